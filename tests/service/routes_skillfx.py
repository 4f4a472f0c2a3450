"""Generated frames of the battle's frame-sequence skill effects (the hits,
buffs, projectiles and full-screen effects of the effect tables), made at
test time with the Python standard library only.

    GET /skill-effect/<effect>_f<frame>.png     a 240 x 192 frame

for every effect id in EFFECTS (the fairy sheets 7700..8199 are not served
here). Each frame is transparent but for its figure, whose place depends on
the frame's parity so that the union of the frames differs from any one:

    odd frames    (60, 32) .. (200, 160)     left, top .. right, bottom (exclusive)
    even frames   (40, 32) .. (180, 152)
    union         (40, 32) .. (200, 160): centre (120, 96), bottom 160

The figure is one flat colour, frame_colour(effect, frame), except its
right-hand 24 columns, which are white: on screen the stripe is on the
right when the frame is drawn as is and on the left when it is mirrored.
Batch replies of /api/assets/batch get these frames filled in the same way.

Control op (POST /__control):
    {"op": "skillfx-log"}   -> {"log": [paths asked, in order]}
"""

import sys
import threading
import urllib.parse

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

from routes_art import _png  # noqa: E402  (the PNG writer)
from routes_content import encode_batch  # noqa: E402
from routes_art import read_batch  # noqa: E402

WIDTH, HEIGHT = 240, 192
STRIPE = 24
WHITE = (255, 255, 255, 255)

# The effects of the effect tables, plus 999 (an effect the tables do not list).
EFFECTS = {
    11, 32, 33, 309, 311, 320, 325, 329, 331, 332, 333, 334, 403, 404, 405, 407, 408, 411, 413, 414, 416, 417,
    418, 419, 420, 421, 422, 423, 424, 425, 426, 427, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 439, 440,
    441, 443, 444, 445, 446, 447, 448, 449, 451, 458, 459, 1320, 1331, 2215, 3251, 3312, 4181, 4182, 4183, 4184,
    4185, 4186, 4352, 8210, 8211, 8301, 8302, 8303, 8304, 8305, 8306, 8307, 8308, 10001, 10002, 10004, 10005,
    10006, 10007, 10009, 10012, 10013, 10014, 10015, 10016, 91013, 999,
}


def frame_colour(effect, frame):
    """The figure's colour (R, G, B) of one frame; tests compute the same."""
    return (40 + (effect * 53) % 180, 40 + (frame * 37) % 180, 40 + (effect * 11 + frame * 29) % 180)


def figure_box(frame):
    odd = frame % 2
    return (40 + 20 * odd, 32, 180 + 20 * odd, 152 + 8 * odd)


def frame_png(effect, frame):
    left, top, right, bottom = figure_box(frame)
    clear = b"\x00\x00\x00\x00"
    figure = (b"\x00" + clear * left + bytes(frame_colour(effect, frame) + (255,)) * (right - left - STRIPE)
              + bytes(WHITE) * STRIPE + clear * (WIDTH - right))
    empty = b"\x00" + clear * WIDTH
    return _png(WIDTH, HEIGHT, [figure if top <= y < bottom else empty for y in range(HEIGHT)])


def _parse(path):
    """(effect, frame) of a frame path this module serves, or None."""
    if not path.startswith("/skill-effect/") or not path.endswith(".png"):
        return None
    name = path[len("/skill-effect/"):-4]
    effect, sep, frame = name.partition("_f")
    try:
        effect, frame = int(effect), int(frame)
    except ValueError:
        return None
    if not sep or effect not in EFFECTS or frame < 1:
        return None
    return effect, frame


def register(router, state):
    lock = threading.Lock()
    cache = {}
    with state.lock:
        state.skillfx_log = []

    def art(path):
        parsed = _parse(path)
        if parsed is None:
            return None
        with state.lock:
            state.skillfx_log.append(path)
        with lock:
            data = cache.get(parsed)
        if data is None:
            data = frame_png(*parsed)
            with lock:
                cache[parsed] = data
        return data

    def serve(req):
        data = art(req.path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    # One prefix per effect, longer than any route of the whole folder.
    for effect in sorted(EFFECTS):
        router.add_prefix("GET", "/skill-effect/%d_f" % effect, serve)

    def fill_batch(req, resp):
        if req.method != "POST" or req.path != "/api/assets/batch" or resp.status != 200:
            return
        entries = read_batch(resp.body)
        if entries is None:
            return
        changed = False
        for i, (status, target, data) in enumerate(entries):
            png = art(urllib.parse.urlsplit(target).path)
            if png is not None:
                entries[i] = (200, target, png)
                changed = True
        if changed:
            resp.body = encode_batch(entries)

    router.add_after(fill_batch)

    def c_log(st, cmd):
        with state.lock:
            return {"log": list(state.skillfx_log)}

    router.add_control("skillfx-log", c_log)
