// Pushes about the player's own character and other players' looks, as the
// event door hands them over: what each changes, what it leaves alone, and
// payloads of the wrong shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameHelpers.h"
#include "character/CharacterState.h"
#include "panels/appearance/AppearanceState.h"
#include "panels/decorations/DecorationsState.h"
#include "panels/fairies/FairiesState.h"
#include "panels/pets/PetsState.h"
#include "net/NetThread.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "support/ModalClicks.h"
#include "tests/game/ServiceCalls.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"

namespace qz::test {

namespace {

using json = nlohmann::json;

// Two different ids let a test see whether a push landed on the wrong actor. The tests use 999 for
// an id that belongs to nobody, and the texts "101" and "202" for these same ids sent as strings.
constexpr std::int64_t kOwnId = 101;
constexpr std::int64_t kOtherId = 202;

// A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
// checks still run and may fail as a consequence.
void answerModal(Game& game, const std::string& act) {
    ASSERT_TRUE(game.isModalOpen()) << "no dialog to answer";
    ASSERT_TRUE(clickModal(game, act)) << "the dialog has no \"" << act << "\" button";
}

// Every test here follows one path: seed some state, send a push through handleEvent(), and read
// the game's state right after, since the handlers act before the call returns. The game is made
// without a service address. The player's own character lives in game->player and the second one
// in the world's scene list, so most tests can check both the actor that should change and the one
// that should not.
class PlayerPushesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->player.id = kOwnId;
        Actor other;
        other.id = kOtherId;
        // The map stores a copy, so later checks have to go through other() and not through the
        // local variable.
        game->world->scenePlayers[kOtherId] = other;
    }
    void push(const std::string& name, const json& data) { game->handleEvent({name, data}); }
    // Wraps a record as the one-element argument list in which most pushes arrive: {"cid": 101}
    // becomes [{"cid": 101}]. Tests of other shapes call push() with the raw payload.
    static json args(const json& record) { return json::array({record}); }
    // operator[] inserts a blank actor when the id is missing, so this accessor cannot be used to
    // test whether the actor is still in the scene.
    Actor& other() { return game->world->scenePlayers[kOtherId]; }
};

TEST_F(PlayerPushesTest, TitleOfAnotherPlayerChangesNothing) {
    game->player.activeTitleName = "antigo";
    push("onTitleUpdate", args({{"cid", kOtherId}, {"activeTitleName", "Novo"}}));
    EXPECT_EQ(game->player.activeTitleName, "antigo");
    EXPECT_FALSE(game->characterState->charDirty);
    // Not even an empty key may appear, since the character document describes the player alone.
    EXPECT_FALSE(game->playerData.contains("activeTitleName"));
}

TEST_F(PlayerPushesTest, OwnTitleIsFilteredColouredAndCopiedIntoTheCharacter) {
    // The id arrives as text and must still match. The name carries outer spaces, a control byte
    // and a snowman sign, which all go, while the accented letter stays: the filter is not limited
    // to ASCII. The space after \x01 also ends the hex escape.
    push("onTitleUpdate", args({{"cid", std::to_string(kOwnId)}, {"activeTitleName", "  Herói\x01 \xe2\x98\x83 "}}));
    EXPECT_EQ(game->player.activeTitleName, "Herói");
    EXPECT_EQ(game->player.activeTitleColor, 0xFF63E0FFu);
    // A title without an id is recorded as the text "-1", whereas an id that was sent keeps its
    // type, as the number 44 does below.
    EXPECT_EQ(game->playerData["activeTitleId"], "-1");
    EXPECT_EQ(game->playerData["activeTitleName"], "Herói");
    EXPECT_TRUE(game->characterState->charDirty);

    push("onTitleUpdate", args({{"cid", kOwnId}, {"activeTitleName", "Rei"}, {"activeTitleColor", 255},
                                {"activeTitleId", 44}}));
    EXPECT_EQ(game->player.activeTitleColor, 255u);
    EXPECT_EQ(game->playerData["activeTitleId"], 44);
}

