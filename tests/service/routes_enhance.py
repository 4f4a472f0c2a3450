"""The equipment enhancement windows of the fake game service: the forging
professions' state per character, each call recorded and answered with the
keys the windows read.

Remote calls (POST /api/rpc):
    "gemaState"       [null]           -> {"ok": true, "classes": [...], "weapons": [...], "requirements": [...]}
                                          the character's own class is the first ("mine": true)
    "gemaCraft"       [null, weaponId] -> {"ok": true, "gem": {...}} and the weapon leaves the bag;
                                          an unknown weapon {"ok": false, "reason": "..."}
    "rebirthState"    [null]           -> {"ok": true, "rebirthed": false, "canRebirth": true,
                                          "professions": [...], "image": {"available": true}}
    "rebirthConfirm"  [null, professionId, image]
                                       -> {"ok": true}, the character counts as reborn and the
                                          sheet's "levelRe" becomes 1 (pushed as "onUPP")
    "gemaPainel"      [null]           -> the gem board: {"ok", "po", "ouro", "lapidacoes", "gemas": [...]}
    "encomendaPainel" [null]           -> {"ok", "reason", "bosses": [{"id", "name", "tema", "dica", "po", "vezes"}]}
    "gemaColocar", "gemaRemover"  [null, socket]
                                       -> the whole board, the gem set or removed
    "gemaLapidar"     [null, socket, gold]
                                       -> {"ok", "gemas", "po", "ouro"} one facet more, 10 dust each and
                                          50 gold per missing dust (the gold must match)
    "encomendaDesafiar" [null, orderId] -> {"ok": true, "started": true} and the fight's pushes
                                          ("onBattleStart" ...) of routes_battle.py; none left today:
                                          {"started": false}
An "enhance-set" {"refuse": [methods], "message": text} makes those methods
answer {"ok": false, "flag": false, "reason": text, "message": text};
{"data": {method: {...}}} lays keys over that method's answer.

Control ops (POST /__control):
    {"op": "enhance-set", ...}   as above
    {"op": "enhance-log"}        {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "enhance-reset"}      back to the start
"""

import copy
import sys

import sessions

CLASSES = [
    {"className": "Guerreiro", "gemName": "Gema do Guerreiro", "iconCode": "4030010000101"},
    {"className": "Mago", "gemName": "Gema do Mago", "iconCode": "4030010000102"},
    {"className": "Arqueiro", "gemName": "Gema do Arqueiro", "iconCode": "4030010000103"},
    {"className": "Sacerdote", "gemName": "Gema do Sacerdote", "iconCode": "4030010000104"},
    {"className": "Assassino", "gemName": "Gema do Assassino", "iconCode": "4030010000105"},
    {"className": "Paladino", "gemName": "Gema do Paladino", "iconCode": "4030010000106"},
]

WEAPONS = [
    {"instanceId": 880001, "name": "Lâmina Celestial", "star": 3, "level": 60},
]

REQUIREMENTS = [
    {"name": "Pó Estelar", "iconCode": "4030010000107", "have": 12, "need": 10, "orange": False},
    {"name": "Núcleo de Fênix", "iconCode": "4030010000108", "have": 1, "need": 1, "orange": True},
]

PROFESSIONS = [
    {"id": 1, "name": "Ferreiro"},
    {"id": 2, "name": "Joalheiro"},
    {"id": 3, "name": "Lapidário"},
]

STAGES = ["Bruta", "Talhada", "Polida", "Facetada", "Brilhante", "Radiante", "Primordial"]

BOSSES = [
    {"id": 501, "name": "Colosso de Ferro", "tema": "Metal", "dica": "Derrube os auxiliares primeiro.", "po": 30},
    {"id": 502, "name": "Fornalha Viva", "tema": "Fogo", "dica": "Defenda quando ele acumular calor.", "po": 40},
    {"id": 503, "name": "Devorador de Gemas", "tema": "Sombra", "dica": "Ele rouba Pó a cada rodada.", "po": 50},
]

