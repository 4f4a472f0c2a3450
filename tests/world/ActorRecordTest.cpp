// Player records merged into actors: every field's reading rule, records
// with missing, wrong-typed, huge and nested values, the flyer, emblem and
// pet readers, the appearance update, derived colours and idle timers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "game/Game.h"
#include "support/LogCapture.h"
#include "tests/game/GameFixture.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorRecord.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Merges small JSON records into actors through applyActorJson and the narrower flyer, pet and
// emblem readers, then compares the fields that come out. The fixture builds one game per test and
// gives its own player the id 1000, which the presence test relies on. Most checks start from an
// actor that already holds values, since the merge has to tell a key that is absent or of the
// wrong type (old value stays) from one that clears its field. The later tests go through the game
// itself: the appearance update, the idle timers and the presence event, which work on the player
// and on world->scenePlayers.
class ActorRecordTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->player.id = 1000;
    }
    // A fresh actor (not the own one) with the record merged in.
    Actor read(const std::string& record, Actor actor = Actor{}) {
        // The merge writes into the by-value parameter, so the actor a caller passes in stays as
        // it was and can serve as the starting point for several records.
        applyActorJson(*game, actor, json::parse(record));
        return actor;
    }
};

// Each row merges one record into the same prefilled actor and checks the one or two fields
// concerned. The start values are chosen so that "kept", "cleared" and "read" give different
// results.
TEST_F(ActorRecordTest, FieldsFollowTheirReadingRules) {
    struct Case {
        const char* record;
        std::function<bool(const Actor&)> check;
        const char* what;
    };
    // Colours are stored with red in the lowest byte: the text "#ff0000" becomes 0xff0000ff, while
    // the number 255, which is blue in RGB, becomes 0xffff0000. Code families are told apart by
    // prefix, so a code beginning 2070390 is taken as a wing and refused as a weapon. Flags differ
    // by field: the text "true" hides the wings, but the text "1" does not make an actor dead, and
    // pkRed ignores the number 1.
    const Case cases[] = {
        {R"({"name": "[DEV Sr.] Ana [DEV Sr.]"})", [](const Actor& a) { return a.name == "[Dev] Ana [Dev]"; }, "dev tag"},
        {R"({"name": ""})", [](const Actor& a) { return a.name == "antes"; }, "empty name kept"},
        {R"({"name": 7})", [](const Actor& a) { return a.name == "antes"; }, "number name kept"},
        {R"({"dialogBalloonTheme": "", "activeDialogBalloonTheme": "Rosa"})",
         [](const Actor& a) { return a.dialogBalloonTheme == "Rosa"; }, "balloon second key"},
        {R"({"dead": 2})", [](const Actor& a) { return a.dead; }, "dead number"},
        {R"({"dead": "1"})", [](const Actor& a) { return !a.dead; }, "dead string is false"},
        {R"({"classId": "4x"})", [](const Actor& a) { return a.classId == 4; }, "class from text"},
        {R"({"classId": -3})", [](const Actor& a) { return a.classId == 9; }, "negative class kept"},
        {R"({"classId": 1e300})", [](const Actor& a) { return a.classId == std::numeric_limits<int>::max(); },
         "huge class saturates"},
        {R"({"dressResCode": "2070001"})", [](const Actor& a) { return a.dressResCode.empty(); }, "dress family"},
        {R"({"dressResCode": "2060123"})", [](const Actor& a) { return a.dressResCode == "2060123"; }, "dress"},
        {R"({"bodyDyeHue": "12.9"})", [](const Actor& a) { return a.bodyDyeHue == 12; }, "hue text"},
        {R"({"bodyDyeHue": true})", [](const Actor& a) { return a.bodyDyeHue == 0; }, "hue bool is 0"},
        {R"({"visualDyes": {"2060123": 40.7, "x": "5", "y": {"z": 1}}})",
         [](const Actor& a) { return a.visualDyes.size() == 1 && a.visualDyes.at("2060123") == 40; }, "dyes"},
        {R"({"visualDyes": [1, 2]})", [](const Actor& a) { return a.visualDyes.size() == 1; }, "dyes not object"},
        {R"({"partyLeader": 1})", [](const Actor& a) { return a.isPartyLeader; }, "party leader alias"},
        {R"({"pkPoints": "33", "pkRed": 1})", [](const Actor& a) { return a.pkPoints == 33 && !a.pkRed; },
         "pk red only boolean"},
        {R"({"mountResCode": "2081000"})", [](const Actor& a) { return a.mountResCode == "2081000"; }, "mount text"},
        {R"({"mountResCode": 0})", [](const Actor& a) { return a.mountResCode.empty(); }, "mount 0 clears"},
        {R"({"mountResCode": false})", [](const Actor& a) { return a.mountResCode == "77"; }, "mount bool missing"},
        {R"({"nameColor": 151})", [](const Actor& a) { return a.nameColor == 0x11223344u; }, "colour 151 kept"},
        {R"({"nameColor": 320})", [](const Actor& a) { return a.nameColor == 0xffb9a096u; }, "colour 320"},
        {R"({"nameColor": 1000})", [](const Actor& a) { return a.nameColor == 0xffb9a096u; }, "colour 1000"},
        {R"({"nameColor": "180"})", [](const Actor& a) { return a.nameColor == 0xff4444efu; }, "colour 180"},
        {R"({"nameColor": -100.5})", [](const Actor& a) { return a.nameColor == 0xfff6823bu; }, "colour -100"},
        {R"({"vipDmLevel": 0, "vipTitleId": 9005})", [](const Actor& a) { return a.vipLevel == 5; }, "vip title"},
        {R"({"vipDmLevel": 12})", [](const Actor& a) { return a.vipLevel == 0; }, "vip 12"},
        {R"({"vipDmLevel": 2.5})", [](const Actor& a) { return a.vipLevel == 3; }, "vip rounds"},
        {R"({"activeVipTitleId": 9009})", [](const Actor& a) { return a.vipLevel == 9; }, "vip active title"},
        {R"({"memberType": -4})", [](const Actor& a) { return a.memberType == 0; }, "member never negative"},
        {R"({"activeTitleName": "  Heroi\u4e2d  ", "activeTitleColor": "#ff0000"})",
         [](const Actor& a) { return a.activeTitleName == "Heroi" && a.activeTitleColor == 0xff0000ffu; }, "title"},
        {R"({"activeTitleName": "X"})", [](const Actor& a) { return a.activeTitleColor == 0xff63e0ffu; },
         "title colour default"},
        {R"({"actTitleName": "Rei", "actTitleColor": 255})",
         [](const Actor& a) { return a.specialTitleName == "Rei" && a.specialTitleColor == 0xffff0000u; }, "special"},
        {R"({"weaponResCode": "2070390001"})", [](const Actor& a) { return a.weaponResCode.empty(); },
         "wing code as weapon"},
        {R"({"weaponResCode": "2070390001", "primaryWeaponResCode": "2070100"})",
         [](const Actor& a) { return a.weaponResCode == "2070100"; }, "primary weapon"},
        {R"({"weaponResCode": "2070100", "primaryWeaponResCode": "2070200"})",
         [](const Actor& a) { return a.weaponResCode == "2070100"; }, "first valid weapon wins"},
        {R"({"wingResCode": "2070390", "wingHide": "true"})",
         [](const Actor& a) { return a.wingHide && a.visibleWingResCode.empty() && a.wingResCode == "2070390"; },
         "wing hidden by text"},
        {R"({"wingResCode": "2070390", "wingHide": "yes"})",
         [](const Actor& a) { return !a.wingHide && a.visibleWingResCode == "2070390"; }, "wing shown by yes"},
        {R"({"wingHide": 2})", [](const Actor& a) { return a.wingHide && a.visibleWingResCode.empty(); }, "hide 2"},
        {R"({"wingResCode": "207039"})", [](const Actor& a) { return a.wingResCode.empty(); }, "short wing"},
        {R"({"sex": 1})", [](const Actor& a) { return a.gender == 1; }, "sex alias"},
        {R"({"gender": [1]})", [](const Actor& a) { return a.gender == 0; }, "gender array missing"},
        {R"({"attack": -1})", [](const Actor& a) { return a.combatPower == 4242; }, "negative attack kept"},
        {R"({"attack": 0})", [](const Actor& a) { return a.combatPower == 0; }, "zero attack"},
        {R"({"AF": 100, "DF": 50, "DM": 50, "level": 10, "hpMax": 1000, "Eva": 5, "Ace": 5})",
         [](const Actor& a) { return a.combatPower == 1000 + 60 + 100 + 120 + 40; }, "power formula"},
        {R"({"AF": 1e300})",
         [](const Actor& a) { return a.combatPower == std::numeric_limits<std::int64_t>::max(); }, "huge power"},
        {R"({"fairyResCode": 0})", [](const Actor& a) { return a.fairyResCode.empty(); }, "fairy 0 number"},
        {R"({"fairyResCode": "0"})", [](const Actor& a) { return a.fairyResCode.empty(); }, "fairy 0 text"},
        {R"({"fairyResCode": 2090001})", [](const Actor& a) { return a.fairyResCode == "2090001"; }, "fairy number"},
        {R"({"nucleusAttr": "agility"})", [](const Actor& a) { return a.nucleusAttr == "AGI"; }, "core attr"},
        {R"({"nucleusAttr": ""})", [](const Actor& a) { return a.nucleusAttr.empty(); }, "core attr empty"},
        {R"({"decoInfo": {"1": {"did": 5, "showLvl": 9, "maxShowLvl": 2}, "2": {"decoId": 6, "isShow": 0},
             "3": {"decoSid": "7"}, "9": {"did": 8}}})",
         [](const Actor& a) {
             // Four slots give two decorations. Slot 1 asks for level 9 and is held to its maximum
             // of 2; slot 2 is dropped by isShow 0; slot 3 takes its id from the text in decoSid
             // and, naming no level, gets 3; slot 9 is not read.
             return a.decorations.size() == 2 && a.decorations[0].decoId == 5 && a.decorations[0].showLevel == 2 &&
                    a.decorations[1].decoId == 7 && a.decorations[1].showLevel == 3;
         },
         "decorations"},
        {R"({"decoInfo": "{\"1\": {\"did\": 3}}"})",
         [](const Actor& a) { return a.decorations.size() == 1 && a.decorations[0].decoId == 3; }, "deco as text"},
    };
    for (const Case& c : cases) {
        // Built anew for each row so that no row depends on the ones before it.
        Actor before;
        before.name = "antes";
        before.classId = 9;
        // A value that no colour row produces, so finding it again proves that code 151 left the
        // colour alone.
        before.nameColor = 0x11223344u;
        // Distinguishes the three outcomes of the mount rows: a new code, an empty text after the
        // number 0, and "77" still there after a boolean.
        before.mountResCode = "77";
        before.combatPower = 4242;
        // One entry to begin with. The "dyes" row ends with a size of 1 and holds "2060123", so a
        // valid object replaces the map instead of adding to it; the array row ends with a size of
        // 1 because this entry survives.
        before.visualDyes["k"] = 1;
        const Actor a = read(c.record, before);
        EXPECT_TRUE(c.check(a)) << c.what << ": " << c.record;
    }
}

