// The chat input: what reaches the service for a typed line, the history,
// links put into the input, the super speaker's letter limit, whispers and
// the emote picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the chat input of a running Game against a FakeService and checks both ends: the state
// the input leaves behind and the calls that arrive. SetUp points the game at the service and
// enters as character 101. A test then puts text in through send(), the chat acts or key events,
// reads ChatState, the input and the toast directly, and collects the received calls with
// chatCalls().
class ChatInputTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Checked before the game is made, because makeGame takes the service's address.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        stepUndrawn();
    }
    // Looked up through game at each call and not kept, so it still holds after a test replaces
    // game with another Game.
    ChatState& chat() { return game->hud->chat; }
    // Needs a loaded HUD document: byId() dereferences hudDoc, so the test that runs without one
    // reads ChatState instead.
    Rml::Element* byId(const char* id) { return game->hudDoc->GetElementById(id); }
    std::string input() { return getValueById(game->hudDoc, "cinput"); }
    void send(const std::string& typed) {
        setValueById(game->hudDoc, "cinput", typed);
        sendChatInput(*game);
    }
    // The chat calls ("say", "useItem") the service received, as [method, args].
    std::vector<json> chatCalls() {
        // Methods other than these two are dropped, so a size check on the result counts chat
        // traffic alone, whatever else the game has called meanwhile.
        std::vector<json> out;
        for (const json& body : rpcsUpToMarker(*game, service)) {
            const std::string method = body.value("method", "");
            if (method == "say" || method == "useItem") out.push_back(json::array({method, body["args"]}));
        }
        return out;
    }
    // The super speaker's prompt as the service pushes it.
    void speakerPrompt(int limit) {
        game->handleEvent({"onSuperSpeakerPrompt", json::array({json{{"instanceId", 9001}, {"maxChars", limit}}})});
    }

    FakeService service;
};

TEST_F(ChatInputTest, LinesGoToTheServiceOnTheChosenChannel) {
    // The two trailing spaces are trimmed before the line is sent and before it enters the
    // history.
    send("Olá, mundo ção  ");
    // Two presses step the channel from 0 past 1 to 2, which is why the next line is expected on
    // channel 2.
    chatAction(*game, "chat-chan", "");
    chatAction(*game, "chat-chan", "");
    send("para a guilda");
    // Trims down to nothing: no call and no history entry, but the input is still cleared.
    send("   ");
    EXPECT_EQ(input(), "") << "emptied also when nothing was sent";
    const std::vector<json> calls = chatCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], json::parse(R"(["say", [null, 0, "Olá, mundo ção"]])"));
    EXPECT_EQ(calls[1], json::parse(R"(["say", [null, 2, "para a guilda"]])"));
    EXPECT_EQ(chat().chatHistory, (std::vector<std::string>{"Olá, mundo ção", "para a guilda"}));
}

TEST_F(ChatInputTest, HistoryKeepsTenDistinctLines) {
    send("um");
    // The cursor is the index of the line added last: 0 with one line, 1 with two, 9 with ten.
    EXPECT_EQ(chat().chatHistoryCursor, 0);
    send("dois");
    send("um");  // sent again, history unchanged, cursor not moved
    EXPECT_EQ(chat().chatHistory, (std::vector<std::string>{"um", "dois"}));
    EXPECT_EQ(chat().chatHistoryCursor, 1);
    for (int i = 3; i <= 11; ++i) send("linha " + std::to_string(i));
    ASSERT_EQ(chat().chatHistory.size(), 10u);
    EXPECT_EQ(chat().chatHistory.front(), "dois") << "the eleventh distinct line drops the oldest";
    EXPECT_EQ(chat().chatHistory.back(), "linha 11");
    EXPECT_EQ(chat().chatHistoryCursor, 9);
    // Three sends before the loop and nine in it.
    EXPECT_EQ(chatCalls().size(), 12u) << "a repeated line is still sent";
}

TEST_F(ChatInputTest, LinksInTheInputTravelAsTheirTokens) {
    // Pairs of the label seen in the input and the token sent in its place. One pair covers both
    // occurrences of the label, and sending empties the list.
    chat().pendingChatLinks = {{"«Anel»", "[item:7:3:Anel#4030200180538]"}};
    send("olha «Anel» e «Anel» aqui");
    EXPECT_TRUE(chat().pendingChatLinks.empty());
    const std::string sent = "olha [item:7:3:Anel#4030200180538] e [item:7:3:Anel#4030200180538] aqui";
    EXPECT_EQ(chat().chatHistory.back(), sent);
    const std::vector<json> calls = chatCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][1][2], sent);

    // A label longer than the text is skipped; a token that holds its own label does not loop.
    chat().pendingChatLinks = {{"muito mais longo que o texto", "X"}, {"a", "[a]"}};
    // The first label has 28 bytes against a text of 5. For the second, the search has to go on
    // behind the inserted "[a]"; starting again at the front would find the "a" inside it for
    // ever.
    EXPECT_EQ(expandChatLinks(*game, "a b a"), "[a] b [a]");
}

