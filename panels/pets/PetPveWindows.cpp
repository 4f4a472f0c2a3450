// The two windows over the carved space: the team configuration (the pets
// that may join, fifteen a page, and the five positions) and the behaviour
// editor of one team pet (its skills with their targets, the target choice
// and the 24-round cast sequence).
#include <algorithm>
#include <string>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetPveMarkup.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr const char* kPveWindowsShadow = " font-effect: shadow(0 1dp #000);";
// Fifteen cells fill the three columns and five rows laid out in teamWindow; a new number needs a
// new grid there.
constexpr int kPvePetsPerPage = 15;
// Six rows in steps of 47 from y 97 end at 375, which leaves room for the page buttons at 385.
constexpr int kSkillsPerPage = 6;
// The order matters: the editor sends the index as the chosen target and compares it with the
// result of targetIndex, while targetLabel reads the first four names with codes 1 to 4.
const char* const kTargetNames[] = {"aleatório", "ataque mais alto", "menos vida", "o mais rápido", "posição fixa"};

// The limits in this text are written out by hand, so it must be edited along with kTeamSize or
// the rules themselves. Its line breaks are turned into markup by pveText.
const char* const kTeamRules =
    "Regras de configuração do Mascote:\n1. Os mascotes devem estar vinculados e não podem passar do nível do "
    "personagem (o mascote pode estar no máximo 5 níveis acima de você).\n2. Escolha um mascote na lista e coloque-o "
    "numa das posições à direita: até 5 mascotes, sem repetir a espécie.\n3. Cada mascote tem a sua própria I.A. de "
    "combate (botão Habilidades). Sem configurar, ele age de forma aleatória.\n4. Os atributos não incluem treino, "
    "habilidades do personagem nem outros bônus de BUFF: só os do próprio mascote, o valor do equipamento do mascote "
    "e o bônus das Gravuras.\nToque duas vezes num mascote da posição para tirá-lo.";

std::string image(const std::string& src, float x, float y, float w, float h) {
    return "<img src=\"" + escRml(src) + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

// Reads the leading decimal number: "12ab" gives 12, text without digits gives 0, and a number too
// large is held at the limit of long long by strtoll.
std::int64_t pveDecimalId(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    return end == s ? 0 : static_cast<std::int64_t>(v);
}

}  // namespace

// Draws a pet square for both the list and the five positions; a null pet gives just the empty
// frame. The caller adds the hit area, since the two uses send different actions.
std::string pvePetCell(float x, float y, float size, const json* pet, bool marked) {
    std::string out = pveBox(x, y, size, size, "#141f3a", marked ? "#ffe3a0" : "#46608f", 5);
    if (!pet) return out;
    const std::string icon = jsonStr(*pet, "iconCode");
    if (!icon.empty()) out += image(iconPath(icon), x + 2, y + 2, size - 4, size - 4);
    out += pveLabel(x, y + size - 12, size - 3, 11, 9, "#ffffff", "Lv" + fmtNumber(jsonNumOr(*pet, "level", 1)), "right",
                 true);
    return out;
}

// Takes the first source that has entries: the eligible ids, then the keys of petSkills, then the
// player's own pets. The choice depends on the source being non-empty, so ids that findPet does
// not know give a shorter or empty list, not a step to the next source. The pointers are borrowed
// and must not outlive a change to the pet data.
std::vector<const json*> PetPve::eligiblePets() const {
    std::vector<const json*> out;
    if (eligible.is_array() && !eligible.empty()) {
        for (const json& value : eligible)
            if (const json* pet = findPet(jsonInt64(value))) out.push_back(pet);
    } else if (petSkills.is_object() && !petSkills.empty()) {
        for (const auto& [key, value] : petSkills.items())
            if (const json* pet = findPet(pveDecimalId(key))) out.push_back(pet);
    } else if (game && game->petsState && game->petsState->pets.is_array()) {
        for (const json& pet : game->petsState->pets)
            if (pet.is_object()) out.push_back(&pet);
    }
    return out;
}

