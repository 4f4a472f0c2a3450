#pragma once
// The mailbox panel ("mail", document "mail.rml"): the received mails with a
// reading pane, their attachments (one item stack, silver and gold) collected
// one mail at a time or all at once, the bulk actions and the send form. It
// also keeps the HUD's mail badge and new-mail glow up to date, from the
// counts the service reports even before the panel is first opened.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

// One mail of the list, read leniently from one object of the service's list.
struct MailRecord {
    std::int64_t id = 0;
    std::string title;
    std::string senderName;
    std::string content;
    std::string itemName;
    std::string itemIcon;
    std::int64_t itemType = -1;
    std::int64_t itemId = 0;  // the attached item's template id
    std::int64_t stackNum = 0;
    std::int64_t money = 0;  // silver
    std::int64_t gold = 0;
    std::int32_t itemColor = 0;
    bool isSystem = false;
    bool unread = true;
    double date = 0.0;  // milliseconds since the Unix epoch; 0 or less: no date

    // Only an item whose type, template and count are all positive counts.
    bool hasItem() const { return itemType > 0 && itemId > 0 && stackNum > 0; }
    bool hasAnnex() const { return hasItem() || money > 0 || gold > 0; }
};

// The record of one list entry; false (and nothing read) for an entry that is
// not an object or has no positive id.
bool readMailRecord(const nlohmann::json& entry, MailRecord& out);

class MailPanel : public SysPanel {
public:
    MailPanel();
    ~MailPanel() override;

    const char* documentFile() override { return "mail.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    float panelScale() override;
    void opened() override;
    void preload() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // Replaces the list from an object of mails (anything else empties it).
    void setMails(const nlohmann::json& payload);
    std::vector<const MailRecord*> visibleMails() const;
    const MailRecord* currentMail() const;
    void recount();
    void setCounts(int unread, int annex);
    void requestList();
    void showCompose(bool show, const std::string& recipient, const std::string& title);

    std::vector<MailRecord> mails;  // descending id
    std::string view = "all";       // "all", "system", "player" or "compose"
    std::int64_t currentId = 0;
    bool loading = false;
    bool loaded = false;
    float scroll = 0.0f;
    bool dragging = false;
    bool moved = false;
    float pressY = 0.0f;
    float scrollAtPress = 0.0f;
    int unreadCount = 0;
    int annexCount = 0;

private:
    void sendCompose();
    void askDeleteRead();
    std::string dynRml() const;
    std::string listRml() const;
    std::string readRml();
    float maxScroll() const;
};

// The amount typed in a money field: its digits only, at most the first 12.
std::int64_t mailAmount(const std::string& text);
// "hoje HH:MM", "ontem HH:MM" or "DD/MM" by local calendar days; "" for no date.
std::string mailDateLabel(double dateMs);
// The same against a given "now" (seconds since the epoch), for the tests.
std::string mailDateLabelAt(double dateMs, std::int64_t nowSeconds);
// The height of the list content: 50 dp a row less the last gap.
float mailListHeight(std::size_t rows);

}  // namespace qz
