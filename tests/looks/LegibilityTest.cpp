// Every text a player reads, at the size it is drawn: the start screens, the
// map with its HUD and each window opened through the game against the fake
// service, then every other document of ui/ on its own, laid out and drawn
// through the real runtime at 1280 x 720, 800 x 600 and 1920 x 1080. The
// smallest drawn font of each document is reported; a text below 11 px at
// 1280 x 720 and 1920 x 1080 or 9 px at 800 x 600 fails, naming the document
// and its element. The markup every registered panel generates is read the
// same way at the three sizes. With QZ_TEST_SHOTS set each screen is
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
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/SysPanel.h"
#include "support/FakeService.h"
#include "looks/ReadingFixture.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test::legibility {
namespace {

using json = nlohmann::json;

// One screen reached through the game: how it is opened and the document it
// must show with some text in it.
struct Screen {
    const char* name;
    const char* document;
    std::function<void(Game&)> open;
    // A control of the document ("data-act") pressed once it shows, for a
    // state only a press reaches; the screen is read after it.
    const char* press = nullptr;
};

class LegibilityTest : public ReadingTest, public ::testing::WithParamInterface<Size> {
protected:
    Size size() const override { return GetParam(); }

    // Clicks the first shown control of `act` in the shown `document`, then
    // lets the frames that answer it run.
    void pressIn(const std::string& document, const char* act) {
        Rml::Context* context = ui.context();
        Rml::Element* control = nullptr;
        for (int i = 0; i < context->GetNumDocuments() && !control; ++i) {
            Rml::ElementDocument* doc = context->GetDocument(i);
            if (!doc || !ui.isDocumentVisible(doc) || documentName(doc) != document) continue;
            std::vector<Rml::Element*> found;
            doc->QuerySelectorAll(found, std::string("[data-act=") + act + "]");
            for (Rml::Element* e : found)
                if (!control && e->IsVisible(true)) control = e;
        }
        ASSERT_NE(control, nullptr) << document << " shows no control " << act;
        control->Click();
        settle(10);
    }

