// The constellation title dialog: the player composes a title from an
// adjective, a rank and a zodiac sign and, after a question, sets it.
#include "game/Game.h"
#include "character/CharacterState.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace qz {

namespace {


// The position of a word matters: its index plus 1 is what is sent to the server, so reordering or
// inserting words changes which title is set. The dialog's loops and the clamp in its handler
// assume exactly three lists.
const std::array<std::vector<const char*>, 3> kTitleWords = {{
    {"Dominante", "Misterioso", "Maldoso", "Estúpido", "Enfurecido", "Sonhador", "Triste", "Louco", "Apaixonado",
     "Malígno", "Silencioso", "Esperto"},
    {"Mestre de", "Herói de", "Colosso de"},
    {"Áries", "Touro", "Gêmeos", "Câncer", "Leão", "Virgem", "Libra", "Escorpião", "Sagitário", "Capricórnio",
     "Aquário", "Peixes"},
}};

}  // namespace

void Game::constellationTitleModal() {
    // Points into the character state, so the chosen words are still there when the dialog is
    // redrawn or opened again.
    int* words = characterState->constTitleWord;
    for (std::size_t k = 0; k < 3; ++k) {
        const int size = static_cast<int>(kTitleWords[k].size());
        // Brings any stored index into range. The remainder of a negative number is negative in
        // C++, hence the added size: with 3 words, -1 becomes 2 and 4 becomes 1.
        words[k] = ((words[k] % size) + size) % size;
    }
    const std::string title = std::string(kTitleWords[0][static_cast<std::size_t>(words[0])]) + " " +
                              kTitleWords[1][static_cast<std::size_t>(words[1])] + " " +
                              kTitleWords[2][static_cast<std::size_t>(words[2])];
    std::string body;
    for (std::size_t k = 0; k < 3; ++k)
        body += "<div style=\"margin-bottom: 6dp; text-align: center;\"><button class=\"btn\" data-act=\"prev\" "
                "data-id=\"" +
                std::to_string(k) +
                "\">&lt;</button> <span style=\"display: inline-block; width: 120dp; text-align: center;\">" +
                kTitleWords[k][static_cast<std::size_t>(words[k])] +
                "</span> <button class=\"btn\" data-act=\"next\" data-id=\"" + std::to_string(k) +
                "\">&gt;</button></div>";
    const std::string footer =
        "<button class=\"btn\" data-act=\"cancel\">Cancelar</button><button class=\"btn primary\" "
        "data-act=\"go\">OK</button>";
    // The title is captured by value. Each arrow press shows the dialog anew with a new handler,
    // so the captured title matches the words on display.
    auto handler = [this, title](const std::string& act, const std::string& id) {
        if (act == "prev" || act == "next") {
            const std::size_t k =
                static_cast<std::size_t>(std::clamp<long long>(std::strtoll(id.c_str(), nullptr, 10), 0, 2));
            const int size = static_cast<int>(kTitleWords[k].size());
            int& word = characterState->constTitleWord[k];
            // Stepping back adds size - 1 to avoid a negative remainder: in a list of 12, going
            // back from 0 gives 11.
            word = (word + (act == "next" ? 1 : size - 1)) % size;
            // Showing the dialog again may replace the running handler, so nothing captured is
            // touched afterwards.
            constellationTitleModal();
            return;
        }
        // Closing drops this handler: what the question needs is copied first.
        Game* game = this;
        const std::string question = "Você está certo para definir o título para " + title + "?";
        modalClose();
        // Any other action, such as cancel, only closes the dialog and keeps the chosen words.
        if (act != "go") return;
        game->starConfirm(question, [game] {
            const int* w = game->characterState->constTitleWord;
            // The stored indices start at 0 and the sent ones at 1: "Dominante Herói de Áries"
            // goes out as 1, 2, 1.
            game->sendRpc("setCustomTitle", json::array({nullptr, kConstellationTitleId, w[0] + 1, w[1] + 1, w[2] + 1}));
        });
    };
    modalShow("Título da Constelação", "Selecione o título da constelação que deseja (vale por 1 mês).", body, footer,
              handler, 214.0f, 11.0f, false, "close");
}

}  // namespace qz
