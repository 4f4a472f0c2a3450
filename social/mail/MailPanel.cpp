// The mailbox: the list the service sends, the clicks on it, the calls they
// make, the pushes that answer them, and the counts behind the HUD's badge.
// The markup is built in MailPanelView.cpp.
#include "social/mail/MailPanel.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "rml/Rml.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "social/SocialPanels.h"
#include "social/SocialState.h"
#include "util/Json.h"
#include "util/Utf8.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A push carries its arguments as an array; the mail pushes carry one value.
const json& mailPushPayload(const json& payload) {
    // An empty array is handed on as it is. The count handlers then ignore it, since it is not an
    // object, and the list handler empties the mailbox. The result refers into the payload, so it
    // must not outlive it.
    return payload.is_array() && !payload.empty() ? payload.front() : payload;
}

// An id typed as text by the markup: leading blanks and a sign allowed,
// reading stops at the first other character, no digits give 0.
std::int64_t mailIdFromText(const std::string& text) {
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// These counts come from the service and go straight to setCounts without touching the records, so
// the badge can differ from the loaded list until the next recount.
void mailCountsFrom(MailPanel& panel, const json& counts) {
    panel.setCounts(jsonInt(counts, "unread", 0, kJsonLoose), jsonInt(counts, "attach", 0, kJsonLoose));
}

void onShowMail(MailPanel& panel, const json& p) {
    // The log does not stop the work: setMails empties the list for such a payload. The showMailP
    // reply in rpc() differs, as it keeps the old list when its result is not an object.
    if (!p.is_object()) SDL_Log("Correio: lista enviada pelo servidor não é um objeto (%s); caixa esvaziada", p.type_name());
    panel.setMails(p);
}

void onMailCount(MailPanel& panel, const json& p) {
    if (p.is_object()) mailCountsFrom(panel, p);
}

void onNewMail(MailPanel& panel, const json& p) {
    if (p.is_object()) mailCountsFrom(panel, p);
    // The end time is set, not added to: a mail arriving at game time 100 glows until 106, and
    // another at 103 moves the end to 109.
    if (panel.game) panel.game->socialState->mailGlowUntil = panel.game->gameTime + 6.0;
    // A closed panel makes do with the counts, because opened() fetches the list anyway.
    if (panel.open) panel.requestList();
}

void onAnnexCollected(MailPanel& panel, const json&) {
    // The collected item and coins are in the bag now: fetch it again.
    if (panel.game) panel.game->scheduleInventoryReload(0.2);
    // The mail is not edited here; its attachment disappears from the panel when the fresh list
    // replaces the records.
    panel.requestList();
}

// Deleting and reading in bulk end here too. Rows are not removed locally, so a deleted mail stays
// in the list until the reply to this request arrives.
void onListChanged(MailPanel& panel, const json&) { panel.requestList(); }

// The form closes on this push, not when the call is made, so the typed text stays in place until
// the service confirms. The view has to leave "compose" together with the form, because readRml()
// returns nothing in that view.
void onMailSent(MailPanel& panel, const json&) {
    panel.say("Correio enviado.");
    panel.showCompose(false, "", "");
    panel.view = "all";
    panel.dirty = true;
    panel.requestList();
}

using MailPush = void (*)(MailPanel&, const json&);
// The keys are views of string literals, which live as long as the program. A key built from a
// temporary string would dangle. Names not in the table are ignored by event().
const std::unordered_map<std::string_view, MailPush> kMailPushes = {
    {"onShowMailP", onShowMail},
    {"onMailCount", onMailCount},
    {"onNewMail", onNewMail},
    {"onGetMailAnnex", onAnnexCollected},
    {"onGetAllMailAnnex", onAnnexCollected},
    {"onDelMail", onListChanged},
    {"onDelMails", onListChanged},
    {"onReadAllMail", onListChanged},
    {"onAddMail", onMailSent},
};

}  // namespace

