// The archive: its state as the service pushes it, the registrations and
// claims it asks for (or simulates with a test file as its state), the list
// drag, and the markup of its regions.
#include "panels/records/ArquivoPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/JsonFile.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Bounds the category index taken from taps and sizes the icon and hint tables below, so a new
// category needs an entry in both of them as well as room in the left column.
constexpr int kCategories = 5;
// Indexed by quality minus one. The rules text states the same five values, so the two have to
// change together.
constexpr int kQualityPoints[5] = {1, 2, 3, 5, 8};

// The list viewport, panel dp: a press inside it starts a drag.
constexpr float kListLeft = 194, kListTop = 160, kListRight = 568, kListBottom = 526, kListHeight = 366;

// The numbers in this text are repeated in code: the points per quality in kQualityPoints, the top
// level 30 and the 10 registrations for resonance as fallbacks in headerRml. Changing one of them
// means changing the text too.
const char* const kRules =
    "Arquivo\n"
    "\n"
    "1. Arquive modas, modas voadoras, colecionáveis e mascotes que você já conquistou. O registro é PERMANENTE: "
    "continua valendo mesmo se a moda expirar ou o mascote for vendido.\n"
    "2. Modas e mascotes não são gastos. Colecionáveis são guardados (consome 1 unidade).\n"
    "3. Cada registro vale pontos pela qualidade: Comum 1, Incomum 2, Raro 3, Épico 5, Lendário 8, e dá o atributo "
    "da categoria.\n"
    "4. Os pontos sobem o Nível do Arquivo (até 30), com bônus geral a cada nível.\n"
    "5. Marcos por categoria (1, 3, 5, 10, 15...) liberam pacotes de atributos: toque em Resgatar.\n"
    "6. Ressonância: 2 ou mais categorias com 10 registros ao mesmo tempo dão bônus extra.";

// Numbers of the state arrive as doubles; the clamp brings them into the range of int, so that a
// huge value in the state cannot make the conversion undefined.
int arquivoIntOf(const json& object, const char* key, double fallback = 0) {
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}
// An entry without an id reads as 0. That is still a selectable id, because "nothing selected" is
// a negative selectedId.
std::int64_t arquivoIdOf(const json& object, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(object, key, 0.0));
}
// 0 is missing, 1 is ready to register, 2 is registered. An entry without "s" therefore counts as
// missing.
int stateOf(const json& entry) { return arquivoIntOf(entry, "s"); }
// The clamp to 1..5 is what lets callers index the name and colour tables with q - 1 without a
// check of their own.
int qualityOf(const json& entry) { return std::clamp(arquivoIntOf(entry, "q"), 1, 5); }
// Ready entries show first, then registered ones, then missing ones.
int stateRank(int state) { return state == 1 ? 0 : state == 2 ? 1 : 2; }
// Ids come from the markup as text. atoi gives 0 for text that is no number, so such an id picks
// the first choice, and "7" with a high of 4 picks 4.
int clampedIndex(const std::string& id, int high) { return std::clamp(std::atoi(id.c_str()), 0, high); }

