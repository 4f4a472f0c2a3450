// The pet a character has taken out, walking after its owner, and the fairy
// hovering beside the owner's head; both drawn from NPC motion images.
#include "world/scene/ActorDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "hud/images/MotionFrames.h"
#include "panels/fairies/FairiesState.h"
#include "panels/pets/PetLookup.h"
#include "util/Json.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "battle/playback/PetAttackFx.h"
#include "hud/images/BodyAnchors.h"
#include "panels/appearance/DyePreview.h"
#include "panels/decorations/DecorationEffects.h"
#include "quests/sant/SantGear.h"
#include "world/scene/FrameSheets.h"

namespace qz {

namespace {

// Eases a taken-out pet toward a spot beside its owner and draws it, and draws the fairy at the
// owner's head, from looping NPC motion frames. drawPet first calls stepPetFollow, which keeps
// position, side, facing and walking state in the Actor, then picks the motion and frame from that
// state and the game clock. Both drawing functions remember the last image they obtained and show
// it while the wanted frame is unavailable, so a figure does not blink out during loading.
constexpr float kSideOffset = 54.0f;
constexpr float kBelowOwner = 10.0f;
constexpr float kSideSwitch = 6.0f;
constexpr float kSnapDistance = 600.0f;
constexpr float kDeadZone = 3.0f;
constexpr double kEasing = 0.75;  // share of the gap left after 1/24 s
constexpr double kStepCap = 0.2;
constexpr float kWalkStart = 10.0f;
// Stays above kDeadZone: the pet stops moving within 3 units, so a lower value could leave it
// resting while still playing the walk.
constexpr float kWalkStop = 4.0f;
constexpr float kFacingUpdate = 14.0f;
constexpr MotionMasks kPetDefaults{0, 0, 153};
constexpr const char* kPetVersion = ".png?v=npc-hd-v42";
constexpr int kFairyFrames = 60;

float atLeastOne(int v) { return v < 2 ? 1.0f : static_cast<float>(v); }

}  // namespace

void stepPetFollow(Actor& a, double clock) {
    // The pet trails on the side the owner came from. The reference x moves only after a shift of
    // more than 6 units, so jitter does not flip the side.
    if (a.x - a.petSideRefX > kSideSwitch) {
        a.petSide = -1.0f;
        a.petSideRefX = a.x;
    } else if (a.petSideRefX - a.x > kSideSwitch) {
        a.petSide = 1.0f;
        a.petSideRefX = a.x;
    }
    // The cap keeps a long gap between calls from becoming one big jump: 0.2 s closes about 75% of
    // the distance.
    const double dt = a.petPlaced ? std::clamp(clock - a.petLastUpdate, 0.0, kStepCap) : 0.0;
    a.petLastUpdate = clock;
    const float tx = a.petSide * kSideOffset + a.x, ty = a.y + kBelowOwner;
    float dx = tx - a.petX, dy = ty - a.petY;
    float dist = std::sqrt(dx * dx + dy * dy);
    if (!a.petPlaced || dist > kSnapDistance) {
        a.petX = tx;
        a.petY = ty;
        a.petPlaced = true;
        dist = dx = dy = 0.0f;
    } else if (dist > kDeadZone) {
        // Exponential easing makes the pace independent of the frame rate: 1/24 s closes 25% of
        // the gap, and two steps of 1/48 s toward a still target close the same.
        const float moved = static_cast<float>(1.0 - std::pow(kEasing, dt * 24.0));
        a.petX += moved * dx;
        a.petY += moved * dy;
    }
    // Two thresholds keep the motion from flickering: walking starts beyond 10 units and lasts
    // until the gap is 4 or less. The gap is the one before this step's move.
    a.petWalking = a.petWalking ? dist > kWalkStop : dist > kWalkStart;
    if (a.petWalking && dist > kFacingUpdate) {
        // With dx first, 0 faces down the screen and octants run toward +x: a pet heading left (dx
        // -20, dy 0) gives -90 degrees, octant -2, stored as 6.
        const double deg = std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * 180.0 / M_PI;
        const int octant = static_cast<int>(std::round(deg / 45.0));  // -4..4
        a.petFacing = ((octant % 8) + 8) % 8;
    }
}

void drawPet(Game& game, Actor& actor) {
    if (actor.petResCode.empty() || game.world->outlinePass || actor.inBattle || actor.dead) return;
    const double clock = game.gameTime;
    stepPetFollow(actor, clock);
    const MotionMasks masks = lookupMotionDirections(game, actor.petResCode, kPetDefaults);
    const MotionChoice choice = chooseMotion(masks, actor.petFacing, actor.petWalking, false);
    if (isPetFxResource(actor.petResCode)) game.prefetchBattleMotions();

    int hue = actor.petDyeHue;
    // For the player's own pet, a hue of 1 or more in the pet record overrides the one on the
    // actor.
    if (&actor == &game.player) {
        if (const nlohmann::json* pet = findPet(game, actor.petId)) {
            const int listed = jsonInt(*pet, "dyeHue", 0);
            if (listed >= 1) hue = listed;
        }
    }
    const int frames = motionFrames(choice.motion);
    const int j = static_cast<int>(static_cast<long long>(std::max(clock, 0.0) / motionSecondsPerFrame(choice.motion)) %
                                   frames);
    const std::string base = "/npc-motions/" + actor.petResCode + "/" + motionName(choice.motion) + "/" +
                             std::to_string(choice.direction) + "/";
    const Sprite* o = nullptr;
    if (hue > 0) {
        std::vector<std::string> list;
        list.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) list.push_back(base + std::to_string(i) + kPetVersion);
        o = animFrameImage(game, list, j, "#cf=d" + std::to_string(hue));
        // While the dyed frame is missing, the last image is kept if it has a page; otherwise the
        // undyed frame below fills in.
        if (!o && actor.petSprite && actor.petSprite->page) o = actor.petSprite;
        if (o) actor.petSprite = o;
    }
    if (!o) {
        o = game.fetchImage(base + std::to_string(j) + kPetVersion, false);
        if (o) actor.petSprite = o;
        else o = actor.petSprite;
        if (!o) return;
    }
    // On a mount, the first 35 units of height do not lift the pet: height 95 lifts it by 60,
    // height 35 leaves it on the ground.
    const float lift = actor.mountResCode.empty() ? actor.height : std::max(actor.height - 35.0f, 0.0f);
    const bool raised = lift > 0.0f;
    drawSoftShadow(game, actor.petX + 12.0f, actor.petY, 36.0f * (raised ? 0.82f : 1.0f), 13.0f,
                   raised ? 0.36f : 0.42f, o);
    float size = 236.0f;
    float left = actor.petX + 12.0f - 118.0f;
    float top = actor.petY - lift - 191.16f;
    if (o->scale > 1.0f) {
        // Larger images grow about the box centre: scale 1.5 gives a side of 354 and moves left
        // and top back by 59.
        const float grow = (o->scale - 1.0f) * 236.0f * 0.5f;
        size = 236.0f * o->scale;
        left -= grow;
        top -= grow;
    }
    drawSprite(game, o, left, top, size, size, choice.mirror, 0xffffffffu);
}

