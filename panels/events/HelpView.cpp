// The help panel's markup: the tabs, the help layout (side list, summary
// cards, footer) around one scrolling view holding a tab's table, the
// notices or the welfare block, and the activity page with its chests and
// task list. Everything is placed in design units (Help::kDesignScale).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/events/Help.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the panel's markup as strings and puts it into three elements of the document: "dyn"
// takes the fixed frame, "view" is the scrolling window and "inner" the content moved inside it.
// render runs when dirty is set, settles the tab, then either hands the frame to activitiesPage or
// lays out cards, tables, notices and the welfare block itself. Both paths set viewport and
// contentHeight before showView, which clamps the scroll with them. Sizes stay in design units
// until designBox and dp write them out, but contentHeight and scroll are already in dp.
constexpr float kS = Help::kDesignScale;
// The smallest design font written: below it a label of the panel, drawn at
// its usual enlargement on a 1280 x 720 window, falls under 11 px.
constexpr float kMinFont = 10.0f;
// The chest's note under the activity table: its lines, each as tall as a
// wrapped line of its font of 11.
constexpr float kNoteLines = 2.0f;
// Must follow the 1.25 line height that designText gives wrapped text: 11 x 1.25 = 13.75 design
// units a line.
constexpr float kNoteLine = 11.0f * 1.25f;
// Six of these columns make the table's 448.8 width, which the frame in helpRows repeats as a
// number; the two change together.
constexpr float kCell = 74.8f;
constexpr float kRowH = 28.0f;

// The member when it is an array, else one shared empty array: the pages
// walk the kept documents without copying them at every rebuild.
const json& listOf(const json& object, const char* key) {
    // Static, so the reference returned for a missing list stays valid after the call, even when
    // the object passed in was a temporary.
    static const json kEmpty = json::array();
    const json* value = jsonFind(object, key);
    return value && value->is_array() ? *value : kEmpty;
}

std::string dp(float value) { return fmtFloat2(value) + "dp"; }

int truncInt(double value) {
    if (std::isnan(value)) return 0;
    // Out-of-range doubles have no defined conversion to int, so the value is clamped first; 3.9
    // gives 3 and -3.9 gives -3.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::int64_t truncInt64(double value) {
    if (std::isnan(value)) return 0;
    // The bounds stay short of 2^63, which a double can hold but an int64 cannot.
    return static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18));
}

std::string progressText(const json& task) {
    const std::string ready = jsonStr(task, "numStr");
    // The service's ready-made text wins. Otherwise num 3 with max 10 gives "3/10", and a max that
    // is missing or not positive gives "3/Ilimitado".
    if (!ready.empty()) return ready;
    const double max = jsonNumOr(task, "max", 0.0);
    return fmtNumber(jsonNumOr(task, "num", 0.0)) + "/" + (max > 0.0 ? fmtNumber(max) : std::string("Ilimitado"));
}

// A filter of the activity page. The name is at once the label, the id of the click and the value
// compared with a task's "cat", so changing its spelling changes which tasks it finds.
struct Chip {
    const char* name;
    float x, w;
};
// Places are set by hand to suit each word's length. "Todas" is also the starting value of
// Help::category and the one name that skips the filter, so it has to match in all three places.
constexpr Chip kChips[] = {{"Todas", 10.4f, 45.9f},     {"Missões", 60.5f, 54.3f}, {"Masmorras", 119.0f, 68.0f},
                           {"Torre", 191.2f, 43.6f},    {"Combate", 239.0f, 58.8f}, {"Diárias", 302.0f, 50.6f}};

}  // namespace

// ---- builders ---------------------------------------------------------------

std::string Help::designBox(float x, float y, float w, float h) {
    // Scales to dp here and nowhere else for boxes: x = 100 is written as 76.07dp. The string ends
    // in a semicolon so callers can append further style directly.
    return "left:" + dp(x * kS) + "; top:" + dp(y * kS) + "; width:" + dp(w * kS) + "; height:" + dp(h * kS) + ";";
}

std::string Help::fontStyle(float size, const char* colour, const char* align) {
    // The floor of 10 design units is 7.607 dp, the size the 7.6 in panelScale stands on. A caller
    // asking for 9 or 9.5 gets 10, so such a text comes out larger than its number says.
    return "font-size:" + dp(std::max(size, kMinFont) * kS) + "; color:" + colour + "; text-align:" + align + ";";
}