// The list under the key when it is an array, else null.
const json* listAt(const json& object, const char* key) {
    // The pointer leads into the object passed in, so it must not be kept once that object is
    // replaced.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}
// The writable twin, used by recount and simulate to edit the held state in place.
json* listAt(json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

// The member under the key, or null when the value is no object or lacks it.
const json& memberOf(const json& object, const char* key) {
    // A static null gives the returned reference something that outlives the call, so callers can
    // bind it without checking whether the member exists.
    static const json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it != object.end() ? *it : none;
}

// Attribute lists are arrays of [attribute id, value]; longer arrays pass too, and the extra
// elements are ignored.
bool isPair(const json& pair) { return pair.is_array() && pair.size() >= 2; }

// The local clock in Unix seconds, as the service stamps registrations.
double unixNow() { return static_cast<double>(std::time(nullptr)); }

// Every text of the window is drawn at least this size: at the smallest
// scale the window gets (800 x 600) it is still 9 px, and 11 px at 1280 x 720.
constexpr float kReadable = 11;
// Sizes below the limit are raised and larger ones kept: 8.5 becomes 11, 13 stays 13. Sizes
// written in the view code are therefore wishes, not what is drawn.
float readable(float size) { return std::max(size, kReadable); }

// The cut of a text estimates regular letters; bold ones run about this
// much wider.
constexpr float kBoldWidth = 1.12f;

std::string arqText(float x, float y, float w, float size, const char* colour, const std::string& text,
                    const char* align, bool bold, float line) {
    // A line height of 0 or less asks for one derived from the requested size, before that size is
    // raised: 10 gives round(13 + 4) = 17.
    if (line <= 0) line = std::round(size * 1.3f + 4);
    // Raised before the text is cut, because the cut has to be estimated at the size that is
    // drawn; with the smaller size too many letters would be kept.
    size = readable(size);
    return textDiv(x, y, w, line, size, colour, ellipsizeText(text, w, size), align, bold, 1, false, "");
}

// Wrapped text is not shortened here, so the caller's height has to hold the lines it expects.
std::string arqWrapText(float x, float y, float w, float h, float size, const char* colour, const std::string& text) {
    return textDiv(x, y, w, h, readable(size), colour, text, "left", false, 1, true, "");
}

std::string arqImage(const std::string& src, float x, float y, float w, float h, const char* extra = "") {
    return imgBoxStyle(src, x, y, w, h, extra);
}

std::string arqBadge(float x, float y, float w, float h, int count) {
    return "<div class=\"badge pul\" style=\"" + boxStyle(x, y, w, h, 1) + "\">" + std::to_string(count) + "</div>";
}

// The extra text is appended directly to the box style, so it has to consist of complete style
// declarations.
std::string arqBoxDiv(const char* cls, float x, float y, float w, float h, const char* extra = "") {
    return std::string("<div class=\"") + cls + "\" style=\"" + boxStyle(x, y, w, h, 1) + extra + "\"></div>";
}

// The fill lies 1 dp inside the track. With w = 200, a fraction of 0.5 gives 198 * 0.5 = 99 dp,
// while 0.01 would give 1.98 and is widened to 3 so that the smallest progress is still visible.
std::string arqBar(float x, float y, float w, float h, double fraction, const char* fill) {
    std::string out = arqBoxDiv("bart", x, y, w, h);
    // Infinity and NaN become an empty bar. Clamping alone would let NaN through, since
    // comparisons with it are false.
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    if (fraction > 0)
        out += arqBoxDiv(fill, x + 1, y + 1, std::max((w - 2) * static_cast<float>(fraction), 3.0f), h - 2);
    return out;
}

// This table and the colours below are indexed by quality minus one, in the order of
// kQualityPoints.
constexpr const char* kQualityNames[5] = {"Comum", "Incomum", "Raro", "Épico", "Lendário"};
constexpr const char* kQualityColours[5] = {"#9aa3ae", "#5fc46c", "#4f9cf0", "#b070f0", "#f0a030"};
// Icons and hints go by position and have to follow the order of the "cats" array in the state;
// the category's own key is not consulted for them.
constexpr const char* kCategoryIcons[kCategories] = {"4030200180051", "4070200600135", "4030200100014",
                                                     "4030200170014", "4030200160001"};
constexpr const char* kCategoryHints[kCategories] = {
    "Modas permanentes do guarda-roupa.", "Modas voadoras permanentes.",
    "Itens raros do mundo. Guardar consome 1 unidade.", "Espécies capturadas em batalha por você.",
    "Mascotes de pacotes, loja, roleta e eventos."};
// The order is part of the filter's meaning: visibleEntries maps index 1 to ready, 2 to registered
// and 3 to missing, with 0 letting everything pass.
constexpr const char* kFilterNames[4] = {"Todos", "Prontos", "Arquivados", "Faltando"};
// The position is the value of tab: render draws entries for 0, milestones for 1 and attributes
// for the last.
constexpr const char* kTabNames[3] = {"Registros", "Marcos", "Atributos"};

std::string arqCatIcon(int index, float x, float y, float size) {
    std::string out = arqBoxDiv("cico", x, y, size, size);
    // An index outside the table still yields the empty frame, so the layout keeps its shape.
    if (index < 0 || index >= kCategories) return out;
    // The margin scales with the icon: size 30 gives round(2.4) = 2 and an image of 26, size 52
    // gives 4 and an image of 44.
    const float d = std::round(size * 0.08f);
    return out + arqImage(iconImagePath(kCategoryIcons[index]), x + d, y + d, size - 2 * d, size - 2 * d);
}

// Milestones of a category ready to claim.
int readyMilestones(const json& cat) {
    // A milestone's "st" is 0 locked, 1 claimable, 2 claimed. These are counted apart from the
    // category's "ready" number, which is about entries.
    int n = 0;
    if (const json* ms = listAt(cat, "milestones"))
        for (const json& m : *ms) n += arquivoIntOf(m, "st") == 1 ? 1 : 0;
    return n;
}

// " em dd/mm/yyyy" of a registration time, local date.
std::string registeredOn(double unixSeconds) {
    // The comparison is negated so that NaN is refused too, and the upper limit keeps infinity and
    // other huge values away from the cast to time_t. Refused times give empty text, which callers
    // can append as it is.
    if (!(unixSeconds > 0) || unixSeconds > 253402300799.0) return {};
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char buf[32];
    // strftime returns the number of characters written, and 0 on failure, so building the string
    // from that length gives empty text instead of reading an unspecified buffer.
    const std::size_t n = std::strftime(buf, sizeof buf, " em %d/%m/%Y", &local);
    return std::string(buf, n);
}

// The list's scroll bar: the visible share of the viewport, at least 24 dp.
std::string scrollBar(float contentHeight, float scroll) {
    // Content that fits the viewport gets no bar.
    if (contentHeight <= kListHeight) return {};
    // With content 732 high the thumb is 366 * 366 / 732 = 183. At the largest scroll, 732 - 366 =
    // 366, its top is at 366 - 183 = 183, so it ends exactly at the viewport's lower edge.
    const float thumb = std::max(kListHeight * kListHeight / contentHeight, 24.0f);
    return arqBoxDiv("bar", 370, scroll / std::max(contentHeight - kListHeight, 1.0f) * (kListHeight - thumb), 3, thumb);
}

// The keys name the lists inside the state's "bonus" object; each header below belongs to the key
// at the same position, and the last pair is the highlighted total column.
constexpr const char* kBonusKeys[5] = {"registros", "marcos", "nivel", "ressonancia", "total"};
constexpr const char* kBonusHeaders[5] = {"Registros", "Marcos", "Nível", "Resson.", "Total"};

}  // namespace

// Values outside 1..5 are treated as the nearest quality, so 0 is worth 1 point and 9 is worth 8.
int arquivoQualityPoints(int quality) { return kQualityPoints[std::clamp(quality, 1, 5) - 1]; }

// Entries of the same state compare as equal, so a sort with this has to be a stable one if the
// order sent by the service is to survive within a state.
bool arquivoEntryLess(const json& a, const json& b) { return stateRank(stateOf(a)) < stateRank(stateOf(b)); }

// ---- state ------------------------------------------------------------------

bool Arquivo::loadFakeFile(const char* path) {
    // A null result means there is nothing to use; the caller then asks the service instead.
    const json parsed = readJsonTestFile(path, "ARQUIVO:");
    if (parsed.is_null()) return false;
    const bool wasLoaded = loaded;
    // Cleared so that the flag afterwards tells whether applyData accepted the file. When it
    // refuses, the held state is untouched and the earlier flag is put back.
    loaded = false;
    applyData(parsed);
    if (!loaded) {
        loaded = wasLoaded;
        SDL_Log("ARQUIVO: arquivo de teste sem \"cats\": pedindo ao servidor");
        return false;
    }
    return true;
}

void Arquivo::opened() {
    // Taken off first so that setting it is a real change even if an earlier opening left the
    // class on the window.
    setClassById(document, "win", "in", false);
    setClassById(document, "win", "in", true);
    const char* path = testHooks().arqFake.nonEmpty();
    if (path && loadFakeFile(path)) {
        // Set only once the file has been accepted, since from here on call() changes the local
        // state instead of sending anything.
        fake = true;
    } else {
        fake = false;
        // The answer is not read from the call's result; the state arrives through the
        // onArquivoData event.
        call("arquivoInfo", json::array({nullptr}));
    }
    // Makes the next render draw at once, with the waiting text if no state is held yet.
    dirty = true;
}

void Arquivo::event(const std::string& name, const json& payload) {
    if (name != "onArquivoData") return;
    // The state may come bare or as the first element of an argument array. An empty array falls
    // through as itself and is refused by the object check below.
    const json& state = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!state.is_object() || !state.contains("cats")) {
        SDL_Log("ARQUIVO: estado sem \"cats\" ignorado (%s)", state.dump().substr(0, 80).c_str());
        return;
    }
    applyData(state);
}

void Arquivo::applyData(const json& state) {
    // The same condition as in event(), repeated because loadFakeFile comes here directly with
    // unchecked content.
    if (!state.is_object() || !state.contains("cats")) return;
    // The state is replaced as a whole. The cached visible list holds pointers into the old one,
    // so it has to be invalidated together with this assignment, before anything reads the list
    // again.
    data = state;
    visibleValid = false;
    // Part of the key render compares; without the step the header, columns and detail would go on
    // showing the previous state.
    ++dataGeneration;
    loaded = true;
    dirty = true;
    SDL_Log("ARQUIVO: estado com %d registros, %d prontos", clampToInt<int>(jsonNumOr(data, "registered", 0)),
            readyCount());
}

void Arquivo::rpc(const std::string& method, bool, const json&) {
    // Success and result are not looked at. An answer only asks for another draw, and
    // registrations become visible when the service pushes its new state.
    if (method.rfind("arquivo", 0) == 0) dirty = true;
}

