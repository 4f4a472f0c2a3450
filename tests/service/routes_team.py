"""The player's team in the fake game service, with a second player who leads it.

The fake player is the map's default other player (id 555, "Outro", beside the
bot's character 101). On demand he invites the bot's character into his team;
he answers the client's team calls as the service would, and he walks (through
the presence list the client polls) so that a follower has a captain to follow.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins).
Every one is recorded; the pushes come with the caller's next poll:
    "groupAccept"     [null, 555]  -> the team forms with 555 as captain:
                                      "onGroupJoined" {"groupCharactorList": {id: member}, "leaderId": 555,
                                                       "groupAKFCidList": []}
                                      (another id: "onGroupInviteFailed" {"message": "Convite expirado."})
    "groupDeny"       [null, id]   -> nothing
    "groupInvite"     [null, 555]  -> "onGroupInviteSent" {"name": "Outro"}, then 555 accepts:
                                      "onGroupJoined" with the caller as captain
                                      (another id: "onGroupInviteFailed" {"message": "Jogador não encontrado."})
    "groupRequest"    [null, 555]  -> "onGroupRequestSent" {"name": "Outro"}
    "groupLeave"      [null]       -> the team ends: "onGroupLeave" {"sid": caller}
    "groupAFK"        [null]       -> the caller is away: "onGroupJoined" with it in "groupAKFCidList"
    "unGroupAFK"      [null, true] -> back: "onGroupJoined" without it
    "groupGiveLeader" [null, id]   -> "onGroupGiveLeader" {"tid": id, "nName": name}
    "groupKick"       [null, id]   -> "onGroupLeave" {"sid": id, "kicked": 1, "name": name, "leaderId": captain};
                                      kicking the last other member ends the team
    "addFriend", "addFriendAccept", "addFriendDeny" [null, id] -> recorded only

Control ops (POST /__control):
    {"op": "team-invite", "cid"?: 101, "isRequest"?: false}
                        555 invites that character ("onGroupInvited" {"fromId": 555, "fromName": "Outro"},
                        with "isRequest": true when he asks to join instead)
    {"op": "team-friend", "cid"?: 101}   555 asks to be friends ("onAddFriendRequest")
    {"op": "team-walk", "route": [[x, y], ...], "speed"?: 120}
                        the captain 555 walks that route (as "presence-walk" does), so each
                        later presence poll shows him further along it
    {"op": "team-log"}  {"calls": [{"cid", "method", "args"}, ...], "team": {"members": [ids],
                         "captain": id, "away": [ids]} or null}
    {"op": "team-reset"} back to the start
"""

import account
import datacopy
import sys
import sessions

FAKE_ID = 555
FAKE_NAME = "Outro"
FAKE_MEMBER = {"cid": FAKE_ID, "name": FAKE_NAME, "lv": 42, "classId": 2, "gender": 1, "online": True}


def _fresh():
    return {"calls": [], "team": None, "invited": set()}


