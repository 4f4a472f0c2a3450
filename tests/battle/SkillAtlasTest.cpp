// The skill-effect atlas: which paths go there, which page is given back
// when it is full, how a battle start empties it, and the asset step that
// trims once and retries once.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "app/render/TextureAtlas.h"
#include "assets/DiskCache.h"
#include "battle/SkillAtlas.h"
#include "battle/BattleState.h"
#include "battle/Battle.h"

namespace qz::test {
namespace {

struct PathCase {
    const char* path;
    bool expected;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is named by
// its quoted path instead of a dump of the struct's bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class SkillEffectPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SkillEffectPath, OnlyTheFairySheetsCount) {
    EXPECT_EQ(isSkillEffectAsset(GetParam().path), GetParam().expected) << GetParam().path;
}

// The pairs 7699/7700 and 8199/8200 pin both ends of the accepted range, 7700 to 8199 inclusive.
// The number may carry leading zeros (007710 reads as 7710) or a suffix (7710_a), but the path has
// to begin with the directory itself. Twenty nines do not fit in 64 bits and must be refused, not
// wrapped into some smaller number.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SkillEffectPath,
    ::testing::Values(PathCase{"/skill-effect/7710/3.png", true}, PathCase{"/skill-effect/8199/1.png", true},
                      PathCase{"/skill-effect/7700/0.png", true}, PathCase{"/skill-effect/7710_a/3.png", true},
                      PathCase{"/skill-effect/8200/1.png", false}, PathCase{"/skill-effect/7699/1.png", false},
                      PathCase{"/assets/skill-effect/7710/3.png", false}, PathCase{"/skill-effect/", false},
                      PathCase{"/skill-effect/abc/1.png", false}, PathCase{"", false},
                      PathCase{"/skill-effect/99999999999999999999/1.png", false},
                      PathCase{"/skill-effect/007710/1.png", true}));

// An opaque square of the given side.
std::vector<std::uint8_t> square(int side) {
    // Four bytes per pixel, all 255. With no transparent border there is nothing to trim, so a
    // frame of side 40 must still be 40 wide after insertion.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
}

std::vector<std::uint8_t> pngBytes(int side) {
    std::vector<std::uint8_t> px = square(side), out;
    // stb takes a plain C callback, so the lambda cannot capture and reaches the output vector
    // through ctx. It appends instead of assigning, which stays right if the encoder delivers the
    // file in several pieces.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, side, side, 4, px.data(), side * 4);
    return out;
}

class SkillAtlasTest : public GameTest {
protected:
    static constexpr int kPage = 64;

    // A small skill atlas whose pages fill with one 62-pixel image each.
    void useSmallAtlas(int pageLimit, int pages) {
        // Needs makeGame() first. The atlas hangs on a raw pointer, so the old one is deleted
        // before its replacement is stored.
        delete game->skillAtlas;
        game->skillAtlas = new TextureAtlas(renderer, kPage, pageLimit, true);
        const std::vector<std::uint8_t> big = square(kPage - 2);
        for (int i = 0; i < pages; ++i) {
            Sprite s = game->skillAtlas->addTrimmed(big.data(), kPage - 2, kPage - 2);
            // An ASSERT in a helper returns from the helper alone; the calling test goes on, with
            // the failure recorded.
            ASSERT_TRUE(s.page);
            // Each filler is registered as a ready entry (state 2), so freeing its page has a
            // visible effect: the entry falls back to state 0.
            game->images["/skill-effect/7800/filler" + std::to_string(i) + ".png"] =
                SpriteEntry{2, s, 0.0, 0, 0.0};
        }
    }

    // A ready cache entry whose sprite lies on page p of the skill atlas.
    SpriteEntry& placeOnPage(const std::string& path, int page, double lastUsed) {
        SpriteEntry& e = game->images[path];
        e.state = 2;
        e.sprite = Sprite{};
        e.sprite.page = game->skillAtlas->pages[static_cast<std::size_t>(page)].texture;
        e.sprite.width = 4;
        // The mask, the failure count and the retry time get values other than their defaults, so
        // that expectForgotten can tell a real reset from a field nobody touched.
        e.sprite.mask = std::make_shared<std::vector<std::uint8_t>>(2, 1);
        e.failures = 2;
        e.retryAt = 7.0;
        e.lastUsed = lastUsed;
        return e;
    }

