// The player information window: the request for the inspected player's
// profile, the social actions, and the markup, equipment cards, set bonuses
// and live figure of its view.
#include "panels/records/PlayerInfoPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/records/Achievements.h"
#include "panels/records/PlayerInfo.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// One equipment cell: `position` is the number that equippedAt matches items on, and x and y are
// the cell's top left corner in the window's dp.
struct Slot {
    int position;
    float x, y;
};
// Cells of the first tab. Rows are 48.6 apart and a card is 45.9 high, which leaves a gap of 2.7.
// Each card is looked up by its position number, so reordering the rows changes only the order of
// the markup. No position may appear in both tables, or one item would show on both tabs.
constexpr Slot kMainSlots[16] = {
    {1, 45.9f, 294.3f},  {4, 45.9f, 342.9f},  {2, 45.9f, 391.5f},  {5, 45.9f, 440.1f},
    {6, 45.9f, 488.7f},  {3, 104, 440.1f},    {21, 104, 391.5f},   {14, 104, 488.7f},
    {8, 337.5f, 294.3f}, {10, 337.5f, 342.9f}, {9, 337.5f, 391.5f}, {12, 337.5f, 440.1f},
    {11, 337.5f, 488.7f}, {7, 279.5f, 440.1f}, {13, 279.5f, 488.7f}, {22, 279.5f, 391.5f},
};
constexpr Slot kSecondSlots[6] = {{15, 190.4f, 395.6f}, {16, 128.3f, 311.9f}, {17, 249.8f, 311.9f},
                                  {18, 286.2f, 426.6f}, {19, 190.4f, 494.1f}, {20, 99.9f, 426.6f}};
// The smallest text the sheet writes (the set bonuses), in dp: the window
// grows from its own scale until that reads at the floor.
constexpr float kSmallestTextDp = 11.0f;
// Indexed by the item's colour minus one, so colour 1 gives the first entry and 6 the last. The
// range test in equipCard must follow the length of this table.
constexpr const char* kPlayerInfoQualityColours[6] = {"#1aff1a", "#1f6bff", "#c03bff", "#ff6a00", "#ff2020", "#f4f7ff"};

// One row of a bonus table: the key is compared for equality, and the other three are percentages
// printed as they stand.
struct SetBonus {
    int key, vida, fisico, magico;
};
// The keys have gaps. A quality of 12 finds no row and shows no box; it does not fall back to the
// row for 11.
constexpr SetBonus kQualitySet[7] = {{10, 10, 2, 2},   {11, 10, 5, 5},   {15, 16, 8, 8},  {16, 30, 15, 15},
                                     {20, 40, 20, 20}, {21, 45, 22, 22}, {25, 56, 28, 28}};
constexpr SetBonus kStarSet[5] = {{8, 10, 5, 5}, {9, 20, 10, 10}, {10, 30, 15, 15}, {11, 35, 20, 20}, {12, 40, 20, 20}};

// Values without a name, such as 6 to 9, give null, and markup() then shows the class name alone.
const char* reincarnationLabel(int cl) {
    switch (cl) {
        case 0: return "Aprendiz";
        case 1: return "Nível Novato";
        case 2: return "Nível Intermediário";
        case 3: return "Nível Avançado";
        case 4: return "Nível especialista";
        case 5: return "Nível Mestre";
        case 10: return "Reencarnação";
        default: return nullptr;
    }
}

// Taking the array by reference lets tables of different lengths share this search. The result
// points into the constant table, so it stays valid; null means no row has exactly that key.
template <std::size_t N>
const SetBonus* bonusOf(const SetBonus (&table)[N], int key) {
    for (const SetBonus& b : table)
        if (b.key == key) return &b;
    return nullptr;
}

int playerInfoIntOf(const json& object, const char* key, double fallback) {
    return clampToInt<int>(jsonNumOr(object, key, fallback));
}

