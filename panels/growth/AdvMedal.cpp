// The adventure medal (key "adventure-medal", document "advmedal.rml",
// 700 x 319 dp): ten ranks of ten levels each, the current and the next
// medal with their attributes, the total bonus, the progress toward the next
// level and the exploration points, and three upgrade clicks. The service
// decides everything; the window shows the data array it last accepted and
// asks for it again after every upgrade.
#include "panels/growth/AdvMedal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

QZ_PANEL_FILE(AdvMedal)

namespace qz {

namespace {

using json = nlohmann::json;

struct AttrName {
    int id;
    const char* full;
    const char* brief;
};

constexpr AttrName kAttrNames[] = {
    {1, "HP", "HP"},
    {4, "Ataque Físico", "At. Físico"},
    {5, "Ataque Mágico", "At. Mágico"},
    {6, "Defesa Física", "Def. Física"},
    {7, "Defesa Mágica", "Def. Mágica"},
    {8, "Acerto", "Acerto"},
    {9, "Esquiva", "Esquiva"},
    {11, "Velocidade", "Velocidade"},
    {13, "Crítico", "Crítico"},
    {14, "Ignorar", "Ignorar"},
    {31, "Anti-Crítico", "Anti-Crít."},
    {32, "Acerto de Debuff", "Ac. Debuff"},
    {34, "Livrar da Morte", "Livrar Morte"},
    {58, "Resist. Debuff", "Res. Debuff"},
    {61, "Anti-Ignorar", "Anti-Ignorar"},
    {72, "Anti-Livrar Morte", "Anti-Livrar"},
};

// The order of the total bonus list.
constexpr int kTotalOrder[] = {1, 4, 5, 6, 7, 11, 13, 31, 8, 9, 14, 61, 32, 58, 34, 72};

constexpr const char* kRanks[10] = {"Recruta", "Soldado",  "Cabo",    "Sargento", "Tenente",
                                    "Capitão", "Major",    "Coronel", "Marechal", "Comandante"};

// The smallest text the window writes, in dp: attribute rows never go below it.
constexpr float kSmallestText = 11.0f;
// The row height at which a row of that text still reads whole.
constexpr float kSmallestRow = 12.75f;

// The three columns (current medal, next medal, total bonus): left edge and width.
struct Column {
    float x, w;
};
// The total's two columns of short names with their values need more room than the two lists of one.
constexpr Column kColumns[3] = {{8.0f, 215.0f}, {231.0f, 215.0f}, {454.0f, 237.0f}};

bool isNumber(const json& v) { return v.is_number(); }

// The width in dp of a bold "+value" text at the font size: signs and digits
// are wide in the bundled bold face, the group and decimal marks narrow.
float boldAmountWidth(const std::string& text, float font) {
    float em = 0;
    for (char c : text) em += c == '+' ? 0.84f : c == '.' || c == ',' ? 0.38f : c == '-' ? 0.42f : 0.70f;
    return em * font;
}

double numberAt(const json& array, std::size_t i) {
    return array.is_array() && array.size() > i ? jsonAsDouble(array[i]) : 0.0;
}

json objectAt(const json& array, std::size_t i) {
    return array.size() > i && array[i].is_object() ? array[i] : json::object();
}

bool acceptable(const json& value) { return value.is_array() && value.size() >= 7; }

class AdvMedal : public SysPanel {
public:
    ~AdvMedal() override = default;
    const char* documentFile() override { return "advmedal.rml"; }
    float width() override { return 700.0f; }
    float height() override { return 319.0f; }
    float panelScale() override { return readablePanelScale(*this, kSmallestText); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const json& result) override;
    void event(const std::string& name, const json& payload) override;
    void render() override;

private:
    void requestData() { sendRpc("initEMPanel", json::array({nullptr})); }
    void accept(const json& value, const char* from);

    json data;  // the last accepted data array
};

void AdvMedal::opened() {
    const TestHooks& hooks = testHooks();
    if (hooks.panelOffline && hooks.advmFake) {
        const json fake = jsonParse(hooks.advmFake.value);
        if (acceptable(fake)) {
            data = fake;
            dirty = true;
            return;
        }
        SDL_Log("[medalha] dados de teste ignorados: não são uma lista de sete valores");
    }
    requestData();
}

void AdvMedal::accept(const json& value, const char* from) {
    if (!acceptable(value)) {
        SDL_Log("[medalha] %s ignorado: não é uma lista de sete valores; mantidos os dados anteriores", from);
        return;
    }
    data = value;
    dirty = true;
}

void AdvMedal::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "up") {
        if (id == "common")
            sendRpc("levelUpEMedal", json::array({nullptr}));
        else
            sendRpc("levelUpEMedalByGold", json::array({nullptr, id == "gold1" ? 1 : 0}));
    }
}

