// The fly-to-bag effect: whatever grew between two inventory documents
// flies as item icons from the pet card (or the open bag) into the bag
// button of the HUD, up to eight at a time; a ring pulses as they land.
// Also fires the delayed inventory reload that other code schedules.
#include "panels/FlyToBag.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/render/Renderer.h"
#include "hud/HudGeometry.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "hud/HudLayout.h"
#include "inventory/InventoryState.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "panels/SystemsCatalogue.h"
#include "rml/Rml.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Bounds the running batch and the waiting one, and must match the numbered slot elements f0 to f7
// that the code looks up in the document.
constexpr int kSlots = 8;
// In seconds, before flySlow stretches them. Icon j starts at 0.09 * j and lands 0.90 later, so
// the eighth starts at 0.63 and lands at 1.53.
constexpr double kStagger = 0.09, kRise = 0.24, kSwoop = 0.66, kRing = 0.38;
constexpr double kLand = kRise + kSwoop;

// The order decides which gains get a slot when more than eight ids grew.
const char* const kArrays[] = {"items", "questItems", "petItems"};

// Read once per run: every time of the animation is multiplied by it.
double slowFactor = -1.0;
// Next demonstration time; below 0 until the demonstration first runs.
double demoAt = -1.0;

// The factor never drops below 1, so it can only slow the effect. Text that atof cannot parse
// gives 0 and ends up as 1; the finite check catches NaN and infinity, which std::max lets
// through.
double flySlow() {
    if (slowFactor < 0.0) {
        const char* v = testHooks().flyfxSlow.get();
        slowFactor = v ? std::max(std::atof(v), 1.0) : 1.0;
        if (!std::isfinite(slowFactor)) slowFactor = 1.0;
    }
    return slowFactor;
}

// The negated range test also rejects NaN, for which both comparisons are false. Casting a double
// outside the 64-bit range would be undefined, so such values become 0; fractions are cut off.
std::int64_t integerOf(const nlohmann::json& v) {
    const double d = jsonAsDouble(v, 0.0, kJsonDecimalText);
    if (!(d > -9.0e18 && d < 9.0e18)) return 0;
    return static_cast<std::int64_t>(d);
}

std::string px(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1fpx", static_cast<double>(v));
    return buf;
}

void setStyle(Rml::Element* e, const char* name, const std::string& value) {
    if (e) e->SetProperty(name, value);
}

}  // namespace

// Prefers the template id, so separate stacks of one template are counted together. A result below
// 1 means no usable id, and the callers skip the item.
std::int64_t flyItemId(const nlohmann::json& item) {
    const std::int64_t templateId = integerOf(jsonMember(item, "templateId"));
    if (templateId >= 1) return templateId;
    return integerOf(jsonMember(item, "itemId"));
}

// Takes the first key holding at least 1. An item without a usable count is one piece, and the cap
// keeps the value within int.
int flyItemStack(const nlohmann::json& item) {
    for (const char* key : {"stackNum", "count", "num"}) {
        const std::int64_t n = integerOf(jsonMember(item, key));
        if (n >= 1) return static_cast<int>(std::min<std::int64_t>(n, 1000000000));
    }
    return 1;
}

// A non-empty iconPath is used as it stands, while iconCode still goes through iconPath(). An
// empty result makes flyInventoryGains leave the item out.
std::string flyItemIcon(const nlohmann::json& item) {
    const nlohmann::json& path = jsonMember(item, "iconPath");
    std::string icon;
    if (path.is_string())
        icon = jsonAsString(path);
    else if (path.is_number_integer())
        icon = path.dump();
    if (!icon.empty()) return icon;
    const nlohmann::json& code = jsonMember(item, "iconCode");
    if (code.is_string()) return iconPath(jsonAsString(code));
    if (code.is_number_integer()) return iconPath(code.dump());
    return {};
}

