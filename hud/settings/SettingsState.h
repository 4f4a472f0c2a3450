#pragma once
// Client settings, the settings document, the language pack, shortcuts, toasts and failure messages.
#include <string>

namespace qz {

struct SettingsState {
    // The settings window: open flag, current tab (0..5, kept across
    // closing), and the flag that makes the next view rebuild the page and
    // the layout editor's panel.
    bool open = false;
    int tab = 0;
    bool editorViewDirty = false;
    // Last markup written into the editor's block-label overlay, and the key
    // (edited index, "#", name) of the layout-name field's current text.
    std::string framesMarkup;
    std::string nameFieldKey;

    // The service's copy of the settings: fetched on every entry into a
    // world; local changes go up once it has arrived and the upload is due.
    bool prefsReceived = false;
    bool uploadPending = false;
    double uploadDueAt = 0.0;

    // Pick mode of the shortcut keys: 0 none, 1 attack, 2 invite to the
    // group, 3 trade, 4 watch a battle; the next click on a player uses it.
    int pickMode = 0;
};

}  // namespace qz
