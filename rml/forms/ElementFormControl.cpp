/*
 * Implements value access for form controls and the editing of text and range inputs. The text
 * itself lives in the "value" attribute; the caret and its anchor are byte offsets into it, and
 * the selection is whatever lies between them. Typing, pasting and deleting all go through
 * replaceSelection, which writes the attribute and dispatches "change". Range keys and pointer
 * positions share setRangeFromPointer, which snaps to the step and dispatches only when the stored
 * text differs.
 */
#include "rml/forms/ElementFormControl.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "rml/core/Input.h"
#include "rml/layout/TextUtil.h"

namespace Rml {

void ElementFormControl::SetValue(const std::string& value) { SetAttribute("value", value); }

void ElementFormControl::SetDisabled(bool disable) {
    if (disable) SetAttribute("disabled", "");
    else RemoveAttribute("disabled");
}

// A textarea or select reports its tag whatever its type attribute says; for other tags a missing
// or empty type counts as "text".
std::string ElementFormControl::GetType() const {
    if (tag_ == "textarea" || tag_ == "select") return tag_;
    std::string t = GetAttribute("type", "text");
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t.empty() ? "text" : t;
}

// Gates typing, caret placement and every key except those of a range input.
bool ElementFormControl::acceptsText() const {
    if (IsDisabled()) return false;
    std::string t = GetType();
    return t == "text" || t == "password" || t == "textarea" || t == "search" || t == "email" || t == "number";
}

bool ElementFormControl::isRange() const { return GetType() == "range"; }

// ---- text inputs ----------------------------------------------------------

void ElementFormControlInput::SetValue(const std::string& value) {
    SetAttribute("value", value);
    // Read back after the write, so the offsets fit the value now stored.
    caret_ = anchor_ = static_cast<int>(GetValue().size());
    markPaintDirty();
}

void ElementFormControlInput::onAttributeChanged(const std::string& name) {
    // A write from outside puts the caret at the end; writes made by the editing code raise the
    // flag and place the caret themselves.
    if (name == "value" && !settingInternally_) caret_ = anchor_ = static_cast<int>(GetValue().size());
    if (name == "disabled" || name == "type") markLayoutDirty();
}

// Offsets may be stale after the value changed. Each is limited to the value's size and then moved
// back off UTF-8 continuation bytes: offset 1 inside a two-byte "é" becomes 0.
void ElementFormControlInput::clampSelection() {
    const std::string v = GetValue();
    auto snap = [&](int o) {
        o = std::clamp(o, 0, static_cast<int>(v.size()));
        while (o > 0 && o < static_cast<int>(v.size()) && (static_cast<unsigned char>(v[static_cast<size_t>(o)]) & 0xC0) == 0x80) --o;
        return o;
    };
    caret_ = snap(caret_);
    anchor_ = snap(anchor_);
    // Every caret or selection edit passes here first (or ends in SetValue /
    // setCaretFromPointer): the caret is painted from these offsets.
    markPaintDirty();
}

// Reversed arguments are accepted; the caret always ends up at the later offset.
void ElementFormControlInput::SetSelectionRange(int start, int end) {
    anchor_ = std::min(start, end);
    caret_ = std::max(start, end);
    clampSelection();
}

void ElementFormControlInput::GetSelection(int* start, int* end, std::string* selectedText) const {
    int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    if (start) *start = a;
    if (end) *end = b;
    if (selectedText) {
        // No clamping happens here, so an end past the value gives empty text.
        std::string v = GetValue();
        *selectedText = a < b && b <= static_cast<int>(v.size()) ? v.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : "";
    }
}

void ElementFormControlInput::setValueFromEditing(const std::string& v) {
    settingInternally_ = true;
    SetAttribute("value", v);
    // Lowered before the event goes out, so a handler that sets the value counts as an outside
    // write.
    settingInternally_ = false;
    DispatchEvent("change", {{"value", v}}, true);
}

void ElementFormControlInput::replaceSelection(const std::string& textIn) {
    clampSelection();
    std::string v = GetValue();
    int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    std::string text = textIn;
    int maxLength = GetAttribute("maxlength", -1);
    if (maxLength >= 0) {
        // maxlength counts code points, and the selected ones are about to go, so they free room.
        // With maxlength 5, "hello" and "ell" selected, remaining is 5 - (5 - 3) = 3: inserting
        // "abcd" keeps "abc", giving "habco" with the caret at 4.
        int remaining = maxLength - (Text::countCodePoints(v) -
                                     Text::countCodePoints(std::string_view(v).substr(static_cast<size_t>(a), static_cast<size_t>(b - a))));
        int keep = 0, count = 0;
        while (keep < static_cast<int>(text.size()) && count < remaining) {
            keep = Text::nextBoundary(text, keep);
            ++count;
        }
        if (remaining <= 0) keep = 0;
        text = text.substr(0, static_cast<size_t>(keep));
        // With a selection the edit continues even if no text fits, and the selection is still
        // removed.
        if (text.empty() && a == b) return;  // full: nothing to insert
    }
    v = v.substr(0, static_cast<size_t>(a)) + text + v.substr(static_cast<size_t>(b));
    caret_ = anchor_ = a + static_cast<int>(text.size());
    // Handlers of "change" may move the caret by setting the value, so the offset computed here is
    // put back afterwards; the next clampSelection fits it to whatever value they left.
    int keepCaret = caret_;
    setValueFromEditing(v);
    caret_ = anchor_ = keepCaret;
}

// Returns false only when the control takes no text. Control characters are dropped, except '\n'
// in a textarea, so "a\r\nb" becomes "a\nb" there and "ab" in a single-line input.
bool ElementFormControlInput::handleText(const std::string& utf8) {
    if (!acceptsText()) return false;
    std::string clean;
    const bool multiLine = GetTagName() == "textarea";
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && !(multiLine && c == '\n')) continue;
        if (u == 0x7F) continue;
        clean += c;
    }
    if (clean.empty()) return true;
    replaceSelection(clean);
    return true;
}

