// The pet window's data, clicks and answers: what each click sends to the
// service, what it asks first, and what the answers tell the player.
#include "tests/pets/PetWindowFixture.h"

#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Keeps the list's own order, so a comparison checks sorting as well as content. An entry without
// an id comes out as 0 and fails the comparison instead of throwing.
std::vector<std::int64_t> idsOf(const json& list) {
    std::vector<std::int64_t> out;
    for (const json& p : list) out.push_back(p.value("id", std::int64_t{0}));
    return out;
}

TEST_F(PetWindowTest, OpeningAsksForThePetListAndTheBag) {
    game->openPet();
    EXPECT_TRUE(pets().petShown);
    EXPECT_TRUE(pets().petDirty);
    // Comparing the whole vector also fixes the number of calls: a second list request on opening
    // would fail here. The call carries a single null argument.
    EXPECT_EQ(sent("initViewPetMngP"), std::vector<json>{json::array({nullptr})});
    EXPECT_GE(requestsLoggedOnceAtLeast(service, "/api/bootstrap/inventory", 1), 1);
}

TEST_F(PetWindowTest, ListKeepsFavouritesFirstThenAscendingIds) {
    pushPets(threePets());
    // Ids alone would give 7001, 7002, 7003; 7002 comes first because favourites are sorted ahead
    // of the rest.
    EXPECT_EQ(idsOf(pets().pets), (std::vector<std::int64_t>{7002, 7001, 7003}));
    ASSERT_NE(game->findPet(7001), nullptr);
    EXPECT_EQ(game->findPet(9999), nullptr);
    EXPECT_EQ(game->petIndexOf(7003), 2u);
    // An unknown id yields index 0, the same as the first pet. Code that must tell the two apart
    // has to ask findPet, which returns null for it.
    EXPECT_EQ(game->petIndexOf(9999), 0u);
}

TEST_F(PetWindowTest, FavouriteFlipsResortsFollowsThePageAndSendsTheNewState) {
    json list = json::array();
    // Ten pets, 101 to 110, fill one page of eight and start a second, so a pet that moves in the
    // order can also change page.
    for (int i = 1; i <= 10; ++i) list.push_back({{"id", 100 + i}, {"name", "P" + std::to_string(i)}});
    list[9]["isFavorite"] = 1;  // 110: favourite through the second key
    pushPets(list);
    EXPECT_EQ(pets().pets[0].value("id", 0), 110);
    act("fav", "109");  // becomes a favourite: moves to the top, page 0
    // After the first click the order is 109, 110, 101 to 108. Dropping 110 from the favourites
    // leaves 109, 101 to 108, 110, which puts 110 at index 9, and 9 / 8 is page 1.
    act("fav", "110");  // no longer one: moves to the end, page 1
    EXPECT_EQ(idsOf(pets().pets).front(), 109);
    EXPECT_EQ(idsOf(pets().pets).back(), 110);
    // The flip is written under "favorite" even though this pet arrived with "isFavorite", so the
    // new state has to win over the key it came with.
    EXPECT_EQ(pets().pets.back()["favorite"], 0.0);
    EXPECT_EQ(pets().petListPage, 1);
    act("fav", "555");  // no such pet: sent as 0
    EXPECT_EQ(sent("setPetFavorite"), (std::vector<json>{json::array({nullptr, 109, 1}),
                                                           json::array({nullptr, 110, 0}),
                                                           json::array({nullptr, 555, 0})}));
}

TEST_F(PetWindowTest, PagingWrapsAtBothEnds) {
    // Eight pets make a page and an empty list still counts as one page. With 17 pets there are
    // pages 0 to 2, so "prev" from 0 goes to 2, then 1, and "next" returns to 2.
    const struct {
        int pets;
        std::vector<std::string> ids;
        std::vector<int> pages;
    } cases[] = {
        {0, {"next", "prev"}, {0, 0}},
        {8, {"next", "prev"}, {0, 0}},
        {9, {"next", "next", "prev", "prev"}, {1, 0, 1, 0}},
        {17, {"prev", "prev", "next"}, {2, 1, 2}},
    };
    for (const auto& c : cases) {
        json list = json::array();
        for (int i = 0; i < c.pets; ++i) list.push_back({{"id", i + 1}});
        pushPets(list);
        // The cases share one game, so a page could carry over from the case before. The limit of
        // four clicks ends the loop even if paging never gets back to 0, and the assertion below
        // then reports it.
        for (int i = 0; i < 4 && pets().petListPage != 0; ++i) act("page", "next");  // the first page again
        ASSERT_EQ(pets().petListPage, 0) << c.pets;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            act("page", c.ids[i]);
            EXPECT_EQ(pets().petListPage, c.pages[i]) << c.pets << " pets, step " << i;
        }
    }
}

