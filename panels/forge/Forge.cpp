// The Forge's object, its opening and the page arithmetic of its item blocks.
#include "panels/forge/Forge.h"

#include "game/Game.h"

#include <algorithm>

namespace qz {

Forge::Forge() = default;
Forge::~Forge() = default;

double Forge::now() const { return game ? game->gameTime : 0.0; }

void Forge::opened() {
    classPickOpen = false;
    recipeScroll = 0;
    listScroll = 0;
    craftSent = false;
    craftStart = -1;  // a craft whose reply never came is forgotten
    dragging = false;
    dragIndex = -1;
    hidePanelDragPicture(*this);
    reloadAll(true);
    askSealData();
    dirty = true;
}

int Forge::pageStart(const std::string& key, int count) {
    const int safeCount = std::max(count, 0);
    const int lastPage = safeCount <= kPageCells ? 0 : (safeCount + kPageCells - 1) / kPageCells - 1;
    int& page = bagPage[key];
    page = std::clamp(page, 0, lastPage);
    bagCount = count;
    return page * kPageCells;
}

}  // namespace qz
