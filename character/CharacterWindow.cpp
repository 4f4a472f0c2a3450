// The character window's controller: opening it and asking for its data,
// the per-frame step (visibility, delayed equipment refresh, scripted
// commands, hover and tooltip, rebuild), the held +/- buttons, tab selection
// with its level gates, the window's size and scale, and the game's plain
// remote call.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Delays are compared with gameTime and share its unit. A hold begun at 10.0 first repeats at
// 10.38.
constexpr double kHoldDelay = 0.38;       // press to first repetition
constexpr double kHoldRepeat = 0.07;      // between repetitions
constexpr double kAcViewDelay = 0.45;     // single click on a celestial-weapon slot to its view
constexpr double kScriptStepDelay = 1.5;  // between the parts of a queued command
// Sizes in dp before scaling. layoutCharacterWindow adds the detail width to the base width only
// when it fits and centres the window; the "win" element itself keeps the base width.
constexpr float kBaseWidthDp = 425.25f;
constexpr float kBaseHeightDp = 621.0f;
constexpr float kDetailWidthDp = 407.7f;
constexpr float kTipWidthDp = 214.0f;

// Pixels per dp, used as a divisor throughout. The floor of 0.5 keeps those divisions finite, and
// without an interface the ratio counts as 1.
float dpRatioOf(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The format must consume exactly one double, as the value is passed through varargs. With
// "scale(%.3f)" a value of 0.5 gives "scale(0.500)".
std::string dpText(float value, const char* format = "%.1fdp") {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return buffer;
}

// Text without a leading number yields 0, which the hover code treats as no slot.
std::int64_t idText(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

// Forgets the last say text even when there is no connection. Calls that go straight to net->rpc,
// as several in openCharacter do, leave that text alone.
void Game::sendRpc(const char* method, json&& args) {
    characterState->lastSayText.clear();
    if (net) net->rpc(method, std::move(args));
}

// Only marks the window open and asks for its data; syncCharacter makes it visible on a later
// step. The sheet can therefore be drawn before the answers arrive.
void Game::openCharacter() {
    CharacterState& c = *characterState;
    // The document is kept after the first load, so the actions are bound to it once. After a
    // failed load charDoc stays null and the next opening tries again.
    if (!c.charDoc && ui) {
        c.charDoc = ui->loadDocument("character.rml");
        if (c.charDoc)
            bindActions(c.charDoc, "", [this](const std::string& act, const std::string& id) { characterAction(act, id); });
    }
    c.charDirty = true;
    c.charOpen = true;
    c.selectedItemId = 0;
    c.charTab = 0;
    c.detailOpen = false;
    // Forgetting the mount makes tab 4 ask the server again after each opening.
    c.haveMount = false;
    sendRpc("gtl", json::array({nullptr}));
    if (net) {
        net->rpc("getCharCurrencies", json::array({nullptr}));
        net->rpc("getAppearanceVisibility", json::array({nullptr}));
        net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
        net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    }
}

// A refused tab returns before anything is changed, so the current tab, its selection and the
// detail panel stay as they were.
void Game::charTabSelect(int tab) {
    CharacterState& c = *characterState;
    if (tab == 1 && playerLevel < 50) {
        starAlert("É preciso atingir o nível 50 para equipar o Artefato.");
        return;
    }
    if (tab == 2 && playerLevel < 80) {
        starAlert("80Nível do char para ativar o sistema Palácio Estelar");
        return;
    }
    // This call only asks and does not switch. The tab opens through a later call, once haveMount
    // is set.
    if (tab == 4 && !c.haveMount) {
        sendRpc("checkHaveMount", json::array({nullptr}));
        return;
    }
    c.charTab = std::clamp(tab, 0, 4);
    if (c.charTab == 2 && net) net->rpc("getStarEffect", json::array({nullptr}));
    c.detailOpen = false;
    c.selectedItemId = 0;
    c.charDirty = true;
    // The list is requested only while none is held; later visits to the tab show the kept one.
    if (c.charTab == 4 && (!c.mountListDoc.is_object() || c.mountListDoc.empty()))
        sendRpc("getMountList", json::array({nullptr}));
}

// Fits the window to 98% of the screen's width and 92% of its height, never enlarging it. At
// 800x600 with a ratio of 1 and the detail closed, sx is 784/425.25 = 1.84 and sy is 552/621 =
// 0.889, so the scale is 0.889 and the margins are -189dp and -276dp.
void Game::layoutCharacterWindow() {
    CharacterState& c = *characterState;
    if (!c.charDoc) return;
    const float r = dpRatioOf(*this);
    const float extra = c.detailOpen ? kDetailWidthDp : 0.0f;
    const float w = renderer ? static_cast<float>(renderer->windowWidth) : 0.0f;
    const float h = renderer ? static_cast<float>(renderer->windowHeight) : 0.0f;
    const float sx = (w / r * 0.98f) / (extra + kBaseWidthDp);
    const float sy = (h / r * 0.92f) / kBaseHeightDp;
    // Without a renderer both sizes are 0, and the lower bound still gives a usable scale of 0.45.
    const float s = std::clamp(std::min(sx, sy), 0.45f, 1.0f);
    setPropertyById(c.charDoc, "win", "width", dpText(kBaseWidthDp));
    setPropertyById(c.charDoc, "win", "height", dpText(kBaseHeightDp));
    // The transform grows from the top-left corner, so the margins must carry the scale
    // themselves. Counting the detail width here, but not in the window's width, moves the window
    // left to make room for the panel.
    setPropertyById(c.charDoc, "win", "margin-left", dpText(-(extra + kBaseWidthDp) * 0.5f * s));
    setPropertyById(c.charDoc, "win", "margin-top", dpText(-kBaseHeightDp * 0.5f * s));
    setPropertyById(c.charDoc, "win", "transform", dpText(s, "scale(%.3f)"));
    setPropertyById(c.charDoc, "win", "transform-origin", "0 0");
    if (Rml::Element* win = c.charDoc->GetElementById("win")) win->SetAttribute("data-scale", dpText(s, "%.3f"));
}

// Arms or ends the hold on a +/- button; characterTick does the repeating. Phase 0 starts a hold,
// phase 2 ends it and phase 1 leaves it untouched. A closed window, an open dialog or the titles
// window also ends it.
void Game::characterPointer(int phase, float x, float y) {
    CharacterState& c = *characterState;
    if (phase == 1) return;
    if (phase == 2 || !c.charOpen || !c.charDoc || isModalOpen() || c.titlesOpen) {
        c.heldAct.clear();
        return;
    }
    if (phase != 0) return;
    c.heldAct.clear();
    c.heldRepeatFired = false;
    Rml::Context* context = ui ? ui->context() : nullptr;
    if (!context) return;
    // The point may hit a child of the button, so the search climbs to the nearest element that
    // carries an action.
    Rml::Element* e = context->GetElementAtPoint({x, y});
    while (e && !e->HasAttribute("data-act")) e = e->GetParentNode();
    if (!e) return;
    const std::string act = e->GetAttribute("data-act");
    // The document is compared too, because other windows may use the same action names.
    if ((act == "plus" || act == "minus") && e->GetOwnerDocument() == c.charDoc) {
        c.heldAct = act;
        c.heldId = e->GetAttribute("data-id");
        c.heldRepeatAt = gameTime + kHoldDelay;
    }
}

// Called by syncCharacter only while the window is shown, so holds and delayed clicks do not
// advance behind a closed window.
void Game::characterTick() {
    CharacterState& c = *characterState;
    // At most one repetition runs per tick, and the next is timed from now, so a slow frame is not
    // caught up: one due at 10.38 but run at 10.50 is followed by one at 10.57 or later.
    if (!c.heldAct.empty() && c.heldRepeatAt <= gameTime) {
        // The flag is down during the repetition's own action and up after it, which lets the two
        // moments be told apart. A new press lowers it again.
        c.heldRepeatFired = false;
        const std::string act = c.heldAct, id = c.heldId;  // the action may change the hold
        characterAction(act, id);
        c.heldRepeatFired = true;
        c.heldRepeatAt = gameTime + kHoldRepeat;
    }
    if (c.acClickId > 0 && gameTime - c.acClickAt >= kAcViewDelay) {
        const std::int64_t id = c.acClickId;
        // Cleared before anything opens, so a click is used once. If the tab has changed or a
        // dialog is visible by then, the click is dropped rather than kept for later.
        c.acClickId = 0;
        const bool modalShown = characterState->modalDoc && characterState->modalDoc->IsVisible();
        if (c.charTab == 1 && !modalShown) {
            const json* item = findEquippedById(id);
            std::string name;
            if (item) {
                name = jsonMemberText(*item, "name");
                if (name.empty()) name = jsonMemberText(*item, "itemName");
            }
            // The item at position 15 opens the view in mode 1, any other equipped item in mode 2.
            // An id that is no longer equipped opens nothing.
            const json* main = equipAtPosition(15);
            if (main && jsonInt64(*main, "instanceId", 0, kJsonLoose) == id) mwOpen(1, id, name, "", 0);
            else if (item) mwOpen(2, id, name, "", 0);
        }
    }
    if (c.charTab == 2) starPalaceTick();
    starFinishCheck();
    starWindowRefresh();  // the open constellation window rebuilds once after a result
}

namespace {

// One queued command of the automation hooks (see syncCharacter).
void runCharScript(Game& game) {
    // Accepts "save", "none", an item id to take off, or "act:" with parts split by semicolons.
    // "act:plus:3;m:go" runs the action plus with id 3 and queues "act:m:go", which answers the
    // open dialog 1.5 later.
    CharacterState& c = *game.characterState;
    const std::string command = c.charScript;
    // Cleared before the command runs, so that the remainder queued below, or a command queued by
    // the action itself, is not wiped.
    c.charScript.clear();
    if (command == "save") {
        game.characterAction("save", "");
    } else if (command.rfind("act:", 0) == 0) {
        std::string rest = command.substr(4);
        if (const std::size_t semi = rest.find(';'); semi != std::string::npos) {
            c.charScript = "act:" + rest.substr(semi + 1);
            c.charScriptAt = game.gameTime + kScriptStepDelay;
            rest.resize(semi);
        }
        // The "m:" prefix sends the part to the titles window if that is open, else to the shared
        // dialog's callback. With neither present the part is dropped.
        const bool dialog = rest.rfind("m:", 0) == 0;
        if (dialog) rest.erase(0, 2);
        const std::size_t colon = rest.find(':');
        const std::string act = rest.substr(0, colon);
        const std::string id = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        if (!dialog) {
            game.characterAction(act, id);
        } else if (c.titlesOpen) {
            game.titleAction(act, id);
        } else if (c.modalAction) {
            auto answer = c.modalAction;  // the answer may replace the dialog
            answer(act, id);
        }
    } else if (command != "none") {
        // The remove action is given no id, so the item is passed through the selection.
        c.selectedItemId = std::atoll(command.c_str());
        game.characterAction("remove", "");
    }
}

// What the pointer rests on: the hovered equipment slot, constellation and tip key.
struct CharHover {
    // At most one of these is set by findCharHover; 0 or an empty key means nothing of that kind
    // is hovered.
    std::int64_t slotId = 0;
    int star = 0;
    std::string tipKey;
};

// The pointer in interface pixels: the last point the interface was handed,
// so the hover and the tooltip's place come from the same point and the
// tooltip stands by what it names (the system's mouse may be elsewhere, or
// over no window of ours, when the interface is driven by its own events).
Rml::Vector2f charPointer(Game& game) {
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    const Rml::Vector2i at = context ? context->GetMousePosition() : Rml::Vector2i{};
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// Climbs from the element under the pointer towards the document, and the innermost match wins.
// Within one element a slot goes before a constellation and that before a tip, so a slot with its
// own data-tip reports only its id.
CharHover findCharHover(Game& game) {
    CharHover out;
    CharacterState& c = *game.characterState;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!context) return out;
    Rml::Element* e = context->GetElementAtPoint(charPointer(game));
    if (!e) e = game.ui->hoverElement();
    for (; e && e != c.charDoc; e = e->GetParentNode()) {
        const std::string act = e->GetAttribute("data-act");
        if (act == "slot" || act == "acslot") {
            out.slotId = idText(e->GetAttribute("data-id", std::string("0")));
            break;
        }
        if (c.charTab == 2 && e->HasAttribute("data-startip")) {
            out.star = std::atoi(e->GetAttribute("data-startip").c_str());
            break;
        }
        if (e->HasAttribute("data-tip")) {
            out.tipKey = e->GetAttribute("data-tip");
            break;
        }
    }
    return out;
}

// Compares the hover with what was last applied and acts on differences only, so a resting pointer
// causes no rebuild.
void applyCharHover(Game& game, const CharHover& hover) {
    CharacterState& c = *game.characterState;
    if (hover.tipKey != c.hoverTipKey) {
        c.hoverTipKey = hover.tipKey;
        c.charDirty = true;
    }
    // Constellation tips are written directly into the tooltip without marking the window dirty,
    // unlike the tip keys above.
    if (hover.star != c.starTipShown) {
        c.starTipShown = hover.star;
        if (c.charTab == 2) {
            setPropertyById(c.charDoc, "tip", "display", hover.star > 0 ? "block" : "none");
            if (hover.star > 0) setRmlById(c.charDoc, "tip-in", game.starTooltip(hover.star));
        }
    }
    // hoverSelected marks a selection made by hovering, and only such a selection is cleared when
    // the pointer leaves. If item 5 was selected and the pointer crosses item 7, leaving clears
    // the selection; 5 does not come back.
    if (hover.slotId != c.hoverItemId) {
        c.hoverItemId = hover.slotId;
        if (hover.slotId > 0 && game.findEquippedById(hover.slotId)) {
            if (hover.slotId != c.selectedItemId) {
                c.selectedItemId = hover.slotId;
                c.hoverSelected = true;
                c.detailOpen = false;
                c.charDirty = true;
            }
        } else if (c.hoverSelected) {
            c.selectedItemId = 0;
            c.hoverSelected = false;
            c.charDirty = true;
        }
    }
}

// Runs before the rebuild in syncCharacter, so it measures the previous content; a new text gets
// its proper height and place on a following frame.
void placeCharTip(Game& game) {
    CharacterState& c = *game.characterState;
    Rml::Element* tip = c.charDoc->GetElementById("tip");
    if (!tip) return;
    const float r = dpRatioOf(game);
    const Rml::Vector2f at = charPointer(game);
    const float w = game.renderer ? static_cast<float>(game.renderer->windowWidth) : 0.0f;
    const float h = game.renderer ? static_cast<float>(game.renderer->windowHeight) : 0.0f;
    Rml::Element* inner = c.charDoc->GetElementById("tip-in");
    const float tipH = inner ? inner->GetOffsetHeight() / r : 120.0f;
    // The box is drawn with its padding and border around the content's
    // width and height: what it last measured beyond them is kept clear of
    // the screen's edges too.
    float chromeW = 0.0f, chromeH = 0.0f;
    if (tip->GetOffsetWidth() > 0.0f) {
        chromeW = std::max(tip->GetOffsetWidth() / r - kTipWidthDp, 0.0f);
        // This is the height an earlier call wrote, such as "60dp" read as 60. Until one is set,
        // the vertical extra stays 0.
        const float setH = std::strtof(tip->GetLocalProperty("height").c_str(), nullptr);
        if (setH > 0.0f) chromeH = std::max(tip->GetOffsetHeight() / r - setH, 0.0f);
    }
    setPropertyById(c.charDoc, "tip", "height", std::to_string(clampToInt<int>(std::round(tipH))) + "dp");
    const float boxW = kTipWidthDp + chromeW, boxH = tipH + chromeH;
    const float x = at.x / r;
    float left = x + 18.0f;
    // Near the right edge the box flips to the pointer's left. On an 800dp screen with x = 700 and
    // a 214dp box, 718 + 214 passes 796, so left becomes 700 - 214 - 12 = 474.
    if (w / r - 4.0f < left + boxW) left = std::max(x - boxW - 12.0f, 4.0f);
    float top = at.y / r + 14.0f;
    // Near the bottom the box is only pushed up until it ends 4dp above the edge, and never above
    // 4dp from the top.
    if (h / r - 4.0f < top + boxH) top = std::max(h / r - boxH - 4.0f, 4.0f);
    setPropertyById(c.charDoc, "tip", "left", std::to_string(clampToInt<int>(left)) + "dp");
    setPropertyById(c.charDoc, "tip", "top", std::to_string(clampToInt<int>(top)) + "dp");
}

void rebuildCharacterWindow(Game& game) {
    CharacterState& c = *game.characterState;
    // Lowered first, so a change raised while rebuilding is kept and causes another rebuild on the
    // next frame.
    c.charDirty = false;
    game.layoutCharacterWindow();
    // Must precede the item lookup below: it replaces the worn fashion and flying records, and the
    // lookup may return a pointer to one of them.
    game.updateWornItems();
    game.renderCharacterSheet();
    const json* item = (c.charTab == 0 || c.charTab == 1) ? game.findEquippedById(c.selectedItemId) : nullptr;
    std::string tipRml;
    if (!item) {
        // An id that matches nothing is dropped only once the slots have arrived, so a selection
        // survives while the equipment is still loading.
        if (c.equipment.is_object() && c.equipment.contains("slots") && c.charTab == 0) c.selectedItemId = 0;
        if (!c.hoverTipKey.empty()) tipRml = game.sheetTipRml(c.hoverTipKey);
    }
    const bool starTip = c.charTab == 2 && c.starTipShown > 0;
    // One tooltip box serves three sources, taken in this order: selected item, constellation, tip
    // key.
    setPropertyById(c.charDoc, "tip", "display", item || starTip || !tipRml.empty() ? "block" : "none");
    if (item) setRmlById(c.charDoc, "tip-in", game.itemTooltipRml(*item));
    else if (starTip) setRmlById(c.charDoc, "tip-in", game.starTooltip(c.starTipShown));
    else if (!tipRml.empty()) setRmlById(c.charDoc, "tip-in", tipRml);
}

}  // namespace

void Game::syncCharacter() {
    CharacterState& c = *characterState;
    if (!c.charDoc) return;
    const bool show = screenState == kScreenMap && c.charOpen;
    if (show != c.charDoc->IsVisible()) {
        if (show && ui) ui->showWindow(c.charDoc);
        else if (ui) ui->hideDocument(c.charDoc);
        c.charDirty = true;
    }
    // The delayed equipment refreshes: the window's own, and the one a bag
    // command asks for (an item worn, used or repaired from the bag); both
    // run whether the window is open or not.
    double& bagAsks = inventoryState->equipmentReloadAt;
    // A time of 0 means no refresh is pending. Both times are reset before the single request, so
    // two refreshes due in the same frame ask the server once.
    const bool ownDue = c.equipRefreshAt > 0.0 && c.equipRefreshAt <= gameTime;
    const bool bagDue = bagAsks > 0.0 && bagAsks <= gameTime;
    if (ownDue) c.equipRefreshAt = 0.0;
    if (bagDue) bagAsks = 0.0;
    if ((ownDue || bagDue) && net) net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
    if (!show) {
        // Leaving the map closes the window for good; it does not reappear on return until
        // openCharacter is called.
        c.charOpen = false;
        return;
    }
    if (c.charStatsChanged) {
        c.charStatsChanged = false;
        c.charDirty = true;
    }
    characterTick();
    // A queued command waits until both equipment and bag have loaded, since it may name an item,
    // and until its start time has come.
    if (!c.charScript.empty() && c.equipment.is_object() && c.equipment.contains("slots") && inventory.is_object() &&
        inventory.contains("items") && gameTime >= c.charScriptAt)
        runCharScript(*this);
    // The tick and the script run arbitrary actions, so the document is checked again before it is
    // used.
    if (!c.charDoc) return;
    applyCharHover(*this, findCharHover(*this));
    if (c.selectedItemId != 0 || !c.hoverTipKey.empty() || c.starTipShown > 0) placeCharTip(*this);
    if (c.charDirty) rebuildCharacterWindow(*this);
}

}  // namespace qz
