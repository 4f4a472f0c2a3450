#pragma once
// The pet soul window (key "pet-soul", "VezaDud"): collecting at the soul
// tree, the tree's levels, the divine images and the god fragment exchange.
// The service owns the player's state and sends it as one document; the
// window keeps its tab, image list and pages, and three built-in tables
// (fragments, images, tree levels) give names, pictures, costs and bonuses.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Prs : public SysPanel {
public:
    Prs() = default;
    ~Prs() override;

    const char* documentFile() override { return "prs.rml"; }
    float width() override { return 664.0f; }
    float height() override { return 492.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestPanel();
    // A document replaces the kept one only when it is an object with members.
    void adopt(const nlohmann::json& document);

    // A count of the document, rounded down; 0 when not positive.
    double countOf(const char* key) const;
    // Fragment key to the total count in the bag.
    std::map<std::string, double> chipCounts() const;
    // The keys of every activated image.
    std::set<std::string> activeShows() const;

    static const nlohmann::json& chipTable();
    static const nlohmann::json& showTable();
    static const nlohmann::json& levelTable();

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;       // 0 collecting, 1 tree level, 2 divine images, other: fragment exchange
    int sub = 0;       // image list: 0 ordinary, 1 special
    int showPage = 0;  // image cards, 3 a page
    int excPage = 0;   // fragment shop, 5 rows a page
    int chipPage = 0;  // fragment bag, 10 cells a page

private:
    std::string collectBody() const;
    std::string levelBody() const;
    std::string imageBody();
    std::string exchangeBody();
    std::string chipTip(const std::string& markup, const nlohmann::json& row, double count);
};

// The attribute names in the order of the bonus card, and one name.
const std::vector<int>& prsBonusOrder();
std::string prsAttributeName(int id);
// "+value" of an attribute bonus as the card writes it.
std::string prsBonusText(int id, double value);

}  // namespace qz
