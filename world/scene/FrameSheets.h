#pragma once
// Frame sheet requests: how the URLs of fashion, wing and weapon frames are
// formed, which frames are asked for when, on which queue and how often.
// Everything runs on the main thread, from the drawing and event handling;
// the throttles make repeated calls within a frame or two cost one lookup.
#include <string>
#include <vector>

#include "hud/images/ImageCache.h"

namespace qz {

class Game;
struct Actor;
struct MotionSet;

inline constexpr const char* kFashionVersion = ".png?v=fashion-run-walkcycle-v11";

// "/fashion-motions/<dress>/<state>/<facing>/<frame>.png?v=..." (no filter suffix).
std::string fashionFrameUrl(const std::string& dress, const std::string& state, int facing, int frame);
// Idle frame of a wing bundle as the legacy wing renderer serves it.
std::string wingIdleFrameUrl(const std::string& bundle, int facing, int frame);
// Frames of a fashion state ("idle" 26, "walk" 15, ...); 0 for an unknown state.
int fashionFrameCount(const std::string& state);

// Row requests of an actor's fashion frames 0..count-1 in one state and facing:
// urgent with the current filter suffix; normal and untouched without it;
// hurried (urgent or promoted) where the filtered frame is not ready.
void fashionFrameImage(Game& game, const Actor& actor, int facing, const std::string& state, int count);
void peekFashionFrame(Game& game, const Actor& actor, int facing, const std::string& state, int count);
void prefetchFashionFrame(Game& game, const Actor& actor, int facing, const std::string& state, int count);

// An image wanted now: requested urgently, or moved to the priority queue
// when it is already queued.
void hurryImage(Game& game, const std::string& key);
// Keeps a list of frames coming: missing ones urgently, queued ones promoted.
// Throttled to once every 0.25 s per first URL and suffix.
void prefetchFrameList(Game& game, const std::vector<std::string>& urls, const std::string& suffix);

// The frames of a state and facing, or the state's facing-0 frames when that
// facing has none.
const std::vector<std::string>& frameListOrFirst(const MotionSet& set, int state, int facing);

// Warm-ups called by the actor drawing (never in a battle or the outline pass).
void warmWalkCycle(Game& game, const Actor& actor, const MotionSet* set);
void keepOwnFramesWarm(Game& game, const Actor& actor, const MotionSet* set);
// One-time warm-up of the own character's battle, weapon and wing frames.
void prefetchOwnLook(Game& game, const MotionSet& set);
// Battle states of one facing (body, weapon and fashion frames), untouched.
void prefetchFashionFrames(Game& game, const MotionSet& set, int facing, const std::string& fashion,
                           const std::string& weapon);

}  // namespace qz
