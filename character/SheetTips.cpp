// The tooltip texts of the character sheet's "data-tip" keys: a fixed help
// table, and six keys computed from the player's data.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "character/CharacterSheet.h"
#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Turns a tooltip key of the character sheet into RML. Game::sheetTipRml gets plain text with
// newlines from tipText, then escapes it and adds the markup. tipText answers the computed keys
// first and otherwise searches this table; for "level" it puts the experience figures above the
// table's text. A key found nowhere gives empty text and so no markup. The keys must match the
// data-tip values the sheet writes: the numbers in cur0 to cur11 and det0 to det25 are positions
// in kCurrencyKeys and kDetailRows, so reordering those arrays means renumbering here.
constexpr std::array<std::pair<const char*, const char*>, 55> kSheetHelp = {{
    {"dress", "Marque - Esconder Visual"},
    {"wing", "Verifique as asas escondidas"},
    {"maker", "Moda de Coleção\nBônus do conjunto de modas colecionadas."},
    {"star", "Estrelas Reluzentes\nBônus pelas estrelas somadas do equipamento."},
    {"title", "Habilitar títulos pode aumentar os atributos dos personagens."},
    {"prof", "Profissão e grau de classe do personagem."},
    {"level", "Melhore o nível do personagem com pontos de experiência."},
    {"regi", "Pontos de registro de batalha conquistados em combate."},
    {"pk", "Pontos de PK acumulados ao derrotar outros jogadores."},
    {"pop", "Popularidade recebida de outros jogadores."},
    {"honor", "Honra conquistada em eventos e batalhas."},
    {"vita", "Todos os dias é resetado, online1 tempo de resposta superior 10%"},
    {"ener", "Todos os dias é resetado, online1 tempo de resposta superior 10%"},
    {"repair", "Repara toda a durabilidade da Arma Celestial e dos acessórios."},
    {"pos", "Botão para a Mudança de Posição de Batalha"},
    {"starlv", "Nível do Palácio Estelar: somados níveis de constelação"},
    {"mount", "Clique para exibir o painel de montagem"},
    {"cur0", "Pontos de Batalha\nGanhos nas arenas de batalha.\nTrocados por itens na loja de batalha."},
    {"cur1", "Medalha do Cão\nGanha em eventos diários.\nTrocada por itens na loja de eventos."},
    {"cur2", "Medalha de Combate\nGanha em combates de guilda.\nTrocada por equipamentos de guilda."},
    {"cur3", "Pontos de Arena\nGanhos na arena individual.\nTrocados por itens da arena."},
    {"cur4", "Pontos de Alma\nGanhos ao derrotar chefes.\nTrocados por itens de alma."},
    {"cur5", "Pontos de PvP 3x3\nGanhos nas batalhas em trio.\nTrocados por itens de PvP."},
    {"cur6", "Pontos do Selo de Pedra\nGanhos ao abrir selos de pedra.\nTrocados por gemas."},
    {"cur7", "Pontos Elementais\nGanhos nas masmorras elementais.\nTrocados por itens de elemento."},
    {"cur8", "Pontos de PvE\nGanhos nas masmorras.\nTrocados por itens de masmorra."},
    {"cur9", "Cristal da Sabedoria\nGanho em missões de sabedoria.\nTrocado por livros de habilidade."},
    {"cur10", "Pontos de Nobreza\nGanhos com a nobreza.\nTrocados por itens nobres."},
    {"cur11", "Cristal Misterioso\nGanho do mercador misterioso.\nTrocado por itens raros."},
    {"det0", "Chance de atacar várias vezes seguidas"},
    {"det1", "Chance de revidar um ataque recebido"},
    {"det2", "Chance de se livrar de um efeito negativo"},
    {"det3", "Reduz a chance do alvo se livrar de efeitos"},
    {"det4", "Chance de ignorar a defesa do alvo"},
    {"det5", "Reduz a chance de ter a defesa ignorada"},
    {"det6", "Reduz a chance de receber um ataque critico"},
    {"det7", "Aumenta o dano critico"},
    {"det8", "Reduz o dano físico recebido"},
    {"det9", "Reduz o dano mágico recebido"},
    {"det10", "Aumenta o dano físico causado"},
    {"det11", "Aumenta o dano mágico causado"},
    {"det12", "Atravessa parte da defesa física do alvo"},
    {"det13", "Atravessa parte da defesa mágica do alvo"},
    {"det14", "Chance de deixar o alvo tonto"},
    {"det15", "Chance de deixar o alvo confuso"},
    {"det16", "Chance de petrificar o alvo"},
    {"det17", "Chance de fazer o alvo dormir"},
    {"det18", "Chance de envenenar o alvo"},
    {"det19", "Chance de enfurecer o alvo com ironia"},
    {"det20", "Resistência contra tontura"},
    {"det21", "Resistência contra confusão"},
    {"det22", "Resistência contra petrificação"},
    {"det23", "Resistência contra sono"},
    {"det24", "Resistência contra veneno"},
    {"det25", "Resistência contra ironia"},
}};

