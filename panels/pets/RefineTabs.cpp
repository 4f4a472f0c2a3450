// The refine panel's eight tab views and its bag picker, appended to the
// markup the frame builds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetLookup.h"
#include "panels/pets/Refine.h"
#include "panels/pets/RefineMarkup.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Indexed by aptType - 1. The same number is sent with "petEat", so the order here decides which
// aptitude the player believes to have chosen.
const char* const kMiragemAptitudes[] = {"Força", "Agilidade", "Físico", "Sabedoria", "Espírito"};

// Ids run from 1 to 6, so 3 gives "Vento". Zero and anything outside the range read "Nenhum",
// which spares callers a check before the array access.
std::string elementName(int id) {
    static const char* const kNames[] = {"Luz", "Escuridão", "Vento", "Terra", "Água", "Fogo"};
    return id >= 1 && id <= 6 ? kNames[id - 1] : "Nenhum";
}

// Formats with two decimals, 1.456 as "1.46". Infinite or NaN input becomes 0.00, and the clamp
// keeps the text at 17 characters at most, well inside the buffer; an unclamped double could need
// over 300 digits.
std::string fixed2(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", std::isfinite(v) ? std::clamp(v, -1e12, 1e12) : 0.0);
    return text;
}

// The chance of the next step, indexed by the stars the pet has now: 5 stars give 60, 11 give 20.
// The clamp keeps negative or larger counts inside the twelve entries.
int starChance(int stars) {
    static const int kChance[] = {100, 100, 90, 80, 70, 60, 50, 30, 30, 30, 30, 20};
    return kChance[std::clamp(stars, 0, 11)];
}

// Builds the drop-down shown beside a main button; viewMiragem and viewElement pass it to
// buttonRow. Its width of 150 is the same number they hand over there, so change them together.
// The text is escaped but act is not, so act must stay a plain literal.
std::string combo(const char* act, const std::string& text) {
    return "<button class=\"combo hit\" data-act=\"" + std::string(act) + "\" data-id=\"\" style=\"" +
           plainBoxStyle(0, 2, 150, 22) + "\">" + escRml(text) + "<span class=\"caret\"></span></button>";
}

}  // namespace

// Draws tab 0 from its pet slot and two item slots. Without a pet the rows stay empty and the box
// has its hint text to show. The figures inform only; run checks the operation again before
// sending.
void Refine::viewStars(std::string& out) {
    const json* pet = findPet(petSlots[0][0]);
    const json starItem = findItem(itemSlots[0][0]);
    const double prop = starItem.is_null() ? -1 : jsonNumOr(starItem, "propType", -1);
    std::vector<InfoRow> rows;
    std::string status;
    int s = 0;
    if (pet) {
        // The upper limit is applied before the cast, because converting a double too large for
        // int is undefined. The cast drops fractions, so 3.9 shows as 3.
        s = static_cast<int>(std::min(petStars(*pet), 1e6));
        const std::string chance = s < kRefineMaxStars ? std::to_string(starChance(s)) + "%" : "Máximo";
        const double shown = petNum(*pet, {"growRateTotal", "qualityFinal", "growRate"}, 1);
        // The 12 is fixed text and does not follow kRefineMaxStars.
        rows.push_back({"Estrelas", std::to_string(s) + " / 12", "#ffe28a"});
        rows.push_back({"Chance", chance, "#7fe0a0"});
        rows.push_back({"Qualidade", fixed2(shown), bandColour(petBand(*pet))});
        // Mirrors the rule in run: below 8 stars a failure costs the pill; from 8 on it depends on
        // the second item slot. At 9 stars the row reads "Protegido" with that slot filled and
        // "Zera estrelas" without.
        if (s < 8) rows.push_back({"Na falha", "Perde a pílula", "#d6e4ea"});
        else if (itemSlots[0][1] >= 1) rows.push_back({"Na falha", "Protegido", "#d6e4ea"});
        else rows.push_back({"Na falha", "Zera estrelas", "#ff8a7a"});
        status = s < kRefineMaxStars ? "Valor de estrelas atuais:" + std::to_string(s) + ", chance de sucesso:" +
                                           std::to_string(starChance(s)) + "%"
                                     : "Valor de estrelas atuais:" + std::to_string(s) +
                                           ", alcançou o valor máximo de estrelas!";
    }
    // One item slot serves both buttons, and the pill's type decides which of them lights up; they
    // are never enabled together.
    const bool canStar = pet && s < kRefineMaxStars && !starItem.is_null() && prop == 3;
    const bool canClear = pet && !starItem.is_null() && prop == 5 && s > 0;
    out += infoBox("Aprimoramento", rows, 26, 199, 132, 94, "Coloque o mascote para ver estrelas e chance");
    out += slotCard(true, 0, "Fortalecer o Mascote", 166, 199, 96);
    out += slotCard(false, 0, "Pílula da Besta", 270, 199, 96);
    out += slotCard(false, 1, "Pílula da Benção", 374, 199, 96);
    out += statusLine(status, "#ffe9a6");
    out += buttonRow({{"act", "star", "Aprimorar", 110, canStar ? "red" : "off"},
                      {"act", "starclear", "Remover Estrelas", 124, canClear ? "" : "off"}},
                     0, "");
}

