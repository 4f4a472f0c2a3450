#pragma once
// Image enhancement at the highest graphics quality: the clarity filter of
// the map background, the colour boost of selected images and the 2x
// enlargement of small sprites (AssetResult::upscale2x). Each works in place
// on premultiplied RGBA rows and may run on an asset worker thread.
#include <cstdint>
#include <functional>
#include <vector>

namespace qz {

class Game;

// Runs body(begin, end) over 0..n in up to four bands: the first on the
// calling thread, the others on short-lived threads, all joined before it
// returns. `hardwareThreads` is what the platform reports (0 = unknown).
void parallelRows(int n, const std::function<void(int, int)>& body);
void parallelRows(int n, const std::function<void(int, int)>& body, unsigned hardwareThreads);

// The clarity filter itself: local contrast against a 5 x 5 blurred
// luminance, saturation and contrast, then a gamma table. Nothing below
// quality 2, for images of 4 pixels or less either way, short buffers, and
// on map 301.
// `hardwareThreads` as parallelRows takes it.
void enhanceBackgroundPixels(std::vector<std::uint8_t>& pixels, int width, int height, int quality, int mapId,
                             unsigned hardwareThreads);
// The filter on the platform's threads, or, while backgrounds are kept, the
// kept result of the same pixels, size, quality and map.
void enhanceKeptBackground(std::vector<std::uint8_t>& pixels, int width, int height, int quality, int mapId);
// The same with the game's quality setting and current map.
void enhanceBackground(Game& game, std::vector<std::uint8_t>& pixels, int width, int height);
// Keeps the filtered backgrounds between games in this process: a game that
// enters a map another one entered before takes the result instead of
// filtering its background again (the pixels are compared whole). Off by
// default: a player's process makes one game. Turning it off lets the kept
// ones go.
void keepEnhancedBackgrounds(bool on);
// Saturation and contrast boost of every pixel with alpha 8 or more.
void vividImage(std::vector<std::uint8_t>& pixels);

}  // namespace qz
