// The hard-stone seal panel: its state from "stoneSealGetData", the boring,
// setting, removing and refining calls, and the view of the twelve pieces,
// the ten columns of sockets and holes, the info lines and the gem chooser.
#include "panels/enhance/PedraDura.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace qz {

using json = nlohmann::json;

namespace {

// Picture file names are appended straight to this prefix, so it must keep its final slash.
constexpr const char* kPedraFolder = "/flash-hud/pedra-dura/";
// Art units to dp: the background art is 376 units for 205 dp.
constexpr float kArt = 0.54521275f;
// Texts are drawn at no less than this (the panel is shown at about 1.46 at
// 1280 x 720, so 7.8 dp stays above 11 px).
constexpr float kFont = 7.8f;
// Line height that goes with kFont in the hand-built text boxes, in dp like the font size and not
// in art units.
constexpr float kLine = 10.2f;

constexpr const char* kHelp =
    "Como: 1. Clique na imagem do equipamento à esquerda (corresponde às 12 peças do set). 2. Ao clicar num "
    "equipamento, ele aparece na primeira linha. 3. Para cada furo do equipamento há um espaço correspondente. "
    "4. Ao colocar a pedra no espaço, você ganha os atributos das pedras + um bônus de combinação. 5. O valor do "
    "atributo depende do nível do selo (graduação atual). 6. Abrir e atualizar o selo consomem pó de pedra e "
    "Diamante de metal.";

// The calls whose replies rpc() reports to the player and follows with a fresh "stoneSealGetData".
// A new changing call has to be listed here, or its failure message is dropped and the view keeps
// the old seal.
constexpr const char* kChangeMethods[] = {"stoneSealBore", "stoneSealSetStone", "stoneSealRemoveStone",
                                          "stoneSealRemoveAllStone", "stoneSealSuccinct"};

// A rectangle in art units, measured from the background's top left corner; pdBox() turns it into
// dp.
struct ArtBox {
    float x, y, w, h;
};
// The figure's twelve pieces; piece i is equipment position i.
constexpr ArtBox kPieces[12] = {{56, 87, 70, 54},  {70, 164, 40, 26}, {26, 169, 46, 79}, {53, 138, 69, 42},
                                {68, 184, 45, 34}, {27, 79, 19, 29},  {113, 152, 41, 55}, {58, 43, 22, 29},
                                {101, 49, 20, 24}, {61, 137, 59, 17}, {134, 79, 19, 29},  {60, 212, 61, 43}};
// Indexed by the bore cost's "itemColor", which render() clamps to 0 to 4 before the lookup.
constexpr const char* kColours[5] = {"Branco", "Verde", "Azul", "Roxo", "Laranja"};

// Reads the number in a button's data-id. Text without leading digits gives 0, which action()
// treats as no piece, and a value beyond int is held to its limits before the cast: "12" gives 12,
// "99999999999" gives INT_MAX.
int pedraIdNumber(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

// Style for a box given in art units. The art starts at 55, 28 dp inside the window, so x = 100
// lands at 55 + 54.52 = 109.52 dp, while a width of 20 becomes 10.90 dp with no offset.
std::string pdBox(float x, float y, float w, float h) {
    return boxStyle(55.0f + kArt * x, 28.0f + kArt * y, kArt * w, kArt * h, 1);
}

// The extra text goes raw into the style attribute after the box, so it must be plain declarations
// that begin with a space, such as " opacity: 0.4;".
std::string pdImg(const std::string& src, float x, float y, float w, float h, const std::string& extra = {}) {
    return "<img src=\"" + escRml(src) + "\" style=\"" + pdBox(x, y, w, h) + extra + "\"/>";
}

// An invisible button over a picture. Its act and id come back as the two arguments of action().
// The act is not escaped, so pass literals there.
std::string pdHit(const std::string& act, const std::string& id, float x, float y, float w, float h) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           pdBox(x, y, w, h) + "\"/>";
}

// The markup is inserted unescaped so that lines can hold bold and coloured spans. Callers
// therefore escape any text that comes from data, through escRml() or cyan(), before it gets here.
std::string infoLine(float x, float y, float w, const std::string& markup) {
    return "<div class=\"tx rt\" style=\"" + pdBox(x, y, w, 18) + " font-size:" + fmtFloat2(kFont) +
           "dp; line-height:" + fmtFloat2(kLine) + "dp; color:#f2e4bf;\">" + markup + "</div>";
}

// Rounds to two decimals, so 1.256 shows as 1.26; an infinite or NaN value shows as 0.
std::string pdRound2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return fmtNumber(std::isfinite(r) ? r : 0.0);
}

