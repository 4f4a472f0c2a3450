#pragma once
// Free helpers of the world scene and the HUD code that the game core calls.
// The bodies here are the smallest ones their callers can rely on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/SceneTypes.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

class Ui;

// Shows or hides a document; nothing for a null one.
void showIf(Ui& ui, Rml::ElementDocument* doc, bool shown);
// "Versão " + build number, or "Versão dev" (world/env/VersionLabel.cpp).
std::string versionLabel();
// The same for a given build number.
std::string versionLabelFor(std::int64_t buildNumber);
// Fills one state of a motion set from the entry's member of that name.
void readMotionDirections(const nlohmann::json& entry, const std::string& stateName,
                          std::array<std::vector<std::string>, 8>& state);
// The 8-way facing of a movement vector; the current facing for a zero vector.
int facingFromDelta(float dx, float dy, int current);
// Resets the interface zoom of hidden documents (per frame).
void resetHiddenZoom();

}  // namespace qz
