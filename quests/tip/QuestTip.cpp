// The quest tip popup: opened from the quest guide beside the click, it shows
// the quest's detail card, counts its time down once per frame and offers
// travel to the quest's NPCs and the monster cards of its requirements.
#include "quests/tip/QuestTip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/chat/Links.h"
#include "quests/QuestsState.h"
#include "quests/record/QuestRecord.h"
#include "rml/Rml.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

// The popup's design size in dp that the placement keeps on screen.
constexpr float kQuestTipReachRight = 300.0f;
// Taken off the position already shifted right by 30, so a flipped popup starts 310 dp left of the
// click and its 300 dp reach ends 10 dp short of it.
constexpr float kQuestTipFlipLeft = 340.0f;
constexpr float kQuestTipHeight = 308.0f;

}  // namespace

// At ratio 1 on a 1200 x 800 output, a click at (1000, 700) first gives left 1030 and top 710.
// Since 1330 passes 1200, left flips to 690; since 1018 passes 800, top moves up to 492. The
// clamps to 0 come last, so on an output too small for the popup its top-left corner stays
// visible.
QuestTipPlace questTipPlace(float x, float y, float outWidth, float outHeight, float ratio) {
    // The floor keeps a zero or tiny ratio from blowing up the divisions.
    const float s = std::max(ratio, 0.5f);
    const float w = outWidth / s, h = outHeight / s;
    QuestTipPlace p;
    p.left = x / s + 30.0f;
    if (w < p.left + kQuestTipReachRight) p.left -= kQuestTipFlipLeft;
    if (p.left < 0.0f) p.left = 0.0f;
    p.top = y / s + 10.0f;
    if (p.top + kQuestTipHeight > h) p.top = h - kQuestTipHeight;
    if (p.top < 0.0f) p.top = 0.0f;
    return p;
}

void questTipOpen(Game& game, const nlohmann::json& quest, float x, float y) {
    if (!quest.is_object() || !game.ui) return;
    QuestsState& q = *game.questsState;
    if (!q.questTipDoc) {
        q.questTipDoc = game.ui->loadDocument("tipquest.rml");
        if (!q.questTipDoc) return;  // logged by the loader; the next click tries again
        // Bound once, as the document is kept between openings. The handler holds game by
        // reference, so game must outlive the document.
        bindActions(q.questTipDoc, "", [&game](const std::string& act, const std::string& id) {
            game.questTipAction(act, id);
        });
    }
    // Kept because the walk action reads the NPC fields long after this call.
    q.questTipQuest = quest;
    q.questTipOpenedAt = game.gameTime;
    q.questTipTimeLeft = jsonNumOr(quest, "lastTime", 0.0);
    // Emptied first, so that no entry of the previous quest remains when the markup call is handed
    // the map.
    q.questTipItemTips.clear();
    const std::string card = game.questDetailMarkup(quest, -8.0f, 2.0f, false, -1, q.questTipItemTips);
    setRmlById(q.questTipDoc, "tqc", card);
    setPropertyById(q.questTipDoc, "tq", "display", "block");
    // Without a renderer the output counts as 0 x 0, which puts the popup at the top and flips it
    // left.
    const float outW = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f;
    const float outH = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f;
    const QuestTipPlace p = questTipPlace(x, y, outW, outH, game.ui->dpRatio());
    setPropertyById(q.questTipDoc, "tq", "left", formatFixed1(p.left) + "dp");
    setPropertyById(q.questTipDoc, "tq", "top", formatFixed1(p.top) + "dp");
    game.ui->showDocument(q.questTipDoc);
}

void Game::questTipTick() {
    QuestsState& q = *questsState;
    if (!q.questTipDoc || !ui || !ui->isDocumentVisible(q.questTipDoc) || !(q.questTipTimeLeft > 0.0)) return;
    // Subtracts the time since the opening from the time left then: 90 at the opening and 12
    // elapsed show 78. It stops at 0.
    const std::int64_t left =
        std::max<std::int64_t>(0, clampToInt<std::int64_t>(q.questTipTimeLeft - (gameTime - q.questTipOpenedAt)));
    // Rewrites the text only when the whole number changes, not on every frame.
    if (left == q.questTipLastShown) return;
    q.questTipLastShown = left;
    setTextById(q.questTipDoc, "qtime", questTimeLeftText(static_cast<double>(left)));
}

void Game::questTipAction(const std::string& act, const std::string& id) {
    if (act == "tq-close") {
        questTipClose();
    } else if (act == "mob") {
        requestMonsterCard(*this, std::strtoll(id.c_str(), nullptr, 10));
    } else if (act == "walk") {
        const nlohmann::json& quest = questsState->questTipQuest;
        // Any id other than "finish" means the starting NPC.
        const bool finish = id == "finish";
        const int map = clampToInt<int>(jsonNumOr(quest, finish ? "finishNpcMap" : "startNpcMap", 0.0));
        const std::int64_t npc = clampToInt<std::int64_t>(jsonNumOr(quest, finish ? "finishNpc" : "startNpc", 0.0));
        // A missing map or NPC reads as 0 and ends in the toast instead of a journey.
        if (map > 0 && npc > 0) {
            questGoToNpc(map, npc, static_cast<float>(jsonNumOr(quest, finish ? "finishNpcX" : "startNpcX", 0.0)),
                         static_cast<float>(jsonNumOr(quest, finish ? "finishNpcY" : "startNpcY", 0.0)));
        } else {
            showToast("Esse NPC não está nesse mapa!");
        }
    }
}

// Hides the document but keeps it loaded for the next opening. Zeroing the time left also stops
// questTipTick.
void Game::questTipClose() {
    QuestsState& q = *questsState;
    if (!q.questTipDoc) return;
    setPropertyById(q.questTipDoc, "tq", "display", "none");
    if (ui) ui->hideDocument(q.questTipDoc);
    q.questTipItemTips.clear();
    q.questTipTimeLeft = 0.0;
}

}  // namespace qz
