#!/usr/bin/env python3
"""Draws the farm's pictures (standard library only) into ui/img/fazenda:
the ground with its 18 soil tiles and the pen (bg.png, 754 x 522 dp at 1x),
the grass, wet and selection overlays of every plot (lote/, at the plot's
box size in scene units, two per dp), the reference pictures of crops and
bubbles (ref/, at their listed pixel sizes), the straw, the window
backgrounds (janela/, 580 x 372), product pictures (prod/), the farm coin and
the systems tile icon. The plot corners repeat the scene's plot table."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(HERE, "..", "ui", "img", "fazenda")

# box x, y, w, h and the corners (left, bottom, right, top), scene units.
PLOTS = [
    (382, 195, 174, 90, [(380.7, 242.1), (470, 283.7), (558.2, 236.9), (468, 196)]),
    (472, 236, 177, 92, [(470, 283.7), (561.6, 326.4), (650.6, 278.9), (558.2, 236.9)]),
    (563, 278, 180, 93, [(561.6, 326.4), (655.4, 370.2), (745.5, 322), (650.6, 278.9)]),
    (657, 321, 184, 95, [(655.4, 370.2), (751.8, 415.1), (842.7, 366.2), (745.5, 322)]),
    (754, 365, 186, 97, [(751.8, 415.1), (850.6, 461.1), (942.5, 411.5), (842.7, 366.2)]),
    (853, 410, 190, 99, [(850.6, 461.1), (952.1, 508.4), (1045, 458), (942.5, 411.5)]),
    (295, 241, 173, 91, [(293, 288.5), (381.4, 330.8), (470, 283.7), (380.7, 242.1)]),
    (383, 282, 177, 93, [(381.4, 330.8), (472.1, 374.1), (561.6, 326.4), (470, 283.7)]),
    (474, 325, 179, 95, [(472.1, 374.1), (565, 418.6), (655.4, 370.2), (561.6, 326.4)]),
    (567, 369, 183, 96, [(565, 418.6), (660.4, 464.2), (751.8, 415.1), (655.4, 370.2)]),
    (662, 414, 186, 98, [(660.4, 464.2), (758.3, 511), (850.6, 461.1), (751.8, 415.1)]),
    (760, 460, 190, 100, [(758.3, 511), (858.8, 559.1), (952.1, 508.4), (850.6, 461.1)]),
    (207, 287, 173, 92, [(205, 335), (292.5, 378), (381.4, 330.8), (293, 288.5)]),
    (294, 329, 176, 94, [(292.5, 378), (382.2, 422), (472.1, 374.1), (381.4, 330.8)]),
    (384, 373, 179, 95, [(382.2, 422), (474.2, 467.2), (565, 418.6), (472.1, 374.1)]),
    (476, 417, 182, 98, [(474.2, 467.2), (568.6, 513.6), (660.4, 464.2), (565, 418.6)]),
    (571, 463, 185, 99, [(568.6, 513.6), (665.5, 561.1), (758.3, 511), (660.4, 464.2)]),
    (668, 510, 188, 101, [(665.5, 561.1), (765, 610), (858.8, 559.1), (758.3, 511)]),
]
PEN = [(978, 612), (1172, 520), (1418, 660), (1196, 752)]


def save(cv, *parts):
    path = os.path.join(OUT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cv.save(path)


def fast_fill(cv, colour_at):
    p = cv.px
    for y in range(cv.h):
        for x in range(cv.w):
            c = colour_at(x, y)
            i = (y * cv.w + x) * 4
            p[i:i + 4] = bytes(c)


def ground():
    w, h = 754, 522
    cv = art.Canvas(w, h)
    g1, g2 = art.hexc("#5f9a3c"), art.hexc("#3f7a2c")

    def grass(x, y):
        n = art.hash01(x // 6, y // 6)
        return art.mix(g1, g2, y / h * 0.7 + n * 0.2)
    fast_fill(cv, grass)
    # a dirt path and the pen ground
    art.polygon(cv, [(p[0] / 2, p[1] / 2) for p in PEN], art.hexc("#a58b55"))
    for a, b in zip(PEN, PEN[1:] + PEN[:1]):
        art.line(cv, a[0] / 2, a[1] / 2, b[0] / 2, b[1] / 2, 3, art.hexc("#6b4a26"))
    for x, y in PEN:
        art.disc(cv, x / 2, y / 2, 3.5, art.hexc("#4e341a"))
    for _, _, _, _, corners in PLOTS:
        pts = [(x / 2, y / 2) for x, y in corners]
        shadow = [(x, y + 2) for x, y in pts]
        art.polygon(cv, shadow, art.hexc("#2b4a1a"), 0.6)
        art.polygon(cv, pts, art.hexc("#7a5230"))
        inner = [(x * 0.88 + sum(p[0] for p in pts) / 4 * 0.12, y * 0.88 + sum(p[1] for p in pts) / 4 * 0.12)
                 for x, y in pts]
        art.polygon(cv, inner, art.hexc("#94653a"))
        # furrows along the tile
        (lx, ly), (bx, by), (rx, ry), (tx, ty) = inner
        for k in range(1, 4):
            t = k / 4
            art.line(cv, lx + (tx - lx) * t, ly + (ty - ly) * t, bx + (rx - bx) * t, by + (ry - by) * t, 1.2,
                     art.hexc("#6a4424"), 0.8)
    # header and footer shading so the labels stay legible
    for y in range(h):
        a = 0.0
        if y < 100:
            a = 0.35 * (1 - y / 100)
        if y > 420:
            a = 0.55 * (y - 420) / 102
        if a > 0:
            for x in range(w):
                cv.blend(x, y, (10, 20, 8, 255), a)
    save(cv, "bg.png")


def plot_overlay(i, kind):
    bx, by, bw, bh, corners = PLOTS[i]
    cv = art.Canvas(bw, bh)
    pts = [(x - bx, y - by) for x, y in corners]
    if kind == "grama":
        art.polygon(cv, pts, art.hexc("#4c8a34"))
        for k in range(40):
            x = pts[0][0] + (pts[2][0] - pts[0][0]) * art.hash01(i, k, 1)
            y = pts[3][1] + (pts[1][1] - pts[3][1]) * art.hash01(i, k, 2)
            art.line(cv, x, y, x + 1.5, y - 5, 1.2, art.hexc("#78b84c"), 0.8)
    elif kind == "molhado":
        art.polygon(cv, pts, art.hexc("#2a3c66"), 0.45)
    else:
        inner = [(x * 0.94 + sum(p[0] for p in pts) / 4 * 0.06, y * 0.94 + sum(p[1] for p in pts) / 4 * 0.06)
                 for x, y in pts]
        for a, b in zip(inner, inner[1:] + inner[:1]):
            art.line(cv, a[0], a[1], b[0], b[1], 4, art.hexc("#ffe27a"))
    save(cv, "lote", "%s_%d.png" % (kind, i))


def plant(name, w, h, colour, head=None):
    cv = art.Canvas(w, h)
    art.line(cv, w / 2, h - 1, w / 2, h * 0.3, max(2, w * 0.06), art.hexc("#3d7a22"))
    art.disc(cv, w * 0.32, h * 0.55, w * 0.2, art.hexc("#4f9a2c"))
    art.disc(cv, w * 0.68, h * 0.5, w * 0.2, art.hexc("#5aa834"))
    if head:
        art.disc(cv, w / 2, h * 0.32, min(w, h) * 0.3, art.hexc(head))
    else:
        art.disc(cv, w / 2, h * 0.3, min(w, h) * 0.22, art.hexc(colour))
    save(cv, "ref", name + ".png")


def wheat(name, w, h):
    cv = art.Canvas(w, h)
    for k in range(7):
        x = w * (0.15 + 0.7 * k / 6)
        art.line(cv, w / 2, h - 1, x, h * 0.3, 2, art.hexc("#b8962c"))
        art.disc(cv, x, h * 0.25, w * 0.05, art.hexc("#f0c848"))
    save(cv, "ref", name + ".png")


def bubble(name, w, h, colour, mark):
    cv = art.Canvas(w, h)
    r = w * 0.42
    art.polygon(cv, [(w / 2 - 8, h * 0.78), (w / 2 + 8, h * 0.78), (w / 2, h - 1)], art.hexc("#ffffff"))
    art.disc(cv, w / 2, r + 2, r, art.hexc("#ffffff"))
    art.disc(cv, w / 2, r + 2, r - 4, art.hexc(colour))
    art.disc(cv, w / 2, r + 2, r * 0.32, art.hexc(mark))
    save(cv, "ref", name + ".png")


def sign():
    cv = art.Canvas(50, 64)
    art.line(cv, 25, 63, 25, 30, 5, art.hexc("#6b4a26"))
    art.fill_round_rect(cv, 4, 6, 46, 34, 4, lambda x, y: art.hexc("#b88a4e"))
    art.stroke_round_rect(cv, 4, 6, 46, 34, 4, 2, art.hexc("#5a3a1a"))
    save(cv, "ref", "placa.png")


def straw():
    cv = art.Canvas(120, 110)
    art.disc(cv, 60, 70, 50, art.hexc("#d8b454"))
    for k in range(30):
        a = art.hash01(k, 3) * math.pi
        art.line(cv, 60, 72, 60 + math.cos(a) * 50, 72 - math.sin(a) * 40, 2, art.hexc("#a88428"), 0.8)
    save(cv, "straw.png")


def window(name, accent):
    w, h = 580, 372
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#f3e2b8"), art.hexc("#dcc18a")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10, lambda x, y: art.mix(top, bottom, y / h), 1.0)
    art.stroke_round_rect(cv, 2, 2, w - 2, h - 2, 10, 3, art.hexc("#7a5230"))
    art.fill_round_rect(cv, 8, 6, w - 8, 34, 6, lambda x, y: art.hexc(accent), 0.9)
    save(cv, "janela", name + ".png")


def product(name, colour):
    cv = art.Canvas(64, 64)
    art.disc(cv, 32, 34, 24, art.hexc("#00000055"))
    art.disc(cv, 32, 32, 22, art.hexc(colour))
    art.disc(cv, 25, 25, 7, art.hexc("#ffffff"), 0.45)
    save(cv, "prod", name + ".png")


def coin():
    """The farm coin of the ring's selling and listing tasks."""
    cv = art.Canvas(64, 64)
    art.disc(cv, 32, 34, 26, art.hexc("#00000055"))
    art.disc(cv, 32, 32, 25, art.hexc("#a07820"))
    art.disc(cv, 32, 32, 21, art.hexc("#ffc83a"))
    art.disc(cv, 32, 32, 13, art.hexc("#e8a820"))
    art.disc(cv, 25, 24, 6, art.hexc("#ffffff"), 0.5)
    save(cv, "coin.png")