// Codes 50 to 54 name the fixed positions 1 to 5, so 52 reads as position 3. Other codes are held
// to 1 to 4: 3 reads "menos vida", while 0 or unreadable text falls to "aleatório" and 9 to "o
// mais rápido".
std::string PetPve::targetLabel(std::int64_t petId, std::int64_t skillId) {
    const std::int64_t v = pveDecimalId(targetCode(petId, skillId));
    if (v >= 50 && v <= 54) return "Alvo: posição fixa " + std::to_string(v - 49);
    return std::string("Alvo: ") + kTargetNames[std::clamp<std::int64_t>(v, 1, 4) - 1];
}

std::string PetPve::teamWindow() {
    // Laid down first, over the tab view but under the window's own buttons, so that presses
    // beside them do not reach the tab.
    std::string out = hitButton(0, 0, 700, 460, "noop", "", 1.0f);
    out += pveBox(0, 0, 700, 460, "#000000a0", nullptr, 8);
    out += pveBox(85, 57, 530, 346, "#0b1428", "#b8923a", 8);
    out += pveLabel(85, 63, 530, 22, 14, "#ffe3a0", "Configuração do Mascote", "center", true);
    out += pveButton(583, 61, 28, 22, "X", "cfgclose", "", true, false, 12);
    out += pveCard(90, 92, 165, 306);
    out += pveLabel(90, 97, 165, 14, 11, "#ffe3a0", "lista de animais", "center", true);

    const std::vector<const json*> pets = eligiblePets();
    // Held to about a million so that the size fits an int and the page sums below cannot
    // overflow.
    const int n = static_cast<int>(std::min<std::size_t>(pets.size(), 1u << 20));
    // Rounds up: 31 pets give (31 + 14) / 15 = 3 pages, with 2 as the last index. No pets give 0
    // pages, which the counter shows as 1/1.
    const int pages = (n + kPvePetsPerPage - 1) / kPvePetsPerPage;
    const int last = pages < 2 ? 0 : pages - 1;
    // Repeated on each build, because the list may have become shorter since the page was chosen.
    cfgPage = std::clamp(cfgPage, 0, last);
    for (int i = 0; i < kPvePetsPerPage && i + kPvePetsPerPage * cfgPage < n; ++i) {
        const json& pet = *pets[static_cast<std::size_t>(i + kPvePetsPerPage * cfgPage)];
        const std::int64_t id = jsonInt64(pet, "id", 0);
        const bool marked = std::find(teamSlots.begin(), teamSlots.end(), id) != teamSlots.end();
        // Fills row by row: the eighth cell (i = 7) falls in column 1 of row 2, at x 153 and y
        // 207.
        const float x = 105 + 48.0f * static_cast<float>(i % 3), y = 119 + 44.0f * static_cast<float>(i / 3);
        out += pvePetCell(x, y, 42, &pet, marked);
        // Sends the pet's id, not its place on the page, so the press means the same pet whatever
        // page is shown.
        out += hitButton(x, y, 42, 42, "cpet", std::to_string(id), 1.0f);
    }
    if (n == 0) out += pveText(97, 127, 150, 60, 10, "#9fb4d8", "Nenhum mascote vinculado e dentro do seu nível.");
    // The arrows send a step of -1 or 1 and are disabled at either end of the list.
    out += pveButton(107, 373, 30, 18, "<", "cpg", "-1", cfgPage > 0, false, 12);
    out += pveLabel(139, 373, 60, 18, 10, "#cfe0ff", std::to_string(cfgPage + 1) + "/" + std::to_string(std::max(pages, 1)),
                 "center", false, " line-height:18dp;");
    out += pveButton(209, 373, 30, 18, ">", "cpg", "1", cfgPage < last, false, 12);

    out += pveCard(260, 92, 350, 179);
    out += pveText(268, 98, 335, 168, 10, "#d6e4ff", kTeamRules);
    out += pveCard(260, 279, 350, 119);
    for (int i = 0; i < kTeamSize; ++i) {
        const float x = 268 + 68.0f * static_cast<float>(i);
        const std::int64_t id = teamSlots[static_cast<std::size_t>(i)];
        // Id 0 marks a free position. A filled one whose pet findPet does not know looks empty
        // too, yet keeps its hit area below because that test uses the id.
        out += pvePetCell(x + 9, 287, 46, id != 0 ? findPet(id) : nullptr, false);
        out += pveLabel(x + 12, 288, 30, 12, 9, "#9fb4d8", std::to_string(i + 1), "left", true);
        if (id != 0) out += hitButton(x + 9, 287, 46, 46, "cpf", std::to_string(i), 1.0f);
        // The button sends the index from 0, whereas aiSlot counts from 1, hence the i + 1 in the
        // comparison.
        out += pveButton(x, 337, 64, 20, "Habilidades", "cai", std::to_string(i), true, aiOpen && aiSlot == i + 1, 9);
    }
    out += pveButton(325, 367, 220, 24, "Salvar configuração do mascote", "csave", "", true, false, 12);
    return out;
}