void Refine::viewRebirth(std::string& out) {
    static const char* const kNames[] = {"Branco", "Verde", "Azul", "Roxo", "Laranja"};
    // Six limits for five bands, so that kBounds[b + 1] exists for the last one: band 4 prints
    // "2.00 a 2.50". petBand must stay within 0 to 4 for this and for kNames.
    static const double kBounds[] = {1.0, 1.1, 1.3, 1.6, 2.0, 2.5};
    const json* pet = findPet(petSlots[3][0]);
    std::vector<InfoRow> rows;
    bool top = false;
    if (pet) {
        const double q = petBaseQuality(*pet);
        const int b = petBand(*pet);
        // A pet counts as finished when its quality sits on the upper limit of a band, such as 1.6
        // or 2.0. The tolerance is there because a quality held as a double rarely compares
        // exactly equal. The 1.1 limit is absent, as band 0 has its own message below.
        for (double t : {2.5, 2.0, 1.6, 1.3})
            if (std::fabs(q - t) <= 1e-6) top = true;
        char range[64];
        std::snprintf(range, sizeof range, "%.2f a %.2f", kBounds[b], kBounds[b + 1]);
        rows.push_back({"Fator atual", fixed2(q), bandColour(b)});
        rows.push_back({"Cor", kNames[b], bandColour(b)});
        rows.push_back({"Faixa da cor", range, nullptr});
        // The order matters: a pet at the top of its band gets that message before the band is
        // looked at.
        if (top) rows.push_back({"Situação", "No máximo da cor", "#ffb0a0"});
        else if (b == 0) rows.push_back({"Situação", "Branco não renasce", "#ffb0a0"});
        else rows.push_back({"Situação", "Pode melhorar", "#7fe0a0"});
    }
    out += slotCard(true, 0, "Mascote", 59, 199, 96);
    out += slotCard(false, 0, "Pílula de Renascimento", 163, 199, 96);
    out += infoBox("Fator de qualidade", rows, 267, 199, 170, 94, "Coloque um mascote para ver a qualidade");
    out += statusLine("Re-sorteia o fator dentro da cor; se sair menor, fica como está  ·  (Deve ser vinculado)",
                      "#b9a777");
    const bool enabled = pet && itemSlots[3][0] >= 1 && !top;
    out += buttonRow({{"act", "pzxsd", "Renascer", 120, enabled ? "red" : "off"}}, 0, "");
}

