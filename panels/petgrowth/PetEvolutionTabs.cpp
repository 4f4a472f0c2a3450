// The feather and contract tabs of the evolution window. Feather: the ring of
// nine feather nodes coloured by lap, the aptitudes with what the feathers
// give now and next, the step's cost, rate and prayer protection, and the
// pet picker. Contract: the four contract kinds as level rings, the chosen
// kind's experience ring and bonuses, and the contract buttons.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetEvolution.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The order matches the positions in the pet's apt, bonus and delta arrays, which are read by the
// same index as the captions.
constexpr const char* kAptitudes[] = {"Força", "Qualif. físicas", "Agilidade", "Sabedoria", "Espírito"};

// The feather nodes' boxes (19.02 x 27.18 dp), clockwise from the top right.
constexpr float kNodes[9][2] = {{170.49f, 86.98f},  {194.05f, 126.84f}, {186.80f, 169.42f},
                                {154.19f, 196.60f}, {109.80f, 196.60f}, {76.28f, 169.42f},
                                {69.03f, 126.84f},  {92.58f, 87.89f},   {132.44f, 74.30f}};
// Indexed by lap, so the array's length and the cap of 2 in renderFeather belong together.
constexpr const char* kNodeIcons[] = {"4130220000209", "4130220000210", "4130220000211"};
constexpr const char* kPrayerIcon = "4030200180556";

// Ties a contract kind to its place in the state: key names the field with its level and exp the
// one with its experience. cx and cy are the top left corner of its ring's box, and none is the
// bonus line shown while the kind has no bonus to state.
struct ContractKind {
    const char* key;
    const char* exp;
    const char* label;
    float cx, cy;
    const char* none;
};
// The order is part of the data format. A kind's number is its index plus one, and that number
// picks the table's prop fields, the ring images and the argument of the "type" click, so a
// reordered row would show another kind's figures.
constexpr ContractKind kKinds[] = {{"hp", "hpExp", "HP", 147, 88.90f, "HP+0.00%"},
                                   {"speed", "speedExp", "Velocidade", 147, 215.70f, "Velocidade+0.00%"},
                                   {"physics", "physicsExp", "ATKFis", 83.60f, 152.30f, "AtaqueF+0.00%"},
                                   {"magic", "magicExp", "ATKMag", 210.40f, 152.30f, "AtaqueM+0.00%"}};
// From this level on a contract shows as finished: its big ring is full and the next-level text
// gives way to a notice. The small rings hold two image steps per level, so a changed value needs
// images to match.
constexpr int kTopLevel = 50;
// The feather button, as wide as its bold caption runs, ending 2 dp short of
// the next-step button's plate (392.7): that plate, drawn after it, would
// cover the caption's last letter.
constexpr float kFeatherX = 328.70f, kFeatherW = 62.0f;

// An id without a name here is shown as its plain number rather than left out.
std::string propertyName(int id) {
    switch (id) {
        case 1: return "HP";
        case 4: return "Ataque Físico";
        case 5: return "Ataque Mágico";
        case 11: return "Velocidade";
        default: return std::to_string(id);
    }
}

// The table is an object keyed by the level in decimal, so level 12 is looked up as "12". The row
// may be of any type; callers that need an object have to check, as contractPropText does.
const json* levelRow(const json& table, int level) {
    if (!table.is_object()) return nullptr;
    auto it = table.find(std::to_string(level));
    return it != table.end() ? &*it : nullptr;
}

// NaN becomes 0 and needs its own test, since std::clamp hands it on unchanged. Everything else,
// infinities included, is held within 2e9 either way, which fits a 32-bit int, before the cast
// that would otherwise be undefined.
int clampedInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -2e9, 2e9)));
}

// Has the same size as checkBox, so a mark placed at a box's coordinates sits exactly in it.
std::string checkMark(float x, float y) { return evoLabel(x, y, 11.80f, 12, 11, "#1a1a1a", "✓", "center", true); }

// The light square a check mark sits in.
std::string checkBox(float x, float y) {
    return evoBox(x, y, 11.80f, 12, "background-color: #f2ead8; border-width: 1dp; border-color: #8a7248;");
}

