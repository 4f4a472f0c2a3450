/*
 * Draws a card-collecting and duelling window and turns its clicks into requests of one remote
 * method, told apart by their "act" field. A click either changes local view state (tab, page) and
 * marks the panel dirty, or sends a request and waits. Each accepted answer replaces the whole
 * stored state and marks the panel dirty, and the next render rebuilds the body from that state.
 * The drawing code reads the state without changing it and corrects just the page numbers. Results
 * and balances come from the answers, so nothing is worked out ahead of them.
 */
#include "panels/minigames/Cartas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Used both to send and to recognise the answers in rpc, so the two cannot drift apart.
constexpr const char* kMethod = "cartasMonstros";
constexpr const char* kSound = "coleta_fim.wav";
// Measured on the game's clock, like the time a message stays up.
constexpr double kRefreshSeconds = 60.0;
constexpr double kMessageSeconds = 7.0;
// Ten rows at 30 dp steps end at 373 dp, just above the page buttons at 380.
constexpr int kAlbumsPerPage = 10;
// Two rows of seven; renderDeck's column and row arithmetic relies on seven per row.
constexpr int kCardsPerPage = 14;
// The least font size of the body: the card faces and footnotes are drawn
// smaller, and this is what reads at 9 px on the small window's scale of
// the 760 dp wide window, so the panel is enlarged for it on larger ones.
constexpr float kTextFloorDp = 8.85f;

