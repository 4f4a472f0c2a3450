// What the character window does with the results of its remote calls and
// with the service's notice text, star qualification outcome and mount list
// pushes. Results of the titles, constellation and magic-weapon calls are
// passed on to their own handlers.
#include <string>

#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Applies answers and pushes to CharacterState, the player data and the toasts. characterRpcResult
// picks a branch by method name, and characterPushEvent stores what arrives unasked. The two meet
// in lastSayText: an onSystemSay push leaves its text there, and the next result handled here may
// show it and then clears it. Branches that change what the sheet shows set charDirty, and those
// that affect items also schedule a refresh.
constexpr double kResultRefreshDelay = 0.2;
constexpr const char* kDressKeys[6] = {"activeDress",    "activeDressId",    "fakeDressId",
                                       "activeFlyDress", "activeFlyDressId", "fakeFlyDressId"};

bool isOneOf(const std::string& method, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (method == n) return true;
    return false;
}

// The first element of a push's argument array when it has the wanted type.
const json* firstArgument(const json& data) {
    // Only presence is checked; each caller branch tests the type itself. The pointer refers into
    // data and is valid only as long as data is.
    return data.is_array() && !data.empty() ? &data[0] : nullptr;
}

void mountCheckResult(Game& game, bool ok, const json& result) {
    CharacterState& c = *game.characterState;
    const json* flag = jsonFind(result, "flag");
    c.charDirty = true;
    // Only a boolean true opens the tab. A failed call, a missing flag or a numeric 1 ends in the
    // alert.
    if (ok && flag && flag->is_boolean() && jsonAsBool(*flag)) {
        // Set before charTabSelect, so the permission is already in place when the tab is chosen.
        c.haveMount = true;
        game.charTabSelect(4);
        return;
    }
    c.haveMount = false;
    game.starAlert("Apenas jogadores reencarnados que possuem montaria podem abrir esta aba.");
}

void removeModaResult(Game& game, const json& result, const std::string& say) {
    CharacterState& c = *game.characterState;
    const json* okMember = jsonFind(result, "ok");
    // Only an explicit boolean false is a refusal; an answer without "ok" is treated as a removal
    // that went through.
    if (okMember && okMember->is_boolean() && !jsonAsBool(*okMember)) {
        if (!say.empty()) game.showToast(say);
    } else if (game.playerData.is_object()) {
        json stored = dressInfoObject(jsonMember(game.playerData, "dressInfo"));
        if (stored.is_object()) {
            const json& incoming = jsonMember(result, "dressInfo");
            for (const char* key : kDressKeys) {
                // Only keys already stored are touched. If activeDress is 7 and the answer does
                // not mention it, it becomes 0, while a stored key outside kDressKeys keeps its
                // value.
                if (!stored.contains(key)) continue;
                const json* v = incoming.is_object() ? jsonFind(incoming, key) : nullptr;
                stored[key] = v ? *v : json(0);
            }
            game.playerData["dressInfo"] = std::move(stored);
        }
    }
    // Runs after a refusal too, so the window is brought back in line with the service either way.
    c.equipRefreshAt = game.gameTime + kResultRefreshDelay;
    c.charDirty = true;
    game.scheduleInventoryReload(kResultRefreshDelay);
}

void mountListResult(Game& game, const json& result) {
    CharacterState& c = *game.characterState;
    // An answer without "skins" leaves the previous list in place.
    if (result.is_object() && !result.empty() && result.contains("skins")) {
        c.mountListDoc = result;
        if (jsonDouble(result, "on", 0.0, kJsonLoose) == 1.0) {
            std::string code = jsonMemberText(result, "resCode");
            // A code of "0" means no mount and is stored as empty text, so both forms compare
            // equal below.
            if (code == "0") code.clear();
            // The sprite is dropped only when the code differs; otherwise every list request would
            // restart the animation.
            if (code != game.player.mountResCode) {
                game.player.mountResCode = code;
                game.player.mountSprite = nullptr;  // the mount's animation starts over
            }
        }
    }
    c.charDirty = true;
}

}  // namespace

void Game::characterRpcResult(const std::string& method, bool ok, const json& result) {
    CharacterState& c = *characterState;
    // Copied up front, so the branches below still have the notice whatever the handlers do to
    // lastSayText.
    const std::string say = c.lastSayText;
    const std::string message = result.is_object() ? jsonMemberText(result, "message") : std::string();

    // The magic-weapon handler sees every result first (its mode rule runs
    // before any method is looked at) and keeps the notice text itself.
    magicWeaponRpcResult(method, ok, result);

    if (method == "checkHaveMount") {
        // An answer that arrives after the window was closed neither switches the tab nor shows
        // the alert.
        if (!c.charOpen) return;
        mountCheckResult(*this, ok, result);
    } else if (method == "removeModa") {
        removeModaResult(*this, result, say);
    } else if (method == "changeProperty") {
        // Anything but a plain true counts as failure, including an object or null.
        if (!(result.is_boolean() && jsonAsBool(result))) showToast("Nao foi possivel aplicar os pontos de atributo.");
    } else if (method == "changeNameByCard") {
        if (!say.empty()) showToast(say);
        scheduleInventoryReload(kResultRefreshDelay);
        c.charDirty = true;
    } else if (method == "getMountList") {
        mountListResult(*this, result);
    } else if (method == "magicWeaponAllRepair") {
        // The answer's own message wins, then the notice text, then the fixed wording.
        showToast(!message.empty() ? message : !say.empty() ? say : std::string("Reparo concluido."));
        c.equipRefreshAt = gameTime + kResultRefreshDelay;
        c.charDirty = true;
    } else if (isOneOf(method, {"gtl", "setCustomTitle", "setTitle", "unsetTitle", "setActTitle", "unsetActTitle"})) {
        titleRpcResult(method, ok, result);
    } else if (isOneOf(method, {"beginStarLvUp", "cancelStarLvUp", "finishStarLvUp", "speedUpStarLvUp",
                                "addStarAddition", "getStarEffect"})) {
        starsRpcResult(method, ok, result);
    } else {
        // Returning here skips the clear below, so a notice is not lost to an unrelated result
        // that comes in between.
        return;  // another feature's result, or a magic-weapon one (its handler keeps the notice)
    }
    // The notice belongs to the result just handled; left in place, it could be shown again with a
    // later one.
    c.lastSayText.clear();
}

void Game::characterPushEvent(const std::string& name, const json& data) {
    CharacterState& c = *characterState;
    const json* first = firstArgument(data);
    if (!first) return;
    if (name == "onSystemSay") {
        // A newer notice replaces the older one, so only the last before a result can be shown.
        if (first->is_string()) c.lastSayText = jsonAsString(*first);
    } else if (name == "onAddStarAddition") {
        if (first->is_object()) c.starAddResult = *first;
    } else if (name == "updateMountList") {
        // An empty object would wipe the list tab 4 draws from, so it is ignored. Unlike
        // mountListResult, this leaves the player's mountResCode alone.
        if (first->is_object() && !first->empty()) {
            c.mountListDoc = *first;
            c.charDirty = true;
        }
    }
}

}  // namespace qz
