// The monster heart panel: its data document, calls and actions, the frame
// around the three tabs, and the views of the containers, the fuse and
// resolve tab, the heart bag and the combinations.
#include "panels/enhance/MonsterHeart.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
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
#include <map>
#include <mutex>
#include <utility>

namespace qz {

using json = nlohmann::json;

namespace {

// Each tab has its own design plane: a design point (x, y) lies at
// (x * s + ox, y * s + oy) of the panel.
struct TabLayout {
    // The width is already in panel units and is not multiplied by s; ox and oy are added after
    // scaling, so they apply to positions and never to sizes.
    float width, s, ox, oy;
};
// On the first tab the design point (454, 218) lands at (454 x 0.833 + 9.3, 218 x 0.833 + 67.3) =
// (387.482, 248.894). pointer holds such products as constants, so a change here must be carried
// over there.
constexpr TabLayout kTabs[3] = {{604.0f, 0.833f, 9.3f, 67.3f}, {609.0f, 0.841f, 9.4f, 67.7f}, {622.0f, 0.891f, 4.6f, 70.3f}};

const TabLayout& layoutOf(int tab) { return kTabs[std::clamp(tab, 0, 2)]; }

// Indexed by heart type minus one: type 1 reads the "ren" group of the bag. The order must match
// the type buttons that render numbers 1 to 7.
const char* const kBagKeys[7] = {"ren", "shou", "zhi", "ji", "mo", "lon", "te"};
// Indexed by a heart's colour number; heartQualityColour holds the number to 0..5 before it reads
// here.
const char* const kQualityColours[6] = {"#cfcfcf", "#7ee08a", "#6fb6ff", "#c187ff", "#ffab5c", "#ffd964"};
// The leading space matters, since the text is appended straight after other style declarations.
constexpr const char* kShadow = " font-effect: shadow(0 1dp #000);";

// The integer part of a server number, held to the type's range (NaN 0).
int wholeInt(double v) { return clampToInt<int>(v); }
std::int64_t whole64(double v) { return clampToInt<std::int64_t>(v); }

// A click id or input text: leading blanks, a sign and the leading digits,
// held to the int range; 0 without digits.
int idInt(const std::string& text) {
    // strtoll already stops at the 64-bit limits; the clamp below keeps the narrowing from turning
    // a large number into an unrelated one.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
// Heart ids stay 64-bit all the way to the calls, so they must not go through idInt.
std::int64_t id64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Used for labels and also as the key into the data document, whose maps are keyed by decimal
// text.
std::string heartNum(long long v) { return std::to_string(v); }

// The "%.4f" text with trailing zeros and a bare point dropped.
std::string trimmedFixed4(double v) {
    // Room enough for its one caller, fmtAttrValue, which passes values between -1 and 1.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string t = buf;
    // Zeros may be dropped only behind a point; without this test a text such as "100" would
    // shrink to "1". 0.2500 becomes "0.25", and 0.00001 prints as "0.0000" and ends as "0".
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    // A tiny negative value prints as "-0.0000", which the trimming leaves as "-0".
    if (t == "-0") t = "0";
    return t;
}

// The calls whose answers rpc reports and follows with a new data request. An action call missing
// from this list would have its answer dropped in silence.
constexpr const char* kSetMethods[] = {"monsterHeartSet",           "monsterHeartReMove",     "openHoleMonsterHeart",
                                       "openHoleMonsterHeartJingang", "upgradeMonsterHeartBox", "upgradeMonsterHeartItem",
                                       "resolveMonsterHeart"};

bool isActionMethod(const std::string& method) {
    return std::find(std::begin(kSetMethods), std::end(kSetMethods), method) != std::end(kSetMethods);
}

}  // namespace

// ---- helpers ---------------------------------------------------------------

json jsonChildObject(const json& value, const std::string& key) {
    // A missing key or a value that is no object gives an empty object, so lookups can be chained
    // through several levels without a test at each. The result is a copy and stays valid when the
    // document is replaced.
    if (!value.is_object()) return json::object();
    auto it = value.find(key);
    if (it == value.end()) return json::object();
    return jsonToObject(*it);
}

std::string heartPanelImage(const std::string& name) { return "/flash-hud/monster-heart/" + name; }

// The icon number is cut to a whole one first, so 12.0 gives "12.png" and not a name with
// decimals.
std::string heartImagePath(double icon) {
    return "/flash-hud/monster-heart/hearts/" + std::to_string(whole64(icon)) + ".png";
}

std::string heartAttrName(int code) {
    static std::map<int, const char*> names;
    static std::once_flag filled;
    // The table is filled on the first call and only read afterwards; call_once keeps that correct
    // even if two threads come first together.
    std::call_once(filled, [] {
        names = {{1, "Vida"},
                 {2, "Mana"},
                 {4, "Ataque Fisico"},
                 {5, "Ataque Magico"},
                 {6, "Defesa Fisica"},
                 {7, "Defesa Magica"},
                 {8, "Acerto"},
                 {9, "Esquiva"},
                 {10, "Contra-ataque"},
                 {11, "Velocidade"},
                 {12, "Combo"},
                 {13, "Critico"},
                 {14, "Ignorar"},
                 {31, "Anti-critico"},
                 {32, "Taxa de debuff"},
                 {34, "Anti-morte"},
                 {58, "Resistencia a debuff"},
                 {59, "Reducao de dano fisico"},
                 {60, "Reducao de dano magico"},
                 {61, "Anti-ignorar"},
                 {62, "Dano fisico final"},
                 {63, "Dano magico final"},
                 {71, "Dano critico"},
                 {72, "Quebrar ressurreicao"}};
    });
    // An unlisted code still gets a readable name: 99 becomes "Atributo 99".
    auto it = names.find(code);
    return it != names.end() ? std::string(it->second) : "Atributo " + std::to_string(code);
}

// Values below 1 keep up to four decimals, since two would lose most of a small rate: 0.0125 stays
// "0.0125". Larger ones are rounded to two decimals, so 12.346 goes to fmtNumber as 12.35. Zero,
// NaN and infinity all give "0".
std::string fmtAttrValue(double value) {
    if (value == 0.0 || !std::isfinite(value)) return "0";
    if (std::fabs(value) < 1.0) return trimmedFixed4(value);
    return fmtNumber(std::round(value * 100.0) / 100.0);
}

json heartTipItem(const json& heart, int count) {
    // heartInfo gives an empty object for an id it does not know, so an unknown heart ends here
    // with no tip data.
    const std::string name = jsonStr(heart, "name");
    if (name.empty()) return json::object();
    json item = {{"name", name}, {"iconPath", heartImagePath(jsonNumOr(heart, "icon", 0))}};
    const int colour = wholeInt(jsonNumOr(heart, "color", 0));
    // Colours outside 1 to 4 are left out of the tip, although the borders in the panel also have
    // colours for 0 and 5.
    if (colour >= 1 && colour <= 4) item["color"] = colour;
    const int prop = wholeInt(jsonNumOr(heart, "prop", 0));
    // The effect line needs an attribute code above 0; without one the tip has just name, picture
    // and what else applies.
    if (prop > 0) item["effectLines"] = json::array({heartAttrName(prop) + " +" + fmtAttrValue(jsonNumOr(heart, "val", 0))});
    // A count of 0 or 1 adds no number. Callers that show a single heart pass 0.
    if (count > 1) item["stackNum"] = count;
    return item;
}

// Numbers past the table take the nearest end: 9 gives the last colour, -1 the first.
const char* heartQualityColour(double colour) { return kQualityColours[std::clamp(wholeInt(colour), 0, 5)]; }

// The base rate of the colour times the copies beyond the first. Colour 1 with three copies gives
// 15 x 2 = 30; the highest result is colour 0 with five, 25 x 4 = 100, so it cannot pass 100
// percent.
int heartFuseRate(bool haveSource, double colour, int copies) {
    if (!haveSource) return 0;
    static constexpr int kBase[5] = {25, 15, 10, 5, 2};
    return kBase[std::clamp(wholeInt(colour), 0, 4)] * (std::clamp(copies, 2, 5) - 1);
}

std::string buttonImage(const std::string& name, float x, float y, float w, float h) {
    // The picture is drawn one unit larger on each side than the rectangle given, so a click area
    // made from the same numbers sits just inside it.
    return "<img src=\"" + escRml("web/" + name + ".png") + "\" style=\"" + boxStyle(x - 1, y - 1, w + 2, h + 2, 1) +
           "\"/>";
}

// ---- data, calls and actions -----------------------------------------------

MonsterHeart::~MonsterHeart() = default;

// Depends on the tab, so the panel changes width on a tab change; render writes the same width to
// the window element.
float MonsterHeart::width() { return layoutOf(tab).width; }

// The smallest texts (the bag's counts, the spar caption) are 9 design
// units on the tab with the smallest design scale.
float MonsterHeart::panelScale() { return readablePanelScale(*this, 9 * kTabs[0].s); }

// The document can come back in two ways, as this call's answer in rpc or as the
// "onInitMonsterHeartData" push in event. Both replace the data whole.
void MonsterHeart::requestData() { sendRpc("initMonsterHeartData", json::array({nullptr})); }

void MonsterHeart::sendClosingMenu(const std::string& method, json args) {
    // The payment menu closes as soon as a call goes out, without waiting for the answer. This
    // does not set dirty, so a caller that wants the menu gone at once sets it itself.
    payHole = 0;
    sendRpc(method, std::move(args));
}

// Looks a heart up in the catalogue by its decimal id. An id that is not there, 0 included,
// normally gives an empty object, which the views draw as an empty cell or a nameless heart.
json MonsterHeart::heartInfo(std::int64_t id) const {
    // The catalogue is read in place when it is an object: a view looks up
    // every heart it draws, and a copy of the whole catalogue each time
    // would make a rebuild grow with the square of the bag.
    const json* hearts = jsonFind(data, "hearts");
    // The pointer leads into the data document and is used at once; it must not be kept, because
    // the next answer or push replaces the document. Only the one entry is copied.
    if (hearts && hearts->is_object()) return jsonChildObject(*hearts, heartNum(id));
    return jsonChildObject(jsonChildObject(data, "hearts"), heartNum(id));
}

// Gathers what opening one hole of the current container costs. Both openHole, which decides
// whether to ask, and the payment menu, which shows the price, read it, so they cannot disagree.
MonsterHeart::HoleRequirement MonsterHeart::holeRequirement(int hole) const {
    const std::string b = heartNum(box), h = heartNum(hole);
    const json req = jsonChildObject(jsonChildObject(jsonChildObject(data, "holeReq"), b), h);
    const json cost = jsonChildObject(jsonChildObject(data, "holeCost"), b);
    HoleRequirement r;
    // The price in "holeReq" wins whenever its key is there, even when it is 0; "holeCost" for the
    // same container and hole is the fallback.
    r.gold = req.contains("gold") ? jsonNumOr(req, "gold", 0) : jsonNumOr(cost, h, 0);
    r.num = jsonNumOr(req, "num", 0);
    // The owned stock is kept per quality, so the count looked up is that of the quality this hole
    // demands; an unlisted quality counts as none owned.
    r.owned = jsonNumOr(jsonChildObject(data, "jgzOwned"), heartNum(wholeInt(jsonNumOr(req, "quality", 0))), 0);
    std::string material = jsonStr(data, "jgzName");
    if (material.empty()) material = "Diamante de metal";
    std::string cls = jsonStr(req, "className");
    if (cls.empty()) cls = "Primeira Classe";
    r.name = material + " [" + cls + "]";
    return r;
}

void MonsterHeart::openHole(int hole) {
    const HoleRequirement r = holeRequirement(hole);
    // A hole that costs neither material nor gold is opened straight away. With a price of either
    // kind nothing is sent yet: the hole number in payHole makes the next render draw the menu.
    if (r.num <= 0 && r.gold <= 0) {
        sendClosingMenu("openHoleMonsterHeart", json::array({nullptr, box, hole}));
        return;
    }
    payHole = hole;
    dirty = true;
}

void MonsterHeart::opened() {
    // A menu left from the last time the panel was open must not reappear over data that is about
    // to be refreshed.
    payHole = 0;
    requestData();
    // The flag keeps the two handlers from being bound twice on repeated opens; without a document
    // the binding is left to a later open.
    if (!inputsBound && document) {
        inputsBound = true;
        bindChange(document, "in-fuse", [this](const std::string& text) {
            // Held to 2..5, the range heartFuseRate counts with: "9" gives 5, and text without
            // digits reads as 0 and gives 2.
            const int v = static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), 2, 5));
            // A redraw is needed just when the number differs, because the success rate on the tab
            // is computed from it.
            if (v != fuseCount) {
                fuseCount = v;
                dirty = true;
            }
        });
        bindChange(document, "in-res", [this](const std::string& text) {
            // Held to 1..9999; the energy shown beside the resolve button is computed from this
            // number, hence the redraw below.
            const int v = static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), 1, 9999));
            if (v != resolveCount) {
                resolveCount = v;
                dirty = true;
            }
        });
    }
}

