// Entering the world, changes of map, state reports, catalogues and the
// loading of a map scene description.
#include "game/Game.h"
#include "game/StartState.h"
#include "panels/pets/PetsState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "panels/appearance/AppearanceState.h"
#include "panels/fairies/FairiesState.h"
#include "quests/QuestsState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <string_view>

#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "assets/AssetLoader.h"
#include "panels/SysPanel.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "game/HarnessDoor.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "hud/images/WalkRoutes.h"
#include "util/Files.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// This tests a box, not a circle: each axis must differ by strictly less than 40. loadMapScene
// uses it to tell apart objects that share one resource code by where they stand. An object at
// (1830, 690) matches the point (1804, 705), being 26 and 15 off, while one at x 1844 is exactly
// 40 off and does not.
bool near40(float x, float y, float px, float py) { return std::fabs(x - px) < 40.0f && std::fabs(y - py) < 40.0f; }

// A number field of the scene or of a state report, as a world coordinate.
float coordinateField(const json& obj, const char* key, float fallback = 0.0f) {
    // The fallback passes through worldCoordinate as well, so a default is treated exactly like a
    // value that was read.
    return worldCoordinate(jsonFloat(obj, key, fallback, kJsonDecimalText));
}

}  // namespace

namespace {

bool qzEntered(Game& game, const std::string&, const json& data) {
    game.onEntered(data);
    return true;
}

// Map change for a character already in the world. Only the scene and the player's place are
// replaced here; the resets of bag, pets, equipment and hotbar belong to onEntered.
bool qzMap(Game& game, const std::string&, const json& data) {
    game.loadMapScene(jsonMember(data, "scene"));
    const json& st = jsonMember(data, "state");
    game.player.x = coordinateField(st, "posX");
    game.player.y = coordinateField(st, "posY");
    // The old path holds points of the map just left. Without dropping it and the moving flag, the
    // player would go on walking towards them on the new map.
    game.player.path.clear();
    game.player.moving = false;
    resetMoveState(game);
    return true;
}

// The event carries an array with x at index 1 and y at index 2; index 0 is not read. A shorter
// array, another type or another screen changes nothing, yet the event still counts as handled.
bool onSceneEnter(Game& game, const std::string&, const json& data) {
    if (game.screenState == kScreenMap && data.is_array() && data.size() >= 3) {
        game.player.x = worldCoordinate(jsonAsFloat(data[1], 0.0f, kJsonDecimalText));
        game.player.y = worldCoordinate(jsonAsFloat(data[2], 0.0f, kJsonDecimalText));
        game.player.path.clear();
        game.player.moving = false;
        resetMoveState(game);
        game.restartTeamFollow();
    }
    return true;
}

bool qzState(Game& game, const std::string&, const json& data) {
    // A report that is not an object becomes an empty one, so the reads below need no further type
    // checks. A missing pingMs keeps the current value, which is passed as its own fallback.
    const json obj = data.is_object() ? data : json::object();
    game.start->offline = jsonFlag(obj, "offline");
    ++game.start->pollReports;
    // This poll's pushes came before its report: a round the service played
    // on a command answered earlier is in by now.
    game.battle->cmdRetryAwaitsPoll = false;
    game.pingMs = jsonIntField(obj, "pingMs", game.pingMs);
    const float x = coordinateField(obj, "posX");
    const float y = coordinateField(obj, "posY");
    const float dist = std::hypot(x - game.player.x, y - game.player.y);
    const MovementState& moves = game.world->movement;
    // Positions are compared only while the player truly rests: not moving, no move sent or
    // waiting, no battle, and more than 2 seconds idle. A gap of up to 24 units is tolerated: a
    // report 15 off on both axes (about 21.2) passes, one 20 and 15 off (25) does not.
    if (!game.player.moving && !moves.moveInFlight && !moves.moveQueued && !game.battle->battleOpen &&
        game.world->playerIdleTime > 2.0 && dist > 24.0f) {
        // positionSyncTime is pushed to the present by reports that agree, so this measures how
        // long the disagreement has lasted. With the last agreement at 10.0, a report at 10.7
        // sends the standing position and moves the time to 13.7, so the next sending comes after
        // 14.3 at the earliest.
        if (game.gameTime - game.world->positionSyncTime > 0.6) {
            sendStandPosition(game);
            game.world->positionSyncTime = game.gameTime + 3.0;
        }
    } else if (game.gameTime >= game.world->positionSyncTime) {
        // The time only moves forward. During the 3 second pause after a sending it lies in the
        // future, and the condition above keeps a good report from cutting that pause short.
        game.world->positionSyncTime = game.gameTime;
    }
    return true;
}

// Builds one motion set for each class and gender. The key is the class key plus ":m" or ":f", so
// the "female" entry of class "3" is stored as "3:f".
bool qzCatalog(Game& game, const std::string&, const json& data) {
    // A catalogue replaces the whole table, so one without a "classes" object leaves it empty.
    game.motionSets.clear();
    const json& classes = jsonMember(data, "classes");
    if (classes.is_object()) {
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            for (const char* word : {"male", "female"}) {
                const json& cls = it.value();
                // Either gender may be absent; only that one is skipped, the other is still read.
                if (!cls.is_object() || !cls.contains(word) || !cls[word].is_object()) continue;
                const json& e = cls[word];
                MotionSet set;
                if (e.contains("geometry")) {
                    const json& g = e["geometry"];
                    // Frame geometry in pixels, held like scene coordinates.
                    set.frameWidth = coordinateField(g, "frameWidth", 200.0f);
                    set.frameHeight = coordinateField(g, "frameHeight", 200.0f);
                    set.midX = coordinateField(g, "midX", 100.0f);
                    set.footY = coordinateField(g, "footY", 150.0f);
                    const float real = coordinateField(g, "realFootY");
                    // The field reads as 0 when absent, so absent, zero and negative values all
                    // end as 164.
                    set.realFootY = real <= 0.0f ? 164.0f : real;
                }
                // A name's place in this list is its index in set.frames, so the order must agree
                // with whoever indexes the frames by state. More names than MotionSet::kStates
                // fail to compile, while fewer would leave null pointers at the end.
                static const char* const kStates[MotionSet::kStates] = {
                    "idle", "walk", "run", "attack", "hurt", "defend", "death", "skill", "mountIdle"};
                for (int s = 0; s < MotionSet::kStates; ++s)
                    readMotionDirections(e, kStates[s], set.frames[static_cast<std::size_t>(s)]);
                game.motionSets[it.key() + ":" + (word[0] == 'f' ? "f" : "m")] = std::move(set);
            }
        }
    }
    return true;
}

