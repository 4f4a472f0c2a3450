// The feather, contract and handbook tabs as they are drawn from the
// service's documents: which pictures, texts and click areas the document
// holds, and where.
#include "PetEvolutionFixture.h"

#include <cstdlib>
#include <map>

#include "game/GameHelpers.h"
#include "panels/PanelText.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Opens the pet evolution panel with service documents made up in each test, switches to a tab and
// examines the markup generated under #dyn. Pictures are recognised by their written position,
// labels by their exact text, and click areas by their data-act and data-id attributes. Small
// builders supply a valid document, and each test overrides just the fields it is about. The usual
// order is to open with a document, act to choose the tab, and then read. The helpers query the
// document again on each call, so they see the state after the latest action.
struct Placed {
    std::string src;
    float left = 0, top = 0;
};

// Reads the number after the first occurrence of the key, which has to include its colon. strtof
// stops at the unit, so "left:170.49px" with "left:" gives 170.49. A missing key gives -1.
float styleValue(const std::string& style, const char* key) {
    const std::size_t at = style.find(key);
    return at == std::string::npos ? -1.0f : std::strtof(style.c_str() + at + std::string(key).size(), nullptr);
}

class PetEvolutionBodiesTest : public PetEvolutionTest {
protected:
    std::vector<Placed> images() {
        std::vector<Rml::Element*> list;
        panel()->document->QuerySelectorAll(list, "#dyn img");
        std::vector<Placed> out;
        for (Rml::Element* e : list) {
            // The position is taken from the inline style text, not from the layout, so it can be
            // compared directly with the numbers the markup was written with.
            const std::string style = e->GetAttribute("style");
            out.push_back({e->GetAttribute("src"), styleValue(style, "left:"),
                           styleValue(style, "top:")});
        }
        return out;
    }
    // Returns the source of the first picture at this position, or an empty text when there is
    // none. The tolerance of 0.01 absorbs the rounding between the written decimals and a float.
    std::string imageAt(float left, float top) {
        for (const Placed& p : images())
            if (std::abs(p.left - left) < 0.01f && std::abs(p.top - top) < 0.01f) return p.src;
        return {};
    }
    // The colour of the label showing `text` (at `left` when that is given);
    // empty when no label does.
    std::string colourOf(const std::string& text, float left = -1) {
        std::vector<Rml::Element*> labels;
        panel()->document->QuerySelectorAll(labels, "#dyn .tx");
        for (Rml::Element* e : labels) {
            const std::string style = e->GetAttribute("style");
            // The label's whole inner markup must equal the text, so a label that merely contains
            // it does not count. A negative left, the default, accepts any position.
            if (e->GetInnerRML() != text || (left >= 0 && std::abs(styleValue(style, "left:") - left) > 0.01f))
                continue;
            const std::size_t at = style.find("color:");
            // "?" means the label exists but names no colour, which keeps that apart from the
            // empty result for a missing label.
            if (at == std::string::npos) return "?";
            std::size_t from = style.find('#', at);
            // Seven characters cover "#" and six hex digits; an alpha part after them is dropped.
            return from == std::string::npos ? "?" : style.substr(from, 7);
        }
        return {};
    }
    // A plain search in the markup. Callers put > and < around a text to demand a complete one:
    // ">1/4<" does not match "11/40".
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // The style of the click area of (act, id); empty when there is none.
    std::string areaStyle(const std::string& act, const std::string& id) {
        Rml::Element* e = find("[data-act=" + act + "][data-id=\"" + id + "\"]");
        return e ? e->GetAttribute("style") : std::string();
    }
};

json tabDoc(json extra) {
    json doc = {{"flag", true}, {"level", 130}, {"minLevel", 120}, {"pets", json::array()}};
    // Replaces whole top-level keys, so a caller's "pets" takes the place of the empty list while
    // the level of 130 still passes the minimum of 120.
    doc.update(extra);
    return doc;
}

json featheredPet(json feather) {
    json pet = evoPet(7, 1, 1.236, "feather");
    pet["petName"] = "Fênix";
    pet["feather"] = std::move(feather);
    return pet;
}

