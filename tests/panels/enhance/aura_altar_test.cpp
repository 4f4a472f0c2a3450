// The aura altar: its number and grade texts on tables of cases, and the
// panel opened by its key in a game of the fake service, fed the altar
// document and the outcomes of its calls the way the network thread delivers
// them and clicked through its document.
#include "ForjaFixture.h"

#include "panels/enhance/AuraAltar.h"

#include <regex>

#include "support/ScrollBarPixels.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Formatting and parsing rules that need no panel or service, each as a table whose failure
// message names the value that broke it.
TEST(AuraAltarRules, DecimalCommaAndGradeNames) {
    const struct {
        double value;
        // A null text marks the value whose exact digits are not compared, only the length of the
        // result. The others show one decimal after a comma. 99.96 rounds up into a third whole
        // digit, and -1.25, which a double holds exactly, goes to the even neighbour, -1,2.
        const char* text;
    } numbers[] = {{12.5, "12,5"}, {3, "3,0"}, {0, "0,0"}, {-1.25, "-1,2"}, {99.96, "100,0"}, {1e300, nullptr}};
    for (const auto& c : numbers) {
        const std::string got = fmtDecimalComma(c.value);
        if (c.text)
            EXPECT_EQ(got, c.text) << c.value;
        else
            EXPECT_LE(got.size(), 31u);  // cut as a 32-byte buffer would
    }
    const struct {
        int grade;
        const char* name;
    } grades[] = {{-3, ""}, {0, ""}, {1, "Prata"}, {4, "Jade"}, {6, "Safira"}, {8, "Ametista"}, {9, "Solar"},
                  {10, "Prismática"}, {14, "Prismática"}};
    // The text is compared, not the pointer. Grades below 1 have an empty name, and grades past 10
    // keep the tenth one, so an out-of-range grade still yields a string that can be printed.
    for (const auto& c : grades) EXPECT_STREQ(auraGradeName(c.grade), c.name) << c.grade;
    // The JSON library compares integers and floats by value, so 3.0 here would also match a count
    // stored as the integer 3.
    EXPECT_EQ(materialTipJson("4030200990102", "Selo de Preservação", 3),
              (json{{"name", "Selo de Preservação"}, {"iconCode", "4030200990102"}, {"stackNum", 3.0}}));
    // Only a JSON object passes through. The first case of the loop below is a string whose text
    // happens to be an object: it is not parsed a second time and gives an empty object, like the
    // array, the null and the number.
    EXPECT_EQ(jsonObjectOrEmpty(json::parse(R"({"a":1})")), json::parse(R"({"a":1})"));
    for (const char* v : {R"("{\"a\":1}")", "[1]", "null", "7"}) EXPECT_EQ(jsonObjectOrEmpty(json::parse(v)), json::object()) << v;
}

// A red armour piece; `grade` and `next` as the service sends them.
json piece(int sid, std::int64_t iid, const std::string& name, int grade = 0, bool eligible = true) {
    // Many expected texts in the tests below come from these defaults: gauge 0.4 reads as 40%, and
    // sublimeId 50 goes with the rows that begin with +50. Changing one means changing those texts
    // too.
    json p = {{"sid", sid},           {"iid", iid},          {"name", name},  {"iconCode", "40100001"},
              {"templateId", 4100},   {"color", 4},          {"grade", grade}, {"eligible", eligible},
              {"sublimeId", 50},      {"gauge", 0.4},        {"lines", json::array()}};
    // A piece at grade 10 has no next step, so the whole object is absent rather than zeroed.
    // Below that, canCrack is false only for grades under 1, which is what separates the safe
    // first step from those that can fall back a grade.
    if (grade < 10)
        p["next"] = {{"rate", 12.5}, {"guaranteeAt", 7}, {"canCrack", grade >= 1}, {"essence", 3}, {"silver", 1500}};
    return p;
}

// A whole altar document around the given pieces. The amounts are the stock that the cost lines
// quote: 12 essence, 5 rewrite scrolls, and a rewrite that costs 1, or 1 + 2 = 3 with a line
// locked. Both lists are taken by value and moved in, so a caller may go on using its own copy.
json altarDoc(json equipped, json bag = json::array()) {
    return {{"equipped", std::move(equipped)},
            {"bag", std::move(bag)},
            {"materials", {{"essence", 12}, {"seal", 2}, {"rewrite", 5}, {"fragment", 9}}},
            {"weather", {{"kind", "rain"}, {"night", true}}},
            {"manto", {{"count", 2}}},
            {"rules", {{"rewriteCost", 1}, {"rewriteLockExtra", 2}}},
            {"money", 1234567}};
}

// Two ways to look at the panel: count() asks the parsed document for elements, while has() and
// occurrences() search the markup text from dyn(). A pattern such as ">Botas<" therefore matches a
// complete text between two tags and not a longer name that contains it.
class AuraAltarTest : public ForjaTest {
protected:
    AuraAltar& openAltar() { return open<AuraAltar>("aura-altar"); }
    // Delivers the document as a successful answer to the panel's own request, which makes the
    // panel settle its pick and draw again.
    void altar(const json& doc) { result("auraGetData", true, doc); }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    int occurrences(const std::string& pattern) {
        // The markup needs a named copy: the regex iterators keep pointing into the string they
        // walk, and a temporary would be gone before the count is done.
        const std::string d = dyn();
        const std::regex re(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(d.begin(), d.end(), re), std::sregex_iterator()));
    }
};

TEST_F(AuraAltarTest, OpensFromItsTileAsksForTheAltarAndShowsTheLoadingLine) {
    AuraAltar& p = openAltar();
    // The request carries one argument, a null, so the expected value is an array inside the list
    // of calls.
    EXPECT_EQ(calls("auraGetData"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(has("Acendendo o altar..."));
    EXPECT_TRUE(has("ALTAR DA AURA"));
    // While loading, the close button is the only button, so nothing can be attempted before a
    // document is there.
    EXPECT_EQ(count("button"), 1);
    EXPECT_EQ(count("[data-act=close]"), 1);
    // A refused document still ends the loading: nothing to pick, zero materials.
    result("auraGetData", false, json{{"message", "x"}});
    EXPECT_TRUE(p.loaded);
    EXPECT_FALSE(has("Acendendo o altar..."));
    EXPECT_TRUE(has("Escolha uma armadura"));
    EXPECT_TRUE(has("Essência Arcana 0") && has("Fragmentos de Aura 0"));
    EXPECT_TRUE(toast().empty());
    for (const char* a : {"go", "rw"}) {
        // Cleared for each action, so that the rewrite cannot pass on the toast the attempt left
        // behind.
        game->hud->toastText.clear();
        act(a, "");
        EXPECT_EQ(toast(), "Escolha uma armadura.") << a;
    }
    EXPECT_TRUE(calls("auraAttempt").empty());
    EXPECT_TRUE(calls("auraRewrite").empty());
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
}

// The pick is a pair, slot and instance. A worn piece is named to the service by its slot with
// instance 0, a bag piece by slot 0 with its instance.
TEST_F(AuraAltarTest, TheSelectionFollowsThePickOrFallsBackAndSendsSlotOrInstance) {
    AuraAltar& p = openAltar();
    altar(altarDoc(json::array({{{"sid", 1}, {"empty", true}}, piece(2, 55, "Cinto Rubro", 1, false),
                                piece(4, 987, "Peitoral Rubro", 3)}),
                   json::array({piece(0, 987, "Calça Rubra", 0, false)})));
    // The free slot is never taken; the first eligible piece is.
    EXPECT_EQ(p.pickSlot, 4);
    // The worn piece keeps its instance in the pick even though the attempt below sends 0 in its
    // place.
    EXPECT_EQ(p.pickInstance, 0 + 987);
    click("[data-act=go]");
    // The id is slot and instance joined by a bar. The chest piece and the bag trousers share
    // instance 987 on purpose, so only the slot tells them apart. The trousers are not eligible,
    // yet an explicit pick takes them.
    click("[data-act=pick][data-id=\"0|987\"]");
    EXPECT_EQ(p.pickSlot, 0);
    act("rw", "");
    EXPECT_EQ(calls("auraAttempt"), std::vector<json>{json::array({nullptr, 4, 0, false, false})});
    EXPECT_EQ(calls("auraRewrite"), std::vector<json>{json::array({nullptr, 0, 987, ""})});

    const struct {
        const char* id;
        // What each id must parse to: the leading number of each of the first two fields. Text
        // after the digits is dropped, a field without digits or a missing one is 0, a third field
        // is ignored, and a number too large stops at INT64_MAX.
        std::int64_t slot, instance;
    } ids[] = {{"4", 4, 0}, {"-3|x", -3, 0}, {"x|12abc", 0, 12}, {"7|8|9", 7, 8}, {"99999999999999999999|1", INT64_MAX, 1}};
    // Each id names a listed piece, so the view keeps the pick it parsed.
    json listed = json::array();
    // The zeros are placeholders, filled in by the next loop, because piece() takes the slot as an
    // int and one case needs the full 64 bits.
    for (const auto& c : ids) listed.push_back(piece(0, 0, c.id));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        listed[i]["sid"] = ids[i].slot;
        listed[i]["iid"] = ids[i].instance;
    }
    altar(altarDoc(json::array(), listed));
    for (const auto& c : ids) {
        // Sent as an action with the raw text, since these ids are not in the form that a row of
        // the list carries.
        act("pick", c.id);
        EXPECT_EQ(p.pickSlot, c.slot) << c.id;
        EXPECT_EQ(p.pickInstance, c.instance) << c.id;
    }
    // A pick the document no longer lists: the first eligible piece again.
    altar(altarDoc(json::array({piece(2, 55, "Cinto Rubro", 1, false), piece(5, 60, "Calça", 2)})));
    // The pick left by the loop, INT64_MAX with instance 1, is not in this document. The belt
    // comes first but is not eligible, so the trousers in slot 5 are taken.
    EXPECT_EQ(p.pickSlot, 5);
    EXPECT_EQ(p.pickInstance, 60);
    EXPECT_EQ(count(".row.on"), 1);
    // Nothing eligible: the first piece.
    altar(altarDoc(json::array({{{"sid", 1}, {"empty", true}}}), json::array({piece(0, 71, "Botas", 0, false)})));
    EXPECT_EQ(p.pickSlot, 0);
    EXPECT_EQ(p.pickInstance, 71);
}

// A reply is either refused, which toasts and changes nothing else, or accepted, which adds a
// history line and asks for the altar again, whether or not the attempt succeeded.
TEST_F(AuraAltarTest, RefusalsToastAndAcceptedOutcomesLogReloadAndKeepEight) {
    AuraAltar& p = openAltar();
    altar(altarDoc(json::array({piece(4, 987, "Peitoral Rubro", 3)})));
    const struct {
        bool ok;
        const char* reply;
        const char* toast;
        // Whether the reply counts as an accepted outcome. Only a flag that is the boolean false
        // refuses: the number 0 and the text "false" do not. A reply that is no object is accepted
        // as a failed attempt with no message, and a failed attempt raises no toast.
        bool logged;
    } cases[] = {
        {false, R"({"message": "Sem essência."})", "Sem essência.", false},
        {false, R"({})", "O altar não respondeu.", false},
        {true, R"({"flag": false, "message": ""})", "O altar não respondeu.", false},
        {true, R"({"flag": false, "message": "Selo em falta."})", "Selo em falta.", false},
        {true, R"({"flag": 0, "success": true, "message": "Subiu!"})", "Subiu!", true},
        {true, R"({"flag": "false", "success": false, "message": "Falhou."})", "", true},
        {true, R"("nada")", "", true},
    };
    std::size_t logged = 0;
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        // Taken before the reply, so that the check below sees only the request this reply caused.
        const std::size_t reloads = calls("auraGetData").size();
        result("auraAttempt", c.ok, json::parse(c.reply));
        EXPECT_EQ(toast(), c.toast) << c.reply;
        logged += c.logged ? 1 : 0;
        EXPECT_EQ(p.history.size(), logged) << c.reply;
        EXPECT_EQ(calls("auraGetData").size(), reloads + (c.logged ? 1 : 0)) << c.reply;
    }
    // The newest line is first, so the table reads backwards here: the reply "nada", then the
    // failure, then the success.
    EXPECT_EQ(p.history[0].text, "✘ ");
    EXPECT_EQ(p.history[1].text, "✘ Falhou.");
    EXPECT_EQ(p.history[2].text, "✔ Subiu!");
    EXPECT_TRUE(p.history[2].ok);

    // A rewrite without "success" is good.
    game->hud->toastText.clear();
    result("auraRewrite", true, json{{"message", "Linhas novas."}});
    EXPECT_EQ(p.history[0].text, "✎ Linhas novas.");
    EXPECT_TRUE(p.history[0].ok);
    EXPECT_EQ(toast(), "Linhas novas.");
    // Four lines are already there, three attempts and a rewrite. Ten more make fourteen, and the
    // cap of eight leaves n9 down to n2.
    for (int i = 0; i < 10; ++i) result("auraAttempt", true, json{{"success", true}, {"message", "n" + std::to_string(i)}});
    ASSERT_EQ(p.history.size(), 8u);
    EXPECT_EQ(p.history[0].text, "✔ n9");
    EXPECT_EQ(p.history[7].text, "✔ n2");
    // Only the newest six are drawn once the next document arrives.
    altar(altarDoc(json::array({piece(4, 987, "Peitoral Rubro", 3)})));
    EXPECT_TRUE(has("✔ n9") && has("✔ n4"));
    EXPECT_FALSE(has("✔ n3"));
    // Other panels' results are not this panel's.
    result("gemaCraft", true, json{{"message", "outra"}});
    EXPECT_EQ(p.history.size(), 8u);
}

// One panel is fed three documents in turn: a middle grade, the highest grade, and grade 0 with a
// full gauge.
TEST_F(AuraAltarTest, TheRingTitleAndEnchantBoxFollowGradeSealAndGauge) {
    AuraAltar& p = openAltar();
    json mid = piece(4, 987, "Peitoral Rubro", 4);
    mid["weatherBonus"] = true;
    altar(altarDoc(json::array({mid})));
    // Gems I to IV filled, V the next one, gem I straight above the centre.
    EXPECT_EQ(occurrences("class=\"gem\" style=\"[^\"]*background-color:"), 4);
    // The next gem carries a second class, so the pattern above, which wants the class to be
    // exactly "gem", does not count it among the filled ones.
    EXPECT_EQ(count(".gem.next"), 1);
    EXPECT_TRUE(has("class=\"gem\" style=\"left:372.00dp; top:102.00dp;"));
    EXPECT_TRUE(has("Aura IV · Jade » V"));
    EXPECT_TRUE(has("Chuva · Noite · Ressonância +20%"));
    EXPECT_EQ(count(".chip.w.match"), 1);
    EXPECT_TRUE(has("Ressonância 40% · garantia na 7ª tentativa"));
    EXPECT_TRUE(has("12,5%"));
    // The risk line names the grade a crack falls back to, one below the current: IV goes to III.
    EXPECT_TRUE(has("25%: volta ao III"));
    EXPECT_TRUE(has("Essência 3 (tem 12)") && has("Prata 1.500"));
    EXPECT_TRUE(has("Ritual do grau V"));
    EXPECT_EQ(count("[data-act=go]"), 1);
    // The seal doubles the price, 3 to 6 essence and 1.500 to 3.000 silver, and its text takes the
    // place of the crack risk.
    click("[data-act=seal]");
    EXPECT_TRUE(p.useSeal);
    EXPECT_EQ(count(".tg.on"), 1);
    EXPECT_TRUE(has("Selo protege") && has("Essência 6 (tem 12)") && has("Prata 3.000"));
    click("[data-act=auto]");
    click("[data-act=go]");
    // The seal and auto toggles, both on now, travel as the last two arguments; untouched, they
    // are sent as false.
    EXPECT_EQ(calls("auraAttempt"), std::vector<json>{json::array({nullptr, 4, 0, true, true})});

    json top = piece(4, 987, "Peitoral Rubro", 10);
    top["gauge"] = 1.7;
    altar(altarDoc(json::array({top})));
    EXPECT_EQ(occurrences("class=\"gem\" style=\"[^\"]*background-color:"), 10);
    EXPECT_EQ(count(".gem.next"), 0);
    EXPECT_TRUE(has("Aura X · Prismática · máximo"));
    EXPECT_GE(occurrences(">Aura máxima<"), 2);
    EXPECT_EQ(count(".go.off"), 1);
    // At the last grade the button is still drawn, but faded and without its action, so a click on
    // it can send nothing. With no next step the essence cost reads 0.
    EXPECT_EQ(count("[data-act=go]"), 0);
    EXPECT_TRUE(has("Essência 0 (tem 12)"));

    json sure = piece(4, 987, "Peitoral Rubro", 0);
    // Above 1 on purpose: the gauge is held at 100%, so the fill is 250 dp wide. Unclamped, 1.7
    // would draw it 425 dp wide, far past the end of its track.
    sure["gauge"] = 1.7;
    altar(altarDoc(json::array({sure})));
    EXPECT_TRUE(has("garantido") && has("Ressonância 100%"));
    EXPECT_TRUE(has("<div class=\"gfill\" style=\"left:256.00dp; top:276.00dp; width:250.00dp; height:7.00dp;\"")) << dyn();
    // Grade 0 has neither numeral nor name, which leaves two spaces before the arrow.
    EXPECT_TRUE(has(">Aura  » I<"));
    EXPECT_TRUE(has("Grau seguro"));
}

// The ring's gems stand clear of the title chips above them and of the
// gauge and its caption below, and the title, gauge caption and mantle
// lines read whole.
TEST_F(AuraAltarTest, TheRingClearsTheChipsAndTheGaugeAndNoLineIsCut) {
    openAltar();
    json mid = piece(4, 987, "Peitoral Rubro", 4);
    mid["weatherBonus"] = true;
    json state = altarDoc(json::array({mid}));
    // All six mantle pieces, unlike the two of the default document.
    state["manto"]["count"] = 6;
    altar(state);
    // Laid out without a frame, so that the service's own answer cannot
    // replace the document.
    doc()->UpdateDocument();
    std::vector<Rml::Element*> gems, others, found;
    doc()->QuerySelectorAll(gems, ".gem");
    ASSERT_EQ(gems.size(), 10u);
    for (const char* selector : {".chip", ".gauge"}) {
        doc()->QuerySelectorAll(found, selector);
        others.insert(others.end(), found.begin(), found.end());
    }
    // The two chips and the gauge. The total relies on each query refilling the list instead of
    // adding to it.
    ASSERT_EQ(others.size(), 3u);
    std::vector<std::pair<std::string, ScreenBox>> boxes;
    for (Rml::Element* e : others) boxes.emplace_back(elementPath(e), screenBox(e));
    // The caption is found by how its text begins. The weather chip also speaks of "Ressonância",
    // but inside a longer text and with +20%, so it is not taken for the caption.
    for (const ReadText& t : readableTexts(doc()))
        if (t.text.rfind("Ressonância 40%", 0) == 0) boxes.emplace_back(t.text, t.box);
    ASSERT_EQ(boxes.size(), 4u) << "no gauge caption";
    // The caption lies inside the scene, clear of its border, and above the
    // enchant box.
    Rml::Element* scene = doc()->QuerySelector(".scene");
    ASSERT_NE(scene, nullptr);
    doc()->QuerySelectorAll(found, ".box");
    float enchantTop = 0;  // the lowest box is the enchant box under the scene
    for (Rml::Element* e : found) enchantTop = std::max(enchantTop, screenBox(e).top);
    // The caption was added last, and the size check above guarantees that it was found; without
    // that, back() would be the gauge itself.
    const ScreenBox sceneBox = screenBox(scene), caption = boxes.back().second;
    EXPECT_LT(caption.bottom, sceneBox.bottom - 1.0f) << "the scene's border runs through the gauge caption";
    EXPECT_LT(sceneBox.bottom, enchantTop);
    for (std::size_t g = 0; g < gems.size(); ++g)
        for (const auto& [name, box] : boxes)
            EXPECT_FALSE(overlaps(screenBox(gems[g]), box, -1.0f)) << "gem " << g + 1 << " touches " << name;
    // Only the lines this test is about are kept. Comparing the list with an empty one prints the
    // cut texts when it fails.
    std::vector<std::string> cut;
    for (const std::string& t : cutTexts(doc()))
        if (t.find("Manto") != std::string::npos || t.find("Aura IV") != std::string::npos ||
            t.find("Ressonância 40%") != std::string::npos || t.find("grau V+") != std::string::npos)
            cut.push_back(t);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// The title and weather chips share one row: whatever the grade and the
// sky, each reads whole, inside its chip and clear of the other.
TEST_F(AuraAltarTest, TheTitleAndWeatherChipsReadWholeSideBySide) {
    // The cases cover a title with a next grade and one without, and a sky with each addition: an
    // empty kind reads as a clear sky, night adds a word, and the bonus adds the resonance part.
    openAltar();
    const struct {
        int grade;
        const char* kind;
        bool night, bonus;
        const char* title;
        const char* sky;
    } cases[] = {
        {4, "rain", true, true, "Aura IV · Jade » V", "Chuva · Noite · Ressonância +20%"},
        {10, "", true, true, "Aura X · Prismática · máximo", "Céu limpo · Noite · Ressonância +20%"},
        {8, "snow", false, false, "Aura VIII · Ametista » IX", "Neve"},
        {1, "sun", true, false, "Aura I · Prata » II", "Sol · Noite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        json sel = piece(4, 987, "Peitoral Rubro", c.grade);
        sel["weatherBonus"] = c.bonus;
        if (c.grade >= 10) sel.erase("next");
        json state = altarDoc(json::array({sel}));
        state["weather"] = {{"kind", c.kind}, {"night", c.night}};
        altar(state);
        // The boxes read below come from the layout, which has to be brought up to date after each
        // new document.
        doc()->UpdateDocument();
        std::vector<Rml::Element*> chips;
        doc()->QuerySelectorAll(chips, ".chip");
        // Document order is relied on from here: the title chip first, the weather chip second.
        ASSERT_EQ(chips.size(), 2u);
        const ScreenBox title = screenBox(chips[0]), sky = screenBox(chips[1]);
        EXPECT_FALSE(overlaps(title, sky, -1.0f));
        std::string seenTitle, seenSky;
        for (const ReadText& t : readableTexts(doc())) {
            const bool inTitle = overlaps(t.box, title, 0.0f), inSky = overlaps(t.box, sky, 0.0f);
            // Texts elsewhere in the panel touch neither chip and are not judged.
            if (!inTitle && !inSky) continue;
            EXPECT_TRUE(t.box.left >= (inTitle ? title : sky).left && t.box.right <= (inTitle ? title : sky).right &&
                        t.box.top >= (inTitle ? title : sky).top && t.box.bottom <= (inTitle ? title : sky).bottom)
                << t.text << " leaves its chip";
            std::string& seen = inTitle ? seenTitle : seenSky;
            // A chip's text may come in several runs. They are joined with one space unless the
            // text so far is empty or already ends in one, so the result can be compared with the
            // whole expected line.
            seen += (seen.empty() || seen.back() == ' ' ? "" : " ") + t.text;
        }
        EXPECT_EQ(seenTitle, c.title);
        EXPECT_EQ(seenSky, c.sky);
        // A cut text fails the case only if it is part of one of the two expected lines.
        for (const std::string& t : cutTexts(doc()))
            EXPECT_TRUE(std::string(c.title).find(t) == std::string::npos && std::string(c.sky).find(t) == std::string::npos)
                << t << " is cut";
    }
}

// Free slots use up rows like pieces do, so three of them and three worn pieces fill the six rows
// and push the bag out of the list.
TEST_F(AuraAltarTest, TheListDrawsSevenRowsFreeSlotsAndReasons) {
    openAltar();
    json equipped = json::array({{{"sid", 3}, {"empty", true}}, {{"sid", 12}, {"empty", true}},
                                 {{"sid", 99}, {"empty", true}}, piece(1, 10, "Capacete Rubro", 0),
                                 piece(2, 11, "Cinto Rubro", 4), piece(5, 12, "Calça Rubra", 0, false)});
    // Index 5 is the trousers, after the three free slots and two pieces. Their reason is shown in
    // its own colour.
    equipped[5]["reason"] = "Precisa de +50";
    altar(altarDoc(equipped, json::array({piece(0, 20, "Bota A"), piece(0, 21, "Bota B"), piece(0, 22, "Bota C")})));
    // Six rows fit above the mantle: the three free slots (no click areas)
    // and three pieces; the bag's pieces are not drawn.
    EXPECT_EQ(count("[data-act=pick]"), 3);
    EXPECT_FALSE(has("Bota A") || has("Bota B") || has("Bota C"));
    EXPECT_EQ(occurrences(">Botas<"), 2);
    EXPECT_EQ(occurrences(">sem armadura<"), 3);
    EXPECT_TRUE(has(">+50 · sem Aura<") && has(">+50 · Aura IV<"));
    EXPECT_TRUE(has("color:#ff9f8f; text-align:left; font-weight:normal; white-space:nowrap; overflow:hidden;\">Precisa de +50"));
    EXPECT_TRUE(has("Manto de Aura · 2/6 no grau V+"));
    EXPECT_EQ(count(".pip.on"), 2);
    EXPECT_EQ(count(".cell.na"), 3 + 2 + 1) << dyn();  // free slots, the two grade-0 rows, the grade-0 piece in the ring
    EXPECT_TRUE(has("Prata 1.234.567"));
}

TEST_F(AuraAltarTest, InscriptionLinesLockAndTheRewriteCost) {
    AuraAltar& p = openAltar();
    json sel = piece(4, 987, "Peitoral Rubro", 4);
    // The element gives the resistance line its name, so its label "x" is not what appears.
    sel["elementName"] = "Fogo";
    // One line in each state: open, unlocked once but not active, and still closed. The second
    // stays inactive although the piece is at grade 4 and the line opens at 3, because the
    // document's active field decides.
    sel["lines"] = json::array({{{"k", "atk"}, {"unlock", 1}, {"active", true}, {"label", "Ataque"}, {"value", 3}},
                                {{"k", "elem_res"}, {"unlock", 3}, {"active", false}, {"label", "x"}, {"value", 12.5}},
                                {{"k", ""}, {"unlock", 6}}});
    altar(altarDoc(json::array({sel})));
    EXPECT_TRUE(has(">ABERTA NO I<") && has(">+3,0%<"));
    EXPECT_TRUE(has(">ATIVA DE NOVO NO III<") && has(">Resistência a Fogo<") && has(">+12,5%<"));
    EXPECT_TRUE(has(">ABRE NO VI<") && has(">Linha trancada<"));
    // The closed line has an empty key and nothing to lock, so only two of the three lines offer
    // it.
    EXPECT_EQ(count("[data-act=lock]"), 2);
    EXPECT_TRUE(has(">1 pergaminho(s) · tem 5<"));
    click("[data-act=lock][data-id=atk]");
    EXPECT_EQ(p.lockedLine, "atk");
    EXPECT_EQ(count(".lock"), 1);
    // The price grows with the lock, 1 + 2 = 3 scrolls, while the stock of 5 is unchanged.
    EXPECT_TRUE(has(">ABERTA NO I · TRAVADA<") && has(">REESCREVER · 1 travada<") && has(">3 pergaminho(s) · tem 5<"));
    click("[data-act=rw]");
    EXPECT_EQ(calls("auraRewrite"), std::vector<json>{json::array({nullptr, 4, 0, "atk"})});
    // The same action toggles: a second click on the locked line frees it.
    click("[data-act=lock][data-id=atk]");
    EXPECT_TRUE(p.lockedLine.empty());
    // A locked state too wide for the column in bold reads on two lines:
    // its row's frame, and the rows under it, grow by a line.
    click("[data-act=lock][data-id=elem_res]");
    EXPECT_EQ(p.lockedLine, "elem_res");
    EXPECT_TRUE(has(">ATIVA DE NOVO NO III · TRAVADA<"));
    EXPECT_TRUE(has("class=\"lock\" style=\"left:558.00dp; top:126.00dp; width:168.00dp; height:41.25dp;")) << dyn();
    EXPECT_TRUE(has("top:171.25dp; width:150.00dp; height:11.00dp;")) << dyn();  // "ABRE NO VI" a line lower
    click("[data-act=lock][data-id=elem_res]");
    EXPECT_TRUE(p.lockedLine.empty());
    act("lock", "elem_res");
    // This is the piece already selected. Picking it again still drops the lock, so a lock does
    // not outlive a pick.
    act("pick", "4|987");
    EXPECT_TRUE(p.lockedLine.empty());
    // Reopening unlocks too.
    act("lock", "atk");
    click("[data-act=close]");
    openAltar();
    // Checked before any new document is delivered: opening itself clears the lock.
    EXPECT_TRUE(p.lockedLine.empty());
    // No open line: the rewrite box is faded and has no click area.
    json closed = piece(4, 987, "Peitoral Rubro", 4);
    closed["lines"] = json::array({{{"k", ""}, {"unlock", 2}}});
    altar(altarDoc(json::array({closed})));
    EXPECT_EQ(count("[data-act=rw]"), 0);
    EXPECT_TRUE(has("class=\"rw\" style=\"left:558.00dp; top:232.00dp; width:168.00dp; height:40.00dp; opacity:0.45;\""));
}

// Each document goes in as the altar's state and again as the reply to both calls, in one panel
// that is never reopened, so whatever one leaves behind meets the next.
TEST_F(AuraAltarTest, MalformedDocumentsAndRepliesKeepThePanelWhole) {
    AuraAltar& p = openAltar();
    const char* docs[] = {
        R"("texto")", "[1, 2]", "null", R"({"equipped": "x", "bag": {"a": 1}, "materials": [1], "weather": 5})",
        R"({"equipped": [1, "a", null, [], {"empty": "sim"}], "bag": [7, {"lines": "x", "next": [1], "gauge": "abc"}]})",
        R"({"bag": [{"sid": 1e300, "iid": -1e300, "grade": 1e300, "lines": [3, {"k": 5, "unlock": "zz"}]}], "manto": {"count": 1e300}, "rules": {"rewriteCost": 1e300}, "money": "muito"})",
        R"({"_result": {"bag": [{"sid": 0, "iid": 5, "name": "Peça", "eligible": true, "next": {"rate": "x"}}]}})",
    };
    for (const char* d : docs) {
        altar(json::parse(d));
        EXPECT_TRUE(p.loaded) << d;
        EXPECT_TRUE(has("ALTAR DA AURA")) << d;
        // The actions run on the state the bad document left; the id "1" has no instance part and
        // names no line.
        for (const char* a : {"go", "rw", "lock", "seal", "pick"}) act(a, "1");
        for (const char* m : {"auraAttempt", "auraRewrite"})
            result(m, true, json::parse(d));
    }
    EXPECT_TRUE(has("Peça"));
    // The last document is wrapped in "_result" and is still read. The pick action above asked for
    // slot 1, which is not listed, so the selection falls back to the eligible piece with instance
    // 5, even though its rate is not a number.
    EXPECT_EQ(p.pickInstance, 5);
}

}  // namespace
}  // namespace qz::test
