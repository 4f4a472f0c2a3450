// The package choice window: the service lists what a package may give, the
// player picks one card (a turning costume figure or the icon previews it)
// and the package is used again with the chosen content's index. Without
// its document the same choice goes through the shared list dialog.
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/PackageChoiceState.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/GameHelpers.h"
#include "panels/ItemTipText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kDoubleClickSeconds = 0.45;
constexpr double kAutoTurnSeconds = 0.9;
constexpr double kManualTurnPauseSeconds = 5.0;

std::string fashionFrameUrl(const std::string& code, int facing) {
    return "/fashion-motions/" + code + "/idle/" + std::to_string(facing) + "/0.png?v=fashion-run-walkcycle-v11";
}

int intOf(const json& value, const char* key) { return clampToInt<int>(jsonNumOr(value, key, 0.0)); }

// The costume of the option for this player: its own sex's code first; a
// trailing ".0" of a number sent as text is not part of it, and "0" is none.
std::string optionResourceCode(const json& option, bool female) {
    std::string code = jsonFieldText(option, female ? "resCodeFemale" : "resCodeMale");
    if (code.empty()) code = jsonFieldText(option, female ? "resCodeMale" : "resCodeFemale");
    while (code.size() >= 3 && code.compare(code.size() - 2, 2, ".0") == 0) code.erase(code.size() - 2);
    if (code == "0") code.clear();
    return code;
}

// An id such as "12" or "-1": its leading decimal digits with an optional sign.
int leadingInt(const std::string& text) {
    return clampToInt<int>(static_cast<double>(std::strtoll(text.c_str(), nullptr, 10)));
}

int colourClass(int colour) { return std::clamp(colour, 0, 6); }

}  // namespace

void Game::packageChoiceOpen(const json& payload) {
    const json& body = payload.is_array() ? (payload.empty() ? payload : payload[0]) : payload;
    if (!body.is_object()) return;
    const std::int64_t instanceId = clampToInt<std::int64_t>(jsonNumOr(body, "instanceId", 0.0));
    if (instanceId <= 0) return;
    const json* options = jsonFind(body, "options");
    if (!options || !options->is_array() || options->empty()) return;
    const bool female = player.gender == 1;
    std::vector<PackageOption> list;
    for (const json& option : *options) {
        if (!option.is_object()) continue;
        PackageOption entry;
        entry.label = jsonFieldText(option, "label");
        entry.sub = jsonFieldText(option, "sub");
        if (const std::string code = jsonFieldText(option, "iconCode"); !code.empty()) entry.icon = iconPath(code);
        entry.resourceCode = optionResourceCode(option, female);
        entry.badge = jsonFieldText(option, "badge");
        entry.colour = intOf(option, "color");
        entry.index = intOf(option, "index");
        list.push_back(std::move(entry));
    }
    if (list.empty()) return;
    std::string title = jsonFieldText(body, "title");
    if (title.empty()) title = "Escolha 1 item";

    PackageChoiceState& pc = inventoryState->packageChoice;
    if (!pc.packageChoiceDocument && ui) {
        pc.packageChoiceDocument = ui->loadDocument("pack_choice.rml");
        if (pc.packageChoiceDocument)
            bindActions(pc.packageChoiceDocument, "",
                        [this](const std::string& act, const std::string& id) { packageChoiceAction(act, id); });
    }
    if (!pc.packageChoiceDocument) {
        SDL_Log("[pacote] janela de escolha indisponivel, usando a lista");
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<int> indexes;
        for (const PackageOption& o : list) {
            rows.emplace_back(o.label, o.sub);
            indexes.push_back(o.index);
        }
        listModal(title, "Escolha o que você quer receber deste pacote:", rows, "Receber",
                  [this, instanceId, indexes](int row) {
                      if (row < 0 || static_cast<std::size_t>(row) >= indexes.size()) return;
                      useBagItem(instanceId, json{{"choiceIndex", indexes[static_cast<std::size_t>(row)]}});
                  });
        return;
    }
    pc.packageOptions = std::move(list);
    pc.packageItemId = instanceId;
    pc.packageSelected = -1;
    pc.packagePreviewed = 0;
    pc.packageFacing = 0;
    pc.packageTurnTime = gameTime;
    pc.packageManualTurnTime = -10.0;
    setTextById(pc.packageChoiceDocument, "title", title);
    renderPackageChoice(true);
    ++pc.packageOpenCount;
    setClassById(pc.packageChoiceDocument, "win", "ra", pc.packageOpenCount % 2 != 0);
    setClassById(pc.packageChoiceDocument, "win", "rb", pc.packageOpenCount % 2 == 0);
    ui->showDocument(pc.packageChoiceDocument);
}

