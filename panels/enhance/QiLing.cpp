// The prayer panel: the chosen pieces and their attributes from the service's
// replies and pushes, the prayer and reforge calls with the stones bought
// with gold, and the view of both tabs and the equipment list.
#include "panels/enhance/QiLing.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

using json = nlohmann::json;

namespace {

// countStones compares each item's templateId with this number, and bagMarkup puts it in the
// stone's tooltip record, so both must keep naming the same item.
constexpr int kStoneTemplate = 5974;
constexpr const char* kStoneIcon = "4030200200887";

// The service's lists of attribute kinds and pieces, and the panel's own
// labels, are read at these sizes at least: the panel is shown at about 1.27
// at 1280 x 720 (open list too, see panelScale), so 9 dp stays above 11 px.
constexpr float kSmallFont = 9.0f;
// The usual size of an attribute line; prayerAttrRow falls back to kSmallFont when the line is
// long.
constexpr float kLabelFont = 10.5f;

constexpr const char* kQiLingRules =
    "1.Apenas equipamentos com nivel 150+ podem Orar.\n"
    "2.Cada vez que o espírito de oração extrai aleatoriamente 3 atributos do atributo de oração, substituindo os "
    "atributos do equipamento que foram orados (o primeiro espírito de oração dá diretamente ao equipamento três "
    "atributos de oração).\n"
    "3.A reformulação só altera o valor do equipamento.\n"
    "4.O novo valor de atributo para cada reformulação substituirá diretamente o valor do atributo original.\n"
    "5.O atributo psíquico bloqueado não será reduzido toda vez que o valor da reformulação for usado, mas a pedra de "
    "oração adicional será consumida. Quanto mais o atributo de bloqueio for, mais pedras orantes serão consumidas.\n"
    "6.Quando o número de equipamentos é superior a dois, aumentará o valor de todas.";

constexpr const char* kBonusLines[6] = {"2Completos: Todos atributos + 2%",  "4Completos: Todos atributos +5%",
                                        "6Completos: Todos atributos +8%",   "8Completos: Todos atributos +12%",
                                        "10Completos: Todos atributos +16%", "12Completos: Todos atributos +20%"};

double numOr(const json& obj, const char* key, double fallback) { return jsonNumOr(obj, key, fallback); }

// A missing key reads as 0, which callers treat as "no item" since they accept ids above 0. The
// number passes through a double, so ids are exact up to 2^53.
std::int64_t qiLingInt64(const json& obj, const char* key) { return clampToInt<long long>(numOr(obj, key, 0)); }

// Hands out a reference into doc, or to one shared empty array when doc is not an object or the
// key holds something else, so callers can loop without checks. The reference lasts only as long
// as doc does; a copy is needed to keep an entry beyond that.
const json& arrayMember(const json& doc, const char* key) {
    static const json kEmpty = json::array();
    if (!doc.is_object()) return kEmpty;
    auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? *it : kEmpty;
}

// The payload of a push: its first element when it is a non-empty array.
const json& pushBody(const json& data) { return data.is_array() && !data.empty() ? data.front() : data; }

std::string qiLingLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                  const char* align) {
    return shadowTextDiv(x, y, w, h, font, colour, text, align);
}

std::string prayerBox(float x, float y, float w, float h) {
    return "<div class=\"box\" style=\"" + boxStyle(x, y, w, h, 1) + "\"></div>";
}

// Draws the mark only. The clickable area is a separate hitButton that the caller lays over it.
std::string prayerTick(float x, float y, bool on) {
    return std::string("<div class=\"tick") + (on ? " on" : "") + "\" style=\"left:" + fmtFloat2(x) + "dp; top:" +
           fmtFloat2(y) + "dp;\"></div>";
}

// The text is escaped here, but colour and align go into the style as they are, so pass fixed
// strings of the panel and not data from a reply.
std::string prayerWrapText(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                           const char* align) {
    return "<div class=\"tx sh wrap\" style=\"" + boxStyle(x, y, w, h, 1) + " font-size:" + fmtFloat2(font) +
           "dp; color:" + colour + "; text-align:" + align + ";\">" + escRml(text) + "</div>";
}

// The disabled form carries neither the "hit" class nor a data-act, so clicking it raises no "go"
// action. The caller decides when that applies; press() checks the piece and its loaded state
// again.
std::string prayerGoButton(float x, float y, float w, const std::string& text, bool enabled) {
    const std::string box = boxStyle(x, y, w, 22, 1) + " line-height:20dp; font-size:11dp;";
    if (enabled) return "<button class=\"btn hit\" data-act=\"go\" data-id=\"\" style=\"" + box + "\">" + escRml(text) + "</button>";
    return "<button class=\"btn off\" style=\"" + box + "\">" + escRml(text) + "</button>";
}

// Up to three attribute lines, or "Não" for each missing one once the
// record's attributes arrived (when asked to).
std::string prayerAttrRows(float x, float y, const PrayerTab& record, const std::vector<PrayerProp>& list,
                           bool placeholder) {
    // Line tops measured from the top of the box; reforgeTabMarkup repeats the same three numbers
    // for its lower box, so change both together to keep the two boxes alike.
    static constexpr float kOffsets[3] = {34, 51, 67};
    std::string out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < list.size())
            out += prayerAttrRow(x + 12, y + kOffsets[i], 244, list[i]);
        else if (placeholder && record.loaded)
            out += qiLingLabel(x + 19, y + kOffsets[i], 231, 16, kLabelFont, "#ffffff", "Não", "left");
    }
    return out;
}

