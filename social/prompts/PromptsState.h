#pragma once
// The team teleport and toll prompts, the intimacy and speaker prompts and
// the pinned super-speaker broadcast.

namespace qz {

struct PromptsState {};

}  // namespace qz
