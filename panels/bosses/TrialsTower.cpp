// The trials tower panel: its actions and calls, the one rule by which a
// reply is adopted, and the main view with its weekly and rules tables.
#include "panels/bosses/TrialsTower.h"

#include "panels/bosses/BossDaily.h"

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cctype>

namespace qz {

using json = nlohmann::json;

// Indexed by floor number less one. The brackets mark neighbouring literals that join into one
// entry; a comma between them would shift the texts of the later floors.
const char* const kTrialsFloorTexts[kTrialsFloors] = {
    ("Danatos, um dos primeiros chefes das trevas do continente, com forte poder destrutivo e capacidade de "
     "reverter o tempo e o espaço!"),
    "Embora não haja poder mágico para controlar o vento, ele ainda pode obter o misterioso poder regenerativo.",
    ("Orlando também é controlado pelas sombras, apenas para se dispersar. A fonte da escuridão pode acabar com "
     "isso."),
    ("Bayless e Otis são as elites dos primeiros cavaleiros sagrados, e suas almas são convocadas pelos anciãos "
     "como os heróis mais fortes da raça humana."),
    "O deus do mal Hakkas, que existe no infinito caminho perdido, é apenas uma projeção mágica.",
};

// Each line is paired by index with a box in rulesView, so a longer text may need a taller box
// there.
const char* const kTrialsRuleLines[4] = {
    "1. Nível 130 e acima: os jogadores têm 5 chances de entrar no desafio todos os dias.",
    "2. Entre os 5 níveis, só pode subir após passar o anterior.",
    "3. Cada nível tem diferentes requisitos de tempo e vida para conseguir as estrelas.",
    ("4. As recompensas são de 3 tipos: primeira vez (ao matar pela primeira vez), semanal (recebe semanalmente) "
     "e de conquista (ao alcançar as conquistas)."),
};

namespace {

// Only the JSON boolean true sets a flag: the service's 1 or "true" do not.
bool flagSet(const json& entry, const char* key) {
    return jsonBool(entry, key);
}

int wholeOf(const json& entry, const char* key, double fallback = 0) {
    // A number beyond the int range is held at its limit, since converting it directly would be
    // undefined.
    return clampToInt<int>(jsonNumOr(entry, key, fallback));
}

// The result is an array in every case, so callers can take its size and loop without checking
// what the service sent.
json listOf(const json& entry, const char* key) {
    if (!entry.is_object()) return json::array();
    auto it = entry.find(key);
    return it != entry.end() && it->is_array() ? *it : json::array();
}

std::string trialsLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                  const char* align, bool bold, bool wrap) {
    return textDiv(x, y, w, h, fontSize, colour, text, align, bold, 1, wrap, "");
}

std::string artImage(const std::string& src, float x, float y, float w, float h) {
    // The path enters the attribute as it stands, which is why mainView escapes the one it gets
    // from iconPath.
    return "<img class=\"art\" src=\"" + src + "\" style=\"" + boxStyle(x, y, w, h, 1) + "\"/>";
}

std::string placedButton(const char* cls, const char* act, float x, float y) {
    // Only the position is written here; the size is left to the class.
    return std::string("<button class=\"") + cls + "\" data-act=\"" + act + "\" style=\"left:" + fmtFloat2(x) +
           "dp; top:" + fmtFloat2(y) + "dp;\"/>";
}

}  // namespace

std::string trialsButton(float x, float y, float w, float h, const std::string& text, bool active,
                         const std::string& act, float fontSize) {
    // An inactive button has neither the "hit" class nor an action name, so it carries nothing for
    // the action handler.
    std::string out = active ? "<button class=\"btn hit\" data-act=\"" + act + "\"" : "<button class=\"btn off\"";
    // The line height follows the button's height less 3 dp: a 21 dp button gets 18 dp.
    out += " style=\"" + boxStyle(x, y, w, h, 1) + " line-height:" + fmtFloat2(h - 3) +
           "dp; font-size:" + fmtFloat2(fontSize) + "dp;\">";
    return out + escRml(text) + "</button>";
}

// The limits themselves belong to the lower grade: 65 gives two stars and 66 three, 50 gives one
// and 51 two, 1 gives none and 2 one.
int trialsStars(int score) {
    if (score > 65) return 3;
    if (score > 50) return 2;
    if (score > 1) return 1;
    return 0;
}

