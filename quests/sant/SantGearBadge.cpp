// The turning gear over the player while the automatic repair runs, with the
// time left (or "Pronto!") on a small pill under it. It is a label of the
// actor label layer, so it follows the camera like the names do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/Actor.h"
#include "game/Game.h"
#include "quests/QuestsState.h"
#include "quests/sant/SantGear.h"
#include "quests/sant/SantText.h"
#include "util/Format.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

constexpr std::uint32_t kSantGearColour = 0xffa6e9ffu;  // #ffe9a6, opaque; red in the lowest byte

}  // namespace

void santGearBadge(Game& game, const Actor& actor, bool isSelf, float x, float y) {
    const SantState& s = *game.questsState;
    if (!isSelf || &actor != &game.player || !s.santAuto || game.battleBusy() || game.world->outlinePass ||
        game.ownLookPreview)
        return;
    const double t = game.gameTime;
    y -= 6.0f;
    // Above the party leader's flag.
    if (actor.isPartyLeader) y -= 30.0f;
    // Never under this frame's decoration effects or title image.
    const ActorDrawState& draw = game.world->actorDraw;
    if (auto deco = draw.decorationTop.find(actor.id); deco != draw.decorationTop.end() && deco->second.second == t)
        y = std::min(y, deco->second.first - 4.0f);
    if (auto title = draw.titleTop.find(actor.id); title != draw.titleTop.end() && title->second.second == t)
        y = std::min(y, title->second.first + 10.0f);

    const double angle = std::fmod(t * 70.0, 360.0);
    const float bob = 2.0f * std::sin(2.2f * static_cast<float>(t));
    const double left = std::max(s.santAutoEnd - t, 0.0);
    const std::string text = left > 0 ? formatMinSec(left) : "Pronto!";
    const std::string markup =
        "<div style=\"display:block; position:relative; width:46dp; height:46dp; margin:0dp auto 0dp auto;\">"
        "<img src=\"img/sant-gear.png\" style=\"position:absolute; left:0; top:0; width:46dp; height:46dp; "
        "transform: rotate(" +
        formatFixed1(angle) +
        "deg);\"/></div><div style=\"display:inline-block; padding:0dp 7dp; height:15dp; line-height:15dp; "
        "border-radius:7dp; font-size:10.5dp; font-weight:bold; color:#ffe9a6; background-color:#140e06d0; "
        "border:1dp #e6c57499; font-effect:outline(1dp #000000);\">" +
        text + "</div>";
    drawActorLabel(game, markup, "sgear", x, y + bob, kSantGearColour, true, 1.0f);
}

}  // namespace qz