    // A forgotten entry looks as if it had never been requested: state 0, no failure history or
    // retry delay, and no reference left to the page's texture or the mask. Trimming and clearing
    // are both held to this.
    static void expectForgotten(const SpriteEntry& e) {
        EXPECT_EQ(e.state, 0);
        EXPECT_EQ(e.failures, 0);
        EXPECT_EQ(e.retryAt, 0.0);
        EXPECT_FALSE(e.sprite.page);
        EXPECT_EQ(e.sprite.width, 0);
        EXPECT_FALSE(e.sprite.mask);
    }
};

struct TrimCase {
    const char* name;
    std::vector<int> pinned;     // pinned frames per page
    std::vector<double> last;    // last use per page
    int expectedPage;
    const char* expectedLog;     // nullptr: no log line
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one the fixture already has.
class SkillAtlasTrim : public SkillAtlasTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(SkillAtlasTrim, FreesTheLeastNeededPage) {
    const TrimCase& c = GetParam();
    makeGame();
    useSmallAtlas(3, 3);
    // Drops the filler entries but leaves the three pages in the atlas, so only the entries placed
    // below can influence the choice.
    game->images.clear();
    // The clock stands between the two kinds of pin: one that runs to 25 still holds its frame,
    // one that ended at 19 does not.
    game->gameTime = 20.0;
    for (int p = 0; p < 3; ++p) {
        const auto at = static_cast<std::size_t>(p);
        // One unpinned frame carries the page's last use; pinned frames were used earlier.
        placeOnPage("/skill-effect/7710/p" + std::to_string(p) + "-free.png", p, c.last[at]);
        for (int k = 0; k < c.pinned[at]; ++k) {
            const std::string path = "/skill-effect/7710/p" + std::to_string(p) + "-pin" + std::to_string(k) + ".png";
            placeOnPage(path, p, 0.5);
            game->battle->pinnedFrames[path] = 25.0;
        }
        // An expired pin never counts.
        const std::string stale = "/skill-effect/7710/p" + std::to_string(p) + "-stale.png";
        placeOnPage(stale, p, 0.5);
        game->battle->pinnedFrames[stale] = 19.0;
    }
    SpriteEntry& elsewhere = game->images["/elsewhere.png"];  // not in the skill atlas
    elsewhere.state = 2;