// The destinations may sit inside "worldMap" or at the top level. Entries are added to the names
// already known and nothing is cleared; if a map id comes twice, the later entry wins.
bool qzMapnames(Game& game, const std::string&, const json& data) {
    if (data.is_object()) {
        const json& p = (data.contains("worldMap") && data["worldMap"].is_object()) ? data["worldMap"] : data;
        if (p.contains("destinations") && p["destinations"].is_array()) {
            for (const json& d : p["destinations"]) {
                const json& mapId = jsonMember(d, "mapId");
                const json& name = jsonMember(d, "name");
                if (!mapId.is_number() || !name.is_string()) continue;
                // Only JSON numbers count; each held to the int range.
                game.world->mapNames[jsonAsInt(mapId)] = {jsonAsString(name), jsonInt(d, "level")};
            }
        }
    }
    // Set even when the reply held no usable list, so the flag means that an answer came, not that
    // there are names.
    game.world->mapNamesLoaded = true;
    game.questsState->npcDirty = true;
    return true;
}

using PushHandler = bool (*)(Game&, const std::string&, const json&);
// Matched by exact name. The keys are views of string literals, which live as long as the program,
// so the table owns no text. A new fixed event needs a handler with the PushHandler signature and
// a row here; a name with a variable tail has to be matched in handleWorldEvent.
const std::unordered_map<std::string_view, PushHandler> kWorldEvents = {
    {"qz:entered", qzEntered},
    {"qz:map", qzMap},
    {"onSceneEnter", onSceneEnter},
    {"qz:state", qzState},
    {"qz:catalog", qzCatalog},
    {"qz:mapnames", qzMapnames},
};

}  // namespace

