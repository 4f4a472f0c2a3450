"""Map files of the fake service: the backgrounds and walkability masks that
the scenes of routes_game.py name (the world map's maps among them, worldmaps.py),
generated when the service starts or first asked for.

    GET /mapas/<id>.jpg     background picture (a PNG; decoders sniff the format)
    GET /mapas/<id>.bin     walkability mask, one bit per world unit (1 walkable, 0 blocked),
                            rows packed with no padding, the bit of (x, y) being bit
                            (i % 8) of byte i // 8 for i = y * width + x; width x height
                            as the scene's "collision" says

Control op (POST /__control):
    {"op": "map-files", "mapId"?: 1001, "background"?: MODE, "mask"?: MODE, "plaza"?: "rrggbb"}
        MODE "ok" (the generated file), "missing" (404) or "corrupt" (bytes that
        are not a picture, or a mask shorter than its size); "plaza" the colour
        of the background's middle third (PLAZA unless given)
    {"op": "map-log"}       {"log": ["GET /mapas/1001.jpg", ...]} in arrival order

Other modules ask state.map_size(map id) for a map's size in world units and
state.walkable(map id, x, y) whether its mask lets a player stand there.
"""

import struct
import sys
import threading
import zlib

import worldmaps

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

# Map id -> (background size in pixels, mask size in world units); the mask
# sizes match the "collision" members of the scenes.
MAPS = {1001: ((400, 300), (2000, 1500)), 1002: ((480, 320), (2400, 1600))}
MAPS.update({map_id: (worldmaps.background_size(map_id), worldmaps.world_size(map_id)) for map_id in worldmaps.MAPS})

# Colours the tests look for in a screenshot of the map.
FIELD = (40, 140, 70, 255)
PLAZA = (220, 190, 60, 255)


def png(width, height, pixel_at):
    rows = bytearray()
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            rows += bytes(pixel_at(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(rows)))
            + chunk(b"IEND", b""))


def _png_of_rows(width, height, rows):
    """The PNG of `rows` (each its filter byte and pixels), as png() makes it."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


# The files are pure functions of their sizes, colour and rectangles, and a
# service is asked for them again on every map entry: each is made once per
# process.
_made = {}
_made_lock = threading.Lock()


def _once(key, make):
    with _made_lock:
        data = _made.get(key)
    if data is None:
        data = make()
        with _made_lock:
            _made[key] = data
    return data


def background(width, height, plaza=PLAZA):
    """A FIELD picture whose middle third each way is `plaza`; built a row at
    a time (two kinds of row), the same bytes as png() of the per-pixel rule."""
    def make():
        field, middle = bytes(FIELD), bytes(plaza)
        a, b = width // 3, 2 * width // 3
        outer = b"\x00" + field * width
        inner = b"\x00" + field * a + middle * (b - a) + field * (width - b)
        rows = [inner if height // 3 <= y < 2 * height // 3 else outer for y in range(height)]
        return _png_of_rows(width, height, rows)
    return _once(("background", width, height, tuple(plaza)), make)


# The map a character enters when it signs in (routes_game.py).
FIRST_MAP = 1001


def prepare():
    """The first map's background, asked for by nearly every service that
    signs a character in, made once for all of them (a few milliseconds of
    compression each)."""
    (width, height), _ = MAPS[FIRST_MAP]
    background(width, height)


def _clear_bits(bits, start, end):
    """Clears bits start .. end - 1 (bit i is bit i % 8 of byte i // 8)."""
    if start >= end:
        return
    first, last = (start + 7) >> 3, end >> 3   # the whole bytes between
    if first > last:
        for i in range(start, end):
            bits[i >> 3] &= ~(1 << (i & 7)) & 0xFF
        return
    for i in range(start, first << 3):
        bits[i >> 3] &= ~(1 << (i & 7)) & 0xFF
    bits[first:last] = bytes(last - first)
    for i in range(last << 3, end):
        bits[i >> 3] &= ~(1 << (i & 7)) & 0xFF


def mask(width, height, blocked=()):
    # Walkable everywhere except a wall across the top tenth of the map and
    # the given rectangles.
    def make():
        bits = bytearray(b"\xff" * ((width * height + 7) // 8))
        rects = [(0, 0, width, height // 10)] + [tuple(r) for r in blocked]
        for x0, y0, x1, y1 in rects:
            x0, x1 = max(0, x0), min(width, x1)
            for y in range(max(0, y0), min(height, y1)):
                _clear_bits(bits, y * width + x0, y * width + x1)
        return bytes(bits)
    try:
        key = ("mask", width, height, tuple(tuple(r) for r in blocked))
        hash(key)
    except TypeError:
        return make()
    return _once(key, make)


def register(router, state):
    with state.lock:
        state.map_modes = {}   # (map id, "background" | "mask") -> mode
        state.map_plaza = {}   # map id -> the plaza's colour
        state.map_log = []

    def map_size(map_id):
        """The size of map `map_id` in world units, or None."""
        return MAPS[map_id][1] if map_id in MAPS else None

    def walkable(map_id, x, y):
        """Whether the mask of map `map_id` lets a player stand at x, y (the
        caller holds the lock)."""
        if map_id not in MAPS:
            return False
        width, height = MAPS[map_id][1]
        if not (0 <= x < width and height // 10 <= y < height):
            return False
        return not any(x0 <= x < x1 and y0 <= y < y1
                       for x0, y0, x1, y1 in getattr(state, "map_blocked", {}).get(map_id, ()))

    state.map_size, state.walkable = map_size, walkable

    def mode_of(map_id, kind):
        with state.lock:
            return state.map_modes.get((map_id, kind), "ok")

    def serve(req):
        with state.lock:
            state.map_log.append("GET " + req.path)
        name = req.path[len("/mapas/"):]
        stem, _, ext = name.partition(".")
        try:
            map_id = int(stem)
        except ValueError:
            return Response(404, b"not found")
        if map_id not in MAPS or ext not in ("jpg", "bin"):
            return Response(404, b"not found")
        (bw, bh), (mw, mh) = MAPS[map_id]
        kind = "background" if ext == "jpg" else "mask"
        mode = mode_of(map_id, kind)
        if mode == "missing":
            return Response(404, b"not found")
        if kind == "background":
            with state.lock:
                plaza = state.map_plaza.get(map_id, PLAZA)
            data = b"this is not a picture" if mode == "corrupt" else background(bw, bh, plaza)
        else:
            # Further blocked rectangles (x0, y0, x1, y1) per map id, set by
            # other modules (routes_moves.py) on the state as "map_blocked".
            with state.lock:
                blocked = list(getattr(state, "map_blocked", {}).get(map_id, ()))
            data = mask(mw, mh, blocked)
            if mode == "corrupt":
                data = data[: len(data) // 3]
        return Response(200, data, content_type="application/octet-stream")

    router.add_prefix("GET", "/mapas/", serve)

    def c_files(st, cmd):
        map_id = int(cmd.get("mapId", 1001))
        with state.lock:
            for kind in ("background", "mask"):
                if kind in cmd:
                    state.map_modes[(map_id, kind)] = str(cmd[kind])
            if "plaza" in cmd:
                rgb = int(str(cmd["plaza"]).lstrip("#"), 16)
                state.map_plaza[map_id] = ((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255)
        return {"ok": True}

    def c_log(st, cmd):
        with state.lock:
            return {"log": list(state.map_log)}

    router.add_control("map-files", c_files)
    router.add_control("map-log", c_log)