// Reads its state from aiPet, aiSlot and aiSkill, so these must be set before aiOpen. A pet that
// is not found still gets an editor, under a generic name.
std::string PetPve::aiEditor() {
    std::string out = hitButton(0, 0, 700, 460, "noop", "", 1.0f);
    out += pveBox(140, 30, 420, 400, "#0b1428", "#b8923a", 8);
    const json* pet = findPet(aiPet);
    const std::string name = pet ? jsonStr(*pet, "name") : "Mascote";
    out += pveLabel(170, 38, 360, 22, 13, "#ffe3a0",
                 ellipsizeText("Habilidades · posição " + std::to_string(aiSlot) + " · " + name, 360, 13), "center",
                 true);
    out += pveButton(528, 34, 28, 22, "X", "aiclose", "", true, false, 12);
    out += pveCard(145, 70, 160, 350);
    out += pveLabel(145, 73, 160, 14, 11, "#ffe3a0", "lista de habilidades", "center", true);

    const PetAi& behaviour = ai[aiPet];
    // One list serves both the skill rows and the icons of the cast sequence, so both halves of
    // the window agree.
    const std::vector<SkillOption> options = skillOptions(aiPet);
    const int n = static_cast<int>(std::min<std::size_t>(options.size(), 1u << 20));
    // Never below 1, so the clamp has a valid range even without skills; 13 skills give (13 + 5) /
    // 6 = 3 pages.
    const int pages = std::max(1, (n + kSkillsPerPage - 1) / kSkillsPerPage);
    aiPage = std::clamp(aiPage, 0, pages - 1);
    for (int i = 0; i < kSkillsPerPage && i + kSkillsPerPage * aiPage < n; ++i) {
        const SkillOption& s = options[static_cast<std::size_t>(i + kSkillsPerPage * aiPage)];
        const float y = 97 + 47.0f * static_cast<float>(i);
        const bool selected = s.id == aiSkill;
        out += pveBox(150, y, 150, 43, selected ? "#2a4a80cc" : "#10203fcc", selected ? "#ffe3a0" : "#46608f", 5);
        // A skill without an icon code gets a letter in its place: D for kDefence and A for the
        // others.
        if (!s.iconCode.empty())
            out += image(iconImagePath(s.iconCode), 154, y + 5, 32, 32);
        else
            out += pveLabel(154, y + 5, 32, 32, 16, "#ffe9a6", s.id == kDefence ? "D" : "A", "center", true,
                         " line-height:32dp;");
        out += pveLabel(190, y + 5, 106, 16, 10, "#ffffff", ellipsizeText(s.name, 106, 10), "left", true);
        // The longest rule reads about 110 dp: the line runs to the row's
        // edge and is clipped there rather than cut short with dots.
        out += pveLabel(190, y + 23, 108, 14, 9, "#9fe0ff", targetLabel(aiPet, s.id), "left", false);
        out += hitButton(150, y, 150, 43, "aisk", std::to_string(s.id), 1.0f);
    }
    out += pveButton(178, 385, 24, 18, "<", "aipg", "-1", aiPage > 0, false, 12);
    out += pveLabel(204, 385, 40, 18, 10, "#cfe0ff", std::to_string(aiPage + 1) + "/" + std::to_string(pages), "center",
                 false, " line-height:18dp;");
    out += pveButton(248, 385, 24, 18, ">", "aipg", "1", aiPage < pages - 1, false, 12);

    out += pveCard(310, 69, 240, 140);
    out += pveLabel(310, 72, 240, 14, 11, "#ffe3a0", "configuração de destino", "center", true);
    // An aiSkill below 1 means that no skill is chosen; the -1 then matches no row, so no dot is
    // drawn and the position button stays disabled.
    const int choice = aiSkill >= 1 ? targetIndex(targetCode(aiPet, aiSkill)).first : -1;
    for (int i = 0; i < 5; ++i) {
        const float y = 99 + 20.0f * static_cast<float>(i);
        out += pveBox(325, y + 2, 14, 14, "#0a1630", "#78aac8", 7);
        // The dot of 8 sits 3 inside the ring of 14 on each side, which centres it.
        if (i == choice) out += pveBox(328, y + 5, 8, 8, "#ffd27a", nullptr, 4);
        out += pveLabel(345, y, 130, 18, 11, "#ffffff", kTargetNames[i], "left", false, " line-height:18dp;");
        // The last row is narrower because the position button stands on the same line: 325 + 160
        // would reach 485 and cover its start at 460, while 325 + 80 ends at 405.
        out += hitButton(325, y, i < 4 ? 160.0f : 80.0f, 18, "aitg", std::to_string(i), 1.0f);
    }
    // aiFixPos counts from 0 and is shown from 1. The button only works while the fixed position,
    // choice 4, is selected.
    out += pveButton(460, 179, 60, 18, "Nº " + std::to_string(aiFixPos + 1), "aifix", "", choice == 4, false, 10);

    out += pveCard(310, 215, 240, 205);
    out += pveLabel(310, 218, 240, 14, 11, "#ffe3a0", "Seqüência de elenco de habilidade", "center", true);
    for (int r = 0; r < kRounds; ++r) {
        const float x = 318 + 38.0f * static_cast<float>(r % 6), y = 243 + 36.0f * static_cast<float>(r / 6);
        // The sequence stores skill ids, not places in the list; a value below 1 is a round
        // without a chosen skill.
        const std::int64_t k = behaviour.seq[static_cast<std::size_t>(r)];
        out += pveBox(x, y, 34, 34, k > 0 ? "#2a4a80cc" : "#0a1630cc", "#46608f", 4);
        if (k < 1) {
            out += pveLabel(x, y, 34, 34, 11, "#6f86b0", std::to_string(r + 1), "center", false, " line-height:34dp;");
        } else {
            const auto s = std::find_if(options.begin(), options.end(), [k](const SkillOption& o) { return o.id == k; });
            // A stored skill that is no longer among the options falls back to a letter. The end
            // test has to come first, since the end iterator must not be read.
            if (s != options.end() && !s->iconCode.empty())
                out += image(iconPath(s->iconCode), x + 1, y + 1, 32, 32);
            else
                out += pveLabel(x, y, 34, 34, 15, "#ffe9a6", k == kDefence ? "D" : "A", "center", true,
                             " line-height:34dp;");
            // Drawn after the icon so that the number stays on top of it, with a shadow to keep it
            // readable.
            out += pveLabel(x + 2, y + 1, 20, 11, 8, "#ffffff", std::to_string(r + 1), "left", true, kPveWindowsShadow);
        }
        // Empty and filled rounds alike get a hit area, which carries the round's index from 0.
        out += hitButton(x, y, 34, 34, "aislot", std::to_string(r), 1.0f);
    }
    out += pveButton(322, 395, 100, 20, "Salvar", "aisave", "", true, false, 12);
    out += pveButton(438, 395, 100, 20, "Ajuda", "aihelp", "", true, false, 12);
    return out;
}

}  // namespace qz
