// The service's pushes about the map scene: other players appearing, moving,
// jumping and leaving; NPCs created, reloaded, switched off and changing
// state; chat lines with their speech balloons and system messages; and the
// pushes that only open a prompt of another feature.
#include "game/Game.h"
#include "inventory/InventoryState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameHelpers.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;
using Point = Game::Point;

constexpr std::size_t kRecentChatLines = 6;
// Added to gameTime to get the moment a balloon ends, both on the actor and in speechEntries.
constexpr double kBalloonSeconds = 6.5;
constexpr int kLoggedNpcSkips = 3;  // broken records of one NPC batch that get a log line each

// Extra NPCs the client shows by itself on the elf village (map 301).
struct ElfPreviewNpc {
    std::int64_t id;
    const char* name;
    const char* resCode;
    float x, y;
    int npcType;
};

// These positions are used as they stand, while those of map 300 are scaled to the map's width.
constexpr ElfPreviewNpc kElfPreview[] = {
    {9328, "Arqueiro Bibliotecário", "pc:7:0", 1430.0f, 592.0f, 2},
    {9329, "Elite Élfica", "pc:7:1", 840.0f, 900.0f, 19},
    {9330, "Elfo Instrutor", "pc:7:0", 1260.0f, 830.0f, 11},
    {9331, "Chefe Elfo do Conselho", "pc:7:0", 880.0f, 560.0f, 6},
};

// Extra NPCs of map 300; positions for a map 4000 pixels wide.
struct CityPreviewNpc {
    std::int64_t id;
    const char* name;
    const char* resCode;
    const char* iconCode;
    float x, y;
};

constexpr CityPreviewNpc kCityPreview[] = {
    {9302, "Boi da Prata", "2060100100001", "3060100100001", 577.0f, 1204.0f},
    {9303, "Agente do Nucleo", "2060100100013", "3060100100013", 1155.0f, 2073.0f},
    {9310, "Casamenteira Celeste", "2060100100000", "3060100100000", 2960.0f, 2040.0f},
};

// A route coordinate: a number held to the scene's bound.
float coordinate(const json& v) { return worldCoordinate(jsonAsFloat(v)); }

// Channel 0 and unknown channels get no prefix.
const char* channelPrefix(int channel) {
    switch (channel) {
    case 1: return "[MUNDO] ";
    case 2: return "[CLA] ";
    case 3: return "[GRUPO] ";
    case 4: return "[PM] ";
    default: return "";
    }
}

// Keeps the newest lines with the oldest at the front, so trimming removes from the front.
void pushRecent(std::vector<std::string>& recent, std::string line) {
    recent.push_back(std::move(line));
    while (recent.size() > kRecentChatLines) recent.erase(recent.begin());
}

}  // namespace

