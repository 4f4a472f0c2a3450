// The guild panel in a game against the fake service: opened by its key,
// fed the guild view as its answers and pushes bring it, clicked through
// its action operation and answered through the shared dialog's own
// buttons; what it sends is read from the service's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "panels/guild/Clan.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "app/ui/UiHelpers.h"

namespace qz::test::clan_panel {
namespace {

using json = nlohmann::json;

// Builds the view the tests feed to the panel: a manager in guild 7, two member rows, three guild
// rows and one building slot. The third guild row has gid 0 and no name, so the code must fall
// back to its id 9 and to a made-up label.
json guildView(const json& extra = json::object()) {
    json v = {{"viewer", {{"guildId", 7}, {"canManage", true}, {"rank", 1}, {"rankName", "Líder"}}},
              {"myGuild", {{"gid", 7}, {"name", "Guardiões"}, {"emblem", {{"symbol", "crown"}}}}},
              {"memberRows", json::array({json{{"id", 500}, {"name", "Heroi"}, {"rank", 1}, {"status", 1}},
                                          json{{"id", 501}, {"name", "Bento"}, {"rank", 6}}})},
              {"guildList", json::array({json{{"gid", 7}, {"name", "Guardiões"}}, json{{"gid", 8}, {"name", "Lobos"}},
                                         json{{"gid", 0}, {"id", 9}}})},
              {"yggdrasil", {{"attacksRemaining", 2}}},
              {"buildings", {{"slots", json::array({json{{"slot", 2},
                                                         {"options", json::array({json{{"name", "Forja"},
                                                                                        {"kind", "forja"},
                                                                                        {"ok", true}},
                                                                                   json{{"name", "Academia"},
                                                                                        {"kind", "academia"},
                                                                                        {"ok", true},
                                                                                        {"why", "Falta madeira."}}})}}})}}}};
    // The merge is shallow: a key in extra replaces the whole top-level value. Passing viewer with
    // just guildId 0 therefore also drops canManage, rank and rankName, so a test that needs those
    // must repeat them.
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    return v;
}

// Fixture for the tests below: it enters a map, opens the panel and wraps the steps they share.
// The requests it counts add up over a whole test, so tests compare a count taken before an action
// with one taken after it.
class ClanTest : public PanelFixture<Clan> {
protected:
    ClanTest() : PanelFixture("clan") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so the check here keeps
        // enterMap from running on a game that was not set up.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }

