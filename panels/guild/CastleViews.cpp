// The castle war's castle, fight and boss views and its three lists. They
// own no data: everything they show comes from the shared state, and they
// rebuild whenever its revision moves.
#include "panels/guild/CastleViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/CastleWarState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::string viewLabel(float x, float y, float w, float h, float fs, const char* colour, const std::string& text,
                      const char* align = "left", bool bold = false, bool wrap = false) {
    return textDiv(x, y, w, h, fs, colour, text, align, bold, 1.0f, wrap, "");
}

// For buttons that need no argument: the id is empty, so action() learns only the act.
std::string viewButton(float x, float y, float w, float h, const std::string& text, const std::string& act,
                       bool enabled, float fs) {
    return tabButton(x, y, w, h, text, act, "", enabled, false, fs);
}

std::string slotBox(float x, float y, float w, float h) {
    return "<div class=\"slot\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"></div>";
}

std::string picture(const std::string& code, float x, float y, float w, float h) {
    return "<img src=\"" + escRml(iconImagePath(code)) + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"/>";
}

// nlToHtmlBr() turns the line ends of the note constants into breaks; the box around them scrolls
// when the text is taller.
std::string noteBox(float x, float y, float w, float h, const std::string& note) {
    return "<div class=\"scr\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"><div class=\"inf\">" + nlToHtmlBr(note) +
           "</div></div>";
}

// Points, lowest and highest level and stone colour of grades 1..5.
struct GradeFacts {
    int points, low, high;
    const char* stone;
};
// Indexed directly by grade, with an empty entry at 0 so that no offset is needed. The points do
// not simply follow the grade: grade 5 is worth 6. An index above 5 would read past the end.
constexpr GradeFacts kGradeFacts[6] = {
    {0, 0, 0, ""}, {1, 50, 69, "verde"}, {2, 70, 89, "verde"}, {3, 90, 109, "azul"}, {4, 110, 129, "roxa"},
    {6, 130, 150, "laranja"},
};

// One row for each area tier, tier 1 first. A row with fewer than four pictures is filled up with
// nullptr, and the drawing loops stop at the first one, so there must be no gap inside a row.
constexpr const char* kCastleMonsters[5][4] = {
    {"3060100001122", "3060100001057", nullptr, nullptr},
    {"3060100001096", "3060100001057", nullptr, nullptr},
    {"3060100001121", "3060100000039", "3060100001057", nullptr},
    {"3060100200053", "3060100200056", "3060100001057", nullptr},
    {"3060100001159", "3060100200055", "3060100001104", "3060100001057"},
};

// Laid out and read like kCastleMonsters, for the area's boss.
constexpr const char* kBossMonsters[5][4] = {
    {"3060100200050", "3060100200066", "3060100200001", "3060100200018"},
    {"3060100001065", nullptr, nullptr, nullptr},
    {"3060100200054", "3060100001092", "3060100200007", "3060100000036"},
    {"3060100200019", "3060090000075", "3060100200067", "3060100001161"},
    {"3060100200051", "3060100001160", "3060100001095", "3060100000038"},
};

const char* const kCastleNote =
    "1. Veja aqui o castelo e quem o ocupa.\n"
    "2. Só atendendo às condições de ataque é possível atacar.\n"
    "3. Num castelo desocupado você luta contra os monstros originais; num ocupado, contra os monstros guardiões.\n"
    "4. Só a batalha com os monstros originais dá Ponto Espiritual e pedra de talento.";

const char* const kBossNote =
    "1. Só há um chefe por área, e só o time senhor da área pode matá-lo.\n"
    "2. Depois de morto, ele renasce quando a atividade reiniciar na semana seguinte.";

// Gives a reference in every case: to the member itself, or to a shared null value when the
// object, the key or the array is missing. Callers can bind it and test is_array(). The reference
// points into the object, so it holds only as long as the object is left unchanged.
const json& arrayMember(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

// Minutes are not wrapped into hours: 125 gives 2:05 and 3600 gives 60:00.
std::string waitText(int wait) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", wait / 60, wait % 60);
    return buf;
}

}  // namespace

// ---- counters ----

