// Festive maps (a scene with the Christmas tree's star): lights found in the
// object images, lamps, the tree's glow and bulbs, the night veil, pale snow
// patches on the walkable ground, and the logo on the auction house of the
// citadel.
#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "util/Numeric.h"
#include "util/Random.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/WorldFrame.h"

namespace qz {

namespace {

// Divides a 32-bit hash by 2^32 to get a fraction. The result hangs on the seed alone, so a light
// or patch seeded by its index keeps its place from frame to frame.
float hashRand(std::uint32_t s) { return static_cast<float>(static_cast<double>(mixHash(s)) * (1.0 / 4294967296.0)); }

// One object with starFx makes the whole scene festive. The list is searched on each call, so the
// answer follows the current objects.
bool festiveScene(const Game& game) {
    for (const SceneObject& o : game.world->sceneObjects)
        if (o.starFx) return true;
    return false;
}

// The glow sprite centred on a world point, additive, faded by lampFade.
void stamp(Game& game, float x, float y, float radius, int r8, int g8, int b8, float alpha) {
    // The draw is additive, so strength goes into the colour and the alpha byte stays 255. With r8
    // 255, alpha 0.4 and lampFade 0.5, k is 0.2 and red becomes 51.
    const float k = std::clamp(alpha * game.world->env.lampFade, 0.0f, 1.0f);
    const std::uint32_t c = static_cast<std::uint32_t>(static_cast<float>(r8) * k) | (static_cast<std::uint32_t>(static_cast<float>(g8) * k) << 8) |
                            (static_cast<std::uint32_t>(static_cast<float>(b8) * k) << 16) | 0xff000000u;
    game.renderer->drawQuad(game.world->env.glowTexture, x - radius, y - radius, 2.0f * radius, 2.0f * radius, 0, 0, 1, 1, c, false, true);
}

// Matches the words anywhere in the URL, folder names included, whatever the case.
bool lampUrl(const std::string& url) {
    std::string lower(url);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* word : {"poste", "lamp", "lampiao", "lantern", "street", "light"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

const int kBulbs[5][3] = {{255, 60, 60}, {80, 220, 255}, {255, 220, 60}, {120, 255, 120}, {255, 120, 255}};

}  // namespace

std::vector<std::uint8_t> glowTexturePixels() {
    std::vector<std::uint8_t> px(64u * 64u * 4u);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            // Maps texel centres to -1..1 around the middle: i = 0 gives -0.984 and i = 31 gives
            // -0.016.
            const float u = (static_cast<float>(i) + 0.5f - 32.0f) * 0.03125f, v = (static_cast<float>(j) + 0.5f - 32.0f) * 0.03125f;
            const float d = std::sqrt(u * u + v * v);
            // Falls from the centre to nothing at the edge of the circle, so the corners of the
            // square are empty. The four middle texels have d = 0.022 and get 242.
            const float value = d >= 1.0f ? 0.0f : std::pow(1.0f - d, 2.2f);
            const auto b = static_cast<std::uint8_t>(value * 255.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(j) * 64u + static_cast<std::size_t>(i)) * 4u];
            p[0] = p[1] = p[2] = p[3] = b;
        }
    return px;
}

void ensureGlowTexture(Game& game) {
    EnvironmentState& env = game.world->env;
    // Does nothing once the texture exists. If creation fails the handle stays empty and the next
    // call tries again, so callers must check it before drawing.
    if (env.glowTexture || !game.renderer) return;
    env.glowTexture = game.renderer->createTexture(64, 64);
    if (!env.glowTexture) return;
    const std::vector<std::uint8_t> px = glowTexturePixels();
    game.renderer->uploadTexture(env.glowTexture, 0, 0, 64, 64, px.data());
}

void detectLightPoints(Game& game, const std::string& url, const std::uint8_t* rgba, std::size_t size, int w, int h) {
    // The copied pointer keeps the table alive for the whole scan on the worker thread.
    const std::shared_ptr<LightPointTable> table = game.world->env.lightPoints;
    {
        std::lock_guard<std::mutex> lock(table->mutex);
        // The lock covers just this lookup and the final store, so a frame that needs the table
        // does not wait for the scan.
        if (table->points.count(url) || !table->wanted.count(url)) return;
    }
    // Dividing the size avoids the overflow that w * h * 4 could cause. For a 100 x 50 image,
    // 20000 / 4 / 100 gives the 50 rows needed.
    if (w <= 0 || h <= 0 || !rgba || size / 4u / static_cast<std::size_t>(w) < static_cast<std::size_t>(h)) return;
    // The scan works on blocks of 3 x 3 pixels. Leftover columns and rows are ignored, and an
    // image under 3 pixels in either direction has no blocks.
    const int gw = w / 3, gh = h / 3;
    std::vector<LightPoint> points;
    std::vector<std::uint8_t> mark(static_cast<std::size_t>(gw) * static_cast<std::size_t>(std::max(gh, 0)), 0);
    auto sample = [&](int c, int r) {
        // Reads the middle pixel of the block: cell (0, 0) is pixel (1, 1).
        return rgba + ((static_cast<std::size_t>(3 * r + 1) * static_cast<std::size_t>(w)) + static_cast<std::size_t>(3 * c + 1)) * 4u;
    };
    for (int r = 0; r < gh; ++r)
        for (int c = 0; c < gw; ++c) {
            const std::uint8_t* p = sample(c, r);
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            // A light must be nearly opaque, bright and strongly coloured. White has a spread of 0
            // and is passed over, while (255, 200, 120) has a spread of 135 and counts.
            if (p[3] >= 200 && hi >= 200 && hi - lo >= 90) mark[static_cast<std::size_t>(r) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(c)] = 1;
        }
    std::vector<int> stack;
    // Flood fill over the marked cells: 1 is a candidate, 2 is already claimed. At most 160 spots
    // are kept per image.
    for (int start = 0; start < gw * gh && points.size() < 160u; ++start) {
        if (mark[static_cast<std::size_t>(start)] != 1) continue;
        mark[static_cast<std::size_t>(start)] = 2;
        stack.assign(1, start);
        double sc = 0, sr = 0, sR = 0, sG = 0, sB = 0;
        int taken = 0;
        while (!stack.empty() && taken < 200) {
            const int cell = stack.back();
            stack.pop_back();
            ++taken;
            const int c = cell % gw, r = cell / gw;
            const std::uint8_t* p = sample(c, r);
            sc += c, sr += r, sR += p[0], sG += p[1], sB += p[2];
            auto push = [&](int cc, int rr) {
                const std::size_t i = static_cast<std::size_t>(rr) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(cc);
                // Claiming a cell when it is pushed, not when it is popped, keeps it from entering
                // the stack twice through two neighbours.
                if (mark[i] == 1) mark[i] = 2, stack.push_back(static_cast<int>(i));
            };
            if (c > 0) push(c - 1, r);
            if (c < gw - 1) push(c + 1, r);
            if (r > 0) push(c, r - 1);
            if (r < gh - 1) push(c, r + 1);
        }
        // Larger areas are not taken as points of light; 40 cells cover 360 pixels.
        if (taken >= 1 && taken <= 40) {
            LightPoint lp;
            // Averages the cells, moves to the block's middle and turns it into a fraction of the
            // image. A single cell in column 4 of a 30 pixel wide image gives 4.5 * 3 / 30 = 0.45.
            lp.x = static_cast<float>((sc / taken + 0.5) * 3.0 / w);
            lp.y = static_cast<float>((sr / taken + 0.5) * 3.0 / h);
            lp.r = static_cast<std::uint8_t>(sR / taken), lp.g = static_cast<std::uint8_t>(sG / taken), lp.b = static_cast<std::uint8_t>(sB / taken);
            points.push_back(lp);
        }
    }
    std::lock_guard<std::mutex> lock(table->mutex);
    // An empty result is stored too, so an image without lights is not scanned again. If another
    // worker stored the same URL meanwhile, emplace keeps that entry.
    table->points.emplace(url, std::move(points));
}

// Called twice a frame: the first pass updates lampFade and draws the wide halos, the second draws
// the veil and the small bright cores with that same fade.
void drawStreetLamps(Game& game, float camX, float camY, float zoom, bool firstPass) {
    EnvironmentState& env = game.world->env;
    if (!game.renderer || !festiveScene(game) || game.battle->battleOpen) return;
    if (firstPass) {
        // The asset workers analyse only the images of the current objects.
        std::lock_guard<std::mutex> lock(env.lightPoints->mutex);
        for (const SceneObject& o : game.world->sceneObjects) env.lightPoints->wanted.insert(o.url);
    }
    const bool weatherOn = env.weatherKnown && weatherAllowed(game);
    if (firstPass) {
        const float target = weatherOn ? env.nightAmount : moodNight(game);
        // Moves 5% of the remaining way per first pass, so lights fade in and out gradually: from
        // 0 towards 1 it goes 0.05, then 0.0975.
        env.lampFade += (target - env.lampFade) * 0.05f;
    }
    if (env.lampFade < 0.01f) return;
    ensureGlowTexture(game);
    if (!env.glowTexture) return;
    // The dark veil belongs to the second pass, so it lies over the halos and under the cores. It
    // is left out when weather is active or sceneNightLit holds.
    if (!firstPass && !weatherOn && !sceneNightLit(game)) {
        game.renderer->setScreenView();
        // At full fade the veil's alpha is just 30 of 255.
        const auto a = static_cast<std::uint32_t>(std::clamp(env.lampFade * 30.0f, 0.0f, 255.0f));
        game.renderer->drawQuad(game.renderer->whiteTexture, 0, 0, static_cast<float>(game.renderer->windowWidth),
                                static_cast<float>(game.renderer->windowHeight), 0, 0, 1, 1, 4u | (6u << 8) | (22u << 16) | (a << 24));
        // The lamps below are placed in world coordinates, so the camera must be restored after
        // the screen-space veil.
        game.renderer->setCamera(camX, camY, zoom);
    }
    const float t = static_cast<float>(game.gameTime);
    // Held to the end of the function, because the loop walks the point lists in place while
    // workers may add entries.
    std::lock_guard<std::mutex> lock(env.lightPoints->mutex);
    for (const SceneObject& o : game.world->sceneObjects) {
        const auto img = game.images.find(o.url);
        // Positions below are fractions of the image size, so an object whose image is not there
        // yet gets no lights this frame.
        if (img == game.images.end() || img->second.state != 2 || img->second.sprite.sourceWidth <= 0) continue;
        const float w = static_cast<float>(img->second.sprite.sourceWidth), h = static_cast<float>(img->second.sprite.sourceHeight);
        const float ox = o.x, oy = o.y;
        const auto pts = env.lightPoints->points.find(o.url);
        if (pts != env.lightPoints->points.end()) {
            std::uint32_t i = 0;
            for (const LightPoint& lp : pts->second) {
                const std::uint32_t s = 0xD2C87AB1u + i * 0x165667B1u;
                // Points were found in the unflipped image, so a mirrored object needs x turned
                // round: 0.2 becomes 0.8.
                const float px = (o.mirrored ? 1.0f - lp.x : lp.x) * w + ox, py = lp.y * h + oy;
                // Each light gets its own speed, 1.8 to 3.4 radians a second, and phase. The
                // negative half of the wave is cut to 0, which leaves the light resting at its
                // base brightness.
                const float f = std::max(0.0f, std::sin((hashRand(s) * 1.6f + 1.8f) * t + static_cast<float>(i) * 2.1f + ox * 0.01f));
                if (firstPass) stamp(game, px, py, 22, lp.r, lp.g, lp.b, (f * 0.55f + 0.45f) * 0.45f);
                else stamp(game, px, py, 5, 255, 255, 240, (f * 0.55f + 0.45f) * 0.55f);
                ++i;
            }
        }
        if (o.starFx) {
            if (firstPass) {
                stamp(game, ox + 0.5f * w, oy + 0.55f * h, 0.75f * w, 255, 190, 110, std::sin(1.3f * t) * 0.04f + 0.2f);
            } else {
                stamp(game, o.fxX, o.fxY, o.fxGlow * 0.9f, 255, 230, 150, std::sin(2.0f * t) * 0.15f + 0.55f);
                for (std::uint32_t j = 0; j < 26; ++j) {
                    const std::uint32_t s = 0xDDFB0634u + j * 0x165667B1u;
                    // Height on the tree as a fraction of the image, 0.18 to 0.80 from the top.
                    const float c = hashRand(s - 0x27D4EB2Fu) * 0.62f + 0.18f;
                    // The sideways spread grows with c, from about 0.28 of the width at the top to
                    // 0.71 at the bottom, so the bulbs fill a cone.
                    const float x = ((hashRand(s) - 0.5f) * (c * 0.7f + 0.15f) + 0.5f) * w + ox;
                    const float y = c * h + oy;
                    const float radius = hashRand(s + 0x4FA9D65Eu) * 4.0f + 9.0f;
                    const int* col = kBulbs[j % 5];
                    const float alpha = (std::max(0.0f, std::sin((hashRand(s + 0x27D4EB2Fu) * 2.0f + 2.0f) * t + static_cast<float>(j) * 1.7f)) * 0.65f + 0.35f) * 0.8f;
                    stamp(game, x, y, radius, col[0], col[1], col[2], alpha);
                }
            }
        } else if (lampUrl(o.url)) {
            // Flicker between 0.70 and 1.00. The object's x shifts the phase so that neighbouring
            // lamps do not pulse together.
            const float H = std::sin(9.0f * t + ox) * 0.15f + 0.85f, cx = ox + 0.5f * w;
            if (firstPass) {
                stamp(game, cx, oy + 0.12f * h, 70, 255, 214, 140, H * 0.4f);
                stamp(game, cx, oy + 0.95f * h, 110, 255, 200, 120, H * 0.15f);
            } else {
                stamp(game, cx, oy + 0.12f * h, 14, 255, 250, 220, H * 0.7f);
            }
        }
    }
}

void drawSnowPatches(Game& game, float x0, float y0, float vw, float vh) {
    if (!game.renderer || !festiveScene(game)) return;
    ensureGlowTexture(game);
    EnvironmentState& env = game.world->env;
    if (!env.glowTexture) return;
    // Patches sit on a grid of 70 unit cells. The 120 unit margin exceeds the largest half width
    // of 70, so a patch does not pop in at the view's edge.
    const int i0 = std::max(0, clampToInt<int>((y0 - 120.0f) / 70.0f)), i1 = clampToInt<int>((y0 + vh + 120.0f) / 70.0f);
    const int j0 = std::max(0, clampToInt<int>((x0 - 120.0f) / 70.0f)), j1 = clampToInt<int>((x0 + vw + 120.0f) / 70.0f);
    // Bounds the work when the view's size or position is extreme.
    if (i1 - i0 > 4000 || j1 - j0 > 4000) return;
    const WalkMask& mask = game.world->walkMask;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            // The seed comes from the cell alone, so a patch keeps its place and shape while the
            // camera moves.
            const std::uint32_t s = static_cast<std::uint32_t>(j) * 0x165667B1u - static_cast<std::uint32_t>(i) * 0x5681B8EDu + 0x4FA9D65Eu;
            // Leaves roughly 38% of the cells bare, which breaks up the grid.
            if (hashRand(s - 0x27D4EB2Fu) > 0.62f) continue;
            const float x = (hashRand(s) + static_cast<float>(j)) * 70.0f, y = (hashRand(s + 0x27D4EB2Fu) + static_cast<float>(i)) * 70.0f;
            if (x > game.world->mapWidth || y > game.world->mapHeight) continue;
            // Tests the patch's centre only, so its soft edge may reach past walkable ground. An
            // empty mask allows every spot.
            if (!mask.empty() && !mask.isWalkable(x, y)) continue;
            const float width = hashRand(s + 0x4FA9D65Eu) * 70.0f + 70.0f;
            const float height = (hashRand(s + 0x777EC18Du) * 0.12f + 0.42f) * width;
            const float c = hashRand(s - 0x60AC5344u) * 0.3f + 0.55f;
            // Colour is scaled by the same c as alpha, as premultiplied blending expects. At c =
            // 0.6 that is about 150 for red and green against 153 for blue, a faintly cold white.
            const auto b250 = static_cast<std::uint32_t>(250.0f * c), b255 = static_cast<std::uint32_t>(255.0f * c);
            game.renderer->drawQuad(env.glowTexture, x - width / 2, y - height / 2, width, height, 0, 0, 1, 1,
                                    b250 | (b250 << 8) | (b255 << 16) | (b255 << 24));
        }
}