void AdvMedal::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initEMPanel") {
        if (!ok) return;
        // Only "_result" is unwrapped: the data array itself may hold one element.
        const json& value = result.is_object() && result.contains("_result") ? result["_result"] : result;
        accept(value, "initEMPanel");
    } else if (method == "levelUpEMedal" || method == "levelUpEMedalByGold") {
        requestData();
    }
}

void AdvMedal::event(const std::string& name, const json& payload) {
    if (name != "updateEMPanel") return;
    const bool wrapped = payload.is_array() && payload.size() == 1 && payload[0].is_array();
    accept(wrapped ? payload[0] : payload, "updateEMPanel");
}

void AdvMedal::render() {
    if (!dirty || !document) return;
    dirty = false;
    int level = 0;
    json totals = json::object(), medal = json::object(), next = json::object();
    double points = 0, cur = 0, need = 0;
    if (data.is_array() && data.size() > 6) {
        level = clampToInt<int>(numberAt(data, 0));
        totals = objectAt(data, 1);
        points = numberAt(data, 2);
        cur = numberAt(data, 3);
        need = numberAt(data, 4);
        medal = objectAt(data, 5);
        next = objectAt(data, 6);
    }
    std::string out;
    // The rank track: reached medals lit, the current stage framed, the rest dimmed.
    const int stage = level < 100 ? level / 10 + 1 : 10;
    for (int i = 1; i <= 10; ++i) {
        const float x0 = static_cast<float>(i - 1) * 67.25f + 15.4f;
        const bool reached = level >= 10 * i;
        const bool current = i == stage && level < 100;
        const char* dim = reached || current ? "" : " opacity:0.55;";
        // The frame reaches below the rank's name, clear of its letters.
        if (current) out += "<div class=\"cur\" style=\"" + boxStyle(x0 - 3, 37.1f, 68.2f, 68.6f, 1) + "\"></div>";
        out += "<img src=\"/flash-hud/adventure-medal/medal_" + std::to_string(i) + "_" +
               (reached ? "light" : "dark") + ".png?v=1\" style=\"" + boxStyle(x0 + 6.8f, 40.1f, 48.8f, 48.8f, 1) +
               dim + "\"/>";
        // Centred on the medal and wider than its pitch, so that "Comandante" reads whole at 11 dp.
        out += textDiv(x0 + 31.1f - 39.0f, 90.5f, 78.0f, 13.0f, 11, "#e8d9a6", kRanks[i - 1], "center", false, 1,
                       false, dim);
    }
    const std::string medalName = jsonStr(medal, "name");
    const std::string nextName = jsonStr(next, "name");
    const std::string left = !medalName.empty() ? medalName
                             : level < 1        ? std::string("Por favor, atualize a medalha")
                                                : "Nível " + std::to_string(level);
    const std::string middle = !nextName.empty() ? nextName : level < 100 ? "Próxima medalha" : "Nível máximo";
    const std::string titles[3] = {left, middle, "Atributo total"};
    for (int c = 0; c < 3; ++c)
        // Across the column's whole frame: "Por favor, atualize a medalha" needs 216 dp.
        out += textDiv(kColumns[c].x - 3, 127.9f, kColumns[c].w + 6, 17.4f, 13, "#ffd964", titles[c], "center", true,
                       1, false, "");
    const auto props = [](const json& m) { return m.contains("props") ? m["props"] : json::array(); };
    out += attrListDiv(mergeAttrPairs(props(medal)), kColumns[0].x, 147, kColumns[0].w, 102, false);
    out += attrListDiv(mergeAttrPairs(props(next)), kColumns[1].x, 147, kColumns[1].w, 102, false);
    json total = json::array();
    for (int id : kTotalOrder) {
        const std::string key = std::to_string(id);
        if (totals.contains(key)) total.push_back(json::array({id, totals[key]}));
    }
    out += attrListDiv(total, kColumns[2].x, 147, kColumns[2].w, 102, true);
    // The progress bar, full when no level follows.
    double pct = 100;
    if (need > 0) pct = std::min(100.0, std::round(cur / need * 100.0));
    if (!(pct >= 0)) pct = 0;  // a negative or not-a-number progress draws an empty bar
    out += "<div style=\"" + boxStyle(8.7f, 268.6f, static_cast<float>(pct * 351.7 / 100.0), 9.8f, 1) +
           "background-color:#e8b93e; border-radius: 7dp;\"></div>";
    // Progress and points on two lines: side by side their numbers ran into each other.
    out += textDiv(7.7f, 282.8f, 354, 13, 12, "#e8d9a6",
                   "Progresso: " + formatAmount(cur) + " / " + (need > 0 ? formatAmount(need) : "—"), "left", false, 1,
                   false, "");
    out += textDiv(7.7f, 297.0f, 354, 13, 12, "#e8d9a6", "Ponto de exploração: " + formatAmount(points), "left",
                   false, 1, false, "");
    out += hitButton(373.2f, 263.5f, 105.2f, 35.3f, "up", "common", 1);
    out += hitButton(485.1f, 263.5f, 84.6f, 35.3f, "up", "gold0", 1);
    out += hitButton(576.4f, 263.5f, 115.9f, 35.3f, "up", "gold1", 1);
    out += hitButton(667, 1, 30, 30, "close", "", 1);
    setRmlById(document, "dyn", out);
}

