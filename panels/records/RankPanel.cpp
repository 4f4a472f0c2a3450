// The experience ranking: its request (or a test file standing in for the
// reply), the podium looks, the row actions and drag scrolling, and the
// markup of the header, podium cards, windowed list and scroll thumb.
#include "panels/records/RankPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/records/PlayerInfo.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/JsonFile.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

struct Box {
    float x, y, w, h;
};
// In first, second, third order, in the panel's dp. The winner's card is centred on the 640 dp
// width (236 + 168 / 2 = 320) and stands 14 dp above the other two.
constexpr Box kPodium[3] = {{236, 66, 168, 166}, {50, 80, 168, 166}, {422, 80, 168, 166}};
constexpr const char* kPodiumNameColours[3] = {"#ffe28a", "#eef3fa", "#f4c39a"};
constexpr float kWindow = 166;  // height of the list window, dp
// Distance between the tops of two rows: a row is 30 dp high and 3 dp of gap follow it.
// innerMarkup() takes the last gap off again when it works out the content height.
constexpr float kPitch = 33;

// A missing key reads as 0, which the callers below take as "no class", since they test for 1 or
// more.
int rankIntOf(const json& object, const char* key) { return clampToInt<int>(jsonNumOr(object, key, 0.0)); }

// The text is cut to the width first and escaped afterwards, so the cut cannot split an escape
// sequence and the width estimate sees the real letters. Colour and alignment go into the style as
// they are, so pass literals.
std::string cellText(const std::string& text, float x, float y, float w, float h, float size, const char* colour,
                     const char* align) {
    return "<div class=\"t\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(size) + "dp; color:" + colour + "; text-align:" + align + ";\">" +
           escRml(ellipsizeText(text, w, size)) + "</div>";
}

// data-id holds the entry's index in the list, not the player's id; action() turns it back into an
// entry. A disabled button differs in its class alone and keeps its data-act, so a press that
// still arrives is answered by action() with a notice. The label is not escaped.
std::string actionButton(const char* label, const char* act, std::size_t index, float x, float y, float w, float h,
                         bool primary, bool disabled) {
    return std::string("<button class=\"btn ") + (disabled ? "off" : primary ? "pri" : "sec") + "\" data-act=\"" +
           act + "\" data-id=\"" + std::to_string(index) + "\" style=\"" + plainBoxStyle(x, y, w, h) +
           " line-height:" + fmtFloat2(h - 1) + "dp; font-size:9.5dp;\">" + label + "</button>";
}

// Three outcomes: a green or grey state for a boolean "online", and no dot at all when the field
// is absent or of another type, so an unknown state is not shown as offline.
std::string onlineDot(const json& entry, float x, float y) {
    auto it = entry.find("online");
    if (it == entry.end() || !it->is_boolean()) return {};
    return std::string("<div class=\"dot ") + (jsonAsBool(*it) ? "on" : "off")
 + "\" style=\"left:" + fmtFloat2(x) +
           "dp; top:" + fmtFloat2(y) + "dp;\"/>";
}

json readFakeRanking(const char* path) { return readJsonTestFile(path, "RANKING:"); }

}  // namespace

// ---- data and actions ----------------------------------------------------------

// The entries' action buttons carry the smallest texts, at 9.5 dp.
float Rank::panelScale() { return readablePanelScale(*this, 9.5f); }

// Puts the panel in its loading state and returns to the top of the list. Opening the panel and
// the refresh button both come through here.
void Rank::requestRanking() {
    loading = true;
    failed = false;
    scroll = 0;
    dirty = true;
    // With the test file set, its content goes through rpc() at once, just as a reply would, and
    // no request is sent. A file that gives a discarded or null value falls through to the real
    // request.
    if (const char* path = testHooks().rankFake.get()) {
        json fake = readFakeRanking(path);
        if (!fake.is_discarded() && !fake.is_null()) {
            rpc("rankGet", true, fake);
            return;
        }
    }
    sendRpc("rankGet", json::array({nullptr, "exp"}));
}

