// The pet evolution window's frame: the frame image of the current tab, the
// tab bar with the drawn handbook tab, help and close, the waiting and level
// messages, and the body of the tab on screen.
#include "panels/petgrowth/PetEvolution.h"

#include <algorithm>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The id is text because it goes out unchanged as the argument of the "tab" click; render turns it
// back into a number to find the current tab. x and w give the click area in the tab bar, and
// frame the image behind the whole window.
struct TabRow {
    const char* id;
    float x, w;
    const char* frame;
};
// A row's index must equal its id: render picks the frame by index but compares the tab by id. The
// handbook has no frame of its own and borrows the first one.
constexpr TabRow kTabs[] = {{"0", 68, 77.10f, "web/petevo-evo.png"},
                            {"1", 146.90f, 103.10f, "web/petevo-feather.png"},
                            {"2", 251.80f, 76.10f, "web/petevo-contract.png"},
                            {"3", 329.50f, 76, "web/petevo-evo.png"}};

// Forwards to evoBox, which is defined further down outside the unnamed namespace and is shared
// with the other tabs.
std::string evolutionBox(float x, float y, float w, float h, const std::string& style) { return evoBox(x, y, w, h, style); }

// Takes the place of a tab's body: the plate darkens the frame's picture beneath it, and the text
// wraps.
std::string messageBox(const std::string& text) {
    return evolutionBox(54.46f, 55.18f, 471.08f, 330.66f, "background-color: #04081ae6;") +
           textDiv(72.58f, 191.07f, 434.84f, 40, 11.78f, "#ffd0a0", text, "center", false, 1, true, "");
}

}  // namespace

void PetEvolution::render() {
    // The flag is cleared only once there is a document to draw into, so a change made before that
    // is kept and drawn by the first call that has one.
    if (!dirty || !document) return;
    dirty = false;
    // Figures are collected anew on each pass. renderEvolution adds its two through addFigure, so
    // without this clearing the last pet's figures would linger on the other tabs.
    figures.clear();
    figurePaths_.clear();
    std::string out;
    // Clamped once and used from here on, as it indexes kTabs.
    const int current = std::clamp(tab, 0, 3);
    const bool arrived = data.is_object() && data.contains("flag");
    // Puts the other tabs' frames into the document as nearly invisible specks, so that their
    // images are already in use before the tab is opened. Three rows are enough, since the fourth
    // shares the first one's image.
    for (int i = 0; i < 3; ++i)
        if (i != current)
            out += evolutionBox(0, 0, 1, 1, std::string("opacity: 0.01; decorator: image(") + kTabs[i].frame + " fill);");
    out += evolutionBox(0, 0, 580, 410, std::string("decorator: image(") + kTabs[current].frame + " fill);");
    const bool onBook = current == 3;
    // Darkens the first three tabs, whose captions are part of the borrowed frame image, so that
    // the drawn handbook tab stands out as the open one.
    if (onBook) out += evolutionBox(68, 38, 260, 19, "background-color: #00000090;");
    out += evolutionBox(329.50f, 38, 76, 19,
               std::string("border-radius: 3dp; background-color: ") + (onBook ? "#b8892e" : "#3a2a14") + ";");
    out += textDiv(329.50f, 38, 76, 19, 11, onBook ? "#fff6d0" : "#d8c49a", "Livro", "center", true, 1, false, "");
    // The tab shown has nothing to change, unless it is the feather tab
    // without a pet for it, which says so.
    const bool featherSays = current == 1 && eligiblePets("feather").empty();
    // All four tabs get a click area, and the current one is marked as having no effect. The ids
    // must be plain numbers, as atoi turns anything else into 0 and so into the first tab.
    for (const TabRow& t : kTabs)
        out += markedInertIf(std::atoi(t.id) == current && !featherSays, hitButton(t.x, 38, t.w, 19, "tab", t.id, 1));
    out += hitButton(410, 35, 115, 18, "help", "", 1);
    out += hitButton(548, 2, 28, 28, "close", "", 1);
    const double minLevel = jsonNumOr(data, "minLevel", 120);
    // The handbook is tested first because it has its own data and its own level gate in
    // renderBook. It can therefore be open while the data of the other three is still on its way
    // or their level is not reached.
    if (onBook)
        renderBook(out);
    else if (!arrived)
        out += messageBox("Carregando...");
    else if (minLevel > jsonNumOr(data, "level", 0))
        out += messageBox("Atualmente, o Nível não é suficiente, precisa chegar a " + fmtNumber(minLevel) +
                          " Nível para o animal de estimação da Evolução");
    else if (current == 0)
        renderEvolution(out);
    else if (current == 1)
        renderFeather(out);
    else
        renderContract(out);
    // Everything is gathered in one string and handed over once, replacing the content of "dyn" as
    // a whole; what is appended to out after this line is lost.
    setRmlById(document, "dyn", out);
}

