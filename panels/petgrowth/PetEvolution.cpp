// The pet evolution window's state, clicks, calls and the service's answers.
// The client checks only what keeps a call from going out for nothing
// (levels, gold, Natural Power, prayers, VIP); the service decides the rest.
#include "panels/petgrowth/PetEvolution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr const char* kEvolutionRefused = "O servidor recusou a acao.";
// The order matches contractType, which runs from 1 to 4, so a kind is looked up at index kind -
// 1: kind 1 reads "hp" and kind 4 reads "magic".
constexpr const char* kContractKeys[] = {"hp", "speed", "physics", "magic"};

// The member as a number: numbers as they are, texts through atof; booleans
// and everything else 0.
double jsonNumField(const json& value, const char* key) {
    return jsonDouble(value, key, 0, kJsonDecimalText);
}

std::int64_t idOf(const json& value) { return jsonInt64Field(value, "id"); }

// A flag the service sends as a boolean; any other kind reads as unset.
bool flagSet(const json& value, const char* key) { return jsonBoolStrict(value, key); }

// "flag" present and the boolean false: the service refused the call.
bool refused(const json& value) {
    // A missing "flag" defaults to true, so an answer without it counts as accepted.
    return !jsonBool(value, "flag", true);
}

std::string messageOr(const json& value, const char* fallback) {
    std::string text = jsonStr(value, "message");
    return text.empty() ? std::string(fallback) : text;
}

// Parses a click id without failing: text with no leading number gives 0, and strtoll saturates on
// overflow. The clamp then keeps the cast inside int and leaves room for the caller to negate the
// result, so "9999999999" becomes 1000000000.
int evolutionInt(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

// Text without a leading number gives 0, which findBookMonster treats as no monster.
std::int64_t int64Of(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Runs an answer of a dialog on the panel only while it still exists:
// leaving the world destroys the panels while a dialog may stay open.
template <class F>
auto onPanel(Game* game, F f) {
    // The closure keeps the Game pointer and a copy of f, and looks the panel up by key when the
    // answer comes. The panel found then may have been created after the dialog opened, so f
    // should capture plain ids and amounts, not pointers into a panel or its documents.
    return [game, f](auto... args) {
        if (!game) return;
        auto it = game->sysPanels.find("pet-evolution");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<PetEvolution*>(it->second.get())) f(*p, args...);
    };
}

// Method names whose answers the second half of rpc handles. activePet and activePetGold are not
// listed because rpc deals with them before this test; a new call of this window has to be added
// here, or its answer is dropped.
bool isEvolutionMethod(const std::string& m) {
    static const char* const kOwn[] = {"toPetEnvolution", "toPetFeather",   "toPetFeatherNextStep",
                                       "contractPet",     "contractPetTen", "ensureBuyContractPet"};
    return std::any_of(std::begin(kOwn), std::end(kOwn), [&](const char* k) { return m == k; });
}

}  // namespace

// Gives code outside this source file access to the number reader in the unnamed namespace.
double evoNumField(const json& value, const char* key) { return jsonNumField(value, key); }

PetEvolution::PetEvolution() = default;
PetEvolution::~PetEvolution() = default;

// The document arrives through event as onGetPetEvolutionData. The rpc answer to this call is
// ignored, since isEvolutionMethod does not list it.
void PetEvolution::requestData() { sendRpc("getPetEvolutionData", json::array({nullptr})); }
void PetEvolution::requestBook() { sendRpc("getPetHandbookData", json::array({nullptr})); }

void PetEvolution::opened() {
    // Lets the first evolution document after opening choose the tab; event clears the flag once
    // that is done.
    autoTab = true;
    requestData();
    requestBook();
}

// The result holds pointers into data, so it is valid only until event replaces that document. Use
// it at once and keep pet ids, not pointers, across a dialog or a call.
std::vector<const json*> PetEvolution::eligiblePets(const char* key) const {
    std::vector<const json*> out;
    auto pets = data.find("pets");
    if (!data.is_object() || pets == data.end() || !pets->is_array()) return out;
    for (const json& pet : *pets)
        if (pet.is_object() && pet.contains(key)) out.push_back(&pet);
    // Higher tid comes first, and equal tids are ordered by higher growRate. The stable sort
    // leaves full ties in the service's order, so the grid does not shuffle between redraws.
    std::stable_sort(out.begin(), out.end(), [](const json* a, const json* b) {
        const double ta = jsonNumOr(*a, "tid", 0), tb = jsonNumOr(*b, "tid", 0);
        if (ta != tb) return ta > tb;
        return jsonNumField(*a, "growRate") > jsonNumField(*b, "growRate");
    });
    return out;
}

