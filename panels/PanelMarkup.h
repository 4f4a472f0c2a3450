#pragma once
// Builders of the markup fragments panels write on every rebuild: placed
// boxes, transparent click areas, text labels and the attributes that make an
// element show an item tooltip ("data-tip") or act as an item link
// ("data-link"). Sizes are dp with two decimals; texts are escaped, action
// names, colours, alignments and extra styles go in unchanged (literals only).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "hud/chat/LinkTokens.h"

namespace qz {

// "left:Xdp; top:Ydp; width:Wdp; height:Hdp;" with every value times the scale.
std::string boxStyle(float x, float y, float w, float h, float scale);
std::string plainBoxStyle(float x, float y, float w, float h);
// boxStyle at scale 1, for panels laid out in dp that the hub scales as a whole.
std::string boxStyleUnscaled(float x, float y, float w, float h);
// A transparent button carrying data-act / data-id over the box.
std::string hitButton(float x, float y, float w, float h, const std::string& act, const std::string& id, float scale);
// A placed text label: one line centred by its box height unless wrap is set.
std::string textDiv(float x, float y, float w, float h, float fontSize, const char* color, const std::string& text,
                    const char* align, bool bold, float scale, bool wrap, const char* extraStyle);
// The chat link token of an item record (empty without a positive id).
std::string itemLinkFromJson(const nlohmann::json& item);
// The markup with the data-link attribute of the token in its first tag.
std::string withItemLink(std::string markup, const std::string& token);
// Escaped text with each newline written as "<br/>".
std::string nlToHtmlBr(const std::string& text);

// Inserts the attribute at the first space of markup that starts with "<"
// (right after the first tag name); anything else is returned unchanged.
std::string insertFirstTagAttr(std::string markup, const std::string& attribute);
// The compact JSON text the tooltip keys hash (UTF-8 kept, no spaces).
std::string compactJson(const nlohmann::json& value);


}  // namespace qz
