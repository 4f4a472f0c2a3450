#include "panels/minigames/Enigma.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

struct Tier {
    const char* name;
    const char* colour;
    const char* share;
    const char* reward;
};

const Tier kTiers[6] = {
    {"", "", "", ""},
    {"Cofre do tesouro branco", "#ffffff", "0,5%",
     "Poção de crescimento das Montarias x1, Jade de Honra x1. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro verde", "#7fff00", "0,75%",
     "Poção de crescimento x2, Poção de evolução x1, Jade de Honra x1. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro azul", "#4f8cff", "1,25%",
     "Poção de crescimento x3, Poção de evolução x2, Jade de Honra x2. Chance de Presente de Metal Raro."},
    {"Cofre do tesouro roxo", "#b86cff", "2%",
     "Poção de crescimento x4, Poção de evolução x5, Jade de Honra x3. Chance de Presente de Cristal."},
    {"Cofre do tesouro laranja", "#ffd306", "3,5%",
     "Poção de crescimento x9, Poção de evolução x10, Jade de Honra x4. Presente de Cristal (100%)."},
};

std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

// The member of an object, or a shared null.
const json& member(const json& obj, const char* key) {
    static const json kNull;
    if (!obj.is_object()) return kNull;
    const auto it = obj.find(key);
    return it == obj.end() ? kNull : *it;
}

bool emptyJson(const json& v) { return v.is_null() || ((v.is_object() || v.is_array()) && v.empty()); }

}  // namespace

// ---- shared state and helpers ---------------------------------------------------

namespace maze {

SharedState& shared() {
    static SharedState state;
    return state;
}

void resetShared() {
    // The counter moves on so that a window kept from before redraws.
    const int gen = shared().gen;
    shared() = SharedState{};
    shared().gen = gen + 1;
}

std::string innerBox(float x, float y, float w, float h) { return boxStyle(x + 14, y + 12, w, h, 1.0f); }

std::string innerText(float x, float y, float w, float h, float fontSize, const char* colour,
                      const std::string& text, const char* align, bool bold) {
    return textDiv(x + 14, y + 12, w, h, fontSize, colour, text, align, bold, 1.0f, false, "");
}

std::string mazeButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, bool off, bool bStyle, float h) {
    return std::string("<button class=\"") + (bStyle ? "bbtn" : "rbtn") + (off ? " off" : "") + "\" data-act=\"" +
           act + "\" data-id=\"" + escRml(id) + "\" style=\"" + box(x, y, w, h) + "\">" + escRml(label) +
           "</button>";
}

json unwrapReply(const json& data) {
    json v = data;
    if (v.is_object()) {
        const auto it = v.find("_result");
        if (it != v.end()) {
            json inner = *it;
            v = std::move(inner);
        }
    }
    if (v.is_array() && v.size() == 1) {
        json only = v[0];
        v = std::move(only);
    }
    return v;
}

const json& firstObjectArg(const json& payload) {
    static const json kEmpty = json::object();
    if (payload.is_object()) return payload;
    if (payload.is_array())
        for (const json& e : payload)
            if (e.is_object()) return e;
    return kEmpty;
}

int lotDropCount() {
    const json& drop = member(shared().lotData, "drop");
    return drop.is_object() ? static_cast<int>(drop.size()) : 0;
}

}  // namespace maze

// ---- the window base ------------------------------------------------------------

MazeWin::MazeWin(float width, float height) : widthDp(width), heightDp(height) {}
MazeWin::~MazeWin() = default;

void MazeWin::render() {
    if (maze::shared().gen != seenGen) {
        seenGen = maze::shared().gen;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    if (document) setRmlById(document, "dyn", body());
}

void MazeWin::ask(const std::string& text, std::function<void()> onYes) {
    confirmBox("Confirmar", text, "Sim", [onYes = std::move(onYes)](bool yes) {
        if (yes && onYes) onYes();
    }, false, "Cancelar");
}

std::string MazeWin::closeButton() const {
    return "<button class=\"x\" data-act=\"close\" style=\"" + box(widthDp - 34, -2, 30, 30) + "\"></button>";
}

// ---- the chest window -----------------------------------------------------------

ChestPanel::ChestPanel() : MazeWin(614, 412) {}

std::shared_ptr<SysPanel> ChestPanel::makePanel() { return std::make_shared<ChestPanel>(); }

int ChestPanel::chestLevel() const {
    const double level = jsonNumOr(maze::shared().chestData, "level", 1);
    if (!(level == level)) return 1;
    return static_cast<int>(std::clamp(std::trunc(level), 1.0, 5.0));
}

void ChestPanel::opened() {
    loading = emptyJson(maze::shared().chestData);
    sendRpc("getMazePreData", json::array({nullptr}));
}

void ChestPanel::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
    } else if (act == "enter") {
        sendRpc("enterMaze", json::array({nullptr}));
    } else if (act == "refresh") {
        if (chestLevel() == 5) {
            say("O cofre já está no nível mais alto: não precisa atualizar.");
            return;
        }
        const json& data = maze::shared().chestData;
        if (jsonNumOr(data, "refreshNumFree", 0) > 0) {
            sendRpc("refreshMaze", json::array({nullptr}));
            return;
        }
        goldConfirm(jsonNumOr(data, "cost", 5), [this] { sendRpc("refreshMaze", json::array({nullptr})); });
    }
}

void ChestPanel::toRunWindow() {
    if (game && game->openSysPanel("enigma-run")) open = false;
}