TEST_F(PlayerPushesTest, SpecialTitleTakesItsOwnDefaultColourAndMarksNothing) {
    push("onActTitleUpdate", args({{"cid", kOwnId}, {"activeSpecialTitleName", "Lenda"}}));
    EXPECT_EQ(game->player.specialTitleName, "Lenda");
    // This default differs from the 0xFF63E0FF of the ordinary title, so the two handlers cannot
    // share one fallback colour.
    EXPECT_EQ(game->player.specialTitleColor, 0xFFFF7DFFu);
    // Unlike the ordinary title, this one does not mark the character as changed.
    EXPECT_FALSE(game->characterState->charDirty);
    push("onActTitleUpdate", args({{"cid", kOtherId}, {"activeSpecialTitleName", "Outro"}}));
    EXPECT_EQ(game->player.specialTitleName, "Lenda");
}

TEST_F(PlayerPushesTest, CurrentValuesStandInForMissingPlainOnes) {
    struct Case {
        json record;
        json hp;
    };
    const std::vector<Case> cases = {
        {{{"currentHp", 50}}, 50},
        {{{"currentHp", 50}, {"hp", 40}}, 40},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that hp can only come from the push being tested. With
        // currentHp 50 alone hp becomes 50; with hp 40 sent beside it, hp is 40 and currentHp
        // remains 50.
        game->playerProps = json::object();
        push("onInitViewProp", args(c.record));
        EXPECT_EQ(game->playerProps["currentHp"], 50) << c.record.dump();
        EXPECT_EQ(game->playerProps["hp"], c.hp) << c.record.dump();
    }
    // Runs on the properties left by the last case above, which is where the hp of 40 checked
    // below comes from. The level-up merges into them instead of replacing them.
    push("onPlayerLevelUp", args({{"currentMp", 7}, {"currentSp", 8}, {"level", 30}}));
    EXPECT_EQ(game->playerProps["mp"], 7);
    EXPECT_EQ(game->playerProps["sp"], 8);
    EXPECT_EQ(game->playerProps["level"], 30);
    EXPECT_EQ(game->playerProps["hp"], 40);  // older values stay
    EXPECT_TRUE(game->characterState->charStatsChanged);
    EXPECT_TRUE(game->characterState->charStatsChanged);
}

TEST_F(PlayerPushesTest, OnlyThePropertyUpdateChangesTheLook) {
    push("onInitViewProp", args({{"dressResCode", "111"}}));
    // The initial view push brings the same field but must leave the drawn look alone.
    EXPECT_EQ(game->player.dressResCode, "");
    push("onUPP", args({{"dressResCode", "2060222"}, {"wingResCode", "2070390009"}, {"wingHide", true}}));
    EXPECT_EQ(game->player.dressResCode, "2060222");
    EXPECT_EQ(game->player.wingResCode, "2070390009");
    // Hiding the wings empties only the visible code. The worn code is kept, so showing them again
    // needs no new code from the service.
    EXPECT_EQ(game->player.visibleWingResCode, "");
    // Codes of another family (or not text) remove the layer.
    push("onUPP", args({{"dressResCode", 2060222}, {"wingResCode", "9"}}));
    EXPECT_EQ(game->player.dressResCode, "");
    EXPECT_EQ(game->player.wingResCode, "");
}

TEST_F(PlayerPushesTest, AppearanceVisibilityKeepsBooleansForDressAndAnythingForWings) {
    push("onAppearanceVisibility", args({{"dressHide", "sim"}, {"wingHide", 1}}));
    // Text is no boolean, so the dress falls back to false, while the wing value is stored as it
    // came, here the number 1.
    EXPECT_EQ(game->playerProps["dressHide"], false);
    EXPECT_EQ(game->playerProps["wingHide"], 1);
    EXPECT_TRUE(game->characterState->charDirty);
    push("onAppearanceVisibility", args({{"dressHide", true}}));
    EXPECT_EQ(game->playerProps["dressHide"], true);
    // A push without wingHide leaves the earlier value in place.
    EXPECT_EQ(game->playerProps["wingHide"], 1);
}

