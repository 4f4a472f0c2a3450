// Using an intimacy item on a friend: the friend's name and how many items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// Asks for a friend's name and a quantity in the shared dialog, then sends both with the item id
// in one useIntimacyItem call. The payload is read only while the dialog is built; the answer
// handler works from the captured item id and the two input fields. A blank name or a quantity
// below 1 brings a toast and leaves the dialog open for another try. A good answer closes the
// dialog, sends the call if there is a net object and schedules an inventory reload.
bool intimacyBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void Game::intimacyPrompt(const json& payload) {
    const int itemId = jsonInt(payload, "itemId");
    if (itemId <= 0) return;
    const std::string message =
        escapeRml(jsonString(payload, "name") + ": +" + std::to_string(jsonInt(payload, "gain")) +
                  " de Intimidade por unidade.");
    const std::string body =
        "<div class=\"dim\">Nome do amigo</div>"
        "<input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"24\" style=\"width: 100%;\"/>"
        "<div class=\"dim\" style=\"margin-top: 6dp;\">Quantidade</div>"
        "<input id=\"m-qty\" class=\"text\" type=\"text\" maxlength=\"3\" style=\"width: 100%;\" value=\"1\"/>";
    const std::string foot =
        "<button class=\"btn\" data-act=\"cancel\">Cancelar</button>"
        "<button class=\"btn primary\" data-act=\"go\">Usar</button>";
    modalShow(
        "Intimidade", message, body, foot,
        [this, itemId](const std::string& act, const std::string&) {
            if (act == "cancel" || act == "outside" || act == "close") {
                modalClose();
                return;
            }
            if (act != "go") return;
            Rml::ElementDocument* doc = characterState->modalDoc;
            const std::string name = getValueById(doc, "m-in");
            // Both fields are read before modalClose, while the dialog still holds them. atoi
            // takes the leading digits: "12" gives 12, "" or "abc" gives 0, which the check below
            // turns away.
            const int quantity = std::atoi(getValueById(doc, "m-qty").c_str());
            // An empty name counts as blank too, because the search for a non-space character
            // finds nothing in it.
            if (intimacyBlank(name)) {
                showToast("Escreva o nome do amigo.");
                return;
            }
            if (quantity <= 0) {
                showToast("Escreva a quantidade.");
                return;
            }
            modalClose();
            if (net) net->rpc("useIntimacyItem", json::array({nullptr, name, quantity, itemId}));
            scheduleInventoryReload(0.4);
        },
        214.0f, 11.0f, false, "close");
    Rml::ElementDocument* doc = characterState->modalDoc;
    if (Rml::Element* input = doc ? doc->GetElementById("m-in") : nullptr) input->Focus();
}

}  // namespace qz