GEM_ATTRS = ["Ataque", "Defesa", "Vida", "Mana", "Agilidade", "Crítico", "Esquiva"]

REFUSABLE = ("gemaState", "gemaCraft", "rebirthState", "rebirthConfirm", "gemaPainel", "encomendaPainel",
             "gemaColocar", "gemaRemover", "gemaLapidar", "encomendaDesafiar")


def _fresh():
    return {"calls": [], "refuse": [], "message": "", "data": {}, "chars": {}}


def _board():
    board = []
    for n in range(1, 8):
        board.append({"gema": n, "colocada": n in (1, 6), "temProgresso": n in (1, 6), "facetas": 6 if n == 6 else 0,
                      "bonus": 2.5 if n == 6 else 0, "attr": GEM_ATTRS[n - 1], "name": "Gema de " + GEM_ATTRS[n - 1],
                      "iconCode": "40300100001%02d" % n, "naBolsa": 1})
    return board


def _char(enh, cid):
    return enh["chars"].setdefault(str(cid), {"cid": cid, "weapons": copy.deepcopy(WEAPONS), "reborn": False,
                                              "gems": 0, "board": _board(), "po": 25, "ouro": 5000,
                                              "vezes": {str(b["id"]): 1 for b in BOSSES}})


def _priced(ch, g):
    """A board entry with the price of its next facet (10 dust each, gold for the rest)."""
    g = copy.deepcopy(g)
    if g["facetas"] >= 5 * len(STAGES):
        g.update({"custoPo": 0, "ouroFalta": 0, "poUsado": 0})
    else:
        used = min(ch["po"], 10)
        g.update({"custoPo": 10, "poUsado": used if used < 10 else 0, "ouroFalta": (10 - used) * 50})
    return g


def _gem_state(ch):
    return {"ok": True, "reason": "", "po": ch["po"], "ouro": ch["ouro"], "lapidacoes": list(STAGES),
            "gemas": [_priced(ch, g) for g in ch["board"]]}