// Indexed by the "ee" value of bodyElement, with 0 for no element. The order is part of the data
// format, and the clamp in tipText must stay in step with the length.
constexpr const char* kElementTexts[7] = {
    "Não\nTem desvantagem contra tudo.",
    "Atributo Luz\nLuz tem uma enorme vantagem contra atributo Escuridão, mas há desvantagem nos atributos Água, Fogo, "
    "Terra e Vento",
    "Atributo Escuridão\nEscuridão tem uma enorme vantagem contra os atributos de Água, Fogo, Terra e Vento, mas há "
    "desvantagem no atributo Luz",
    "Atributo Vento\nVento tem uma enorme vantagem contra o atributo Terra, mas há desvantagem no atributo Fogo",
    "Atributo Terra\nTerra tem uma enorme vantagem contra o atributo Água, mas há desvantagem no atributo Vento",
    "Atributo Água\nÁgua tem uma enorme vantagem contra o atributo Fogo, mas há desvantagem no atributo Terra",
    "Atributo Fogo\nFogo tem uma enorme vantagem contra o atributo Vento, mas há desvantagem no atributo Água",
};
// Shares its index with kGradeBonus: entry 2 of both describes newGrade 2. Entry 0 stands for no
// grade.
constexpr const char* kTipGradeNames[4] = {"", "Iniciante", "Especializado", "Mestre"};
constexpr const char* kGradeBonus[4] = {"", "+10000 HP", "+10000 HP, +3000 Dupla Defesa",
                                        "+10000 HP, +3000 Duplo ataque, +3000 Dupla defesa, +100 Velocidade"};

// Goes through a whole number because std::to_string on a float prints six decimals: 5 reads "5",
// not "5.000000". Values come through statByNames, so large counts that must be exact use
// statCountByNames instead.
std::string decimalStat(Game& game, std::initializer_list<const char*> names, float fallback) {
    return std::to_string(clampToInt<long long>(statByNames(game, names, fallback)));
}

std::string helpText(const std::string& key) {
    // The array's declared size must equal its number of rows. A larger size would leave null keys
    // at the end, and comparing a string with a null pointer is undefined.
    for (const auto& [k, text] : kSheetHelp)
        if (key == k) return text;
    return {};
}

std::string tipText(Game& game, const std::string& key) {
    if (key == "elem") {
        const json& body = jsonMember(game.characterState->equipment, "bodyElement");
        // Held to 0..6 because it indexes kElementTexts directly, whatever number the equipment
        // data carries.
        const int e = std::clamp(jsonInt(body, "ee", 0, kJsonLoose), 0, 6);
        const int n = std::clamp(jsonInt(body, "en", 0, kJsonLoose), 0, 12);
        const bool max = jsonDouble(body, "ef", 0.0, kJsonLoose) != 0.0;
        // A nonzero "ef" wins over the count. Otherwise 0 to 3 is "Fraco", 4 to 8 "Médio" and 9 to
        // 12 "Forte": en 8 ends the tip with "Médio (8/12)", and the same 8 with "ef" set gives
        // "MAX (8/12)".
        const char* word = max ? "MAX" : n < 4 ? "Fraco" : n < 9 ? "Médio" : "Forte";
        return std::string("Status: ") + kElementTexts[e] + "\nForça: " + word + " (" + std::to_string(n) + "/12)";
    }
    // The name goes in raw here, since sheetTipRml escapes the finished text; escaping it here too
    // would do so twice.
    if (key == "name")
        return "Nick: " + game.player.name + "\nGênero: " + (game.player.gender == 1 ? "Feminino" : "Masculino") +
               "\ncid: " + std::to_string(game.player.id);
    // The craft's whole name, for a row too short to hold it.
    if (key == "craft") return playerMemberString(game, "oficioName");
    if (key == "pm") return "VIP nível " + decimalStat(game, {"pmLevel"}, 0.0f);
    if (key == "grade") {
        // One clamped index serves both four-entry arrays, so a newGrade of 7 reads as 3 instead
        // of running past their ends.
        const int g = std::clamp(clampToInt<int>(statByNames(game, {"newGrade"}, 0.0f)), 0, 3);
        return std::string(kTipGradeNames[g]) + " de " + className(game.player.classId) + "\n" + kGradeBonus[g];
    }
    if (key == "rebirth") {
        // playerProps takes precedence, and playerData is asked when it yields an empty string,
        // the same order playerMemberString uses.
        std::string rank = jsonMemberString(game.playerProps, "patente");
        if (rank.empty()) rank = jsonMemberString(game.playerData, "patente");
        // A missing threshold defaults to 0, and zero or less is shown as "-" instead of a number.
        const std::int64_t next = statCountByNames(game, {"proximoLimiar"}, 0);
        return "Classificação atual: " + rank + "\nMérito atual: " + std::to_string(statCountByNames(game, {"expRe"}, 0)) +
               "\nPróximo nível: " + (next > 0 ? std::to_string(next) : std::string("-")) +
               "\nPode ganhar mérito através do evento reencarnado.";
    }
    std::string text = helpText(key);
    if (key == "level") {
        // Whole figures read exactly: a float keeps only 24 bits of them.
        const std::int64_t span = statCountByNames(game, {"expSpan"}, -1);
        // The default of -1 tells a missing count from a real 0, which is valid at the start of a
        // level. Both counts must be present before the figures are added: within 250 and span
        // 1000 give "EXP atual: 250", then "EXP no próximo nível: 1000", then the help text.
        // Otherwise the help text stands alone.
        const std::int64_t within = statCountByNames(game, {"expWithin"}, -1);
        if (span > 0 && within >= 0)
            text = "EXP atual: " + std::to_string(within) + "\nEXP no próximo nível: " + std::to_string(span) + "\n" + text;
    }
    return text;
}

}  // namespace

std::string Game::sheetTipRml(const std::string& key) {
    const std::string text = tipText(*this, key);
    // Returns before the paragraph is opened, so callers can test the result for emptiness.
    if (text.empty()) return {};
    std::string out = R"(<p style="white-space:normal; font-weight:normal;">)";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // Each line is escaped by itself and the break tags are added afterwards, so they stay
        // markup while a player's name containing markup characters stays text.
        out += escapeRml(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        out += "<br/>";
        // Steps past the newline. When the text ends in one, start equals the size, which substr
        // accepts, and the last pass adds an empty line and stops.
        start = end + 1;
    }
    return out + "</p>";
}

}  // namespace qz
