// The private-message history: "pm_<own id>.json" in the cache directory,
// one array of conversations with their last lines, read once per world and
// replaced whole after each change that matters.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "social/SocialState.h"
#include "util/Files.h"
#include "util/Json.h"
#include "util/PrivateFile.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The lines of a conversation the file keeps (memory keeps them all).
constexpr std::size_t kPmHistoryLines = 60;
// Far above what 60 lines per partner come to; a larger file is not ours.
constexpr std::size_t kPmHistoryMaxBytes = 64u * 1024u * 1024u;

std::string pmHistoryPath(const Game& game) {
    return game.cacheDir + "pm_" + std::to_string(game.player.id) + ".json";
}

// Numbers as the file's readers take them: integers exactly, booleans 1 or
// 0, decimal text; truncated and held to the field's range.
std::int64_t pmFileInt64(const json& obj, const char* key) { return jsonInt64(obj, key, 0, kJsonLoose); }

int pmFileInt(const json& obj, const char* key) { return jsonInt(obj, key, 0, kJsonLoose); }

// An unread count as the list keeps it: never below 0, at most the largest
// int (a corrupt or hostile file may hold any number, or repeat a partner).
int pmUnreadCount(std::int64_t count, std::int64_t id) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (count >= 0 && count <= kMax) return static_cast<int>(count);
    const int kept = count < 0 ? 0 : static_cast<int>(kMax);
    SDL_Log("Mensagens: historico com %lld mensagens nao lidas de %lld, mantidas %d", static_cast<long long>(count),
            static_cast<long long>(id), kept);
    return kept;
}

PmConversation pmFromFile(const json& entry) {
    PmConversation c;
    c.id = pmFileInt64(entry, "id");
    c.name = jsonText(entry, "name");
    c.icon = jsonText(entry, "icon");
    c.cls = jsonText(entry, "cls");
    c.level = pmFileInt(entry, "level");
    c.unread = pmUnreadCount(pmFileInt64(entry, "unread"), c.id);
    c.last = pmFileInt64(entry, "last");
    // Nobody is known to be online until the service says so.
    c.online = false;
    const json* lines = jsonFind(entry, "lines");
    if (lines && lines->is_array()) {
        for (const json& line : *lines) {
            if (!line.is_object()) continue;
            // A "m" that is not a boolean reads as the partner's line.
            c.lines.push_back({jsonBool(line, "m", false), jsonText(line, "t"), pmFileInt64(line, "at")});
        }
    }
    return c;
}

json pmToFile(const PmConversation& c) {
    json lines = json::array();
    const std::size_t from = c.lines.size() > kPmHistoryLines ? c.lines.size() - kPmHistoryLines : 0;
    for (std::size_t i = from; i < c.lines.size(); ++i)
        lines.push_back({{"m", c.lines[i].own}, {"t", c.lines[i].text}, {"at", c.lines[i].at}});
    return {{"id", c.id},         {"name", c.name}, {"icon", c.icon},   {"cls", c.cls},
            {"level", c.level},   {"unread", c.unread}, {"last", c.last}, {"lines", std::move(lines)}};
}

}  // namespace

void Game::loadPmHistory() {
    MessengerState& m = *socialState;
    if (m.pmHistoryLoaded || player.id <= 0) return;
    // Set first: a missing or unusable file is not tried again in this world.
    m.pmHistoryLoaded = true;
    const std::string path = pmHistoryPath(*this);
    std::string text;
    const FileRead got = readRegularFile(path, text, FileLimits{kPmHistoryMaxBytes});
    if (got.status == FileReadStatus::Missing) return;
    std::string why = got.reason;
    json doc;
    if (got.ok()) {
        std::string error;
        doc = jsonParse(text, &error);
        if (doc.is_discarded()) why = error.empty() ? "JSON invalido" : error;
        else if (!doc.is_array()) why = "nao e uma lista JSON";
    }
    if (!why.empty()) {
        // Kept under another name: the next save starts a new file instead
        // of writing over what the player had.
        SDL_Log("Mensagens: historico %s invalido (%s), comecando vazio", path.c_str(), why.c_str());
        setFileAside(path, why);
        return;
    }
    for (const json& entry : doc) {
        if (!entry.is_object()) continue;
        PmConversation c = pmFromFile(entry);
        if (c.id <= 0) continue;
        // Lines that arrived before the file was read stay, after the older ones.
        auto same = std::find_if(m.pmConversations.begin(), m.pmConversations.end(),
                                 [&c](const PmConversation& known) { return known.id == c.id; });
        if (same == m.pmConversations.end()) {
            m.pmConversations.push_back(std::move(c));
            continue;
        }
        same->lines.insert(same->lines.begin(), c.lines.begin(), c.lines.end());
        if (same->name.empty()) same->name = c.name;
        if (same->icon.empty()) same->icon = c.icon;
        if (same->cls.empty()) same->cls = c.cls;
        if (same->level <= 0) same->level = c.level;
        same->unread = pmUnreadCount(std::int64_t{same->unread} + c.unread, c.id);
        same->last = std::max(same->last, c.last);
    }
    m.pmDirty = true;
}

void Game::savePmHistory() {
    if (player.id <= 0) return;
    json list = json::array();
    for (const PmConversation& c : socialState->pmConversations) list.push_back(pmToFile(c));
    // Bytes that are not UTF-8 cannot be JSON text: they are written as U+FFFD.
    const std::string text = list.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string path = pmHistoryPath(*this);
    std::string why;
    if (!replacePrivateFile(path, text, &why))
        SDL_Log("Mensagens: nao foi possivel gravar %s (%s)", path.c_str(), why.c_str());
}

}  // namespace qz