// Returns whether the key was consumed; a false result leaves it to the caller.
bool ElementFormControlInput::handleKey(int key, int modifiers) {
    using namespace Input;
    if (isRange()) {
        if (IsDisabled()) return false;
        float step = rangeStep();
        float v = rangeValue();
        if (key == KI_LEFT || key == KI_DOWN) v -= step;
        else if (key == KI_RIGHT || key == KI_UP) v += step;
        else return false;
        float range = rangeMax() - rangeMin();
        // Passed as a fraction of a width of 1, so keys get the pointer's clamping, snapping and
        // event: from 40 in 0..100 with step 5, right gives 0.45 and stores "45". An empty range
        // consumes the key without moving.
        if (range > 0) setRangeFromPointer((v - rangeMin()) / range, 1.0f);
        return true;
    }
    if (!acceptsText()) return false;
    clampSelection();
    const std::string v = GetValue();
    const bool shift = modifiers & KM_SHIFT;
    const bool ctrl = modifiers & (KM_CTRL | KM_META);
    auto move = [&](int to) {
        caret_ = to;
        // With Shift the anchor stays behind and the selection grows or shrinks.
        if (!shift) anchor_ = to;
    };
    switch (key) {
    case KI_BACK:
        // With nothing selected, the character before the caret is selected first, so deletion is
        // always the removal of a selection.
        if (caret_ == anchor_) anchor_ = Text::previousBoundary(v, caret_);
        if (caret_ != anchor_) replaceSelection("");
        return true;
    case KI_DELETE:
        if (caret_ == anchor_) anchor_ = Text::nextBoundary(v, caret_);
        if (caret_ != anchor_) replaceSelection("");
        return true;
    case KI_LEFT:
        // Without Shift an existing selection collapses to its near edge instead of moving one
        // character further.
        if (!shift && caret_ != anchor_) move(std::min(caret_, anchor_));
        else move(Text::previousBoundary(v, caret_));
        return true;
    case KI_RIGHT:
        if (!shift && caret_ != anchor_) move(std::max(caret_, anchor_));
        else move(Text::nextBoundary(v, caret_));
        return true;
    case KI_HOME: move(0); return true;
    case KI_END: move(static_cast<int>(v.size())); return true;
    case KI_A:
        if (!ctrl) return false;
        anchor_ = 0;
        caret_ = static_cast<int>(v.size());
        return true;
    case KI_C:
    case KI_X:
        if (!ctrl) return false;
        // A password is neither copied nor cut, yet the shortcut is still consumed.
        if (caret_ != anchor_ && GetType() != "password") {
            std::string sel;
            GetSelection(nullptr, nullptr, &sel);
            SDL_SetClipboardText(sel.c_str());
            if (key == KI_X) replaceSelection("");
        }
        return true;
    case KI_V:
        if (!ctrl) return false;
        if (char* clip = SDL_GetClipboardText()) {
            // Copied before SDL_free, as SDL hands over ownership of its buffer. Going through
            // handleText gives pasted text the same filtering as typed text.
            std::string text = clip;
            SDL_free(clip);
            handleText(text);
        }
        return true;
    case KI_RETURN:
    case KI_NUMPADENTER:
        if (GetTagName() == "textarea") {
            replaceSelection("\n");
            return true;
        }
        return false;
    default: return false;
    }
}

