// The aura altar: the altar document of the service, the pick of a piece,
// the seal and repeat switches, the line lock, the attempt and rewrite calls
// with their outcome log, and the view of the list, the altar ring, the
// enchant box and the inscription column.
#include "panels/enhance/AuraAltar.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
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

// The grade numerals, colours and badge belong to the item records.
const char* auraGradeRoman(int grade);
// A changed parameter type here would declare a second overload instead of the existing function,
// and the mismatch would show up no earlier than at link time.
const char* auraGradeColor(int grade);
std::string auraBadgeRml(int grade);

using json = nlohmann::json;

namespace {

// The altar's smallest labels, in dp: every label is written at this size at
// least, and the panel is scaled until it reads at the floor.
constexpr float kMinFont = 9.0f;
// An inscription's state line over its name: its width, and the height a
// wrapped line of it takes.
constexpr float kStateWidth = 150.0f;
// 9 * 1.25 gives 11.25 dp a line, so a state wrapped onto two lines takes 22.5 dp.
constexpr float kStateLine = kMinFont * 1.25f;

// Each code is used both for the icon's path and as the tooltip's iconCode, so the picture and its
// tooltip cannot drift apart.
constexpr const char* kEssence = "4030200990101";
constexpr const char* kSeal = "4030200990102";
constexpr const char* kScroll = "4030200990103";
constexpr const char* kFragment = "4030200990104";

// Raises the font to kMinFont, so a call asking for 7.5 or 8.5 is drawn at 9. Text that must be
// shortened to fit therefore has to be measured at the raised size, not at the size passed in.
std::string altarLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                  const char* align, bool bold) {
    return textDiv(x, y, w, h, std::max(font, kMinFont), colour, text, align, bold, 1, false, "");
}

// The extra text lands inside the style attribute right after the box, so it must be whole CSS
// declarations. The div is empty: labels are separate boxes appended after it, which puts them on
// top.
std::string classDiv(const std::string& classes, float x, float y, float w, float h, const std::string& extra = "") {
    return "<div class=\"" + classes + "\" style=\"" + boxStyle(x, y, w, h, 1) + extra + "\"></div>";
}

// Numbers of the altar document; ids and counts truncated, saturating.
double num(const json& obj, const char* key, double fallback = 0) { return jsonNumOr(obj, key, fallback); }
// Truncation goes toward zero and comes before the clamp: 3.9 reads as 3 and -0.5 as 0.
std::int64_t altarInt64(const json& obj, const char* key) { return clampToInt<std::int64_t>(std::trunc(num(obj, key))); }
int intOf(const json& obj, const char* key, double fallback = 0) {
    return clampToInt<int>(std::trunc(num(obj, key, fallback)));
}
bool flagOf(const json& obj, const char* key) { return jsonBoolStrict(obj, key); }
std::string countText(const json& materials, const char* key) { return std::to_string(intOf(materials, key)); }

// A pick id's part: its leading decimal digits with an optional sign; 0
// without digits. Saturates instead of overflowing.
std::int64_t leadingInteger(const std::string& text) {
    // Works on one half of a pick id and stops at the first character that is not a digit: "-12x"
    // gives -12, "x12" gives 0.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kMax = INT64_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, because a signed overflow would be undefined. With
        // 922337203685477580 read so far, a next digit of 7 still fits and lands exactly on the
        // maximum, while an 8 saturates.
        if (value > (kMax - digit) / 10) {
            value = kMax;
            break;
        }
        value = value * 10 + digit;
    }
    // A saturated value is negated to -INT64_MAX, one above the type's minimum, so this negation
    // cannot overflow.
    return negative ? -value : value;
}

// Ids without a case give an empty name; a free slot's row then shows just its "sem armadura"
// line.
const char* slotName(std::int64_t sid) {
    switch (std::clamp<std::int64_t>(sid, 0, 12)) {
        case 1: return "Capacete";
        case 2: return "Cinto";
        case 4: return "Peitoral";
        case 5: return "Calça";
        case 10: return "Ombreira";
        case 12: return "Botas";
        default: return "";
    }
}

// Returns a std::string so that a literal can be joined to it with +; two plain character pointers
// would not add.
std::string numeral(int grade) { return auraGradeRoman(grade); }

