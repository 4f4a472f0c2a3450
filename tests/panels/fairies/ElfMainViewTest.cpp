// The fairy list panel's main area as the document receives it: the empty
// state, the pages, the names and the experience bar.
#include <gtest/gtest.h>

#include <string>

#include "tests/panels/fairies/ElfPanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

int elfCount(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ElfPanelTest, WithoutFairiesEverythingIsOff) {
    open();
    const std::string dyn = inner("dyn");
    EXPECT_EQ(elfCount(dyn, "Atualmente nenhum elfo"), 2) << dyn;
    EXPECT_NE(dyn.find(">1 / 1</div>"), std::string::npos);
    EXPECT_NE(dyn.find("elf-b-prev-off.png"), std::string::npos);
    EXPECT_NE(dyn.find("elf-b-next-off.png"), std::string::npos);
    for (const char* off : {"elf-b-cfg-off.png", "elf-b-rest-off.png", "elf-b-feed-off.png", "elf-b-detail-off.png",
                            "elf-b-grow-off.png", "elf-b-skills-off.png", "elf-b-skin-off.png"})
        EXPECT_NE(dyn.find(off), std::string::npos) << off;
    EXPECT_EQ(dyn.find("data-act=\"sub\""), std::string::npos);
    EXPECT_EQ(dyn.find("data-act=\"state\""), std::string::npos);
    EXPECT_NE(dyn.find(">0% × 0%</div>"), std::string::npos) << dyn;
    EXPECT_EQ(elfCount(dyn, ">+0</div>"), 5);
    EXPECT_FALSE(find("#bg")->IsClassSet("rest"));
}

TEST_F(ElfPanelTest, PagesNamesAndTheBar) {
    json list = json::array();
    for (int i = 0; i < 11; ++i) list.push_back(fairy(100 + i, 60 - i, i % 5, "Fada"));
    list[0].erase("name");  // listed as "Elfo 60", no name under the portrait
    list[0]["level"] = 20;
    list[0]["levelMax"] = 20;
    list[0]["steG"] = 1.26;
    ElfPanel& p = openWith(list);
    std::string dyn = inner("dyn");
    EXPECT_NE(dyn.find(">Elfo 60</div>"), std::string::npos) << dyn;
    EXPECT_NE(dyn.find(">1 / 3</div>"), std::string::npos);
    EXPECT_NE(dyn.find(">1.3</div>"), std::string::npos);
    EXPECT_NE(dyn.find("elf-exp-fill.png"), std::string::npos);  // top level: a full bar
    EXPECT_NE(dyn.find("width:447.20dp"), std::string::npos);
    EXPECT_TRUE(find("#bg")->IsClassSet("rest"));  // shown fairy at rest
    // Page 7 of 3 is shown as the last one, whose rows 2 to 5 are empty.
    for (int i = 0; i < 7; ++i) p.action("page", "1");
    view();
    dyn = inner("dyn");
    EXPECT_EQ(p.listPage, 2);
    EXPECT_NE(dyn.find(">3 / 3</div>"), std::string::npos);
    EXPECT_EQ(elfCount(dyn, "elf-it-empty.png"), 4);
    // A bar that rounds to nothing draws no fill.
    list[0]["level"] = 3;
    list[0]["expWithin"] = 1;
    list[0]["expSpan"] = 300;
    push("onInitCharFairy", json::array({{{"list", list}}}));
    act("pick", "100");
    dyn = inner("dyn");
    EXPECT_EQ(dyn.find("elf-exp-fill.png"), std::string::npos) << dyn;
    EXPECT_NE(dyn.find(">1/300</div>"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
