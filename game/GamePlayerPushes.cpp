// Pushes about the player's own character (and a few about other players'
// looks): titles, properties, weapon, dress, sex, player killing, the
// equipped core, guild emblem, fairy, companion pet, mount, flying and the
// speech-balloon theme. Each push changes the game's data and marks the
// views that must be rebuilt; the views themselves read the flags.
#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "character/CharacterState.h"
#include "panels/appearance/AppearanceState.h"
#include "panels/decorations/DecorationsState.h"
#include "panels/fairies/FairiesState.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <string_view>

#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "world/scene/ActorRecord.h"
#include "hud/ServerText.h"
#include "panels/decorations/CoreAttributes.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Fallback only: the title handlers use these two colours when a push carries no usable colour of
// its own.
constexpr std::uint32_t kTitleColour = 0xFF63E0FFu;
constexpr std::uint32_t kSpecialTitleColour = 0xFFFF7DFFu;

// The first record, or an empty object when there is none.
const json& firstRecordOrEmpty(const json& data) {
    // Static because the function hands out a reference: a local empty object would be gone before
    // the caller read it. In the other case the reference points into data, so it must not be kept
    // after the push is handled.
    static const json kEmpty = json::object();
    const json* rec = firstRecord(data);
    return rec ? *rec : kEmpty;
}

// A resource code as text: a finite number written as a decimal integer, a
// string unchanged, anything else empty.
std::string codeText(const json& obj, const char* key) {
    const json* code = jsonFind(obj, key);
    if (!code) return {};
    if (code->is_string()) return jsonAsString(*code);
    // The NaN default makes a number that cannot be read fail the finite test, so it ends as empty
    // text. The number 1203 and the text "1203" both give "1203", which lets callers compare codes
    // as strings.
    if (code->is_number() && std::isfinite(jsonAsDouble(*code, std::nan("")))) return std::to_string(jsonAsInt64(*code));
    return {};
}

// Text shown when the service refuses flight, by its reason.
const char* flightRefusal(const std::string& reason) {
    // An unknown reason falls through to the general sentence, so a new reason from the service
    // still shows something.
    if (reason == "mapNotFlyable") return "Não é possível voar neste mapa.";
    if (reason == "missingFlyDress") return "Você precisa de um item de voo equipado.";
    return "Não foi possível voar.";
}

}  // namespace

// The player is tested first because the player's own record lives outside scenePlayers. Null
// means the id is not in the scene, so callers must check. For others the pointer leads into
// scenePlayers itself and should be used before that container changes.
Actor* Game::actorById(std::int64_t id) {
    if (id == player.id) return &player;
    auto it = world->scenePlayers.find(id);
    return it == world->scenePlayers.end() ? nullptr : &it->second;
}

namespace {

// JSON carried as text inside a push; a refused text is logged and reads as no object.
// Empty text means "nothing" and is not worth a line.
json embeddedJson(const std::string& event, const char* field, const json& text) {
    // Empty text gives a null value and refused text gives a discarded one. Neither passes
    // is_object(), so that one test covers both for the callers.
    const std::string& body = jsonAsString(text);
    if (body.empty()) return json();
    std::string why;
    json value = jsonParse(body, &why);
    if (value.is_discarded()) SDL_Log("[evento %s] %s recusado: %s", event.c_str(), field, why.c_str());
    return value;
}

// A push without a record, or one naming another cid, changes nothing but still returns true. In
// these handlers true means the push name was dealt with, not that any data changed.
bool onTitleUpdate(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec || jsonId(*rec, "cid") != game.player.id) return true;
    game.player.activeTitleName = filterDisplayText(jsonString(*rec, "activeTitleName"));
    // Read as 64 bits because a colour with its top bit set, such as 0xFF63E0FF, does not fit a
    // signed 32-bit integer. The cast then takes it back to 32 bits.
    game.player.activeTitleColor =
        static_cast<std::uint32_t>(jsonInt64(*rec, "activeTitleColor", static_cast<std::int64_t>(kTitleColour),
                                             kJsonIntegerOrHexText));
    // Indexing a null json value by key would silently turn it into an object holding just the
    // title, and later is_object() checks would take that for real player data.
    if (game.playerData.is_object()) {
        // An absent id is stored as the text "-1", so the previous title's id does not stay beside
        // the new name.
        game.playerData["activeTitleId"] = rec->contains("activeTitleId") ? (*rec)["activeTitleId"] : json("-1");
        game.playerData["activeTitleName"] = game.player.activeTitleName;
    }
    game.characterState->charDirty = true;
    return true;
}

