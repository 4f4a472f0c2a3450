// The map loading screen: key art from a shuffled deck, a progress bar painted
// into the art, and a percentage made of weighted loading stages (background,
// walk mask, NPCs, then the finished share of asset requests), eased so that
// it never goes back, held below 100 until the load is done and forced done
// after 15 s. When the load ends the screen fades out and one log line sums up
// what the asset loader did for this map.
#include "world/env/LoadingScreen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Files.h"
#include "util/Format.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// The row position is the art's identity: the deck, LoadingState::artIndex and the forced number
// (position plus one) all refer to it, so moving a row changes what they select. For example 5
// forces index 4, "promo-1". A missing row would still compile and leave a null name, which is
// later joined into strings.
constexpr std::array<LoadingArt, kLoadingArtCount> kArts = {{
    {"natal-1", 497, 815, 1178, 841, "#07122e", "#1f8bff", false, true, false},
    {"natal-2", 381, 826, 1276, 851, "#140a0a", "#ffa21a", false, false, false},
    {"natal-3", 468, 828, 1204, 852, "#06122a", "#39c2ff", true, false, false},
    {"natal-4", 427, 822, 1232, 846, "#08070f", "#ffaa10", false, false, false},
    {"promo-1", 401, 868, 1268, 892, "#14120e", "#22b8f0", false, false, false},
    {"promo-2", 404, 862, 1263, 896, "#1c1812", "#22b8f0", false, false, true},
    {"promo-3", 404, 851, 1269, 893, "#1c1812", "#22b8f0", false, false, true},
    {"promo-4", 491, 861, 1178, 894, "#1c1812", "#22b8f0", false, false, true},
    {"promo-5", 438, 862, 1232, 885, "#101418", "#22b8f0", false, false, true},
    {"natal-5", 440, 867, 1232, 887, "#2a2838", "#22b8f0", false, false, true},
    {"natal-6", 414, 867, 1258, 888, "#262439", "#22b8f0", false, false, true},
    {"natal-7", 410, 865, 1265, 894, "#201d2c", "#22b8f0", false, false, true},
    {"natal-8", 400, 861, 1272, 884, "#201e2b", "#22b8f0", false, false, true},
    {"natal-9", 405, 867, 1268, 888, "#251d2d", "#22b8f0", false, false, true},
    {"natal-10", 413, 866, 1260, 886, "#20222e", "#22b8f0", false, false, true},
    {"natal-11", 414, 865, 1258, 890, "#211e2f", "#22b8f0", false, false, true},
}};

// QZ_LOADING_PREVIEW: the screen shows in every screen state and replays a
// simulated load every 6.5 s, without the log line.
bool loadingPreview() {
    // Evaluated at the first call and kept, so a hook set later in the run has no effect.
    static const bool on = testHooks().loadingPreview.get() != nullptr;
    return on;
}

// QZ_LOADING_ART: 1..16 forces that art; anything else leaves the deck alone.
int forcedLoadingArt() {
    static const int art = [] {
        const char* v = testHooks().loadingArt.get();
        if (!v || !*v) return 0;
        // strtol takes the leading digits, so "12abc" forces art 12, while "abc", "0" and "17" all
        // end as 0, which drawLoadingArt ignores.
        const long n = std::strtol(v, nullptr, 10);
        return n >= 1 && n <= kLoadingArtCount ? static_cast<int>(n) : 0;
    }();
    return art;
}

// The process-wide deck, so that arts repeat only after every available one
// was shown.
std::vector<int>& artDeck() {
    // Kept outside LoadingState so that the remaining cards survive from one load to the next.
    // Cards are taken from the back.
    static std::vector<int> deck;
    return deck;
}

std::mt19937& artRng() {
    // The tick count is mixed in so that the seed still varies where random_device yields a fixed
    // sequence; the cast keeps the low 32 bits of the product.
    static std::mt19937 rng(std::random_device{}() ^ static_cast<std::uint32_t>(SDL_GetTicks64() * 1000000ull));
    return rng;
}

std::string dp(double v) { return formatDp(v); }

