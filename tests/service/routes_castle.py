"""The castle war of the fake service: 39 areas, the castles of each area,
the attack counters, the news and the three award lists, changed by the
panels' calls the way the real service changes them. Every call is recorded
(see "castle-log").

The war as the player's team (team 1, "Aurora") sees it: the team holds
areas 5 and 12 and may attack 2, 5, 6 and 12; team 2 ("Crepúsculo") holds
area 20; the teams start from areas 19 (team 1) and 39 (team 2); the bosses
of areas 1 and 6 are alive. Each area has 45 castles on its 1500 x 1000 dp
picture: castle n at column (n - 1) % 9 and row (n - 1) // 9, grade
1 + (n - 1) % 5; castle 3 is held by team 1 with the player (101) among its
occupants, castle 7 by team 2. The area boss stands at (700, 460).

Remote calls (POST /api/rpc; arguments as the panels send them):
    "getCrossContentionTotalState" [null]      -> the war: "rank", "areas", "myTeam", "own",
                                                  "ownInfo", "my", "open", "attack", "boss",
                                                  "born", "flag"
    "getCrossContentionSingleState" [null, mid] -> the area's state ("castles", "mid", ...)
    "crossContentionOpenSinglePanel" [null, mid] -> {} and the push
                                                  "onCrossContentionOpenSinglePanel" [{"mid": mid}]
    "crossContentionOpenPointPanel" [null, mid, n] -> {}
    "getCrossContentionFlag" [null]            -> the counters: "PVE", "PVP" ({"validnum",
                                                  "fightnum", "fighttime"}), "now", "cd" (ms)
    "minusMoneyForCrossContention" [null, 1 | -2, pve]
                                               -> 1 buys one attack of the kind (200 gold), -2 ends
                                                  its wait (10 gold), paid from the purse of
                                                  account.py; the new counters (a purse short of
                                                  the price: the counters as they were and the
                                                  refusal pushed as "onSystemSay")
    "crossContentionFight" [null, mid, castle, free, boss]
                                               -> {} and the battle's pushes ("onBattleStart" ...,
                                                  routes_battle.py); one attack of the kind used
    "crossContentionGiveUp" [null, mid, n]     -> the area's state without the player's castle n
    "crossContentionLookBattleInfo" [null]     -> [{"text": ...}, ...]
    "crossContentionShow{Score,Time,FirstOccupy}Award" [null]
                                               -> {"data": {"points", "claimed", "open", "rows" | "ms"}}
    "crossContentionGet{Score,Time,FirstOccupy}Award" [null]
                                               -> {"ok": true}; the award counts as claimed

Control ops (POST /__control):
    {"op": "castle-set", "cid"?: 101, "round": {...}}  laid over the character's war key by key
                                                       ("open", "flag": {...}, "award": {...})
    {"op": "castle-push", "cid"?: 101, "event": name, "payload": any}
                                                       pushes the event with [payload]
    {"op": "castle-log"}                               {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "castle-reset"}                             back to the start
"""

import account
import datacopy
import sys
import time

import sessions

TEAM_NAMES = {"1": "Aurora", "2": "Crepúsculo"}
AREA_NAMES = [
    "Inferno", "Vale Cinzento", "Cratera Rubra", "Bosque Antigo", "Planície Dourada", "Colinas de Brasa",
    "Pântano Sombrio", "Campos de Trigo", "Serra Gelada", "Lago Espelhado", "Floresta Alta", "Desfiladeiro",
    "Ruínas do Sul", "Baía Serena", "Vila dos Ventos", "Penhasco", "Dunas Claras", "Bosque Nevado",
    "Marco Norte", "Estepe Fria", "Cume Branco", "Passo do Falcão", "Mata Virgem", "Rio das Pedras",
    "Porto Velho", "Charneca", "Vale do Eco", "Campina Verde", "Litoral", "Ilha Perdida", "Pradaria",
    "Recife", "Cabo Sul", "Mangue", "Areal", "Costa Fria", "Falésia", "Baixada", "Marco Oeste",
]
# The area tiers the world map paints (rim 1 .. Inferno 5).
AREA_TIERS = [5, 3, 4, 2, 4, 4, 2, 2, 1, 2, 2, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1, 1,
              1, 1, 1, 1, 1, 1]