// Shows the selected pet beside its evolved form, with the present and the coming aptitudes below.
// When selectedPet finds none, the table is covered and the button gets no click area.
void PetEvolution::renderEvolution(std::string& out) {
    static const char* const kAptitudes[] = {"Força", "Qualif. físicas", "Agilidade", "Sabedoria", "Espírito"};
    const std::vector<const json*> pets = eligiblePets("evolution");
    if (const json* pet = selectedPet("evolution", evoPetId)) {
        const json& preview = jsonObjectAt(*pet, "evolution");
        // Both figures share size and height, and their boxes overlap by about 54 dp: the left one
        // ends at 319.15 and the right one starts at 264.75.
        addFigure(jsonStr(*pet, "resCode"), 47.35f, 27.60f, 271.80f, 217.40f);
        addFigure(jsonStr(preview, "evoResCode"), 264.75f, 27.60f, 271.80f, 217.40f);
        auto rows = preview.find("aptRows");
        // Guards every later use of rows: the iterator may be read only after the end test, and
        // the loop below asks this flag before it does so.
        const bool hasRows = preview.is_object() && rows != preview.end() && rows->is_array();
        // Lives outside the loop so that row can be a plain reference to either a real entry or
        // this empty one, without copying. Missing entries then read as 0 in both columns.
        const json none = json::object();
        for (std::size_t i = 0; i < 5; ++i) {
            const json& row = hasRows && i < rows->size() ? (*rows)[i] : none;
            const float y = 274.30f + 16.40f * static_cast<float>(i);
            // Centred where the column is, 71 dp wide: "Qualif. físicas" is 70 dp long.
            out += textDiv(66.50f, y, 71.40f, 16.40f, 10.50f, "#f8edc7", kAptitudes[i], "center", false, 1, false, "");
            out += textDiv(133.90f, y, 67.90f, 16.40f, 10.50f, "#f8edc7", fmtNumber(jsonNumOr(row, "cur", 0)), "center",
                           false, 1, false, "");
            out += textDiv(201.80f, y, 67.90f, 16.40f, 10.50f, "#04fb04", fmtNumber(jsonNumOr(row, "next", 0)),
                           "center", false, 1, false, "");
        }
        // The button's plate and caption, under its click area.
        out += evolutionBox(262, 202, 58.90f, 20.80f, "background-color: #b8892e; border-radius: 3dp;");
        out += textDiv(262, 202, 58.90f, 20.80f, 11, "#fff6d0", "Evoluir", "center", true, 1, false, "");
        out += hitButton(262, 202, 58.90f, 20.80f, "evolve", "", 1);
    } else {
        // The cover hides the frame's table, and the icon strip is laid over it in turn, so the
        // order of the two matters. The dark box on the button has no hitButton, so "evolve"
        // cannot be sent.
        out += evolutionBox(70, 247.40f, 199.30f, 109.20f, "background-color: #040818f2;");
        out += imgBox(iconPath("4130220000216"), 90.70f, 292.98f, 135.89f, 22.65f);
        out += evolutionBox(262, 202, 58.90f, 20.80f, "background-color: #000000a0; border-radius: 3dp;");
    }
    out += renderPetPicker(pets, evoPetId, evoPage, 12, 6, 292.90f, 271, 395.20f, 342.10f, "pickEvo");
}

