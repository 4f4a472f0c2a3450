// The Forge's object, its requests and the dispatch of the results meant for
// it: opened by its key against the fake service, fed results the way the
// network thread delivers them, and checked on what it keeps and says.
#include "ForgeFixture.h"

#include "panels/SysPanel.h"
#include "rml/Rml.h"

#include <array>
#include <climits>
#include <utility>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pages move only through the paging acts; a block that has not been paged
// starts at its first page whatever the item count.
TEST(ForgePages, PageStartOfABlockNotYetPagedIsItsFirstPage) {
    // A new Forge for each count, so a page left by an earlier count cannot answer for a later
    // one. The count runs through empty, ordinary and negative values and the start must be 0 for
    // them all.
    for (const int count : {0, 18, 19, 40, -4}) {
        Forge forge;
        EXPECT_EQ(forge.pageStart("bag", count), 0) << count;
        EXPECT_EQ(forge.bagPage["bag"], 0) << count;
        // The count is kept just as it was passed: -4 stays -4 and is not raised to 0.
        EXPECT_EQ(forge.bagCount, count);
    }
    Forge forge;
    EXPECT_EQ(forge.pageStart("novo", 100), 0);
    // Asking for the start of an unknown block leaves an entry for it. count() looks without
    // inserting, whereas reading with [] would create the entry it is meant to check.
    EXPECT_EQ(forge.bagPage.count("novo"), 1u);
}

// One starting state, the tab it is checked against, and the two values checkSide must leave
// behind.
struct SideCase {
    const char* name;
    int tab;
    const char* side;
    const char* subSlot;
    const char* sideAfter;
    const char* subSlotAfter;
};

TEST(ForgeTables, CheckSideKeepsTheOperationAndSlotValidForTheTab) {
    // The tabs differ in what they fall back to. With "transfer" on tab 1 the side becomes "open",
    // with "open" on tab 4 it becomes "weapon", and tab 5 turns "weapon" into "pet-star". Tab 0
    // falls back to an empty string, and judges side and slot apart: "upgrade" is dropped while
    // "primary-103" stays, and "primary-999" is dropped while "primary" stays. Tabs 2 and 3 leave
    // both values alone, even a slot such as "x".
    const SideCase cases[] = {
        {"seal op on equipment tab stays", 1, "prefix", "", "prefix", ""},
        {"celestial op on equipment tab", 1, "transfer", "", "open", ""},
        {"equipment op on celestial tab", 4, "open", "", "weapon", ""},
        {"pet tab starts on stars", 5, "weapon", "", "pet-star", ""},
        {"crafting closes a foreign key", 0, "upgrade", "primary-103", "", "primary-103"},
        {"crafting keeps an open group", 0, "armor", "armor-305", "armor", "armor-305"},
        {"crafting drops an unknown slot", 0, "primary", "primary-999", "primary", ""},
        {"synthesis has no list", 2, "transfer", "x", "transfer", "x"},
        {"jewels have no list", 3, "", "", "", ""},
    };
    for (const SideCase& c : cases) {
        Forge forge;
        forge.side = c.side;
        forge.subSlot = c.subSlot;
        // checkSide returns nothing that is used here; it corrects side and subSlot in place, so
        // both must be set before the call.
        forge.checkSide(c.tab);
        EXPECT_EQ(forge.side, c.sideAfter) << c.name;
        EXPECT_EQ(forge.subSlot, c.subSlotAfter) << c.name;
    }
    std::string group;
    // findSlot needs no Forge object. It returns a pointer to the slot and writes the group's key
    // through the second argument; the pointer is asserted before it is read, because a null one
    // would end the whole test run.
    const Forge::Slot* slot = Forge::findSlot("accessory-1100", &group);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->type, 1100);
    EXPECT_EQ(slot->name, "Asas/Moda");
    EXPECT_EQ(group, "accessory");
    // These sizes are tied to the operation tables: adding or removing an operation on tab 1, 4 or
    // 5 means changing the number here too.
    EXPECT_EQ(Forge::operationsOf(1).size(), 12u);
    EXPECT_EQ(Forge::operationsOf(4).size(), 8u);
    EXPECT_EQ(Forge::operationsOf(5).size(), 7u);
}

