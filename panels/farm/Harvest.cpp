// The harvest countdown at a world NPC.
#include "panels/farm/Harvest.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL.h>

#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

// Counts down a harvest at one NPC and reports the result to the service. The start event stores
// the NPC, the duration and the player's position; render then checks that the harvest can go on,
// advances it, and sends "clickNpc" when time is up. A positive npcId marks a running harvest, and
// cancel and the final close both set it to zero. The completed panel stays for four seconds
// before it closes.
QZ_PANEL_FILE(Harvest)

namespace qz {

using json = nlohmann::json;

namespace {

const PanelRegistrar kHarvestRegistrar("harvest", [] { return std::make_shared<Harvest>(); });

constexpr float kHarvestTrackWidth = 194.0f;
constexpr int kHarvestIconFrames = 36;
constexpr double kHarvestViewStep = 1.0 / 30.0;
constexpr double kCloseAfter = 4.0;    // seconds the completed harvest stays shown
constexpr float kLeaveDistance = 30.0f;  // world units the player may move

}  // namespace

double Harvest::clock() const { return game ? game->gameTime : 0.0; }

void Harvest::event(const std::string& ev, const json& payload) {
    if (ev != "onHarvestStart") return;
    const json& p = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (!p.is_object()) {
        SDL_Log("[colheita] onHarvestStart sem objeto ignorado");
        return;
    }
    npcId = jsonInt64(p, "nid", 0, kJsonLoose);
    const double secs = jsonNumOr(p, "secs", 10.0);
    // A value that is not finite becomes 10 s, and the rest is held between 1 s and 1e9 s, so 0
    // gives 1. Render divides by this.
    duration = std::max(std::isfinite(secs) ? std::min(secs, 1e9) : 10.0, 1.0);
    name = jsonStr(p, "name");
    startClock = clock();
    if (game) {
        game->playSfx("coleta_inicio.wav", 0.7f);
        // Remembered so that render can tell when the player walks away.
        startX = game->player.x;
        startY = game->player.y;
    }
    // Cleared for each start: left set from the last harvest, it would stop this one from
    // completing and silence its cancellation.
    done = false;
    lastView = -1.0;
    open = true;
    dirty = true;
}

// Once the harvest is done, this only closes the panel: neither the call nor the message goes out.
// The call comes before npcId is cleared because it carries that id.
void Harvest::cancel(const std::optional<std::string>& message, bool notify) {
    const bool completed = done;
    if (notify && npcId > 0 && !completed) sendRpc("harvestCancel", json::array({nullptr, npcId}));
    npcId = 0;
    open = false;
    if (message && !completed) say(*message);
}

void Harvest::action(const std::string& act, const std::string&) {
    if (act == "cancel") cancel(std::string("Coleta cancelada."), true);
}

void Harvest::render() {
    if (npcId <= 0) {
        // A start that named no NPC (its "nid" missing, null or below one)
        // is no harvest the service could finish: the player hears why
        // nothing runs.
        say(kBadDataText);
        open = false;
        return;
    }
    if (game) {
        // Straight-line distance from the start: 18 across and 24 down is exactly 30 and still
        // allowed. The check also runs after completion, where walking off closes the panel
        // quietly.
        if (std::hypot(game->player.x - startX, game->player.y - startY) > kLeaveDistance) {
            cancel(std::string("Coleta cancelada: você saiu do lugar."), true);
            return;
        }
        // The NPC has left the scene, so the harvest ends with no message and no call.
        if (!sceneHasNpc(*game, npcId)) {
            cancel(std::nullopt, false);
            return;
        }
    }
    const double now = clock();
    const double f = std::clamp((now - startClock) / duration, 0.0, 1.0);
    // The done flag makes this block run once per harvest; without it "clickNpc" would be sent on
    // every frame until the panel closes.
    if (f >= 1.0 && !done) {
        done = true;
        doneClock = now;
        if (game) game->playSfx("coleta_fim.wav", 0.85f);
        sendRpc("clickNpc", json::array({nullptr, npcId}));
        lastView = -1.0;
    }
    if (done && now - doneClock > kCloseAfter) {
        npcId = 0;
        open = false;
        return;
    }
    // Limits updates to about 30 a second; the negative lastView set at the start and on
    // completion skips the wait.
    if (now - lastView >= kHarvestViewStep || lastView < 0.0) {
        lastView = now;
        updateView(f);
    }
}

void Harvest::updateView(double f) {
    setTextById(document, "title", (done ? "Colhido! " : "Colhendo ") + (name.empty() ? std::string("...") : name));
    const float w = static_cast<float>(f) * kHarvestTrackWidth;
    setPropertyById(document, "fill", "width", fmtFloat2(w) + "dp");
    setPropertyById(document, "gloss", "width", fmtFloat2(std::max(w - 4.0f, 0.0f)) + "dp");
    setTextById(document, "pct", std::to_string(static_cast<int>(f * 100.0 + 0.5)) + "%");
    const double left = std::max(duration - (clock() - startClock), 0.0);
    // Rounded up, so 0.2 s left still reads "1 s" and zero is not shown while time remains.
    setTextById(document, "secs", done ? std::string("pronto") : std::to_string(static_cast<long long>(std::ceil(left))) + " s");
    // Picks one of 36 icon frames by progress: 0.25 gives 8.75, rounded to frame 9.
    const int n = std::clamp(static_cast<int>(f * 35.0 + 0.5), 0, kHarvestIconFrames - 1);
    const std::string path = readyFramePath("img/harvest/c", n, kHarvestIconFrames, ".png", iconPath);
    if (path != iconPath) {
        iconPath = path;
        if (document)
            if (Rml::Element* icon = document->GetElementById("ic")) icon->SetAttribute("src", path);
    }
}

}  // namespace qz