CASTLES = 45
COOLDOWN_MS = 600000


def _now_ms():
    return int(time.time() * 1000)


def _fresh_char():
    now = _now_ms()
    return {"open": 1,
            "flag": {"PVE": {"validnum": 20, "fightnum": 3, "fighttime": now - 120000},
                     "PVP": {"validnum": 25, "fightnum": 0, "fighttime": 0}},
            "given_up": [],
            "award": {"Score": {"points": 450, "claimed": 0, "open": 0,
                                "rows": [{"aname": "Planície Dourada", "win": 30, "loss": 3, "score": 93}]},
                      "Time": {"points": 800, "claimed": 0, "open": 0,
                               "ms": {"1": 3600000, "3": 119999, "5": 7200000}},
                      "FirstOccupy": {"points": 300, "claimed": 0, "open": 0,
                                      "rows": [{"aname": "Planície Dourada", "1": 4, "2": 3, "3": 0, "4": 2,
                                                "5": 1}]}}}


def _fresh():
    return {"chars": {}, "calls": []}


def _flag_doc(ch):
    doc = datacopy.deepcopy(ch["flag"])
    doc["now"] = _now_ms()
    doc["cd"] = COOLDOWN_MS
    return doc


def _total(ch):
    areas = {str(a): {"name": AREA_NAMES[a - 1], "tier": AREA_TIERS[a - 1]} for a in range(1, 40)}
    return {
        "rank": [{"index": 1, "name": TEAM_NAMES["1"], "members": 38, "num": 61, "areaNum": 2,
                  "areas": "Planície Dourada, Desfiladeiro"},
                 {"index": 2, "name": TEAM_NAMES["2"], "members": 35, "num": 44, "areaNum": 1,
                  "areas": "Estepe Fria"}],
        "areas": areas, "myTeam": 1, "own": {"5": 1, "12": 1, "20": 2},
        "ownInfo": {"5": {"1": 60, "2": 4}, "12": {"1": 61}, "6": {"1": 12, "2": 20}},
        "my": {"50003": {"state": 1}, "120004": {"state": 1}, "120005": {"state": 2}},
        "open": ch["open"], "attack": [2, 5, 6, 12],
        "boss": {"1": {"data": [{"state": 1, "osid": 0}]}, "6": {"data": [{"state": 1, "osid": 0}]}},
        "born": {"19": [1], "39": [2]},
        "flag": _flag_doc(ch),
    }


def _single(ch, mid):
    castles = []
    for n in range(1, CASTLES + 1):
        col, row = (n - 1) % 9, (n - 1) // 9
        castles.append([80 + col * 150 + (row % 2) * 40, 80 + row * 170, 1 + (n - 1) % 5])
    mdata = {"7": {"osid": 2, "members": [{"cname": "Vulto", "cid": 202}]}}
    if 3 not in ch["given_up"]:
        mdata["3"] = {"osid": 1, "members": [{"cname": "Heroi", "cid": 101}, {"cname": "Lia", "cid": 105}]}
    return {"castles": castles, "mid": mid, "name": AREA_NAMES[mid - 1] if 1 <= mid <= 39 else "Área",
            "osid": 1 if mid in (5, 12) else 0, "open": ch["open"], "canAttack": 1 if mid in (2, 5, 6, 12) else 0,
            "myGuild": 1, "names": dict(TEAM_NAMES), "mData": mdata,
            "boss": {"data": [{"p": [700, 460], "icon": "3060100001159", "name": "Guardião da Área", "state": 1,
                               "osid": 0, "members": []}]},
            "totals": {"1": 12, "2": 9}, "mine": [1, 0, 1, 0, 0], "art": "4130220000300",
            "areaTier": AREA_TIERS[mid - 1] if 1 <= mid <= 39 else 1}


