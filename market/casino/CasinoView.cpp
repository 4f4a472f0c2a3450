// The casino window's per-frame view: keeps "casino.rml" in step with the
// casino record, runs the spin's presentation steps and animates the reels,
// paying lines and counters. Texts and banners are rebuilt only when the
// record is marked dirty.
#include "market/casino/CasinoView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "game/HarnessDoor.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "market/casino/CasinoFx.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The cabinet "win" as the fit to the screen measures it, in dp: its height
// takes in the mascot, which stands 79.2 dp over the cabinet's 408.6.
constexpr double kCasinoWinWidth = 198.0;
constexpr double kCasinoWinHeight = 408.6 + 79.2;
// A spin whose reply has not come after this long has failed.
constexpr double kCasinoSpinTimeout = 20.0;

// Centre of grid cell c on the "lines" layer, in dp. A cell past 8 keeps
// its column and lands on the last row.
void casinoCellCentre(int cell, double& x, double& y) {
    static const double kColumns[3] = {50.0, 150.0, 250.0};
    static const double kRows[3] = {37.0, 111.0, 185.0};
    // The factors scale the table's coordinates to the layer: cell 4 is column 1, row 1 and lands
    // at about (78.05, 50.10).
    x = kColumns[cell % 3] * 0.52033335;
    y = kRows[std::min(std::max(cell / 3, 0), 2)] * 0.45135134;
}

// A cell entry of a line: a number truncated, anything else cell 0; -1 for
// a cell before the grid, which the caller skips with its line.
int casinoLineCell(const json& entry) {
    if (!entry.is_number()) return 0;
    const double v = jsonAsDouble(entry, std::nan(""));
    // Only -1 and below are refused, since -0.5 truncates to cell 0. The cap of 1e6 on the next
    // line keeps the conversion to int in range.
    if (!std::isfinite(v) || v <= -1.0) return -1;
    return static_cast<int>(std::min(std::trunc(v), 1e6));
}

void casinoRunSteps(Game& game) {
    MarketState& m = *game.marketState;
    // The record is fetched again on every pass because a step may replace or drop it. Steps that
    // return 0 run one after another within the same frame.
    while (CasinoState* st = m.casinoState.get()) {
        if (st->steps.empty() || game.gameTime < st->nextStepAt) break;
        const std::function<double()> step = st->steps.front();
        // Removed before it runs: a step may push new steps to the front, as a big win does, or
        // destroy the queue altogether. Popping afterwards would then take the wrong entry.
        st->steps.pop_front();
        const double at = game.gameTime;
        double wait = 0.0;
        try {
            wait = step ? step() : 0.0;
        } catch (const std::exception& e) {
            // A failed step counts as a wait of 0, so the rest of the queue still runs, including
            // the step that clears `busy`.
            SDL_Log("CASSINO passo da apresentacao falhou: %s", e.what());
        }
        // The step may have replaced the record: the wait belongs to the
        // queue that holds the next step.
        if (CasinoState* now = m.casinoState.get()) now->nextStepAt = at + (std::isfinite(wait) ? wait : 0.0);
    }
}

void casinoFitWindow(Game& game, Rml::ElementDocument* doc, float& lastScale) {
    if (!game.renderer || !game.ui) return;
    const double r = game.ui->dpRatio();
    // The window may take 90% of the width and 95% of the height, and the tighter one decides. At
    // 1280 x 720 and a ratio of 1 the limits are 5.82 and 1.40, so the scale is 1.40.
    const double sx = (game.renderer->pixelWidth() / r) * 0.9 / kCasinoWinWidth;
    const double sy = (game.renderer->pixelHeight() / r) * 0.95 / kCasinoWinHeight;
    const float scale = static_cast<float>(std::clamp(std::min(sx, sy), 0.5, 1.6));
    // The transform is written only when the scale has changed, not on every frame.
    if (std::fabs(scale - lastScale) <= 0.001f) return;
    lastScale = scale;
    Rml::Element* win = doc->GetElementById("win");
    if (!win) return;
    // Within 3% of full size the window is drawn without a transform. data-zoom is updated in both
    // branches so that it agrees with what is drawn.
    if (std::fabs(scale - 1.0f) < 0.03f) {
        win->RemoveProperty("transform");
        win->SetAttribute("data-zoom", "1");
    } else {
        win->SetProperty("transform", "scale(" + formatFixed2(scale) + ")");
        win->SetAttribute("data-zoom", formatFixed2(scale));
    }
}

