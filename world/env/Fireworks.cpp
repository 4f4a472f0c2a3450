// Festival fireworks: a seeded show of nine rockets drawn as images in a
// document of its own, the same on every client that gets the same seed.
// The images are kept from frame to frame and only their values change: the
// show is redrawn up to forty times a second with hundreds of sparks, and
// writing its markup out and parsing it back each time cost more than the
// rest of the frame.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "rml/core/ElementDocument.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr double kShowLength = 6.6;

struct ShowRandom {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(state >> 8) * (1.0 / 16777216.0));
    }
};

template <typename... Args>
void appendf(std::string& out, const char* format, Args... args) {
    char buffer[192];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof buffer) - 1)));
}

void startShow(Game& game, std::uint32_t seed) {
    EnvironmentState& env = game.world->env;
    if (!env.fireworksDoc) {
        if (!game.ui) return;
        env.fireworksDoc = game.ui->loadDocument("fireworks.rml");
        if (!env.fireworksDoc) return;
    }
    env.fireworksSeed = seed == 0 ? 1u : seed;
    env.fireworksStart = game.gameTime;
    env.fireworksLastFrame = 0.0;
    env.fireworksDoc->Show();
}

}  // namespace

void fireworkSprite(std::string& markup, int colour, float x, float y, float size, float opacity) {
    if (opacity <= 0.02f) return;
    char head[48];
    const int n = std::snprintf(head, sizeof head, "<img src=\"web/roru-fw%d.png\" style=\"", colour);
    if (n > 0) markup.append(head, static_cast<std::size_t>(n));
    appendf(markup, "left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp; opacity:%.1f;\"/>", static_cast<double>(x - size / 2),
            static_cast<double>(y - size / 2), static_cast<double>(size), static_cast<double>(size),
            static_cast<double>(std::min(opacity, 1.0f)));
}

namespace {

// The veil's opacity (0: none) and every spark of the show c seconds in,
// in drawing order, for a view of W x H dp.
void showFrame(FireworksFrame& out, std::uint32_t seed, double c, float W, float H) {
    out.veil = 0.0f;
    out.sparks.clear();
    const auto spark = [&out](int colour, float x, float y, float size, float opacity) {
        if (opacity > 0.02f) out.sparks.push_back({colour, x, y, size, opacity});
    };
    const float M = std::min(W, H);
    const float o = static_cast<float>(std::min({1.0, c / 0.6, (kShowLength - c) / 0.9}) * 0.38);
    if (o > 0.01f) out.veil = o;
    ShowRandom L{seed};
    for (int i = 0; i < 9; ++i) {
        const float r1 = L.next(), r2 = L.next(), r3 = L.next(), r4 = L.next(), r5 = L.next(), r6 = L.next(), r7 = L.next();
        const float launch = static_cast<float>(i) * 0.62f + 0.15f + r1 * 0.25f;
        const float w = static_cast<float>(c) - launch;
        const float bx = (r2 * 0.76f + 0.12f) * W, by = (r3 * 0.3f + 0.14f) * H;
        const int colour = static_cast<int>(r4 * 6.0f) % 6;
        const int second = (colour + static_cast<int>(r5 * 4.0f) + 1) % 6;
        const float radius = (r6 * 0.08f + 0.13f) * M;
        const float spin = r7 * 6.2832f;
        if (w < 0.0f || w > 2.45f || w < 0.75f) {
            for (int k = 0; k < 34; ++k) L.next();
            if (w < 0.0f || w > 2.45f) continue;
            const float k = 1.0f - w / 0.75f;
            const float x = k * k * 12.0f + bx;
            const float y = H + 10.0f - (H + 10.0f - by) * (1.0f - k * k);
            for (int n = 5; n >= 0; --n) {
                const float fn = static_cast<float>(n);
                spark(colour, x + 1.5f * fn, y + 11.0f * fn, 26.0f - 3.2f * fn, 1.0f - 0.15f * fn);
            }
            spark(colour, x, y, 12.0f, 1.0f);
            continue;
        }
        const float g = (w - 0.75f) / 1.7f;
        const float e0 = 1.0f - std::min(1.25f * g, 1.0f);
        const float e = e0 * e0 * e0;
        const float a = g < 0.55f ? 1.0f : std::max(0.0f, 1.0f - (g - 0.55f) / 0.45f);
        const float R = radius * (1.0f - e);
        if (g < 0.22f) {
            const float f = (0.22f - g) / 0.22f;
            spark(colour, bx, by, (3.0f * g + 0.5f) * 1.6f * radius, f);
            spark(second, bx, by, 0.7f * radius, f);
        }
        for (int j = 0; j < 34; ++j) {
            const float angle = static_cast<float>(j) * 6.2832f / 34.0f + spin;
            const int sc = j % 3 == 0 ? second : colour;
            const float d = (L.next() * 0.5f + 0.75f) * R;
            const float dx = std::cos(angle) * d, dy = std::sin(angle) * d;
            spark(sc, bx + dx, by + dy + 38.0f * g * g, (1.0f - 0.4f * g) * 30.0f, a);
            spark(sc, bx + dx, by + dy + 38.0f * g * g, (1.0f - 0.4f * g) * 13.0f, a);
            if (g > 0.08f) {
                spark(sc, bx + 0.84f * dx, by + 0.84f * dy + 31.0f * g * g, (1.0f - 0.5f * g) * 15.0f, 0.7f * a);
                spark(sc, bx + 0.68f * dx, by + 0.68f * dy + 24.0f * g * g, (1.0f - 0.5f * g) * 10.0f, 0.45f * a);
            }
        }
    }
}

// `v` as the markup writes it (one decimal, halves to even) and the style
// parser reads it back, so that the sky set element by element shows what
// its markup would. Ten times a float is exact as a double, and the nearest
// double to a tenth rounds to the float nearest the tenth itself.
float tenths(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0); }

