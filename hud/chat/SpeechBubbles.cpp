// Speech-bubble markup and the name badges.
#include "hud/chat/SpeechBubbles.h"

#include <cmath>

#include "game/Game.h"
#include "hud/chat/LinkMarkup.h"
#include "panels/appearance/AppearanceState.h"

namespace qz {

namespace {

// Builds the markup strings for speech bubbles and name badges, keeping no state between calls.
// For a bubble, bubbleTheme reduces a style to one of these names, bubbleFrame turns the clock
// into a frame number, and speechBubbleRml joins both into the class list around the text.
constexpr const char* kThemes[] = {"flower", "rose", "skull", "scythe", "cannabis", "blood",
                                   "metal",  "wood", "vip",   "guild",  "boss"};
constexpr std::size_t kBubbleChars = 72;
constexpr double kBubbleFramesPerSecond = 12.0;
constexpr double kBubbleFrames = 8.0;

}  // namespace

std::string speechBubbleRml(const std::string& theme, const std::string& text, int frame) {
    std::string out = "<div class=\"sb t-" + theme;
    // A negative frame, as bubbleFrame returns for still themes, adds no frame class.
    if (frame >= 0) out += " f" + std::to_string(frame);
    out += "\"><div class=\"sbt\"/><div class=\"sbb\"/><div class=\"sbo top\"/><div class=\"sbo bot\"/><div class=\"sbx\">";
    out += linkTextRml(text, kBubbleChars, false, false);
    out += "</div></div>";
    return out;
}

std::string bubbleTheme(const Game& game, std::int64_t speakerId, const std::string& style) {
    std::string theme = style;
    // The player's own bubbles take the chosen balloon theme over the style passed in, unless none
    // is set.
    if (speakerId == game.player.id && game.appearanceState && !game.appearanceState->balloonTheme.empty())
        theme = game.appearanceState->balloonTheme;
    for (char& c : theme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == '_') c = '-';
    }
    for (const char* t : kThemes)
        if (theme == t) return theme;
    // Unknown names end here, so the result is one of the listed themes whatever came in.
    return "wood";
}

bool animatedBubbleTheme(const std::string& theme) {
    return theme == "rose" || theme == "skull" || theme == "scythe" || theme == "cannabis";
}

int bubbleFrame(const std::string& theme, double clock) {
    if (!animatedBubbleTheme(theme)) return -1;
    // Also covers NaN, which could not be converted to int below.
    if (!(clock > 0.0)) return 0;
    // A clock of 1.5 gives 18 steps, and 18 modulo 8 is frame 2. The remainder is taken as a
    // double, so a large clock cannot overflow the int.
    return static_cast<int>(std::fmod(std::floor(clock * kBubbleFramesPerSecond), kBubbleFrames));
}

std::string vipIconRml(int vipLevel) {
    if (vipLevel <= 0) return {};
    return "<img src=\"img/vip.png\" style=\"display: inline-block; width: 14dp; height: 14dp; vertical-align: -2dp; "
           "margin-right: 2dp;\"/>";
}

std::string fcBadgeRml(std::int64_t combatPower) {
    // The magnitude as unsigned: the lowest value has no positive counterpart.
    const std::uint64_t magnitude = combatPower < 0 ? 0u - static_cast<std::uint64_t>(combatPower)
                                                    : static_cast<std::uint64_t>(combatPower);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever the digits left are a multiple of three: 1234567 becomes
        // 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    // Added after grouping, so the sign is not counted as a digit: -123456 gives "-123.456".
    if (combatPower < 0) grouped.insert(0, "-");
    return "<img class=\"fce\" src=\"img/fc-l.png\"/><span class=\"fcm\"><span class=\"fck\">FC</span>" + grouped +
           "</span><img class=\"fce\" src=\"img/fc-r.png\"/>";
}

}  // namespace qz
