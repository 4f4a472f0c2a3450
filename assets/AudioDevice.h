#pragma once

namespace qz {

// The one playback device that music and sound effects share (SDL_mixer).
// Main thread only. The first call tries to open it; the outcome is kept, so a
// machine without audio pays for the failed attempt once, not on every clip.
bool openAudioDevice();

// True when openAudioDevice() already ran and failed.
bool audioDeviceFailed();

// The text SDL gave when the device could not be opened (empty otherwise).
const char* audioDeviceError();

// Stops the music and every effect, frees them and closes the device; the next
// openAudioDevice() tries again. Used at shutdown and between tests.
void closeAudio();

// Number of mixer channels the effects use: the limit of effects playing at once.
inline constexpr int kMaxSoundStreams = 12;

} // namespace qz
