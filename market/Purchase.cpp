// A confirmed purchase: the gold question, the security password, the call
// and its result; also the limited-time offers' answer for the catalogue.
#include <cmath>

#include <SDL.h>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "market/BuyDialog.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "market/NpcTravel.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/WorldState.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The id m-in ties this markup to marketPassModal, which focuses the field and reads the password
// back through it.
const char* const kPasswordInput =
    R"(<input id="m-in" class="text" type="password" maxlength="24" style="width: 100%;"/>)";

// Source 1 and payments without coin go straight out, as does a purchase with passwordOk set. The
// rest ask for the password first, at stage 1, which leaves one more question if the service still
// demands a password.
void sendPurchase(Game& game, int source, bool coin, bool silverCoin, bool passwordOk) {
    if (source == 1 || !coin || passwordOk) {
        game.marketBuySend();
        return;
    }
    game.marketPassModal(silverCoin ? "Informe a senha de seguranca para pagar com moeda de prata."
                                    : "Informe a senha de seguranca para pagar com moeda de ouro.",
                         1);
}

// A refused purchase: the service's reason, or the balance's, as a toast.
void showRefusal(Game& game, const std::string& text) {
    SDL_Log("[loja] compra recusada: %s", text.c_str());
    game.showToast(text);
}

}  // namespace