void drawFestiveLogo(Game& game) {
    if (game.world->mapId != 9 || !game.renderer || !game.ui) return;
    // The logo is placed relative to this character, so without it in the scene nothing is loaded
    // or drawn.
    const Npc* auctioneer = nullptr;
    for (const auto& [id, npc] : game.world->sceneNpcs)
        if (npc.name == "Leiloeiro") {
            auctioneer = &npc;
            break;
        }
    if (!auctioneer) return;
    EnvironmentState& env = game.world->env;
    if (!env.festiveLogo) {
        size_t size = 0;
        void* bytes = SDL_LoadFile((game.ui->uiDir + "img/logo-natal.png").c_str(), &size);
        if (!bytes) return;
        int w = 0, h = 0, channels = 0;
        // stb_image takes the length as an int, so a larger file is refused before the cast.
        stbi_uc* px = size <= static_cast<size_t>(INT32_MAX)
                          ? stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h, &channels, 4)
                          : nullptr;
        SDL_free(bytes);
        if (!px) return;
        // Premultiplies the colours by alpha, dividing with integers: 200 at alpha 128 becomes
        // 100.
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u; i += 4)
            for (std::size_t c = 0; c < 3; ++c) px[i + c] = static_cast<stbi_uc>(px[i + c] * px[i + 3] / 255);
        env.festiveLogo = game.renderer->createTexture(w, h);
        if (env.festiveLogo) game.renderer->uploadTexture(env.festiveLogo, 0, 0, w, h, px);
        stbi_image_free(px);
        // The call that loads the image draws nothing; the logo shows from the next one. After a
        // failure the handle is still empty and the next call loads again.
        return;
    }
    const float px = auctioneer->x - 16.0f, py = auctioneer->y - 230.0f;
    // The two edges of a slanted parallelogram, u along the logo's width and v down its height,
    // which lay the picture along the building.
    const float ux = 218.0f, uy = 111.0f, vx = -73.0f, vy = 78.0f;
    // The share of u that the logo covers, at most 1. Here v is 106.8 long and u 244.6, which
    // gives 0.85; t then leaves 0.076 free at each end and centres it.
    const float o = std::min(1.0f, std::sqrt(vx * vx + vy * vy) * 1.9413265f / std::sqrt(ux * ux + uy * uy));
    const float t = (1.0f - o) / 2.0f;
    const float ax = px + t * ux, ay = py + t * uy, bx = px + (t + o) * ux, by = py + (t + o) * uy;
    // Corners run along u and then down v: a, b, b + v, a + v. The equal 235 in all four bytes
    // fades the premultiplied picture slightly without tinting it.
    game.renderer->drawQuadAt(env.festiveLogo, ax, bx, bx + vx, ax + vx, ay, by, by + vy, ay + vy, 0, 0, 1, 1,
                              235u | (235u << 8) | (235u << 16) | (235u << 24));
}

}  // namespace qz
