// The crafting tab's page: the tree, the recipe list of the chosen slot, the
// class selector and its chooser, the item to be made with its three
// material rows, the success chances the service gives for the chosen
// stacks, the forging bar, the craft button and the side list of the bag's
// equipment and materials.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>

namespace qz {

namespace {

using json = nlohmann::json;

// Upper limit on the rows that are listed and scrolled; recipes after the 220th are not written.
constexpr int kMaxRecipes = 220;
constexpr float kRecipePitch = 21.7f;
constexpr float kRecipeClipH = 198.4f;
constexpr float kMatColumn[3] = {234, 274, 315};
// Indexed by stack colour, so an index must lie between 0 and 6. Colour 0 has no frame and its
// empty entry is not used to build an image name.
constexpr const char* kStackFrames[7] = {"", "green", "blue", "purple", "orange", "red", "black"};
constexpr const char* kChanceColours[4] = {"#00ff00", "#5adcfc", "#ff00ff", "#ffff00"};
constexpr float kBarX = 143, kBarY = 357.1f, kBarW = 210.8f, kBarH = 14.9f;

// Used for the side list only while no recipe is chosen; with a recipe, the list is filtered by
// the needed templates.
bool isMaterialType(std::int64_t type) { return type >= 600 && type <= 605; }

}  // namespace

// Returns null for anything outside 1 to 8, and callers use that to show the prompt to choose a
// class.
const char* Forge::className(int classId) {
    static constexpr const char* names[8] = {"Soldado Engenheiro", "Músico Espiritual", "Médico da Felicidade",
                                             "Atirador Mágico",    "Caçador Solar",     "Lutador Artista",
                                             "Elfo Arqueiro",      "Feiticeira Sombria"};
    return classId >= 1 && classId <= 8 ? names[classId - 1] : nullptr;
}

// Builds the markup and also changes state on the way: it limits the scroll position, adds drop
// targets, and asks for new success chances when the chosen stacks differ. The selection is
// checked first because the recipe list, the needs and the picked stacks all follow from it.
std::string Forge::craftingPage() {
    checkCraftSelection();
    const json recipes = slotRecipes();
    const json recipe = currentRecipe(recipes);
    const bool hasRecipe = !recipe.is_null();
    const std::vector<MaterialNeed> needs = hasRecipe ? materialNeeds(recipe) : std::vector<MaterialNeed>{};
    std::vector<UsedStack> used;
    std::vector<std::string> missing;
    // The picks are worked out anew on each draw. They fill the lower material row, form the key
    // for the success chances and decide whether the button is lit.
    const json mats = hasRecipe ? assignCraftMaterials(recipe, used, missing) : json(nullptr);
    const std::string shadow = textShadow(1);

    std::string m = craftingTree();

    // Recipe list: rows outside the clip by more than a row are not written.
    const int n = std::min(static_cast<int>(recipes.size()), kMaxRecipes);
    // The 8 stands for a margin of 4 above and below the rows. Twenty recipes give 434 + 8 - 198.4
    // = 243.6 to scroll; five give a negative number, which the next line turns into 0 because
    // std::clamp needs an upper bound that is not below the lower one.
    const float maxScroll = static_cast<float>(n) * kRecipePitch + 8 - kRecipeClipH;
    recipeScroll = std::clamp(recipeScroll, 0.0f, std::max(0.0f, maxScroll));
    m += "<div class=\"clip\" style=\"" + boxStyle(121, 59.8f, 106, kRecipeClipH, 1) + "\">";
    const std::int64_t chosenId = hasRecipe ? recipeIdOf(recipe) : 0;
    for (int k = 0; k < n; ++k) {
        const float y = static_cast<float>(k) * kRecipePitch + 4 - recipeScroll;
        // A row is 21.7 high, so one that starts above -22 has left the clip entirely, while a row
        // that is partly visible is still written.
        if (y < -22 || y > kRecipeClipH) continue;
        const json& r = recipes[static_cast<std::size_t>(k)];
        const std::int64_t id = recipeIdOf(r);
        // The chosen recipe keeps its own background whether or not it can be made; the others
        // show whether canCraft accepts them.
        const char* bg = id == chosenId && hasRecipe ? "recipe-on" : canCraft(r) ? "recipe-ready" : "recipe-off";
        m += fgImgBox(bg, 4, y, 97.8f, kRecipePitch, "");
        std::string name = jsonStr(r, "name");
        if (name.empty()) name = "Equipamento " + std::to_string(id);
        name = fitText(squeezeSpaces(name), 86.64f / kBoldWidth, 9.92f);  // measured as drawn: bold
        m += textDiv(9.58f, y, 86.64f, kRecipePitch, 9.92f, "#ffe9a6", name, "left", true, 1, false, shadow.c_str());
        m += hitButton(4, y, 97.8f, kRecipePitch, "recipe", std::to_string(id), 1);
    }
    m += "</div>";

    // Class selector.
    const char* cls = className(profession);
    m += fgImgBox("classsel", 121, 263.1f, 106, 24.2f, "");
    // The field before the selector's arrow holds the text in two lines
    // when one is too narrow for it.
    m += "<div class=\"clip\" style=\"" + boxStyle(127.8f, 263.1f, 78.7f, 24.2f, 1) + "\">" +
         boldLines(0, 0, 78.7f, 24.2f, cls ? 9.92f : 8.06f, "#edffff", cls ? cls : "Escolha a profissão", "left", shadow) +
         "</div>";
    m += hitButton(121, 263.1f, 106, 24.2f, "classpick", "", 1);

    m += label(234, 80, 150, 14, 17, "#ffe9a6", "Ganhar itens", "left", true, shadow);
    m += label(234, 147, 150, 14, 17, "#ffe9a6", "Materiais requeridos", "left", true, shadow);
    m += label(234, 212, 150, 14, 17, "#ffe9a6", "Colocar materiais", "left", true, shadow);
    // Two lines beside the first chance, on the same middle as one would be.
    m += boldLines(125, 313, 64, 24, 17 * 0.62f, "#ffe9a6", "Qualidade provável", "left", shadow);

    m += fgImgBox("out-slot", 234, 101, 34, 34, "");
    if (hasRecipe) m += itemIcon(recipe, 237, 104, 28, "", 0, 0, true);

    // All three columns are drawn even if the recipe needs fewer materials. A column without a
    // need gets its two empty frames, but no button and no drop target.
    for (std::size_t j = 0; j < 3; ++j) {
        const float x = kMatColumn[j];
        m += fgImgBox("mat-slot", x, 166, 34, 34, "");
        const MaterialNeed* need = j < needs.size() ? &needs[j] : nullptr;
        if (need)
            m += itemIcon(need->tip, x + 3, 169, 28, "x" + std::to_string(need->required), x + 20, 191, true);
        m += fgImgBox("put-slot", x, 231, 34, 34, "");
        if (!need) continue;
        // The first pick supplies the icon and the frame colour, and the count adds up the pieces
        // taken for this template. Nothing is drawn while no stack has been assigned, for example
        // before a colour is chosen.
        const UsedStack* first = nullptr;
        long long pieces = 0;
        for (const UsedStack& u : used)
            if (u.templateId == need->templateId) {
                if (!first) first = &u;
                pieces += u.pieces;
            }
        if (first) {
            // The clamp keeps the index inside kStackFrames whatever colour number the stack
            // carries.
            const int c = std::clamp(wholeInt(jsonNumOr(first->stack, "color", 0)), 0, 6);
            if (c > 0) m += fgImgBox(std::string("put-") + kStackFrames[c], x, 231, 34, 34, "");
            m += itemIcon(first->stack, x + 3, 234, 28, "x" + std::to_string(pieces), x + 20, 256, true);
        }
        const std::string tid = std::to_string(need->templateId);
        m += hitButton(x, 231, 34, 34, "cycle", tid, 1);
        // Covers the same square as the button above and carries the same template id, so a
        // dropped stack and a click refer to the same material.
        dropTargets.push_back({"mat", "tid:" + tid, x, 231, 34, 34});
    }

    m += fgImgBox("btn-auto", 250.6f, 270, 78.7f, 26, "");
    m += hitButton(250.6f, 270, 78.7f, 26, "auto", "", 1);

    // The success chances belong to the stacks now chosen: a new choice asks
    // again and disables the craft until the answer comes.
    const std::string key =
        hasRecipe && missing.empty() && !used.empty() ? std::to_string(chosenId) + "|" + mats.dump() : std::string();
    // Comparing with the last key keeps a plain redraw from sending another request. The old
    // permission and chances are cleared before asking, so they cannot be taken for those of the
    // new stacks; an empty key clears them without a request.
    if (key != makeColorKey) {
        makeColorKey = key;
        canMake = false;
        makePer = {};
        if (!key.empty()) sendRpc("getMakeColor", json::array({nullptr, mats, std::to_string(chosenId)}));
    }
    for (int i = 0; i < 4; ++i)
        m += textDiv(189.7f + 70.8f * static_cast<float>(i), 321, 65.7f, 12, 9.92f, kChanceColours[i],
                     std::to_string(makePer[static_cast<std::size_t>(i)]) + "%", "right", true, 1, false, shadow.c_str());

    m += fgImgBox("progress", kBarX, kBarY, kBarW, kBarH, "");
    const bool crafting = craftStart >= 0;
    if (!crafting && hasRecipe && jsonBoolStrict(recipe, "forgeLocked"))
        m += textDiv(kBarX, kBarY, kBarW, kBarH, 7.44f, "#ffe9a6", "Em breve", "center", true, 1, false, "");
    if (crafting) {
        // The bar is half full when now() is 1 past craftStart and full at 2, and it stays full
        // until the reply ends the craft. The lower bound in the width guards against a clock
        // reading before the start.
        const double done = std::min(1.0, (now() - craftStart) * 0.5);
        m += "<div id=\"craftfill\" class=\"fill\" style=\"" +
             boxStyle(kBarX, kBarY, static_cast<float>(std::max(0.0, done)) * kBarW, kBarH, 1) + "\"></div>";
        m += textDiv(kBarX, kBarY, kBarW, kBarH, 7.44f, "#001414b8", "Processando...", "center", true, 1, false, "");
    }

    // These are the conditions startCraft tests again for itself. That matters because the button
    // area below is written in both states, lit or not.
    const bool enabled = hasRecipe && canCraft(recipe) && missing.empty() && canMake && !crafting;
    m += fgImgBox(enabled ? "btn-criar-on" : "btn-criar-off", 401.4f, 351.5f, 62, 26, "");
    m += hitButton(401.4f, 351.5f, 62, 26, "craft", "", 1);

    // Side list: the bag's equipment, then the materials the page can use.
    std::vector<json> kept;
    json own;
    for (const json& item : materialsView(own)) {
        bool keep = false;
        // With a recipe chosen only its own materials are listed, in any colour and stack size;
        // without one, every material type is.
        if (hasRecipe) {
            const std::int64_t tid = wholeNumber(jsonNumOr(item, "templateId", 0));
            for (const MaterialNeed& need : needs) keep = keep || need.templateId == tid;
        } else {
            keep = isMaterialType(wholeNumber(readNum(item, {"itemType", "type"}, 0)));
        }
        if (keep) kept.push_back(item);
    }
    // Stacks that colorOrder ranks as equal keep the order in which the bag lists them.
    std::stable_sort(kept.begin(), kept.end(), colorOrder);

    std::vector<EquipEntry> equipment;
    for (EquipEntry& e : bagEquipment()) {
        const std::int64_t kind = wholeNumber(jsonNumOr(e.item, "kind", 0));
        // An item without a "kind" reads as 0 and is left out with the other kinds.
        if (kind >= 1 && kind <= 4) equipment.push_back(std::move(e));
    }
    const int e = static_cast<int>(std::min<std::size_t>(equipment.size(), 2147483647));
    const int first = pageStart("Equipamento", e);
    std::string cells;
    // Only the cells of the current page are written, while the block further down still receives
    // the total count e.
    for (int i = first; i < std::min(e, first + kPageCells); ++i) {
        const int k = i - first;
        const EquipEntry& entry = equipment[static_cast<std::size_t>(i)];
        // Six cells to a row: with k = 8 the column is 2 and the row is 1, which gives x = 78.5
        // and y = 38.
        cells += bagCell(entry.item, static_cast<float>(k % 6) * 37 + 4.5f, static_cast<float>(k / 6) * 38, false,
                         "auxbag", std::to_string(entry.instanceId), "");
    }
    std::vector<ItemBlock> blocks;
    blocks.push_back(makeItemBlock("Equipamento|" + std::to_string(e), cells, e));
    const json keptList(kept);
    const std::string matCells = auxMaterialCells(keptList, "Material");
    blocks.push_back(makeItemBlock("Material|" + std::to_string(kept.size()), matCells, static_cast<int>(kept.size())));
    m += itemBlocksView(blocks);
    return m;
}

// Writes nine rows, the first to choose no class and the others for ids 1 to 8. The last row
// starts at 123 + 17 * 8 = 259 and ends at 275, just inside the box, which ends at 279; another
// row would need a taller box.
std::string Forge::classChooser() const {
    std::string m = "<div class=\"pick\" style=\"" + boxStyle(121, 120, 130, 159, 1) + "\"></div>";
    // Any profession below 1 is treated as -1, the value of the first row, so the prompt is
    // highlighted when no class is chosen.
    const int selected = profession < 1 ? -1 : profession;
    const std::string shadow = textShadow(1);
    for (int row = 0; row <= 8; ++row) {
        const int value = row == 0 ? -1 : row;
        const float y = 123 + 17 * static_cast<float>(row);
        if (value == selected) m += "<div class=\"opt optsel\" style=\"" + boxStyle(124, y, 124, 16, 1) + "\"></div>";
        m += textDiv(128, y, 118, 16, 9.3f, "#edffff", row == 0 ? "Escolha a profissão" : className(row), "left", true, 1,
                     false, shadow.c_str());
        m += hitButton(124, y, 124, 16, "classopt", std::to_string(value), 1);
    }
    return m;
}

}  // namespace qz