TEST_F(ChatInputTest, SuperSpeakerLetterLimit) {
    speakerPrompt(36);
    EXPECT_EQ(chat().speakerItemId, 9001);
    EXPECT_EQ(chat().speakerLetterLimit, 36);
    EXPECT_EQ(byId("cchan")->GetInnerRML(), "SUPER");
    EXPECT_TRUE(chat().chatFocusPending);

    send("");  // an empty input sends nothing and keeps the mode
    EXPECT_EQ(chat().speakerItemId, 9001);

    // The limit counts letters, not bytes: 35 times "b" plus "ç" is 36 letters but 37 bytes in
    // UTF-8, and it must pass.
    const std::string over(37, 'a'), exact = std::string(35, 'b') + "ç";
    send(over);
    EXPECT_EQ(game->hud->toastText, "Super alto-falante: 37 letras, o limite é 36.");
    EXPECT_EQ(input(), over) << "kept for editing";
    EXPECT_EQ(chat().speakerItemId, 9001);

    // A fixed clock makes the reload time exact: it is set 0.35 s after the send, at 20.35.
    game->gameTime = 20.0;
    send(exact);
    EXPECT_EQ(chat().speakerItemId, 0);
    EXPECT_EQ(byId("cchan")->GetInnerRML(), "atual");
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, 20.35);
    EXPECT_TRUE(chat().chatHistory.empty()) << "a speaker message is not a chat line";
    const std::vector<json> calls = chatCalls();
    // One call in all, so neither the empty input nor the 37 letters reached the service.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], json::array({"useItem", json::array({nullptr, {{"instanceId", 9001}, {"msg", exact}}})}));
}

TEST_F(ChatInputTest, SpeakerModeEndsWithTheChannelButtonOrAnotherCharacter) {
    speakerPrompt(1);
    EXPECT_EQ(chat().speakerLetterLimit, 1);
    chatAction(*game, "chat-chan", "");
    EXPECT_EQ(chat().speakerItemId, 0);
    // In speaker mode the press is spent on leaving it. Outside the mode the same press would have
    // moved the channel to 1.
    EXPECT_EQ(chat().chatSendChannel, 0) << "the button only left the mode";

    // A limit below 1 is raised to 1.
    speakerPrompt(-4);
    EXPECT_EQ(chat().speakerLetterLimit, 1);
    game->handleEvent({"qz:entered", json{{"characterId", 202}}});  // another character
    send("oi");
    EXPECT_EQ(chat().speakerItemId, 0);
    const std::vector<json> calls = chatCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0], "say") << "sent as a normal line";
}

TEST_F(ChatInputTest, Whispers) {
    setValueById(game->hudDoc, "cinput", "rascunho");
    // With the setting off the whisper is refused before the input is touched, so the draft
    // survives.
    game->prefs["allowPrivateMessages"] = false;  // the player switched private messages off
    startWhisper(*game, "Bia");
    EXPECT_EQ(game->hud->toastText, "Mensagens privadas estao desativadas nas configuracoes.");
    EXPECT_EQ(input(), "rascunho");

    game->prefs["allowPrivateMessages"] = true;
    // An empty name also leaves the draft alone.
    startWhisper(*game, "");
    EXPECT_EQ(input(), "rascunho");
    // The chat is open since SetUp entered the map, so this act closes it and startWhisper has to
    // open it again.
    chatAction(*game, "chat", "");  // closed
    startWhisper(*game, "Bia");
    EXPECT_EQ(input(), "/w Bia ");
    EXPECT_TRUE(chat().chatOpen);
    EXPECT_TRUE(chat().caretToEndPending);
    // Focus and caret are requested by flags and applied in later steps, so they are still pending
    // right after startWhisper.
    stepUndrawn();
    stepUndrawn();
    EXPECT_FALSE(chat().chatFocusPending) << "the input took the focus";
    EXPECT_FALSE(chat().caretToEndPending);
    EXPECT_EQ(ui.focusElement(), byId("cinput"));
}

TEST_F(ChatInputTest, WithoutTheHudDocumentTheTypedTextIsSent) {
    // An interface directory whose HUD document is missing, on a phone.
    const std::filesystem::path dir = cache / "ui-sem-hud";
    std::filesystem::create_directories(dir);
    for (const auto& e : std::filesystem::directory_iterator(sourceDir() + "/ui"))
        if (e.path().filename() != "hud.rml") std::filesystem::create_symlink(e.path(), dir / e.path().filename());
    // Has to be set before the Game is constructed, since hudDoc is already checked right after
    // that.
    ui.uiDir = dir.string() + "/";
    // The new Game is built first and the one from SetUp is destroyed by the assignment, so both
    // exist for a moment.
    game = std::make_unique<Game>(renderer, ui, service.baseUrl(), cache.string() + "/", "android", "segredo-local");
    ASSERT_EQ(game->hudDoc, nullptr);
    game->handleEvent({"qz:entered", json{{"characterId", 101}}});
    openChat(*game);
    EXPECT_TRUE(chat().chatOpen);
    // There is no input element to focus, so nothing is left pending.
    EXPECT_FALSE(chat().chatFocusPending);
    game->onTextInput("Olá  ");
    game->onKeyDown(SDLK_RETURN);
    EXPECT_TRUE(chat().fallbackChatText.empty());
    EXPECT_FALSE(chat().chatOpen) << "closed on a phone";
    const std::vector<json> calls = chatCalls();
    ASSERT_EQ(calls.size(), 1u);
    // On this path the accent is lost as well as the trailing spaces: "Olá  " arrives as "Ola".
    EXPECT_EQ(calls[0], json::parse(R"(["say", [null, 0, "Ola"]])"));
}