// Rebuilds everything derived from the reply: the entries, the own place and the three podium
// looks. A failed reply also empties the list, so entries from an earlier answer do not stay
// behind the error text.
void Rank::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "rankGet") return;
    loading = false;
    const json& r = unwrapResult(result);
    failed = !ok;
    // Elements that are not objects are dropped here, so the rest of the code can read fields from
    // an entry without checking. The reply's order is kept and is the ranking itself: the place
    // shown is the index plus 1.
    entries = json::array();
    if (ok && r.is_object())
        if (auto data = r.find("data"); data != r.end() && data->is_array())
            for (const json& e : *data)
                if (e.is_object()) entries.push_back(e);
    // The own place is looked up once per reply, not on every drag step.
    ownPlace = 0;
    // The loop ends at the first match because ownPlace then stops being 0. It is counted from 1,
    // so 0 is free to mean that the player is not in the list.
    for (std::size_t i = 0; i < entries.size() && ownPlace == 0; ++i)
        if (isOwn(i)) ownPlace = i + 1;
    if (ok && entries.empty()) SDL_Log("RANKING: resposta sem jogadores (%s)", r.dump().substr(0, 80).c_str());
    // Each slot is marked not ready before anything can skip it. podiumLooks is not cleared, so
    // this flag is what keeps the previous reply's figure from being drawn; check it before
    // reading a look.
    for (std::size_t i = 0; i < 3; ++i) {
        lookReady[i] = false;
        if (i >= entries.size()) continue;
        const json& e = entries[i];
        auto look = e.find("look");
        if (look == e.end() || !look->is_object() || !game) continue;
        Actor actor;
        const std::int64_t id = entryId(i);
        // An entry without a usable id gets -1, -2 or -3 by slot, so the podium figures keep
        // distinct ids that cannot equal a real, positive one.
        actor.id = id > 0 ? id : -static_cast<std::int64_t>(i + 1);
        actor.classId = rankIntOf(e, "classId");
        actor.gender = rankIntOf(e, "gender");
        fillActorFromRecord(*game, actor, *look);
        // The class is tested after the record has been applied. Without one the slot stays not
        // ready, and podiumCard() shows the portrait box in place of the figure.
        if (actor.classId > 0) {
            podiumLooks[i] = actor;
            lookReady[i] = true;
        }
    }
    dirty = true;
}

std::int64_t Rank::entryId(std::size_t index) const {
    // An id past any a player can have (1e308 held to the type's edge would
    // name nobody) counts as none.
    const double id = index < entries.size() ? jsonNumOr(entries[index], "id", 0.0) : 0.0;
    // The bound lies just under the 64-bit limit of about 9.223e18. A NaN fails the comparison too
    // and gives 0. Negative ids pass through, so callers test for less than 1, not for 0.
    return id < 9.2e18 ? clampToInt<std::int64_t>(id) : 0;
}

std::string Rank::entryName(std::size_t index) const {
    const std::string name = index < entries.size() ? jsonStr(entries[index], "name") : std::string();
    return name.empty() ? "???" : name;
}

// The id must be positive before it is compared, otherwise an entry without an id (0) would match
// a local player whose id is still 0.
bool Rank::isOwn(std::size_t index) const {
    const std::int64_t id = entryId(index);
    return id > 0 && game && id == game->player.id;
}

void Rank::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "refresh") {
        requestRanking();
        return;
    }
    // Ends a drag that finishes over a row's button without firing that button. Close and refresh
    // are handled above, so a drag does not hold them back.
    if (drag.moved) return;
    // atoi gives 0 for text that is no number, and the max keeps a negative value from turning
    // into a huge unsigned index.
    const std::size_t index = static_cast<std::size_t>(std::max(0, std::atoi(id.c_str())));
    if (index >= entries.size()) return;
    const std::int64_t target = entryId(index);
    if (target < 1) {
        // A row whose id no player can have (below zero, or past the ids'
        // type) is bad data; one without a player (id 0, none) is a player
        // the service cannot reach now.
        const double id = jsonNumOr(entries[index], "id", 0.0);
        // Written as a negated range so that NaN also lands on the bad data text. For example, -5
        // and 1e300 give kBadDataText, while 0 gives the "Indisponível" notice.
        say(!(id >= 0.0 && id < 9.2e18) ? kBadDataText : "Indisponível no momento. Tente de novo mais tarde.");
        return;
    }
    if (isOwn(index) || !game) return;
    const std::string name = entryName(index);
    if (act == "insp") {
        openPlayerInfo(*game, target, name, 0);
    } else if (act == "msg") {
        game->openPrivateChat(target, name);
    } else if (act == "fr") {
        game->addFriend(target);
        say("Pedido de amizade enviado para " + name + ".");
    } else if (act == "team") {
        game->inviteToGroup(target);
    }
}