// How a kind's value is written: 0 whole number, 1 decimal, 2 percentage.
int formatClass(int kind) {
    // Kinds of class 2 hold fractions that are multiplied by 100 when written, so 0.05 reads as
    // 5%. A kind not listed here is written with three decimals.
    switch (kind) {
        case 1: case 2: case 4: case 5: case 6: case 7: case 11: return 0;
        case 59: case 60: case 62: case 63: return 2;
        default: return 1;
    }
}

// Six stones plus five for each locked line: 6, 11, 16 or 21 for zero to three locks. Both the
// displayed cost and the gold price in sendWithGold come from here, so they cannot disagree.
int needForReforge(const std::array<bool, 3>& locks) {
    return 6 + 5 * static_cast<int>(std::count(locks.begin(), locks.end(), true));
}

}  // namespace

// ---- attribute tables and lines ----------------------------------------------

std::vector<PrayerProp> parsePrayerProps(const json& value) {
    // All or nothing: the three entries "0", "1" and "2" must all be objects, otherwise the list
    // comes back empty. The result thus has either no lines or exactly three, and line i matches
    // lock i. Other keys of the object are ignored, which lets a whole push body be passed in.
    std::vector<PrayerProp> out;
    if (!value.is_object()) return out;
    for (const char* key : {"0", "1", "2"}) {
        auto it = value.find(key);
        if (it == value.end() || !it->is_object()) return {};
        PrayerProp p;
        p.t = clampToInt<int>(jsonNumOr(*it, "t", 0));
        p.v = jsonNumOr(*it, "v", 0);
        p.max = jsonNumOr(*it, "max", 0);
        out.push_back(p);
    }
    return out;
}

// An unknown kind gives an empty text and never null, so the result can go straight into a
// std::string. Every kind in the pools of prayerGroupAttrs has a case here; one added there
// without a name would draw a blank cell.
const char* prayerAttrName(int kind) {
    switch (kind) {
        case 1: return "Limite de HP";
        case 2: return "Limite de MP";
        case 4: return "Ataque Físico";
        case 5: return "Ataque Mágico";
        case 6: return "Defesa Física";
        case 7: return "Defesa Mágica";
        case 8: return "Acerto Físico";
        case 9: return "Esquiva";
        case 11: return "Velocidade";
        case 13: return "Crítico";
        case 14: return "Ignore";
        case 31: return "Anti-Crítico";
        case 32: return "Acerto de Debuff";
        case 34: return "Voltar da Morte";
        case 58: return "Resistência a Debuff";
        case 59: return "Redução de dano final físico";
        case 60: return "Redução de dano final Mágico";
        case 61: return "Anti-Ignore";
        case 62: return "Aumento de dano final Físico";
        case 63: return "Aumento de dano final Mágico";
        case 71: return "Acerto Crítico";
        case 72: return "Anti-livrar da morte";
        default: return "";
    }
}

// The kinds are listed in the order the prayer tab draws them. Any group outside 0 to 5, such as
// the -1 passed when no piece is chosen, gives an empty list. The tab has twelve cells, so a pool
// longer than that would be cut; the longest here has eleven.
const std::vector<int>& prayerGroupAttrs(int group) {
    static const std::vector<int> kPools[6] = {
        {32, 71, 62, 63, 1, 58, 9, 6, 7, 2},      {62, 63, 11, 72, 59, 60, 31, 9, 6, 7, 2},
        {32, 13, 4, 5, 72, 58, 34, 6, 7, 2},      {14, 32, 4, 5, 8, 59, 60, 6, 7, 2},
        {14, 32, 4, 5, 8, 58, 61, 31, 6, 7, 2},   {71, 13, 11, 1, 58, 61, 6, 7, 2, 34}};
    static const std::vector<int> kNone;
    return group >= 0 && group <= 5 ? kPools[group] : kNone;
}

// The buffer is this large because "%.3f" writes a huge double in full: over 300 digits before the
// point.
std::string fmtFixed3(double value) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    return buf;
}

