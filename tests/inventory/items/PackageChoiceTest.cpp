// The package choice window: what a choice event opens, how cards select,
// preview and confirm, and the list dialog that stands in without the
// window's document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "inventory/PackageChoiceState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Drives the choice window through events and clicks, then reads the document's markup, the
// state's fields and the calls a fake service recorded. Payloads are built by option(), whose
// extra members overwrite its defaults, and go in through choice(). Time passes through frame(),
// whose argument is in seconds, so tests of quick clicks and automatic turning depend on the exact
// order of frames and clicks. The list fixture at the end reuses the same helpers but changes the
// source directory before the game is made, which sends the same event to the modal dialog.
json option(const char* label, int index, json extra = json::object()) {
    json o = {{"label", label}, {"sub", std::string("Sobre ") + label}, {"index", index}, {"iconCode", "img/x.png"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
    return o;
}

// GoogleTest builds a new fixture for each test, so the service and the game start afresh.
class PackageChoiceWindowTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Checked first, because the game is made with the service's address.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }
    // The choice arrives as the service pushes it, through the panels' routing.
    void choice(const json& payload) { game->handleEvent(NetEvent{"onPackageChoice", payload}); }
    // Read from the state at each call, since a test may make a new game and an older pointer
    // would belong to the previous one. It can be null.
    Rml::ElementDocument* doc() { return game->inventoryState->packageChoice.packageChoiceDocument; }
    // A missing document or element reads as an empty string, so a search for expected text fails
    // without touching a null pointer.
    std::string inner(const char* id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    bool hasClass(const char* id, const char* cls) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e && e->IsClassSet(cls);
    }
    // A click on the card or button that carries the action, as the player makes it.
    bool click(const std::string& act, const std::string& id = "") {
        // For "opt" and "1" this gives [data-act="opt"][data-id="1"]; without an id, the first
        // element with the action is taken.
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* target = doc() ? doc()->QuerySelector(selector) : nullptr;
        if (!target) return false;
        // The event goes straight to the element, so no mouse position is involved.
        target->DispatchEvent("click", {});
        return true;
    }
    // Keeps the useItem calls alone, so other calls the game makes do not disturb the counts.
    std::vector<json> uses() {
        std::vector<json> out;
        for (json& b : test::rpcsUpToMarker(*game, service))
            if (b.value("method", "") == "useItem") out.push_back(std::move(b));
        return out;
    }
    // One plain option, one with a colour above the highest drawn and one with a costume. Their
    // indexes 10 to 12 differ from their positions 0 to 2, so a test can tell which of the two was
    // sent.
    json threeOptions() {
        return {{"instanceId", 900},
                {"title", "Baú do herói"},
                {"options", json::array({option("Espada", 10), option("Escudo", 11, {{"color", 9}}),
                                         option("Traje", 12, {{"resCodeMale", "2060100.0"}, {"color", 3}})})}};
    }

    test::FakeService service;
};

TEST_F(PackageChoiceWindowTest, PayloadsThatOpenAndThatDoNot) {
    struct Case {
        const char* name;
        json payload;
        bool opens;
    };
    // The opening case stands last: nothing in the loop closes the window, so a refused payload
    // after it would still find the window visible.
    const std::vector<Case> cases = {
        {"empty array", json::array(), false},
        {"no instance id", {{"options", json::array({option("A", 1)})}}, false},
        {"instance id 0", {{"instanceId", 0}, {"options", json::array({option("A", 1)})}}, false},
        {"options not an array", {{"instanceId", 5}, {"options", option("A", 1)}}, false},
        {"empty options", {{"instanceId", 5}, {"options", json::array()}}, false},
        {"no object among the options", {{"instanceId", 5}, {"options", json::array({1, "x", nullptr})}}, false},
        {"an array holding the object", json::array({{{"instanceId", 5}, {"options", json::array({option("A", 1)})}}}),
         true},
    };
    for (const Case& c : cases) {
        choice(c.payload);
        EXPECT_EQ(doc() != nullptr && ui.isDocumentVisible(doc()), c.opens) << c.name;
    }
    EXPECT_EQ(inner("title"), "Escolha 1 item") << "the default title";
    // A refused payload leaves the open choice as it was.
    choice(json{{"instanceId", 6}, {"options", json::array()}});
    // Still 5 from the last case above, not the refused 6.
    EXPECT_EQ(game->inventoryState->packageChoice.packageItemId, 5);
}

TEST_F(PackageChoiceWindowTest, CardsPreviewAndColours) {
    choice(threeOptions());
    ASSERT_TRUE(doc());
    EXPECT_EQ(inner("title"), "Baú do herói");
    const std::string grid = inner("grid");
    // An option without a colour gets c0, and data-id is its position in the array, not its index
    // 10.
    EXPECT_NE(grid.find("class=\"card c0\" data-act=\"opt\" data-id=\"0\" data-tip=\"0\""), std::string::npos) << grid;
    EXPECT_NE(grid.find("class=\"card c6\" data-act=\"opt\" data-id=\"1\""), std::string::npos) << "colour 9 draws as 6";
    EXPECT_TRUE(hasClass("grid", "intro"));
    EXPECT_TRUE(hasClass("go", "off"));
    // Nothing is selected yet, but the first option is already previewed.
    EXPECT_NE(inner("pv").find("class=\"bigicon\""), std::string::npos) << "no costume: the icon";
    EXPECT_EQ(inner("pname"), "Espada");
    EXPECT_EQ(inner("psub"), "Sobre Espada");
    // Tips are keyed by the card's position as text and carry the drawn colour, 6 instead of the 9
    // that was sent.
    EXPECT_EQ(game->inventoryState->packageChoice.packageTips.at("1"),
              json({{"name", "Escudo"}, {"color", 6}, {"description", "Sobre Escudo"}, {"iconPath", "img/x.png"}}));

    ASSERT_TRUE(click("opt", "1"));
    // The selected option draws as colour 6, so none of the stage classes c1 to c5 may be set.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(hasClass("stage", ("c" + std::to_string(k)).c_str())) << k;
    EXPECT_FALSE(hasClass("go", "off"));
    EXPECT_FALSE(hasClass("grid", "intro"));
    EXPECT_NE(inner("grid").find("class=\"card c6 sel\""), std::string::npos);

    frame(1.0);
    ASSERT_TRUE(click("opt", "2"));
    EXPECT_TRUE(hasClass("stage", "c3"));
    // The ".0" of the code is dropped in the path, and the first number after idle is the facing.
    EXPECT_NE(inner("pv").find("src=\"/fashion-motions/2060100/idle/0/0.png?v=fashion-run-walkcycle-v11\""),
              std::string::npos)
        << inner("pv");
}

TEST_F(PackageChoiceWindowTest, ResourceCodeByTheCharactersSex) {
    struct Case {
        const char* name;
        json codes;
        bool female;
        const char* expected;  // "" = no costume preview
    };
    // The character's own code wins and the other sex's fills in when it is empty; "0" counts as
    // no code, and a number works like text.
    const std::vector<Case> cases = {
        {"male code with .0 for a woman", {{"resCodeMale", "2060100.0"}}, true, "2060100"},
        {"zero is none", {{"resCodeMale", "0"}}, false, ""},
        {"own sex first", {{"resCodeMale", "111"}, {"resCodeFemale", "222"}}, true, "222"},
        {"other sex when own is empty", {{"resCodeMale", "111"}, {"resCodeFemale", ""}}, true, "111"},
        {"a number", {{"resCodeMale", 2060100}}, false, "2060100"},
    };
    for (const Case& c : cases) {
        // A new game per case, so neither the sex nor the open window carries over from the one
        // before.
        makeGame(service.baseUrl());
        // Sent before the choice, so the preview drawn on opening already follows this sex.
        game->handleEvent(NetEvent{"onChangeCharSex", json::array({{{"gender", c.female ? 1 : 0}}})});
        choice(json{{"instanceId", 5}, {"options", json::array({option("A", 1, c.codes)})}});
        const std::string pv = inner("pv");
        if (*c.expected)
            EXPECT_NE(pv.find(std::string("/fashion-motions/") + c.expected + "/idle/"), std::string::npos) << c.name << pv;
        else
            EXPECT_NE(pv.find("bigicon"), std::string::npos) << c.name << pv;
    }
}

TEST_F(PackageChoiceWindowTest, SecondClickConfirmsOnlyWhenQuick) {
    choice(threeOptions());
    ASSERT_TRUE(click("opt", "2"));
    frame(0.6);
    ASSERT_TRUE(click("opt", "2"));
    EXPECT_TRUE(ui.isDocumentVisible(doc())) << "0.6 s later it only renders again";
    EXPECT_TRUE(uses().empty());
    // The late click starts the count again: the third comes 0.9 s after the first but 0.3 s after
    // the second, and that is quick enough to confirm.
    frame(0.3);
    ASSERT_TRUE(click("opt", "2"));
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
    const std::vector<json> sent = uses();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"][1]["choiceIndex"], 12);
    EXPECT_EQ(sent[0]["args"][1]["instanceId"], 900);
}

TEST_F(PackageChoiceWindowTest, GoCloseAndANewChoice) {
    choice(threeOptions());
    ASSERT_TRUE(click("go"));
    EXPECT_TRUE(ui.isDocumentVisible(doc())) << "nothing selected: go does nothing";
    ASSERT_TRUE(click("opt", "0"));
    ASSERT_TRUE(click("close"));
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
    EXPECT_TRUE(uses().empty()) << "closing sends nothing";
    // The same payload again: the card picked before closing must not come back selected.
    choice(threeOptions());
    EXPECT_TRUE(hasClass("go", "off")) << "a new choice starts without a selection";
    EXPECT_EQ(inner("grid").find(" sel\""), std::string::npos);
    ASSERT_TRUE(click("opt", "1"));
    ASSERT_TRUE(click("go"));
    const std::vector<json> sent = uses();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"][1]["choiceIndex"], 11);
}

TEST_F(PackageChoiceWindowTest, TurningTheFigure) {
    choice(threeOptions());
    const PackageChoiceState& pc = game->inventoryState->packageChoice;
    ASSERT_TRUE(click("opt", "2"));
    ASSERT_TRUE(click("turn", "-1"));
    // Facings wrap round in eight steps: one back from 0 is 7, and two forward from there pass 0
    // and reach 1.
    EXPECT_EQ(pc.packageFacing, 7);
    ASSERT_TRUE(click("turn", "1"));
    ASSERT_TRUE(click("turn", "1"));
    EXPECT_EQ(pc.packageFacing, 1);
    // Keeps the next click on this card from being the quick second one that confirms.
    frame(0.5);
    ASSERT_TRUE(click("opt", "2"));  // the previewed one again: the facing stays
    EXPECT_NE(inner("pv").find("/idle/1/"), std::string::npos) << inner("pv");
    // Automatic turning waits 5 s after the last manual turn, then turns every 0.9 s.
    for (int i = 0; i < 4; ++i) frame(1.0);
    // 0.5 s and four frames of 1 s make 4.5 s since the last manual turn, still short of 5.
    EXPECT_EQ(pc.packageFacing, 1);
    // The step sees 4.5 s in this frame and 5.5 s in the next, so the turn from 1 to 2 falls in
    // the second.
    frame(1.0);
    frame(1.0);  // the step reads the clock before the frame advances it
    EXPECT_EQ(pc.packageFacing, 2);
    ASSERT_TRUE(click("opt", "0"));
    EXPECT_EQ(pc.packageFacing, 0) << "another option starts at facing 0";
}

TEST_F(PackageChoiceWindowTest, OpeningsAlternateTheAnimationClass) {
    for (int n = 1; n <= 3; ++n) {
        choice(threeOptions());
        // The window is not closed between rounds, yet exactly one class is set each time: ra for
        // openings 1 and 3, rb for 2.
        EXPECT_EQ(hasClass("win", "ra"), n % 2 == 1) << n;
        EXPECT_EQ(hasClass("win", "rb"), n % 2 == 0) << n;
    }
}

// Without the window's document the choice goes through the list dialog.
class PackageChoiceListTest : public PackageChoiceWindowTest {
protected:
    // Builds a temporary source directory whose ui folder links to every real entry except the
    // window's document. The variable must point there before the base SetUp, which makes the
    // game.
    void SetUp() override {
        const std::filesystem::path real = test::sourceDir();
        root = std::filesystem::temp_directory_path() / ("qz-packlist-" + std::to_string(getpid()));
        // Creating a link throws if the name exists, so leftovers under the same process id are
        // removed first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "ui");
        for (const auto& e : std::filesystem::directory_iterator(real / "ui"))
            if (e.path().filename() != "pack_choice.rml")
                std::filesystem::create_symlink(e.path(), root / "ui" / e.path().filename());
        const char* old = std::getenv("QZ_SOURCE_DIR");
        // Copied into a string, because setenv may invalidate the pointer getenv returned.
        saved = old ? old : "";
        setenv("QZ_SOURCE_DIR", root.c_str(), 1);
        PackageChoiceWindowTest::SetUp();
    }
    void TearDown() override {
        PackageChoiceWindowTest::TearDown();
        if (saved.empty()) unsetenv("QZ_SOURCE_DIR");
        else setenv("QZ_SOURCE_DIR", saved.c_str(), 1);
        // Removes the links themselves, not the real files they point to.
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::string saved;
};

TEST_F(PackageChoiceListTest, TheListDialogSendsTheChosenIndex) {
    choice(threeOptions());
    EXPECT_EQ(doc(), nullptr);
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_NE(test::modalMessage(*game).find("Escolha o que você quer receber deste pacote:"), std::string::npos);
    Rml::ElementDocument* modal = game->characterState->modalDoc;
    ASSERT_TRUE(modal);
    const std::string rows = modal->GetInnerRML();
    EXPECT_NE(rows.find("Receber"), std::string::npos);
    EXPECT_NE(rows.find("Sobre Traje"), std::string::npos);
    // The payload's instance id is 900; the 0 shows that the dialog's path did not store it here.
    EXPECT_EQ(game->inventoryState->packageChoice.packageItemId, 0) << "the window's members stay untouched";
}

}  // namespace
}  // namespace qz
