// The talent document both talent panels show, the reload after every
// talent action, the pair's scale and placement, and the stone drag image.
#include "panels/petgrowth/TalentBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "panels/petgrowth/PetTalent.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

constexpr float kDragThreshold = 6.0f;
constexpr float kGhostHalf = 17.0f;  // half of the 34 dp stone image
constexpr float kMinScale = 0.5f;
constexpr float kMaxScale = 1.2666667f;

}  // namespace

int talentIdNumber(const std::string& id) {
    if (id.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(id.c_str(), &end, 10);
    if (end == id.c_str() || *end != '\0') return 0;
    return static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
}

bool isTalentActionMethod(const std::string& m) {
    return m == "upTalentSlotLv" || m == "fillTalentStone" || m == "takeOffTalentStone" ||
           m == "moveStoneBagToBag" || m == "upTalentStone" || m == "resetTalentSlot" ||
           m == "breakTalentStone" || m == "arrangeTalentBag";
}

float talentPanelScale(float width, float height, float screenWidthDp, float screenHeightDp, float pairWidth) {
    float s = 1.0f;
    if (width > 0 && height > 0) s = std::min((screenHeightDp - 24.0f) / height, (screenWidthDp - 24.0f) / width);
    if (pairWidth > 0) s = std::min(s, (screenWidthDp - 12.0f) / pairWidth);
    if (!std::isfinite(s)) s = 1.0f;
    return std::clamp(s, kMinScale, kMaxScale);
}

TalentBase::~TalentBase() = default;

TalentShared& TalentBase::shared() {
    if (!shared_) {
        if (game && game->petgrowthState) shared_ = game->petgrowthState->talent;
        if (!shared_) shared_ = std::make_shared<TalentShared>();
    }
    return *shared_;
}

void TalentBase::leavePair() {
    if (!shared_) return;
    if (shared_->talentPanel == this) shared_->talentPanel = nullptr;
    if (shared_->stonesPanel == this) shared_->stonesPanel = nullptr;
    shared_->drag = TalentDrag{};
}

TalentDrag& TalentBase::drag() { return shared().drag; }

bool TalentBase::bothOpen() const {
    if (!shared_) return false;
    const PetTalent* talent = shared_->talentPanel;
    const TalentBase* stones = shared_->stonesPanel;
    return talent && stones && talent->open && stones->open;
}

float TalentBase::talentPanelWidth() const { return bothOpen() ? shared_->talentPanel->width() : 0.0f; }

void TalentBase::requestData() { sendRpc("initTalentPanelData", json::array({nullptr})); }

void TalentBase::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initTalentPanelData") {
        if (!ok) return;
        json document = unwrapResultCopy(result);
        if (!document.is_object() || !document.contains("tal")) {
            SDL_Log("talentos: resposta de %s sem \"tal\", ignorada", method.c_str());
            return;
        }
        data = std::move(document);
        dirty = true;
        dataLoaded();
        return;
    }
    if (!isTalentActionMethod(method)) return;
    actionDone(method, ok && jsonAsBool(result, true));
    requestData();
}

float TalentBase::panelScale() {
    // Side by side on a small window the pair would draw below what a player
    // reads; it keeps the legible scale then, and placePair lets the two
    // overlap in the middle.
    // Its enlarging stops short of the HUD's side column, the pair's whole
    // width centred in the window.
    float pair = 0;
    if (bothOpen()) pair = shared_->talentPanel->width() + shared_->stonesPanel->width();
    const float own = talentPanelScale(width(), height(), screenWidthDp(), screenHeightDp(), pair);
    return std::max(hudColumnHeldScale(*this, own, pair > 0 ? pair : width(), height()),
                    legiblePanelScale(*this, kTalentSmallestTextDp));
}

void TalentBase::raiseInPair(float x, float y) {
    // Where the pair overlaps on a small window, the panel a player presses
    // comes to the front, so that what the other one covered is reachable.
    // A press where both lie went to the one in front already; the pointer
    // chain hands every press to both panels.
    if (!document || !bothOpen() || !game || !game->ui) return;
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    TalentBase* partner = shared_->talentPanel == this ? static_cast<TalentBase*>(shared_->stonesPanel)
                                                       : static_cast<TalentBase*>(shared_->talentPanel);
    if (partner && partner->document) {
        const float s = panelScale(), ps = partner->panelScale();
        const WindowOffset own = windowDragOffset(document), other = windowDragOffset(partner->document);
        const float screenX = own.x + (x - 0.5f * width()) * s, screenY = own.y + (y - 0.5f * height()) * s;
        const float px = (screenX - other.x) / ps + 0.5f * partner->width();
        const float py = (screenY - other.y) / ps + 0.5f * partner->height();
        if (px >= 0 && py >= 0 && px < partner->width() && py < partner->height()) return;
    }
    game->ui->raiseDocument(document);
}

void TalentBase::placePair(bool talentSide) {
    if (!document || !bothOpen()) return;
    const float s = panelScale();
    const float talentW = s * shared_->talentPanel->width(), stonesW = s * shared_->stonesPanel->width();
    const float screenW = screenWidthDp();
    // Side by side about the centre; a pair wider than the window keeps the
    // talent window's left edge and the bag's right edge on the screen.
    const float dx = talentSide ? std::max(-0.5f * stonesW, 0.5f * talentW - 0.5f * screenW)
                                : std::min(0.5f * talentW, 0.5f * screenW - 0.5f * stonesW);
    applyDocOffsetIfPresent(document, {dx, 0.0f});
}

BagStone TalentBase::stoneAt(int position) const {
    const json& entry = jsonObjectAt(jsonObjectAt(data, "b"), std::to_string(position));
    BagStone out;
    out.stone = jsonAsInt64(jsonMember(entry, "t"));
    out.count = jsonAsInt(jsonMember(entry, "n"));
    return out;
}

json TalentBase::infoOf(std::int64_t id) const {
    const json* record = jsonFind(jsonObjectAt(data, "info"), std::to_string(id));
    return record ? *record : json::object();
}

int TalentBase::stoneEnergy() const {
    const json* inlaid = jsonFind(data, "inTal");
    if (!inlaid || !inlaid->is_object()) return 0;
    // Summed as doubles and held to the int range, so that a huge energy
    // saturates instead of overflowing.
    double sum = 0;
    for (const auto& [slot, stone] : inlaid->items()) {
        (void)slot;
        const std::int64_t id = stone.is_number() ? jsonAsInt64(stone) : 0;
        sum += std::trunc(jsonAsDouble(jsonMember(infoOf(id), "p")));
    }
    if (!std::isfinite(sum)) return 0;
    return static_cast<int>(std::clamp(sum, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

void TalentBase::dragMove(int source, float x, float y) {
    TalentDrag& d = drag();
    if (d.source != source || !document) return;
    if (!d.moving) {
        if (std::hypot(x - d.startX, y - d.startY) <= kDragThreshold) return;
        d.moving = true;
        if (game && game->ui) game->ui->raiseDocument(document);
    }
    // The 34 dp stone centred on the pointer.
    showDragPictureIn(game ? game->ui : nullptr, document->GetElementById("win"),
                      iconPath(jsonString(infoOf(d.stone), "icon")), x - kGhostHalf, y - kGhostHalf,
                      {2.0f * kGhostHalf, 2.0f * kGhostHalf, 1.0f});
}

void TalentBase::hideGhost() {
    if (document) hideDragPicture(game ? game->ui : nullptr, document);
}

}  // namespace qz
