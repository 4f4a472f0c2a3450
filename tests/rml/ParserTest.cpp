// Markup parsing: the markup the program generates round-trips; malformed
// markup is repaired with one log line and never crashes.
#include <gtest/gtest.h>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;
using rmltest::LogCapture;

// Parses the markup into an empty host and writes its children out again, so a test compares both
// directions at once. The result is the normalised form, not the input text.
std::string reparse(const std::string& markup) {
    ContextFixture f;
    auto* doc = f.load("<div id=\"host\"></div>");
    Rml::Element* host = doc->GetElementById("host");
    host->SetInnerRML(markup);
    return host->GetInnerRML();
}

TEST(RmlParser, GeneratedMarkupRoundTrips) {
    // Where in and out differ, the output is normalised: quotes become double, void tags are
    // closed, comments and blank text between paragraphs go, and character references become UTF-8
    // while &lt;, &amp; and &quot; are escaped again. The literal before "bônus" is split because
    // b is a hex digit and would otherwise be read as part of the \xA0 escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<div class="tx" style="left:1dp;">TEXT</div>)", R"(<div class="tx" style="left:1dp;">TEXT</div>)"},
        {R"(<button class="hit" data-act="ACT" data-id="ID" style="left:0;"/>)",
         R"(<button class="hit" data-act="ACT" data-id="ID" style="left:0;"/>)"},
        {R"(<img class="ico" id="hk-ico-3" src="img/tile.png" style="display: none;"/>)",
         R"(<img class="ico" id="hk-ico-3" src="img/tile.png" style="display: none;"/>)"},
        {R"(Você receberá <b>3</b> ouro<br/>Falta: 2)", R"(Você receberá <b>3</b> ouro<br/>Falta: 2)"},
        {R"(<b style="color:#3a2400;">&#160;bônus&#160;</b>)", "<b style=\"color:#3a2400;\">\xC2\xA0" "bônus\xC2\xA0</b>"},
        {"&lt;a&gt; &amp; &quot;q&quot; &#9664;&#x25B6; &nbsp;", "&lt;a&gt; &amp; &quot;q&quot; \xE2\x97\x80\xE2\x96\xB6 \xC2\xA0"},
        {R"(<span class="lk hit" data-act="clink" data-id="0" style="color: #ff0;">x</span>)",
         R"(<span class="lk hit" data-act="clink" data-id="0" style="color: #ff0;">x</span>)"},
        {R"(<input id="m-in" class="text" type="password" maxlength="24" style="width: 100%;"/>)",
         R"(<input id="m-in" class="text" type="password" maxlength="24" style="width: 100%;"/>)"},
        {R"(<img src="a.png" rect="1.00 2.00 3.00 4.00">)", R"(<img src="a.png" rect="1.00 2.00 3.00 4.00"/>)"},
        {R"(<div title='single' data-x=unquoted>t</div>)", R"(<div title="single" data-x="unquoted">t</div>)"},
        {"<p>a</p>\n  <p>b</p>", "<p>a</p><p>b</p>"},
        {"<!-- note --><i>Princesa</i>", "<i>Princesa</i>"},
    };
    for (const Case& c : cases) EXPECT_EQ(reparse(c.in), c.out) << c.in;
}

TEST(RmlParser, MalformedMarkupIsRepairedWithOneLogLine) {
    // An empty log text means that the case checks the output alone. That is the row of invalid
    // character references, where each one becomes U+FFFD. For a missing '>' the tag ends at the
    // next '<', while an open quote takes the rest of the input as the attribute value.
    struct Case {
        const char* in;
        const char* out;
        const char* log;  // part of the single log line
    } cases[] = {
        {"<div><span>a</div>b", "<div><span>a</span></div>b", "fechado por"},
        {"<b>x", "<b>x</b>", "não fechado"},
        {"x</p>y", "xy", "sem abertura"},
        {"a &bogus; b & c", "a &amp;bogus; b &amp; c", "entidade inválida"},
        {"a < b", "a &lt; b", "solto"},
        {"<div <span>x</span>", "<div><span>x</span></div>", "sem '>'"},
        {"<div title=\"open>x", "<div title=\"open&gt;x\"/>", "aspas"},
        {"<style>p{}</style>t", "t", "fora do cabeçalho"},
        {"&#0;&#xD800;&#99999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(reparse(c.in), c.out) << c.in;
        // Other log lines are left out of the count. One parse reports once: "a &bogus; b & c"
        // holds two ampersands that start no valid entity and still expects a single line.
        int markupLines = 0;
        for (auto& l : log.lines())
            if (l.find("RML malformado") != std::string::npos) ++markupLines;
        if (*c.log) {
            EXPECT_EQ(markupLines, 1) << c.in;
            EXPECT_TRUE(log.contains(c.log)) << c.in;
        }
    }
}

TEST(RmlParser, IdsInFreshInnerRmlAreFoundAtOnce) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="host"/>)");
    // No Update runs between this and the lookups, so the ids have to be registered during
    // parsing.
    doc->GetElementById("host")->SetInnerRML(R"(<div id="ptip-body"/><span id="x">t</span>)");
    ASSERT_NE(doc->GetElementById("ptip-body"), nullptr);
    Rml::Element* host = doc->GetElementById("host");
    EXPECT_EQ(host->GetNumChildren(), 2);
    EXPECT_EQ(host->GetFirstChild()->GetId(), "ptip-body");
    EXPECT_EQ(host->GetLastChild()->GetId(), "x");
    EXPECT_EQ(host->GetLastChild()->GetFirstChild()->GetTagName(), "#text");
    // Empty markup removes all children, and their ids must leave the document's lookup with them.
    host->SetInnerRML("");
    EXPECT_EQ(host->GetNumChildren(), 0);
    EXPECT_EQ(doc->GetElementById("x"), nullptr);
}

