#pragma once
// The mysterious merchant's roulette: a menu of three offers, then a ring of
// prizes around a centre prize. The player takes the centre prize, spins once
// for free or pays gold for an extra spin; the service decides every outcome
// and its result push names the slot the wheel must stop on. The star-key
// kind is opened by the service alone and chains keys claim after claim.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// One prize of the ring.
struct RoletaSlot {
    double tid = 0;
    std::string name;
    std::string eff;        // the effect a skill book raises, or a short label
    std::string tier;       // rarity as the player reads it
    std::string tierClass;  // rarity key that picks the colours
    std::string iconCode;
    std::string kind;       // "book", "pet" or "star"
};

// The four colour names a rarity key maps to ("verde" for anything unknown)
// and what each colours.
std::string tierColourName(const std::string& tierClass);
std::string tierGlowImage(const std::string& colourName);
std::string tierBorderColour(const std::string& tierClass);
std::string tierTextColour(const std::string& tierClass);
// The back-out easing of the centre prize's pop.
float easeOutBack(float x);
// The centre of slot i of a ring of n slots in panel dp (slot 0 on top,
// clockwise, radius 138 around (231, 269)).
void roletaSlotCentre(int i, int n, float& x, float& y);
// Seconds after the spin's start at which the light reaches each step: two
// whole turns from slot 0, then on to the target, slowing over the last
// turn and a quarter. Empty for an empty ring.
std::vector<double> roletaStepTimes(int target, int n);
// The short text under a ring slot: a star prize's leading amount, nothing
// for a pet, the effect of a book.
std::string roletaBadgeText(const RoletaSlot& slot);

class Roleta : public SysPanel {
public:
    Roleta();
    ~Roleta() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "roleta.rml"; }
    float width() override { return mode == 1 ? 462.0f : 342.0f; }
    float height() override { return mode == 1 ? 538.6f : 350.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override { return false; }
    float panelScale() override;

    void startSpin(int target);
    std::string menuMarkup();
    std::string wheelMarkup();

    int mode = 0;
    std::int64_t npcId = 0;
    std::string kind = "book";
    std::vector<RoletaSlot> ring;
    int centerIdx = 0;
    bool freeSpin = true;
    bool extraAvailable = true;
    double extraCost = 20;
    double gold = 0;
    bool spinning = false;
    std::vector<double> stepTimes;
    double spinStart = 0;
    int spinTarget = 0;
    int litIdx = -1;
    double landTime = -100;
    int landedIdx = -1;
    std::string message;
    std::string messageColour = "#7fe6ff";
    double closeAt = -1;
    int tipIdx = -1;
    std::string pendingReply;
    double pendingCheckAt = -1;
    bool eventSeen = false;
    std::string sayText;
    double sayTime = -100;
    double openGuardUntil = -1;
    bool autoRoll = false;
    bool openNext = false;
    double autoClaimAt = -1;
    std::string claimedName;
    bool entryPulse = false;
    int entryCount = 0;

private:
    double now() const;
    void sendRoleta(const std::string& method, nlohmann::json args);
    // False, with nothing changed, when the state is not an object.
    bool parseState(const nlohmann::json& state, bool isResult);
    void applyState(const nlohmann::json& state);
    void resolvePendingReply();
    void spinStep();
    void finishSpin();
    std::string recentSayText() const;
    void sayToast(const std::string& text);
    void scheduleReload(double seconds);
    nlohmann::json bagCurrency() const;
    void demo(const std::string& id);
    std::string prizeIcon(const RoletaSlot& slot, float cx, float cy, float size);
    std::string prizeTip(const RoletaSlot& slot, float x, float y);
    std::string npcIconCode() const;
};

}  // namespace qz