std::string Help::designText(float x, float y, float w, float h, float size, const char* colour,
                             const std::string& text, const char* align, bool bold, bool wrap,
                             const std::string& extraStyle) {
    // On one line, the line height equals the box height, which centres the text vertically.
    // Wrapped text takes 1.25 times the floored font size and starts at the top of its box.
    const float line = wrap ? std::max(size, kMinFont) * 1.25f * kS : h * kS;
    std::string out = std::string("<div class=\"") + (wrap ? "tx wrap" : "tx") + "\" style=\"" +
                      designBox(x, y, w, h) + "line-height:" + dp(line) + ";" + fontStyle(size, colour, align);
    if (!bold) out += " font-weight: normal;";
    // The text is escaped here, so callers pass it raw; escaping it beforehand would show the
    // entities. What exceeds the box is cut off.
    out += " overflow: hidden;" + extraStyle + "\">" + escRml(text) + "</div>";
    return out;
}

std::string Help::designHitButton(float x, float y, float w, float h, const std::string& act, const std::string& id) {
    // An empty button laid over art drawn separately, so it has to be appended after what it
    // covers. The id is escaped because it may come from the service; act is written as it is and
    // must be a plain word.
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           designBox(x, y, w, h) + "\"></button>";
}

std::string Help::designDiv(const std::string& cls, float x, float y, float w, float h, const std::string& extra) {
    return "<div class=\"" + cls + "\" style=\"" + designBox(x, y, w, h) + extra + "\"></div>";
}

std::string Help::tableCell(float x, float y, const std::string& text, const char* colour, const char* background) {
    // The text is inset by 5 on both sides: 74.8 - 10 = 64.8 wide. The ellipsis call takes the
    // same figures in dp, 64.8 x 0.7607 = 49.29 and font 11 x 0.7607 = 8.37, so a new cell width
    // or font means new numbers there.
    return "<div style=\"" + designBox(x, y, kCell, kRowH) + "border: " + fmtFloat2(kS) + "dp #70dee63d; background-color:" +
           background + ";\"></div>" +
           designText(x + 5, y, 64.8f, kRowH, 11, colour, ellipsizeText(text, 49.29f, 8.37f), "left", false, false);
}

const char* Help::gradeColor(int grade) {
    // Entries must stay six-digit colours, since activitiesPage appends "80" to one for a
    // half-transparent glow. Outside 0 to 4 the result is a pale gold, not null.
    static const char* const kColours[] = {"#eef3f7", "#46d33f", "#3d9dff", "#b766f5", "#ff8a14"};
    return grade >= 0 && grade < 5 ? kColours[grade] : "#ffe28a";
}

const char* Help::gradeName(int grade) {
    // Same order as the colours above. An index outside 0 to 4 gives an empty string, so texts
    // built from it simply lack the name.
    static const char* const kNames[] = {"Branco", "Verde", "Azul", "Roxo", "Laranja"};
    return grade >= 0 && grade < 5 ? kNames[grade] : "";
}

// ---- the rebuild ------------------------------------------------------------

void Help::showView(const std::string& content) {
    setPropertyById(document, "view", "left", dp(viewport.x * kS));
    setPropertyById(document, "view", "top", dp(viewport.y * kS));
    setPropertyById(document, "view", "width", dp(viewport.w * kS));
    setPropertyById(document, "view", "height", dp(viewport.h * kS));
    // Needs contentHeight and viewport of the page being shown. With 300 dp of content in the
    // 160-unit view (121.71 dp) the scroll stops at 178.29; shorter content gives 0, which also
    // keeps the clamp's upper bound from falling below its lower one. Without this, content that
    // shrank could stay scrolled out of sight.
    scroll = std::clamp(scroll, 0.0f, std::max(contentHeight - viewport.h * kS, 0.0f));
    setPropertyById(document, "inner", "top", dp(-scroll));
    setRmlById(document, "inner", content);
}

std::string Help::footer() const {
    // Until the help document names its source, the line reads "flash".
    const std::string source = jsonStr(helpDoc, "source");
    return designText(4.4f, 389, 300, 10, 10, "#e6f6f6d1", source.empty() ? "flash" : source, "left", false, false) +
           designHitButton(536.8f, 384.8f, 57.9f, 18.5f, "foot", "refresh") + designHitButton(566, 1, 30, 30, "close", "");
}