int attacksLeft(const json& flags, const char* kind) {
    // -1 stands for "not known", which the views show as "-" and which also disables buying. It is
    // kept apart from 0, no attacks left. With validnum 10 and fightnum 3 the answer is 7; a
    // fightnum above validnum gives 0.
    if (!flags.is_object()) return -1;
    auto it = flags.find(kind);
    if (it == flags.end() || !it->is_object()) return -1;
    return std::max(0, castleInt(jsonNumOr(*it, "validnum", 0) - jsonNumOr(*it, "fightnum", 0)));
}

// fighttime, cd and now are in milliseconds, clock and flagTime in seconds. The answer can be
// worked out afresh at any moment without asking for the counters again.
int nextAttackSeconds(const json& flags, double flagTime, const char* kind, double clock) {
    if (!flags.is_object()) return 0;
    auto it = flags.find(kind);
    // No record, or no earlier fight, means that there is nothing to wait for.
    if (it == flags.end()) return 0;
    const double fought = jsonNumOr(*it, "fighttime", 0);
    if (!(fought > 0)) return 0;
    // Carries the counters' own time forward by the game time passed since flagTime. With now
    // 1010000, flagTime 100 and clock 120 it becomes 1030000. A fight at 1000000 with a cd of
    // 60000 then leaves (1060000 - 1030000) / 1000 = 30 seconds.
    const double now = jsonNumOr(flags, "now", 0) + (clock - flagTime) * 1000.0;
    const double left = (jsonNumOr(flags, "cd", 0) + fought - now) / 1000.0;
    // The fraction is cut off, so the last part of a second already counts as ready, and a wait
    // long over gives 0 rather than a negative number.
    return std::max(0, castleInt(std::trunc(left)));
}

// ---- the castle view ----

void CastleArea::opened() {
    seenRevision = -1;
    raiseOnTop();
    // The map has usually loaded the area already, so it is asked for only when there is no usable
    // state. The answer shows up through the revision.
    if (game && !castleStateReady(war().singleState)) requestSingleState();
}

void CastleArea::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    if (!game) return;
    if (act == "how") {
        howTo();
    } else if (act == "attack") {
        // The fight view is shared with the boss, and this flag decides which of the two it
        // attacks. currentCastle stays as openCastle() set it.
        war().bossFight = false;
        game->openSysPanel("castle-war-fight");
    } else if (act == "giveup") {
        // The number is copied when the question is asked, so the answer applies to the castle
        // that was on view then, even if another one has been chosen since. The callback also
        // holds this, so the panel must outlive the dialog.
        const int castle = war().currentCastle;
        confirmBox("Desistir", "Tem certeza de que quer desistir da posse do castelo?", "Sim",
                   [this, castle](bool yes) {
                       if (yes) sendRpc("crossContentionGiveUp", json::array({nullptr, war().currentMid, castle}));
                   },
                   false, "Não");
    }
}

// Tells whether the player is personally among the occupants, which is narrower than the team
// holding the castle. markup() passes null for a free castle, and that gives false.
bool CastleArea::isOccupantMember(const json* occupant) {
    if (!occupant || !game) return false;
    const json& members = arrayMember(*occupant, "members");
    if (!members.is_array()) return false;
    // A member without a cid is compared as a null value instead of being looked up with a key
    // that is not there.
    for (const json& m : members)
        if (jsonInt64(m.is_object() && m.contains("cid") ? m["cid"] : json()) == game->player.id) return true;
    return false;
}

void CastleArea::render() {
    if (!document || !game) return;
    raiseWhenShown();
    // The castle view has no timer; it redraws after its own actions and when the shared revision
    // moves.
    if (war().revision != seenRevision) dirty = true;
    if (!dirty) return;
    dirty = false;
    seenRevision = war().revision;
    setRmlById(document, "dyn", markup());
}

