// Every text a player reads, at the size it is drawn: the start screens, the
// map with its HUD and each window opened through the game against the fake
// service, then every other document of ui/ on its own, laid out and drawn
// through the real runtime at 1280 x 720, 800 x 600 and 1920 x 1080. The
// smallest drawn font of each document is reported; a text below 11 px at
// 1280 x 720 and 1920 x 1080 or 9 px at 800 x 600 fails, naming the document
// and its element. The markup every registered panel generates is read the
// same way at 800 x 600 and 1280 x 720. With QZ_TEST_SHOTS set each screen is
// kept as a picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/SysPanel.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test::legibility {
namespace {

using json = nlohmann::json;

struct Size {
    int width, height;
    float floorPx;  // the smallest text a player can read at this size
};

std::string sizeName(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// One screen reached through the game: how it is opened and the document it
// must show with some text in it.
struct Screen {
    const char* name;
    const char* document;
    std::function<void(Game&)> open;
};

// Texts held below the floor by what the program must write: a font size
// fixed in generated markup, or a box too small for a readable label. They
// are reported, not failed.
struct HeldSmall {
    const char* document;
    const char* selector;  // the text's element or one of its ancestors
    const char* why;
};

const std::vector<HeldSmall> kHeldSmall = {};

// A game against the fake service at one window size, with the ways to
// reach its screens and to read what they show.
class ReadingTest : public GameTest {
protected:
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

    // Frames as `advance`, the last two drawn as a player sees them (the
    // world's labels, the overlays drawn over windows), before a check
    // reads the screen; the count is only an upper bound.
    void settle(int frames, double dt = 1.0 / 30.0) {
        constexpr int kDrawn = 2;
        advance(std::max(frames - kDrawn, 0), dt);
        for (int i = 0; i < std::min(frames, kDrawn); ++i) {
            frame(dt);
            SDL_Delay(5);
        }
    }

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
            std::map<Rml::Element*, const HeldSmall*> held;
            for (const HeldSmall& h : kHeldSmall) {
                if (name != h.document) continue;
                std::vector<Rml::Element*> found;
                doc->QuerySelectorAll(found, h.selector);
                for (Rml::Element* e : found) held[e] = &h;
            }
            if (name == document) own += static_cast<int>(texts.size());
            for (const ReadText& t : texts) {
                Smallest& s = smallest[name];
                if (s.px == 0 || t.px < s.px) s = {t.px, screen, t.where, t.text};
                const HeldSmall* why = nullptr;
                for (Rml::Element* e = t.element; e && !why; e = e->GetParentNode())
                    if (auto it = held.find(e); it != held.end()) why = it->second;
                if (t.px + 0.05f < size().floorPx && why)
                    heldSmall.insert(name + ": " + why->selector + " " + oneDecimal(t.px) + " px (" + why->why + ")");
                else if (t.px + 0.05f < size().floorPx)
                    problems.insert(name + ": " + t.where + " \"" + t.text + "\" is drawn at " + oneDecimal(t.px) + " px");
                if (Rml::Element* button = buttonOf(t.element)) {
                    const ScreenBox b = screenBox(button);
                    if (t.box.left < b.left - 1 || t.box.right > b.right + 1 || t.box.top < b.top - 1 ||
                        t.box.bottom > b.bottom + 1)
                        problems.insert(name + ": \"" + t.text + "\" runs out of its button " + elementPath(button));
                }
            }
            // World labels stand where their characters stand, and may meet.
            if (name == "labels.rml") continue;
            for (std::size_t a = 0; a < texts.size(); ++a)
                for (std::size_t b = a + 1; b < texts.size(); ++b)
                    if (textsCollide(texts[a], texts[b]))
                        problems.insert(name + ": \"" + texts[a].text + "\" (" + texts[a].where + ") runs over \"" +
                                        texts[b].text + "\" (" + texts[b].where + ")");
        }
        return own;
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

    // Two drawn texts whose boxes (one font size tall) cover each other by
    // more than a tenth of the smaller one's height: lines closer than their
    // letters are tall print over each other.
    static bool textsCollide(const ReadText& a, const ReadText& b) {
        const float w = std::min(a.box.right, b.box.right) - std::max(a.box.left, b.box.left);
        const float h = std::min(a.box.bottom, b.box.bottom) - std::max(a.box.top, b.box.top);
        return w > 2.0f && h > std::min(a.box.height(), b.box.height()) / 10.0f;
    }

    struct Smallest {
        float px = 0;
        std::string screen, where, text;
    };
    std::map<std::string, Smallest> smallest;
    std::set<std::string> seen;
    std::set<std::string> heldSmall;  // below the floor for a reason of kHeldSmall
    std::set<std::string> problems;  // texts too small, out of their buttons or over other texts
    FakeService service;
};

class LegibilityTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }
};

