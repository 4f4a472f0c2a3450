#pragma once
// What the inventory keeps between frames: the bag window and its prompts,
// the package choice window, the fly-to-bag effect with the delayed
// inventory reload it fires, and the item tooltip.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/AuxBagState.h"
#include "inventory/BagGrid.h"
#include "inventory/BagState.h"
#include "inventory/PackageChoiceState.h"
#include "panels/FlyToBag.h"

namespace Rml {
class Element;
class ElementDocument;
}

namespace qz {

struct InventoryState : BagState {
    using json = nlohmann::json;
    using Point = std::pair<float, float>;

    // Bag window (the shared members are in BagState).
    bool bagScriptDone = false;     // the scripted bag command ran
    bool marketBagRefresh = false;  // the market window re-reads the bag
    // The grid element and the cells last written into it.
    Rml::Element* gridElement = nullptr;
    std::vector<BagCellRml> gridShown;

    // Package-choice window.
    PackageChoiceState packageChoice;

    // Fly-to-bag effect.
    std::vector<FlyItem> flyActive;
    std::vector<FlyItem> flyPending;
    Rml::ElementDocument* flyDoc = nullptr;
    double flyStart = 0.0;
    Point flyFrom{0.0f, 0.0f};
    Point flyTo{0.0f, 0.0f};
    int flyShownMask = 0;
    std::map<std::int64_t, int> flyCounts;
    bool flyCountsValid = false;
    double flyNotBefore = 0.0;

    // Item tooltip: its document, loaded on first use, and the key of the
    // content shown (empty while hidden).
    Rml::ElementDocument* itemTipDoc = nullptr;
    std::string itemTipKey;

    // Auxiliary bag beside the bag window (its hover and open flag are in BagState).
    AuxBagState aux;
};

}  // namespace qz
