// What happens to a window whose code threw, and the interface listeners'
// failures routed to it by the document they belong to.
#include "panels/WindowGuard.h"

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"

namespace qz {
namespace {

constexpr const char* kHudKey = "hud";
constexpr const char* kBattleScreenKey = "battle-screen";

// The key of the window the document belongs to, empty for none known.
std::string windowKeyOf(Game& game, Rml::ElementDocument* document) {
    if (!document) return {};
    if (document == game.hudDoc || document == game.labelsDoc || (game.hud && document == game.hud->toastDoc))
        return kHudKey;
    if (game.battle && document == game.battle->battleDoc) return kBattleScreenKey;
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->document == document) return key;
    return ownWindowKeyOf(game, document);
}

// Whether a close table names the key: a created panel or one of the game's
// own windows, each of which the player can open again.
bool closable(const Game& game, const std::string& key) {
    auto it = game.sysPanels.find(key);
    if (it != game.sysPanels.end()) return it->second != nullptr;
    return isOwnWindowKey(key);
}

// Closes the window under the key as its close does.
void closeWindow(Game& game, const std::string& key) {
    auto it = game.sysPanels.find(key);
    if (it != game.sysPanels.end() && it->second) {
        SysPanel& panel = *it->second;
        if (panel.open) {
            panel.open = false;
            panel.closed();
        }
        panel.dirty = true;
        return;
    }
    closeOwnWindow(game, key);
}

}  // namespace

std::string panelKey(const Game& game, const SysPanel* panel) {
    for (const auto& [key, held] : game.sysPanels)
        if (held.get() == panel) return key;
    return {};
}

void Game::windowFailed(const std::string& key, const std::exception& failure) {
    // Closing a window nothing opens again (a start screen's form) would
    // leave the player with no way on: it stays, without what failed.
    if (!closable(*this, key)) {
        const std::string text = key + ": " + failure.what();
        if (text == lastStayingFailure) return;
        lastStayingFailure = text;
        SDL_Log("JANELA %s falhou: %s; a ação foi descartada", key.c_str(), failure.what());
        showToast("Não foi possível concluir esta ação.");
        return;
    }
    SDL_Log("JANELA %s falhou: %s; a janela foi fechada", key.c_str(), failure.what());
    try {
        closeWindow(*this, key);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& again) {
        // Its state is closed already; what its close would have done after the throw is lost.
        SDL_Log("JANELA %s falhou ao fechar: %s", key.c_str(), again.what());
    }
    showToast("Não foi possível abrir esta janela.");
}

void Game::installWindowGuard() {
    Rml::Context* context = ui ? ui->context() : nullptr;
    if (!context) return;
    context->SetListenerFailureHandler(this, [this](Rml::Element& at, const std::exception& failure) {
        Rml::ElementDocument* document = at.GetOwnerDocument();
        std::string key = windowKeyOf(*this, document);
        if (key.empty()) key = document ? docFileName(document) : std::string("?");
        windowFailed(key, failure);
    });
}

void Game::removeWindowGuard() {
    if (Rml::Context* context = ui ? ui->context() : nullptr) context->SetListenerFailureHandler(this, {});
}

}  // namespace qz