TEST_F(PetWindowTest, PickModeAndSkillPage) {
    pushPets(threePets());
    act("pick", "7001");
    act("pa-plus", "0");
    // Page 2 and the point added above are set up so that the second pick of the same pet has
    // something to keep and something to reset.
    act("skpage", "2");
    act("pick", "7001");  // the same pet keeps the allocation, the skill page goes back
    EXPECT_EQ(pets().attrAdd[0], 1);
    EXPECT_EQ(pets().petSkillPage, 0);
    // Another pet drops the pending points, since they were counted against the free points of the
    // pet picked before.
    act("pick", "7002");
    EXPECT_EQ(pets().attrAdd[0], 0);
    EXPECT_EQ(pets().selectedPetId, 7002);
    // The page is held between 0 and 3: 9 stops at 3 and -2 at 0. Text that is not a number ends
    // on page 0 too.
    for (const auto& [id, page] : std::vector<std::pair<std::string, int>>{{"9", 3}, {"-2", 0}, {"x", 0}, {"1", 1}}) {
        act("skpage", id);
        EXPECT_EQ(pets().petSkillPage, page) << id;
    }
    act("mode", "attrs");
    EXPECT_EQ(pets().petMode, 1);
    act("attr-scroll", "end");
    EXPECT_TRUE(pets().attrScrolled);
    // Going back to the info view also clears the scrolled mark, so the attribute view does not
    // open with a stale one.
    act("mode", "info");
    EXPECT_EQ(pets().petMode, 0);
    EXPECT_FALSE(pets().attrScrolled);
    act("close");
    EXPECT_FALSE(pets().petShown);
}

TEST_F(PetWindowTest, ActionsWithoutASelectedPetOnlyToast) {
    pushPets(threePets());
    const struct {
        const char* act;
        const char* id;
        const char* toast;
    } cases[] = {
        {"state", "", "Selecione um mascote."},
        {"follow", "", "Selecione um mascote."},
        {"mapshow", "", "Selecione um mascote."},
        {"rename", "", "Selecione um mascote para renomear."},
        {"release", "", "Selecione um mascote para soltar."},
        {"sk-del", "2:Uivo", "Selecione um mascote e uma habilidade."},
        {"sk-open", "4", "Selecione um mascote e uma habilidade."},
        {"sk-up", "1", "Selecione um mascote e uma habilidade."},
        {"pe-off", "880001", "Equipamento de mascote invalido."},
        {"pa-ok", "", "Nenhum mascote selecionado."},
    };
    for (const auto& c : cases) {
        // Several cases in a row expect the same text. Without clearing, the toast of the case
        // before would satisfy a click that shows nothing.
        game->hud->toastText.clear();
        act(c.act, c.id);
        EXPECT_EQ(toast(), c.toast) << c.act;
    }
    act("pick", "7001");
    // With a pet picked, the id itself has to be a positive number; zero, negative and non-numeric
    // ids get the same toasts as a missing pet.
    for (const char* bad : {"0", "-1", "abc"}) {
        game->hud->toastText.clear();
        act("sk-up", bad);
        EXPECT_EQ(toast(), "Selecione um mascote e uma habilidade.") << bad;
        // The toast is not cleared between the two clicks, but their texts differ, so this one
        // still has to replace the other.
        act("pe-off", bad);
        EXPECT_EQ(toast(), "Equipamento de mascote invalido.") << bad;
    }
    // Checked once after all the clicks: a refused action neither opens a question nor reaches the
    // service.
    EXPECT_FALSE(game->isModalOpen());
    for (const char* method : {"startPetFollow", "cancelPetFollow", "startPetShow", "petUpSkill", "petEquipOff",
                               "subPetConf", "petOpenSkill"})
        EXPECT_TRUE(sent(method).empty()) << method;
}

