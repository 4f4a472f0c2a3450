// The gem socket page of the equipment operations tab, where a worn or bag item shows its
// ten holes with the gems set in them and a gem of the side list is set in
// the picked hole or taken out of it.
#include "panels/forge/Forge.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"

#include <algorithm>
#include <string>

namespace qz {

namespace {

using json = nlohmann::json;

// Holes 1 to 5 fill the upper row and 6 to 10 the lower one, with the same five x values: hole 7
// takes index (7 - 1) % 5 = 1, so it stands at x 226.5, y 306.
constexpr float kHoleX[5] = {176.0f, 226.5f, 276.0f, 326.5f, 376.5f};
constexpr int kHoles = 10;

}  // namespace

// The size of the result is the number of holes the worn piece has, and an entry of 0 is a hole
// without a gem. While sealData is no object the entry is empty and holeNum falls back to 0, so no
// hole is reported.
std::vector<int> Forge::sealHoleGems(int slotId) const {
    std::vector<int> out;
    const json entry = sealData.is_object() ? jsonAsObject(jsonMember(sealData, std::to_string(slotId))) : json::object();
    const json equip = jsonAsObject(jsonMember(entry, "equip"));
    const int count = std::clamp(wholeInt(readNum(equip, {"holeNum"}, 0)), 0, kHoles);
    for (int n = 1; n <= count; ++n) out.push_back(wholeInt(readNum(equip, {("t" + std::to_string(n)).c_str()}, 0)));
    return out;
}

std::string Forge::gemSocketView() {
    // The view may be built again before the answer comes; sealDataPending keeps such a build from
    // asking twice.
    if (sealData.is_null() && !sealDataPending) askSealData();
    const std::vector<EquipEntry> worn = equippedItems();
    const std::vector<EquipEntry> bag = bagEquipment();

    // The shown item: a picked bag item, else the picked worn slot (the
    // lowest worn slot when none is picked).
    const json* shown = nullptr;
    // A picked bag item that has left the bag matches nothing here, and the page falls back to the
    // worn slot.
    if (auxInstanceId > 0)
        for (const EquipEntry& e : bag)
            if (e.instanceId == auxInstanceId) {
                // Points into the local list, so bag and worn must stay unchanged for as long as
                // shown is read.
                shown = &e.item;
                break;
            }
    int slot = 0;
    if (!shown) {
        slot = auxSlotId;
        if (slot == 0 && !worn.empty()) slot = auxSlotId = worn.front().slotId;
        for (const EquipEntry& e : worn)
            if (e.slotId == slot) {
                shown = &e.item;
                break;
            }
    }

    std::vector<int> holes;
    // slot stays 0 for a bag item. A worn piece has its holes in sealData under its slot, while a
    // bag item carries holeGems and holeNum itself.
    if (slot > 0) {
        holes = sealHoleGems(slot);
    } else if (shown) {
        for (const json& g : jsonArrayOrEmpty(jsonMember(*shown, "holeGems")))
            holes.push_back(g.is_number() ? wholeInt(jsonAsDouble(g)) : 0);
        // Only ever lengthens the list: holeNum 3 with one listed gem gives that gem and two empty
        // holes.
        const int num = std::min(wholeInt(readNum(*shown, {"holeNum"}, 0)), kHoles);
        if (num > static_cast<int>(holes.size())) holes.resize(static_cast<std::size_t>(num), 0);
    }

    // materials may refer to own, so own has to outlive the last call of gemItem.
    json own;
    const json& materials = materialsView(own);
    const json& templates = jsonObjectAt(data, "materialTemplates");
    // Starts from the forge data's template and lets a matching bag stack replace icon, name and
    // colour. A gem found in neither place still gets its templateId, and the missing icon makes
    // the cell show "Gema".
    auto gemItem = [&](int templateId) {
        json gem = jsonAsObject(jsonMember(templates, std::to_string(templateId)));
        for (const json& m : materials)
            if (itemTemplateId(m) == templateId) {
                gem["iconCode"] = jsonMemberOr(m, "iconCode", json(""));
                gem["name"] = jsonMemberOr(m, "name", json(""));
                gem["color"] = jsonMemberOr(m, "color", json(0));
                break;
            }
        gem["templateId"] = templateId;
        return gem;
    };

    std::string m = workAreaClip();
    m += helpBox("skdb-open", "gem", 126, 66.3f, 350.7f, 68.2f);
    // The warning stands under the help box, which grows with its text, and
    // the slot's caption under the warning.
    const std::vector<std::string> warning =
        wrapText("Usar uma gema vinculada para encaixá-la a um equipamento causará que o equipamento "
                 "também seja vinculado!",
                 350, 8.06f);
    // At the box's least height, 66.3 + 68.2 + 3 = 137.5, so the warning stays at 141; a box grown
    // to 90 pushes it to 159.3.
    const float warningTop = std::max(141.0f, 66.3f + helpBoxSizedHeight("gem", 350.7f, 68.2f) + 3);
    m += textLines(120, warningTop, 350, 9, 13, "#e6fffb", warning, "center", false, textShadow(1));
    const float captionTop = std::max(176.0f, warningTop + 9 * static_cast<float>(warning.size()) + 5);
    m += centerLabel(294, captionTop, 140, "Colocar o equipamento", "#ffe9a6");
    m += slotCell("sk-pick-base", shown ? *shown : json(), 277, 204, 1, "");
    m += hitButton(277, 204, 34, 34, "sealpick", "", 1);
    dropTargets.push_back({"eq", "", 277, 204, 34, 34});
    m += textLines(122, 270, 48, 10, 15, "#ffe9a6", {"Colocar", "a", "gema"}, "center", true, textShadow(1));
    for (int i = 1; i <= kHoles; ++i) {
        const float x = kHoleX[(i - 1) % 5];
        const float y = i <= 5 ? 257.0f : 306.0f;
        const bool exists = shown && i <= static_cast<int>(holes.size());
        const int gem = exists ? holes[static_cast<std::size_t>(i - 1)] : 0;
        const json item = gem >= 1 ? gemItem(gem) : json();
        const bool noIcon = !item.is_null() && jsonStr(item, "iconCode").empty();
        m += slotCell("sk-slot", item, x, y, exists ? 1.0f : 0.35f, noIcon ? "Gema" : "");
        // A hole the item lacks is drawn faint and gets neither a button nor a drop target, so it
        // can't be picked.
        if (!exists) continue;
        const std::string id = std::to_string(i);
        if (sealHole == i)
            m += "<div class=\"qb\" style=\"" + boxStyle(x - 1.5f, y - 1.5f, 37, 37, 1) + " border-color:#ffe28a;\"></div>";
        m += hitButton(x, y, 34, 34, "sealhole", id, 1);
        dropTargets.push_back({"mat", "hole:" + id, x, y, 34, 34});
    }
    m += "</div></div>";
    m += fgImgBox("btn-encaixar-on", 234, 351, 40.9f, 26, "");
    m += hitButton(234, 351, 40.9f, 26, "sealset", "", 1);
    m += fgImgBox("btn-remover-on", 314, 351, 41.6f, 26, "");
    m += hitButton(314, 351, 41.6f, 26, "sealrm", "", 1);
    std::vector<EquipEntry> entries = worn;
    entries.insert(entries.end(), bag.begin(), bag.end());
    m += auxListView(entries, jewelItems(), {});
    return m;
}

}  // namespace qz
