#pragma once
// Settings the network thread keeps its own copy of.

#include <string>

namespace qz {

// Game-service base URL used when neither QZ_SERVER nor the command line names one.
inline constexpr const char* kDefaultServerUrl = "https://jogo.quorvane.example";

struct NetConfig {
    std::string serverUrl;
    std::string username;
    std::string password;
    std::string launchTicket;
    std::string deviceToken;
    bool rememberDevice = false;
    std::string deviceInstallId;
    std::string launcherSecret;
    std::string launcherSecuritySource = "native-local";
    std::string launcherDeviceId;
    int lineId = 1;
    std::string clientKind = "native";
    std::string clientVersion = "0.1.0";
    std::string clientPlatform;
};

}  // namespace qz
