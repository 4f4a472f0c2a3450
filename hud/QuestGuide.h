#pragma once
// The quest guide: the HUD block listing the accepted quests, whose quest
// names, requirements and hand-in NPCs are links; its drag by the title.
#include <cstddef>
#include <string>

namespace qz {

class Game;
struct GuideLink;

// The colour of a quest colour index (truncated; below 0 white, above 8 black).
const char* questColour(double index);

// Adds the link to the guide's links and answers its button markup.
std::string guideLinkButton(Game& game, const GuideLink& link, const std::string& text, const std::string& colour);

// Acts on the guide link with that index; nothing for an index outside the list.
void guideLinkClick(Game& game, std::size_t index);

// Puts the guide's markup into the HUD when it changed since the last frame.
void refreshQuestGuideView(Game& game);

// Whether the point (pixels) lies on the guide's title, 6 dp around included.
bool hitGuideTitle(Game& game, float x, float y);
// Drags the guide by its title outside the editor: phase 0 press, 1 move,
// 2 release, pixels; true when the event is taken.
bool dragGuidePanel(Game& game, int phase, float x, float y);

}  // namespace qz
