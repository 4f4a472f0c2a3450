/*
 * Keeps at most one act's arguments back while the panel's call is pending; send() fills that slot
 * and settle() empties it.
 */
#include "panels/HeldCall.h"

#include <utility>

#include "panels/SysPanel.h"

namespace qz {

void HeldCall::send(SysPanel& panel, nlohmann::json args, bool poll) {
    if (panel.rpcPending(method_)) {
        if (!poll) held_ = std::move(args);
        return;
    }
    panel.sendRpc(method_, std::move(args));
}

void HeldCall::settle(SysPanel& panel) {
    if (held_.is_null() || panel.rpcPending(method_)) return;
    nlohmann::json args = std::move(held_);
    // Emptied before sending, so a nested settle() cannot send it twice.
    held_ = nullptr;
    panel.sendRpc(method_, std::move(args));
}

}  // namespace qz
