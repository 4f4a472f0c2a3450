#!/usr/bin/env python3
"""Draws the castle war's art (standard library only) and writes the world
map's hit data from the same partition, so the picture and the clicks agree:

  ui/web/cw/map.jpg            the 39-area world map, 760 x 535 dp (PNG data under
                               the ".jpg" name the view asks for, like the loading arts)
  ui/web/cw/{o,h,b,k,t}N.png   per area N: outline, held-pointer highlight, live boss,
                               attackable and own-team markers
  ui/web/vframe-castle*.png    the frames of the eight castle war panels
  panels/guild/CastleWorldGrid.inc
                               the 190 x 134 grid of 4 x 4 dp cells ("0" + area) and the
                               marker table (40 rows of five x, y, w, h boxes in map dp)

The areas are the cells nearest to each area's seed; a seed sits inside the
start-area tag of its area, so every tag lies on its own area."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
UI = os.path.join(ROOT, "ui")

COLS, ROWS, CELL = 190, 134, 4
MAP_W, MAP_H = 760, 535
# Where each area's start-area tag is anchored (the view draws the tag 4 dp
# right of and below the anchor, never above or left of 2 dp).
TAG_ANCHORS = {
    1: (370, 220), 2: (276, 222), 3: (382, 221), 4: (188, 172), 5: (454, 186), 6: (400, 300), 7: (200, 293),
    8: (113, 190), 9: (160, 82), 10: (430, 85), 11: (580, 144), 12: (550, 300), 13: (320, 406), 14: (123, 420),
    15: (90, 300), 16: (9, 194), 17: (0, 175), 18: (61, 109), 19: (0, 0), 20: (123, 29), 21: (218, 0),
    22: (390, -9), 23: (476, 45), 24: (547, 61), 25: (611, 70), 26: (671, 168), 27: (676, 225), 28: (628, 282),
    29: (670, 323), 30: (547, 403), 31: (503, 432), 32: (417, 480), 33: (291, 485), 34: (126, 485), 35: (13, 485),
    36: (0, 461), 37: (4, 401), 38: (0, 369), 39: (-4, 297),
}
CENTRE = (404.0, 250.0)


def tag_point(area):
    ax, ay = TAG_ANCHORS[area]
    return max(ax + 4, 2) + 6, max(ay + 4, 2) + 6


def tier_of(area):
    """1 at the rim, 5 for the Inferno in the centre."""
    if area == 1:
        return 5
    x, y = tag_point(area)
    d = math.hypot(x - CENTRE[0], (y - CENTRE[1]) * 1.3)
    return 4 if d < 110 else 3 if d < 200 else 2 if d < 300 else 1


def partition():
    seeds = {a: tag_point(a) for a in TAG_ANCHORS}
    grid = []
    for r in range(ROWS):
        row = []
        cy = r * CELL + 2
        for c in range(COLS):
            cx = c * CELL + 2
            best, bd = 0, None
            for a, (sx, sy) in seeds.items():
                d = (cx - sx) ** 2 + (cy - sy) ** 2
                if bd is None or d < bd:
                    best, bd = a, d
            row.append(best if cy < MAP_H else 0)
        grid.append(row)
    return grid


def bbox(grid, area):
    xs = [c for r in range(ROWS) for c in range(COLS) if grid[r][c] == area]
    ys = [r for r in range(ROWS) for c in range(COLS) if grid[r][c] == area]
    return min(xs) * CELL, min(ys) * CELL, (max(xs) + 1) * CELL, min((max(ys) + 1) * CELL, MAP_H)


def centroid(grid, area):
    pts = [(c * CELL + 2, r * CELL + 2) for r in range(ROWS) for c in range(COLS) if grid[r][c] == area]
    return sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)


# ---- PNG writing ----

def write_png(path, w, h, px):
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw += b"\x00" + px[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


TIER_FILL = {1: hexc("#8fa6b8"), 2: hexc("#5f9a62"), 3: hexc("#4a72b0"), 4: hexc("#7a5aa8"), 5: hexc("#b8502a")}


def area_at(grid, x, y):
    c, r = int(x // CELL), int(y // CELL)
    if 0 <= c < COLS and 0 <= r < ROWS:
        return grid[r][c]
    return 0


def draw_map(grid, s=2):
    w, h = MAP_W * s, MAP_H * s
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            mx, my = x / s, y / s
            a = area_at(grid, mx, my)
            col = TIER_FILL[tier_of(a)] if a else (20, 20, 30, 255)
            # dark borders where a neighbouring dp belongs to another area
            edge = any(area_at(grid, mx + dx, my + dy) != a for dx, dy in ((1.2, 0), (-1.2, 0), (0, 1.2), (0, -1.2)))
            # a little texture so the map does not look flat
            n = ((x * 73856093) ^ (y * 19349663)) & 15
            shade = 0.92 + n / 160.0
            if a == 1:
                d = math.hypot(mx - centroid_cache[1][0], my - centroid_cache[1][1])
                shade *= 1.0 + max(0.0, 0.35 - d / 120.0)
            r_, g_, b_ = (min(255, int(c * shade)) for c in col[:3])
            if edge:
                r_, g_, b_ = 30, 24, 18
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((r_, g_, b_, 255))
    write_png(os.path.join(UI, "web", "cw", "map.jpg"), w, h, px)


def draw_outline(grid, area, box, path, fill, line, s=1, grow=0):
    x0, y0, x1, y1 = box
    x0, y0, x1, y1 = x0 - grow, y0 - grow, x1 + grow, y1 + grow
    w, h = int(round((x1 - x0) * s)), int(round((y1 - y0) * s))
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            mx, my = x0 + (x + 0.5) / s, y0 + (y + 0.5) / s
            inside = area_at(grid, mx, my) == area
            near = any(area_at(grid, mx + dx, my + dy) == area
                       for dx, dy in ((grow + 1, 0), (-grow - 1, 0), (0, grow + 1), (0, -grow - 1)))
            i = (y * w + x) * 4
            if inside and not all(area_at(grid, mx + dx, my + dy) == area for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2))):
                px[i:i + 4] = bytes(line)
            elif inside:
                px[i:i + 4] = bytes(fill)
            elif near:
                px[i:i + 4] = bytes(line)
    write_png(path, w, h, px)


def draw_icon(path, w, h, kind, s=2):
    W, H = w * s, h * s
    px = bytearray(W * H * 4)
    for y in range(H):
        for x in range(W):
            u, v = (x + 0.5) / W, (y + 0.5) / H
            c = None
            if kind == "b":
                # a skull-like boss head over a red drop
                d = math.hypot(u - 0.5, (v - 0.4) * 0.8)
                if d < 0.36:
                    c = hexc("#e8e0d0")
                    if math.hypot(u - 0.36, v - 0.38) < 0.09 or math.hypot(u - 0.64, v - 0.38) < 0.09:
                        c = hexc("#2a0a0a")
                elif d < 0.44:
                    c = hexc("#8a1010")
                elif 0.35 < u < 0.65 and 0.72 < v < 0.95:
                    c = hexc("#c02020")
            else:
                # two crossed swords
                for sign in (1, -1):
                    t = (u - 0.5) * sign
                    if abs((v - 0.5) - t * 0.9) < 0.07 and 0.1 < u < 0.9:
                        c = hexc("#ffe070")
                if abs(v - 0.78) < 0.05 and 0.3 < u < 0.7:
                    c = hexc("#a05a20")
            if c:
                i = (y * W + x) * 4
                px[i:i + 4] = bytes(c)
    write_png(path, W, H, px)


def draw_frame(name, w_dp, h_dp, s=1.5):
    w, h = int(w_dp * s), int(h_dp * s)
    px = bytearray(w * h * 4)
    top, bottom = hexc("#2a2038"), hexc("#120c1c")
    for y in range(h):
        t = y / h
        base = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
        row = bytes(base) * w
        px[y * w * 4:(y + 1) * w * 4] = row
    gold, inner = hexc("#d8b060"), hexc("#6a4a2a")
    bw = max(2, int(2 * s))
    for y in range(h):
        for x in range(w):
            d = min(x, y, w - 1 - x, h - 1 - y)
            if d < bw:
                px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(gold)
            elif int(5 * s) <= d < int(5 * s) + 1:
                px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(inner)
            elif y < int(32 * s) and d >= bw:
                # the title strip
                i = (y * w + x) * 4
                px[i:i + 4] = bytes((58, 40, 70, 255))
    write_png(os.path.join(UI, "web", name), w, h, px)


def write_grid(grid, table):
    lines = ["// Generated by scripts/make-castle-art.py from the same partition as the",
             "// world map picture (web/cw/map.jpg); do not edit by hand.",
             "// The area of each 4 x 4 dp cell of the 760 x 535 dp map, 190 columns by",
             "// 134 rows, as '0' plus the area number ('0' for none).",
             "inline constexpr char kCastleAreaGrid[] ="]
    for r in range(ROWS):
        # '?' is written escaped so that no two of them start a trigraph
        lines.append('    "' + "".join(chr(48 + a) for a in grid[r]).replace("?", "\\?") + '"')
    lines[-1] += ";"
    lines.append("// Per area (row 0 unused): the boxes x, y, w, h in map dp of its outline,")
    lines.append("// held-pointer highlight, live boss, attackable and own-team markers.")
    lines.append("inline constexpr float kCastleMarkers[40][5][4] = {")
    for a in range(40):
        boxes = ", ".join("{%s}" % ", ".join("%g" % v for v in b) for b in table[a])
        lines.append("    {%s}," % boxes)
    lines.append("};")
    lines.append("// Where each area's start-area tag is anchored (x, y in map dp; row 0 unused).")
    lines.append("inline constexpr float kTagAnchors[40][2] = {")
    lines.append("    {0, 0},")
    for a in range(1, 40):
        lines.append("    {%g, %g}," % TAG_ANCHORS[a])
    lines.append("};")
    path = os.path.join(ROOT, "panels", "guild", "CastleWorldGrid.inc")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


centroid_cache = {}


def main():
    grid = partition()
    for a in TAG_ANCHORS:
        centroid_cache[a] = centroid(grid, a)
        assert area_at(grid, *tag_point(a)) == a, a
    table = [[(0, 0, 0, 0)] * 5]
    for a in range(1, 40):
        x0, y0, x1, y1 = bbox(grid, a)
        cx, cy = centroid_cache[a]
        bx, by = round(cx - 15, 1), round(cy - 20, 1)
        table.append([(x0, y0, x1 - x0, y1 - y0), (x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4),
                      (bx, by, 30, 40), (bx - 2, by + 6, 32, 30), (x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4)])
    write_grid(grid, table)
    draw_map(grid)
    cw = os.path.join(UI, "web", "cw")
    for a in range(1, 40):
        box = bbox(grid, a)
        draw_outline(grid, a, box, os.path.join(cw, "o%d.png" % a), (90, 70, 40, 60), (240, 210, 120, 230))
        draw_outline(grid, a, box, os.path.join(cw, "h%d.png" % a), (255, 255, 160, 90), (255, 255, 120, 255), grow=2)
        draw_outline(grid, a, box, os.path.join(cw, "t%d.png" % a), (60, 200, 90, 80), (120, 255, 140, 255), grow=2)
        draw_icon(os.path.join(cw, "b%d.png" % a), 30, 40, "b")
        draw_icon(os.path.join(cw, "k%d.png" % a), 32, 30, "k")
    for name, w, h in (("vframe-castle.png", 955, 600), ("vframe-castlearea.png", 475, 405),
                       ("vframe-castlefight.png", 275, 250), ("vframe-castleboss.png", 475, 405),
                       ("vframe-castlerank.png", 625, 500), ("vframe-castlenews.png", 625, 500),
                       ("vframe-castleaward.png", 625, 500)):
        draw_frame(name, w, h)
    print("wrote ui/web/cw/, the castle frames and panels/guild/CastleWorldGrid.inc")


if __name__ == "__main__":
    main()