// A value outside 1 to 6 does not end the search; the next key is tried. 0 means none fitted and
// leads to the default colour of itemQualityColour.
int flyItemQuality(const nlohmann::json& item) {
    for (const char* key : {"color", "colorCode", "quality", "q", "qualityType"}) {
        const nlohmann::json& v = jsonMember(item, key);
        if (!v.is_number() && !v.is_string()) continue;
        const double d = jsonAsDouble(v, 0.0, kJsonDecimalText);
        if (d >= 1.0 && d <= 6.0) return static_cast<int>(d);
    }
    return 0;
}

std::string itemQualityColour(int quality) {
    static const char* const kColours[] = {"#1aff1a", "#1f6bff", "#c03bff", "#ff6a00", "#ff2020", "#f4f7ff"};
    if (quality >= 1 && quality <= 6) return kColours[quality - 1];
    return "#ffd36a";
}

std::map<std::int64_t, int> countInventoryItems(const nlohmann::json& inventory) {
    std::map<std::int64_t, int> counts;
    for (const char* name : kArrays) {
        const nlohmann::json& list = jsonMember(inventory, name);
        if (!list.is_array()) continue;
        for (const nlohmann::json& item : list) {
            const std::int64_t id = flyItemId(item);
            if (id < 1) continue;
            int& total = counts[id];
            // The sum is formed in 64 bits and capped at 2000000000, since two large stacks could
            // otherwise overflow int.
            total = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(total) + flyItemStack(item),
                                                            2000000000));
        }
    }
    return counts;
}

// A second call before the reload fires replaces the earlier time. syncFlyToBag does the waiting
// and sends the request.
void Game::scheduleInventoryReload(double seconds) {
    inventoryState->inventoryReloadPending = true;
    inventoryState->inventoryReloadAt = gameTime + seconds;
}

// Compares the new counts with the snapshot of the previous call. The first call, and any before
// flyNotBefore, only records the snapshot, so that items already owned do not fly.
void Game::flyInventoryGains(const json& inventory) {
    const std::map<std::int64_t, int> counts = countInventoryItems(inventory);
    std::vector<FlyItem> gains;
    if (inventoryState->flyCountsValid && gameTime >= inventoryState->flyNotBefore) {
        std::set<std::int64_t> taken;
        for (const char* name : kArrays) {
            const json& list = jsonMember(inventory, name);
            if (!list.is_array()) continue;
            for (const json& item : list) {
                const std::int64_t id = flyItemId(item);
                // An id spread over several stacks flies once, because its gain is worked out from
                // the totals.
                if (id < 1 || taken.count(id) || gains.size() >= kSlots) continue;
                auto now = counts.find(id);
                auto before = inventoryState->flyCounts.find(id);
                // With 5 before and stacks of 2 and 6 now, the gain is 3 and the label "x3". A
                // single piece gets no label.
                const long long gain = static_cast<long long>(now == counts.end() ? 0 : now->second) -
                                       (before == inventoryState->flyCounts.end() ? 0 : before->second);
                if (gain <= 0) continue;
                taken.insert(id);
                const std::string icon = flyItemIcon(item);
                if (icon.empty()) continue;
                gains.push_back({icon, gain == 1 ? std::string() : "x" + std::to_string(gain),
                                 itemQualityColour(flyItemQuality(item))});
            }
        }
    }
    // Stored even when nothing flies, so a gain is measured once and does not turn up again in a
    // later comparison.
    inventoryState->flyCounts = counts;
    inventoryState->flyCountsValid = true;
    if (gains.empty()) return;
    if (inventoryState->flyActive.empty()) {
        inventoryState->flyActive = std::move(gains);
        startFlyToBag();
        return;
    }
    // A running animation is left undisturbed. New gains wait until syncFlyToBag finishes the
    // batch, and those beyond eight waiting are dropped.
    for (FlyItem& item : gains) {
        if (inventoryState->flyPending.size() >= kSlots) break;
        inventoryState->flyPending.push_back(std::move(item));
    }
}

