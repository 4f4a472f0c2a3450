// The real client against the fake service: the systems window's "Arena
// Mascote" tile opens the pet arena on its home view with the service's
// opponents; a challenge goes out with the opponent and its rank, and the
// service's fight push is reported; a purchase pressed in the shop asks for
// the bag again; a team of a pet and a skill is chosen and registered by
// clicks in the team editor; the rankings, the rules and the fight history
// are shown; a fight's replay opens from the history and plays to its end.
// In a run of its own the systems tile "Espaço Esculpido" opens the carved
// space, where a team is saved, a floor challenged and an engraving raised.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/HudSideColumn.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::pet_arena_e2e {
namespace {

using json = nlohmann::json;

class PetArenaEndToEndTest : public PanelEndToEndTest<::testing::Test> {
protected:
    // Nothing the run logged says a system is missing, a document or one of
    // the arena's pictures did not load or an exception was dropped; the
    // client then ends cleanly. The shots are kept under `name` when asked.
    void expectCleanEnd(const std::string& name) {
        const std::string all = log();
        EXPECT_EQ(all.find("Este sistema ainda nao chegou"), std::string::npos) << all;
        EXPECT_EQ(all.find("excecao ignorada"), std::string::npos) << all;
        EXPECT_EQ(all.find("UI: falha ao carregar"), std::string::npos) << all;
        EXPECT_EQ(all.find("imagem não carregada web/p"), std::string::npos) << all;
        EXPECT_EQ(client.stop().code, 0);
        keepShots(name);
    }
    json argsOf(const std::string& method) {
        json out = json::array();
        for (const json& body : rpcCalls(method)) out.push_back(body.value("args", json()));
        return out;
    }
    int inventoryRequests() {
        int n = 0;
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (log.is_object() && log["log"].is_array())
            for (const json& e : log["log"]) n += e.value("path", "") == "/api/bootstrap/inventory" ? 1 : 0;
        return n;
    }
};

// The mean colour of a 6 x 6 pixel box of a screenshot.
struct Colour {
    double r = 0, g = 0, b = 0;
};
Colour meanAt(const std::vector<unsigned char>& pixels, int w, int h, int cx, int cy) {
    Colour out;
    int n = 0;
    for (int y = cy - 3; y < cy + 3; ++y)
        for (int x = cx - 3; x < cx + 3; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            out.r += pixels[i], out.g += pixels[i + 1], out.b += pixels[i + 2];
            ++n;
        }
    if (n > 0) out.r /= n, out.g /= n, out.b /= n;
    return out;
}

TEST_F(PetArenaEndToEndTest, TheTileOpensTheArenaAChallengeIsAnsweredAndAPurchaseReloadsTheBag) {
    // Taps are in the arena's dp: the home view's "Loja", the first item's
    // "Comprar", the shop's way back, "Registro"; in the team editor the
    // first owned pet, its first skill, "Confirmar Registro" and "Voltar";
    // "Ver rankings", "Semana passada", the corner twice, "Ajuda", the corner;
    // in the history the won fight's "Ver replay" and, once its scene is up,
    // "Reproduzir". The picked skill lights the register plate once its
    // replies and pictures are in: the picture before "Confirmar Registro"
    // waits for them. The picture before the challenge waits for the home
    // view's replies and its pictures, read and decoded at the machine's pace;
    // the replay's last picture waits for its last round (the play button
    // goes) and then for the banner's picture, named once the round has ended.
    const std::string steps =
        "systems,sysact:sys:pet-arena,wait:pet-arena,pact:pet-arena:fight:9101:0,espera,"
        "ptap:pet-arena:240:186,ptap:pet-arena:117:160,ptap:pet-arena:663:390,"            // 5-7
        "ptap:pet-arena:368:67,espera,ptap:pet-arena:29:72,ptap:pet-arena:70:249,"         // 8-11
        "wait:pet-arena,ptap:pet-arena:382:395,espera,ptap:pet-arena:224:395,"             // 12-15
        "ptap:pet-arena:240:58,espera,ptap:pet-arena:129:351,espera,"                      // 16-19
        "ptap:pet-arena:462:16,ptap:pet-arena:632:16,ptap:pet-arena:465:67,espera,"        // 20-23
        "ptap:pet-arena:462:16,pact:pet-arena:history,espera,"                             // 24-26
        "ptap:pet-arena:635:84,wait:pet-arena:rplay,ptap:pet-arena:94:383,wait:pet-arena:!rplay,"  // 27-30
        "wait:pet-arena,nada";                                                                       // 31-32
    // Its many scripted steps each wait whole frames: below the lean
    // settings' 20 frames a second (QZ_E2E_FPS_CAP) this run comes near
    // half a minute on two cores, so it keeps that cap.
    ASSERT_TRUE(startPanel("1280x720", steps, {"QZ_SAY_LOG=1", "QZ_FPS_CAP=20"})) << client.error();
    // The service's fight push is reported before the purchase step runs.
    ASSERT_TRUE(waitForLog("[say] Vitória contra Bruno — +15 pts • subiu para a posição #1")) << log();
    const int inventoryBefore = inventoryRequests();
    ASSERT_TRUE(waitForLog("[say] Compra concluída.")) << log();
    EXPECT_TRUE(client.waitUntil([&] { return inventoryRequests() > inventoryBefore; }, 60)) << inventoryBefore;
    ASSERT_TRUE(waitForLog("[say] Equipe \"Lobos da Lua\" registrada!")) << log();
    ASSERT_TRUE(waitForLog("OPEN nada")) << log();

    EXPECT_EQ(argsOf("petArenaFight"), json::parse("[[null, 9101, [0]]]"));
    EXPECT_EQ(argsOf("buyPetArenaItem"), json::parse("[[null, 3301]]"));
    EXPECT_EQ(argsOf("getPetArenaSysMsg").at(0), json::parse("[null, 1, -1]"));
    // Opening, the challenge and the purchase each asked for the home data.
    EXPECT_GE(rpcCount("getPetArenaData"), 3);
    // The wolf with its first skill in the first of the service's four slots.
    EXPECT_EQ(argsOf("savePetArenaTeam"),
              json::parse(R"([[{"name": "Lobos da Lua", "petIds": [7001], "loadout": {"7001": [3101, 0, 0, 0]}}]])"));
    // Entering the editor and the confirmed registration each read the team.
    EXPECT_EQ(rpcCount("getPetArenaTeam"), 2);
    EXPECT_EQ(rpcCount("getPetArenaRank"), 2);
    EXPECT_EQ(rpcCount("getLastPetArenaRank"), 1);
    EXPECT_GE(rpcCount("getPetArenaHistory"), 2);

    // The arena covers the middle of the map once the tile is pressed.
    ASSERT_TRUE(readBareMap()) << log();
    EXPECT_GT(changedSinceBareMap(3), panelArea() / 3) << log();
    // The team editor's register button (its plate left of the caption) is
    // dimmed until a pet with a skill is chosen, then lit green. The editor is 465 x 410 dp, centred, drawn
    // at 11/9 (its 9 dp texts then read at 11 px).
    std::vector<unsigned char> before, after;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(shot(10, before, w, h)) << log();
    ASSERT_TRUE(shot(13, after, w2, h2)) << log();
    ASSERT_EQ(w, w2);
    const double scale = 11.0 / 9.0;
    const int bx = static_cast<int>(w / 2 + (318 - 232.5) * scale), by = static_cast<int>(h / 2 + (395.7 - 205) * scale);
    const Colour dim = meanAt(before, w, h, bx, by), lit = meanAt(after, w, h, bx, by);
    EXPECT_LT(std::abs(dim.g - dim.r), 20) << dim.r << " " << dim.g << " " << dim.b;
    EXPECT_GT(lit.g, lit.r + 30) << lit.r << " " << lit.g << " " << lit.b;
    // The shop, the ranking, last week's ranking, the rules and the history
    // each change the picture from the view before them.
    for (const int step : {6, 17, 19, 23, 26}) {
        std::vector<unsigned char> a, b;
        int wa = 0, ha = 0, wb = 0, hb = 0;
        ASSERT_TRUE(shot(step - 1, a, wa, ha) && shot(step, b, wb, hb)) << step;
        EXPECT_GT(pixelsChangedInMiddle(a, b, wa, ha), panelArea() / 20) << step;
    }

    // The won fight's replay: asked for once, the arena closed by the answer
    // and opened again by the fight, whose scene plays to the gold banner.
    EXPECT_EQ(argsOf("replayPetFight"), json::parse("[[null, 501]]"));
    {
        std::vector<unsigned char> ready, done;
        int wr = 0, hr = 0, wd = 0, hd = 0;
        ASSERT_TRUE(shot(29, ready, wr, hr) && shot(32, done, wd, hd)) << log();
        ASSERT_EQ(wr, wd);
        // The 700 x 410 dp scene is drawn at 11/9, centred, moved off the
        // HUD's side column it would cover.
        const float shift = besideColumnShiftPx(wr, hr, 700, 410, static_cast<float>(scale));
        const auto px = [&](float x, float y) {
            return std::pair<int, int>(static_cast<int>(wr / 2 + shift + (x - 350) * scale),
                                       static_cast<int>(hr / 2 + (y - 205) * scale));
        };
        // The wolf's generated idle frame (red-brown) stands in its slot, its
        // bar full and green; the middle of the field is dark before the end.
        const auto [wx, wy] = px(42, 141);
        const Colour body = meanAt(ready, wr, hr, wx, wy);
        EXPECT_GT(body.r, body.b + 60) << body.r << " " << body.g << " " << body.b;
        const auto [gx, gy] = px(110, 154);
        const Colour bar = meanAt(ready, wr, hr, gx, gy);
        EXPECT_GT(bar.g, bar.r + 60) << bar.r << " " << bar.g << " " << bar.b;
        const auto [mx, my] = px(349.8f, 165);
        const Colour field = meanAt(ready, wr, hr, mx, my), banner = meanAt(done, wd, hd, mx, my);
        EXPECT_LT(field.r, field.b + 10) << field.r << " " << field.g << " " << field.b;
        EXPECT_GT(banner.r, banner.b + 60) << banner.r << " " << banner.g << " " << banner.b;
        // The wolf lost a quarter of its HP: its bar is shorter at the right.
        const auto [rx, ry] = px(140, 154);
        const Colour rightEnd = meanAt(done, wd, hd, rx, ry);
        EXPECT_LT(rightEnd.g, 90) << rightEnd.r << " " << rightEnd.g << " " << rightEnd.b;
    }

    expectCleanEnd("pet-arena");
}

// The systems tile "Espaço Esculpido" opens the carved space: a team of the
// wolf, whose first round casts its first skill, is saved; a floor is
// challenged; the first engraving is raised.
TEST_F(PetArenaEndToEndTest, TheCarvedSpaceSavesATeamClimbsAFloorAndRaisesAnEngraving) {
    const std::string steps =
        "systems,sysact:sys:carved-space,wait:carved-space:team,pact:carved-space:team,"    // 0-3
        "pact:carved-space:cpet:7001,pact:carved-space:cai:0,pact:carved-space:aisk:3101,"  // 4-6
        "pact:carved-space:aislot:0,pact:carved-space:csave,wait:carved-space:challenge,"   // 7-9
        "pact:carved-space:challenge,pact:carved-space:tab:1,pact:carved-space:cell:0:0,"   // 10-12
        "pact:carved-space:lvl,press:modal:go,fim";                                         // 13-15
    ASSERT_TRUE(startPanel("1280x720", steps, {"QZ_SAY_LOG=1"})) << client.error();
    // The saved team, the challenge's outcome and the raised engraving, as
    // the service recorded and kept them.
    ASSERT_TRUE(waitForLog("OPEN fim")) << log();
    ASSERT_TRUE(waitForLog("[say] Configuração bem-sucedida do mascote.")) << log();
    ASSERT_TRUE(waitForLog("[espaco] Desafio com sucesso! Ascendeu ao 4º andar.")) << log();
    EXPECT_EQ(argsOf("savePPVEConf"), json::parse(R"([[null, {"1": {"pid": 7001, "pos": 1,
        "cmdList": [{"action": -50, "level": 2, "id": 3101, "t": 1}]}}]])"));
    EXPECT_EQ(argsOf("challengeNextFloor"), json::parse("[[null]]"));
    EXPECT_TRUE(client.waitUntil([&] { return !argsOf("ppLevelUpPetIcon").empty(); }, 60)) << log();
    EXPECT_EQ(argsOf("ppLevelUpPetIcon"),
              json::parse(R"([[null, {"isLocked": false, "level": 0, "partIndex": 0, "iconIndex": 0}]])"));
    const auto pve = [&] {
        const json state = json::parse(service.control(R"({"op": "pets-log"})"), nullptr, false);
        return state.is_object() && state["pve"].is_object() && !state["pve"].empty() ? state["pve"].begin().value()
                                                                                        : json::object();
    };
    EXPECT_TRUE(client.waitUntil([&] { return pve().value("/cells/s0/0/lv"_json_pointer, 0) == 1; }, 60))
        << pve().dump();
    EXPECT_EQ(pve().value("floor", 0), 4);
    // The panel covers the middle of the map.
    EXPECT_GT(changedSinceBareMap(11), panelArea() / 3) << log();
    expectCleanEnd("carved-space");
}

}  // namespace
}  // namespace qz::test::pet_arena_e2e