void Help::render() {
    if (!dirty) return;
    // Cleared before building, so nothing is rebuilt again until a reply, a drag or another change
    // sets it.
    dirty = false;
    const json& tabs = listOf(helpDoc, "tabs");
    const bool listed = std::any_of(tabs.begin(), tabs.end(), [&](const json& t) { return jsonStr(t, "key") == mode; });
    // An unknown mode, such as the empty one the "help" key starts with, falls to the first tab.
    // While the tabs have not arrived the mode is kept, so a panel opened on "notice" still lands
    // there once they do.
    if (!listed && !tabs.empty()) mode = jsonStr(tabs[0], "key");

    std::string frame;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Tabs are 51.4 wide with a gap of 2.5, so the third one starts at 4.4 + 2 x 53.9 = 112.2.
        const float x = 4.4f + 53.9f * static_cast<float>(i);
        const std::string key = jsonStr(tabs[i], "key");
        std::string label = jsonStr(tabs[i], "label");
        if (label.empty()) label = key;
        frame += designDiv(key == mode ? "pc on" : "pc", x, 32.4f, 51.4f, 18.5f);
        frame += designText(x, 32.4f, 51.4f, 18.5f, 11, "#ffe9a6", ellipsizeText(label, 33.47f, 8.37f), "center", true,
                            false);
        frame += designHitButton(x, 32.4f, 51.4f, 18.5f, "tab", key);
    }
    // The activity page has its own frame and viewport, so it takes over the tabs built so far and
    // finishes the rebuild itself.
    if (mode == "active") {
        activitiesPage(std::move(frame));
        return;
    }

    // Side entries are labels without a hit button; clicking them does nothing.
    const json& sidebar = listOf(helpDoc, "sidebar");
    for (std::size_t i = 0; i < sidebar.size(); ++i) {
        const float y = 62.8f + 25.2f * static_cast<float>(i);
        frame += designDiv("sd", 10.4f, y, 111.7f, 23.5f);
        // The cut is estimated for regular letters; these are bold, a little
        // wider: the label starts nearer the frame's left side, runs almost
        // to its right one and is set a little closer, so that the cut label
        // and its dots show whole inside the frame.
        frame += designText(14, y, 106.5f, 23.5f, 12, "#ffe9a6", ellipsizeText(jsonStr(sidebar[i], "label"), 76.07f, 9.13f),
                            "left", true, false, " letter-spacing:" + dp(-0.2f * kS) + ";");
    }
    frame += footer();
    setRmlById(document, "dyn", frame);

    // Set again on each rebuild because the activity page leaves a lower, wider viewport behind,
    // and pointer and showView both rely on it.
    viewport = {128.1f, 56.1f, 465.6f, 322.6f};
    std::string content;
    const json& cards = listOf(helpDoc, "summaryCards");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const json& card = cards[i];
        // From here x and y count from the view's corner, not the panel's. Three cards start at
        // 8.4, 160.3 and 312.2, and the last ends at 457.3, inside the 465.6 of the view.
        const float cx = 8.4f + 151.9f * static_cast<float>(i);
        content += designDiv("cd", cx, 8.4f, 145.1f, 113.6f);
        const std::string icon = jsonStr(card, "icon");
        if (!icon.empty())
            content += "<img src=\"" + escRml(icon) + "\" style=\"" + designBox(cx + 11.1f, 50.9f, 28.6f, 28.6f) + "\"/>";
        content += designText(cx + 53.2f, 16.1f, 84.3f, 15.1f, 13, "#ffe28a", jsonStr(card, "title"), "left", true, false);
        content += designText(cx + 53.2f, 33.8f, 84.3f, 57.8f, 11, "#e7ffff", jsonStr(card, "text"), "left", false, true);
        std::string button = jsonStr(card, "button");
        if (button.empty()) button = "Abrir";
        content += designDiv("cb", cx + 53.2f, 94.1f, 84.3f, 20.2f);
        content += designText(cx + 53.2f, 94.1f, 84.3f, 20.2f, 11, "#ffe9a6", ellipsizeText(button, 53.25f, 8.37f),
                              "center", true, false);
        // The id is the card's own "action", matched by the "card" branch of Help::action; a word
        // that branch does not know does nothing.
        content += designHitButton(cx + 53.2f, 94.1f, 84.3f, 20.2f, "card", jsonStr(card, "action"));
    }
    // The lower edge of the cards, 8.4 + 113.6. It is used even when there are no cards, so the
    // content below keeps its place.
    float bottom = 122.0f;
    if (mode == "welfare") bottom = welfareBlock(content, viewport.x, viewport.y);
    float end = bottom;
    // Notices replace the table. Other tabs show their table at 128.7, except welfare, where it
    // follows 8 units below the activity block.
    if (mode == "notice") end = noticeList(content, viewport.x, bottom);
    else end = std::max(helpRows(content, viewport.x, mode == "welfare" ? bottom + 8.0f : 128.7f), bottom);
    // Adds a margin of 8 and changes to dp, the unit showView and pointer expect. A tab with an
    // empty table ends at 158.7, giving 166.7 x 0.7607 = 126.81 dp, which does not scroll.
    contentHeight = (end + 8.0f) * kS;
    showView(content);
}

// ---- help tables and notices ------------------------------------------------