// Shared by the evolution and feather tabs, each with its own page, grid and pick action. The page
// comes in by reference and is corrected here, so a stored page that no longer exists after the
// list has shrunk is put right on the next drawing.
std::string PetEvolution::renderPetPicker(const std::vector<const json*>& pets, std::int64_t selected, int& page,
                                          int perPage, int columns, float gridX, float gridY, float pagerX,
                                          float pagerY, const char* act) {
    std::string out;
    const long long n = static_cast<long long>(pets.size());
    // Rounds up: with 12 to a page, 12 pets make one page and 13 make two. An empty list would
    // give 0 and is raised to 1, so the pager reads 1/1 and the clamp below keeps a valid range.
    const long long pages = std::max(1LL, (n - 1 + perPage) / perPage);
    page = static_cast<int>(std::clamp<long long>(page, 0, pages - 1));
    for (int i = 0; i < perPage; ++i) {
        // Slot 3 on the second page of 12 is pet 15. Computed in 64 bits, so the product cannot
        // overflow before it is compared with the count.
        const long long index = i + static_cast<long long>(perPage) * page;
        if (index >= n) break;
        const json& pet = *pets[static_cast<std::size_t>(index)];
        // The remainder gives the column and the quotient the row: slot 7 with 6 columns sits in
        // the second column of the second row.
        const float x = gridX + 34.40f * static_cast<float>(i % columns);
        const float y = gridY + 36.20f * static_cast<float>(i / columns);
        const std::int64_t id = jsonInt64Field(pet, "id");
        out += imgBox(iconPath(jsonStr(pet, "iconCode")), x + 1, y + 1, 28.80f, 28.80f);
        // Reaches 1 dp beyond the 30.8 dp click area on each side, so the frame surrounds the
        // cell.
        if (id == selected)
            out += evolutionBox(x - 1, y - 1, 32.80f, 32.80f, "border-width: 2dp; border-color: #ffd23a; border-radius: 3dp;");
        out += markedInertIf(id == selected, hitButton(x, y, 30.80f, 30.80f, act, std::to_string(id), 1));
    }
    // Pages count from 0 inside and from 1 on screen.
    out += textDiv(pagerX - 20, pagerY, 40, 13.50f, 11, "#ffe9a6",
                   std::to_string(page + 1) + "/" + std::to_string(pages), "center", false, 1, false, "");
    // A pager end has no page to turn to.
    out += markedInertIf(page <= 0, hitButton(pagerX - 25.30f, pagerY - 0.50f, 18.10f, 14.50f, "page", "-1", 1));
    // The argument is a step, not a page number, and both tabs send the same "page" action, so
    // whoever handles it has to pick the page of the current tab.
    out += markedInertIf(page >= pages - 1, hitButton(pagerX + 21.90f, pagerY - 0.50f, 18.10f, 14.50f, "page", "+1", 1));
    return out;
}

// The style is appended as it stands to the one from boxStyle, so it has to be complete
// declarations and is not escaped: pass fixed style text, never text from the data.
std::string evoBox(float x, float y, float w, float h, const std::string& style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1) + style + "\"></div>";
}

// A shorter form of textDiv for the handbook, feather and contract tabs, with the arguments they
// do not vary filled in.
std::string evoLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                     const char* align, bool bold, bool wrap) {
    return textDiv(x, y, w, h, font, colour, text, align, bold, 1, wrap, "");
}

// Writes one line and moves y down by its height, so calls in a row stack up by themselves. The
// label has 92 dp, the value what remains of the width.
void evoDetailRow(std::string& out, float x, float& y, float width, const std::string& label,
                  const std::string& value) {
    out += textDiv(x, y, 92, 13, 10, "#c9b98a", label, "left", false, 1, false, "");
    out += textDiv(x + 92, y, width - 92, 13, 10, "#f8edc7", value, "left", false, 1, false, "");
    y += 13;
}

std::string evoProgressBar(float x, float y, float w, float h, double value, double maximum, const char* fill) {
    std::string out = evolutionBox(x, y, w, h, "background-color: #1c2238; border-width: 1dp; border-color: #4a5370;");
    // A maximum of 0, below 0 or NaN leaves only the empty track and keeps the division out of
    // trouble.
    if (maximum > 0) {
        // More than the maximum fills the bar without running over. The fill lies inside the 1 dp
        // border: 50 of 200 in a bar 164 dp wide gives a quarter of 162, or 40.5 dp.
        const double ratio = std::clamp(value / maximum, 0.0, 1.0);
        if (ratio > 0)
            out += evolutionBox(x + 1, y + 1, static_cast<float>((w - 2) * ratio), h - 2,
                       std::string("background-color: ") + fill + ";");
    }
    return out;
}