TEST_F(PetWindowTest, DirectCallsCarryTheSelectedPet) {
    pushPets(threePets());
    // The character walks with pet 7001 on the map.
    game->handleEvent({"onCreatePet", json::array({{{"cid", 101}, {"petData", {{"id", 7001}, {"resCode", 2100001}}}}})});
    // The map clicks below depend on this id: "mapshow" cancels the show for the pet that is
    // already out and starts it for a different one.
    ASSERT_EQ(game->player.petId, 7001);
    act("pick", "7001");  // following (state 1), shown on the map
    // The same button works both ways. Pet 7001 is following, so the click sends the cancel; for
    // 7003 further down the start is sent instead.
    act("state");
    act("mapshow");
    act("pick", "7003");
    act("follow");
    act("mapshow");
    act("pe-off", "880001");
    // Both times are read before the next click, so they belong to taking the equipment off: it
    // moves flyNotBefore more than 2.5 past the game time and plans a list refresh 0.4 after it.
    EXPECT_GT(game->inventoryState->flyNotBefore, game->gameTime + 2.5);
    EXPECT_NEAR(pets().petRefreshAt, game->gameTime + 0.4, 1e-9);
    act("sk-open", "3");  // a free slot opens without asking
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(sent("cancelPetFollow"), std::vector<json>{json::array({nullptr, 7001})});
    // The pet id goes out twice in this call, while the cancel above carries it once.
    EXPECT_EQ(sent("startPetFollow"), std::vector<json>{json::array({nullptr, 7003, 7003})});
    EXPECT_EQ(sent("cancelPetShow"), std::vector<json>{json::array({nullptr, 7001})});
    EXPECT_EQ(sent("startPetShow"), std::vector<json>{json::array({nullptr, 7003})});
    EXPECT_EQ(sent("petEquipOff"), std::vector<json>{json::array({nullptr, 7003, 880001})});
    EXPECT_EQ(sent("petOpenSkill"), std::vector<json>{json::array({nullptr, 7003, 3})});
}

TEST_F(PetWindowTest, AttributePointsNeverExceedTheFreeOnesAndSendOneCallEach) {
    pushPets(threePets());
    act("pick", "7001");  // 3 free points
    act("pa-ok");          // nothing handed out: nothing sent, no refresh
    EXPECT_EQ(pets().petRefreshAt, 0.0);
    // Switches the step to ten. The next click asks for 10 points on attribute 4 but gets the 3
    // that are free, which leaves nothing for attribute 0.
    act("pa-x10");
    act("pa-plus", "4");
    act("pa-plus", "0");
    EXPECT_EQ(pets().attrAdd[4], 3);
    EXPECT_EQ(pets().attrAdd[0], 0);
    // A second click switches back to steps of one. Attribute 4 then goes from 3 to 2, and the
    // click on 9, held to index 4, brings it back to 3.
    act("pa-x10");
    act("pa-minus", "4");
    act("pa-plus", "9");  // clamped to the last attribute
    // Attribute 0 has no points, so taking one away must not go below zero or free an extra point.
    act("pa-minus", "0");
    EXPECT_EQ(pets().attrAdd[4], 3);
    act("pa-minus", "-5");  // clamped to the first: nothing to take
    act("pa-plus", "1");    // all 3 points handed out already
    EXPECT_EQ(pets().attrAdd[1], 0);
    // Returns one point and gives it to attribute 1, so the final split is 1 on index 1 and 2 on
    // index 4, together the 3 free points.
    act("pa-minus", "4");
    act("pa-plus", "1");
    act("pa-ok");
    // The allocation is emptied as soon as it is sent, so a second confirmation cannot send the
    // same points again.
    EXPECT_EQ(pets().attrAdd, (std::array<int, 5>{}));
    EXPECT_GT(pets().petRefreshAt, 0.0);
    // One call per attribute with points, in index order: index 1 is "stamina" and index 4 is
    // "energy". Attributes at zero send nothing, and the pet id comes first here, without the
    // leading null of the other calls.
    EXPECT_EQ(sent("subPetConf"),
              (std::vector<json>{json::array({7001, {{"attr", "stamina"}, {"num", 1}}}),
                                 json::array({7001, {{"attr", "energy"}, {"num", 2}}})}));
}

