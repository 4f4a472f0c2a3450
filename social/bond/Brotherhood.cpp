// The sworn-brotherhood panel: its constants, the oath page, the swear,
// answer and leave calls, the oath invitation and its sample-data hook.
#include "social/bond/Brotherhood.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "social/SocialPanels.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A server reason that only asks for the brotherhood's name: the name is
// chosen in the swear prompt itself, so it neither shows nor blocks.
bool asksOnlyForName(const std::string& text) { return text.find("nome da irmandade") != std::string::npos; }

// The members of a list value; anything but an array holds none.
const json& listOf(const json& object, const char* key) {
    // The empty array is static so that a reference to it can be returned, and callers can loop
    // without a null check. Otherwise the reference points into the given object and lives only as
    // long as it does.
    static const json kEmpty = json::array();
    const json* value = object.is_object() ? jsonFind(object, key) : nullptr;
    return value && value->is_array() ? *value : kEmpty;
}

// Counts the entries of an array or an object, as the oath line needs only the numbers. A missing
// key or a plain value counts 0.
std::size_t countOf(const json& object, const char* key) {
    const json* value = object.is_object() ? jsonFind(object, key) : nullptr;
    return value && (value->is_array() || value->is_object()) ? value->size() : 0;
}

bool flagOf(const json& object, const char* key) { return jsonBool(object, key, false); }

// The integer part of a data number, as text.
std::string wholeText(double value) {
    // The clamp keeps the cast to long long in range, and NaN or infinity gives "0". A level
    // stored as 72.0 shows as "72".
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::clamp(value, -9.0e18, 9.0e18)));
}

bool fakeBrother() { return static_cast<bool>(testHooks().fakeBrother); }

}  // namespace

std::shared_ptr<SysPanel> makeBrotherhoodPanel() { return std::make_shared<Brotherhood>(); }

// The base runs first because it sets the frame and sends the load requests; the sample then
// replaces data. Their late answers are held back by rpc and event below. A hook value without
// digits gives sample 0.
void Brotherhood::opened() {
    BondPanel::opened();
    if (fakeBrother()) loadSample(static_cast<int>(std::strtol(testHooks().fakeBrother.value.c_str(), nullptr, 10)));
}

void Brotherhood::rpc(const std::string& method, bool ok, const json& result) {
    // While the sample is on, the two load replies must not overwrite it. Replies to swear, answer
    // and leave still pass.
    if (fakeBrother() && (method == "initBrotherhood" || method == "initQuestManager")) return;
    BondPanel::rpc(method, ok, result);
}

void Brotherhood::event(const std::string& name, const json& payload) {
    // The same guard for the events that would replace data or quest. An oath invitation is not in
    // the list and still opens its dialog.
    if (fakeBrother() &&
        (name == "onBrotherhoodPanel" || name == "onQuestGuideSync" || name == "onManuallyShowQuestPanel"))
        return;
    BondPanel::event(name, payload);
}

int Brotherhood::shopId() {
    // The service may name another shop; 9311 serves when the id is absent or not finite. The
    // clamp makes the cast to int defined.
    const double id = jsonNumOr(data, "shopId", 9311);
    return std::isfinite(id) ? static_cast<int>(std::clamp(id, -2147483648.0, 2147483647.0)) : 9311;
}

// The order here is the order of the rows on the quest tab, the cards on the shop tab and the
// counts in the bag signature.
std::vector<BondQuestItem> Brotherhood::questItems() {
    return {{99203, "Incenso do Juramento", "4030200990203", "Incenso sagrado do juramento."},
            {99204, "Vinho da Irmandade", "4030200990204", "Vinho dividido pelos irmãos."}};
}

std::string Brotherhood::questText() {
    return "Jinlan Xingze conduz o juramento de irmandade. Cada futuro irmão precisa trazer o Incenso do Juramento "
           "e o Vinho da Irmandade. Depois, formem um grupo de 2 a 5 e o líder escolhe o nome da irmandade.";
}

// State 4 has no case because questTab writes its own text for a finished quest. State -1 uses the
// default.
std::string Brotherhood::questHint(int state) {
    switch (state) {
    case 0: return "Chegue ao nível 30 para jurar irmandade.";
    case 1: return "Aceite a missão e compre o incenso e o vinho na loja.";
    case 2: return "Compre o incenso e o vinho na aba Loja e volte para entregar.";
    case 3: return "Tudo pronto! Entregue os itens para concluir.";
    default: return "Fale com Jinlan Xingze para começar.";
    }
}

