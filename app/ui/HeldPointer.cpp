#include "app/ui/HeldPointer.h"

#include <utility>

#include "rml/Rml.h"

namespace qz {

namespace {

void holdDocument(Rml::ElementDocument* document, bool hold) {
    if (document) document->SetProperty("pointer-events", hold ? "auto" : "none");
}

bool isHeld(const HeldPointer& route) { return route.held && route.held(); }

// One listener per event type, owned by the document it listens on.
class HeldPointerListener final : public Rml::EventListener {
public:
    HeldPointerListener(Rml::ElementDocument* document, std::shared_ptr<HeldPointer> route, int phase)
        : document_(document), route_(std::move(route)), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        // Only the left button presses and lets go.
        if (phase_ != 1 && event.GetParameter("button", 0) != 0) return;
        const float x = event.GetParameter("mouse_x", 0.0f), y = event.GetParameter("mouse_y", 0.0f);
        if (phase_ == 2) {
            // A drop looks up what lies under the point: the held document
            // must not stand in front of it.
            holdDocument(document_, false);
            document_->UpdateDocument();
        }
        route_->seenX = x, route_->seenY = y;
        if (route_->handle) route_->handle(phase_, x, y);
        if (phase_ != 1) route_->pressFromWindow = phase_ == 0 && isHeld(*route_);
        holdDocument(document_, isHeld(*route_));
    }
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Rml::ElementDocument* document_;
    std::shared_ptr<HeldPointer> route_;
    int phase_;
};

}  // namespace

void routeHeldPointer(Rml::ElementDocument* document, std::shared_ptr<HeldPointer> route) {
    if (!document || !route || !document->GetAttribute("data-held-pointer").empty()) return;
    document->SetAttribute("data-held-pointer", "1");
    for (int phase = 0; phase < 3; ++phase)
        document->AddEventListener(phase == 0 ? "mousedown" : phase == 1 ? "mousemove" : "mouseup",
                                   new HeldPointerListener(document, route, phase));
}

void keepHeldPointer(Rml::Context* context, Rml::ElementDocument* document, HeldPointer& route) {
    if (route.pressFromWindow && isHeld(route) && context) {
        // A window above this one took the pointer's moves (an item dragged
        // onto it): the handler follows the pointer to where it is now.
        const Rml::Vector2i at = context->GetMousePosition();
        const float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
        if ((x != route.seenX || y != route.seenY) && route.handle) {
            route.seenX = x, route.seenY = y;
            route.handle(1, x, y);
        }
        if (isHeld(route) && !context->LeftButtonHeld()) {
            // The interface saw the press end on a window above this one,
            // which kept the release: it ends here, where it was let go.
            route.pressFromWindow = false;
            holdDocument(document, false);
            if (document) document->UpdateDocument();
            if (route.handle) route.handle(2, x, y);
        }
    }
    if (!isHeld(route)) route.pressFromWindow = false;
    holdDocument(document, isHeld(route));
}

}  // namespace qz
