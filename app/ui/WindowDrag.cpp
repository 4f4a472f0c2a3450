/*
 * Moves interface windows with the pointer, one drag at a time. A press finds the handle under the
 * pointer, checks that it fell on the title strip and not on a control, and records the starting
 * offset and its limits; later moves turn pointer travel into a clamped offset in dp, and a
 * release ends the drag. Offsets are kept per document, except for the "team" box, which carries
 * its place in its own "left" and "top". A per-frame pass forgets unloaded documents and puts
 * windows back once they are hidden. The state is shared and unlocked, so calls belong on one
 * thread.
 */
#include "app/ui/WindowDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Format.h"

namespace qz {

namespace {

// One press and the drag it may become. A set `document` means a press was accepted; `started`
// follows once the pointer has travelled far enough. `start` and the limits are in the same dp as
// the new offset, so a move needs no further measuring.
struct WindowDrag {
    Rml::ElementDocument* document = nullptr;
    Rml::Element* moved = nullptr;  // the "team" handle, moved by its own position
    bool started = false;
    float pressX = 0, pressY = 0;
    WindowOffset start;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float unit = 1;  // window pixels the pointer travels per dp of the new offset
};

// Offsets in dp from each document's authored place, keyed by pointer; entries must go before a
// document's address can be used again.
std::unordered_map<Rml::ElementDocument*, WindowOffset>& offsets() {
    static std::unordered_map<Rml::ElementDocument*, WindowOffset> table;
    return table;
}

std::unordered_map<Rml::ElementDocument*, bool>& wasVisible() {
    static std::unordered_map<Rml::ElementDocument*, bool> table;
    return table;
}

WindowDrag gDrag;
Rml::Context* gContext = nullptr;

// The element's "left" or "top" as it stands, in dp (0 for "auto" and
// other values that place nothing).
float positionDp(Rml::Element* e, const char* name, float ratio) {
    // Only "dp" and "px" count: at ratio 1.5, "30px" gives 20, while "auto" (no number read) and
    // "50%" give 0.
    const std::string text = e->GetProperty(name);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return 0.0f;
    const std::string unit(end);
    if (unit == "dp") return v;
    if (unit == "px") return v / ratio;
    return 0.0f;
}

bool isDocumentNamed(Rml::ElementDocument* doc, const char* a, const char* b = nullptr) {
    if (!doc) return false;
    std::string name = docFileName(doc);
    return name == a || (b && name == b);
}

} // namespace

// Cuts at the last slash of either kind, so "ui/bag.rml" gives "bag.rml"; a URL without one comes
// back whole.
std::string docFileName(Rml::ElementDocument* document) {
    if (!document) return std::string();
    const std::string& url = document->GetSourceURL();
    std::size_t cut = url.find_last_of("/\\");
    return cut == std::string::npos ? url : url.substr(cut + 1);
}

// In these documents a panel inside is shifted by a transform and the document itself stays put,
// which changes how a press is measured and how the limits are worked out.
bool movesInnerPanel(Rml::ElementDocument* document) { return isDocumentNamed(document, "config.rml", "titles.rml"); }

Rml::Element* movablePanelOf(Rml::ElementDocument* document) {
    if (isDocumentNamed(document, "config.rml")) return document->GetElementById("panel");
    if (isDocumentNamed(document, "titles.rml")) return document->GetElementById("dlg");
    return nullptr;
}

// Height in dp of the strip that takes a press, before the handle's scale is applied.
float windowTitleBarHeight(Rml::ElementDocument* document) {
    std::string name = docFileName(document);
    if (name == "skills.rml") return 46;
    if (name == "combat.rml") return 31;
    if (name == "systems.rml") return 17;
    if (name == "config.rml") return 20;
    if (name == "titles.rml") return 34;
    if (name == "bravos.rml") return 0;
    return 24;
}

bool isTeamHandle(Rml::Element* element) { return element && element->GetId() == "team"; }

// Climbs from the element itself to its document. The ids are tested before the stop, so the
// document element can be the handle too.
Rml::Element* findDragHandle(Rml::Element* element) {
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        const std::string& id = e->GetId();
        if (id == "win" || id == "sk" || id == "cb" || id == "team") return e;
        if ((id == "panel" || id == "dlg") && movesInnerPanel(e->GetOwnerDocument())) return e;
        if (e->isDocument()) break;
    }
    return nullptr;
}

