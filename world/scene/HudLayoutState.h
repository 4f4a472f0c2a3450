#pragma once
// The HUD layout, the client settings document and its server copy, the cursor and the fallback screens.
namespace qz {

struct HudLayoutState {};

}  // namespace qz