TEST_F(PlayerPushesTest, WeaponPushesReachOnlyTheNamedActorAndOnlyForTheWeaponSlot) {
    struct Case {
        std::string name;
        json record;
        std::string own;
        std::string others;
    };
    // Position 3 is the weapon slot, as a number or as text, and position 2 changes nothing. A cid
    // of 0 means the player, and 999 matches nobody. The code 2070390001 begins like the wing code
    // used earlier and is no weapon, so putting it on leaves the hand empty, just as taking the
    // weapon off does.
    const std::vector<Case> cases = {
        {"onEquipOn", {{"position", 2}, {"cid", kOwnId}, {"resCode", "2070005"}}, "w0", "w1"},
        {"onEquipOff", {{"position", 2}, {"cid", kOwnId}}, "w0", "w1"},
        {"onEquipOff", {{"position", 3}, {"cid", 999}}, "w0", "w1"},
        {"onEquipOn", {{"position", "3"}, {"cid", 0}, {"resCode", "2070005"}}, "2070005", "w1"},
        {"onEquipOn", {{"position", 3}, {"cid", kOtherId}, {"resCode", "2070006"}}, "w0", "2070006"},
        {"onEquipOn", {{"position", 3}, {"cid", kOwnId}, {"resCode", "2070390001"}}, "", "w1"},
        {"onEquipOff", {{"position", 3}, {"cid", kOwnId}}, "", "w1"},
    };
    for (const Case& c : cases) {
        // Both weapons are set again for each case, because several cases expect "w0" or "w1" to
        // survive untouched.
        game->player.weaponResCode = "w0";
        other().weaponResCode = "w1";
        push(c.name, args(c.record));
        EXPECT_EQ(game->player.weaponResCode, c.own) << c.name << c.record.dump();
        EXPECT_EQ(other().weaponResCode, c.others) << c.name << c.record.dump();
    }
}

TEST_F(PlayerPushesTest, DressResourceGoesToTheActorNamedById) {
    // This push names its actor by "id", where the equipment pushes use "cid".
    push("onSetRes", json::array({{{"id", kOtherId}, {"res", "2060003300"}}}));
    EXPECT_EQ(other().dressResCode, "2060003300");
    push("onSetRes", json::array({{{"id", 999}, {"res", "1"}}}));
    push("onSetRes", json::array({{{"id", kOwnId}}}));
    // Neither the unknown id nor the own record without "res" may put a dress on the player.
    EXPECT_EQ(game->player.dressResCode, "");
}

TEST_F(PlayerPushesTest, DressInformationMergesObjectsAndJsonText) {
    // The stored value is JSON text while the result is an object. Merging {a: 1, b: 2} with {b:
    // 3, c: 4} lets the newer b win and keeps a, giving {a: 1, b: 3, c: 4}.
    game->playerData = json{{"dressInfo", R"({"a": 1, "b": 2})"}};
    push("onUpdateDressInto", json::array({R"({"b": 3, "c": 4})"}));
    EXPECT_EQ(game->playerData["dressInfo"], (json{{"a", 1}, {"b", 3}, {"c", 4}}));
    EXPECT_TRUE(game->characterState->charDirty);

    // Cleared so that the three refused pushes can be seen to leave it alone: broken JSON text, a
    // number, and an object that is not wrapped in a list.
    game->characterState->charDirty = false;
    push("onUpdateDressInto", json::array({"{quebrado"}));
    push("onUpdateDressInto", json::array({7}));
    push("onUpdateDressInto", json::object({{"a", 9}}));
    EXPECT_EQ(game->playerData["dressInfo"], (json{{"a", 1}, {"b", 3}, {"c", 4}}));
    EXPECT_FALSE(game->characterState->charDirty);

    // A stored value that is neither an object nor JSON text counts as empty, so the result holds
    // only the pushed fields.
    game->playerData = json{{"dressInfo", 5}};
    push("onUpdateDressInto", json::array({{{"x", true}}}));
    EXPECT_EQ(game->playerData["dressInfo"], (json{{"x", true}}));
}

TEST_F(PlayerPushesTest, SexIsOneOnlyForOne) {
    for (const auto& [value, gender] : std::vector<std::pair<json, int>>{{1, 1}, {"1", 1}, {2, 0}, {0, 0}}) {
        // Starts from the opposite value, so each case passes only if the push really writes. For
        // a sent 2 the gender goes from 1 to 0.
        game->player.gender = 1 - gender;
        push("onChangeCharSex", args({{"gender", value}}));
        EXPECT_EQ(game->player.gender, gender) << value.dump();
    }
    // The flags are not cleared between the cases, so this shows that at least one of the pushes
    // set them.
    EXPECT_TRUE(game->characterState->charStatsChanged);
    EXPECT_TRUE(game->characterState->charDirty);
}

