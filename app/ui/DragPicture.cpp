/*
 * Keeps one shared picture element, in a document that Ui owns, following whichever document's
 * drag holds it. showDragPicture claims the element by recording the owner in Ui and then writes
 * its source, size, opacity and place. Moving and hiding go through ownedBy first, so a call from
 * any other document changes nothing. showDragPictureIn converts a point inside a scaled frame to
 * window dp and hands it on.
 */
#include "app/ui/DragPicture.h"

#include <cstdio>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"

namespace qz {
namespace {

constexpr const char* kId = "drag-picture";

std::string fixed2(float v, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%s", static_cast<double>(v), unit);
    return buf;
}

// The picture when that owner's drag holds it.
Rml::Element* ownedBy(Ui* ui, Rml::ElementDocument* owner) {
    // hasDragPictureDocument is asked before dragPictureElement, which would otherwise load the
    // document just to answer a move or a hide.
    if (!ui || !owner || !ui->hasDragPictureDocument() || ui->dragPictureOwner() != owner) return nullptr;
    return dragPictureElement(ui);
}

}  // namespace

Rml::Element* dragPictureElement(Ui* ui) {
    Rml::ElementDocument* doc = ui ? ui->dragPictureDocument() : nullptr;
    return doc ? doc->GetElementById(kId) : nullptr;
}

void showDragPicture(Ui* ui, Rml::ElementDocument* owner, const std::string& source, float left, float top,
                     const DragPictureLook& look) {
    // The owner is tested first, so a call without one does not load the picture's document.
    Rml::Element* picture = owner ? dragPictureElement(ui) : nullptr;
    if (!picture) return;
    ui->setDragPictureOwner(owner);
    // The source is written only when it differs, so repeated calls for one drag leave the
    // attribute alone.
    if (picture->GetAttribute("src", std::string()) != source) picture->SetAttribute("src", source);
    Rml::ElementDocument* doc = picture->GetOwnerDocument();
    setPropertyById(doc, kId, "width", fixed2(look.width, "dp"));
    setPropertyById(doc, kId, "height", fixed2(look.height, "dp"));
    setPropertyById(doc, kId, "opacity", fixed2(look.opacity, ""));
    // Works only because the owner was set above: moveDragPicture ignores a document that does not
    // hold the picture.
    moveDragPicture(ui, owner, left, top);
    setPropertyById(doc, kId, "display", source.empty() ? "none" : "block");
}

void showDragPictureIn(Ui* ui, Rml::Element* frame, const std::string& source, float left, float top,
                       const DragPictureLook& look) {
    if (!ui || !frame) return;
    Rml::Rectanglef box;
    const float width = frame->GetOffsetWidth();
    // A frame with no width would make the division below meaningless; the negated test also turns
    // away NaN.
    if (!Rml::Paint::elementScreenBox(frame, box) || !(width > 0.0f)) return;
    const float d = ui->dpRatio();
    // Window pixels per frame pixel: what the frame's transforms make of it.
    const float scale = box.width / width;
    DragPictureLook drawn = look;
    drawn.width *= scale;
    drawn.height *= scale;
    // The box is in window pixels, hence the division by the dp ratio, while left and top are
    // already dp and need only the scale. With a frame 400 wide drawn 600 wide, the scale is 1.5;
    // at ratio 2, box.x 300 and left 10 give 300 / 2 + 10 * 1.5 = 165 dp, and a 32 dp look becomes
    // 48.
    showDragPicture(ui, frame->GetOwnerDocument(), source, box.x / d + left * scale, box.y / d + top * scale, drawn);
}

void moveDragPicture(Ui* ui, Rml::ElementDocument* owner, float left, float top) {
    Rml::Element* picture = ownedBy(ui, owner);
    if (!picture) return;
    Rml::ElementDocument* doc = picture->GetOwnerDocument();
    setPropertyById(doc, kId, "left", fixed2(left, "dp"));
    setPropertyById(doc, kId, "top", fixed2(top, "dp"));
}

void hideDragPicture(Ui* ui, Rml::ElementDocument* owner) {
    // Clearing the owner also sets the element's display to none, inside setDragPictureOwner.
    if (ownedBy(ui, owner)) ui->setDragPictureOwner(nullptr);
}

Rml::ElementDocument* dragPictureShownFor(Ui* ui) {
    if (!ui || !ui->hasDragPictureDocument()) return nullptr;
    Rml::Element* picture = dragPictureElement(ui);
    // A drag with an empty source still has its owner but display none, so it counts as not shown.
    return picture && picture->GetLocalProperty("display") == "block" ? ui->dragPictureOwner() : nullptr;
}

}  // namespace qz