bool onActTitleUpdate(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec || jsonId(*rec, "cid") != game.player.id) return true;
    game.player.specialTitleName = filterDisplayText(jsonString(*rec, "activeSpecialTitleName"));
    game.player.specialTitleColor = static_cast<std::uint32_t>(
        jsonInt64(*rec, "activeSpecialTitleColor", static_cast<std::int64_t>(kSpecialTitleColour),
                  kJsonIntegerOrHexText));
    return true;
}

// Serves three push names that all merge properties into playerProps. Only onUPP also passes the
// record through applyAppearanceJson; the other two leave that step out.
bool onInitViewProp(Game& game, const std::string& name, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    if (!game.playerProps.is_object()) game.playerProps = json::object();
    // A shallow merge: keys the push does not send keep their old values, while a nested object
    // that is sent replaces the old one whole.
    for (auto it = rec->begin(); it != rec->end(); ++it) game.playerProps[it.key()] = it.value();
    game.characterState->charStatsChanged = true;
    static const std::pair<const char*, const char*> kCurrent[] = {
        {"currentHp", "hp"}, {"currentMp", "mp"}, {"currentSp", "sp"}};
    // Fills the plain key from the "current" one when only the latter was sent. A record with
    // currentHp 80 and no hp sets hp to 80; with currentHp 80 and hp 75, hp stays 75.
    for (const auto& [current, plain] : kCurrent)
        if (rec->contains(current) && !rec->contains(plain)) game.playerProps[plain] = (*rec)[current];
    game.characterState->charStatsChanged = true;
    game.hud->statusDirty = true;
    if (name == "onUPP") game.applyAppearanceJson(game.player, *rec);
    applyDecoShow(game, game.player, *rec);
    return true;
}

bool onAppearanceVisibility(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    if (!game.playerProps.is_object()) game.playerProps = json::object();
    // Each setting is touched only when the push names it, so hiding one part does not reset the
    // other. dressHide is stored as a boolean, wingHide in the form it arrived.
    if (rec->contains("dressHide")) game.playerProps["dressHide"] = jsonBool(*rec, "dressHide");
    if (rec->contains("wingHide")) game.playerProps["wingHide"] = jsonMember(*rec, "wingHide");
    game.characterState->charDirty = true;
    return true;
}

bool onEquipOn(Game& game, const std::string& name, const json& data) {
    // Only position 3 changes the weapon code. A missing position reads as 0 and is ignored like
    // other slots.
    const json* rec = firstRecord(data);
    if (!rec || jsonInt(*rec, "position", 0, kJsonDecimalText) != 3) return true;
    const std::int64_t id = jsonId(*rec, "cid");
    // An id of 0 is taken as the player's own. Another id must be found in the scene, otherwise
    // the push is dropped.
    Actor* actor = (id == 0 || id == game.player.id) ? &game.player : game.actorById(id);
    if (!actor) return true;
    // Any name but onEquipOn gives an empty code, so taking the weapon off goes through the same
    // applyActorJson call as putting one on.
    const std::string code = name == "onEquipOn" ? jsonString(*rec, "resCode") : std::string();
    applyActorJson(game, *actor, json{{"weaponResCode", code}});
    // Prefetching is limited to the player's own weapon. Taking it off leaves no code to fetch,
    // and a body without a motion set is skipped.
    if (actor == &game.player && !game.player.weaponResCode.empty()) {
        if (const MotionSet* set = bodyMotionFor(game, game.player)) prefetchMotionSet(game, *set, game.player.weaponResCode);
    }
    return true;
}

bool onSetRes(Game& game, const std::string&, const json& data) {
    const json* p = firstElement(data);
    if (!p || !p->is_object()) return true;
    Actor* actor = game.actorById(jsonId(*p, "id"));
    // The value is repacked under dressResCode so it can go through the same applyAppearanceJson
    // that onUPP uses.
    if (actor && p->contains("res")) game.applyAppearanceJson(*actor, json{{"dressResCode", (*p)["res"]}});
    return true;
}

