// The pet arena's fight replay: the fight the service decided, played back
// round by round (attacker lunge, motions, effects, damage numbers, HP) on
// the game clock, with play, step, speed, restart and back.
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Lengths in seconds at speed 1, each counted from the moment before it; stepReplay adds them up
// and divides by the speed. A skill round strikes at 0.49, turns back at 0.75 and ends at 0.86; a
// plain one does so at 0.28, 0.54 and 0.65.
constexpr double kAttackStart = 0.19, kSkillHit = 0.30, kPlainHit = 0.09, kReturn = 0.26, kEnd = 0.11,
                 kChainPause = 0.3;

// The value is checked and clamped before the cast, since converting a double outside int's range
// is undefined. A fraction is cut off, so 2.9 gives 2, and a missing or non-finite value gives 0.
int indexOf(const json& round, const char* key) {
    const double v = jsonNumOr(round, key, 0);
    return std::isfinite(v) ? static_cast<int>(std::clamp(std::trunc(v), -1e6, 1e6)) : 0;
}

// A "phys" member decides alone when it is present; the skill id is consulted only without it, and
// then 0 and 1000 count as plain attacks.
bool isSkillRound(const json& round) {
    if (round.contains("phys")) return !jsonFlag(round, "phys");
    const double id = jsonNumOr(round, "skillId", 0);
    return id != 0 && id != 1000;
}

const char* sideColour(const std::string& side) { return side == "a" ? "#5cd0ff" : "#ff8f6b"; }

// Builds markup, not plain text, so the names and the skill from the log are escaped one by one.
// The separators are non-breaking spaces written as entities.
std::string roundLogLine(const json& r) {
    const std::string sep = "&#160;";
    const std::string aSide = jsonStr(r, "aSide"), tSide = jsonStr(r, "tSide");
    std::string skill = jsonStr(r, "skillName");
    if (skill.empty()) skill = "Ataque";
    std::string out =
        "<span style=\"position:static; font-size:10dp; font-weight:bold; color:#9fb6c4; background-color:#00000066; "
        "border-radius:10dp; padding:2dp 7dp;\">R" +
        fmtNumber(jsonNumOr(r, "r", 0)) + "</span>" + sep;
    out += "<span style=\"position:static; font-weight:bold; color:" + std::string(sideColour(aSide)) + ";\">" +
           escRml(jsonStr(r, "aName")) + "</span>" + sep;
    out += "<img src=\"web/pa-g-arrow.png\" style=\"position:static; width:8dp; height:6.7dp;\"/>" + sep;
    out += "<span style=\"position:static; font-weight:bold; color:#ffd77a;\">" + escRml(skill) + "</span>" + sep +
           "em" + sep;
    out += "<span style=\"position:static; font-weight:bold; color:" + std::string(sideColour(tSide)) + ";\">" +
           escRml(jsonStr(r, "tName")) + "</span>";
    return out;
}

}  // namespace

// One key form, such as "a:0", is shared by the maps for motions, HP and hit times, so they all
// refer to the same pet.
std::string petActorKey(const std::string& side, int index) { return side + ":" + std::to_string(index); }

// Without a game the clock stays at 0 and a round does not advance.
double PetArena::replayNow() const { return game ? game->gameTime : 0.0; }

// Capped at 1048576 so that the size always fits an int.
int PetArena::roundCount() const { return static_cast<int>(std::min<std::size_t>(fightLog.size(), 1u << 20)); }

// Returns copies, each turned into an object so that callers can read members directly. A pet's
// place in this list is the index that the log's aIdx and tIdx refer to. An unknown side gives an
// empty list.
std::vector<json> PetArena::teamOf(const std::string& side) const {
    std::vector<json> out;
    const json& teams = jsonObjectAt(fight, "teams");
    const json* team = jsonFind(teams, side);
    if (!team || !(team->is_array() || team->is_object())) return out;
    for (const json& pet : *team) out.push_back(jsonAsObject(pet));
    return out;
}

// Centres a column of slots on y 185.1, each 57.2 high with a gap of 7.6, hence the pitch of 64.8.
// Three pets take 186.8 in height, so the first starts at 91.7 and the second at 156.5.
std::pair<float, float> PetArena::slotOrigin(const std::string& side, int index, int teamSize) {
    const float n = static_cast<float>(teamSize);
    const float y = 185.1f - ((n - 1) * 7.6f + n * 57.2f) / 2 + static_cast<float>(index) * 64.8f;
    return {side == "a" ? 14.3f : 628.1f, y};
}

// The point lies at half the slot's height and 66.7 in from the slot's outer edge, mirrored for
// the two sides: x is 81.0 for side a and 618.6 for side b.
std::pair<float, float> PetArena::strikePoint(const std::string& side, int index) const {
    const auto [x, y] = slotOrigin(side, index, static_cast<int>(teamOf(side).size()));
    return {side == "a" ? x + 66.7f : x + 57.2f - 66.7f, y + 28.6f};
}

