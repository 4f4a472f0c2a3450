// The temporary bag panel: waiting items and the countdown to the next expiry.
#include "inventory/TempBag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/Bank.h"
#include "net/NetThread.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr int kColumns = 7;
constexpr float kPitch = 52.0f;
// The grid is 364 dp wide, exactly seven columns of 52. These bounds decide in pointer() whether a
// press may start a scroll.
constexpr float kGridLeft = 19.0f, kGridRight = 383.0f, kGridTop = 100.0f, kGridBottom = 306.0f;
constexpr float kScrollSlop = 4.0f;

double numberField(const json& object, const char* key) { return jsonDouble(object, key, 0.0, kJsonDecimalText); }

void requestInventory(Game* game) {
    if (game && game->net) game->net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
}

}  // namespace

// Shows days, hours and minutes. Seconds are rounded up to a full minute, so zeros appear only
// when the time has run out: 90061 s becomes 1502 minutes and reads 01:01:02.
std::string tempBagTimerText(std::size_t count, double expiresIn, double remaining) {
    if (count == 0) return "Nenhum item em espera";
    // Written as a negated comparison so that NaN also takes this branch.
    if (!(expiresIn > 0.0)) return "Expira em --:--:--";
    const double left = std::clamp(remaining, 0.0, 9.0e15);
    const long long minutes = static_cast<long long>(std::ceil(left / 60.0));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", minutes / 1440, (minutes / 60) % 24, minutes % 60);
    return std::string(count > 1 ? "Próximo item expira em " : "Expira em ") + text;
}

// Returns a copy, so callers may keep it while the inventory changes. A missing or malformed list
// reads as empty.
json TempBag::items() {
    const json* list = game ? jsonFind(game->inventory, "tempBag") : nullptr;
    return list && list->is_array() ? *list : json::array();
}

// Rounds up to whole rows and drops the 2 dp gap after the last one: 8 items take 2 rows, or 102
// dp.
float TempBag::contentHeight(std::size_t count) {
    if (count == 0) return 50.0f;
    const std::size_t rows = (count + kColumns - 1) / kColumns;
    return kPitch * static_cast<float>(rows) - 2.0f;
}

void TempBag::opened() {
    scroll = 0.0f;
    // With the signature and the timer text emptied, the next render() reads the expiry times
    // again and rewrites the timer even if the data is the same.
    dataSignature.clear();
    timerText.clear();
    dirty = true;
    requestInventory(game);
}

void TempBag::action(const std::string& act, const std::string&) {
    if (act == "close") open = false;
}

// Emits a cell for every item and applies scrolling by shifting each top, so scroll must be
// clamped before the call. With scroll at 0, the item at index 9 sits at left 104 and top 52.
std::string TempBag::gridMarkup(const json& list) {
    if (list.empty()) return "<div class=\"empty\">Nenhum item em espera.</div>";
    std::string out;
    std::size_t i = 0;
    for (const json& item : list) {
        const float left = kPitch * static_cast<float>(i % kColumns);
        const float top = kPitch * static_cast<float>(i / kColumns) - scroll;
        ++i;
        out += "<div class=\"cell\"" + tipAttr(item) + " style=\"left:" + fmtFloat2(left) + "dp; top:" +
               fmtFloat2(top) + "dp;\">";
        const std::string icon = bankItemIconPath(item);
        if (!icon.empty()) {
            std::string src = icon;
            // An icon path that already carries a colour filter keeps it; a second suffix is not
            // added.
            if (src.find("#cf=") == std::string::npos) src += itemIconHueSuffix(item);
            out += "<img src=\"" + escapeRml(src) + "\"/>";
        } else {
            std::string name = bankFieldText(item, "name");
            if (name.empty()) name = bankFieldText(item, "itemName");
            out += "<div class=\"ini\">" + escapeRml(firstCharacter(name)) + "</div>";
        }
        const std::int64_t colour = jsonInt64(item, "color", 0, kJsonDecimalText);
        if (colour >= 1 && colour <= 6)
            out += std::string("<div class=\"q\" style=\"border-color:") + qualityColor(static_cast<int>(colour)) +
                   ";\"></div>";
        const std::int32_t count = itemCount(item);
        if (count > 1) out += "<div class=\"num\">" + std::to_string(count) + "</div>";
        out += "</div>";
    }
    return out;
}

// Works in three gates: a changed list resets the countdown, a changed text updates the timer, and
// only the dirty flag rebuilds the grid. The countdown can therefore tick without the cells being
// remade.
void TempBag::render() {
    if (!game) return;
    const json list = items();
    const std::size_t n = list.size();
    std::string sig = list.dump();
    if (sig != dataSignature) {
        dataSignature = std::move(sig);
        dirty = true;
        // The first loop finds a positive value to start from and the second lowers it to the
        // minimum. For 0, 7200 and 3600, next starts at 7200 and ends at 3600. Items without a
        // positive time are ignored.
        double next = 0.0;
        for (const json& item : list) {
            const double e = numberField(item, "tempExpiresIn");
            if (e > 0.0) {
                next = e;
                break;
            }
        }
        for (const json& item : list) {
            const double e = numberField(item, "tempExpiresIn");
            if (e > 0.0 && e < next) next = e;
        }
        expiresIn = next > 0.0 ? next : numberField(game->inventory, "tempBagExpiresIn");
        // The times are relative, so the countdown is anchored to the game clock here. With
        // expiresIn 7200 and a base of 100, 6900 s remain at gameTime 400.
        expiryBase = game->gameTime;
    }
    const double remaining = expiresIn - (game->gameTime - expiryBase);
    std::string text = tempBagTimerText(n, expiresIn, remaining);
    if (text != timerText) {
        timerText = std::move(text);
        setTextById(document, "timer", timerText);
        // The class may follow text changes because the text itself steps from 00:01:01 to
        // 00:01:00 as the remaining time drops through 3600 s.
        setClassById(document, "timer", "warn", n > 0 && expiresIn > 0.0 && remaining < 3600.0);
        // The text stops changing at zero, so one request is made per expiry.
        if (n > 0 && expiresIn > 0.0 && remaining <= 0.0) requestInventory(game);
    }
    if (!dirty) return;
    dirty = false;
    // The list may have shrunk since the last drag, so the offset is brought back into range
    // before the cells are placed.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, contentHeight(n) - kGridHeight));
    setTextById(document, "foot", std::to_string(n) + (n == 1 ? " item em espera" : " itens em espera") +
                                      " · cada item some 1 dia depois de entrar");
    setRmlById(document, "grid", gridMarkup(list));
}

// Phase 0 is the press, 1 a move and 2 the release. Only a press inside the grid arms the drag,
// and the release is handled as a last move before disarming.
void TempBag::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragArmed = x >= kGridLeft && x <= kGridRight && y >= kGridTop && y <= kGridBottom;
        pressY = y;
        scrollAtPress = scroll;
        dragMoved = false;
        return;
    }
    if ((phase == 1 || phase == 2) && dragArmed) {
        // Once the slop is passed, dragMoved stays set until the next press, so moving back near
        // the start still scrolls.
        if (std::fabs(y - pressY) > kScrollSlop) dragMoved = true;
        if (dragMoved) {
            const float range = std::max(0.0f, contentHeight(items().size()) - kGridHeight);
            // Measured from the offset at the press rather than step by step: pressing at y 200
            // with scroll 30 and moving to 180 gives 50, if the range allows it.
            scroll = std::clamp(scrollAtPress - (y - pressY), 0.0f, range);
            dirty = true;
        }
    }
    if (phase == 2) dragArmed = false;
}

}  // namespace qz