// A label of the panel's own (button captions, the piece name) over a picture.
std::string pdLabel(float x, float y, float w, float h, const char* colour, const std::string& text) {
    // Ignoring the pointer keeps the caption from swallowing clicks meant for the button in the
    // same place.
    return textDiv(55.0f + kArt * x, 28.0f + kArt * y, kArt * w, kArt * h, kFont, colour, text, "center", true, 1,
                   false, " pointer-events:none;");
}

// The icon's path with the item's colour filter, unless it is empty or filtered.
std::string huedIcon(const std::string& url, const json& item) {
    // "#cf=" marks a filter that the address already carries; adding the suffix again would put a
    // second one on the same address.
    if (url.empty() || url.find("#cf=") != std::string::npos) return url;
    return url + itemIconHueSuffix(item);
}

// A ready "iconPath" wins over "iconCode". The flag picks which helper builds a path from the
// code, and it has no effect when "iconPath" is present.
std::string iconOf(const json& item, bool forImg) {
    const std::string path = jsonStr(item, "iconPath");
    if (!path.empty()) return path;
    const std::string code = jsonStr(item, "iconCode");
    return forImg ? iconImagePath(code) : iconPath(code);
}

// Escapes its text, so the result can go directly into infoLine().
std::string cyan(const std::string& text) { return "<span class=\"cy\">" + escRml(text) + "</span>"; }

// Lowers its own copy of the text, so the word searched for must already be lower case. The
// unsigned char cast is needed because tolower() is undefined for negative values, which the bytes
// of accented letters can be.
bool lowerContains(std::string text, const char* what) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find(what) != std::string::npos;
}

}  // namespace

// The list holds the bored holes in order, so its length tells how far the piece is bored. With
// holes {501, 0}, hole 1 is "gem", hole 2 is "empty" and hole 3 onwards is "locked"; numbers below
// 1 are "locked" too.
std::string pdHoleState(const std::vector<int>& holes, int k) {
    if (k < 1 || k > static_cast<int>(holes.size())) return "locked";
    return holes[static_cast<std::size_t>(k - 1)] > 0 ? "gem" : "empty";
}

// ---- state -----------------------------------------------------------------

PedraDura::~PedraDura() = default;

// The answer arrives in rpc(), which replaces the data and asks for a redraw.
void PedraDura::requestData() { sendRpc("stoneSealGetData", json::array({nullptr})); }

// Records are keyed by the position as text, "1" for position 1. The result is a copy, and an
// empty object when the piece has no record, so the readers built on it fall back to their
// defaults.
json PedraDura::pieceRecord(int position) const {
    const std::string key = std::to_string(position);
    return data.is_object() && data.contains(key) ? jsonAsObject(data[key]) : json::object();
}

// How many of the equipment's own sockets are open, held to the ten columns shown; a missing count
// is 0. clickHole() lets a seal hole be bored no further than this number.
int PedraDura::readHoleNum(int position) const {
    return std::clamp(jsonIntField(jsonAsObject(jsonMember(pieceRecord(position), "equip")), "holeNum", 0), 0, 10);
}

// Reads "s1", "s2" and so on up to the first missing or null entry, so the length of the list is
// the count of bored holes. A stored 0 is a bored hole without a stone and stays in the list: s1 =
// 501, s2 = 0, s4 = 7 gives {501, 0}, and s4 is not reached. The level is at least 1 but has no
// upper bound here; render() limits it to 5.
void PedraDura::readSealStones(int position, std::vector<int>& holes, int& level) const {
    const json rec = pieceRecord(position);
    const json seal = jsonAsObject(jsonMember(rec, "data"));
    holes.clear();
    for (int k = 1; k <= 10; ++k) {
        const std::string key = "s" + std::to_string(k);
        if (!seal.contains(key) || seal[key].is_null()) break;
        // Read as 64 bits and clamped first, so an oversized number cannot wrap to a negative one
        // and make a filled hole look empty.
        holes.push_back(static_cast<int>(std::clamp<std::int64_t>(jsonAsInt64(seal[key], 0, kJsonLoose), INT_MIN,
                                                                  INT_MAX)));
    }
    level = std::max(1, jsonIntField(rec, "lvl", 0));
}