void casinoMascot(Game& game, CasinoState& st, Rml::ElementDocument* doc) {
    // Advances about 15 times a second at most; a negative frame skips the wait and starts over at
    // picture 0.
    if (!(game.gameTime - st.tigerFrameAt >= 0.066 || st.tigerFrame < 0)) return;
    st.tigerFrameAt = game.gameTime;
    st.tigerFrame = (st.tigerFrame + 1) % 26;
    if (st.tigerFrame < 0) st.tigerFrame = 0;
    Rml::Element* tiger = doc->GetElementById("tiger");
    if (!tiger) return;
    const std::string current = tiger->GetAttribute("src", std::string());
    const std::string path =
        st.silver ? "web/prata/tigre/" + std::to_string(st.tigerFrame) + ".png"
                  : readyFramePath("/npc-motions/2060100100015/idle/0/", st.tigerFrame, 26, ".png?v=npc-hd-v42",
                                   current);
    if (path != current) tiger->SetAttribute("src", path);
}

std::string casinoGridKey(const CasinoState& st, std::size_t cell) {
    return cell < st.grid.size() ? st.grid[cell] : std::string();
}

void casinoReels(Game& game, CasinoState& st, Rml::ElementDocument* doc) {
    for (int i = 0; i < 3; ++i) {
        CasinoReel& reel = st.reels[i];
        const std::string id = "s" + std::to_string(i);
        if (reel.spinning) {
            // A duration of 0 can give 0 / 0, and clamp lets NaN through. The isfinite checks
            // below then treat the reel as finished.
            const double t = std::clamp((game.gameTime - reel.startedAt) / reel.duration, 0.0, 1.0);
            // The last control value of 1.08 carries the strip slightly past its target before it
            // settles.
            const double e = cubicBezierEase(0.2, 0.0, 0.15, 1.08, std::isfinite(t) ? t : 1.0);
            setPropertyById(doc, id, "top", formatFixed2(-reel.travel * e) + "dp");
            if (std::isfinite(t) && t < 1.0) continue;
            reel.spinning = false;
            reel.landedAt = game.gameTime;
            const std::size_t c = static_cast<std::size_t>(i);
            // The long strip is swapped for the column's three final cells, so reel 1 shows cells
            // 1, 4 and 7. They are read from the grid at this moment, which has to hold the target
            // before the reel lands.
            game.casinoReelRml(i, {casinoGridKey(st, c), casinoGridKey(st, c + 3), casinoGridKey(st, c + 6)},
                               reel.heldCells, false);
        }
        if (reel.landedAt < 0.0) continue;
        // The bounce lasts 0.28 s. The offset goes from 6 to -3 in the first 60% and back to 0 in
        // the rest; a reel that has just landed begins it in the same frame.
        const double u = (game.gameTime - reel.landedAt) / 0.28;
        double offset = 0.0;
        if (u >= 1.0)
            reel.landedAt = -1.0;
        else if (u < 0.6)
            offset = 6.0 - 9.0 * cubicBezierEase(0.3, 1.6, 0.5, 1.0, u / 0.6);
        else
            offset = 3.0 * cubicBezierEase(0.3, 1.6, 0.5, 1.0, (u - 0.6) / 0.4) - 3.0;
        // This also runs in the frame that ends the bounce, which leaves the strip at exactly 0.
        setPropertyById(doc, id, "top", formatFixed2(offset * 0.442) + "dp");
    }
}

