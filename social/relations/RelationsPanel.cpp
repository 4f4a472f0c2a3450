// The relations panel ("social"): the player's friends, black list, enemies,
// mentor, students and mentor invitations as the game service keeps them,
// and the other players of the scene. Rows are rebuilt from the last data
// and the scene at every rebuild, so a row index in the markup always names
// the row the click meant. All calls go through the panel's sendRpc; after
// every relation call the lists are asked for again, whatever its outcome.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "social/SocialPanels.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

enum class SocialRowKind : int { Friend = 0, Enemy = 1, Nearby = 2, Mentor = 3, Student = 4, MentorInvite = 5, BlackList = 6 };

struct SocialRow {
    json entry;
    SocialRowKind kind = SocialRowKind::Friend;
};

struct SocialTab {
    const char* key;
    const char* label;
    float x;
    float width;
};

constexpr SocialTab kSocialTabs[] = {
    {"friends", "Amigo", 8.9f, 34.3f},   {"black", "Lista ...", 44.7f, 37.9f}, {"nearby", "Contat...", 84.1f, 42.8f},
    {"mentor", "Mento...", 128.3f, 41.3f}, {"couple", "Casal", 171.1f, 30.6f},   {"enemy", "Inimigo", 203.2f, 39.9f},
    {"team", "equipe", 244.6f, 35.9f},   {"jury", "jurado", 281.9f, 35.1f},
};

constexpr float kRowHeight = 20.0f;
constexpr float kListBand = 190.0f;          // visible height of the list, dp
constexpr float kDragSlop = 4.0f;            // dp a press may move and still be a click
constexpr std::size_t kNearbyLooked = 16;    // scene players looked at for the nearby tab
// The right edge the row buttons keep to: the friends row's trade button
// ends here, inside the list's visible width.
constexpr float kRowButtonsRight = 402.4f;

const char* const kRelationTail[] = {"", "da sua lista de amigos", "da Lista Negra", "da lista de Inimigos"};

int relationCode(SocialRowKind kind) {
    switch (kind) {
        case SocialRowKind::Friend: return 1;
        case SocialRowKind::BlackList: return 2;
        case SocialRowKind::Enemy: return 3;
        default: return 0;
    }
}

bool hasRelationList(SocialRowKind kind) { return relationCode(kind) != 0; }

// A double from the service as a 64-bit id: truncated, and 0 for what no id
// can be (not a number, or beyond the range).
std::int64_t socialTruncId(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(value);
}

// One id key of a player object. Integers are taken exactly so that large
// ids keep every digit; anything else is read as the panels read numbers.
std::int64_t socialIdKey(const json& entry, const char* key) {
    const json* value = jsonFind(entry, key);
    if (value && value->is_number_integer()) return jsonAsInt64(*value);
    return socialTruncId(jsonNumOr(entry, key, 0.0));
}

// The player id of a row's entry: "cid" above 0, else "id" above 0, else "targetId".
std::int64_t socialPlayerId(const json& entry) {
    if (const std::int64_t cid = socialIdKey(entry, "cid"); cid > 0) return cid;
    if (const std::int64_t id = socialIdKey(entry, "id"); id > 0) return id;
    return socialIdKey(entry, "targetId");
}

// The id the "remove" button looks for: "cid" above 0, else "id".
std::int64_t socialRemoveId(const json& entry) {
    if (const std::int64_t cid = socialIdKey(entry, "cid"); cid > 0) return cid;
    return socialIdKey(entry, "id");
}

// The first key holding a non-empty string or a number other than 0, as text.
std::string firstField(const json& entry, std::initializer_list<const char*> keys, const std::string& fallback) {
    if (!entry.is_object()) return fallback;
    for (const char* key : keys) {
        const json* value = jsonFind(entry, key);
        if (!value) continue;
        if (value->is_string()) {
            const std::string& text = jsonAsString(*value);
            if (!text.empty()) return text;
        } else if (value->is_number()) {
            const double number = jsonAsDouble(*value);
            if (number != 0.0) return fmtNumber(number);
        }
    }
    return fallback;
}

bool socialTruthy(const json& entry, const char* key) {
    const json* value = jsonFind(entry, key);
    if (!value) return false;
    if (value->is_boolean()) return jsonAsBool(*value);
    return value->is_number() && jsonAsDouble(*value) == 1.0;
}