float Help::helpRows(std::string& content, float originX, float y) const {
    // Turns a panel position into one inside the view: 136.5 - 128.1 = 8.4, level with the first
    // card.
    const float x0 = 136.5f - originX;
    // Rows are looked up by the current tab's key, so a tab without an entry under "panels" ends
    // in the message below.
    const json& page = jsonObjectAt(jsonObjectAt(helpDoc, "panels"), mode);
    const json& rows = listOf(page, "rows");
    if (rows.empty()) {
        content += designText(x0, y + 10, 448.8f, 16, 12, "#cfe6e6", "Nenhuma informacao sincronizada para esta aba.",
                              "center", false, false);
        return y + 30;
    }
    // Drawn first so the cells lie over it. The extra row is the heading: 3 rows give 4 x 28 =
    // 112.
    content += "<div style=\"" + designBox(x0, y, 448.8f, static_cast<float>(rows.size() + 1) * kRowH) + "border: " +
               fmtFloat2(kS) + "dp #63e7f07a; border-radius: " + fmtFloat2(4.5642f) +
               "dp; background-color: #000d1052;\"></div>";
    static const char* const kHeads[] = {"Nome", "Nota", "Linha", "Localizacao mapa", "NPC", "Operacao"};
    for (int i = 0; i < 6; ++i) content += tableCell(x0 + kCell * static_cast<float>(i), y, kHeads[i], "#ffe68a", "#001216ad");
    y += kRowH;
    for (const json& row : rows) {
        const bool dim = !jsonBool(row, "available", true);
        // An unavailable row is drawn through a zero-size layer at the
        // content's origin that carries the dimming for all its cells.
        if (dim) content += "<div style=\"left:0dp; top:0dp; opacity: 0.55;\">";
        // The score is cut to whole stars from 0 to 5: 3.9 shows three, 7 shows five, and a
        // missing one shows "-". Five stars end 60 units into the 74.8 cell.
        const int stars = std::clamp(truncInt(jsonNumOr(row, "score", 0.0)), 0, 5);
        const float c2 = x0 + kCell;
        content += tableCell(x0, y, jsonStr(row, "name"), "#eaffff", "#00000000");
        content += tableCell(c2, y, stars == 0 ? "-" : "", "#fff177", "#00000000");
        for (int j = 0; j < stars; ++j)
            content += "<img src=\"web/star.png\" style=\"" + designBox(c2 + 5 + 11.0f * static_cast<float>(j), y + 8.5f, 11, 11) +
                       "\"/>";
        std::string line = jsonStr(row, "line"), map = jsonStr(row, "map"), npc = jsonStr(row, "npc");
        content += tableCell(x0 + kCell * 2, y, line.empty() ? "Todos" : line, "#eaffff", "#00000000");
        content += tableCell(x0 + kCell * 3, y, map.empty() ? "-" : map, "#eaffff", "#00000000");
        content += tableCell(x0 + kCell * 4, y, npc.empty() ? "-" : npc, "#eaffff", "#00000000");
        const float c6 = x0 + kCell * 5;
        const std::string panel = jsonStr(row, "panel");
        content += tableCell(c6, y, "", "#eaffff", "#00000000");
        // Whether the button works depends on the row's panel name: without one it is faded and
        // gets no hit area. "available" affects the dimming alone.
        content += designDiv("cb", c6 + 5, y + 4, 30, 20, panel.empty() ? "opacity:0.5;" : "");
        content += designText(c6 + 5, y + 4, 30, 20, 11, "#ffe9a6", "Ir", "center", true, false);
        if (!panel.empty()) content += designHitButton(c6, y, kCell, kRowH, "go", panel);
        // Closes the layer opened above under the same condition; if the two tests drifted apart,
        // later rows would nest inside this one.
        if (dim) content += "</div>";
        y += kRowH;
    }
    return y;
}

float Help::noticeList(std::string& content, float originX, float y) const {
    const float x0 = 136.5f - originX;
    // A gap goes before the first notice and after every one, so the returned y already includes
    // the last gap.
    y += 8.0f;
    for (const json& notice : listOf(helpDoc, "notices")) {
        const std::string body = jsonStr(notice, "body");
        // Estimates the wrapped height from the byte count at 6.2 units a byte. 200 bytes give
        // 1240 / 430.8 = 2.88, so 3 lines. An accented letter takes two bytes in UTF-8 and errs
        // towards a taller box; an empty body still gets one line.
        const float lines = std::max(1.0f, std::ceil(static_cast<float>(body.size()) * 6.2f / 430.8f));
        // 16.2 a line leaves slack over the 15 (12 x 1.25) the text really takes.
        const float bodyH = lines * 16.2f;
        // 29.6 is where the body starts under the title and 9 the margin beneath it; a three-line
        // notice is 48.6 + 38.6 = 87.2 high.
        const float h = bodyH + 29.6f + 9.0f;
        content += "<div style=\"" + designBox(x0, y, 448.8f, h) + "border: " + fmtFloat2(kS) +
                   "dp #5fe7ef7a; border-radius: " + fmtFloat2(5.3249f) + "dp; background-color: #000e1166;\"></div>";
        content += designText(x0 + 9, y + 9, 430.8f, 15.6f, 12, "#fff0a0", jsonStr(notice, "title"), "left", true, false);
        content += designText(x0 + 9, y + 29.6f, 430.8f, bodyH, 12, "#eaffff", body, "left", false, true);
        y += h + 8.0f;
    }
    return y;
}