def register(router, state):
    with state.lock:
        state.enhance = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                enh = state.enhance
                cid = sess.get("char")
                enh["calls"].append({"cid": cid, "method": method, "args": copy.deepcopy(args)})
                if method in enh["refuse"]:
                    msg = enh["message"]
                    return {"ok": True, "result": {"ok": False, "flag": False, "reason": msg, "message": msg}}
                result = fn(enh, _char(enh, cid), args)
                events = []
                if isinstance(result, tuple):
                    result, events = result
                extra = enh["data"].get(method)
                if isinstance(extra, dict):
                    result.update(copy.deepcopy(extra))
                out = {"ok": True, "result": result}
                if events:
                    out["envelope"] = {"events": [{"name": n, "args": a} for n, a in events]}
                return out
        state.rpc_methods[method] = handler

    def gema_state(enh, ch, args):
        classes = copy.deepcopy(CLASSES)
        for i, c in enumerate(classes):
            c["mine"] = i == 0
        return {"ok": True, "classes": classes, "weapons": copy.deepcopy(ch["weapons"]),
                "requirements": copy.deepcopy(REQUIREMENTS), "reason": ""}

    def gema_craft(enh, ch, args):
        wid = arg(args, 1)
        if not any(w["instanceId"] == wid for w in ch["weapons"]):
            return {"ok": False, "reason": "Escolha uma Arma Celestial."}
        ch["weapons"] = [w for w in ch["weapons"] if w["instanceId"] != wid]
        ch["gems"] += 1
        return {"ok": True, "gem": {"name": CLASSES[0]["gemName"]}}

    def rebirth_state(enh, ch, args):
        return {"ok": True, "rebirthed": ch["reborn"], "canRebirth": not ch["reborn"],
                "reason": "Você já renasceu." if ch["reborn"] else "",
                "professions": copy.deepcopy(PROFESSIONS), "image": {"available": True}}

    def rebirth_confirm(enh, ch, args):
        prof = arg(args, 1)
        if not any(p["id"] == prof for p in PROFESSIONS):
            return {"ok": False, "reason": "Escolha um ofício."}
        ch["reborn"] = True
        # The character sheet's stats (routes_sheet.py) learn the new rebirth
        # level, and the client hears of it as the game's property push.
        sheet = getattr(state, "sheet", None)
        if sheet is not None and ch["cid"] in sheet["props"]:
            sheet["props"][ch["cid"]]["levelRe"] = 1
        return {"ok": True}, [("onUPP", [{"levelRe": 1}])]

    def gem_of(ch, args):
        n = arg(args, 1)
        return next((g for g in ch["board"] if g["gema"] == n), None)

    def gem_put(enh, ch, args):
        g = gem_of(ch, args)
        if g is None or g["colocada"] or g["naBolsa"] < 1:
            return {"ok": False, "reason": "Nada para colocar."}
        g.update({"colocada": True, "temProgresso": True, "naBolsa": g["naBolsa"] - 1})
        return _gem_state(ch)

    def gem_take(enh, ch, args):
        g = gem_of(ch, args)
        if g is None or not g["colocada"]:
            return {"ok": False, "reason": "Nada para remover."}
        g.update({"colocada": False, "naBolsa": g["naBolsa"] + 1})
        return _gem_state(ch)

    def gem_cut(enh, ch, args):
        g = gem_of(ch, args)
        gold = arg(args, 2)
        if g is None or not g["colocada"] or not isinstance(gold, int):
            return {"ok": False, "reason": "Nada para lapidar."}
        price = _priced(ch, g)
        if price["custoPo"] == 0 or gold != price["ouroFalta"] or gold > ch["ouro"]:
            return {"ok": False, "reason": "Preço mudou."}
        ch["po"] -= min(ch["po"], 10)
        ch["ouro"] -= gold
        g["facetas"] += 1
        g["bonus"] = round(g["facetas"] * 0.42, 2)
        out = _gem_state(ch)
        return {k: out[k] for k in ("ok", "gemas", "po", "ouro")}

    def orders(enh, ch, args):
        bosses = []
        for b in BOSSES:
            b = copy.deepcopy(b)
            b["vezes"] = ch["vezes"][str(b["id"])]
            bosses.append(b)
        return {"ok": True, "reason": "", "bosses": bosses}

    def challenge(enh, ch, args):
        bid = str(arg(args, 1))
        if ch["vezes"].get(bid, 0) < 1:
            return {"ok": True, "started": False, "reason": "Encomenda entregue hoje."}
        ch["vezes"][bid] -= 1
        fight = getattr(state, "battle_fight_for", None)
        sess = next(iter(sessions.sessions_of(state, ch["cid"])), None)
        events = fight(sess) if fight and sess is not None else []
        return {"ok": True, "started": True}, [(e["name"], e["args"]) for e in events]

    answer("gemaPainel", lambda enh, ch, args: _gem_state(ch))
    answer("encomendaPainel", orders)
    answer("gemaColocar", gem_put)
    answer("gemaRemover", gem_take)
    answer("gemaLapidar", gem_cut)
    answer("encomendaDesafiar", challenge)
    answer("gemaState", gema_state)
    answer("gemaCraft", gema_craft)
    answer("rebirthState", rebirth_state)
    answer("rebirthConfirm", rebirth_confirm)

    def c_set(st, cmd):
        with st.lock:
            if "refuse" in cmd:
                st.enhance["refuse"] = [m for m in cmd["refuse"] if m in REFUSABLE]
            if "message" in cmd:
                st.enhance["message"] = str(cmd["message"])
            if isinstance(cmd.get("data"), dict):
                st.enhance["data"] = copy.deepcopy(cmd["data"])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": copy.deepcopy(st.enhance["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.enhance = _fresh()
        return {"ok": True}

    router.add_control("enhance-set", c_set)
    router.add_control("enhance-log", c_log)
    router.add_control("enhance-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
