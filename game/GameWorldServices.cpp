// Calls of the game core into the world scene and the world environment,
// with the small bodies that the map screen needs to show a map.
#include "game/Game.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "util/Json.h"

namespace qz {

// Turns a movement vector into one of eight facings. A zero vector has no direction, so the
// current facing is kept.
int facingFromDelta(float dx, float dy, int current) {
    if (dx == 0.0f && dy == 0.0f) return current;
    // 0 = down, counting clockwise in steps of 45 degrees.
    const double angle = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    // With dx as the first argument, the angle starts at positive dy. Positive dx gives pi/2 and
    // sector 2, negative dy gives 4, and negative dx gives -2.
    int sector = static_cast<int>(std::lround(angle / (M_PI / 4.0)));
    // The C++ remainder keeps the sign, so 8 is added and the remainder taken again: -2 becomes 6,
    // while 4 stays 4.
    return ((sector % 8) + 8) % 8;
}

// Appends to the lists and never clears them, so a second read into the same state would double
// the frames. Directions are looked up by the text keys "0" to "7"; a missing one leaves its list
// as it was.
void readMotionDirections(const nlohmann::json& entry, const std::string& stateName,
                          std::array<std::vector<std::string>, 8>& state) {
    if (!entry.is_object()) return;
    auto it = entry.find(stateName);
    if (it == entry.end() || !it->is_object()) return;
    for (int d = 0; d < 8; ++d) {
        auto dir = it->find(std::to_string(d));
        if (dir == it->end() || !dir->is_array()) continue;
        for (const auto& frame : *dir)
            if (frame.is_string()) state[static_cast<std::size_t>(d)].push_back(frame.get<std::string>());
    }
}

void resetHiddenZoom() {}

// Accepts partial records: a text or gender field that is absent keeps the actor's value. The
// class changes only for a number above 0, and "gender" wins over "sex" when both are present.
void Game::applyActorJson(Actor& actor, const json& record) {
    if (!record.is_object()) return;
    if (record.contains("name")) actor.name = jsonString(record, "name");
    const int cls = jsonInt(record, "classId", 0, kJsonDecimalText);
    if (cls > 0) actor.classId = cls;
    if (record.contains("gender")) actor.gender = jsonInt(record, "gender", 0, kJsonDecimalText);
    else if (record.contains("sex")) actor.gender = jsonInt(record, "sex", 0, kJsonDecimalText);
    if (record.contains("weaponResCode")) actor.weaponResCode = jsonString(record, "weaponResCode");
    if (record.contains("wingResCode")) actor.wingResCode = jsonString(record, "wingResCode");
    if (record.contains("dressResCode")) actor.dressResCode = jsonString(record, "dressResCode");
    // Derived again on every call, even if the record names no wings, so it follows wingHide as
    // well.
    actor.wingShown = actor.wingHide ? std::string() : actor.wingResCode;
}

// Forgets held arrows; a key whose release never arrives would otherwise count as held.
void Game::resetMoveState() {
    heldUp_ = heldDown_ = heldLeft_ = heldRight_ = false;
}

// The old list goes first, so an answer that is not an array leaves it empty. Items that are not
// objects are skipped, and missing numbers become 0.
void Game::readWorldList(const json& list) {
    worlds.clear();
    if (!list.is_array()) return;
    for (const json& w : list) {
        if (!w.is_object()) continue;
        WorldEntry e;
        e.id = jsonInt(w, "id", 0, kJsonDecimalText);
        e.name = jsonString(w, "name");
        e.clients = jsonInt(w, "clients", 0, kJsonDecimalText);
        e.max = jsonInt(w, "max", 0, kJsonDecimalText);
        worlds.push_back(std::move(e));
    }
}

void Game::refreshLoginTexts() {
    if (!loginDoc) return;
    setTextById(loginDoc, "enter", registerMode ? "CRIAR CONTA" : "LOGIN");
}

// The camera must be set before the first quad, since the positions are in world units. Drawing
// order is the layering: ground tiles, then the shadow, then the overlays. The view values are
// also stored in members.
void Game::drawWorld() {
    float left = 0, top = 0, scale = 1;
    worldView(left, top, scale);
    viewLeft = left, viewTop = top, viewScale = scale;
    renderer->setCamera(left, top, scale);
    for (const BackgroundTile& t : backgroundTiles)
        renderer->drawQuad(t.texture, t.x, t.y, t.width, t.height, 0, 0, 1, 1, 0xffffffffu);
    // The player's shadow marks where the figure stands until its body sheets arrive.
    renderer->drawQuad(shadowTexture, player.x - 32.0f, player.y - 16.0f, 64.0f, 32.0f, 0, 0, 1, 1, 0xffffffffu);
    drawPanelOverlays();
}

// Empties the whole image cache, at most once per 10 s. fetchImage then finds new entries and
// requests the images again, as they are drawn.
void Game::flushImageAtlas(const std::string& reason) {
    // A lastImageFlushAt of 0 means no flush has happened yet. Inside the 10 s window nothing is
    // freed; entries in state 3 just have their retry moved 10 s ahead, so they do not ask again
    // at once.
    if (lastImageFlushAt > 0.0 && gameTime - lastImageFlushAt < 10.0) {
        for (auto& [key, e] : images)
            if (e.state == 3) e.retryAt = gameTime + 10.0;
        return;
    }
    const std::size_t count = images.size();
    // Sprites, pending requests and atlas pages go together, so no cache entry is left describing
    // an atlas place that has been cleared.
    images.clear();
    imageRequests.clear();
    if (imageAtlas) imageAtlas->clear();
    if (dyeAtlas) dyeAtlas->clear();
    lastImageFlushAt = gameTime;
    SDL_Log("Atlas liberado (%s): %zu imagens serao pedidas de novo", reason.c_str(), count);
}

bool Game::recycleFullAtlas(bool force) {
    (void)force;
    return false;
}

void Game::stepPlayerMovement() {}
void Game::updateIdleTimers() {}
void Game::updateCustomCursor() {}
void Game::sendClientPrefs() {}
void Game::applyServerClientPrefs(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }
void Game::onMoveRpcResult(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }
void Game::onArrowKey(SDL_Keycode key, bool pressed) {
    switch (key) {
    case SDLK_UP: heldUp_ = pressed; break;
    case SDLK_DOWN: heldDown_ = pressed; break;
    case SDLK_LEFT: heldLeft_ = pressed; break;
    case SDLK_RIGHT: heldRight_ = pressed; break;
    default: break;
    }
}

void Game::filterMapBackground(std::uint8_t* rgba, int width, int height) { (void)rgba, (void)width, (void)height; }
void Game::buildWaterCells(const std::uint8_t* rgba, int width, int height) { (void)rgba, (void)width, (void)height; }
void Game::buildGroundCells(const std::uint8_t* rgba, int width, int height) { (void)rgba, (void)width, (void)height; }

// Takes a single object or an array, of which only the last element counts. An empty array or
// another type is ignored.
void Game::queueAnnouncement(const json& record) {
    const json& r = (record.is_array() && !record.empty()) ? record.back() : record;
    if (!r.is_object()) return;
    announcements.push_back(r);
    // Keeps the newest 12: the thirteenth push drops the oldest, at the front.
    if (announcements.size() > 12) announcements.erase(announcements.begin());
}

// Stores just the keys the loop lists, and skips those the scene lacks. The file is named after
// the member mapId, not the scene's own field, so mapId must already be that of this scene.
void Game::saveSceneJson(const json& scene) {
    if (!scene.is_object()) return;
    json out = json::object();
    for (const char* key : {"mapId", "name", "width", "height", "sceneObjects"})
        if (scene.contains(key)) out[key] = scene[key];
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // would throw.
    const std::string text = out.dump(-1, ' ', false, json::error_handler_t::replace);
    // cacheDir is joined as it is, so it must end with a separator. If the file cannot be opened,
    // the save is silently dropped.
    SDL_RWops* f = SDL_RWFromFile((cacheDir + "scene-" + std::to_string(mapId) + ".json").c_str(), "wb");
    if (!f) return;
    SDL_RWwrite(f, text.data(), 1, text.size());
    SDL_RWclose(f);
}

// A request number of 0 means nothing was asked for, so that part counts as arrived; otherwise the
// loading would wait for an answer that never comes.
void Game::showLoadingScreen() {
    if (backgroundRequestId == 0) backgroundArrived = true;
    if (maskRequestId == 0) maskArrived = true;
}

void Game::syncLoadingScreen() {}
void Game::syncAnnouncementBanner() {}
void Game::syncFireworks() {}
void Game::fakePlayersTick() {}
void Game::applyDayPhase(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }
void Game::applyWeather(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }

}  // namespace qz
