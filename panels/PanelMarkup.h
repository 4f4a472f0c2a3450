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
// The markup with the "disabled" attribute in its first tag when `inert`: a
// control whose click has nothing to change in the state shown says so.
std::string markedInertIf(bool inert, std::string markup);
// The compact JSON text the tooltip keys hash (UTF-8 kept, no spaces).
std::string compactJson(const nlohmann::json& value);

// ---- boxes and images (BOX: boxStyle at scale 1) ----
// Classes and extra styles are literals and go in unchanged; image sources
// and texts are escaped.

// <img src="SRC" style="BOX"/>
std::string imgBox(const std::string& path, float x, float y, float w, float h);
// <img src="SRC" style="BOXEXTRA"/>; both names write the same markup.
std::string styledImgBox(const std::string& src, float x, float y, float w, float h, const std::string& extra);
std::string imgBoxStyle(const std::string& src, float x, float y, float w, float h, const char* extra);
// <div class="CLS" style="BOXEXTRA"></div>
std::string boxDivStyled(const char* cls, float x, float y, float w, float h, const std::string& extra);
// <div class="CLS" style="BOX"></div> under the names (and argument orders)
// the panels call it by.
std::string classBoxDiv(float x, float y, float w, float h, const char* cls);
std::string boxDiv(float x, float y, float w, float h, const char* cls);
std::string namedBoxDiv(const char* cls, float x, float y, float w, float h);
std::string exchangeBoxDiv(const char* cls, float x, float y, float w, float h);
std::string areaDiv(float x, float y, float w, float h);
// A panel frame: <div class="card CLS" style="BOXEXTRA"></div>.
std::string cardDiv(float x, float y, float w, float h, const char* cls, const std::string& extra);

// ---- buttons ----
// hitButton at scale 1 with the action first.
std::string hitButtonAt(const std::string& act, const std::string& id, float x, float y, float w, float h);
// A labelled button: a "btn CLS" label whose line height is the box height,
// then a click area over it unless the class is "off" or there is no action.
std::string cardButton(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                       const std::string& act, const std::string& id, float fontSize);
std::string labelButton(float x, float y, float w, float h, const std::string& cls, const std::string& label,
                        const std::string& act, const std::string& id, float fontSize);
// A tab: class "btn" with " tabon" when active and " hit" or " off"; a
// disabled tab carries the action "none".
std::string tabButton(float x, float y, float w, float h, const std::string& text, const std::string& act,
                      const std::string& id, bool enabled, bool active, float fontSize);

// ---- text labels ----
// One line of class "tx sh" (drop shadow), the line height the box height.
std::string shadowTextDiv(float x, float y, float w, float h, float fontSize, const char* colour,
                          const std::string& text, const char* align);
// One line of class "tx", the line height the box height, optionally bold.
std::string boldableTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                            const char* colour, const char* align, bool bold);
// textDiv of one line cut to the width w with "..." (a w of 0 or less: not
// cut, 200 dp wide); a line height of 0 or less becomes round(fontSize *
// 1.25 + 4); outline adds a dark 1 dp text outline.
std::string fitTextDiv(float x, float y, float w, float fontSize, const char* colour, const std::string& text,
                       const char* align, bool bold, float lineHeight, bool outline);
// <div class="tx CLS" style="BOX line-height:Hdp;EXTRA">text</div>
std::string txClassDiv(const std::string& text, float x, float y, float w, float h, const std::string& cls,
                       const std::string& extra);
// A "tx rt" block whose content is markup, inserted as it stands.
std::string richTextDiv(float x, float y, float w, float h, float fontSize, const char* colour,
                        const std::string& rml, const char* align, const char* extraStyle = "");

// ---- the monster card game ----
// The race's badge: its abbreviation on its colour ("?" on grey when unknown).
std::string raceBadge(int race, float x, float y, float w, float h, float fontSize);
// One card `w` wide (1.4 w high): rarity frame, portrait, race badge, the
// label (a copy count), name, attack and defence, and a veil when not owned.
// Stacked, attack and defence take a centred line each, for a face whose
// fonts are raised above what one shared line holds.
std::string cardFace(const nlohmann::json& card, float x, float y, float w, bool owned, const std::string& label,
                     bool stackedStats = false);

// Builders that share a name but not a markup across panels (`colorSpan`,
// `stateButton`, the guild's own one-line `fitTextDiv`) are not declared
// here: each panel keeps its own file-local, and the guild's lives with the
// guild panel.

// The markup with each "font-size:<n>dp" below `floorDp` raised to it: a
// panel whose builders keep small sizes writes its document readable.
std::string withFontFloor(const std::string& markup, float floorDp);

}  // namespace qz