namespace {

// ---- other players
bool qzPresence(Game& game, const std::string&, const json& data) {
    // The push is the full list of players, handled as mark and sweep: all marks are cleared,
    // upsertScenePlayer sets them again for the records it accepts, and the unmarked are removed.
    // A record it refuses, such as one for another map, therefore lets that player go too. Data
    // that is not an array counts as an empty list.
    for (auto& [id, actor] : game.world->scenePlayers) actor.present = false;
    if (data.is_array())
        for (const json& rec : data) upsertScenePlayer(game, rec);
    for (auto it = game.world->scenePlayers.begin(); it != game.world->scenePlayers.end();) {
        // Negative ids survive the sweep even when the list does not name them. erase returns the
        // next element, so the iterator is advanced in the other branch alone.
        if (!it->second.present && it->first >= 0) it = game.world->scenePlayers.erase(it);
        else ++it;
    }
    return true;
}

bool onCreateChars(Game& game, const std::string&, const json& data) {
    // Three shapes are accepted: a list of records, one record known by its "id" member, and an
    // object whose values are records. Players not named in the push stay as they are, unlike in
    // qzPresence.
    const json* e = firstElement(data);
    if (!e) return true;
    if (e->is_array()) {
        for (const json& rec : *e) upsertScenePlayer(game, rec);
    } else if (e->is_object()) {
        if (e->contains("id")) upsertScenePlayer(game, *e);
        else
            for (const auto& [key, rec] : e->items()) upsertScenePlayer(game, rec);
    }
    return true;
}

bool onDestroyCharactor(Game& game, const std::string&, const json& data) {
    // Erasing an id that is not in the map does nothing, so a repeated push does no harm.
    if (const json* e = firstElement(data)) game.world->scenePlayers.erase(jsonAsId(*e));
    return true;
}

bool onCR(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    const std::int64_t id = jsonId(*rec, "id");
    // The own character's moves are not taken from this push.
    if (id == game.player.id) return true;
    auto it = game.world->scenePlayers.find(id);
    // A move does not create a player; one who is not in the scene yet has to arrive through a
    // presence or create push first.
    if (it == game.world->scenePlayers.end()) return true;
    Actor& actor = it->second;
    std::vector<Point> route;
    auto routeIt = rec->find("route");
    if (routeIt != rec->end() && routeIt->is_array()) {
        for (const json& p : *routeIt) {
            // A broken point is left out and the rest of the route is still used. The tests must
            // come before the elements are read as coordinates.
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
            route.emplace_back(coordinate(p[0]), coordinate(p[1]));
        }
    }
    // With two or more points the first is where the walk begins, and the rest are targets. For a
    // player shown at (120, 100), the route (100, 100), (200, 100) starts 20 away, so there is no
    // jump and the walk goes straight to (200, 100). A single point is itself the target and
    // passes both branches unchanged.
    if (route.size() >= 2) {
        // A route that starts far from where we show the player means we
        // missed its earlier moves: jump to the start instead of walking
        // across the map.
        const float d = std::hypot(route.front().first - actor.x, route.front().second - actor.y);
        if (d > 500.0f) placeActorAt(actor, route.front().first, route.front().second);
        // Dropped only after the distance check has used it; left in, it would send the player
        // back to the start before walking on.
        route.erase(route.begin());
    } else if (route.empty()) {
        // Without a usable route the record's own x and y become the single target, and a missing
        // one counts as 0.
        route.emplace_back(worldCoordinate(jsonFloat(*rec, "x", 0.0f, kJsonDecimalText)),
                           worldCoordinate(jsonFloat(*rec, "y", 0.0f, kJsonDecimalText)));
    }
    actor.setPath(std::move(route));
    return true;
}

bool onCharTeleport2(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    // "cid" decides whenever it is present; "id" is read only in its absence.
    const std::int64_t id = rec->contains("cid") ? jsonId(*rec, "cid") : jsonId(*rec, "id");
    auto it = game.world->scenePlayers.find(id);
    if (it != game.world->scenePlayers.end())
        placeActorAt(it->second, worldCoordinate(jsonFloat(*rec, "posX", 0.0f, kJsonDecimalText)),
                     worldCoordinate(jsonFloat(*rec, "posY", 0.0f, kJsonDecimalText)));
    return true;
}

// ---- NPCs
bool onCreateNpcs(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) {
        SDL_Log("[cena] onCreateNpcs ignorado: sem objeto de NPCs");
        return true;
    }
    // Set while still negative, so later batches keep the time of the first one.
    if (game.world->firstNpcTime < 0.0) game.world->firstNpcTime = game.gameTime;
    // The first few broken records get a line each, the rest a count: a
    // batch of thousands of them would otherwise flood the log.
    int skipped = 0;
    // The member's key serves as the id for a record that has none of its own. A key that is not a
    // number gives 0, which readNpcJson refuses as a missing id.
    for (const auto& [key, value] : rec->items())
        if (!readNpcJson(game, value, std::strtoll(key.c_str(), nullptr, 10), skipped < kLoggedNpcSkips)) ++skipped;
    if (skipped > kLoggedNpcSkips)
        SDL_Log("[cena] onCreateNpcs: %d registros de NPC ignorados, os %d primeiros descritos acima", skipped,
                kLoggedNpcSkips);
    // The client's own NPCs come after the service's records, so the checks below can see which
    // ids are already taken.
    if (!npcPreviewOn(game)) return true;
    if (game.world->mapId == 301) {
        // The service's own records of these NPCs give way to the
        // client's.
        for (std::int64_t id = 9320; id <= 9325; ++id) game.world->sceneNpcs.erase(id);
        for (const ElfPreviewNpc& row : kElfPreview) {
            // An id already in the scene is left alone, so another batch does not reset these
            // NPCs.
            if (game.world->sceneNpcs.count(row.id)) continue;
            // Built as a record and sent through readNpcJson, so the name translation and
            // coordinate bounds apply here as they do to the service's NPCs.
            readNpcJson(game, json{{"nid", row.id},
                             {"name", row.name},
                             {"resCode", row.resCode},
                             {"iconCode", "3060090000011"},
                             {"x", row.x},
                             {"y", row.y},
                             {"posDir", 0},
                             {"npcType", row.npcType}},
                        row.id);
        }
    } else if (game.world->mapId == 300) {
        // Both axes use the width's ratio: on a map 2000 wide s is 0.5, and NPC 9302 stands at
        // (288.5, 602). A width of 100 or less is not taken as a real size and leaves the
        // positions unscaled.
        const float s = game.world->mapWidth > 100.0f ? game.world->mapWidth / 4000.0f : 1.0f;
        for (const CityPreviewNpc& row : kCityPreview) {
            if (game.world->sceneNpcs.count(row.id)) continue;
            readNpcJson(game, json{{"nid", row.id},
                             {"name", row.name},
                             {"resCode", row.resCode},
                             {"iconCode", row.iconCode},
                             {"x", s * row.x},
                             {"y", s * row.y},
                             {"posDir", 0},
                             {"npcType", 1}},
                        row.id);
        }
    }
    return true;
}