const json* PetEvolution::selectedPet(const char* key, std::int64_t& selectedId) const {
    const std::vector<const json*> pets = eligiblePets(key);
    if (pets.empty()) return nullptr;
    for (const json* pet : pets)
        if (idOf(*pet) == selectedId) return pet;
    // The fallback id is written back through the reference, even though the method is const. A
    // later click therefore acts on the same pet that was shown as selected. This covers both an
    // unset id of 0 and a pet that has left the list after a reload.
    selectedId = idOf(*pets.front());
    return pets.front();
}

const json* PetEvolution::findBookMonster(std::int64_t id) const {
    // Id 0 is the "no monster open" value of bookMonsterId, so it never matches an entry.
    if (id <= 0 || !book.is_object()) return nullptr;
    auto series = book.find("series");
    if (series == book.end() || !series->is_array()) return nullptr;
    for (const json& s : *series) {
        if (!s.is_object()) continue;
        auto monsters = s.find("monsters");
        if (monsters == s.end() || !monsters->is_array()) continue;
        for (const json& m : *monsters)
            if (m.is_object() && idOf(m) == id) return &m;
    }
    return nullptr;
}

const json* PetEvolution::findBookSeries(int kind) const {
    if (!book.is_object()) return nullptr;
    auto series = book.find("series");
    if (series == book.end() || !series->is_array()) return nullptr;
    for (const json& s : *series)
        if (s.is_object() && jsonIntField(s, "kind", 0) == kind) return &s;
    return nullptr;
}

void PetEvolution::event(const std::string& name, const json& payload) {
    // A payload may come as the document itself or as an array whose first element is the
    // document. An empty array stays an array and is dropped by the object test below.
    const json& value = payload.is_array() && !payload.empty() ? payload.front() : payload;
    if (!value.is_object()) return;
    if (name == "onGetPetEvolutionData") {
        data = value;
        if (autoTab) {
            autoTab = false;
            // Pets that can evolve win over pets with feather data; with neither, the first tab is
            // used.
            tab = !eligiblePets("evolution").empty() ? 0 : !eligiblePets("feather").empty() ? 1 : 0;
            // A player below the minimum level lands on the handbook tab whatever pets are listed.
            // With level 100 and no minLevel sent, 100 < 120 selects tab 3.
            if (jsonNumOr(data, "level", 0) < jsonNumOr(data, "minLevel", 120)) tab = 3;
        }
        dirty = true;
    } else if (name == "onGetPetHandbookData") {
        book = value;
        dirty = true;
    }
}

