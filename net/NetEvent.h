#pragma once
// One event for the main thread: a client event ("qz:" + name) or a server
// push under the service's own name, with its JSON payload.

#include <nlohmann/json.hpp>

#include <string>

namespace qz {

struct NetEvent {
    std::string name;
    nlohmann::json data;
};

}  // namespace qz