// A merge must be able to carry nothing. Two of the records are objects without a known key, the
// other four are not objects, and after each the full actor has to read the same.
TEST_F(ActorRecordTest, MissingKeysLeaveEveryFieldAndOtherTypesChangeNothing) {
    // Fills fields of several kinds, among them a pet from a nested object whose numeric code is
    // stored as text.
    Actor full = read(R"({"name": "Ana", "classId": 3, "gender": 1, "weaponResCode": "2070100",
        "wingResCode": "2070390001", "dressResCode": "2060001", "pkPoints": 4, "vipDmLevel": 3,
        "activeTitleName": "T", "fairyResCode": "2090001", "showPetObj": {"resCode": 2100001, "id": 9}})");
    for (const char* record : {"{}", "[]", "null", "\"texto\"", "12", R"({"unknown": {"deep": [1, 2, 3]}})"}) {
        // Created before the merge so that it is listening when the message is logged, and inside
        // the loop so that each record has its own capture.
        LogCapture log;
        const Actor a = read(record, full);
        EXPECT_EQ(a.name, "Ana") << record;
        EXPECT_EQ(a.classId, 3) << record;
        EXPECT_EQ(a.gender, 1) << record;
        EXPECT_EQ(a.weaponResCode, "2070100") << record;
        // This field is derived from the wing code and the hide flag, so it also shows that a
        // record without either does not blank it.
        EXPECT_EQ(a.visibleWingResCode, "2070390001") << record;
        EXPECT_EQ(a.dressResCode, "2060001") << record;
        EXPECT_EQ(a.pkPoints, 4) << record;
        EXPECT_EQ(a.vipLevel, 3) << record;
        EXPECT_EQ(a.fairyResCode, "2090001") << record;
        EXPECT_EQ(a.petResCode, "2100001") << record;
        EXPECT_EQ(a.petId, 9) << record;
        // Array, null, text and number must leave a log line. For the two objects nothing is
        // asserted about the log.
        if (!json::parse(record).is_object()) {
            EXPECT_TRUE(log.contains("registro de jogador ignorado")) << record;
        }
    }
}

