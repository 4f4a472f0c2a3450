// The guild tabs' building blocks and the home and members tabs, built from
// guild views handed to the panel the way its answers hand them over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/guild/Clan.h"
#include "panels/guild/GuildEmblem.h"

namespace qz::test::clan_markup {
namespace {

using json = nlohmann::json;

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A member row: online or not, its rank, its name.
json member(const std::string& name, bool online, int rank = 6, int id = 0) {
    return {{"name", name}, {"status", online ? 1 : 0}, {"rank", rank}, {"id", id}, {"normalContrib", 10}};
}

json viewWith(const json& extra) {
    json v = {{"viewer", {{"guildId", 7}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    return v;
}

TEST(ClanBlocks, EmptyCardAndSectionTitle) {
    Clan clan;
    EXPECT_EQ(clan.emptyCard("Nada aqui", 26, 350, 708),
              boxDivStyled("card2", 26, 350, 708, 40, "") +
                  fitTextDiv("Nada aqui", 38, 350, 684, 40, 11.5f, "#d8dce6", "center", false));
    EXPECT_EQ(guildSectionTitle("Membros", 26, 84, 470),
              fitTextDiv("Membros", 26, 84, 470, 20, 12.5f, "#f2d27a", "left", true) +
                  "<div class=\"hline\" style=\"" + plainBoxStyle(26, 105, 470, 1) + "\"></div>");
}

TEST(ClanBlocks, MemberNames) {
    struct Case {
        const char* what;
        json row;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"note before its bar", {{"note", "Ana|x"}, {"name", "Outra"}}, "Ana"},
        {"note without a bar", {{"note", "Bia"}}, "Bia"},
        {"note beginning with a bar hides the name", {{"note", "|x"}, {"name", "Outra"}}, ""},
        {"name without note", {{"name", "Caio"}, {"cid", 5}}, "Caio"},
        {"neither: the character id", {{"cid", 12}, {"id", 99}}, "Membro 12"},
        {"cid 0: the row id", {{"cid", 0}, {"id", 99}}, "Membro 99"},
        {"nothing at all", json::object(), "Membro 0"},
        {"not an object", json::array({1}), "Membro 0"},
    };
    Clan clan;
    for (const Case& c : cases) EXPECT_EQ(clan.memberName(c.row), c.shown) << c.what;
}

TEST(ClanBlocks, PagerEndsAndPosition) {
    Clan clan;
    EXPECT_EQ(clan.pager("mp", 0, 1, 261, 428), "");
    EXPECT_EQ(clan.pager("mp", 0, 0, 261, 428), "");
    struct Case {
        int page, count;
        const char* position;
        bool prevOn, nextOn;
    };
    for (const Case& c : {Case{0, 3, "1 / 3", false, true}, Case{1, 3, "2 / 3", true, true},
                          Case{2, 3, "3 / 3", true, false}}) {
        const std::string out = clan.pager("dp", c.page, c.count, 261, 428);
        EXPECT_EQ(out.find(guildButton("dp", "-1", "\u2039", 197, 428, 28, c.prevOn ? "b" : "b off", 22)), 0u)
            << c.position;
        EXPECT_NE(out.find(">" + std::string(c.position) + "</div>"), std::string::npos) << out;
        EXPECT_NE(out.find(guildButton("dp", "1", "\u203a", 297, 428, 28, c.nextOn ? "b" : "b off", 22)),
                  std::string::npos)
            << c.position;
    }
}

TEST(ClanBlocks, ArtGridCellsRowsAndSelection) {
    const std::string out = guildArtGrid("art-12", "em-art", 10, 20, 436, 11);
    const float side = 376.0f / 11.0f;
    EXPECT_EQ(countOf(out, "class=\"tile"), 42u);
    EXPECT_EQ(countOf(out, "class=\"tile on\""), 1u);
    EXPECT_EQ(countOf(out, "data-act=\"em-art\""), 42u);
    // The first cell, the 12th (first of the second row, selected) and the last (ninth of the fourth row).
    EXPECT_NE(out.find("<div class=\"tile\" style=\"" + plainBoxStyle(10, 20, side, side) + "\"></div>"
                       "<img src=\"img/clan/art-01.png\" style=\"" + plainBoxStyle(13, 23, side - 6, side - 6) + "\"/>" +
                       hitButtonAt("em-art", "art-01", 10, 20, side, side)),
              std::string::npos);
    EXPECT_NE(out.find("<div class=\"tile on\" style=\"" + plainBoxStyle(10, 20 + (side + 6), side, side)), std::string::npos);
    EXPECT_NE(out.find(hitButtonAt("em-art", "art-42", 10 + 8 * (side + 6), 20 + 3 * (side + 6), side, side)),
              std::string::npos);
    EXPECT_EQ(out.find("art-43"), std::string::npos);
}

TEST(ClanBlocks, RankTitles) {
    Clan clan;
    clan.storeView(viewWith({{"guildRank", {{"2", {{"name", "Oficial"}}}, {"3", {{"name", ""}}}, {"4", 5}}}}));
    struct Case {
        json row;
        const char* title;
    };
    for (const Case& c : {Case{{{"rank", 2}}, "Oficial"}, Case{{{"rank", 2.9}}, "Oficial"},
                          Case{{{"rank", 3}}, "Cargo 3"}, Case{{{"rank", 4}}, "Cargo 4"},
                          Case{json::object(), "Cargo 6"}, Case{{{"rank", -1}}, "Cargo -1"},
                          Case{{{"rank", 1e300}}, "Cargo 9223372036854775807"}})
        EXPECT_EQ(clan.rankTitle(c.row), c.title) << c.row.dump();
}

// ---- home tab --------------------------------------------------------------

TEST(ClanHomeTab, ABareViewStillShowsEveryPieceWithItsDefaults) {
    Clan clan;
    clan.storeView(viewWith({}));
    const std::string out = clan.overviewTab();
    for (const std::string& part :
         {std::string(">Clã</div>"), std::string(">Líder: -</div>"), std::string(">Seu cargo: -</div>"),
          std::string(">Bem-vindo ao clã.</div>"), std::string(">1</div>"), std::string(">0 / 30</div>"),
          std::string(">Guardião da Yggdrasil</div>"), std::string(">Nível 50</div>"), std::string(">0 / 1 HP</div>"),
          std::string(">Membros (0 online de 0)</div>"), std::string(">Nenhum membro sincronizado.</div>"),
          guildButton("attack", "", "Sem ataques hoje", 504, 270, 218, "off", 30),
          guildButton("tab", "members", "Ver todos", 638, 318, 96, "b", 22),
          guildButton("leave", "", "Sair do clã", 504, 318, 126, "red", 22),
          guildEmblemBox(json::object(), 38, 98, 100, 116)})
        EXPECT_NE(out.find(part), std::string::npos) << part;
    EXPECT_EQ(countOf(out, ">0</div>"), 4u) << "EXP, funds, attacks and victories";
    EXPECT_EQ(out.find("barfill"), std::string::npos);
    EXPECT_EQ(out.find("Editar aviso"), std::string::npos) << "only managers edit the notice";
}

TEST(ClanHomeTab, GuardianBarAndAttackButton) {
    struct Case {
        json ygg;
        const char* hpLine;
        float fill;  // 0: no fill box
        const char* attacks;
        bool canAttack;
    };
    const std::vector<Case> cases = {
        {{{"hp", 500}, {"maxHp", 1000}, {"attacksRemaining", "2"}}, "500 / 1000 HP", 108, "2", true},
        {{{"hp", 5000}, {"maxHp", 1000}}, "5000 / 1000 HP", 216, "0", false},
        {{{"hp", -30}, {"maxHp", 1000}}, "0 / 1000 HP", 0, "0", false},
        {{{"hp", 1}, {"maxHp", 0}, {"attacksRemaining", "muitos"}}, "1 / 1 HP", 216, "muitos", false},
    };
    for (const Case& c : cases) {
        Clan clan;
        clan.storeView(viewWith({{"yggdrasil", c.ygg}}));
        const std::string out = clan.overviewTab();
        EXPECT_NE(out.find(">" + std::string(c.hpLine) + "</div>"), std::string::npos) << c.ygg.dump();
        const std::string fill = "<div class=\"barfill\" style=\"" + plainBoxStyle(505, 147, c.fill, 10);
        EXPECT_EQ(out.find(fill) != std::string::npos, c.fill > 0) << c.ygg.dump();
        EXPECT_EQ(countOf(out, "barfill"), c.fill > 0 ? 1u : 0u) << c.ygg.dump();
        EXPECT_NE(out.find(fitTextDiv(c.attacks, 674, 188, 48, 18, 13, "#ffe28a", "right", true)), std::string::npos);
        EXPECT_NE(out.find(c.canAttack ? guildButton("attack", "", "Enfrentar Guardião", 504, 270, 218, "", 30)
                                       : guildButton("attack", "", "Sem ataques hoje", 504, 270, 218, "off", 30)),
                  std::string::npos)
            << c.ygg.dump();
    }
}

TEST(ClanHomeTab, OnlineMembersFirstInTheirOrderAndOnlyEight) {
    json rows = json::array();
    for (int i = 0; i < 10; ++i) rows.push_back(member("M" + std::to_string(i), i == 2 || i == 5 || i == 9));
    rows[4]["status"] = "";   // blank text: offline
    rows[6]["status"] = false;
    rows[7].erase("status");
    Clan clan;
    clan.storeView(viewWith({{"memberRows", rows}}));
    const std::string out = clan.overviewTab();
    EXPECT_NE(out.find(">Membros (3 online de 10)</div>"), std::string::npos);
    std::vector<std::size_t> at;
    for (const char* name : {">M2<", ">M5<", ">M9<", ">M0<", ">M1<", ">M3<", ">M4<", ">M6<"}) {
        at.push_back(out.find(name));
        ASSERT_NE(at.back(), std::string::npos) << name;
    }
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << i;
    EXPECT_EQ(out.find(">M7<"), std::string::npos);
    EXPECT_EQ(out.find(">M8<"), std::string::npos);
    EXPECT_EQ(countOf(out, "class=\"dot on\""), 3u);
    // Two columns, striped by pairs: the third shown row starts the second
    // line at the left; the fourth line ends inside the card.
    EXPECT_NE(out.find("<div class=\"row alt\" style=\"" + plainBoxStyle(26, 378, 349, 26)), std::string::npos);
    EXPECT_NE(out.find("<div class=\"row alt\" style=\"" + plainBoxStyle(385, 434, 349, 26)), std::string::npos);
    EXPECT_NE(out.find("<div class=\"row\" style=\"" + plainBoxStyle(385, 350, 349, 26)), std::string::npos);
}

TEST(ClanHomeTab, ManagerLeaderAndEmblemSource) {
    const json guildEmblem = {{"symbol", "crown"}}, ownEmblem = {{"symbol", "art-03"}};
    Clan clan;
    clan.storeView({{"viewer", {{"guildId", 7}, {"canManage", 1}, {"isLeader", true}}},
                    {"myGuild", {{"name", "Lobos"}, {"ln", "Rurik"}, {"notice", ""}, {"guildInfo", "Olá"},
                                 {"emblem", guildEmblem}}},
                    {"emblem", ownEmblem}});
    const std::string out = clan.overviewTab();
    EXPECT_NE(out.find(guildButton("notice", "", "Editar aviso", 378, 220, 92, "b", 22)), std::string::npos);
    EXPECT_NE(out.find(guildButton("leave", "", "Encerrar / sair", 504, 318, 126, "red", 22)), std::string::npos);
    EXPECT_NE(out.find(">Líder: Rurik</div>"), std::string::npos);
    EXPECT_NE(out.find(">Olá</div>"), std::string::npos) << "an empty notice gives way to the guild info";
    EXPECT_NE(out.find(guildEmblemBox(ownEmblem, 38, 98, 100, 116)), std::string::npos);
    EXPECT_EQ(out.find(guildEmblemBox(guildEmblem, 38, 98, 100, 116)), std::string::npos);
}

// ---- members tab -----------------------------------------------------------

json members(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i) rows.push_back(member("P" + std::to_string(i), i % 2 == 0, 1 + i % 6, 500 + i));
    return rows;
}

TEST(ClanMembersTab, ManagersSeeRemoveOnLowerRanksAndTheApplications) {
    struct Case {
        const char* what;
        json viewer;
        std::vector<int> ranks;   // -1: no rank
        std::vector<bool> removable;
    };
    const std::vector<Case> cases = {
        {"rank 2 manager", {{"guildId", 7}, {"canManage", true}, {"rank", 2}}, {1, 2, 3, 6, -1},
         {false, false, true, true, true}},
        {"manager without a rank counts as 6", {{"guildId", 7}, {"canManage", 1}}, {1, 6, 7, -1},
         {false, false, true, false}},
        {"member who cannot manage", {{"guildId", 7}, {"canManage", 0}, {"rank", 1}}, {2, 6}, {false, false}},
    };
    for (const Case& c : cases) {
        json rows = json::array();
        for (std::size_t i = 0; i < c.ranks.size(); ++i) {
            json row = member("R" + std::to_string(i), false, c.ranks[i], 700 + static_cast<int>(i));
            if (c.ranks[i] < 0) row.erase("rank");
            rows.push_back(row);
        }
        Clan clan;
        clan.storeView({{"viewer", c.viewer}, {"memberRows", rows},
                        {"applications", json::array({member("Lia", false, 6, 901)})}});
        const std::string out = clan.membersTab();
        const bool manage = c.viewer.value("canManage", json(false)) == json(true) ||
                            c.viewer.value("canManage", json(false)) == json(1);
        const float w = manage ? 470 : 708;
        for (std::size_t i = 0; i < c.ranks.size(); ++i) {
            const std::string kick = guildButton("kick", std::to_string(700 + i), "Remover", w - 48,
                                                 132 + 28.0f * i + 2, 68, "b", 21);
            EXPECT_EQ(out.find(kick) != std::string::npos, c.removable[i]) << c.what << " row " << i;
        }
        EXPECT_NE(out.find("<div class=\"row\" style=\"" + plainBoxStyle(26, 132, w, 25)), std::string::npos) << c.what;
        EXPECT_EQ(out.find("Inscrições (") != std::string::npos, manage) << c.what;
        EXPECT_EQ(out.find("review-accept") != std::string::npos, manage) << c.what;
    }
}

TEST(ClanMembersTab, PagesOfTenAndTheStoredPage) {
    Clan clan;
    clan.storeView(viewWith({{"memberRows", members(25)}}));
    std::string out = clan.membersTab();
    EXPECT_NE(out.find(">Membros do clã (25)</div>"), std::string::npos);
    EXPECT_NE(out.find(">1 / 3</div>"), std::string::npos);
    EXPECT_EQ(countOf(out, "class=\"dot"), 10u);
    clan.action("mp", "7");
    out = clan.membersTab();
    EXPECT_EQ(clan.memberPage, 2) << "the view brings the page back to the last one";
    EXPECT_NE(out.find(">3 / 3</div>"), std::string::npos);
    EXPECT_EQ(countOf(out, "class=\"dot"), 5u);
    EXPECT_NE(out.find(">P20<"), std::string::npos);
    // Stripes follow the place on the page: the first row of the last page is plain.
    EXPECT_NE(out.find("<div class=\"row\" style=\"" + plainBoxStyle(26, 132, 708, 25)), std::string::npos);
    EXPECT_NE(out.find("<div class=\"row alt\" style=\"" + plainBoxStyle(26, 160, 708, 25)), std::string::npos);
    clan.action("mp", "-1");
    clan.action("mp", "1");
    clan.action("mp", "quatro");
    clan.membersTab();
    EXPECT_EQ(clan.memberPage, 2);

    Clan few;
    few.storeView(viewWith({{"memberRows", members(10)}}));
    out = few.membersTab();
    EXPECT_EQ(out.find("data-act=\"mp\""), std::string::npos) << "one page: no switcher";
    Clan none;
    none.storeView(viewWith({}));
    out = none.membersTab();
    EXPECT_NE(out.find(">Nenhum membro sincronizado.</div>"), std::string::npos);
    EXPECT_EQ(none.memberPage, 0);
}

TEST(ClanMembersTab, ApplicationsColumn) {
    json apps = json::array();
    for (int i = 0; i < 8; ++i) apps.push_back(member("A" + std::to_string(i), false, 6, 900 + i));
    Clan clan;
    clan.storeView({{"viewer", {{"guildId", 7}, {"canManage", true}}}, {"applications", apps}});
    std::string out = clan.membersTab();
    EXPECT_NE(out.find(">Inscrições (8)</div>"), std::string::npos);
    EXPECT_EQ(countOf(out, "data-act=\"review-accept\""), 6u);
    EXPECT_NE(out.find(guildButton("review-accept", "905", "Aceitar", 524, 124 + 56 * 5 + 24, 93, "", 22)),
              std::string::npos);
    EXPECT_NE(out.find(guildButton("review-reject", "905", "Recusar", 625, 124 + 56 * 5 + 24, 93, "red", 22)),
              std::string::npos);
    EXPECT_EQ(out.find(">A6<"), std::string::npos);

    Clan empty;
    empty.storeView({{"viewer", {{"guildId", 7}, {"canManage", true}}}});
    out = empty.membersTab();
    EXPECT_NE(out.find(">Inscrições (0)</div>"), std::string::npos);
    EXPECT_NE(out.find(wrapTextDiv("Nenhuma inscrição aguardando análise.", 518, 126, 206, 40, 11, "#b9c4d0", "left")),
              std::string::npos);
}


// ---- guild list and founding form ------------------------------------------

json guilds(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"gid", 10 + i}, {"name", "G" + std::to_string(i)}, {"leaderName", "L"}, {"level", 2},
                        {"memberNumber", 5}, {"memLimit", 30}});
    return list;
}

