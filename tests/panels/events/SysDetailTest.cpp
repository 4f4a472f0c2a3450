// The feature status pages: the two keys, the reply as the page keeps it,
// its summary and indented text, the cut of a long text, the error line and
// the drag that scrolls the text, all through the framework's own paths.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/events/SysDetail.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::sysdetail {
namespace {

using json = nlohmann::json;

// Both texts are parsed before they are compared, so spacing and key order in a row never decide
// the outcome.
struct NormaliseCase {
    const char* name;
    const char* reply;
    const char* kept;
};

// The first row goes through all the steps: the "_result" member is taken, its one-element array
// gives up that element, and the text inside parses to an object. The other rows each stop short:
// an array of two is not unwrapped, and text is replaced only when it holds an object, so "[1]"
// stays a string.
const NormaliseCase kNormalise[] = {
    {"all three steps", R"({"_result": ["{\"a\": 1}"]})", R"({"a": 1})"},
    {"two elements stay an array", R"([1, 2])", R"([1, 2])"},
    {"text that is no JSON", R"("nada aqui")", R"("nada aqui")"},
    {"text of an array stays text", R"("[1]")", R"("[1]")"},
    {"null", R"(null)", R"(null)"},
};

TEST(SysDetailRules, ARepliesIsKeptAfterItsThreeSteps) {
    for (const NormaliseCase& c : kNormalise)
        EXPECT_EQ(SysDetail::normalise(json::parse(c.reply)), json::parse(c.kept)) << c.name;
}

TEST(SysDetailRules, PrettyTextIndentsByLevelAndPrintsWholeFloatsAsIntegers) {
    std::string out;
    // The input names "b" first, but the JSON library keeps object keys sorted, so "a" is expected
    // first. 2.0 loses its fraction, 2.5 keeps it, and an empty object stays on one line.
    prettyJsonText(json::parse(R"({"b": 2, "a": [1, 2.0, 2.5], "c": {}})"), 0, out);
    EXPECT_EQ(out, "{\n  \"a\": [\n    1,\n    2,\n    2.5\n  ],\n  \"b\": 2,\n  \"c\": {}\n}");
    out.clear();
    // 1e20 is whole too, but it is beyond the 64-bit integers and keeps its exponent form.
    prettyJsonText(json::parse(R"(["ção", null, true, 1e20, []])"), 0, out);
    EXPECT_EQ(out, "[\n  \"ção\",\n  null,\n  true,\n  1e+20,\n  []\n]");
}

// Every lead byte is followed by as many continuation bytes as it announces.
bool wholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits give the length: "ç" starts with 0xC3, and 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte matches no case and gives 0.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The second test catches a character broken off at the end, which is what a cut at a
        // fixed byte count can leave.
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

class SysDetailTest : public PanelFixture<SysDetail> {
protected:
    SysDetailTest() : PanelFixture("puzzle") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it must be checked
        // before the map is entered.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 30);
    }
    SysDetail& openKey(const std::string& key) {
        game->openSysPanel(key);
        view();
        return *dynamic_cast<SysDetail*>(game->sysPanels.at(key).get());
    }
    // Without a document or element this returns a marker text, so a search in it fails as a plain
    // mismatch instead of using a null pointer.
    std::string dynOf(SysDetail& p) {
        Rml::Element* e = p.document ? p.document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
};

