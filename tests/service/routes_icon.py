"""Generic icon art of the fake service: a picture for every icon path the
client makes of a resource code ("/icon/<folder>/<prefix><digits><ext>").

    GET /icon/<anything>   a 32 x 32 PNG, a square of one colour taken from the
                           path inside a darker frame, so two icons never look
                           alike by accident

Off in tests unless asked for, so that a missing icon still answers 404
there: value "iconArt" (op "set") switches it on; the local demo (QZ_DEMO_ART
set) has it on, with the demo's own pictures (routes_demo.py) where its
art has them. Exact paths and longer prefixes of other modules (the world
map's "/icon/monstro-") answer first.

The content server's batch ("POST /api/assets/batch") answers an "/icon/"
entry it holds no file for with what a single GET of that target gets, so
that icons fetched together show as those fetched one by one.
"""

import os
import sys
import zlib

from routes_art import add_batch_filler
from routes_content import make_png

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response
Request = _service.Request

# What register() reads of the service's environment (see fake_service.py).
REGISTER_ENVIRONMENT = ("QZ_DEMO_ART",)

SIZE = 32
FRAME = 3


def icon_colour(path):
    """An opaque colour taken from the path, never close to black or white."""
    h = zlib.crc32(path.encode("utf-8"))
    return (60 + (h & 0xFF) % 160, 60 + (h >> 8 & 0xFF) % 160, 60 + (h >> 16 & 0xFF) % 160, 255)


def icon_png(path):
    r, g, b, a = icon_colour(path)
    edge = (r // 2, g // 2, b // 2, a)
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            inner = FRAME <= x < SIZE - FRAME and FRAME <= y < SIZE - FRAME
            pixels.append((r, g, b, a) if inner else edge)
    return make_png(SIZE, SIZE, pixels)


def register(router, state):
    demo = bool(os.environ.get("QZ_DEMO_ART"))

    def serve(req):
        if not (demo or state.get("iconArt")):
            return Response(404, b"not found", content_type="text/plain")
        # The demo's own picture of the code when its art holds one.
        picture = getattr(state, "demo_icon", None) if demo else None
        if picture is not None:
            try:
                data = picture(req.path)
            except (OSError, ValueError):
                data = None
            if data is not None:
                return Response(200, data, content_type="image/png")
        return Response(200, icon_png(req.path), content_type="image/png")

    router.add_prefix("GET", "/icon/", serve)

    def icon_of_target(target):
        """The bytes a GET of an icon target answers with 200, else None."""
        path = target.split("?", 1)[0]
        if not path.startswith("/icon/"):
            return None
        handler = router.find("GET", path)
        if handler is None:
            return None
        try:
            resp = _service._as_response(handler(Request("GET", target, _service.Headers([]), b"", state)))
        except Exception:  # a broken handler fails its entry, never the whole batch
            _service.print_exc()
            return None
        return resp.body if resp.status == 200 else None

    add_batch_filler(router, icon_of_target)
