// The Forge's per-frame view: its timers (the automatic pick after a pull,
// the bag fingerprint, the data request give-up, the forging bar and the
// craft request) and, while the panel is dirty, the rebuild of the whole
// view as one text written into "dyn" when it changed.
#include "panels/forge/Forge.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "rml/Rml.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace qz {

namespace {

using json = nlohmann::json;

constexpr float kTabX[6] = {6.5f, 87.0f, 167.5f, 248.0f, 328.6f, 409.1f};
// Operation titles: bold, at a size that lets most of them stand whole in
// one line of the list.
constexpr float kOpFont = 9.0f;
// The tab names drawn over the tab graphics.
constexpr const char* kTabNames[6] = {"Forjar", "Equipamento", "Síntese", "Joias", "Celestial", "Mascote"};
// Seconds of the forging bar before "newMake" goes out, and of waiting for
// its reply before the craft is given up.
constexpr double kCraftDelay = 2.0;
constexpr double kCraftTimeout = 8.0;
constexpr double kSlowWriteMs = 12.0;

// Width of a word of an operation title as drawn in bold: characters of
// three or four bytes count as the letter b.
float opWordWidth(const std::string& word) {
    float w = 0;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t next = Forge::nextCodePoint(word, i, cp);
        w += Forge::glyphWidth(next - i >= 3 ? 'b' : cp) * kOpFont;
        i = next;
    }
    return w * Forge::kBoldWidth;
}

}  // namespace

std::string Forge::operationLabel(float x, float y, float w, float h, const std::string& title, bool selected) {
    std::string line1, line2;
    float used = 0;
    const float space = glyphWidth(32) * kOpFont * kBoldWidth;
    std::size_t start = 0;
    while (start <= title.size()) {
        std::size_t end = title.find(' ', start);
        if (end == std::string::npos) end = title.size();
        const std::string word = title.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        const float ww = opWordWidth(word);
        if (line2.empty() && (line1.empty() || used + space + ww <= w)) {
            if (!line1.empty()) {
                line1 += ' ';
                used += space;
            }
            line1 += word;
            used += ww;
        } else {
            if (!line2.empty()) line2 += ' ';
            line2 += word;
        }
    }
    if (h < 24) {
        line1 = fitText(title, w / kBoldWidth, kOpFont);  // a short row: one line, cut
        line2.clear();
    } else if (!line2.empty()) {
        line2 = fitText(line2, w / kBoldWidth, kOpFont);
    }
    const float blockH = line2.empty() ? 11.1f : 22.2f;
    const float y0 = y + (h - blockH) / 2;
    const char* colour = selected ? "#fff3c0" : "#ffe9a6";
    const std::string shadow = textShadow(1);
    std::string m = textDiv(x, y0, w, 11.1f, kOpFont, colour, line1, "left", true, 1, false, shadow.c_str());
    if (!line2.empty()) m += textDiv(x, y0 + 11.1f, w, 11.1f, kOpFont, colour, line2, "left", true, 1, false, shadow.c_str());
    return m;
}

std::string Forge::tabBody() {
    // The pages of the other operation tabs are drawn by their own builders
    // as they come; until then such a tab shows its operation list alone.
    if (tab == 1) return sealTabView();
    if (tab == 4) return celTabView();
    if (tab == 5) return petTabView();
    return {};
}

std::string Forge::operationList() {
    checkSide(tab);
    std::string m;
    if (tab == 5) m += tabBody();
    float y = tab == 5 ? 68.0f : 64.7f;
    for (const Operation& op : operationsOf(tab)) {
        const float h = isTallTitle(op.title) ? 28.4f : 20.5f;
        if (tab != 5) m += operationLabel(kOpLabelX, y, kOpLabelW, h, op.title, op.key == side);
        m += hitButton(13.4f, y, 95.7f, h, "side", op.key, 1);
        y += h + (tab == 1 ? 1.8f : 1.87f);
    }
    if (tab != 5) m += tabBody();
    return m;
}

std::string Forge::buildView() {
    // One material list for the whole rebuild, made when first asked for.
    struct Memo {
        Forge& forge;
        ~Memo() {
            forge.buildingView = false;
            forge.materialMemoMade = false;
            forge.materialMemo = nullptr;
        }
    } memo{*this};
    buildingView = true;
    std::string m;
    m.reserve(lastMarkup.size() + 1024);
    m += styledImgBox("web/forge-wide-" + std::to_string(tab == 3 || tab == 5 ? 2 : tab) + ".png", 0, 0, 750, 410, "");
    for (int i = 0; i < 6; ++i) {
        m += fgImgBox("tab" + std::to_string(i) + (i == tab ? "-on" : "-off"), kTabX[i], 28, 77.4f, 26, "");
        m += textDiv(kTabX[i], 28, 77.4f, 26, 11, i == tab ? "#2a1806" : "#ffe9a6", kTabNames[i], "center", false, 1, false,
                     "");
        m += hitButton(kTabX[i], 28, 77.4f, 26, "tab", std::to_string(i), 1);
    }
    if (dataLoaded) {
        if (tab == 0)
            m += craftingPage();
        else if (tab == 2)
            m += synthTabView();
        else if (tab == 3)
            m += jewelTabView();
        else if (tab == 1 || tab == 4 || tab == 5)
            m += operationList();
        if (classPickOpen) m += classChooser();
    } else {
        m += label(121, 160, 360, 14, 16, "#ffe9a6", "Carregando receitas...", "center", true, textShadow(1));
    }
    m += fgImgBox("close", 721, 5, 22, 22, "");
    m += hitButton(721, 5, 22, 22, "close", "", 1);
    return m;
}

void Forge::render() {
    const double t = now();
    autoPickPulled();
    const std::int64_t stamp = bagStamp();
    if (stamp != invStamp) {
        invStamp = stamp;
        dirty = true;
    }
    if (dataPending && dataAskedAt >= 0 && t - dataAskedAt > kDataGiveUp) {
        dataPending = false;  // a later preload may ask again
        dataAskedAt = -1;
        dirty = true;
    }
    if (craftStart >= 0 && !craftSent && t - craftStart >= kCraftDelay) {
        craftSent = true;
        craftSentAt = t;
        sendRpc("newMake", nlohmann::json::array({nullptr, craftArgs, craftId}));
    }
    if (craftStart >= 0) {
        if (!craftSent || t - craftSentAt < kCraftTimeout) {
            if (!dirty) {
                Rml::Element* fill = document ? document->GetElementById("craftfill") : nullptr;
                if (fill) {
                    char width[32];
                    std::snprintf(width, sizeof width, "%.2fdp", std::min(1.0, (t - craftStart) * 0.5) * 210.8);
                    fill->SetProperty("width", width);
                    return;
                }
                dirty = true;
            }
        } else {
            craftStart = -1;  // sent, and no reply came
            craftSent = false;
            dirty = true;
        }
    } else if (!dirty) {
        return;
    }
    dirty = false;
    dragItems.clear();
    listCells.clear();
    dropTargets.clear();
    applyMarkup(buildView());
}

float Forge::panelScale() { return readablePanelScale(*this, kMinFontDp); }

void Forge::applyMarkup(const std::string& markup) {
    if (markup == lastMarkup) return;
    lastMarkup = markup;
    const auto start = std::chrono::steady_clock::now();
    setRmlById(document, "dyn", withFontFloor(markup, kMinFontDp));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kSlowWriteMs)
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "FORJA: tela refeita em %.0f ms (%zu KB)", ms, markup.size() / 1024);
}

}  // namespace qz
