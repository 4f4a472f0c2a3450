// The guild panel's life: the guild view it asks for and keeps, the server
// methods it sends with the message to show when they succeed, the answers
// and the pushed view, and the rebuild of its tab strip, card and tab view.
#include "panels/guild/Clan.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <SDL.h>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

QZ_PANEL_FILE(Clan)

namespace qz {

using json = nlohmann::json;

namespace {

// The registrar is built during static initialisation and ties the key "clan" to a factory that
// makes a new panel on each call.
const PanelRegistrar kClanRegistrar("clan", [] { return std::make_shared<Clan>(); });

struct TabEntry {
    const char* id;
    const char* label;
};

// The ids must match the names compared in render(), and the first entry of each table is the tab
// used when the current one is not in it.
constexpr TabEntry kMemberTabs[] = {{"overview", "Visão geral"}, {"members", "Membros"},   {"directory", "Lista de clãs"},
                                    {"yggdrasil", "Yggdrasil"},  {"gvg", "GvG"},           {"emblem", "Emblema"},
                                    {"build", "Obras"}};
constexpr TabEntry kOutsiderTabs[] = {{"directory", "Lista de clãs"}, {"create", "Criar clã"}};

// The emblem the view shows: its own "emblem" member when the key is there
// (whatever it holds), else the guild's.
const json& emblemSource(const json& view) {
    if (view.is_object() && view.contains("emblem")) return view["emblem"];
    return jsonObjectAt(jsonObjectAt(view, "myGuild"), "emblem");
}

// A tracked method's answer counts as failed on a refused call, a false
// result, or an object result saying "ok" or "success" is false.
bool answerFailed(bool ok, const json& result) {
    if (!ok) return true;
    // The default of true lets a result that carries no verdict of its own pass as success; the
    // loop below treats absent "ok" and "success" members the same way.
    if (!jsonAsBool(result, true)) return true;
    if (result.is_object()) {
        for (const char* key : {"ok", "success"})
            if (!jsonBool(result, key, true)) return true;
    }
    return false;
}

}  // namespace

Clan::~Clan() = default;

const char* Clan::documentFile() { return "clan.rml"; }
float Clan::width() { return 760.0f; }
float Clan::height() { return 480.0f; }
bool Clan::wheelScroll() { return false; }

void Clan::opened() {
    // A view kept from a preload or an earlier opening is drawn at once, while the request below
    // brings a newer one.
    if (!data.empty()) dirty = true;
    requestView();
}

void Clan::preload() { requestView(); }

// These readers return references into data. storeView replaces data as a whole, so such a
// reference must not be kept across a new view.
const json& Clan::viewer() { return jsonObjectAt(data, "viewer"); }
const json& Clan::myGuild() { return jsonObjectAt(data, "myGuild"); }
bool Clan::inGuild() { return jsonNumOr(viewer(), "guildId", 0.0) > 0.0; }

bool Clan::canManage() {
    const json& v = viewer();
    const json& flag = jsonMember(v, "canManage");
    // The flag is accepted either as a boolean or as the number 1.
    return jsonAsBool(flag) || (flag.is_number() && jsonAsDouble(flag) == 1.0);
}

void Clan::requestView() { sendRpc("initViewGuildP", json::array({nullptr})); }

void Clan::sendWithMessage(const std::string& method, json args, const std::string& message) {
    // Recorded before sending, so the answer finds its entry however soon it comes. There is one
    // entry per method: sending the same method again replaces the message. An empty message still
    // has the answer tracked, only without a notice.
    pendingNotices[method] = message;
    sendRpc(method, json::array({nullptr, std::move(args)}));
}

void Clan::storeView(const json& view) {
    // Anything but an object is logged and dropped, which leaves the last good view on screen.
    if (!view.is_object()) {
        SDL_Log("clã: visão do clã ignorada (%s em vez de um objeto)", view.type_name());
        return;
    }
    data = view;
    dirty = true;
    // Unsaved emblem changes survive a new view; only the three emblem fields below are held back,
    // while data is already replaced.
    if (emblemEdited) return;
    emblemWork = parseGuildEmblem(emblemSource(data));
    emblemArtStyle = emblemArtIndex(emblemWork.symbol) != 0;
    // Updated for classic emblems only, so when a view brings "art-07" the last classic symbol is
    // still remembered.
    if (!emblemArtStyle) lastClassicSymbol = emblemWork.symbol;
}

void Clan::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initViewGuildP") {
        // A failed view request changes nothing, and the view already held stays.
        if (ok) storeView(unwrapResultCopy(result));
        return;
    }
    auto entry = pendingNotices.find(method);
    if (entry == pendingNotices.end()) return;
    const bool success = !answerFailed(ok, unwrapResult(result));
    // Copied out because the erase below destroys the entry. The entry must be gone before the
    // founding branch, which may add a new one through sendWithMessage.
    const std::string message = entry->second;
    pendingNotices.erase(entry);
    if (success) {
        if (!message.empty()) say(message);
        if (method == "clanAttackYggdrasil") open = false;
        // The typed name, like the chosen art below, is cleared only on success, so a refused
        // founding leaves the form filled in.
        if (method == "clanCreate") createName.clear();
        if (method == "clanSaveEmblem") emblemEdited = false;
        // Founding with a ready-made art takes two calls: the guild is created first and its
        // emblem saved after. The return skips the refresh here, because the emblem's own answer
        // passes through this method again and requests the view then.
        if (method == "clanCreate" && !createArt.empty()) {
            json emblem = {{"shape", "shield"},         {"symbol", createArt},          {"primaryColor", "#274f36"},
                           {"secondaryColor", "#10261b"}, {"accentColor", "#e6c66a"}};
            // Cleared after its value went into the emblem object, so that a later founding does
            // not reuse the art.
            createArt.clear();
            sendWithMessage("clanSaveEmblem", std::move(emblem), "");
            return;
        }
    }
    // Reached after failures too, so the panel shows the server's state again whatever the
    // outcome.
    requestView();
}

