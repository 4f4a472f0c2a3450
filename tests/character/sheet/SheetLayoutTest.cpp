// The character window's equipment tab as the runtime lays it out at the
// window sizes a player uses: the two set-bonus blocks, drawn whenever the
// worn set earns them, keep their lines off the equipment slots, off the two
// buttons under them and off each other.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "rml/Rml.h"
#include "world/WorldState.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/game/GameFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SheetLayoutTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    // The smallest text a player reads at this window size.
    float floorPx() const { return GetParam().x <= 800 || GetParam().y <= 600 ? 9.0f : 11.0f; }

    // A game whose player is `character`, its character window open.
    void openSheet(const json& character) {
        // What an earlier game of the test left shown stays in the interface
        // (documents outlive the game): hidden, as a new game finds it.
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i); doc && ui.isDocumentVisible(doc))
                ui.hideDocument(doc);
        makeGame();
        game->handleEvent({"qz:entered", json{{"character", character},
                                               {"chosen", {{"cData", {{"name", "Heroi"}}}, {"cProp", json::object()}}}}});
        game->openCharacter();
        ASSERT_NE(game->characterState->charDoc, nullptr);
    }

    // The worn set earns both set bonuses at their largest percentages, the
    // widest lines either block can hold.
    void wearBothSets() {
        game->handleEvent({"qz:equipment", json{{"equipment", {{"setState", {{"makerActive", 1}, {"qualityType", 25},
                                                                              {"starType", 12}}}}}}});
        for (int i = 0; i < 3; ++i) stepUndrawn();
    }

    // The attribute page with its detail panel open, once the steps have
    // taken in what the service sent; the character window's document. What
    // is checked here is the runtime's layout, which a step makes without
    // drawing; only the kept pictures are drawn.
    Rml::ElementDocument* showAttributeDetail() {
        for (int i = 0; i < 3; ++i) stepUndrawn();
        Rml::ElementDocument* doc = game->characterState->charDoc;
        doc->QuerySelector("[data-act=mode][data-id=\"3\"]")->Click();
        for (int i = 0; i < 3; ++i) stepUndrawn();
        doc->QuerySelector("[data-act=detail]")->Click();
        for (int i = 0; i < 3; ++i) stepUndrawn();
        return doc;
    }

    // The pointer rests on the element's middle, once the map's loading
    // screen no longer lies over the window: each frame it is over the
    // element again (a sheet rebuilt for a tip has new elements).
    void restPointerOn(Rml::Element* e) {
        for (int i = 0; i < 20; ++i) stepUndrawn(1.0);
        const ScreenBox at = screenBox(e);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<int>((at.left + at.right) / 2);
        move.motion.y = static_cast<int>((at.top + at.bottom) / 2);
        for (int i = 0; i < 3; ++i) {
            ui.processEvent(move);
            stepUndrawn();
        }
    }

    // With QZ_TEST_SHOTS set the window is also kept as a picture.
    void keepShot(const std::string& name) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        if (!dir || !*dir) return;
        for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
        renderer.requestScreenshot(std::string(dir) + "/sheet-" + name + "-" + std::to_string(GetParam().x) + "x" +
                                   std::to_string(GetParam().y) + ".png");
        frame();
    }
};

struct Named {
    std::string where;
    ScreenBox box;
};

std::string describe(const ScreenBox& b) {
    return "[" + std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + "]";
}

TEST_P(SheetLayoutTest, SetBonusLinesStayClearOfSlotsButtonsAndEachOther) {
    openSheet({{"name", "Heroi"}, {"level", 12}});
    if (HasFatalFailure()) return;
    wearBothSets();
    keepShot("set-bonus");
    Rml::ElementDocument* doc = game->characterState->charDoc;

    std::vector<Named> maker, star, others;
    for (const ReadText& t : readableTexts(doc)) {
        std::string tip;
        for (Rml::Element* e = t.element; e && tip.empty(); e = e->GetParentNode()) tip = e->GetAttribute("data-tip");
        if (tip == "maker") maker.push_back({t.text, t.box});
        if (tip == "star") star.push_back({t.text, t.box});
    }
    ASSERT_EQ(maker.size(), 4u) << "title, life and both attacks";
    ASSERT_EQ(star.size(), 4u) << "title, life and both attacks";

    std::vector<Rml::Element*> found;
    doc->QuerySelectorAll(found, "[data-act=slot], [data-act=opensys], [data-act=dresshide], [data-act=winghide]");
    for (Rml::Element* e : found)
        if (e->IsVisible(true)) others.push_back({elementPath(e) + " " + e->GetAttribute("data-id"), screenBox(e)});
    ASSERT_GE(others.size(), 20u) << "sixteen slots, two buttons and two eyes";

    for (const std::vector<Named>* block : {&maker, &star})
        for (const Named& line : *block)
            for (const Named& o : others)
                EXPECT_FALSE(overlaps(line.box, o.box))
                    << "\"" << line.where << "\" " << describe(line.box) << " covers " << o.where << " " << describe(o.box);
    for (const Named& a : maker)
        for (const Named& b : star)
            EXPECT_FALSE(overlaps(a.box, b.box)) << "\"" << a.where << "\" " << describe(a.box) << " runs into \"" << b.where
                                                 << "\" " << describe(b.box);
}