// Phase 0 is the press, 2 the release, and other values are moves. A release is first applied as a
// last move, so the final stretch of travel counts.
void Rank::pointer(int phase, float x, float y) {
    if (phase == 0) {
        // The rectangle is the list window in panel dp: 432 - 266 is kWindow. A press outside it
        // is still passed on, flagged as not being on the list.
        drag.press(y, scroll, x >= 22 && x <= 618 && y >= 266 && y <= 432);
        return;
    }
    // contentHeight comes from the last innerMarkup() run, so the scroll limit is that of the list
    // as last rendered. It is negative when the rows fit the window.
    if (drag.move(y, scroll, contentHeight - kWindow)) dirty = true;
    if (phase == 2) drag.release();
}

// ---- view ----------------------------------------------------------------------

std::string Rank::classText(const json& entry) {
    const int classId = rankIntOf(entry, "classId");
    const std::string name = classId >= 1 ? classNameOf(classId) : std::string();
    return name.empty() ? "-" : name;
}

// Emits the frame first and then the image, inset by 2 dp on each side: a 52 dp box holds a 48 dp
// picture. Without a class or a portrait path the empty frame remains and holds the place.
std::string Rank::portraitBox(const json& entry, float x, float y, float size, const std::string& classes) {
    std::string out = "<div class=\"" + classes + "\" style=\"" + plainBoxStyle(x, y, size, size) + "\"/>";
    const int classId = rankIntOf(entry, "classId");
    if (classId >= 1) {
        const std::string path = classPortrait(classId, rankIntOf(entry, "gender"));
        if (!path.empty())
            out += "<img src=\"" + escRml(path) + "\" style=\"" + plainBoxStyle(x + 2, y + 2, size - 4, size - 4) +
                   "\"/>";
    }
    return out;
}

// Text of the tooltip under a podium name. Whether a fashion is worn is decided by the figure's
// own dress code; the record's "dressName" just supplies the wording. A named dress with wings
// reads "Moda: X + asa". An entry without a look object gives an empty note, and podiumCard() then
// leaves the tooltip out.
std::string Rank::fashionNote(std::size_t i) const {
    if (i >= entries.size()) return {};
    auto look = entries[i].find("look");
    if (look == entries[i].end() || !look->is_object()) return {};
    const std::string dressName = jsonStr(*look, "dressName");
    std::string note;
    if (i < 3 && lookReady[i] && !podiumLooks[i].dressResCode.empty())
        note = dressName.empty() ? "Usando uma moda" : "Moda: " + dressName;
    else
        note = "Sem moda (corpo da classe)";
    if (i < 3 && lookReady[i] && !podiumLooks[i].wingResCode.empty()) note += " + asa";
    return note;
}

// The own entry gets a tag in place of the buttons, roughly centred on the space they would fill:
// 148 dp wide as the podium's two by two grid, 227 dp wide as a single line in a row.
std::string Rank::actionButtons(std::size_t i, float x, float y, bool grid) {
    if (i < entries.size() && isOwn(i))
        return "<div class=\"tag\" style=\"" +
               (grid ? plainBoxStyle(x + 44, y + 12, 60, 16) : plainBoxStyle(x + 82, y, 60, 16)) +
               " line-height:16dp;\">Você</div>";
    const bool off = i >= entries.size() || entryId(i) < 1;
    std::string out;
    if (grid) {
        out += actionButton("Inspecionar", "insp", i, x, y, 72, 20, true, off);
        out += actionButton("Mensagem", "msg", i, x + 76, y, 72, 20, false, off);
        out += actionButton("Amigo", "fr", i, x, y + 23, 72, 20, false, off);
        out += actionButton("Equipe", "team", i, x + 76, y + 23, 72, 20, false, off);
    } else {
        out += actionButton("Inspecionar", "insp", i, x, y, 66, 20, true, off);
        out += actionButton("Mensagem", "msg", i, x + 69, y, 60, 20, false, off);
        out += actionButton("Amigo", "fr", i, x + 132, y, 46, 20, false, off);
        out += actionButton("Equipe", "team", i, x + 181, y, 46, 20, false, off);
    }
    return out;
}