TEST(ClanListTab, PagesOfEightOrSixAndTheApplyButtons) {
    struct Case {
        const char* what;
        json viewer;
        int pageAsked;
        int pageKept;
        const char* position;
        int cards;
        float top;
    };
    const std::vector<Case> cases = {
        {"no application: pages of 8", {{"guildId", 0}}, 5, 2, "3 / 3", 1, 84},
        {"a negative page", {{"guildId", 0}}, -4, 0, "1 / 3", 8, 84},
        {"an application pending: pages of 6", {{"guildId", 0}, {"hasApplication", 1}, {"appliedGuildId", 21}}, 1, 1,
         "2 / 3", 6, 126},
    };
    for (const Case& c : cases) {
        Clan clan;
        clan.storeView({{"viewer", c.viewer}, {"guildList", guilds(17)}});
        clan.action("dp", std::to_string(c.pageAsked));
        const std::string out = clan.directoryTab();
        EXPECT_EQ(clan.guildListPage, c.pageKept) << c.what;
        EXPECT_NE(out.find(">" + std::string(c.position) + "</div>"), std::string::npos) << c.what;
        EXPECT_EQ(countOf(out, "data-act=\"apply\""), static_cast<std::size_t>(c.cards)) << c.what;
        EXPECT_NE(out.find("<div class=\"card2\" style=\"" + plainBoxStyle(26, c.top, 349, 76)), std::string::npos)
            << c.what;
        const bool pending = c.top > 84;
        EXPECT_EQ(out.find("Cancelar inscrição") != std::string::npos, pending) << c.what;
        EXPECT_EQ(countOf(out, "class=\"gbtn off\" data-act=\"apply\""), pending ? 6u : 0u) << c.what;
    }
    // The guild applied to reads "Pendente" (gid 21 is the last card of the second page).
    Clan clan;
    clan.storeView({{"viewer", {{"hasApplication", true}, {"appliedGuildId", 21}}}, {"guildList", guilds(17)}});
    clan.action("dp", "1");
    EXPECT_NE(clan.directoryTab().find(guildButton("apply", "21", "Pendente", 624, 126 + 84 * 2 + 24, 100, "off", 28)),
              std::string::npos);
}

