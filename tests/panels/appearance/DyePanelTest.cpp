// The dye panel as the player drives it against the fake service: the
// colours it opens with, the ink and target choices, the colour change with
// its pet follow-up, the scheme file, and the body the view draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/appearance/DyePanel.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::dye_test {
namespace {

using json = nlohmann::json;

// Drives the dye panel with clicks, service pushes and prepared replies, then compares three
// things: the panel's fields, the requests the service received and the markup drawn. Colours,
// pets and scheme files are put in place before the panel opens, because it reads them at opening;
// a change made later shows up after a close and a new open. The tests keep using the same panel
// reference across such a reopening. The two constants are the bases of the expected colour codes.
constexpr int kChar = 200000000;
constexpr int kPet = 100000000;

class DyePanelTest : public SignedInPanelTest<DyePanel> {
protected:
    DyePanelTest() : SignedInPanelTest("dye") {}

    // Throws when the panel is not there, so a test stops with a message instead of using a null
    // pointer. The frame of zero length runs before the caller looks at the markup.
    DyePanel& open() {
        game->openSysPanel("dye");
        DyePanel* p = panel();
        if (!p) throw std::runtime_error("no dye panel");
        frame(0);
        return *p;
    }
    // The player's pets as the service lists them; the first one fights.
    void pets(int dyeHue, int state = 1) {
        // State 1 marks the pet that fights. The second pet has state 0 and no dye at all, so
        // passing state 0 for the first leaves the player without an active pet.
        push("onInitViewPetMngP",
             json::array({{{"list",
                            json::array({{{"id", 7001}, {"name", "Lobinho"}, {"state", state}, {"resCode", "1037"},
                                          {"dyeHue", dyeHue}, {"attStrength", 40}},
                                         {{"id", 7002}, {"name", "Raposa"}, {"state", 0}, {"resCode", "1038"},
                                          {"attStrength", 31}}})}}}));
    }
    // With an empty visual the code is the body's own colour; with a fashion code it belongs to
    // that fashion alone.
    void ownColour(int code, const std::string& visual = "") {
        push("onChangeCharColor", json::array({{{"dyeHue", code}, {"visualRes", visual}}}));
    }
    // Changes the player in the game directly instead of going through a service push, so it takes
    // effect before the next line of the test.
    void wearFashion(const std::string& code) { game->applyAppearanceJson(game->player, {{"dressResCode", code}}); }
    // The name carries the player's id, so each character has its own schemes.
    std::string schemeFile() { return (cache / ("praca_esquemas_" + std::to_string(game->player.id) + ".json")).string(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // panel reads it.
    void writeSchemes(const std::string& text) { std::ofstream(schemeFile(), std::ios::binary) << text; }
    // A file that is missing or cannot be opened reads as an empty string.
    std::string readSchemes() {
        std::ifstream in(schemeFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Draws the body once and searches that copy, so the number belongs to a single state of the
    // panel.
    int count(const std::string& text) {
        const std::string body = dyn();
        int n = 0;
        for (std::size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
        return n;
    }
};

// The pushed code is 210011014, which the panel splits into main ink 1001 and detail ink 1014.
TEST_F(DyePanelTest, OpeningReadsTheCharactersColoursAndOffersNoPetWithoutOne) {
    ownColour(kChar + 1001 * 10000 + 1014);
    DyePanel& p = open();
    EXPECT_FALSE(p.petTab);
    EXPECT_EQ(p.charInks[0], 1001);
    EXPECT_EQ(p.charInks[1], 1014);
    EXPECT_TRUE(shows("web/praca-seg1-dis.png")) << dyn();
    EXPECT_TRUE(shows("class=\"t tab off\"")) << "the pet tab is dimmed";
    EXPECT_TRUE(shows(">Personagem<"));
    EXPECT_TRUE(shows(">Carmesim + Safira<"));
    EXPECT_FALSE(shows("data-act=\"match\"")) << "no pet to match";
    EXPECT_TRUE(shows("Custo: 1x Flor de Sete Cores<br/>+ 200 papel de ouro"));
    // Without a pet the pet tab cannot be chosen.
    act("tab", "1");
    // The refused tab click must also leave the request alone, so the go below has to name the
    // character as its target.
    EXPECT_FALSE(p.petTab);
    act("go");
    settle("changeColor");
    // The first argument of the call is null; the fields of the request are in the second.
    EXPECT_EQ(calls("changeColor").back()[1]["isPet"], false);
}

// The body's 1005 must not leak into the fashion: a fashion with no colour of its own opens with
// both inks at 0.
TEST_F(DyePanelTest, AWornFashionWithoutItsOwnColourOpensUndyed) {
    ownColour(kChar + 1005);  // the body's colour, not the fashion's
    wearFashion("2060130");
    DyePanel& p = open();
    EXPECT_EQ(p.visualRes, "2060130");
    EXPECT_EQ(p.charInks[0], 0);
    EXPECT_EQ(p.charInks[1], 0);
    EXPECT_TRUE(shows(">Original + Original<")) << dyn();
    EXPECT_TRUE(shows(">Moda equipada<"));
    EXPECT_TRUE(shows("Pinta só esta moda."));
    // The fashion's own colour is the one read once the service gives it one.
    ownColour(kChar + 180 * 10000 + 1001, "2060130");
    // The inks are read at opening, so the panel is closed and opened again to pick up 201801001,
    // which splits into hue 180 and palette ink 1001.
    act("close");
    open();
    EXPECT_EQ(p.charInks[0], 180);
    EXPECT_EQ(p.charInks[1], 1001);
    EXPECT_TRUE(shows(">Tom antigo (180) + Carmesim<")) << dyn();
}

// The pet's code 110081003 splits into 1008 and 1003. These go to the pet's own pair of inks,
// apart from the character's.
TEST_F(DyePanelTest, AnActivePetIsTheTargetAtOpening) {
    pets(kPet + 1008 * 10000 + 1003);
    DyePanel& p = open();
    EXPECT_TRUE(p.petTab);
    EXPECT_EQ(p.petId, 7001);
    EXPECT_EQ(p.petResCode, "1037");
    EXPECT_EQ(p.petInks[0], 1008);
    EXPECT_EQ(p.petInks[1], 1003);
    EXPECT_TRUE(shows("web/praca-seg1-on.png"));
    EXPECT_TRUE(shows("Pinta o mascote ativo."));
    EXPECT_TRUE(shows("+ 150 papel de ouro"));
    act("tab", "0");
    EXPECT_FALSE(p.petTab);
    EXPECT_TRUE(shows("data-act=\"match\"")) << "the character tab offers to dye the pet too";
    // A pet that no longer fights leaves the pet tab disabled at the next opening.
    act("close");
    // With both pets at state 0 the target falls back to the character, and the pet id of the
    // earlier opening must be cleared to 0.
    pets(0, 0);
    open();
    EXPECT_FALSE(p.petTab);
    EXPECT_EQ(p.petId, 0);
}

// The rows build on each other: each starts from the channel and inks the row before it left. An
// ink goes to the part the current channel selects, so 1014 after channel 5 lands in the detail
// ink.
TEST_F(DyePanelTest, InkChannelAndSwatchChoices) {
    DyePanel& p = open();
    const struct {
        const char* act;
        const char* id;
        int channel, mainInk, detailInk;
    } steps[] = {
        {"ch", "5", 1, 0, 0},      {"ink", "1014", 1, 0, 1014}, {"ch", "-2", 0, 0, 1014},
        {"ink", "1001", 0, 1001, 1014}, {"ch", "x", 0, 1001, 1014}, {"ink", "", 0, 0, 1014},
        {"nothing", "3", 0, 0, 1014},
        // Inks the colour code cannot hold are refused.
        {"ink", "1025", 0, 0, 1014}, {"ink", "500", 0, 0, 1014}, {"ink", "-1", 0, 0, 1014},
        {"ink", "99999999999", 0, 0, 1014}, {"ink", "180", 0, 180, 1014},
        {"ch", "99999999999", 1, 180, 1014}, {"ch", "-99999999999", 0, 180, 1014}, {"ink", "0", 0, 0, 1014},
    };
    // Channel numbers are clamped to 0 or 1, even when too long for an int: 5 and 99999999999 give
    // 1, -2 and -99999999999 give 0. An empty ink counts as 0, which clears the 1001 set earlier.
    for (const auto& s : steps) {
        act(s.act, s.id);
        EXPECT_EQ(p.channel, s.channel) << s.act << " " << s.id;
        EXPECT_EQ(p.charInks[0], s.mainInk) << s.act << " " << s.id;
        EXPECT_EQ(p.charInks[1], s.detailInk) << s.act << " " << s.id;
    }
    // The detail ink being edited is 1014: the ring is on swatch 14 only.
    act("ch", "1");
    // The count proves there is one ring, and the long match below proves where it is: the ring's
    // box comes straight after the one for swatch 14.
    EXPECT_EQ(count("praca-sw-ring.png"), 1) << dyn();
    EXPECT_TRUE(shows("praca-sw14.png fill);\"/><div style=\"left:421.00dp; top:233.20dp; width:30.20dp; "
                      "height:30.20dp; decorator: image(web/praca-sw-ring.png"))
        << dyn();
    EXPECT_TRUE(shows(">Detalhe: Safira<"));
    // The same action switches the comparison on and off, and the button's label names what the
    // next click will do.
    act("compare");
    EXPECT_TRUE(shows(">ANTES<"));
    EXPECT_TRUE(shows(">DEPOIS<"));
    EXPECT_TRUE(shows(">Ver só o resultado<"));
    act("compare");
    EXPECT_FALSE(shows(">ANTES<"));
    EXPECT_TRUE(shows(">Comparar antes / depois<"));
}

// A control whose click would set what the panel shows already carries the
// disabled mark: the tab shown and the pet tab without a pet, the ink box
// being edited and its ringed swatch, and a scheme holding the inks shown.
TEST_F(DyePanelTest, ControlsThatWouldSetWhatIsShownAreMarkedInert) {
    DyePanel& p = open();
    // A control that is not found is reported here and then counts as not disabled. Without that
    // report, the checks that expect an active control would pass for a missing one.
    const auto inert = [&](const char* act, const char* id) {
        Rml::Element* e =
            p.document->QuerySelector(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("tab", "0")) << "the character tab is shown";
    EXPECT_TRUE(inert("tab", "1")) << "no pet";
    EXPECT_TRUE(inert("ch", "0"));
    EXPECT_FALSE(inert("ch", "1"));
    EXPECT_TRUE(inert("ink", "0")) << "the main ink is the undyed one";
    EXPECT_FALSE(inert("ink", "1001"));
    // Slot 1 now holds 1005 and 0, the inks on show, so saving to it or loading from it would
    // change nothing. Slot 0 is still empty, so saving there stays possible.
    act("ink", "1005");
    act("save", "1");
    EXPECT_TRUE(inert("ink", "1005"));
    EXPECT_FALSE(inert("ink", "0"));
    EXPECT_TRUE(inert("save", "1")) << "the slot holds the inks shown";
    EXPECT_TRUE(inert("load", "1"));
    EXPECT_FALSE(inert("save", "0"));
    // Changing one ink is enough to make the slot differ, which frees both of its buttons again.
    act("ink", "1020");
    EXPECT_FALSE(inert("load", "1")) << "the slot's inks differ from those shown";
    EXPECT_FALSE(inert("save", "1"));
    act("load", "1");
    EXPECT_EQ(p.charInks[0], 1005);
    pets(kPet + 1003 * 10000);
    act("close");
    open();
    // Stops the test if the pet tab did not open, since the last two checks make sense only there.
    ASSERT_TRUE(p.petTab);
    EXPECT_TRUE(inert("tab", "1")) << "the pet tab is shown";
    EXPECT_FALSE(inert("tab", "0"));
}

// The character's request carries the code of the worn fashion, so the service knows that the
// colour is for that piece and not for the body.
TEST_F(DyePanelTest, GoSendsTheCharactersCodeAndTheServicesColourClosesThePanel) {
    wearFashion("2060130");
    DyePanel& p = open();
    act("ink", "1001");
    act("ch", "1");
    act("ink", "1014");
    act("go");
    settle("changeColor");
    const json sent = calls("changeColor").back();
    // Stops on a wrong argument count, because indexing past the end of a constant JSON array is
    // undefined.
    ASSERT_EQ(sent.size(), 2u) << sent.dump();
    EXPECT_TRUE(sent[0].is_null());
    EXPECT_EQ(sent[1], json({{"isPet", false},
                             {"id", game->player.id},
                             {"colorCode", kChar + 1001 * 10000 + 1014},
                             {"visualRes", "2060130"}}));
    EXPECT_FALSE(p.open) << "a successful change closes the panel";
    // The new colour comes as a push of its own and not with the reply, so the test keeps running
    // frames until the fashion holds 210011014.
    ASSERT_TRUE(pumpUntil([&] { return game->player.visualDyes["2060130"] == kChar + 1001 * 10000 + 1014; }))
        << "the service's push recolours the fashion";
    // Both inks back to none send 0.
    open();
    // The panel was closed on the detail ink, so clearing the inks in this order works only if it
    // opens on the main one again.
    act("ink", "0");
    act("ch", "1");
    act("ink", "0");
    act("go");
    settle("changeColor");
    EXPECT_EQ(calls("changeColor").back()[1]["colorCode"], 0);
}

// The prepared "e" answers one call only. The panel must accept a new go after that refusal, and
// the second call gets the service's normal answer and closes it.
TEST_F(DyePanelTest, ARefusedChangeKeepsThePanelAndARepeatWhileOneIsUnderWayIsDropped) {
    DyePanel& p = open();
    act("ink", "1005");
    answerNext("changeColor", "e");
    // Two clicks before the answer: one call.
    p.action("go", "");
    // Called on the panel itself, right after the first, so that no reply is handled in between.
    p.action("go", "");
    settle("changeColor");
    EXPECT_EQ(calls("changeColor").size(), 1u) << "the second go sends nothing while the first is under way";
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.charInks[0], 1005) << "the choices stay";
    act("go");
    settle("changeColor");
    EXPECT_EQ(calls("changeColor").size(), 2u) << "once answered, a new go is sent";
    EXPECT_FALSE(p.open);
}

// A reply keeps the panel open when the call failed, whatever its result, or when the result is
// "e" or false. Other results close it, including null and an empty object.
TEST_F(DyePanelTest, RepliesThatCloseOrKeepThePanel) {
    const struct {
        bool ok;
        json result;
        bool staysOpen;
    } cases[] = {
        {true, "e", true}, {true, false, true}, {false, "ok", true}, {true, "ok", false},
        {true, json::object(), false}, {true, true, false}, {true, nullptr, false},
    };
    for (const auto& c : cases) {
        DyePanel& p = open();
        answerNext("changeColor", c.result);
        // This failure applies to one call, so it does not spill over into the next case.
        if (!c.ok) script("changeColor", {{"ok", false}, {"error", "recusado"}, {"times", 1}});
        act("go");
        settle("changeColor");
        EXPECT_EQ(p.open, c.staysOpen) << c.ok << " " << c.result.dump();
        // Some cases leave the panel open, and the next one has to begin with a fresh opening.
        act("close");
    }
}

// The same "ok" closes the panel when it answers its own go; here nothing was sent, so it must
// stay open.
TEST_F(DyePanelTest, ReplyToAnotherWindowsChangeIsIgnored) {
    DyePanel& p = open();
    result("changeColor", true, "ok");
    EXPECT_TRUE(p.open);
}

// An active pet makes the panel open on the pet tab, so the test goes to the character tab first,
// where matching is offered. The cost is the sum of both: 200 + 150 = 350.
TEST_F(DyePanelTest, MatchingThePetSendsItsChangeAfterTheCharactersAndClosesAfterBoth) {
    pets(0);
    DyePanel& p = open();
    act("tab", "0");
    act("match");
    EXPECT_TRUE(shows("web/praca-match-on.png"));
    EXPECT_TRUE(shows("Custo: 2x Flor de Sete Cores<br/>+ 350 papel de ouro (personagem e mascote)"));
    act("ink", "1003");
    act("go");
    settle("changeColor");
    // The pet's change is sent only after the character's has been answered, so one settle is not
    // enough. The assertion also protects the indexing of the second call below.
    ASSERT_TRUE(pumpUntil([&] { return calls("changeColor").size() == 2; })) << "the pet's change follows";
    settle("changeColor");
    const std::vector<json> sent = calls("changeColor");
    EXPECT_EQ(sent[0][1]["isPet"], false);
    EXPECT_EQ(sent[0][1]["colorCode"], kChar + 1003 * 10000);
    // The pet gets the character's ink on its own base, 100000000 + 10030000 = 110030000, and its
    // request has no visual field.
    EXPECT_EQ(sent[1], json::array({nullptr, {{"isPet", true}, {"id", 7001}, {"colorCode", kPet + 1003 * 10000}}}));
    EXPECT_FALSE(p.open);
}

TEST_F(DyePanelTest, AFailedCharacterChangeSendsNoPetChange) {
    pets(0);
    DyePanel& p = open();
    act("tab", "0");
    act("match");
    act("ink", "1003");
    answerNext("changeColor", "e");
    act("go");
    settle("changeColor");
    // Leaves time for a late second call to show up before the calls are counted.
    wait(1.0);
    EXPECT_EQ(calls("changeColor").size(), 1u);
    EXPECT_TRUE(p.open);
    // The pending mark must be dropped too, or a later reply could still set off the pet's change.
    EXPECT_FALSE(p.petFollowUp);
}

TEST_F(DyePanelTest, SchemesAreSavedToTheFileAndReadAtEachOpening) {
    DyePanel& p = open();
    act("ink", "1005");
    act("save", "1");
    // Saving writes the whole file at once: always three entries in slot order, with null for an
    // empty one.
    EXPECT_EQ(readSchemes(), "[null,[1005,0],null]");
    EXPECT_TRUE(shows(">Âmbar + Original<")) << dyn();
    EXPECT_EQ(count("data-act=\"load\""), 1) << "only the filled slot can be used";
    EXPECT_EQ(count("data-act=\"save\""), 3);
    EXPECT_EQ(count(">Vazio<"), 2);
    // A slot past the three, or an empty one, changes nothing.
    act("ink", "1020");
    act("load", "3");
    act("load", "0");
    EXPECT_EQ(p.charInks[0], 1020);
    act("load", "1");
    EXPECT_EQ(p.charInks[0], 1005);
    act("save", "9");
    EXPECT_EQ(readSchemes(), "[null,[1005,0],null]");
    // A legacy hue in a slot shows its name and no mini swatch.
    writeSchemes("[[180,1001]]");
    act("close");
    open();
    EXPECT_TRUE(p.schemeSet[0]);
    EXPECT_FALSE(p.schemeSet[1]) << "the file is read again at opening";
    EXPECT_TRUE(shows(">Tom antigo (180) + Carmesim<")) << dyn();
    // The mini swatches sit side by side, main ink at 706 and detail ink at 723. Ink 1001 draws
    // picture 1 in the second place, while hue 180 leaves the first place blank.
    EXPECT_TRUE(shows("left:723.00dp; top:71.50dp; width:13.00dp; height:13.00dp; decorator: image(web/praca-sw1.png"));
    EXPECT_FALSE(shows("left:706.00dp; top:71.50dp;")) << "no swatch for the hue";
}

// A fraction is cut off, so 1001.9 becomes 1001, and elements after the second are ignored. One
// bad ink, a text, a boolean or a pair that is too short empties its slot only. A fourth entry has
// no slot, and a file that is not a JSON array fills none.
TEST_F(DyePanelTest, SchemeFilesThatFillOnlyWhatIsValid) {
    const struct {
        const char* text;
        bool set[3];
        int first[2];
    } cases[] = {
        {"[[1001.9,1014],[5],\"x\",[1,2]]", {true, false, false}, {1001, 1014}},
        {"[[1001,-3],null,null]", {false, false, false}, {0, 0}},
        {"{\"a\":[1001,1014]}", {false, false, false}, {0, 0}},
        {"não é json", {false, false, false}, {0, 0}},
        {"", {false, false, false}, {0, 0}},
        {"[null,[361,0],[1024,360,5]]", {false, false, true}, {0, 0}},
        {"[[\"1001\",1014],[true,1],[1e300,1]]", {false, false, false}, {0, 0}},
    };
    for (const auto& c : cases) {
        writeSchemes(c.text);
        DyePanel& p = open();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.schemeSet[k], c.set[k]) << c.text << " slot " << k;
        // The expected inks mean something only when slot 0 is filled.
        if (c.set[0]) {
            EXPECT_EQ(p.schemes[0][0], c.first[0]) << c.text;
            EXPECT_EQ(p.schemes[0][1], c.first[1]) << c.text;
        }
        act("close");
    }
}

TEST_F(DyePanelTest, ASchemeThatCannotBeWrittenStaysForThisOpening) {
    // Opening a directory for writing fails, which makes the save fail without touching file
    // permissions.
    std::filesystem::create_directories(schemeFile());  // a directory where the file should be
    DyePanel& p = open();
    act("ink", "1007");
    act("save", "0");
    EXPECT_TRUE(p.schemeSet[0]);
    EXPECT_TRUE(shows(">Limão + Original<"));
    act("close");
    open();
    // The slot lived only in memory, and opening starts again from what the file gives, which is
    // nothing.
    EXPECT_FALSE(p.schemeSet[0]) << "lost at the next opening";
}

}  // namespace
}  // namespace qz::test::dye_test
