// The messenger's per-frame view: the test hook, the unread toast, showing
// and hiding "messenger.rml", and rebuilding the list, the header and the
// lines of the selected conversation when something changed.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "social/pm/PmText.h"
#include "social/team/TeamState.h"
#include "util/Escape.h"
#include "util/TestHooks.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Game time in the map before the test hook opens its chat, and types.
constexpr double kPmHookOpenAt = 9.0;
// Two seconds after the opening, which leaves frames for syncMessenger to load the document. The
// hook also checks that it is there.
constexpr double kPmHookSendAt = 11.0;
constexpr const char* kPmHookGreeting = "Olá! Mensagem de teste do mensageiro.";

// Fills the caller's own struct, so pmTimeLabel can hold two broken-down times at once. False
// means that the time could not be converted.
bool pmLocalDay(std::int64_t seconds, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

// Runs two steps, one per call at most. Each moves pmTestStep on before it acts, so neither is
// repeated.
void pmTestHook(Game& game) {
    MessengerState& m = *game.socialState;
    const EnvHook& hook = testHooks().pmTest;
    if (!hook || game.screenState != kScreenMap) return;
    if (m.pmTestStep == 0 && game.gameTime > kPmHookOpenAt) {
        m.pmTestStep = 1;
        // A hook value that does not start with a number parses as 0, which opens the window
        // without a partner.
        game.openPrivateChat(std::strtoll(hook.value.c_str(), nullptr, 10), "");
    } else if (m.pmTestStep == 1 && game.gameTime > kPmHookSendAt && m.pmDocument) {
        m.pmTestStep = 2;
        setValueById(m.pmDocument, "pm-in", kPmHookGreeting);
        game.messengerSend();
        SDL_Log("MENSAGEM teste: enviada para %s", hook.value.c_str());
    }
}

// A partner whose name is not known yet is shown by id, for example "Cid 42".
std::string pmShownName(const PmConversation& c) {
    return c.name.empty() ? "Cid " + std::to_string(c.id) : c.name;
}

std::string pmListRml(const Game& game) {
    const MessengerState& m = *game.socialState;
    // Sorting works on references, so the stored order stays as it is. openPrivateChat relies on
    // that order when it falls back on the first conversation.
    std::vector<std::reference_wrapper<const PmConversation>> order(m.pmConversations.begin(), m.pmConversations.end());
    // Latest conversation first. The stable sort keeps conversations with equal times in their
    // stored order, so rows do not swap places between redraws.
    std::stable_sort(order.begin(), order.end(),
                     [](const PmConversation& a, const PmConversation& b) { return a.last > b.last; });
    std::string rml;
    for (const PmConversation& c : order) {
        std::string status;
        // The last line wins over the status word, so "offline" appears only for a partner without
        // lines. The row's "off" class shows the state in both cases.
        if (!c.lines.empty()) status = (c.lines.back().own ? "Você: " : "") + c.lines.back().text;
        else if (!c.online) status = "offline";
        rml += "<button class=\"row hit";
        if (c.id == m.pmSelectedId) rml += " on";
        if (!c.online) rml += " off";
        rml += "\" data-act=\"pick\" data-id=\"" + std::to_string(c.id) + "\">";
        rml += pmAvatarRml(c.icon, c.level, c.online ? 1 : 0);
        // Names and lines are written by other players, so they are escaped before they enter the
        // markup.
        rml += "<div class=\"nm\">" + escapeRml(pmShownName(c)) + "</div>";
        // The last line is cut to its column with an ellipsis, so it never runs under the badge.
        rml += "<div class=\"ls\">" + escapeRml(ellipsizeText(status, 112.0f, 11.0f)) + "</div>";
        rml += "<div class=\"tm\">" + pmTimeLabel(c.last) + "</div>";
        if (c.unread >= 1) rml += "<div class=\"new\">" + std::to_string(c.unread) + "</div>";
        rml += "</button>";
    }
    return rml;
}

std::string pmLinesRml(const Game& game, const PmConversation& c) {
    if (c.lines.empty()) return "<div class=\"day\">Comece a conversa com " + escapeRml(pmShownName(c)) + ".</div>";
    const std::string own = classPortrait(game, game.player.classId, game.player.gender);
    std::string rml;
    std::string lastDay;
    bool first = true;
    for (const PmLine& line : c.lines) {
        const std::string label = pmTimeLabel(line.at);
        // pmTimeLabel puts a slash only in the date form. A label of "14:05" therefore goes under
        // "Hoje" with the time in the bubble, while "03/07" becomes the heading itself and the
        // bubble's time stays empty.
        const bool otherDay = label.find('/') != std::string::npos;
        const std::string day = otherDay ? label : "Hoje";
        if (first || day != lastDay) rml += "<div class=\"day\">" + escapeRml(day) + "</div>";
        first = false;
        lastDay = day;
        rml += line.own ? "<div class=\"ln me\">" : "<div class=\"ln in\">";
        // Level 0 and dot -1 leave both the level tag and the presence dot off the avatars beside
        // the lines.
        rml += pmAvatarRml(line.own ? own : c.icon, 0, -1);
        rml += "<div class=\"bb\">" + escapeRml(line.text) + "<span class=\"t\">" + (otherDay ? "" : label) +
               "</span></div></div>";
    }
    return rml;
}

// Returns null when nothing is selected or the selected id has no conversation. The pointer leads
// into the vector and holds only until the list changes.
const PmConversation* pmSelected(const MessengerState& m) {
    for (const PmConversation& c : m.pmConversations)
        if (c.id == m.pmSelectedId) return &c;
    return nullptr;
}

void pmRebuild(Game& game, bool window, bool toast) {
    MessengerState& m = *game.socialState;
    Rml::ElementDocument* doc = m.pmDocument;
    setPropertyById(doc, "win", "display", window ? "block" : "none");
    setPropertyById(doc, "toast", "display", toast ? "block" : "none");
    if (toast) {
        char top[32];
        // The toast moves down by 96dp for each pending social request, so two requests put it at
        // 64 + 192 = 256dp.
        std::snprintf(top, sizeof top, "%ddp", 64 + 96 * static_cast<int>(game.socialState->socialRequests.size()));
        setPropertyById(doc, "toast", "top", top);
        for (const PmConversation& c : m.pmConversations) {
            if (c.id != m.pmToastId) continue;
            const std::string last = c.lines.empty() ? std::string() : c.lines.back().text;
            setRmlById(doc, "toast-in", pmAvatarRml(c.icon, c.level, c.online ? 1 : 0) + "<div class=\"nm\">" +
                                            escapeRml(pmShownName(c)) + "</div><div class=\"ls\">" +
                                            escapeRml(last) + "</div>");
            break;
        }
    }
    // With only the toast on screen, the list and the lines are left as they are. When the window
    // appears later, syncMessenger sees the change and marks a new rebuild.
    if (!window) return;
    setRmlById(doc, "list", pmListRml(game));
    setPropertyById(doc, "empty", "display", m.pmConversations.empty() ? "block" : "none");
    const PmConversation* selected = pmSelected(m);
    for (const char* id : {"top", "msgs", "bar"}) setPropertyById(doc, id, "display", selected ? "block" : "none");
    if (!selected) return;
    setRmlById(doc, "t-pf", pmAvatarRml(selected->icon, 0, selected->online ? 1 : 0));
    setTextById(doc, "t-name", pmShownName(*selected));
    std::string sub = selected->cls;
    // The separator is added only when something stands before it. A class "Mago" at level 12
    // gives "Mago · Nv 12 · online", and without a class the text starts at "Nv 12".
    auto join = [&sub](const std::string& part) { sub += (sub.empty() ? "" : " · ") + part; };
    if (selected->level > 0) join("Nv " + std::to_string(selected->level));
    join(selected->online ? "online" : "offline");
    setTextById(doc, "t-sub", sub);
    setRmlById(doc, "msgs-in", pmLinesRml(game, *selected));
    if (Rml::Element* msgs = doc->GetElementById("msgs")) {
        // The scroll height is known only once the new lines are laid out.
        doc->UpdateDocument();
        // A position far beyond the content ends at the bottom, which brings the newest line into
        // view.
        msgs->SetScrollTop(1000000.0f);
    }
}

}  // namespace

