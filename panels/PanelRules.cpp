// The parts of the panel base that are plain rules on values: which methods
// only read, the repeat-suppression decision, reply unwrapping and the scale
// arithmetic. Kept apart from the game object so the rules stand on their own.
#include "panels/SysPanel.h"

#include <algorithm>
#include <limits>

#include "panels/GameLinks.h"
#include "panels/PanelScale.h"

namespace qz {

namespace {
long livePanels = 0;  // main thread only, as the panels are
}  // namespace

long SysPanel::liveCount() { return livePanels; }

SysPanel::SysPanel() { ++livePanels; }

SysPanel::~SysPanel() {
    --livePanels;
    // Released in reverse order of the fields that own something; the
    // document belongs to the interface context and stays.
    tipTable.clear();
    listDialog.reset();
    previewWing.clear();
    rpcCooldown.clear();
}

bool isReadOnlyMethod(const std::string& method) {
    auto startsWith = [&](const char* prefix) { return method.rfind(prefix, 0) == 0; };
    return startsWith("get") || startsWith("init") || startsWith("look") || startsWith("replay") ||
           method.find("GetData") != std::string::npos;
}

bool admitRpc(std::map<std::string, double>& cooldown, const std::string& method, double now) {
    if (isReadOnlyMethod(method)) return true;
    auto it = cooldown.find(method);
    if (it != cooldown.end() && it->second > now) return false;
    cooldown[method] = now + kRpcRepeatWindow;
    return true;
}

const nlohmann::json& unwrapResult(const nlohmann::json& reply) {
    const nlohmann::json* r = &reply;
    if (r->is_object()) {
        auto it = r->find("_result");
        if (it != r->end()) r = &*it;
    }
    if (r->is_array() && r->size() == 1 && (*r)[0].is_object()) r = &(*r)[0];
    return *r;
}

nlohmann::json unwrapResultCopy(const nlohmann::json& value) {
    return unwrapResult(value);
}

float panelFitScale(float width, float height, float screenWidthDp, float screenHeightDp) {
    if (width <= 0.0f || height <= 0.0f) return 1.0f;
    return std::min((screenHeightDp - 24.0f) / height, (screenWidthDp - 24.0f) / width);
}

float hudColumnRoomScale(float width, float height, float screenWidthDp, float screenHeightDp,
                         const HudColumnDp& column) {
    if (!column.shown || !(width > 0.0f) || !(height > 0.0f)) return std::numeric_limits<float>::infinity();
    // Growing about the window's centre, the panel stays off the column while
    // it keeps clear of it along one axis: the largest of the four sides.
    const float cx = screenWidthDp / 2.0f, cy = screenHeightDp / 2.0f;
    const float sides[] = {
        (column.x - kHudColumnGapDp - cx) * 2.0f / width,
        (cx - column.x - column.width - kHudColumnGapDp) * 2.0f / width,
        (column.y - kHudColumnGapDp - cy) * 2.0f / height,
        (cy - column.y - column.height - kHudColumnGapDp) * 2.0f / height,
    };
    return std::max(0.0f, *std::max_element(std::begin(sides), std::end(sides)));
}

float basePanelScale(float width, float height, float screenWidthDp, float screenHeightDp, bool autoEnlarge,
                     const HudColumnDp* column) {
    if (width <= 0.0f || height <= 0.0f) return 1.0f;
    const float fit = panelFitScale(width, height, screenWidthDp, screenHeightDp);
    const float lower = std::clamp(fit, 0.5f, 1.0f);
    if (!autoEnlarge) return lower;
    float grow = std::min({fit, 760.0f / width, 480.0f / height, 1.9f});
    // The enlarging alone never runs the panel over the HUD's side column;
    // it never shrinks a panel below its written size for it either.
    if (column) grow = stopShortOfHudColumn(grow, width, height, screenWidthDp, screenHeightDp, *column);
    return std::max(lower, grow);
}

float stopShortOfHudColumn(float scale, float width, float height, float screenWidthDp, float screenHeightDp,
                           const HudColumnDp& column) {
    return std::min(scale, std::max(1.0f, hudColumnRoomScale(width, height, screenWidthDp, screenHeightDp, column)));
}

float hudColumnClearOffset(float width, float height, float screenWidthDp, float screenHeightDp,
                           const HudColumnDp& column) {
    if (!column.shown || !(width > 0.0f) || !(height > 0.0f)) return 0.0f;
    const float left = (screenWidthDp - width) / 2.0f, top = (screenHeightDp - height) / 2.0f;
    const bool covers = left < column.x + column.width && column.x < left + width && top < column.y + column.height &&
                        column.y < top + height;
    if (!covers) return 0.0f;
    // Away from the column, towards the side of the window that holds the
    // window's centre; a window wider than the screen never moves towards it.
    if (column.x + column.width / 2.0f > screenWidthDp / 2.0f)
        return std::min(0.0f, std::max(kScreenEdgeMarginDp, column.x - kHudColumnGapDp - width) - left);
    return std::max(0.0f, std::min(screenWidthDp - kScreenEdgeMarginDp - width, column.x + column.width + kHudColumnGapDp) - left);
}

}  // namespace qz