void PetEvolution::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::clamp(evolutionInt(id), 0, 3);
        // A manual choice cancels the automatic one, so a document arriving late does not move the
        // player to another tab.
        autoTab = false;
        dirty = true;
        if (tab == 1 && eligiblePets("feather").empty())
            confirmBox("Pets Evolução", "Atualmente não há um animal de estimação da Evolução!", "Sim", [](bool) {},
                       false, "Fechar");
    } else if (act == "help") {
        confirmBox(petEvolutionHelpTitle(tab), petEvolutionHelpText(tab), "OK", [](bool) {}, false, "Fechar");
    } else if (act == "bkAll") {
        bookKind = 0;
        bookMonsterId = 0;
        dirty = true;
    } else if (act == "bkKind") {
        const int kind = evolutionInt(id);
        // Clicking the series already on display closes it and returns to the whole book. If one
        // of its monsters is open, the same click goes back to the series instead, because
        // bookMonsterId is not 0.
        bookKind = (kind == bookKind && bookMonsterId == 0) ? 0 : kind;
        bookMonsterId = 0;
        dirty = true;
    } else if (act == "bkMon") {
        bookMonsterId = int64Of(id);
        dirty = true;
    } else if (act == "bkBack") {
        // bookKind is left alone, so going back returns to the series the monster was opened from,
        // or to the whole book if none was chosen.
        bookMonsterId = 0;
        dirty = true;
    } else if (act == "bkGold" || act == "bkInfuse") {
        bookActivation(act == "bkGold");
    } else if (act == "pickEvo") {
        evoPetId = int64Of(id);
        dirty = true;
    } else if (act == "pickFeather") {
        featherPetId = int64Of(id);
        dirty = true;
    } else if (act == "page") {
        // The id is a sign followed by a count: "+1" steps one page forward and "-1" one back. An
        // id of one character or less gives a step of 0. No page limit is applied here.
        int step = id.size() > 1 ? evolutionInt(id.substr(1)) : 0;
        if (!id.empty() && id[0] == '-') step = -step;
        (tab == 0 ? evoPage : featherPage) += step;
        dirty = true;
    } else if (act == "type") {
        // The range matters beyond display, since contract uses this value minus one as an index
        // into kContractKeys.
        contractType = std::clamp(evolutionInt(id), 1, 4);
        dirty = true;
    } else if (act == "protect") {
        protect = !protect;
        dirty = true;
    } else if (act == "autobuy") {
        autoBuy = !autoBuy;
        dirty = true;
    } else if (act == "evolve") {
        evolve();
    } else if (act == "feather" || act == "featherNext") {
        feather(act == "featherNext");
    } else if (act == "contract") {
        contract(id);
    } else if (act == "astro") {
        // Either document may still be absent, so the higher of the two levels counts; with
        // neither loaded it is 0 and the window stays closed.
        if (std::max(jsonNumOr(book, "level", 0), jsonNumOr(data, "level", 0)) < 70)
            say("Apenas nivel 70+");
        else if (game)
            game->openSysPanel("nature-power");
    }
}

void PetEvolution::bookActivation(bool gold) {
    const json* monster = findBookMonster(bookMonsterId);
    if (!monster) return;
    // The id is copied because the monster pointer refers into book, which a reload can replace
    // while a dialog is open.
    const std::int64_t monsterId = bookMonsterId;
    const double remaining =
        std::trunc(jsonNumOr(*monster, "need", 1500) - jsonNumOr(*monster, "activedNum", 0));
    if (gold) {
        if (jsonNumOr(book, "pmLevel", 0) <= 0) return say("Somente usuários VIP podem usar essa função");
        if (remaining <= 0) return say("Este monstro já está ativado no Livro.");
        // Points bought per unit of gold, held at 1 or more so that the division below cannot be
        // by zero.
        const double rate = std::max(1.0, std::trunc(jsonNumOr(book, "goldRate", 5)));
        // Rounded up so the gold covers the last points: with 297 points remaining and a rate of
        // 5, 59.4 becomes 60. This gold amount, not the points, is what is sent as "num".
        const double cost = std::ceil(remaining / rate);
        confirmBox("Livro da Evolução", "Gastar " + fmtNumber(cost) + " de ouro para ativar este monstro agora?", "Sim",
                   onPanel(game, [monsterId, cost](PetEvolution& p, bool yes) {
                       if (!yes) return;
                       // Gold is compared when the player confirms, against the book held at that
                       // moment, because the balance may have changed while the dialog was open.
                       if (cost > jsonNumOr(p.book, "gold", 0))
                           return p.say("Você não possui moedas de ouro o suficiente");
                       p.sendRpc("activePetGold",
                                 json::array({nullptr, {{"pid", monsterId},
                                                        {"num", clampToInt<std::int64_t>(cost)},
                                                        {"moneyType", "gold"}}}));
                   }),
                   false, "Não");
        return;
    }
    if (remaining <= 0) return say("Este monstro já está ativado no Livro.");
    const double have = std::trunc(jsonNumOr(book, "npPnt", 0));
    if (have <= 0) return say("Sua natureza não é suficiente");
    if (!game) return;
    // The player can enter no more than is owned or still needed: with 2000 owned and 297
    // remaining, the limit is 297. The 2e9 bound keeps the cast to int in range.
    const double most = std::min({have, remaining, 2e9});
    game->flashNumber(nlToHtmlBr("Quanto Poder Natural quer infundir? (falta " + fmtNumber(remaining) + ", você tem " +
                                 fmtNumber(have) + ")"),
                      1, static_cast<int>(most), onPanel(game, [monsterId](PetEvolution& p, int amount) {
                          // The amount prompt leads to a second confirmation, and that one goes
                          // through onPanel again because the panel may disappear between the two
                          // answers.
                          if (amount <= 0) return;
                          p.confirmBox("Livro da Evolução", "Usar " + fmtNumber(amount) + " de Poder Natural?", "Sim",
                                       onPanel(p.game, [monsterId, amount](PetEvolution& q, bool yes) {
                                           if (yes)
                                               q.sendRpc("activePet", json::array({nullptr, {{"pid", monsterId},
                                                                                             {"num", amount}}}));
                                       }),
                                       false, "Não");
                      }));
}