void drawFairy(Game& game, Actor& actor, bool isSelf) {
    ActorDrawState& st = game.world->actorDraw;
    const std::string& code = isSelf ? game.fairiesState->fairyResCode : actor.fairyResCode;
    const Sprite*& cache = isSelf ? st.ownFairySprite : actor.fairySprite;
    bool& requested = isSelf ? st.ownFairyFramesRequested : actor.fairyFramesRequested;
    if (code.empty() || game.world->outlinePass || !game.prefEnabled("showElf")) return;
    const std::string base = "/npc-motions/" + code + "/idle/0/";
    // The flag is set once so that the whole 60-frame loop is requested on the first draw and not
    // again on each one.
    if (!requested) {
        requested = true;
        for (int i = 0; i < kFairyFrames; ++i) game.fetchImage(base + std::to_string(i) + ".png", false);
    }
    const double clock = game.gameTime;
    const int frame = static_cast<int>(static_cast<long long>(std::max(clock, 0.0) / 0.052) % kFairyFrames);
    const Sprite* b = game.fetchImage(base + std::to_string(frame) + ".png", false);
    if (b) cache = b;
    else b = cache;
    if (!b) return;
    // Frame 0 supplies the trim for every frame; using each frame's own trim would make the fairy
    // shake as its outline changes.
    const Sprite* r = game.fetchImage(base + "0.png", false);
    if (!r) r = b;
    const float kx = 190.0f / atLeastOne(r->sourceWidth), ky = 190.0f / atLeastOne(r->sourceHeight);
    const float bob = std::sin(static_cast<float>(clock) * 2.2f);
    // Centre of the visible part after mirroring, in source pixels: source width 400, trimX 100
    // and width 120 give 180 + 60 = 240. Subtracting it, scaled, puts that centre at actor.x - 54.
    const float mirroredCentre =
        static_cast<float>(r->sourceWidth - r->trimX - r->width) + static_cast<float>(r->width) * 0.5f;
    drawSprite(game, b, actor.x + 12.0f - 66.0f - mirroredCentre * kx,
               bob * 4.0f + (actor.y - actor.height - 90.0f) -
                   (static_cast<float>(r->height) * 0.5f + static_cast<float>(r->trimY)) * ky,
               190.0f, 190.0f, true, 0xffffffffu);
}

}  // namespace qz