// Reads an optional sign and the leading digits, and ignores whatever follows. "3" gives 3, "12x"
// gives 5, and "-2", "abc" and an empty id give 1, so the result always fits the floor tables.
int trialsFloorOfId(const std::string& id) {
    std::size_t i = 0;
    bool negative = false;
    if (i < id.size() && (id[i] == '-' || id[i] == '+')) negative = id[i++] == '-';
    long long value = 0;
    // The cast matters because isdigit is undefined for a negative char, which a byte of accented
    // text can be.
    for (; i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])); ++i) {
        value = std::min<long long>(value * 10 + (id[i] - '0'), 1000000);  // far past 5: the clamp decides
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, 1, kTrialsFloors));
}

TrialsPanel::~TrialsPanel() = default;

float TrialsPanel::panelScale() {
    const HudColumnDp column = hudColumnBeside(*this);
    return readableBossPanelScale(width(), height(), screenWidthDp(), screenHeightDp(), autoEnlarge(), &column);
}

// Floors count from 1. An unloaded state, a missing list or a number out of range yields an empty
// object, on which flags read false and numbers take their fallback, so the views need no separate
// check.
json TrialsPanel::floorEntry(int k) const {
    const json floors = data.is_object() && data.contains("floors") ? data["floors"] : json();
    // The lower bound is tested before the cast, which would turn a negative floor into a huge
    // index.
    if (!floors.is_array() || k < 1 || static_cast<std::size_t>(k) > floors.size()) return json::object();
    return floors[static_cast<std::size_t>(k - 1)];
}

// Both overlays are closed, but the chosen floor and the last state stay, so the panel can be
// drawn before the reply to the call below.
void TrialsPanel::opened() {
    weeklyShown = false;
    rulesShown = false;
    dirty = true;
    sendRpc("trialsPanelInit", json::array({nullptr}));
}

// Actions that only change the view set the dirty flag themselves. Those that call the service
// change nothing here; their effect shows once rpc adopts the reply.
void TrialsPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "floor") {
        selectedFloor = trialsFloorOfId(id);
        dirty = true;
    } else if (act == "start") {
        sendRpc("trialsStart", json::array({selectedFloor}));
    } else if (act == "first") {
        sendRpc("trialsFirstKillAwardTake", json::array({selectedFloor}));
    } else if (act == "weekly") {
        weeklyShown = true;
        dirty = true;
    } else if (act == "take") {
        sendRpc("trialsAwardTake", json::array({nullptr}));
    } else if (act == "rules") {
        rulesShown = true;
        dirty = true;
    } else if (act == "helper") {
        sendRpc("trialsTimerAward", json::array({nullptr}));
    } else if (act == "back") {
        // One action closes both overlays, so the weekly view's corner button and the OK of the
        // rules share it.
        weeklyShown = false;
        rulesShown = false;
        dirty = true;
    }
}

void TrialsPanel::rpc(const std::string& method, bool ok, const json& result) {
    // rfind from position 0 is a prefix test, so the replies to all the calls made in action and
    // opened pass through the same rule.
    if (!ok || method.rfind("trials", 0) != 0) return;
    json payload = unwrapResultCopy(result);
    // A reply without "floors" is not a state. Adopting it would blank the whole panel, so it is
    // dropped and the old state stays.
    if (!payload.is_object() || !payload.contains("floors")) return;
    // Must be taken before the new state moves in, or the first load could not be told from a
    // later one.
    const bool wasEmpty = !data.is_object() || data.empty();
    data = std::move(payload);
    // floorEntry already reads the new state here. A chosen floor survives a refresh while it is
    // unlocked; with floor 4 chosen and now locked, the choice falls back to 1.
    if (wasEmpty || !flagSet(floorEntry(selectedFloor), "unlocked")) selectedFloor = 1;
    dirty = true;
}

std::string TrialsPanel::rewardSlot(float x, float y, const json& item, bool tip) {
    const std::string icon = iconPath(jsonStr(item, "iconCode"));
    std::string out = "<div class=\"slot\" style=\"" + boxStyle(x, y, 34, 34, 1) + "\">";
    if (!icon.empty()) out += "<img src=\"" + escRml(icon) + "\"/>";
    // A missing quantity counts as 1, and the number is drawn only from 2 up.
    const int quantity = wholeOf(item, "quantity", 1);
    if (quantity > 1) out += "<div class=\"num\">" + std::to_string(quantity) + "</div>";
    out += "</div>";
    // The tip zone is a separate area laid over the slot, so it can be left out while an overlay
    // covers the slot.
    if (tip) out += tipZone(x, y, 34, 34, item);
    return out;
}

