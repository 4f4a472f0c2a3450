// Markup parsing: the markup the program generates round-trips; malformed
// markup is repaired with one log line and never crashes.
#include <gtest/gtest.h>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;
using rmltest::LogCapture;

std::string reparse(const std::string& markup) {
    ContextFixture f;
    auto* doc = f.load("<div id=\"host\"></div>");
    Rml::Element* host = doc->GetElementById("host");
    host->SetInnerRML(markup);
    return host->GetInnerRML();
}

TEST(RmlParser, GeneratedMarkupRoundTrips) {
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
    doc->GetElementById("host")->SetInnerRML(R"(<div id="ptip-body"/><span id="x">t</span>)");
    ASSERT_NE(doc->GetElementById("ptip-body"), nullptr);
    Rml::Element* host = doc->GetElementById("host");
    EXPECT_EQ(host->GetNumChildren(), 2);
    EXPECT_EQ(host->GetFirstChild()->GetId(), "ptip-body");
    EXPECT_EQ(host->GetLastChild()->GetId(), "x");
    EXPECT_EQ(host->GetLastChild()->GetFirstChild()->GetTagName(), "#text");
    host->SetInnerRML("");
    EXPECT_EQ(host->GetNumChildren(), 0);
    EXPECT_EQ(doc->GetElementById("x"), nullptr);
}

TEST(RmlParser, DocumentHeadAndBodyAttributes) {
    ContextFixture f;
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
    EXPECT_EQ(f.context->GetFocusElement()->GetId(), "w") << "autofocus element takes the focus";
    EXPECT_EQ(doc->GetProperty("z-index"), "9");
    EXPECT_EQ(f.context->GetDocument("root"), doc);
    EXPECT_EQ(f.context->LoadDocument("missing.rml"), nullptr);
}

TEST(RmlParser, ElementCreationAndAttributes) {
    ContextFixture f;
    auto* doc = f.load("");
    for (int i = 0; i < 3; ++i) {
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
    EXPECT_EQ(e->GetClassNames(), "lb");
    EXPECT_EQ(e->GetAttribute("class"), "lb");
    e->SetAttribute("data-zoom", "1.250");
    EXPECT_FLOAT_EQ(e->GetAttribute("data-zoom", 1.0f), 1.25f);
    EXPECT_FLOAT_EQ(e->GetAttribute("data-scale", 1.0f), 1.0f);
    e->SetAttribute("data-zoom", "abc");
    EXPECT_FLOAT_EQ(e->GetAttribute("data-zoom", 1.0f), 1.0f) << "not a number: default";
    e->RemoveAttribute("data-zoom");
    EXPECT_FALSE(e->HasAttribute("data-zoom"));
}

TEST(RmlParser, HugeAndDeepMarkupNeverCrashes) {
    ContextFixture f;
    auto* doc = f.load(R"(<div id="host" style="position:absolute; width:300px;"/>)");
    Rml::Element* host = doc->GetElementById("host");
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "<span class=\"lk\">item " + std::to_string(i) + "</span><br/>";
    host->SetInnerRML(big);
    f.context->Update();
    EXPECT_EQ(host->GetNumChildren(), 40000);
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<div>";
    deep += "x";
    {
        LogCapture log;
        host->SetInnerRML(deep);
        f.context->Update();
        EXPECT_TRUE(log.contains("RML malformado"));
    }
    Rml::DisplayList list;
    f.context->Render(list);
    EXPECT_FALSE(list.empty());
}

} // namespace
