/*
 * Shows the player's medals, equipped and in the bag, and sends the requests to move, convert and
 * level them. The server's document is held whole in data: replies and the onMedalInfo event both
 * pass through applyMedalInfo(), and no action edits it locally. action() either changes view
 * state (tab, page, picks, open text) or sends a request whose outcome rpc() handles. Both mark
 * the panel dirty when the view changes, and render() then rebuilds all of its markup from data
 * and that state. Bag positions count from 1, and a pick is dropped by setting it to 0.
 */
#include "panels/growth/Heraldry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Labels are never drawn below the smallest size a player reads at 1280 x 720.
constexpr float kHeraldryLegibleFont = 11.0f;
// Four columns by seven rows, as cellX() and cellY() lay them out. pageCount() has the same size
// written as plain numbers, so the two must change together.
constexpr int kCellsPerPage = 28;

// Readers ask this before indexing, because operator[] on a const json must not be given a missing
// key.
bool heraldryHolds(const json& object, const char* key) { return object.is_object() && object.contains(key); }

// The number is read as a double and held to the int range, so an oversized value from the server
// does not overflow the conversion.
int heraldryIntOf(const json& object, const char* key, double fallback = 0) {
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}

// Text without a leading number gives 0, and a sign is kept, which the pager needs for its "-1".
int decimal(const std::string& text) { return clampToInt<int>(static_cast<double>(std::strtoll(text.c_str(), nullptr, 10))); }

std::string heraldryLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                  const char* align, bool bold = false, bool wrap = false) {
    // Callers may ask for less, such as 10 for a stack count or 10.5 for the pager, and still get
    // 11.
    return textDiv(x, y, w, h, std::max(fontSize, kHeraldryLegibleFont), colour, text, align, bold, 1.0f, wrap, "");
}

// An empty slot's type name inside its 50 dp frame, its letters no further
// out than the middle of the frame's 1 dp border: in at most two lines,
// centred in the frame's height, a word too wide for a line cut to it.
std::string slotTypeLabel(float x, float y, const std::string& type) {
    constexpr float kInner = 49, kLine = 13;
    const std::vector<std::string> lines = fitDrawnLines(type, kInner, kHeraldryLegibleFont, 2);
    std::string out;
    // One line starts 18.5 dp below the frame's top, (50 - 13) / 2, and two lines start 12 dp
    // below it, (50 - 26) / 2.
    float top = y + (50 - kLine * static_cast<float>(lines.size())) / 2;
    for (const std::string& line : lines) {
        out += heraldryLabel(x, top, 50, kLine, kHeraldryLegibleFont, "#8aa3c2", line, "center");
        top += kLine;
    }
    return out;
}

// A wrapping label whose line feeds are line breaks.
std::string linesLabel(float x, float y, float w, float h, const char* colour, const std::string& text) {
    std::string out = heraldryLabel(x, y, w, h, 11, colour, "", "left", false, true);
    // The label is built empty and the converted text inserted afterwards, so its breaks go in as
    // markup. The 6 is the length of that tag, so this relies on textDiv() ending its output with
    // it.
    out.insert(out.size() - 6, nlToHtmlBr(text));  // before the closing "</div>"
    return out;
}

// The same quality number decides in convert() whether the player is asked first: the colours from
// 2 up belong to medals that need a confirmation.
const char* qualityColour(int q) {
    switch (q) {
        case 1: return "#00ff00";
        case 2: return "#0066ff";
        case 3: return "#ff33ff";
        case 4: return "#fa5b05";
        default: return "#ffffff";
    }
}

std::string qualityBorderDiv(float x, float y, float w, float h, const char* colour) {
    return "<div class=\"qb\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "border-color: " + colour + ";\"></div>";
}

std::string actionButton(float x, float y, float w, const std::string& text, const std::string& act,
                         const std::string& id, bool enabled, float fontSize) {
    // A disabled button is only drawn. No hit area is added, so clicking it sends no action.
    std::string out = classBoxDiv(x, y, w, 24, enabled ? "btn" : "btnoff");
    out += heraldryLabel(x, y, w, 24, fontSize, enabled ? "#ffe9a6" : "#8a8a8a", text, "center", true);
    if (enabled) out += hitButton(x, y, w, 24, act, id, 1.0f);
    return out;
}

