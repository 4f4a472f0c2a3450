// Knock-out skin art: which theme a knock-out shows and its full-screen art.
#include "world/env/KoSkins.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Red goes in the lowest byte and alpha, fixed at 255, in the highest: (255, 34, 24) packs to
// 0xff1822ff.
constexpr std::uint32_t opaqueRgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16) | 0xff000000u; }

// Each name doubles as the stem of its art file, web/ko/<name>.jpg, and is matched exactly, so
// renaming an entry means renaming its file too.
const KoTheme kKoThemes[] = {
    {"akatsuki", {opaqueRgb(255, 34, 24), opaqueRgb(255, 64, 36), opaqueRgb(255, 196, 176)}},
    {"gojo", {opaqueRgb(80, 150, 255), opaqueRgb(110, 205, 255), opaqueRgb(190, 110, 255)}},
    {"sukuna", {opaqueRgb(255, 44, 26), opaqueRgb(255, 136, 48), opaqueRgb(255, 36, 36)}},
    {"buma", {opaqueRgb(255, 196, 40), opaqueRgb(255, 220, 90), opaqueRgb(90, 220, 255)}},
    {"sakura", {opaqueRgb(90, 255, 170), opaqueRgb(255, 150, 200), opaqueRgb(120, 255, 190)}},
    {"maki", {opaqueRgb(255, 30, 60), opaqueRgb(255, 70, 90), opaqueRgb(200, 200, 210)}},
    {"madara", {opaqueRgb(255, 90, 20), opaqueRgb(255, 140, 40), opaqueRgb(170, 120, 255)}},
};

// QZ_KO_SKIN as read on every call (empty when unset).
std::string forcedSkin() {
    // A null pointer must not reach the std::string constructor, hence the test.
    const char* v = testHooks().koSkin.get();
    return v ? std::string(v) : std::string();
}

// The static is set by the first call and then stays, unlike forcedSkin. It asks only whether the
// hook is set, so a set but empty value counts here while forcedSkin treats it as no theme.
bool forcedSkinAtStart() {
    static const bool set = testHooks().koSkin.get() != nullptr;
    return set;
}

// Decodes an image file of the interface folder to RGBA8; false when it is
// missing (`missing` set) or cannot be decoded.
bool loadRgba(const std::string& path, std::vector<std::uint8_t>& pixels, int& w, int& h, bool& missing) {
    size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    missing = bytes == nullptr;
    if (!bytes) return false;
    int channels = 0;
    // stb_image takes the length as an int, so a larger file is treated as undecodable. The final
    // 4 makes it deliver four channels whatever the file holds, which the w * h * 4 copy below
    // relies on.
    stbi_uc* data = size <= static_cast<size_t>(INT32_MAX)
                        ? stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h, &channels, 4)
                        : nullptr;
    SDL_free(bytes);
    if (!data) return false;
    pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return true;
}

// The deciding combatant's kind, owner ids and theme (false without a record).
bool combatantTheme(Game& game, int id, int& kind, std::int64_t& owner1, std::int64_t& owner2, std::string& theme) {
    const auto it = game.battle->combatants.find(id);
    if (it == game.battle->combatants.end()) return false;
    kind = it->second.type;
    owner1 = it->second.id;
    owner2 = it->second.cid;
    theme = it->second.koTheme;
    return true;
}

}  // namespace

// The result points into the static table, so it stays valid and is not to be freed; an unknown or
// empty name gives null.
const KoTheme* findKoTheme(const std::string& name) {
    for (const KoTheme& t : kKoThemes)
        if (name == t.name) return &t;
    return nullptr;
}

