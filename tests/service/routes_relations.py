"""The player's relations in the fake game service: friends, black list,
enemies, mentor, students and mentor invitations, kept per character.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "initViewImC"       [null]                 -> the lists: {"friendList": [...], "blackList": [...],
                                                  "enemyList": [...], "mentorInviteList": [...],
                                                  "mentorList": [...], "studentList": [...]}
    "addRelationByName" [null, name, code]     -> code 1 friends, 2 black list, 3 enemies; the player
                                                  is added to that list; refused with "Jogador não
                                                  encontrado." (unknown name), "Jogador já está na
                                                  lista." or "Você não pode adicionar a si mesmo."
    "delRelationship"   [null, id or name, code] -> removed from that list; refused with "Jogador não
                                                  está na lista."
    "addFriend"         [null, player id]      -> a known player (or one of the map) becomes a friend;
                                                  refused as addRelationByName is
    "findTeacher"       [null, name]           -> {"flag": true}: the invitation goes to that player
                                                  (nothing changes here); refused for an unknown name
    "acceptTeacher"     [null, player id]      -> the invitation becomes the mentor
    "refuseTeacher"     [null, player id]      -> the invitation is dropped
    "delTeacher"        [null, player id]      -> the mentor or the student leaves
A refusal is {"ok": false, "error": why}. Players the service knows by name
are in PLAYERS; list entries carry "cid", "name", "className", "level",
"online" and "intimacy".

Control ops (POST /__control):
    {"op": "relations-set", "cid"?: 101, "lists": {...}}  the lists as given (any shape: a test
                                                         may send objects keyed by id or junk)
    {"op": "relations-push", "cid"?: 101, "payload"?: any}  "onInitViewImC" [lists or payload]
                                                         to that character's sessions
    {"op": "relations-log"}     {"calls": [{"cid", "method", "args"}, ...], "lists": {cid: {...}}}
    {"op": "relations-reset"}   back to the start
"""

import account
import datacopy
import sys
import sessions

OWN = {101: "Heroi", 202: "Maga"}
# Each player's class is one of the game's (account.CLASS_NAMES), as the
# ranking and the player's information name them.
PLAYERS = {
    "Bruna": {"cid": 7001, "name": "Bruna", "className": account.CLASS_NAMES[7], "level": 31, "online": True, "intimacy": 120},
    "Caio": {"cid": 7002, "name": "Caio", "className": account.CLASS_NAMES[4], "level": 18, "online": False, "intimacy": 15},
    "Vilao": {"cid": 7003, "name": "Vilao", "className": account.CLASS_NAMES[6], "level": 40, "online": True, "intimacy": 0},
    "Mestre Rui": {"cid": 7004, "name": "Mestre Rui", "className": account.CLASS_NAMES[1], "level": 70, "online": True,
                   "intimacy": 0},
    "Outro": {"cid": account.OTHER["cid"], "name": account.OTHER["name"], "className": account.OTHER["className"],
              "level": account.OTHER["level"], "online": True, "intimacy": 0},
}
LIST_KEYS = {1: "friendList", 2: "blackList", 3: "enemyList"}


def _start_lists():
    return {
        "friendList": [datacopy.deepcopy(PLAYERS["Bruna"]), datacopy.deepcopy(PLAYERS["Caio"])],
        "blackList": [],
        "enemyList": [datacopy.deepcopy(PLAYERS["Vilao"])],
        "mentorInviteList": [datacopy.deepcopy(PLAYERS["Mestre Rui"])],
        "mentorList": [],
        "studentList": [],
    }


def _fresh():
    return {"calls": [], "lists": {}}


