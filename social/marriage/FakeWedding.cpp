// The sample panel document of the QZ_FAKE_WEDDING hook: a couple at any
// stage of the journey (or married, or not started), so that every page of
// the marriage window can be looked at without a partner on the service.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "social/marriage/Marriage.h"

namespace qz {

using json = nlohmann::json;

namespace {

const char* const kSamplePartner = "Lúcia Estrela";
const char* const kSampleMe = "Rafael Aurora";

struct SampleStage {
    const char* name;
    const char* goal;
};

// Stage n sits at index n - 1. fakeWeddingData reads all ten slots, so an entry removed without
// changing the size would leave null pointers that it would then turn into strings.
const SampleStage kSampleStages[10] = {
    {"Laços de Afeto", "Cheguem a 5.000 de proximidade, em grupo e usando os presentes."},
    {"O Grande Dia", "O líder escolhe e compra o casamento."},
    {"Doces do Casamento", "Cada um minera 50 Doces de Casamento no Orvel Center."},
    {"O Cupido Sombrio", "Derrotem juntos o Cupido Sombrio na Cidadela."},
    {"Caçada a Dois", "Derrotem 60 monstros lutando juntos."},
    {"O Bolo dos Noivos", "Cada um entrega 3 Chocolates do Amor e 5 Rosas Vermelhas."},
    {"As Alianças",
     "Cada um forja a sua aliança (Anel do Compromisso + 300.000 de prata, proximidade 8.000)."},
    {"Ensaio no Altar", "Ensaiem juntos no Orvel Center."},
    {"Os Votos", "Cada um escreve os seus votos."},
    {"A Cerimônia", "Atravessem o portal na Cidade da Saudade e casem com o Sacerdote do Amor."},
};

}  // namespace

// Examples: " +12x" gives 12, "-3" gives -3, and an empty value gives 0. Negative results are
// kept; fakeWeddingData shows them like 0, as a journey not started.
int fakeWeddingStage(const char* value) {
    if (!value) return 0;
    const char* p = value;
    while (*p == ' ') ++p;
    bool negative = false;
    // The increment consumes either sign, but only '-' sets the flag.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long n = 0;
    // The cast matters because isdigit is undefined for negative char values, which UTF-8 bytes
    // can be where char is signed.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        n = n * 10 + (*p - '0');
        // Clamping after each digit also keeps the next multiplication far inside long long, and
        // lets the negated value fit an int.
        if (n > INT_MAX) n = INT_MAX;  // any huge stage is simply "married"
    }
    return static_cast<int>(negative ? -n : n);
}

// The stage number alone decides the document. With 4, stages 1 to 3 are done, 4 is current and
// the rest are locked; 11 marks all ten done, 0 locks all ten.
json fakeWeddingData(int n) {
    json stages = json::array();
    for (int i = 1; i <= 10; ++i) {
        stages.push_back({{"n", i},
                          {"name", kSampleStages[i - 1].name},
                          {"goal", kSampleStages[i - 1].goal},
                          {"state", i < n ? "done" : i == n ? "current" : "locked"}});
    }
    // Both currencies are present so that both paths of buyWedding can be tried: "ouro" asks for
    // confirmation first, "prata" does not.
    json tiers = json::array({
        {{"key", "simples"}, {"name", "Casamento Simples"}, {"price", 1000000}, {"currencyName", "prata"},
         {"title", "Casal Apaixonado"}},
        {{"key", "romantico"}, {"name", "Casamento Romântico"}, {"price", 5000000}, {"currencyName", "prata"},
         {"title", "Casal Romântico"}},
        {{"key", "real"}, {"name", "Casamento Real"}, {"price", 500}, {"currencyName", "ouro"},
         {"title", "Casal Real"}},
        {{"key", "luxuoso"}, {"name", "Casamento Luxuoso"}, {"price", 2000}, {"currencyName", "ouro"},
         {"title", "Casal Luxuoso"}},
    });
    // Stays empty outside stages 3 and 4, which lets journeyStageView be seen both with and
    // without its hint line.
    std::string hint;
    if (n == 4) hint = "O Cupido Sombrio surgiu na Cidadela, perto de (205,130). Derrotem-no juntos!";
    if (n == 3) hint = "As Minas de Doces apareceram no Orvel Center (só vocês dois as veem).";
    // The counters are half finished on purpose of display: proximity is 3240 of 5000 at stage 1
    // and 8420, past both goals, at any other stage. cakeMe is set, so the delivery button of
    // stage 6 is off, while ringMe is not, so forging is on at stage 7.
    json doc = {
        {"married", n > 10},
        {"inJourney", n >= 1 && n <= 10},
        {"stage", n},
        {"stages", stages},
        {"tiers", tiers},
        {"isLeader", true},
        {"teamSize", 2},
        {"partner", {{"id", 2}, {"name", kSamplePartner}, {"level", 72}, {"online", true}, {"sameTeam", true}}},
        {"meName", kSampleMe},
        {"bag", {{"99205", 7}, {"99206", 2}, {"99207", 1}, {"99201", 1}, {"99202", 0}}},
        {"progress",
         {{"prox", n == 1 ? 3240 : 8420},
          {"proxGoal", 5000},
          {"proxRings", 8000},
          {"candyMe", 37},
          {"candyPartner", 50},
          {"candyGoal", 50},
          {"hunt", 41},
          {"huntGoal", 60},
          {"cakeMe", true},
          {"cakePartner", false},
          {"ringMe", false},
          {"ringPartner", true},
          {"rehearsalMe", true},
          {"rehearsalPartner", false},
          {"vowMe", "Prometo te amar em todas as batalhas."},
          {"vowPartner", ""},
          {"ringPrice", 300000},
          {"boss", {{"map", 9}, {"x", 2057}, {"y", 1309}}},
          {"portal", {{"map", 30}, {"x", 1250}, {"y", 1420}}}}},
        {"hint", hint},
        {"startBlockers", json::array({"Formem um grupo só com os dois (2 jogadores)."})},
    };
    // bondPage reads these members only once "married" is true. The tier key has to match one in
    // "tiers", from which the page takes the couple's title.
    if (n > 10) {
        doc["marriage"] = {{"spouseName", kSamplePartner}, {"tier", "luxuoso"}, {"date", "2026-11-23"}};
        doc["tierName"] = "Casamento Luxuoso";
    }
    return doc;
}

}  // namespace qz
