"""Generated sprite sheets of the fake content server: one PNG per frame, made
when first asked for (Python standard library only) and kept in memory.

URLs served (the query, such as "?v=fashion-run-walkcycle-v11" or the wing
renderer's "?wingRenderer=legacy&...&frameWidth=360&frameHeight=380", is
accepted and, apart from the frame size, ignored):

    GET /fashion-motions/<dress>/<state>/<facing>/<frame>.png    dress frames, 200 x 200
    GET /weapon-bundles/<code>/<state>/<facing>/<frame>.png      weapon frames 200 x 200, or the
                                                                 size the query's frameWidth and
                                                                 frameHeight name (wings: 360 x 380)
    GET /corpo/<class>/<state>/<facing>/<frame>.png              body motion frames, 200 x 200, as
                                                                 the catalog's "motions" lists them
                                                                 (see body_motions below)

<state> is one of idle, walk, run, attack, hurt, defend, death, skill,
mountIdle; <facing> 0..7; <frame> 0 or more. Anything else answers 404.

How a frame is drawn, so that a pixel test can tell which frame of which
direction of which sheet landed where. Every frame is transparent except
one opaque rectangle (the figure) of one flat colour (R, G, B, 255):

    R = 40 + 25 * facing                  facing 0..7 -> 40, 65, ..., 215
    G = 20 + 2 * (frame % 118)            frame 0 -> 20, 1 -> 22, ... (frames past 117 wrap)
    B = KIND + 6 * STATE                  KIND: body 0, dress 64, weapon 128, wing 192;
                                          STATE: idle 0, walk 1, run 2, attack 3, hurt 4,
                                          defend 5, death 6, skill 7, mountIdle 8

decode(r, g, b) turns a colour back into (kind, state, facing, frame).

The figure's right-hand 10 pixels are white (255, 255, 255, 255): on screen
the white stripe is on the figure's right when the frame is drawn as is, and
on its left when the client mirrors it.

Figures, in frame pixels (left, top, right, bottom, right and bottom
exclusive), placed about the frames' anchor (midX 100, footY 150 for 200 x
200 frames; midX 178, footY 275 for the wing frames):

    body and dress    (70, 50, 130, 150)     a 60 x 100 upright box standing on footY
    weapon            (130, 80, 160, 140)    to the right of the body
    wing (360 x 380)  (118, 155, 238, 255)   a wide box behind the body's shoulders

At the highest quality ("quality" 2) the client boosts the colours of most
images (vividImage) and doubles small ones; at lower quality it halves
images of 360 pixels or more each way. Tests that read colours back should
run at quality 1 (the flat colours survive the halving) or decode with a
tolerance.

The same frames reach the client through the content server's batch
endpoint: entries of a batch reply that the content routes did not have
(404) and that name an art path are filled with the generated frame.

Control op (POST /__control):
    {"op": "art-log"}       {"log": ["/fashion-motions/...", ...]} art paths served, in order
    {"op": "art-missing", "prefix": P, "missing"?: true}
                            paths beginning with P answer 404 (false: served again)
"""

import struct
import sys
import threading
import urllib.parse
import zlib

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

from routes_content import encode_batch  # noqa: E402  (the batch reply format)

STATES = ["idle", "walk", "run", "attack", "hurt", "defend", "death", "skill", "mountIdle"]
KINDS = {"body": 0, "dress": 64, "weapon": 128, "wing": 192}
WHITE = (255, 255, 255, 255)

FIGURES = {
    "body": (70, 50, 130, 150),
    "dress": (70, 50, 130, 150),
    "weapon": (130, 80, 160, 140),
    "wing": (118, 155, 238, 255),
}


def colour(kind, state, facing, frame):
    """The figure colour (r, g, b, 255) of one frame."""
    return (40 + 25 * (facing & 7), 20 + 2 * (frame % 118), KINDS[kind] + 6 * STATES.index(state), 255)


def decode(r, g, b):
    """(kind, state, facing, frame % 118) of a figure colour, or None."""
    if (r - 40) % 25 or not 0 <= (r - 40) // 25 <= 7 or g < 20 or (g - 20) % 2:
        return None
    for kind, base in KINDS.items():
        if base <= b < base + 6 * len(STATES) and (b - base) % 6 == 0:
            return kind, STATES[(b - base) // 6], (r - 40) // 25, (g - 20) // 2
    return None


def body_motions(class_name, frames=None):
    """The "motions" object of a catalog entry whose every state and facing
    lists this module's body frames: {"idle": {"directions": {"0": [url, ...]}}}.
    `frames` maps a state to its frame count (default 4 for every state)."""
    counts = frames or {}
    motions = {}
    for state in STATES:
        n = counts.get(state, 4)
        motions[state] = {"directions": {
            str(f): ["/corpo/%s/%s/%d/%d.png" % (class_name, state, f, i) for i in range(n)] for f in range(8)}}
    return motions


def _png(width, height, rows):
    # The fastest compression: a test run asks for thousands of frames, and
    # at the default level their compression was a good part of what the
    # service spent; the pixels are the same at any level.
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 1))
            + chunk(b"IEND", b""))