// Ten significant digits without trailing zeros hide the rounding noise of doubles: 0.07 * 100 is
// written "7". From 1e10 up the text switches to exponent form.
std::string fmtGeneral10(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

// Builds one line as name, coloured value and range in brackets, the range running from a tenth of
// max to max. For kind 62 with v 0.03 and max 0.05 the value is "3.000%" and the range "0.5%-5%";
// the ratio 0.6 gives the colour #FF33FF.
std::string prayerAttrRow(float x, float y, float width, const PrayerProp& prop) {
    const double v = prop.v, m = prop.max;
    std::string value, range;
    switch (formatClass(prop.t)) {
        case 0:
            // Whole-number kinds are rounded up for display only; the colour below still uses the
            // raw value. With v 99.4 and max 100 the line says 100 but keeps the colour of ratio
            // 0.994.
            value = fmtGeneral10(std::ceil(v));
            range = fmtGeneral10(m / 10) + "-" + fmtGeneral10(m);
            break;
        case 1:
            value = fmtFixed3(v);
            range = fmtGeneral10(m / 10) + "-" + fmtGeneral10(m);
            break;
        default:
            value = fmtFixed3(v * 100) + "%";
            range = fmtGeneral10(m / 10 * 100) + "%-" + fmtGeneral10(m * 100) + "%";
            break;
    }
    if (prop.complete()) value += "(Completo)";
    const char* colour = "#FFFFFF";
    // Without a positive max there is no ratio to divide for, and the value stays white. The steps
    // are tested from the highest down, so their order matters; the top one sits just under 1 so
    // that a full value still passes after floating-point rounding.
    if (m > 0) {
        const double ratio = v / m;
        colour = ratio >= 0.999999999 ? "#FA5B05" : ratio >= 0.41 ? "#FF33FF" : ratio >= 0.24 ? "#0066FF"
                 : ratio >= 0.11 ? "#00FF00" : "#FFFFFF";
    }
    const std::string name = prayerAttrName(prop.t);
    // Long lines drop to the small size, which still reads at 11 px.
    const float font = name.size() + value.size() + range.size() > 40 ? kSmallFont : kLabelFont;
    // size() above counts bytes, so an accented letter weighs two towards the limit of 40: the
    // name of kind 62 alone takes 29.
    return "<div class=\"tx sh\" style=\"" + boxStyle(x, y, width, 16, 1) + " line-height:16dp; font-size:" +
           fmtFloat2(font) + "dp; color:#ffffff;\">" + escRml(name) + "&nbsp; <span style=\"color:" + colour + ";\">" +
           escRml(value) + "</span> (" + escRml(range) + ")</div>";
}

// ---- state and calls -------------------------------------------------------

QiLing::~QiLing() = default;

// Works out the scale as if the panel were 600 dp wide, then lowers it only when the open list
// needs more room. smallestFontDp calls this and makes up in font size what the scale could not
// reach.
float QiLing::panelScale() {
    // The list widens the panel; it keeps the scale of the narrow panel where
    // that still fits, so opening the list does not shrink every text.
    // Its smallest text is 9 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    const HudColumnDp column = hudColumnBeside(*this);
    const float base = basePanelScale(600.0f, height(), screenWidthDp(), screenHeightDp(), autoEnlarge(), &column);
    // The 9 here must stay equal to kSmallFont, with which smallestFontDp asks the same question;
    // otherwise the scale and the font floor would aim at different sizes.
    const float readable = legiblePanelScale(*this, 9.0f);
    // A readable scale above 0 can raise the base but not lower it, and it is held to what a 600
    // dp panel can fit. Without one the base is used as it is.
    const float narrow =
        readable > 0.0f
            ? std::max(base, std::min(readable, panelFitScale(600.0f, height(), screenWidthDp(), screenHeightDp())))
            : base;
    // With the list open the scale may shrink to fitScale() but not below 0.5 on that account:
    // narrow 1.4 with a fit of 1.2 gives 1.2, and with a fit of 0.4 gives 0.5.
    return bagShown ? std::min(narrow, std::max(0.5f, fitScale())) : narrow;
}

// When the panel is drawn below the readable scale, the smallest font grows by the missing factor,
// so that font times scale still reaches the target. With readable 1.25 and scale 1.1, 9 dp
// becomes 10.227, written as 10.23. Otherwise kSmallFont is returned unchanged.
float QiLing::smallestFontDp() {
    const float readable = legiblePanelScale(*this, kSmallFont);
    const float scale = panelScale();
    // Rounded up to the hundredth the markup writes.
    return readable > scale && scale > 0.0f ? std::ceil(kSmallFont * readable / scale * 100.0f) / 100.0f : kSmallFont;
}

namespace {

// The "templateType" of an item reads "18" (the text, or a number whose
// integer part is 18, as jsonStr writes it), without building the text.
bool isEquipmentType(const json& item) {
    auto type = item.find("templateType");
    if (type == item.end()) return false;
    // Text has to match exactly, so "18.0" is refused, while the number 18.7 passes through its
    // integer part.
    if (type->is_string()) return jsonAsString(*type) == "18";
    return type->is_number() && std::trunc(jsonAsDouble(*type)) == 18.0;
}

// Calls fn(worn, item) for every piece that can be chosen, worn ones first;
// reads the documents in place (the view key counts them every frame).
template <class Fn>
void forEachCandidate(const Game* game, Fn&& fn) {
    // Without a game there are no candidates. The item given to fn is a reference into the live
    // document, so fn must copy what it wants to keep, as collectEquipment does.
    if (!game) return;
    const auto take = [&fn](const json& list, bool worn) {
        for (const json& item : list) {
            // Worn slots are taken without the type test; bag items must pass it, which keeps
            // stones and other goods out of the list.
            if (!item.is_object() || (!worn && !isEquipmentType(item))) continue;
            const int kind = clampToInt<int>(numOr(item, "kind", 0));
            // A missing kind or instanceId reads as 0 and drops the entry. Everything that reaches
            // fn therefore has an id above 0, which lets 0 stand for "no piece" elsewhere.
            if (kind < 1 || kind > 4 || qiLingInt64(item, "instanceId") <= 0) continue;
            fn(worn, item);
        }
    };
    // Worn pieces must come first: bagMarkup writes each heading once, at the first piece of its
    // section.
    take(arrayMember(playerEquipment(*game), "slots"), true);
    take(arrayMember(game->inventory, "items"), false);
}

// The update methods, kept as strings so the per-frame pending check builds none.
const std::string kPrayMethod = "updateQiLingProp";
// The same two names appear as literals in sendUpdate, rpc and the tab builders. Renaming one here
// alone would leave the view key watching a call that is not the one sent.
const std::string kReforgeMethod = "updateChongZhu";

}  // namespace

// Copies every candidate, so the result does not depend on the inventory staying unchanged. render
// only needs the number and counts through forEachCandidate instead.
std::vector<std::pair<bool, json>> QiLing::collectEquipment() const {
    std::vector<std::pair<bool, json>> out;
    forEachCandidate(game, [&out](bool worn, const json& item) { out.emplace_back(worn, item); });
    return out;
}

// Returns -1 while the inventory is not known, which is different from 0 stones: the texts then
// show no number and sendWithGold works out no price.
int QiLing::countStones() const {
    if (!game || !game->inventory.is_object()) return -1;
    auto it = game->inventory.find("items");
    if (it == game->inventory.end() || !it->is_array()) return -1;
    long long total = 0;
    for (const json& item : *it) {
        if (clampToInt<int>(numOr(item, "templateId", 0)) != kStoneTemplate) continue;
        if (isEquipmentType(item)) continue;
        const int n = clampToInt<int>(numOr(item, "stackNum", 1));
        // A missing, zero or negative stackNum still counts as one stone, since the entry itself
        // exists. Stacks of 30, none given and 0 add up to 32.
        total += n < 2 ? 1 : n;
    }
    // The sum runs in long long, and the cap at a billion makes the cast to int lossless.
    return static_cast<int>(std::min<long long>(total, 1000000000));
}

// Only the tab goes back to the first one here; this method leaves the chosen pieces, the locks
// and the purchase ticks alone, and asks again for the attributes of the piece the first tab still
// holds.
void QiLing::opened() {
    tab = 0;
    if (game) game->scheduleInventoryReload(0);
    refreshEquipment();
    requestProps();
    dirty = true;
}

// Sends nothing while the tab has no piece. The reply is matched in rpc by instance id, so an
// answer for a piece replaced in the meantime is dropped there.
void QiLing::requestProps() {
    const PrayerTab& record = tabs[tab];
    if (record.instanceId < 1) return;
    sendRpc(tab == 1 ? "getChongZhuProp" : "getQiLingProp", json::array({record.instanceId}));
}

void QiLing::info(const std::string& title, const std::string& text) {
    confirmBox(title, text, "OK", [](bool) {}, false, "Fechar");
}

void QiLing::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = id == "1" ? 1 : 0;
        // Clearing loaded disables the button and makes press() return until the fresh attributes
        // arrive. The old lines stay in the record and remain drawn meanwhile.
        tabs[tab].loaded = false;
        requestProps();
        dirty = true;
    } else if (act == "help") {
        info("Descrição das Regras", kQiLingRules);
    } else if (act == "bag") {
        bagShown = !bagShown;
        bagScroll = 0;
        dirty = true;
    } else if (act == "slot") {
        // A click on a filled slot empties it; a click on an empty one opens the list, and does
        // nothing if the list is already open.
        if (tabs[tab].instanceId > 0) {
            tabs[tab] = PrayerTab{};
            dirty = true;
        } else if (!bagShown) {
            bagShown = true;
            bagScroll = 0;
            dirty = true;
        }
    } else if (act == "pick") {
        // A pick that comes at the end of dragging the list is ignored, otherwise scrolling would
        // also choose the piece under the pointer.
        if (drag.moved) return;
        const std::int64_t wanted = std::strtoll(id.c_str(), nullptr, 10);
        // The id is looked up among the current candidates, so a piece that has gone since the
        // list was drawn matches nothing and the click has no effect. Text that is not a number
        // becomes 0, which no candidate has.
        for (const auto& [worn, item] : collectEquipment()) {
            if (qiLingInt64(item, "instanceId") != wanted) continue;
            // Starting from an empty record drops the old piece's group, lines and loaded mark, so
            // that nothing of it can show or be sent under the new id.
            tabs[tab] = PrayerTab{};
            tabs[tab].instanceId = wanted;
            tabs[tab].item = item;
            requestProps();
            dirty = true;
            return;
        }
    } else if (act == "lock") {
        const long n = std::strtol(id.c_str(), nullptr, 10);
        // The range check protects the three-element array, as the index comes from the markup's
        // text.
        if (n >= 0 && n <= 2) locks[static_cast<std::size_t>(n)] = !locks[static_cast<std::size_t>(n)];
        dirty = true;
    } else if (act == "auto") {
        // Each tab has its own purchase tick.
        autoBuy[static_cast<std::size_t>(tab)] = !autoBuy[static_cast<std::size_t>(tab)];
        dirty = true;
    } else if (act == "go") {
        press();
    }
}