# The gold the window's questions name: an attack more, the wait ended.
ATTACK_PRICES = {1: 200, -2: 10}

NEWS = [{"text": "O Time 2 tomou o seu Castelo Azul-8 em Planície Dourada."},
        {"text": "O Time 2 tomou o seu Castelo Verde-2 em Desfiladeiro."}]


def register(router, state):
    with state.lock:
        state.castle = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event
    arg = sessions.nth_arg

    def char_of(cid):
        return state.castle["chars"].setdefault(cid, _fresh_char())

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.castle["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, char_of(cid), args)}
        state.rpc_methods[method] = handler

    def mid_of(args):
        mid = arg(args, 1)
        return mid if isinstance(mid, int) and 1 <= mid <= 39 else 1

    def open_single(sess, ch, args):
        push(sess, "onCrossContentionOpenSinglePanel", [{"mid": mid_of(args)}])
        return {}

    def minus_money(sess, ch, args):
        kind = "PVE" if arg(args, 2) is True else "PVP"
        step = arg(args, 1)
        price = ATTACK_PRICES.get(step) if isinstance(step, int) and not isinstance(step, bool) else None
        refused = account.pay(state, sess.get("char"), "gold", price) if price else None
        if refused:
            push(sess, "onSystemSay", [refused])
            return _flag_doc(ch)
        if step == 1:
            ch["flag"][kind]["validnum"] += 1
        elif step == -2:
            ch["flag"][kind]["fighttime"] = 0
        return _flag_doc(ch)

    def fight(sess, ch, args):
        kind = "PVE" if arg(args, 3) is True or arg(args, 4) is True else "PVP"
        ch["flag"][kind]["fightnum"] += 1
        ch["flag"][kind]["fighttime"] = _now_ms()
        start = getattr(state, "battle_fight_for", None)
        for e in (start(sess) if start else []):
            push(sess, e["name"], e["args"])
        return {}

    def give_up(sess, ch, args):
        n = arg(args, 2)
        if isinstance(n, int) and n not in ch["given_up"]:
            ch["given_up"].append(n)
        return _single(ch, mid_of(args))

    def show(mode):
        return lambda sess, ch, args: {"data": datacopy.deepcopy(ch["award"][mode])}

    def get(mode):
        def claim(sess, ch, args):
            ch["award"][mode]["claimed"] = 1
            return {"ok": True}
        return claim

    answer("getCrossContentionTotalState", lambda sess, ch, args: _total(ch))
    answer("getCrossContentionSingleState", lambda sess, ch, args: _single(ch, mid_of(args)))
    answer("crossContentionOpenSinglePanel", open_single)
    answer("crossContentionOpenPointPanel", lambda sess, ch, args: {})
    answer("getCrossContentionFlag", lambda sess, ch, args: _flag_doc(ch))
    answer("minusMoneyForCrossContention", minus_money)
    answer("crossContentionFight", fight)
    answer("crossContentionGiveUp", give_up)
    answer("crossContentionLookBattleInfo", lambda sess, ch, args: datacopy.deepcopy(NEWS))
    for mode in ("Score", "Time", "FirstOccupy"):
        answer("crossContentionShow%sAward" % mode, show(mode))
        answer("crossContentionGet%sAward" % mode, get(mode))

    # ---- control ----

    def c_set(st, cmd):
        with st.lock:
            ch = char_of(cmd.get("cid", 101))
            if isinstance(cmd.get("round"), dict):
                ch.update(datacopy.deepcopy(cmd["round"]))
        return {"ok": True}

    def c_push(st, cmd):
        return sessions.push_control(st, cmd)

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.castle["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.castle = _fresh()
        return {"ok": True}

    router.add_control("castle-set", c_set)
    router.add_control("castle-push", c_push)
    router.add_control("castle-log", c_log)
    router.add_control("castle-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