// The one wording for bonuses throughout the handbook; a missing amount reads as 0.
std::string evoBonusText(const json& bonus) {
    return jsonStr(bonus, "name") + " +" + fmtNumber(jsonNumOr(bonus, "propNum", 0));
}

// Gives 0 for a value that is no array and for an index past its end, which lets the feather tab
// run over five fixed rows even when the data holds fewer.
double jsonArrayNum(const json& array, std::size_t index) {
    if (!array.is_array() || index >= array.size()) return 0;
    return jsonAsDouble(array[index]);
}

// The numbers are those of kTabs; the first tab and any unknown number share the default.
const char* petEvolutionHelpTitle(int tab) {
    switch (tab) {
        case 1: return "Emplumagem";
        case 2: return "Contrato";
        case 3: return "Livro da Evolução";
        default: return "Evolução";
    }
}

// Neighbouring literals join into one string, so only the written \n starts a new line; a literal
// split for length must keep its trailing space. Cases follow the same tab numbers as the titles.
std::string petEvolutionHelpText(int tab) {
    switch (tab) {
        case 1:
            return "1. Quando os jogadores têm pelo de um pet para evolução e emplumagem;\n"
                   "2. Na emplumagem, os jogadores podem melhorar as qualificações básicas do pet;\n"
                   "3. Para melhorar o nível de qualificação, clicando no botão de atualização cada vez irá ter um "
                   "consumo de poder da natureza;\n"
                   "4. Cada volta é dividida em 3 secções e cada secção é dividida em 3 bolas, cada bola tem uma "
                   "probablilidade de falhar, e a falha volta ao ultimo cadeado;\n"
                   "5. Verificar se o personagem tem orações, cada vez que atualizar, irá gastar orações, usando "
                   "orações se falhar, não reduz o nível; Cada nível pede um número maior de orações;";
        // The 50 levels named here are plain text and do not follow kTopLevel in the contract tab;
        // change both together.
        case 2:
            return "Descrição:\n"
                   "1. Mascotes Evoluidos podem receber o bônus do contrato (inválido na arena de mascotes), Os pets "
                   "de Caçadores do Sol recebem um bônus adicional!.\n"
                   "2.Existem 4 Tipos de contratos 50 níveis , aumentar o nível do contrato requer uma certa "
                   "quantidade de Pedras de Contrato.\n"
                   "3.Cada vez que você promove 20 pontos de experiência, tem a chance de ganhar 2x e 3x a "
                   "experiência.";
        // The 1.500 is fixed text as well, whereas renderBookMonster shows the need from the data
        // and uses 1500 only as a fallback.
        case 3:
            return "1. Cada monstro do Livro custa 1.500 de Poder Natural. Não precisa ter o monstro.\n"
                   "2. Dá para infundir aos poucos: o progresso fica salvo.\n"
                   "3. Alguns monstros dão um bônus próprio ao mascote em batalha assim que são ativados.\n"
                   "4. Ativar todos os monstros de uma série dá o bônus da série (as séries Mascote Divino não têm).\n"
                   "5. Os bônus valem para o mascote em batalha, mas não na Arena de Mascotes.";
        default:
            return "1. Informações da evolução dos mascotes;\n"
                   "2. Quando um jogador tem mais que um pet que pode evoluir, o painel mostra antes a foto do "
                   "animal, e depois a evolução selecionada;\n"
                   "3.Após ser concluida a evolução sua imagem vai mudar, enquanto o aumento da qualificação básica "
                   "do animal pode ser aumentada com a emplumagem.\n"
                   "4. Diferente do mascote normal, após a evolução, não pode ser fundido com pet não evoluido nem "
                   "transferido.; porém pode ser fundido com pet evoluido;\n"
                   "5. Depois da lavagem, pode ser utilizada com mascote para desenvolvimento de qualificação, mas a "
                   "nova qualificação só pode ser utilizada após emplumar; \n"
                   "6. Após realçar, aumenta o ponto funcional;\n"
                   "7. Não poderá mudar a imagem antes da evolução;";
    }
}

}  // namespace qz
