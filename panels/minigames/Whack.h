#pragma once
// The pastime game "Bate-Bicho": 30-second rounds in which critters pop out
// of nine holes and the player strikes them with a hammer. Wholly local: no
// remote call, no server event; the best score is kept in a file of the
// cache directory.
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

// One hole of the board and the critter in it.
struct WhackHole {
    bool active = false;
    int kind = 0;         // 0-2 ordinary, 3 gold, 4 pirate
    double spawnAt = 0.0;
    double stay = 1.0;    // seconds fully up
    double hitAt = -1.0;  // negative: not hit
    // How far the critter is out at `now`: 0 hidden, 1 fully up.
    float riseAt(double now) const;
};

// A short-lived effect on the board.
struct WhackFx {
    enum Kind { ScoreText = 0, Spark = 1, Dust = 2, WordBubble = 3 };
    int kind = ScoreText;
    float x = 0.0f, y = 0.0f;  // board dp
    double at = 0.0;
    std::string text;
    std::string colour;
    float angle = 0.0f;
};

float easeOutCubic(float t);
// Seconds an effect of that kind lives.
double whackFxLifetime(int kind);
// The best score a record file holds: a leading decimal integer (blanks and a
// sign allowed) held to the int range; anything else 0.
int parseWhackRecord(const std::string& text);

class Whack : public SysPanel {
public:
    enum Phase { Idle = 0, Playing = 1, Ended = 2 };
    static constexpr float kBoardX = 16.0f, kBoardY = 76.0f, kBoardW = 328.0f, kBoardH = 222.0f;
    static constexpr double kRoundSeconds = 30.0;

    Whack();
    ~Whack() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "whack.rml"; }
    float width() override { return 360.0f; }
    float height() override { return 344.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool wheelScroll() override { return false; }
    bool autoEnlarge() override { return false; }

    void tap(float x, float y);
    void spawnCritter();
    void endGame();
    std::string recordPath() const;
    void addSparks(float x, float y, const std::string& colour, int count);
    float randRange(float a, float b);
    // The uniform fraction [0, 1) of one draw.
    float uniform();
    std::string buildHudMarkup(double now) const;
    std::string buildBoardMarkup(double now);
    void buildHud();
    void buildBoard();
    // Hole centres in board dp.
    static float holeX(int i) { return 60.0f + 104.0f * static_cast<float>(i % 3); }
    static float holeY(int i) { return 56.0f + 62.0f * static_cast<float>(i / 3); }

    std::array<WhackHole, 9> holes{};
    std::vector<WhackFx> fx;
    std::mt19937 rng;
    int phase = Idle;
    double startAt = 0.0;
    double nextSpawnAt = 0.0;
    double shakeUntil = 0.0;
    double hammerAt = -10.0;
    double lastBoardAt = -1.0;
    int score = 0;
    int combo = 0;
    int bestCombo = 0;
    int hits = 0;
    int record = 0;
    float hammerX = 164.0f, hammerY = 111.0f;
    bool hudDirty = true;
    bool recordLoaded = false;
    std::array<std::string, 5> critterFrame;

private:
    double now() const;
    void resetHoles();
    void sfx(const char* file, float volume);
};

}  // namespace qz
