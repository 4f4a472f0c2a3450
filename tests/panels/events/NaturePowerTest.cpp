// The star game through the framework: the documents it takes from results
// and pushes, its four calls and their repeat rules, the pick and combo
// pushes, the drag of the records list, the view read back from its markup
// and the effect layer (queue strip and combo burst) by the age of a combo.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/events/NaturePower.h"
#include "rml/Rml.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::naturepower {
namespace {

using json = nlohmann::json;

// One element of generated markup: its tag, class, image source, style and
// (for a text label) its text.
struct Piece {
    // Every member is text cut straight from the markup, so a missing attribute is an empty
    // string. Numbers are read out of the style only when a test asks for them.
    std::string tag, cls, src, style, text;
    // A dp value of the style ("width" -> the number before "dp"), -1 when absent.
    double dp(const std::string& name) const {
        // The colon in the key keeps "width" from matching a longer name that merely starts with
        // it.
        const std::string key = name + ":";
        // A hit counts only at the start of the style or after a space or semicolon, so a search
        // for "width" steps over "max-width:" and goes on to the next hit. atof stops at the unit:
        // "width:34.00dp" gives 34.
        for (std::size_t at = style.find(key); at != std::string::npos; at = style.find(key, at + 1))
            if (at == 0 || style[at - 1] == ' ' || style[at - 1] == ';') return std::atof(style.c_str() + at + key.size());
        // Sides are never negative, so the tests can use -1 as the mark for "no such value".
        return -1;
    }
    // The opacity stays text, so comparisons also fix the two decimals as written: "1.00" is not
    // "1". The 8 is the length of "opacity:". When no semicolon follows, the value runs to the end
    // of the style.
    std::string opacity() const {
        const std::size_t at = style.find("opacity:");
        return at == std::string::npos ? "" : style.substr(at + 8, style.find(';', at) - at - 8);
    }
};

// Returns the text between the quotes, or an empty string when the attribute is absent. The
// leading space in the key makes it match whole names only: asking for "id" does not find the
// value of "data-id".
std::string attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

// A flat scan in document order: every opening div, img or button becomes one piece, nested or
// not, and closing tags and other elements are skipped. The order matters to callers, which index
// the result by slot or row.
std::vector<Piece> pieces(const std::string& markup) {
    std::vector<Piece> out;
    for (std::size_t at = markup.find('<'); at != std::string::npos; at = markup.find('<', at + 1)) {
        if (markup.compare(at, 4, "<div") != 0 && markup.compare(at, 4, "<img") != 0 &&
            markup.compare(at, 7, "<button") != 0)
            continue;
        const std::size_t end = markup.find('>', at);
        const std::string tag = markup.substr(at, end - at + 1);
        Piece p{tag.substr(1, tag.find(' ') - 1), attribute(tag, "class"), attribute(tag, "src"),
                attribute(tag, "style"), ""};
        // Only the text directly after the opening tag is kept, up to the next tag of any kind. A
        // div whose first content is another element therefore has an empty text, while a label
        // such as <div ...>Visto</div> reads "Visto".
        if (p.tag == "div") {
            const std::size_t close = markup.find('<', end);
            p.text = markup.substr(end + 1, close - end - 1);
        }
        out.push_back(p);
    }
    return out;
}

// Adds the star game's document, pushes and markup queries to the panel fixture. The tests drive
// the panel by its actions and the service's answers, then check its fields and the markup it
// produced.
class NaturePowerTest : public PanelFixture<NaturePower> {
protected:
    NaturePowerTest() : PanelFixture("nature-power") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // rest would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
        // The service's own document would replace the one a test gives at
        // whatever frame it arrives: its answer here holds neither key.
        service.control(R"({"op": "game-rpc", "method": "getAstrologicData",
                            "reply": {"ok": true, "result": {"award": 1}}})");
    }

    // Opens the panel and builds its view, so a test can read the markup at once. It throws where
    // a test would use ASSERT, because the fatal assertions of gtest return void and cannot be
    // used in a function that returns a reference.
    NaturePower& open() {
        game->openSysPanel("nature-power");
        view();
        if (!panel()) throw std::runtime_error("no nature power panel");
        return *panel();
    }
    // Null while the panel is closed; the helpers below check for it rather than dereference it.
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    // A missing element gives a text of its own, which keeps "not there" apart from "there but
    // empty".
    std::string inner(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    // Lists the data-id of each element in the view that carries the given action, in document
    // order. An element without a data-id adds an empty string, so {""} means one such button is
    // shown and an empty list means none is.
    std::vector<std::string> ids(const std::string& act) {
        std::vector<Rml::Element*> found;
        std::vector<std::string> out;
        if (document()) document()->QuerySelectorAll(found, "#dyn [data-act=\"" + act + "\"]");
        for (Rml::Element* e : found) out.push_back(e->GetAttribute("data-id", std::string()));
        return out;
    }
    // Delivers a document as a successful result of the panel's own request, the normal way state
    // comes in.
    void give(const json& doc) { result("getAstrologicData", true, doc); }
    // The result sits under its own key in the payload, and extra fields go beside it, not inside
    // it. The push carries its arguments as an array, hence the one payload wrapped in a list.
    void pick(const json& r, const json& extra = json::object()) {
        json payload = {{"result", r}};
        payload.update(extra);
        push("onPickStar", json::array({payload}));
    }
    // The pieces of one class in the effect layer at a combo's age.
    std::vector<Piece> layerAt(NaturePower& p, double age) { return pieces(p.effectsMarkup(p.comboStart + age)); }
};