bool onUpdateDressInto(Game& game, const std::string& name, const json& data) {
    json p;
    // Copied, not referenced, because the next line may replace the value with the object parsed
    // from its text.
    if (const json* first = firstElement(data)) p = *first;
    if (p.is_string()) p = embeddedJson(name, "argumento", p);
    if (!p.is_object() || !game.playerData.is_object()) return true;
    // The stored dressInfo may be an object or JSON text, like the argument. Text that cannot be
    // parsed, or a missing member, starts again from an empty object.
    json d = game.playerData.contains("dressInfo") ? game.playerData["dressInfo"] : json();
    if (d.is_string()) d = embeddedJson(name, "dressInfo", d);
    if (!d.is_object()) d = json::object();
    // Stored {"a":1,"b":2} with a push of {"b":3} becomes {"a":1,"b":3}. The result is written
    // back as an object even when it was text before.
    for (auto it = p.begin(); it != p.end(); ++it) d[it.key()] = it.value();
    game.playerData["dressInfo"] = std::move(d);
    game.characterState->charDirty = true;
    return true;
}

bool onChangeCharSex(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    // Exactly 1 gives 1; a missing or different value gives 0, so gender holds no third value.
    game.player.gender = jsonInt(*rec, "gender", 0, kJsonDecimalText) == 1 ? 1 : 0;
    game.characterState->charStatsChanged = true;
    game.characterState->charDirty = true;
    return true;
}

bool onPkState(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    game.battle->pkOpen = jsonFlag(*rec, "pkOpen");
    game.player.pkRed = jsonFlag(*rec, "pkRed");
    // Replaced, not merged: a push without pkPoints sets the points to 0.
    game.player.pkPoints = jsonInt(*rec, "pkPoints", 0, kJsonDecimalText);
    game.hud->hudLayoutDirty = true;
    // The PK button shows the mode through the HUD's flags, which are
    // written again only when marked.
    game.hud->hudDirty = true;
    return true;
}

bool onForcePkConfirm(Game& game, const std::string&, const json& data) {
    const json* first = firstElement(data);
    if (!first) return true;
    // Read now and captured by value, because the push data may be gone when the player answers.
    // The callback holds game by reference, so it must not run after the game object is destroyed.
    const std::int64_t target = jsonAsId(*first);
    game.confirmModal("Forçar PK",
                 "Forçar o PK deixará seu nome vermelho por 2 horas online, e todos poderão atacar você. "
                 "Confirmar ataque?",
                 "Sim", "Não",
                 [&game, target](const std::string& act, const std::string&) {
                     // The dialog closes on any answer, and only "go" goes on to send the call.
                     game.modalClose();
                     if (act != "go") return;
                     game.rpcWaitMethod.clear();
                     if (game.net) game.net->rpc("assassinate", json::array({nullptr, target, true}));
                 },
                 "");
    return true;
}

bool onNucleusPanel(Game& game, const std::string&, const json& data) {
    const json& rec = firstRecordOrEmpty(data);
    // With neither key present the push says nothing about the list, so the equipped core stays as
    // it is.
    if (!rec.contains("items") && !rec.contains("list")) return true;
    json list = json::array();
    auto items = rec.find("items");
    auto listed = rec.find("list");
    // items wins when it is an array; otherwise list is tried. If neither is an array the list
    // stays empty and the core is cleared below.
    if (items != rec.end() && items->is_array()) list = *items;
    else if (listed != rec.end() && listed->is_array()) list = *listed;
    // Cleared before the search, so a list without an equipped entry ends with no core shown.
    game.decorationsState->equippedCore.clear();
    game.decorationsState->equippedCoreColour.clear();
    for (const json& e : list) {
        if (!e.is_object() || !jsonFlag(e, "equipped")) continue;
        game.decorationsState->equippedCore = jsonString(e, "core");
        // An empty name stands for no core, so an equipped entry without a name needs this
        // substitute.
        if (game.decorationsState->equippedCore.empty()) game.decorationsState->equippedCore = "attribute-sun";
        std::string attribute;
        // The first key with non-empty text wins, in this order. An empty lockedAttributeKey
        // beside a filled elementKey therefore gives the elementKey value.
        for (const char* key : {"lockedAttributeKey", "elementKey", "attributeKey", "attributeCode"}) {
            attribute = jsonString(e, key);
            if (!attribute.empty()) break;
        }
        if (attribute.empty()) attribute = "agility";
        game.decorationsState->equippedCoreColour = nucleusAttrColor(attribute);
        // Only the first equipped entry counts; later ones are not looked at.
        break;
    }
    return true;
}