def register(router, state):
    with state.lock:
        state.team = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def push(sess, name, args):
        if sess is not None:
            sess["events"].append({"name": name, "args": args})

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    arg = sessions.nth_arg

    def ok():
        return {"ok": True, "result": {"flag": True}}

    def record(sess, method, args):
        cid = sess.get("char") if isinstance(sess, dict) else None
        state.team["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})

    def own(sess):
        cid = sess.get("char") if isinstance(sess, dict) else None
        return {"cid": cid, "name": account.NAME, "lv": account.level(state, cid), "classId": 1, "gender": 0, "online": True}

    def joined(sess):
        team = state.team["team"]
        members = {str(m["cid"]): datacopy.deepcopy(m) for m in team["members"]}
        push(sess, "onGroupJoined", [{"groupCharactorList": members, "leaderId": team["captain"],
                                      "groupAKFCidList": list(team["away"])}])

    def form(sess, captain):
        state.team["team"] = {"members": [datacopy.deepcopy(FAKE_MEMBER), own(sess)], "captain": captain, "away": []}
        joined(sess)

    def name_of(cid):
        team = state.team["team"] or {"members": []}
        return next((m["name"] for m in team["members"] if m["cid"] == cid), "Jogador")

    def handler(method):
        def answer(sess, args):
            with state.lock:
                record(sess, method, args)
                team = state.team["team"]
                cid = sess.get("char") if isinstance(sess, dict) else None
                target = arg(args, 1)
                if method == "groupAccept":
                    if target == FAKE_ID and cid in state.team["invited"]:
                        state.team["invited"].discard(cid)
                        form(sess, FAKE_ID)
                    else:
                        push(sess, "onGroupInviteFailed", [{"message": "Convite expirado."}])
                elif method == "groupInvite":
                    if target == FAKE_ID:
                        push(sess, "onGroupInviteSent", [{"name": FAKE_NAME}])
                        form(sess, cid)
                    else:
                        push(sess, "onGroupInviteFailed", [{"message": "Jogador não encontrado."}])
                elif method == "groupRequest" and target == FAKE_ID:
                    push(sess, "onGroupRequestSent", [{"name": FAKE_NAME}])
                elif method == "groupLeave" and team:
                    state.team["team"] = None
                    push(sess, "onGroupLeave", [{"sid": cid}])
                elif method in ("groupAFK", "unGroupAFK") and team:
                    away = [a for a in team["away"] if a != cid]
                    if method == "groupAFK":
                        away.append(cid)
                    team["away"] = away
                    joined(sess)
                elif method == "groupGiveLeader" and team and isinstance(target, int):
                    team["captain"] = target
                    push(sess, "onGroupGiveLeader", [{"tid": target, "nName": name_of(target)}])
                elif method == "groupKick" and team and isinstance(target, int):
                    name = name_of(target)
                    team["members"] = [m for m in team["members"] if m["cid"] != target]
                    push(sess, "onGroupLeave", [{"sid": target, "kicked": 1, "name": name,
                                                 "leaderId": team["captain"]}])
                    if len(team["members"]) < 2:
                        state.team["team"] = None
            return ok()
        return answer

    for method in ("groupAccept", "groupDeny", "groupInvite", "groupRequest", "groupLeave", "groupAFK",
                   "unGroupAFK", "groupGiveLeader", "groupKick", "addFriend", "addFriendAccept", "addFriendDeny"):
        state.rpc_methods[method] = handler(method)

    def c_invite(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            targets = sessions_of(cid)
            payload = {"fromId": FAKE_ID, "fromName": FAKE_NAME}
            if cmd.get("isRequest"):
                payload["isRequest"] = True
            else:
                st.team["invited"].add(cid)
            for sess in targets:
                push(sess, "onGroupInvited", [payload])
        return {"ok": True, "sessions": len(targets)}

    def c_friend(st, cmd):
        with st.lock:
            targets = sessions_of(cmd.get("cid", 101))
            for sess in targets:
                push(sess, "onAddFriendRequest", [{"fromId": FAKE_ID, "fromName": FAKE_NAME}])
        return {"ok": True, "sessions": len(targets)}

    def c_walk(st, cmd):
        walk = router.controls.get("presence-walk")
        if walk is None:
            return {"ok": False, "error": "no presence routes"}
        return walk(st, {"op": "presence-walk", "id": FAKE_ID, "route": cmd.get("route"),
                         "speed": cmd.get("speed", 120)})

    def c_log(st, cmd):
        with st.lock:
            team = st.team["team"]
            return {"calls": datacopy.deepcopy(st.team["calls"]),
                    "team": None if team is None else {"members": [m["cid"] for m in team["members"]],
                                                       "captain": team["captain"], "away": list(team["away"])}}

    def c_reset(st, cmd):
        with st.lock:
            st.team = _fresh()
        return {"ok": True}

    router.add_control("team-invite", c_invite)
    router.add_control("team-friend", c_friend)
    router.add_control("team-walk", c_walk)
    router.add_control("team-log", c_log)
    router.add_control("team-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