// The stored number decides what a click means: 0 is a locked hole, a positive one the id of the
// heart sitting in it, a negative one an open and empty hole. renderBoxTab draws the same three
// cases.
void MonsterHeart::clickHole(int hole) {
    const json holes = jsonChildObject(jsonChildObject(jsonChildObject(data, "data"), "hadActHole"), heartNum(box));
    // A hole missing from the document reads as 0 and therefore counts as locked.
    const std::int64_t v = whole64(jsonNumOr(holes, heartNum(hole), 0));
    if (v == 0) {
        openHole(hole);
    } else if (v > 0) {
        sendClosingMenu("monsterHeartReMove", json::array({nullptr, hole, box}));
    } else if (bagSelection != 0) {
        // Copied first because the selection is cleared before the arguments are built; reading
        // bagSelection afterwards would send 0.
        const std::int64_t heart = bagSelection;
        bagSelection = 0;
        sendClosingMenu("monsterHeartSet", json::array({nullptr, heart, hole, box, 0}));
    } else {
        say("Selecione um coracao na Mochila Magica primeiro.");
    }
}

// Handles the click names that the builders put into their hit areas. Changes of view set dirty
// and stay local, while the calls to the service go through sendClosingMenu and show their effect
// once new data has arrived.
void MonsterHeart::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // Only three tabs exist: any other number shows the nearest one.
        tab = std::clamp(idInt(id), 0, 2);
        // The menu belongs to the container tab, and the one scroll offset is shared by the lists
        // of the first and third tabs, so neither may carry over.
        payHole = 0;
        scroll = 0.0f;
        dirty = true;
    } else if (act == "box") {
        // Widened so that the sum on the next line cannot overflow for an extreme id.
        const long long n = idInt(id);
        // Containers run from 1 to 5 in a ring: from 5 a step of 1 gives 10 % 5 + 1 = 1, from 1 a
        // step of -1 gives 4 % 5 + 1 = 5.
        box = static_cast<int>((box + 4 + n) % 5) + 1;
        // The remainder of a negative number is negative: from 1 a step of -7 gives -2 + 1 = -1,
        // and adding 5 makes it 4, the right place in the ring.
        if (box < 1) box += 5;  // a step below -4 wraps the other way
        // payHole is a hole number without its container, so after a change it would point at the
        // same hole of another one.
        payHole = 0;
        scroll = 0.0f;
        dirty = true;
    } else if (act == "type") {
        // Stored unchecked; bagHearts holds it to 1..7 when it picks the group.
        heartType = idInt(id);
        // The page number belonged to the previous type's list.
        bagPage = 0;
        dirty = true;
    } else if (act == "bagpage") {
        const long long next = static_cast<long long>(bagPage) + idInt(id);
        // Just the lower end is settled here. The last page depends on the length of the list, so
        // renderBag brings the number down when it draws.
        bagPage = next < 1 ? 0 : static_cast<int>(std::min<long long>(next, INT32_MAX));
        dirty = true;
    } else if (act == "bag") {
        std::int64_t v = id64(id);
        // Clicking the selected heart again clears the selection.
        if (v == bagSelection) v = 0;
        bagSelection = v;
        // On the fuse tab one click fills both the fuse source and the resolve cell, and clearing
        // the selection empties both. On the container tab those two keep their hearts.
        if (tab == 1) {
            fuseHeart = v;
            resolveHeart = v;
        }
        dirty = true;
    } else if (act == "pick") {
        // The pick buttons fill one of the two cells and leave the other, so different hearts can
        // be set for fusing and resolving.
        if (id == "fuse")
            fuseHeart = bagSelection;
        else
            resolveHeart = bagSelection;
        dirty = true;
    } else if (act == "toggle") {
        if (id == "spar")
            useSpar = !useSpar;
        else
            autoBuyGold = !autoBuyGold;
        dirty = true;
    } else if (act == "hole") {
        clickHole(idInt(id));
    } else if (act == "pay") {
        const int h = payHole;
        // The call below resets payHole; the redraw then removes the menu.
        dirty = true;
        // "jgz" pays with the material, another id with gold. The two ways are separate calls with
        // the same arguments.
        sendClosingMenu(id == "jgz" ? "openHoleMonsterHeartJingang" : "openHoleMonsterHeart",
                        json::array({nullptr, box, h}));
    } else if (act == "paycancel") {
        payHole = 0;
        dirty = true;
    } else if (act == "upgrade") {
        // The last argument is true for paying with gold and false for using the stored energy.
        sendClosingMenu("upgradeMonsterHeartBox", json::array({nullptr, box, id == "gold"}));
    } else if (act == "fuse") {
        // The first flag tells "all" from a single fusion. The two option boxes are sent with each
        // call, since toggling them merely changes this panel.
        sendClosingMenu("upgradeMonsterHeartItem",
                        json::array({nullptr, id == "all", fuseHeart, fuseCount, useSpar, autoBuyGold}));
    } else if (act == "resolve") {
        sendClosingMenu("resolveMonsterHeart", json::array({nullptr, resolveHeart, resolveCount}));
    }
}