// One of the five places on the equip board. The two slot numbers are the keys under "equip" for
// the pet's and the character's tab, while the positions serve both tabs.
struct BoardSlot {
    const char* type;
    int petSlot, charSlot;
    float cellX, cellY, labelX, labelY;
};
// The order here is also the order in which equipBoard() lists the equipped medals' properties.
constexpr BoardSlot kSlots[5] = {
    {"Berserker", 1001, 2001, 92.5f, 84, 98.5f, 138},     {"Paladino", 1002, 2002, 155, 160, 160, 213},
    {"Magister", 1003, 2003, 136, 239, 142, 293},         {"Sumo Sacerdote", 1004, 2004, 51, 239, 58, 293},
    {"Shadow Warrior", 1005, 2005, 30, 160, 35, 213},
};

const char* const kTabs[4] = {"Mascote", "Personagem", "Conversão", "Avançada"};

const char* const kHeraldryRules =
    "Como jogar a Heráldica Sagrada:\n1. Os brasões são obtidos completando atividades do jogo.\n2. Existem 5 tipos "
    "de brasão: Berserker, Paladino, Magister, Sumo Sacerdote e Shadow Warrior. Cada tipo só se equipa no espaço do "
    "próprio tipo.\n3. Cada brasão equipado dá o atributo dele (na aba do mascote, ao mascote; na aba do personagem, "
    "ao personagem).\n4. Com os 5 brasões de uma combinação equipados, o Circuito é ativado e dá um atributo "
    "adicional.\n5. Cada brasão sobe do nível 0 ao 10 gastando EXP de Brasão e pode ser convertido, devolvendo EXP "
    "de Brasão.\n6. O botão Organizar arruma a mochila de brasões.";

// j runs from 0 to 27 along the rows. Cell 5 is column 1 of row 1, at x = 379 + 37 = 416 and y =
// 64 + 38 = 102.
float cellX(int j) { return 379.0f + 37.0f * static_cast<float>(j % 4); }
float cellY(int j) { return 64.0f + 38.0f * static_cast<float>(j / 4); }

// Returns a reference, either into data or to a static empty object, so callers can read fields
// without checking and get their defaults. A reference into data is good only until the next
// document replaces it.
const json& circuitOf(const json& data, const char* key) {
    static const json kNone = json::object();
    return heraldryHolds(data, key) && data[key].is_object() ? data[key] : kNone;
}

void appendCircuitSection(std::string& out, const json& data, const char* title, const char* key) {
    out += title;
    out += "\n";
    const json& circuit = circuitOf(data, key);
    // Missing, of the wrong type or empty all end the same way, as a section that says there is
    // none.
    const json* options = heraldryHolds(circuit, "options") && circuit["options"].is_array() ? &circuit["options"] : nullptr;
    if (!options || options->empty()) {
        out += "  (nenhum)\n";
        return;
    }
    int n = 0;
    for (const json& option : *options) {
        out += std::to_string(++n) + ". " + jsonStr(option, "name") + " (" + jsonStr(option, "prop") + " → " +
               jsonStr(option, "maxProp") + ")";
        if (jsonBool(option, "active", false)) out += "  [ATIVO]";
        out += "\n   ";
        if (heraldryHolds(option, "members") && option["members"].is_array()) {
            bool first = true;
            for (const json& member : option["members"]) {
                if (!first) out += " + ";
                first = false;
                // The mark shows whether the player has this member; the members of one option are
                // joined by plus signs.
                out += jsonBool(member, "have", false) ? "✔ " : "✘ ";
                out += jsonStr(member, "name");
            }
        }
        out += "\n";
    }
}

}  // namespace

// The color field carries the quality number, not a colour string. The level and the property
// share the description, separated by a line feed.
json medalTooltip(const json& medal) {
    return {{"name", jsonStr(medal, "name")},
            {"iconCode", jsonStr(medal, "iconCode")},
            {"color", heraldryIntOf(medal, "q")},
            {"description", "Nível " + std::to_string(heraldryIntOf(medal, "level")) + "\n" + jsonStr(medal, "prop")}};
}

