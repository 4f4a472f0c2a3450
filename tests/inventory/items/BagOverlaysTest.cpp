// The bag window's overlays brought in line with the bag state, each opened
// the way the player opens it (tool taps, menu buttons, call results, the
// auxiliary bag's buttons): every kind of operation dialog with its title,
// text, rows and buttons; the password field's focus; the item menu's
// buttons and its placement at the press point; and the tooltip box hidden
// while no item is pointed at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "inventory/BagViews.h"
#include "inventory/InventoryState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"
#include "tests/inventory/bag/BagFixture.h"

namespace qz {
namespace {

using json = nlohmann::json;

class BagOverlaysTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The check comes before the game is made, so an absent document is reported by name and
        // not as a row of empty strings from the helpers below.
        ASSERT_TRUE(std::filesystem::exists(test::sourceDir() + "/ui/bag.rml")) << "the bag's document is missing";
        makeGame();
        game->setScreenState(kScreenMap);  // the bag shows only in the map
    }
    Rml::ElementDocument* doc() { return game->inventoryState->bagDocument; }
    // Before the bag is opened there is no document, and an unknown id gives no element. Both come
    // back as empty text, which fails a comparison with the expected words instead of crashing.
    std::string inner(const char* id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    std::string display(const char* id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetProperty("display") : std::string();
    }
};

TEST_F(BagOverlaysTest, MultiUseDialogAndHiddenTooltip) {
    // A stack of 7 is what makes the later use ask for a quantity.
    game->handleEvent(NetEvent{"qz:inventory", json{{"inventory", {{"items", json::array({{{"instanceId", 40},
        {"templateId", 5400}, {"stackNum", 7}, {"name", "Caixa"}}})}}}}});
    game->openBag();
    ASSERT_NE(doc(), nullptr);
    // No frames run in this test, so the overlays change only when the sync is called by hand,
    // once after opening the bag and once after the use.
    syncBagOverlays(*game);
    EXPECT_EQ(display("veil"), "none");
    EXPECT_EQ(display("tip"), "none");
    game->bagUse(40, false);
    syncBagOverlays(*game);
    EXPECT_EQ(display("veil"), "block");
    EXPECT_EQ(display("modal"), "block");
    EXPECT_EQ(inner("m-title"), "Por favor, digite");
    EXPECT_EQ(inner("m-text"), "Digite o número de uso:");
    EXPECT_EQ(display("m-step"), "block");
    EXPECT_EQ(display("m-pass"), "none");
    EXPECT_EQ(inner("m-ok"), "Confirmar");
    EXPECT_EQ(inner("m-cancel"), "Cancelar");
    // The field starts at the whole stack, and bagQtyShown ends up with the same 7.
    EXPECT_EQ(getValueById(doc(), "m-qin"), "7");
    EXPECT_EQ(game->inventoryState->bagQtyShown, 7);
}

// The bag's test inventory with two expansion bags, opened, through frames.
class BagDialogsTest : public test::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        json inventory = test::bagTestInventory();
        // Two bags are needed for the dialog that lets the player choose; its list is later
        // searched for both names. Slot ids start at 2101, so 2111 and 2112 are cells 10 and 11.
        inventory["items"].push_back({{"instanceId", 5301}, {"templateId", 21010}, {"slotId", 2111},
                                      {"name", "Bolsa Pequena"}, {"itemType", 517}, {"propNum", 10}, {"stackNum", 1}});
        inventory["items"].push_back({{"instanceId", 5302}, {"templateId", 21011}, {"slotId", 2112},
                                      {"name", "Bolsa Grande"}, {"itemType", 517}, {"propNum", 20}, {"stackNum", 1}});
        loadInventory(inventory);
        openBag();
        stepUndrawn();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // a document being there.
        ASSERT_NE(doc(), nullptr);
    }
    void act(const std::string& a, const std::string& id = "") { game->bagItemAction(a, id); }
    // Stands in for the server's answer. The call itself is marked ok even when the result inside
    // it asks for the security password, which is how the password dialogs are reached.
    void result(const std::string& method, const json& r) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", r}}});
    }
    Rml::ElementDocument* doc() { return bag().bagDocument; }
    Rml::Element* el(const char* id) { return doc() ? doc()->GetElementById(id) : nullptr; }
    // What the player reads: the element's markup with the quotes unescaped.
    std::string text(const char* id) {
        Rml::Element* e = el(id);
        std::string s = e ? e->GetInnerRML() : "<missing>";
        // "&quot;" is six characters long and is replaced by one. The loop ends because the
        // replacement holds no entity itself. Other entities, such as &lt;, stay escaped.
        for (std::size_t at; (at = s.find("&quot;")) != std::string::npos;) s.replace(at, 6, "\"");
        return s;
    }
    std::string display(const char* id) {
        Rml::Element* e = el(id);
        return e ? e->GetProperty("display") : "<missing>";
    }
    // The focus belongs to the context, not to the document, so it can be an element outside the
    // bag.
    Rml::Element* focused() { return doc() ? doc()->GetContext()->GetFocusElement() : nullptr; }
};