// The member of an object; null for a missing key or anything but an object.
const json& memberOf(const json& obj, const char* key) {
    // One shared null lets the function return a reference on every path, and lets callers nest
    // lookups without checking each level. The reference points into obj, so obj must outlive it.
    static const json kNull;
    if (!obj.is_object()) return kNull;
    auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

}  // namespace

const char* auraGradeName(int grade) {
    static const char* const kNames[] = {"",       "Prata",    "Prata",    "Jade",  "Jade",      "Safira",
                                         "Safira", "Ametista", "Ametista", "Solar", "Prismática"};
    // The table has eleven entries, 0 to 10, and neighbouring grades share a name (3 and 4 are
    // both "Jade"). The clamp keeps any int inside it.
    return kNames[std::clamp(grade, 0, 10)];
}

std::string fmtDecimalComma(double value) {
    char buf[32];
    // The buffer bounds the output, so a huge value is cut and cannot overrun it. The comma
    // replaces the point afterwards: 12.5 becomes "12.5", then "12,5".
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string out = buf;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

json materialTipJson(const std::string& code, const std::string& name, double count) {
    return {{"name", name}, {"iconCode", code}, {"stackNum", count}};
}

json jsonObjectOrEmpty(const json& value) { return value.is_object() ? value : json::object(); }

AuraAltar::~AuraAltar() = default;

// Ties the panel's size to the label floor. With kMinFont 9, a dp ratio of 1 and a window over 800
// by 600, readablePanelScale asks for 11 / 9, about 1.22, holds that to the scale that fits, and
// does not go below the base scale. Changing kMinFont thus moves both the labels and the whole
// panel.
float AuraAltar::panelScale() { return readablePanelScale(*this, kMinFont); }

// ---- state and calls ------------------------------------------------------------

void AuraAltar::opened() {
    // Drops just the line lock. The pick, the two switches, the log and the last altar document
    // survive closing, so the earlier state can be shown until the new document arrives.
    lockedLine.clear();
    requestData();
}

// The answer comes back through rpc() under the same method name, which is where data is replaced
// and the redraw is asked for.
void AuraAltar::requestData() { sendRpc("auraGetData", json::array({nullptr})); }

std::vector<json> AuraAltar::armourPieces() const {
    std::vector<json> out;
    // Before the first reply data is a null value, so there are no candidates yet and
    // selectedItem() returns null.
    if (!data.is_object()) return out;
    for (const json& e : jsonArrayOrEmpty(memberOf(data, "equipped")))
        if (!flagOf(e, "empty")) out.push_back(e);
    // Bag pieces go after the worn ones, and selectedItem() takes the first eligible entry, so a
    // worn piece wins over one in the bag when the pick has to fall back.
    for (const json& e : jsonArrayOrEmpty(memberOf(data, "bag"))) out.push_back(e);
    return out;
}

json AuraAltar::selectedItem() {
    const std::vector<json> pieces = armourPieces();
    if (pieces.empty()) return nullptr;
    // Both numbers must match. The initial pick of slot -1 is meant to match nothing, which sends
    // the first call to the fallback below.
    for (const json& p : pieces)
        if (altarInt64(p, "sid") == pickSlot && altarInt64(p, "iid") == pickInstance) return p;
    auto it = std::find_if(pieces.begin(), pieces.end(), [](const json& p) { return flagOf(p, "eligible"); });
    const json& chosen = it != pieces.end() ? *it : pieces.front();
    // Writing the fallback back into the pick keeps the highlighted row, the altar and the next
    // "go" or "rw" on the same piece. This is why the method is not const.
    pickSlot = altarInt64(chosen, "sid");
    pickInstance = altarInt64(chosen, "iid");
    return chosen;
}

// The acts up to "lock" change panel state and work without a piece. "go" and "rw" need one and
// change nothing here; the view moves on when their replies come in.
void AuraAltar::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "pick") {
        // The id is "sid|iid" as armourRow() writes it: "5|0" picks slot 5, "0|812" picks instance
        // 812. Without a bar, substr takes the whole text as the slot and the instance becomes 0.
        const std::size_t bar = id.find('|');
        pickSlot = leadingInteger(id.substr(0, bar));
        pickInstance = bar == std::string::npos ? 0 : leadingInteger(id.substr(bar + 1));
        // The lock names a line of the piece that was picked before; kept, it would be sent along
        // with a rewrite of the new piece.
        lockedLine.clear();
        dirty = true;
        return;
    }
    if (act == "seal" || act == "auto") {
        bool& flag = act == "seal" ? useSeal : untilUp;
        flag = !flag;
        dirty = true;
        return;
    }
    if (act == "lock") {
        // A second click on the locked line frees it, and a click on another line moves the lock
        // there. One string holds the key, so two lines can't be locked at once.
        lockedLine = lockedLine == id ? std::string() : id;
        dirty = true;
        return;
    }
    // Resolves the pick against the current document at the moment of the click, so a piece that
    // has left the list is replaced by the fallback before anything is sent.
    const json sel = selectedItem();
    if (sel.is_null()) {
        say("Escolha uma armadura.");
        return;
    }
    const std::int64_t slot = altarInt64(sel, "sid");
    // A worn piece is addressed by its slot alone and a bag piece by its instance: slot 5 with
    // instance 99 is sent as 5, 0, and slot 0 with instance 812 as 0, 812.
    const std::int64_t instance = slot > 0 ? 0 : altarInt64(sel, "iid");
    if (act == "go")
        sendRpc("auraAttempt", json::array({nullptr, slot, instance, useSeal, untilUp}));
    else if (act == "rw")
        sendRpc("auraRewrite", json::array({nullptr, slot, instance, lockedLine}));
}

