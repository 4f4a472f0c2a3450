// The character select: the class cards, the roster of the world's
// characters, the stage with the splash art, and the create button; the
// class table every screen uses to name and picture a class.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"

namespace qz {

namespace {

// `image` is the number in the portrait's file name and often differs from `id`: class 2 uses
// portrait 6. `slug` is the stem of the splash file name.
struct ClassRow {
    int id;
    const char* name;
    const char* upper;
    const char* role;
    int image;
    const char* slug;
};

// Rows up to kCreatable are the classes a new character may take; the rest
// are shown as coming soon.
constexpr ClassRow kClasses[] = {
    {1, "Soldado Engenheiro", "SOLDADO ENGENHEIRO", "Tanque", 1, "eng"},
    {2, "Músico Espiritual", "MÚSICO ESPIRITUAL", "Controle", 6, "me"},
    {3, "Médico da Felicidade", "MÉDICO DA FELICIDADE", "Cura", 2, "mf"},
    {4, "Atirador Mágico", "ATIRADOR MÁGICO", "Magico", 5, "am"},
    {5, "Caçador Solar", "CAÇADOR SOLAR", "Mascote", 3, "cs"},
    {6, "Lutador Artista", "LUTADOR ARTISTA", "DPS", 4, "la"},
    {7, "Elfo Arqueiro", "ELFO ARQUEIRO", "Arqueiro", 7, "elf"},
    {8, "Feiticeira Sombria", "FEITICEIRA SOMBRIA", "Maldições", 8, "feiticeira"},
};
// This counts leading rows and is not an id, so the order of the table decides which classes can
// be created. A new class that is not ready yet must go after the creatable ones.
constexpr std::size_t kCreatable = 7;

const ClassRow* classRow(int id) {
    for (const ClassRow& row : kClasses)
        if (row.id == id) return &row;
    return nullptr;
}

// An id missing from the table gives false here, just like a creatable one.
bool comingSoon(int id) {
    for (std::size_t i = kCreatable; i < std::size(kClasses); ++i)
        if (kClasses[i].id == id) return true;
    return false;
}

constexpr double kRosterWidth = 620.0;
constexpr double kRosterGap = 8.0;
constexpr double kCardMaxWidth = 273.0;

}  // namespace

std::string className(int classId) {
    // An unknown id still gets a readable name: 12 becomes "Classe 12".
    const ClassRow* row = classRow(classId);
    return row ? row->name : "Classe " + std::to_string(classId);
}

std::string classPortraitPath(int classId, int gender) {
    // Class 8 has one portrait, the female one.
    if (classId == 8) return "img/class-f8.jpg";
    const ClassRow* row = classRow(classId);
    // Gender 1 selects the female picture and any other value the male one; class 2 with gender 1
    // gives img/class-f6.jpg. An unknown class falls back to portrait 1.
    return std::string("img/class-") + (gender == 1 ? "f" : "m") + std::to_string(row ? row->image : 1) + ".jpg";
}

std::string classSplashPath(int classId, int gender) {
    const ClassRow* row = classRow(classId);
    // Unknown classes share the elf's unisex picture. This test must come first, as the last line
    // reads `row`.
    if (!row || classId == 7) return "splash/elf-unisex.jpg";
    if (classId == 8) return "splash/feiticeira-feminino.jpg";
    return std::string("splash/") + row->slug + (gender == 1 ? "-feminino.jpg" : "-masculino.jpg");
}

std::string classSplash(int classId, int gender) { return classSplashPath(classId, gender); }

void Game::renderCharacterSelect() {
    if (!lobbyDoc) return;
    const int count = static_cast<int>(characters.size());
    // The selection may be negative or past the end of the list, so it is checked before it is
    // used as an index.
    const bool picked = selectedCharacter >= 0 && selectedCharacter < count;
    const LobbyCharacter* chosen = picked ? &characters[static_cast<std::size_t>(selectedCharacter)] : nullptr;
    // The stage follows the picked character, while the gender buttons and class cards below keep
    // showing the choice for a new one.
    const int shownClass = chosen ? chosen->classId : selectedClass;
    const int shownGender = chosen ? chosen->gender : selectedGender;

    setPropertyById(lobbyDoc, "stage-art", "decorator",
                    "image(" + classSplashPath(shownClass, shownGender) + " cover center)");
    setTextById(lobbyDoc, "stage-name", chosen ? chosen->name : std::string());
    setClassById(lobbyDoc, "g0", "on", selectedGender == 0);
    setClassById(lobbyDoc, "g1", "on", selectedGender == 1);

    std::string cards;
    for (std::size_t k = 0; k < std::size(kClasses); ++k) {
        const ClassRow& row = kClasses[k];
        // Compares the row's position, not its id, in keeping with comingSoon.
        const bool soon = k >= kCreatable;
        // Cards are stacked 33dp apart, so the third starts at 66dp. A card marked as coming soon
        // keeps its action and id; createCharacterButton turns such a class away.
        cards += "<div class=\"ccard" + std::string(row.id == selectedClass ? " on" : "") + (soon ? " soon" : "") +
                 "\" data-act=\"class\" data-id=\"" + std::to_string(row.id) + "\" style=\"top:" +
                 std::to_string(33 * k) + "dp;\"><div class=\"art\"/><img class=\"ico\" src=\"" +
                 classPortraitPath(row.id, selectedGender) + "\"/><div class=\"nm\">" + row.upper +
                 "</div><div class=\"rl\">" + (soon ? "Em breve" : row.role) + "</div></div>";
    }
    setRmlById(lobbyDoc, "classes", cards);

    std::string roster;
    if (count > 0) {
        const double n = count;
        // Cards share the row until they reach their widest. Three get (620 - 16) / 3 = 201.3dp
        // each and fill it; a single one stops at 273dp.
        const double width = std::min((kRosterWidth - kRosterGap * (n - 1)) / n, kCardMaxWidth);
        // Half of the space left over, which centres the group: 0 for three cards, 33 for two and
        // 173.5 for one.
        const double first = (kRosterWidth - (n * width + kRosterGap * (n - 1))) / 2.0;
        for (int i = 0; i < count; ++i) {
            const LobbyCharacter& c = characters[static_cast<std::size_t>(i)];
            const ClassRow* row = classRow(c.classId);
            // Table names go into the markup as they are; the label that comes with the character
            // is escaped, like its name below.
            const std::string label = row ? row->name : escapeRml(c.classLabel);
            char card[1100];
            // data-id carries the index in `characters`, the same number that selectedCharacter
            // holds, not the character's own id. The temporary strings behind the c_str() calls
            // live until this call ends, so their pointers must not be kept.
            std::snprintf(card, sizeof card,
                          "<div class=\"pcard%s\" data-act=\"char\" data-id=\"%d\" style=\"left:%.1fdp; "
                          "width:%.1fdp;\"><div class=\"art\"/><img class=\"ico\" src=\"%s\"/><div "
                          "class=\"nm\">%s</div><div class=\"rl\">%s &#183; Nível %d</div></div>",
                          i == selectedCharacter ? " on" : "", i, i * (width + kRosterGap) + first, width,
                          classPortraitPath(c.classId, c.gender).c_str(), escapeRml(c.name).c_str(), label.c_str(),
                          c.level);
            roster += card;
        }
    }
    // Runs for an empty list too, which clears cards left from an earlier render.
    setRmlById(lobbyDoc, "roster", roster);
    setTextById(lobbyDoc, "empty",
                count == 0 ? "Nenhum personagem neste mundo. Escolha a classe, digite um nick e toque em +." : "");
}

void createCharacterButton(Game& game) {
    if (!game.lobbyDoc) return;
    const std::string name = getValueById(game.lobbyDoc, "newname");
    // Assumes an error, so the refusals below need only set their text; the branch that sends the
    // request resets the flag. The first check that applies decides the message.
    game.statusIsError = true;
    if (name.empty()) {
        game.statusText = "Digite o nick do novo personagem.";
    } else if (game.characters.size() >= 3) {
        game.statusText = "Limite de 3 personagens por conta.";
    } else if (comingSoon(game.selectedClass)) {
        game.statusText = className(game.selectedClass) + " chega em breve!";
    } else {
        game.statusText = "Criando personagem...";
        game.statusIsError = false;
        if (game.net) game.net->createCharacter(game.selectedClass, game.selectedGender, name);
        // The field is cleared as soon as the request is handed over, without waiting for the
        // outcome; a refused attempt keeps the typed name.
        setValueById(game.lobbyDoc, "newname", "");
    }
}

}  // namespace qz
