#pragma once
// What the castle war panels share: the last documents of the war the
// service sent, the area and castle the player is looking at, and a change
// counter that makes every open castle war view rebuild on its next frame.
// One instance lives on qz::Game for the whole run; closing a panel keeps it,
// so a reopened view first shows the last known state.
#include <nlohmann/json.hpp>

#include <string>

namespace qz {

struct CastleWarState {
    nlohmann::json singleState = nlohmann::json::object();  // the area whose castle map is shown
    nlohmann::json flagState = nlohmann::json::object();    // the attack counters
    double flagTime = 0.0;                                  // game clock when flagState was stored
    nlohmann::json totalState = nlohmann::json::object();   // the whole war
    nlohmann::json awardData = nlohmann::json::object();    // "data" of the last award list
    std::string awardMode;                                  // "Score", "Time" or "FirstOccupy"
    nlohmann::json newsList = nlohmann::json::array();      // the castles lost lately
    int currentMid = 0;                                     // area 1..39 of the castle map
    int currentCastle = 0;                                  // castle chosen on the map (1-based)
    bool bossFight = false;                                 // the fight view attacks the area boss
    int revision = 0;                                       // raised by every writer of the above
    // No panel is kept here: leaving a world destroys every panel while this
    // state lives on, so the views find one another through the panel hub.
};

}  // namespace qz
