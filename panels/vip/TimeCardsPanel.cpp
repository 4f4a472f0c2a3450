// The privilege cards: the info document, the calls and the click actions
// with the page state of the offline-mining flow. The views are in
// TimeCardsView.cpp.
#include "panels/vip/TimeCardsPanel.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/vip/VipState.h"
#include "util/Json.h"
#include "util/JsonFile.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

// The info document is the centre of the flow: store keeps it with its time of arrival, and
// countdowns and prices are read from it. Clicks move page between the main view (0), the material
// choice (1), the start (2), the collection (3) and the good-night screen (4), or send a call
// whose reply comes back through rpc into store. A refused purchase is answered with a plain
// false, and its reason is the last "onSystemSay" text received before it. So event has to record
// that text before rpc handles the reply.
const TimeCardKind timeCardKinds[3] = {{"w", "Cartão Semanal"}, {"m", "Cartão Mensal"}, {"a", "Cartão Anual"}};

namespace {

// The reminder the systems menu shows while something waits to be claimed.
constexpr double kReminderSeconds = 1800;

bool flagOf(const json& object, const char* key) {
    return jsonBool(object, key);
}

std::int64_t wholeOf(const json& object, const char* key) {
    return clampToInt<std::int64_t>(jsonNumOr(object, key, 0));
}

// The leading decimal digits of a text, saturating; no digits give 0.
std::int64_t leadingDigits(const std::string& text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        // The cast matters because isdigit is undefined for negative char values. "12x4" gives 12
        // and "-5" gives 0.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        const int digit = c - '0';
        // Tested before multiplying, so the sum never overflows. With value 922337203685477580 a
        // digit 7 still fits exactly, while 8 returns the maximum.
        if (value > (kMax - digit) / 10) return kMax;
        value = value * 10 + digit;
    }
    return value;
}

// The price of the last tier with that id, as the question shows it.
std::int64_t tierPrice(const json& data, const std::string& id) {
    // An id that no tier has leaves the price at 0.
    std::int64_t price = 0;
    const json& tiers = data.is_object() && data.contains("tiers") ? data["tiers"] : json();
    if (!tiers.is_array()) return 0;
    for (const json& tier : tiers)
        if (tier.is_object() && jsonStr(tier, "id") == id) price = wholeOf(tier, "price");
    return price;
}

}  // namespace

TimeCards::~TimeCards() = default;

double TimeCards::now() const { return game ? game->gameTime : 0.0; }

const json& TimeCards::mine() const { return jsonObjectAt(data, "mine"); }

// The service's number is what was left on arrival, so the time since then is subtracted. With 90
// received at 1000, the result is 60 at 1030 and 0 at 1100.
double TimeCards::secondsLeft(const json& object, const char* key) const {
    const double left = jsonNumOr(object, key, 0) - (now() - receivedAt);
    return left > 0 ? left : 0.0;
}

std::int64_t TimeCards::goldShortOf(const std::string& id) const {
    // Without a "gold" value nothing counts as short, and the purchase is left for the service to
    // decide.
    if (!data.is_object() || !data.contains("gold")) return 0;
    // In doubles: a malformed gold reads as the lowest whole number.
    const double missing = static_cast<double>(tierPrice(data, id)) - static_cast<double>(wholeOf(data, "gold"));
    // The cap keeps the cast in range, since the largest int64 rounds up to 2^63 as a double. A
    // price of 500 with 320 gold gives 180.
    return missing > 0 ? static_cast<std::int64_t>(std::min(missing, 9.0e18)) : 0;
}

// collectShown is not reset here, so the collection page opens by itself only once in the life of
// the panel object.
void TimeCards::opened() {
    page = 0;
    refusedCard.clear();
    refusal.clear();
    playIntro = true;
    dynMarkup.clear();
    popMarkup.clear();
    dirty = true;
    if (const char* path = testHooks().tcardFake.nonEmpty()) {
        const json doc = readJsonTestFile(path, "CARTOES:");
        // A usable test document takes the place of the server call; otherwise the request below
        // is sent as usual.
        if (doc.is_object() && doc.contains("tiers")) {
            store(doc);
            return;
        }
        SDL_Log("CARTOES: arquivo de teste sem \"tiers\": pedindo ao servidor");
    }
    sendRpc("timeCardInfo", json::array({nullptr}));
}

void TimeCards::store(const json& doc) {
    if (!doc.is_object() || !doc.contains("tiers")) return;
    // data must be replaced before mine() is read below, as that reads from it.
    data = doc;
    receivedAt = now();
    dirty = true;
    const json& m = mine();
    const double pend = jsonNumOr(m, "pend", 0);
    const bool paperWaiting = data.contains("paper") && jsonNumOr(jsonObjectAt(data, "paper"), "hours", 0) > 0;
    // Each document renews or ends the reminder: at game time 5000 with something waiting it lasts
    // until 6800, and with nothing waiting it is set to 0.
    if (game && game->vipState) game->vipState->timeCardHintUntil = pend > 0 || paperWaiting ? now() + kReminderSeconds : 0.0;
    if (!collectShown && pend > 0 && m.contains("last") && jsonNumOr(jsonObjectAt(m, "last"), "units", 0) > 0) {
        collectShown = true;
        page = 3;
    }
    // Once nothing is pending, as after a collection, the collection page gives way to the main
    // one.
    if (page == 3 && !(pend > 0)) page = 0;
}