void Game::packageChoiceAction(const std::string& action, const std::string& id) {
    PackageChoiceState& pc = inventoryState->packageChoice;
    if (action == "outside" || action == "close" || action == "cancel") {
        if (pc.packageChoiceDocument && ui && ui->isDocumentVisible(pc.packageChoiceDocument))
            ui->hideDocument(pc.packageChoiceDocument);
    } else if (action == "go") {
        confirmPackageChoice();
    } else if (action == "opt") {
        const int p = leadingInt(id);
        if (p < 0 || static_cast<std::size_t>(p) >= pc.packageOptions.size()) return;
        if (p == pc.packageSelected && gameTime - pc.packageClickTime < kDoubleClickSeconds) {
            confirmPackageChoice();
            return;
        }
        if (p != pc.packagePreviewed) pc.packageFacing = 0;
        pc.packageClickTime = pc.packageTurnTime = gameTime;
        pc.packageSelected = pc.packagePreviewed = p;
        renderPackageChoice(false);
    } else if (action == "turn") {
        const int step = leadingInt(id) % 8;
        pc.packageManualTurnTime = gameTime;
        pc.packageFacing = ((pc.packageFacing + step) % 8 + 8) % 8;
        updatePackagePreview();
    }
}

void Game::confirmPackageChoice() {
    PackageChoiceState& pc = inventoryState->packageChoice;
    if (pc.packageSelected < 0 || static_cast<std::size_t>(pc.packageSelected) >= pc.packageOptions.size()) return;
    if (pc.packageChoiceDocument && ui) ui->hideDocument(pc.packageChoiceDocument);
    useBagItem(pc.packageItemId, json{{"choiceIndex", pc.packageOptions[static_cast<std::size_t>(pc.packageSelected)].index}});
}

