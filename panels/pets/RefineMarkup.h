#pragma once
// The markup builders of the refine panel's views and bag picker: text
// labels, rich text, notes, coloured spans and buttons, positioned in dp
// relative to the panel.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A one-line label of class "t"; the text is escaped.
std::string refineLabel(const std::string& text, float x, float y, float w, float h, float fontSize,
                        const char* colour, const char* align, bool bold);
// A wrapping bold text of class "tw" holding the given markup as it stands.
std::string refineRichText(const std::string& rml, float x, float y, float w, float h, float fontSize,
                           const char* colour, const char* align);
// The grey note of an empty information box, centred in it.
std::string refineEmptyNote(const std::string& text, float x, float y, float w, float h);
std::string refineColourSpan(const char* colour, const std::string& text);
// A button: a style word beginning with "b" is a toggle ("b", "b on"),
// anything else a main button ("red", "off", or plain when empty).
std::string refineButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                         float w, const std::string& style, float h);
std::string refineItemName(const nlohmann::json& item);
int refinePetLevel(const nlohmann::json& pet);
// A design height of the left-hand area in panel dp.
float refineLayoutY(float y);

}  // namespace qz
