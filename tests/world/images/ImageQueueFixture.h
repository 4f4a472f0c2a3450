#pragma once
// A game whose asset loader reports every request it queues, so tests see
// which queue (urgent, normal, prefetch) a lookup chose and what was promoted.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetLoader.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "world/WorldState.h"

namespace qz::test {

struct QueuedRequest {
    std::string path;
    AssetPriority priority;
    bool promotion;
};

class ImageQueueTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->assets->setQueueObserver([this](const std::string& path, AssetPriority priority, bool promotion) {
            std::lock_guard lock(mutex_);
            queued_.push_back({path, priority, promotion});
        });
    }
    void TearDown() override {
        if (game && game->assets) game->assets->setQueueObserver(nullptr);
        GameTest::TearDown();
    }

    // Everything queued or promoted since the last call.
    std::vector<QueuedRequest> takeQueued() {
        std::lock_guard lock(mutex_);
        return std::exchange(queued_, {});
    }
    // The paths queued with one priority (promotions left out), since the last call.
    static std::vector<std::string> paths(const std::vector<QueuedRequest>& list, AssetPriority priority,
                                          bool promotion = false) {
        std::vector<std::string> out;
        for (const QueuedRequest& q : list)
            if (q.priority == priority && q.promotion == promotion) out.push_back(q.path);
        return out;
    }

    FrameSheetState& sheets() { return game->world->sheets; }
    const SpriteEntry* entry(const std::string& key) {
        const auto it = game->images.find(key);
        return it == game->images.end() ? nullptr : &it->second;
    }

private:
    std::mutex mutex_;
    std::vector<QueuedRequest> queued_;
};

}  // namespace qz::test