void setLength(Rml::Element* e, Rml::Style::PropertyId id, float v) {
    e->SetProperty(id, Rml::Style::Value::numeric(tenths(v), Rml::Style::Unit::Dp));
}

void setShown(Rml::Element* e, bool shown) {
    if (shown) e->RemoveProperty("display");
    else e->SetProperty("display", "none");
}

// The sky's children brought to `frame`: the veil first, then one image a
// spark. Elements are kept from one frame to the next and only their
// values change; those past the frame's sparks are hidden, not removed, as
// the count of sparks goes up and down all through the show.
void showInSky(EnvironmentState& env, Rml::Element* sky, float W, float H) {
    using Rml::Style::PropertyId;
    const FireworksFrame& frame = env.fireworksFrame;
    if (sky->GetNumChildren() == 0) {
        sky->SetInnerRML("<div style=\"left:0; top:0; background-color:#000014;\"></div>");
        env.fireworksVeilShown = true;
        env.fireworksSparksShown = 0;
    }
    Rml::Element* veil = sky->GetChild(0);
    if (!veil) return;
    const bool veiled = frame.veil > 0.0f;
    if (veiled != env.fireworksVeilShown) setShown(veil, veiled);
    env.fireworksVeilShown = veiled;
    if (veiled) {
        setLength(veil, PropertyId::Width, W);
        setLength(veil, PropertyId::Height, H);
        veil->SetProperty(PropertyId::Opacity, Rml::Style::Value::numeric(tenths(frame.veil), Rml::Style::Unit::Number));
    }
    Rml::ElementDocument* doc = sky->GetOwnerDocument();
    const int count = static_cast<int>(frame.sparks.size());
    for (int i = 0; i < count; ++i) {
        const FireworksSpark& s = frame.sparks[static_cast<std::size_t>(i)];
        Rml::Element* img = sky->GetChild(i + 1);
        if (!img) {
            if (!doc) {
                env.fireworksSparksShown = i;  // every image there is shows
                return;
            }
            img = sky->AppendChild(doc->CreateElement("img"));
        } else if (i >= env.fireworksSparksShown) {
            setShown(img, true);
        }
        char src[32];
        std::snprintf(src, sizeof src, "web/roru-fw%d.png", s.colour);
        img->SetAttribute("src", src);
        setLength(img, PropertyId::Left, s.x - s.size / 2);
        setLength(img, PropertyId::Top, s.y - s.size / 2);
        setLength(img, PropertyId::Width, s.size);
        setLength(img, PropertyId::Height, s.size);
        img->SetProperty(PropertyId::Opacity, Rml::Style::Value::numeric(tenths(std::min(s.opacity, 1.0f)), Rml::Style::Unit::Number));
    }
    for (int i = count; i < env.fireworksSparksShown; ++i)
        if (Rml::Element* img = sky->GetChild(i + 1)) setShown(img, false);
    env.fireworksSparksShown = count;
}

}  // namespace

void fireworksMarkup(std::string& markup, std::uint32_t seed, double c, float W, float H) {
    markup.clear();
    FireworksFrame frame;
    showFrame(frame, seed, c, W, H);
    if (frame.veil > 0.0f)
        appendf(markup,
                "<div style=\"left:0; top:0; width:%.1fdp; height:%.1fdp; background-color:#000014; opacity:%.1f;\"></div>", static_cast<double>(W),
                static_cast<double>(H), static_cast<double>(frame.veil));
    for (const FireworksSpark& s : frame.sparks) fireworkSprite(markup, s.colour, s.x, s.y, s.size, s.opacity);
}

void openFireworks(Game& game, std::uint32_t seed) { startShow(game, seed); }

void updateFireworks(Game& game) {
    EnvironmentState& env = game.world->env;
    if (const char* hook = testHooks().fireworks.get()) {
        if (!env.fireworksHookUsed && game.screenState == kScreenMap && game.gameTime > std::atof(hook)) {
            env.fireworksHookUsed = true;
            startShow(game, 4242);
        }
    }
    if (!env.fireworksDoc || !env.fireworksDoc->IsVisible()) return;
    const double c = game.gameTime - env.fireworksStart;
    if (c > kShowLength || game.screenState != kScreenMap) {
        setRmlById(env.fireworksDoc, "sky", "");
        env.fireworksSparksShown = 0;
        env.fireworksDoc->Hide();
        return;
    }
    if (game.gameTime - env.fireworksLastFrame < 0.025) return;
    env.fireworksLastFrame = game.gameTime;
    const float dp = game.ui ? std::max(game.ui->dpRatio(), 0.01f) : 1.0f;
    const float W = game.renderer ? static_cast<float>(game.renderer->windowWidth) / dp : 0.0f;
    const float H = game.renderer ? static_cast<float>(game.renderer->windowHeight) / dp : 0.0f;
    showFrame(env.fireworksFrame, env.fireworksSeed, c, W, H);
    if (Rml::Element* sky = env.fireworksDoc->GetElementById("sky")) showInSky(env, sky, W, H);
}

}  // namespace qz