// A button's plate and caption, drawn under its click area.
std::string buttonFace(float x, float y, float w, float h, const char* caption, bool lit) {
    // This is only the look of a button. The caller adds a hitButton with the same rectangle, or
    // leaves it out when the button must not react.
    return evoBox(x, y, w, h,
                  std::string("border-radius: 3dp; border-width: 1dp; border-color: ") + (lit ? "#ffe08a" : "#6b5a33") +
                      "; background-color: " + (lit ? "#b8892e" : "#3a2a14") + ";") +
           evoLabel(x, y, w, h, 10.5f, lit ? "#fff6d0" : "#c9b98a", caption, "center", true);
}

// The captions of the feather tab's values and the frames behind its table.
std::string featherCaptions() {
    std::string out = evoBox(254, 89, 261, 104, "background-color: #0a0e1ccc; border-radius: 4dp;");
    const char* const heads[] = {"Aptidão", "Atual", "Bônus", "Próxima"};
    // Each column starts where the last one ends, 63.4 dp further on. The value columns in
    // renderFeather repeat these positions, so a shifted head needs its values shifted too.
    const float columns[] = {258, 321.40f, 384.80f, 448.30f};
    for (int i = 0; i < 4; ++i) out += evoLabel(columns[i], 91, 63.40f, 16, 11, "#ffe9a6", heads[i], "center", true);
    out += evoLabel(140, 238.30f, 62, 12, 11, "#c9b98a", "Mascote:", "right");
    out += evoLabel(40, 257.40f, 78, 12, 11, "#c9b98a", "Crescimento:", "right");
    out += evoLabel(326, 230.20f, 100, 14.70f, 11, "#c9b98a", "Poder Natural:", "right");
    out += evoLabel(326, 244.70f, 100, 14.70f, 11, "#c9b98a", "Custo:", "right");
    out += evoLabel(270, 259.20f, 88, 13, 11, "#c9b98a", "Sucesso:", "right");
    // The face of the plus button; its click area is added by renderFeather at the same rectangle,
    // whether or not there is a pet.
    out += evoBox(468.60f, 230.20f, 29.30f, 14.70f, "border-radius: 3dp; background-color: #2c3a66;");
    out += evoLabel(468.60f, 230.20f, 29.30f, 14.70f, 11, "#dfe8ff", "+", "center", true);
    out += checkBox(402.50f, 274.50f);
    out += evoLabel(417, 273.50f, 60, 14, 11, "#f8edc7", "Proteger");
    out += evoLabel(402, 288.50f, 80, 14, 11, "#c9b98a", "com Oração");
    return out;
}

// The captions of the contract tab's values, its check box and buttons.
std::string contractCaptions() {
    std::string out = evoLabel(300, 75.30f, 136, 13, 11, "#c9b98a", "Pedras de Contrato:", "right");
    out += evoLabel(296.50f, 261.50f, 113.30f, 13, 11, "#c9b98a", "Bônus atual", "center");
    out += evoLabel(405.20f, 276.30f, 114.10f, 13, 11, "#c9b98a", "Próximo nível", "center");
    out += evoLabel(380, 301.80f, 106, 13, 11, "#c9b98a", "Itens necessários:", "right");
    out += evoLabel(62, 313.50f, 220, 14, 11, "#ffe9a6", "Bônus dos contratos", "left", true);
    out += checkBox(303.70f, 319.40f);
    out += evoLabel(319, 318.40f, 190, 14, 11, "#f8edc7", "Completar com ouro se faltar");
    // The faces of the two contract buttons. renderContract lays its click areas over exactly
    // these rectangles, so both places have to change together.
    out += buttonFace(332.70f, 347.10f, 54.40f, 20.80f, "1 vez", true);
    out += buttonFace(394.30f, 347.10f, 88.80f, 20.80f, "10 vezes", true);
    return out;
}

}  // namespace

// Gives an empty string for level 0, a level outside the table or a row without content, and
// leaves the wording of that case to the caller. The kind is appended to the field names, so kind
// 3 reads prop3, propNum3 and extraNum3.
std::string PetEvolution::contractPropText(const json& table, int kind, int level, double classId) {
    const json* row = levelRow(table, level);
    if (level <= 0 || !row || !row->is_object() || row->empty()) return {};
    const std::string k = std::to_string(kind);
    const int id = clampedInt(evoNumField(*row, ("prop" + k).c_str()));
    double amount = evoNumField(*row, ("propNum" + k).c_str());
    // Class 5 alone gets the extra share: with 2.5 in propNum and 0.5 in extraNum it is shown 3,
    // every other class 2.5.
    if (classId == 5) amount += evoNumField(*row, ("extraNum" + k).c_str());
    return propertyName(id) + "+" + formatFixed2d(amount) + "%";
}

