"""Gathering, harvest and mining of the fake game service.

The world animations' frames, made at test time (standard library only),
each kind in one flat colour of its own inside a transparent border, so a
picture of the scene tells which one is drawn and where:

    GET /skill-effect/herb_state_f<1..23>.png       70 x 104, HERB_COLOUR
    GET /skill-effect/fishing_state_f<1..24>.png    87 x 62,  FISHING_COLOUR
    GET /skill-effect/mining_pickaxe_f<1..9>.png    53 x 53,  PICKAXE_COLOUR
    GET /img/gather/luva.png                        the glove's icon (16 x 16)

The same frames fill batch replies of /api/assets/batch.

Remote calls (POST /api/rpc; each is recorded, see "gather-log"):
    "quitGatheringClinet" [null]        -> {"ok": true}
    "harvestCancel" [null, npcId]       -> {"ok": true}; the harvest at that NPC is over
    "onProductReady" [null, {"npcId", "gloveId", "manaPotId", "manaThreshold"}]
        at the mine of "mine-init" with the glove of "gather-glove": the products
        left (a number), and from then on one "onProduct" [left, quality] every
        "delay" seconds (the qualities of "qualities" in turn), then "onMineRemaining";
        with another glove "eg"; a dry mine "e"
    "onProductCancel" [null]            -> {"ok": true}; the run ends
"clickNpc" [null, nid] stays with routes_shops.py (it is recorded in "shops-log"); for the
harvest NPC of "gather-npc" the first click answers "onHarvestStart" {nid, secs, name}
and the next one (the harvest's completion) nothing, by turns; after a "harvestCancel"
the next click starts a harvest again.

Control ops (POST /__control):
    {"op": "gather-glove"}              character 101's bag holds the Luva de Coleta
                                        (instance 7001) at position 13
    {"op": "gather-npc", "nid"?: 6001, "x"?: 540, "y"?: 400, "secs"?: 4, "name"?: "Trigo"}
                                        the harvest NPC stands on map 1001 after the next entry
    {"op": "mine-init", "cid"?: 101, "nid"?: 6101, "num"?: 5, "delay"?: 1,
     "qualities"?: [0, 3, 1]}           pushes "productInit" for the mine
    {"op": "gather-log"}                {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "gather-reset"}              back to the start
The pushes of a gathering ("onGathering", "quitGathering", "onHarvestStart",
"onSceneHerb", ...) go out through "game-push".
"""

import datacopy
import json
import sys
import time
import urllib.parse

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

import sessions  # noqa: E402
from routes_art import _png, read_batch  # noqa: E402
from routes_content import encode_batch  # noqa: E402

HERB_COLOUR = (40, 220, 60)
FISHING_COLOUR = (40, 120, 240)
PICKAXE_COLOUR = (230, 60, 200)
GLOVE_COLOUR = (250, 200, 40)
BORDER = 4  # transparent pixels around each figure

KINDS = {
    "herb_state": (23, 70, 104, HERB_COLOUR),
    "fishing_state": (24, 87, 62, FISHING_COLOUR),
    "mining_pickaxe": (9, 53, 53, PICKAXE_COLOUR),
}

GLOVE = {"instanceId": 7001, "templateId": 21901, "name": "Luva de Coleta", "position": 13, "reqLevel": 10,
         "stackNum": 1, "iconUrl": "/img/gather/luva.png"}

MINE = {"iid": 31001, "iName": "Minério de Ferro", "iIcon": "", "iType": 601, "iStack": 99, "iTrade": 1,
        "iDesc": "Minério bruto das minas do norte.", "gloveQuality": 3, "gloveRate": 0.25}


def figure(width, height, colour):
    clear = b"\x00\x00\x00\x00"
    full = b"\x00" + clear * BORDER + bytes(colour + (255,)) * (width - 2 * BORDER) + clear * BORDER
    empty = b"\x00" + clear * width
    return _png(width, height, [full if BORDER <= y < height - BORDER else empty for y in range(height)])


def art_of(path):
    if path == "/img/gather/luva.png":
        return figure(16, 16, GLOVE_COLOUR)
    if not path.startswith("/skill-effect/") or not path.endswith(".png"):
        return None
    kind, sep, frame = path[len("/skill-effect/"):-4].rpartition("_f")
    if not sep or kind not in KINDS or not frame.isdigit():
        return None
    frames, width, height, colour = KINDS[kind]
    return figure(width, height, colour) if 1 <= int(frame) <= frames else None


def _fresh():
    return {"calls": [], "glove": False, "mines": {}, "runs": {}, "npc": None}


