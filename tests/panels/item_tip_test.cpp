// The item tooltip: which element and which item it shows, when it hides,
// live copies from the bag and the equipment, item links, and placement
// inside the window.
#include "HubFixture.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"

#include "app/ui/UiHelpers.h"
#include "panels/ItemTip.h"
#include "panels/PanelMarkup.h"
#include "util/Hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace qz::test {
namespace {

using nlohmann::json;

// Hovers a pointer over a small document of fixed boxes and checks which item the tooltip picks,
// when it hides and where it is placed. hoverAt moves the pointer, runs itemTipStep and updates
// the layout; the tests then read itemTipKey and the tooltip's own document. The key joins the
// element's text with a hash of the item, so comparing it with keyOf checks both the element found
// and the exact item data shown. Boxes are absolute and nested offsets add up: "inner" lies at 10
// + 20 = 30 and spans 30 to 60 on both axes. The later ItemTipParts tests call the helper
// functions directly.
const char* kTipsDocument =
    "<rml><head><style>"
    "body{position:absolute;left:0;top:0;width:400px;height:300px;}"
    "#win{position:absolute;left:0;top:0;width:400px;height:300px;}"
    "div{position:absolute;}"
    "#outer{left:10px;top:10px;width:100px;height:100px;}"
    "#inner{left:20px;top:20px;width:30px;height:30px;}"
    "#label{left:0px;top:0px;width:10px;height:10px;}"
    "#link{left:200px;top:10px;width:50px;height:50px;}"
    "#list{left:10px;top:150px;width:100px;height:50px;overflow:hidden;}"
    "#far{left:0px;top:100px;width:100px;height:40px;}"
    "#stale{left:300px;top:10px;width:50px;height:50px;}"
    "#plain{left:300px;top:200px;width:50px;height:50px;}"
    "#cover{left:120px;top:220px;width:60px;height:60px;}"
    "#big{left:120px;top:220px;width:60px;height:60px;}"
    "#small{left:130px;top:230px;width:20px;height:20px;}"
    "#edge{left:360px;top:260px;width:30px;height:30px;}"
    "</style></head><body><div id=\"win\">"
    "<div id=\"outer\" data-tip=\"KO\"><div id=\"inner\" data-tip=\"KI\"><div id=\"label\">x</div></div></div>"
    "<div id=\"link\" data-link=\"[item:777:2:Capa#123456]\"></div>"
    "<div id=\"list\"><div id=\"far\" data-tip=\"KF\"></div></div>"
    "<div id=\"stale\" data-tip=\"gone\"></div>"
    "<div id=\"plain\"></div>"
    "<div id=\"big\" data-tip=\"KB\"></div><div id=\"small\" data-link=\"[item:5:0:Anel]\"></div>"
    "<div id=\"cover\"></div>"
    "<div id=\"edge\" data-tip=\"KE\"></div>"
    "</div></body></rml>";

// Any change in the item's fields changes the hash. The order in which a test lists the fields
// does not matter, because nlohmann::json keeps object keys sorted.
std::string keyOf(const std::string& data, const json& item) { return data + "|" + std::to_string(fnv1a64(compactJson(item))); }

class ItemTipTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        std::ifstream in(sourceDir() + "/ui/itemtip.rml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened reads as empty text, so a wrong source path stops here and
        // not as a puzzling failure later.
        ASSERT_FALSE(text.str().empty());
        write("itemtip.rml", text.str());
        write("tips.rml", kTipsDocument);
        registerPanel("tips", PanelSpec{.document = "tips.rml"});
        game_->screenState = qz::kScreenMap;
        ASSERT_TRUE(game_->openSysPanel("tips"));
        panel_ = panel("tips");
        // At scale one, the coordinates in the document match distances on screen, which hoverAt
        // relies on when it adds origin_.
        panel_->scaleOverride = 1.0f;
        // The "stale" element names the key "gone", which is left out of this table.
        panel_->tipTable = {{"KO", json{{"name", "Fora"}}}, {"KI", json{{"name", "Dentro"}}},
                            {"KF", json{{"name", "Longe"}}}, {"KB", json{{"name", "Grande"}}},
                            {"KE", json{{"name", "Borda"}}}};
        game_->syncSysPanels();  // shows the document and loads the tooltip document
        ASSERT_NE(game_->inventoryState->itemTipDoc, nullptr);
        ui_->update();
        // The panel document is centred by the hub: find where the tips are.
        origin_ = panel_->document->GetElementById("win")->GetAbsoluteOffset();
    }
    // The tooltip routine for a pointer at a point of the tips document.
    void hoverAt(float x, float y, bool leftHeld = false, bool testPoint = true, bool offline = false) {
        // Points are given relative to the document and shifted by its place in the window. The
        // mouse move must come before the step, so the context knows the hovered element, and the
        // update after it, so that sizes and positions read by the tests are current.
        const float px = origin_.x + x, py = origin_.y + y;
        ui_->context()->ProcessMouseMove(static_cast<int>(px), static_cast<int>(py));
        itemTipStep(*game_, px, py, leftHeld, testPoint, offline);
        ui_->update();
    }
    std::string display() { return game_->inventoryState->itemTipDoc->GetElementById("itip")->GetProperty("display"); }
    std::string content() { return game_->inventoryState->itemTipDoc->GetElementById("itip-in")->GetInnerRML(); }
    // Both conditions are needed: the key says which item was chosen, the display property whether
    // the box is really on screen.
    bool shown() { return !game_->inventoryState->itemTipKey.empty() && display() == "block"; }

