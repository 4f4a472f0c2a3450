// The update kit: the shared state, the action call, the drag panning of the
// picture canvas and the two typed numbers. The view is in UpdateKitView.cpp.
#include "panels/vip/UpdateKitPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <utility>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/core/ElementDocument.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The part of the canvas a press must start in to pan it.
constexpr float kDragTop = 17.0f, kDragBottom = 264.2f, kDragHeight = 247.2f;
constexpr float kCanvasWidth = 669.0f;
constexpr float kPanX = 263.5f;  // canvas width less the panel's
// How far a press may wander, as the sum of both directions, before it counts as a drag. A small
// tremble of the hand within it still lets the click through.
constexpr float kDragSlop = 6.0f;

// The leading integer of a typed text (blanks, a sign, digits), held to the
// range of an int; no digits give 0.
int typedNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // A single sign is accepted, directly before the digits. Reading stops at the first other
    // character, so "12abc" gives 12 and "--5" gives 0.
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Held after each digit, so that a very long number cannot overflow. The limit is one
        // above INT_MAX because the lowest int, once negated, needs it; the clamp at the end
        // brings a positive value back into range.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string dp(float value) { return formatFixed2(value) + "dp"; }

}  // namespace

UpdateKit::UpdateKit(std::string systemName) : system(std::move(systemName)) {}

UpdateKit::~UpdateKit() = default;

// The heights belong to the background pictures, and every system not named here shares the last
// one. Both the size of the canvas in render and the pan limit in pointer come from here, so they
// cannot drift apart.
float UpdateKit::contentHeight() const {
    if (system == "daily") return 518.7f;
    if (system == "goldPaper") return 453.0f;
    return 444.0f;
}

// Asks for a fresh state and puts the canvas back to its top left corner. The inputs are bound
// once, on the first opening that has a document, since binding again each time would add further
// callbacks. They capture this object.
void UpdateKit::opened() {
    sendRpc("getUpdateSystemsState", json::array({nullptr}));
    scrollX = 0;
    scrollY = 0;
    dirty = true;
    if (!inputsBound && document) {
        inputsBound = true;
        bindChange(document, "in-crane", [this](const std::string& text) {
            const int n = typedNumber(text);
            // Holds the number of pulls between 1 and 10: 0, a negative number or text without
            // digits gives 1, and 25 gives 10.
            craneTimes = n >= 11 ? 10 : n >= 1 ? n : 1;
        });
        bindChange(document, "in-gold", [this](const std::string& text) {
            const int n = typedNumber(text);
            // The amount is at least 10, which is also what an empty field gives. Its upper end is
            // that of typedNumber.
            goldAmount = n > 10 ? n : 10;
        });
    }
}

void UpdateKit::runAction(const std::string& name, const json& payload) {
    sendRpc("runUpdateSystemAction", json::array({nullptr, name, payload}));
}

// Closing and going back are handled before the drag test, so they work even right after a drag.
// Everything below it is dropped if the press had become one.
void UpdateKit::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "back") {
        open = false;
        if (game) game->openSystems();
        return;
    }
    // The flag stays set after the release and is cleared by the next press in pointer, so the
    // click that ends a drag does not trigger the button under it.
    if (dragMoved) return;
    if (act == "refresh") {
        sendRpc("getUpdateSystemsState", json::array({nullptr}));
    } else if (act == "fly") {
        say("Voar: use o botao Voar do menu.");
    } else if (act == "do") {
        static const std::string kVote = "style.vote:";
        if (id == "crane.buy.gold") {
            runAction("crane.buy", {{"amount", 1}, {"currency", "gold"}});
        } else if (id == "crane.buy.points") {
            runAction("crane.buy", {{"amount", 1}, {"currency", "points"}});
        } else if (id == "crane.pull") {
            runAction("crane.pull", {{"times", craneTimes}});
        } else if (id == "goldPaper.exchange") {
            runAction("goldPaper.exchange", {{"gold", goldAmount}});
        } else if (id.size() > kVote.size() && id.compare(0, kVote.size(), kVote) == 0 &&
                   std::isdigit(static_cast<unsigned char>(id[kVote.size()]))) {
            runAction("style.vote", {{"entryId", typedNumber(id.substr(kVote.size()))}});
        } else {
            // Any other id is sent as the name of the action with an empty payload, so a button
            // that needs no parameters works without a branch here.
            runAction(id, json::object());
        }
    }
}

