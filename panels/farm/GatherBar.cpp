// The gathering bar and the gathering animation drawn over gathering
// players in the world.
#include "panels/farm/GatherBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/farm/FarmState.h"
#include "panels/farm/GatheringFx.h"
#include "rml/Rml.h"
#include "util/Json.h"

// Runs the player's gathering bar and draws the gathering effect over actors in the world. The
// service's events start and stop the bar; render turns the elapsed game time into a fraction, and
// updateView writes it into the document at most about 30 times a second. The bar fills by time
// alone: when full it stays up until an event or the close button ends it. The world drawing
// reaches the player's state through the currentGatherBar pointer, and that of other players
// through the two time maps in FarmState.
QZ_PANEL_FILE(GatherBar)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kGatherBarRegistrar("gather", [] { return std::make_shared<GatherBar>(); });

// Set by the constructor and read by drawGatheringFx each frame, so it must never outlive the bar
// it points at.
GatherBar* currentGatherBar = nullptr;

constexpr float kTrackWidth = 194.0f;
constexpr int kIconFrames = 36;
constexpr double kViewStep = 1.0 / 30.0;
// Other players' gathering marks older than this are forgotten.
constexpr double kRemoteLifetime = 30.0;

// One looping effect: the path prefix, the number of frames counted from 1, and the box it fills
// in world units.
struct GatherFxKind {
    const char* prefix;
    int frames;
    float width;
    float height;
};

constexpr GatherFxKind kHerbFx{"/skill-effect/herb_state_f", 23, 70.0f, 104.0f};
constexpr GatherFxKind kFishingFx{"/skill-effect/fishing_state_f", 24, 87.0f, 62.0f};

const json& gatherPayload(const json& data) { return data.is_array() && !data.empty() ? data.front() : data; }

// Frame numbers are not padded: frame 1 of the herb effect is "/skill-effect/herb_state_f1.png".
std::string framePath(const GatherFxKind& kind, int n) { return kind.prefix + std::to_string(n) + ".png"; }

// The current frame of a kind: every kind loops in 1.2 s, the same frame for
// every actor, so one lookup a frame serves them all. Null while loading.
const Sprite* currentFrame(Game& game, const GatherFxKind& kind) {
    // Each herb frame lasts 1.2 / 23, about 0.052 s. At game time 1.5 that is 28.75 frames, 5.75
    // after the wrap, so frame 6 is shown.
    const int n = static_cast<int>(std::fmod(std::max(game.gameTime, 0.0) / (1.2 / kind.frames), kind.frames)) + 1;
    const Sprite* s = game.fetchImage(framePath(kind, std::clamp(n, 1, kind.frames)), false);
    // Source sizes of zero are turned away here because drawGatherFrame divides by them.
    if (!s || !s->page || s->sourceWidth <= 0 || s->sourceHeight <= 0) return nullptr;
    return s;
}

// One effect frame over one actor: the box width x height centred on the
// actor, its bottom edge 95 world units above the actor's drawn point.
void drawGatherFrame(Game& game, const Actor& actor, const GatherFxKind& kind, const Sprite& s) {
    const float kx = kind.width / static_cast<float>(s.sourceWidth);
    const float ky = kind.height / static_cast<float>(s.sourceHeight);
    const float x = actor.x - kind.width / 2.0f + static_cast<float>(s.trimX) * kx;
    const float y = actor.y - actor.height - 95.0f - kind.height + static_cast<float>(s.trimY) * ky;
    game.renderer->drawQuad(s, x, y, static_cast<float>(s.width) * kx, static_cast<float>(s.height) * ky, s.u0, s.v0,
                            s.u1, s.v1, 0xffffffffu);
}

void pruneOld(std::map<std::int64_t, double>& since, double now) {
    for (auto it = since.begin(); it != since.end();)
        it = now - it->second > kRemoteLifetime ? since.erase(it) : std::next(it);
}

}  // namespace

const GatherBar* liveGatherBar() { return currentGatherBar; }

GatherBar::GatherBar() { currentGatherBar = this; }

GatherBar::~GatherBar() {
    // A newer bar may already have taken the pointer; an older one destroyed later must not clear
    // it.
    if (currentGatherBar == this) currentGatherBar = nullptr;
}

double GatherBar::clock() const { return game ? game->gameTime : 0.0; }

void GatherBar::event(const std::string& name, const json& payload) {
    if (name == "onGathering") {
        const json& p = gatherPayload(payload);
        if (!p.is_object()) {
            SDL_Log("[coleta] onGathering sem objeto ignorado");
            return;
        }
        const double delay = jsonNumOr(p, "delay", 0.0);
        // Written as a negation so that NaN lands here too. A delay of zero or less ends the
        // gathering without a message.
        if (!(delay > 0.0)) {
            active = false;
            open = false;
            return;
        }
        const bool wasActive = active;
        // The delay is in milliseconds: 5000 gives 5 s. The floor of 0.1 s keeps the division in
        // render away from zero.
        duration = std::max(std::min(delay, 1e12) / 1000.0, 0.1);
        hint = jsonStr(p, "hint");
        detail = jsonStr(p, "detail");
        kind = jsonStr(p, "kind");
        if (kind.empty()) kind = "fishing";
        startClock = clock();
        active = true;
        done = false;
        // A negative lastView makes the next render update the view without waiting for the step.
        lastView = -1.0;
        open = true;
        dirty = true;
        // A new announcement during a running gathering restarts the countdown but does not repeat
        // the sound.
        if (!wasActive && isHerb() && game) game->playSfx("coleta_inicio.wav", 0.7f);
    } else if (name == "quitGathering") {
        std::string message;
        if (payload.is_string())
            message = jsonAsString(payload);
        else if (payload.is_array() && !payload.empty() && payload.front().is_string())
            message = jsonAsString(payload.front());
        const bool wasActive = active;
        active = false;
        open = false;
        // After the player cancels, active is already false, so a late message from the service is
        // not spoken.
        if (wasActive && !message.empty()) say(message);
    }
}

