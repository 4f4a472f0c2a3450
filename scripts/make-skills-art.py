#!/usr/bin/env python3
"""Draws the skills window's tab and pager images into ui/web (standard library only)."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(os.path.dirname(__file__), "..", "ui", "web")
TAB_HEIGHTS = [46, 42, 32, 54, 38, 52, 66]
SCALE = 2


def png(path, w, h, pixel):
    # The project's one PNG writer; pixel(x, y) gives an RGBA tuple.
    art.write_png(path, w, h, b"".join(bytes(pixel(x, y)) for y in range(h) for x in range(w)))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def symbol(j, u, v):
    """Each tab's emblem, u and v from -1 to 1 around its centre."""
    r = math.hypot(u, v)
    if j == 0:   # sword: a thin diagonal blade
        return abs(u + v) < 0.22 and r < 0.9
    if j == 1:   # shield
        return abs(u) < 0.7 - max(v, 0) * 0.6 and -0.8 < v < 0.8
    if j == 2:   # spark: four-point star
        return abs(u) * abs(v) < 0.04 and r < 0.9
    if j == 3:   # clan banner
        return -0.6 < u < 0.6 and -0.8 < v < 0.7 - abs(u) * 0.5
    if j == 4:   # life: leaf
        return (u / 0.5) ** 2 + (v / 0.9) ** 2 < 1
    if j == 5:   # celestial weapon: diamond
        return abs(u) + abs(v) < 0.85
    return 0.45 < r < 0.85  # training ring


def tab(j, selected):
    w, h = 26 * SCALE, TAB_HEIGHTS[j] * SCALE
    top = (120, 86, 40) if selected else (64, 48, 30)
    bottom = (190, 140, 60) if selected else (38, 28, 18)
    edge = (255, 220, 130) if selected else (150, 118, 70)
    glyph = (255, 246, 214) if selected else (206, 184, 140)
    radius = 6 * SCALE

    def pixel(x, y):
        cx = min(max(x, radius), w - 1 - radius)
        cy = min(max(y, radius), h - 1 - radius)
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return (0, 0, 0, 0)
        colour = mix(top, bottom, y / max(h - 1, 1))
        if d > radius - 1.5 * SCALE or x < 1.5 * SCALE or x > w - 1 - 1.5 * SCALE:
            colour = edge
        size = min(w, h) * 0.32
        u, v = (x - w / 2) / size, (y - h / 2) / size
        if symbol(j, u, v):
            colour = glyph
        return colour + (255,)
    png(os.path.join(OUT, "fs-tab%d%s.png" % (j, "-s" if selected else "")), w, h, pixel)


def arrow(name, up):
    s = 12 * SCALE

    def pixel(x, y):
        u = (x + 0.5) / s * 2 - 1
        v = (y + 0.5) / s * 2 - 1
        if not up:
            v = -v
        inside = v > -0.7 and v < 0.6 and abs(u) < (v + 0.7) * 0.8
        return (255, 226, 150, 255) if inside else (0, 0, 0, 0)
    png(os.path.join(OUT, name), s, s, pixel)


if __name__ == "__main__":
    for j in range(7):
        tab(j, False)
        tab(j, True)
    arrow("fs-last-up.png", True)
    arrow("fs-next-up.png", False)
