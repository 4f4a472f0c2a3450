// Decoration effects on characters in the world: the layers of the shown
// decorations behind and in front of the body, the head layer centred above
// the drawn head, and the own character's walking trail.
#include "panels/decorations/DecorationEffects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/decorations/DecorationsState.h"

namespace qz {

namespace {

// Every box and frame is drawn at the character scale.
constexpr float kScale = 1.1f;
constexpr std::uint32_t kOpaque = 0xffffffffu;
constexpr double kFramesPerSecond = 24.0;
// An emission interval of 0.25 s and a life of 1.25 s keep about five puffs alive during a steady
// walk.
constexpr double kPuffEvery = 0.25;
// At 24 frames a second this life spans 30 frames, so an effect of that length plays once. A
// longer one is cut short, and a shorter one holds its last frame.
constexpr double kPuffLife = 1.25;

// Indexed by slot - 1, in unscaled units. Negative dy reaches upward because screen y grows
// downward.
const DecoSlotBox kSlotBoxes[4] = {{-43, -130, 86, 68}, {-95, -150, 192, 194}, {-70, -70, 120, 145}, {-113, -99, 225, 181}};

// `row` points into the static decorationTable, so it stays valid for the whole run.
struct Shown {
    const DecoDef* row;
    int level;
};

// One layer: the whole frame at (left, top) at the character scale, cut to
// the clip box.
void drawLayer(Game& game, const Sprite& s, float left, float top, float clipW, float clipH) {
    // The sprite keeps its own size and is not stretched to the box. The clip only cuts what
    // sticks out to the right or below.
    drawClippedSprite(game, s, left, top, kScale * static_cast<float>(s.sourceWidth),
                      kScale * static_cast<float>(s.sourceHeight), kOpaque, left, left + clipW, top, top + clipH);
}

bool drawable(const Sprite* s) { return s && s->sourceWidth > 0 && s->sourceHeight > 0; }

// Emits, expires and draws the puffs in that order. The state holds a single puff list, so this
// works for one actor only.
void trail(Game& game, const Actor& actor) {
    DecorationsState& st = *game.decorationsState;
    const double now = game.gameTime;
    for (const ActorDecoration& d : actor.decorations) {
        const DecoDef* row = decorationById(d.decoId);
        if (!row || row->slot != 3) continue;
        // Show level 2 gives index 3, the third cell of the row. A level of 0 gives -1 and so an
        // empty code, which leaves no puff.
        const std::string code = decoLevelCode(*row, 2 * d.showLevel - 1);
        if (!code.empty() && actor.moving && now - st.trailLastEmit >= kPuffEvery) {
            // The spot is fixed at birth, so the puff stays behind as the actor walks on. The
            // offsets are slot 3's scaled box corner: 1.1 * (-70 + 12) = -63.8 and 1.1 * -70 =
            // -77. The code is stored too, so a live puff keeps its effect when the decoration
            // changes.
            st.trail.push_back({actor.x - 63.8f, actor.y - 77.0f, now, code});
            st.trailLastEmit = now;
        }
        // Only the first slot 3 decoration counts, even when it emitted nothing this time.
        break;
    }
    // Runs whether or not the actor still wears a trail, so leftover puffs fade out after it is
    // taken off.
    st.trail.erase(std::remove_if(st.trail.begin(), st.trail.end(),
                                  [now](const DecoTrailPuff& p) { return now - p.bornAt >= kPuffLife; }),
                   st.trail.end());
    const DecoSlotBox& box = kSlotBoxes[2];
    for (const DecoTrailPuff& p : st.trail) {
        // The frame comes from the puff's own age: 0.5 s gives frame 12. Without wrapping, ages
        // past the end stay on the last frame.
        const Sprite* s = game.decoFrame(p.code, static_cast<int>((now - p.bornAt) * kFramesPerSecond), false);
        if (drawable(s)) drawLayer(game, *s, p.x, p.y, kScale * box.w, kScale * box.h);
    }
}

}  // namespace

// An empty cell means no layer. Row 14 holds "0" in its first cell, which decoLevelCode treats the
// same way, so at level 1 it has only a back half. The drawing code reads the even cells for slot
// 2 alone.
const DecoDef decorationTable[20] = {
    {1, 1, {"2080130102031", "", "2080130102035", "", "2080130102040", ""}},
    {2, 2, {"2080130102032", "", "2080130102032", "2080130102041", "2080130102036", "2080130102041"}},
    {3, 3, {"2080130102033", "", "2080130102037", "", "2080130102042", ""}},
    {4, 4, {"2080130102034", "2080130102034", "2080130102039", "2080130102039", "2080130102043", "2080130102043"}},
    {5, 1, {"2080130102019", "", "2080130102023", "", "2080130102027", ""}},
    {6, 2, {"2080130102020", "", "2080130102020", "2080130102024", "2080130102028", "2080130102024"}},
    {7, 3, {"2080130102021", "", "2080130102025", "", "2080130102029", ""}},
    {8, 4, {"2080130102022", "2080130102022", "2080130102026", "2080130102026", "2080130102030", "2080130102030"}},
    {9, 1, {"2080130102044", "", "2080130102048", "", "2080130102052", ""}},
    {10, 2, {"2080130102045", "", "2080130102049", "", "2080130102053", ""}},
    {11, 3, {"2080130102046", "", "2080130102050", "", "2080130102054", ""}},
    {12, 4, {"2080130102047", "2080130102047", "2080130102051", "2080130102051", "2080130102055", "2080130102055"}},
    {13, 1, {"2080130102056", "", "2080130102060", "", "2080130102065", ""}},
    {14, 2, {"0", "2080130102057", "2080130102062", "2080130102061", "2080130102066", "2080130102061"}},
    {15, 3, {"2080130102058", "", "2080130102063", "", "2080130102067", ""}},
    {16, 4, {"2080130102059", "2080130102059", "2080130102064", "2080130102064", "2080130102068", "2080130102068"}},
    {17, 1, {"2080130102071", "", "2080130102072", "", "2080130102073", ""}},
    {18, 2, {"2080130102074", "2080130102075", "2080130102076", "2080130102077", "2080130102078", "2080130102079"}},
    {19, 3, {"2080130102080", "", "2080130102081", "", "2080130102082", ""}},
    {20, 4, {"2080130102083", "", "2080130102084", "", "2080130102085", ""}},
};

const DecoDef* decorationById(int id) {
    for (const DecoDef& row : decorationTable)
        if (row.id == id) return &row;
    return nullptr;
}

const DecoSlotBox& decoSlotBox(int slot) { return kSlotBoxes[slot >= 1 && slot <= 4 ? slot - 1 : 0]; }

std::string decoLevelCode(const DecoDef& row, int index) {
    if (index < 1 || index > 6) return {};
    const char* code = row.codes[index - 1];
    // The span of leading zeros equals the whole length only when the text is nothing but zeros.
    if (!code || !*code || std::strspn(code, "0") == std::strlen(code)) return {};
    return code;
}

void drawDecorationEffects(Game& game, const Actor& actor, bool behind, float baseY, float headTop) {
    if (game.prefEnabled("disableEffects")) return;
    // Comes before the empty check so that old puffs still expire and draw once the player wears
    // nothing. The address comparison means a copy of the player leaves no trail.
    if (behind && &actor == &game.player) trail(game, actor);
    if (actor.decorations.empty()) return;
    const double f = static_cast<double>(animationSpeedFactor(game)) * game.gameTime * kFramesPerSecond;
    // Clamped before the cast, since converting a double beyond the int range is undefined.
    const int frame = static_cast<int>(std::clamp(f, 0.0, 2.0e9));
    std::array<Shown, 8> shown{};
    std::size_t n = 0;
    for (const ActorDecoration& d : actor.decorations)
        if (const DecoDef* row = decorationById(d.decoId); row && n < shown.size()) shown[n++] = {row, d.showLevel};
    // By slot, then id: at most eight, sorted in place.
    const auto before = [](const Shown& a, const Shown& b) {
        // Within one slot the lower id is drawn first, so a higher id lies on top of it.
        return a.row->slot != b.row->slot ? a.row->slot < b.row->slot : a.row->id < b.row->id;
    };
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && before(shown[j], shown[j - 1]); --j) std::swap(shown[j], shown[j - 1]);
    const float x = actor.x;
    const float ground = baseY + 14.0f;
    // A pass draws its slots in order; each walks the sorted list for its own.
    struct Layer {
        int slot;
        bool back;  // the back-half code (index 2L) of the level
    };
    // Slot 4 goes first so that the back half of slot 2 covers it. Slot 3 is in neither list
    // because trail() draws it.
    static const Layer kBehind[] = {{4, false}, {2, true}};
    static const Layer kFront[] = {{2, false}, {1, false}};
    // Both lists need the same length: with different lengths the conditional would yield a
    // pointer, which a range-for cannot walk.
    for (const Layer& layer : behind ? kBehind : kFront) {
        const DecoSlotBox& box = kSlotBoxes[layer.slot - 1];
        const float left = x + kScale * (box.dx + 12.0f);
        const float clipW = kScale * box.w, clipH = kScale * box.h;
        for (std::size_t i = 0; i < n; ++i) {
            if (shown[i].row->slot != layer.slot) continue;
            const std::string code = decoLevelCode(*shown[i].row, 2 * shown[i].level - (layer.back ? 0 : 1));
            if (code.empty()) continue;
            const Sprite* s = game.decoFrame(code, frame, true);
            if (!drawable(s)) continue;
            float top = ground + kScale * box.dy;
            // Without a drawn head, slot 1 keeps the top derived from the ground line above.
            if (layer.slot == 1 && headTop > -1e8f) {
                // Centred on the visible rows of the effect's first frame.
                const Sprite* ref = game.decoFrame(code, 0, false);
                // Measuring the first frame keeps the layer from bobbing as the trim changes
                // between frames. The current frame stands in while no usable reference is loaded.
                if (!ref || ref->sourceHeight <= 0) ref = s;
                const float visTop = std::max(static_cast<float>(ref->trimY), 0.0f);
                // Rows below the box are clipped away when drawn, so they must not shift the
                // centre.
                const float visBottom = std::min(static_cast<float>(ref->trimY + ref->height), box.h);
                // This is top plus bottom, so half of it is the middle row. With trimY 10 and
                // height 40 it is 60, and the layer starts at headTop - 11 - 33, which puts the
                // visible middle 11 above the head.
                const float span = visBottom > visTop ? visTop + visBottom : box.h;
                top = headTop - 11.0f - span * 0.5f * kScale;
                setDecorationTop(game, actor.id, top + kScale * visTop, game.gameTime);
            }
            drawLayer(game, *s, left, top, clipW, clipH);
        }
    }
}

}  // namespace qz
