"""NPCs, the portal and the placed objects of the fake service's map scenes,
with their images generated at test time.

    GET /npc-motions/<resCode>/<walk|idle>/<facing>/<frame>.png
        a 50 x 50 frame, transparent but for the body box x 10..39, y 5..44,
        filled with frame_colour(motion, facing, frame): every facing and
        frame of both cycles has its own colour
    GET /flash-hud/quest/<marker>_<frame>.png      55 x 28, marker_colour(marker, frame)
    GET /scene-object/<code>.png                   64 x 48, OBJECT_COLOURS[code]

The images are made on first request and kept with the content server's
files, so the batch route of routes_content.py serves them too.

NPC records reach the client as an "onCreateNpcs" push in the first poll
after the client entered a map or fetched a scene (SCENE_NPCS by map id, or
state.scene_npcs when a module set it: the local demo's town).
The scene descriptions of routes_game.py carry SCENE_OBJECTS.

Control op (POST /__control):
    {"op": "npc-frames", "resCode": R, "only": [0, 3]}   only these frames of
        R (both cycles, every facing) exist; the others answer 404.
        "only": null serves every frame again.
    {"op": "npc-frames", "resCode": R, "still": true}   every frame of R
        (both cycles, every facing) is frame 0's picture, so the NPC stands
        still in screenshots taken at any time; "still": false animates it
        again. Without "only" every frame is served.
"""

import json
import struct
import sys
import zlib

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

FRAME_SIZE = 50
BODY = (10, 5, 40, 45)  # left, top, right, bottom (exclusive)
MARKER_SIZE = (55, 28)
OBJECT_SIZE = (64, 48)

PORTAL_OBJECT = {"url": "/scene-object/2020040000005.png", "x": 1500, "y": 1100, "resCode": "2020040000005"}

SCENE_OBJECTS = {
    1001: [
        PORTAL_OBJECT,
        {"url": "/scene-object/2020020000000.png", "x": 200, "y": 1200, "resCode": "2020020000000", "alpha": 1},
        {"url": "/scene-object/2020010000007.png", "x": 1600, "y": 200, "resCode": "2020010000007", "dir": 1},
    ],
    1002: [
        {"url": "/scene-object/2020010000007.png", "x": 300, "y": 300, "resCode": "2020010000007"},
    ],
}

OBJECT_COLOURS = {
    "2020040000005": (90, 40, 160, 255),
    "2020020000000": (240, 200, 40, 255),
    "2020010000007": (30, 110, 40, 255),
}

SCENE_NPCS = {
    1001: {
        "501": {"nid": 501, "name": "Ferreiro Bruno", "resCode": "2060090000001", "x": 640, "y": 420,
                "posDir": 6, "npcType": 1},
        "502": {"nid": 502, "name": "Guarda", "resCode": "2060100000002", "x": 380, "y": 560,
                "posDir": 2, "npcType": 1},
        "503": {"nid": 503, "name": "Portal", "resCode": "2060090000094", "x": 1620, "y": 1200,
                "posDir": 0, "npcType": 3},
    },
    1002: {
        "601": {"nid": 601, "name": "Lenhadora", "resCode": "2060090000002", "x": 500, "y": 500,
                "posDir": 0, "npcType": 1},
    },
}


def frame_colour(motion, facing, frame):
    return (40 + 25 * facing, 10 + 9 * frame, 200 if motion == "walk" else 60, 255)


def marker_colour(marker, frame):
    return (250, 10 + 20 * frame, 60 * (marker - 100), 255)


