// The loudspeaker items: buying a missing one for a refused chat line, and
// arming the super speaker on the chat input.
#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

constexpr const char* kSpeakerChannelWords[] = {"atual", "mundo", "guild", "equipe"};
// The chat channel named "mundo": a bought speaker sends the line there.
constexpr int kWorldChannel = 1;

}  // namespace

void Game::applySpeakerChannel() {
    Rml::ElementDocument* doc = hudDoc;
    if (!doc) return;
    const ChatState& chat = hud->chat;
    const bool armed = chat.speakerItemId > 0;
    const std::string word = kSpeakerChannelWords[std::clamp(chat.chatSendChannel, 0, 3)];
    setTextById(doc, "cchan", armed ? "SUPER" : word);
    setPropertyById(doc, "cchan", "color", armed ? "#ff6a5a" : "#fff2bf");
    if (Rml::Element* input = doc->GetElementById("cinput"))
        input->SetAttribute("placeholder", armed ? "Super alto-falante" : "Enviar em: " + word);
}

void Game::speakerChatPrompt(const json& payload) {
    // Only JSON numbers count: an id sent as text is not an item of this player.
    const std::int64_t instance = jsonInt64(payload, "instanceId");
    if (instance <= 0 || !hudDoc) return;
    ChatState& chat = hud->chat;
    chat.speakerItemId = instance;
    chat.speakerOwnerId = player.id;
    chat.speakerLetterLimit = std::max(1, jsonInt(payload, "maxChars", 36));
    applySpeakerChannel();
    openChat(*this);
    showToast("Chat no Super alto-falante: escreva (até " + std::to_string(chat.speakerLetterLimit) +
              " letras) e envie. Toque no canal para cancelar.");
}

void Game::noSpeakerPrompt(const json& payload) {
    const std::string message = jsonString(payload, "msg");
    const std::int64_t price = jsonInt64(payload, "price");
    if (message.empty() || price <= 0) return;
    if (isModalOpen()) modalClose();
    // The currency is the one chosen when the question was asked.
    const bool paper = world->layout.bagGoldPaper;
    const std::string question = escapeRml("Você está sem Alto Falante. Quer comprar usando " + std::to_string(price) +
                                           (paper ? " de papel de ouro" : " de ouro") + "?");
    confirmModal(
        "Alto Falante", question, "Sim", "Não",
        [this, message, paper](const std::string& act, const std::string&) {
            if (act == "cancel" || act == "close" || act == "outside") {
                modalClose();
            } else if (act == "go") {
                modalClose();
                const json options = {{"buySpeaker", true}, {"bagCurrency", {{"gold", paper ? "paper" : "coin"}}}};
                if (net) net->rpc("say", json::array({nullptr, kWorldChannel, message, options}));
                scheduleInventoryReload(0.35);
            }
        },
        "");
}

}  // namespace qz
