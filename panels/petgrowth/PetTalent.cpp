// The pet talent window's state, clicks, upgrade dialogs and the stones
// dropped on or picked from its two stone slots.
#include "panels/petgrowth/PetTalent.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The two stone slots of a page and their cells (panel dp, low edge in,
// high edge out).
struct StoneCell {
    int index;
    float x0, x1, y0, y1;
};
// Each cell is 34 dp square and lies within the 600 dp width of the window without the overview,
// so both can be hit in either layout.
constexpr StoneCell kStoneCells[] = {{10, 230, 264, 165, 199}, {11, 488, 522, 304, 338}};

// With the high edge out, x = 263.9 hits slot 10 and x = 264 misses it.
bool inCell(const StoneCell& c, float x, float y) { return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1; }

}  // namespace

std::string petTalentRulesText() {
    return "1. Os jogadores podem obter Ponto Espiritual e Pedra de Talento por meio de atividades do jogo como "
           "Enigma, Caça ao Tesouro e Espaço Esculpido, usados para aprimorar o sistema de talentos do Mascote.\n"
           "2. Os talentos são divididos em 4 páginas de acordo com 4 níveis, com 11 talentos por página.\n"
           "3. Há dois tipos de talento: o de atributo fixo, que depois de aprimorado dá um bônus ao Mascote que "
           "participa da batalha; e o de encaixe, que ao ser aberto recebe pedras de talento com vários atributos.\n"
           "4. Só cabem pedras que não sejam superiores ao nível e à cor do espaço.\n"
           "5. Toda pedra tem energia; a soma das pedras encaixadas, ao atingir certos valores, aumenta todos os "
           "atributos.\n"
           "6. Toque em Operação de pedra de talento para abrir a mochila: encaixar, remover, sintetizar, refinar e "
           "decompor.";
}

// Fifteen points count as one gold and any remainder costs a whole one: 30 points give 2, 31 give
// 3. A NaN or infinite cost gives 0.
double petTalentGoldCost(double cost) { return std::isfinite(cost) ? std::ceil(cost / 15.0) : 0.0; }

PetTalent::~PetTalent() { leavePair(); }

// The same number as slotId, as text for a lookup in the data's tables: slot 10 of page 2 is
// "20010".
std::string PetTalent::slotKey(int index) const { return std::to_string(index + page * 10000); }

// A missing key and a value that is not a number both read as 0, so callers treat 0 as nothing
// there.
std::int64_t PetTalent::slotRef(const std::string& table, const std::string& key) const {
    const json* value = jsonFind(jsonObjectAt(data, table), key);
    return value && value->is_number() ? jsonAsInt64(*value) : 0;
}

void PetTalent::opened() {
    shared().talentPanel = this;
    goldMode = false;
    paired = false;
    page = 1;
    overview = false;
    if (document) applyDocOffsetIfPresent(document, {0.0f, 0.0f});
    requestData();
}

void PetTalent::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    // Every action but closing marks the window dirty, even one that is refused below.
    dirty = true;
    if (act == "page") {
        // The id carries a step, not a page number; a step of 1 from page 4 stays on 4.
        page = std::clamp(page + talentIdNumber(id), 1, 4);
    } else if (act == "overview") {
        // The toggle also switches width() between 600 and 765.
        overview = !overview;
        paired = false;
    } else if (act == "rules") {
        confirmBox("Descrição da regra", petTalentRulesText(), "OK", [](bool) {}, false, "Fechar");
    } else if (act == "gold") {
        if (jsonAsDouble(jsonMember(data, "gold")) <= 0) {
            say("O atalho por ouro ainda não está liberado.");
        } else {
            goldMode = !goldMode;
        }
    } else if (act == "stones") {
        if (!hasTalents()) return;
        paired = false;
        if (game) game->openSysPanel("pet-talent-stones");
    } else if (act == "up") {
        const int index = talentIdNumber(id);
        if (index >= 1 && index <= 11) upgrade(index);
    }
}

void PetTalent::upgrade(int index) {
    // With an empty record for the next level there is no cost to ask about, so no dialog opens.
    const json next = infoOf(slotRef("next", slotKey(index)));
    if (next.empty()) return;
    const double cost = jsonAsDouble(jsonMember(next, "upExp"));
    // Fixed before the dialog opens and captured by value, so turning the page while it is up
    // cannot redirect the upgrade.
    const int slot = slotId(index);
    if (!goldMode) {
        confirmBox("Talento", "Usar " + fmtThousands(cost) + " Pontos Espirituais para aprimorar este talento?", "Sim",
                   [this, slot](bool yes) {
                       if (yes) sendRpc("upTalentSlotLv", json::array({nullptr, slot, false}));
                   },
                   false, "Não");
    } else {
        // Gold and points send the same request; only the last argument differs, true for gold.
        goldConfirm(petTalentGoldCost(cost),
                    [this, slot] { sendRpc("upTalentSlotLv", json::array({nullptr, slot, true})); });
    }
}

// Phase 0 is the press, 1 the move and 2 the release. The drag record is shared with the stone
// bag: source 1 is a stone from a bag position, source 2 one from a talent slot.
void PetTalent::pointer(int phase, float x, float y) {
    if (phase == 0) raiseInPair(x, y);
    if (!document || !hasTalents()) return;
    TalentDrag& d = drag();
    // A drag released where nothing took it is still marked as moving, so the next press discards
    // it before starting another.
    if (phase == 0 && d.moving) d = TalentDrag{};
    // A press and release without movement is a click, not a drop.
    if (phase == 2 && d.source == 2 && !d.moving) d = TalentDrag{};
    for (const StoneCell& cell : kStoneCells) {
        if (!inCell(cell, x, y)) continue;
        const int slot = slotId(cell.index);
        const std::int64_t stone = slotRef("inTal", slotKey(cell.index));
        if (phase == 0 && stone != 0) {
            d = TalentDrag{2, slot, stone, x, y, false};
        } else if (phase == 2 && d.source == 1 && d.moving) {
            // Only a bag stone is accepted here, with d.from as its bag position; a slot stone
            // released on a slot sends nothing.
            sendRpc("fillTalentStone", json::array({nullptr, d.from, slot, d.stone}));
            // The drop is done: nothing of it is left for a later press on an
            // empty cell to drag again.
            d = TalentDrag{};
        }
    }
    if (phase == 1) dragMove(2, x, y);
    if (phase == 2) hideGhost();
}

}  // namespace qz
