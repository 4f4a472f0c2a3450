// What a recipe or an operation consumes, with the counts the bag holds, and
// the bag stacks a craft takes for the colours the player chose: one stack
// per requirement, never pieces of two stacks combined.
#include "panels/forge/Forge.h"

#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <map>

namespace qz {

namespace {

using json = nlohmann::json;

}  // namespace

// Turns each requirement into a display row with the number required, the number held and the data
// for its tip. The rows keep the order of the list, and a template listed twice gives two rows,
// which assignCraftMaterials then serves one after the other.
std::vector<Forge::MaterialNeed> Forge::materialNeeds(const json& operation) const {
    std::vector<MaterialNeed> out;
    const json templates = jsonAsObject(jsonMember(data, "materialTemplates"));
    const json requirements = jsonArrayOrEmpty(jsonMember(operation, "requirements"));
    if (requirements.empty()) return out;
    json own;
    // The view may refer to data inside own, so own has to stay in scope for as long as materials
    // is read.
    const json& materials = materialsView(own);
    for (const json& r : requirements) {
        std::int64_t tid = 0, required = 0;
        // A requirement may be a pair such as [1200, 3] or an object with named fields. Both forms
        // end in the same two numbers, and a value that is absent becomes 0.
        if (r.is_array()) {
            tid = r.size() > 0 ? wholeNumber(jsonAsNumber(r[0], 0)) : 0;
            required = r.size() > 1 ? wholeNumber(jsonAsNumber(r[1], 0)) : 0;
        } else {
            const json obj = jsonAsObject(r);
            tid = wholeNumber(readNum(obj, {"i", "itemId", "templateId"}, 0));
            required = wholeNumber(readNum(obj, {"n", "required", "num"}, 0));
        }
        // The id is later narrowed to int and used as a key of matColor, so anything outside 1 to
        // 2147483647 is dropped here. A required count below 1 drops the row as well, while one
        // that is too large is only cut down to the int limit.
        if (tid < 1 || required < 1 || tid > 2147483647) continue;
        MaterialNeed need;
        need.templateId = static_cast<int>(tid);
        need.required = static_cast<int>(std::min<std::int64_t>(required, 2147483647));
        need.have = materialCount(tid);
        // tpl is a copy, so the values written over it below go into this row's tip and leave the
        // loaded data unchanged.
        json tpl = jsonAsObject(jsonMember(templates, std::to_string(tid)));
        // The first stack of the template decides the name, icon and colour; later stacks of the
        // same template in other colours are not looked at.
        for (const json& m : materials)
            if (wholeNumber(jsonNumOr(m, "templateId", 0)) == tid) {
                // The bag's copy wins over the template.
                tpl["name"] = jsonStr(m, "name");
                tpl["iconCode"] = jsonStr(m, "iconCode");
                tpl["description"] = jsonStr(m, "description");
                tpl["color"] = jsonNumOr(m, "color", 0);
                break;
            }
        need.name = jsonStr(tpl, "name");
        if (need.name.empty()) need.name = "Material " + std::to_string(tid);
        need.iconCode = jsonStr(tpl, "iconCode");
        need.color = wholeInt(jsonNumOr(tpl, "color", 0));
        // The tip gets the id and the final name, so that it agrees with the row even when the
        // name is the "Material 1200" kind of fallback.
        tpl["templateId"] = tid;
        tpl["name"] = need.name;
        need.tip = std::move(tpl);
        out.push_back(std::move(need));
    }
    return out;
}

// Collects copies of the recipes that match the chosen slot's type and the chosen class. An
// unknown slot or a document without a recipe list gives an empty array, so callers can loop over
// the result without a check.
json Forge::slotRecipes() const {
    json out = json::array();
    const Slot* slot = findSlot(subSlot);
    if (!slot) return out;
    // A negative profession means that no class is chosen; it is passed on as 0.
    const int cls = std::max(profession, 0);
    const json* recipes = jsonFind(data, "recipes");
    if (!recipes || !recipes->is_array()) return out;
    // The test that "type" exists matters because a missing one would read as 0 and so match a
    // slot of type 0. Recipes without a positive id are left out, which keeps 0 free to mean "no
    // recipe chosen".
    for (const json& r : *recipes)
        if (r.is_object() && recipeIdOf(r) > 0 && jsonFind(r, "type") && wholeNumber(jsonNumOr(r, "type", 0)) == slot->type &&
            recipeAllowsClass(r, cls))
            out.push_back(r);
    // Recipes that compare equal stay in the order of the loaded data, so the list does not
    // shuffle between two draws.
    std::stable_sort(out.begin(), out.end(), recipeOrder);
    return out;
}

std::int64_t Forge::recipeIdOf(const json& recipe) { return wholeNumber(readNum(recipe, {"id", "templateId"}, 0)); }

// Returns a copy of the chosen recipe, or JSON null when nothing is chosen or the recipe is not in
// the given list. Callers must test is_null() before they use it.
json Forge::currentRecipe(const json& recipes) const {
    if (recipeId == 0 || !recipes.is_array()) return nullptr;
    for (const json& r : recipes)
        if (recipeIdOf(r) == recipeId) return r;
    return nullptr;
}

// One stack must cover the whole amount: two stacks of 3 do not satisfy a requirement of 5. A
// required count below 1 is treated as 1.
bool Forge::hasStack(std::int64_t templateId, int colour, int required) const {
    const std::int64_t need = std::max(required, 1);
    json own;
    for (const json& m : materialsView(own))
        if (wholeNumber(jsonNumOr(m, "templateId", 0)) == templateId && wholeNumber(jsonNumOr(m, "color", 0)) == colour &&
            wholeNumber(jsonNumOr(m, "stackNum", 0)) >= need)
            return true;
    return false;
}

// Picks one stack for each requirement in the chosen colour. The result holds the picks under "1",
// "2" and so on, used holds the same picks with their full stack data, and missing names what
// could not be filled. The result may be partial, so it is fit to send only while missing is
// empty.
json Forge::assignCraftMaterials(const json& recipe, std::vector<UsedStack>& used, std::vector<std::string>& missing,
                                 std::vector<std::string>* uncoloured) const {
    struct Free {
        json stack;
        std::int64_t pieces;
    };
    // Works on its own piece counts, so requirements that share a template also share what is
    // left. With a single stack of 5 and two requirements of 3, the first leaves 2 pieces and the
    // second is reported missing.
    std::vector<Free> work;
    json own;
    for (const json& m : materialsView(own))
        work.push_back({m, std::max<std::int64_t>(0, wholeNumber(readNum(m, {"stackNum", "count", "num"}, 0)))});
    json result = json::object();
    // The key moves on only after a pick, so the keys have no gaps: if the first requirement is
    // missing, the second one is stored under "1".
    int key = 1;
    for (const MaterialNeed& need : materialNeeds(recipe)) {
        const std::int64_t u = std::max(need.required, 1);
        const std::string line = need.name + " x" + std::to_string(u);
        auto chosen = matColor.find(need.templateId);
        // No colour is assumed here. A template without an entry in matColor counts as missing
        // even when the bag holds plenty, and uncoloured lets a caller tell this case from a real
        // shortage.
        if (chosen == matColor.end()) {
            missing.push_back(line);
            if (uncoloured) uncoloured->push_back(need.name);
            continue;
        }
        // These pointers refer to elements of work, which must therefore not grow or be reordered
        // from here on.
        std::vector<Free*> candidates;
        for (Free& f : work)
            if (wholeNumber(jsonNumOr(f.stack, "templateId", 0)) == need.templateId &&
                wholeNumber(jsonNumOr(f.stack, "color", 0)) == chosen->second)
                candidates.push_back(&f);
        std::sort(candidates.begin(), candidates.end(),
                  [](const Free* a, const Free* b) { return candidateOrder(a->stack, b->stack); });
        Free* pick = nullptr;
        // The first stack in candidateOrder that is large enough is taken; smaller ones before it
        // are passed over.
        for (Free* f : candidates)
            if (f->pieces >= u) {
                pick = f;
                break;
            }
        if (!pick) {
            missing.push_back(line);
            continue;
        }
        result[std::to_string(key++)] = {{"id", wholeNumber(readNum(pick->stack, {"instanceId", "id"}, 0))},
                                         {"num", u},
                                         {"tid", need.templateId},
                                         {"color", wholeInt(jsonNumOr(pick->stack, "color", 0))}};
        used.push_back({pick->stack, static_cast<int>(u), need.templateId});
        // Lowers the working count only. The stack copied into used still shows its full count.
        pick->pieces -= u;
    }
    return result;
}

}  // namespace qz

