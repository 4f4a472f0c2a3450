// The brave battlefield panel in a game against the fake service's arena:
// opened by its key, fed by the service's own answers and pushes (and by a
// few pushes handed in directly), clicked through its action operation and
// answered through the shared dialog's own buttons; what it sends is read
// from the service's log.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "looks/DrawnBounds.h"
#include "panels/guild/Bravos.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "support/ModalClicks.h"
#include "net/NetThread.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::bravos_panel {
namespace {

using json = nlohmann::json;

// ---- readers of the room documents --------------------------------------------------

TEST(BravosReaders, RoomPasswordsLimitsReadyStatesAndSeats) {
    struct Pass {
        json room;
        const char* text;
    };
    for (const Pass& c : {Pass{{{"pass", 0}}, ""}, Pass{{{"pass", "0"}}, "0"}, Pass{{{"pass", 4321.9}}, "4321"},
                          Pass{{{"pass", true}}, ""}, Pass{json::object(), ""}, Pass{json::array(), ""}})
        EXPECT_EQ(bravosRoomPass(c.room), c.text) << c.room.dump();
    const json limited = {{"limit", {{"lev", {{"min", 60}, {"max", "120"}}}}}};
    EXPECT_EQ(bravosLevelLimit(limited, "min", 0), 60);
    EXPECT_EQ(bravosLevelLimit(limited, "max", 0), 120);
    EXPECT_EQ(bravosLevelLimit(json{{"limit", 5}}, "max", 999), 999);
    EXPECT_EQ(bravosLevelLimit(json::object(), "min", 7), 7);
    struct Ready {
        json member;
        bool ready;
    };
    for (const Ready& c : {Ready{{{"state", true}}, true}, Ready{{{"state", 2}}, true}, Ready{{{"state", 0}}, false},
                           Ready{{{"state", "1"}}, false}, Ready{json::object(), false}, Ready{nullptr, false}})
        EXPECT_EQ(bravosMemberReady(c.member), c.ready) << c.member.dump();
    // Seats 1 to 3 only; a seat that is not an object or whose cid is 0 is empty.
    const json room = {{"memberList",
                        {{"1", {{"cid", 5}}}, {"2", {{"cid", 0}}}, {"3", "x"}, {"4", {{"cid", 9}}}}}};
    EXPECT_EQ(Bravos::membersBySlot(room), (json::array({json{{"cid", 5}}, nullptr, nullptr})));
    EXPECT_EQ(Bravos::membersBySlot(json{{"memberList", json::array({json{{"cid", 5}}})}}),
              (json::array({nullptr, nullptr, nullptr})));
    EXPECT_TRUE(bravosHasMember(room, 5));
    EXPECT_FALSE(bravosHasMember(room, 9));
}

TEST(BravosReaders, TypedDigitsTimersAndClassNames) {
    struct Digits {
        const char* typed;
        std::size_t n;
        const char* digits;
        long long value;
    };
    for (const Digits& c : {Digits{"1a2", 3, "12", 12}, Digits{"12x", 6, "12", 12}, Digits{"abc", 6, "", 0},
                            Digits{"-5 7", 3, "57", 57}, Digits{"1234567", 6, "123456", 123456}}) {
        EXPECT_EQ(bravosDigitsOnly(c.typed, c.n), c.digits) << c.typed;
        EXPECT_EQ(bravosLeadingInt(bravosDigitsOnly(c.typed, c.n)), c.value) << c.typed;
    }
    EXPECT_EQ(bravosLeadingInt("-1"), -1);
    EXPECT_EQ(bravosLeadingInt("+3x"), 3);
    EXPECT_EQ(bravosLeadingInt("99999999999999999999999"), INT64_MAX);
    struct Clock {
        int seconds;
        const char* text;
    };
    for (const Clock& c : {Clock{-4, "00:00"}, Clock{0, "00:00"}, Clock{61, "01:01"}, Clock{3599, "59:59"},
                           Clock{3600, "1:00:00"}, Clock{37230, "10:20:30"}})
        EXPECT_EQ(Bravos::clockText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(Bravos::classLabel(1), "Soldado Engenheiro");
    EXPECT_EQ(Bravos::classLabel(7), "Arqueiro");
    EXPECT_EQ(Bravos::classLabel(0), "");
    EXPECT_EQ(Bravos::classLabel(8), "");
}

TEST(BravosReaders, MarkupPiecesEscapeTextsButNotActsOrClasses) {
    const std::string on = Bravos::textButton(1, 2, 30, "a<b&", "go", "x\"y", false, 23, 12);
    EXPECT_EQ(on,
              "<button class=\"bvb\" data-act=\"go\" data-id=\"x&quot;y\" style=\"left:1.00dp; top:2.00dp; "
              "width:30.00dp; height:23.00dp; line-height:22.00dp; font-size:12.00dp;\">a&lt;b&amp;</button>");
    const std::string off = Bravos::textButton(1, 2, 30, "Entrar(3/3)", "join", "7", true, 23, 12);
    EXPECT_EQ(off.rfind("<div class=\"bvb\" style=", 0), 0u) << off;
    EXPECT_EQ(off.find("data-act"), std::string::npos);
    EXPECT_EQ(Bravos::textBox(0, 0, 10, 20, "<&", "tx sh", " text-align:center;"),
              "<div class=\"tx sh\" style=\"left:0.00dp; top:0.00dp; width:10.00dp; height:20.00dp; "
              "line-height:20.00dp; text-align:center;\">&lt;&amp;</div>");
    EXPECT_EQ(Bravos::rule(10, 5, 100),
              "<div class=\"bvhr\" style=\"left:13.00dp; top:5.00dp; width:94.00dp; height:2.00dp;\"></div>");
}

// ---- the panel against the fake service --------------------------------------------

class BravosTest : public PanelFixture<Bravos> {
protected:
    BravosTest() : PanelFixture("brave-battlefield") {}

    // The game signs in to the fake service and enters the map with the
    // first account's character at level 60, so that the service answers
    // its calls and its pushes come with the polls.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        control({{"op", "game-level"}, {"user", "ana"}, {"level", 60}});
        game->net->login("ana", "segredo1", false);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenWorlds; }));
        game->net->chooseWorld(1);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenCharacters; }));
        game->net->playCharacter(101);
        ASSERT_TRUE(settle([&] { return game->screenState == kScreenMap && game->playerLevel == 60; }));
    }

    // Steps of the game until the condition holds (replies and pushes of
    // the service come in on their own pace); false when they never do.
    // Every condition reads state or markup, so the steps are not drawn:
    // the frames of the notices and dialogs below are.
    bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 900; ++i) {
            stepUndrawn();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
    // The lobby with the service's two rooms and last week's ranking.
    Bravos& openLobby() {
        EXPECT_TRUE(game->openSysPanel("brave-battlefield"));
        EXPECT_TRUE(settle([&] { return panel()->rooms.size() == 2 && panel()->lastWeekRank.size() == 3; }))
            << message();
        view();
        return *panel();
    }
    // A room of the player's own, made by the service.
    Bravos& openOwnRoom() {
        Bravos& b = openLobby();
        act("create");
        EXPECT_TRUE(settle([&] { return b.inRoom(); }));
        view();
        return b;
    }
    json control(const json& op) { return json::parse(service.control(op.dump()), nullptr, false); }
    // Seats another player in the player's room and waits for the push.
    void seat(long long cid, const char* name, bool ready) {
        Bravos& b = *panel();
        const std::size_t before = seated(b);
        const json joined = control({{"op", "pvp-join"}, {"cid", cid}, {"name", name}, {"ready", ready}});
        ASSERT_TRUE(joined.value("ok", false)) << joined.dump();
        ASSERT_TRUE(settle([&] { return seated(b) > before; }));
        view();
    }
    static std::size_t seated(Bravos& b) {
        std::size_t n = 0;
        for (const json& s : Bravos::membersBySlot(b.room)) n += s.is_object() ? 1 : 0;
        return n;
    }
    // The calls of the method the arena received, read once every call the
    // game sent before has arrived.
    std::vector<json> pvpCalls(const std::string& method) {
        std::vector<json> out;
        rpcsUpToMarker(*game, service);
        const json log = control({{"op", "pvp-log"}});
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    std::string dyn() { return innerOf("dyn"); }
    std::string innerOf(const char* id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    std::string input(const char* id) { return getValueById(panel()->document, id); }
    std::string message() { return modalMessage(*game); }
    bool modalShown() { return game->characterState->modalDoc && game->characterState->modalDoc->IsVisible(); }
    // The dialog's text on screen, or the toast that stands for it while
    // another dialog is up.
    bool noticeShown(const std::string& text) {
        stepUndrawn();
        return (modalShown() && has(message(), text)) || has(toast(), text);
    }
    void dismiss() {
        stepUndrawn();
        if (modalShown()) clickModal(*game, "cancel");
        stepUndrawn();
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(BravosTest, OpeningChecksTheLevelAndListsTheRoomsAndLastWeek) {
    struct Case {
        int level;
        bool admitted;
    };
    for (const Case& c : {Case{49, false}, Case{0, true}, Case{50, true}}) {
        enterMap(101, "Heroi", c.level);
        const std::size_t lists = pvpCalls("initPVPRoom").size();
        ASSERT_TRUE(game->openSysPanel("brave-battlefield"));
        Bravos& b = *panel();
        ASSERT_TRUE(settle([&] { return !b.open || b.lastWeekRank.size() == 3; })) << c.level;
        EXPECT_EQ(b.open, c.admitted) << c.level;
        EXPECT_EQ(noticeShown("Seu nível não é suficiente"), !c.admitted) << c.level << message();
        if (c.admitted) {
            EXPECT_EQ(pvpCalls("initPVPRoom").size(), lists + 1) << c.level;
            // The ranking comes sorted by rank whatever order it was sent in.
            EXPECT_EQ(b.lastWeekRank[0].value("name", ""), "Rurik");
            EXPECT_EQ(b.lastWeekRank[2].value("name", ""), "Otto");
        } else {
            EXPECT_EQ(pvpCalls("initPVPRoom").size(), lists);
        }
        dismiss();
        if (b.open) act("close");
    }
    EXPECT_EQ(pvpCalls("checkPVPLine"), std::vector<json>(3, json::array({nullptr})));
}

TEST_F(BravosTest, AClosedArenaShowsTheHoursUnlessTheServiceSaidWhyFirst) {
    ASSERT_TRUE(control({{"op", "pvp-open"}, {"open", false}}).value("ok", false));
    ASSERT_TRUE(game->openSysPanel("brave-battlefield"));
    Bravos& b = *panel();
    ASSERT_TRUE(settle([&] { return !b.open; }));
    EXPECT_TRUE(noticeShown("aberto das 20:00 às 21:00 (nível 50+).")) << message() << toast();
    dismiss();
    // The service's own reason arrives before the refusal: it is what shows.
    ASSERT_TRUE(game->openSysPanel("brave-battlefield"));
    push("onSystemSay", json::array({"A arena está em manutenção."}));
    ASSERT_TRUE(settle([&] { return !b.open; }));
    EXPECT_TRUE(noticeShown("A arena está em manutenção.")) << message() << toast();
    EXPECT_FALSE(has(message(), "20:00")) << message();
}

TEST_F(BravosTest, LobbyCardsPagesAndRanking) {
    Bravos& b = openLobby();
    std::string out = dyn();
    EXPECT_TRUE(has(out, ">Sala 12</div>")) << out;
    EXPECT_TRUE(has(out, "<button class=\"bvb\" data-act=\"join\" data-id=\"12\"")) << out;
    EXPECT_TRUE(has(out, ">Entrar(1/3)</button>")) << out;
    EXPECT_TRUE(has(out, ">Entrar(2/3)</button>")) << out;
    EXPECT_TRUE(has(out, ">Nível: (60-120)</div>")) << out;
    EXPECT_TRUE(has(out, ">1/1</div>")) << out;
    EXPECT_TRUE(has(out, "class=\"bvprev bvarroff\"")) << out;
    EXPECT_TRUE(has(out, "class=\"bvnext bvarroff\"")) << out;
    EXPECT_FALSE(has(out, "data-act=\"page\"")) << out;
    EXPECT_TRUE(has(out, ">Criar sala</button>") && has(out, ">Entrada rápida</button>")) << out;
    EXPECT_LT(out.find(">Rurik</div>"), out.find(">Otto</div>")) << out;
    // Nine card frames, empty slots included, under the window frame.
    std::size_t frames = 0;
    for (std::size_t at = out.find("class=\"bvbox\""); at != std::string::npos; at = out.find("class=\"bvbox\"", at + 1))
        ++frames;
    EXPECT_EQ(frames, 10u);  // nine cards and the ranking box
    // Eight more rooms by push: ten in all, two pages, sorted by number; a
    // queued room and a room id 7.6 (shown and keyed as 8).
    for (int id : {1, 2, 3, 4, 5, 6})
        push("onCreatePVPRoom", json::array({json{{"id", id}, {"memberList", {{"1", {{"cid", 700 + id}}}}}}}));
    push("onCreatePVPRoom", json{{"id", 7.6}, {"memberList", json::object()}});
    push("onCreatePVPRoom", json{{"id", 9}, {"queued", true}, {"memberList", {{"1", {{"cid", 709}}}}}});
    EXPECT_EQ(b.rooms.size(), 10u);
    EXPECT_TRUE(b.rooms.contains("8"));
    out = dyn();
    EXPECT_TRUE(has(out, ">1/2</div>")) << out;
    EXPECT_TRUE(has(out, ">Sala 8</div>")) << out;
    EXPECT_LT(out.find(">Sala 1</div>"), out.find(">Sala 2</div>"));
    EXPECT_TRUE(has(out, "<div class=\"bvb\" style=\"left:")) << out;  // the queued room's button cannot be clicked
    EXPECT_FALSE(has(out, "data-act=\"join\" data-id=\"9\"")) << out;
    struct Step {
        const char* id;
        int page;
        const char* text;
    };
    for (const Step& s : {Step{"1", 1, ">2/2</div>"}, Step{"5", 1, ">2/2</div>"}, Step{"-1", 0, ">1/2</div>"},
                          Step{"-1", 0, ">1/2</div>"}}) {
        act("page", s.id);
        EXPECT_EQ(b.page, s.page) << s.id;
        EXPECT_TRUE(has(dyn(), s.text)) << s.id;
    }
    // A ranking of 20 rows shows 13, every second one striped.
    json rows = json::array();
    for (int i = 20; i >= 1; --i) rows.push_back({{"rank", i}, {"name", "J" + std::to_string(i)}, {"pnt", 100 - i}});
    result("getLastPVPRank", true, rows);
    out = dyn();
    EXPECT_TRUE(has(out, ">J13</div>")) << out;
    EXPECT_FALSE(has(out, ">J14</div>")) << out;
    std::size_t stripes = 0;
    for (std::size_t at = out.find("class=\"row\""); at != std::string::npos; at = out.find("class=\"row\"", at + 1))
        ++stripes;
    EXPECT_EQ(stripes, 6u);
}

TEST_F(BravosTest, TheLobbyOpensCentredAndIsDraggedByItsTitleStrip) {
    Bravos& b = openLobby();
    // A 1280 x 720 window holds the panel at its widest, 1200 x 720.
    Rml::Element* win = b.document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetProperty("width"), "1200dp");
    EXPECT_EQ(win->GetProperty("margin-left"), "-600dp");
    EXPECT_EQ(b.lobbyX, 266.0f);
    EXPECT_EQ(b.lobbyY, 170.0f);
    struct Drag {
        float fromX, fromY, toX, toY;
        float lobbyX, lobbyY;
    };
    for (const Drag& d : {Drag{900, 180, 950, 200, 266, 170},     // the close button's corner: no drag
                          Drag{300, 180, 350, 160, 316, 150},     // the title strip
                          Drag{320, 160, -2000, -900, -600, -10}}) {  // held to the panel
        b.pointer(0, d.fromX, d.fromY);
        b.pointer(1, d.toX, d.toY);
        b.pointer(2, d.toX, d.toY);
        EXPECT_EQ(b.lobbyX, d.lobbyX) << d.fromX;
        EXPECT_EQ(b.lobbyY, d.lobbyY) << d.fromX;
        EXPECT_FALSE(b.dragging);
    }
    // Dragged beyond -500 the window comes back to the middle.
    view();
    EXPECT_EQ(b.lobbyX, 266.0f);
    EXPECT_TRUE(has(dyn(), "<div class=\"bvwinl\" style=\"left:266.00dp; top:170.00dp;")) << dyn();
}

// The lobby window taken by its title strip as the player's mouse takes it
// at the client's window sizes: queued events through the shell's routing.
class BravosLobbyShellDragTest : public BravosTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    ScreenBox lobbyBox() {
        Rml::Element* w = panel()->document ? panel()->document->QuerySelector(".bvwinl") : nullptr;
        return w ? screenBox(w) : ScreenBox{};
    }
};

TEST_P(BravosLobbyShellDragTest, TheLobbyFollowsItsTitleStripAndNotItsCloseCorner) {
    ASSERT_TRUE(passLoadingScreen()) << "the map never finished loading";
    Bravos& b = openLobby();
    for (int i = 0; i < 3; ++i) frame();
    QueuedMouse mouse(ui, *game, [&] { frame(); });
    const ScreenBox before = lobbyBox();
    ASSERT_GT(before.width(), 100.0f) << "no lobby window drawn";
    // Drawn pixels per lobby dp.
    const float k = before.width() / 668.0f;

    // Near the strip's right end, over the close button's corner: no drag.
    const SDL_FPoint corner{before.left + 650.0f * k, before.top + 10.0f * k};
    mouse.drag(corner, {corner.x + 50.0f * k, corner.y + 20.0f * k});
    EXPECT_NEAR(lobbyBox().left, before.left, 0.5f);
    EXPECT_NEAR(lobbyBox().top, before.top, 0.5f);

    // On the strip: the window goes where the drag leaves it.
    const SDL_FPoint strip{before.left + 40.0f * k, before.top + 12.0f * k};
    mouse.drag(strip, {strip.x + 60.0f * k, strip.y + 30.0f * k});
    EXPECT_FALSE(b.dragging);
    const ScreenBox after = lobbyBox();
    EXPECT_NEAR(after.left - before.left, 60.0f * k, 2.0f);
    EXPECT_NEAR(after.top - before.top, 30.0f * k, 2.0f);
    EXPECT_TRUE(b.open) << "the drag closed the lobby";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BravosLobbyShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(BravosTest, JoiningChecksTheLevelRangeAndThePasswordBeforeSending) {
    Bravos& b = openLobby();
    enterMap(101, "Heroi", 55);
    act("join", "15");  // 60..120
    EXPECT_TRUE(noticeShown("Seu nível não atende o limite da sala")) << message() << toast();
    dismiss();
    enterMap(101, "Heroi", 70);
    struct Typed {
        const char* text;
        bool sent;
    };
    for (const Typed& t : {Typed{"1234", false}, Typed{"43a21", true}}) {
        act("join", "15");
        ASSERT_TRUE(modalShown());
        EXPECT_TRUE(noticeShown("Digite a senha da sala (números):")) << message() << toast();
        setValueById(game->characterState->modalDoc, "m-in", t.text);
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
        if (!t.sent) {
            EXPECT_TRUE(noticeShown("Senha errada.")) << message() << toast();
            dismiss();
            EXPECT_TRUE(pvpCalls("addPVPGroup").empty());
        }
    }
    ASSERT_TRUE(settle([&] { return b.inRoom(); }));
    EXPECT_EQ(pvpCalls("addPVPGroup"), std::vector<json>{json::array({nullptr, 15, 901, 4321})});
    EXPECT_EQ(b.room.value("id", 0), 15);
}

TEST_F(BravosTest, QuickEntryKeepsTheDigitsOfTheRoomNumber) {
    Bravos& b = openLobby();
    struct Typed {
        const char* text;
        std::size_t sent;
    };
    for (const Typed& t : {Typed{"sala", 0}, Typed{"12x", 1}}) {
        act("quick");
        ASSERT_TRUE(modalShown());
        setValueById(game->characterState->modalDoc, "m-in", t.text);
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
        EXPECT_EQ(pvpCalls("quickEnterRoom").size(), t.sent) << t.text;
    }
    EXPECT_EQ(pvpCalls("quickEnterRoom")[0], (json::array({nullptr, 12})));
    ASSERT_TRUE(settle([&] { return b.inRoom(); }));
    EXPECT_EQ(b.room.value("leaderId", 0), 900);
}

TEST_F(BravosTest, TheLeadersRoomWaitsForReadyMembersThenSearchesWithATimer) {
    Bravos& b = openOwnRoom();
    EXPECT_TRUE(b.isLeader());
    std::string out = dyn();
    EXPECT_TRUE(has(out, ">Buscar</button>")) << out;
    EXPECT_TRUE(has(out, ">Convidar</button>")) << out;
    EXPECT_TRUE(has(out, "data-act=\"modify\"")) << out;
    EXPECT_FALSE(has(out, "Ver info")) << out;  // the own seat only
    EXPECT_EQ(innerOf("bvsteps").find("bvoff"), std::string::npos);
    EXPECT_EQ(input("bv-min"), "50");
    EXPECT_EQ(input("bv-max"), "160");
    act("ready");
    EXPECT_TRUE(noticeShown("Os membros da sala não estão prontos")) << message() << toast();
    dismiss();
    seat(950, "Lia", true);
    seat(951, "Davi", false);
    out = dyn();
    EXPECT_TRUE(has(out, "data-act=\"kick\" data-id=\"950\"")) << out;
    EXPECT_TRUE(has(out, "data-act=\"show\" data-id=\"951\"")) << out;
    EXPECT_EQ(out.find(">Preparado</div>"), out.rfind(">Preparado</div>")) << out;  // one ready mark
    push("onPushPVPQueue", json{{"type", 1}, {"index", 3}, {"state", 1}});
    EXPECT_TRUE(bravosMemberReady(Bravos::membersBySlot(b.room)[2]));
    act("ready");
    ASSERT_TRUE(settle([&] { return b.searching; }));
    EXPECT_EQ(pvpCalls("readyOrStartPVP").size(), 1u);
    EXPECT_EQ(b.room.value("queued", false), true);
    view();
    out = dyn();
    EXPECT_TRUE(has(out, "class=\"time\"")) << out;
    EXPECT_TRUE(has(out, ">Cancelar</button>")) << out;
    EXPECT_TRUE(has(out, "class=\"bvquitoff\"")) << out;
    EXPECT_TRUE(has(out, "<div class=\"bvb\"") && has(out, ">Convidar</div>")) << out;
    act("leave");
    EXPECT_TRUE(noticeShown("Não dá para sair da sala durante a busca")) << message() << toast();
    dismiss();
    // During the search the leader's button cancels it; pressed again
    // within 1.5 s it sends nothing.
    ASSERT_TRUE(settle([&] { return game->gameTime > b.readyUntil; }));
    act("ready");
    act("ready");
    ASSERT_TRUE(settle([&] { return !b.searching; }));
    EXPECT_EQ(pvpCalls("readyOrStartPVP").size(), 2u);
}

TEST_F(BravosTest, RoomSettingsAreSentOnlyWhenChangedAndValid) {
    Bravos& b = openOwnRoom();
    Rml::ElementDocument* doc = b.document;
    struct Step {
        const char* input;
        const char* before;
        const char* step;
        const char* after;
    };
    for (const Step& s : {Step{"bv-max", "160", "max:1", "160"}, Step{"bv-min", "0", "min:-1", "0"},
                          Step{"bv-min", "1a2", "min:1", "13"}}) {
        setValueById(doc, s.input, s.before);
        act("step", s.step);
        EXPECT_EQ(input(s.input), s.after) << s.step;
    }
    setValueById(doc, "bv-min", "80");
    setValueById(doc, "bv-max", "60");
    act("modify");
    EXPECT_EQ(input("bv-min"), "50");  // the room's own values are back
    EXPECT_EQ(input("bv-max"), "160");
    setValueById(doc, "bv-pass", "77");
    act("modify");  // within 3 s: nothing at all
    ASSERT_TRUE(settle([&] { return b.document && game->gameTime > b.modifyUntil; }));
    act("modify");
    ASSERT_TRUE(settle([&] { return !pvpCalls("updatePVPGroupPass").empty(); }));
    EXPECT_EQ(pvpCalls("updatePVPGroupPass"), std::vector<json>{json::array({nullptr, "77"})});
    EXPECT_TRUE(pvpCalls("updatePVPGroupLimit").empty());
    // Invites: once in 10 s.
    act("invite");
    act("invite");
    ASSERT_TRUE(settle([&] { return !pvpCalls("quickInvite").empty(); }));
    EXPECT_EQ(pvpCalls("quickInvite").size(), 1u);
    // The service's new password and limits reach the inputs.
    push("onUpdatePVPRoom", json{{"roomId", b.room.value("id", 0)}, {"type", "pass"}, {"pass", "99"}});
    push("onUpdatePVPRoom", json{{"roomId", b.room.value("id", 0)}, {"type", "level"}, {"lev", {{"min", 70}}}});
    EXPECT_EQ(input("bv-pass"), "99");
    EXPECT_EQ(input("bv-min"), "70");
    EXPECT_EQ(input("bv-max"), "160");
}

TEST_F(BravosTest, AMemberSeesOtherSeatsReadOnlySettingsAndTogglesReady) {
    Bravos& b = openLobby();
    act("join", "12");
    ASSERT_TRUE(settle([&] { return b.inRoom(); }));
    view();
    EXPECT_FALSE(b.isLeader());
    const std::string out = dyn();
    EXPECT_TRUE(has(out, "data-act=\"show\" data-id=\"900\"")) << out;
    EXPECT_FALSE(has(out, "Expulsar")) << out;
    EXPECT_FALSE(has(out, "Convidar")) << out;
    EXPECT_FALSE(has(out, "data-act=\"modify\"")) << out;
    EXPECT_TRUE(has(out, ">Pronto</button>")) << out;
    EXPECT_TRUE(has(innerOf("bvsteps"), "class=\"bvup bvoff\"")) << innerOf("bvsteps");
    Rml::Element* pass = b.document->GetElementById("bv-pass");
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->IsClassSet("ro"));
    setValueById(b.document, "bv-max", "100");
    act("step", "max:1");  // a member's steps do nothing
    EXPECT_EQ(input("bv-max"), "100");
    act("ready");
    ASSERT_TRUE(settle([&] { return b.selfReady(); }));
    view();
    EXPECT_TRUE(has(dyn(), ">Desfazer</button>")) << dyn();
    // A room with a password shows it hidden to a member.
    push("onUpdatePVPRoom", json{{"roomId", 12}, {"type", "pass"}, {"pass", "555"}});
    EXPECT_EQ(input("bv-pass"), "******");
    // The leader removes the player: back to the lobby, the list asked again.
    const std::size_t lists = pvpCalls("initPVPRoom").size();
    push("onDelGroupMember", json{{"index", 12}, {"cid", 101},
                                  {"obj", {{"id", 12}, {"memberList", {{"1", {{"cid", 900}}}}}}}});
    EXPECT_FALSE(b.inRoom());
    ASSERT_TRUE(settle([&] { return pvpCalls("initPVPRoom").size() > lists; }));
}

TEST_F(BravosTest, FightReportsPointsAndRanksFollowThePushes) {
    Bravos& b = openOwnRoom();
    push("onRefreshPVPPoint", json{{"score", 130}, {"oldScore", 100}, {"isWinner", 1}});
    ASSERT_EQ(b.reportLines.size(), 1u);
    EXPECT_TRUE(has(b.reportLines[0], "]|Vitória! Você ganhou 30 pontos na última luta.")) << b.reportLines[0];
    EXPECT_EQ(b.myPoints, 130.0);
    std::string out = dyn();
    EXPECT_TRUE(has(out, "<span style=\"color:#00FF00;\">[Relatório ")) << out;
    EXPECT_TRUE(has(out, "</span> Vitória! Você ganhou 30 pontos na última luta.<br/>")) << out;
    for (int i = 0; i < 30; ++i) push("onRefreshPVPPoint", json{{"score", 120 - i}, {"oldScore", 130 - i}});
    EXPECT_EQ(b.reportLines.size(), 30u);
    EXPECT_TRUE(has(b.reportLines[0], "Que pena, você perdeu a última luta e ganhou -10 pontos."));
    struct Rank {
        json payload;
        int rank;
    };
    for (const Rank& r : {Rank{json(1e308), 2147483647}, Rank{json(2147483647), 2147483647},
                          Rank{json::array({4}), 5}, Rank{"quatro", 0}, Rank{json::array({-7}), -6}}) {
        push("onRefreshPVPListRank", r.payload);
        EXPECT_EQ(b.myRank, r.rank) << r.payload.dump();
    }
    EXPECT_TRUE(has(dyn(), ">0</div>"));  // a rank below 1 shows 0
    push("onUpdateMyPoint", json{{"point", 12.5}, {"rank", 3}});
    EXPECT_TRUE(has(dyn(), ">13</div>")) << dyn();
    EXPECT_EQ(b.myRank, 3);
}

TEST_F(BravosTest, TheArenaResultOpensThePanelAloneAndOkClosesIt) {
    push("showPVPGroupResultAlert", json::array({json{{"rank", 2}, {"pvpPoint", 0}, {"point", 5}}}));
    Bravos* b = panel();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->open);
    EXPECT_TRUE(b->resultOnly);
    std::string out = dyn();
    EXPECT_TRUE(has(out, "ficou em 2º lugar, mas não recebeu Medalha Valente por não ter feito pontos.")) << out;
    EXPECT_FALSE(has(out, "Criar sala")) << out;  // no lobby behind the box
    EXPECT_TRUE(pvpCalls("checkPVPLine").empty());
    act("result-ok");
    EXPECT_FALSE(b->open);
    ASSERT_TRUE(settle([&] { return !pvpCalls("leavePVPRoom").empty(); }));
    // In a room the box stands over the room, which stays after OK.
    Bravos& r = openOwnRoom();
    push("showPVPGroupResultAlert", json{{"rank", 1}, {"pvpPoint", 40.4}});
    out = dyn();
    EXPECT_TRUE(has(out, "ficou em 1º lugar e recebeu 40 Medalhas Valentes.")) << out;
    EXPECT_TRUE(has(out, "data-act=\"ready\"")) << out;
    act("result-ok");
    EXPECT_TRUE(r.open);
    EXPECT_TRUE(r.inRoom());
    EXPECT_FALSE(has(dyn(), "Medalhas")) << dyn();
}

TEST_F(BravosTest, AnInvitationIsAnsweredWithItsRoomAndTheAnswer) {
    {
        // An invitation that is no record is logged and asks nothing.
        LogCapture log;
        push("inviteByLeader", json::array({"Rurik"}));
        stepUndrawn();
        EXPECT_FALSE(modalShown());
        EXPECT_TRUE(log.contains("campo dos bravos: convite ignorado")) << log.all();
    }
    struct Case {
        json payload;
        const char* text;
        const char* answer;
        int sent;
    };
    for (const Case& c : {Case{json{{"cid", 900}, {"index", 12}}, "Um jogador convidou você para a sala 12 do Campo dos Bravos. Aceitar?", "cancel", -1},
                          Case{json{{"cid", 900}, {"index", 12}, {"name", "Rurik"}}, "Rurik convidou você para a sala 12 do Campo dos Bravos. Aceitar?", "go", 1}}) {
        push("inviteByLeader", json::array({c.payload}));
        EXPECT_TRUE(noticeShown(c.text)) << message();
        ASSERT_TRUE(clickModal(*game, c.answer));
        view();
        EXPECT_FALSE(modalShown());
        EXPECT_EQ(panel()->open, c.sent == 1);
        ASSERT_TRUE(settle([&] { return pvpCalls("sureInvite").size() == (c.sent == 1 ? 2u : 1u); }))
            << calls("sureInvite").size();
        EXPECT_EQ(pvpCalls("sureInvite").back(), (json::array({nullptr, 900, 12, c.sent})));
    }
}

TEST_F(BravosTest, PushesOfTheWrongShapeAreLoggedAndChangeNothing) {
    Bravos& b = openOwnRoom();
    const json roomBefore = b.room;
    const json roomsBefore = b.rooms;
    LogCapture log;
    for (const char* name : {"onCreatePVPRoom", "onAddRoomMember", "onDelGroupMember", "onUpdatePVPRoom",
                             "onPushPVPQueue", "onRefreshPVPPoint", "onUpdateMyPoint", "onEnterPVPRoom"})
        for (const json& payload : {json(7), json("sala"), json::array({json::array({1})}), json(nullptr)}) {
            push(name, payload);
            EXPECT_EQ(b.room, roomBefore) << name << " " << payload.dump();
            EXPECT_EQ(b.rooms, roomsBefore) << name << " " << payload.dump();
        }
    EXPECT_TRUE(log.contains("campo dos bravos: onPushPVPQueue ignorado")) << log.all();
    EXPECT_TRUE(log.contains("campo dos bravos: onEnterPVPRoom sem memberList ignorado")) << log.all();
    // A room list answer that is not an object is logged and keeps the room.
    result("initPVPRoom", true, json("nada"));
    EXPECT_TRUE(b.open);
    EXPECT_EQ(b.room, roomBefore);
    EXPECT_TRUE(log.contains("campo dos bravos: lista de salas ignorada")) << log.all();
}

// On a small screen the panel is held to 900 x 570 dp, narrower than the
// room's frame: the room stays on the screen.
class BravosSmallScreenTest : public BravosTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
};

TEST_F(BravosSmallScreenTest, TheRoomIsDrawnInsideTheScreen) {
    Bravos& b = openOwnRoom();
    seat(950, "Lia", true);
    frame();
    const DrawnBox drawn = drawnBounds(b.document, game->ui->dpRatio());
    ASSERT_FALSE(drawn.empty());
    // Less than a whole pixel past an edge is the rounding of dp to pixels.
    EXPECT_GT(drawn.left, -1.0f);
    EXPECT_GT(drawn.top, -1.0f);
    EXPECT_LT(drawn.right, game->renderer->pixelWidth() + 1.0f);
    EXPECT_LT(drawn.bottom, game->renderer->pixelHeight() + 1.0f);
    EXPECT_TRUE(has(dyn(), "class=\"bvclose\" data-act=\"close-room\"")) << dyn();
}

}  // namespace
}  // namespace qz::test::bravos_panel
