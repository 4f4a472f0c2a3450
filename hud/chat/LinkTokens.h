#pragma once
// Chat link tokens: plain-text references to items, pets, skills,
// achievements, replays and players inside chat texts, system texts and
// announcements. The builders write them, the parser reads one back, and
// windows attach one to an icon as its "data-link" attribute.
//
//   item    "[item:"  id ":" quality ":" label ["#" icon] "]"
//   pet     "[pet:"   id ":" quality ":" label ["#" icon] "]"
//   skill   "[skill:" id ":" quality ":" label ["#" icon] "]"
//   ach     "[ach:"   id ":" number ":" label "]"
//   replay  "[replay:" id ":" number ":" label "]"
//   player  "@player:" id "[" name "]"   ("@pid:" reads the same)
//
// A label part is 1 to 120 bytes without "]" (icon suffix included); a
// player name 1 to 80 bytes without "]". Builders clean labels to at most
// 80 bytes without "#", "[" or "]".
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace qz {

struct LinkToken {
    std::string kind;  // "item", "pet", "skill", "replay", "ach" or "player"
    std::int64_t id = 0;
    int quality = 0;  // 0 for a player
    std::string label;
    std::string icon;  // icon code, or empty
};

// Writes its arguments unchanged; an icon that is not an icon code is dropped.
std::string formatLinkToken(const char* kind, long long id, int quality, const std::string& label,
                            const std::string& icon);
// Empty when id is not above 0; a negative quality becomes 0, the label is cleaned.
std::string itemLinkToken(long long id, int quality, const std::string& label, const std::string& icon);
std::string skillLinkToken(long long id, int quality, const std::string& label, const std::string& icon);
// The token of an item or pet record; empty without a positive id or for a non-object.
std::string itemLinkTokenFromJson(const nlohmann::json& item);
std::string petLinkTokenFromJson(const nlohmann::json& pet);
// "@player:" id "[" cleaned name "]"; empty when id is not above 0.
std::string playerLinkToken(long long id, const std::string& name);
// Drops "#", "[" and "]", trims spaces (0x20 only), cuts to 80 bytes; the
// fallback when nothing is left.
std::string cleanLinkLabel(std::string label, const char* fallback);
// At least 6 bytes, all decimal digits.
bool isIconCode(const std::string& text);
// " data-link=\"<escaped token>\"", or empty for an empty token.
std::string dataLinkAttr(const std::string& token);
// True, with `out` written, only when the whole text is one mention or one
// bracket token (kinds in lower case); `out` is untouched otherwise.
bool parseLinkToken(const std::string& text, LinkToken& out);
// As parseLinkToken, for item tokens only.
bool parseItemLinkToken(const std::string& text, long long& id, int& quality, std::string& label, std::string& icon);
// Colour of a quality grade 0..6; "#e8d87c" for any other value.
const char* qualityColor(int quality);

}  // namespace qz
