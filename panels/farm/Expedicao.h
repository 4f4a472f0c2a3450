#pragma once
// Pet expeditions ("expedicao"): the player sends up to three pets on a
// timed expedition to a destination the service offers, watches the
// expeditions run and collects what the pets bring back. The service owns
// every rule; the panel keeps its last expedition document, lets the player
// compose an expedition with a forecast of how well the pets suit the
// destination, and sends one act of "expedicaoMascote" for every change.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Expedicao : public SysPanel {
public:
    static constexpr float kWidth = 760.0f;
    static constexpr float kHeight = 480.0f;

    ~Expedicao() override;
    const char* documentFile() override { return "expedicao.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    // Large enough that the smallest text reads at the floor of the window.
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    void sendAct(nlohmann::json act);
    void fixSelection();
    const nlohmann::json* findDest(const std::string& key) const;
    // "Excelente", "Boa" or "Difícil" for the chosen pets at the destination.
    std::string rateTeam(const nlohmann::json& destination) const;
    std::string view();

    nlohmann::json data = nlohmann::json::object();
    std::string msg;
    double toastUntil = 0.0;
    double lastInfoAt = 0.0;
    double lastTickAt = 0.0;
    double dataAt = 0.0;
    int slot = -1;
    int page = 0;
    int hours = 4;
    std::string dest;
    std::vector<std::int64_t> pets;

private:
    double clock() const;
};

// "H:MM:SS" of a number of seconds (below 1: "0:00:00").
std::string fmtHms(double seconds);
// The destination's loot texts, each once, joined by ", ".
std::string lootText(const nlohmann::json& destination);

}  // namespace qz
