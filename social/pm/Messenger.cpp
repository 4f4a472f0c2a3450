// Private conversations: opening a chat, the window's clicks, sending a line,
// and the three pushes that bring lines and partner details. The view lives
// in MessengerView.cpp and the history file in PmHistory.cpp.
#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "market/trade/Trade.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

using json = nlohmann::json;

std::int64_t pmNowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Without a net object the call is dropped silently. Callers still change their local state, so a
// line typed by the player is stored either way.
void pmRpc(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

// "onP2pWisper" [text, sender id, sender name?]: a line from another player.
void pmIncomingLine(Game& game, const json& args) {
    if (!args.is_array() || args.size() < 2 || !args[0].is_string()) return;
    const std::string text = jsonAsString(args[0]);
    // A sender id that is not a number becomes 0 and is turned away by the check below, before any
    // conversation is created for it.
    const std::int64_t id = args[1].is_number() ? jsonAsInt64(args[1]) : 0;
    const std::string name = args.size() >= 3 && args[2].is_string() ? jsonAsString(args[2]) : std::string();
    if (id <= 0 || text.empty()) return;

    MessengerState& m = *game.socialState;
    game.loadPmHistory();
    // The reference points into the conversation vector, so no conversation may be added while it
    // is in use.
    PmConversation& c = game.pmConversation(id, name);
    const std::int64_t now = pmNowSeconds();
    c.lines.push_back({false, text, now});
    c.last = now;
    c.online = true;
    // The portrait is taken from the scene only when none is stored. A sender who is not in the
    // scene keeps an empty icon until pmPartnerDetails brings one.
    if (c.icon.empty()) {
        const auto it = game.world->scenePlayers.find(id);
        if (it != game.world->scenePlayers.end()) c.icon = classPortrait(game, it->second.classId, it->second.gender);
    }
    const bool allowed = game.prefEnabled("allowPrivateMessages");
    // A line counts as unread unless its conversation is the selected one in an open window. With
    // private messages switched off, the line is still stored and saved below, but neither the
    // badge nor the redraw mark is touched.
    if (allowed && !(m.pmVisible && m.pmSelectedId == id)) c.unread = saturatingAdd(c.unread, 1);
    // The first sender becomes the selection, so the window has a conversation to show when it
    // opens. Later senders never move the player's choice.
    if (m.pmSelectedId == 0) m.pmSelectedId = id;
    game.savePmHistory();
    if (allowed) m.pmDirty = true;
}

// "onCreateChatPanel" / "onGetChatPanelNoSender" [details]: who the partner is.
void pmPartnerDetails(Game& game, const json& args) {
    const json& details = eventFirstArg(args);
    // The partner's id may come under either key, and 0 stands for a missing one. The player's own
    // id is refused too, so nobody gets a conversation with themselves.
    std::int64_t id = jsonInt64(details, "id", 0, kJsonLoose);
    if (id == 0) id = jsonInt64(details, "cid", 0, kJsonLoose);
    if (id <= 0 || id == game.player.id) return;

    game.actorMenuDetails(details);
    game.loadPmHistory();
    MessengerState& m = *game.socialState;
    // This must be settled before pmConversation is called, because that call creates a missing
    // entry. Without the check, details about a stranger would put an empty conversation in the
    // list.
    const bool known = std::any_of(m.pmConversations.begin(), m.pmConversations.end(),
                                   [id](const PmConversation& c) { return c.id == id; });
    if (!known && !(m.pmVisible && m.pmSelectedId == id)) return;

    PmConversation& c = game.pmConversation(id, jsonText(details, "name"));
    // Either spelling of the key is accepted. The absent one reads as 0, so with only classID = 7
    // the maximum is 7. When both are absent, the icon code is tried instead.
    const int classId = std::max(jsonIntField(details, "classId", 0), jsonIntField(details, "classID", 0));
    if (classId > 0) {
        const int gender = jsonIntField(details, jsonHas(details, "gender") ? "gender" : "sex", 0);
        c.icon = classPortrait(game, classId, gender);
    } else if (const std::string code = jsonText(details, "iconCode"); !code.empty()) {
        c.icon = iconPath(code);
    }
    c.cls = jsonText(details, "className");
    const double level = std::max(jsonNumberOr(details, "lv", 0.0), jsonNumberOr(details, "level", 0.0));
    // The cap comes before the cast because converting a double beyond the range of int is
    // undefined. A missing or zero level leaves the stored one alone.
    if (level > 0.0) c.level = static_cast<int>(std::min(level, 1.0e9));
    const json* target = jsonFind(details, "target");
    // The online flag is read from the nested target object when there is one, otherwise from the
    // details themselves. A partner without the flag counts as online.
    const json& from = target && target->is_object() ? *target : details;
    c.online = jsonHas(from, "online") ? jsonNumberOr(from, "online", 0.0) != 0.0 : true;
    m.pmDirty = true;
}

using PmPush = void (*)(Game&, const json&);

// Built on the first call and shared afterwards. Names that are not in the table are ignored by
// messengerEvent, so a new push needs only a row here.
const std::unordered_map<std::string, PmPush>& pmPushes() {
    static const std::unordered_map<std::string, PmPush> table = {
        {"onP2pWisper", pmIncomingLine},
        {"onCreateChatPanel", pmPartnerDetails},
        {"onGetChatPanelNoSender", pmPartnerDetails},
    };
    return table;
}

}  // namespace