// The "go" click passes through up to two questions before anything is sent: here whether a
// complete attribute may be lost, then in sendWithGold whether gold may be spent.
void QiLing::press() {
    const PrayerTab& record = tabs[tab];
    if (record.instanceId <= 0 || !record.loaded) return;
    bool complete = false;
    if (tab == 1) {
        // Reforging needs existing lines. An empty list on a loaded record means the piece has not
        // been prayed for, so the player is told and nothing is sent.
        if (record.props.empty()) {
            say("Este equipamento ainda não foi abençoado: use o Espírito de oração.");
            return;
        }
        for (std::size_t i = 0; i < std::min<std::size_t>(3, record.props.size()); ++i)
            if (!locks[i] && record.props[i].complete()) complete = true;
    } else {
        complete = std::any_of(record.props.begin(), record.props.end(), [](const PrayerProp& p) { return p.complete(); });
    }
    if (!complete) {
        sendWithGold();
        return;
    }
    confirmBox("",
               tab == 1 ? "O equipamento tem atributos completos não bloqueados, é necessário reformular?"
                        : "O equipamento foi lavado fora do atributo completo, é necessário re-orar?",
               "Sim", [this](bool yes) { if (yes) sendWithGold(); }, false, "Não");
}

// Asks for gold only when automatic purchase is on, the stone count is known and it falls short.
// Reforging with one lock needs 11 stones; with 4 in the bag the missing 7 cost 42 gold. In every
// other case the call is sent directly, even with too few stones, and the service judges it.
void QiLing::sendWithGold() {
    if (autoBuy[static_cast<std::size_t>(tab)] && stones >= 0) {
        const int needed = tab == 1 ? needForReforge(locks) : 4;
        if (needed - stones > 0) {
            goldConfirm(static_cast<double>(needed - stones) * 6, [this] { sendUpdate(); });
            return;
        }
    }
    sendUpdate();
}