    // Notes each text of a shown document that a box cuts at its top or
    // bottom where the player can move nothing to read it whole.
    void noteRowsCut(const std::string& screen) {
        Rml::Context* context = ui.context();
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i); doc && ui.isDocumentVisible(doc))
                for (const CutText& c : rowsCutForGood(doc))
                    problems.insert(screen + ", " + documentName(doc) + ": \"" + c.text + "\" (" +
                                    elementPath(c.element) + ") is cut at its top or bottom by a box that neither "
                                    "scrolls nor pans (" + oneDecimal(c.shown.height()) + " of " +
                                    oneDecimal(c.whole.height()) + " px shown)");
    }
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
        {"bag in use mode", "bag.rml", [](Game& g) { g.openBag(); }, "use"},
        {"market", "market.rml", [](Game& g) { g.openMarket(); }},
        {"npc shop", "npcshop.rml", [](Game& g) { g.openNpcShop(3001, "Armas e Escudos"); }},
        {"character", "character.rml", [](Game& g) { g.openCharacter(); }},
        {"skills", "skills.rml", [](Game& g) { g.openSkills(); }},
        {"auto-combat settings", "combat.rml", [](Game& g) { g.openCombat(); }},
        {"pet", "pet.rml", [](Game& g) { g.openPet(); }},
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
        // Windows the game opens itself, outside the panel registry: laid
        // out alone they show none of the markup they build.
        {"recharge", "recharge_v2.rml", [](Game& g) { g.openRecharge(); }},
        {"titles", "titles.rml", [](Game& g) {
             g.openCharacter();  // the picker stands over the character sheet
             g.openTitlePicker();
         }},
        {"star qualification", "starqual.rml", [](Game& g) { g.openStarAdd(); }},
        {"private chat", "messenger.rml", [](Game& g) { g.openPrivateChat(77, "Bia"); }},
        {"heal choice", "heal.rml", [](Game& g) { g.healChoice(); }},
        // The HUD's world list, a window over it (its close mark is its own).
        {"world list", "worldswitch.rml", [](Game& g) { g.hudAction("loc", ""); }},
    };
    signIn();
    for (const Screen& s : screens) {
        s.open(*game);
        awaitDocument(s.document);
        if (s.press) pressIn(s.document, s.press);
        keepShot(s.name);
        EXPECT_GT(record(s.name, s.document), 3) << s.name << ": " << s.document << " shows no text";
        noteRowsCut(s.name);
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
        // Laid out, not drawn: with no game nothing is laid over it, and
        // the checks read only its layout.
        for (int i = 0; i < 2; ++i) ui.update();
        record("alone", name);
        noteRowsCut("alone");
        ui.hideDocument(doc);
    }

    std::printf("smallest drawn text at %s (floor %.0f px):\n", sizeName(size).c_str(), static_cast<double>(size.floorPx));
    for (const auto& [name, s] : smallest)
        std::printf("  %-18s %5.1f px  %-10s %s \"%s\"\n", name.c_str(), static_cast<double>(s.px), s.screen.c_str(),
                    s.where.c_str(), s.text.c_str());
    for (const std::string& h : held) std::printf("  held: %s\n", h.c_str());
    for (const std::string& p : problems) ADD_FAILURE() << sizeName(size) << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(Windows, LegibilityTest,
                         ::testing::Values(Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}, Size{1920, 1080, 11.0f}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

// The markup every registered panel builds at run time, opened through the
// game with what the fake service answers (or the panel's own defaults when
// it asks nothing), laid out at the window size and read back: a text below
// the floor fails, naming the panel's key, the text and its drawn size, and
// so does a text that a box clipping it cuts at its side. The keys are shared out over a few cases, each signing in once.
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

// Panels of folders mended elsewhere that still draw a text cut at its side
// by the box that clips it; listed so that the check passes meanwhile. Their
// cuts are reported, and a listed panel that shows none is reported too, so
// that the list shrinks.
struct KnownCutPanel {
    const char* key;
    const char* why;
};

const std::vector<KnownCutPanel> kKnownCutPanels = {};

// Views of panels whose texts a fixed box cuts at its top or bottom because
// what the program must write fixes both; they are reported, not failed,
// and a listed view that shows none is reported too, so that the list
// shrinks.
struct KnownRowsCut {
    const char* key;
    const char* view;  // the view's name as the readings name it, e.g. "(after side star)"
    const char* why;
};

const std::vector<KnownRowsCut> kKnownRowsCut = {};

// Views a panel reaches from its first one, measured after it: the clicks
// (data-act, data-id; an empty id takes the first such control) in order.
struct PanelView {
    const char* key;
    const char* act;
    const char* id;
    int clicks = 1;  // 2: a double click, as a list's cell is picked
};

const PanelView kPanelViews[] = {
    {"pet-arena", "shop", ""}, {"pet-arena", "back", ""},  {"pet-arena", "team", ""},  {"pet-arena", "tback", ""},
    {"pet-arena", "rank", ""}, {"pet-arena", "last", ""},
    {"carved-space", "team", ""}, {"carved-space", "cfgclose", ""}, {"carved-space", "tab", "1"},
    {"forge", "sub", "primary-103"}, {"forge", "recipe", ""}, {"forge", "side", "armor"}, {"forge", "sub", "armor-300"},
    // The equipment tabs: each operation's page, with the captions of its
    // work cells and of what they ask for.
    {"forge", "tab", "1"},     {"forge", "side", "upgrade"}, {"forge", "side", "signature"},
    {"forge", "side", "element"}, {"forge", "side", "soul"}, {"forge", "side", "bind"}, {"forge", "side", "remove"},
    {"forge", "side", "prefix"}, {"forge", "side", "star"}, {"forge", "side", "gem"}, {"forge", "side", "enchant"},
    {"forge", "side", "enchantColor"},
    {"forge", "tab", "2"},      {"forge", "tab", "3"},     {"forge", "tab", "4"},
    {"forge", "side", "dismantle"}, {"forge", "side", "repair"}, {"forge", "side", "practice"},
    {"forge", "side", "reset"}, {"forge", "side", "transfer"}, {"forge", "side", "attribute"},
    {"forge", "side", "advanced"},
    {"forge", "tab", "5"},     {"forge", "side", "pet-equip"}, {"forge", "side", "pet-color"},
    {"forge", "side", "pet-bind"}, {"forge", "side", "pet-reset"}, {"forge", "side", "pet-sublime"},
    {"forge", "side", "pet-contain"},
    {"refine", "tab", "1"},     {"refine", "tab", "2"},    {"refine", "tab", "3"},
    {"refine", "tab", "4"},    {"refine", "tab", "5"},     {"refine", "tab", "6"},    {"refine", "tab", "7"},
    // The wing workshop with its side view open, which draws it smaller:
    // the attribute reset and binding tabs with their buttons.
    {"wing-func", "bag", ""}, {"wing-func", "tab", "1"}, {"wing-func", "tab", "2"},
    // Every other tab with the side view open, then with it shut, and the
    // order tab's purchase box.
    {"wing-func", "tab", "3"}, {"wing-func", "tab", "4"}, {"wing-func", "tab", "5"}, {"wing-func", "tab", "6"},
    {"wing-func", "tab", "7"}, {"wing-func", "tab", "8"}, {"wing-func", "bag", ""}, {"wing-func", "buy", ""},
    {"wing-func", "tab", "0"}, {"wing-func", "tab", "3"}, {"wing-func", "tab", "4"}, {"wing-func", "tab", "5"},
    {"wing-func", "tab", "6"}, {"wing-func", "tab", "7"},
};

// The workshop's stock (material, celestial weapon, gem, star stone and pet
// equipment stacks) put into the character's bag, and the views read with
// it: each tab's side lists of cells with their counts, and on the pet tab a
// piece of equipment picked as a player picks it.
const char* const kForgeStock =
    R"({"op": "forge-stock", "celestial": true, "gems": true, "stars": true, "pets": true})";
const PanelView kStockedForgeViews[] = {
    {"forge", "tab", "0"},  {"forge", "tab", "1"},          {"forge", "side", "gem"}, {"forge", "side", "star"},
    {"forge", "tab", "2"},  {"forge", "aux", "", 2},        {"forge", "tab", "3"},    {"forge", "tab", "4"},
    {"forge", "auxcel", "", 2}, {"forge", "tab", "5"},      {"forge", "auxpet", "", 2},
};

// Keys registered only for automated runs: they open nothing in a normal run.
const char* const kTestOnlyPanels[] = {"test-dialogs"};

class PanelLegibilityTest : public ReadingTest, public ::testing::WithParamInterface<PanelShare> {
protected:
    // Only the panel's own document is read, for its layout: the frames
    // before each reading, and those of the sign-in, go undrawn (a picture
    // kept with QZ_TEST_SHOTS still draws its frame).
    PanelLegibilityTest() { drawnBeforeReading = 0; }

    Size size() const override { return GetParam().size; }

    static const char* knownCut(const std::string& key) {
        for (const KnownCutPanel& k : kKnownCutPanels)
            if (key == k.key) return k.why;
        return nullptr;
    }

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
    std::set<std::string> rowsCutSeen;   // listed views read ("key view")
    std::set<std::string> rowsCutShown;  // the readings of listed views that showed a row cut at its top or bottom
    std::set<std::string> measured;
    // Opens the panel of `key`, reads it and then each of its views in
    // turn; `stage` names a reading other than the first one.
    auto readPanel = [&](const std::string& key, const std::string& stage, std::span<const PanelView> views) {
        if (game->screenState != kScreenMap) signIn();  // a panel that left the map
        const bool testOnly = std::any_of(std::begin(kTestOnlyPanels), std::end(kTestOnlyPanels),
                                          [&](const char* k) { return key == k; });
        if (!game->openSysPanel(key)) {
            EXPECT_TRUE(testOnly) << key << " does not open";
            return;
        }
        EXPECT_FALSE(testOnly) << key << " opens in a normal run: it is no test-only panel";
        SysPanel& panel = *game->sysPanels.at(key);
        awaitPanel(panel);
        measured.insert(key);
        auto measure = [&](const std::string& view) {
            keepShot("panel " + key + stage + view);
            if (!panel.open || !panel.document || !ui.isDocumentVisible(panel.document)) return;
            noteCuts(panel.document, key + stage + view, knownCut(key));
            const char* rowsKnown = nullptr;
            const std::string shown = stage + view;
            for (const KnownRowsCut& k : kKnownRowsCut)
                if (key == k.key && shown.find(k.view) != std::string::npos) {
                    rowsKnown = k.why;
                    rowsCutSeen.insert(std::string(k.key) + " " + k.view);
                }
            for (const CutText& c : rowsCutForGood(panel.document)) {
                const std::string line = key + stage + view + ": \"" + c.text + "\" (" + elementPath(c.element) +
                                         ") is cut at its top or bottom by a box that neither scrolls nor pans (" +
                                         oneDecimal(c.shown.height()) + " of " + oneDecimal(c.whole.height()) +
                                         " px shown)";
                if (rowsKnown) {
                    held.insert(line + " (known: " + rowsKnown + ")");
                    rowsCutShown.insert(shown.empty() ? key : key + " " + shown);
                } else {
                    problems.insert(line);
                }
            }
            for (const ReadText& t : readableTexts(panel.document))
                if (t.px + 0.05f < size().floorPx)
                    small[key].push_back(
                        {t.px, t.where + stage + view + " \"" + t.text + "\" " + oneDecimal(t.px) + " px"});
        };
        measure("");
        for (const PanelView& v : views) {
            if (key != v.key) continue;
            const std::string view = std::string(" (after ") + v.act + (*v.id ? std::string(" ") + v.id : "") +
                                     (v.clicks > 1 ? " double click" : "") + ")";
            Rml::Element* control = nullptr;
            std::vector<Rml::Element*> found;
            panel.document->QuerySelectorAll(found, std::string("[data-act=") + v.act + "]");
            for (Rml::Element* e : found)
                if (!control && e->IsVisible(true) && (!*v.id || e->GetAttribute("data-id", std::string()) == v.id))
                    control = e;
            if (!control) {
                ADD_FAILURE() << key << stage << view << ": no such control";
                continue;
            }
            for (int c = 0; c < v.clicks; ++c) control->Click();  // no frame between: one double click
            awaitPanel(panel);
            EXPECT_TRUE(panel.open) << key << stage << view << " closed the panel";
            measure(view);
        }
        closeWindows();
    };
    for (std::size_t i = static_cast<std::size_t>(share.part); i < keys.size();
         i += static_cast<std::size_t>(share.parts))
        readPanel(keys[i], "", kPanelViews);
    // The workshop once more with its stock in the character's bag, after
    // every other panel of the share, which so reads the bag it started with.
    if (measured.count("forge")) {
        ASSERT_EQ(json::parse(service.control(kForgeStock)).value("ok", false), true);
        readPanel("forge", " (stocked)", kStockedForgeViews);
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
    for (const KnownCutPanel& k : kKnownCutPanels) {
        if (!measured.count(k.key)) continue;
        const std::string prefix = std::string(k.key) + ": ";
        const std::string prefixAfter = std::string(k.key) + " (after ";
        if (std::none_of(held.begin(), held.end(), [&](const std::string& h) {
                return h.rfind(prefix, 0) == 0 || h.rfind(prefixAfter, 0) == 0;
            }))
            std::printf("  %s shows no cut text at %s now: take it off the known cut panels\n", k.key,
                        sizeName(size()).c_str());
    }
    for (const KnownRowsCut& k : kKnownRowsCut) {
        const std::string name = std::string(k.key) + " " + k.view;
        const bool shown = std::any_of(rowsCutShown.begin(), rowsCutShown.end(),
                                       [&](const std::string& r) { return r.find(k.view) != std::string::npos; });
        if (rowsCutSeen.count(name) && !shown)
            std::printf("  %s shows no row cut at its top or bottom at %s now: take it off the known rows cut\n",
                        name.c_str(), sizeName(size()).c_str());
    }
    for (const std::string& h : held) std::printf("  held: %s\n", h.c_str());
    for (const std::string& p : problems) ADD_FAILURE() << sizeName(size()) << ": " << p;
}

// Two shares a size: a share's own start (the process, the service, the
// window and the sign-in) costs about 1.5 CPU-s, as much as thirty panels,
// and one share of every panel, though no cheaper, took 25 s on two cores.
std::vector<PanelShare> panelShares() {
    constexpr int kParts = 2;
    std::vector<PanelShare> shares;
    for (const Size& s : {Size{800, 600, 9.0f}, Size{1280, 720, 11.0f}, Size{1920, 1080, 11.0f}})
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
