// The dialogs panels ask the player through the game's shared modal: the
// answer rules of every button, the QZ_MODAL_AUTO hook, the text entry and
// the list choice with its selection and double tap.
#include "HubFixture.h"
#include "character/CharacterState.h"

#include "app/ui/UiHelpers.h"
#include "panels/SysPanel.h"
#include "util/TestHooks.h"
#include "support/ModalAuto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {
namespace {

// Opens the protected dialog helpers to the tests.
class DialogPanel : public SysPanel {
public:
    const char* documentFile() override { return "testpanel.rml"; }
    float width() override { return 400; }
    float height() override { return 300; }
    using SysPanel::askText;
    using SysPanel::askTextClick;
    using SysPanel::askYes;
    using SysPanel::confirmBox;
    using SysPanel::goldConfirm;
    using SysPanel::pickList;
};

class DialogTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // A value inherited from the shell would answer dialogs that the tests expect to see on
        // screen, so it is removed first and the hooks are reloaded after that, not before.
        unsetenv("QZ_MODAL_AUTO");
        qz::reloadTestHooksForTest();
        // The panel only borrows the game. The base SetUp has to run first, because game_ is what
        // it hands over here.
        panel_.game = game_.get();
    }
    DialogPanel panel_;
};

// Each value yields two answers. A confirmation is yes from 1 upwards, and a list gets the number
// minus one: "2" gives yes and index 1, "0" gives no and -1. Text that is no number, such as "x",
// behaves like "0". The index is not held to the list, so "9" picks 8 although only two options
// are offered.
TEST_F(DialogTest, ModalAutoAnswersConfirmationsAndListsAtOnce) {
    const struct {
        const char* value;
        bool confirm;
        int pick;
    } cases[] = {{"1", true, 0}, {"2", true, 1}, {"0", false, -1}, {"-1", false, -2}, {"x", false, -1}, {"9", true, 8}};
    for (const auto& c : cases) {
        ModalAuto automatic(c.value);
        // Optionals tell a callback that never ran from one that answered no or a negative index.
        std::optional<bool> confirmed;
        std::optional<int> picked;
        panel_.confirmBox("t", "texto", "OK", [&](bool yes) { confirmed = yes; });
        panel_.pickList("t", "texto", {{"a", ""}, {"b", ""}}, [&](int index) { picked = index; });
        ASSERT_TRUE(confirmed.has_value()) << c.value;
        EXPECT_EQ(*confirmed, c.confirm) << c.value;
        ASSERT_TRUE(picked.has_value()) << c.value;
        EXPECT_EQ(*picked, c.pick) << c.value;
        EXPECT_FALSE(game_->isModalOpen()) << "nothing is shown under " << c.value;
        // An automatic answer comes before any list state is built, so there is nothing to release
        // afterwards.
        EXPECT_EQ(panel_.listDialog, nullptr);
    }
}

// The handler is built apart from the dialog on screen and called directly, so the answers are
// checked without a click passing through the interface. An empty optional in the table means the
// callback must not run at all.
TEST_F(DialogTest, ConfirmHandlerAnswersGoCancelOutsideAndIgnoresTheRest) {
    const struct {
        const char* act;
        std::optional<bool> answer;
    } cases[] = {{"go", true}, {"cancel", false}, {"outside", false}, {"close", std::nullopt}, {"opt", std::nullopt}};
    for (const auto& c : cases) {
        std::optional<bool> got;
        // Starts as true so that the check for a closed modal cannot pass unless the callback
        // really ran and stored false.
        bool openInCallback = true;
        panel_.confirmBox("Título", "texto", "OK", [&](bool yes) {
            got = yes;
            openInCallback = game_->isModalOpen();
        });
        ASSERT_TRUE(game_->isModalOpen());
        SysPanel::confirmBoxHandler(game_.get(), [&](bool yes) {
            got = yes;
            openInCallback = game_->isModalOpen();
        })(c.act, "");
        EXPECT_EQ(got, c.answer) << c.act;
        if (c.answer) {
            EXPECT_FALSE(openInCallback) << "the modal closes before the callback runs";
            EXPECT_FALSE(game_->isModalOpen());
        } else {
            EXPECT_TRUE(game_->isModalOpen()) << c.act << " is ignored";
            // An ignored action leaves the dialog up, so it is closed by hand and the next row
            // begins with no modal open.
            game_->modalClose();
        }
    }
}

// This depends on the handler closing its modal before it calls back. In the opposite order the
// close would take down the second dialog, which the callback has just opened, and the last check
// would find nothing on screen.
TEST_F(DialogTest, CallbackMayOpenTheNextDialog) {
    auto handler = SysPanel::confirmBoxHandler(game_.get(), [&](bool) { panel_.askYes("De novo?", [] {}); });
    panel_.askYes("Primeiro?", [] {});
    handler("go", "");
    EXPECT_TRUE(game_->isModalOpen());
}

