// Smallest forms of what the character window calls in the constellation,
// titles, magic-weapon, actor-effect and inventory code, until those land.
#include <string>

#include "character/CharacterSheet.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

void Game::starAlert(const std::string& message) {
    confirmModal("", escapeRml(message), "OK", "", [this](const std::string&, const std::string&) { modalClose(); }, "");
}

void Game::starConfirm(const std::string& question, std::function<void()> onYes) {
    buttonModal(escapeRml(question), {{"go", "Sim"}, {"cancel", "Não"}},
                [this, onYes = std::move(onYes)](const std::string& act, const std::string&) {
                    modalClose();
                    if (act == "go" && onYes) onYes();
                },
                300.0f, "", "");
}

void Game::beginStarLvUp() {}
void Game::starCancel() {}
void Game::openStarSpeed() {}
void Game::starEffectOpen() {}
void Game::starFinishCheck() {}
void Game::starPalaceTick() {}
std::string Game::starTooltip(int) { return {}; }
std::string Game::starPalaceMarkup(float, float, float) { return {}; }
void Game::starRpcResult(const std::string&, bool, const json&) {}

void Game::openTitlePicker() {}
void Game::titleAction(const std::string&, const std::string&) {}
void Game::titleRpcResult(const std::string&, bool, const json&) {}
// The active title's name as the game core last heard it; "-" without one.
std::string Game::activeTitleText() { return player.activeTitleName.empty() ? "-" : player.activeTitleName; }

void Game::mwOpen(int, std::int64_t, const std::string&, const std::string&, int) {}
void Game::mwRpcResult(const std::string&, bool, const json&) {}

void Game::startActorFx(std::int64_t, int) {}

int auraGradeOf(const json& item) { return jsonInt(item, "auraGrade", 0, kJsonDecimalText); }
std::string auraBadgeRml(int grade) {
    return grade > 0 ? "<div class=\"vaura\">" + std::to_string(grade) + "</div>" : std::string();
}

}  // namespace qz