// What the asset loader did since the last call (and zeroed by it).
struct LoaderStats {
    int downloaded = 0, fromDisk = 0;
    unsigned long long bytes = 0, networkMs = 0;
    unsigned slowestMs = 0;
    std::string slowestPath;
};

// Taking the counters also marks the start of a new count: showLoadingScreen calls this and drops
// the result, and logLoadFinished then reads what has gathered since.
LoaderStats takeLoaderStats(AssetLoader& loader) {
    LoaderStats st;
    loader.takeCounters(st.downloaded, st.fromDisk, st.bytes);
    loader.takeTimings(st.networkMs, st.slowestMs, st.slowestPath);
    return st;
}

// The bar's light moves every frame: its values go over already parsed,
// each the value its text form ("%.2f", plus the unit) parses to, so that
// the frame shows what the text would have shown. Text the parser would
// turn down (not finite, too large) still goes through it, so that it is
// turned down and logged as before.
void setParsed(Rml::ElementDocument* doc, const std::string& id, Rml::Style::PropertyId property, const char* name,
               const std::string& text, Rml::Style::Unit unit) {
    if (!doc) return;
    Rml::Element* e = doc->GetElementById(id);
    if (!e) return;
    // strtof stops at the unit, so "12.35dp" gives 12.35 and the unit comes from the argument. The
    // number is thus the rounded one of the text, not the caller's full value.
    const float parsed = std::strtof(text.c_str(), nullptr);
    if (std::isfinite(parsed) && std::fabs(parsed) <= 1e6f)
        e->SetProperty(property, Rml::Style::Value::numeric(parsed, unit));
    else
        e->SetProperty(name, text);
}

void setLength(Rml::ElementDocument* doc, const std::string& id, Rml::Style::PropertyId property, const char* name,
               double v) {
    setParsed(doc, id, property, name, dp(v), Rml::Style::Unit::Dp);
}

void setOpacity(Rml::ElementDocument* doc, const std::string& id, float a) {
    setParsed(doc, id, Rml::Style::PropertyId::Opacity, "opacity", fmtFloat2(a), Rml::Style::Unit::Number);
}

}  // namespace

// An index outside the table gives the first or last row, so -1 shows row 0 instead of reading
// before the array.
const LoadingArt& loadingArt(int index) { return kArts[static_cast<std::size_t>(std::clamp(index, 0, kLoadingArtCount - 1))]; }

int drawLoadingArt(std::vector<int>& deck, std::mt19937& rng, const std::vector<bool>& exists, int previous,
                   int forced) {
    if (deck.empty()) {
        // An `exists` shorter than the table counts the arts past its end as absent.
        for (int i = 0; i < kLoadingArtCount; ++i)
            if (static_cast<std::size_t>(i) < exists.size() && exists[static_cast<std::size_t>(i)]) deck.push_back(i);
        if (deck.empty())
            for (int i = 0; i < kLoadingArtCount; ++i) deck.push_back(i);
        std::shuffle(deck.begin(), deck.end(), rng);
        // The back is the next card drawn. With previous 5, a deck of {3, 7, 5} becomes {5, 7, 3}:
        // 3 comes next and 5 last. A deck of one card has nothing to swap with and may repeat.
        if (deck.size() >= 2 && deck.back() == previous) std::swap(deck.front(), deck.back());
    }
    int index = deck.back();
    deck.pop_back();
    // Replaced after the pop, so a forced run uses up the deck at the same pace as a normal one.
    if (forced >= 1 && forced <= kLoadingArtCount) index = forced - 1;
    return index;
}

float loadingTarget(bool sceneLoaded, bool pathsReady, bool npcDone, std::uint64_t assetsDone, std::uint64_t pending) {
    const std::uint64_t all = assetsDone + pending;
    // With no requests at all the share counts as complete; otherwise it would be 0/0. With every
    // stage reached, 30 finished and 10 pending, the target is 30 + 8 + 10 + 10 + 0.75 * 41 =
    // 88.75.
    const double frac = all == 0 ? 1.0 : static_cast<double>(assetsDone) / static_cast<double>(all);
    const double target = (sceneLoaded ? 30.0 : 0.0) + 8.0 + (pathsReady ? 10.0 : 0.0) + (npcDone ? 10.0 : 0.0) +
                          (sceneLoaded ? frac : 0.0) * 41.0;
    return static_cast<float>(std::min(target, 99.0));
}

