// Test and preview hooks of the map scene: a forced wing, flyer or set of
// decorations on the own character, simulated players that live in the map
// (under negative ids, which a presence list never removes), and the wing
// gallery that shows wing codes on twelve models and takes a screenshot of
// each facing.
#include "harness/SceneTestHooks.h"
#include "harness/Harness.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "game/Game.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Dresses up the map scene for tests and previews by writing straight into the actors the game
// holds. Each frame is first offered to the wing gallery; while that is switched on nothing else
// here runs, otherwise the own character's look is applied and then the simulated players act. The
// switches are parsed into a SceneHookConfig, while timers, indices and the random seed live in
// the world's NpcSceneState. Simulated players and models are entries of scenePlayers, told apart
// by their id ranges.
constexpr std::int64_t kFirstSimulatedId = -1000;
constexpr std::int64_t kFirstModelId = -2000;
constexpr int kModels = 12;
constexpr int kSystemChannel = 7;
constexpr int kLocalChannel = 0;
constexpr double kSpeechSeconds = 6.5;

const char* const kPhrases[] = {
    "Bom dia, viajantes!", "Alguém quer duelar?", "Vendo poções baratas.", "Onde fica o ferreiro?",
    "Procuro grupo para a masmorra.", "Que mapa bonito!",
};

// An unset variable and an empty one look the same to the callers.
std::string envText(const EnvHook& hook) {
    const char* v = hook.get();
    return v ? std::string(v) : std::string();
}

// A positive number of seconds from the environment, else the default.
double envSeconds(const EnvHook& hook, double fallback) {
    const char* v = hook.get();
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const double d = std::strtod(v, &end);
    // Trailing text is let through: "2s" gives 2, while "abc", "0", "-1" and "inf" give the
    // fallback.
    if (end == v || !std::isfinite(d) || d <= 0.0) return fallback;
    return std::min(d, 3600.0);
}

}  // namespace

SceneHookConfig sceneHookConfigFromEnvironment() {
    SceneHookConfig c;
    c.wingTest = envText(testHooks().wingTest);
    c.fakeFly = envText(testHooks().fakeFly);
    c.decorations = parseDecorationPairs(envText(testHooks().hxTest));
    c.fakeBots = fakeBotCountFrom(testHooks().fakeBots.get());
    c.botsSpread = testHooks().fakeBotsSpread.get() != nullptr;
    // Set but empty still counts as on: the gallery then has no codes and ends on its first frame
    // on the map.
    c.gallery = testHooks().wingGallery.get() != nullptr;
    c.galleryCodes = parseCodeList(envText(testHooks().wingGallery));
    c.shotsDir = envText(testHooks().wingShots);
    c.wingStep = envSeconds(testHooks().wingStep, 1.5);
    c.wingWait = envSeconds(testHooks().wingWait, 6.0);
    return c;
}