// ---- feather ----

TEST_F(PetEvolutionBodiesTest, FeatherNodesShowTheCurrentLapUpToTheStageAndThePreviousOneAfter) {
    static const char* const kIcon[] = {"4130220000209", "4130220000210", "4130220000211"};
    // These positions are the only link between a picture and its node, so they have to match the
    // panel's drawing within the tolerance of imageAt.
    static const float kNode[9][2] = {{170.49f, 86.98f}, {194.05f, 126.84f}, {186.80f, 169.42f},
                                      {154.19f, 196.60f}, {109.80f, 196.60f}, {76.28f, 169.42f},
                                      {69.03f, 126.84f},  {92.58f, 87.89f},   {132.44f, 74.30f}};
    const struct {
        int round, stage;
        int laps[9];  // -1: no picture
    } rows[] = {
        {2, 4, {2, 2, 2, 2, 1, 1, 1, 1, 1}},
        {0, 3, {0, 0, 0, -1, -1, -1, -1, -1, -1}},
        {5, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {1, 99, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    // Nodes below the stage show the picture of the current round, the others that of the round
    // before, and pictures stop at index 2. Round 2 at stage 4 gives four nodes with 2 and five
    // with 1. Round 0 has no earlier lap, so the nodes from the stage on stay empty. Round 5 at
    // stage 0 would need lap 4 and is held at 2. Stage 99 simply covers all nine nodes.
    for (const auto& row : rows) {
        openWith(tabDoc({{"pets", {featheredPet({{"round", row.round}, {"stage", row.stage}})}}}));
        act("tab", "1");
        for (int i = 0; i < 9; ++i) {
            // A lap of -1 expects the empty text that imageAt returns when no picture stands at
            // that place.
            const std::string want = row.laps[i] < 0 ? "" : iconImagePath(kIcon[row.laps[i]]);
            EXPECT_EQ(imageAt(kNode[i][0], kNode[i][1]), want)
                << "round " << row.round << " stage " << row.stage << " node " << i;
        }
    }
}

TEST_F(PetEvolutionBodiesTest, FeatherValuesCostColourRateAndProtectionNotice) {
    // The arrays are short or hold a text on purpose, so that missing and unreadable entries are
    // drawn as 0 alongside the good ones.
    const json base = {{"round", 1},           {"stage", 4},          {"costNP", 100}, {"rate", 65},
                       {"protectNeed", 2},     {"apt", {1320, "x"}}, {"bonus", {40}}, {"delta", {8, 7}}};
    const struct {
        const char* name;
        json change;
        double np;
        const char* costColour;
        bool rate, notice;
    } rows[] = {
        {"enough", json::object(), 100, "#00ff00", true, true},
        {"oneShort", json::object(), 99, "#ff0000", true, true},
        {"top", {{"top", true}}, 1000, "#ff0000", false, false},
        {"lockedStage", {{"stage", 6}}, 1000, "#00ff00", true, false},
        {"noPrayersNeeded", {{"protectNeed", 0}}, 1000, "#00ff00", true, false},
    };
    // A balance equal to the cost is enough: 100 against 100 is green, 99 is red. At the top the
    // cost reads 0 but is red even with 1000 available, and the rate and the notice disappear. The
    // notice also goes at stage 6 and when no protection items are needed.
    for (const auto& row : rows) {
        json feather = base;
        feather.update(row.change);
        openWith(tabDoc({{"npPnt", row.np}, {"pets", {featheredPet(feather)}}}));
        act("tab", "1");
        const bool top = row.change.contains("top");
        // The position singles out the cost label, since "0" or "100" alone could belong to
        // another label on the tab.
        EXPECT_EQ(colourOf(top ? "0" : "100", 428.80f), row.costColour) << row.name << "\n" << dyn();
        EXPECT_EQ(has(">65%<"), row.rate) << row.name;
        EXPECT_EQ(has("Este Consumo<span style=\"position: static; color:#ff0000;\">2</span>a Para evitar"),
                  row.notice)
            << row.name;
        // Values: a text element reads 0, a missing one 0; the gain column is
        // 0 at the top.
        EXPECT_TRUE(has(">1320<")) << row.name;
        EXPECT_TRUE(has(">+40<") && has(">+0<")) << row.name;
        // The gain of 8 comes from "delta" and is replaced at the top, while the bonus of 40 above
        // is shown in each row.
        EXPECT_EQ(has(">+8<"), !top) << row.name;
        EXPECT_TRUE(has(">1.24<")) << row.name;  // growth 1.236, two decimals
        // The click area stays in place in each state, even at the top or when the balance is too
        // small.
        EXPECT_NE(find("[data-act=feather]"), nullptr) << row.name;
    }
}

TEST_F(PetEvolutionBodiesTest, FeatherWithoutAPetKeepsTheAlwaysDrawnPartsAndTheNextStepNeedsVip) {
    // The document does hold a pet, but one built with "evolution" rather than "feather". The tab
    // therefore offers no feather action, yet still draws the balance, the 1/1 text and the
    // protect and astro areas.
    openWith(tabDoc({{"npPnt", 321}, {"pets", {evoPet(1, 1, 1, "evolution")}}}));
    act("tab", "1");
    EXPECT_EQ(find("[data-act=feather]"), nullptr);
    EXPECT_EQ(find("[data-act=featherNext]"), nullptr);
    EXPECT_TRUE(has("#000000a0"));
    EXPECT_TRUE(has(">321<"));
    EXPECT_TRUE(has(">1/1<"));
    EXPECT_NE(find("[data-act=protect]"), nullptr);
    EXPECT_NE(find("[data-act=astro]"), nullptr);
    // The prayer's tooltip item is registered with the count as a whole number.
    EXPECT_NE(find("#dyn img[data-tip]"), nullptr) << dyn();

    // A null level counts like 0. The click area and its button picture have to appear and vanish
    // together.
    for (const auto& [pm, shown] : std::vector<std::pair<json, bool>>{{1, true}, {0, false}, {json(), false}}) {
        openWith(tabDoc({{"pmLevel", pm}, {"pets", {featheredPet(json::object())}}}));
        act("tab", "1");
        EXPECT_EQ(find("[data-act=featherNext]") != nullptr, shown) << pm.dump();
        EXPECT_EQ(has("petevo-feather-petevo-nextbtn.png"), shown) << pm.dump();
    }
    // The protection check follows the toggle.
    act("protect");
    EXPECT_TRUE(has(">✓<"));
    act("protect");
    EXPECT_FALSE(has(">✓<"));
}

// ---- contract ----

TEST(PetContractText, NamesThePropertyAndAddsTheClassFiveExtra) {
    // The outer keys are levels written as text, and the digit in "prop1" to "prop4" is the kind.
    // One amount is a text, and the last two rows are an empty object and a plain text, to cover
    // badly shaped tables.
    const json table = {{"1", {{"prop1", 1}, {"propNum1", 0.5}}},
                        {"3", {{"prop3", 4}, {"propNum3", "3.5"}}},
                        {"7", {{"prop2", 11}, {"propNum2", 3}, {"extraNum2", 1.25}}},
                        {"8", {{"prop4", 7}, {"propNum4", 12}}},
                        {"9", json::object()},
                        {"10", "texto"}};
    const struct {
        int kind, level;
        double classId;
        const char* text;
    } rows[] = {
        {1, 1, 0, "HP+0.50%"},          {3, 3, 0, "Ataque Físico+3.50%"},  {2, 7, 5, "Velocidade+4.25%"},
        {2, 7, 4, "Velocidade+3.00%"}, {4, 8, 0, "7+12.00%"},             {1, 0, 0, ""},
        {1, -1, 0, ""},                 {1, 2, 0, ""},                     {1, 9, 0, ""},
        {1, 10, 0, ""},                 {4, 1, 0, "0+0.00%"},
    };
    // The extra is added for class 5 only: level 7 gives 3 + 1.25 = 4.25 there and 3.00 for class
    // 4. A property without a name is written as its number, as in "7+12.00%". Level 0, negative
    // levels, missing levels and empty or non-object rows give an empty text, but a filled row
    // that lacks the asked kind gives "0+0.00%".
    for (const auto& row : rows)
        EXPECT_EQ(PetEvolution::contractPropText(table, row.kind, row.level, row.classId), row.text)
            << row.kind << " " << row.level << " " << row.classId;
    EXPECT_EQ(PetEvolution::contractPropText(json("texto"), 1, 1, 0), "");
}

TEST_F(PetEvolutionBodiesTest, ContractRingsAndTextsFollowTheLevelAndExperience) {
    json table = json::object();
    // Only level 13 asks for 120 experience, and reqNum equals the level. A panel at level 12 that
    // took its requirements from row 12 instead of row 13 would therefore show the wrong numbers.
    for (int level = 1; level <= 50; ++level)
        table[std::to_string(level)] = {{"reqExp", level == 13 ? 120 : 100}, {"reqNum", level}, {"prop1", 1},
                                        {"propNum1", 0.5 * level}};
    const struct {
        const char* name;
        json state;
        // Number of the large ring picture, the experience as a percentage: 30 of 120 gives 25,
        // and 204 of 120 is held at 100. With no experience it is still 1, the first picture.
        int big;
        // Number of the small ring picture, the level as a share of the 50 levels: 12 gives 24,
        // and 77 is held at 100. Level 0 and negative levels use picture 1.
        int circle;
        const char* title;
        const char* exp;
        const char* now;
        const char* next;
        const char* items;
    } rows[] = {
        {"start", {{"hp", 0}}, 1, 1, "HP Contrato lv0", "0/100", "Nenhum", "HP+0.50%", "1"},
        {"quarter", {{"hp", 12}, {"hpExp", 30}}, 25, 24, "HP Contrato lv12", "30/120", "HP+6.00%", "HP+6.50%", "13"},
        {"over", {{"hp", 12}, {"hpExp", 204}}, 100, 24, "HP Contrato lv12", "204/120", "HP+6.00%", "HP+6.50%", "13"},
        {"top", {{"hp", 50}, {"hpExp", 7}}, 100, 100, "HP Contrato lv50", "100/100", "HP+25.00%",
         "Nível mais alto atingido", "-"},
        {"aboveTop", {{"hp", 77}}, 100, 100, "HP Contrato lv77", "100/100", "", "Nível mais alto atingido", "-"},
        {"negative", {{"hp", -3}}, 1, 1, "HP Contrato lv-3", "0/0", "Nenhum", "", "0"},
    };
    // At level 50 there is no next row, so the experience reads as full, 100/100, and the stored 7
    // is not shown. Level 77 has no row of its own either, which leaves the current bonus empty.
    // The title writes the level as received, even 77 or -3.
    for (const auto& row : rows) {
        openWith(tabDoc({{"contract", {{"state", row.state}, {"table", table}}}}));
        act("tab", "2");
        act("type", "1");
        EXPECT_EQ(imageAt(344.01f, 121.51f), "/flash-hud/petevo/big1_" + std::to_string(row.big) + ".png?v=1")
            << row.name;
        EXPECT_EQ(imageAt(147.45f, 89.35f), "/flash-hud/petevo/circle1_" + std::to_string(row.circle) + ".png?v=1")
            << row.name;
        for (const char* text : {row.title, row.exp, row.now, row.next, row.items})
            EXPECT_TRUE(has(std::string(">") + text + "<")) << row.name << ": " << text << "\n" << dyn();
    }
}

TEST_F(PetEvolutionBodiesTest, ContractWithoutDataShowsEmptyBonusesAndEveryClickArea) {
    // A null, a number and an object whose members have the wrong types must all be treated as a
    // contract with no progress.
    for (const json& contract : {json(), json(5), json({{"state", "x"}, {"table", {1, 2}}})}) {
        openWith(tabDoc({{"contract", contract}, {"contractNum", 9}}));
        act("tab", "2");
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NE(find("[data-act=type][data-id=\"" + std::to_string(i) + "\"]"), nullptr) << i;
            EXPECT_TRUE(has("circle" + std::to_string(i) + "_1.png")) << i;
        }
        for (const char* text : {">HP+0.00%<", ">Velocidade+0.00%<", ">AtaqueF+0.00%<", ">AtaqueM+0.00%<", ">0/0<",
                                 ">9<", ">Nenhum<"})
            EXPECT_TRUE(has(text)) << contract.dump() << " " << text;
        EXPECT_NE(find("[data-act=contract][data-id=\"1\"]"), nullptr);
        EXPECT_NE(find("[data-act=contract][data-id=\"10\"]"), nullptr);
        EXPECT_NE(find("[data-act=autobuy]"), nullptr);
        EXPECT_FALSE(has(">✓<"));
    }
    // The last document of the loop is still open, so the change of kind is checked on badly
    // shaped data too.
    act("type", "2");
    EXPECT_TRUE(has(">Velocidade Contrato lv0<"));
    EXPECT_TRUE(has("big2_1.png"));
    act("autobuy");
    EXPECT_TRUE(has(">✓<"));
}

// ---- handbook ----

json handbookMonster(long long id, const char* name, double infused, bool on = false) {
    // The need is fixed at 1500, so tests can work out what is missing: 300 infused leaves 1200.
    return {{"id", id}, {"name", name}, {"need", 1500}, {"activedNum", infused}, {"actived", on}};
}

json handbookDoc(json extra) {
    // There is no minLevel here; level 80 is enough because the book then opens at 70.
    json doc = {{"flag", true}, {"level", 80}, {"npPnt", 10}, {"series", json::array()}};
    doc.update(extra);
    return doc;
}

TEST_F(PetEvolutionBodiesTest, HandbookWaitsForItsDocumentAndOpensAtItsLevel) {
    const struct {
        json book;
        const char* shown;
    } rows[] = {
        {json::object(), ">Carregando...<"},
        {{{"flag", true}, {"level", 69}}, "O Livro da Evolução abre no nível 70."},
        {{{"flag", true}, {"level", 89}, {"minLevel", 90}}, "abre no nível 90."},
        {{{"flag", true}, {"level", 70}}, ">Visão geral<"},
        {{{"flag", true}, {"level", 90}, {"minLevel", 90}}, ">Visão geral<"},
    };
    // An empty document means the answer has not come yet and shows the loading text. Without a
    // minLevel the limit is 70: level 69 is refused and 70 accepted. With a minLevel of 90, level
    // 89 is refused and 90 accepted.
    for (const auto& row : rows) {
        openWith(tabDoc(json::object()), row.book);
        act("tab", "3");
        EXPECT_TRUE(has(row.shown)) << row.book.dump() << "\n" << dyn();
        // The comparison goes through std::string so that it compares characters, not pointers.
        // The line with the natural power may appear only together with the opened book.
        EXPECT_EQ(has("Poder Natural: "), std::string(row.shown) == ">Visão geral<") << row.book.dump();
    }
}

TEST_F(PetEvolutionBodiesTest, HandbookListOpensOneSeriesColoursItsMonstersAndStaysInsideItsBox) {
    json many = json::array();
    // Forty monsters are more than the list's box can hold, which forces the cut-off checked at
    // the end.
    for (int i = 0; i < 40; ++i) many.push_back(handbookMonster(9000 + i, "Muitos", 0));
    // Larger than any 32-bit number, so an id squeezed into 32 bits on its way through the markup
    // and the click would come back changed.
    const long long big = 5000000000LL;
    const json series = {{{"kind", 3},
                          {"name", "Dragões"},
                          {"complete", true},
                          {"active", 1},
                          {"total", 3},
                          {"monsters", {handbookMonster(big, "Ativo", 1500, true), handbookMonster(2, "Meio", 10), handbookMonster(3, "Nada", 0)}}},
                         {{"kind", 4}, {"name", "Longa"}, {"monsters", many}}};
    PetEvolution& p = openWith(tabDoc(json::object()), handbookDoc({{"series", series}}));
    act("tab", "3");
    EXPECT_TRUE(has(">+ Dragões<") && has(">+ Longa<"));
    EXPECT_EQ(find("[data-act=bkMon]"), nullptr);  // no series open yet
    click("[data-act=bkKind][data-id=\"3\"]");
    EXPECT_EQ(p.bookKind, 3);
    EXPECT_TRUE(has(">- Dragões<"));
    // The colour follows the progress: activated, partly infused (10 of 1500) and untouched.
    EXPECT_EQ(colourOf("Ativo"), "#7dff7d");
    EXPECT_EQ(colourOf("Meio"), "#ffd27a");
    EXPECT_EQ(colourOf("Nada"), "#b9b9b9");
    // A 64-bit id is written whole.
    click("[data-act=bkMon][data-id=\"5000000000\"]");
    EXPECT_EQ(p.bookMonsterId, big);
    // The series clicked again while a monster is open goes back to the series.
    click("[data-act=bkKind][data-id=\"3\"]");
    EXPECT_EQ(p.bookKind, 3);
    EXPECT_EQ(p.bookMonsterId, 0);

    // The long series: its rows stop at the bottom of the list's box.
    click("[data-act=bkKind][data-id=\"4\"]");
    std::vector<Rml::Element*> rows;
    p.document->QuerySelectorAll(rows, "[data-act=bkMon]");
    // Without this stop an empty result would pass the loop below with nothing checked.
    ASSERT_FALSE(rows.empty());
    // Fewer than 40 areas means that surplus rows are left out of the document, not merely hidden.
    EXPECT_LT(rows.size(), 40u);
    for (Rml::Element* row : rows) {
        const std::string style = row->GetAttribute("style");
        EXPECT_LE(styleValue(style, "top:") + styleValue(style, "height:"), 390.0f) << style;
    }
}

TEST_F(PetEvolutionBodiesTest, HandbookSeriesWithoutAKindCountsAsOpenWhileNoneIsChosen) {
    // A missing kind reads the same as the panel's "nothing chosen" state, so the series is
    // already unfolded without a click.
    openWith(tabDoc(json::object()), handbookDoc({{"series", {{{"name", "Sem tipo"}, {"monsters", {handbookMonster(8, "Oito", 0)}}}}}}));
    act("tab", "3");
    EXPECT_TRUE(has(">- Sem tipo<"));
    EXPECT_NE(find("[data-act=bkMon][data-id=\"8\"]"), nullptr);
    // Highlighted together with the overview row.
    const std::string body = dyn();
    int lit = 0;
    // Counts each use of the highlight colour; the search resumes one character after the last hit
    // so that it moves on.
    for (std::size_t at = body.find("#3a2f16"); at != std::string::npos; at = body.find("#3a2f16", at + 1)) ++lit;
    EXPECT_EQ(lit, 2);
}

TEST_F(PetEvolutionBodiesTest, HandbookSeriesPaneShowsTenCellsButEveryOwnBonus) {
    json monsters = json::array();
    for (int i = 1; i <= 12; ++i) {
        json m = handbookMonster(i, ("M" + std::to_string(i)).c_str(), 0, i == 1);
        // Monsters 11 and 12 fall outside the ten cells but have bonuses of 110 and 120, which
        // shows that the bonus list is not cut along with the grid.
        if (i == 1 || i >= 11) m["bonus"] = {{"name", "HP"}, {"propNum", 10 * i}};
        monsters.push_back(m);
    }
    monsters[0]["iconCode"] = "4130220000301";
    // The series bonus is an object, not an array. nlohmann's default objects are sorted by key,
    // so "a" comes before "b" and the joined text has a fixed order.
    json series = {{{"kind", 2}, {"name", "Doze"}, {"monsters", monsters}, {"bonus", {{"a", {{"name", "Defesa"}, {"propNum", 5}}},
                                                                                     {"b", {{"name", "Mira"}, {"propNum", 2}}}}}}};
    openWith(tabDoc(json::object()), handbookDoc({{"series", series}}));
    act("tab", "3");
    act("bkKind", "2");
    // 12 rows in the list and 10 grid cells in the pane.
    std::vector<Rml::Element*> cells;
    panel()->document->QuerySelectorAll(cells, "[data-act=bkMon]");
    EXPECT_EQ(cells.size(), 22u);
    EXPECT_TRUE(has(">M1: HP +10<") && has(">M11: HP +110<") && has(">M12: HP +120<"));
    EXPECT_TRUE(has(">Defesa +5, Mira +2<"));
    EXPECT_TRUE(has(">Ativar todos os monstros da série dá:<"));
    // Only the activated monster shows its icon; the rest a question mark.
    EXPECT_EQ(imageAt(188 + 16, 58 + 6 + 22), iconPath("4130220000301"));
    // The question marks are text, so the one activated monster accounts for the only picture.
    EXPECT_EQ(images().size(), 1u);
    // A series without a bonus of its own says so.
    series[0].erase("bonus");
    // The chosen series survives the new document: its pane shows the changed text without another
    // click.
    push("onGetPetHandbookData", json::array({handbookDoc({{"series", series}})}));
    EXPECT_TRUE(has(">Esta série não dá bônus de série.<"));
}

TEST_F(PetEvolutionBodiesTest, HandbookOverviewListsSeriesAndSummedBonusesInTwoColumns) {
    const json bonuses = {{{"name", "A"}, {"propNum", 1}}, {{"name", "B"}, {"propNum", 2}}, {{"name", "C"}, {"propNum", 3}}};
    openWith(tabDoc(json::object()),
             handbookDoc({{"total", 4}, {"active", 1}, {"totalBonus", bonuses},
                      {"series", {{{"kind", 1}, {"name", "Uma"}, {"complete", true}, {"active", 2}, {"total", 2}}}}}));
    act("tab", "3");
    EXPECT_TRUE(has(">1/4<") && has(">2/2<"));
    const std::map<std::string, std::pair<float, float>> where = {
        {"A +1", {188, 0}}, {"B +2", {188 + 167, 0}}, {"C +3", {188, 13}}};
    std::vector<Rml::Element*> labels;
    panel()->document->QuerySelectorAll(labels, "#dyn .tx");
    // Negative means not set yet. The first matching label becomes the base line, so a bonus of
    // the upper line has to be found before "C +3".
    float firstTop = -1;
    int seen = 0;
    for (Rml::Element* e : labels) {
        auto it = where.find(e->GetInnerRML());
        if (it == where.end()) continue;
        const std::string style = e->GetAttribute("style");
        if (firstTop < 0) firstTop = styleValue(style, "top:");
        EXPECT_NEAR(styleValue(style, "left:"), it->second.first, 0.01) << it->first;
        EXPECT_NEAR(styleValue(style, "top:") - firstTop, it->second.second, 0.01) << it->first;
        ++seen;
    }
    // Catches a bonus that is missing, since labels with other texts are skipped without a
    // failure.
    EXPECT_EQ(seen, 3);
    // A text in place of the bonus list is treated like an empty list.
    push("onGetPetHandbookData", json::array({handbookDoc({{"totalBonus", "x"}})}));
    EXPECT_TRUE(has(">Nenhum ainda.<"));
}

TEST_F(PetEvolutionBodiesTest, HandbookMonsterPaneOffersTheCostTheGoldActionAsksFor) {
    const struct {
        double infused;
        json rate, pm;
        const char* gold;  // nullptr: no gold button
        const char* left;
    } rows[] = {
        {300, 5, 1, "Ativar (240 ouro)", ">Faltam 1200.<"},
        {1498, 5, 1, "Ativar (1 ouro)", ">Faltam 2.<"},
        {300, 1.5, 1, "Ativar (1200 ouro)", ">Faltam 1200.<"},
        {300, json(), 1, "Ativar (240 ouro)", ">Faltam 1200.<"},
        {300, 5, 0, nullptr, ">Faltam 1200 de Poder Natural.<"},
        {1500, 5, 0, nullptr, ">Faltam 0 de Poder Natural.<"},
    };
    // The cost is the missing power divided by the rate: 1200 / 5 = 240. A remainder of 2 would
    // come to 0.4 but costs 1. The rate counts by its whole part, so 1.5 acts as 1 and costs 1200,
    // and a null rate acts as 5. A pmLevel of 0 removes the gold button and changes the wording of
    // the remainder.
    for (const auto& row : rows) {
        openWith(tabDoc(json::object()),
                 handbookDoc({{"pmLevel", row.pm},
                          {"goldRate", row.rate},
                          {"gold", 100000},
                          {"series", {{{"kind", 1}, {"monsters", {handbookMonster(77, "Lobo", row.infused)}}}}}}));
        act("tab", "3");
        act("bkMon", "77");
        // Infusing is offered even with nothing left to fill, because the monster in the last row
        // is full but not activated.
        EXPECT_NE(find("[data-act=bkInfuse]"), nullptr);
        EXPECT_TRUE(has(row.left)) << row.infused << "\n" << dyn();
        EXPECT_EQ(find("[data-act=bkGold]") != nullptr, row.gold != nullptr);
        if (!row.gold) continue;
        EXPECT_TRUE(has(std::string(">") + row.gold + "<")) << row.gold;
        act("bkGold");
        // "Ativar (" is 8 characters long, so the cost runs from index 8 to the next space:
        // "Ativar (240 ouro)" gives "240". The question must name the same amount as the button.
        const std::string cost = std::string(row.gold).substr(8, std::string(row.gold).find(' ', 8) - 8);
        EXPECT_NE(modalMessage(*game).find("Gastar " + cost + " de ouro"), std::string::npos) << modalMessage(*game);
        // Declining closes the question before the next row opens the panel again.
        clickModal(*game, "no");
    }
}

TEST_F(PetEvolutionBodiesTest, HandbookMonsterPaneShowsTheDetailsOnceActivated) {
    json on = handbookMonster(5, "Serpe", 1500, true);
    on["bonus"] = {{"name", "HP"}, {"propNum", 900}};
    on["info"] = {{"typeName", "Dragão"},
                  {"elementName", "Fogo"},
                  {"useLv", 60},
                  {"apt", {{"aptStrength", {12, 18.5}}, {"aptAgility", {12}}, {"aptEnergy", "x"}}},
                  {"skills", {{{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}}}};
    json bare = handbookMonster(6, "Vazio", 1500, true);
    // A text where the details object belongs: names come out empty, the level as 0 and the skills
    // as none.
    bare["info"] = "texto";
    PetEvolution& p = openWith(tabDoc(json::object()), handbookDoc({{"series", {{{"kind", 1}, {"monsters", {on, bare}}}}}}));
    act("tab", "3");
    act("bkMon", "5");
    for (const char* text : {">Dragão / Fogo<", ">60<", ">Nenhum<", ">Não é possível capturar<", ">12 ~ 18.5<",
                             ">Habilidades: A, B, C<", ">Já ativado<", ">1500/1500<",
                             ">Ativado, o mascote em batalha ganha HP +900<"})
        EXPECT_TRUE(has(text)) << text << "\n" << dyn();
    // An activated monster has nothing left to infuse, so that area is gone.
    EXPECT_EQ(find("[data-act=bkInfuse]"), nullptr);
    EXPECT_TRUE(has(">?<"));  // activated, but without an icon code
    act("bkMon", "6");
    for (const char* text : {"> / <", ">0<", ">Habilidades: Nenhuma<",
                             ">Este monstro não dá bônus próprio (conta para a série).<"})
        EXPECT_TRUE(has(text)) << text;
    // A selection the new document no longer holds is dropped on the rebuild.
    push("onGetPetHandbookData", json::array({handbookDoc({{"series", json::array()}})}));
    EXPECT_EQ(p.bookMonsterId, 0);
    // After the selection was dropped, going back must still lead to the book's front view.
    act("bkBack");
    EXPECT_TRUE(has(">Livro da Evolução<"));
}

}  // namespace
}  // namespace qz::test