Heraldry::~Heraldry() = default;

// ---- data ---------------------------------------------------------------------

const json& Heraldry::bagMedals() const {
    // The static empty array lets callers loop over the bag before the first document has arrived.
    static const json kEmpty = json::array();
    return heraldryHolds(data, "bag") && data["bag"].is_array() ? data["bag"] : kEmpty;
}

// Searches by the medal's own index, since array order need not match bag position and positions
// may be empty; the first match wins. The pointer leads into data, so it must not be kept past
// applyMedalInfo(). Callbacks that run later therefore hold the index instead.
const json* Heraldry::bagMedalAt(int index) const {
    for (const json& medal : bagMedals())
        if (medal.is_object() && heraldryIntOf(medal, "index") == index) return &medal;
    return nullptr;
}

int Heraldry::maxBagIndex() const {
    // Starting at 1 gives an empty bag one page of empty cells.
    int most = 1;
    for (const json& medal : bagMedals())
        if (medal.is_object()) most = std::max(most, heraldryIntOf(medal, "index"));
    return most;
}

// Rounds up: a highest index of 28 gives 55 / 28 = 1 page, 29 gives 56 / 28 = 2. The sum is made
// in long long because adding 27 to an index near the int limit would overflow.
int Heraldry::pageCount() const { return std::max(1, static_cast<int>((static_cast<long long>(maxBagIndex()) + 27) / 28)); }

const json* Heraldry::equippedMedalAt(int slot) const {
    if (!heraldryHolds(data, "equip") || !data["equip"].is_object()) return nullptr;
    // Slots are keyed by their number in decimal, so slot 1001 is looked up as "1001".
    const std::string key = std::to_string(slot);
    const json& equip = data["equip"];
    return equip.contains(key) && equip[key].is_object() ? &equip[key] : nullptr;
}

void Heraldry::applyMedalInfo(const json& document) {
    // A reply with only a message or a flag is not a medal document and must not wipe the one
    // held.
    if (!heraldryHolds(document, "medalExp") && !heraldryHolds(document, "bag")) return;
    // This replaces and does not merge: whatever the new document leaves out is gone from the
    // view.
    data = document;
    dirty = true;
}

// ---- actions and traffic ------------------------------------------------------

void Heraldry::opened() { sendRpc("getMedalInfo", json::array({nullptr})); }

void Heraldry::sendBreak(int index, int count, int mode) {
    // Kept because the server may answer with a request for the security password, and rpc() then
    // needs these values to repeat the same conversion.
    lastBreakIndex = index;
    lastBreakCount = count;
    lastBreakMode = mode;
    sendRpc("breakMedal", json::array({nullptr, index, count, mode}));
}

// The typed password goes out once with the refused request and is not kept.
void Heraldry::resendBreak(int index, int count, int mode, const std::string& password) {
    // The remembered values stay as sendBreak() set them, so rpc() can ask again if this reply
    // also wants a password.
    sendRpc("breakMedal", json::array({nullptr, index, count, mode, password}));
}

void Heraldry::convert(bool mass) {
    const json* medal = bagMedalAt(breakPick);
    if (!medal) return;
    const int n = std::max(1, heraldryIntOf(*medal, "n", 1));
    // The quantity may have been chosen when the stack was larger: 10 chosen with 6 left sends 6.
    // A single conversion sends 1 whatever the quantity field shows.
    const int count = mass ? std::clamp(breakQty, 1, n) : 1;
    const int mode = mass ? 2 : 1;
    // Copied for the callback below, which runs after this method has returned. By then the pick
    // may have changed and the medal pointer may no longer be valid.
    const int index = breakPick;
    // Qualities 0 and 1 are converted at once; from 2 up the player has to confirm.
    if (heraldryIntOf(*medal, "q") < 2) {
        sendBreak(index, count, mode);
        return;
    }
    confirmBox(
        "Converter brasão",
        jsonStr(*medal, "name") + " é um brasão valioso. Converter em EXP de Brasão? Não dá para desfazer.", "Sim",
        [this, index, count, mode](bool yes) {
            if (yes) sendBreak(index, count, mode);
        },
        false, "Não");
}

