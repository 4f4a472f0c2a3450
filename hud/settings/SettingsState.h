#pragma once
// Client settings, the settings document, the language pack, shortcuts, toasts and failure messages.
namespace qz {

struct SettingsState {
};

}  // namespace qz