// Draws one of two pages. A sworn player sees the brothers and the leave button; anyone else sees
// a running oath, the group, what is still missing, the fee and the swear button. On the second
// page y carries the next free height downwards.
std::string Brotherhood::bondPage() {
    std::string out;
    if (flagOf(data, "bonded")) {
        // If the bond record is absent, an empty object takes its place and the page is still
        // drawn, with no brothers listed.
        const json* found = jsonFind(data, "bond");
        const json bond = found && found->is_object() ? *found : json::object();
        out += bondText(28, 84, 704, 26, "h1", "Irmandade \"" + jsonStr(bond, "name") + "\"", "center", "");
        out += bondText(28, 112, 704, 18, "t", "Jurada em " + jsonStr(bond, "date") + "  ·  título: Irmandade de Jinlan",
                        "center", "");
        out += bondSection(168, 148, 424, "Irmãos jurados");
        int i = 0;
        for (const json& member : listOf(bond, "members")) {
            const float step = 42.0f * static_cast<float>(i++);
            out += bondBox(168, 174 + step, 424, 36, "card", "");
            out += bondText(180, 182 + step, 400, 20, "h2", jsonStr(member, "name"), "left", "");
        }
        out += bondButton(300, 396, 160, "Deixar a irmandade", "leave", "", "red");
        return out;
    }

    // The oath bar pushes the rest down by 56: the member section starts at 78 without an oath and
    // at 134 with one.
    float y = 0.0f;
    const json* oath = jsonFind(data, "oath");
    if (oath && oath->is_object()) {
        out += bondBox(28, 78, 704, 46, "card on", "");
        out += bondText(40, 84, 404, 34, "h2 gold",
                        "Juramento em andamento: \"" + jsonStr(*oath, "name") + "\" (" +
                            std::to_string(countOf(*oath, "accepted")) + "/" +
                            std::to_string(countOf(*oath, "members")) + " aceitaram)",
                        "left", "");
        out += bondButton(452, 86, 130, "Jurar", "oyes", "", "");
        out += bondButton(592, 86, 130, "Recusar", "ono", "", "red");
        y = 56.0f;
    }
    y += 78.0f;
    out += bondSection(28, y, 704,
                       "Membros do grupo (" + wholeText(jsonNumOr(data, "minMembers", 2)) + " a " +
                           wholeText(jsonNumOr(data, "maxMembers", 5)) + ")");
    y += 24.0f;
    const json& members = listOf(data, "members");
    if (members.empty()) {
        out += bondWrap(28, y, 704, 30, "s", "Forme um grupo de 2 a 5 jogadores para o juramento.", 15);
        y += 34.0f;
    }
    int i = 0;
    for (const json& member : members) {
        // Five cards fill the width exactly: the last starts at 28 + 4 * 142.4 = 597.6 and ends at
        // 732, the right edge of the 704 wide section.
        const float x = 28.0f + 142.4f * static_cast<float>(i++);
        out += bondBox(x, y, 134.4f, 64, "card", "");
        out += bondText(x + 8, y + 6, 118.4f, 18, "h2", jsonStr(member, "name"), "left", "");
        out += bondText(x + 8, y + 26, 118.4f, 15, "s", "Nv " + wholeText(jsonNumOr(member, "level", 0)), "left", "");
        // An existing brotherhood is tested first, so such a member shows that obstacle even when
        // the quest is done.
        if (flagOf(member, "bonded"))
            out += bondText(x + 8, y + 42, 118.4f, 15, "s no", "já tem irmandade", "left", "");
        else if (flagOf(member, "quest"))
            out += bondText(x + 8, y + 42, 118.4f, 15, "s ok", "missão ok", "left", "");
        else
            out += bondText(x + 8, y + 42, 118.4f, 15, "s no", "missão pendente", "left", "");
    }
    if (!members.empty()) y += 74.0f;

    const json& blockers = listOf(data, "blockers");
    // Kept apart from blockers.empty(), because a list that holds only the request for a name must
    // not block the swear button.
    bool blocked = false;
    if (!blockers.empty()) {
        out += bondSection(28, y, 704, "Para jurar falta");
        y += 22.0f;
        int shown = 0;
        for (const json& entry : blockers) {
            if (!entry.is_string() || asksOnlyForName(jsonAsString(entry))) continue;
            // Set before the limit of five lines is applied, so reasons that are not drawn still
            // block.
            blocked = true;
            if (++shown > 5) continue;
            out += bondText(28, y, 704, 16, "s no", "• " + jsonAsString(entry), "left", "");
            y += 18.0f;
        }
    }

    const double price = jsonNumOr(data, "pricePerMember", 500000);
    // The leader pays for everyone: three members at 500000 show 1.500.000. An empty group counts
    // as one, so the line shows a single share instead of 0.
    const double total = price * static_cast<double>(std::max<std::size_t>(members.size(), 1));
    out += bondText(28, 408, 484, 18, "t",
                    "Taxa do juramento: " + bondThousands(total) + " de prata (" + bondThousands(price) +
                        " por membro, paga pelo líder).",
                    "left", "");
    // The real act is offered only to a leader with nothing missing. The greyed form carries a
    // plain switch to tab 2, which is this page, so no swear call can come from it.
    if (flagOf(data, "isLeader") && !blocked)
        out += bondButton(532, 402, 200, "Jurar irmandade", "swear", "", "");
    else
        out += bondButton(532, 402, 200, "Jurar irmandade", "tab", "2", "off");
    return out;
}

