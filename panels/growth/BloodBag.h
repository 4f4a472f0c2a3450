#pragma once
// The blood bags (registry keys "bloodbag-1" to "bloodbag-4", document
// "bloodbag.rml", 440 x 307.5 dp): the four reserves the character and its
// pet recover HP and MP from. Each key's panel shows one reserve, lets the
// player choose an amount and buys it with gold after the gold question.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class BloodBag : public SysPanel {
public:
    explicit BloodBag(int bagKind) : kind(bagKind) {}
    ~BloodBag() override;
    const char* documentFile() override { return "bloodbag.rml"; }
    float width() override { return 440.0f; }
    float height() override { return 307.5f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The reserve's points now, and what it can still take.
    std::int64_t stock() const;
    std::int64_t room() const;
    // The gold the amount costs: whole gold, rounded up.
    std::int64_t priceOf(std::int64_t amount) const;

    const int kind;  // 1, 2: the character's HP, MP; 3, 4: the pet's
    nlohmann::json data = nlohmann::json::object();  // kind in decimal -> points
    std::int64_t bagMax = 10000000;
    std::int64_t goldPerUnit = 5000;  // points per gold, at least 1
    std::string lastQtyText;

private:
    std::int64_t readQty();
    void setQty(std::int64_t amount);
    void applyData(const nlohmann::json& o);
};

}  // namespace qz
