#pragma once
// Element helpers every panel uses to write markup, text, classes, style
// properties and form values by element id, and the listener binders that
// route clicks ("data-act"/"data-id"), value changes and the Enter key to
// callbacks. All of them do nothing on a null document or a missing element.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Rml {
class Element;
}

namespace qz {

// Sets the element's inner RML unless the same text (64-bit FNV-1a and
// length) was the last one set on it and the element still has the same
// document, parent, child count and first/last child. Markup holding
// "<input", "<textarea" or "<select" is always set and not cached.
void setInnerRmlCached(Rml::Element* element, const std::string& rml);
// Cache introspection for tests.
std::size_t innerRmlCacheSize();
void clearInnerRmlCache();
constexpr std::size_t kInnerRmlCacheLimit = 8192;

void setRmlById(Rml::Element* document, const std::string& id, const std::string& rml);
void setTextById(Rml::Element* document, const std::string& id, const std::string& text);
void setClassById(Rml::Element* document, const std::string& id, const std::string& className, bool on);
// Writes only when the parsed value differs from the element's inline one,
// or when the declaration does not parse.
void setPropertyById(Rml::Element* document, const std::string& id, const std::string& name,
                     const std::string& value);
void setValueById(Rml::Element* document, const std::string& id, const std::string& value);
std::string getValueById(Rml::Element* document, const std::string& id);

using ActionCallback = std::function<void(const std::string& act, const std::string& id)>;
// Click listener on the element with that id (the given element itself for
// an empty id). A click walks from the clicked element up to the bound one
// and calls back with the "data-act" and "data-id" of the first element that
// carries "data-act"; clicks without one are ignored.
void bindActions(Rml::Element* root, const std::string& elementId, ActionCallback callback);
void bindClick(Rml::Element* document, const std::string& elementId, std::function<void()> callback);
// Calls back with the change event's "value" parameter.
void bindChange(Rml::Element* document, const std::string& elementId, std::function<void(const std::string&)> callback);
// Calls back on Return or keypad Enter while the element (or a child) has the focus.
void bindEnter(Rml::Element* document, const std::string& elementId, std::function<void()> callback);

} // namespace qz
