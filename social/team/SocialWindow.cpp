// The floating social window ("interacao.rml"): the unread-message badge,
// the pending requests with their timer bars, and the player's team. Its
// per-frame view also runs the follow step, the expiry of requests and the
// team's test hooks.
#include <SDL.h>

#include "rml/Rml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/HudGeometry.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "social/SocialState.h"
#include "social/team/TeamState.h"
#include "util/Escape.h"
#include "util/Numeric.h"
#include "world/scene/HudEditing.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;


// Both pointers refer to string literals, so a label can be returned by value and kept without
// owning anything. The texts go into the markup unescaped, which holds only while they stay
// literals written in this file.
struct RequestLabel {
    const char* tag;
    const char* text;
};

// The default case serves team invitations and also any kind without a case of its own, so a new
// kind of request reads as an invitation until it gets one.
RequestLabel requestLabel(int kind) {
    switch (kind) {
        case kSocialRequestFriend: return {"Amizade", "quer ser seu amigo"};
        case kSocialRequestTrade: return {"Troca", "quer negociar com você"};
        case kSocialRequestJoin: return {"Equipe", "pede para entrar na equipe"};
        default: return {"Equipe", "convidou você para a equipe"};
    }
}

// With no network object the call is dropped silently and the caller isn't told. The argument
// array is taken by value and moved on, so callers build it in place; each call in this file puts
// null first.
void socialRpc(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

// An id from a click: a decimal number, or 0.
std::int64_t socialActionId(const std::string& id) {
    // The whole string must parse: "12" gives 12, while "" and "12a" give 0. A minus sign is
    // accepted, so "-3" gives -3, which is why the callers that expect a member id also test for
    // at least 1.
    char* end = nullptr;
    const long long v = std::strtoll(id.c_str(), &end, 10);
    return end != id.c_str() && *end == '\0' ? static_cast<std::int64_t>(v) : 0;
}

// The serial ties a row to its request in two ways: both buttons carry it as data-id for
// socialAction, and the bar's element id "rq-b" plus serial is how syncSocial finds the bar each
// frame. Changing that id here means changing it there too.
std::string requestRowsRml(const std::vector<SocialRequest>& list) {
    std::string out;
    for (const SocialRequest& r : list) {
        const RequestLabel label = requestLabel(r.kind);
        const std::string serial = std::to_string(r.serial);
        out += "<div class=\"rq\"><div class=\"pf\">";
        // Portrait and name are data rather than literals, so they pass through escapeRml; a quote
        // or "<" in them would otherwise break the row's markup.
        if (!r.portrait.empty()) out += "<img src=\"" + escapeRml(r.portrait) + "\"/>";
        out += "</div><div class=\"tg\">";
        out += label.tag;
        out += "</div><div class=\"nm\">" + escapeRml(r.name) + "</div><div class=\"tx\">";
        out += label.text;
        out += "</div><button class=\"rb ok hit\" data-act=\"rq-ok\" data-id=\"" + serial + "\">Aceitar</button>";
        out += "<button class=\"rb no hit\" data-act=\"rq-no\" data-id=\"" + serial + "\">Recusar</button>";
        out += "<div class=\"tb\"><div id=\"rq-b" + serial + "\" class=\"tf\"></div></div></div>";
    }
    return out;
}

// Each row ends in one of two ways. A captain sees the lead and remove buttons on everyone else's
// row; on the captain's own row, and on all rows for other players, the level or the offline mark
// stands there instead.
std::string memberRowsRml(const Game& game, bool selfCaptain) {
    std::string out;
    for (const TeamMember& m : game.socialState->teamMembers) {
        const bool own = m.id == game.player.id;
        const bool lead = selfCaptain && !own;
        const std::string id = std::to_string(m.id);
        out += "<div class=\"tr";
        if (own) out += " me";
        if (m.afk) out += " afk";
        out += "\">";
        // A class id below 1 gets no portrait lookup, and an empty lookup result adds no image, so
        // the row still appears with its name alone.
        if (m.classId >= 1) {
            const std::string portrait = classPortrait(game, m.classId, m.gender);
            if (!portrait.empty()) out += "<img src=\"" + escapeRml(portrait) + "\"/>";
        }
        out += lead ? "<div class=\"nm sh\">" : "<div class=\"nm\">";
        out += escapeRml(m.name);
        if (m.captain) out += " <em>Capitão</em>";
        if (m.afk) out += " <em class=\"aw\">ausente</em>";
        out += "</div>";
        if (lead) {
            out += "<button class=\"tb2 hit\" data-act=\"team-lead\" data-id=\"" + id + "\">Líder</button>";
            out += "<button class=\"tb2 kick hit\" data-act=\"team-kick\" data-id=\"" + id + "\">Tirar</button>";
        } else {
            out += m.online ? "<div class=\"lv\">Nv " + std::to_string(m.level) + "</div>"
                            : std::string("<div class=\"lv off\">offline</div>");
        }
        out += "</div>";
    }
    return out;
}

void setDisplay(Rml::ElementDocument* doc, const char* id, bool on) {
    setPropertyById(doc, id, "display", on ? "block" : "none");
}

// One-shot hooks past their time: the first frame the game clock passes the value.
bool teamHookDue(const EnvHook& hook, bool& done, double now) {
    // A hook without a value never fires and isn't marked done. Text that isn't a number reads as
    // 0 through atof, so such a hook fires as soon as the clock is above 0. With "12.5" it fires
    // on the first frame past 12.5 and then stays done.
    if (done) return false;
    const char* v = hook.get();
    if (!v || now <= std::atof(v)) return false;
    done = true;
    return true;
}

// The hooks go through socialAction, the same entry the buttons use, so a test run exercises the
// real path. The caller runs this only on the map with at least two members.
void runTeamHooks(Game& game) {
    TeamState& t = *game.socialState;
    if (teamHookDue(testHooks().teamAfkAt, t.teamHookAfkDone, game.gameTime)) {
        SDL_Log("EQUIPE teste: ausentar");
        game.socialAction("team-afk", "");
    }
    if (teamHookDue(testHooks().teamBackAt, t.teamHookBackDone, game.gameTime)) {
        SDL_Log("EQUIPE teste: voltar");
        game.socialAction("team-back", "");
    }
    if (teamHookDue(testHooks().teamKickAt, t.teamHookKickDone, game.gameTime)) {
        // Picks the first member in team order who isn't the player. The hook is already spent at
        // this point, so if nobody matches it won't try again.
        for (const TeamMember& m : t.teamMembers) {
            if (m.id == game.player.id) continue;
            SDL_Log("EQUIPE teste: tirar %lld", static_cast<long long>(m.id));
            // This opens the confirmation dialog of askKick; the removal itself is sent only once
            // that dialog is accepted.
            game.socialAction("team-kick", std::to_string(m.id));
            break;
        }
    }
}

// The invitation is sent once, on the map and after 9 seconds of game time. Accepting has no such
// flag: it applies to each newest request once that is more than 3 seconds old.
void runRequestHooks(Game& game) {
    TeamState& t = *game.socialState;
    if (const char* v = testHooks().teamTest.get();
        v && !t.teamHookInviteDone && game.screenState == kScreenMap && game.gameTime > 9.0) {
        t.teamHookInviteDone = true;
        SDL_Log("EQUIPE teste: convidando %s", v);
        game.inviteToGroup(std::strtoll(v, nullptr, 10));
    }
    if (testHooks().teamAccept.get() && !t.socialRequests.empty() &&
        game.gameTime - t.socialRequests.back().createdAt > 3.0) {
        const SocialRequest& r = t.socialRequests.back();
        SDL_Log("PEDIDO teste: aceitando tipo %d de %lld", r.kind, static_cast<long long>(r.playerId));
        // socialAction erases the request that r refers to, so r must not be read after this call.
        // The serial is turned into a separate string first and survives the erase.
        game.socialAction("rq-ok", std::to_string(r.serial));
    }
}

// The fallback name is used when the id is no longer in the team list. The id is captured by
// value, so the answer still concerns the same member if the list changes while the dialog is
// open.
void askKick(Game& game, std::int64_t id) {
    std::string name = "este jogador";
    for (const TeamMember& m : game.socialState->teamMembers)
        if (m.id == id) name = m.name;
    // The name is joined into the sentence first and the whole is escaped, because a player's name
    // may hold markup characters.
    game.confirmModal("", escapeRml("Remover " + name + " do grupo?"), "Sim", "Cancelar",
                      [&game, id](const std::string& act, const std::string&) {
                          if (act == "go") {
                              game.modalClose();
                              socialRpc(game, "groupKick", json::array({nullptr, id}));
                          } else if (act == "cancel" || act == "outside") {
                              game.modalClose();
                          }
                      },
                      "");
}

// Declared ahead because syncSocial calls it before its definition, which stands in the second
// unnamed namespace below. Both blocks are the same namespace within this file, so the signatures
// must stay identical.
void rebuildSocialWindow(Game& game, Rml::ElementDocument* doc, bool badge, bool requests, bool members, int unread);

// The column sits under the location block, at the left edge of the
// player's block and at its scale, wherever the HUD layout has put them; on
// a short window it shrinks so that its tallest form (three requests or five
// members) ends above the chat.
void placeSocialColumn(Game& game, Rml::ElementDocument* doc) {
    // These are slot numbers passed to hudSlotRect and hudElementScale, so they must follow any
    // renumbering of the HUD slots.
    constexpr int kPlayerBlock = 0, kLocationBlock = 2, kChatBlock = 9;
    constexpr float kTallestColumn = 168.0f;  // dp, unscaled
    constexpr float kChatToolRow = 40.0f;     // dp above the chat block kept free for its buttons
    const HudBox player = hudSlotRect(game, kPlayerBlock, true);
    const HudBox location = hudSlotRect(game, kLocationBlock, true);
    const HudBox chat = hudSlotRect(game, kChatBlock, true);
    const float top = location.y + location.height + 22.0f;  // clear of the frame-rate line under it
    float scale = hudElementScale(game, kPlayerBlock);
    // With top at 200 and the chat at 352, the room is 352 - 200 - 40 = 112, and 112 / 168 gives a
    // scale of about 0.67. A chat block at or above the column's top sets no limit, since the
    // subtraction would then give a negative scale.
    if (chat.y > top) scale = std::min(scale, (chat.y - top - kChatToolRow) / kTallestColumn);
    // The floor wins over the fit: with the chat at 300 the sum gives about 0.36, but 0.6 is used,
    // and a column of full height then reaches into the space kept for the buttons.
    scale = std::max(scale, 0.6f);
    char value[64];
    std::snprintf(value, sizeof value, "%.1fdp", static_cast<double>(std::max(player.x, 4.0f)));
    setPropertyById(doc, "col", "left", value);
    std::snprintf(value, sizeof value, "%.1fdp", static_cast<double>(top));
    setPropertyById(doc, "col", "top", value);
    std::snprintf(value, sizeof value, "scale(%.3f)", static_cast<double>(scale));
    setPropertyById(doc, "col", "transform", value);
}

}  // namespace

