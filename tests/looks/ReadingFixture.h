#pragma once
// A game against the fake service at one window size, signed in as the bot,
// with the ways to reach its screens and to read what they show: each text's
// drawn size against the floor of its window size, whether it stays inside
// its button (the one it is written in or laid over), whether a box that
// clips it cuts it at its side, whether it runs over another text or a
// button drawn after it covers it, and whether each button stands inside the
// frame around it.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/SysPanel.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/game/GameFixture.h"

namespace qz::test::legibility {

struct Size {
    int width, height;
    float floorPx;  // the smallest text a player can read at this size
};

inline std::string sizeName(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Texts of a document, found by a selector, that what the program must write
// holds to a fault a check would fail; they are reported, not failed.
struct HeldText {
    const char* document;
    const char* selector;  // the text's element or one of its ancestors
    const char* why;
};

// Texts held below the floor: a font size fixed in generated markup, or a
// box too small for a readable label.
inline const std::vector<HeldText> kHeldSmall = {
    {"hud.rml", ".wb .wt",
     "a buff's time under its 18 dp icon, 19 dp from the next one: larger it runs into its neighbour's; below 9 px "
     "only in a 800 x 600 window on a display over 1540 px wide"},
    {"hud.rml", ".fb .n",
     "a pinned system's name under its 30 dp tile, 34 dp from the next one; below 9 px only in a 800 x 600 window on "
     "a display over 1490 px wide"},
};

// Texts that stand a space's width or less from their neighbour on one line
// because what the program must write places them so. They are reported,
// not failed.
struct HeldTouching {
    const char* document;
    const char* text;  // the left text of the pair
    const char* why;
};

inline const std::vector<HeldTouching> kHeldTouching = {
    {"castleworld.rml", "Dominadas:",
     "the bold 13 dp label fills its fixed 90 dp box, which ends where the value's fixed box begins"},
};

// Texts that a box clipping them cuts at their side: what the program must
// write fixes both the box and the text.
inline const std::vector<HeldText> kHeldCut = {
    {"casino.rml", "#tick-in",
     "the winners line scrolls through its fixed 102.8 dp strip, entering at its right end and leaving past its "
     "left one: a line longer than the strip is never whole at once"},
};

// A game against the fake service at one window size, with the ways to
// reach its screens and to read what they show.
class ReadingTest : public GameTest {
protected:
    using json = nlohmann::json;

    virtual Size size() const = 0;
    SDL_Point windowSize() const override { return {size().width, size().height}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        // The checks read texts: the map's pictures, loaded while the
        // windows are read, need not be made vivid and doubled.
        writePlainImageSettings();
    }

    // Frames of the game and the interface runtime, not drawn, with a
    // little wall time between them so that the service's answers arrive:
    // they handle the answers and lay out what they rebuild. A check reads
    // the layout, and only the last frames before it need be drawn.
    void advance(int frames, double dt = 1.0 / 30.0) {
        for (int i = 0; i < frames; ++i) {
            game->update(dt);
            ui.update();
            SDL_Delay(5);
        }
    }

    // Frames as `advance`, before a check reads the screen; on the map the
    // last `drawnBeforeReading` of them are drawn as a player sees them.
    // The count is only an upper bound.
    void settle(int frames, double dt = 1.0 / 30.0) {
        const int drawn = game->screenState == kScreenMap ? std::min(frames, drawnBeforeReading) : 0;
        advance(frames - drawn, dt);
        for (int i = 0; i < drawn; ++i) {
            frame(dt);
            SDL_Delay(5);
        }
    }

    // How many of the frames before a reading on the map are drawn. The
    // checks read layout (boxes and computed fonts), never pixels, and
    // drawing a frame costs more than all the rest of it; but drawing the
    // map places the world's labels, a document the checks read, and asks
    // for the map's pictures. One drawn frame places every label: a label
    // not placed in a frame is emptied at its end and the labels' document
    // laid out at once. The menu screens lay nothing over their documents.
    // A case that reads only its own window's document draws none.
    int drawnBeforeReading = 1;

    // The client's polls the service has seen.
    int pollsSeen() {
        const json stats = json::parse(service.stats(), nullptr, false);
        int polls = 0;
        if (stats.is_object() && stats.contains("requests") && stats["requests"].is_array())
            for (const json& r : stats["requests"])
                polls += r.is_string() && r.get<std::string>().find("/api/poll") != std::string::npos;
        return polls;
    }

    // Until the client has polled again: its request worker sends what was
    // queued before it polls, and the poll brings the pushes the service
    // sent with those answers. The worker polls on its own; no frame is
    // needed meanwhile.
    void awaitNextPoll() {
        const int polls = pollsSeen();
        for (int i = 0; i < 300 && pollsSeen() <= polls; ++i) SDL_Delay(50);  // hang guard only
    }

    // The pushes the service holds for the client's next poll.
    int pushesQueued() {
        const json pending = json::parse(service.control(R"({"op": "game-pending"})"), nullptr, false);
        return pending.is_object() && pending["queued"].is_number_integer() ? pending["queued"].get<int>() : 0;
    }

    // Until a poll has taken what the service pushed with the answers it
    // already gave: only then can frames show them. When it pushed nothing
    // the next poll brings nothing, and no time is spent waiting for it.
    void awaitQueuedPushes() {
        for (int i = 0; i < 750 && pushesQueued() > 0; ++i) SDL_Delay(20);  // hang guard only
    }

    // Frames until `document` shows with some text in it: a window that waits
    // for the service's answer shows only once it arrives, however loaded
    // the machine is. Then the answers to what it asked once shown, and a
    // few frames more for its layout to settle. A system panel counts the
    // calls it sent still without an answer: its window waits for those and
    // for a poll to take what the service pushed with them; any other window
    // for the client's next poll, which comes after what was queued before.
    void awaitDocument(const std::string& document) {
        Rml::Context* context = ui.context();
        auto shown = [&] {
            for (int i = 0; i < context->GetNumDocuments(); ++i)
                if (Rml::ElementDocument* doc = context->GetDocument(i);
                    doc && ui.isDocumentVisible(doc) && documentName(doc) == document && readableTexts(doc).size() > 3)
                    return true;
            return false;
        };
        for (int i = 0; i < 10000 && !shown(); ++i) advance(1);  // hang guard only
        const SysPanel* panel = nullptr;
        for (const auto& [key, p] : game->sysPanels)
            if (p && p->open && p->document && ui.isDocumentVisible(p->document) && documentName(p->document) == document)
                panel = p.get();
        if (panel) {
            for (int i = 0; i < 1000 && panel->open && !panel->callsAwaiting.empty(); ++i) advance(1);  // hang guard only
            awaitQueuedPushes();
        } else {
            awaitNextPoll();
        }
        settle(10);
    }

    // Hides what an earlier game left shown: documents outlive the game.
    void hideAll() {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i); doc && ui.isDocumentVisible(doc))
                ui.hideDocument(doc);
    }

