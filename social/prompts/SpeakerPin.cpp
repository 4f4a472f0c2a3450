// A super-speaker broadcast pinned in a strip above the chat log for as long
// as the service says, with its links still clickable.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "hud/chat/LinkMarkup.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// Keeps one super-speaker broadcast at a time and draws it in the HUD strip. showTimedBanner only
// stores the sender, the text and the end time in PromptsState; syncSpeakerPin compares them with
// the game clock and touches the HUD when the result differs from the last one written. It has to
// be called repeatedly, since an expired broadcast is noticed only there. The same call runs the
// test hooks, which feed samples through the ordinary entry points.
constexpr double kTestPinAfter = 25.0;
constexpr double kTestRadarAfter = 45.0;
constexpr double kTestPinSeconds = 300.0;

std::string pinDp(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fdp", value);
    return text;
}

// The chat log's links are "clink"; the strip's own are "plink", numbered in
// its own table.
std::string pinLinkActs(std::string markup) {
    static const std::string from = "data-act=\"clink\"", to = "data-act=\"plink\"";
    // The search resumes behind the text just written, so each link is rewritten once.
    for (std::size_t at = markup.find(from); at != std::string::npos; at = markup.find(from, at + to.size()))
        markup.replace(at, from.size(), to);
    return markup;
}

// Three guards of the current map, the matches a radar search could bring.
nlohmann::json sampleRadarResults(const Game& game) {
    const int map = game.world->mapId;
    const std::string place = game.world->mapName.empty() ? "Mapa " + std::to_string(map) : game.world->mapName;
    nlohmann::json list = nlohmann::json::array();
    const char* names[] = {"Guarda Real", "Guarda do Portão", "Guarda da Ponte"};
    // The steps spread the samples out: the third one lies at x 780.5, y 440.25.
    for (int i = 0; i < 3; ++i)
        list.push_back({{"name", names[i]},
                        {"mapName", place},
                        {"mapId", map},
                        {"npcId", 0},
                        {"x", 420.5 + 180.0 * i},
                        {"y", 360.25 + 40.0 * i}});
    return list;
}

void runPinHooks(Game& game) {
    // Checked before fireOnce, as is the clock below, so a hook is not used up while the map is
    // not on screen or its time has not come.
    if (game.screenState != kScreenMap) return;
    const TestHooks& hooks = testHooks();
    if (game.gameTime > kTestPinAfter && hooks.testPin.fireOnce()) {
        const std::string& value = hooks.testPin.value;
        // "Ana|Oi" becomes the name "Ana" and the message "Oi"; without a bar the whole value
        // serves as both.
        const std::size_t bar = value.find('|');
        const std::string name = bar == std::string::npos ? value : value.substr(0, bar);
        const std::string msg = bar == std::string::npos ? value : value.substr(bar + 1);
        game.showTimedBanner({{"name", name}, {"msg", msg}, {"seconds", kTestPinSeconds}});
    }
    if (game.gameTime > kTestRadarAfter && hooks.testRadar.fireOnce())
        game.microRadarResults({{"instanceId", 1}, {"query", "Guarda"}, {"results", sampleRadarResults(game)}});
}

}  // namespace

void Game::showTimedBanner(const json& details) {
    const std::string msg = jsonString(details, "msg");
    const double seconds = jsonDouble(details, "seconds");
    // Written as a negation so that NaN is refused too. A refused broadcast leaves the one already
    // pinned untouched.
    if (msg.empty() || !(seconds > 0.0)) return;
    PromptsState& pin = *socialState;
    pin.pinName = jsonString(details, "name");
    pin.pinText = msg;
    pin.pinUntil = gameTime + seconds;
}

void Game::syncSpeakerPin() {
    if (!hudDoc) return;
    runPinHooks(*this);
    PromptsState& pin = *socialState;
    const int lines = hud->chatLinesApplied;
    const bool shown = pin.pinUntil > gameTime && !pin.pinText.empty();
    std::string key;
    // The line count belongs to the key because the layout below depends on it: a log that grows
    // must move the strip even when the broadcast is the same. A hidden strip has the empty key,
    // so the first call after expiry differs once, hides the strip, and later calls return early.
    if (shown) key = pin.pinName + '\x1f' + pin.pinText + '\x1f' + std::to_string(lines);
    if (key == pin.pinKey) return;
    pin.pinKey = key;

    // With 7 lines this is 2 * 11.6 + 58 = 81.2: the log gets 67.2dp while the strip shows and
    // 81.2dp otherwise, and the strip's bottom edge is set to 124.2dp.
    const double base = (std::max(lines, 0) - 5) * 11.6 + 58.0;
    if (!shown) {
        pin.pinName.clear();
        pin.pinText.clear();
    }
    setPropertyById(hudDoc, "clog", "height", pinDp(shown ? base - 14.0 : base));
    setPropertyById(hudDoc, "cpin", "bottom", pinDp(base + 43.0));
    setPropertyById(hudDoc, "cpin", "display", shown ? "block" : "none");
    std::string markup;
    if (shown) {
        std::vector<std::string> links;
        const std::string message = pinLinkActs(chatLineRml(pin.pinText, 9999, links));
        // Stored together with the markup made from them, because a "plink" id is an index into
        // this list.
        pin.pinLinks = std::move(links);
        markup = "<span class=\"pn\">" + escapeRml(pin.pinName.empty() ? "Jogador" : pin.pinName) + ":</span> " +
                 message;
    } else {
        pin.pinLinks.clear();
    }
    setRmlById(hudDoc, "cpin", markup);
    hud->chat.chatDirty = true;
}

}  // namespace qz
