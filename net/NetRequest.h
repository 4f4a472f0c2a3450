#pragma once
// One queued request for the network thread's workers.

#include <nlohmann/json.hpp>

#include <string>

namespace qz {

// Request kinds; 1 (remote call) and 9 (document request) are part of the
// contract with the rest of the game, the others are internal.
enum NetRequestKind : int {
    kNetRpc = 1,
    kNetLogin = 2,
    kNetChooseWorld = 3,
    kNetRefreshWorlds = 4,
    kNetListLines = 5,
    kNetChangeLine = 6,
    kNetCreateCharacter = 7,
    kNetPlayCharacter = 8,
    kNetApiRequest = 9,
    kNetBackToCharacters = 10,
    kNetBackToWorlds = 11,
    kNetLogout = 12,
    kNetForgetDeviceToken = 13,
    kNetLoadCatalog = 14,
};

struct NetRequest {
    int kind = 0;
    std::string method;  // server method, or the API path of a document request
    std::string tag;     // event name of a document request's reply
    nlohmann::json args;
};

}  // namespace qz