// The handle itself is not tested, so an attribute or class on it does not block its own drag.
bool hitsControl(Rml::Element* element, Rml::Element* handle) {
    for (Rml::Element* e = element; e && e != handle; e = e->GetParentNode()) {
        const std::string& tag = e->GetTagName();
        if (tag == "button" || tag == "input" || tag == "select" || tag == "textarea") return true;
        if (e->HasAttribute("data-act") || e->HasAttribute("onclick")) return true;
        if (e->IsClassSet("hit") || e->IsClassSet("tab")) return true;
    }
    return false;
}

void setPropertyDp(Rml::Element* element, WindowOffset position) {
    if (!element) return;
    element->SetProperty("left", formatDp(position.x));
    element->SetProperty("top", formatDp(position.y));
}

// Records the offset, then writes it to the styles; calling it again with the same offset changes
// nothing.
void applyDocOffset(Rml::ElementDocument* document, WindowOffset offset) {
    if (!document) return;
    offsets()[document] = offset;
    const float x = offset.x, y = offset.y;
    if (movesInnerPanel(document)) {
        if (Rml::Element* panel = movablePanelOf(document))
            panel->SetProperty("transform", "translate(" + formatDp(x) + ", " + formatDp(y) + ")");
        return;
    }
    document->SetProperty("left", formatDp(x));
    document->SetProperty("top", formatDp(y));
    const std::string name = docFileName(document);
    // The veil and the modal box are shifted back by the opposite offset, so they hold their place
    // on the screen while the window moves.
    if (name == "bag.rml") {
        if (Rml::Element* veil = document->GetElementById("veil")) {
            veil->SetProperty("left", formatDp(-x));
            veil->SetProperty("top", formatDp(-y));
        }
        // Setting the property replaces any transform from the style sheet, so the -50% is written
        // here as well; the dp shift needs a translate of its own.
        if (Rml::Element* modal = document->GetElementById("modal"))
            modal->SetProperty("transform", "translate(" + formatDp(-x) + ", -50%) translateY(" + formatDp(-y) + ")");
    }
    if (name == "bag.rml" || name == "character.rml") {
        // These boxes keep their screen place as well: with x = 100 the left becomes -94, which is
        // 6 dp from where the undragged window starts. The bottom takes +y because it is measured
        // upwards.
        for (const char* id : {"tip", "detail"}) {
            if (Rml::Element* e = document->GetElementById(id)) {
                e->SetProperty("left", formatDp(6 - x));
                e->SetProperty("top", formatDp(6 - y));
                e->SetProperty("bottom", formatDp(6 + y));
            }
        }
    }
}

void applyDocOffsetIfPresent(Rml::ElementDocument* document, WindowOffset offset) {
    if (document) applyDocOffset(document, offset);
}

WindowOffset windowDragOffset(Rml::ElementDocument* document) {
    if (!document) return {};
    auto it = offsets().find(document);
    return it == offsets().end() ? WindowOffset{} : it->second;
}

// Forgets the press only; the window stays where it was dragged.
void resetWindowDrag() { gDrag = WindowDrag{}; }

// The tables' keys are documents of the old context, so a change of context empties them; the same
// context again keeps the offsets.
void setWindowDragContext(Rml::Context* context) {
    if (context != gContext) {
        offsets().clear();
        wasVisible().clear();
        resetWindowDrag();
    }
    gContext = context;
}

