// The nine-floor challenge's view: the title, the overview or the chosen
// floor with today's reward on the left, the nine challenge rows on the
// right, the tab strip and the rules or the floor's story at the bottom.
// Everything is laid out in dp at scale 1; the hub scales the panel.
#include "panels/events/NineBoss.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"

namespace qz {

namespace {

// One floor's fixed texts. The view puts name and story on screen, while image is only the key
// handed to iconImagePath.
struct Floor {
    const char* name;
    const char* image;
    const char* story;
};

// Entry 0 is floor 1, so floor n is read as kFloors[n - 1]. The nine entries match the 0 to 9
// range that action() gives tab and highestFloor() gives the progress; a missing entry would leave
// null pointers that the string building cannot take.
const Floor kFloors[9] = {
    {"Zhumo, o rei lealísta", "3130090000038",
     "O rei lealista do mal e sua guarda de elite protegem o terrorista maligno. Muitos guerreiros do continente "
     "sem preocupações caíram diante dele. Quebre o plano do rei para salvar o continente!"},
    {"Rei dos Fantasmas", "3130090000039",
     "O Rei dos Fantasmas, mensageiro do inferno, domina a vida e a morte e as emoções que as criaturas do "
     "continente não controlam. Como vencê-lo?"},
    {"Guerra Mágica", "3130090000040",
     "O comandante mais poderoso do rei lidera a guerra mágica e muitos demônios para barrar os guerreiros, "
     "invocando um conjunto mágico de demônios. Lute por pontos e não deixe o continente sofrer mais."},
    {"Mohun e os elementos", "3130090000041",
     "Diante dos guerreiros o rei recuou, mas eles caíram numa matriz mágica estranha, cercada pelos elementos do "
     "continente. Consigam romper essa barreira!"},
    {"Fãs do Pequeno Monstro", "3130090000042",
     "Depois de inúmeras dificuldades o rei quebrou a matriz elemental, mas não conseguiu parar o monstro "
     "convocado para o continente. Que criatura é essa? Explorem o andar!"},
    {"Hydra", "3130090000043",
     "Hydela estava presa no inferno de lava, mas ouviu o chamado do demônio e emergiu das profundezas do "
     "continente. Mostre a coragem de defender sua pátria!"},
    {"Asura", "3130090000044",
     "Shura, o deus do mal dos tempos antigos, e o rei Asura, sem igual entre os guerreiros fantasmas. Os "
     "guerreiros sobreviverão ao campo de Shura?"},
    {"Medici Ulos e Olos", "3130090000045",
     "Medici Ulos e Olos, os guardiões gêmeos do deus maligno, usam magia de dois gumes com a força no limite. A "
     "porta do julgamento final se abriu: guerreiros, avancem!"},
    {"Salomão", "3130090000046",
     "Salomão reuniu o poder das 72 colunas demoníacas e exibe o anel lendário diante dos guerreiros. Vitória ou "
     "derrota? A batalha final está em suas mãos!"},
};

// The line breaks become markup breaks through nlToHtmlBr. The price of 20 is plain text here, so
// a change to kDirectClaimGold has to be repeated in rule 4.
const char* const kRules =
    "Regras dos Nove Andares:\n"
    "1. Jogadores de nível 130 ou mais podem desafiar. Os chefes são difíceis; recomenda-se ir em equipe.\n"
    "2. Cada andar vencido dá uma recompensa, e a primeira vitória em um andar dá um bônus extra. Vencer o andar "
    "libera o próximo.\n"
    "3. Os desafios são ilimitados, mas a recompensa só pode ser recebida uma vez por dia e vale o andar mais alto "
    "vencido no dia.\n"
    "4. Quem não desafiou hoje pode pagar 20 de ouro em Receber Direto e receber a recompensa do andar mais alto já "
    "liberado.";

// The smallest text a player reads here: the panel is drawn about 1.09
// times its size at 1280 x 720, so 10.2 dp stays above 11 pixels.
constexpr float kSmall = 10.5f;
// The right column: the challenge and claim buttons of each floor.
constexpr float kColumn = 346.0f;

std::string line(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                 bool bold) {
    return textDiv(x, y, w, h, size, colour, text, "center", bold, 1.0f, false, "");
}

// A labelled button; a disabled one is grey and takes no clicks.
std::string stateButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                        const std::string& id, bool enabled, float fontSize) {
    // The hit area is what carries act and id, so leaving it out is what makes a grey button dead;
    // the colours alone would not stop a click.
    std::string out = classBoxDiv(x, y, w, h, enabled ? "btn" : "btnoff");
    out += line(x, y, w, h, fontSize, enabled ? "#ffe9a6" : "#8a8a8a", label, true);
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

}  // namespace

// Builds the whole view anew from data, tab and busy without changing any of them. Coordinates are
// for the 500 by 440 panel.
std::string NineBoss::buildView() const {
    const int f = highestFloor();
    const std::string beaten = beatenToday();
    // Needs a best figure above the claimed one as well as a non-empty list of beaten floors. With
    // 0 claimed and a best of 3 the claim buttons light up; once 3 is claimed, 3 > 3 fails and
    // they go grey.
    const bool claimable = awardClaimable() && !beaten.empty();
    const bool received = awardReceived();

    std::string out;
    // Room taken up front, so the many appends below seldom have to move the text.
    out.reserve(12000);
    out += line(0, 8, 500, 22, 15, "#ffd45a", "Roubo sem preocupações", true);
    out += classBoxDiv(468, 6, 24, 20, "btn") + line(468, 6, 24, 20, 12, "#ffe9a6", "X", true) +
           hitButton(468, 6, 24, 20, "close", "", 1.0f);
    out += classBoxDiv(10, 36, 330, 270, "box");
    if (tab == 0) {
        out += line(20, 110, 310, 24, 15, "#ffe28a", "Nove Andares", true);
        out += line(20, 140, 310, 18, 11, "#e8f3ff", "Andar mais alto liberado: " + std::to_string(f) + " / 9", false);
    } else {
        // Tab 0 took the other branch and action() clamps the rest to 9, so the index stays within
        // 0 to 8. Code that sets tab elsewhere must keep that range.
        const Floor& floor = kFloors[tab - 1];
        out += "<img src=\"" + escRml(iconImagePath(floor.image)) + "\" style=\"" + boxStyle(125, 50, 100, 100, 1.0f) +
               "\"/>";
        out += line(20, 160, 310, 20, 13, "#ffe28a", "Andar " + std::to_string(tab) + ": " + floor.name, true);
        // With f = 3, tabs 1 to 3 are beaten, 4 is next and 5 to 9 are locked. At f = 9 no tab is
        // next.
        const char* status = tab <= f ? "Andar vencido" : tab == f + 1 ? "Próximo desafio" : "Bloqueado";
        out += line(20, 184, 310, 18, kSmall, "#b6ffce", status, false);
    }
    // Received is tested first because the beaten floors can still be listed after the reward was
    // taken.
    const char* reward = received        ? "Recompensa de hoje: recebida"
                         : !beaten.empty() ? "Recompensa de hoje: disponível"
                                           : "Recompensa de hoje: nenhum andar vencido";
    out += line(20, 258, 310, 18, kSmall, "#e8f3ff", reward, false);
    out += line(20, 280, 310, 18, kSmall, "#8aa3c2", "Andares vencidos hoje: " + (beaten.empty() ? "-" : beaten),
                false);
    // Rows are 29 apart: the first starts at 36 and the ninth at 268, ending at 292, just above
    // the separate claim row at 296.
    for (int n = 1; n <= 9; ++n) {
        const float y = 36.0f + 29.0f * static_cast<float>(n - 1);
        const std::string id = std::to_string(n);
        // The same limit action() checks before it sends: f = 0 opens floor 1 only, f = 3 opens 1
        // to 4. A pending challenge greys all nine.
        out += stateButton(kColumn, y, 82, 24, "Desafio " + id, "atk", id, !busy && n <= f + 1, kSmall);
        // One flag serves every row, so these buttons light up together; only the number sent
        // differs.
        out += stateButton(kColumn + 86, y, 60, 24, "Receba", "claim", id, claimable, kSmall);
    }
    // Sends the same request as the ninth row's claim button.
    out += stateButton(kColumn, 296, 50, 20, "Receba", "claim", "9", claimable, kSmall);
    // The empty id is fine, since "direct" ignores it and sends its own fixed numbers after
    // goldConfirm. Its 10.2 is the size panelScale() passes on as the panel's smallest text, so a
    // smaller one here needs that changed too.
    out += stateButton(kColumn + 54, 296, 92, 20, "Receber Direto", "direct", "", f >= 1 && !received, 10.2f);
    // The rules tab spans 10 to 80; the floor tabs start at 84 in steps of 44, so the ninth ends
    // at 478, inside the panel.
    for (int t = 0; t <= 9; ++t) {
        const float x = t == 0 ? 10.0f : 84.0f + 44.0f * static_cast<float>(t - 1);
        const float w = t == 0 ? 70.0f : 42.0f;
        const bool on = t == tab;
        out += classBoxDiv(x, 318, w, 22, on ? "btn tabon" : "btn");
        out += line(x, 318, w, 22, 11, on ? "#ffe9a6" : "#c9d6ea", t == 0 ? "Regras" : std::to_string(t), on);
        out += hitButton(x, 318, w, 22, "tab", std::to_string(t), 1.0f);
    }
    out += classBoxDiv(10, 346, 480, 86, "box");
    // Testing tab for 0 first keeps kFloors from being read at -1.
    out += "<div class=\"scr\" style=\"" + boxStyle(16, 350, 470, 78, 1.0f) + "\"><div class=\"inf\">" +
           nlToHtmlBr(tab == 0 ? kRules : kFloors[tab - 1].story) + "</div></div>";
    return out;
}

// Whatever changes data, tab or busy while the panel stays open must set dirty, or the old buttons
// remain on screen. The content of "dyn" is replaced as a whole, so nothing kept in its elements
// survives a redraw.
void NineBoss::render() {
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
