#pragma once
// File-level state of the feature folders that must not outlive a world (a
// cached count, a flag of a running game, a catalogue of the last
// character). Each folder adds its resets from its registration function
// (register<Feature>Panels), so leaving a world needs no edit of
// Game::clearWorld when a folder gains one.
namespace qz {

using WorldResetHook = void (*)();

// Adds a reset; the same function added again is kept once.
void addWorldResetHook(WorldResetHook hook);
// Runs every reset, in the order they were added, once the feature folders
// have registered (Game::clearWorld calls it).
void runWorldResetHooks();

}  // namespace qz