void Heraldry::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::clamp(decimal(id), 0, 3);
        // Changing tab also closes an open rules or circuit text.
        info.clear();
        dirty = true;
    } else if (act == "page") {
        // Added as doubles so that an extreme id cannot overflow the sum, then held to the pages
        // that exist.
        page = std::clamp(clampToInt<int>(static_cast<double>(page) + decimal(id)), 1, pageCount());
        dirty = true;
    } else if (act == "info") {
        info = id;
        dirty = true;
    } else if (act == "infoclose") {
        info.clear();
        dirty = true;
    } else if (act == "arrange") {
        sendRpc("arrangeMedalBag", json::array({nullptr}));
    } else if (act == "clear") {
        (id == "break" ? breakPick : upPick) = 0;
        dirty = true;
    } else if (act == "bag") {
        const int index = decimal(id);
        const json* medal = bagMedalAt(index);
        if (!medal) return;
        // What a click in the bag does depends on the tab: on the conversion and levelling tabs it
        // only picks the medal, on the two equip tabs it asks the server to move it.
        if (tab == 2) {
            breakPick = index;
            // A count chosen for the previous medal must not carry over to this one.
            breakQty = 1;
            dirty = true;
        } else if (tab == 3) {
            upPick = index;
            dirty = true;
        } else {
            // Remembers which equip tab to show once the move succeeds: a sid of 2003 leads to the
            // character's tab, one below 2000 to the pet's. rpc() applies it, so a refused move
            // leaves the tab alone.
            tabAfterMove = heraldryIntOf(*medal, "sid") >= 2000 ? 1 : 0;
            sendRpc("moveMedal", json::array({nullptr, index}));
        }
    } else if (act == "eq") {
        const int slot = decimal(id);
        // An empty slot sends nothing. No tab is remembered here, so taking a medal off does not
        // itself switch tabs.
        if (equippedMedalAt(slot)) sendRpc("moveMedal", json::array({nullptr, slot, 0}));
    } else if (act == "qty") {
        const json* medal = bagMedalAt(breakPick);
        if (!medal || !game) return;
        // A count of 0 or less is raised to 1, so the range offered to the player stays valid.
        const int n = std::max(1, heraldryIntOf(*medal, "n", 1));
        game->flashNumber(nlToHtmlBr("Quantos brasões converter? (1 a " + std::to_string(n) + ")"), 1, n,
                          [this](int value) {
                              breakQty = value;
                              dirty = true;
                          });
    } else if (act == "up") {
        const json* medal = bagMedalAt(upPick);
        // Matches the button, which workbench() disables at the highest level.
        if (!medal || jsonBool(*medal, "maxLevel", false)) return;
        sendRpc("upMedal", json::array({nullptr, upPick}));
    } else if (act == "break" || act == "breakmore") {
        convert(act == "breakmore");
    }
}

void Heraldry::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "getMedalInfo" && method != "upMedal" && method != "breakMedal" && method != "moveMedal" &&
        method != "arrangeMedalBag")
        return;
    const json& reply = unwrapResult(result);
    // Applied before the outcome is looked at, so a refusal that carries a medal document still
    // refreshes the view.
    applyMedalInfo(reply);
    if (method == "getMedalInfo") return;
    const std::string message = reply.is_object() ? jsonStr(reply, "message") : std::string();
    // Handled before the general outcome: the conversion is still pending, so the pick stays and
    // no refusal is announced.
    if (method == "breakMedal" && jsonBool(reply, "needSecurityPassword", false)) {
        // Copied now, so that another conversion started while the question is open does not
        // change what this password is sent for.
        const int index = lastBreakIndex, count = lastBreakCount, mode = lastBreakMode;
        askText(
            "Senha de segurança",
            message.empty() ? std::string("Informe a senha de segurança para converter brasões.") : message,
            [this, index, count, mode](const std::string& password) { resendBreak(index, count, mode, password); },
            true);
        return;
    }
    // A reply without a flag counts as accepted. Success needs both this and ok.
    const bool refused = !jsonBool(reply, "flag", true);
    if (ok && !refused) {
        // The request used up the pick. Clearing it keeps a second press from acting on whatever
        // now lies at that bag position.
        if (method == "breakMedal") breakPick = 0;
        if (method == "upMedal") upPick = 0;
        if (method == "moveMedal" && tabAfterMove >= 0) tab = tabAfterMove;
    }
    // Reset after a failure as well, or a later successful move from an equip slot would jump to
    // the tab remembered for the refused one.
    tabAfterMove = -1;
    // The server's own words come first; the general text is only for a failed call that brought
    // none.
    if (!message.empty())
        say(message);
    else if (!ok)
        say("O servidor recusou a ação.");
    dirty = true;
}