namespace {

const SceneHookConfig& sceneHookConfig() {
    static const SceneHookConfig config = sceneHookConfigFromEnvironment();
    return config;
}

// 0 .. 32767 from the simulated players' own generator.
int nextRandom(NpcSceneState& st) {
    // A linear congruential step, so the same seed repeats the same run. The result is taken from
    // bit 16 upwards because the low bits of such a generator repeat after short cycles, and
    // callers test single low bits.
    st.simulatedSeed = st.simulatedSeed * 1103515245u + 12345u;
    return static_cast<int>((st.simulatedSeed >> 16) & 0x7fffu);
}

// Both ends can come up: a draw of 0 gives lo and 32767 gives hi.
double randomBetween(NpcSceneState& st, double lo, double hi) { return lo + (hi - lo) * nextRandom(st) / 32767.0; }

// True from -1000 down to -1999; the gallery's models start at -2000 and stay out of it.
bool isSimulatedId(std::int64_t id) { return id <= kFirstSimulatedId && id > kFirstModelId; }

// Runs frame by frame, so a wing or flyer that something else overwrites is put back on the next
// frame.
void applyOwnLook(Game& game, const SceneHookConfig& c) {
    Actor& me = game.player;
    if (!c.wingTest.empty()) me.visibleWingResCode = c.wingTest;
    if (!c.fakeFly.empty()) {
        me.isFlying = true;
        me.flyerResCode = c.fakeFly;
    }
    // Filled only while empty: this keeps the pairs from piling up frame after frame and leaves
    // decorations the character already has. At most four are added.
    if (!c.decorations.empty() && me.decorations.empty()) {
        for (const auto& [id, level] : c.decorations) {
            if (me.decorations.size() >= 4) break;
            me.decorations.push_back({id, level});
        }
    }
}

// Removes the old simulated players, leaving the other entries of scenePlayers alone, and creates
// count new ones with fresh timers for the current map.
void rebuildSimulated(Game& game, int count, bool spread) {
    WorldState& w = *game.world;
    NpcSceneState& st = w.npcScene;
    for (auto it = w.scenePlayers.begin(); it != w.scenePlayers.end();)
        it = isSimulatedId(it->first) ? w.scenePlayers.erase(it) : std::next(it);
    st.simulated.clear();
    st.simulatedMap = w.mapId;
    const double now = game.gameTime;
    for (int i = 0; i < count; ++i) {
        Actor a;
        a.id = kFirstSimulatedId - i;
        a.name = "Viajante " + std::to_string(i + 1);
        // Six classes in turn, with the gender changing after each six: i = 7 gives class 2 and
        // gender 1.
        a.classId = 1 + i % 6;
        a.gender = (i / 6) % 2;
        // Up to 20 draws for a walkable place; if none is found, the last one is kept.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (spread) {
                // The inner max keeps the range from turning round on a small map: at width 80
                // both bounds are 50.
                a.x = static_cast<float>(randomBetween(st, 50.0, std::max(50.0, w.mapWidth - 50.0)));
                a.y = static_cast<float>(randomBetween(st, 50.0, std::max(50.0, w.mapHeight - 50.0)));
            } else {
                a.x = static_cast<float>(w.mapWidth * 0.5 + randomBetween(st, -250.0, 250.0));
                a.y = static_cast<float>(w.mapHeight * 0.5 + randomBetween(st, -180.0, 180.0));
            }
            // Converted before the walk test, so the point tested is the point stored.
            a.x = worldCoordinate(a.x), a.y = worldCoordinate(a.y);
            if (w.walkMask.empty() || w.walkMask.isWalkable(a.x, a.y)) break;
        }
        a.facing = nextRandom(st) & 7;
        w.scenePlayers[a.id] = a;
        SimulatedPlayer s;
        s.id = a.id;
        s.nextMove = now + randomBetween(st, 1.0, 4.0);
        s.nextChat = now + randomBetween(st, 5.0, 15.0);
        // Staggered by index, at 20, 27, 34 seconds and so on, so the first announcements do not
        // arrive together.
        s.nextAnnounce = now + 20.0 + 7.0 * i;
        st.simulated.push_back(s);
    }
    if (count > 0) SDL_Log("[cena] %d jogadores simulados no mapa %d", count, w.mapId);
}

// Sends the actor to a random point up to 350 units away on each axis, clamped to the map: round
// obstacles when there is a walk mask, else in a straight line.
void wander(Game& game, Actor& a) {
    WorldState& w = *game.world;
    NpcSceneState& st = w.npcScene;
    const float tx = std::clamp(a.x + static_cast<float>(randomBetween(st, -350.0, 350.0)), 0.0f, w.mapWidth);
    const float ty = std::clamp(a.y + static_cast<float>(randomBetween(st, -350.0, 350.0)), 0.0f, w.mapHeight);
    std::vector<Actor::Point> path;
    if (w.walkMask.empty())
        path = {{a.x, a.y}, {tx, ty}};
    else
        path = w.walkMask.findPath({a.x, a.y}, {tx, ty});
    // Fewer than two points means there is nowhere to walk; the actor stays put until its next
    // move is due.
    if (path.size() < 2) return;
    path.erase(path.begin());
    a.setPath(std::move(path));
}