def icon():
    cv = art.Canvas(64, 64)
    art.fill_round_rect(cv, 2, 2, 62, 62, 12, lambda x, y: art.mix(art.hexc("#7cc24a"), art.hexc("#3f7a2c"), y / 64))
    art.polygon(cv, [(10, 40), (32, 52), (54, 40), (32, 28)], art.hexc("#94653a"))
    art.line(cv, 32, 40, 32, 14, 3, art.hexc("#b8962c"))
    art.disc(cv, 32, 14, 6, art.hexc("#f0c848"))
    save(cv, "icon.png")


def main():
    ground()
    for i in range(len(PLOTS)):
        for kind in ("grama", "molhado", "sel"):
            plot_overlay(i, kind)
    wheat("trigo", 114, 75)
    plant("abobora", 112, 82, "#e07a1c", head="#e8841e")
    plant("tomate", 50, 70, "#d8302a")
    plant("repolho", 44, 57, "#9ad85a", head="#8ccc52")
    plant("folhas", 44, 36, "#5aa834")
    plant("broto_a", 36, 38, "#7cc24a")
    plant("broto_b", 36, 37, "#8ad050")
    for name, colour, mark in (("b_erva", "#5a9a2a", "#2c5a10"), ("b_fome", "#e8a040", "#8a4a10"),
                               ("b_pronto", "#f0c020", "#ffffff"), ("b_vazio", "#c8c8c8", "#8a8a8a"),
                               ("b_seca", "#48a0e8", "#ffffff"), ("b_praga", "#c83c3c", "#3a0a0a"),
                               ("b_palha", "#d8b454", "#7a5a18")):
        w, h = (72, 76) if name == "b_fome" else (64, 72) if name == "b_erva" else (64, 71)
        bubble(name, w, h, colour, mark)
    sign()
    straw()
    for name, accent in (("plant", "#6a9a3a"), ("animals", "#a0703a"), ("store", "#3a7aa0"),
                         ("orders", "#a05a3a"), ("feira", "#8a3aa0"), ("anel", "#c8a028"), ("log", "#5a6a7a")):
        window(name, accent)
    for name, colour in (("ovo", "#f6ecd0"), ("leite", "#ffffff"), ("la", "#e8e0f0"), ("milho", "#f0c848"),
                         ("racao", "#a0703a")):
        product(name, colour)
    coin()
    icon()


if __name__ == "__main__":
    main()
