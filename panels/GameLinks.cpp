/*
 * Forwards small reads, writes and requests from panel code to the net, battle, world, character,
 * inventory, market and pets objects that Game holds. Requests go out through game.net and are
 * dropped without a sign when there is none; their replies arrive elsewhere, as client events. The
 * functions differ in what they need: some test their subsystem's pointer and fall back to false,
 * null, zero or an empty value, while others go straight through it and need that state to exist.
 * No state is kept here except two constant empty JSON values handed out as fallbacks.
 */
#include "panels/GameLinks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/chat/Links.h"
#include "hud/images/ImageCache.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

void postRpc(Game& game, const std::string& method, nlohmann::json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

void requestInventoryDocument(Game& game) {
    // The null stands where requestServiceDocument passes its arguments: this request has none.
    if (game.net) game.net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
}

void requestServicePath(Game& game, const std::string& path, const std::string& tag) {
    if (game.net) game.net->apiRequest(path, tag, nullptr);
}

std::string modalInputValue(Game& game, const std::string& id) {
    return getValueById(game.characterState->modalDoc, id);
}

void focusModalInput(Game& game, const std::string& id) {
    if (Rml::ElementDocument* doc = game.characterState->modalDoc)
        if (Rml::Element* input = doc->GetElementById(id)) input->Focus();
}

// A reference into characterState, so the caller can clear or overwrite the text as well as read
// it.
std::string& lastSystemSay(Game& game) { return game.characterState->lastSayText; }

void markBagDirty(Game& game) { game.inventoryState->bagDirty = true; }

void holdFlyToBag(Game& game, double until) { game.inventoryState->flyNotBefore = until; }

void setSecurityPasswordOk(Game& game, bool ok) { game.marketState->securityPasswordOk = ok; }

bool goldAsPaper(const Game& game) { return game.world->layout.bagGoldPaper; }

bool silverAsPaper(const Game& game) { return game.world->layout.bagSilverPaper; }

const nlohmann::json& playerPetList(const Game& game) {
    // Static, because the function returns a reference: a local empty array would be gone by the
    // time the caller reads it.
    static const nlohmann::json kNone = nlohmann::json::array();
    return game.petsState ? game.petsState->pets : kNone;
}

const nlohmann::json& playerEquipment(const Game& game) {
    // An object here, not an array as for the pets, so that looking up "slots" in it simply finds
    // nothing.
    static const nlohmann::json kNone = nlohmann::json::object();
    return game.characterState ? game.characterState->equipment : kNone;
}

// inBattle alone does not decide it: with spectating set the answer is false, and watchingBattle
// answers instead without looking at inBattle.
bool ownBattleRunning(const Game& game) { return game.battle && game.battle->inBattle && !game.battle->spectating; }

bool watchingBattle(const Game& game) { return game.battle && game.battle->spectating; }

void setWatchPending(Game& game, bool pending) {
    if (game.battle) game.battle->watchPending = pending;
}

void toastSayTextsUntil(Game& game, double until) {
    // The later time wins: with 15.0 stored, a call with 12.0 changes nothing and one with 20.0
    // moves the end to 20.0.
    game.world->sysSayToastUntil = std::max(game.world->sysSayToastUntil, until);
}

void drawClippedSprite(Game& game, const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour,
                       float clipLeft, float clipRight, float clipTop, float clipBottom) {
    drawSpriteClipped(game, sprite, x, y, w, h, false, colour, clipLeft, clipRight, clipTop, clipBottom);
}

const Sprite* readyImageOnly(Game& game, const std::string& key) { return readySprite(game, key); }

void prefetchImages(Game& game, const std::string* keys, std::size_t count) {
    // The hold needs a name: it then lives to the end of the function and spans every fetchImage,
    // while an unnamed temporary would be gone before the loop begins.
    const CacheTouchHold hold(game);
    for (std::size_t i = 0; i < count; ++i) game.fetchImage(keys[i], false);
}

void setDecorationTop(Game& game, std::int64_t actorId, float top, double stamp) {
    // Replaces the actor's earlier pair whole, so the height and the stamp belong to the same
    // call.
    game.world->actorDraw.decorationTop[actorId] = {top, stamp};
}

float animationSpeedFactor(const Game& game) { return animSpeedFactor(game); }

bool hotbarIsLocked(const Game& game) { return game.world && game.world->layout.hbLocked; }

std::int64_t hotbarEntryId(const Game& game, int slot, std::string* kind) {
    // Cleared before the early return, so a string reused from an earlier call does not keep its
    // old kind when the slot is refused.
    if (kind) kind->clear();
    // The sign is tested before the index is cast to size_t, where -1 would become a huge number.
    // With 30 entries, slot 29 is read and slot 30 gives 0.
    if (!game.battle || slot < 0 || slot >= static_cast<int>(game.battle->hotbar.size())) return 0;
    const HotbarEntry& entry = game.battle->hotbar[static_cast<std::size_t>(slot)];
    if (kind) *kind = entry.kind;
    return entry.id;
}

bool answerModal(Game& game, const std::string& act, const std::string& id) {
    if (!game.characterState->modalAction) return false;
    auto answer = game.characterState->modalAction;  // the answer may replace the dialog
    answer(act, id);
    // True only says that an answer function was called; modalAction is not cleared here.
    return true;
}

// Take this text before and after the drop and compare the two strings. Needs game.battle to
// exist.
std::string combatSettingsText(const Game& game) { return game.battle->autoBattle.autoBattleSettings.dump(); }

void putLinkInChat(Game& game, const std::string& token) {
    insertChatLink(game, token);
    openChat(game);
}

void requestServiceDocument(Game& game, const std::string& path, const std::string& tag, nlohmann::json args) {
    if (game.net) game.net->apiRequest(path, tag, std::move(args));
}

void fillActorFromRecord(Game& game, Actor& actor, const nlohmann::json& record) {
    applyActorJson(game, actor, record);
}

const Actor* scenePlayerOf(const Game& game, std::int64_t playerId) {
    if (!game.world) return nullptr;
    auto it = game.world->scenePlayers.find(playerId);
    // The pointer leads into the scene's own table and dies with the entry, so look it up again
    // instead of keeping it.
    return it == game.world->scenePlayers.end() ? nullptr : &it->second;
}

std::string sceneNpcIconCode(const Game& game, std::int64_t npcId) {
    if (!game.world) return "";
    const auto it = game.world->sceneNpcs.find(npcId);
    // An unknown id and an NPC without a code both give an empty string; sceneHasNpc tells them
    // apart.
    return it == game.world->sceneNpcs.end() ? std::string() : it->second.iconCode;
}

void closeEveryWindow(Game& game, bool soft) { closeAllWindows(game, soft); }

bool bagWindowOpen(const Game& game) { return game.inventoryState && game.inventoryState->bagOpen; }

nlohmann::json& sharedMountList(Game& game) { return game.characterState->mountListDoc; }

void markCharacterDirty(Game& game) { game.characterState->charDirty = true; }

bool sceneHasNpc(const Game& game, std::int64_t npcId) {
    return game.world && game.world->sceneNpcs.count(npcId) != 0;
}

void showMonsterCard(Game& game, std::int64_t creatureId) { requestMonsterCard(game, creatureId); }

}  // namespace qz