void MonsterHeart::rpc(const std::string& method, bool ok, const json& result) {
    // unwrapResult hands back a reference, so r is valid while the answer is and must not be kept
    // for the password prompt, which is answered later.
    const json& r = unwrapResult(result);
    if (method == "initMonsterHeartData") {
        if (!ok) {
            // The data already held stays on display after a failed load; the same goes for an
            // answer without "data", which is passed over below.
            say("Falha ao carregar o Coracao Monstro.");
        } else if (r.is_object() && r.contains("data")) {
            data = r;
            dirty = true;
        }
        return;
    }
    if (!isActionMethod(method)) return;
    // A flag of any other type than a boolean reads as not set.
    if (method == "resolveMonsterHeart" && r.is_object() && jsonBoolStrict(r, "needSecurityPassword")) {
        // Copied for the prompt: another heart or count may be chosen while it is open, and the
        // repeated call must name the ones the service asked about.
        const std::int64_t heart = resolveHeart;
        const int count = resolveCount;
        // The same method is sent again with the password as an extra argument, and its answer
        // comes back through this function, where the message and the refresh follow.
        askText("Senha de segurança", jsonStr(r, "message"), [this, heart, count](const std::string& password) {
            sendClosingMenu("resolveMonsterHeart", json::array({nullptr, heart, count, password}));
        }, true);
        // Leaves before the refresh below, because the password call is still to come.
        return;
    }
    std::string message;
    if (r.is_object()) {
        message = jsonStr(r, "message");
        // Some answers may carry their text under "msg"; it is read when "message" is empty.
        if (message.empty()) message = jsonStr(r, "msg");
    }
    if (!message.empty())
        say(message);
    else if (!ok || !jsonAsBool(r, true))
        say("O servidor recusou a acao.");
    // Requested after a refusal as well, so the view ends on what the service holds and not on
    // what the click assumed.
    requestData();
}

void MonsterHeart::event(const std::string& name, const json& payload) {
    if (name != "onInitMonsterHeartData") return;
    // Of several arguments the last is the document; a bare value or an empty array is taken as it
    // is.
    const json& last = payload.is_array() && !payload.empty() ? payload.back() : payload;
    json doc = jsonToObject(last);
    // A push without "data" is ignored, so it cannot replace a complete document with an empty
    // one.
    if (!doc.contains("data")) return;
    data = std::move(doc);
    dirty = true;
}

void MonsterHeart::pointer(int phase, float x, float y) {
    struct Region {
        float left, top, width, height, s;
    };
    // The list boxes of the first and third tabs in panel units, worked out from the design
    // numbers in the views: 26 x 0.891 + 4.6 = 27.766 is the left edge of the combinations. The
    // middle entry is a filler that keeps the tab number usable as the index.
    static constexpr Region kRegions[3] = {{387.482f, 248.894f, 204.085f, 143.276f, 0.833f},
                                           {0, 0, 0, 0, 1},
                                           {27.766f, 109.504f, 579.15f, 294.03f, 0.891f}};
    // The fuse tab has no list to drag.
    if (tab != 0 && tab != 2) return;
    const Region& g = kRegions[tab];
    if (phase == 0) {
        drag.press(y, scroll, x >= g.left && x <= g.left + g.width && y >= g.top && y <= g.top + g.height);
        return;
    }
    // No limit is given because the height of the content is known only while the list is built;
    // the view clamps the offset then. The offset is kept in design units, which is why the tab's
    // scale goes along.
    if (drag.move(y, scroll, DragScroll::kNoLimit, g.s)) dirty = true;
    if (phase == 2) drag.release();
}

