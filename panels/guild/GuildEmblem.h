#pragma once
// Guild emblems as interface markup: tinted layer images of a classic emblem
// (an outline shape and a symbol in three colours) or one ready-made art
// picture, placed in a box or inline beside a name. The world scene and the
// buff list draw emblems with the last two functions.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

struct GuildEmblem;

// The Portuguese label of a shape, symbol or art id; any other text unchanged.
std::string emblemLabel(const std::string& key);
// "#RRGGBB" with each channel times the factor, truncated, printed lower case.
std::string scaleHexColor(const std::string& colour, float factor);
// webImage of the layer with " image-color:COLOUR;" as its extra style.
std::string tintedLayer(float x, float y, float w, float h, const std::string& name, const std::string& colour);
// <img src="web/NAME.png" style="BOXEXTRA"/>
std::string webImage(const std::string& name, float x, float y, float w, float h, const std::string& extra);
// The emblem's images, the box being the emblem's own area (86 x 100 of its
// 102 x 116 canvas for a classic one; an art overflows it by 6 %).
std::string guildEmblemLayers(const GuildEmblem& emblem, float x, float y, float w, float h);
// The same, first fitted into the box keeping the emblem's proportions.
std::string guildEmblemFitted(const GuildEmblem& emblem, float x, float y, float w, float h);
// guildEmblemFitted of the emblem object (read with its defaults).
std::string guildEmblemBox(const nlohmann::json& emblem, float x, float y, float w, float h);
// An inline block `height` dp high that does not push the following text aside.
std::string guildEmblemInline(const nlohmann::json& emblem, float height);

}  // namespace qz