// The empty slots of the equipment and celestial weapon pages and the two
// buttons under the set bonuses: every label reads at 11 dp and at the text
// floor, whole words inside its own box, and no slot, button, eye or the
// figure runs into another.
TEST_P(SheetLayoutTest, EmptySlotLabelsAndButtonsReadWholeAtTheFloorAndClearOfEachOther) {
    const float floorPx = this->floorPx();
    openSheet({{"name", "Heroi"}, {"level", 60}});  // the level that opens the celestial weapon's page
    if (HasFatalFailure()) return;
    wearBothSets();
    Rml::ElementDocument* doc = game->characterState->charDoc;

    struct Page {
        const char* tab;
        const char* boxes;  // the slots, buttons and what else must stand clear of them
        std::vector<std::string> words;  // of the empty slots' and the buttons' labels
    };
    const std::vector<Page> pages = {
        {"0", "[data-act=slot], [data-act=opensys], [data-act=dresshide], [data-act=winghide], [data-tip=elem]",
         {"Capacete", "Cinto", "Arma", "Peitoral", "Calças", "Acessórios", "Substituto", "Colar", "Anel", "Ombreira",
          "Acessórios", "Calçado", "Coleta", "Voo", "Moda", "Asa", "Vestir", "Horcrux"}},
        {"1", "[data-act=acslot]",
         {"Arma", "Celestial", "Secundária", "Secundária", "Secundária", "Secundária", "Secundária"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(std::string("page ") + page.tab);
        doc->QuerySelector(std::string("[data-act=mode][data-id=\"") + page.tab + "\"]")->Click();
        for (int i = 0; i < 3; ++i) stepUndrawn();
        keepShot(std::string("page-") + page.tab);
        Rml::Element* win = doc->GetElementById("win");
        ASSERT_NE(win, nullptr);
        const float dpPx = std::stof(win->GetAttribute("data-scale", std::string("1"))) * ui.dpRatio();

        std::vector<std::string> words;
        for (const ReadText& t : readableTexts(doc)) {
            Rml::Element* box = t.element;
            while (box && !box->IsClassSet("vslot") && box->GetAttribute("data-act", std::string()) != "opensys")
                box = box->GetParentNode();
            if (!box) continue;
            EXPECT_GE(t.px, floorPx - 0.05f) << "\"" << t.text << "\"";
            EXPECT_GE(t.px, 11.0f * dpPx - 0.05f) << "\"" << t.text << "\" is below 11 dp";
            const ScreenBox b = screenBox(box);
            EXPECT_TRUE(t.box.left >= b.left - 0.5f && t.box.right <= b.right + 0.5f && t.box.top >= b.top - 0.5f &&
                        t.box.bottom <= b.bottom + 0.5f)
                << "\"" << t.text << "\" " << describe(t.box) << " runs out of " << describe(b);
            std::istringstream line(t.text);
            for (std::string w; line >> w;) words.push_back(w);
        }
        std::vector<std::string> expected = page.words;
        std::sort(expected.begin(), expected.end());
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, expected) << "each label whole, no word broken across lines";

        std::vector<Named> boxes;
        std::vector<Rml::Element*> found;
        doc->QuerySelectorAll(found, page.boxes);
        for (Rml::Element* e : found)
            if (e->IsVisible(true)) boxes.push_back({elementPath(e) + " " + e->GetAttribute("data-id"), screenBox(e)});
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(overlaps(boxes[a].box, boxes[b].box))
                    << boxes[a].where << " " << describe(boxes[a].box) << " runs into " << boxes[b].where << " "
                    << describe(boxes[b].box);
    }
}

// The attribute page with values longer than their boxes (a class line and
// a craft name of several words, large resistances and percentages in the
// detail panel) and the help tip of a row under the pointer: every text reads
// at 11 dp and at the floor, none cut at a box's end, none over another; a
// long value takes a second line instead.
TEST_P(SheetLayoutTest, AttributeTabLongValuesAndTheirTooltipReadAtTheFloor) {
    const float floorPx = this->floorPx();
    openSheet({{"name", "Heroi"}, {"level", 130}, {"classId", 4}});
    if (HasFatalFailure()) return;
    game->handleEvent({"onInitViewProp",
                       json::array({{{"levelRe", 2},
                                     {"cl", 4},
                                     {"oficioName", "Mestre Artesão das Gemas Lendárias"},
                                     {"finalResiPoison", 987654321},
                                     {"finalResiSleep", 123456789},
                                     {"finalCriticalDamage", 1234567},
                                     {"finalPraMagDef", 7654321},
                                     {"expSpan", 987654321},
                                     {"expWithin", 123456789}}})});
    Rml::ElementDocument* doc = showAttributeDetail();

    // The pointer on the level row's caption brings its tip.
    Rml::Element* caption = doc->QuerySelector("[data-tip=level]");
    ASSERT_NE(caption, nullptr);
    restPointerOn(caption);
    keepShot("attributes");

    Rml::Element* win = doc->GetElementById("win");
    Rml::Element* tip = doc->GetElementById("tip");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsVisible(true)) << "no tip under the pointer";
    const float windowDp = std::stof(win->GetAttribute("data-scale", std::string("1"))) * ui.dpRatio();
    int tipLines = 0;
    for (const ReadText& t : readableTexts(doc)) {
        bool inTip = false;
        for (Rml::Element* e = t.element; e && !inTip; e = e->GetParentNode()) inTip = e == tip;
        tipLines += inTip;
        // The tip stands outside the scaled card, at one dp to the interface ratio.
        const float dpPx = inTip ? ui.dpRatio() : windowDp;
        EXPECT_GE(t.px, floorPx - 0.05f) << "\"" << t.text << "\"";
        EXPECT_GE(t.px, 11.0f * dpPx - 0.05f) << "\"" << t.text << "\" is below 11 dp";
    }
    EXPECT_GE(tipLines, 2) << "the tip's text";
    EXPECT_EQ(textsCutAcross(doc), std::vector<std::string>{});
    // The tip stands over the card beside the pointer, on its own background:
    // the card's texts and the tip's lines each keep clear among themselves.
    EXPECT_EQ(textsThatMeetUnder(win), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeetUnder(tip), std::vector<std::string>{});
}