TEST_F(PlayerPushesTest, PlayerKillingStateAndItsFlags) {
    push("onPkState", args({{"pkOpen", true}, {"pkRed", true}, {"pkPoints", "12"}}));
    EXPECT_TRUE(game->battle->pkOpen);
    EXPECT_TRUE(game->player.pkRed);
    EXPECT_EQ(game->player.pkPoints, 12);
    EXPECT_TRUE(game->hud->hudLayoutDirty);

    // Flags sent as numbers or text count as what they hold.
    game->hud->hudLayoutDirty = false;
    // The text "false" must be read as false. A plain test for non-empty text would turn the red
    // state on.
    push("onPkState", args({{"pkOpen", 0}, {"pkRed", "false"}, {"pkPoints", 3}}));
    EXPECT_FALSE(game->battle->pkOpen);
    EXPECT_FALSE(game->player.pkRed);
    EXPECT_EQ(game->player.pkPoints, 3);
    EXPECT_TRUE(game->hud->hudLayoutDirty);
    push("onPkState", args({{"pkOpen", 1}, {"pkRed", "sim"}}));
    EXPECT_TRUE(game->battle->pkOpen);
    // Here the text "sim" counts as true, whereas the flight flag further down takes the same text
    // as false. The two handlers read flags by different rules.
    EXPECT_TRUE(game->player.pkRed);
}

TEST_F(PlayerPushesTest, CoreListsPickTheFirstEquippedEntry) {
    game->decorationsState->equippedCore = "antigo";
    game->decorationsState->equippedCoreColour = "cor";
    push("onNucleusState", args({{"outra", 1}}));
    // A record with neither "items" nor "list" says nothing about cores, so the current one stays.
    // An empty list, as in the next push, does say that none is equipped.
    EXPECT_EQ(game->decorationsState->equippedCore, "antigo");
    EXPECT_EQ(game->decorationsState->equippedCoreColour, "cor");

    push("onNucleusState", args({{"items", json::array()}}));
    EXPECT_EQ(game->decorationsState->equippedCore, "");
    EXPECT_EQ(game->decorationsState->equippedCoreColour, "");

    // The entries are tried in order: "x" is not equipped, 5 is no record, and the third is
    // equipped through the text "1", so it wins and the later "tarde" is never reached. It has no
    // core name, and its element "wisdom" leads to "attribute-sun".
    push("onNucleusPanel",
         args({{"list", json::array({json{{"core", "x"}}, 5,
                                     json{{"equipped", "1"}, {"elementKey", "wisdom"}},
                                     json{{"equipped", true}, {"core", "tarde"}}})}}));
    EXPECT_EQ(game->decorationsState->equippedCore, "attribute-sun");
    EXPECT_FALSE(game->decorationsState->equippedCoreColour.empty());

    // "items" of another type still counts as present: nothing equipped.
    push("onNucleusState", args({{"items", "nada"}, {"list", json::array({json{{"equipped", 1}, {"core", "c"}}})}}));
    // Text under "items" does not hide a usable "list" beside it, so the equipped entry of that
    // list is taken.
    EXPECT_EQ(game->decorationsState->equippedCore, "c");
    push("onNucleusState", args({{"items", 3}}));
    EXPECT_EQ(game->decorationsState->equippedCore, "");
}

TEST_F(PlayerPushesTest, FairyOfThePlayerOnly) {
    // Seeded with values a reset would change, so the push for the other player can be seen to
    // leave the animation running.
    game->fairiesState->fairyAnimTime = 2.0;
    game->fairiesState->fairyFrameReady = true;
    push("onFairyOn", args({{"cid", kOtherId}, {"resCode", 1}}));
    EXPECT_EQ(game->fairiesState->fairyResCode, "");
    EXPECT_TRUE(game->fairiesState->fairyFrameReady);

    // This number is above 2147483647 and would not survive a signed 32-bit conversion on its way
    // to text.
    push("onFairyOn", args({{"cid", kOwnId}, {"resCode", 4050000123}}));
    EXPECT_EQ(game->fairiesState->fairyResCode, "4050000123");
    // A new fairy starts its animation from the beginning, and the frame of the old one no longer
    // counts as ready.
    EXPECT_EQ(game->fairiesState->fairyAnimTime, 0.0);
    EXPECT_FALSE(game->fairiesState->fairyFrameReady);
    push("onFairyOn", json::array());  // no record: the player's own, no code
    EXPECT_EQ(game->fairiesState->fairyResCode, "");
    // A record without a cid means the player. It also puts a fairy on, so that the following push
    // has something to remove.
    push("onFairyOn", args({{"resCode", "77"}}));
    push("onFairyOff", args({{"cid", kOwnId}}));
    EXPECT_EQ(game->fairiesState->fairyResCode, "");
}