bool onNpcOn(Game& game, const std::string&, const json& data) {
    // Serves onNpcReload as well: readNpcJson writes into an existing entry and keeps the fields
    // the record does not carry. The default id is 0, so a record without an id is refused.
    if (const json* e = firstElement(data)) readNpcJson(game, *e, 0);
    return true;
}

bool onNpcOff(Game& game, const std::string&, const json& data) {
    if (const json* e = firstElement(data)) game.world->sceneNpcs.erase(jsonAsId(*e));
    return true;
}

bool onSetNpcState(Game& game, const std::string&, const json& data) {
    if (!data.is_array() || data.size() < 2) return true;
    const std::int64_t id = jsonAsId(data[0]);
    if (id == 0) return true;  // no NPC has id 0; a broken push must not invent one
    // The index operator creates the entry when the NPC is not there yet. A state that comes
    // before its record is kept, since readNpcJson fills the same entry without touching the
    // state.
    game.world->sceneNpcs[id].state = jsonAsInt(data[1], 0, kJsonIntegerText);
    return true;
}

// ---- chat
bool onSay(Game& game, const std::string&, const json& data) {
    const json* rec = firstRecord(data);
    if (!rec) return true;
    const std::string msg = jsonString(*rec, "msg");
    if (msg.empty()) return true;
    const std::string speakerName = jsonString(*rec, "name");
    const int channel = jsonInt(*rec, "channelId", 0, kJsonDecimalText);
    pushRecent(game.hud->chat.recentChat, channelPrefix(channel) + speakerName + ": " + msg);
    const std::int64_t speaker = jsonId(*rec, "id");
    // With private messages switched off, the line stops before the chat log.
    if (channel == 4 && !game.prefEnabled("allowPrivateMessages")) return true;
    game.addChatLine(channel, speakerName, msg, speaker, jsonInt(*rec, "pmLevel", 0, kJsonDecimalText));
    if (channel == 0) {
        // Stays null when the speaker is neither the player nor in the scene; the line is then
        // still kept in speechEntries, just without a balloon.
        Actor* actor = nullptr;
        if (speaker == game.player.id) actor = &game.player;
        else if (auto it = game.world->scenePlayers.find(speaker); it != game.world->scenePlayers.end()) actor = &it->second;
        if (actor) {
            actor->speechText = msg;
            actor->speechUntil = game.gameTime + kBalloonSeconds;
            // Speaking restarts the actor's idle time.
            actor->idleSince = game.gameTime;
        }
        // Kept under the speaker's id too, for the battle view's bubbles.
        // Lapsed lines leave first, so the table holds only the last
        // seconds of the channel.
        auto& entries = game.world->speechEntries;
        // The negated test also removes an entry whose time is NaN, which would otherwise never
        // lapse.
        std::erase_if(entries, [&game](const auto& e) { return !(e.second.until > game.gameTime); });
        // One entry per speaker: a new line replaces the old one and starts its time afresh.
        entries[speaker] = {msg, game.gameTime + kBalloonSeconds};
    }
    return true;
}

