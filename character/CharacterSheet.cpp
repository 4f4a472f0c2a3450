// The character sheet: the element builders every piece uses, the frame with
// its tabs, and the bodies of the equipment, celestial-weapon, star palace
// and mount tabs. The sheet is rebuilt whole from the game state each time
// the window is dirty and holds no state of its own.
#include "character/CharacterSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "inventory/Items.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr float kUnit = 1.35f;
// The smallest text of the equipment page, 11 dp: the empty slots' labels
// and the buttons under the set bonuses.
constexpr float kSlotLabelFont = 11.0f / kUnit;
// The middle of the figure and its element gauge, between the slot columns.
constexpr float kFigureMiddle = 115.5f + 76.0f / 2;

struct SlotPlace {
    int position;
    const char* label;
    float x, y;
};

// Slots wide enough that the longest label ("Acessórios", "Substituto")
// reads whole at the text floor; the columns stand symmetric about the
// figure, the inner ones clear of it.
constexpr float kEquipSlotWidth = 46, kEquipSlotHeight = 34;
constexpr std::array<SlotPlace, 16> kEquipSlots = {{
    {1, "Capacete", -1, 10},     {2, "Cinto", -1, 82},       {3, "Arma", 48, 119},
    {4, "Peitoral", -1, 46},     {5, "Calças", -1, 120},     {6, "Acessórios", -1, 156},
    {7, "Substituto", 183, 119}, {8, "Colar", 232, 10},     {9, "Anel", 232, 82},
    {10, "Ombreira", 232, 46},  {11, "Acessórios", 232, 155}, {12, "Calçado", 232, 119},
    {13, "Coleta", 183, 156},   {14, "Voo", 48, 156},       {21, "Moda", 48, 83},
    {22, "Asa", 183, 82},
}};

// The celestial weapon's slots, widened about the places of the ring so
// that "Secundária" reads whole and "Arma Celestial" on two lines.
constexpr float kAcSlotWidth = 50, kAcSlotHeight = 34;
constexpr std::array<SlotPlace, 6> kAcSlots = {{
    {15, "Arma Celestial", 118.5f, 84},
    {16, "Secundária", 72, 22},
    {17, "Secundária", 162, 22},
    {18, "Secundária", 189, 107},
    {19, "Secundária", 118, 157},
    {20, "Secundária", 51, 107},
}};

struct SetBonus {
    int key, life, attack;
};
constexpr std::array<SetBonus, 7> kMakerBonus = {{{10, 10, 2}, {11, 10, 5}, {15, 16, 8}, {16, 30, 15},
                                                  {20, 40, 20}, {21, 45, 22}, {25, 56, 28}}};
constexpr std::array<SetBonus, 5> kStarBonus = {{{8, 10, 5}, {9, 20, 10}, {10, 30, 15}, {11, 35, 20}, {12, 40, 20}}};

constexpr const char* kTabLabels[5] = {"Equip.", "AC", "Star...", "Atri", "Mont..."};

