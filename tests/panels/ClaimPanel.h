#pragma once
// A panel that exists only in this test program, under the key "test-claim":
// it asks for its data when opened, claims on a click and shows the last
// reply of each of its methods.
#include "panels/SysPanel.h"

namespace qz::test {

class ClaimPanel : public SysPanel {
public:
    const char* documentFile() override { return "testclaim.rml"; }
    float width() override { return 400.0f; }
    float height() override { return 300.0f; }
    void opened() override { sendRpc("getClaimInfo", nlohmann::json::array({nullptr})); }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    nlohmann::json replies = nlohmann::json::object();
    int builds = 0;
};

}  // namespace qz::test
