// The brave battlefield panel's state: its opening (the hours and level
// check, the room list and last week's ranking), the server methods it
// sends, their answers and the pushes that follow the rooms, invitations,
// the search, the points of every fight and the arena's final result.
#include "panels/guild/Bravos.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include <SDL.h>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelSort.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

// Keeps two JSON documents in step with the server: rooms, the lobby list keyed by room id, and
// room, a separate copy of the room the player sits in, null outside one. Opening sends
// checkPVPLine, and its answer in rpc() either closes the panel or asks for the room list and the
// ranking. After that, pushes reach event(), which routes them to small updaters and marks the
// view dirty. Because room is a copy, a change to the player's own room has to reach both
// documents. An arena result can also open the panel by itself, with resultOnly set so that the
// lobby is not loaded.
QZ_PANEL_FILE(Bravos)

namespace qz {

using json = nlohmann::json;

namespace {

// Runs during static initialisation; the key is the same one openSysPanel() is given further down
// for invitations and arena results.
const PanelRegistrar kRegistrar("brave-battlefield", [] { return std::make_shared<Bravos>(); });

constexpr std::size_t kReportLines = 30;
constexpr const char* kTitle = "Campo dos Bravos";

std::int64_t truncId(const json& doc, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(doc, key, 0.0));
}

// A document's number rounded half away from zero, in decimal: the key its
// room has in the lobby list, so that 7 and 7.0 name the same room.
std::string roundedKey(const json& doc, const char* key) {
    // Rounding comes before the integer conversion, so 6.5 gives "7" and -6.5 gives "-7". Lookups
    // in rooms have to build their key here, or an id sent as 7.0 would miss the entry "7".
    return std::to_string(clampToInt<std::int64_t>(std::round(jsonNumOr(doc, key, 0.0))));
}

bool truthy(const json& value) {
    return jsonAsBool(value, false, JsonTruth::Numeric);
}

// The text of "pass" / "lev" updates: the room gets its new limits or password.
void applyRoomUpdate(const std::string& type, const json& payload, json& doc) {
    // Patches one room document in place. A "level" update replaces the whole "limit" object, and
    // a bound the payload leaves out falls back to 50 or 160: {"min": 70} alone gives 70 to 160.
    // Other types leave the document as it was.
    if (!doc.is_object()) return;
    if (type == "level" && payload.contains("lev")) {
        const json& lev = payload["lev"];
        doc["limit"] = {{"lev", {{"min", jsonNumOr(lev, "min", 50.0)}, {"max", jsonNumOr(lev, "max", 160.0)}}}};
    } else if (type == "pass") {
        doc["pass"] = jsonString(payload, "pass");
    }
}

std::string localClock() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    return buf;
}

}  // namespace

// ---- readers of the room documents ----------------------------------------------

int bravosLevelLimit(const json& room, const char* key, int fallback) {
    // Each missing layer (room, "limit", "lev") ends in the caller's fallback, so a room without
    // limits needs no special case.
    if (!room.is_object()) return fallback;
    auto limit = room.find("limit");
    if (limit == room.end() || !limit->is_object()) return fallback;
    auto lev = limit->find("lev");
    if (lev == limit->end()) return fallback;
    return clampToInt<int>(jsonNumOr(*lev, key, fallback));
}

std::string bravosRoomPass(const json& room) {
    if (!room.is_object()) return {};
    auto it = room.find("pass");
    if (it == room.end()) return {};
    if (it->is_string()) return jsonAsString(*it);
    // A password may arrive as a number. Numeric 0 means no password and gives an empty text,
    // while 12 gives "12"; the string "0" is returned by the branch above and stays a password.
    if (it->is_number()) {
        const std::int64_t n = jsonAsInt64(*it);
        return n == 0 ? std::string() : std::to_string(n);
    }
    return {};
}

// A member without a "state" counts as not ready.
bool bravosMemberReady(const json& member) {
    if (!member.is_object()) return false;
    auto it = member.find("state");
    return it != member.end() && truthy(*it);
}

// Searches the seats as Bravos::membersBySlot() lays them out and skips those that are not
// objects, so empty seats do no harm.
bool bravosHasMember(const json& room, std::int64_t characterId) {
    const json seats = Bravos::membersBySlot(room);
    for (const json& seat : seats)
        if (seat.is_object() && truncId(seat, "cid") == characterId) return true;
    return false;
}

