/*
 * Turns loosely typed quest JSON into states, labels, colours and countdown text that is ready to
 * show. Each function works from its argument alone and keeps nothing between calls. Numbers read
 * from JSON arrive as doubles, so they are tested for finiteness and clamped before they become an
 * int or an array index. State codes exist in a short and a long numbering; questStateOf yields
 * the long one, which questGreetingRank expects.
 */
#include "quests/record/QuestRecord.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {

// Nine entries cover exactly the 0..8 that questColorIndex returns; change the two together.
const char* const questColors[9] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05",
                                    "#FF0000", "#33CCAA", "#33CCAA", "#FFAE17"};
const char* const questQualityNames[5] = {"Branco", "Verde", "Azul", "Roxo", "Laranja"};

int normQuestState(int rawState) {
    switch (rawState) {
    case 1: return 102;
    case 2: return 103;
    case 3: return 104;
    default: return rawState;
    }
}

int questStateOf(const nlohmann::json& quest) {
    const double raw = jsonNumOr(quest, "state", 0.0);
    // Converting a NaN or out-of-range double to int is undefined, hence the finite test and the
    // clamp. A state of 3.7 truncates to 3 and returns 104.
    if (!std::isfinite(raw)) return 0;
    return normQuestState(static_cast<int>(std::clamp(std::trunc(raw), -2147483648.0, 2147483647.0)));
}

// Both numberings are accepted, so a value already passed through normQuestState works too.
bool questCanAccept(int rawState) { return rawState == 1 || rawState == 102; }

bool questCanFinish(int rawState) { return rawState == 3 || rawState == 104; }

bool isRepeatQuest(const nlohmann::json& quest) {
    if (jsonNumOr(quest, "loop", 0.0) != 0.0) return true;
    return jsonHas(quest, "eventOptionIndex") && jsonNumOr(quest, "eventOptionIndex", -1.0) >= 0.0;
}

int questGreetingRank(int normState) {
    // Takes long codes only: a raw 3 ranks 0, while its normalised form 104 ranks 4.
    switch (normState) {
    case 104: return 4;
    case 102: return 3;
    case 103: return 2;
    case 101: return 1;
    default: return 0;
    }
}

bool isAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string questQidText(const nlohmann::json& quest) {
    std::string qid = jsonText(quest, "qid");
    return qid.empty() ? jsonText(quest, "questId") : qid;
}

const char* questTypeLabel(int type) {
    switch (type) {
    case 1: return "[novato]";
    case 2: return "[linha principal]";
    case 3: return "[Colégio]";
    case 4: return "[Spur Line]";
    case 6: return "[atividade]";
    case 9: return "[recompensa]";
    case 10: return "[crescer]";
    case 11: return "[Build]";
    case 12: return "[Aventura]";
    default: return "";
    }
}

std::string questGroupName(int type) {
    static const char* const kNames[12] = {"Missões de Iniciante",    "Missões Principais",  "Missões da Faculdade",
                                           "Missões Secundárias",     "Missões de Troca",    "Missões Diárias",
                                           "Estágios Atuais",         "Missões de Desafio",  "Missões de Procura",
                                           "Missões de Fortalecimento", "Missões da Guilda", "Encontros Estranhos"};
    // The range test guards the array index: type 4 reads kNames[3], "Missões Secundárias".
    if (type < 1 || type > 12) return "Outras missões";
    return kNames[type - 1];
}

int questColorIndex(double colour) {
    if (!std::isfinite(colour)) return 0;
    // Out-of-range colours move to the nearest end: -2 gives 0 and 12 gives 8.
    return static_cast<int>(std::clamp(std::trunc(colour), 0.0, 8.0));
}

std::string amountText(double value) { return fmtNumber(value); }

std::string questTimeLeftText(double seconds) {
    // NaN and values past the 64-bit range are clamped before the truncation.
    const double clamped = std::isfinite(seconds) ? std::clamp(std::trunc(seconds), 0.0, 9.0e18) : 0.0;
    const long long s = static_cast<long long>(clamped);
    // From one day on only whole days show: 90061 s reads "Vence em:1dia", while 3725 s reads
    // "Vence em: 1hora2minuto5segundo".
    if (s >= 86400) return "Vence em:" + std::to_string(s / 86400) + "dia";
    return "Vence em: " + std::to_string(s / 3600) + "hora" + std::to_string((s / 60) % 60) + "minuto" +
           std::to_string(s % 60) + "segundo";
}

}  // namespace qz