// The recorded arguments of exactly one call that passed nothing of its own. The first place is
// null in every call checked here; an id, where there is one, follows it, as in [null, 12].
std::vector<json> noArgs() { return {json::array({nullptr})}; }

// Five elements, 2, 4 and 5 lit, the queue 3, 1; a revealed combination
// 9, 1, 4 (open), a hidden one and a completed one; two records.
json starGame(json extra = json::object()) {
    // The resource codes come as numbers for elements 1 to 5 and as text for element 9, so both
    // forms pass through the view. Element 9 has no selected image and is not lit.
    json elements = json::array();
    for (int i = 1; i <= 5; ++i)
        elements.push_back({{"id", i}, {"x", 320 + 60 * i}, {"y", 100}, {"rc", 2060100100000 + i},
                            {"rcSel", "20601001001" + std::to_string(10 + i)}});
    elements.push_back({{"id", 9}, {"x", 600}, {"y", 200}, {"rc", "2060100100009"}});
    // The second formula has no "revealed" key and the second record no name and no "first", so
    // the defaults for missing keys are exercised by every test that uses this document.
    json d = {{"elements", elements},
              {"starsNow", {3, 1}},
              {"starsToPick", {2, 4, 5}},
              {"chestResCode", "2060100100015"},
              {"formula", json::parse(R"([
                  {"fid": 11, "size": 3, "revealed": true, "elements": [9, 1, 4], "award": 360, "peekCost": 20},
                  {"fid": 12, "size": 3, "award": 300, "peekCost": 20},
                  {"fid": 13, "size": 2, "revealed": true, "completed": true, "elements": [3, 1], "award": 99}])")},
              {"award_record", json::parse(R"([{"name": "Lia", "layer": 4, "first": true}, {"layer": 3}])")},
              {"award", 40},
              {"refreshCost", 0}, {"freeRefresh", 3}, {"refreshCount", 1},
              {"pickCost", 20}, {"freePick", 5}, {"pickCount", 5}};
    // The update replaces whole top-level keys and does not merge lists: passing {"starsToPick",
    // {2}} leaves only star 2 lit, not 2 beside 2, 4 and 5.
    d.update(extra);
    return d;
}

// The selection belongs to one opening, the document to the panel: closing and opening again drops
// the first, keeps the second on show and sends a new request.
TEST_F(NaturePowerTest, EveryOpeningClearsTheSelectionAndAsksForTheDocument) {
    NaturePower& p = open();
    EXPECT_EQ(calls("getAstrologicData"), noArgs());
    EXPECT_NE(dyn().find("Carregando o poder da natureza..."), std::string::npos) << dyn();
    EXPECT_EQ(inner("q"), "<sem elemento>") << "no effect layer while loading";
    give(starGame());
    act("node", "4");
    EXPECT_EQ(p.selectedStar, 4);
    act("node", "4");
    EXPECT_EQ(p.selectedStar, 4) << "a second click keeps the star selected";
    // The pick button appears once a star is selected. It carries no id, so the helper reports one
    // empty string.
    EXPECT_EQ(ids("collect"), std::vector<std::string>{""});
    act("close");
    frame();
    open();
    EXPECT_EQ(p.selectedStar, 0);
    // One request for each opening; selecting a star sends none.
    EXPECT_EQ(calls("getAstrologicData").size(), 2u);
    EXPECT_TRUE(ids("collect").empty()) << "no pick without a selected star";
    EXPECT_EQ(ids("node"), (std::vector<std::string>{"2", "4", "5"})) << "the kept document still shows";
}

struct DocCase {
    const char* name;
    bool push;          // an "onGetAstrologicData" push (else a result)
    bool ok;
    const char* value;
    const char* shows;  // a text of the view afterwards
};

