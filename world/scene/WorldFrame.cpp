// The world frame: the camera, the background and ground passes, the scene
// sorted by depth with the hover outline, the air pass, and the screen-space
// overlays (HUD editor frame, fallback text, connection banner).
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/StartState.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "hud/images/SceneOrnaments.h"
#include "panels/farm/GatheringFx.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/HudEditing.h"
#include "world/scene/SceneDrawing.h"
#include "world/scene/ActorLabels.h"
#include "world/scene/SceneDrawing.h"
#include "world/scene/SceneHelpers.h"
#include "world/scene/WorldFrame.h"
#include "world/scene/ActorDrawing.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Draws one frame of the world, back to front: background, ground effects, night tint, the
// depth-sorted ground pass, loose objects, the air pass, effects or the battle, then overlays in
// screen coordinates. drawWorld runs the sequence; beginWorldView must come first, because it
// stores the camera and zoom that culling, picking and labels use. The pass builders fill a list
// of pointers into the world's containers, which drawDepthList sorts and draws at once, so those
// containers must not change in between. Results such as hover ids, light factors and label scale
// are shared through the world's frame state, and the short accessors at the end read them from
// there.
constexpr float kFramePi = 3.14159265358979f;

// Test and trace hooks of the frame, read on the first frame.
struct FrameHooks {
    bool cull = true;           // QZ_CULL: '0' first draws actors outside the view too
    const char* fakeHover = nullptr;  // QZ_FAKE_HOVER: "npc", "self" or any other value
    FrameHooks() {
        const char* c = testHooks().cull.get();
        // Culling stays on when the hook is unset; only a value starting with '0' turns it off.
        cull = !(c && c[0] == '0');
        fakeHover = testHooks().fakeHover.get();
    }
};

// The hooks are read once, on the first call, so changing them later has no effect.
const FrameHooks& frameHooks() {
    static const FrameHooks hooks;
    return hooks;
}

std::uint32_t colour(float r, float g, float b, float a) {
    // Rounds to the nearest byte and clamps: 178.5 becomes 179, 300 becomes 255, and negative
    // values or NaN become 0. Red lands in the lowest byte and alpha in the highest, so colour(0,
    // 0, 0, 150) is 0x96000000.
    auto byte = [](float v) { return v > 0.0f ? static_cast<std::uint32_t>(std::min(v, 255.0f) + 0.5f) : 0u; };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

// Both pass builders split actors by this one test, which keeps an actor from being listed twice
// or dropped. A mounted actor with height but not flying stays in the ground pass.
bool airborne(const Actor& a) { return a.isFlying || (a.height > 0.5f && a.mountResCode.empty()); }

// Draws one entry with the drawing of its kind.
void drawEntry(Game& game, const DepthEntry& e) {
    if (e.object) drawSceneObject(game, *e.object);
    else if (e.actor) drawActor(game, *e.actor, !game.world->outlinePass && e.actor == &game.player);
    else if (e.npc) drawNpc(game, *e.npc);
}

// The nearest other player or NPC to the own actor (strictly nearer replaces).
template <typename Map, typename Skip>
auto* nearestTo(const Actor& self, Map& map, Skip skip) {
    // Null when the map is empty or everything is skipped. The result points into the map, so it
    // lasts only as long as that item does.
    typename Map::mapped_type* best = nullptr;
    float bestDistance = 0.0f;
    for (auto& [id, item] : map) {
        if (skip(item)) continue;
        const float d = std::hypot(item.x - self.x, item.y - self.y);
        if (!best || d < bestDistance) best = &item, bestDistance = d;
    }
    return best;
}

}  // namespace

void drawDepthList(Game& game, std::vector<DepthEntry>& list, const Actor* hoverActor, const Npc* hoverNpc,
                   const DepthEntryDrawer& draw) {
    // Smaller depths are drawn first, so entities lower on the screen cover those behind them.
    // Entries of equal depth have no defined order among themselves.
    std::sort(list.begin(), list.end(), [](const DepthEntry& a, const DepthEntry& b) { return a.depth < b.depth; });
    WorldState& w = *game.world;
    for (const DepthEntry& e : list) {
        // The null checks matter: with nothing hovered both hover pointers are null, and an object
        // entry, whose actor and npc are null too, would otherwise match and be outlined.
        if ((e.actor && e.actor == hoverActor) || (e.npc && e.npc == hoverNpc)) {
            // The hovered entity first as silhouettes, then normally on top.
            w.outlinePass = true;
            // Tells the drawing code which kind of entity the silhouettes belong to. It keeps its
            // value after the pass, so it means something only while outlinePass is true.
            w.frame.outlineNpc = e.npc != nullptr;
            draw(e);
            w.outlinePass = false;
        }
        draw(e);
    }
    // Adds instead of assigning, because a frame calls this once for the ground and once for the
    // air; drawWorld zeroes the count beforehand.
    w.frame.sortedEntries += static_cast<int>(list.size());
}

