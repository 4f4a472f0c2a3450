// The pet arena's fight scene: the replay drawn anew every frame, both teams
// with their animated bodies (or avatars), name plates and HP bars, the
// round's effects, the result banner, the round's log line and the replay
// controls. Every animation reads the game clock once per frame, and what a
// frame settles (the HP drawn, expired effects, motions back to idle) is
// settled in the same pass.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Sprite.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "rml/core/ElementDocument.h"
#include "util/Easing.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr float kSlot = 57.2f;
// The leading space lets this follow other style text. A pet at zero HP gets it on its body or
// avatar, its name and its HP figures; the bar is drawn without it.
constexpr const char* kDim = " opacity: 0.28;";
constexpr const char* kReplayBase = "web/pa-r-base.png";

// The sideways shake of a pet just hit, h seconds after the hit.
float shakeOffset(double h) {
    // Outside the 0.28 seconds the offset is zero, so an old entry in hitAt no longer moves the
    // pet and need not be erased here.
    if (h < 0 || h >= 0.28) return 0;
    const double q = h / 0.28;
    // The five branches are straight lines that meet at their ends: 0 to -4, to 4, to -3, to 2 and
    // back to 0, so the pet does not jump between them. At h = 0.07, q is 0.25 and d is 8 * 0.05 /
    // 0.2 - 4 = -2.
    double d;
    if (q < 0.2)
        d = -4 * q / 0.2;
    else if (q < 0.4)
        d = 8 * (q - 0.2) / 0.2 - 4;
    else if (q < 0.6)
        d = 4 - 7 * (q - 0.4) / 0.2;
    else if (q < 0.8)
        d = 5 * (q - 0.6) / 0.2 - 3;
    else
        d = 2 - 2 * (q - 0.8) / 0.2;
    return static_cast<float>(0.953 * d);
}

std::string opacityStyle(double value) { return " opacity:" + fmtFloat2(static_cast<float>(value)) + ";"; }

// An image of the scene at (x, y, w, h) with an extra style.
void image(std::string& out, const std::string& src, float x, float y, float w, float h, const std::string& extra) {
    out += styledImgBox(src, x, y, w, h, extra);
}

// A scene control: its image, its label and its click area.
void control(std::string& out, const char* img, float x, float y, float w, float h, const char* label,
             const char* act, const char* id) {
    image(out, img, x, y, w, h, "");
    if (label) out += arenaText(x, y, w, h, 12, "#ffe9a6", label, "center", true);
    // The click area comes last so that it lies above the image and the label. A null label or a
    // null action leaves that part out.
    if (act) out += hitButton(x, y, w, h, act, id, 1.0f);
}

}  // namespace

// The preload, the readiness test and the drawing must all be given this same string for a frame.
// Body "b1", motion "idle", facing 2 and frame 0 give /npc-motions/b1/idle/2/0.png with the fixed
// query after it.
std::string motionFrameUrl(const std::string& bodyCode, const std::string& motion, int facing, int frame) {
    return "/npc-motions/" + bodyCode + "/" + motion + "/" + std::to_string(facing) + "/" + std::to_string(frame) +
           ".png?v=npc-hd-v42";
}

