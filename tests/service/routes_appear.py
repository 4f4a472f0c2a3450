"""Decoration effects of the fake service: the metadata and frames the
client's world drawing asks for.

    POST|GET /deco-effects/<code>/meta.json   {"frameCount": N}; N is the value
                                             "decoFrames" (op "set"), 6 unless set
    GET /deco-effects/<code>/<i>.png          frame i of the effect: a ring of
                                             one colour per code and frame
                                             inside a transparent 120 x 120
                                             picture (also in content batches)

    GET /assets/ui/horcrux_<name>.png         the hole tab's pictures: hole_p<hole>_t<stage>
                                             (a disc, one colour per hole and stage),
                                             rune_glow_<stage>, rune_slot_open, rune_slot_locked
    GET /assets/ui/currency_gold_all.png      the gold coin of the nucleus fortification's costs
    GET /assets/vfx/<pack>/.../<name>.png     a core sprite sheet: a 2 x 2 grid of discs, one
                                             colour per sheet and cell, shades of pink for a
                                             "_pink_" sheet (recorded in "deco-log")

Every effect request is recorded: control op "deco-log" answers {"log": [paths]}.
Codes that are not digits and frames past the count answer 404.

The decoration panel's calls (POST /api/rpc), kept per character; every
value after the leading null must be a JSON string, else the call fails
with {"message": "argumentos invalidos"} and changes nothing:
    "initDecoratePanel" [null]             -> the panel data: "items", "slots", "maxShowLvl",
                                              "bonusText", "suits", "gold", "holes" (purse and
                                              the four holes with their next step), "runes"
                                              ("exp", "positions": each hole's 16 ring entries,
                                              "bags": "cha" and "pet" runes), "mystre" (the
                                              album's progress by category and its bonus)
    "activeDecoShow"    [null, id, slot]   -> the decoration becomes owned for its
                                              "activeGold" (not enough gold: a message)
    "equipDecoShow"     [null, id, slot]   -> an owned decoration is worn (and shown) in its slot
    "equipOffDecoShow"  [null, id, slot]   -> the slot is emptied
    "showDecoShow" / "hideDecoShow" [null, did, slot] -> the slot's decoration is shown or hidden
    "changeShowLvl"     [null, did, slot, level] -> the slot's show level (1 to its cap)
    "addDecoHoleLevel" / "addDecoHoleLevelTenTimes" [null, hole(, "gold")]
                                           -> the hole rises one or ten levels (up to 60),
                                              paid in mithril (400 a level) or gold (50),
                                              and 100 silver a level; short: a message
    "runeSet" [null, pick, slot, side, hole]  -> bag rune `pick` of the side ("0" character,
                                              odd slots; "1" pet, even slots) goes into the
                                              open ring slot (1..16); a rune there goes back
    "runeRemove" [null, slot, "0", side, hole] -> the slot's rune goes back into the bag
    "makeMysTre" [null, kind, class]       -> a learned recipe of that class is built into the
                                              secret bag ("bag": items with "id", "iconCode",
                                              "novo"), one of the day's "makesLeft"
    "mysTreObjResolve" [null, cell...]     -> the distinct bag cells break down: class 1-3 items
                                              into a character rune, 4-6 into 5 fragments of the
                                              first kind ("chips": [{"num", "rune"}])
    "exchangeRune" [null]                  -> every 10 fragments of a kind become its rune in the
                                              character bag; no fragments at all: a message
    the other rune and mystery calls ("arrangeRuneBag", "runeUpLvl",
    "runeResolve", "addLimitMakeTimes")    -> recorded, answered {}

The nucleus panel's calls, kept per character like the decoration panel's:
    "initNucleusPanel"   [null]            -> {"items": cores, "activeId"}
    "initNucleusScrolls" [null]            -> {"scrolls": [...]}
    "initNucleusFort"    [null]            -> the fortification document ("grade", ...)
    "buyNucleus"         [null, id, attr]  -> the core becomes owned and active for its
                                              "price" (not enough gold: a message); the panel document
    "equipNucleus" / "equipOffNucleus" [null, id, attr] -> the core is active, or none is
    "buyNucleusScroll" / "toggleNucleusScroll" [null, key] -> the scrolls
    "nucleusFortGrow"    [null, 1 | 2]     -> one grade (two for option 2): the fortification

The skin wardrobe's calls, kept per character; numbers after the leading
null must be JSON integers, else {"flag": false, "msg"} and nothing changes.
Every answer that changes the wardrobe pushes "onVestiarioData" [document]:
    "getVestiarioData"      [null]            -> the document ("weapons", "pet", "steps", ...)
    "unlockVestiarioSkin"   [null, tid, 1|2]  -> the look is owned for 100 gold paper (1) or
                                                 gold (2); gold while the bag's security password
                                                 is set and not given: {"msg": "... desbloqueie ..."}
    "applyVestiarioSkin"    [null, tid | 0]   -> an owned look is shown; 0 the weapon's own
    "applyVestiarioPetSkin" [null, gid | 0]   -> an owned skin on the pet; 0 none
    "activateVestiarioBuff" [null]            -> one hour of blessing for 30 gold (gold lock as above)
Control op "vestiario-log" -> {"calls": [{"cid", "method", "args"}]}.

Control ops: {"op": "horcrux-log"} (and "nucleus-log") -> {"calls": [{"cid", "method", "args"}]};
{"op": "horcrux-set", "cid"?: 101, "data": {...}} lays members over the
character's model; {"op": "horcrux-reset"} starts afresh.
"""

import account
import datacopy
import sys
import threading
import time
import urllib.parse
import zlib

import sessions

from routes_art import add_batch_filler
from routes_content import make_png

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response
json_response = _service.json_response

SIZE = 120
PREFIX = "/deco-effects/"


