// The frames of decoration effects: their counts from the effects'
// metadata, asked for once per effect, and the frame lookup with its
// fallback to the nearest earlier frame already loaded.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/decorations/DecorationEffects.h"
#include "panels/decorations/DecorationsState.h"
#include "util/Json.h"

namespace qz {

namespace {

// A count beyond this is the service's mistake: every frame is queued for
// download, so it is held here (ten seconds at 24 frames a second).
constexpr int kMostFrames = 240;

// Numbers and integer text as the service writes them; booleans as 0 or 1.
constexpr JsonNumberRules kIntLike{JsonText::Integer, false, true};

}  // namespace

bool isDecoFrameCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string decoFramePath(const std::string& code, int frame) {
    return "/deco-effects/" + code + "/" + std::to_string(frame) + ".png";
}

void Game::storeDecoFrameCount(const std::string& decoId, const json& meta) {
    const json& record = meta.is_array() && !meta.empty() ? meta.front() : meta;
    int n = jsonInt(record, "frameCount", 0, kIntLike);
    if (n > kMostFrames) {
        SDL_Log("[decoracao] %s: frameCount %d acima de %d, limitado", decoId.c_str(), n, kMostFrames);
        n = kMostFrames;
    }
    decorationsState->frameCounts[decoId] = n > 0 ? n : kDecoDefaultFrames;
}

const Sprite* Game::decoFrame(const std::string& code, int index, bool wrap) {
    // The code names a download path: only the digits of a resource code.
    if (!isDecoFrameCode(code)) return nullptr;
    DecorationsState& st = *decorationsState;
    auto it = st.frameCounts.find(code);
    if (it == st.frameCounts.end()) {
        it = st.frameCounts.emplace(code, -1).first;
        requestServicePath(*this, "/deco-effects/" + code + "/meta.json", "qz:decometa:" + code);
    }
    const int stored = it->second;
    const int count = stored >= 1 ? stored : kDecoDefaultFrames;
    if (stored >= 1 && st.prefetched.insert(code).second) {
        std::vector<std::string> frames;
        frames.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) frames.push_back(decoFramePath(code, i));
        prefetchImages(*this, frames.data(), frames.size());
    }
    const int frame = wrap ? (count + index % count) % count : std::clamp(index, 0, count - 1);
    if (const Sprite* s = fetchImage(decoFramePath(code, frame), false)) return s;
    for (int back = 1; back < count; ++back)
        if (const Sprite* s = readyImageOnly(*this, decoFramePath(code, ((frame - back) % count + count) % count)))
            return s;
    return nullptr;
}

}  // namespace qz