// Gives the named member when it is an object, otherwise a shared empty object, so callers can
// chain lookups before a profile has arrived. The reference may point into `data`: do not pass a
// temporary, and do not keep it after `data` is replaced.
const json& objectAt(const json& data, const char* key) {
    static const json empty = json::object();
    auto it = data.is_object() ? data.find(key) : data.end();
    return data.is_object() && it != data.end() && it->is_object() ? *it : empty;
}

// The line height equals the box height, which centres a single line vertically but does not suit
// wrapped text. The text is escaped here, so callers pass it raw; colour and alignment are
// inserted as given.
std::string infoText(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                     const char* align) {
    return "<div class=\"tx\" style=\"" + plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h) +
           "dp; font-size:" + fmtFloat2(size) + "dp; color:" + colour + "; text-align:" + align + ";\">" +
           escRml(text) + "</div>";
}

// A clickable area with no text of its own. `act` goes into the attribute unescaped and must be
// one of the names PInfo::action compares against.
std::string area(const char* act, float x, float y, float w, float h) {
    return std::string("<button class=\"hit\" data-act=\"") + act + "\" style=\"" + plainBoxStyle(x, y, w, h) +
           "\"/>";
}

}  // namespace

// Lines are parted by newline characters instead of tags, because the caller escapes the whole
// text before it becomes markup.
std::string setBonusText(const std::string& title, int vida, int fisico, int magico) {
    return title + "\nVida " + std::to_string(vida) + "%\nAtaque Físico " + std::to_string(fisico) +
           "%\nAtaque Mágico " + std::to_string(magico) + "%";
}

// Tries the two fields in order and takes the first code that starts with 2070 but not with
// 2070390. For example, 2070390 in the first field and 2070123 in the second gives 2070123. If
// neither qualifies the result is empty.
std::string chooseWeaponLook(const json& info) {
    for (const char* key : {"weaponResCode", "primaryWeaponResCode"}) {
        const std::string code = jsonStr(info, key);
        if (code.size() > 3 && code.rfind("2070", 0) == 0 && code.rfind("2070390", 0) != 0) return code;
    }
    return {};
}

// The window measures 440.1 by 614.3 dp at scale 1. The first two terms fit it to the screen less
// 24 dp, and the third holds its height to 480 dp. On a 1280 by 720 screen they are about 1.13,
// 2.85 and 0.78, so 0.78 wins; at a height of 360 the first gives about 0.55.
float playerInfoScale(float screenWidthDp, float screenHeightDp) {
    const float s = std::min({(screenHeightDp - 24) / 614.3f, (screenWidthDp - 24) / 440.1f, 480.0f / 614.3f});
    return std::clamp(s, 0.5f, 1.9f);
}

// ---- data and actions ----------------------------------------------------------

void PInfo::opened() {
    // The last player's profile is dropped before the new request goes out, so it cannot be shown
    // under the new target's name while the answer is under way.
    data = json::object();
    weaponLook.clear();
    hasLook = false;
    tab = pinfoStartTab;
    if (pinfoTargetId >= 1) {
        // The reply arrives in event() under the name "qz:pinfo", and a failure carries the same
        // string as its tag. The targetId sent here is what event() compares on a failure, so
        // these names must change together.
        if (game) requestServiceDocument(*game, "/api/bootstrap/inspect-equipment", "qz:pinfo",
                                         json{{"targetId", pinfoTargetId}});
    } else {
        // Reached when no target was ever set: openPlayerInfo refuses ids below 1, but the panel
        // can also be opened without it.
        open = false;
    }
}

