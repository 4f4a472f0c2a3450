// The battle pass's data, calls and input: the pass document replaced whole
// by every accepted reply or push, the mission claims, the premium purchase
// behind the gold question, the five-tier pages the track eases through and
// the drags that scroll the track and the mission list.
#include "panels/events/BattlePass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr float kEaseStep = 0.25f;
constexpr int kPageTiers = 5;

// The leading decimal integer of an action id, with an optional sign; text
// that does not start with a number reads 0, and a long number is held to
// the int range.
int tabNumber(const std::string& id) {
    const long long n = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(n, -1000000, 1000000));
}

// A service number's integer part, held inside [lo, hi] before it becomes an
// int (NaN and infinities included).
int clampedTier(double value, int lo, int hi) {
    if (std::isnan(value)) return lo;
    return static_cast<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

bool nonZero(const json& object, const char* key) { return jsonNumOr(object, key, 0.0) != 0.0; }

bool isPassDocument(const json& value) {
    return value.is_object() && (jsonStr(value, "key") == "battle-pass" || value.contains("tiers"));
}

}  // namespace

BattlePass::~BattlePass() = default;

int BattlePass::maxTier() const {
    const double season = jsonNumOr(jsonMember(data, "season"), "maxTier", 50.0);
    return std::max(50, clampedTier(season, 50, kTierCap));
}

float BattlePass::maxTrackScroll() const {
    return std::max(static_cast<float>(maxTier()) * kColumnWidth - kTrackVisible, 0.0f);
}

float BattlePass::maxListScroll() const {
    return std::max(static_cast<float>(tabMissions().size()) * kRowHeight - kListVisible, 0.0f);
}

json BattlePass::tabMissions() const {
    static const char* const kGroups[] = {"daily", "weekly", "season"};
    const json& groups = jsonMember(data, "missions");
    const json& list = jsonMember(groups, kGroups[std::clamp(tab, 0, 2)]);
    return list.is_array() ? list : json::array();
}

int BattlePass::currentTier() const {
    const json& progress = jsonMember(data, "progress");
    const json* tier = progress.is_object() && progress.contains("tier") ? &progress["tier"] : nullptr;
    double value = tier ? jsonAsNumber(*tier, 1.0) : jsonNumOr(progress, "level", 1.0);
    return clampedTier(value, 1, maxTier());
}

bool BattlePass::premiumOwned() const { return nonZero(jsonMember(data, "progress"), "premium"); }

void BattlePass::applyData(const json& value) {
    const json& doc = unwrapResult(value);
    if (!isPassDocument(doc)) {
        SDL_Log("Passe: documento ignorado (%s)", doc.type_name());
        return;
    }
    data = doc;
    firstEntryOfTier.clear();
    trackEntryOfTier.clear();
    const json& tiers = jsonMember(data, "tiers");
    if (tiers.is_array())
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            const json& entry = tiers[i];
            const bool numbered = entry.is_object() && (entry.contains("tier") || entry.contains("level"));
            const json& number = entry.is_object() && entry.contains("tier") ? entry["tier"] : jsonMember(entry, "level");
            const int n = clampedTier(jsonAsNumber(number, 0.0), -1, kTierCap + 1);
            firstEntryOfTier.emplace(n, i);  // the first of a number stays
            // An entry without a number stands at its own position; a later
            // entry of the same number replaces an earlier one.
            const int column = numbered ? std::max(n, 1) : clampedTier(static_cast<double>(i + 1), 1, kTierCap + 1);
            trackEntryOfTier[column] = i;
        }
    // A shorter season or mission list leaves no offset past its end.
    trackScroll = std::clamp(trackScroll, 0.0f, maxTrackScroll());
    if (trackScrollTarget >= 0.0f) trackScrollTarget = std::min(trackScrollTarget, maxTrackScroll());
    listScroll = std::clamp(listScroll, 0.0f, maxListScroll());
    legendaryTier = nextLegendaryTier();
    dirty = true;
}

void BattlePass::requestPanel() { sendRpc("getBattlePassPanel", json::array({nullptr})); }