// Runs in two halves. The upkeep comes first and doesn't depend on the window; the view follows
// and may return early while no document is loaded. Work that must happen every frame therefore
// belongs above the visibility flags.
void Game::syncSocial() {
    TeamState& t = *socialState;
    const bool inMap = screenState == kScreenMap;
    const bool inBattle = battle->battleOpen;

    // 1-5. The work of the social state that runs whether the window shows or not.
    teamFollowStep();
    if (inMap && t.teamMembers.size() > 1) runTeamHooks(*this);
    // The stored conversations come back once per world, before any count is read.
    if (inMap && player.id >= 1) loadPmHistory();
    runRequestHooks(*this);
    // Walks backward so that an erase doesn't shift the entries still to be visited. The index is
    // tested again on each turn, so the loop stays in range even if answering a request shortens
    // the list further.
    for (std::size_t i = t.socialRequests.size(); i-- > 0;) {
        if (i >= t.socialRequests.size() || t.socialRequests[i].expiresAt >= gameTime) continue;
        // Copied because the erase destroys the entry. It leaves the list before it is answered,
        // so the answer code no longer finds it there.
        const SocialRequest gone = t.socialRequests[i];
        t.socialRequests.erase(t.socialRequests.begin() + static_cast<std::ptrdiff_t>(i));
        // An expired request counts as refused; the last argument is true here and false when a
        // button was pressed.
        answerSocialRequest(gone, false, true);
        t.socialDirty = true;
    }

    // 6-7. What is visible.
    int unread = 0;
    // Negative counts are taken as 0 so they can't hide other conversations' messages, and the sum
    // saturates instead of overflowing.
    for (const PmConversation& c : socialState->pmConversations) unread = saturatingAdd(unread, std::max(c.unread, 0));
    const bool tradeOpen = marketState->tradeOpen;
    const bool badge = inMap && !inBattle && unread >= 1 && !socialState->pmVisible;
    const bool requests = inMap && !t.socialRequests.empty() && !inBattle;
    // The team list gives way to everything else: a pending request, the messenger or a trade
    // hides it. Badge and requests may show together, but requests and team never do.
    const bool members = inMap && !t.teamMembers.empty() && !inBattle && !socialState->pmVisible && !tradeOpen &&
                         t.socialRequests.empty();
    const bool visible = badge || requests || members;

    // 8-9. The document, loaded the first time something is to be shown.
    if (!t.socialDocument) {
        // A failed load leaves the pointer null, so loading is tried again on the next frame that
        // has something to show.
        if (!visible || !ui) return;
        t.socialDocument = ui->loadDocument("interacao.rml");
        if (!t.socialDocument) return;
        bindActions(t.socialDocument, "", [this](const std::string& act, const std::string& id) { socialAction(act, id); });
        t.socialDirty = true;
    }
    Rml::ElementDocument* doc = t.socialDocument;
    // Show and hide are called only on a change. Either one marks the window dirty, so it is
    // rebuilt on the frame it comes back.
    if (ui->isDocumentVisible(doc) != visible) {
        if (visible) ui->showDocument(doc);
        else ui->hideDocument(doc);
        t.socialDirty = true;
    }
    // Placed on every visible frame rather than on a rebuild, because the HUD blocks it follows
    // can move without any social change.
    if (visible) placeSocialColumn(*this, doc);
    // The badge reads "99+" from 100 on: larger counts look the same.
    const int key = (members ? 4 : 0) + (requests ? 2 : 0) + (badge ? 1 : 0) + std::min(unread, 100) * 16;
    // The key packs the three flags into the low bits and the count from 16 up: requests and badge
    // with 7 unread give 2 + 1 + 112 = 115. Counts of 100 and 150 give the same key, so no rebuild
    // follows from that change.
    if (key != t.socialViewKey) {
        t.socialViewKey = key;
        t.socialDirty = true;
    }

    // The markup, only after a change; then the timer bars, every frame (after
    // the rebuild, so that new rows get their width in the frame they appear).
    if (visible && t.socialDirty) {
        t.socialDirty = false;
        rebuildSocialWindow(*this, doc, badge, requests, members, unread);
    }
    if (requests) {
        for (const SocialRequest& r : t.socialRequests) {
            // The share of the lifetime still left, as a percentage: a quarter left gives "25.0%".
            // The clamp keeps the bar between empty and full if the clock and the expiry time
            // disagree.
            const double left = std::clamp((r.expiresAt - gameTime) / kSocialRequestLifetime, 0.0, 1.0) * 100.0;
            char width[24];
            std::snprintf(width, sizeof width, "%.1f%%", left);
            setPropertyById(doc, "rq-b" + std::to_string(r.serial), "width", width);
        }
    }
}

