#pragma once
// The marriage window of the matchmaker NPC (key "marriage"): a left column
// with the couple's state and three pages on the right (the wedding
// journey, the gift shop and the couple's own page). Built on the bond panel
// base; everything it shows comes from the service's panel document.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "social/bond/BondPanel.h"

namespace qz {

class Marriage : public BondPanel {
public:
    Marriage();
    ~Marriage() override;

    void opened() override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    std::int64_t questNpcId() override { return 9310; }
    std::int64_t questId() override { return 0; }
    int shopId() override;
    const char* npcName() override { return "Casamenteira Celeste"; }
    const char* initRpc() override { return "initMarriage"; }
    const char* panelEvent() override { return "onMarriagePanel"; }
    const char* frameImage() override { return "mframe-marriage.png"; }
    const char* bondTitle() override { return "Casamento"; }
    std::vector<BondQuestItem> questItems() override;
    std::string questTitle() override { return {}; }
    std::string questText() override { return {}; }
    std::string bondPage() override;
    const char* questTabName() override { return "Jornada"; }
    std::string questTab() override;
    std::string shopHelp() override;
    bool thirdAction(const std::string& act, const std::string& id) override;
    void bondEvent(const std::string& name, const nlohmann::json& data) override;
    void bondRpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string questHint(int state) override { return (void)state, std::string(); }

    // ---- the window's parts (RML text; they change nothing) ----
    std::string pageHeading(const std::string& title);
    std::string sideColumn();
    std::string giftShopTab();
    std::string partnerCard(float y);
    std::string stageTrack(const nlohmann::json& stages);
    std::string journeyItemRow(float x, float y, float width, long long itemId, const char* label,
                               const char* iconCode, int needed);

    // The wedding tier chosen on the journey's tier cards.
    std::string selectedTier = "simples";

private:
    // A dialog's answer that reaches this panel only while it still exists:
    // leaving the world destroys the panels while a dialog may stay open.
    std::function<void(bool)> answerLater(std::function<void(Marriage&, bool)> answer);
    std::weak_ptr<SysPanel> selfRef();
    std::string journeyStartView();
    std::string journeyStageView();
    std::string journeyMarriedView();
    void buyWedding();
    void askVows();
    void travel();
};

// ---- shared by the journey's stage bodies ----
// A labelled bar of current over goal, 28 dp high.
std::string journeyProgressBar(float x, float y, float width, double current, double goal, const char* label);
// The player's and the partner's line for one two-sided step, 38 dp high.
std::string journeyPairStatus(float x, float y, float width, bool mine, bool partners, const char* label);

// The sample panel document of the QZ_FAKE_WEDDING hook for stage `stage`
// (above 10: married; 0: no journey yet).
nlohmann::json fakeWeddingData(int stage);
// The stage number a QZ_FAKE_WEDDING value names: its leading decimal digits
// after optional spaces and a sign; 0 without digits.
int fakeWeddingStage(const char* value);

}  // namespace qz