TEST_F(PetWindowTest, PaidSlotAsksWithItsPriceAndSendsTheCurrencies) {
    // The two cases have opposite settings. The question names the gold kind alone, but the call
    // carries both gold and silver, each taken from its own setting.
    const struct {
        const char* settings;
        const char* slot;
        const char* asked;
        json currency;
    } cases[] = {
        {R"({"bagGoldPaper": false, "bagSilverPaper": true})", "4", "Abrir o slot 4 de magia (página P1) por 100 de moeda de ouro?",
         {{"gold", "coin"}, {"silver", "paper"}}},
        {R"({"bagGoldPaper": true, "bagSilverPaper": false})", "20", "Abrir o slot 20 de magia (página P4) por 8.000 de papel de ouro?",
         {{"gold", "paper"}, {"silver", "coin"}}},
    };
    // Grows with each case because the recorded calls outlive the game: after the second case,
    // sent() returns the calls of both.
    std::vector<json> expected;
    for (const auto& c : cases) {
        start(c.settings);
        pushPets(threePets());
        act("pick", "7001");
        act("sk-open", c.slot);
        ASSERT_TRUE(game->isModalOpen()) << c.slot;
        // The question puts a dot between thousands, as in 8.000, and names the page the slot is
        // on.
        EXPECT_NE(modalMessage(*game).find(c.asked), std::string::npos) << modalMessage(*game);
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_FALSE(game->isModalOpen());
        expected.push_back(json::array({nullptr, 7001, std::stoi(c.slot), {{"bagCurrency", c.currency}}}));
        EXPECT_EQ(sent("petOpenSkill"), expected);  // read before the next game replaces this one
    }
}