// Builds the scene from back to front as one string, so later pieces cover earlier ones.
// stepReplay comes first: the frame then shows the state it leaves, not that of the step before.
void PetArena::renderReplay() {
    stepReplay();
    const double now = replayNow();
    applyWindowSize();
    // A reference to the member, not a copy: the string is emptied and refilled on each pass.
    std::string& out = sceneMarkup;
    out.clear();
    // The window has no background of its own: until its backdrop picture
    // has been drawn once, a plain one in its colours keeps the map behind
    // from showing through the scene.
    if (!isUiImageDrawn(kReplayBase))
        out += "<div style=\"" + boxStyleUnscaled(0, 0, 700, 410) +
               " background-color: #131926; border-radius: 10dp;\"></div>";
    image(out, kReplayBase, 0, 0, 700, 410, "");
    // The outer box cuts off whatever leaves the field. The inner one is shifted back by the same
    // amounts, so everything inside is still placed in the coordinates of the whole 700 by 410
    // window. Both are closed together after the effects.
    out += "<div class=\"clip\" style=\"" + boxStyleUnscaled(4.8f, 27.8f, 690, 305) + "\"><div style=\"" +
           boxStyleUnscaled(-4.8f, -27.8f, 700, 410) + "\">";
    for (const char* side : {"a", "b"}) {
        const bool sideA = side[0] == 'a';
        const std::vector<json> team = teamOf(side);
        const int n = static_cast<int>(team.size());
        for (int i = 0; i < n; ++i) {
            const json& pet = team[static_cast<std::size_t>(i)];
            // This key ties the pet to the lunge, its last hit, its HP glide and its animation, so
            // they must all be stored under the same petActorKey.
            const std::string key = petActorKey(side, i);
            auto [x, y] = slotOrigin(side, i, n);
            if (key == lungeKey) {
                const double p = std::clamp((now - lungeAt) / 0.22, 0.0, 1.0);
                // The control values -0.3 and 1.3 make the pet draw back a little before it leaps
                // and overshoot before it lands. Once p reaches 1 it stays at the full lunge
                // offset, or back in its slot if lungeReturning is set.
                double e = cubicBezierEase(0.5, -0.3, 0.4, 1.3, p);
                if (lungeReturning) e = 1 - e;
                x += static_cast<float>(e * lungeDx);
                y += static_cast<float>(e * lungeDy);
            }
            // The shake is added on top of the lunge. The name plate and the bar are placed from
            // the same x and y, so they move with the body.
            if (auto hit = hitAt.find(key); hit != hitAt.end()) x += shakeOffset(now - hit->second);

            const double hpMaxRaw = jsonNumOr(pet, "hpMax", 1);
            // Held to a finite value of at least 1, because the bar's fill divides by it.
            const double hpMax = std::isfinite(hpMaxRaw) ? std::max(hpMaxRaw, 1.0) : 1.0;
            const double hpRaw = hpAfterRounds(side, i, roundsDone);
            const double hp = std::isfinite(hpRaw) ? std::max(hpRaw, 0.0) : 0.0;
            // The HP drawn glides for 0.45 seconds from hpFrom to the settled value: a pet going
            // from 100 to 60 still shows 100 at the start and 60 at the end. Without an hpFrom
            // entry the glide starts at its own target, so nothing moves.
            double shown = hp;
            const auto changed = hpChangedAt.find(key);
            if (changed != hpChangedAt.end() && now - changed->second < 0.45) {
                const double from = hpFrom.count(key) ? hpFrom[key] : hp;
                shown = from + (hp - from) * cubicBezierEase(0.25, 0.1, 0.25, 1.0, (now - changed->second) / 0.45);
            }
            hpShown[key] = shown;
            // Tests the settled HP, not the gliding one: a beaten pet fades at once while its bar
            // is still running down.
            const std::string dim = hp <= 0 ? kDim : "";

            bool drawn = false;
            auto animIt = actorAnims.find(key);
            if (animIt != actorAnims.end()) {
                ActorAnim& anim = animIt->second;
                // Stays -1 while there is no frame to draw; the tests below use that to fall back
                // to idle, then to the avatar.
                int frame = -1;
                if (anim.motion != "idle") {
                    const int count = motionFrameCount(anim, anim.motion, 14);
                    // Kept as a double and checked against the count before the cast. With 8
                    // frames of 0.1 seconds, an age of 0.75 gives frame 7, and an age of 0.85
                    // gives 8, which ends the motion.
                    const double k = std::floor((now - anim.motionStart) / anim.frameDuration);
                    if (anim.motion == "death") {
                        // Death does not run on the clock: it holds its last frame, and a dead pet
                        // is kept out of the idle branch below.
                        if (count > 0) frame = count - 1;
                    } else if (count > 0 && k >= 0 && k < count) {
                        frame = static_cast<int>(k);
                    } else {
                        anim.motion = "idle";
                    }
                }
                // A motion that has just ended falls through to here in the same pass, so there is
                // no gap between its last frame and the idle loop.
                if (frame < 0 && !anim.dead) {
                    const int m = motionFrameCount(anim, "idle", 18);
                    if (m > 0) {
                        // Idle runs on the shared clock instead of a start time, and wraps at the
                        // frame count. At now = 10 with 18 frames, floor(66.67) = 66 and 66 mod 18
                        // gives frame 12.
                        frame = static_cast<int>(std::fmod(std::floor(now / 0.15), m));
                        anim.motion = "idle";
                    }
                }
                // A frame the interface cannot draw yet would leave a hole
                // where the pet stands: the avatar stays until it can.
                const std::string src = frame >= 0 ? motionFrameUrl(anim.bodyCode, anim.motion, anim.facing, frame) : "";
                if (frame >= 0) preloadUiImage(src);
                // The frame was requested just above, so a later pass can find it ready; until
                // then this pass draws without it.
                if (frame >= 0 && !isUiImageReady(src)) frame = -1;
                if (frame >= 0) {
                    // The body is larger than the slot: (82.8 - 57.2) / 2 = 12.8 centres it
                    // sideways, while the 23.8 upwards leaves its lower edge 1.8 below the slot's.
                    float bx = x - 12.8f, by = y - 23.8f, bw = 82.8f, bh = 82.8f;
                    // The first idle frame sets the scale for all motions, so the body keeps one
                    // box size when the motion changes. While that picture is not available the
                    // base box is used.
                    const Sprite* first = fetchImage(motionFrameUrl(anim.bodyCode, "idle", anim.facing, 0));
                    if (first && first->scale > 1) scaleRectAboutCentre(first->scale, bx, by, bw, bh);
                    image(out, src, bx, by, bw, bh, dim);
                    drawn = true;
                } else if (anim.dead && anim.motion == "death") {
                    drawn = true;  // the death pose is not loaded yet: no body at all
                }
                // The idle loop fills in while the fight plays.
                for (int f = 0; f < 18; ++f) {
                    const std::string idle = motionFrameUrl(anim.bodyCode, "idle", anim.facing, f);
                    if (fetchImage(idle)) preloadUiImage(idle);
                }
            }
            if (!drawn) {
                image(out, sideA ? "web/pa-r-av-a.png" : "web/pa-r-av-b.png", x, y, kSlot, kSlot, dim);
                const std::string icon = iconImagePath(jsonStr(pet, "iconCode"));
                if (!icon.empty()) image(out, icon, x + 1, y + 1, kSlot - 2, kSlot - 2, dim);
            }

            std::string name = jsonStr(pet, "name");
            if (name.empty()) name = "Pet";
            // The width follows the name's length in bytes, within limits: 10 bytes ask for 63 and
            // get 68.6, 12 get 75.6, and 14 ask for 88.2 and get 83.9.
            const float w = std::clamp(6.3f * static_cast<float>(name.size()), 68.6f, 83.9f);
            // Plates face the middle of the field: side "a" has its plate to the right of the
            // slot, side "b" to the left, with a gap of 7.6 either way.
            const float px = sideA ? x + 64.8f : x - 7.6f - w;
            const char* align = sideA ? "left" : "right";
            // The plate's name is drawn bold: it is shortened as wide as bold letters run.
            out += arenaText(px, y + 11.8f, w, 12, 11, "#e8f2f4", ellipsizeBoldText(name, w, 11), align, true, false,
                             dim.c_str());
            image(out, "web/pa-r-hp.png", px, y + 26.7f, w, 6.7f, "");
            const double f = std::clamp(shown / hpMax, 0.0, 1.0);
            if (f > 0) {
                // Both limits belong to the lower picture: 20 of 100 HP takes the hpc fill and 45
                // of 100 the hpl one.
                const char* fill = f <= 0.2 ? "web/pa-r-hpc.png" : f <= 0.45 ? "web/pa-r-hpl.png" : "web/pa-r-hpg.png";
                // The fill keeps its full width and this box cuts it, so the picture is not
                // squeezed as HP falls. At w = 68.6 and f = 0.5 the box is 33.3 wide over a fill
                // of 66.6.
                out += "<div class=\"clip\" style=\"" +
                       boxStyleUnscaled(px + 1, y + 27.7f, static_cast<float>(f) * (w - 2), 4.7f) + "\">";
                image(out, fill, 0, 0, w - 2, 4.7f, "");
                out += "</div>";
            }
            // Uses the gliding value, so the figures count down together with the bar.
            out += arenaText(px, y + 34.3f, w, 11, 9.5f, "#8fb0c4",
                             fmtNumber(std::round(std::max(shown, 0.0))) + "/" + fmtNumber(std::round(hpMax)), align,
                             false, false, dim.c_str());
        }
    }

    // Speed shortens how long an effect lives, not the pace of its curve: at speed 2, kind 0 is
    // dropped after 0.15 seconds, with p at 0.5. It is a divisor, so it must be above zero.
    const double s = speed;
    for (auto it = effects.begin(); it != effects.end();) {
        const ReplayEffect& fx = *it;
        const double a = now - fx.startedAt;
        bool alive = true;
        switch (fx.kind) {
            case 0:
                alive = a < 0.3 / s;
                if (alive) {
                    // Capped at 1 because a speed below 1 lets the effect outlive 0.3 seconds; it
                    // then waits at its end point.
                    const float p = static_cast<float>(std::min(a / 0.3, 1.0));
                    const float cx = fx.x0 + p * (fx.x1 - fx.x0), cy = fx.y0 + p * (fx.y1 - fx.y0);
                    image(out, fx.magic ? "web/pa-fx-projm.png" : "web/pa-fx-proj.png", cx - 21.9f, cy - 21.9f, 43.8f,
                          43.8f, "");
                }
                break;
            case 1:
                // The cap of 0.45 keeps q below 1, so the size and opacity formulas stay within
                // their range at any speed.
                alive = a < std::min(0.52 / s, 0.45);
                if (alive) {
                    const double q = a / 0.45;
                    // Grows quickly and then slows, from 61 * 0.3 = 18.3 towards 61 * 3.4 = 207.4,
                    // while the opacity falls evenly from 0.95 to 0.
                    const float size = static_cast<float>(61 * (0.3 + 3.1 * (1 - (1 - q) * (1 - q))));
                    image(out, fx.magic ? "web/pa-fx-burstm.png" : "web/pa-fx-burst.png", fx.x0 - size / 2,
                          fx.y0 - size / 2, size, size, opacityStyle(0.95 * (1 - q)));
                }
                break;
            case 2:
                alive = a < std::min(0.38 / s, 0.34);
                if (alive) {
                    const double q = a / 0.34, e = 1 - (1 - q) * (1 - q);
                    double scale, opacity;
                    // The stroke opens from nothing to full size and opacity, then widens to 1.15
                    // as it fades; at e = 0.675 the scale is 1.075 and the opacity 0.5. The scale
                    // acts on the width alone, so the height stays 31.4.
                    if (e < 0.35) {
                        scale = opacity = e / 0.35;
                    } else {
                        scale = 1 + 0.15 * (e - 0.35) / 0.65;
                        opacity = 1 - (e - 0.35) / 0.65;
                    }
                    const float sc = static_cast<float>(scale);
                    image(out, "web/pa-fx-slash.png", fx.x0 - 40 * sc, fx.y0 - 15.7f, 80 * sc, 31.4f,
                          opacityStyle(opacity) + " transform: rotate(-35deg);");
                }
                break;
            default:
                alive = a < 1 / s + 0.09;
                if (alive) {
                    // The age is capped at 1 because the effect can live past one second; without
                    // the cap the squared term would grow again and pull e back.
                    const double e = 1 - (1 - std::min(a, 1.0)) * (1 - std::min(a, 1.0));
                    double scale, rise, opacity;
                    // The text swells to 1.15 of its size while rising 6, then settles to 1 and
                    // rises to 42 in all. It stays opaque until e = 0.7 and is gone at 1.
                    if (e < 0.15) {
                        const double r = e / 0.15;
                        scale = 0.6 + 0.55 * r;
                        rise = -6 * r;
                        opacity = r;
                    } else {
                        const double r = (e - 0.15) / 0.85;
                        scale = 1.15 - 0.15 * r;
                        rise = -6 - 36 * r;
                        opacity = e < 0.7 ? 1 : 1 - (e - 0.7) / 0.3;
                    }
                    const float font = static_cast<float>((fx.crit ? 26 : 18) * 0.953 * scale);
                    out += textDiv(fx.x0 - 60, fx.y0 + static_cast<float>(0.953 * rise), 120, 1.3f * font, font,
                                   fx.crit ? "#ffdf6a" : "#ffd0c0", fx.text, "center", true, 1.0f, false,
                                   (opacityStyle(opacity) + " font-effect: shadow(0 2dp #000);").c_str());
                }
                break;
        }
        // erase returns the element after the removed one, so the loop must not advance as well.
        // It also ends the life of fx, which is not used past this point.
        it = alive ? it + 1 : effects.erase(it);
    }
    out += "</div></div>";

    if (finished) {
        const double t = now - finishedAt;
        out += "<div style=\"" + boxStyleUnscaled(4.8f, 27.8f, 690, 305) + " background-color: #04080c8c;" +
               opacityStyle(std::min(t / 0.4, 1.0)) + "\"></div>";
        const double b = std::clamp(2 * t, 0.0, 1.0), e = 1 - (1 - b) * (1 - b);
        // The banner grows from 0.5 to 1.12 of its size at e = 0.6, then sinks back to 1; the two
        // parts meet at 1.12. b reaches 1 half a second after the end.
        const double scale = e < 0.6 ? 0.5 + 0.62 * e / 0.6 : 1.12 - 0.12 * (e - 0.6) / 0.4;
        // Any winner other than "a", a missing one included, shows the defeat banner.
        const bool won = jsonStr(fight, "winner") == "a";
        const float bw = static_cast<float>((won ? 213 : 239.7) * scale), bh = static_cast<float>(58.1 * scale);
        // The banner is placed by its centre so that it grows evenly; (349.8, 180.3) is the middle
        // of the field, 4.8 + 690 / 2 and 27.8 + 305 / 2.
        const float bx = 349.8f - bw / 2, by = 180.3f - bh / 2;
        const std::string fade = opacityStyle(b);
        image(out, won ? "web/pa-ban-win.png" : "web/pa-ban-lose.png", bx, by, bw, bh, fade);
        // The banner's word is text, so it reads in the player's language.
        out += textDiv(bx, by, bw, bh, static_cast<float>(std::max(26 * scale, 9.0)), won ? "#fff1b8" : "#f0d8d8",
                       won ? "Vitória" : "Derrota", "center", true, 1.0f, false,
                       (fade + " font-effect: shadow(0 2dp #000);").c_str());
    }

    out += richTextDiv(4.8f, 332.8f, 690, 30.5f, 12, "#dce9f4",
                       logLine.empty() ? "<span style=\"position:static; color:#8fb0c4;\">Pronto. Use Reproduzir ou "
                                         "Próximo.</span>"
                                       : logLine,
                       "center");

    const int total = roundCount();
    const bool open = roundsDone < total;
    // Null while rounds remain. The image helper takes a std::string, which must not be built from
    // a null pointer, hence the empty string in its place below.
    const char* faded = open ? nullptr : " opacity:0.50;";
    image(out, "web/pa-r-restart.png", 4.8f, 363.2f, 32.7f, 40, "");
    out += hitButton(4.8f, 363.2f, 32.7f, 40, "rrestart", "", 1.0f);
    image(out, "web/pa-r-play.png", 43.2f, 363.2f, 102.8f, 40, faded ? faded : "");
    out += labelWithIcon(43.2f, 363.2f, 102.8f, 40, autoPlay ? "pause" : "play", autoPlay ? "Pausar" : "Reproduzir",
                         false, faded);
    // After the last round the play and step buttons stay visible but faded, and lose their click
    // areas. Restart keeps its own.
    if (open) out += hitButton(43.2f, 363.2f, 102.8f, 40, "rplay", "", 1.0f);
    image(out, "web/pa-r-step.png", 151.8f, 363.2f, 87.1f, 40, faded ? faded : "");
    out += labelWithIcon(151.8f, 363.2f, 87.1f, 40, "play", "Próximo", true, faded);
    if (open) out += hitButton(151.8f, 363.2f, 87.1f, 40, "rstep", "", 1.0f);
    out += arenaText(244.6f, 377.2f, 60, 12, 11, "#9fb6c4", fmtNumber(roundsDone) + " / " + fmtNumber(total), "left");
    // The fraction is dropped before matching: a speed of 2.5 lights 2x, while 3 lights none of
    // the three.
    const int lit = static_cast<int>(std::trunc(speed));
    const struct {
        float x;
        int value;
        const char* label;
        const char* id;
    } speeds[] = {{526.3f, 1, "1x", "1"}, {561.7f, 2, "2x", "2"}, {597.2f, 4, "4x", "4"}};
    for (const auto& sp : speeds)
        control(out, sp.value == lit ? "web/pa-r-sp-on.png" : "web/pa-r-sp-off.png", sp.x, 363.2f, 31.6f, 40, sp.label,
                "rsp", sp.id);
    control(out, "web/pa-r-back.png", 634.5f, 362.3f, 60.3f, 40, "Voltar", "rback", "");
    out += hitButton(668, 2, 29, 28, "close", "", 1.0f);
    // Cleared even without a document: the pass has then still settled its state, and the markup
    // just stays in sceneMarkup.
    dirty = false;
    if (document) setRmlById(document, "dyn", out);
}

}  // namespace qz