const json* Arquivo::categoryAt(int index) const {
    // The returned pointer leads into the held state and is valid until the next applyData, so
    // callers fetch it anew for each use.
    if (!loaded) return nullptr;
    const json* cats = listAt(data, "cats");
    if (!cats || index < 0 || static_cast<std::size_t>(index) >= cats->size()) return nullptr;
    return &(*cats)[static_cast<std::size_t>(index)];
}

std::string Arquivo::categoryKey(int index) const {
    const json* c = categoryAt(index);
    return c ? jsonStr(*c, "key") : std::string();
}

const json* Arquivo::selectedEntry() const {
    // The search covers the chosen category alone, since the selection is an id within it. Looking
    // it up on every call also means that a selection survives a new state as long as the entry is
    // still there.
    const json* c = categoryAt(category);
    if (!c || selectedId < 0) return nullptr;
    const json* entries = listAt(*c, "entries");
    if (!entries) return nullptr;
    for (const json& e : *entries)
        if (arquivoIdOf(e, "id") == selectedId) return &e;
    return nullptr;
}

int Arquivo::readyCount() const {
    // Relies on each category's "ready" field, not on the states of its entries, which is why
    // recount and simulate have to keep that field in step.
    if (!loaded) return 0;
    const json* cats = listAt(data, "cats");
    if (!cats) return 0;
    // A count below zero is a broken state, not a debt against the others.
    long long sum = 0;
    for (const json& c : *cats) sum += std::max(arquivoIntOf(c, "ready"), 0);
    // Summed in a wider type and clamped at the end, so several large counts cannot overflow int
    // on the way.
    return clampToInt<int>(static_cast<double>(sum));
}

// The reference is to the cache and its elements point into the held state. Code that replaces the
// state or alters an entry's state has to clear visibleValid, as applyData and simulate do.
const std::vector<const json*>& Arquivo::visibleEntries() const {
    // Kept until the state, the category or the filter changes: a drag
    // rebuilds the grid on every step and must not walk the whole list.
    if (visibleValid && visibleCategory == category && visibleFilter == filter) return visible;
    // Marked valid before the category is looked up, so a missing category is remembered as an
    // empty list as well.
    visibleValid = true;
    visibleCategory = category;
    visibleFilter = filter;
    visible.clear();
    const json* c = categoryAt(category);
    const json* entries = c ? listAt(*c, "entries") : nullptr;
    if (!entries) return visible;
    // A stable order by state rank (ready, registered, missing), built in
    // one pass as three runs.
    static constexpr int kWanted[4] = {-1, 1, 2, 0};
    // One run for each state rank. Entries with states 0, 1, 2, 1 and no filter end up as the two
    // ready ones in their original order, then the registered one, then the missing one.
    std::vector<const json*> runs[3];
    for (const json& e : *entries) {
        const int s = stateOf(e);
        if (filter == 0 || s == kWanted[std::clamp(filter, 0, 3)]) runs[stateRank(s)].push_back(&e);
    }
    for (const auto& run : runs) visible.insert(visible.end(), run.begin(), run.end());
    return visible;
}

std::string Arquivo::propName(int attributeId) const {
    if (const json* props = loaded ? listAt(data, "props") : nullptr)
        for (const json& p : *props)
            if (p.is_array() && p.size() > 1 && clampToInt<int>(jsonAsNumber(p[0], 0)) == attributeId)
                return jsonAsString(p[1]);
    // An attribute the state does not name is shown by its number, so a bonus line is never left
    // without a label.
    return std::to_string(attributeId);
}

double Arquivo::bonusValue(const std::string& source, int attributeId) const {
    const json& bonus = jsonObjectAt(data, "bonus");
    const json* list = listAt(bonus, source.c_str());
    // A missing source and an attribute absent from it both give 0, which the table draws as a
    // dash.
    if (!list) return 0;
    for (const json& p : *list)
        if (isPair(p) && clampToInt<int>(jsonAsNumber(p[0], 0)) == attributeId) return jsonAsNumber(p[1], 0);
    return 0;
}

// Turns pairs into one line. With pairs [[3, 2], [5, 1]] and a multiplier of 8 it gives "+16 " and
// the name of attribute 3, two spaces, then "+8 " and the name of attribute 5.
std::string Arquivo::propsText(const json& pairs, double multiplier, int maxCount) const {
    if (!pairs.is_array()) return {};
    std::string out;
    int shown = 0;
    for (const json& p : pairs) {
        if (shown >= maxCount) break;
        if (!isPair(p)) continue;
        if (!out.empty()) out += "  ";
        out += "+" + fmtNumber(jsonAsNumber(p[1], 0) * multiplier) + " " +
               propName(clampToInt<int>(jsonAsNumber(p[0], 0)));
        // Counted after the malformed pairs have been skipped, so these do not use up places of
        // maxCount.
        ++shown;
    }
    return out;
}

// ---- calls --------------------------------------------------------------------

void Arquivo::call(const std::string& method, json args) {
    // The single point where a request either goes to the service or is played out on the test
    // state; the actions above it need not know which.
    if (fake) {
        simulate(method, args);
        return;
    }
    sendRpc(method, std::move(args));
}

void Arquivo::recount(json& cat) {
    // Read before the field is overwritten below, because the overall total is adjusted by the
    // difference.
    const double oldPoints = jsonNumOr(cat, "points", 0);
    int count = 0, ready = 0, points = 0;
    if (const json* entries = listAt(cat, "entries"))
        for (const json& e : *entries) {
            if (stateOf(e) == 2) {
                ++count;
                points += arquivoQualityPoints(qualityOf(e));
            } else if (stateOf(e) == 1) {
                ++ready;
            }
        }
    // All three are derived afresh from the entries' states, so calling this again without a
    // change gives the same numbers.
    cat["count"] = count;
    cat["ready"] = ready;
    cat["points"] = points;
    // Only locked milestones move, to claimable, once the count reaches their need. A claimed one
    // stays claimed, so recounting never offers it a second time.
    if (json* milestones = listAt(cat, "milestones"))
        for (json& m : *milestones)
            if (m.is_object() && arquivoIntOf(m, "st") == 0 && jsonNumOr(m, "need", 0) <= count) m["st"] = 1;
    // Shifts the total by this category's change: from 12 to 15 points, a total of 40 becomes 43.
    // Whatever else the total contains is left alone.
    data["points"] = jsonNumOr(data, "points", 0) + (points - oldPoints);
    // Unlike the points, this is summed anew over the categories, which works because the current
    // one's count was already written above.
    double registered = 0;
    if (const json* cats = listAt(data, "cats"))
        for (const json& c : *cats) registered += jsonNumOr(c, "count", 0);
    data["registered"] = registered;
}