void AuraAltar::rpc(const std::string& method, bool ok, const json& result) {
    const bool attempt = method == "auraAttempt";
    // Replies to other calls are ignored before any state is touched.
    if (method != "auraGetData" && !attempt && method != "auraRewrite") return;
    // Anything but an object becomes an empty one, so the lookups below fall back to their
    // defaults instead of meeting a string or an array.
    const json payload = jsonObjectOrEmpty(unwrapResult(result));
    if (method == "auraGetData") {
        // A failed load clears the document but still counts as loaded. The view then leaves the
        // waiting text and draws an empty altar, with no piece and no enchant button.
        data = ok ? payload : json::object();
        loaded = true;
        dirty = true;
        return;
    }
    const std::string message = jsonStr(payload, "message");
    // A reply that carries no "flag" counts as accepted; it takes a failed call or an explicit
    // refusal to end here.
    const bool refused = !ok || !jsonBool(payload, "flag", true);
    if (refused) {
        // A refusal is spoken but not logged, and nothing is reloaded, since no attempt took
        // place.
        say(message.empty() ? "O altar não respondeu." : message);
        return;
    }
    // An accepted attempt can still miss. That is an outcome, so it enters the log marked ✘, but
    // it is not spoken. An accepted rewrite counts as good without a further test.
    const bool good = attempt ? flagOf(payload, "success") : true;
    const char* prefix = !attempt ? "✎ " : good ? "✔ " : "✘ ";
    // Newest first, so the view can draw from the front and the trim below drops the oldest.
    history.insert(history.begin(), HistoryLine{good, prefix + message});
    if (history.size() > 8) history.resize(8);
    if (good && !message.empty()) say(message);
    // Grade, gauge and materials may have changed, so the document is fetched again. This branch
    // does not set dirty itself: the new log line is drawn when that reply sets it.
    requestData();
    // The attempt also affects what the equipment and inventory documents describe, so both are
    // requested again along with the altar's own.
    requestApi("/api/bootstrap/equipment", "qz:equipment");
    requestApi("/api/bootstrap/inventory", "qz:inventory");
}

// ---- view -------------------------------------------------------------------------

std::string AuraAltar::itemCell(const json& item, float x, float y, float size, bool big) {
    const int grade = intOf(item, "grade");
    const std::string icon = jsonStr(item, "iconCode");
    json tip = {{"name", jsonStr(item, "name")}, {"iconCode", icon}, {"templateId", altarInt64(item, "templateId")}};
    const int colour = intOf(item, "color");
    // A colour outside 1 to 6 is left out of the tooltip rather than passed on; a missing one
    // reads as 0 and is dropped the same way.
    if (colour >= 1 && colour <= 6) tip["color"] = colour;
    const std::int64_t iid = altarInt64(item, "iid");
    // An instance id is given just when there is one, since 0 is what a missing id reads as.
    if (iid > 0) tip["instanceId"] = iid;
    std::string classes = "cell";
    if (big) classes += " big";
    if (grade <= 0) classes += " na";
    std::string out = "<div class=\"" + classes + "\"" + tipAttr(tip) + " style=\"" + boxStyle(x, y, size, size, 1) + "\">";
    // A piece without an icon code gets no img element, so no path is built from an empty code.
    // The path is escaped because it sits inside an attribute.
    if (!icon.empty()) out += "<img class=\"ic\" src=\"" + escRml(iconPath(icon)) + "\"/>";
    out += auraBadgeRml(grade);
    return out + "</div>";
}

