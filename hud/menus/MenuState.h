#pragma once
// The menu screens: login, world list, character select and creation, saved accounts, the login side panel.
namespace qz {

struct MenuState {
};

}  // namespace qz