void ChestPanel::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "getMazePreData" && method != "refreshMaze" && method != "enterMaze") return;
    const json reply = maze::unwrapReply(result);
    if (method == "enterMaze") {
        if (ok && reply.is_boolean() && reply.get<bool>()) toRunWindow();
        return;
    }
    loading = false;
    dirty = true;
    if (!ok || !reply.is_object() || !reply.contains("preData")) return;
    const int before = chestLevel();
    maze::shared().chestData = reply["preData"];
    if (method == "refreshMaze") {
        const int after = chestLevel();
        say(after == before && after < 5 ? "Atualizar falhou" : "Atualizado com sucesso");
    }
    ++maze::shared().gen;
    if (method == "getMazePreData" && jsonNumOr(maze::shared().chestData, "active", 0) != 0) toRunWindow();
}

std::string ChestPanel::body() {
    const json& data = maze::shared().chestData;
    const int tier = chestLevel();
    std::string out = "<div class=\"tx c\" style=\"" + maze::innerBox(15.5f, 34, 555, 18) +
                      " font-size:13dp; font-weight:bold;\">Cofre do tesouro atual: <span style=\"position:static; "
                      "display:inline; color:" + std::string(kTiers[tier].colour) + ";\">[" +
                      escRml(kTiers[tier].name) + "]</span></div>";
    static const float kLefts[5] = {17.5f, 127.5f, 232.5f, 337.5f, 442.5f};
    static const float kNameX[5] = {43, 153, 258, 363, 470};
    const json& exp = member(data, "tierExp");
    const json& goldBind = member(data, "tierGoldBind");
    for (int t = 1; t <= 5; ++t) {
        const std::string key = std::to_string(t);
        std::string tip = std::string(kTiers[t].name) + ": XP " + fmtThousands(jsonNumOr(exp, key, 0)) + " (" +
                          kTiers[t].share + " do seu nível)";
        const double gold = jsonNumOr(goldBind, key, 0);
        if (gold > 0) tip += ", Ouro vinculado " + fmtThousands(gold);
        tip += std::string(". ") + kTiers[t].reward;
        const std::string img = t == tier ? "web/mz-chest" + key + ".png" : std::string("web/mz-chest6.png");
        out += "<div class=\"tipz\" style=\"" + maze::innerBox(kLefts[t - 1] + 15.5f, 62, 100, 140) +
               "\"><img src=\"" + img + "\" style=\"left:0; top:0; width:100dp; height:140dp;\"/><div class=\"tip\">" +
               escRml(tip) + "</div></div>";
    }
    for (int t = 1; t <= 5; ++t)
        out += "<div class=\"tx wrap c\" style=\"" + box(kNameX[t - 1], 209, 95, 24) +
               " font-size:10dp; line-height:11.5dp; font-weight:bold; color:" + kTiers[t].colour + ";\">" +
               escRml(kTiers[t].name) + "</div>";
    out += "<div class=\"cb\" style=\"" + box(29.5f, 234, 555, 128) + "\"></div>";
    const std::string rules =
        "1. A partir do nível " + fmtThousands(jsonNumOr(data, "requiredLevel", 120)) +
        ", cada personagem pode abrir 1 cofre do tesouro por dia. A recompensa final é XP.\n2. Quanto maior o nível "
        "do cofre, maior a recompensa. Se não estiver satisfeito, use Atualizar: cada vez custa 5 ouro. Pode falhar, "
        "mas o nível do cofre nunca diminui!\n3. Entrando, você sai do Início do mapa; chegando ao Fim, ganha a "
        "recompensa final. Se falhar, não ganha.\n4. No Arranjo louco não dá para abrir a mochila nem recuperar a "
        "vida fora da batalha.";
    out += "<div class=\"tx wrap\" style=\"" + box(37.5f, 239, 326, 120) + " font-size:10dp; line-height:12.5dp;\">" +
           nlToHtmlBr(rules) + "</div>";
    auto line = [](float x, float y, float w, const std::string& text, const char* colour, float size) {
        return textDiv(x, y, w, 16, size, colour, text, "left", false, 1.0f, false, "");
    };
    out += line(368, 237, 115, "Atualizações grátis:", "#ffffff", 11);
    out += line(487, 237, 90, fmtThousands(jsonNumOr(data, "refreshNumFree", 0)) + " vezes", "#ffffff", 11);
    out += line(368, 255, 115, "Entradas restantes:", "#ffffff", 11);
    out += line(487, 255, 90, fmtThousands(jsonNumOr(data, "enterNumRemain", 0)) + " vezes", "#ffffff", 11);
    if (loading) out += textDiv(368, 282, 200, 16, 11, "#cfe2ee", "Carregando...", "left", false, 1.0f, false, "");
    const bool noEntries = !loading && jsonNumOr(data, "enterNumRemain", 0) <= 0;
    const int level = game ? game->playerLevel : 0;
    const bool tooLow = jsonNumOr(data, "requiredLevel", 0) > level;
    out += maze::mazeButton(241.5f, 367, 65, "Entrar", "enter", "", noEntries || tooLow, false, 20);
    out += maze::mazeButton(332.5f, 367, 65, "Atualizar", "refresh", "", noEntries, false, 20);
    if (tier < 5 && jsonNumOr(data, "refreshNumFree", 0) <= 0)
        out += "<div class=\"tx\" style=\"" + box(406, 368, 180, 18) +
               " font-size:11dp;\">Custa <span style=\"position:static; display:inline; color:#7fff00;\">" +
               fmtThousands(jsonNumOr(data, "cost", 5)) + "</span> ouro por atualização</div>";
    if (tooLow && !loading)
        out += textDiv(29.5f, 369, 205, 16, 10.5f, "#ff9d8f",
                       "Precisa do nível " + fmtThousands(jsonNumOr(data, "requiredLevel", 120)) + " para entrar",
                       "left", false, 1.0f, false, "");
    out += closeButton();
    return out;
}

}  // namespace qz
