#pragma once
// The confirmation the service asks for before a wing colour change: the
// message to show and the action handler of its modal buttons.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace qz {

class Game;

struct WingColourConfirm {
    std::string message;
    nlohmann::json args;  // sent as the second element of the call's argument list
    bool rmb = false;
};

// From the push payload; `rmb` for the voucher variant.
WingColourConfirm readWingColourConfirm(const nlohmann::json& payload, bool rmb);
// "go" closes the modal and sends the change; "cancel" and "outside" only close it.
std::function<void(const std::string&, const std::string&)> wingColourHandler(Game* game, WingColourConfirm confirm);

}  // namespace qz