TEST(ClanListTab, MembersSeeTheirGuildAndUnnamedGuildsTheirNumber) {
    json list = guilds(2);
    list.push_back({{"gid", 0}, {"id", 12}});
    Clan clan;
    clan.storeView({{"viewer", {{"guildId", 11}, {"appliedGuildId", 10}}}, {"guildList", list}});
    std::string out = clan.directoryTab();
    EXPECT_EQ(out.find("data-act=\"apply\""), std::string::npos) << "members apply nowhere";
    EXPECT_NE(out.find(fitTextDiv("Seu clã", 624, 110, 100, 22, 12, "#7fe0a0", "center", true)), std::string::npos);
    EXPECT_NE(out.find(fitTextDiv("", 265, 110, 100, 22, 12, "#7fe0a0", "center", true)), std::string::npos);
    EXPECT_NE(out.find(">Clã 12</div>"), std::string::npos);
    EXPECT_EQ(out.find("data-act=\"dp\""), std::string::npos) << "one page: no switcher";

    Clan outsider;
    outsider.storeView({{"viewer", json::object()}, {"guildList", list}});
    EXPECT_NE(outsider.directoryTab().find(guildButton("apply", "12", "Inscrever", 265, 192, 100, "", 28)),
              std::string::npos);

    Clan empty;
    empty.storeView({{"viewer", {{"hasApplication", "sim"}}}});
    out = empty.directoryTab();
    EXPECT_NE(out.find("Cancelar inscrição"), std::string::npos);
    EXPECT_NE(out.find(empty.emptyCard("Nenhum clã criado ainda. Você pode fundar o primeiro na aba Criar clã.", 26,
                                       126, 708)),
              std::string::npos);
}