void Arquivo::simulate(const std::string& method, const json& args) {
    // These three steps tell the rest of the panel that the state is about to change: draw again,
    // rebuild the sorted list, and rebuild the regions around it.
    dirty = true;
    visibleValid = false;
    ++dataGeneration;
    json* cats = listAt(data, "cats");
    // The category acted on is the one chosen in the panel; the key that the caller passes as the
    // second argument is not used.
    json* current = cats && category >= 0 && static_cast<std::size_t>(category) < cats->size()
                        ? &(*cats)[static_cast<std::size_t>(category)]
                        : nullptr;
    if (current && !current->is_object()) current = nullptr;
    // Arguments have the shape [null, category key, id], so the third is the entry or milestone.
    // The calls without it leave this null, and the -1 given as fallback below stands for no
    // number.
    const json arg = args.is_array() && args.size() > 2 ? args[2] : json();
    if (method == "arquivoRegister") {
        if (!current) return;
        if (json* entries = listAt(*current, "entries"))
            for (json& e : *entries)
                if (e.is_object() && arquivoIdOf(e, "id") == clampToInt<std::int64_t>(jsonAsNumber(arg, -1))) {
                    // The time is stored in seconds, the form registeredOn expects when the detail
                    // shows the date.
                    e["s"] = 2;
                    e["ts"] = unixNow();
                }
        // Has to follow the change of the entries, since counts, points and milestones are worked
        // out from their states.
        recount(*current);
        say("Guardado no Arquivo.");
    } else if (method == "arquivoRegisterAll") {
        if (!cats) return;
        for (json& c : *cats) {
            // Assigning a member by key on a value that is neither an object nor null throws in
            // nlohmann::json, so other elements are passed over here and in the loops below.
            if (!c.is_object()) continue;
            int count = 0, points = 0;
            if (json* entries = listAt(c, "entries"))
                for (json& e : *entries) {
                    if (!e.is_object()) continue;
                    if (stateOf(e) == 1) {
                        e["s"] = 2;
                        e["ts"] = unixNow();
                    }
                    // A separate check, not an else, so that entries registered a moment ago are
                    // counted in the same pass along with the older ones.
                    if (stateOf(e) == 2) {
                        ++count;
                        points += arquivoQualityPoints(qualityOf(e));
                    }
                }
            c["count"] = count;
            // No entry is left in the ready state after the loop, so the number is known without
            // counting.
            c["ready"] = 0;
            c["points"] = points;
            if (json* milestones = listAt(c, "milestones"))
                for (json& m : *milestones)
                    if (m.is_object() && arquivoIntOf(m, "st") == 0 && jsonNumOr(m, "need", 0) <= count) m["st"] = 1;
        }
        say("Tudo guardado no Arquivo.");
    } else if (method == "arquivoClaim") {
        if (!current) return;
        // Matches on the milestone's own "i" and on being claimable, so a repeated claim changes
        // nothing.
        if (json* milestones = listAt(*current, "milestones"))
            for (json& m : *milestones)
                if (m.is_object() && arquivoIntOf(m, "i") == clampToInt<int>(jsonAsNumber(arg, -1)) && arquivoIntOf(m, "st") == 1)
                    m["st"] = 2;
        say("Marco resgatado: atributos aplicados!");
    }
}

// ---- actions ------------------------------------------------------------------

void Arquivo::registerSelected() {
    // Answers every tap on the detail's button, which stays tappable in all three states; the two
    // that cannot register explain themselves with a message instead.
    const json* e = selectedEntry();
    if (!e) return;
    const int s = stateOf(*e);
    if (s == 2) {
        say("Já está no Arquivo.");
        return;
    }
    if (s == 0) {
        // "h" is the entry's hint on how to obtain it, the same text the detail panel shows.
        say(jsonStr(*e, "h"));
        return;
    }
    // Key and id are copied for the confirmation's callback. It runs later, when the selection or
    // the category may have changed, and has to register the entry named in the question.
    const std::string key = categoryKey(category);
    const std::int64_t id = selectedId;
    // Registering a collectible uses up one unit, so this category asks first; the others lose
    // nothing and are sent at once.
    if (key == "col") {
        confirmBox("Guardar colecionável", "Guardar " + jsonStr(*e, "n") + " no Arquivo consome 1 unidade. Continuar?",
                   "Guardar", [this, key, id](bool yes) {
                       if (yes) call("arquivoRegister", json::array({nullptr, key, id}));
                   });
        return;
    }
    call("arquivoRegister", json::array({nullptr, key, id}));
}

void Arquivo::registerAll() {
    // Zero ends in a message rather than a question, because the header's button accepts taps even
    // while it is drawn as disabled.
    const int n = readyCount();
    if (n <= 0) {
        say("Nada novo para arquivar agora.");
        return;
    }
    confirmBox("Arquivar tudo",
               "Guardar " + std::to_string(n) + " registro(s) pronto(s) no Arquivo?\nColecionáveis consomem 1 unidade cada.",
               "Arquivar", [this](bool yes) {
                   if (yes) call("arquivoRegisterAll", json::array({nullptr, ""}));
               });
}

void Arquivo::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "rules") {
        confirmBox("Regras do Arquivo", kRules, "OK", [](bool) {});
    } else if (act == "cat") {
        // Clamped to the five fixed categories, not to the number the state holds; categoryAt
        // answers null for an index the state lacks.
        category = clampedIndex(id, kCategories - 1);
        // The id belongs to the category being left and could match a different entry in the new
        // one.
        selectedId = -1;
        // The new list may have another height, so it starts at its top; changing tab or filter
        // does the same.
        scroll = 0;
        dirty = true;
    } else if (act == "sub") {
        tab = clampedIndex(id, 2);
        scroll = 0;
        dirty = true;
    } else if (act == "flt") {
        filter = clampedIndex(id, 3);
        scroll = 0;
        dirty = true;
    } else if (act == "sel") {
        // Ending a drag over a card can also report a tap on it. The flag from pointer() tells the
        // two apart, so scrolling does not change the selection.
        if (moved) return;
        selectedId = std::atoll(id.c_str());
        dirty = true;
    } else if (act == "reg") {
        registerSelected();
    } else if (act == "all") {
        registerAll();
    } else if (act == "claim") {
        // The claim buttons scroll with the list and need the same guard, or a drag that ends on
        // one would claim the milestone.
        if (moved) return;
        call("arquivoClaim", json::array({nullptr, categoryKey(category), std::atoi(id.c_str())}));
    }
}

void Arquivo::pointer(int phase, float x, float y) {
    if (phase == 0) {
        // Phase 0 is the press. Whether it began inside the list decides for the whole gesture, so
        // a drag may leave the viewport and still scroll.
        dragging = x >= kListLeft && x <= kListRight && y >= kListTop && y <= kListBottom;
        pressScroll = scroll;
        pressY = y;
        // Reset at the press and not at the release, because the tap handlers read it after the
        // gesture has ended.
        moved = false;
        return;
    }
    if (!dragging) return;
    // Up to 4 dp counts as an unsteady tap: a press at 300 that reaches 303 selects, 305 scrolls.
    // Once set the flag stays, even if the finger returns to where it began.
    if (std::fabs(y - pressY) > 4) moved = true;
    if (moved) {
        dirty = true;
        // The content follows the finger. Pressed at 300 with scroll 100 and moved up to 260, it
        // becomes 100 + 40 = 140. The inner maximum keeps the upper bound at 0 for short lists, as
        // std::clamp needs bounds in order.
        scroll = std::clamp(pressScroll - (y - pressY), 0.0f, std::max(contentHeight - kListHeight, 0.0f));
    }
    if (phase == 2) dragging = false;
}

