// The shared dialog window: what a show writes into the document, how one
// dialog replaces another, closing, and a click reaching the callback.
#include <gtest/gtest.h>

#include <memory>

#include "tests/character/modal/ModalFixture.h"

namespace qz::test {
namespace {

// Follows the shared dialog through its life: the first show loads the document, later shows
// refill the same one, and closing hides it and drops the callback. Clicks are sent through the
// document and land in got, which tells whether and in what order callbacks ran. The window holds
// one callback at a time, and a click leaves closing to that callback. Several tests therefore
// click, replace or close in a set order and check the callback's lifetime along with the visible
// state.
TEST_F(ModalTest, ShowFillsTheDocumentAndHidesAnEmptyMessage) {
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->characterState->modalDoc, nullptr) << "loaded on the first show only";
    struct Case {
        std::string message, display;
        float width, font;
        bool systemLook;
        std::string widthText, fontText;
    };
    // Both cases run on the same document, so the second also shows that the first one's values
    // are overwritten: 300dp becomes 214dp and the class sys gives way to pop. An empty message is
    // hidden with display none.
    const Case cases[] = {
        {"Olá <b>mundo</b>", "block", 300.0f, 11.0f, true, "300dp", "11dp"},
        {"", "none", 214.0f, 12.5f, false, "214dp", "12.5dp"},
    };
    for (const Case& c : cases) {
        game->modalShow("Título <x>", c.message, "<p id=\"b1\">corpo</p>", "<button data-act=\"go\">Ir</button>",
                        recorder(), c.width, c.font, c.systemLook, "fechar-x");
        ASSERT_TRUE(game->isModalOpen());
        Rml::Element* head = element("head");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->GetInnerRML(), "Título &lt;x&gt;") << "the title is plain text";
        // The message takes markup, unlike the title, which is escaped.
        EXPECT_EQ(inlineStyle("msg", "display"), c.display) << c.message;
        EXPECT_NE(element("b1"), nullptr);
        EXPECT_EQ(buttons(), std::vector<std::string>{"go=Ir"});
        EXPECT_EQ(inlineStyle("box", "width"), c.widthText);
        EXPECT_EQ(inlineStyle("box", "font-size"), c.fontText);
        EXPECT_EQ(boxHas("sys"), c.systemLook);
        EXPECT_EQ(boxHas("pop"), !c.systemLook);
        EXPECT_EQ(closeAction(), "fechar-x");
    }
}

TEST_F(ModalTest, EveryShowClearsTheClassesOfTheDialogBefore) {
    // The password form and the disconnect popup between them set every class.
    game->buttonModal("Senha incorreta. Tente de novo", {{"go", "x"}},
                      recorder(), 300.0f,
                      "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>", "");
    // The title passed in is empty, yet titled is set, because the password form brings its own
    // title.
    EXPECT_TRUE(boxHas("flash") && boxHas("input") && boxHas("titled") && boxHas("ip"));
    // 221 bytes is one more than the longest message that keeps the normal box.
    game->buttonModal(std::string(221, 'a'), {{"go", "OK"}}, recorder(), 300.0f, "", "");
    EXPECT_TRUE(boxHas("long"));
    game->showDisconnectPopup();
    EXPECT_TRUE(boxHas("dc"));
    // Plain modalShow asks for none of these classes, so any that is still set would be left from
    // an earlier dialog.
    game->modalShow("t", "m", "", "", recorder(), 300.0f, 11.0f, false, "close");
    for (const char* cls : {"dc", "flash", "input", "titled", "long", "ip"}) EXPECT_FALSE(boxHas(cls)) << cls;
}