bool actorInView(Game& game, Actor& actor) {
    if (!frameHooks().cull) return true;
    const ActorFrameState& f = game.world->frame;
    const float zoom = std::max(f.worldZoom, 0.0001f);
    const float right = f.worldCamX + static_cast<float>(game.renderer->windowWidth) / zoom;
    const float bottom = f.worldCamY + static_cast<float>(game.renderer->windowHeight) / zoom;
    // An actor with a speech text still showing gets a wider side margin, so the bubble does not
    // vanish while part of it may still be on screen.
    const float m = (!actor.speechText.empty() && actor.speechUntil > game.gameTime) ? 480.0f : 280.0f;
    // The vertical margins are uneven because an actor reaches upward from its y. With the camera
    // top at 1000, a 600 pixel window and zoom 2, the bottom is 1300, and an actor of height 0
    // passes from y 880 to 1720.
    const bool in = f.worldCamX <= actor.x + m && right >= actor.x - m && f.worldCamY <= actor.y + 120.0f &&
                    bottom >= actor.y - (actor.height + 420.0f);
    // Besides answering, the test clears the pick data of an actor that will not be drawn, so the
    // pointer cannot hit it where it last stood. With culling switched off this step is not
    // reached.
    if (!in && !game.battle->battleOpen) actor.clearPick();
    return in;
}

void buildGroundPass(Game& game, std::vector<DepthEntry>& list) {
    WorldState& w = *game.world;
    for (SceneObject& o : w.sceneObjects) {
        // The star effect flag takes precedence over depthSorted and uses a fixed anchor: an
        // object at y 100 with height 200 sorts at 268.
        if (o.starFx) list.push_back({o.y + 0.84f * o.objectHeight, nullptr, nullptr, &o});
        else if (o.depthSorted) list.push_back({o.y + o.depthAnchor * o.objectHeight, nullptr, nullptr, &o});
    }
    // The own player skips the view test and the preference that hides other players.
    if (!airborne(game.player)) list.push_back({game.player.y, &game.player, nullptr, nullptr});
    if (!game.prefEnabled("hideOtherPlayers"))
        for (auto& [id, a] : w.scenePlayers)
            if (!airborne(a) && actorInView(game, a)) list.push_back({a.y, &a, nullptr, nullptr});
    // Portals are left out because drawWorld has already drawn them beneath this pass; layer 3
    // belongs to the air pass.
    for (auto& [id, npc] : w.sceneNpcs)
        if (!isPortalNpc(npc) && npc.layer != 3) list.push_back({npc.y, nullptr, &npc, nullptr});
}

void buildAirPass(Game& game, std::vector<DepthEntry>& list) {
    WorldState& w = *game.world;
    // Asks for isFlying, not airborne(): a player who is merely raised is drawn in this pass, but
    // layer 3 NPCs stay hidden.
    if (game.player.isFlying)
        for (auto& [id, npc] : w.sceneNpcs)
            if (npc.layer == 3 && !isPortalNpc(npc)) list.push_back({npc.y, nullptr, &npc, nullptr});
    if (airborne(game.player)) list.push_back({game.player.y, &game.player, nullptr, nullptr});
    if (!game.prefEnabled("hideOtherPlayers"))
        for (auto& [id, a] : w.scenePlayers)
            if (airborne(a) && actorInView(game, a)) list.push_back({a.y, &a, nullptr, nullptr});
}

void showMoveMarker(Game& game, float x, float y) {
    ActorFrameState& f = game.world->frame;
    // There is one marker, so a new call moves it and restarts its animation.
    f.moveMarkerStart = game.gameTime;
    f.moveMarkerX = worldCoordinate(x);
    f.moveMarkerY = worldCoordinate(y);
}