void PInfo::event(const std::string& name, const json& payload) {
    // The service refused the request (or never answered it): no profile
    // will come, so the window says so rather than staying empty.
    // A failure of the request for the player inspected before is not this one's.
    if (name == "qz:docFailed" && open && jsonStr(payload, "tag") == "qz:pinfo" &&
        jsonId(objectAt(payload, "args"), "targetId") == pinfoTargetId) {
        SDL_Log("INFO DO JOGADOR: pedido recusado (HTTP %d)", jsonInt(payload, "status", 0));
        say("Jogador não encontrado.");
        open = false;
        return;
    }
    if (name != "qz:pinfo" || !open || !payload.is_object()) return;
    // A reply for the player inspected before (the window was opened on
    // someone else while it was under way) would show the wrong profile.
    // The id may come as its decimal text.
    if (const std::int64_t t = jsonId(payload, "targetId"); t != 0 && t != pinfoTargetId) {
        // Only a nonzero id that differs gets here; a reply whose id reads as 0 is taken as the
        // current target's.
        SDL_Log("INFO DO JOGADOR: resposta de outro alvo ignorada");
        return;
    }
    // Success may be written as 1 as well as true.
    if (jsonIsTrue(payload, "ok") && payload.contains("equipment")) {
        data = payload;
        dirty = true;
        weaponLook.clear();
        const json& info = objectAt(data, "info");
        // hasLook tells two cases apart for drawOver: info that names no acceptable weapon, drawn
        // with an empty weapon look, and no info at all, drawn without passing a look.
        hasLook = !info.empty();
        if (hasLook) weaponLook = chooseWeaponLook(info);
    } else {
        SDL_Log("INFO DO JOGADOR: resposta sem jogador (%s)", payload.dump().substr(0, 120).c_str());
        say("Jogador não encontrado.");
        open = false;
    }
}

// The service's name replaces the one given at opening as soon as an identity is present. Seek,
// track, flowers and eggs address the player by this name, so before the reply they use the
// opener's.
std::string PInfo::targetName() const {
    if (data.is_object() && data.contains("identity")) return jsonStr(objectAt(data, "identity"), "name");
    return pinfoTargetName;
}

// Close, achievements and tab switching come before the test for a missing game; the branches
// after it dereference `game`, so a new action that needs it belongs below that test.
void PInfo::action(const std::string& act, const std::string& id) {
    const std::int64_t target = pinfoTargetId;
    if (act == "close") {
        open = false;
    } else if (act == "ach") {
        setAchievementsTarget(target, targetName());
        if (game) game->openSysPanel("achievements");
    } else if (act == "tab") {
        // Anything but 1, including an empty id, selects the first tab.
        tab = std::atoi(id.c_str()) == 1 ? 1 : 0;
        dirty = true;
    } else if (!game) {
        return;
    } else if (act == "friend") {
        game->addFriend(target);
    } else if (act == "team") {
        game->inviteToGroup(target);
    } else if (act == "chat") {
        game->openPrivateChat(target, targetName());
    } else if (act == "guild") {
        // Without an identity the level counts as 1, so the answer is the one for players below
        // 30.
        const int level = data.is_object() && data.contains("identity") ? playerInfoIntOf(objectAt(data, "identity"), "level", 1) : 1;
        say(level < 30 ? "Apenas jogadores acima do nível 30 podem entrar em uma guilda"
                       : "Você não pertence a nenhuma guilda.");
    } else if (act == "seek") {
        sendRpc("useSeek", json::array({nullptr, targetName()}));
    } else if (act == "track") {
        sendRpc("useTrack", json::array({nullptr, targetName()}));
    } else if (act == "flower" || act == "egg") {
        // The sign picks the call in sendPopNum and later the direction in which rpc() moves the
        // shown popularity.
        const int sign = act == "flower" ? 1 : -1;
        // The name is fixed when the dialog opens, so the number goes to the player it was chosen
        // for even if the window has since moved to another target.
        const std::string name = targetName();
        Game* g = game;
        // The panel is looked up again when the answer comes: the world may
        // have dropped its panels while the dialog was open.
        game->flashNumber(nlToHtmlBr(sign > 0 ? "Escolha a quantidade de flores frescas:"
                                              : "Escolha a quantidade de Ovos a usar:"),
                          1, 9999, [g, sign, name](int n) {
                              auto it = g->sysPanels.find("pinfo");
                              if (it == g->sysPanels.end()) return;
                              if (auto* panel = dynamic_cast<PInfo*>(it->second.get())) panel->sendPopNum(n, sign, name);
                          });
    }
}