TEST(ClanCreateTab, PreviewCaptionNameFieldAndButton) {
    Clan clan;
    clan.storeView({{"viewer", json::object()}});
    std::string out = clan.createTab();
    EXPECT_NE(out.find(guildEmblemLayers(GuildEmblem{}, 91.66f, 126, 118.68f, 138)), std::string::npos);
    EXPECT_NE(out.find(">Emblema clássico</div>"), std::string::npos);
    EXPECT_NE(out.find("<button class=\"field hit\" data-act=\"create-name\" data-id=\"\" style=\"" +
                       plainBoxStyle(38, 318, 210, 28) + "\">Toque para digitar...</button>"),
              std::string::npos);
    EXPECT_NE(out.find(guildButton("create", "", "Criar clã", 38, 360, 226, "off", 32)), std::string::npos);
    EXPECT_EQ(countOf(out, "data-act=\"cr-art\""), 42u);

    clan.action("cr-art", "art-07");
    out = clan.createTab();
    GuildEmblem art;
    art.symbol = "art-07";
    EXPECT_NE(out.find(guildEmblemLayers(art, 91, 135, 120, 120)), std::string::npos);
    EXPECT_NE(out.find(">" + emblemLabel("art-07") + "</div>"), std::string::npos);
    EXPECT_NE(out.find("<div class=\"tile on\""), std::string::npos);
    EXPECT_NE(emblemLabel("art-07"), "art-07") << "arts have names of their own";
}