void drawMoveMarker(Game& game) {
    ActorFrameState& f = game.world->frame;
    // A negative start time means no marker is active. The outline pass is excluded so the marker
    // is not drawn as a silhouette.
    if (game.battle->battleOpen || game.world->outlinePass || f.moveMarkerStart < 0.0) return;
    const float t = static_cast<float>((game.gameTime - f.moveMarkerStart) / 0.52);
    // Once the time has run out the start is set to -1, and later frames leave at the test above.
    // The negated form also ends the marker on NaN or a clock that went backwards.
    if (!(t >= 0.0f && t < 1.0f)) {
        f.moveMarkerStart = -1.0;
        return;
    }
    float a = 1.0f;
    if (t >= 0.7f) {
        // The last 30 percent fades along a cubic: at t = 0.85, c is 0.5 and the opacity 0.125.
        const float c = 1.0f - (t - 0.7f) / 0.3f;
        a = c * c * c;
    }
    const float u = 1.0f - t;
    // The chevrons close in from 26 to 9 units, fast at first: at t = 0.5 they are already at
    // 11.125.
    const float s = 26.0f - (1.0f - u * u * u) * 17.0f;
    Renderer& r = *game.renderer;
    const float mx = f.moveMarkerX, my = f.moveMarkerY;
    // Four chevrons on the diagonals, `s` out, each with a wider additive
    // glow behind it unless effects are off.
    const bool plain = game.prefEnabled("disableEffects");
    for (int i = 0; i < 4; ++i) {
        const float angle = 45.0f + 90.0f * static_cast<float>(i);
        if (!plain) drawGroundQuad(game, angle, 1.35f, colour(120, 230, 140, a * 90.0f), true, s, mx, my);
        drawGroundQuad(game, angle, 1.0f, colour(120, 230, 140, a * 255.0f), false, s, mx, my);
    }
    // The flat ring at the point.
    constexpr int kSegments = 20;
    const std::uint32_t ring = colour(120, 230, 140, a * 178.5f);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * kFramePi * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * kFramePi * static_cast<float>(i + 1) / kSegments;
        // Scaling only the sine by 0.55 flattens the circle into an ellipse, as if it lay on the
        // ground. Each quad spans the band between radii 3.5 and 5.
        const float c0 = std::cos(a0), s0 = std::sin(a0) * 0.55f, c1 = std::cos(a1), s1 = std::sin(a1) * 0.55f;
        r.drawQuadAt(r.whiteTexture, mx + 3.5f * c0, mx + 5.0f * c0, mx + 5.0f * c1, mx + 3.5f * c1, my + 3.5f * s0,
                     my + 5.0f * s0, my + 5.0f * s1, my + 3.5f * s1, 0, 0, 1, 1, ring, false);
    }
}

void drawHudEditorOverlay(Game& game) {
    if (!game.hud->hudEditorOpen) return;
    Renderer& r = *game.renderer;
    // Slot boxes come in density-independent units and are multiplied by this to get pixels, so
    // the renderer must already be in screen view.
    const float s = std::max(game.ui->dpRatio(), 0.5f);
    const float W = static_cast<float>(r.windowWidth), H = static_cast<float>(r.windowHeight);
    r.drawQuad(r.whiteTexture, 0, 0, W, H, 0, 0, 1, 1, colour(3, 14, 18, 82));
    const std::vector<int> slots = hudBlockIds(hudEditSet(game));
    const int selected = selectedHudItem(game);
    for (int slot : slots) {
        if (slot == 8 && game.hud->chat.chatOpen) continue;
        const HudBox box = hudSlotRect(game, slot, true);
        const float x = box.x * s, y = box.y * s;
        // A slot with little or no content still gets a frame of at least 16 units a side.
        const float w = std::max(box.width, 16.0f) * s, h = std::max(box.height, 16.0f) * s;
        const float t = 2.0f * s;
        if (slot == selected) {
            r.drawQuad(r.whiteTexture, x, y, w, h, 0, 0, 1, 1, colour(55, 199, 180, 41));
            const std::uint32_t c = colour(111, 250, 235, 242);
            r.drawQuad(r.whiteTexture, x, y, w, t, 0, 0, 1, 1, c);
            r.drawQuad(r.whiteTexture, x, y + h - t, w, t, 0, 0, 1, 1, c);
            r.drawQuad(r.whiteTexture, x, y, t, h, 0, 0, 1, 1, c);
            r.drawQuad(r.whiteTexture, x + w - t, y, t, h, 0, 0, 1, 1, c);
            continue;
        }
        r.drawQuad(r.whiteTexture, x, y, w, h, 0, 0, 1, 1, colour(255, 214, 102, 18));
        const std::uint32_t c = colour(255, 214, 102, 242);
        const float dash = 6.0f * s, step = 10.0f * s;
        for (float d = 0.0f; d < w; d += step) {
            // The last dash is cut at the edge: with s = 1 and w = 24, dashes start at 0, 10 and
            // 20 and are 6, 6 and 4 long.
            const float len = std::min(dash, w - d);
            r.drawQuad(r.whiteTexture, x + d, y, len, t, 0, 0, 1, 1, c);
            r.drawQuad(r.whiteTexture, x + d, y + h - t, len, t, 0, 0, 1, 1, c);
        }
        for (float d = 0.0f; d < h; d += step) {
            const float len = std::min(dash, h - d);
            r.drawQuad(r.whiteTexture, x, y + d, t, len, 0, 0, 1, 1, c);
            r.drawQuad(r.whiteTexture, x + w - t, y + d, t, len, 0, 0, 1, 1, c);
        }
    }
}