void koSkinArt(Game& game) {
    EnvironmentState& env = game.world->env;
    // The flag is set only once there is a connection, so calls made before that leave the request
    // to a later one.
    if (!env.koSkinsRequested && game.net) {
        env.koSkinsRequested = true;
        game.net->rpc("getKoSkins", nlohmann::json::array({nullptr}));
    }
    const std::string forced = forcedSkin();
    if (!forced.empty()) env.koActiveTheme = forced;
    std::string theme;
    if (!forced.empty()) {
        theme = env.koActiveTheme;
    } else {
        const PlaybackState& pb = game.battle->playback;
        // A negative koKiller means no killer is recorded; the first actor then decides.
        const int deciding = pb.koKiller >= 0 ? pb.koKiller : pb.firstActorPos;
        int kind = 0;
        std::int64_t owner1 = -1, owner2 = -1;
        std::string own;
        // Only a combatant of kind 2 brings a theme. If either of its owner ids is the local
        // player's, the player's active theme is shown, otherwise the one in the combatant's
        // record.
        if (combatantTheme(game, deciding, kind, owner1, owner2, own) && kind == 2)
            theme = (game.player.id == owner1 || game.player.id == owner2) ? env.koActiveTheme : own;
    }
    // Past this point the theme is empty or a name from the table, so no other text gets into the
    // file path below.
    if (!findKoTheme(theme)) theme.clear();
    if (theme == env.koLoadedTheme) return;
    // Recorded before loading, so a missing or broken file is not read and logged again on every
    // call; the next attempt comes when the theme changes.
    env.koLoadedTheme = theme;
    if (env.koArt && game.renderer) game.renderer->releaseTexture(env.koArt);
    env.koArt = GpuTexture{};
    if (theme.empty() || !game.renderer || !game.ui) return;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    bool missing = false;
    if (!loadRgba(game.ui->uiDir + "web/ko/" + theme + ".jpg", pixels, w, h, missing)) {
        if (missing) SDL_Log("K.O.: arte do tema %s nao encontrada", theme.c_str());
        return;
    }
    env.koArt = game.renderer->createTexture(w, h);
    if (env.koArt) game.renderer->uploadTexture(env.koArt, 0, 0, w, h, pixels.data());
    // The meteor is loaded once and kept through later theme changes. It reuses pixels, w and h,
    // whose previous contents are already uploaded.
    if (theme == "madara" && !env.koMeteorArt &&
        loadRgba(game.ui->uiDir + "web/ko/madara-meteor.png", pixels, w, h, missing)) {
        // Colour is multiplied by alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100. The JPEG
        // art above skips this, being fully opaque.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c) pixels[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(pixels[i + static_cast<std::size_t>(c)] * pixels[i + 3] / 255);
        env.koMeteorArt = game.renderer->createTexture(w, h);
        if (env.koMeteorArt) game.renderer->uploadTexture(env.koMeteorArt, 0, 0, w, h, pixels.data());
    }
}

bool koSkinReady(Game& game) {
    const EnvironmentState& env = game.world->env;
    const PlaybackState& pb = game.battle->playback;
    return env.koArt && !env.koLoadedTheme.empty() && (forcedSkinAtStart() || pb.koKiller >= 0 || pb.firstActorPos >= 0);
}

// With a skin ready the knock-out runs 1.6 times slower: 3.2 since koTime counts as 2.0.
double koElapsed(Game& game) {
    const double e = game.gameTime - game.battle->playback.koTime;
    return koSkinReady(game) ? e / 1.6 : e;
}

void koThemeColor(Game& game, std::uint32_t& colour) {
    const KoTheme* t = findKoTheme(game.world->env.koLoadedTheme);
    colour = t ? t->colors[0] : opaqueRgb(255, 200, 120);
}

// Builds the texture only while out is empty, so repeated calls are cheap and a failed creation is
// tried again.
void makeFxTexture(Game&, Renderer& renderer, GpuTexture& out) {
    if (out) return;
    std::vector<std::uint8_t> px(64u * 64u * 4u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // x + y peaks at 63 + 63 = 126, so t runs diagonally from 0 to 1 and the colour from
            // (240, 122, 30) to (92, 12, 18).
            const float t = std::min(static_cast<float>(x + y) / 126.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 64u + static_cast<std::size_t>(x)) * 4u];
            p[0] = static_cast<std::uint8_t>(240.0f - 148.0f * t);
            p[1] = static_cast<std::uint8_t>(122.0f - 110.0f * t);
            p[2] = static_cast<std::uint8_t>(30.0f - 12.0f * t);
            p[3] = 255;
        }
    out = renderer.createTexture(64, 64);
    if (out) renderer.uploadTexture(out, 0, 0, 64, 64, px.data());
}

}  // namespace qz