std::string CastleArea::markup() {
    const CastleWarState& s = war();
    const json& single = s.singleState;
    std::string m = frameMarkup("vframe-castlearea.png");
    const int c = s.currentCastle;
    const int g = castleGrade(single, c);
    // Without a ready state or a known grade only the empty frame is drawn. This must stay ahead
    // of the kGradeFacts lookup, whose entry 0 is a blank.
    if (!castleStateReady(single) || g == 0) return m;
    // Null means that the castle is free, and the tests on o below choose between the free and the
    // occupied form of the view.
    const json* o = castleDetail(single, c);
    const int tier = castleInt(jsonNumOr(single, "areaTier", 0));
    m += areaDiv(7, 40, 461, 340);
    m += picture(castlePictureCode(g), 21, 64, 74, 74);
    const GradeFacts& f = kGradeFacts[g];
    // values, colours and labels are parallel arrays, one entry for each line, so a new line needs
    // all three and the loop's count. For grade 3 in tier 2 the last three values read "3 Pontos",
    // "Lv 90 ~ Lv 109" and "Nível 2 azul". A tier of 0 shows "-" for the stone.
    const std::string values[5] = {
        castleName(single, c),
        o ? castleTeamName(single, jsonNumOr(*o, "osid", 0)) : "Desocupado",
        std::to_string(f.points) + " Pontos",
        "Lv " + std::to_string(f.low) + " ~ Lv " + std::to_string(f.high),
        tier != 0 ? "Nível " + std::to_string(tier) + " " + f.stone : "-",
    };
    const char* colours[5] = {castleGradeColour(g), o ? "#00ffff" : "#00ff00", "#ffff00", "#ffff00",
                              castleGradeColour(g)};
    const char* labels[5] = {"Castelo:", "Ocupação:", "Pontos:", "Nível:", "Pedra:"};
    for (int i = 0; i < 5; ++i) {
        const float y = 50.0f + 24.0f * static_cast<float>(i);
        m += viewLabel(100, y, 72, 20, 12, "#ffff00", labels[i], "left", true);
        m += viewLabel(175, y, 108, 20, 11.5f, colours[i], values[i]);
    }
    if (o) {
        const json& members = arrayMember(*o, "members");
        if (members.is_array()) {
            m += viewLabel(290, 55, 120, 20, 12, "#ffff00", "Ocupantes:", "left", true);
            float y = 75;
            for (const json& member : members) {
                // Names stand at 75, 95, 115, 135 and 155, so five fit; a sixth at 175 would run
                // into the heading below.
                if (y > 160) break;
                m += viewLabel(290, y, 170, 20, 11.5f, "#00ffff", jsonStr(member, "cname"));
                y += 20;
            }
        }
    }
    m += viewLabel(19, 172, 200, 22, 14, "#ffff00", "Monstro Estacionário:", "left", true);
    if (o) {
        m += viewLabel(104, 214, 340, 20, 11.5f, "#c9d6ea", "O guardião de quem ocupa o castelo.");
    } else {
        // Tiers outside 1..5 take the nearest row, so a missing tier, read as 0, shows the
        // monsters of tier 1.
        const auto& monsters = kCastleMonsters[std::clamp(tier, 1, 5) - 1];
        for (int k = 0; k < 4 && monsters[k]; ++k) {
            const float dx = 62.0f * static_cast<float>(k);
            m += slotBox(104 + dx, 200, 50, 50);
            m += picture(monsters[k], 107 + dx, 203, 44, 44);
        }
    }
    m += viewLabel(19, 262, 60, 20, 13, "#ffffff", "Nota:", "left", true);
    m += noteBox(40, 282, 420, 90, kCastleNote);
    // A member of the garrison gets the button to give the castle up in the place where everyone
    // else gets the attack button.
    if (isOccupantMember(o)) {
        m += viewButton(207, 377, 60, 24, "Desistir", "giveup", true, 11);
    } else {
        const bool canAttack = jsonNumOr(single, "canAttack", 0) > 0;
        // Covers a player whose team holds the castle but who is not among its occupants: the
        // attack button is there but disabled. For a free castle o is null and this is false.
        const bool ownTeam = o && jsonNumOr(*o, "osid", 0) == jsonNumOr(single, "myGuild", 0);
        // Three things must hold: the area is within reach, the round is open and the castle is
        // not the team's own. Only the first has a message of its own below.
        const bool enabled = canAttack && jsonNumOr(single, "open", 0) > 0 && !ownTeam;
        m += viewButton(207, 377, 60, 24, "Ataque", "attack", enabled, 11);
        if (!canAttack)
            m += viewLabel(19, 356, 440, 18, 11, "#ff9a5a", "Seu time ainda não alcançou esta área.", "center");
    }
    m += linkButton(388, 381, 78, "Como jogar", "how");
    return m;
}

