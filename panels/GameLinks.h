#pragma once
// What code of the panel feature folders that is made of Game methods (and
// so has no SysPanel services) reads and writes of the other subsystems'
// state: one small function each, so that the feature folders need not
// include those subsystems' headers.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// A remote call as it stands; the last system-say text is left alone.
void postRpc(Game& game, const std::string& method, nlohmann::json args);
// Asks for the bag document (it arrives as the client event "qz:inventory").
void requestInventoryDocument(Game& game);
// The value of an input of the shared modal; empty without one.
std::string modalInputValue(Game& game, const std::string& id);
// Gives the focus to an input of the shared modal when there is one.
void focusModalInput(Game& game, const std::string& id);
// The last "onSystemSay" text since the last Game::sendRpc.
std::string& lastSystemSay(Game& game);
// The bag window redraws at its next frame.
void markBagDirty(Game& game);
// Items returning to the bag do not fly until that game time.
void holdFlyToBag(Game& game, double until);
// The player's security password was accepted (or asked for again).
void setSecurityPasswordOk(Game& game, bool ok);
// The settings "bagGoldPaper" and "bagSilverPaper": pay with paper.
bool goldAsPaper(const Game& game);
bool silverAsPaper(const Game& game);
// System-say texts are also shown as toasts until that game time (a later
// time only moves it on).
void toastSayTextsUntil(Game& game, double until);
// The animation speed setting as a factor of the normal speed.
float animationSpeedFactor(const Game& game);

}  // namespace qz