float beginWorldView(Game& game) {
    WorldState& w = *game.world;
    ActorFrameState& f = w.frame;
    const WorldView view = worldView(game);
    // Later code divides by the zoom, so zero, negative, infinite or NaN scales are replaced by 1.
    const float Z = view.scale > 0.0f && std::isfinite(view.scale) ? view.scale : 1.0f;
    f.worldCamX = view.left, f.worldCamY = view.top, f.worldZoom = Z;
    w.viewLeft = view.left, w.viewTop = view.top, w.viewScale = Z;
    // Label use is counted anew each frame; drawWorld calls releaseUnusedLabels after the scene,
    // when the count is complete.
    w.labelsUsed = 0;
    w.labelStack.plates.clear();
    w.labelStack.open = false;
    return Z;
}

namespace {

// Marks the world frame being drawn (an odd serial) until the call ends.
struct WorldFrameMark {
    std::uint64_t& serial;
    // Steps to the next odd number even if the serial is already odd: 4 becomes 5, and 5 becomes
    // 7, so every frame gets a serial of its own.
    explicit WorldFrameMark(std::uint64_t& s) : serial(s) { serial += (serial & 1u) ? 2u : 1u; }
    // Runs on every way out of the scope and makes the serial even again, which tells readers that
    // no world frame is being drawn.
    ~WorldFrameMark() { serial += 1u; }
    // A copy would run the destructor a second time and leave the serial odd.
    WorldFrameMark(const WorldFrameMark&) = delete;
    WorldFrameMark& operator=(const WorldFrameMark&) = delete;
};

}  // namespace