// y goes in as the row's top and comes back moved down by 38, which lets the worn and the bag loop
// in render() share one column. From 96 the sixth row ends at 324; a seventh would end at 362 and
// is refused, and as y then stands still, so are all after it.
void AuraAltar::armourRow(std::string& out, const json& entry, float& y) {
    // Rows stop above the aura mantle (at 352): a seventh row would lie
    // under it. Later entries stay selectable through the fallback pick.
    if (y + 38 > 352) return;
    if (flagOf(entry, "empty")) {
        // A free slot is drawn dimmed and gets no hit area, so it can't be picked.
        out += classDiv("cell na", 44, y + 3, 30, 30, " opacity:0.4;");
        out += altarLabel(80, y + 4, 118, 14, 10, "#6d7891", slotName(altarInt64(entry, "sid")), "left", true);
        out += altarLabel(80, y + 18, 118, 12, 8.5f, "#56607a", "sem armadura", "left", false);
    } else {
        const std::int64_t sid = altarInt64(entry, "sid");
        const std::int64_t iid = altarInt64(entry, "iid");
        // Drawn first so that the highlight lies behind the cell and the labels.
        if (sid == pickSlot && iid == pickInstance) out += classDiv("row on", 36, y, 168, 38);
        out += itemCell(entry, 44, y + 3, 32, false);
        out += altarLabel(80, y + 4, 120, 14, 10, "#e9e4f4", ellipsizeText(jsonStr(entry, "name"), 120, 10), "left", true);
        const int grade = std::clamp(intOf(entry, "grade"), -1, 10);
        const bool eligible = flagOf(entry, "eligible");
        // An eligible piece shows its level and grade; any other shows the service's reason in the
        // same place, in the warning colour.
        const std::string second =
            eligible ? "+" + std::to_string(intOf(entry, "sublimeId")) + " · " +
                           (grade >= 1 ? "Aura " + numeral(grade) : std::string("sem Aura"))
                     : jsonStr(entry, "reason");
        // Measured at the larger of 8.5 and kMinFont, because that is the size altarLabel() will
        // really use. Measuring at 8.5 would let the text run past its 120 dp.
        out += altarLabel(80, y + 19, 120, 12, 8.5f, eligible ? "#9fb0c8" : "#ff9f8f",
                     ellipsizeText(second, 120, std::max(8.5f, kMinFont)), "left", false);
        // Appended last to cover the whole row. Rows of ineligible pieces can be picked too; the
        // enchant button is what stays off for them.
        out += hitButton(36, y, 168, 38, "pick", std::to_string(sid) + "|" + std::to_string(iid), 1);
    }
    y += 38;
}

