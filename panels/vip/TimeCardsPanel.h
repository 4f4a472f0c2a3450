#pragma once
// The privilege cards: the weekly, monthly and annual cards sold for gold,
// and their benefits the service runs (the experience boost, gold paper
// earned per hour online, offline mining by the collecting glove). The
// panel shows the info document the service sends, sends the player's
// choices and keeps the small page state of the mining flow (material,
// start, collection after coming back, the good-night screen).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

struct TimeCardKind {
    const char* id;    // "w", "m", "a"
    const char* name;  // as the purchase question names it
};
// The three kinds in the order the tiles are laid out.
extern const TimeCardKind timeCardKinds[3];
extern const char* const timeCardQualityColours[6];
extern const char* const timeCardQualityNames[6];

// A duration: "mm:ss" in clock style under an hour, else "N min" (at least
// 1), "H h M min" or "D d H h"; negative seconds count as 0.
std::string timeCardDuration(double seconds, bool clockStyle);
// A square item slot with the icon inset, its border the gold highlight or
// the quality's colour.
std::string timeCardSlot(const std::string& icon, float x, float y, float size, int quality, bool highlight);
// The shade under the label of a control that cannot be used.
std::string timeCardVeil(float x, float y, float w, float h);
// A button of the mining pages; the class "off" is inert.
std::string timeCardButton(const std::string& label, float x, float y, float w, float h, const std::string& act,
                           const std::string& id, const std::string& cls);

class TimeCards : public SysPanel {
public:
    ~TimeCards() override;
    const char* documentFile() override { return "cartoes.rml"; }
    float width() override { return 640; }
    float height() override { return 492; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // Takes an info document (one with "tiers"); anything else is ignored.
    void store(const nlohmann::json& doc);
    // What is left of the countdown `key` of `object` now, never below 0.
    double secondsLeft(const nlohmann::json& object, const char* key) const;
    // The "mine" object of the data, or an empty object.
    const nlohmann::json& mine() const;
    // How much gold the card `id` costs beyond the gold the data holds; 0
    // when the gold pays for it or the data names no gold.
    std::int64_t goldShortOf(const std::string& id) const;

    // The main page's markup for the data held (which must have "tiers");
    // `best` receives the kind index of the best active card, or -1.
    std::string mainMarkup(int& best) const;
    // The markup of the mining layer for the page shown (empty on page 0).
    std::string popupMarkup() const;

    nlohmann::json data = nlohmann::json::object();
    double receivedAt = 0;
    int lastSecond = -1;
    double nextAutoRefresh = 0;
    int page = 0;
    std::int64_t chosenTid = 0;
    // The page of the material choice: two rows of five a page, so that a
    // long list never runs under the page's buttons.
    int materialPage = 0;
    static constexpr int kMaterialsPerPage = 10;
    bool collectShown = false;
    bool playIntro = false;
    int introCount = 0;
    std::string dynMarkup;
    std::string popMarkup;
    // The service's reason for refusing the last purchase of the card
    // `refusedCard`, shown in the header until the next purchase or opening.
    std::string refusedCard;
    std::string refusal;
    std::string lastBuyCard;
    // The last "onSystemSay" text, the reason a refusal that follows it gives.
    std::string systemSay;

private:
    double now() const;
    void renderPopup();
    std::string headerMarkup(const nlohmann::json* bestCard) const;
    std::string tileMarkup(int index) const;
    std::string bottomMarkup() const;
};

}  // namespace qz