// ---- the welfare tab's activity block ---------------------------------------

float Help::welfareBlock(std::string& content, float originX, float originY) const {
    const float a = 136.5f - originX;
    // 184.8 - 56.1 = 128.7, the height at which the other tabs start their table.
    const float H = 184.8f - originY;
    // Remembers where the block begins in the string. Its background can be sized only once
    // everything is laid out, yet must come earlier in the markup to lie beneath it.
    const std::size_t blockAt = content.size();
    const json* milestones = jsonFind(daily, "milestones");
    // The live activity state is preferred. Before it arrives the block shows the help document's
    // own figures for the "active" page, which name their fields differently.
    const bool synced = milestones && milestones->is_array();
    const json& activePage = jsonObjectAt(jsonObjectAt(helpDoc, "panels"), "active");
    const double points = synced ? jsonNumOr(daily, "points", 0.0) : jsonNumOr(activePage, "activityPoints", 0.0);
    content += designText(a + 7.8f, H + 7.7f, 200, 12, 12, "#ffe28a", "atividade atual", "left", true, false);
    content += designText(a + 241, H + 7.7f, 200, 12, 12, "#fff3a4", fmtNumber(points) + " pontos", "right", true, false);

    const json& cells = synced ? *milestones : listOf(activePage, "rewards");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const json& cell = cells[i];
        // Five cells fit: the last starts at 367 and ends at 449.6, within the block's right edge
        // at 457.2.
        const float x = a + 7.8f + 87.7f * static_cast<float>(i), y = H + 25.6f;
        const double value = jsonNumOr(cell, synced ? "threshold" : "points", 0.0);
        std::string state;
        if (synced) {
            state = jsonStr(cell, "state");
            if (state.empty()) state = "locked";
        } else {
            // NaN counts as set, as for every flag read this way.
            const double claimed = jsonNumOr(cell, "claimed", 0.0), available = jsonNumOr(cell, "available", 0.0);
            // Claimed wins over available, so a reward with both flags set shows as collected.
            state = claimed != 0.0 ? "claimed" : available != 0.0 ? "ready" : "locked";
        }
        const bool ready = state == "ready", claimed = state == "claimed";
        content += designDiv(ready ? "rw ready" : claimed ? "rw claimed" : "rw", x, y, 82.6f, 47.4f);
        content += designText(x, y + 1, 82.6f, 15.1f, 11, "#ffe28a", fmtNumber(value), "center", true, false);
        // The state takes the cell's width less its rim: in bold at the
        // readable size "necessidade" is wider than the cell's inner room.
        content += designText(x + 1, y + 16.1f, 80.6f, 30.3f, 9.2f, "#ffe9a6",
                              ready     ? std::string("receber")
                              : claimed ? std::string("coletado")
                                        : "necessidade " + fmtNumber(value) + " atividade",
                              "center", true, true);
        // Only live cells can be claimed. The id is the milestone's own index, not its position
        // here, because askChest sends it to the service.
        if (synced && ready)
            content += designHitButton(x, y, 82.6f, 47.4f, "claim",
                                       std::to_string(truncInt(jsonNumOr(cell, "index", 0.0))));
    }

    const float T = H + 78.9f;
    // Runs down the block as the lower edge of what has been placed; the optional parts below move
    // it, and an absent one takes no room.
    float Q = T;
    // The empty literal is safe to pass as a temporary: it holds no member to refer to, so listOf
    // hands back its static empty array.
    const json& tasks = synced ? listOf(daily, "tasks") : listOf(json(), "");
    if (!tasks.empty()) {
        const std::size_t tableAt = content.size();
        content += designText(a + 13.8f, T + 1, 281.4f, 16.5f, 11, "#fff3a4", "conteúdo ativo", "left", true, false);
        content += designText(a + 295.2f, T + 1, 64, 16.5f, 11, "#fff3a4", "atividade", "center", true, false);
        content += designText(a + 359.2f, T + 1, 82, 16.5f, 11, "#fff3a4", "vezes", "center", true, false);
        float y = T + 17.5f;
        for (const json& task : tasks) {
            const char* colour = jsonBoolStrict(task, "done") ? "#6dff6d" : "#e7ffff";
            content += designText(a + 13.8f, y, 281.4f, 16.5f, 11, colour,
                                  ellipsizeText(jsonStr(task, "name"), 211.02f, 8.37f), "left", false, false);
            content += designText(a + 295.2f, y, 64, 16.5f, 11, colour, fmtNumber(jsonNumOr(task, "act", 0.0)), "center",
                                  false, false);
            content += designText(a + 359.2f, y, 82, 16.5f, 11, colour, progressText(task), "center", false, false);
            y += 16.5f;
        }
        // Slips the table's background in ahead of its rows, now that their count is known: 3
        // tasks make 17.5 + 49.5 + 1 = 68. This must precede the insertion at blockAt, which
        // shifts everything after it and would leave tableAt pointing at the wrong place.
        content.insert(tableAt, designDiv("ac", a + 7.8f, T, 433.4f, y - T + 1));
        Q = y + 2;
    }
    if (synced) {
        // Two lines: at the readable size the note is wider than the block.
        content += designText(a + 7.8f, Q + 5.9f, 433.4f, kNoteLines * kNoteLine, 11, "#d8ffff",
                              "O Bau de Atividade so pode ser coletado 1x por dia (a atividade zera no dia seguinte).",
                              "left", false, true);
        // Moves on by 16.9 + 13.75 = 30.65 for the two-line note. With the 5 added below, the rule
        // starts 2.25 under the note's box.
        Q += 16.9f + (kNoteLines - 1) * kNoteLine;
    }
    const std::string rule = jsonStr(helpDoc, "activityRule");
    if (!rule.empty()) {
        content += designText(a + 7.8f, Q + 5, 433.4f, 30, 11, "#d8ffff", rule, "left", false, true);
        Q += 35;
    }
    // The block keeps a least height of 215.4. With cells alone it would need 78.9 + 6 = 84.9, so
    // the minimum applies and the block ends at 344.1, putting the table at 352.1.
    const float blockH = std::max(Q + 6 - H, 215.4f);
    // Uses the offset saved at the start, so the summary cards already in the string stay in front
    // of it.
    content.insert(blockAt, designDiv("ac", a, H, 448.8f, blockH));
    return H + blockH;
}