float easeLoadingPercent(float shown, float target, bool done, double dt) {
    const float cap = done ? 100.0f : 99.0f;
    if (done) target = 100.0f;
    // The step is a share of the remaining distance, capped at 1 so that a long frame can't
    // overshoot. From 40 toward 88 with dt 0.02 the rate is 0.1 and the result 44.8; once done,
    // the rate is 0.48 toward 100 and the result 68.8.
    const float rate = std::min(static_cast<float>((done ? 24.0 : 5.0) * dt), 1.0f);
    const float p = std::min(shown + rate * (std::min(cap, target) - shown), 100.0f);
    // The target falls when new requests raise the pending count; the maximum holds the bar still
    // until the target passes it again.
    float next = std::max(p, shown);
    // Easing by shares closes in on 100 without a definite arrival, and the fade-out waits for
    // 100, so the last half point is jumped.
    if (done && next > 99.5f) next = 100.0f;
    return next;
}

std::string loadingStepText(bool sceneLoaded, bool pathsReady, bool npcDone, bool done, const std::string& mapName,
                            std::uint64_t assetsDone, std::uint64_t pending) {
    // The first unfinished stage in this order names the step, even if a later one is already
    // complete. In the last stage the total is finished plus pending, so it can grow while the
    // player watches.
    if (!sceneLoaded) return "Carregando cenario de " + mapName + "...";
    if (!pathsReady) return "Preparando caminhos do mapa...";
    if (!npcDone) return "Carregando NPCs...";
    if (!done)
        return "Carregando personagens e animacoes (" + std::to_string(assetsDone) + "/" +
               std::to_string(assetsDone + pending) + ")...";
    return "Pronto!";
}

void showLoadingScreen(Game& game) {
    WorldState& world = *game.world;
    // The map's own arrival flags start over with its requests (the preview
    // only simulates a load and leaves them alone).
    if (!loadingPreview()) {
        // A request id of 0 means nothing was asked for, so that stage counts as arrived at once.
        // The ids must therefore be set before this function is called.
        world.backgroundArrived = world.backgroundRequestId == 0;
        world.maskArrived = world.maskRequestId == 0;
        world.firstNpcTime = -1.0;
    }

    LoadingState& ld = world.panels.loading;
    // The document is loaded at the first showing and kept. If it can't be loaded, the function
    // leaves before `active` is set, and syncLoadingScreen then has nothing to show.
    if (!ld.document) {
        if (!game.ui) return;
        ld.document = game.ui->loadDocument("loading.rml");
        if (!ld.document) return;
        setTextById(ld.document, "ld-ver", versionLabel());
    }
    Rml::ElementDocument* doc = ld.document;

    std::vector<bool> exists(kLoadingArtCount, false);
    for (int i = 0; i < kLoadingArtCount; ++i)
        exists[static_cast<std::size_t>(i)] =
            isRegularFile(game.ui->uiDir + "web/loading/" + kArts[static_cast<std::size_t>(i)].name + ".jpg");
    // The old artIndex goes in as the art not to repeat and is overwritten by the new one. The
    // file checks above matter when this draw refills the deck.
    ld.artIndex = drawLoadingArt(artDeck(), artRng(), exists, ld.artIndex, forcedLoadingArt());
    const LoadingArt& art = loadingArt(ld.artIndex);

    // This creates a new image element without position or size; clearing layoutKey below makes
    // the next layoutLoadingScreen place it, even when the same art is drawn for the same window.
    setRmlById(doc, "ld-artbox", std::string("<img id=\"ld-art\" src=\"web/loading/") + art.name + ".jpg\"/>");
    setClassById(doc, "ld-bar", "framed", art.framed);
    setPropertyById(doc, "ld-bar", "background-color", art.track);
    setPropertyById(doc, "ld-fill", "background-color", art.fill);
    setPropertyById(doc, "ld-gem", "display", art.gem ? "block" : "none");
    // A centred label is stretched between both edges of its parent; otherwise it hangs 8 dp from
    // the right edge.
    setPropertyById(doc, "ld-pct", "left", art.centred ? "0dp" : "auto");
    setPropertyById(doc, "ld-pct", "right", art.centred ? "0dp" : "8dp");
    setPropertyById(doc, "ld-pct", "text-align", art.centred ? "center" : "right");
    ld.promoArt = std::string(art.name) == "promo-1";

    const double now = game.gameTime;
    ld.active = true;
    ld.startTime = ld.lastFrame = ld.lastArrival = now;
    // A negative time means that the stage has not been reached; syncLoadingScreen fills each one
    // in once.
    ld.npcDoneTime = ld.npcStartTime = ld.charStartTime = ld.doneTime = -1.0;
    ld.assetsDone = 0;
    // The game's result counter runs on across loads, so this load's share is the difference from
    // this mark.
    ld.assetsAtShow = game.assetResultsTotal;
    ld.shownPercent = 0.0f;
    ld.sceneLoaded = world.backgroundArrived;
    ld.pathsReady = world.maskArrived;
    ld.layoutKey.clear();
    ld.fadeStart = -1.0;

    // The log line at the end covers this load only.
    if (game.assets) (void)takeLoaderStats(*game.assets);
    // The last fade-out left these two nearly transparent. The bar, gem and stage line get their
    // opacity in every visible frame of syncLoadingScreen, but these two don't.
    setPropertyById(doc, "ld-block", "opacity", "1");
    setPropertyById(doc, "ld-artbox", "opacity", "1");
}