TEST(RmlParser, DocumentHeadAndBodyAttributes) {
    ContextFixture f;
    // The files map stands in for the disk: LoadDocument finds the text under this name, and a
    // name not in the map gives nullptr below.
    f.files["d.rml"] = R"(<rml><head><title>Jan&amp;ela</title><style>#w { width: 7px; }</style></head>
                          <body id="root" class="pc" style="z-index: 9;"><div id="w" autofocus=""/></body></rml>)";
    auto* doc = f.context->LoadDocument("d.rml");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsVisible()) << "documents load hidden";
    EXPECT_EQ(doc->GetTitle(), "Jan&ela");
    EXPECT_EQ(doc->GetId(), "root");
    EXPECT_TRUE(doc->IsClassSet("pc"));
    doc->Show();
    EXPECT_TRUE(doc->IsVisible());
    // The focus is checked after Show, as the document loads hidden. An empty autofocus value is
    // enough, since the presence of the attribute counts.
    EXPECT_EQ(f.context->GetFocusElement()->GetId(), "w") << "autofocus element takes the focus";
    EXPECT_EQ(doc->GetProperty("z-index"), "9");
    EXPECT_EQ(f.context->GetDocument("root"), doc);
    EXPECT_EQ(f.context->LoadDocument("missing.rml"), nullptr);
}

TEST(RmlParser, ElementCreationAndAttributes) {
    ContextFixture f;
    auto* doc = f.load("");
    for (int i = 0; i < 3; ++i) {
        // AppendChild takes ownership of the new element and returns a plain pointer, which stays
        // usable because the document now holds the element.
        Rml::Element* e = doc->AppendChild(doc->CreateElement("div"));
        e->SetClassNames("lb name");
        e->SetInnerRML("L" + std::to_string(i));
    }
    EXPECT_EQ(doc->GetNumChildren(), 3);
    Rml::Element* e = doc->GetChild(1);
    EXPECT_EQ(e->GetOwnerDocument(), doc);
    EXPECT_EQ(e->GetParentNode(), doc);
    EXPECT_TRUE(e->IsClassSet("name"));
    e->SetClass("name", false);
    // The class list and the class attribute are two views of the same state, so removing a class
    // must show in both.
    EXPECT_EQ(e->GetClassNames(), "lb");
    EXPECT_EQ(e->GetAttribute("class"), "lb");
    e->SetAttribute("data-zoom", "1.250");
    // The type of the default selects the conversion, here to float. The default comes back when
    // the attribute is missing or does not parse.
    EXPECT_FLOAT_EQ(e->GetAttribute("data-zoom", 1.0f), 1.25f);
    EXPECT_FLOAT_EQ(e->GetAttribute("data-scale", 1.0f), 1.0f);
    e->SetAttribute("data-zoom", "abc");
    EXPECT_FLOAT_EQ(e->GetAttribute("data-zoom", 1.0f), 1.0f) << "not a number: default";
    e->RemoveAttribute("data-zoom");
    EXPECT_FALSE(e->HasAttribute("data-zoom"));
}

