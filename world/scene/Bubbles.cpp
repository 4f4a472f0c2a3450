// Above every drawn player: its speech bubble while a local chat line lasts,
// or, after a long time without activity, a small animated "zz" bubble.
// Both are world labels anchored by their bottom edge.
#include "world/scene/ActorDrawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/core/Element.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "hud/images/BodyAnchors.h"
#include "hud/chat/SpeechBubbles.h"
#include "panels/appearance/DyePreview.h"
#include "panels/decorations/DecorationEffects.h"
#include "quests/sant/SantGear.h"
#include "world/scene/FrameSheets.h"
#include "world/scene/WorldFrame.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr double kDefaultIdleLimit = 600.0;

// The value is parsed on the first call and kept for the rest of the run. Trailing text is
// ignored, so "30abc" gives 30 seconds, while "abc", "-5" and "inf" fall back to 600.
double idleLimit() {
    static const double limit = [] {
        const char* v = testHooks().afkSeconds.get();
        if (!v || !*v) return kDefaultIdleLimit;
        char* end = nullptr;
        const double d = std::strtod(v, &end);
        return end != v && std::isfinite(d) && d > 0.0 ? d : kDefaultIdleLimit;
    }();
    return limit;
}


// Whether a chat line has anything to read: a line of blanks would be an
// empty balloon.
bool hasWords(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r'; });
}

}  // namespace

// Acts on the slot at labelsUsed - 1, so call it right after drawing the label it is meant for.
// With slot classes "bubble zz z0", passing "zz z1" stores "bubble zz z1" and gives the element
// "lb bubble zz z1".
void setLastLabelClass(Game& game, const std::string& classes) {
    WorldState& w = *game.world;
    if (!game.labelsDoc || w.labelsUsed == 0 || w.labelsUsed > w.labelSlots.size()) return;
    LabelSlot& slot = w.labelSlots[w.labelsUsed - 1];
    // The pool's own classes stay: they place the label in the layer.
    const std::string kind = slot.classes.substr(0, slot.classes.find(' '));
    const std::string wanted = kind + " " + classes;
    if (slot.classes == wanted || !slot.element) return;
    slot.classes = wanted;
    slot.element->SetClassNames("lb " + wanted);
}

void drawActorBubble(Game& game, const Actor& actor, float x, float y) {
    if (game.hud->uiHidden || game.world->outlinePass) return;
    const double clock = game.gameTime;
    const float dp = game.ui ? game.ui->dpRatio() : 1.0f;
    // Offsets below are multiplied by this, so they shrink as zoom grows: dp ratio 1 at zoom 2
    // gives 0.5. The lower bounds keep the divisor above zero.
    const float c = std::max(dp, 0.5f) / std::max(worldZoom(game), 0.01f);
    // Sway between -1 and 1, repeating about every 3.14 seconds; the id remainder shifts the phase
    // so neighbours need not bob in step.
    const float g = static_cast<float>(std::sin(static_cast<double>(std::llabs(actor.id % 7)) + clock * 2.0));
    ActorDrawState& draw = game.world->actorDraw;
    // Sweeps at most once a second while the clock runs forward. The second test catches a clock
    // that jumped back, which would otherwise delay sweeping until it caught up.
    if (clock >= draw.bubbleSweepAt || clock < draw.bubbleSweepAt - 1.0) {
        draw.bubbleSweepAt = clock + 1.0;
        std::erase_if(draw.bubbleMarkup, [clock](const auto& entry) {
            const double drawnAt = entry.second.drawnAt;
            return drawnAt < clock - 1.0 || drawnAt > clock;
        });
    }
    if (hasWords(actor.speechText) && clock < actor.speechUntil) {
        const std::string theme = bubbleTheme(game, actor.id, actor.dialogBalloonTheme);
        const bool animated = animatedBubbleTheme(theme);
        ActorDrawState::BubbleMarkup& cached = draw.bubbleMarkup[actor.id];
        cached.drawnAt = clock;
        if (cached.markup.empty() || cached.theme != theme || cached.text != actor.speechText) {
            cached.theme = theme;
            cached.text = actor.speechText;
            // Animated themes are built at frame 0, so the cached text survives frame changes; the
            // class set after drawing carries the current frame.
            cached.markup = speechBubbleRml(theme, actor.speechText, animated ? 0 : -1);
        }
        drawActorLabel(game, cached.markup, "bubble", x, y - 8.0f * c + 1.5f * c * g, 0xffffffffu, true, 1.0f);
        if (const int frame = bubbleFrame(theme, clock); frame >= 0)
            setLastLabelClass(game, "sb t-" + theme + " f" + std::to_string(frame));
        return;
    }
    draw.bubbleMarkup.erase(actor.id);
    // A negative idleSince means no idle time is being counted.
    if (actor.dead || actor.inBattle || actor.idleSince < 0.0 || clock - actor.idleSince < idleLimit()) return;
    drawActorLabel(game, "<div class=\"zz z0\">zz</div>", "bubble", x + 20.0f * c, y + 22.0f * c + 1.5f * c * g, 0xffffffffu,
                   true, 1.0f);
    // Each frame lasts 0.6 seconds: clock 1.3 gives 2, and 1.8 wraps to 0.
    const long long frame = static_cast<long long>(std::max(clock, 0.0) / 0.6) % 3;
    setLastLabelClass(game, "zz z" + std::to_string(frame));
}

}  // namespace qz