std::string fixed1(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

const char* qualityColour(int colour) {
    switch (colour) {
        case 1: return "#1aff1a";
        case 2: return "#1f6bff";
        case 3: return "#c03bff";
        case 4: return "#ff6a00";
        case 5: return "#ff2020";
        case 6: return "#f4f7ff";
        default: return nullptr;
    }
}

int intOf(const json& object, const char* key) { return jsonInt(object, key, 0, kJsonLoose); }

std::string equipmentTab(Game& game) {
    const json& doc = game.characterState->equipment;
    std::string out = R"(<img src="web/char-totem.png" style=")" + sheetBox(57.5f, 63.5f, 192, 191) + R"("/>)";
    const json& bodyMember = jsonMember(doc, "bodyElement");
    const json body = bodyMember.is_object() ? bodyMember : json::object();
    const int kind = std::clamp(intOf(body, "ee"), 0, 6);
    const int level = std::clamp(intOf(body, "en"), 0, 12);
    if (kind > 0) {
        const std::string k = std::to_string(kind);
        out += R"(<img src="web/elem-base-)" + k + R"(.png" style=")" + sheetBox(115.5f, 77.35f, 76, 163.3f) + R"("/>)";
        const float h = 163.3f * (level > 11 ? 1.0f : static_cast<float>(level) * 0.0782f + 0.0617f);
        out += R"(<div style=")" + sheetBox(115.5f, 240.65f - h, 76, h) + R"( overflow:hidden; clip:always;"><img src="web/elem-full-)" +
               k + R"(.png" style=")" + sheetBox(0, h - 163.3f, 76, 163.3f) + R"("/></div>)";
        if (jsonDouble(body, "ef", 0.0, kJsonLoose) != 0.0)
            out += R"(<img src="web/elem-max)" + std::string(level < 12 ? "line-" : "-") + k + R"(.png" style=")" +
                   sheetBox(115.5f, 77.35f, 76, 163.3f) + R"("/>)";
    }
    out += R"(<div data-tip="elem" style=")" + sheetBox(115.5f, 77.35f, 76, 150) + R"( pointer-events:auto;"></div>)";
    for (const SlotPlace& s : kEquipSlots)
        out += sheetItemSlot("slot", game.sheetSlotItem(s.position), s.x + 15, s.y + 59, s.label, kEquipSlotWidth,
                             kEquipSlotHeight);
    // Each eye beside the button above the piece it hides, on the figure's side.
    out += sheetToggle("dresshide", isDressHidden(game.playerProps, game.playerData), 100, 125, "dress");
    out += sheetToggle("winghide", isWingHidden(game.playerProps, game.playerData), 192, 125, "wing");
    const EquipmentSetState set = equipmentSetState(doc);
    if (set.makerActive)
        for (const SetBonus& b : kMakerBonus)
            if (b.key == set.qualityType) out += sheetSetBonus("Moda de Coleção", b.life, b.attack, 46, "maker");
    for (const SetBonus& b : kStarBonus)
        if (b.key == set.starType) out += sheetSetBonus("Estrelas Reluzentes", b.life, b.attack, 163, "star");
    out += sheetButton("opensys", "modas", "Vestir", 63, 124, 35, 15, "", "", kSlotLabelFont);
    // "Horcrux" in bold at the floor fills its button: set closer, clear of the border.
    out += sheetButton("opensys", "horcrux", "Horcrux", 207, 124, 38, 15, "tight", "", kSlotLabelFont);
    return out;
}

std::string acTab(Game& game) {
    std::string out = R"(<img src="web/char-totem-ac.png" style=")" + sheetBox(63.5f, 64, 188, 189) + R"("/>)";
    for (const SlotPlace& s : kAcSlots) {
        const json* item = game.equipAtPosition(s.position);
        std::string slot = sheetItemSlot("acslot", item, s.x + 15, s.y + 59, s.label, kAcSlotWidth, kAcSlotHeight);
        if (s.position == 15 && !item) {
            const std::size_t at = slot.find(R"(data-id="0")");
            if (at != std::string::npos) slot.replace(at, 11, R"(data-id="c")");
        }
        out += slot;
    }
    out += sheetLabel("Santidade: " + sheetCount(statByNames(game, {"spirituality", "santidade", "spirit", "spiritNum"}, 0.0f)),
                      32, 231, 150, 18, 9.2f, "#36ccd5", "left", "");
    out += sheetButton("repair", "", "reparar", 240, 224, 50, 20, "", "repair", 9);
    return out;
}

std::string mountTab(Game& game) {
    std::string out;
    const json& list = game.characterState->mountListDoc;
    const json& skins = jsonMember(list, "skins");
    if (list.is_object() && skins.is_array()) {
        const int equip = intOf(list, "equip");
        const json* chosen = nullptr;
        if (equip > 0)
            for (const json& s : skins)
                if (s.is_object() && intOf(s, "id") == equip) {
                    chosen = &s;
                    break;
                }
        if (!chosen)
            for (const json& s : skins)
                if (s.is_object() && jsonDouble(s, "owned", 0.0, kJsonLoose) != 0.0) {
                    chosen = &s;
                    break;
                }
        if (chosen) {
            const std::string path = iconPath(jsonString(*chosen, "iconCode"));
            if (!path.empty()) out += R"(<img src=")" + path + R"(" style=")" + sheetBox(55, 69, 180, 180) + R"("/>)";
        }
    }
    out += sheetButton("mount-detail", "", "Detalhes", 240, 224, 50, 20, "", "mount", 9);
    return out;
}

}  // namespace

std::string sheetNum(float value) { return fixed1(value * kUnit); }

std::string sheetBox(float left, float top, float width, float height) {
    return "left:" + sheetNum(left) + "dp; top:" + sheetNum(top) + "dp; width:" + sheetNum(width) +
           "dp; height:" + sheetNum(height) + "dp;";
}

std::string sheetTipAttr(const std::string& tip) { return tip.empty() ? std::string() : R"( data-tip=")" + tip + "\""; }

