#pragma once

#include <string>

namespace qz {

// Name under which the background track is held open; one track at a time.
inline constexpr const char* kMusicAlias = "qz_music";

// Opens the file and plays it, looping when `loop` is set; a track already
// open is closed first. Logs "MUSICA: nao abriu %s" when the file cannot be
// opened. Does nothing while QZ_BACKGROUND is set. Main thread only.
void playMusic(const std::string& path, bool loop);

// Closes the music track.
void stopMusic();

// Stores the volume (0..1) and applies it to the open track and later ones.
void setMusicVolume(float volume);

// True when a track is open and has stopped playing (it reached its end).
bool musicFinished();

} // namespace qz