// A value that can't be used must cost no more than its own field: the name from the same record
// still has to arrive.
TEST_F(ActorRecordTest, DeeplyNestedAndHugeValuesEndOnlyTheirOwnField) {
    // Two hundred arrays inside one another with an empty one at the centre. It is valid JSON, so
    // it gets past the parser and reaches the field readers.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    const json record = json::parse(R"({"name": "Bia", "visualDyes": {"a": 1e300, "b": -1e300},
        "pkPoints": -1e300, "classId": ")" + std::string(5000, '9') + R"("})");
    // The nested values are added to a copy, after parsing, so that the text above stays readable.
    json withDeep = record;
    withDeep["decoInfo"] = json::parse(deep);
    withDeep["guildEmblemDisplay"] = json::parse(deep);
    Actor a;
    applyActorJson(*game, a, withDeep);
    EXPECT_EQ(a.name, "Bia");
    EXPECT_EQ(a.classId, 0) << "a number too long to be finite reads as 0, and 0 is no class";
    // Both fields expect objects with known keys, so the nested arrays yield no decoration and no
    // emblem markup.
    EXPECT_TRUE(a.decorations.empty());
    EXPECT_TRUE(a.guildEmblemRml.empty());
    // Out-of-range numbers saturate.
    EXPECT_EQ(a.visualDyes.at("a"), std::numeric_limits<int>::max());
    // Converting a double outside the range of int is undefined behaviour in C++, so the reader
    // has to clamp before it converts. Here -1e300 ends at the smallest int, as 1e300 did at the
    // largest.
    EXPECT_EQ(a.visualDyes.at("b"), std::numeric_limits<int>::min());
    // Reading does not raise negative points to zero; memberType, by contrast, is held at 0.
    EXPECT_EQ(a.pkPoints, std::numeric_limits<int>::min());
}