void TimeCards::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        // Closing from a mining page only returns to the main page; it takes a second close to
        // shut the panel.
        if (page != 0) {
            page = 0;
            dirty = true;
        } else {
            open = false;
        }
    } else if (act == "buy") {
        // A card the gold held cannot pay for says so on its button and
        // asks nothing.
        if (goldShortOf(id) > 0) return;
        refusedCard.clear();
        refusal.clear();
        dirty = true;
        const char* name = id == "w" ? timeCardKinds[0].name : id == "m" ? timeCardKinds[1].name : timeCardKinds[2].name;
        askYes(std::string("Comprar ") + name + " por " + groupedNumber(tierPrice(data, id)) + " Ouro?",
               [this, id] {
                   // Set only on yes and before the call, so that a refusal can be put on the
                   // right card.
                   lastBuyCard = id;
                   sendRpc("timeCardBuy", json::array({nullptr, id}));
               });
    } else if (act == "claim") {
        sendRpc("timeCardClaim", json::array({nullptr}));
    } else if (act == "mine") {
        if (flagOf(mine(), "allowed")) {
            chosenTid = wholeOf(mine(), "tid");
            // Open on the page that shows the armed material.
            materialPage = 0;
            const json& m = mine();
            if (m.contains("materials") && m["materials"].is_array()) {
                int at = 0;
                for (const json& material : m["materials"]) {
                    if (wholeOf(material, "tid") == chosenTid) {
                        // Whole pages of ten: the material at index 23 is on page 2, counting from
                        // 0. If the armed one is not listed, page 0 stays.
                        materialPage = at / kMaterialsPerPage;
                        break;
                    }
                    ++at;
                }
            }
            page = 1;
            dirty = true;
        } else {
            say("A mineração offline é do Cartão Mensal ou Anual.");
        }
    } else if (act == "pick") {
        const std::int64_t tid = leadingDigits(id);
        const json& m = mine();
        // A locked material is refused before chosenTid changes, so the earlier choice stands.
        if (m.contains("materials") && m["materials"].is_array())
            for (const json& material : m["materials"])
                if (wholeOf(material, "tid") == tid && flagOf(material, "locked")) {
                    say("Minério raro exige nível 60.");
                    return;
                }
        chosenTid = tid;
        dirty = true;
    } else if (act == "matpage") {
        const json& m = mine();
        const std::size_t count = m.contains("materials") && m["materials"].is_array() ? m["materials"].size() : 0;
        // The index of the last page: 21 materials give 30 / 10 - 1 = 2. An empty list gives -1,
        // which the max below turns into 0 to keep the clamp's range valid.
        const int last = static_cast<int>(std::min<std::size_t>((count + kMaterialsPerPage - 1) / kMaterialsPerPage, 1u << 20)) - 1;
        materialPage = std::clamp(materialPage + (id == "-1" ? -1 : id == "1" ? 1 : 0), 0, std::max(0, last));
        dirty = true;
    } else if (act == "next") {
        // A chosenTid of 0 means no material is chosen.
        if (chosenTid > 0) {
            page = 2;
            dirty = true;
        } else {
            say("Escolha um material.");
        }
    } else if (act == "back") {
        page = 1;
        dirty = true;
    } else if (act == "start") {
        // The page stays as it is until the reply says "ok", and rpc then moves to the good-night
        // screen.
        sendRpc("timeCardMineStart", json::array({nullptr, chosenTid}));
    } else if (act == "stopmine") {
        sendRpc("timeCardMineStop", json::array({nullptr}));
        page = 0;
    } else if (act == "showcollect") {
        page = 3;
        dirty = true;
    } else if (act == "collect") {
        sendRpc("timeCardMineCollect", json::array({nullptr}));
    } else if (act == "later" || act == "goodnight") {
        page = 0;
        dirty = true;
    }
}

void TimeCards::rpc(const std::string& method, bool ok, const json& reply) {
    // A prefix test: replies to other calls are ignored.
    if (method.rfind("timeCard", 0) != 0) return;
    if (!ok) {
        say("Cartões de Privilégio indisponíveis agora.");
        return;
    }
    const json& result = unwrapResult(reply);
    // A refusal is a call that went through and returned false, unlike the failed call handled
    // above.
    if (method == "timeCardBuy" && result.is_boolean() && !jsonAsBool(result, true)) {
        // The refusal's reason on the card, without the service's tag.
        std::string why = std::move(systemSay);
        // Cleared so that a later refusal without a text of its own does not show this reason
        // again.
        systemSay.clear();
        // "[Aviso] Sem ouro" becomes "Sem ouro" once the spaces are cut as well. A bracket that is
        // never closed leaves the text whole.
        if (why.rfind('[', 0) == 0 && why.find(']') != std::string::npos) why.erase(0, why.find(']') + 1);
        while (!why.empty() && why.front() == ' ') why.erase(0, 1);
        SDL_Log("CARTOES: compra recusada: %s", why.empty() ? "(sem motivo)" : why.c_str());
        refusal = why.empty() ? "Compra recusada." : why;
        refusedCard = lastBuyCard;
        dirty = true;
        return;
    }
    if (result.is_object() && !result.contains("tiers"))
        SDL_Log("CARTOES: resposta de %s sem \"tiers\" (dados mantidos)", method.c_str());
    store(result);
    // This comes after store, which may itself change the page, so that the good-night screen
    // wins.
    if (method == "timeCardMineStart" && flagOf(result, "ok")) {
        page = 4;
        dirty = true;
    }
}

void TimeCards::event(const std::string& name, const json& payload) {
    if (name == "onSystemSay") {
        // The text may come bare or as the first element of an array. It is kept even while the
        // panel is closed.
        const json& first = payload.is_array() && !payload.empty() ? payload.front() : payload;
        if (first.is_string()) systemSay = jsonAsString(first);
        return;
    }
    // A closed panel needs no refresh, because opening it asks for the document anyway.
    if (name == "onTimeCardHint" && open) sendRpc("timeCardInfo", json::array({nullptr}));
}

}  // namespace qz