std::string sheetButton(const std::string& act, const std::string& id, const std::string& label, float left, float top,
                        float width, float height, const std::string& extraClass, const std::string& tip,
                        float fontSize) {
    return R"(<button class="vbt hit )" + extraClass + R"(" data-act=")" + act + R"(" data-id=")" + id + "\"" +
           sheetTipAttr(tip) + R"( style=")" + sheetBox(left, top, width, height) + " line-height:" +
           sheetNum(height - 1.5f) + "dp; font-size:" + sheetNum(fontSize) + R"(dp;">)" + escapeRml(label) +
           "</button>";
}

std::string sheetLabel(const std::string& text, float left, float top, float width, float height, float fontSize,
                       const std::string& colour, const std::string& align, const std::string& tip) {
    return R"(<div class="vt")" + sheetTipAttr(tip) + R"( style=")" + sheetBox(left, top, width, height) +
           " line-height:" + sheetNum(height) + "dp; font-size:" + sheetNum(fontSize) + "dp; color:" + colour +
           "; text-align:" + align + "; font-weight:bold;" + (tip.empty() ? "" : " pointer-events:auto;") + "\">" +
           escapeRml(text) + "</div>";
}

std::string sheetPanelLabel(const std::string& text, float left, float top, float width, const std::string& align,
                            const std::string& colour) {
    return R"(<div class="vpanel" style=")" + sheetBox(left, top, width, 18) + R"("></div>)" +
           sheetLabel(text, left + 3, top, width - 6, 18, 9.2f, colour, align, "");
}

std::string sheetBadge(const std::string& url, float left, float top, float width, float height,
                       const std::string& tip) {
    return R"(<img data-tip=")" + tip + R"(" src=")" + url + R"(" style=")" + sheetBox(left, top, width, height) +
           R"( pointer-events:auto;"/>)";
}

std::string sheetToggle(const std::string& act, bool on, float left, float top, const std::string& tip) {
    // An eye shows what the box switches: open while the piece shows, struck
    // through while it is hidden.
    return R"(<button class="hit" data-act=")" + act + R"(" data-tip=")" + tip + R"(" style=")" +
           sheetBox(left, top, 13, 13) + R"( border:1dp #ffe28a; background-color:#000000aa;"><img src="img/char-eye-)" +
           (on ? "hidden" : "shown") + R"(.png" style="position:absolute; )" + sheetBox(0, 0, 11, 11) + R"("/></button>)";
}

std::string sheetSetBonus(const std::string& title, int lifePercent, int attackPercent, float x,
                          const std::string& tip) {
    const std::string attack = std::to_string(attackPercent);
    // One line per entry, each a little taller than its letters: wrapped
    // into the narrow box, or on a shorter line step, the lines would print
    // over one another. The lines are wider than the box, so a block right
    // of the figure's middle hangs from its right edge, beside the right
    // slot column, and one left of it starts just clear of the left column;
    // either way no line runs over a slot.
    const bool rightOfFigure = x + 15 > kFigureMiddle;
    return R"(<div data-tip=")" + tip + R"(" style=")" + sheetBox(x + 15, 72, 68, 62) +
           " font-size:11dp; line-height:13dp; letter-spacing:-0.3dp; color:#ffffff; font-weight:bold; white-space:nowrap; "
           "pointer-events:auto; font-effect: shadow(1dp 1dp #000000);\"><div style=\"position:absolute; top:0; " +
           (rightOfFigure ? "right:1.5dp; text-align:right; width:" + fixed1(2 * 68 * kUnit) + "dp; pointer-events:none;"
                          : std::string("left:1.5dp;")) +
           "\">" + title + "<br/>Vida " +
           std::to_string(lifePercent) + "%<br/>Ataque Físico " + attack + "%<br/>Ataque Mágico " + attack +
           "%</div></div>";
}