// Pairs s with the first other player in the list that is not duelling, at whatever distance. Both
// get the same end time and opposite results. If nobody is free nothing changes, and s tries
// something else at its next move.
void startDuel(Game& game, SimulatedPlayer& s, Actor& a) {
    WorldState& w = *game.world;
    NpcSceneState& st = w.npcScene;
    for (SimulatedPlayer& other : st.simulated) {
        if (other.id == s.id || other.duelEnd > 0.0) continue;
        auto it = w.scenePlayers.find(other.id);
        if (it == w.scenePlayers.end()) continue;
        const double end = game.gameTime + 8.0;
        const bool won = (nextRandom(st) & 1) != 0;
        s.duelEnd = other.duelEnd = end;
        s.duelWon = won;
        other.duelWon = !won;
        s.opponent = it->second.name;
        other.opponent = a.name;
        a.inBattle = it->second.inBattle = true;
        a.setPath({});
        it->second.setPath({});
        return;
    }
}

void runSimulated(Game& game, const SceneHookConfig& c) {
    WorldState& w = *game.world;
    NpcSceneState& st = w.npcScene;
    if (game.screenState != kScreenMap || c.fakeBots <= 0) return;
    // A changed map or a single lost actor rebuilds the whole group. Without this check the lookup
    // by id below would insert a blank actor for the lost one.
    bool missing = st.simulatedMap != w.mapId;
    for (const SimulatedPlayer& s : st.simulated)
        if (!w.scenePlayers.count(s.id)) missing = true;
    if (missing) rebuildSimulated(game, c.fakeBots, c.botsSpread);
    const double now = game.gameTime;
    for (SimulatedPlayer& s : st.simulated) {
        Actor& a = w.scenePlayers[s.id];
        if (s.duelEnd > 0.0) {
            // A duelling player skips everything else; a chat or announcement that fell due
            // meanwhile comes out once the duel is over.
            if (now < s.duelEnd) continue;
            s.duelEnd = 0.0;
            a.inBattle = false;
            // Only the winner's side posts, so a duel gives one line and not two.
            if (s.duelWon) game.addChatLine(kSystemChannel, "", a.name + " venceu o duelo contra " + s.opponent + ".", 0, 0);
            s.nextMove = now + randomBetween(st, 2.0, 5.0);
        }
        if (now >= s.nextMove && !a.moving) {
            // Set before the attempt, so a duel without an opponent or a walk without a path is
            // not retried on the next frame.
            s.nextMove = now + randomBetween(st, 3.0, 8.0);
            if (st.simulated.size() > 1 && nextRandom(st) % 8 == 0)
                startDuel(game, s, a);
            else
                wander(game, a);
        }
        if (now >= s.nextChat) {
            s.nextChat = now + randomBetween(st, 10.0, 25.0);
            const std::string text = kPhrases[nextRandom(st) % (sizeof kPhrases / sizeof kPhrases[0])];
            a.speechText = text;
            a.speechUntil = now + kSpeechSeconds;
            a.idleSince = now;
            game.addChatLine(kLocalChannel, a.name, text, a.id, 0);
        }
        if (now >= s.nextAnnounce) {
            s.nextAnnounce = now + randomBetween(st, 45.0, 90.0);
            game.addChatLine(kSystemChannel, "", a.name + " encontrou um baú raro!", 0, 0);
        }
    }
}

// Sets out the twelve models in two rows of six around the map's centre, 110 units apart, so x
// offsets run from -275 to 275.
void placeModels(Game& game, const std::string& code, int facing) {
    WorldState& w = *game.world;
    const float cx = w.mapWidth * 0.5f, cy = w.mapHeight * 0.5f;
    for (int i = 0; i < kModels; ++i) {
        // The first call creates the entry; later calls rewrite the same one, so repeating this
        // frame by frame adds no actors.
        Actor& a = w.scenePlayers[kFirstModelId - i];
        a.id = kFirstModelId - i;
        a.classId = 1 + i % 6;
        a.gender = i / 6;
        a.name = "Modelo " + std::to_string(i + 1);
        a.x = cx + (static_cast<float>(i % 6) - 2.5f) * 110.0f;
        a.y = cy + (i < 6 ? -70.0f : 90.0f);
        a.wingResCode = a.visibleWingResCode = code;
        a.facing = facing;
        a.setPath({});
    }
}

