// Stand-in views of the carved space until its team and behaviour windows
// are drawn: each lists what the panel holds in plain rows
// with the buttons of its main actions, so that the panel can be used.
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetPveMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

// Builds the markup of the team window and the behaviour editor from what the panel already holds,
// and changes no view state of its own. Each view begins with a "noop" hit area over the whole 700
// by 460 panel, then appends its box and buttons as text. A button carries an action name and an
// id string, so a slot, pet, skill or round reaches the click handling as a decimal number. Slot
// and round ids count from zero, while aiSlot counts from one.
std::string PetPve::renderTeamWindow() {
    std::string out = hitButton(0, 0, 700, 460, "noop", "", 1.0f);
    out += pveBox(60, 70, 580, 370, "#0b1428f0", "#b8923a", 6);
    out += textDiv(60, 76, 580, 22, 14, "#ffe3a0", "Equipe do Espaço Esculpido", "center", true, 1.0f, false, "");
    for (int i = 0; i < kTeamSize; ++i) {
        const std::int64_t id = teamSlots[static_cast<std::size_t>(i)];
        const json* pet = id ? findPet(id) : nullptr;
        // Id 0 means an empty slot. An id that findPet cannot resolve still shows as "#" and its
        // number, so the slot does not look empty.
        const std::string name = id == 0 ? "Vazio" : pet ? jsonStr(*pet, "name") : "#" + std::to_string(id);
        out += pveButton(80 + static_cast<float>(i) * 110, 110, 100, 30, name, "cpf", std::to_string(i), true, false,
                         11);
        // aiSlot is one-based, so slot index 0 is lit when aiSlot is 1.
        out += pveButton(80 + static_cast<float>(i) * 110, 146, 100, 26, "I.A.", "cai", std::to_string(i), id != 0,
                         aiOpen && aiSlot == i + 1, 11);
    }
    float x = 80, y = 190;
    for (const json& value : eligible) {
        const std::int64_t id = jsonInt64(value);
        const json* pet = findPet(id);
        // Unresolved pets take no cell. Columns start at x 80 to 520 and rows at y 190 to 334, so
        // the grid ends after 5 rows of 5 buttons.
        if (!pet || y > 340) continue;
        out += pveButton(x, y, 100, 28, jsonStr(*pet, "name"), "cpet", std::to_string(id), true, false, 11);
        x += 110;
        if (x > 560) x = 80, y += 36;
    }
    out += pveButton(210, 396, 130, 30, "Salvar", "csave", "", true, false, 12);
    out += pveButton(360, 396, 130, 30, "Fechar", "cfgclose", "", true, false, 12);
    return out;
}

std::string PetPve::renderAiEditor() {
    std::string out = hitButton(0, 0, 700, 460, "noop", "", 1.0f);
    out += pveBox(90, 90, 520, 330, "#0b1428f8", "#d9b24a", 6);
    out += textDiv(90, 96, 520, 22, 14, "#ffe3a0", "I.A. do mascote da posição " + std::to_string(aiSlot), "center",
                   true, 1.0f, false, "");
    float x = 105;
    for (const SkillOption& option : skillOptions(aiPet)) {
        // Buttons start at 105, 201, 297, 393 and 489; the next would be at 585, so five skills
        // fit.
        if (x > 520) break;
        out += pveButton(x, 124, 90, 26, option.name.empty() ? "Habilidade" : option.name, "aisk",
                         std::to_string(option.id), true, option.id == aiSkill, 11);
        x += 96;
    }
    static const char* const kRules[] = {"Aleatório", "Ataque mais alto", "Menos vida", "O mais rápido",
                                         "Posição fixa"};
    const int lit = targetIndex(targetCode(aiPet, aiSkill)).first;
    for (int i = 0; i < 5; ++i)
        out += pveButton(105 + static_cast<float>(i) * 98, 160, 92, 26, kRules[i], "aitg", std::to_string(i), true,
                         i == lit, 11);
    const PetAi& behaviour = ai[aiPet];
    for (int r = 0; r < kRounds; ++r) {
        const std::int64_t e = behaviour.seq[static_cast<std::size_t>(r)];
        // The test for values below 1 comes first: an unset round shows its one-based number, and
        // a positive value that is neither attack nor defence is labelled as a skill.
        const std::string label = e < 1 ? std::to_string(r + 1) : e == kAttack ? "Atq" : e == kDefence ? "Def" : "Hab";
        // Twelve rounds fill a row, so r = 13 lands in column 1 of row 1, at x 146 and y 234.
        out += pveButton(105 + static_cast<float>(r % 12) * 41, 200 + static_cast<float>(r / 12) * 34, 37, 28, label,
                         "aislot", std::to_string(r), true, e >= 1, 11);
    }
    out += pveButton(200, 372, 130, 30, "Salvar", "aisave", "", true, false, 12);
    out += pveButton(350, 372, 130, 30, "Ajuda", "aihelp", "", true, false, 12);
    return out;
}

}  // namespace qz