// Takes an index into entries, so index 3 is the row labelled 4, and a y relative to the list
// window. The own row's highlight takes precedence over the striping.
std::string Rank::rowRml(std::size_t i, float y) {
    const json& e = entries[i];
    const bool me = isOwn(i);
    std::string out = std::string("<div class=\"row") + (me ? " me" : i % 2 ? " odd" : "") + "\" style=\"" +
                      plainBoxStyle(0, y, 586, 30) + "\"/>";
    out += "<div class=\"pos\" style=\"" + plainBoxStyle(0, y, 36, 30) + " line-height:30.00dp;\">" +
           std::to_string(i + 1) + "</div>";
    out += portraitBox(e, 38, y + 2, 26, "mini");
    out += onlineDot(e, 69, y + 11);
    out += cellText(entryName(i), 82, y, 124, 30, 12, me ? "#7ef0ff" : "#fff2c8", "left");
    out += cellText(classText(e), 210, y, 108, 30, 10, "#b8c8d8", "left");
    out += cellText(fmtNumber(jsonNumOr(e, "level", 0.0)), 318, y, 36, 30, 12, "#ffe8a8", "center");
    out += actionButtons(i, 356, y + 5, false);
    return out;
}

std::string Rank::podiumCard(std::size_t i) {
    const Box& b = kPodium[i];
    const std::string g = "g" + std::to_string(i + 1);
    const std::string medal = "<img src=\"img/rank-medal" + std::to_string(i + 1) + ".png\" style=\"" +
                              plainBoxStyle(b.x - 14, b.y - 20, 60, 60) + "\"/>";
    if (i >= entries.size())
        return "<div class=\"card\" style=\"" + plainBoxStyle(b.x, b.y, b.w, b.h) + "\"/>" + medal +
               cellText("Vago", b.x, b.y + 60, b.w, 18, 12, "#6f7f8f", "center");
    const json& e = entries[i];
    std::string out = "<div class=\"card " + g + (isOwn(i) ? " me" : "") + "\" style=\"" +
                      plainBoxStyle(b.x, b.y, b.w, b.h) + "\"/>";
    // The portrait is a stand-by for a look that is not ready; otherwise the space is left free
    // for the figure that drawOver() paints there.
    if (!lookReady[i]) out += portraitBox(e, b.x + b.w / 2 - 26, b.y + 6, 52, "pf " + g);
    out += onlineDot(e, b.x + b.w - 16, b.y + 8);
    out += medal;
    const std::string note = fashionNote(i);
    // The name and its tooltip sit inside this box, so their coordinates start from its corner.
    // The tooltip is 160 dp wide against the box's 152, and the -4 dp offset keeps the two
    // centred.
    out += "<div class=\"nmw\" style=\"" + plainBoxStyle(b.x + 8, b.y + 62, b.w - 16, 22) + "\">" +
           cellText(entryName(i), 0, 2, b.w - 16, 19, 15, kPodiumNameColours[i], "center") +
           (note.empty() ? std::string()
                         : "<div class=\"mtip\" style=\"left:-4dp; top:22dp; width:" + fmtFloat2(b.w - 8) + "dp;\">" +
                               escRml(note) + "</div>") +
           "</div>";
    out += cellText(classText(e), b.x + 8, b.y + 83, b.w - 16, 13, 10, "#b8c8d8", "center");
    out += "<div class=\"lvl\" style=\"" + plainBoxStyle(b.x + b.w / 2 - 30, b.y + 98, 60, 16) + "\">" +
           escRml("Nível " + fmtNumber(jsonNumOr(e, "level", 0.0))) + "</div>";
    out += actionButtons(i, b.x + 10, b.y + 120, true);
    return out;
}