bool socialOnline(const json& entry) { return socialTruthy(entry, "online") || socialTruthy(entry, "isOnline"); }

std::string socialNameFallback(SocialRowKind kind) {
    switch (kind) {
        case SocialRowKind::Friend: return "Amigo";
        case SocialRowKind::Enemy: return "Inimigo";
        case SocialRowKind::BlackList: return "Lista Negra";
        default: return "Contato";
    }
}

// The name a row action uses: "name" or "n", else the id in decimal.
std::string socialActionName(const json& entry) {
    return firstField(entry, {"name", "n"}, std::to_string(socialPlayerId(entry)));
}

std::string socialImage(const char* name, float x, float y, float w, float h) {
    return std::string("<img src=\"web/") + name + ".png\" style=\"" + plainBoxStyle(x, y, w, h) + "\"/>";
}

// A clickable area without content: every hit of this panel.
std::string socialHit(const std::string& act, const std::string& id, float x, float y, float w, float h) {
    return hitButton(x, y, w, h, act, id, 1.0f);
}

// One line of text cut to its box; font sizes are given at the art's scale.
std::string fittedTextDiv(const std::string& text, float x, float y, float w, float h, float font, const char* colour,
                          const char* align, bool bold) {
    const float f = font * 0.7607f;
    std::string out = "<div class=\"tx\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
                      "dp; font-size:" + fmtFloat2(f) + "dp; color:" + colour + "; text-align:" + align + ";";
    if (!bold) out += " font-weight: normal;";
    out += "\">" + escapeRml(ellipsizeText(text, w, f)) + "</div>";
    return out;
}

struct SocialButton {
    const char* label;
    const char* act;
    bool danger;
    float width;
    bool clickable;
};

void rowButton(std::string& out, const SocialButton& b, float x, float y, std::size_t index) {
    out += socialImage(b.danger ? "social-btn-danger" : "social-btn", x - 1.0f, y + 0.8f, b.width + 2.0f, 18.3f);
    out += fittedTextDiv(b.label, x, y + 1.8f, b.width, 16.3f, 10.5f, "#ffe9a6", "center", true);
    if (b.clickable) out += socialHit(b.act, std::to_string(index), x, y + 1.8f, b.width, 16.3f);
}

class Social final : public SysPanel {
public:
    const char* documentFile() override { return "social.rml"; }
    float width() override { return 405.5f; }
    float height() override { return 265.7f; }
    // Its smallest text is 7.6 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 7.6f); }

    void opened() override {
        scrollY = 0.0f;
        sendRpc("initViewImC", json::array({nullptr}));
    }

    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const json& result) override;
    void event(const std::string& name, const json& payload) override;

    void render() override {
        if (!dirty) return;
        dirty = false;
        rebuildRows();
        setRmlById(document, "dyn", headerMarkup());
        setRmlById(document, "inner", listMarkup());
    }

    void pointer(int phase, float x, float y) override;

private:
    int tabRelationCode() const {
        if (tab == "friends" || tab == "nearby") return 1;
        if (tab == "black") return 2;
        if (tab == "enemy") return 3;
        return 0;
    }

    json relationList(std::initializer_list<const char*> keys) const;
    void appendRows(const json& list, SocialRowKind kind);
    void rebuildRows();
    std::string headerMarkup() const;
    std::string listMarkup();
    float maxScroll() const { return std::max(0.0f, contentHeight - kListBand); }

    void addAction();
    void removeAction();
    void removeRelation(std::int64_t playerId, const std::string& name, int code);
    void rowAction(const std::string& act, const SocialRow& row);
    void reload() { sendRpc("initViewImC", json::array({nullptr})); }
    bool takeData(const json& value, const char* source);

    json data = json::object();
    std::string tab = "friends";
    std::vector<SocialRow> rows;
    std::int64_t selectedId = 0;
    float scrollY = 0.0f;
    float contentHeight = 0.0f;
    bool dragging = false;
    bool dragMoved = false;
    float dragStartY = 0.0f;
    float dragStartScroll = 0.0f;
};