// Details of column k, counted from 1 while the array counts from 0. A column outside the array
// gives an empty object, which the view shows as a closed socket without a pair.
json PedraDura::readHoleInfo(int position, int k) const {
    // Kept in a local because the next line binds a reference that may point into it;
    // pieceRecord() returns a temporary.
    const json record = pieceRecord(position);
    const json& info = jsonMember(record, "holeInfo");
    if (!info.is_array() || k < 1 || static_cast<std::size_t>(k) > info.size()) return json::object();
    return jsonAsObject(info[static_cast<std::size_t>(k - 1)]);
}

// Positions come in ascending order, and render() relies on that when it falls back to the first
// worn piece.
std::vector<int> PedraDura::listEquippedPositions() const {
    std::vector<int> out;
    if (!game) return out;
    for (int p = 1; p <= 12; ++p)
        if (game->equipAtPosition(p)) out.push_back(p);
    return out;
}

// Decides whether a bag item belongs in the gem chooser. The type is taken from the first of three
// fields that is not 0, and 503 settles it. Otherwise a follow-up jewel id is enough, and last
// comes the wording: a name or description containing "gema" or "jewel" in either case.
bool PedraDura::isBagGem(const json& item) {
    if (!item.is_object()) return false;
    double type = jsonNumOr(item, "itemType", 0);
    if (type == 0) type = jsonNumOr(item, "type", 0);
    if (type == 0) type = jsonNumOr(item, "typeId", 0);
    if (type == 503) return true;
    if (jsonNumOr(item, "nextJewelTid", 0) > 0 || jsonNumOr(item, "nextJewelId", 0) > 0) return true;
    const std::string text = jsonStr(item, "name") + " " + jsonStr(item, "itemName") + " " +
                             jsonStr(item, "description") + " " + jsonStr(item, "info");
    return lowerContains(text, "gema") || lowerContains(text, "jewel");
}

// Copies the matching items in inventory order. Without a game or a readable item list the result
// is empty, and the chooser then says that the bag has no gems.
std::vector<json> PedraDura::collectBagGems() const {
    std::vector<json> out;
    if (!game || !game->inventory.is_object()) return out;
    const json& items = jsonMember(game->inventory, "items");
    if (!items.is_array()) return out;
    for (const json& item : items)
        if (isBagGem(item)) out.push_back(item);
    return out;
}

// ---- actions and replies ---------------------------------------------------

void PedraDura::opened() {
    // An open chooser does not survive reopening, while the chosen piece, the column and the last
    // data do.
    pickHole = 0;
    requestData();
}

// The order of the branches matters. Those above the piece check work with nothing selected; those
// below it send or prepare calls that carry the piece number, and the check keeps them from going
// out with piece 0.
void PedraDura::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "piece") {
        // The column and the chooser belong to the piece shown before, so both are cleared with
        // the change; otherwise a gem picked next could go into the new piece at the old hole.
        piece = pedraIdNumber(id);
        column = 0;
        pickHole = 0;
        dirty = true;
    } else if (act == "col") {
        column = pedraIdNumber(id);
        dirty = true;
    } else if (act == "help") {
        say(kHelp);
    } else if (act == "pickclose") {
        pickHole = 0;
        dirty = true;
    } else if (piece <= 0) {
        say("Selecione um equipamento.");
    } else if (act == "seal") {
        clickHole(pedraIdNumber(id));
    } else if (act == "rmone") {
        sendRpc("stoneSealRemoveStone", json::array({nullptr, piece, pedraIdNumber(id)}));
    } else if (act == "gem") {
        // The hole is copied before it is cleared, so the chooser closes at once and the call
        // still knows its target. A second click that arrives after the chooser has closed finds 0
        // and sends nothing.
        const int h = pickHole;
        pickHole = 0;
        dirty = true;
        if (h > 0) {
            // Gem ids are parsed as 64 bits here; pedraIdNumber() would clamp a large one to int
            // and name another item.
            const long long gem = std::strtoll(id.c_str(), nullptr, 10);
            sendRpc("stoneSealSetStone", json::array({nullptr, piece, h, static_cast<std::int64_t>(gem), false}));
        }
    } else if (act == "refine") {
        sendRpc("stoneSealSuccinct", json::array({nullptr, piece, 3, 0}));
    } else if (act == "removeall") {
        // The piece is captured by value: the selection may change while the question is open, and
        // the stones must come off the piece it was asked about.
        const int p = piece;
        askYes("Remover todas as pedras desta peça?", [this, p] {
            dirty = true;
            sendRpc("stoneSealRemoveAllStone", json::array({nullptr, p}));
        });
    }
}

