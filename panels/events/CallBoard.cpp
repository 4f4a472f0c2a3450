// The call board: a board of quests of five colour grades that the player
// selects, reads, accepts and travels to; the offer is refreshed by spending
// one of six kinds of flag. The service keeps the board, the flags and the
// daily refresh limit; the panel shows the last board it sent and sends the
// player's requests, one at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "panels/events/CallBoard.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// One row per flag kind. A row's index in kFlags is the kind itself: it is the number in the
// button's data-id, the one sent to the service, and the index into the owned counts.
struct FlagKind {
    const char* missing;  // said when the player has none
    const char* tip;      // shown inside the flag's button
    // buildView adds 12 and 40 to these and boardBoxStyle adds 14 and 12 more, so kind 0 at (91,
    // 248) lands at left 117dp, top 300dp in the document.
    float x, y;           // the button's place in the board's frame
};

// The order is part of the protocol with the service, so moving a row would make its button spend
// another kind of flag.
const FlagKind kFlags[6] = {
    {"Você possui Bandeiras do Comando Militar de Panodra insuficientes",
     "Você terá acesso a missões de várias cores ao usar a Bandeira do Comando Militar de Panodra para atualizar o "
     "quadro.",
     91, 248},
    {"Você possui Bandeiras Brancas do Comando Militar Panodra insuficientes",
     "Você terá acesso a missões da cor branca ao usar a Bandeira Branca do Comando Militar de Panodra para "
     "atualizar o quadro.",
     27, 217},
    {"Você possui Bandeiras Verdes do Comando Militar de Panodra insuficientes",
     "Você terá acesso a missões da cor verde ao usar a Bandeira Verde do Comando Militar de Panodra para atualizar "
     "o quadro.",
     59, 217},
    {"Você possui Bandeiras Azuis do Comando Militar de Panodra insuficientes",
     "Você terá acesso a missões da cor azul ao usar a Bandeira Azul do Comando Militar de Panodra para atualizar o "
     "quadro.",
     91, 217},
    {"Você possui Bandeiras Roxas do Comando Militar de Panodra insuficientes",
     "Você terá acesso a missões da cor roxa ao usar a Bandeira Roxa do Comando Militar de Panodra para atualizar o "
     "quadro.",
     27, 248},
    {"Você possui Bandeiras Laranjas do Comando Militar de Panodra insuficientes",
     "Você terá acesso a missões da cor laranja ao usar a Bandeira Laranja do Comando Militar de Panodra para "
     "atualizar o quadro.",
     59, 248},
};

// Indexed by the quest's "c" value, which buildView holds to 0..4 before the lookup.
const char* const kGradeColours[5] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05"};
constexpr int kQuestReady = 102;  // a quest the player may accept
// Equals the bottom of the list area, 40 + 210. Rows are 20 high from y = 41, so ten fit: the
// tenth spans 221 to 241, and an eleventh would end at 261.
constexpr float kListBottom = 250.0f;

// A decimal integer's leading digits as atoi reads them, held in the int range.
int leadingInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A quest number: finite and within the int range, else its default.
double questNumber(const json& quest, const char* key) {
    const double v = jsonNumOr(quest, key, 0.0);
    return std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : 0.0;
}

}  // namespace

std::string boardBoxStyle(float x, float y, float w, float h) {
    return "left:" + fmtFloat2(x + 14) + "dp; top:" + fmtFloat2(y + 12) + "dp; width:" + fmtFloat2(w) +
           "dp; height:" + fmtFloat2(h) + "dp;";
}

// The number is sorted as an int because text order would put "10" before "9". Keys "10", "9" and
// "x" come out as "x", "9", "10", since "x" reads as 0.
std::vector<std::string> callBoardOrder(const json& board) {
    std::vector<std::pair<int, std::string>> keys;
    if (board.is_object())
        for (auto it = board.begin(); it != board.end(); ++it)
            if (it.value().is_object()) keys.emplace_back(leadingInt(it.key()), it.key());
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (auto& [value, key] : keys) out.push_back(std::move(key));
    return out;
}

namespace {

// State changes in action and rpc set dirty, and render then rebuilds the whole view from the
// fields. The selection is kept as a key into data, not a reference, so it must be looked up again
// at each use.
class CallBoard : public SysPanel {
public:
    ~CallBoard() override = default;