json Social::relationList(std::initializer_list<const char*> keys) const {
    if (!data.is_object()) return json::array();
    for (const char* key : keys) {
        const json* value = jsonFind(data, key);
        if (!value) continue;
        if (value->is_array()) return *value;
        if (value->is_object()) {
            json list = json::array();
            for (const auto& item : value->items()) list.push_back(item.value());
            return list;
        }
    }
    return json::array();
}

void Social::appendRows(const json& list, SocialRowKind kind) {
    for (const json& entry : list)
        if (entry.is_object()) rows.push_back({entry, kind});
}

void Social::rebuildRows() {
    rows.clear();
    if (tab == "friends") {
        appendRows(relationList({"friendList", "friend"}), SocialRowKind::Friend);
    } else if (tab == "black") {
        appendRows(relationList({"blackList", "black"}), SocialRowKind::BlackList);
    } else if (tab == "enemy") {
        appendRows(relationList({"enemyList", "enemy"}), SocialRowKind::Enemy);
    } else if (tab == "mentor") {
        appendRows(relationList({"mentorInviteList"}), SocialRowKind::MentorInvite);
        appendRows(relationList({"mentorList"}), SocialRowKind::Mentor);
        appendRows(relationList({"studentList"}), SocialRowKind::Student);
    } else if (tab == "nearby" && game && game->world) {
        std::size_t looked = 0;
        for (const auto& [id, actor] : game->world->scenePlayers) {
            if (looked++ >= kNearbyLooked) break;
            if (id == game->player.id) continue;
            rows.push_back({json{{"id", id}, {"name", actor.name}, {"classId", actor.classId}}, SocialRowKind::Nearby});
        }
    }
}

std::string Social::headerMarkup() const {
    std::string out = socialImage("social-close", 383.1f, 2.7f, 18.3f, 18.3f);
    out += socialHit("close", "", 378.0f, 0.0f, 27.5f, 22.0f);
    for (const SocialTab& t : kSocialTabs) {
        const bool active = tab == t.key;
        const float y = active ? 21.5f : 20.7f;
        out += socialImage(active ? "social-tab-on" : "social-tab", t.x - 1.0f, y - 1.0f, t.width + 2.0f, 17.5f);
        out += fittedTextDiv(t.label, t.x, y, t.width, 15.5f, 10.0f, "#ffe9a6", "center", true);
        out += socialHit("tab", t.key, t.x, y, t.width, 15.5f);
    }
    out += socialHit("refresh", "", 8.9f, 250.9f, 59.4f, 15.5f);
    out += socialHit("add", "", 94.9f, 251.6f, 14.1f, 14.1f);
    out += socialHit("remove", "", 111.9f, 251.6f, 14.1f, 14.1f);
    return out;
}