def frame_png(kind, state, facing, frame, width=200, height=200):
    """One frame as PNG bytes: the figure of the kind in the frame's colour."""
    left, top, right, bottom = FIGURES[kind]
    right, bottom = min(right, width), min(bottom, height)
    clear = b"\x00\x00\x00\x00"
    stripe = max(0, min(10, right - left))
    figure = (b"\x00" + clear * left + bytes(colour(kind, state, facing, frame)) * (right - left - stripe)
              + bytes(WHITE) * stripe + clear * (width - right))
    empty = b"\x00" + clear * width
    rows = [figure if top <= y < bottom else empty for y in range(height)]
    return _png(width, height, rows)


def read_batch(body):
    """[(status, path, data)] of a batch reply ("QZB1"), or None."""
    try:
        if body[:4] != b"QZB1":
            return None
        count = struct.unpack_from("<I", body, 4)[0]
        at, out = 8, []
        for _ in range(count):
            status, n = struct.unpack_from("<II", body, at)
            path = body[at + 8:at + 8 + n].decode("utf-8")
            at += 8 + n
            size = struct.unpack_from("<I", body, at)[0]
            out.append((status, path, body[at + 4:at + 4 + size]))
            at += 4 + size
        return out
    except (struct.error, UnicodeDecodeError):
        return None


def fill_batch_reply(resp, art_of):
    """Fills the 404 entries of a batch reply with art_of(target) where that
    gives PNG bytes (not None)."""
    entries = read_batch(resp.body)
    if entries is None:
        return
    changed = False
    for i, (status, target, _data) in enumerate(entries):
        if status != 404:
            continue
        png = art_of(target)
        if png is not None:
            entries[i] = (200, target, png)
            changed = True
    if changed:
        resp.body = encode_batch(entries)


def add_batch_filler(router, art_of):
    """Fills the 404 entries of every content batch reply through art_of."""
    def fill_batch(req, resp):
        if req.method == "POST" and req.path == "/api/assets/batch" and resp.status == 200:
            fill_batch_reply(resp, art_of)

    router.add_after(fill_batch)


def _parse(path):
    """(kind, state, facing, frame) of an art path, or None."""
    parts = path.strip("/").split("/")
    if len(parts) != 5 or not parts[4].endswith(".png"):
        return None
    family, _code, state, facing, frame = parts
    kind = {"fashion-motions": "dress", "weapon-bundles": "weapon", "corpo": "body"}.get(family)
    try:
        facing, frame = int(facing), int(frame[:-4])
    except ValueError:
        return None
    if kind is None or state not in STATES or not 0 <= facing <= 7 or frame < 0:
        return None
    return kind, state, facing, frame


def register(router, state):
    lock = threading.Lock()
    cache = {}
    with state.lock:
        state.art_log = []
        state.art_missing = set()

    def size_of(query, default):
        try:
            return (max(1, min(1024, int(query.get("frameWidth", default[0])))),
                    max(1, min(1024, int(query.get("frameHeight", default[1])))))
        except ValueError:
            return default

    def art(path, query):
        """The PNG of an art path, or None (unknown or made missing)."""
        with state.lock:
            state.art_log.append(path)
            missing = any(path.startswith(p) for p in state.art_missing)
        parsed = _parse(path)
        if missing or parsed is None:
            return None
        kind, st, facing, frame = parsed
        width, height = size_of(query, (200, 200))
        if kind == "weapon" and "wingRenderer" in query:
            kind = "wing"
            width, height = size_of(query, (360, 380))
        key = (kind, st, facing, frame, width, height)
        with lock:
            data = cache.get(key)
        if data is None:
            data = frame_png(kind, st, facing, frame, width, height)
            with lock:
                cache[key] = data
        return data

    def serve(req):
        data = art(req.path, req.query)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    for prefix in ("/fashion-motions/", "/weapon-bundles/", "/corpo/"):
        router.add_prefix("GET", prefix, serve)

    def art_of_target(target):
        path, _, query = target.partition("?")
        return art(path, {k: v[0] for k, v in urllib.parse.parse_qs(query).items()})

    add_batch_filler(router, art_of_target)

    def c_log(st, cmd):
        with state.lock:
            return {"log": list(state.art_log)}

    def c_missing(st, cmd):
        prefix = str(cmd.get("prefix", ""))
        with state.lock:
            if cmd.get("missing", True):
                state.art_missing.add(prefix)
            else:
                state.art_missing.discard(prefix)
        return {"ok": True}

    router.add_control("art-log", c_log)
    router.add_control("art-missing", c_missing)