std::string sheetItemSlot(const std::string& act, const json* item, float x, float y, const std::string& label,
                          float width, float height) {
    const std::int64_t id = item ? jsonInt64(*item, "instanceId", 0, kJsonLoose) : 0;
    std::string out = R"(<button class="vslot hit" data-act=")" + act + R"(" data-id=")" + std::to_string(id) + "\"" +
                      (item ? dataLinkAttr(itemLinkTokenFromJson(*item)) : std::string()) + R"( style=")" +
                      sheetBox(x, y, width, height) + "\">";
    if (item) {
        // The icon keeps its 34-unit cell, centred in a larger slot.
        const float dx = (width - 34) / 2, dy = (height - 34) / 2;
        std::string url = jsonString(*item, "iconPath");
        if (url.empty()) url = iconPath(jsonString(*item, "iconCode"));
        url = iconUrlWithHue(url, *item);
        if (!url.empty())
            out += R"(<img src=")" + escapeRml(url) + R"(" style=")" + sheetBox(dx + 2, dy + 2, 29, 29) + R"("/>)";
        if (const char* colour = qualityColour(intOf(*item, "color")))
            out += R"(<div class="vq" style=")" + sheetBox(dx, dy, 31, 31) + " border-color:" + colour + R"(;"></div>)";
        const double upgrade = std::max(jsonDouble(*item, "upgradeNum", 0.0, kJsonLoose),
                                        jsonDouble(*item, "starLevel", 0.0, kJsonLoose));
        const int n = clampToInt<int>(upgrade);
        if (n > 0) out += R"(<div class="vst">+)" + std::to_string(n) + "</div>";
        out += auraBadgeRml(auraGradeOf(*item));
    } else {
        // The label centred in the slot, broken only between its words. A
        // single word of ten letters or more ("Acessórios") is as wide as the
        // slot at the text floor: it is set a little closer, clear of the
        // slot's border.
        std::size_t letters = 0;
        for (const char c : label) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        const bool longWord = letters >= 10 && label.find(' ') == std::string::npos;
        out += R"(<div class="vlabel" style=")" + sheetBox(0, 0, width - 2, height - 2) + " font-size:" +
               sheetNum(kSlotLabelFont) + "dp;\"><span" + (longWord ? R"( class="tight")" : "") + ">" + label +
               "</span></div>";
    }
    return out + "</button>";
}

std::string sheetCount(float value) {
    const long long n = clampToInt<long long>(std::round(static_cast<double>(value)));
    return std::to_string(n > 0 ? n : 0);
}

EquipmentSetState equipmentSetState(const json& equipmentDoc) {
    const json& member = jsonMember(equipmentDoc, "setState");
    const json set = member.is_object() ? member : json::object();
    return {jsonDouble(set, "makerActive", 0.0, kJsonLoose) > 0.0, intOf(set, "qualityType"), intOf(set, "starType")};
}

const json* Game::sheetSlotItem(int position) {
    if (const json* item = equipAtPosition(position)) return item;
    if (position == 21 && characterState->wornFashionItem.is_object()) return &characterState->wornFashionItem;
    if (position == 14 && characterState->wornFlyItem.is_object()) return &characterState->wornFlyItem;
    return nullptr;
}

std::string Game::sheetStatText(std::initializer_list<const char*> names) {
    return std::to_string(statCountByNames(*this, names));
}

void Game::renderCharacterSheet() {
    CharacterState& c = *characterState;
    std::string sheet;
    sheet.reserve(32768);
    sheet += R"(<div style=")" + sheetBox(0, 0, 315, 460) + R"( decorator: image(web/vframe-char.png fill);"></div>)";
    sheet += R"(<button class="vx hit" data-act="close" style=")" + sheetBox(289, -1, 23, 23) + R"("></button>)";
    for (int i = 0; i < 5; ++i)
        sheet += sheetButton("mode", std::to_string(i), kTabLabels[i], 24.0f + 47.0f * static_cast<float>(i), 40, 45, 20,
                             c.charTab == i ? "on" : "", "", 9);
    const float line = statByNames(*this, {"battleFrontLine"}, 0.0f);
    const bool front = clampToInt<int>(line) == 1;
    sheet += sheetButton("line", "", front ? "Frente" : "Trás", 260, 39, 47, 19, "", "pos", 9);
    sheet += R"(<div class="vpanel" style=")" + sheetBox(12, 59, 291, 385) + R"("></div>)";
    const float freePoints = statByNames(*this, {"attLastPoint", "lastPoint"}, 0.0f);
    switch (c.charTab) {
        case 0: sheet += equipmentTab(*this); break;
        case 1: sheet += acTab(*this); break;
        case 2: sheet += starPalaceMarkup(20.25f, 79.65f, 1.35f); break;
        case 3: sheet += sheetAttributeTab(*this); break;
        case 4: sheet += mountTab(*this); break;
        default: break;
    }
    if (c.charTab == 0 || c.charTab == 1 || c.charTab == 4) sheet += sheetStatsBlock(*this, freePoints);
    sheet += sheetDetailPanel(*this);
    if (c.charDoc) setRmlById(c.charDoc, "vq", sheet);
}

}  // namespace qz
