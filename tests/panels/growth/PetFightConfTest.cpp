// The pet team of the training fights as the player sets it up: the window
// reached from the training room, fed the team document as the service
// answers it, pets placed and planned through the view's click areas, and
// the saved formation checked as the fake service received it.
#include "TrainingRoomFixture.h"

#include "panels/growth/PetFightConf.h"
#include "support/LaterDoc.h"

#include <cstdint>

namespace qz::test {
namespace {

using json = nlohmann::json;

class PetFightConfTest : public TrainingRoomTest {
protected:
    HmtConf* conf() {
        auto it = game->sysPanels.find("hmt-conf");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<HmtConf*>(it->second.get());
    }
    // Reached as the player reaches it: the training room's "Configurar Mascote" with a pet.
    HmtConf& openConf(const json& doc) {
        push("onInitViewPetMngP", json::array({json{{"list", json::array({json{{"id", 1}, {"tid", 1}}})}}}));
        openWith(trainingDoc());
        click("[data-act=cfg]");
        HmtConf* c = conf();
        if (!c || !c->open) throw std::runtime_error("the configuration did not open");
        result("getPetConf", true, doc);
        return *c;
    }
    Rml::Element* findConf(const std::string& selector) {
        return conf()->document ? conf()->document->QuerySelector(selector) : nullptr;
    }
    void clickConf(const std::string& selector) {
        Rml::Element* e = findConf(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << confInner("dyn") << "\n" << confInner("ai");
        e->DispatchEvent("click", {});
        view();
    }
    void actConf(const std::string& a, const std::string& id = "") {
        conf()->action(a, id);
        view();
    }
    std::string confInner(const char* id) {
        Rml::Element* e = conf()->document ? conf()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // Placing a pet as the player does: the pet in the list, then the slot.
    void place(long long pet, int slot) {
        clickConf("[data-act=pet][data-id=\"" + std::to_string(pet) + "\"]");
        clickConf("[data-act=pf][data-id=\"" + std::to_string(slot) + "\"]");
    }
};

json pets(std::initializer_list<std::pair<long long, long long>> idAndTid) {
    json out = json::array();
    for (const auto& [id, tid] : idAndTid)
        out.push_back({{"id", id}, {"tid", tid}, {"iconCode", "5010100000039"}, {"level", 7}, {"name", "Pet"}});
    return out;
}

json teamDoc(json conf1, json petList = pets({{11, 1}, {12, 2}, {13, 1}})) {
    return {{"conf1", std::move(conf1)},
            {"pets", std::move(petList)},
            {"skills", {{"11", {{{"id", 12}, {"name", "Mordida"}, {"level", 3}}, {{"id", 40}, {"name", "Uivo"}}}}}}};
}

json defaultCmd() { return {{"action", -10}, {"level", -1}, {"id", 1000}, {"t", 1}}; }

struct PlanCase {
    const char* name;
    LaterDoc cmdList;
    std::vector<std::int64_t> firstRounds;  // decoded rounds 1 to n
    LaterDoc saved;                             // the cmdList the save sends
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PetFightPlans : public PetFightConfTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PetFightPlans, ASavedPlanDecodesAndEncodesBack) {
    const PlanCase& c = GetParam();
    HmtConf& p = openConf(teamDoc({{"7", {{"pid", 11}, {"pos", 7}, {"cmdList", c.cmdList.get()}}}}));
    EXPECT_EQ(p.slots[2], 11);
    const std::vector<std::int64_t>& order = p.castOrderOf(11);
    ASSERT_EQ(order.size(), 24u);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(order[i], i < c.firstRounds.size() ? c.firstRounds[i] : -1) << "round " << i + 1;
    clickConf("[data-act=save]");
    EXPECT_EQ(calls("petFightConf"),
              std::vector<json>{json::array({nullptr, {{"7", {{"pid", 11}, {"pos", 7}, {"cmdList", c.saved.get()}}}}, 1, true})});
}

json skill12() { return {{"action", -50}, {"level", 3}, {"id", 12}, {"t", 52}}; }

INSTANTIATE_TEST_SUITE_P(
    Plans, PetFightPlans,
    ::testing::Values(
        PlanCase{"skillGapAttack",
                 QZ_LATER_DOC(json::array({{{"action", -50}, {"id", 12}, {"t", 52}}, 5, {{"action", -10}}})),
                 {12, -1, 1000},
                 QZ_LATER_DOC(json::array({skill12(), defaultCmd(), defaultCmd()}))},
        PlanCase{"empty", QZ_LATER_DOC(json::array()), {}, QZ_LATER_DOC(json::array())},
        PlanCase{"notAnArray", QZ_LATER_DOC("x"), {}, QZ_LATER_DOC(json::array())},
        PlanCase{"defenceAndLostSkill",
                 QZ_LATER_DOC(json::array({{{"action", -50}, {"id", 1001}}, {{"action", -50}, {"id", 999}}})),
                 {1001, 999},
                 QZ_LATER_DOC(json::array({defaultCmd(), defaultCmd()}))},
        PlanCase{"thirtyRounds", QZ_LATER_DOC(json(std::vector<json>(30, {{"action", -10}}))), std::vector<std::int64_t>(24, 1000),
                 QZ_LATER_DOC(json(std::vector<json>(24, defaultCmd())))},
        PlanCase{"hostileNumbers",
                 QZ_LATER_DOC(json::array({{{"action", "-50"}, {"id", 1e300}, {"t", -1e300}}, {{"action", -50}, {"id", -7}}})),
                 // A text number reads as a number; a huge id saturates and is no skill of the pet.
                 {INT64_MAX, -7},
                 QZ_LATER_DOC(json::array({defaultCmd()}))}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST_F(PetFightConfTest, OnlyADocumentWithAFormationIsApplied) {
    HmtConf& p = openConf(json{{"pets", pets({{11, 1}})}});
    EXPECT_FALSE(p.loaded);
    EXPECT_NE(confInner("dyn").find("Aguarde..."), std::string::npos);
    EXPECT_EQ(findConf("[data-act=save]"), nullptr);
    for (const json& bad : {json(), json(5), json("conf1"), json::array()}) result("getPetConf", true, bad);
    result("getPetConf", false, teamDoc(json::object()));
    EXPECT_FALSE(p.loaded);
    // A formation that is no object: applied, with every slot empty.
    push("onGetPetConf", json::array({teamDoc(json::array({1, 2}))}));
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(p.slots, (std::array<std::int64_t, 5>{}));
    EXPECT_NE(findConf("[data-act=save]"), nullptr);
    // Entries of another position or of a pet not in the list are left out;
    // a later entry for one position wins.
    push("onGetPetConf", json::array({teamDoc({{"a", {{"pid", 11}, {"pos", 4}}},
                                               {"b", {{"pid", 99}, {"pos", 5}}},
                                               {"c", {{"pid", 12}, {"pos", 9}}},
                                               {"d", {{"pid", 13}, {"pos", 9}}}})}));
    EXPECT_EQ(p.slots, (std::array<std::int64_t, 5>{0, 0, 0, 0, 13}));
    // Closed, the window ignores the push.
    clickConf("[data-act=close]");
    EXPECT_FALSE(p.open);
    EXPECT_TRUE(panel()->open);
    push("onGetPetConf", json::array({teamDoc(json::object())}));
    EXPECT_EQ(p.slots[4], 13);
}

TEST_F(PetFightConfTest, PlacingRefusesTwinsAndADoubleClickTakesAPetOut) {
    HmtConf& p = openConf(teamDoc(json::object()));
    place(11, 0);
    EXPECT_EQ(p.slots[0], 11);
    EXPECT_EQ(p.selectedPet, 0);
    // While a pet is picked every slot is a target.
    clickConf("[data-act=pet][data-id=\"13\"]");
    int marked = 0;
    for (std::size_t at = 0; (at = confInner("dyn").find("card sel", at)) != std::string::npos; ++at) ++marked;
    EXPECT_EQ(marked, 6);  // the picked pet and the five slots
    // Pet 13 is of pet 11's species: refused elsewhere, taken into its slot.
    clickConf("[data-act=pf][data-id=\"1\"]");
    EXPECT_EQ(toast(), "repetição do animal de estimação");
    EXPECT_EQ(p.slots[1], 0);
    EXPECT_EQ(p.selectedPet, 13);
    clickConf("[data-act=pf][data-id=\"0\"]");
    EXPECT_EQ(p.slots[0], 13);
    // The same pet twice is refused too.
    place(12, 1);
    clickConf("[data-act=pet][data-id=\"12\"]");
    clickConf("[data-act=pf][data-id=\"3\"]");
    EXPECT_EQ(p.slots[3], 0);
    clickConf("[data-act=pet][data-id=\"12\"]");  // unpicked
    EXPECT_EQ(p.selectedPet, 0);
    // Two clicks 0.4 s apart take the pet out; 0.6 s apart, or with another slot between, they do not.
    clickConf("[data-act=pf][data-id=\"1\"]");
    game->update(0.6);
    clickConf("[data-act=pf][data-id=\"1\"]");
    EXPECT_EQ(p.slots[1], 12);
    clickConf("[data-act=pf][data-id=\"0\"]");
    game->update(0.1);
    clickConf("[data-act=pf][data-id=\"1\"]");
    EXPECT_EQ(p.slots[1], 12);
    game->update(0.4);
    clickConf("[data-act=pf][data-id=\"1\"]");
    EXPECT_EQ(p.slots[1], 0);
    // Ids outside the slots do nothing.
    for (const char* bad : {"5", "-1", "99999999999"}) {
        actConf("pf", bad);
        actConf("conf", bad);
    }
    EXPECT_FALSE(p.aiOpen);
}

// An empty formation slot takes a picked pet; with none picked its click has
// nothing to do, and it carries the disabled mark until a pet is picked.
TEST_F(PetFightConfTest, AnEmptySlotIsMarkedInertWhileNoPetIsPicked) {
    HmtConf& p = openConf(teamDoc(json::object()));
    const auto inert = [&](int slot) {
        Rml::Element* e = findConf("[data-act=pf][data-id=\"" + std::to_string(slot) + "\"]");
        EXPECT_NE(e, nullptr) << slot;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert(0));
    EXPECT_TRUE(inert(3));
    clickConf("[data-act=pet][data-id=\"11\"]");
    EXPECT_FALSE(inert(3)) << "a picked pet goes into any slot";
    clickConf("[data-act=pf][data-id=\"3\"]");
    EXPECT_EQ(p.slots[3], 11);
    EXPECT_FALSE(inert(3)) << "a filled slot takes the double click that empties it";
    EXPECT_TRUE(inert(0));
}

TEST_F(PetFightConfTest, TheEditorPlansRoundsAndTargetsOfOnePet) {
    HmtConf& p = openConf(teamDoc(json::object()));
    clickConf("[data-act=conf][data-id=\"0\"]");
    EXPECT_NE(dialogText().find("Por favor, coloque a necessidade"), std::string::npos);
    answer(true);
    place(11, 0);
    clickConf("[data-act=conf][data-id=\"0\"]");
    ASSERT_TRUE(p.aiOpen);
    EXPECT_EQ(p.selectedSkill, 1000);
    EXPECT_NE(confInner("ai").find(">Mordida<"), std::string::npos) << confInner("ai");
    // Skill 12 aimed at fixed position 3 (code 52), set in rounds 1 and 3.
    clickConf("[data-act=aisk][data-id=\"12\"]");
    clickConf("[data-act=aifix]");
    clickConf("[data-act=aifix]");
    EXPECT_EQ(p.targetOf(11, 12), 52);
    EXPECT_NE(confInner("ai").find("Alvo: posi"), std::string::npos) << confInner("ai");
    EXPECT_NE(confInner("ai").find(">3</div>"), std::string::npos);
    // Five presses come back to the same position.
    for (int i = 0; i < 5; ++i) clickConf("[data-act=aifix]");
    EXPECT_EQ(p.targetOf(11, 12), 52);
    clickConf("[data-act=aislot][data-id=\"0\"]");
    clickConf("[data-act=aislot][data-id=\"2\"]");
    // A set round clicked again is cleared; rounds outside 0 to 23 do nothing.
    clickConf("[data-act=aislot][data-id=\"2\"]");
    actConf("aislot", "24");
    actConf("aislot", "-1");
    EXPECT_EQ(p.castOrderOf(11)[0], 12);
    EXPECT_EQ(p.castOrderOf(11)[2], -1);
    // "ataque mais alto" for the plain attack.
    clickConf("[data-act=aisk][data-id=\"1000\"]");
    clickConf("[data-act=aitg][data-id=\"1\"]");
    EXPECT_EQ(p.targetOf(11, 1000), 2);
    // A click beside the editor reaches only the blocker; its own button closes it.
    clickConf("[data-act=noop]");
    EXPECT_TRUE(p.aiOpen);
    clickConf("[data-act=aisave]");
    EXPECT_FALSE(p.aiOpen);
    EXPECT_TRUE(calls("petFightConf").empty());
    clickConf("[data-act=save]");
    EXPECT_EQ(calls("petFightConf"),
              std::vector<json>{json::array(
                  {nullptr, {{"5", {{"pid", 11}, {"pos", 5}, {"cmdList", json::array({skill12()})}}}}, 1, true})});
}

TEST(PetFightTargets, CodesToLabels) {
    const std::pair<int, int> rows[] = {{1, 0}, {0, 0}, {-5, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 3}, {49, 3},
                                        {50, 4}, {54, 4}, {55, 3}};
    for (const auto& [code, index] : rows) EXPECT_EQ(targetLabelIndex(code), index) << code;
}

TEST_F(PetFightConfTest, PetListPagesAndEmptyFrames) {
    json list = json::array();
    for (int i = 1; i <= 13; ++i) list.push_back({{"id", 100 + i}, {"tid", i}, {"iconCode", "5010100000039"}});
    HmtConf& p = openConf(teamDoc(json::object(), list));
    EXPECT_NE(confInner("dyn").find(">1/3<"), std::string::npos);
    for (int i = 0; i < 2; ++i) clickConf("[data-act=pg][data-id=\"1\"]");
    actConf("pg", "3");  // past the end
    EXPECT_EQ(p.petPage, 2);
    const std::string v = confInner("dyn");
    EXPECT_NE(v.find(">3/3<"), std::string::npos);
    EXPECT_EQ(findConf("[data-act=pg][data-id=\"1\"]"), nullptr);
    EXPECT_NE(findConf("[data-act=pet][data-id=\"113\"]"), nullptr);
    EXPECT_EQ(findConf("[data-act=pet][data-id=\"112\"]"), nullptr);
}

TEST_F(PetFightConfTest, SaveAnswersAndAnEmptyTeam) {
    HmtConf& p = openConf(teamDoc(json::object()));
    clickConf("[data-act=save]");
    EXPECT_EQ(toast(), "Insira o animal de estimação e depois salve a configuração");
    EXPECT_TRUE(calls("petFightConf").empty());
    place(11, 4);
    clickConf("[data-act=save]");
    EXPECT_EQ(calls("petFightConf"),
              std::vector<json>{json::array({nullptr, {{"9", {{"pid", 11}, {"pos", 9}, {"cmdList", json::array()}}}}, 1, true})});
    result("petFightConf", true, json{{"error", "Pet sem vínculo"}});
    EXPECT_EQ(toast(), "Pet sem vínculo");
    EXPECT_TRUE(p.open);
    result("petFightConf", false, json());
    EXPECT_EQ(toast(), "Não foi possível salvar a configuração.");
    EXPECT_TRUE(p.open);
    result("petFightConf", true, json::object());
    EXPECT_FALSE(p.open);
    EXPECT_TRUE(panel()->open);
}

struct Rect {
    float left, top, right, bottom;
};
Rect boxOf(Rml::Element* e) {
    const float left = e->GetAbsoluteLeft(), top = e->GetAbsoluteTop();
    return {left, top, left + e->GetOffsetWidth(), top + e->GetOffsetHeight()};
}
bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Laid out as drawn: each formation card, its picture and its click area clear of every skill button.
TEST_F(PetFightConfTest, FormationCardsStayClearOfTheirSkillButtons) {
    openConf(teamDoc(json::object()));
    place(11, 0);
    place(12, 3);
    std::vector<Rect> buttons;
    for (int k = 0; k < 5; ++k) {
        Rml::Element* b = findConf("[data-act=conf][data-id=\"" + std::to_string(k) + "\"]");
        ASSERT_NE(b, nullptr) << k;
        buttons.push_back(boxOf(b));
    }
    std::vector<Rml::Element*> cards, pictures;
    conf()->document->QuerySelectorAll(cards, "#dyn .card");
    conf()->document->QuerySelectorAll(pictures, "#dyn img");
    ASSERT_GE(cards.size(), 5u);
    std::vector<Rml::Element*> drawn(cards.begin(), cards.end());
    for (Rml::Element* img : pictures)  // the window's own frame sits behind everything
        if (img->GetAttribute("src").find("vframe") == std::string::npos) drawn.push_back(img);
    for (int k = 0; k < 5; ++k) drawn.push_back(findConf("[data-act=pf][data-id=\"" + std::to_string(k) + "\"]"));
    for (Rml::Element* e : drawn) {
        ASSERT_NE(e, nullptr);
        const Rect r = boxOf(e);
        for (const Rect& b : buttons)
            EXPECT_FALSE(intersects(r, b)) << e->GetTagName() << " at " << r.left << "," << r.top << "-" << r.right
                                           << "," << r.bottom << " meets a button at " << b.left << "," << b.top;
    }
}

TEST_F(PetFightConfTest, RulesDragOnlyInsideTheirBoxAndNotUnderTheEditor) {
    HmtConf& p = openConf(teamDoc(json::object()));
    view();
    p.pointer(0, 300, 200);  // body y 190: below the rules
    p.pointer(2, 300, 100);
    EXPECT_EQ(p.rulesScroll, 0.0f);
    p.pointer(0, 300, 100);
    p.pointer(1, 300, 97);
    EXPECT_EQ(p.rulesScroll, 0.0f);
    p.pointer(2, 300, 60);
    EXPECT_FLOAT_EQ(p.rulesScroll, 40.0f);
    view();
    EXPECT_LE(p.rulesScroll, 40.0f);
    EXPECT_GT(p.rulesScroll, 0.0f);
}

}  // namespace
}  // namespace qz::test
