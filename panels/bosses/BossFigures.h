#pragma once
// The standing boss figures of the daily boss bestiary: which idle images a
// boss entry shows, where its image box lies so that the boss stands on the
// cell's foot line, and the per-frame step that animates the eight figures
// of a page. The figures are plain <img> elements of the panel document; the
// interface runtime loads, caches and recolours their images. Main thread only.
#include <array>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

// One animated figure; an empty code marks a free slot.
struct BossFigureSlot {
    std::string code;
    float top = 0.0f;         // top of the figure image, dp, in the grid's coordinates
    std::string src;          // the image the element currently shows
    std::string colorFilter;  // the colour-filter suffix of the boss
    bool raw = false;         // raw motion images sized by the entry's own metrics
};

using BossFigureSlots = std::array<BossFigureSlot, 8>;
// The figure elements whose top has been set, by slot.
using BossFigureTops = std::array<const Rml::Element*, 8>;
// Figure code followed by its colour filter -> the idle frame last shown.
using BossFigureFrames = std::unordered_map<std::string, int>;

// The idle cycle: 26 frames sampled every 0.06 s of game clock, changed at
// most once per 0.18 s.
inline constexpr int kBossIdleFrames = 26;
inline constexpr double kBossIdleFrameSeconds = 0.06;
inline constexpr double kBossFigureStepSeconds = 0.18;

// The resource code of a boss entry: the first of "panelResCode", "resCode",
// "resourceCode", "bodyCode", "skinResCode" whose text is neither empty nor
// "0" (numbers as the decimal text of their integer part); "" when none.
std::string bossFigureCode(const nlohmann::json& entry);
// The colour-filter suffix of a boss id ("" for most bosses).
std::string bossFigureFilter(int bossId);
// The image URL of one idle frame of a figure.
std::string npcIdleFrameUrl(const std::string& code, int frame, const std::string& suffix, bool raw);
// The same URL written over `out` (its storage kept).
void writeNpcIdleFrameUrl(std::string& out, const std::string& code, int frame, const std::string& suffix, bool raw);
// The idle frame every figure shows at a game clock: the integer part of
// now / 0.06 modulo 26.
int bossIdleFrameAt(double now);

// Places the figure of the entry shown in cell position p (0-7) whose cell
// origin is (x, y): appends its <img id="bmP"> to the markup, fills slot p
// and queues the whole idle cycle for loading. An entry without a code gets
// no figure and leaves its slot as it is.
void placeBossFigure(std::string& markup, BossFigureSlots& slots, const BossFigureFrames& frames,
                     const nlohmann::json& entry, int position, float x, float y);

// One frame of the figures of a document: every placed figure is kept at
// its top, and at most once per 0.18 s moves to the current frame when that
// image is decoded (a frame still loading is queued and skipped). With
// `topsSet`, an element already put at its top is left alone (the caller
// empties it when it replaces the figures), so that an unchanged frame
// costs no style parsing and no allocation.
void stepBossFigures(Rml::Element* document, BossFigureSlots& slots, BossFigureFrames& frames, double& lastStep,
                     double now, BossFigureTops* topsSet = nullptr);

}  // namespace qz