    // Opens the panel and answers its request for the view, so a test starts with the data already
    // in place. It uses EXPECT because gtest's ASSERT macros need a function returning void. It
    // may be called again later in a test to feed a different view.
    Clan& open(const json& view = guildView()) {
        EXPECT_TRUE(game->openSysPanel("clan"));
        view_();
        result("initViewGuildP", true, view);
        return *panel();
    }
    // The parameter of open is also called view and hides the fixture's method there; this second
    // name lets open reach it.
    void view_() { view(); }
    // Returns the markup of the panel's changing part. When the document or the element is missing
    // it returns a marker text, so a failed search prints something readable instead of crashing
    // on a null pointer.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    // Types the text into the open text dialog and confirms it.
    void answerText(const std::string& text) {
        // A failed ASSERT here leaves just this helper; the calling test carries on with its next
        // line.
        ASSERT_NE(game->characterState->modalDoc, nullptr);
        setValueById(game->characterState->modalDoc, "m-in", text);
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
    }
    // Counts the view requests sent since the test began, the one made by opening the panel
    // included.
    int viewRequests() { return static_cast<int>(calls("initViewGuildP").size()); }
};

// ---- state, answers and pushes -------------------------------------------

TEST_F(ClanTest, LoadingThenTheTabsOfAMemberWithTheFallbacks) {
    ASSERT_TRUE(game->openSysPanel("clan"));
    view();
    // The service log holds a call as an array whose first element is null, followed by the
    // argument object if there is one. This request has no arguments, hence the lone null.
    EXPECT_EQ(calls("initViewGuildP"), std::vector<json>{json::array({nullptr})});
    std::string out = dyn();
    EXPECT_NE(out.find(">Carregando...</div>"), std::string::npos) << out;
    // With no view yet the player is treated as having no guild, so the directory tab is the
    // chosen one and the create tab is offered beside it.
    EXPECT_NE(out.find("<button class=\"ctab on hit\" data-act=\"tab\" data-id=\"directory\" style=\"left:266.00dp;"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("data-id=\"create\" style=\"left:382.00dp;"), std::string::npos) << out;
    result("initViewGuildP", true, guildView());
    Clan& clan = *panel();
    EXPECT_EQ(clan.tab, "overview");
    out = dyn();
    // The first view with a guild moves the choice from directory to overview and lays the tabs
    // out from a new left edge, 18 instead of 266.
    EXPECT_NE(out.find("<button class=\"ctab on hit\" data-act=\"tab\" data-id=\"overview\" style=\"left:18.00dp;"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("data-id=\"build\" style=\"left:642.00dp;"), std::string::npos) << out;
    EXPECT_NE(out.find(">Guardiões</div>"), std::string::npos);
    struct Case {
        int guildId;
        const char* asked;
        const char* shown;
    };
    // A tab that does not fit the player's state falls back: to overview inside a guild, to
    // directory outside one. So create is refused for guild 7 but accepted for guild 0, and
    // members the other way round. An empty or unknown id takes the same fallback.
    for (const Case& c : {Case{7, "members", "members"}, Case{7, "create", "overview"}, Case{7, "", "overview"},
                          Case{0, "members", "directory"}, Case{0, "create", "create"}, Case{0, "nada", "directory"}}) {
        // The view must arrive before the click, because the fallback is chosen from the guildId
        // of the view held at that moment.
        result("initViewGuildP", true, guildView({{"viewer", {{"guildId", c.guildId}}}}));
        act("tab", c.asked);
        EXPECT_EQ(clan.tab, c.shown) << c.guildId << " " << c.asked;
        EXPECT_NE(dyn().find("class=\"ctab on hit\" data-act=\"tab\" data-id=\"" + std::string(c.shown) + "\""),
                  std::string::npos);
    }
    // A failed view answer keeps the last view.
    result("initViewGuildP", false, json{{"viewer", {{"guildId", 7}}}});
    // The last row above left the player without a guild on directory. The refused answer carries
    // guildId 7, and its content must not be taken over.
    EXPECT_EQ(clan.tab, "directory");
}

TEST_F(ClanTest, TrackedAnswersShowTheirMessageOnlyOnSuccessAndFetchTheViewAgain) {
    Clan& clan = open();
    struct Case {
        const char* what;
        bool ok;
        json result;
        bool success;
    };
    // An answer counts as a success unless the call was refused, the result is the boolean false,
    // or ok or success is false, also inside _result. Other shapes pass: the text "false" is not
    // the boolean, so that row expects the message, as do the number, the array and null.
    const std::vector<Case> cases = {
        {"refused call", false, json{{"ok", true}}, false},
        {"false", true, false, false},
        {"_result object with ok false", true, json{{"_result", {{"ok", false}}}}, false},
        {"ok false", true, json{{"ok", false}, {"msg", "Não."}}, false},
        {"success false", true, json{{"success", false}}, false},
        {"ok true", true, json{{"ok", true}}, true},
        {"success 1", true, json{{"success", 1}}, true},
        {"ok as text", true, json{{"ok", "false"}}, true},
        {"one-element array", true, json::array({json{{"x", 1}}}), true},
        {"number", true, 5, true},
        {"null", true, nullptr, true},
    };
    int before = viewRequests();
    for (const Case& c : cases) {
        game->hud->toastText.clear();
        // The click records a pending notice along with the call; the answer below takes it out,
        // whether the outcome is good or bad.
        act("cancel-app");
        result("clanCancelApplication", c.ok, c.result);
        EXPECT_EQ(toast(), c.success ? "Solicitação cancelada." : "") << c.what;
        EXPECT_TRUE(clan.pendingNotices.empty()) << c.what;
        const int now = viewRequests();
        // A failed action also asks for the view again, so the panel returns to what the service
        // holds.
        EXPECT_EQ(now, before + 1) << c.what << ": the view is fetched again";
        before = now;
    }
    // A second answer of the same method, or another panel's method, changes nothing.
    game->hud->toastText.clear();
    // The first answer already took the pending entry, so this one finds nothing to match: no
    // message and no further view request.
    result("clanCancelApplication", true, json{{"ok", true}});
    result("getFazenda", true, json{{"ok", true}});
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(viewRequests(), before);
}

TEST_F(ClanTest, AttackSuccessClosesThePanelAndFoundingWithAnArtSavesItFirst) {
    Clan& clan = open();
    act("attack");
    result("clanAttackYggdrasil", true, json{{"ok", true}});
    EXPECT_EQ(toast(), "Batalha iniciada.");
    EXPECT_FALSE(clan.open);
    // Reopened, the panel shows the view it kept at once and asks for a new one.
    const int asked = viewRequests();
    ASSERT_TRUE(game->openSysPanel("clan"));
    view();
    // No answer has been given since the reopening, so the guild name can only come from the view
    // kept in the panel.
    EXPECT_NE(dyn().find(">Guardiões</div>"), std::string::npos);
    EXPECT_EQ(viewRequests(), asked + 1);

    // Founding needs a player without a guild, so the view is replaced before the name is typed.
    open(guildView({{"viewer", {{"guildId", 0}}}}));
    act("create-name");
    answerText("Lobos da Serra");
    act("cr-art", "art-07");
    act("cr-art", "art-07");
    EXPECT_EQ(clan.createArt, "") << "the same art twice: back to the classic emblem";
    act("cr-art", "art-07");
    act("create");
    // The art is not part of the founding call. It is held back until the guild exists and then
    // goes out in a call of its own.
    EXPECT_EQ(calls("clanCreate"), std::vector<json>{json::array({nullptr, json{{"name", "Lobos da Serra"}}})});
    // Taken after the founding call and before its answer, so the two checks below show which
    // answer triggers the new view request.
    const int before = viewRequests();
    result("clanCreate", true, json{{"ok", true}});
    EXPECT_EQ(toast(), "Clã criado.");
    EXPECT_EQ(clan.createName, "");
    EXPECT_EQ(clan.createArt, "");
    // The founding emblem combines the chosen art with the shield shape and three colours the test
    // did not pick. It is sent even though createArt is already empty again, so the art has to be
    // read before the field is cleared.
    EXPECT_EQ(calls("clanSaveEmblem"),
              std::vector<json>{json::array({nullptr, json{{"shape", "shield"}, {"symbol", "art-07"},
                                                           {"primaryColor", "#274f36"},
                                                           {"secondaryColor", "#10261b"},
                                                           {"accentColor", "#e6c66a"}}})});
    EXPECT_EQ(viewRequests(), before) << "the view waits for the emblem's answer";
    game->hud->toastText.clear();
    result("clanSaveEmblem", true, json{{"ok", true}});
    EXPECT_EQ(toast(), "") << "the founding emblem is saved without a message";
    // Fetching just now means the new view is requested after the emblem has been stored, not
    // between the two calls.
    EXPECT_EQ(viewRequests(), before + 1);
}

TEST_F(ClanTest, StoredViewsAndTheWorkingEmblem) {
    Clan& clan = open(guildView({{"emblem", {{"symbol", "art-05"}}}}));
    EXPECT_EQ(clan.emblemWork.symbol, "art-05") << "the view's own emblem wins over the guild's";
    EXPECT_TRUE(clan.emblemArtStyle);
    // An art symbol is not remembered as a classic one, so the remembered symbol is still the
    // default tree.
    EXPECT_EQ(clan.lastClassicSymbol, "tree");
    // Presence of the key decides, not its value: emblem with null yields tree although the guild
    // carries crown, while the next view, without the key, yields crown.
    result("initViewGuildP", true, guildView({{"emblem", nullptr}}));
    EXPECT_EQ(clan.emblemWork.symbol, "tree") << "an emblem key holding null gives the default emblem";
    result("initViewGuildP", true, guildView());
    EXPECT_EQ(clan.emblemWork.symbol, "crown");
    EXPECT_FALSE(clan.emblemArtStyle);
    EXPECT_EQ(clan.lastClassicSymbol, "crown");
    // An edit survives new views, pushed or answered, until it is saved.
    act("em-symbol", "star");
    // A push may carry the view inside an argument array, as here, or be the view itself, as at
    // the end of this test. The new guild name is shown while the edited star stays, so the edit
    // protects the emblem alone and not the rest of the view.
    push("onInitViewGuildP", json::array({guildView({{"myGuild", {{"name", "Novo nome"}}}})}));
    EXPECT_EQ(clan.emblemWork.symbol, "star");
    EXPECT_NE(dyn().find(">Novo nome</div>"), std::string::npos);
    act("em-save");
    result("clanSaveEmblem", false, json{{"ok", false}});
    EXPECT_TRUE(clan.emblemEdited) << "a failed save keeps the edit";
    act("em-save");
    result("clanSaveEmblem", true, json{{"ok", true}});
    EXPECT_FALSE(clan.emblemEdited);
    // With the edit flag cleared by the successful save, the next view may overwrite the working
    // emblem again: star gives way to crown.
    push("onInitViewGuildP", guildView());
    EXPECT_EQ(clan.emblemWork.symbol, "crown") << "a push that is the view itself";
}

TEST_F(ClanTest, PushesAndAnswersOfTheWrongShapeAreLoggedAndKeepTheView) {
    Clan& clan = open();
    // A copy of the whole stored view, so that the comparison in the loop catches a partial
    // overwrite too.
    const json kept = clan.data;
    LogCapture logs;
    // Shapes that must be turned away both as push and as answer. The nested row holds a valid
    // view two arrays deep: one wrapping array is opened, a second is not.
    const std::vector<json> hostile = {json::array(),
                                       json::array({5}),
                                       "visão",
                                       json::array({nullptr}),
                                       json::array({json::array({guildView()})}),
                                       12.5,
                                       true};
    for (const json& payload : hostile) {
        push("onInitViewGuildP", payload);
        result("initViewGuildP", true, payload);
        EXPECT_EQ(clan.data, kept) << payload.dump();
    }
    EXPECT_NE(logs.all().find("clã: visão do clã ignorada"), std::string::npos) << logs.all();
    // Views with members of the wrong types still build every tab.
    const json odd = {{"viewer", {{"guildId", "7"}, {"canManage", "1"}, {"rank", "x"}}},
                      {"myGuild", json::array({1})},
                      {"memberRows", {{"a", {{"name", 5}, {"rank", nullptr}, {"status", json::array()}}}, {"b", 3}}},
                      {"applications", "nenhuma"},
                      {"guildRank", json::array()},
                      {"yggdrasil", {{"hp", "muito"}, {"maxHp", -1e308}}}};
    result("initViewGuildP", true, odd);
    // The member tabs in this list would fall back to directory for a player without a guild. That
    // they stay chosen shows the text "7" is read as guild 7.
    for (const char* tab : {"overview", "members", "directory", "yggdrasil", "gvg", "emblem", "build"}) {
        act("tab", tab);
        EXPECT_EQ(clan.tab, tab);
        EXPECT_FALSE(dyn().empty()) << tab;
    }
}

// ---- actions ---------------------------------------------------------------

TEST_F(ClanTest, ActionsSendTheirMethodsWithTheirArguments) {
    // One row is one click: the operation and its id, the method it should call, the arguments and
    // the message expected at once. An empty object in args means a call with an empty argument
    // object, which differs from null.
    struct Case {
        const char* act;
        const char* id;
        const char* method;
        json args;  // null: nothing is sent
        const char* said;
    };
    // Ids arrive as text and leave as numbers. One with twenty digits exceeds the 64-bit range and
    // is held at INT64_MAX instead of wrapping. The send and create rows run with nothing chosen
    // or typed, so they show a message and call nothing; b-why shows its id text as it is.
    const std::vector<Case> cases = {
        {"apply", "8", "clanApply", json{{"gid", 8}}, ""},
        {"apply", "99999999999999999999", "clanApply", json{{"gid", INT64_MAX}}, ""},
        {"review-accept", "901", "clanReviewApplication", json{{"applicationId", 901}, {"action", "accept"}}, ""},
        {"review-reject", "902", "clanReviewApplication", json{{"applicationId", 902}, {"action", "reject"}}, ""},
        {"attack", "", "clanAttackYggdrasil", json::object(), ""},
        {"gvg-accept", "41", "clanRespondGvg", json{{"scheduleId", 41}, {"action", "accept"}}, ""},
        {"gvg-cancel", "42", "clanRespondGvg", json{{"scheduleId", 42}, {"action", "cancel"}}, ""},
        {"gvg-send", "", "clanScheduleGvg", nullptr, "Escolha o adversário e a data da batalha."},
        {"em-display", "1", "clanToggleEmblemDisplay", json{{"enabled", true}}, ""},
        {"em-display", "0", "clanToggleEmblemDisplay", json{{"enabled", false}}, ""},
        {"em-save", "", "clanSaveEmblem",
         json{{"shape", "shield"}, {"symbol", "crown"}, {"primaryColor", "#274f36"}, {"secondaryColor", "#10261b"},
              {"accentColor", "#e6c66a"}},
         ""},
        {"b-up", "3", "clanBuildStart", json{{"slot", 3}}, ""},
        {"b-finish", "", "clanBuildFinish", json::object(), ""},
        {"b-why", "Falta ouro.", "clanBuildStart", nullptr, "Falta ouro."},
        {"create", "", "clanCreate", nullptr, "Digite o nome do clã (2 a 20 caracteres)."},
    };
    Clan& clan = open();
    for (const Case& c : cases) {
        game->hud->toastText.clear();
        // Several rows share a method, clanBuildStart for example, so the check looks for one more
        // call than before, not for a total.
        const std::size_t before = calls(c.method).size();
        act(c.act, c.id);
        const std::vector<json> sent = calls(c.method);
        if (c.args.is_null()) {
            EXPECT_EQ(sent.size(), before) << c.act;
        } else {
            ASSERT_EQ(sent.size(), before + 1) << c.act;
            EXPECT_EQ(sent.back(), json::array({nullptr, c.args})) << c.act;
        }
        // Read before the answer is given, since a successful answer may put its own message in
        // the same place.
        EXPECT_EQ(toast(), c.said) << c.act;
        result(c.method, true, json{{"ok", true}});  // clears the repeat mark for the next row
    }
    EXPECT_TRUE(clan.pendingNotices.empty()) << "every answer took its entry";
}

TEST_F(ClanTest, GuardsOfManagersAndAttacks) {
    // canManage given as the number 0 counts as false, and no attacks remain, so both guards are
    // active in one view.
    Clan& clan = open(guildView({{"viewer", {{"guildId", 7}, {"canManage", 0}}}, {"yggdrasil", {{"attacksRemaining", 0}}}}));
    act("notice");
    // The dialog document may not exist yet, or may exist but be hidden; either means that no
    // dialog is open.
    EXPECT_FALSE(game->characterState->modalDoc && game->characterState->modalDoc->IsVisible())
        << "no notice dialog for a member who cannot manage";
    act("attack");
    act("em-save");
    EXPECT_EQ(toast(), "Somente o líder e os oficiais podem salvar o emblema.");
    EXPECT_TRUE(calls("clanAttackYggdrasil").empty());
    EXPECT_TRUE(calls("clanSaveEmblem").empty());
    EXPECT_TRUE(clan.pendingNotices.empty());
}

TEST_F(ClanTest, ConfirmationsSendOnlyWhenConfirmed) {
    // isLeader, sent here as the number 1, selects the warning shown to a leader; the view further
    // down omits it and gets the plain question.
    open(guildView({{"viewer", {{"guildId", 7}, {"isLeader", 1}, {"canManage", true}, {"rank", 1}}}}));
    act("leave");
    EXPECT_NE(modalMessage(*game).find("Você é o líder. Sair encerra ou passa o clã adiante. Deseja continuar?"),
              std::string::npos);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // The id on the button travels through the dialog and is sent as the number 501 after the
    // confirmation.
    act("kick", "501");
    EXPECT_NE(modalMessage(*game).find("Remover este membro do clã?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    act("b-donate");
    ASSERT_TRUE(clickModal(*game, "go"));
    act("b-cancel");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // Both dialogs were cancelled, so neither method may appear in the log; the two confirmed ones
    // follow with one call apiece.
    EXPECT_TRUE(calls("clanLeave").empty());
    EXPECT_TRUE(calls("clanBuildCancel").empty());
    EXPECT_EQ(calls("clanKickMember"), std::vector<json>{json::array({nullptr, json{{"memberId", 501}}})});
    EXPECT_EQ(calls("clanDonateMaterials"), std::vector<json>{json::array({nullptr, json::object()})});
    result("initViewGuildP", true, guildView({{"viewer", {{"guildId", 7}}}}));
    act("leave");
    EXPECT_NE(modalMessage(*game).find("Deseja realmente sair do clã?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("clanLeave"), std::vector<json>{json::array({nullptr, json::object()})});
}

TEST_F(ClanTest, TypedNamesNoticesAndColours) {
    Clan& clan = open(guildView({{"viewer", {{"guildId", 0}}}}));
    act("create-name");
    // 22 letters are typed and 20 are kept, so the text is cut rather than refused.
    answerText("Abcdefghijklmnopqrstuv");
    EXPECT_EQ(clan.createName, "Abcdefghijklmnopqrst");
    act("create-name");
    answerText("É");
    act("create");
    EXPECT_EQ(toast(), "Digite o nome do clã (2 a 20 caracteres).") << "one two-byte character is one character";
    EXPECT_TRUE(calls("clanCreate").empty());
    act("tab", "create");
    // With one character typed the button is drawn with the class off. After "Éx", two characters
    // in three bytes, the same button appears without it, so drawing follows the same count as the
    // check on sending.
    EXPECT_NE(dyn().find(guildButton("create", "", "Criar clã", 38, 360, 226, "off", 32)), std::string::npos);
    EXPECT_NE(dyn().find(">É</button>"), std::string::npos) << "the name field shows the typed name";
    act("create-name");
    answerText("Éx");
    EXPECT_NE(dyn().find(guildButton("create", "", "Criar clã", 38, 360, 226, "", 32)), std::string::npos);

    // The notice belongs to a guild, so the view goes back to a managing member first.
    result("initViewGuildP", true, guildView());
    act("notice");
    Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(*input->GetAttributePtr("maxlength"), "500");
    std::string longNotice;
    // 520 characters of two bytes make 1040 bytes. A cut at 500 characters leaves 1000 bytes; a
    // cut at 500 bytes would leave just 250 characters.
    for (int i = 0; i < 520; ++i) longNotice += "ã";
    answerText(longNotice);
    const std::vector<json> notices = calls("clanUpdateNotice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0][1]["notice"].get<std::string>().size(), 1000u) << "500 two-byte characters";

    struct Colour {
        const char* slot;
        const char* typed;
        const char* primary;
        const char* accent;
        const char* said;
    };
    // The rows build on one another, as a colour set by one stays for the next. The first shows
    // that a missing # is added and the letter case kept. Slot 7 lies past the three colours and
    // writes the accent, the last of them. Five digits, or a letter outside the hex range, change
    // nothing and show the hint.
    for (const Colour& c : {Colour{"0", "a1B2c3", "#a1B2c3", "#e6c66a", ""},
                            Colour{"7", "#00ff00", "#a1B2c3", "#00ff00", ""},
                            Colour{"-1", "#12345", "#a1B2c3", "#00ff00", "Use uma cor no formato #RRGGBB."},
                            Colour{"0", "#12345g", "#a1B2c3", "#00ff00", "Use uma cor no formato #RRGGBB."}}) {
        game->hud->toastText.clear();
        act("em-slot", c.slot);
        act("em-hex");
        answerText(c.typed);
        EXPECT_EQ(clan.emblemWork.primaryColor, c.primary) << c.typed;
        EXPECT_EQ(clan.emblemWork.accentColor, c.accent) << c.typed;
        EXPECT_EQ(toast(), c.said) << c.typed;
    }
}

TEST_F(ClanTest, ListChoicesForTheRivalAndTheBuilding) {
    // The only row has gid 0, so its id 7 is used. That is the player's own guild, which is left
    // out, and the list of rivals ends up empty.
    Clan& clan = open(guildView({{"guildList", json::array({json{{"gid", 0}, {"id", 7}}})}}));
    act("gvg-opp");
    EXPECT_EQ(toast(), "Nenhum outro clã para desafiar.") << "the own guild found by its id";
    result("initViewGuildP", true, guildView());
    act("gvg-opp");
    EXPECT_NE(game->characterState->modalDoc->GetInnerRML().find("Clã 9"), std::string::npos)
        << "a guild without a name is listed by its id";
    // Options count from 0 and the own guild is left out: guild 8 is option 0 and the nameless
    // guild 9 is option 1. Counting in the view's own list would pick the wrong rival.
    ASSERT_TRUE(clickModal(*game, "opt", "1"));
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(clan.gvgOpponentId, 9);
    EXPECT_EQ(clan.gvgOpponentName, "Clã 9");
    act("gvg-when");
    // The typed date is passed on as text, unchanged, both into the call and onto the button.
    answerText("2026-12-24T20:00");
    act("gvg-send");
    EXPECT_EQ(calls("clanScheduleGvg"), std::vector<json>{json::array(
                                            {nullptr, json{{"opponentGuildId", 9}, {"scheduledFor", "2026-12-24T20:00"}}})});
    EXPECT_EQ(clan.gvgOpponentId, 9) << "the choice stays after sending";
    act("tab", "gvg");
    EXPECT_NE(dyn().find(">Clã 9</button>"), std::string::npos);
    EXPECT_NE(dyn().find(">2026-12-24T20:00</button>"), std::string::npos);
    EXPECT_NE(dyn().find(guildButton("gvg-send", "", "Enviar", 652, 144, 70, "", 28)), std::string::npos);

    // The view holds slot 2 alone, so slot 5 finds no options and opens nothing. The dialog
    // document is left over from the earlier choices, which is why its visibility is checked and
    // not its existence.
    act("b-start", "5");
    EXPECT_FALSE(game->characterState->modalDoc->IsVisible()) << "no such plot";
    act("b-start", "2");
    // The option Academia has ok true and also a why text. The text wins: it is shown as the
    // message and no building is started.
    ASSERT_TRUE(clickModal(*game, "opt", "1"));
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(toast(), "Falta madeira.");
    EXPECT_TRUE(calls("clanBuildStart").empty());
    act("b-start", "2");
    // The call carries the option's kind, forja, and not the name shown in the list.
    ASSERT_TRUE(clickModal(*game, "opt", "0"));
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("clanBuildStart"),
              std::vector<json>{json::array({nullptr, json{{"slot", 2}, {"kind", "forja"}}})});
}

TEST_F(ClanTest, EmblemEditingSteps) {
    Clan& clan = open();
    // Expected state after one click: the working symbol, whether the art style is chosen, and the
    // classic symbol remembered for the way back.
    struct Step {
        const char* act;
        const char* id;
        const char* symbol;
        bool artStyle;
        const char* lastClassic;
    };
    // The steps run in order on one emblem. Choosing the art style keeps crown until an art is
    // picked; going back to classic restores the remembered crown. Picking an art does not switch
    // the style by itself. A shape change made while an art is set in classic style puts the
    // remembered symbol back, and moon then becomes the remembered one.
    const std::vector<Step> steps = {
        {"em-style", "art", "crown", true, "crown"},
        {"em-art", "art-09", "art-09", true, "crown"},
        {"em-style", "classic", "crown", false, "crown"},
        {"em-art", "art-10", "art-10", false, "crown"},
        {"em-shape", "round", "crown", false, "crown"},
        {"em-symbol", "moon", "moon", false, "moon"},
        {"em-art", "art-11", "art-11", false, "moon"},
    };
    for (const Step& s : steps) {
        act(s.act, s.id);
        EXPECT_EQ(clan.emblemWork.symbol, s.symbol) << s.act << " " << s.id;
        EXPECT_EQ(clan.emblemArtStyle, s.artStyle) << s.act << " " << s.id;
        EXPECT_EQ(clan.lastClassicSymbol, s.lastClassic) << s.act << " " << s.id;
        EXPECT_TRUE(clan.emblemEdited);
    }
    EXPECT_EQ(clan.emblemWork.shape, "round");
    // No colour slot was chosen in this test, so the colour goes to the primary one.
    act("em-color", "#101010");
    EXPECT_EQ(clan.emblemWork.primaryColor, "#101010");
    // The reset drops the edits and rebuilds the emblem from the stored view: crown comes from the
    // guild's emblem there, and shield fills in for the shape the view does not give.
    act("em-reset");
    EXPECT_FALSE(clan.emblemEdited);
    EXPECT_EQ(clan.emblemWork.symbol, "crown");
    EXPECT_EQ(clan.emblemWork.shape, "shield");
    EXPECT_EQ(clan.lastClassicSymbol, "moon") << "the reset leaves the remembered symbol";
}

}  // namespace
}  // namespace qz::test::clan_panel