bool onSystemSay(Game& game, const std::string&, const json& data) {
    const json* e = firstElement(data);
    if (!e || !e->is_string()) return true;
    const std::string& s = jsonAsString(*e);
    // The text becomes a toast while the bag is open or until sysSayToastUntil has passed. Texts
    // with one of the three prefixes are left out of it, but still go to the recent lines and the
    // log step below.
    if ((game.inventoryState->bagOpen || game.gameTime < game.world->sysSayToastUntil) && !s.starts_with("Troca: voce ") && !s.starts_with("[ ") &&
        !s.starts_with("Pacote aberto"))
        game.showToast(s);
    pushRecent(game.hud->chat.recentChat, "* " + s);
    // logTradeResult goes first, and a true result means the plain line is not added. Otherwise
    // the text is logged on channel 7 with no speaker.
    if (!logTradeResult(game, s)) game.addChatLine(7, "", s, 0, 0);
    return true;
}

// ---- pushes forwarded to other features ----
// The first element of the push, or an empty object; the push's own value,
// not a copy: an argument can be a record of thousands of members.
const json& firstArg(const json& data) {
    // Static, because the function returns a reference and a local object would be gone by then.
    // Otherwise the reference points into the push and is good for as long as `data` is.
    static const json kEmpty = json::object();
    const json* first = firstElement(data);
    return first ? *first : kEmpty;
}

bool onSecurityPasswordSetup(Game& game, const std::string&, const json&) {
    game.securityPasswordSetup();
    return true;
}


bool onVuzaraQuiz(Game& game, const std::string&, const json& data) {
    game.vuzaraQuiz(firstArg(data));
    return true;
}

bool onVuzaraQuizResult(Game& game, const std::string&, const json& data) {
    game.vuzaraQuizResult(firstArg(data));
    return true;
}

bool onVuzaraSecurityPopup(Game& game, const std::string&, const json& data) {
    game.securityNotice(firstArg(data));
    return true;
}

bool onSuperSpeaker(Game& game, const std::string&, const json& data) {
    game.showTimedBanner(firstArg(data));
    return true;
}

bool onNoSpeaker(Game& game, const std::string&, const json& data) {
    game.noSpeakerPrompt(firstArg(data));
    return true;
}

bool onSuperSpeakerPrompt(Game& game, const std::string&, const json& data) {
    game.speakerChatPrompt(firstArg(data));
    return true;
}

bool onIntimacyPrompt(Game& game, const std::string&, const json& data) {
    game.intimacyPrompt(firstArg(data));
    return true;
}

bool onMicroRadarPrompt(Game& game, const std::string&, const json& data) {
    game.microRadarOpen(firstArg(data));
    return true;
}

bool onMicroRadarResult(Game& game, const std::string&, const json& data) {
    game.microRadarResults(firstArg(data));
    return true;
}

bool onMineGiftPopup(Game& game, const std::string&, const json& data) {
    game.mineGiftPopupPush(firstArg(data));
    return true;
}

bool onSantidade(Game& game, const std::string& name, const json& data) {
    // Three push names share this handler, so the name is passed on to tell them apart.
    santEvent(game, name, data);
    return true;
}

