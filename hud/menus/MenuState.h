#pragma once
// The menu screens: login, world list, character select and creation, saved accounts, the login side panel.
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct MenuState {
    // The status text last written into the login document. The one-byte
    // text 0x01 (no real status equals it) forces a rewrite at the next frame.
    std::string shownStatus;
    // The screen state and menu screen seen at the last rewrite of the login
    // document's visibility and enter button; 5 so that the first frame writes.
    int shownScreenState = 5;
    int shownMenuScreen = -1;
    // The HUD's world-switch window needs rebuilding.
    bool worldListDirty = false;
    // Its document ("worldswitch.rml"), loaded the first time it opens.
    Rml::ElementDocument* worldSwitchDoc = nullptr;
    // Game clock of the knock-out preview's start; negative when unset.
    double koPreviewStart = -1.0;
    bool koTexturesMade = false;
};

// Written into a remembered text to force its view to rewrite.
inline constexpr const char* kForceRewrite = "\x01";

}  // namespace qz
