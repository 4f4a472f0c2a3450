/*
 * Builds one line of memory figures from the texture atlases, the interface's image store and
 * render bridge, the documents, the sound cache and, under glibc, the allocator. All figures are
 * gathered first and then printed together; small helpers turn bytes into MB, walk the element
 * trees and break the picture atlas down by page. A part the game does not have shows as zero.
 */
#include "game/MemoryReport.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"
#include "app/ui/UiRenderBridge.h"
#include "assets/SoundState.h"
#include "game/Game.h"
#include "rml/Rml.h"

namespace qz {

namespace {

double mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The storage of the pages' textures (on a software rasteriser process
// memory too), which grows with the rows their images reach.
std::size_t atlasBytes(const TextureAtlas* atlas) { return atlas ? atlas->textureBytes() : 0; }

// Counts the element itself plus all its descendants by recursion, so a leaf gives 1. The element
// must not be null.
int countElements(Rml::Element* element) {
    int n = 1;
    for (int i = 0; i < element->GetNumChildren(); ++i) n += countElements(element->GetChild(i));
    return n;
}

// Per page of the pictures' atlas: the MB its storage holds, and the MB of
// the pictures on it and of those looked up in the last half minute.
std::string picturePages(Game& game) {
    const TextureAtlas* atlas = game.imageAtlas;
    if (!atlas) return "";
    const int pages = atlas->pageCount();
    std::vector<double> placed(static_cast<std::size_t>(pages), 0.0), recent(placed);
    for (const auto& [key, e] : game.images) {
        // State 2 is a ready picture; entries still loading or failed are left out.
        if (e.state != 2) continue;
        const int p = atlas->pageOf(e.sprite.page);
        // A negative page, once cast to an unsigned size, would index far outside both vectors.
        if (p < 0) continue;
        // Four bytes a pixel: a 200 by 200 picture counts as 160000 bytes, about 0.15 MB.
        const double bytes = 4.0 * e.sprite.width * e.sprite.height;
        placed[static_cast<std::size_t>(p)] += bytes;
        // The first test keeps out entries never used (lastUsed 0): in the game's first 30 seconds
        // the limit is negative and they would pass the second test.
        if (e.lastUsed > 0.0 && e.lastUsed > game.gameTime - 30.0) recent[static_cast<std::size_t>(p)] += bytes;
    }
    std::string out;
    for (int p = 0; p < pages; ++p) {
        char part[96];
        // Each page reads storage/placed/recent, with a space between pages.
        std::snprintf(part, sizeof part, "%s%.0f/%.1f/%.1f", p ? " " : "", mb(atlas->textureBytes(p)),
                      placed[static_cast<std::size_t>(p)] / 1048576.0, recent[static_cast<std::size_t>(p)] / 1048576.0);
        out += part;
    }
    return out;
}

}  // namespace

std::string memoryReport(Game& game) {
    const std::size_t atlases = atlasBytes(game.imageAtlas) + atlasBytes(game.skillAtlas) + atlasBytes(game.dyeAtlas);
    UiImageStore* images = game.ui ? game.ui->images() : nullptr;
    const UiRenderBridge* bridge = game.ui ? game.ui->bridge() : nullptr;
    int documents = 0, shown = 0, elements = 0;
    if (Rml::Context* context = game.ui ? game.ui->context() : nullptr) {
        documents = context->GetNumDocuments();
        for (int i = 0; i < documents; ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i)) {
                // Hidden documents count here too, as their elements stay in memory.
                elements += countElements(doc);
                if (doc->IsVisible()) ++shown;
            }
    }
    double heapUsed = 0, heapFree = 0, heapMapped = 0;
#if defined(__GLIBC__)
    // Outside glibc the three heap figures stay 0.
    const struct mallinfo2 heap = mallinfo2();
    heapUsed = mb(heap.uordblks);
    heapFree = mb(heap.fordblks);
    heapMapped = mb(heap.hblkhd);
#endif
    char line[800];
    // A line over 799 characters is cut, and the page list at its end is lost first.
    std::snprintf(line, sizeof line,
                  "atlas-pages=%.1f (pictures %.1f, effects %.1f, dyes %.1f) glyph-pages=%.1f ui-image-textures=%.1f ui-images-decoded=%.1f layer-textures=%.1f "
                  "documents=%d shown=%d elements=%d sounds=%.1f heap-used=%.1f heap-free=%.1f heap-mapped=%.1f picture-pages=[%s]",
                  mb(atlases), mb(atlasBytes(game.imageAtlas)), mb(atlasBytes(game.skillAtlas)), mb(atlasBytes(game.dyeAtlas)),
                  bridge ? mb(bridge->glyphPageBytes()) : 0.0, images ? mb(images->textureBytes()) : 0.0, images ? mb(images->decodedBytes()) : 0.0,
                  bridge ? mb(bridge->layerTextureBytes()) : 0.0, documents, shown, elements,
                  game.sound ? mb(game.sound->effects.cachedBytes()) : 0.0, heapUsed, heapFree, heapMapped,
                  picturePages(game).c_str());
    return line;
}

}  // namespace qz