// Handles a click on a seal hole: a bored hole is selected, with the chooser if it is empty, and a
// locked one is bored if it is next in line. With three holes bored and five sockets open, hole 4
// is bored, hole 5 gets the message about order, and hole 6 is told to open its socket first.
void PedraDura::clickHole(int h) {
    column = h;
    std::vector<int> holes;
    int level = 1;
    readSealStones(piece, holes, level);
    const std::string state = pdHoleState(holes, h);
    if (state != "locked") {
        // A hole with a stone is just selected, and that closes a chooser left open for another
        // hole.
        pickHole = state == "empty" ? h : 0;
        dirty = true;
        return;
    }
    pickHole = 0;
    const int bored = static_cast<int>(holes.size());
    // Tested before the order, so a hole that lacks its socket names that obstacle even when it is
    // also out of turn.
    if (readHoleNum(piece) < h) {
        say("Cada furo do selo corresponde a um engaste da peça: abra o engaste " + std::to_string(h) +
            " no Forjar (Abrir engastes).");
        dirty = true;
    } else if (h == bored + 1) {
        // No redraw is requested here; the reply leads to fresh data, and that redraws the new
        // column as well.
        sendRpc("stoneSealBore", json::array({nullptr, piece, 0, 2, 0, 0}));
    } else {
        say("Abra os furos em ordem — o próximo é o furo " + std::to_string(bored + 1) + ".");
        dirty = true;
    }
}

void PedraDura::rpc(const std::string& method, bool ok, const json& result) {
    const json reply = jsonAsObject(unwrapResult(result));
    // Taken from any reply that carries it, before the method is looked at, so the powder shown
    // also follows the replies to changing calls.
    if (reply.contains("point")) powder = jsonNumOr(reply, "point", 0);
    if (method == "stoneSealGetData") {
        const json& fresh = jsonMember(reply, "data");
        // The seal document may come as an object or as JSON text that parses to one.
        const bool readable = fresh.is_object() ||
                              (fresh.is_string() && jsonParse(jsonAsString(fresh)).is_object());
        // A failed request empties the seals, unlike a successful reply that cannot be read.
        if (!ok)
            data = json::object();
        else if (readable)
            data = jsonAsObject(fresh);
        else
            // A reply without a readable seal document keeps the seals shown.
            SDL_Log("[pedra-dura] estado do selo sem documento legivel ignorado");
        // Set even after a failure, so the view leaves the loading text and shows the pieces with
        // locked holes.
        loaded = true;
        dirty = true;
        return;
    }
    if (std::find(std::begin(kChangeMethods), std::end(kChangeMethods), method) == std::end(kChangeMethods)) return;
    const json& message = jsonMember(reply, "message");
    const std::string text = jsonAsString(message);
    const bool hasMessage = !text.empty();
    // A missing flag counts as success. A false flag always produces a message, the server's own
    // or the general one. Otherwise a server message is shown whether the call worked or not, the
    // general text covers a failure without one, and a silent success says nothing.
    if (!jsonBool(reply, "flag", true))
        say(hasMessage ? text : std::string("Operação de engaste falhou."));
    else if (hasMessage)
        say(text);
    else if (!ok)
        say("Operação de engaste falhou.");
    // Asked for after failures too: the change reply is not merged into the data, so the view
    // follows the server's state in either case.
    requestData();
}

// ---- view ------------------------------------------------------------------

