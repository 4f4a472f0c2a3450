"""Real-looking art for the local demo (scripts/run), off in tests.

When the environment variable QZ_DEMO_ART names a folder that demo_art.py
can read, this module answers, ahead of the generated test art:

    GET /mapas/<id>.jpg                       a grassland picture, half the map's size
    GET /api/bootstrap/catalog (any method)   the class catalog, its body frames below
    GET /demo/corpo/<class>/<m|f>/<state>/<facing>/<frame>.png
    GET /npc-motions/<code>/<motion>/<facing>/<frame>.png   townsfolk, and the creatures
                                              of the map and the fight (demo_art.CREATURES);
                                              the herb patch of Prado Florido a bush of its herb
    GET /demo/icone/<n>.png                   cell n of the source's item icon sheet
    GET /icon/skill/SKILL_NORMAL_<n>.png      the same cell, as a skill's or buff's icon code names it
    GET /icon/CRE_<serial>.wav                the icon of a pet (demo_art.PET_ICONS): its creature
    GET <a systems window tile's path>        a cell of the icon sheet (demo_art.SYSTEM_ICONS)
    GET <a mount's picture path>              a creature of the demo (demo_art.MOUNT_ICONS)
    GET /assets/ui/loading/loading_egg.png    the egg a figure shows while its body loads
    GET <an enhancing window's gem or crystal> a cell of the icon sheet (demo_art.FLASH_ICONS)
    GET <a hard-stone seal, obsidian or monster heart picture drawn at its own size>
                                              part of a cell, stretched and cut to its shape
                                              (demo_art.SHAPED_PICTURES)
    GET /assets/ui/adivinhacao/almas/<code>.png  a soul of the divination: a creature of the demo
    GET /fashion-motions/<dress>/<state>/<facing>/<frame>.png, /fashion-skins/<dress>.png
                                              an outfit: a class's look of the demo (demo_art.dress_look)
    GET /weapon-bundles/<code>/<state>/<facing>/<frame>.png   (not a flying mount) a clear frame:
                                              the demo's bodies hold their weapon themselves, and
                                              the art has no wings
    GET /deco-effects/<code>/<i>.png          a decoration's aura: a frame of a magic shield
                                              (demo_art.EFFECT_SHEETS)
    GET /flash-hud/awaken/sense<stage>_<step>.png  the awakening's stage: a creature (AWAKEN_STAGES)
    GET /scene-object/<code>.png              the map's placed objects (demo_art.SCENE_OBJECTS): tiles
    GET /skill-effect/<id>_f<n>.png           a frame-sequence effect (the HUD's life and mana
                                              gains, a skill's): a power animation of the art
                                              (demo_art.SKILL_EFFECTS)
    GET /flash-hud/pedra-dura/piece-<n>.png   the hard-stone seal's figure, piece by piece: a cut
                                              of a figure of the art (demo_art.SEAL_PIECES)
    GET /flash-hud/battle-ground.png          the fight's ground: a round of grass
    GET /flash-hud/battle-logo.png            the emblem on it: crossed swords, two shields
    GET <an interface picture the interface folder lacks>  a cell of the icon sheet
                                              (demo_art.UI_ICONS), a round of grass (ROUND_GROUNDS),
                                              a dimmed background (BACKDROPS)
    GET /splash/<class>-<gender>.jpg          a class's splash: a portrait of the art
    GET <a townsperson's or the hero's icon>  a portrait of the art (demo_art.PORTRAIT_CODES):
                                              the townspeople's dialogs and the hero's target card
    GET /icon/creature/PC_CRE_<serial>.png    a creature's icon (demo_art.CREATURE_ICON): the
                                              target cards of the fight's opponents and pets
    GET /update/manifest.json                 (unless a test set one) a manifest of an old build

Every "/icon/" path of a resource code gets a picture of the art
(demo_art.FlareArt.code_picture, served through routes_icon.py): for a
code that came in a reply beside a name, one matching a word of the name
(a creature for a boss or a pet, a gem, a rune, a crest, a chest); else
one of its folder's family; a code in the reply of a call of
demo_art.CODE_FAMILIES (the heraldry window's) one of that family (a
crest). Every pet whose icon shows a creature gets that creature's figure as
its "resCode" (PET_FIGURES), which its window's portrait shows. Every item of the bag, the bank, the shops,
the market and the trade whose name demo_art.ITEM_ICONS knows gets its picture ("iconUrl" and "iconPath")
in the replies that carry it; every skill and buff whose name
demo_art.SKILL_ICONS knows gets its picture's resource code as its
"iconCode", and so does every other object whose icon code makes no
picture path when its name names an item (demo_art.icon_cell_for_name).
The expeditions' pets, destinations and rewards sent without a picture get
the demo's (picture_expeditions), and every node of the pet talent board a
talent (demo_talents). The hotbar of
a character entering the first time holds DEMO_HOTBAR, a skill the character
has learned and an item of its bag (later entries the slots as the player
left them, routes_combatui.py), and the reply brings the skills document along, so that the skill's
picture shows there before the skills window was ever opened.

The townspeople of the demo's maps (routes_npcs.py) that no other module
answers for answer a click with their dialog (DEMO_NPC_INFOS): the guard
with his word and the patrol he will hand out later, the silver-pets man
with his room, the portal with its one place (Fortaleza Negra, where
choosing it takes the player through the world map's travel), so that every
one of them opens something. The guard and the silver-pets man stand in
sight of the start point at 800 x 600 and 1280 x 720, clear of the chat
(TOWN_SPOTS, through state.scene_npcs); the portal is the town's transport
NPC, opened as the player reaches it.

The town a character enters is the world map's "Orvel Center" node (map
DEMO_TOWN, page 2), the scene, NPCs and monsters of map 1001 under that id
(routes_game.py's town aliases), so that the world map shows the player
where the town is and takes him back to it; every other map of the world
map gets the demo's ground and its objects too:

    GET /mapas/<id>.jpg for a world-map map   a picture of its land at its size, as the town's,
                                              painted with its land's scenery only
    a world-map map's scene                   its "sceneObjects", when it has none: its landmark,
                                              a piece no other map shows (landmarks), in sight
                                              of its arrival, and pieces of its land's scenery
                                              placed by its number (field_objects)
    entering a world-map map                  the monsters its pin lists (field_monsters),
                                              a click on one starting the fight with it, the
                                              monster respawning away from the player once
                                              beaten (routes_battle.py)

The creatures' frames are painted on first use and kept (demo_art's kept
pictures); scripts/run paints every map's creatures ahead into the folder
QZ_DEMO_ART_CACHE names (demo_art.py creatures), so that the service finds
them there and a newcomer's first visit shows them at once. Control op:

    {"op": "demo-art-painted"}                {"creatures": N}: the creature frames this
                                              service painted itself, not found painted

It also puts routes_battle.py's monsters on the first map, renamed after
the creatures they show, so that a click on one starts the scripted fight,
in which the pet and the reserve pet fight as creatures of the demo too.
No character of the demo wears a flyer, so "beginFlying" is refused as a
service refuses a character without one (routes_moves.py, state.flight_refusal).

The start screen's news cards get the demo's own (DEMO_EVENTS, DEMO_UPDATES)
through the routes of routes_menus.py, unless a test set them:

    GET /api/events    a fight on now and a duel later, timed from the request
    GET /api/updates   what the demo brings

Everything else (masks, scenes, sessions) stays with the other modules.
"""

