// The pets' idle animations drawn over the evolution window: the views
// record where a figure goes, and every frame the newest loaded idle frame
// is fitted into that box with a soft blend toward the next one.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Sprite.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/petgrowth/PetEvolution.h"

namespace qz {

namespace {

constexpr float kFramesPerSecond = 24.0f;
constexpr char kMotionVersion[] = "?v=npc-hd-v42";

// Null until the image has a positive size on both sides, which also keeps fitPetFigure from
// dividing by zero.
const Sprite* loaded(Game& game, const std::string& path) {
    const Sprite* s = game.fetchImage(path, false);
    return s && s->sourceWidth > 0 && s->sourceHeight > 0 ? s : nullptr;
}

}  // namespace

// Centres the figure horizontally and stands it on the box's bottom edge. The fit uses the source
// size divided by spriteScale, so a larger-scaled sprite spills evenly past that fitted rectangle:
// a 200 x 200 source at scale 2 in a 100 x 100 box, with a zoom cap of at least 1, fits as 100 x
// 100, then becomes 200 x 200 at (-50, -50) from the box's corner.
FigureRect fitPetFigure(float sourceW, float sourceH, float spriteScale, float x, float y, float w, float h) {
    const float s = std::max(1.0f, spriteScale);
    const float nw = sourceW / s, nh = sourceH / s;
    const float k = std::min({kPetFigureMaxZoom, w / nw, h / nh});
    FigureRect r{0, 0, nw * k, nh * k};
    r.x = x + (w - r.w) / 2;
    r.y = y + h - r.h;
    if (s > 1) {
        // The shift needs the fitted width and height, so it comes before they are multiplied.
        r.x -= (s - 1) * r.w / 2;
        r.y -= (s - 1) * r.h / 2;
        r.w *= s;
        r.h *= s;
    }
    return r;
}

void PetEvolution::drawOver(float x, float y, float scale) {
    if (!game) return;
    // With a speed factor of 1, a gameTime of 1.03 gives 24.72: frame count 24 and blend 0.72.
    const double pos = game->gameTime * kFramesPerSecond * animationSpeedFactor(*game);
    const double whole = std::floor(pos);
    // The remainder is taken as a double, so a long game time can't overflow the int; adding the
    // frame count brings a negative remainder back into range.
    const int cur = static_cast<int>(std::fmod(whole, kPetFigureFrames) + kPetFigureFrames) % kPetFigureFrames;
    const float t = static_cast<float>(pos - whole);
    // The two lists pair up by index; the shorter one bounds the loop.
    const std::size_t n = std::min(figures.size(), figurePaths_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const PetFigure& f = figures[i];
        const FigurePaths& paths = figurePaths_[i];
        for (const std::string& p : paths.frames) game->fetchImage(p, false);
        const Sprite* first = nullptr;
        // Steps back from the current frame with wraparound: with four frames and cur 1, the order
        // is 1, 0, 3, 2.
        for (int back = 0; back < kPetFigureFrames && !first; ++back)
            first = loaded(*game, paths.frames[static_cast<std::size_t>((cur - back + kPetFigureFrames) % kPetFigureFrames)]);
        if (!first) first = loaded(*game, paths.still);
        if (!first) continue;
        auto draw = [&](const Sprite& s, std::uint32_t colour) {
            const FigureRect r = fitPetFigure(static_cast<float>(s.sourceWidth), static_cast<float>(s.sourceHeight),
                                              s.scale, f.x, f.y, f.w, f.h);
            drawSprite(s, x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale, colour, 0);
        };
        draw(*first, 0xFFFFFFFFu);
        const Sprite* next = loaded(*game, paths.frames[static_cast<std::size_t>((cur + 1) % kPetFigureFrames)]);
        if (next && t > 0) {
            // The blend goes into the top byte, so t 0.5 gives 127, or 0x7FFFFFFF, over the opaque
            // first frame.
            const auto alpha = static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1.0f) * 255.0f);
            draw(*next, (alpha << 24) | 0x00FFFFFFu);
        }
    }
}

void PetEvolution::addFigure(const std::string& resCode, float x, float y, float w, float h) {
    // Returns before either list grows, which keeps their indexes matched.
    if (resCode.empty() || resCode == "0") return;
    figures.push_back({resCode, x, y, w, h});
    FigurePaths paths;
    const std::string base = "/npc-motions/" + resCode + "/idle/";
    paths.frames.reserve(kPetFigureFrames);
    for (int i = 0; i < kPetFigureFrames; ++i) paths.frames.push_back(base + "1/" + std::to_string(i) + ".png" + kMotionVersion);
    paths.still = base + "0/0.png" + kMotionVersion;
    figurePaths_.push_back(std::move(paths));
}

}  // namespace qz
