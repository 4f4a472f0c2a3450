"""Private messages in the fake game service, with a partner who answers.

The partner is the map's default other player (id 555, "Outro"). Every line
the client sends him gets an answer pushed back, as a player would type it.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "wisper"          [null, partner id, text]  -> {"ok": true}; recorded; when the
                                         partner is known and answers (the default),
                                         "onP2pWisper" ["Oi, Heroi! Recebi: " + text,
                                         partner id, partner name] is pushed
    "createChatPanel" [null, partner id]        -> the answer of the module that had
                                         the method before (the player menu's), and
                                         the push "onCreateChatPanel" [details]: that
                                         answer's player when it names one, else the
                                         partner's details below, else {"id": id}
Pushes come with the next poll, as a real partner's would.

Partner details: {"id", "name", "classId", "gender", "className", "lv", "online"}.

Control ops (POST /__control):
    {"op": "pm-say", "cid"?: 101, "from"?: 555, "text": ..., "name"?: ...}
                          the partner writes to that character first
    {"op": "pm-push", "cid"?: 101, "name": push name, "args": [...]}
                          any push as it stands (malformed ones included)
    {"op": "pm-set", "answers"?: bool, "partner"?: {details}}
    {"op": "pm-log"}      {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "pm-reset"}    back to the start
"""

import account
import datacopy
import sys
import sessions

PARTNER = {"id": account.OTHER["cid"], "name": account.OTHER["name"], "classId": account.OTHER["classId"],
           "gender": account.OTHER["gender"], "className": account.OTHER["className"], "lv": account.OTHER["level"],
           "online": 1}


def _fresh():
    return {"calls": [], "answers": True, "partners": {555: datacopy.deepcopy(PARTNER)}}


def register(router, state):
    with state.lock:
        state.pm = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
        before = state.rpc_methods.get("createChatPanel")

    push = sessions.push_event

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    arg = sessions.nth_arg

    def record(sess, method, args):
        state.pm["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    def wisper(sess, args):
        partner_id, text = arg(args, 1), arg(args, 2)
        with state.lock:
            record(sess, "wisper", args)
            partner = state.pm["partners"].get(partner_id) if isinstance(partner_id, int) else None
            if partner and state.pm["answers"] and isinstance(text, str):
                push(sess, "onP2pWisper", ["Oi, Heroi! Recebi: " + text, partner["id"], partner["name"]])
        return {"ok": True, "result": {"ok": True}}

    def chat_panel(sess, args):
        answer = before(sess, args) if before else {"ok": True, "result": {}}
        partner_id = arg(args, 1)
        result = answer.get("result") if isinstance(answer, dict) else None
        player = result.get("player") if isinstance(result, dict) else None
        with state.lock:
            record(sess, "createChatPanel", args)
            if isinstance(player, dict) and "name" in player:
                details = datacopy.deepcopy(player)
            elif isinstance(partner_id, int) and partner_id in state.pm["partners"]:
                details = datacopy.deepcopy(state.pm["partners"][partner_id])
            else:
                details = {"id": partner_id}
            push(sess, "onCreateChatPanel", [details])
        return answer

    state.rpc_methods.update({"wisper": wisper, "createChatPanel": chat_panel})

    def c_say(st, cmd):
        with st.lock:
            sender = cmd.get("from", 555)
            partner = st.pm["partners"].get(sender, {})
            name = cmd.get("name", partner.get("name", ""))
            targets = sessions_of(cmd.get("cid", 101))
            for sess in targets:
                push(sess, "onP2pWisper", [cmd.get("text", ""), sender, name])
        return {"ok": True, "sessions": len(targets)}

    def c_push(st, cmd):
        with st.lock:
            targets = sessions_of(cmd.get("cid", 101))
            for sess in targets:
                push(sess, cmd.get("name", ""), datacopy.deepcopy(cmd.get("args")))
        return {"ok": True, "sessions": len(targets)}

    def c_set(st, cmd):
        with st.lock:
            if "answers" in cmd:
                st.pm["answers"] = bool(cmd["answers"])
            if isinstance(cmd.get("partner"), dict) and isinstance(cmd["partner"].get("id"), int):
                st.pm["partners"][cmd["partner"]["id"]] = datacopy.deepcopy(cmd["partner"])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.pm["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.pm = _fresh()
        return {"ok": True}

    router.add_control("pm-say", c_say)
    router.add_control("pm-push", c_push)
    router.add_control("pm-set", c_set)
    router.add_control("pm-log", c_log)
    router.add_control("pm-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