// Three records go into the same actor one after the other, so each step starts from what the
// previous one left.
TEST_F(ActorRecordTest, FlyerCodesAndStyleClamps) {
    Actor a;
    // One code of the accepted family and one outside it, with a style in which each number lies
    // beyond its limit.
    readFlyerJson(*game, a, json{{"flyerResCode", "2070380001"}, {"flyerFrontResCode", "2060000000"},
                                 {"flyerStyle",
                                  {{"frames", 500}, {"fps", 0.2}, {"lift", "80"}, {"artX", -900}, {"riderY", 400},
                                   {"scale", 0.1}}}});
    EXPECT_EQ(a.flyerResCode, "2070380001");
    // A refused code reads as empty and does not stop the other code or the style from being
    // taken.
    EXPECT_EQ(a.flyerFrontResCode, "");
    // 500 is cut to the upper limit of 88; the values below are held in the same way, for example
    // fps 0.2 to 1 and scale 0.1 to 0.3.
    EXPECT_EQ(a.flyerFrames, 88);
    EXPECT_FLOAT_EQ(a.flyerFps, 1.0f);
    EXPECT_FLOAT_EQ(a.flyerLift, 105.0f) << "text is not a number here";
    EXPECT_FLOAT_EQ(a.flyerArtX, -200.0f);
    EXPECT_FLOAT_EQ(a.flyerRiderY, 160.0f);
    EXPECT_FLOAT_EQ(a.flyerScale, 0.3f);

    // No flyer code: nothing changes, style included.
    readFlyerJson(*game, a, json{{"flyerResCode", "2060000"}, {"flyerStyle", {{"frames", 3}}}});
    EXPECT_EQ(a.flyerResCode, "2070380001");
    // The record did carry frames 3. That it is still 88 shows the codes are checked before the
    // style is touched.
    EXPECT_EQ(a.flyerFrames, 88);

    // A new code resets the style to its defaults.
    readFlyerJson(*game, a, json{{"flyerFrontResCode", "2070380002"}});
    // The two codes are replaced as a pair: once one of them is valid, the key missing from the
    // record empties its field. This differs from applyActorJson, where a missing key keeps the
    // old value.
    EXPECT_EQ(a.flyerResCode, "");
    EXPECT_EQ(a.flyerFrontResCode, "2070380002");
    EXPECT_EQ(a.flyerFrames, 26);
    EXPECT_FLOAT_EQ(a.flyerScale, 1.0f);
}