// Keeps the method and its arguments as text before sending, so that resendWithPassword can repeat
// this very call. Reforging with the second line locked and purchase on sends the id, "", "lock",
// "" and "auto"; a prayer sends the id and the purchase word alone.
void QiLing::sendUpdate() {
    pendingMethod = tab == 1 ? "updateChongZhu" : "updateQiLingProp";
    pendingArgs = {std::to_string(tabs[tab].instanceId)};
    if (tab == 1)
        for (bool lock : locks) pendingArgs.push_back(lock ? "lock" : "");
    pendingArgs.push_back(autoBuy[static_cast<std::size_t>(tab)] ? "auto" : "");
    // The id goes out as a number although it is stored as text, so the loop copying the other
    // arguments starts at 1.
    json args = json::array({tabs[tab].instanceId});
    for (std::size_t i = 1; i < pendingArgs.size(); ++i) args.push_back(pendingArgs[i]);
    sendRpc(pendingMethod, std::move(args));
    dirty = true;
}

// Repeats the stored call with the password added as the last argument. It uses the saved
// arguments rather than the present tab and locks, so what the player changes while typing does
// not alter the call. The password is not kept in the stored list.
void QiLing::resendWithPassword(const std::string& password) {
    if (pendingMethod.empty() || pendingArgs.empty()) return;
    json args = json::array({static_cast<std::int64_t>(std::strtoll(pendingArgs[0].c_str(), nullptr, 10))});
    for (std::size_t i = 1; i < pendingArgs.size(); ++i) args.push_back(pendingArgs[i]);
    args.push_back(password);
    sendRpc(pendingMethod, std::move(args));
    dirty = true;
}

void QiLing::rpc(const std::string& method, bool ok, const json& result) {
    const json& r = unwrapResult(result);
    if (method == "getQiLingProp" || method == "getChongZhuProp") {
        // The record follows from the method and not from the open tab, because the player may
        // have switched tabs before the answer came.
        PrayerTab& record = tabs[method == "getChongZhuProp" ? 1 : 0];
        // An answer for another piece than the one now chosen is dropped, so quick successive
        // picks cannot show one piece's lines under another.
        if (!ok || !r.is_object() || qiLingInt64(r, "iid") != record.instanceId) return;
        // A missing group counts as -1, which is handled as a refusal: the message is shown and
        // the piece is taken out of the slot.
        record.group = clampToInt<int>(jsonNumOr(r, "group", -1), -1);
        if (record.group < 0) {
            const std::string message = jsonStr(r, "message");
            say(message.empty() ? "O equipamento não atende aos requisitos." : message);
            record = PrayerTab{};
        } else {
            auto it = r.find("props");
            record.props = parsePrayerProps(it == r.end() ? json() : *it);
            // The upper box of the reforge tab shows the result of the last reforge, which no
            // longer belongs to freshly read attributes.
            record.reformed.clear();
            record.loaded = true;
        }
        dirty = true;
    } else if (method == "updateQiLingProp" || method == "updateChongZhu") {
        // Set before the failure check, so the view is redrawn on a failed answer as well.
        dirty = true;
        if (!ok || !r.is_object()) {
            say("O servidor não respondeu.");
            return;
        }
        // Only a JSON true counts: a text or number in these flags is a
        // malformed reply, not a request for the password or a success.
        if (jsonBoolStrict(r, "needSecurityPassword")) {
            // The repeated call is answered through this same branch, so a further request for the
            // password opens the question again.
            askText("Senha de segurança", jsonStr(r, "message"),
                    [this](const std::string& password) { resendWithPassword(password); }, true);
        } else if (jsonBoolStrict(r, "flag")) {
            // The reply itself is not read for new attributes; those are taken from the pushes in
            // event(). Here only the stones and the equipment are asked for again.
            if (game) game->scheduleInventoryReload(0.2);
            refreshEquipment();
        }
    }
}