// ---- builders --------------------------------------------------------------

std::string MonsterHeart::boxAt(float x, float y, float w, float h) const {
    // Positions get scale and offset, sizes the scale alone. Builders that call boxStyle or
    // hitButton directly work in panel units, so the two kinds of numbers must not be mixed.
    const TabLayout& t = layoutOf(tab);
    return boxStyle(x * t.s + t.ox, y * t.s + t.oy, w * t.s, h * t.s, 1);
}

std::string MonsterHeart::hitAt(float x, float y, float w, float h, const std::string& act, const std::string& id) const {
    // The same mapping as boxAt, so a picture and a click area given equal design numbers cover
    // each other on each tab.
    const TabLayout& t = layoutOf(tab);
    return hitButton(x * t.s + t.ox, y * t.s + t.oy, w * t.s, h * t.s, act, id, 1);
}

std::string MonsterHeart::textAt(float x, float y, float w, float h, float fontSize, const char* colour,
                                 const std::string& text, const char* align, bool bold, const char* extraStyle) const {
    const TabLayout& t = layoutOf(tab);
    // The font size is in design units too: 11 comes out as 9.163 on the first tab and 9.801 on
    // the third.
    return textDiv(x * t.s + t.ox, y * t.s + t.oy, w * t.s, h * t.s, fontSize * t.s, colour, text, align, bold, 1, false,
                   extraStyle);
}

std::string MonsterHeart::richTextAt(float x, float y, float w, float h, float fontSize, const std::string& markup,
                                     const char* align, const char* colour) const {
    const float s = layoutOf(tab).s;
    // The markup goes in as it is, so callers escape names and other texts from the service before
    // they pass them. The line height equals the box height, which centres a single line.
    return "<div class=\"tx rt\" style=\"" + boxAt(x, y, w, h) + " line-height:" + fmtFloat2(h * s) +
           "dp; font-size:" + fmtFloat2(fontSize * s) + "dp; color:" + colour + "; text-align:" + align +
           "; font-effect: shadow(0 1dp #000);\">" + markup + "</div>";
}

// Takes panel units, unlike the builders above. A heart without an icon number, such as the empty
// object of an unknown id, is drawn as a bare frame with the label.
std::string MonsterHeart::heartCell(float x, float y, float size, const json& heart, const std::string& emptyLabel) {
    const double icon = jsonNumOr(heart, "icon", 0);
    const double colour = jsonNumOr(heart, "color", 0);
    std::string out = "<div class=\"ms\" style=\"" + boxStyle(x, y, size, size, 1) + " border-radius:" +
                      fmtFloat2(size * 0.16f) + "dp;";
    if (icon != 0) out += " border-color:" + std::string(heartQualityColour(colour)) + ";";
    out += "\"></div>";
    if (icon != 0) {
        // The picture leaves a margin of 4 percent on each side: in a 42 wide cell it is 38.64
        // wide and starts 1.68 in.
        out += withTip("<img src=\"" + escRml(heartImagePath(icon)) + "\" style=\"" +
                           boxStyle(x + 0.04f * size, y + 0.04f * size, 0.92f * size, 0.92f * size, 1) + "\"/>",
                       heartTipItem(heart, 0));
    } else {
        out += textDiv(x, y, size, size, 9 * layoutOf(tab).s, "#ccaaaa", emptyLabel, "center", false, 1, false, "");
    }
    return out;
}

// The count fields are not part of the markup that render rebuilds, so they are placed over it by
// property and hidden when their tab is not shown. Coordinates are panel units.
void MonsterHeart::placeCountInput(const char* id, bool visible, float x, float y, float w, float h) {
    setPropertyById(document, id, "display", visible ? "block" : "none");
    if (!visible) return;
    setPropertyById(document, id, "left", fmtFloat2(x) + "dp");
    setPropertyById(document, id, "top", fmtFloat2(y) + "dp");
    setPropertyById(document, id, "width", fmtFloat2(w) + "dp");
    setPropertyById(document, id, "height", fmtFloat2(h) + "dp");
    setPropertyById(document, id, "font-size", fmtFloat2(11 * layoutOf(tab).s) + "dp");
    setPropertyById(document, id, "line-height", fmtFloat2(h) + "dp");
}

// ---- frame -----------------------------------------------------------------

void MonsterHeart::render() {
    // Redraws the whole panel for the current tab, and only after something has set dirty. The
    // tab's own view comes from one of three methods, each returning markup, and the finished
    // string replaces "dyn" in one go.
    if (!dirty) return;
    dirty = false;
    const TabLayout& t = layoutOf(tab);
    const float W = t.width;
    setPropertyById(document, "win", "width", fmtFloat2(W) + "dp");
    // Half the width as a negative margin keeps the window centred while its width changes with
    // the tab: 604 gives -302.
    setPropertyById(document, "win", "margin-left", fmtFloat2(-W * 0.5f) + "dp");

    const char* background = tab == 0 ? "mha" : tab == 1 ? "mhb" : "mhc";
    std::string out = "<img src=\"web/" + std::string(background) + ".png\" style=\"" + boxStyle(0, 0, W, 410, 1) + "\"/>";
    // Left edge and width of the three tab buttons, one row for each shown tab, because each
    // background picture has them in slightly different places.
    static constexpr float kTabAreas[3][3][2] = {{{9.3f, 71.7f}, {84.3f, 125.9f}, {213.6f, 115.1f}},
                                                  {{9.4f, 72.3f}, {85.1f, 127.1f}, {215.6f, 116.2f}},
                                                  {{4.6f, 76.5f}, {84.7f, 134.6f}, {222.8f, 123.0f}}};
    const int ti = std::clamp(tab, 0, 2);
    for (int i = 0; i < 3; ++i)
        out += hitButton(kTabAreas[ti][i][0], t.oy - 40, kTabAreas[ti][i][1], 35, "tab", heartNum(i), 1);
    // The heart type buttons go with the bag, which the third tab does not show.
    if (ti < 2) {
        // Seven areas at an even step, the seventh 1.32 times as wide as the others.
        const float x0 = ti == 0 ? 431.8f : 435.9f, step = ti == 0 ? 22.45f : 22.7f, base = ti == 0 ? 20.8f : 21.0f;
        for (int k = 1; k <= 7; ++k)
            out += hitButton(x0 + (k - 1) * step, t.oy - 40, k == 7 ? base * 1.32f : base, 35, "type", heartNum(k), 1);
    }
    if (!hasDocument())
        out += textDiv(0, 180, W, 20, 12, "#f6e6cf", "Carregando coracao monstro...", "center", false, 1, false, "");
    else if (ti == 0)
        out += renderBoxTab();
    else if (ti == 1)
        out += renderFuseTab();
    else
        out += renderCombos();
    // Added outside the choice above, so the panel can also be closed while it is still loading.
    out += hitButton(W - 31, 3, 28, 26, "close", "", 1);
    setRmlById(document, "dyn", out);
    // The fields would otherwise float over another tab or over the loading text.
    const bool inputs = ti == 1 && hasDocument();
    placeCountInput("in-fuse", inputs, 48.1f, 235, 38.7f, 16.3f);
    placeCountInput("in-res", inputs, 428.4f, 324.3f, 47.1f, 16.3f);
}

// ---- heart bag and combinations -------------------------------------------