TEST_F(ChatInputTest, EmotesGoIntoTheInput) {
    struct Case {
        const char* before;
        const char* id;
        const char* after;
    };
    // A space goes before the emote unless the text is empty or already ends in one. Ids 0 to 24
    // exist; 25 and -1 insert nothing, and "x" reads as 0.
    const Case cases[] = {
        {"", "0", ":sorriso: "},       {"oi", "4", "oi :coracao: "},  {"oi ", "24", "oi :ceifeiro: "},
        {"oi", "25", "oi"},            {"oi", "-1", "oi"},            {"", "x", ":sorriso: "},
    };
    for (const Case& c : cases) {
        setValueById(game->hudDoc, "cinput", c.before);
        chatAction(*game, "chat-emo", "");
        EXPECT_TRUE(chat().emotePickerOpen);
        chatAction(*game, "chat-emopick", c.id);
        EXPECT_FALSE(chat().emotePickerOpen);
        EXPECT_EQ(input(), c.after) << c.id;
    }
    // A pending link's long token counts: the expanded text may not pass 200 bytes.
    const std::string token(195, 't');
    chat().pendingChatLinks = {{"«L»", token}};
    // Five bytes in the input, but they stand for the 195 of the token: 195 + 9 for " :choro: " is
    // 204, so the emote is refused.
    setValueById(game->hudDoc, "cinput", "«L»");
    insertEmote(*game, 1);
    EXPECT_EQ(game->hud->toastText, "Não cabe mais um emote nesta mensagem.");
    EXPECT_EQ(input(), "«L»");
    setValueById(game->hudDoc, "cinput", std::string(188, 'a'));
    insertEmote(*game, 1);  // 188 + " :choro: " = 197 bytes
    EXPECT_EQ(input(), std::string(188, 'a') + " :choro: ");
}

TEST_F(ChatInputTest, EmotePickerGridAndTheBackKey) {
    showEmotePicker(*game, true);
    stepUndrawn();
    Rml::Element* picker = byId("cemopick");
    ASSERT_EQ(picker->GetNumChildren(), kEmoteCount);
    EXPECT_TRUE(picker->IsVisible());
    struct Case {
        int index;
        float left, top;
        const char* title;
    };
    // Five columns, 28 dp apart, starting at 5 dp. Index 7 is column 2 of row 1: left 5 + 2 * 28 =
    // 61, top 5 + 28 = 33.
    const Case cases[] = {{0, 5, 5, "Sorriso"}, {7, 61, 33, "Mago"}, {24, 117, 117, "Ceifeiro"}, {10, 5, 61, "Anão"}};
    const float dp = ui.dpRatio();
    for (const Case& c : cases) {
        Rml::Element* b = picker->GetChild(c.index);
        EXPECT_EQ(b->GetAttribute("data-id"), std::to_string(c.index));
        EXPECT_EQ(b->GetAttribute("title"), c.title);
        // Subtracting the client offset takes the picker's border out, so the positions count from
        // inside it.
        EXPECT_NEAR(b->GetAbsoluteLeft() - picker->GetAbsoluteLeft() - picker->GetClientLeft(), c.left * dp, 0.6f) << c.index;
        EXPECT_NEAR(b->GetAbsoluteTop() - picker->GetAbsoluteTop() - picker->GetClientTop(), c.top * dp, 0.6f) << c.index;
    }
    EXPECT_EQ(emoteImgRml(9, 14),
              "<img src=\"img/emote/elfa.png\" style=\"position: static; display: inline-block; width: 14dp; height: "
              "14dp; vertical-align: middle;\"/>");
    // The lookup goes by the emote's name and not by the title shown in the picker, so "Sorriso"
    // is not found.
    EXPECT_EQ(emoteIndex("levelup"), 21);
    EXPECT_EQ(emoteIndex("Sorriso"), -1);

    game->onKeyDown(SDLK_ESCAPE);
    EXPECT_FALSE(chat().emotePickerOpen);
    EXPECT_TRUE(chat().chatOpen) << "the back key only closed the picker";
    stepUndrawn();
    EXPECT_FALSE(picker->IsVisible());
}

}  // namespace
}  // namespace qz::test
