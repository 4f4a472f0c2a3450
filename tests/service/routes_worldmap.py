"""World map, transport and announcements of the fake service.

    POST /api/world-map/manifest    {"ok": true, "worldMap": {"mapsById": {...}}}: name, suggested
                                    level and sample monsters (with icons for some) of every map
                                    of the world map (worldmaps.py; 300 and 301 without a name);
                                    needs a live session like every game call
    GET /flash-hud/map-markers/<kind>.png
                                    NPC markers of the local map, generated: each kind has its
                                    own colour (MARKERS) so a screenshot tells them apart
    GET /flash-hud/topright_button_map.png, /res/barro-magico.png, /icon/monstro-<n>.png
                                    the world tab's icon, the alchemy icon and monster icons
    RPC "useTransport" [mapId, true, {"teamPrompt", "tollPrompt"}]
                                    a map the service has (routes_map.py's MAPS): moves the
                                    session there (as routes_game.py's game-map does; on a map
                                    of the world map to its worldmaps.arrival) and answers
                                    {"mapId"}; the next poll reports the map and its scene
                                    follows. Any other map: {"ok": false, "error": "Mapa
                                    inexistente."} and the player stays. A hold of routes_game.py
                                    ("game-rpc-hold") holds its reply as any RPC's

Control ops (POST /__control):
    {"op": "worldmap-manifest", "reply": VALUE}
                                    the body of every later manifest reply (any JSON, malformed
                                    shapes included); {"op": "worldmap-manifest"} restores the default
    {"op": "announce", "kind": "ban" | "alchemy" | "system", ...fields}
                                    queues the push the client turns into a banner: "onBanAnnounce"
                                    (characterName, reason, scope), "onAlchemyPrizeHighlight"
                                    (playerName, itemName, roundIndex, quantity, iconUrl) or
                                    "onSystemMidMsgOrNote" (message); delivered by the next poll
    {"op": "worldmap-log"}          {"manifests": n, "transports": [[mapId, ...args], ...]}
"""

import json
import sys
import sessions
import worldmaps

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response
json_response = _service.json_response

try:
    from routes_map import MAPS, png  # noqa: E402
except ImportError:  # loaded by path: the sibling module is found the same way
    import importlib.util
    import os
    _spec = importlib.util.spec_from_file_location(
        "routes_map_png", os.path.join(os.path.dirname(os.path.abspath(__file__)), "routes_map.py"))
    _mod = importlib.util.module_from_spec(_spec)
    _spec.loader.exec_module(_mod)
    png = _mod.png
    MAPS = _mod.MAPS

MANIFEST = {"worldMap": {"mapsById": {str(map_id): worldmaps.manifest_entry(map_id) for map_id in worldmaps.MAPS}}}

# Marker kind -> colour; quest_cantake is the quest marker.
MARKERS = {
    "dialogue": (240, 240, 240, 255),
    "trade": (240, 200, 40, 255),
    "mail": (60, 140, 240, 255),
    "treatment": (60, 220, 90, 255),
    "send": (200, 80, 240, 255),
    "quest_cantake": (255, 120, 20, 255),
}


def marker(colour, size=22):
    c = (size - 1) / 2.0

    def at(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d <= c - 2:
            return colour
        if d <= c:
            return (30, 20, 10, 255)
        return (0, 0, 0, 0)
    return png(size, size, at)


def register(router, state):
    with state.lock:
        state.worldmap = {"reply": None, "manifests": 0, "transports": []}

    def session_of(req):
        return sessions.session_of(state, req)

    def manifest(req):
        if session_of(req) is None:
            return json_response({"ok": False, "code": "session", "error": "Sessão expirada."}, status=401)
        with state.lock:
            state.worldmap["manifests"] += 1
            reply = state.worldmap["reply"]
        if reply is None:
            reply = dict(MANIFEST, ok=True)
        return Response(200, json.dumps(reply), content_type="application/json")

    def markers(req):
        name = req.path[len("/flash-hud/map-markers/"):]
        kind = name[:-4] if name.endswith(".png") else None
        if kind not in MARKERS:
            return Response(404, b"not found")
        return Response(200, marker(MARKERS[kind]), content_type="image/png")

    def tab_icon(req):
        return Response(200, marker((90, 170, 230, 255), 20), content_type="image/png")

    def alchemy_icon(req):
        return Response(200, marker((170, 110, 60, 255), 32), content_type="image/png")

    def monster_icon(req):
        return Response(200, marker((200, 60, 60, 255), 24), content_type="image/png")

    router.add("POST", "/api/world-map/manifest", manifest)
    router.add_prefix("GET", "/flash-hud/map-markers/", markers)
    router.add("GET", "/flash-hud/topright_button_map.png", tab_icon)
    router.add("GET", "/res/barro-magico.png", alchemy_icon)
    router.add_prefix("GET", "/icon/monstro-", monster_icon)

    def travel(sess, target):
        """Moves the session to map `target` when the service has it (the
        caller holds the lock); False for any other map."""
        if target is None or target not in MAPS:
            return False
        sess["mapId"] = target
        if target in getattr(state, "town_aliases", {}):
            sess["posX"], sess["posY"] = 500, 400  # the town's start point
        elif target in worldmaps.MAPS:
            sess["posX"], sess["posY"] = worldmaps.arrival(target)
        return True

    # Other modules' ways of travel land the same way.
    state.travel = travel

    # "useTransport" goes through the generic RPC route; a filter answers it
    # first so that the player really changes map.
    def transport_filter(req):
        if req.method != "POST" or req.path != "/api/rpc":
            return None
        body = req.json(None)
        if not isinstance(body, dict) or body.get("method") != "useTransport":
            return None
        sess = session_of(req)
        if sess is None:
            return None
        args = body.get("args")
        target = args[0] if isinstance(args, list) and args and isinstance(args[0], int) else None
        with state.lock:
            state.worldmap["transports"].append(args)
            known = travel(sess, target)
        game = getattr(state, "game", None)
        with state.lock:
            hold = game["holds"].get("useTransport") if game else None
        if hold is not None:
            hold.wait(20)  # hang guard: a test that never lets go
        if not known:
            return json_response({"ok": False, "error": "Mapa inexistente."})
        return json_response({"ok": True, "result": {"_result": [{"mapId": target}]}})

    router.add_filter(transport_filter)

    def c_manifest(st, cmd):
        with state.lock:
            state.worldmap["reply"] = cmd["reply"] if "reply" in cmd else None
        return {"ok": True}

    def c_announce(st, cmd):
        kind = cmd.get("kind", "system")
        fields = {k: v for k, v in cmd.items() if k not in ("op", "kind")}
        if kind == "ban":
            event = {"name": "onBanAnnounce", "args": [fields]}
        elif kind == "alchemy":
            event = {"name": "onAlchemyPrizeHighlight", "args": [fields]}
        else:
            event = {"name": "onSystemMidMsgOrNote", "args": [fields.get("message", "")]}
        with state.lock:
            game = getattr(state, "game", None)
            sessions = list(game["sessions"].values()) if game else []
            for sess in sessions:
                sess["events"].append(event)
        return {"ok": True, "sessions": len(sessions)}

    def c_log(st, cmd):
        with state.lock:
            return {"manifests": state.worldmap["manifests"], "transports": list(state.worldmap["transports"])}

    router.add_control("worldmap-manifest", c_manifest)
    router.add_control("announce", c_announce)
    router.add_control("worldmap-log", c_log)