void Heraldry::event(const std::string& name, const json& payload) {
    if (name != "onMedalInfo") return;
    // Of an array the last element is the document. An empty array is passed on as it is and
    // ignored by applyMedalInfo().
    applyMedalInfo(payload.is_array() && !payload.empty() ? payload.back() : payload);
}

// ---- view ---------------------------------------------------------------------

std::string Heraldry::medalCell(float x, float y, float size, const json& medal, const std::string& act,
                                const std::string& id, bool selected) {
    std::string out;
    const std::string icon = iconImagePath(jsonStr(medal, "iconCode"));
    if (!icon.empty()) out += imgBox(icon, x + 2, y + 2, size - 4, size - 4);
    out += qualityBorderDiv(x, y, size, size, qualityColour(heraldryIntOf(medal, "q")));
    // Comes after the quality border and has the same box, so the gold of a picked medal covers
    // the quality colour.
    if (selected) out += qualityBorderDiv(x, y, size, size, "#ffd45a");
    const int n = heraldryIntOf(medal, "n", 1);
    // A single medal shows no count. The number's right edge lies 2 dp inside the cell: in a 34 dp
    // cell at x = 379 the label runs from 391 to 411.
    if (n > 1) out += heraldryLabel(x + size - 22, y + size - 13, 20, 12, 10, "#ffffff", std::to_string(n), "right", true);
    if (!act.empty())
        out += tipButton(x, y, size, size, act, id, medalTooltip(medal), 1.0f);
    else
        out += tipZone(x, y, size, size, medalTooltip(medal), 1.0f);
    return out;
}

std::string Heraldry::equipBoard(bool pet) {
    std::string out;
    const json& circuit = circuitOf(data, pet ? "petCombo" : "charCombo");
    // A circuit counts as active when its id is above 0, so a missing circuit or id leaves the
    // board unlit.
    const bool lit = jsonNumOr(circuit, "id", 0) > 0;
    if (lit) out += imgBox("web/hd-totem-on.png", 40, 103, 160, 160);
    std::vector<std::string> props;
    for (const BoardSlot& s : kSlots) {
        const int slot = pet ? s.petSlot : s.charSlot;
        std::string level;
        if (const json* medal = equippedMedalAt(slot)) {
            out += medalCell(s.cellX, s.cellY, 50, *medal, "eq", std::to_string(slot), false);
            // Only filled slots add a line, so the list has no gaps: with the first and fourth
            // slots filled, the two properties stand at y = 113 and 141.
            props.push_back(jsonStr(*medal, "prop"));
            level = "LV " + std::to_string(heraldryIntOf(*medal, "level"));
        } else {
            out += slotTypeLabel(s.cellX, s.cellY, s.type);
        }
        out += heraldryLabel(s.labelX, s.labelY, 40, 20, 11, "#ffd45a", level, "center");
    }
    // The same heights are written in boardBackground() for the frame under this icon, so move
    // both together.
    const float centreY = pet ? 167.0f : 166.0f;
    if (lit) {
        const json tip = {{"name", jsonStr(circuit, "name")},
                          {"iconCode", jsonStr(circuit, "iconCode")},
                          {"color", 0},
                          {"description",
                           "Nível " + std::to_string(heraldryIntOf(circuit, "level")) + "\n" + jsonStr(circuit, "prop")}};
        const std::string icon = iconImagePath(jsonStr(circuit, "iconCode"));
        if (!icon.empty()) out += imgBox(icon, 100.5f, centreY, 34, 34);
        out += tipZone(100.5f, centreY, 34, 34, tip, 1.0f);
        out += heraldryLabel(97.5f, 213, 40, 20, 11, "#ffd45a", "LV " + std::to_string(heraldryIntOf(circuit, "level")), "center");
    }
    out += heraldryLabel(30, 321, 84.5f, 20, 11, "#e8f3ff", "Circuito ativo:", "left");
    out += heraldryLabel(115.5f, 321, 84.5f, 20, 11, "#b6ffce", jsonStr(circuit, "name"), "left");
    out += heraldryLabel(226, 89, 131, 20, 12, "#ffe28a", "Propriedades básicas", "center");
    for (std::size_t k = 0; k < props.size() && k < 5; ++k)
        out += heraldryLabel(232, 113 + 28.0f * static_cast<float>(k), 118, 20, 11, "#b6ffce", props[k], "left");
    if (lit) {
        out += heraldryLabel(229, 263, 125, 20, 12, "#ffe28a", "Bônus do Circuito", "center");
        out += heraldryLabel(232, 291, 118, 20, 11, "#b6ffce", jsonStr(circuit, "prop"), "left");
    }
    out += actionButton(219, 353, 65, "Descrição", "info", "rules", true, 11);
    out += actionButton(293, 353, 65, "Circuito", "info", "circuit", true, 11);
    return out;
}