std::string AuraAltar::altarMarkup(const json& sel) {
    const bool has = !sel.is_null();
    // Held to -1..10 so that the gem after the grade is never out of range.
    const int grade = has ? std::clamp(intOf(sel, "grade"), -1, 10) : 0;
    // Null stands for "no further grade". Everything about the next step below tests hasNext
    // first, so without a piece or at the top grade the fields show a dash or nothing.
    const json next = has && memberOf(sel, "next").is_object() ? memberOf(sel, "next") : json();
    const bool hasNext = next.is_object();
    // Held to 0..1 because the gauge bar's width and the percentage are computed straight from it.
    const double gauge = has ? std::clamp(num(sel, "gauge"), 0.0, 1.0) : 0.0;
    const json materials = jsonObjectOrEmpty(memberOf(data, "materials"));
    const json weather = jsonObjectOrEmpty(memberOf(data, "weather"));
    // The seal doubles the essence and silver shown, so an essence of 30 reads as 60 with the
    // switch on.
    const int mult = useSeal ? 2 : 1;

    // Later markup lies over earlier markup, so backgrounds are appended before the gems, labels
    // and hit areas that belong on them.
    std::string out;
    // The scene holds the gauge's caption under the ring: at 220 dp its
    // border ran through the caption.
    out += classDiv("scene", 216, 70, 330, 226) + classDiv("veil", 216, 70, 330, 226);
    // The ring of gems lies between the title chips and the gauge below it.
    out += classDiv("ringc", 316, 123, 130, 130) + classDiv("ringd", 329, 136, 104, 104);
    for (int j = 1; j <= 10; ++j) {
        // Ten gems 36 degrees apart, starting at the top: j = 1 gives -90 degrees and the point
        // (381, 111). As y grows downward, they run clockwise. The centre (381, 188) is that of
        // both rings, for instance 316 + 130 / 2.
        const double angle = ((j - 1) * 36 - 90) * 3.14159265 / 180.0;
        const float gx = static_cast<float>(std::cos(angle) * 77 + 381);
        const float gy = static_cast<float>(std::sin(angle) * 77 + 188);
        std::string extra;
        // At grade 4, gems 1 to 4 are filled, gem 5 is outlined as the next one and the rest stay
        // plain. At grade 10 no gem is next.
        if (j <= grade)
            extra = std::string(" background-color:") + auraGradeColor(j) + "; border-color:#ffffff;";
        else if (j == grade + 1)
            extra = std::string(" border-color:") + auraGradeColor(j) + ";";
        out += classDiv(j == grade + 1 ? "gem next" : "gem", gx - 9, gy - 9, 18, 18, extra);
        const char* colour = j <= grade ? "#120a1e" : j == grade + 1 ? "#ffffff" : "#7d88a3";
        out += altarLabel(gx - 12, gy - 6, 24, 12, 7.5f, colour, numeral(j), "center", true);
    }
    // 347 + 34 and 154 + 34 put the 68 dp cell on the ring's centre.
    if (has) out += itemCell(sel, 347, 154, 68, true);

    std::string title = "Escolha uma armadura";
    if (has) {
        // Grade 4 with a next step reads as its numeral, "Jade", then the numeral of 5. Grade 0
        // has no name, so the separator is skipped with it.
        title = "Aura " + numeral(grade);
        if (grade != 0) title += std::string(" · ") + auraGradeName(grade);
        title += hasNext ? " » " + numeral(grade + 1) : std::string(" · máximo");
    }
    // The two chips share the row above gem I: the title takes the room
    // its longest grade needs ("Aura X · Prismática · máximo"), and the
    // weather wraps the resonance onto a second line.
    out += classDiv("chip", 222, 76, 194, 24) + altarLabel(222, 76, 194, 24, 9, "#ead6ff", title, "center", true);

    const std::string kind = jsonStr(weather, "kind");
    // An unknown or missing kind reads as clear sky.
    std::string sky = kind == "rain" ? "Chuva" : kind == "snow" ? "Neve" : kind == "sun" ? "Sol" : "Céu limpo";
    if (flagOf(weather, "night")) sky += " · Noite";
    const bool match = has && flagOf(sel, "weatherBonus");
    if (match) sky += " · Ressonância +20%";
    out += classDiv(match ? "chip w match" : "chip w", 420, 76, 120, 24);
    // The resonance text needs two lines, 22.5 dp together, and the 0.75 dp offset centres them in
    // the 24 dp chip.
    if (match)
        out += textDiv(422, 76.75f, 116, 22.5f, kMinFont, "#cfeeff", sky, "center", true, 1, true, "");
    else
        out += altarLabel(420, 76, 120, 24, 9, "#cfeeff", sky, "center", true);

    out += classDiv("gauge", 256, 276, 250, 7);
    // An empty gauge gets no fill at all; 0.4 gives a fill of 100 dp.
    if (gauge > 0) out += classDiv("gfill", 256, 276, static_cast<float>(gauge * 250), 7);
    std::string caption;
    // Rounded to a whole percentage: 0.374 shows 37%. With no next step and a grade below 10 the
    // caption stays empty.
    if (hasNext)
        caption = "Ressonância " + std::to_string(static_cast<long long>(std::round(gauge * 100))) +
                  "% · garantia na " + std::to_string(intOf(next, "guaranteeAt")) + "ª tentativa";
    else if (grade >= 10)
        caption = "Aura máxima";
    out += altarLabel(216, 283, 330, 12, 9, "#e6dcff", caption, "center", true);

    // The enchant box.
    out += classDiv("box", 216, 298, 226, 108);
    out += altarLabel(226, 302, 104, 12, 8.5f, "#9fb0c8", "Chance do grau " + (hasNext ? numeral(grade + 1) : "—"), "left",
                 false);
    out += altarLabel(226, 315, 104, 20, 15, "#ffcf5a", hasNext ? fmtDecimalComma(num(next, "rate")) + "%" : "—", "left",
                 true);
    out += altarLabel(332, 302, 104, 12, 8.5f, "#9fb0c8", "Se falhar", "left", false);
    const bool crack = hasNext && flagOf(next, "canCrack");
    // The order of the tests matters: no next step, then a step that cannot crack, then the seal,
    // and last the bare risk. At grade 6 that names the numeral of 5, and the floor of 0 keeps the
    // lowest grades from going negative.
    const std::string risk = !hasNext ? "—"
                             : !crack ? "Grau seguro"
                             : useSeal ? "Selo protege"
                                       : "25%: volta ao " + numeral(std::max(grade - 1, 0));
    out += altarLabel(332, 317, 104, 16, 10.5f, crack && !useSeal ? "#ff9f8f" : "#9dffcf", risk, "left", true);
    // Widened before the product, since a count saturated at the int maximum would overflow when
    // doubled. Silver stays a double for the same reason.
    const long long essence = hasNext ? static_cast<long long>(mult) * intOf(next, "essence") : 0;
    const double silver = hasNext ? num(next, "silver") * mult : 0;
    out += withTip(imgBox(iconImagePath(kEssence), 226, 340, 16, 16),
                   materialTipJson(kEssence, "Essência Arcana", num(materials, "essence")));
    out += altarLabel(246, 340, 90, 16, 9, "#e9e4f4",
                 "Essência " + std::to_string(essence) + " (tem " + countText(materials, "essence") + ")", "left", false);
    out += altarLabel(338, 340, 100, 16, 9, "#e9e4f4", "Prata " + fmtThousands(silver), "left", false);

    out += classDiv(useSeal ? "tg on" : "tg", 226, 364, 11, 11);
    out += withTip(imgBox(iconImagePath(kSeal), 241, 361, 16, 16),
                   materialTipJson(kSeal, "Selo de Preservação", num(materials, "seal")));
    out += altarLabel(260, 362, 176, 14, 8.5f, "#cdd6e6", "Selo de Preservação (" + countText(materials, "seal") + ")",
                 "left", true);
    // The hit area covers the box, the icon and the label. It ends at 378 and the next one starts
    // at 380, so the two switches do not overlap.
    out += hitButton(222, 358, 216, 20, "seal", "", 1);
    out += classDiv(untilUp ? "tg on" : "tg", 226, 386, 11, 11);
    out += altarLabel(241, 384, 190, 14, 8.5f, "#cdd6e6", "Tentar até subir", "left", true);
    out += hitButton(222, 380, 216, 20, "auto", "", 1);

    // The button needs a piece, its eligibility and a next step. Otherwise it is drawn "off" and
    // gets no hit area, so the view offers no way to send "go".
    const bool enabled = has && flagOf(sel, "eligible") && hasNext;
    // Compared with 0.9999 and not 1, so that a gauge built from fractions still counts as full
    // after rounding.
    const bool guaranteed = hasNext && gauge >= 0.9999;
    out += classDiv(enabled ? "go" : "go off", 450, 298, 96, 108);
    out += altarLabel(450, 330, 96, 22, 13, "#2a1603", "ENCANTAR", "center", true);
    out += altarLabel(450, 354, 96, 14, 7.5f, "#4a2c08",
                 guaranteed ? "garantido" : hasNext ? "Ritual do grau " + numeral(grade + 1) : "Aura máxima", "center",
                 true);
    if (enabled) out += hitButton(450, 298, 96, 108, "go", "", 1);
    return out;
}

