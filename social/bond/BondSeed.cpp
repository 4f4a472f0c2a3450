// Smallest forms of the bond panel base until it lands.
#include "social/bond/BondPanel.h"

namespace qz {

BondPanel::~BondPanel() = default;
// Sends no request and sets no frame image.
void BondPanel::opened() {}
void BondPanel::action(const std::string& act, const std::string& id) { (void)act, (void)id; }
// Replies are dropped, and so are events below, so data and quest keep their empty objects.
void BondPanel::rpc(const std::string& method, bool ok, const nlohmann::json& result) {
    (void)method, (void)ok, (void)result;
}
void BondPanel::event(const std::string& name, const nlohmann::json& payload) { (void)name, (void)payload; }
// Leaves the document as loaded and does not read dirty.
void BondPanel::render() {}
const char* BondPanel::questTabName() { return "Missão"; }
std::string BondPanel::questTab() { return {}; }
std::string BondPanel::shopHelp() { return "Depois de comprar, volte à aba Missão para entregar os itens."; }
void BondPanel::bondEvent(const std::string& name, const nlohmann::json& data) { (void)name, (void)data; }
void BondPanel::bondRpc(const std::string& method, bool ok, const nlohmann::json& result) {
    (void)method, (void)ok, (void)result;
}
void BondPanel::refresh() {}
int BondPanel::bagCount(std::int64_t templateId) { return (void)templateId, 0; }
// Does not ask bagCount, which answers 0 for every template here.
bool BondPanel::hasQuestItems() { return true; }
// Null is also the regular answer for an absent quest, so callers have to test for it anyway.
const nlohmann::json* BondPanel::findQuest(const std::string& listKey) { return (void)listKey, nullptr; }
std::string BondPanel::shopTab() { return {}; }

// Like the other markup builders here it returns empty text, so a page joined from them, such as
// Brotherhood::bondPage, comes out empty.
std::string bondText(float, float, float, float, const std::string&, const std::string&, const std::string&,
                     const std::string&) {
    return {};
}
std::string bondWrap(float, float, float, float, const std::string&, const std::string&, float) { return {}; }
std::string bondButton(float, float, float, const std::string&, const std::string&, const std::string&,
                       const std::string&) {
    return {};
}
std::string bondBox(float, float, float, float, const std::string&, const std::string&) { return {}; }
std::string bondSection(float, float, float, const std::string&) { return {}; }
// Returns the code itself, not an image path.
std::string bondItemIcon(const std::string& iconCode) { return iconCode; }
// Gives an empty object and not a null value.
nlohmann::json bondItemTip(const BondQuestItem&) { return nlohmann::json::object(); }
// Cuts the fraction and adds no dots: 500000.9 gives "500000".
std::string bondThousands(double amount) { return std::to_string(static_cast<long long>(amount)); }

}  // namespace qz