std::string Social::listMarkup() {
    const bool tradeOn = game && game->prefEnabled("allowTrade");
    const SocialButton trade = tradeOn ? SocialButton{"Trocar", "trade", false, 37.3f, true}
                                       : SocialButton{"Bloq.", "trade", true, 32.0f, false};
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = kRowHeight * static_cast<float>(i) - scrollY;
        if (y < -kRowHeight || y > kListBand) continue;
        const SocialRow& row = rows[i];
        const std::int64_t id = socialPlayerId(row.entry);
        const std::string index = std::to_string(i);
        if (hasRelationList(row.kind) && id > 0) {
            if (id == selectedId)
                out += "<div style=\"" + plainBoxStyle(0, y, 326, kRowHeight) + " background-color: #fff2b03a;\"></div>";
        }
        const bool nearby = row.kind == SocialRowKind::Nearby;
        const char* status = nearby ? "na cena" : socialOnline(row.entry) ? "online" : "offline";
        const auto cell = [&](const std::string& text, float x, float w) {
            out += fittedTextDiv(text, x, y, w, kRowHeight, 10.5f, "#f8edc7", "left", false);
        };
        cell(firstField(row.entry, {"name", "n"}, socialNameFallback(row.kind)), 4.0f, 98.9f);
        cell(firstField(row.entry, {"profession", "job", "className", "classId"}, "-"), 106.9f, 55.4f);
        cell(firstField(row.entry, {"level", "lv"}, "0"), 166.3f, 47.5f);
        cell(status, 217.8f, 47.5f);
        cell(firstField(row.entry, {"intimacy", "close"}, "0"), 269.3f, 59.3f);
        // Over the row's texts, so that a click on a name or a level selects
        // the row as a click between them does; the row's buttons lie over it.
        if (hasRelationList(row.kind) && id > 0) out += socialHit("sel", index, 0, y, 326, kRowHeight);

        std::vector<SocialButton> buttons;
        switch (row.kind) {
            case SocialRowKind::Enemy:
            case SocialRowKind::BlackList:
                if (id >= 1) buttons.push_back({"Remover", "del", true, 44.0f, true});
                break;
            case SocialRowKind::Mentor: buttons.push_back({"Sair", "delmentor", true, 44.0f, id > 0}); break;
            case SocialRowKind::Student: buttons.push_back({"Remover", "delmentor", true, 44.0f, id > 0}); break;
            case SocialRowKind::MentorInvite:
                buttons.push_back({"Aceitar", "accept", false, 44.0f, id > 0});
                buttons.push_back({"Recusar", "refuse", true, 44.0f, id > 0});
                break;
            case SocialRowKind::Friend:
                if (id >= 1) {
                    buttons.push_back({"Chat", "chat", false, 30.2f, true});
                    buttons.push_back(trade);
                }
                break;
            case SocialRowKind::Nearby:
                if (id >= 1) {
                    buttons.push_back({"Adicionar", "chat", false, 44.0f, true});
                    buttons.push_back(trade);
                }
                break;
        }
        if (buttons.empty()) buttons.push_back({"Ver", "none", false, 44.0f, false});
        // Buttons sit 3 dp apart from x 331.9; a row whose buttons would run
        // past the list's visible width moves them left together.
        float end = 331.9f;
        for (std::size_t b = 0; b < buttons.size(); ++b) end += (b ? 3.0f : 0.0f) + buttons[b].width;
        float x = 331.9f - std::max(0.0f, end - kRowButtonsRight);
        for (const SocialButton& b : buttons) {
            rowButton(out, b, x, y, i);
            x += b.width + 3.0f;
        }
    }
    contentHeight = kRowHeight * static_cast<float>(rows.size()) + 2.0f;
    scrollY = std::clamp(scrollY, 0.0f, maxScroll());
    if (!dragging) dragMoved = false;
    return out;
}

void Social::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragging = x >= 4.8f && x <= 400.7f && y >= 54.4f && y <= 244.4f;
        dragStartScroll = scrollY;
        dragStartY = y;
        dragMoved = false;
        return;
    }
    if (!dragging) return;
    const float d = y - dragStartY;
    if (std::fabs(d) > kDragSlop) dragMoved = true;
    if (dragMoved) {
        dirty = true;
        scrollY = std::clamp(dragStartScroll - d, 0.0f, maxScroll());
    }
    if (phase == 2) dragging = false;
}

void Social::action(const std::string& act, const std::string& id) {
    // Clicks driven without the framework (test and automation steps)
    // rebuild the view as well.
    dirty = true;
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = id;
        scrollY = 0.0f;
        selectedId = 0;
    } else if (act == "refresh") {
        reload();
    } else if (act == "add") {
        addAction();
    } else if (act == "remove") {
        removeAction();
    } else if (act == "sel" || act == "del" || act == "accept" || act == "refuse" || act == "delmentor" ||
               act == "chat" || act == "trade") {
        if (dragMoved) return;
        const long index = std::atol(id.c_str());
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
        // A copy: the dialogs and calls below may outlive this set of rows.
        const SocialRow row = rows[static_cast<std::size_t>(index)];
        rowAction(act, row);
    }
}