// Both helpers have a callback without an argument, so a no is silent. Two calls under "1" count
// and the two under "0" do not, which leaves 2.
TEST_F(DialogTest, AskYesAndGoldConfirmCallOnlyOnYes) {
    int yes = 0;
    {
        ModalAuto automatic("1");
        panel_.askYes("Sair?", [&] { ++yes; });
        panel_.goldConfirm(10, [&] { ++yes; });
        panel_.askYes("Sem callback", nullptr);  // an empty callback is allowed
    }
    {
        ModalAuto automatic("0");
        panel_.askYes("Sair?", [&] { ++yes; });
        panel_.goldConfirm(10, [&] { ++yes; });
    }
    EXPECT_EQ(yes, 2);
    // The amount is rounded to a whole number before the dots are put in: 1234567.6 becomes
    // 1.234.568, not 1.234.567.
    EXPECT_EQ(SysPanel::goldConfirmText(1234567.6), "Você está prestes a gastar 1.234.568 de ouros. Tem certeza?");
    EXPECT_EQ(SysPanel::goldConfirmText(12500), "Você está prestes a gastar 12.500 de ouros. Tem certeza?");
}

// Only "go" with something other than blanks delivers text, and it is trimmed at the ends but not
// inside: "  abc " gives "abc" while "a b" stays whole. A blank entry keeps the dialog open for
// another try; "cancel" and "outside" close it without an answer, and "close" does nothing.
TEST_F(DialogTest, TextEntryTrimsRefusesBlankAndCancels) {
    {
        ModalAuto automatic("1");  // never answers a text entry
        std::vector<std::string> got;
        panel_.askText("Nome", "", [&](const std::string& t) { got.push_back(t); });
        EXPECT_TRUE(game_->isModalOpen());
        EXPECT_TRUE(got.empty());
    }
    const struct {
        const char* act;
        const char* entered;
        std::optional<std::string> answer;
        bool staysOpen;
    } cases[] = {
        {"go", "   ", std::nullopt, true},   {"go", "  abc ", "abc", false},       {"go", "a b", "a b", false},
        {"cancel", "abc", std::nullopt, false}, {"outside", "abc", std::nullopt, false}, {"close", "abc", std::nullopt, true},
    };
    for (const auto& c : cases) {
        std::optional<std::string> got;
        // The last argument asks for a password field. It is true just for the "outside" row, the
        // one action that starts with 'o', so both kinds of field are covered by one table.
        panel_.askText("Nome", "Digite o nome", [&](const std::string& t) { got = t; }, c.act[0] == 'o');
        ASSERT_TRUE(game_->isModalOpen());
        // The text is put straight into the field, because askTextClick reads the entry from the
        // modal document and not from its arguments.
        setValueById(game_->characterState->modalDoc, "m-in", c.entered);
        panel_.askTextClick(c.act, [&](const std::string& t) { got = t; });
        EXPECT_EQ(got, c.answer) << c.act << " '" << c.entered << "'";
        EXPECT_EQ(game_->isModalOpen(), c.staysOpen) << c.act << " '" << c.entered << "'";
        game_->modalClose();
    }
}