// A sixteen-digit figure from the service, wider than its value box on the
// attribute page's detail panel, reads whole: every digit drawn, broken onto
// a second line of the box rather than cut at its end or its top.
TEST_P(SheetLayoutTest, AttributeTabSixteenDigitValuesReadWhole) {
    openSheet({{"name", "Heroi"}, {"level", 130}, {"classId", 4}});
    if (HasFatalFailure()) return;
    const std::string digits = "1234567890123456";
    game->handleEvent({"onInitViewProp", json::array({{{"levelRe", 2},
                                                       {"finalResiPoison", 1234567890123456LL},
                                                       {"finalCriticalDamage", 1234567890123456LL}}})});
    Rml::ElementDocument* doc = showAttributeDetail();
    keepShot("long-values");

    // What each value box shows, its lines joined.
    std::map<Rml::Element*, std::string> shown;
    std::map<Rml::Element*, int> lines;
    for (const ReadText& t : readableTexts(doc)) {
        if (t.text.find_first_not_of("0123456789%") != std::string::npos) continue;
        shown[t.element] += t.text;
        ++lines[t.element];
        EXPECT_GE(t.box.height(), t.px - 1.0f) << "\"" << t.text << "\" is cut at its top or bottom";
    }
    std::vector<std::string> whole;
    for (const auto& [element, text] : shown)
        if (text == digits || text == digits + "%") {
            whole.push_back(text);
            EXPECT_EQ(lines[element], 2) << text;
        }
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(whole, (std::vector<std::string>{digits, digits + "%"}));
    EXPECT_EQ(textsCutAcross(doc), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeet(doc), std::vector<std::string>{});
}

