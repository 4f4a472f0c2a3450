#pragma once
// The advanced wing synthesis: one main wing that allows it, any number of
// material wings of its template and colour within the service's limits, the
// chance for that many, and the request; the outcome arrives with the next
// data push it shares with the wing workshop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

class WingAdvanced : public SysPanel {
public:
    WingAdvanced();
    ~WingAdvanced() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "wingadv.rml"; }
    float width() override { return 500.0f; }
    float height() override { return 353.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    std::vector<nlohmann::json> wings() const;
    nlohmann::json wingById(std::int64_t id) const;
    // The wings that may join the main one: same template and colour.
    std::vector<nlohmann::json> candidates() const;
    // The picked ids that are still candidates, in candidate order.
    std::vector<std::int64_t> pickedMaterials() const;
    std::vector<nlohmann::json> mainChoices() const;
    int minMaterials() const;
    int maxMaterials(int color) const;
    int successRate(int color, int count) const;
    std::string wingSlot(float x, float y, const nlohmann::json& wing, const std::string& act);
    void sendJoin(std::int64_t main, const nlohmann::json& ids);
    std::string buildMarkup();

    nlohmann::json data = nlohmann::json::object();
    std::int64_t mainId = 0;
    std::vector<std::int64_t> picked;
    int page = 0;
    bool introShown = false;

private:
    void go();
    void resetChoice();
};

}  // namespace qz