void casinoLines(Game& game, CasinoState& st, Rml::ElementDocument* doc) {
    if (st.linesShownAt < 0.0) return;
    bool animating = false;
    setRmlById(doc, "lines", casinoLinesRml(st.winLines, game.gameTime - st.linesShownAt, animating));
    // The finished markup stays in the document, and -2 stops it from being rebuilt every frame.
    if (!animating) st.linesShownAt = -2.0;
}

void casinoSetDisplay(Rml::ElementDocument* doc, const char* id, bool on) {
    setPropertyById(doc, id, "display", on ? "block" : "none");
}

void casinoRefresh(Game& game, CasinoState& st, Rml::ElementDocument* doc) {
    st.dirty = false;
    setTextById(doc, "gold", casinoNumberText(jsonNumberOr(st.info, "gold", 0.0)));
    setTextById(doc, "betval", casinoNumberText(st.bet));
    // During a count-up syncCasino writes this element every frame, so the plain message must not
    // overwrite it.
    if (!st.countUp) setTextById(doc, "wintext", st.message);
    setClassById(doc, "turbo", "on", st.turbo);
    setClassById(doc, "auto", "on", st.autoSpins > 0);
    setTextById(doc, "auto-l", st.autoSpins < 1 ? std::string() : "Auto " + std::to_string(st.autoSpins));
    // The picture is chosen only while the combo is due to show. The clamp to 2..5 limits which
    // file names can be asked for.
    if (st.lineCycleAt > game.gameTime)
        if (Rml::Element* combo = doc->GetElementById("combo"))
            combo->SetAttribute("src", casinoAssetDir() + "casino-combo" +
                                           std::to_string(std::min(std::max(st.lineCount, 2), 5)) + ".png");
    setTextById(doc, "tick-in", casinoTickerText(st.info));

    casinoSetDisplay(doc, "feat", st.featureBanner);
    if (st.featureBanner) {
        std::string picture;
        const json& symbols = jsonMember(st.info, "symbols");
        if (symbols.is_array())
            for (const json& s : symbols)
                if (s.is_object() && jsonText(s, "key") == st.bannerText) {
                    const std::string url = casinoSymbolPicture(s);
                    picture = url.empty() ? std::string() : "<img src=\"" + escapeRml(url) + "\"/>";
                }
        // An unknown symbol gives an empty text, which also removes the picture of an earlier
        // bonus.
        setRmlById(doc, "feat-pet", picture);
    }
    casinoSetDisplay(doc, "x10", st.multBanner);
    casinoSetDisplay(doc, "bw", !st.bigWinTier.empty());
    // All three classes are set or cleared, so none is left over from a previous win.
    for (const char* tier : {"big", "mega", "super"}) setClassById(doc, "bw", tier, st.bigWinTier == tier);
    if (!st.bigWinTier.empty())
        setTextById(doc, "bw-mult", casinoNumberText(jsonNumberOr(st.lastResult, "mult", 0.0)) + "x");
    casinoSetDisplay(doc, "pays", st.showPays);
    if (st.showPays) setRmlById(doc, "pays-rows", casinoPaytableRml(st.info));
}

}  // namespace

// iconUrl takes precedence over iconCode. With neither the result is empty, and callers leave out
// the image.
std::string casinoSymbolPicture(const json& symbol) {
    std::string url = jsonText(symbol, "iconUrl");
    if (url.empty()) {
        const std::string code = jsonText(symbol, "iconCode");
        if (!code.empty()) url = iconPath(code);
    }
    return url;
}