// Draws tab 1 with the main pet, slot 0, in the middle and secondaries 1 to 4 on either side.
// Advanced fusion may hold more than four; those have no card and appear as a number in the status
// line.
void Refine::viewFusion(std::string& out) {
    const json* main = findPet(petSlots[1][0]);
    const AdvancedFusionRule* rule = activeAdvancedRule();
    out += slotCard(true, 1, "Secundário 1", 26, 199, 84);
    out += slotCard(true, 2, "Secundário 2", 116, 199, 84);
    out += slotCard(true, 0, "Mascote primário", 206, 199, 84);
    out += slotCard(true, 3, "Secundário 3", 296, 199, 84);
    out += slotCard(true, 4, "Secundário 4", 386, 199, 84);
    // The ring starts 1 dp outside the main card and is 2 dp wider, framing it evenly. It is
    // appended after the cards so that it lies over them.
    out += boxDivStyled("ring", 205, 198, 86, 96, " border-color:#c9a24a; border-width:1.5dp;");
    const int n = static_cast<int>(fusionSecondaries().size());
    std::string text;
    const char* colour = "#ffe9a6";
    // The order of the cases carries meaning: once the rule has been tested, a switch that is
    // still on can only mean that the main pet's band has no rule.
    if (!main) {
        text = "Coloque o mascote primário e 4 secundários da mesma espécie e cor.";
    } else if (rule) {
        // A count missing from the rule's table shows 0%, as happens while too few secondaries are
        // placed.
        const auto it = rule->chanceBySecondaries.find(n);
        const int c = it == rule->chanceBySecondaries.end() ? 0 : it->second;
        // The elf figure is stock against need, and the need follows the pets placed so far: with
        // 5 secondaries at 3 elves each it ends in "/15".
        text = std::string("Fusion Avançada (") + rule->name + "): " + std::to_string(n) + "/" +
               std::to_string(rule->maxSecondaries) + " mascotes  ·  Elfos " + std::to_string(countInBag(kElfTemplateId)) +
               "/" + std::to_string(n * rule->elvesPerSecondary) + "  ·  Chance de sucesso: " + std::to_string(c) + "%";
        // Six secondaries give "(+2 fora dos slots)".
        if (n > 4) text += "  (+" + std::to_string(n - 4) + " fora dos slots)";
    } else if (advancedFusion) {
        text = "Fusion Avançada só com principal Azul ou Roxo.";
        colour = "#ffb0a0";
    } else if (const int band = petBand(*main); band < 4) {
        static const int kChance[] = {100, 80, 50, 30};
        text = "Chance de sucesso:" + std::to_string(kChance[band]) + "%  ·  Secundários " + std::to_string(n) +
               "/4 (mesma espécie e cor)";
    } else {
        text = "A integração chegou ao limite. Não é possível integrar!";
        colour = "#ffb0a0";
    }
    out += statusLine(text, colour);
    // Uses the check that run makes on "join", so the red button means the request would go
    // through or ask about a bound pet.
    const bool enabled = main && fusionProblem().empty();
    out += buttonRow({{"act", "join", rule ? "Integrar (Av.)" : "Integrar", 110, enabled ? "red" : "off"},
                      {"act", "adv", "Fusion Avançada", 124, advancedFusion ? "b on" : "b"}},
                     0, "");
}

// Draws tab 6. The middle card is the luck stone, an item slot, while the pets sit in pet slots 0
// and 1 around it. The status line and the button both hang on the code or percentage from
// miragemChance.
void Refine::viewMiragem(std::string& out) {
    const json* main = findPet(petSlots[6][0]);
    const json* second = findPet(petSlots[6][1]);
    out += infoBox("Primário +Ex", aptitudeRows(main, 2), 26, 199, 93, 94, "Coloque um Roxo ou Laranja");
    out += slotCard(true, 0, "Mascote primário", 125, 199, 78);
    out += slotCard(false, 0, "Pedra da Sorte", 209, 199, 78);
    out += slotCard(true, 1, "Secundário", 293, 199, 78);
    out += infoBox("Secundário", aptitudeRows(second, 3), 377, 199, 93, 94, "Será consumido no processo");
    const int c = miragemChance();
    // The -1 has to be tested before the general negative case. What remains there is -2, a pet
    // still missing, which gets a neutral hint because nothing is wrong yet.
    if (c == -1) {
        out += statusLine("Os dois mascotes precisam ser Roxo ou acima.", "#ffb0a0");
    } else if (c < 0) {
        out += statusLine("(Deve ser vinculado)  ·  escolha a qualificação que vai receber o excedente", "#b9a777");
    } else {
        std::string text = "Chance de sucesso:" + std::to_string(c) + "%";
        // The stone's share is already inside the chance: "65%" followed by "+40%" means 65 in
        // total, not 105.
        if (itemSlots[6][0] >= 1) text += "  ·  +" + std::to_string(luckCount * 20) + "% da Pedra da Sorte";
        out += statusLine(text, "#7fe0a0");
    }
    // The range test protects the array access; any other value shows the prompt to choose.
    const std::string label = aptType >= 1 && aptType <= 5
                                  ? std::string("Qualificação: ") + kMiragemAptitudes[aptType - 1]
                                  : std::string("Escolha a qualificação");
    const bool enabled = main && second && c >= 0 && aptType > 0;
    out += buttonRow({{"act", "eat", "Processo de Miragem", 140, enabled ? "red" : "off"}}, 150, combo("apt", label));
}