void Social::rowAction(const std::string& act, const SocialRow& row) {
    const std::int64_t id = socialPlayerId(row.entry);
    const std::string name = socialActionName(row.entry);
    if (act == "sel") {
        selectedId = selectedId == id ? 0 : id;
    } else if (act == "del") {
        // Only rows of a relation list carry this button.
        if (hasRelationList(row.kind)) removeRelation(id, name, relationCode(row.kind));
    } else if (act == "accept") {
        if (id > 0) sendRpc("acceptTeacher", json::array({nullptr, id}));
    } else if (act == "refuse") {
        if (id > 0) sendRpc("refuseTeacher", json::array({nullptr, id}));
    } else if (act == "delmentor") {
        if (id > 0) sendRpc("delTeacher", json::array({nullptr, id}));
    } else if (act == "chat") {
        if (id < 1) return;
        if (row.kind == SocialRowKind::Nearby)
            sendRpc("addFriend", json::array({nullptr, id}));
        else if (game)
            game->openPrivateChat(id, name);
    } else if (act == "trade") {
        if (game && game->prefEnabled("allowTrade")) {
            if (id < 1) return;
            sendRpc("trade", json::array({nullptr, id}));
            say("Pedido de troca enviado para " + name + ".");
        } else {
            say("Trocas estao desativadas nas configuracoes.");
        }
    }
}

void Social::addAction() {
    if (tab == "mentor") {
        askText("Pedir mentor", "Nome do mentor",
                [this](const std::string& name) { sendRpc("findTeacher", json::array({nullptr, name})); });
        return;
    }
    int code = tabRelationCode();
    if (code == 0) code = 1;
    const char* title = code == 2 ? "Adicionar a Lista Negra" : code == 3 ? "Adicionar como Inimigo" : "Adicionar amigo";
    askText(title, "Nome do jogador", [this, code](const std::string& name) {
        sendRpc("addRelationByName", json::array({nullptr, name, code}));
    });
}

void Social::removeAction() {
    if (tab == "mentor") return;
    const int code = tabRelationCode();
    if (tab == "nearby" || code == 0) {
        say("Abra a aba Amigo, Lista Negra ou Inimigo para remover alguém.");
        return;
    }
    if (selectedId > 0) {
        for (const SocialRow& row : rows) {
            if (socialRemoveId(row.entry) != selectedId || relationCode(row.kind) != code) continue;
            removeRelation(selectedId, socialActionName(row.entry), code);
            return;
        }
    }
    askText(std::string("Remover ") + kRelationTail[code], "Nome do jogador", [this, code](const std::string& name) {
        sendRpc("delRelationship", json::array({nullptr, name, code}));
    });
}

void Social::removeRelation(std::int64_t playerId, const std::string& name, int code) {
    const std::string text = code == 1 ? "Remover " + name + " " + kRelationTail[1] + "? A amizade acaba para os dois."
                                       : "Remover " + name + " " + (code == 2 ? kRelationTail[2] : kRelationTail[3]) + "?";
    askYes(text, [this, playerId, code] {
        sendRpc("delRelationship", json::array({nullptr, playerId, code}));
        if (selectedId == playerId) selectedId = 0;
        dirty = true;
    });
}

bool Social::takeData(const json& value, const char* source) {
    if (!value.is_object()) {
        SDL_Log("SOCIAL: %s sem objeto de listas (%s); listas mantidas", source, value.type_name());
        return false;
    }
    data = value;
    dirty = true;
    return true;
}

// The calls after which the lists are asked for again.
bool socialReloadsAfter(std::string_view method) {
    static constexpr std::string_view kMethods[] = {"addRelationByName", "addFriend",      "findTeacher",
                                                    "acceptTeacher",     "refuseTeacher",  "delTeacher",
                                                    "delRelationship"};
    return std::find(std::begin(kMethods), std::end(kMethods), method) != std::end(kMethods);
}

void Social::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initViewImC") {
        if (ok) takeData(unwrapResultCopy(result), "resposta de initViewImC");
        return;
    }
    if (socialReloadsAfter(method)) reload();
}

void Social::event(const std::string& name, const json& payload) {
    if (name == "onInitViewImC") {
        takeData(payload.is_array() && !payload.empty() ? payload.front() : payload, "onInitViewImC");
        return;
    }
    // A refusal of one of this panel's own relation calls: the service's
    // reason is the only word the player gets of it. The mark of the call is
    // still set here; its result (which clears it) comes right after.
    if (name == "qz:rpcError" && payload.is_object()) {
        const std::string method = jsonString(payload, "method");
        const std::string text = jsonString(payload, "text");
        if (socialReloadsAfter(method) && rpcPending(method) && !text.empty()) say(text);
    }
}

}  // namespace

std::shared_ptr<SysPanel> makeRelationsPanel() { return std::make_shared<Social>(); }

}  // namespace qz