// The password dialogs put markup into m-text, so the span is part of the expected text. Kinds 3,
// 4 and 9 share it.
const char* const kHint = "<span class=\"ipred\">Proteja sua senha(Padrão é: 807092)</span>";

// The cases run one after another on the same game, so what one leaves behind reaches the next.
// The order matters for holder 1: it must still be free for kind 11, and the getTBag answer fed in
// for kind 12 fills it.
TEST_F(BagDialogsTest, EveryKindShowsItsTitleTextRowsAndButtons) {
    using Open = std::function<void()>;
    struct Case {
        const char* name;
        Open open;
        int kind;
        const char* title;
        const char* text;
        // Which parts of the dialog show. input is the class "ip" on the box and goes with a field
        // to type in: it is true exactly in the rows that have step or pass.
        bool step, pass, list, input;
        const char* ok;  // nullptr: the button is hidden
        const char* cancel;
    };
    const Case cases[] = {
        {"throw away from the menu's tool", [this] { act("discard"); game->bagTapItem(5002, 2102); },
         1, "Jogar item fora", "Jogar fora \"Espada Curta\"? Esta ação não pode ser desfeita.", false, false, false,
         false, "Sim", "Não"},
        {"split onto an empty cell",
         [this] {
             // Splitting takes two taps: the first picks the stack, the second the cell it goes
             // to. Item 0 stands for the empty cell.
             act("split");
             game->bagTapItem(5001, 2101);
             game->bagTapItem(0, 2103);
         },
         2, "Por favor, digite", "Quantas unidades de \"Poção de Vida\" levar para a casa escolhida? (1 a 12)", true,
         false, false, true, "Confirmar", "Cancelar"},
        {"throw away, then the password",
         [this] {
             // The password dialog cannot be opened directly here: Yes on kind 1 is followed by
             // the dropItem answer, and it is that answer's needSecurityPassword that turns the
             // question into kind 3.
             act("discard");
             game->bagTapItem(5002, 2102);
             act("m-ok");
             result("dropItem", {{"needSecurityPassword", true}});
         },
         3, "Por favor, digite", kHint, false, true, false, true, "Confirmar", "Cancelar"},
        {"the money lock", [this] { act("lock"); }, 4, "Por favor, digite", kHint, false, true, false,
         true, "Confirmar", "Cancelar"},
        {"a pet place in gold coin",
         [this] {
             // The currency has to be picked first, because the price and its name in the question
             // depend on it: "3" leads to 20 in gold coin.
             act("cur", "3");
             act("pet-buy");
         },
         5, "Liberar slot de mascote", "Comprar uma Expansão de Mascotes por 20 de moeda de ouro e liberar este slot?",
         false, false, false, false, "Sim", "Não"},
        {"a holder for gold paper",
         [this] {
             // The id passed with mb-unlock is the price, and the 300 returns in the text.
             act("cur", "1");
             act("mb-unlock", "300");
         },
         6, "Liberar suporte", "Gastar 300 de papel de ouro para liberar este suporte?", false, false, false, false,
         "Sim", "Não"},
        {"use several", [this] { game->bagUse(5001, false); }, 7, "Por favor, digite",
         "Digite o número de uso:", true, false, false, true, "Confirmar", "Cancelar"},
        {"sell to the shop", [this] { game->askSellItem(5004); }, 8, "Vender item",
         "Tem certeza que deseja vender \"Pacote de Ouro\"?", false, false, false, false, "Sim", "Não"},
        {"sell, then the password",
         [this] {
             // The same prompt as after throwing away, but reached from sellItem and with its own
             // kind, 9 and not 3.
             game->askSellItem(5004);
             act("m-ok");
             result("sellItem", {{"needSecurityPassword", true}});
         },
         9, "Por favor, digite", kHint, false, true, false, true, "Confirmar", "Cancelar"},
        {"dismantle equipment",
         [this] {
             act("resolve");
             game->bagTapItem(5002, 2102);
         },
         10, "Desmontar",
         "Desmontar \"Espada Curta\"? O equipamento some e você recebe parte dos materiais da receita.", false, false,
         false, false, "Sim", "Não"},
        {"a bag on a free holder", [this] { game->chooseSupport(1, 5301); }, 11, "Usar bolsa",
         "Tem certeza que deseja usar a bolsa? Depois de colocada ela fica presa no suporte.", false, false, false,
         false, "Sim", "Não"},
        {"a bag over the one a holder carries",
         [this] {
             // tempBag is keyed by the holder's number as text. The name given here for holder 1
             // has to come back in the question, in square brackets.
             result("getTBag", {{"tempbagNum", 2},
                                {"tempSlotNum", 20},
                                {"tempBag", {{"1", {{"tid", 9}, {"slotNum", 20}, {"expiresAt", 99}, {"name", "Bolsa Antiga"}}}}}});
             game->chooseSupport(1, 5302);
         },
         12, "Substituir bolsa", "Substituir a bolsa vai destruir a original [Bolsa Antiga]. Continuar?", false, false,
         false, false, "Sim", "Não"},
        {"choose among two bags", [this] { act("mb-place", "2"); }, 13, "Escolha a bolsa",
         "Escolha a bolsa", false, false, true, false, nullptr, "Cancelar"},
        {"open every heart holder", [this] { act("mb-openall"); }, 14, "Abrir todos",
         "Usar todos os portadores de coração guardados? Os corações vão para a Mochila Mágica.", false, false, false,
         false, "Sim", "Não"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // Opening only changes the state; the frame brings the document in line with it, so the
        // elements are read after this step.
        stepUndrawn();
        // A wrong kind would make the checks below meaningless, so the test stops here, and the
        // remaining cases do not run on top of a dialog that was never closed.
        ASSERT_EQ(bag().bagDialog, c.kind);
        EXPECT_EQ(display("veil"), "block");
        EXPECT_EQ(display("modal"), "block");
        EXPECT_EQ(display("tip"), "none");
        EXPECT_EQ(text("m-title"), c.title);
        EXPECT_EQ(text("m-text"), c.text);
        EXPECT_EQ(display("m-step"), c.step ? "block" : "none");
        EXPECT_EQ(display("m-pass"), c.pass ? "block" : "none");
        EXPECT_EQ(display("m-list"), c.list ? "block" : "none");
        // The rows m-qty and m-max-row stay hidden in all the kinds listed, also in those with a
        // quantity.
        EXPECT_EQ(display("m-qty"), "none");
        EXPECT_EQ(display("m-max-row"), "none");
        ASSERT_NE(el("modal"), nullptr);
        EXPECT_TRUE(el("modal")->IsClassSet("flash"));
        EXPECT_EQ(el("modal")->IsClassSet("ip"), c.input);
        EXPECT_EQ(display("m-ok"), c.ok ? "inline-block" : "none");
        // Comparing a string with a null pointer is undefined, so the caption is read only when
        // the case has an OK button.
        if (c.ok) EXPECT_EQ(text("m-ok"), c.ok);
        EXPECT_EQ(text("m-cancel"), c.cancel);
        // m-val follows the dialog's quantity even in kinds that do not show the stepper.
        EXPECT_EQ(text("m-val"), std::to_string(bag().bagDialogQty));
        if (c.list) {
            EXPECT_NE(text("m-list").find("Bolsa Pequena"), std::string::npos);
            EXPECT_NE(text("m-list").find("Bolsa Grande"), std::string::npos);
        }
        // Cancel closes the dialog whatever its kind and brings bagDialog back to 0, so the next
        // case opens from a closed state.
        act("m-cancel");
        stepUndrawn();
        EXPECT_EQ(bag().bagDialog, 0);
        EXPECT_EQ(display("veil"), "none");
        EXPECT_EQ(display("modal"), "none");
    }
}

// The quantity field shows the dialog's quantity when it opens and after a
// step button, and keeps what the player types in between.
TEST_F(BagDialogsTest, QuantityFieldTakesTheDialogsValue) {
    game->bagUse(5001, false);
    stepUndrawn();
    // Compared with the state and not with a fixed number, so the check holds whatever size the
    // fixture gives the stack.
    EXPECT_EQ(getValueById(doc(), "m-qin"), std::to_string(bag().bagDialogQty));
    setValueById(doc(), "m-qin", "3");
    act("tab", "0");  // any rebuild
    stepUndrawn();
    EXPECT_EQ(getValueById(doc(), "m-qin"), "3");
    // The step has to start from the typed 3 and not from the quantity the dialog opened with,
    // otherwise the field would not reach 4.
    act("n+1");
    stepUndrawn();
    EXPECT_EQ(getValueById(doc(), "m-qin"), "4");
}

// A password dialog gives its field the focus once: a rebuild does not take
// it back from where the player moved it; the next password dialog does.
TEST_F(BagDialogsTest, PasswordDialogFocusesItsFieldOnce) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // The three ways to a password field, kinds 4, 3 and 9. They run in one game, so each opening
    // also shows that the focus is given anew after the previous dialog was cancelled.
    const Case cases[] = {
        {"the money lock", [this] { act("lock"); }},
        {"throw away, then the password",
         [this] {
             act("discard");
             game->bagTapItem(5002, 2102);
             act("m-ok");
             result("dropItem", {{"needSecurityPassword", true}});
         }},
        {"sell, then the password",
         [this] {
             game->askSellItem(5004);
             act("m-ok");
             result("sellItem", {{"needSecurityPassword", true}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        stepUndrawn();
        // Without this check an absent field would pass the next line, since both sides could be
        // null.
        ASSERT_NE(el("m-pass"), nullptr);
        EXPECT_EQ(focused(), el("m-pass"));
        doc()->Focus();  // the player pressed elsewhere in the window
        setValueById(doc(), "m-pass", "12");
        act("tab", "0");
        stepUndrawn();
        EXPECT_NE(focused(), el("m-pass")) << "a rebuild took the focus back";
        // The same rebuild must also leave the half-typed text alone.
        EXPECT_EQ(getValueById(doc(), "m-pass"), "12");
        act("m-cancel");
        stepUndrawn();
        // Cancelling empties the field, so the next password dialog does not start with the digits
        // typed in this one.
        EXPECT_EQ(getValueById(doc(), "m-pass"), "");
    }
    // A dialog without a password field takes no focus.
    doc()->Focus();
    // Kind 8 is a plain yes or no question. The focus was put on the document just before, so
    // finding it on m-pass would mean this dialog had moved it.
    game->askSellItem(5004);
    stepUndrawn();
    EXPECT_NE(focused(), el("m-pass"));
}

// On a phone a long press on an item opens its menu at the press point: the
// buttons the item allows, the height they need, held inside the window.
class BagMenuTest : public test::BagTest {
protected:
    SDL_Point windowSize() const override { return {480, 800}; }
    void SetUp() override {
        BagTest::SetUp();
        // The game is built anew as an Android one, for the long press. Whatever was set on the
        // game before is gone with it, so the map state, the inventory and the open bag have to
        // follow this line.
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", "android",
                                      "segredo-local");
        game->setScreenState(kScreenMap);
        // Slot 2107 is cell 6, counted from 2101. The angle brackets in the name check that the
        // menu's title is escaped and not read as a tag.
        json inventory = test::bagTestInventory();
        // A plain gem at the right edge of the first row.
        inventory["items"].push_back({{"instanceId", 5006}, {"templateId", 21012}, {"slotId", 2107},
                                      {"name", "Gema <Verde>"}, {"stackNum", 1}});
        loadInventory(inventory);
        openBag();
        stepUndrawn();
        ASSERT_NE(bag().bagDocument, nullptr);
    }
    std::string property(const char* id, const char* name) {
        Rml::Element* e = bag().bagDocument->GetElementById(id);
        return e ? e->GetProperty(name) : "<missing>";
    }
    // The menu's place is compared as whole dp: 326.4 becomes "326dp".
    static std::string dp(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0fdp", static_cast<double>(v));
        return text;
    }
};

TEST_F(BagMenuTest, LongPressOpensTheMenuOfTheItemAtThePressPoint) {
    struct Case {
        const char* name;
        int cell;
        std::int64_t item;
        const char* use;  // nullptr: no use button
        const char* title;
        bool clampedRight;
    };
    const Case cases[] = {
        {"usable stack on the left", 0, 5001, "Usar", "Poção de Vida", false},
        {"equipment", 1, 5002, "Equipar", "Espada Curta", false},
        {"neither worn nor used, on the right", 6, 5006, nullptr, "Gema &lt;Verde&gt;", false},
    };
    // Pixels are turned into dp by dividing by the ratio, with a ratio below 0.5 counted as 0.5 so
    // that the division stays bounded.
    const float d = std::max(ui.dpRatio(), 0.5f);
    const float W = static_cast<float>(renderer.pixelWidth()) / d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_FPoint p = cellCentre(c.cell);
        pointer(0, p);
        stepUndrawn();
        EXPECT_EQ(bag().bagMenuItem, 0) << "not yet a long press";
        // Waits at most 60 frames and stops as soon as a menu opens, so the test does not depend
        // on the exact length of a long press. If none opens, the next line fails.
        for (int i = 0; i < 60 && bag().bagMenuItem == 0; ++i) stepUndrawn();
        ASSERT_EQ(bag().bagMenuItem, c.item);
        // 0 presses the pointer and 2 releases it. The release comes at the same point and must
        // not count as a tap that closes the menu.
        pointer(2, p);
        stepUndrawn();
        EXPECT_EQ(bag().bagMenuItem, c.item) << "the release keeps the menu";
        EXPECT_EQ(property("menu", "display"), "block");
        const std::string menu = bag().bagDocument->GetElementById("menu")->GetInnerRML();
        EXPECT_NE(menu.find(std::string("<div class=\"mt\">") + c.title + "</div>"), std::string::npos) << menu;
        // The first button is at 26 dp and the next ones follow 29 dp apart. With a use button the
        // link one is second, at 26 + 29 = 55; without it the link button moves up to 26.
        const int t = c.use ? 55 : 26;
        if (c.use)
            EXPECT_NE(menu.find(std::string("data-act=\"m-use\" style=\"top:26dp;\">") + c.use + "<"),
                      std::string::npos)
                << menu;
        else
            EXPECT_EQ(menu.find("m-use"), std::string::npos) << menu;
        EXPECT_NE(menu.find("data-act=\"m-link\" style=\"top:" + std::to_string(t) + "dp;\">Linkar<"),
                  std::string::npos)
            << menu;
        EXPECT_NE(menu.find("class=\"mb red hit\" data-act=\"m-del\" style=\"top:" + std::to_string(t + 29) +
                            "dp;\">Excluir<"),
                  std::string::npos)
            << menu;
        // The height follows the buttons: 55 + 61 = 116 dp with three of them, 26 + 61 = 87 dp
        // with two.
        EXPECT_EQ(property("menu", "height"), std::to_string(t + 61) + "dp");
        // The menu opens 12 dp to the right of the press and 20 dp above it, unless the right
        // limit holds it. In a window 480 dp wide that limit is 480 - 154 = 326, so a press beyond
        // 314 is held.
        const float x = p.x / d + 12.0f;
        // Checks the case, not the menu: if the layout moved the cell to the other side of the
        // limit, the case would no longer test what its name says.
        EXPECT_EQ(c.clampedRight, x > W - 154.0f) << "the case must press where it says";
        EXPECT_EQ(property("menu", "left"), dp(c.clampedRight ? W - 154.0f : x));
        EXPECT_EQ(property("menu", "top"), dp(p.y / d - 20.0f));
    }
}

// In a narrow window the menu of an item near the window's right edge is
// held 154 dp from it, and in a low one the menu of an item above the top
// edge is held 4 dp below it; one pressed away from the edges stays where it
// opened.
struct MenuEdgeCase {
    const char* name;
    int cell;
    std::int64_t item;
    // 116 for a menu with a use button, 87 for one without.
    int height;  // of the menu, in dp
    bool right, bottom;  // held from the right or the bottom edge
    bool top = false;    // held 4 dp below the top edge
};

class BagMenuEdgeTest : public BagMenuTest {
protected:
    // The base SetUp picks this size up through the virtual call, so the game is already built for
    // the narrow window when the bag opens.
    SDL_Point windowSize() const override { return {360, 560}; }
    void SetUp() override {
        BagMenuTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so this one has
        // to stop by itself before it uses a bag that may not be open.
        if (HasFatalFailure()) return;
        // The list starts again from the fixture's inventory, which does not hold the gem added by
        // the base class, so 5006 is put in once more beside 5007.
        json inventory = test::bagTestInventory();
        inventory["items"].push_back({{"instanceId", 5006}, {"templateId", 21012}, {"slotId", 2107},
                                      {"name", "Gema <Verde>"}, {"stackNum", 1}});
        // Another plain gem in the first cell of the grid's last row.
        inventory["items"].push_back({{"instanceId", 5007}, {"templateId", 21012}, {"slotId", 2101 + kLastRowCell},
                                      {"name", "Gema Azul"}, {"stackNum", 1}});
        loadInventory(inventory);
        stepUndrawn();
    }
    // Cell 6 ends the first row, so a row has 7 cells and 35 = 5 * 7 begins the sixth. Its slot is
    // 2101 + 35 = 2136.
    static constexpr int kLastRowCell = 35;

    // The caller loops over its cases in one game, so a press here also has to close the menu left
    // by the case before. A failed ASSERT leaves only this function, and the loop goes on with the
    // next case.
    void expectHeldInside(const MenuEdgeCase& c) {
        SCOPED_TRACE(c.name);
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float W = static_cast<float>(renderer.pixelWidth()) / d, H = static_cast<float>(renderer.pixelHeight()) / d;
        const SDL_FPoint p = cellCentre(c.cell);
        pointer(0, p);
        stepUndrawn();
        EXPECT_EQ(bag().bagMenuItem, 0) << "the press closes the last menu";
        for (int i = 0; i < 60 && bag().bagMenuItem == 0; ++i) stepUndrawn();
        ASSERT_EQ(bag().bagMenuItem, c.item);
        pointer(2, p);
        stepUndrawn();
        EXPECT_EQ(property("menu", "display"), "block");
        EXPECT_EQ(property("menu", "height"), std::to_string(c.height) + "dp");
        const float x = p.x / d + 12.0f, y = p.y / d - 20.0f;
        // The lowest top that still leaves 4 dp under the menu: in a window 560 dp high, a menu of
        // 116 dp may start at 440 at most.
        const float bottom = H - static_cast<float>(c.height) - 4.0f;
        // The three flags are checked against the real press point first, so that a change in the
        // layout shows up as a wrong case and not as a wrong menu position.
        EXPECT_EQ(c.right, x > W - 154.0f) << "the case must press where it says";
        EXPECT_EQ(c.bottom, y > bottom) << "the case must press where it says";
        EXPECT_EQ(c.top, y < 4.0f) << "the case must press where it says";
        EXPECT_EQ(property("menu", "left"), dp(c.right ? W - 154.0f : x));
        // The bottom limit is asked before the top one; with neither flag set the menu must stay
        // exactly where it opened.
        EXPECT_EQ(property("menu", "top"), dp(c.bottom ? bottom : c.top ? 4.0f : y));
    }
};

TEST_F(BagMenuEdgeTest, TheMenuIsHeldInsideTheWindow) {
    const MenuEdgeCase cases[] = {
        {"equipment on the left", 1, 5002, 116, false, false},
        {"at the right of the first row", 6, 5006, 87, true, false},
        {"in the last row, away from the bottom", kLastRowCell, 5007, 87, false, false},
    };
    for (const MenuEdgeCase& c : cases) expectHeldInside(c);
}

// A phone on its side: the bag is taller than the window, its first row
// above the top edge, so the menu opened there would start off the screen.
class BagMenuLowWindowTest : public BagMenuEdgeTest {
protected:
    // Only the size differs from the parent, so the same SetUp supplies the gem in the last row.
    SDL_Point windowSize() const override { return {800, 360}; }
};

TEST_F(BagMenuLowWindowTest, TheMenuIsHeldBelowTheTopEdge) {
    // The menu starts 20 dp above the press, so a press less than 24 dp below the top edge is
    // held: one at 10 would give -10 and becomes 4. The last row shows that the limit leaves other
    // menus alone.
    const MenuEdgeCase cases[] = {
        {"first row, above the window", 0, 5001, 116, false, false, true},
        {"last row, inside the window", kLastRowCell, 5007, 87, false, false},
    };
    for (const MenuEdgeCase& c : cases) expectHeldInside(c);
}

}  // namespace
}  // namespace qz