// Phase 0 is a press, 1 a move, anything else a release. Returns true only for a move the drag has
// taken; an accepted press still returns false. `x` and `y` are in window pixels and may be
// rewritten on release.
bool dragWindowPointer(Rml::Context* context, float dpRatio, float windowWidth, float windowHeight, int phase,
                       float* x, float* y) {
    if (!x || !y) return false;
    if (phase == 0) {
        resetWindowDrag();
        // The floor keeps the divisions below away from zero.
        const float ratio = std::max(dpRatio, 0.5f);
        if (!context) return false;
        Rml::Element* hit = context->GetElementAtPoint({*x, *y});
        Rml::Element* handle = findDragHandle(hit);
        Rml::ElementDocument* doc = handle ? handle->GetOwnerDocument() : nullptr;
        if (!handle || !doc || !doc->IsVisible()) return false;

        Rml::Vector2f at = handle->GetAbsoluteOffset();
        float left = at.x, top = at.y;
        const float w = handle->GetOffsetWidth(), h = handle->GetOffsetHeight();
        // The handle is drawn scaled by its zoom about its centre.
        const float zoom = std::max(handle->GetAttribute("data-zoom", 1.0f), 0.1f);
        // A 200 px wide handle at zoom 0.5 is drawn 100 px wide, starting 50 px further right.
        left += (1 - zoom) * w * 0.5f;
        top += (1 - zoom) * h * 0.5f;
        const float scale = std::max(handle->GetAttribute("data-scale", 1.0f), 0.1f) * zoom;

        const bool team = isTeamHandle(handle);
        // The team's box may stand in a column that places and scales it
        // (the HUD's side column): it is measured as drawn.
        Rml::Rectanglef drawn{left, top, w, h};
        if (team && !Rml::Paint::elementScreenBox(handle, drawn)) drawn = {left, top, w, h};
        if (team) top = drawn.y;

        const bool inner = movesInnerPanel(doc);
        // An inner panel's transform is not part of its absolute offset, so it is taken off here.
        // With top 100, ratio 2 and an offset of 30 dp, a press at 180 is (180 - 100) / 2 - 30 =
        // 10 dp deep.
        const float offsetY = inner ? windowDragOffset(doc).y : 0.0f;
        const float depth = (*y - top) / ratio - offsetY;
        if (depth < 0) return false;
        // The team box has no title strip and can be taken at any depth.
        if (!team && depth > windowTitleBarHeight(doc) * scale) return false;
        if (hitsControl(hit, handle)) return false;

        // The press is accepted from here on; every refusal above leaves the drag empty.
        gDrag.document = doc;
        gDrag.pressX = *x;
        gDrag.pressY = *y;
        const float W = windowWidth / ratio, H = windowHeight / ratio;
        if (team) {
            // In such a column its "left" and "top" shift it from its place
            // there, in the column's dp. The bounds hold the box as drawn:
            // 40 dp of it stay on the screen, its top between the window's
            // top and 40 dp above the bottom.
            const float k = w > 0 && drawn.width > 0 ? drawn.width / w : 1.0f;
            gDrag.moved = handle;
            // At ratio 2 in a column drawn at 0.75, the unit is 1.5, so 30 px of travel make 20
            // dp.
            gDrag.unit = ratio * k;
            gDrag.start = {positionDp(handle, "left", ratio), positionDp(handle, "top", ratio)};
            const float minLeft = 40 * ratio - drawn.width;
            const float maxLeft = std::max(windowWidth - 40 * ratio, minLeft);
            const float maxTop = std::max(windowHeight - 40 * ratio, 0.0f);
            // Each limit is the start plus the distance the drawn box may still travel: from 60 px
            // to a least left of -120 px at unit 1.5 is -120 dp.
            gDrag.minX = gDrag.start.x + (minLeft - drawn.x) / gDrag.unit;
            gDrag.maxX = gDrag.start.x + (maxLeft - drawn.x) / gDrag.unit;
            gDrag.minY = gDrag.start.y - drawn.y / gDrag.unit;
            gDrag.maxY = gDrag.start.y + (maxTop - drawn.y) / gDrag.unit;
        } else {
            gDrag.unit = ratio;
            gDrag.start = windowDragOffset(doc);
            float baseX = left / ratio, baseY = top / ratio;
            // The base is the window's place at offset zero. A document's measured position
            // already holds its offset, an inner panel's does not.
            if (!inner) {
                baseX -= gDrag.start.x;
                baseY -= gDrag.start.y;
            }
            const float visW = scale * w / ratio;
            // For a window 300 dp wide at base 100 on a 1280 dp screen, x runs from -360 to 1140,
            // leaving 40 dp in view at either side.
            gDrag.minX = (40 - visW) - baseX;
            gDrag.maxX = std::max(W - 40, 40 - visW) - baseX;
            gDrag.minY = -baseY;
            gDrag.maxY = std::max(H - 40, 0.0f) - baseY;
        }
        return false;
    }
    if (phase == 1) {
        if (!gDrag.document) return false;
        const float ratio = std::max(dpRatio, 0.5f);
        if (!gDrag.started) {
            // Less than 6 dp of travel (12 px at ratio 2) remains a click. Once started, the drag
            // goes on even if the pointer comes back.
            if (std::hypot(*x - gDrag.pressX, *y - gDrag.pressY) < 6 * ratio) return false;
            gDrag.started = true;
        }
        // A window hidden in mid-drag ends the drag; this move still counts as taken.
        if (!gDrag.document->IsVisible()) {
            resetWindowDrag();
            return true;
        }
        // Measured from the press, not the last move, so clamping builds up no error: 60 px at
        // unit 2 from a start of 10 gives 40.
        float nx = (*x - gDrag.pressX) / gDrag.unit + gDrag.start.x;
        float ny = (*y - gDrag.pressY) / gDrag.unit + gDrag.start.y;
        // std::clamp requires its lower bound not to exceed the upper, so the limits are ordered
        // first.
        nx = std::clamp(nx, std::min(gDrag.minX, gDrag.maxX), std::max(gDrag.minX, gDrag.maxX));
        ny = std::clamp(ny, std::min(gDrag.minY, gDrag.maxY), std::max(gDrag.minY, gDrag.maxY));
        if (gDrag.moved)
            setPropertyDp(gDrag.moved, {nx, ny});
        else
            applyDocOffset(gDrag.document, {nx, ny});
        return true;
    }
    if (!gDrag.document) return false;
    // A press that never became a drag keeps its true release point.
    if (gDrag.started) {
        // The release lands where the press was, so no click fires elsewhere.
        *x = gDrag.pressX;
        *y = gDrag.pressY;
    }
    resetWindowDrag();
    return false;
}

