#pragma once
// Animated images as lists of frame keys in the image cache: the frame to
// draw now with look-ahead loading and fallbacks to ready frames, the timed
// loops of flying mounts, an actor's body frame by state and facing, and the
// fetch of the facings an NPC or pet has images for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct MotionSet;
struct Sprite;
struct ThreadShared;

// Frame lists of a motion set: motion m, facing f.
enum MotionIndex : int {
    kMotionIdle = 0,
    kMotionWalk,
    kMotionRun,
    kMotionAttack,
    kMotionHurt,
    kMotionDefend,
    kMotionDeath,
    kMotionSkill,
    kMotionMountIdle,
};
const std::vector<std::string>& motionFrames(const MotionSet& set, int motion, int facing);

// The frame at `index` (modulo the list size) with `suffix` appended: the
// wanted frame and up to nine following ones are requested as prefetches,
// the wanted one then looked up as a use; while it loads the nearest earlier
// ready frame (wrapping). Null for an empty list or suffix, or nothing ready.
const Sprite* animFrameImage(Game& game, const std::vector<std::string>& frames, std::int64_t index,
                             const std::string& suffix);

// Frame `frame` of a flying mount's idle loop for a facing.
std::string flyerFrameUrl(const std::string& flyerCode, int facing, int frame);
// The current frame of a flying mount's idle loop ("frames" and "fps" of the
// flyer data); while it loads the frame last shown for `loopKey`, else the
// first ready frame of the loop.
const Sprite* flyingMountFrame(Game& game, const std::string& flyerCode, int facing, int frames, float fps,
                               std::uint64_t loopKey);

// Whether a standing, riding actor out of battle, without fashion, has
// mounted body frames for its facing.
bool hasMountedBodyFrames(const Game& game, const Actor& actor);
// The actor's body frame now: death pose, idle (or mounted idle) and walk
// cycles, with fallbacks to ready frames while the wanted one loads.
const Sprite* actorMotionFrame(Game& game, const MotionSet& set, const Actor& actor);

// Body of the detached thread that reads which facings an NPC or pet has
// walk, run and idle images for. It touches only its arguments and the
// shared table under its mutex; the shared pointer keeps the table alive
// if the game is gone before the reply.
void fetchNpcPetMotions(std::shared_ptr<ThreadShared> shared, std::string serverUrl, std::string id);

}  // namespace qz
