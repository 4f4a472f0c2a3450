#!/usr/bin/env python3
"""Draws the guild emblem pictures (standard library only): the white layer
masks of the four outline shapes (base, grad, ring, fixed) and of the
eighteen symbols (main, hole, detail) into ui/web as clan-emb-*.png, on the
emblem canvas of 102 x 116 units (the emblem itself 86 x 100 from 8, 8) at
two pixels a unit, tinted at run time by the emblem's colours; and the 42
ready-made art pictures into ui/img/clan as art-NN.png, each its own hue."""
import colorsys
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")
CLAN = os.path.join(HERE, "..", "ui", "img", "clan")
S = 2
W, H = 102 * S, 116 * S
WHITE = (255, 255, 255, 255)
SYMBOLS = ["tree", "crown", "sword", "skull", "star", "flame", "staff", "flower", "cannabis", "rose", "scythe",
           "dragon", "moon", "sun", "wing", "heart", "gem", "axe"]


def outline(shape, inset=0.0):
    x0, y0, x1, y1 = (8 + inset) * S, (8 + inset) * S, (94 - inset) * S, (108 - inset) * S
    cx = (x0 + x1) / 2
    if shape == "shield":
        pts = [(x0, y0), (x1, y0), (x1, y0 + (y1 - y0) * 0.55)]
        for k in range(1, 12):
            t = k / 12
            pts.append((x1 - (x1 - cx) * t, y0 + (y1 - y0) * (0.55 + 0.45 * math.sin(t * math.pi / 2))))
        pts += [(cx, y1)]
        for k in range(11, 0, -1):
            t = k / 12
            pts.append((x0 + (cx - x0) * t, y0 + (y1 - y0) * (0.55 + 0.45 * math.sin(t * math.pi / 2))))
        pts.append((x0, y0 + (y1 - y0) * 0.55))
        return pts
    if shape == "orvel":
        return [(cx, y0), (x1, (y0 + y1) / 2), (cx, y1), (x0, (y0 + y1) / 2)]
    if shape == "round":
        cy, rx, ry = (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        return [(cx + rx * math.cos(a * math.pi / 24), cy + ry * math.sin(a * math.pi / 24)) for a in range(48)]
    return [(x0, y0), (x1, y0), (x1, y1), (cx, y1 - (y1 - y0) * 0.18), (x0, y1)]


def shape_layers(shape):
    base = art.Canvas(W, H)
    art.polygon(base, outline(shape), WHITE)
    base.save(os.path.join(WEB, "clan-emb-shape-%s-base.png" % shape))
    grad = art.Canvas(W, H)
    inner = outline(shape, 5)
    ys = [p[1] for p in inner]
    top, bottom = min(ys), max(ys)
    art.polygon(grad, inner, WHITE)
    p = grad.px
    for y in range(H):
        a = max(0.0, min(1.0, (y - top) / max(bottom - top, 1)))
        for x in range(W):
            i = (y * W + x) * 4 + 3
            p[i] = int(p[i] * a)
    grad.save(os.path.join(WEB, "clan-emb-shape-%s-grad.png" % shape))
    ring = art.Canvas(W, H)
    pts = outline(shape, 2)
    for a, b in zip(pts, pts[1:] + pts[:1]):
        art.line(ring, a[0], a[1], b[0], b[1], 4 * S, WHITE)
    ring.save(os.path.join(WEB, "clan-emb-shape-%s-ring.png" % shape))
    fixed = art.Canvas(W, H)
    hi = outline(shape, 9)
    hi = [(x, y) for x, y in hi if y < (top + bottom) / 2] or hi
    art.polygon(fixed, hi, WHITE, 0.18)
    fixed.save(os.path.join(WEB, "clan-emb-shape-%s-fixed.png" % shape))


def star(cx, cy, r_out, r_in, n, rot):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + k * math.pi / n
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def symbol_layers(index, name):
    cx, cy = 51 * S, 56 * S
    n = 3 + index % 6
    rot = index * 0.37
    main = art.Canvas(W, H)
    art.polygon(main, star(cx, cy, 30 * S, (12 + index % 4 * 3) * S, n, rot), WHITE)
    if index % 3 == 0:
        art.disc(main, cx, cy - 26 * S, 7 * S, WHITE)
    if index % 3 == 1:
        art.line(main, cx, cy + 10 * S, cx, cy + 36 * S, 5 * S, WHITE)
    main.save(os.path.join(WEB, "clan-emb-sym-%s-main.png" % name))
    hole = art.Canvas(W, H)
    art.disc(hole, cx, cy, (6 + index % 5) * S, WHITE)
    hole.save(os.path.join(WEB, "clan-emb-sym-%s-hole.png" % name))
    detail = art.Canvas(W, H)
    for k in range(n):
        a = rot + k * 2 * math.pi / n
        art.line(detail, cx + 9 * S * math.sin(a), cy - 9 * S * math.cos(a), cx + 22 * S * math.sin(a),
                 cy - 22 * S * math.cos(a), 1.6 * S, WHITE)
    detail.save(os.path.join(WEB, "clan-emb-sym-%s-detail.png" % name))


def art_picture(n):
    size = 128
    cv = art.Canvas(size, size)
    r, g, b = colorsys.hsv_to_rgb((n * 0.61803) % 1.0, 0.75, 0.9)
    colour = (int(r * 255), int(g * 255), int(b * 255), 255)
    dark = tuple(int(c * 0.35) for c in colour[:3]) + (255,)
    art.disc(cv, 64, 64, 58, dark)
    art.disc(cv, 64, 64, 54, colour)
    art.polygon(cv, star(64, 66, 40, 16 + n % 5 * 3, 3 + n % 7, n * 0.5), (255, 255, 255, 235))
    art.disc(cv, 64, 66, 9, dark)
    cv.save(os.path.join(CLAN, "art-%02d.png" % n))


def main():
    os.makedirs(WEB, exist_ok=True)
    os.makedirs(CLAN, exist_ok=True)
    for shape in ("shield", "orvel", "round", "banner"):
        shape_layers(shape)
    for i, name in enumerate(SYMBOLS):
        symbol_layers(i, name)
    for n in range(1, 43):
        art_picture(n)


if __name__ == "__main__":
    main()
