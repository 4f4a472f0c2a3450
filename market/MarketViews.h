#pragma once
// Per-frame views of the casino and trade windows, and the markup of the
// market window's variable part.
#include <string>
#include <vector>

namespace qz {

class Game;
struct MarketEntry;

void syncTrade(Game& game);
void syncCasino(Game& game);

// What one rebuild of the market shows, chosen by the window's controller.
struct MarketPageView {
    int banner = -1;            // catalogue index of the banner entry, -1 for none
    int bannerCount = 0;        // banner candidates
    int bannerPosition = 0;     // the current candidate (its dot)
    std::vector<int> cards;     // catalogue indexes of the page, in order
    int pages = 1;              // pages shown, at least 1
};

// The whole variable markup of "market.rml" for that page.
std::string marketViewRml(Game& game, const MarketPageView& view);

// Piece builders; each appends to out. Lengths in dp.
void marketImage(std::string& out, const std::string& name, float left, float top, float width, float height);
void marketHit(std::string& out, const std::string& act, const std::string& id, float left, float top, float width,
               float height);
void marketTextDiv(std::string& out, const std::string& text, float left, float top, float width, float lineHeight,
                   float fontSize, const std::string& colour, const char* align, const char* cls = "");

// The price before the promotion when it is above the current one, else 0.
double marketOldPrice(const MarketEntry& entry);
// Appends part, after " · " when text is not empty.
void appendDotted(std::string& text, const std::string& part);
// Markup dropped, blanks collapsed and trimmed.
std::string plainText(const std::string& text);
// "Termina em 1d 2h" / "2h 5min" / "1min" until endMs (epoch ms); empty when past.
std::string endsInText(double endMs);
// Upper case of ASCII and of the two-byte Latin-1 letters of UTF-8.
std::string upperPt(const std::string& text);

}  // namespace qz