// Works on slot row 2, the index run passes to sendPetItemOp for "petXsd". Both boxes read the
// same pet and differ only in the mode given to aptitudeRows.
void Refine::viewRestore(std::string& out) {
    const json* pet = findPet(petSlots[2][0]);
    out += infoBox("Qualificação máxima", aptitudeRows(pet, 1), 26, 199, 118, 94, "Coloque um mascote");
    out += slotCard(true, 0, "Mascote", 152, 199, 92);
    out += slotCard(false, 0, "Pílula de Restauração", 252, 199, 92);
    out += infoBox("Qualificação atual", aptitudeRows(pet, 0), 352, 199, 118, 94, "Coloque um mascote");
    out += statusLine("Cada pílula lava a qualificação do seu atributo  ·  (Deve ser vinculado)", "#b9a777");
    out += buttonRow({{"act", "xsd", "Restituir", 120, pet && itemSlots[2][0] > 0 ? "red" : "off"}}, 0, "");
}

// Works on slot row 4, matching "petXd" in run. The button lights for any placed pet with an item;
// whether the pet is a sacred beast is tested in run, which answers with a message.
void Refine::viewRestitution(std::string& out) {
    const json* pet = findPet(petSlots[4][0]);
    std::vector<InfoRow> rows;
    if (pet) {
        // Each row holds a label and two key names handed to petNum together, the "final" one
        // first.
        static const char* const kRows[5][3] = {{"Força", "finalStrength", "attStrength"},
                                                {"Agilidade", "finalAgility", "attAgility"},
                                                {"Físico", "finalStamina", "attStamina"},
                                                {"Sabedoria", "finalIntelligence", "attIntelligence"},
                                                {"Espírito", "finalEnergy", "attEnergy"}};
        for (const auto& r : kRows) rows.push_back({r[0], roundedNumberText(petNum(*pet, {r[1], r[2]}, 0)), nullptr});
        rows.push_back({"Potencial", fmtNumber(petNum(*pet, {"attLastPoint", "lastPoint"}, 0)), "#7fe0a0"});
    }
    out += slotCard(true, 0, "Besta sagrada", 59, 199, 96);
    out += slotCard(false, 0, "Pílula Elemental", 163, 199, 96);
    out += infoBox("Atributos", rows, 267, 199, 170, 94, "Coloque uma besta sagrada vinculada");
    out += statusLine("Devolve os pontos distribuídos ao Potencial  ·  (Deve ser vinculado)", "#b9a777");
    out += buttonRow({{"act", "xd", "Ponto de Restituição", 150, pet && itemSlots[4][0] > 0 ? "red" : "off"}}, 0, "");
}

void Refine::viewSkillBook(std::string& out) {
    const json* pet = findPet(petSlots[5][0]);
    std::vector<InfoRow> rows;
    if (pet) {
        std::size_t k = 0;
        // The first key holding an array ends the search, even if that array is empty; a key with
        // another kind of value is passed over. An empty list leaves k at 0 and shows "-".
        for (const char* key : {"petSkillList", "skills", "skillList"})
            if (const json* list = jsonFind(*pet, key); list && list->is_array()) {
                k = list->size();
                break;
            }
        rows.push_back({"Nível", std::to_string(refinePetLevel(*pet)), nullptr});
        rows.push_back({"Habilidades", k < 1 ? "-" : std::to_string(k) + " / 15", nullptr});
        rows.push_back({"Chance", "100%", "#7fe0a0"});
    }
    out += slotCard(true, 0, "Mascote", 59, 199, 96);
    out += slotCard(false, 0, "Livro de habilidade", 163, 199, 96);
    out += infoBox("Aprender livro", rows, 267, 199, 170, 94, "Coloque um mascote e um livro (Dicas do Especialista)");
    out += statusLine("Espécie e nível do mascote precisam bater com o livro", "#b9a777");
    // Tests the slot ids, as run does for "book", rather than whether the pet was found.
    const bool enabled = petSlots[5][0] >= 1 && itemSlots[5][0] >= 1;
    out += buttonRow({{"act", "book", "Aprender os livros", 150, enabled ? "red" : "off"}}, 0, "");
}