// Returns true for the acts it knows. They must match the names given to the buttons in bondPage.
bool Brotherhood::thirdAction(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "swear") {
        // The call is sent from the prompt's callback, so nothing reaches the service before a
        // name is given.
        askText("Nome da irmandade", "Escolha o nome da irmandade (2 a 12 letras).",
                [this](const std::string& name) { sendRpc("swearBrotherhood", json::array({nullptr, name})); });
        return true;
    }
    if (act == "oyes" || act == "ono") {
        // Both answers use one call and the flag tells them apart: "oyes" sends true, "ono" sends
        // false.
        sendRpc("answerBrotherhood", json::array({nullptr, act == "oyes"}));
        return true;
    }
    if (act == "leave") {
        confirmBox("Deixar a irmandade",
                   "Você perde o título Irmandade de Jinlan.\nSe sobrar menos de 2 membros, a irmandade acaba.\n"
                   "Confirmar?",
                   "Deixar",
                   [this](bool yes) {
                       // Declining sends nothing and leaves the panel unchanged.
                       if (yes) sendRpc("leaveBrotherhood", json::array({nullptr}));
                   },
                   false, "Cancelar");
        return true;
    }
    return false;
}

std::string Brotherhood::oathInvitationText(const json& invitation) {
    std::string members;
    // Members of an invitation are plain strings, unlike the member objects in the panel data.
    // Other entries are skipped.
    for (const json& entry : listOf(invitation, "members")) {
        if (!entry.is_string()) continue;
        // The comma goes before each name but the first, so a skipped entry leaves no stray
        // separator: "Aurélio, Bento".
        if (!members.empty()) members += ", ";
        members += jsonAsString(entry);
    }
    return jsonString(invitation, "leaderName") + " convida você para a irmandade \"" +
           jsonString(invitation, "name") + "\".\nMembros: " + members +
           "\n\nTodos recebem o título \"Irmandade de Jinlan\". Aceita o juramento?";
}

void Brotherhood::bondEvent(const std::string& name, const json& payload) {
    if (name != "onBrotherhoodOath" || !payload.is_object()) return;
    // The invitation dialog and the buttons of the oath bar send the same answerBrotherhood call,
    // so either one can reply.
    confirmBox("Juramento de irmandade", oathInvitationText(payload), "Jurar",
               [this](bool accept) { sendRpc("answerBrotherhood", json::array({nullptr, accept})); }, false,
               "Recusar");
    // Requests new data right after the dialog is opened, without waiting for the choice, so the
    // page can show the running oath too.
    refresh();
}

void Brotherhood::bondRpc(const std::string& method, bool ok, const json& result) {
    (void)ok, (void)result;
    // Reloads after a failure as well, so the page always follows what the service holds.
    if (method == "swearBrotherhood" || method == "answerBrotherhood" || method == "leaveBrotherhood") refresh();
}

// Sample 0 is a group whose third member lacks the quest, which blocks swearing. Sample 1 is a
// sworn brotherhood, sample 2 has the player's own quest still running, and any other number gives
// a group ready to swear.
void Brotherhood::loadSample(int n) {
    json members = json::array({
        {{"id", 1}, {"name", "Aurélio"}, {"level", 100}, {"quest", true}},
        {{"id", 2}, {"name", "Bento"}, {"level", 50}, {"quest", true}},
        {{"id", 3}, {"name", "Caio"}, {"level", 72}, {"quest", n != 0}},
    });
    json sample = {
        {"members", members},
        {"bonded", n == 1},
        {"questDone", n != 2},
        {"questId", 99011},
        {"shopId", 9311},
        {"minLevel", 30},
        {"minMembers", 2},
        {"maxMembers", 5},
        {"pricePerMember", 500000},
        {"teamSize", 3},
        {"isLeader", true},
        {"money", 9500000},
        {"blockers", n == 0 ? json::array({"Caio precisa concluir a missão O Juramento de Jinlan."}) : json::array()},
    };
    if (n == 1) {
        json brothers = json::array();
        // The brothers carry only id and name; the sworn page reads nothing but the name.
        for (const json& m : members) brothers.push_back({{"id", m["id"]}, {"name", m["name"]}});
        sample["bond"] = {{"name", "Lótus Dourado"}, {"date", "12/03/2026"}, {"members", brothers}};
    }
    data = std::move(sample);
    // With questDone false, this entry in state 103 makes questState return 2. The other samples
    // leave quest as it was, since questDone already decides.
    if (n == 2) quest = {{"accepted", json::array({{{"qid", 99011}, {"state", 103}}})}};
    dirty = true;
}

}  // namespace qz