def frame_colour(code, frame):
    """An opaque colour for the frame of a code, never close to black or white."""
    h = zlib.crc32(("%s/%d" % (code, frame)).encode("utf-8"))
    return (50 + (h & 0xFF) % 170, 50 + (h >> 8 & 0xFF) % 170, 50 + (h >> 16 & 0xFF) % 170, 255)


def frame_png(code, frame):
    colour = frame_colour(code, frame)
    clear = (0, 0, 0, 0)
    pixels = []
    c = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            r2 = (x - c) ** 2 + (y - c) ** 2
            pixels.append(colour if 30 ** 2 <= r2 <= 52 ** 2 else clear)
    return make_png(SIZE, SIZE, pixels)


HOLE_ART = "/assets/ui/horcrux_"
VFX = "/assets/vfx/"
SHEET_CELL = 64


# Sheets named after a colour get four shades of it, so that a picture
# shows that colour whichever cell the animation is on.
SHEET_SHADES = {
    "_pink_": [(236, 52, 150, 255), (214, 70, 184, 255), (250, 40, 128, 255), (198, 88, 204, 255)],
}


def sheet_colours(path):
    name = path.rsplit("/", 1)[-1]
    for word, shades in SHEET_SHADES.items():
        if word in name:
            return list(shades)
    return [frame_colour(path, cell) for cell in range(4)]


