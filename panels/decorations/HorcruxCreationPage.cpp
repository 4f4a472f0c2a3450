// The mystery-treasure tab's creation page: the recipe classes with the
// proficiency gathered in the chosen one, the chosen class's recipes (a
// click builds one; a locked one is greyed yet still asks the service), and
// the column of builds left, one more build for gold and the secret bag.
#include <cstddef>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Row pitch shared by the class and recipe lists, which both start at y 116.3. Rows are 19.1 high,
// so each leaves a gap of 2.6.
constexpr float kCreationRowStep = 21.7f;
constexpr float kRight = 308.4f;
constexpr float kRightW = 209.6f;

// Returns a reference, not a copy: either the array inside `record`, which must outlive the use,
// or the shared static empty one. Callers can loop over it without checking for a missing or
// mistyped member.
const json& arrayOrEmpty(const json& record, const char* key) {
    static const json kEmpty = json::array();
    const json& m = jsonMember(record, key);
    return m.is_array() ? m : kEmpty;
}

std::string wrapped(float y, float h, const char* colour, const std::string& text) {
    return textDiv(kRight, y, kRightW, h, 8.66f, colour, text, "center", false, 1.0f, true, "");
}

std::string columnButton(float y, const std::string& label, const std::string& act, const std::string& id) {
    return styledImgBox("web/hx-t3b-mbtn.png", kRight, y, kRightW, 19.1f, "") +
           textDiv(kRight, y, kRightW, 19.1f, 8.66f, "#ffe9a6", label, "center", true, 1.0f, false, "") +
           hitButton(kRight, y, kRightW, 19.1f, act, id, 1.0f);
}

}  // namespace

std::string Horcrux::mysteryCreationPage(const json& mystre) {
    const json& classes = arrayOrEmpty(mystre, "proficiency");
    const json& recipes = arrayOrEmpty(mystre, "recipes");
    std::string out;
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const json& c = classes[k];
        const int level = jsonIntField(c, "level", 1);
        // A class that carries no flag counts as locked. Its button is dimmed and gets an empty
        // action, which leaves it without a click area.
        const bool unlocked = jsonFlagOr(c, "unlocked", false);
        const std::string number = std::to_string(level);
        out += buildCategoryButton(55.3f, 116.3f + kCreationRowStep * static_cast<float>(k), 86.5f, 19.1f,
                                   level == mysteryClass, number + " Classe", unlocked ? "mclass" : "", number,
                                   !unlocked);
    }
    // The proficiency text hangs below the last class button, so it moves with the number of
    // classes: three classes put it at 116.3 + 3 * 21.7 = 181.4.
    const float yEnd = 116.3f + kCreationRowStep * static_cast<float>(classes.size());
    // The chosen class is looked up by place while its button is highlighted by "level", so entry
    // k has to carry level k + 1 for the two to agree. Testing for 1 or more first keeps a
    // negative value from turning into a huge index in the cast. With no match the empty object
    // yields "0/100".
    const bool known = mysteryClass >= 1 && static_cast<std::size_t>(mysteryClass) <= classes.size();
    const json chosen = known ? classes[static_cast<std::size_t>(mysteryClass - 1)] : json::object();
    out += textDiv(55.3f, yEnd, 86.5f, 12.1f, 8.66f, "#dcfbff", "Proficiencia:", "center", false, 1.0f, false, "");
    out += textDiv(55.3f, yEnd + 12.2f, 86.5f, 12.1f, 8.66f, "#ffe28a",
                   fmtNumber(jsonNumOr(chosen, "value", 0)) + "/" + fmtNumber(jsonNumOr(chosen, "need", 100)), "center",
                   true, 1.0f, false, "");

    int learnedCount = 0;
    float y = 116.3f;
    for (const json& r : recipes) {
        const bool learned = jsonFlagOr(r, "learned", false);
        // Counted before the class filter below, because the total shown in the right column
        // covers the recipes of all classes.
        if (learned) ++learnedCount;
        if (jsonIntField(r, "level", 0) != mysteryClass) continue;
        const std::string label = (learned ? "" : "[x] ") + stripMarkup(jsonStr(r, "name"));
        const std::string id = fmtNumber(jsonNumOr(r, "kind", 0));
        if (learned) {
            out += buildCategoryButton(163.7f, y, 122.9f, 19.1f, false, label, "mmake", id, false);
        } else {
            // A locked recipe is drawn by hand instead of through buildCategoryButton, as it needs
            // the grey look together with a live click area. It sends the same "mmake" and kind as
            // a learned one.
            out += "<div style=\"" + boxStyle(163.7f, y, 122.9f, 19.1f, 1.0f) +
                   " border-width: 0.9dp; border-color: #ff8a7a73; border-radius: 4dp; background-color: #2c2427f0;\">"
                   "</div>";
            out += textDiv(163.7f, y, 122.9f, 19.1f, 8.66f, "#9aa6ab", ellipsizeText(label, 116, 8.66f), "center", true,
                           1.0f, false, "");
            out += hitButton(163.7f, y, 122.9f, 19.1f, "mmake", id, 1.0f);
        }
        // Reached only by recipes of the chosen class, so skipped ones leave no holes in the list.
        y += kCreationRowStep;
    }

    out += textDiv(kRight, 97.6f, kRightW, 15, 9.526f, "#ffe28a",
                   "Construcoes restantes " + fmtNumber(jsonNumOr(mystre, "makesLeft", 0)) + "/" +
                       fmtNumber(jsonNumOr(mystre, "makesDaily", 10)),
                   "center", true, 1.0f, false, "");
    out += wrapped(116.3f, 24.3f, "#8fb7c4",
                   "Clique numa receita da lista para construir. Cada construcao consome os materiais da receita.");
    out += wrapped(143.2f, 24.3f, "#a8d8e4",
                   "Receitas ativadas: " + std::to_string(learnedCount) +
                       "/66. As trancadas abrem com o pergaminho de segredo dos bauns de Labirinto.");
    out += columnButton(171.8f, "Comprar +1 (" + fmtNumber(jsonNumOr(mystre, "extraCost", 20)) + " ouro)", "mextra", "");
    const json& bag = jsonMember(mystre, "bag");
    // The kind is tested first because size() of a JSON number or string is 1, which would show as
    // one item in the bag.
    const std::size_t bagSize = bag.is_array() || bag.is_object() ? bag.size() : 0;
    out += columnButton(195.2f, "Mochila Secreta (" + std::to_string(bagSize) + ")", "mtab", "2");
    // The class named here is text only; which class buttons can be clicked depends on each
    // class's own "unlocked" flag.
    out += wrapped(218.6f, 24.3f, "#a8d8e4",
                   "Classe liberada ate " + fmtNumber(jsonNumOr(mystre, "maxClass", 1)) +
                       " - encha a proficiencia para abrir a proxima.");
    return out;
}

}  // namespace qz