std::string casinoLinesRml(const json& lines, double elapsed, bool& animating) {
    animating = false;
    std::string rml;
    if (!lines.is_array()) return rml;
    int k = 0;
    for (const json& line : lines) {
        const json* cells = jsonFind(line, "cells");
        if (!cells || !cells->is_array()) continue;
        const int index = k++;
        // Each line starts 0.18 s after the one before and takes 0.45 s, so the second is drawn
        // from 0.18 to 0.63 s. Entries without a cell list take no turn.
        const double p = std::clamp((elapsed - 0.18 * index) / 0.45, 0.0, 1.0);
        // Set before the skip below, so lines still waiting for their turn keep the animation
        // going.
        if (p < 1.0) animating = true;
        std::vector<std::pair<double, double>> points;
        bool bad = false;
        for (const json& entry : *cells) {
            const int cell = casinoLineCell(entry);
            if (cell < 0) {
                bad = true;
                break;
            }
            double x = 0.0, y = 0.0;
            casinoCellCentre(cell, x, y);
            points.emplace_back(x, y);
        }
        // A cell before the grid has no place on it: the line is left out.
        if (bad || p <= 0.0 || points.size() < 2) continue;
        double total = 0.0;
        for (std::size_t j = 1; j < points.size(); ++j)
            total += std::hypot(points[j].first - points[j - 1].first, points[j].second - points[j - 1].second);
        // Eases out: halfway through its time a line already shows 75% of its length.
        double remaining = (1.0 - (1.0 - p) * (1.0 - p)) * total;
        for (std::size_t j = 1; j < points.size() && remaining > 0.0; ++j) {
            const double dx = points[j].first - points[j - 1].first;
            const double dy = points[j].second - points[j - 1].second;
            // The segment where the budget runs out is drawn in part, and the loop then ends. A
            // finished line from cell 0 to cell 4 is one bar about 61.83 dp long, turned by about
            // 32.7 degrees.
            const double w = std::min(remaining, std::hypot(dx, dy));
            const std::string style = "left:" + formatFixed2(points[j - 1].first) + "dp; top:" +
                                      formatFixed2(points[j - 1].second) + "dp; width:" + formatFixed2(w) +
                                      "dp; transform: rotate(" + formatFixed2(std::atan2(dy, dx) * 57.29578) +
                                      "deg);";
            // Two elements share the same geometry, with "lg" placed before "ln" so that it comes
            // first in document order.
            rml += "<div class=\"lg\" style=\"" + style + "\"></div><div class=\"ln\" style=\"" + style + "\"></div>";
            remaining -= w;
        }
    }
    return rml;
}

std::string casinoPaytableRml(const json& info) {
    std::string rml;
    const json& symbols = jsonMember(info, "symbols");
    if (!symbols.is_array()) return rml;
    int i = 0;
    for (const json& s : symbols) {
        if (!s.is_object()) continue;
        // Symbols fill two columns from left to right. Index 3 is the right column of the second
        // row, at left 92.7 and top 88.15.
        const double left = i % 2 == 1 ? 100.1 - 7.4 : 14.6 - 7.4;
        const double top = (i / 2) * 24.25 + 87.4 - 23.5;
        // Counted only for real symbols, so a skipped entry leaves no gap in the table.
        ++i;
        const bool wild = jsonText(s, "key") == "W" || jsonNumberOr(s, "wild", 0.0) != 0.0;
        std::string cell;
        if (wild) {
            cell = "<div class=\"ps w\"><div>WILD</div></div>";
        } else {
            const std::string url = casinoSymbolPicture(s);
            cell = "<div class=\"ps\">" + (url.empty() ? std::string() : "<img src=\"" + escapeRml(url) + "\"/>") +
                   "</div>";
        }
        rml += "<div class=\"pr\" style=\"left:" + formatFixed2(left) + "dp; top:" + formatFixed2(top) + "dp;\">" +
               cell + "<div class=\"pn tx\">" + escapeRml(jsonText(s, "name")) + "</div><div class=\"pm tx\">" +
               casinoNumberText(jsonNumberOr(s, "pay3", 0.0)) + "x</div></div>";
    }
    return rml;
}

