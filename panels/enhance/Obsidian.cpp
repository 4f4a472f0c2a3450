// The obsidian panel: the progress the service sends, the light-then-activate
// exchange for a point with its gold fallback, and the view of the board,
// the thumbnail strip, the balances and the bonus list, whose affordable
// points pulse between rebuilds.
#include "panels/enhance/Obsidian.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

using json = nlohmann::json;

namespace {

// Converts board units to panel units. Together with the 7.9 and 30.9 offsets it defines one
// mapping that the helpers below and the hand-written hit areas in render() share, so a change to
// any of the three must reach them all. The 738-unit board picture comes out about 582 wide.
constexpr float kBoard = 0.78902435f;
// Board texts are drawn at no less than 12.1 board units (9.55 dp): the panel
// is shown at about 1.16 at 1280 x 720, so that stays above 11 px.
constexpr float kBoardFont = 12.1f;
// Already in panel units, unlike kBoardFont: 12.1 * kBoard is also about 9.55, so the info column
// and the board texts look the same size.
constexpr float kInfoFont = 9.55f;

constexpr const char* kFolder = "/flash-hud/obsidian/";
// Indexed by (figure - 1) % 10, so figure 11 shows the first picture again. The names skip a
// number before the last entry and can't be computed from the index.
constexpr const char* kThumbs[10] = {"000588", "000589", "000590", "000591", "000592",
                                     "000593", "000594", "000595", "000596", "000598"};
struct BonusRow {
    const char* label;
    int id;
    int decimals;
};
// The id is the key looked up in the service's "Buff" object, and decimals sets how the value is
// printed. The row loop in render() has the length 15 written out and must change with this table.
constexpr BonusRow kBonuses[15] = {{"HP", 1, 0},           {"Dano Físico", 4, 0},       {"Dano Mágico", 5, 0},
                                   {"Defesa Física", 6, 0}, {"Defesa Mágica", 7, 0},     {"Velocidade", 11, 0},
                                   {"Crítico", 13, 2},      {"Penetração", 14, 2},       {"Res. Crítico", 31, 2},
                                   {"Res. Morte", 34, 2},   {"Ignorar Res.", 61, 2},     {"Red. Dano Físico", 59, 2},
                                   {"Red. Dano Mágico", 60, 2}, {"Amp. Dano Físico", 62, 2}, {"Amp. Dano Mágico", 63, 2}};

// Text without leading digits gives 0, and values beyond int are held to its limits, because a
// plain narrowing cast could turn a huge id into an unrelated valid one.
int obsidianIdNumber(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

std::string boardBox(float x, float y, float w, float h) {
    return boxStyle(kBoard * x + 7.9f, kBoard * y + 30.9f, kBoard * w, kBoard * h, 1);
}

std::string boardText(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                      const char* align, bool bold) {
    return textDiv(kBoard * x + 7.9f, kBoard * y + 30.9f, kBoard * w, kBoard * h, kBoard * font, colour, text, align,
                   bold, 1, false, "");
}

// The path is escaped but extra is appended as it stands after the box style, so callers pass
// complete declarations with a leading space and a closing semicolon.
std::string boardImg(const std::string& path, float x, float y, float w, float h, const std::string& extra = {}) {
    return "<img src=\"" + escRml(path) + "\" style=\"" + boardBox(x, y, w, h) + extra + "\"/>";
}

// At least 1 even with an empty catalogue, because the result is the upper bound of clamps that
// start at 1, and std::clamp is undefined when the bounds are reversed.
int figureCount() { return std::max<int>(1, static_cast<int>(obsidianFigures().size())); }

json figureEntry(int f) {
    const json& all = obsidianFigures();
    const std::string key = std::to_string(f);
    return all.contains(key) ? jsonAsObject(all[key]) : json::object();
}

bool isEssence(const json& fig) { return jsonStr(fig, "currency") == "essencia"; }

// An unknown point gives an empty object. Its price then reads as 0, which the open test treats as
// a free point that needs no lighting.
json pointEntry(const json& fig, const std::string& key) {
    const json& points = jsonMember(fig, "points");
    return points.is_object() && points.contains(key) ? jsonAsObject(points[key]) : json::object();
}

}  // namespace

int jsonToInt(const json& value) { return jsonAsInt(value, 0, kJsonIntegerText); }

Obsidian::~Obsidian() = default;

void Obsidian::requestPanelData() { sendRpc("initHeiyaoshiPanelData", json::array({nullptr})); }

void Obsidian::opened() { requestPanelData(); }

// Returns a copy, so callers that hold a reference to a member must first keep the result in a
// local, as litPoints() does.
json Obsidian::panelData() const { return jsonAsObject(jsonMember(data, "data")); }

// The figure in progress: lower ones count as finished and higher ones as locked. A missing,
// non-finite or below-1 value means figure 1, fractions are cut (3.7 gives 3) and huge values stop
// at INT_MAX, so the cast stays defined.
int Obsidian::lastActFigure() const {
    const json d = panelData();
    if (!d.contains("lastActFigure")) return 1;
    const double v = jsonNumOr(d, "lastActFigure", 1);
    if (!std::isfinite(v) || v < 1) return 1;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// With figure 3 in progress, figure 2 returns every point of its catalogue entry, figure 3 the
// positive ids in the service's "actPoint" list, and figure 4 an empty set.
std::set<int> Obsidian::litPoints(int f) const {
    std::set<int> out;
    const int active = lastActFigure();
    if (f < active) {
        const json fig = figureEntry(f);
        const json& points = jsonMember(fig, "points");
        if (points.is_object())
            for (auto it = points.begin(); it != points.end(); ++it) out.insert(obsidianIdNumber(it.key()));
    } else if (f == active) {
        const json state = panelData();
        const json& lit = jsonMember(state, "actPoint");
        if (lit.is_array())
            for (const json& p : lit)
                if (const int n = jsonToInt(p); n > 0) out.insert(n);
    }
    return out;
}

// A point is open when it is lit or costs nothing. The isOpen lambda in render() applies the same
// rule to a set fetched once, so change both together.
bool Obsidian::pointOpen(int f, const json& id) const {
    const int n = jsonToInt(id);
    if (litPoints(f).count(n)) return true;
    return jsonNumOr(pointEntry(figureEntry(f), std::to_string(n)), "price", 0) == 0;
}

void Obsidian::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "fig") {
        // Stored without a range check; the next render() replaces a figure outside the catalogue
        // with the one in progress.
        figure = obsidianIdNumber(id);
        dirty = true;
    } else if (act == "nav") {
        // The sum is made in long long so that a large step can't overflow before the clamp. At
        // figure 1 a step of -1 gives 0, which is held at 1.
        figure = static_cast<int>(std::clamp<long long>(static_cast<long long>(figure) + obsidianIdNumber(id), 1, figureCount()));
        dirty = true;
    } else if (act == "intro") {
        say("Clique nos pontos luminosos para ativar a Obsidiana Negra conforme o progresso real do servidor.");
    } else if (act == "point") {
        // Lets one light request run at a time. The non-zero id blocks further clicks until rpc()
        // handles the answer, and it also tells that handler which point to pay for.
        if (pendingPoint != 0) return;
        pendingPoint = obsidianIdNumber(id);
        sendRpc("lightHeiyaoshiPoint", json::array({nullptr, figure, pendingPoint}));
    }
}