std::string AuraAltar::inscriptionsMarkup(const json& sel) {
    const json materials = jsonObjectOrEmpty(memberOf(data, "materials"));
    std::string out = classDiv("box", 556, 70, 172, 336);
    out += altarLabel(566, 76, 150, 18, 9.5f, "#f2c14b", "INSCRIÇÕES", "left", true);
    // Becomes true with the first open line and decides whether the rewrite button is live.
    bool anyOpen = false;
    if (!sel.is_null()) {
        float y = 96;
        const std::string element = jsonStr(sel, "elementName");
        for (const json& line : jsonArrayOrEmpty(memberOf(sel, "lines"))) {
            const std::string k = jsonStr(line, "k");
            const int unlock = intOf(line, "unlock");
            // A line without a key has not been opened yet: it shows the grade that opens it and
            // can't be locked.
            if (!k.empty()) {
                anyOpen = true;
                // An open line can also be inactive; it keeps its name and value but is dimmed and
                // names the grade that brings it back.
                const bool locked = lockedLine == k;
                const bool active = flagOf(line, "active");
                const std::string state = std::string(active ? "ABERTA NO " : "ATIVA DE NOVO NO ") + numeral(unlock) +
                                          (locked ? " · TRAVADA" : "");
                // A state too wide for the row in bold takes a second line,
                // and the row grows by it: the column has no wider room.
                const float more = ellipsizeBoldText(state, kStateWidth, kMinFont) == state ? 0.0f : kStateLine;
                if (locked) out += classDiv("lock", 558, y - 2, 168, 30 + more);
                out += textDiv(566, y, kStateWidth, more > 0 ? 2 * kStateLine : 11, kMinFont, "#8a95ad", state, "left",
                               true, 1, more > 0, "");
                // The elemental resistance is named after the piece's own element; with no element
                // given it falls back to the line's label like the others.
                const std::string name = k == "elem_res" && !element.empty()
                                             ? "Resistência a " + element
                                             : ellipsizeText(jsonStr(line, "label"), 112, 9.5f);
                out += altarLabel(566, y + 12 + more, 112, 14, 9.5f, active ? "#e9e4f4" : "#7d88a3", name, "left",
                                  true);
                out += altarLabel(676, y + 12 + more, 44, 14, 9.5f, "#9dffcf",
                                  "+" + fmtDecimalComma(num(line, "value")) + "%", "right", true);
                // Carries the line's key to action(), which toggles the lock. The area grows with
                // a wrapped state so the whole frame stays clickable.
                out += hitButton(558, y - 2, 168, 30 + more, "lock", k, 1);
                y += more;
            } else {
                out += altarLabel(566, y, 150, 11, 7.5f, "#6d7891", "ABRE NO " + numeral(unlock), "left", true);
                out += altarLabel(566, y + 12, 150, 14, 9.5f, "#6d7891", "Linha trancada", "left", false);
            }
            // Each line takes 32 dp, plus 11.25 when its state wraps. Four plain lines end at 224,
            // above the rewrite button at 232.
            y += 32;
        }
    }
    const json rules = jsonObjectOrEmpty(memberOf(data, "rules"));
    // Both counts saturate at the int range, so their sum needs a wider type.
    long long cost = intOf(rules, "rewriteCost", 1);
    // With the fallback rules a rewrite costs 1 scroll, and 3 with a line locked.
    if (!lockedLine.empty()) cost += intOf(rules, "rewriteLockExtra", 2);
    // The button spans the column's rows (as the lock frames do); with a
    // line locked its title reads at the altar's smallest size, where it
    // fits beside the scroll whole.
    out += classDiv("rw", 558, 232, 168, 40, anyOpen ? "" : " opacity:0.45;");
    out += withTip(imgBox(iconImagePath(kScroll), 566, 238, 18, 18),
                   materialTipJson(kScroll, "Pergaminho de Reescrita", num(materials, "rewrite")));
    out += altarLabel(588, 236, 134, 18, lockedLine.empty() ? 10 : kMinFont, "#ffe7a8",
                      lockedLine.empty() ? "REESCREVER" : "REESCREVER · 1 travada", "left", true);
    out += altarLabel(566, 256, 156, 12, 7.5f, "#cdb98a",
                 std::to_string(cost) + " pergaminho(s) · tem " + countText(materials, "rewrite"), "left", false);
    // With no open line there is nothing to rewrite: the button is faded above and gets no hit
    // area.
    if (anyOpen) out += hitButton(558, 232, 168, 40, "rw", "", 1);

    out += altarLabel(566, 282, 150, 16, 9.5f, "#f2c14b", "ÚLTIMAS TENTATIVAS", "left", true);
    if (history.empty()) {
        out += altarLabel(566, 300, 152, 14, 8.5f, "#8a95ad", "Nenhuma tentativa ainda.", "left", false);
    } else {
        // The log keeps eight entries and six are shown, the last row ending at 394 inside the box
        // that ends at 406.
        for (std::size_t n = 0; n < history.size() && n < 6; ++n)
            out += altarLabel(566, 300 + 16.0f * n, 156, 14, 8, history[n].ok ? "#9dffcf" : "#ff9f8f",
                         ellipsizeText(history[n].text, 156, kMinFont), "left", false);
    }
    return out;
}

