#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

// A short sound made of 16-bit signed mono samples, played on its own stream.
// The casino fills `samples` with its mixed clip and plays it; the effect
// player keeps one per loaded file.
class SoundClip {
public:
    std::vector<std::int16_t> samples;

    // Plays the samples at `sampleRate` with `gain` clamped to 0..1. Streams
    // that finished are released first; while kMaxSoundStreams are still
    // playing the clip is dropped. Main thread only.
    void play(int sampleRate, float gain) const;

    // The same for samples held elsewhere; returns false when the clip was
    // dropped (empty, no stream free, or no device).
    static bool playSamples(const std::int16_t* samples, std::size_t count, int sampleRate, float gain);

    // Releases the streams whose sound has finished.
    static void releaseFinished();

    // Streams held right now (playing, or finished but not yet released).
    static int streamsInUse();

    // Stops and releases every stream (before the device closes).
    static void stopAll();
};

} // namespace qz