namespace {

// Expects a loaded document. The request rows are written even when hidden, so answered ones don't
// linger, while the team part is left as it was until it is shown again.
void rebuildSocialWindow(Game& game, Rml::ElementDocument* doc, bool badge, bool requests, bool members, int unread) {
    TeamState& t = *game.socialState;
    setDisplay(doc, "dm", badge);
    setDisplay(doc, "dm-n", unread > 0);
    setTextById(doc, "dm-n", unread >= 100 ? "99+" : std::to_string(unread));
    setRmlById(doc, "reqs", requestRowsRml(t.socialRequests));
    setDisplay(doc, "reqs", requests);
    setDisplay(doc, "team", members);
    if (!members) return;
    bool selfCaptain = false, selfAway = false;
    // If the player isn't in the list, both flags stay false and the rows appear without captain's
    // buttons.
    for (const TeamMember& m : t.teamMembers)
        if (m.id == game.player.id) {
            selfCaptain = m.captain;
            selfAway = m.afk;
        }
    setTextById(doc, "team-t", "Equipe " + std::to_string(t.teamMembers.size()) + "/5");
    // A captain gets no away button, since the others walk behind the captain.
    setPropertyById(doc, "team-afk", "display", selfCaptain ? "none" : "block");
    setTextById(doc, "team-afk", selfAway ? "Voltar" : "Ausentar");
    // One button serves both directions, so its text and its action must change together;
    // otherwise it would say one thing and send the other.
    if (Rml::Element* afk = doc->GetElementById("team-afk")) afk->SetAttribute("data-act", selfAway ? "team-back" : "team-afk");
    setRmlById(doc, "team-rows", memberRowsRml(game, selfCaptain));
}

}  // namespace

