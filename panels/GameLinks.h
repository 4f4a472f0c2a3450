#pragma once
// What code of the panel feature folders that is made of Game methods (and
// so has no SysPanel services) reads and writes of the other subsystems'
// state: one small function each, so that the feature folders need not
// include those subsystems' headers.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

class Game;
struct Sprite;
struct Actor;

// A remote call as it stands; the last system-say text is left alone.
void postRpc(Game& game, const std::string& method, nlohmann::json args);
// Asks for the bag document (it arrives as the client event "qz:inventory").
void requestInventoryDocument(Game& game);
// Asks the game service for a path; the reply arrives as the client event `tag`.
void requestServicePath(Game& game, const std::string& path, const std::string& tag);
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
// The player's pet list (a JSON array once the pets are known).
const nlohmann::json& playerPetList(const Game& game);
// The player's equipment document of the character sheet (its "slots" are
// the worn pieces); an empty object before the first one arrives.
const nlohmann::json& playerEquipment(const Game& game);
// The player's own battle runs (not one watched).
bool ownBattleRunning(const Game& game);
// The player watches a battle or a replay.
bool watchingBattle(const Game& game);
// A request to watch a battle or a replay is under way; the battle code
// clears it when watching stops or the request fails.
void setWatchPending(Game& game, bool pending);
// The HUD's lock button holds the hotbar: no slot may change.
bool hotbarIsLocked(const Game& game);
// The id held by hotbar slot `slot` (0 to 29; 0 when empty or outside them),
// and its kind ("skill", "item", "petskill") when `kind` is given.
std::int64_t hotbarEntryId(const Game& game, int slot, std::string* kind = nullptr);
// The centre of an element's hit area in window pixels of a width x height
// window (the battle interface's sampling); false when nothing of it is hit.
bool elementCentre(Rml::Element* element, float width, float height, float& cx, float& cy);
// Answers the shared modal with a button's act and id, as a click would;
// false when no modal waits for an answer.
bool answerModal(Game& game, const std::string& act, const std::string& id);
// The automatic-combat settings as text, to tell whether a drop changed them.
std::string combatSettingsText(const Game& game);
// System-say texts are also shown as toasts until that game time (a later
// time only moves it on).
void toastSayTextsUntil(Game& game, double until);
// The animation speed setting as a factor of the normal speed.
float animationSpeedFactor(const Game& game);

// The "iconCode" of an NPC of the current scene's table; empty when the
// table does not hold that id.
std::string sceneNpcIconCode(const Game& game, std::int64_t npcId);

// The HUD's side column of system buttons and its toggle as it stands on the screen, in dp
// of the window; `shown` is false while the HUD draws none (the HUD hidden,
// the column shut or hidden, the battle screen up).
struct HudColumnDp {
    bool shown = false;
    float x = 0, y = 0, width = 0, height = 0;
};
// Defined with the HUD's block geometry.
HudColumnDp hudSideColumn(Game& game);

// The HUD's rectangle enlarged about its centre (a scale of 1 or less leaves
// it as it is).
void scaleRectAboutCentre(float scale, float& x, float& y, float& w, float& h);

// The world's clipped-sprite drawing: the whole frame as if it covered x, y,
// w, h, cut to the clip rectangle.
void drawClippedSprite(Game& game, const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour,
                       float clipLeft, float clipRight, float clipTop, float clipBottom);
// The image of a key when it is ready, read from the cache alone: nothing is
// queued and no use is counted.
const Sprite* readyImageOnly(Game& game, const std::string& key);
// Queues every key as the image cache would on first use, without counting
// it as a use (prefetched images nobody draws age out first).
void prefetchImages(Game& game, const std::string* keys, std::size_t count);
// Where the top of a character's head decoration was last drawn, and when.
void setDecorationTop(Game& game, std::int64_t actorId, float top, double stamp);
// Puts a link token into the chat input (shown by its label) and opens the chat.
void putLinkInChat(Game& game, const std::string& token);
// Asks the game service for a document with arguments; the reply arrives as
// the client event `tag`.
void requestServiceDocument(Game& game, const std::string& path, const std::string& tag, nlohmann::json args);
// Fills a character record from a player record of the service (name,
// class, looks, dyes and the rest the scene reads).
void fillActorFromRecord(Game& game, Actor& actor, const nlohmann::json& record);
// The record of another player present in the current map scene, or null.
const Actor* scenePlayerOf(const Game& game, std::int64_t playerId);
// Closes the game's windows and every open system panel (soft: the panels
// that survive a close-all stay), as the HUD's close-all does.
void closeEveryWindow(Game& game, bool soft);
// The bag window is open.
bool bagWindowOpen(const Game& game);
// The mount list document the character window and the mount panel share
// (an object with "skins" once the service has sent one); changing it shows
// in the character window at its next frame when markCharacterDirty follows.
nlohmann::json& sharedMountList(Game& game);
// The character window rebuilds at its next frame.
void markCharacterDirty(Game& game);

// The current scene's NPC table holds that id.
bool sceneHasNpc(const Game& game, std::int64_t npcId);

// Asks the service for a monster's card (ids above 0), as a chat link does.
void showMonsterCard(Game& game, std::int64_t creatureId);

}  // namespace qz
