// The inner guard panel: opened from the outer panel for one of the guards
// 1-4, placed beside it, placing and removing pets on that guard's five
// slots (a pet dragged from the outer grid included) and upgrading it.
#include <algorithm>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr const char* kInnerRules =
    "1. Consome Fichas de fidelidade para aprimorar o Mascote, fichas podem ser obtidas nos labirintos "
    "automáticos\n2. Cada Mascote Pode ter até 5 Guardas equipados, Os guardas e os Mascotes, devem ser nível "
    ">=50, Os Guardas não podem ser repetidos, e cada um aumenta os atributos do mascote.\n3. Quanto maior o nível "
    "mais atributos serão adicionados;\n4. Pets na posição de guarda não podem realizar algumas funções como: "
    "troca, fusão, liberação, transferência.\n8. O mascote ganha um bônus para cada um dos secundários.";

// The outer panel's x (dp) where its pet grid begins; the inner panel ends
// just left of it.
constexpr float kOuterGridX = 250.93f;

int guardInInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

}  // namespace

PetGuardIn::PetGuardIn() : GuardBase(false) {
    originX = 12.93f;
    originY = 20.72f;
    designScale = 0.71631509f;
}

PetGuardIn::~PetGuardIn() = default;

void PetGuardIn::opened() {
    hideUntilReady();
    sendRpc("getPetGuardData", json::array({nullptr}));
    PetGuardOut* outer = cache().outPanel;
    if (!document || !outer || !outer->open || !outer->document) return;
    const WindowOffset moved = windowDragOffset(outer->document);
    const float so = outer->panelScale(), si = panelScale();
    const float wo = outer->width(), wi = width();
    const float a = (kOuterGridX - wo / 2) * so + moved.x - 6 - (wi / 2) * si;
    const float b = (wi / 2) * si - screenWidthDp() / 2 + 4;
    applyDocOffsetIfPresent(document, {std::max(a, b), moved.y});
}

void PetGuardIn::action(const std::string& act, const std::string& id) {
    GuardCache& c = cache();
    if (act == "close" && id == "in") {
        open = false;
    } else if (act == "help" && id == "in") {
        confirmBox("Instruções do Guardião", kInnerRules, "OK", [](bool) {}, false, "Fechar");
    } else if (act == "up") {
        if (c.selectedPetId != 0 && guardInInt(id) >= 10) putUp(guardInInt(id), c.selectedPetId);
    } else if (act == "down") {
        if (guardInInt(id) >= 10) sendRpc("putDownPet", json::array({nullptr, guardInInt(id)}));
    } else if (act == "upgrade" && id != "0") {
        ask(c.openGuard);
    }
}

bool PetGuardIn::dropOnSlot(float x, float y) {
    GuardCache& c = cache();
    for (int k = 0; k < 5; ++k) {
        const int slot = 10 * c.openGuard + k + 1;
        if (slotPetId(slot) < 1 && inSlotBox(x, y, 193, innerSlotTop(k))) {
            putUp(slot, c.dragPetId);
            return true;
        }
    }
    return false;
}

void PetGuardIn::pointer(int phase, float x, float y) {
    GuardCache& c = cache();
    if (phase != 2 || !c.dragging) return;
    // The outer panel left the drag to this one: a release anywhere ends it.
    dropOnSlot(x, y);
    c.dragging = false;
}

}  // namespace qz