// The amount and sign must be stored before sending, because rpc() is given only the method and
// the result and needs both to adjust the shown value.
void PInfo::sendPopNum(int count, int sign, const std::string& name) {
    popCount = count;
    popSign = sign;
    sendRpc(sign > 0 ? "addPopNum" : "delPopNum", json::array({nullptr, name, count}));
}

void PInfo::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "addPopNum" && method != "delPopNum") return;
    const json value = unwrapResultCopy(result);
    if (ok && jsonAsBool(value, true) && popCount > 0 && data.is_object() &&
        data.contains("info") && data["info"].is_object()) {
        json& info = data["info"];
        const double pop = jsonNumOr(info, "pop", 0.0);
        // Updates the shown total without a new request. With a popularity of 2, five eggs give -5
        // + 2 = -3, which is held at 0. The comparison of pop with itself is false only for NaN,
        // which then counts as 0.
        info["pop"] = std::max(0.0, popSign * static_cast<double>(popCount) + (pop == pop ? pop : 0.0));
        dirty = true;
    }
    // Cleared on success and failure alike, so a further answer without a new send changes
    // nothing.
    popCount = 0;
}

// ---- view ----------------------------------------------------------------------

const json* PInfo::equippedAt(int position) const {
    // The pointer returned leads into `data` and is good only until the next reply or opening
    // replaces it. If two items claim one position, the first in the list wins.
    const json& equipment = objectAt(data, "equipment");
    auto slots = equipment.find("slots");
    if (slots == equipment.end() || !slots->is_array()) return nullptr;
    for (const json& item : *slots) {
        if (!item.is_object()) continue;
        int at = 0;
        // The position may come under several keys; the first positive value counts, so position 0
        // with pos 8 means 8. An item with none stays at 0 and matches no cell, as the tables
        // start at 1.
        for (const char* key : {"position", "pos", "acceptPos", "index", "slotPosition"}) {
            const int v = playerInfoIntOf(item, key, 0);
            if (v > 0) {
                at = v;
                break;
            }
        }
        if (at == position) return &item;
    }
    return nullptr;
}

// Looked up on each call instead of being stored, so callers must test for null each time.
const Actor* PInfo::sceneActor() const { return game ? scenePlayerOf(*game, pinfoTargetId) : nullptr; }

// An empty cell yields no markup, hence no tooltip either. The parts are appended from back to
// front: icon, quality border, badge, and last the area that takes the pointer.
std::string PInfo::equipCard(int position, float x, float y) {
    const json* item = equippedAt(position);
    if (!item) return {};
    std::string out;
    std::string icon = jsonStr(*item, "iconPath");
    // The ready path is preferred; the icon code is turned into one only when the path is missing.
    if (icon.empty()) icon = iconImagePath(jsonStr(*item, "iconCode"));
    if (!icon.empty())
        out += "<img src=\"" + escRml(icon) + "\" style=\"" + plainBoxStyle(x + 4, y + 4, 37.9f, 37.9f) + "\"/>";
    const int colour = playerInfoIntOf(*item, "color", 0);
    if (colour >= 1 && colour <= 6)
        out += "<div class=\"q\" style=\"" + plainBoxStyle(x + 1, y + 1, 39.9f, 39.9f) +
               " border-color:" + kPlayerInfoQualityColours[colour - 1] + ";\"/>";
    // One badge serves both numbers and shows the larger: an upgrade of 3 with 7 stars reads +7,
    // and 0 shows none.
    const int plus = std::max(playerInfoIntOf(*item, "upgradeNum", 0), playerInfoIntOf(*item, "starLevel", 0));
    if (plus > 0)
        out += "<div class=\"st\" style=\"left:" + fmtFloat2(x + 4) + "dp; top:" + fmtFloat2(y + 1) + "dp;\">+" +
               std::to_string(plus) + "</div>";
    // The card's area is there for its tooltip: a click on it changes
    // nothing, and the markup says so.
    out += markedInertIf(true, tipButton(x, y, 45.9f, 45.9f, "slot", std::to_string(position), *item, 1));
    return out;
}