// A class line and a craft name of several words, each wider than its row
// on the attribute page: every word drawn, every line whole inside the row's
// box (none cut at its top or bottom), at 11 dp and at the floor. A craft
// name longer than the row's two lines shows its beginning and "…" on them,
// and the whole name in the row's tooltip.
TEST_P(SheetLayoutTest, AttributeTabLongNamesReadWholeInsideTheirRows) {
    struct Case {
        int classId, grade, level, rebirth;
        const char* craft;
        std::vector<std::string> shown;  // the wrapped rows' texts: the class line, the craft once reborn
        bool craftCut = false;           // the craft shows cut with "…", whole in its tooltip
    };
    const std::string kEllipsis = "\xE2\x80\xA6";
    const Case cases[] = {
        {3, 4, 130, 2, "Mestre Artesão das Gemas Lendárias",
         {"Profissional Médico da Felicidade", "Mestre Artesão das Gemas Lendárias"}},
        {3, 4, 130, 2, "Grão-Mestre Artesão das Gemas Lendárias do Norte Gelado",
         {"Profissional Médico da Felicidade"}, true},
        {1, 5, 130, 2, "Alquimista de Poções Raras", {"Mestre Soldado Engenheiro", "Alquimista de Poções Raras"}},
        {8, 3, 130, 2, "Cerimônia", {"Avançado Feiticeira Sombria", "Cerimônia"}},
        // Below the wide layout: ten rows, no craft.
        {5, 1, 100, 0, "Cerimônia", {"Básico Caçador Solar"}},
    };
    const float floorPx = this->floorPx();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.craft);
        openSheet({{"name", "Heroi"}, {"level", c.level}, {"classId", c.classId}});
        if (HasFatalFailure()) return;
        game->handleEvent(
            {"onInitViewProp", json::array({{{"levelRe", c.rebirth}, {"cl", c.grade}, {"oficioName", c.craft}}})});
        for (int i = 0; i < 3; ++i) stepUndrawn();
        Rml::ElementDocument* doc = game->characterState->charDoc;
        doc->QuerySelector("[data-act=mode][data-id=\"3\"]")->Click();
        for (int i = 0; i < 3; ++i) stepUndrawn();
        keepShot(std::string("long-names-") + std::to_string(c.classId) + "-" + std::to_string(c.level));
        const float dpPx = std::stof(doc->GetElementById("win")->GetAttribute("data-scale", std::string("1"))) *
                           ui.dpRatio();

        // The lines of each wrapped row, joined, and whether each lies whole in its row.
        std::map<Rml::Element*, std::string> shown;
        for (const ReadText& t : readableTexts(doc)) {
            Rml::Element* row = t.element->GetParentNode();
            if (!row || !row->IsClassSet("vwrap")) continue;
            const std::size_t from = t.text.find_first_not_of(' '), to = t.text.find_last_not_of(' ');
            shown[row] += (shown[row].empty() ? "" : " ") + t.text.substr(from, to - from + 1);
            const ScreenBox b = screenBox(row);
            EXPECT_TRUE(t.box.top >= b.top - 0.5f && t.box.bottom <= b.bottom + 0.5f && t.box.height() >= t.px - 0.5f)
                << "\"" << t.text << "\" " << describe(t.box) << " is cut by its row " << describe(b);
            EXPECT_GE(t.px, floorPx - 0.05f) << "\"" << t.text << "\"";
            EXPECT_GE(t.px, 11.0f * dpPx - 0.05f) << "\"" << t.text << "\" is below 11 dp";
        }
        std::vector<std::string> values;
        Rml::Element* cutRow = nullptr;
        for (const auto& [row, text] : shown) {
            const std::size_t dots = text.size() >= kEllipsis.size() ? text.size() - kEllipsis.size() : 0;
            if (c.craftCut && text.compare(dots, std::string::npos, kEllipsis) == 0) {
                // The beginning of the name, whole words or a word's first letters.
                const std::string begun = text.substr(0, text.find_last_not_of(' ', dots - 1) + 1);
                EXPECT_EQ(std::string(c.craft).rfind(begun, 0), 0u) << text;
                EXPECT_GE(begun.size(), 12u) << "the two lines are used: " << text;
                cutRow = row;
                continue;
            }
            values.push_back(text);
        }
        std::sort(values.begin(), values.end());
        std::vector<std::string> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(values, expected) << "each name whole, every word drawn";
        EXPECT_EQ(textsCutAcross(doc), std::vector<std::string>{});
        EXPECT_EQ(textsThatMeet(doc), std::vector<std::string>{});
        if (!c.craftCut) continue;
        ASSERT_NE(cutRow, nullptr) << "the craft's row shows its cut name";
        // The pointer resting on the row brings the whole name.
        restPointerOn(cutRow);
        Rml::Element* tip = doc->GetElementById("tip");
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->IsVisible(true)) << "no tip under the pointer";
        std::string tipText;
        for (const ReadText& t : readableTexts(doc))
            for (Rml::Element* e = t.element; e; e = e->GetParentNode())
                if (e == tip) {
                    tipText += (tipText.empty() ? "" : " ") + t.text;
                    break;
                }
        EXPECT_EQ(tipText, c.craft);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SheetLayoutTest,
                         ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
