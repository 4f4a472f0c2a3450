// The advanced wing synthesis panel: its data (the workshop's push), the
// main wing and the ticked materials, the checks before the request, and
// the list, counts and chance it draws.
#include "panels/wings/WingAdvanced.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Passed to each wingLabel call in buildMarkup as its last argument, so the labels of this panel
// share one value.
constexpr float kAdvancedMinFont = 11.0f;
// List rows on one page; buildMarkup derives both the page count and the first index of a page
// from it.
constexpr int kRows = 8;

// The grade is clamped to the five entries, so an unexpected value still gets a colour: -2 gives
// white and 9 gives the last one, orange.
const char* gradeColour(int grade) {
    static const char* const colours[5] = {"#ffffff", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05"};
    return colours[std::clamp(grade, 0, 4)];
}

// A wing without an id reads as 0, and wings() drops it, which leaves 0 free to mean "no main
// wing" in mainId.
std::int64_t wingIdOf(const json& wing) { return jsonInt64(wing, "id", 0, kJsonLoose); }

std::string highlight(const char* colour, const char* text) { return colorSpan(colour, text); }

}  // namespace

WingAdvanced::WingAdvanced() = default;
WingAdvanced::~WingAdvanced() = default;

std::shared_ptr<SysPanel> WingAdvanced::makePanel() { return std::make_shared<WingAdvanced>(); }

// Only asks for the data; it arrives through event(). The main wing and the ticks of an earlier
// opening are kept, while the intro is written again by the next render.
void WingAdvanced::opened() {
    sendRpc("getWingFuncData", json::array({nullptr}));
    introShown = false;
    dirty = true;
}

// The push may come as an argument list or as the bare value, so the first element of a non-empty
// array is taken. The whole data is replaced, not merged.
void WingAdvanced::event(const std::string& name, const json& payload) {
    if (name != "updateNewWingPro") return;
    const json& value = payload.is_array() && !payload.empty() ? payload.front() : payload;
    data = jsonAsObject(value);
    // The main wing may be missing from the new list, for example once it was used up. Its ticks
    // go with it. Ticks of vanished materials need no such care, because pickedMaterials() filters
    // them out.
    if (mainId != 0 && wingById(mainId).is_null()) {
        mainId = 0;
        picked.clear();
    }
    dirty = true;
}

// A failed join is handled like a successful one: in both cases the panel asks for the real state
// again and has the inventory reloaded a little later.
void WingAdvanced::rpc(const std::string& method, bool ok, const json& result) {
    (void)ok, (void)result;
    if (method != "wingSeniorJoin") return;
    sendRpc("getWingFuncData", json::array({nullptr}));
    if (game) game->scheduleInventoryReload(0.3);
}

// Builds a fresh list of copies from data on each call. Callers may therefore move elements out of
// it, as candidates() and mainChoices() do, without harming data.
std::vector<json> WingAdvanced::wings() const {
    std::vector<json> out;
    for (const json& entry : jsonArrayOrEmpty(jsonMember(data, "wings"))) {
        json wing = jsonAsObject(entry);
        if (wingIdOf(wing) > 0) out.push_back(std::move(wing));
    }
    return out;
}

// Returns a copy, or a null value when no wing has the id; callers test is_null() before relying
// on the fields.
json WingAdvanced::wingById(std::int64_t id) const {
    if (id <= 0) return json();
    for (json& wing : wings())
        if (wingIdOf(wing) == id) return wing;
    return json();
}

// With main wing 7 of colour 3 and tid 12, wing 9 with colour 3 and tid 12 is kept, while wing 10
// with colour 2 is not. Without a valid main wing the list is empty.
std::vector<json> WingAdvanced::candidates() const {
    std::vector<json> out;
    const json main = wingById(mainId);
    if (main.is_null()) return out;
    for (json& wing : wings())
        if (wingIdOf(wing) != mainId && jsonIntField(wing, "color", 0) == jsonIntField(main, "color", 0) &&
            jsonIntField(wing, "tid", 0) == jsonIntField(main, "tid", 0))
            out.push_back(std::move(wing));
    return out;
}

