// The shared markup builders: exact markup for plain and hostile texts, and
// that what they write reads back through the document layer as the same
// elements, attributes and texts.
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rml/RmlTestSupport.h"

namespace qz {
namespace panel_markup_builders_test {

using nlohmann::json;

// The style of a 10 by 10 box at the origin, without a trailing space. Some builders add a space
// before what follows and others do not, so each row spells out its own separator.
const std::string kBox10 = "left:0.00dp; top:0.00dp; width:10.00dp; height:10.00dp;";

// One builder call and the text it must give. The strings are compared byte for byte, so a changed
// space or a reordered style property fails a row even where the drawing would be the same.
struct MarkupRow {
    const char* name;
    std::string actual;
    std::string expected;
};

// Sources are escaped for use in an attribute, while the extra style is appended exactly as
// passed, so its leading space and closing semicolon are the caller's business. An empty colour in
// cardDiv leaves "card " with its trailing space. Lengths are printed with two decimals from the
// float actually stored: 0.125 is an exact tie and prints as 0.12, and 1.005f lies just below
// 1.005 and prints as 1.00.
TEST(PanelBoxBuilders, ExactMarkup) {
    const MarkupRow rows[] = {
        {"imgBox", imgBox("web/ewa.png", 0, 0, 594, 410),
         R"(<img src="web/ewa.png" style="left:0.00dp; top:0.00dp; width:594.00dp; height:410.00dp;"/>)"},
        {"imgBox escapes the source", imgBox("a\"b&c<d>.png", 1, 2, 3, 4),
         R"(<img src="a&quot;b&amp;c&lt;d&gt;.png" style="left:1.00dp; top:2.00dp; width:3.00dp; height:4.00dp;"/>)"},
        {"styledImgBox", styledImgBox("x\".png", 0, 0, 10, 10, " opacity:0.6;"),
         "<img src=\"x&quot;.png\" style=\"" + kBox10 + " opacity:0.6;\"/>"},
        {"imgBoxStyle escapes too", imgBoxStyle("x\".png", 0, 0, 10, 10, " opacity:0.6;"),
         "<img src=\"x&quot;.png\" style=\"" + kBox10 + " opacity:0.6;\"/>"},
        {"imgBoxStyle without extra", imgBoxStyle("img/a.png", 0, 0, 10, 10, ""),
         "<img src=\"img/a.png\" style=\"" + kBox10 + "\"/>"},
        {"boxDiv", boxDiv(20, 49, 222, 97, "st"),
         R"(<div class="st" style="left:20.00dp; top:49.00dp; width:222.00dp; height:97.00dp;"></div>)"},
        {"classBoxDiv", classBoxDiv(0, 0, 10, 10, "btn tabon"), "<div class=\"btn tabon\" style=\"" + kBox10 + "\"></div>"},
        {"namedBoxDiv", namedBoxDiv("pg hit", 0, 0, 10, 10), "<div class=\"pg hit\" style=\"" + kBox10 + "\"></div>"},
        {"exchangeBoxDiv", exchangeBoxDiv("area", 0, 0, 10, 10), "<div class=\"area\" style=\"" + kBox10 + "\"></div>"},
        {"areaDiv", areaDiv(0, 0, 10, 10), "<div class=\"area\" style=\"" + kBox10 + "\"></div>"},
        {"boxDivStyled", boxDivStyled("chip", 0, 0, 10, 10, "border-radius:6dp;"),
         "<div class=\"chip\" style=\"" + kBox10 + "border-radius:6dp;\"></div>"},
        {"cardDiv", cardDiv(0, 0, 10, 10, "green", " opacity:0.5;"),
         "<div class=\"card green\" style=\"" + kBox10 + " opacity:0.5;\"></div>"},
        {"cardDiv plain", cardDiv(0, 0, 10, 10, "", ""), "<div class=\"card \" style=\"" + kBox10 + "\"></div>"},
        {"fractional box", boxDiv(0.125f, -3.5f, 1.005f, 2, "x"),
         R"(<div class="x" style="left:0.12dp; top:-3.50dp; width:1.00dp; height:2.00dp;"></div>)"},
    };
    for (const MarkupRow& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

// A button is a visible label followed by an invisible click area over the same box. The area is
// left out when the class is "off" or the action is empty. The class is compared as a whole word,
// which is why "offline" still clicks. Tabs are a single element instead: a disabled one stays a
// button but gets the action "none" and loses the "hit" class.
TEST(PanelButtonBuilders, ExactMarkup) {
    const std::string box80 = "left:0.00dp; top:0.00dp; width:80.00dp; height:24.00dp;";
    // The second half of every clickable button. The id is escaped, so "7&8" is written with an
    // entity and reads back unchanged.
    const std::string hit = "<button class=\"hit\" data-act=\"go\" data-id=\"7&amp;8\" style=\"" + box80 + "\"/>";
    // The line height equals the box height of 24, which centres one line of text vertically. The
    // tabs below use 21 for the same 24 high box, three less than their height.
    const std::string label = "<div class=\"btn pri\" style=\"" + box80 +
                              "line-height:24.00dp; font-size:12.00dp;\">A &amp; &lt;B&gt;</div>";
    const MarkupRow rows[] = {
        {"hitButtonAt", hitButtonAt("go", "7&8", 0, 0, 80, 24), hit},
        {"cardButton", cardButton(0, 0, 80, 24, "pri", "A & <B>", "go", "7&8", 12), label + hit},
        {"labelButton", labelButton(0, 0, 80, 24, "pri", "A & <B>", "go", "7&8", 12), label + hit},
        {"off is drawn, not clickable", cardButton(0, 0, 80, 24, "off", "X", "go", "7", 12),
         "<div class=\"btn off\" style=\"" + box80 + "line-height:24.00dp; font-size:12.00dp;\">X</div>"},
        {"no action, no click area", labelButton(0, 0, 80, 24, "sec", "X", "", "7", 12),
         "<div class=\"btn sec\" style=\"" + box80 + "line-height:24.00dp; font-size:12.00dp;\">X</div>"},
        {"class offline still clicks", cardButton(0, 0, 80, 24, "offline", "", "go", "7&8", 12),
         "<div class=\"btn offline\" style=\"" + box80 + "line-height:24.00dp; font-size:12.00dp;\"></div>" + hit},
        {"active enabled tab", tabButton(0, 0, 80, 24, "Aba <1>", "tab", "2\"", true, true, 12),
         "<button class=\"btn tabon hit\" data-act=\"tab\" data-id=\"2&quot;\" style=\"" + box80 +
             "line-height:21.00dp; font-size:12.00dp;\">Aba &lt;1&gt;</button>"},
        {"disabled tab", tabButton(0, 0, 80, 24, "Aba", "tab", "2", false, false, 11.5f),
         "<button class=\"btn off\" data-act=\"none\" data-id=\"2\" style=\"" + box80 +
             "line-height:21.00dp; font-size:11.50dp;\">Aba</button>"},
        {"enabled tab", tabButton(0, 0, 80, 24, "Aba", "tab", "2", true, false, 12),
         "<button class=\"btn hit\" data-act=\"tab\" data-id=\"2\" style=\"" + box80 +
             "line-height:21.00dp; font-size:12.00dp;\">Aba</button>"},
    };
    for (const MarkupRow& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

// These builders differ in what they do with their text. All of them escape it except richTextDiv,
// which passes markup through, so its callers must escape any outside text themselves. In
// fitTextDiv a line height of zero or less means one derived from the font size and rounded, 19
// for size 12 and 17.75 up to 18 for size 11. A width of zero or less becomes a box 200 wide.
TEST(PanelTextBuilders, ExactMarkup) {
    // The common 100 by 20 box. Here the text builders do put a space before the properties that
    // follow, unlike the button labels.
    const std::string box100 = "left:0.00dp; top:0.00dp; width:100.00dp; height:20.00dp;";
    const MarkupRow rows[] = {
        {"shadowTextDiv", shadowTextDiv(34.5f, 94, 360, 20, 12, "#ffffff", "A & B", "left"),
         "<div class=\"tx sh\" style=\"left:34.50dp; top:94.00dp; width:360.00dp; height:20.00dp; "
         "line-height:20.00dp; font-size:12.00dp; color:#ffffff; text-align:left;\">A &amp; B</div>"},
        {"shadowTextDiv empty", shadowTextDiv(0, 0, 100, 20, 12, "#fff", "", "center"),
         "<div class=\"tx sh\" style=\"" + box100 +
             " line-height:20.00dp; font-size:12.00dp; color:#fff; text-align:center;\"></div>"},
        {"boldableTextDiv bold", boldableTextDiv("\"T\"", 0, 0, 100, 20, 12, "#fff", "center", true),
         "<div class=\"tx\" style=\"" + box100 +
             " line-height:20.00dp; font-size:12.00dp; color:#fff; text-align:center; font-weight: bold;\">"
             "&quot;T&quot;</div>"},
        {"boldableTextDiv plain empty", boldableTextDiv("", 0, 0, 100, 20, 12, "#fff", "right", false),
         "<div class=\"tx\" style=\"" + box100 +
             " line-height:20.00dp; font-size:12.00dp; color:#fff; text-align:right;\"></div>"},
        {"fitTextDiv default line height, no width", fitTextDiv(5, 6, 0, 12, "#fff", "a<b", "left", false, 0, false),
         "<div class=\"tx\" style=\"left:5.00dp; top:6.00dp; width:200.00dp; height:19.00dp;line-height:19.00dp; "
         "font-size:12.00dp; color:#fff; text-align:left; font-weight:normal; white-space:nowrap; "
         "overflow:hidden;\">a&lt;b</div>"},
        {"fitTextDiv rounds 17.75 up, outline", fitTextDiv(0, 0, -1, 11, "#fff", "x", "center", true, -2, true),
         "<div class=\"tx\" style=\"left:0.00dp; top:0.00dp; width:200.00dp; height:18.00dp;line-height:18.00dp; "
         "font-size:11.00dp; color:#fff; text-align:center; font-weight:bold; white-space:nowrap; "
         "overflow:hidden; font-effect: outline(1dp #0a1840);\">x</div>"},
        {"fitTextDiv given line height", fitTextDiv(0, 0, 100, 12, "#fff", "x", "left", false, 30, false),
         "<div class=\"tx\" style=\"left:0.00dp; top:0.00dp; width:100.00dp; height:30.00dp;line-height:30.00dp; "
         "font-size:12.00dp; color:#fff; text-align:left; font-weight:normal; white-space:nowrap; "
         "overflow:hidden;\">x</div>"},
        {"txClassDiv", txClassDiv("Mina", 76, 41, 148, 15, "val", ""),
         R"(<div class="tx val" style="left:76.00dp; top:41.00dp; width:148.00dp; height:15.00dp; line-height:15.00dp;">Mina</div>)"},
        {"txClassDiv extra, escaped", txClassDiv("a&b", 0, 0, 10, 10, "big", " color:#fff;"),
         "<div class=\"tx big\" style=\"" + kBox10 + " line-height:10.00dp; color:#fff;\">a&amp;b</div>"},
        {"richTextDiv keeps markup", richTextDiv(0, 0, 100, 20, 10, "#cdb98a", "Coleção <b>1/2</b>", "left"),
         "<div class=\"tx rt\" style=\"" + box100 +
             " font-size:10.00dp; line-height:20.00dp; color:#cdb98a; text-align:left;\">Coleção <b>1/2</b></div>"},
        {"richTextDiv extra style", richTextDiv(0, 0, 100, 20, 10, "#fff", "x", "right", " opacity:0.5;"),
         "<div class=\"tx rt\" style=\"" + box100 +
             " font-size:10.00dp; line-height:20.00dp; color:#fff; text-align:right; opacity:0.5;\">x</div>"},
    };
    for (const MarkupRow& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

// Cutting needs a real width. At 41 the text loses its end and gains three plain dots. With width
// 0 the box is still written as 200 wide, but the text goes in whole and the overflow style clips
// it when drawn.
TEST(FitTextDiv, ALongTextIsCutToItsWidthOnlyWhenAWidthIsGiven) {
    const std::string text = "Uma frase longa demais para a caixa";
    // The dots are looked for right before the closing tag, so they must be the last thing in the
    // text.
    const std::string cut = fitTextDiv(0, 0, 41, 12, "#fff", text, "left", false, 0, false);
    EXPECT_NE(cut.find("width:41.00dp;"), std::string::npos);
    EXPECT_NE(cut.find("...</div>"), std::string::npos);
    EXPECT_EQ(cut.find(text), std::string::npos);
    EXPECT_NE(fitTextDiv(0, 0, 0, 12, "#fff", text, "left", false, 0, false).find(">" + text + "</div>"),
              std::string::npos);
}

// Races 1 to 7 have an entry of their own. The values just outside, 0 and 8, and a negative one
// must take the grey "?" badge and not read beyond the table.
TEST(RaceBadge, TableAndUnknownRaces) {
    const struct {
        int race;
        const char* abbreviation;
        const char* colour;
    } rows[] = {
        {1, "HUM", "#c8904a"}, {2, "BES", "#c8582c"}, {3, "PLA", "#3c9c48"}, {4, "MEC", "#6c8098"},
        {5, "DEM", "#9038b8"}, {6, "DRA", "#c83838"}, {7, "LÍD", "#c8a028"}, {0, "?", "#606060"},
        {8, "?", "#606060"},   {-1, "?", "#606060"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(raceBadge(row.race, 0, 0, 26, 13, 7.5f),
                  std::string("<div class=\"tp\" style=\"left:0.00dp; top:0.00dp; width:26.00dp; height:13.00dp;"
                              "line-height:13.00dp; font-size:7.50dp; background-color:") +
                      row.colour + ";\">" + row.abbreviation + "</div>")
            << row.race;
}

// The face is laid out for a width of 90 and scaled from there, with a height of 1.4 times the
// width, here 126. Rarity picks one of three frames and is held to 1 to 3: 0 and a missing value
// give frame 1, and 7 gives frame 3. A number written as text counts too. A card that is no JSON
// object is drawn with the defaults instead of throwing.
TEST(CardFace, FramePortraitLabelAndVeil) {
    const struct {
        const char* name;
        json card;
        bool owned;
        const char* label;
        const char* frame;
        bool portrait;
    } rows[] = {
        {"rarity 0", {{"rar", 0}, {"icon", "img/m.png"}}, true, "", "img/sistemas/carta-1.png", true},
        {"rarity missing", {{"icon", ""}}, true, "x3", "img/sistemas/carta-1.png", false},
        {"rarity 1", {{"rar", 1}}, false, "", "img/sistemas/carta-1.png", false},
        {"rarity 2 as text", {{"rar", "2"}}, false, "", "img/sistemas/carta-2.png", false},
        {"rarity 7", {{"rar", 7}, {"icon", "img/m.png"}}, false, "x3", "img/sistemas/carta-3.png", true},
        {"not an object", json::array({1}), false, "", "img/sistemas/carta-1.png", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string face = cardFace(row.card, 10, 20, 90, row.owned, row.label);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the frame comes first and that everything else is drawn on top of it.
        EXPECT_EQ(face.rfind("<img src=\"" + std::string(row.frame) +
                                 "\" style=\"left:10.00dp; top:20.00dp; width:90.00dp; height:126.00dp;\"/>",
                             0),
                  0u);
        // The portrait sits 22 in from the face's corner, so a face at (10, 20) puts it at (32,
        // 42). Both sides are compared as booleans: a card with an empty or missing icon must have
        // no such image at all.
        EXPECT_EQ(face.find("<img src=\"img/m.png\" style=\"left:32.00dp; top:42.00dp; width:46.00dp; "
                            "height:46.00dp;\"/>") != std::string::npos,
                  row.portrait);
        // The dark cover for a card the player lacks, 3 in from each side: 10 + 3 = 13, 20 + 3 =
        // 23, and 90 - 6 by 126 - 6.
        const std::string veil =
            "<div style=\"left:13.00dp; top:23.00dp; width:84.00dp; height:120.00dp;border-radius:9.00dp; "
            "background-color:#000000b0;\"></div>";
        EXPECT_EQ(face.find(veil) != std::string::npos, !row.owned);
        // The label is expected just when the row gives one. "x3" is the only non-empty label in
        // the table, so one search serves every row.
        EXPECT_EQ(face.find(">x3</div>") != std::string::npos, *row.label != '\0');
    }
}

TEST(CardFace, TextsOfTheCardAtHalfScale) {
    // Attack is a fractional number and defence is text, since card data may hold either. They
    // must come out as "12.5" and "7", without padding zeros or quotes.
    const json card = {{"rar", 2}, {"cls", 5}, {"name", "Dragão & Cia"}, {"atk", 12.5}, {"def", "7"}};
    // A width of 45 is half of the 90 the layout is made for, so every offset, size and font is
    // halved.
    const std::string face = cardFace(card, 0, 0, 45, true, "");
    // t = 0.5: badge at (3, 2.5) 13 x 6.5, font 3.75.
    EXPECT_NE(face.find("<div class=\"tp\" style=\"left:3.00dp; top:2.50dp; width:13.00dp; height:6.50dp;"
                        "line-height:6.50dp; font-size:3.75dp; background-color:#9038b8;\">DEM</div>"),
              std::string::npos);
    // The name is matched by the end of its style and its escaped text, not by its position, so
    // this also shows that it fits the half-size face without being cut.
    EXPECT_NE(face.find("text-align:center; font-weight:bold; white-space:nowrap; overflow:hidden;\">"
                        "Dragão &amp; Cia</div>"),
              std::string::npos);
    // Attack and defence share one line: attack takes 18 from 4.5, and defence starts where it
    // ends, at 4.5 + 18 = 22.5.
    EXPECT_NE(face.find("left:4.50dp; top:50.00dp; width:18.00dp; height:8.00dp;line-height:8.00dp; "
                        "font-size:5.00dp; color:#ff9a8a; text-align:left; font-weight:bold;"),
              std::string::npos);
    EXPECT_NE(face.find(">ATQ 12.5</div>"), std::string::npos);
    EXPECT_NE(face.find("left:22.50dp; top:50.00dp; width:18.00dp; height:8.00dp;"), std::string::npos);
    EXPECT_NE(face.find(">DEF 7</div>"), std::string::npos);
}

// Stacked, attack and defence each take the face's whole inner width on a
// line of their own, one above the other, instead of sharing one line.
TEST(CardFace, StackedStatsTakeALineEach) {
    const json card = {{"atk", 11}, {"def", 8}};
    // The last argument asks for stacked stats. It is left out in the other tests, which therefore
    // cover the shared line.
    const std::string face = cardFace(card, 0, 0, 45, true, "", true);
    // t = 0.5: inner width 45 - 7 from 3.5, lines at 47.5 and 53.5, 6 high.
    EXPECT_NE(face.find("left:3.50dp; top:47.50dp; width:38.00dp; height:6.00dp;line-height:6.00dp; "
                        "font-size:5.00dp; color:#ff9a8a; text-align:center;"),
              std::string::npos)
        << face;
    // Defence starts exactly where the attack line ends, 47.5 + 6 = 53.5, so the two lines touch
    // without overlapping.
    EXPECT_NE(face.find("left:3.50dp; top:53.50dp; width:38.00dp; height:6.00dp;line-height:6.00dp; "
                        "font-size:5.00dp; color:#9ad0ff; text-align:center;"),
              std::string::npos)
        << face;
    EXPECT_NE(face.find(">ATQ 11</div>"), std::string::npos);
    EXPECT_NE(face.find(">DEF 8</div>"), std::string::npos);
    // The shared line would sit at 50, across the stacked attack line, so the two layouts must
    // exclude each other.
    EXPECT_EQ(face.find("top:50.00dp"), std::string::npos) << "the shared stats line is still drawn";
}

// What a builder wrote, read back by the document layer.
class BuilderMarkupReadBack : public ::testing::Test {
protected:
    rmltest::ContextFixture fixture;
    // Belongs to the document that the fixture loads, so it is never deleted here. It stays valid
    // for the whole test while its children come and go.
    Rml::Element* host = nullptr;

    void SetUp() override {
        // The builders write only left, top, width and height. Without absolute positioning the
        // offsets would have no effect on where the boxes end up, and the position checks would
        // measure normal flow instead.
        host = fixture.load("<div id=\"host\"></div>", "#host div, #host button { position: absolute; }")
                   ->GetElementById("host");
    }

    // Setting the inner markup replaces all earlier children, so an element returned by one call
    // must not be used after the next. The result is just the first child, and a builder that
    // writes two elements leaves its second one to be fetched from the host.
    Rml::Element* parse(const std::string& markup) {
        host->SetInnerRML(markup);
        return host->GetFirstChild();
    }
};

TEST_F(BuilderMarkupReadBack, HostileTextsStayInsideTheirAttributeOrElement) {
    // Each piece tries a different way out: the quote would end an attribute, the onclick would
    // become a new one, and the tag would open an element. The "&amp;" is there for text that
    // already looks escaped: its ampersand must be escaped again, or it would read back as a bare
    // "&".
    const std::string hostile = "a\" onclick=\"x\" <b>&amp;</b>";
    // The rows are chosen so that each builder writes exactly one element. That is why cardButton
    // gets an empty action, which drops its click area, and fitTextDiv a width of 0, which keeps
    // it from cutting the text.
    const struct {
        const char* name;
        std::string markup;
        const char* tag;
        const char* attribute;  // holds `hostile` exactly, or the text does when null
    } rows[] = {
        {"imgBox", imgBox(hostile, 0, 0, 10, 10), "img", "src"},
        {"styledImgBox", styledImgBox(hostile, 0, 0, 10, 10, ""), "img", "src"},
        {"imgBoxStyle", imgBoxStyle(hostile, 0, 0, 10, 10, ""), "img", "src"},
        {"hitButtonAt", hitButtonAt("go", hostile, 0, 0, 10, 10), "button", "data-id"},
        {"tabButton id", tabButton(0, 0, 10, 10, "t", "go", hostile, true, false, 12), "button", "data-id"},
        {"tabButton text", tabButton(0, 0, 10, 10, hostile, "go", "1", true, false, 12), "button", nullptr},
        {"shadowTextDiv", shadowTextDiv(0, 0, 10, 10, 12, "#fff", hostile, "left"), "div", nullptr},
        {"boldableTextDiv", boldableTextDiv(hostile, 0, 0, 10, 10, 12, "#fff", "left", true), "div", nullptr},
        {"fitTextDiv", fitTextDiv(0, 0, 0, 12, "#fff", hostile, "left", false, 0, false), "div", nullptr},
        {"txClassDiv", txClassDiv(hostile, 0, 0, 10, 10, "v", ""), "div", nullptr},
        {"cardButton", cardButton(0, 0, 10, 10, "pri", hostile, "", "", 12), "div", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rml::Element* element = parse(row.markup);
        ASSERT_NE(element, nullptr);
        // A second child would mean that part of the text broke out and became an element beside
        // the intended one.
        EXPECT_EQ(host->GetNumChildren(), 1);
        EXPECT_EQ(element->GetTagName(), row.tag);
        EXPECT_FALSE(element->HasAttribute("onclick"));
        if (row.attribute) {
            // The parser decodes the entities, so the comparison is with the raw text and not with
            // its escaped form.
            EXPECT_EQ(element->GetAttribute(row.attribute), hostile);
        } else {
            ASSERT_EQ(element->GetNumChildren(), 1);  // one text, no <b> element
            // The cast gives null for a child that is an ordinary element, so this also proves
            // that the content was read as text.
            auto* text = dynamic_cast<Rml::ElementText*>(element->GetFirstChild());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), hostile);
        }
    }
}

TEST_F(BuilderMarkupReadBack, BoxesAndButtonsKeepTheirClassesAndStyles) {
    Rml::Element* button = parse(cardButton(4, 5, 80, 24, "pri", "Ir", "go", "7", 12));
    // The label comes first and the click area second. Later siblings lie on top, so the press
    // reaches the button and not the label.
    ASSERT_EQ(host->GetNumChildren(), 2);
    EXPECT_EQ(button->GetClassNames(), "btn pri");
    EXPECT_EQ(host->GetChild(1)->GetAttribute("data-act"), "go");
    // Boxes have a size only after the context has laid the document out, so the update must come
    // between parsing and measuring.
    fixture.context->Update();
    const rmltest::Rect label = rmltest::boxOf(button), hit = rmltest::boxOf(host->GetChild(1));
    // Boxes are measured in the context's coordinates, while the builder's offsets count from the
    // host. Subtracting the host's origin makes 4 and 5 comparable wherever the host lies.
    const rmltest::Rect origin = rmltest::boxOf(host);
    EXPECT_FLOAT_EQ(label.x - origin.x, 4);
    EXPECT_FLOAT_EQ(label.y - origin.y, 5);
    EXPECT_FLOAT_EQ(label.w, 80);
    EXPECT_FLOAT_EQ(label.h, 24);
    EXPECT_FLOAT_EQ(hit.x, label.x);
    EXPECT_FLOAT_EQ(hit.w, label.w);

    // From here on the label and click area above are gone, since the host's content is replaced.
    Rml::Element* rich = parse(richTextDiv(0, 0, 100, 20, 10, "#fff", "Coleção <b>1/2</b>", "left"));
    // The plain text before the tag is one child and the bold element the other, so the markup was
    // parsed and not shown as letters.
    ASSERT_EQ(rich->GetNumChildren(), 2);
    EXPECT_EQ(rich->GetChild(1)->GetTagName(), "b");

    Rml::Element* area = parse(areaDiv(10, 20, 30, 40));
    EXPECT_EQ(area->GetClassNames(), "area");
    EXPECT_EQ(area->GetNumChildren(), 0);
}

}  // namespace panel_markup_builders_test
}  // namespace qz

namespace qz {
namespace {

// A text wrapped into more lines than allowed keeps the first ones whole and
// ends the last with an ellipsis, every line within the width as drawn.
TEST(DrawnTextLines, AtMostTheLinesAllowedEachWithinTheWidth) {
    const std::string text = "Coloque o equipamento aqui agora";
    const float width = 60, size = 11;
    const std::vector<std::string> all = wrapDrawnText(text, width, size);
    // The text has to need at least three lines, or allowing two would cut nothing and the checks
    // below would mean little.
    ASSERT_GT(all.size(), 2u);
    const std::vector<std::string> two = fitDrawnLines(text, width, size, 2);
    ASSERT_EQ(two.size(), 2u);
    // Limiting the count must not change how earlier lines break; only the last one allowed gives
    // up room for the ellipsis.
    EXPECT_EQ(two[0], all[0]);
    // The ellipsis here is one character of three UTF-8 bytes, hence the 3, unlike the three
    // separate dots that fitTextDiv writes. The tail is compared as bytes.
    EXPECT_EQ(two[1].substr(two[1].size() - 3), "\xE2\x80\xA6");
    // The last line is the risky one, because the ellipsis adds width after wrapping. The margin
    // of 0.01 allows for float rounding in the measurement.
    for (const std::string& line : two) EXPECT_LE(drawnTextWidth(line, size), width + 0.01f) << line;
    // A limit of zero is raised to one, so a caller that gets lines back can always draw the
    // first.
    EXPECT_EQ(fitDrawnLines(text, width, size, 0).size(), 1u);
    // Text that fits is returned as it is, with no ellipsis and no empty second line.
    EXPECT_EQ(fitDrawnLines("Curto", width, size, 2), std::vector<std::string>{"Curto"});
    // The same flag goes to fitting and to measuring. Lines fitted with one setting and measured
    // with the other could come out wider than the limit.
    for (const std::string& line : fitDrawnLines(text, width, size, 9, true))
        EXPECT_LE(drawnTextWidth(line, size, true), width + 0.01f) << line;
}

}  // namespace
}  // namespace qz
