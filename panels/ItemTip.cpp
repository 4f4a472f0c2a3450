// The item tooltip: once per frame, after the panels rendered, find the
// element under the mouse that names an item (through its owner's tooltip
// table or an item link), prefer the live copy of the item from the bag or
// the equipment, rebuild the tooltip only when the item changed and keep it
// beside the element inside the window.
#include "panels/ItemTip.h"

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "quests/QuestsState.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Hash.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/TestHooks.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qz {

namespace {

// placeTip reckons with this width when it picks a side and does not measure the element; only the
// height is measured.
constexpr float kTipWidthDp = 252.0f;

// Zero, negative and NaN factors count as no zoom, and so does one as near to 1 as 1.0005.
bool zoomApplies(float zoom) { return zoom > 0.0f && std::fabs(zoom - 1.0f) > 0.001f; }

// The "data-zoom" of the document's "win" element (1 when absent).
float documentZoom(Rml::ElementDocument* document, Rml::Element*& win) {
    // win is a second result: the element whose centre the zoom is taken about, null when the
    // document has none.
    win = document ? document->GetElementById("win") : nullptr;
    if (!win) return 1.0f;
    return win->GetAttribute("data-zoom", 1.0f);
}

bool clipsContent(Rml::Element* element) {
    // The "clip" class counts whatever the computed overflow says; otherwise one axis that is not
    // visible is enough.
    if (element->IsClassSet("clip")) return true;
    const auto& computed = element->GetComputedValues();
    return computed.overflowX != Rml::Style::Overflow::Visible || computed.overflowY != Rml::Style::Overflow::Visible;
}

bool contains(float x, float y, float w, float h, float px, float py) {
    // All four edges count as inside, so a point on the border shared by two slots lies in both.
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Finds the tooltip table of the document under the mouse: open system panels first, then the pet,
// package, NPC and quest tip documents. The document must also be visible. Null means its owner
// has no table here, and the caller then hides the tooltip.
const std::map<std::string, nlohmann::json>* tableFor(Game& game, Rml::ElementDocument* hovered) {
    if (!hovered || !game.ui) return nullptr;
    for (auto& [key, panel] : game.sysPanels) {
        (void)key;
        if (panel && panel->open && panel->document == hovered && game.ui->isDocumentVisible(hovered))
            return &panel->tipTable;
    }
    auto visibleIs = [&](Rml::ElementDocument* doc) { return doc && doc == hovered && game.ui->isDocumentVisible(doc); };
    if (game.petsState->petShown && visibleIs(game.petsState->petDoc)) return &game.petsState->petTips;
    if (visibleIs(game.inventoryState->packageChoice.packageChoiceDocument))
        return &game.inventoryState->packageChoice.packageTips;
    if (visibleIs(game.questsState->npcDoc)) return &game.questsState->npcItemTips;
    if (visibleIs(game.questsState->questTipDoc)) return &game.questsState->questTipItemTips;
    return nullptr;
}

Rml::Element* targetUpFrom(Rml::Element* hover) {
    // The nearest carrier wins. An element whose "data-link" is not an item link is passed over
    // and the walk goes on to its parents.
    for (Rml::Element* e = hover; e && !e->isDocument(); e = e->GetParentNode())
        if (e->HasAttribute("data-tip") || linkIsItem(e)) return e;
    return nullptr;
}

// The fallback by geometry, for when neither the hovered element nor its parents carry an item,
// for example when something else in the document lies over the slot. Of the carriers whose
// visible box holds the point, the smallest is taken.
Rml::Element* targetBySelector(Rml::ElementDocument* document, float px, float py) {
    Rml::Element* win = nullptr;
    const float zoom = documentZoom(document, win);
    std::vector<Rml::Element*> candidates;
    document->QuerySelectorAll(candidates, "[data-tip], [data-link]");
    Rml::Element* best = nullptr;
    // Larger than the area of any box on a screen, so the first fitting candidate is taken.
    double bestWeight = 1e12;
    for (Rml::Element* candidate : candidates) {
        if (!candidate->IsVisible(true)) continue;
        float x, y, w, h;
        zoomedBox(candidate, win, zoom, x, y, w, h);
        if (!contains(x, y, w, h, px, py)) continue;
        bool hiddenByScroll = false;
        // An element scrolled out of its list still has a box, so the point must also lie inside
        // each parent that clips. Without this walk, a hidden row could answer for whatever is
        // drawn at that place.
        for (Rml::Element* a = candidate->GetParentNode(); a && !a->isDocument(); a = a->GetParentNode()) {
            if (!clipsContent(a)) continue;
            float ax, ay, aw, ah;
            zoomedBox(a, win, zoom, ax, ay, aw, ah);
            if (!contains(ax, ay, aw, ah, px, py)) {
                hiddenByScroll = true;
                break;
            }
        }
        if (hiddenByScroll) continue;
        const bool hasTip = candidate->HasAttribute("data-tip");
        if (!hasTip && !linkIsItem(candidate)) continue;
        double weight = static_cast<double>(w) * static_cast<double>(h);
        // Settles ties in favour of "data-tip": on two boxes of 40 by 40, the tip weighs 1598.4
        // and the link 1600. Among equal weights the first one found stays, because the comparison
        // is strict.
        if (hasTip) weight *= 0.999;
        if (weight < bestWeight) {
            bestWeight = weight;
            best = candidate;
        }
    }
    return best;
}

// The live copy of an item by instance id: the bag first, then the equipment.
const nlohmann::json* liveItem(Game& game, std::int64_t id) {
    // An id of 0 means that the item names no instance, so there is no live copy to look for.
    if (id <= 0) return nullptr;
    if (const nlohmann::json* bag = game.findBagItem(id)) return bag;
    return findSlotItem(game.characterState->equipment, id);
}

void placeTip(Game& game, Rml::Element* target) {
    Rml::Element* tip = game.inventoryState->itemTipDoc ? game.inventoryState->itemTipDoc->GetElementById("itip") : nullptr;
    if (!tip || !game.renderer) return;
    // The floor of 0.5 keeps the divisions below away from zero.
    const float dp = std::max(game.ui->dpRatio(), 0.5f);
    const float screenW = static_cast<float>(game.renderer->windowWidth) / dp;
    const float screenH = static_cast<float>(game.renderer->windowHeight) / dp;
    float x = target->GetAbsoluteLeft(), y = target->GetAbsoluteTop(), width = target->GetOffsetWidth();
    Rml::Element* win = nullptr;
    const float zoom = documentZoom(target->GetOwnerDocument(), win);
    // The same scaling as in zoomedBox, without the height: layout positions do not include the
    // zoom, so the tip would otherwise stand beside the unscaled place.
    if (win && zoomApplies(zoom)) {
        const float cx = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0f;
        const float cy = win->GetAbsoluteTop() + win->GetOffsetHeight() / 2.0f;
        x = (x - cx) * zoom + cx;
        y = (y - cy) * zoom + cy;
        width *= zoom;
    }
    const float th = tip->GetOffsetHeight() / dp;
    float left = (x + width) / dp + 14.0f;
    // Prefers the right side, else the left, but not nearer than 10 dp to the window's edge. In a
    // window 1000 dp wide, a slot at 900 with width 40 gives 954; 954 + 252 + 10 is too much, so
    // left becomes 900 - 252 - 14 = 634.
    if (left + kTipWidthDp + 10.0f > screenW) left = std::max(x / dp - kTipWidthDp - 14.0f, 10.0f);
    float top = y / dp - 6.0f;
    // Moves the tip up when it would run over the bottom: with a screen height of 600, a top of
    // 494 and a tip height of 200, top becomes 390. A height of 0 skips this test; the position is
    // worked out again on each frame that has a target.
    if (th > 0.0f && top + th + 10.0f > screenH) top = std::max(screenH - th - 10.0f, 10.0f);
    setPropertyById(game.inventoryState->itemTipDoc, "itip", "left", formatDp(left));
    setPropertyById(game.inventoryState->itemTipDoc, "itip", "top", formatDp(top));
    // Leaves 10 dp free above and below even for the longest text.
    setPropertyById(game.inventoryState->itemTipDoc, "itip", "max-height", formatDp(screenH - 20.0f));
}

}  // namespace

bool linkIsItem(Rml::Element* element) {
    if (!element) return false;
    const std::string* link = element->GetAttributePtr("data-link");
    if (!link) return false;
    long long id = 0;
    int quality = 0;
    std::string label, icon;
    // Only the verdict counts here; the parsed id, quality, label and icon are thrown away.
    return parseItemLinkToken(*link, id, quality, label, icon);
}

void zoomedBox(Rml::Element* element, Rml::Element* zoomElement, float zoom, float& x, float& y, float& width,
               float& height) {
    x = element->GetAbsoluteLeft();
    y = element->GetAbsoluteTop();
    width = element->GetOffsetWidth();
    height = element->GetOffsetHeight();
    // Without a zoom the plain box set above is the result.
    if (!zoomElement || !zoomApplies(zoom)) return;
    const float cx = zoomElement->GetAbsoluteLeft() + zoomElement->GetOffsetWidth() / 2.0f;
    const float cy = zoomElement->GetAbsoluteTop() + zoomElement->GetOffsetHeight() / 2.0f;
    // Moves the corner towards or away from the centre: with the centre at 400 and a factor of
    // 0.5, an x of 300 becomes 350 and a width of 40 becomes 20.
    x = (x - cx) * zoom + cx;
    y = (y - cy) * zoom + cy;
    width *= zoom;
    height *= zoom;
}

std::int64_t itemInstanceId(const nlohmann::json& item) {
    if (!item.is_object()) return 0;
    for (const char* key : {"instanceId", "itemInstanceId", "instance_id"}) {
        auto it = item.find(key);
        if (it == item.end()) continue;
        // A decimal number too large for an id is no id.
        if (it->is_number_float() && !(std::fabs(jsonAsDouble(*it)) < 9.2e18)) return 0;
        // The first key holding a string or a number ends the search, even when it reads as 0.
        // Null, a boolean or a container lets the next key be tried.
        if (it->is_string() || it->is_number()) return jsonAsInt64(*it, 0, kJsonIntegerText);
    }
    return 0;
}

const nlohmann::json* findSlotItem(const nlohmann::json& value, std::int64_t instanceId) {
    if (instanceId <= 0 || !value.is_object()) return nullptr;
    auto slots = value.find("slots");
    if (slots == value.end() || !slots->is_array()) return nullptr;
    for (const nlohmann::json& entry : *slots) {
        if (!entry.is_object()) continue;
        // An entry may be the item itself or a wrapper with the item inside; the entry's own id is
        // tried first. The pointer leads into the document passed in, so it holds only while that
        // stays unchanged.
        if (itemInstanceId(entry) == instanceId) return &entry;
        auto inner = entry.find("item");
        if (inner != entry.end() && inner->is_object() && itemInstanceId(*inner) == instanceId) return &*inner;
    }
    return nullptr;
}

bool parseItemTipAt(const char* text, float& x, float& y) {
    if (!text) return false;
    float a = 0.0f, b = 0.0f;
    // x and y stay untouched on failure. The finite test is needed because %f also reads "nan" and
    // "inf".
    if (std::sscanf(text, "%f,%f", &a, &b) != 2 || !std::isfinite(a) || !std::isfinite(b)) return false;
    x = a;
    y = b;
    return true;
}

void Game::hideItemTip() {
    // An empty key means that the tip is hidden, so calling this on every frame costs nothing.
    // Clearing it also makes the next show rebuild the text, even for the same item.
    if (inventoryState->itemTipKey.empty()) return;
    inventoryState->itemTipKey.clear();
    if (inventoryState->itemTipDoc) setPropertyById(inventoryState->itemTipDoc, "itip", "display", "none");
}

// Each exit before the end hides the tip, except the first one, taken when there is no interface.
// itemTipDoc must be loaded by then; syncItemTip sees to that before it calls.
void itemTipStep(Game& game, float px, float py, bool leftHeld, bool testPoint, bool offlineTest) {
    if (!game.ui || !game.ui->context()) return;
    const bool allowed = (!game.mobile || testPoint) && !leftHeld && (game.screenState == kScreenMap || offlineTest) &&
                         !game.isModalOpen();
    if (!allowed) return game.hideItemTip();

    Rml::Element* hover = game.ui->hoverElement();
    Rml::ElementDocument* hovered = hover ? hover->GetOwnerDocument() : nullptr;
    const std::map<std::string, nlohmann::json>* table = tableFor(game, hovered);
    if (!table || table->empty()) return game.hideItemTip();

    Rml::Element* target = targetUpFrom(hover);
    if (!target) target = targetBySelector(hovered, px, py);
    if (!target) return game.hideItemTip();

    nlohmann::json item;
    std::string dataText;
    const std::string* tip = target->GetAttributePtr("data-tip");
    if (tip && !tip->empty()) {
        dataText = *tip;
        auto found = table->find(*tip);
        if (found == table->end()) return game.hideItemTip();  // a stale key from an older rebuild
        // The table's copy dates from the panel's last rebuild; the bag or the equipment may hold
        // a newer state of the same instance.
        const nlohmann::json* live = liveItem(game, itemInstanceId(found->second));
        item = live ? *live : found->second;
    } else {
        // Reached with an empty "data-tip" as well as with none.
        dataText = target->GetAttribute("data-link");
        long long id = 0;
        int quality = 0;
        std::string label, icon;
        if (!parseItemLinkToken(dataText, id, quality, label, icon)) return game.hideItemTip();
        // The link's id is tried as an instance id first and, when no owned item has it, taken as
        // a template id.
        if (const nlohmann::json* live = liveItem(game, id)) {
            item = *live;
        } else {
            // A plain cast would wrap: 5000000000 would turn into 705032704 and could match a
            // different template. Clamped, it becomes 2147483647; the item itself keeps the full
            // id.
            const int templateId = static_cast<int>(std::clamp<long long>(id, INT_MIN, INT_MAX));
            const nlohmann::json* base = game.bagItemByTemplate(templateId);
            item = base && base->is_object() ? *base : nlohmann::json::object();
            // The base describes one particular piece, so its instance, amounts, binding and slot
            // must not show for the linked item.
            for (const char* key : {"instanceId", "stackNum", "count", "num", "binded", "slotId"}) item.erase(key);
            item["templateId"] = id;
            // What the link states wins over the base; an empty label or icon or a quality of 0
            // leaves the base's value.
            if (!label.empty()) item["name"] = label;
            if (quality > 0) item["color"] = quality;
            if (!icon.empty()) item["iconCode"] = icon;
        }
    }

    // The hash covers the item's content, so a changed stack count rebuilds the tip although the
    // slot's key is the same.
    const std::string key = dataText + "|" + std::to_string(fnv1a64(compactJson(item)));
    if (key != game.inventoryState->itemTipKey) {
        game.inventoryState->itemTipKey = key;
        setRmlById(game.inventoryState->itemTipDoc, "itip-in", game.itemTooltipRml(item));
        setPropertyById(game.inventoryState->itemTipDoc, "itip", "display", "block");
        game.inventoryState->itemTipDoc->PullToFront();
    }
    // Runs even when the text is unchanged, since the element may have moved or scrolled.
    placeTip(game, target);
}

void Game::syncItemTip() {
    if (!ui || !ui->context()) return;
    if (!inventoryState->itemTipDoc) {
        inventoryState->itemTipDoc = ui->loadDocument("itemtip.rml");
        if (!inventoryState->itemTipDoc) return;  // tried again next frame
        ui->showDocument(inventoryState->itemTipDoc);
    }
    // Test hooks, read once.
    const char* const testAt = testHooks().itemtipAt.get();
    const bool offlinePanels = testHooks().panelOffline.set;
    float px = 0.0f, py = 0.0f;
    bool leftHeld = false;
    if (testAt) {
        if (!parseItemTipAt(testAt, px, py)) return;
        // Moves the interface's own pointer too, so that hoverElement() agrees with the test
        // point.
        ui->context()->ProcessMouseMove(static_cast<int>(px), static_cast<int>(py));
    } else {
        int mx = 0, my = 0;
        const Uint32 buttons = SDL_GetMouseState(&mx, &my);
        // Null when the pointer is not over the window; the coordinates would then mean nothing.
        if (!SDL_GetMouseFocus()) return hideItemTip();
        float scale = ui->displayScale();
        // Written as a negation so that NaN also falls back to 1.
        if (!(scale > 0.0f)) scale = 1.0f;
        // The mouse state is in window units, while element boxes are in interface pixels.
        px = static_cast<float>(mx) * scale;
        py = static_cast<float>(my) * scale;
        leftHeld = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    }
    itemTipStep(*this, px, py, leftHeld, testAt != nullptr, testAt != nullptr && offlinePanels);
}

// ---- bag lookups ----

const nlohmann::json* Game::findBagItem(std::int64_t instanceId) {
    if (instanceId <= 0 || !inventory.is_object()) return nullptr;
    for (const char* list : {"items", "questItems", "petItems"}) {
        auto it = inventory.find(list);
        // A missing or malformed list is skipped and the others are still searched. The result
        // points into inventory and must not be kept past a change of it.
        if (it == inventory.end() || !it->is_array()) continue;
        for (const nlohmann::json& item : *it)
            if (item.is_object() && itemInstanceId(item) == instanceId) return &item;
    }
    return nullptr;
}

}  // namespace qz
