// The blood bags: one reserve per panel, its amount and capacity, the
// quantity field with its buttons, the price in gold and the purchase.
#include "panels/growth/BloodBag.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

QZ_PANEL_FILE(BloodBag)

namespace qz {

namespace {

using json = nlohmann::json;

// The amount put into the field when the panel opens, and again after a getBloodBag reply finds it
// at 0. Both calls cut it to room(), so a reserve with 4000 free starts at 4000.
constexpr std::int64_t kPreset = 10000;
constexpr std::int64_t kStep = 1000;

const char* titleOf(int kind) {
    static constexpr const char* kTitles[4] = {"Fonte de HP do personagem", "Fonte de MP do personagem",
                                               "Fonte de HP do mascote", "Fonte de MP do mascote"};
    // The clamp keeps the index inside the table whatever kind is passed: 0 takes the first title,
    // 9 the fourth.
    return kTitles[std::clamp(kind, 1, 4) - 1];
}

// A server number truncated toward zero, held to the 64-bit range.
std::int64_t wholeOf(const json& o, const char* key, double fallback) {
    return clampToInt<std::int64_t>(jsonNumOr(o, key, fallback));
}

std::string bloodBagBox(float x, float y, float w, float h) { return plainBoxStyle(x, y, w, h); }

std::string bloodBagHit(const char* act, float x, float y, float w, float h) {
    return std::string("<button class=\"hit\" data-act=\"") + act + "\" style=\"" + bloodBagBox(x, y, w, h) + "\"/>";
}

const char* kFigure = "<span style=\"position:static; display:inline; font-weight:bold; color:#ffe08a;\">";

}  // namespace

BloodBag::~BloodBag() = default;

// The amounts are keyed by the kind written in decimal, so panel 3 reads data["3"]. Until a
// document brings that key the reserve counts as 0.
std::int64_t BloodBag::stock() const { return wholeOf(data, std::to_string(kind).c_str(), 0.0); }

std::int64_t BloodBag::room() const {
    const std::int64_t s = stock();
    // Subtracting a negative stock could overflow; such a reserve has the whole capacity free.
    if (s <= 0) return std::max<std::int64_t>(bagMax, 0);
    // With a capacity of 10000000 and a stock of 9995000 this gives 5000. A stock at or above the
    // capacity gives 0, so the result is never negative.
    return bagMax > s ? bagMax - s : 0;
}

std::int64_t BloodBag::priceOf(std::int64_t amount) const {
    if (amount <= 0) return 0;
    // Rounds up by the remainder instead of adding goldPerUnit - 1 first, a sum that could
    // overflow. At 5000 points per gold, 10000 costs 2 and 12000 costs 2 + 1 = 3.
    return amount / goldPerUnit + (amount % goldPerUnit != 0 ? 1 : 0);
}

// The field's own text is the only place the chosen quantity is kept. Everything but digits is
// skipped, so "1.500" reads as 1500 and "-20" as 20. Stopping at 12 digits keeps std::stoll from
// throwing on a long entry.
std::int64_t BloodBag::readQty() {
    std::string digits;
    for (char c : getValueById(document, "qty"))
        if (c >= '0' && c <= '9' && digits.size() < 12) digits += c;
    const std::int64_t value = digits.empty() ? 0 : std::stoll(digits);
    return std::min(value, room());
}

void BloodBag::setQty(std::int64_t amount) {
    // std::clamp needs its lower bound not above the upper one, which holds because room() is at
    // least 0.
    setValueById(document, "qty", std::to_string(std::clamp<std::int64_t>(amount, 0, room())));
    dirty = true;
}

void BloodBag::applyData(const json& o) {
    if (!o.is_object()) {
        SDL_Log("[reserva] dados ignorados: não é um objeto");
        return;
    }
    // A document without a bloodBag object keeps the amounts already held, while a missing bagMax
    // or goldPerUnit goes back to its default below.
    if (o.contains("bloodBag") && o["bloodBag"].is_object()) data = o["bloodBag"];
    bagMax = wholeOf(o, "bagMax", 10000000.0);
    // The floor of 1 keeps priceOf() from dividing by zero.
    goldPerUnit = std::max<std::int64_t>(wholeOf(o, "goldPerUnit", 5000.0), 1);
    dirty = true;
}

void BloodBag::opened() {
    sendRpc("getBloodBag", json::array({nullptr}));
    // This runs on the data held so far, since the reply to the request comes later through rpc().
    setQty(std::min(room(), kPreset));
}

void BloodBag::action(const std::string& act, const std::string&) {
    if (act == "close" || act == "cancel") {
        open = false;
    } else if (act == "up") {
        const std::int64_t q = readQty();
        // Compared before adding, because signed overflow is undefined. setQty() then cuts the sum
        // to what the reserve can take.
        setQty(q > INT64_MAX - kStep ? INT64_MAX : q + kStep);
    } else if (act == "down") {
        setQty(std::max<std::int64_t>(readQty() - kStep, 0));
    } else if (act == "full") {
        setQty(room());
    } else if (act == "buy") {
        const std::int64_t q = readQty();
        if (q <= 0) return;
        // Kind and quantity are copied into the callback, so the purchase is for the amount whose
        // price was asked, even if the field changes while the question is open.
        const int bagKind = kind;
        goldConfirm(static_cast<double>(priceOf(q)),
                    [this, bagKind, q] { sendRpc("buyBloodBag", json::array({nullptr, bagKind, q})); });
    }
}

void BloodBag::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getBloodBag") {
        if (!ok) return;
        applyData(unwrapResultCopy(result));
        // Only a field that reads 0 is filled, so an amount the player has already typed survives
        // the reply.
        if (readQty() == 0) setQty(std::min(room(), kPreset));
    } else if (method == "buyBloodBag" && !ok) {
        say("Falha ao comprar reserva.");
    }
}

