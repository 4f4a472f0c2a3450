/*
 * Turns coordinates, texts and colours into RML strings, which the pen writers append to a
 * caller's buffer and the other functions return. Pen boxes go through originBoxStyle, which reads
 * the origin's current values, while textBlock places its box without a shift. Displayed text is
 * escaped here, but colour, alignment and extra style go in as given, so callers must pass
 * finished style values. A pen lacking a buffer or an origin writes nothing.
 */
#include "quests/record/MarkupPen.h"

#include "character/LayoutMarkup.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "game/SceneTypes.h"
#include "quests/QuestsState.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "world/WorldState.h"

namespace qz {

namespace {
// A missing coordinate counts as 0, so a default MarkupOrigin leaves boxes where they are.
float originX(const MarkupOrigin& o) { return o.x ? *o.x : 0.0f; }
float originY(const MarkupOrigin& o) { return o.y ? *o.y : 0.0f; }
}  // namespace

std::string originBoxStyle(const MarkupOrigin& origin, float x, float y, float w, float h) {
    return boxStyleFixed1(x + originX(origin), y + originY(origin), w, h);
}

void penText(const MarkupPen& pen, const std::string& text, float x, float y, float w, float h, float fontSize,
             const std::string& colour, const std::string& align) {
    if (!pen.out || !pen.origin) return;
    *pen.out += "<div class=\"tx\" style=\"" + originBoxStyle(*pen.origin, x, y, w, h) +
                " line-height:" + formatDp(h, 1) + "; font-size:" + formatDp(fontSize, 1) + "; color:" + colour +
                "; text-align:" + align + "; font-effect: shadow(1dp 1dp #000000);\">" + escapeRml(text) + "</div>";
}

std::string textBlock(const std::string& text, float x, float y, float w, float h, float fontSize,
                      const std::string& colour, const std::string& align, const std::string& extra) {
    return "<div class=\"tx\" style=\"" + boxStyleFixed1(x, y, w, h) + " line-height:" + formatDp(h, 1) +
           "; font-size:" + formatDp(fontSize, 1) + "; color:" + colour + "; text-align:" + align + ";" + extra +
           "\">" + escapeRml(text) + "</div>";
}

void penButton(const MarkupPen& pen, const std::string& label, const std::string& act, const std::string& id, float x,
               float y, float w, bool enabled) {
    if (!pen.out || !pen.origin) return;
    std::string& out = *pen.out;
    // Action and id stand as they are; only a quote or markup character inside one is
    // written as an entity, which the document decodes back, so it cannot end the
    // attribute and smuggle in another action.
    out += enabled ? "<button class=\"nbtn hit\" data-act=\"" + escapeRml(act) + "\" data-id=\"" + escapeRml(id) + "\""
                   : std::string("<button class=\"nbtn off\"");
    out += " style=\"" + originBoxStyle(*pen.origin, x, y, w, 22.0f) + "\">" + escapeRml(label) + "</button>";
}

void NpcPortrait::draw(float x, float y, float size) const {
    if (!out || !origin) return;
    *out += "<div class=\"area\" style=\"" + originBoxStyle(*origin, x, y, size, size) + "\"></div>";
    // Stays empty when the game, its world or quest state is missing, or when the NPC is not in
    // the scene or has no icon code. The letter is drawn in those cases.
    std::string path;
    if (game && game->world && game->questsState) {
        const auto& npcs = game->world->sceneNpcs;
        const auto it = npcs.find(game->questsState->npcId);
        if (it != npcs.end() && !it->second.iconCode.empty()) path = iconPath(it->second.iconCode);
    }
    // The picture sits 1 dp inside the frame on every side: at x 10 with size 40 it starts at 11
    // and is 38 wide.
    if (!path.empty()) {
        *out += "<img class=\"piece\" src=\"" + escapeRml(path) + "\" style=\"" +
                originBoxStyle(*origin, x + 1.0f, y + 1.0f, size - 2.0f, size - 2.0f) + "\"/>";
        return;
    }
    // The letter uses letterPen's own buffer and origin, so both must be set as well. Its font
    // follows the box: size 40 gives 18 dp.
    penText(letterPen, initial, x, y, size, size, 0.45f * size, "#ffe28a", "center");
}

}  // namespace qz