// One layout serves both tabs. The flag selects which pick is shown, the instructions above it and
// the fields and buttons below it.
std::string Heraldry::workbench(bool conversion) {
    std::string out;
    const json* medal = bagMedalAt(conversion ? breakPick : upPick);
    const std::string exp = fmtThousands(jsonNumOr(data, "medalExp", 0));
    out += linesLabel(15, 63, 348, 105, "#e8f3ff",
                      conversion ? "Descrição da Conversão de Brasão:\n1. Aqui você converte brasões que não quer em EXP de "
                              "Brasão.\n2. A EXP obtida aumenta conforme o nível do brasão.\n3. Se tiver muitos brasões "
                              "iguais, use a conversão em massa.\n4. Um brasão convertido não volta. Tenha cuidado."
                            : "Descrição do Nível Heráldico:\n1. Nesta tela você sobe o nível dos brasões. Cada brasão "
                              "tem 10 níveis acima do nível inicial 0.\n2. Escolha o brasão para o espaço em branco e "
                              "aperte Subir.\n3. Subir de nível gasta EXP de Brasão, que vem de brasões convertidos, "
                              "pacotes de EXP de Brasão e outras atividades.");
    std::string level;
    if (medal) {
        // Clicking the picked medal puts it back. The id tells action() which of the two picks to
        // clear.
        out += medalCell(165, 206, 50, *medal, "clear", conversion ? "break" : "up", false);
        level = "LV " + std::to_string(heraldryIntOf(*medal, "level"));
    }
    out += heraldryLabel(172.5f, 260, 42.5f, 20, 11, "#ffd45a", level, "center");
    if (conversion) {
        // Centred over the medal's frame, the head is whole at its size.
        out += heraldryLabel(120, 176, 140, 20, 12, "#ffe28a", "Brasão a converter", "center");
        out += heraldryLabel(107, 282, 84.5f, 20, 11, "#e8f3ff", "EXP obtida:", "left");
        out += heraldryLabel(184, 282, 84.5f, 20, 11, "#b6ffce", medal ? std::to_string(heraldryIntOf(*medal, "breakExp")) : "", "left");
        out += heraldryLabel(107, 308, 84.5f, 20, 11, "#e8f3ff", "EXP atual:", "left");
        out += heraldryLabel(184, 308, 84.5f, 20, 11, "#b6ffce", exp, "left");
        const int n = medal ? std::max(1, heraldryIntOf(*medal, "n", 1)) : 1;
        // Shows the quantity that convert() would send in bulk: 10 chosen on a stack of 6 is drawn
        // as 6. Without a medal it shows 1.
        out += heraldryLabel(124, 358, 56, 25, 11, "#ffffff", std::to_string(std::clamp(breakQty, 1, n)), "center");
        // The quantity asks about the picked medal: without one there is nothing to ask.
        out += markedInertIf(medal == nullptr, hitButton(124, 358, 56, 25, "qty", "", 1.0f));
        // The buttons are wide enough for their names in bold at 11 dp: the
        // one centred under the medal, the other beside the quantity.
        out += actionButton(155, 334, 70, "Converter", "break", "", medal != nullptr, 11);
        out += actionButton(186, 360, 150, "Conversão em massa", "breakmore", "", medal != nullptr, 11);
    } else {
        // At the highest level the next property gives way to a notice and the levelling button is
        // disabled.
        const bool top = medal && jsonBool(*medal, "maxLevel", false);
        out += heraldryLabel(155, 176, 102, 20, 12, "#ffe28a", "Brasão a subir", "left");
        out += heraldryLabel(36, 176, 84, 20, 12, "#ffe28a", "Atributo atual", "left");
        out += heraldryLabel(264, 176, 84, 20, 12, "#ffe28a", "Próximo nível", "left");
        out += heraldryLabel(36, 206, 121, 40, 11, "#b6ffce", medal ? jsonStr(*medal, "prop") : "", "left", false, true);
        out += heraldryLabel(244, 206, 126, 40, 11, "#b6ffce",
                     !medal ? std::string() : top ? std::string("Nível máximo") : jsonStr(*medal, "nextProp"), "left",
                     false, true);
        out += heraldryLabel(107, 282, 84.5f, 20, 11, "#e8f3ff", "EXP precisa:", "left");
        out += heraldryLabel(184, 282, 84.5f, 20, 11, "#b6ffce", medal ? std::to_string(heraldryIntOf(*medal, "upCost")) : "", "left");
        out += heraldryLabel(107, 308, 84.5f, 20, 11, "#e8f3ff", "EXP atual:", "left");
        out += heraldryLabel(184, 308, 84.5f, 20, 11, "#b6ffce", exp, "left");
        out += actionButton(163, 335, 50, "Subir", "up", "", medal && !top, 11);
    }
    return out;
}