// Each case starts from a view that reads "antes", so a case that expects "antes" is a document
// that must be ignored. A missing "elements" and "flag", a failed result, an empty push and a last
// entry that is no object all leave the state alone. With flag true and no elements the message
// stays hidden and the loading text shows.
const DocCase kDocs[] = {
    {"a result with elements", false, true, R"({"elements": [{"id": 1}], "starsToPick": [1], "award": 7})",
     "</span>7</div>"},
    {"a wrapped result", false, true, R"({"_result": [{"flag": false, "message": "Volte amanhã"}]})",
     "Volte amanhã"},
    {"a result as JSON text", false, true, R"("{\"flag\": false, \"message\": \"Texto\"}")", "Texto"},
    {"flag false without a message", false, true, R"({"flag": false})", "Carregando o poder da natureza..."},
    {"flag true while loading", false, true, R"({"flag": true, "message": "oculto"})",
     "Carregando o poder da natureza..."},
    {"a result without either key", false, true, R"({"award": 99})", "antes"},
    {"a failed result", false, false, R"({"flag": false, "message": "falhou"})", "antes"},
    {"a push", true, true, R"([{"flag": false, "message": "Empurrado"}])", "Empurrado"},
    {"a pushed array gives its last document", true, true,
     R"([{"flag": false, "message": "primeiro"}, {"flag": false, "message": "último"}])", "último"},
    {"an empty pushed array", true, true, R"([])", "antes"},
    {"a pushed array ending in a number", true, true, R"([{"flag": false, "message": "x"}, 5])", "antes"},
};

// Results and pushes share one rule for what counts as a document, but differ in wrapping: a push
// hands over an array, of which the last entry is taken.
TEST_F(NaturePowerTest, ADocumentReplacesTheStateOnlyWhenItHoldsElementsOrFlag) {
    open();
    for (const DocCase& c : kDocs) {
        SCOPED_TRACE(c.name);
        // Resets the view to a known text before each case; without it a document that was wrongly
        // ignored could pass on what the previous case had left.
        give(json{{"flag", false}, {"message", "antes"}});
        const json value = json::parse(c.value);
        // The value is itself the argument array of the push, so it is passed on without another
        // wrapping.
        if (c.push) push("onGetAstrologicData", value);
        else result("getAstrologicData", c.ok, value);
        EXPECT_NE(dyn().find(c.shows), std::string::npos) << dyn();
    }
}

// Covers which calls may repeat while an answer is outstanding: looks may, refreshes and picks may
// not. The answers are delivered only after the repeated clicks, since an answer could release the
// next call.
TEST_F(NaturePowerTest, ActionsSendTheirCallsAndEveryResultAsksForTheDocumentAgain) {
    NaturePower& p = open();
    give(starGame());
    act("collect");
    EXPECT_TRUE(calls("pickStar").empty()) << "no pick without a selection";
    act("peek", "12");
    act("peek", "12");
    EXPECT_EQ(calls("lookFormula"), (std::vector<json>{json::array({nullptr, 12}), json::array({nullptr, 12})}))
        << "a look is read-only: never held back";
    act("refresh");
    act("refresh");
    EXPECT_EQ(calls("refreshStars"), noArgs()) << "a second refresh waits for the first";
    act("node", "5");
    act("collect");
    act("collect");
    EXPECT_EQ(calls("pickStar"), std::vector<json>{json::array({nullptr, 5})});
    // Counted before the answers come in, so that the check below sees only the requests they
    // cause.
    const std::size_t asked = calls("getAstrologicData").size();
    result("pickStar", false, json::object());
    EXPECT_EQ(p.selectedStar, 0) << "even a failed pick clears the selection";
    result("refreshStars", true, json::object());
    result("lookFormula", false, json::object());
    // A method the panel does not handle must cause no request: four results arrive, three
    // requests follow.
    result("otherMethod", true, json::object());
    EXPECT_EQ(calls("getAstrologicData").size(), asked + 3) << "one request after each of the three results";
    act("rules");
    EXPECT_EQ(toast(), NaturePower::rulesText());
    EXPECT_NE(toast().find("\"Ver\" revela uma combinacao por ouro. Tudo reinicia 12:00."), std::string::npos);
}

// One push and the state it must leave. The combo numbers are compared only when comboSlots is not
// empty, and the toast only when it is not an empty text, so those columns are mere fillers in the
// other rows.
struct PickCase {
    const char* name;
    const char* payload;
    int pickSlot;                 // -1: unchanged
    std::vector<int> comboSlots;  // empty: no combo
    int queueLen, size;
    double mult, award;
    const char* toast;
};

// A plain pick points at the last queue entry: queue 3, 1, 4 gives slot 2, and a missing queue
// gives slot 0. A combo lists the queue and then the consumed ids, cut at five: 1, 2, 3, 4 and 7,
// 8, 9 become 1, 2, 3, 4, 7, while the queue length stays uncut at 6 in the next row. A size of
// 2.9 becomes 2, a missing multiplier 1 and a missing award 0. An "ok" of 1 is not true, so it is
// a refusal.
const PickCase kPicks[] = {
    {"a plain pick", R"({"result": {"ok": true, "queue": [3, 1, 4], "pickAward": 12}})", 2, {}, 0, 0, 1, 0,
     "+12 Ponto NP"},
    {"a plain pick with an empty queue", R"({"result": {"ok": true, "completions": []}})", 0, {}, 0, 0, 1, 0,
     "+0 Ponto NP"},
    {"a refused pick shows the payload's message", R"({"result": {"ok": false}, "message": "Sem estrela"})", -1, {},
     0, 0, 1, 0, "Sem estrela"},
    {"a refused pick without a message", R"({"result": {"ok": 1}})", -1, {}, 0, 0, 1, 0, ""},
    {"a combo: queue 4 and the first consumed id",
     R"({"result": {"ok": true, "queue": [1, 2, 3, 4], "consumedElements": [7, 8, 9], "award": 50,
                    "completions": [{"size": 3, "mult": 3}]}})",
     -1, {1, 2, 3, 4, 7}, 4, 3, 3, 50, ""},
    {"a combo: a queue of six shows its first five",
     R"({"result": {"ok": true, "queue": [1, 2, 3, 4, 5, 6], "consumedElements": [7], "award": 5,
                    "completions": [{"size": 1}]}})",
     -1, {1, 2, 3, 4, 5}, 6, 1, 1, 5, ""},
    {"a combo: the largest completion wins, the first of equal sizes",
     R"({"result": {"ok": true, "queue": [], "consumedElements": [4, 5, 6], "award": 360,
                    "completions": [{"size": 2, "mult": 5}, {"size": 3, "mult": 2}, {"size": 3, "mult": 9}]}})",
     -1, {4, 5, 6}, 0, 3, 2, 360, ""},
    {"a combo whose consumed elements are no array",
     R"({"result": {"ok": true, "queue": [8], "consumedElements": "1,2", "completions": [{"size": 2.9}]}})", -1,
     {8}, 1, 2, 1, 0, ""},
};

