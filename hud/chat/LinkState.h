#pragma once
// Chat links: the link popup and its previews, the link and player menus, speech bubbles and name badges.
namespace qz {

struct LinkState {
};

}  // namespace qz
