// The saved-account list of the login document, the world list of the
// world-list document and the HUD's world-switch window.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "hud/menus/MenuState.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "net/SavedAccounts.h"
#include "rml/Rml.h"
#include "util/Escape.h"

namespace qz {

namespace {

// Both world lists show the first six worlds.
constexpr std::size_t kWorldRows = 6;
// Width in dp of a full load bar: 55 of 100 clients draws 28.6dp.
constexpr double kFillWidth = 52.0;

// The UTF-8 bytes of the middle dot, with a space on each side.
const char* const kMiddleDot = " \xC2\xB7 ";

}  // namespace

// A capacity of zero or less gives level 0 and an empty bar, with no division.
WorldLoad worldLoad(int clients, int capacity) {
    // In 64 bits: ten times a population near the int range must not overflow.
    const std::int64_t c = clients, m = capacity;
    WorldLoad load;
    // Both ends are settled before the division, so a negative or excessive client count still
    // gives a fill within [0, 1].
    if (m > 0) load.fill = c >= m ? 1.0f : c <= 0 ? 0.0f : static_cast<float>(static_cast<double>(c) / static_cast<double>(m));
    // Full is tested first, then the bounds in tenths of capacity: up to 20% is level 0, up to 30%
    // level 1, below 70% level 2, the rest level 3. Thus 20 of 100 is still 0, while 70 of 100 is
    // already 3.
    if (m > 0 && c >= m) load.level = 4;
    else if (m <= 0 || 10 * c <= 2 * m) load.level = 0;
    else if (10 * c <= 3 * m) load.level = 1;
    else if (10 * c < 7 * m) load.level = 2;
    else load.level = 3;
    static const char* const kWords[] = {"VAZIO", "BOM", "CHEIO", "MUITO CHEIO", "LOTADO"};
    load.word = kWords[load.level];
    return load;
}

// A row's data-id is its position in the account list, so the rows must be rebuilt whenever the
// list changes or a click would reach the wrong account.
void Game::renderSavedAccounts() {
    if (!loginDoc) return;
    const auto& list = savedAccounts.accounts();
    std::string rml;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SavedAccount& a = list[i];
        std::string sub = a.charName;
        // The level appears only beside a character name: "Ana" at level 12 gives "Ana · Nv 12",
        // followed by the tail.
        if (!sub.empty() && a.level > 0) sub += kMiddleDot + std::string("Nv ") + std::to_string(a.level);
        const std::string tail = a.hasToken ? formatTimeAgo(a.lastUsed) : std::string("toque para digitar a senha");
        // The dot is left out when there is no name before it, so the line never starts with a
        // separator.
        if (!tail.empty()) sub += (sub.empty() ? std::string() : std::string(kMiddleDot)) + tail;
        const std::string index = std::to_string(i);
        // Names are escaped because they go into markup; the index is a plain number and needs
        // none.
        rml += "<div class=\"srow" + std::string(a.hasToken ? "" : " nokey") + "\" data-act=\"go\" data-id=\"" + index +
               "\"><div class=\"sname\">" + escapeRml(a.username) + "</div><div class=\"ssub\">" + escapeRml(sub) +
               "</div><div class=\"sdel\" data-act=\"del\" data-id=\"" + index + "\">X</div></div>";
    }
    setRmlById(loginDoc, "slist", rml);
    setTextById(loginDoc, "savedbtn",
                list.empty() ? std::string()
                             : std::string(english ? "SAVED ACCOUNTS (" : "CONTAS SALVAS (") +
                                   std::to_string(list.size()) + ")");
}