    RecordingPanel* panel_ = nullptr;
    Rml::Vector2f origin_;
};

TEST_F(ItemTipTest, NearestTipUpFromTheHoveredElement) {
    // The label covers 30 to 40 and has no data-tip, so the search climbs to its parent and finds
    // "KI" before reaching "KO" further up.
    hoverAt(35, 35);  // on the label inside the inner element
    ASSERT_TRUE(shown());
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KI", json{{"name", "Dentro"}}));
    EXPECT_NE(content().find("Dentro"), std::string::npos);
    // Inside "outer", which spans 10 to 110, but left of and below "inner".
    hoverAt(15, 100);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KO", json{{"name", "Fora"}}));
    EXPECT_NE(content().find("Fora"), std::string::npos);
}

TEST_F(ItemTipTest, HiddenWhereNothingNamesAnItem) {
    // The clipped case: "far" starts at 150 + 100 = 250, while its list ends at 200 and hides what
    // overflows, so the point at 260 lies in the box but on nothing visible.
    const struct {
        const char* what;
        float x, y;
    } cases[] = {{"plain element", 310, 210}, {"stale key", 310, 20}, {"scrolled out of a clipping list", 20, 260},
                 {"outside every document", 399, 299}};
    for (const auto& c : cases) {
        // Each case starts from a shown tooltip, so the check sees it being hidden and not just
        // never shown.
        hoverAt(35, 35);
        ASSERT_TRUE(shown()) << c.what;
        hoverAt(c.x, c.y);
        EXPECT_FALSE(shown()) << c.what;
        EXPECT_EQ(display(), "none") << c.what;
    }
}

