#pragma once
// The mining panel ("mining"): the service opens it with the mine's data
// ("productInit"); "Minerar" starts a run in which the service delivers one
// product per cycle until the player stops, the mine runs dry or the mana
// runs out. The panel shows the mine, the glove, the cycle's progress with a
// swinging glove, the count mined and the last four events.
#include <cstdint>
#include <deque>
#include <string>

#include "panels/SysPanel.h"

namespace qz {

struct MiningLogLine {
    std::string text;
    int quality = -1;  // -1 a plain message, 0..5 a product of that quality
};

class Mining : public SysPanel {
public:
    static constexpr float kWidth = 240.0f;
    static constexpr float kHeight = 308.0f;

    Mining();
    ~Mining() override;

    const char* documentFile() override { return "mining.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    bool autoEnlarge() override { return false; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The glove at bag position 13, when the bag holds one.
    void findGlove();
    void stop(bool withLog);
    void addLog(const std::string& text, int quality);
    std::string view() const;
    std::string materialText() const;

    std::int64_t npcId = 0;
    std::int64_t itemId = 0;
    std::int64_t gloveId = 0;
    std::string productName;
    std::string productIcon;
    std::string gloveName;
    std::string gloveIcon;
    std::string gloveSource;
    int remaining = 0;
    int gloveLevel = 0;
    int gloveQuality = -1;
    int mined = 0;
    double delay = 10.0;
    double lastStrikeAt = 0.0;
    double gloveRate = 0.0;
    bool mining = false;
    bool strikeSounded = false;
    bool detailsOpen = false;
    int productType = 0;
    int productStack = 0;
    int productTradable = 0;
    std::string productDesc;
    std::deque<MiningLogLine> log;

private:
    void start();
    double clock() const;
};

// The name ("Branco" .. "Vermelho") and colour of a quality 0..5.
const char* miningQualityName(int quality);
const char* miningQualityColour(int quality);

}  // namespace qz