void Obsidian::rpc(const std::string& method, bool ok, const json& result) {
    const json& r = unwrapResult(result);
    // A failed call or a false result is a refusal. The default of true lets a reply that can't be
    // read as a boolean count as accepted.
    const bool refused = !ok || !jsonAsBool(r, true);
    const auto sayRefusal = [&] {
        const std::string message = r.is_object() ? jsonStr(r, "message") : std::string();
        say(message.empty() ? std::string("Servidor recusou a acao da Obsidiana.") : message);
    };
    if (method == "initHeiyaoshiPanelData") {
        // A failed load keeps the previous document on screen and shows no message.
        if (ok) mergeReply(jsonAsObject(r));
    } else if (method == "lightHeiyaoshiPoint") {
        // The id is saved before the reset because pay() needs it. The reset comes ahead of the
        // refusal test so that a refused point can be clicked again.
        const int p = pendingPoint;
        pendingPoint = 0;
        if (refused)
            sayRefusal();
        else
            pay(p);
    } else if (method == "activateHeiyaoshiPoint") {
        // Whatever the service returned is merged before the refusal is reported, and the full
        // document is requested after success and refusal alike, so the view ends on the service's
        // state.
        if (r.is_object()) mergeReply(r);
        if (refused) sayRefusal();
        requestPanelData();
    }
}

