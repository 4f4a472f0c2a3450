#pragma once
// The image cache, frame lists and motion tables, fashion frames, dye gradients and walk routes.
namespace qz {

struct ImageCacheState {
};

}  // namespace qz