    const char* documentFile() override { return "callboard.rml"; }
    float width() override { return 508.0f; }
    float height() override { return 386.0f; }
    void opened() override {
        // A board kept from an earlier opening stays visible while the new one is fetched; the
        // loading text appears only when there is nothing to show.
        loading = !data.is_object() || data.empty();
        // A request left unanswered before the panel was last closed must not keep the buttons
        // blocked.
        pending = false;
        sendRpc("initCB", json::array({nullptr}));
        dirty = true;
    }

    // Gives -1 when the count is unknown (no list yet, index out of range, not a number), which
    // callers treat differently from a known 0. The clamp keeps the cast within int.
    int flagCount(int kind) const {
        if (!owned.is_array() || kind < 0 || static_cast<std::size_t>(kind) >= owned.size()) return -1;
        const json& v = owned[static_cast<std::size_t>(kind)];
        if (!v.is_number()) return -1;
        const double n = jsonAsDouble(v);
        if (!std::isfinite(n)) return -1;
        return static_cast<int>(std::clamp(n, -1e9, 1e9));
    }

    void action(const std::string& act, const std::string& id) override {
        // Set before the branches so that the early returns below also lead to a redraw.
        dirty = true;
        if (act == "close") {
            open = false;
        } else if (act == "sel") {
            selected = id;
        } else if (act == "flag") {
            const int kind = leadingInt(id);
            // The range test keeps kFlags[kind] within its six rows; pending refuses a second
            // request until the first is answered.
            if (kind < 0 || kind > 5 || pending) return;
            // Only a known zero is refused here. With an unknown count of -1 the request still
            // goes out and the service decides.
            if (flagCount(kind) == 0) {
                say(kFlags[kind].missing);
                return;
            }
            pending = true;
            sendRpc("initCBByItem", json::array({nullptr, kind}));
        } else if (act == "take") {
            if (selected.empty() || !data.is_object() || !data.contains(selected) || pending) return;
            pending = true;
            sendRpc("takeCBQuest", json::array({nullptr, selected}));
        } else if (act == "walk") {
            walk(id == "finish");
        } else if (act == "mob") {
            if (game) showMonsterCard(*game, std::strtoll(id.c_str(), nullptr, 10));
        }
    }

    void rpc(const std::string& method, bool ok, const json& result) override {
        const json& value = unwrapResult(result);
        if (method == "initCB" || method == "initCBByItem") {
            // Cleared on failure as well as success, or the flag and accept buttons would stay
            // dead after one failed call.
            pending = false;
            if (ok) applyBoard(value);
            else loading = false;
            dirty = true;
        } else if (method == "takeCBQuest") {
            pending = false;
            if (ok && value.is_object() && jsonBoolStrict(value, "f")) {
                // The id comes from the reply, not from selected, because the player may have
                // picked another quest while waiting; that newer selection is then kept.
                const std::string taken = jsonStr(value, "i");
                if (data.is_object()) data.erase(taken);
                if (selected == taken) selected.clear();
            }
            dirty = true;
        }
    }

    void applyBoard(const json& value) {
        loading = false;
        if (!value.is_object()) return;
        if (value.contains("f") && !value["f"].is_boolean()) return;  // malformed: nothing of it is applied
        if (jsonBoolStrict(value, "f") && value.contains("data")) {
            // A "data" that is not an object empties the board, while a missing "owned" leaves the
            // earlier counts in place.
            data = value["data"].is_object() ? value["data"] : json::object();
            if (value.contains("owned") && value["owned"].is_array()) owned = value["owned"];
            // The selected key belonged to the replaced board.
            selected.clear();
            return;
        }
        // Reached when no new board was delivered; the old board and selection stay, and a reason
        // other than 1 or 2 passes silently.
        const double reason = jsonNumOr(value, "t", 0.0);
        if (reason == 1)
            say("A taxa de atualização alcançou o limite máximo. O máximo permitido de taxa de atualização é de 4 "
                "vezes por dia!");
        else if (reason == 2)
            say("Você não tem a Bandeira do Comando Militar Panodra!");
    }