// The fields are gathered in a local record and moved out at the end, so a rejected entry leaves
// the caller's record as it was.
bool readMailRecord(const json& entry, MailRecord& out) {
    if (!entry.is_object()) return false;
    const std::int64_t id = jsonInt64(entry, "id", 0, kJsonLoose);
    // Zero stands for "no mail selected" in currentId, so a record with that id could not be told
    // from an empty selection.
    if (id <= 0) return false;
    MailRecord m;
    m.id = id;
    m.title = jsonStr(entry, "title");
    m.senderName = jsonStr(entry, "senderName");
    m.content = jsonStr(entry, "content");
    m.itemName = jsonStr(entry, "itemName");
    m.itemIcon = jsonStr(entry, "itemIconPath");
    // The ready path wins over the icon code. With neither, the icon stays empty and the reading
    // pane draws the slot without a picture.
    if (m.itemIcon.empty()) {
        const std::string code = jsonStr(entry, "itemIconCode");
        if (!code.empty()) m.itemIcon = iconPath(code);
    }
    m.itemType = jsonInt64(entry, "itemType", -1, kJsonLoose);
    m.itemId = jsonInt64(entry, "itemId", 0, kJsonLoose);
    m.stackNum = jsonInt64(entry, "stackNum", 0, kJsonLoose);
    m.money = jsonInt64(entry, "money", 0, kJsonLoose);
    m.gold = jsonInt64(entry, "gold", 0, kJsonLoose);
    m.itemColor = jsonInt(entry, "itemColor", 0, kJsonLoose);
    m.isSystem = jsonNumOr(entry, "isSystem", 0.0) > 0.0;
    // A mail never opened carries the read date -1 (or none at all).
    m.unread = jsonNumOr(entry, "readDate", -1.0) == -1.0;
    m.date = jsonNumOr(entry, "date", 0.0);
    out = std::move(m);
    return true;
}

// Characters other than digits are skipped, not treated as the end: "1.250" gives 1250, "-5" gives
// 5 and an empty field gives 0. Leading zeros use up places among the 12. The largest result,
// 999999999999, fits well within 64 bits.
std::int64_t mailAmount(const std::string& text) {
    std::int64_t value = 0;
    int digits = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') continue;
        if (digits == 12) break;
        value = value * 10 + (c - '0');
        ++digits;
    }
    return value;
}

MailPanel::MailPanel() = default;
MailPanel::~MailPanel() = default;

// The reading pane's sender line and item count are the smallest texts, at 10.5 dp.
float MailPanel::panelScale() { return readablePanelScale(*this, 10.5f); }

// The records are replaced as a whole, so pointers from visibleMails() or currentMail() must not
// be kept across this call. Read marks set locally give way to what the service reports. Entries
// that readMailRecord() rejects are skipped without dropping the rest.
void MailPanel::setMails(const json& payload) {
    mails.clear();
    if (payload.is_object()) {
        for (const json& value : payload) {
            MailRecord record;
            if (readMailRecord(value, record)) mails.push_back(std::move(record));
        }
    }
    std::sort(mails.begin(), mails.end(), [](const MailRecord& a, const MailRecord& b) { return a.id > b.id; });
    // A refresh keeps the open mail open if it is still listed. This has to come after the new
    // records are in place, since currentMail() searches them.
    if (currentId != 0 && !currentMail()) currentId = 0;
    loading = false;
    loaded = true;
    dirty = true;
    // Counting comes last and overwrites the counts from earlier pushes with those of the new
    // list.
    recount();
}

// The result points into mails and holds until that vector changes. The order by descending id
// carries over. The compose view lists everything, and any view other than "all", "compose" and
// "system" gives the mails of players.
std::vector<const MailRecord*> MailPanel::visibleMails() const {
    std::vector<const MailRecord*> out;
    const bool all = view == "all" || view == "compose";
    const bool system = view == "system";
    for (const MailRecord& m : mails)
        if (all || m.isSystem == system) out.push_back(&m);
    return out;
}

const MailRecord* MailPanel::currentMail() const {
    for (const MailRecord& m : mails)
        if (m.id == currentId) return &m;
    return nullptr;
}

// An unread mail with an attachment counts in both numbers.
void MailPanel::recount() {
    int unread = 0, annex = 0;
    for (const MailRecord& m : mails) {
        unread += m.unread ? 1 : 0;
        annex += m.hasAnnex() ? 1 : 0;
    }
    setCounts(unread, annex);
}