void QiLing::event(const std::string& name, const json& data) {
    if (name != "onQiLingRes" && name != "onChongZhuRes") return;
    const json& body = pushBody(data);
    if (!body.is_object()) return;
    if (name == "onQiLingRes") {
        tabs[0].props = parsePrayerProps(body);
        tabs[0].loaded = true;
        // When both tabs hold the same piece, a prayer makes the lines of the reforge tab
        // outdated. Its button stays off until they are asked for again, which switching to that
        // tab does.
        if (tabs[1].instanceId == tabs[0].instanceId) tabs[1].loaded = false;
    } else {
        const auto part = [&body](const char* key) {
            auto it = body.find(key);
            return parsePrayerProps(it == body.end() ? json() : *it);
        };
        // "cz" fills the upper box with the reforged lines and "use" the lower one with the
        // current lines. A missing or incomplete part becomes an empty list.
        tabs[1].reformed = part("cz");
        tabs[1].props = part("use");
        tabs[1].loaded = true;
        for (std::size_t i = 0; i < std::min<std::size_t>(3, tabs[1].props.size()); ++i) {
            // Locked lines are passed over, as they were not part of this reforge. The loop stops
            // at the first hit, so several complete lines still give one message.
            if (!locks[i] && tabs[1].props[i].complete()) {
                info("Descrição das Regras", "Parabéns por lavar um novo atributo completo.");
                break;
            }
        }
    }
    dirty = true;
}

void QiLing::pointer(int phase, float x, float y) {
    if (phase == 0) {
        if (!bagShown) return;
        // The last argument tells whether the press began over the list, in the panel's own
        // coordinates; it follows the frame that bagMarkup draws at 605.
        drag.press(y, bagScroll, x >= 605 && y >= 60 && y <= 316);
        return;
    }
    // Every phase but the press comes here, the release included, so the last movement is applied
    // before the drag ends. The limit bagScrollMax is the one left by the latest bagMarkup.
    if (drag.move(y, bagScroll, bagScrollMax)) dirty = true;
    if (phase == 2) drag.release();
}

// ---- view ------------------------------------------------------------------

std::string QiLing::stonesText() const {
    return "Tem uma pedra espiritual: " + (stones >= 0 ? std::to_string(stones) : std::string());
}

// The button is laid last over both the tick and its text, so a click on either one toggles the
// purchase.
std::string QiLing::autoBuyRow(float x, float y, float w) const {
    return prayerTick(x, y + 4, autoBuy[static_cast<std::size_t>(tab)]) +
           prayerWrapText(x + 18, y, w - 18, 24, kSmallFont, "#ffffff",
                          "Compra automática quando a pedra espiritual é insuficiente (6 de ouro)", "left") +
           hitButton(x - 2, y, w, 24, "auto", "", 1);
}

// The picture and the clickable area are separate elements of the same 34 dp. The button is
// present on an empty slot too, since clicking there opens the list. Icon and tooltip come from
// the copy of the item stored in the record.
std::string QiLing::slotMarkup(float x, float y, const PrayerTab& record) {
    std::string img;
    const std::string icon = record.instanceId > 0 ? jsonStr(record.item, "iconCode") : std::string();
    const std::string src = icon.empty() ? std::string() : iconImagePath(icon);
    if (!src.empty()) img = "<img src=\"" + escRml(src) + "\"/>";
    const std::string tip = record.instanceId > 0 ? tipAttr(record.item) : std::string();
    return "<div class=\"slot\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) + "dp;\">" + img +
           "</div><button class=\"hit\" data-act=\"slot\" data-id=\"\"" + tip + " style=\"" + boxStyle(x, y, 34, 34, 1) +
           "\"/>";
}