std::vector<MonsterHeart::BagEntry> MonsterHeart::bagHearts() const {
    // Another number than 1 to 7 shows the nearest type instead of reading past the key table.
    const int t = std::clamp(heartType, 1, 7);
    const json group = jsonChildObject(jsonChildObject(data, "bag"), kBagKeys[t - 1]);
    std::vector<BagEntry> out;
    for (auto it = group.begin(); it != group.end(); ++it) {
        const json e = jsonToObject(it.value());
        BagEntry entry;
        entry.key = std::strtoll(it.key().c_str(), nullptr, 10);
        entry.itemId = whole64(jsonNumOr(e, "itemId", 0));
        entry.count = wholeInt(jsonNumOr(e, "n", 0));
        // Entries without an item or with a count of 0 are dropped, so they take up no slot and do
        // not count towards the pages.
        if (entry.itemId > 0 && entry.count > 0) out.push_back(entry);
    }
    // The JSON object is ordered by text, where "10" comes before "2"; sorting by the number
    // restores the slot order.
    std::sort(out.begin(), out.end(), [](const BagEntry& a, const BagEntry& b) { return a.key < b.key; });
    return out;
}

std::string MonsterHeart::renderBag() {
    const TabLayout& t = layoutOf(tab);
    const std::vector<BagEntry> list = bagHearts();
    // Rounded up to whole pages of 18: 18 hearts make 1 page, 19 make 2 and an empty bag makes 0,
    // which is shown as 1.
    const long long pages = (static_cast<long long>(list.size()) + 17) / 18;
    const long long shownPages = std::max(1LL, pages);
    const long long last = pages >= 2 ? pages - 1 : 0;
    // The bag may have shrunk or the click gone too far since the page was set; page index 5 of a
    // two-page bag becomes 1. It has to happen before the slots are indexed.
    bagPage = static_cast<int>(std::min<long long>(bagPage, last));
    static constexpr float kColumns[6] = {15, 52, 89, 126, 163, 200};
    static constexpr float kRows[3] = {40, 80, 120};
    const std::string radius = " border-radius:" + fmtFloat2(t.s * 5) + "dp;";
    std::string out;
    for (int i = 0; i < 18; ++i) {
        const float X = 453 + kColumns[i % 6], Y = kRows[i / 6];
        // Slot i of page p shows heart 18p + i: slot 4 of the second page is number 22, counted
        // from 0.
        const std::size_t j = static_cast<std::size_t>(bagPage) * 18 + static_cast<std::size_t>(i);
        if (j >= list.size()) {
            out += "<div class=\"slot empty\" style=\"" + boxAt(X, Y, 34, 34) + radius + "\"></div>";
            continue;
        }
        const BagEntry& e = list[j];
        const json info = heartInfo(e.itemId);
        // The selection is an item id, not a slot position, so it survives paging and a new
        // document.
        const bool selected = e.itemId == bagSelection;
        out += std::string("<div class=\"slot") + (selected ? " sel" : "") + "\" style=\"" + boxAt(X, Y, 34, 34) + radius;
        // An inline border colour would win over the one from the "sel" class, so the selected
        // slot is given none.
        if (!selected) out += " border-color:" + std::string(heartQualityColour(jsonNumOr(info, "color", 0))) + ";";
        out += "\"></div>";
        out += withTip("<img src=\"" + escRml(heartImagePath(jsonNumOr(info, "icon", 0))) + "\" style=\"" +
                           boxAt(X + 1, Y + 1, 32, 32) + "\"/>",
                       heartTipItem(info, e.count));
        out += textDiv(t.s * X + t.ox, t.s * (Y + 22) + t.oy, 33 * t.s, 12 * t.s, 9 * t.s, "#ffffff", heartNum(e.count),
                       "right", true, 1, false, " font-effect: shadow(0 0 2dp #000);");
        // Added after frame, picture and count, so that the click area lies on top.
        out += hitAt(X, Y, 34, 34, "bag", heartNum(e.itemId));
    }
    // The buttons are in panel units, and the two tabs with a bag have different planes, hence two
    // sets of numbers.
    const bool second = tab == 1;
    const float y = second ? 203.3f : 201.6f;
    const float px = second ? 441.6f : 437.4f, pw = second ? 36.4f : 36.1f;
    const float nx = second ? 503.8f : 499.0f, nw = second ? 43.0f : 42.7f;
    out += buttonImage(bagPage < 1 ? "mha-sub-off" : "mha-sub", px, y, pw, 35);
    out += buttonImage(bagPage < last ? "mha-desc" : "mha-desc-off", nx, y, nw, 35);
    out += textDiv(px + pw, y + 10.5f, nx - px - pw, 14, 10 * t.s, "#f6e6cf", heartNum(bagPage + 1) + "/" + heartNum(shownPages),
                   "center", false, 1, false, "");
    // The click areas exist just where there is a page to go to, matching the greyed pictures
    // above.
    if (bagPage > 0) out += hitButton(px, y, pw, 35, "bagpage", "-1", 1);
    if (bagPage < last) out += hitButton(nx, y, nw, 35, "bagpage", "1", 1);
    return out;
}

std::string MonsterHeart::renderCombos() {
    const float s = layoutOf(tab).s;
    const json combos = jsonChildObject(data, "combos");
    std::vector<std::vector<std::string>> rows;
    // Collected container by container, so the rows are already in the order of their first
    // column.
    for (int b = 1; b <= 5; ++b) {
        const json group = jsonChildObject(combos, heartNum(b));
        for (auto it = group.begin(); it != group.end(); ++it) {
            const json e = jsonToObject(it.value());
            std::string name = jsonStr(e, "name");
            // An unnamed combination is shown by its key.
            if (name.empty()) name = it.key();
            rows.push_back({heartNum(b), name, jsonStr(e, "formula"), heartAttrName(wholeInt(jsonNumOr(e, "prop", 0))),
                            "+" + fmtAttrValue(jsonNumOr(e, "value", 0))});
        }
    }
    // Without a single row the tab explains how combinations come about, in place of an empty
    // table.
    if (rows.empty()) {
        return "<div class=\"tx\" style=\"" + boxAt(26, 44, 650, 80) + " white-space:normal; font-size:" +
               fmtFloat2(11 * s) + "dp; line-height:" + fmtFloat2(11 * s * 1.25f) +
               "dp; color:#f6e6cf; opacity:0.7; font-effect: shadow(0 1dp #000);\">"
               "Nenhuma combinacao ativa ainda. Encaixe coracoes nos buracos ligados do recipiente para ativar."
               "<br/><br/>A formula indica os tipos exigidos em cada buraco ligado (1=Humanoide, 2=Besta, 3=Planta, "
               "4=Maquina, 5=Demonio, 6=Dragao, 7=Especial). O valor cresce com o talento dos coracoes e com o nivel "
               "do recipiente.</div>";
    }
    struct Column {
        float x, w;
        const char* header;
        const char* colour;
    };
    // Design units: the text starts 30 to the right of x and is 8 narrower than w, which leaves a
    // gap before the next column.
    static constexpr Column kColumns[5] = {{0, 60, "Recip.", "#f6e6cf"},
                                           {60, 170, "Combinacao", "#f6e6cf"},
                                           {230, 150, "Formula", "#f6e6cf"},
                                           {380, 170, "Atributo", "#f6e6cf"},
                                           {550, 100, "Valor", "#bff2a0"}};
    std::string body;
    for (const Column& c : kColumns)
        body += textDiv((c.x + 30) * s, 4 * s, (c.w - 8) * s, 14 * s, 11 * s, "#ffd964", c.header, "left", true, 1, false,
                        kShadow);
    body += "<div class=\"lineh\" style=\"" + boxStyle(26 * s, 22 * s, 650 * s, 1, 1) + "\"></div>";
    // The bottom of the table so far: the heading line is at 22, each row adds 20, and the final
    // value is the content height the clamp needs.
    float y = 22;
    for (const auto& row : rows) {
        for (int k = 0; k < 5; ++k)
            body += textDiv((kColumns[k].x + 30) * s, (y + 3) * s, (kColumns[k].w - 8) * s, 14 * s, 11 * s,
                            kColumns[k].colour, row[static_cast<std::size_t>(k)], "left", false, 1, false, kShadow);
        y += 20;
        body += "<div class=\"line\" style=\"" + boxStyle(26 * s, y * s, 650 * s, 1, 1) + "\"></div>";
    }
    // The drag sets no limit, so the offset is corrected here before it is used. Twenty rows end
    // at 22 + 400 = 422, which leaves 422 - 330 = 92 to scroll; a short table is held at 0.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, y - 330));
    // The rows were placed at 26 and more to the right, but lie inside a box that itself starts at
    // 26, so the inner element takes that distance back and adds the scroll offset.
    return "<div id=\"view\" style=\"" + boxAt(26, 44, 650, 330) + "\"><div style=\"" +
           boxStyle(-26 * s, -scroll * s, 10, 10, 1) + "\">" + body + "</div></div>";
}

