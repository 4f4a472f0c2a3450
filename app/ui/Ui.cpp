/*
 * Owns the interface's context, fonts, images and render bridge, and connects them to SDL. init
 * builds them in dependency order and shutdown takes them apart in reverse. In each frame update
 * sets size and scale and lays the documents out, then render collects them and plays them through
 * the bridge. processEvent offers input to window dragging and then to the context, and its result
 * says whether the interface kept the event. The covering queries walk the same stacking order
 * that raiseDocument changes.
 */
#include "app/ui/Ui.h"

#include <algorithm>
#include <climits>

#include "app/render/Renderer.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "app/ui/UiRenderBridge.h"
#include "app/ui/WindowDrag.h"
#include "rml/paint/HitTest.h"
#include "rml/text/FontEngine.h"
#include "net/HttpClient.h"
#include "util/Files.h"

namespace qz {

namespace {

int zIndexOf(Rml::ElementDocument* doc) {
    // A value that does not start with a number, such as "auto", leaves end at the start and
    // counts as 0.
    std::string z = doc->GetProperty("z-index");
    char* end = nullptr;
    const long v = std::strtol(z.c_str(), &end, 10);
    // A document from the content server may name any number: held to int.
    return end == z.c_str() ? 0 : static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

struct Box {
    float x0, y0, x1, y1;
};

Box boxOf(Rml::ElementDocument* doc) {
    Rml::Vector2f o = doc->GetAbsoluteOffset();
    return {o.x, o.y, o.x + doc->GetOffsetWidth(), o.y + doc->GetOffsetHeight()};
}

// A box without area overlaps nothing.
bool overlaps(const Box& a, const Box& b) {
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x
    // 100 and one starting there are apart.
    return a.x0 < a.x1 && a.y0 < a.y1 && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether some shown box below `e` has an area over `b`. A full-window layer
// (toasts, announcements) is only a frame for what it shows: it covers
// nothing until one of its boxes does.
bool showsOver(Rml::Element* e, const Box& b) {
    for (int i = 0; i < e->GetNumChildren(); ++i) {
        Rml::Element* child = e->GetChild(i);
        if (!child || !child->IsVisible()) continue;
        Rml::Rectanglef r;
        if (Rml::Paint::elementScreenBox(child, r) && overlaps({r.x, r.y, r.x + r.width, r.y + r.height}, b))
            return true;
        // The search goes on below a child that misses the area, because its own children may be
        // placed outside its box. A hidden child was skipped above together with everything under
        // it.
        if (showsOver(child, b)) return true;
    }
    return false;
}

} // namespace

Ui::Ui() = default;

Ui::~Ui() { shutdown(); }

bool Ui::init(SDL_Window* window, Renderer& renderer, const std::string& dir) {
    // Makes a repeated init start from nothing; on a fresh object it finds nothing to release.
    shutdown();
    window_ = window;
    renderer_ = &renderer;
    uiDir = dir;
    // File names are appended directly to uiDir, so it must end in a separator. An empty directory
    // stays empty rather than turning into the root.
    if (!uiDir.empty() && uiDir.back() != '/' && uiDir.back() != '\\') uiDir += '/';
    const char* platform = SDL_GetPlatform();
    mobile_ = platform && (std::string(platform) == "Android" || std::string(platform) == "iOS");

    fonts_ = std::make_unique<Rml::FontEngine>();
    fontFamily = fonts_->loadInterfaceFonts(uiDir);
    // Missing fonts are only logged: initialisation goes on without them.
    if (fontFamily.empty()) SDL_Log("UI: nenhuma fonte da interface carregada");

    images_ = std::make_unique<UiImageStore>(uiDir);
    setActiveUiImageStore(images_.get());

    // Comes before the context is created, which is then given ratio_ at once instead of at the
    // first update.
    updateScale();
    context_ = Rml::CreateContext("main", {windowPixelWidth(), windowPixelHeight()}, fonts_.get());
    if (!context_) {
        SDL_Log("UI: contexto da interface não criado");
        return false;
    }
    context_->SetDensityIndependentPixelRatio(ratio_);
    context_->SetFileLoader([](const std::string& path, std::string& out) {
        // The interface directory may be a developer's checkout: links are fine there.
        const FileRead got =
            readRegularFile(path, out, {.maxBytes = HttpClient::kDefaultMaxBodyBytes, .links = FileLinks::Follow});
        if (got.unusable()) SDL_Log("UI: arquivo %s recusado (%s)", path.c_str(), got.reason.c_str());
        return got.ok();
    });
    // The callback holds a bare pointer to the store, so the context must go before images_ does;
    // shutdown keeps that order.
    UiImageStore* images = images_.get();
    context_->SetImageSizeQuery([images](const std::string& source, Rml::Vector2i& size) {
        return images->imageSize(source, size.x, size.y);
    });
    bridge_ = std::make_unique<UiRenderBridge>(renderer, *fonts_, *images_);
    setWindowDragContext(context_.get());
    return true;
}

// Runs from init as well as from the destructor, so every step has to cope with members that are
// already null.
void Ui::shutdown() {
    // Documents (and the listeners they own) go before the fonts they use.
    if (context_) setWindowDragContext(nullptr);
    if (context_) context_->UnloadAllDocuments();
    context_.reset();
    // These point to documents that were just unloaded, so they are cleared without being touched.
    dragPicture_ = nullptr;
    dragPictureOwner_ = nullptr;
    clearInnerRmlCache();  // its keys were elements of those documents
    bridge_.reset();  // releases glyph, gradient and image textures
    // The active store is global: it is cleared only while it is still this object's, so that a
    // store set by someone else stays.
    if (images_ && activeUiImageStore() == images_.get()) setActiveUiImageStore(nullptr);
    // The bridge was built on references to the images and the fonts, so both outlive it.
    images_.reset();
    fonts_.reset();
    frameDocuments_.clear();
    releaseSystemCursors();
    window_ = nullptr;
    renderer_ = nullptr;
}

int Ui::windowPixelWidth() const {
    // The renderer's size wins when it has one. Then comes the drawable size, then the window size
    // in points, and the result is at least 1 so that no one lays out or divides by an empty
    // window.
    if (renderer_ && renderer_->windowWidth > 0) return renderer_->windowWidth;
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 && window_) SDL_GetWindowSize(window_, &w, &h);
    return std::max(w, 1);
}

int Ui::windowPixelHeight() const {
    if (renderer_ && renderer_->windowHeight > 0) return renderer_->windowHeight;
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    if (h <= 0 && window_) SDL_GetWindowSize(window_, &w, &h);
    return std::max(h, 1);
}

void Ui::update() {
    ++layoutPasses_;  // counted without a context too: a wait on it must still end
    if (!context_) return;
    updateScale();
    context_->SetDimensions({windowPixelWidth(), windowPixelHeight()});
    context_->SetDensityIndependentPixelRatio(ratio_);
    if (dragPictureOwner_) {
        // A drag's picture goes with the window it began in.
        bool shown = false;
        // The owner is compared with the live documents before it is dereferenced. If its document
        // was closed, the pointer matches none of them and is never followed.
        for (int i = 0; i < context_->GetNumDocuments() && !shown; ++i)
            shown = context_->GetDocument(i) == dragPictureOwner_ && dragPictureOwner_->IsVisible();
        // Done before the context's update, so the picture is already hidden in this frame's
        // layout.
        if (!shown) setDragPictureOwner(nullptr);
    }
    context_->Update();
    updateCursor();
}

void Ui::render() {
    if (!context_ || !bridge_) return;
    // The list is a member, filled here and handed straight to the bridge.
    context_->RenderDocuments(frameDocuments_);
    bridge_->playDocuments(frameDocuments_);
}

void Ui::releaseTextures() {
    if (bridge_) bridge_->releaseTextures();
}

Rml::ElementDocument* Ui::loadDocument(const std::string& fileName) {
    Rml::ElementDocument* doc = context_ ? context_->LoadDocument(uiDir + fileName) : nullptr;
    if (!doc) SDL_Log("UI: falha ao carregar %s%s", uiDir.c_str(), fileName.c_str());
    return doc;
}

Rml::ElementDocument* Ui::dragPictureDocument() {
    // Loaded at the first request and kept until shutdown. A failed load leaves the pointer null,
    // so the next request tries again.
    if (!dragPicture_ && context_) {
        dragPicture_ = loadDocument("dragpicture.rml");
        if (dragPicture_) dragPicture_->Show();
    }
    return dragPicture_;
}

void Ui::setDragPictureOwner(Rml::ElementDocument* owner) {
    dragPictureOwner_ = owner;
    // Only letting go hides the picture. Setting an owner does not show it: showDragPicture writes
    // display itself after placing it.
    if (!owner && dragPicture_)
        if (Rml::Element* picture = dragPicture_->GetElementById("drag-picture")) picture->SetProperty("display", "none");
}

void Ui::showDocument(Rml::ElementDocument* document) {
    if (document) document->Show();
}

void Ui::showWindow(Rml::ElementDocument* document) {
    // A window that is already up keeps its place in the stack; bringing it forward takes an
    // explicit raiseDocument.
    if (!document || document->IsVisible()) return;
    document->Show();
    // Must follow Show, since raiseDocument ignores a hidden document.
    raiseDocument(document);
}

void Ui::hideDocument(Rml::ElementDocument* document) {
    if (document) document->Hide();
}

bool Ui::isDocumentVisible(Rml::ElementDocument* document) const {
    return document && document->IsVisible();
}

void Ui::raiseDocument(Rml::ElementDocument* document) {
    if (!context_ || !document || !document->IsVisible()) return;
    Rml::ElementDocument* top = nullptr;
    // The order runs from back to front, so the last match is the topmost. The drag picture is
    // left out, or no window would count as topmost while it is up.
    for (Rml::ElementDocument* d : context_->documentsInStackingOrder())
        if (d->IsVisible() && d != dragPicture_) top = d;
    // Being on top is not enough: a document that is there through another z-index is still
    // brought to 30, the level all raised windows share. On that level the latest one pulled
    // forward stands above the others, while a document with a higher z-index stays over them all.
    if (top == document && zIndexOf(document) == 30) return;
    document->SetProperty("z-index", "30");
    document->PullToFront();
}

bool Ui::isCovered(Rml::ElementDocument* document) {
    if (!context_ || !document) return false;
    bool above = false;
    Box mine = boxOf(document);
    for (Rml::ElementDocument* d : context_->documentsInStackingOrder()) {
        // Only documents that come after this one in the order are above it. A document missing
        // from the order is never reached and counts as uncovered.
        if (d == document) {
            above = true;
            continue;
        }
        if (!above || !d->IsVisible() || d == dragPicture_) continue;
        // A visible background covers with the document's whole box; a transparent document covers
        // only where one of its shown boxes does.
        if (overlaps(boxOf(d), mine) && (d->computed().backgroundColor.alpha > 0 || showsOver(d, mine))) return true;
    }
    return false;
}

namespace {

// The rows of the shown boxes below `e` that reach over `b` (each box taken
// whole as the first of its line that reaches it).
void rowsShownOver(Rml::Element* e, const Box& b, float& top, float& bottom, bool& any) {
    for (int i = 0; i < e->GetNumChildren(); ++i) {
        Rml::Element* child = e->GetChild(i);
        if (!child || !child->IsVisible()) continue;
        Rml::Rectanglef r;
        if (Rml::Paint::elementScreenBox(child, r) && overlaps({r.x, r.y, r.x + r.width, r.y + r.height}, b)) {
            // The first hit overwrites whatever the caller's variables held, and later ones widen
            // the span. `any` is shared over all documents, so the span grows across them.
            top = any ? std::min(top, r.y) : r.y;
            bottom = any ? std::max(bottom, r.y + r.height) : r.y + r.height;
            any = true;
            // Once a box counts, its children are not examined, so one that reaches beyond its
            // parent adds no rows.
            continue;
        }
        rowsShownOver(child, b, top, bottom, any);
    }
}

}  // namespace

// Gives one span from the highest to the lowest covering row, gaps included and not cut to the
// area: for rows 100 to 200, covers at 90 to 130 and 150 to 180 give 90 to 180. When nothing
// covers, the result is false and the two outputs are left as they were.
bool Ui::coveredRows(Rml::ElementDocument* document, float left, float top, float right, float bottom, float& coverTop,
                     float& coverBottom) {
    if (!context_ || !document) return false;
    const Box area{left, top, right, bottom};
    bool above = false, any = false;
    for (Rml::ElementDocument* d : context_->documentsInStackingOrder()) {
        if (d == document) {
            above = true;
            continue;
        }
        if (!above || !d->IsVisible() || d == dragPicture_) continue;
        const Box box = boxOf(d);
        if (!overlaps(box, area)) continue;
        if (d->computed().backgroundColor.alpha > 0) {
            coverTop = any ? std::min(coverTop, box.y0) : box.y0;
            coverBottom = any ? std::max(coverBottom, box.y1) : box.y1;
            any = true;
            continue;
        }
        rowsShownOver(d, area, coverTop, coverBottom, any);
    }
    return any;
}

bool Ui::isCoveredAt(Rml::ElementDocument* document, float x, float y) {
    if (!context_ || !document) return false;
    bool above = false;
    for (Rml::ElementDocument* d : context_->documentsInStackingOrder()) {
        if (d == document) {
            above = true;
            continue;
        }
        if (!above || !d->IsVisible() || d == dragPicture_) continue;
        Box o = boxOf(d);
        // The right and bottom edges are excluded, so a point on the border of two adjoining
        // documents belongs to one of them. This cheap test also spares the layout below for
        // documents elsewhere.
        if (!(x >= o.x0 && x < o.x1 && y >= o.y0 && y < o.y1)) continue;
        // Full-window overlays (toasts, announcements) take no pointer where
        // nothing of theirs is shown; only what would take the press covers.
        d->UpdateDocument();
        if (Rml::Paint::hitTest(d, {x, y}, nullptr)) return true;
    }
    return false;
}

Rml::Element* Ui::hoverElement() const { return context_ ? context_->GetHoverElement() : nullptr; }
Rml::Element* Ui::focusElement() const { return context_ ? context_->GetFocusElement() : nullptr; }

// The coordinates go in by reference and may come back changed, which the release in processEvent
// relies on. The phases are 0 for press, 1 for move and 2 for release.
bool Ui::windowDrag(int phase, float& x, float& y) {
    return dragWindowPointer(context_.get(), dpRatio(), static_cast<float>(windowPixelWidth()),
                             static_cast<float>(windowPixelHeight()), phase, &x, &y);
}

bool Ui::processEvent(const SDL_Event& e) {
    if (!context_) return false;
    Rml::Context& c = *context_;
    // SDL's mouse events carry no modifier state, so it is read from the keyboard here; the key
    // events below use the state stored with them.
    const int mods = toRmlModifiers(static_cast<Uint16>(SDL_GetModState()));
    // Buttons other than these three give -1: the pointer position is still updated, but the press
    // or release is not passed on and the event counts as not kept.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b == SDL_BUTTON_LEFT ? 0 : -1; };
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        // A window taken by its title strip follows the pointer; nothing
        // beneath sees the move.
        float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
        if (windowDrag(1, x, y)) return true;
        // The context's calls return true when the interface did not use the event, so each result
        // is inverted to mean "kept".
        return !c.ProcessMouseMove(e.motion.x, e.motion.y, mods);
    }
    case SDL_MOUSEBUTTONDOWN: {
        int b = button(e.button.button);
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        // The result is ignored on purpose: a press that takes hold of a window still goes to the
        // document beneath the pointer.
        if (b == 0) windowDrag(0, x, y);
        // The position goes first because the button call carries none and acts on whatever is
        // under the last known point.
        c.ProcessMouseMove(e.button.x, e.button.y, mods);
        return b >= 0 && !c.ProcessMouseButtonDown(b, mods);
    }
    case SDL_MOUSEBUTTONUP: {
        int b = button(e.button.button);
        // The release of a window's drag lands where its press was, so that
        // no click fires on what the window now stands over.
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        if (b == 0) windowDrag(2, x, y);
        // Uses x and y rather than the event's own fields, as windowDrag may have replaced them.
        c.ProcessMouseMove(static_cast<int>(x), static_cast<int>(y), mods);
        return b >= 0 && !c.ProcessMouseButtonUp(b, mods);
    }
    case SDL_MOUSEWHEEL: {
        // Fractional amounts from touchpads when SDL has them.
        float dy = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        // SDL: positive is away from the user (scroll up); the context: positive scrolls down.
        return dy != 0 && !c.ProcessMouseWheel(-dy, mods);
    }
    case SDL_KEYDOWN:
        return !c.ProcessKeyDown(toRmlKey(e.key.keysym.sym), toRmlModifiers(e.key.keysym.mod));
    case SDL_KEYUP:
        return !c.ProcessKeyUp(toRmlKey(e.key.keysym.sym), toRmlModifiers(e.key.keysym.mod));
    case SDL_TEXTINPUT:
        return !c.ProcessTextInput(e.text.text);
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) c.ProcessMouseLeave();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // SDL can send both events for one resize; the second pass only sets the same values
            // again.
            updateScale();
            c.SetDimensions({windowPixelWidth(), windowPixelHeight()});
            c.SetDensityIndependentPixelRatio(ratio_);
        }
        // Window events are never kept, so the rest of the program sees them too.
        return false;
    default:
        return false;
    }
}