float ElementFormControlInput::rangeMin() const { return GetAttribute("min", 0.0f); }
// Never below the minimum, which the std::clamp calls on this pair require.
float ElementFormControlInput::rangeMax() const { return std::max(rangeMin(), GetAttribute("max", 100.0f)); }
float ElementFormControlInput::rangeStep() const {
    float s = GetAttribute("step", 1.0f);
    // A zero or negative step would break the division when snapping, so it becomes 1.
    return s > 0 ? s : 1.0f;
}
float ElementFormControlInput::rangeValue() const {
    return std::clamp(GetAttribute("value", rangeMin()), rangeMin(), rangeMax());
}

void ElementFormControlInput::setRangeFromPointer(float localX, float width) {
    if (IsDisabled() || width <= 0) return;
    float t = std::clamp(localX / width, 0.0f, 1.0f);
    float lo = rangeMin(), hi = rangeMax(), step = rangeStep();
    float v = lo + t * (hi - lo);
    // Steps count from the minimum, not from zero. With 10..20 and step 4, t = 0.75 gives 17.5,
    // which snaps to 18; t = 1 snaps to 22 and the clamp below brings it back to 20, so the
    // maximum stays reachable off the step grid.
    v = lo + std::round((v - lo) / step) * step;
    v = std::clamp(v, lo, hi);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    // Dragging within one step produces the same text and therefore no event.
    if (GetValue() == buf) return;
    settingInternally_ = true;
    SetAttribute("value", buf);
    settingInternally_ = false;
    DispatchEvent("change", {{"value", buf}}, true);
}

void ElementFormControlInput::setCaretFromPointer(float localX, FontEngineInterface* fonts) {
    if (!acceptsText()) return;
    const std::string v = GetValue();
    const bool masked = GetType() == "password";
    const auto& cv = computed();
    // Width of the first `bytes` bytes as shown: a password is measured as asterisks, matching
    // displayText. Without a font engine or face, half the font size stands for each code point.
    auto width = [&](int bytes) {
        std::string_view prefix = std::string_view(v).substr(0, static_cast<size_t>(bytes));
        if (masked) return static_cast<float>(Text::countCodePoints(prefix)) * (fonts && cv.face ? fonts->textWidth(cv.face, cv.fontSize, "*", 0) : cv.fontSize * 0.5f);
        return fonts && cv.face ? fonts->textWidth(cv.face, cv.fontSize, prefix, 0) : cv.fontSize * 0.5f * Text::countCodePoints(prefix);
    };
    int best = 0;
    float prev = 0;
    for (int o = 0; o < static_cast<int>(v.size());) {
        int next = Text::nextBoundary(v, o);
        float w = width(next);
        // The caret goes to the nearer side of a character. With prefix widths 10 and 20, x = 14
        // is past the first midpoint 5 but before the second, 15, so it lands after the first
        // character.
        if (localX < (prev + w) / 2) break;
        best = next;
        prev = w;
        o = next;
    }
    caret_ = anchor_ = best;
    markPaintDirty();
}

std::string ElementFormControlInput::displayText(bool* isPlaceholder) const {
    std::string v = GetValue();
    if (v.empty()) {
        if (isPlaceholder) *isPlaceholder = HasAttribute("placeholder");
        return GetAttribute("placeholder");
    }
    if (isPlaceholder) *isPlaceholder = false;
    // One asterisk per code point, not per byte, so accented letters do not lengthen the mask.
    if (GetType() == "password") return std::string(static_cast<size_t>(Text::countCodePoints(v)), '*');
    return v;
}

} // namespace Rml