void MailPanel::setCounts(int unread, int annex) {
    unreadCount = std::max(unread, 0);
    annexCount = std::max(annex, 0);
    // The panel's own counters are set before these checks, so they stay right without a game.
    // Without a HUD document the badge count is still stored in the shared state.
    if (!game) return;
    // Unread mails take precedence: 2 unread and 3 with attachments show 2, while 0 unread and 3
    // with attachments show 3.
    game->socialState->mailBadgeCount = unread > 0 ? unread : annexCount;
    if (!game->hudDoc) return;
    const int shown = unreadCount > 0 ? unreadCount : annexCount;
    // 99 is written out, and from 100 on the text is "99+". At zero the badge is hidden.
    setTextById(game->hudDoc, "mail-n", shown >= 100 ? std::string("99+") : std::to_string(shown));
    setPropertyById(game->hudDoc, "mail-n", "display", shown > 0 ? "block" : "none");
}

void MailPanel::requestList() {
    // The flag is cleared in rpc() when the reply arrives, even a failed one, or in setMails() if
    // a pushed list comes first.
    loading = true;
    sendRpc("showMailP", json::array({nullptr}));
}

// Swaps the form and the reading pane, which share one place. It does not change the view, so
// callers set that themselves. Hiding clears just the password; the other fields keep their text
// until the next showing overwrites them.
void MailPanel::showCompose(bool show, const std::string& recipient, const std::string& title) {
    setPropertyById(document, "compose", "display", show ? "block" : "none");
    setPropertyById(document, "read", "display", show ? "none" : "block");
    if (!show) {
        // The security password does not linger in a hidden form.
        setValueById(document, "c-pass", "");
        return;
    }
    setValueById(document, "c-to", recipient);
    setValueById(document, "c-title", title);
    setValueById(document, "c-body", "");
    setValueById(document, "c-silver", "0");
    setValueById(document, "c-gold", "0");
    setValueById(document, "c-pass", "");
    setTextById(document, "c-head", recipient.empty() ? std::string("Escrever correio") : "Responder a " + recipient);
}

// Records from an earlier opening are kept and shown until the new list arrives; selection, scroll
// and view start afresh.
void MailPanel::opened() {
    view = "all";
    currentId = 0;
    scroll = 0.0f;
    dirty = true;
    showCompose(false, "", "");
    requestList();
}

// Asks for the counts alone, which is enough for the HUD's badge before the list has been loaded.
void MailPanel::preload() { sendRpc("getMailCount", json::array({nullptr})); }

void MailPanel::action(const std::string& act, const std::string& id) {
    // The hub marks a clicked panel dirty already; a scripted act rebuilds too.
    dirty = true;
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        // The id is the tab's key from the markup. Choosing "compose" again, even while writing,
        // runs showCompose() and so empties the form.
        view = id;
        scroll = 0.0f;
        showCompose(id == "compose", "", "");
    } else if (act == "open") {
        // pointer() leaves this flag set after the release and clears it at the next press, so a
        // click that ends a drag can be told from a plain one.
        if (moved) return;  // the press dragged the list
        currentId = mailIdFromText(id);
        // The mail is marked read here without waiting for the service, so the dot and the badge
        // change at once. A mail already read sends no call.
        for (MailRecord& m : mails) {
            if (m.id != currentId || !m.unread) continue;
            m.unread = false;
            sendRpc("readMail", json::array({nullptr, m.id}));
            recount();
            break;
        }
    } else if (act == "claim") {
        if (currentId != 0) sendRpc("getMailAnnex", json::array({nullptr, currentId}));
    } else if (act == "claimall") {
        // annexCount may come from a push or from the loaded list, whichever was last.
        if (annexCount > 0) sendRpc("getAllMailAnnex", json::array({nullptr}));
    } else if (act == "readall") {
        bool any = false;
        for (MailRecord& m : mails) {
            any = any || m.unread;
            m.unread = false;
        }
        if (any) {
            sendRpc("readAllMail", json::array({nullptr}));
            recount();
        }
    } else if (act == "del") {
        const MailRecord* m = currentMail();
        if (!m) return;
        // Deleting would lose the attachment, so the request stops here with a message. The button
        // is drawn dimmed in this case but still reaches this branch.
        if (m->hasAnnex()) {
            say("Colete o anexo antes de apagar o e-mail.");
            return;
        }
        const std::int64_t mailId = m->id;
        currentId = 0;
        sendRpc("delMail", json::array({nullptr, mailId}));
    } else if (act == "delread") {
        askDeleteRead();
    } else if (act == "reply") {
        const MailRecord* m = currentMail();
        // System mails have no player to answer; readRml() leaves out their reply button as well.
        if (!m || m->isSystem) return;
        const std::string recipient = m->senderName;
        // "Re: " takes 4 of the 40 bytes, which leaves 36 for the old subject. The limit is in
        // bytes, so accented letters use more than one.
        const std::string title = utf8PrefixBytes("Re: " + m->title, 40);
        view = "compose";
        showCompose(true, recipient, title);
    } else if (act == "cancel") {
        view = "all";
        showCompose(false, "", "");
    } else if (act == "send") {
        sendCompose();
    }
}