// Works only in the login state and takes the id as a row index from renderSavedAccounts. An id
// without digits or outside the list is ignored.
void savedAccountAction(Game& game, const std::string& act, const std::string& id) {
    if (game.screenState != kScreenLogin) return;
    const auto& list = game.savedAccounts.accounts();
    char* end = nullptr;
    const long index = std::strtol(id.c_str(), &end, 10);
    if (end == id.c_str() || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    if (act == "go") {
        game.loginWithSavedAccount(static_cast<int>(index));
    } else if (act == "del") {
        // Copied, since the status text still needs the name after take has removed the entry.
        const std::string user = list[static_cast<std::size_t>(index)].username;
        const std::string token = game.savedAccounts.take(user);
        if (!token.empty() && game.net) game.net->forgetDeviceToken(token);
        game.statusText = "Conta " + user + " removida deste aparelho.";
        // The rows after the removed one have moved up, so their indexes are written anew; when
        // none is left, the login form comes back.
        game.renderSavedAccounts();
        if (game.savedAccounts.accounts().empty()) game.setSavedAccountsShown(false);
    }
}

void Game::renderWorldList() {
    if (!worldsDoc) return;
    std::string rml;
    const auto& worlds = start->worlds;
    for (std::size_t i = 0; i < worlds.size() && i < kWorldRows; ++i) {
        const WorldEntry& w = worlds[i];
        const WorldLoad load = worldLoad(w.clients, w.max);
        char row[900];
        // The title is made from the id, not from the entry's name, so the row holds only numbers
        // and fixed words and needs no escaping. Rows stand 48dp apart, the third at 96dp.
        std::snprintf(row, sizeof row,
                      "<div class=\"world\" data-act=\"world\" data-id=\"%d\" style=\"top:%ddp;\"><div "
                      "class=\"name\">MUNDO %02d</div><div class=\"state s%d\">%s</div><div class=\"track\"/><div "
                      "class=\"fill\" style=\"width:%.1fdp;\"/><div class=\"count\">%d/%d</div><div "
                      "class=\"go\">ENTRAR</div></div>",
                      w.id, 48 * static_cast<int>(i), w.id, load.level, load.word,
                      static_cast<double>(load.fill) * kFillWidth, w.clients, w.max);
        rml += row;
    }
    setRmlById(worldsDoc, "grid", rml);
}

// Stacks the rows from 40dp down, 32dp each, then the closing note. Six worlds end at 232 and give
// a height of 254; an empty list gives 40 + 30 + 22 = 92.
std::string worldSwitchRml(const std::vector<WorldEntry>& worlds, int currentWorld, int& height) {
    std::string rml = "<div class=\"wt\">Trocar de Mundo</div><div class=\"wx\" data-act=\"wclose\">X</div>";
    int top = 40;
    for (std::size_t i = 0; i < worlds.size() && i < kWorldRows; ++i) {
        const WorldEntry& w = worlds[i];
        const bool current = w.id == currentWorld;
        const WorldLoad load = worldLoad(w.clients, w.max);
        char row[700];
        std::snprintf(row, sizeof row,
                      "<div class=\"wr%s\" data-act=\"wsel\" data-id=\"%d\" style=\"top:%ddp;\"><div "
                      "class=\"n\">MUNDO %02d</div><div class=\"st s%d\">%s</div><div class=\"tk\"/><div "
                      "class=\"fl\" style=\"width:%.1fdp;\"/><div class=\"go\">%s</div></div>",
                      current ? " cur" : "", w.id, top, w.id, load.level, load.word,
                      static_cast<double>(load.fill) * kFillWidth, current ? "ATUAL" : "ENTRAR");
        rml += row;
        top += 32;
    }
    if (worlds.empty()) {
        rml += "<div class=\"wm\" style=\"top:46dp;\">Carregando mundos...</div>";
        top += 30;
    }
    rml += "<div class=\"wm\" style=\"top:" + std::to_string(top) + "dp;\">Você continua no mesmo mapa e posição.</div>";
    height = top + 22;
    return rml;
}

void renderWorldSwitch(Game& game) {
    game.hud->menus.worldListDirty = false;
    Rml::ElementDocument* doc = game.hud->menus.worldSwitchDoc;
    if (!doc) return;
    int height = 0;
    // This call also sets height, so it must come before the two properties that use it.
    setRmlById(doc, "wpop", worldSwitchRml(game.start->worlds, game.start->currentLine, height));
    setPropertyById(doc, "wpop", "height", std::to_string(height) + "dp");
    // Centred vertically.
    setPropertyById(doc, "wpop", "margin-top", "-" + std::to_string(height / 2) + "dp");
}

void syncWorldSwitch(Game& game, bool hudShown) {
    HudState& hud = *game.hud;
    MenuState& menus = hud.menus;
    const bool shown = hudShown && hud.worldListOpen && !hud.hudEditorOpen;
    if (!game.ui) return;
    if (shown && !menus.worldSwitchDoc) {
        // The HUD document has no room for six rows of readable text beside
        // its quest guide on a small window: the list is a window of its own.
        menus.worldSwitchDoc = game.ui->loadDocument("worldswitch.rml");
        if (!menus.worldSwitchDoc) return;  // tried again at the next frame
        // The handler keeps a reference to the game, which must outlive the document; hudAction is
        // looked up at each click, so it may be set or replaced later.
        bindActions(menus.worldSwitchDoc, "", [&game](const std::string& act, const std::string& id) {
            if (game.hudAction) game.hudAction(act, id);
        });
        // Hidden and marked dirty, so the steps below fill in the rows before the window is first
        // seen.
        game.ui->hideDocument(menus.worldSwitchDoc);
        menus.worldListDirty = true;
    }
    Rml::ElementDocument* doc = menus.worldSwitchDoc;
    if (!doc) return;
    // While the window is hidden the flag stays set, and the rebuild waits for the next opening.
    if (shown && menus.worldListDirty) renderWorldSwitch(game);
    // Goes on only when visibility changes, so the window is pulled to the front once per opening
    // and not every frame.
    if (shown == game.ui->isDocumentVisible(doc)) return;
    if (shown) {
        game.ui->showDocument(doc);
        doc->PullToFront();
    } else {
        game.ui->hideDocument(doc);
    }
}

}  // namespace qz
