#pragma once
// The sworn-brotherhood panel ("brotherhood"): the oath quest of Jinlan
// Xingze, its two oath items, and the oath page where a group swears,
// answers and leaves a brotherhood. Everything else is the bond base's.
#include <string>
#include <vector>

#include "social/bond/BondPanel.h"

namespace qz {

class Brotherhood : public BondPanel {
public:
    void opened() override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;

    std::int64_t questNpcId() override { return 244; }
    std::int64_t questId() override { return 99011; }
    int shopId() override;
    const char* npcName() override { return "Jinlan Xingze"; }
    const char* initRpc() override { return "initBrotherhood"; }
    const char* panelEvent() override { return "onBrotherhoodPanel"; }
    const char* frameImage() override { return "mframe-brother.png"; }
    const char* bondTitle() override { return "Juramento"; }
    std::vector<BondQuestItem> questItems() override;
    std::string questTitle() override { return "O Juramento de Jinlan"; }
    std::string questText() override;
    std::string bondPage() override;
    bool thirdAction(const std::string& act, const std::string& id) override;
    void bondEvent(const std::string& name, const nlohmann::json& data) override;
    void bondRpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    std::string questHint(int state) override;

    // The sample data of the QZ_FAKE_BROTHER hook: 0 a group still missing a
    // quest, 1 a sworn brotherhood, 2 the oath quest running, other values a
    // group ready to swear.
    void loadSample(int n);
    // The text of the oath invitation dialog for an "onBrotherhoodOath" payload.
    static std::string oathInvitationText(const nlohmann::json& invitation);
};

}  // namespace qz