// Gives "09:05" for a time today and "03/11" for any other day, both in local time. A zero or
// negative time, or one that cannot be converted, gives an empty label. pmLinesRml tells the two
// forms apart by the slash, so it must appear only in dates.
std::string pmTimeLabel(std::int64_t unixSeconds) {
    if (unixSeconds <= 0) return {};
    std::tm at{}, now{};
    if (!pmLocalDay(unixSeconds, at) || !pmLocalDay(static_cast<std::int64_t>(std::time(nullptr)), now)) return {};
    char text[16];
    // The year is compared as well, because the day of the year repeats every year.
    if (at.tm_year == now.tm_year && at.tm_yday == now.tm_yday)
        std::snprintf(text, sizeof text, "%02d:%02d", at.tm_hour, at.tm_min);
    else
        std::snprintf(text, sizeof text, "%02d/%02d", at.tm_mday, at.tm_mon + 1);
    return text;
}

// A negative dot means no presence mark, 0 the offline one and anything above it the online one.
// An empty portrait or a level of 0 leaves that part out.
std::string pmAvatarRml(const std::string& portrait, int level, int dot) {
    std::string rml = "<div class=\"pf\">";
    if (!portrait.empty()) rml += "<img src=\"" + escapeRml(portrait) + "\"/>";
    if (dot >= 0) rml += dot == 0 ? "<div class=\"dot off\"/>" : "<div class=\"dot\"/>";
    if (level > 0) rml += "<div class=\"lv\">" + std::to_string(level) + "</div>";
    return rml + "</div>";
}