// Keeps the first n ASCII digits and drops everything else: "a1b23" with n = 2 gives "12".
std::string bravosDigitsOnly(const std::string& text, std::size_t n) {
    std::string out;
    for (char c : text) {
        if (out.size() >= n) break;
        if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

// Reads an optional sign and the digits after it, stopping at the first other character: "-12a"
// gives -12, "abc" and "+" give 0. The sum is kept in a double, so a long run of digits cannot
// overflow an integer before clampToInt bounds it.
std::int64_t bravosLeadingInt(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0.0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10.0 + (text[i] - '0');
    return clampToInt<std::int64_t>(negative ? -value : value);
}

// ---- the panel ------------------------------------------------------------------------

Bravos::~Bravos() = default;

const char* Bravos::documentFile() { return "bravos.rml"; }
float Bravos::width() { return stageWidth(); }
float Bravos::height() { return stageHeight(); }
bool Bravos::wheelScroll() { return false; }

// room is null outside a room, so being an object is the whole test; code that leaves a room must
// set it to null, not to an empty object.
bool Bravos::inRoom() const { return room.is_object(); }

std::int64_t Bravos::selfId() const { return game ? game->player.id : 0; }

bool Bravos::isLeader() { return inRoom() && selfId() == truncId(room, "leaderId"); }

// A panel opened only to show a result does not count as being in a room here, so it can be closed
// like any other.
bool Bravos::staysOpen() { return inRoom() && !resultOnly; }

// A pending result text also keeps the panel up, even outside a room.
bool Bravos::survivesCloseAll() { return (inRoom() && !resultOnly) || !resultText.empty(); }

// Centres a 900 by 570 area, floored to whole pixels: a width of 1365 gives 682.5 - 450 = 232.5,
// hence 232.
float Bravos::roomOriginX() { return std::floor(width() * 0.5f - 450.0f); }
float Bravos::roomOriginY() { return std::floor(height() * 0.5f - 285.0f); }

// Stamps requestAt before sending. event() shows a server message only within three seconds of
// that stamp, so requests sent with plain sendRpc() do not open this window.
void Bravos::send(const std::string& method, json args) {
    requestAt = game ? game->gameTime : 0.0;
    sendRpc(method, std::move(args));
}

void Bravos::notice(const std::string& text) {
    if (text.empty() || !game) return;
    // With a modal already open the text becomes a toast, so no second box is put over the first.
    if (game->isModalOpen()) {
        game->showToast(text);
        if (testHooks().sayLog.get()) std::fprintf(stderr, "[say] %s\n", text.c_str());
        return;
    }
    confirmBox(kTitle, text, "OK", [](bool) {}, false, "Fechar");
}

// Changes nothing when the mode is already set or there is no document; in the latter case
// roomMode keeps its value and a later call can still apply it.
void Bravos::setRoomMode(bool on) {
    if (on == roomMode || !document) return;
    roomMode = on;
    document->SetProperty("z-index", on ? "9" : "13");
    if (game && game->hudDoc) game->hudDoc->SetClass("evtroom", on);
}

// Copies the document and takes the search state from its "queued" flag. A start time already
// running is kept, so repeated documents of a queued room do not restart the search clock.
void Bravos::enterRoom(const json& doc) {
    room = doc;
    if (jsonBool(doc, "queued")) {
        searching = true;
        if (searchStart <= 0.0) searchStart = game ? game->gameTime : 0.0;
    } else {
        searching = false;
    }
    dirty = true;
}

// Leaves the room locally first, then asks for a new list. The initPVPRoom answer looks for the
// player's room only while room is null, so the order lets it seat the player again if the server
// still lists them.
void Bravos::resetRoom() {
    room = nullptr;
    searching = false;
    sendRpc("initPVPRoom", json::array({nullptr}));
    dirty = true;
}

// ---- opening and closing ----------------------------------------------------------------

void Bravos::opened() {
    // closingOthers makes closed() return early if closing the other windows reaches this panel
    // too; without it that pass would send leavePVPRoom and wipe resultText and resultOnly just
    // before they are needed.
    closingOthers = true;
    if (game) closeEveryWindow(*game, false);
    open = true;
    hiddenInBattle = false;
    closingOthers = false;
    setPropertyById(document, "root", "display", "block");
    cachedWidth = cachedHeight = 0.0f;
    dragging = false;
    rooms = json::object();
    room = nullptr;
    searching = false;
    // A result-only opening skips the lobby reset and the checkPVPLine request, and keeps the
    // resultText that showArenaResult() set beforehand.
    if (!resultOnly) {
        lastWeekRank = json::array();
        searchStart = 0.0;
        page = 0;
        appliedInputs.clear();
        resultText.clear();
        // Below -500 the lobby view centres the window: a fresh lobby opens
        // in the middle of the panel, not in its top-left corner.
        lobbyX = lobbyY = -1000.0f;
        send("checkPVPLine", json::array({nullptr}));
    }
    dirty = true;
}

void Bravos::closed() {
    setRoomMode(false);
    // Only the room mode is undone when the close comes from opened(); the server is told about
    // leaving on a real close alone.
    if (closingOthers) return;
    sendRpc("leavePVPRoom", json::array({nullptr}));
    room = nullptr;
    searching = false;
    resultText.clear();
    resultOnly = false;
}

// ---- answers ----------------------------------------------------------------------------------

void Bravos::rpc(const std::string& method, bool ok, const json& result) {
    // A late answer after the panel closed would bring back a room it left;
    // the next opening asks for everything again.
    if (!open) return;
    const json r = unwrapResultCopy(result);
    const bool failed = !ok || !jsonAsBool(r, true);
    if (method == "checkPVPLine") {
        if (failed) {
            // The general hours text is held back when onSystemSay has already shown the server's
            // own reason, since that sets noticeAt to a time no earlier than requestAt.
            if (requestAt > noticeAt) notice("Campo de Batalha dos Bravos: aberto das 20:00 às 21:00 (nível 50+).");
            setRoomMode(false);
            open = false;
            return;
        }
        const int level = game ? game->playerLevel : 0;
        // Level 0 or below means the level is not known and is let through; 49 is turned away and
        // 50 gets in.
        if (level <= 0 || level >= 50) {
            sendRpc("initPVPRoom", json::array({nullptr}));
            sendRpc("getLastPVPRank", json::array({nullptr}));
        } else {
            notice("Seu nível não é suficiente: jogadores de nível 50 ou acima podem participar da arena!");
            setRoomMode(false);
            open = false;
        }
        return;
    }
    if (method == "initPVPRoom") {
        if (r.is_object()) {
            rooms = r;
            if (!inRoom()) {
                // Looks for the player in the listed rooms, which restores the seat after the
                // panel is reopened. An update that arrived earlier and already set room is not
                // overridden.
                for (auto it = rooms.begin(); it != rooms.end(); ++it)
                    if (bravosHasMember(it.value(), selfId())) enterRoom(it.value());
                searchStart = searching && game ? game->gameTime : 0.0;
            }
            dirty = true;
        } else {
            SDL_Log("campo dos bravos: lista de salas ignorada (%s em vez de um objeto)", r.type_name());
            // Without a list there is nothing to show, so the panel closes unless the player has a
            // room or a result is waiting.
            if (!inRoom() && resultText.empty()) {
                setRoomMode(false);
                open = false;
            }
        }
        return;
    }
    if (method == "getLastPVPRank") {
        lastWeekRank = json::array();
        if (r.is_array()) {
            lastWeekRank = r;
        } else if (r.is_object()) {
            // An object's entries come in text order of their keys, "10" before "2", so the sort
            // below is what puts the places in order.
            for (auto it = r.begin(); it != r.end(); ++it) lastWeekRank.push_back(it.value());
        }
        sortByRank(lastWeekRank.begin(), lastWeekRank.end());
        dirty = true;
        return;
    }
    if (method == "createPVPRoom" || method == "addPVPGroup") {
        // A "memberList" marks a room document; any other answer only refreshes the view.
        if (r.is_object() && r.contains("memberList")) enterRoom(r);
        dirty = true;
        return;
    }
    if (method == "leftPVPGroup") {
        // Here the absence of "memberList" is the sign of success: the answer is then the new
        // lobby list and replaces rooms.
        if (r.is_object() && !r.contains("memberList")) {
            room = nullptr;
            searching = false;
            rooms = r;
        }
        dirty = true;
        return;
    }
    dirty = true;
}

// ---- pushes ---------------------------------------------------------------------------------

void Bravos::event(const std::string& name, const json& raw) {
    // Pushes may come wrapped in an argument array, of which the first element is used. payload
    // refers into raw, so handlers that keep it must copy it.
    const json& payload = raw.is_array() && !raw.empty() ? raw[0] : raw;
    if (name == "showPVPGroupResultAlert") {
        if (open) {
            if (payload.is_object() && payload.contains("rank")) myRank = clampToInt<int>(jsonNumOr(payload, "rank", 0));
            if (payload.is_object() && payload.contains("point")) myPoints = jsonNumOr(payload, "point", 0.0);
        }
        showArenaResult(payload);
        return;
    }
    if (name == "inviteByLeader") {
        invitation(payload);
        return;
    }
    if (name == "onInviteResult") {
        notice("O convite foi recusado.");
        return;
    }
    // The result and invitation pushes above must work while the panel is closed; everything below
    // changes lobby state and is dropped then, as opened() fetches it anew.
    if (!open) return;
    if (name == "onSystemSay") {
        // Limits server messages to those that follow a request of this panel, within three
        // seconds of game time.
        if (payload.is_string() && game && game->gameTime - requestAt < 3.0) {
            noticeAt = game->gameTime;
            notice(jsonAsString(payload));
        }
        return;
    }
    if (name == "onEnterPVPRoom") {
        if (payload.is_object() && payload.contains("memberList")) {
            enterRoom(payload);
        } else {
            SDL_Log("campo dos bravos: onEnterPVPRoom sem memberList ignorado");
        }
        return;
    }
    bool shaped = payload.is_object();
    if (name == "onCreatePVPRoom" || name == "onAddRoomMember") {
        shaped = shaped && payload.contains("id");
        if (shaped) roomListUpdate(payload);
    } else if (name == "onDelGroupMember") {
        if (shaped) memberRemoved(payload);
    } else if (name == "onPVPKickByLeader") {
        // After a kick the payload is the new lobby list; if it is no object, the list is left
        // empty.
        room = nullptr;
        searching = false;
        rooms = shaped ? payload : json::object();
    } else if (name == "onUpdatePVPRoom") {
        if (shaped) roomSettingsUpdate(payload);
    } else if (name == "onPushPVPQueue") {
        if (shaped) queueUpdate(payload);
    } else if (name == "onRefreshPVPPoint") {
        if (shaped) {
            reportLine(payload);
            myPoints = jsonNumOr(payload, "score", myPoints);
        }
    } else if (name == "onUpdateMyPoint") {
        if (shaped) {
            myPoints = jsonNumOr(payload, "point", myPoints);
            if (payload.contains("rank")) myRank = clampToInt<int>(jsonNumOr(payload, "rank", myRank));
        }
    } else if (name == "onRefreshPVPListRank") {
        shaped = payload.is_number();
        // The place counts from 0 on the wire; the sum is taken before the
        // range is held, so the largest place does not overflow.
        myRank = shaped ? clampToInt<int>(std::trunc(jsonAsDouble(payload)) + 1.0) : 0;
    } else {
        // Names not handled here return before the view is marked dirty.
        return;
    }
    if (!shaped) SDL_Log("campo dos bravos: %s ignorado (%s fora do formato)", name.c_str(), payload.type_name());
    dirty = true;
}

void Bravos::roomListUpdate(const json& doc) {
    rooms[roundedKey(doc, "id")] = doc;
    // The player's current room is replaced outright, without enterRoom(), so the search state
    // stays as it is. A different room is entered only if the player is among its members, for
    // instance one they have just created.
    if (inRoom() && jsonNumOr(room, "id", 0.0) == jsonNumOr(doc, "id", 0.0)) {
        room = doc;
    } else if (bravosHasMember(doc, selfId())) {
        enterRoom(doc);
    }
}

void Bravos::memberRemoved(const json& payload) {
    const std::string key = roundedKey(payload, "index");
    // "obj" holds the room as it is after the removal; without it the room is dropped from the
    // list.
    auto obj = payload.find("obj");
    const bool changed = obj != payload.end() && obj->is_object();
    if (changed) {
        rooms[key] = *obj;
    } else {
        rooms.erase(key);
    }
    // The list is already up to date at this point; the rest concerns only the player's own room.
    // With "obj" the player has left if they are no longer in it, without it if "cid" names them.
    if (!inRoom() || roundedKey(room, "id") != key) return;
    if (changed) {
        room = *obj;
        if (!bravosHasMember(room, selfId())) resetRoom();
    } else if (truncId(payload, "cid") == selfId()) {
        resetRoom();
    }
}

void Bravos::roomSettingsUpdate(const json& payload) {
    const std::string key = roundedKey(payload, "roomId");
    const std::string type = jsonStr(payload, "type");
    // The list entry and the player's room are separate copies, so both are patched. The
    // contains() check keeps operator[] from creating an entry for an unknown room.
    if (rooms.contains(key)) applyRoomUpdate(type, payload, rooms[key]);
    if (inRoom() && roundedKey(room, "id") == key) applyRoomUpdate(type, payload, room);
}

void Bravos::queueUpdate(const json& payload) {
    const int type = clampToInt<int>(jsonNumOr(payload, "type", 0.0));
    // Type 1 sets one member's ready flag in the player's room, found by its seat key in
    // "memberList". Type 2 starts or stops the search: state 2 means on, any other value off, and
    // each start resets the clock.
    if (type == 1) {
        if (!inRoom()) return;
        auto list = room.find("memberList");
        if (list == room.end() || !list->is_object()) return;
        auto member = list->find(roundedKey(payload, "index"));
        if (member == list->end() || !member->is_object()) return;
        auto state = payload.find("state");
        (*member)["state"] = state != payload.end() && truthy(*state);
    } else if (type == 2) {
        const bool on = clampToInt<int>(jsonNumOr(payload, "state", 0.0)) == 2;
        if (on) searchStart = game ? game->gameTime : 0.0;
        searching = on;
        if (inRoom()) room["queued"] = on;
    }
}

void Bravos::reportLine(const json& payload) {
    auto winner = payload.find("isWinner");
    const bool won = winner != payload.end() && truthy(*winner);
    // The points of one fight are the difference of two totals: score 120 and oldScore 100 give
    // "20". A missing oldScore counts as 0.
    const double diff = jsonNumOr(payload, "score", 0.0) - jsonNumOr(payload, "oldScore", 0.0);
    const std::string d = std::to_string(clampToInt<std::int64_t>(std::round(diff)));
    const std::string message = won ? "Vitória! Você ganhou " + d + " pontos na última luta."
                                    : "Que pena, você perdeu a última luta e ganhou " + d + " pontos.";
    // The newest line goes first, so cutting the list at kReportLines drops the oldest. The "|"
    // separates the time stamp from the message.
    reportLines.insert(reportLines.begin(), "[Relatório " + localClock() + "]|" + message);
    if (reportLines.size() > kReportLines) reportLines.resize(kReportLines);
}

void Bravos::invitation(const json& payload) {
    if (!payload.is_object()) {
        SDL_Log("campo dos bravos: convite ignorado (%s em vez de um objeto)", payload.type_name());
        return;
    }
    const std::int64_t inviter = truncId(payload, "cid");
    const int number = clampToInt<int>(jsonNumOr(payload, "index", 0.0));
    std::string who = jsonStr(payload, "name");
    if (who.empty()) who = "Um jogador";
    const std::string text =
        who + " convidou você para a sala " + std::to_string(number) + " do Campo dos Bravos. Aceitar?";
    confirmBox(kTitle, text, "Sim", [this, inviter, number](bool yes) {
        // Opening must come before the answer is sent: opened() clears room, and event() ignores
        // onEnterPVPRoom while the panel is closed. A refusal opens nothing and sends -1.
        if (yes && !open && game) game->openSysPanel("brave-battlefield");
        sendRpc("sureInvite", json::array({nullptr, inviter, number, yes ? 1 : -1}));
    }, false, "Não");
}

void Bravos::showArenaResult(const json& payload) {
    const int rank = clampToInt<int>(jsonNumOr(payload, "rank", 0.0));
    // "pvpPoint" takes precedence over "point" when the payload has both.
    const bool hasPvp = payload.is_object() && payload.contains("pvpPoint");
    const double points = jsonNumOr(payload, hasPvp ? "pvpPoint" : "point", 0.0);
    const std::string r = std::to_string(rank);
    if (points > 0.0) {
        resultText = "Você lutou bravamente nesta arena, ficou em " + r + "º lugar e recebeu " +
                     std::to_string(clampToInt<std::int64_t>(std::round(points))) + " Medalhas Valentes.";
    } else {
        resultText = "Você lutou bravamente nesta arena e ficou em " + r +
                     "º lugar, mas não recebeu Medalha Valente por não ter feito pontos.";
    }
    if (!open && game) {
        // Has to be set before the panel opens, because opened() reads it to decide whether to
        // keep resultText or clear it and load the lobby.
        resultOnly = true;
        game->openSysPanel("brave-battlefield");
    }
    dirty = true;
}

}  // namespace qz
