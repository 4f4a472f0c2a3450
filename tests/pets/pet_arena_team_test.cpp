// The pet arena's team editor against the fake service: the team document
// read into the editor, the clicks that choose pets and skills, the save
// request, and the view drawn from that state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "PetArenaFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Members of extra replace the defaults whole. A "skills" passed there is the pet's entire skill
// list and is not added to the two given here. As it stands, the pet passes the checklist's
// summoned and level checks for a level 30 character.
json ownedPet(long long id, json extra = json::object()) {
    json p = {{"id", id},
              {"quality", 2},
              {"iconCode", "5010100000039"},
              {"level", 10},
              {"summoned", 1},
              {"name", "Pet" + std::to_string(id)},
              {"skills", json::array({{{"id", 11}, {"name", "Mordida"}, {"iconCode", "3010100000011"}},
                                      {{"id", 12}, {"name", "Uivo"}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return p;
}

// Members of extra go to the top level of the document, beside "team" and not inside it. Without
// "skillSlots" and "teamMax" the editor falls back to 8 slots and 5 pets. The character level of
// 30 puts the highest pet level the checklist accepts at 35.
json teamDoc(const json& pets, json team = json::object(), json extra = json::object()) {
    json d = {{"pets", pets}, {"team", team}, {"charLevel", 30}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    return d;
}

class PetArenaTeamTest : public PetArenaFixture {
protected:
    void SetUp() override {
        PetArenaFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the editor would be opened on a fixture that is not ready.
        if (HasFatalFailure()) return;
        act("team");
    }
    // The team document as the service answers "getPetArenaTeam".
    void team(const json& doc) { result("getPetArenaTeam", true, doc); }
    std::vector<std::int64_t> ids() { return panel()->teamPetIds; }
    // The result is the argument list of the call, so the team itself is element 0. It is null
    // when nothing has been sent yet. Calls add up over the whole test, so a save that sends
    // nothing leaves the previous one as the last.
    json lastSave() {
        const std::vector<json> sent = calls("savePetArenaTeam");
        return sent.empty() ? json() : sent.back();
    }
    // The service holds back a repeated state-changing call for a while; a
    // case that saves again starts from a fresh hold.
    void save() {
        panel()->rpcCooldown.clear();
        act("tsave");
    }
};

TEST_F(PetArenaTeamTest, UntilTheDocumentHoldsPetsOnlyTheLoadingTextAndTheWayBackShow) {
    EXPECT_TRUE(has("Carregando equipe..."));
    EXPECT_NE(dyn().find("data-act=\"tback\""), std::string::npos);
    // A document without "pets" does not count as loaded, even though it names a team. An empty
    // "pets" array does, and then gives a page of nine empty cells.
    team({{"team", {{"name", "Lobos"}}}});
    EXPECT_TRUE(has("Carregando equipe..."));
    team(teamDoc(json::array()));
    EXPECT_FALSE(has("Carregando equipe..."));
    EXPECT_EQ(count("web/pa-t-pet-empty.png"), 9u);
}

TEST_F(PetArenaTeamTest, TheLoadedTeamKeepsOwnedPetsInOrderAndTheirSlotsToTheSlotCount) {
    // All cases run with three slots. A longer list is cut, a shorter one is filled up with 0,
    // numbers written as text are read, and anything unreadable becomes 0 in its place, so the
    // entries after it do not move up.
    struct Case {
        const char* name;
        json loadout;            // the saved loadout of pet 2
        std::vector<std::int64_t> slots;  // pet 2's slots once loaded
    };
    const Case cases[] = {
        {"longer than the slots", json::array({11, 12, 11, 12, 11}), {11, 12, 11}},
        {"shorter", json::array({12}), {12, 0, 0}},
        {"ids as text", json::array({"12", "x", 11.0}), {12, 0, 11}},
        {"null", nullptr, {0, 0, 0}},
        {"an object", {{"0", 11}}, {0, 0, 0}},
        {"a string", "11,12", {0, 0, 0}},
        {"a number", 11, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        act("team");
        team(teamDoc(json::array({ownedPet(1), ownedPet(2), ownedPet(3)}),
                     {{"name", "Lobos"},
                      {"petIds", json::array({"2", 9, 0, 1, "x"})},
                      {"loadout", {{"2", c.loadout}, {"1", json::array({11})}}}},
                     {{"skillSlots", 3}}));
        // Pet 9 is no longer owned and drops out; the leader is the first kept.
        EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 1}));
        EXPECT_EQ(panel()->skillPetId, 2);
        EXPECT_EQ(panel()->loadoutFor(2), c.slots);
        // In several cases pet 2 has no skill left, so the checklist is not met. The act goes
        // straight to the panel without the button, and the request is still sent, with the
        // cleaned ids and with pet 1's single skill filled up to three slots.
        save();
        EXPECT_EQ(lastSave(), json::array({{{"name", "Lobos"},
                                            {"petIds", json::array({2, 1})},
                                            {"loadout", {{"2", c.slots}, {"1", json::array({11, 0, 0})}}}}}));
    }
}

TEST_F(PetArenaTeamTest, SlotAndTeamCountsAreWholeAndHeldToRange) {
    // One value is used for both fields, each with its own range: slots from 1 to 32, the team
    // from 1 up to 1 << 20. Fractions are cut off, so 3.9 gives 3, and text is read as a number.
    struct Case {
        json value;
        int slots, teamMax;
    };
    const Case cases[] = {
        {nullptr, 8, 5}, {3.9, 3, 3}, {0, 1, 1}, {-4, 1, 1}, {1e308, 32, 1 << 20}, {"2", 2, 2}, {json::array(), 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        json doc = teamDoc(json::array({ownedPet(1)}), {{"petIds", json::array({1})}});
        // The null case leaves both fields out of the document. Like a value of the wrong type,
        // this gives the defaults, 8 and 5.
        if (!c.value.is_null()) doc["skillSlots"] = doc["teamMax"] = c.value;
        act("team");
        team(doc);
        EXPECT_EQ(panel()->skillSlotCount(), c.slots);
        EXPECT_EQ(panel()->teamMax(), c.teamMax);
        EXPECT_EQ(panel()->loadoutFor(1).size(), static_cast<std::size_t>(c.slots));
    }
}

TEST_F(PetArenaTeamTest, AFullTeamRefusesAnotherPetUntilOneLeaves) {
    // A click on an owned pet toggles it: it joins at the end of the team and becomes the skill
    // pet, or it leaves if it is already in. A refused click changes neither the team nor the
    // skill pet.
    team(teamDoc(json::array({ownedPet(1), ownedPet(2), ownedPet(3)}), json::object(), {{"teamMax", 2}}));
    act("tpet", "1");
    act("tpet", "2");
    act("tpet", "3");
    EXPECT_EQ(toast(), "Equipe cheia (2 pets). Remova um antes.");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(panel()->skillPetId, 2);
    // A pet that is not owned is not chosen.
    act("tpet", "1");
    act("tpet", "99");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2}));
    act("tpet", "3");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(panel()->skillPetId, 3);
}

TEST_F(PetArenaTeamTest, RemovingTheSkillPetHandsTheSkillsToTheFirstLeftAndKeepsItsSlots) {
    team(teamDoc(json::array({ownedPet(1), ownedPet(2), ownedPet(3)}),
                 {{"petIds", json::array({1, 2, 3})}, {"loadout", {{"2", json::array({12})}}}}));
    act("tslot", "2");
    EXPECT_EQ(panel()->skillPetId, 2);
    act("tpet", "2");
    EXPECT_EQ(panel()->skillPetId, 1);
    act("tpet", "2");  // back again, with the slots it had
    EXPECT_EQ(panel()->loadoutFor(2).front(), 12);
    // Pet 2 came back at the end, so the team is now 1, 3, 2, and each of these clicks removes one
    // member.
    for (const char* id : {"1", "3", "2"}) act("tpet", id);
    EXPECT_TRUE(ids().empty());
    // Zero stands for no skill pet.
    EXPECT_EQ(panel()->skillPetId, 0);
    // Without a skill pet the skill clicks do nothing.
    act("tskill", "11");
    act("tsk", "0");
    EXPECT_TRUE(has("Selecione um pet da equipe para configurar as magias."));
}

TEST_F(PetArenaTeamTest, SkillsFillTheFirstEmptySlotThenReplaceTheFirst) {
    team(teamDoc(json::array({ownedPet(1)}), {{"petIds", json::array({1})}}, {{"skillSlots", 3}}));
    struct Step {
        const char* act;
        const char* id;
        std::vector<std::int64_t> slots;
    };
    // The same skill may fill several slots. With all three full, 12 replaces the first one,
    // giving 12, 11, 12. "tsk" empties the slot with that index, counted from 0, so 3 and -1 are
    // out of range and change nothing. The last 11 goes into the gap at index 1.
    const Step steps[] = {
        {"tskill", "11", {11, 0, 0}}, {"tskill", "11", {11, 11, 0}}, {"tskill", "12", {11, 11, 12}},
        {"tskill", "12", {12, 11, 12}}, {"tsk", "1", {12, 0, 12}},     {"tsk", "3", {12, 0, 12}},
        {"tsk", "-1", {12, 0, 12}},    {"tskill", "11", {12, 11, 12}},
    };
    for (const Step& s : steps) {
        act(s.act, s.id);
        EXPECT_EQ(panel()->loadoutFor(1), s.slots) << s.act << " " << s.id;
    }
    // The steps end with 12, 11, 12: skill 12 is marked as used twice, and all three slots are
    // filled.
    EXPECT_TRUE(has("×2"));
    EXPECT_TRUE(has(">3/3<"));
}

TEST_F(PetArenaTeamTest, ASecondQuickClickOnATeamSlotRemovesThePet) {
    team(teamDoc(json::array({ownedPet(1), ownedPet(2)}), {{"petIds", json::array({1, 2})}}));
    struct Case {
        double gap;
        bool removed;
    };
    // The order matters: the gap that is too long leaves both pets in the team for the second
    // case, which then removes pet 2.
    for (const Case& c : {Case{0.4, false}, Case{0.3, true}}) {
        SCOPED_TRACE(c.gap);
        act("tslot", "1");  // a click elsewhere first: the next one on pet 2 is a first click
        act("tslot", "2");
        // The gap is game time, moved on by hand, so the result does not depend on how fast the
        // test runs.
        game->update(c.gap);
        act("tslot", "2");
        EXPECT_EQ(ids().size(), c.removed ? 1u : 2u);
        EXPECT_EQ(panel()->skillPetId, c.removed ? 1 : 2);
    }
    // Clicks on two different pets only select.
    act("tslot", "1");
    // Pet 2 left the team in the loop's last case, so this click adds it again. The slot click
    // that follows is then the first one on that slot and removes nothing.
    act("tpet", "2");
    act("tslot", "2");
    EXPECT_EQ(ids().size(), 2u);
}

TEST_F(PetArenaTeamTest, ATypedNameSurvivesClicksAndALockedNameCannotChange) {
    team(teamDoc(json::array({ownedPet(1)}), {{"name", "Lobos"}, {"petIds", json::array({1})}}));
    ASSERT_NE(panel()->document->GetElementById("pname"), nullptr);
    // This only changes the input element. The panel has to take the name from there before the
    // next click rebuilds the view, or the rebuilt field would show "Lobos" again.
    setValueById(panel()->document, "pname", "Garras");
    act("tslot", "1");  // the view is rebuilt with the typed name
    EXPECT_NE(dyn().find("value=\"Garras\""), std::string::npos);
    act("tskill", "11");
    save();
    EXPECT_EQ(lastSave()[0]["name"], "Garras");

    act("team");
    team(teamDoc(json::array({ownedPet(1)}), {{"name", "Lobos"}, {"locked", "1"}, {"petIds", json::array({1})},
                                              {"loadout", {{"1", json::array({11})}}}}));
    // A locked name is drawn without an input field, so the save has to take the name from the
    // loaded document. The flag is given as text to show that "1" counts as true.
    EXPECT_EQ(panel()->document->GetElementById("pname"), nullptr);
    EXPECT_TRUE(has("Nome travado até o próximo campeonato cruzado."));
    EXPECT_TRUE(has("web/pa-t-lock.png"));
    save();
    EXPECT_EQ(lastSave()[0]["name"], "Lobos");
}

TEST_F(PetArenaTeamTest, ASavedTeamIsConfirmedAndReadAgain) {
    team(teamDoc(json::array({ownedPet(1)}), {{"name", "Lobos"}, {"petIds", json::array({1})},
                                              {"loadout", {{"1", json::array({11})}}}}));
    save();
    ASSERT_FALSE(lastSave().is_null());
    // Counted after the save and before the push, so that the one further request can only come
    // from the confirmation.
    const std::size_t asked = calls("getPetArenaTeam").size();
    push("onSavePetArenaTeam", json::array({{{"ok", true}, {"name", "Lobos"}}}));
    EXPECT_EQ(toast(), "Equipe \"Lobos\" registrada!");
    EXPECT_EQ(calls("getPetArenaTeam").size(), asked + 1);
    // The old team is dropped at once, and the editor shows the loading text until the new
    // document arrives.
    EXPECT_FALSE(panel()->teamStateLoaded);
    EXPECT_TRUE(has("Carregando equipe..."));
    result("savePetArenaTeam", false, json::object());
    EXPECT_EQ(toast(), "Não foi possível registrar a equipe.");
}

TEST_F(PetArenaTeamTest, OwnedPetsArePagedByNine) {
    json pets = json::array();
    for (int i = 1; i <= 10; ++i) pets.push_back(ownedPet(i, {{"level", 40 + i}}));
    team(teamDoc(pets));
    EXPECT_TRUE(has(">1/2<"));
    EXPECT_EQ(count("data-act=\"tpet\""), 9u);
    // Pages count from 0 while the label counts from 1. Ten pets make two pages, so the second and
    // third click must stay on page 1, just as the second click back below must stay on page 0.
    for (int i = 0; i < 3; ++i) act("tpg", "1");
    EXPECT_EQ(panel()->listPage, 1);
    EXPECT_TRUE(has(">2/2<"));
    EXPECT_EQ(count("data-act=\"tpet\""), 1u);
    EXPECT_TRUE(has("data-id=\"10\""));
    // Levels are 40 plus the id, so 50 belongs to pet 10, the only one on the second page.
    EXPECT_TRUE(has(">50<"));
    EXPECT_EQ(count("web/pa-t-pet-empty.png"), 8u);
    act("tpg", "-1");
    act("tpg", "-1");
    EXPECT_EQ(panel()->listPage, 0);
}

TEST_F(PetArenaTeamTest, FramesFollowQualityMembershipAndTheSkillPet) {
    struct Case {
        json quality;
        const char* piece;
    };
    // Quality 4 shares the q3 frame, and 4.7 is cut to 4 before the choice. Everything outside 1
    // to 5 falls back to q0, and so does text that is not a number, which is read as 0.
    const Case cases[] = {{1, "q1"}, {2, "q2"}, {3, "q3"}, {4, "q3"}, {5, "q5"}, {0, "q0"}, {6, "q0"}, {"x", "q0"},
                          {4.7, "q3"}, {1e308, "q0"}, {-1, "q0"}};
    for (const Case& c : cases) EXPECT_EQ(qualityClass(jsonNumOr(json{{"q", c.quality}}, "q", 0)), c.piece) << c.quality;

    // Grid cells use "petp" for a pet in the team and "pet" for the others; team slots use "tsa"
    // for the skill pet and "ts" for the rest. Pet 1 has quality 4 and therefore shows the q3
    // pieces.
    team(teamDoc(json::array({ownedPet(1, {{"quality", 4}}), ownedPet(2, {{"quality", 5}}), ownedPet(3)}),
                 {{"petIds", json::array({1, 2})}}, {{"teamMax", 8}}));
    EXPECT_TRUE(has("web/pa-t-petp-q3.png"));
    EXPECT_TRUE(has("web/pa-t-pet-q2.png"));  // pet 3 is not in the team
    EXPECT_TRUE(has("web/pa-t-tsa-q3.png"));  // the leader is the skill pet
    EXPECT_TRUE(has("web/pa-t-ts-q5.png"));
    EXPECT_EQ(count("web/pa-t-lead.png"), 1u);
    // teamMax 8 still shows five team slots.
    EXPECT_EQ(count("web/pa-t-ts-empty.png"), 3u);
    act("team");
    team(teamDoc(json::array({ownedPet(1)}), json::object(), {{"teamMax", 2}}));
    EXPECT_EQ(count("web/pa-t-ts-empty.png"), 2u);
}

TEST_F(PetArenaTeamTest, SkillRowsStopAtSixAndSlotsAtEight) {
    // The first two entries are no usable skills, one having id 0 and the other not being an
    // object. Nine real ones follow, with ids 21 to 29, of which the editor lists six.
    json skills = json::array({{{"id", 0}, {"name", "Nada"}}, "x"});
    for (int i = 1; i <= 9; ++i) skills.push_back({{"id", 20 + i}, {"name", "Magia de teste número " + std::to_string(i)}});
    team(teamDoc(json::array({ownedPet(1, {{"skills", skills}})}), {{"petIds", json::array({1})}},
                 {{"skillSlots", 12}}));
    EXPECT_EQ(count("data-act=\"tskill\""), 6u);
    EXPECT_FALSE(has("data-id=\"0\"") && has(">Nada<"));
    // The document allows 12 slots, but the view draws only the first eight.
    EXPECT_EQ(count("web/pa-t-sk-empty.png"), 8u);
    // A name too long for its row ends in "...".
    EXPECT_TRUE(has("..."));
    act("tskill", "21");
    EXPECT_EQ(count("web/pa-t-sk-filled.png"), 1u);
    // Only a filled slot takes clicks, so choosing one skill gives exactly one area.
    EXPECT_EQ(count("data-act=\"tsk\""), 1u);
    // A pet without learnt skills says so.
    act("team");
    // A skill with an id below zero counts as not learnt, just like one with id 0.
    team(teamDoc(json::array({ownedPet(1, {{"skills", json::array({{{"id", -2}}})}})}), {{"petIds", json::array({1})}}));
    EXPECT_TRUE(has("Este pet ainda não aprendeu magias."));
}

TEST_F(PetArenaTeamTest, TheChecklistGovernsTheRegisterButton) {
    // The checks stand in the order of the texts below: at least one pet, all summoned, levels
    // within the band, a skill for each pet. An empty team fails the summoned and skill checks
    // too, but passes the level check because no pet is above the band.
    struct Case {
        const char* name;
        json pets;
        json petIds;
        bool checks[4];
        const char* levelText;
    };
    const Case cases[] = {
        {"no team pets", json::array({ownedPet(1)}), json::array(), {false, false, true, false}, "Nv 35"},
        {"ready", json::array({ownedPet(1)}), json::array({1}), {true, true, true, true}, "Nv 35"},
        {"one not summoned", json::array({ownedPet(1), ownedPet(2, {{"summoned", "0"}})}), json::array({1, 2}),
         {true, false, true, true}, "Nv 35"},
        {"one above the level band", json::array({ownedPet(1, {{"level", 36}})}), json::array({1}),
         {true, true, false, true}, "Nv 35"},
        {"one without skills", json::array({ownedPet(1), ownedPet(3)}), json::array({1, 3}), {true, true, true, false},
         "Nv 35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        act("team");
        team(teamDoc(c.pets, {{"petIds", c.petIds}, {"loadout", {{"1", json::array({11})}, {"2", json::array({12})}}}}));
        const std::string d = dyn();
        const char* texts[] = {"Ao menos 1 pet", "Todos os pets invocados", c.levelText, "Cada pet com ao menos 1 magia"};
        bool all = true;
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = d.find(texts[k]);
            ASSERT_NE(at, std::string::npos) << texts[k];
            // Each text is preceded by its own style, so the nearest "color:" before it is the one
            // it is drawn in. The 13 characters are "color:" and a seven-character hex value.
            const std::size_t colour = d.rfind("color:", at);
            EXPECT_EQ(d.substr(colour, 13), c.checks[k] ? "color:#5cd07a" : "color:#ff8f6b") << texts[k];
            all = all && c.checks[k];
        }
        // One failed check is enough to take away the click area, swap the lit plate and dim the
        // button.
        EXPECT_EQ(has("data-act=\"tsave\""), all);
        EXPECT_EQ(has("web/pa-t-confirm-on.png"), all);
        EXPECT_EQ(has("opacity:0.5;"), !all);
    }
}

TEST_F(PetArenaTeamTest, TeamDocumentsOfTheWrongShapeShowWhatTheyCanAndStillSave) {
    struct Case {
        const char* name;
        json doc;
        std::size_t cells;  // pet cells with a click area
        std::vector<std::int64_t> team;
    };
    // Only elements that are objects get a cell, so the five odd pets give two. In the last case
    // 1e308 is held to the largest 64-bit integer, which is the id of the only pet. Both entries
    // then name the same pet, and it joins the team once.
    const Case cases[] = {
        {"pets an object", {{"pets", {{"a", 1}}}}, 0, {}},
        {"pets a string", {{"pets", "x"}}, 0, {}},
        {"odd pets and a team written as text",
         {{"pets", json::array({1, "x", nullptr, {{"id", "abc"}}, {{"id", "7"}}})}, {"team", "{\"petIds\": [7, 1]}"}},
         2, {7}},  // the pet without an id shows, and choosing it does nothing
        {"huge numbers, the same pet named twice",
         {{"pets", json::array({{{"id", 9223372036854775807LL}, {"level", 1e308}, {"quality", 1e308}}})},
          {"team", {{"petIds", json::array({9223372036854775807LL, 1e308})},
                    {"loadout", {{"9223372036854775807", json::array({1e308, -1e308, "9"})}}}}},
          {"skillSlots", 1e308}, {"teamMax", -1e308}, {"charLevel", 1e308}},
         1, {9223372036854775807LL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        act("team");
        team(c.doc);
        EXPECT_FALSE(has("Carregando equipe..."));
        EXPECT_EQ(count("data-act=\"tpet\""), c.cells);
        EXPECT_EQ(ids(), c.team);
        save();
        const json sent = lastSave();
        // This has to be fatal, because the lines below index into the request.
        ASSERT_TRUE(sent.is_array() && sent.size() == 1 && sent[0].is_object()) << sent.dump();
        EXPECT_EQ(sent[0]["petIds"].size(), c.team.size());
        // Whatever the loadout held, each list in the request has the full slot count, which for a
        // "skillSlots" of 1e308 is 32.
        for (const auto& [key, slots] : sent[0]["loadout"].items())
            EXPECT_EQ(slots.size(), static_cast<std::size_t>(panel()->skillSlotCount())) << key;
    }
}

}  // namespace
}  // namespace qz::test
