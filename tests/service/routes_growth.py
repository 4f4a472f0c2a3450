"""The character growth windows of the fake game service: the phantom
tower's training rooms, kept per character and changed by the window's
calls the way the real service changes them.

Remote calls (POST /api/rpc; each is recorded, see "growth-log"):
    "getHMTXLSData"  [null]        -> the training document
    "enterPubRoom"   [null]        -> practising in the public room ("nmldata"): the document
    "endHMTXLRoom"   [null, 1]     -> the public practice ends with a reward to claim ("awd")
    "enterAdvRoom"   [null, room]  -> with a saved pet team ("def"): the room is the player's
                                      ("advdata"); without one {"flag": false, "message"}
    "getHMTAward"    [null]        -> the reward is claimed: the document without "awd"
    ("replayPetFight" is the pets' routes': an unknown fight gets "Replay não encontrado.")
    "getPetConf"     [null]        -> the pet team document: "conf1" (the saved formation), "pets"
                                      (the character's pets), "skills" (pet id -> skills)
    "petFightConf"   [null, conf, 1, true] -> the formation is saved as "conf1": {} and the push
                                      "onSubPetConfMT"; a conf that is no object: {"error"}

    "getMedalInfo"    [null]               -> the medal document
    "moveMedal"       [null, bag index]    -> the medal goes to its slot ("slot"): the document
    "moveMedal"       [null, slot, 0]      -> the slot's medal back to the bag: the document
    "upMedal"         [null, bag index]    -> one level up for "upCost" medal EXP: the document
    "arrangeMedalBag" [null]               -> the bag renumbered from 1: the document
    "breakMedal"      [null, index, count, mode(, password)]
                                           -> a medal of quality 3 or more asks for the security
                                              password ("needSecurityPassword"); with the right one
                                              (account.SECURITY_PASSWORD) or for a lesser medal: count medals become
                                              medal EXP; a wrong one: {"flag": false, "message"}.
                                              The log keeps whether a password was right, never it.

    "getModasWardrobe" [null]              -> the wardrobe document (read only) with its collection:
                                              "collectionCount" (owned entries of both lists),
                                              "collectionTotal", "milestones" [{"count", "reached",
                                              "bonus": [{"prop", "value"}]}]; each entry's "resCode"
                                              names its figure, which the gallery's preview shows
                                              (GET /npc-motions/<resCode>/idle/<facing>/0.png)
    "applyModa" / "removeModa" [null, id]  -> the entry is worn / taken off: {"ok": true}
    "neoActivate" [null, {"dressId", "autoBuy"}]
                                           -> a held recipe turns the entry owned: {"ok": true};
                                              without a recipe {"ok": false, "message"}
    "neoTransform" [null, {"recipeIds", "all"}]
                                           -> three held recipes become one new recipe:
                                              {"ok": true, "all"}; otherwise {"ok": false, "message"}
    "neoExtract" [null, kind]              -> {"ok": true, "extract": {label, items, oranges, points,
                                              dailyBonus, kind}}
    "neoReceive", "neoComposeFragments", "neoExchange" -> {"ok": true}

    "initAlchemyPanelData" [null]          -> the alchemy document: "rounds" (five, nine prizes each),
                                              "slotsPerRound", "currencyName", "currencyCount", "run"
    "playAlchemyRound" [null, round]       -> the round of the run ("nextRound"; round 1 starts a run for
                                              one coin): rounds 1 to 3 win the round's prize of slot
                                              round + 2, which the run holds ("pending"), and push
                                              "onAlchemyRoundResult" {"panel", "message"}; round 4 fails
                                              the run. {"ok", "win", "reward", "panel", "message"}; a
                                              round out of turn or without coins {"ok": false, "message"}
    "stopAlchemyRun" [null]                -> the held prize is taken and the run ends: {"panel"}

    "getMagicArrayData" [null, praType(, password)]
                                           -> the array's state ("flag" true, "praType", "full", "buff",
                                              "effect", "nextEffect", "rankRequiredName", "expCurrent",
                                              "expRequired", "costGold", "costElement", "goldNum",
                                              "elementNum"); praType outside 1..8 {"flag": false, "message"}
    "addPracticeExp" [null, praType, gold(, password)]
                                           -> an element charge takes 10 elements for 40 experience (every
                                              third one critical, 80); a gold charge asks for the security
                                              password ("needSecurityPassword"), with the right one (account.SECURITY_PASSWORD)
                                              takes 7 gold for 120 critical experience. A full level rises
                                              one. The state with "flag" true, "critMulit", "addExp"; short
                                              of elements or gold, or a wrong password {"flag": false, "message"}

    "getAwakenInfo"     [null]             -> {} and the push "onUpdateAwaken" with the awakening document:
                                              "awakenLevel", "awakenAdd", "nextStep", "totalProps", "itemNum",
                                              "level", "money", "awakenPoint", "awakenPointUsed", "sensePoints",
                                              "awakenRows" (seven talents, "id" 301..307), "awakenDict" (once a point
                                              was allocated)
    "awakening"         [null, autoBuy]    -> with crystals and silver enough the step is awakened (every
                                              second attempt fails first, raising "awakenAdd" by 5): {} and the
                                              push; short of crystals with autoBuy true {"needGold": 150};
                                              otherwise {} and the push "onError" {"msg"}
    "ensureBuyAwaken"   [null]             -> the missing crystals are bought and the step awakened: {} and push
    "addAwakenPoint" / "reduceAwakenPoint" [null, talent id]
                                           -> one point moved: {"awakenDict", "awakenPoint", "awakenPointUsed"};
                                              no such talent or no point {"flag": false}

    "changeColor" [null, {"isPet", "id", "colorCode", "visualRes"?}]
                                           -> the character's own id (or one of its pets' with "isPet"
                                              true) and a colour code of that target ("colorCode" 0, a
                                              character code 2AAAABBBB, a pet code 1AAAABBBB): "ok",
                                              and for the character the push "onChangeCharColor"
                                              {"dyeHue", "visualRes"}; anything else "e"

    "buyKoSkin" [{"theme"}]                -> a listed skin not owned is bought for its price from the
                                              gold of the purse of account.py (short of it: the refusal
                                              "Ouro insuficiente: faltam N."); "equipKoSkin" [{"theme"}] wears an owned
                                              one. Either answers {"ok": true, "message", "activeTheme",
                                              "items"} and pushes it as "onKoSkins"; a refusal {"ok": false,
                                              "message"}. The catalogue: akatsuki (free, owned), gojo (2500)
                                              and sukuna (3000); "getKoSkins" (routes_weather) lists it

    "getDialogBalloons" [null]             -> {"activeTheme", "items": [{"theme", "name", "description",
                                              "price", "animated", "owned", "equipped"}]}: seven balloons,
                                              "wood" owned and worn; "buyDialogBalloon" [{"theme"}] buys one
                                              not owned from 3000 gold, "equipDialogBalloon" [{"theme"}]
                                              wears an owned one; either answers the catalogue with "ok" true
                                              and "message" and pushes it as "onDialogBalloons", or a refusal
                                              {"ok": false, "message"}

    "getBloodBag" [null]                   -> {"bloodBag": {"1".."4": points}, "bagMax" 10000000,
                                              "goldPerUnit" 5000}: the character's HP and MP and its pet's
                                              HP and MP reserves (9995000, 0, 10, 500000)
    "buyBloodBag" [null, kind, amount]     -> the amount goes into the reserve for its price in gold (whole
                                              gold, rounded up, from the purse of account.py) and the push
                                              "onBloodBag" follows; a reserve it would overflow, too little
                                              gold or a malformed call fails the call

    "getMYTCDataView" [null]             -> the costume album: {"tc", "lt".."lt4" (purchases left per tab),
                                              "ink", "view" {"offers" "1".."4" {qty, price}, "itemIcon",
                                              "itemTip", "total", "pages", "props"}}
    "activeMYTCItem" [null, tid]           -> a page at level 0 with every piece owned goes to level 1
    "updateMYTCItem" [null, tid]           -> an active page rises one level for its next level's ink cost
    "buyMYyanliao" [null, own id, tab]     -> the tab's ink is bought (one of its purchases left); tabs 2
                                              and 4 pay in gold, which a bag security password locks until an
                                              "unlockMoney" of the character gave it: {"ok": false, "msg":
                                              "... desbloqueie ..."}. Every change {"ok": true, "msg"} and the
                                              push "onMYTCData" with the album; a refusal {"ok": false, "msg"}

    "initEMPanel" [null]                   -> the adventure medal's data array [level, totals {"1": ...},
                                              exploration points, progress, progress needed, medal
                                              {"name", "props"}, next medal]: level 25, 1200 points, 50 of 200
    "levelUpEMedal" [null]                 -> 100 exploration points become 100 progress (a full bar is one
                                              level more): {"ok": true} and the push "updateEMPanel" [data];
                                              short of points {"ok": false, "error"}
    "levelUpEMedalByGold" [null, flag]     -> the same for gold (300 to start): flag 1 one whole level for 100
                                              gold, flag 0 100 progress for 20

The training document: "pubdata" {"plistadv": {"1".."5": room entry}, "plist": [room entry],
"flagat"}, "nmldata", "advdata" {"cid"}, "awd", "def", "maint", "lev", "now" (ms). A room entry:
"name", "iconCode" ("c:CLASS:GENDER" or an icon code), "st" (ms), "ab", "cid".

Art: GET /flash-hud/awaken/sense<stage>_<step>.png, the awakening's stage picture (one colour per
sense, lit up to the step).
Art: GET /flash-hud/adventure-medal/medal_<1..10>_<light|dark>.png, a rank medal: a disc of the rank's
colour (MEDAL_COLOURS), a quarter as bright when dark.

Control ops (POST /__control):
    {"op": "growth-set", "cid"?: 101, "training"?: {...}, "awaken"?: {...}}
                               laid over the character's training document (or awakening state:
                               "awakenLevel", "itemNum", "money", "awakenPoint", ...) key by key
    {"op": "growth-push", "cid"?: 101, "event": name, "payload": any, "onLoad"?: true}
                               pushes the event with [payload] as it stands; with "onLoad"
                               once the character next asks for its training document
    {"op": "growth-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "growth-reset"}     back to the start
"""