TEST_F(PlayerPushesTest, CharacterFairyListShowsTheLastActiveOne) {
    game->fairiesState->fairyResCode = "velha";
    // 11 and "13" are active, 12 is not, and the bare 4 is skipped. The last active entry wins, so
    // the result is "13" and not "11".
    push("onInitCharFairy", args({{"list", json::array({json{{"state", 1}, {"rc", 11}}, json{{"state", 0}, {"rc", 12}},
                                                        json{{"state", 1}, {"rc", "13"}}, 4})}}));
    EXPECT_EQ(game->fairiesState->fairyResCode, "13");
    push("onInitCharFairy", args({{"list", json::array()}}));
    EXPECT_EQ(game->fairiesState->fairyResCode, "");
}

TEST_F(PlayerPushesTest, CompanionPetLookIsReadAndCleared) {
    // The petDirty checks below only mean something if the flag is down before the first push.
    settlePetView();
    push("onCreatePet", json::array({{{"cid", kOtherId}, {"petData", {{"resCode", 88}, {"id", 5}}}}}));
    EXPECT_EQ(other().petResCode, "88");
    EXPECT_EQ(other().petId, 5);
    // Another player's pet changes that actor's look but not the state of the player's own pet.
    EXPECT_FALSE(game->petsState->petDirty);

    // Cancelling sends the bare player id as its argument, where creating sends a record.
    push("onCancelPet", json::array({kOtherId}));
    EXPECT_EQ(other().petResCode, "");

    // The record is also accepted without the surrounding list.
    push("onCreatePet", json{{"cid", kOwnId}, {"petData", {{"resCode", "9"}}}});
    EXPECT_EQ(game->player.petResCode, "9");
    EXPECT_TRUE(game->petsState->petDirty);
    // A create without pet data clears the look too.
    push("onCreatePet", json::array({{{"cid", kOwnId}}}));
    EXPECT_EQ(game->player.petResCode, "");

    // The player's own pushes raised the flag, so it has to be down again before the ignored ones
    // are tried.
    settlePetView();
    push("onCancelPet", json::array({"101"}));  // a text is no player id
    push("onCancelPet", json::array({0}));
    EXPECT_FALSE(game->petsState->petDirty);
}

TEST_F(PlayerPushesTest, MountCodeZeroDismounts) {
    game->appearanceState->mountState = json{{"on", 1.0}, {"id", 3}};
    const Sprite marker;
    game->player.mountResCode = "500";
    // Only the address of the marker is compared; it stands for a cached motion and shows whether
    // the handler dropped or kept the pointer.
    game->player.mountSprite = &marker;
    push("onMountOn", args({{"cid", kOwnId}, {"resCode", 0}}));
    EXPECT_EQ(game->player.mountResCode, "");
    EXPECT_EQ(game->player.mountSprite, nullptr);
    EXPECT_EQ(game->appearanceState->mountState["on"], 0.0);
    // The JSON library treats 0 and 0.0 as equal, so the comparison above cannot see a change of
    // type. This check makes sure the field stays a floating-point number.
    EXPECT_TRUE(game->appearanceState->mountState["on"].is_number_float());
    EXPECT_TRUE(game->characterState->charDirty);

    push("onMountOn", args({{"cid", kOwnId}, {"resCode", 600}}));
    EXPECT_EQ(game->player.mountResCode, "600");
    // Mounting sets the flag again in the same document, which keeps its other fields.
    EXPECT_EQ(game->appearanceState->mountState["on"], 1.0);

    // The same code again keeps the cached motion.
    game->player.mountSprite = &marker;
    push("onMountOn", args({{"cid", kOwnId}, {"resCode", "600"}}));
    // The text "600" equals the code stored from the number 600, so the mount is unchanged and its
    // motion is not looked up again.
    EXPECT_EQ(game->player.mountSprite, &marker);

    push("onMountOn", args({{"cid", kOtherId}, {"resCode", "7"}}));
    EXPECT_EQ(other().mountResCode, "7");
    push("onMountOff", args({{"cid", kOtherId}, {"resCode", "7"}}));
    EXPECT_EQ(other().mountResCode, "");
    // The mount document belongs to the player, so another actor dismounting must not touch it.
    EXPECT_EQ(game->appearanceState->mountState["on"], 1.0);

    // Without a mount document nothing is written into it.
    game->appearanceState->mountState = json::object();
    push("onMountOff", args({{"cid", kOwnId}}));
    EXPECT_TRUE(game->appearanceState->mountState.empty());
}