void AuraAltar::render() {
    // Without a document dirty stays set, so the pending redraw happens once there is one.
    if (!dirty || !document) return;
    dirty = false;
    std::string out;
    out += altarLabel(0, 14, 760, 32, 22, "#f2c14b", "ALTAR DA AURA", "center", true);
    out += altarLabel(0, 46, 760, 14, 9, "#9fb0c8", "ARMADURA VERMELHA +50 · GRAUS I–X", "center", true);
    out += altarLabel(708, 18, 26, 26, 14, "#ffe7a8", "×", "center", true);
    out += hitButton(706, 16, 30, 30, "close", "", 1);
    // Until the first auraGetData reply the title, the close button and a waiting line are all
    // there is. The reply sets dirty, which brings render() back for the full view.
    if (!loaded) {
        out += altarLabel(0, 230, 760, 20, 12, "#d7c9ff", "Acendendo o altar...", "center", false);
        setRmlById(document, "dyn", out);
        return;
    }
    const json materials = jsonObjectOrEmpty(memberOf(data, "materials"));
    // Must come before the rows: it may move the pick to a fallback piece, and armourRow()
    // compares against the pick to draw the highlight.
    const json sel = selectedItem();

    out += classDiv("box", 34, 70, 172, 336);
    out += altarLabel(44, 76, 150, 18, 9.5f, "#f2c14b", "PEÇAS DA ARMADURA", "left", true);
    float y = 96;
    for (const json& e : jsonArrayOrEmpty(memberOf(data, "equipped"))) armourRow(out, e, y);
    for (const json& e : jsonArrayOrEmpty(memberOf(data, "bag"))) armourRow(out, e, y);

    const int count = intOf(jsonObjectOrEmpty(memberOf(data, "manto")), "count");
    out += classDiv("manto", 42, 352, 156, 46);
    // Two lines: the count does not fit beside the name in the box.
    out += textDiv(50, 355, 142, 24, std::max(9.0f, kMinFont), "#cfe3ff",
                   "Manto de Aura · " + std::to_string(count) + "/6 no grau V+", "left", true, 1, true, "");
    // The loop ends at six pips, so a larger count lights them all and no more.
    for (int i = 0; i < 6; ++i) out += classDiv(i < count ? "pip on" : "pip", 50 + 23.0f * i, 380, 20, 5);

    out += altarMarkup(sel);
    out += inscriptionsMarkup(sel);

    out += withTip(imgBox(iconImagePath(kEssence), 44, 416, 16, 16),
                   materialTipJson(kEssence, "Essência Arcana", num(materials, "essence")));
    out += altarLabel(64, 416, 150, 16, 9, "#cdd6e6", "Essência Arcana " + countText(materials, "essence"), "left", false);
    out += withTip(imgBox(iconImagePath(kFragment), 214, 416, 16, 16),
                   materialTipJson(kFragment, "Fragmento de Aura", num(materials, "fragment")));
    out += altarLabel(234, 416, 160, 16, 9, "#cdd6e6", "Fragmentos de Aura " + countText(materials, "fragment"), "left",
                 false);
    out += altarLabel(520, 416, 206, 16, 9, "#cdd6e6", "Prata " + fmtThousands(num(data, "money")), "right", false);
    // The whole view is swapped in at once, so no element in "dyn" keeps state from one redraw to
    // the next.
    setRmlById(document, "dyn", out);
}

}  // namespace qz
