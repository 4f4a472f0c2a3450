// The awakening of the seven senses (key "awaken"): attempts that cost silver
// and chaos crystals, the gold purchase of missing crystals when the player
// ticked automatic purchase, and the awakening points spent on talents. The
// service decides every outcome; the panel keeps its state document, checks
// the obvious preconditions locally and asks before gold is spent.
//
// The layout is the art's, drawn larger by kScale so that its smallest
// labels stay legible; fonts never go below 11 dp.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

// Turns the player's clicks into service requests and the service's replies into one markup
// string. Opening the panel asks for the state; pushes, and the replies to spending or taking back
// a point, go through mergePanelData, and the view reads them from the shared document `data`.
// While `dirty` is set, render rebuilds the whole view, whose click areas carry an act and an id
// that come back through action. That method handles the panel-wide acts itself and resolves the
// rest to a talent row, testing levels and points before a request goes out. The helpers above the
// class work in art units and apply kScale at the moment of drawing.
QZ_PANEL_FILE(Awaken)

namespace qz {
namespace {

using json = nlohmann::json;

// Seven senses of eleven steps each. awakenLevel counts finished steps, so 77 means that nothing
// is left to awaken.
constexpr int kSteps = 77;
constexpr float kScale = 1.35f;
constexpr float kMinFont = 11.0f;

const std::map<int, const char*>& attributeNames() {
    static const std::map<int, const char*> names = {
        {1, "HP"},
        {4, "Ataque Físico"},
        {5, "Ataque Mágico"},
        {6, "Defesa física"},
        {7, "Defesa mágica"},
        {8, "Acerto"},
        {9, "Esquiva"},
        {11, "Velocidade"},
        {13, "Critíco"},
        {14, "Ignore"},
        {31, "Anti-Crítico"},
        {34, "Livrar da Morte"},
        {59, "Redução do dano Fisico final"},
        {60, "Redução de dano mágico Final"},
        {61, "Anti-Ignore"},
        {62, "Aumento dano fisico Final"},
        {63, "Aumento dano Mágico final"},
    };
    return names;
}

// Indexed by sense number minus one; callers must keep the number within 1 to 7.
const char* const kSenseNames[7] = {"Audição", "Paladar", "Olfato", "Visão", "Tato", "Sentimento", "Despertar"};

const char* const kRules =
    "Descrição :\n1.Nível 80+ para despertar.\n2.Despertar consome uma quantidade de Pratas e Cristais mágicos "
    "Caóticos para despertar os Sete Sentidos.\n3.Cada tentativa de Despertar tem certa taxa de sucesso, se a "
    "tentativa falhar, irá adicionar uma Taxa de sucesso adicional , para a próxima tentativa, a taxa de sucesso "
    "adicional será limpa após o próximo Sucesso.\n4.Todos os sentidos podem ser despertados para obter pontos de "
    "despertar, que são usados para aprimorar algumas habilidades.\n5.O efeito de cada habilidade está relacionado "
    "ao nível de cada habilidade.";

// Sense spots on the ring, in art units.
constexpr float kSenseArt[7][2] = {{197, 18}, {319, 78}, {350, 207}, {264, 316}, {131, 316}, {43, 207}, {74, 78}};
// Brings the coordinates of kSenseArt to the layout's units. The first sense at (197, 18) lands at
// about (170.2, 42.6) once viewRml has added its offsets 5.8 and 27.6.
constexpr float kArtUnit = 43.392f / 52.0f;

// The amounts of these ids are fractions of one and are multiplied by 100 for display; viewRml
// also uses this test to list them apart from the plain amounts.
bool isPercentAttr(int id) { return id == 62 || id == 63; }

std::string attrName(int id) {
    const auto& names = attributeNames();
    const auto it = names.find(id);
    // An id without a name shows as its number, so an attribute the table doesn't know still
    // appears.
    return it != names.end() ? it->second : std::to_string(id);
}

// "+amount", a percentage for the percent attributes.
std::string attrAmountText(int id, double amount) {
    char buf[64];
    if (isPercentAttr(id)) {
        // An amount of 0.05 reads "+5.00%".
        std::snprintf(buf, sizeof buf, "+%.2f%%", amount * 100.0);
        return buf;
    }
    // Two decimals appear only when there is a fraction to show: 12.5 gives "+12.50", while 12
    // goes to fmtNumber below. Infinite and NaN amounts go there as well.
    if (std::isfinite(amount) && amount > std::trunc(amount)) {
        std::snprintf(buf, sizeof buf, "+%.2f", amount);
        return buf;
    }
    return "+" + fmtNumber(amount);
}

std::string attrBonusText(int id, double amount) { return attrName(id) + attrAmountText(id, amount); }

// The bonus in one line of `width` art units at the font of awakenLabel:
// the amount whole, the name cut to the room it leaves.
std::string attrBonusLine(int id, double amount, float width, float font) {
    // Must be the same size awakenLabel draws with, floor included, or the text is measured at one
    // size and drawn at another. A font of 7.93 scales to 10.7 and is raised to 11.
    const float drawn = std::max(font * kScale, kMinFont);
    const std::string amountText = attrAmountText(id, amount);
    return fitDrawnText(attrName(id), width * kScale - drawnTextWidth(amountText, drawn), drawn) + amountText;
}

std::vector<std::string> splitByChar(const std::string& text, char separator) {
    // Starts with one empty piece, so the result is never empty. Empty pieces between separators
    // are kept: "a||b" gives "a", "" and "b", which keeps each index tied to its level in
    // showSkill.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Keeps just the text outside angle brackets. The brackets themselves are dropped, and a "<" that
// is never closed swallows the rest of the text.
std::string stripTags(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

// A push or reply carries its one payload as the first element of an array.
const json& payloadOf(const json& value) {
    // An empty array is returned as it is, because front() on it would be undefined; the callers'
    // is_object tests then turn it away.
    return value.is_array() && !value.empty() ? value.front() : value;
}

int awakenIntOf(const json& object, const char* key, double fallback) {
    // Numbers arrive as doubles, so they pass through clampToInt rather than a plain cast, which
    // is undefined for values an int can't hold.
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}

// The art's box, drawn at kScale.
std::string box(float x, float y, float w, float h) {
    // Callers pass unscaled art units; scaling before the call as well would apply kScale twice.
    return boxStyle(x * kScale, y * kScale, w * kScale, h * kScale, 1.0f);
}
std::string awakenLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                  const char* align, bool wrap = false) {
    return textDiv(x * kScale, y * kScale, w * kScale, h * kScale, std::max(font * kScale, kMinFont), colour, text,
                   align, false, 1.0f, wrap, "");
}
std::string hit(float x, float y, float w, float h, const std::string& act, const std::string& id) {
    return hitButton(x * kScale, y * kScale, w * kScale, h * kScale, act, id, 1.0f);
}
std::string fontStyle(float font, float lineHeight) {
    // Both values have a floor: the font never drops under 11 dp and the line height never under
    // 13.75 dp, so lines at the smallest font keep some space between them.
    return "font-size:" + fmtFloat2(std::max(font * kScale, kMinFont)) + "dp; line-height:" +
           fmtFloat2(std::max(lineHeight * kScale, kMinFont * 1.25f)) + "dp;";
}

class Awaken : public SysPanel {
public:
    ~Awaken() override = default;

    const char* documentFile() override { return "awaken.rml"; }
    float width() override { return 700 * kScale; }
    float height() override { return 375 * kScale; }

    // rpc doesn't handle the reply to this request; a full state is taken from the onUpdateAwaken
    // push.
    void opened() override { sendRpc("getAwakenInfo", json::array({nullptr})); }

    void action(const std::string& act, const std::string& id) override {
        if (act == "close") {
            open = false;
        } else if (act == "autobuy") {
            // The choice lives only in this panel object and reaches the service as the second
            // argument of "awakening". Setting dirty is what makes the tick appear or vanish.
            autoBuy = !autoBuy;
            dirty = true;
        } else if (act == "rules") {
            confirmBox("Regras", kRules, "OK", [](bool) {}, false, "Fechar");
        } else if (act == "go") {
            // The click area of this act stays in the view even when everything is awakened, so
            // the level test here is what stops a request at step 77. A missing level counts as 0
            // and lets the request through.
            if (awakenIntOf(data, "awakenLevel", 0) < kSteps) sendRpc("awakening", json::array({nullptr, autoBuy}));
        } else if (act == "sense") {
            senseSay(std::atoi(id.c_str()));
        } else {
            // The acts left over all carry a talent row's id. The row is looked up again at each
            // click because the data may have changed since the markup was built; an id that is no
            // longer there is ignored.
            const json* row = findRow(id);
            if (!row) return;
            const int level = rowLevel(*row);
            if (act == "skill")
                showSkill(*row, level);
            else if (act == "add")
                addPoint(*row, id, level);
            else if (act == "reduce")
                reducePoint(id, level);
        }
    }

    void rpc(const std::string& method, bool ok, const json& result) override {
        (void)ok;
        // Replies to other requests, such as getAwakenInfo and ensureBuyAwaken, end here.
        if (method != "addAwakenPoint" && method != "reduceAwakenPoint" && method != "awakening") return;
        const json& value = payloadOf(unwrapResult(result));
        if (method == "awakening") {
            // For an attempt, the one reply that matters here is a price in gold, which needs the
            // player's consent. Anything else is dropped without touching the data.
            if (!value.is_object() || !value.contains("needGold")) return;
            confirmBox("Despertar",
                       "Este despertar gasta " + fmtNumber(jsonNumOr(value, "needGold", 0)) +
                           " ouros, quer completar?",
                       "Sim",
                       [this](bool yes) {
                           // The purchase is requested only on a yes; declining sends nothing and
                           // leaves the panel as it was.
                           if (yes) sendRpc("ensureBuyAwaken", json::array({nullptr}));
                       },
                       false, "Não");
            return;
        }
        // awakenDict marks a reply that carries state. An object without it is ignored silently,
        // and a reply that is no object is only logged, so neither can replace the levels on show.
        if (value.is_object() && value.contains("awakenDict")) {
            mergePanelData(*this, value);
        } else if (!value.is_object()) {
            SDL_Log("[despertar] resposta de %s sem objeto: mantidos os dados", method.c_str());
        }
    }

    void event(const std::string& name, const json& payload) override {
        if (name == "onUpdateAwaken") {
            const json& value = payloadOf(payload);
            // Merging needs an object; with anything else the last good state stays on screen.
            if (!value.is_object()) {
                SDL_Log("[despertar] onUpdateAwaken sem objeto: mantidos os dados");
                return;
            }
            mergePanelData(*this, value);
        } else if (name == "onError") {
            const std::string message = jsonStr(payloadOf(payload), "msg");
            if (!message.empty()) say(message);
        }
    }

    void render() override {
        // dirty is cleared only once a document exists, so a change that comes in earlier is still
        // drawn by the first render that has one.
        if (!dirty || !document) return;
        dirty = false;
        // Replaces the entire content of the "dyn" element, so nothing kept inside that element
        // outlives a redraw.
        setRmlById(document, "dyn", viewRml());
    }

    json data = json::object();
    bool autoBuy = false;

private:
    const json* findRow(const std::string& id) const {
        // The contains test has to come first: in this const method, operator[] with a missing key
        // is undefined. The pointer returned points into `data` and must not be kept across a
        // merge.
        if (!data.is_object() || !data.contains("awakenRows") || !data["awakenRows"].is_array()) return nullptr;
        for (const json& row : data["awakenRows"])
            if (row.is_object() && jsonStr(row, "id") == id) return &row;
        return nullptr;
    }

    // Reads the level from awakenDict if the data has one, otherwise from awakenPointDict. The key
    // is what beforePipe makes of the row's skillCodeName, and a talent without an entry is at
    // level 0.
    int rowLevel(const json& row) const {
        static const json empty = json::object();
        const json* dict = &empty;
        if (data.contains("awakenDict"))
            dict = &data["awakenDict"];
        else if (data.contains("awakenPointDict"))
            dict = &data["awakenPointDict"];
        return clampToInt<int>(jsonNumOr(*dict, beforePipe(jsonStr(row, "skillCodeName")), 0));
    }

    void senseSay(int n) {
        double points = 0;
        const json* senses = data.contains("sensePoints") ? &data["sensePoints"] : nullptr;
        // n comes from atoi on the clicked id, so it is checked against the array before use as a
        // one-based index. Missing or non-numeric points are reported as 0.
        if (senses && senses->is_array() && n >= 1 && static_cast<std::size_t>(n) <= senses->size() &&
            (*senses)[static_cast<std::size_t>(n - 1)].is_number())
            points = jsonAsDouble((*senses)[static_cast<std::size_t>(n - 1)]);
        // The clamp keeps the name lookup inside the seven entries whatever number came in.
        say(std::string(kSenseNames[std::clamp(n, 1, 7) - 1]) + ": obteve " + fmtNumber(points) +
            " pontos de despertar");
    }

    void showSkill(const json& row, int level) {
        // The description holds one text per level, separated by "|", with level 1 at index 0.
        // Tags are removed first, as the dialog is given plain text.
        const std::vector<std::string> pieces = splitByChar(stripTags(jsonStr(row, "description")), '|');
        const int maxLevel = awakenIntOf(row, "maxLevel", 1);
        // Gives an empty string for a level without a text, so a description with too few pieces
        // shortens the dialog instead of reading past the end.
        const auto piece = [&](int i) {
            return i >= 0 && static_cast<std::size_t>(i) < pieces.size() ? pieces[static_cast<std::size_t>(i)]
                                                                         : std::string();
        };
        const std::string name = jsonStr(row, "name");
        // At level 3 the current effect is piece 2 and the next one is piece 3. A talent not yet
        // learned shows piece 0, the effect its first point would bring.
        std::string text = name + "\nNível" + std::to_string(level) + "/" + std::to_string(maxLevel) + "\n" +
                           piece(level > 0 ? level - 1 : 0);
        const double reqPoints = jsonNumOr(row, "reqPoints", 0);
        if (level == 0 && reqPoints > 0)
            text += "\nRequer " + fmtNumber(reqPoints) + " pontos atribuídos para Despertar";
        // Level 0 is left out because the text above already shows the coming effect, and the
        // maximum level because no further one exists.
        if (level > 0 && level < maxLevel && !piece(level).empty()) text += "\nSob a:\n" + piece(level);
        text += "\nPrecisa de " + fmtNumber(jsonNumOr(row, "costPoints", 1)) + " pontos disponíveis.";
        confirmBox(name, text, "OK", [](bool) {}, false, "Fechar");
    }

    void addPoint(const json& row, const std::string& id, int level) {
        const double reqPoints = jsonNumOr(row, "reqPoints", 0);
        // The order decides which message the player sees when several conditions fail: price,
        // then maximum level, then points already spent. A missing price counts as 1 and missing
        // points as 0, so nothing is sent before the state has arrived.
        if (jsonNumOr(row, "costPoints", 1) > jsonNumOr(data, "awakenPoint", 0)) {
            say("Não há pontos de despertar suficientes para aprender");
        } else if (level >= awakenIntOf(row, "maxLevel", 1)) {
            say("Este talento atingiu o nível máximo");
        } else if (jsonNumOr(data, "awakenPointUsed", 0) < reqPoints) {
            say("Aprenda esse talento antes de atribuir " + fmtNumber(reqPoints) + " pontos a outro talento");
        } else {
            sendRpc("addAwakenPoint", json::array({nullptr, std::atoi(id.c_str())}));
        }
    }

    void reducePoint(const std::string& id, int level) {
        // Level 0 has no point to give back, so the request is spared.
        if (level <= 0)
            say("Esse talento ainda não foi aprendido");
        else
            sendRpc("reduceAwakenPoint", json::array({nullptr, std::atoi(id.c_str())}));
    }

    std::string viewRml();
};

// Builds the complete markup as one string, in drawing order: later elements lie over earlier
// ones, which is why click areas follow the pictures they cover. It only reads `data`, so the
// references and row pointers taken below stay valid until it returns.
std::string Awaken::viewRml() {
    const int level = awakenIntOf(data, "awakenLevel", 0);
    static const json emptyStep = json::object();
    const json& step = data.contains("nextStep") && data["nextStep"].is_object() ? data["nextStep"] : emptyStep;
    // Also true when nextStep is missing, empty or not an object, since there is then no
    // requirement or rate to show; those places get a dash.
    const bool complete = level >= kSteps || step.empty();
    std::string out;
    out.reserve(12000);

    // The senses on their ring, lit once awakened.
    for (int n = 1; n <= 7; ++n) {
        const float x = kSenseArt[n - 1][0] * kArtUnit + 5.8f;
        const float y = kSenseArt[n - 1][1] * kArtUnit + 27.6f;
        // The lit icon's code ends ten higher for each sense, and the unlit one is the lit code
        // plus 1. Sense 1 uses 4130220002012 at level 10 and 4130220002011 from level 11, its last
        // step.
        const long long code = 4130220002001LL + 10LL * n + (level < 11 * n ? 1 : 0);
        out += "<img src=\"" + escRml(iconImagePath(std::to_string(code))) + "\" style=\"" + box(x, y, 43.39f, 43.39f) +
               "\"/>";
        out += hit(x, y, 43.39f, 43.39f, "sense", std::to_string(n));
    }
    int stage = 1, stepNo = 1;
    // The division below would give sense 8, step 1 at level 77, so the finished state is held at
    // picture 7_11. For a lower level such as 25 it gives 25 / 11 + 1 = 3 and 25 % 11 + 1 = 4, the
    // picture sense3_4. A negative level keeps 1_1.
    if (level >= kSteps) {
        stage = 7;
        stepNo = 11;
    } else if (level >= 0) {
        stage = level / 11 + 1;
        stepNo = level % 11 + 1;
    }
    out += "<img src=\"/flash-hud/awaken/sense" + std::to_string(stage) + "_" + std::to_string(stepNo) +
           ".png?v=1\" style=\"" + box(101.76f, 81.01f, 181.08f, 231.15f) + "\"/>";

    // Attribute totals: two columns of plain amounts, then the percentages.
    std::vector<std::pair<int, double>> totals;
    if (data.contains("totalProps") && data["totalProps"].is_object())
        for (auto it = data["totalProps"].begin(); it != data["totalProps"].end(); ++it)
            if (it.value().is_number()) totals.emplace_back(std::atoi(it.key().c_str()), jsonAsDouble(it.value()));
    // The object's keys are text and come in text order, with "11" before "4"; sorting the
    // converted ids puts them in numeric order.
    std::sort(totals.begin(), totals.end());
    // The columns touch: a line ends a space short of the next column.
    float columnY[2] = {56.8062f, 56.8062f};
    // Flips between 0 and 1 after each line drawn, so the amounts fill left, right, left, right.
    // Skipped entries don't flip it and leave no hole.
    int column = 0;
    for (const auto& [id, amount] : totals) {
        // An id of 0 is what atoi makes of a key that is no number; such entries are dropped.
        if (id <= 0 || isPercentAttr(id)) continue;
        out += awakenLabel(column ? 468.93f : 398.0f, columnY[column], 70.93f, 10.31f, 7.93f, "#ffffff",
                     attrBonusLine(id, amount, 70.93f - 3.0f, 7.93f), "left");
        columnY[column] += 10.3056f;
        column = 1 - column;
    }
    // The two percentages have the rows down to the next step's title: a
    // line wider than the panel's column goes on in a second row.
    float percentY = 115.2185f;
    // fitDrawnLines measures in drawn dp, so it gets the scaled width and this floored font,
    // whereas awakenLabel below takes art units and scales them itself.
    const float percentFont = std::max(7.93f * kScale, kMinFont);
    for (const auto& [id, amount] : totals) {
        if (!isPercentAttr(id)) continue;
        for (const std::string& line : fitDrawnLines(attrBonusText(id, amount), 141.86f * kScale, percentFont, 2)) {
            out += awakenLabel(398.0f, percentY, 141.86f, 10.31f, 7.93f, "#ffffff", line, "left");
            percentY += 10.3056f;
        }
    }

    // The next step and what it asks for.
    out += awakenLabel(388.82f, 159.44f, 151.87f, 22.95f, 9.18f, "#ffff00",
                 complete ? std::string("Os sete sentidos foram despertados.")
                          : jsonStr(step, "name") + " Atributo de ativação",
                 "center", true);
    if (!complete) {
        float y = 184.0616f;
        for (int i = 1; i <= 2; ++i) {
            const std::string n = std::to_string(i);
            const int id = awakenIntOf(step, ("prop" + n).c_str(), -1);
            // A step may grant one bonus or two. An absent one reads as -1 and is skipped before y
            // moves on, so no empty row is left.
            if (id <= 0) continue;
            out += awakenLabel(388.82f, y, 151.87f, 11.47f, 9.18f, "#ffffff",
                         attrBonusLine(id, jsonNumOr(step, ("propNum" + n).c_str(), 0), 151.87f, 9.18f), "center");
            y += 11.4738f;
        }
    }
    // The item record behind the icon's tooltip; its stack count is the player's own stock from
    // `data`, not the amount the step asks for.
    const json crystal = {{"name", "Cristal Mágico do Caos"},
                          {"iconCode", "4030200100006"},
                          {"stackNum", awakenIntOf(data, "itemNum", 0)}};
    out += withTip(
        "<img src=\"" + escRml(iconImagePath("4030200100006")) + "\" style=\"" + box(451.4f, 212.02f, 26.7f, 25.87f) +
            "\"/>",
        crystal);
    out += awakenLabel(440.57f, 229.54f, 36.7f, 9.18f, 8.34f, "#ffffff", fmtNumber(jsonNumOr(data, "itemNum", 0)), "right");

    // `key` names the player's own amount in `data`; the same key gives the needed amount in the
    // step, except for the level.
    struct Requirement {
        const char* label;
        const char* key;
    };
    const Requirement requirements[] = {{"Nível necessário: ", "level"},
                                        {"Número de cristais mágicos do caos necessários: ", "itemNum"},
                                        {"Prata necessária: ", "money"}};
    float y = 248.7323f;
    for (const Requirement& r : requirements) {
        // In the step the level is called reqLevel, while the crystals and the silver have the
        // same key on both sides.
        const char* stepKey = std::string(r.key) == "level" ? "reqLevel" : r.key;
        const double need = jsonNumOr(step, stepKey, 0);
        const bool met = complete || jsonNumOr(data, r.key, 0) >= need;
        // A label over 30 bytes gets a box two lines high. That is the crystal label alone, so the
        // three boxes move y from 248.73 to about 294.63, where the rate line continues.
        const float h = std::string(r.label).size() <= 30 ? 11.4738f : 22.9477f;
        out += "<div class=\"tx\" style=\"" + box(406.34f, y, 131.01f, h) + fontStyle(9.18f, 11.47f) +
               " color:#00ffff; white-space:normal;\">" + escRml(r.label) + "<span style=\"position: static; color:" +
               (met ? "#00ffff" : "#ff0000") + ";\">" + escRml(complete ? std::string("-") : fmtNumber(need)) +
               "</span></div>";
        y += h;
    }
    // The rate is read from successRate, then from rate, and is 0 if the step has neither.
    std::string rate = complete ? std::string("-")
                                : fmtNumber(jsonNumOr(step, "successRate", jsonNumOr(step, "rate", 0))) + "%";
    std::string rateLine = "Taxa de sucesso: " + escRml(rate);
    // The two green additions have different sources: awakenAdd belongs to the player's state,
    // luckBonus to the step. Each is shown only when above zero.
    if (!complete && jsonNumOr(data, "awakenAdd", 0) > 0)
        rateLine += "<span style=\"position: static; color:#00ff00;\">&nbsp;+" +
                    escRml(fmtNumber(jsonNumOr(data, "awakenAdd", 0))) + "%</span>";
    if (!complete && jsonNumOr(step, "luckBonus", 0) > 0)
        rateLine += "<span style=\"position: static; color:#00ff00;\">&nbsp;Sorte +" +
                    escRml(fmtNumber(jsonNumOr(step, "luckBonus", 0))) + "%</span>";
    out += "<div class=\"tx\" style=\"" + box(406.34f, y + 3.3378f, 131.01f, 11.47f) + fontStyle(9.18f, 11.47f) +
           " color:#00ffff;\">" + rateLine + "</div>";

    // Automatic purchase: the square, its tick and its text, one click area.
    out += "<div style=\"" + box(395.49f, 316.64f, 8.34f, 8.34f) +
           "border-width:1dp; border-color:#a0e8e0; background-color:#00000080;\"></div>";
    if (autoBuy) out += awakenLabel(395.49f, 315.81f, 8.34f, 8.34f, 7.51f, "#00ff00", "x", "center");
    out += awakenLabel(407.18f, 310.0f, 141.86f, 21.0f, 7.51f, "#cfeee9", "Compra automática de cristais do caos mágico",
                 "left", true);
    // One area spans the square and its text, so a click on either toggles the purchase.
    out += hit(395.49f, 311.0f, 150.2f, 18.0f, "autobuy", "");
    // A dark sheet dims the button once nothing is left to do. It is added before the click area,
    // which stays on top of it.
    if (complete)
        out += "<div class=\"off\" style=\"" + box(436.0f, 333.0f, 57.5f, 19.2f) +
               "background-color:#000000a0; border-radius:3dp;\"></div>";
    out += hit(436.0f, 333.0f, 57.5f, 19.2f, "go", "");
    out += hit(400.0f, 333.0f, 32.0f, 19.2f, "rules", "");

    // Point counters and talent rows.
    out += awakenLabel(559.8f, 37.0f, 132.0f, 13.5f, 8.15f, "#ffff00",
                 "Pontos não alocados: " + fmtNumber(jsonNumOr(data, "awakenPoint", 0)), "left");
    out += awakenLabel(559.8f, 53.7f, 132.0f, 13.5f, 8.15f, "#ffff00",
                 "Pontos de despertar ativos: " + fmtNumber(jsonNumOr(data, "awakenPointUsed", 0)), "left");
    // Indexed by position, with slot 0 unused. Rows outside 1 to 7 aren't drawn, and of two rows
    // with the same position the later one wins.
    const json* rows[8] = {};
    if (data.contains("awakenRows") && data["awakenRows"].is_array())
        for (const json& row : data["awakenRows"]) {
            if (!row.is_object()) continue;
            const int p = awakenIntOf(row, "position", 0);
            if (p >= 1 && p <= 7) rows[p] = &row;
        }
    for (int p = 1; p <= 7; ++p) {
        if (!rows[p]) continue;
        const json& row = *rows[p];
        // Each row sits 33.37 units below the one before, so position 3 is shifted by 66.74.
        const float t = static_cast<float>(p - 1) * 33.37f;
        const std::string id = jsonStr(row, "id");
        const int rowLv = rowLevel(row);
        // Only the seventh row has its frame and its minus and plus buttons drawn here; the icon,
        // the level and the three click areas below are added for every row present.
        if (p == 7) {
            out += "<div style=\"" + box(600.8f, t + 87, 28.4f, 28.4f) +
                   "border-width:1dp; border-color:#a0c4ff59; background-color:#00000059; border-radius:3dp;\"></div>";
            for (const auto& [x, sign] : {std::pair{578.8f, "-"}, std::pair{648.8f, "+"}}) {
                out += "<div style=\"" + box(x, t + 91.7f, 19, 19) +
                       "background-color:#d79a2b; border-width:1dp; border-color:#6b4a12; border-radius:9dp;\"></div>";
                out += awakenLabel(x, t + 93.5f, 19, 15, 10.01f, "#3a2000", sign, "center");
            }
        }
        out += "<img src=\"" + escRml(iconPath(jsonStr(row, "iconCode"))) + "\" style=\"" +
               box(601.8f, t + 88, 26.4f, 26.4f) + "\"/>";
        out += awakenLabel(632.2f, t + 94.5f, 15.7f, 13.5f, 10.01f, rowLv > 0 ? "#00ff00" : "#ffffff",
                     std::to_string(rowLv), "center");
        // The row's id travels with each area and comes back to action, where findRow matches it
        // as text.
        out += hit(600.8f, t + 87, 28.4f, 28.4f, "skill", id);
        out += hit(578.8f, t + 91.7f, 19, 19, "reduce", id);
        out += hit(648.8f, t + 91.7f, 19, 19, "add", id);
    }
    out += hit(667, 1, 30, 30, "close", "");
    return out;
}

// Constructing this object registers the key with a factory, and each call of the factory makes a
// fresh Awaken with empty data and automatic purchase off.
const PanelRegistrar kAwakenRegistrar("awaken", [] { return std::make_shared<Awaken>(); });

}  // namespace
}  // namespace qz