// All cases run on one panel, closed and opened again in between, so what an earlier case left in
// its fields is still there and has to be told apart from a new change.
TEST_F(NaturePowerTest, PickPushesStartThePopInOrTheCombo) {
    for (const PickCase& c : kPicks) {
        SCOPED_TRACE(c.name);
        open();
        give(starGame());
        NaturePower& p = *panel();
        // Kept from before the push, because a refused pick or a combo must leave the slot as it
        // was, whatever that value is.
        const int slotBefore = p.pickSlot;
        frame();
        // The push is handled without a frame in between, so the start times must equal this value
        // exactly.
        const double now = game->gameTime;
        push("onPickStar", json::array({json::parse(c.payload)}));
        EXPECT_EQ(p.pickSlot, c.pickSlot < 0 ? slotBefore : c.pickSlot);
        if (c.pickSlot >= 0) EXPECT_DOUBLE_EQ(p.pickTime, now);
        if (!c.comboSlots.empty()) {
            EXPECT_EQ(p.comboSlots, std::vector<std::int32_t>(c.comboSlots.begin(), c.comboSlots.end()));
            EXPECT_EQ(p.comboQueueLen, c.queueLen);
            EXPECT_EQ(p.comboSize, c.size);
            EXPECT_DOUBLE_EQ(p.comboMult, c.mult);
            EXPECT_DOUBLE_EQ(p.comboAward, c.award);
            EXPECT_DOUBLE_EQ(p.comboStart, now);
        } else {
            // An earlier case may have started a combo, so the start time need not be at its
            // initial value. It only has to be older than this push, which the three seconds run
            // at the end of each case make sure of.
            EXPECT_LT(p.comboStart, now - 0.5) << "no combo started";
        }
        if (*c.toast) EXPECT_EQ(toast(), c.toast);
        act("close");
        frame(3.0);  // past every animation and toast
    }
}

// The expected layer at one moment, in seconds since the combo began. A negative side is a marker,
// not a size: -1 stands for nothing drawn, and the -2 used for rings leaves the size unchecked
// while the number of rings still counts.
struct AgeCase {
    double age;
    double consumedSide;  // dp side of a consumed slot, -1: the strip shows the queue
    const char* consumedOpacity;
    double spark;  // side in dp, -1 none
    const char* sparkOpacity;
    int rings;
    double firstRing;  // side in dp of the first ring drawn, -1 none
    const char* banner;  // "" none
    const char* bannerOpacity;
};

// Sizes in the layer are given in design units; multiplying by this turns them into the dp of the
// markup.
constexpr double u = NaturePower::kUnit;
// The numbers are worked out from the curves. At 0.12 s the spark is 0.12 / 0.6 = 0.2 of its way:
// side (1.3 * 0.2 + 0.3) * 150 = 84 units, opacity 0.95 * 0.8 = 0.76. At 0.5 s the cosine swing is
// at its peak, 1 + 2 * 0.11 = 1.22 times the slot. At 1.0 s a consumed slot has shrunk to 34 *
// 0.7222 = 24.6 units, and by 1.095 s the strip shows the queue again.
const AgeCase kAges[] = {
    {0.0, 34 * u, "1.00", 45 * u, "0.95", 1, 8 * u, "COMBO 3! x2 +360", "0.00"},
    {0.12, 34 * (1 + (1 - std::cos(0.12 * 6.283185307)) * 0.11) * u, "1.00", (1.3 * 0.2 + 0.3) * 150 * u, "0.76", 2,
     (4 * (1 - 0.828571 * 0.828571) + 0.2) * 40 * u, "COMBO 3! x2 +360", "0.48"},
    {0.5, 34 * 1.22 * u, "1.00", (1.3 * 0.5 / 0.6 + 0.3) * 150 * u, "0.16", 2, -2, "COMBO 3! x2 +360", "1.00"},
    {0.8, 34 * (1.22 + 0.28 * 0.355556 * 0.355556 / 0.3025) * u, "1.00", -1, "", 1, -2, "COMBO 3! x2 +360",
     "0.67"},
    {1.0, 34 * (1.5 - 1.4 * 0.555556) * u, "0.44", -1, "", 0, -1, "", ""},
    {1.095, -1, "", -1, "", 0, -1, "", ""},
    {1.2, -1, "", -1, "", 0, -1, "", ""},
};