namespace qz {

namespace {

using json = nlohmann::json;

// Stack counts of a template in the material list, by colour.
std::map<int, std::int64_t> sumsByColour(const json& materials, std::int64_t templateId) {
    // The ordered map hands out colours from low to high, which the tie rule in defaultMatColor
    // relies on. A stack with a negative count adds nothing, but its colour still gets an entry.
    std::map<int, std::int64_t> sums;
    for (const json& m : materials)
        if (Forge::wholeNumber(jsonNumOr(m, "templateId", 0)) == templateId)
            sums[Forge::wholeInt(jsonNumOr(m, "color", 0))] +=
                std::max<std::int64_t>(0, Forge::wholeNumber(jsonNumOr(m, "stackNum", 0)));
    return sums;
}

}  // namespace

// Gives the highest colour from 0 to 4 in which a single stack covers the amount, or -1 if there
// is none.
int Forge::bestStackColor(std::int64_t templateId, int required) const {
    const std::int64_t need = std::max(required, 1);
    int best = -1;
    json own;
    for (const json& m : materialsView(own)) {
        if (wholeNumber(jsonNumOr(m, "templateId", 0)) != templateId) continue;
        const int colour = wholeInt(jsonNumOr(m, "color", 0));
        // Colours 5 and 6 are never proposed on their own.
        if (colour >= 0 && colour <= 4 && wholeNumber(jsonNumOr(m, "stackNum", 0)) >= need) best = std::max(best, colour);
    }
    return best;
}

// When no single stack is enough, falls back to the colour with the most pieces in total. For a
// need of 5, two stacks of 3 in colour 1 and one of 4 in colour 2 give sums of 6 and 4, so colour
// 1 is returned although no stack of it can fill the need. The result is -1 when the bag has no
// stack of the template.
int Forge::defaultMatColor(std::int64_t templateId, int required) const {
    const int best = bestStackColor(templateId, required);
    if (best >= 0) return best;
    int colour = -1;
    std::int64_t most = -1;
    json own;
    for (const auto& [c, sum] : sumsByColour(materialsView(own), templateId))
        if (sum > most) {  // ascending colours: the lower one wins a tie
            most = sum;
            colour = c;
        }
    return colour;
}

// Without a recipe, or for a template the recipe does not use, the answer is 1, so callers can
// still look for a stack with at least one piece.
int Forge::requiredOf(const json& recipe, std::int64_t templateId) const {
    if (recipe.is_null()) return 1;
    for (const MaterialNeed& need : materialNeeds(recipe))
        if (need.templateId == templateId) return need.required;
    return 1;
}

// Absent class and level flags count as allowed, and a recipe with no valid requirement cannot be
// made. The counts are compared per template without regard to the chosen colour, so a true result
// does not mean that assignCraftMaterials will find its stacks.
bool Forge::canCraft(const json& recipe) const {
    if (!jsonBool(recipe, "classAllowed", true)) return false;
    if (!jsonBool(recipe, "levelAllowed", true)) return false;
    if (jsonBool(recipe, "forgeLocked")) return false;
    const std::vector<MaterialNeed> needs = materialNeeds(recipe);
    if (needs.empty()) return false;
    for (const MaterialNeed& need : needs)
        if (need.have < need.required) return false;
    return true;
}

// Moves the choice for one material a step further. With stacks in colours 2, 4 and 5 that are
// each large enough, the first call chooses 4, the next 5, and the one after that removes the
// choice.
void Forge::cycleColor(std::int64_t templateId) {
    const json recipe = currentRecipe(slotRecipes());
    const std::int64_t need = std::max(requiredOf(recipe, templateId), 1);
    std::vector<int> offered;
    json own;
    for (const json& m : materialsView(own))
        if (wholeNumber(jsonNumOr(m, "templateId", 0)) == templateId && wholeNumber(jsonNumOr(m, "stackNum", 0)) >= need)
            offered.push_back(wholeInt(jsonNumOr(m, "color", 0)));
    // std::unique removes only neighbouring duplicates, so the sort has to come first. It also
    // makes the next element the next higher colour.
    std::sort(offered.begin(), offered.end());
    offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
    if (offered.empty() || templateId < 1 || templateId > 2147483647) return;
    const int key = static_cast<int>(templateId);
    auto chosen = matColor.find(key);
    if (chosen == matColor.end()) {
        const int colour = defaultMatColor(templateId, static_cast<int>(need));
        matColor[key] = colour >= 0 ? colour : offered.front();
        return;
    }
    const auto at = std::find(offered.begin(), offered.end(), chosen->second);
    // The chosen colour may have no large enough stack any more, for instance after the bag
    // changed; the cycle then restarts at the lowest colour offered.
    if (at == offered.end())
        chosen->second = offered.front();
    else if (at + 1 == offered.end())
        matColor.erase(chosen);  // past the highest: no colour chosen again
    else
        chosen->second = *(at + 1);
}

// Sets a colour only where one stack covers the need. For the other materials an earlier choice is
// kept, not cleared.
void Forge::autoColors() {
    const json recipe = currentRecipe(slotRecipes());
    if (recipe.is_null()) return;
    for (const MaterialNeed& need : materialNeeds(recipe)) {
        const int colour = bestStackColor(need.templateId, need.required);
        if (colour >= 0) matColor[need.templateId] = colour;
    }
}

void Forge::startCraft() {
    const json recipe = currentRecipe(slotRecipes());
    // A craftStart of 0 or more means that a craft is already running, and canMake holds the last
    // answer to getMakeColor, so nothing starts before that answer has come.
    if (recipe.is_null() || craftStart >= 0 || !canMake || !canCraft(recipe)) return;
    std::vector<UsedStack> used;
    std::vector<std::string> missing;
    const json mats = assignCraftMaterials(recipe, used, missing);
    if (!missing.empty()) return;
    // Keeps the chosen stacks and the recipe id as they are now, so colours changed while the bar
    // runs do not alter this craft. This method only prepares the request and starts the clock;
    // craftReply resets craftStart and craftSent.
    craftArgs = mats;
    craftId = std::to_string(recipeIdOf(recipe));
    craftSent = false;
    craftStart = now();
}

}  // namespace qz
