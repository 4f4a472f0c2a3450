#!/usr/bin/env python3
"""Draws the marriage window's own images (standard library only): into
ui/img/wedding the stage buds in their three states, the divider, the
column's corner ornaments and emblem; into ui/web the panel's frame. The
item icons are the bond panels' (make-bond-art.py). Each
image is drawn at twice its largest size in dp so it stays sharp on large
screens, from shapes given as signed distances and supersampled."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(HERE, "..", "ui", "img", "wedding")
SS = 3  # samples per axis

GOLD = (232, 196, 104)
GOLD_DARK = (150, 112, 44)
ROSE = (214, 52, 84)
ROSE_DARK = (120, 18, 44)
PINK = (248, 150, 182)
LEAF = (70, 140, 82)
LEAF_DARK = (34, 84, 48)
STONE = (96, 112, 112)
STONE_DARK = (52, 64, 66)
WHITE = (255, 255, 255)


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---- signed distances (negative inside) ----

def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def ring(px, py, cx, cy, r, w):
    return abs(math.hypot(px - cx, py - cy) - r) - w


def box(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def heart(px, py, cx, cy, s):
    # A heart about 1.2 s wide and 1.1 s high centred on (cx, cy), point down.
    x, y = abs(px - cx) / s, (cy - py) / s + 0.55
    if x + y > 1.0:
        d = math.hypot(x - 0.25, y - 0.75) - math.sqrt(2.0) / 4.0
    else:
        t = 0.5 * max(x + y, 0.0)
        d = math.sqrt(min((x) ** 2 + (y - 1.0) ** 2, (x - t) ** 2 + (y - t) ** 2))
        d = d if x > y else -d
    return d * s


def ellipse(px, py, cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)
    x, y = (px - cx) * c + (py - cy) * s, -(px - cx) * s + (py - cy) * c
    k = math.hypot(x / rx, y / ry)
    return (k - 1.0) * min(rx, ry)


def segment(px, py, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1.0)))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - w


# ---- drawing ----

def render(name, w, h, layers):
    """layers: list of (distance fn(x, y), colour fn(x, y, d) -> (r, g, b, a 0..1))."""
    data = bytearray()
    n = SS * SS
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    r = g = b = a = 0.0
                    for dist, colour in layers:
                        d = dist(px, py)
                        if d > 0:
                            continue
                        cr, cg, cb, ca = colour(px, py, d)
                        # "over" in straight alpha
                        out_a = ca + a * (1 - ca)
                        if out_a > 0:
                            r = (cr * ca + r * a * (1 - ca)) / out_a
                            g = (cg * ca + g * a * (1 - ca)) / out_a
                            b = (cb * ca + b * a * (1 - ca)) / out_a
                        a = out_a
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if alpha <= 0:
                data += bytes(4)
            else:
                data += bytes([min(255, int(acc[0] / acc[3] + 0.5)), min(255, int(acc[1] / acc[3] + 0.5)),
                               min(255, int(acc[2] / acc[3] + 0.5)), min(255, int(alpha * 255 + 0.5))])
    path = os.path.join(OUT, name + ".png")
    art.write_png(path, w, h, bytes(data))
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def edge(light, dark, width):
    """Light at the rim fading to dark inside: a bevel."""
    def colour(x, y, d):
        c = mix(light, dark, -d / width)
        return (c[0], c[1], c[2], 1.0)
    return colour


def flat(c, alpha=1.0):
    return lambda x, y, d: (c[0], c[1], c[2], alpha)


def glow(c, radius, cx, cy, strength=0.8):
    def colour(x, y, d):
        t = 1.0 - math.hypot(x - cx, y - cy) / radius
        return (c[0], c[1], c[2], max(0.0, t) ** 2 * strength)
    return colour


# ---- the images ----

def bud(name, petal, petal_dark, leaf, leaf_dark, halo=None):
    s = 60
    c = s / 2
    layers = []
    if halo:
        layers.append((lambda x, y: circle(x, y, c, c, 29), glow(halo, 29, c, c, 0.9)))
    layers += [
        (lambda x, y: ellipse(x, y, c - 10, c + 10, 11, 5, -0.5), edge(leaf, leaf_dark, 5)),
        (lambda x, y: ellipse(x, y, c + 10, c + 10, 11, 5, 0.5), edge(leaf, leaf_dark, 5)),
        (lambda x, y: segment(x, y, c, c + 8, c, c + 26, 1.6), flat(leaf_dark)),
        (lambda x, y: ellipse(x, y, c, c - 2, 13, 16), edge(petal, petal_dark, 12)),
        (lambda x, y: ellipse(x, y, c - 6, c - 1, 7, 13, 0.25), edge(mix(petal, WHITE, 0.25), petal, 7)),
        (lambda x, y: ellipse(x, y, c + 5, c - 4, 6, 11, -0.2), edge(mix(petal, WHITE, 0.35), petal, 6)),
        (lambda x, y: ring(x, y, c, c - 2, 14.5, 1.0), flat(petal_dark, 0.8)),
    ]
    render(name, s, s, layers)


def divider():
    w, h = 600, 40
    cy = h / 2

    def line_colour(x, y, d):
        fade = min(1.0, min(x, w - x) / 140.0)
        return (GOLD[0], GOLD[1], GOLD[2], fade)
    layers = [
        (lambda x, y: box(x, y, w / 2, cy, w / 2 - 4, 1.2), line_colour),
        (lambda x, y: ellipse(x, y, w / 2 - 40, cy, 26, 4), edge(GOLD, GOLD_DARK, 4)),
        (lambda x, y: ellipse(x, y, w / 2 + 40, cy, 26, 4), edge(GOLD, GOLD_DARK, 4)),
        (lambda x, y: circle(x, y, w / 2 - 74, cy, 3), flat(GOLD)),
        (lambda x, y: circle(x, y, w / 2 + 74, cy, 3), flat(GOLD)),
        (lambda x, y: heart(x, y, w / 2, cy - 1, 13), edge(PINK, ROSE_DARK, 9)),
    ]
    render("orn-divider", w, h, layers)


def corner(name, mirror):
    s = 80

    def fx(x):
        return s - x if mirror else x
    layers = [
        (lambda x, y: max(ring(fx(x), y, 62, 62, 52, 2.0), -min(62 - fx(x), 62 - y)), flat(GOLD)),
        (lambda x, y: max(ring(fx(x), y, 62, 62, 40, 1.2), -min(62 - fx(x), 62 - y)), flat(GOLD_DARK)),
        (lambda x, y: circle(fx(x), y, 14, 14, 6), edge(GOLD, GOLD_DARK, 6)),
        (lambda x, y: ellipse(fx(x), y, 30, 10, 9, 3.5, 0.2), edge(LEAF, LEAF_DARK, 3)),
        (lambda x, y: ellipse(fx(x), y, 10, 30, 3.5, 9, -0.2), edge(LEAF, LEAF_DARK, 3)),
        (lambda x, y: circle(fx(x), y, 14, 14, 2.5), flat(PINK)),
    ]
    render(name, s, s, layers)


def emblem():
    s = 176
    c = s / 2
    layers = [
        (lambda x, y: circle(x, y, c, c, 86), glow(PINK, 86, c, c, 0.45)),
        (lambda x, y: ring(x, y, c - 20, c + 8, 38, 6), edge(GOLD, GOLD_DARK, 6)),
        (lambda x, y: ring(x, y, c + 20, c + 8, 38, 6), edge(mix(GOLD, WHITE, 0.2), GOLD_DARK, 6)),
        (lambda x, y: heart(x, y, c, c - 44, 22), edge(PINK, ROSE_DARK, 16)),
        (lambda x, y: circle(x, y, c - 8, c - 52, 4), flat(WHITE, 0.7)),
    ]
    render("orn-emblem", s, s, layers)


def frame_marriage():
    """The marriage panel's frame (ui/web/mframe-marriage.png): the whole
    760 x 480 dp panel, its widest side at 1024 px, the interface's largest
    image; wine-red body, rose-gold edge and a faint pair of rings."""
    s = 1024.0 / 760.0
    w, h = int(round(760 * s)), int(round(480 * s))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#3a1420"), art.hexc("#16080c")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    cx, cy, r = w * 0.62, h * 0.56, 96 * s
    for dx in (-0.42, 0.42):
        art.stroke_round_rect(cv, cx + dx * r - r * 0.7, cy - r * 0.7, cx + dx * r + r * 0.7, cy + r * 0.7, r * 0.7,
                              5 * s, art.hexc("#f0b8c8"), 0.05)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, art.hexc("#e0b070"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, art.hexc("#a05a5a"), 0.7)
    for x, y in ((9 * s, 9 * s), (w - 9 * s, 9 * s), (9 * s, h - 9 * s), (w - 9 * s, h - 9 * s)):
        art.disc(cv, x, y, 3.2 * s, art.hexc("#ffc8d4"))
        art.disc(cv, x - 0.8 * s, y - 0.8 * s, 1.2 * s, art.hexc("#fff4f6"), 0.8)
    path = os.path.join(HERE, "..", "ui", "web", "mframe-marriage.png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    os.makedirs(OUT, exist_ok=True)
    bud("orn-bud-done", GOLD, GOLD_DARK, LEAF, LEAF_DARK)
    bud("orn-bud-current", PINK, ROSE, LEAF, LEAF_DARK, halo=PINK)
    bud("orn-bud-locked", STONE, STONE_DARK, STONE_DARK, (36, 44, 46))
    divider()
    corner("orn-corner-tl", False)
    corner("orn-corner-tr", True)
    emblem()
    frame_marriage()


if __name__ == "__main__":
    main()