std::string casinoTickerText(const json& info) {
    std::string text;
    const json& wins = jsonMember(info, "bigWins");
    if (wins.is_array())
        for (const json& w : wins) {
            // The separator goes between entries only, which also keeps an empty list empty for
            // the fallback text below.
            if (!text.empty()) text += "  \xC2\xB7  ";
            text += jsonText(w, "name") + " " + casinoNumberText(jsonNumberOr(w, "payout", 0.0)) + " (" +
                    casinoNumberText(jsonNumberOr(w, "mult", 0.0)) + "x)";
        }
    return text.empty() ? std::string("Seja o pr\xC3\xB3ximo grande ganhador!") : text;
}

void syncCasino(Game& game) {
    // Static, so the hook is read once, on the first call, and a later change has no effect.
    static const bool offline = testHooks().panelOffline.get() != nullptr;
    if (!game.marketState) return;
    MarketState& m = *game.marketState;

    callHarness(game, HarnessPoint::CasinoView);

    if (CasinoState* st = m.casinoState.get();
        st && st->awaitingSpin && game.gameTime - st->spinStartedAt > kCasinoSpinTimeout) {
        // A timeout is passed to the reply handler as a failed reply. This stands before the
        // visibility checks, so it also fires while the window is closed.
        SDL_Log("CASSINO giro sem resposta em %.0f s", kCasinoSpinTimeout);
        game.casinoRpcResult("casinoSlotSpin", false, json());
    }

    Rml::ElementDocument* doc = m.casinoDoc;
    if (!doc || !m.casinoState) return;
    const bool show = m.casinoState->open && (game.screenState == kScreenMap || offline);
    // The document is touched only when its visibility has to change; setting the dirty flag then
    // brings its texts up to date on the next shown frame.
    if (show != doc->IsVisible(false)) {
        if (show)
            game.ui->showWindow(doc);
        else
            doc->Hide();
        m.casinoState->dirty = true;
    }
    // Presentation steps run only while the window shows. Those that fall due in the meantime wait
    // in the queue and run once it is visible again.
    if (!show) return;

    callHarness(game, HarnessPoint::CasinoShown);
    casinoRunSteps(game);
    // A step may have dropped or replaced the record.
    CasinoState* st = m.casinoState.get();
    if (!st) return;

    // The ticker is measured before this frame's writes: its width is the
    // text's, which none of them changes, and measured after them it would
    // lay the whole cabinet out once more in the middle of the frame.
    if (Rml::Element* ticker = doc->GetElementById("tick-in")) {
        // The lower bound keeps the division below from hitting zero.
        const double s = std::max(static_cast<double>(game.ui ? game.ui->dpRatio() : 1.0f), 0.01);
        const double w = ticker->GetOffsetWidth();
        // The text crosses from 102.8 dp to minus its own width every 22 s, with w / s turning
        // pixels into dp. A 200 dp text is at -48.6 halfway through.
        ticker->SetProperty("left",
                            formatFixed2(102.8 - (std::fmod(game.gameTime, 22.0) / 22.0) * (w / s + 102.8)) + "dp");
    }
    casinoFitWindow(game, doc, m.casinoDocScale);
    casinoMascot(game, *st, doc);
    syncCasinoFx(doc, st->fx, st->rng, game.gameTime, st->busy);
    casinoReels(game, *st, doc);
    casinoLines(game, *st, doc);

    if (st->countUp) {
        // Runs every frame without the dirty flag, since the amount depends on the time alone.
        const double v = std::round(game.casinoTween(st->countUpTarget, st->countUpStart, st->countUpDuration));
        setRmlById(doc, "wintext", "Ganho <span>" + casinoNumberText(v) + "</span>");
    }
    if (!st->bigWinTier.empty())
        setTextById(doc, "bw-amt",
                    casinoNumberText(std::round(game.casinoTween(st->bigWinAmount, st->bigWinStart, st->bigWinDuration))));

    casinoSetDisplay(doc, "combo", st->lineCycleAt > game.gameTime);

    // Comes last, so changes made by this frame's steps are already visible in the same frame.
    if (st->dirty) casinoRefresh(game, *st, doc);
}

}  // namespace qz