// Sprites looked up for a code are cached on the actor. They must go when the code changes, or the
// old picture would stay, and must stay when a record merely repeats the code.
TEST_F(ActorRecordTest, PetAndFairyChangesDropTheirCaches) {
    // Only its address matters: it is a pointer that can be recognised later and is not drawn.
    Sprite cached;
    Actor a;
    // The numeric code is stored as text, and the hue loses its fraction, 7.9 becoming 7.
    readShownPetJson(a, json{{"resCode", 2100001}, {"id", 55}, {"dyeHue", 7.9}});
    EXPECT_EQ(a.petResCode, "2100001");
    EXPECT_EQ(a.petId, 55);
    EXPECT_EQ(a.petDyeHue, 7);
    a.petSprite = &cached;
    a.petPlaced = true;
    // The code arrives as text this time and as a number before. Both end as the same text, so
    // this counts as no change even though the id is new.
    readShownPetJson(a, json{{"resCode", "2100001"}, {"id", 56}});
    EXPECT_EQ(a.petSprite, &cached) << "same code keeps the cache";
    EXPECT_TRUE(a.petPlaced);
    // "0" means no pet, and it wins over the id in the same record: petId goes to 0, not 56.
    readShownPetJson(a, json{{"resCode", "0"}, {"id", 56}});
    EXPECT_EQ(a.petResCode, "");
    EXPECT_EQ(a.petId, 0);
    EXPECT_EQ(a.petSprite, nullptr);
    EXPECT_FALSE(a.petPlaced);
    readShownPetJson(a, json{{"resCode", 2100002}});
    // A default-constructed json is null, which removes the pet just as the code "0" does.
    readShownPetJson(a, json());
    EXPECT_EQ(a.petResCode, "");

    a.fairyResCode = "2090001";
    a.fairySprite = &cached;
    a.fairyFramesRequested = true;
    applyActorJson(*game, a, json{{"fairyResCode", "2090001"}});
    EXPECT_EQ(a.fairySprite, &cached);
    // Clearing the code must also reset the request flag, so that a later fairy can have its
    // frames requested.
    applyActorJson(*game, a, json{{"fairyResCode", 0}});
    EXPECT_EQ(a.fairySprite, nullptr);
    EXPECT_FALSE(a.fairyFramesRequested);

    a.mountResCode = "300";
    a.mountSprite = &cached;
    // The number 300 equals the stored text "300" once converted, so the sprite pointer survives.
    applyActorJson(*game, a, json{{"mountResCode", 300}});
    EXPECT_EQ(a.mountSprite, &cached);
    applyActorJson(*game, a, json{{"mountResCode", 301}});
    EXPECT_EQ(a.mountSprite, nullptr);
}

