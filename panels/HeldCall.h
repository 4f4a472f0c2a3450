#pragma once
// A panel that both polls its state and acts through one remote method
// meets the repeat rule of SysPanel::sendRpc: an act asked for while the
// panel's own earlier call of the method is unanswered would be dropped.
// HeldCall keeps that act and sends it once the earlier call is settled
// (answered, refused, or its mark lapsed), so a confirmed purchase or
// registration is never lost behind the panel's own poll.
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

class SysPanel;

class HeldCall {
public:
    explicit HeldCall(std::string method) : method_(std::move(method)) {}

    // Sends the call's arguments now when the panel has no call of the method
    // out; otherwise holds them (a later act replaces an earlier held one).
    // A poll is never held: one behind anything would only repeat it.
    void send(SysPanel& panel, nlohmann::json args, bool poll);
    // Sends what is held once the panel's own call is settled: from the
    // panel's rpc() after a reply of the method, and from render() for a
    // call whose mark lapsed without a reply.
    void settle(SysPanel& panel);
    // Drops what is held (the panel closed, the act no longer applies).
    void clear() { held_ = nullptr; }

    const std::string& method() const { return method_; }
    // The arguments waiting to go out, or null.
    const nlohmann::json& held() const { return held_; }

private:
    std::string method_;
    nlohmann::json held_;
};

}  // namespace qz
