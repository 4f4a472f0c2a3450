// The bag sends some calls of its own outside every panel; their replies
// still reach the panels, which must be able to tell them from their own.
#include "tests/inventory/bag/BagFixture.h"

#include "app/ui/UiHelpers.h"
#include "panels/SysPanel.h"

#include <memory>
#include <optional>
#include <vector>

namespace qz::test {
namespace {

using nlohmann::json;

// A preloaded panel that notes what each reply it receives tells it.
class ListeningPanel : public SysPanel {
public:
    const char* documentFile() override { return "labels.rml"; }
    float width() override { return 300; }
    float height() override { return 200; }
    // Copies replyIsOwn while the reply is being delivered, because the flag is only meaningful
    // then and the test looks at the panel afterwards. Replies to other methods are skipped, so
    // the size of the list counts unlockMoney alone.
    void rpc(const std::string& method, bool ok, const json&) override {
        if (method == "unlockMoney") seen.push_back({ok, replyIsOwn});
    }
    struct Seen {
        bool ok;
        bool own;
    };
    std::vector<Seen> seen;
};

class BagReplyFanOut : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        auto& registry = SysPanel::registry();
        // The registry outlives this test, so a factory already under the key is kept for
        // TearDown; an empty saved_ means the key was free.
        if (auto it = registry.find(kKey); it != registry.end()) saved_ = it->second;
        SysPanel::registerFactory(kKey, [] { return std::make_shared<ListeningPanel>(); });
        ASSERT_TRUE(game->preloadSysPanel(kKey));
        // Borrowed from the game's panel map, so it is valid only until game.reset().
        listener_ = dynamic_cast<ListeningPanel*>(game->sysPanels.at(kKey).get());
        ASSERT_NE(listener_, nullptr);
    }
    void TearDown() override {
        // The game goes first, and its panels with it, before the factory that made the listener
        // is replaced or erased.
        game.reset();
        if (saved_)
            SysPanel::registry()[kKey] = *saved_;
        else
            SysPanel::registry().erase(kKey);
        BagTest::TearDown();
    }
    static constexpr const char* kKey = "listening-panel";
    ListeningPanel* listener_ = nullptr;
    std::optional<PanelFactory> saved_;
};

TEST_F(BagReplyFanOut, UnlockMoneyReplyReachesAPreloadedPanelAsNotItsOwn) {
    openBag();
    game->bagItemAction("lock", "");
    ASSERT_EQ(bag().bagDialog, 4) << "the password dialog of the money lock";
    setValueById(bag().bagDocument, "m-pass", "123456");
    game->bagItemAction("m-ok", "");
    // The reply is handed in directly, so one event must both unlock the bag's money and reach the
    // listener exactly once.
    game->handleEvent({"qz:rpcResult", json{{"method", "unlockMoney"}, {"ok", true}, {"result", {{"success", true}}}}});
    EXPECT_TRUE(bag().moneyUnlocked) << "the bag itself handled its reply";
    ASSERT_EQ(listener_->seen.size(), 1u);
    EXPECT_TRUE(listener_->seen[0].ok);
    EXPECT_FALSE(listener_->seen[0].own);
    EXPECT_FALSE(listener_->replyIsOwn);
}

}  // namespace
}  // namespace qz::test