// Draws the fixed captions first and the values over them. The pet's part is skipped when
// selectedPet finds none, while the player's own amounts, the protection switch and the picker are
// drawn either way.
void PetEvolution::renderFeather(std::string& out) {
    const std::vector<const json*> pets = eligiblePets("feather");
    const json* pet = selectedPet("feather", featherPetId);
    const double np = jsonNumOr(data, "npPnt", 0);
    const double protectNum = jsonNumOr(data, "protectNum", 0);
    out += featherCaptions();
    if (pet) {
        const json& f = jsonObjectAt(*pet, "feather");
        const int round = jsonIntField(f, "round", 0), stage = jsonIntField(f, "stage", 0);
        const bool top = jsonBoolStrict(f, "top");
        for (int i = 0; i < 9; ++i) {
            // Nodes before the stage have been passed in this round and take its colour; the rest
            // still show the round before. With round 1 and stage 4, nodes 0 to 3 get lap 1 and
            // nodes 4 to 8 lap 0. In round 0 the rest come out at -1 and are left blank.
            const long long lap = i >= stage ? static_cast<long long>(round) - 1 : round;
            if (lap < 0) continue;
            // Laps beyond the third keep the last icon instead of reading past the array.
            out += imgBox(iconImagePath(kNodeIcons[std::min(lap, 2LL)]), kNodes[i][0], kNodes[i][1], 19.02f, 27.18f);
        }
        for (const auto& at : {std::pair{146.0f, 88.80f}, std::pair{201.30f, 183.90f}, std::pair{88.90f, 183.90f}})
            out += imgBox(iconImagePath("4130220000218"), at.first, at.second, 12.70f, 12.70f);
        out += evoLabel(204.70f, 238.30f, 48, 12, 10.5f, "#04fb04", ellipsizeText(jsonStr(*pet, "petName"), 48, 10.5f));
        // Rounded to hundredths before formatting, so 1.256 counts as 1.26; a growth rate that is
        // not finite is shown as 0.
        const double grow = evoNumField(*pet, "growRate");
        out += evoLabel(119.80f, 257.40f, 60, 12, 10.5f, "#04fb04",
                        formatFixed2d(std::isfinite(grow) ? std::round(grow * 100) / 100 : 0));
        // The written return type matters: without it the lambda would return a copy of the array.
        // The fallback is static so that the reference outlives the call, and a value that is no
        // array is caught later by jsonArrayNum.
        auto arrayOf = [&f](const char* key) -> const json& {
            static const json kNone = json::array();
            auto it = f.find(key);
            return it != f.end() ? *it : kNone;
        };
        const json &apt = arrayOf("apt"), &bonus = arrayOf("bonus"), &delta = arrayOf("delta");
        for (std::size_t j = 0; j < 5; ++j) {
            // Five rows of 16.4 dp from 108.5 end at 190.5, just inside the plate from
            // featherCaptions, which ends at 193. A sixth would stick out.
            const float y = 108.50f + 16.40f * static_cast<float>(j);
            // Centred on its column, 71 dp wide: "Qualif. físicas" is 70 dp long.
            out += evoLabel(254.0f, y, 71.40f, 16.40f, 10.5f, "#f8edc7", kAptitudes[j], "center");
            out += evoLabel(321.40f, y, 63.40f, 16.40f, 10.5f, "#f8edc7", fmtNumber(jsonArrayNum(apt, j)), "center");
            out += evoLabel(384.80f, y, 63.40f, 16.40f, 10.5f, "#04fb04", "+" + fmtNumber(jsonArrayNum(bonus, j)),
                            "center");
            out += evoLabel(448.30f, y, 63.40f, 16.40f, 10.5f, "#04fb04",
                            top ? "0" : "+" + fmtNumber(jsonArrayNum(delta, j)), "center");
        }
        // At the top there is no next step, so the cost reads 0 and is red regardless; below it,
        // red means that the step costs more than the Poder Natural at hand.
        const double cost = top ? 0 : jsonNumOr(f, "costNP", 0);
        out += evoLabel(428.80f, 244.70f, 60, 14.70f, 12, top || cost > np ? "#ff0000" : "#00ff00", fmtNumber(cost));
        if (!top) {
            out += evoLabel(359.90f, 259.20f, 50, 13, 12, "#04fb04", fmtNumber(jsonNumOr(f, "rate", 0)) + "%");
            const double need = jsonNumOr(f, "protectNeed", 0);
            // The note about protection appears only between the multiples of three: at stage 4 or
            // 5, but not at 0, 3 or 6. It is written as markup by hand because the amount needs a
            // colour of its own inside the sentence.
            if (stage % 3 != 0 && need > 0)
                out += "<div class=\"tx\" style=\"" + boxStyle(251.20f, 315.50f, 265.30f, 30, 1) + "font-size:" +
                       fmtFloat2(12) + "dp; line-height:" + fmtFloat2(14.6f) +
                       "dp; color:#ffffff; text-align:center; white-space:normal;\">Este Consumo<span "
                       "style=\"position: static; color:#ff0000;\">" +
                       escRml(fmtNumber(need)) + "</span>a Para evitar um declínio nas qualificações</div>";
        }
        out += buttonFace(kFeatherX, 346.90f, kFeatherW, 20.80f, "Emplumar", true);
        out += hitButton(kFeatherX, 346.90f, kFeatherW, 20.80f, "feather", "", 1);
        // The advance button with its click area exists only for a pmLevel above 0; without it the
        // plate is not drawn either.
        if (jsonNumOr(data, "pmLevel", 0) > 0) {
            out += evoBox(392.70f, 346.20f, 112.70f, 24.70f,
                          "decorator: image(web/petevo-feather-petevo-nextbtn.png fill);");
            out += evoLabel(393.40f, 346.90f, 108.70f, 20.80f, 11, "#ffe08a", "Avançar (ouro)", "center", true);
            out += hitButton(393.40f, 346.90f, 108.70f, 20.80f, "featherNext", "", 1);
        }
    } else {
        // Without a pet the button is drawn unlit under a dark veil and gets no click area, so
        // "feather" cannot be sent from here.
        out += buttonFace(kFeatherX, 346.90f, kFeatherW, 20.80f, "Emplumar", false);
        out += evoBox(kFeatherX, 346.90f, kFeatherW, 20.80f, "background-color: #000000a0; border-radius: 3dp;");
    }
    out += evoLabel(428.80f, 230.20f, 60, 14.70f, 12, "#04fb04", fmtNumber(np));
    out += hitButton(468.60f, 230.20f, 29.30f, 14.70f, "astro", "", 1);
    // The bound of 9e18 lies just under the largest 64-bit integer, which keeps the cast below
    // defined; a count that is not finite becomes 0.
    const double stack = std::isfinite(protectNum) ? std::trunc(std::clamp(protectNum, -9e18, 9e18)) : 0;
    // An item record put together on the spot, because withTip is given the item along with the
    // icon's markup. Only the stack size comes from the data.
    const json prayer = {{"templateId", 3911},
                         {"name", "Oração"},
                         {"iconCode", kPrayerIcon},
                         {"stackNum", static_cast<std::int64_t>(stack)}};
    out += withTip(imgBox(iconPath(kPrayerIcon), 366.30f, 276.50f, 28.80f, 28.80f), prayer);
    out += evoLabel(365.30f, 293.10f, 29, 12.20f, 10, "#ffffff", fmtNumber(protectNum), "right");
    if (protect) out += checkMark(402.50f, 274.50f);
    out += hitButton(400, 273, 70, 32, "protect", "", 1);
    out += renderPetPicker(pets, featherPetId, featherPage, 10, 5, 71.80f, 283.70f, 156, 354.80f, "pickFeather");
}

