// Inline style texts that many elements share are read once; every element
// still gets its own declarations, and a text with a fault is reported for
// each element that carries it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "RmlTestSupport.h"

namespace {

using rmltest::ContextFixture;
using rmltest::LogCapture;

// Two boxes, "a" and "b", of the same inline style text.
std::pair<Rml::Element*, Rml::Element*> twoBoxes(ContextFixture& f, const std::string& style) {
    Rml::ElementDocument* doc = f.load("<div id=\"a\" style=\"" + style + "\"></div><div id=\"b\" style=\"" + style +
                                       "\"></div>");
    return {doc->GetElementById("a"), doc->GetElementById("b")};
}

TEST(InlineStyleReuse, ElementsSharingATextEachGetItsValues) {
    ContextFixture f;
    const auto [a, b] = twoBoxes(f, "position: absolute; left: 7px; top: 9px; width: 30px; height: 4px;");
    EXPECT_EQ(a->GetLocalProperty("left"), b->GetLocalProperty("left"));
    EXPECT_EQ(b->GetOffsetWidth(), 30.0f);
    EXPECT_EQ(b->GetAbsoluteTop(), 9.0f);
    // Changing one leaves the other as it was.
    a->SetProperty("left", "40px");
    EXPECT_EQ(a->GetAbsoluteLeft(), 40.0f);
    EXPECT_EQ(b->GetAbsoluteLeft(), 7.0f);
    // The same text written again reads the same.
    b->SetAttribute("style", "left: 1px;");
    b->SetAttribute("style", "position: absolute; left: 7px; top: 9px; width: 30px; height: 4px;");
    EXPECT_EQ(b->GetAbsoluteLeft(), 7.0f);
    EXPECT_EQ(b->GetOffsetHeight(), 4.0f);
}

// The elements given one text hold one copy of its declarations: whatever
// changes the inline style of one of them (a property set or removed, the
// attribute written again), before or after the reader forgets the text,
// changes that one alone.
TEST(InlineStyleReuse, AChangeToSharedDeclarationsShowsOnTheChangedElementAlone) {
    const char* texts[] = {
        "position: absolute; left: 7px; top: 9px; width: 30px; height: 4px; color: #102030;",
        "position: absolute; left: 7px; top: 9px; width: 30px; height: 4px; color: rgba(16, 32, 48, 255); "
        "font-effect: shadow(0 1px #000);",
    };
    struct Step {
        const char* what;
        void (*change)(Rml::Element*);
        const char* left;   // the changed element's left afterwards ("" = not set inline)
        const char* color;  // and its colour, as the computed value reads
    } steps[] = {
        {"set left", [](Rml::Element* e) { e->SetProperty("left", "40px"); }, "40px", "#102030"},
        {"set left parsed",
         [](Rml::Element* e) {
             e->SetProperty(Rml::Style::PropertyId::Left, Rml::Style::Value::numeric(40, Rml::Style::Unit::Px));
         },
         "40px", "#102030"},
        {"set colour", [](Rml::Element* e) { e->SetProperty("color", "#ff0000"); }, "7px", "#ff0000"},
        {"remove left", [](Rml::Element* e) { e->RemoveProperty("left"); }, "", "#102030"},
        {"new text", [](Rml::Element* e) { e->SetAttribute("style", "left: 1px; color: #ff0000;"); }, "1px", "#ff0000"},
    };
    for (const char* text : texts) {
        for (bool forgotten : {false, true}) {
            for (const Step& step : steps) {
                SCOPED_TRACE(std::string(text) + (forgotten ? " (forgotten)" : "") + ": " + step.what);
                ContextFixture f;
                std::string body;
                for (const char* id : {"a", "b", "c"}) body += std::string("<div id=\"") + id + "\" style=\"" + text + "\"></div>";
                Rml::ElementDocument* doc = f.load(body);
                if (forgotten) {
                    // More distinct texts than the reader keeps.
                    for (int i = 0; i < 600; ++i)
                        doc->GetElementById("c")->SetAttribute("style", "left: " + std::to_string(i) + "px;");
                    doc->GetElementById("c")->SetAttribute("style", text);
                }
                Rml::Element* a = doc->GetElementById("a");
                Rml::Element* b = doc->GetElementById("b");
                EXPECT_EQ(a->GetAbsoluteLeft(), 7.0f);  // styled and laid out before the change
                step.change(a);
                EXPECT_EQ(a->GetLocalProperty("left"), step.left);
                EXPECT_EQ(a->GetProperty("color"), step.color);
                EXPECT_EQ(b->GetLocalProperty("left"), "7px");
                EXPECT_EQ(b->GetProperty("color"), "#102030");
                EXPECT_EQ(b->GetAbsoluteLeft(), 7.0f);
                EXPECT_EQ(b->GetOffsetHeight(), 4.0f);
                // The third holder, and the same change on the second, agree.
                step.change(b);
                EXPECT_EQ(b->GetLocalProperty("left"), step.left);
                EXPECT_EQ(a->GetAbsoluteLeft(), b->GetAbsoluteLeft());
                EXPECT_EQ(doc->GetElementById("c")->GetAbsoluteLeft(), 7.0f);
            }
        }
    }
}

// A longhand set from its parsed value stores what its text would, says
// whether it changed anything, and moves the element as the text does.
TEST(InlineStyleReuse, AParsedValueActsAsItsText) {
    using Rml::Style::PropertyId;
    using Rml::Style::Unit;
    using Rml::Style::Value;
    ContextFixture f;
    const auto [a, b] = twoBoxes(f, "position: absolute; left: 7px; top: 9px;");
    struct Case {
        PropertyId id;
        const char* name;
        Value value;
        const char* text;
    } cases[] = {
        {PropertyId::Left, "left", Value::numeric(12.3f, Unit::Dp), "12.3dp"},
        {PropertyId::Top, "top", Value::numeric(-0.5f, Unit::Px), "-0.5px"},
        {PropertyId::Width, "width", Value::numeric(30, Unit::Px), "30px"},
        {PropertyId::Opacity, "opacity", Value::numeric(0.4f, Unit::Number), "0.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(a->SetProperty(c.id, c.value)) << "a new value is stored";
        EXPECT_FALSE(a->SetProperty(c.id, c.value)) << "the same value again changes nothing";
        EXPECT_TRUE(a->IsPropertyUnchanged(c.name, c.text));
        EXPECT_TRUE(b->SetProperty(c.name, c.text));
        EXPECT_EQ(a->GetLocalProperty(c.name), b->GetLocalProperty(c.name));
        EXPECT_EQ(a->GetProperty(c.name), b->GetProperty(c.name));
    }
    EXPECT_EQ(a->GetAbsoluteLeft(), b->GetAbsoluteLeft());
    EXPECT_EQ(a->GetAbsoluteTop(), b->GetAbsoluteTop());
    EXPECT_EQ(a->GetOffsetWidth(), 30.0f);
    EXPECT_TRUE(a->SetProperty(PropertyId::Left, Value::numeric(50, Unit::Px)));
    EXPECT_EQ(a->GetAbsoluteLeft(), 50.0f) << "a change is laid out";
    EXPECT_EQ(b->GetLocalProperty("top"), "-0.5px");
}

TEST(InlineStyleReuse, AFaultyTextIsReportedForEveryElementThatHasIt) {
    struct Case {
        const char* style;
        const char* logged;
    } cases[] = {
        {"width: 10px; colour: red;", "propriedade desconhecida ignorada em style de <p id=p"},
        {"width: 10px; height: tall;", "valor inválido ignorado em style de <p id=p"},
        {"width: 10px; nonsense", "declaração inválida ignorada em style de <p id=p"},
        {"width: 10px !important; height: (", "style de <p id=p"},
    };
    for (const Case& c : cases) {
        ContextFixture f;
        LogCapture log;
        std::string body;
        for (int i = 0; i < 3; ++i)
            body += "<p id=\"p" + std::to_string(i) + "\" style=\"" + c.style + "\"></p>";
        Rml::ElementDocument* doc = f.load(body);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(log.contains(c.logged + std::to_string(i))) << c.style << "\n" << log.all();
            EXPECT_EQ(doc->GetElementById("p" + std::to_string(i))->GetLocalProperty("width"), "10px") << c.style;
        }
    }
}

TEST(InlineStyleReuse, RepairedInnerMarkupNamesItsHost) {
    ContextFixture f;
    Rml::ElementDocument* doc = f.load("<div id=\"host\"></div><div></div>");
    LogCapture log;
    doc->GetElementById("host")->SetInnerRML("<span>x</b>");
    EXPECT_TRUE(log.contains("RML malformado em inner RML de <div id=host>")) << log.all();
    doc->GetElementById("host")->SetInnerRML("<span>fine</span>");
    EXPECT_EQ(log.countContaining("RML malformado"), 1);
    doc->GetFirstChild()->GetNextSibling()->SetInnerRML("<i>");
    EXPECT_TRUE(log.contains("RML malformado em inner RML de <div>:")) << log.all();
}

}  // namespace