TEST_F(ForgeTest, TheRegistryMakesTheForgeAndOpeningAsksForEverything) {
    Forge& p = open();
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.width(), 750.0f);
    EXPECT_EQ(p.height(), 410.0f);
    ASSERT_NE(p.document, nullptr);
    EXPECT_NE(p.document->GetElementById("dyn"), nullptr);
    // calls() gives the argument list of each call made under that name, so comparing with a
    // one-element vector checks two things at once: a single call went out, and its only argument
    // was null.
    EXPECT_EQ(calls("getForgeData"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(calls("getTBag"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(calls("stoneSealGetData"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(calls("initViewPetMngP").empty());  // the pet list only on the pet tab
    // A lower bound and not an exact number, because entering the map asks for the inventory as
    // well.
    EXPECT_GE(requestsLoggedOnceAtLeast(service, "/api/bootstrap/inventory", 1), 1);
    EXPECT_GE(asked("/api/bootstrap/equipment"), 1);
    // No result has been fed yet, so both requests still count as under way.
    EXPECT_TRUE(p.dataPending);
    EXPECT_TRUE(p.sealDataPending);
}

TEST_F(ForgeTest, PreloadAsksOnceWhileTheRequestIsUnderWay) {
    // Preloading makes the panel and sends its request without opening it. The second call comes
    // before any reply, so it must succeed without sending again.
    ASSERT_TRUE(game->preloadSysPanel("forge"));
    ASSERT_TRUE(game->preloadSysPanel("forge"));
    Forge* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->open);
    EXPECT_EQ(calls("getForgeData").size(), 1u);
    // A failed reply also ends the pending state. If it did not, one lost request would block
    // later preloads; here the third preload sends the second request.
    result("getForgeData", false, json::object());
    EXPECT_FALSE(p->dataPending);
    ASSERT_TRUE(game->preloadSysPanel("forge"));
    EXPECT_EQ(calls("getForgeData").size(), 2u);
}

TEST_F(ForgeTest, ClosingKeepsTheDataAndReopeningReloadsItWhole) {
    Forge& p = open();
    result("getForgeData", true, json{{"recipes", json::array({{{"id", 7001}}})}});
    Rml::Element* close = p.document->GetElementById("x");
    ASSERT_NE(close, nullptr);
    // The panel is closed through its own close element, so the click handler is covered along
    // with the closing.
    close->DispatchEvent("click", {});
    view();
    EXPECT_FALSE(p.open);
    ASSERT_TRUE(game->openSysPanel("forge"));
    view();
    EXPECT_EQ(panel(), &p);  // made once, kept for the run
    EXPECT_TRUE(p.dataLoaded);
    EXPECT_EQ(p.data["recipes"].size(), 1u);
    // The second request has the same lone null argument as the first. It is the full form, not
    // the one with "light" that goes out after a craft.
    EXPECT_EQ(calls("getForgeData"), (std::vector<json>{json::array({nullptr}), json::array({nullptr})}));
    // No reply to the first seal request is fed in this test, yet reopening sends another.
    EXPECT_EQ(calls("stoneSealGetData").size(), 2u);
}

// The forge data replies: what the panel keeps of each.
struct DataCase {
    const char* name;
    bool ok;
    json reply;
    // Null here means that the key is absent afterwards, as the check reads a missing key as null.
    json recipesAfter;       // data["recipes"] afterwards
    json templatesAfter;     // data["materialTemplates"] afterwards
};

TEST_F(ForgeTest, ForgeDataRepliesReplacePatchOrKeepTheDocument) {
    const json recipes = json::array({{{"id", 7001}}});
    const json templates = {{"5101", {{"name", "Minério"}}}};
    // A light reply replaces whole keys and does not merge inside them: after {"9"} arrives,
    // template "5101" is gone while the recipes stay. Once a reply carries "recipes" it replaces
    // the document even when marked light, so materialTemplates disappears and reads as null. Text
    // is parsed first, and a document inside the "_result" array is unwrapped.
    const std::vector<DataCase> cases = {
        {"light patches one key", true, {{"light", true}, {"materialTemplates", {{"9", {{"name", "Novo"}}}}}},
         recipes, {{"9", {{"name", "Novo"}}}}},
        {"light with recipes replaces all", true, {{"light", true}, {"recipes", json::array()}}, json::array(),
         nullptr},
        {"failed call keeps", false, {{"recipes", json::array()}}, recipes, templates},
        {"neither key keeps", true, {{"other", 1}}, recipes, templates},
        {"text document replaces", true, json(R"({"recipes": [], "materialTemplates": {}})"), json::array(),
         json::object()},
        {"wrapped document replaces", true, {{"_result", json::array({{{"recipes", json::array()}}})}},
         json::array(), nullptr},
        {"malformed text keeps", true, json("{recipes"), recipes, templates},
        {"array keeps", true, json::array({1, 2}), recipes, templates},
    };
    for (const DataCase& c : cases) {
        Forge& p = open();
        // The full reply puts both keys back before each case, so what one case removed or
        // replaced does not reach the next.
        result("getForgeData", true, {{"recipes", recipes}, {"materialTemplates", templates}});
        ASSERT_TRUE(p.dataLoaded);
        result("getForgeData", c.ok, c.reply);
        EXPECT_FALSE(p.dataPending) << c.name;
        EXPECT_TRUE(p.dataLoaded) << c.name;
        // value() throws on json that is not an object, so these reads also need data to have
        // stayed an object after the array and malformed text replies.
        EXPECT_EQ(p.data.value("recipes", json()), c.recipesAfter) << c.name;
        EXPECT_EQ(p.data.value("materialTemplates", json()), c.templatesAfter) << c.name;
    }
}

TEST_F(ForgeTest, AFailedFirstRequestEndsTheLoadingAndALightOneDoesNot) {
    Forge& p = open();
    result("getForgeData", true, {{"light", true}, {"materialTemplates", json::object()}});
    EXPECT_FALSE(p.dataLoaded);  // a partial document is not yet the data
    EXPECT_TRUE(p.data.contains("materialTemplates"));
    // dataLoaded says that the first wait is over, not that a full document came: a failure with a
    // null value sets it, although only the light part is held.
    result("getForgeData", false, nullptr);
    EXPECT_TRUE(p.dataLoaded);
}

TEST_F(ForgeTest, MakeColorRepliesSetTheChances) {
    struct Case {
        const char* name;
        bool ok;
        json reply;
        bool canMake;
        // makePer1 goes to index 0 and makePer4 to index 3; a chance missing from the reply is 0.
        std::array<int, 4> per;
        const char* toast;
    };
    const char* level = "Apenas equipamentos superiores ao nível 61 podem usar Materiais de Classificação 6!";
    // In the first case 60 is taken as it is, the text "25" becomes 25, the missing makePer3 gives
    // 0 and 5.9 is cut to 5. Numbers beyond the int range stop at its ends. The chances count only
    // when canMake is the boolean true: a refused reply with makePer1 at 60 still leaves 0. Only
    // the refusal with flag 1 has a message.
    const std::vector<Case> cases = {
        {"chances", true, {{"canMake", true}, {"colorPerList", {{"makePer1", 60}, {"makePer2", "25"}, {"makePer4", 5.9}}}},
         true, {60, 25, 0, 5}, ""},
        {"refused level", true, {{"canMake", false}, {"flag", 1}, {"colorPerList", {{"makePer1", 60}}}}, false,
         {0, 0, 0, 0}, level},
        {"refused other", true, {{"canMake", false}, {"flag", 2}}, false, {0, 0, 0, 0}, ""},
        {"failed call", false, {{"canMake", true}, {"colorPerList", {{"makePer1", 60}}}}, false, {0, 0, 0, 0}, ""},
        {"huge chances saturate", true, {{"canMake", true}, {"colorPerList", {{"makePer1", 1e308}, {"makePer2", -1e308}}}},
         true, {INT32_MAX, INT32_MIN, 0, 0}, ""},
        {"list not an object", true, {{"canMake", true}, {"colorPerList", json::array({1, 2})}}, true, {0, 0, 0, 0}, ""},
        {"canMake as text is not true", true, {{"canMake", "true"}}, false, {0, 0, 0, 0}, ""},
    };
    Forge& p = open();
    // One Forge serves all the cases in order, so a reply must also wipe the chances of the one
    // before: the refusal after {60, 25, 0, 5} has to bring back four zeros.
    for (const Case& c : cases) {
        // Cleared first, so that an empty toast proves this reply said nothing.
        game->hud->toastText.clear();
        result("getMakeColor", c.ok, c.reply);
        EXPECT_EQ(p.canMake, c.canMake) << c.name;
        EXPECT_EQ(p.makePer, c.per) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
    }
}

TEST_F(ForgeTest, CraftRepliesEndTheCraftAndReloadOnlyOnSuccess) {
    struct Case {
        const char* name;
        bool ok;
        json reply;
        bool failure;
        bool reloads;
    };
    // Only the boolean false in "flag" is a refusal; the number 0 is a success. A reply with
    // nothing in it (null, {} or []) is a failure even though the call itself went through. A
    // duplicate is neither: no message and no reload.
    const std::vector<Case> cases = {
        {"item made", true, {{"flag", true}, {"item", {{"templateId", 1}}}}, false, true},
        {"flag 0 is success", true, {{"flag", 0}}, false, true},
        {"empty object fails", true, json::object(), true, false},
        {"null fails", true, nullptr, true, false},
        {"empty array fails", true, json::array(), true, false},
        {"flag false fails", true, {{"flag", false}}, true, false},
        {"failed call", false, {{"flag", true}}, true, false},
        {"duplicate says nothing", true, {{"duplicate", true}}, false, false},
    };
    const std::string failure = "Por favor, confirme se você tem os materiais corretos e tenha certeza de que há "
                                "pelo menos um espaço vazio em sua mochila!";
    Forge& p = open();
    result("getForgeData", true, {{"recipes", json::array()}});
    for (const Case& c : cases) {
        game->hud->toastText.clear();
        const std::size_t before = calls("getForgeData").size();
        result("newMake", c.ok, c.reply);
        EXPECT_EQ(p.craftStart, -1) << c.name;
        EXPECT_FALSE(p.craftSent) << c.name;
        EXPECT_EQ(toast(), c.failure ? failure : std::string()) << c.name;
        const std::vector<json> after = calls("getForgeData");
        // Asserted and not just expected, because back() on the next line needs the list to hold
        // the new call.
        ASSERT_EQ(after.size(), before + (c.reloads ? 1 : 0)) << c.name;
        // The reload after a craft asks for the light form, whose reply can patch the held
        // document instead of replacing it.
        if (c.reloads) EXPECT_EQ(after.back(), json::array({nullptr, {{"light", true}}})) << c.name;
    }
}

TEST_F(ForgeTest, SynthesisAndJewelRepliesSayTheirCountAndReloadTheBags) {
    struct Case {
        const char* method;
        bool ok;
        json reply;
        const char* toast;
    };
    // A flag of false or a failed call wins over any finalNum. Without a count, synthesis uses a
    // sentence with no number, while jewels fall back to 1: finalNum 0 and a reply of plain text
    // both give "1 gema", in the singular. The text "4" is read as 4, and 1e308 stops at
    // 2147483647.
    const std::vector<Case> cases = {
        {"materialMixAll", true, {{"finalNum", 7}}, "Sintetização de 7 materiais com sucesso!"},
        {"materialMixOne", true, {{"flag", 0}}, "Sintetização de materiais com sucesso!"},
        {"materialMixAll", true, {{"flag", false}, {"finalNum", 7}}, "Falha na sintetização!"},
        {"materialMixOne", false, {{"finalNum", 7}}, "Falha na sintetização!"},
        {"materialMixAll", true, {{"finalNum", 1e308}}, "Sintetização de 2147483647 materiais com sucesso!"},
        {"jewelUpdateOne", true, {{"finalNum", 0}}, "Aprimoramento de 1 gema com sucesso!"},
        {"jewelUpdateAll", true, {{"finalNum", "4"}}, "Aprimoramento de 4 gemas com sucesso!"},
        {"jewelUpdateAll", true, {{"flag", false}}, "Falha no aprimoramento de gema!"},
        {"jewelUpdateOne", true, json("texto"), "Aprimoramento de 1 gema com sucesso!"},
    };
    Forge& p = open();
    // Entering the map asked for the bag on the request thread: it is
    // counted once the service has seen it, so that it is never taken for
    // the first reply's reload.
    for (int i = 0; i < 500 && asked("/api/bootstrap/inventory") < 1; ++i) SDL_Delay(20);  // hang guard only
    for (const Case& c : cases) {
        // Both counts are taken before the reply is fed, since the reloads it sets off may reach
        // the service at once.
        const std::size_t bags = calls("getTBag").size();
        const int inventories = asked("/api/bootstrap/inventory");
        result(c.method, c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast) << c.method << " " << c.reply.dump();
        EXPECT_FALSE(p.mixPending);
        EXPECT_FALSE(p.jewelPending);
        // The reloads go out on the request thread: they are counted once
        // the service has seen them, and each exactly once.
        for (int i = 0; i < 500 && !(calls("getTBag").size() > bags && asked("/api/bootstrap/inventory") > inventories);
             ++i)
            SDL_Delay(20);  // hang guard only
        // The same rise of one is expected after failures as after successes: the bags are
        // reloaded whatever the reply says.
        EXPECT_EQ(calls("getTBag").size(), bags + 1) << c.method;
        EXPECT_EQ(asked("/api/bootstrap/inventory"), inventories + 1) << c.method;
    }
}

TEST_F(ForgeTest, TemporaryBagRepliesFillTheListOrLeaveIt) {
    struct Case {
        const char* name;
        json reply;
        json bagAfter;
    };
    const json two = {{"0", {{"templateId", 5101}}}, {"1", {{"templateId", 5102}}}};
    // The order matters, as one Forge goes through all the cases. The fourth reply, whose list is
    // an array, empties the bag, and the last two expect {} only because they keep what that one
    // left.
    const std::vector<Case> cases = {
        {"wrapped list", {{"_result", json::array({{{"tempList", two}}})}}, two},
        {"bare list", {{"tempList", {{"3", {{"templateId", 1}}}}}}, {{"3", {{"templateId", 1}}}}},
        {"list as text", {{"tempList", R"({"4": {"templateId": 2}})"}}, {{"4", {{"templateId", 2}}}}},
        {"list that is no object", {{"tempList", json::array({1, 2})}}, json::object()},
        {"no list keeps", {{"other", 1}}, json::object()},
        {"an array keeps", json::array({1, 2}), json::object()},
    };
    Forge& p = open();
    for (const Case& c : cases) {
        result("getTBag", true, c.reply);
        EXPECT_EQ(p.tempBag, c.bagAfter) << c.name;
    }
}

// What the game shows for a result before the Forge exists: the window that
// sent the call says its own text, and the Forge must add none.
class ForgeForeignTest : public ForgeTest {
protected:
    // Clears the old text first, so an empty return means that this result showed nothing.
    std::string toastOf(const std::string& method, bool ok, const json& value) {
        game->hud->toastText.clear();
        result(method, ok, value);
        return toast();
    }
};

TEST_F(ForgeForeignTest, APullReplyOfTheForgeReloadsAndAForeignOneChangesNothing) {
    // Must run before open(): this is what the game says with no Forge made, and the later foreign
    // reply is compared with it.
    const std::string auxOwn = toastOf("tempToBag", false, false);
    Forge& p = open();
    result("getForgeData", true, {{"recipes", json::array()}});
    // A pull the aux bag window sent: its own text only, no reload.
    const std::size_t loads = calls("getForgeData").size();
    EXPECT_EQ(toastOf("tempToBag", false, false), auxOwn);
    EXPECT_EQ(calls("getForgeData").size(), loads);
    // The Forge's own pull, refused: its message, then a reload.
    p.sendRpc("tempToBag", json::array({nullptr, 0}));
    // The call went through, but its value is false, which counts as a refusal. Sending the pull
    // through the panel is what makes this reply its own; the same method name without it was left
    // alone above.
    EXPECT_EQ(toastOf("tempToBag", true, false), "Não foi possível tirar da bolsa auxiliar (libere espaço na mochila).");
    EXPECT_EQ(p.pullAt, -1);
    EXPECT_EQ(calls("getForgeData").size(), loads + 1);
    // Accepted: no message, a reload all the same.
    p.sendRpc("tempToBag", json::array({nullptr, 1}));
    EXPECT_EQ(toastOf("tempToBag", true, true), "");
    // Counted from the same starting number, so the refused pull and the accepted one add one
    // reload each.
    EXPECT_EQ(calls("getForgeData").size(), loads + 2);
}

TEST_F(ForgeForeignTest, RepliesOfOtherWindowsAndUnknownMethodsChangeNothing) {
    const char* methods[] = {"equResolve", "mWeaponUpgrade", "magicWeaponStage", "nada"};
    const json refused = {{"flag", false}, {"msg", "recusado"}};
    std::vector<std::pair<std::string, std::string>> alone;
    // Collected before the Forge is opened, as pairs of the refused text and the failed text. The
    // two calls may run in either order, which does no harm because toastOf clears the toast each
    // time.
    for (const char* method : methods) alone.emplace_back(toastOf(method, true, refused), toastOf(method, false, nullptr));
    Forge& p = open();
    result("getForgeData", true, {{"recipes", json::array({1})}});
    // A copy and not a reference, so a change made to the panel's data by a foreign reply would
    // show in the comparison.
    const json before = p.data;
    for (std::size_t i = 0; i < std::size(methods); ++i) {
        EXPECT_EQ(toastOf(methods[i], true, refused), alone[i].first) << methods[i];
        EXPECT_EQ(toastOf(methods[i], false, nullptr), alone[i].second) << methods[i];
        EXPECT_EQ(p.data, before) << methods[i];
        EXPECT_TRUE(p.dataLoaded);
    }
}

}  // namespace
}  // namespace qz::test