TEST_F(SysDetailTest, EachKeyKeepsItsOwnStatusAndAnErrorStandsUntilTheNextSuccess) {
    SysDetail& puzzle = openKey("puzzle");
    EXPECT_NE(dynOf(puzzle).find("Passe pelo botao Atualizar"), std::string::npos);
    EXPECT_EQ(calls("getSystemFeatureStatus").back(), json::array({"puzzle"}));
    result("getSystemFeatureStatus", true, json::parse(R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7})"));
    // The enclosing > and < pin the whole text: all seven fields are counted, but only the first
    // five are named.
    EXPECT_NE(dynOf(puzzle).find(">7 campo(s): a, b, c, d, e.<"), std::string::npos) << dynOf(puzzle);
    EXPECT_NE(dynOf(puzzle).find("web/sd-puzzle.png"), std::string::npos);
    SysDetail& secret = openKey("secret-adventure");
    result("getSystemFeatureStatus", true, json(nullptr));
    EXPECT_NE(dynOf(secret).find(">Sem dados retornados.<"), std::string::npos);
    EXPECT_EQ(puzzle.status.size(), 7u) << "the other page's reply is not this page's";
    secret.action("refresh", "");
    result("getSystemFeatureStatus", false, json("tempo esgotado"));
    EXPECT_NE(dynOf(secret).find(">Falha ao sincronizar: tempo esgotado<"), std::string::npos);
    secret.action("refresh", "");
    // An error reply without any text falls back to the word "falha".
    result("getSystemFeatureStatus", false, json::object());
    EXPECT_NE(dynOf(secret).find(">Falha ao sincronizar: falha<"), std::string::npos);
    secret.action("refresh", "");
    result("getSystemFeatureStatus", true, json::array({1, 2, 3}));
    EXPECT_NE(dynOf(secret).find(">3 registro(s) sincronizado(s).<"), std::string::npos);
}

TEST_F(SysDetailTest, ALongTextIsCutAtAWholeCharacterAndScrollsToItsEnd) {
    SysDetail& p = openKey("puzzle");
    json big = json::object();
    // Each field prints as a 35-byte line, so the indented text is 2102 bytes long, well past the
    // cut. Three-digit keys keep sorted order equal to insertion order.
    for (int i = 0; i < 60; ++i) big["k" + std::to_string(100 + i)] = "xação ação ação";  // byte 900 falls inside a "ç"
    result("getSystemFeatureStatus", true, big);
    const std::string markup = dynOf(p);
    const std::size_t at = markup.find("white-space:pre;");
    ASSERT_NE(at, std::string::npos);
    const std::size_t open = markup.find('>', at) + 1;
    const std::string text = markup.substr(open, markup.find("</div>", at) - open);
    // The length is tested first because size() - 4 would wrap around on a shorter text.
    EXPECT_TRUE(text.size() >= 4 && text.compare(text.size() - 4, 4, "\n...") == 0) << text;
    // The cut keeps whole characters: the text before the dots is valid UTF-8 to its end.
    const std::string head = text.substr(0, text.size() - 4);
    // wholeUtf8 accepts an empty text, so an empty head would pass unnoticed.
    ASSERT_FALSE(head.empty());
    EXPECT_TRUE(wholeUtf8(head)) << head.substr(head.size() - 20);
    // A press at y 80 starts no drag; 5 dp scroll nothing, 9 dp follow the pointer.
    p.pointer(0, 100, 80);
    // A 40 dp move is far more than a drag needs, so a scroll still at 0 shows that the press
    // itself was refused.
    p.pointer(1, 100, 40);
    EXPECT_FLOAT_EQ(p.scroll, 0.0f);
    p.pointer(0, 100, 150);
    p.pointer(1, 100, 145);
    EXPECT_FLOAT_EQ(p.scroll, 0.0f);
    p.pointer(1, 100, 141);
    // The scroll is the whole distance from the press, 150 - 141 = 9, with nothing taken off for
    // the first dp that moved nothing.
    EXPECT_FLOAT_EQ(p.scroll, 9.0f);
    p.pointer(1, 100, 170);
    EXPECT_FLOAT_EQ(p.scroll, 0.0f) << "never below 0";
    // Unlimited, this pull would scroll 150 + 5000 = 5150; the bound below comes to about 547.
    p.pointer(1, 100, -5000);
    view();
    const float lines = 1.0f + 61.0f + 1.0f;  // the text lines the view counted at most
    EXPECT_GT(p.scroll, 0.0f);
    EXPECT_LE(p.scroll, lines * 10.0f * 1.35f * 0.7607f + 21.3f - 127.2f + 6.0f) << "held to the end of the text";
}

}  // namespace
}  // namespace qz::test::sysdetail