void BloodBag::event(const std::string& name, const json& payload) {
    if (name != "onBloodBag") return;
    applyData(payload.is_array() && !payload.empty() ? payload[0] : payload);
}

void BloodBag::render() {
    if (!document) return;
    // Typing in the field does not set dirty, so each call compares the text with the last one
    // seen to keep price and buttons current.
    const std::string text = getValueById(document, "qty");
    if (text != lastQtyText) {
        lastQtyText = text;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    const std::int64_t u = readQty();
    std::string out = bloodBagHit("close", 412, 5, 21, 21);
    if (kind == 2 || kind == 4)
        out += "<img src=\"web/bloodbag-dot-mp.png\" style=\"" + bloodBagBox(26, 115.5f, 14, 14) + "\"/>";
    // Alone on its row: 260 dp leaves room for the longest title (210 dp).
    out += boldableTextDiv(titleOf(kind), 44, 114.5f, 260, 16, 13, "#eef7f7", "left", true);
    // On the quantity label's line: beside the title a long capacity would run into it.
    out += "<div class=\"tx\" style=\"" + bloodBagBox(196, 143, 228, 14) +
           " line-height:14dp; font-size:12dp; color:#e0ececd1; text-align:right;\">Reserva: " + kFigure +
           groupedNumber(stock()) + "</span> / " + kFigure + groupedNumber(bagMax) + "</span></div>";
    out += "<div class=\"tx\" style=\"" + bloodBagBox(28, 219.5f, 200, 16) +
           " line-height:16dp; font-size:12.5dp; color:#e0ececd1;\">Selecionado: <span style=\"position:static; "
           "display:inline; font-weight:bold; color:#ffe9ad;\">" +
           groupedNumber(u) + "</span></div>";
    out += "<div class=\"tx\" style=\"" + bloodBagBox(212, 218.5f, 200, 18) +
           " line-height:18dp; font-size:12.5dp; color:#e0ececd1; text-align:right;\">Custo: <span "
           "style=\"position:static; display:inline; font-weight:bold; font-size:15dp; color:#ffd96c;\">" +
           groupedNumber(priceOf(u)) + "</span> de ouro</div>";
    // A step or "full" that would write the field as it stands, and a buy of
    // nothing, change nothing: marked disabled.
    const auto writes = [&](std::int64_t amount) {
        // Compares the raw text, not u. With 10000 free and "10000" in the field, "up" would write
        // 10000 again and is inert; with "010000" it would still rewrite the field, so it stays
        // active.
        return text == std::to_string(std::clamp<std::int64_t>(amount, 0, room()));
    };
    out += markedInertIf(writes(u > INT64_MAX - kStep ? INT64_MAX : u + kStep), bloodBagHit("up", 396, 166.5f, 28, 15)) +
           markedInertIf(writes(std::max<std::int64_t>(u - kStep, 0)), bloodBagHit("down", 396, 183.5f, 28, 15));
    out += markedInertIf(writes(room()), bloodBagHit("full", 16, 257.5f, 151, 34)) +
           markedInertIf(u <= 0, bloodBagHit("buy", 175, 257.5f, 151, 34));
    out += bloodBagHit("cancel", 334, 257.5f, 90, 34);
    setRmlById(document, "dyn", out);
}

// The number given here selects the title, the key read from data and the kind sent with a
// purchase.
const PanelRegistrar kRegistrar1("bloodbag-1", [] { return std::make_shared<BloodBag>(1); });
const PanelRegistrar kRegistrar2("bloodbag-2", [] { return std::make_shared<BloodBag>(2); });
const PanelRegistrar kRegistrar3("bloodbag-3", [] { return std::make_shared<BloodBag>(3); });
const PanelRegistrar kRegistrar4("bloodbag-4", [] { return std::make_shared<BloodBag>(4); });

}  // namespace qz