// Draws only the fixed frames and pictures. buildView() adds it before the medals, so the cells
// lie on top of their slots.
std::string Heraldry::boardBackground() const {
    std::string out = classBoxDiv(10, 60, 360, 330, "box");
    if (tab >= 2) {
        out += imgBox("web/hd-totem-big.png", 94.5f, 170, 191, 191);
        out += classBoxDiv(165, 206, 50, 50, "slot");
        if (tab == 2) out += classBoxDiv(124, 358, 56, 25, "box");
    } else {
        out += classBoxDiv(20, 63, 195, 320, "box");
        out += classBoxDiv(217, 63, 143, 320, "box");
        out += imgBox("web/hd-totem-off.png", 40, 103, 160, 160);
        for (const BoardSlot& s : kSlots) out += classBoxDiv(s.cellX, s.cellY, 50, 50, "slot");
        out += classBoxDiv(100.5f, tab == 0 ? 167.0f : 166.0f, 34, 34, "slot");
    }
    out += classBoxDiv(375, 60, 160, 330, "box");
    // All the frames are drawn, filled or not; buildView() adds a medal only where the bag has
    // one.
    for (int j = 0; j < kCellsPerPage; ++j) out += classBoxDiv(cellX(j), cellY(j), 34, 34, "slot");
    return out;
}

// Reads the same two circuit objects as equipBoard(), but lists all their options, not only the
// active one.
std::string Heraldry::circuitText() const {
    std::string out;
    appendCircuitSection(out, data, "Circuitos da aba Mascote:", "petCombo");
    out += "\n";
    appendCircuitSection(out, data, "Circuitos da aba Personagem:", "charCombo");
    out += "\nO Circuito acende com os 5 brasões equipados e usa o nível do mais fraco (limitado pelo nível do "
           "personagem).";
    return out;
}

