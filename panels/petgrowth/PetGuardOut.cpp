// The outer guard panel's clicks, opening and pointer: picking a pet card,
// dragging it (its icon in the interface's drag picture) onto an empty outer
// position, and scrolling the bonus list.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelScale.h"
#include "panels/petgrowth/PetGuard.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr const char* kOuterRules =
    "1. O jogador pode equipar animais de estimação para as cinco posições, o pet deve ser de nível igual ou "
    "superior a 50.\n2. Cada mascote dá uma gama de quatro atributos dependendo de sua posição nos quadros. \n3. Os "
    "atributos que o pet ganha vêm de cada um dos pets equipados, sendo aumentados conforme a zona onde ele é "
    "colocado;\n4. Clique no botão Guarda para entrar na interface de cada pet de guerra para melhorar o nível do "
    "slot; \n5. Melhorar o nível do slot fará o Pet principal ganhar mais atributo (porcentagem adicional), a "
    "atualização precisa consumir “Pontos de Guerra” que podem ser recebidos no Painel de Bosses e nos Labirintos "
    "Automáticos.\n6. O pet principal terá um bônus no atributo ganho baseado na cor dos Pets secundários "
    "equipados; \n7. Pets principais e secundários não podem ser Trocados, Fundidos, Jogados fora ou transferidos, "
    "preste atenção quando for realizar alguma das funções acima; \n8. O Bônus de atributo é ganho pelo pet "
    "principal de todos os pets secundários!";

constexpr float kDragThreshold = 6;
constexpr float kCardX = 250.93f, kCardY = 41.5f, kCardStep = 20.05f, kCardSide = 17.61f;
constexpr float kDragIconSide = 17.6f;

// C atoi, kept within int: anything not a number reads 0.
int guardOutInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

}  // namespace

PetGuardOut::PetGuardOut() : GuardBase(true) {
    originX = 46.23f;
    originY = 20.72f;
    designScale = 0.48913589f;
}

PetGuardOut::~PetGuardOut() = default;

float PetGuardOut::panelScale() { return readablePanelScale(*this, kCounterFont * designScale); }

void PetGuardOut::opened() {
    hideUntilReady();
    GuardCache& c = cache();
    c.selectedPetId = 0;
    c.listScroll = 0;
    const json* pets = game ? &playerPetList(*game) : nullptr;
    if (!pets || !pets->is_array() || pets->empty()) sendRpc("initViewPetMngP", json::array({nullptr}));
    sendRpc("getPetGuardData", json::array({nullptr}));
}

void PetGuardOut::raiseInside() {
    PetGuardIn* inner = cache().inPanel;
    if (!inner || !inner->open || !inner->document || !game || !game->ui) return;
    game->ui->raiseDocument(inner->document);
}

void PetGuardOut::action(const std::string& act, const std::string& id) {
    doAction(act, id);
    if (act != "close" && act != "open") raiseInside();
}

void PetGuardOut::doAction(const std::string& act, const std::string& id) {
    GuardCache& c = cache();
    if (act == "close" && id != "in") {
        open = false;
        if (c.inPanel) c.inPanel->open = false;
    } else if (act == "help" && id != "in") {
        confirmBox("Descrição das Regras", kOuterRules, "OK", [](bool) {}, false, "Fechar");
    } else if (act == "tab") {
        c.gradeTab = std::clamp(guardOutInt(id), 0, 5);
        c.page = 0;
        markBothDirty();
    } else if (act == "page") {
        c.page = static_cast<int>(std::clamp<long long>(static_cast<long long>(c.page) + guardOutInt(id), -1000000000LL,
                                                        1000000000LL));
        markBothDirty();
    } else if (act == "pick") {
        const std::int64_t pet = std::strtoll(id.c_str(), nullptr, 10);
        c.selectedPetId = pet == c.selectedPetId ? 0 : pet;
        markBothDirty();
        raiseInside();
    } else if (act == "up") {
        if (c.selectedPetId != 0 && guardOutInt(id) < 10) putUp(guardOutInt(id), c.selectedPetId);
    } else if (act == "down") {
        if (guardOutInt(id) < 10) sendRpc("putDownPet", json::array({nullptr, guardOutInt(id)}));
    } else if (act == "open") {
        c.openGuard = std::clamp(guardOutInt(id), 1, 4);
        const bool wasOpen = c.inPanel && c.inPanel->open;
        if (game) game->openSysPanel("pet-guard-inside");
        if (wasOpen && c.inPanel) c.inPanel->opened();
    } else if (act == "upgrade" && id == "0") {
        ask(0);
    }
}

void PetGuardOut::pointer(int phase, float x, float y) {
    GuardCache& c = cache();
    const float s = designScale;
    if (phase == 0) {
        pressX = x;
        pressY = y;
        lastDragY = y;
        pressedPetId = 0;
        scrollingList = false;
        if (x >= originX + 427.5f * s && x <= originX + 608.5f * s && y >= originY + 253.5f * s &&
            y <= originY + 453.5f * s) {
            scrollingList = true;
            return;
        }
        for (std::size_t i = 0; i < cardPetIds.size(); ++i) {
            const float cx = kCardX + static_cast<float>(i % 5) * kCardStep;
            const float cy = kCardY + static_cast<float>(i / 5) * kCardStep;
            if (x >= cx && x <= cx + kCardSide && y >= cy && y <= cy + kCardSide) {
                pressedPetId = cardPetIds[i];
                break;
            }
        }
    } else if (phase == 1) {
        if (scrollingList) {
            c.listScroll = std::max(0.0f, c.listScroll - (y - lastDragY) / s);
            lastDragY = y;
            dirty = true;
            return;
        }
        if (pressedPetId != 0 && !c.dragging && std::hypot(x - pressX, y - pressY) > kDragThreshold) {
            c.dragging = true;
            c.dragPetId = pressedPetId;
            const json* pet = petById(pressedPetId);
            c.dragIcon = pet ? petIconPath(*pet) : std::string();
        }
        if (c.dragging) {
            c.dragX = x;
            c.dragY = y;
            // The pet's icon, a little see-through, centred on the pointer.
            showPanelDragPicture(*this, c.dragIcon, x - kDragIconSide / 2, y - kDragIconSide / 2, kDragIconSide,
                                 kDragIconSide, 0.85f);
        }
    } else if (phase == 2) {
        scrollingList = false;
        // The release ends what the player sees of the drag, on either panel.
        hidePanelDragPicture(*this);
        // The press ends here: the moves of a pointer whose button is up
        // (the document hands them on as well) never pick the card again.
        pressedPetId = 0;
        if (!c.dragging) return;
        for (int i = 0; i < 5; ++i) {
            const GuardPoint at = outerSlotPos(i);
            if (slotPetId(i) < 1 && inSlotBox(x, y, at.x, at.y)) {
                if (c.dragPetId > 0) putUp(i, c.dragPetId);
                c.dragging = false;
                return;
            }
        }
        // The inside panel gets the same release right after this one (the
        // panels take pointer events in the order of their keys): while it
        // is shown the drag stays for it to place on one of its slots or end.
        PetGuardIn* inner = c.inPanel;
        if (!(inner && inner->open && inner->document)) c.dragging = false;
    }
}


}  // namespace qz