TEST_F(ModalTest, ANewDialogReplacesTheOldOneWithoutCallingIt) {
    int firstCalls = 0;
    // The pointer is moved into the callback, which then is its only owner. The weak pointer
    // expires exactly when the last copy of that callback is gone, so it reports destruction
    // without a call.
    auto firstAlive = std::make_shared<int>(0);
    std::weak_ptr<int> firstWatch = firstAlive;
    game->modalShow("Um", "primeiro", "", "<button data-act=\"go\">Ir</button>",
                    [&firstCalls, keep = std::move(firstAlive)](const std::string&, const std::string&) { ++firstCalls; },
                    300.0f, 11.0f, false, "close");
    auto secondAlive = std::make_shared<int>(0);
    std::weak_ptr<int> secondWatch = secondAlive;
    game->modalShow("Dois", "segundo", "", "<button data-act=\"go\" data-id=\"7\">Ir</button>",
                    [this, keep = std::move(secondAlive)](const std::string& act, const std::string& id) {
                        got.push_back(act + "|" + id);
                    },
                    300.0f, 11.0f, false, "close");
    // Replacement alone must release the first callback, as nothing has been closed at this point.
    EXPECT_TRUE(firstWatch.expired()) << "the first callback is destroyed";
    EXPECT_EQ(element("head")->GetInnerRML(), "Dois");
    // The second button carries data-id 7, and the recorded "go|7" shows that the id arrives with
    // the action.
    ASSERT_TRUE(clickModal(*game, "go", "7"));
    EXPECT_EQ(got, std::vector<std::string>{"go|7"});
    EXPECT_EQ(firstCalls, 0);
    EXPECT_TRUE(game->isModalOpen()) << "a click never closes the dialog by itself";
    game->modalClose();
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(secondWatch.expired()) << "closing destroys the callback uncalled";
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(ModalTest, ACallbackMayCloseAndShowTheNextDialogInOneClick) {
    // The callback closes and replaces its own dialog while it is still running. The window has to
    // run a copy: the last line reads the captured this after the stored callback has been
    // replaced, and without a copy that capture would already be destroyed.
    game->modalShow("Um", "primeiro", "", "<button data-act=\"go\">Ir</button>",
                    [this](const std::string& act, const std::string&) {
                        got.push_back("first:" + act);
                        game->modalClose();
                        game->modalShow("Dois", "", "", "<button data-act=\"next\">Próximo</button>", recorder(),
                                        250.0f, 11.0f, true, "close");
                        got.push_back("first done");  // the running copy outlives the replacement
                    },
                    300.0f, 11.0f, false, "close");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "next"));
    // "first done" comes before "next|" because the second dialog gets its answer only from the
    // second click.
    EXPECT_EQ(got, (std::vector<std::string>{"first:go", "first done", "next|"}));
}

TEST_F(ModalTest, TheCloseBoxAndTheVeilAnswerThroughTheCallback) {
    game->modalShow("t", "m", "", "", recorder(), 300.0f, 11.0f, false, "cancel");
    // The footer is empty here, so the close box is the only element with the action "cancel". The
    // dialog stays open after this answer, which lets the next click reach the same callback.
    ASSERT_TRUE(clickModal(*game, "cancel"));  // the close box carries the close action
    ASSERT_TRUE(clickModal(*game, "outside"));
    EXPECT_EQ(got, (std::vector<std::string>{"cancel|", "outside|"}));
}

TEST_F(ModalTest, CloseIsSafeAtAnyTimeAndClickAfterCloseIsIgnored) {
    // No show has happened yet, so modalDoc is still null and closing has to cope with that.
    game->modalClose();  // never loaded
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->characterState->mwMode, 0);
    game->modalShow("t", "m", "", "<button data-act=\"go\">Ir</button>", recorder(), 300.0f, 11.0f, false, "close");
    game->modalClose();
    game->modalClose();
    EXPECT_FALSE(game->isModalOpen());
    // The emptied callback is what makes the later click do nothing; the button itself remains in
    // the document.
    EXPECT_FALSE(game->characterState->modalAction);
    clickModal(*game, "go");  // still in the hidden document
    EXPECT_TRUE(got.empty());
    // The document is kept and shown again with the next dialog.
    Rml::ElementDocument* doc = game->characterState->modalDoc;
    game->modalShow("t2", "", "", "", recorder(), 300.0f, 11.0f, false, "close");
    // The same pointer means the document was reused and not loaded again, so each show has to
    // overwrite whatever the last dialog left in it.
    EXPECT_EQ(game->characterState->modalDoc, doc);
    EXPECT_TRUE(game->isModalOpen());
}

}  // namespace
}  // namespace qz::test