std::string TrialsPanel::mainView() {
    // Until the first state arrives, the floors are drawn from empty entries and the count of
    // remaining attempts is left out.
    const bool loaded = data.is_object() && data.contains("floors");
    const json selected = floorEntry(selectedFloor);
    std::string out = "<div class=\"tab\" style=\"left:13dp; top:43dp;\">Desafio um</div>";
    out += artImage(escRml(iconPath("4130220000388")), 13, 63, 593, 343);
    for (int k = 1; k <= kTrialsFloors; ++k) {
        const auto [x, y] = kTrialsFloorPlaces[k - 1];
        const json entry = floorEntry(k);
        // Before loading, floor 1 is pictured as open and the others as locked; the start button
        // stays off all the same, as it also requires a loaded state.
        const bool unlocked = loaded ? flagSet(entry, "unlocked") : k == 1;
        // The frame is 10 dp larger than the 163 x 75 picture on each side and comes before it in
        // the markup, so the picture covers its middle.
        if (k == selectedFloor) out += artImage("web/trials/sel.png", x - 10, y - 10, 183, 95);
        out += artImage("web/trials/f" + std::to_string(k) + (unlocked ? ".png" : "x.png"), x, y, 163, 75);
        static constexpr float starX[3] = {48, 73, 97};
        const int stars = trialsStars(wholeOf(entry, "score"));
        for (int s = 0; s < stars; ++s) out += artImage("web/trials/star.png", x + starX[s], y + 44, 20, 20);
        // Locked floors can be chosen too, which lets the player read their description and
        // rewards. The id passes through trialsFloorOfId on its way back.
        out += hitButton(x + 8, y + 4, 147, 66, "floor", std::to_string(k), 1);
    }
    out += placedButton("week hit", "weekly", 340, 80);
    out += trialsLabel(408, 83, 195, 18, 12, "#f6fbcd", "Descrição do nível", "center", true, false);
    // Relies on the chosen floor lying between 1 and 5; action clamps it and rpc only ever sets it
    // to 1.
    out += trialsLabel(403, 105, 191, 96, 10.5f, "#ffffff", kTrialsFloorTexts[selectedFloor - 1], "left", false, true);
    out += trialsLabel(408, 206, 195, 18, 12, "#f6fbcd", "Primeira vitória", "center", true, false);
    const json first = listOf(selected, "first");
    static constexpr float firstX[5] = {401, 441, 479, 518, 557};
    // The slots of the main view lie beneath any overlay, so their tips are switched off while one
    // is shown.
    const bool tips = !weeklyShown && !rulesShown;
    // Rewards past the fifth are not drawn, as there are only five places.
    for (std::size_t i = 0; i < first.size() && i < 5; ++i) out += rewardSlot(firstX[i], 242, first[i], tips);
    const bool firstTaken = flagSet(selected, "firstTaken");
    // The label depends only on whether the reward was taken, while the button works only if the
    // floor was also passed.
    out += trialsButton(459, 284, 70, 21, firstTaken ? "Recebido" : "Receber",
                        flagSet(selected, "passed") && !firstTaken, "first", 10.5f);
    if (loaded) {
        // The difference is taken in floating point and then held to the int range and to zero: 5
        // and 2 leave 3, 2 and 5 leave 0.
        const int left = std::max(0, clampToInt<int>(jsonNumOr(data, "m", 0) - jsonNumOr(data, "n", 0)));
        out += trialsLabel(398, 329, 202, 18, 11.5f, "#f6fbcd", "Desafios restantes: " + std::to_string(left), "center",
                     true, false);
    }
    out += trialsButton(451, 353, 104, 40, "Inserir desafio", loaded && flagSet(selected, "unlocked"), "start", 12);
    out += "<div class=\"link\" style=\"" + boxStyle(305, 343, 84, 26, 1) + "\">Assistente de<br/>avaliação</div>";
    out += hitButton(305, 343, 84, 26, "helper", "", 1);
    out += "<div class=\"link\" style=\"" + boxStyle(305, 377, 84, 14, 1) + "\">Regras de jogo</div>";
    // The click area reaches 2 dp above and below the 14 dp text, which makes the thin line easier
    // to hit.
    out += hitButton(305, 375, 84, 18, "rules", "", 1);
    return out;
}