// ---- the fight view ----

void CastleFight::opened() {
    seenRevision = -1;
    // Both markers are reset so that the first render() after opening draws whatever the second
    // and the revision are.
    renderedSecond = -1;
    raiseOnTop();
    // The old counters are dropped before new ones are asked for, so the view shows "-" and keeps
    // its buy buttons disabled until the answer is in, instead of showing stale numbers.
    if (game) war().flagState = json::object();
    sendRpc("getCrossContentionFlag", json::array({nullptr}));
}

void CastleFight::afterRpc(const std::string& method, const json& result) {
    (void)result;
    // A fight changes the number of attacks and the waiting time, so the counters are fetched
    // again once its call has returned.
    if (method == "crossContentionFight") sendRpc("getCrossContentionFlag", json::array({nullptr}));
}

void CastleFight::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    if (!game) return;
    // The ids come from the kid strings in markup(), "pve" or "pvp"; anything that is not "pve" is
    // treated as the second kind.
    const bool pve = id == "pve";
    if (act == "how") {
        howTo();
    } else if (act == "skip") {
        const CastleWarState& s = war();
        // The wait is worked out again at the click, since it may have run out after the button
        // was last drawn. In that case nothing is charged and a message says so.
        if (nextAttackSeconds(s.flagState, s.flagTime, pve ? "PVE" : "PVP", game->gameTime) > 0)
            goldConfirm(10, [this, pve] {
                sendRpc("minusMoneyForCrossContention", json::array({nullptr, -2, pve}));
            });
        else
            say("Atualmente está pronto, não precisa comprar.");
    } else if (act == "buy") {
        // Buying and skipping use the same call and differ in its second argument, 1 here and -2
        // for the skip. pve is captured by value because the confirmation is answered after
        // action() has returned.
        goldConfirm(200, [this, pve] { sendRpc("minusMoneyForCrossContention", json::array({nullptr, 1, pve})); });
    } else if (act == "fight") {
        const CastleWarState& s = war();
        // The boss is sent as castle 0 with the last argument true. For a castle the fourth
        // argument is true when it has no occupation record, taken from the shared state at the
        // moment of the click.
        if (s.bossFight)
            sendRpc("crossContentionFight", json::array({nullptr, s.currentMid, 0, false, true}));
        else
            sendRpc("crossContentionFight",
                    json::array({nullptr, s.currentMid, s.currentCastle,
                                 castleDetail(s.singleState, s.currentCastle) == nullptr, false}));
    }
}

void CastleFight::render() {
    if (!document || !game) return;
    raiseWhenShown();
    // The countdown changes with the clock and not with the revision, so the view also redraws
    // once for each whole second of game time.
    const int second = castleInt(std::floor(game->gameTime));
    if (war().revision != seenRevision || second != renderedSecond) dirty = true;
    if (!dirty) return;
    dirty = false;
    seenRevision = war().revision;
    renderedSecond = second;
    setRmlById(document, "dyn", markup());
}

