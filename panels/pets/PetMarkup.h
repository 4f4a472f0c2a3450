#pragma once
// Builders of the pet window's markup: placed buttons, value and caption
// labels, text boxes and pieces of window art, each appended to the markup
// being built; and the colour of a pet's quality. Positions are dp inside
// the window's 526 x 410 design space.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The value with `precision` decimals when it is not whole (off by more than
// 1e-6), else its rounded integer: 5 for 5.0, 5.3 for 5.26 at precision 1.
std::string numText(double value, int precision);
// "%.2f" of the value followed by "dp".
std::string dpText(double value);

// A self-closed button of classes "btn hit" (the class gives its height),
// 2 dp larger than the box on each side; act and id go in unchanged.
void petBtn(std::string& out, const char* act, const std::string& id, double left, double top, double width);
// A label of class "val" (a value) or "lbl" (a caption); the text goes in
// unchanged.
void petValDiv(std::string& out, double left, double top, double width, const std::string& text);
void petLblDiv(std::string& out, double left, double top, double width, const std::string& text);
// A text box of class "tx" whose line height is its height; the text is
// escaped; `extraStyle` (a literal starting with a space) ends the style.
void petTextDiv(std::string& out, double left, double top, double width, double height, double fontSize,
                const char* colour, const char* align, const std::string& text, const char* extraStyle);
// The window art "web/NAME.png" as an image of class "piece".
void petPieceImg(std::string& out, const char* name, double left, double top, double width, double height);
// A transparent click area of class "hit"; the id is escaped.
void petHitButton(std::string& out, const char* act, const std::string& id, double left, double top, double width,
                  double height);

// The colour of the pet's name by its quality, or by its growth when the
// record has no quality.
std::string petQualityColor(const nlohmann::json& pet);

}  // namespace qz