std::string TrialsPanel::weeklyView() {
    // A missing value reads as 0, which matches no row and leaves the claim button off.
    const int weeklyFloor = wholeOf(data, "weeklyFloor");
    const bool weeklyTaken = flagSet(data, "weeklyTaken");
    std::string out = "<div class=\"veil\"></div>";
    out += artImage("web/vframe-trialsaward.png", 128.5f, 26.5f, 363, 367);
    out += trialsLabel(145.5f, 68.5f, 80, 22, 12, "#f6fbcd", "Progresso", "center", true, false);
    out += trialsLabel(225.5f, 68.5f, 250, 22, 12, "#f6fbcd", "Recompensa", "center", true, false);
    for (int k = 1; k <= kTrialsFloors; ++k) {
        // Rows are 48 dp high with gaps of 4: the fifth starts at 300.5 and ends at 348.5, just
        // above the note at 356.5.
        const float y = 92.5f + 52.0f * static_cast<float>(k - 1);
        out += std::string("<div class=\"") + (k == weeklyFloor ? "row on" : "row") + "\" style=\"" +
               boxStyle(145.5f, y, 330, 48, 1) + "\"></div>";
        out += trialsLabel(145.5f, y, 80, 48, 12, "#ffffff", "1-" + std::to_string(k), "center", true, false);
        const json weekly = listOf(floorEntry(k), "weekly");
        // Six slots are the most a row holds: the sixth spans 432.5 to 466.5, and the row ends at
        // 475.5.
        for (std::size_t j = 0; j < weekly.size() && j < 6; ++j) {
            // The 7 dp offset centres a 34 dp slot in its 48 dp row.
            out += rewardSlot(232.5f + 40.0f * static_cast<float>(j), y + 7, weekly[j], !rulesShown);
        }
    }
    out += trialsLabel(145.5f, 356.5f, 205, 30, 9.5f, "#f6fbcd", "Apenas uma recompensa por semana (padrão maior)",
                 "center", false, true);
    // A taken reward wins over a waiting one; with no floor reached the button shows just the word
    // for reward and stays off.
    const char* claim = weeklyTaken ? "Recebido" : weeklyFloor != 0 ? "Receber" : "Recompensa";
    out += trialsButton(390.5f, 360.5f, 80, 22, claim, weeklyFloor >= 1 && !weeklyTaken, "take", 10.5f);
    out += placedButton("xbtn hit", "back", 465.5f, 22.5f);
    return out;
}

std::string TrialsPanel::rulesView() {
    std::string out = "<div class=\"veil\"></div><div class=\"help\" style=\"" + boxStyle(130, 70, 360, 280, 1) +
                      "\"></div>";
    out += trialsLabel(130, 80, 360, 22, 13, "#fff0b8", "Regras de jogo", "center", true, false);
    static constexpr float ruleBoxes[4][4] = {
        {148, 112, 324, 34}, {148, 148, 324, 34}, {148, 180, 324, 34}, {148, 216, 324, 62}};
    for (int i = 0; i < 4; ++i) {
        // Bound by reference so that the four numbers keep their array type; they are left, top,
        // width and height.
        const auto& b = ruleBoxes[i];
        out += trialsLabel(b[0], b[1], b[2], b[3], 11, "#e8eefc", kTrialsRuleLines[i], "left", false, true);
    }
    out += trialsButton(270, 308, 80, 26, "OK", true, "back", 12);
    return out;
}

void TrialsPanel::render() {
    // Without a document the flag stays raised, so the panel is drawn as soon as one is there.
    if (!dirty || !document) return;
    dirty = false;
    std::string markup = mainView();
    // The overlays are appended to a complete main view, the rules last, so they follow in
    // document order whatever they cover.
    if (weeklyShown) markup += weeklyView();
    if (rulesShown) markup += rulesView();
    // Added after the overlays, so that closing the panel is offered in every view and the button
    // follows the veils.
    markup += "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:588dp; top:-4dp;\"/>";
    setRmlById(document, "dyn", markup);
}

}  // namespace qz