std::string CastleFight::markup() {
    const CastleWarState& s = war();
    std::string m = frameMarkup("vframe-castlefight.png");
    m += areaDiv(7, 39, 261, 181);
    m += viewLabel(17, 43, 241, 36, 11, "#ffffff",
                   s.bossFight ? "Chefe da área (usa um ataque da Cruzada do Demônio)"
                               : "Cruzada do Demônio (castelo desocupado)",
                   "left", true, true);
    m += viewLabel(17, 131, 241, 36, 11, "#ffff00", "Roubar (castelo ocupado)", "left", true, true);
    const double clock = game ? game->gameTime : 0.0;
    // The same block is drawn twice, the PVE counter from y 83 and the PVP one from y 157. kind is
    // the key in the flag state, kid the id that the buttons hand back to action().
    for (int k = 0; k < 2; ++k) {
        const char* kind = k == 0 ? "PVE" : "PVP";
        const char* kid = k == 0 ? "pve" : "pvp";
        const float y0 = k == 0 ? 83.0f : 157.0f;
        const int left = attacksLeft(s.flagState, kind);
        // Without a counter entry the wait is taken as 0 and the buy button is disabled.
        const bool entry = left >= 0;
        const int wait = entry ? nextAttackSeconds(s.flagState, s.flagTime, kind, clock) : 0;
        m += viewLabel(20, y0, 118, 20, 11, "#ffffff", "Ataques restantes:", "left", true);
        m += viewLabel(140, y0, 34, 20, 12, "#00c000", entry ? std::to_string(left) : "-");
        m += tabButton(178, y0, 86, 20, "Comprar", "buy", kid, entry, false, 11);
        if (wait > 0)
            m += viewLabel(20, y0 + 24, 154, 18, 11, "#ff9a5a", "Próximo ataque em " + waitText(wait));
        else
            m += viewLabel(20, y0 + 24, 150, 18, 11, "#7dff8a", "Pronto para atacar");
        // There is something to skip only while a wait is running, so the button is off otherwise.
        m += tabButton(178, y0 + 23, 86, 20, "Pronto agora", "skip", kid, wait > 0, false, 11);
    }
    // Needs a target: a castle number from 1 up, or the boss, for which currentCastle is 0.
    m += viewButton(76, 223, 116, 22, "Entre na batalha", "fight", s.currentCastle > 0 || s.bossFight, 11);
    m += linkButton(198, 226, 72, "Como jogar", "how");
    return m;
}

// ---- the boss view ----

void CastleBoss::opened() {
    seenRevision = -1;
    raiseOnTop();
    // Asks on every opening, unlike the castle view, which makes do with a state that is already
    // loaded.
    requestSingleState();
}

void CastleBoss::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    if (!game) return;
    if (act == "how") {
        howTo();
    } else if (act == "attack") {
        CastleWarState& s = war();
        // Castle and flag are changed together before the fight view opens, so it starts out on
        // the boss. Choosing a castle later sets both back in openCastle().
        s.currentCastle = 0;
        s.bossFight = true;
        ++s.revision;
        game->openSysPanel("castle-war-fight");
    }
}

void CastleBoss::render() {
    if (!document || !game) return;
    raiseWhenShown();
    if (war().revision != seenRevision) dirty = true;
    if (!dirty) return;
    dirty = false;
    seenRevision = war().revision;
    setRmlById(document, "dyn", markup());
}

std::string CastleBoss::markup() {
    const json& single = war().singleState;
    std::string m = frameMarkup("vframe-castleboss.png");
    m += areaDiv(7, 40, 461, 340);
    const json* b = castleBossEntry(single);
    // Without a boss entry the loading text stays until a revision brings one.
    if (!b) {
        m += viewLabel(0, 190, 475, 20, 12, "#c9d6ea", "Carregando...", "center");
        return m;
    }
    const bool dead = jsonNumOr(*b, "state", 0) == 2;
    m += slotBox(19, 50, 120, 120);
    m += picture(jsonStr(*b, "icon"), 24, 55, 110, 110);
    // The bold labels are up to 113 dp long ("Morto pelo time:"); their values start after them.
    m += viewLabel(150, 55, 114, 20, 12, "#ffff00", "Nome do chefe:", "left", true);
    m += viewLabel(266, 55, 196, 20, 11.5f, "#ff8040", jsonStr(*b, "name"));
    m += viewLabel(150, 80, 114, 20, 12, "#ffff00", "Estado atual:", "left", true);
    m += viewLabel(266, 80, 196, 20, 11.5f, dead ? "#ff3030" : "#00ff00", dead ? "Morto" : "Vivo");
    if (dead) {
        m += viewLabel(150, 105, 114, 20, 12, "#ffff00", "Morto pelo time:", "left", true);
        m += viewLabel(266, 105, 196, 20, 11.5f, "#00ffff", castleTeamName(single, jsonNumOr(*b, "osid", 0)));
        const json& members = arrayMember(*b, "members");
        if (members.is_array()) {
            // At most five names in two columns: the first three at x 150 and y 127, 145 and 163,
            // the other two at x 310 and y 127 and 145.
            for (std::size_t i = 0; i < members.size() && i < 5; ++i) {
                const float x = i < 3 ? 150.0f : 310.0f;
                const float y = 127.0f + 18.0f * static_cast<float>(i < 3 ? i : i - 3);
                m += viewLabel(x, y, 155, 18, 11, "#c9d6ea", jsonStr(members[i], "cname"));
            }
        }
    }
    m += viewLabel(19, 180, 200, 22, 14, "#ffff00", "Monstro Estacionário:", "left", true);
    // The tier is held to 1..5 as in the castle view, so a missing one takes the first row. Tier 2
    // has a single picture, and the loop stops after it.
    const auto& monsters = kBossMonsters[std::clamp(castleInt(jsonNumOr(single, "areaTier", 0)), 1, 5) - 1];
    for (int k = 0; k < 4 && monsters[k]; ++k) {
        const float dx = 62.0f * static_cast<float>(k);
        m += slotBox(60 + dx, 206, 50, 50);
        m += picture(monsters[k], 63 + dx, 209, 44, 44);
    }
    m += viewLabel(19, 266, 60, 20, 13, "#ffffff", "Nota:", "left", true);
    m += noteBox(40, 286, 420, 86, kBossNote);
    const double lord = jsonNumOr(single, "osid", 0);
    // The boss can be attacked by the area's lord team, in an open round and while it is alive.
    // lord > 0 is needed because osid and myGuild both read as 0 when missing and would otherwise
    // look like a match.
    const bool enabled =
        jsonNumOr(single, "open", 0) > 0 && lord > 0 && lord == jsonNumOr(single, "myGuild", 0) && !dead;
    m += viewButton(207, 377, 60, 24, "Ataque", "attack", enabled, 11);
    m += linkButton(388, 381, 78, "Como jogar", "how");
    return m;
}