void Clan::event(const std::string& name, const json& payload) {
    if (name != "onInitViewGuildP") return;
    // The pushed view may arrive bare or as the first element of an array. An empty array goes to
    // storeView as it is and is ignored there.
    if (payload.is_array() && !payload.empty())
        storeView(payload[0]);
    else
        storeView(payload);
}

void Clan::render() {
    if (!dirty) return;
    dirty = false;
    const bool member = inGuild();
    const TabEntry* tabs = member ? kMemberTabs : kOutsiderTabs;
    const int count = member ? static_cast<int>(std::size(kMemberTabs)) : static_cast<int>(std::size(kOutsiderTabs));
    // Until the first view arrives the player's standing is unknown: the
    // outsider's first tab is marked but not kept, so that a member's first
    // view still opens on the guild's home.
    std::string shown = tab;
    if (std::none_of(tabs, tabs + count, [&](const TabEntry& t) { return shown == t.id; })) shown = tabs[0].id;
    // Kept only once a view is loaded. After a successful founding, for example, "create" is not
    // among the member tabs, so the tab becomes "overview".
    if (!data.empty()) tab = shown;

    std::string out;
    const float w = count == 7 ? 100.0f : 112.0f;
    // Centres the strip on the 760 dp panel: seven tabs take 7 * 100 + 6 * 4 = 724 and start at
    // 18, two take 2 * 112 + 4 = 228 and start at 266.
    float x = 380.0f - (count * w + (count - 1) * 4.0f) / 2.0f;
    for (int i = 0; i < count; ++i, x += w + 4.0f)
        out += std::string("<button class=\"ctab") + (shown == tabs[i].id ? " on" : "") +
               " hit\" data-act=\"tab\" data-id=\"" + tabs[i].id + "\" style=\"" + plainBoxStyle(x, 44, w, 27) + "\">" +
               escRml(tabs[i].label) + "</button>";
    out += boxDivStyled("card", 16, 74, 728, 388, "");
    // Without data, tab may still hold an id that is not in the strip, so this case comes first.
    // In the branches after it tab equals shown.
    if (data.empty())
        out += fitTextDiv("Carregando...", 16, 240, 728, 20, 13, "#d8dce6", "center", false);
    else if (tab == "directory")
        out += directoryTab();
    else if (tab == "create")
        out += createTab();
    else if (tab == "overview")
        out += overviewTab();
    else if (tab == "members")
        out += membersTab();
    else if (tab == "yggdrasil")
        out += yggdrasilView();
    else if (tab == "gvg")
        out += gvgTab();
    else if (tab == "emblem")
        out += emblemTab();
    else if (tab == "build")
        out += buildTab();
    if (document) setRmlById(document, "dyn", out);
}

