"""Generated art of the battle's special effects and motions, made at test
time (Python standard library only), each in flat colours a pixel check can
tell apart.

    GET /skill-effect/<sheet>_f<n>.png       fairy magic frames, sheets 7700..8199
        a frame of the sheet's size (bursts and impacts 320 x 400, bolts
        240 x 112 or 280 x 128) transparent but for a centred box (the middle
        half each way) of fairy_colour(sheet)
    GET /pet-fx/<code>/<group>_m/<name>/<j>.png    the special pet's attack frames
        100 x 100, transparent but for the box 25..74 each way, in
        pet_fx_colour(index of the sheet)
    GET /npc-motions/<res>/<motion>/<facing>/<frame>.png   for the battle
        motions run, attack, hurt, defend, death and skill of a numeric resource
        code (idle and walk are routes_npcs.py's): 50 x 50 like those, the body box x 10..39,
        y 5..44 in battle_motion_colour(motion, facing, frame)

The same images fill the 404 entries of a content batch reply.

Control op (POST /__control):
    {"op": "sprites-log"}    {"log": [paths served, in order]}
"""

import sys
import urllib.parse

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

from routes_art import add_batch_filler  # noqa: E402
from routes_npcs import _png  # noqa: E402  (one PNG writer for the generated art)

PET_FX_CODE = "2060100994101"
PET_FX_SHEETS = [
    "solo_contato/junto", "area_contato/atras", "area_contato/frente", "area_contato/no_alvo",
    "solo_distancia/1_lancamento", "solo_distancia/2_projetil", "solo_distancia/3_impacto",
    "area_distancia/atras", "area_distancia/frente", "area_distancia/no_alvo",
]
BATTLE_MOTIONS = ["run", "attack", "hurt", "defend", "death", "skill"]


def fairy_colour(sheet):
    """Front layers (sheet id ending in 5..9) are brighter in red."""
    base = sheet - 7700
    magic, kind, variant = base // 100, (base // 10) % 10, base % 10
    front = variant >= 5
    return (250 if front else 200, 30 + 40 * magic, 30 + 50 * kind + 10 * (variant % 5), 255)


def pet_fx_colour(index):
    return (20 + 20 * index, 230, 240 - 20 * index, 255)


def battle_motion_colour(motion, facing, frame):
    return (40 + 25 * facing, 10 + 9 * frame, 100 + 20 * BATTLE_MOTIONS.index(motion), 255)


def fairy_size(sheet):
    base = sheet - 7700
    magic, kind, variant = base // 100, (base // 10) % 10, base % 10
    if kind == 1:
        return (280, 128) if variant >= 2 or magic == 4 else (240, 112)
    return 320, 400


def box_png(width, height, box, colour):
    left, top, right, bottom = box
    clear = bytes(4)
    filled = clear * left + bytes(colour) * (right - left) + clear * (width - right)
    empty = clear * width
    return _png(width, height, lambda y: filled if top <= y < bottom else empty)


def art(path):
    """PNG bytes of one of this module's paths, or None."""
    if path.startswith("/skill-effect/") and path.endswith(".png"):
        sheet, sep, frame = path[len("/skill-effect/"):-4].partition("_f")
        try:
            sheet, frame = int(sheet), int(frame)
        except ValueError:
            return None
        if not sep or not 7700 <= sheet <= 8199 or frame < 1:
            return None
        w, h = fairy_size(sheet)
        return box_png(w, h, (w // 4, h // 4, w - w // 4, h - h // 4), fairy_colour(sheet))
    if path.startswith("/pet-fx/%s/" % PET_FX_CODE) and path.endswith(".png"):
        parts = path[len("/pet-fx/%s/" % PET_FX_CODE):-4].split("/")
        if len(parts) != 3 or not parts[0].endswith("_m"):
            return None
        name = parts[0][:-2] + "/" + parts[1]
        if name not in PET_FX_SHEETS or not parts[2].isdigit():
            return None
        return box_png(100, 100, (25, 25, 75, 75), pet_fx_colour(PET_FX_SHEETS.index(name)))
    if path.startswith("/npc-motions/") and path.endswith(".png"):
        parts = path[len("/npc-motions/"):-4].split("/")
        if (len(parts) != 4 or not parts[0].isdigit() or parts[1] not in BATTLE_MOTIONS or not parts[2].isdigit()
                or not parts[3].isdigit()):
            return None
        facing, frame = int(parts[2]), int(parts[3])
        if facing > 7 or frame > 40:
            return None
        return box_png(50, 50, (10, 5, 40, 45), battle_motion_colour(parts[1], facing, frame))
    return None


def register(router, state):
    with state.lock:
        state.sprites_log = []

    def serve(req):
        if req.method != "GET":
            return None
        data = art(req.path)
        if data is None:
            return None
        with state.lock:
            state.sprites_log.append(req.path)
        return Response(200, data, content_type="image/png")

    # A filter, so that the battle motions of a monster are found before the
    # NPC module's idle and walk frames answer 404 for them.
    router.add_filter(serve)

    def art_of_target(target):
        path = urllib.parse.unquote(target.partition("?")[0])
        png = art(path)
        if png is not None:
            with state.lock:
                state.sprites_log.append(path)
        return png

    add_batch_filler(router, art_of_target)

    def c_log(st, cmd):
        with state.lock:
            return {"log": list(state.sprites_log)}

    router.add_control("sprites-log", c_log)
