// The strip of small buttons under the player's frame: the active title,
// then the long-lasting world buffs with their remaining time and a tooltip
// for the one under the pointer (the last tapped on mobile). The strip keeps
// clear of the player and pet frames. The long buffs are asked for every
// 10 s; while the encounter buff lasts, encounters are asked for every 4.2 s.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "quests/sant/SantGear.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Turns the player's title and buffs into button markup and writes it to the HUD document only
// when something changed. syncBuffStrip drops expired buffs, builds one entry list, and from that
// list derives the strip's offset, its markup and the tooltip. The last values written are kept in
// game.hud and compared on the next call. The two long-buff functions are a separate path:
// readLongBuffs turns a reply into world->encounterBuffEnd, and pollLongBuffs uses that time to
// decide whether to ask for encounters. Neither of them changes the list the strip draws.
constexpr std::int64_t kEncounterBuffId = 80044;
constexpr double kLongBuffPeriod = 10.0;
constexpr double kEncounterPeriod = 4.2;
constexpr double kBuffTapSeconds = 2.5;
constexpr int kStripColumns = 9;
constexpr float kButtonWidthDp = 19.0f;
constexpr float kButtonHeightDp = 21.0f;
// Top of the strip when nothing pushes it down. The tooltip's position is built on the same value,
// so both move together.
constexpr float kStripTopDp = 52.0f;
constexpr int kBuffBlock = 10;

// One button of the strip.
struct BuffIcon {
    // Icon is either an icon code or a path containing a slash. Emblem is ready markup, used only
    // when icon is empty. Duration is the label text, with "∞" as the mark of a permanent buff.
    std::string id, icon, name, description, duration, emblem;
    bool negative = false, title = false;
    int battles = 0;
};

// A battle count wins over permanence, and both win over the clock. Time is cut down to its
// largest whole unit, so 7199 s reads "1h" and 59.9 s reads "59s". The clamp turns a past end into
// "0s" and keeps the casts to int in range.
std::string buffDuration(const PlayerBuff& b, double now) {
    if (b.battles >= 1) return std::to_string(b.battles) + "L";
    if (b.permanent) return "∞";
    const double r = std::clamp(b.endTime - now, 0.0, 1e12);
    char text[32];
    if (r >= 86400.0) std::snprintf(text, sizeof text, "%dd", static_cast<int>(std::min(r / 86400.0, 1e9)));
    else if (r >= 3600.0) std::snprintf(text, sizeof text, "%dh", static_cast<int>(r / 3600.0));
    else if (r >= 60.0) std::snprintf(text, sizeof text, "%dm", static_cast<int>(r / 60.0));
    else std::snprintf(text, sizeof text, "%ds", static_cast<int>(r));
    return text;
}

// The first UTF-8 character of a text: its first byte and the continuation bytes after it.
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