// ---- emblem editor ---------------------------------------------------------

TEST(ClanEmblemTab, ClassicEditorMarksTheWorkingChoices) {
    Clan clan;
    clan.storeView({{"viewer", {{"guildId", 7}, {"canManage", true}}},
                    {"emblem", {{"shape", "round"}, {"symbol", "moon"}, {"primaryColor", "#8c1f1f"}}}});
    std::string out = clan.emblemTab();
    EXPECT_NE(out.find(">" + emblemLabel("round") + " · " + emblemLabel("moon") + "</div>"), std::string::npos);
    EXPECT_NE(out.find(guildButton("em-shape", "round", emblemLabel("round"), 538, 128, 88, "b on", 24)),
              std::string::npos);
    EXPECT_EQ(countOf(out, "data-act=\"em-shape\""), 4u);
    EXPECT_EQ(countOf(out, "data-act=\"em-symbol\""), 18u);
    EXPECT_EQ(countOf(out, "class=\"tile on\""), 1u);
    // The moon is the 13th symbol: fourth cell of the second row.
    EXPECT_NE(out.find("<div class=\"tile on\" style=\"" + plainBoxStyle(286 + 48 * 3, 230, 42, 42)), std::string::npos);
    EXPECT_NE(out.find(guildButton("em-slot", "0", "", 354, 284, 118, "b on", 24)), std::string::npos);
    EXPECT_NE(out.find("<div class=\"sw on\" style=\"" + plainBoxStyle(286 + 34 * 3, 316, 28, 24) +
                       " background-color:#8c1f1f;\"></div>"),
              std::string::npos)
        << "the palette marks the colour of the slot being edited";
    EXPECT_NE(out.find(guildButton("em-reset", "", "Desfazer", 286, 412, 110, "b off", 30)), std::string::npos);
    EXPECT_NE(out.find(guildButton("em-save", "", "Salvar emblema do clã", 502, 412, 220, "off", 32)),
              std::string::npos);
    EXPECT_EQ(out.find("data-act=\"em-art\""), std::string::npos);

    clan.action("em-slot", "2");
    clan.action("em-color", "#E6C66A");  // upper case: no swatch matches
    out = clan.emblemTab();
    EXPECT_EQ(countOf(out, "class=\"sw on\""), 0u);
    EXPECT_NE(out.find(guildButton("em-save", "", "Salvar emblema do clã", 502, 412, 220, "", 32)), std::string::npos);
    EXPECT_NE(out.find(guildButton("em-slot", "2", "", 602, 284, 118, "b on", 24)), std::string::npos);
}