// ---- container tab ---------------------------------------------------------

std::string MonsterHeart::renderBoxTab() {
    const TabLayout& t = layoutOf(tab);
    const float s = t.s;
    const std::string b = heartNum(box);
    const json info = jsonChildObject(jsonChildObject(data, "boxInfo"), b);
    // Held to at least 1, also for a container the document does not list.
    const int level = std::max(1, wholeInt(jsonNumOr(info, "level", 1)));
    const double needExp = jsonNumOr(info, "needExp", 0);
    const double goldNum = jsonNumOr(info, "goldNum", 0);
    const double ratio = jsonNumOr(info, "ratio", 0);
    const double energy = jsonNumOr(data, "energy", 0);
    // A container that needs no further energy counts as fully raised; the negated test takes NaN
    // the same way.
    const bool atTop = !(needExp > 0);
    // Raising with energy is blocked at the top and also when the energy is short. The gold button
    // below depends on the top level alone.
    const bool upBlocked = atTop || needExp > energy;
    const json holes = jsonChildObject(jsonChildObject(jsonChildObject(data, "data"), "hadActHole"), b);

    // The badge picture follows the level up to 5 and stays the same from there on.
    std::string out = "<img src=\"" + escRml(heartPanelImage("badge_box" + b + "_lv" + heartNum(std::min(level, 5)) + ".png")) +
                      "\" style=\"" + boxAt(56, 37, 40, 54) + "\"/>";

    // Design positions of holes 1 to 7. The place in this array is the hole number sent to the
    // service, so the order must stay.
    static constexpr float kHoles[7][2] = {{207, 183}, {207, 58}, {317, 119}, {317, 244}, {206, 303}, {97, 244}, {97, 119}};
    const std::string radius = " border-radius:" + fmtFloat2(17 * s) + "dp;";
    for (int k = 1; k <= 7; ++k) {
        const float x = kHoles[k - 1][0], y = kHoles[k - 1][1];
        const std::int64_t v = whole64(jsonNumOr(holes, heartNum(k), 0));
        // Open and empty: the frame lights up while a bag heart is selected, to show where a click
        // would put it.
        if (v < 0) {
            out += std::string("<div class=\"hole") + (bagSelection != 0 ? " sel" : "") + "\" style=\"" +
                   boxAt(x, y, 34, 34) + radius + "\"></div>";
        } else if (v > 0) {
            const json e = heartInfo(v);
            out += "<div class=\"hole\" style=\"" + boxAt(x, y, 34, 34) + radius + " border-color:" +
                   heartQualityColour(jsonNumOr(e, "color", 0)) + ";\"></div>";
            out += withTip("<img src=\"" + escRml(heartImagePath(jsonNumOr(e, "icon", 0))) + "\" style=\"" +
                               boxAt(x + 1, y + 1, 32, 32) + "\"/>",
                           heartTipItem(e, 0));
        } else {
            // Locked, also when the document has no entry for the hole.
            out += "<div class=\"hole locked\" style=\"" + boxAt(x, y, 34, 34) + radius + "\"></div>";
            out += "<img src=\"" + escRml(heartPanelImage("cadeado.png")) + "\" style=\"" + boxAt(x + 5, y + 5, 24, 24) +
                   "\"/>";
        }
        // Every hole gets the same click area whatever its state; clickHole tells the cases apart.
        out += hitAt(x, y, 34, 34, "hole", heartNum(k));
    }

    out += buttonImage("mha-prev", 21, 192.2f, 20.6f, 35) + hitButton(21, 192.2f, 20.6f, 35, "box", "-1", 1);
    out += buttonImage("mha-next", 350.8f, 192.2f, 20.6f, 35) + hitButton(350.8f, 192.2f, 20.6f, 35, "box", "1", 1);

    std::string title = jsonStr(info, "name");
    if (title.empty()) title = "Recipiente " + b;
    out += textAt(110, 8, 240, 14, 11, "#f6e6cf", title + " (" + b + "/5)", "center", false, kShadow);

    // Escapes both parts itself, so the calls below pass plain text.
    auto statRow = [&](float y, const std::string& label, const std::string& value) {
        return richTextAt(10, y, 225, 14, 11, escRml(label) + "<b style=\"color:#ffd964;\">" + escRml(value) + "</b>",
                          "left", "#f6e6cf");
    };
    out += statRow(284, "Energia Magica Necessaria: ", atTop ? std::string("MAX") : fmtNumber(needExp));
    out += statRow(302, "Energia Magica: ", fmtNumber(energy));
    out += statRow(320, "Classificacao atual: ", "Lv " + heartNum(level));
    out += statRow(338, "Numero de adicoes: ", fmtNumber(ratio) + "%");
    out += statRow(356, "Custo em ouro: ", fmtNumber(goldNum));

    // The pictures are drawn in both states, the click areas further down just when the button can
    // be used, so a greyed button does nothing.
    out += buttonImage(upBlocked ? "mha-up-off" : "mha-up", 214.2f, 368.8f, 60.7f, 35);
    out += buttonImage(atTop ? "mha-gold-off" : "mha-gold", 277.5f, 368.8f, 64.3f, 35);
    if (!upBlocked) out += hitButton(214.2f, 368.8f, 60.7f, 35, "upgrade", "exp", 1);
    if (!atTop) out += hitButton(277.5f, 368.8f, 64.3f, 35, "upgrade", "gold", 1);

    out += renderBag();

    // The side list, in list coordinates with its own cursor; it starts
    // clear of the frame drawn at the top of its box. Each entry's value
    // goes under its label: on one row a long name ran into its value.
    std::string list;
    // The running height in design units; the blocks below advance it by what they take up, and
    // the scroll limit is computed from its final value. A block drawn without moving it would be
    // overlapped by the next.
    float y = 5;
    // Both texts are markup, so names and formulas are escaped before they come in. The label sits
    // 2 below the cursor, the value 14, and an entry takes 29.
    auto addListLine = [&](const std::string& label, const std::string& value) {
        list += richTextAt(8, y + 2, 231, 12.5f, 10, label, "left", "#f6e6cf");
        list += richTextAt(8, y + 14, 223, 12.5f, 10, value, "right", "#f6e6cf");
        y += 29;
    };
    const json groups = jsonChildObject(jsonChildObject(data, "combos"), b);
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const json g = jsonToObject(it.value());
        std::string name = jsonStr(g, "name");
        if (name.empty()) name = "Grupo " + it.key();
        addListLine(escRml(name) + " <span style=\"opacity:0.55;\">(" + escRml(jsonStr(g, "formula")) + ")</span>",
                    "<b style=\"color:#bff2a0;\">" +
                        escRml(heartAttrName(wholeInt(jsonNumOr(g, "prop", 0))) + " +" +
                               fmtAttrValue(jsonNumOr(g, "value", 0))) +
                        "</b>");
    }
    if (groups.empty()) {
        list += richTextAt(8, y + 2, 231, 12.5f, 10,
                           "<span style=\"opacity:0.55;\">Nenhuma combinacao ativa neste recipiente.</span>", "left",
                           "#f6e6cf");
        y += 16.5f;
    }
    // Gathered first, because the divider and the heading are drawn only when there is something
    // to list.
    std::vector<std::pair<int, std::string>> toOpen;
    const json reqs = jsonChildObject(jsonChildObject(data, "holeReq"), b);
    const json owned = jsonChildObject(data, "jgzOwned");
    for (int k = 1; k <= 7; ++k) {
        // Holes already open, empty or filled, have a number other than 0 and need no price.
        if (jsonNumOr(holes, heartNum(k), 0) != 0) continue;
        const json req = jsonChildObject(reqs, heartNum(k));
        const double n = jsonNumOr(req, "num", 0), gold = jsonNumOr(req, "gold", 0);
        // A hole without a price opens on the click itself, so it is not listed.
        if (!(n > 0) && !(gold > 0)) continue;
        // The stock of the quality this hole asks for, chosen as in holeRequirement, so the list
        // and the payment menu show the same count.
        const double have = jsonNumOr(owned, heartNum(wholeInt(jsonNumOr(req, "quality", 0))), 0);
        std::string value;
        // The needed number is green when the stock covers it and red when not; the gold price is
        // given as the alternative.
        if (n > 0)
            value = std::string("<b style=\"color:") + (n <= have ? "#bff2a0" : "#ff9f9f") + ";\">" + fmtNumber(n) +
                    "</b>&#160;<span style=\"opacity:0.55;\">" + escRml(jsonStr(req, "className")) + "</span> (tem " +
                    fmtNumber(have) + ") ou <b style=\"color:#bff2a0;\">" + fmtNumber(gold) + "</b> ouro";
        else
            value = "<b style=\"color:#bff2a0;\">" + fmtNumber(gold) + "</b> ouro";
        toOpen.emplace_back(k, std::move(value));
    }
    if (!toOpen.empty()) {
        const float y0 = y;
        list += "<div class=\"sec\" style=\"" + boxStyle(8 * s + t.ox, (y0 + 8) * s + t.oy, 231 * s, 1, 1) + "\"></div>";
        std::string material = jsonStr(data, "jgzName");
        if (material.empty()) material = "Diamante de metal";
        list += richTextAt(8, y0 + 14, 231, 13, 10, "<b>Abrir buracos — " + escRml(material) + "</b>", "left", "#ff9fb3");
        y = y0 + 30;
        for (const auto& [k, value] : toOpen) addListLine("Buraco " + heartNum(k), value);
        list += "<div class=\"tx\" style=\"" + boxAt(8, y + 2, 231, 26) + " white-space:normal; font-size:" +
                fmtFloat2(10 * s) + "dp; line-height:" + fmtFloat2(12.5f * s) +
                "dp; color:#f6e6cf; opacity:0.55; font-effect: shadow(0 1dp #000);\">"
                "Clique no cadeado para escolher como pagar (diamante ou ouro).</div>";
        y += 28;
    }
    // The view is 172 high. With no combination and seven priced holes the cursor ends at 5 + 16.5
    // + 30 + 7 x 29 + 28 = 282.5, so the list can scroll by 110.5.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, y - 172));
    // richTextAt and boxAt added the tab's offset to the rows, but here they lie inside a box that
    // already has it, so the inner element subtracts it again along with the scroll.
    out += "<div id=\"view\" style=\"" + boxStyle(454 * s + t.ox, 218 * s + t.oy, 245 * s, 172 * s, 1) +
           "\"><div style=\"" + boxStyle(-t.ox, -t.oy - scroll * s, 10, 10, 1) + "\">" + list + "</div></div>";

    // Built last so that the menu covers the holes and the list beneath it.
    if (payHole != 0) {
        const HoleRequirement r = holeRequirement(payHole);
        // False as well when no material is asked for; that row is then left out altogether.
        const bool enough = r.num > 0 && r.owned >= r.num;
        const float X = 110 * s + t.ox, Y = 120 * s + t.oy, W = 240 * s;
        const float H = 82 + (r.num > 0 ? 30 : 0);
        out += "<div class=\"menu\" style=\"" + boxStyle(X, Y, W, H, 1) + "\"></div>";
        out += textDiv(X + 6, Y + 4, W - 12, 14, 11, "#ffe28a", "Abrir buraco " + heartNum(payHole), "left", true, 1, false, "");
        out += textDiv(X + 6, Y + 17, W - 12, 12, 9, "#f6e6cf", "Recipiente " + b + " — escolha como pagar.", "left", false,
                       1, false, "");
        float my = Y + 30;
        if (r.num > 0) {
            out += textDiv(X + 8, my, W - 16, 14, 10, enough ? "#ffe9a6" : "#8d806a", r.name + " x" + fmtNumber(r.num),
                           "left", true, 1, false, "");
            out += textDiv(X + 8, my + 13, W - 16, 12, 9, "#cfc2a8",
                           enough ? "Voce tem " + fmtNumber(r.owned)
                                  : "Voce tem apenas " + fmtNumber(r.owned) + " — insuficiente",
                           "left", false, 1, false, "");
            // Without enough material the row is dimmed and cannot be clicked, but still shows
            // what is missing.
            if (enough) out += hitButton(X, my, W, 28, "pay", "jgz", 1);
            // Moves the gold and cancel rows down; when there is no material row they close up.
            my += 30;
        }
        out += textDiv(X + 8, my, W - 16, 14, 10, "#ffe9a6", fmtNumber(r.gold) + " de ouro", "left", true, 1, false, "");
        out += textDiv(X + 8, my + 13, W - 16, 12, 9, "#cfc2a8", "Paga em ouro, sem gastar diamante", "left", false, 1,
                       false, "");
        out += hitButton(X, my, W, 28, "pay", "gold", 1);
        out += textDiv(X, my + 32, W, 16, 10, "#ffd0dd", "Cancelar", "center", true, 1, false, "");
        out += hitButton(X, my + 30, W, 20, "paycancel", "", 1);
    }
    return out;
}