// A length above zero is used as given, with or without the password flag. Zero and negative
// lengths fall back to 24 instead of producing a field that takes no text.
TEST_F(DialogTest, TextEntryTakesTheUsualOrTheAskedLength) {
    const struct {
        bool password;
        int maxLength;
        const char* attribute;
    } cases[] = {{false, 24, "24"}, {true, 24, "24"}, {false, 500, "500"}, {true, 8, "8"}, {false, 0, "24"},
                 {false, -3, "24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLength) + (c.password ? " password" : " text"));
        panel_.askText("Aviso", "", [](const std::string&) {}, c.password, c.maxLength);
        ASSERT_TRUE(game_->isModalOpen());
        Rml::Element* input = game_->characterState->modalDoc->GetElementById("m-in");
        ASSERT_NE(input, nullptr);
        const std::string* length = input->GetAttributePtr("maxlength");
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(*length, c.attribute);
        game_->modalClose();
    }
    // Without the argument the field keeps its usual length.
    panel_.askText("Nome", "", [](const std::string&) {});
    EXPECT_EQ(*game_->characterState->modalDoc->GetElementById("m-in")->GetAttributePtr("maxlength"), "24");
}

TEST_F(DialogTest, TextEntryWithoutModalDocumentAnswersNothing) {
    // The file has to be gone before askText runs, since that is the call that would load it. The
    // later "go" then finds no field to read and must neither crash nor answer with an empty text.
    std::filesystem::remove(dir_ / "ui" / "modal.rml");
    std::optional<std::string> got;
    panel_.askText("Senha", "", [&](const std::string& t) { got = t; }, true);
    panel_.askTextClick("go", [&](const std::string& t) { got = t; });
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(game_->isModalOpen()) << "nothing can be shown without the document";
}

TEST_F(DialogTest, ListMarksSelectionAndEnablesConfirm) {
    const std::vector<std::pair<std::string, std::string>> options = {{"Um", ""}, {"D<2>", "nota & mais"}};
    // The data-id is the option's position, which the list handler later gets back as text. The
    // note element is left out when the note is empty, and both label and note are escaped.
    EXPECT_EQ(SysPanel::pickListBody(options, 1),
              "<div class=\"list\"><button class=\"opt\" data-act=\"opt\" data-id=\"0\"><span class=\"l\">Um</span>"
              "</button><button class=\"opt selected\" data-act=\"opt\" data-id=\"1\"><span class=\"l\">D&lt;2&gt;"
              "</span><small class=\"b\">nota &amp; mais</small></button></div>");
    // With no selection the confirm button only looks disabled: it still carries the "go" action.
    // Refusing that press is therefore the job of pickListHandler.
    EXPECT_EQ(SysPanel::pickListFooter(-1, "Ir"),
              "<button class=\"btn\" data-act=\"cancel\">Cancelar</button><button class=\"btn primary off\" "
              "data-act=\"go\">Ir</button>");
    EXPECT_EQ(SysPanel::pickListFooter(0, "A&B").find(" off"), std::string::npos);
}

TEST_F(DialogTest, ListTapsDoubleTapAndGo) {
    // The pair holds the selected index, -1 for none, and the game time of the last tap. It is
    // shared, so the test can watch what the handler stores.
    auto state = std::make_shared<std::pair<int, double>>(-1, 0.0);
    int rebuilds = 0;
    auto rebuild = std::make_shared<std::function<void()>>([&] { ++rebuilds; });
    std::vector<int> answers;
    auto handler = SysPanel::pickListHandler(game_.get(), state, rebuild, [&](int i) { answers.push_back(i); });
    // The double tap is measured on the game's clock, so the test sets the time by hand and needs
    // no waiting.
    game_->gameTime = 10.0;

    handler("go", "");  // nothing selected yet
    EXPECT_TRUE(answers.empty());
    handler("opt", "2");
    EXPECT_EQ(state->first, 2);
    EXPECT_EQ(rebuilds, 1);
    game_->gameTime = 10.3;
    handler("opt", "2");  // second tap within 0.45 s chooses
    EXPECT_EQ(answers, std::vector<int>{2});

    answers.clear();
    game_->gameTime = 20.0;
    handler("opt", "0");
    game_->gameTime = 20.1;
    // Only 0.1 s after the previous tap, but on another row: this moves the selection and does not
    // choose. The "go" below then answers with row 1.
    handler("opt", "1");
    EXPECT_TRUE(answers.empty());
    game_->gameTime = 20.2;
    handler("close", "");
    handler("go", "");
    EXPECT_EQ(answers, std::vector<int>{1});

    answers.clear();
    game_->gameTime = 30.0;
    // The last tap on this row was at 20.1, so 9.9 s have passed and the time is simply stored
    // anew.
    handler("opt", "1");  // same row again, but late: a new first tap
    EXPECT_TRUE(answers.empty());
    EXPECT_DOUBLE_EQ(state->second, 30.0);
    handler("cancel", "");
    handler("outside", "");
    EXPECT_EQ(answers, (std::vector<int>{-1, -1}));

    rebuild.reset();  // the handler holds the rebuild function only weakly
    // With the rebuild function gone the tap still moves the selection; just the redraw is
    // skipped.
    handler("opt", "0");
    EXPECT_EQ(state->first, 0);
}

TEST_F(DialogTest, ListDialogIsReplacedAndHasNoCycle) {
    panel_.pickList("Escolha", "Qual?", {{"a", ""}, {"b", ""}}, [](int) {});
    ASSERT_NE(panel_.listDialog, nullptr);
    EXPECT_TRUE(game_->isModalOpen());
    // A weak pointer watches the state without keeping it alive. If the rebuild function held
    // itself strongly, replacing listDialog would not bring the count to zero and this pointer
    // would never expire.
    std::weak_ptr<std::function<void()>> first = panel_.listDialog;
    panel_.pickList("Escolha", "Outra?", {{"c", ""}}, [](int) {});
    EXPECT_TRUE(first.expired()) << "the earlier list dialog is released";
    std::weak_ptr<std::function<void()>> second = panel_.listDialog;
    game_->modalClose();
    EXPECT_FALSE(second.expired()) << "closing the modal keeps the list state";
    // The panel's own pointer is the last owner, so resetting it must free the state at once.
    panel_.listDialog.reset();
    EXPECT_TRUE(second.expired());
}

}  // namespace
}  // namespace qz::test
