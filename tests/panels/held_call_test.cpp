// A call held behind the panel's own unanswered call of the same method: a
// panel in a game against the fake service sends acts and polls through one
// HeldCall, replies reach it through the game's routing of call results, and
// what went out is read from the service's record of calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/HeldCall.h"
#include "panels/SysPanel.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

constexpr const char* kKey = "held-call-probe";
constexpr const char* kMethod = "heldCallProbe";

// Polls and acts through one method, settling what it holds after each
// reply of the method and on every frame, as the panels that use it do.
class HeldProbe : public SysPanel {
public:
    const char* documentFile() override { return "sysdetail.rml"; }
    float width() override { return 400.0f; }
    float height() override { return 300.0f; }
    void rpc(const std::string& method, bool, const json&) override {
        if (method == call.method()) call.settle(*this);
    }
    void render() override { call.settle(*this); }

    HeldCall call{kMethod};
};

class HeldCallTest : public PanelFixture<HeldProbe> {
protected:
    HeldCallTest() : PanelFixture(kKey) {}

    void SetUp() override {
        SysPanel::registerFactory(kKey, [] { return std::make_shared<HeldProbe>(); });
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 30);
    }
    void TearDown() override {
        PanelFixture::TearDown();
        SysPanel::registry().erase(kKey);
    }
};

TEST_F(HeldCallTest, AnActBehindThePanelsOwnCallGoesOnceThatCallIsSettled) {
    ASSERT_TRUE(game->openSysPanel(kKey));
    view();
    HeldProbe& p = *panel();
    auto act = [&](int k) { return [&p, k] { p.call.send(p, json::array({{{"act", "buy"}, {"k", k}}}), false); }; };
    auto poll = [&] { p.call.send(p, json::array({{{"act", "info"}}}), true); };
    auto answer = [&](const char* method, bool ok) {
        return [this, method, ok] { result(method, ok, json{{"ok", ok}}); };
    };
    auto buy = [](int k) { return json::array({{{"act", "buy"}, {"k", k}}}); };
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<json> sent;  // every call of the method so far
        json held;
    };
    const Step steps[] = {
        {"nothing out: an act goes at once", act(1), {buy(1)}, nullptr},
        {"behind its own call an act is held", act(2), {buy(1)}, buy(2)},
        {"a poll behind it is dropped, the act still held", poll, {buy(1)}, buy(2)},
        {"a later act replaces the held one", act(3), {buy(1)}, buy(3)},
        {"another method's reply settles nothing", answer("outroMetodo", true), {buy(1)}, buy(3)},
        {"the answer sends what is held", answer(kMethod, true), {buy(1), buy(3)}, nullptr},
        {"a poll while that act is out is dropped, never held", poll, {buy(1), buy(3)}, nullptr},
        {"an act behind it is held", act(4), {buy(1), buy(3)}, buy(4)},
        {"a refusal settles the call too", answer(kMethod, false), {buy(1), buy(3), buy(4)}, nullptr},
        {"the answer with nothing held sends nothing", answer(kMethod, true), {buy(1), buy(3), buy(4)}, nullptr},
        {"a reply to a call the panel did not send sends nothing", answer(kMethod, true),
         {buy(1), buy(3), buy(4)}, nullptr},
        {"and leaves no mark: the next act goes at once", act(5), {buy(1), buy(3), buy(4), buy(5)}, nullptr},
    };
    for (const Step& s : steps) {
        s.run();
        view();  // the frame's view, which settles too
        EXPECT_EQ(calls(kMethod), s.sent) << s.what;
        EXPECT_EQ(p.call.held(), s.held) << s.what;
    }
}

}  // namespace
}  // namespace qz::test
