// Calls of the game core into the feature windows (bag, character, battle,
// market, quests, social, pets, decorations, events). Each window replaces
// its body here with its own when it arrives; until then these do nothing
// beyond what the game core itself relies on.
#include "game/Game.h"

#include "game/GameHelpers.h"
#include "util/Json.h"

namespace qz {

// The handlers here keep no state: the casts to void mark the unused parameters, so an event
// routed to one of them ends without effect.
void Game::mountListEvent(const std::string& name, const json& data) { (void)name, (void)data; }
void Game::levelUpEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::battleEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::skillsEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::npcShopEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::tradeEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::messengerEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::groupEvent(const std::string& name, const json& data) { (void)name, (void)data; }

// Defines one member per name with the shared call-result signature (method, ok flag, result
// document) and drops all three. The macro is undefined right after its last use, so it cannot
// leak into later code.
#define QZ_IGNORE_RESULT(fn) \
    void Game::fn(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }
QZ_IGNORE_RESULT(bagRpcResult)
QZ_IGNORE_RESULT(characterRpcResult)
QZ_IGNORE_RESULT(levelUpRpcResult)
QZ_IGNORE_RESULT(petRpcResult)
QZ_IGNORE_RESULT(marketRpcResult)
QZ_IGNORE_RESULT(questRpcResult)
QZ_IGNORE_RESULT(santNavigateResult)
QZ_IGNORE_RESULT(battleRpcResult)
QZ_IGNORE_RESULT(casinoRpcResult)
QZ_IGNORE_RESULT(skillLearnResult)
QZ_IGNORE_RESULT(tradeRpcResult)
#undef QZ_IGNORE_RESULT

void Game::battleEnvelope(const json& data) { (void)data; }

// Keeps only the text and the callback in modal_; the buttons, width, input markup and title are
// dropped. A second call while a modal is open overwrites its text and callback, and the earlier
// callback is not run.
void Game::buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                       std::function<void(const std::string&, const std::string&)> callback, float widthDp,
                       const std::string& inputMarkup, const std::string& title) {
    (void)buttons, (void)widthDp, (void)inputMarkup, (void)title;
    modal_.open = true;
    modal_.message = message;
    // The callback is taken by value and moved in, so modal_ owns it and everything it captured
    // until modalClose or the next modal.
    modal_.action = std::move(callback);
}

// A two-button form of buttonModal: each pair puts the action word, "go" or "cancel", before the
// label.
void Game::confirmModal(const std::string& title, const std::string& messageMarkup, const std::string& okLabel,
                        const std::string& cancelLabel,
                        std::function<void(const std::string& act, const std::string& id)> handler,
                        const std::string& inputMarkup) {
    buttonModal(messageMarkup, {{"go", okLabel}, {"cancel", cancelLabel}}, std::move(handler), 300.0f, inputMarkup,
                title);
}

// Setting the action to null destroys the callback with its captures, so a callback that closes
// the modal must not be running directly out of modal_.action. Closing twice is harmless, and the
// callback is not called.
void Game::modalClose() {
    modal_.open = false;
    modal_.action = nullptr;
    modal_.message.clear();
}

bool Game::isModalOpen() const { return modal_.open; }

void Game::showLinkedPet(const json& pet) { (void)pet; }
void Game::showMonsterCard(const json& monster) { (void)monster; }
void Game::packageChoiceOpen(const json& package) { (void)package; }
void Game::linkTick() {}
void Game::storeDecoFrameCount(const std::string& decoId, const json& meta) { (void)decoId, (void)meta; }
void Game::vuzaraQuizTick() {}

// Both fields are set together. With gameTime at 120 and a timeLimit of 15, the deadline becomes
// 135; a payload that is not an object gives limit 0 and a deadline equal to the current time.
void Game::vuzaraQuiz(const json& quiz) {
    quizTimeLimit = quiz.is_object() ? jsonFloat(quiz, "timeLimit", 0.0f, kJsonDecimalText) : 0.0;
    quizDeadline = gameTime + quizTimeLimit;
}

void Game::vuzaraQuizResult(const json& result) { (void)result; }
void Game::mineGiftPopupPush(const json& gift) { (void)gift; }
void Game::securityPasswordSetup() {}
void Game::syncNpc() {}
void Game::securityNotice(const json& notice) { (void)notice; }
void Game::makeFxTextures() {}
void Game::syncSkillTip() {}
void Game::packageChoiceTestTick() {}
void Game::sfxTestTick() {}
void Game::hotbarDragTest() {}

}  // namespace qz