std::string PedraDura::gemChooser() const {
    const std::vector<json> gems = collectBagGems();
    const int n = static_cast<int>(gems.size());
    // Seven gems to a row of 42 units, rounded up, with at least one row and at most 230 units.
    // Eight gems give (8 + 6) / 7 = 2 rows, so 84 units, a box of 132 and a top at 206 - 66 = 140;
    // the box stays centred on 206. Fifty gems would need 336 and are held to 230.
    const float list = std::min(230.0f, static_cast<float>(std::max(1, (n + 6) / 7)) * 42.0f);
    const float box = list + 48.0f, top = 206.0f - box / 2.0f;
    std::string out = "<div class=\"pick\" style=\"" + pdBox(211, top, 330, box) + "\"></div>";
    out += "<div class=\"tx\" style=\"" + pdBox(221, top + 8, 260, 22) + " font-size:" + fmtFloat2(kFont + 0.6f) +
           "dp; line-height:" + fmtFloat2(12.0f) + "dp; color:#ffd964; font-weight:bold;\">Encaixar no furo " +
           std::to_string(pickHole) + "</div>";
    const std::string closeBox = pdBox(511, top + 10, 20, 20);
    out += "<div style=\"" + closeBox + " background-color:#c0392b; border-radius:5.5dp;\"></div>";
    out += textDiv(55.0f + kArt * 511, 28.0f + kArt * (top + 10), kArt * 20, kArt * 20, kFont, "#ffffff", "x",
                   "center", true, 1, false, "");
    out += pdHit("pickclose", "", 511, top + 10, 20, 20);
    if (n == 0) {
        out += "<div class=\"tx\" style=\"" + pdBox(221, top + 36, 300, 20) + " font-size:" + fmtFloat2(kFont) +
               "dp; line-height:" + fmtFloat2(kLine) + "dp; color:#c7b48a;\">Sem gemas na mochila.</div>";
        return out;
    }
    out += "<div class=\"plist\" style=\"" + pdBox(221, top + 38, 312, list) + "\">";
    for (int i = 0; i < n; ++i) {
        const json& gem = gems[static_cast<std::size_t>(i)];
        // A new row opens at gems 0, 7, 14 and so on, closing the previous one except at the
        // first. The last row and the list are closed together after the loop.
        if (i % 7 == 0) {
            if (i) out += "</div>";
            out += "<div class=\"prow\" style=\"width:" + fmtFloat2(312 * kArt) + "dp; height:" + fmtFloat2(42 * kArt) +
                   "dp;\">";
        }
        // Cells sit 44 units apart inside their row, so they use the scale without the art's 55,
        // 28 offset. The seventh spans 264 to 302 of the row's 312.
        const float cx = 44.0f * static_cast<float>(i % 7);
        out += "<div class=\"gem\" style=\"" + boxStyle(cx, 0, 38, 38, kArt) + "\"></div>";
        const std::string url = huedIcon(iconOf(gem, false), gem);
        if (!url.empty())
            out += withItemLink("<img src=\"" + escRml(url) + "\" style=\"" + boxStyle(cx + 3, 3, 32, 32, kArt) + "\"/>",
                                itemLinkTokenFromJson(gem));
        // The instance id is preferred to the plain id. It travels in the button's data-id and
        // returns to action() as the gem to set.
        std::int64_t gid = jsonHas(gem, "instanceId") ? jsonAsInt64(gem["instanceId"], 0, kJsonLoose)
                                                      : jsonHas(gem, "id") ? jsonAsInt64(gem["id"], 0, kJsonLoose) : 0;
        out += hitButton(cx, 0, 38, 38, "gem", std::to_string(gid), kArt);
    }
    out += "</div></div>";
    return out;
}

