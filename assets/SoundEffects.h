#pragma once

#include "assets/SoundClip.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace qz {

// The effect player behind the game's sound effects: WAV files (or any other
// format the mixer reads, such as Ogg Vorbis) from one folder, loaded on
// first use, turned into 16-bit mono and kept by file name for the rest of
// the run. Main thread only.
class SoundEffects {
public:
    // `soundDir` ends with a path separator; file names are appended to it.
    explicit SoundEffects(std::string soundDir);

    // Plays the named file at `gain` (0..1.5; above 1 the samples are amplified
    // with clipping). Returns false when nothing played: gain not positive, the
    // file could not be loaded, or every stream is busy.
    bool play(const std::string& fileName, float gain);

    // The gain of a game sound effect: min(volume, 1.5) times the player's
    // effect setting (percent, taken as 0..1); 0 (play nothing) when effects
    // are off, the setting is 0 or the volume is not positive.
    static float effectGain(bool soundsOn, int percent, float volume);

    // The file was loaded and could not be read (as opposed to nothing
    // playing for want of a free stream).
    bool refused(const std::string& fileName) const;
    // Forgets what was loaded for the file, so the next play reads it anew.
    void forget(const std::string& fileName) { cache_.erase(fileName); }

    // Once per frame: releases the streams whose effect has finished.
    void update();

    // Files loaded so far, including the ones that failed to load.
    std::size_t cachedCount() const { return cache_.size(); }
    // Bytes of the decoded samples the cache holds.
    std::size_t cachedBytes() const;

    const std::string& soundDir() const { return dir_; }

private:
    struct Entry {
        bool ok = false;
        int rate = 0;
        SoundClip clip;
    };

    const Entry& load(const std::string& fileName);

    std::string dir_;
    std::unordered_map<std::string, Entry> cache_;
};

} // namespace qz