// Returns whether the gallery owns this frame. That stays true off the map and after the end,
// which keeps the other hooks from running in a gallery run.
bool runGallery(Game& game, const SceneHookConfig& c) {
    if (!c.gallery) return false;
    NpcSceneState& st = game.world->npcScene;
    if (st.galleryDone || game.screenState != kScreenMap) return true;
    const double now = game.gameTime;
    if (st.galleryNextAt < 0.0) {
        st.galleryCodes = c.galleryCodes;
        st.galleryIndex = 0;
        st.galleryFacing = 0;
        // With the defaults the first facing is taken after 7.5 seconds and the other seven at
        // 1.5-second steps, so a code takes 18 seconds.
        st.galleryNextAt = now + c.wingWait + c.wingStep;
    }
    if (st.galleryIndex < st.galleryCodes.size()) {
        const std::string& code = st.galleryCodes[st.galleryIndex];
        // Placed before the time check, so the models already stand in this facing throughout the
        // wait for its screenshot.
        placeModels(game, code, st.galleryFacing);
        if (now < st.galleryNextAt) return true;
        SDL_Log("WING GALLERY %s dir %d", code.c_str(), st.galleryFacing);
        // Asked for before the facing moves on, so the name matches what is shown: code "w12" at
        // facing 3 becomes "w12_d3.bmp".
        if (!c.shotsDir.empty() && game.renderer)
            game.renderer->requestScreenshot(c.shotsDir + "/" + code + "_d" + std::to_string(st.galleryFacing) + ".bmp");
        if (++st.galleryFacing < 8) {
            st.galleryNextAt = now + c.wingStep;
            return true;
        }
        st.galleryFacing = 0;
        ++st.galleryIndex;
        st.galleryNextAt = now + c.wingWait + c.wingStep;
        if (st.galleryIndex < st.galleryCodes.size()) return true;
    }
    // Every code shown: the run ends once the last screenshot is written.
    st.galleryDone = true;
    SDL_Log("WING GALLERY fim (%d asas)", static_cast<int>(st.galleryCodes.size()));
    // Queued as an event, so the program leaves through its ordinary quit handling and not from
    // the middle of a frame.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return true;
}

}  // namespace

int fakeBotCountFrom(const char* text) {
    if (!text || text[0] == '0') return 0;
    const long n = std::strtol(text, nullptr, 10);
    // Text that is no number also lands here: "yes" gives 15, while "40" is capped to 18 below and
    // "05" was already turned away as 0.
    if (n <= 0) return 15;
    return static_cast<int>(std::min(n, 18L));
}

int fakeBotCount() { return sceneHookConfig().fakeBots; }

std::vector<std::pair<int, int>> parseDecorationPairs(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    for (const std::string& item : parseCodeList(text)) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        char* end = nullptr;
        const long id = std::strtol(item.c_str(), &end, 10);
        // The id must end right at the colon, so "12x:3" is skipped; the level must run to the end
        // of the item, so "12:" and "12:3x" are skipped too.
        if (end != item.c_str() + colon) continue;
        const char* levelText = item.c_str() + colon + 1;
        const long level = std::strtol(levelText, &end, 10);
        if (end == levelText || *end != '\0') continue;
        // Clamped before the cast, since long can be wider than int.
        out.emplace_back(static_cast<int>(std::clamp(id, -2147483647L, 2147483647L)),
                         static_cast<int>(std::clamp(level, -2147483647L, 2147483647L)));
    }
    return out;
}

// Spaces and tabs around an item are trimmed and those inside it kept: "a, ,b c" gives "a" and "b
// c".
std::vector<std::string> parseCodeList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = text.substr(start, comma - start);
        const std::size_t a = item.find_first_not_of(" \t");
        const std::size_t b = item.find_last_not_of(" \t");
        if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
        // After the last item comma equals the text's size, so start passes it and the loop ends.
        start = comma + 1;
    }
    return out;
}

// Does the gallery's work for the frame as well as answering, so it is more than a query.
bool runWingGallery(Game& game) { return runGallery(game, sceneHookConfig()); }

void runSceneTestHooks(Game& game) { runSceneTestHooksWith(game, sceneHookConfig()); }

void runSceneTestHooksWith(Game& game, const SceneHookConfig& c) {
    if (runGallery(game, c)) return;
    applyOwnLook(game, c);
    runSimulated(game, c);
}

}  // namespace qz