// Builds the whole dynamic layer from `data` and the tab. It must also work before the reply, when
// the sections are empty and defaults such as level 1 and "Sem guilda" appear.
std::string PInfo::markup() {
    const json& identity = objectAt(data, "identity");
    const json& info = objectAt(data, "info");
    std::string out = area("close", 402.3f, 6.8f, 28.3f, 28.4f);
    const int classId = playerInfoIntOf(identity, "classId", 0);
    // The still portrait stands in only while the player has no actor in the scene; otherwise
    // drawOver paints the live figure in the same place.
    if (classId > 0 && !sceneActor()) {
        const std::string path = classPortrait(classId, playerInfoIntOf(identity, "gender", 0));
        if (!path.empty())
            out += "<img src=\"" + escRml(path) + "\" style=\"" + plainBoxStyle(38.8f, 57.7f, 133, 133) + "\"/>";
    }
    if (jsonNumOr(info, "gmLevel", 0) > 0) out += infoText(98, 60, 60, 20, 15, "#73ff01", "[GM]", "left");
    const int honor = playerInfoIntOf(info, "honor", 0);
    // Negative honor shows as this tag, while the honor row below is held at 0: -40 gives the tag
    // and a 0.
    if (honor < 0) out += infoText(36, 236, 60, 20, 13, "#ff0001", "[Wanted]", "left");
    const char* label = reincarnationLabel(playerInfoIntOf(info, "cl", 0));
    const std::string cls = classNameOf(classId);
    std::string guild = jsonStr(info, "guild");
    if (guild.empty()) guild = "Sem guilda";
    // The order fixes the place of each value, since row i is drawn at 60.8 + 24.3 * i; the last
    // one sits at 230.9.
    const std::string lines[8] = {
        targetName(),
        label ? std::string(label) + " " + cls : cls,
        std::to_string(playerInfoIntOf(identity, "level", 1)),
        guild,
        jsonStr(identity, "title"),
        std::to_string(std::max(0, honor)),
        std::to_string(playerInfoIntOf(info, "pop", 0)),
        std::to_string(std::max(0, playerInfoIntOf(info, "chival", 0))),
    };
    for (int i = 0; i < 8; ++i)
        out += infoText(237.6f, 60.8f + 24.3f * static_cast<float>(i), 140.4f, 24.3f, 14.85f, "#ffffff",
                        ellipsizeText(lines[i], 140, 14.85f), "center");
    // The tab buttons are written out because area() has no data-id, which action() needs to know
    // the tab.
    out += "<button class=\"hit\" data-act=\"tab\" data-id=\"0\" style=\"" + plainBoxStyle(39.2f, 263.3f, 62.1f, 27) +
           "\"/>";
    out += "<button class=\"hit\" data-act=\"tab\" data-id=\"1\" style=\"" + plainBoxStyle(104, 263.3f, 62.1f, 27) +
           "\"/>";
    out += area("seek", 81, 236.3f, 16.2f, 16.2f);
    out += area("track", 104, 236.3f, 16.2f, 16.2f);
    out += area("flower", 126.9f, 236.3f, 16.2f, 16.2f);
    out += area("egg", 149.9f, 236.3f, 16.2f, 16.2f);
    out += area("friend", 29.7f, 558.9f, 103.8f, 29.7f);
    out += area("guild", 141.6f, 558.9f, 103.8f, 29.7f);
    out += area("chat", 253.5f, 558.9f, 65.1f, 29.7f);
    out += area("team", 326.7f, 558.9f, 67.5f, 29.7f);
    // The achievements button is left out when players inspect themselves. Its hit area is added
    // after the box and caption, so that it lies on top of them.
    if (!game || pinfoTargetId != game->player.id) {
        out += "<div style=\"" + plainBoxStyle(263, 261, 130, 28) +
               " border: 1.5dp #e5bd5e; border-radius: 6dp; decorator: vertical-gradient(#3b3220 #18130a);\"></div>";
        out += infoText(263, 261, 130, 28, 13, "#ffe9a6", "Conquistas", "center");
        out += area("ach", 263, 261, 130, 28);
    }
    if (tab == 1) {
        for (const Slot& s : kSecondSlots) out += equipCard(s.position, s.x, s.y);
    } else {
        for (const Slot& s : kMainSlots) out += equipCard(s.position, s.x, s.y);
        // The two boxes share the band above the inner columns of cells,
        // between the outer columns: a title too long for its box wraps.
        auto bonusBox = [&](float x, float y, const std::string& text) {
            out += "<div class=\"tx wrap\" style=\"" + plainBoxStyle(x, y, 118, 90) + " font-size:" +
                   fmtFloat2(kSmallestTextDp) + "dp; line-height:12.80dp; color:#ffffff; text-align:left;\">" +
                   escRml(text) + "</div>";
        };
        // The quality bonus needs both the makerActive flag and a known key; the star bonus below
        // needs only the key.
        const int quality = playerInfoIntOf(info, "qualityType", 0);
        if (jsonBoolStrict(info, "makerActive") && quality > 0)
            if (const SetBonus* b = bonusOf(kQualitySet, quality))
                bonusBox(95, 296, setBonusText("Traje de Coleção de Moda", b->vida, b->fisico, b->magico));
        const int star = playerInfoIntOf(info, "starType", 0);
        if (star > 0)
            if (const SetBonus* b = bonusOf(kStarSet, star))
                bonusBox(217, 296, setBonusText("Traje de Estrelas Reluzentes", b->vida, b->fisico, b->magico));
    }
    return out;
}