// Walks the log from the start and keeps the last tHp recorded for this pet. tHp is the HP left
// after a hit, so nothing is subtracted. A pet not yet hit has its hpMax, and an index outside the
// team starts from 1.
double PetArena::hpAfterRounds(const std::string& side, int index, int rounds) const {
    const std::vector<json> team = teamOf(side);
    double hp = index >= 0 && index < static_cast<int>(team.size()) ? jsonNumOr(team[index], "hpMax", 1) : 1;
    for (int i = 0; i < rounds && i < roundCount(); ++i) {
        const json r = jsonAsObject(fightLog[static_cast<std::size_t>(i)]);
        if (jsonStr(r, "tSide") == side && indexOf(r, "tIdx") == index) hp = jsonNumOr(r, "tHp", 0);
    }
    return hp;
}

// Takes over a fight and puts all playback state back to the beginning; a restart comes through
// here too. The speed is left alone, so a restart keeps the chosen one.
void PetArena::loadFight(const json& fightDocument) {
    fight = fightDocument;
    const json* log = jsonFind(fight, "log");
    // Rounds are looked up by index: a log that is not a list has none.
    fightLog = log && log->is_array() ? *log : json::array();
    roundsDone = 0;
    autoPlay = stepActive = finished = false;
    effects.clear();
    actorAnims.clear();
    hpShown.clear();
    hpChangedAt.clear();
    hitAt.clear();
    stepStartedAt = -10;
    // A negative value means that no next round is scheduled; stepReplay tests for it.
    nextStepAt = -1;
    logLine.clear();
    // A restart in the middle of a round puts the attacker back in its slot.
    lungeKey.clear();
    lungeAt = -10;
    lungeDx = lungeDy = 0;
    lungeReturning = false;
    stepPhase = 0;
    for (const char* side : {"a", "b"}) {
        const std::vector<json> team = teamOf(side);
        for (std::size_t i = 0; i < team.size(); ++i) {
            const std::string key = petActorKey(side, static_cast<int>(i));
            hpShown[key] = jsonNumOr(team[i], "hpMax", 1);
            hpChangedAt[key] = -10;
            hitAt[key] = -10;
            const std::string body = jsonStr(team[i], "bodyCode");
            // A pet without a body code gets no entry, and setMotion then ignores it, while its HP
            // is still tracked.
            if (!body.empty()) actorAnims[key] = {body, side[0] == 'a' ? 6 : 2, "idle", 0, 0.15, false};
        }
    }
    setMode(kArenaReplay);
}

// Hands over a copy, so loadFight does not read from the member it is assigning.
void PetArena::restartReplay() { loadFight(json(fight)); }

// Starts the next round but does not count it: roundsDone goes up only when the hit lands in
// stepReplay. Callers check that no round is active, since this overwrites the running one.
void PetArena::beginRound() {
    if (roundsDone >= roundCount()) return;
    const double now = replayNow();
    round = jsonAsObject(fightLog[static_cast<std::size_t>(roundsDone)]);
    stepActive = true;
    stepStartedAt = now;
    const std::string aSide = jsonStr(round, "aSide"), tSide = jsonStr(round, "tSide");
    const auto [ax, ay] = strikePoint(aSide, indexOf(round, "aIdx"));
    const auto [tx, ty] = strikePoint(tSide, indexOf(round, "tIdx"));
    lungeKey = petActorKey(aSide, indexOf(round, "aIdx"));
    lungeAt = now;
    // The attacker covers 42 percent of the distance across, to the right for side a and to the
    // left for side b. Between strike points at 81.0 and 618.6 that is about 225.8.
    lungeDx = std::fabs(tx - ax) * 0.42f * (aSide == "a" ? 1.0f : -1.0f);
    lungeDy = (ty - ay) * 0.35f;
    lungeReturning = false;
    logLine = roundLogLine(round);
    stepPhase = 0;
    dirty = true;
}