void Game::renderPackageChoice(bool intro) {
    PackageChoiceState& pc = inventoryState->packageChoice;
    Rml::ElementDocument* doc = pc.packageChoiceDocument;
    if (!doc || pc.packageOptions.empty()) return;
    const int count = static_cast<int>(pc.packageOptions.size());
    pc.packagePreviewed = std::clamp(pc.packagePreviewed, 0, count - 1);
    pc.packageTips.clear();
    std::string cards;
    for (int i = 0; i < count; ++i) {
        const PackageOption& o = pc.packageOptions[static_cast<std::size_t>(i)];
        const int c = colourClass(o.colour);
        json tip{{"name", o.label}, {"color", c}, {"description", o.sub}};
        if (!o.icon.empty()) tip["iconPath"] = o.icon;
        const std::string key = std::to_string(i);
        pc.packageTips[key] = std::move(tip);
        cards += "<div class=\"card c" + std::to_string(c) + (i == pc.packageSelected ? " sel" : "") +
                 "\" data-act=\"opt\" data-id=\"" + key + "\" data-tip=\"" + key + "\">";
        cards += "<div class=\"glow\"></div><div class=\"ic c" + std::to_string(c) + "\">";
        if (!o.icon.empty()) cards += "<img src=\"" + escapeRml(o.icon) + "\"/>";
        cards += "</div><div class=\"txt\"><span class=\"nm\">" + escapeRml(o.label) + "</span>";
        if (!o.badge.empty()) cards += "<span class=\"badge\">" + escapeRml(o.badge) + "</span>";
        cards += "</div><span class=\"ck\"></span></div>";
    }
    setClassById(doc, "grid", "intro", intro);
    setRmlById(doc, "grid", cards);

    const PackageOption& shown = pc.packageOptions[static_cast<std::size_t>(pc.packagePreviewed)];
    const int stage = colourClass(shown.colour);
    for (int k = 1; k <= 5; ++k) setClassById(doc, "stage", "c" + std::to_string(k), k == stage);
    const bool figure = !shown.resourceCode.empty();
    if (figure) {
        setRmlById(doc, "pv", "<img class=\"body\" id=\"pvimg\" src=\"" +
                                  escapeRml(fashionFrameUrl(shown.resourceCode, pc.packageFacing)) + "\"/>");
    } else {
        setRmlById(doc, "pv", "<div class=\"bigicon\">" +
                                  (shown.icon.empty() ? std::string() : "<img src=\"" + escapeRml(shown.icon) + "\"/>") +
                                  "</div>");
    }
    setPropertyById(doc, "tl", "display", figure ? "block" : "none");
    setPropertyById(doc, "tr", "display", figure ? "block" : "none");
    setTextById(doc, "pname", shown.label);
    setRmlById(doc, "pbadge", shown.badge.empty() ? std::string() : "<span class=\"badge\">" + escapeRml(shown.badge) + "</span>");
    setTextById(doc, "psub", shown.sub);
    setClassById(doc, "go", "off", pc.packageSelected == -1);
}

void Game::updatePackagePreview() {
    PackageChoiceState& pc = inventoryState->packageChoice;
    Rml::ElementDocument* doc = pc.packageChoiceDocument;
    if (!doc || pc.packageOptions.empty()) return;
    const int shown = std::clamp(pc.packagePreviewed, 0, static_cast<int>(pc.packageOptions.size()) - 1);
    const std::string& code = pc.packageOptions[static_cast<std::size_t>(shown)].resourceCode;
    if (code.empty()) return;
    Rml::Element* image = doc->GetElementById("pvimg");
    if (!image) return;
    for (int f = 0; f < 8; ++f) preloadUiImage(fashionFrameUrl(code, f));
    const std::string url = fashionFrameUrl(code, pc.packageFacing);
    // Until the new frame is ready the previous one stays: turning never
    // shows an empty preview.
    if (image->GetAttribute("src", std::string()) != url && isUiImageReady(url)) image->SetAttribute("src", url);
}

void Game::packageChoiceTick() {
    PackageChoiceState& pc = inventoryState->packageChoice;
    static const std::string testFile = [] {
        const char* v = testHooks().packchoiceTest.get();
        return std::string(v ? v : "");
    }();
    const char* const testPick = testHooks().packchoicePick.get();
    static bool testDone = false;
    if (!testFile.empty() && !testDone && screenState == kScreenMap && gameTime > 10.0) {
        testDone = true;
        std::ifstream in(testFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const json payload = in ? jsonParse(text.str(), &error) : json(nullptr);
        if (!in || payload.is_discarded()) {
            SDL_Log("[pacote] arquivo de teste ignorado: %s", testFile.c_str());
        } else {
            packageChoiceOpen(payload);
            if (testPick) packageChoiceAction("opt", testPick);
        }
    }
    if (!pc.packageChoiceDocument || !ui || !ui->isDocumentVisible(pc.packageChoiceDocument) || pc.packageOptions.empty())
        return;
    if (gameTime - pc.packageManualTurnTime >= kManualTurnPauseSeconds && gameTime - pc.packageTurnTime >= kAutoTurnSeconds) {
        pc.packageTurnTime = gameTime;
        pc.packageFacing = (pc.packageFacing + 1) % 8;
        updatePackagePreview();
    }
}

}  // namespace qz
