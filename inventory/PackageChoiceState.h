#pragma once
// The package choice window: the contents a package lets the player choose
// from, the selection, and the turning preview of the highlighted content.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

// One content the player may choose from a package.
struct PackageOption {
    std::string label;
    std::string sub;           // sub text, also the tooltip's description
    std::string icon;          // icon path, or ""
    std::string resourceCode;  // costume figure to preview, or ""
    std::string badge;
    int colour = 0;
    int index = 0;  // sent back when this content is chosen
};

struct PackageChoiceState {
    Rml::ElementDocument* packageChoiceDocument = nullptr;  // loaded on first use and kept
    std::vector<PackageOption> packageOptions;
    std::map<std::string, nlohmann::json> packageTips;  // option position -> tooltip item
    std::int64_t packageItemId = 0;
    int packageSelected = -1;
    int packagePreviewed = 0;
    int packageFacing = 0;  // 0..7
    double packageClickTime = 0.0;
    double packageTurnTime = 0.0;
    double packageManualTurnTime = 0.0;
    int packageOpenCount = 0;
};

}  // namespace qz