TEST_P(LegibilityTest, EveryDocumentIsReadable) {
    const Size size = GetParam();

    // The start screens, as their previews show them.
    for (const char* preview : {"", "worlds", "lobby"}) {
        if (*preview) setEnv("QZ_MENU_PREVIEW", preview);
        newGame();
        settle(30);
        const char* doc = *preview == 'w' ? "worlds.rml" : *preview == 'l' ? "lobby.rml" : "login.rml";
        keepShot(*preview ? preview : "login");
        EXPECT_GT(record(*preview ? preview : "login", doc), 3) << doc;
        unsetenv("QZ_MENU_PREVIEW");
        reloadTestHooksForTest();
    }

    // The map with the HUD, then each window in turn.
    const Screen screens[] = {
        {"map", "hud.rml", [](Game&) {}},
        {"bag", "bag.rml", [](Game& g) { g.openBag(); }},
        {"market", "market.rml", [](Game& g) { g.openMarket(); }},
        {"npc shop", "npcshop.rml", [](Game& g) { g.openNpcShop(3001, "Armas e Escudos"); }},
        {"character", "character.rml", [](Game& g) { g.openCharacter(); }},
        {"skills", "skills.rml", [](Game& g) { g.openSkills(); }},
        {"quests", "quests.rml", [](Game& g) { g.openSysPanel("quests"); }},
        {"mail", "mail.rml", [](Game& g) { g.openSysPanel("mail"); }},
        {"social", "social.rml", [](Game& g) { g.openSysPanel("social"); }},
        {"casino", "casino.rml", [](Game& g) { g.openCasino(false); }},
        {"systems", "systems.rml", [](Game& g) { g.openSystems(); }},
        {"settings", "config.rml", [](Game& g) { g.hudAction("Config", ""); }},
        // Panels whose markup is built from the service's answers.
        {"castle world", "castleworld.rml", [](Game& g) { g.openSysPanel("castle-war-world"); }},
        {"castle", "castle.rml", [](Game& g) { g.openSysPanel("castle-war"); }},
        {"vip", "vip.rml", [](Game& g) { g.openSysPanel("vip"); }},
        {"help", "help.rml", [](Game& g) { g.openSysPanel("help"); }},
        {"battle pass", "battlepass.rml", [](Game& g) { g.openSysPanel("battle-pass"); }},
        {"advent calendar", "natal.rml", [](Game& g) { g.openSysPanel("natal"); }},
        {"quiz contest", "concurso.rml", [](Game& g) { g.openSysPanel("questioning"); }},
        {"eclipse night", "eclipse.rml", [](Game& g) { g.openSysPanel("eclipse"); }},
        {"weekly mystery", "misterio.rml", [](Game& g) { g.openSysPanel("misterio"); }},
        {"archive", "arquivo.rml", [](Game& g) { g.openSysPanel("arquivo"); }},
        {"crystal shop", "crystalshop.rml", [](Game& g) { g.openSysPanel("crystal-shop"); }},
        {"activity exchange", "exchange.rml", [](Game& g) { g.openSysPanel("activity-exchange"); }},
        {"nature power", "naturepower.rml", [](Game& g) { g.openSysPanel("nature-power"); }},
        {"nine floors", "nineboss.rml", [](Game& g) { g.openSysPanel("catastrophe"); }},
        {"privilege cards", "cartoes.rml", [](Game& g) { g.openSysPanel("time-cards"); }},
        {"crane machine", "updatekit.rml", [](Game& g) { g.openSysPanel("crane"); }},
        {"daily diary", "updatekit.rml", [](Game& g) { g.openSysPanel("daily-diary"); }},
        {"gold paper", "updatekit.rml", [](Game& g) { g.openSysPanel("gold-paper"); }},
        {"style ranking", "updatekit.rml", [](Game& g) { g.openSysPanel("style-star"); }},
        {"mount", "mount.rml", [](Game& g) { g.openSysPanel("mount"); }},
        {"call board", "callboard.rml", [](Game& g) { g.openSysPanel("callboard"); }},
        {"skin wardrobe", "vestiario.rml", [](Game& g) { g.openSysPanel("vestiario"); }},
    };
    signIn();
    for (const Screen& s : screens) {
        s.open(*game);
        awaitDocument(s.document);
        keepShot(s.name);
        EXPECT_GT(record(s.name, s.document), 3) << s.name << ": " << s.document << " shows no text";
        closeWindows();
    }

    // Every other document, laid out on its own.
    game.reset();
    hideAll();
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/ui")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".rml" || seen.count(name)) continue;
        Rml::ElementDocument* doc = ui.loadDocument(name);
        ASSERT_NE(doc, nullptr) << name;
        ui.showDocument(doc);
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
        }
        record("alone", name);
        ui.hideDocument(doc);
    }

    std::printf("smallest drawn text at %s (floor %.0f px):\n", sizeName(size).c_str(), static_cast<double>(size.floorPx));
    for (const auto& [name, s] : smallest)
        std::printf("  %-18s %5.1f px  %-10s %s \"%s\"\n", name.c_str(), static_cast<double>(s.px), s.screen.c_str(),
                    s.where.c_str(), s.text.c_str());
    for (const std::string& h : heldSmall) std::printf("  held small: %s\n", h.c_str());
    for (const std::string& p : problems) ADD_FAILURE() << sizeName(size) << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(Windows, LegibilityTest,
                         ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}, Size{1920, 1080, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

// The markup every registered panel builds at run time, opened through the
// game with what the fake service answers (or the panel's own defaults when
// it asks nothing), laid out at the window size and read back: a text below
// the floor fails, naming the panel's key, the text and its drawn size. The
// keys are shared out over a few cases, each signing in once.
struct PanelShare {
    Size size;
    int part, parts;  // the keys whose sorted index % parts == part
};

// Panels of folders mended elsewhere whose generated texts still read below
// the floor at one window size; listed so that the check passes meanwhile. A
// listed panel that reads at its size is reported, so that the list shrinks
// (not failed: some show their small lines only once data that no call of
// their own brings has arrived).
struct KnownSmallPanel {
    const char* key;
    int width;  // the window width it reads small at
    const char* why;
};

const std::vector<KnownSmallPanel> kKnownSmallPanels = {};

// Views a panel reaches from its first one, measured after it: the clicks
// (data-act, data-id; an empty id takes the first such control) in order.
struct PanelView {
    const char* key;
    const char* act;
    const char* id;
};

const PanelView kPanelViews[] = {
    {"pet-arena", "shop", ""}, {"pet-arena", "back", ""},  {"pet-arena", "team", ""},  {"pet-arena", "tback", ""},
    {"pet-arena", "rank", ""}, {"pet-arena", "last", ""},
    {"carved-space", "team", ""}, {"carved-space", "cfgclose", ""}, {"carved-space", "tab", "1"},
    {"forge", "tab", "1"},     {"forge", "tab", "2"},      {"forge", "tab", "3"},     {"forge", "tab", "4"},
    {"forge", "tab", "5"},     {"refine", "tab", "1"},     {"refine", "tab", "2"},    {"refine", "tab", "3"},
    {"refine", "tab", "4"},    {"refine", "tab", "5"},     {"refine", "tab", "6"},    {"refine", "tab", "7"},
};

// Keys registered only for automated runs: they open nothing in a normal run.
const char* const kTestOnlyPanels[] = {"test-dialogs"};

class PanelLegibilityTest : public ReadingTest, public ::testing::WithParamInterface<PanelShare> {
protected:
    Size size() const override { return GetParam().size; }

    // Frames until the panel shows and every call it sent has its answer,
    // then until a poll has taken what the service pushed with those
    // answers, then a second of game time (what a window shows once its
    // opening animations have run, such as a preview that appears after half
    // a second, is on screen at the reading) and a few more frames for the
    // rebuilt markup to lay out. A panel that closed with no call out (one
    // that needs what this game has not got, or leaves the map) shows
    // nothing more to read: no frames are spent waiting for it to show.
    void awaitPanel(SysPanel& panel) {
        const bool asked = !panel.callsAwaiting.empty();
        auto ready = [&] {
            return panel.open && panel.document && ui.isDocumentVisible(panel.document) &&
                   panel.callsAwaiting.empty();
        };
        auto closedForGood = [&] { return !panel.open && panel.callsAwaiting.empty(); };
        for (int i = 0; i < 1000 && !ready() && !closedForGood(); ++i) advance(1);  // hang guard only
        if (asked) awaitQueuedPushes();
        advance(2, 0.5);
        settle(6);
    }
};

TEST_P(PanelLegibilityTest, EveryRegisteredPanelsTextsReadAtTheFloor) {
    const PanelShare share = GetParam();
    std::vector<std::string> keys;
    for (const auto& [key, factory] : SysPanel::registry()) keys.push_back(key);
    ASSERT_GT(keys.size(), 50u) << "the registry lists too few panels";

    signIn();
    std::map<std::string, std::vector<std::pair<float, std::string>>> small;  // key -> its texts below the floor
    std::set<std::string> measured;
    for (std::size_t i = static_cast<std::size_t>(share.part); i < keys.size();
         i += static_cast<std::size_t>(share.parts)) {
        const std::string& key = keys[i];
        if (game->screenState != kScreenMap) signIn();  // a panel that left the map
        const bool testOnly = std::any_of(std::begin(kTestOnlyPanels), std::end(kTestOnlyPanels),
                                          [&](const char* k) { return key == k; });
        if (!game->openSysPanel(key)) {
            EXPECT_TRUE(testOnly) << key << " does not open";
            continue;
        }
        EXPECT_FALSE(testOnly) << key << " opens in a normal run: it is no test-only panel";
        SysPanel& panel = *game->sysPanels.at(key);
        awaitPanel(panel);
        measured.insert(key);
        auto measure = [&](const std::string& view) {
            keepShot("panel " + key + view);
            if (!panel.open || !panel.document || !ui.isDocumentVisible(panel.document)) return;
            for (const ReadText& t : readableTexts(panel.document))
                if (t.px + 0.05f < size().floorPx)
                    small[key].push_back({t.px, t.where + view + " \"" + t.text + "\" " + oneDecimal(t.px) + " px"});
        };
        measure("");
        for (const PanelView& v : kPanelViews) {
            if (key != v.key) continue;
            const std::string view = std::string(" (after ") + v.act + (*v.id ? std::string(" ") + v.id : "") + ")";
            Rml::Element* control = nullptr;
            std::vector<Rml::Element*> found;
            panel.document->QuerySelectorAll(found, std::string("[data-act=") + v.act + "]");
            for (Rml::Element* e : found)
                if (!control && e->IsVisible(true) && (!*v.id || e->GetAttribute("data-id", std::string()) == v.id))
                    control = e;
            if (!control) {
                ADD_FAILURE() << key << view << ": no such control";
                continue;
            }
            control->Click();
            awaitPanel(panel);
            EXPECT_TRUE(panel.open) << key << view << " closed the panel";
            measure(view);
        }
        closeWindows();
    }

    for (auto& [key, texts] : small) {
        const KnownSmallPanel* known = nullptr;
        for (const KnownSmallPanel& k : kKnownSmallPanels)
            if (key == k.key && size().width == k.width) known = &k;
        // The smallest first; a long list is cut after the first few.
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        constexpr std::size_t kShown = 8;
        std::string list;
        for (std::size_t i = 0; i < texts.size() && i < kShown; ++i) list += "\n    " + texts[i].second;
        if (texts.size() > kShown) list += "\n    ... and " + std::to_string(texts.size() - kShown) + " more";
        if (known)
            std::printf("  known small: %s at %s (%s):%s\n", key.c_str(), sizeName(size()).c_str(), known->why,
                        list.c_str());
        else
            ADD_FAILURE() << key << " at " << sizeName(size()) << " draws texts below " << size().floorPx << " px:"
                          << list;
    }
    for (const KnownSmallPanel& k : kKnownSmallPanels)
        if (measured.count(k.key) && size().width == k.width && !small.count(k.key))
            std::printf("  %s reads at %s now: take it off the known small panels\n", k.key, sizeName(size()).c_str());
}

std::vector<PanelShare> panelShares() {
    constexpr int kParts = 3;
    std::vector<PanelShare> shares;
    for (const Size& s : {Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}})
        for (int part = 0; part < kParts; ++part) shares.push_back({s, part, kParts});
    return shares;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelLegibilityTest, ::testing::ValuesIn(panelShares()),
                         [](const ::testing::TestParamInfo<PanelShare>& info) {
                             return sizeName(info.param.size) + "_share" + std::to_string(info.param.part + 1) +
                                    "of" + std::to_string(info.param.parts);
                         });

}  // namespace
}  // namespace qz::test::legibility
