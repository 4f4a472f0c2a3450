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
Monster hearts (the document "initMonsterHeartData" answers and "onInitMonsterHeartData" pushes
after every change: {"data": {"hadActHole"}, "bag", "hearts", "combos", "boxInfo", "energy",
"holeReq", "holeCost", "jgzOwned", "jgzName", "spar"}):
    "initMonsterHeartData"   [null]
    "monsterHeartSet"        [null, itemId, hole, box, 0]   a bag heart into an open, empty hole
    "monsterHeartReMove"     [null, hole, box]              the heart back into the bag
    "openHoleMonsterHeart"   [null, box, hole]              a locked hole opened for its gold price
    "openHoleMonsterHeartJingang" [null, box, hole]         ... for its hole material
    "upgradeMonsterHeartBox" [null, box, gold]              one level more, energy or gold
    "upgradeMonsterHeartItem" [null, all, itemId, copies, spar, autoGold]
                                                            copies of a heart become one of the next colour
    "resolveMonsterHeart"    [null, itemId, count]          {"needSecurityPassword": true, "message"};
                             [null, itemId, count, password] the hearts become magic energy when
                                                            the password is the character's ("enhance-set"
                                                            {"password": text} changes it)
    GET /flash-hud/monster-heart/<name>.png                 one flat colour each (hearts/<icon>.png
                                                            by icon number)
Magic crystals (each answer is {"ok", "message"} with the pushes "onInitMagicCrystalData" [{"0".."15":
{"a", "lv", "l", "s", "max"}}] and "onUPP" [{"magiccystalpre", "magiccystallimit"}], the two point stocks):
    "initMagicCrystalData"   [null]
    "magicCrystalActive"     [null, index]                  the crystal becomes active
    "magicCrystalAddPower"   [null, index, amount, kind]    kind "1" permanent points from the first
                                                            stock, "2" temporary ones from the second
    "magicCrystalUp"         [null, index]                  one level more, up to 9
    "magicCrystalRecovery"   [null, index]                  the points back into their stocks
    GET /flash-hud/magic-crystal/crystal_<index>.png        a lit crystal, one flat colour
Hard-stone seals (the seal document of "stoneSealGetData", answered by routes_forge.py with the
forge's own keys and these: {"point", "data": {"1".."12": {"equip": {"holeNum"}, "lvl", "data":
{"s1".."sN"}, "holeInfo": [...], "boreCost", "succinctCost", "synergy"}}} for the worn pieces 1, 3, 4
and 8; each change answers {"flag": true, "message", "point"}):
    "stoneSealBore"           [null, piece, 0, 2, 0, 0]     the piece's next hole, while its sockets allow
    "stoneSealSetStone"       [null, piece, hole, gemId, false]
                                                            a bag gem into a bored, empty hole; with a
                                                            gem in the socket too the column pairs
    "stoneSealRemoveStone"    [null, piece, hole]           the hole's stone out
    "stoneSealRemoveAllStone" [null, piece]                 every stone of the piece out
    "stoneSealSuccinct"       [null, piece, 3, 0]           one seal level more, up to 5
    GET /flash-hud/pedra-dura/<name>.png                    one flat colour each (SEAL_COLOURS)