// ---- the activity page ------------------------------------------------------

void Help::activitiesPage(std::string frame) {
    const json* milestonesValue = jsonFind(daily, "milestones");
    const bool synced = milestonesValue && milestonesValue->is_array();
    const json& milestones = synced ? *milestonesValue : listOf(json(), "");
    // Points are cut to a whole number before they are compared with the thresholds: 59.9 counts
    // as 59 and does not reach 60.
    const double p = synced ? static_cast<double>(truncInt(jsonNumOr(daily, "points", 0.0))) : 0.0;
    // The activity state's time wins; the help document's player entry fills in when the state has
    // no such member.
    const double online = jsonHas(daily, "onlineSeconds")
                              ? jsonNumOr(daily, "onlineSeconds", 0.0)
                              : jsonNumOr(jsonObjectAt(helpDoc, "player"), "onlineSeconds", 0.0);
    // -1 stands for no chest taken, so it matches none of the chests numbered from 0.
    const int claimedIndex = jsonHas(daily, "claimedIndex") ? truncInt(jsonNumOr(daily, "claimedIndex", -1.0)) : -1;
    const bool exchange = exchangeOpen();

    frame += "<img src=\"web/help-trilha.png\" style=\"" + designBox(4.4f, 55.1f, 590.4f, 324.6f) + "\"/>";
    frame += designText(10.4f, 63, 220, 18, 15, "#ffd96c", "Atividades do Dia", "left", true, false);
    // Whole minutes, not below 0: 3725 seconds give 62, shown as "1h 2min".
    const std::int64_t minutes = std::max<std::int64_t>(truncInt64(online / 60.0), 0);
    // The balance and the time online take two lines: at a readable size
    // one line of both runs past the room between the title and the button.
    frame += designText(180, 60.5f, 302, 12, 10, "#b9e4e6",
                        "Saldo da semana: " + fmtNumber(jsonNumOr(daily, "balance", 0.0)) + " (zera segunda 00:00)",
                        "right", false, false);
    frame += designText(180, 72.5f, 302, 12, 10, "#b9e4e6",
                        "online " + std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "min", "right",
                        false, false);
    frame += designDiv(exchange ? "gold" : "tb off", 490.5f, 61.1f, 98.3f, 21.9f);
    frame += designText(490.5f, 61.1f, 98.3f, 21.9f, 10.5f, exchange ? "#2a1a00" : "#8a8264", "Trocar material", "center",
                        true, false);
    // Present even when the exchange is closed, because the click then answers with the level it
    // needs.
    frame += designHitButton(490.5f, 61.1f, 98.3f, 21.9f, "foot", "exchange");
    frame += designDiv("bx", 10.4f, 88, 578.3f, 99.5f);
    // The radius is half of 72.3 already scaled to dp, as this extra style is not converted by
    // designDiv; a new orb size needs a new number.
    frame += designDiv("orb", 18.1f, 101.6f, 72.3f, 72.3f, "border-radius: " + fmtFloat2(27.499306f) + "dp;");
    frame += designText(18.1f, 117, 72.3f, 30, 26, "#fff3c0", fmtNumber(p), "center", true, false);
    frame += designText(18.1f, 147, 72.3f, 11, 9, "#b9e4e6", "ativos hoje", "center", false, false);

    const std::size_t n = milestones.size();
    // These are the values for a player past every threshold; the loop overwrites them at the
    // first one not reached. No chests leave an empty text and bar.
    std::string status = n > 0 ? "Todos os baús alcançados" : "";
    double fill = n > 0 ? 1.0 : 0.0, previous = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = jsonNumOr(milestones[i], "threshold", 0.0);
        if (p < t) {
            // The share of the way between two neighbouring chests. With thresholds 30, 60 and 100
            // and 45 points, it is 15 / 30 = 0.5 at i = 1. The divisor is held at 1 or more so it
            // cannot be zero.
            const double s = std::clamp((p - previous) / std::max(t - previous, 1.0), 0.0, 1.0);
            // Names the chest by its place in the list, while the row below uses its "index"; the
            // two agree when the list runs in index order from 0. Ascending thresholds are assumed
            // too.
            status = "Faltam " + fmtNumber(t - p) + " para o Baú " + gradeName(static_cast<int>(i));
            // Every chest takes an equal part of the bar whatever its threshold: (1 + 0.5) / 3
            // fills half, 237.7 of 475.4.
            fill = (static_cast<double>(i) + s) / static_cast<double>(n);
            break;
        }
        previous = t;
    }
    // Replaces the text but not the bar, which keeps showing the points.
    if (jsonBoolStrict(daily, "awarded")) status = "Baú de hoje já coletado";
    frame += designText(105.6f, 93, 475, 13, 11, "#6fffff", status, "left", true, false);
    frame += designDiv("tr", 105.6f, 108.4f, 475.4f, 7.6f);
    if (fill > 0.001) frame += designDiv("fl", 105.6f, 108.4f, static_cast<float>(fill) * 475.4f, 7.6f);

    for (std::size_t k = 0; k < n; ++k) {
        const json& m = milestones[k];
        // A fifth chest starts at 489.88 and, being 91.1 wide, ends level with the bar's right
        // edge at 581.
        const float x = 105.6f + 96.07f * static_cast<float>(k);
        const int idx = truncInt(jsonNumOr(m, "index", 0.0));
        std::string state = jsonStr(m, "state");
        if (state.empty()) state = "locked";
        const bool ready = state == "ready";
        // Lit means claimable now or taken today; the others get no glow and a faded icon.
        const bool lit = ready || idx == claimedIndex;
        const char* colour = gradeColor(idx);
        const double t = jsonNumOr(m, "threshold", 0.0);
        if (lit) frame += designDiv("glow", x + 27, 117, 32, 29, std::string("border-color: ") + colour + "80;");
        frame += designDiv("fs", x + 29.5f, 119.3f, 28, 28, std::string("border-color: ") + colour + ";");
        const std::string iconCode = jsonStr(m, "iconCode");
        if (!iconCode.empty()) {
            std::string img = "<img src=\"" + escRml(iconImagePath(iconCode)) + "\" style=\"" +
                              designBox(x + 31.5f, 121.3f, 27, 27) + (lit ? "" : "opacity: 0.45;") + "\"/>";
            const std::string itemName = jsonStr(m, "itemName");
            // The tooltip needs a name, so an unnamed item shows its bare icon.
            if (!itemName.empty())
                img = withTip(std::move(img), json{{"templateId", truncInt64(jsonNumOr(m, "item", 0.0))},
                                                   {"name", itemName},
                                                   {"iconCode", iconCode},
                                                   {"description", jsonStr(m, "contents")}});
            frame += img;
        }
        frame += designText(x, 152.5f, 91.1f, 11, 10, colour, fmtNumber(t) + " · " + gradeName(idx), "center", false,
                            false);
        std::string text;
        const char* textColour = "#a9b8a0";
        if (ready) {
            text = "Coletar";
            textColour = "#fff9c5";
        } else if (state == "claimed" && idx == claimedIndex) {
            text = "Coletado";
            textColour = "#6dff6d";
        } else if (state == "claimed") {
            text = "Fechado hoje";
        } else {
            // Held at 0, so a chest still locked with enough points does not show a negative
            // remainder.
            text = "Faltam " + fmtNumber(std::max(t - p, 0.0));
            if (idx == claimedIndex) textColour = "#6dff6d";
        }
        frame += designDiv(ready ? "rb ready" : idx == claimedIndex ? "rb got" : "rb", x + 6.8f, 164.7f, 77.4f, 16.8f);
        frame += designText(x + 6.8f, 164.7f, 77.4f, 16.8f, 9.5f, textColour, text, "center", true, false);
        // Covers the icon and threshold as well as the button. The index travels as text and
        // returns through taskNumber to askChest.
        if (ready) frame += designHitButton(x + 4, 117, 83, 65, "claim", std::to_string(idx));
    }

    for (const Chip& chip : kChips) {
        const bool on = category == chip.name;
        frame += designDiv(on ? "chip on" : "chip", chip.x, 192.6f, chip.w, 18.5f);
        frame += designText(chip.x, 192.6f, chip.w, 18.5f, 9.5f, on ? "#2a1a00" : "#ffe9a6", chip.name, "center", true,
                            false);
        frame += designHitButton(chip.x, 192.6f, chip.w, 18.5f, "cat", chip.name);
    }
    frame += footer();
    setRmlById(document, "dyn", frame);
    // The list gets a viewport of its own below the chips. It has to be set before showView, which
    // places the view and limits the scroll by it.
    viewport = {10.4f, 216.1f, 578.3f, 160.0f};

    std::string list;
    int c = 0;
    const json& tasks = synced ? listOf(daily, "tasks") : listOf(json(), "");
    for (const json& task : tasks) {
        // A task is hidden only when "hooked" is present and false; one without the member is
        // shown.
        if (const json* hooked = jsonFind(task, "hooked"); hooked && !jsonAsBool(*hooked))
            continue;
        if (category != "Todas" && jsonStr(task, "cat") != category) continue;
        // c counts the tasks shown, not those read, so filtered ones leave no holes. The fourth
        // shown has c = 3 and goes to the right column of the second row, at 291.3, 36.2.
        const float x = c % 2 == 1 ? 291.3f : 0.0f;
        const float y = static_cast<float>(c / 2) * 36.2f;
        ++c;
        const bool done = jsonBoolStrict(task, "done");
        const double max = jsonNumOr(task, "max", 0.0), num = jsonNumOr(task, "num", 0.0);
        const std::string progress = progressText(task);
        // Estimates the progress text's width so the name can have the rest of the 204.4: "3/10"
        // takes 4 x 6 + 4 = 28, leaving the name 173.4.
        const float w = static_cast<float>(progress.size()) * 6.0f + 4.0f;
        list += designDiv(done ? "card done" : "card", x, y, 287.1f, 32);
        list += designDiv("ea", x + 6, y + 4.2f, 25.2f, 23.5f);
        list += designText(x + 6, y + 4.2f, 25.2f, 23.5f, 11, "#ffe28a", "+" + fmtNumber(jsonNumOr(task, "act", 0.0)),
                           "center", true, false);
        list += designText(x + 37.1f, y + 5.5f, 204.4f - w - 3, 13, 10.5f, "#e7ffff",
                           ellipsizeText(jsonStr(task, "name"), (204.4f - w - 6) * kS, 7.99f), "left", false, false);
        list += designText(x + 241.5f - w, y + 5.5f, w, 13, 10.5f, "#b9e4e6", progress, "right", false, false);
        list += designDiv("tr", x + 37.1f, y + 21.1f, 204.4f, 4.2f);
        // An unlimited task has no share to draw, and testing max first also avoids dividing by
        // zero.
        const double share = max > 0.0 ? std::clamp(num / max, 0.0, 1.0) : 0.0;
        if (max > 0.0 && share > 0.001)
            list += designDiv(done ? "tf done" : "tf", x + 37.1f, y + 21.1f, static_cast<float>(share) * 204.4f, 4.2f);
        if (done) {
            list += designText(x + 247.4f, y + 5.1f, 33.6f, 21.9f, 9.5f, "#6dff6d", "FEITO", "center", true, false);
        } else {
            const json& go = jsonObjectAt(task, "go");
            // The same two conditions goToTask acts on, a panel name or a positive map id, so a
            // button appears only where a click leads somewhere. Keep them in step.
            if (!jsonStr(go, "panel").empty() || jsonNumOr(go, "mapId", 0.0) > 0.0) {
                list += designDiv("go", x + 247.4f, y + 5.1f, 33.6f, 21.9f);
                list += designText(x + 247.4f, y + 5.1f, 33.6f, 21.9f, 11, "#ffe9a6", "Ir", "center", true, false);
                list += designHitButton(x + 247.4f, y + 3, 36, 26, "task", fmtNumber(jsonNumOr(task, "id", 0.0)));
            }
        }
    }
    // Without a live state the list is empty for another reason, hence the separate text.
    if (c == 0)
        list += designText(0, 10, 578.3f, 16, 12, "#cfe6e6",
                           synced ? "Nenhuma tarefa nesta categoria." : "sincronizando atividade", "center", false, false);
    // Rounds up to whole rows: 9 tasks make 5 rows, 181 units or 137.69 dp, which scrolls by up to
    // 15.98 in the 121.71 dp view.
    contentHeight = static_cast<float>((c + 1) / 2) * 36.2f * kS;
    showView(list);
}

}  // namespace qz
