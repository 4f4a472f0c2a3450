#pragma once
// Markup builders of the NPC shop window (positions in dp of its design space).
#include <string>
#include <vector>

namespace Rml {
class Element;
}

namespace qz {

struct MarketEntry;

// The smallest text the window writes, dp at scale 1: the window's scale
// grows until it reads at the floor.
inline constexpr float kNpcShopSmallestTextDp = 9.2f;

// Appends a text box: `text` escaped, one line of `height`, aligned.
void npcShopTextDiv(std::string& out, const std::string& text, float x, float y, float width, float height,
                    float fontSize, const std::string& colour, const std::string& align);
// Appends one of the window's pictures, "web/{name}.png".
void npcShopImage(std::string& out, const std::string& name, float x, float y, float width, float height);
// The first element, depth first from `element` itself, whose "data-act" and
// "data-id" (empty when absent) equal act and id; null when none.
Rml::Element* findActElement(Rml::Element* element, const std::string& act, const std::string& id);

// The page the window shows: the catalogue indexes that are listed (every
// entry but those of sale type 5), the page and scroll held to their ranges.
struct NpcShopPage {
    std::vector<int> list;
    int page = 0;
    int shownPages = 1;
    int count = 0;  // cards on this page
    float scroll = 0.0f;
    float scrollMax = 0.0f;
};
NpcShopPage npcShopPage(const std::vector<MarketEntry>& entries, int page, float scroll);
// The markup of the item list; the empty list says "Loja vazia." once the
// shop's document has arrived, and nothing before.
std::string npcShopGridRml(const std::vector<MarketEntry>& entries, const NpcShopPage& page, bool documentArrived);
// The pager and reload controls.
std::string npcShopPagerRml(int page, int shownPages);

}  // namespace qz
