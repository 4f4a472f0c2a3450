// The world boss window: its pushes, actions and calls, the live refresh of
// the health bar and status line, and the four views of its body.
#include "panels/bosses/WorldBoss.h"

#include "panels/bosses/BossDaily.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/GameLinks.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

using json = nlohmann::json;

namespace {

// A missing argument yields a shared static null instead of an out-of-range access, so a short
// push falls through to each reader's default. With only three arguments, for instance, initWbView
// still gets a maxHp of 1. The reference is otherwise into args and lives only as long as it does.
const json& argAt(const json& args, std::size_t i) {
    static const json kNull;
    return args.is_array() && args.size() > i ? args[i] : kNull;
}

int wholeInt(double v) { return clampToInt<int>(v); }

std::string worldBossLabel(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                  const char* align, bool bold) {
    return textDiv(x, y, w, h, fontSize, colour, text, align, bold, 1, false, "");
}

// Only the text is escaped; cls, act, id and style go into the markup as given, so pass literals
// there. A null id leaves data-id out.
std::string button(const std::string& cls, const std::string& act, const char* id, const char* style,
                   const std::string& text) {
    std::string out = "<button class=\"" + cls + "\" data-act=\"" + act + "\"";
    if (id) out += std::string(" data-id=\"") + id + "\"";
    return out + " style=\"" + style + "\">" + escRml(text) + "</button>";
}

// "Nº" for a 0-based position of 0 or more, else "-".
std::string placeText(int rank) { return rank >= 1 ? std::to_string(rank) + "º" : "-"; }

}  // namespace

// Strings may carry trailing text: "12abc" gives 12, while "" and "abc" give the fallback. strtod
// also accepts "inf" and "nan", which the isfinite check turns into the fallback.
double wbArgNumber(const json& value, double fallback) {
    if (value.is_number()) return jsonAsDouble(value, fallback);
    if (value.is_boolean()) return jsonAsBool(value) ? 1 : 0;
    if (value.is_string()) {
        const std::string text = jsonAsString(value);
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it on success, so a stale ERANGE
        // would make a good number look out of range.
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || errno == ERANGE || !std::isfinite(v)) return fallback;
        return v;
    }
    return fallback;
}