TEST_F(PlayerPushesTest, FlightStateAndRefusalToasts) {
    struct Case {
        json record;
        bool before;
        bool flying;
        std::string toast;
    };
    // The "cid" is read before the "id", so the case with both is about the other player and
    // changes nothing; with neither, the player is meant. True and 1, also the text "true", start
    // the flight, while "sim" or a missing flag ends it. A reason is shown only when the flight is
    // refused, and an unknown one such as "chuva" gets the general text.
    const std::vector<Case> cases = {
        {{{"cid", kOwnId}, {"flag", "true"}, {"reason", "mapNotFlyable"}}, false, true, ""},
        {{{"id", kOwnId}, {"flag", false}, {"reason", "mapNotFlyable"}}, true, false, "Não é possível voar neste mapa."},
        {{{"flag", "false"}, {"reason", "missingFlyDress"}}, true, false, "Você precisa de um item de voo equipado."},
        {{{"flag", true}}, false, true, ""},
        {{{"cid", kOwnId}, {"reason", "chuva"}}, true, false, "Não foi possível voar."},
        {{{"cid", kOwnId}, {"flag", "sim"}}, true, false, ""},
        {{{"cid", kOtherId}, {"id", kOwnId}, {"flag", true}}, false, false, ""},
        {{{"cid", kOwnId}, {"flag", 1}}, false, true, ""},
        {{{"cid", kOwnId}, {"flag", 0}, {"reason", "mapNotFlyable"}}, true, false, "Não é possível voar neste mapa."},
    };
    for (const Case& c : cases) {
        // Set to the opposite of the expected result, except in the case about the other player,
        // where false on both sides shows that its flag of true was ignored.
        game->player.isFlying = c.before;
        game->hud->toastText.clear();
        game->hud->toastUntil = 0.0;
        game->gameTime = 50.0;
        push("onFixFlyState", args(c.record));
        EXPECT_EQ(game->player.isFlying, c.flying) << c.record.dump();
        EXPECT_EQ(game->hud->toastText, c.toast) << c.record.dump();
        // The toast lasts 3 s, so it ends at 50.0 + 3.0 = 53.0. Without a toast the end time
        // remains at the 0.0 set above.
        EXPECT_EQ(game->hud->toastUntil, c.toast.empty() ? 0.0 : 53.0) << c.record.dump();
    }
}

TEST_F(PlayerPushesTest, FlyerAndFlyingOfTheNamedActor) {
    push("onFlyerOn", args({{"id", kOtherId}, {"flyerResCode", "2070380001"}}));
    EXPECT_EQ(other().flyerResCode, "2070380001");
    push("onFlyerOn", args({{"cid", 0}, {"flyerResCode", "2070380002"}}));
    EXPECT_EQ(game->player.flyerResCode, "2070380002");
    push("onFlyerOn", args({{"cid", 999}, {"flyerResCode", "2070380003"}}));
    // An unknown id must not fall back to the player, though a cid of 0 just did.
    EXPECT_EQ(game->player.flyerResCode, "2070380002");

    push("onBeginFlying", args({{"id", kOtherId}}));
    EXPECT_TRUE(other().isFlying);
    // The id as text finds the same actor, which the line above left flying.
    push("onStopFlying", args({{"id", std::to_string(kOtherId)}}));
    EXPECT_FALSE(other().isFlying);
    push("onBeginFlying", args({{"id", kOwnId}}));
    EXPECT_TRUE(game->player.isFlying);
}

TEST_F(PlayerPushesTest, BalloonThemeOnlyForANonEmptyTheme) {
    push("onDialogBalloons", args({{"activeTheme", "natal"}}));
    EXPECT_EQ(game->appearanceState->balloonTheme, "natal");
    push("onDialogBalloons", args({{"activeTheme", ""}}));
    push("onDialogBalloons", json("x"));
    // Neither an empty theme nor a payload that is no list may reset the one already chosen.
    EXPECT_EQ(game->appearanceState->balloonTheme, "natal");
}

