// The emote picker: 25 small pictures that chat texts name with ":name:",
// and putting one into the chat input.
#include "game/Game.h"

#include <string>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"

namespace qz {

namespace {

// Keeps the table of emotes and turns an index into a name, a title, a picture or text in the chat
// input. An emote's place in the table is its index: the picker writes it into each button's
// data-id, and chatAction hands it back to insertEmote when the button is tapped. Lookups refuse
// an index outside the table with null or an empty string, and emoteIndex goes the other way, from
// a name to its place.
struct Emote {
    const char* name;
    const char* title;
};

// The name does double duty, as the code between the colons and as the picture's file name. It
// must hold no colon and stay within kLongestEmoteName, or findEmoteCode will not recognise it.
constexpr Emote kEmotes[kEmoteCount] = {
    {"sorriso", "Sorriso"},  {"choro", "Choro"},           {"bravo", "Bravo"},       {"susto", "Susto"},
    {"coracao", "Coração"},  {"diamante", "Diamante"},     {"pocao", "Poção"},       {"mago", "Mago"},
    {"guerreiro", "Guerreiro"}, {"elfa", "Elfa"},          {"anao", "Anão"},         {"dragao", "Dragão"},
    {"caveira", "Caveira"},  {"demonio", "Demônio"},       {"tesouro", "Tesouro"},   {"orbe", "Orbe dourado"},
    {"cristal", "Cristal"},  {"mana", "Orbe de mana"},     {"moedas", "Moedas"},     {"escudo", "Escudo"},
    {"ossos", "Caveira alada"}, {"levelup", "Level up"},   {"missao", "Missão"},     {"batalha", "Batalha"},
    {"ceifeiro", "Ceifeiro"},
};

constexpr std::size_t kMaxMessageBytes = 200;

bool validEmote(int index) { return index >= 0 && index < kEmoteCount; }

}  // namespace

const char* emoteName(int index) { return validEmote(index) ? kEmotes[index].name : nullptr; }

const char* emoteTitle(int index) { return validEmote(index) ? kEmotes[index].title : nullptr; }

// The match is exact and case-sensitive, so "Mago" gives -1 while "mago" gives 7.
int emoteIndex(const std::string& name) {
    for (int i = 0; i < kEmoteCount; ++i)
        if (name == kEmotes[i].name) return i;
    return -1;
}

std::string emoteImgRml(int index, int sizeDp) {
    if (!validEmote(index)) return {};
    const std::string size = std::to_string(sizeDp);
    return std::string("<img src=\"img/emote/") + kEmotes[index].name +
           ".png\" style=\"position: static; display: inline-block; width: " + size + "dp; height: " + size +
           "dp; vertical-align: middle;\"/>";
}

void showEmotePicker(Game& game, bool open) {
    // Recorded before the document test, so the state stays right even with no document to show
    // it.
    game.hud->chat.emotePickerOpen = open;
    if (!game.hudDoc) return;
    if (open) {
        std::string rml;
        for (int i = 0; i < kEmoteCount; ++i) {
            // Five buttons a row on a 28dp grid: index 13 falls in row 2, column 3, at left 89dp
            // and top 61dp.
            const int row = i / 5, column = i - 5 * row;
            rml += "<button class=\"hit\" data-act=\"chat-emopick\" data-id=\"" + std::to_string(i) + "\" title=\"" +
                   kEmotes[i].title + "\" style=\"left: " + std::to_string(28 * column + 5) +
                   "dp; top: " + std::to_string(28 * row + 5) + "dp;\"><img src=\"img/emote/" + kEmotes[i].name +
                   ".png\"/></button>";
        }
        setRmlById(game.hudDoc, "cemopick", rml);
    }
    setPropertyById(game.hudDoc, "cemopick", "display", open ? "block" : "none");
}

void insertEmote(Game& game, int index) {
    showEmotePicker(game, false);
    if (!game.hudDoc || !validEmote(index)) return;
    std::string text = getValueById(game.hudDoc, "cinput");
    // Keeps the code apart from a word typed just before it.
    if (!text.empty() && text.back() != ' ') text += ' ';
    const std::string candidate = text + ":" + kEmotes[index].name + ": ";
    // The limit applies to the text after link expansion, which can differ in length from what the
    // input shows. On refusal the input keeps its old text.
    if (expandChatLinks(game, candidate).size() > kMaxMessageBytes) {
        game.showToast("Não cabe mais um emote nesta mensagem.");
        return;
    }
    ChatState& chat = game.hud->chat;
    setValueById(game.hudDoc, "cinput", candidate);
    // refreshChatPanel acts on these flags later: it opens the panel, focuses the input and then
    // moves the caret behind the new code.
    chat.chatOpen = true;
    chat.chatFocusPending = true;
    chat.caretToEndPending = true;
}

}  // namespace qz