void BattlePass::opened() {
    trackPositioned = false;
    const TestHooks& hooks = testHooks();
    if (hooks.panelOffline && hooks.fakeBp) {
        std::ifstream in(hooks.fakeBp.value, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        json fake = jsonParse(text);
        if (in && !fake.is_discarded()) {
            applyData(fake);
            return;
        }
        SDL_Log("Passe: arquivo de teste ilegivel: %s", hooks.fakeBp.value.c_str());
    }
    requestPanel();
}

void BattlePass::buyPremium() {
    const json& shop = jsonMember(data, "premiumShop");
    if (!nonZero(shop, "open")) {
        say("Passe Premium: a venda ainda não abriu. Fique de olho nos avisos!");
        return;
    }
    goldConfirm(jsonNumOr(shop, "price", 0.0), [this] { sendRpc("buyBattlePassPremium", json::array({nullptr})); });
}

void BattlePass::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "view") {
        view = std::clamp(tabNumber(id), 0, 1);
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "tab") {
        tab = std::clamp(tabNumber(id), 0, 2);
        listScroll = 0.0f;
        dirty = true;
    } else if (act == "page") {
        // From the target still eased towards, so that quick clicks add up.
        const float base = trackScrollTarget >= 0.0f ? trackScrollTarget : trackScroll;
        const float step = static_cast<float>(std::clamp(tabNumber(id), -kTierCap, kTierCap)) * kColumnWidth * kPageTiers;
        trackScrollTarget = std::clamp(step + base, 0.0f, maxTrackScroll());
    } else if (act == "claim") {
        // The press that ends on the button may have been a drag of the list.
        if (drag.moved || id.empty()) return;
        sendRpc("claimBattlePassMission", json::array({json{{"missionId", id}}}));
    } else if (act == "claimall") {
        sendRpc("claimBattlePassMissionsAll", json::array({nullptr}));
    } else if (act == "acquire") {
        buyPremium();
    }
}

void BattlePass::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getBattlePassPanel") {
        if (ok) applyData(result);
        return;
    }
    if (method != "claimBattlePassMission" && method != "claimBattlePassMissionsAll" &&
        method != "buyBattlePassPremium")
        return;
    const json value = unwrapResultCopy(result);
    if (ok && isPassDocument(value)) {
        applyData(value);
        return;
    }
    if (!ok || !jsonBool(value, "ok", true)) {
        const std::string message = jsonStr(value, "message");
        say(message.empty() ? "Falha ao resgatar." : message);
    }
    requestPanel();
}

void BattlePass::event(const std::string& name, const json& payload) {
    if (name != "onBattlePassPanel") return;
    applyData(payload.is_array() && !payload.empty() ? payload.back() : payload);
}

void BattlePass::pointer(int phase, float x, float y) {
    if (phase == 0) {
        // The reward track scrolls sideways, the list up and down.
        dragTrack = view == 0 && x >= 112.0f && x <= 746.0f && y >= 166.0f && y <= 428.0f;
        dragList = !dragTrack && view == 1 && x >= 14.0f && x <= 746.0f && y >= 202.0f && y <= 424.0f;
        drag.press(dragTrack ? x : y, dragTrack ? trackScroll : listScroll, dragTrack || dragList);
        return;
    }
    if (!dragTrack && !dragList) return;
    if (dragTrack && drag.move(x, trackScroll, maxTrackScroll())) {
        trackScrollTarget = -1.0f;
        dirty = true;
    } else if (dragList && drag.move(y, listScroll, maxListScroll())) {
        dirty = true;
    }
    if (phase == 2) {
        dragTrack = dragList = false;
        drag.release();
    }
}

void BattlePass::render() {
    if (trackScrollTarget >= 0.0f) {
        trackScroll += (trackScrollTarget - trackScroll) * kEaseStep;
        if (std::fabs(trackScrollTarget - trackScroll) < 0.5f) {
            trackScroll = trackScrollTarget;
            trackScrollTarget = -1.0f;
        }
        dirty = true;
    }
    animate(game ? game->gameTime : 0.0);
    if (!dirty) return;
    dirty = false;
    rebuild();
}

}  // namespace qz