// ---- the lists ----

std::string awardCell(float x, float y, float w, const std::string& text, const char* colour) {
    return textDiv(x, y, w, 20, 11.5f, colour, text, "center", false, 1.0f, false, "");
}

// The frame, redraw and click handling shared by the three lists. Each list supplies its
// frameImage() and listBody(), and claim() takes its clicks. Nothing is requested here, so a list
// shows what the shared state holds and redraws when the revision moves.
void CastleList::opened() {
    seenRevision = -1;
    raiseOnTop();
}

void CastleList::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    // Every act other than "close" is handed to claim() without being checked here.
    claim(act, id);
}

void CastleList::render() {
    if (!document || !game) return;
    raiseWhenShown();
    if (war().revision != seenRevision) dirty = true;
    if (!dirty) return;
    dirty = false;
    seenRevision = war().revision;
    setRmlById(document, "dyn", frameMarkup(frameImage()) + areaDiv(7, 40, 611, 452) + listBody());
}

std::string CastleRank::listBody() {
    struct Column {
        float x, w;
        const char* title;
    };
    // The members' column gives 12 dp to the castles' one, whose bold header is 126 dp long.
    constexpr Column cols[5] = {{15, 80, "Ranking"}, {100, 135, "Time"}, {240, 75, "Membros"},
                                {318, 128, "Castelos ocupados"}, {450, 160, "Áreas ocupadas"}};
    std::string m;
    // The headers stand outside the scrolling box and so stay in place while the rows move.
    for (const Column& c : cols) m += viewLabel(c.x, 46, c.w, 20, 12, "#ffe28a", c.title, "center", true);
    const json& rank = arrayMember(war().totalState, "rank");
    // arrayMember() gives null when there is no ranking, so a list not yet loaded and an empty one
    // end in the same message.
    if (!rank.is_array() || rank.empty()) {
        m += viewLabel(7, 240, 611, 20, 12, "#c9d6ea", "Nenhum time ocupou castelos nesta rodada.", "center");
        return m;
    }
    std::string rows;
    float y = 0;
    for (const json& row : rank) {
        const double index = jsonNumOr(row, "index", 0);
        // The colours of the first three places follow the index in the record, not the row's
        // place in the list.
        const char* colour = index == 1 ? "#ffd700" : index == 2 ? "#e0e0e0" : index == 3 ? "#ff9a5a" : "#e8f3ff";
        const std::string cells[5] = {
            std::to_string(castleInt(index)), jsonStr(row, "name"), fmtThousands(jsonNumOr(row, "members", 0)),
            fmtThousands(jsonNumOr(row, "num", 0)),
            // A long list of areas ends in "..." inside its column.
            jsonNumOr(row, "areaNum", 0) > 0 ? ellipsizeText(jsonStr(row, "areas"), cols[4].w, 11.5f) : "-"};
        // The rows lie inside a box that starts at x 12, so 12 is taken off to keep them under
        // their headers: the first column at 15 becomes 3 inside the box.
        for (int i = 0; i < 5; ++i) rows += viewLabel(cols[i].x - 12, y, cols[i].w, 20, 11.5f, colour, cells[i], "center");
        y += 22;
    }
    // The inner height is set outright at 22 dp for each row, the same step as y above. Thirty
    // rows make 660 dp, which scrolls inside the 416 dp box. A change to one 22 needs the other.
    m += "<div class=\"scr\" style=\"" + boxStyle(12, 70, 601, 416, 1.0f) +
         "\"><div style=\"position:relative; height:" + fmtFloat2(22.0f * static_cast<float>(rank.size())) + "dp;\">" +
         rows + "</div></div>";
    return m;
}

