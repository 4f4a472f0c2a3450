#!/usr/bin/env python3
"""Draws the gathering bar's icon (standard library only) into ui/img/harvest:
c0.png .. c35.png, a herb bundle in a basket (68 x 68 px, 34 dp at 2x)
whose leaves turn from grey-green to bright green from the bottom up as the
frame number grows, so that the frames of a running bar differ."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(HERE, "..", "ui", "img", "harvest")
SIZE = 68
FRAMES = 36
DULL = art.hexc("#5d6b55")
LIVE = art.hexc("#5ee05a")
BASKET = art.hexc("#a8743a")
RIM = art.hexc("#e0b060")


def leaf(cv, cx, cy, length, angle, level):
    """A leaf from (cx, cy) along angle (radians); rows above `level` stay dull."""
    ux, uy = math.cos(angle), math.sin(angle)
    vx, vy = -uy, ux

    def fn(x, y):
        dx, dy = x - cx, y - cy
        t = (dx * ux + dy * uy) / length
        if t < 0 or t > 1:
            return None
        half = math.sin(math.pi * t) * length * 0.22
        d = half - abs(dx * vx + dy * vy)
        a = art.coverage(d)
        if a <= 0:
            return None
        return (LIVE if y >= level else DULL, a)
    cv.shade(fn, (cx - length - 2, cy - length - 2, cx + length + 2, cy + length + 2))


def frame(n):
    cv = art.Canvas(SIZE, SIZE)
    # The green rises from the basket (y 50) to the leaf tips (y 6).
    level = 50 - (50 - 6) * n / (FRAMES - 1)
    for angle, length in ((-2.2, 36), (-1.85, 42), (-1.57, 44), (-1.3, 42), (-0.95, 36)):
        leaf(cv, 34, 48, length, angle, level)
    art.fill_round_rect(cv, 12, 44, 56, 62, 6, lambda x, y: BASKET)
    art.stroke_round_rect(cv, 12, 44, 56, 62, 6, 2, RIM)
    for x in (22, 34, 46):
        art.line(cv, x, 46, x, 60, 1.5, RIM, 0.6)
    return cv


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(FRAMES):
        frame(n).save(os.path.join(OUT, "c%d.png" % n))


if __name__ == "__main__":
    main()