TEST_F(PlayerPushesTest, GuildEmblemOfThePlayer) {
    push("onGuildEmblemDisplayChanged", json{{"emblem", {{"icon", 3}}}, {"visible", true}});
    EXPECT_FALSE(game->player.guildEmblemRml.empty());
    // Hiding needs no emblem in the record, and this push is read both as a bare record and inside
    // a list.
    push("onGuildEmblemDisplayChanged", json::array({{{"visible", false}}}));
    EXPECT_EQ(game->player.guildEmblemRml, "");
}

TEST_F(PlayerPushesTest, PayloadsOfOtherShapesAreIgnored) {
    const std::vector<std::string> names = {
        "onTitleUpdate", "onActTitleUpdate", "onInitViewProp", "onUPP", "onPlayerLevelUp", "onAppearanceVisibility",
        "onEquipOn", "onEquipOff", "onSetRes", "onUpdateDressInto", "onChangeCharSex", "onPkState",
        "onNucleusPanel", "onNucleusState", "onGuildEmblemDisplayChanged", "onFairyOn", "onFairyOff",
        "onInitCharFairy", "onCreatePet", "onCancelPet", "onMountOn", "onMountOff", "onFixFlyState", "onFlyerOn",
        "onBeginFlying", "onStopFlying", "onDialogBalloons", "onForcePkConfirm"};
    const std::vector<json> payloads = {json(nullptr), json("texto"), json(3), json::array(),
                                        json::array({nullptr}), json::array({"x", 1}), json::object(),
                                        json::array({json::array({1})})};
    // The stored documents have the wrong shape as well, so the handlers must cope with bad state
    // and bad input at the same time. Nothing is reset between the pushes, so each one also meets
    // whatever the previous ones left.
    game->playerData = json("não é objeto");
    game->playerProps = json::array();
    for (const std::string& name : names)
        for (const json& p : payloads) EXPECT_NO_THROW(push(name, p)) << name << " " << p.dump();
    EXPECT_EQ(game->player.activeTitleName, "");
    EXPECT_EQ(game->player.weaponResCode, "");
    EXPECT_FALSE(game->battle->pkOpen);
    // No handler may turn the text into an object just to have somewhere to write.
    EXPECT_EQ(game->playerData, json("não é objeto"));
}

// The character's own level, which the windows beside the head-up display
// read (the sheet, the wedding journey, the quests' levels), follows the
// "character" record a push carries, as the entering's does.
TEST_F(PlayerPushesTest, ACharacterRecordAPushCarriesSetsTheCharactersLevel) {
    struct Case {
        const char* what;
        const char* name;
        json record;
        int level;
    };
    // Only the nested record counts: a level of 16 or 17 at the top of the push leaves the 12 from
    // the start of the case. Inside the record either "level" or "lv" will do, and "15" is read as
    // 15.
    const Case cases[] = {
        {"level-up", "onPlayerLevelUp", {{"level", 13}, {"character", {{"level", 13}}}}, 13},
        {"through lv", "onUPP", {{"character", {{"lv", 14}}}}, 14},
        {"level as text", "onPlayerLevelUp", {{"character", {{"level", "15"}}}}, 15},
        {"no level in it", "onPlayerLevelUp", {{"character", json::object()}}, 12},
        {"not a record", "onPlayerLevelUp", {{"level", 16}, {"character", 16}}, 12},
        {"no character record", "onPlayerLevelUp", {{"level", 17}}, 12},
    };
    for (const Case& c : cases) {
        game->handleEvent({"onInitViewProp", args({{"level", 12}, {"character", {{"level", 12}}}})});
        // If this start value is missing, the cases that expect 12 would prove nothing, so the
        // test stops here.
        ASSERT_EQ(game->playerLevel, 12) << c.what;
        push(c.name, args(c.record));
        EXPECT_EQ(game->playerLevel, c.level) << c.what;
    }
}