TEST_F(ItemTipTest, HiddenWhileHeldOnMobileUnderAModalOrOutsideTheMap) {
    hoverAt(35, 35, true);
    EXPECT_FALSE(shown()) << "left button held";
    hoverAt(35, 35);
    ASSERT_TRUE(shown());
    hoverAt(35, 35, true);
    EXPECT_FALSE(shown()) << "pressing hides at once";

    game_->mobile = true;
    hoverAt(35, 35, false, false);
    EXPECT_FALSE(shown()) << "mobile, real mouse";
    hoverAt(35, 35, false, true);
    EXPECT_TRUE(shown()) << "mobile with the test point";
    game_->mobile = false;

    game_->confirmModal("t", "m", "OK", "Cancelar", [](const std::string&, const std::string&) {}, "");
    hoverAt(35, 35);
    EXPECT_FALSE(shown()) << "modal open";
    // The modal has to go first, or the next hidden result could be due to it and not to the
    // screen state.
    game_->modalClose();

    game_->screenState = qz::kScreenCharacters;
    hoverAt(35, 35);
    EXPECT_FALSE(shown()) << "outside the map";
    // The offline flag lifts the map requirement: same screen and same point, but the tooltip
    // shows.
    hoverAt(35, 35, false, true, true);
    EXPECT_TRUE(shown()) << "offline panel test mode";
}