    void newGame() {
        game.reset();
        hideAll();
        makeGame(service.baseUrl());
    }

    // Signs in as the bot through the login, world and character screens
    // into the map, and lets the loading screen and the first answers pass.
    void signIn() {
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        newGame();
        for (int i = 0; i < 20000 && game->screenState != kScreenMap; ++i) advance(1);  // hang guard only
        ASSERT_EQ(game->screenState, kScreenMap) << "the bot did not reach the map";
        settle(40, 0.5);
    }

    // Closes every window: a click on each shown window's close control,
    // then the back key for what has none.
    void closeWindows() {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i) {
            Rml::ElementDocument* doc = context->GetDocument(i);
            if (!doc || !ui.isDocumentVisible(doc)) continue;
            std::vector<Rml::Element*> found;
            doc->QuerySelectorAll(found, "[data-act=close], [data-act=sk-close], [data-act=cb-close]");
            for (Rml::Element* e : found)
                if (e->IsVisible(true)) {
                    e->Click();  // may rebuild the document: one click per window
                    break;
                }
        }
        for (int i = 0; i < 2; ++i) {
            game->onKeyDown(SDLK_ESCAPE);
            advance(3);
        }
    }

    // With QZ_TEST_SHOTS set the screen is also kept as a picture.
    void keepShot(const std::string& screen) {
        const char* dir = std::getenv("QZ_TEST_SHOTS");
        if (!dir || !*dir) return;
        std::string name = screen;
        std::replace(name.begin(), name.end(), ' ', '-');
        renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + sizeName(size()) + ".png");
        frame();
    }

    // Notes the smallest text of every visible document and what is wrong
    // with its texts; returns the number of texts of `document`.
    int record(const std::string& screen, const std::string& document) {
        int own = 0;
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i) {
            Rml::ElementDocument* doc = context->GetDocument(i);
            if (!doc || !ui.isDocumentVisible(doc)) continue;
            const std::string name = documentName(doc);
            seen.insert(name);
            const std::vector<ReadText> texts = readableTexts(doc);
            const std::map<Rml::Element*, const HeldText*> heldElements = heldIn(doc, name, kHeldSmall);
            if (name == document) own += static_cast<int>(texts.size());
            const DrawnLayer drawn = drawnLayer(doc);
            for (const ReadText& t : texts) {
                Smallest& s = smallest[name];
                if (s.px == 0 || t.px < s.px) s = {t.px, screen, t.where, t.text};
                const HeldText* why = heldFor(heldElements, t.element);
                if (t.px + 0.05f < size().floorPx && why)
                    held.insert(name + ": " + why->selector + " " + oneDecimal(t.px) + " px (" + why->why + ")");
                else if (t.px + 0.05f < size().floorPx)
                    problems.insert(name + ": " + t.where + " \"" + t.text + "\" is drawn at " + oneDecimal(t.px) + " px");
                Rml::Element* button = buttonOf(t.element);
                ScreenBox b;
                if (button) b = screenBox(button);
                else button = buttonUnder(drawn, t, b);
                if (button && (t.box.left < b.left - 1 || t.box.right > b.right + 1 || t.box.top < b.top - 1 ||
                               t.box.bottom > b.bottom + 1))
                    problems.insert(name + ": \"" + t.text + "\" runs out of its button " + elementPath(button));
                if (Rml::Element* box = borderCrossed(t))
                    problems.insert(name + ": \"" + t.text + "\" (" + t.where + ") runs over the border of " +
                                    elementPath(box));
                if (Rml::Element* over = buttonOver(drawn, t))
                    problems.insert(name + ": \"" + t.text + "\" (" + t.where + ") is covered by the button " +
                                    elementPath(over));
            }
            noteCuts(doc, name);
            for (const std::size_t i : drawn.faced)
                if (Rml::Element* frame = frameCovered(drawn, i, *drawn.faces[i]))
                    problems.insert(name + ": the button " + elementPath(drawn.elements[i]) + " covers the border of " +
                                    elementPath(frame));
            // World labels stand where their characters stand, and may meet.
            if (name == "labels.rml") continue;
            // Texts that neither runs over nor touches share some of their
            // height: taken by their tops, each is held only against those
            // whose top is above its bottom. Each pair is named in the order
            // the document reads them.
            std::vector<std::size_t> byTop(texts.size());
            for (std::size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
            std::stable_sort(byTop.begin(), byTop.end(),
                             [&](std::size_t x, std::size_t y) { return texts[x].box.top < texts[y].box.top; });
            for (std::size_t k = 0; k < byTop.size(); ++k)
                for (std::size_t m = k + 1; m < byTop.size() && texts[byTop[m]].box.top < texts[byTop[k]].box.bottom;
                     ++m) {
                    const std::size_t a = std::min(byTop[k], byTop[m]), b = std::max(byTop[k], byTop[m]);
                    // A caption drawn a second time a fraction of a pixel
                    // aside, to thicken it, reads as one text.
                    if (thickenedCopy(texts[a], texts[b])) continue;
                    if (textsCollide(texts[a], texts[b]))
                        problems.insert(name + ": \"" + texts[a].text + "\" (" + texts[a].where + ") runs over \"" +
                                        texts[b].text + "\" (" + texts[b].where + ")");
                    else if (textsTouch(texts[a], texts[b]) && heldTouching(name, texts[a], texts[b]))
                        held.insert(name + ": \"" + texts[a].text + "\" touches \"" + texts[b].text + "\" (" +
                                    heldTouching(name, texts[a], texts[b])->why + ")");
                    else if (textsTouch(texts[a], texts[b]))
                        problems.insert(name + ": \"" + texts[a].text + "\" (" + texts[a].where + ") runs into \"" +
                                        texts[b].text + "\" (" + texts[b].where + ")");
                }
        }
        return own;
    }

    static bool thickenedCopy(const ReadText& a, const ReadText& b) {
        return a.text == b.text && std::fabs(a.px - b.px) < 0.05f && std::fabs(a.box.left - b.box.left) < 1.0f &&
               std::fabs(a.box.top - b.box.top) < 1.0f && std::fabs(a.box.right - b.box.right) < 1.0f;
    }

    // Notes each text of the document that a box clipping it cuts at its
    // left or right end; `shown` names the document in the notes. A `known`
    // document's cuts are reported, not failed.
    void noteCuts(Rml::ElementDocument* doc, const std::string& shown, const char* known = nullptr) {
        const std::string name = documentName(doc);
        const std::map<Rml::Element*, const HeldText*> heldElements = heldIn(doc, name, kHeldCut);
        for (const CutText& c : cutTextsAcross(doc)) {
            if (cutOnlyByPannedViews(c)) continue;
            if (const HeldText* why = heldFor(heldElements, c.element))
                held.insert(shown + ": " + why->selector + " \"" + c.text + "\" is cut at its side (" + why->why + ")");
            else if (known)
                held.insert(shown + ": \"" + c.text + "\" (" + elementPath(c.element) + ") is cut at its side, " +
                            oneDecimal(c.shown.width()) + " of " + oneDecimal(c.whole.width()) + " px shown (known: " +
                            known + ")");
            else
                problems.insert(shown + ": \"" + c.text + "\" (" + elementPath(c.element) +
                                ") is cut at its side by the box that clips it (" +
                                oneDecimal(c.shown.width()) + " of " + oneDecimal(c.whole.width()) + " px shown)");
        }
    }

    // The elements of the document that the held list's selectors name.
    static std::map<Rml::Element*, const HeldText*> heldIn(Rml::ElementDocument* doc, const std::string& name,
                                                           const std::vector<HeldText>& list) {
        std::map<Rml::Element*, const HeldText*> out;
        for (const HeldText& h : list) {
            if (name != h.document) continue;
            std::vector<Rml::Element*> found;
            doc->QuerySelectorAll(found, h.selector);
            for (Rml::Element* e : found) out[e] = &h;
        }
        return out;
    }

    // The entry that holds the element or one of its ancestors, if any.
    static const HeldText* heldFor(const std::map<Rml::Element*, const HeldText*>& held, Rml::Element* e) {
        for (; e; e = e->GetParentNode())
            if (auto it = held.find(e); it != held.end()) return it->second;
        return nullptr;
    }

    static std::string oneDecimal(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
        return text;
    }

    static Rml::Element* buttonOf(Rml::Element* e) {
        for (; e; e = e->GetParentNode())
            if (e->GetTagName() == "button") return e;
        return nullptr;
    }

    // The document's shown elements in the order they are drawn (tree order).
    static std::vector<Rml::Element*> drawnElements(Rml::ElementDocument* doc) {
        std::vector<Rml::Element*> out;
        std::vector<Rml::Element*> stack{doc};
        while (!stack.empty()) {
            Rml::Element* e = stack.back();
            stack.pop_back();
            if (e->isText() || !e->IsVisible(false) || e->computed().opacity < 0.05f) continue;
            out.push_back(e);
            for (int i = e->GetNumChildren(); i-- > 0;) stack.push_back(e->GetChild(i));
        }
        return out;
    }

    // How many window pixels one layout pixel of the element is, across and down.
    static Rml::Vector2f scaleOf(Rml::Element* e) {
        const Rml::Matrix2f m = screenTransform(e);
        return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
    }

    // A drawn element with a visible border: its place in the drawn order,
    // its border box on the screen, its scale, and its sides' widths
    // (top, right, bottom, left) and which of them show.
    struct Framed {
        std::size_t place = 0;
        ScreenBox outer;
        Rml::Vector2f scale;
        float widths[4] = {};
        bool shown[4] = {};
    };

    // The document's drawn elements with what its texts and buttons are held
    // against, worked out once a reading rather than once a text: the faces
    // of its buttons and the boxes that draw a border.
    struct DrawnLayer {
        std::vector<Rml::Element*> elements;                 // in the order they are drawn
        std::unordered_map<Rml::Element*, std::size_t> order;  // an element's place in it
        std::vector<std::optional<ScreenBox>> faces;         // a button's face, by place
        std::vector<std::size_t> faced;                      // the places with a face, in order
        std::vector<Framed> framed;                          // in order
    };

    static DrawnLayer drawnLayer(Rml::ElementDocument* doc) {
        DrawnLayer out;
        out.elements = drawnElements(doc);
        out.faces = facesOf(out.elements);
        for (std::size_t i = 0; i < out.elements.size(); ++i) {
            Rml::Element* e = out.elements[i];
            out.order[e] = i;
            if (out.faces[i]) out.faced.push_back(i);
            const auto& cv = e->computed();
            const auto& border = e->box().border;
            Framed f;
            f.place = i;
            const float widths[4] = {border.top, border.right, border.bottom, border.left};
            bool framed = false;
            for (int side = 0; side < 4; ++side) {
                f.widths[side] = widths[side];
                framed |= f.shown[side] = widths[side] > 0 && cv.borderColour[side].alpha >= 13;
            }
            if (!framed) continue;
            f.outer = screenBox(e);
            f.scale = scaleOf(e);
            out.framed.push_back(f);
        }
        return out;
    }

    // What a button draws of itself on the screen: its background fills its
    // border box, a decorator alone its padding box. A bare click area
    // (neither) draws nothing and has no face.
    static bool faceOf(Rml::Element* button, ScreenBox& face) {
        const auto& cv = button->computed();
        const bool filled = cv.backgroundColor.alpha >= 13;
        if (!filled && cv.decorators.empty()) return false;
        face = screenBox(button);
        if (!filled) {
            const Rml::Vector2f s = scaleOf(button);
            const auto& border = button->box().border;
            face = {face.left + border.left * s.x, face.top + border.top * s.y, face.right - border.right * s.x,
                    face.bottom - border.bottom * s.y};
        }
        return face.width() >= 1.0f && face.height() >= 1.0f;
    }

    // The face of each drawn element that is a button with one, by its
    // place in `drawn`: every text of a document is held against them.
    static std::vector<std::optional<ScreenBox>> facesOf(const std::vector<Rml::Element*>& drawn) {
        std::vector<std::optional<ScreenBox>> faces(drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ScreenBox face;
            if (drawn[i]->GetTagName() == "button" && faceOf(drawn[i], face)) faces[i] = face;
        }
        return faces;
    }

    // A label laid over a button rather than written inside it: the last
    // button drawn before the text whose face holds the text's middle. Its
    // face is the box the label must stay in.
    static Rml::Element* buttonUnder(const DrawnLayer& drawn, const ReadText& t, ScreenBox& face) {
        const auto at = drawn.order.find(t.element);
        if (at == drawn.order.end()) return nullptr;
        const float x = (t.box.left + t.box.right) / 2, y = (t.box.top + t.box.bottom) / 2;
        for (auto it = std::lower_bound(drawn.faced.begin(), drawn.faced.end(), at->second);
             it != drawn.faced.begin();) {
            const std::size_t i = *--it;
            const ScreenBox& f = *drawn.faces[i];
            if (x > f.left && x < f.right && y > f.top && y < f.bottom) {
                face = f;
                return drawn.elements[i];
            }
        }
        return nullptr;
    }

    // The text's own box: the nearest element holding it (itself or an
    // ancestor) that draws a visible border around the text's middle. When
    // the text's letters reach more than half a pixel into or past the
    // border's shown left or right side, the box is returned: a caption
    // written across its button's or cell's outline reads as struck
    // through. Its top and bottom are not read: the text's box is a whole
    // font size tall, taller than the ink of a badge's digit or an arrow.
    static Rml::Element* borderCrossed(const ReadText& t) {
        const float x = (t.box.left + t.box.right) / 2, y = (t.box.top + t.box.bottom) / 2;
        for (Rml::Element* e = t.element; e; e = e->GetParentNode()) {
            const auto& cv = e->computed();
            const auto& border = e->box().border;
            const float widths[4] = {border.top, border.right, border.bottom, border.left};
            bool shown[4];
            bool framed = false;
            for (int side = 0; side < 4; ++side) framed |= shown[side] = widths[side] > 0 && cv.borderColour[side].alpha >= 13;
            if (!framed) continue;
            const ScreenBox outer = screenBox(e);
            if (!(x > outer.left && x < outer.right && y > outer.top && y < outer.bottom)) continue;
            const Rml::Vector2f s = scaleOf(e);
            if ((shown[1] && t.box.right > outer.right - widths[1] * s.x + 0.5f) ||
                (shown[3] && t.box.left < outer.left + widths[3] * s.x - 0.5f))
                return e;
            return nullptr;
        }
        return nullptr;
    }

    // A button drawn after the text whose face covers part of its letters
    // (more than half a pixel of their height across more than a pixel).
    static Rml::Element* buttonOver(const DrawnLayer& drawn, const ReadText& t) {
        const auto at = drawn.order.find(t.element);
        if (at == drawn.order.end()) return nullptr;
        for (auto it = std::upper_bound(drawn.faced.begin(), drawn.faced.end(), at->second); it != drawn.faced.end();
             ++it) {
            const ScreenBox& f = *drawn.faces[*it];
            const float w = std::min(f.right, t.box.right) - std::max(f.left, t.box.left);
            const float h = std::min(f.bottom, t.box.bottom) - std::max(f.top, t.box.top);
            if (w > 1.0f && h > 0.5f) return drawn.elements[*it];
        }
        return nullptr;
    }

    // A box drawn before the button (or holding it) whose visible border
    // frames the button's middle, and whose border the button's face runs
    // over by more than half a pixel while staying inside the box: a button
    // painted across the frame of the card or panel it stands in. A button
    // that reaches out past the box stands on its edge by design (a close
    // button on a window's corner).
    static Rml::Element* frameCovered(const DrawnLayer& drawn, std::size_t button, const ScreenBox& face) {
        const float x = (face.left + face.right) / 2, y = (face.top + face.bottom) / 2;
        for (const Framed& f : drawn.framed) {
            if (f.place >= button) break;
            const ScreenBox& outer = f.outer;
            if (!(x > outer.left && x < outer.right && y > outer.top && y < outer.bottom)) continue;
            if (face.left < outer.left - 0.5f || face.top < outer.top - 0.5f || face.right > outer.right + 0.5f ||
                face.bottom > outer.bottom + 0.5f)
                continue;
            const Rml::Vector2f& s = f.scale;
            const float* widths = f.widths;
            const bool* shown = f.shown;
            if ((shown[0] && face.top < outer.top + widths[0] * s.y - 0.5f) ||
                (shown[1] && face.right > outer.right - widths[1] * s.x + 0.5f) ||
                (shown[2] && face.bottom > outer.bottom - widths[2] * s.y + 0.5f) ||
                (shown[3] && face.left < outer.left + widths[3] * s.x - 0.5f))
                return drawn.elements[f.place];
        }
        return nullptr;
    }

    // Two drawn texts whose boxes (one font size tall) cover each other by
    // more than a tenth of the smaller one's height: lines closer than their
    // letters are tall print over each other.
    static bool textsCollide(const ReadText& a, const ReadText& b) {
        const float w = std::min(a.box.right, b.box.right) - std::max(a.box.left, b.box.left);
        const float h = std::min(a.box.bottom, b.box.bottom) - std::max(a.box.top, b.box.top);
        return w > 2.0f && h > std::min(a.box.height(), b.box.height()) / 10.0f;
    }

    // Two texts of separate elements on one line with less room between them
    // than a space: a player reads them as one word ("ModoLutar"). Texts of
    // one sentence (an element and the spans inside it, or spans side by
    // side in one parent) are set apart by their own spaces.
    static bool textsTouch(const ReadText& a, const ReadText& b) {
        const float h = std::min(a.box.bottom, b.box.bottom) - std::max(a.box.top, b.box.top);
        if (h < std::min(a.box.height(), b.box.height()) * 0.6f) return false;
        const float gap = std::max(a.box.left, b.box.left) - std::min(a.box.right, b.box.right);
        if (gap > std::min(a.px, b.px) * 0.25f) return false;
        for (Rml::Element* e = a.element; e; e = e->GetParentNode())
            if (e == b.element) return false;
        for (Rml::Element* e = b.element; e; e = e->GetParentNode())
            if (e == a.element) return false;
        return a.element->GetParentNode() != b.element->GetParentNode() ||
               (a.element->computed().isOutOfFlow() && b.element->computed().isOutOfFlow());
    }

    // Whether every box that cuts the text is a view the player pans a
    // larger picture through (an area map, a canvas dragged about): a
    // layer between the view and the text is wider than the view, so what
    // its edge cuts comes into sight as the player drags, as a row of a
    // scrolled list does.
    static bool cutOnlyByPannedViews(const CutText& c) {
        bool cut = false;
        for (Rml::Element* view = c.element; view; view = view->GetParentNode()) {
            if (view->isText() || !view->computed().clipsChildren()) continue;
            const ScreenBox box = screenBox(view);
            if (box.left <= c.whole.left + 1.0f && box.right >= c.whole.right - 1.0f) continue;  // not this one
            if (view == c.element) return false;  // the text is wider than its own box
            cut = true;
            bool panned = false;
            for (Rml::Element* layer = c.element->GetParentNode(); layer && layer != view && !panned;
                 layer = layer->GetParentNode())
                panned = screenBox(layer).width() > box.width() + 1.0f;
            if (!panned) return false;
        }
        return cut;
    }

    static const HeldTouching* heldTouching(const std::string& document, const ReadText& a, const ReadText& b) {
        for (const HeldTouching& h : kHeldTouching)
            if (document == h.document && (a.text == h.text || b.text == h.text)) return &h;
        return nullptr;
    }

    struct Smallest {
        float px = 0;
        std::string screen, where, text;
    };
    std::map<std::string, Smallest> smallest;
    std::set<std::string> seen;
    std::set<std::string> held;  // below the floor, or touching a neighbour, for a reason of the held tables
    std::set<std::string> problems;  // texts too small, out of their buttons or over other texts
    FakeService service;
};

}  // namespace qz::test::legibility