std::string Clan::yggdrasilView() {
    const json& ygg = jsonObjectAt(data, "yggdrasil");
    const double hp = std::max(jsonNumOr(ygg, "hp", 0.0), 0.0);
    // A maximum of at least 1 keeps the division below from dividing by zero; the clamp keeps the
    // bar within its frame if hp exceeds the maximum.
    const double maxHp = std::max(jsonNumOr(ygg, "maxHp", 1.0), 1.0);
    const float ratio = std::clamp(static_cast<float>(hp / maxHp), 0.0f, 1.0f);
    std::string out = boxDivStyled("card2", 46, 104, 668, 300, "");
    out += fitTextDiv(jsonFirstStr(ygg, {"bossName"}, "Guardião da Yggdrasil"), 46, 122, 668, 30, 20, "#ffe79a",
                      "center", true);
    out += fitTextDiv("Boss do clã  ·  Nível " + jsonFirstStr(ygg, {"bossLevel"}, "50"), 46, 154, 668, 20, 12.5f,
                      "#d8dce6", "center", false);
    out += boxDivStyled("bar", 106, 192, 548, 16, " height:16dp; border-radius:8dp;");
    // The fill lies 1 dp inside the 548 dp frame, so a full bar is 546 wide and half health gives
    // 273. At zero no fill element is made.
    if (ratio > 0.0f) out += boxDivStyled("barfill", 107, 193, ratio * 546.0f, 14, " height:14dp; border-radius:7dp;");
    out += fitTextDiv(fmtNumber(hp) + " / " + fmtNumber(maxHp) + " HP", 46, 214, 668, 20, 13, "#ece4cc", "center",
                      true);
    const std::pair<std::string, const char*> chips[] = {
        {jsonFirstStr(ygg, {"attacksRemaining"}, "0"), "Ataques restantes hoje"},
        {jsonFirstStr(ygg, {"defeatedCount"}, "0"), "Vitórias do clã"}};
    for (int i = 0; i < 2; ++i) {
        const float x = 150.0f + 240.0f * i;
        out += boxDivStyled("chip", x, 250, 220, 60, "");
        out += fitTextDiv(chips[i].first, x, 256, 220, 28, 20, "#ffe28a", "center", true);
        out += fitTextDiv(chips[i].second, x, 284, 220, 18, 11.5f, "#b9c4d0", "center", false);
    }
    // Without attacks left the button gets the kind "off", which removes its "hit" class and so
    // shows it disabled.
    const bool canAttack = jsonNumOr(ygg, "attacksRemaining", 0.0) > 0.0;
    out += guildButton("attack", "", canAttack ? "Enfrentar Guardião" : "Sem ataques hoje", 260, 330, 240,
                       canAttack ? "" : "off", 34);
    out += wrapTextDiv("Todos os membros atacam o mesmo Guardião; o dano soma para o clã. Os ataques renovam todo dia.",
                       86, 372, 588, 30, 11, "#9aa6b4", "center");
    return out;
}

std::string Clan::rankTitle(const json& member) {
    // Rank titles are looked up by the number as text, "3" for rank 3, and a member without a rank
    // counts as 6. If the guild has no name for it, the title is "Cargo" with the number.
    const std::string key = std::to_string(clampToInt<long long>(jsonNumOr(member, "rank", 6.0), 6));
    const std::string name = jsonStr(jsonObjectAt(jsonObjectAt(data, "guildRank"), key), "name");
    return name.empty() ? "Cargo " + key : name;
}

}  // namespace qz