def register(router, state):
    with state.lock:
        state.relations = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def lists_of(cid):
        rel = state.relations["lists"]
        if cid not in rel:
            rel[cid] = _start_lists()
        return rel[cid]

    def sessions_of(cid):
        return sessions.sessions_of(state, cid)

    def record(sess, method, args):
        state.relations["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    arg = sessions.nth_arg

    def refuse(why):
        return {"ok": False, "error": why}

    def done(result=None):
        return {"ok": True, "result": result if result is not None else {"flag": True}}

    def entries(lists, key):
        value = lists.get(key) if isinstance(lists, dict) else None
        return value if isinstance(value, list) else None

    def player_by_id(pid):
        for p in PLAYERS.values():
            if p["cid"] == pid:
                return p
        return None

    def add_to(sess, lists, code, player):
        if player is None:
            return refuse("Jogador não encontrado.")
        if player["cid"] == sess.get("char"):
            return refuse("Você não pode adicionar a si mesmo.")
        target = entries(lists, LIST_KEYS[code])
        if target is None:
            target = lists[LIST_KEYS[code]] = []
        if any(isinstance(e, dict) and e.get("cid") == player["cid"] for e in target):
            return refuse("Jogador já está na lista.")
        target.append(datacopy.deepcopy(player))
        return done()

    def init_view(sess, args):
        with state.lock:
            record(sess, "initViewImC", args)
            return done(datacopy.deepcopy(lists_of(sess.get("char"))))

    def add_by_name(sess, args):
        with state.lock:
            record(sess, "addRelationByName", args)
            name, code = arg(args, 1), arg(args, 2)
            if code not in LIST_KEYS or not isinstance(name, str):
                return refuse("Pedido inválido.")
            if name == OWN.get(sess.get("char")):
                return refuse("Você não pode adicionar a si mesmo.")
            return add_to(sess, lists_of(sess.get("char")), code, PLAYERS.get(name))

    def del_relationship(sess, args):
        with state.lock:
            record(sess, "delRelationship", args)
            who, code = arg(args, 1), arg(args, 2)
            if code not in LIST_KEYS:
                return refuse("Pedido inválido.")
            target = entries(lists_of(sess.get("char")), LIST_KEYS[code]) or []
            for i, e in enumerate(target):
                if isinstance(e, dict) and (e.get("cid") == who or (isinstance(who, str) and e.get("name") == who)):
                    del target[i]
                    return done()
            return refuse("Jogador não está na lista.")

    def add_friend(sess, args):
        with state.lock:
            record(sess, "addFriend", args)
            return add_to(sess, lists_of(sess.get("char")), 1, player_by_id(arg(args, 1)))

    def find_teacher(sess, args):
        with state.lock:
            record(sess, "findTeacher", args)
            if PLAYERS.get(arg(args, 1)) is None:
                return refuse("Jogador não encontrado.")
            return done()

    def move_invite(sess, args, method, keep):
        with state.lock:
            record(sess, method, args)
            lists = lists_of(sess.get("char"))
            invites = entries(lists, "mentorInviteList") or []
            for i, e in enumerate(invites):
                if isinstance(e, dict) and e.get("cid") == arg(args, 1):
                    del invites[i]
                    if keep:
                        mentors = entries(lists, "mentorList")
                        if mentors is None:
                            mentors = lists["mentorList"] = []
                        mentors.append(e)
                    return done()
            return refuse("Convite não encontrado.")

    def del_teacher(sess, args):
        with state.lock:
            record(sess, "delTeacher", args)
            lists = lists_of(sess.get("char"))
            for key in ("mentorList", "studentList"):
                target = entries(lists, key) or []
                for i, e in enumerate(target):
                    if isinstance(e, dict) and e.get("cid") == arg(args, 1):
                        del target[i]
                        return done()
            return refuse("Jogador não está na lista.")

    state.rpc_methods.update({
        "initViewImC": init_view,
        "addRelationByName": add_by_name,
        "delRelationship": del_relationship,
        "addFriend": add_friend,
        "findTeacher": find_teacher,
        "acceptTeacher": lambda sess, args: move_invite(sess, args, "acceptTeacher", True),
        "refuseTeacher": lambda sess, args: move_invite(sess, args, "refuseTeacher", False),
        "delTeacher": del_teacher,
    })

    def c_set(st, cmd):
        with st.lock:
            st.relations["lists"][cmd.get("cid", 101)] = datacopy.deepcopy(cmd.get("lists", {}))
        return {"ok": True}

    def c_push(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            payload = cmd["payload"] if "payload" in cmd else datacopy.deepcopy(lists_of(cid))
            targets = sessions_of(cid)
            for sess in targets:
                sess["events"].append({"name": "onInitViewImC", "args": [payload]})
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.relations["calls"]),
                    "lists": {str(k): datacopy.deepcopy(v) for k, v in st.relations["lists"].items()}}

    def c_reset(st, cmd):
        with st.lock:
            st.relations = _fresh()
        return {"ok": True}

    router.add_control("relations-set", c_set)
    router.add_control("relations-push", c_push)
    router.add_control("relations-log", c_log)
    router.add_control("relations-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
