#pragma once
// Markup builders and JSON readers of the VIP panels. Their output is a
// contract with the style sheets of vip.rml, vipinfo.rml, vipshop.rml,
// gemx.rml and starx.rml: class names, attribute order and number format
// stay exactly as written here. Boxes are panel-local dp, numbers "%.2f".
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A labelled button; a disabled one has the class "btn off" and no action.
std::string vipButton(const std::string& text, float x, float y, float w, float h, const std::string& act,
                      const std::string& id, float fontSize, bool enabled);
// The close cross in the top right corner of a panel of that width.
std::string vipCloseButton(float panelWidth);
// "web/fv-" + name + ".png".
std::string vipWebImage(const std::string& name);
// A shadowed text label whose content is RML inserted as it is.
std::string vipShadowText(const std::string& rml, float x, float y, float w, float h, float fontSize,
                          const char* align);
// A text label of class "tx " + cls whose content is escaped.
std::string vipTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                       const char* color, const char* align, const char* cls);
std::string vipImgBox(const std::string& src, float x, float y, float w, float h);
// A member as display text: strings as they are, whole numbers as integers,
// other numbers with six decimals; anything else (or no member) empty.
std::string vipJsonText(const nlohmann::json& obj, const char* key);

struct VipLevel {
    const char* name;
    const char* colour;
};
// The nine membership levels, indexed by level (index 0 is unused).
extern const VipLevel vipLevelTable[10];

}  // namespace qz