void Game::drawWorld() {
    WorldState& w = *world;
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement and the
    // mark would be gone before any drawing.
    const WorldFrameMark frameMark(w.worldFrameSerial);
    ActorFrameState& f = w.frame;
    Renderer& r = *renderer;
    const FrameHooks& hooks = frameHooks();
    const bool inBattle = battle->battleOpen;
    const float W = static_cast<float>(r.windowWidth), H = static_cast<float>(r.windowHeight);

    // 1. Camera.
    const float Z = beginWorldView(*this);
    requestWeather(*this);
    r.setCamera(f.worldCamX, f.worldCamY, Z);

    // 2. Background.
    for (const BackgroundTile& t : w.backgroundTiles)
        r.drawQuad(t.texture, t.x, t.y, t.width, t.height, 0, 0, 1, 1, 0xffffffffu);

    // 3-7. Ground effects, the move marker, ground objects and the portal.
    const bool ambient = prefEnabled("ambientFx");
    if (ambient) {
        if (!inBattle) drawGroundHeat(*this);
        // Dividing the window size by the zoom gives the visible area in world units.
        drawSnowPatches(*this, f.worldCamX, f.worldCamY, W / Z, H / Z);
        if (!inBattle) drawGroundLayer(*this);
    }
    drawFestiveLogo(*this);
    drawMoveMarker(*this);
    for (SceneObject& o : w.sceneObjects)
        if (o.ground) drawSceneObject(*this, o);
    for (auto& [id, npc] : w.sceneNpcs)
        if (isPortalNpc(npc)) drawNpc(*this, npc);

    // 8-9. Night tint.
    f.objectLight = 1.0f, f.objectBlue = 1.0f, f.nightLit = false;
    if (ambient && !inBattle) {
        std::uint8_t R = 0, G = 0, B = 0;
        // The tint strength is clamped here because it scales both the colour and the alpha of the
        // quad, and later the light factors.
        const float h = std::clamp(nightTint(*this, R, G, B), 0.0f, 1.0f);
        if (h > 0.003f) {
            r.setScreenView();
            // The colour is multiplied by the strength as well as the alpha: h = 0.4 with B = 100
            // gives blue 40 and alpha 102. The quad covers the whole window, hence the switch to
            // screen view and back.
            r.drawQuad(r.whiteTexture, 0, 0, W, H, 0, 0, 1, 1, colour(R * h, G * h, B * h, h * 255.0f));
            r.setCamera(f.worldCamX, f.worldCamY, Z);
            f.objectLight = 1.0f - h;
            // Objects drawn after the quad are not covered by it, so the darkening is handed to
            // them as factors. Blue keeps more light: h = 0.4 and B = 100 give about 0.84, against
            // 0.6 for the general light.
            f.objectBlue = std::min(1.0f, 1.0f - h + (static_cast<float>(B) * h / 255.0f) * 1.5f);
            f.nightLit = true;
            drawStreetLamps(*this, f.worldCamX, f.worldCamY, Z, true);
            const float night = nightAmount(*this);
            if (night > 0.02f && weatherAllowed(*this)) {
                r.setScreenView();
                drawNightLights(*this, night, true);
                r.setCamera(f.worldCamX, f.worldCamY, Z);
            }
        }
    }

    // 10-11. The depth list of the ground (sorted when drawn).
    f.sortedEntries = 0;
    std::vector<DepthEntry> list;
    // An upper bound for either pass, since an entity is listed at most once per pass. The air
    // pass reuses the same storage after clear().
    list.reserve(w.sceneObjects.size() + w.scenePlayers.size() + w.sceneNpcs.size() + 1);
    if (!inBattle) buildGroundPass(*this, list);

    // 12. Hover target.
    Actor* hoverActor = nullptr;
    Npc* hoverNpc = nullptr;
    if (!inBattle && screenState == kScreenMap && (!mobile || hooks.fakeHover)) {
        if (!hooks.fakeHover) {
            f.hoverTalkWorld = false;
            if (f.pointerX >= 0.0f) {
                // The pointer is in pixels and the pick in world units: pixel 300 at zoom 2 with
                // the camera at 1000 is world x 1150. A negative pointerX means there is no
                // pointer.
                const ScenePick pick = pickActorAt(*this, f.pointerX / Z + f.worldCamX, f.pointerY / Z + f.worldCamY);
                hoverNpc = pick.npc && !isPortalNpc(*pick.npc) ? pick.npc : nullptr;
                hoverActor = pick.self ? &player : pick.actor;
                if (hoverNpc) {
                    const int type = hoverNpc->npcType;
                    f.hoverTalkWorld = type == 4 || type == 10 || type == 19 || type == 20;
                }
            }
        } else if (std::strcmp(hooks.fakeHover, "npc") == 0) {
            hoverNpc = nearestTo(player, w.sceneNpcs,
                                 [](const Npc& n) { return isPortalNpc(n) || n.resCode.empty(); });
        } else if (std::strcmp(hooks.fakeHover, "self") == 0) {
            hoverActor = &player;
        } else {
            hoverActor = nearestTo(player, w.scenePlayers, [](const Actor&) { return false; });
        }
    } else if (inBattle || f.pointerX < 0.0f) {
        f.hoverTalkWorld = false;
    }
    f.hoverTalk = inBattle ? f.hoverTalkBattle : f.hoverTalkWorld;
    // Zero means nothing hovered. The own player is reported through hoveredSelf instead and
    // leaves this id at 0.
    f.hoveredActorId = hoverActor && hoverActor != &player ? hoverActor->id : 0;
    f.hoveredSelf = hoverActor == &player;
    f.hoveredNpcId = hoverNpc ? hoverNpc->id : 0;

    // 13.
    const float dp = ui ? ui->dpRatio() : 1.0f;
    // Dividing by the zoom cancels the camera's scaling, so labels keep their size on screen: at
    // ratio 1 and zoom 2 the scale is 0.5. The floors prevent vanishing labels and a division by
    // zero.
    f.labelScale = std::max(dp, 0.5f) / std::max(Z, 0.01f);

    const DepthEntryDrawer drawer = [this](const DepthEntry& e) { drawEntry(*this, e); };
    // 14-16. The ground pass, plain objects, the air pass.
    if (!inBattle) {
        drawDepthList(*this, list, hoverActor, hoverNpc, drawer);
    } else {
        // In battle no list is built, so these objects are drawn in their stored order without
        // depth sorting, and map actors and NPCs are left out.
        for (SceneObject& o : w.sceneObjects)
            if (o.starFx || o.depthSorted) drawSceneObject(*this, o);
    }
    // Objects with none of the three flags are drawn between the passes, above everything on the
    // ground and below whatever is in the air.
    for (SceneObject& o : w.sceneObjects)
        if (!o.ground && !o.starFx && !o.depthSorted) drawSceneObject(*this, o);
    if (!inBattle) {
        list.clear();
        buildAirPass(*this, list);
        drawDepthList(*this, list, hoverActor, hoverNpc, drawer);
    }

    // 17. Effects over the scene, or the battle.
    if (!inBattle) {
        if (ambient) {
            r.setScreenView();
            drawAmbientParticles(*this);
            r.setCamera(f.worldCamX, f.worldCamY, Z);
            drawStreetLamps(*this, f.worldCamX, f.worldCamY, Z, false);
        }
        for (SceneObject& o : w.sceneObjects)
            if (o.starFx) drawObjectFx(*this, o);
        drawMiningPickaxe(*this);
        drawGatheringFx(*this);
    } else {
        if (ambient) drawStreetLamps(*this, f.worldCamX, f.worldCamY, Z, false);
        for (SceneObject& o : w.sceneObjects)
            if (o.starFx) drawObjectFx(*this, o);
        drawBattle();
        r.setCamera(f.worldCamX, f.worldCamY, Z);
    }

    // 18-19.
    f.objectLight = 1.0f, f.objectBlue = 1.0f;
    releaseUnusedLabels(*this);
    r.setScreenView();
    drawHudEditorOverlay(*this);

    // 20. Map name and counters while the HUD document is missing.
    const float U = std::max(H / 40.0f, 12.0f);
    if (!hudDoc) {
        r.drawQuad(r.whiteTexture, 0, 0, 30.0f * U, 3.4f * U, 0, 0, 1, 1, colour(0, 0, 0, 150));
        char line[160];
        // snprintf cuts a long map name to fit the buffer and still terminates it.
        std::snprintf(line, sizeof line, "%s (%d)", foldToAscii(w.mapName).c_str(), w.mapId);
        drawAsciiText(fontTexture, r, U / 2.0f, 0.4f * U, U, line, colour(255, 230, 160, 255), true);
        std::size_t atlasBytes = 0;
        if (imageAtlas) {
            const std::size_t side = static_cast<std::size_t>(std::max(imageAtlas->pageSize(), 0));
            // Assumes square pages at four bytes per pixel: three pages of side 2048 come to 48 MB
            // after the shift below.
            atlasBytes = side * side * static_cast<std::size_t>(imageAtlas->pageCount()) * 4u;
        }
        std::snprintf(line, sizeof line, "FPS %d  X %d Y %d  JOG %zu  TEX %dMB", start->fps,
                      clampToInt<int>(player.x), clampToInt<int>(player.y), w.scenePlayers.size(),
                      static_cast<int>(atlasBytes >> 20));
        drawAsciiText(fontTexture, r, U / 2.0f, 1.9f * U, 0.8f * U, line, colour(220, 230, 240, 255), true);
        drawFallbackChat(*this);
    }

    // 21. Connection banner.
    const std::string banner = start->connectionLost ? std::string("SEM CONEXAO - TENTANDO DE NOVO") : statusText;
    // A lost connection takes precedence over statusText; with neither there is no banner. The
    // text is centred by counting U per byte, so 30 characters at U = 20 start 300 pixels left of
    // the middle.
    if (!banner.empty()) {
        r.drawQuad(r.whiteTexture, 0, H / 2.0f - 1.5f * U, W, 3.0f * U, 0, 0, 1, 1, colour(120, 0, 0, 200));
        drawAsciiText(fontTexture, r, W / 2.0f - static_cast<float>(banner.size()) * U / 2.0f, H / 2.0f - U / 2.0f, U,
                      banner, 0xffffffffu, false);
    }

    // 22.
    drawPanelOverlays();
}

bool outlineNpc(const Game& game) { return game.world->frame.outlineNpc; }
float labelScale(const Game& game) { return game.world->frame.labelScale; }
float worldZoom(const Game& game) { return game.world->frame.worldZoom; }
// Differs from 1 only between the night tint and the end of the scene drawing; drawWorld resets it
// before the overlays.
float sceneObjectLight(Game& game) { return game.world->frame.objectLight; }
float sceneObjectBlue(Game& game) { return game.world->frame.objectBlue; }
// Unlike the light factors, this is not reset at the end of the scene and holds until the next
// frame decides again.
bool sceneNightLit(Game& game) { return game.world->frame.nightLit; }

}  // namespace qz