void PetEvolution::evolve() {
    const json* pet = selectedPet("evolution", evoPetId);
    if (!pet) return;
    const std::int64_t petId = idOf(*pet);
    // A missing "binded" reads as 1, so a pet counts as bound unless the service sends 0.
    if (jsonIntField(*pet, "binded", 1) != 0) {
        confirmBox("Pets Evolução", "Você está OK Evolução É isso？", "Sim",
                   onPanel(game, [petId](PetEvolution& p, bool yes) {
                       if (yes) p.sendRpc("toPetEnvolution", json::array({nullptr, petId}));
                   }),
                   false, "Não");
    } else {
        confirmBox("Pets Evolução",
                   "Animais de estimação não vinculados não podem Evolução, por favor, ligue primeiro o animal de "
                   "estimação！",
                   "Sim", [](bool) {}, false, "Fechar");
    }
}

void PetEvolution::feather(bool next) {
    const json* pet = selectedPet("feather", featherPetId);
    if (!pet) return;
    const json& f = jsonObjectAt(*pet, "feather");
    if (flagSet(f, "top")) return say("O animal ganhou o nível mais alto!");
    // Round and stage are remembered before the call goes out, because featherResult compares the
    // answer with them to tell a climb, a drop and no change apart.
    featherRound = jsonIntField(f, "round", 0);
    featherStage = jsonIntField(f, "stage", 0);
    const std::int64_t petId = idOf(*pet);
    if (!next) {
        if (jsonNumOr(f, "costNP", 0) > jsonNumOr(data, "npPnt", 0)) return say("Sua natureza não é suficiente");
        // Prayers are checked only between multiples of three: stage 4 needs them, while stages 3
        // and 6 skip the test. The protect flag is sent in either case.
        if (protect && featherStage % 3 != 0 && jsonNumOr(data, "protectNum", 0) < jsonNumOr(f, "protectNeed", 0))
            return say("Orações não suficientes!");
        sendRpc("toPetFeather", json::array({nullptr, petId, protect}));
        return;
    }
    const double cost = jsonNumOr(f, "costGold", 0);
    // Rounds count from 0 in the data and from 1 on screen. Widening before adding avoids int
    // overflow at the largest value.
    const long long nextRound = static_cast<long long>(featherRound) + 1;
    // Integer division finds the next multiple of three above the current stage: stage 4 gives (1
    // + 1) * 3 = 6, and stage 3 also gives 6.
    const long long nextLevel = (static_cast<long long>(featherStage) / 3 + 1) * 3;
    confirmBox("Pets Evolução",
               "Gastar " + fmtNumber(cost) + " ouros para levar o mascote até a volta " + std::to_string(nextRound) +
                   " Nível " + std::to_string(nextLevel) + "?",
               "Sim",
               onPanel(game, [petId, cost](PetEvolution& p, bool yes) {
                   if (!yes) return;
                   if (cost > jsonNumOr(p.data, "gold", 0)) return p.say("Você não possui moedas de ouro o suficiente");
                   p.sendRpc("toPetFeatherNextStep", json::array({nullptr, petId}));
               }),
               false, "Não");
}

void PetEvolution::contract(const std::string& id) {
    const json& state = jsonObjectAt(jsonObjectAt(data, "contract"), "state");
    const int kind = std::clamp(contractType, 1, 4);
    // A missing level reads as 0, so the cap of 50 does not block the call before the document has
    // loaded.
    if (jsonNumOr(state, kContractKeys[kind - 1], 0) >= 50)
        return say("Nível mais alto foi atingido e não pode mais aumentar");
    // Ten contracts with automatic buying ask first, since they may spend gold. A single contract
    // passes autoBuy along without a dialog.
    if (id == "10" && autoBuy) {
        confirmBox("Pets Evolução", "Se faltar itens, completar com ouro automaticamente.", "Sim",
                   onPanel(game, [kind](PetEvolution& p, bool yes) {
                       if (yes) p.sendRpc("contractPetTen", json::array({nullptr, kind, true}));
                   }),
                   false, "Não");
    } else if (id == "10") {
        sendRpc("contractPetTen", json::array({nullptr, kind, false}));
    } else {
        sendRpc("contractPet", json::array({nullptr, kind, autoBuy}));
    }
}