// Markup is rebuilt only when flagged, so code that changes the tab or the profile must set
// `dirty` for it to show.
void PInfo::render() {
    if (!dirty) return;
    dirty = false;
    setPropertyById(document, "bg", "decorator",
                    tab == 1 ? "image(web/pinfo-ac.png fill)" : "image(web/pinfo-equip.png fill)");
    setRmlById(document, "dyn", markup());
}

bool PInfo::hasDrawOver() { return open && sceneActor(); }

void PInfo::drawOver(float x, float y, float s) {
    const Actor* actor = sceneActor();
    if (!actor) return;
    float left = 0, right = 0, top = 0, bottom = 0;
    // Fills in the figure's extents, which the scale and the offsets below depend on, so it has to
    // run before them.
    prepareCharacterLook(*actor, left, right, top, bottom);
    // Fits the figure into 131 by 167 dp, with each extent held to at least 1 so that the division
    // is defined. A figure 334 high and 80 wide gives min(0.5, 1.64) = 0.5.
    const float k = std::clamp(std::min(167.0f / std::max(bottom - top, 1.0f), 131.0f / std::max(right - left, 1.0f)),
                               0.25f, 1.1f);
    // Centres the figure on x 105.3 and puts its lower edge at y 227.7. Offsets inside the window
    // take only `s`, while the figure's own extents take `k` as well.
    const float ox = x + (105.3f - (left + right) / 2 * k) * s, oy = y + (227.7f - k * bottom) * s;
    if (hasLook) drawCharacterLook(*actor, ox, oy, k * s, 0, weaponLook);
    else drawCharacterLook(*actor, ox, oy, k * s, 0);
}

// The sheet's own scale keeps it well inside the window; where that draws its
// smallest text below the floor it grows, as far as the window holds it.
float PInfo::panelScale() {
    const float base = playerInfoScale(screenWidthDp(), screenHeightDp());
    const float readable = legiblePanelScale(*this, kSmallestTextDp);
    // Written as a negation so that NaN falls back to the base scale along with zero and negative
    // values.
    if (!(readable > 0.0f)) return base;
    // Growth stops at what the screen holds, but the result never drops below the base. With base
    // 0.78 and readable 1.0, a fit of 0.9 gives 0.9 and a fit of 0.7 gives 0.78.
    return std::max(base, std::min(readable, panelFitScale(width(), height(), screenWidthDp(), screenHeightDp())));
}

}  // namespace qz