bool onGuildEmblemDisplayChanged(Game& game, const std::string&, const json& data) {
    const json* first = firstElement(data);
    // Accepts the emblem either wrapped in an array or as the bare value, and applies it to the
    // player's own record.
    readGuildEmblemJson(game, game.player, first ? *first : data);
    return true;
}

bool onFairyOn(Game& game, const std::string& name, const json& data) {
    const json& rec = firstRecordOrEmpty(data);
    const std::int64_t id = jsonId(rec, "cid");
    if (id != 0 && id != game.player.id) return true;
    // onFairyOff arrives here too and leaves the code empty, which removes the fairy.
    game.fairiesState->fairyResCode = name == "onFairyOn" ? codeText(rec, "resCode") : std::string();
    // Time and frame state are reset together with the code, so a new fairy does not carry on from
    // the previous one's animation.
    game.fairiesState->fairyAnimTime = 0.0;
    game.fairiesState->fairyFrameReady = false;
    return true;
}

bool onInitCharFairy(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    // A push without a list array leaves the current fairy alone, whereas an empty list clears it.
    if (!rec || !rec->contains("list") || !(*rec)["list"].is_array()) return true;
    game.fairiesState->fairyResCode.clear();
    game.fairiesState->fairyAnimTime = 0.0;
    game.fairiesState->fairyFrameReady = false;
    for (const json& e : (*rec)["list"])
        if (e.is_object() && jsonInt(e, "state", 0, kJsonDecimalText) == 1) game.fairiesState->fairyResCode = codeText(e, "rc");
    return true;
}

bool onCreatePet(Game& game, const std::string& name, const json& data) {
    const json* first = firstElement(data);
    // The push may carry an object with a cid or just the number itself.
    const json& value = first ? *first : data;
    std::int64_t id = 0;
    if (value.is_object()) id = jsonId(value, "cid");
    else if (value.is_number()) id = jsonAsInt64(value);
    if (id == 0) return true;
    if (Actor* actor = game.actorById(id)) {
        // A cancel, a bare number or a create without petData all hand a null value to
        // readShownPetJson, so the actor's pet is read from no data.
        const bool create = name == "onCreatePet" && value.is_object() && value.contains("petData");
        readShownPetJson(*actor, create ? value["petData"] : json());
    }
    if (id == game.player.id) game.petsState->petDirty = true;
    return true;
}

bool onMountOn(Game& game, const std::string& name, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    const std::int64_t id = jsonId(*rec, "cid");
    std::string code;
    if (name == "onMountOn") {
        code = codeText(*rec, "resCode");
        // The code "0" counts as no mount, the same as an empty one.
        if (code == "0") code.clear();
    }
    if (Actor* actor = game.actorById(id)) {
        // The sprite pointer is dropped only when the code really changes, so it never stays
        // paired with another mount's code and a repeated push does not throw it away.
        if (actor->mountResCode != code) {
            actor->mountResCode = code;
            actor->mountSprite = nullptr;
        }
    }
    // Updated only once mountState has content; writing into an empty one would make it look
    // filled while holding nothing but "on".
    if (id == game.player.id && game.appearanceState->mountState.is_object() && !game.appearanceState->mountState.empty()) {
        game.appearanceState->mountState["on"] = code.empty() ? 0.0 : 1.0;
        game.characterState->charDirty = true;
    }
    return true;
}