void PetEvolution::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "activePet" || method == "activePetGold") {
        const json r = unwrapResultCopy(result);
        if (!r.is_object())
            say(kEvolutionRefused);
        else if (refused(r))
            say(messageOr(r, kEvolutionRefused));
        else if (flagSet(r, "actived"))
            say("Monstro ativado no Livro da Evolução!");
        else
            say("Infundido: " + fmtNumber(jsonNumOr(r, "activedNum", 0)) + "/1.500");
        // Both documents are requested again, even after a refusal, so the progress and balances
        // shown come from the service and are not adjusted locally.
        requestBook();
        requestData();
        return;
    }
    // Results of other windows' calls reach every panel; only this window's
    // own calls are answered (and followed by a reload).
    if (!isEvolutionMethod(method)) return;
    const json r = unwrapResultCopy(result);
    if (!r.is_object()) {
        // An answer that is not an object but was marked ok passes without a message; the reload
        // shows the outcome.
        if (!ok) say(kEvolutionRefused);
        return requestData();
    }
    // The service wants the gold price confirmed before it goes on. This is tested ahead of
    // refused, so an answer carrying both marks opens the dialog instead of showing a refusal. No
    // reload follows, as nothing has been concluded yet.
    if (flagSet(r, "ensureBuy")) {
        const int kind = contractType;
        goldConfirm(jsonNumOr(r, "money", 0), onPanel(game, [kind](PetEvolution& p) {
                        p.sendRpc("ensureBuyContractPet", json::array({nullptr, kind}));
                    }));
        return;
    }
    if (refused(r)) {
        say(messageOr(r, kEvolutionRefused));
        return requestData();
    }
    if (method == "toPetEnvolution") {
        say("Evolução sucesso!");
        // Clears the selection, so selectedPet picks the first pet of the list the next time it is
        // asked.
        evoPetId = 0;
    } else if (method == "toPetFeather" || method == "toPetFeatherNextStep") {
        featherResult(r);
    } else {
        // Only the three contract methods can reach this branch, given the isEvolutionMethod test
        // above.
        contractResult(r);
    }
    requestData();
}

void PetEvolution::featherResult(const json& r) {
    const bool success = flagSet(r, "success");
    const int round = jsonIntField(r, "round", 0);
    const int stage = jsonIntField(r, "stage", 0);
    // Without success, a change in round or stage is reported as a drop. Going from round 2, stage
    // 4 to round 2, stage 3 shows "volta 3 Nível 3"; an unchanged pair is a plain failure.
    const bool moved = round != featherRound;
    const std::string nextRound = std::to_string(static_cast<long long>(round) + 1);
    if (success && moved)
        say("Emplumagem com sucesso, subindo para a próxima volta!");
    else if (success)
        say("Emplumagem com sucesso, subiu para o Nível " + std::to_string(stage) + "! Volta " + nextRound);
    else if (moved || stage != featherStage)
        say("A pena falha, cai para a volta " + nextRound + " Nível " + std::to_string(stage) + "!");
    else
        say("Falha na emplumagem!");
}

void PetEvolution::contractResult(const json& r) {
    std::size_t count = 0;
    // Starts at 1 so that missing or ordinary multipliers lead to the plain experience message.
    // With [1, 3, 1] the best is 3 and the text is "3x"; a value such as 1.9 is cut to 1 and
    // counts as ordinary.
    double best = 1;
    auto mults = r.find("mults");
    if (mults != r.end() && mults->is_array()) {
        count = mults->size();
        for (const json& m : *mults)
            if (m.is_number()) best = std::max(best, std::trunc(std::min(jsonAsDouble(m), 1e9)));
    }
    if (best > 1)
        say("Experiência " + fmtNumber(best) + "x!");
    else
        say("+" + std::to_string(20 * std::max<std::size_t>(count, 1)) + " de experiência");
}


}  // namespace qz