// Reads two objects: state holds the level and experience of each kind, table the requirements and
// bonuses per level. The rings and the bonus list cover all four kinds, the rest of the tab only
// the chosen one.
void PetEvolution::renderContract(std::string& out) {
    const json& contract = jsonObjectAt(data, "contract");
    const json& state = jsonObjectAt(contract, "state");
    const json& table = jsonObjectAt(contract, "table");
    const double classId = jsonNumOr(data, "classId", 0);
    // Clamped before use, as the number less one indexes kKinds directly.
    const int kind = std::clamp(contractType, 1, 4);
    const ContractKind& chosen = kKinds[kind - 1];
    const int level = jsonIntField(state, chosen.key, 0);
    const double exp = std::trunc(jsonNumOr(state, chosen.exp, 0));
    const bool atTop = level >= kTopLevel;
    // The row of the level to be reached holds the requirements: level 12 reads row 13. At the top
    // there is none above, so the last row is read and its requirement serves as the full count. A
    // missing row leaves null, tested at each use.
    const json* next = levelRow(table, atTop ? kTopLevel : level + 1);
    const int reqExp = next ? clampedInt(evoNumField(*next, "reqExp")) : 0;
    out += contractCaptions();

    for (int i = 1; i <= 4; ++i) {
        const ContractKind& k = kKinds[i - 1];
        const int lv = jsonIntField(state, k.key, 0);
        // Two image steps per level: level 7 uses number 14 and level 50 number 100. Level 0 would
        // give 0 and is raised to 1; the caption below still shows the level as it is.
        const int n = std::max(1, 2 * std::clamp(lv, 0, kTopLevel));
        out += imgBox("/flash-hud/petevo/circle" + std::to_string(i) + "_" + std::to_string(n) + ".png?v=1",
                      k.cx + 0.45f, k.cy + 0.45f, 62.51f, 62.51f);
        // Centred on its ring, a little wider than it: "Velocidade" is 66 dp long.
        out += evoLabel(k.cx - 3.30f, k.cy + 16.12f, 70.0f, 15, 12, "#ffffff", k.label, "center");
        out += evoLabel(k.cx, k.cy + 31.12f, 63.40f, 15, 12, "#ffffff", "lv" + std::to_string(lv), "center");
        out += hitButton(k.cx, k.cy, 63.40f, 63.40f, "type", std::to_string(i), 1);
    }
    for (int k = 1; k <= 4; ++k) {
        std::string text = contractPropText(table, k, jsonIntField(state, kKinds[k - 1].key, 0), classId);
        if (text.empty()) text = kKinds[k - 1].none;
        // Odd kinds go to the left column and even ones to the right, with 1 and 2 on the first
        // line and 3 and 4 on the second.
        const bool odd = k % 2 == 1;
        out += evoLabel(odd ? 62.0f : 182.40f, k <= 2 ? 329.90f : 344.55f, odd ? 118.0f : 125.0f, 14.65f, 9.965185f,
                        "#ffffff", text);
    }
    out += evoLabel(439, 75.30f, 40, 13, 12, "#ffff00", fmtNumber(jsonNumOr(data, "contractNum", 0)));
    out += evoLabel(296.50f, 97.90f, 220, 14.70f, 12, "#ffff00",
                    std::string(chosen.label) + " Contrato lv" + std::to_string(level), "center");
    // The two special cases come before the division, so a requirement of 0, as from a missing
    // row, gives an empty ring and not a division by zero.
    const float ratio = atTop ? 1.0f : reqExp <= 0 ? 0.0f : static_cast<float>(exp) / static_cast<float>(reqExp);
    // NaN is replaced and the ratio clamped before the cast to int. 30 of 80 gives 0.375 and so
    // image 37; a ratio of 0 still uses image 1, the lowest number asked for.
    const int ring = std::clamp(static_cast<int>(std::clamp(std::isnan(ratio) ? 0.0f : ratio, 0.0f, 1.0f) * 100), 1,
                                100);
    out += imgBox("/flash-hud/petevo/big" + std::to_string(kind) + "_" + std::to_string(ring) + ".png?v=1", 344.01f,
                  121.51f, 125.02f, 125.02f);
    // At the top the requirement stands on both sides of the slash, so the count looks complete
    // whatever experience is stored.
    const std::string need = std::to_string(reqExp);
    out += evoLabel(343.10f, 174.90f, 126.80f, 17.10f, 14, "#ffffff",
                    (atTop ? need : fmtNumber(exp)) + "/" + need, "center");
    out += evoLabel(296.50f, 275.70f, 113.30f, 13, 12, "#ffffff",
                    level > 0 ? contractPropText(table, kind, level, classId) : "Nenhum", "center");
    out += evoLabel(405.20f, 290.30f, 114.10f, 13, 12, "#ffffff",
                    atTop ? "Nível mais alto atingido" : contractPropText(table, kind, level + 1, classId), "center");
    out += evoLabel(488, 301.80f, 30, 13, 12, "#00ffff",
                    atTop ? "-" : fmtNumber(next ? evoNumField(*next, "reqNum") : 0));
    if (autoBuy) out += checkMark(303.70f, 319.40f);
    out += hitButton(300, 316, 210, 26, "autobuy", "", 1);
    // Both buttons send the same "contract" action and differ only in the argument, the number of
    // times.
    out += hitButton(332.70f, 347.10f, 54.40f, 20.80f, "contract", "1", 1);
    out += hitButton(394.30f, 347.10f, 88.80f, 20.80f, "contract", "10", 1);
}

}  // namespace qz
