// QZ_CPU_COUNT stands in for the processor count the machine reports: a
// game started with a small count picks what a small machine picks (medium
// image quality), one with a large count what the machine's memory allows,
// and a value that is no count is said once and changes nothing.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>

#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

class CpuCountTest : public GameTest {
protected:
    // The image quality a fresh game picks, without saved settings.
    int startedQuality() {
        makeGame();
        const int quality = game->quality;
        game.reset();
        return quality;
    }
};

TEST_F(CpuCountTest, AGivenCountStartsTheGameAsSuchAMachineWould) {
    // A large count leaves the choice to the memory alone.
    const int roomyQuality = SDL_GetSystemRAM() <= 6144 ? 1 : 2;
    const struct {
        const char* count;
        int quality;
    } cases[] = {{"1", 1}, {"2", 1}, {"4", 1}, {"5", roomyQuality}, {"64", roomyQuality}};
    for (const auto& c : cases) {
        setEnv("QZ_CPU_COUNT", c.count);
        LogCapture log;
        EXPECT_EQ(startedQuality(), c.quality) << "QZ_CPU_COUNT=" << c.count;
        EXPECT_EQ(log.countContaining("QZ_CPU_COUNT"), 0) << log.all();
    }
}

TEST_F(CpuCountTest, AValueThatIsNoCountIsSaidOnceAndTheMachinesOwnCountUsed) {
    const int ownQuality = startedQuality();
    for (const char* value : {"", "0", "-2", "two", "2x", " 2", "1025", "99999999999"}) {
        setEnv("QZ_CPU_COUNT", value);
        LogCapture log;
        // Two starts, as a test that builds a second game would.
        EXPECT_EQ(startedQuality(), ownQuality) << "QZ_CPU_COUNT=\"" << value << "\"";
        EXPECT_EQ(startedQuality(), ownQuality) << "QZ_CPU_COUNT=\"" << value << "\"";
        EXPECT_EQ(log.countContaining("QZ_CPU_COUNT ignorado: \"" + std::string(value) + "\""), 1) << log.all();
    }
}

}  // namespace
}  // namespace qz::test