import account
import json
import os
import re
import sys
import threading
import time
import zlib

import demo_art
import routes_art
import routes_npcdialog
import routes_npcs
import routes_petgrowth
import routes_skills
import routes_update
import sessions
import worldmaps
from routes_content import encode_batch

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

# What register() reads of the service's environment (see fake_service.py).
REGISTER_ENVIRONMENT = ("QZ_DEMO_ART",)

# Map id -> map size in world units (the scenes of routes_game.py).
MAP_SIZES = {1001: (2000, 1500), 1002: (2400, 1600)}
# Where the player starts and the NPCs and monsters stand, in world units: the demo
# picture keeps its buildings and trees away from them.
OPEN_POINTS = {1001: [(500, 400), (640, 420), (470, 195), (243, 395), (500, 500), (640, 580), (560, 270),
                      (400, 300), (820, 300), (820, 520)],
               1002: [(500, 400)]}
# The player starts at START; another player standing where the presence
# list puts its default one, a step beside it, would have its name over the
# player's: in the demo it stands at ASIDE instead.
START, BESIDE, ASIDE = (500, 400), (520, 410), (400, 300)
CLASSES = (1, 2, 3, 4)
# The town's node of the world map (the one it labels "Orvel Center").
DEMO_TOWN = 300
# Land pieces as placed objects: "/scene-object/<LAND_PIECE code>.png", the
# code the land's index in LANDS_ORDER and the piece's number.
LANDS_ORDER = ("grassland", "snow", "cave", "dungeon", "desert")
LAND_PIECE = re.compile(r"^/scene-object/2029(\d{2})(\d{7})\.png$")
# Field monsters' NPC ids: FIELD_MONSTER_BASE + 10 * map id + their place in the pin's list.
FIELD_MONSTER_BASE = 700000


def _placer(map_id, salt):
    """The numbers that place map `map_id`'s things, the same on every run."""
    seed = (map_id * 2654435761 + salt) & 0x7FFFFFFF
    while True:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        yield seed >> 8


def field_monster_spots(map_id):
    """Where the monsters of the map's pin stand: around the arrival, in
    sight of it at 800 x 600, each map its own way."""
    ax, ay = worldmaps.arrival(map_id)
    numbers = _placer(map_id, 17)
    spots = []
    first_side = 1 if next(numbers) % 2 else -1
    for i in range(len(worldmaps.MAPS[map_id][2])):
        side = first_side if i % 2 == 0 else -first_side  # two monsters stand either side
        spots.append((ax + side * (140 + next(numbers) % 120), ay - 160 + next(numbers) % 280))
    return spots


# A land whose own landmarks are all taken lends its maps those of these
# lands, in this order.
LANDMARK_LENDERS = {"grassland": ("dungeon", "cave"), "snow": ("dungeon", "cave"), "desert": ("cave", "dungeon"),
                    "cave": ("dungeon",), "dungeon": ("cave",)}
_landmarks = {}  # art root -> landmarks(art)


def field_maps():
    """The maps of the world map that get the demo's field objects: all but the town."""
    return sorted(map_id for map_id in worldmaps.MAPS if map_id != DEMO_TOWN)


def landmarks(art):
    """Map id -> the landmark that sets it apart, (land code, piece): a
    landmark piece (FlareArt.piece_kinds) no other map shows, its own
    land's largest first, a land's maps past its own landmarks taking those
    of LANDMARK_LENDERS; none for a map when the art runs out of them."""
    if art.root in _landmarks:
        return _landmarks[art.root]
    free, lands = {}, {}
    for map_id in field_maps():
        land = demo_art.land_for(worldmaps.scene_name(map_id))
        shown = art.piece_kinds(land)[0]
        lands[map_id] = shown
        if shown not in free:
            free[shown] = list(art.piece_kinds(shown)[1])
    marks = {}
    for map_id in field_maps():  # own landmarks first, then the lenders'
        if free[lands[map_id]]:
            marks[map_id] = (lands[map_id], free[lands[map_id]].pop(0))
    for map_id in field_maps():
        if map_id in marks:
            continue
        for lender in LANDMARK_LENDERS.get(lands[map_id], ()):
            if lender not in free:
                free[lender] = list(art.piece_kinds(lender)[1]) if art.piece_kinds(lender)[0] == lender else []
            if free[lender]:
                marks[map_id] = (lender, free[lender].pop(0))
                break
    _landmarks[art.root] = marks
    return marks


def scenery(art, land):
    """The pieces of `land` any of its maps may show (and its pictures
    paint): its scenery, or, for a land that has none of its own (a cave's
    rocks, a dungeon's walls), the landmarks no map took."""
    shown, marks, common = art.piece_kinds(land)
    if common:
        return shown, sorted(common)
    taken = {piece for piece_land, piece in landmarks(art).values() if piece_land == shown}
    return shown, [n for n in sorted(marks) if n not in taken]


def piece_object(land, piece, x, y, flip=False):
    code = "2029%02d%07d" % (LANDS_ORDER.index(land) if land in LANDS_ORDER else 0, piece)
    obj = {"url": "/scene-object/%s.png" % code, "x": x, "y": y, "resCode": code}
    if flip:
        obj["dir"] = 1
    return obj


