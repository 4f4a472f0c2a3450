#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Rich presence in a running Discord client over its local IPC socket.
// A worker thread owns the connection; these calls only touch the small
// shared state it polls, so they are cheap enough for every frame.

// Starts the presence worker on first use (unless QZ_DISCORD starts with "0")
// and hands it the player's name and level when they changed.
void updateDiscordPresence(const std::string& name, int level);

// True exactly once: on the first call after Discord acknowledged the card.
bool takeDiscordCardShown();

// Asks the worker to end and waits for it at most `maxWaitMs`; the worker is
// detached, so one still blocked after that ends on its own later.
void stopDiscord(int maxWaitMs);

// The application id sent in the handshake: QZ_DISCORD_APP_ID or the default.
std::string discordAppId();

// Socket paths tried in order: discord-ipc-0..9 under $XDG_RUNTIME_DIR,
// $TMPDIR, $TMP, $TEMP and /tmp, each also in the Flatpak and Snap folders.
std::vector<std::string> discordSocketPaths();

// IPC frame: opcode and payload length as little-endian 32-bit words, then
// the JSON payload.
enum class DiscordOp : std::uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };
std::string encodeDiscordFrame(DiscordOp op, const std::string& json);

} // namespace qz
