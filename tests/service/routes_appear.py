"""Decoration effects of the fake service: the metadata and frames the
client's world drawing asks for.

    POST|GET /deco-effects/<code>/meta.json   {"frameCount": N}; N is the value
                                             "decoFrames" (op "set"), 6 unless set
    GET /deco-effects/<code>/<i>.png          frame i of the effect: a ring of
                                             one colour per code and frame
                                             inside a transparent 120 x 120
                                             picture (also in content batches)

Every request is recorded: control op "deco-log" answers {"log": [paths]}.
Codes that are not digits and frames past the count answer 404.
"""

import sys
import threading
import urllib.parse
import zlib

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