// Second half of the exchange, run once the service has accepted the light request. It activates
// with mode 1 when the balance covers the price, otherwise it offers gold and sends mode 2 if the
// player agrees.
void Obsidian::pay(int point) {
    const int f = figure;
    const json fig = figureEntry(f);
    const double price = jsonNumOr(pointEntry(fig, std::to_string(point)), "price", 0);
    const bool essence = isEssence(fig);
    const double balance = jsonNumOr(props, essence ? "heiyaoshiPoint2" : "heiyaoshiPoint", 0);
    if (balance >= price) {
        sendRpc("activateHeiyaoshiPoint", json::array({nullptr, 1, point}));
        return;
    }
    const std::string name = essence ? "Essência de obsidiana" : "Obsidiana";
    // Gold costs 1 per unit up to figure 10 and 4 per unit from figure 11: a price of 30 is 30
    // gold on figure 10 and 120 on figure 11.
    const double gold = price * (f <= 10 ? 1 : 4);
    // The callback holds this, so the panel must still exist when the box is answered. Declining
    // sends nothing, and pendingPoint is already 0 by then, so the point can be clicked again.
    confirmBox("Sem " + name,
               "Você não tem " + name + " suficiente (precisa de " + fmtNumber(price) + ", você tem " +
                   fmtNumber(balance) + ").\nDeseja gastar " + fmtNumber(gold) + " de Ouro para acender este ponto?",
               "Gastar Ouro",
               [this, point](bool yes) {
                   if (yes) sendRpc("activateHeiyaoshiPoint", json::array({nullptr, 2, point}));
               },
               false, "Cancelar");
}

// Replies may be partial. Top-level keys are replaced, but "data" is merged one level deep when
// both sides are objects: a reply with just a new actPoint keeps the stored lastActFigure.
// Anything deeper is replaced whole. An empty reply causes no rebuild.
void Obsidian::mergeReply(const json& reply) {
    if (!reply.is_object() || reply.empty()) return;
    json copy = data;
    if (!copy.is_object()) copy = json::object();
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        if (it.key() == "data" && it.value().is_object() && copy.contains("data") && copy["data"].is_object()) {
            for (auto m = it.value().begin(); m != it.value().end(); ++m) copy["data"][m.key()] = m.value();
        } else {
            copy[it.key()] = it.value();
        }
    }
    data = std::move(copy);
    dirty = true;
}

void Obsidian::event(const std::string& name, const json& payload) {
    if (name != "onUPP") return;
    // For an array the last element holds the changes; otherwise the payload itself does. The
    // changed keys are laid over the stored properties and the rest stay, which keeps one balance
    // when just the other is sent.
    const json& body = payload.is_array() && !payload.empty() ? payload.back() : payload;
    const json changed = jsonAsObject(body);
    if (!props.is_object()) props = json::object();
    for (auto it = changed.begin(); it != changed.end(); ++it) props[it.key()] = it.value();
    // The balances decide price colours and which points glow, so a change needs a full rebuild.
    dirty = true;
}

// ---- view ------------------------------------------------------------------