// The ids are fixed before the question is asked. The number the player confirms is therefore the
// number deleted, even if the list changes while the box is open.
void MailPanel::askDeleteRead() {
    std::vector<std::int64_t> ids;
    for (const MailRecord& m : mails)
        if (!m.unread && !m.hasAnnex()) ids.push_back(m.id);
    if (ids.empty()) return;
    const std::string text = "Apagar " + std::to_string(ids.size()) + " e-mail(s) lido(s) sem anexo?";
    confirmBox(
        "Apagar e-mails", text, "Apagar",
        [this, ids](bool yes) {
            if (!yes) return;
            // The reading pane is emptied if the open mail is among those being deleted; otherwise
            // the selection stays.
            if (std::find(ids.begin(), ids.end(), currentId) != ids.end()) currentId = 0;
            dirty = true;
            // The ids travel as one nested argument: mails 7 and 5 give [null, [7, 5]].
            sendRpc("delMails", json::array({nullptr, json(ids)}));
        },
        false, "Cancelar");
}

// An early return leaves the form as typed, so the player can complete it and send again.
void MailPanel::sendCompose() {
    const std::string recipient = getValueById(document, "c-to");
    const std::string password = getValueById(document, "c-pass");
    if (recipient.empty()) {
        say("Informe o destinatário.");
        return;
    }
    if (password.empty()) {
        say("Informe a senha de segurança.");
        return;
    }
    // Gold is read ahead of the rest because it also decides whether a confirmation is needed.
    const std::int64_t gold = mailAmount(getValueById(document, "c-gold"));
    const json attachment = {{"title", getValueById(document, "c-title")},
                             {"content", getValueById(document, "c-body")},
                             {"money", mailAmount(getValueById(document, "c-silver"))},
                             {"gold", gold}};
    json args = json::array({nullptr, recipient, attachment, password});
    if (gold < 1) {
        sendRpc("addMail", std::move(args));
        return;
    }
    // The callback holds its own copy of the arguments, as the locals are gone by the time it
    // runs. Later edits to the form do not change what was confirmed. Silver alone takes the
    // direct path above.
    goldConfirm(static_cast<double>(gold), [this, args]() { sendRpc("addMail", args); });
}

void MailPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "showMailP") {
        if (ok) {
            const json list = unwrapResultCopy(result);
            // An empty object or one with "_result" is no list: it leaves the records alone and is
            // not logged. A mailbox is therefore emptied by the push, not by this reply.
            if (list.is_object() && !list.empty() && !list.contains("_result"))
                setMails(list);
            else if (!list.is_object())
                SDL_Log("Correio: resposta de showMailP ilegível (%s); a lista fica como estava", list.type_name());
        }
        loading = false;
        dirty = true;
    } else if (method == "getMailCount") {
        if (!ok) return;
        const json& counts = unwrapResult(result);
        // Without this test an object that carries no counts would be taken for counts and
        // overwrite the badge.
        if (counts.is_object() && counts.contains("unread")) mailCountsFrom(*this, counts);
    }
}

void MailPanel::event(const std::string& name, const json& payload) {
    const auto it = kMailPushes.find(name);
    if (it != kMailPushes.end()) it->second(*this, mailPushPayload(payload));
}

std::shared_ptr<SysPanel> makeMailPanel() { return std::make_shared<MailPanel>(); }

}  // namespace qz
