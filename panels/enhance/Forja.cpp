// The forging professions' shared frame and helpers, the gem profession and
// the rebirth ceremony.
#include "panels/enhance/Forja.h"

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qz {

using json = nlohmann::json;

namespace {

// The "integer" of a reply number: truncated toward zero, saturating.
std::int64_t wholeOf(const json& object, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(object, key, 0.0));
}

std::string wholeText(const json& object, const char* key) { return std::to_string(wholeOf(object, key)); }

}  // namespace

// ---- shared helpers --------------------------------------------------------

std::string forjaButton(const std::string& label, const std::string& act, const std::string& id, bool enabled,
                        bool secondary) {
    std::string out = "<button class=\"btn";
    if (secondary) out += " sec";
    if (!enabled) out += " off";
    out += "\" data-act=\"";
    out += enabled ? act : std::string("none");
    out += "\" data-id=\"";
    out += escRml(id);
    out += "\">";
    out += label;
    out += "</button>";
    return out;
}

std::string fmtBonusPercent(double value) {
    double rounded = std::round(value * 100.0) / 100.0;  // std::round: halves away from zero
    if (rounded == 0.0) rounded = 0.0;                    // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", rounded);
    std::string text = buf;
    for (char& c : text)
        if (c == '.') c = ',';
    return "+" + text + "%";
}

bool forjaFlag(const json& object, const char* key) { return jsonIsTrue(object, key); }

json jsonArrayField(const json& object, const char* key) { return jsonArrayOrEmpty(jsonMember(object, key)); }

std::string jsonStringAt(const json& array, long long index) {
    if (!array.is_array() || index < 0 || static_cast<unsigned long long>(index) >= array.size()) return {};
    const json& e = array[static_cast<std::size_t>(index)];
    return e.is_string() ? e.get<std::string>() : std::string();
}

std::int64_t forjaIdOf(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);  // saturates at the range ends
    return static_cast<std::int64_t>(v);
}

// ---- the shared frame ------------------------------------------------------

ForjaPanel::~ForjaPanel() = default;

void ForjaPanel::showBody(const std::string& markup) {
    if (!document) return;
    if (Rml::Element* bg = document->GetElementById("bg")) {
        const std::string src = "web/" + frameImage();
        if (bg->GetAttribute("src") != src) bg->SetAttribute("src", src);
    }
    if (document->GetElementById("win")) {
        const float w = width(), h = height();
        setPropertyById(document, "win", "width", fmtFloat2(w) + "dp");
        setPropertyById(document, "win", "height", fmtFloat2(h) + "dp");
        setPropertyById(document, "win", "margin-left", fmtFloat2(-w / 2.0f) + "dp");
        setPropertyById(document, "win", "margin-top", fmtFloat2(-h / 2.0f) + "dp");
    }
    setRmlById(document, "dyn",
               "<button class=\"xbtn\" data-act=\"close\"></button><div id=\"body\">" + markup + "</div>");
    // The character sheet opens these panels from its own window: without
    // this the panel would come up behind the sheet that opened it.
    if (game && game->ui) game->ui->raiseDocument(document);
}

void ForjaPanel::appendIcon(std::string& out, const json& entry) {
    out += "<img src=\"";
    out += escRml(iconPath(jsonStr(entry, "iconCode")));
    out += "\"/>";
}

// ---- gem profession --------------------------------------------------------

GemaPanel::~GemaPanel() = default;

void GemaPanel::opened() {
    recipeView = false;
    confirmArmed = false;
    crafting = false;
    weaponId = 0;
    requestState();
}

void GemaPanel::requestState() { sendRpc("gemaState", json::array({nullptr})); }

void GemaPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "guild") {
        if (game) game->openSysPanel("forja-guild");
    } else if (act == "mine") {
        recipeView = true;
        confirmArmed = false;
    } else if (act == "back") {
        if (crafting) return;
        recipeView = false;
        confirmArmed = false;
    } else if (act == "weapon") {
        weaponId = forjaIdOf(id);
        confirmArmed = false;
    } else if (act == "craft") {
        if (crafting) return;
        if (!confirmArmed) {
            confirmArmed = true;
            return;
        }
        crafting = true;
        sendRpc("gemaCraft", json::array({nullptr, weaponId}));
    }
}

void GemaPanel::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "gemaState") {
        const json result = unwrapResultCopy(reply);
        if (ok && forjaFlag(result, "ok")) {
            data = result;
        } else if (open) {
            const std::string reason = jsonStr(result, "reason");
            say(reason.empty() ? "Não foi possível abrir a Profissão." : reason);
            open = false;
        }
        dirty = true;
    } else if (method == "gemaCraft") {
        confirmArmed = false;
        crafting = false;
        dirty = true;
        if (game) game->scheduleInventoryReload(0.2);
        if (open) requestState();
    }
}

