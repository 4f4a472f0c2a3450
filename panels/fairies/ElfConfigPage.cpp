// The fairy list panel's skill sequence page: the fairy's active skills on
// the left, its three sequences of five positions on the right, the sequence
// in use, and the edits kept in the panel until they are saved.
#include <algorithm>
#include <cstdint>

#include "panels/PanelText.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/fairies/FairyRecords.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Clamping to 9.2e18 either way comes before the cast because turning a double beyond the 64-bit
// range into an integer is undefined; the limit lies just above, at about 9.22e18.
std::int64_t int64Of(const json& record, const char* key, double fallback) {
    return static_cast<std::int64_t>(std::clamp(jsonNumOr(record, key, fallback), -9.2e18, 9.2e18));
}

// An empty result means the skill has no icon, and configPage tests for exactly that to fall back
// to the skill's name.
std::string iconMarkup(const json& skill) {
    const std::string path = ElfPanel::iconPathOf(skill);
    return path.empty() ? std::string() : "<img src=\"" + escRml(path) + "\"/>";
}

}  // namespace

// A skill record without a "kind" counts as kind 1 and so is listed as active; entries that are
// not objects are dropped.
std::vector<json> ElfPanel::activeSkills(const json& fairy) {
    std::vector<json> out;
    for (const json& s : fairySkillList(fairy))
        if (s.is_object() && jsonNumOr(s, "kind", 1) == 1) out.push_back(s);
    return out;
}

// Reads the saved sequences into skillSlots and selectedRow, but only when the fairy differs from
// configFairyId. It runs on every drawing of the page, so without that test each repaint would
// overwrite unsaved edits. Code elsewhere sets configFairyId to 0 to force a fresh read.
void ElfPanel::loadSkillConfig(const json& fairy) {
    const std::int64_t id = int64Of(fairy, "id", 0);
    if (id == configFairyId) return;  // the edits in progress stay
    configFairyId = id;
    const auto found = fairy.is_object() ? fairy.find("skillConfig") : fairy.end();
    const json config = found != fairy.end() && found->is_object() ? *found : json::object();
    for (int r = 0; r < 3; ++r) {
        // The row is emptied before the saved one is looked up, so a missing row, a short row or a
        // non-numeric entry leaves 0, an empty position, and nothing of the previous fairy
        // remains.
        for (std::int64_t& slot : skillSlots[r]) slot = 0;
        auto row = config.find(std::to_string(r));
        if (row == config.end() || !row->is_array()) continue;
        for (std::size_t t = 0; t < 5 && t < row->size(); ++t)
            if ((*row)[t].is_number()) skillSlots[r][t] = jsonAsInt64((*row)[t]);
    }
    // A missing "select" gives -1, which means that no sequence is in use. The clamp only keeps
    // the cast to int defined.
    selectedRow = static_cast<int>(std::clamp(jsonNumOr(config, "select", -1), -1e9, 1e9));
    configChanged = false;
    pickedSkill = 0;
}

// Builds the page's markup from the panel's fields, so loadSkillConfig has to run first. The
// buttons' data-act and data-id values come back through action().
std::string ElfPanel::configPage(const json& fairy) {
    loadSkillConfig(fairy);
    const std::vector<json> skills = activeSkills(fairy);
    std::string left = "<div class=\"sec\">Habilidades opcionais</div>";
    if (skills.empty()) left += "<div class=\"hint\">Nenhuma habilidade ativa aprendida.</div>";
    for (const json& s : skills) {
        const std::int64_t id = int64Of(s, "id", 0);
        left += "<button class=\"cs" + std::string(id == pickedSkill ? " pick" : "") + "\" data-act=\"cfgpick\" data-id=\"" +
                std::to_string(id) + "\">" + iconMarkup(s) + escRml(jsonStrOr(s, "name", "")) + " " +
                numText(jsonNumOr(s, "level", 1)) + "</button>";
    }
    std::string right = "<div class=\"sec\">Seleção de seqüência de habilidade</div>";
    for (int r = 0; r < 3; ++r) {
        const bool used = r == selectedRow;
        right += "<div class=\"box seq" + std::string(used ? " used" : "") + "\"><button class=\"use\" data-act=\"cfguse\" data-id=\"" +
                 std::to_string(r) + "\"><span class=\"radio" + (used ? " on" : "") + "\"></span>Sequência de habilidade " +
                 std::to_string(r + 1) + "</button><div class=\"slots\">";
        for (int k = 0; k < 5; ++k) {
            const json* s = nullptr;
            // The position stores only a skill id, so name and icon are looked up among the active
            // skills. An id that matches none of them is drawn as empty, though the position still
            // holds it.
            for (const json& skill : skills)
                if (skillSlots[r][k] != 0 && int64Of(skill, "id", 0) == skillSlots[r][k]) {
                    s = &skill;
                    break;
                }
            std::string inner;
            if (s) {
                inner = iconMarkup(*s);
                // The legible size leaves room for a short name only.
                if (inner.empty())
                    inner = "<span style=\"position:absolute; left:2dp; top:14dp; font-size:11dp;\">" +
                            escRml(ellipsizeText(jsonStrOr(*s, "name", ""), 36, 11)) + "</span>";
            }
            // The data-id is the zero-based "row:position" that placeSkill splits. The third
            // position of the second sequence sends "1:2", sits 88dp from the left and shows the
            // number 3.
            right += "<button class=\"slot" + std::string(s ? " has" : "") + "\" data-act=\"cfgslot\" data-id=\"" +
                     std::to_string(r) + ":" + std::to_string(k) + "\" style=\"left:" + fmtFloat2(k * 44.0f) +
                     "dp;\"><i>" + std::to_string(k + 1) + "</i>" + inner + "</button>";
        }
        right += "</div></div>";
    }
    // Both branches finish the opening span tag and close it; the first also adds the " on" class
    // and the tick.
    right += "<button class=\"use\" data-act=\"cfgnouse\"><span class=\"chk" +
             std::string(selectedRow == -1 ? " on\">\xE2\x9C\x93</span>" : "\"></span>") +
             "<span style=\"color:#00b0f0;\">Sem uso</span></button>";
    right += pageButton("Salvar", "cfgsave", "1", configChanged, false, "margin-top: 5dp;");
    const int n = std::max(1, static_cast<int>(skills.size()));
    // Both columns are positioned absolutely and give their parent no height, so it is computed:
    // 29dp a skill plus 23, at least 317. Ten skills need 313 and get 317; eleven get 342.
    const int height = std::max(317, n * 29 + 23);
    return "<div style=\"display: block; height:" + std::to_string(height) + "dp;\"><div style=\"position:absolute; left:0; top:0; width:150dp;\">" +
           left + "</div><div style=\"position:absolute; left:158dp; top:0; width:264dp;\">" + right +
           "</div></div><div class=\"row hint\">Escolha uma habilidade à esquerda e clique numa posição para colocá-la; "
           "clique numa posição ocupada para esvaziá-la.</div><div class=\"hint\">Descrição: 1. O elfo em guarda lança as "
           "habilidades da sequência em uso durante a batalha. 2. Cada posição da sequência é uma rodada; posição vazia = "
           "rodada sem habilidade. 3. A posição 1 é lançada nas rodadas 1, 6, 11, 16…; a posição 2 nas rodadas 2, 7, 12, "
           "17… e assim por diante.</div>";
}

}  // namespace qz