// Returns false for a name that matches neither the table nor the prefix, which leaves the event
// to the caller. A true result says the event was recognised, not that its data was usable.
bool Game::handleWorldEvent(const std::string& name, const json& data) {
    const auto it = kWorldEvents.find(name);
    if (it != kWorldEvents.end()) return it->second(*this, name, data);
    // Frame counts of decorations, one event per decoration.
    if (name.starts_with("qz:decometa:")) {
        // 12 is the length of "qz:decometa:", so "qz:decometa:abc" passes on "abc".
        storeDecoFrameCount(name.substr(12), data);
        return true;
    }
    return false;
}

// Starts the session of a character. The order matters: the player record is replaced first, then
// filled from "character" and "chosen", then the leftovers of the last character are cleared, and
// the position is set before the map loads. The screen changes and the service is asked for more
// only once the scene is in place.
void Game::onEntered(const json& data) {
    // 1-3.
    start->inWorld = true;
    preloadBag();
    if (net) net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
    world->bodyBundlesLoaded = false;
    world->sheets.ownLookPrefetched = false;  // the new character's look is warmed once

    // 4-5. A fresh player record.
    player = Actor();
    player.id = data.is_object() && data.contains("characterId") ? jsonAsId(data["characterId"]) : 0;
    const json& chosen = jsonMember(data, "chosen");
    if (data.is_object() && data.contains("character")) {
        const json& c = data["character"];
        applyActorJson(*this, player, c);
        player.name = jsonString(c, "name");
        // "level" is tried first, then "lv", then 1, so the level shown is 1 when the reply names
        // none. The saved account below uses 0 as its last resort instead, because there 0 means
        // that nothing was sent.
        playerLevel = jsonInt(c, "level", jsonInt(c, "lv", 1, kJsonDecimalText), kJsonDecimalText);
        if (savedAccounts.contains(userName)) {
            // Only what the reply carries: a missing name, class or level
            // (empty, 0) leaves the saved one.
            const int level = jsonInt(c, "level", jsonInt(c, "lv", 0, kJsonDecimalText), kJsonDecimalText);
            savedAccounts.updateCharacter(userName, player.name, jsonString(c, "className"), level);
            renderSavedAccounts();
        }
    }
    // 6-7.
    if (chosen.is_object() && chosen.contains("cData")) {
        // Applied after "character", on top of the values that came from it.
        applyActorJson(*this, player, chosen["cData"]);
        playerData = chosen["cData"];
        playerProps = (chosen.contains("cProp") && chosen["cProp"].is_object()) ? chosen["cProp"] : json::object();
    }
    characterState->starsData = (chosen.is_object() && chosen.contains("starsData") && chosen["starsData"].is_object())
                    ? chosen["starsData"]
                    : json::object();

    // 8. Nothing of the previous character survives.
    characterState->titlesData = json::object();
    appearanceState->mountState = json::object();
    petsState->activePet = json::object();
    inventory = json::object();
    characterState->equipment = json::object();
    petsState->pets = json::array();
    // This runs after applyActorJson, so a mount code it may have set is dropped too. The code and
    // the sprite are cleared as a pair, so that no picture stays without its code.
    player.mountResCode.clear();
    player.mountSprite = nullptr;
    inventoryState->flyCountsValid = false;  // the next inventory is the baseline, not a gain
    if (net) net->setRevision("");
    inventoryState->bagDirty = true;
    resetMoveState(*this);
    fairiesState->fairyResCode.clear();
    fairiesState->fairyAnimTime = 0.0;
    hud->hudLayoutDirty = true;

    // 9. Hotbar.
    battle->hotbar.fill(HotbarEntry{});
    const json& iface = jsonMember(chosen, "interfaceData");
    if (iface.is_object() && iface.contains("hotbarSlots") && iface["hotbarSlots"].is_array()) {
        for (const json& s : iface["hotbarSlots"]) {
            const int i = jsonInt(s, "i", 0, kJsonDecimalText);
            // Slots count from 1 in the data and from 0 in the array, so 1 goes to index 0 and 30
            // to index 29. An entry without "i" reads as 0 and is skipped; if a slot comes twice,
            // the later one stays.
            if (i < 1 || i > 30) continue;
            battle->hotbar[static_cast<std::size_t>(i - 1)] = {jsonString(s, "t"),
                                                       s.contains("id") ? jsonAsId(s["id"]) : 0};
        }
    }
    // 10.
    AutoBattleState& autoBattle = battle->autoBattle;
    autoBattle.autoBattleServerCopy = nullptr;
    autoBattle.autoBattleServerSeen = false;
    autoBattle.autoBattleMerged = false;
    interfaceDataLoaded = false;
    if (iface.is_object()) {
        interfaceDataLoaded = true;
        // Set for any interfaceData object, even one without autoBattleConfig, in which case the
        // copy stays null. The two together tell "arrived without a configuration" from "has not
        // arrived".
        autoBattle.autoBattleServerSeen = true;
        if (iface.contains("autoBattleConfig") && iface["autoBattleConfig"].is_object())
            autoBattle.autoBattleServerCopy = iface["autoBattleConfig"];
    }
    autoBattle.autoBattleSettingsChar = -1;
    battle->hotbarDirty = true;
    characterState->charStatsChanged = true;

    // 11. Position.
    const json& st = jsonMember(data, "state");
    player.x = coordinateField(st, "posX");
    player.y = coordinateField(st, "posY");
    // The mask keeps the direction within 0 to 7 whatever was sent: 9 becomes 1 and -1 becomes 7.
    player.facing = jsonInt(st, "posDir", 0, kJsonDecimalText) & 7;
    // The camera starts on the player. movementStep only eases it towards the player, so otherwise
    // it would glide in from where it last stood.
    world->cameraX = player.x;
    world->cameraY = player.y;

    // 12-13. The map, then the map screen.
    loadMapScene(jsonMember(data, "scene"));
    // Switched after loadMapScene, so the map screen starts with the new map's size and objects
    // rather than the old ones.
    setScreenState(kScreenMap);

    // 14. What the map screen needs next.
    santEnteredWorld();
    if (net) {
        net->rpc("syncMyLongBuffs", json::array({nullptr}));
        net->rpc("santidadeAutoState", json::array({nullptr}));
        hud->settings.prefsReceived = false;  // no upload before the service's copy is read
        net->rpc("getClientPrefs", json::array({nullptr}));
        net->rpc("vuzaraQuizReady", json::array({nullptr}));
    }
    // 15.
    statusText.clear();
    statusIsError = false;

    // 16. Nothing the previous character left in the feature windows survives;
    // then the test hooks.
    resetWindowStateOnEnter();
    // Called last, so the hook finds the finished state and not one that resetWindowStateOnEnter
    // would still change.
    callHarness(*this, HarnessPoint::EnteredMap);
}