// Inputs whose naive handling costs a scan or a copy per item: they read the
// same as before (first of repeated attributes wins; text split by stray
// '<' or by tags that add nothing is one text node).
TEST(RmlParser, RepetitiveMarkupReadsAsItsParts) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    std::string manyAttributes = "<div", manyAttributesOut = "<div";
    for (int i = 0; i < 7000; ++i) {
        manyAttributes += " data-a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        manyAttributesOut += " data-a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    // Adds ten repeats, for the numbers 0, 700, up to 6300. The expected text gets nothing,
    // because the first value of a repeated attribute stays.
    for (int i = 0; i < 7000; i += 700) manyAttributes += " data-a" + std::to_string(i) + "=\"again\"";
    // DATA-A1 counts as a repeat of data-a1, since names match without regard to case, and the
    // second id is dropped in the same way.
    manyAttributes += " DATA-A1=\"upper\" id=\"m\" id=\"n\">t</div>";
    manyAttributesOut += " id=\"m\">t</div>";
    // Each case multiplies one small oddity. In the nesting case the 5000 stray </p> tags must not
    // close any of the 150 open divs, so every x ends up in one text node in the innermost div. In
    // the '&' case the 20000 bare ones and the one written as an entity come out alike, 20001 in
    // total.
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"many attributes", manyAttributes, manyAttributesOut},
        {"stray '<'", "<p>" + std::string(65536, '<') + "</p>", "<p>" + repeat("&lt;", 65536) + "</p>"},
        {"stray '<' between words", repeat("a < ", 5000) + "b", repeat("a &lt; ", 5000) + "b"},
        {"text between ignored tags", repeat("a</br>", 5000) + repeat("b</i>", 5000),
         std::string(5000, 'a') + std::string(5000, 'b')},
        {"stray close tags in deep nesting", repeat("<div>", 150) + repeat("x</p>", 5000) + repeat("</div>", 150),
         repeat("<div>", 149) + "<div>" + std::string(5000, 'x') + "</div>" + repeat("</div>", 149)},
        {"'&' without ';'", std::string(20000, '&') + "&amp;", repeat("&amp;", 20001)},
        {"entities", repeat("&lt;&#65;&#x42;&nbsp;", 5000), repeat("&lt;AB\xC2\xA0", 5000)},
    };
    for (const Case& c : cases) EXPECT_EQ(reparse(c.in), c.out) << c.name;
}

// Setting attributes together reads the same as setting them one by one.
TEST(RmlParser, SetAttributesEqualsOneByOne) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="host"/>)");
    // Several names repeat with different values, and here the last one wins: id ends as "second"
    // and data-a as "3". Within a single parsed tag it is the first that wins.
    std::vector<std::pair<std::string, std::string>> attributes = {
        {"class", "lb name"}, {"data-a", "1"}, {"id", "first"}, {"style", "width: 5px; height: 2px;"},
        {"data-b", "2"},      {"disabled", ""}, {"data-a", "3"}, {"data-c", "4"},
        {"class", "lb"},      {"id", "second"}, {"data-b", "2"}, {"src", "a.png"},
    };
    Rml::Element* host = doc->GetElementById("host");
    Rml::Element* together = host->AppendChild(doc->CreateElement("input"));
    Rml::Element* oneByOne = host->AppendChild(doc->CreateElement("input"));
    // Both elements start with a data-c value, so setting them together also has to overwrite an
    // attribute that already exists.
    together->SetAttribute("data-c", "0");
    oneByOne->SetAttribute("data-c", "0");
    together->SetAttributes(attributes);
    for (const auto& [n, v] : attributes) oneByOne->SetAttribute(n, v);
    f.context->Update();
    EXPECT_EQ(together->GetAttributes(), oneByOne->GetAttributes());
    EXPECT_EQ(together->GetId(), "second");
    EXPECT_EQ(together->GetClassNames(), oneByOne->GetClassNames());
    EXPECT_TRUE(together->IsPseudoClassSet("disabled"));
    EXPECT_EQ(together->GetProperty("width"), "5px");
    EXPECT_EQ(together->GetProperty("height"), oneByOne->GetProperty("height"));
}

// Attributes of every <body> tag go to the document, later tags winning.
TEST(RmlParser, RepeatedBodyTagsSetDocumentAttributes) {
    ContextFixture f;
    // The second body replaces the id but has no class or data-x, so those stay from the first.
    // The children of both bodies are kept.
    f.files["d.rml"] = R"(<rml><head></head><body id="a" class="pc" data-x="1"><div id="w"/></body>)"
                       R"(<body id="b" data-y="2"><p id="v">t</p></body></rml>)";
    auto* doc = f.context->LoadDocument("d.rml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetId(), "b");
    EXPECT_TRUE(doc->IsClassSet("pc"));
    EXPECT_EQ(doc->GetAttribute("data-x"), "1");
    EXPECT_EQ(doc->GetAttribute("data-y"), "2");
    EXPECT_NE(doc->GetElementById("w"), nullptr);
    EXPECT_NE(doc->GetElementById("v"), nullptr);
}

TEST(RmlParser, HugeAndDeepMarkupNeverCrashes) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="host" style="position:absolute; width:300px;"/>)");
    Rml::Element* host = doc->GetElementById("host");
    std::string big;
    // Each round adds two children, a span and a br, which gives the 40000 counted below.
    for (int i = 0; i < 20000; ++i) big += "<span class=\"lk\">item " + std::to_string(i) + "</span><br/>";
    host->SetInnerRML(big);
    f.context->Update();
    EXPECT_EQ(host->GetNumChildren(), 40000);
    std::string deep;
    // These divs are left unclosed, so the parser has to deal with the extreme depth and with the
    // missing end tags, and must log it.
    for (int i = 0; i < 5000; ++i) deep += "<div>";
    deep += "x";
    {
        LogCapture log;
        host->SetInnerRML(deep);
        f.context->Update();
        EXPECT_TRUE(log.contains("RML malformado"));
    }
    // Painting walks the deep tree as well, so the test goes on past parsing and layout to a list
    // that still has content.
    Rml::DisplayList list;
    f.context->Render(list);
    EXPECT_FALSE(list.empty());
}

} // namespace
