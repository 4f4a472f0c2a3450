"""NPC shops, NPC click answers and recharge tiers of the fake service.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "clickNpc"          [null, npcId]   -> {"ok": true}; the reply carries the NPC's answer
                                           (CLICK_ANSWERS, or what "shops-click" set) as
                                           server events in its envelope, e.g.
                                           "onShop" [shopId] for a shop NPC; NPCs without such an
                                           answer get the fight of routes_battle.py (a monster)
                                           or routes_npcdialog.py's NPC info, if any
    "getRechargePoints" [null]          -> the character's recharge data: {"points", "total",
                                           "rates": {"gold", "paper"}, "tiers": [...]}
    "rechargeExchange"  [{"kind": "gold" | "paper", "points": N}]
                                        -> N of the points become gold coins ("gold" rate each)
                                           or gold paper ("paper" rate) in the purse of account.py
                                           ("gold" or "goldBind"): {"flag": true,
                                           "message": "..."}; more points than held, a bad kind
                                           or a bad argument: {"flag": false, "message": "..."}
    "rechargeClaim"     [{"index": I}]  -> the tier of that index, reached and not claimed,
                                           becomes claimed: {"flag": true}; otherwise
                                           {"flag": false, "message": "..."}

Documents:
    POST /api/bootstrap/shop {"shopId": N}
        for the NPC shops of NPC_SHOPS (N > 0): {"ok": true, "shop": {"shopId": N,
        "slots": [...]}}; every other id goes on to the global market's route

Control ops (POST /__control):
    {"op": "shops-log"}                  {"calls": [{"method", "args"}, ...], "shops": [ids asked]}
    {"op": "shops-click", "npcId": N, "events": [...]}
                                         the events a click on N answers with ([] for none)
    {"op": "shops-recharge", "data": {...}}
                                         replaces the recharge data (any JSON, malformed
                                         shapes included)
    {"op": "shops-reset"}                back to the start state
"""

import account
import datacopy
import json
import routes_market
import sys

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

# The NPC shops: shop id -> its slots (the slot shape of the market's shop documents).
NPC_SHOPS = {
    3001: [
        {"id": 71, "itemId": 20011, "name": "Espada Curta", "goldBind": 120, "color": 1, "iconCode": "4010010001"},
        {"id": 72, "itemId": 20012, "name": "Escudo de Madeira", "money": 800, "color": 0},
        {"id": 73, "itemId": 20013, "name": "Poção de Vida", "goldBind": 15, "leftNum": 20, "color": 2},
        {"id": 74, "itemId": 20014, "name": "Oculto", "gold": 1, "sellType": 5},
        {"id": 75, "itemId": 20015, "name": "Elmo de Couro", "gold": 60, "color": 3},
    ],
    3002: [
        {"id": 81, "itemId": 20021, "name": "Linha de Pesca", "money": 50},
    ],
    # The wing NPC's shop (routes_wings.py).
    87: [
        {"id": 91, "itemId": 3021, "name": "Bênção da Pena", "money": 2000, "color": 2, "iconCode": "4030200180301"},
        {"id": 92, "itemId": 2906, "name": "Estrela Nascente", "money": 5000, "color": 3, "iconCode": "4030200180302"},
    ],
}

# What a click on an NPC answers: npc id -> server events of the reply.
CLICK_ANSWERS = {
    501: [{"name": "onShop", "args": [3001]}],
    601: [{"name": "onShop", "args": [3002]}],
    7701: [{"name": "onOpenShop", "args": [3001]}],
}

RECHARGE = {
    "points": 1500,
    "total": 600,
    "rates": {"gold": 1, "paper": 10},
    "tiers": [
        {"pts": 100, "index": 1, "qty": 5, "bound": True, "claimed": True,
         "item": {"name": "Poção de Vida", "icon": "4030010001"}},
        {"pts": 500, "index": 2, "qty": 1, "uniq": True, "item": {"name": "Asa Dourada", "icon": "4030020002"}},
        {"pts": 1000, "index": 3, "qty": 2, "item": {"name": "Baú de Gemas", "icon": "4030030003"}},
        {"pts": 2000, "index": 4},
    ],
}


def _fresh():
    return {"calls": [], "shops": [], "clicks": datacopy.deepcopy(CLICK_ANSWERS), "recharge": datacopy.deepcopy(RECHARGE)}