// Rebuilds the scene from its description: map fields, objects, decorations added by the program,
// then the requests for background and mask. Those two are only requested here, and their request
// ids are kept in the world state. Placing the player is left to the caller. A scene without
// fields gives map id 0 and a size based on 2000 by 1500.
void Game::loadMapScene(const json& scene) {
    // 1. A different map closes the NPC dialog.
    const int newId = jsonInt(scene, "mapId", 0, kJsonDecimalText);
    if (newId != world->mapId) {
        questsState->npcOpen = false;
        questsState->npcDirty = true;
        questsState->npcId = 0;
    }
    world->mapId = newId;

    // 2.
    world->mapLocked = jsonBool(scene, "mapLocked");
    if (world->mapLocked) {
        if (auto it = sysPanels.find("map"); it != sysPanels.end() && it->second) it->second->open = false;
    }

    // 3.
    world->mapName = jsonString(scene, "name");
    world->mapWidth = worldExtent(jsonFloat(scene, "width", 2000.0f, kJsonDecimalText));
    world->mapHeight = worldExtent(jsonFloat(scene, "height", 1500.0f, kJsonDecimalText));

    // 4. Forget the previous map.
    freeRetiredTextures();
    world->scenePlayers.clear();
    world->sceneNpcs.clear();
    world->sceneObjects.clear();
    world->groundCellsA.clear();
    world->groundCellsB.clear();
    // Zeroed together with the cell lists, so the grid size never promises cells that are gone.
    world->groundCols = world->groundRows = 0;

    // 5. Objects of the description.
    const json& objects = jsonMember(scene, "sceneObjects");
    if (objects.is_array()) {
        for (const json& o : objects) {
            if (!o.is_object()) continue;
            SceneObject rec;
            rec.url = jsonString(o, "url");
            // An object without an image address has nothing to draw and is left out.
            if (rec.url.empty()) continue;
            const std::string res = jsonString(o, "resCode");
            const float ox = coordinateField(o, "x"), oy = coordinateField(o, "y");
            // On this map, described objects give way to the decorations of step 6. Apart from the
            // first code, which is always dropped, each is left out only if the matching art
            // exists, so without the art the described object stays. For example, 2020020090006 at
            // (1810, 700) lies near (1804, 705) and goes when the banner art is present.
            if (world->mapId == 9) {
                if (res == "2020020090011") continue;
                if (res == "2020030000012" && hasXmasSantaArt(*this)) continue;
                if (res == "2020020010016" && hasXmasCityBackground(*this)) continue;
                if (res == "2020020090006" &&
                    ((near40(ox, oy, 1804, 705) && hasXmasBannerArt(*this)) ||
                     ((near40(ox, oy, 1142, 1055) || near40(ox, oy, 1800, 1437)) && hasXmasCityBackground(*this))))
                    continue;
            }
            rec.x = ox;
            rec.y = oy;
            // The described position is ignored for this object, on every map; the comma keeps
            // both assignments under the condition.
            if (res == "seasonal-natal_boneco_grande") rec.x = 117, rec.y = 1237;
            rec.mirrored = jsonInt(o, "dir", 0, kJsonDecimalText) == 1;
            // Matched by the start of the code, so a whole family of codes counts as ground,
            // whereas three of the codes for the night glow must match in full.
            rec.ground = res.starts_with("2020040");
            rec.nightGlow = res == "2020120000000" || res == "2020020000000" || res == "2020030000013" ||
                         res.starts_with("20200202900");
            // Only a JSON number changes the opacity, and it is held to 0 to 1, so 1.5 becomes 1.
            // Anything else leaves the record's own default.
            if (const json& alpha = jsonMember(o, "alpha"); alpha.is_number())
                rec.alpha = std::clamp(jsonAsFloat(alpha, rec.alpha), 0.0f, 1.0f);
            if (o.contains("fx") && o["fx"].is_object() && jsonString(o["fx"], "type") == "natal-star") {
                const json& fx = o["fx"];
                rec.starFx = true;
                rec.fxX = coordinateField(fx, "x");
                rec.fxY = coordinateField(fx, "y");
                rec.fxGlow = coordinateField(fx, "glow", 220.0f);
                // Without a position of its own, the nucleus takes the effect's x and sits 36
                // above its y: an effect at y 500 puts it at 464.
                rec.nucleusX = coordinateField(fx, "nucleusX", rec.fxX);
                rec.nucleusY = coordinateField(fx, "nucleusY", rec.fxY - 36.0f);
                rec.nucleusSize = coordinateField(fx, "nucleusSize", 96.0f);
                rec.nucleus = jsonString(fx, "nucleus");
                if (rec.nucleus.empty()) rec.nucleus = "AGI";
            }
            world->sceneObjects.push_back(std::move(rec));
        }
    }

    const std::string& uiDir = ui->uiDir;
    auto uiObject = [](const char* url, float x, float y) {
        SceneObject o;
        o.url = url;
        o.x = x;
        o.y = y;
        o.alpha = 1.0f;
        return o;
    };

    // 6. Seasonal decorations of the city.
    if (world->mapId == 9) {
        // The fallback tree is added only if the description brought no star effect, so the effect
        // is not doubled. This has to run after the described objects are in the list.
        const bool hasStar = std::any_of(world->sceneObjects.begin(), world->sceneObjects.end(), [](const SceneObject& o) { return o.starFx; });
        if (!hasStar) {
            SceneObject tree;
            tree.url = "/seasonal-object/natal_arvore.png?v=18e9978d9f246a00";
            tree.x = 1713, tree.y = 1099;
            tree.starFx = true;
            tree.fxX = 1863, tree.fxY = 1119, tree.fxGlow = 230;
            // 1083 is the effect's y of 1119 less 36, the same offset that described stars get by
            // default.
            tree.nucleusX = 1863, tree.nucleusY = 1083, tree.nucleusSize = 96, tree.nucleus = "AGI";
            world->sceneObjects.push_back(tree);
        }
        if (hasXmasSantaArt(*this)) {
            // The ground piece is added only without the full city background; the figure below is
            // added in both cases. The banner that follows is handled the same way.
            if (!hasXmasCityBackground(*this)) {
                SceneObject g = uiObject("ui:img/xmas/cidadela-sem-coluna.png", 2380, 1030);
                g.ground = true;
                world->sceneObjects.push_back(g);
            }
            SceneObject s = uiObject("ui:img/xmas/papai-noel.png", 2427, 1164);
            s.depthSorted = true, s.objectHeight = 260, s.depthAnchor = 0.9f;
            s.glowX = 2522, s.glowY = 1400, s.glowW = 80, s.glowH = 28;
            s.selfLight = 0.8f, s.warmGlow = true;
            world->sceneObjects.push_back(s);
        }
        if (hasXmasBannerArt(*this)) {
            if (!hasXmasCityBackground(*this)) {
                SceneObject a = uiObject("ui:img/xmas/cidadela-sem-coluna-n.png", 1680, 690);
                a.ground = true;
                world->sceneObjects.push_back(a);
                SceneObject b = uiObject("ui:img/xmas/estandarte-qz-sombra.png", 1578, 654);
                b.ground = true;
                world->sceneObjects.push_back(b);
            }
            SceneObject e = uiObject("ui:img/xmas/estandarte-qz.png", 1768, 654);
            e.depthSorted = true, e.objectHeight = 417, e.depthAnchor = 0.94f;
            e.glowX = 1865, e.glowY = 1026, e.glowW = 88, e.glowH = 38;
            world->sceneObjects.push_back(e);
        }
        if (hasXmasCityBackground(*this)) {
            struct Banner {
                const char* image;
                float x, y, depth, fx, fy, rx, ry;
            };
            static const Banner kBanners[] = {
                {"img/xmas/estandarte-w.png", 1103, 992, 0.93f, 1200, 1380, 92, 34},
                {"img/xmas/estandarte-s.png", 1763, 1376, 0.94f, 1860, 1746, 88, 36},
            };
            for (const Banner& b : kBanners) {
                // Checked for each banner, so one missing file drops only that banner. The table
                // holds the bare path because it is used twice: behind the directory for this
                // check and behind "ui:" as the image address.
                if (!isRegularFile(uiDir + b.image)) continue;
                SceneObject o = uiObject("", b.x, b.y);
                o.url = std::string("ui:") + b.image;
                o.depthSorted = true, o.objectHeight = 417, o.depthAnchor = b.depth;
                o.glowX = b.fx, o.glowY = b.fy, o.glowW = b.rx, o.glowH = b.ry;
                world->sceneObjects.push_back(o);
            }
        }
    }

    // 7. Christmas trees by map.
    if (isRegularFile(uiDir + "img/xmas/dc-tree.png")) {
        struct TreeRow {
            int map;
            float fx, fy, scale;
        };
        static const TreeRow kTrees[] = {{300, 2000, 1242, 1.0f}, {30, 1150, 1262, 0.75f}};
        for (const TreeRow& t : kTrees) {
            if (t.map != world->mapId) continue;
            // The row gives the foot of the tree, while the object needs its upper left corner, so
            // half the scaled width and 0.855 of the scaled height are taken off. On map 30 the
            // scale is 0.75: x is 1150 - 159 = 991 and y is 1262 - 405.27 = 856.73.
            SceneObject o = uiObject("ui:img/xmas/dc-tree.png", t.fx - 0.5f * 424 * t.scale, t.fy - 0.855f * 632 * t.scale);
            o.objectScale = t.scale;
            o.glowX = t.fx, o.glowY = t.fy;
            o.depthSorted = true, o.objectHeight = 632 * t.scale, o.depthAnchor = 0.86f;
            o.glowW = 192 * t.scale, o.glowH = 68 * t.scale, o.lights = 1;
            world->sceneObjects.push_back(o);
        }
    }

    // 8. Background path.
    std::string bg;
    const json& background = jsonMember(scene, "background");
    if (background.is_object()) {
        // The first of these keys with a non-empty text wins; with none the path stays empty and
        // no background is requested.
        for (const char* key : {"url", "assetPath", "hashedUrl"}) {
            bg = jsonString(background, key);
            if (!bg.empty()) break;
        }
    }

    // 9. A nearly full atlas is emptied before the new map's images arrive.
    if (imageAtlas && imageAtlas->pageCount() >= imageAtlas->pageLimit() - 1) flushImageAtlas(*this, "troca de mapa");

    // 10. Background request.
    publishImageSettings(*this);  // the background is prepared for this map on a worker
    // The id is 0 when there is no path or no loader, so no earlier request id stays behind.
    world->backgroundRequestId = (!bg.empty() && assets) ? assets->requestImage(bg, "#bg", true) : 0;
    world->backgroundPath = bg;
    // Both retry times start again at zero, so a wait set on the previous map does not delay this
    // one.
    world->backgroundRetryAt = 0.0;
    world->maskRetryAt = 0.0;

    // 11. Walkability mask.
    world->maskPath.clear();
    // Emptied before the new mask is requested, so the old map's obstacles do not stay in force
    // while the file loads.
    world->walkMask.clear();
    world->maskRequestId = 0;
    const json& collision = jsonMember(scene, "collision");
    if (collision.is_object()) {
        world->maskWidth = jsonInt(collision, "width", 0, kJsonDecimalText);
        world->maskHeight = jsonInt(collision, "height", 0, kJsonDecimalText);
        const std::string url = jsonString(collision, "url");
        // A mask needs an address, both sizes above zero and a loader. If one is lacking, the path
        // stays empty and the request id 0.
        if (!url.empty() && world->maskWidth > 0 && world->maskHeight > 0 && assets) {
            world->maskRequestId = assets->requestFile(url, true);
            world->maskPath = url;
        }
    }

    // 12.
    saveSceneJson(scene);
    showLoadingScreen(*this);
    SDL_Log("Mapa %d carregado: %s (%.0fx%.0f, %zu objetos)", world->mapId, world->mapName.c_str(), world->mapWidth, world->mapHeight,
            world->sceneObjects.size());
}

}  // namespace qz