std::string CastleNews::listBody() {
    const json& news = war().newsList;
    if (!news.is_array() || news.empty())
        return viewLabel(7, 240, 611, 20, 12, "#c9d6ea", "Nenhum castelo seu foi tomado nesta rodada.", "center");
    std::string text;
    int line = 0;
    // The numbers follow the order of the list, starting at 1, and each entry ends its own line.
    for (const json& item : news) text += std::to_string(++line) + ". " + jsonStr(item, "text") + "\n";
    return "<div class=\"scr\" style=\"" + boxStyle(17, 50, 591, 432, 1.0f) + "\"><div class=\"inf\">" +
           nlToHtmlBr(text) + "</div></div>";
}

void CastleAward::claim(const std::string& act, const std::string& id) {
    (void)id;
    // The award mode is part of the method's name: "Score" gives crossContentionGetScoreAward. The
    // mode strings in the shared state therefore have to match the remote names exactly.
    if (act == "get" && game) sendRpc("crossContentionGet" + war().awardMode + "Award", json::array({nullptr}));
}

void CastleAward::afterRpc(const std::string& method, const json& result) {
    (void)result;
    // rfind with position 0 tests for a prefix, so this answers whichever of the claim calls has
    // returned. The award is then fetched again, which brings the claimed mark that turns the
    // button off.
    if (method.rfind("crossContentionGet", 0) == 0 && game)
        sendRpc("crossContentionShow" + war().awardMode + "Award", json::array({nullptr}));
}