void Game::syncMessenger() {
    MessengerState& m = *socialState;
    // The hook runs first, so what it opens or sends is already taken into account in this same
    // pass.
    pmTestHook(*this);

    bool window = false, toast = false;
    if (screenState == kScreenMap) {
        loadPmHistory();
        const bool battling = battle->battleOpen;
        const PmConversation* candidate = nullptr;
        if (!m.pmVisible && prefEnabled("allowPrivateMessages")) {
            // Picks the unread conversation with the latest line. On equal times the earlier one
            // in the list stays.
            for (const PmConversation& c : m.pmConversations)
                if (c.unread >= 1 && !c.lines.empty() && (!candidate || c.last > candidate->last)) candidate = &c;
        }
        // The id is kept after the toast has gone, and messengerAction opens this conversation
        // when the toast is clicked. It is set during a battle too, although the toast itself
        // waits until the battle is over.
        if (candidate) m.pmToastId = candidate->id;
        toast = candidate && !battling;
        window = m.pmVisible && !battling;
    }

    if (!m.pmDocument) {
        // The document is loaded only when there is first something to show. Since it is then
        // kept, the handlers below are bound once.
        if (!window && !toast) return;
        if (!ui || !(m.pmDocument = ui->loadDocument("messenger.rml"))) return;
        bindActions(m.pmDocument, "", [this](const std::string& act, const std::string& id) { messengerAction(act, id); });
        bindEnter(m.pmDocument, "pm-in", [this] { messengerSend(); });
    }
    const bool shown = window || toast;
    if (shown != ui->isDocumentVisible(m.pmDocument)) {
        if (shown) ui->showWindow(m.pmDocument);
        else ui->hideDocument(m.pmDocument);
        m.pmDirty = true;
    }
    // Window and toast share one document, so going from one to the other leaves it visible and
    // the check above notices nothing. Comparing with the previous frame catches that switch.
    if (window != m.pmWindowShown || toast != m.pmToastShown) {
        m.pmWindowShown = window;
        m.pmToastShown = toast;
        m.pmDirty = true;
    }
    // While nothing is shown the mark stays set, so changes made in the meantime appear at the
    // next showing.
    if (!shown || !m.pmDirty) return;
    // Cleared before the rebuild, so a mark set during it lasts until the next frame.
    m.pmDirty = false;
    pmRebuild(*this, window, toast);
}

}  // namespace qz