def register(router, state):
    with state.lock:
        state.gather = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def serve(req):
        data = art_of(req.path)
        return Response(200, data, content_type="image/png") if data else Response(404, b"not found")

    for kind in KINDS:
        router.add_prefix("GET", "/skill-effect/%s_f" % kind, serve)
    router.add("GET", "/img/gather/luva.png", serve)

    def fill_batch(req, resp):
        if req.method != "POST" or req.path != "/api/assets/batch" or resp.status != 200:
            return
        entries = read_batch(resp.body)
        if entries is None:
            return
        changed = False
        for i, (status, target, data) in enumerate(entries):
            png = art_of(urllib.parse.urlsplit(target).path)
            if png is not None:
                entries[i] = (200, target, png)
                changed = True
        if changed:
            resp.body = encode_batch(entries)

    router.add_after(fill_batch)

    installed = []

    def install(req):
        # Once every route module has registered: the bag's inventory gets the
        # glove when a test asked for it.
        if not installed:
            installed.append(True)
            bag_inventory = getattr(state, "bag_inventory", None)
            if bag_inventory is not None:
                def with_glove(sess):
                    inv = bag_inventory(sess)
                    with state.lock:
                        on = state.gather["glove"] and sess.get("char") == 101
                    if on and isinstance(inv, dict) and isinstance(inv.get("items"), list):
                        inv["items"].append(datacopy.deepcopy(GLOVE))
                    return inv
                state.bag_inventory = with_glove
            dialog = getattr(state, "npc_dialog_click", None)

            def click(sess, npc):
                with state.lock:
                    h = state.gather["npc"]
                    if h is None or npc != h["nid"]:
                        h = None
                    elif h["running"]:
                        h["running"] = False
                        return []
                    else:
                        h["running"] = True
                        return [{"name": "onHarvestStart",
                                 "args": [{"nid": h["nid"], "secs": h["secs"], "name": h["name"]}]}]
                return dialog(sess, npc) if dialog is not None else None
            state.npc_dialog_click = click
        deliver(req)
        return None

    def deliver(req):
        # Products of a running mine reach the player with the polls.
        if req.method != "POST" or req.path != "/api/poll":
            return
        sess = sessions.session_of(state, req)
        if sess is None:
            return
        with state.lock:
            run = state.gather["runs"].get(sess.get("char"))
            if run is None or time.time() < run["next"]:
                return
            mine = state.gather["mines"].get(run["nid"])
            if mine is None or mine["num"] <= 0:
                state.gather["runs"].pop(sess.get("char"), None)
                return
            mine["num"] -= 1
            quality = mine["qualities"][run["count"] % len(mine["qualities"])]
            run["count"] += 1
            run["next"] = time.time() + mine["delay"]
            sessions.push_event(sess, "onProduct", [mine["num"], quality])
            sessions.push_event(sess, "onMineRemaining", [{"npcId": run["nid"], "remaining": mine["num"]}])
            if mine["num"] <= 0:
                state.gather["runs"].pop(sess.get("char"), None)

    router.add_filter(install)

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.gather["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(cid, args)}
        state.rpc_methods[method] = handler

    def product_ready(cid, args):
        a = sessions.nth_arg(args, 1)
        if not isinstance(a, dict):
            return "e"
        mine = state.gather["mines"].get(a.get("npcId"))
        if mine is None or mine["num"] <= 0:
            return "e"
        if a.get("gloveId") != GLOVE["instanceId"]:
            return "eg"
        state.gather["runs"][cid] = {"nid": a.get("npcId"), "next": time.time() + mine["delay"], "count": 0}
        return mine["num"]

    def product_cancel(cid, args):
        state.gather["runs"].pop(cid, None)
        return {"ok": True}

    answer("quitGatheringClinet", lambda cid, args: {"ok": True})
    def harvest_cancel(cid, args):
        # A cancelled harvest is over: the NPC's next click starts another.
        h = state.gather["npc"]
        if h is not None and sessions.nth_arg(args, 1) == h["nid"]:
            h["running"] = False
        return {"ok": True}

    answer("harvestCancel", harvest_cancel)
    answer("onProductReady", product_ready)
    answer("onProductCancel", product_cancel)

    def c_glove(st, cmd):
        with st.lock:
            st.gather["glove"] = True
        return {"ok": True}

    def c_npc(st, cmd):
        with st.lock:
            st.gather["npc"] = {"nid": cmd.get("nid", 6001), "secs": cmd.get("secs", 4),
                                "name": cmd.get("name", "Trigo"), "running": False,
                                "record": {"nid": cmd.get("nid", 6001), "name": cmd.get("name", "Trigo"),
                                           "resCode": "2060090000001", "x": cmd.get("x", 540),
                                           "y": cmd.get("y", 400), "posDir": 2, "npcType": 1}}
        return {"ok": True}

    def npc_after_enter(req, resp):
        # After each successful map entry the harvest NPC joins the scene.
        if req.method != "POST" or resp.status != 200 or req.path != "/api/bootstrap/enter":
            return
        with state.lock:
            h = state.gather["npc"]
            npcs = {str(h["nid"]): datacopy.deepcopy(h["record"])} if h else None
        if npcs is None:
            return
        try:
            body = json.loads(resp.body.decode("utf-8"))
        except (ValueError, AttributeError):
            return
        sess = sessions.session_of(state, req) if isinstance(body, dict) and body.get("ok") else None
        if sess is not None:
            with state.lock:
                sessions.push_event(sess, "onCreateNpcs", [npcs])

    router.add_after(npc_after_enter)

    def c_mine(st, cmd):
        cid = cmd.get("cid", 101)
        nid = cmd.get("nid", 6101)
        with st.lock:
            st.gather["mines"][nid] = {"num": cmd.get("num", 5), "delay": cmd.get("delay", 1),
                                       "qualities": cmd.get("qualities") or [0]}
            payload = dict(MINE, nid=nid, num=cmd.get("num", 5), delay=cmd.get("delay", 1))
            for sess in sessions.sessions_of(st, cid):
                sessions.push_event(sess, "productInit", [datacopy.deepcopy(payload)])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return _service.JsonText({"calls": st.gather["calls"]})

    def c_reset(st, cmd):
        with st.lock:
            st.gather = _fresh()
        return {"ok": True}

    router.add_control("gather-glove", c_glove)
    router.add_control("gather-npc", c_npc)
    router.add_control("mine-init", c_mine)
    router.add_control("gather-log", c_log)
    router.add_control("gather-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")
