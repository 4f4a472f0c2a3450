#pragma once
// The buy dialog's pay modes and the step that carries a confirmed purchase
// on to the gold question, the security password and the call.
#include <string>

namespace qz {

class Game;

// A way to pay: its label, the balance key in the inventory's "currencies"
// (null when the balance is unknown) and whether buying with it binds the item.
struct PayMode {
    const char* key;
    const char* label;
    const char* balanceKey;
    bool binds;
};
// The row of that key; the first row ("gold-paper") for an unknown key.
const PayMode& payModeInfo(const std::string& key);
// "Ouro" for "Moeda de Ouro", "Pap. Ouro" for "Papel de Ouro"; others unchanged.
std::string payUnitLabel(const std::string& label);

// Price, balance (-1 unknown) and shortfall of the pending purchase.
struct BuySums {
    double price = 0.0;
    double total = 0.0;
    double balance = 0.0;
    bool shortfall = false;
};
BuySums buySums(Game& game);

// After the dialog was confirmed: the gold question for gold coins, then the
// password when coins are spent and none was accepted yet, then the call.
void continuePurchase(Game& game, int source, bool coin, bool silverCoin, bool passwordOk);

// "1.234.567" of the amount rounded (negative amounts count as 0).
std::string groupedGold(double amount);

}  // namespace qz