def sheet_png(path):
    """A core sprite sheet: a 2 x 2 grid of discs, one colour per sheet and
    cell (shades of the colour a sheet is named after)."""
    pixels = []
    c = (SHEET_CELL - 1) / 2.0
    colours = sheet_colours(path)
    clear = (0, 0, 0, 0)
    for y in range(2 * SHEET_CELL):
        for x in range(2 * SHEET_CELL):
            cell = (y // SHEET_CELL) * 2 + x // SHEET_CELL
            r2 = (x % SHEET_CELL - c) ** 2 + (y % SHEET_CELL - c) ** 2
            pixels.append(colours[cell] if r2 <= 26 ** 2 else clear)
    return make_png(2 * SHEET_CELL, 2 * SHEET_CELL, pixels)


GOLD_ICON = "/assets/ui/currency_gold_all.png"


def gold_icon_png():
    """The gold coin beside the nucleus fortification's costs: a gold disc."""
    n, c = 22, 10.5
    return make_png(n, n, [(255, 200, 60, 255) if (x - c) ** 2 + (y - c) ** 2 <= 10 ** 2 else (0, 0, 0, 0)
                           for y in range(n) for x in range(n)])


def hole_art_png(name):
    """The hole tab's pictures: a hole's stage disc ("hole_p<hole>_t<stage>", one
    colour per hole and stage), the ring glow ("rune_glow_<stage>") and the rune
    slot frames ("rune_slot_open", "rune_slot_locked"); None for other names."""
    n = 64
    c = (n - 1) / 2.0
    parts = name.split("_")
    if len(parts) == 3 and parts[0] == "hole" and parts[1][:1] == "p" and parts[2][:1] == "t" \
            and parts[1][1:].isdigit() and parts[2][1:].isdigit():
        h = zlib.crc32(name.encode("utf-8"))
        colour = (60 + (h & 0xFF) % 160, 60 + (h >> 8 & 0xFF) % 160, 60 + (h >> 16 & 0xFF) % 160, 255)
        ring = lambda r2: r2 <= 24 ** 2  # noqa: E731
    elif len(parts) == 3 and parts[:2] == ["rune", "glow"] and parts[2].isdigit():
        colour = (255, 200, 90, 90)
        ring = lambda r2: 20 ** 2 <= r2 <= 31 ** 2  # noqa: E731
    elif name in ("rune_slot_open", "rune_slot_locked"):
        colour = (90, 150, 210, 255) if name.endswith("open") else (80, 80, 80, 255)
        ring = lambda r2: 22 ** 2 <= r2 <= 29 ** 2  # noqa: E731
    else:
        return None
    clear = (0, 0, 0, 0)
    return make_png(n, n, [colour if ring((x - c) ** 2 + (y - c) ** 2) else clear
                           for y in range(n) for x in range(n)])


def _parse(path):
    """(code, "meta") or (code, frame) of an effect path, or None."""
    if not path.startswith(PREFIX):
        return None
    parts = path[len(PREFIX):].split("/")
    if len(parts) != 2 or not parts[0].isdigit():
        return None
    if parts[1] == "meta.json":
        return parts[0], "meta"
    if not parts[1].endswith(".png") or not parts[1][:-4].isdigit():
        return None
    return parts[0], int(parts[1][:-4])


def register(router, state):
    lock = threading.Lock()
    cache = {}
    with state.lock:
        state.deco_log = []

    def frames():
        try:
            return max(1, min(240, int(state.get("decoFrames", 6))))
        except (TypeError, ValueError):
            return 6

    def art(path):
        with state.lock:
            state.deco_log.append(path)
        parsed = _parse(path)
        if parsed is None or parsed[1] == "meta" or parsed[1] >= frames():
            return None
        key = parsed
        with lock:
            data = cache.get(key)
        if data is None:
            data = frame_png(*parsed)
            with lock:
                cache[key] = data
        return data

    def serve(req):
        parsed = _parse(req.path)
        if parsed is not None and parsed[1] == "meta":
            with state.lock:
                state.deco_log.append(req.path)
            return json_response({"frameCount": frames()})
        data = art(req.path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    router.add_prefix("GET", PREFIX, serve)
    router.add_prefix("POST", PREFIX, serve)
    add_batch_filler(router, lambda target: art(urllib.parse.urlsplit(target).path)
                     if target.startswith(PREFIX) else None)

    def c_log(st, cmd):
        with state.lock:
            return {"log": list(state.deco_log)}

    router.add_control("deco-log", c_log)

    def hole_art(path):
        if path == GOLD_ICON:
            return gold_icon_png()
        if not path.startswith(HOLE_ART) or not path.endswith(".png"):
            return None
        name = path[len(HOLE_ART):-4]
        with lock:
            data = cache.get(("hole", name))
        if data is None:
            data = hole_art_png(name)
            if data is not None:
                with lock:
                    cache[("hole", name)] = data
        return data

    def serve_hole_art(req):
        data = hole_art(req.path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    def vfx_art(path):
        if not path.startswith(VFX) or not path.endswith(".png") or ".." in path:
            return None
        with state.lock:
            state.deco_log.append(path)
        with lock:
            data = cache.get(("vfx", path))
        if data is None:
            data = sheet_png(path)
            with lock:
                cache[("vfx", path)] = data
        return data

    def serve_vfx(req):
        data = vfx_art(urllib.parse.urlsplit(req.path).path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    router.add_prefix("GET", VFX, serve_vfx)
    add_batch_filler(router, lambda target: vfx_art(urllib.parse.urlsplit(target).path)
                     if target.startswith(VFX) else None)
    router.add_prefix("GET", HOLE_ART, serve_hole_art)
    router.add("GET", GOLD_ICON, serve_hole_art)
    add_batch_filler(router, lambda target: hole_art(urllib.parse.urlsplit(target).path))
    register_horcrux(state)
    register_horcrux_controls(router, state)
    register_nucleus(state)
    register_nucleus_controls(router, state)
    register_mount(router, state)
    register_vestiario(router, state)


# ---- the decoration panel ----

SLOT_LABELS = {1: "Alma-Coroa", 2: "Alma-Luz", 3: "Alma-Marca", 4: "Alma-Matriz"}
SHOW_CALLS = ("activeDecoShow", "equipDecoShow", "equipOffDecoShow", "showDecoShow", "hideDecoShow",
              "changeShowLvl")
HOLE_CALLS = ("addDecoHoleLevel", "addDecoHoleLevelTenTimes")
LIST_CALLS = ("runeSet", "runeRemove", "arrangeRuneBag", "runeUpLvl", "runeResolve", "makeMysTre",
              "addLimitMakeTimes", "mysTreObjResolve", "exchangeRune")


def _decoration(did, slot, name, owned, price, code):
    """One decoration; its layer codes are the same effect at every level."""
    d = {"id": did, "position": slot, "name": name, "iconCode": "20801%08d" % did, "owned": owned,
         "equipped": False, "showLvl": 1, "maxShowLvl": 3, "activeGold": price, "suitId": 1 if slot <= 2 else 0,
         "bonusText": "Vida +%d<br/>Ataque <b>+%d</b>" % (100 * did, 10 * did), "resCode": code}
    return d


HOLE_TOP = 60
RING_OPENS_AT = (5, 10, 15, 20, 25, 30, 40, 50)
HOLE_COST_MITHRIL, HOLE_COST_SILVER, HOLE_COST_GOLD = 400, 100, 50


RUNE_NAMES = {"finalHp": "Runa da Vida", "finalAttack": "Runa da Forca", "finalMAttack": "Runa da Magia",
              "finalSpeed": "Runa do Vento"}


def _rune(rid, level, key, value, quality):
    return {"id": rid, "name": RUNE_NAMES.get(key, "Runa"), "level": level, "quality": quality,
            "iconCode": "20801%08d" % rid, "props": {key: value}, "exp": 10 * level, "upExp": 100 * level}


def _hole_props(level):
    return {"finalHp": 40 * level, "finalAttack": 6 * level, "finalMAttack": 6 * level, "finalSpeed": level // 5}


def _holes_doc(m):
    """The hole tab's members: the purse and the four holes with their next step."""
    slots = []
    for pos in (1, 2, 3, 4):
        level = m["holes"].get(str(pos), 0)
        hole = {"position": pos, "level": level, "label": SLOT_LABELS[pos], "props": _hole_props(level),
                "showLvlUnlocked": 1 + (level >= 30) + (level >= 50), "terminal": level >= HOLE_TOP}
        if level < HOLE_TOP:
            hole["next"] = {"props": _hole_props(level + 1), "costMithril": HOLE_COST_MITHRIL,
                            "costSilver": HOLE_COST_SILVER, "costGold": HOLE_COST_GOLD, "rate": 60}
        slots.append(hole)
    return {"mithril": m["mithril"], "silver": m["silver"], "gold": m["gold"], "slots": slots}


def _runes_doc(m):
    positions = [{"position": int(hole), "slots": [{"rune": datacopy.deepcopy(r)} if r else {} for r in ring]}
                 for hole, ring in sorted(m["ring"].items())]
    return {"exp": m["runeExp"], "positions": positions, "bags": {side: {"runes": datacopy.deepcopy(bag)} for side, bag in m["bags"].items()}}


def _horcrux_model():
    items = [
        _decoration(1, 1, "Coroa Solar", True, 0, "7100001"),
        _decoration(5, 1, "Coroa Lunar", False, 800, "7100005"),
        _decoration(2, 2, "Luz Dourada", True, 0, "7100002"),
        _decoration(6, 2, "Luz Celeste", True, 0, "7100006"),
        _decoration(3, 3, "Marca Rubra", True, 0, "7100003"),
        _decoration(4, 4, "Matriz Antiga", True, 0, "7100004"),
        _decoration(8, 4, "Matriz Nova", False, 500, "7100008"),
    ]
    model = {"items": items, "show": {1: True, 2: True, 3: False, 4: True}, "levels": {1: 1, 2: 1, 3: 1, 4: 1},
             "worn": {1: 1, 2: 2, 3: 0, 4: 4}, "holes": {"1": 4, "2": 12, "3": 0, "4": 57}, "gold": 1000,
             "mithril": 300, "silver": 5000, "runeExp": 250, "maxShowLvl": 3,
             "ring": {hole: [None] * 16 for hole in ("1", "2", "3", "4")},
             "bags": {"cha": [_rune(11, 3, "finalHp", 120, 3), _rune(12, 1, "finalAttack", 15, 4),
                              _rune(13, 2, "finalSpeed", 4, 2)],
                      "pet": [_rune(21, 2, "finalMAttack", 18, 5)]},
             "bonusText": "Bonus geral <br/> das almas",
             "suits": [{"suitId": 1, "name": "Aurora", "totalPieces": 0, "ownedPieces": 2, "complete": False,
                        "pieces": [{"label": "Alma-Coroa", "active": True}, {"label": "Alma-Luz", "active": True},
                                   {"label": "Alma-Marca", "active": False}],
                        "bonusText": "Defesa +5%", "linkSuitName": "", "linkBonusText": ""}],
             "mystre": {"album": {"owned": 37, "total": 720,
                                  "categories": [{"kind": 1, "name": "Reliquias", "owned": 12, "total": 60},
                                                 {"kind": 2, "name": "Armas", "owned": 25, "total": 120},
                                                 {"kind": 3, "name": "Joias", "owned": 0, "total": 90}]},
                        "bonusText": "Vida +120<br/>Ataque Fisico +15",
                        "proficiency": [{"level": 1, "unlocked": True, "value": 40, "need": 100},
                                        {"level": 2, "unlocked": False, "value": 0, "need": 300}],
                        "recipes": [{"level": 1, "kind": 31, "name": "<b>Anel</b> da Aurora", "learned": True},
                                    {"level": 1, "kind": 32, "name": "Elmo Antigo", "learned": False}],
                        "makesLeft": 2, "makesDaily": 10, "extraCost": 20, "maxClass": 1, "mithril": 1234567,
                        "bag": [_mystery_item(901, 41, "Bracelete Velho", 4, False)],
                        "chips": [{"num": 3, "rune": _rune(51, 1, "finalAttack", 10, 3)},
                                  {"num": 12, "rune": _rune(52, 1, "finalHp", 90, 4)}]}}
    return model


def _mystery_item(iid, kind, name, level, novo=True):
    return {"id": iid, "kind": kind, "name": name, "level": level, "iconCode": "20802%08d" % kind, "novo": novo}


def _horcrux_doc(m):
    items = []
    for d in m["items"]:
        out = datacopy.deepcopy(d)
        out["equipped"] = m["worn"].get(d["position"]) == d["id"]
        if out["equipped"]:
            out["showLvl"] = m["levels"][d["position"]]
        items.append(out)
    slots = []
    for pos in (1, 2, 3, 4):
        did = m["worn"].get(pos, 0)
        item = next((i for i in items if i["id"] == did), None)
        slots.append({"position": pos, "label": SLOT_LABELS[pos], "did": str(did), "item": item,
                      "isShow": bool(did) and m["show"].get(pos, False), "showLvl": m["levels"].get(pos, 1),
                      "showLvlCap": 3})
    return {"items": items, "slots": slots, "maxShowLvl": m["maxShowLvl"], "bonusText": m["bonusText"],
            "suits": datacopy.deepcopy(m["suits"]), "holes": _holes_doc(m), "runes": _runes_doc(m), "gold": m["gold"],
            "mystre": datacopy.deepcopy(m["mystre"])}


def register_horcrux(state):
    _before = set(getattr(state, "rpc_methods", {}))
    with state.lock:
        state.horcrux = {"chars": {}, "calls": []}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def model(cid):
        return state.horcrux["chars"].setdefault(cid, _horcrux_model())

    def fail(text):
        return {"ok": False, "result": {"message": text}}

    def strings(args, n):
        """The n values after the leading null when all are strings, else None."""
        if not isinstance(args, list) or len(args) < n + 1 or args[0] is not None:
            return None
        values = args[1:]
        if not all(isinstance(v, str) for v in values):
            return None
        return values

    def digits(text):
        return int(text) if text.isdigit() else -1

    def show_call(method, m, values):
        did, slot = digits(values[0]), digits(values[1])
        item = next((i for i in m["items"] if i["id"] == did), None)
        if method == "activeDecoShow":
            if item is None:
                return fail("Horcrux desconhecido.")
            if not item["owned"]:
                if m["gold"] < item["activeGold"]:
                    return fail("Ouro insuficiente.")
                m["gold"] -= item["activeGold"]
                item["owned"] = True
            return {"ok": True, "result": {}}
        if method == "equipDecoShow":
            if item is None or not item["owned"] or item["position"] != slot:
                return fail("Ative este Horcrux primeiro.")
            m["worn"][slot] = did
            m["show"][slot] = True
            return {"ok": True, "result": {}}
        if slot not in (1, 2, 3, 4):
            return fail("Espaco invalido.")
        if method == "equipOffDecoShow":
            m["worn"][slot] = 0
            return {"ok": True, "result": {}}
        if m["worn"].get(slot) != did or did <= 0:
            return fail("Nada equipado neste espaco.")
        if method in ("showDecoShow", "hideDecoShow"):
            m["show"][slot] = method == "showDecoShow"
            return {"ok": True, "result": {}}
        level = digits(values[2]) if len(values) > 2 else -1
        if not 1 <= level <= 3:
            return fail("Nivel invalido.")
        m["levels"][slot] = level
        return {"ok": True, "result": {}}

    def hole_call(method, m, values):
        hole = values[0] if values else ""
        if hole not in m["holes"] or len(values) > 2 or (len(values) == 2 and values[1] != "gold"):
            return fail("argumentos invalidos")
        times = 10 if method.endswith("TenTimes") else 1
        times = min(times, HOLE_TOP - m["holes"][hole])
        if times <= 0:
            return fail("Nivel maximo atingido.")
        purse, cost = ("gold", HOLE_COST_GOLD) if len(values) == 2 else ("mithril", HOLE_COST_MITHRIL)
        if m[purse] < cost * times or m["silver"] < HOLE_COST_SILVER * times:
            return fail("Ouro insuficiente." if purse == "gold" else "Mithril insuficiente.")
        m[purse] -= cost * times
        m["silver"] -= HOLE_COST_SILVER * times
        m["holes"][hole] += times
        return {"ok": True, "result": {"message": "Terra melhorada."}}

    def rune_call(method, m, values):
        """runeSet [pick, slot, side, hole] / runeRemove [slot, "0", side, hole]: the
        slot (1..16) must be of the side (odd: character "0", even: pet "1")."""
        if len(values) != 4 or not all(v.isdigit() for v in values):
            return fail("argumentos invalidos")
        pick, slot = (int(values[0]), int(values[1])) if method == "runeSet" else (-1, int(values[0]))
        side, hole = values[2], values[3]
        bag = m["bags"].get("cha" if side == "0" else "pet" if side == "1" else "")
        ring = m["ring"].get(hole)
        if bag is None or ring is None or not 1 <= slot <= 16 or (slot % 2 == 1) != (side == "0"):
            return fail("argumentos invalidos")
        if int(m["holes"][hole]) < RING_OPENS_AT[(slot - 1) // 2]:
            return fail("Espaco fechado.")
        old = ring[slot - 1]
        if method == "runeRemove":
            if old is None:
                return fail("Espaco vazio.")
            ring[slot - 1] = None
            bag.append(old)
            return {"ok": True, "result": {"message": "Runa retirada."}}
        if not 0 <= pick < len(bag):
            return fail("Runa desconhecida.")
        ring[slot - 1] = bag.pop(pick)
        if old is not None:
            bag.append(old)
        return {"ok": True, "result": {"message": "Runa encaixada."}}

    def make_call(mystre, values):
        if len(values) != 2 or not all(v.isdigit() for v in values):
            return fail("argumentos invalidos")
        recipe = next((r for r in mystre["recipes"] if str(r["kind"]) == values[0] and str(r["level"]) == values[1]),
                      None)
        if recipe is None or not recipe["learned"]:
            return fail("Receita trancada.")
        if mystre["makesLeft"] <= 0:
            return fail("Sem construcoes hoje.")
        mystre["makesLeft"] -= 1
        mystre["nextId"] = mystre.get("nextId", 900) + 1
        mystre["bag"].append(_mystery_item(mystre["nextId"], recipe["kind"], recipe["name"], recipe["level"]))
        return {"ok": True, "result": {"message": "Item construido."}}

    def resolve_call(m, values):
        """The marked bag cells (distinct digits inside the bag) break down: an
        item of class 1-3 into a character rune, 4-6 into fragments."""
        mystre = m["mystre"]
        cells = [digits(v) for v in values]
        if not cells or len(set(cells)) != len(cells) or not all(0 <= c < len(mystre["bag"]) for c in cells):
            return fail("argumentos invalidos")
        for c in sorted(cells, reverse=True):
            thing = mystre["bag"].pop(c)
            if thing.get("level", 1) <= 3:
                m["bags"]["cha"].append(_rune(thing["id"], 1, "finalHp", 40, 2))
            else:
                mystre["chips"][0]["num"] += 5
        return {"ok": True, "result": {"message": "Misterio decomposto."}}

    def exchange_call(m):
        mystre = m["mystre"]
        total = sum(c["num"] for c in mystre["chips"])
        if total <= 0:
            return fail("Sem fragmentos.")
        for c in mystre["chips"]:
            for _ in range(c["num"] // 10):
                m["bags"]["cha"].append(datacopy.deepcopy(c["rune"]))
            c["num"] = c["num"] % 10
        return {"ok": True, "result": {"message": "Fragmentos resgatados."}}

    def answer(method):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.horcrux["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                m = model(cid)
                if method == "initDecoratePanel":
                    return {"ok": True, "result": _horcrux_doc(m)}
                need = 3 if method == "changeShowLvl" else 2 if method in SHOW_CALLS else 0
                values = strings(args, need)
                if values is None:
                    return fail("argumentos invalidos")
                if method in SHOW_CALLS:
                    return show_call(method, m, values)
                if method in HOLE_CALLS:
                    return hole_call(method, m, values)
                if method in ("runeSet", "runeRemove"):
                    return rune_call(method, m, values)
                if method == "makeMysTre":
                    return make_call(m["mystre"], values)
                if method == "mysTreObjResolve":
                    return resolve_call(m, values)
                if method == "exchangeRune":
                    return exchange_call(m)
                return {"ok": True, "result": {}}
        state.rpc_methods[method] = handler

    for method in ("initDecoratePanel",) + SHOW_CALLS + HOLE_CALLS + LIST_CALLS:
        answer(method)
    # The window's currencies are the purse's (account.py).
    account.tie(state, account.methods_since(state, _before), model, {"gold": "gold", "silver": "money"})


def register_horcrux_controls(router, state):
    def c_log(st, cmd):
        with state.lock:
            return _service.JsonText({"calls": state.horcrux["calls"]})

    def c_set(st, cmd):
        with state.lock:
            cid = cmd.get("cid", 101)
            m = state.horcrux["chars"].setdefault(cid, _horcrux_model())
            for k, v in (cmd.get("data") or {}).items():
                m[k] = v
        return {"ok": True}

    def c_reset(st, cmd):
        with state.lock:
            state.horcrux = {"chars": {}, "calls": []}
        return {"ok": True}

    router.add_control("horcrux-log", c_log)
    router.add_control("horcrux-set", c_set)
    router.add_control("horcrux-reset", c_reset)


# ---- the nucleus panel ----

NUCLEUS_CALLS = ("initNucleusPanel", "initNucleusScrolls", "initNucleusFort", "buyNucleus", "equipNucleus",
                 "equipOffNucleus", "buyNucleusScroll", "toggleNucleusScroll", "nucleusFortGrow")


def _nucleus_model():
    def core(cid, name, category, attr, kind, owned, price):
        return {"id": cid, "name": name, "categoryKey": category, "attributeKey": attr, "core": kind,
                "owned": owned, "equipped": False, "price": price}
    return {
        "cores": [core(1, "Sol Nascente", "solar", "strength", "attribute-sun", True, 0),
                  core(2, "Sol Poente", "solar", "vitality", "attribute-sun", False, 300),
                  core(3, "Aura Viva", "aura-farmer", "wisdom", "super-aura", False, 0),
                  core(4, "Ceifa", "reaper", "black", "reaper-orbit", False, 500),
                  core(5, "Cancao", "music", "intelligence", "music-orbit", True, 0)],
        "active": 0, "gold": 1000, "grade": 3,
        # A scroll's "icon" is its picture's path: a skill icon's.
        "scrolls": [{"key": "cleanse", "name": "Purificacao", "short": "Remove um efeito", "price": 0,
                     "icon": "/icon/skill/SKILL_NORMAL_000011.png", "owned": True, "on": True},
                    {"key": "patk", "name": "Furia", "short": "Ataque +8%", "price": 120,
                     "icon": "/icon/skill/SKILL_NORMAL_000031.png", "owned": False, "on": False}],
    }


def _nucleus_doc(m):
    items = []
    for c in m["cores"]:
        out = datacopy.deepcopy(c)
        out["equipped"] = out["active"] = c["id"] == m["active"]
        items.append(out)
    return {"items": items, "activeId": m["active"], "gold": m["gold"]}


def _nucleus_fort(m):
    g = m["grade"]
    return {"grade": g, "maxGrade": 50, "pts": g * 100 + 40, "prevPts": g * 100, "nextPts": g * 100 + 100,
            "bonus": g * 5, "perGrade": 5, "costIntensive": 10, "costAdvanced": 200}


def register_nucleus(state):
    _before = set(getattr(state, "rpc_methods", {}))
    with state.lock:
        state.nucleus = {"chars": {}, "calls": []}

    def model(cid):
        return state.nucleus["chars"].setdefault(cid, _nucleus_model())

    def fail(text):
        return {"ok": False, "result": {"message": text}}

    def call(method, m, args):
        a1, a2 = sessions.nth_arg(args, 1), sessions.nth_arg(args, 2)
        if method == "initNucleusPanel":
            return {"ok": True, "result": _nucleus_doc(m)}
        if method == "initNucleusScrolls":
            return {"ok": True, "result": {"scrolls": datacopy.deepcopy(m["scrolls"])}}
        if method == "initNucleusFort":
            return {"ok": True, "result": _nucleus_fort(m)}
        if method == "nucleusFortGrow":
            if a1 not in (1, 2) or isinstance(a1, bool):
                return fail("Opcao invalida.")
            cost = 200 if a1 == 2 else 10
            if m["gold"] < cost:
                return fail("Ouro insuficiente.")
            m["gold"] -= cost
            m["grade"] = min(50, m["grade"] + a1)
            return {"ok": True, "result": _nucleus_fort(m)}
        if method in ("buyNucleusScroll", "toggleNucleusScroll"):
            s = next((x for x in m["scrolls"] if x["key"] == a1), None) if isinstance(a1, str) else None
            if s is None:
                return fail("Pergaminho desconhecido.")
            if method == "buyNucleusScroll":
                if not s["owned"]:
                    if m["gold"] < s["price"]:
                        return fail("Ouro insuficiente.")
                    m["gold"] -= s["price"]
                    s["owned"] = True
            else:
                s["on"] = not s["on"]
            return {"ok": True, "result": {"scrolls": datacopy.deepcopy(m["scrolls"])}}
        # buy, equip, remove: the id as decimal text and the attribute key
        if not isinstance(a1, str) or not a1.isdigit() or not isinstance(a2, str):
            return fail("argumentos invalidos")
        c = next((x for x in m["cores"] if x["id"] == int(a1)), None)
        if c is None:
            return fail("Nucleo desconhecido.")
        if method == "buyNucleus":
            if not c["owned"]:
                if m["gold"] < c["price"]:
                    return fail("Ouro insuficiente.")
                m["gold"] -= c["price"]
                c["owned"] = True
            m["active"] = c["id"]
        elif method == "equipNucleus":
            if not c["owned"]:
                return fail("Compre este Nucleo primeiro.")
            m["active"] = c["id"]
        else:
            m["active"] = 0
        return {"ok": True, "result": _nucleus_doc(m)}

    def answer(method):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.nucleus["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return call(method, model(cid), args)
        state.rpc_methods[method] = handler

    for method in NUCLEUS_CALLS:
        answer(method)
    # The window's currencies are the purse's (account.py).
    account.tie(state, account.methods_since(state, _before), model, {"gold": "gold"})


def register_nucleus_controls(router, state):
    def c_log(st, cmd):
        with state.lock:
            return _service.JsonText({"calls": state.nucleus["calls"]})

    router.add_control("nucleus-log", c_log)


# ---- the mount window ----

MOUNT_CALLS = ("beginMounting", "stopMounting", "addMountExp", "addMountUpExp", "renewMount")


def _mount_model():
    def skin(sid, name, owned, gold, icon, period=0):
        return {"id": sid, "name": name, "owned": 1 if owned else 0, "gold": gold, "iconCode": icon,
                "effectiveTime": period, "expireEpoch": 0, "resCode": 3060000000000 + sid,
                "flat": [100, 10, 10, 0, 0, 0], "pct": [0, 2, 2, 0, 0, 0]}
    return {"skins": [skin(31, "Lobo Cinzento", True, 0, "3060010000001"),
                      skin(32, "Tigre Real", False, 500, "3060020000001", 30),
                      skin(33, "Grifo Dourado", False, 1200, "3060010000001")],
            "equip": 31, "on": 0, "resCode": 0, "level": 12, "maxLevel": 100, "levelCap": 40,
            "exp": 5, "expNeed": 20, "levelStats": [1200, 80, 80, 60, 60, 2], "nextStats": [1250, 84, 84, 63, 63, 2],
            "dressFlat": [100, 10, 10, 0, 0, 0], "dressPct": [0, 2, 2, 0, 0, 0], "upLv": 2, "advMaxLevel": 10,
            "orderPct": [2, 2, 2, 1, 1, 0], "nextOrderPct": [4, 4, 4, 2, 2, 1], "orderIcon": "3060010000001",
            "nextOrderIcon": "3060020000001", "rate": 30, "rateMax": 100, "cost": 3, "costItem": 3805,
            "have3804": 25, "have3805": 4, "have6273": 0, "gold": 5000}


def register_mount(router, state):
    """The mount window's calls, kept per character; every call is recorded
    (control op "mount-log"). The character sheet's "getMountList" and
    "checkHaveMount" answer from this model:
        "getMountList"  [null]    -> the mount list
        "beginMounting" [id]      -> an owned appearance is ridden: "onMountOn" [{"cid", "resCode"}]
        "stopMounting"  [null]    -> on foot: "onMountOff" [{"cid"}]
        "addMountExp"   [1 | 2]   -> one or ten growth potions: 3 experience each, the first of a
                                     ten critical; {"addExp", "crits"} with the list
        "addMountUpExp" [null]    -> one evolution step for "cost" potions
        "renewMount"    [id]      -> buys (or renews) an appearance for its gold
    Arguments must be JSON integers (no leading null on the appearance
    calls); anything else fails with {"flag": false, "message"}."""
    _before = set(getattr(state, "rpc_methods", {}))
    with state.lock:
        state.mount = {"chars": {}, "calls": []}

    def model(cid):
        return state.mount["chars"].setdefault(cid, _mount_model())

    def listed(m):
        doc = datacopy.deepcopy(m)
        doc.pop("gold", None)
        return doc

    def fail(text):
        return {"ok": True, "result": {"flag": False, "message": text}}

    def events(out, *pairs):
        out["envelope"] = {"events": [{"name": n, "args": a} for n, a in pairs]}
        return out

    def integer(v):
        return isinstance(v, int) and not isinstance(v, bool)

    def call(method, cid, m, args):
        a0 = sessions.nth_arg(args, 0)
        skins = {x["id"]: x for x in m["skins"]}
        if method in ("beginMounting", "renewMount"):
            if not integer(a0) or a0 not in skins:
                return fail("Aparência desconhecida.")
            s = skins[a0]
            if method == "beginMounting":
                if not s["owned"]:
                    return fail("Aparência não obtida.")
                m["on"], m["equip"], m["resCode"] = 1, a0, s["resCode"]
                return events({"ok": True, "result": listed(m)},
                              ("onMountOn", [{"cid": cid, "resCode": str(s["resCode"])}]))
            if m["gold"] < s["gold"]:
                return fail("Ouro insuficiente.")
            m["gold"] -= s["gold"]
            s["owned"] = 1
            return {"ok": True, "result": dict(listed(m), message="Aparência obtida.")}
        if method == "stopMounting":
            m["on"], m["resCode"] = 0, 0
            return events({"ok": True, "result": listed(m)}, ("onMountOff", [{"cid": cid}]))
        if method == "addMountExp":
            if a0 not in (1, 2) or not integer(a0):
                return fail("Quantidade inválida.")
            n = 1 if a0 == 1 else 10
            if m["have3804"] < n:
                return fail("Faltam Poções de Crescimento das Montarias.")
            m["have3804"] -= n
            gained = 3 * n + (7 if n == 10 else 0)
            m["exp"] += gained
            while m["exp"] >= m["expNeed"] and m["level"] < m["levelCap"]:
                m["exp"] -= m["expNeed"]
                m["level"] += 1
            return {"ok": True, "result": dict(listed(m), addExp=gained, crits=1 if n == 10 else 0)}
        # addMountUpExp
        if m["upLv"] >= m["advMaxLevel"]:
            return fail("Ordem máxima alcançada.")
        if m["have3805"] < m["cost"]:
            return fail("Poções de evolução insuficientes.")
        m["have3805"] -= m["cost"]
        m["upLv"] += 1
        m["levelCap"] += 10
        return {"ok": True, "result": dict(listed(m), message="A montaria evoluiu!")}

    def answer(method):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.mount["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return call(method, cid, model(cid), args)
        state.rpc_methods[method] = handler

    for method in MOUNT_CALLS:
        answer(method)

    def list_of(cid):
        with state.lock:
            state.mount["calls"].append({"cid": cid, "method": "getMountList", "args": [None]})
            return listed(model(cid))

    # read by the character sheet's routes
    state.mount_list_of = list_of
    state.mount_owned = lambda cid: True

    def c_log(st, cmd):
        with state.lock:
            return _service.JsonText({"calls": state.mount["calls"]})

    router.add_control("mount-log", c_log)
    # The window's currencies are the purse's (account.py).
    account.tie(state, account.methods_since(state, _before), model, {"gold": "gold"})


# ---- the skin wardrobe ----

VESTIARIO_CALLS = ("getVestiarioData", "unlockVestiarioSkin", "applyVestiarioSkin", "applyVestiarioPetSkin",
                   "activateVestiarioBuff")


def _vestiario_model():
    def look(tid, name, lvl, owned=False, equipped=False, stars=0, points=0):
        return {"tid": tid, "name": name, "lvl": lvl, "iconCode": "img/star-on.png", "owned": owned,
                "equipped": equipped, "stars": stars, "points": points, "perStar": 1.5, "attrName": "Ataque"}

    def skin(gid, name, owned, temp=False, left=0, stars=0, points=0):
        return {"gid": gid, "name": name, "owned": owned, "temp": temp, "left": left, "resCode": "1037",
                "stars": stars, "points": points, "perStar": 3, "attrName": "Vida"}

    return {"weapons": [look(1, "Espada Longa", 10, True, True, 2, 120), look(2, "Sabre Rúnico", 40, stars=1, points=40),
                        look(3, "Lâmina do Vento", 70), look(4, "Montante Solar", 120)],
            "pet": {"skins": [skin(11, "Raposa Azul", True, stars=1, points=50),
                              skin(12, "Dragão de Jade", True, True, 90061), skin(13, "Fênix", False)],
                    "stars": 1, "maxStars": 15},
            "use": 0, "petUse": 0, "buffUntil": 0.0, "papel": 500, "ouro": 300, "level": 85}


def register_vestiario(router, state):
    with state.lock:
        state.vestiario = {"chars": {}, "calls": []}
    steps = [35, 95, 190, 310, 455]
    locked_text = "Ouro bloqueado: desbloqueie com a senha de segurança."

    def model(cid):
        return state.vestiario["chars"].setdefault(cid, _vestiario_model())

    def integer(v):
        return isinstance(v, int) and not isinstance(v, bool)

    def unlocked(cid):
        bag = getattr(state, "bag", None)
        if not bag or bag.get("password") is None:
            return True
        return any(c.get("method") == "unlockMoney" and c.get("cid") == cid and c.get("passwordOk") is True
                   for c in bag.get("calls", []))

    def next_step(points):
        return next((t for t in steps if points < t), 0)

    def document(m):
        weapons = []
        for w in m["weapons"]:
            e = dict(w, locked=m["level"] < w["lvl"], inUse=w["tid"] == m["use"] or (m["use"] == 0 and w["equipped"]),
                     next=next_step(w["points"]))
            weapons.append(e)
        skins = [dict(k, inUse=k["gid"] == m["petUse"], next=next_step(k["points"])) for k in m["pet"]["skins"]]
        stars = sum(w["stars"] for w in m["weapons"])
        return {"weapons": weapons,
                "pet": {"skins": skins, "stars": m["pet"]["stars"], "maxStars": m["pet"]["maxStars"],
                        "totals": [{"name": "Vida", "val": 3 * m["pet"]["stars"], "max": 30}]},
                "totals": [{"name": "Ataque", "val": 1.5 * stars, "max": 15}, {"name": "Defesa", "val": 0, "max": 15}],
                "stars": stars, "maxStars": 5 * len(weapons), "steps": steps,
                "buffLeft": max(0, int(m["buffUntil"] - time.time())), "buffCost": 30, "unlockCost": 100,
                "papel": m["papel"], "ouro": m["ouro"], "use": m["use"]}

    def fail(text):
        return {"ok": True, "result": {"flag": False, "msg": text}}

    def pushed(m, text=None):
        result = {"flag": True}
        if text:
            result["msg"] = text
        return {"ok": True, "result": result,
                "envelope": {"events": [{"name": "onVestiarioData", "args": [document(m)]}]}}

    def call(method, cid, m, args):
        a1, a2 = sessions.nth_arg(args, 1), sessions.nth_arg(args, 2)
        if method == "getVestiarioData":
            return pushed(m)
        if method == "activateVestiarioBuff":
            if m["buffUntil"] > time.time():
                return fail("A Bênção x2 já está ativa.")
            if not unlocked(cid):
                return fail(locked_text)
            if m["ouro"] < 30:
                return fail("Ouro insuficiente.")
            m["ouro"] -= 30
            m["buffUntil"] = time.time() + 3600
            return pushed(m, "Bênção x2 ativada.")
        if method == "unlockVestiarioSkin":
            look = next((w for w in m["weapons"] if integer(a1) and w["tid"] == a1), None)
            if look is None or a2 not in (1, 2) or not integer(a2):
                return fail("Argumentos inválidos.")
            if look["owned"]:
                return fail("Visual já desbloqueado.")
            if a2 == 2 and not unlocked(cid):
                return fail(locked_text)
            purse = "papel" if a2 == 1 else "ouro"
            if m[purse] < 100:
                return fail("Saldo insuficiente.")
            m[purse] -= 100
            look["owned"] = True
            return pushed(m, "Visual desbloqueado.")
        if method == "applyVestiarioSkin":
            if not integer(a1):
                return fail("Argumentos inválidos.")
            if a1 != 0 and not any(w["tid"] == a1 and w["owned"] and m["level"] >= w["lvl"] for w in m["weapons"]):
                return fail("Visual não disponível.")
            m["use"] = a1
            return pushed(m)
        # applyVestiarioPetSkin
        if not integer(a1):
            return fail("Argumentos inválidos.")
        if a1 != 0 and not any(k["gid"] == a1 and k["owned"] for k in m["pet"]["skins"]):
            return fail("Skin não ativa.")
        m["petUse"] = a1
        return pushed(m)

    def answer(method):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.vestiario["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return call(method, cid, model(cid), args)
        state.rpc_methods[method] = handler

    for method in VESTIARIO_CALLS:
        answer(method)
    # The wardrobe's gold and gold paper are the purse's (account.py).
    account.tie(state, VESTIARIO_CALLS, model, {"ouro": "gold", "papel": "goldBind"})

    def c_log(st, cmd):
        with state.lock:
            return _service.JsonText({"calls": state.vestiario["calls"]})

    router.add_control("vestiario-log", c_log)