// Moves the active round through phases 0 to 4. The phase checks are separate ifs in order, so one
// late call can pass several phases and still apply the hit exactly once.
void PetArena::stepReplay() {
    const double now = replayNow();
    if (nextStepAt >= 0 && now >= nextStepAt) {
        nextStepAt = -1;
        if (autoPlay && !stepActive) beginRound();
    }
    if (!stepActive) return;
    // The current speed rescales the whole round from its start, so a change in mid-round moves
    // the moments still to come and may make some due at once.
    const double s = speed, t = now - stepStartedAt;
    const bool skill = isSkillRound(round);
    const double start = kAttackStart / s, hit = start + (skill ? kSkillHit : kPlainHit) / s, back = hit + kReturn / s,
                 end = back + kEnd / s;
    const std::string aSide = jsonStr(round, "aSide"), tSide = jsonStr(round, "tSide");
    const std::string attacker = petActorKey(aSide, indexOf(round, "aIdx"));
    const std::string target = petActorKey(tSide, indexOf(round, "tIdx"));
    const auto [ax, ay] = strikePoint(aSide, indexOf(round, "aIdx"));
    const auto [tx, ty] = strikePoint(tSide, indexOf(round, "tIdx"));
    // The skill's first effect gets both strike points, from attacker to target; the plain
    // attack's effect sits on the target alone.
    if (stepPhase == 0 && t >= start) {
        stepPhase = 1;
        setMotion(attacker, skill ? "skill" : "attack", 460);
        if (skill)
            effects.push_back({0, now, ax, ay, tx, ty, true, {}, false});
        else
            effects.push_back({2, now, tx, ty, tx, ty, false, {}, false});
    }
    if (stepPhase == 1 && t >= hit) {
        if (skill) effects.push_back({1, now, tx, ty, tx, ty, true, {}, false});
        stepPhase = 2;
        hitAt[target] = now;
        if (jsonFlag(round, "dead"))
            setMotion(target, "death", 0);
        else
            setMotion(target, "hurt", 340);
        const bool crit = jsonFlag(round, "crit");
        effects.push_back({3, now, tx, ty - 24, tx, ty - 24, false,
                           "-" + fmtNumber(jsonNumOr(round, "dmg", 0)) + (crit ? "!" : ""), crit});
        // Must run before roundsDone goes up: hpAfterRounds is then asked for the HP before this
        // hit, and one step later it would already include it.
        hpFrom[target] = hpShown.count(target) ? hpShown[target] : hpAfterRounds(tSide, indexOf(round, "tIdx"), roundsDone);
        hpChangedAt[target] = now;
        ++roundsDone;
    }
    if (stepPhase == 2 && t >= back) {
        stepPhase = 3;
        lungeReturning = true;
        lungeAt = now;
    }
    if (stepPhase == 3 && t >= end) {
        stepPhase = 4;
        stepActive = false;
        // The last round ends playback here, whether it was played or stepped. Otherwise only auto
        // play schedules another round, after a pause that also shrinks with the speed.
        if (roundsDone >= roundCount()) {
            autoPlay = false;
            finished = true;
            finishedAt = now;
        } else if (autoPlay) {
            nextStepAt = now + kChainPause / s;
        }
    }
    dirty = true;
}

// Ignores unknown actors and those already dead, so a death is final until loadFight rebuilds the
// entries. Death keeps the current frame duration and does not use lengthMs.
void PetArena::setMotion(const std::string& key, const std::string& motion, double lengthMs) {
    auto it = actorAnims.find(key);
    if (it == actorAnims.end() || it->second.dead) return;
    ActorAnim& anim = it->second;
    const double now = replayNow();
    if (motion == "death") {
        anim.dead = true;
        anim.motion = motion;
        anim.motionStart = now;
        return;
    }
    const int n = motionFrameCount(anim, motion, 14);
    anim.motion = motion;
    anim.motionStart = now;
    // Spreads the length over the frames found, with a floor of 0.045 s each. Ten frames in 460 ms
    // take 0.046 each at speed 1; at speed 2 the 0.023 is raised to 0.045, so the motion outlasts
    // its nominal length. No frames count as one, which avoids dividing by zero.
    anim.frameDuration = std::max(lengthMs / 1000.0 / std::max(n, 1) / speed, 0.045);
}

// Counts frames from 0 up to the first one fetchImage does not deliver, so the result depends on
// what it can return at this moment.
int PetArena::motionFrameCount(const ActorAnim& anim, const std::string& motion, int maximum) {
    int n = 0;
    while (n < maximum && fetchImage(motionFrameUrl(anim.bodyCode, motion, anim.facing, n)))
        ++n;
    return n;
}

void PetArena::replayAction(const std::string& act, const std::string& id) {
    if (act == "rback") {
        fight = nullptr;
        fightLog = json::array();
        setMode(kArenaHistory);
    } else if (act == "rrestart") {
        restartReplay();
    } else if (act == "rsp") {
        const double v = std::atof(id.c_str());
        // Text that is not a number reads as 0 and is raised to 1. The speed never falls below 1,
        // which the divisions in stepReplay and setMotion rely on.
        speed = std::isfinite(v) ? std::clamp(v, 1.0, 16.0) : 1.0;
    } else if (act == "rplay") {
        if (autoPlay) {
            // Pausing lets an active round play to its end, because stepReplay goes by stepActive;
            // only the next round is held back.
            autoPlay = false;
            return;
        }
        // Play after the last round starts over. This has to come before autoPlay is set, because
        // loadFight clears it.
        if (roundsDone >= roundCount()) restartReplay();
        autoPlay = true;
        if (!stepActive) beginRound();
    } else if (act == "rstep") {
        autoPlay = false;
        if (!stepActive && roundsDone < roundCount()) beginRound();
    }
}

}  // namespace qz