// Closes at once without waiting for the service to confirm.
void GatherBar::action(const std::string& act, const std::string&) {
    if (act != "cancel") return;
    sendRpc("quitGatheringClinet", json::array({nullptr}));
    active = false;
    open = false;
}

void GatherBar::render() {
    if (!active) {
        open = false;
        return;
    }
    const double now = clock();
    const double f = std::clamp((now - startClock) / duration, 0.0, 1.0);
    // The done flag lets the closing sound play once, and resetting lastView shows the full bar on
    // this very frame.
    if (f >= 1.0 && !done) {
        done = true;
        if (isHerb() && game) game->playSfx("coleta_fim.wav", 0.85f);
        lastView = -1.0;
    }
    if (now - lastView >= kViewStep || lastView < 0.0) {
        lastView = now;
        updateView(f);
    }
}

void GatherBar::updateView(double f) {
    const double now = clock();
    setTextById(document, "title", !hint.empty() ? hint : isHerb() ? "Colhendo..." : "Pescando...");
    setTextById(document, "sub", !detail.empty() ? detail : "O X cancela.");
    // At half way the fill is 97dp and the gloss 93dp; the gloss stops at zero so that the first
    // moments give no negative width.
    const float w = static_cast<float>(f) * kTrackWidth;
    setPropertyById(document, "fill", "width", fmtFloat2(w) + "dp");
    setPropertyById(document, "gloss", "width", fmtFloat2(std::max(w - 4.0f, 0.0f)) + "dp");
    setTextById(document, "pct", std::to_string(static_cast<int>(f * 100.0 + 0.5)) + "%");
    if (done) {
        setTextById(document, "secs", "...");
    } else {
        char secs[48];
        std::snprintf(secs, sizeof secs, "%.2f s", std::max(duration - (now - startClock), 0.0));
        setTextById(document, "secs", secs);
    }
    setPropertyById(document, "ic", "visibility", isHerb() ? "visible" : "hidden");
    if (!isHerb()) return;
    // Maps the fraction to frames 0 to 35, rounded to the nearest: 0.5 gives 18.
    const int n = std::clamp(static_cast<int>(f * 35.0 + 0.5), 0, kIconFrames - 1);
    const std::string path = readyFramePath("img/harvest/c", n, kIconFrames, ".png", iconPath);
    // The source attribute is set only when the path changes, not on each update.
    if (path != iconPath) {
        iconPath = path;
        if (document)
            if (Rml::Element* icon = document->GetElementById("ic")) icon->SetAttribute("src", path);
    }
}

// Old marks are pruned before the check for anything to draw, so a player whose end was never
// reported stops being animated after 30 s.
void drawGatheringFx(Game& game) {
    if (!game.farmState) return;
    FarmState& farm = *game.farmState;
    pruneOld(farm.herbSince, game.gameTime);
    pruneOld(farm.fishingSince, game.gameTime);
    const bool self = currentGatherBar && currentGatherBar->active;
    if (!self && farm.herbSince.empty() && farm.fishingSince.empty()) return;
    // On first need, all 47 frames of both effects are requested together, so the loop does not
    // load them one at a time as it reaches them.
    if (!farm.gatherFramesAsked) {
        farm.gatherFramesAsked = true;
        for (const GatherFxKind* kind : {&kHerbFx, &kFishingFx})
            for (int n = 1; n <= kind->frames; ++n) game.fetchImage(framePath(*kind, n), false);
    }
    if (!game.renderer) return;
    const bool selfHerb = self && currentGatherBar->isHerb();
    if (selfHerb || !farm.herbSince.empty()) {
        if (const Sprite* herb = currentFrame(game, kHerbFx)) {
            // The player is drawn from the bar's state, the others from the maps. An id with no
            // actor in the scene is skipped but keeps its mark, so the effect returns if the actor
            // does.
            if (selfHerb) drawGatherFrame(game, game.player, kHerbFx, *herb);
            for (const auto& [id, since] : farm.herbSince)
                if (const Actor* actor = scenePlayerOf(game, id)) drawGatherFrame(game, *actor, kHerbFx, *herb);
        }
    }
    if ((self && !selfHerb) || !farm.fishingSince.empty()) {
        if (const Sprite* fishing = currentFrame(game, kFishingFx)) {
            if (self && !selfHerb) drawGatherFrame(game, game.player, kFishingFx, *fishing);
            for (const auto& [id, since] : farm.fishingSince)
                if (const Actor* actor = scenePlayerOf(game, id)) drawGatherFrame(game, *actor, kFishingFx, *fishing);
        }
    }
}

}  // namespace qz