def field_objects(map_id, art):
    """The placed objects of a world-map map: first its landmark (landmarks),
    in sight of the arrival, then pieces of its land's scenery, more on a
    larger map (the grassland's tree and well, when the art has no tall
    pieces), where its number puts them, clear of the arrival and of its
    monsters."""
    land = demo_art.land_for(worldmaps.scene_name(map_id))
    shown, common = scenery(art, land)
    numbers = _placer(map_id, 91)
    width, height = worldmaps.world_size(map_id)
    ax, ay = worldmaps.arrival(map_id)
    keep_clear = [(ax, ay)] + field_monster_spots(map_id)

    def clear(x, y):
        return all(abs(x - ox) >= 260 or abs(y - oy) >= 220 for ox, oy in keep_clear)

    placed = []
    mark = landmarks(art).get(map_id)
    if mark is not None:
        # Beside the arrival, a little above it, within half a small screen's
        # width: in sight as the player arrives, never over him, and off
        # the monsters' feet (the first such spot; the first on the map if
        # none is).
        spots = []
        for _ in range(60):
            x = ax + (-1 if next(numbers) % 2 else 1) * (330 + next(numbers) % 120)
            y = ay - next(numbers) % 200
            if height // 10 + 100 <= y <= height - 60 and 100 <= x <= width - 100:
                spots.append((x, y))
        off_feet = [(x, y) for x, y in spots
                    if all(abs(x - ox) >= 160 or abs(y - oy) >= 140 for ox, oy in keep_clear[1:])]
        if spots:
            x, y = (off_feet or spots)[0]
            keep_clear.append((x, y))
            placed.append(piece_object(mark[0], mark[1], x, y))
    wanted = len(placed) + 6 + width * height // 600000
    for _ in range(200):
        if len(placed) >= wanted:
            break
        x, y = 150 + next(numbers) % (width - 300), height // 6 + next(numbers) % (height * 2 // 3)
        if not clear(x, y):
            continue
        keep_clear.append((x, y))
        pick = next(numbers)
        if common:
            placed.append(piece_object(shown, common[pick % len(common)], x, y, pick % 5 == 0))
            continue
        res = ("2020010000007", "2020020000000")[pick % 2]
        obj = {"url": "/scene-object/%s.png" % res, "x": x, "y": y, "resCode": res}
        if res == "2020020000000":
            obj["alpha"] = 1
        if pick % 5 == 0:
            obj["dir"] = 1
        placed.append(obj)
    return placed


def field_monsters(map_id, art):
    """The monsters of the map's pin standing on it, in the demo's creatures
    (by a word of the name, else one of the art's picked by the name)."""
    out = {}
    for i, ((name, _), (x, y)) in enumerate(zip(worldmaps.MAPS[map_id][2], field_monster_spots(map_id))):
        code = art.pin_creature(name) or "2050010000001"
        nid = FIELD_MONSTER_BASE + 10 * map_id + i
        out[str(nid)] = {"nid": nid, "name": name, "resCode": code, "x": x, "y": y, "posDir": 6, "npcType": 1}
    return out


# Where the two monsters stand: in sight of a newcomer at the start point
# from 800 x 600 up, out from under the chat (lower left) and the side
# buttons (right): the goblin right of the chat, below the smith and the
# square's wall (routes_moves.py), the skeleton above the start point.
MONSTER_SPOTS = {"5301": (640, 580), "5302": (560, 270)}
# Where a beaten one respawns (routes_battle.py), the first of these far
# enough from the player who beat it: its own spot, else one on the square's
# right, in sight of the start point too.
MONSTER_RESPAWNS = {"5301": [(640, 580), (820, 300)], "5302": [(560, 270), (820, 520)]}
# Where the townspeople of the town stand that would stand under the chat
# at 800 x 600 or 1280 x 720: in sight of the start point at both, clear of
# the HUD (the guard above the start point, left of the skeleton, the
# silver-pets man between the line of the world's name and the chat). The
# silver-pets man is the client's own on the town's map, where the service's
# record of him, when it sends one, stands instead.
TOWN_SPOTS = {"502": (470, 195), "9302": (243, 395)}
SILVER_PETS_MAN = {"nid": 9302, "name": "Boi da Prata", "resCode": "2060100100001", "iconCode": "3060100100001",
                   "posDir": 0, "npcType": 1}
# The portal of the town's far corner is its transport NPC, opened as the
# player reaches it: its one place is the world map's Fortaleza Negra.
PORTAL, PORTAL_TO = 503, 28


# The townspeople's faces: npc id -> the resource code of the icon their
# dialogs show, a portrait of the art (demo_art.PORTRAIT_CODES); the
# silver-pets man carries his own.
NPC_ICONS = {"501": "4060070000005", "502": "4060070000017", "503": "4060070000014", "601": "4060080000002"}


def town_npcs():
    """The NPC records of the demo's town: routes_npcs.py's, the guard and
    the silver-pets man at TOWN_SPOTS, the portal a transport NPC."""
    npcs = {nid: dict(rec) for nid, rec in routes_npcs.SCENE_NPCS[1001].items()}
    npcs["9302"] = dict(SILVER_PETS_MAN)
    for nid, (x, y) in TOWN_SPOTS.items():
        npcs[nid]["x"], npcs[nid]["y"] = x, y
    npcs[str(PORTAL)]["npcType"] = 9
    return with_faces(npcs)


def with_faces(npcs):
    """The NPC records `npcs` (npc id -> record), each of NPC_ICONS with its icon."""
    for nid, rec in npcs.items():
        if nid in NPC_ICONS and not rec.get("iconCode"):
            rec["iconCode"] = NPC_ICONS[nid]
    return npcs


# The fight's two opponents, the pet (position 15) and the reserve pet as
# the demo's creatures show them (the resource codes are those of
# demo_art.CREATURES).
# Each has its creature's icon for its target card (demo_art.CREATURE_ICON),
# and the hero (class 1, a man) a portrait (demo_art.PORTRAIT_CODES).
LOOKS = {0: {"name": "Goblin Saqueador", "resCode": "2050010000001",
             "iconCode": demo_art.creature_icon_code("2050010000001")},
         1: {"name": "Esqueleto Mago", "resCode": "2050010000002",
             "iconCode": demo_art.creature_icon_code("2050010000002")},
         10: {"iconCode": "4050070000001"},
         15: {"resCode": "2050010000003", "iconCode": demo_art.creature_icon_code("2050010000003")},
         "reserve": {"resCode": "2050010000004", "iconCode": demo_art.creature_icon_code("2050010000004")}}