void UpdateKit::storeState(const json& value) {
    json state = unwrapResultCopy(value);
    // The inner state is copied into a temporary first, because it lives inside the very object
    // that is being assigned to.
    if (state.is_object() && state.contains("state") && state["state"].is_object()) state = json(state["state"]);
    if (!state.is_object() || state.empty() ||
        !(state.contains("player") || state.contains("crane") || state.contains("daily")))
        return;
    // Reached only by an object with at least one of the known parts. Anything else, such as a
    // reply with just a message, leaves the previous state on screen.
    data = std::move(state);
    dirty = true;
}

void UpdateKit::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getUpdateSystemsState") {
        if (ok) storeState(result);
    } else if (method == "runUpdateSystemAction") {
        const json reply = unwrapResultCopy(result);
        // The reply to an action may bring the new state along, and storeState ignores it if it
        // does not. The message is worked out separately below.
        storeState(reply);
        const bool refused =
            !ok || !jsonBool(reply, "ok", true);
        // The text is looked for in "message", then in "error", and at last a stock phrase is
        // used, chosen by whether the call was refused. A reply without "ok" counts as accepted if
        // the call itself succeeded.
        std::string message = reply.is_object() ? jsonStr(reply, "message") : std::string();
        if (message.empty() && reply.is_object()) message = jsonStr(reply, "error");
        if (message.empty()) message = refused ? "Sistema recusou a acao." : "Sistema atualizado.";
        say(message);
    }
}

void UpdateKit::event(const std::string& name, const json& payload) {
    if (name != "onUpdateSystemsState") return;
    // The event may come as a list of arguments or as the bare state; from a list the first
    // element is taken.
    if (payload.is_array() && !payload.empty())
        storeState(payload.front());
    else
        storeState(payload);
}

void UpdateKit::applyPan() {
    setPropertyById(document, "inner", "left", dp(-scrollX));
    setPropertyById(document, "inner", "top", dp(-scrollY));
}

// Phase 0 is the press and 2 the release; other values are movement. The press decides whether a
// drag may begin and notes the pointer and the scroll, and later calls measure from there. The
// movements therefore do not add up rounding errors.
void UpdateKit::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragArmed = x >= 0 && x <= width() && y >= kDragTop && y <= kDragBottom;
        dragStartX = x;
        dragStartY = y;
        dragStartScrollX = scrollX;
        dragStartScrollY = scrollY;
        dragMoved = false;
        return;
    }
    if (!dragArmed) return;
    const float dx = x - dragStartX, dy = y - dragStartY;
    if (std::fabs(dx) + std::fabs(dy) > kDragSlop) dragMoved = true;
    if (dragMoved) {
        // The canvas follows the pointer, so a move to the left raises the scroll: from 0, a drag
        // of 100 to the left gives 100, up to kPanX.
        scrollX = std::clamp(dragStartScrollX - dx, 0.0f, kPanX);
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp does not allow. For "daily" the limit is 518.7 - 247.2 = 271.5.
        scrollY = std::clamp(dragStartScrollY - dy, 0.0f, std::max(0.0f, contentHeight() - kDragHeight));
        applyPan();
    }
    if (phase == 2) dragArmed = false;
}

void UpdateKit::placeInput(const char* id, float left, float top, float width, float height) {
    setPropertyById(document, id, "left", dp(left + 4));
    setPropertyById(document, id, "top", dp(top + 4));
    setPropertyById(document, id, "width", dp(width));
    setPropertyById(document, id, "height", dp(height));
    // A line as high as the field keeps its single line of text centred from top to bottom.
    setPropertyById(document, id, "line-height", dp(height));
    setPropertyById(document, id, "font-size", "10.36dp");
}

void UpdateKit::render() {
    if (!dirty) return;
    dirty = false;
    static const char* const kStems[][2] = {{"crane", "crane"}, {"daily", "daily"}, {"goldPaper", "goldpaper"},
                                            {"style", "style"}};
    // The picture's stem used when the system is not in the table. The table is needed because
    // "goldPaper" differs from its file name in the case of a letter.
    const char* stem = "crane";
    for (const auto& entry : kStems)
        if (system == entry[0]) stem = entry[1];
    setPropertyById(document, "inner", "width", dp(kCanvasWidth));
    setPropertyById(document, "inner", "height", dp(contentHeight()));
    setPropertyById(document, "img", "width", dp(kCanvasWidth));
    setPropertyById(document, "img", "height", dp(contentHeight()));
    setPropertyById(document, "img", "decorator", std::string("image(web/ukit-") + stem + ".png fill)");
    const std::string text = markup();
    setPropertyById(document, "in-crane", "display", system == "crane" ? "block" : "none");
    setPropertyById(document, "in-gold", "display", system == "goldPaper" ? "block" : "none");
    setRmlById(document, "dyn", text);
    // Puts the present scroll back on the canvas, which also makes the reset done in opened
    // visible.
    applyPan();
}

}  // namespace qz