// The layer is a function of the time passed in, so one push is enough and every age is sampled
// without running frames.
TEST_F(NaturePowerTest, TheComboLayerFollowsTheAgeOfTheCombo) {
    NaturePower& p = open();
    give(starGame());
    // Two queued and three consumed ids fill the five slots exactly, which fixes the places: slots
    // 0 and 1 are still, 2 to 4 move.
    pick(json::parse(R"({"ok": true, "queue": [4, 2], "consumedElements": [3, 1, 9], "award": 360,
                         "completions": [{"size": 3, "mult": 2}]})"));
    for (const AgeCase& c : kAges) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        std::vector<Piece> slots, consumed, sparks, rings, banners;
        for (const Piece& piece : layerAt(p, c.age)) {
            // A prefix test, since a slot's class may carry a second word such as "combo" or
            // "near". All five must be found whatever their state.
            if (piece.cls.rfind("qs", 0) == 0) slots.push_back(piece);
            if (piece.cls == "qs combo") consumed.push_back(piece);
            if (piece.src == "web/npfx-spark.png") sparks.push_back(piece);
            if (piece.src == "web/npfx-ring.png") rings.push_back(piece);
            if (piece.text.rfind("COMBO", 0) == 0) banners.push_back(piece);
        }
        ASSERT_EQ(slots.size(), 5u);
        // Once the consumed slots are gone, the five frames remain but none has the combo class.
        if (c.consumedSide < 0) {
            EXPECT_TRUE(consumed.empty()) << "the strip is back to the queue";
        } else {
            ASSERT_EQ(consumed.size(), 3u) << "the three consumed slots after the two of the queue";
            EXPECT_EQ(slots[0].cls, "qs") << "the queue's own slots stay still";
            // The style holds numbers as text, so sizes are compared with a small tolerance
            // instead of exactly.
            EXPECT_NEAR(slots[0].dp("width"), 34 * u, 0.011);
            for (const Piece& s : consumed) {
                EXPECT_NEAR(s.dp("width"), c.consumedSide, 0.02);
                EXPECT_EQ(s.opacity(), c.consumedOpacity);
            }
        }
        ASSERT_EQ(sparks.size(), c.spark < 0 ? 0u : 1u);
        if (c.spark >= 0) {
            EXPECT_NEAR(sparks[0].dp("width"), c.spark, 0.02);
            EXPECT_EQ(sparks[0].opacity(), c.sparkOpacity);
        }
        ASSERT_EQ(rings.size(), static_cast<std::size_t>(c.rings));
        // Any negative entry skips the size.
        if (c.firstRing >= 0) EXPECT_NEAR(rings[0].dp("width"), c.firstRing, 0.03);
        ASSERT_EQ(banners.size(), *c.banner ? 1u : 0u);
        if (*c.banner) {
            EXPECT_EQ(banners[0].text, c.banner);
            EXPECT_EQ(banners[0].opacity(), c.bannerOpacity);
        }
    }
    // A risen slot: at age 1.0 the consumed slots are 14.4 units higher.
    const std::vector<Piece> late = layerAt(p, 1.0);
    // The first slot belongs to the queue and does not move, so it serves as the base line.
    // Centres are compared, not tops: the moving slot has shrunk by then, and its top alone would
    // mix the shrinking with the rise. Up is negative: -26 * 0.555556 = -14.4 units.
    const Piece& still = late[0];
    for (const Piece& piece : late)
        if (piece.cls == "qs combo")
            EXPECT_NEAR((piece.dp("top") + piece.dp("height") / 2) - (still.dp("top") + still.dp("height") / 2),
                        -26 * 0.555556 * u, 0.03);
}

// A multiplier of 1 is left out: "COMBO 3! +360" here, against "COMBO 3! x2 +360" for a multiplier
// of 2.
TEST_F(NaturePowerTest, WithoutAComboTheBannerReadsWithoutAMultiplierOfOne) {
    NaturePower& p = open();
    give(starGame());
    pick(json::parse(R"({"ok": true, "queue": [], "consumedElements": [3, 1, 9], "award": 360,
                         "completions": [{"size": 3, "mult": 1}]})"));
    bool found = false;
    for (const Piece& piece : layerAt(p, 0.5)) found = found || piece.text == "COMBO 3! +360";
    EXPECT_TRUE(found) << p.effectsMarkup(p.comboStart + 0.5);
}

