#pragma once
// The markup builders every view of the carved space uses (dp, scale 1).
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The smallest font the panel writes: it is shown at about one dp per pixel
// on the smallest screens, where a smaller text cannot be read.
inline constexpr float kPveMinFont = 9.0f;
inline float pveFont(float size) { return size < kPveMinFont ? kPveMinFont : size; }

// An empty box with a background, an optional border (nullptr: none) and
// rounded corners.
std::string pveBox(float x, float y, float w, float h, const char* background, const char* border, float radius);
// A framed button with its label; a disabled one is grey and has no click area.
std::string pveButton(float x, float y, float w, float h, const std::string& label, const std::string& act,
                      const std::string& id, bool enabled, bool active, float fontSize);
// The panel's standard card.
std::string pveCard(float x, float y, float w, float h);
// A text in its box at the panel's smallest legible size or larger, with an
// extra style text.
std::string pveLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                     const char* align, bool bold, const char* extra = "");
// A wrapping text whose newlines become line breaks.
std::string pveText(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text);
// The picture "web/pve-<name>.png" in the box, with an extra style text.
std::string pveImage(const std::string& name, float x, float y, float w, float h, const std::string& extraStyle);

// One pet square: its icon and level, framed gold when marked.
std::string pvePetCell(float x, float y, float size, const nlohmann::json* pet, bool marked);

}  // namespace qz
