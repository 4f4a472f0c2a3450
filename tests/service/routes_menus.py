"""Menu-screen side data and music tracks of the fake game service.

    GET /api/server-stats   {"online", "serverTime", "world", "characters", "accounts"}
    GET /api/rankings       {"level": [{"nick", "cls", "value"}...], "money": [...]}
    GET /api/events         {"events": [...]}   (empty list unless set)
    GET /api/updates        {"updates": [...]}  (empty list unless set)
    GET /song/<name>.mp3    a track body of "songBytes" bytes (default 12000); the
                            demo's real track when demo_sound.py has one

Values read through state.values (POST /__control {"op": "set", ...}):
    "serverStats", "rankings", "events", "updates": replace a reply body (any JSON)
    "songBytes": size of every track body
Scripted rules ({"op": "script"}) still come first, for statuses and raw bodies.
"""

import sys

import account

import demo_sound

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

DEFAULTS = {
    "serverStats": {"online": 1234, "serverTime": "12:00", "world": "Mundo 1",
                    "characters": 56789, "accounts": 4321},
    "rankings": {
        # The world's top players of account.py, as the ranking lists them.
        "level": [{"nick": n, "cls": account.CLASS_NAMES[k], "value": v} for _, n, k, _, v in account.TOP_PLAYERS],
        "money": [{"nick": n, "cls": c, "value": v} for n, c, v in (
            ("Beatriz", "Atirador Mágico", 5000000000), ("Gonçalo", "Lutador Artista", 1234567),
            ("Marília", "Caçador Solar", 2500), ("Otávio", "Elfo Arqueiro", 999))],
    },
    "events": {"events": []},
    "updates": {"updates": []},
}


def register(router, state):
    def value(key, default):
        with state.lock:
            return state.values.get(key, default)

    def reply_of(key):
        def handler(req):
            return value(key, DEFAULTS[key])
        return handler

    router.add("GET", "/api/server-stats", reply_of("serverStats"))
    router.add("GET", "/api/rankings", reply_of("rankings"))
    router.add("GET", "/api/events", reply_of("events"))
    router.add("GET", "/api/updates", reply_of("updates"))

    def song(req):
        name = req.path[len("/song/"):]
        if not name.endswith(".mp3") or "/" in name or ".." in name:
            return Response(404, b"not found")
        real = demo_sound.song(name)
        if real is not None:
            return Response(200, real, content_type="audio/mpeg")
        size = int(value("songBytes", 12000))
        return Response(200, bytes((i * 7) & 0xFF for i in range(size)), content_type="audio/mpeg")

    router.add_prefix("GET", "/song/", song)
