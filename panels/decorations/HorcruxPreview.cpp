// The decoration panel's preview: the player's own character with the
// shown decorations of its slots, the selected one put into its slot, drawn
// natively over the panel with the world's slot boxes.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "panels/decorations/DecorationEffects.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the decoration preview in two steps: previewLayers turns the selected decoration and the
// shown slot entries into a sorted list of effect codes, slot boxes and front or behind flags, and
// drawOver paints that list around the figure. Lengths here are unscaled panel units, and scale
// and the panel origin are applied only when drawing. The layer list is rebuilt on each drawOver
// call, while the requested metadata codes and the frame counts are kept on the panel between
// calls.
constexpr float kS = 0.744f;
constexpr float kAnchorX = 217.5f, kAnchorY = 228.5f;
constexpr float kFigureX = 142.4f, kFigureY = 107.5f, kFigureW = 148.8f;

// The text of a code field: a string as it stands, a number truncated; a
// text of zeros only is no code.
std::string codeText(const json& record, const std::string& key) {
    const json& v = jsonMember(record, key);
    std::string out;
    if (v.is_string()) {
        out = jsonAsString(v);
    } else if (v.is_number()) {
        const double d = jsonAsDouble(v);
        // Infinite values and NaN give no code, and the clamp keeps the cast inside long long:
        // 12.9 becomes "12" and 1e30 becomes "9000000000000000000".
        if (std::isfinite(d)) out = std::to_string(static_cast<long long>(std::clamp(std::trunc(d), -9.0e18, 9.0e18)));
    }
    if (out.find_first_not_of('0') == std::string::npos) out.clear();
    return out;
}

}  // namespace

// Tests only that the key is present, so a null or empty value still counts.
bool hasResCodeKey(const json& record, int n) {
    return record.is_object() && record.contains("resCode" + std::to_string(n));
}

// With exact set, only the numbered code is used and an empty result stays empty. Otherwise the
// first non-empty fallback wins, and the unnumbered "resCode" comes last.
std::string previewLayerCode(const json& record, bool exact, int index, const std::vector<int>& fallbacks) {
    std::string code = codeText(record, "resCode" + std::to_string(index));
    if (exact) return code;
    for (int n : fallbacks) {
        if (!code.empty()) break;
        code = codeText(record, "resCode" + std::to_string(n));
    }
    if (code.empty()) code = codeText(record, "resCode");
    return code;
}

std::vector<DecoPreviewLayer> Horcrux::previewLayers() {
    const json cur = currentDecoration();
    const int curId = decoIdOf(cur);
    const int curSlot = decoSlotOf(cur);
    std::vector<json> shown;
    for (const json& entry : slotEntries) {
        const int pos = decoIntEither(entry, "position", "id");
        // The slot of the selected decoration is left out here because the selection is added
        // after the loop; without this test the slot would be drawn twice.
        if (pos <= 0 || (curId >= 1 && pos == curSlot)) continue;
        const json& item = jsonMember(entry, "item");
        if (!item.is_object() || decoIntEither(item, "id", "did") <= 0 || !jsonFlagOr(entry, "isShow", false)) continue;
        json copy = item;
        copy["position"] = pos;
        // The entry's own level wins over the item's, and 1 is used when neither has one.
        copy["showLvl"] = jsonHas(entry, "showLvl") ? entry["showLvl"] : jsonHas(item, "showLvl") ? item["showLvl"] : json(1);
        shown.push_back(std::move(copy));
    }
    if (curId > 0 && curSlot > 0) {
        json copy = cur;
        copy["position"] = curSlot;
        copy["showLvl"] = jsonHas(cur, "showLvl") ? cur["showLvl"] : json(1);
        shown.push_back(std::move(copy));
    }
    // Slot order becomes drawing order within each pass, and the stable sort keeps equal slots in
    // the order they were added.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const json& a, const json& b) { return decoSlotOf(a) < decoSlotOf(b); });
    std::vector<DecoPreviewLayer> layers;
    for (const json& r : shown) {
        const int slot = std::clamp(decoSlotOf(r), 1, 4);
        const double raw = jsonHas(r, "showLvl") ? jsonNumOr(r, "showLvl", 3) : jsonNumOr(r, "showLevel", 3);
        // NaN has to be caught before the clamp, which would let it through to an undefined cast.
        // A level of 2.4 rounds to 2, which selects resCode3 as main and resCode4 as back below.
        const int level = std::isnan(raw) ? 1 : static_cast<int>(std::clamp(std::round(raw), 1.0, 3.0));
        bool exact = false;
        for (int n = 1; n <= 6; ++n) exact = exact || hasResCodeKey(r, n);
        const std::string main = previewLayerCode(r, exact, 2 * level - 1, {3, 5, 1});
        const std::string back = previewLayerCode(r, exact, 2 * level, {4, 6, 2});
        // Slot 2 is split around the figure, slot 4 lies wholly behind it, slot 1 in front, and
        // slot 3 adds no layer.
        switch (slot) {
            case 1: layers.push_back({main, &decoSlotBox(1), false}); break;
            case 2:
                layers.push_back({back, &decoSlotBox(2), true});
                layers.push_back({main, &decoSlotBox(2), false});
                break;
            case 4: layers.push_back({main, &decoSlotBox(4), true}); break;
            default: break;
        }
    }
    return layers;
}

