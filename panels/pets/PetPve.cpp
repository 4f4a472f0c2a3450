// The carved space's state: opening, the click dispatcher, the answers to
// its calls, the service's pushes, the rank-list drag and the information box.
#include "panels/pets/PetPve.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Keeps the panel's state between clicks, service answers and pushes. A click enters through
// action(), which changes view state, opens a box or sends a call, and hands engraving and team
// clicks to carveAction() and teamAction(). The answers in rpc() matter for failures and password
// requests; the figures to show arrive through event(), which replaces the stored documents whole.
// A change the view must show sets dirty. Sending a challenge sets challenging, and a failed call,
// a panel update or the loading push clears it again.
const char* const kTowerRules =
    "Regras:\n1. Você pode desafiar depois de configurar os mascotes. Só a vitória consome uma tentativa; se falhar, "
    "pode tentar de novo.\n2. Só um mascote de cada espécie pode jogar.\n3. 3 desafios grátis por dia. Compra "
    "extra: 10 de ouro a 1ª do dia, 20 de ouro a 2ª e 50 de ouro da 3ª em diante.\n4. Troca grátis 1 vez por dia: "
    "recebe o papel e o item do andar mais alto do dia anterior.\n5. A cada 5 andares ganha +1 troca paga por dia; "
    "cada troca custa 25 de ouro e dá 50 Papéis de Gravura.\n6. O adversário é o Guardião do andar: uma cópia da sua "
    "equipe com 40% dos atributos, chegando a 70% no andar 150, sem o bônus das Gravuras.\n7. Se ninguém cair em 24 "
    "rodadas, vence a equipe com mais vida sobrando, em proporção.\n8. Desafio comprado e não usado some na virada "
    "do dia. Com a mochila cheia, o desafio não começa.";

// A click's id as a decimal integer; text that is not a number reads as 0.
std::int64_t idNumber(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    // Reading stops at the first character that does not fit, so "12x" gives 12; a number beyond
    // 64 bits comes back as the nearest limit.
    const long long v = std::strtoll(s, &end, 10);
    return end == s ? 0 : static_cast<std::int64_t>(v);
}

// Clamping before the cast turns 3000000000 into 2147483647 instead of a negative number.
int asInt32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The clicks teamAction() handles. A name it knows but this list lacks falls through action()
// without effect, so a new team click needs an entry in both places.
bool isTeamAct(const std::string& act) {
    static const char* const kActs[] = {"team",  "cfgclose", "cpg",  "cpet", "cpf",   "cai",  "csave",
                                        "aiclose", "aihelp", "aipg", "aisk", "aitg",  "aifix", "aislot",
                                        "aisave"};
    for (const char* a : kActs)
        if (act == a) return true;
    return false;
}

// The two calls that spend gold; rpc() looks for a password request in the answers to these alone.
bool isGoldMethod(const std::string& method) {
    return method == "increaseChallengeTimeByGold" || method == "exchangeKPByGold";
}

}  // namespace

PetPve::PetPve() = default;
PetPve::~PetPve() = default;

void PetPve::opened() {
    // -1 means nothing chosen. carveView() later turns the part into 0 but leaves the cell, for
    // which cellAt() gives an empty object.
    selPart = selCell = -1;
    tab = 0;
    rankScroll = 0;
    cfgOpen = aiOpen = false;
    challenging = false;
    // Makes the next "team" click reload the saved team, which drops edits left unsaved in an
    // earlier opening.
    cfgStale = true;
    dirty = true;
    requestData();
    // The team is chosen from the game's pet list: ask for it when it has
    // not come yet.
    if (game && game->petsState && (!game->petsState->pets.is_array() || game->petsState->pets.empty()))
        sendRpc("initViewPetMngP", json::array({nullptr}));
}

// The results are taken in event(); rpc() ignores the answers to both calls.
void PetPve::requestData() {
    sendRpc("initPPVEPanel", json::array({nullptr}));
    sendRpc("getPPVERank", json::array({nullptr}));
}

void PetPve::info(const std::string& title, const std::string& text) {
    confirmBox(title, nlToHtmlBr(text), "OK", [](bool) {}, true, "Fechar");
}

void PetPve::action(const std::string& act, const std::string& id) {
    // Stays false for branches that only open a box or send a call. The two helpers set dirty
    // themselves, so their branches return early.
    bool changed = false;
    if (act == "noop") {
        return;
    } else if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = asInt32(idNumber(id));
        rankScroll = 0;
        changed = true;
    } else if (act == "challenge") {
        // Looks at the team last saved with the service, not at the slots being edited: a team put
        // together but not yet saved still gets this message.
        if (savedTeamIds().empty()) {
            info("Espaço Esculpido", "Configure primeiro os mascotes para desafiar o próximo andar.");
        } else {
            challenging = true;
            // Start of the wait that kChallengeWaitSecs limits.
            challengeAt = game ? game->gameTime : 0;
            changed = true;
            sendRpc("challengeNextFloor", json::array({nullptr}));
        }
    } else if (act == "buy") {
        // The price comes from the last pushed document, 0 when the field is missing; the call
        // itself carries no price.
        goldConfirm(jsonNumOr(data, "buyCost", 0),
                    [this] { sendRpc("increaseChallengeTimeByGold", json::array({nullptr})); });
    } else if (act == "exch") {
        confirmBox(
            "Troca",
            "A troca grátis é feita com base no maior andar do dia anterior: quanto mais alto, mais papel. Trocar agora?",
            "Trocar",
            [this](bool yes) {
                if (yes) sendRpc("exchangeKP", json::array({nullptr}));
            },
            false, "Cancelar");
    } else if (act == "exchgold") {
        goldConfirm(jsonNumOr(data, "goldExchangeCost", 0),
                    [this] { sendRpc("exchangeKPByGold", json::array({nullptr})); });
    } else if (act == "rules1") {
        info("Desafie as regras", kTowerRules);
    } else if (act == "rules2" || act == "master" || act == "cell" || act == "lvl") {
        carveAction(act, id);
        return;
    } else if (isTeamAct(act)) {
        teamAction(act, id);
        return;
    }
    if (changed) dirty = true;
}