TEST(ClanEmblemTab, ArtStyleGridAndTheBadgeRight) {
    struct Case {
        const char* what;
        json display;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"locked", {{"enabled", true}}, guildButton("em-buy", "", "Abrir Mercado LIMIT", 38, 410, 212, "", 28)},
        {"unlocked, hidden", {{"unlocked", 1}}, guildButton("em-display", "1", "Mostrar no nome", 38, 380, 212, "", 28)},
        {"unlocked, shown", {{"unlocked", true}, {"enabled", 1}},
         guildButton("em-display", "0", "Ocultar do nome", 38, 380, 212, "b", 28)},
    };
    for (const Case& c : cases) {
        Clan clan;
        clan.storeView({{"viewer", {{"guildId", 7}}}, {"emblemDisplay", c.display}});
        const std::string out = clan.emblemTab();
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what;
        EXPECT_NE(out.find("Só o líder e os oficiais salvam o emblema."), std::string::npos) << c.what;
        EXPECT_EQ(out.find("em-save"), std::string::npos) << c.what;
    }
    Clan clan;
    clan.storeView({{"viewer", {{"guildId", 7}, {"canManage", 1}}}});
    clan.action("em-style", "art");
    std::string out = clan.emblemTab();
    EXPECT_EQ(countOf(out, "data-act=\"em-art\""), 42u);
    EXPECT_EQ(countOf(out, "class=\"tile on\""), 0u) << "a classic symbol marks no art";
    EXPECT_EQ(out.find("em-shape"), std::string::npos);
    EXPECT_NE(out.find(guildButton("em-style", "art", "Emblema pronto (42)", 502, 94, 160, "b on", 24)),
              std::string::npos);
    clan.action("em-art", "art-30");
    out = clan.emblemTab();
    EXPECT_NE(out.find(">" + emblemLabel("art-30") + "</div>"), std::string::npos);
    EXPECT_EQ(countOf(out, "class=\"tile on\""), 1u);
    EXPECT_NE(out.find(guildEmblemFitted(clan.emblemWork, 64, 122, 160, 168)), std::string::npos);
}


// ---- buildings and GvG -----------------------------------------------------