std::string QiLing::prayTabMarkup() {
    const PrayerTab& r = tabs[0];
    std::string out = prayerBox(30, 83, 260, 100) + qiLingLabel(30, 93, 260, 16, 11, "#ffe9a6", "Propriedades", "center") +
                      prayerAttrRows(30, 83, r, r.props, true);
    out += prayerBox(30, 213, 260, 124) + qiLingLabel(30, 223, 260, 16, 11, "#ffe9a6", "Propriedade orando", "center");
    const std::vector<int>& pool = prayerGroupAttrs(r.instanceId >= 1 ? r.group : -1);
    static constexpr float kColumns[3] = {10, 94, 178};
    static constexpr float kRows[4] = {26, 50, 74, 98};
    // Cells fill row by row, three across: entry 7 lands in column 1 of row 2, at x 124 and y 287.
    // The cap of twelve keeps i / 3 within the four rows.
    for (std::size_t i = 0; i < std::min<std::size_t>(12, pool.size()); ++i)
        out += prayerWrapText(30 + kColumns[i % 3], 213 + kRows[i / 3], 80, 24, kSmallFont, "#ffffff",
                              prayerAttrName(pool[i]), "left");
    out += prayerBox(305, 70, 260, 265) + qiLingLabel(305, 104, 260, 16, 12, "#f9fa00", "Orando equipamentos", "center");
    out += slotMarkup(415, 133, r);
    out += qiLingLabel(320, 183, 230, 18, 11, "#ffffff", stonesText(), "center");
    // The same 4 is used by sendWithGold to work out the missing stones; the two must change
    // together.
    out += qiLingLabel(320, 209, 230, 18, 11, "#ffffff", "Precisa rezar: 4", "center");
    // Besides a loaded piece, the button waits for the last call to be answered, so a double click
    // does not spend stones twice.
    out += prayerGoButton(370, 252, 124, "Espírito de oração",
                          r.instanceId >= 1 && r.loaded && !rpcPending("updateQiLingProp"));
    out += autoBuyRow(346, 283, 209);
    return out;
}

std::string QiLing::reforgeTabMarkup() {
    const PrayerTab& r = tabs[1];
    std::string out = prayerBox(30, 83, 260, 100) +
                      qiLingLabel(30, 93, 260, 16, 11, "#ffe9a6", "Propriedade reformulada", "center") +
                      prayerAttrRows(30, 83, r, r.reformed, false);
    out += prayerBox(30, 213, 260, 100) + qiLingLabel(30, 223, 260, 16, 11, "#ffe9a6", "Atributo atual", "center");
    static constexpr float kOffsets[3] = {34, 51, 67};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < r.props.size())
            out += prayerAttrRow(36, 213 + kOffsets[i], 218, r.props[i]);
        else if (r.loaded)
            out += qiLingLabel(49, 213 + kOffsets[i], 200, 16, kLabelFont, "#ffffff", "Não", "left");
        // Ticks are drawn even for a missing line. The id sent with the click is the index into
        // locks, and those belong to the panel: picking another piece leaves them as they are.
        out += prayerTick(262, 215 + kOffsets[i], locks[i]) +
               hitButton(256, 212 + kOffsets[i], 28, 17, "lock", std::to_string(i), 1);
    }
    out += prayerBox(305, 70, 260, 265);
    out += prayerWrapText(317, 76, 236, 24, kSmallFont, "#f9fa00",
                          "O número de equipamentos de estrela completa trará todo o equipamento para orar", "left");
    // One column: two columns of 128 dp cut the lines at a legible size.
    for (int j = 0; j < 6; ++j)
        out += qiLingLabel(317, 101 + 11.5f * static_cast<float>(j), 240, 11.5f, kSmallFont, "#ffffff", kBonusLines[j], "left");
    out += qiLingLabel(305, 172, 260, 16, 12, "#f9fa00", "Equipamento de reformulação", "center");
    out += slotMarkup(416, 191, r);
    out += qiLingLabel(320, 231, 230, 18, 11, "#ffffff", stonesText(), "center");
    // Follows the locks at once, as a click on one marks the view for redrawing.
    out += qiLingLabel(320, 252, 230, 18, 11, "#ffffff", "Precisa rezar: " + std::to_string(needForReforge(locks)), "center");
    out += prayerGoButton(373, 275, 124, "Reformulação", r.instanceId > 0 && r.loaded && !rpcPending("updateChongZhu"));
    out += autoBuyRow(345, 302, 209);
    return out;
}