// Goes through the three states of a slot in turn: still, pulsing near a combination, and popping
// in after a pick. The pulse takes precedence over the pop-in.
TEST_F(NaturePowerTest, TheStripIsStillBeforeAnyPickAndPulsesWhereACombinationIsNear) {
    NaturePower& p = open();
    // Without formulas nothing can be near, so every slot must have its plain size.
    give(starGame({{"formula", json::array()}}));
    std::vector<Piece> strip = pieces(inner("q"));
    ASSERT_FALSE(strip.empty()) << "the layer is drawn into the view's host";
    int frames = 0, icons = 0, dots = 0;
    for (const Piece& piece : strip) {
        if (piece.cls == "qs") {
            ++frames;
            EXPECT_NEAR(piece.dp("width"), 34 * u, 0.011);
            EXPECT_EQ(piece.opacity(), "1.00");
        }
        icons += piece.tag == "img" ? 1 : 0;
        dots += piece.text == "·" ? 1 : 0;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(icons, 2) << "the queue 3, 1 (both with an icon)";
    // Each of the five slots holds either an icon or a dot: two queued ids leave three dots.
    EXPECT_EQ(dots, 3);

    // The queue 3, 1, 4 matches the tail 1, 4 of the revealed 9, 1, 4.
    give(starGame({{"starsNow", {3, 1, 4}}}));
    // Both the queue and the formula end in 1, 4; the ids before them, 3 and 9, differ, so the
    // match stops at 2.
    EXPECT_EQ(p.nearCount, 2);
    // The last pick lands on a near slot: it pulses and does not pop in.
    pick(json::parse(R"({"ok": true, "queue": [3, 1, 4], "pickAward": 12})"));
    std::vector<std::string> classes;
    for (const Piece& piece : pieces(p.effectsMarkup(p.pickTime + 0.8))) {
        if (piece.cls.rfind("qs", 0) != 0) continue;
        classes.push_back(piece.cls);
        EXPECT_EQ(piece.opacity(), "1.00") << "no pop-in's fade";
    }
    // The near slots are the last two of the filled ones: with three ids queued and a match of
    // two, slots 1 and 2. The empty slots 3 and 4 stay plain.
    EXPECT_EQ(classes, (std::vector<std::string>{"qs", "qs near", "qs near", "qs", "qs"}));
    // Half way through its period (0.8 s) a near slot is at its largest, 1.12.
    double widest = 0;
    // The pulse runs on the time passed in, not on the time since the pick: 160.8 s is a hundred
    // whole periods of 1.6 s and a half.
    for (const Piece& piece : pieces(p.effectsMarkup(1.6 * 100 + 0.8)))
        if (piece.cls == "qs near") widest = piece.dp("width");
    EXPECT_NEAR(widest, 34 * 1.12 * u, 0.02);
    // Without a near match the last picked slot pops in from 0.15.
    give(starGame({{"starsNow", {3, 1, 5}}}));
    // No revealed formula ends in 5, so the match is zero although 3, 1 is still in the queue.
    EXPECT_EQ(p.nearCount, 0);
    pick(json::parse(R"({"ok": true, "queue": [3, 1, 5], "pickAward": 12})"));
    // Counts slot frames only, skipping the icons and dots between them. at() throws when the slot
    // is missing, which fails the test instead of reading past the end.
    const auto frameOf = [](const std::vector<Piece>& all, std::size_t slot) {
        std::vector<Piece> frames;
        for (const Piece& piece : all)
            if (piece.cls.rfind("qs", 0) == 0) frames.push_back(piece);
        return frames.at(slot);
    };
    // The third queued id sits in slot 2, the one the pick points at; at age zero its side is 34 *
    // 0.15 = 5.1 units and it is fully transparent.
    const Piece popping = frameOf(pieces(p.effectsMarkup(p.pickTime)), 2);
    EXPECT_NEAR(popping.dp("width"), 34 * 0.15 * u, 0.02) << popping.style;
    EXPECT_EQ(popping.opacity(), "0.00");
    EXPECT_EQ(frameOf(pieces(p.effectsMarkup(p.pickTime + 0.16)), 2).opacity(), "0.71") << "fading in";
    // The pop-in ends at 0.32 s with the plain size; the check before it was taken half way, at
    // 0.16 s.
    EXPECT_NEAR(frameOf(pieces(p.effectsMarkup(p.pickTime + 0.32)), 2).dp("width"), 34 * u, 0.011);
}

// The match compares both lists from their ends and stops at the first difference or at the end of
// the shorter one. For 5, 3, 1, 4 against 3, 1, 4 that is 3; for 4, 1 against 1, 4 it is 0, as the
// last ids already differ. An empty list matches nothing.
TEST(NaturePowerRules, SuffixMatchAndLineCount) {
    struct Match {
        std::vector<std::int32_t> queue, ids;
        int n;
    };
    const Match matches[] = {
        {{3, 1, 4}, {9, 1, 4}, 2}, {{4, 1}, {1, 4}, 0}, {{}, {1}, 0},          {{1}, {}, 0},
        {{5, 3, 1, 4}, {3, 1, 4}, 3}, {{1, 4}, {3, 1, 4}, 2}, {{4}, {4}, 1},
    };
    for (const Match& m : matches) EXPECT_EQ(NaturePower::suffixMatch(m.queue, m.ids), m.n);
    // Even an empty text takes up a line. After that a line holds 40 bytes and the count is
    // rounded up: 41 needs 2, and 82 is 40 + 40 + 2, so 3.
    EXPECT_EQ(NaturePower::lineCount(""), 1);
    EXPECT_EQ(NaturePower::lineCount(std::string(40, 'a')), 1);
    EXPECT_EQ(NaturePower::lineCount(std::string(41, 'a')), 2);
    EXPECT_EQ(NaturePower::lineCount(std::string(82, 'a')), 3);
}

// Reads rows, slots and labels in document order, so each index below depends on the order of the
// formulas given here.
TEST_F(NaturePowerTest, TheViewShowsRowsSlotsButtonsAndRecords) {
    NaturePower& p = open();
    // One row for each state: near the queue, revealed with fewer ids than its size, hidden with a
    // size of zero, and completed.
    give(starGame({{"formula", json::parse(R"([
        {"fid": 11, "size": 3, "revealed": true, "elements": [9, 1, 4], "award": 360},
        {"fid": 12, "size": 3, "revealed": true, "elements": [2], "award": 1},
        {"fid": 13, "size": 0, "award": 2, "peekCost": 5},
        {"fid": 14, "size": 2, "revealed": true, "completed": true, "elements": [3, 1], "award": 3}])")},
                   {"starsNow", {3, 1, 4}}}));
    std::vector<Piece> rows, slots, labels;
    for (const Piece& piece : pieces(dyn())) {
        if (piece.cls.rfind("row", 0) == 0) rows.push_back(piece);
        if (piece.cls.rfind("sl", 0) == 0) slots.push_back(piece);
        if (piece.text == "?" || piece.text == "Visto" || piece.text == "✓ Feito" || piece.text.rfind("Ver (", 0) == 0)
            labels.push_back(piece);
    }
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cls, "row prog");
    EXPECT_EQ(rows[1].cls, "row");
    EXPECT_EQ(rows[3].cls, "row done") << "a completed row never counts as near";
    ASSERT_EQ(slots.size(), 8u) << "3 + 3 + none for size 0 + 2";
    EXPECT_EQ(slots[0].cls, "sl");
    // The queue 3, 1, 4 covers the last two ids of 9, 1, 4, so the 9 stays plain and the 1 and 4
    // are marked.
    EXPECT_EQ(slots[1].cls, "sl prog");
    EXPECT_EQ(slots[2].cls, "sl prog");
    EXPECT_EQ(slots[3].cls, "sl") << "the one known id of the second row";
    // The second row has size 3 but knows one id, so its other two slots are drawn as unknown and
    // give the two "?" labels below.
    EXPECT_EQ(slots[4].cls, "sl q");
    EXPECT_EQ(slots[5].cls, "sl q");
    std::vector<std::string> texts;
    for (const Piece& l : labels) texts.push_back(l.text);
    // Within a row the slots come before its state label, which is why both "?" precede the second
    // "Visto".
    EXPECT_EQ(texts, (std::vector<std::string>{"Visto", "?", "?", "Visto", "Ver (5)", "✓ Feito"}));
    EXPECT_EQ(ids("peek"), std::vector<std::string>{"13"}) << "only the hidden row can be revealed";
    EXPECT_EQ(p.nearCount, 2);
    EXPECT_NE(dyn().find("src=\"" + iconImagePath("2060100100015") + "\""), std::string::npos) << "the chest";
    EXPECT_NE(dyn().find("grátis"), std::string::npos) << "a refresh cost of 0";
    EXPECT_NE(dyn().find("color:#7a3a2a; font-weight:bold;\">20 ouro"), std::string::npos) << "the grey price";
    EXPECT_NE(dyn().find("web/np-btn-off.png"), std::string::npos);
    // Selecting a lit star turns on the pick button: the price changes colour, the grey button
    // image goes and the star gets a ring.
    act("node", "4");
    EXPECT_NE(dyn().find("color:#9a1f08; font-weight:bold;\">20 ouro</span>"), std::string::npos);
    EXPECT_EQ(dyn().find("web/np-btn-off.png"), std::string::npos);
    EXPECT_NE(dyn().find("class=\"ring\""), std::string::npos);
    // The star is no longer lit: the selection goes and the pick is grey again.
    give(starGame({{"starsToPick", {2}}}));
    EXPECT_EQ(p.selectedStar, 0);
    EXPECT_TRUE(ids("collect").empty());
    EXPECT_EQ(ids("node"), std::vector<std::string>{"2"});
    // The records: a first completion in its own gold, a nameless one as "Alguem".
    EXPECT_NE(dyn().find("color:#ffd23a;\">Lia</b> completou a combinacao de 4 elementos — que sortudo!"),
              std::string::npos)
        << dyn();
    EXPECT_NE(dyn().find("color:#ffe08a;\">Alguem</b> completou a combinacao de 3 elementos</div>"),
              std::string::npos);
    give(starGame({{"award_record", json::array()}}));
    EXPECT_NE(dyn().find("Seja o primeiro a completar uma combinacao hoje!"), std::string::npos);
}