// ---- fuse and resolve tab --------------------------------------------------

std::string MonsterHeart::renderFuseTab() {
    const float s = layoutOf(tab).s;
    const json source = heartInfo(fuseHeart);
    // The result of a fusion is looked up as the next id after the source. The condition keeps the
    // largest id from overflowing; if the catalogue has no such entry, the cell and the name below
    // say that the highest colour is reached.
    const json target = heartInfo(fuseHeart + (fuseHeart < INT64_MAX ? 1 : 0));
    const json resolveInfo = heartInfo(resolveHeart);
    const double spar = jsonNumOr(data, "spar", 0);
    const bool haveSource = fuseHeart != 0;
    const bool picked = bagSelection != 0;

    std::string out = heartCell(129.7f, 180, 42, source, "origem");
    // Three states: no source chosen shows "?", a source with a known successor its picture, and a
    // source without one the "cor max" label.
    out += haveSource ? heartCell(239, 180, 42, target, "cor max") : heartCell(239, 180, 42, json(), "?");
    out += "<div class=\"ms\" style=\"" + boxStyle(181.8f, 279.2f, 42, 42, 1) + " border-radius:6.70dp;\"></div>";
    out += textDiv(181.8f, 286, 42, 16, 13 * s, "#ffd964", fmtNumber(spar), "center", true, 1, false, "");
    out += textDiv(181.8f, 302, 42, 10, 9 * s, "#ccaaaabf", "spar", "center", false, 1, false, "");
    out += textAt(104, 88, 130, 14, 11, "#f6e6cf", haveSource ? jsonStr(source, "name") : std::string("Nenhum selecionado"),
                  "center", false, kShadow);
    if (haveSource) {
        std::string name = jsonStr(target, "name");
        if (name.empty()) name = "Cor maxima";
        out += textAt(234, 88, 130, 14, 11, "#f6e6cf", name, "center", false, kShadow);
    }
    out += textAt(16, 203, 30, 14, 11, "#f6e6cf", "Qtd:", "left", false, kShadow);
    // Worked out here for display and never sent. Colour 2 with four copies shows 10 x 3 = 30
    // percent.
    const int rate = heartFuseRate(haveSource, jsonNumOr(source, "color", 0), fuseCount);
    out += richTextAt(16, 180, 170, 14, 11, "Taxa de sucesso: <b style=\"color:#bff2a0;\">" + heartNum(rate) + "%</b>", "left",
                      "#f6e6cf");
    out += buttonImage(haveSource ? "mhb-fuse" : "mhb-fuse-off", 184.3f, 212.3f, 49.2f, 35.3f);
    out += buttonImage(haveSource ? "mhb-fuseall" : "mhb-fuseall-off", 233.1f, 234.2f, 73.7f, 35.3f);
    // With no source heart the buttons stay greyed and get no click area, so the fuse call cannot
    // go out with heart 0.
    if (haveSource) {
        out += hitButton(184.3f, 212.3f, 49.2f, 35.3f, "fuse", "one", 1);
        out += hitButton(233.1f, 234.2f, 73.7f, 35.3f, "fuse", "all", 1);
    }
    out += buttonImage(picked ? "mhb-pickf" : "mhb-pickf-off", 22.9f, 288, 72.6f, 35.3f);
    out += buttonImage(picked ? "mhb-pickr" : "mhb-pickr-off", 22.9f, 309.9f, 110, 35.3f);
    if (picked) {
        // The click areas are 22 high although the pictures are 35.3, because the second picture
        // starts 21.9 below the first and full-height areas would overlap.
        out += hitButton(22.9f, 288, 72.6f, 22, "pick", "fuse", 1);
        out += hitButton(22.9f, 309.9f, 110, 22, "pick", "resolve", 1);
    }
    // Two lines under the pick buttons, above the options: 133 dp wide the
    // help ran to a fourth line that its box cut.
    out += "<div class=\"tx\" style=\"" + boxStyle(22.9f, 330.1f, 240, 25, 1) + " white-space:normal; font-size:" +
           fmtFloat2(11 * s) + "dp; line-height:" + fmtFloat2(11 * s * 1.25f) +
           "dp; color:#f6e6cf; opacity:0.65; font-effect: shadow(0 1dp #000);\">"
           "Escolha um coracao na Mochila Magica. Funde de 2 a 5 copias iguais para subir uma cor.</div>";
    // The two options run to the tab's left card's edge: the gold line did
    // not fit 230 dp.
    auto toggle = [&](float y, bool on, float textY, float textW, const std::string& text, float hitY, const char* id) {
        // One builder for both options: the box, its text and one click area over the two.
        std::string m = std::string("<div class=\"box") + (on ? " on" : "") + "\" style=\"" +
                        boxStyle(22.9f, y, 9.3f, 9.3f, 1) + " border-radius:1.70dp;\"></div>";
        m += textDiv(36.3f, textY, textW, 10, 10 * s, "#f6e6cf", text, "left", false, 1, false, kShadow);
        // 14 wider than the text, since the area starts at the box, 13.4 to the left of it. At 13
        // high the first area ends at 374, just above the second at 375.
        m += hitButton(22.9f, hitY, textW + 14, 13, "toggle", id, 1);
        return m;
    };
    out += toggle(364.1f, useSpar, 363.7f, 320, "Use coracoes. Restam " + fmtNumber(spar) + " coracoes", 361, "spar");
    out += toggle(377.5f, autoBuyGold, 377.1f, 320, "Compra automatica quando nao e suficiente (800 de ouro)", 375, "gold");
    // The same bag as on the container tab; it reads the current tab to choose its scale and
    // button places.
    out += renderBag();
    out += heartCell(479.7f, 268.4f, 32, resolveInfo, "vazio");
    out += textDiv(403.1f, 327.7f, 22, 11.6f, 11 * s, "#f6e6cf", "Qtd:", "left", false, 1, false, kShadow);
    const bool haveTarget = resolveHeart != 0;
    out += buttonImage(haveTarget ? "mhb-res" : "mhb-res-off", 483.9f, 323.5f, 75.8f, 35.3f);
    // As with fusing, no click area without a heart, so the resolve call cannot be sent for heart
    // 0.
    if (haveTarget) out += hitButton(483.9f, 323.5f, 75.8f, 22, "resolve", "", 1);
    // The energy of one heart times the count: 10 hearts worth 25 show +250. With no heart chosen
    // the lookup finds no "exp" and the line shows 0.
    const double gain = (resolveCount >= 1 ? resolveCount : 0) * jsonNumOr(resolveInfo, "exp", 0);
    out += "<div class=\"tx rt\" style=\"" + boxStyle(403.1f, 351.3f, 185, 11.6f, 1) + " font-size:" + fmtFloat2(11 * s) +
           "dp; line-height:11.60dp; color:#f6e6cf; font-effect: shadow(0 1dp #000);\">Energia Magica: "
           "<b style=\"color:#bff2a0;\">+" +
           fmtNumber(gain) + "</b></div>";
    return out;
}

}  // namespace qz