TEST(ClanBuildTab, LotsShowTheFirstCaseThatHolds) {
    struct Case {
        const char* what;
        bool leader;
        json lot;
        std::string expected;  // the piece on the right of the row
        std::string absent;
    };
    const std::vector<Case> cases = {
        {"under construction wins over maxed and the leader", true,
         {{"slot", 1}, {"kind", "forja"}, {"target", 3}, {"maxed", true}, {"canUpgrade", true}},
         fitTextDiv("Em obra: nível 3", 302, 118, 130, 27, 11, "#ffd27a", "right", true), "data-act=\"b-up\""},
        {"free lot, leader", true, {{"slot", 4}},
         guildButton("b-start", "4", "Iniciar construção", 302, 120, 130, "b", 22), "b-why"},
        {"free lot, member", false, {{"slot", 4}},
         guildButton("b-why", "Só o Líder inicia obras.", "Iniciar construção", 302, 120, 130, "b off", 22), "b-start"},
        {"maxed", true, {{"slot", 2}, {"kind", "k"}, {"maxed", 1}},
         fitTextDiv("Nível máximo", 302, 118, 130, 27, 11, "#7fe0a0", "right", true), "b-up"},
        {"can upgrade", true, {{"slot", 2}, {"kind", "k"}, {"canUpgrade", 1}},
         guildButton("b-up", "2", "Melhorar prédio", 302, 120, 130, "b", 22), "b-why"},
        {"cannot upgrade, a reason", true, {{"slot", 2}, {"kind", "k"}, {"why", "Falta pedra."}},
         guildButton("b-why", "Falta pedra.", "Melhorar prédio", 302, 120, 130, "b off", 22) +
             hitButtonAt("b-why", "Falta pedra.", 302, 120, 130, 22),
         "b-up"},
        {"cannot upgrade, no reason", true, {{"slot", 2}, {"kind", "k"}},
         guildButton("b-why", "Ainda não dá para melhorar.", "Melhorar prédio", 302, 120, 130, "b off", 22) +
             hitButtonAt("b-why", "", 302, 120, 130, 22),
         "b-up"},
        {"built, member", false, {{"slot", 2}, {"kind", "k"}, {"canUpgrade", 1}},
         fitTextDiv("", 302, 118, 130, 27, 11, "#8f9aa8", "right", true), "Melhorar"},
    };
    for (const Case& c : cases) {
        Clan clan;
        clan.storeView({{"buildings", {{"isLeader", c.leader}, {"slots", json::array({c.lot})}}}});
        const std::string out = clan.buildTab();
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what;
        EXPECT_EQ(out.find(c.absent), std::string::npos) << c.what;
    }
    Clan clan;
    json lots = json::array({json{{"slot", 0}, {"name", "Salão"}, {"kind", "hall"}, {"level", 2}},
                             json{{"slot", 1}, {"name", "Forja"}, {"kind", "forja"}, {"level", 0}}});
    for (int i = 2; i < 14; ++i) lots.push_back({{"slot", i}, {"name", "Lote " + std::to_string(i)}});
    clan.storeView({{"buildings", {{"isLeader", 1}, {"slots", lots}}}});
    const std::string out = clan.buildTab();
    EXPECT_NE(out.find(">★ Salão  ·  Nível 2</div>"), std::string::npos);
    EXPECT_NE(out.find(">Forja</div>"), std::string::npos) << "level 0: no level suffix";
    EXPECT_NE(out.find(">Lote 9</div>"), std::string::npos);
    EXPECT_EQ(out.find(">Lote 10</div>"), std::string::npos) << "lots below the card are not drawn over its edge";
}

TEST(ClanBuildTab, MaterialsAgainstTheJobAndTheHall) {
    struct Case {
        const char* what;
        json buildings;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"stock short of the need", {{"isLeader", true}, {"have", {{"money", 300}}},
                                     {"job", {{"name", "Forja"}, {"need", {{"money", 500}}}, {"lacking", {"money"}}}}},
         {fitTextDiv("300 / 500", 586, 118, 136, 22, 11.5f, "#ff8a7a", "right", true), ">Obra: Forja</div>",
          guildButton("b-finish", "", "Concluir", 468, 244, 122, "off", 30),
          guildButton("b-cancel", "", "Desistir da obra", 600, 244, 122, "red", 30)}},
        {"stock meets the need, still lacking", {{"isLeader", true}, {"have", {{"money", 500}}},
                                                 {"job", {{"need", {{"money", 500}}}, {"lacking", {"rare"}}}}},
         {fitTextDiv("500 / 500", 586, 118, 136, 22, 11.5f, "#7fe0a0", "right", true),
          guildButton("b-finish", "", "Concluir", 468, 244, 122, "off", 30)}},
        {"nothing lacking", {{"isLeader", true}, {"job", {{"need", json::object()}}}},
         {guildButton("b-finish", "", "Concluir", 468, 244, 122, "", 30)}},
        {"no job", {{"have", {{"money", 300}}}, {"slots", json::array()}},
         {fitTextDiv("300", 586, 118, 136, 22, 11.5f, "#ece4cc", "right", true), ">Nenhuma obra em andamento</div>",
          ">O Líder inicia e conclui as obras. Ajude com a Missão da Guilda e doando materiais.</div>",
          ">Academia nível 0</div>", guildButton("b-donate", "", "Doar materiais da bolsa", 468, 402, 254, "", 28)}},
    };
    for (const Case& c : cases) {
        Clan clan;
        clan.storeView({{"buildings", c.buildings}});
        const std::string out = clan.buildTab();
        for (const std::string& part : c.parts) EXPECT_NE(out.find(part), std::string::npos) << c.what << ": " << part;
    }
    Clan member;
    member.storeView({{"buildings", {{"job", {{"name", "Forja"}}}}}});
    EXPECT_EQ(member.buildTab().find("b-finish"), std::string::npos) << "only the leader completes a work";
    Clan loading;
    loading.storeView({{"viewer", {{"guildId", 7}}}});
    EXPECT_EQ(loading.buildTab(), loading.emptyCard("Carregando as obras...", 36, 94, 688));
}