// A member, or one shared null when the value is not an object or lacks it
// (never inserts, so reading a state leaves it as the service sent it).
// A number truncated toward zero into the 64-bit range; 0 for NaN.
long long truncated(double v) {
    // NaN is the one value that differs from itself. It has to go first, since it would pass both
    // range tests and reach the cast.
    if (!(v == v)) return 0;
    // The limits lie just inside the 64-bit range (about 9.22e18), because casting a double
    // outside it is undefined. Values past them jump to the extreme.
    if (v >= 9.2e18) return std::numeric_limits<long long>::max();
    if (v <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

// The decimal value of the id's leading digits (a sign allowed), 0 without
// any, saturating at the 64-bit range.
std::int64_t leadingNumber(const std::string& id) {
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

// Clamps before narrowing, so a large id cannot wrap round: "-1" gives -1, "abc" gives 0 and
// "3000000000" gives 2147483647.
int leadingInt(const std::string& id) {
    const std::int64_t v = leadingNumber(id);
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Fixes the options this panel's texts share, leaving box, size, colour, text and alignment to the
// call. Text stays on one line unless wrap is passed.
std::string tx(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
               const char* align, bool bold, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

// A missing field is shown as 0, so the labels built from it stay complete.
std::string num(const json& obj, const char* key) { return fmtNumber(jsonNumOr(obj, key, 0)); }

// Anything but an array counts as empty, which lets the loops index their list without a check of
// their own.
std::size_t countOf(const json& value) { return value.is_array() ? value.size() : 0; }

// A page held to [0, last page] for `count` entries shown `perPage` at a time;
// returns the page count.
int clampPage(int& page, std::size_t count, int perPage) {
    // Rounds up: 21 entries at 10 a page make 3 pages. No entries still make one page, so the
    // label reads "1/1" and the clamp below has a valid range.
    const int pages = std::max<int>(1, static_cast<int>((count + perPage - 1) / perPage));
    // Changes the caller's page. This is where a page moved past the end, or left behind by a list
    // that shrank, comes back into range.
    page = std::clamp(page, 0, pages - 1);
    return pages;
}

// Silver first when there is any, then "NAME xN" for each item, with ", "
// only between two parts.
std::string rewardText(const json& reward) {
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    const double silver = jsonNumOr(reward, "prata", 0);
    // Silver of 0 is left out altogether, so a reward of nothing gives an empty text, which
    // opponentPrize tests for.
    if (silver > 0) add(fmtThousands(silver) + " Prata");
    const json& items = jsonMember(reward, "items");
    if (items.is_array())
        for (const json& it : items) add(jsonStr(it, "name") + " x" + num(it, "n"));
    return out;
}

// An opponent's prize: the reward, then its dust after " + " (the dust alone
// when the reward is empty).
std::string opponentPrize(const json& opponent) {
    const std::string reward = rewardText(jsonObjectAt(opponent, "reward"));
    // The dust is named even when it is 0, so the prize text is never empty.
    const std::string dust = num(opponent, "dust") + " pó";
    return reward.empty() ? dust : reward + " + " + dust;
}

// An array entry truncated to an integer, 0 when missing or not a number.
long long entryInt(const json& list, std::size_t i) {
    if (!list.is_array() || i >= list.size()) return 0;
    return static_cast<long long>(jsonAsInt64(list[i], 0));
}

// The card with its name shortened to what the face's name line holds once
// its font is raised to the floor (which also puts attack and defence on a
// line each).
json legibleCard(const json& card, float w) {
    // Writing a name into a null value would turn it into an object, and into a number or text
    // would throw, so anything but an object is handed on as it came.
    if (!card.is_object()) return card;
    // The face is designed 90 dp wide and its measures scale with the width. At 90 the name has
    // (90 - 14) / 1.15, about 66 dp, at size 8.85; at 70 about 51 dp, still at 8.85, since the
    // scaled size of 6.6 is under the floor.
    const float t = w / 90.0f;
    json copy = card;
    // The estimate is of regular glyphs: the face writes its name in bold.
    constexpr float kBoldWidth = 1.15f;
    copy["name"] = ellipsizeText(jsonStr(card, "name"), (w - 14 * t) / kBoldWidth, std::max(8.5f * t, kTextFloorDp));
    return copy;
}

// The first three places get their own colours; any other number, including the 0 of a missing
// place, gets the plain one.
const char* placeColour(long long place) {
    switch (place) {
        case 1: return "#ffd84a";
        case 2: return "#dfe6f0";
        case 3: return "#e8a060";
        default: return "#c8d8c0";
    }
}

}  // namespace

Cartas::Cartas() = default;
Cartas::~Cartas() = default;

std::shared_ptr<SysPanel> Cartas::makePanel() { return std::make_shared<Cartas>(); }

// Every request leaves through here. Anything but an object is replaced by an empty one, so that
// the album can be added by key.
void Cartas::send(json args) {
    if (!args.is_object()) args = json::object();
    // The album on view goes along with each request, whatever its act. It is left out while none
    // is known, and rpc then takes the selection from the answer.
    if (selAlbum != 0) args["map"] = selAlbum;
    // The method receives a list with one object in it.
    sendRpc(kMethod, json::array({std::move(args)}));
}

// Asks for a fresh state and restarts the refresh clock, so render does not ask again at once.
// Marking the panel dirty draws the loading line, or the state from last time, before the answer
// comes.
void Cartas::opened() {
    send({{"act", "info"}});
    lastRefresh = game ? game->gameTime : 0.0;
    dirty = true;
}

// Tab and page changes need no request and just mark the panel dirty; the other acts send, and the
// redraw follows from the answer. An unknown act does nothing.
void Cartas::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = id;
        dirty = true;
    } else if (act == "alb") {
        // Must be set before send, which reads it to name the wanted album. The right-hand card
        // changes when the answer arrives.
        selAlbum = leadingInt(id);
        send({{"act", "info"}});
    } else if (act == "albpage") {
        // The id is the step, "-1" or "1". The lower end is held here; the upper end depends on
        // the list and is held by clampPage while drawing.
        albumPage = std::max(0, albumPage + leadingInt(id));
        dirty = true;
    } else if (act == "deckpage") {
        deckPage = std::max(0, deckPage + leadingInt(id));
        dirty = true;
    } else if (act == "claim") {
        send({{"act", "album"}, {"map", selAlbum}});
    } else if (act == "craft") {
        // Card ids are 64-bit, so they are read with leadingNumber; leadingInt would cut large
        // ones down to the int limit.
        send({{"act", "craft"}, {"id", leadingNumber(id)}});
    } else if (act == "dust") {
        send({{"act", "dust"}});
    } else if (act == "toggle") {
        send({{"act", "toggle"}, {"id", leadingNumber(id)}});
    } else if (act == "autodeck") {
        send({{"act", "autodeck"}});
    } else if (act == "duel") {
        // The opponent stays text: it is a listed opponent's key or the fixed "pvp" of the player
        // challenge.
        send({{"act", "duel"}, {"opp", id}});
    } else if (act == "play") {
        // The id is the card's position in the hand as last drawn, not a card id. The sound plays
        // at once, without waiting for the answer.
        send({{"act", "play"}, {"idx", leadingInt(id)}});
        if (game) game->playSfx(kSound, 0.4f);
    } else if (act == "leave") {
        send({{"act", "leave"}});
    }
}

// Takes answers to this panel's method. A failed call or an answer of another shape leaves the
// stored state alone, so the window keeps showing the last good one.
void Cartas::rpc(const std::string& method, bool ok, const json& result) {
    if (method != kMethod) return;
    if (!ok) {
        say("As Cartas não responderam. Tente de novo.");
        return;
    }
    const json& state = unwrapResult(result);
    // The album list marks a full state. renderBody makes the same test, so a partial answer
    // stored here would bring back the loading line.
    if (!state.is_object() || !state.contains("albums")) return;
    // Replaced whole, not merged: a part absent from the new answer disappears, which is how the
    // duel view ends once an answer carries no duel.
    data = state;
    // The selection follows the album actually delivered, which need not be the one asked for, so
    // the highlighted row matches the card on the right.
    if (const json& album = jsonMember(data, "album"); album.is_object()) selAlbum = jsonIntField(album, "map", 0);
    // While a duel exists, each answer brings its tab to the front, also when the player had moved
    // to another one.
    if (jsonMember(data, "duel").is_object()) tab = "duel";
    const std::string msg = jsonStr(data, "msg");
    if (!msg.empty()) {
        lastMsg = msg;
        // Stores the moment the message expires; render compares it with the clock, so no timer is
        // needed.
        toastUntil = (game ? game->gameTime : 0.0) + kMessageSeconds;
        say(msg);
        // An answer without "ok" counts as accepted. A refusal shows its message but plays no
        // sound.
        const bool refused = !jsonBool(data, "ok", true);
        if (!refused && game) game->playSfx(kSound, 0.7f);
    }
    dirty = true;
}

// The refresh and the message run on every call, because they depend on time alone; the body is
// rebuilt only when something marked it dirty.
void Cartas::render() {
    const double now = game ? game->gameTime : 0.0;
    // No refresh during a duel. The time is noted before sending, so a slow or lost answer does
    // not cause another request on the next call; the next try comes after a full interval.
    if (now - lastRefresh > kRefreshSeconds && !jsonMember(data, "duel").is_object()) {
        lastRefresh = now;
        send({{"act", "info"}});
    }
    if (document) {
        const bool show = now < toastUntil && !lastMsg.empty();
        setPropertyById(document, "toast", "display", show ? "block" : "none");
        if (show) setRmlById(document, "toast", escRml(lastMsg));
    }
    if (!dirty) return;
    dirty = false;
    // Several texts are written smaller than the floor, such as the 8 dp album level, and pass
    // through the floor here on the way into the document.
    if (document) setRmlById(document, "dyn", withFontFloor(renderBody(), kTextFloorDp));
}

float Cartas::panelScale() { return readablePanelScale(*this, kTextFloorDp); }

// Not const because the album and deck views correct their page numbers as they draw.
std::string Cartas::renderBody() {
    // Placed before the check on the data, so the window can be closed while it is still loading.
    std::string out = hitButton(722, 2, 34, 30, "close", "", 1.0f);
    if (!data.is_object() || !data.contains("albums")) {
        out += tx(180, 200, 400, 30, 14, "#e0f6e0", "Embaralhando as cartas...", "center", true);
        return out;
    }
    out += renderHeader();
    if (tab == "album")
        out += renderAlbums();
    else if (tab == "deck")
        out += renderDeck();
    else if (tab == "duel")
        out += jsonMember(data, "duel").is_object() ? renderDuel() : renderOpponents();
    else
        out += renderRanking();
    return out;
}

std::string Cartas::renderHeader() const {
    // The first text of each pair is the id sent by the "tab" act and compared with the current
    // tab; renderBody tests for the same names.
    static const char* const kTabs[4][2] = {{"album", "Álbuns"}, {"deck", "Baralho"}, {"duel", "Duelo"}, {"rank", "Ranking"}};
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += cardButton(22 + 88.0f * i, 41, 84, 24, tab == kTabs[i][0] ? "pri" : "sec", kTabs[i][1], "tab", kTabs[i][0],
                          11);
    // The dust balance beside the tabs, the day's drops and finished albums
    // on two lines at the right: one line of all three does not fit at a
    // size a player reads.
    out += imgBoxStyle("img/sistemas/icon-cartas.png", 382, 41, 24, 24, "");
    out += tx(410, 44, 176, 18, 11, "#e8d8ff", "Pó de Carta: " + num(data, "po"), "left", true);
    out += tx(590, 38, 148, 14, 11, "#cfe8d0", "Cartas hoje: " + num(data, "drops") + "/" + num(data, "dropsMax"),
              "right", false);
    out += tx(590, 53, 148, 14, 11, "#cfe8d0", "Álbuns completos: " + num(data, "albumsDone"), "right", false);
    return out;
}

// The list of albums is on the left and the chosen album on the right. They come from different
// parts of the state: "albums" has one summary per row, "album" the cards of one.
std::string Cartas::renderAlbums() {
    const json& albums = jsonMember(data, "albums");
    const std::size_t n = countOf(albums);
    const int pages = clampPage(albumPage, n, kAlbumsPerPage);
    std::string out = cardDiv(20, 70, 236, 338, "", "");
    for (int i = 0; i < kAlbumsPerPage; ++i) {
        // Position in the full list: with 23 albums, page 2 draws entries 20 to 22 and stops at
        // the fourth row.
        const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(kAlbumsPerPage) * albumPage;
        if (at >= n) break;
        const json& entry = albums[at];
        const float y = 76 + 30.0f * i;
        const int map = jsonIntField(entry, "map", 0);
        const bool selected = map == selAlbum;
        out += cardDiv(26, y, 224, 27, selected ? "green" : "dim", selected ? "border: 1dp #9fffb0;" : "");
        if (const std::string icon = jsonStr(entry, "icon"); !icon.empty())
            out += imgBoxStyle(iconImagePath(icon), 29, y + 2, 23, 23, "");
        out += tx(56, y + 1, 140, 14, 9.5f, "#ffffff", jsonStr(entry, "name"), "left", true);
        out += tx(56, y + 14, 140, 12, 8, "#a8c8b0", "Nível " + num(entry, "lv"), "left", false);
        // A claimed album shows "OK"; an open one shows its count, in yellow once it is full and
        // the prize can be fetched: 5 of 5 is yellow, 4 of 5 grey.
        if (jsonKeyIsSet(entry, "claimed")) {
            out += tx(196, y + 6, 50, 16, 10, "#9fffb0", "OK", "right", true);
        } else {
            const double have = jsonNumOr(entry, "have", 0), total = jsonNumOr(entry, "total", 0);
            out += tx(196, y + 6, 50, 16, 10, have >= total ? "#ffe27a" : "#e0e0e0",
                      fmtNumber(have) + "/" + fmtNumber(total), "right", true);
        }
        // Laid over the whole row after its contents, so a click anywhere on it selects the album.
        // The id is the number that action() reads back.
        out += hitButton(26, y, 224, 27, "alb", std::to_string(map), 1.0f);
    }
    out += cardButton(30, 380, 30, 20, albumPage == 0 ? "off" : "sec", "<", "albpage", "-1", 10);
    out += tx(64, 381, 148, 18, 9.5f, "#cfe8d0",
              "Página " + std::to_string(albumPage + 1) + "/" + std::to_string(pages), "center", false);
    out += cardButton(216, 380, 30, 20, albumPage < pages - 1 ? "sec" : "off", ">", "albpage", "1", 10);

    out += cardDiv(264, 70, 476, 338, "", "");
    const json& album = jsonMember(data, "album");
    // Until an album is delivered, the right-hand card stays blank and the list still works.
    if (!album.is_object()) return out;
    out += tx(276, 76, 300, 18, 13, "#ffe9a8", "Álbum: " + jsonStr(album, "name"), "left", true);
    out += tx(576, 78, 154, 16, 9.5f, "#cfe8d0", "monstros de nível até " + num(album, "lv"), "right", false);
    const json& cards = jsonMember(album, "cards");
    const std::size_t s = countOf(cards);
    // Up to five cards are 80 dp wide; more are narrowed to 70 so that six still fit the card.
    const float u = s > 5 ? 70.0f : 80.0f;
    // Centres the row in 464 dp, with gaps of 6. Five cards take 4 x 6 + 5 x 80 = 424, leaving 20
    // on each side, so the first starts at 290; six take 450 and start at 277.
    const float firstX = 270 + (464 - ((static_cast<float>(s) - 1) * 6 + static_cast<float>(s) * u)) / 2;
    // A face is 1.4 times as high as it is wide, so the row ends at 212 for 80 dp cards and at 198
    // for 70. The craft buttons and the prize lines hang from this value.
    const float bottom = 100 + 1.4f * u;
    const double dust = jsonNumOr(data, "po", 0);
    const json& costs = jsonObjectAt(data, "craftCost");
    bool complete = true;
    for (std::size_t j = 0; j < s; ++j) {
        const json& card = cards[j];
        const float x = firstX + (u + 6) * static_cast<float>(j);
        const int copies = jsonIntField(card, "n", 0);
        // One card without a copy is enough to keep the prize button dimmed.
        if (copies < 1) complete = false;
        out += cardFace(legibleCard(card, u), x, 100, u, copies > 0, copies >= 2 ? "x" + std::to_string(copies) : "",
                        true);
        // A card already owned needs no craft button, so the rest of the step is for missing ones.
        if (copies > 0) continue;
        const int rarity = jsonIntField(card, "rar", 0);
        // Costs are listed by rarity, with the number as a text key: rarity 3 looks up "3". A
        // rarity without an entry costs 0 here.
        const long long cost = truncated(jsonNumOr(costs, std::to_string(rarity), 0));
        out += cardButton(x, bottom + 4, u, 18, dust >= static_cast<double>(cost) ? "sec" : "off",
                          "Fabricar " + std::to_string(cost), "craft", std::to_string(jsonInt64Field(card, "id")), 8.5f);
    }
    out += tx(276, bottom + 30, 300, 14, 10, "#e8d8a0", "PRÊMIO DO ÁLBUM COMPLETO", "left", true);
    out += tx(276, bottom + 46, 300, 14, 9.5f, "#fff2d0", rewardText(jsonObjectAt(album, "reward")), "left", false);
    const bool claimed = jsonKeyIsSet(album, "claimed");
    // The button is green just when the album is complete and unclaimed. In the label, claimed is
    // tested first, so a fetched prize does not read as available again.
    out += cardButton(590, bottom + 32, 140, 28, complete && !claimed ? "grn" : "off",
                      claimed ? "Prêmio pego" : complete ? "Pegar prêmio" : "Falta carta", "claim", "", 11);
    out += tx(276, 372, 300, 30, 9, "#a8c8b0",
              "Cartas caem dos monstros desse mapa (o chefe dá a épica). 5 álbuns = Colecionador de Cartas; 20 = Lenda "
              "das Cartas.",
              "left", false, true);
    if (jsonNumOr(data, "dupes", 0) > 0)
        out += cardButton(590, 374, 140, 26, "pri", "Repetidas: +" + num(data, "dupeDust") + " pó", "dust", "", 10);
    else
        out += cardButton(590, 374, 140, 26, "off", "Sem repetidas", "dust", "", 10);
    return out;
}

// Tells whether a card id is listed in the deck. A missing deck, or one that is not a list, holds
// no card.
bool Cartas::inDeck(std::int64_t id) const {
    const auto it = data.find("deck");
    if (it == data.end() || !it->is_array()) return false;
    for (const json& entry : *it) {
        if (!entry.is_number()) continue;  // the deck lists numbers only; anything else marks nothing
        const double v = jsonAsDouble(entry);
        // Whole numbers are compared as integers, since a double cannot tell ids above 2^53 apart.
        // A fractional entry is truncated first, so 12.7 matches card 12, and infinities and NaN
        // match nothing.
        if (entry.is_number_float() ? std::isfinite(v) && std::trunc(v) == static_cast<double>(id)
                                    : jsonAsInt64(entry, 0) == id)
            return true;
    }
    return false;
}

// Shows the owned cards a page at a time and marks those in the deck. A click sends a toggle, and
// the marks change with the answer's deck list.
std::string Cartas::renderDeck() {
    const json& own = jsonMember(data, "own");
    const std::size_t m = countOf(own);
    const int pages = clampPage(deckPage, m, kCardsPerPage);
    const std::size_t inList = countOf(jsonMember(data, "deck"));
    std::string out = tx(24, 70, 460, 16, 11, "#ffe9a8",
                         "Toque numa carta para pôr ou tirar do baralho (" + std::to_string(inList) + "/" +
                             num(data, "deckSize") + ")",
                         "left", true);
    for (int i = 0; i < kCardsPerPage; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(kCardsPerPage) * deckPage;
        if (at >= m) break;
        const json& card = own[at];
        // Seven columns 102 dp apart and two rows 148 apart: the card at i = 9 is in column 2 of
        // the second row, at x 228 and y 240.
        const float x = 24 + 102.0f * static_cast<float>(i % 7), y = 92 + 148.0f * static_cast<float>(i / 7);
        const std::int64_t id = jsonInt64Field(card, "id");
        const bool chosen = inDeck(id);
        // The frame goes in before the face, so the card is drawn over it. It reaches 4 dp beyond
        // the card and down past the "NO BARALHO" strip.
        if (chosen)
            out += "<div class=\"sel\" style=\"" + boxStyle(x - 4, y - 4, 92, 145, 1.0f) + "border-color:#9fffb0;\"></div>";
        const int copies = jsonIntField(card, "n", 0);
        out += cardFace(legibleCard(card, 84), x, y, 84, true, copies >= 2 ? "x" + std::to_string(copies) : "", true);
        if (chosen)
            out += "<div class=\"tp\" style=\"" + boxStyle(x + 6, y + 123, 72, 14, 1.0f) +
                   "line-height:14dp; font-size:8dp; background-color:#1f9a3c;\">NO BARALHO</div>";
        // Covers the face, which is 84 x 1.4 = 117.6 dp high, and leaves out the strip below it.
        out += hitButton(x, y, 84, 118, "toggle", std::to_string(id), 1.0f);
    }
    if (m == 0)
        out += tx(120, 200, 520, 60, 12, "#e0f0e0",
                  "Você ainda não tem cartas. Vença monstros: cada um pode soltar a própria carta!", "center", true, true);
    out += cardDiv(20, 392, 720, 44, "", "");
    out += cardButton(28, 400, 26, 20, deckPage == 0 ? "off" : "sec", "<", "deckpage", "-1", 10);
    out += tx(56, 401, 60, 18, 9.5f, "#cfe8d0", std::to_string(deckPage + 1) + "/" + std::to_string(pages), "center",
              false);
    out += cardButton(118, 400, 26, 20, deckPage < pages - 1 ? "sec" : "off", ">", "deckpage", "1", 10);
    out += tx(154, 396, 440, 14, 9, "#e8d8ff", "Força = ATQ + DEF/2. Vantagem de tipo: +3.  LÍD: +1 sempre.", "left",
              true);
    out += tx(154, 411, 440, 14, 8.5f, "#cfe8d0", "BES > PLA > MEC > BES     DEM > HUM > DRA > DEM", "left", false);
    out += cardButton(600, 400, 130, 26, "pri", "Montar automático", "autodeck", "", 10);
    return out;
}

// The state's opponents stand in a row on top, with the challenge to another player and the rules
// below. Both kinds of fight use the act "duel" and differ in the id they send.
std::string Cartas::renderOpponents() const {
    std::string out;
    const json& opponents = jsonMember(data, "opponents");
    for (std::size_t i = 0; i < countOf(opponents); ++i) {
        const json& o = opponents[i];
        // Cards 236 wide every 242 dp: three of them start at 20, 262 and 504 and end at 740, in
        // line with the right edge of the cards below.
        const float x0 = 20 + 242.0f * static_cast<float>(i);
        out += cardDiv(x0, 72, 236, 196, "", "");
        out += imgBoxStyle("img/sistemas/carta-verso.png", x0 + 10, 82, 60, 84, "");
        if (const std::string icon = jsonStr(o, "icon"); !icon.empty()) {
            // A dark plate behind the icon, centred on the card back; the icon sits inside it with
            // a margin of 2 dp.
            out += "<div style=\"" + boxStyle(x0 + 16, 100, 48, 48, 1.0f) +
                   "border-radius:6dp; background-color:#00000099;\"></div>";
            out += imgBoxStyle(iconPath(icon), x0 + 18, 102, 44, 44, "");
        }
        out += tx(x0 + 78, 82, 150, 18, 12.5f, "#ffe9a8", jsonStr(o, "name"), "left", true);
        out += tx(x0 + 78, 102, 150, 60, 9.5f, "#e0f0e0", jsonStr(o, "text"), "left", false, true);
        // Two lines: a reward of silver and an item does not fit one.
        out += tx(x0 + 10, 172, 216, 28, 9.5f, "#ffe27a",
                  "Vitória: " + opponentPrize(o), "left", true, true);
        if (jsonKeyIsSet(o, "first"))
            out += tx(x0 + 10, 203, 216, 14, 9, "#9fffb0", "1ª vitória do dia: + 1 carta de bônus", "left", false);
        out += cardButton(x0 + 48, 230, 140, 28, "grn", "Duelar", "duel", jsonStr(o, "k"), 12);
    }
    out += cardDiv(20, 276, 476, 130, "", "");
    out += tx(32, 284, 300, 18, 12.5f, "#ffe9a8", "Desafiar outro jogador", "left", true);
    out += tx(32, 304, 452, 44, 9.5f, "#e0f0e0",
              "Você enfrenta o baralho de um jogador de pontuação parecida. Vitória +20 pontos, derrota -10. Prêmio de "
              "40.000 Prata + 3 pó nas 5 primeiras vitórias do dia.",
              "left", false, true);
    out += tx(32, 352, 300, 16, 11, "#ffe27a",
              "Seus pontos: " + num(data, "rating") + "   (" + num(data, "w") + "V " + num(data, "l") + "D)", "left", true);
    out += tx(32, 372, 300, 16, 9.5f, "#cfe8d0",
              "Vitórias hoje: Taverna " + num(data, "npcWins") + "/" + num(data, "npcWinsMax") + "  ·  Jogadores " +
                  num(data, "pvpWins") + "/" + num(data, "pvpWinsMax"),
              "left", false);
    // The fixed id "pvp" takes the place of an opponent's key.
    out += cardButton(340, 356, 146, 30, "pri", "Desafiar", "duel", "pvp", 12);
    out += cardDiv(504, 276, 236, 130, "", "");
    out += tx(516, 284, 214, 16, 11.5f, "#ffe9a8", "Como funciona", "left", true);
    out += tx(516, 302, 214, 100, 9, "#e0f0e0",
              "Melhor de 5 rodadas com 5 cartas do seu baralho. Antes de cada rodada você vê o TIPO da carta do oponente: "
              "escolha uma que tenha vantagem! Força = ATQ + DEF/2 (+3 com vantagem).",
              "left", false, true);
    return out;
}

// Called when the state holds a duel. The score, the opponent's next type, the last round and the
// log are drawn in any phase; the lower part is either the result or the hand.
std::string Cartas::renderDuel() const {
    const json& d = jsonMember(data, "duel");
    const bool over = jsonKeyIsSet(d, "over");
    std::string out = cardDiv(20, 70, 720, 40, "", "");
    out += tx(32, 74, 260, 16, 12, "#ffe9a8", "Duelo contra " + jsonStr(d, "oppName"), "left", true);
    out += tx(32, 91, 260, 14, 9.5f, "#cfe8d0", over ? "Fim do duelo" : "Rodada " + num(d, "round") + " de 5", "left",
              false);
    // The score is a list of two, shown in its order; a missing entry reads as 0.
    const json& score = jsonMember(d, "score");
    out += tx(300, 74, 160, 30, 22, "#ffffff",
              std::to_string(entryInt(score, 0)) + "  x  " + std::to_string(entryInt(score, 1)), "center", true);
    out += tx(460, 80, 270, 18, 10, "#cfe8d0", "Você  ·  primeiro a 3 vitórias", "right", false);

    out += cardDiv(20, 116, 200, 190, "", "");
    out += tx(30, 122, 180, 16, 10.5f, "#ffd0d0", "Oponente vai jogar:", "left", true);
    const int nextRace = jsonIntField(d, "nextCls", 0);
    // Shows the type of the coming card and not the card itself. With the duel over, or no type
    // given, the place stays empty.
    if (!over && nextRace > 0) {
        out += imgBoxStyle("img/sistemas/carta-verso.png", 40, 144, 80, 112, "");
        out += raceBadge(nextRace, 128, 180, 80, 26, 11);
        out += tx(124, 210, 92, 30, 9, "#ffe9a8", jsonStr(d, "nextClsName"), "center", true);
    }
    out += tx(30, 266, 180, 30, 8.5f, "#cfe8d0", "Cartas na mão dele: " + num(d, "oppLeft"), "left", false);

    out += cardDiv(226, 116, 300, 190, "", "");
    // There is no last round before the first card is played, and the hint to choose one takes its
    // place.
    if (const json& last = jsonMember(d, "last"); last.is_object()) {
        // 1 or more is a win and below 0 a loss. 0 is a draw, and so is a missing value.
        const int win = jsonIntField(last, "win", 0);
        out += win >= 1  ? tx(236, 122, 280, 16, 11, "#9fffb0", "Você venceu a rodada!", "center", true)
               : win < 0 ? tx(236, 122, 280, 16, 11, "#ff9a8a", "Você perdeu a rodada", "center", true)
                         : tx(236, 122, 280, 16, 11, "#ffe9a8", "Empate", "center", true);
        out += cardFace(legibleCard(jsonObjectAt(last, "mine"), 90), 250, 144, 90, true, "", true);
        out += cardFace(legibleCard(jsonObjectAt(last, "theirs"), 90), 412, 144, 90, true, "", true);
        out += tx(344, 190, 64, 24, 13, "#ffffff", num(last, "a") + " x " + num(last, "b"), "center", true);
        // The two advantages are separate flags, so one, both or neither may be shown, each under
        // its own card.
        if (jsonKeyIsSet(last, "advMe")) out += tx(236, 272, 140, 14, 8.5f, "#9fffb0", "sua vantagem +3", "center", true);
        if (jsonKeyIsSet(last, "advOp")) out += tx(390, 272, 130, 14, 8.5f, "#ff9a8a", "vantagem dele +3", "center", true);
    } else {
        out += tx(236, 190, 280, 40, 11, "#e0f0e0", "Escolha uma carta da sua mão embaixo.", "center", true, true);
    }

    out += cardDiv(532, 116, 208, 190, "", "");
    out += tx(542, 122, 190, 16, 10.5f, "#ffe9a8", "Rodadas", "left", true);
    // The row follows the entry's position, so an entry that is not text leaves a gap. Five rounds
    // fit: the fifth starts at 262 and ends at 290, inside the card's end at 306.
    if (const json& log = jsonMember(d, "log"); log.is_array())
        for (std::size_t k = 0; k < log.size(); ++k)
            if (log[k].is_string())
                out += tx(542, 142 + 30.0f * static_cast<float>(k), 190, 28, 8, "#e0f0e0", jsonAsString(log[k]),
                          "left", false, true);

    // A finished duel shows its result in place of the hand and returns, so there are no cards
    // left to click. A result other than "win" or "loss" is shown as a draw.
    if (over) {
        const std::string result = jsonStr(d, "result");
        out += cardDiv(20, 312, 720, 96, result == "win" ? "green" : result == "loss" ? "red" : "", "");
        out += result == "win"    ? tx(30, 320, 700, 26, 18, "#9fffb0", "VITÓRIA!", "center", true)
               : result == "loss" ? tx(30, 320, 700, 26, 18, "#ff9a8a", "Derrota", "center", true)
                                  : tx(30, 320, 700, 26, 18, "#ffe9a8", "Empate", "center", true);
        out += tx(40, 350, 680, 30, 10, "#ffffff", jsonStr(d, "rewardText"), "center", false, true);
        out += cardButton(310, 380, 140, 24, "pri", "Voltar", "leave", "", 11);
        return out;
    }
    const json& hand = jsonMember(d, "hand");
    const std::size_t q = countOf(hand);
    // Centres the hand on 380, the middle of the window: five cards of 76 with gaps of 10 take 420
    // dp and start at 170. The step of 86 below is a card and its gap.
    const float start = 380 - ((static_cast<float>(q) - 1) * 10 + static_cast<float>(q) * 76) / 2;
    for (std::size_t k = 0; k < q; ++k) {
        const float x = start + 86.0f * static_cast<float>(k);
        out += cardFace(legibleCard(hand[k], 76), x, 312, 76, true, "", true);
        // The hit area is the size of the face, 76 x 1.4 = 106.4 high. It sends the position in
        // the hand, which the "play" act passes on as the index.
        out += hitButton(x, 312, 76, 106.4f, "play", std::to_string(k), 1.0f);
    }
    // Giving up sends the same "leave" act as the return button after the end.
    out += cardButton(660, 410, 76, 22, "sec", "Desistir", "leave", "", 9.5f);
    return out;
}

// Lists the best players on the left and the player's own points on the right. The points come
// from the same fields as in the duel tab.
std::string Cartas::renderRanking() const {
    std::string out = cardDiv(20, 72, 460, 336, "", "");
    out += tx(32, 78, 300, 18, 13, "#ffe9a8", "Melhores duelistas", "left", true);
    const json& top = jsonMember(data, "top");
    for (std::size_t b = 0; b < countOf(top); ++b) {
        const json& row = top[b];
        // Rows every 30 dp from 102: a tenth one ends at 398, inside the card's end at 408.
        const float y = 102 + 30.0f * static_cast<float>(b);
        const bool me = jsonKeyIsSet(row, "me");
        out += cardDiv(28, y, 444, 26, me ? "green" : "dim", "");
        const long long place = truncated(jsonNumOr(row, "pos", 0));
        // Written out by hand because the place number needs the "num" class, which tx does not
        // offer.
        out += "<div class=\"tx num\" style=\"" + boxStyle(32, y + 3, 26, 20, 1.0f) +
               "line-height:20dp; font-size:13dp; color:" + placeColour(place) + ";\">" + std::to_string(place) +
               "</div>";
        out += tx(64, y + 5, 220, 16, 11, me ? "#c8ffd0" : "#ffffff", jsonStr(row, "nome"), "left", true);
        // Cut to the 90 dp of its column, which runs up to where the points begin at 380.
        out += tx(290, y + 5, 90, 16, 11, "#cfe8d0", ellipsizeText(jsonStr(row, "extra"), 90, 11), "left", false);
        out += tx(380, y + 5, 84, 16, 11, "#ffe27a", fmtThousands(jsonNumOr(row, "pontos", 0)), "right", true);
    }
    if (countOf(top) == 0)
        out += tx(32, 130, 430, 40, 11, "#e0f0e0", "Ninguém duelou contra jogadores ainda. Seja o primeiro!", "left",
                  false, true);
    out += cardDiv(488, 72, 252, 336, "", "");
    out += tx(500, 80, 230, 18, 12, "#ffe9a8", "Você", "left", true);
    out += tx(500, 104, 230, 30, 24, "#ffffff", num(data, "rating"), "left", true);
    out += tx(500, 136, 230, 30, 11, "#cfe8d0",
              "pontos de duelo  ·  " + num(data, "w") + " vitórias, " + num(data, "l") + " derrotas", "left", false, true);
    out += tx(500, 170, 230, 120, 11, "#e0f0e0",
              "Desafie outros jogadores na aba Duelo para subir. O ranking mostra quem tem mais pontos de duelo.", "left",
              false, true);
    return out;
}

}  // namespace qz