namespace {

// Art, bar, gem and stage line placed for the window size and the art; only
// when one of them changed.
void layoutLoadingScreen(Game& game, LoadingState& ld) {
    Rml::ElementDocument* doc = ld.document;
    // Sizes are worked out in dp, that is, pixels divided by the ratio; the floor prevents a
    // division by zero. Without a renderer an 800 x 600 window is assumed.
    const float ratio = game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f;
    const float W = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) / ratio : 800.0f;
    const float H = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) / ratio : 600.0f;
    const int artIndex = std::clamp(ld.artIndex, 0, kLoadingArtCount - 1);
    char key[96];
    std::snprintf(key, sizeof key, "%.2fx%.2f#%d", static_cast<double>(W), static_cast<double>(H), artIndex);
    if (ld.layoutKey == key) return;
    ld.layoutKey = key;
    const LoadingArt& art = loadingArt(artIndex);

    // The larger ratio makes the art cover the window, with the overflow cut equally on both
    // sides. For 800 x 600, s is 600 / 941 = 0.638, the art is about 1066 wide and its left edge
    // is near -133.
    const float s = std::max(H / kLoadingArtHeight, W / kLoadingArtWidth);
    const float artLeft = (W - kLoadingArtWidth * s) / 2, artTop = (H - kLoadingArtHeight * s) / 2;
    setPropertyById(doc, "ld-art", "left", dp(artLeft));
    setPropertyById(doc, "ld-art", "top", dp(artTop));
    setPropertyById(doc, "ld-art", "width", dp(kLoadingArtWidth * s));
    setPropertyById(doc, "ld-art", "height", dp(kLoadingArtHeight * s));

    // The bar is inset by one art pixel on every side, hence the extra s on its position and 2 * s
    // off its size. For "natal-1" that leaves 679 x 24 art pixels before scaling.
    const float barW = static_cast<float>(art.x1 - art.x0) * s - 2 * s;
    const float barH = static_cast<float>(art.y1 - art.y0) * s - 2 * s;
    // Kept for the light effects of syncLoadingScreen, which are computed from these sizes in
    // frames where the layout itself returns early.
    ld.barWidth = barW;
    ld.barHeight = barH;
    setPropertyById(doc, "ld-bar", "left", dp(static_cast<float>(art.x0) * s + artLeft + s));
    setPropertyById(doc, "ld-bar", "top", dp(static_cast<float>(art.y0) * s + artTop + s));
    setPropertyById(doc, "ld-bar", "width", dp(barW));
    setPropertyById(doc, "ld-bar", "height", dp(barH));
    setPropertyById(doc, "ld-bar", "border-radius", dp(barH / 2));
    setPropertyById(doc, "ld-fill", "border-radius", dp(barH / 2));

    // The text follows the bar height down to a floor of 11 dp centred or 9 dp otherwise, below
    // which the bar may be lower than its text.
    setPropertyById(doc, "ld-pct", "font-size", dp(art.centred ? std::max(0.62f * barH, 11.0f) : std::max(0.72f * barH, 9.0f)));
    setPropertyById(doc, "ld-pct", "line-height", dp(barH));

    // The gem's box is given in art pixels like the bar, so it stays on its spot in the painting
    // at any scale.
    setPropertyById(doc, "ld-gem", "left", dp(810 * s + artLeft));
    setPropertyById(doc, "ld-gem", "top", dp(776 * s + artTop));
    setPropertyById(doc, "ld-gem", "width", dp(58 * s));
    setPropertyById(doc, "ld-gem", "height", dp(71 * s));

    // The stage line follows the window, not the art: at H = 600 the font is capped at 15, the
    // line starts at 567 and ends at 588.
    const float fs = std::clamp(0.026f * H, 9.0f, 15.0f);
    setPropertyById(doc, "ld-step", "font-size", dp(fs));
    setPropertyById(doc, "ld-step", "top", dp(H - 2.2f * fs));
    setPropertyById(doc, "ld-step", "height", dp(1.4f * fs));
}