// Walks the candidates instead of picked, so an id that went stale after a push is left out of
// both the count and the request.
std::vector<std::int64_t> WingAdvanced::pickedMaterials() const {
    std::vector<std::int64_t> out;
    for (const json& wing : candidates())
        if (std::find(picked.begin(), picked.end(), wingIdOf(wing)) != picked.end()) out.push_back(wingIdOf(wing));
    return out;
}

std::vector<json> WingAdvanced::mainChoices() const {
    std::vector<json> out;
    for (json& wing : wings())
        if (jsonFlagOr(wing, "seniorMain", false)) out.push_back(std::move(wing));
    return out;
}

// Never below 1, so go() can't send a request without materials even if the service gives 0.
int WingAdvanced::minMaterials() const { return std::max(1, jsonIntField(data, "seniorMin", 4)); }

// seniorMax is keyed by the colour as text. A colour without an entry gives 0, which makes go()
// refuse any number of materials. The clamp comes before the cast because converting a double
// outside the int range is undefined.
int WingAdvanced::maxMaterials(int color) const {
    const double v = jsonNumByKey(jsonMember(data, "seniorMax"), std::to_string(color), 0.0);
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Looks up colour first, then count: with seniorRate {"3": {"5": 40}}, colour 3 and 5 materials
// give 40. A missing entry counts as 100.
int WingAdvanced::successRate(int color, int count) const {
    const json byColour = jsonAsObject(jsonMember(jsonAsObject(jsonMember(data, "seniorRate")), std::to_string(color)));
    const double v = jsonNumByKey(byColour, std::to_string(count), 100.0);
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Leaves mainId to the caller. The page returns to 0 because the list on screen switches between
// main choices and candidates.
void WingAdvanced::resetChoice() {
    picked.clear();
    page = 0;
    dirty = true;
}

// Clears the choice at once, without waiting for the answer, so a second click on the button finds
// no main wing and sends nothing.
void WingAdvanced::sendJoin(std::int64_t main, const json& ids) {
    sendRpc("wingSeniorJoin", json::array({nullptr, main, ids}));
    mainId = 0;
    resetChoice();
}

// Checks run in order: main wing, minimum, maximum. Only then does a bound wing, main or material,
// bring up a question; with none bound the request goes out directly.
void WingAdvanced::go() {
    const json main = wingById(mainId);
    if (main.is_null()) {
        say("Por favor, coloque as asas principais");
        return;
    }
    const std::vector<std::int64_t> ids = pickedMaterials();
    if (static_cast<int>(ids.size()) < minMaterials()) {
        say("pelo menos 4 asas");
        return;
    }
    if (static_cast<int>(ids.size()) > maxMaterials(jsonIntField(main, "color", 0))) {
        say("mais do que o número máximo de síntese, remova o excesso de asas");
        return;
    }
    bool bound = jsonIntField(main, "b", 0) == 1;
    json list = json::array();
    for (std::int64_t id : ids) {
        list.push_back(id);
        bound = bound || jsonIntField(wingById(id), "b", 0) == 1;
    }
    // The id and the list are copied for the callback, so the answer applies to the wings that
    // were asked about even if the choice changes meanwhile.
    const std::int64_t chosen = mainId;
    if (!bound) {
        sendJoin(chosen, list);
        return;
    }
    // The callback holds the game and not this panel, which may be destroyed before the answer
    // comes. It looks the panel up again by its key and gives up when it is gone.
    Game* g = game;
    confirmBox("síntese avançada", "Você coloca as asas encadernadas, as novas asas após a síntese serão encadernadas!", "SIM",
               [g, chosen, list](bool yes) {
                   if (!yes || !g) return;
                   auto it = g->sysPanels.find("wing-advanced");
                   if (it == g->sysPanels.end()) return;
                   if (auto* p = dynamic_cast<WingAdvanced*>(it->second.get())) p->sendJoin(chosen, list);
               },
               false, "NÃO");
}

// The id arrives as text; an empty or non-numeric one reads as 0.
void WingAdvanced::action(const std::string& act, const std::string& id) {
    const std::int64_t number = std::atoll(id.c_str());
    if (act == "close") {
        open = false;
    } else if (act == "clear") {
        mainId = 0;
        resetChoice();
    } else if (act == "pick") {
        mainId = number;
        resetChoice();
    } else if (act == "row") {
        if (std::find(picked.begin(), picked.end(), number) != picked.end())
            picked.erase(std::remove(picked.begin(), picked.end(), number), picked.end());
        else
            picked.push_back(number);
        dirty = true;
    } else if (act == "all") {
        // Toggles between all and none: with 5 candidates and 2 ticked, the first click ticks 5
        // and the next clears them. The maximum isn't applied here; go() refuses a surplus and the
        // counter turns red.
        const std::vector<json> all = candidates();
        if (pickedMaterials().size() == all.size()) {
            picked.clear();
        } else {
            picked.clear();
            for (const json& wing : all) picked.push_back(wingIdOf(wing));
        }
        dirty = true;
    } else if (act == "page") {
        // The step is limited and added in 64 bits, so the sum can't overflow. Only the lower end
        // is final here; buildMarkup pulls a page beyond the last one back.
        const long long next = static_cast<long long>(page) + std::clamp<std::int64_t>(number, -1000000, 1000000);
        page = static_cast<int>(std::clamp<long long>(next, 0, 1000000));
        dirty = true;
    } else if (act == "go") {
        go();
    }
}

// A null wing gives an empty slot without tip or icon, and an empty act one that takes no click.
// Only colours 1 to 4 add a colour class.
std::string WingAdvanced::wingSlot(float x, float y, const json& wing, const std::string& act) {
    std::string cls = "slot";
    if (const int c = jsonIntField(wing, "color", 0); !wing.is_null() && c >= 1 && c <= 4) cls += " c" + std::to_string(c);
    if (!act.empty()) cls += " hit";
    std::string out = "<div";
    if (!wing.is_null()) out += tipAttr(wingTipJson(wing));
    out += " class=\"" + cls + "\"";
    if (!act.empty()) out += " data-act=\"" + act + "\" data-id=\"\"";
    out += " style=\"" + plainBoxStyle(x, y, 34, 34) + "\">";
    if (const std::string icon = jsonStr(wing, "iconCode"); !icon.empty()) out += "<img src=\"" + escRml(iconPath(icon)) + "\"/>";
    return out + "</div>";
}

std::string WingAdvanced::buildMarkup() {
    const json main = wingById(mainId);
    const bool hasMain = !main.is_null();
    const int colour = hasMain ? jsonIntField(main, "color", 0) : -1;
    const int max = hasMain ? maxMaterials(colour) : 0;
    const std::vector<std::int64_t> chosen = pickedMaterials();
    const int count = static_cast<int>(chosen.size());

    std::string out = "<div class=\"area\" style=\"" + plainBoxStyle(14, 40, 472, 298) + "\"></div>";
    out += wingLabel(40, 58, 106, 20, "asas principais", "#e8eefc", "center", 12, false, kAdvancedMinFont);
    out += wingSlot(76, 81, main, hasMain ? "clear" : "");
    out += wingButton(61, 140, 68, "Sintético", "go", "", true, "btn", 68);
    out += wingLabel(140, 76, 112, 28, "probabilidade de sucesso", "#e8eefc", "left", 12, false, kAdvancedMinFont);
    out += wingLabel(140, 106, 112, 28, "Asas selecionadas", "#e8eefc", "left", 12, false, kAdvancedMinFont);
    out += wingLabel(140, 136, 112, 28, "Selecionar Tudo / Inverter", "#e8eefc", "left", 12, false, kAdvancedMinFont);
    // The chance stays hidden until enough materials are ticked for a request.
    if (hasMain && count >= minMaterials())
        out += wingLabel(254, 81, 50, 18, std::to_string(successRate(colour, count)) + "%", "#7CFC9B", "left", 12, true, kAdvancedMinFont);
    if (hasMain)
        out += "<div class=\"lab hit\" data-act=\"all\" data-id=\"\" style=\"" + plainBoxStyle(254, 111, 50, 18) +
               " line-height:18dp; font-weight:bold; color:" + (max < count ? "#ff3030" : "#7CFC9B") + ";\">" +
               std::to_string(count) + "/" + std::to_string(max) + "</div>";
    const std::vector<json> all = candidates();
    // Ticked only when there is at least one candidate and all are chosen; otherwise 0 of 0 would
    // show as a full selection.
    out += wingCheckbox(256, 142, hasMain && !all.empty() && static_cast<int>(all.size()) == count, hasMain ? "all" : "noop",
                        "", 0, "#e8eefc");
    out += "<div class=\"area\" style=\"" + plainBoxStyle(309, 50, 167, 278) + "\"></div>";
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(317, 58, 26, 22) + "\"></div>";
    // "Selecionar" needs 65 dp at a readable size (the Part: 45), taken
    // from the name column's head.
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(343, 58, 60, 22) + "\">asas</div>";
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(403, 58, 65, 22) + "\">Selecionar</div>";

    // The same rows serve two steps: without a main wing they offer the main choices, afterwards
    // the candidates to tick.
    const std::vector<json> list = hasMain ? all : mainChoices();
    // The cap keeps the page arithmetic below within int.
    const int n = static_cast<int>(std::min<std::size_t>(list.size(), 1u << 20));
    // Rounds up, with at least one page: 17 wings give (17 + 7) / 8 = 3 pages, and none gives 1.
    // The clamp must come before the loop, which indexes by page; page 2 then starts at index 16
    // and shows one row.
    const int pages = std::max(1, (n + kRows - 1) / kRows);
    page = std::clamp(page, 0, pages - 1);
    for (int i = 0; i < kRows && page * kRows + i < n; ++i) {
        const json& w = list[static_cast<std::size_t>(page * kRows + i)];
        const std::string wid = std::to_string(wingIdOf(w));
        out += "<div class=\"row hit\" data-act=\"" + std::string(hasMain ? "row" : "pick") + "\" data-id=\"" + wid +
               "\" style=\"" + plainBoxStyle(317, 81.0f + 29.0f * static_cast<float>(i), 151, 29) + "\">";
        if (const std::string icon = jsonStr(w, "iconCode"); !icon.empty())
            out += withTip("<img src=\"" + escRml(iconPath(icon)) + "\" style=\"" + plainBoxStyle(0, 1, 27, 27) + "\"/>",
                           wingTipJson(w));
        // The name is shortened before it is escaped, so the cut can't fall inside an escape
        // sequence.
        out += "<div class=\"lab\" style=\"" + plainBoxStyle(28, 5, 78, 18) + " line-height:18dp; overflow:hidden; color:" +
               gradeColour(jsonIntField(w, "color", 0)) + ";\">" + escRml(ellipsizeText(jsonStr(w, "name"), 80, 12)) + "</div>";
        if (hasMain) {
            const bool on = std::find(picked.begin(), picked.end(), wingIdOf(w)) != picked.end();
            out += "<div class=\"cb" + std::string(on ? " on" : "") + "\" style=\"" + plainBoxStyle(122, 8, 13, 13) + "\"></div>";
        }
        out += "</div>";
    }
    out += wingPager(350, 305, page, pages, "page");
    return out;
}

void WingAdvanced::render() {
    // The flag is set only once a document exists, so an early call doesn't lose the intro.
    if (!introShown && document) {
        introShown = true;
        const std::string text =
            std::string("Descrição: <br/>1. A síntese avançada pode ser usada ao combinar ") + highlight("#FF00FF", "Purple") +
            " e " + highlight("#FA5B05", " Laranja ") +
            " asas . <br/>2. Participar na síntese das asas principais e as asas devem ser " +
            highlight("#00FF00", " o mesmo ") + " tipo e cor da qualidade. <br/>3. Quanto mais o número de participantes na síntese, " +
            highlight("#00FF00", " A taxa de sucesso das asas individuais aumentará. ") +
            " A taxa de sucesso total é maior, até 100%. O número de asas é pelo menos " + highlight("#00FF00", " 4 ") +
            " Pode ser colocado na " + highlight("#00FF00", " 10 ") + " azul com asas, a laranja prateada pode ser colocada até " +
            highlight("#00FF00", " 16 ") + " uma asa roxa. <br/>5. Outro consistente com as asas gerais.";
        setRmlById(document, "intro", "<div class=\"itx\" style=\"width:262dp;\">" + text + "</div>");
    }
    // The changing part is rebuilt only after something set dirty, so code that alters the choice
    // or the data must set it.
    if (!dirty) return;
    dirty = false;
    const std::string markup = buildMarkup();
    if (document) setRmlById(document, "dyn", markup);
}

}  // namespace qz