def register(router, state):
    with state.lock:
        state.shops = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    # The market's purchase call sells these shops' slots too, at the prices
    # their documents show.
    routes_market.sell_slots(state, [slot for slots in NPC_SHOPS.values() for slot in slots
                                     if slot.get("sellType") != 5])

    def logged(method, args):
        with state.lock:
            state.shops["calls"].append({"method": method, "args": datacopy.deepcopy(args)})

    def click_npc(sess, args):
        logged("clickNpc", args)
        npc = args[1] if isinstance(args, list) and len(args) == 2 else None
        with state.lock:
            scripted = isinstance(npc, int) and npc in state.shops["clicks"]
            events = datacopy.deepcopy(state.shops["clicks"][npc]) if scripted else []
        monster = getattr(state, "monster_click", None)  # the monsters of routes_battle.py
        fight = None if scripted or monster is None else monster(sess, npc)
        dialog = getattr(state, "npc_dialog_click", None)  # the NPC dialogs of routes_npcdialog.py
        if fight is not None:
            events = fight
        elif not scripted and dialog is not None:
            events = dialog(sess, npc) or []
        return {"ok": True, "result": {"ok": True}, "envelope": {"events": events}}

    def recharge_points(sess, args):
        logged("getRechargePoints", args)
        with state.lock:
            return {"ok": True, "result": datacopy.deepcopy(state.shops["recharge"])}

    def refused(message):
        return {"ok": True, "result": {"flag": False, "message": message}}

    def recharge_exchange(sess, args):
        logged("rechargeExchange", args)
        arg = args[0] if isinstance(args, list) and len(args) == 1 else None
        if not isinstance(arg, dict) or arg.get("kind") not in ("gold", "paper") \
                or not isinstance(arg.get("points"), int) or arg["points"] < 1:
            return refused("Pedido de troca inválido.")
        with state.lock:
            data = state.shops["recharge"]
            if not isinstance(data, dict) or not isinstance(data.get("points"), int) or data["points"] < arg["points"]:
                return refused("Pontos insuficientes.")
            data["points"] -= arg["points"]
            rate = data.get("rates", {}).get(arg["kind"], 1 if arg["kind"] == "gold" else 10)
            got = arg["points"] * rate
            # The coins or the paper go into the purse the bag shows.
            purse = account.wallet(state, sess.get("char"))
            key = "gold" if arg["kind"] == "gold" else "goldBind"
            purse[key] = purse.get(key, 0) + got
        return {"ok": True, "result": {"flag": True, "message": "Você recebeu %d %s." % (
            got, "ouro" if arg["kind"] == "gold" else "papéis de ouro")}}

    def recharge_claim(sess, args):
        logged("rechargeClaim", args)
        arg = args[0] if isinstance(args, list) and len(args) == 1 else None
        index = arg.get("index") if isinstance(arg, dict) else None
        with state.lock:
            data = state.shops["recharge"]
            tiers = data.get("tiers", []) if isinstance(data, dict) else []
            total = data.get("total", 0) if isinstance(data, dict) else 0
            for tier in tiers:
                if isinstance(tier, dict) and tier.get("index") == index:
                    if tier.get("claimed"):
                        return refused("Prêmio já resgatado.")
                    if total < tier.get("pts", 0) or "item" not in tier:
                        return refused("Degrau ainda não alcançado.")
                    tier["claimed"] = True
                    return {"ok": True, "result": {"flag": True}}
        return refused("Degrau desconhecido.")

    state.rpc_methods.update({"clickNpc": click_npc, "getRechargePoints": recharge_points,
                              "rechargeExchange": recharge_exchange, "rechargeClaim": recharge_claim})

    # The NPC shops' documents; the global market (shop id 0) and unknown ids
    # go on to the next route.
    def shop_filter(req):
        if req.method != "POST" or req.path != "/api/bootstrap/shop":
            return None
        body = req.json(None)
        shop_id = body.get("shopId") if isinstance(body, dict) else None
        if not isinstance(shop_id, int) or shop_id not in NPC_SHOPS:
            return None
        header = req.headers.get("Authorization") or ""
        with state.lock:
            game = getattr(state, "game", None)
            if not header.startswith("Bearer ") or game is None or header[len("Bearer "):] not in game["sessions"]:
                return None  # the session route answers 401
            state.shops["shops"].append(shop_id)
            stock = getattr(state, "shop_stock", None)
            slots = stock(NPC_SHOPS[shop_id]) if stock is not None else datacopy.deepcopy(NPC_SHOPS[shop_id])
        return json_response({"ok": True, "shop": {"shopId": shop_id, "slots": slots}})

    router.add_filter(shop_filter)

    def c_log(st, cmd):
        with state.lock:
            return _service.JsonText({"calls": state.shops["calls"], "shops": state.shops["shops"]})

    def c_click(st, cmd):
        with state.lock:
            state.shops["clicks"][cmd.get("npcId")] = datacopy.deepcopy(cmd.get("events", []))
        return {"ok": True}

    def c_recharge(st, cmd):
        with state.lock:
            state.shops["recharge"] = datacopy.deepcopy(cmd.get("data"))
        return {"ok": True}

    def c_reset(st, cmd):
        with state.lock:
            state.shops = _fresh()
        return {"ok": True}

    router.add_control("shops-log", c_log)
    router.add_control("shops-click", c_click)
    router.add_control("shops-recharge", c_recharge)
    router.add_control("shops-reset", c_reset)