std::string GemaPanel::buildBody() {
    if (!data.is_object() || !data.contains("classes")) return kLoading;
    const json classes = jsonArrayField(data, "classes");
    json mine = json::object();
    for (const json& c : classes)
        if (forjaFlag(c, "mine")) mine = c;
    std::string out;
    if (!recipeView) {
        out += "<div class=\"wrap\">";
        for (const json& c : classes) {
            out += forjaFlag(c, "mine") ? "<button class=\"cls mine\" data-act=\"mine\">"
                                        : "<button class=\"cls off\" data-act=\"none\">";
            appendIcon(out, c);
            out += "<b>" + escRml(jsonStr(c, "className")) + "</b><span>" + escRml(jsonStr(c, "gemName")) +
                   "</span></button>";
        }
        out += "</div><div class=\"wrap foot\">";
        out += forjaButton("Painel de Gemas", "guild", "", true, false);
        out += "</div>";
        return out;
    }
    const json weapons = jsonArrayField(data, "weapons");
    const json requirements = jsonArrayField(data, "requirements");
    bool chosenListed = false;
    for (const json& w : weapons)
        if (wholeOf(w, "instanceId") == weaponId) chosenListed = true;
    if (!chosenListed) weaponId = weapons.size() == 1 ? wholeOf(weapons[0], "instanceId") : 0;
    bool craftable = weaponId > 0;

    out += "<div class=\"row\"><div><h3>" + escRml(jsonStr(mine, "gemName")) +
           "</h3><div class=\"small\">ARMA CELESTIAL (SERÁ CONSUMIDA)</div></div><img class=\"result\" src=\"" +
           escRml(iconPath(jsonStr(mine, "iconCode"))) + "\"/></div>";
    if (weapons.empty()) out += "<div class=\"weapon\">Nenhuma na mochila (desequipe a sua)</div>";
    for (const json& w : weapons) {
        const std::int64_t iid = wholeOf(w, "instanceId");
        std::string label = jsonStr(w, "name");
        if (jsonNumOr(w, "star", 0.0) > 0) label += " - " + wholeText(w, "star") + " estrela(s)";
        if (jsonNumOr(w, "level", 0.0) > 0) label += " - nível " + wholeText(w, "level");
        out += "<button class=\"weapon";
        if (iid == weaponId) out += " on";
        out += "\" data-act=\"weapon\" data-id=\"" + std::to_string(iid) + "\">" + escRml(label) + "</button>";
    }
    out += "<div class=\"wrap\" style=\"margin-top: 6dp;\">";
    for (const json& r : requirements) {
        const bool met = jsonNumOr(r, "have", 0.0) >= jsonNumOr(r, "need", 0.0);
        if (!met) craftable = false;
        const bool orange = forjaFlag(r, "orange");
        out += "<div class=\"req\">";
        appendIcon(out, r);
        out += std::string("<span class=\"") + (orange ? "orange" : "") + "\">" + escRml(jsonStr(r, "name"));
        if (orange) out += " (laranja)";
        out += std::string("</span><b class=\"") + (met ? "ok" : "no") + "\">" + wholeText(r, "have") + "/" +
               wholeText(r, "need") + "</b></div>";
    }
    out += "</div>";
    const std::string reason = jsonStr(data, "reason");
    if (!reason.empty()) out += "<div class=\"warn\">" + escRml(reason) + "</div>";
    if (confirmArmed)
        out += "<div class=\"warn\">A Arma Celestial escolhida e os itens serão consumidos. Isto não pode ser "
               "desfeito.</div>";
    out += "<div class=\"row foot\">";
    out += forjaButton("Voltar", "back", "", true, true);
    const char* label = crafting ? "Fabricando..." : confirmArmed ? "Confirmar" : "Fabricar";
    out += forjaButton(label, "craft", "", craftable && reason.empty() && !crafting, false);
    out += "</div>";
    return out;
}

void GemaPanel::render() {
    if (!dirty) return;
    dirty = false;
    showBody(buildBody());
}

// ---- rebirth ceremony ------------------------------------------------------

RebirthPanel::~RebirthPanel() = default;

void RebirthPanel::opened() {
    step = 1;
    professionId = 0;
    rebirthImage = false;
    busy = false;
    data = json::object();
    sendRpc("rebirthState", json::array({nullptr}));
}