// Rebuilds the whole view as one string when something has marked it dirty, and does nothing
// otherwise. Later markup lies over earlier markup, so the order of the parts decides what is
// visible and clickable.
void PedraDura::render() {
    if (!dirty) return;
    dirty = false;
    std::string out;
    const auto worn = [this](int p) { return game && p >= 1 ? game->equipAtPosition(p) : nullptr; };
    // Repairs the selection when nothing is chosen or the chosen piece is no longer worn: position
    // 3 if worn, else the first worn one, else 0. The blocks below use 0 as the sign that there is
    // no piece to read.
    if (piece == 0 || !worn(piece)) {
        const std::vector<int> equipped = listEquippedPositions();
        piece = worn(3) ? 3 : equipped.empty() ? 0 : equipped.front();
    }
    // Until the first data reply there is just the loading text and a way to close the panel.
    if (!loaded) {
        out = textDiv(0, 140, 520, 16, 12, "#f4ecd0", "Carregando engastes...", "center", false, 1, false, "");
        out += hitButton(488, 2, 29, 28, "close", "", 1);
        setRmlById(document, "dyn", out);
        return;
    }
    std::vector<int> holes;
    int level = 1;
    if (piece != 0) readSealStones(piece, holes, level);
    // The level becomes part of a picture name and decides whether refining is offered, so it is
    // held to 1 to 5.
    level = std::clamp(level, 1, 5);

    // Positions without equipment are dimmed but still clickable; choosing one makes the next
    // render fall back to a worn piece.
    for (int i = 1; i <= 12; ++i) {
        const ArtBox& b = kPieces[i - 1];
        const bool has = worn(i) != nullptr;
        const std::string extra = !has ? " opacity: 0.4;" : i == piece ? " image-color: #ffffff;" : "";
        out += pdImg(std::string(kPedraFolder) + "piece-" + std::to_string(i) + ".png", b.x, b.y, b.w, b.h, extra);
        out += pdHit("piece", std::to_string(i), b.x, b.y, b.w, b.h);
    }
    if (const json* eq = piece != 0 ? worn(piece) : nullptr) {
        const std::string url = huedIcon(iconOf(*eq, true), *eq);
        if (!url.empty()) out += withTip(pdImg(url, 185, 36, 32, 32), *eq);
        out += pdImg(std::string(kPedraFolder) + "name-" + std::to_string(piece) + ".png", 168, 136, 67, 28);
        // The name in two lines at most over its picture: the well beside
        // the figure is too narrow for a long name in one.
        out += textDiv(55.0f + kArt * 150, 28.0f + kArt * 126, kArt * 90, kArt * 44, kFont, "#fff2c8",
                       jsonStr(*eq, "name"), "center", true, 1, true, " pointer-events:none;");
    }
    out += pdImg(std::string(kPedraFolder) + "lv-" + std::to_string(level) + ".png", 160, 208, 80, 79);
    out += pdLabel(160, 230, 80, 35, "#ffffff", "Lv" + std::to_string(level));

    for (int k = 1; k <= 10; ++k) {
        // Columns are 34 units wide at steps of 48: column 1 starts at 253 and column 10 at 685.
        const float x = 253.0f + 48.0f * static_cast<float>(k - 1);
        const std::string ks = std::to_string(k);
        const std::string state = piece != 0 ? pdHoleState(holes, k) : "locked";
        const json info = piece != 0 ? readHoleInfo(piece, k) : json::object();
        const int pairN = jsonIntField(info, "pairN", 0);
        // Both parts are required: the value shows that the bonus applies, and the number names
        // the combination picture.
        const bool pairActive = jsonNumOr(info, "pairValue", 0) > 0 && pairN >= 1;
        const bool eqOpen = jsonBoolStrict(info, "eqOpen");
        if (eqOpen) {
            const std::string icon = jsonStr(info, "eqIcon");
            if (!icon.empty()) out += pdImg(iconImagePath(icon), x + 3, 38, 28, 28);
        } else {
            out += "<div class=\"lockbg\" style=\"" + pdBox(x, 34, 34, 36) + "\"></div>";
        }
        // The connecting pictures need a stone on both sides, in the seal and in the equipment.
        // Without both the plain one is used; with both, "weak" selects between the two linked
        // ones. The lower connector follows the same choice.
        const bool paired = jsonNumOr(info, "tid", 0) > 0 && jsonNumOr(info, "eqTid", 0) > 0;
        const bool weak = jsonBoolStrict(info, "weak");
        out += pdImg(std::string(kPedraFolder) + "ui-" + (paired ? weak ? "377" : "376" : "375") + ".png", x - 1, 75, 35, 51);
        if (state == "locked") {
            out += pdImg(std::string(kPedraFolder) + "ui-381.png", x + 4, 137, 26, 26);
        } else if (state == "gem") {
            const std::string icon = jsonStr(info, "icon");
            if (!icon.empty())
                out += withItemLink(pdImg(iconImagePath(icon), x + 3, 136, 28, 28),
                                    info.contains("instanceId") ? itemLinkTokenFromJson(info) : itemLinkFromJson(info));
        }
        out += pdImg(std::string(kPedraFolder) + "ui-" + (paired ? weak ? "380" : "379" : "378") + ".png", x - 1, 173, 35,
                     51);
        out += pdImg(std::string(kPedraFolder) + (pairActive ? "combo-" + std::to_string(pairN) : std::string("combo-69")) +
                         ".png",
                     x + 4, 234, 26, 26);
        if (k == column)
            for (float y : {34.0f, 132.0f, 229.0f})
                out += "<div class=\"sel\" style=\"" + pdBox(x - 2, y - 2, 38, 40) + "\"></div>";
        // The two column buttons leave units 132 to 168 free for the seal button. A click above or
        // below just selects the column, while one in the gap goes through clickHole().
        out += pdHit("col", ks, x, 0, 34, 132);
        out += pdHit("col", ks, x, 168, 34, 100);
        // This wrapper gives the seal and remove buttons a common origin. The remove button comes
        // later and so lies on top; at 8.5 dp and 10 dp wide it ends at 18.5, just inside the
        // wrapper's 34 units, or 18.54 dp.
        out += "<div class=\"sealw\" style=\"" + pdBox(x, 132, 34, 36) + "\"><button class=\"hit\" data-act=\"seal\" "
               "data-id=\"" + ks + "\" style=\"left:0; top:0; width:100%; height:100%;\"/>";
        if (state == "gem")
            out += "<button class=\"hit rm\" data-act=\"rmone\" data-id=\"" + ks + "\" style=\"" +
                   boxStyle(8.5f, 0, 10.0f, 10.0f, 1) + " line-height:" + fmtFloat2(10.0f) + "dp; font-size:" +
                   fmtFloat2(kFont) + "dp;\">x</button>";
        out += "</div>";
    }

    // At level 5, or with no piece, the refine button is dimmed and gets no hit area.
    const bool canRefine = piece != 0 && level < 5;
    out += pdImg(std::string(kPedraFolder) + "btn-atualizar.png", 327, 279, 79, 41, canRefine ? "" : " opacity: 0.5;");
    out += pdLabel(327, 279, 79, 41, canRefine ? "#fff6da" : "#b8ac90", "Refinar");
    if (canRefine) out += pdHit("refine", "", 327, 279, 79, 41);
    out += pdImg(std::string(kPedraFolder) + "btn-remover.png", 447, 279, 79, 41);
    out += pdLabel(447, 279, 79, 41, "#fff6da", "Remover");
    // Present even without a piece; action() then answers with the request to select one.
    out += pdHit("removeall", "", 447, 279, 79, 41);
    // The help button in the row of the two buttons beside it, above the info lines.
    out += "<img src=\"web/pd-howto.png\" style=\"" + boxStyle(400.8f, 178.9f, 56.7f, 24.9f, 1) + "\"/>";
    out += hitButton(401.8f, 179.9f, 54.7f, 22.9f, "help", "", 1);

    const json sel = piece != 0 && column != 0 ? readHoleInfo(piece, column) : json::object();
    const std::string sstate = piece != 0 && column != 0 ? pdHoleState(holes, column) : std::string();
    std::string stone;
    if (column == 0)
        stone = "<span style=\"color:#c7b48a;\">—</span>";
    else if (sstate == "locked")
        stone = "Não aberto";
    else if (sstate == "empty")
        stone = "Sem gemas";
    else
        stone = cyan(jsonFirstStr(sel, {"attr", "name"}, "Gema")) +
                (sstate == "gem" && jsonBoolStrict(sel, "weak") ? " (Redução reversa)" : "");
    std::string eqGem;
    if (column == 0)
        eqGem = "<span class=\"cy\">Não</span>";
    else if (!jsonBoolStrict(sel, "eqOpen"))
        eqGem = "Não aberto";
    else if (jsonNumOr(sel, "eqTid", 0) > 0)
        eqGem = cyan(jsonFirstStr(sel, {"eqAttr", "eqName"}, ""));
    else
        eqGem = "Sem gemas";
    // Held for the rest of the function, since the synergy list further down is read by reference
    // from it.
    const json rec = piece != 0 ? pieceRecord(piece) : json::object();
    std::string cost;
    // Chooses one cost to show. For a locked column that is the socket hint or the price of the
    // next hole; otherwise it is the refining price. With two holes bored and four sockets open,
    // column 3 shows the boring price, column 4 shows nothing and column 5 shows the hint.
    if (piece != 0) {
        const json bore = jsonAsObject(jsonMember(rec, "boreCost"));
        const json succinct = jsonAsObject(jsonMember(rec, "succinctCost"));
        if (column != 0 && sstate == "locked") {
            if (readHoleNum(piece) < column) {
                cost = "abra o engaste " + std::to_string(column) + " no Forjar";
            } else if (column == static_cast<int>(holes.size()) + 1 && jsonNumOr(bore, "point", 0) > 0) {
                // The clamp keeps the index inside the five colour names.
                const int colour = std::clamp(jsonIntField(bore, "itemColor", 0), 0, 4);
                cost = "abrir: " + fmtNumber(jsonNumOr(bore, "point", 0)) + " pó + " +
                       fmtNumber(jsonNumOr(bore, "item", 1)) + " Diamante " + kColours[colour];
            }
        } else if (jsonNumOr(succinct, "point", 0) > 0) {
            cost = "refinar: " + fmtNumber(jsonNumOr(succinct, "point", 0)) + " pó";
        }
    }
    const std::string pair = column != 0 && jsonNumOr(sel, "pairValue", 0) > 0
                                 ? cyan(jsonStr(sel, "pairLabel") + " +" + pdRound2(jsonNumOr(sel, "pairValue", 0)))
                                 : std::string("Nenhum");
    // Six rows 18 units apart: the cost has a row of its own, since a long
    // one does not fit beside the powder at a legible size.
    const auto row = [](int r) { return 329.0f + 18.0f * static_cast<float>(r); };
    out += infoLine(60, row(0), 340, "<b>Selo de pedra: (Atributo <span class=\"cy\">" +
                                         std::to_string(column == 0 ? 1 : column) + "</span> coluna)</b>");
    out += infoLine(60, row(1), 340, "<b>Pó de pedra: </b><span class=\"cy\">" + fmtNumber(powder) + "</span>");
    // With no cost the row is left blank and the rows below keep their places.
    if (!cost.empty()) out += infoLine(60, row(2), 340, "<b>Custo: </b>" + escRml(cost));
    out += infoLine(60, row(3), 340, "<b>Gema de equipamento: </b>" + eqGem);
    out += infoLine(60, row(4), 340, "<b>Selo de pedra: </b>" + stone);
    out += infoLine(60, row(5), 340, "<b>Propriedades gerais: </b>" + pair);
    out += infoLine(405, row(0), 300, "<b style=\"color:#fff200;\">Selo de atributo: (Lv" + std::to_string(level) +
                                       ")</b>");
    if (piece != 0) {
        const json& synergy = jsonMember(rec, "synergy");
        int j = 0;
        if (synergy.is_array())
            for (const json& line : synergy) {
                // Written as a negation so that NaN is skipped along with zero and negative
                // values.
                if (!(jsonNumOr(line, "value", 0) > 0)) continue;
                const std::string text = escRml(jsonStr(line, "label")) + " +" + pdRound2(jsonNumOr(line, "value", 0));
                // Two columns filled left to right, where j counts drawn lines and skipped ones
                // leave no gap. The fourth, j = 3, goes to x = 570 in row 1 + 3 / 2 = 2, at 365
                // units.
                out += "<div class=\"tx\" style=\"" +
                       pdBox(j % 2 == 0 ? 405.0f : 570.0f, row(1 + j / 2), 165, 19) +
                       " font-size:" + fmtFloat2(kFont) + "dp; line-height:" + fmtFloat2(kLine) +
                       "dp; color:#00ffff; font-weight:bold;\">" + text + "</div>";
                ++j;
            }
    }
    // Added after the columns and info lines so that the chooser covers them and receives the
    // clicks.
    if (pickHole != 0) out += gemChooser();
    out += hitButton(488, 2, 29, 28, "close", "", 1);
    setRmlById(document, "dyn", out);
}

}  // namespace qz
