#pragma once
// One dispatched event: type, target, the element whose listeners run now,
// the phase, and text parameters ("value" for change events,
// "key_identifier" and "modifiers" for key events, "mouse_x"/"mouse_y" and
// "button" for mouse events).
#include <map>
#include <string>

namespace Rml {

class Element;

enum class EventPhase { None = 0, Capture = 1, Target = 2, Bubble = 4 };

using Dictionary = std::map<std::string, std::string>;

class Event {
public:
    Event(Element* target, std::string type, Dictionary parameters, bool bubbles);

    const std::string& GetType() const { return type_; }
    Element* GetTargetElement() const { return target_; }
    Element* GetCurrentElement() const { return current_; }
    EventPhase GetPhase() const { return phase_; }
    bool IsPropagating() const { return propagating_; }
    bool IsImmediatePropagating() const { return immediatePropagating_; }
    void StopPropagation() { propagating_ = false; }
    void StopImmediatePropagation() { propagating_ = false; immediatePropagating_ = false; }

    // Parameters in RmlUi's templated form: GetParameter("value", std::string())
    // or GetParameter("key_identifier", 0). Missing or unconvertible → default.
    template <typename T> T GetParameter(const std::string& key, const T& defaultValue) const;
    std::string GetParameter(const std::string& key, const char* defaultValue) const;
    const Dictionary& GetParameters() const { return parameters_; }
    bool HasParameter(const std::string& key) const { return parameters_.count(key) != 0; }

    // Used by the dispatcher.
    void setCurrentElement(Element* e) { current_ = e; }
    void setPhase(EventPhase p) { phase_ = p; }
    bool bubbles() const { return bubbles_; }

private:
    Element* target_;
    Element* current_ = nullptr;
    std::string type_;
    Dictionary parameters_;
    EventPhase phase_ = EventPhase::None;
    bool bubbles_;
    bool propagating_ = true;
    bool immediatePropagating_ = true;
};

template <> std::string Event::GetParameter<std::string>(const std::string& key, const std::string& d) const;
template <> int Event::GetParameter<int>(const std::string& key, const int& d) const;
template <> float Event::GetParameter<float>(const std::string& key, const float& d) const;
template <> bool Event::GetParameter<bool>(const std::string& key, const bool& d) const;

inline std::string Event::GetParameter(const std::string& key, const char* defaultValue) const {
    return GetParameter<std::string>(key, std::string(defaultValue));
}

} // namespace Rml
