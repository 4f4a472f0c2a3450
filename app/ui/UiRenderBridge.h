#pragma once
// Plays the document layer's display list into the sprite renderer: solid
// shapes with the white texture, glyphs from the font engine's pages, images
// from the interface image store, gradients from small ramp textures. Clips
// go to the renderer's clip rectangle, transforms to free-corner quads.
// A document whose commands stay the same from one frame to the next is
// painted once into a layer and then drawn from it as one quad a frame. One
// that changes keeps in layers the runs of commands it starts and ends with
// that did not change (its still background, frames, pictures and buttons),
// and, where some of its commands keep changing (a counter, a glow, moving
// sparks), the still runs between them too, each in a layer of its own; each
// frame draws those layers and plays only the commands between them.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/GpuTexture.h"
#include "app/render/Renderer.h"
#include "rml/core/Types.h"
#include "rml/paint/DisplayList.h"
#include "rml/text/FontEngine.h"

namespace qz {

class Renderer;
class UiImageStore;

class UiRenderBridge {
public:
    UiRenderBridge(Renderer& renderer, Rml::FontEngine& fonts, UiImageStore& images);
    ~UiRenderBridge();
    UiRenderBridge(const UiRenderBridge&) = delete;
    UiRenderBridge& operator=(const UiRenderBridge&) = delete;

    void play(const Rml::DisplayList& list);
    // The documents in order: each one unchanged since the last frame from
    // its layer, the others played as they are.
    void playDocuments(const std::vector<Rml::DocumentPaint>& documents);
    void releaseTextures();
    // Layers drawn in the last playDocuments: one for a document that held
    // still, more for one that changed.
    int layersDrawn() const { return layersDrawn_; }
    // Layers painted (again) in the last playDocuments.
    int layersPainted() const { return layersPainted_; }
    // Documents of the last playDocuments that changed and were drawn in
    // part from layers: the still commands they start or end with, or hold
    // between changing ones.
    int partlyLayered() const { return partlyLayered_; }
    // Commands of the last playDocuments drawn from layers, not played.
    int layeredCommands() const { return layeredCommands_; }
    // Bytes of the textures the documents' layers hold.
    std::size_t layerTextureBytes() const;
    // Bytes of the glyph pages: the font engine's copies and their textures.
    std::size_t glyphPageBytes() const;
    // The most the interface images' textures may hold beyond those on
    // screen; the least recently drawn go first (UiImageStore::trimTextures).
    // A few windows' worth: a window opened again reads its pictures back
    // from disk, while on a software rasteriser every texture kept is
    // resident memory for the rest of the session.
    static constexpr std::size_t kImageTextureBudget = std::size_t{16} << 20;
    void setImageTextureBudget(std::size_t bytes) { imageTextureBudget_ = bytes; }
    // Within the budget too, the textures of pictures that no frame drew in
    // this many frames (about 30 s at 60 frames a second, as the glyph
    // pages) and that no document on screen shows are let go: the pictures
    // of windows closed a while ago. So too the decoded pixels of pictures
    // not asked for in as many frames (preloaded for a window closed before
    // it drew them). Looked for every kImageIdleLookFrames.
    static constexpr std::uint64_t kImageTextureIdleFrames = 1800;
    static constexpr int kImageIdleLookFrames = 60;
    // The most the decoded pictures still waiting for their texture may
    // hold beyond those asked for in the last kDecodedKeepFrames frames
    // (UiImageStore::trimDecoded).
    static constexpr std::size_t kDecodedPictureBudget = std::size_t{8} << 20;
    static constexpr std::uint64_t kDecodedKeepFrames = 60;
    void setDecodedPictureBudget(std::size_t bytes) { decodedPictureBudget_ = bytes; }

private:
    struct ClipState {
        bool active = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const ClipState&) const = default;
    };

    // Transform, opacity and clip in force at a point of a display list.
    struct PlayState {
        std::vector<Rml::Matrix2f> transforms;
        std::vector<float> opacities;
        std::vector<ClipState> clips;
        bool operator==(const PlayState&) const = default;
    };

    // A still run of commands between changing ones, painted in a layer
    // under the state the commands before it left.
    struct Stretch {
        std::size_t begin = 0, end = 0;  // commands [begin, end) of the list last played
        bool painted = false;            // no picture of it was still loading
        PlayState before, after;
        GpuTexture texture;
        LayerArea area;
    };

    struct Layer {
        const void* document = nullptr;
        std::uint64_t version = 0;     // the commands last played
        int windowWidth = 0, windowHeight = 0;
        bool imagesPending = false;    // an image of that play was still loading
        bool painted = false;          // `texture` holds the first `prefix` commands
        bool used = false;             // seen in this frame
        std::vector<Rml::DisplayCommand> commands;  // those of `version`
        std::size_t prefix = 0;
        int stillFrames = 0;           // frames in a row its commands stayed the same
        int changes = 0;               // frames it changed since it last held still a while
        std::size_t headRun = 0;       // the still commands the last changing frame started with
        int headRunFrames = 0;         // changing frames in a row that started with just as many
        bool shortHead = false;        // `prefix` is too few commands to be kept for their count
        PlayState after;               // the state the first `prefix` commands leave
        GpuTexture texture;
        LayerArea area;
        // The last `tail` commands, painted under `tailBefore`.
        bool tailPainted = false;
        std::size_t tail = 0;
        PlayState tailBefore;
        GpuTexture tailTexture;
        LayerArea tailArea;
        // For each command of `commands`: in how many frames it changed
        // lately (up to 3) and how many frames it has held since.
        std::vector<std::uint8_t> changed;
        std::vector<std::uint16_t> quiet;
        // Still runs kept between the first `prefix` and the last `tail`
        // commands, in list order.
        std::vector<Stretch> stretches;
    };