TEST_F(PlayerPushesTest, EachFamilyAnswersOnlyForItsOwnNames) {
    // The return value tells whether the name belongs to the handler, not whether anything
    // changed, so an empty argument list is enough.
    const json none = json::array();
    for (const char* name : {"onTitleUpdate", "onMountOff", "onDialogBalloons"}) {
        EXPECT_TRUE(game->handlePlayerPush(name, none)) << name;
        EXPECT_FALSE(game->handleInventoryEvent(name, none)) << name;
    }
    for (const char* name : {"qz:inventory", "onUpdatePet", "upLongBuff"}) {
        EXPECT_FALSE(game->handlePlayerPush(name, none)) << name;
        EXPECT_TRUE(game->handleInventoryEvent(name, none)) << name;
    }
    // "onTitleUpdateX" guards against matching by prefix: a name has to match in full, and the
    // empty one belongs to neither handler.
    for (const char* name : {"onSay", "qz:rpcResult", "onTitleUpdateX", ""}) {
        EXPECT_FALSE(game->handlePlayerPush(name, none)) << name;
        EXPECT_FALSE(game->handleInventoryEvent(name, none)) << name;
    }
}

TEST_F(PlayerPushesTest, BodyMotionIsLookedUpByClassAndSexWithTheOtherSexAsFallback) {
    game->motionSets.clear();
    // The width serves as a label that tells which set was found. Class 3 has only the "f" set and
    // class 4 only the "m" set, so both genders of class 3 must arrive at 1.0, one of them through
    // the fallback. Class 5 has neither and yields null.
    game->motionSets["3:f"].frameWidth = 1.0f;
    game->motionSets["4:m"].frameWidth = 2.0f;
    struct Case {
        int classId;
        int gender;
        float width;  // 0: none
    };
    for (const Case& c : std::vector<Case>{{3, 1, 1.0f}, {3, 0, 1.0f}, {4, 1, 2.0f}, {5, 0, 0.0f}}) {
        Actor actor;
        actor.classId = c.classId;
        actor.gender = c.gender;
        const MotionSet* set = bodyMotionFor(*game, actor);
        if (c.width == 0.0f) {
            EXPECT_EQ(set, nullptr) << c.classId;
        } else {
            // Stops before the pointer is read in the next check.
            ASSERT_NE(set, nullptr) << c.classId;
            EXPECT_EQ(set->frameWidth, c.width) << c.classId << " " << c.gender;
        }
    }
}

TEST_F(PlayerPushesTest, ForcedPlayerKillingAsksFirst) {
    // Without a target there is nobody to ask about, so no dialog opens.
    push("onForcePkConfirm", json::array());
    EXPECT_FALSE(game->isModalOpen());
    push("onForcePkConfirm", json::array({kOtherId}));
    EXPECT_TRUE(game->isModalOpen());
    answerModal(*game, "cancel");
    EXPECT_FALSE(game->isModalOpen());
}

// The remote call of the forced player killing, seen by the service.
class ForcePkCallTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->player.id = kOwnId;
    }

    std::vector<json> rpcsUpToMarker() { return test::rpcsUpToMarker(*game, service); }

    static int countOf(const std::vector<json>& bodies, const std::string& method) {
        int n = 0;
        // Each comparison adds 1 or 0. A body without a "method" reads as the empty text and is
        // not counted.
        for (const json& b : bodies) n += b.value("method", "") == method;
        return n;
    }

    FakeService service;
};

TEST_F(ForcePkCallTest, CancelOnlyClosesAndConfirmSendsOneCall) {
    // The target id is accepted as text here and as a number in the second round.
    game->handleEvent({"onForcePkConfirm", json::array({"202"})});
    answerModal(*game, "cancel");
    EXPECT_FALSE(game->isModalOpen());

    game->handleEvent({"onForcePkConfirm", json::array({kOtherId})});
    // Planted so that the empty name after confirming shows a real change: the confirmation clears
    // whatever call was being waited for.
    game->rpcWaitMethod = "outra";
    answerModal(*game, "go");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->rpcWaitMethod, "");

    const std::vector<json> bodies = rpcsUpToMarker();
    // The count covers both dialogs, so exactly one call means that cancelling sent nothing and
    // confirming sent it once.
    ASSERT_EQ(countOf(bodies, "assassinate"), 1);
    for (const json& b : bodies)
        if (b.value("method", "") == "assassinate") {
            // The target goes out as a number in the second place, after a null and before a true;
            // the order matters because the arguments carry no names.
            EXPECT_EQ(b["args"], json::array({nullptr, kOtherId, true}));
        }
}

}  // namespace
}  // namespace qz::test
