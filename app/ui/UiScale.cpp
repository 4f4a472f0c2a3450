// The interface scale. Documents are authored in dp for a 1280 x 720 stage;
// one dp is `dpRatio` window pixels:
//   dpRatio = display scale x stage fit x mobile density x interface scale.
// - Display scale: the window's pixel density (drawable pixels per window
//   unit; 2 on high-density screens), 1 when unknown.
// - Stage fit: how much of the design stage the window holds, min(width /
//   1280, height / 720) in density-independent units, kept between
//   kMinStageFit and 2. The lower bound keeps the smallest text the
//   documents write (11 dp) at 9 px, the least a player reads: a window
//   smaller than the stage at that fit shows less of it, and a window taller
//   or wider than the screen then fits by its own layout (a scroll, a
//   smaller box), never by smaller text. The upper bound lets a large window
//   show the same layout bigger instead of a small island.
// - Mobile density: 1.25 on phones and tablets, so that touch targets are
//   finger sized; 1 on desktops.
// - Interface scale: the player's setting (1 by default).
// The content factor lets screen-wide blocks (the HUD) grow more slowly than
// the stage on large windows: their "large-screen fit" follows only half of
// the stage growth above 1, so contentFactor = largeFit / stageFit <= 1.
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"

namespace qz {

namespace {
constexpr float kStageWidth = 1280.0f;
constexpr float kStageHeight = 720.0f;
constexpr float kMaxStageFit = 2.0f;
constexpr float kMobileDensity = 1.25f;
} // namespace

float Ui::displayScale() const {
    if (!window_) return 1.0f;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (ww <= 0 || pw <= 0) return 1.0f;
    float s = static_cast<float>(pw) / static_cast<float>(ww);
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

void Ui::updateScale() {
    const float display = displayScale();
    const float w = static_cast<float>(windowPixelWidth()) / display;
    const float h = static_cast<float>(windowPixelHeight()) / display;
    float fit = std::min(w / kStageWidth, h / kStageHeight);
    if (!std::isfinite(fit) || fit <= 0) fit = 1.0f;
    stageFit_ = std::clamp(fit, Ui::kMinStageFit, kMaxStageFit);
    const float largeFit = stageFit_ <= 1.0f ? stageFit_ : 1.0f + (stageFit_ - 1.0f) * 0.5f;
    contentFactor = std::min(largeFit / stageFit_, 1.0f);
    float ratio = display * stageFit_ * (mobile_ ? kMobileDensity : 1.0f) * uiScale_;
    ratio_ = std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f;
}

float Ui::dpRatio() const { return ratio_ > 0 ? ratio_ : 1.0f; }

void Ui::setUiScale(float scale) {
    uiScale_ = std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.25f, 4.0f) : 1.0f;
    updateScale();
}

SafeAreaInsets Ui::safeAreaInsets() const {
    // SDL 2 reports no safe area; desktop windows have none.
    return SafeAreaInsets{};
}

} // namespace qz