    void fillRect(const Rml::Rectanglef& r, std::uint32_t colour);
    void fillRounded(const Rml::Rectanglef& r, const float radii[4], std::uint32_t colour);
    void border(const Rml::BorderCommand& cmd);
    void image(const Rml::ImageCommand& cmd);
    void gradient(const Rml::GradientCommand& cmd);
    // A textured quad cut to a rounded box (images with border-radius).
    void roundedQuad(const GpuTexture& tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1, std::uint32_t colour, const Rml::Rectanglef& shape, const float radii[4]);
    void glyphRun(const Rml::GlyphRunCommand& cmd);
    void resetState();
    // Plays commands [from, to) under the current state.
    void playRange(const Rml::DisplayList& list, std::size_t from, std::size_t to);
    // Draws the layer of a document's first commands and takes on the
    // state they leave.
    void drawHead(const Layer& layer);
    // Plays commands [from, end): those that changed, then the last `still`
    // ones (unchanged since the last frame) from a layer where that pays.
    // The first `same` commands are those of the last frame.
    void playTail(Layer& layer, const Rml::DisplayList& list, std::size_t from, std::size_t same, std::size_t still,
                  bool waiting);
    // Plays commands [from, to), drawing the still runs kept between them
    // from their layers and painting those worth a layer; `kept` commands
    // of the list come from other layers.
    void playMiddle(Layer& layer, const Rml::DisplayList& list, std::size_t from, std::size_t to, std::size_t kept,
                    bool paint);
    // Matches this frame's commands to the last frame's: which are the same,
    // which keep changing; the kept runs follow their commands or are given
    // up. Before `layer.commands` becomes the new list.
    void followChanges(Layer& layer, const std::vector<Rml::DisplayCommand>& commands, bool fresh,
                       std::size_t common, std::size_t commonTail);
    // Which commands are never kept in a layer now (`moving_`), and which of
    // them keep changing (`live_`).
    void markMoving(const Layer& layer, const std::vector<Rml::DisplayCommand>& commands);
    // Measures what each command fills on screen (`cover_`).
    void measureCover(const std::vector<Rml::DisplayCommand>& commands);
    // The screen pixels commands [from, to) fill, overlaps counted again.
    double covered(std::size_t from, std::size_t to) const;
    // Whether commands [from, to) hold a still run worth a layer: long
    // enough, or filling a large area.
    bool stillRun(std::size_t from, std::size_t to) const;
    // Gives the layer back; the run is marked empty, to be erased.
    void dropStretch(Stretch& s);
    void pushClip(const Rml::Rectanglef& r);
    void popClip();
    void applyClip();

    void quad(const GpuTexture& tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, std::uint32_t colour);
    // A flat shape given by four points (a triangle repeats its last point).
    void shape(Rml::Vector2f a, Rml::Vector2f b, Rml::Vector2f c, Rml::Vector2f d, std::uint32_t colour);
    // A one-pixel soft edge along a quarter ellipse (corner 0..3 clockwise
    // from top-left), from radius (rx, ry) to one pixel further (grow) or
    // closer to the centre, fading out; coloured per half like the border.
    void arcFringe(int corner, Rml::Vector2f centre, float rx, float ry, int segments, bool grow,
                   std::uint32_t firstHalf, std::uint32_t secondHalf);
    const GpuTexture& edgeRamp();
    std::uint32_t pack(const Rml::Colourb& c) const;
    const GpuTexture& glyphPage(int page);
    void syncGlyphPages();
    // The font engine's frame start, and the glyph textures it leaves unused.
    void beginGlyphFrame();
    const GpuTexture& gradientTexture(const Rml::Colourb& from, const Rml::Colourb& to, bool vertical);
    void trimImageTextures(const std::vector<Rml::DocumentPaint>& documents);

    Renderer& renderer_;
    Rml::FontEngine& fonts_;
    UiImageStore& images_;
    std::vector<GpuTexture> glyphPages_;
    std::unordered_map<std::uint64_t, GpuTexture> gradients_[2];  // horizontal, vertical
    std::vector<Rml::Matrix2f> transforms_;
    std::vector<float> opacities_;
    std::vector<ClipState> clips_;
    std::vector<Rml::GlyphQuad> glyphScratch_;
    GpuTexture edgeRamp_;
    std::vector<Layer> layers_;
    std::size_t imageTextureBudget_ = kImageTextureBudget;
    std::size_t decodedPictureBudget_ = kDecodedPictureBudget;
    int framesSinceIdleLook_ = 0;
    bool imagePending_ = false;  // set by image() when a picture is not ready yet
    int layersDrawn_ = 0;
    int partlyLayered_ = 0;
    int layeredCommands_ = 0;
    int layersPainted_ = 0;
    // For each command of the document being played: the same as in the
    // last frame; changing, now or again and again, or under a group that
    // is (never kept in a layer); changing again and again (`live`).
    std::vector<char> same_, moving_, live_;
    // The first and the last of the `live_` commands: the count and none
    // when there is none.
    std::size_t firstLive_ = 0, lastLive_ = 0;
    // Commands in still runs long enough for a layer between those two.
    std::size_t between_ = 0;
    // What commands [0, i) fill on screen, at i; and scratch for measuring it.
    std::vector<double> cover_;
    std::vector<Rml::Matrix2f> coverTransforms_;
    std::vector<std::array<float, 4>> coverClips_;
    std::vector<std::size_t> matched_;  // the last frame's index of each, or none
    std::vector<std::uint8_t> groups_;  // scratch: the groups open at a command
};

} // namespace qz
