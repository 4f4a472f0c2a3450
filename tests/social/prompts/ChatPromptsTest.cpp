// The intimacy item's question and the two loudspeaker prompts, from the
// push to the call the service receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/Hud.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- intimacy ----

TEST_F(PromptsTest, IntimacyAsksForAFriendAndAQuantity) {
    // The gain arrives as 2.9 and the question must say +2: the fraction is dropped, not rounded.
    // The name carries angle brackets so the expected message proves it is escaped before it
    // reaches the dialog's markup.
    push("onIntimacyPrompt", {{"itemId", 30101}, {"name", "Rosa <Rara>"}, {"gain", 2.9}});
    ASSERT_TRUE(modalOpen());
    EXPECT_EQ(modalTitle(), "Intimidade");
    EXPECT_EQ(modalMessage(*game), "Rosa &lt;Rara&gt;: +2 de Intimidade por unidade.");
    EXPECT_EQ(getValueById(modal(), "m-qty"), "1");
    EXPECT_TRUE(modal()->GetElementById("m-in")->focused());

    struct Step {
        const char* name;
        const char* quantity;
        const char* toast;
    };
    // The rows run on one open dialog, because a refusal leaves it open. A name of spaces counts
    // as no name, and the name is judged by itself: "1" and "3" are good quantities, yet those
    // rows still get the name toast. A quantity must begin with a number above zero, so "x5" is
    // refused.
    const Step refused[] = {{"", "1", "Escreva o nome do amigo."},
                            {"   ", "3", "Escreva o nome do amigo."},
                            {"Ana", "0", "Escreva a quantidade."},
                            {"Ana", "x5", "Escreva a quantidade."},
                            {"Ana", "-2", "Escreva a quantidade."}};
    for (const Step& s : refused) {
        type("m-in", s.name);
        type("m-qty", s.quantity);
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_EQ(toast(), s.toast) << s.name << "/" << s.quantity;
        EXPECT_TRUE(modalOpen());
    }
    EXPECT_TRUE(calls("useIntimacyItem").empty());

    // Leading digits are enough for a quantity, so "5x" goes out as 5. The name is sent exactly as
    // typed, with its outer spaces, although a name of nothing but spaces was refused above.
    type("m-in", " Ana ");
    type("m-qty", "5x");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(modalOpen());
    EXPECT_EQ(calls("useIntimacyItem"), (std::vector<json>{{nullptr, " Ana ", 5, 30101}}));
}

TEST_F(PromptsTest, IntimacyPayloadsThatAskNothingOrLittle) {
    // The question needs an item id that is a number above zero. The text "30101" is not
    // converted, true does not count as 1, and a name cannot make up for a bad id.
    for (const json& payload : {json::object(), json{{"itemId", "30101"}}, json{{"itemId", 0}},
                                json{{"itemId", -1}, {"name", "Rosa"}}, json{{"itemId", true}}}) {
        push("onIntimacyPrompt", payload);
        EXPECT_FALSE(modalOpen()) << payload.dump();
    }
    // A valid id alone is enough to ask. The missing name leaves nothing before the colon, and a
    // gain sent as text counts as 0.
    push("onIntimacyPrompt", {{"itemId", 5}, {"gain", "7"}});
    EXPECT_EQ(modalMessage(*game), ": +0 de Intimidade por unidade.");
    // Each way out closes the dialog, so the question is pushed again on every pass. The check
    // after the loop covers all three at once.
    for (const char* act : {"cancel", "outside", "close"}) {
        push("onIntimacyPrompt", {{"itemId", 5}});
        ASSERT_TRUE(clickModal(*game, act)) << act;
        EXPECT_FALSE(modalOpen()) << act;
    }
    EXPECT_TRUE(calls("useIntimacyItem").empty());
}

// ---- no speaker ----

struct NoSpeakerCase {
    const char* name;
    bool paperShown;   // the setting when the question is shown
    bool paperLater;   // the setting changed while it is open
    const char* question;
    // Follows paperShown, never paperLater: in the third row the setting goes from true to false
    // and "paper" is still expected.
    const char* currency;
};

const NoSpeakerCase kNoSpeakerCases[] = {
    {"paper", true, true, "Você está sem Alto Falante. Quer comprar usando 100 de papel de ouro?", "paper"},
    {"coin", false, false, "Você está sem Alto Falante. Quer comprar usando 100 de ouro?", "coin"},
    {"setting_read_when_asked", true, false, "Você está sem Alto Falante. Quer comprar usando 100 de papel de ouro?",
     "paper"},
};

// GoogleTest finds this by its name and prints the row's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const NoSpeakerCase& c, std::ostream* os) { *os << c.name; }

// The fixture already is a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class NoSpeakerTest : public PromptsTest, public ::testing::WithParamInterface<NoSpeakerCase> {};