void PetPve::rpc(const std::string& method, bool ok, const json& result) {
    // A failed challenge also ends the wait here, instead of leaving that to a later push or the
    // time limit.
    if (!ok && (method == "challengeNextFloor" || method == "ppLevelUpPetIcon")) {
        if (method == "challengeNextFloor") {
            challenging = false;
            dirty = true;
        }
        say("Não foi possível concluir a ação.");
    }
    // ok is not looked at from here on, so a password request is found whichever way the gold call
    // ended.
    if (!isGoldMethod(method)) return;
    const json reply = jsonAsObject(unwrapResultCopy(result));
    if (!jsonFlag(reply, "needSecurityPassword")) return;
    std::string prompt = jsonStr(reply, "message");
    if (prompt.empty()) prompt = "Informe a senha de segurança para gastar ouro.";
    // Repeats the same call with the password as its second argument. The answer passes through
    // rpc() again, so a reply that still asks for a password opens the prompt once more.
    askText(
        "Senha de segurança", prompt,
        [this, method](const std::string& password) { sendRpc(method, json::array({nullptr, password})); }, true);
}

void PetPve::event(const std::string& name, const json& args) {
    // Other pushes are dropped without a log line. The last branch below takes whatever name the
    // earlier ones did not match, so a name added here needs a branch of its own.
    static const char* const kNames[] = {"onUpdatePPVEPanel", "onPPVEPetSkills", "onPPVEEligible",
                                         "changePPLoadingState", "updatePPRankView", "onSendReplayPPVEPanel"};
    if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; })) return;
    if (!args.is_array()) {
        SDL_Log("[espaco] %s sem lista de argumentos, ignorado", name.c_str());
        return;
    }
    const std::size_t n = args.size();
    // Handled before the count check because it reads no argument: an empty list is enough.
    if (name == "changePPLoadingState") {
        challenging = false;
        dirty = true;
        return;
    }
    // Checked once so that args[0] and args[1] can be indexed freely below; further arguments are
    // optional and tested where they are read.
    const std::size_t needed = name == "onUpdatePPVEPanel" || name == "onSendReplayPPVEPanel" ? 2 : 1;
    if (n < needed) {
        SDL_Log("[espaco] %s com %zu argumentos, ignorado", name.c_str(), n);
        return;
    }
    dirty = true;
    if (name == "onUpdatePPVEPanel") {
        data = jsonAsObject(args[0]);
        carve = jsonAsObject(args[1]);
        loaded = true;
        challenging = false;
        // carve brings the saved team with it, so the slots are reloaded at the next "team" click.
        // A team window already open keeps its edits, since loadTeam() runs on that click alone.
        cfgStale = true;
        // A non-empty object as third argument is taken as the sign of a successful save, and
        // closes both windows.
        if (n > 2 && args[2].is_object() && !args[2].empty()) {
            cfgOpen = aiOpen = false;
            say("Configuração bem-sucedida do mascote.");
        }
    } else if (name == "onPPVEPetSkills") {
        petSkills = jsonAsObject(args[0]);
    } else if (name == "onPPVEEligible") {
        eligible = args[0].is_array() ? args[0] : json::array();
    } else if (name == "updatePPRankView") {
        rankList = args[0].is_array() ? args[0] : json::array();
        // The rank is optional: missing, not a number or not finite, it becomes -1, the value held
        // before any rank came.
        myRank = n > 1 && args[1].is_number() && std::isfinite(jsonAsDouble(args[1])) ? jsonAsDouble(args[1]) : -1;
        rankLoaded = true;
    } else {
        const int result = asInt32(jsonInt64(args[0]));
        const int floor = asInt32(jsonInt64(args[1]));
        std::string text;
        if (result == 1)
            text = "Desafio com sucesso! Ascendeu ao " + std::to_string(floor) + "º andar.";
        else if (result == 2)
            text = "Infelizmente o desafio falhou. Melhore e tente novamente.";
        else
            text = "Infelizmente o desafio falhou. Ninguém caiu em 24 rodadas e o Guardião ficou com mais vida.";
        SDL_Log("[espaco] %s", text.c_str());
        log.push_back({text, result == 1});
        // One line is added at a time, so removing one is enough: the 31st pushes out the oldest.
        if (log.size() > kLogLimit) log.erase(log.begin());
        sendRpc("getPPVERank", json::array({nullptr}));
    }
}

void PetPve::pointer(int phase, float x, float y) {
    if (tab != 0 || cfgOpen || challenging) return;
    if (phase == 0) {
        // The press is passed on even outside the list's rectangle, with the test's result telling
        // the drag which case it is.
        drag.press(y, rankScroll, x >= 20 && x <= 225 && y >= 100 && y <= 360);
        return;
    }
    // On phase 2 the last movement is applied before the drag is released.
    if (drag.move(y, rankScroll)) dirty = true;
    if (phase == 2) drag.release();
}

}  // namespace qz