void Game::messengerEvent(const NetEvent& event, const json& data) {
    const auto it = pmPushes().find(event.name);
    if (it == pmPushes().end()) return;
    // A push of an unexpected shape ends its own handling only.
    try {
        // Whatever a handler changed before it threw stays changed, so handlers check the shape of
        // their input first.
        it->second(*this, data);
    } catch (const std::exception& e) {
        SDL_Log("Mensagens: %s ignorado (%s)", event.name.c_str(), e.what());
    }
}

// Finds the conversation by id or appends a new one. A non-empty name replaces the stored one,
// while an empty name keeps it, so callers that know only the id pass "". Appending may move the
// vector's storage, which ends the life of references and pointers taken earlier.
PmConversation& Game::pmConversation(std::int64_t partnerId, const std::string& name) {
    std::vector<PmConversation>& list = socialState->pmConversations;
    for (PmConversation& c : list) {
        if (c.id != partnerId) continue;
        if (!name.empty()) c.name = name;
        return c;
    }
    PmConversation c;
    c.id = partnerId;
    c.name = name;
    list.push_back(std::move(c));
    return list.back();
}

void Game::openPrivateChat(std::int64_t partnerId, const std::string& name) {
    MessengerState& m = *socialState;
    loadPmHistory();
    m.pmVisible = true;
    m.pmDirty = true;
    // Without a usable partner the window still opens. It keeps the current selection, or takes
    // the first stored conversation when nothing is selected.
    if (partnerId <= 0 || partnerId == player.id) {
        if (m.pmSelectedId == 0 && !m.pmConversations.empty()) m.pmSelectedId = m.pmConversations.front().id;
        return;
    }
    // The entry is created before the request goes out, so pmPartnerDetails finds the partner
    // known when the details arrive.
    pmConversation(partnerId, name).unread = 0;
    m.pmSelectedId = partnerId;
    pmRpc(*this, "createChatPanel", json::array({nullptr, partnerId}));
    savePmHistory();
}

// Only the flags change here. Conversations and selection stay, and syncMessenger hides the window
// on its next pass.
void Game::closeMessenger() {
    socialState->pmVisible = false;
    socialState->pmDirty = true;
}

void Game::forgetMessenger() {
    MessengerState& m = *socialState;
    m.pmConversations.clear();
    m.pmSelectedId = 0;
    m.pmToastId = 0;
    // The flag is reset together with the list, since left true it would claim a history that the
    // list no longer holds. The loaded document is kept and used again.
    m.pmHistoryLoaded = false;
    closeMessenger();
}

// Receives the clicks bound in syncMessenger, with act and id taken from the clicked element. Each
// action marks the view for a redraw, even one that matches no branch.
void Game::messengerAction(const std::string& act, const std::string& id) {
    MessengerState& m = *socialState;
    m.pmDirty = true;
    if (act == "close") {
        m.pmVisible = false;
    } else if (act == "send") {
        messengerSend();
    } else if (act == "pick") {
        const std::int64_t picked = jsonAsInt64(json(id), 0, kJsonIntegerText);
        m.pmSelectedId = picked;
        for (PmConversation& c : m.pmConversations) {
            if (c.id != picked) continue;
            c.unread = 0;
            pmRpc(*this, "createChatPanel", json::array({nullptr, c.id}));
        }
        savePmHistory();
    } else if (act == "trade") {
        for (const PmConversation& c : m.pmConversations) {
            if (c.id != m.pmSelectedId) continue;
            m.pmVisible = false;
            // Copies: the request may show a toast that redraws the list.
            const std::int64_t partner = c.id;
            const std::string partnerName = c.name;
            tradeRequest(*this, partner, partnerName);
            break;
        }
    } else if (act == "toast") {
        // The empty name keeps the stored one. A toast id of 0 takes the path of openPrivateChat
        // that opens the window without a partner.
        openPrivateChat(m.pmToastId, "");
    }
}

// Shared by the send button, the Enter key and the test hook. The text is read from the input
// field, so the document must be loaded and a partner selected.
void Game::messengerSend() {
    MessengerState& m = *socialState;
    if (!m.pmDocument || m.pmSelectedId <= 0) return;
    std::string text = getValueById(m.pmDocument, "pm-in");
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    // Leading spaces go here, after the loop above took trailing spaces and newlines: "  oi \n"
    // becomes "oi". Text made only of spaces is already empty, finds no start and is not sent.
    const std::size_t start = text.find_first_not_of(' ');
    text = start == std::string::npos ? std::string() : text.substr(start);
    if (text.empty()) return;
    setValueById(m.pmDocument, "pm-in", "");
    pmRpc(*this, "wisper", json::array({nullptr, m.pmSelectedId, text}));
    PmConversation& c = pmConversation(m.pmSelectedId, "");
    const std::int64_t now = pmNowSeconds();
    // The player's own line is added at once, without waiting for an answer to the request.
    c.lines.push_back({true, text, now});
    c.last = now;
    savePmHistory();
    m.pmDirty = true;
}

}  // namespace qz