std::string CastleAward::listBody() {
    const CastleWarState& s = war();
    const json& data = s.awardData;
    // "Score" and "Time" are told apart by name here and below, and any other mode is drawn as the
    // first occupation award.
    const std::string& mode = s.awardMode;
    std::string m;
    m += viewLabel(7, 44, 611, 22, 14, "#ffff00",
                   mode == "Score" ? "Pontos de batalha" : mode == "Time" ? "Tempo de ocupação" : "Primeira ocupação",
                   "center", true);
    // Writes the five grade names as column heads, 90 dp apart from x 150, the same places as the
    // cells below. The + 8 skips the first eight bytes of each name to fit the column, so
    // castleGradeName() must not give anything shorter.
    auto gradeHeaders = [&] {
        for (int g = 1; g <= 5; ++g)
            m += viewLabel(150.0f + 90.0f * static_cast<float>(g - 1), 70, 90, 20, 11.5f, castleGradeColour(g),
                           castleGradeName(g) + 8, "center", true);
    };
    const json& rows = arrayMember(data, "rows");
    std::string note;
    if (mode == "Score") {
        m += viewLabel(30, 70, 165, 20, 12, "#ffe28a", "Área combatida", "center", true);
        m += viewLabel(195, 70, 135, 20, 12, "#ffe28a", "Vitórias", "center", true);
        m += viewLabel(330, 70, 135, 20, 12, "#ffe28a", "Derrotas", "center", true);
        m += viewLabel(465, 70, 135, 20, 12, "#ffe28a", "Pontos de batalha", "center", true);
        if (rows.is_array()) {
            float y = 96;
            for (const json& r : rows) {
                m += awardCell(30, y, 165, jsonStr(r, "aname"), "#e8f3ff");
                m += awardCell(195, y, 135, fmtThousands(jsonNumOr(r, "win", 0)), "#7dff8a");
                m += awardCell(330, y, 135, fmtThousands(jsonNumOr(r, "loss", 0)), "#ff6a5a");
                m += awardCell(465, y, 135, fmtThousands(jsonNumOr(r, "score", 0)), "#ffff00");
                y += 22;
            }
        }
        note = "Vitória vale 3 pontos de batalha e derrota vale 1. Com 90 pontos ou mais, recebe 5 Pontos Espirituais "
               "por ponto de batalha.";
    } else if (mode == "Time") {
        m += viewLabel(30, 70, 120, 20, 12, "#ffe28a", "Faixa", "center", true);
        gradeHeaders();
        m += awardCell(30, 96, 120, "Tempo de ocupação", "#ffffff");
        // A missing table becomes a null value, and the five cells then show 0 min. The grades are
        // looked up by the text keys "1" to "5".
        const json& ms = data.is_object() && data.contains("ms") ? data["ms"] : json();
        for (int g = 1; g <= 5; ++g) {
            const double v = jsonNumOr(ms, std::to_string(g), 0);
            // Milliseconds to whole minutes, rounded down: 150000 is 2.5 minutes and shows as 2
            // min.
            m += awardCell(150.0f + 90.0f * static_cast<float>(g - 1), 96, 90,
                           fmtThousands(std::floor(v / 60000.0)) + " min", "#e8f3ff");
        }
        note = "Quanto mais tempo seus castelos ficam ocupados, e quanto mais alta a faixa, mais pontos você recebe "
               "(até 2.000 por rodada).";
    } else {
        m += viewLabel(30, 70, 120, 20, 12, "#ffe28a", "Área", "center", true);
        gradeHeaders();
        float y = 96;
        double sum = 0;
        if (rows.is_array()) {
            for (const json& r : rows) {
                m += awardCell(30, y, 120, jsonStr(r, "aname"), "#ffffff");
                // Each row adds its five grades to the sum, so the total covers all areas and all
                // grades shown.
                for (int g = 1; g <= 5; ++g) {
                    const double v = jsonNumOr(r, std::to_string(g), 0);
                    sum += v;
                    m += awardCell(150.0f + 90.0f * static_cast<float>(g - 1), y, 90, fmtThousands(v), "#e8f3ff");
                }
                y += 22;
            }
        }
        // y has already moved past the last row. With three areas it is 96 + 3 * 22 = 162, so the
        // total stands at 170.
        m += viewLabel(30, y + 8, 200, 20, 12, "#ffff00", "Total de pontos: " + fmtThousands(sum), "left", true);
        note = "Quem ajudou o time a ocupar a área pela primeira vez recebe a recompensa de primeira ocupação.";
    }
    m += viewLabel(30, 300, 570, 60, 11, "#c9d6ea", note, "left", false, true);
    // The reward comes ready made from the award data and is not worked out from the tables above.
    // Missing fields read as 0, which gives "Sem recompensa nesta rodada." and a disabled button
    // until the data arrives.
    const double points = jsonNumOr(data, "points", 0), claimed = jsonNumOr(data, "claimed", 0),
                 isOpen = jsonNumOr(data, "open", 0);
    m += viewLabel(30, 380, 570, 22, 13, "#ffffff", "Recompensa: " + fmtThousands(points) + " Pontos Espirituais",
                   "center", true);
    // Order matters: a claimed reward is reported first, then an open round, and points count only
    // after both. The button below is enabled in exactly the case that reads "Pronta para
    // receber.", so the two have to change together.
    if (claimed > 0)
        m += viewLabel(30, 404, 570, 20, 11.5f, "#7dff8a", "Já recebida.", "center");
    else
        m += viewLabel(30, 404, 570, 20, 11.5f, "#c9d6ea",
                       isOpen > 0   ? "A rodada ainda está aberta: receba depois que ela terminar."
                       : points > 0 ? "Pronta para receber."
                                    : "Sem recompensa nesta rodada.",
                       "center");
    // Centred where it was, wide enough for its caption (131 dp).
    m += tabButton(242, 450, 140, 26, "Receba recompensas", "get", "", claimed <= 0 && isOpen <= 0 && points > 0, false,
                   11);
    return m;
}

}  // namespace qz
