/*
 * Declares the panels that draw the war from the shared state. A service reply first passes
 * through CastleBase::rpc, which stores it, raises the revision and only then calls afterRpc, the
 * hook the fight and award views override here. The map, area, fight and boss views stand directly
 * on CastleBase, while the three lists share CastleList and differ in document, frame picture and
 * body. Sizes are in the units of the 955 x 600 reference, so a smaller panel keeps its proportion
 * to the map instead of growing to fill the window.
 */
#pragma once
// The castle war's views over one area: the draggable castle map (key
// "castle-war"), the castle, fight and boss views, and the ranking, news and
// award lists. All read the shared CastleWarState.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/guild/CastleWar.h"

namespace qz {

class CastleMap : public CastleBase {
public:
    const char* documentFile() override { return "castle.rml"; }
    float width() override { return kCastleRefWidth; }
    float height() override { return kCastleRefHeight; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    // This override takes the place of CastleBase::event, so the map hides on "onBattleStart" only
    // if the override handles that name or forwards the call to the base.
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void openCastle(int n, bool notify);
    void clampScroll();
    void applyScroll();
    std::string worldMarkup();
    std::string sideMarkup();
    bool coveredByOtherPanel(float x, float y);

    int tab = 0;
    float scrollX = 0, scrollY = 0;
    float pressX = 0, pressY = 0;
    float pressScrollX = 0, pressScrollY = 0;
    bool dragging = false;
    bool moved = false;
    double lastRefresh = 0.0;

private:
    std::string appliedLeft, appliedTop;  // the "left" and "top" last written to "world"
};

class CastleArea : public CastleBase {
public:
    const char* documentFile() override { return "castlearea.rml"; }
    // The base takes its scale from the 955 x 600 reference and not from this size, so changing
    // the width here does not change the scale.
    float width() override { return 475; }
    float height() override { return 405; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    std::string markup();
    bool isOccupantMember(const nlohmann::json* occupant);
};

class CastleFight : public CastleBase {
public:
    const char* documentFile() override { return "castlefight.rml"; }
    float width() override { return 275; }
    float height() override { return 250; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    // Reached for successful replies only, after the shared state holds the new documents. The
    // result is still the raw reply, possibly wrapped in "_result".
    void afterRpc(const std::string& method, const nlohmann::json& result) override;
    std::string markup();

    int renderedSecond = -1;
};

class CastleBoss : public CastleBase {
public:
    const char* documentFile() override { return "castleboss.rml"; }
    float width() override { return 475; }
    float height() override { return 405; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    std::string markup();
};

// Abstract: opening, actions and drawing are common to the lists, and a subclass must supply the
// frame picture and the body markup.
class CastleList : public CastleBase {
public:
    float width() override { return 625; }
    float height() override { return 500; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    // Does nothing by default, so a list without awards needs no override. CastleAward is the one
    // that replaces it.
    virtual void claim(const std::string& act, const std::string& id) { (void)act, (void)id; }
    virtual const char* frameImage() = 0;
    virtual std::string listBody() = 0;
};

class CastleRank : public CastleList {
public:
    const char* documentFile() override { return "castlerank.rml"; }
    const char* frameImage() override { return "vframe-castlerank.png"; }
    std::string listBody() override;
};

class CastleNews : public CastleList {
public:
    const char* documentFile() override { return "castlenews.rml"; }
    const char* frameImage() override { return "vframe-castlenews.png"; }
    std::string listBody() override;
};

class CastleAward : public CastleList {
public:
    const char* documentFile() override { return "castleaward.rml"; }
    void claim(const std::string& act, const std::string& id) override;
    const char* frameImage() override { return "vframe-castleaward.png"; }
    std::string listBody() override;
    void afterRpc(const std::string& method, const nlohmann::json& result) override;
};

// One centred cell of the award table.
std::string awardCell(float x, float y, float w, const std::string& text, const char* colour);

}  // namespace qz
