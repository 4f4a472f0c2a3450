#pragma once
// The preview card of a pet or monster record in the link popup's "lpet"
// box, and the animated pet image inside it ("ptip-body").
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// Keeps the record as the card on show, writes the card into "lpet" of the
// link popup document, chooses its tall or short layout, gives it its height
// ("424dp" or "386dp"), a border in the record's quality colour and shows it.
void openLinkPreview(Game& game, const nlohmann::json& record);
// The decorator ("image(<frame> contain center)") of the record's current
// idle frame, empty when it has no image; `scale` gets its display scale.
std::string npcIdleFrameSprite(Game& game, const nlohmann::json& record, const std::string& previous, float* scale);
// Sizes the card's image box from the scale.
void layoutPetTip(Game& game, Rml::ElementDocument* document, float scale);

}  // namespace qz