    void walk(bool finish) {
        // The contains test must come before data[selected], which on a non-const object would
        // insert a null entry for an absent key.
        if (selected.empty() || !data.is_object() || !data.contains(selected)) return;
        const json& quest = data[selected];
        const double mapId = questNumber(quest, finish ? "finishNpcMap" : "startNpcMap");
        const double npcId = questNumber(quest, finish ? "finishNpc" : "startNpc");
        const float x = static_cast<float>(questNumber(quest, finish ? "finishNpcX" : "startNpcX"));
        const float y = static_cast<float>(questNumber(quest, finish ? "finishNpcY" : "startNpcY"));
        // Tested again after the cast because a fraction such as 0.5 is positive yet truncates to
        // 0. Missing fields read as 0 and end in the refusal message.
        if (mapId > 0 && npcId > 0 && static_cast<int>(mapId) > 0 && static_cast<std::int64_t>(npcId) > 0) {
            open = false;
            if (game) game->questGoToNpc(static_cast<int>(mapId), static_cast<std::int64_t>(npcId), x, y);
        } else {
            say("Esse NPC não está nesse mapa!");
        }
    }

    std::string buildView() {
        std::string out = "<div class=\"area\" style=\"" + boardBoxStyle(13, 40, 145, 210) + "\"></div>";
        float y = 41.0f;
        for (const std::string& key : callBoardOrder(data)) {
            if (y + 20 > kListBottom) break;
            const json& quest = data[key];
            // A grade of 7 is drawn as 4, and 2.9 truncates to 2, giving "#0066FF".
            const int grade = static_cast<int>(std::clamp(questNumber(quest, "c"), 0.0, 4.0));
            // The key and name come from the service, so both are escaped before entering the
            // markup.
            out += "<div class=\"row" + std::string(key == selected ? " sel" : "") +
                   "\" data-act=\"sel\" data-id=\"" + escRml(key) + "\" style=\"" + boardBoxStyle(14, y, 143, 20) +
                   " color:" + kGradeColours[grade] + ";\">" + escRml(jsonStr(quest, "name")) + "</div>";
            y += 20.0f;
        }
        if (loading) out += "<div class=\"msg\" style=\"" + boardBoxStyle(18, 120, 135, 40) + "\">Carregando...</div>";
        for (int kind = 0; kind < 6; ++kind) {
            const int count = flagCount(kind);
            const std::string k = std::to_string(kind);
            // An empty kind is only styled off; it keeps its action, so a click still brings up
            // the message about missing flags. An unknown count shows neither the off style nor a
            // number.
            out += "<button class=\"flag f" + k + (count == 0 ? " off" : "") + "\" data-act=\"flag\" data-id=\"" + k +
                   "\" style=\"" + boardBoxStyle(kFlags[kind].x + 12, kFlags[kind].y + 40, 29, 29) + "\">";
            if (count >= 1) out += "<div class=\"cnt\">" + std::to_string(count) + "</div>";
            out += "<div class=\"tip\">" + escRml(kFlags[kind].tip) + "</div></button>";
        }
        // Emptied on every build, so tips of an earlier selection do not outlive it when no quest
        // is shown.
        detailTips.clear();
        const bool detail = !selected.empty() && data.is_object() && data.contains(selected) &&
                            data[selected].is_object() && game;
        // Where the detail card goes, a word on what to do until a quest is chosen.
        if (!detail)
            out += "<div class=\"hint\" style=\"" + boardBoxStyle(164, 40, 303, 270) +
                   " padding-top:120dp;\">Escolha uma missão do quadro para ver os detalhes.</div>";
        if (detail) {
            const json& quest = data[selected];
            out += game->questDetailMarkup(quest, 178, 52, false, -1, detailTips);
            // While a request is pending the button is drawn off, and action ignores its click.
            if (static_cast<int>(questNumber(quest, "state")) == kQuestReady)
                out += "<button class=\"rbtn" + std::string(pending ? " off" : "") + "\" data-act=\"take\" style=\"" +
                       boardBoxStyle(59, 322, 52.2f, 22) + "\">Aceitar</button>";
        }
        return out;
    }

    void render() override {
        if (!dirty) return;
        dirty = false;
        setRmlById(document, "dyn", buildView());
    }

    json data = json::object();
    // Flag counts indexed by kind, as last sent by the service; read through flagCount.
    json owned = json::array();
    // A key of data, or empty for none.
    std::string selected;
    bool loading = true;
    bool pending = false;
    std::map<std::string, json> detailTips;
};

}  // namespace

std::shared_ptr<SysPanel> makeCallBoard() { return std::make_shared<CallBoard>(); }

}  // namespace qz