# The dialog a click on a townsperson answers with ("npcFuncInit"), for those
# whose click nothing else answers: npc id -> its NPC info.
DEMO_NPC_INFOS = {
    502: {"npcId": 502, "npcName": "Guarda", "npcType": 1, "shopId": 0, "funcInfo": "0",
          "onServiceText": "A praça está tranquila. Cuidado com os goblins que rondam a vila!",
          "npcQuest": {"list": {"7010": {"qid": 7010, "name": "Ronda da vila", "type": 4, "color": 1,
                                         "state": 101, "minLevel": account.LEVEL + 3,
                                         "info": "Volte quando for mais experiente.",
                                         "startNpc": 502, "startNpcMap": DEMO_TOWN, "startNpcName": "Guarda",
                                         "rewardItems": []}}}},
    # The town's silver-pets man (the client puts him on the town's map): his
    # click opens the silver room of the pets' game.
    9302: {"npcId": 9302, "npcName": "Boi da Prata", "npcType": 1, "shopId": 0, "funcInfo": "0"},
    # The portal lists its one place; choosing it travels there.
    PORTAL: {"npcId": PORTAL, "npcName": "Portal", "npcType": 9, "shopId": 0,
             "funcInfo": "%d,%s" % (PORTAL_TO, worldmaps.MAPS[PORTAL_TO][0])},
}