// Draws tab 7, which has no item card: the choice comes from the combo and is kept in
// chosenElement, where zero or less means nothing chosen yet.
void Refine::viewElement(std::string& out) {
    const json* pet = findPet(petSlots[7][0]);
    std::vector<InfoRow> rows;
    if (pet) {
        const double e = petNum(*pet, {"element", "elementId"}, 0);
        // The cast to int needs a finite value in range. The limits of 9 lie outside the valid ids
        // on purpose: 250 becomes 9 and reads "Nenhum", where a limit of 6 would turn it into a
        // real element.
        rows.push_back({"Elemento atual", elementName(std::isfinite(e) ? static_cast<int>(std::clamp(e, -9.0, 9.0)) : 0),
                        nullptr});
        rows.push_back({"Novo elemento", chosenElement < 1 ? "-" : elementName(chosenElement),
                        chosenElement < 1 ? nullptr : "#7fe0a0"});
        rows.push_back({"Prata necessária", groupedNumber(500000), "#ffe28a"});
    }
    out += slotCard(true, 0, "Modificar mascote", 101, 199, 96);
    out += infoBox("Elemento", rows, 205, 199, 190, 94, "Coloque o Pet primeiro");
    out += statusLine("O elemento não muda nenhuma outra propriedade do mascote", "#b9a777");
    const std::string label =
        chosenElement >= 1 ? "Elemento: " + elementName(chosenElement) : std::string("Selecione o elemento");
    out += buttonRow({{"act", "element", "Modificar mascote", 140, pet && chosenElement > 0 ? "red" : "off"}}, 150,
                     combo("elem", label));
}