bool onFixFlyState(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    const std::int64_t id = rec->contains("cid") ? jsonId(*rec, "cid") : jsonId(*rec, "id");
    if (id != 0 && id != game.player.id) return true;
    std::string flag;
    // Text must be exactly "true" to count as flying; other kinds of value go through jsonFlag.
    if (const json* f = jsonFind(*rec, "flag"); f && f->is_string()) flag = jsonAsString(*f);
    else flag = jsonFlag(*rec, "flag") ? "true" : "false";
    game.player.isFlying = flag == "true";
    // Counts each answer meant for the player, refusals included, so it moves even when isFlying
    // keeps its value.
    ++game.hud->flightAnswers;
    const std::string reason = jsonString(*rec, "reason");
    // A landing without a reason shows no message; only a refusal that gives one does.
    if (!game.player.isFlying && !reason.empty()) {
        game.hud->toastText = flightRefusal(reason);
        game.hud->toastUntil = game.gameTime + 3.0;
        // The count moves even when the same text is shown twice, which the text alone could not
        // tell.
        ++game.hud->toastsShown;
    }
    return true;
}

bool onFlyerOn(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    const std::int64_t id = rec->contains("cid") ? jsonId(*rec, "cid") : jsonId(*rec, "id");
    // An id of 0 falls to the player's own record, and another player who is not in the scene is
    // ignored.
    if (id != 0 && id != game.player.id) {
        auto it = game.world->scenePlayers.find(id);
        if (it != game.world->scenePlayers.end()) readFlyerJson(game, it->second, *rec);
    } else {
        readFlyerJson(game, game.player, *rec);
    }
    return true;
}

bool onBeginFlying(Game& game, const std::string& name, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    // onStopFlying shares this handler, and any name but onBeginFlying clears the flag.
    if (Actor* actor = game.actorById(jsonId(*rec, "id"))) actor->isFlying = name == "onBeginFlying";
    return true;
}

bool onDialogBalloons(Game& game, const std::string&, const json& data) {
    const std::string theme = jsonString(firstRecordOrEmpty(data), "activeTheme");
    // An empty or missing theme keeps the one in use.
    if (!theme.empty()) game.appearanceState->balloonTheme = theme;
    return true;
}

using PushHandler = bool (*)(Game&, const std::string&, const json&);
// The string_view keys point at literals, which live as long as the program. Paired names share a
// handler that tells them apart by comparing the name, so a new alias for such a handler falls
// into its "off" branch unless that comparison is extended.
const std::unordered_map<std::string_view, PushHandler> kPlayerPushes = {
    {"onTitleUpdate", onTitleUpdate},
    {"onActTitleUpdate", onActTitleUpdate},
    {"onInitViewProp", onInitViewProp},
    {"onUPP", onInitViewProp},
    {"onPlayerLevelUp", onInitViewProp},
    {"onAppearanceVisibility", onAppearanceVisibility},
    {"onEquipOn", onEquipOn},
    {"onEquipOff", onEquipOn},
    {"onSetRes", onSetRes},
    {"onUpdateDressInto", onUpdateDressInto},
    {"onChangeCharSex", onChangeCharSex},
    {"onPkState", onPkState},
    {"onForcePkConfirm", onForcePkConfirm},
    {"onNucleusPanel", onNucleusPanel},
    {"onNucleusState", onNucleusPanel},
    {"onGuildEmblemDisplayChanged", onGuildEmblemDisplayChanged},
    {"onFairyOn", onFairyOn},
    {"onFairyOff", onFairyOn},
    {"onInitCharFairy", onInitCharFairy},
    {"onCreatePet", onCreatePet},
    {"onCancelPet", onCreatePet},
    {"onMountOn", onMountOn},
    {"onMountOff", onMountOn},
    {"onFixFlyState", onFixFlyState},
    {"onFlyerOn", onFlyerOn},
    {"onBeginFlying", onBeginFlying},
    {"onStopFlying", onBeginFlying},
    {"onDialogBalloons", onDialogBalloons},
};

}  // namespace

// False means only that the name is not in the table, so the caller can tell an unknown push from
// one that was recognised and ignored.
bool Game::handlePlayerPush(const std::string& name, const json& data) {
    const auto it = kPlayerPushes.find(name);
    if (it != kPlayerPushes.end()) return it->second(*this, name, data);
    return false;
}

}  // namespace qz