Obsidian figures (the progress per character: the active figure, its lit points and the two
balances; prices and neighbours from scripts/make-obsidian-tables, the client's own tables):
    "initHeiyaoshiPanelData"  [null]                       -> {"data": {"lastActFigure", "actPoint", "Buff"}} and
                                                              the push "onUPP" [{"heiyaoshiPoint", "heiyaoshiPoint2"}]
    "lightHeiyaoshiPoint"     [null, figure, point]        -> {"flag": true} for a point of the active figure
                                                              next to an open one; else false with a "message"
    "activateHeiyaoshiPoint"  [null, 1, point]             the point lit for its price in the figure's currency
                              [null, 2, point]             ... for gold (price x 1, x 4 from figure 11); the
                                                              figure done, the next one becomes active
    GET /flash-hud/obsidian/<name>.png                     one flat colour each (OBSIDIAN_COLOURS)
The aura badge of enchanted pieces (bag and altar):
    GET /img/aura_ring.png, /img/aura_glass.png, /img/aura_sweep.png
                                                           drawn by scripts/make-enhancement-art
Prayer attributes (per character and piece: three attributes {"0".."2": {"t", "v", "max"}} of the
piece's group, PRAYER_GROUP; a piece not yet prayed over has none; after "enhance-set"
{"prayerPassword": true} the updates ask for the security password of "resolveMonsterHeart"):
    "getQiLingProp", "getChongZhuProp" [iid]               -> {"iid", "group", "props", "message"}; a piece
                                                              id below 1 {"iid", "group": -1, "message"}
    "updateQiLingProp"        [iid, purchase]              -> {"needSecurityPassword": true, "message"}
                              [iid, purchase, password]    three new attributes: {"flag": true} and the
                                                              push "onQiLingRes" [{"0".."2"}]
    "updateChongZhu"          [iid, l1, l2, l3, purchase(, password)]
                                                           new values, a "lock"ed one never lower:
                                                              {"flag": true} and "onChongZhuRes"
                                                              [{"cz", "use"}]; without attributes false
An "enhance-set" {"refuse": [methods], "message": text} makes those methods
answer {"ok": false, "flag": false, "reason": text, "message": text};
{"data": {method: {...}}} lays keys over that method's answer.

Control ops (POST /__control):
    {"op": "enhance-set", ...}   as above
    {"op": "enhance-log"}        {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "enhance-reset"}      back to the start
"""

import account
import datacopy
import sys

import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

try:
    from routes_map import png  # noqa: E402
except ImportError:  # loaded by path: the sibling module is found the same way
    import importlib.util
    import os
    _spec = importlib.util.spec_from_file_location(
        "routes_map", os.path.join(os.path.dirname(os.path.abspath(__file__)), "routes_map.py"))
    _mod = importlib.util.module_from_spec(_spec)
    _spec.loader.exec_module(_mod)
    png = _mod.png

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
             "gemaColocar", "gemaRemover", "gemaLapidar", "encomendaDesafiar", "initMonsterHeartData",
             "monsterHeartSet", "monsterHeartReMove", "openHoleMonsterHeart", "openHoleMonsterHeartJingang",
             "upgradeMonsterHeartBox", "upgradeMonsterHeartItem", "resolveMonsterHeart", "initMagicCrystalData",
             "magicCrystalActive", "magicCrystalAddPower", "magicCrystalUp", "magicCrystalRecovery",
             "stoneSealBore", "stoneSealSetStone", "stoneSealRemoveStone", "stoneSealRemoveAllStone",
             "stoneSealSuccinct", "initHeiyaoshiPanelData", "lightHeiyaoshiPoint", "activateHeiyaoshiPoint",
             "getQiLingProp", "getChongZhuProp", "updateQiLingProp", "updateChongZhu", "auraGetData",
             "auraAttempt", "auraRewrite")
CRYSTAL_COLOUR = (90, 210, 255, 255)

# The prayer attributes the fake service draws: the group every piece belongs
# to, its pool and each kind's largest value.
PRAYER_GROUP = 0
PRAYER_POOL = [62, 1, 9, 6, 7]
PRAYER_MAX = {62: 0.05, 1: 2000, 9: 40.0, 6: 1500, 7: 1500}

# The hearts of the catalogue: id -> entry; the next id is the next colour.
HEARTS = {
    "7001": {"name": "Coração de Goblin", "icon": 101, "color": 1, "prop": 4, "val": 12, "exp": 5},
    "7002": {"name": "Coração de Goblin", "icon": 102, "color": 2, "prop": 4, "val": 20, "exp": 9},
    "7101": {"name": "Coração de Lobo", "icon": 103, "color": 3, "prop": 13, "val": 0.05, "exp": 12},
    "7201": {"name": "Coração de Dragão", "icon": 104, "color": 5, "prop": 71, "val": 0.12, "exp": 40},
}
# Flat colours of the generated pictures: a screenshot finds a heart by its colour.
HEART_COLOURS = {101: (40, 200, 90, 255), 102: (60, 150, 255, 255), 103: (190, 120, 255, 255),
                 104: (255, 210, 60, 255)}
MH_PASSWORD = account.SECURITY_PASSWORD


# Flat colours of the seal pictures by name prefix: a screenshot finds the hole
# locks and the active pairs by their colour.
SEAL_COLOURS = {"piece-": (150, 126, 96, 255), "name-": (96, 64, 32, 255), "lv-": (196, 140, 40, 255),
                "ui-381": (96, 84, 150, 255), "ui-37": (110, 84, 52, 255), "ui-38": (110, 84, 52, 255),
                "combo-69": (70, 62, 54, 255), "combo-": (230, 60, 200, 255), "btn-": (60, 110, 170, 255)}
SEAL_ATTRS = ["Ataque", "Defesa", "Vida", "Velocidade", "Crit", "Acerto", "Esquiva", "Ignorar", "Quebrar", "MP"]


def _seal_state():
    """The seals of the worn pieces: the sword (3) has two bored holes, a stone in the first."""
    pieces = {}
    for pos, sockets in ((1, 2), (3, 5), (4, 1), (8, 0)):
        pieces[str(pos)] = {"sockets": sockets, "lvl": 1, "holes": []}
    pieces["3"].update({"lvl": 2, "holes": [7301, 0]})
    return {"point": 1500, "pieces": pieces}


def _seal_record(pos, pc):
    info = []
    for k in range(1, 11):
        col = {"eqOpen": k <= pc["sockets"]}
        if k <= pc["sockets"] and k % 2 == 1:
            col.update({"eqIcon": "40300100001%02d" % k, "eqTid": 8000 + k, "eqAttr": SEAL_ATTRS[k - 1] + " +20",
                        "eqName": "Gema de " + SEAL_ATTRS[k - 1]})
        stone = pc["holes"][k - 1] if k <= len(pc["holes"]) else 0
        if stone > 0:
            col.update({"tid": stone, "icon": "40300100002%02d" % k, "attr": SEAL_ATTRS[k - 1] + " +35",
                        "name": "Pedra Dura de " + SEAL_ATTRS[k - 1], "weak": k == 2})
            if col.get("eqTid"):
                col.update({"pairN": k, "pairValue": 12.5 * k, "pairLabel": "Fúria " + str(k)})
        info.append(col)
    lvl = pc["lvl"]
    return {"equip": {"holeNum": pc["sockets"]}, "lvl": lvl,
            "data": {"s%d" % (k + 1): v for k, v in enumerate(pc["holes"])}, "holeInfo": info,
            "boreCost": {"point": 200, "item": 2, "itemColor": 2}, "succinctCost": {"point": 120 * lvl},
            "synergy": [{"label": SEAL_ATTRS[k], "value": 35 * lvl} for k, v in enumerate(pc["holes"]) if v > 0] +
                       [{"label": "Sem efeito", "value": 0}]}


def _script(name):
    """One of the client's scripts under scripts/ (a file without .py), loaded as a module."""
    import importlib.machinery
    import importlib.util
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", name)
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"), path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


def _obsidian_design():
    """The figures' prices and neighbours as the client's table script holds them."""
    mod = _script("make-obsidian-tables")
    return mod.PRICES, {shape: mod.around(shape) for shape in mod.AROUND_TEXT}


OBSIDIAN_PRICES, OBSIDIAN_AROUND = _obsidian_design()


def _enhancement_art():
    """The enhancement windows' art script, which draws the aura badge's pictures."""
    return _script("make-enhancement-art")


# Flat colours of the obsidian pictures by name prefix (the first that matches).
OBSIDIAN_COLOURS = [("board/", (28, 30, 52, 255)), ("gem", (200, 60, 220, 255)), ("point_blue", (40, 90, 230, 255)),
                    ("point_red", (220, 50, 50, 255)), ("thumb_frame_sel", (255, 220, 80, 255)),
                    ("thumb_frame", (150, 130, 60, 255)), ("thumb/", (90, 100, 140, 255)),
                    ("104", (60, 90, 160, 255)), ("106", (60, 90, 160, 255)), ("103", (120, 160, 220, 255)),
                    ("allbtn", (80, 80, 90, 255))]


def _fresh():
    return {"calls": [], "refuse": [], "message": "", "data": {}, "chars": {}, "password": MH_PASSWORD}


def _aura_piece(sid, iid, name, grade, eligible=True, reason=""):
    return {"sid": sid, "iid": iid, "name": name, "iconCode": "40100001", "templateId": 4100 + sid,
            "color": 5, "grade": grade, "eligible": eligible, "reason": reason, "sublimeId": 50,
            "gauge": 0.25, "weatherBonus": sid == 4, "elementName": "Fogo",
            "lines": [{"k": "atk", "unlock": 1, "active": grade >= 1, "label": "Ataque", "value": 3},
                      {"k": "elem_res", "unlock": 3, "active": grade >= 3, "label": "Resistência", "value": 12.5},
                      {"k": "", "unlock": 6}]}


def _aura_state():
    """The red armour set of the altar: four worn pieces, two free slots and one bag piece."""
    return {"equipped": [_aura_piece(1, 0, "Capacete Rubro", 2), {"sid": 2, "empty": True},
                         _aura_piece(4, 0, "Peitoral Rubro", 4), _aura_piece(5, 0, "Calça Rubra", 0),
                         {"sid": 10, "empty": True}, _aura_piece(12, 0, "Botas Rubras", 0, False, "Precisa de +50")],
            "bag": [_aura_piece(0, 88001, "Ombreira Rubra", 1)],
            "materials": {"essence": 40, "seal": 3, "rewrite": 6, "fragment": 9},
            "weather": {"kind": "rain", "night": False}, "rules": {"rewriteCost": 1, "rewriteLockExtra": 2},
            "money": 250000}


def _aura_doc(aura):
    doc = datacopy.deepcopy(aura)
    for p in doc["equipped"] + doc["bag"]:
        if not p.get("empty") and p["grade"] < 10:
            g = p["grade"]
            p["next"] = {"rate": max(5.0, 90.0 - 9.5 * g), "guaranteeAt": 4 + g, "canCrack": g >= 3,
                         "essence": 2 + g, "silver": 1000 * (g + 1)}
    doc["manto"] = {"count": sum(1 for p in doc["equipped"] + doc["bag"] if p.get("grade", 0) >= 5)}
    return doc


def _heart_state():
    holes = {}
    for b in range(1, 6):
        # box 1: holes 1-3 open and empty, 4 free to open, 5 for gold, 6 for material, 7 for both
        holes[str(b)] = {str(h): (-1 if (b == 1 and h <= 3) or (b > 1 and h == 1) else 0) for h in range(1, 8)}
    return {"holes": holes, "bag": {"ren": {"3": {"itemId": 7001, "n": 4}, "10": {"itemId": 7002, "n": 1}},
                                    "shou": {"1": {"itemId": 7101, "n": 2}}, "lon": {"1": {"itemId": 7201, "n": 1}}},
            "levels": {str(b): 1 for b in range(1, 6)}, "energy": 800, "jgz": {"1": 3}, "spar": 6}


def _heart_doc(hs):
    box_info = {}
    for b, lv in hs["levels"].items():
        box_info[b] = {"level": lv, "needExp": 0 if lv >= 5 else 500 * lv, "goldNum": 20000 * lv,
                       "ratio": 10 * lv, "name": "Recipiente " + b}
    active = [h for h, v in hs["holes"]["1"].items() if v > 0]
    combos = {"1": {"g1": {"name": "Fúria Selvagem", "formula": "1-1", "prop": 4, "value": 36}} if len(active) >= 2
              else {}}
    return {"data": {"hadActHole": datacopy.deepcopy(hs["holes"])}, "bag": datacopy.deepcopy(hs["bag"]),
            "hearts": datacopy.deepcopy(HEARTS), "combos": combos, "boxInfo": box_info, "energy": hs["energy"],
            "holeReq": {"1": {"5": {"num": 0, "gold": 5000}, "6": {"num": 2, "quality": 1, "className": "I"},
                              "7": {"num": 5, "gold": 9000, "quality": 1, "className": "I"}}},
            "holeCost": {str(b): {"5": 5000} for b in range(1, 6)},
            "jgzOwned": datacopy.deepcopy(hs["jgz"]), "jgzName": "Diamante de metal", "spar": hs["spar"]}


def _board():
    board = []
    for n in range(1, 8):
        board.append({"gema": n, "colocada": n in (1, 6), "temProgresso": n in (1, 6), "facetas": 6 if n == 6 else 0,
                      "bonus": 2.5 if n == 6 else 0, "attr": GEM_ATTRS[n - 1], "name": "Gema de " + GEM_ATTRS[n - 1],
                      "iconCode": "40300100001%02d" % n, "naBolsa": 1})
    return board


def _char(enh, cid):
    return enh["chars"].setdefault(str(cid), {"cid": cid, "weapons": datacopy.deepcopy(WEAPONS), "reborn": False,
                                              "hearts": _heart_state(), "seal": _seal_state(),
                                              "obsidian": {"act": 1, "lit": [], "point": 150, "point2": 0,
                                                           "gold": 100000, "buff": {"1": 300, "13": 0.32}},
                                              "crystals": {"cells": {str(i): {"a": 1 if i == 0 else 0, "lv": 3 if i == 0 else 0,
                                                                              "l": 250 if i == 0 else 0, "s": 100 if i == 0 else 0,
                                                                              "max": 100 if i == 5 else 1000}
                                                                     for i in range(16)},
                                                           "pre": 500, "limit": 30},
                                              "aura": _aura_state(),
                                              "gems": 0, "board": _board(), "po": 25, "ouro": 5000,
                                              "vezes": {str(b["id"]): 1 for b in BOSSES}})


def _priced(ch, g):
    """A board entry with the price of its next facet (10 dust each, gold for the rest)."""
    g = datacopy.deepcopy(g)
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
    # The gem board's gold, the obsidian figures' gold and the altar's
    # silver are the purse's.
    purse = account.PurseLink(state, {"ouro": "gold", "obsidian/gold": "gold", "aura/money": "money"})

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                enh = state.enhance
                cid = sess.get("char")
                enh["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                if method in enh["refuse"]:
                    msg = enh["message"]
                    return {"ok": True, "result": {"ok": False, "flag": False, "reason": msg, "message": msg}}
                ch = _char(enh, cid)
                result = purse.around(cid, ch, lambda: fn(enh, ch, args))
                events = []
                if isinstance(result, tuple):
                    result, events = result
                extra = enh["data"].get(method)
                if isinstance(extra, dict):
                    result.update(datacopy.deepcopy(extra))
                out = {"ok": True, "result": result}
                if events:
                    out["envelope"] = {"events": [{"name": n, "args": a} for n, a in events]}
                return out
        state.rpc_methods[method] = handler

    def gema_state(enh, ch, args):
        classes = datacopy.deepcopy(CLASSES)
        for i, c in enumerate(classes):
            c["mine"] = i == 0
        return {"ok": True, "classes": classes, "weapons": datacopy.deepcopy(ch["weapons"]),
                "requirements": datacopy.deepcopy(REQUIREMENTS), "reason": ""}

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
                "professions": datacopy.deepcopy(PROFESSIONS), "image": {"available": True}}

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
            b = datacopy.deepcopy(b)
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

    def bag_take(hs, item_id, n=1):
        for group in hs["bag"].values():
            for key, e in list(group.items()):
                if e["itemId"] == item_id and e["n"] >= n:
                    e["n"] -= n
                    if e["n"] == 0:
                        del group[key]
                    return True
        return False

    def bag_give(hs, item_id, n=1):
        group = hs["bag"].setdefault("ren" if item_id < 7100 else "shou" if item_id < 7200 else "lon", {})
        for e in group.values():
            if e["itemId"] == item_id:
                e["n"] += n
                return
        group[str(max([int(k) for k in group] + [0]) + 1)] = {"itemId": item_id, "n": n}

    def hearts_changed(ch, reply):
        return reply, [("onInitMonsterHeartData", [_heart_doc(ch["hearts"])])]

    def box_hole(args, box_at, hole_at):
        box, hole = arg(args, box_at), arg(args, hole_at)
        ok = isinstance(box, int) and isinstance(hole, int) and 1 <= box <= 5 and 1 <= hole <= 7
        return (str(box), str(hole)) if ok else (None, None)

    def mh_set(enh, ch, args):
        hs = ch["hearts"]
        item, (b, h) = arg(args, 1), box_hole(args, 3, 2)
        if b is None or not isinstance(item, int) or arg(args, 4) != 0:
            return {"flag": False, "message": "Pedido inválido."}
        if hs["holes"][b][h] >= 0:
            return {"flag": False, "message": "Buraco indisponível."}
        if not bag_take(hs, item):
            return {"flag": False, "message": "Coração não está na mochila."}
        hs["holes"][b][h] = item
        return hearts_changed(ch, {"flag": True, "message": "Coração encaixado."})

    def mh_remove(enh, ch, args):
        hs = ch["hearts"]
        b, h = box_hole(args, 2, 1)
        if b is None or hs["holes"][b][h] <= 0:
            return {"flag": False, "message": "Nada para remover."}
        bag_give(hs, hs["holes"][b][h])
        hs["holes"][b][h] = -1
        return hearts_changed(ch, {"flag": True, "message": "Coração removido."})

    def mh_open(material):
        def fn(enh, ch, args):
            hs = ch["hearts"]
            b, h = box_hole(args, 1, 2)
            if b is None or hs["holes"][b][h] != 0:
                return {"flag": False, "message": "Buraco já aberto."}
            req = _heart_doc(hs)["holeReq"].get(b, {}).get(h, {})
            if material:
                need = req.get("num", 0)
                q = str(req.get("quality", 0))
                if need <= 0 or hs["jgz"].get(q, 0) < need:
                    return {"flag": False, "message": "Diamante insuficiente."}
                hs["jgz"][q] -= need
            else:
                refused = account.pay(state, ch["cid"], "gold",
                                      req.get("gold") or _heart_doc(hs)["holeCost"].get(b, {}).get(h, 0))
                if refused:
                    return {"flag": False, "message": refused}
            hs["holes"][b][h] = -1
            return hearts_changed(ch, {"flag": True, "message": "Buraco aberto."})
        return fn

    def mh_upgrade(enh, ch, args):
        hs = ch["hearts"]
        b = str(arg(args, 1))
        if b not in hs["levels"] or hs["levels"][b] >= 5:
            return {"flag": False, "message": "Nível máximo."}
        need = 500 * hs["levels"][b]
        if arg(args, 2) is not True:
            if hs["energy"] < need:
                return {"flag": False, "message": "Energia insuficiente."}
            hs["energy"] -= need
        else:
            refused = account.pay(state, ch["cid"], "gold", 20000 * hs["levels"][b])
            if refused:
                return {"flag": False, "message": refused}
        hs["levels"][b] += 1
        return hearts_changed(ch, {"flag": True, "message": "Recipiente melhorado."})

    def mh_fuse(enh, ch, args):
        hs = ch["hearts"]
        item, copies = arg(args, 2), arg(args, 3)
        if not isinstance(item, int) or str(item + 1) not in HEARTS or not isinstance(copies, int) \
                or not 2 <= copies <= 5 or not bag_take(hs, item, copies):
            return {"flag": False, "message": "Corações insuficientes."}
        bag_give(hs, item + 1)
        return hearts_changed(ch, {"flag": True, "message": "Fusão concluída."})

    def mh_resolve(enh, ch, args):
        hs = ch["hearts"]
        item, count = arg(args, 1), arg(args, 2)
        if not isinstance(args, list) or len(args) < 4:
            return {"needSecurityPassword": True, "message": "Digite a senha de segurança para resolver."}
        if arg(args, 3) != enh["password"]:
            return {"flag": False, "message": "Senha de segurança incorreta."}
        if not isinstance(count, int) or count < 1 or str(item) not in HEARTS or not bag_take(hs, item, count):
            return {"flag": False, "message": "Corações insuficientes."}
        hs["energy"] += HEARTS[str(item)]["exp"] * count
        return hearts_changed(ch, {"flag": True, "message": "Energia mágica obtida."})

    def crystal_pushes(ch, reply):
        cs = ch["crystals"]
        return reply, [("onInitMagicCrystalData", [datacopy.deepcopy(cs["cells"])]),
                       ("onUPP", [{"magiccystalpre": cs["pre"], "magiccystallimit": cs["limit"]}])]

    def crystal_of(ch, args):
        i = arg(args, 1)
        return ch["crystals"]["cells"].get(str(i)) if isinstance(i, int) else None

    def mc_active(enh, ch, args):
        c = crystal_of(ch, args)
        if c is None or c["a"]:
            return {"ok": False, "message": "Cristal já ativo."}
        c["a"] = 1
        return crystal_pushes(ch, {"ok": True, "message": "Cristal ativado."})

    def mc_add(enh, ch, args):
        c, cs = crystal_of(ch, args), ch["crystals"]
        amount, kind = arg(args, 2), arg(args, 3)
        if c is None or not c["a"] or not isinstance(amount, int) or amount < 1 or kind not in ("1", "2"):
            return {"ok": False, "message": "Pedido inválido."}
        stock = "pre" if kind == "1" else "limit"
        room = c["max"] - c["l"] - c["s"]
        if amount > cs[stock] or amount > room:
            return {"ok": False, "message": "Pontos insuficientes."}
        cs[stock] -= amount
        c["l" if kind == "1" else "s"] += amount
        return crystal_pushes(ch, {"ok": True, "message": "Energia adicionada."})

    def mc_up(enh, ch, args):
        c = crystal_of(ch, args)
        if c is None or not c["a"] or c["lv"] >= 9:
            return {"ok": False, "message": "Nível máximo."}
        c["lv"] += 1
        return crystal_pushes(ch, {"ok": True, "message": "Cristal melhorado."})

    def mc_recover(enh, ch, args):
        c, cs = crystal_of(ch, args), ch["crystals"]
        if c is None or not c["a"] or c["l"] + c["s"] == 0:
            return {"ok": False, "message": "Nada para remover."}
        cs["pre"] += c["l"]
        cs["limit"] += c["s"]
        c["l"] = c["s"] = 0
        return crystal_pushes(ch, {"ok": True, "message": "Pontos removidos."})

    answer("initMagicCrystalData", lambda enh, ch, args: crystal_pushes(ch, {"ok": True}))
    answer("magicCrystalActive", mc_active)
    answer("magicCrystalAddPower", mc_add)
    answer("magicCrystalUp", mc_up)
    answer("magicCrystalRecovery", mc_recover)

    def crystal_picture(req):
        if not req.path.endswith(".png"):
            return Response(404, b"not found")
        return Response(200, png(40, 30, lambda x, y: CRYSTAL_COLOUR), content_type="image/png")

    router.add_prefix("GET", "/flash-hud/magic-crystal/", crystal_picture)

    answer("initMonsterHeartData", lambda enh, ch, args: _heart_doc(ch["hearts"]))
    answer("monsterHeartSet", mh_set)
    answer("monsterHeartReMove", mh_remove)
    answer("openHoleMonsterHeart", mh_open(False))
    answer("openHoleMonsterHeartJingang", mh_open(True))
    answer("upgradeMonsterHeartBox", mh_upgrade)
    answer("upgradeMonsterHeartItem", mh_fuse)
    answer("resolveMonsterHeart", mh_resolve)

    def heart_picture(req):
        name = req.path[len("/flash-hud/monster-heart/"):]
        if not name.endswith(".png"):
            return Response(404, b"not found")
        if name.startswith("hearts/"):
            stem = name[len("hearts/"):-4]
            colour = HEART_COLOURS.get(int(stem) if stem.isdigit() else -1, (200, 60, 60, 255))
            return Response(200, png(32, 32, lambda x, y: colour), content_type="image/png")
        colour = (120, 96, 80, 255) if name.startswith("cadeado") else (214, 120, 60, 255)
        return Response(200, png(24, 32, lambda x, y: colour), content_type="image/png")

    router.add_prefix("GET", "/flash-hud/monster-heart/", heart_picture)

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


    def seal_piece(ch, args):
        pos = arg(args, 1)
        return ch["seal"]["pieces"].get(str(pos)) if isinstance(pos, int) and not isinstance(pos, bool) else None

    def seal_done(ch, message):
        return {"flag": True, "message": message, "point": ch["seal"]["point"]}

    def seal_refused(message):
        return {"flag": False, "message": message}

    def seal_bore(enh, ch, args):
        pc = seal_piece(ch, args)
        if pc is None or [arg(args, i) for i in range(2, 6)] != [0, 2, 0, 0]:
            return seal_refused("Peça inválida.")
        if len(pc["holes"]) >= min(10, pc["sockets"]):
            return seal_refused("Abra primeiro o engaste no Forjar.")
        if ch["seal"]["point"] < 200:
            return seal_refused("Pó de pedra insuficiente.")
        ch["seal"]["point"] -= 200
        pc["holes"].append(0)
        return seal_done(ch, "Furo aberto.")

    def seal_set(enh, ch, args):
        pc, hole, gem = seal_piece(ch, args), arg(args, 2), arg(args, 3)
        if pc is None or not isinstance(hole, int) or not 1 <= hole <= len(pc["holes"]) or arg(args, 4) is not False:
            return seal_refused("Furo inválido.")
        if pc["holes"][hole - 1] > 0:
            return seal_refused("O furo já tem uma pedra.")
        if not isinstance(gem, int) or isinstance(gem, bool) or gem <= 0:
            return seal_refused("Escolha uma gema.")
        pc["holes"][hole - 1] = 7300 + hole
        return seal_done(ch, "Pedra encaixada.")

    def seal_remove(enh, ch, args):
        pc, hole = seal_piece(ch, args), arg(args, 2)
        if pc is None or not isinstance(hole, int) or not 1 <= hole <= len(pc["holes"]) or pc["holes"][hole - 1] <= 0:
            return seal_refused("")
        pc["holes"][hole - 1] = 0
        return seal_done(ch, "Pedra removida.")

    def seal_remove_all(enh, ch, args):
        pc = seal_piece(ch, args)
        if pc is None:
            return seal_refused("Peça inválida.")
        pc["holes"] = [0 for _ in pc["holes"]]
        return seal_done(ch, "Pedras removidas.")

    def seal_refine(enh, ch, args):
        pc = seal_piece(ch, args)
        if pc is None or [arg(args, 2), arg(args, 3)] != [3, 0]:
            return seal_refused("Peça inválida.")
        if pc["lvl"] >= 5:
            return seal_refused("O selo já está no nível máximo.")
        cost = 120 * pc["lvl"]
        if ch["seal"]["point"] < cost:
            return seal_refused("Pó de pedra insuficiente.")
        ch["seal"]["point"] -= cost
        pc["lvl"] += 1
        return seal_done(ch, "Selo refinado.")

    answer("stoneSealBore", seal_bore)
    answer("stoneSealSetStone", seal_set)
    answer("stoneSealRemoveStone", seal_remove)
    answer("stoneSealRemoveAllStone", seal_remove_all)
    answer("stoneSealSuccinct", seal_refine)

    def stone_seal_document(cid, args):
        """The seal keys of "stoneSealGetData" for the character, the call recorded;
        routes_forge.py answers the method and calls this with the service lock held."""
        enh = state.enhance
        enh["calls"].append({"cid": cid, "method": "stoneSealGetData", "args": datacopy.deepcopy(args)})
        ch = _char(enh, cid)
        return {"point": ch["seal"]["point"],
                "data": {pos: _seal_record(pos, pc) for pos, pc in ch["seal"]["pieces"].items()}}

    state.stone_seal_document = stone_seal_document

    def seal_picture(req):
        name = req.path[len("/flash-hud/pedra-dura/"):]
        if not name.endswith(".png"):
            return Response(404, b"not found")
        colour = next((c for prefix, c in SEAL_COLOURS.items() if name.startswith(prefix)), (128, 100, 70, 255))
        return Response(200, png(24, 24, lambda x, y: colour), content_type="image/png")

    router.add_prefix("GET", "/flash-hud/pedra-dura/", seal_picture)

    def ob_pushes(ob, reply):
        return reply, [("onUPP", [{"heiyaoshiPoint": ob["point"], "heiyaoshiPoint2": ob["point2"]}])]

    def ob_state(enh, ch, args):
        ob = ch["obsidian"]
        return ob_pushes(ob, {"data": {"lastActFigure": ob["act"], "actPoint": list(ob["lit"]),
                                       "Buff": datacopy.deepcopy(ob["buff"])}})

    def ob_open(ob, shape, p):
        return p == 1 or p in ob["lit"]

    def ob_light(enh, ch, args):
        ob, fig, p = ch["obsidian"], arg(args, 1), arg(args, 2)
        shape = (ob["act"] - 1) % 10 + 1
        if fig != ob["act"] or not isinstance(p, int) or isinstance(p, bool) or p not in OBSIDIAN_AROUND[shape]:
            return {"flag": False, "message": "Figura ou ponto inválido."}
        if ob_open(ob, shape, p):
            return {"flag": False, "message": "Este ponto já está aceso."}
        if not any(ob_open(ob, shape, q) for q in OBSIDIAN_AROUND[shape][p]):
            return {"flag": False, "message": "Acenda primeiro um ponto vizinho."}
        ob["asked"] = p
        return {"flag": True}

    def ob_activate(enh, ch, args):
        ob, mode, p = ch["obsidian"], arg(args, 1), arg(args, 2)
        if ob.get("asked") != p or mode not in (1, 2):
            return ob_pushes(ob, {"flag": False, "message": "Acenda o ponto antes."})
        shape = (ob["act"] - 1) % 10 + 1
        price = OBSIDIAN_PRICES[shape][p - 1]
        key = "point2" if ob["act"] > 10 else "point"
        if mode == 1:
            if ob[key] < price:
                return ob_pushes(ob, {"flag": False, "message": "Saldo insuficiente."})
            ob[key] -= price
        else:
            gold = price * (1 if ob["act"] <= 10 else 4)
            if ob["gold"] < gold:
                return ob_pushes(ob, {"flag": False, "message": "Ouro insuficiente."})
            ob["gold"] -= gold
        ob.pop("asked", None)
        ob["lit"].append(p)
        if len(ob["lit"]) + 1 >= len(OBSIDIAN_PRICES[shape]) and ob["act"] < 20:
            ob["act"], ob["lit"] = ob["act"] + 1, []
        return ob_pushes(ob, {"flag": True})

    answer("initHeiyaoshiPanelData", ob_state)
    answer("lightHeiyaoshiPoint", ob_light)
    answer("activateHeiyaoshiPoint", ob_activate)

    def obsidian_picture(req):
        name = req.path[len("/flash-hud/obsidian/"):]
        if not name.endswith(".png"):
            return Response(404, b"not found")
        colour = next((c for prefix, c in OBSIDIAN_COLOURS if name.startswith(prefix)), (100, 100, 120, 255))
        clear = (0, 0, 0, 0)
        # The lines and triangles keep their shape (one colour, clear around it).
        if name.startswith(("103001", "103002")):
            w, h = 51, 83
            rising = name.startswith("103002")
            return Response(200, png(w, h, lambda x, y: colour if abs((w - 1 - x if rising else x) / w - y / h) < 0.08
                                     else clear), content_type="image/png")
        if name.startswith("103000"):
            return Response(200, png(93, 6, lambda x, y: colour), content_type="image/png")
        if name.startswith(("104", "106")):
            w, h = 65, 57
            up = name.startswith("104")
            return Response(200, png(w, h, lambda x, y: colour if abs(x - w / 2) <= (y if up else h - y) * w / (2 * h)
                                     else clear), content_type="image/png")
        return Response(200, png(24, 24, lambda x, y: colour), content_type="image/png")

    router.add_prefix("GET", "/flash-hud/obsidian/", obsidian_picture)

    aura_pictures = {}

    def aura_picture(req):
        name = req.path.split("?", 1)[0][len("/img/"):-len(".png")]
        with state.lock:
            body = aura_pictures.get(name)
        if body is None:
            cv = _enhancement_art().remote_picture(name)
            px = cv.px
            body = png(cv.w, cv.h, lambda x, y: px[(y * cv.w + x) * 4:(y * cv.w + x) * 4 + 4])
            with state.lock:
                aura_pictures[name] = body
        return Response(200, body, content_type="image/png")

    for _name in ("aura_ring", "aura_glass", "aura_sweep"):
        router.add("GET", "/img/%s.png" % _name, aura_picture)

    def prayer_of(ch, args):
        iid = arg(args, 0)
        if not isinstance(iid, int) or isinstance(iid, bool) or iid < 1:
            return None, None
        return iid, ch.setdefault("prayer", {}).setdefault(str(iid), {"rolls": 0, "props": None})

    def prayer_get(enh, ch, args):
        iid, rec = prayer_of(ch, args)
        if rec is None:
            return {"iid": arg(args, 0), "group": -1, "message": "Equipamento inválido."}
        return {"iid": iid, "group": PRAYER_GROUP, "props": datacopy.deepcopy(rec["props"] or {}), "message": ""}

    def prayer_guard(enh, args, n):
        if not enh.get("prayerPassword"):
            return None
        if not isinstance(args, list) or len(args) <= n:
            return {"needSecurityPassword": True, "message": "Digite a senha de segurança para orar."}
        if arg(args, n) != enh["password"]:
            return {"flag": False, "message": "Senha de segurança incorreta."}
        return None

    def prayer_roll(rec, kinds, locked=()):
        rec["rolls"] += 1
        old = rec["props"] or {}
        out = {}
        for i, t in enumerate(kinds):
            top = PRAYER_MAX[t]
            v = round(top * (0.2 + 0.3 * ((rec["rolls"] + i) % 3)), 4)
            if str(i) in locked and str(i) in old:
                v = max(v, old[str(i)]["v"])
            out[str(i)] = {"t": t, "v": v, "max": top}
        return out

    def prayer_update(enh, ch, args):
        refused = prayer_guard(enh, args, 2)
        if refused:
            return refused
        iid, rec = prayer_of(ch, args)
        if rec is None:
            return {"flag": False, "message": "Equipamento inválido."}
        start = rec["rolls"] % 3
        rec["props"] = prayer_roll(rec, PRAYER_POOL[start:start + 3])
        return {"flag": True}, [("onQiLingRes", [datacopy.deepcopy(rec["props"])])]

    def prayer_reforge(enh, ch, args):
        refused = prayer_guard(enh, args, 5)
        if refused:
            return refused
        iid, rec = prayer_of(ch, args)
        if rec is None or not rec["props"]:
            return {"flag": False, "message": "Este equipamento ainda não foi abençoado."}
        locked = [str(i) for i in range(3) if arg(args, i + 1) == "lock"]
        rolled = prayer_roll(rec, [rec["props"][str(i)]["t"] for i in range(3)], locked)
        rec["props"] = rolled
        return {"flag": True}, [("onChongZhuRes", [{"cz": datacopy.deepcopy(rolled), "use": datacopy.deepcopy(rolled)}])]

    def aura_of(ch):
        return ch.setdefault("aura", _aura_state())

    def aura_piece_of(ch, args):
        aura, slot, inst = aura_of(ch), arg(args, 1), arg(args, 2)
        if not isinstance(slot, int) or isinstance(slot, bool) or not isinstance(inst, int) or isinstance(inst, bool):
            return None
        for p in aura["equipped"] + aura["bag"]:
            if p.get("empty"):
                continue
            if (slot > 0 and p["sid"] == slot) or (slot <= 0 and p["sid"] <= 0 and p["iid"] == inst):
                return p
        return None

    def aura_data(enh, ch, args):
        return _aura_doc(aura_of(ch))

    def aura_attempt(enh, ch, args):
        aura, p = aura_of(ch), aura_piece_of(ch, args)
        seal, until = arg(args, 3), arg(args, 4)
        if p is None or not isinstance(seal, bool) or not isinstance(until, bool):
            return {"flag": False, "message": "Pedido inválido."}
        if not p["eligible"] or p["grade"] >= 10:
            return {"flag": False, "message": "Esta peça não pode receber Aura."}
        mult = 2 if seal else 1
        need = (2 + p["grade"]) * mult
        if aura["materials"]["essence"] < need or (seal and aura["materials"]["seal"] < 1):
            return {"flag": False, "message": "Essência Arcana insuficiente."}
        silver = 1000 * (p["grade"] + 1) * mult
        if aura["money"] < silver:
            return {"flag": False, "message": account.refusal("money", silver - aura["money"])}
        aura["materials"]["essence"] -= need
        if seal:
            aura["materials"]["seal"] -= 1
        aura["money"] -= silver
        p["grade"] += 1
        p["gauge"] = 0.0
        return {"flag": True, "success": True, "message": "Aura elevada ao grau %d!" % p["grade"]}

    def aura_rewrite(enh, ch, args):
        aura, p, line = aura_of(ch), aura_piece_of(ch, args), arg(args, 3)
        if p is None or not isinstance(line, str):
            return {"flag": False, "message": "Pedido inválido."}
        cost = 1 + (2 if line else 0)
        if aura["materials"]["rewrite"] < cost:
            return {"flag": False, "message": "Pergaminhos insuficientes."}
        aura["materials"]["rewrite"] -= cost
        for l in p["lines"]:
            if l["k"] and l["k"] != line:
                l["value"] = round(l["value"] + 1.5, 1)
        return {"flag": True, "message": "Inscrições reescritas."}

    answer("auraGetData", aura_data)
    answer("auraAttempt", aura_attempt)
    answer("auraRewrite", aura_rewrite)
    answer("getQiLingProp", prayer_get)
    answer("getChongZhuProp", prayer_get)
    answer("updateQiLingProp", prayer_update)
    answer("updateChongZhu", prayer_reforge)

    def c_set(st, cmd):
        with st.lock:
            if "refuse" in cmd:
                st.enhance["refuse"] = [m for m in cmd["refuse"] if m in REFUSABLE]
            if "message" in cmd:
                st.enhance["message"] = str(cmd["message"])
            if isinstance(cmd.get("data"), dict):
                st.enhance["data"] = datacopy.deepcopy(cmd["data"])
            if isinstance(cmd.get("prayerPassword"), bool):
                st.enhance["prayerPassword"] = cmd["prayerPassword"]
            if isinstance(cmd.get("password"), str):
                st.enhance["password"] = cmd["password"]
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return _service.JsonText({"calls": st.enhance["calls"]})

    def c_reset(st, cmd):
        with st.lock:
            st.enhance = _fresh()
        return {"ok": True}

    router.add_control("enhance-set", c_set)
    router.add_control("enhance-log", c_log)
    router.add_control("enhance-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