Rml::Input::KeyIdentifier toRmlKey(SDL_Keycode key) {
    using namespace Rml::Input;
    // Letters, digits and function keys are mapped by their distance from the first, which needs
    // both enumerations to be consecutive there: SDLK_c is 2 past SDLK_a and gives KI_A + 2. SDL
    // names letter keys by their lower-case code, so Shift makes no difference.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyIdentifier>(KI_A + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyIdentifier>(KI_0 + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyIdentifier>(KI_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_UNKNOWN: return KI_UNKNOWN;
    case SDLK_SPACE: return KI_SPACE;
    case SDLK_BACKSPACE: return KI_BACK;
    case SDLK_TAB: return KI_TAB;
    case SDLK_RETURN: return KI_RETURN;
    case SDLK_RETURN2: return KI_RETURN;
    case SDLK_KP_ENTER: return KI_NUMPADENTER;
    case SDLK_ESCAPE: return KI_ESCAPE;
    case SDLK_PAGEUP: return KI_PRIOR;
    case SDLK_PAGEDOWN: return KI_NEXT;
    case SDLK_END: return KI_END;
    case SDLK_HOME: return KI_HOME;
    case SDLK_LEFT: return KI_LEFT;
    case SDLK_UP: return KI_UP;
    case SDLK_RIGHT: return KI_RIGHT;
    case SDLK_DOWN: return KI_DOWN;
    case SDLK_INSERT: return KI_INSERT;
    case SDLK_DELETE: return KI_DELETE;
    case SDLK_LSHIFT: return KI_LSHIFT;
    case SDLK_RSHIFT: return KI_RSHIFT;
    case SDLK_LCTRL: return KI_LCONTROL;
    case SDLK_RCTRL: return KI_RCONTROL;
    case SDLK_LGUI: return KI_LMETA;
    case SDLK_RGUI: return KI_RMETA;
    case SDLK_LALT: return KI_LALT;
    case SDLK_RALT: return KI_RALT;
    // A real key without a mapping is reported as KI_OTHER, apart from SDLK_UNKNOWN, which gives
    // KI_UNKNOWN.
    default: return KI_OTHER;
    }
}

int toRmlModifiers(Uint16 mod) {
    int m = 0;
    // Each KMOD mask covers the left and right key alike. Lock states such as Caps Lock are
    // dropped.
    if (mod & KMOD_CTRL) m |= Rml::Input::KM_CTRL;
    if (mod & KMOD_SHIFT) m |= Rml::Input::KM_SHIFT;
    if (mod & KMOD_ALT) m |= Rml::Input::KM_ALT;
    if (mod & KMOD_GUI) m |= Rml::Input::KM_META;
    return m;
}

} // namespace qz