// Lays out the pieces first and the frame afterwards, because the height reached in y decides how
// far the list can scroll. Besides returning the markup it updates bagScrollMax and bagScroll,
// which pointer() relies on.
std::string QiLing::bagMarkup() {
    std::string content;
    float y = 0;
    int col = 0;
    bool wornLabel = false, bagLabel = false;
    // Closes a half-filled row before writing a heading. With 8 worn pieces the rows start at 18
    // and 56, two pieces stand in the second, and the next heading goes to 94 with its first row
    // at 112.
    const auto section = [&](const char* text) {
        if (col != 0) {
            y += 38;
            col = 0;
        }
        content += qiLingLabel(4, y, 220, 16, kLabelFont, "#9fb0c8", text, "left");
        y += 18;
    };
    const auto candidates = collectEquipment();
    for (const auto& [worn, item] : candidates) {
        if (worn && !wornLabel) {
            wornLabel = true;
            section("Equipados");
        } else if (!worn && !bagLabel) {
            bagLabel = true;
            section("Bolsa");
        }
        const float x = static_cast<float>(col) * 38 + 2;
        const std::int64_t iid = qiLingInt64(item, "instanceId");
        const std::string icon = jsonStr(item, "iconCode");
        const std::string src = icon.empty() ? std::string() : iconImagePath(icon);
        content += std::string("<div class=\"slot eq") + (iid == tabs[tab].instanceId ? " sel" : "") +
                   "\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) + "dp;\">" +
                   (src.empty() ? std::string() : "<img src=\"" + escRml(src) + "\"/>") +
                   "</div><button class=\"hit\" data-act=\"pick\" data-id=\"" + std::to_string(iid) + "\"" +
                   tipAttr(item) + " style=\"" + boxStyle(x, y, 34, 34, 1) + "\"/>";
        if (++col == 6) {
            col = 0;
            y += 38;
        }
    }
    // A last row that is not full has not been added to the height yet; without this it could not
    // be scrolled into view.
    if (col != 0) y += 38;
    if (candidates.empty()) content = qiLingLabel(4, 6, 220, 16, kLabelFont, "#9fb0c8", "Nenhum equipamento.", "left");
    // 250 is the height of the clip below: content of 300 can scroll by 50, and shorter content
    // not at all. The clamp pulls the list back when it has become shorter since the last drawing.
    bagScrollMax = y - 250 > 0 ? y - 250 : 0;
    bagScroll = std::clamp(bagScroll, 0.0f, bagScrollMax);

    std::string out = prayerBox(605, 34, 240, 308) + qiLingLabel(605, 40, 240, 16, 11, "#ffe9a6", "Equipamentos", "center");
    out += "<div class=\"clip\" style=\"" + boxStyle(611, 60, 230, 250, 1) + "\"><div style=\"" +
           boxStyle(0, bagScroll > 0 ? -bagScroll : 0.0f, 230, std::max(250.0f, y), 1) + "\">" + content + "</div></div>";
    // The tooltip gets a record made up here, so it works with no stone in the bag. An unknown
    // count is given as 0 there, while the label beside the icon shows a dash.
    const json stone = {{"name", "Pedra de Oração"}, {"iconCode", kStoneIcon}, {"templateId", kStoneTemplate},
                        {"stackNum", stones >= 1 ? stones : 0}};
    out += withTip("<img src=\"" + escRml(iconImagePath(kStoneIcon)) + "\" style=\"" + boxStyle(613, 316, 20, 20, 1) +
                       "\"/>",
                   stone);
    out += qiLingLabel(638, 317, 200, 18, kLabelFont, "#ffffff",
                 "Pedra de Oração: " + (stones >= 0 ? std::to_string(stones) : std::string("-")), "left");
    return out;
}

// Called often, but builds markup only when something changed. The stone count is refreshed first,
// as the texts and the price in sendWithGold read the stored number.
void QiLing::render() {
    if (!document) return;
    stones = countStones();
    std::size_t candidates = 0;
    forEachCandidate(game, [&candidates](bool, const json&) { ++candidates; });
    // Built in place: the key of an unchanged view allocates nothing.
    char key[48];
    // The key covers the number of candidates, the stones and whether an update is pending, for
    // example "12|34b". The "b" makes the button redraw when the answer arrives. Any other change
    // must set dirty itself to become visible.
    std::snprintf(key, sizeof key, "%zu|%d%s", candidates, stones,
                  rpcPending(kPrayMethod) || rpcPending(kReforgeMethod) ? "b" : "");
    if (viewKey != key) {
        viewKey = key;
        dirty = true;
    }
    // The font floor depends on the screen size and scale, which the key does not contain, so it
    // is compared separately.
    const float floorDp = smallestFontDp();
    if (floorDp != fontFloorDp) {
        fontFloorDp = floorDp;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    const float w = width();
    // The list changes the panel's width, and the left margin of minus half of it has to follow:
    // 600 gives -300 dp.
    setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
    setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2) + "dp");
    std::string out = "<button class=\"xbtn hit\" data-act=\"close\" style=\"left:570dp; top:0dp;\"></button>";
    for (int i = 0; i < 2; ++i) {
        out += "<button class=\"btn hit\" data-act=\"tab\" data-id=\"" + std::to_string(i) + "\" style=\"" +
               boxStyle(23 + 126.0f * static_cast<float>(i), 34, 122, 21, 1) + " line-height:19dp; font-size:11dp; " +
               (i == tab ? "border-color:#fff0b8; color:#ffffff; decorator:vertical-gradient(#7a6128 #44340f);"
                         : "border-color:#6d6048; color:#a89870; decorator:vertical-gradient(#1c2133 #10141f);") +
               "\">" + (i == 0 ? "Espírito de oração" : "Reformulação") + "</button>";
    }
    out += "<div class=\"link\" style=\"" + boxStyle(456, 34, 130, 20, 1) + "\">Descrição das Regras</div>" +
           hitButton(456, 34, 130, 20, "help", "", 1);
    out += "<div class=\"area\" style=\"" + boxStyle(11, 55, 570, 292, 1) + "\"></div>";
    out += tab == 0 ? prayTabMarkup() : reforgeTabMarkup();
    out += "<button class=\"btn hit\" data-act=\"bag\" data-id=\"\" title=\"Abrir / ocultar a bolsa\" style=\"" +
           boxStyle(582, 117, 14, 155, 1) + " line-height:150dp; font-size:11dp;\">" + (bagShown ? "&lt;" : "&gt;") +
           "</button>";
    if (bagShown) out += bagMarkup();
    // Replaces the whole content of "dyn" at once, with the font floor stored above applied to the
    // finished markup.
    setRmlById(document, "dyn", withFontFloor(out, fontFloorDp));
}

}  // namespace qz