import account
import datacopy
import sys
import time

import sessions
from routes_content import make_png

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

# One colour per sense of the awakening's stage pictures.
SENSE_COLOURS = [(90, 160, 255), (255, 120, 90), (120, 230, 120), (250, 220, 90), (220, 120, 250),
                 (90, 230, 230), (255, 255, 255)]


# One colour per rank of the adventure medal.
MEDAL_COLOURS = [(200, 120, 60), (190, 190, 200), (120, 200, 120), (90, 160, 255), (230, 90, 90),
                 (240, 200, 80), (200, 110, 230), (90, 220, 220), (255, 150, 40), (255, 240, 160)]


def medal_picture(rank, light):
    """A 64 x 64 disc of the rank's colour with a rim, a quarter as bright when dark."""
    w = h = 64
    r, g, b = MEDAL_COLOURS[rank - 1]
    if not light:
        r, g, b = r // 4, g // 4, b // 4
    pixels = []
    for y in range(h):
        for x in range(w):
            d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
            if d > 30:
                pixels.append((0, 0, 0, 0))
            elif d > 26:
                pixels.append((min(r + 40, 255), min(g + 40, 255), min(b + 40, 255), 255))
            else:
                pixels.append((r, g, b, 255))
    return make_png(w, h, pixels)


def awaken_picture(stage, step):
    """A figure of the stage's colour, lit from the feet up to the step (of eleven)."""
    w, h = 90, 115
    r, g, b = SENSE_COLOURS[stage - 1]
    lit_from = h - int(h * step / 11)
    pixels = []
    for y in range(h):
        for x in range(w):
            dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            inside = dx * dx + dy * dy <= 0.8 or (abs(dx) < 0.25 and y < h * 0.3)
            if not inside:
                pixels.append((0, 0, 0, 0))
            elif y >= lit_from:
                pixels.append((r, g, b, 255))
            else:
                pixels.append((r // 4, g // 4, b // 4, 200))
    return make_png(w, h, pixels)


def _now_ms():
    return int(time.time() * 1000)


def _training():
    now = _now_ms()
    return {
        "pubdata": {
            "plistadv": {
                "2": {"name": "Kael", "iconCode": "c:3:0", "st": now - 2 * 3600 * 1000 - 65000, "ab": 1, "cid": 301},
                "4": {"name": "Rina", "iconCode": "c:2:1", "st": now - 25 * 60 * 1000, "ab": 0, "cid": 302},
            },
            "plist": [
                {"name": "Lia", "iconCode": "c:5:1", "st": now - 600000},
                {"name": "Bruno", "iconCode": "c:4:0", "st": now - 1200000},
            ],
            "flagat": 0,
        },
        "def": True,
        "lev": 2,
        "now": now,
    }


SKILLS = {"7001": [{"id": 5001, "name": "Mordida", "iconCode": "4130220000501", "level": 3},
                   {"id": 5002, "name": "Uivo", "iconCode": "4130220000502", "level": 1}],
          "7002": [{"id": 5101, "name": "Chama", "iconCode": "4130220000511", "level": 2}]}


def _medals():
    return {
        "medalExp": 5000,
        "bag": [
            {"index": 1, "sid": 1001, "slot": 1001, "name": "Fúria Menor", "iconCode": "4130220000601", "q": 1, "n": 1,
             "level": 0, "maxLevel": False, "prop": "Ataque +20", "nextProp": "Ataque +35", "upCost": 300,
             "breakExp": 50},
            {"index": 2, "sid": 2003, "slot": 2003, "name": "Sábio Dourado", "iconCode": "4130220000602", "q": 3,
             "n": 4, "level": 2, "maxLevel": False, "prop": "Magia +60", "nextProp": "Magia +80", "upCost": 900,
             "breakExp": 400},
            {"index": 3, "sid": 1004, "slot": 1004, "name": "Prece & Luz", "iconCode": "4130220000603", "q": 2, "n": 2,
             "level": 10, "maxLevel": True, "prop": "Cura +8%", "nextProp": "", "upCost": 0, "breakExp": 120},
            {"index": 4, "sid": 2005, "slot": 2005, "name": "Sombra Rubra", "iconCode": "4130220000604", "q": 4,
             "n": 2, "level": 5, "maxLevel": False, "prop": "Esquiva +4%", "nextProp": "Esquiva +5%", "upCost": 1500,
             "breakExp": 900},
        ],
        "equip": {},
        "petCombo": {"id": 0, "name": "", "options": [
            {"name": "Guarda Sagrada", "prop": "Defesa +5%", "maxProp": "Defesa +15%", "active": False,
             "members": [{"name": "Fúria Menor", "have": True}, {"name": "Prece & Luz", "have": True}]}]},
        "charCombo": {"id": 0, "name": "", "options": []},
    }


# The icon codes of the wardrobe's recipes and fragments (the held ones, a
# conversion's new recipe, a draw's cards): codes no other window's art
# claims, so that the demo shows them as the items their names say (the
# soul tree's stages and pages use the codes just below).
RECIPE_ICONS = ["41302200010%02d" % k for k in range(1, 6)]


# The wardrobe collection's milestones: (owned entries, prop, bonus).
WARDROBE_MILESTONES = [(1, 1, 200), (2, 4, 30), (4, 11, 10)]


def _wardrobe():
    def entry(i, name, colour, owned, recipes=0, kind=None):
        e = {"id": 4000 + i, "name": name, "color": colour, "iconCode": "41302200006%02d" % i,
             "resCode": "20601100000%02d" % i, "owned": owned,
             "recipeHave": recipes, "crystalNeed": 20, "orbNeed": 2, "crystalHave": 0, "orbHave": 0,
             "autoBuyGold": 150}
        if kind:
            e["type"] = 2
        return e
    return {
        "activeDress": 4001, "activeFlyDress": 0,
        "normal": [entry(1, "Traje Real", 4, True), entry(2, "Manto Estelar", 3, False, 1),
                   entry(3, "Veste do Vento", 2, False)],
        "fly": [entry(11, "Asa de Cristal", 4, False, 1, "fly")],
        "crystal": 50, "orb": 5,
        "recipes": [{"recipeId": 501, "type": 1, "color": 3, "count": 2, "name": "Receita Roxa",
                     "iconCode": RECIPE_ICONS[0]},
                    {"recipeId": 502, "type": 1, "color": 4, "count": 1, "name": "Receita Laranja",
                     "iconCode": RECIPE_ICONS[1]},
                    {"recipeId": 503, "type": 1, "color": 2, "count": 3, "name": "Receita Azul",
                     "iconCode": RECIPE_ICONS[2]},
                    {"recipeId": 601, "type": 2, "color": 4, "count": 12, "need": 10, "name": "Fragmento Laranja",
                     "iconCode": RECIPE_ICONS[3]}],
        "exchange": [{"recipeId": 502, "money": 1200}],
        "extractCosts": {"gold": {"cost": 30}, "gold10": {"cost": 288}, "point": {"cost": 300},
                         "point10": {"cost": 2880}},
        "freeAvailable": True,
    }


ALCHEMY_PRIZES = ["Pedra Orvel", "Poção Âmbar", "Cristal Lunar", "Essência Rubra", "Pena Dourada",
                  "Runa Antiga", "Gema Celeste", "Elixir Verde", "Ovo Místico"]


def _alchemy_rounds():
    rounds = []
    for r in range(1, 6):
        slots = []
        for j in range(1, 10):
            slots.append({"slotIndex": j, "templateId": 91000 + r * 100 + j, "iconCode": "41302200006%02d" % j,
                          "templateType": 1, "itemName": ALCHEMY_PRIZES[j - 1], "description": "Prêmio da Alquimia.",
                          "quantity": r if j % 3 == 0 else 1})
        rounds.append({"roundIndex": r, "label": "RODADA %d" % r, "slots": slots})
    return rounds


def _alchemy():
    return {"currency": 3, "run": {"active": 0, "failed": 0, "nextRound": 1, "lastRound": 0}}


AWAKEN_TALENTS = ["Vigor", "Fúria", "Guarda", "Foco", "Ímpeto", "Astúcia", "Fortuna"]


def _awaken():
    return {"awakenLevel": 11, "awakenAdd": 0, "attempts": 0, "itemNum": 3, "money": 50000, "level": 90,
            "awakenPoint": 4, "awakenPointUsed": 0, "dict": {}}


def _collection():
    """The costume album: page 1 with both pieces in the bag, page 2 missing
    one, page 3 at level 9 (its list names no level 10); 40 magic ink."""
    def levels(n):
        return [{"lev": k, "cost": 10 * k, "props": [[1, 50 * k], [2, 5 * k]]} for k in range(1, n + 1)]
    piece = lambda name, owned, code: {"owned": owned, "name": name, "iconCode": code, "tip": {"name": name}}
    return {"ink": 40, "lt": [5, 3, 2, 0],
            "pages": [{"tid": 1, "lev": 0, "name": "Brisa de Verão",
                       "pieces": [piece("Chapéu de Palha", True, "4030200180101"),
                                  piece("Vestido Floral", True, "4030200180201")],
                       "levels": levels(10)},
                      {"tid": 2, "lev": 0, "name": "Noite Estrelada",
                       "pieces": [piece("Capa Estelar", True, "4030200180301"),
                                  piece("Botas Lunares", False, "4030200180302")],
                       "levels": levels(10)},
                      {"tid": 3, "lev": 9, "name": "Guarda Real",
                       "pieces": [piece("Elmo Real", True, "4030200990203")], "levels": levels(9)}]}


KO_SKINS = [
    {"theme": "akatsuki", "name": "Nuvem Rubra", "price": 0,
     "description": "Nuvens vermelhas cobrem o campo e um golpe seco encerra a luta."},
    {"theme": "gojo", "name": "Vazio Infinito", "price": 2500,
     "description": "O espaço se abre em azul e roxo e engole o lado derrotado."},
    {"theme": "sukuna", "name": "Santuário Maligno", "price": 3000,
     "description": "Cortes rubros atravessam o santuário até o último inimigo cair."},
    # The four screens the client always lists, at the price it names for them.
    {"theme": "buma", "name": "Gênio da Cápsula", "price": 1500,
     "description": "Deserto rochoso, raios dourados e a tecnologia da Cápsula no golpe final."},
    {"theme": "sakura", "name": "Flor de Cerejeira", "price": 1500,
     "description": "Pétalas de cerejeira, chakra verde e um soco que racha o chão."},
    {"theme": "maki", "name": "Lâmina Amaldiçoada", "price": 1500,
     "description": "Cidade em ruínas, chuva e a lâmina de energia rubra cortando o ar."},
    {"theme": "madara", "name": "Tengai Shinsei", "price": 1500,
     "description": "Um meteoro em chamas despenca do céu vermelho e esmaga o campo de batalha."},
]
KO_OWNED = ["akatsuki"]
BALLOONS = [
    {"theme": "wood", "name": "Madeira", "price": 0, "animated": False,
     "description": "O balão de sempre, de madeira clara."},
    {"theme": "flower", "name": "Jardim", "price": 0, "animated": False,
     "description": "Flores miúdas nas bordas de cada fala."},
    {"theme": "rose", "name": "Rosa Viva", "price": 500, "animated": True,
     "description": "Pétalas de rosa que caem devagar enquanto você fala."},
    {"theme": "metal", "name": "Aço Polido", "price": 800, "animated": False,
     "description": "Placas de aço rebitadas, para quem fala sério."},
    {"theme": "skull", "name": "Caveira", "price": 1200, "animated": True,
     "description": "Uma caveira que pisca a cada frase."},
    {"theme": "scythe", "name": "Foice Sombria", "price": 1500, "animated": True,
     "description": "A lâmina da foice corta o canto do balão."},
    {"theme": "blood", "name": "Sangue Rubro", "price": 900, "animated": False,
     "description": "Gotas rubras escorrem pela moldura."},
]
BALLOON_GOLD = 3000
BLOOD_MAX = 10000000
BLOOD_RATE = 5000
BLOOD_GOLD = 100
MEDAL_GOLD = 300


def _fresh():
    return {"chars": {}, "calls": [], "on_load": []}


def register(router, state):
    before = set(getattr(state, "rpc_methods", {}))
    with state.lock:
        state.growth = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def char(cid):
        return state.growth["chars"].setdefault(
            cid, {"training": _training(), "conf1": {}, "medals": _medals(), "wardrobe": _wardrobe(),
                  "alchemy": _alchemy(), "collection": _collection(),
                  "awaken": _awaken(),
                  "magic": {"gold": 500, "elements": 100, "charges": 0, "arrays": {}}})

    def training(cid):
        return char(cid)["training"]

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.growth["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, cid, training(cid), args)}
        state.rpc_methods[method] = handler

    def own_entry(sess, cid):
        return {"name": "Heroi", "iconCode": "c:1:0", "st": _now_ms(), "cid": cid}

    def doc(t):
        out = datacopy.deepcopy(t)
        out["now"] = _now_ms()
        return out

    def get_data(sess, cid, t, args):
        waiting = [p for p in state.growth["on_load"] if p["cid"] == cid]
        state.growth["on_load"] = [p for p in state.growth["on_load"] if p["cid"] != cid]
        for p in waiting:
            sessions.push_event(sess, p["event"], [p["payload"]])
        return doc(t)

    def enter_pub(sess, cid, t, args):
        if "nmldata" not in t and "advdata" not in t:
            t["nmldata"] = own_entry(sess, cid)
            t["pubdata"]["plist"].append(own_entry(sess, cid))
        return doc(t)

    def end_pub(sess, cid, t, args):
        if "nmldata" in t:
            name = t.pop("nmldata")["name"]
            t["pubdata"]["plist"] = [p for p in t["pubdata"]["plist"] if p.get("name") != name]
            t["awd"] = {"exp": 1200}
        return doc(t)

    def enter_adv(sess, cid, t, args):
        room = arg(args, 1)
        if not t.get("def"):
            return {"flag": False, "message": "Configure seus mascotes primeiro."}
        if not isinstance(room, int) or not 1 <= room <= 5:
            return {"flag": False, "message": "Sala inválida."}
        t["pubdata"]["plistadv"][str(room)] = own_entry(sess, cid)
        t["advdata"] = {"cid": cid}
        t["pubdata"]["flagat"] = t["pubdata"].get("flagat", 0) + 1
        return doc(t)

    def award(sess, cid, t, args):
        t.pop("awd", None)
        return doc(t)

    def pets_of(sess):
        pets = state.pet_list(sess) if hasattr(state, "pet_list") else []
        return [{"id": p.get("id"), "tid": p.get("tid"), "iconCode": p.get("iconCode", ""), "level": p.get("level"),
                 "name": p.get("name")} for p in pets if isinstance(p, dict)]

    def get_conf(sess, cid, t, args):
        return {"conf1": datacopy.deepcopy(char(cid)["conf1"]), "pets": pets_of(sess), "skills": datacopy.deepcopy(SKILLS)}

    def save_conf(sess, cid, t, args):
        conf = arg(args, 1)
        if not isinstance(conf, dict):
            return {"error": "Configuração inválida."}
        char(cid)["conf1"] = datacopy.deepcopy(conf)
        t["def"] = bool(conf)
        sessions.push_event(sess, "onSubPetConfMT", [{}])
        return {}

    def medals(cid):
        return char(cid)["medals"]

    def bag_medal(m, index):
        return next((x for x in m["bag"] if x.get("index") == index), None)

    def get_medals(sess, cid, t, args):
        return datacopy.deepcopy(medals(cid))

    def move_medal(sess, cid, t, args):
        m = medals(cid)
        first = arg(args, 1)
        if len(args) > 2:  # take off
            medal = m["equip"].pop(str(first), None)
            if medal is None:
                return {"flag": False, "message": "Nada neste espaço."}
            medal["index"] = max([x["index"] for x in m["bag"]] + [0]) + 1
            m["bag"].append(medal)
            return datacopy.deepcopy(m)
        medal = bag_medal(m, first)
        if medal is None:
            return {"flag": False, "message": "Brasão não encontrado."}
        m["bag"].remove(medal)
        old = m["equip"].get(str(medal["slot"]))
        if old is not None:
            old["index"] = medal["index"]
            m["bag"].append(old)
        m["equip"][str(medal["slot"])] = medal
        return datacopy.deepcopy(m)

    def up_medal(sess, cid, t, args):
        m = medals(cid)
        medal = bag_medal(m, arg(args, 1))
        if medal is None or medal.get("maxLevel"):
            return {"flag": False, "message": "Este brasão não sobe mais."}
        if m["medalExp"] < medal["upCost"]:
            return {"flag": False, "message": "EXP de Brasão insuficiente."}
        m["medalExp"] -= medal["upCost"]
        medal["level"] += 1
        medal["maxLevel"] = medal["level"] >= 10
        return dict(datacopy.deepcopy(m), message="Brasão subiu de nível!")

    def arrange(sess, cid, t, args):
        m = medals(cid)
        for i, medal in enumerate(sorted(m["bag"], key=lambda x: x["index"]), start=1):
            medal["index"] = i
        return datacopy.deepcopy(m)

    def break_medal(sess, cid, t, args):
        m = medals(cid)
        index, count, password = arg(args, 1), arg(args, 2), arg(args, 4)
        medal = bag_medal(m, index)
        if medal is None or not isinstance(count, int) or not 1 <= count <= medal["n"]:
            return {"flag": False, "message": "Conversão inválida."}
        if medal["q"] >= 3:
            if password is None:
                return {"needSecurityPassword": True, "message": "Digite a senha de segurança para converter."}
            if password != account.SECURITY_PASSWORD:
                return {"flag": False, "message": "Senha de segurança incorreta."}
        medal["n"] -= count
        if medal["n"] <= 0:
            m["bag"].remove(medal)
        m["medalExp"] += medal["breakExp"] * count
        return dict(datacopy.deepcopy(m), message="Brasão convertido.")

    def answer_secret(method, fn, at=4):
        """Records the call without its password (argument `at`), only whether it was right."""
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                shown = datacopy.deepcopy(args[:at]) if isinstance(args, list) else args
                entry = {"cid": cid, "method": method, "args": shown}
                if isinstance(args, list) and len(args) > at:
                    entry["passwordRight"] = args[at] == account.SECURITY_PASSWORD
                state.growth["calls"].append(entry)
                return {"ok": True, "result": fn(sess, cid, training(cid), args)}
        state.rpc_methods[method] = handler

    answer("getMedalInfo", get_medals)
    answer("moveMedal", move_medal)
    answer("upMedal", up_medal)
    answer("arrangeMedalBag", arrange)
    answer_secret("breakMedal", break_medal)
    answer("getPetConf", get_conf)
    answer("petFightConf", save_conf)
    answer("getHMTXLSData", get_data)
    answer("enterPubRoom", enter_pub)
    answer("endHMTXLRoom", end_pub)
    answer("enterAdvRoom", enter_adv)
    answer("getHMTAward", award)

    def wardrobe(cid):
        return char(cid)["wardrobe"]

    def entries(w):
        return w["normal"] + w["fly"]

    def wear(sess, cid, t, args, on):
        w = wardrobe(cid)
        dress = arg(args, 1)
        for e in entries(w):
            if e["id"] == dress:
                w["activeFlyDress" if e.get("type") == 2 else "activeDress"] = dress if on else 0
        return {"ok": True}

    def activate(sess, cid, t, args):
        w = wardrobe(cid)
        opts = arg(args, 1) if isinstance(arg(args, 1), dict) else {}
        for e in entries(w):
            if e["id"] == opts.get("dressId") and not e["owned"] and e["recipeHave"] >= 1:
                e["owned"], e["recipeHave"] = True, e["recipeHave"] - 1
                w["crystal"] -= e["crystalNeed"]
                w["orb"] -= e["orbNeed"]
                return {"ok": True}
        return {"ok": False, "message": "Receita insuficiente."}

    def transform(sess, cid, t, args):
        w = wardrobe(cid)
        opts = arg(args, 1) if isinstance(arg(args, 1), dict) else {}
        ids = opts.get("recipeIds") if isinstance(opts.get("recipeIds"), list) else []
        held = {r["recipeId"]: r for r in w["recipes"] if r["type"] == 1}
        need = {}
        for i in ids:
            need[i] = need.get(i, 0) + 1
        if len(ids) != 3 or any(i not in held or held[i]["count"] < n for i, n in need.items()):
            return {"ok": False, "message": "Escolha três receitas."}
        for i, n in need.items():
            held[i]["count"] -= n
        w["recipes"] = [r for r in w["recipes"] if r["count"] > 0]
        w["recipes"].append({"recipeId": 700 + len(w["recipes"]), "type": 1, "color": 4, "count": 1,
                             "name": "Receita Convertida", "iconCode": RECIPE_ICONS[4]})
        return {"ok": True, "all": bool(opts.get("all"))}

    def extract(sess, cid, t, args):
        kind = arg(args, 1) if isinstance(arg(args, 1), str) else "gold"
        ten = kind.endswith("10")
        items = [{"name": "Receita Sorteada %d" % (i + 1), "color": 4 if i == 0 else 3 if i < 3 else 2,
                  "type": 2 if i % 2 else 1, "num": 1, "iconCode": RECIPE_ICONS[i % 4]}
                 for i in range(10 if ten else 1)]
        return {"ok": True, "extract": {"label": "Extração", "items": items, "oranges": 1, "points": 30,
                                        "dailyBonus": 0, "kind": kind}}

    def wardrobe_doc(cid):
        # The collection bar counts the owned entries of the two lists, and
        # its milestones are reached at those counts.
        w = datacopy.deepcopy(wardrobe(cid))
        owned = sum(1 for e in entries(w) if e["owned"])
        w["collectionCount"], w["collectionTotal"] = owned, len(entries(w))
        w["milestones"] = [{"count": n, "reached": owned >= n, "bonus": [{"prop": p, "value": v}]}
                           for n, p, v in WARDROBE_MILESTONES]
        return w

    answer("getModasWardrobe", lambda sess, cid, t, args: wardrobe_doc(cid))
    answer("applyModa", lambda sess, cid, t, args: wear(sess, cid, t, args, True))
    answer("removeModa", lambda sess, cid, t, args: wear(sess, cid, t, args, False))
    answer("neoActivate", activate)
    answer("neoTransform", transform)
    answer("neoExtract", extract)
    for method in ("neoReceive", "neoComposeFragments", "neoExchange"):
        answer(method, lambda sess, cid, t, args: {"ok": True})

    def alchemy_doc(cid):
        a = char(cid)["alchemy"]
        return {"rounds": _alchemy_rounds(), "slotsPerRound": 9, "currencyName": "Pó Alquímico",
                "currencyCount": a["currency"], "run": datacopy.deepcopy(a["run"])}

    def alchemy_play(sess, cid, t, args):
        a = char(cid)["alchemy"]
        r, run = arg(args, 1), a["run"]
        expected = run["nextRound"] if run["active"] else 1
        if not isinstance(r, int) or r != expected:
            return {"ok": False, "message": "Rodada fora de ordem.", "panel": alchemy_doc(cid)}
        if not run["active"]:
            if a["currency"] <= 0:
                return {"ok": False, "message": "Pó Alquímico insuficiente."}
            a["currency"] -= 1
            run.update({"active": 1, "failed": 0, "nextRound": 1, "lastRound": 0})
            run.pop("pending", None)
        run["lastRound"] = r
        if r >= 4:
            run.update({"active": 0, "failed": 1, "nextRound": 1})
            run.pop("pending", None)
            return {"ok": True, "win": 0, "failed": True, "panel": alchemy_doc(cid),
                    "message": "A mistura falhou na RODADA %d." % r}
        slot = _alchemy_rounds()[r - 1]["slots"][r + 1]
        reward = {"roundIndex": r, "templateId": slot["templateId"], "itemName": slot["itemName"],
                  "quantity": slot["quantity"]}
        run["pending"] = reward
        run["nextRound"] = r + 1
        message = "Você ganhou %s na RODADA %d." % (slot["itemName"], r)
        sessions.push_event(sess, "onAlchemyRoundResult", [{"panel": alchemy_doc(cid), "message": message}])
        return {"ok": True, "win": 1, "reward": datacopy.deepcopy(reward), "panel": alchemy_doc(cid), "message": message}

    def alchemy_stop(sess, cid, t, args):
        run = char(cid)["alchemy"]["run"]
        run.update({"active": 0, "failed": 0, "nextRound": 1})
        run.pop("pending", None)
        return {"panel": alchemy_doc(cid)}

    answer("initAlchemyPanelData", lambda sess, cid, t, args: alchemy_doc(cid))
    answer("playAlchemyRound", alchemy_play)
    answer("stopAlchemyRun", alchemy_stop)

    def magic_state(cid, pra):
        m = char(cid)["magic"]
        a = m["arrays"].setdefault(str(pra), {"buff": 1, "exp": 0})
        required = 200 * a["buff"]
        return {"flag": True, "praType": pra, "full": a["buff"] >= 10, "buff": a["buff"],
                "effect": 1.5 * a["buff"], "nextEffect": 1.5 * (a["buff"] + 1), "rankRequiredName": "Capitão",
                "expCurrent": a["exp"], "expRequired": required, "costGold": 7, "costElement": 10,
                "goldNum": m["gold"], "elementNum": m["elements"]}

    def magic_get(sess, cid, t, args):
        pra = arg(args, 1)
        if not isinstance(pra, int) or not 1 <= pra <= 8:
            return {"flag": False, "message": "Formação inválida."}
        return magic_state(cid, pra)

    def magic_charge(sess, cid, t, args):
        pra, gold, password = arg(args, 1), arg(args, 2), arg(args, 3)
        m = char(cid)["magic"]
        if not isinstance(pra, int) or not 1 <= pra <= 8:
            return {"flag": False, "message": "Formação inválida."}
        if gold == 1:
            if password is None:
                return {"needSecurityPassword": True, "message": "Digite a senha de segurança para usar ouro."}
            if password != account.SECURITY_PASSWORD:
                return {"flag": False, "message": "Senha de segurança incorreta."}
            if m["gold"] < 7:
                return {"flag": False, "message": "Ouro insuficiente."}
            m["gold"] -= 7
            added, crit = 120, True
        else:
            if m["elements"] < 10:
                return {"flag": False, "message": "Elementos insuficientes."}
            m["elements"] -= 10
            m["charges"] += 1
            crit = m["charges"] % 3 == 0
            added = 80 if crit else 40
        a = m["arrays"].setdefault(str(pra), {"buff": 1, "exp": 0})
        a["exp"] += added
        while a["buff"] < 10 and a["exp"] >= 200 * a["buff"]:
            a["exp"] -= 200 * a["buff"]
            a["buff"] += 1
        return dict(magic_state(cid, pra), critMulit=crit, addExp=added)

    answer_secret("getMagicArrayData", magic_get, at=2)
    answer_secret("addPracticeExp", magic_charge, at=3)

    def awaken_doc(cid):
        a = char(cid)["awaken"]
        lv = a["awakenLevel"]
        rows = [{"id": 301 + i, "position": i + 1, "iconCode": "41302200007%02d" % (i + 1), "name": n,
                 "skillCodeName": "aw%d|%d" % (i + 1, i), "description": "<b>+1%</b>|+2%|+3%",
                 "maxLevel": 3, "reqPoints": 0 if i < 4 else 2, "costPoints": 1}
                for i, n in enumerate(AWAKEN_TALENTS)]
        doc = {"awakenLevel": lv, "awakenAdd": a["awakenAdd"], "itemNum": a["itemNum"], "money": a["money"],
               "level": a["level"], "awakenPoint": a["awakenPoint"], "awakenPointUsed": a["awakenPointUsed"],
               "totalProps": {"1": 120 * lv, "4": 8 * lv, "13": 0.5 * lv, "63": 0.002 * lv},
               "sensePoints": [min(max(lv - 11 * s, 0), 11) for s in range(7)], "awakenRows": rows}
        if a["dict"]:
            doc["awakenDict"] = datacopy.deepcopy(a["dict"])
        if lv < 77:
            doc["nextStep"] = {"name": "Sentido %d" % (lv // 11 + 1), "prop1": 1, "propNum1": 120, "prop2": 4,
                               "propNum2": 8, "reqLevel": 80, "itemNum": 2, "money": 10000, "successRate": 40,
                               "luckBonus": 0}
        return doc

    def awaken_step(sess, cid):
        a = char(cid)["awaken"]
        a["attempts"] += 1
        if a["attempts"] % 2 == 0:
            a["awakenAdd"] += 5
        else:
            a["awakenLevel"] = min(a["awakenLevel"] + 1, 77)
            a["awakenAdd"] = 0
            a["awakenPoint"] += 1
        sessions.push_event(sess, "onUpdateAwaken", [awaken_doc(cid)])

    def awaken_info(sess, cid, t, args):
        sessions.push_event(sess, "onUpdateAwaken", [awaken_doc(cid)])
        return {}

    def awaken_try(sess, cid, t, args):
        a = char(cid)["awaken"]
        if a["awakenLevel"] >= 77:
            sessions.push_event(sess, "onError", [{"msg": "Os sete sentidos já despertaram."}])
            return {}
        if a["itemNum"] < 2:
            if arg(args, 1) is True:
                return {"needGold": 150}
            sessions.push_event(sess, "onError", [{"msg": "Cristais mágicos do caos insuficientes."}])
            return {}
        if a["money"] < 10000:
            sessions.push_event(sess, "onError", [{"msg": account.refusal("money", 10000 - a["money"])}])
            return {}
        a["itemNum"] -= 2
        a["money"] -= 10000
        awaken_step(sess, cid)
        return {}

    def awaken_buy(sess, cid, t, args):
        a = char(cid)["awaken"]
        # The crystals short are bought for the gold the question named.
        refused = account.pay(state, cid, "gold", 150)
        if refused:
            sessions.push_event(sess, "onError", [{"msg": refused}])
            return {}
        a["itemNum"] = 0
        a["money"] = max(0, a["money"] - 10000)
        awaken_step(sess, cid)
        return {}

    def awaken_point(sess, cid, t, args, delta):
        a = char(cid)["awaken"]
        tid = arg(args, 1)
        if not isinstance(tid, int) or not 301 <= tid <= 307:
            return {"flag": False}
        key = "aw%d" % (tid - 300)
        level = a["dict"].get(key, 0)
        if (delta > 0 and a["awakenPoint"] < 1) or (delta < 0 and level < 1):
            return {"flag": False}
        a["dict"][key] = level + delta
        a["awakenPoint"] -= delta
        a["awakenPointUsed"] += delta
        return {"awakenDict": datacopy.deepcopy(a["dict"]), "awakenPoint": a["awakenPoint"],
                "awakenPointUsed": a["awakenPointUsed"]}

    def awaken_art(req):
        name = req.path.rsplit("/", 1)[-1].split("?", 1)[0]
        try:
            stage, step = (int(v) for v in name[len("sense"):-len(".png")].split("_"))
        except ValueError:
            return Response(404, b"not found", content_type="text/plain")
        if not (name.startswith("sense") and name.endswith(".png") and 1 <= stage <= 7 and 1 <= step <= 11):
            return Response(404, b"not found", content_type="text/plain")
        return Response(200, awaken_picture(stage, step), content_type="image/png")

    router.add_prefix("GET", "/flash-hud/awaken/", awaken_art)
    answer("getAwakenInfo", awaken_info)
    answer("awakening", awaken_try)
    answer("ensureBuyAwaken", awaken_buy)
    answer("addAwakenPoint", lambda sess, cid, t, args: awaken_point(sess, cid, t, args, 1))
    answer("reduceAwakenPoint", lambda sess, cid, t, args: awaken_point(sess, cid, t, args, -1))

    def dye_code_fits(code, pet):
        if code == 0:
            return True
        base = 100000000 if pet else 200000000
        rest = code - base
        if not 0 <= rest < 100000000:
            return False
        ink = lambda v: 0 <= v <= 360 or 1001 <= v <= 1024
        return ink(rest // 10000) and ink(rest % 10000)

    def change_color(sess, cid, t, args):
        params = arg(args, 1)
        if not isinstance(params, dict):
            return "e"
        code, target, pet = params.get("colorCode"), params.get("id"), params.get("isPet")
        if not isinstance(code, int) or isinstance(code, bool) or not isinstance(pet, bool):
            return "e"
        if not dye_code_fits(code, pet):
            return "e"
        dyes = char(cid).setdefault("dyes", {})
        if pet:
            if target not in [p.get("id") for p in pets_of(sess)]:
                return "e"
            dyes["pet:%s" % target] = code
            return "ok"
        if target != cid:
            return "e"
        visual = params.get("visualRes", "")
        visual = visual if isinstance(visual, str) else ""
        dyes[visual or "body"] = code
        sessions.push_event(sess, "onChangeCharColor", [{"dyeHue": code, "visualRes": visual}])
        return "ok"

    answer("changeColor", change_color)

    # The costume collection: the service keeps the album and owns every rule.
    COLLECTION_OFFERS = {"1": {"qty": 10, "price": 100}, "2": {"qty": 10, "price": 20},
                         "3": {"qty": 5, "price": 50}, "4": {"qty": 30, "price": 60}}
    COLLECTION_PROPS = [[1, "Vida"], [2, "Ataque Físico"], [4, "Ataque"], [5, "Defesa"], [6, "Agilidade"],
                        [7, "Precisão"], [11, "Esquiva"], [13, "Crítico"], [31, "Resistência"],
                        [8, "Ataque Mágico"], [9, "Defesa Mágica"], [14, "Bloqueio"], [61, "Perfuração"],
                        [32, "Vigor"], [58, "Cura"], [34, "Sorte"], [72, "Velocidade"]]

    def collection_doc(cid):
        c = char(cid)["collection"]
        pages = datacopy.deepcopy(c["pages"])
        total = {}
        for p in pages:
            for entry in p["levels"]:
                if entry["lev"] == p["lev"]:
                    for k, v in entry["props"]:
                        total[k] = total.get(k, 0) + v
        return {"tc": 1, "lt": c["lt"][0], "lt2": c["lt"][1], "lt3": c["lt"][2], "lt4": c["lt"][3],
                "ink": c["ink"],
                "view": {"offers": datacopy.deepcopy(COLLECTION_OFFERS), "itemIcon": "4030010000101",
                         "itemTip": {"name": "Tinta mágica"}, "total": [[k, v] for k, v in sorted(total.items())],
                         "pages": pages, "props": datacopy.deepcopy(COLLECTION_PROPS)}}

    def collection_page(cid, args):
        tid = arg(args, 1)
        for p in char(cid)["collection"]["pages"]:
            if isinstance(tid, int) and not isinstance(tid, bool) and p["tid"] == tid:
                return p
        return None

    def collection_changed(sess, cid, msg):
        sessions.push_event(sess, "onMYTCData", [collection_doc(cid)])
        return {"ok": True, "msg": msg}

    def gold_unlocked(sess):
        bag = getattr(state, "bag", None)
        if not bag or bag.get("password") is None:
            return True
        return any(c.get("method") == "unlockMoney" and c.get("cid") == sess.get("char")
                   and c.get("passwordOk") is True for c in bag.get("calls", []))

    def collection_activate(sess, cid, t, args):
        p = collection_page(cid, args)
        if p is None or p["lev"] > 0 or not all(x.get("owned") is True for x in p["pieces"]):
            return {"ok": False, "msg": "Não é possível ativar."}
        p["lev"] = 1
        return collection_changed(sess, cid, "Ativado.")

    def collection_update(sess, cid, t, args):
        p = collection_page(cid, args)
        c = char(cid)["collection"]
        nxt = [e for e in p["levels"] if e["lev"] == p["lev"] + 1] if p else []
        if p is None or p["lev"] < 1 or not nxt or c["ink"] < nxt[0]["cost"]:
            return {"ok": False, "msg": "Tinta mágica insuficiente."}
        c["ink"] -= nxt[0]["cost"]
        p["lev"] += 1
        return collection_changed(sess, cid, "Atualizado.")

    def collection_buy(sess, cid, t, args):
        tab = arg(args, 2)
        c = char(cid)["collection"]
        if arg(args, 1) != cid or tab not in (1, 2, 3, 4) or isinstance(tab, bool):
            return {"ok": False, "msg": "Compra inválida."}
        if tab in (2, 4) and not gold_unlocked(sess):
            return {"ok": False, "msg": "Por favor, desbloqueie o ouro primeiro."}
        if c["lt"][tab - 1] <= 0:
            return {"ok": False, "msg": "Limite de compras atingido."}
        c["lt"][tab - 1] -= 1
        c["ink"] += COLLECTION_OFFERS[str(tab)]["qty"]
        return collection_changed(sess, cid, "Compra feita.")

    answer("getMYTCDataView", lambda sess, cid, t, args: collection_doc(cid))
    answer("activeMYTCItem", collection_activate)
    answer("updateMYTCItem", collection_update)
    answer("buyMYyanliao", collection_buy)

    # The knock-out skins: the catalogue "getKoSkins" (routes_weather) lists,
    # with what the character owns and wears kept in the weather's "ko" state.
    def ko_catalogue(ko):
        owned = ko.get("owned", KO_OWNED)
        return [dict(datacopy.deepcopy(item), owned=item["theme"] in owned,
                     equipped=item["theme"] == ko.get("activeTheme", "")) for item in KO_SKINS]

    def ko_reply(sess, ko, msg):
        doc = {"ok": True, "message": msg, "activeTheme": ko.get("activeTheme", ""), "items": ko_catalogue(ko)}
        sessions.push_event(sess, "onKoSkins", [datacopy.deepcopy(doc)])
        return doc

    def ko_theme(args):
        first = arg(args, 0)
        return first.get("theme") if isinstance(first, dict) and isinstance(first.get("theme"), str) else None

    def ko_buy(sess, cid, t, args):
        ko = state.weather["ko"]
        theme = ko_theme(args)
        item = next((i for i in KO_SKINS if i["theme"] == theme), None)
        owned = ko.setdefault("owned", list(KO_OWNED))
        if item is None or theme in owned:
            return {"ok": False, "message": "Tela de K.O. indisponível."}
        # The screen's gold from the purse of account.py.
        refused = account.pay(state, cid, "gold", item["price"])
        if refused:
            return {"ok": False, "message": refused}
        owned.append(theme)
        return ko_reply(sess, ko, "Tela de K.O. comprada.")

    def ko_equip(sess, cid, t, args):
        ko = state.weather["ko"]
        theme = ko_theme(args)
        if theme not in ko.get("owned", KO_OWNED):
            return {"ok": False, "message": "Você não tem essa tela de K.O."}
        ko["activeTheme"] = theme
        return ko_reply(sess, ko, "Tela de K.O. equipada.")

    state.ko_catalogue = ko_catalogue

    # The dialog balloons: a catalogue of seven, what the character owns and wears.
    def balloons(cid):
        return char(cid).setdefault("balloons", {"owned": ["wood"], "active": "wood", "gold": BALLOON_GOLD})

    def balloon_doc(cid):
        b = balloons(cid)
        items = [dict(datacopy.deepcopy(i), owned=i["theme"] in b["owned"], equipped=i["theme"] == b["active"])
                 for i in BALLOONS]
        return {"activeTheme": b["active"], "items": items}

    def balloon_changed(sess, cid, msg):
        doc = balloon_doc(cid)
        sessions.push_event(sess, "onDialogBalloons", [datacopy.deepcopy(doc)])
        return dict(doc, ok=True, message=msg)

    def balloon_buy(sess, cid, t, args):
        b = balloons(cid)
        theme = ko_theme(args)
        item = next((i for i in BALLOONS if i["theme"] == theme), None)
        if item is None or theme in b["owned"]:
            return {"ok": False, "message": "Balão indisponível."}
        if item["price"] > b["gold"]:
            return {"ok": False, "message": "Ouro insuficiente."}
        b["gold"] -= item["price"]
        b["owned"].append(theme)
        return balloon_changed(sess, cid, "Balão comprado.")

    def balloon_equip(sess, cid, t, args):
        b = balloons(cid)
        theme = ko_theme(args)
        if theme not in b["owned"]:
            return {"ok": False, "message": "Você não tem esse balão."}
        b["active"] = theme
        return balloon_changed(sess, cid, "Balão equipado.")

    # The blood bags: four reserves per character, bought with gold; "gold"
    # is the purse's through every call (the tie below).
    def blood(cid):
        return char(cid).setdefault("bloodbag", {"bags": {"1": 9995000, "2": 0, "3": 10, "4": 500000},
                                                 "gold": BLOOD_GOLD})

    def blood_doc(cid):
        return {"bloodBag": datacopy.deepcopy(blood(cid)["bags"]), "bagMax": BLOOD_MAX, "goldPerUnit": BLOOD_RATE}

    def blood_buy(sess, args):
        with state.lock:
            cid = sess.get("char")
            state.growth["calls"].append({"cid": cid, "method": "buyBloodBag", "args": datacopy.deepcopy(args)})
            b = blood(cid)
            kind, amount = arg(args, 1), arg(args, 2)
            if (not isinstance(kind, int) or isinstance(kind, bool) or kind not in (1, 2, 3, 4)
                    or not isinstance(amount, int) or isinstance(amount, bool) or amount < 1):
                return {"ok": False, "error": "Compra inválida."}
            price = -(-amount // BLOOD_RATE)
            if b["bags"][str(kind)] + amount > BLOOD_MAX:
                return {"ok": False, "error": "A reserva não comporta essa quantidade."}
            if price > b["gold"]:
                return {"ok": False, "error": account.refusal("gold", price - b["gold"])}
            b["gold"] -= price
            b["bags"][str(kind)] += amount
            sessions.push_event(sess, "onBloodBag", [blood_doc(cid)])
            return {"ok": True, "result": {"ok": True}}

    # The adventure medal: a level of 0 to 100, exploration points and gold spent on its progress.
    def medal_state(cid):
        return char(cid).setdefault("advmedal", {"level": 25, "points": 1200, "cur": 50, "need": 200,
                                                 "gold": MEDAL_GOLD})

    def medal_of(level):
        return {"name": "Medalha Nv. %d" % level, "props": [[1, 10 * level], [4, 2 * level], [1, level]]}

    def medal_data(cid):
        m = medal_state(cid)
        lv = m["level"]
        totals = {"1": 11 * lv, "4": 2 * lv, "6": lv, "11": lv // 5}
        nxt = medal_of(lv + 1) if lv < 100 else {}
        return [lv, totals, m["points"], m["cur"], m["need"] if lv < 100 else 0, medal_of(lv) if lv > 0 else {},
                nxt]

    def medal_progress(m, amount):
        m["cur"] += amount
        while m["level"] < 100 and m["cur"] >= m["need"]:
            m["cur"] -= m["need"]
            m["level"] += 1

    def medal_up(sess, args, method):
        with state.lock:
            cid = sess.get("char")
            state.growth["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
            m = medal_state(cid)
            if m["level"] >= 100:
                return {"ok": False, "error": "A medalha já está no nível máximo."}
            if method == "levelUpEMedal":
                if m["points"] < 100:
                    return {"ok": False, "error": "Pontos de exploração insuficientes."}
                m["points"] -= 100
                medal_progress(m, 100)
            else:
                whole = arg(args, 1) == 1
                price = 100 if whole else 20
                if price > m["gold"]:
                    return {"ok": False, "error": "Ouro insuficiente."}
                m["gold"] -= price
                if whole:
                    m["level"] += 1
                else:
                    medal_progress(m, 100)
            sessions.push_event(sess, "updateEMPanel", [medal_data(cid)])
            return {"ok": True, "result": {"ok": True}}

    def medal_art(req):
        name = req.path.rsplit("/", 1)[-1].split("?", 1)[0]
        parts = name[len("medal_"):-len(".png")].split("_") if name.startswith("medal_") else []
        if (not name.endswith(".png") or len(parts) != 2 or not parts[0].isdigit()
                or not 1 <= int(parts[0]) <= 10 or parts[1] not in ("light", "dark")):
            return Response(404, b"not found", content_type="text/plain")
        return Response(200, medal_picture(int(parts[0]), parts[1] == "light"), content_type="image/png")

    answer("initEMPanel", lambda sess, cid, t, args: medal_data(cid))
    state.rpc_methods["levelUpEMedal"] = lambda sess, args: medal_up(sess, args, "levelUpEMedal")
    state.rpc_methods["levelUpEMedalByGold"] = lambda sess, args: medal_up(sess, args, "levelUpEMedalByGold")
    router.add_prefix("GET", "/flash-hud/adventure-medal/", medal_art)

    answer("getBloodBag", lambda sess, cid, t, args: blood_doc(cid))
    state.rpc_methods["buyBloodBag"] = blood_buy

    answer("getDialogBalloons", lambda sess, cid, t, args: balloon_doc(cid))
    answer("buyDialogBalloon", balloon_buy)
    answer("equipDialogBalloon", balloon_equip)
    answer("buyKoSkin", ko_buy)
    answer("equipKoSkin", ko_equip)

    # The windows' gold and silver are the purse's (account.py).
    def purse_doc(cid):
        balloons(cid), blood(cid), medal_state(cid)
        return char(cid)

    account.tie(state, account.methods_since(state, before), purse_doc,
                {"magic/gold": "gold", "awaken/money": "money", "balloons/gold": "gold", "bloodbag/gold": "gold",
                 "advmedal/gold": "gold"})

    def c_set(st, cmd):
        with st.lock:
            t = training(cmd.get("cid", 101))
            if isinstance(cmd.get("training"), dict):
                t.update(datacopy.deepcopy(cmd["training"]))
            if isinstance(cmd.get("awaken"), dict):
                char(cmd.get("cid", 101))["awaken"].update(datacopy.deepcopy(cmd["awaken"]))
        return {"ok": True}

    def c_push(st, cmd):
        with st.lock:
            if cmd.get("onLoad"):
                st.growth["on_load"].append({"cid": cmd.get("cid", 101), "event": cmd.get("event", ""),
                                             "payload": datacopy.deepcopy(cmd.get("payload"))})
                return {"ok": True}
            targets = sessions.sessions_of(st, cmd.get("cid", 101))
            for sess in targets:
                sessions.push_event(sess, cmd.get("event", ""), [datacopy.deepcopy(cmd.get("payload"))])
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with st.lock:
            return _service.JsonText({"calls": st.growth["calls"]})

    def c_reset(st, cmd):
        with st.lock:
            st.growth = _fresh()
        return {"ok": True}

    router.add_control("growth-set", c_set)
    router.add_control("growth-push", c_push)
    router.add_control("growth-log", c_log)
    router.add_control("growth-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