// Rounds to the nearest whole number and puts a dot between groups of three digits counted from
// the right: 1234567.5 becomes 1.234.568. Zero, negative amounts and NaN fail the comparison and
// give 0.
std::string groupedGold(double amount) {
    const std::int64_t n = amount > 0.0 ? clampToInt<std::int64_t>(std::floor(amount + 0.5)) : 0;
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// Only the gold-coin mode gets the spending question. It comes before the password, because
// sendPurchase runs as its callback; the choices are captured by value since the answer arrives
// after this function has returned.
void continuePurchase(Game& game, int source, bool coin, bool silverCoin, bool passwordOk) {
    const MarketState& m = *game.marketState;
    if (m.buyPayMode == "gold-coin") {
        // A negative price counts as 0. Three pieces at 250 make the dialog ask about 750.
        const double price = std::max(marketCurrency(m.buyEntry).price, 0.0);
        game.goldSpendConfirm(static_cast<double>(m.buyQty) * price, [&game, source, coin, silverCoin, passwordOk] {
            sendPurchase(game, source, coin, silverCoin, passwordOk);
        });
        return;
    }
    sendPurchase(game, source, coin, silverCoin, passwordOk);
}

void Game::goldSpendConfirm(double amount, std::function<void()> callback) {
    const std::string n = groupedGold(amount);
    SDL_Log("[ouro] confirmar gasto de %s", n.c_str());
    confirmModal("Gastar ouro", "Você está prestes a gastar <b>" + n + "</b> de ouros. Tem certeza?", "Tenho certeza",
                 "Cancelar",
                 [this, callback](const std::string& act, const std::string&) {
                     // Closing may destroy this callback: keep what comes after it first.
                     Game& game = *this;
                     const std::function<void()> next = callback;
                     if (act == "cancel" || act == "outside") {
                         game.modalClose();
                         SDL_Log("[ouro] gasto cancelado");
                     } else if (act == "go") {
                         // The dialog closes before the callback runs: the callback may open the
                         // password dialog through the same confirmModal, and closing afterwards
                         // could take that one away.
                         game.modalClose();
                         SDL_Log("[ouro] gasto confirmado");
                         if (next) next();
                     }
                 },
                 "");
}

// The stage tells marketRpcResult how the question arose: 1 when asked before the call, 2 when the
// service demanded it. A further demand at stage 2 ends the exchange instead of asking again.
void Game::marketPassModal(const std::string& message, int stage) {
    marketState->buyPassStage = stage;
    confirmModal("Senha de seguranca", escapeRml(message), "Confirmar", "Cancelar",
                 [this](const std::string& act, const std::string&) {
                     Game& game = *this;  // closing may destroy this callback
                     if (act == "cancel" || act == "outside") {
                         game.modalClose();
                     } else if (act == "go") {
                         const std::string value = getValueById(game.characterState->modalDoc, "m-in");
                         // An empty field sends nothing and leaves the dialog open.
                         if (value.empty()) return;
                         // Stored before the send, because marketBuySend takes the password from
                         // the state and not as an argument.
                         game.marketState->buyPassword = value;
                         game.modalClose();
                         game.marketBuySend();
                     }
                 },
                 kPasswordInput);
    if (characterState->modalDoc)
        if (Rml::Element* input = characterState->modalDoc->GetElementById("m-in")) input->Focus();
}

// Builds the call from the entry, quantity and pay mode held in marketState, so these must be set
// beforehand.
void Game::marketBuySend() {
    MarketState& m = *marketState;
    // The pay mode decides the currency it names; the other one follows the bag's layout setting.
    // With gold-coin and bagSilverPaper set, the call carries gold as coin and silver as paper.
    const bool gold = m.buyPayMode.rfind("gold", 0) == 0, silver = m.buyPayMode.rfind("silver", 0) == 0;
    const bool goldPaper = world->layout.bagGoldPaper, silverPaper = world->layout.bagSilverPaper;
    json options = {{"shopSlotId", m.buyEntry.shopSlotId},
                    {"buyNum", m.buyQty},
                    {"bagCurrency",
                     {{"gold", (gold ? m.buyPayMode == "gold-paper" : goldPaper) ? "paper" : "coin"},
                      {"silver", (silver ? m.buyPayMode == "silver-paper" : silverPaper) ? "paper" : "coin"}}}};
    if (m.buyEntry.source == 0 && !m.buyPassword.empty()) options["securityPassword"] = m.buyPassword;
    // marketRpcResult ignores a purchase result unless this is set, so it has to be raised before
    // the call goes out.
    m.buyPending = true;
    const char* method = m.buyEntry.source == 1 ? "buyLimitTimeItem" : "buySystemItemClient";
    json shown = options;  // the password never reaches the log
    if (shown.contains("securityPassword")) shown["securityPassword"] = "***";
    SDL_Log("[loja] compra enviada: %s %s", method, shown.dump().c_str());
    // Old text is dropped here so that whatever the result handler finds in lastSayText came after
    // this purchase was started.
    characterState->lastSayText.clear();
    sendRpc(method, json::array({nullptr, std::move(options)}));
}

// The recharge and trip handlers see each result first. rechargeRpcResult consumes lastSayText
// only for its own methods, so the text is still there for the branches below.
void Game::marketRpcResult(const std::string& method, bool ok, const json& result) {
    (void)ok;
    rechargeRpcResult(method, result);
    npcTravelRpcResult(*this, method, ok, result);
    MarketState& m = *marketState;
    std::string& say = characterState->lastSayText;
    if (method == "getLimitShopConfig") {
        // A plain false is a refusal, and the last text becomes the catalogue's notice. An object
        // is taken only while no configuration is held, so a repeated reply does not rebuild the
        // entries.
        if (result.is_boolean() && !jsonAsBool(result)) {
            m.marketNotice = say;
            m.marketDirty = true;
        } else if (result.is_object() && m.catalogue.limitShopConfig.is_null()) {
            m.catalogue.limitShopConfig = result;
            buildMarketEntries();
        } else if (!result.is_object() && !result.is_boolean()) {
            SDL_Log("[loja] ofertas limitadas: resposta invalida (%s)", result.type_name());
        }
        say.clear();
        return;
    }
    if (method != "buySystemItemClient" && method != "buyLimitTimeItem") return;
    if (!m.buyPending) return;
    m.buyPending = false;
    const std::string text = std::move(say);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    say.clear();
    // Only a boolean false means refused. Other unexpected types are logged and go on as a
    // completed purchase.
    const bool refused = result.is_boolean() && !jsonAsBool(result);
    if (!result.is_object() && !result.is_boolean())
        SDL_Log("[loja] resposta de compra inesperada (%s): tratada como concluida", result.type_name());
    const bool demanded = method == "buySystemItemClient" && result.is_object() &&
                          jsonDouble(result, "needSecurityPassword", 0.0, kJsonLoose) != 0.0;
    if (demanded) {
        const std::string message = jsonText(result, "message");
        // Starting from stage 0, a first demand opens the dialog at stage 2; a second one means
        // the password did not pass, so the stage returns to 0 with a toast. Both paths return
        // before the reloads below.
        if (m.buyPassStage >= 2) {
            m.buyPassStage = 0;
            showToast(message.empty() ? "Senha de seguranca incorreta." : message);
            SDL_Log("[loja] senha de seguranca recusada");
        } else {
            marketPassModal(message.empty() ? "Informe a senha de seguranca para pagar com moeda de ouro." : message, 2);
        }
        return;
    }
    // A password counts as accepted only if one was asked for, one was entered and the purchase
    // was not refused. This must be tested before the stage is reset.
    if (m.buyPassStage > 0 && !m.buyPassword.empty() && !refused) m.securityPasswordOk = true;
    m.buyPassStage = 0;
    if (refused) {
        showRefusal(*this, text.empty() ? "Saldo insuficiente para esta compra." : text);
    } else {
        SDL_Log("[loja] compra concluida: %s", method.c_str());
        if (!text.empty()) showToast(text);
    }
    // Runs after a refusal too, so the bag and the shop are brought up to date whichever way the
    // purchase ended.
    scheduleInventoryReload(0.1);
    if (m.npcShopMode) {
        if (net) net->apiRequest("/api/bootstrap/shop", "qz:shop", json{{"shopId", m.npcShopId}});
    } else {
        marketRequestData(method == "buyLimitTimeItem");
    }
}

}  // namespace qz