std::vector<BuffIcon> stripEntries(const Game& game) {
    std::vector<BuffIcon> entries;
    const std::string& title = game.player.activeTitleName;
    if (!title.empty()) {
        BuffIcon t;
        // Buff ids are decimal numbers, so this letter cannot collide with one. The title's
        // duration stays empty, which leaves its button without a time label.
        t.id = "t";
        t.icon = "4030200180538";
        t.name = title;
        t.description = "Título ativo. Os bônus dele valem dentro e fora da luta.";
        t.title = true;
        entries.push_back(std::move(t));
    }
    for (const auto& [id, buff] : game.battle->playerBuffs) {
        BuffIcon e;
        e.id = std::to_string(id);
        e.icon = buff.iconCode;
        e.name = buff.name.empty() ? std::string("Buff") : buff.name;
        e.description = buff.description;
        e.negative = buff.negative;
        e.battles = buff.battles;
        e.emblem = buff.emblemRml;
        e.duration = buffDuration(buff, game.gameTime);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string stripMarkup(const std::vector<BuffIcon>& entries) {
    std::string out;
    char tag[200];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BuffIcon& e = entries[i];
        // A negative buff keeps its class whatever picture it has. The emblem class is given only
        // when the emblem is what gets drawn.
        const char* cls = e.negative ? " neg" : e.title ? " ttl" : e.icon.empty() && !e.emblem.empty() ? " em" : "";
        // Entries fill rows of nine from the left: entry 10 (counted from 0) is in column 1, row
        // 1, so left is 19.0dp and top 21.0dp.
        std::snprintf(tag, sizeof tag, "\" style=\"left:%.1fdp; top:%.1fdp;\">",
                      static_cast<double>(static_cast<float>(i % kStripColumns) * kButtonWidthDp),
                      static_cast<double>(static_cast<float>(i / kStripColumns) * kButtonHeightDp));
        out += std::string("<button class=\"wb hit") + cls + "\" data-act=\"wbuff\" data-id=\"" + escapeRml(e.id) + tag;
        if (!e.icon.empty())
            out += "<img src=\"" + escapeRml(e.icon.find('/') != std::string::npos ? e.icon : iconPath(e.icon)) + "\"/>";
        else if (!e.emblem.empty())
            out += e.emblem;
        else
            out += "<div class=\"wl\">" + escapeRml(e.title ? std::string("T") : firstCharacter(e.name)) + "</div>";
        // Permanent buffs get no label here; the tooltip spells it out instead.
        if (!e.duration.empty() && e.duration != "∞") out += "<div class=\"wt\">" + escapeRml(e.duration) + "</div>";
        out += "</button>";
    }
    return out;
}

// How far the strip must drop to clear the player and pet frames (dp, unscaled).
float stripDrop(Game& game, std::size_t count) {
    const HudLayoutItem& item = hudLayoutItem(game, kBuffBlock);
    if (count == 0 || item.hidden) return 0.0f;
    // The lower bound matters because the drop is divided by this scale below.
    const float s = std::max(hudElementScale(game, kBuffBlock) * item.scale, 0.01f);
    const HudBox strip = hudSlotRect(game, kBuffBlock, true);
    // The box covers whole rows: 12 entries make it 9 buttons wide and 2 rows high, 171 by 42
    // before scaling.
    const float width = static_cast<float>(std::min<std::size_t>(count, kStripColumns)) * kButtonWidthDp * s;
    const float height = std::ceil(static_cast<float>(count) / kStripColumns) * kButtonHeightDp * s;
    float d = 0.0f;
    // A push below one frame may land the strip on the other, so both are tested again after each
    // push, three times at most. A push only ever increases d.
    for (int pushes = 0; pushes < 3; ++pushes) {
        bool pushed = false;
        for (int j = 0; j <= 1 && !pushed; ++j) {
            const HudLayoutItem& frame = hudLayoutItem(game, j);
            if (frame.hidden && !game.hud->hudEditorOpen) continue;
            HudBox r = hudSlotRect(game, j, true);
            r.height -= hudElementScale(game, j) * frame.scale * (j == 0 ? 6.0f : 3.0f);
            const float top = strip.y + s * d;
            // Boxes must overlap by more than half a unit on both axes, so frames that merely
            // touch the strip do not move it.
            if (r.x + r.width - 0.5f > strip.x && strip.x + width - 0.5f > r.x && r.y + r.height - 0.5f > top &&
                top + height - 0.5f > r.y) {
                // Places the strip 3 units under the frame's trimmed bottom, divided by s because
                // d is unscaled. With strip.y 60, a bottom at 90 and s 1.5, d is 22, and 60 + 1.5
                // * 22 gives 93.
                d = (r.y + r.height + 3.0f - strip.y) / s;
                pushed = true;
            }
        }
        if (!pushed) break;
    }
    return d;
}

std::string tooltipMarkup(const BuffIcon& e) {
    std::string out = std::string("<span class=\"tn") + (e.negative ? " neg" : "") + "\">" + escapeRml(e.name) + "</span>";
    if (!e.description.empty()) out += "<br/><span class=\"td\">" + escapeRml(e.description) + "</span>";
    std::string line;
    // Battles left are named before any time, as in buffDuration. A title has neither and gets no
    // last line.
    if (e.battles > 0) line = "Restam " + std::to_string(e.battles) + (e.battles == 1 ? " luta" : " lutas");
    else if (!e.title) line = e.duration == "∞" ? std::string("Permanente") : "Termina em " + e.duration;
    if (!line.empty()) out += "<br/><span class=\"tr\">" + escapeRml(line) + "</span>";
    return out;
}

// The id of the entry under attention: the tapped one on mobile, else the hovered button's.
std::string attendedBuff(const Game& game) {
    if (game.mobile)
        return game.gameTime - game.hud->tappedBuffTime < kBuffTapSeconds ? game.hud->tappedBuffId : std::string();
    if (!game.ui) return {};
    // The pointer may be over the picture or label inside a button, so the search climbs until it
    // meets the button that carries the id.
    for (Rml::Element* e = game.ui->hoverElement(); e; e = e->GetParentNode())
        if (e->IsClassSet("wb")) return e->GetAttribute("data-id", std::string());
    return {};
}

}  // namespace