TEST_P(NoSpeakerTest, YesBuysTheSpeakerAndSendsTheLineToTheWorld) {
    const NoSpeakerCase& c = GetParam();
    game->applySettingsJson({{"bagGoldPaper", c.paperShown}});
    push("onNoSpeaker", {{"msg", "Vendo espada!"}, {"price", 100}});
    ASSERT_TRUE(modalOpen());
    EXPECT_EQ(modalMessage(*game), c.question);
    EXPECT_EQ(modalButtons(), (std::vector<std::pair<std::string, std::string>>{{"go", "Sim"}, {"cancel", "Não"}}));
    // Changed between the question and the answer: the player must pay in the currency the
    // question named.
    game->applySettingsJson({{"bagGoldPaper", c.paperLater}});
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(modalOpen());
    EXPECT_EQ(calls("say"), (std::vector<json>{{nullptr, 1, "Vendo espada!",
                                                 {{"buySpeaker", true}, {"bagCurrency", {{"gold", c.currency}}}}}}));
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Prompts, NoSpeakerTest, ::testing::ValuesIn(kNoSpeakerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptsTest, NoSpeakerIgnoresLinesWithoutAPriceAndNoSendsNothing) {
    // The price must be a number of at least 1 once its fraction is dropped, so 0.9 asks nothing,
    // and the line must be present as text.
    for (const json& payload : {json{{"msg", "oi"}}, json{{"msg", "oi"}, {"price", "100"}},
                                json{{"msg", "oi"}, {"price", 0.9}}, json{{"price", 100}},
                                json{{"msg", 5}, {"price", 100}}}) {
        push("onNoSpeaker", payload);
        EXPECT_FALSE(modalOpen()) << payload.dump();
    }
    // The question replaces whatever the shared dialog showed.
    push("onIntimacyPrompt", {{"itemId", 5}});
    // 49.9 is shown as 49. No setting is applied in this test, so the wording also pins the
    // starting currency, gold paper.
    push("onNoSpeaker", {{"msg", "oi"}, {"price", 49.9}});
    EXPECT_EQ(modalMessage(*game), "Você está sem Alto Falante. Quer comprar usando 49 de papel de ouro?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(modalOpen());
    EXPECT_TRUE(calls("say").empty());
}

// ---- super speaker ----

TEST_F(PromptsTest, SuperSpeakerArmsTheChatInputUntilTheChannelIsTapped) {
    struct Limit {
        json maxChars;
        int limit;
    };
    // A null row leaves maxChars out of the payload. Missing or sent as text, the limit falls back
    // to 36; numbers lose their fraction (12.9 gives 12) and are raised to at least 1 (0 and -8
    // give 1).
    const Limit limits[] = {{json(), 36}, {1, 1}, {120, 120}, {0, 1}, {-8, 1}, {"50", 36}, {12.9, 12}};
    for (const Limit& l : limits) {
        json payload = {{"instanceId", 9001}};
        if (!l.maxChars.is_null()) payload["maxChars"] = l.maxChars;
        push("onSuperSpeakerPrompt", payload);
        EXPECT_EQ(toast(), "Chat no Super alto-falante: escreva (até " + std::to_string(l.limit) +
                               " letras) e envie. Toque no canal para cancelar.")
            << payload.dump();
    }
    // Read after seven pushes in a row: arming again while armed keeps the chat armed, and the
    // taps below need only one to disarm it.
    Rml::Element* label = game->hudDoc->GetElementById("cchan");
    EXPECT_EQ(label->GetInnerRML(), "SUPER");
    EXPECT_EQ(label->GetProperty("color"), "#ff6a5a");
    EXPECT_EQ(game->hudDoc->GetElementById("cinput")->GetAttribute("placeholder"), "Super alto-falante");
    EXPECT_TRUE(game->hud->chat.chatOpen);

    // The label's tap disarms; the next two move to "guild".
    for (int i = 0; i < 3; ++i) game->hudAction("chat-chan", "");
    EXPECT_EQ(label->GetInnerRML(), "guild");
    EXPECT_EQ(label->GetProperty("color"), "#fff2bf");
    EXPECT_EQ(game->hudDoc->GetElementById("cinput")->GetAttribute("placeholder"), "Enviar em: guild");
}

TEST_F(PromptsTest, SuperSpeakerWithoutAnItemChangesNothing) {
    for (const json& payload : {json::object(), json{{"instanceId", "9001"}}, json{{"instanceId", 0}}}) {
        push("onSuperSpeakerPrompt", payload);
        EXPECT_EQ(game->hudDoc->GetElementById("cchan")->GetInnerRML(), "atual") << payload.dump();
    }
}

// The armed line goes out with the item, within its limit.
TEST_F(PromptsTest, TheArmedLineIsSentWithTheItem) {
    push("onSuperSpeakerPrompt", {{"instanceId", 9001}, {"maxChars", 5}});
    // Twelve letters with the space counted, against a limit of 5. The refusal must keep the chat
    // armed, or the shorter line below would go out without the item.
    setValueById(game->hudDoc, "cinput", "longo demais");
    sendChatInput(*game);
    EXPECT_EQ(toast(), "Super alto-falante: 12 letras, o limite é 5.");
    setValueById(game->hudDoc, "cinput", "olá!");
    sendChatInput(*game);
    // The whole list is compared, so this also proves that the refused line never reached the
    // service.
    EXPECT_EQ(calls("useItem"), (std::vector<json>{{nullptr, {{"instanceId", 9001}, {"msg", "olá!"}}}}));
    // One sent line uses up the arming: the label is back on the ordinary channel without a tap.
    EXPECT_EQ(game->hudDoc->GetElementById("cchan")->GetInnerRML(), "atual");
}

}  // namespace
}  // namespace qz::test
