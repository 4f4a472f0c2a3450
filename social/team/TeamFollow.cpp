// Team members walking behind their captain in a line: the player's own
// follow step (walk orders toward a point behind the member ahead) and the
// queue that places the other followers the scene shows.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/images/WalkRoutes.h"
#include "social/SocialState.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/WalkMask.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using TrailPoint = TeamState::TrailPoint;

// The follow target lies this far back along the path, not in a straight line, so followers go
// around corners the way the leader did. The local player and the queue share this value.
constexpr float kFollowGap = 45.0f;          // path behind the member ahead
// Must stay above kFollowGap: a player who has arrived 45 px behind would otherwise keep getting
// new orders. The 18 px between them let the leader shuffle without setting the follower in
// motion.
constexpr float kFollowNear = 63.0f;         // close enough: no new order
constexpr float kFollowJump = 240.0f;        // farther from the target: jump there
// Must stay well above kFollowGap, or followTarget would run out of trail before reaching the gap.
constexpr float kFollowTrailSpan = 320.0f;   // longest path a local trail holds
constexpr float kLeaderJumped = 300.0f;      // a leader that moved this far teleported
constexpr float kQueueSnap = 260.0f;         // a queued follower this far from its route's end snaps there
constexpr std::size_t kQueueTrailPoints = 200;
// In pixels per second. The queue multiplies it by 1.5 or 1.9 to catch up.
constexpr float kWalkSpeed = 240.0f;

float teamDistance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

bool teamLogOn() { return testHooks().teamLog.get() != nullptr; }

// The index isn't checked here; callers pass one within the team list.
const TeamMember* teamMemberAt(const Game& game, std::size_t i) { return &game.socialState->teamMembers[i]; }

// The target 45 px of path behind the newest trail point.
TrailPoint followTarget(const std::vector<TrailPoint>& trail) {
    // With points at x = 0, 30 and 50, the newest segment of 20 leaves 25 to go, and 25 of the
    // next 30 gives x = 5, which is 45 behind 50. A shorter trail yields its oldest point. The
    // trail must not be empty, because the last line reads its front.
    float left = kFollowGap;
    for (std::size_t i = trail.size(); i-- > 1;) {
        const TrailPoint& newer = trail[i];
        const TrailPoint& older = trail[i - 1];
        const float length = teamDistance(newer.first, newer.second, older.first, older.second);
        if (length >= left && length > 0.0f) {
            const float f = left / length;
            return {std::round(newer.first + (older.first - newer.first) * f),
                    std::round(newer.second + (older.second - newer.second) * f)};
        }
        left -= length;
    }
    return trail.front();
}

