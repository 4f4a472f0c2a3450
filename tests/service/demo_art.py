"""Real-looking art for the local demo, converted from an openly licensed
game's data files (Debian's "flare-game": characters, creatures and tiles,
CC-BY-SA 3.0) into the pictures this service hands the client.

Only `scripts/run` uses it (tests keep the generated art): the service loads
routes_demo.py, which calls into this module when QZ_DEMO_ART names the data
folder ("/usr/share/games/flare/mods/fantasycore").

The source sheets describe each animation in a text file: one line
"frame=index,direction,x,y,w,h,offsetX,offsetY" per frame, where the offset
is the foot point inside the cut-out. Its directions run clockwise from west
(0 west, 2 north, 4 east, 6 south); the client's run clockwise from south
(0 down the screen, 2 right, 4 up, 6 left), so client facing f is source
direction (6 - f) mod 8.

Standard library only: PNG in and out through zlib.
"""

import os
import struct
import threading
import zlib

SCALE = 2                 # source pixels are small: every one becomes SCALE x SCALE
FRAME_W, FRAME_H = 200, 200
FOOT_X, FOOT_Y = 100, 150  # where the feet stand inside a client frame

# Client motion state -> source animation section.
STATES = {"idle": "stance", "walk": "run", "run": "run", "attack": "swing", "hurt": "hit",
          "defend": "block", "death": "die", "skill": "cast"}

# Looks of the classes: the avatar layers drawn, by gender folder.
LOOKS = {
    1: {"chest": "leather_chest", "legs": "leather_pants", "feet": "leather_boots", "hands": "leather_gloves",
        "head": "head_short", "main": "longsword", "off": "buckler"},
    2: {"chest": "mage_vest", "legs": "mage_skirt", "feet": "mage_boots", "hands": "default_hands",
        "head": "mage_hood", "main": "staff"},
    3: {"chest": "chain_cuirass", "legs": "chain_greaves", "feet": "chain_boots", "hands": "chain_gloves",
        "head": "chain_coif", "main": "shortbow"},
    4: {"chest": "cloth_shirt", "legs": "cloth_pants", "feet": "cloth_sandals", "hands": "cloth_gloves",
        "head": "head_short", "main": "dagger"},
}

# The order the avatar layers are painted in, per source direction (the
# source game's own table).
LAYER_ORDER = {
    0: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    1: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    2: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    3: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    4: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    5: ["feet", "legs", "hands", "chest", "head", "off", "main"],
    6: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    7: ["main", "feet", "legs", "hands", "chest", "head", "off"],
}

NPC_SHEETS = ["guild_man1", "guild_man2", "peasant_man1", "peasant_man2", "peasant_woman1", "peasant_woman2",
              "wandering_trader1", "wandering_trader2"]


class Picture:
    """RGBA pixels, rows top to bottom."""

    def __init__(self, width, height, pixels=None):
        self.width, self.height = width, height
        self.pixels = pixels if pixels is not None else bytearray(width * height * 4)

    def blit(self, src, sx, sy, w, h, dx, dy, scale=1):
        """Paints a cut-out of `src` at (dx, dy), scaled by a whole factor,
        over what is there (alpha blending)."""
        sp, dp, dw, sw = src.pixels, self.pixels, self.width, src.width
        for y in range(h):
            if not 0 <= sy + y < src.height:
                continue
            for x in range(w):
                if not 0 <= sx + x < sw:
                    continue
                i = ((sy + y) * sw + sx + x) * 4
                a = sp[i + 3]
                if a == 0:
                    continue
                for oy in range(scale):
                    ty = dy + y * scale + oy
                    if not 0 <= ty < self.height:
                        continue
                    for ox in range(scale):
                        tx = dx + x * scale + ox
                        if not 0 <= tx < dw:
                            continue
                        j = (ty * dw + tx) * 4
                        if a == 255:
                            dp[j:j + 4] = sp[i:i + 4]
                        else:
                            inv = 255 - a
                            for c in range(3):
                                dp[j + c] = (sp[i + c] * a + dp[j + c] * inv) // 255
                            dp[j + 3] = min(255, a + dp[j + 3] * inv // 255)

    def png(self):
        raw = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            raw.append(0)
            raw += self.pixels[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 6))
                + chunk(b"IEND", b""))