// In pointer(), 0 is the press, 1 a move and 2 the release. Moving up raises the offset, which is
// kept in design units, while the pointer moves in dp.
TEST_F(NaturePowerTest, DraggingTheRecordsScrollsWithinTheList) {
    NaturePower& p = open();
    json records = json::array();
    // Name and text together come to exactly 40 bytes, the most a single line takes; a longer name
    // would wrap and change the heights used below.
    for (int i = 0; i < 12; ++i) records.push_back({{"name", "Bo"}, {"layer", 3}});  // 40 bytes: one line
    give(starGame({{"award_record", records}}));
    p.pointer(0, 100, 300);
    p.pointer(1, 100, 294);
    // A small move must not even mark the view for rebuilding, so that a tap with a slight shake
    // remains a tap.
    EXPECT_FALSE(p.dirty) << "6 dp is no drag yet";
    EXPECT_EQ(p.recordScroll, 0.0f);
    p.pointer(1, 100, 200);
    EXPECT_TRUE(p.dirty);
    // The limit counts a gap after every record, the last included: 12 * (17 + 2) = 228, less the
    // box of 126, leaves 102.
    view();
    // Twelve one-line records of 17 units and 2 between: 228 units in a 126 unit box.
    EXPECT_FLOAT_EQ(p.recordScroll, 102.0f);
    p.pointer(2, 100, 200);
    p.pointer(1, 100, 100);
    view();
    EXPECT_FLOAT_EQ(p.recordScroll, 102.0f) << "a move after the release scrolls nothing";
    p.pointer(0, 100, 300);
    // The distance is measured from the press at 300, so 80 dp down takes 80 / kUnit units off the
    // offset held at the press.
    p.pointer(1, 100, 380);
    view();
    EXPECT_NEAR(p.recordScroll, 102.0f - 80.0f / NaturePower::kUnit, 0.01f) << "scrolled back from 102";
    // Still the same drag, now 300 dp below the press; the offset stops at zero and does not go
    // negative.
    p.pointer(1, 100, 600);
    view();
    EXPECT_EQ(p.recordScroll, 0.0f) << "dragged down past the top";
    p.pointer(2, 100, 600);
    // A press outside the list starts no drag.
    p.pointer(0, 400, 300);
    p.pointer(1, 400, 100);
    EXPECT_EQ(p.recordScroll, 0.0f);
    // Reopening keeps the offset.
    p.pointer(0, 100, 300);
    p.pointer(1, 100, 250);
    view();
    const float kept = p.recordScroll;
    EXPECT_GT(kept, 0.0f);
    act("close");
    frame();
    open();
    // Unlike the selected star, the scroll offset outlives the closing of the panel.
    EXPECT_EQ(p.recordScroll, kept);
}