const PanelRegistrar kRegistrar("adventure-medal", [] { return std::make_shared<AdvMedal>(); });

}  // namespace

std::string formatAmount(double value) {
    if (!std::isfinite(value)) return "0";
    if (std::fabs(value - std::round(value)) <= 1e-9) return fmtThousands(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", std::round(value * 1000.0) / 1000.0);
    std::string out = buf;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string advAttrName(int id, bool shortName) {
    for (const AttrName& a : kAttrNames)
        if (a.id == id) return shortName ? a.brief : a.full;
    return "Attr " + std::to_string(id);
}

json mergeAttrPairs(const json& props) {
    json out = json::array();
    if (!props.is_array()) return out;
    for (const json& e : props) {
        if (!e.is_array() || e.size() < 2 || !isNumber(e[0]) || !isNumber(e[1])) continue;
        const double id = jsonAsDouble(e[0]);
        auto same = std::find_if(out.begin(), out.end(), [&](const json& p) { return jsonAsDouble(p[0]) == id; });
        if (same != out.end())
            (*same)[1] = jsonAsDouble((*same)[1]) + jsonAsDouble(e[1]);
        else
            out.push_back(json::array({e[0], e[1]}));
    }
    return out;
}

std::string attrListDiv(const json& list, float x, float y, float w, float h, bool twoColumns) {
    std::string out = "<div style=\"" + boxStyle(x, y, w, h, 1) + "overflow:hidden;\">";
    if (!list.is_array() || list.empty()) {
        out += textDiv(0, 1, w, 14, 12, "#f4ecd0", "—", "left", false, 1, false, " opacity:0.5;");
        return out + "</div>";
    }
    const int n = static_cast<int>(list.size());
    const bool two = twoColumns && n > 8;
    const int cols = two ? 2 : 1;
    const int rows = two ? (n + 1) / 2 : n;
    const float gap = two ? 6.0f : 0.0f;
    // Rows never shrink below a readable text: a longer list is cut by the box, not squeezed.
    const float rowH = std::max(std::min(h / static_cast<float>(rows), 15.35f), kSmallestRow);
    const float font = std::max(two ? std::min(rowH - 2.0f, 10.0f) : std::min(rowH - 1.5f, 12.0f), kSmallestText);
    const float colW = (w - static_cast<float>(cols - 1) * gap) / static_cast<float>(cols);
    for (int k = 0; k < n; ++k) {
        const json& e = list[static_cast<std::size_t>(k)];
        const int col = k / rows, row = k % rows;
        double id = 0;
        if (e.is_array() && !e.empty()) id = jsonAsDouble(e[0]);
        else id = jsonAsDouble(e);
        const double value = e.is_array() && e.size() >= 2 ? jsonAsDouble(e[1]) : 0.0;
        const std::string name = advAttrName(clampToInt<int>(id), two);
        const std::string text = "+" + formatAmount(value);
        // The number takes what it needs up to 70 % of the column; the name gives way first.
        const float vw = std::min(boldAmountWidth(text, font) + 2.0f, colW * 0.7f);
        const float cx = (colW + gap) * static_cast<float>(col), cy = static_cast<float>(row) * rowH;
        out += textDiv(cx, cy, colW - vw - 2.0f, rowH, font, "#f4ecd0", name, "left", false, 1, false, "");
        out += textDiv(cx + colW - vw, cy, vw, rowH, font, "#ffe28a", text, "right", true, 1, false, "");
    }
    return out + "</div>";
}

}  // namespace qz
