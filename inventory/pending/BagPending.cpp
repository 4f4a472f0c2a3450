// Smallest forms of what the bag calls in code that other work provides.
#include "game/Game.h"
#include "inventory/Items.h"

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz {

void Game::renderBagSide() {}
void Game::renderBagOverlays() {}

bool isPetUsableItem(const nlohmann::json& item) {
    const std::string name = jsonString(item, "name");
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"mascote", "pet", "lealdade", "longevidade"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace qz
