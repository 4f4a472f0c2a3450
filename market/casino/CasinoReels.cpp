// The three reels of the slot machine: the strips a spin scrolls (random
// symbols, then the reel's three final ones), their markup of symbol cells
// and the ticks and thuds of the turning reels. The per-frame view scrolls
// the strips; this file only prepares and redraws them.
#include "game/Game.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "market/MarketState.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoLogic.h"
#include "market/casino/CasinoState.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Height of one symbol cell, dp.
constexpr float kCasinoCellHeight = 32.7f;

// Cells are numbered row by row as row * 3 + reel, 0 to 8, in held, locked and hit lists alike.
bool casinoHasCell(const std::vector<int>& cells, int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The symbol keys of the table, in table order, without empty ones; "s1"
// alone when the table has none.
std::vector<std::string> casinoSymbolKeys(const json& info) {
    std::vector<std::string> keys;
    const json* symbols = jsonFind(info, "symbols");
    if (symbols && symbols->is_array())
        for (const json& symbol : *symbols) {
            std::string key = jsonText(symbol, "key");
            if (!key.empty()) keys.push_back(std::move(key));
        }
    // Keeps the list non-empty: casinoSpinReels takes keys.front() and draws up to keys.size() -
    // 1, which would wrap around for an empty list.
    if (keys.empty()) keys.push_back("s1");
    return keys;
}

// The first entry with the key wins. The pointer refers into info, so it is valid only until info
// is replaced or changed.
const json* casinoSymbolOf(const json& info, const std::string& key) {
    const json* symbols = jsonFind(info, "symbols");
    if (!symbols || !symbols->is_array()) return nullptr;
    for (const json& symbol : *symbols)
        if (symbol.is_object() && jsonText(symbol, "key") == key) return &symbol;
    return nullptr;
}

std::string casinoCellFixed2(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

}  // namespace

// Starts every reel that is not fully held and returns the seconds until the last one stops, plus
// a 0.02 margin. Reels stop from left to right: normally after 0.9, 1.23 and 1.56 s, so 1.58 is
// returned; in turbo after 0.38, 0.5 and 0.62 s, giving 0.64. With all reels held the result is
// just 0.02.
double Game::casinoSpinReels(const std::vector<std::string>& target, const std::vector<int>& held) {
    CasinoState* cs = marketState->casinoState.get();
    if (!cs) return 0.0;
    const bool turbo = cs->turbo;
    const double base = turbo ? 0.38 : 0.9;
    const double step = turbo ? 0.12 : 0.33;
    const std::vector<std::string> keys = casinoSymbolKeys(cs->info);
    // The final grid is stored before the animation ends; casinoRedrawReels skips spinning reels,
    // so it doesn't show their result early.
    cs->grid = target;
    // A short target (never from the reply handling) is padded so that every
    // reel has its three cells.
    if (cs->grid.size() < 9) cs->grid.resize(9, keys.front());
    cs->hitCells.clear();
    double longest = 0.0;
    for (int r = 0; r < 3; ++r) {
        CasinoReel& reel = cs->reels[r];
        // The grid is stored by rows, so a reel's column is every third cell: reel 1 takes 1, 4
        // and 7.
        const std::vector<std::string> final = {cs->grid[static_cast<std::size_t>(r)],
                                                cs->grid[static_cast<std::size_t>(r + 3)],
                                                cs->grid[static_cast<std::size_t>(r + 6)]};
        // A reel with only one or two held cells still spins; those cells just get the lock mark
        // on its final rows.
        if (casinoHasCell(held, r) && casinoHasCell(held, r + 3) && casinoHasCell(held, r + 6)) {
            // Every cell of this reel is held: it stays and shows its symbols at once.
            reel.spinning = false;
            casinoReelRml(r, final, held, false);
            continue;
        }
        reel.strip.clear();
        // Random cells ahead of the final three: 16, 22 and 28 normally, 8, 11 and 14 in turbo, so
        // later reels scroll further.
        const int filler = turbo ? 3 * r + 8 : 6 * r + 16;
        std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
        for (int i = 0; i < filler; ++i) reel.strip.push_back(keys[pick(cs->rng)]);
        reel.strip.insert(reel.strip.end(), final.begin(), final.end());
        reel.heldCells = held;
        // The distance that brings the final three cells to where the strip's first three began:
        // reel 0 normally has 19 cells, so 16 * 32.7 = 523.2dp.
        reel.travel = static_cast<float>(reel.strip.size() - 3) * kCasinoCellHeight;
        reel.duration = r * step + base;
        reel.startedAt = gameTime;
        reel.spinning = true;
        // A negative time means not landed yet; casinoRedrawReels tests for it.
        reel.landedAt = -1.0;
        casinoReelRml(r, reel.strip, held, false);
        setPropertyById(marketState->casinoDoc, "s" + std::to_string(r), "top", "0dp");
        const double tickEvery = turbo ? 0.09 : 0.07;
        // All ticks are queued now at offsets t from the start, not frame by frame; 0.9 s at 0.07
        // gives 13. Each pitch also draws from the generator that picks the symbols.
        for (double t = 0.0; t < reel.duration; t += tickEvery)
            cs->synth.tone(randRange(cs->rng, 1400.0f, 1700.0f), 0.025, 'q', 0.025, t, 0.0);
        // The landing thud is queued for the moment the reel stops and gets deeper per reel: 150,
        // 138, then 126.
        cs->synth.tone(150.0 - 12.0 * r, 0.12, 't', 0.18, reel.duration, 0.0);
        cs->synth.noise(0.06, 0.06, reel.duration);
        longest = std::max(longest, reel.duration);
    }
    cs->synth.flush(casinoVolume(*this));
    return longest + 0.02;
}

void Game::casinoReelRml(int reel, const std::vector<std::string>& strip, const std::vector<int>& held, bool withHits) {
    CasinoState* cs = marketState->casinoState.get();
    if (!cs) return;
    const int n = static_cast<int>(strip.size());
    std::string markup;
    for (int i = 0; i < n; ++i) {
        // Only the last three entries are visible rows 0 to 2; in a 19-cell strip, i = 16 gives
        // row 0. Earlier entries come out negative and never get a hit or lock mark. A three-cell
        // strip maps straight to its rows.
        const int row = i - n + 3;
        bool hit = false, locked = false;
        if (row >= 0) {
            const int cell = row * 3 + reel;
            locked = casinoHasCell(held, cell);
            hit = withHits && casinoHasCell(cs->hitCells, cell);
        }
        markup += casinoCellRml(strip[static_cast<std::size_t>(i)], static_cast<float>(i) * kCasinoCellHeight, hit, locked);
    }
    setRmlById(marketState->casinoDoc, "s" + std::to_string(reel), markup);
}

std::string Game::casinoCellRml(const std::string& key, float top, bool hit, bool locked) {
    static const json kCasinoNoInfo = json::object();
    const CasinoState* cs = marketState->casinoState.get();
    const json* symbol = casinoSymbolOf(cs ? cs->info : kCasinoNoInfo, key);
    // Either the key "W" or a nonzero "wild" member makes a cell wild. Such a cell gets no image,
    // only its class for the style sheet.
    const bool wild = key == "W" || (symbol && jsonNumberOr(*symbol, "wild", 0.0) != 0.0);
    std::string classes = "cell";
    if (wild) classes += " wild";
    // A cell both hit and locked shows as hit.
    if (hit) classes += " hit";
    else if (locked) classes += " lock";
    std::string out = "<div class=\"" + classes + "\" style=\"top:" + casinoCellFixed2(top) + "dp;\"><div class=\"bg\"></div>";
    if (!wild && symbol) {
        std::string url = jsonText(*symbol, "iconUrl");
        // A direct iconUrl takes precedence; iconCode, as text or number, is only the fallback.
        // With neither, or with an unknown key, the cell keeps just its background.
        if (url.empty()) {
            const json& code = jsonMember(*symbol, "iconCode");
            if (code.is_string()) url = iconPath(jsonAsString(code));
            else if (code.is_number()) url = iconPath(std::to_string(jsonAsInt64(code, 0, kJsonNumbersOnly)));
        }
        if (!url.empty()) out += "<img src=\"" + escapeRml(url) + "\"/>";
    }
    out += "</div>";
    return out;
}

void Game::casinoRedrawReels() {
    CasinoState* cs = marketState->casinoState.get();
    if (!cs) return;
    if (cs->grid.size() < 9) return;
    for (int r = 0; r < 3; ++r) {
        const CasinoReel& reel = cs->reels[r];
        // Replacing a turning reel's markup would swap its long strip for three cells in
        // mid-scroll.
        if (reel.spinning) continue;
        casinoReelRml(r,
                      {cs->grid[static_cast<std::size_t>(r)], cs->grid[static_cast<std::size_t>(r + 3)],
                       cs->grid[static_cast<std::size_t>(r + 6)]},
                      cs->lockedCells, true);
        if (reel.landedAt < 0.0) setPropertyById(marketState->casinoDoc, "s" + std::to_string(r), "top", "0dp");
    }
}

}  // namespace qz