def _png(width, height, row_of):
    raw = b"".join(b"\x00" + row_of(y) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def _solid(width, height, rgba):
    row = bytes(rgba) * width
    return _png(width, height, lambda y: row)


# The frames depend on motion, facing and frame only, not on the NPC: each
# is made once in a service and shared by every NPC that shows it (a map's
# three NPCs made some five hundred pictures).
_FRAMES = {}


def frame_png(motion, facing, frame):
    key = (motion, facing, frame)
    data = _FRAMES.get(key)
    if data is None:
        data = _FRAMES[key] = _frame_png(motion, facing, frame)
    return data


def _frame_png(motion, facing, frame):
    left, top, right, bottom = BODY
    clear = bytes(4)
    body = clear * left + bytes(frame_colour(motion, facing, frame)) * (right - left) + clear * (FRAME_SIZE - right)
    empty = clear * FRAME_SIZE
    return _png(FRAME_SIZE, FRAME_SIZE, lambda y: body if top <= y < bottom else empty)


def _frame_parts(path):
    # /npc-motions/<res>/<motion>/<facing>/<frame>.png
    parts = path[len("/npc-motions/"):].split("/")
    if len(parts) != 4 or parts[1] not in ("walk", "idle") or not parts[3].endswith(".png"):
        return None
    try:
        facing, frame = int(parts[2]), int(parts[3][:-4])
    except ValueError:
        return None
    limit = 15 if parts[1] == "walk" else 26
    if not (0 <= facing <= 7 and 0 <= frame < limit):
        return None
    return parts[0], parts[1], facing, frame


def register(router, state):
    with state.lock:
        state.npc_only = {}      # resCode -> set of frames served, when limited
        state.npc_still = set()  # resCodes whose every frame is frame 0's picture
        state.npc_pending = {}   # session token -> map id whose NPCs are still to be pushed

    def generated(path):
        """The bytes of a generated image, or None when nothing is there."""
        if path.startswith("/npc-motions/"):
            parts = _frame_parts(path)
            if parts is None:
                return None
            res, motion, facing, frame = parts
            with state.lock:
                only = state.npc_only.get(res)
                still = res in state.npc_still
            if only is not None and frame not in only:
                return None
            return frame_png(motion, facing, 0 if still else frame)
        if path.startswith("/flash-hud/quest/") and path.endswith(".png"):
            stem = path[len("/flash-hud/quest/"):-4]
            marker, _, frame = stem.partition("_")
            try:
                marker, frame = int(marker), int(frame)
            except ValueError:
                return None
            if marker not in (102, 103, 104) or not 0 <= frame < 10:
                return None
            return _solid(MARKER_SIZE[0], MARKER_SIZE[1], marker_colour(marker, frame))
        if path.startswith("/scene-object/") and path.endswith(".png"):
            colour = OBJECT_COLOURS.get(path[len("/scene-object/"):-4])
            return _solid(OBJECT_SIZE[0], OBJECT_SIZE[1], colour) if colour else None
        return None

    def publish(path):
        """Keeps a generated image among the content server's files."""
        files = getattr(state, "content_files", None)
        if files is None:
            return None
        with state.lock:
            if path in files:
                return files[path]["data"]
        data = generated(path)
        if data is not None:
            with state.lock:
                files[path] = {"data": data, "delayMs": 0, "gate": None}
        return data

    def serve(req):
        data = publish(req.path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    for prefix in ("/npc-motions/", "/flash-hud/quest/", "/scene-object/"):
        router.add_prefix("GET", prefix, serve)

    def before_batch(req):
        if req.method != "POST" or req.path != "/api/assets/batch":
            return None
        paths = (req.json({}) or {}).get("paths")
        for target in paths if isinstance(paths, list) else []:
            path = str(target).split("?", 1)[0]
            with state.lock:
                only = state.npc_only.get(path[len("/npc-motions/"):].split("/")[0]) \
                    if path.startswith("/npc-motions/") else None
                files = getattr(state, "content_files", {})
                stale = path in files and only is not None
                if stale:
                    files.pop(path, None)
            publish(path)
        return None

    router.add_filter(before_batch)

    def scene_npcs():
        # The local demo stands some of them elsewhere (routes_demo.py).
        return getattr(state, "scene_npcs", None) or SCENE_NPCS

    def token_of(req):
        return req.headers.get("Authorization") or ""

    def after(req, resp):
        # Tests script hostile replies on these paths: anything unexpected
        # leaves the reply as it is.
        try:
            add_npcs(req, resp)
        except (TypeError, ValueError, AttributeError, KeyError):
            pass

    def add_npcs(req, resp):
        if req.method != "POST" or resp.status != 200:
            return
        if req.path in ("/api/bootstrap/enter", "/api/bootstrap/scene"):
            try:
                body = json.loads(resp.body.decode("utf-8"))
            except ValueError:
                return
            scene = body.get("scene") if isinstance(body, dict) and body.get("ok") else None
            map_id = scene.get("mapId") if isinstance(scene, dict) else None
            # A town under another id (routes_game.py) has the town's NPCs.
            map_id = getattr(state, "town_aliases", {}).get(map_id, map_id) if isinstance(map_id, int) else map_id
            if isinstance(map_id, int) and not isinstance(map_id, bool) and map_id in scene_npcs():
                with state.lock:
                    state.npc_pending[token_of(req)] = map_id
        elif req.path == "/api/poll":
            with state.lock:
                map_id = state.npc_pending.pop(token_of(req), None)
            if map_id is None:
                return
            event = {"name": "onCreateNpcs", "args": [scene_npcs()[map_id]]}
            # The poll's own reply, untouched since: the event goes in at the
            # end of its list, the text a dump of the reply with it would
            # have, without reading back what may be megabytes of events.
            end = getattr(resp, "events_end", None)
            if end is not None and end[0] is resp.body:
                _, at, more = end
                resp.body = resp.body[:at] + ((", " if more else "") + json.dumps(event)).encode("utf-8") + resp.body[at:]
                return
            try:
                body = json.loads(resp.body.decode("utf-8"))
            except ValueError:
                return
            if not isinstance(body, dict):
                return
            envelope = body.setdefault("envelope", {})
            events = envelope.setdefault("events", []) if isinstance(envelope, dict) else None
            if not isinstance(events, list):
                return
            events.append(event)
            resp.body = json.dumps(body).encode("utf-8")
            resp.headers = [(k, v) for k, v in resp.headers if k.lower() != "content-length"]

    router.add_after(after)

    def c_frames(st, cmd):
        res = str(cmd.get("resCode", ""))
        only = cmd.get("only")
        with state.lock:
            if only is None:
                state.npc_only.pop(res, None)
            else:
                state.npc_only[res] = {int(f) for f in only}
            if cmd.get("still"):
                state.npc_still.add(res)
            else:
                state.npc_still.discard(res)
            files = getattr(state, "content_files", {})
            for path in [p for p in files if p.startswith("/npc-motions/" + res + "/")]:
                files.pop(path, None)
        return {"ok": True}

    router.add_control("npc-frames", c_frames)