TEST(ClanGvgTab, EventColumnAndTheAgenda) {
    json brackets = json::array({json{{"guildAName", "Lobos"}}});
    for (int i = 1; i < 10; ++i) brackets.push_back({{"match", i}, {"guildAName", "A"}, {"guildBName", "B"}});
    json schedules = json::array({json{{"id", "41"}, {"incoming", true}, {"challengerName", "Lobos"}},
                                  json{{"id", "42"}, {"status", "pending"}},
                                  json{{"id", "43"}, {"status", "done"}, {"incoming", 1}}});
    for (int i = 0; i < 6; ++i) schedules.push_back({{"id", std::to_string(50 + i)}, {"status", "done"}});
    struct Case {
        const char* what;
        json viewer;
        std::size_t rows;
        float firstRow;
    };
    for (const Case& c : {Case{"manager", {{"canManage", true}}, 5, 184}, Case{"member", json::object(), 7, 122}}) {
        Clan clan;
        clan.storeView({{"viewer", c.viewer},
                        {"gvgOrvel", {{"battleAt", "2026-12-26T20:00"}, {"registrations", {1, 2, 3}}, {"brackets", brackets}}},
                        {"gvgSchedules", schedules}});
        const std::string out = clan.gvgTab();
        EXPECT_NE(out.find(">Sábado 2026-12-26 20:00</div>"), std::string::npos) << c.what;
        EXPECT_NE(out.find(">Chaves (3 clãs inscritos)</div>"), std::string::npos) << c.what;
        EXPECT_NE(out.find(">Chave 0:  Lobos  x  BYE</div>"), std::string::npos) << c.what;
        EXPECT_NE(out.find(">Chave 7:  A  x  B</div>"), std::string::npos) << c.what;
        EXPECT_EQ(out.find(">Chave 8:  A  x  B</div>"), std::string::npos) << c.what << ": eight brackets at most";
        EXPECT_NE(out.find(">Agenda de batalhas (9)</div>"), std::string::npos) << c.what;
        EXPECT_EQ(countOf(out, "style=\"left:398.00dp;"), c.rows) << c.what;
        EXPECT_NE(out.find("<div class=\"row\" style=\"" + plainBoxStyle(398, c.firstRow, 326, 42)), std::string::npos)
            << c.what;
        EXPECT_NE(out.find(">-  ·  pending</div>"), std::string::npos) << c.what;
        const bool manage = c.firstRow > 122;
        EXPECT_EQ(out.find(guildButton("gvg-accept", "41", "Aceitar", 568, 193, 74, "", 24)) != std::string::npos, manage);
        EXPECT_EQ(out.find(guildButton("gvg-cancel", "42", "Cancelar", 646, 241, 74, "red", 24)) != std::string::npos,
                  manage);
        EXPECT_EQ(out.find("data-id=\"43\""), std::string::npos) << c.what << ": a finished battle has no buttons";
        EXPECT_EQ(out.find("gvg-opp") != std::string::npos, manage) << c.what;
    }
    Clan clan;
    clan.storeView({{"viewer", {{"canManage", true}}}, {"gvgOrvel", {{"registered", 1}}}});
    std::string out = clan.gvgTab();
    EXPECT_NE(out.find(">Sábado</div>"), std::string::npos);
    EXPECT_NE(out.find(">Seu clã já está inscrito nesta semana.</div>"), std::string::npos);
    EXPECT_NE(out.find(">Nenhum clã inscrito nesta semana.</div>"), std::string::npos);
    EXPECT_NE(out.find(">Nenhuma batalha agendada.</div>"), std::string::npos);
    EXPECT_NE(out.find(guildButton("gvg-send", "", "Enviar", 652, 144, 70, "off", 28)), std::string::npos);
    EXPECT_NE(out.find(">Adversário...</button>"), std::string::npos);
}

}  // namespace
}  // namespace qz::test::clan_markup