def read_png(path):
    """8-bit RGBA, RGB, grey or palette PNG, not interlaced -> Picture."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG: " + path)
    pos, idat, palette, alpha = 8, bytearray(), None, None
    width = height = depth = kind = interlace = 0
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"PLTE":
            palette = body
        elif tag == b"tRNS":
            alpha = body
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    channels = {6: 4, 2: 3, 0: 1, 3: 1, 4: 2}.get(kind)
    if depth != 8 or interlace or channels is None:
        raise ValueError("unsupported PNG layout: " + path)
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        ftype = raw[pos]
        row = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = prev[i]
            if ftype == 1:
                row[i] = (row[i] + left) & 255
            elif ftype == 2:
                row[i] = (row[i] + up) & 255
            elif ftype == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif ftype == 4:
                ul = prev[i - channels] if i >= channels else 0
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else ul)
                row[i] = (row[i] + pred) & 255
        for x in range(width):
            o = (y * width + x) * 4
            s = x * channels
            if kind == 6:
                out[o:o + 4] = row[s:s + 4]
            elif kind == 2:
                out[o:o + 3] = row[s:s + 3]
                out[o + 3] = 255
            elif kind == 0:
                out[o:o + 3] = bytes((row[s],) * 3)
                out[o + 3] = 255
            elif kind == 4:
                out[o:o + 3] = bytes((row[s],) * 3)
                out[o + 3] = row[s + 1]
            else:
                k = row[s]
                out[o:o + 3] = palette[k * 3:k * 3 + 3] if palette and k * 3 + 3 <= len(palette) else b"\0\0\0"
                out[o + 3] = alpha[k] if alpha and k < len(alpha) else 255
        prev = row
    return Picture(width, height, out)


def read_animation(path):
    """{"image": path, "sections": {name: {"frames": n, "cuts": {(index, dir): (x, y, w, h, ox, oy)}}}}"""
    image, sections, current = None, {}, None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("image="):
                image = line[6:].split(",")[0]
            elif line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {"frames": 0, "cuts": {}})
            elif current is not None and line.startswith("frames="):
                current["frames"] = int(line[7:] or 0)
            elif current is not None and line.startswith("frame="):
                parts = [int(v) for v in line[6:].split(",")]
                if len(parts) >= 8:
                    current["cuts"][(parts[0], parts[1])] = tuple(parts[2:8])
    return {"image": image, "sections": sections}


class FlareArt:
    def __init__(self, root):
        self.root = root
        self.lock = threading.Lock()
        self.pictures = {}
        self.animations = {}
        self.cache = {}

    @staticmethod
    def usable(root):
        return bool(root) and os.path.isfile(os.path.join(root, "animations", "hero.txt"))

    def _picture(self, rel):
        if rel not in self.pictures:
            self.pictures[rel] = read_png(os.path.join(self.root, rel))
        return self.pictures[rel]

    def _animation(self, rel):
        if rel not in self.animations:
            self.animations[rel] = read_animation(os.path.join(self.root, rel))
        return self.animations[rel]

    def frame_count(self, state):
        hero = self._animation("animations/hero.txt")
        return max(1, hero["sections"].get(STATES.get(state, "stance"), {}).get("frames", 1))

    def _paint(self, frame, anim_rel, section, index, direction):
        anim = self._animation(anim_rel)
        sec = anim["sections"].get(section) or anim["sections"].get("stance")
        if not sec or not anim["image"]:
            return
        cut = sec["cuts"].get((index % max(1, sec["frames"]), direction)) or sec["cuts"].get((0, direction)) \
            or sec["cuts"].get((index % max(1, sec["frames"]), 0)) or sec["cuts"].get((0, 0))
        if not cut:
            return
        x, y, w, h, ox, oy = cut
        frame.blit(self._picture(anim["image"]), x, y, w, h, FOOT_X - ox * SCALE, FOOT_Y - oy * SCALE, SCALE)

    def body_frame(self, class_id, female, state, facing, index):
        key = ("body", class_id, female, state, facing, index)
        with self.lock:
            if key not in self.cache:
                look = LOOKS.get(class_id, LOOKS[1])
                folder = "female" if female else "male"
                direction = (6 - facing) % 8
                frame = Picture(FRAME_W, FRAME_H)
                section = STATES.get(state, "stance")
                for layer in LAYER_ORDER[direction]:
                    name = look.get(layer) or {"feet": "default_feet", "legs": "default_legs",
                                               "hands": "default_hands", "chest": "default_chest"}.get(layer)
                    if not name:
                        continue
                    rel = "animations/avatar/%s/%s.txt" % (folder, name)
                    if os.path.isfile(os.path.join(self.root, rel)):
                        self._paint(frame, rel, section, index, direction)
                self.cache[key] = frame.png()
            return self.cache[key]

    def npc_frame(self, code, motion, facing, index):
        sheet = NPC_SHEETS[sum(code.encode()) % len(NPC_SHEETS)]
        key = ("npc", sheet, motion, facing, index)
        with self.lock:
            if key not in self.cache:
                frame = Picture(FRAME_W, FRAME_H)
                rel = "animations/npcs/%s.txt" % sheet
                # Townsfolk sheets face one way and only stand; every
                # facing and motion shows that.
                self._paint(frame, rel, "stance", index, 0)
                self.cache[key] = frame.png()
            return self.cache[key]

    def background(self, width, height, open_points=()):
        """A grassland picture of width x height pixels: isometric grass
        tiles, with trees, ruins and huts standing on it, none of them within
        160 pixels of `open_points` (where the player and the NPCs stand)."""
        key = ("background", width, height, tuple(open_points))
        with self.lock:
            if key in self.cache:
                return self.cache[key]
            tiles = read_tileset(os.path.join(self.root, "tilesetdefs", "tileset_grassland.txt"))
            sheet = self._picture(tiles["image"])
            flat = [t for t in tiles["tiles"].values() if t[3] == 32 and _greenish(sheet, t)]
            tall = [t for t in tiles["tiles"].values() if t[3] > 96 and t[2] >= 64]
            # Grass green under everything, so no pixel stays transparent.
            picture = Picture(width, height, bytearray(b"\x4a\x5a\x2a\xff" * (width * height)))
            if flat:
                seed = 12345
                for row in range(-1, height // 16 + 2):
                    for col in range(-1, width // 64 + 2):
                        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                        x, y, w, h, ox, oy = flat[seed % len(flat)]
                        cx = col * 64 + (32 if row % 2 else 0)
                        cy = row * 16
                        picture.blit(sheet, x, y, w, h, cx - ox, cy - oy)
            if tall:
                seed = 777
                spots = []
                for _ in range(max(4, width * height // 60000)):
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    px = seed % width
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    py = seed % height
                    if any(abs(px - ox) < 160 and abs(py - oy) < 160 for ox, oy in open_points):
                        continue
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    spots.append((py, px, tall[seed % len(tall)]))
                for py, px, (x, y, w, h, ox, oy) in sorted(spots):
                    picture.blit(sheet, x, y, w, h, px - ox, py - oy)
            self.cache[key] = picture.png()
            return self.cache[key]


def read_tileset(path):
    image, tiles = None, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("img="):
                image = line[4:]
            elif line.startswith("tile="):
                parts = [int(v) for v in line[5:].split(",")[:7]]
                if len(parts) == 7:
                    tiles[parts[0]] = tuple(parts[1:])
    return {"image": image, "tiles": tiles}


def _greenish(sheet, tile):
    x, y, w, h = tile[:4]
    r = g = b = n = pale = samples = 0
    for yy in range(y, min(y + h, sheet.height), 2):
        for xx in range(x, min(x + w, sheet.width), 2):
            i = (yy * sheet.width + xx) * 4
            samples += 1
            pr, pg, pb = sheet.pixels[i], sheet.pixels[i + 1], sheet.pixels[i + 2]
            if sheet.pixels[i + 3] > 0 and min(pr, pg, pb) > 170:
                pale += 1
            if sheet.pixels[i + 3] > 200:
                r, g, b, n = r + pr, g + pg, b + pb, n + 1
    # Plain grass: a whole floor diamond (half the box), green on the whole,
    # no snow or pale stone in it.
    return n > 0.4 * samples and pale == 0 and g > r * 1.05 and g > b * 1.2