// Each of the seven numeric keys is tried with each of the ten values, 70 rounds on one panel. The
// same value also goes into nested ids, sizes, positions and records, and into a pick, so the
// layer's arithmetic meets it too.
TEST_F(NaturePowerTest, HostileNumbersLeaveTheViewReadable) {
    // JSON has no literal for NaN or infinity, so they come as text; the two near 1e308 are valid
    // numbers that overflow a double when scaled up.
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true",
                                  "\"99999999999999999999\""};
    const char* const keys[] = {"award", "refreshCost", "freeRefresh", "refreshCount", "pickCost", "freePick",
                                "pickCount"};
    NaturePower& p = open();
    for (const char* key : keys)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            const json v = json::parse(value);
            json d = starGame({{key, v}});
            // Set after the document is built, because the extra keys of starGame replace
            // top-level entries only and cannot reach into a list.
            d["elements"][0]["id"] = v;
            d["elements"][1]["x"] = v;
            d["elements"][1]["rc"] = v;
            d["formula"][0]["size"] = v;
            d["formula"][1]["fid"] = v;
            d["formula"][1]["award"] = v;
            d["starsNow"][0] = v;
            d["award_record"][0]["layer"] = v;
            give(d);
            pick(json{{"ok", true}, {"queue", {v}}, {"consumedElements", {v}}, {"award", v},
                      {"completions", {{{"size", v}, {"mult", v}}}}});
            frame();
            // Half a second into a combo the slots, spark, rings and banner are all drawn, so a
            // bad number in any of them would show up here.
            std::string text = dyn() + inner("q") + p.effectsMarkup(p.comboStart + 0.5);
            // Lower case lets one search catch every spelling. The cast to unsigned char is needed
            // because tolower is undefined for negative values, and the accented letters in the
            // markup are bytes above 127.
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
}

// The star game under the player's mouse, queued and routed by the shell at
// the client's window sizes: a drag up the records list scrolls it and its
// lines move up with it; a tap on a star then still selects it, and a tap on
// the pick button sends the pick.
class NaturePowerShellDragTest : public NaturePowerTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // The size comes from the test parameter, so the whole fixture is set up once for each window
    // size.
    SDL_Point windowSize() const override { return GetParam(); }
    // A click at the centre of the element's box stays on the element at every window size.
    static SDL_FPoint middle(Rml::Element* e) {
        const ScreenBox box = screenBox(e);
        return {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }
};

TEST_P(NaturePowerShellDragTest, DraggingPansTheRecordsAndATapStillActs) {
    ASSERT_TRUE(mapDrawn());
    NaturePower& p = open();
    json records = json::array();
    for (int i = 0; i < 12; ++i) records.push_back({{"name", "Bo"}, {"layer", 3}});
    give(starGame({{"award_record", records}}));
    // A frame must pass so that the new records are laid out; the boxes measured next depend on
    // it.
    frame();
    Rml::Element* list = document()->GetElementById("rec");
    ASSERT_NE(list, nullptr);
    Rml::Element* line = list->QuerySelector("div");
    ASSERT_NE(line, nullptr);
    const ScreenBox box = screenBox(list);
    const float lineTop = screenBox(line).top;
    // The callback is what the mouse helper runs to let the game take in the queued input and
    // rebuild the view.
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn();
        view();
    });
    const float x = (box.left + box.right) / 2.0f;
    // Both ends lie 4 pixels inside the list, so the press lands on it and the drag is as long as
    // the box allows.
    mouse.drag({x, box.bottom - 4.0f}, {x, box.top + 4.0f});
    view();
    // Brings the layout up to date after the rebuild, so that the box read below is the new one.
    ui.update();
    EXPECT_GT(p.recordScroll, 0.0f) << "the list scrolled";
    // Looked up again because rebuilding the markup replaces its elements, and the earlier pointer
    // may no longer be valid.
    line = document()->GetElementById("rec")->QuerySelector("div");
    ASSERT_NE(line, nullptr);
    EXPECT_LT(screenBox(line).top, lineTop - 5.0f) << "the lines moved up";
    EXPECT_EQ(p.selectedStar, 0) << "a drag is no tap";

    Rml::Element* star = document()->QuerySelector("#dyn [data-act=\"node\"][data-id=\"4\"]");
    ASSERT_NE(star, nullptr) << dyn();
    mouse.click(middle(star));
    EXPECT_EQ(p.selectedStar, 4);
    // The pick button exists only while a star is selected, so it can be looked up only after the
    // click on the star.
    Rml::Element* pick = document()->QuerySelector("#dyn [data-act=\"collect\"]");
    ASSERT_NE(pick, nullptr) << dyn();
    mouse.click(middle(pick));
    // Exactly one call, for star 4: the drag before it sent none, and the tap was not counted
    // twice.
    EXPECT_EQ(calls("pickStar"), std::vector<json>{json::array({nullptr, 4})});
}

INSTANTIATE_TEST_SUITE_P(Sizes, NaturePowerShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

}  // namespace
}  // namespace qz::test::naturepower
