/*
 * Builds an event and converts its text parameters to the requested type on each read, falling
 * back to the caller's default when the key is missing.
 */
#include "rml/core/Event.h"

#include <cstdlib>

namespace Rml {

Event::Event(Element* target, std::string type, Dictionary parameters, bool bubbles)
    : target_(target), type_(std::move(type)), parameters_(std::move(parameters)), bubbles_(bubbles) {}

template <> std::string Event::GetParameter<std::string>(const std::string& key, const std::string& d) const {
    auto it = parameters_.find(key);
    return it == parameters_.end() ? d : it->second;
}

template <> int Event::GetParameter<int>(const std::string& key, const int& d) const {
    auto it = parameters_.find(key);
    if (it == parameters_.end() || it->second.empty()) return d;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12px" and "3.5" stop before the end
    // and give the default.
    return *end ? d : static_cast<int>(v);
}

template <> float Event::GetParameter<float>(const std::string& key, const float& d) const {
    auto it = parameters_.find(key);
    if (it == parameters_.end() || it->second.empty()) return d;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    return *end ? d : v;
}

template <> bool Event::GetParameter<bool>(const std::string& key, const bool& d) const {
    auto it = parameters_.find(key);
    if (it == parameters_.end()) return d;
    // The default serves a missing key alone; a present value other than these two, even an empty
    // one, is false.
    return it->second == "1" || it->second == "true";
}

} // namespace Rml
