// The animated backdrop of the three start screens: rising orbs behind
// everything, motes drifting up beside the central panel and sparkles
// running along its border. Built once per document, then moved every frame
// from the game clock and a deterministic noise, so it keeps no state of its
// own besides the built flags and the last fit of each document.
#include "game/Game.h"
#include "game/StartState.h"
#include "game/GameBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "util/Format.h"

namespace qz {

namespace {

constexpr int kOrbs = 46;
constexpr int kMotes = 26;
constexpr int kSparkles = 22;
const char* const kOrbImages[3] = {"img/l3-orb-g.png", "img/l3-orb-b.png", "img/l3-orb-y.png"};

// Last fit applied per document, so a still window never relayouts the panel.
std::map<const Rml::ElementDocument*, BackdropFit>& fitCache() {
    static std::map<const Rml::ElementDocument*, BackdropFit> cache;
    return cache;
}

std::string oneDecimal(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The sprite `prefix` + `index`: normally the container's child at
// `position` (the markup built below), else looked up by id.
Rml::Element* sprite(Rml::ElementDocument* doc, Rml::Element* container, const char* prefix, int index, int position) {
    const std::string id = prefix + std::to_string(index);
    if (container && position < container->GetNumChildren()) {
        Rml::Element* child = container->GetChild(position);
        if (child->GetId() == id) return child;
    }
    return doc->GetElementById(id);
}

// What was last written to one sprite, in tenths: the precision the styles
// carry. A value that rounds to what is already there is not written again,
// which spares parsing the declaration for most sprites most frames.
struct SpriteWrite {
    Rml::Element* element = nullptr;
    long long left = 0, top = 0, size = 0, opacity = 0;
};

struct BackdropWrites {
    std::vector<SpriteWrite> sprites;   // orbs, then sparkles, then motes
    Rml::Element* frame = nullptr;
    long long frameWidth = 0, frameHeight = 0;
};

std::map<const Rml::ElementDocument*, BackdropWrites>& writeCache() {
    static std::map<const Rml::ElementDocument*, BackdropWrites> cache;
    return cache;
}

long long tenths(double v) { return std::isfinite(v) ? std::llround(v * 10.0) : 0; }

// Sets `v` to one decimal, in dp or as a plain number: the value its text
// ("%.1f", plus the unit) parses to, handed over parsed. Text the parser
// would turn down (too large, not finite) still goes through it, so that it
// is turned down and logged as before.
void setOneDecimal(Rml::Element* box, Rml::Style::PropertyId id, const char* name, double v, Rml::Style::Unit unit) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", v);
    const float parsed = std::strtof(text, nullptr);
    if (std::isfinite(v) && std::isfinite(parsed) && std::fabs(parsed) <= 1e6f)
        box->SetProperty(id, Rml::Style::Value::numeric(parsed, unit));
    else
        box->SetProperty(name, unit == Rml::Style::Unit::Dp ? formatDp(v, 1) : oneDecimal(v));
}

// Writes the properties whose rounded value moved since the last write to
// this element (all of them for an element not written before).
void placeBox(SpriteWrite& last, Rml::Element* box, double left, double top, double size, double opacity) {
    if (!box) return;
    const SpriteWrite now{box, tenths(left), tenths(top), tenths(size), tenths(opacity)};
    const bool fresh = last.element != box;
    using Rml::Style::PropertyId;
    using Rml::Style::Unit;
    if (fresh || now.left != last.left) setOneDecimal(box, PropertyId::Left, "left", left, Unit::Dp);
    if (fresh || now.top != last.top) setOneDecimal(box, PropertyId::Top, "top", top, Unit::Dp);
    if (fresh || now.size != last.size) {
        setOneDecimal(box, PropertyId::Width, "width", size, Unit::Dp);
        setOneDecimal(box, PropertyId::Height, "height", size, Unit::Dp);
    }
    if (fresh || now.opacity != last.opacity) setOneDecimal(box, PropertyId::Opacity, "opacity", opacity, Unit::Number);
    last = now;
}

float h01(std::uint32_t index, std::uint32_t salt) { return hashToUnit(index, salt); }

}  // namespace

BackdropFit backdropFit(float windowWidth, float windowHeight, float panelWidth, float panelHeight) {
    const float k = std::max(windowHeight / 1072.0f, windowWidth / 1920.0f);
    const float offset = (windowWidth - 1920.0f * k) / 2.0f;
    const float x0 = 614.4f * k + offset;
    const float x1 = 1305.6f * k + offset;
    const float heightScale = 0.94f * windowHeight / (panelHeight + 30.0f);
    const float widthScale = panelWidth > 0.0f ? 0.97f * (x1 - x0) / panelWidth : 1.25f;
    float scale = std::min(heightScale, widthScale);
    if (!std::isfinite(scale)) scale = 0.45f;
    BackdropFit fit;
    fit.scale = std::clamp(scale, 0.45f, 1.25f);
    fit.centreX = (x0 + x1) / 2.0f;
    return fit;
}

float loginSideColumnWidth(const BackdropFit& fit, float panelWidth) {
    const float panelLeft = fit.centreX - panelWidth / 2.0f * fit.scale;
    const float room = panelLeft - 24.0f - 8.0f;
    if (!std::isfinite(room) || room < 180.0f) return 0.0f;
    return std::min(room, 280.0f);
}

void Game::animateScreenBackdrop(Rml::ElementDocument* doc, bool& built, float boxWidth, float boxHeight, bool fit,
                                 float fitWidth, float fitHeight) {
    if (!doc) return;
    const float ratio = ui ? ui->dpRatio() : 1.0f;
    const float W = static_cast<float>(renderer ? renderer->windowWidth : 0) / (ratio > 0.0f ? ratio : 1.0f);
    const float H = static_cast<float>(renderer ? renderer->windowHeight : 0) / (ratio > 0.0f ? ratio : 1.0f);
    const float t = static_cast<float>(gameTime);

    // 1. Images, once per document.
    if (!built) {
        std::string orbs;
        for (int i = 0; i < kOrbs; ++i)
            orbs += "<img id=\"orb" + std::to_string(i) + "\" src=\"" + kOrbImages[i % 3] + "\"/>";
        setRmlById(doc, "bgfx", orbs);
        std::string fx;
        for (int j = 0; j < kMotes; ++j) fx += "<img id=\"mo" + std::to_string(j) + "\" src=\"img/l3-mote.png\"/>";
        for (int i = 0; i < kSparkles; ++i)
            fx += "<img id=\"sp" + std::to_string(i) + "\" src=\"img/l3-sparkle.png\"/>";
        setRmlById(doc, "fx", fx);
        // A document built afresh may sit where an older one was: forget its fit.
        fitCache().erase(doc);
        writeCache().erase(doc);
        built = true;
    }

    // 2. Panel fit.
    if (fit) {
        const BackdropFit f = backdropFit(W, H, fitWidth, fitHeight);
        auto& cache = fitCache();
        auto it = cache.find(doc);
        if (it == cache.end() || std::fabs(f.scale - it->second.scale) > 0.002f ||
            std::fabs(f.centreX - it->second.centreX) > 0.5f) {
            cache[doc] = f;
            char scale[48];
            std::snprintf(scale, sizeof scale, "scale(%.3f)", static_cast<double>(f.scale));
            setPropertyById(doc, "stack", "left", formatDp(f.centreX, 1));
            setPropertyById(doc, "stack", "transform", scale);
            const float side = loginSideColumnWidth(f, fitWidth);
            for (const char* id : {"pc-left", "pc-right"}) {
                Rml::Element* column = doc->GetElementById(id);
                if (!column) continue;
                if (side > 0.0f) {
                    column->RemoveProperty("display");
                    column->SetProperty("width", formatDp(side, 1));
                } else {
                    column->SetProperty("display", "none");
                }
            }
        }
    }

    BackdropWrites& written = writeCache()[doc];
    written.sprites.resize(kOrbs + kSparkles + kMotes);

    // 3. Orbs.
    Rml::Element* orbs = doc->GetElementById("bgfx");
    Rml::Element* frame = doc->GetElementById("fx");
    for (int i = 0; i < kOrbs; ++i) {
        const auto ui32 = static_cast<std::uint32_t>(i);
        const double phase = t / (7.0 * h01(ui32, 21) + 7.0) + h01(ui32, 22);
        const double cycle = std::floor(phase);
        const double f = phase - cycle;
        const auto c = static_cast<std::uint32_t>(static_cast<std::int64_t>(cycle));
        const double u = 0.65 + 0.35 * std::sin((3.0 * h01(ui32, 26) + 3.0) * t + 1.3 * i);
        const double s = (8.0 * h01(ui32, 27) + 7.0) * (0.8 + 0.4 * u);
        const double y0 = (0.8 + 0.18 * h01(c + 71u * ui32, 24)) * H;
        const double left = 14.0 * std::sin((h01(ui32, 25) + 0.7) * t + i) + h01(c + 131u * ui32, 23) * W - s / 2.0;
        const double top = y0 - (y0 + 30.0) * f - s / 2.0;
        const double opacity = std::max(0.0, std::min(6.0 * f, 1.0) * (1.0 - f) * u);
        placeBox(written.sprites[static_cast<std::size_t>(i)], sprite(doc, orbs, "orb", i, i), left, top, s, opacity);
    }

    // 4. The frame around the panel.
    if (frame) {
        const long long w = tenths(boxWidth + 80.0), h = tenths(boxHeight + 80.0);
        const bool fresh = written.frame != frame;
        if (fresh || w != written.frameWidth) frame->SetProperty("width", formatDp(boxWidth + 80.0, 1));
        if (fresh || h != written.frameHeight) frame->SetProperty("height", formatDp(boxHeight + 80.0, 1));
        written.frame = frame;
        written.frameWidth = w;
        written.frameHeight = h;
    }

    // 5. Sparkles along the border, clockwise from the top-left corner.
    const double P = 2.0 * (boxWidth + boxHeight);
    for (int i = 0; i < kSparkles; ++i) {
        const auto ui32 = static_cast<std::uint32_t>(i);
        double p = P > 0.0 ? std::fmod((0.6 * h01(ui32, 1) + i) / 22.0 * P + (4.0 * h01(ui32, 2) + 5.0) * t, P) : 0.0;
        if (p < 0.0) p += P;
        double x = 0.0, y = 0.0;
        if (p < boxWidth) {
            x = p;
        } else if (const double d = p - boxWidth; d < boxHeight) {
            x = boxWidth, y = d;
        } else if (const double d2 = d - boxHeight; d2 < boxWidth) {
            x = boxWidth - d2, y = boxHeight;
        } else {
            x = 0.0, y = boxHeight - (d2 - boxWidth);
        }
        double b = std::sin((1.7 * h01(ui32, 3) + 1.3) * t + 6.283 * h01(ui32, 4));
        b = b > 0.0 ? b * b : 0.0;
        const double s = 18.0 * b + 10.0;
        placeBox(written.sprites[static_cast<std::size_t>(kOrbs + i)], sprite(doc, frame, "sp", i, kMotes + i),
                  x + 40.0 - s / 2.0, y + 40.0 - s / 2.0, s, b);
    }

    // 6. Motes rising along the left and right sides.
    for (int j = 0; j < kMotes; ++j) {
        const auto uj = static_cast<std::uint32_t>(j);
        double g = std::fmod(t / (5.0 * h01(uj, 5) + 6.0) + h01(uj, 6), 1.0);
        if (g < 0.0) g += 1.0;
        double a = 40.0 * h01(uj, 7);
        a = j % 2 == 0 ? a - 14.0 : a + boxWidth - 26.0;
        const double x = a + 8.0 * std::sin((h01(uj, 8) + 0.8) * t + j);
        const double y = (boxHeight + 20.0) - (boxHeight + 70.0) * g;
        const double s = 5.0 * h01(uj, 9) + 4.0;
        const double opacity = (0.55 + 0.45 * std::sin(j + 5.0 * t)) * std::sin(3.14159 * g);
        placeBox(written.sprites[static_cast<std::size_t>(kOrbs + kSparkles + j)], sprite(doc, frame, "mo", j, j),
                  x + 40.0, y + 40.0, s, opacity);
    }
}

void Game::refreshStartScreenExtras() {
    if (screenState != kScreenMap && screenState != kScreenBenchmark && start->lastScreenState == kScreenLogin) {
        const bool tall = start->registerMode || start->savedAccountsShown;
        animateScreenBackdrop(loginDoc, start->backdropBuilt[0], 460.0f, tall ? 344.0f : 268.0f, true, 500.0f,
                              tall ? 448.0f : 408.0f);
    }
    if (worldsDoc && worldsDoc->IsVisible())
        animateScreenBackdrop(worldsDoc, start->backdropBuilt[1], 360.0f, 312.0f, true, 392.0f, 476.0f);
    if (lobbyDoc && lobbyDoc->IsVisible())
        animateScreenBackdrop(lobbyDoc, start->backdropBuilt[2], 908.0f, 414.0f, false, 0.0f, 0.0f);
}

}  // namespace qz