// ---- view ---------------------------------------------------------------------

std::string Arquivo::headerRml() const {
    const int level = arquivoIntOf(data, "level");
    // The fallback matches the top level named in the rules.
    const int maxLevel = arquivoIntOf(data, "maxLevel", 30);
    const double points = jsonNumOr(data, "points", 0), from = jsonNumOr(data, "levelFrom", 0),
                 to = jsonNumOr(data, "levelTo", 0), catalog = jsonNumOr(data, "catalog", 0),
                 registered = jsonNumOr(data, "registered", 0);
    const json& resonance = jsonObjectAt(data, "resonance");
    const int active = arquivoIntOf(resonance, "active"), tier = arquivoIntOf(resonance, "tier");
    const double minimum = jsonNumOr(resonance, "min", 10);
    const int ready = readyCount();
    // At the top level there is no next threshold, so the bar is shown full and the text drops the
    // target and the next bonus.
    const bool top = level >= maxLevel;

    std::string out = arqBoxDiv("cb deep", 18, 40, 764, 58);
    out += arqBoxDiv(level > 0 ? "medal glow" : "medal", 26, 44, 50, 50);
    out += arqText(26, 50, 50, 9, "#cfd8ff", "Nível", "center", false, 12);
    out += arqText(26, 61, 50, 20, "#ffe08a", std::to_string(level), "center", true, 26);
    out += arqText(86, 45, 220, 13, "#ffe08a", "Nível do Arquivo", "left", true, 18);
    out += arqText(232, 47, 80, 10, "#9fb0d8", std::to_string(level) + " / " + std::to_string(maxLevel), "right",
                   false, 16);
    // Progress is measured within the level: 150 points between 100 and 200 fill half the bar.
    // Equal or reversed bounds give an empty bar instead of a division by zero.
    out += arqBar(86, 66, 226, 11, top ? 1.0 : to > from ? (points - from) / (to - from) : 0.0, "barf");
    const std::string line = top ? fmtNumber(points) + " pontos (máximo)"
                                 : fmtNumber(points) + " / " + fmtNumber(to) + " pontos  •  próximo: " +
                                       propsText(jsonMember(data, "levelBonus"), 1, 2);
    out += arqText(86, 79, 226, 9.5f, "#cfd8ff", line, "left", false, 15);
    out += arqBoxDiv("hlc", 322, 48, 1, 44, "decorator: vertical-gradient(#c9a24a00 #c9a24acc);");
    out += arqText(334, 45, 170, 10, "#9fb0d8", "Registros", "left", false, 14);
    out += arqText(334, 58, 170, 18, "#ffffff", fmtNumber(registered) + " / " + fmtNumber(catalog), "left", true, 22);
    out += arqBar(334, 82, 150, 6, catalog > 0 ? registered / catalog : 0.0, "barc");
    out += arqText(500, 45, 130, 10, "#9fb0d8", "Ressonância", "left", false, 14);
    for (int i = 0; i < kCategories; ++i) {
        const json* c = categoryAt(i);
        // A gem lights when its category has reached the minimum for resonance; a category the
        // state lacks stays dark.
        const bool on = c && jsonNumOr(*c, "count", 0) >= minimum;
        out += std::string("<div class=\"") + (on ? "gem on" : "gem") + "\" style=\"" +
               boxStyle(504 + 22.0f * i, 62, 14, 14, 1) + "\"></div>";
    }
    out += tier != 0 ? arqText(500, 81, 130, 9.5f, "#ffe08a", "Ativa: " + std::to_string(active) + " categorias",
                               "left", false, 14)
                     : arqText(500, 81, 130, 9.5f, "#7f8db0", "2 categorias com 10+", "left", false, 14);
    out += arqBoxDiv(ready < 1 ? "gbtn off" : "gbtn pulse", 640, 50, 134, 38);
    out += arqBoxDiv("btnhi", 642, 52, 130, 16);
    out += arqText(640, 54, 134, 12.5f, ready < 1 ? "#9a9a9a" : "#fff6d8", "Arquivar tudo", "center", true, 16);
    out += arqText(640, 70, 134, 9.5f, ready < 1 ? "#777777" : "#ffe08a",
                   ready < 1 ? "nada novo" : std::to_string(ready) + " pronto(s)", "center", false, 14);
    // Added whether or not something is ready, so a tap on the dimmed button still reaches
    // registerAll and its message.
    out += hitButton(640, 50, 134, 38, "all", "", 1);
    return out;
}

std::string Arquivo::categoryColumnRml() const {
    std::string out;
    // Draws the fixed number of boxes even if the state has fewer categories, so the column keeps
    // its layout.
    for (int i = 0; i < kCategories; ++i) {
        const json* c = categoryAt(i);
        // Stands in for a missing category, so the reads below fall back to empty text and zeros
        // without a null check at each of them.
        const json none = json::object();
        const json& cat = c ? *c : none;
        // Boxes are 64 high at a step of 70, so the fifth starts at 386 and ends at 450, just
        // above the quality legend at 458.
        const float y = 106 + 70.0f * i;
        const bool sel = i == category;
        const double count = jsonNumOr(cat, "count", 0), total = jsonNumOr(cat, "total", 0);
        out += arqBoxDiv(sel ? "ctab sel" : "ctab", 18, y, 168, 64);
        out += arqCatIcon(i, 26, y + 8, 30);
        out += arqText(62, y + 6, 120, 10.5f, sel ? "#fff0b8" : "#e8ecff", jsonStr(cat, "name"), "left", true, 16);
        // A total of 0 marks a category that is not released yet; entriesTabRml uses the same sign
        // for its notice.
        out += arqText(62, y + 22, 118, 10, "#9fb0d8",
                       total > 0 ? fmtNumber(count) + " / " + fmtNumber(total) : std::string("em breve"), "left", false,
                       14);
        out += arqText(120, y + 22, 60, 9.5f, "#ffe08a", c ? fmtNumber(jsonNumOr(cat, "points", 0)) + " pts" : "",
                       "right", false, 14);
        out += arqBar(26, y + 44, 154, 8, total > 0 ? count / total : 0.0, total > 0 && count >= total ? "barg" : "barc");
        // The badge adds up the two things that wait for a tap, ready entries and claimable
        // milestones. The sum is taken in a wider type because the first may already be at the
        // limit of int.
        const long long n = static_cast<long long>(std::max(arquivoIntOf(cat, "ready"), 0)) + readyMilestones(cat);
        if (n > 0) out += arqBadge(168, y - 5, 22, 16, clampToInt<int>(static_cast<double>(n)));
        out += hitButton(18, y, 168, 64, "cat", std::to_string(i), 1);
    }
    out += arqBoxDiv("cb", 18, 458, 168, 70);
    out += arqText(26, 461, 150, 9.5f, "#9fb0d8", "Qualidade = pontos", "left", true, 14);
    for (int q = 1; q <= 5; ++q) {
        // Two columns filled row by row: quality 4 gives (3 % 2) = 1 and 3 / 2 = 1, so x = 106 and
        // y = 493. The integer division is intended.
        const float x = 26 + ((q - 1) % 2) * 80.0f, y = 476 + ((q - 1) / 2) * 17.0f;
        out += arqBoxDiv(("slot q" + std::to_string(q)).c_str(), x, y + 3, 11, 11);
        out += arqText(x + 15, y, 64, 9, kQualityColours[q - 1],
                       std::string(kQualityNames[q - 1]) + " " + std::to_string(arquivoQualityPoints(q)), "left", false,
                       17);
    }
    out += arqText(110, 510, 52, 9.5f, "#f6dc8c", "Regras", "right", true, 17);
    out += arqImage("img/arquivo/info.png", 165, 511, 14, 14);
    out += hitButton(106, 506, 74, 22, "rules", "", 1);
    return out;
}