// Needs flyActive filled beforehand. The document is loaded on first use and kept; if that fails
// the batch is dropped, because a non-empty flyActive would send all later gains to the waiting
// list.
void Game::startFlyToBag() {
    if (inventoryState->flyActive.empty()) return;
    if (!inventoryState->flyDoc && ui) inventoryState->flyDoc = ui->loadDocument("flyfx.rml");
    if (!inventoryState->flyDoc) {
        inventoryState->flyActive.clear();
        return;
    }
    const float s = std::max(ui->dpRatio(), 0.5f);
    const float W = renderer ? static_cast<float>(renderer->pixelWidth()) : 0.0f;
    const float H = renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f;
    const bool hudPoints = hudDoc && screenState == kScreenMap && !battleLayoutActive(*this);

    // A point of a HUD block's default box, mirrored with the block and
    // moved with the layout, in pixels.
    auto blockPoint = [&](int block, float x, float y) {
        // Reflects x about the middle of the box: in a box from 10 to 110, x = 30 becomes 90.
        if (hudLayoutItem(*this, block).mirror) {
            const HudBox box = hudSlotRect(*this, block, false);
            x = 2.0f * (box.x + box.width * 0.5f) - x;
        }
        const HudPoint p = hudAnchoredPoint(*this, block, x, y);
        return Point{p.x * s, p.y * s};
    };

    float bagX = 0.0f, bagY = 0.0f;
    // The start is the point bagFlyTarget supplies, else a visible HUD block, else a spot just
    // below the middle of the screen.
    if (bagFlyTarget(bagX, bagY)) {
        inventoryState->flyFrom = {bagX, bagY};
    } else if (hudPoints && !hudLayoutItem(*this, 1).hidden) {
        inventoryState->flyFrom = blockPoint(1, 51.5f, 66.5f);
    } else {
        inventoryState->flyFrom = {W * 0.5f, H * 0.55f};
    }
    // Dividing W and H by s gives dp, the unit blockPoint takes before it scales back to pixels.
    // At W = 1920 and s = 1.5, x is 1280 - 277 - 20.5 = 982.5 dp.
    if (hudPoints && !hudLayoutItem(*this, 7).hidden)
        inventoryState->flyTo = blockPoint(7, W / s - 277.0f - 20.5f, H / s - std::max(hud->bottomInset, 0.0f) - 18.0f);
    else
        inventoryState->flyTo = {W * 0.5f, H - s * 30.0f};

    // Every slot is hidden first, including those this batch does not use, so nothing remains from
    // a larger one.
    for (int j = 0; j < kSlots; ++j) {
        const std::string n = std::to_string(j);
        setPropertyById(inventoryState->flyDoc, "f" + n, "display", "none");
        if (j >= static_cast<int>(inventoryState->flyActive.size())) continue;
        const FlyItem& item = inventoryState->flyActive[static_cast<std::size_t>(j)];
        preloadUiImage(item.icon);
        if (Rml::Element* img = inventoryState->flyDoc->GetElementById("fi" + n)) img->SetAttribute("src", item.icon);
        setTextById(inventoryState->flyDoc, "fq" + n, item.count);
        setPropertyById(inventoryState->flyDoc, "fr" + n, "border-color", item.colour);
    }
    setPropertyById(inventoryState->flyDoc, "ring", "display", "none");
    // Bit j says that slot j is displayed. It has to be cleared together with the hiding above, or
    // syncFlyToBag would take the slots for visible and not show them.
    inventoryState->flyShownMask = 0;
    inventoryState->flyStart = gameTime;
    ui->showDocument(inventoryState->flyDoc);
}