// Needs game.assets to be set, which the caller checks. It runs once per load because doneTime is
// set once, and taking the counters empties them.
void logLoadFinished(Game& game, double elapsed, std::uint64_t pending) {
    const LoaderStats st = takeLoaderStats(*game.assets);
    SDL_Log("CARREGAMENTO mapa %d: %.1f s%s | %d baixados (%llu KB, rede somada %.1f s, mais lento %u ms %s) | %d do "
            "disco | fila %zu",
            game.world->mapId, elapsed, elapsed > kLoadingLimit ? " (estourou 15 s)" : "", st.downloaded,
            st.bytes / 1024, static_cast<double>(st.networkMs) / 1000.0, st.slowestMs, st.slowestPath.c_str(),
            st.fromDisk, static_cast<std::size_t>(pending));
}

}  // namespace

void syncLoadingScreen(Game& game) {
    WorldState& world = *game.world;
    LoadingState& ld = world.panels.loading;
    const bool preview = loadingPreview();
    const double now = game.gameTime;

    // 1. The stages as the game reports them, or a simulated load.
    if (preview) {
        // The preview restarts itself, and so draws a new art, whenever the simulated load is
        // older than 6.5 s.
        if (!ld.active || now - ld.startTime > 6.5) showLoadingScreen(game);
        const double h = now - ld.startTime;
        ld.sceneLoaded = ld.pathsReady = h > 1.0;
        // Any value from 0 up marks the NPC stage as finished, so the start time serves. The
        // assets then count up by 12 a second: 24 at 3.8 s.
        ld.npcDoneTime = h > 1.8 ? ld.startTime : -1.0;
        ld.assetsDone = static_cast<std::uint64_t>(std::clamp(h - 1.8, 0.0, 1e6) * 12.0);
    } else if (ld.active) {
        ld.sceneLoaded = world.backgroundArrived;
        ld.pathsReady = world.maskArrived;
        // The first NPC's time is kept once seen, so later changes to the world's value don't move
        // the stage.
        if (ld.npcDoneTime < 0.0 && world.firstNpcTime >= 0.0) ld.npcDoneTime = world.firstNpcTime;
        // The counts are unsigned; a total below the mark would wrap to a huge number, so it is
        // taken as 0.
        ld.assetsDone = game.assetResultsTotal >= ld.assetsAtShow ? game.assetResultsTotal - ld.assetsAtShow : 0;
        if (game.lastAssetResultAt > ld.lastArrival && ld.assetsDone > 0) ld.lastArrival = game.lastAssetResultAt;
    }
    Rml::ElementDocument* doc = ld.document;
    if (!doc || !game.ui) return;

    // 2. Visibility.
    const bool wanted = ld.active && (game.screenState == kScreenMap || preview);
    // The stages above are read even while the screen is hidden, so a load that goes on in another
    // screen state is up to date when the map returns. The document is touched just on a change.
    if (wanted != game.ui->isDocumentVisible(doc)) {
        if (wanted)
            game.ui->showDocument(doc);
        else
            game.ui->hideDocument(doc);
    }
    if (!wanted) return;

    // 3-4. Clock and stages.
    const double dt = std::clamp(now - ld.lastFrame, 0.0, 0.1);
    // Frames spent hidden don't move this clock; the clamp on dt turns such a gap, or a long
    // stall, into a step of at most 0.1 s.
    ld.lastFrame = now;
    const double elapsed = now - ld.startTime;
    const std::uint64_t pending = game.assets ? game.assets->inFlight.load() : 0;
    if (ld.sceneLoaded && ld.pathsReady && ld.npcStartTime < 0.0) ld.npcStartTime = now;
    // A map where no NPC shows up must not block the load, so 0.8 s after background and walk mask
    // are there the stage passes anyway.
    const bool npcDone = ld.npcDoneTime >= 0.0 || (ld.npcStartTime >= 0.0 && now - ld.npcStartTime > 0.8);
    // NPCs can arrive before the background, so the character stage also waits for npcStartTime,
    // which needs both map files.
    if (ld.npcStartTime >= 0.0 && npcDone && ld.charStartTime < 0.0) ld.charStartTime = now;

    // 5-6. Target and the done test.
    float target = loadingTarget(ld.sceneLoaded, ld.pathsReady, npcDone, ld.assetsDone, pending);
    if (ld.doneTime < 0.0) {
        // Nothing in flight is not enough, since one result may lead to further requests: it must
        // also stay quiet for 0.15 s. With the stage begun at 2.0 and the last arrival at 2.9, the
        // load is done just after 3.05.
        const bool charsDone =
            pending == 0 && ld.charStartTime >= 0.0 && now - std::max(ld.charStartTime, ld.lastArrival) > 0.15;
        // Requests still pending hold the screen for at most 1.2 s of this stage; the rest finish
        // behind it.
        const bool stalled = ld.charStartTime >= 0.0 && now - ld.charStartTime > 1.2;
        if ((ld.charStartTime >= 0.0 && (charsDone || stalled) && elapsed > 0.3) || elapsed > kLoadingLimit) {
            ld.doneTime = now;
            if (game.assets && !preview) logLoadFinished(game, elapsed, pending);
        }
    }
    const bool done = ld.doneTime >= 0.0;

    // 7-8. Percent and stage text.
    if (done) target = 100.0f;
    ld.shownPercent = easeLoadingPercent(ld.shownPercent, target, done, dt);
    const std::string step =
        loadingStepText(ld.sceneLoaded, ld.pathsReady, npcDone, done, world.mapName, ld.assetsDone, pending);

    // 9. Layout when the window or the art changed.
    layoutLoadingScreen(game, ld);
    const LoadingArt& art = loadingArt(ld.artIndex);

    // 10-11. The bar's light: shine, glowing tip, stripes, highlight, sparks.
    const double t = now;
    // These sizes come from the layout call above, which must run first: on a new document they
    // would not be set yet.
    const float barW = ld.barWidth, barH = ld.barHeight;
    const float fillW = barW * ld.shownPercent / 100.0f;
    using Rml::Style::PropertyId;
    setLength(doc, "ld-fill", PropertyId::Width, "width", fillW);
    // One sweep takes 1.6 / 1.2 = 1.33 s. With a fill of 200 the shine starts at -40, is at 240
    // after 0.83 s and spends the rest of the cycle further out, which makes a pause between
    // sweeps.
    setLength(doc, "ld-shine", PropertyId::Left, "left", std::fmod(1.2 * t, 1.6) * (fillW + 80.0) - 40.0);
    // Swings between 0.30 and 1.0 and drives both the tip and the gem, so they glow in step.
    const float pulse = static_cast<float>(0.35 * std::sin(7.0 * t) + 0.65);
    setLength(doc, "ld-tip", PropertyId::Width, "width", 1.3f * barH);
    setLength(doc, "ld-tip", PropertyId::Left, "left", std::max(fillW - 0.1f * barH - 1.3f * barH, 0.0f));
    setOpacity(doc, "ld-tip", fillW > 2 ? 0.45f * pulse + 0.55f : 0.0f);
    setLength(doc, "ld-stripes", PropertyId::Width, "width", 64 * barH);
    // The offset wraps after half a bar height, so a 24 dp bar slides from 0 to -12 and starts
    // over. A bar without height would make fmod divide by zero.
    setLength(doc, "ld-stripes", PropertyId::Left, "left", barH > 0 ? -std::fmod(26.0 * t, barH / 2.0) : 0.0);
    setOpacity(doc, "ld-hl", static_cast<float>(0.45 * (0.5 * std::sin(2.4 * t) + 0.5) + 0.55));
    static const std::array<std::string, 6> kSparks{"ld-sp0", "ld-sp1", "ld-sp2", "ld-sp3", "ld-sp4", "ld-sp5"};
    for (int i = 0; i < 6; ++i) {
        const std::string& id = kSparks[static_cast<std::size_t>(i)];
        // The six sparks run the same 0.9 s cycle, each a sixth of it apart. With a fill of 200 a
        // spark drifts from 196 back to 126, wobbling more and fading as its phase nears 1.
        const double phase = std::fmod(i / 6.0 + t / 0.9, 1.0);
        setLength(doc, id, PropertyId::Left, "left", fillW - 4.0 - phase * std::min(0.6 * fillW, 70.0));
        setLength(doc, id, PropertyId::Top, "top", (0.32 * phase * std::sin(3.0 * t + 2.1 * i) + 0.5) * barH - 1.5);
        setOpacity(doc, id, fillW > 12 ? static_cast<float>(1.0 - phase) : 0.0f);
    }

    // 12. Gem and texts.
    setOpacity(doc, "ld-gem", 0.15f * pulse + 0.85f);
    // The cast cuts the fraction, so 99.4 reads 99% and 100% appears when the easing jumps to
    // full.
    setTextById(doc, "ld-pct",
                std::string(art.centred ? "CARREGANDO... " : "") +
                    std::to_string(static_cast<int>(std::clamp(ld.shownPercent, 0.0f, 100.0f))) + "%");
    setTextById(doc, "ld-step", step);

    // 13-14. Fade-out once done and full.
    if (done && ld.shownPercent >= 100.0f) {
        // True in the first full frame, where fadeStart is still -1; from then on fadeStart is not
        // below doneTime, so the fade isn't restarted. It holds for 0.05 s and ends 0.23 s after
        // its start.
        if (ld.doneTime > ld.fadeStart) ld.fadeStart = now;
        const double f = (now - ld.fadeStart - 0.05) / 0.18;
        if (f >= 1.0) {
            ld.active = false;
            ld.fadeStart = -1.0;
            game.ui->hideDocument(doc);
            return;
        }
        const float a = static_cast<float>(std::clamp(1.0 - f, 0.0, 1.0));
        // Must come after the per-frame gem opacity above, which it overrides. "promo-1" keeps its
        // stage line hidden throughout.
        for (const char* id : {"ld-block", "ld-artbox", "ld-bar", "ld-gem"}) setOpacity(doc, id, a);
        setOpacity(doc, "ld-step", ld.promoArt ? 0.0f : a);
    } else {
        setOpacity(doc, "ld-bar", 1.0f);
        setOpacity(doc, "ld-step", ld.promoArt ? 0.0f : 1.0f);
    }
}

}  // namespace qz