TEST_F(ActorRecordTest, GuildEmblemShowsOnlyWhenVisible) {
    struct Case {
        json display;
        bool shown;
    };
    // The emblem needs both an emblem object and a visible flag that is true or 1. The text "true"
    // is not enough here, although it is for wingHide.
    const Case cases[] = {
        {json{{"visible", true}, {"emblem", {{"primaryColor", "#112233"}}}}, true},
        {json{{"visible", 1}, {"emblem", {{"primaryColor", "#112233"}}}}, true},
        {json{{"visible", "true"}, {"emblem", json::object()}}, false},
        {json{{"emblem", json::object()}}, false},
        {json{{"visible", true}}, false},
        {json(), false},
    };
    for (const Case& c : cases) {
        Actor a;
        // Markup from an earlier record, so that the hidden rows prove it is removed and not
        // merely that none was made.
        a.guildEmblemRml = "<span>antes</span>";
        readGuildEmblemJson(*game, a, c.display);
        EXPECT_EQ(!a.guildEmblemRml.empty(), c.shown) << c.display.dump();
        if (c.shown) {
            EXPECT_NE(a.guildEmblemRml.find("#112233"), std::string::npos);
            EXPECT_NE(a.guildEmblemRml.find("height:16.00dp;"), std::string::npos);
        }
    }
}

// The appearance update goes through its own entry point, which takes a narrower set of keys than
// the full merge.
TEST_F(ActorRecordTest, AppearanceUpdateCarriesOnlyDressAndWings) {
    Actor a = read(R"({"weaponResCode": "2070100", "dressResCode": "2060001", "wingResCode": "2070390001",
                       "name": "Ana"})");
    // The empty weapon code and the other name must be ignored. The wing code is absent, yet the
    // visible one has to be worked out again because the flag changed.
    game->applyAppearanceJson(a, json{{"wingHide", true}, {"name", "Outro"}, {"weaponResCode", ""}});
    EXPECT_TRUE(a.wingHide);
    EXPECT_EQ(a.visibleWingResCode, "");
    EXPECT_EQ(a.dressResCode, "2060001");
    EXPECT_EQ(a.weaponResCode, "2070100");
    EXPECT_EQ(a.name, "Ana");
    // An array is no record; the checks after the next call show that it disturbed nothing.
    game->applyAppearanceJson(a, json::array({1, 2}));
    game->applyAppearanceJson(a, json{{"dressResCode", "2060002"}});
    EXPECT_EQ(a.dressResCode, "2060002");
    // The second record says nothing of the wings, so the earlier hiding still holds.
    EXPECT_TRUE(a.wingHide);
}

TEST_F(ActorRecordTest, DyeHueAndNameColour) {
    Actor a;
    a.bodyDyeHue = 30;
    EXPECT_EQ(a.dyeHue(), 30);
    a.dressResCode = "2060001";
    // Wearing a dress switches the source of the hue: the body's 30 no longer counts, and a dress
    // without an entry of its own gives 0.
    EXPECT_EQ(a.dyeHue(), 0);
    a.visualDyes["2060001"] = 90;
    // The entry is found by the code of the dress being worn.
    EXPECT_EQ(a.dyeHue(), 90);

    a.nameColor = 0xff010203u;
    // Without points the actor's own colour is drawn as stored.
    EXPECT_EQ(a.drawnNameColor(), 0xff010203u);
    a.pkPoints = 1;  // 0xff8800 - 174 = 0xff8752
    // The sum above is in RGB; the stored form swaps red and blue, so 0xff8752 becomes 0xff5287ff
    // with full alpha in front.
    EXPECT_EQ(a.drawnNameColor(), 0xff5287ffu);
    a.pkPoints = 5000;  // held to 200: 0xff8800 - 34800 = 0xff0010
    EXPECT_EQ(a.drawnNameColor(), 0xff1000ffu);
    // The points are still 5000, so this also shows that the red flag takes precedence over the
    // colour derived from them.
    a.pkRed = true;
    EXPECT_EQ(a.drawnNameColor(), 0xff6b6bffu);
}