std::string Heraldry::buildView() {
    // Repeated on every build because a new document can shorten the bag. On page 3 with a highest
    // index of 60, a drop to 20 leaves one page and brings the view back to it.
    page = std::clamp(page, 1, pageCount());
    std::string out;
    out.reserve(16384);
    out += heraldryLabel(0, 8, 545, 22, 15, "#ffd45a", "Heráldica", "center", true);
    out += heraldryLabel(372, 11, 140, 16, 10.5f, "#e8f3ff", "EXP de Brasão: " + fmtThousands(jsonNumOr(data, "medalExp", 0)),
                 "right");
    out += classBoxDiv(513, 6, 24, 20, "btn");
    out += heraldryLabel(513, 6, 24, 20, 12, "#ffe9a6", "X", "center", true);
    out += hitButton(513, 6, 24, 20, "close", "", 1.0f);
    for (int i = 0; i < 4; ++i) {
        const float x = 10.0f + 91.0f * static_cast<float>(i);
        const bool on = i == tab;
        out += classBoxDiv(x, 40, 90, 22, on ? "btn tabon" : "btn");
        out += heraldryLabel(x, 40, 90, 22, 11, on ? "#ffe9a6" : "#c9d6ea", kTabs[i], "center", on);
        // The current tab is inert only while no text is open, since choosing it would otherwise
        // still close that text.
        out += markedInertIf(on && info.empty(), hitButton(x, 40, 90, 22, "tab", std::to_string(i), 1.0f));
    }
    out += boardBackground();
    out += tab <= 1 ? equipBoard(tab == 0) : workbench(tab == 2);
    for (int j = 0; j < kCellsPerPage; ++j) {
        // Turns a cell into a bag index counted from 1: the first cell of page 2 is 28 + 0 + 1 =
        // 29.
        const int index = (page - 1) * kCellsPerPage + j + 1;
        if (const json* medal = bagMedalAt(index)) {
            const bool selected = (tab == 2 && index == breakPick) || (tab == 3 && index == upPick);
            out += medalCell(cellX(j), cellY(j), 34, *medal, "bag", std::to_string(index), selected);
        }
    }
    // The pager across the bag's frame: the buttons as wide as "Descer >"
    // at the smallest label size, the page between them.
    out += classBoxDiv(379.5f, 336, 54, 20, "btn");
    out += heraldryLabel(379.5f, 336, 54, 20, 10.5f, "#ffe9a6", "< Subir", "center");
    // A pager end has no page to turn to.
    out += markedInertIf(page <= 1, hitButton(379.5f, 336, 54, 20, "page", "-1", 1.0f));
    out += classBoxDiv(437.5f, 338, 34, 16, "slot");
    out += heraldryLabel(437.5f, 338, 34, 16, 11, "#f7ffff", std::to_string(page) + "/" + std::to_string(pageCount()), "center");
    out += classBoxDiv(475.5f, 336, 54, 20, "btn");
    out += heraldryLabel(475.5f, 336, 54, 20, 10.5f, "#ffe9a6", "Descer >", "center");
    out += markedInertIf(page >= pageCount(), hitButton(475.5f, 336, 54, 20, "page", "1", 1.0f));
    out += actionButton(423, 365, 70, "Organizar", "arrange", "", true, 11);
    // Added last so that the text panel covers the board and the bag, with its own close button on
    // top.
    if (!info.empty()) {
        out += classBoxDiv(8, 36, 529, 361, "boxg");
        // "rules" selects the fixed text; any other non-empty value shows the circuits, built anew
        // from data.
        out += "<div class=\"scr\" style=\"" + boxStyle(20, 46, 505, 340, 1.0f) + "\"><div class=\"inf\">" +
               nlToHtmlBr(info == "rules" ? std::string(kHeraldryRules) : circuitText()) + "</div></div>";
        out += actionButton(465, 40, 65, "Fechar", "infoclose", "", true, 11);
    }
    return out;
}

void Heraldry::render() {
    // Code that changes anything buildView() reads must set dirty, or the old markup stays on
    // screen.
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