std::string Arquivo::tabBarRml() const {
    const json* c = categoryAt(category);
    std::string out;
    for (int g = 0; g < 3; ++g) {
        const float x = 194 + 96.0f * g;
        const bool sel = g == tab;
        out += arqBoxDiv(sel ? "stab sel" : "stab", x, 106, 92, 24);
        out += arqText(x, 106, 92, 11.5f, sel ? "#fff0b8" : "#cfd8ff", kTabNames[g], "center", true, 24);
        if (g == 1 && c)
            if (const int n = readyMilestones(*c); n > 0) out += arqBadge(x + 74, 100, 18, 14, n);
        out += hitButton(x, 106, 92, 24, "sub", std::to_string(g), 1);
    }
    out += arqBoxDiv("hl", 194, 130, 374, 1);
    // The strip under the tabs belongs to the tab: filters and the item count for the entries, a
    // line of explanation for the other two.
    if (tab == 0) {
        for (int i = 0; i < 4; ++i) {
            const float x = 194 + 70.0f * i;
            const bool sel = i == filter;
            out += arqBoxDiv(sel ? "chip sel" : "chip", x, 136, 66, 19);
            out += textDiv(x, 136, 66, 19, kReadable, sel ? "#ffffff" : "#aab6d8",
                           ellipsizeText(kFilterNames[i], 66, kReadable), "center", false, 1, false, "");
            out += hitButton(x, 136, 66, 19, "flt", std::to_string(i), 1);
        }
        // Counts what the current filter leaves, not the whole category, and fills the cache that
        // the list then reuses.
        if (c)
            out += arqText(476, 138, 90, 9.5f, "#7f8db0", std::to_string(visibleEntries().size()) + " itens", "right",
                           false, 16);
    } else if (tab == 1) {
        if (c)
            out += arqText(198, 137, 366, 10, "#9fb0d8",
                           "Marcos de " + jsonStr(*c, "name") + ": resgate os pacotes de atributos.", "left", false, 18);
    } else {
        out += arqText(198, 137, 366, 10, "#9fb0d8", "De onde vem cada atributo do Arquivo.", "left", false, 18);
    }
    return out;
}

std::string Arquivo::detailRml() const {
    std::string out = arqBoxDiv("cb deep", 576, 106, 206, 422);
    const json* c = categoryAt(category);
    // With a selected entry its details are drawn and the function returns early; without one the
    // rest describes the category.
    if (const json* found = selectedEntry()) {
        const json& e = *found;
        const int s = stateOf(e), q = qualityOf(e), points = arquivoQualityPoints(q);
        const std::string icon = jsonStr(e, "i");
        if (s == 1) out += arqBoxDiv("ray", 619, 110, 120, 120);
        out += arqBoxDiv(("big q" + std::to_string(q)).c_str(), 637, 128, 84, 84);
        // Entries not yet obtained show a faded icon. An empty name is skipped, so no image path
        // is built from it.
        if (!icon.empty()) out += arqImage(iconImagePath(icon), 643, 134, 72, 72, s == 0 ? " opacity: 0.35;" : "");
        if (s == 2) out += arqImage("img/arquivo/check.png", 707, 120, 22, 22);
        out += arqText(584, 220, 190, 13.5f, kQualityColours[q - 1], jsonStr(e, "n"), "center", true, 22);
        out += arqText(584, 242, 190, 10, "#cfd8ff",
                       std::string(kQualityNames[q - 1]) + "  •  " + std::to_string(points) + " ponto" +
                           (points >= 2 ? "s" : ""),
                       "center", false, 16);
        if (s == 2)
            out += arqText(584, 260, 190, 10.5f, "#6fd67a", "Arquivado" + registeredOn(jsonNumOr(e, "ts", 0)),
                           "center", true, 18);
        else if (s == 1)
            out += arqText(584, 260, 190, 10.5f, "#ffe08a", "Pronto para arquivar!", "center", true, 18);
        else
            out += arqText(584, 260, 190, 10.5f, "#e08a8a", "Ainda não conquistado", "center", true, 18);
        out += arqBoxDiv("hl", 590, 284, 178, 1);
        out += arqText(590, 292, 178, 10, "#9fb0d8", s == 2 ? "Este registro dá:" : "Ao arquivar você ganha:", "left",
                       false, 16);
        // The category's bonus for one point times the points of this quality: an epic entry is
        // worth 5, so 2 for each point is shown as +10.
        if (c) out += arqWrapText(590, 310, 178, 32, 11, "#ffe08a", propsText(memberOf(*c, "perPoint"), points, 9));
        out += arqText(590, 346, 178, 10, "#9fb0d8", "Como conseguir:", "left", false, 16);
        out += arqWrapText(590, 364, 178, 52, 10, "#e8ecff", jsonStr(e, "h"));
        // The held amount matters for something still to be registered, so it is left out once the
        // entry is in the archive.
        if (const double held = jsonNumOr(e, "c", 0); held > 0 && s != 2)
            out += arqText(590, 420, 178, 9.5f, "#9fd0ff", "Você tem: " + fmtNumber(held), "left", false, 16);
        if (s != 1) {
            out += arqBoxDiv("gbtn off", 592, 476, 174, 38);
            out += arqText(592, 476, 174, 12.5f, s == 2 ? "#6fd67a" : "#8a8a8a",
                           s == 2 ? "No Arquivo" : "Falta conquistar", "center", true, 38);
        } else {
            out += arqBoxDiv("gbtn pulse", 592, 476, 174, 38);
            out += arqBoxDiv("btnhi", 594, 478, 170, 16);
            out += arqText(592, 476, 174, 14, "#fff6d8", categoryKey(category) == "col" ? "Guardar no Arquivo" : "Arquivar",
                           "center", true, 38);
        }
        // Shared by both looks of the button; registerSelected decides what a tap does.
        out += hitButton(592, 476, 174, 38, "reg", "", 1);
        return out;
    }
    // Without a category just the empty frame is left.
    if (!c) return out;
    out += arqCatIcon(category, 653, 120, 52);
    out += arqText(576, 180, 206, 14, "#ffe08a", jsonStr(*c, "name"), "center", true, 22);
    out += arqWrapText(590, 204, 178, 34, 10, "#cfd8ff", kCategoryHints[std::clamp(category, 0, kCategories - 1)]);
    out += arqBoxDiv("hl", 590, 244, 178, 1);
    out += arqText(590, 252, 178, 10, "#9fb0d8", "Cada ponto arquivado dá:", "left", false, 16);
    const json& perPoint = memberOf(*c, "perPoint");
    out += arqWrapText(590, 270, 178, 30, 10.5f, "#ffe08a", propsText(perPoint, 1, 9));
    out += arqText(590, 306, 178, 10, "#9fb0d8", "Nesta categoria agora:", "left", false, 16);
    const double points = jsonNumOr(*c, "points", 0);
    // The same pairs as above, multiplied by the points gathered so far instead of by one.
    out += arqWrapText(590, 324, 178, 30, 10.5f, "#ffffff",
                       points > 0 ? propsText(perPoint, points, 9) : std::string("nada arquivado ainda"));
    out += arqBoxDiv("hl", 590, 362, 178, 1);
    out += arqText(590, 370, 178, 10, "#9fb0d8", "Bônus total do Arquivo:", "left", true, 16);
    int shown = 0;
    if (const json* total = listAt(jsonObjectAt(data, "bonus"), "total"))
        for (const json& p : *total) {
            // Eight values fill four rows of two; the fourth of them (shown = 3) lands at x = 682,
            // y = 408. Malformed pairs are passed over without leaving a gap.
            if (shown >= 8) break;
            if (!isPair(p)) continue;
            out += arqText(590 + (shown % 2) * 92.0f, 390 + (shown / 2) * 18.0f, 92, 8.5f, "#e8ecff",
                           "+" + fmtNumber(jsonAsNumber(p[1], 0)) + " " + propName(clampToInt<int>(jsonAsNumber(p[0], 0))),
                           "left", false, 16);
            ++shown;
        }
    if (shown == 0) out += arqText(590, 390, 178, 9.5f, "#6f7a94", "Arquive algo para começar.", "left", false, 16);
    out += arqWrapText(590, 484, 178, 36, 9, "#7f8db0", "Toque em um registro para ver os detalhes e arquivar.");
    return out;
}