// Three passes at game times 10, 15 and 16 show who gets a new idleSince and who keeps the old
// one.
TEST_F(ActorRecordTest, IdleTimersRestartOnActivityAndOutsideTheMap) {
    game->gameTime = 10.0;
    Actor other;
    other.id = 7;
    game->world->scenePlayers[7] = other;
    game->setScreenState(kScreenMap);
    // The first pass on the map stamps both the own player and the others with the current time.
    updateIdleTimers(*game);
    EXPECT_DOUBLE_EQ(game->player.idleSince, 10.0);
    EXPECT_DOUBLE_EQ(game->world->scenePlayers[7].idleSince, 10.0);

    game->gameTime = 15.0;
    // Having a path to walk is enough to count as active; the actor need not have moved yet.
    game->world->scenePlayers[7].setPath({{50.0f, 50.0f}});
    updateIdleTimers(*game);
    EXPECT_DOUBLE_EQ(game->player.idleSince, 10.0) << "standing still keeps the time";
    EXPECT_DOUBLE_EQ(game->world->scenePlayers[7].idleSince, 15.0) << "walking restarts it";

    game->gameTime = 16.0;
    // The own player has no path here, so it is being dead that restarts the timer.
    applyActorJson(*game, game->player, json{{"dead", true}});
    updateIdleTimers(*game);
    EXPECT_DOUBLE_EQ(game->player.idleSince, 16.0);
}

TEST_F(ActorRecordTest, PresenceMergesPartialRecordsAndSweepsTheRest) {
    // The map the list is read against: the record with posMapId 9 belongs elsewhere and is
    // dropped.
    game->world->mapId = 1001;
    // Of six entries two become actors. Id 1000 is the own player, id 8 is on another map, and 17
    // and null are not records.
    game->handleEvent(NetEvent{"qz:presence", json::parse(R"([
        {"id": 5, "name": "Ana", "posX": 100, "posY": 200, "posDir": 13, "classId": 2},
        {"id": 6, "name": "Bia", "posX": 1e30, "posY": "abc"},
        {"id": 1000, "name": "Eu"},
        {"id": 8, "posMapId": 9}, 17, null])")});
    ASSERT_EQ(game->world->scenePlayers.size(), 2u);
    const Actor& ana = game->world->scenePlayers.at(5);
    // Only the low three bits of the direction count: 13 is 8 + 5, so the facing is 5.
    EXPECT_EQ(ana.facing, 5);
    EXPECT_FLOAT_EQ(ana.x, 100.0f);
    const Actor& bia = game->world->scenePlayers.at(6);
    EXPECT_FLOAT_EQ(bia.x, kWorldLimit) << "coordinates are held to the scene's bound";
    // Text that is not a number leaves the coordinate at 0.
    EXPECT_FLOAT_EQ(bia.y, 0.0f);

    // A partial record updates only what it carries.
    game->handleEvent(NetEvent{"qz:presence", json::parse(R"([{"id": 5, "posX": 100, "posY": 200, "gender": 1}])")});
    // A list stands for everyone present, so Bia, missing from it, is removed. The reference taken
    // to her above must not be used from here on, which is why the actors are looked up again.
    ASSERT_EQ(game->world->scenePlayers.size(), 1u);
    EXPECT_EQ(game->world->scenePlayers.at(5).name, "Ana");
    EXPECT_EQ(game->world->scenePlayers.at(5).classId, 2);
    EXPECT_EQ(game->world->scenePlayers.at(5).gender, 1);
}

}  // namespace
}  // namespace qz::test