    // Created before the trim, so that the line the trim may write is captured.
    LogCapture log;
    ASSERT_TRUE(game->trimSkillAtlas());
    for (auto& [path, e] : game->images) {
        if (path == "/elsewhere.png") continue;
        // The slash and the dash tie the match to one page's entries, as in "/p1-free.png" and
        // "/p1-pin0.png". All of that page's frames must be forgotten, pinned ones included, and
        // those of the other two pages must stay ready.
        const std::string tag = "/p" + std::to_string(c.expectedPage) + "-";
        if (path.find(tag) != std::string::npos) {
            expectForgotten(e);
        } else {
            EXPECT_EQ(e.state, 2) << path;
        }
    }
    EXPECT_EQ(elsewhere.state, 2);
    EXPECT_EQ(game->skillAtlas->pageCount(), 3) << "the page's texture stays and is refilled";
    EXPECT_EQ(game->skillAtlas->pages[static_cast<std::size_t>(c.expectedPage)].images, 0);
    if (c.expectedLog) {
        EXPECT_TRUE(log.contains(c.expectedLog));
    } else {
        EXPECT_FALSE(log.contains("Atlas das magias apertado"));
    }
}

// Fewer live pins come first, then the earlier last use, then the lower index. In the first case
// page 1 is the oldest (3.0) but has five pins, so pages 0 and 2 compete and 9.0 beats 12.0. In
// the second every page is pinned, and page 1 goes with its single pin although it was used last
// (15.0). The log line is expected only when the freed page still had live pins.
INSTANTIATE_TEST_SUITE_P(
    Choice, SkillAtlasTrim,
    ::testing::Values(
        TrimCase{"EarlierLastUseAmongUnpinned", {0, 5, 0}, {12.0, 3.0, 9.0}, 2, nullptr},
        TrimCase{"FewestPinnedWhenAllPinned", {2, 1, 3}, {1.0, 15.0, 2.0}, 1,
                 "Atlas das magias apertado: pagina 1 liberada com 1 quadros ainda em uso"},
        TrimCase{"LowerPageOnATie", {1, 1, 1}, {4.0, 4.0, 4.0}, 0,
                 "Atlas das magias apertado: pagina 0 liberada com 1 quadros ainda em uso"},
        TrimCase{"PinsOutweighRecency", {0, 0, 1}, {2.0, 9.0, 1.0}, 0, nullptr}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(SkillAtlasTest, TrimWithoutPagesAnswersFalse) {
    makeGame();
    useSmallAtlas(3, 0);
    EXPECT_FALSE(game->trimSkillAtlas());
    delete game->skillAtlas;
    // Set to null after the delete, so the two calls below meet a missing atlas and not a dangling
    // pointer.
    game->skillAtlas = nullptr;
    EXPECT_FALSE(game->trimSkillAtlas());
    game->clearSkillAtlas();  // no atlas: nothing to do, no crash
}

TEST_F(SkillAtlasTest, ClearForgetsEveryFrameAndEveryPin) {
    makeGame();
    useSmallAtlas(2, 2);
    // Set by hand, because the clear has to take the mark back as well.
    game->skillAtlas->full = true;
    game->battle->pinnedFrames["/skill-effect/7710/1.png"] = 99.0;
    SpriteEntry elsewhere;
    elsewhere.state = 2;
    // This texture belongs to the renderer and not to a page of the skill atlas, so the entry has
    // to survive the clear.
    elsewhere.sprite.page = renderer.whiteTexture;
    game->images["/elsewhere.png"] = elsewhere;

    game->clearSkillAtlas();
    EXPECT_TRUE(game->battle->pinnedFrames.empty());
    // Two pages shrink to one empty page, unlike a trim, which keeps the page count.
    EXPECT_EQ(game->skillAtlas->pageCount(), 1);
    EXPECT_EQ(game->skillAtlas->pages[0].images, 0);
    EXPECT_FALSE(game->skillAtlas->full);
    for (auto& [path, e] : game->images) {
        if (path == "/elsewhere.png") {
            EXPECT_EQ(e.state, 2);
        } else {
            expectForgotten(e);
        }
    }
}

// The asset step with a frame served from the disk cache.
class SkillAtlasDelivery : public SkillAtlasTest {
protected:
    // Has to run before deliver(), with the same key, so that the request finds the PNG on disk.
    void serveFromDisk(const std::string& key, int side) {
        const std::vector<std::uint8_t> png = pngBytes(side);
        DiskCache disk(cache.string() + "/assets/");
        ASSERT_TRUE(disk.write(key, png.data(), png.size()));
    }

    // Requests the key and runs the asset step until its result was placed.
    void deliver(const std::string& key) {
        // The first request returns no sprite and only moves the entry to state 1, in flight. The
        // result is placed by a later assetStep().
        EXPECT_EQ(game->fetchImage(key, false), nullptr);
        ASSERT_EQ(game->images[key].state, 1);
        // Ends as soon as the entry leaves state 1. The bound of 1000 rounds of 5 ms, about five
        // seconds, turns a lost frame into a failure instead of a hang.
        for (int i = 0; i < 1000 && game->images[key].state == 1; ++i) {
            SDL_Delay(5);
            game->assetStep();
        }
        ASSERT_NE(game->images[key].state, 1) << "the frame never arrived";
    }
};

TEST_F(SkillAtlasDelivery, FullAtlasIsTrimmedAndTheFrameRetried) {
    makeGame();
    // One page is the limit and a 62-pixel filler occupies it, so a 40-pixel frame cannot fit on
    // the 64-pixel page until that page has been freed.
    useSmallAtlas(1, 1);
    const std::string filler = "/skill-effect/7800/filler0.png";
    game->images[filler].lastUsed = 3.0;
    const std::string key = "/skill-effect/7710/3.png";
    serveFromDisk(key, 40);
    deliver(key);
    const SpriteEntry& e = game->images[key];
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(game->skillAtlas->pageOf(e.sprite.page), 0);
    EXPECT_EQ(e.sprite.width, 40);
    EXPECT_EQ(game->images[filler].state, 0) << "the trimmed page's frame is requested again later";
    // The trim and the successful retry leave the mark set; clearSkillAtlas() is what resets it.
    EXPECT_TRUE(game->skillAtlas->full);
}

TEST_F(SkillAtlasDelivery, NoRoomAfterOneTrimReturnsTheEntryToNotRequested) {
    makeGame();
    useSmallAtlas(2, 2);
    game->images["/skill-effect/7800/filler0.png"].lastUsed = 1.0;
    game->images["/skill-effect/7800/filler1.png"].lastUsed = 8.0;
    game->skillAtlas->full = true;
    // Larger than a page: no insertion can ever take it.
    const std::string key = "/skill-effect/8100/1.png";
    // The side is 74 pixels against a page of 64, so the retry after the trim fails too.
    serveFromDisk(key, kPage + 10);
    deliver(key);
    const SpriteEntry& e = game->images[key];
    // Lack of room does not count as a failed load: the entry returns to state 0 without a failure
    // or a waiting time, and can be requested again.
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.failures, 0);
    EXPECT_EQ(e.retryAt, 0.0);
    EXPECT_FALSE(e.sprite.page);
    // Exactly one page was given back for this image: the less recent one.
    EXPECT_EQ(game->images["/skill-effect/7800/filler0.png"].state, 0);
    // A second trim for the same image would have freed this page too and left the entry at 0.
    EXPECT_EQ(game->images["/skill-effect/7800/filler1.png"].state, 2);
}

TEST_F(SkillAtlasDelivery, OtherImagesStayOutOfTheSkillAtlas) {
    makeGame();
    useSmallAtlas(1, 0);
    // The directory name appears in the path, but not at its start, so the frame belongs in the
    // general image atlas and the skill atlas never opens a page.
    const std::string key = "/assets/skill-effect/7710/3.png";
    serveFromDisk(key, 8);
    deliver(key);
    EXPECT_EQ(game->images[key].state, 2);
    EXPECT_EQ(game->skillAtlas->pageCount(), 0);
    EXPECT_GE(game->imageAtlas->pageOf(game->images[key].sprite.page), 0);
}

}  // namespace
}  // namespace qz::test