TEST_F(PetWindowTest, SkillUpgradeAndForgetConfirmFirstAndIgnoreAQuickSecondClick) {
    pushPets(threePets());
    act("pick", "7001");
    // The id carries the skill's number and name, split by a colon. The name appears in the
    // question, and the quotes around it are escaped for the markup.
    act("sk-up", "2:Uivo");
    EXPECT_NE(modalMessage(*game).find("Deseja aprimorar &quot;Uivo&quot; para o proximo nivel?"), std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // Cleared so that the empty toast below proves the second click stayed silent.
    game->hud->toastText.clear();
    act("sk-up", "2:Uivo");  // within 0.7 s of the first: nothing at all
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(toast().empty());
    // Without a name after the number, the question falls back to general wording, and the call
    // still goes out with the number.
    act("sk-del", "5");
    EXPECT_NE(modalMessage(*game).find("esqueca esta habilidade?"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_GT(game->world->sysSayToastUntil, game->gameTime + 3.5);
    // A name with angle brackets has to be shown as text. Unescaped, it would be read as an
    // element of the dialog.
    act("sk-del", "2:<Uivo>");
    EXPECT_NE(modalMessage(*game).find("esqueca &quot;&lt;Uivo&gt;&quot;?"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    // The first upgrade was cancelled and the second click ignored, so nothing may have been sent.
    // The forget calls below carry the skill's number without its name.
    EXPECT_TRUE(sent("petUpSkill").empty());
    EXPECT_EQ(sent("petDelSkill"),
              (std::vector<json>{json::array({nullptr, 7001, 5}), json::array({nullptr, 7001, 2})}));
}

TEST_F(PetWindowTest, RenameSendsTheTrimmedNameAndReportsTheAnswer) {
    pushPets(threePets());
    act("pick", "7001");
    act("rename");
    ASSERT_TRUE(game->isModalOpen());
    typeInModal("      ");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(game->isModalOpen());  // only spaces: stays open, nothing sent
    typeInModal("  Rex  ");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(sent("changePetName"), std::vector<json>{json::array({nullptr, 7001, "Rex"})});

    // A failed rename shows its toast without asking for the list again; the request count goes up
    // only after the success that follows.
    result("changePetName", json{{"ok", false}});
    EXPECT_EQ(toast(), "Nao foi possivel renomear o mascote.");
    EXPECT_EQ(sent("initViewPetMngP").size(), 0u);
    result("changePetName", json{{"ok", true}});
    // The answer holds no name, so the text uses the trimmed one kept from the request.
    EXPECT_EQ(toast(), "Mascote renomeado para \"Rex\".");
    EXPECT_EQ(sent("initViewPetMngP").size(), 1u);
    // A text from the service replaces the window's own message. It is cleared once used, so it
    // cannot turn up again with a later answer.
    say("Nome alterado.");
    result("changePetName", json{{"ok", true}});
    EXPECT_EQ(toast(), "Nome alterado.");
    EXPECT_TRUE(game->characterState->lastSayText.empty());
}

TEST_F(PetWindowTest, MapShowAnswers) {
    // An empty message with a false flag falls back to the default text. A message is shown even
    // if the flag is a string, while a numeric flag without a message and a bare false show
    // nothing.
    const struct {
        const char* result;
        const char* toast;
    } cases[] = {
        {R"({"flag": false, "message": ""})", "Nao foi possivel invocar o mascote."},
        {R"({"flag": false, "message": "Longe demais."})", "Longe demais."},
        {R"({"flag": "no", "message": "Passeando."})", "Passeando."},
        {R"({"flag": 0})", ""},
        {R"(false)", ""},
    };
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        result("startPetShow", json::parse(c.result));
        EXPECT_EQ(toast(), c.toast) << c.result;
    }
}

TEST_F(PetWindowTest, SkillAndEquipmentAnswersRefreshOnlyAnOpenWindow) {
    // The window has not been opened yet, so the answer must not plan a refresh and the time stays
    // at 0.
    result("petOpenSkill", json{{"ok", true}});
    EXPECT_EQ(pets().petRefreshAt, 0.0);
    game->openPet();
    result("petUpSkill", json{{"ok", true}});
    EXPECT_NEAR(pets().petRefreshAt, game->gameTime + 0.05, 1e-9);
    // The failure has its own toast, yet still plans a refresh, and its 0.2 replaces the 0.05 set
    // by the answer before.
    result("petEquipOn", json{{"ok", false}});
    EXPECT_EQ(toast(), "Nao foi possivel colocar o equipamento no mascote.");
    EXPECT_NEAR(pets().petRefreshAt, game->gameTime + 0.2, 1e-9);
    // An answer without an "ok" field counts as a success.
    result("petEquipOn", json::object());
    EXPECT_EQ(toast(), "Equipamento colocado no mascote.");
}

// The release's answers, from the confirmation through the password prompt.
TEST_F(PetWindowTest, ReleaseStages) {
    // The text decides before "ok" does. "alma" refuses the release even with ok true, "senha"
    // opens the password prompt with either value, and without a text "ok" alone decides. Capital
    // letters make no difference.
    const struct {
        const char* what;
        const char* say;
        json answer;
        const char* toast;  // empty: the password prompt opens
        bool released;
    } firstAnswers[] = {
        {"plain success", "", json{{"ok", true}}, "Mascote \"Lobo Cinza\" descartado.", true},
        {"plain failure", "", json{{"ok", false}}, "Nao foi possivel descartar o mascote.", false},
        {"refusal with a reason", "Mascote com ALMA ligada.", json{{"ok", false}}, "Mascote com ALMA ligada.", false},
        {"alma wins over senha", "alma e senha", json{{"ok", true}}, "alma e senha", false},
        {"success asking the password", "Informe a SENHA.", json{{"ok", true}}, "", false},
        {"failure asking the password", "senha necessaria", json{{"ok", false}}, "", false},
    };
    pushPets(threePets());
    act("pick", "7003");
    act("release");
    // This pet's name contains markup, which the question must show as plain characters.
    EXPECT_NE(modalMessage(*game).find("Descartar &quot;&lt;b&gt;Tigre&lt;/b&gt;&quot;?"), std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    act("pick", "7001");
    for (const auto& c : firstAnswers) {
        game->hud->toastText.clear();
        // The log keeps growing over the cases, so each one compares with the count from before
        // its own click. A completed release adds exactly one list request.
        const std::size_t asked = sent("initViewPetMngP").size();
        act("release");
        EXPECT_NE(modalMessage(*game).find("Descartar &quot;Lobo Cinza&quot;?"), std::string::npos);
        ASSERT_TRUE(clickModal(*game, "go")) << c.what;
        EXPECT_EQ(pets().releaseStage, 1);
        // The text has to arrive before the result, because the result is judged by the last text
        // received.
        if (*c.say) say(c.say);
        result("delPetByClient", c.answer);
        // The stage returns to 0 even when the prompt opens: the first call has been answered, and
        // the next one starts when the password is confirmed.
        EXPECT_EQ(pets().releaseStage, 0) << c.what;
        EXPECT_EQ(toast(), c.toast) << c.what;
        EXPECT_EQ(sent("initViewPetMngP").size(), asked + (c.released ? 1 : 0)) << c.what;
        EXPECT_EQ(game->isModalOpen(), !*c.toast) << c.what;
        // Closes the password prompt, so that the next case starts from the release question.
        if (game->isModalOpen()) ASSERT_TRUE(clickModal(*game, "cancel"));
    }
    game->hud->toastText.clear();
    result("delPetByClient", json{{"ok", true}});  // late duplicate at stage 0
    EXPECT_TRUE(toast().empty());
    EXPECT_EQ(sent("delPetByClient").size(), std::size(firstAnswers));  // the cancelled one sent nothing
}

TEST_F(PetWindowTest, ValuablePetAsksForThePasswordOnce) {
    // The second answer follows the same pattern as the first: with ok true, a text saying the
    // password is wrong or invalid still counts as a refusal, in capitals or not.
    const struct {
        const char* what;
        const char* say;
        json answer;
        const char* toast;
        bool accepted;
    } secondAnswers[] = {
        {"accepted", "", json{{"ok", true}}, "Mascote \"Fênix\" descartado.", true},
        {"refused", "", json{{"ok", false}}, "Senha de seguranca incorreta.", false},
        {"ok but wrong", "Senha Errada.", json{{"ok", true}}, "Senha Errada.", false},
        {"ok but invalid", "senha INVALIDA", json{{"ok", true}}, "senha INVALIDA", false},
    };
    pushPets(threePets());
    act("pick", "7002");
    for (const auto& c : secondAnswers) {
        // Set to true so that the check after the first answer shows the request for a password
        // really takes the approval back.
        game->marketState->securityPasswordOk = true;
        act("release");
        ASSERT_TRUE(clickModal(*game, "go"));
        say("Informe a senha de seguranca.");
        result("delPetByClient", json{{"ok", false}});
        EXPECT_FALSE(game->marketState->securityPasswordOk) << c.what;
        ASSERT_TRUE(game->isModalOpen()) << c.what;
        const std::string asked = game->characterState->modalDoc->GetInnerRML();
        EXPECT_NE(asked.find("id=\"m-in\" class=\"text\" type=\"password\""), std::string::npos) << asked;
        ASSERT_TRUE(clickModal(*game, "go"));  // empty password: stays open
        EXPECT_TRUE(game->isModalOpen());
        typeInModal(" 1234 ");
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_FALSE(game->isModalOpen());
        // Stage 2 marks the call that carries the password, so its answer is read as accepted or
        // refused and not as another request for one.
        EXPECT_EQ(pets().releaseStage, 2);
        if (*c.say) say(c.say);
        result("delPetByClient", c.answer);
        EXPECT_EQ(toast(), c.toast) << c.what;
        // The approval returns only with an accepted password; after the three refusals it stays
        // false.
        EXPECT_EQ(game->marketState->securityPasswordOk, c.accepted) << c.what;
        EXPECT_EQ(pets().releaseStage, 0);
    }
    const std::vector<json> calls = sent("delPetByClient");
    // Two calls per case, one without the password and one with it, so 8 for the four cases. The
    // confirmation with an empty field must not add a ninth.
    ASSERT_EQ(calls.size(), 2 * std::size(secondAnswers));
    EXPECT_EQ(calls[0], json::array({nullptr, 7002}));
    EXPECT_EQ(calls[1], json::array({nullptr, 7002, " 1234 "}));  // the password is sent as typed
}

// Answers of any shape to every method the window handles: nothing thrown,
// a release in progress still ends, the list untouched.
TEST_F(PetWindowTest, HostileAnswersAreHandled) {
    pushPets(threePets());
    act("pick", "7001");
    // Each of the seven methods gets all ten values, so 70 rounds: wrong types, huge numbers,
    // empty containers and an answer nested inside another.
    const char* const values[] = {"null", "1e308", "-1e308", "\"\"", "[]", "[false]", R"({"ok": "no"})",
                                  R"({"flag": 1e308, "message": 1e308})", R"({"message": ["x"]})",
                                  R"({"success": null, "result": {"ok": false}})"};
    for (const char* method : {"petUpSkill", "petOpenSkill", "changePetName", "startPetShow", "cancelPetShow",
                               "petEquipOn", "delPetByClient"}) {
        for (const char* text : values) {
            const json value = json::parse(text);
            // Every round starts with a release waiting at stage 1, so answers to other methods
            // are also handled while one is pending.
            act("release");
            ASSERT_TRUE(clickModal(*game, "go"));
            game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", false}, {"result", value}}});
            // The same value comes once as a failure and once as a success. For the release, the
            // first answer may already end it, which makes the second one a late duplicate.
            game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", true}, {"result", value}}});
            if (game->isModalOpen()) ASSERT_TRUE(clickModal(*game, "cancel"));
            // The release must have ended through its own odd answers. For the other methods it is
            // still pending, so a plain failure ends it before the next round.
            if (std::string(method) == "delPetByClient") EXPECT_EQ(pets().releaseStage, 0) << text;
            else result("delPetByClient", json{{"ok", false}});
        }
    }
    EXPECT_EQ(idsOf(pets().pets), (std::vector<std::int64_t>{7002, 7001, 7003}));
}

// Against the service's own answers: the list arrives, a rename and the
// release of a valuable pet go through, and the refreshed list shows them.
TEST_F(PetServiceTest, OpenRenameAndReleaseAgainstTheService) {
    game->openPet();
    // The list arrives asynchronously, so the test runs the game until it is there. No pet is a
    // favourite in this order, which leaves ascending ids.
    ASSERT_TRUE(pumpUntil([&] { return petCount() == 3; })) << pets().pets.dump();
    EXPECT_EQ(idsOf(pets().pets), (std::vector<std::int64_t>{7001, 7002, 7003}));

    game->petAction("pick", "7002");
    game->petAction("rename", "");
    typeInModal("Rex");
    ASSERT_TRUE(clickModal(*game, "go"));
    ASSERT_TRUE(pumpUntil([&] { return toast() == "Mascote renomeado para \"Rex\"."; })) << toast();
    // The toast comes from the rename's answer, but the name in the list changes only with the
    // refresh after it, so this needs a wait of its own.
    ASSERT_TRUE(pumpUntil([&] {
        const json* pet = game->findPet(7002);
        return pet && pet->value("name", "") == "Rex";
    }));

    game->petAction("pick", "7003");
    game->petAction("release", "");
    ASSERT_TRUE(clickModal(*game, "go"));
    // An open dialog alone is not enough to go by. Stage 0 shows that the first call was answered,
    // so the button found belongs to the password prompt and not to the release question.
    ASSERT_TRUE(pumpUntil([&] { return modalElement(*game, "go") && pets().releaseStage == 0; }));
    typeInModal("807092");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The pet leaves the list only when the refreshed list arrives, so the count shows that the
    // service itself removed it.
    ASSERT_TRUE(pumpUntil([&] { return petCount() == 2; })) << toast();
    EXPECT_EQ(toast(), "Mascote \"Dragão Sagrado\" descartado.");
    EXPECT_EQ(game->findPet(7003), nullptr);
    const std::vector<json> releases = callsOf("delPetByClient");
    ASSERT_EQ(releases.size(), 2u);
    // The service records whether the password was right. The first call carried none, so the
    // field is missing there, and the second has it as true.
    EXPECT_FALSE(releases[0].contains("passwordOk"));
    EXPECT_EQ(releases[1].value("passwordOk", false), true);
}

}  // namespace
}  // namespace qz::test