void syncBuffStrip(Game& game) {
    santTick(game);
    HudState& hud = *game.hud;
    // Expired timed buffs leave the list here.
    auto& buffs = game.battle->playerBuffs;
    // Runs before the entries are built, so an expired buff appears in neither strip nor tooltip.
    // Permanent and battle-counted buffs are not removed by time; erase returns the next valid
    // iterator.
    for (auto it = buffs.begin(); it != buffs.end();) {
        const PlayerBuff& b = it->second;
        if (!b.permanent && b.battles < 1 && b.endTime <= game.gameTime) it = buffs.erase(it);
        else ++it;
    }
    const std::vector<BuffIcon> entries = stripEntries(game);
    const float d = stripDrop(game, entries.size());
    // Must come before the tooltip is placed, since that reads the stored drop.
    if (std::fabs(d - hud.buffStripDrop) > 0.01f) {
        hud.buffStripDrop = d;
        char top[32];
        std::snprintf(top, sizeof top, "%.1fdp", static_cast<double>(d + kStripTopDp));
        setPropertyById(game.hudDoc, "wbuffs", "top", top);
    }
    std::string strip = stripMarkup(entries);
    // Time labels are part of the markup, so a buff in its last minute causes a rewrite each
    // second, while one with days left rarely does.
    if (strip != hud.buffStripRml) {
        hud.buffStripRml = std::move(strip);
        setRmlById(game.hudDoc, "wbuffs", hud.buffStripRml);
    }
    std::string tip;
    const std::string attended = attendedBuff(game);
    if (!attended.empty()) {
        // If the attended id is no longer in the list, tip stays empty and the tooltip is hidden
        // below.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id != attended) continue;
            tip = tooltipMarkup(entries[i]);
            char top[32];
            // Just under the row of the attended button: entry 10 with no drop gives 2 * 21 + 52 +
            // 2, so 96.0dp.
            std::snprintf(top, sizeof top, "%.1fdp",
                          static_cast<double>(static_cast<float>(i / kStripColumns + 1) * kButtonHeightDp +
                                              hud.buffStripDrop + kStripTopDp + 2.0f));
            setPropertyById(game.hudDoc, "wbtip", "top", top);
            break;
        }
    }
    if (tip != hud.buffTipRml) {
        hud.buffTipRml = std::move(tip);
        setRmlById(game.hudDoc, "wbtip", hud.buffTipRml);
        setPropertyById(game.hudDoc, "wbtip", "display", hud.buffTipRml.empty() ? "none" : "block");
    }
}

// A failed or malformed reply keeps the previous end time. A proper list without the encounter
// buff sets it to 0, which stops the encounter requests. The remaining seconds are counted from
// the moment the reply is read.
void readLongBuffs(Game& game, bool ok, const json& result) {
    const json* list = ok ? jsonFind(result, "buffs") : nullptr;
    if (!list || !list->is_array()) return;
    double end = 0.0;
    for (const json& buff : *list) {
        if (!buff.is_object()) continue;
        const json* bid = jsonFind(buff, "bid");
        const double left = jsonDouble(buff, "timeLeft", 0.0, kJsonDecimalText);
        if (bid && jsonAsId(*bid) == kEncounterBuffId && left > 0.0) end = game.gameTime + std::min(left, 1e10);
    }
    game.world->encounterBuffEnd = end;
}

void pollLongBuffs(Game& game) {
    HudState& hud = *game.hud;
    // Only a signed-in session asks: a call without one is refused by the
    // service, and that refusal would end the sign-in in progress.
    if (game.start->offline || !game.net || !game.start->inWorld) return;
    if (game.gameTime - hud.lastLongBuffSync >= kLongBuffPeriod) {
        // Stamped on sending, not on the reply, so a slow or failed answer does not lead to a
        // request on every call.
        hud.lastLongBuffSync = game.gameTime;
        game.net->rpc("syncMyLongBuffs", json::array({nullptr}));
    }
    const BattleMembers& b = *game.battle;
    // Encounters are asked for only on the ground and outside battle. The wait is measured from
    // the last request, so one held back by a fight goes out as soon as the conditions allow.
    if (game.gameTime < game.world->encounterBuffEnd && !game.player.isFlying && !b.battleOpen &&
        b.battlePhase != 5 && !b.petPhase && game.gameTime - hud.lastDestinyPoll >= kEncounterPeriod) {
        hud.lastDestinyPoll = game.gameTime;
        game.net->rpc("destinyEncounter", json::array({nullptr}));
    }
}

}  // namespace qz