void Arquivo::setContentHeight(float height) {
    // Tabs with a list call this before placing rows, because a shorter list can leave the old
    // scroll beyond its end. With 380 of content the largest scroll is 14, and content that fits
    // forces it to 0.
    contentHeight = height;
    scroll = std::clamp(scroll, 0.0f, std::max(contentHeight - kListHeight, 0.0f));
}

std::string Arquivo::entryCardRml(const json& e, float x, float y) const {
    const int s = stateOf(e), q = qualityOf(e);
    const std::int64_t id = arquivoIdOf(e, "id");
    std::string out = arqBoxDiv(id == selectedId ? "card sel" : "card", x, y, 56, 72);
    if (s == 1) out += arqBoxDiv("glow", x + 3, y + 1, 50, 50);
    out += arqBoxDiv(("slot q" + std::to_string(q) + (s == 0 ? " lock" : "")).c_str(), x + 6, y + 4, 44, 44);
    // The icon is drawn only when the entry names one, and is faded while the entry is missing, as
    // in the detail.
    if (const std::string icon = jsonStr(e, "i"); !icon.empty())
        out += arqImage(iconImagePath(icon), x + 8, y + 6, 40, 40, s == 0 ? " opacity: 0.28;" : "");
    if (s == 2) out += arqImage("img/arquivo/check.png", x + 38, y + 1, 16, 16);
    if (s == 1) out += arqImage("img/arquivo/plus.png", x + 38, y + 1, 16, 16);
    // A card's name fills its narrow box: a bold one is cut to the width its
    // wider letters take, so that the cut name and its dots show whole.
    constexpr float kNameW = 54;
    const std::string name = jsonStr(e, "n");
    out += arqText(x + 1, y + 51, kNameW, 8.5f, s == 0 ? "#6f7a94" : kQualityColours[q - 1],
                   s != 0 ? ellipsizeText(name, kNameW / kBoldWidth, readable(8.5f)) : name, "center", s != 0, 18);
    // The tap carries the entry's id, not its position, since positions shift with the filter and
    // with every change of state.
    out += hitButton(x, y, 56, 72, "sel", std::to_string(id), 1);
    return out;
}

std::string Arquivo::entriesTabRml() {
    const std::vector<const json*>& list = visibleEntries();
    const json* c = categoryAt(category);
    // Six cards to a row, rounded up: 13 entries give (13 + 5) / 6 = 3 rows, 228 dp. A row is 72
    // high with a gap of 4.
    setContentHeight(static_cast<float>((list.size() + 5) / 6) * 76.0f);
    std::string out;
    if (c && jsonNumOr(*c, "total", 0) <= 0) {
        // Nothing of an unreleased category is drawn over its notice.
        out += arqText(0, 110, 374, 15, "#ffe08a", "Em breve", "center", true, 24);
        out += arqWrapText(40, 140, 294, 60, 10.5f, "#9fb0d8",
                           "Os itens colecionáveis do mundo vão aparecer aqui quando forem lançados. Guarde cada um "
                           "para ganhar Crítico e Acerto.");
        return out;
    }
    if (list.empty())
        out += arqText(0, 140, 374, 11, "#7f8db0",
                       filter == 1 ? "Nada pronto para arquivar nesta aba." : "Nenhum registro neste filtro.", "center",
                       false, 20);
    // Only the rows over the viewport: the first one that reaches into it
    // down to the last one that starts inside it.
    const std::size_t rows = (list.size() + 5) / 6;
    // At scroll 160 this gives (160 - 72) / 76 = 1 after rounding down. Row 1 ends at 148, still
    // above the viewport, so the start can be one row early and the check in the loop drops it.
    const std::size_t first = scroll > 72 ? static_cast<std::size_t>((scroll - 72) / 76) : 0;
    for (std::size_t row = first; row < rows; ++row) {
        const float top = static_cast<float>(row) * 76.0f - scroll;
        if (top > kListHeight) break;
        if (top + 72 < 0) continue;
        // The last row may be partly filled, so the end is the smaller of the row's end and the
        // list's.
        for (std::size_t k = row * 6; k < std::min(list.size(), row * 6 + 6); ++k)
            out += entryCardRml(*list[k], static_cast<float>(k % 6) * 61.0f + 2, top);
    }
    return out + scrollBar(contentHeight, scroll);
}

