// The nucleus panel's core shop as the player sees and drags it: the chosen
// core's block, the category sections with their expandable core lists, and
// the drags that scroll the section list or a core list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/decorations/Nucleus.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace nucleus_shop {
namespace {

using json = nlohmann::json;

// Builds one core document for the shop. The entries of extra are copied in last, so they win over
// the defaults: {{"price", 123456}} replaces the 300, while {{"core", "comet"}} adds a field the
// default document lacks.
json core(int id, const char* category, bool owned = false, bool equipped = false, json extra = json::object()) {
    json c = {{"id", id},       {"name", "Nucleo " + std::to_string(id)}, {"categoryKey", category},
              {"owned", owned}, {"equipped", equipped},                    {"price", 300},
              {"attributeKey", "vitality"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    return c;
}

class NucleusShop : public PanelFixture<Nucleus> {
protected:
    NucleusShop() : PanelFixture("nucleus") {}

    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before enterMap uses the game.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 60);
    }
    // The shop of the cores, opened from the menu as the player does.
    Nucleus& shop(std::vector<json> cores) {
        // The order matters: the panel must be open before it can be answered, and the cores must
        // be loaded before the shop is entered, so that the shop's first view already has them.
        game->openSysPanel("nucleus");
        view();
        result("initNucleusPanel", true, json{{"items", json(cores)}});
        act("menu", "loja");
        return *panel();
    }
    // Clicks the element carrying both data attributes, or calls the panel's action directly when
    // the view has no such element. A successful act() therefore does not prove that the area was
    // drawn; tests that care ask area() as well. The selector needs a data-id attribute even when
    // the id is empty.
    void act(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (e) {
            e->DispatchEvent("click", {});
        } else {
            panel()->dirty = true;
            panel()->action(a, id);
        }
        view();
    }
    // True when the current view holds a clickable area for this action and id. A panel without a
    // document counts as having none.
    bool area(const std::string& a, const std::string& id) {
        return panel()->document &&
               panel()->document->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") != nullptr;
    }
    // Returns the markup inside the "dyn" element, or an empty text when there is none. An empty
    // text satisfies every "not shown" check, so those checks mean something only beside one that
    // expects content.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // Sends a press at y0, a move to the midpoint and a release at y1, all at the same x. Moving
    // up (y1 below y0 in value) scrolls forward. The closing view() matters because an overshot
    // scroll is only brought back into range by the next render.
    void drag(float x, float y0, float y1) {
        panel()->pointer(0, x, y0);
        panel()->pointer(1, x, (y0 + y1) / 2);
        panel()->pointer(2, x, y1);
        view();
    }
};

// ---- the chosen core's block ----

struct BlockCase {
    const char* name;
    json core;
    // Pieces of markup that must occur in dyn(). Writing the angle brackets, as in ">Nucleo 1<",
    // demands the element's whole text; without them a part of it is enough.
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockCase. A failing case then prints its name instead of a dump of its fields.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ShopBlock : public NucleusShop, public ::testing::WithParamInterface<BlockCase> {};

// The shop gets a single core and nothing is clicked, so each case also relies on the panel
// choosing that core by itself.
TEST_P(ShopBlock, NamesTheChosenCoreItsKindAndState) {
    const BlockCase& c = GetParam();
    shop({c.core});
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << s << "\n" << dyn();
}

// The cases cover the fallbacks too. An empty name becomes the category's title, or "Selecione um
// Nucleo" when the category is unknown as well. A missing or unknown "core" kind reads as "Sol
// orbital". Badge and button follow different fields: in the last case the core is equipped but
// not owned, so the badge is the locked one while the button says "Equipado".
const BlockCase kBlocks[] = {
    {"an equipped solar core", core(1, "solar", true, true),
     {">Nucleo 1<", "Nucleo Solar | Sol orbital", "web/nc-em-equipped.png", ">Equipado<",
      "Vitalidade derivada dos Deuses Ancestrais da Mina", "web/nc-sw4.png"},
     {"web/nc-em-owned.png"}},
    {"an owned aura core", core(2, "aura-farmer", true, false, {{"core", "super-aura"}, {"attributeKey", "wisdom"}}),
     {"Nucleo Farmador de Aura | Aura farmadora", "web/nc-em-owned.png", ">Ativar<",
      "Sabedoria, O Grande Minerador, em sua forma astral", "web/nc-sw5.png"},
     {}},
    {"a locked reaper core", core(3, "reaper", false, false, {{"core", "reaper-orbit"}}),
     {"Ceifeiros orbitais", "web/nc-em-locked.png", ">Comprar<", "ceifada nas profundezas da Mina"}, {}},
    {"a nameless music core", core(4, "music", false, false, {{"core", "music-orbit"}, {"name", ""}}),
     {">Nucleo Musical<", "Partituras musicais", "afinada pela melodia da Mina"}, {}},
    {"an unknown category and kind", core(5, "lunar", false, false, {{"core", "comet"}, {"name", ""}}),
     {">Selecione um Nucleo<", "Nucleo | Sol orbital", "derivada dos Deuses"}, {}},
    {"equipped but neither owned nor active", core(6, "solar", false, true),
     {"web/nc-em-locked.png", ">Equipado<"}, {}},
};
// Test names may hold only letters, digits and underscores, so the index is used in place of the
// case's name, which has spaces.
INSTANTIATE_TEST_SUITE_P(Blocks, ShopBlock, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// With no core there is neither a state badge nor a section header, yet the back and close areas
// must remain so the player can leave.
TEST_F(NucleusShop, WithoutCoresTheShopShowsOnlyItsFrame) {
    shop({});
    EXPECT_FALSE(shows("nc-em-")) << dyn();
    EXPECT_FALSE(shows("data-act=\"cat\""));
    EXPECT_TRUE(area("back", ""));
    EXPECT_TRUE(area("close", ""));
}

// ---- sections and their core lists ----

TEST_F(NucleusShop, SectionsCountTheirCoresAndOpenIntoCards) {
    // Two categories of two cores with one owned in each, so both headers count 1/2. Core 1 is
    // equipped, which decides the section that starts open.
    Nucleus& p = shop({core(1, "solar", true, true), core(2, "solar", false, false, {{"price", 123456}}),
                       core(3, "music", true, false, {{"attributeKey", "strength"}}),
                       core(4, "music", false, false, {{"attributeKey", "intelligence"}})});
    // The solar section is open on the equipped core; the music section is
    // closed. The counts are cut to their column.
    EXPECT_TRUE(shows(">1/2 elementos | ...<")) << dyn();
    // The closing bracket keeps this from matching the cut header above, where the count is
    // followed by " | ...".
    EXPECT_TRUE(shows(">1/2 elementos<"));
    EXPECT_TRUE(shows(">Fechar<"));
    EXPECT_TRUE(shows(">Abrir<"));
    EXPECT_TRUE(shows("web/nc-cat-solar-active.png"));
    EXPECT_TRUE(area("card", "1"));
    EXPECT_TRUE(area("do", "2"));
    EXPECT_FALSE(area("card", "3"));
    EXPECT_TRUE(shows("web/nc-card1-equipped.png"));
    // A long price is cut to its column.
    EXPECT_FALSE(shows("123456 ouro")) << dyn();
    // The closed music section shows the badge of its first core.
    EXPECT_TRUE(shows("web/nc-sw2.png"));
    // The badge of core 4 (intelligence) must be absent while its section is closed; it is
    // expected further down, once that core is chosen.
    EXPECT_FALSE(shows("web/nc-sw3.png"));
    // Clicking the header of an open section closes it. Its entry in listRegions has to go with
    // it, or a drag could still find a core list that is no longer drawn.
    act("cat", "solar");
    EXPECT_FALSE(area("card", "1"));
    EXPECT_EQ(p.listRegions.count("solar"), 0u);
    // Opening a section also makes it the current category and records the region of its list for
    // the drags.
    act("cat", "music");
    EXPECT_EQ(p.category, "music");
    EXPECT_EQ(p.listRegions.count("music"), 1u);
    EXPECT_TRUE(area("card", "3"));
    EXPECT_TRUE(area("do", "4"));
    // Row statuses are cut to 30 dp.
    EXPECT_TRUE(shows(">" + ellipsizeText("Comprado", 30, 9.66f) + "<")) << dyn();
    // Keeps the check above meaningful: if the word fitted into 30 dp, the comparison would pass
    // without any cutting.
    EXPECT_NE(ellipsizeText("Comprado", 30, 9.66f), "Comprado");
    EXPECT_TRUE(shows("STR atributo"));
    act("card", "4");
    EXPECT_EQ(p.selectedId, 4);
    EXPECT_TRUE(shows("web/nc-card1-active.png"));
    EXPECT_TRUE(shows("web/nc-sw3.png"));
}

// The band runs from 28.6 to 363.5, which is 334.9 dp high. A box from 20 to 40 keeps 40 - 28.6 =
// 11.40, and one from 355 to 385 keeps 363.5 - 355 = 8.50. Boxes starting at 25 fall on either
// side of the 4 dp limit: a height of 7.5 leaves 3.9 and is dropped, 7.7 leaves 4.1 and is kept.
TEST(NucleusClippedHit, AreasAreCutToTheirBand) {
    struct Case {
        float y, h;
        bool emitted;
        const char* style;  // the kept box, when emitted
    };
    const Case cases[] = {
        {50, 20, true, "top:50.00dp; width:10.00dp; height:20.00dp;"},
        {20, 20, true, "top:28.60dp; width:10.00dp; height:11.40dp;"},
        {25, 7.5f, false, ""},   // under 4 dp left
        {25, 7.7f, true, "height:4.10dp;"},
        {355, 30, true, "top:355.00dp; width:10.00dp; height:8.50dp;"},
        {400, 30, false, ""},
    };
    for (const Case& c : cases) {
        std::string m;
        // The markup is appended to m, so an m that is still empty afterwards means no area was
        // emitted.
        nucleusClippedHit(m, 5, c.y, 10, c.h, 28.6f, 363.5f, "cat", "x");
        EXPECT_EQ(!m.empty(), c.emitted) << c.y << " " << c.h << " " << m;
        if (c.emitted) EXPECT_NE(m.find(c.style), std::string::npos) << m;
    }
}

// ---- drags ----

std::vector<json> manyCores(const char* category, int n) {
    // Ids run from 1 to n and no core is owned, so two calls for different categories produce
    // clashing ids unless the caller shifts one set.
    std::vector<json> out;
    for (int i = 1; i <= n; ++i) out.push_back(core(i, category));
    return out;
}

TEST_F(NucleusShop, ADragScrollsTheCoreListUnderThePressOrTheSectionList) {
    std::vector<json> cores = manyCores("solar", 10);
    for (json& c : manyCores("music", 3)) {
        // Moves the music ids to 101, 102 and 103, clear of the solar cores 1 to 10.
        c["id"] = jsonIntField(c, "id", 0) + 100;
        cores.push_back(c);
    }
    Nucleus& p = shop(cores);
    // Must come before the lookup below, because operator[] would insert an empty region for a
    // missing section and the drags would then start from a made-up position.
    ASSERT_EQ(p.listRegions.count("solar"), 1u);
    const float inList = p.listRegions["solar"].top + 100;
    // A press inside the open core list scrolls that list.
    drag(500, inList, inList - 80);
    // The finger went up by 80 dp, so the list moved by the same 80 and the section list stayed
    // where it was.
    EXPECT_FLOAT_EQ(p.listScroll["solar"], 80.0f);
    EXPECT_FLOAT_EQ(p.scroll, 0.0f);
    // Dragged past its end: the next render brings it back to 10 x 59 + 7.3 - 260.3.
    drag(500, inList, inList - 2000);
    // The raw offset would be 80 + 2000 = 2080, and the limit works out to 590 + 7.3 - 260.3 =
    // 337. The sum is made of rounded floats, hence the tolerance.
    EXPECT_NEAR(p.listScroll["solar"], 10 * 59.0f + 7.3f - 260.3f, 0.01f);
    // A press on the list's margin (outside the core list's columns) scrolls the sections.
    drag(636, 200, 170);
    EXPECT_FLOAT_EQ(p.scroll, 30.0f);
    // Two headers and one open list: 7.3 + 56.3 + 267.8 + 56.3 - 334.9 at most.
    drag(636, 200, -3000);
    // The contents add up to 387.7 dp against a visible height of 334.9, so the section list can
    // move by 52.8 at most, however long the drag.
    EXPECT_NEAR(p.scroll, 7.3f + 56.3f + 267.8f + 56.3f - 334.9f, 0.01f);
    // Outside the list nothing scrolls.
    drag(200, 200, 100);
    EXPECT_NEAR(p.scroll, 7.3f + 56.3f + 267.8f + 56.3f - 334.9f, 0.01f);
}

// Separates a tap with a small slip from a real drag. After 6 dp the next click must still select;
// after 40 dp the next click must be swallowed, even though the list could not move.
TEST_F(NucleusShop, AShortDragStillClicksAndALongOneDoesNot) {
    Nucleus& p = shop({core(1, "solar", true, true), core(2, "solar"), core(3, "solar")});
    const float y = p.listRegions["solar"].top + 70;
    drag(500, y, y - 6);  // 6 dp: no scroll
    EXPECT_FLOAT_EQ(p.listScroll["solar"], 0.0f);
    act("card", "2");
    EXPECT_EQ(p.selectedId, 2);
    drag(500, y, y + 40);  // scrolls nothing (already at the top) but is a drag
    act("card", "3");
    EXPECT_EQ(p.selectedId, 2) << "a click right after a drag went through";
}

// ---- the fortification ----

struct FortCase {
    const char* name;
    // Null means that no fortification document is delivered at all, which is different from a
    // document with missing fields.
    json fort;
    json activeCore;  // null: none loaded under "activeId"
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // How many of the two grow options, ids 1 and 2, have a clickable area; 0 at the highest
    // grade.
    int growAreas;
};
void PrintTo(const FortCase& c, std::ostream* os) { *os << c.name; }

class FortView : public NucleusShop, public ::testing::WithParamInterface<FortCase> {};

TEST_P(FortView, ShowsTheGradeProgressBonusAndOptions) {
    const FortCase& c = GetParam();
    game->openSysPanel("nucleus");
    view();
    // The activeId is always 7, so only a case whose core has that id gives the panel an active
    // core; otherwise the item list is empty.
    json doc = {{"items", c.activeCore.is_null() ? json::array() : json::array({c.activeCore})}, {"activeId", 7}};
    result("initNucleusPanel", true, doc);
    act("menu", "fort");
    // Delivered after the menu click, so the view is first drawn without the document. A null case
    // stays in that state.
    if (!c.fort.is_null()) result("initNucleusFort", true, c.fort);
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << s << "\n" << dyn();
    int n = 0;
    for (const char* id : {"1", "2"}) n += area("fgrow", id);
    EXPECT_EQ(n, c.growAreas);
}

// In the half-way case the progress is 150 - 100 = 50 out of 200 - 100 = 100, so the fill takes 99
// of its 198 dp; the next grade gives 15 + 5 = 20 and the core totals 50 + 15 = 65. Without
// maxGrade a grade of 50 is the highest. When prevPts equals nextPts there is no span to fill, and
// the view shows 0 / 0 with no bar.
const FortCase kForts[] = {
    {"before the document arrives", nullptr, nullptr,
     {">Carregando...<", ">Grau 0<", ">0 / 0<", "Bônus atual: +0 atributo do Núcleo", "Próximo grau: +5 atributo do Núcleo",
      ">10 ouro<", ">200 ouro<", "Ative um Núcleo na Loja: a Fortificação soma no atributo dele."},
     {"background-color:#e7b54a"}, 2},
    {"half way with an active core",
     {{"grade", 3}, {"maxGrade", 10}, {"pts", 150}, {"prevPts", 100}, {"nextPts", 200}, {"bonus", 15},
      {"costIntensive", 12}, {"costAdvanced", 999}},
     core(7, "solar", true, true),
     {">Grau 3/10<", ">50 / 100<", "width:99.00dp", "Bônus atual: +15 Vitalidade", "Próximo grau: +20 Vitalidade",
      ">12 ouro<", ">999 ouro<", "Núcleo ativo | +65 Vitalidade (50 + 15 da Fortificação)", ">Nucleo 7<"},
     {"Ative um Núcleo"}, 2},
    {"the highest grade", {{"grade", 50}, {"pts", 3}}, nullptr,
     {">Máximo<", "Fortificação completa", "width:198.00dp", "opacity: 0.4;"}, {"Próximo grau"}, 0},
    {"no progress draws no fill", {{"grade", 1}, {"pts", 100}, {"prevPts", 100}, {"nextPts", 100}}, nullptr,
     {">0 / 0<"}, {"background-color:#e7b54a"}, 2},
    {"a black core names agility", {{"grade", 1}, {"bonus", 5}}, core(7, "solar", true, true, {{"attributeKey", "black"}}),
     {"Bônus atual: +5 Agilidade", "+55 Agilidade (50 + 5"}, {}, 2},
    {"a highest grade of zero counts as one", {{"grade", 0}, {"maxGrade", 0}}, nullptr, {">Grau 0/1<"}, {}, 2},
};
INSTANTIATE_TEST_SUITE_P(Forts, FortView, ::testing::ValuesIn(kForts),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- the skill scrolls ----

json scroll(const char* key, bool owned, bool on, double price = 120) {
    // The texts are derived from the key, so a test can tell from the markup which scroll's
    // details are showing. Owned and on are independent, which allows the odd state of a scroll
    // that is on but not owned.
    return {{"key", key},     {"name", std::string("Rolo ") + key}, {"short", std::string("curto ") + key},
            {"description", std::string("Efeito de ") + key}, {"price", price}, {"icon", "img/scroll/menu-hab.png"},
            {"owned", owned}, {"on", on}};
}

class ScrollView : public NucleusShop {
protected:
    // Opens the scroll view and answers with the list. A null list sends no answer, leaving the
    // view in its waiting state.
    Nucleus& scrollsWith(const json& list) {
        game->openSysPanel("nucleus");
        view();
        act("menu", "hab");
        if (!list.is_null()) result("initNucleusScrolls", true, json{{"scrolls", list}});
        return *panel();
    }
};

TEST_F(ScrollView, CardsShowStateAndTheSelectedScrollsDetails) {
    Nucleus& p = scrollsWith(json::array({scroll("cleanse", true, true), scroll("matk", true, false),
                                          scroll("patk", false, false, 250), scroll("speed", false, true, 80)}));
    // Cleanse and speed are on, which makes 2; the count goes by "on" alone, since speed is not
    // owned.
    EXPECT_TRUE(shows(">2 ativo(s)  |  2 toques no pergaminho ativa/desativa  |  a cada batalha, 1 ativo é sorteado<"))
        << dyn();
    // The first scroll is selected: a 2 dp frame in its colour, the others 1 dp.
    EXPECT_EQ(p.selectedScroll, "cleanse");
    EXPECT_TRUE(shows("border-width:2dp; border-color:#33b8ff;"));
    EXPECT_TRUE(shows("border-width:1dp; border-color:#c060ff;"));
    EXPECT_TRUE(shows("border-width:1dp; border-color:#ff4a30aa;"));
    // The button's text depends on the state: "Desativar" for one owned and on, "Inativo" for one
    // owned and off, and the bare price for one not owned.
    EXPECT_TRUE(shows(">Desativar<"));
    EXPECT_TRUE(shows(">Inativo<"));
    EXPECT_TRUE(shows(">250<"));
    EXPECT_TRUE(shows("Pergaminho de Habilidade | curto cleanse"));
    EXPECT_TRUE(shows("web/nc-em-equipped.png"));
    // Each scroll has two areas, the card that selects it and the button that acts on it.
    for (const char* key : {"cleanse", "matk", "patk", "speed"}) {
        EXPECT_TRUE(area("scard", key)) << key;
        EXPECT_TRUE(area("sdo", key)) << key;
    }
    // On but not owned: the card shows the price, the details say it is on.
    act("scard", "speed");
    EXPECT_TRUE(shows(">80<")) << dyn();
    EXPECT_TRUE(shows("web/nc-em-equipped.png"));
    EXPECT_TRUE(shows("border-width:2dp; border-color:#3fdc6e;"));
    act("scard", "patk");
    EXPECT_TRUE(shows(">250 ouro<")) << dyn();
    EXPECT_TRUE(shows("web/nc-em-locked.png"));
}

// Zero active scrolls and a loading text are shown, with no state badge because nothing is
// selected yet. The way back must work even if the answer never comes.
TEST_F(ScrollView, BeforeTheListArrivesItSaysSo) {
    scrollsWith(nullptr);
    EXPECT_TRUE(shows(">0 ativo(s)")) << dyn();
    EXPECT_TRUE(shows(">Carregando...<"));
    EXPECT_FALSE(shows("web/nc-em-"));
    EXPECT_TRUE(area("back", ""));
}

// Seven scrolls are enough to need a third row. The expected top is an exact position, so a change
// to the cards' height or spacing has to be followed here.
TEST_F(ScrollView, TheThirdRowStartsBelowTheSecond) {
    json list = json::array();
    for (int i = 0; i < 7; ++i) list.push_back(scroll(("k" + std::to_string(i)).c_str(), false, false));
    scrollsWith(list);
    EXPECT_TRUE(shows("left:14.00dp; top:197.47dp;")) << dyn();
}

}  // namespace
}  // namespace nucleus_shop
}  // namespace qz::test
