#pragma once
// Form controls: <input> (text, password, range, and the clickable types),
// <textarea> and <select>. The value lives in the "value" attribute, so
// GetAttribute("value") and GetValue agree.
#include <string>

#include "rml/core/Element.h"

namespace Rml {

class ElementFormControl : public Element {
public:
    explicit ElementFormControl(std::string tag) : Element(std::move(tag)) {}
    bool isFormControl() const override { return true; }

    std::string GetValue() const { return GetAttribute("value"); }
    virtual void SetValue(const std::string& value);
    bool IsDisabled() const { return HasAttribute("disabled"); }
    void SetDisabled(bool disable);
    std::string GetType() const;  // "text" when absent; "textarea", "select" for those tags

    // ---- engine access ----
    bool acceptsText() const;   // text, password, textarea (and not disabled)
    bool isRange() const;
};

// Text-like inputs and textareas: caret and selection as byte offsets into
// the value (UTF-8), kept on code point boundaries.
class ElementFormControlInput : public ElementFormControl {
public:
    explicit ElementFormControlInput(std::string tag) : ElementFormControl(std::move(tag)) {}

    // After SetValue the selection is the empty range at the end of the text.
    void SetValue(const std::string& value) override;
    void SetSelectionRange(int start, int end);
    void GetSelection(int* start, int* end, std::string* selectedText) const;
    int GetCaret() const { return caret_; }

    // ---- engine access ----
    // Keyboard/text handling; return true when consumed.
    bool handleKey(int key, int modifiers);
    bool handleText(const std::string& utf8);
    // Range: set from a pointer x within the element; dispatches change when the value moves.
    void setRangeFromPointer(float localX, float width);
    float rangeMin() const;
    float rangeMax() const;
    float rangeStep() const;
    float rangeValue() const;
    void onAttributeChanged(const std::string& name) override;
    // Puts the caret at the code point nearest to `localX` (pixels from the
    // content-box left of a single-line input).
    void setCaretFromPointer(float localX, FontEngineInterface* fonts);
    // Text as shown (masked for passwords), placeholder flag.
    std::string displayText(bool* isPlaceholder) const;
    int selectionAnchor() const { return anchor_; }

private:
    void replaceSelection(const std::string& text);
    void setValueFromEditing(const std::string& v);
    void clampSelection();
    int caret_ = 0;   // byte offset
    int anchor_ = 0;  // other end of the selection
    bool settingInternally_ = false;
};

} // namespace Rml