std::string Arquivo::milestonesTabRml() {
    const json* c = categoryAt(category);
    if (!c) return {};
    const json* ms = listAt(*c, "milestones");
    const std::size_t n = ms ? ms->size() : 0;
    const double count = jsonNumOr(*c, "count", 0);
    // Rows are 54 high at a step of 60; the constants in the loop below have to agree with this
    // height.
    setContentHeight(static_cast<float>(n) * 60.0f);
    const std::string shortName = jsonStr(*c, "short");
    std::string out;
    // The same early start as for the entries: at scroll 200 it begins at row 2, which ends at 174
    // and is then skipped.
    const std::size_t first = scroll > 54 ? static_cast<std::size_t>((scroll - 54) / 60) : 0;
    for (std::size_t k = first; k < n; ++k) {
        const float top = static_cast<float>(k) * 60.0f - scroll;
        if (top > kListHeight) break;
        if (top + 54 < 0) continue;
        const json& m = (*ms)[k];
        const int st = arquivoIntOf(m, "st");
        const double need = jsonNumOr(m, "need", 0);
        const char* look = st == 2 ? " done" : st == 1 ? " rdy" : "";
        out += arqBoxDiv((std::string("mrow") + look).c_str(), 2, top, 362, 54);
        out += arqBoxDiv((std::string("seal") + look).c_str(), 10, top + 10, 34, 34);
        out += arqText(10, top + 17, 34, 11, st == 2 ? "#c8ffd8" : "#ffe08a", fmtNumber(need), "center", true, 20);
        out += arqText(52, top + 6, 200, 11.5f, st != 0 ? "#ffffff" : "#cfd8ff",
                       "Marco " + fmtNumber(need) + " " + shortName, "left", true, 16);
        out += arqText(52, top + 23, 220, 9.5f, "#ffe08a", propsText(memberOf(m, "props"), 1, 3), "left", false, 14);
        out += arqBar(52, top + 40, 200, 6, need > 0 ? count / need : 0.0, st == 2 ? "barg" : "barc");
        // The count shown stops at the need, so 12 registrations against a need of 5 read "5/5".
        out += arqText(256, top + 37, 40, 8.5f, "#9fb0d8", fmtNumber(std::min(need, count)) + "/" + fmtNumber(need),
                       "left", false, 12);
        if (st == 1) {
            out += arqBoxDiv("gbtn pulse", 290, top + 13, 66, 28);
            out += arqBoxDiv("btnhi", 292, top + 15, 62, 11);
            out += arqText(290, top + 13, 66, 11, "#fff6d8", "Resgatar", "center", true, 28);
            // Sends the milestone's own "i", the value the claim is matched on, and not its row
            // number. A locked or claimed row has no button and so cannot send a claim.
            out += hitButton(290, top + 13, 66, 28, "claim", std::to_string(arquivoIntOf(m, "i")), 1);
        } else {
            out += arqText(292, top + 13, 70, 10, st == 2 ? "#6fd67a" : "#6f7a94", st == 2 ? "Resgatado" : "Bloqueado",
                           "center", st == 2, 28);
            if (st == 2) out += arqImage("img/arquivo/check.png", 284, top + 20, 14, 14);
        }
    }
    return out + scrollBar(contentHeight, scroll);
}

std::string Arquivo::attributesTabRml() {
    // Content equal to the viewport leaves a scroll range of zero, so a drag over this table does
    // not move it and a scroll from another tab is dropped.
    contentHeight = kListHeight;
    scroll = 0;
    // The value columns share what the name column leaves; the first is the
    // widest, so that its head, "Registros", is whole in bold at 11 dp.
    constexpr float kColumnLeft = 88, kColumn = 55, kFirst = 60;
    // The first column spans 88 to 148, the next ones start at 148, 203, 258 and 313, and the last
    // ends at 368, level with the separator lines.
    const auto columnX = [&](int j) { return j == 0 ? kColumnLeft : kColumnLeft + kFirst + kColumn * (j - 1); };
    const auto columnW = [&](int j) { return j == 0 ? kFirst : kColumn; };
    std::string out;
    for (int j = 0; j < 5; ++j)
        out += arqText(columnX(j), 0, columnW(j), 9.5f, j == 4 ? "#ffe08a" : "#9fb0d8", kBonusHeaders[j],
                       "right", true, 16);
    out += arqBoxDiv("hl", 2, 18, 366, 1);
    int rows = 0;
    if (const json* props = listAt(data, "props"))
        for (const json& p : *props) {
            // Rows are counted only when drawn, so a malformed attribute leaves no gap and does
            // not upset the striping.
            if (!isPair(p)) continue;
            const float y = 22 + 22.0f * rows;
            if (rows % 2 == 0) out += arqBoxDiv("trow z", 2, y - 2, 366, 22);
            out += arqText(8, y, kColumnLeft - 8, 10.5f, "#e8ecff", jsonAsString(p[1]),
                           "left", false, 18);
            const int attribute = clampToInt<int>(jsonAsNumber(p[0], 0));
            for (int j = 0; j < 5; ++j) {
                // One lookup for each source, made by attribute id, so the bonus lists may be in a
                // different order or leave attributes out.
                const double v = bonusValue(kBonusKeys[j], attribute);
                const float size = readable(j == 4 ? 11 : 10);
                out += textDiv(columnX(j), y, columnW(j), 18, size,
                               v <= 0 ? "#4f5a74" : j == 4 ? "#ffe08a" : "#ffffff",
                               ellipsizeText(v > 0 ? "+" + fmtNumber(v) : std::string("-"), columnW(j), size), "right",
                               j == 4, 1, false, "");
            }
            ++rows;
        }
    // The closing line and the resonance text follow the rows that were drawn: three rows put the
    // line at 22 * 3 + 28 = 94.
    const float g = 22.0f * rows + 28;
    out += arqBoxDiv("hl", 2, g, 366, 1);
    const json& resonance = jsonObjectAt(data, "resonance");
    out += arqWrapText(8, g + 6, 356, 50, 9.5f, "#9fb0d8",
                       "Ressonância " + std::to_string(arquivoIntOf(resonance, "tier")) + "/5: categorias com " +
                           fmtNumber(jsonNumOr(resonance, "min", 10)) +
                           "+ registros ao mesmo tempo. Próximo nível do Arquivo: " +
                           propsText(memberOf(data, "nextLevelBonus"), 1, 5) + ".");
    return out;
}

void Arquivo::render() {
    // Everything that changes what is shown has to set this flag; without it the call costs
    // nothing.
    if (!dirty) return;
    dirty = false;
    if (!loaded) {
        // The waiting text overwrites the same element as the built regions, so they have to be
        // built again once a state arrives, even if the key is the same.
        frameBuilt = false;
        setRmlById(document, "dyn",
                   arqText(0, 250, 800, 13, "#cfd8ff", "Abrindo o Arquivo...", "center", false, 22));
        // Clears what an earlier draw may have left in the list.
        setRmlById(document, "inner", "");
        setRmlById(document, "top", "");
        return;
    }
    // A drag only moves the list: the regions around it are built again only
    // when the state or a choice they show has changed.
    const FrameKey key{document, dataGeneration, category, tab, filter, selectedId};
    // The document is part of the key, so a newly created window is filled even when state and
    // choices are the same as before.
    if (!frameBuilt || !(key == frameKey)) {
        frameKey = key;
        frameBuilt = true;
        setRmlById(document, "dyn", headerRml() + categoryColumnRml() + tabBarRml() + detailRml());
    }
    // Rebuilt at each draw, because its rows are placed by the scroll, which is not in the key.
    // Building it also sets the content height that the next drag is limited by.
    setRmlById(document, "inner", tab == 0 ? entriesTabRml() : tab == 1 ? milestonesTabRml() : attributesTabRml());
    setRmlById(document, "top", "");
}

}  // namespace qz