bool onServerXpAnnounce(Game& game, const std::string&, const json&) {
    playSound(game, "xp_anuncio.wav");
    return true;
}

bool onFestivalFireworks(Game& game, const std::string&, const json& data) {
    const json* first = firstElement(data);
    // The seed may sit in the first element or directly in the push when there is no such element.
    const json& source = first ? *first : data;
    // Every client plays the show of the service's seed, an unsigned 32-bit
    // number; without a usable one this client plays a show of its own.
    std::uint32_t seed = static_cast<std::uint32_t>(SDL_GetTicks() & 0xffffu);
    if (const json* given = jsonFind(source, "seed")) {
        // The default of -1 makes an unreadable value fail the range test below, just like a
        // negative number. Reading 64 bits lets a seed above 4294967295 be seen and refused
        // instead of being cut to its low bits.
        const std::int64_t v = jsonAsInt64(*given, -1, kJsonDecimalText);
        // For the log line of a refused seed, dump replaces invalid UTF-8 instead of throwing, and
        // the text is cut to 40 bytes so a large value cannot fill the log.
        if (v >= 0 && v <= static_cast<std::int64_t>(UINT32_MAX)) seed = static_cast<std::uint32_t>(v);
        else
            SDL_Log("[festival] semente dos fogos invalida (%s): usada a semente local %u",
                    given->dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 40).c_str(), seed);
    }
    openFireworks(game, seed);
    return true;
}

using PushHandler = bool (*)(Game&, const std::string&, const json&);
// The keys are views of string literals, which live as long as the program; a key made from a
// temporary string would dangle. Several names may share one handler, as the three create pushes
// do. A new push needs a row here to be reached.
const std::unordered_map<std::string_view, PushHandler> kScenePushes = {
    {"qz:presence", qzPresence},
    {"onCreateChars", onCreateChars},
    {"onCreateCharactor", onCreateChars},
    {"onScenePlayerEntered", onCreateChars},
    {"onDestroyCharactor", onDestroyCharactor},
    {"onCR", onCR},
    {"onCharTeleport2", onCharTeleport2},
    {"onCreateNpcs", onCreateNpcs},
    {"onNpcOn", onNpcOn},
    {"onNpcReload", onNpcOn},
    {"onNpcOff", onNpcOff},
    {"onSetNpcState", onSetNpcState},
    {"onSay", onSay},
    {"onSystemSay", onSystemSay},
    {"onSecurityPasswordSetup", onSecurityPasswordSetup},
    {"onVuzaraQuiz", onVuzaraQuiz},
    {"onVuzaraQuizResult", onVuzaraQuizResult},
    {"onVuzaraSecurityPopup", onVuzaraSecurityPopup},
    {"onSuperSpeaker", onSuperSpeaker},
    {"onNoSpeaker", onNoSpeaker},
    {"onSuperSpeakerPrompt", onSuperSpeakerPrompt},
    {"onIntimacyPrompt", onIntimacyPrompt},
    {"onMicroRadarPrompt", onMicroRadarPrompt},
    {"onMicroRadarResult", onMicroRadarResult},
    {"onSantidadePopup", onSantidade},
    {"onSantidadeAuto", onSantidade},
    {"onSantidadeGain", onSantidade},
    {"onMineGiftPopup", onMineGiftPopup},
    {"onServerXpAnnounce", onServerXpAnnounce},
    {"onFestivalFireworks", onFestivalFireworks},
};

}  // namespace

// False means that the name is not in the table, so the caller can offer the push elsewhere. The
// handlers return true even for data they ignore, so a broken scene push still counts as handled.
bool Game::handleScenePush(const std::string& name, const json& data) {
    const auto it = kScenePushes.find(name);
    if (it != kScenePushes.end()) return it->second(*this, name, data);
    return false;
}

// ---- sound effects ----

void playSound(Game& game, const std::string& file) { game.playSfxAtGain(file, 1.0f); }

}  // namespace qz