// Has to run after documents are unloaded and before the next pointer move, since a move reads the
// dragged document.
void resetHiddenWindowOffsets() {
    auto& table = offsets();
    auto& seen = wasVisible();
    // Documents unloaded since the last frame leave the tables, so that a
    // stale pointer is never read.
    if (gContext) {
        // Run every frame: the loaded documents in a sorted list whose
        // buffer stays, not a set built anew (an allocation per document).
        static std::vector<Rml::ElementDocument*> live;
        live.clear();
        for (int i = 0; i < gContext->GetNumDocuments(); ++i) live.push_back(gContext->GetDocument(i));
        std::sort(live.begin(), live.end());
        // Compares addresses only and never reads through the pointer, which may be stale.
        auto isLive = [](Rml::ElementDocument* d) { return std::binary_search(live.begin(), live.end(), d); };
        for (auto it = table.begin(); it != table.end();) it = isLive(it->first) ? std::next(it) : table.erase(it);
        for (auto it = seen.begin(); it != seen.end();) it = isLive(it->first) ? std::next(it) : seen.erase(it);
        if (gDrag.document && !isLive(gDrag.document)) resetWindowDrag();
    }
    for (auto& [doc, offset] : table) {
        const bool visible = doc->IsVisible();
        auto it = seen.find(doc);
        // Acts only on the change from visible to hidden, so the window opens at its authored
        // place next time. The offset is written to an existing key, which keeps this loop over
        // the table valid.
        if (it != seen.end() && it->second && !visible && (offset.x != 0 || offset.y != 0))
            applyDocOffset(doc, {0, 0});
        seen[doc] = visible;
    }
}

} // namespace qz
