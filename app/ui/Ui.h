#pragma once
// The interface runtime: fonts, the document context, documents loaded by
// file name from the interface directory, input routing, the density
// independent pixel ratio, document stacking, interface images and the
// drawing of the documents through the sprite renderer. Main thread only.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/GpuTexture.h"
#include "rml/Rml.h"

namespace Rml {
class FontEngine;
}

namespace qz {

class Renderer;
class UiImageStore;
class UiRenderBridge;

struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;  // dp
};

class Ui {
public:
    Ui();
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Fonts, context, image pools and drawing. False (logged) when no
    // context could be made; the game then keeps to its own screens.
    bool init(SDL_Window* window, Renderer& renderer, const std::string& uiDir);
    void shutdown();
    // Once per frame: window size and ratio into the context, style and
    // layout of changed documents, the cursor.
    void update();
    // How many times update() has run, laying the documents out: a picture
    // a document names is asked for by the layout that first places it.
    std::uint64_t layoutPasses() const { return layoutPasses_; }
    // The renderer's hook: draws the visible documents.
    void render();
    // Mouse, wheel, keys and text input (positions in window pixels). True
    // when the interface consumed the event.
    bool processEvent(const SDL_Event& e);
    // Drops every texture (glyph pages, images); they are made again on use.
    void releaseTextures();

    // Loads the document hidden; null (logged "UI: falha ao carregar %s%s")
    // on failure or without a context.
    Rml::ElementDocument* loadDocument(const std::string& fileName);
    void showDocument(Rml::ElementDocument* document);
    // Shows a window the player opens. Shown from hidden it comes above every
    // window open at that moment: raised as by raiseDocument into the
    // windows' z-index, 30. One already shown keeps its place. What stays
    // over every window (dialogs, tooltips, toasts, popups, the loading
    // screen) has a larger z-index in its document, the HUD and the map
    // labels a smaller one.
    void showWindow(Rml::ElementDocument* document);
    void hideDocument(Rml::ElementDocument* document);
    bool isDocumentVisible(Rml::ElementDocument* document) const;
    // Puts a visible document on top: z-index 30 and pulled to the front,
    // unless it already is the topmost visible document of z-index 30.
    void raiseDocument(Rml::ElementDocument* document);
    // Another visible document above this one (higher z-index, or equal and
    // later in order) shows something over its box / takes the pointer at
    // the point (window pixels). A full-window layer with nothing shown over
    // the box does not cover it.
    bool isCovered(Rml::ElementDocument* document);
    bool isCoveredAt(Rml::ElementDocument* document, float x, float y);
    // The rows, in window pixels, within top..bottom that what the visible
    // documents above this one show over the columns left..right reaches:
    // the smallest top and largest bottom of those boxes. False when nothing
    // above reaches the area.
    bool coveredRows(Rml::ElementDocument* document, float left, float top, float right, float bottom, float& coverTop,
                     float& coverBottom);

    Rml::Context* context() const { return context_.get(); }
    // The document above every other that draws a drag's picture
    // (app/ui/DragPicture.h), loaded and shown on first use; null without a
    // context. It never covers another document nor takes the pointer.
    Rml::ElementDocument* dragPictureDocument();
    bool hasDragPictureDocument() const { return dragPicture_ != nullptr; }
    // The document whose drag the picture belongs to; null hides the
    // picture. The picture also goes, at update(), once that document is
    // hidden or unloaded.
    void setDragPictureOwner(Rml::ElementDocument* owner);
    Rml::ElementDocument* dragPictureOwner() const { return dragPictureOwner_; }
    Rml::Element* hoverElement() const;
    Rml::Element* focusElement() const;
    // The "cursor" property of the hovered element ("" when none).
    std::string hoverCursorName() const;

    // Pixels per dp: display scale x stage fit x mobile density x interface
    // scale; never 0.
    float dpRatio() const;
    // The smallest stage fit: 11 dp, the smallest text of the documents,
    // draws at 9 px in a window smaller than the stage.
    static constexpr float kMinStageFit = 9.0f / 11.0f;
    // How much of the 1280 x 720 dp stage the window holds, between
    // kMinStageFit and 2.
    float stageFit() const { return stageFit_; }
    // The window's display scale, 1 without a window or a positive value.
    float displayScale() const;
    SafeAreaInsets safeAreaInsets() const;
    // The interface scale setting (1 by default); takes effect at update().
    void setUiScale(float scale);
    float uiScale() const { return uiScale_; }

    Rml::FontEngine* fontEngine() const { return fonts_.get(); }
    UiImageStore* images() const { return images_.get(); }
    const UiRenderBridge* bridge() const { return bridge_.get(); }
    SDL_Window* window() const { return window_; }

    // The interface directory, ending with a separator.
    std::string uiDir;
    // The family of the interface font ("Verdana" or "DejaVu Sans"), empty when none.
    std::string fontFamily;
    // Large-screen fit divided by stage fit, at most 1 (kept by the scale computation).
    float contentFactor = 1.0f;

private:
    void updateScale();
    void updateCursor();
    // The title-strip drag of the windows (app/ui/WindowDrag.h) for one left
    // button event, before the documents see it; true when it took the event.
    bool windowDrag(int phase, float& x, float& y);
    int windowPixelWidth() const;
    int windowPixelHeight() const;

    SDL_Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Rml::FontEngine> fonts_;
    std::unique_ptr<Rml::Context> context_;
    std::unique_ptr<UiImageStore> images_;
    std::unique_ptr<UiRenderBridge> bridge_;
    Rml::ElementDocument* dragPicture_ = nullptr;
    Rml::ElementDocument* dragPictureOwner_ = nullptr;
    std::vector<Rml::DocumentPaint> frameDocuments_;  // reused every frame
    float uiScale_ = 1.0f;
    float stageFit_ = 1.0f;
    float ratio_ = 1.0f;
    bool mobile_ = false;
    std::uint64_t layoutPasses_ = 0;
};

// The cursor that the interface shows for every cursor name but "text";
// null gives the named system cursors back.
void setCustomCursor(SDL_Cursor* cursor);
SDL_Cursor* customCursor();
// The cursor shown for a cursor name: the custom one unless the name is
// "text", else the matching system cursor (null when the driver has none).
SDL_Cursor* uiCursorFor(const std::string& name);
// Frees the system cursors the runtime made (at shutdown).
void releaseSystemCursors();

// Maps an SDL key to the document layer's key identifier.
Rml::Input::KeyIdentifier toRmlKey(SDL_Keycode key);
int toRmlModifiers(Uint16 mod);

} // namespace qz