// With maxHp 1000000, a score of 5 is 0.0005 percent and gives "<0,001%", and a score of 123460
// gives "12,346%". A score of zero prints "0,000%", and so does a division that is not finite.
std::string wbDamageShareText(double score, double maxHp) {
    const double p = score * 100.0 / maxHp;
    if (p > 0 && p < 0.001) return "<0,001%";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f%%", std::isfinite(p) ? p : 0.0);
    std::string out = buf;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

WorldBoss::~WorldBoss() = default;

float WorldBoss::panelScale() {
    const HudColumnDp column = hudColumnBeside(*this);
    return readableBossPanelScale(width(), height(), screenWidthDp(), screenHeightDp(), autoEnlarge(), &column);
}

std::int64_t WorldBoss::ownId() const { return game ? game->player.id : 0; }
double WorldBoss::now() const { return game ? game->gameTime : 0.0; }

// A result counts as shown only while it is a JSON object; assigning json() is how the other
// methods clear it.
bool WorldBoss::waiting() const { return started && !viewReady && !result.is_object(); }

// ---- pushes and replies ------------------------------------------------------

void WorldBoss::applyRanks(const json& g, const json& c, const json& d) {
    // Each part is replaced only when the push carries it: a non-object g or c, or a null d,
    // leaves the earlier values standing. An object that lacks its list empties that list instead,
    // and a missing rank becomes -1, meaning no place. Ranks are zero-based here.
    if (g.is_object()) globalRank = g.contains("globalRank") ? g["globalRank"] : json::array();
    if (c.is_object()) {
        classRank = c.contains("classRank") ? c["classRank"] : json::array();
        myRank = wholeInt(wbArgNumber(c.contains("myRank") ? c["myRank"] : json(), -1));
        myClassRank = wholeInt(wbArgNumber(c.contains("myClassRank") ? c["myClassRank"] : json(), -1));
    }
    if (!d.is_null()) myDamage = wbArgNumber(d, 0);
    dirty = true;
}

void WorldBoss::event(const std::string& name, const json& a) {
    // This is the one push that sets viewReady, so the live pushes further down count only after
    // it. Argument 0 is the time left and becomes an absolute deadline on the game clock. An older
    // result is dropped so that the battle view can show.
    if (name == "initWbView") {
        endTime = now() + wbArgNumber(argAt(a, 0), 0);
        autoBattle = wbArgNumber(argAt(a, 1), 0) != 0;
        hp = wbArgNumber(argAt(a, 2), 0);
        // maxHp is a divisor for the bar and the damage shares, so it stays at 1 or more. std::max
        // hands back a NaN given as its first argument, hence the separate finite check.
        maxHp = std::max(wbArgNumber(argAt(a, 3), 1), 1.0);
        if (!std::isfinite(maxHp)) maxHp = 1;
        // The level indexes the five-entry incentive tables as level and level - 1, so it must
        // stay within 0..5.
        strongLevel = std::clamp(wholeInt(wbArgNumber(argAt(a, 4), 0)), 0, 5);
        applyRanks(argAt(a, 5), argAt(a, 6), argAt(a, 7));
        onlineCount = wholeInt(wbArgNumber(argAt(a, 8), 0));
        started = entered = viewReady = true;
        result = json();
        open = true;
        dirty = true;
    } else if (name == "onStartWb") {
        started = jsonAsBool(argAt(a, 0));
        if (started) {
            open = true;
        } else {
            // The end of the event stops the live view and the countdown but leaves entered set,
            // because "ok" uses it to decide whether to send wbLeaveMap. The window closes only if
            // the player was not in the map and no result is showing.
            viewReady = false;
            reviveAt = 0;
            if (!entered && !result.is_object()) open = false;
        }
        dirty = true;
    } else if (name == "onClearWbView") {
        // While the event still runs the window stays open and falls back to the waiting state; a
        // result on screen keeps it open too.
        entered = viewReady = false;
        reviveAt = 0;
        if (!started && !result.is_object()) open = false;
        dirty = true;
    } else if (name == "onUpdateWbResult") {
        const json& r = argAt(a, 0);
        if (!r.is_object()) return;
        // A payload with rank1 is a complete result and replaces the old one. One without it only
        // empties the award of the result on show, which turns the claim button off and keeps the
        // figures.
        if (r.contains("rank1")) {
            result = r;
            reviveAt = 0;
            open = true;
            dirty = true;
        } else if (result.is_object()) {
            result["award"] = json::array();
            dirty = true;
        }
    } else if (!viewReady) {
        // The pushes above must work without a battle view, since they create or end it. Those
        // below only adjust a live view and are dropped until initWbView has arrived, so the order
        // of these branches matters.
        return;
    } else if (name == "onBossHpChanged") {
        hp = wbArgNumber(argAt(a, 0), 0);
        dirty = true;
    } else if (name == "onUpdateWbRank") {
        applyRanks(argAt(a, 0), argAt(a, 1), argAt(a, 2));
    } else if (name == "updateWbOnlineNum") {
        onlineCount = wholeInt(wbArgNumber(argAt(a, 0), 0));
        dirty = true;
    } else if (name == "updateWbStrongLabel") {
        strongLevel = std::clamp(wholeInt(wbArgNumber(argAt(a, 0), 0)), 0, 5);
        dirty = true;
    } else if (name == "onShowWbTimer") {
        // The knock-out lasts 25 seconds, stored as an end time on the game clock; render() counts
        // it down and ends it.
        reviveAt = now() + 25;
        dirty = true;
    } else if (name == "onClearTimer") {
        reviveAt = 0;
        dirty = true;
    }
}

void WorldBoss::rpc(const std::string& method, bool ok, const json& res) {
    (void)res;
    // The "auto" action changes the switch before the reply comes, so a failed call sets it to off
    // here. Other replies need no handling, because the state arrives through pushes.
    if (method == "wbAutoBattle" && !ok) {
        autoBattle = false;
        dirty = true;
    }
}

// ---- actions -----------------------------------------------------------------

void WorldBoss::strong(const std::string& id) {
    // The buttons still send this action at level 5, merely drawn as off, so the limit is enforced
    // here with a message and no call.
    if (strongLevel >= 5) {
        say("O incentivo já está no máximo.");
        return;
    }
    if (id == "gold") {
        goldConfirm(2, [this] { sendRpc("wbStrongBattle", json::array({nullptr, 1})); });
        return;
    }
    // The tables are indexed by the level already bought: at level 2 the question offers +60% with
    // a 65% chance.
    const int level = std::clamp(strongLevel, 0, 4);
    confirmBox("Incentivo com prata",
               "Gastar " + fmtThousands(250000) + " de prata para +" + std::to_string(kWbStrongAttack[level]) +
                   "% de ataque? Chance de sucesso: " + std::to_string(kWbStrongChance[level]) + "%.",
               "Confirmar",
               [this](bool yes) {
                   // The last argument selects the payment, 2 for silver and 1 for gold. The level
                   // is not raised here; it changes when updateWbStrongLabel or a new initWbView
                   // arrives.
                   if (yes) sendRpc("wbStrongBattle", json::array({nullptr, 2}));
               },
               false, "Cancelar");
}

void WorldBoss::action(const std::string& act, const std::string& id) {
    if (act == "enter") {
        sendRpc("canEnterWbMap", json::array({nullptr, ownId()}));
    } else if (act == "mini") {
        // The flag reaches the window's classes in refreshLive(), so the change shows at its next
        // half-second pass rather than through the body rebuild.
        minimized = !minimized;
        dirty = true;
    } else if (act == "tab") {
        // Any id other than 1, including one that is not a number, selects the world ranking.
        rankTab = std::strtol(id.c_str(), nullptr, 10) == 1 ? 1 : 0;
        dirty = true;
    } else if (act == "auto") {
        autoBattle = !autoBattle;
        if (game) postRpc(*game, "wbAutoBattle", json::array({nullptr, ownId(), autoBattle}));
        dirty = true;
    } else if (act == "strong") {
        strong(id);
    } else if (act == "relive") {
        // reviveAt is left alone here; the countdown view stays until a push clears it or the time
        // runs out.
        goldConfirm(10, [this] { sendRpc("wbReliveNow", json::array({nullptr, ownId()})); });
    } else if (act == "leave") {
        confirmBox("Boss Global", "Sair do Inferno de Lava? Você volta para a Cidade de Dong-xuen.", "Sair",
                   [this](bool yes) {
                       if (yes) sendRpc("wbLeaveMap", json::array({nullptr, ownId()}));
                   },
                   false, "Cancelar");
    } else if (act == "take") {
        // The award stays on screen until an onUpdateWbResult without rank1 confirms the claim by
        // emptying it.
        sendRpc("takeWbAward", json::array({nullptr, ownId()}));
    } else if (act == "ok") {
        // Clearing the result uncovers whatever view the state calls for. With the battle view
        // live, nothing more happens. Otherwise a player still in the map is sent out, and the
        // window closes if the event is over; if it still runs, the waiting state takes over.
        result = json();
        if (!viewReady) {
            if (entered) sendRpc("wbLeaveMap", json::array({nullptr, ownId()}));
            if (!started) open = false;
        }
        dirty = true;
    }
}

// ---- view ----------------------------------------------------------------------

void WorldBoss::refreshLive() {
    const bool wait = waiting();
    if (Rml::Element* win = document->GetElementById("win")) {
        // Minimizing is ignored while waiting, so the entry form of the window is never collapsed.
        win->SetClass("mini", minimized && !wait);
        win->SetClass("entry", wait);
    }
    setTextById(document, "mini", minimized ? "+" : "\u2013");
    // With hp 250000 of 1000000 the share is 0.25: a fill of 67.5 of the 270 dp and "25%".
    // std::clamp lets a NaN through, so the next line turns that into an empty bar.
    const double f = std::clamp(hp / std::max(maxHp, 1.0), 0.0, 1.0);
    const double share = std::isfinite(f) ? f : 0.0;
    setPropertyById(document, "hpfill", "width", fmtFloat2(static_cast<float>(share * 270.0)) + "dp");
    setTextById(document, "hptx", fmtThousands(hp > 0 ? hp : 0) + " / " + fmtThousands(maxHp) + "  (" +
                                      std::to_string(clampToInt<int>(std::round(share * 100.0))) + "%)");
    std::string info;
    if (result.is_object() && !viewReady) {
        const json& killed = jsonMember(result, "killed");
        info = jsonAsBool(killed) ? "A Hydra foi derrotada!" : "O evento terminou.";
    } else {
        // Time left is cut to whole seconds and stops at zero: 125.9 seconds reads "2:05", and a
        // passed deadline reads "0:00".
        const int s = std::max(0, clampToInt<int>(std::trunc(endTime - now())));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
        info = std::string("Tempo: ") + buf + "   Presentes: " + std::to_string(onlineCount) + "   Meu dano: " +
               fmtThousands(myDamage);
    }
    setTextById(document, "info", info);
}

std::string WorldBoss::rankRows() const {
    const json& list = rankTab == 1 ? classRank : globalRank;
    const int own = rankTab == 1 ? myClassRank : myRank;
    if (!list.is_array() || list.empty())
        return worldBossLabel(14, 88 + 20, 272, 16, 9.5f, "#b7c9d6", "Ninguém acertou a Hydra ainda.", "center", false);
    std::string out;
    // Ten rows of 15 dp starting at 88 put the last one at 223, above the player's own line at
    // 244.
    const std::size_t n = std::min<std::size_t>(list.size(), 10);
    for (std::size_t i = 0; i < n; ++i) {
        const json& e = list[i];
        const double score = jsonNumOr(e, "score", 0);
        const std::int64_t cid = clampToInt<std::int64_t>(jsonNumOr(e, "cid", 0));
        // The player's row is found by id or by the zero-based place the server reported; a place
        // of -1 matches no row.
        const bool mine = cid == ownId() || static_cast<int>(i) == own;
        const float y = 88.0f + 15.0f * static_cast<float>(i);
        out += std::string("<div class=\"row tx") + (mine ? " me" : "") + "\" style=\"top:" + fmtFloat2(y) +
               "dp;\"><span class=\"pos\">" + std::to_string(i + 1) + "º</span><span class=\"nm\">" +
               escRml(ellipsizeText(jsonStr(e, "name"), 128, 9.5f)) + "</span><span class=\"dmg\">" +
               fmtThousands(score) + " (" + wbDamageShareText(score, maxHp) + ")</span></div>";
    }
    return out;
}

std::string WorldBoss::awardIcons(const json& award, float y) {
    if (!award.is_array()) return {};
    std::string out;
    float x = 14;
    for (const json& item : award) {
        // Slots start at 14 and step by 36, so seven fit (the last at 230) and further items are
        // not drawn. An item without an icon code still takes its slot and shows its amount.
        if (x > 260) break;
        const std::string code = jsonStr(item, "iconCode");
        if (!code.empty())
            out += withTip("<img class=\"ic\" src=\"" + escRml(iconPath(code)) + "\" style=\"left:" + fmtFloat2(x) +
                               "dp; top:" + fmtFloat2(y) + "dp;\"/>",
                           item);
        out += "<div class=\"num tx\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y + 19) + "dp;\">" +
               escRml(fmtNumber(jsonNumOr(item, "num", 0))) + "</div>";
        x += 36;
    }
    return out;
}

std::string WorldBoss::buildBody() {
    // The views are tried in order of priority: waiting, result, knock-out countdown, battle view,
    // closed notice. A result therefore covers a running countdown or a live battle.
    if (waiting()) return {};
    std::string out;
    if (result.is_object()) {
        // Places in the result count from 1, unlike myRank and myClassRank: 3 shows as "3º" and 0
        // as "-". The lucky number defaults to -1 because 0 is a valid one.
        const int rank1 = wholeInt(jsonNumOr(result, "rank1", 0)), rank2 = wholeInt(jsonNumOr(result, "rank2", 0));
        const int lucky = wholeInt(jsonNumOr(result, "luckyNum", -1));
        const std::string name = jsonStr(result, "name");
        const json award = result.contains("award") ? result["award"] : json::array();
        const bool hasAward = award.is_array() && !award.empty();
        out += worldBossLabel(14, 2, 272, 18, 11, "#ecd774", "Resultado do evento", "left", true);
        const std::pair<const char*, std::string> rows[] = {
            {"Ranking mundial", placeText(rank1)},
            {"Ranking da classe", placeText(rank2)},
            {"Dano total", fmtThousands(jsonNumOr(result, "hurt", 0))},
            {"Prata ganha nas lutas", fmtThousands(jsonNumOr(result, "money", 0))},
            {"XP ganha nas lutas", fmtThousands(jsonNumOr(result, "exp", 0))},
            {"Número da sorte", lucky >= 0 ? std::to_string(lucky) : "-"},
            {"Último golpe", name.empty() ? "-" : name},
        };
        // Seven rows at a 17 dp step end at 142, just above the award heading at 147; another row
        // would run into it.
        float y = 24;
        for (const auto& [title, value] : rows) {
            out += worldBossLabel(14, y, 150, 16, 9.5f, "#cfe2ee", title, "left", false);
            out += worldBossLabel(150, y, 136, 16, 9.5f, "#ffe9a6", value, "right", true);
            y += 17;
        }
        out += worldBossLabel(14, 147, 272, 16, 10, "#ecd774", hasAward ? "Seu prêmio:" : "Prêmio recebido.", "left", true);
        out += awardIcons(award, 167);
        // Without an award the button gets an empty action, which no branch of action() matches.
        out += button(hasAward ? "btn" : "btn off", hasAward ? "take" : "", nullptr,
                      "left:40dp; top:270dp; width:100dp;", "Receber");
        out += button("btn", "ok", nullptr, "left:160dp; top:270dp; width:100dp;", "OK");
    } else if (reviveAt > 0) {
        out += worldBossLabel(14, 40, 272, 22, 13, "#ff9d8f", "A Hydra te derrubou!", "center", true);
        // The element is left empty on purpose of the cache: render() writes the seconds into it,
        // so the ticking text never changes the body markup or forces a rebuild.
        out += "<div id=\"deadleft\" class=\"tx\" style=\"" + boxStyle(14, 70, 272, 18, 1) +
               "line-height:18dp; font-size:11dp; color:#ffffff; text-align:center;\"></div>";
        out += worldBossLabel(14, 92, 272, 16, 9.5f, "#b7c9d6",
                     autoBattle ? "Guerra automática ligada: a próxima luta começa sozinha."
                                : "Depois clique na Hydra para lutar.",
                     "center", false);
        out += button("btn", "relive", nullptr, "left:70dp; top:122dp; width:160dp;", "Lute imediatamente (10 ouro)");
        out += button("btn", "leave", nullptr, "left:110dp; top:270dp; width:80dp;", "Sair");
    } else if (viewReady) {
        const int level = std::clamp(strongLevel, 0, 5);
        out += button(autoBattle ? "btn" : "btn off", "auto", nullptr, "left:14dp; top:0dp; width:130dp;",
                      std::string(autoBattle ? "\u2714 " : "") + "Guerra automática");
        // The bonus already held is one entry back in the table: level 3 shows +60%, while the
        // hint below offers the next step, +80% at a 45% chance.
        out += worldBossLabel(150, 0, 136, 22, 9.5f, "#ffe9a6",
                     level > 0 ? "Ataque +" + std::to_string(kWbStrongAttack[level - 1]) + "%" : "Sem incentivo", "right",
                     true);
        const std::string off = level >= 5 ? "btn off" : "btn";
        out += button(off, "strong", "gold", "left:14dp; top:26dp; width:132dp;", "Incentivar (2 ouro)");
        out += button(off, "strong", "silver", "left:154dp; top:26dp; width:132dp;", "Incentivar (prata)");
        if (level < 5)
            out += worldBossLabel(14, 49, 272, 13, 8.5f, "#b7c9d6",
                         "Próximo: +" + std::to_string(kWbStrongAttack[level]) + "% de ataque (prata: " +
                             std::to_string(kWbStrongChance[level]) + "% de chance)",
                         "center", false);
        out += button(rankTab == 0 ? "tab on" : "tab", "tab", "0", "left:14dp; top:66dp; width:134dp;", "Ranking mundial");
        out += button(rankTab == 1 ? "tab on" : "tab", "tab", "1", "left:152dp; top:66dp; width:134dp;",
                      "Ranking da classe");
        out += rankRows();
        // The place is zero-based, so 0 prints as "1º" and a negative one as "-".
        const int own = rankTab == 1 ? myClassRank : myRank;
        out += worldBossLabel(14, 244, 272, 16, 9.5f, "#ffe27a",
                     "Minha posição: " + (own >= 0 ? std::to_string(own + 1) + "º" : std::string("-")) +
                         "   Meu dano: " + fmtThousands(myDamage),
                     "left", true);
        out += worldBossLabel(14, 260, 200, 14, 8.5f, "#b7c9d6", "Clique na Hydra para lutar (10 rodadas).", "left", false);
        out += button("btn", "leave", nullptr, "left:226dp; top:270dp; width:60dp;", "Sair");
    } else {
        out += worldBossLabel(14, 40, 272, 18, 11, "#cfe2ee", "O Boss Global não está aberto.", "center", false);
        out += button("btn", "ok", nullptr, "left:110dp; top:270dp; width:80dp;", "OK");
    }
    return out;
}

void WorldBoss::render() {
    if (!document) return;
    const double t = now();
    // reviveAt is cleared before the call goes out, so an expired countdown posts wbBattleCheck
    // once and not on every frame. Doing this first also lets the same frame rebuild the body
    // without the knock-out view.
    if (reviveAt > 0 && reviveAt <= t) {
        reviveAt = 0;
        if (game) postRpc(*game, "wbBattleCheck", json::array({nullptr, ownId()}));
        dirty = true;
    }
    // lastTick starts at -1, so the first render refreshes at once even at game time 0; after that
    // the bar and status line update at most twice per second of game time.
    if (t - lastTick >= 0.5) {
        lastTick = t;
        refreshLive();
    }
    if (dirty) {
        dirty = false;
        std::string body = buildBody();
        // Many pushes set dirty without altering the markup, so the body is handed to the document
        // only when the text differs.
        if (body != bodyCache) {
            bodyCache = std::move(body);
            setRmlById(document, "body", bodyCache);
        }
    }
    if (reviveAt > 0) {
        // This comes after the body update so that a newly built countdown element is filled in
        // the same frame. Rounding up shows 25 with 24.3 seconds left and keeps 0 from appearing
        // early.
        const int left = std::max(0, clampToInt<int>(std::ceil(reviveAt - t)));
        setTextById(document, "deadleft", "Você volta a lutar em " + std::to_string(left) + " s");
    }
}

}  // namespace qz