HOUR_MS = 3600 * 1000
# The news of the start screen: (category, name, info, start and end in
# milliseconds from the request) and (category, version, title, body).
DEMO_EVENTS = [("boss", "Goblin Saqueador", "Ronda Orvel Centro", -HOUR_MS // 4, HOUR_MS),
               ("pvp", "Duelos na Praça", "Vitórias valem prata", 2 * HOUR_MS, 3 * HOUR_MS)]
DEMO_UPDATES = [("novidade", "0.1.0", "Mundo de demonstração",
                 "Personagens, criaturas, árvores e itens com a arte de Flare (CC-BY-SA 3.0)."),
                ("evento", "0.1.0", "Caça aos goblins",
                 "Clique num monstro do mapa para lutar: a luta vai até a vitória.")]


def demo_news(path, now_ms):
    """The demo's reply body for /api/events or /api/updates at `now_ms`."""
    if path == "/api/events":
        return {"events": [{"category": c, "name": n, "info": i, "startMs": now_ms + a, "endMs": now_ms + b,
                            "live": a <= 0 < b} for c, n, i, a, b in DEMO_EVENTS]}
    date = time.strftime("%d/%m/%Y", time.localtime(now_ms / 1000))
    return {"updates": [{"category": c, "version": v, "title": t, "date": date, "body": b}
                        for c, v, t, b in DEMO_UPDATES]}

# The update manifest of the demo: a build older than any client, so that
# the client finds nothing to install.
DEMO_MANIFEST = {"build": 202001010000, "packages": {
    platform: {"url": "/update/pacotes/quorvane-" + platform, "sha256": "0" * 64}
    for platform in ("linux", "windows", "macos")}}

BODY = re.compile(r"^/demo/corpo/(\d+)/([mf])/([a-z]+)/([0-7])/(\d+)\.png$")
NPC = re.compile(r"^/npc-motions/([^/]+)/([a-zA-Z]+)/([0-7])/(\d+)\.png$")
MAP = re.compile(r"^/mapas/(\d+)\.jpg$")
ICON = re.compile(r"^(?:/demo/icone/|/icon/skill/SKILL_NORMAL_)(\d+)\.png$")
# The resource code of the skill icon that shows cell n of the sheet is this
# plus n: the client makes it "/icon/skill/SKILL_NORMAL_<n, six digits>.png".
SKILL_ICON_CODE = 4140200000000
PET_ICON = re.compile(r"^/icon/CRE_(\d{6})\.wav$")
EGG = "/assets/ui/loading/loading_egg.png"
AWAKEN = re.compile(r"^/flash-hud/awaken/sense(\d+)_\d+\.png$")
FLASH_ICONS = [(re.compile(pattern), cells) for pattern, cells in demo_art.FLASH_ICONS]
SOUL = re.compile(demo_art.SOUL_PICTURE)
WEAPON = re.compile(r"^/weapon-bundles/\d+/[a-zA-Z]+/[0-7]/\d+\.png$")
DRESS = re.compile(r"^/fashion-motions/(\d+)/([a-zA-Z]+)/([0-7])/(\d+)\.png$")
DRESS_STILL = re.compile(r"^/fashion-skins/(\d+)\.png$")
EFFECT = re.compile(r"^/deco-effects/(\d+)/(\d+)\.png$")
SKILL_EFFECT = re.compile(r"^/skill-effect/(\d+)_f(\d+)\.png$")
BATTLE_GROUND, BATTLE_LOGO = "/flash-hud/battle-ground.png", "/flash-hud/battle-logo.png"
# Replies whose items get the demo's pictures: the bag, bank and temporary
# bag documents, the shops, the character's equipment, and the remote calls
# and pushes that carry items (market, trade).
ITEM_REPLIES = ("/api/bootstrap/inventory", "/api/bootstrap/shop", "/api/rpc", "/api/poll",
                "/api/bootstrap/enter", "/api/bootstrap/battle-state", "/api/bootstrap/equipment")
# The hotbar of the demo: the learned fire strike and the bag's life potion
# (whose picture the hotbar takes from the bag once the bag has arrived).
# The pets' figures (demo_art.PET_FIGURES) by their icon's serial: each
# the creature of its icon (demo_art.PET_ICONS).
PET_FIGURES = {39: "2050010000106", 40: "2050010000107", 61: "2050010000108"}
DEMO_HOTBAR = [{"i": 1, "t": "skill", "id": 4101}, {"i": 2, "t": "item", "id": 21001}]
# The name a resource code's icon path came with in a reply (CODE_KEYS of
# an object with a "name"), so that its picture may match the name.
CODE_KEYS = ("iconCode", "resCode", "panelResCode", "icon")
# The keys a boss's figure code may come under (the client takes the first).
FIGURE_KEYS = ("panelResCode", "resCode", "resourceCode", "bodyCode", "skinResCode")
NAMED = {}
ART = []  # the art of the service, once registered
CODE_NAMES = {}  # the same by the code itself, for the figures of NPC motions
NAMED_MAX = 20000


def loading_egg():
    """PNG bytes of a speckled cream egg on a transparent ground, 50 x 64
    pixels (the 25.4 x 32.4 dp the figures draw it at, twice)."""
    w, h = 50, 64
    pic = demo_art.Picture(w, h)
    cx, cy, rx = 25.0, 36.0, 22.0
    for y in range(h):
        for x in range(w):
            dy = (y + 0.5 - cy) / (27.0 if y + 0.5 < cy else 26.0)
            dx = (x + 0.5 - cx) / (rx * (1.0 - 0.18 * max(-dy, 0.0)))
            d = dx * dx + dy * dy
            if d > 1.0:
                continue
            edge = min(1.0, (1.0 - d) * 12.0)
            light = max(0.0, 1.0 - ((x - 17.0) ** 2 + (y - 22.0) ** 2) / 500.0)
            shade = 0.72 + 0.28 * (1.0 - d) + 0.25 * light
            r, g, b = 236, 222, 186
            if (x * 7 + y * 13) % 47 == 0 or (x * 11 + y * 5) % 53 == 0:
                r, g, b = 168, 128, 84
            i = (y * w + x) * 4
            pic.pixels[i:i + 4] = bytes((min(255, int(r * shade)), min(255, int(g * shade)),
                                         min(255, int(b * shade)), int(255 * edge)))
    return pic.png()


def catalog(art):
    classes = {}
    for class_id in CLASSES:
        entry = {}
        for word, letter in (("male", "m"), ("female", "f")):
            motions = {}
            for state in demo_art.STATES:
                frames = art.frame_count(state)
                motions[state] = {"directions": {
                    str(facing): ["/demo/corpo/%d/%s/%s/%d/%d.png" % (class_id, letter, state, facing, n)
                                  for n in range(frames)] for facing in range(8)}}
            entry[word] = {"geometry": {"frameWidth": demo_art.FRAME_W, "frameHeight": demo_art.FRAME_H,
                                        "midX": demo_art.FOOT_X, "footY": demo_art.FOOT_Y,
                                        "realFootY": demo_art.FOOT_Y + 4},
                           "motions": motions}
        classes[str(class_id)] = entry
    return {"ok": True, "classes": classes}


def register(router, state):
    root = os.environ.get("QZ_DEMO_ART", "")
    if not root:
        return
    if not demo_art.FlareArt.usable(root):
        print("demo: no art under %r; the generated test art stays" % root, file=sys.stderr)
        return
    art = demo_art.FlareArt(root)
    ART[:] = [art]
    motions = demo_art.CREATURE_MOTIONS
    router.add_control("demo-art-painted", lambda st, cmd: {"creatures": art.creatures_painted})
    threading.Thread(target=art.warm_creatures, daemon=True, args=(motions,)).start()
    warmed = set(demo_art.FIGHTERS)  # creatures whose frames are painted or being painted
    # Creatures to fight stand on the first map, in the demo's own figures.
    with state.lock:
        state.battle_monsters = True
        # The art has no flying mount, so no character of the demo wears a
        # flyer, and a character without one cannot take off: "Voar" (whose
        # button lies where the fight's "Atacar" was, under the next click of
        # a player who fought by hand) would lift the bare figure off its
        # name with nothing drawn under it.
        state.flight_refusal = "missingFlyDress"
        state.battle_looks = {pos: dict(look) for pos, look in LOOKS.items()}
        state.battle_spots = dict(MONSTER_SPOTS)
        state.battle_respawns = {key: list(spots) for key, spots in MONSTER_RESPAWNS.items()}
        state.start_map = DEMO_TOWN
        # A character's first hotbar; the service keeps what the player makes of it.
        state.start_hotbar = DEMO_HOTBAR
        state.town_aliases = {DEMO_TOWN: 1001}
        state.scene_npcs = {map_id: with_faces({nid: dict(rec) for nid, rec in npcs.items()})
                            for map_id, npcs in routes_npcs.SCENE_NPCS.items()}
        state.scene_npcs[1001] = town_npcs()
        # The quests' townspeople stand in the town (routes_npcdialog.py).
        state.npcdialog_town = DEMO_TOWN
    # Every node of the pet talent board shows a talent of the demo.
    state.talent_document = demo_talents
    png = lambda data: Response(200, data, content_type="image/png")  # noqa: E731
    egg = loading_egg()
    clear_frame = demo_art.Picture(demo_art.FRAME_W, demo_art.FRAME_H).png()
    # The pictures of resource codes (routes_icon.py asks): by the name the
    # code came with in a reply, else by its folder.
    state.demo_icon = lambda path: art.code_picture(path, NAMED.get(path))

    def frame(path, query=""):
        """PNG bytes of a body or NPC frame path (`query` the part of its
        target after "?"), or None."""
        if path == EGG:
            return egg
        if WEAPON.match(path) and "flyer" not in query:
            # The demo's bodies hold their class's weapon in their own
            # frames: a weapon drawn over them would be a second one. The
            # art has no wings either: a figure wears none.
            return clear_frame
        m = BODY.match(path)
        if m:
            return art.body_frame(int(m.group(1)), m.group(2) == "f", m.group(3), int(m.group(4)), int(m.group(5)))
        m = ICON.match(path)
        if m:
            return art.icon(int(m.group(1)))
        m = AWAKEN.match(path)
        if m:
            stages = demo_art.AWAKEN_STAGES
            try:
                figure = art.creature_frame(stages[min(max(int(m.group(1)), 1), len(stages)) - 1], "idle", 0, 0)
            except (OSError, ValueError):
                figure = None  # the art lacks that creature: the generated picture stays
            if figure is not None:
                return figure
        seal = art.seal_piece(path)
        if seal is not None:
            return seal
        shaped = art.shaped(path)
        if shaped is not None:
            return shaped
        m = SKILL_EFFECT.match(path)
        if m:
            effect = art.skill_effect(int(m.group(1)), int(m.group(2)))
            if effect is not None:
                return effect
        m = DRESS.match(path) or DRESS_STILL.match(path)
        if m:
            class_id, female = demo_art.dress_look(int(m.group(1)))
            state, facing, index = (m.group(2), int(m.group(3)), int(m.group(4))) if m.re is DRESS else ("idle", 0, 0)
            return art.body_frame(class_id, female, state, facing, index)
        m = EFFECT.match(path)
        if m:
            effect = art.effect_frame(int(m.group(1)), int(m.group(2)))
            if effect is not None:
                return effect
        m = SOUL.match(path)
        if m:
            soul = art.creature_by_number(int(m.group(1)))
            if soul is not None:
                return soul
        for pattern, cells in FLASH_ICONS:
            if pattern.match(path):
                return art.icon(cells[zlib.crc32(path.encode("utf-8")) % len(cells)])
        if path in demo_art.SCENE_OBJECTS:
            return art.tile(demo_art.SCENE_OBJECTS[path])
        m = LAND_PIECE.match(path)
        if m and int(m.group(1)) < len(LANDS_ORDER):
            return art.land_piece(LANDS_ORDER[int(m.group(1))], int(m.group(2)))
        if path == BATTLE_GROUND:
            return art.battle_ground()
        if path == BATTLE_LOGO:
            return art.battle_logo()
        if path in demo_art.SYSTEM_ICONS:
            return art.icon(demo_art.SYSTEM_ICONS[path])
        if path in demo_art.UI_ICONS:
            return art.icon(demo_art.UI_ICONS[path])
        if path in demo_art.ROUND_GROUNDS:
            return art.round_ground(*demo_art.ROUND_GROUNDS[path])
        if path in demo_art.BACKDROPS:
            return art.backdrop(path)
        splash = art.splash(path)
        if splash is not None:
            return splash
        if path in demo_art.MOUNT_ICONS:
            return art.creature_icon(demo_art.MOUNT_ICONS[path])
        face = art.portrait_icon(path) or art.creature_icon_at(path)
        if face is not None:
            return face
        m = PET_ICON.match(path)
        if m and int(m.group(1)) in demo_art.PET_ICONS:
            return art.creature_icon(demo_art.PET_ICONS[int(m.group(1))])
        m = NPC.match(path)
        if m and m.group(1) == routes_npcdialog.HERB_POINT["resCode"]:
            # The herb patch of Prado Florido stands as a bush of the herb it gives.
            herb = art.herb_frame()
            if herb is not None:
                return herb
        if m:
            creature = art.creature_frame(m.group(1), m.group(2), int(m.group(3)), int(m.group(4)))
            if creature is None:
                # A boss or a monster of the log: the creature its name says.
                alias = art.creature_for(CODE_NAMES.get(m.group(1)))
                if alias:
                    creature = art.creature_frame(alias, m.group(2), int(m.group(3)), int(m.group(4)))
            if creature is not None:
                return creature
            return art.npc_frame(m.group(1), m.group(2), int(m.group(3)), int(m.group(4)))
        return None

    def demo(req):
        path = req.path
        if req.method == "GET" and path in ("/api/events", "/api/updates"):
            with state.lock:
                chosen = path[len("/api/"):] in state.values
            if not chosen:
                return Response(200, json.dumps(demo_news(path, int(time.time() * 1000))).encode(),
                                content_type="application/json")
        if req.method == "GET" and path == routes_update.MANIFEST_PATH and \
                state.get("update.manifest") is None and state.get("update.manifestText") is None:
            # The demo publishes no update: its manifest names an old build.
            return Response(200, json.dumps(DEMO_MANIFEST).encode(), content_type="application/json")
        if path == "/api/bootstrap/catalog":
            return Response(200, json.dumps(catalog(art)).encode(), content_type="application/json")
        if req.method != "GET":
            return None
        data = frame(path, req.target.partition("?")[2])
        if data is not None:
            return png(data)
        m = MAP.match(path)
        field = m is not None and int(m.group(1)) in worldmaps.MAPS and int(m.group(1)) != DEMO_TOWN
        if m and (int(m.group(1)) in MAP_SIZES or field):
            map_id = int(m.group(1))
            w, h = worldmaps.world_size(map_id) if field else MAP_SIZES[map_id]
            points = [worldmaps.arrival(map_id)] if field else OPEN_POINTS.get(map_id, [])
            spots = [(x // 2, y // 2) for x, y in points]
            # Each map of the world map lies in its own land, its pieces placed by
            # its number; no picture shows a map's landmark but its own map's objects.
            land = demo_art.land_for(worldmaps.scene_name(map_id)) if field else "grassland"
            return Response(200, art.background(w // 2, h // 2, spots, land, map_id if field else 0,
                                                scenery(art, land)[1]),
                            content_type="application/octet-stream")
        return None

    router.add_filter(demo)

    # The client fetches most images through the content server's batch
    # endpoint: every body and NPC frame in it becomes the demo's, over the
    # generated test frames the other modules answered with (and fill in
    # after this module's turn, so it runs last).
    def fill_batch(req, resp):
        if req.method != "POST" or req.path != "/api/assets/batch" or resp.status != 200:
            return
        entries = routes_art.read_batch(resp.body)
        if entries is None:
            return
        changed = False
        for i, (status, target, _) in enumerate(entries):
            path, _, query = target.partition("?")
            data = frame(path, query)
            if data is not None:
                entries[i] = (200, target, data)
                changed = True
        if changed:
            resp.body = encode_batch(entries)

    router.add_after(fill_batch, last=True)

    # Players of the presence list that carry no class get one of the demo's,
    # so that they walk in the demo's bodies instead of loading boxes; one
    # standing beside the start point stands aside.
    def dress_presence(req, resp):
        if req.path != "/api/presence" or resp.status != 200:
            return
        try:
            reply = json.loads(resp.body)
        except ValueError:
            return
        players = reply.get("players") if isinstance(reply, dict) else None
        if not isinstance(players, list):
            return
        for rec in players:
            if isinstance(rec, dict) and not rec.get("classId") and isinstance(rec.get("id"), int):
                rec["classId"] = CLASSES[rec["id"] % len(CLASSES)]
                rec["gender"] = rec["id"] % 2
            if isinstance(rec, dict) and (rec.get("posX"), rec.get("posY")) == BESIDE:
                rec["posX"], rec["posY"] = ASIDE
        resp.body = json.dumps(reply).encode()

    router.add_after(dress_presence)

    def dress_items(req, resp):
        if req.method != "POST" or req.path not in ITEM_REPLIES or resp.status != 200:
            return
        try:
            reply = json.loads(resp.body)
        except ValueError:
            return
        if req.path == "/api/bootstrap/enter":
            dress_entry(reply)
        if req.path == "/api/rpc":
            try:
                method = json.loads(req.body).get("method")
            except (ValueError, AttributeError):
                method = None
            family = demo_art.CODE_FAMILIES.get(method) if isinstance(method, str) else None
            if family:
                for path in code_paths(reply):
                    if len(art.families) < NAMED_MAX:
                        art.families[path] = family
        if picture_expeditions(reply) | picture_items(reply) or req.path == "/api/bootstrap/enter":
            resp.body = json.dumps(reply).encode()
            resp.headers = [(k, v) for k, v in resp.headers if k.lower() != "content-length"]

    router.add_after(dress_items)

    def answer_townsfolk(req, resp):
        if req.method != "POST" or req.path != "/api/rpc" or resp.status != 200:
            return
        try:
            call = json.loads(req.body)
            reply = json.loads(resp.body)
        except (ValueError, TypeError):
            return
        args = call.get("args") if isinstance(call, dict) and call.get("method") == "clickNpc" else None
        npc = args[1] if isinstance(args, list) and len(args) == 2 else None
        if not isinstance(npc, int) or npc not in DEMO_NPC_INFOS or not isinstance(reply, dict):
            return
        envelope = reply.setdefault("envelope", {})
        if not isinstance(envelope, dict) or envelope.get("events"):
            return  # a shop, a fight or a dialog a test set answers already
        envelope["events"] = [{"name": "npcFuncInit", "args": [dict(DEMO_NPC_INFOS[npc])]}]
        resp.body = json.dumps(reply).encode()
        resp.headers = [(k, v) for k, v in resp.headers if k.lower() != "content-length"]

    router.add_after(answer_townsfolk)

    # The portal's place chosen ("npcFuncOther" [null, portal, 0]): the
    # player travels there as the world map's travel takes him.
    def portal_travel(req):
        if req.method != "POST" or req.path != "/api/rpc":
            return None
        body = req.json(None)
        args = body.get("args") if isinstance(body, dict) and body.get("method") == "npcFuncOther" else None
        if not isinstance(args, list) or len(args) < 3 or args[1] != PORTAL or args[2] != 0:
            return None
        sess = sessions.session_of(state, req)
        travel = getattr(state, "travel", None)
        if sess is None or travel is None:
            return None
        with state.lock:
            gone = travel(sess, PORTAL_TO)
        say = "Viagem a %s." % worldmaps.MAPS[PORTAL_TO][0] if gone else "O portal não leva a lugar algum."
        return _service.json_response({"ok": True, "result": {"ok": gone},
                                       "envelope": {"events": [{"name": "onSystemSay", "args": [say]}]}})

    router.add_filter(portal_travel)

    def place_field_objects(req, resp):
        if req.method != "POST" or req.path not in ("/api/bootstrap/scene", "/api/bootstrap/enter") \
                or resp.status != 200:
            return
        try:
            reply = json.loads(resp.body)
        except (ValueError, TypeError):
            return
        scene = reply.get("scene") if isinstance(reply, dict) else None
        map_id = scene.get("mapId") if isinstance(scene, dict) else None
        if not isinstance(map_id, int) or map_id not in worldmaps.MAPS or map_id == DEMO_TOWN \
                or scene.get("sceneObjects"):
            return
        scene["sceneObjects"] = field_objects(map_id, art)
        resp.body = json.dumps(reply).encode()
        resp.headers = [(k, v) for k, v in resp.headers if k.lower() != "content-length"]
        # The monsters the map's pin lists stand on it, as the town's do.
        monsters = field_monsters(map_id, art)
        with state.lock:
            fresh = sorted({m["resCode"] for m in monsters.values()} - warmed)
            warmed.update(fresh)
        if fresh:
            # A map's monsters stand there as the player arrives, their fight a click away.
            threading.Thread(target=art.warm_creatures, daemon=True, args=(motions, fresh)).start()
        if monsters:
            sess = sessions.session_of(state, req)
            with state.lock:
                if sess is not None:
                    sess["events"].append({"name": "onCreateNpcs", "args": [monsters]})

    router.add_after(place_field_objects)

    # A click on a field monster starts the fight, the clicked monster (and
    # the map's other one, or its like) the opponents.
    def fight_field_monster(req):
        if req.method != "POST" or req.path != "/api/rpc":
            return None
        body = req.json(None)
        args = body.get("args") if isinstance(body, dict) and body.get("method") == "clickNpc" else None
        npc = args[1] if isinstance(args, list) and len(args) == 2 else None
        if not isinstance(npc, int) or npc < FIELD_MONSTER_BASE:
            return None
        map_id, place = divmod(npc - FIELD_MONSTER_BASE, 10)
        fight_for = getattr(state, "battle_fight_for", None)
        sess = sessions.session_of(state, req)
        if map_id not in worldmaps.MAPS or fight_for is None or sess is None:
            return None
        monsters = list(field_monsters(map_id, art).values())
        if place >= len(monsters):
            return None
        first, other = monsters[place], monsters[(place + 1) % len(monsters)]
        with state.lock:
            looks = state.battle_looks
            state.battle_looks = dict(looks)
            for pos, m in ((0, first), (1, other)):
                state.battle_looks[pos] = {"name": m["name"], "resCode": m["resCode"],
                                           "iconCode": demo_art.creature_icon_code(m["resCode"])}
            try:
                events = fight_for(sess, first)
            finally:
                state.battle_looks = looks
        return _service.json_response({"ok": True, "result": {"ok": True}, "envelope": {"events": events}})

    router.add_filter(fight_field_monster)


# The pet talent board's nodes 1 to 9 of every page: the talent each holds
# while nothing is learned there (its picture a glyph cell of the art's icon
# sheet), learned up to level 3 through the board's own rules.
DEMO_TALENTS = [("Ataque", 1), ("Defesa", 4), ("Vida", 11), ("Agilidade", 9), ("Crítico", 16), ("Magia", 2),
                ("Esquiva", 13), ("Precisão", 8), ("Vigor", 31)]
DEMO_TALENT_INFO = 7400  # info id of node i's level n: DEMO_TALENT_INFO + 10 * i + n


def demo_talents():
    """The pet talent document of the fake service with every node of its
    four pages that holds nothing given a talent of DEMO_TALENTS: its level 0
    look ("empty") and its first level to learn ("next")."""
    doc = routes_petgrowth._talents()
    for i, (name, cell) in enumerate(DEMO_TALENTS, 1):
        icon = str(SKILL_ICON_CODE + cell)
        for level in range(4):
            doc["info"][str(DEMO_TALENT_INFO + 10 * i + level)] = {
                "name": name, "icon": icon, "lv": level, "upExp": 60 * level, "rlv": 10 * level,
                "desc": "%s do Mascote +%d%%" % (name, 2 * level) if level else "Ainda não aprendido."}
        for page in range(1, 5):
            key = str(page * 10000 + i)
            if key in doc["tal"] or key in doc["empty"]:
                continue
            doc["empty"][key] = DEMO_TALENT_INFO + 10 * i
            doc["next"][key] = DEMO_TALENT_INFO + 10 * i + 1
    return doc


def code_paths(value, depth=0):
    """The icon paths of every resource code (CODE_KEYS) under `value`."""
    if depth > 40:
        return
    if isinstance(value, dict):
        for key in CODE_KEYS:
            path = demo_art.code_path(value.get(key, ""))
            if path:
                yield path
        children = value.values()
    elif isinstance(value, list):
        children = value
    else:
        return
    for child in children:
        yield from code_paths(child, depth + 1)


def dress_entry(reply):
    """Puts the skills document the demo's hotbar skill comes from into an
    entering character's reply."""
    if not isinstance(reply, dict) or not reply.get("ok"):
        return
    envelope = reply.setdefault("envelope", {})
    if isinstance(envelope, dict):
        envelope.setdefault("events", []).append({"name": "onShowSkill", "args": [routes_skills.fresh_document()]})


def picture_expeditions(value, depth=0):
    """Gives the pets, destinations and rewards of every expedition document
    under `value` (an object with "dests" and "pets") that came without a
    picture one of the demo's (demo_art.EXPEDITION_PETS, DESTINATION_WORDS,
    icon_cell_for_name); whether any was given."""
    if depth > 40:
        return False
    changed = False
    if isinstance(value, dict) and isinstance(value.get("dests"), list) and isinstance(value.get("pets"), list):
        def give(obj, code):
            if isinstance(obj, dict) and obj.get("icon", "") == "" and code:
                obj["icon"] = code
                return True
            return False

        def destination(name):
            for word, cell in demo_art.DESTINATION_WORDS:
                if isinstance(name, str) and word in name:
                    return str(SKILL_ICON_CODE + cell)
            return str(SKILL_ICON_CODE + demo_art.DESTINATION_CELL)

        pets = demo_art.EXPEDITION_PETS
        for k, pet in enumerate(value["pets"]):
            pid = pet.get("id", k) if isinstance(pet, dict) else k
            changed = give(pet, pets[pid % len(pets) if isinstance(pid, int) else k % len(pets)]) or changed
        for dest in value["dests"]:
            changed = give(dest, destination(dest.get("name") if isinstance(dest, dict) else None)) or changed
        for slot in value.get("slots") or []:
            if not isinstance(slot, dict):
                continue
            changed = give(slot, destination(slot.get("destName"))) or changed
            for k, pet in enumerate(slot.get("pets") or []):
                changed = give(pet, pets[k % len(pets)]) or changed
        # A reward named after a demo item shows that item.
        changed = _picture_rewards(value) or changed
        return changed
    if isinstance(value, dict):
        for child in value.values():
            if isinstance(child, (dict, list)):
                changed = picture_expeditions(child, depth + 1) or changed
    elif isinstance(value, list):
        for child in value:
            changed = picture_expeditions(child, depth + 1) or changed
    return changed


def _picture_rewards(value, depth=0):
    """Every object under `value` with an empty "icon" and the name of a
    demo item gets that item's picture; whether any did."""
    if depth > 40:
        return False
    changed = False
    if isinstance(value, dict):
        cell = demo_art.icon_cell_for_name(value.get("name")) if value.get("icon", None) == "" else None
        if cell is not None:
            value["icon"] = str(SKILL_ICON_CODE + cell)
            changed = True
        children = value.values()
    elif isinstance(value, list):
        children = value
    else:
        return False
    for child in children:
        changed = _picture_rewards(child, depth + 1) or changed
    return changed


def picture_items(value, depth=0):
    """Gives every object under `value` named after a demo item, skill or
    buff its picture; whether any was given."""
    if depth > 40:
        return False
    changed = False
    if isinstance(value, dict):
        # A pet ("petName", its icon "50101000<serial>") stands as the
        # creature its icon shows in its window's portrait.
        icon = value.get("iconCode")
        if "petName" in value and not value.get("resCode") and isinstance(icon, str) and icon[-6:].isdigit() \
                and int(icon[-6:]) in PET_FIGURES:
            value["resCode"] = PET_FIGURES[int(icon[-6:])]
            changed = True
        name = value.get("name", value.get("itemName"))
        if isinstance(name, str):
            # A creature (a pet's skin, a boss) whose figure code the art
            # does not know stands as the creature its name says.
            code = value.get("resCode")
            item = any(key in value for key in ("templateId", "instanceId", "itemType"))
            if isinstance(code, (str, int)) and not item and str(code) not in demo_art.CREATURES:
                creature = ART[0].creature_for(name) if ART else None
                if creature:
                    CODE_NAMES[str(code)] = name
                    value["resCode"] = creature if isinstance(code, str) else int(creature)
                    changed = True
            # A boss of the bestiary whose name says a creature stands as it:
            # one given a raw figure of its own, or none, gets the creature's.
            boss = ART[0].creature_for(name) if ART and "originalLevel" in value and not item else None
            if boss:
                if value.pop("panelRaw", None) is not None:
                    changed = True
                if not any(value.get(key) not in (None, "", 0, "0") for key in FIGURE_KEYS):
                    value["panelResCode"] = boss
                    changed = True
            for key in CODE_KEYS:
                code = value.get(key, "")
                path = demo_art.code_path(code)
                if path and len(NAMED) < NAMED_MAX:
                    NAMED[path] = name
                    CODE_NAMES[str(code)] = name
        # A piece of equipment or an item whose icon code makes no picture
        # path (the aura altar's armour) shows the cell its name names.
        icon = value.get("iconCode")
        if isinstance(name, str) and isinstance(icon, str) and icon and not icon.startswith("img/") \
                and demo_art.code_path(icon) is None:
            cell = demo_art.icon_cell_for_name(name)
            if cell is not None:
                value["iconCode"] = str(SKILL_ICON_CODE + cell)
                changed = True
        # An item sent with no picture at all (the storage's) shows the cell
        # its name names, else one of the items' cells picked by its name.
        if isinstance(name, str) and name and any(key in value for key in ("templateId", "instanceId")) \
                and not any(value.get(key) for key in ("iconCode", "iconPath", "iconUrl")) \
                and name not in demo_art.ITEM_ICONS:
            cell = demo_art.icon_cell_for_name(name)
            if cell is None:
                cell = demo_art.ITEM_CELLS[zlib.crc32(name.encode("utf-8")) % len(demo_art.ITEM_CELLS)]
            value["iconCode"] = str(SKILL_ICON_CODE + cell)
            changed = True
        # A skill (a fairy's: its level and top level) shows its own picture.
        if isinstance(name, str) and name in demo_art.SKILL_ICONS and \
                any(key in value for key in ("iconCode", "skillId", "buffId", "maxLevel")):
            code = str(SKILL_ICON_CODE + demo_art.SKILL_ICONS[name])
            if value.get("iconCode") != code:
                value["iconCode"] = code
                changed = True
        elif isinstance(name, str) and name in demo_art.ITEM_ICONS:
            url = "/demo/icone/%d.png" % demo_art.ITEM_ICONS[name]
            if value.get("iconUrl") != url or value.get("iconPath") != url:
                value["iconUrl"] = value["iconPath"] = url
                changed = True
        for child in value.values():
            changed = picture_items(child, depth + 1) or changed
    elif isinstance(value, list):
        for child in value:
            changed = picture_items(child, depth + 1) or changed
    return changed