// Keeps at most kFollowTrailSpan of path, counted from the newest point.
void trimFollowTrail(std::vector<TrailPoint>& trail) {
    // With points at x = 0, 100, 200, 300 and 400 the sum passes 320 at the oldest segment, so the
    // first point goes and 300 px remain. The newest point always stays, even when a single
    // segment exceeds the limit.
    float sum = 0.0f;
    for (std::size_t i = trail.size(); i-- > 1;) {
        sum += teamDistance(trail[i].first, trail[i].second, trail[i - 1].first, trail[i - 1].second);
        if (sum > kFollowTrailSpan) {
            trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void resetFollow(TeamState& t) {
    t.teamFollowTrail.clear();
    t.teamFollowLeaderId = 0;
    // A goal far outside any map means "no order given": the test against the last goal in
    // teamFollowStep can then never hold back the next order.
    t.teamFollowGoal = {-1.0e9f, -1.0e9f};
}

// Rises or sinks at a constant rate, so the full 105 takes about 1.9 seconds whatever the frame
// rate. The min and max stop it exactly at the goal, so it doesn't swing around it.
void easeQueueLift(Actor& actor, double dt) {
    const float goal = actor.isFlying ? 105.0f : 0.0f;
    const float step = 55.263157f * static_cast<float>(dt);
    if (actor.height < goal) actor.height = std::min(goal, actor.height + step);
    else actor.height = std::max(goal, actor.height - step);
}

}  // namespace

void Game::teamFollowHint() {
    TeamState& t = *socialState;
    // At most one hint every 4 seconds, so repeated taps don't pile up messages.
    if (gameTime - t.teamFollowHintAt < 4.0) return;
    t.teamFollowHintAt = gameTime;
    showToast("Na equipe, o capitão guia o grupo. Toque em Ausentar na equipe para andar livre.");
}

void Game::restartTeamFollow() {
    TeamState& t = *socialState;
    resetFollow(t);
    t.teamQueueTrails.clear();
    // teamFollowStep waits until 3 seconds after this time; setting it 1.5 seconds back leaves a
    // pause of 1.5 seconds before following resumes.
    t.teamFollowGotoAt = gameTime - 1.5;
}

// Picks the leader, records its trail, then decides between staying, jumping and walking. The
// early returns depend on that order: the trail has to grow even while the player stands close, or
// there would be no path to follow once the leader walks off.
void Game::teamFollowStep() {
    TeamState& t = *socialState;
    if (!followsTeamCaptain() || battle->battleOpen || screenState != kScreenMap) {
        // Leaving the follow state drops the trail, so a later start doesn't lead the player along
        // an outdated path.
        resetFollow(t);
        return;
    }
    if (gameTime - t.teamFollowGotoAt < 3.0 || gameTime < t.teamFollowNextAt) return;
    // Limits the work to about 16 times a second, independent of the frame rate.
    t.teamFollowNextAt = gameTime + 0.06;

    const auto& list = t.teamMembers;
    // Stays 0 both when the player is first and when the player isn't in the list; the test below
    // treats both as having nobody to follow.
    std::size_t self = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == player.id) self = i;
    const Actor* leader = nullptr;
    std::int64_t leaderId = 0;
    // Searches toward the front of the list and takes the nearest member who isn't away and is
    // present in the scene, so a gap in the line closes by itself.
    for (std::size_t i = self; i-- > 0;) {
        const TeamMember* m = teamMemberAt(*this, i);
        if (m->afk) continue;
        const auto it = world->scenePlayers.find(m->id);
        if (it == world->scenePlayers.end()) continue;
        leader = &it->second;
        leaderId = m->id;
        break;
    }
    if (self == 0 || !leader) {
        resetFollow(t);
        return;
    }
    // Points recorded from another leader would join two unrelated paths, so a change of leader
    // starts a new trail.
    if (leaderId != t.teamFollowLeaderId) {
        t.teamFollowTrail.clear();
        t.teamFollowLeaderId = leaderId;
    }
    auto& trail = t.teamFollowTrail;
    bool record = true;
    if (!trail.empty()) {
        const float d = teamDistance(leader->x, leader->y, trail.back().first, trail.back().second);
        // After a jump the old trail leads to a place the leader has left. It is cleared while
        // record stays true, so the new position becomes its first point; steps under 8 px aren't
        // stored.
        if (d > kLeaderJumped) trail.clear();
        else if (d < 8.0f) record = false;
    }
    if (record) {
        trail.emplace_back(leader->x, leader->y);
        trimFollowTrail(trail);
    }
    // Forgetting the goal here makes sure the next order goes out when the leader moves away
    // again, even toward nearly the same point.
    if (teamDistance(player.x, player.y, leader->x, leader->y) <= kFollowNear) {
        t.teamFollowGoal = {-1.0e9f, -1.0e9f};
        return;
    }
    // The trail can't be empty here, because an empty one leaves record true and gets the leader's
    // position above.
    const TrailPoint target = followTarget(trail);
    const float u = teamDistance(player.x, player.y, target.first, target.second);
    // Too far to catch up on foot: the player is put on the target. The old path is cleared as
    // well, or the player would walk back along it.
    if (u > kFollowJump) {
        player.x = target.first;
        player.y = target.second;
        player.path.clear();
        player.moving = false;
        sendStandPosition(*this);
        t.teamFollowGoal = target;
        return;
    }
    // No order when the player is within 16 px of the target, or when the target has moved less
    // than 22 px since the last one. Without the second test a walking leader would cause a new
    // order on almost every step.
    if (u < 16.0f || teamDistance(target.first, target.second, t.teamFollowGoal.first, t.teamFollowGoal.second) < 22.0f)
        return;
    t.teamFollowGoal = target;
    if (teamLogOn())
        SDL_Log("SEGUIR: eu %.0f,%.0f lider %.0f,%.0f -> %.0f,%.0f", static_cast<double>(player.x),
                static_cast<double>(player.y), static_cast<double>(leader->x), static_cast<double>(leader->y),
                static_cast<double>(target.first), static_cast<double>(target.second));
    walkTo(*this, target.first, target.second);
}

// Returns a factor for the walking speed. The captain's depends on the path still to walk, the
// player's on the distance to the captain; anyone else gets 1, since updateTeamQueue applies
// factors of its own.
float Game::teamFollowSpeed(std::int64_t id, const Actor& actor) const {
    if (!followsTeamCaptain()) return 1.0f;
    std::int64_t captainId = 0;
    for (const TeamMember& m : socialState->teamMembers)
        if (m.captain) captainId = m.id;
    if (id == captainId) {
        float length = 0.0f, x = actor.x, y = actor.y;
        for (const auto& [px, py] : actor.path) {
            length += teamDistance(x, y, px, py);
            x = px;
            y = py;
        }
        // Measured along the remaining path from where the actor stands: 150 px left gives 1.5,
        // and the factor falls back to 1 for the last 60 px.
        return length > 200.0f ? 2.0f : length > 60.0f ? 1.5f : 1.0f;
    }
    if (id == player.id) {
        const auto it = world->scenePlayers.find(captainId);
        if (it == world->scenePlayers.end()) return 1.0f;
        const float d = teamDistance(actor.x, actor.y, it->second.x, it->second.y);
        // At 100 px from the captain the player moves at 1.6 times the speed, and beyond 200 px at
        // twice the speed.
        return d > 200.0f ? 2.0f : d > 80.0f ? 1.6f : 1.0f;
    }
    return 1.0f;
}

// Lists the ids, in team order, of members that can be placed in the queue. The captain leads, the
// player has a follow step of their own, and members away, absent from the scene or in battle are
// left out.
std::vector<std::int64_t> Game::teamFollowers() const {
    std::vector<std::int64_t> out;
    const auto& list = socialState->teamMembers;
    if (list.size() < 2 || screenState != kScreenMap || battle->battleOpen) return out;
    for (const TeamMember& m : list) {
        if (m.captain || m.afk || m.id == player.id) continue;
        const auto it = world->scenePlayers.find(m.id);
        if (it == world->scenePlayers.end() || it->second.inBattle) continue;
        out.push_back(m.id);
    }
    return out;
}

void Game::updateTeamQueue(const std::vector<std::int64_t>& followers, double dt) {
    if (followers.empty()) return;
    TeamState& t = *socialState;
    const auto& list = t.teamMembers;
    // Decided once per frame so that every follower is logged in the same frame. The time moves on
    // only if a line was written.
    const bool log = teamLogOn() && gameTime - t.teamQueueLogAt >= 0.5;
    bool logged = false;
    // Goes through the team list rather than the given ids, because members ahead must be moved
    // first: each follower then measures against an anchor already placed for this frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int64_t id = list[i].id;
        if (std::find(followers.begin(), followers.end(), id) == followers.end()) continue;
        const auto self = world->scenePlayers.find(id);
        if (self == world->scenePlayers.end()) continue;
        Actor& actor = self->second;

        // 1. The anchor: the nearest member ahead that is here and not away.
        bool anchored = false;
        float ax = 0.0f, ay = 0.0f;
        for (std::size_t j = i; j-- > 0;) {
            const TeamMember& ahead = list[j];
            if (ahead.afk) continue;
            if (ahead.id == player.id) {
                ax = player.x;
                ay = player.y;
            } else {
                const auto it = world->scenePlayers.find(ahead.id);
                if (it == world->scenePlayers.end()) continue;
                ax = it->second.x;
                ay = it->second.y;
            }
            anchored = true;
            break;
        }
        // 2-3. Where the service says it goes; without an anchor it walks there.
        const float nx = actor.path.empty() ? actor.x : actor.path.back().first;
        // The end of the route is the actor's network position. An anchored follower doesn't walk
        // that route, so the path is left in place and serves only as the reference for the snap
        // below. With no path the distance is 0 and no snap happens.
        const float ny = actor.path.empty() ? actor.y : actor.path.back().second;
        if (!anchored) {
            stepActorAlongPath(*this, actor, kWalkSpeed * static_cast<float>(dt));
            continue;
        }
        // 4. Far from its network position: snap there and start afresh.
        auto& trail = t.teamQueueTrails[id];
        if (teamDistance(actor.x, actor.y, nx, ny) > kQueueSnap) {
            actor.x = nx;
            actor.y = ny;
            actor.path.clear();
            actor.moving = false;
            // The recorded points lead from the place the actor has just left, so keeping them
            // would make it walk back.
            trail.clear();
            continue;
        }
        // 5. Recording the anchor's positions.
        bool record = true;
        if (!trail.empty()) {
            const float d = teamDistance(ax, ay, trail.back().first, trail.back().second);
            // Clearing leaves record true, so the anchor's new position starts the trail again.
            // Small steps under 12 px aren't stored.
            if (d > kLeaderJumped) trail.clear();
            else if (d < 12.0f) record = false;
        }
        if (record) trail.emplace_back(ax, ay);
        // At most one point is added per call, so dropping one is enough to hold the limit.
        if (trail.size() > kQueueTrailPoints) trail.erase(trail.begin());
        // 6. Path left to the anchor along the trail.
        float s = 0.0f, px = actor.x, py = actor.y;
        for (const auto& [tx, ty] : trail) {
            s += teamDistance(px, py, tx, ty);
            px = tx;
            py = ty;
        }
        // The anchor may stand a little past the last recorded point, because small steps aren't
        // stored; this adds that last stretch.
        s += teamDistance(px, py, ax, ay);
        // 7-8. Walking along the trail up to 45 px behind the anchor.
        if (s > 46.0f) {
            // The cap at s - 45 keeps a follower from overrunning the gap. With s = 60 and dt =
            // 0.016 the step is 1.5 * 240 * 0.016 = 5.76 px; with s = 47 only 2 px are allowed.
            float budget = std::min((s > 70.0f ? 1.9f : 1.5f) * kWalkSpeed * static_cast<float>(dt), s - kFollowGap);
            while (budget > 0.0f && !trail.empty()) {
                const auto [tx, ty] = trail.front();
                const float g = teamDistance(actor.x, actor.y, tx, ty);
                // Over half a pixel or less the direction means little, so the facing is kept to
                // avoid flicker.
                if (g > 0.5f) actor.facing = facingFromDelta(tx - actor.x, ty - actor.y, actor.facing);
                // The point lies beyond this frame's reach, so the actor goes part of the way and
                // the point stays in the trail. Here g is larger than a positive budget, so the
                // division never meets zero.
                if (budget < g) {
                    actor.x += (tx - actor.x) / g * budget;
                    actor.y += (ty - actor.y) / g * budget;
                    budget = 0.0f;
                    break;
                }
                actor.x = tx;
                actor.y = ty;
                // Reached points are used up and the rest of the budget goes to the next one: with
                // 7 px to spend and a point 3 px away, 4 px remain.
                trail.erase(trail.begin());
                budget -= g;
            }
            // The walk time restarts only when the actor sets off, so the animation runs on
            // between frames.
            if (!actor.moving) actor.walkTime = 0.0;
            actor.walkTime += dt;
            actor.moving = true;
        } else {
            actor.moving = false;
        }
        // 9. A trace line for the test runs, twice a second at most.
        if (log) {
            SDL_Log("FILA: %lld a %.0f px do anterior (rede %.0f px atras)", static_cast<long long>(id),
                    static_cast<double>(teamDistance(actor.x, actor.y, ax, ay)),
                    static_cast<double>(teamDistance(actor.x, actor.y, nx, ny)));
            logged = true;
        }
        // 10. Lift toward flight height or the ground.
        easeQueueLift(actor, dt);
    }
    if (logged) t.teamQueueLogAt = gameTime;
}

}  // namespace qz