void Obsidian::pulse(double clock) {
    // Skipped while a rebuild is due, since render() is about to replace the elements.
    if (glowCount <= 0 || dirty || !document) return;
    // A cosine wave with a period of 1.6 seconds: opacity is 0.45 at clock 0, reaches 1.0 at 0.8
    // and is back at 0.45 at 1.6.
    const double o = 0.45 + 0.55 * (1.0 - std::cos(6.283185307 * std::fmod(clock, 1.6) / 1.6)) / 2.0;
    const std::string opacity = fmtFloat2(static_cast<float>(o));
    char id[16];
    for (int i = 0; i < glowCount; ++i) {
        std::snprintf(id, sizeof id, "og%d", i);
        // The lookup may find nothing, because glowCount keeps its value while a figure without
        // glowing points is shown.
        if (Rml::Element* e = document->GetElementById(id)) e->SetProperty("opacity", opacity);
    }
}

void Obsidian::render() {
    // Runs ahead of the dirty test so that the glow moves on every call without the markup being
    // rebuilt.
    pulse(game ? game->gameTime : 0.0);
    if (!dirty) return;
    dirty = false;
    std::string out;
    if (!data.is_object() || (!data.contains("data") && !data.contains("TRIANGLE_FIGURE"))) {
        out = textDiv(7, 200, 582, 16, 12, "#effaff", "Obsidiana Negra ainda nao sincronizada.", "center", false, 1,
                      false, "");
        out += hitButton(566, 1, 28, 27, "close", "", 1);
        setRmlById(document, "dyn", out);
        return;
    }
    const int n = figureCount();
    const int active = lastActFigure();
    // The figure in progress is clamped as well, since the service may name one beyond the
    // catalogue.
    if (figure < 1 || figure > n) figure = std::clamp(active, 1, n);
    const int f = figure;
    // Ten board layouts are reused: figures 1 and 11 both use shape 1, and figure 20 uses shape
    // 10. Prices and currency still come from figure f.
    const int shape = (f - 1) % 10 + 1;
    const std::string shapeKey = std::to_string(shape);
    const json fig = figureEntry(f);
    const bool essence = isEssence(fig);
    const double balance = jsonNumOr(props, essence ? "heiyaoshiPoint2" : "heiyaoshiPoint", 0);
    const json& positions = jsonMember(obsidianPointXy(), shapeKey);
    // Gives a point's centre in board units, or false when the layout has no usable position, and
    // the point is then left out. The 46 taken off y matches the board picture, which is drawn
    // from y = -46.
    const auto centre = [&](const std::string& key, float& cx, float& cy) {
        if (!positions.is_object() || !positions.contains(key)) return false;
        const json& p = positions[key];
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return false;
        cx = jsonAsFloat(p[0], 0.0f);
        cy = jsonAsFloat(p[1], 0.0f) - 46.0f;
        return true;
    };

    // The board picture goes first: drawn after the title badge it would
    // hide it wherever the picture is opaque.
    out += boardImg(std::string(kFolder) + "board/fig" + shapeKey + (f == active ? "_base.png" : ".png"), 0, -46, 738,
                    478);
    const std::string title = "Figura " + std::to_string(f) + (essence ? " · Essência" : " · Obsidiana");
    // The width is estimated from the byte count, in which "·" and "ê" count twice. "Figura 3 ·
    // Obsidiana" has 21 bytes, giving 6.1 * 21 + 18 = 146.1 units.
    const float badge = 6.1f * static_cast<float>(title.size()) + 18.0f;
    out += "<div class=\"badge\" style=\"" + boardBox(10, 8, badge, 20.4f) + "\"></div>";
    out += boardText(10, 8, badge, 20.4f, kBoardFont, "#ffdc4f", title, "center", false);
    out += boardImg(std::string(kFolder) + "allbtn_off.png", 449, 84, 63, 64);
    const json& points = jsonMember(fig, "points");
    if (f == active) {
        const std::set<int> lit = litPoints(f);
        const auto isOpen = [&](const json& id) {
            const int k = jsonToInt(id);
            return lit.count(k) > 0 || jsonNumOr(pointEntry(fig, std::to_string(k)), "price", 0) == 0;
        };
        const auto allOpen = [&](const json& item) {
            const json& pts = jsonMember(item, "pts");
            // An empty list must be rejected here, because all_of is true for an empty range and
            // would draw the piece as complete.
            if (!pts.is_array() || pts.empty()) return false;
            return std::all_of(pts.begin(), pts.end(), isOpen);
        };
        const json& areas = jsonMember(obsidianAreas(), shapeKey);
        if (areas.is_object())
            for (auto it = areas.begin(); it != areas.end(); ++it)
                if (allOpen(it.value()))
                    out += boardImg(std::string(kFolder) + jsonStr(it.value(), "l") + ".png",
                                    static_cast<float>(jsonNumOr(it.value(), "x", 0)),
                                    static_cast<float>(jsonNumOr(it.value(), "y", 0)) - 46.0f,
                                    static_cast<float>(jsonNumOr(it.value(), "w", 0)),
                                    static_cast<float>(jsonNumOr(it.value(), "h", 0)));
        const json& lines = jsonMember(obsidianLines(), shapeKey);
        if (lines.is_object())
            for (auto it = lines.begin(); it != lines.end(); ++it) {
                if (!allOpen(it.value())) continue;
                const double r = jsonNumOr(it.value(), "r", 0);
                out += boardImg(std::string(kFolder) + jsonStr(it.value(), "act") + ".png",
                                static_cast<float>(jsonNumOr(it.value(), "x", 0)),
                                static_cast<float>(jsonNumOr(it.value(), "y", 0)) - 46.0f,
                                static_cast<float>(jsonNumOr(it.value(), "w", 0)),
                                static_cast<float>(jsonNumOr(it.value(), "h", 0)),
                                r != 0 ? " transform: rotate(" + fmtNumber(r) + "deg);" : std::string());
            }
        // Restarted at each rebuild so that the glow ids run from og0 without gaps, as pulse()
        // counts them.
        glowCount = 0;
        if (points.is_object())
            for (auto it = points.begin(); it != points.end(); ++it) {
                float cx = 0, cy = 0;
                if (!centre(it.key(), cx, cy)) continue;
                if (isOpen(it.key())) {
                    out += boardImg(std::string(kFolder) + "gem.png", cx - 20, cy - 20, 40, 40);
                    continue;
                }
                const json entry = jsonAsObject(it.value());
                const double price = jsonNumOr(entry, "price", 0);
                const json& around = jsonMember(entry, "around");
                // A closed point can be bought once at least one neighbour in "around" is open.
                // Without such a neighbour it is drawn with no price and no click area.
                const bool reachable = around.is_array() && std::any_of(around.begin(), around.end(), isOpen);
                const bool priced = reachable && price > 0;
                if (priced && balance >= price)
                    out += "<img id=\"og" + std::to_string(glowCount++) + "\" src=\"web/obfx-glow.png\" style=\"" +
                           boardBox(cx - 38, cy - 38, 76, 76) + "\"/>";
                out += boardImg(std::string(kFolder) + (essence ? "point_red.png" : "point_blue.png"), cx - 10, cy - 10,
                                20, 20);
                // Points the player can't afford stay clickable, with the price in red, because
                // that click leads to the gold offer in pay().
                if (priced) {
                    out += boardText(cx - 26, cy - 30, 52, 15, kBoardFont, balance >= price ? "#25f5ff" : "#ff8f8f",
                                     fmtNumber(price), "center", true);
                    out += hitButton(kBoard * (cx - 14) + 7.9f, kBoard * (cy - 14) + 30.9f, kBoard * 28, kBoard * 28,
                                     "point", it.key(), 1);
                }
            }
    } else if (points.is_object()) {
        // Figures other than the one in progress show gems without click areas, so points can be
        // lit just on the active figure.
        for (auto it = points.begin(); it != points.end(); ++it) {
            float cx = 0, cy = 0;
            if (centre(it.key(), cx, cy)) out += boardImg(std::string(kFolder) + "gem.png", cx - 20, cy - 20, 40, 40);
        }
    }
    out += "<img src=\"web/ob-arrow-l.png\" style=\"" + boxStyle(11.7f, 171.9f, 28.8f, 63.5f, 1) + "\"/>";
    out += hitButton(12.7f, 172.9f, 26.8f, 61.5f, "nav", "-1", 1);
    out += "<img src=\"web/ob-arrow-r.png\" style=\"" + boxStyle(388.8f, 171.9f, 28.8f, 63.5f, 1) + "\"/>";
    out += hitButton(389.8f, 172.9f, 26.8f, 61.5f, "nav", "1", 1);

    // Centres five thumbnails on the shown figure and holds them inside the catalogue. With 20
    // figures, figure 1 starts the strip at 1, figure 10 at 8 and figure 20 at 16. With fewer than
    // five it starts at 1 and the loop stops at n.
    const int first = std::max(1, std::min(std::max(n - 4, 1), f - 2));
    for (int j = 0; j < 5 && first + j <= n; ++j) {
        const int i = first + j;
        const float sx = 23.0f + 97.0f * static_cast<float>(j);
        out += boardImg(std::string(kFolder) + (i == f ? "thumb_frame_sel.png" : "thumb_frame.png"), sx, 363, 97, 97);
        out += boardImg(std::string(kFolder) + "thumb/" + kThumbs[(i - 1) % 10] + ".png", sx + 8, 371, 81, 81,
                        i > active ? " opacity: 0.5;" : "");
        if (i > active) out += "<img src=\"web/ob-lock.png\" style=\"" + boardBox(sx, 363, 97, 97) + "\"/>";
        if (i < active) out += boardText(sx + 6, 365, 16, 16, kBoardFont, "#ffdc4f", "✓", "left", true);
        // Added for locked figures too, so they can be viewed ahead of time.
        out += hitButton(kBoard * sx + 7.9f, kBoard * 363 + 30.9f, kBoard * 97, kBoard * 97, "fig", std::to_string(i), 1);
    }

    out += "<img src=\"web/ob-info.png\" style=\"" + boxStyle(421.1f, 33.9f, 159.8f, 364.9f, 1) + "\"/>";
    // The balance rows span the column's width: the essence label alone
    // takes most of it at a legible size.
    out += textDiv(429.7f, 45.3f, 144.6f, 12, kInfoFont, "#fff45d", "Obsidiana", "left", false, 1, false, "");
    out += textDiv(429.7f, 45.3f, 144.6f, 12, kInfoFont, "#fff45d", fmtNumber(jsonNumOr(props, "heiyaoshiPoint", 0)),
                   "right", true, 1, false, "");
    out += textDiv(429.7f, 59.5f, 144.6f, 12, kInfoFont, "#fff45d", "Essência de obsidiana", "left", false, 1, false,
                   "");
    out += textDiv(429.7f, 59.5f, 144.6f, 12, kInfoFont, "#fff45d", fmtNumber(jsonNumOr(props, "heiyaoshiPoint2", 0)),
                   "right", true, 1, false, "");
    out += "<div style=\"" + boxStyle(435.7f, 76, 130.6f, 0.8f, 1) + " background-color:#25f4ff9e;\"></div>";
    out += textDiv(435.7f, 83.3f, 130.6f, 12, 10.257317f, "#fff35b", "Atributos buff", "center", true, 1, false, "");
    const json buff = jsonAsObject(jsonMember(panelData(), "Buff"));
    for (int k = 0; k < 15; ++k) {
        const float y = 100.8f + 11.77f * static_cast<float>(k);
        const double v = jsonNumOr(buff, std::to_string(kBonuses[k].id), 0);
        // Zero and missing bonuses also get the plus sign, while a negative value brings its own
        // minus.
        const std::string value = (v >= 0 ? "+" : "") + formatDecimals(v, kBonuses[k].decimals);
        out += textDiv(429.7f, y, 92, 11.77f, kInfoFont, "#effaff", kBonuses[k].label, "left", false, 1, false, "");
        out += textDiv(522.2f, y, 52, 11.77f, kInfoFont, "#effaff", value, "left", true, 1, false, "");
    }
    out += textDiv(501.3f, 376.9f, 65, 13, kInfoFont, "#fff45d", "Introdução", "right", true, 1, false,
                   " text-decoration: underline;");
    out += hitButton(501.3f, 375, 65, 16, "intro", "", 1);
    out += hitButton(566, 1, 28, 27, "close", "", 1);
    setRmlById(document, "dyn", out);
}

}  // namespace qz
