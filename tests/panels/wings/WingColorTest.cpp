// The wing colour panel: opened by the service's offer, its two previews'
// looks, turning, confirming a colour and closing on the service's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/wings/WingColor.h"
#include "tests/panels/wings/WingFuncFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class WingColorTest : public WingFuncTest {
protected:
    WingColor* colour() {
        auto it = game->sysPanels.find("wing-color");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<WingColor*>(it->second.get());
    }
    std::string colourDyn() {
        Rml::Element* e = colour()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
};

TEST_F(WingColorTest, TheOfferOpensThePanelAndConfirmingSendsTheColour) {
    push("showWingColorPanel", json::array({json::array({{{"res", 5100020001LL}, {"color", 3}},
                                                          {{"res", "5100020002"}, {"color", 7.5}}})}));
    WingColor* p = colour();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->open);
    EXPECT_EQ(p->optionRes(0), "5100020001");
    EXPECT_EQ(p->optionRes(1), "5100020002");
    const std::string dyn = colourDyn();
    EXPECT_NE(dyn.find("Efeito 1"), std::string::npos) << dyn;
    EXPECT_NE(dyn.find("Efeito 2"), std::string::npos);
    EXPECT_EQ(dyn.find(" off\""), std::string::npos) << dyn;  // both effects can be confirmed
    p->action("pick", "1");
    EXPECT_EQ(modalMessage(*game), "Confirme o efeito da coloração2É isso?");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("onSureChangeWingColor"), std::vector<json>({json::array({nullptr, 7.5})}));
    // A failed change keeps the panel; a successful one closes it.
    for (const json& keep : {json(false), json(0), json("1"), json::object(), json(nullptr)}) {
        push("onChangeWingColor", json::array({keep}));
        EXPECT_TRUE(p->open) << keep.dump();
    }
    push("onChangeWingColor", json::array({1}));
    EXPECT_FALSE(p->open);
    EXPECT_TRUE(p->options.empty());
    EXPECT_TRUE(p->previewWing.empty());
}

TEST_F(WingColorTest, EffectsWithoutALookAndTurning) {
    push("showWingColorPanel", json::array({json::array({{{"res", "0"}}})}));
    WingColor* p = colour();
    ASSERT_NE(p, nullptr);
    for (const json& res : {json("0"), json(0), json(-4), json(nullptr), json::array()}) {
        push("showWingColorPanel", json::array({json::array({{{"res", res}}})}));
        EXPECT_EQ(p->optionRes(0), "") << res.dump();
    }
    EXPECT_EQ(p->optionRes(1), "");
    EXPECT_EQ(p->optionRes(-1), "");
    const std::string dyn = colourDyn();
    EXPECT_EQ(std::string::size_type(2), [&] {
        std::size_t n = 0;
        for (std::size_t at = dyn.find("data-act=\"noop\""); at != std::string::npos; at = dyn.find("data-act=\"noop\"", at + 1))
            ++n;
        return n;
    }()) << dyn;
    p->action("pick", "0");  // nothing to confirm
    EXPECT_EQ(modalMessage(*game), "");
    p->action("roll", "-1");
    EXPECT_EQ(p->facing, 7);
    p->action("roll", "1");
    EXPECT_EQ(p->facing, 0);
    // A malformed offer gives no effects and breaks nothing.
    for (const json& bad : {json("x"), json(5), json::array({json("x")}), json::array({json::array({1, "a"})})})
        EXPECT_NO_THROW(push("showWingColorPanel", bad)) << bad.dump();
    p->action("close", "");
    EXPECT_FALSE(p->open);
}

// A control whose click has nothing to change carries the disabled mark: a
// confirm button without an effect to confirm, and the turning arrows while
// no effect has a preview to turn.
TEST_F(WingColorTest, ControlsWithNothingToDoAreMarkedInert) {
    push("showWingColorPanel", json::array({json::array({{{"res", "0"}}})}));
    WingColor* p = colour();
    ASSERT_NE(p, nullptr);
    const auto all = [&](const char* selector, bool inert) {
        int n = 0;
        std::vector<Rml::Element*> found;
        p->document->QuerySelectorAll(found, selector);
        for (Rml::Element* e : found) {
            ++n;
            EXPECT_EQ(e->HasAttribute("disabled"), inert) << selector;
        }
        return n;
    };
    EXPECT_EQ(all("[data-act=roll]", true), 4) << "no preview to turn";
    EXPECT_EQ(all("[data-act=noop]", true), 2) << "no effect to confirm";
    push("showWingColorPanel", json::array({json::array({{{"res", "5100020001"}, {"color", 3}}})}));
    EXPECT_EQ(all("[data-act=roll]", false), 4) << "the first effect's preview turns";
    EXPECT_EQ(all("[data-act=pick]", false), 1);
    EXPECT_EQ(all("[data-act=noop]", true), 1) << "the second column has no effect";
}

}  // namespace
}  // namespace qz::test