std::string Rank::topMarkup() {
    std::string out;
    if (!loading && !failed && !entries.empty()) {
        const std::size_t place = ownPlace;
        out += place ? cellText("Sua posição: " + std::to_string(place) + "º", 400, 34, 132, 20, 11, "#7ef0ff", "right")
                     : cellText("Fora do top " + std::to_string(entries.size()), 400, 34, 132, 20, 11, "#9fb4c8",
                                "right");
    }
    // Added before the early return below, so the ranking can be requested again after a failure
    // or an empty answer.
    out += "<button class=\"btn sec\" data-act=\"refresh\" style=\"" + plainBoxStyle(538, 34, 72, 20) +
           " line-height:19dp; font-size:10dp;\">Atualizar</button>";
    if (loading || failed || entries.empty()) {
        out += cellText(loading  ? "Carregando ranking..."
                        : failed ? "Não foi possível carregar o ranking."
                                 : "Sem jogadores no ranking.",
                        0, 140, 640, 20, 13, "#d2e2e2", "center");
        return out;
    }
    for (std::size_t i = 0; i < 3; ++i) out += podiumCard(i);
    // The headings follow rowRml()'s columns shifted by the list's left edge at 22 dp: the name at
    // 82 becomes 104, the class at 210 becomes 232 and the level at 318 becomes 340. Move both
    // together.
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(22, 250, 36, 14) + " text-align:center;\">#</div>";
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(104, 250, 120, 14) + "\">JOGADOR</div>";
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(232, 250, 108, 14) + "\">CLASSE</div>";
    out += "<div class=\"hdr\" style=\"" + plainBoxStyle(340, 250, 36, 14) + " text-align:center;\">NÍVEL</div>";
    return out;
}

std::string Rank::innerMarkup() {
    const std::size_t n = entries.size() >= 4 ? entries.size() - 3 : 0;
    // Ten rows give 33 * 10 - 3 = 327 dp. pointer() reads this value for its scroll limit.
    contentHeight = n ? kPitch * static_cast<float>(n) - 3 : 0;
    // Brings the scroll back in range when a new reply has fewer rows. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow.
    scroll = std::clamp(scroll, 0.0f, std::max(contentHeight - kWindow, 0.0f));
    std::string out;
    if (!loading && !failed && !entries.empty() && n == 0)
        out += cellText("Só há jogadores no pódio por enquanto.", 0, 60, 596, 18, 11, "#6f7f8f", "center");
    // Only the rows over the window: the cost follows the window, not the ranking.
    const std::size_t first = static_cast<std::size_t>(std::max(0.0f, (scroll - 30) / kPitch));
    // With a scroll of 100 the loop starts at row 2, whose bottom is at -4 and is skipped below;
    // rows 3 to 8 are built, and row 9, at 197, ends it.
    for (std::size_t r = first; r < n; ++r) {
        const float y = kPitch * static_cast<float>(r) - scroll;
        if (y > kWindow) break;
        if (y + 30 < 0) continue;
        out += rowRml(r + 3, y);
    }
    if (contentHeight > kWindow) {
        // The thumb covers the share of the content that is in view: 166 * 166 / 327 is about 84
        // dp. The floor of 24 dp applies once the content passes about 1148 dp.
        const float t = std::max(kWindow * kWindow / contentHeight, 24.0f);
        const float top = scroll / std::max(contentHeight - kWindow, 1.0f) * (kWindow - t);
        out += "<div class=\"bar\" style=\"" + plainBoxStyle(590, top, 4, t) + "\"/>";
    }
    return out;
}

// The two markups are rebuilt only after something set dirty. Code that changes what they show has
// to set it, or the window keeps the old content.
void Rank::render() {
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "top", topMarkup());
    setRmlById(document, "inner", innerMarkup());
}

bool Rank::hasDrawOver() { return open && !loading && (lookReady[0] || lookReady[1] || lookReady[2]); }

// Paints the podium figures over the finished document. ox and oy are the panel's origin and s the
// factor from dp to drawing units, so card positions are scaled here by hand.
void Rank::drawOver(float ox, float oy, float s) {
    for (std::size_t i = 0; i < 3 && i < entries.size(); ++i) {
        if (!lookReady[i]) continue;
        const Box& b = kPodium[i];
        float left = 0, right = 0, top = 0, bottom = 0;
        prepareCharacterLook(podiumLooks[i], left, right, top, bottom);
        // Fits the figure into 98 dp of height and 124 dp of width, whichever is tighter: bounds
        // 200 high and 100 wide give min(0.49, 1.24) = 0.49. The inner max calls avoid dividing by
        // zero on empty bounds.
        const float k = std::clamp(
            std::min(98.0f / std::max(bottom - top, 1.0f), 124.0f / std::max(right - left, 1.0f)), 0.2f, 0.9f);
        // Centres the figure's bounds on the card and puts their bottom edge 60 dp below the
        // card's top, just above the name box at 62.
        drawCharacterLook(podiumLooks[i], ox + (b.x + b.w / 2 - (left + right) / 2 * k) * s,
                          oy + (b.y + 60 - k * bottom) * s, k * s, 0);
    }
}

}  // namespace qz
