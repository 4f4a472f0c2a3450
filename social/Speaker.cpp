// The super speaker's prompt and the chat input's channel label.
#include "social/Speaker.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "util/Json.h"
#include "world/World.h"

namespace qz {

namespace {

constexpr const char* kChannelWords[] = {"atual", "mundo", "guild", "equipe"};

}  // namespace

// A positive speakerItemId outranks the send channel: the button then reads SUPER and the
// placeholder names the speaker. Without a HUD document nothing is touched.
void applySpeakerChannel(Game& game) {
    Rml::ElementDocument* doc = game.hudDoc;
    if (!doc) return;
    const ChatState& chat = game.hud->chat;
    const bool speaker = chat.speakerItemId > 0;
    // The clamp keeps the index inside the four words: channel -1 reads "atual" and 7 reads
    // "equipe".
    const std::string word = kChannelWords[std::clamp(chat.chatSendChannel, 0, 3)];
    setTextById(doc, "cchan", speaker ? "SUPER" : word);
    setPropertyById(doc, "cchan", "color", speaker ? "#ff6a5a" : "#fff2bf");
    if (Rml::Element* input = doc->GetElementById("cinput"))
        input->SetAttribute("placeholder", speaker ? "Super alto-falante" : "Enviar em: " + word);
}

void speakerChatPrompt(Game& game, const nlohmann::json& record) {
    const std::int64_t instance = jsonId(record, "instanceId");
    if (instance <= 0 || !game.hudDoc) return;
    ChatState& chat = game.hud->chat;
    // These fields must be set before applySpeakerChannel runs, because it picks the labels from
    // speakerItemId.
    chat.speakerItemId = instance;
    chat.speakerOwnerId = game.player.id;
    // A record without maxChars allows 36 letters, and a limit of 0 or less is raised to 1.
    chat.speakerLetterLimit = std::max(1, jsonInt(record, "maxChars", 36));
    applySpeakerChannel(game);
    openChat(game);
    game.showToast("Chat no Super alto-falante: escreva (até " + std::to_string(chat.speakerLetterLimit) +
                   " letras) e envie. Toque no canal para cancelar.");
}

}  // namespace qz
