// The fights and the world map's travel while the fake service writes its
// replies with other types than its own, or with the windows' data emptied
// or at the edge of its type (the kinds of WindowsWalkTypesTest.cpp), one
// client run a kind: the world map opened by its key and a pin clicked, the
// way there taken; then a fight fought by the mouse through the shell as a
// hand fights it (Atacar, a click on the opponent's figure, another at the
// pet's prompt, then Fugir), and another on Auto, switched on by a click on
// its button. Where the kind leaves a fight's start unusable, the start is
// refused as bad data and the fights after it start as the service writes
// them, their rounds and their ends under the kind. Whatever the data, the
// client never stops on the sanitizer, never hangs, ends each fight (or
// refuses its start as bad data), and tells the player of unusable data as
// bad data ("dados inválidos", game/BadData.h), never as trouble with the
// connection, which worked.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/BadData.h"
#include "support/EndToEnd.h"

namespace qz::test::walkfights {
namespace {

using json = nlohmann::json;

// Every kind the service writes, the data kinds among them.
constexpr const char* kFightKinds[] = {"bool01",       "int-text", "text-int", "decimal-text",
                                       "swap-empty",   "null",     "huge",     "minus-one"};

// The hand's steps over the fights, taken at their prompts one after
// another: in the first fight Atacar, the opponent's figure and the figure
// again at the pet's prompt; in the next round Fugir, and Defender at the
// pet's prompt (the fight ends there whatever its opponents have left); the
// click on Auto at the next fight's first prompt, and Auto plays that fight
// to its end.
constexpr const char* kHand = "ui:btn:b-attack,click,click,btn:b-flee,btn:p-defend,btn:b-auto";
constexpr const char* kAutoOn = "AVISO NA TELA: Auto combate ligado.";
// The fights of a run at most: one refused, one by the mouse, one on Auto,
// and one more when the data ended the fight by the mouse before Fugir.
constexpr int kMostFights = 4;

// What the player reads of a connection in trouble: the toast of a call
// without an answer, the lost session's popup, a watched fight given up
// for the silence of the service.
const char* const kConnectionTold[] = {"Sem resposta do servidor", "conexao perdida", "Conexão perdida",
                                       "parou de responder"};
const char* const kThrown[] = {"excecao", "exceção", "exception", "terminate called"};

class WalkKindsFights : public LeanEndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    // How the fight begun at `from` in the log ended: "fechada" when its
    // screen closed, "recusada" when its start was refused as bad data, ""
    // while it runs.
    std::string fightEnd(std::size_t from) {
        const std::string text = log();
        if (from > text.size()) return "";
        const std::string after = text.substr(from);
        if (after.find("BATALHA fechada") != std::string::npos) return "fechada";
        if (after.find("[batalha] inicio malformado recusado") != std::string::npos &&
            after.find(std::string("AVISO NA TELA: ") + kBadDataText) != std::string::npos)
            return "recusada";
        return "";
    }
    // Starts a fight at the service for the signed-in character and waits
    // for its end; its way of ending ("" when it did not). With
    // `roundsKind`, the fight's start and first prompt come as the service
    // writes them, and the kind writes what comes after (its rounds, its end).
    std::string fight(int n, const std::string& roundsKind) {
        const std::size_t from = log().size();
        if (!roundsKind.empty()) service.control(R"({"op": "set", "key": "replyTypes", "value": ""})");
        const bool started = client.waitUntil(
            [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 60);
        EXPECT_TRUE(started) << "fight " << n << ": no character to fight\n" << tail();
        if (!started) return "";
        if (!roundsKind.empty()) {
            EXPECT_TRUE(client.waitUntil(
                [&] { return log().find("BATALHA turno pronto", from) != std::string::npos || !fightEnd(from).empty(); },
                60))
                << "fight " << n << " never began\n" << tail();
            service.control(R"({"op": "set", "key": "replyTypes", "value": ")" + roundsKind + R"("})");
        }
        std::string end;
        EXPECT_TRUE(client.waitUntil([&] { return !(end = fightEnd(from)).empty(); }, 150))
            << "fight " << n << " did not end\n" << tail();
        return end;
    }
    std::string tail() {
        const std::string text = log();
        return text.substr(text.size() > 6000 ? text.size() - 6000 : 0);
    }
};

TEST_P(WalkKindsFights, TheWayThereAndTheFightsEndAndBadDataIsToldAsSuch) {
    const std::string kind = GetParam();
    service.control(R"({"op": "set", "key": "replyTypes", "value": ")" + kind + R"("})");
    // The world map by its key, the pin of map 24 clicked once its window is in.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_BATTLE_LOG=1", std::string("QZ_BATTLE_DO=") + kHand,
                       "QZ_OPEN_SEQ=press:m,wait:map:travel:24,press:map:travel:24"}))
        << client.error();
    // The way there ends on the map loaded, or told as bad data.
    std::size_t pressed = std::string::npos;
    const auto arrived = [&] {
        const std::string text = log();
        pressed = text.find("OPEN press:map:travel:24");
        if (pressed == std::string::npos) return std::string();
        if (text.find("CARREGAMENTO mapa 24:", pressed) != std::string::npos) return std::string("chegou");
        if (text.find(std::string("AVISO NA TELA: ") + kBadDataText, pressed) != std::string::npos)
            return std::string("recusada");
        return std::string();
    };
    ASSERT_TRUE(client.waitUntil([&] { return !arrived().empty(); }, 150)) << "the travel did not end\n" << tail();
    const json travels = json::parse(service.control(R"({"op": "worldmap-log"})"), nullptr, false);
    EXPECT_TRUE(travels.is_object() && travels["transports"].is_array() && travels["transports"].size() == 1)
        << travels.dump() << "\n" << tail();

    // Fights until the one Auto was switched on in has ended. A start the
    // kind left unusable is refused; the fights after it start as the
    // service writes them and only their rounds come under the kind, so
    // that a fight whose rounds are bad data is fought to its end too.
    bool autoEnded = false, refused = false;
    for (int n = 1; n <= kMostFights && !autoEnded && !HasFailure(); ++n) {
        const std::string end = fight(n, refused ? kind : "");
        if (end == "recusada") {
            EXPECT_FALSE(refused) << "fight " << n << ": a readable start was refused\n" << tail();
            refused = true;
            continue;
        }
        autoEnded = end == "fechada" && log().find(kAutoOn) != std::string::npos;
    }
    EXPECT_TRUE(autoEnded) << "Auto was never switched on in a fight that ended\n" << tail();
    const ClientProcess::Exit exit = client.stop();
    const std::string text = log();
    EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;
    for (const char* finding : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
        const std::size_t at = text.find(finding);
        EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 3000);
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (const char* thrown : kThrown) EXPECT_EQ(line.find(thrown), std::string::npos) << line;
        for (const char* told : kConnectionTold) EXPECT_EQ(line.find(told), std::string::npos) << line;
    }
    const json errors = json::parse(service.control(R"({"op": "errors"})"), nullptr, false);
    ASSERT_TRUE(errors.is_object() && errors.contains("errors"));
    for (const json& e : errors["errors"]) ADD_FAILURE() << "the service met: " << e.dump();
}

std::string kindName(const ::testing::TestParamInfo<const char*>& info) {
    std::string kind = info.param;
    kind.erase(std::remove(kind.begin(), kind.end(), '-'), kind.end());
    return kind;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WalkKindsFights, ::testing::ValuesIn(kFightKinds), kindName);

}  // namespace
}  // namespace qz::test::walkfights