// Takes button clicks and test hooks alike. The window is marked dirty before anything else, so
// even an action that returns early leads to a rebuild; unknown actions do nothing more than that.
void Game::socialAction(const std::string& act, const std::string& id) {
    TeamState& t = *socialState;
    t.socialDirty = true;
    if (act == "rq-ok" || act == "rq-no") {
        const std::int64_t serial = socialActionId(id);
        auto& list = t.socialRequests;
        const auto it = std::find_if(list.begin(), list.end(), [serial](const SocialRequest& r) { return r.serial == serial; });
        // A second press on a row that is already answered finds no entry and ends here, so a
        // request is answered only once.
        if (it == list.end()) return;
        const SocialRequest r = *it;
        list.erase(it);
        answerSocialRequest(r, act == "rq-ok", false);
    } else if (act == "team-leave") {
        socialRpc(*this, "groupLeave", json::array({nullptr}));
        // The list is emptied at once, without waiting for a reply to the call.
        t.teamMembers.clear();
    } else if (act == "team-afk") {
        socialRpc(*this, "groupAFK", json::array({nullptr}));
    } else if (act == "team-back") {
        socialRpc(*this, "unGroupAFK", json::array({nullptr, true}));
    } else if (act == "team-lead") {
        const std::int64_t member = socialActionId(id);
        // An id that doesn't parse is 0 and stops here, so no call goes out without a member.
        if (member >= 1) socialRpc(*this, "groupGiveLeader", json::array({nullptr, member}));
    } else if (act == "team-kick") {
        const std::int64_t member = socialActionId(id);
        if (member >= 1) askKick(*this, member);
    } else if (act == "pm") {
        // The same action opens and closes the messenger, depending on whether it is showing.
        if (socialState->pmVisible) closeMessenger();
        else openPrivateChat(0, "");
    }
}

}  // namespace qz
