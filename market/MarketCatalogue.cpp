// The market catalogue: stand-in bodies until the rules land.
#include "market/MarketCatalogue.h"

#include "game/Game.h"
#include "market/MarketState.h"

namespace qz {

const char* const marketColors[9] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05",
                                     "#FF0000", "#33CCAA", "#33CCAA", "#FFAE17"};

void Game::buildMarketEntries() {
    marketState->catalogue.marketEntries.clear();
    marketState->marketDirty = true;
}

MarketPrice marketCurrency(const MarketEntry& entry) { return {entry.gold, "Ouro", "/assets/ui/currency_gold_all.png"}; }

double firstNumberOf(std::initializer_list<JsonKey>) { return 0.0; }
std::string firstTextOf(std::initializer_list<JsonKey>) { return {}; }
std::string marketCategoryOf(int, const std::string&, const std::string&, int) { return "treasure"; }
std::string foldAccents(const std::string& text) { return text; }
bool containsAny(const std::string&, std::initializer_list<std::string_view>) { return false; }

std::string Game::marketTipRml(const MarketEntry&) { return {}; }
void Game::shopHoverTip(Rml::ElementDocument*) {}
std::string tipLine(const std::string&, const std::string&) { return {}; }
void placeShopTip(Rml::ElementDocument*, int) {}
float shopPanelScale(float, float) { return 1.0f; }
void applyWinZoom(Rml::ElementDocument*, float scale, float& lastScale) { lastScale = scale; }
std::string intText(double) { return "0"; }
const char* marketTypeLabel(const std::string&) { return "Mercadoria"; }

}  // namespace qz
