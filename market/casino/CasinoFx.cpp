// The casino cabinet's lights and effects. Nothing here keeps state: every
// element is written from the clock and the celebration record each frame,
// so an effect starts when its timestamp is set and ends by itself.
#include "market/casino/CasinoFx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/ui/UiHelpers.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoState.h"
#include "rml/Rml.h"
#include "util/Format.h"

namespace qz {
namespace {

// dp per unit of the effect coordinates (drifts, offsets, star sizes, hops).
constexpr double kFxUnit = 0.52767855;
constexpr double kFxTwoPi = 6.283185307179586;
// The frame rectangle the bulbs and stars are placed on (fractions of it).
constexpr double kFxFrameLeft = 4.1232142, kFxFrameTop = 159.02322;
constexpr double kFxFrameWidth = 189.85358, kFxFrameHeight = 178.25357;
// From this height down (dp) the cabinet's opaque body covers whatever is
// drawn behind it (the rays' and the halo's boxes are cut there).
constexpr double kFxBodyHidesFrom = 38.0;

std::string fxF2(double v) { return formatFixed2(v); }
std::string fxDp(double v) { return formatFixed2(v) + "dp"; }
std::string fxBox(double l, double t, double w, double h) {
    return boxStyleFixed2(static_cast<float>(l), static_cast<float>(t), static_cast<float>(w),
                          static_cast<float>(h));
}

Rml::Element* fxElement(Rml::ElementDocument* doc, const std::string& id) {
    return doc ? doc->GetElementById(id) : nullptr;
}

// left, top, width and height in dp, set without comparison, on an element
// found once a frame: each search by id walks the whole cabinet.
void fxPlace(Rml::Element* e, double l, double t, double w, double h) {
    e->SetProperty("left", fxDp(l));
    e->SetProperty("top", fxDp(t));
    e->SetProperty("width", fxDp(w));
    e->SetProperty("height", fxDp(h));
}

void fxRemoveTransform(Rml::ElementDocument* doc, const std::string& id) {
    if (Rml::Element* e = fxElement(doc, id)) e->RemoveProperty("transform");
}

// The embers' pictures share one sheet (one texture, so that the renderer
// draws them together): the large ones in its top row, the small ones below,
// each in a cell of 18 px with a one-pixel border that copies its edge. The
// cut is the picture grown by half a pixel on every side: the renderer
// samples a cut half a pixel inside its edges, so the picture is sampled
// just as it would be from a file of its own.
std::string fxEmberCut(bool small, int colour) {
    const int size = small ? 12 : 16;
    const int x = 1 + 18 * colour, y = small ? 19 : 1;
    return fxF2(x - 0.5) + " " + fxF2(y - 0.5) + " " + std::to_string(size + 1) + " " + std::to_string(size + 1);
}

void fxBuildEmbers(Rml::ElementDocument* doc, CasinoFx& fx, std::mt19937& rng, const std::string& dir) {
    fx.embersBuilt = true;
    fx.embers.clear();
    std::string rml;
    for (int i = 0; i < 32; ++i) {
        CasinoEmber e;
        e.x = randRange(rng, 0.0f, 100.0f);
        e.scale = 4.0f + randRange(rng, 0.0f, 7.0f);
        e.period = 5.0f + randRange(rng, 0.0f, 6.0f);
        e.phase = -randRange(rng, 0.0f, 10.0f);
        e.drift = randRange(rng, -30.0f, 30.0f);
        e.colour = i % 5;
        e.small = i % 4 == 3;
        fx.embers.push_back(e);
        rml += "<img id=\"e" + std::to_string(i) + "\" src=\"" + dir + "roru-embers.png\" rect=\"" +
               fxEmberCut(e.small, e.colour) + "\"/>";
    }
    setRmlById(doc, "emb", rml);
}

// The ember elements as fxBuildEmbers wrote them: the children of the
// "emb" layer, in order (one search for the layer instead of one through
// the whole cabinet per ember).
Rml::Element* fxEmber(Rml::Element* layer, std::size_t i) {
    Rml::Element* e = layer ? layer->GetChild(static_cast<int>(i)) : nullptr;
    return e && e->GetId() == "e" + std::to_string(i) ? e : nullptr;
}

void fxDrawEmbers(Rml::ElementDocument* doc, const CasinoFx& fx, double t) {
    Rml::Element* layer = fxElement(doc, "emb");
    for (std::size_t i = 0; i < fx.embers.size(); ++i) {
        Rml::Element* el = fxEmber(layer, i);
        if (!el) continue;
        const CasinoEmber& e = fx.embers[i];
        const double period = e.period > 0.0f ? e.period : 1.0;
        const double n = std::fmod(std::fmod(t - e.phase, period) + period, period) / period;
        double g, dx, dy;
        if (n < 0.5) {
            const double s = 2.0 * n;
            g = 0.6 + 0.4 * s;
            dx = e.drift * s;
            dy = -380.0 * s;
        } else {
            const double p = 2.0 * (n - 0.5);
            g = 1.0 - 0.6 * p;
            dx = e.drift - 1.5 * e.drift * p;
            dy = -380.0 - 400.0 * p;
        }
        double opacity;
        if (n < 0.12)
            opacity = 0.95 * n / 0.12;
        else if (n < 0.5)
            opacity = 0.95 - 0.1 * (n - 0.12) / 0.38;
        else if (n < 0.85)
            opacity = 0.85 - (n - 0.5);
        else
            opacity = 0.5 * (1.0 - (n - 0.85) / 0.15);
        const double q = e.scale * kFxUnit * g;
        const double side = e.small ? 2.4 * q : 3.0 * q;
        fxPlace(el, e.x / 100.0 * 221.5 - 11.7 + kFxUnit * dx + q / 2 - side / 2,
                324.4 - q / 2 + kFxUnit * dy - side / 2, side, side);
        el->SetProperty("opacity", fxF2(opacity));
    }
}

// The glow, flash, ring, frame bulbs, stars and coin burst of a win.
std::string fxWinRml(const CasinoFx& fx, double t, const std::string& dir) {
    std::string rml;
    const bool fast = t < fx.bannerUntil;
    const std::string glowBox = fxBox(-15.375, 139.525, 228.85, 217.25);
    if (fast && fx.level >= 0) {
        std::string colour;
        double op;
        if (fx.level < 2) {
            colour = dir == "web/prata/" ? "#e4edff" : "#ffd750";
            op = 0.85 * pulse01(std::fmod(t, 0.7) / 0.7);
        } else {
            static const char* kCycle[5] = {"#ff4d4d", "#ffd000", "#50ff7a", "#50c8ff", "#ff4df0"};
            const int k = static_cast<int>(std::fmod(t, 0.5) / 0.1) % 5;
            colour = kCycle[k < 0 ? k + 5 : k];
            op = 0.85;
        }
        rml += "<img src=\"" + dir + "roru-oglow.png\" style=\"" + glowBox + " image-color:" + colour +
               "; opacity:" + fxF2(op) + ";\"/>";
    }
    const double a = (t - fx.flashAt) / 0.6;
    if (a >= 0.0 && a < 1.0)
        rml += "<div class=\"flash\" style=\"" + fxBox(9.4, 164.3, 179.3, 167.7) + " opacity:" +
               fxF2(0.35 * (1.0 - a)) + ";\"></div>";
    if (fx.glowDuration > 0.0) {
        const double d = t - fx.glowAt;
        const double u = d / fx.glowDuration;
        if (u >= 0.0 && u < 1.0) {
            const double env = u < 0.08 ? u / 0.08 : u < 0.82 ? 1.0 : (1.0 - u) / 0.18;
            rml += "<img src=\"" + dir + "roru-glow.png\" style=\"" + glowBox + " opacity:" +
                   fxF2((0.55 + 0.45 * pulse01(std::fmod(d, 0.9) / 0.9)) * env) + ";\"/>";
            rml += "<img src=\"" + dir + "roru-ring.png\" style=\"" +
                   fxBox(-9.042856, 145.85715, 216.18571, 204.5857) + " opacity:" + fxF2(env) + ";\"/>";
            const double z = (fx.glowLevel < 2 ? 12.0 : 15.0) * kFxUnit * 2.67;
            for (const CasinoBulb& b : fx.bulbs) {
                const double e = d - b.delay;
                const bool lit = e < 0.0 || static_cast<long long>(e / 0.24) % 2 == 0;
                const double side = lit ? 1.15 * z : 0.8 * z;
                rml += "<img src=\"" + dir + "roru-bulb" + (b.even ? "r" : "g") + ".png\" style=\"" +
                       fxBox(b.x * kFxFrameWidth + kFxFrameLeft - side / 2,
                             b.y * kFxFrameHeight + kFxFrameTop - side / 2, side, side) +
                       " opacity:" + fxF2(lit ? env : 0.25 * env) + ";\"/>";
            }
            for (const CasinoStar& s : fx.stars) {
                const double r = (d - s.delay) / 0.9;
                if (!(r >= 0.0 && r < 1.0)) continue;
                double angle, scale, op;
                if (r < 0.35) {
                    const double k = r / 0.35;
                    angle = 90.0 * k;
                    scale = 1.35 * k;
                    op = k;
                } else {
                    const double w = (r - 0.35) / 0.65;
                    angle = 90.0 + 110.0 * w;
                    scale = 1.35 - 0.95 * w;
                    op = 1.0 - w;
                }
                const double side = s.size * kFxUnit * 1.07 * scale;
                rml += "<img src=\"" + dir + "roru-star" + std::to_string(s.variant) + ".png\" style=\"" +
                       fxBox(s.u * kFxFrameWidth + kFxFrameLeft - side / 2,
                             s.v * kFxFrameHeight + kFxFrameTop - side / 2, side, side) +
                       " opacity:" + fxF2(op * env) + "; transform: rotate(" + fxF2(angle) + "deg);\"/>";
            }
        }
    }
    const double d = t - fx.coinsAt;
    if (d >= 0.0 && d < 1.3) {
        const double flip = std::fmod(d, 0.45) / 0.45 * 3.14159;
        for (const CasinoCoin& c : fx.coins) {
            const double r = (d - c.delay) / 1.1;
            if (!(r >= 0.0 && r < 1.0)) continue;
            const double e = cubicBezierEase(0.15, 0.8, 0.4, 1.0, r);
            const double h = (0.4 + 0.6 * e) * 8.442857;
            const double w = (0.1 + 0.9 * std::fabs(std::cos(flip))) * h;
            rml += "<img src=\"" + dir + "roru-coin.png\" style=\"" +
                   fxBox(c.x * e * kFxUnit + 99.05 - w / 2, (c.y + 140.0) * e * kFxUnit + 239.8 - h / 2, w, h) +
                   " opacity:" + fxF2(1.0 - r) + ";\"/>";
        }
    }
    return rml;
}

std::string fxSparksRml(const CasinoFx& fx, double t, const std::string& dir) {
    std::string rml;
    const double d = t - fx.sparksAt;
    if (fx.sparks.empty() || !(d >= 0.0 && d < 3.0)) return rml;
    for (const CasinoSpark& s : fx.sparks) {
        const double r = (d - s.delay) / 1.1;
        if (!(r >= 0.0 && r < 1.0)) continue;
        const double o = 1.0 - (1.0 - r) * (1.0 - r);
        const double side = (1.0 - 0.7 * o) * 11.397857;
        rml += "<img src=\"" + dir + "roru-fw" + std::to_string(s.colour) + ".png\" style=\"" +
               fxBox(s.dx * o * kFxUnit + s.x / 100.0 * 179.3 + 9.4 - side / 2,
                     (s.dy + 30.0) * o * kFxUnit + s.y / 100.0 * 377.1 + 25.5 - side / 2, side, side) +
               " opacity:" + fxF2(1.0 - r) + ";\"/>";
    }
    return rml;
}

// Everything but the reel window fades to the dim style; the hole swells a
// little with an overshoot.
std::string fxDimRml(const CasinoFx& fx, double t, const std::string& dir) {
    if (!fx.celebrate) return std::string();
    const double w = std::min((t - fx.celebrateAt) / 0.45, 1.0);
    const double x = 1.0 + 0.06 * cubicBezierEase(0.2, 0.9, 0.3, 1.2, w);
    const double hw = 162.5 * x, hh = 106.6 * x;
    const double y0 = 236.6 - hh / 2, x0 = 99.05 - hw / 2;
    const std::string o = " opacity:" + fxF2(w) + ";";
    std::string rml;
    auto band = [&](double l, double tp, double bw, double bh) {
        rml += "<div class=\"dim\" style=\"" + fxBox(l, tp, bw, bh) + o + "\"></div>";
    };
    band(-30.0, -30.0, 258.0, y0 + 30.0);
    band(-30.0, y0 + hh, 258.0, 470.0 - y0 - hh);
    band(-30.0, y0, x0 + 30.0, hh);
    band(x0 + hw, y0, 228.0 - x0 - hw, hh);
    const double c = 13.719643 * x;
    rml += "<img src=\"" + dir + "roru-wglow.png\" style=\"" + fxBox(x0 - c, y0 - c, hw + 2 * c, hh + 2 * c) + o +
           "\"/>";
    return rml;
}

std::string fxRainRml(const CasinoFx& fx, double t, const std::string& dir) {
    std::string rml;
    if (fx.confettiTier.empty()) return rml;
    const double d = t - fx.confettiAt;
    const double flip = std::fabs(std::cos(kFxTwoPi * std::fmod(t, 0.5)));
    for (const CasinoConfetti& p : fx.confetti) {
        if (d < p.delay) continue;
        const double phase = std::fmod(d - p.delay, 1.6);
        const double e = cubicBezierEase(0.3, 0.1, 0.6, 1.0, phase / 1.6);
        const double s = p.size * 11.608928;
        const double w = (0.1 + 0.9 * flip) * s;
        rml += "<img src=\"" + dir + "roru-coin.png\" style=\"" +
               fxBox(p.x / 100.0 * 189.7 - w / 2, 420.0 * e * kFxUnit - 15.830357, w, s) + "\"/>";
    }
    return rml;
}

}  // namespace

void syncCasinoFx(Rml::ElementDocument* doc, CasinoFx& fx, std::mt19937& rng, double t, bool busy) {
    const std::string dir = casinoAssetDir();
    if (!fx.embersBuilt) fxBuildEmbers(doc, fx, rng, dir);

    // Rays: 20 frames every 0.5 s; the image only when the frame changes.
    if (Rml::Element* rays = fxElement(doc, "rays")) {
        int frame = static_cast<int>(std::fmod(t, 0.5) * 2.0 * 20.0) % 20;
        if (frame < 0) frame += 20;
        char name[32];
        std::snprintf(name, sizeof name, "roru-ray%02d.png", frame);
        const std::string src = dir + name;
        if (rays->GetAttribute("src", std::string()) != src) rays->SetAttribute("src", src);
    }

    // Halo: a 2 s breath around (89.65, 55.35). Its box is placed and cut
    // where the cabinet's body starts to hide it; the halo fills the box's
    // width from its corner.
    const double c = pulse01(std::fmod(t, 2.0) * 0.5);
    const double m = (0.92 + 0.16 * c) * 147.7;
    if (Rml::Element* cut = fxElement(doc, "halo-cut")) {
        const double top = 55.35 - m / 2;
        fxPlace(cut, 89.65 - m / 2, top, m, kFxBodyHidesFrom - top);
    }
    if (Rml::Element* halo = fxElement(doc, "halo")) {
        halo->SetProperty("width", fxDp(m));
        halo->SetProperty("height", fxDp(m));
        halo->SetProperty("opacity", fxF2(0.75 + 0.25 * c));
    }

    const std::string lantern = "rotate(" + fxF2(-5.0 * std::cos(std::fmod(t, 3.0) / 3.0 * 6.283185307)) + "deg)";
    forcePropertyById(doc, "lantl", "transform", lantern);
    forcePropertyById(doc, "lantr", "transform", lantern);

    fxDrawEmbers(doc, fx, t);

    const bool fast = t < fx.bannerUntil;
    const long long ph = static_cast<long long>(fast ? t / 0.06 : t / 0.45);
    const bool odd = ph % 2 != 0;
    forcePropertyById(doc, "lights0", "display", odd ? "none" : "block");
    forcePropertyById(doc, "lights1", "display", odd ? "block" : "none");

    const long long bulbs = static_cast<long long>(fast ? t / 0.05 : t / 0.4) % 2;
    const std::string b = bulbs != 0 ? "1" : "0";
    if (Rml::Element* e = fxElement(doc, "bA")) e->SetAttribute("src", dir + "casino-bulbs0" + b + ".png");
    if (Rml::Element* e = fxElement(doc, "bB")) e->SetAttribute("src", dir + "casino-bulbs1" + b + ".png");

    // Lever pull: down with a squash, then back.
    const double lm = (t - fx.leverAt) / 0.6;
    if (lm >= 0.0 && lm < 1.0) {
        double n, y;
        if (lm < 0.45) {
            n = cubicBezierEase(0.3, 1.4, 0.5, 1.0, lm / 0.45);
            y = 1.0 - 0.15 * n;
        } else {
            const double p = cubicBezierEase(0.3, 1.4, 0.5, 1.0, (lm - 0.45) / 0.55);
            y = 0.85 + 0.15 * p;
            n = 1.0 - p;
        }
        forcePropertyById(doc, "lever", "transform", "rotate(" + fxF2(-38.0 * n) + "deg) scaleY(" + fxF2(y) + ")");
    } else {
        fxRemoveTransform(doc, "lever");
    }

    const double v = (t - fx.vinesAt) / 1.25;
    if (v >= 0.0 && v < 1.0)
        forcePropertyById(doc, "vines", "transform",
                          "rotate(" + fxF2(360.0 * cubicBezierEase(0.2, 0.75, 0.25, 1.0, v)) + "deg)");
    else
        fxRemoveTransform(doc, "vines");

    // Spin button: a fading ripple while idle, a turning icon while busy.
    const double rs = cubicBezierEase(0.0, 0.0, 0.58, 1.0, std::fmod(t, 1.6) / 1.6);
    const double rd = (1.0 + 0.45 * rs) / 1.15 * 76.7;
    if (Rml::Element* ripple = fxElement(doc, "spinrip")) {
        ripple->SetProperty("display", busy ? "none" : "block");
        fxPlace(ripple, 98.95 - rd / 2, 369.95 - rd / 2, rd, rd);
        ripple->SetProperty("opacity", fxF2(1.0 - rs));
    }
    const double icon = busy ? 36.7 : 36.7 * (1.0 + 0.07 * pulse01(std::fmod(t, 2.4) / 2.4));
    if (Rml::Element* spinIcon = fxElement(doc, "spinico")) {
        fxPlace(spinIcon, 99.0 - icon / 2, 370.0 - icon / 2, icon, icon);
        if (busy)
            spinIcon->SetProperty("transform", "rotate(" + fxF2(std::fmod(t, 0.55) * -360.0 / 0.55) + "deg)");
        else
            spinIcon->RemoveProperty("transform");
    }

    // Mascot: two hops after a win, else the idle bob.
    const double q = t - fx.hopAt;
    double r;
    if (q >= 0.0 && q < 1.8) {
        const double u = std::fmod(q, 0.9) / 0.9;
        auto e = [](double x) { return cubicBezierEase(0.3, 1.6, 0.5, 1.0, x); };
        if (u < 0.4)
            r = -34.0 * e(u / 0.4);
        else if (u < 0.7)
            r = 36.0 * e((u - 0.4) / 0.3) - 34.0;
        else
            r = 2.0 - 2.0 * e((u - 0.7) / 0.3);
    } else {
        r = -6.0 * pulse01(std::fmod(t, 2.2) / 2.2);
    }
    forcePropertyById(doc, "tiger", "top", fxDp(r * kFxUnit - 79.2));

    // Window shake around its centring margin of -99 dp.
    static const double kShake[11] = {0, -2, 4, -6, 6, -6, 6, -6, 4, -2, 0};
    const double s = (t - fx.shakeAt) / 0.55;
    double w = 0.0;
    if (s >= 0.0 && s < 1.0) {
        const double k = 10.0 * s;
        const int i = std::min(static_cast<int>(k), 9);
        w = kShake[i] + (kShake[i + 1] - kShake[i]) * (k - i);
    }
    forcePropertyById(doc, "win", "margin-left", fxDp(0.75 * w - 99.0));

    if (Rml::Element* bar = fxElement(doc, "winbar")) {
        bar->SetClass("won", fx.label == "won");
        bar->SetClass("big", fx.label == "big");
    }

    setRmlById(doc, "fxwin", fxWinRml(fx, t, dir));
    setRmlById(doc, "fxfw", fxSparksRml(fx, t, dir));
    setRmlById(doc, "fxdim", fxDimRml(fx, t, dir));
    setRmlById(doc, "bwcoins", fxRainRml(fx, t, dir));
}

}  // namespace qz