// Builds the right-hand column from top to bottom: colour chips, pets, items, shop offers.
// Positions are fixed offsets from top, so making one section taller means moving those below it.
// It also writes state, pulling petPage and itemPage back into range.
void Refine::bagPicker(std::string& out) {
    const float top = refineLayoutY(0) - 24;
    const float height = refineLayoutY(266) - top;
    // Six columns of 34 dp cells with 3 dp gaps. Cell 8 falls in column 2 of the second row, at x
    // = 514.5 + 74 = 588.5. A full row is 6 * 37 - 3 = 219 dp wide, the width of the rules and
    // notes below.
    const auto cellX = [](int j) { return 514.5f + 37.0f * static_cast<float>(j % 6); };
    const auto cellY = [](float rowTop, int j) { return rowTop + 37.0f * static_cast<float>(j / 6); };
    // Pages count from 0 and are shown from 1. The arrows carry a step of -1 or 1 and are drawn on
    // the first and last page too; the clamps below catch a page number outside the range.
    const auto pager = [&](const char* act, int page, int pages, float y) {
        out += refineButton(act, "-1", "‹", 584.5f, y, 22, "b", 16);
        out += refineLabel(std::to_string(page + 1) + "/" + std::to_string(pages), 606.5f, y, 50, 16, 9.5f, "#d8c68e",
                           "center", true);
        out += refineButton(act, "1", "›", 656.5f, y, 22, "b", 16);
    };
    out += boxDivStyled("stage", 500, top, 248, height, "");
    static const std::pair<const char*, int> kChips[] = {{"todos", -1}, {"laranja", 4}, {"roxo", 3},
                                                          {"azul", 2},   {"verde", 1},   {"branco", 0}};
    // The row's 236 dp shared by the labels' lengths, so that "laranja" fits
    // its chip at the readable size as well as "roxo" does.
    float letters = 0;
    // strlen counts bytes, which equals letters only while the labels are plain ASCII. An accented
    // label would get too wide a chip.
    for (const auto& chip : kChips) letters += static_cast<float>(std::strlen(chip.first));
    float chipX = 506;
    for (int i = 0; i < 6; ++i) {
        const auto& [label, band] = kChips[i];
        // The 6 dp taken off pay for the 1 dp gap after each chip. The labels have 31 letters, so
        // "laranja" gets 230 * 7 / 31, about 52 dp, and "roxo" about 30.
        const float chipW = (236.0f - 6.0f) * static_cast<float>(std::strlen(label)) / letters;
        out += std::string("<button class=\"chip") + (colourFilter == band ? " on" : "") +
               " hit\" data-act=\"cf\" data-id=\"" + std::to_string(band) + "\" style=\"" +
               plainBoxStyle(chipX, top + 5, chipW, 18) + "\">" + escRml(label) + "</button>";
        chipX += chipW + 1;
    }
    // Pets that fit the tab, twelve a page.
    const std::vector<json> all = allPets();
    // Holds pointers into all, which therefore has to stay alive and unchanged until the grid is
    // drawn.
    std::vector<const json*> pets;
    for (const json& pet : all)
        if (petFitsTab(pet)) pets.push_back(&pet);
    // Rounds up, 13 pets making two pages, and keeps at least one page so that the clamp below has
    // a valid range when no pet fits.
    const int petPages = std::max(1, static_cast<int>((pets.size() + 11) / 12));
    // The list can shrink under a page chosen earlier, for example when a colour filter leaves
    // fewer pets; page index 3 with 13 pets becomes 1.
    petPage = std::clamp(petPage, 0, petPages - 1);
    // Twelve cells are drawn whatever the number of pets, so the grid keeps its shape; those
    // without a pet stay bare frames.
    for (int j = 0; j < 12; ++j) {
        const std::size_t n = static_cast<std::size_t>(j + 12 * petPage);
        const json* pet = n < pets.size() ? pets[n] : nullptr;
        const float x = cellX(j), y = cellY(top + 27, j);
        const std::int64_t id = pet ? petIdOf(*pet) : 0;
        const bool placed = pet && isPlaced(id);
        out += boxDivStyled(placed ? "cell used" : "cell", x, y, 34, 34, "");
        if (!pet) continue;
        out += petPortrait(pet, x + 1, y + 1, 32);
        if (const double stars = petStars(*pet); stars > 0)
            out += "<div class=\"cnt\" style=\"" + plainBoxStyle(x + 1, y + 22, 30, 11) + " color:#ffe28a;\">+" +
                   fmtNumber(stars) + "</div>";
        out += "<div class=\"cnt\" style=\"" + plainBoxStyle(x + 3, y + 2, 28, 11) +
               " text-align:left; font-size:8dp;\">" + std::to_string(refinePetLevel(*pet)) + "</div>";
        // A placed pet is darkened but still gets its hit button, appended last so that it covers
        // portrait, badges and shade.
        if (placed) out += boxDivStyled("dim", x + 1, y + 1, 32, 32, "");
        out += hitButton(x, y, 34, 34, "bagpet", std::to_string(id), 1.0f);
    }
    if (pets.empty())
        out += refineLabel(all.empty() ? "Nenhum mascote." : "Nenhum mascote desta cor.", 514.5f, top + 40, 219, 14,
                           9.5f, "#ffe0d8a8", "center", true);
    // Two rows end at top + 27 + 37 + 34 = top + 98, just where the pager starts. Its 16 dp end at
    // top + 114, right before the dividing line.
    if (petPages > 1) pager("pp", petPage, petPages, top + 98);

    // Bag items that fit the tab; the fusion tab shows the first elf stack.
    std::vector<json> items;
    // Items are moved out of the range bagItems gives, so nothing may read that range after this
    // loop.
    for (json& item : bagItems())
        if (itemFitsTab(item)) items.push_back(std::move(item));
    if (tab == 1) {
        std::int64_t first = 0;
        countInBag(kElfTemplateId, &first);
        if (json elf = findItem(first); !elf.is_null()) items.push_back(std::move(elf));
    }
    const int itemPages = std::max(1, static_cast<int>((items.size() + 11) / 12));
    itemPage = std::clamp(itemPage, 0, itemPages - 1);
    out += boxDivStyled("hline", 514.5f, top + 115, 219, 1, "");
    const auto& places = itemSlots[static_cast<std::size_t>(tab)];
    // A tab without item slots skips this section. The fusion tab is let in regardless, because it
    // shows the elf stack that run adds to the call by itself.
    if (!places.empty() || tab == 1) {
        if (items.empty()) {
            out += boxDivStyled("tarea", 514.5f, top + 117, 219, 71, "");
            const std::string note =
                escRml(tab == 1 ? "Sem Elfos alquimia interior na bolsa." : "Nenhum item desta aba na bolsa.") +
                "<br/>" + refineColourSpan("#8c9aa6", "Compre abaixo ou consiga nas atividades.");
            // The two sentences wrap to three 12 dp lines in the 199 dp
            // column: the box holds all three, centred in the area.
            out += refineRichText(note, 524.5f, top + 134.5f, 199, 36, 9, "#e8dcb4", "center");
        } else {
            for (int j = 0; j < 12; ++j) {
                const std::size_t n = static_cast<std::size_t>(j + 12 * itemPage);
                const json* item = n < items.size() ? &items[n] : nullptr;
                const std::int64_t id = item ? refineItemId(*item) : 0;
                // An item is marked as used when its id sits in one of this tab's item slots;
                // unlike a placed pet it gets no shade.
                const bool used = item && std::find(places.begin(), places.end(), id) != places.end();
                const float x = cellX(j), y = cellY(top + 117, j);
                out += boxDivStyled(used ? "cell used" : "cell", x, y, 34, 34, "");
                if (!item) continue;
                out += itemIcon(*item, x, y, 34, -1);
                out += hitButton(x, y, 34, 34, "bagitem", std::to_string(id), 1.0f);
            }
        }
        if (itemPages > 1) pager("ip", itemPage, itemPages, top + 191);
    }
    const auto& offers = refineShopOffers(tab);
    // Ends the method for tabs without offers, so anything meant for every tab has to be appended
    // before this point.
    if (offers.empty()) return;
    out += boxDivStyled("hline", 514.5f, top + 207, 219, 1, "");
    // At most six cards in two columns: offer 3 lands in the right column of the second row, at x
    // = 625.5 and y = top + 234.
    for (std::size_t m = 0; m < offers.size() && m < 6; ++m) {
        const float cx = 514.5f + 111.0f * static_cast<float>(m % 2);
        const float cy = top + 210 + 24.0f * static_cast<float>(m / 2);
        // Stops before a card would stick out of the stage; the half dp forgives float rounding. A
        // third row ends at top + 280 and needs that much height.
        if (cy + 22 > top + height + 0.5f) break;
        const RefineOffer& o = offers[m];
        out += boxDivStyled("card", cx, cy, 108, 22, "");
        out += "<img src=\"" + escRml(iconPath(o.iconCode)) + "\" style=\"" + plainBoxStyle(cx + 2, cy + 2, 19, 19) +
               "\"/>";
        out += refineLabel(o.name, cx + 24, cy + 1, 82, 11, 8, "#e8dcb4", "left", true);
        // A bonus price takes precedence: an offer with both values shows its points and not its
        // gold.
        const std::string price = o.bonus > 0 ? fmtNumber(o.bonus) + " pts" : fmtNumber(o.gold) + " ouro";
        // At the readable size the line holds both only in regular weight:
        // "comprar" whole, the price in what is left of it.
        out += refineLabel(price, cx + 24, cy + 11, 43, 11, 8, "#ffe28a", "left", false);
        out += refineLabel("comprar", cx + 68, cy + 11, 38, 11, 8, "#7fe0a0", "right", false);
        // The id is the offer's position in this tab's list, not an item id, so it has meaning
        // only together with the tab it was drawn for.
        out += hitButton(cx, cy, 108, 22, "shop", std::to_string(m), 1.0f);
    }
}

}  // namespace qz