void Horcrux::drawPreviewLayer(const DecoPreviewLayer& layer, double clock, float x, float y, float scale, float lift) {
    if (!game || layer.code.empty() || !layer.box) return;
    if (!isDecoFrameCode(layer.code)) return;
    // The insert succeeds only the first time a code is seen, so repeated draws send one metadata
    // request per code.
    if (effectMetaRequested.insert(layer.code).second)
        requestApi("/deco-effects/" + layer.code + "/meta.json", "qz:hxmeta:" + layer.code);
    auto it = effectFrameCounts.find(layer.code);
    // At least one frame is kept, because count is a divisor below.
    const int count = std::max(it != effectFrameCounts.end() ? it->second : kDecoDefaultFrames, 1);
    // The effect advances 24 frames per unit of clock: at 1.5 that is 36 ticks, which in a loop of
    // 10 frames shows frame 6.
    const double ticks = std::floor(std::max(clock, 0.0) * 24.0);
    const int frame = static_cast<int>(std::fmod(std::min(ticks, 2.0e9), static_cast<double>(count)));
    for (int i = 0; i < count; ++i) fetchImage(decoFramePath(layer.code, i));
    const Sprite* s = fetchImage(decoFramePath(layer.code, frame));
    // While the current frame has no image, the nearest earlier one stands in, wrapping at the
    // start: with 8 frames and frame 1, it tries 0, then 7. Adding count corrects the negative
    // remainder.
    for (int back = 1; !s && back < count; ++back) s = fetchImage(decoFramePath(layer.code, ((frame - back) % count + count) % count));
    if (!s || s->sourceWidth <= 0 || s->sourceHeight <= 0) return;
    const DecoSlotBox& box = *layer.box;
    // Slot 1 is recognised by the address of its box, so a layer must hold the pointer to
    // decoSlotBox's own object and not to a copy.
    const float b = &box == &decoSlotBox(1) ? lift : 0.0f;
    const float left = (kS * box.dx + kAnchorX) * scale + x;
    const float top = ((box.dy - b) * kS + kAnchorY) * scale + y;
    drawSpriteCropped(*s, left, top, static_cast<float>(s->sourceWidth) * kS * scale,
                      static_cast<float>(s->sourceHeight) * kS * scale, kS * box.w * scale, kS * box.h * scale);
}

// The order gives the depth: behind layers, then the character, then front layers. Both passes
// share one list, clock and lift, so the two halves of slot 2 stay in step.
void Horcrux::drawOver(float x, float y, float scale) {
    if (!game) return;
    const std::vector<DecoPreviewLayer> layers = previewLayers();
    const float lift = selfLookOverhang(previewFacing, true);
    const double clock = game->gameTime;
    for (const DecoPreviewLayer& l : layers)
        if (l.behind) drawPreviewLayer(l, clock, x, y, scale, lift);
    drawSelfPreview(x + kFigureX * scale, y + kFigureY * scale, kFigureW * scale, previewFacing, true, -1);
    for (const DecoPreviewLayer& l : layers)
        if (!l.behind) drawPreviewLayer(l, clock, x, y, scale, lift);
}

}  // namespace qz