TEST_F(ItemTipTest, LiveBagAndEquipmentCopiesReplaceTheRegisteredOne) {
    // The registered copy has the id as a string and the bag has it as a number; they must still
    // match. The count of 7 from the bag then replaces the registered 1.
    panel_->tipTable["KI"] = json{{"instanceId", "55"}, {"name", "Poção"}, {"count", 1}};
    game_->inventory = json{{"items", json::array({json{{"instanceId", 55}, {"name", "Poção"}, {"count", 7}}})}};
    hoverAt(35, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KI", game_->inventory["items"][0]));

    game_->inventory["items"][0]["count"] = 8;  // a live change rebuilds under the same element
    hoverAt(35, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KI", game_->inventory["items"][0]));

    game_->inventory = json::object();
    // The first slot is a bare number and has to be skipped; the second keeps its item one level
    // down under "item".
    game_->characterState->equipment = json::parse(R"({"slots":[1,{"item":{"instanceId":55,"name":"Poção","lvl":3}}]})");
    hoverAt(35, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KI", game_->characterState->equipment["slots"][1]["item"]));

    // With neither a bag nor an equipment match, the copy in the panel's table is used.
    game_->characterState->equipment = json::object();
    hoverAt(35, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KI", panel_->tipTable["KI"]));
}

// The link alone yields template 777, color 2, the name and the icon code after the "#". Each
// later step adds a better source for the same link.
TEST_F(ItemTipTest, ItemLinkFallsBackToTheBagTemplateThenToTheLinkItself) {
    const std::string link = "[item:777:2:Capa#123456]";
    hoverAt(225, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey,
              keyOf(link, json{{"templateId", 777}, {"name", "Capa"}, {"color", 2}, {"iconCode", "123456"}}));

    // A bag item of the same template lends its general fields, here the level. Fields of that one
    // copy, its instance id, count, binding and slot, are dropped, and the link's own name wins
    // over "X".
    game_->inventory = json{{"items", json::array({json{{"instanceId", 9}, {"templateId", 777}, {"count", 3},
                                                        {"binded", true}, {"slotId", 4}, {"level", 10}, {"name", "X"}}})}};
    hoverAt(225, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf(link, json{{"templateId", 777}, {"level", 10}, {"name", "Capa"}, {"color", 2},
                                                  {"iconCode", "123456"}}));

    game_->inventory["items"][0]["instanceId"] = 777;  // the link names a bag instance: shown as it is
    hoverAt(225, 35);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf(link, game_->inventory["items"][0]));
}

TEST_F(ItemTipTest, SelectorSearchPrefersTheSmallestCandidate) {
    // The cover lies over both; its own chain has no tooltip attribute.
    hoverAt(140, 240);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("[item:5:0:Anel]", json{{"templateId", 5}, {"name", "Anel"}}));
    // Still under the cover and inside "big", but past "small", which ends at 150 and 250.
    hoverAt(170, 270);
    EXPECT_EQ(game_->inventoryState->itemTipKey, keyOf("KB", json{{"name", "Grande"}}));
}

TEST_F(ItemTipTest, EmptyTableOrUnknownDocumentHides) {
    hoverAt(35, 35);
    ASSERT_TRUE(shown());
    panel_->tipTable.clear();
    hoverAt(35, 35);
    EXPECT_FALSE(shown());
    panel_->tipTable["KI"] = json{{"name", "Dentro"}};
    // No sync runs after this, so the document is still on screen; the open flag alone must be
    // enough to hide the tooltip.
    panel_->open = false;
    hoverAt(35, 35);
    EXPECT_FALSE(shown());
}

TEST_F(ItemTipTest, PlacedBesideTheElementAndKeptInsideTheWindow) {
    // The dp ratio follows the window size, so it is read after each frame.
    auto dp = [&] { return std::max(ui_->dpRatio(), 0.5f); };
    auto num = [&](const char* prop) {
        // Reads the value set on the element itself. stof takes the leading number and ignores the
        // unit behind it.
        return std::stof(game_->inventoryState->itemTipDoc->GetElementById("itip")->GetLocalProperty(prop));
    };
    Rml::Element* inner = panel_->document->GetElementById("inner");
    hoverAt(35, 35);
    ASSERT_TRUE(shown());
    // The tooltip starts 14 dp right of the element and 6 dp above its top. With a ratio of 1 and
    // the element's box at 30 to 60, that is left 74 and top 24; a 720 px window gives a maximum
    // height of 700.
    EXPECT_NEAR(num("left"), (inner->GetAbsoluteLeft() + inner->GetOffsetWidth()) / dp() + 14, 0.01f);
    EXPECT_NEAR(num("top"), inner->GetAbsoluteTop() / dp() - 6, 0.01f);
    EXPECT_NEAR(num("max-height"), renderer_->windowHeight / dp() - 20, 0.01f);

    // A window just wider than the element's right side: the tooltip flips left, at least 10 dp in.
    renderer_->windowWidth = static_cast<int>(inner->GetAbsoluteLeft() + inner->GetOffsetWidth() + 100);
    for (int frame = 0; frame < 2; ++frame) hoverAt(35, 35);
    ASSERT_GT(num("left") + 0, 0);
    // On the left side the tooltip's width of 252 and the gap of 14 are taken off the element's
    // left edge, with 10 dp as the lower limit: an edge at 300 dp gives 34, one at 200 dp gives
    // 10.
    EXPECT_NEAR(num("left"), std::max(inner->GetAbsoluteLeft() / dp() - 252 - 14, 10.0f), 0.01f);
    EXPECT_LT(num("left") + 252, (inner->GetAbsoluteLeft() + inner->GetOffsetWidth()) / dp() + 14 + 252);

    // A window ending just below an element near the bottom: pushed up to end 10 dp above the bottom.
    renderer_->windowWidth = 1280;
    Rml::Element* edge = panel_->document->GetElementById("edge");
    renderer_->windowHeight = static_cast<int>(edge->GetAbsoluteTop() + 10);
    for (int frame = 0; frame < 3; ++frame) hoverAt(375, 275);
    ASSERT_EQ(game_->inventoryState->itemTipKey, keyOf("KE", json{{"name", "Borda"}}));
    const float th = game_->inventoryState->itemTipDoc->GetElementById("itip")->GetOffsetHeight() / dp();
    const float H = renderer_->windowHeight / dp();
    ASSERT_GT(th, 0);
    // Makes sure the unpushed position really would overflow; otherwise the last check would not
    // exercise the push at all.
    ASSERT_GT(edge->GetAbsoluteTop() / dp() - 6 + th + 10, H) << "the tooltip would run past the bottom";
    // For example, a window 300 dp high and a tooltip of 80 give a top of 210; one of 285 would
    // give 5 and is held at 10.
    EXPECT_NEAR(num("top"), std::max(H - th - 10, 10.0f), 0.01f);
}

// The tooltip as drawn, its border and padding included, stays inside the
// window at every width around the one where it flips from the element's
// right side to its left (the sweep holds widths of both kinds).
TEST_F(ItemTipTest, TheDrawnTooltipStaysInsideTheWindowOnEitherSide) {
    Rml::Element* inner = panel_->document->GetElementById("inner");
    Rml::Element* tip = game_->inventoryState->itemTipDoc->GetElementById("itip");
    int rightSide = 0, leftSide = 0;
    for (int width = 270; width <= 330; ++width) {
        renderer_->windowWidth = width;
        // Several passes let the dp ratio, the layout and the position settle after the window
        // changes, since each pass positions the tooltip before its update.
        for (int frame = 0; frame < 3; ++frame) hoverAt(35, 35);
        ASSERT_TRUE(shown()) << width;
        const float elementRight = inner->GetAbsoluteLeft() + inner->GetOffsetWidth();
        const float left = tip->GetAbsoluteLeft(), right = left + tip->GetOffsetWidth();
        EXPECT_LE(right, static_cast<float>(width)) << "a window " << width << " px wide: the tooltip ends "
                                                    << right - static_cast<float>(width) << " px past its edge";
        EXPECT_GE(left, 0.0f) << width;
        // The 1 px allowance absorbs rounding. The two counts prove that the sweep crossed the
        // flip; without them it could pass while testing one side only.
        if (left >= elementRight - 1.0f) ++rightSide;
        else ++leftSide;
    }
    EXPECT_GT(rightSide, 0) << "some widths keep the tooltip right of the element";
    EXPECT_GT(leftSide, 0) << "some widths flip it to the left";
}

// A tooltip taller than the window is held inside it, its border and padding
// included, at every height of a short window.
TEST_F(ItemTipTest, ATallTooltipStaysInsideAShortWindow) {
    std::string name;
    // Forty repeats make a name of 280 characters, which wraps into a box taller than the short
    // windows below.
    for (int i = 0; i < 40; ++i) name += "Espada ";
    panel_->tipTable["KI"] = json{{"name", name}};
    Rml::Element* tip = game_->inventoryState->itemTipDoc->GetElementById("itip");
    for (int height = 90; height <= 170; height += 4) {
        renderer_->windowHeight = height;
        for (int frame = 0; frame < 3; ++frame) hoverAt(35, 35);
        ASSERT_TRUE(shown()) << height;
        const float top = tip->GetAbsoluteTop(), bottom = top + tip->GetOffsetHeight();
        EXPECT_LE(bottom, static_cast<float>(height)) << "a window " << height << " px tall: the tooltip ends "
                                                      << bottom - static_cast<float>(height) << " px below it";
        EXPECT_GE(top, 0.0f) << height;
    }
}

// Two finite numbers with a comma between them are accepted, negatives included. Text such as
// "nan,1" is refused although it can be read as a number. The outputs are compared only on
// success, so callers should not rely on them after a false result.
TEST(ItemTipParts, ParseTestPoint) {
    const struct {
        const char* text;
        bool ok;
        float x, y;
    } cases[] = {{"10,20", true, 10, 20}, {"1.5,-2", true, 1.5f, -2}, {"10", false, 0, 0}, {"a,b", false, 0, 0},
                 {"", false, 0, 0}, {nullptr, false, 0, 0}, {"nan,1", false, 0, 0}};
    for (const auto& c : cases) {
        float x = 0, y = 0;
        EXPECT_EQ(parseItemTipAt(c.text, x, y), c.ok) << (c.text ? c.text : "null");
        if (c.ok) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
}

// The id may be a number or a numeric string, and a fraction is cut off. A value of the wrong
// type, such as true, is passed over for the next key, but a real 0 ends the search and hides the
// 15 behind it. A plain "id" is not an instance id, and 1e300 does not fit in 64 bits and gives 0.
TEST(ItemTipParts, InstanceIdKeysAndTypes) {
    const struct {
        json item;
        std::int64_t id;
    } cases[] = {
        {json{{"instanceId", "12"}}, 12},
        {json{{"itemInstanceId", 13}}, 13},
        {json{{"instance_id", 14.9}}, 14},
        {json{{"instanceId", true}, {"instance_id", 15}}, 15},
        {json{{"instanceId", 0}, {"instance_id", 15}}, 0},
        {json{{"id", 16}}, 0},
        {json::array({1}), 0},
        {json{{"instanceId", 1e300}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(itemInstanceId(c.item), c.id) << c.item.dump();
}

// An item may be the slot itself or sit under its "item" field, and entries that are not objects
// are skipped. Id 0 finds nothing, in line with itemInstanceId returning 0 for an item without an
// id.
TEST(ItemTipParts, FindSlotItem) {
    const json equipment = {{"slots", json::array({"x", json{{"instanceId", 3}, {"name", "a"}},
                                                   json{{"item", json{{"instanceId", 4}, {"name", "b"}}}}})}};
    ASSERT_NE(findSlotItem(equipment, 3), nullptr);
    EXPECT_EQ((*findSlotItem(equipment, 3))["name"], "a");
    ASSERT_NE(findSlotItem(equipment, 4), nullptr);
    EXPECT_EQ((*findSlotItem(equipment, 4))["name"], "b");
    EXPECT_EQ(findSlotItem(equipment, 5), nullptr);
    EXPECT_EQ(findSlotItem(equipment, 0), nullptr);
    EXPECT_EQ(findSlotItem(json{{"slots", 3}}, 3), nullptr);
    EXPECT_EQ(findSlotItem(json::array(), 3), nullptr);
    EXPECT_EQ(findSlotItem(json::object(), 3), nullptr);
}

TEST_F(ItemTipTest, ZoomedBoxScalesAboutTheZoomElement) {
    Rml::Element* win = panel_->document->GetElementById("win");
    Rml::Element* inner = panel_->document->GetElementById("inner");
    float x, y, w, h;
    // A zoom this close to one counts as none, so the box comes back unscaled, as it does below
    // without a zoom element.
    zoomedBox(inner, win, 1.0005f, x, y, w, h);
    EXPECT_FLOAT_EQ(x, inner->GetAbsoluteLeft());
    EXPECT_FLOAT_EQ(w, inner->GetOffsetWidth());
    zoomedBox(inner, nullptr, 2.0f, x, y, w, h);
    EXPECT_FLOAT_EQ(w, inner->GetOffsetWidth());
    zoomedBox(inner, win, 2.0f, x, y, w, h);
    const float cx = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2;
    const float cy = win->GetAbsoluteTop() + win->GetOffsetHeight() / 2;
    // Scaling keeps the centre of "win" in place. If it starts at 0 and is 400 wide, the centre is
    // 200, and an inner left edge of 30 moves to (30 - 200) * 2 + 200 = -140 while the width goes
    // from 30 to 60.
    EXPECT_FLOAT_EQ(x, (inner->GetAbsoluteLeft() - cx) * 2 + cx);
    EXPECT_FLOAT_EQ(y, (inner->GetAbsoluteTop() - cy) * 2 + cy);
    EXPECT_FLOAT_EQ(w, inner->GetOffsetWidth() * 2);
    EXPECT_FLOAT_EQ(h, inner->GetOffsetHeight() * 2);
}

// The token's type decides, not the mere presence of data-link: a pet link is refused, as are an
// element with only data-tip and a null pointer.
TEST_F(ItemTipTest, LinkIsItemOnlyForItemTokens) {
    EXPECT_TRUE(linkIsItem(panel_->document->GetElementById("link")));
    EXPECT_FALSE(linkIsItem(panel_->document->GetElementById("outer")));
    EXPECT_FALSE(linkIsItem(nullptr));
    Rml::Element* plain = panel_->document->GetElementById("plain");
    plain->SetAttribute("data-link", "[pet:1:0:Gato]");
    EXPECT_FALSE(linkIsItem(plain));
}

}  // namespace
}  // namespace qz::test
