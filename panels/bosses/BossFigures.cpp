// The daily boss figures: resource codes, colour filters, image URLs, the
// placement of a figure in its grid cell and the animation step.
#include "panels/bosses/BossFigures.h"

#include "app/ui/UiImages.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace qz {

using json = nlohmann::json;

namespace {

// The text of a code member: a string unchanged, a number as its integer
// part (held to the 64-bit range), anything else empty.
std::string codeText(const json& value) {
    if (value.is_string()) return jsonAsString(value);
    if (value.is_number_integer()) return jsonAsIntegerText(value);
    // std::to_string on a double would add six decimals, so the number becomes an integer first:
    // 1205.0 gives "1205".
    if (value.is_number_float()) return std::to_string(jsonAsInt64(value));
    return {};
}

}  // namespace

std::string bossFigureCode(const json& entry) {
    if (!entry.is_object()) return {};
    // The order of the keys is their priority, and the search ends at the first usable text.
    for (const char* key : {"panelResCode", "resCode", "resourceCode", "bodyCode", "skinResCode"}) {
        auto it = entry.find(key);
        if (it == entry.end()) continue;
        std::string text = codeText(*it);
        // A "0" counts as absent, so {"panelResCode": 0, "resCode": "77"} passes over the first
        // key and returns "77".
        if (!text.empty() && text != "0") return text;
    }
    return {};
}

// The suffix ends the image URL and, joined to the figure code, forms the key of BossFigureFrames.
// Two bosses that share a code but not a colour therefore remember their frames separately. An id
// without a case, such as 2269, keeps the image's own colours.
std::string bossFigureFilter(int bossId) {
    switch (bossId) {
        case 2265: return "#cf=h15000,b112";
        case 2266: return "#cf=h75000,b115";
        case 2267: return "#cf=h165000,b118";
        case 2268: return "#cf=h-22000,b112";
        case 2270: return "#cf=h245000,b120";
        default: return {};
    }
}

void writeNpcIdleFrameUrl(std::string& out, const std::string& code, int frame, const std::string& suffix, bool raw) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", frame);
    // Assigning replaces the old text but reuses the string's storage, which lets stepBossFigures
    // build every path in one buffer.
    out.assign(raw ? "/npc-raw-motions/" : "/npc-motions/");
    // A failed snprintf returns a negative count; it is turned into length 0 so that the unset
    // buffer is not read.
    out.append(code).append("/idle/1/").append(digits, static_cast<std::size_t>(n > 0 ? n : 0));
    out.append(raw ? ".png?v=npc-raw-v1" : ".png?v=npc-hd-v42").append(suffix);
}

std::string npcIdleFrameUrl(const std::string& code, int frame, const std::string& suffix, bool raw) {
    std::string out;
    writeNpcIdleFrameUrl(out, code, frame, suffix, raw);
    return out;
}

int bossIdleFrameAt(double now) {
    // Floor, not truncation, keeps the cycle even across zero: at 2.0 s the quotient 33.3 gives
    // step 33 and frame 7, while at -0.03 s it gives step -1.
    const std::int64_t step = clampToInt<std::int64_t>(std::floor(now / kBossIdleFrameSeconds));
    const std::int64_t frame = step % kBossIdleFrames;
    // The remainder of a negative step is negative in C++, so step -1 is lifted from -1 to frame
    // 25.
    return static_cast<int>(frame < 0 ? frame + kBossIdleFrames : frame);
}

void placeBossFigure(std::string& markup, BossFigureSlots& slots, const BossFigureFrames& frames, const json& entry,
                     int position, float x, float y) {
    if (position < 0 || position >= static_cast<int>(slots.size())) return;
    const std::string code = bossFigureCode(entry);
    if (code.empty()) return;
    const int id = clampToInt<int>(jsonNumOr(entry, "id", 0));
    const float s = id == 2263 ? 0.7f : 1.0f;
    // The const operator[] of the JSON library must not be asked for a missing key, hence the
    // contains test before it.
    const json metrics = entry.is_object() && entry.contains("panelRaw") ? jsonAsObject(entry["panelRaw"]) : json::object();
    // Both sizes must be positive. Otherwise the fixed 200 x 200 box below applies and the URL
    // comes from the other image family.
    const bool raw = jsonNumOr(metrics, "w", 0) > 0 && jsonNumOr(metrics, "h", 0) > 0;
    float w = 200, h = 200, midX = 100, footY = 164;
    if (raw) {
        w = static_cast<float>(jsonNumOr(metrics, "w", 0));
        h = static_cast<float>(jsonNumOr(metrics, "h", 0));
        midX = static_cast<float>(jsonNumOr(metrics, "midX", 0));
        footY = static_cast<float>(jsonNumOr(metrics, "footY", 0));
    }
    const std::string suffix = bossFigureFilter(id);
    // A figure placed again resumes at the frame it last showed instead of jumping back to 0.
    auto known = frames.find(code + suffix);
    const int start = known != frames.end() ? known->second : 0;
    const std::string url = npcIdleFrameUrl(code, start, suffix, raw);
    // The body's middle stands 57.5 dp right of the cell's left edge and the
    // feet on the line 136 dp below its top, whatever the image's size.
    const float left = x + 57.5f - midX * s, top = y + 136.0f - footY * s;
    markup += "<img id=\"bm" + std::to_string(position) + "\" data-res=\"" + escRml(code) + "\" src=\"" + escRml(url) +
              "\" style=\"" + boxStyle(left, top, w * s, h * s, 1) + "\"/>";
    // Storing the URL as the shown image spares the first step a needless change of the same
    // source.
    slots[static_cast<std::size_t>(position)] = BossFigureSlot{code, top, url, suffix, raw};
    preloadUiImage(url);
    for (int i = 0; i < kBossIdleFrames; ++i) preloadUiImage(npcIdleFrameUrl(code, i, suffix, raw));
}

void stepBossFigures(Rml::Element* document, BossFigureSlots& slots, BossFigureFrames& frames, double& lastStep,
                     double now, BossFigureTops* topsSet) {
    const bool step = now - lastStep >= kBossFigureStepSeconds;
    // Set to the present time rather than advanced by 0.18, so a long pause is followed by one
    // step and not by a burst.
    if (step) lastStep = now;
    if (!document) return;
    const int frame = bossIdleFrameAt(now);
    std::string id = "bm0";
    // One buffer for the frame paths of every step; it keeps its storage.
    static std::string url;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        BossFigureSlot& slot = slots[i];
        if (slot.code.empty()) continue;
        // Only the third character changes, so a slot index must stay a single digit, as it does
        // with eight slots.
        id[2] = static_cast<char>('0' + i);
        Rml::Element* figure = document->GetElementById(id);
        if (!figure) continue;
        if (!topsSet || (*topsSet)[i] != figure) {
            figure->SetProperty("top", fmtFloat2(slot.top) + "dp");
            if (topsSet) (*topsSet)[i] = figure;
        }
        // The top is looked after on every call; the image changes only on a step.
        if (!step) continue;
        writeNpcIdleFrameUrl(url, slot.code, frame, slot.colorFilter, slot.raw);
        if (!isUiImageReady(url)) {
            // The element keeps its old image meanwhile, and the next step tries whichever frame
            // is current by then.
            preloadUiImage(url);
            continue;
        }
        if (url == slot.src) continue;
        // placeBossFigure reads this entry under the same key when the figure's markup is built
        // again.
        frames[slot.code + slot.colorFilter] = frame;
        figure->SetAttribute("src", url);
        slot.src = url;
    }
}

}  // namespace qz
