#pragma once
// The settings window, the client settings document, the shortcut keys and
// the messages the player gets about the connection, as the rest of the
// game calls them.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// ---- client settings ----
// True for the platform words "windows", "mac" and "linux".
bool isDesktopPlatform(const std::string& platform);
// Reads "hud.json" from the cache directory; a file that cannot be used is
// logged and set aside, so the next save does not write over it.
void loadSettingsFile(Game& game);
// Writes the settings document to "hud.json", private to the user and
// replaced atomically; false (logged) on failure.
bool writeSettingsFile(Game& game);
// Every frame: the pending upload goes to the service once it is due and
// the service's own copy has arrived in this world.
void sendClientPrefs(Game& game);

// ---- settings window ----
// Per-frame view of the settings document (and of the layout editor it hosts).
void syncConfig(Game& game);
// Rebuilds the controls of the current tab.
void buildConfigPage(Game& game);
// A "data-act" click of the settings document.
void configAction(Game& game, const std::string& act, const std::string& id);
// Animation clocks run this much faster: 1 at speed 1 up to 1.5 at speed
// 10, and half as fast again while a battle is open.
float animSpeedFactor(const Game& game);
// 1.5 while a battle is open, else 1.
float battleSpeedFactor(const Game& game);

// ---- shortcuts and windows ----
// Closes every window and open panel; a soft close keeps the panels that
// survive it (a battle starting).
void closeAllWindows(Game& game, bool soft);
// The key of the game's own window that shows the document ("bag",
// "character", ...); empty for any other document.
std::string ownWindowKeyOf(Game& game, const Rml::ElementDocument* document);
// Whether the key names one of the game's own windows.
bool isOwnWindowKey(const std::string& key);
// Closes the game's own window under the key as the close-all closes it;
// false for a key that names none of them.
bool closeOwnWindow(Game& game, const std::string& key);

}  // namespace qz