// Each position is computed from the time since flyStart, not from the previous call, so an
// irregular frame rate changes neither path nor duration.
void Game::syncFlyToBag() {
    // Demonstration: repeatedly flies the first items of the inventory.
    if (const char* demo = testHooks().flyfxDemo.get();
        demo && screenState == kScreenMap && inventory.is_object() && inventory.contains("items")) {
        // The first run comes no earlier than 3 seconds from now, which leaves time to open the
        // bag beforehand.
        if (demoAt < 0.0) demoAt = std::max(std::atof(demo), gameTime + 3.0);
        if (!inventoryState->bagOpen && gameTime >= demoAt - 3.0 && !testHooks().flyfxClosed) openBag();
        if (gameTime >= demoAt) {
            demoAt = gameTime + 4.0 * flySlow();
            // An empty snapshot marked valid makes every item passed in count as a gain.
            inventoryState->flyCounts.clear();
            inventoryState->flyCountsValid = true;
            inventoryState->flyNotBefore = 0.0;
            json items = json::array();
            for (const char* name : kArrays) {
                const json& list = jsonMember(inventory, name);
                if (!list.is_array()) continue;
                for (const json& item : list) {
                    if (items.size() >= 5) break;
                    const json& path = jsonMember(item, "iconPath");
                    if (flyItemId(item) >= 1 && !jsonAsString(path).empty())
                        items.push_back(item);
                }
            }
            flyInventoryGains(json{{"items", items}});
            // The call above left only the few demonstration items in the snapshot. Without the
            // full counts, the next inventory document would show nearly everything as gained.
            inventoryState->flyCounts = countInventoryItems(inventory);
        }
    }

    // The delayed inventory reload; an open bag reloads by itself.
    if (inventoryState->inventoryReloadPending) {
        if (inventoryState->bagOpen || screenState != kScreenMap) {
            inventoryState->inventoryReloadPending = false;
        } else if (gameTime >= inventoryState->inventoryReloadAt) {
            // Cleared before the request, so one schedule sends at most one.
            inventoryState->inventoryReloadPending = false;
            if (net) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
        }
    }

    if (inventoryState->flyActive.empty() || !inventoryState->flyDoc || !ui) return;
    const float s = std::max(ui->dpRatio(), 0.5f);
    const int n = static_cast<int>(inventoryState->flyActive.size());
    // Dividing by the factor stretches the whole animation: with 2, one second of game time
    // advances t by 0.5.
    const double t = (gameTime - inventoryState->flyStart) / flySlow();
    const float h = 17.0f * s;
    const Point p0 = inventoryState->flyFrom, p1 = inventoryState->flyTo;
    int landed = 0;
    for (int j = 0; j < n; ++j) {
        Rml::Element* slot = inventoryState->flyDoc->GetElementById("f" + std::to_string(j));
        if (!slot) continue;
        // The icon's own clock: negative before its turn, below kRise while rising, then swooping
        // until kLand.
        const double c = t - kStagger * j;
        if (c >= kLand) {
            ++landed;
            // The bit limits hiding to the first call after landing.
            if (inventoryState->flyShownMask & (1 << j)) {
                inventoryState->flyShownMask &= ~(1 << j);
                setStyle(slot, "display", "none");
            }
            continue;
        }
        if (c < 0.0) continue;
        // Fans the icons out evenly around the start. Up to five stand 30 dp apart; eight share
        // 150 dp, so 18.75 dp apart.
        const float fx = p0.first + std::min(150.0f / static_cast<float>(std::max(n, 1)), 30.0f) *
                                        (static_cast<float>(j) - static_cast<float>(n - 1) * 0.5f) * s;
        const float fy = p0.second - 38.0f * s;
        float x = 0, y = 0, scale = 1, opacity = 1;
        if (c < kRise) {
            // Fast at first, then slowing: halfway through the rise e is already 0.875. It ends at
            // scale 1.15, where the swoop takes over without a jump.
            const float e = 1.0f - static_cast<float>(std::pow(1.0 - c / kRise, 3.0));
            x = p0.first + (fx - p0.first) * e;
            y = p0.second + (fy - p0.second) * e;
            scale = 0.35f + 0.8f * e;
            opacity = static_cast<float>(std::min(c / 0.12, 1.0));
        } else {
            const float u = static_cast<float>((c - kRise) / kSwoop);
            // Starts slowly and speeds up: u = 0.5 gives l = 0.2, and u = 1 gives 1.
            const float l = (0.4f * u + 0.6f) * u * u;
            const float kx = fx + (p1.first - fx) * 0.25f;
            const float ky = std::min(p1.second, fy) - 70.0f * s;
            // Weights of a quadratic Bézier curve from the top of the rise to the target. Its
            // control point lies 70 dp above the higher of the two ends, which makes the path
            // arch.
            const float a = (1.0f - l) * (1.0f - l), b = 2.0f * (1.0f - l) * l, d = l * l;
            x = a * fx + b * kx + d * p1.first;
            y = a * fy + b * ky + d * p1.second;
            scale = 1.15f - 0.65f * l;
            // Opaque until l reaches 0.85, then fading to 0.4 at the target.
            opacity = l <= 0.85f ? 1.0f : 1.0f - (l - 0.85f) / 0.15f * 0.6f;
        }
        if (!(inventoryState->flyShownMask & (1 << j))) {
            inventoryState->flyShownMask |= 1 << j;
            setStyle(slot, "display", "block");
        }
        char buf[48];
        setStyle(slot, "left", px(x - h));
        setStyle(slot, "top", px(y - h));
        std::snprintf(buf, sizeof buf, "scale(%.3f)", static_cast<double>(scale));
        setStyle(slot, "transform", buf);
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(opacity));
        setStyle(slot, "opacity", buf);
    }
    if (landed > 0) {
        // Timed from the latest landing; the third is at 2 * 0.09 + 0.90 = 1.08. Landings follow
        // faster than the ring lasts, so each one restarts it and only the last plays out.
        const double u = (t - ((landed - 1) * kStagger + kLand)) / kRing;
        if (u >= 0.0 && u < 1.0) {
            const float v = static_cast<float>(1.0 - u);
            // Grows from 26 towards 60 dp, quickly at first, while the opacity falls from 0.95
            // towards 0.
            const float size = ((1.0f - v * v * v) * 34.0f + 26.0f) * s;
            if (Rml::Element* ring = inventoryState->flyDoc->GetElementById("ring")) {
                setStyle(ring, "left", px(p1.first - size * 0.5f));
                setStyle(ring, "top", px(p1.second - size * 0.5f));
                setStyle(ring, "width", px(size));
                setStyle(ring, "height", px(size));
                setStyle(ring, "border-radius", px(size * 0.5f));
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v * 0.95f));
                setStyle(ring, "opacity", buf);
                setStyle(ring, "display", "block");
            }
        }
    }
    // Waits for the last icon's ring as well: eight icons take 0.63 + 0.90 + 0.38 = 1.91 seconds.
    if (t > (n - 1) * kStagger + kLand + kRing) {
        inventoryState->flyActive.clear();
        setPropertyById(inventoryState->flyDoc, "ring", "display", "none");
        for (int j = 0; j < kSlots; ++j) setPropertyById(inventoryState->flyDoc, "f" + std::to_string(j), "display", "none");
        inventoryState->flyShownMask = 0;
        if (inventoryState->flyPending.empty()) {
            ui->hideDocument(inventoryState->flyDoc);
        } else {
            // The explicit clear is needed because a moved-from vector has no guaranteed content.
            // startFlyToBag then resets the clock and works out both end points again for the new
            // batch.
            inventoryState->flyActive = std::move(inventoryState->flyPending);
            inventoryState->flyPending.clear();
            startFlyToBag();
        }
    }
}

}  // namespace qz

namespace qz {

// Negative values mark both as unset, so the next use reads the hooks again and schedules the
// demonstration anew.
void resetFlyDemoState() {
    slowFactor = -1.0;
    demoAt = -1.0;
}

}  // namespace qz
