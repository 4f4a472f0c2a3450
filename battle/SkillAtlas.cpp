// The skill-effect atlas: the large fairy frames live in an atlas of their
// own. When it is full one page is given back (the one the current and the
// next cast need least and that was drawn least recently); a battle start
// empties it.
#include "battle/SkillAtlas.h"

#include <SDL.h>

#include <vector>

#include "app/render/TextureAtlas.h"
#include "game/Game.h"
#include "battle/BattleState.h"
#include "battle/Battle.h"

namespace qz {

namespace {

constexpr const char* kPrefix = "/skill-effect/";
constexpr long kFirstSheet = 7700;
constexpr long kLastSheet = 8199;

// Back to "not requested": the next lookup asks for the image again.
void forgetEntry(SpriteEntry& entry) {
    entry.state = 0;
    entry.failures = 0;
    entry.retryAt = 0.0;
    entry.sprite = Sprite{};  // releases the shared pixel mask
}

}  // namespace

bool isSkillEffectAsset(const std::string& path) {
    const std::string prefix = kPrefix;
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    long sheet = 0;
    int digits = 0;
    for (std::size_t i = prefix.size(); i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
        // More digits than any sheet number can have: out of range anyway.
        if (++digits > 6) return false;
        sheet = sheet * 10 + (path[i] - '0');
    }
    return digits > 0 && sheet >= kFirstSheet && sheet <= kLastSheet;
}

bool Game::trimSkillAtlas() {
    if (!skillAtlas) return false;
    const int n = skillAtlas->pageCount();
    if (n == 0) return false;
    std::vector<int> inUse(static_cast<std::size_t>(n), 0);
    std::vector<double> lastUse(static_cast<std::size_t>(n), -1.0);
    for (auto& [path, entry] : images) {
        if (entry.state != 2) continue;
        const int p = skillAtlas->pageOf(entry.sprite.page);
        if (p < 0) continue;
        const auto at = static_cast<std::size_t>(p);
        if (entry.lastUsed > lastUse[at]) lastUse[at] = entry.lastUsed;
        const auto pin = battle->pinnedFrames.find(path);
        if (pin != battle->pinnedFrames.end() && pin->second >= gameTime) ++inUse[at];
    }
    int chosen = 0;
    for (int p = 1; p < n; ++p) {
        const auto a = static_cast<std::size_t>(p), b = static_cast<std::size_t>(chosen);
        if (inUse[a] < inUse[b] || (inUse[a] == inUse[b] && lastUse[a] < lastUse[b])) chosen = p;
    }
    for (auto& [path, entry] : images)
        if (entry.state == 2 && skillAtlas->pageOf(entry.sprite.page) == chosen) forgetEntry(entry);
    skillAtlas->clearPage(chosen);
    const int count = inUse[static_cast<std::size_t>(chosen)];
    if (count > 0)
        SDL_Log("Atlas das magias apertado: pagina %d liberada com %d quadros ainda em uso", chosen, count);
    return true;
}

void Game::clearSkillAtlas() {
    battle->pinnedFrames.clear();
    if (!skillAtlas || skillAtlas->pageCount() == 0) return;
    for (auto& [path, entry] : images)
        if (entry.state == 2 && skillAtlas->pageOf(entry.sprite.page) >= 0) forgetEntry(entry);
    skillAtlas->clear();
    skillAtlas->full = false;
}

}  // namespace qz