void RebirthPanel::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "back") {
        if (busy) return;
        if (step <= 1)
            open = false;
        else
            --step;
    } else if (act == "prof") {
        professionId = forjaIdOf(id);
    } else if (act == "img") {
        rebirthImage = id == "1";
    } else if (act == "next") {
        if (busy) return;
        if (step < 4) {
            ++step;
            return;
        }
        busy = true;
        sendRpc("rebirthConfirm", json::array({nullptr, professionId, rebirthImage ? 1 : 0}));
    }
}

void RebirthPanel::rpc(const std::string& method, bool ok, const json& reply) {
    if (method == "rebirthState") {
        if (!open) return;
        data = unwrapResultCopy(reply);
        if (ok && forjaFlag(data, "ok") && !forjaFlag(data, "rebirthed") && forjaFlag(data, "canRebirth")) {
            dirty = true;
            return;
        }
        const std::string reason = jsonStr(data, "reason");
        say(reason.empty() ? "A cerimônia ainda não está liberada." : reason);
        open = false;
    } else if (method == "rebirthConfirm") {
        busy = false;
        dirty = true;
        if (ok && forjaFlag(unwrapResultCopy(reply), "ok")) open = false;
    }
}

std::string RebirthPanel::buildBody() const {
    if (!data.is_object() || !data.contains("professions")) return kLoading;
    const json professions = jsonArrayField(data, "professions");
    const bool imageAvailable = data.contains("image") && forjaFlag(data["image"], "available");
    std::string chosenName;
    for (const json& p : professions)
        if (wholeOf(p, "id") == professionId) chosenName = jsonStr(p, "name");

    std::string out = "<div class=\"step\">Etapa " + std::to_string(step) + " de 4</div>";
    bool nextEnabled = true;
    std::string nextLabel = "Continuar";
    if (step == 1) {
        out += "<img class=\"hero\" src=\"web/forja-fenix.png\"/><div class=\"text\">“Não vou perguntar quem você "
               "era. Vou perguntar o que você vai fazer com as mãos.”<br/><i>Princesa Ysmera</i></div><div "
               "class=\"text\">Banhe-se no fogo da Fênix e renasça. Você terá o fogo da Forja, um ofício e uma nova "
               "patente. Nada é gravado até a última etapa.</div>";
    } else if (step == 2) {
        out += "<div class=\"text\">Escolha o seu <b>ofício</b>: é o título que aparece na sua ficha. Depois, na "
               "Guilda, você fabrica a Gema da classe e lapida as sete.</div><div class=\"wrap\">";
        for (const json& p : professions) {
            const std::int64_t id = wholeOf(p, "id");
            out += "<button class=\"pick";
            if (id == professionId) out += " on";
            out += "\" data-act=\"prof\" data-id=\"" + std::to_string(id) +
                   "\"><img src=\"web/forja-fenix.png\"/><h3>" + escRml(jsonStr(p, "name")) + "</h3></button>";
        }
        out += "</div>";
        nextEnabled = professionId > 0;
    } else if (step == 3) {
        out += "<div class=\"text\">Imagem de <b>renascido</b>.</div>";
        if (imageAvailable) {
            out += std::string("<div class=\"wrap\"><button class=\"pick") + (rebirthImage ? "" : " on") +
                   "\" data-act=\"img\" data-id=\"0\"><h3>Manter a minha</h3><span>Continuar com a aparência "
                   "atual.</span></button><button class=\"pick" +
                   (rebirthImage ? " on" : "") +
                   "\" data-act=\"img\" data-id=\"1\"><h3>Imagem de renascido</h3><span>Trocar pela arte de "
                   "renascido da sua classe.</span></button></div>";
        } else {
            out += "<div class=\"text\">A imagem de renascido ainda não está disponível para o seu personagem. "
                   "Você poderá trocá-la depois.</div>";
        }
    } else {
        out += "<div class=\"text\">Revise antes de confirmar. <b>Isto não pode ser desfeito.</b></div><div "
               "class=\"box panel\">Ofício: " +
               escRml(chosenName) + "<br/>Patente: Cinza I<br/>Imagem: " +
               (rebirthImage ? "de renascido" : "a atual") + "<br/>Você recebe o título Escolhido da Forja.</div>";
        nextLabel = busy ? "Renascendo..." : "Confirmar";
        nextEnabled = !busy;
    }
    out += "<div class=\"row foot\">";
    out += forjaButton(step == 1 ? "Fechar" : "Voltar", "back", "", true, true);
    out += forjaButton(nextLabel, "next", "", nextEnabled, false);
    out += "</div>";
    return out;
}

void RebirthPanel::render() {
    if (!dirty) return;
    dirty = false;
    showBody(buildBody());
}

}  // namespace qz
