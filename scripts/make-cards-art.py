#!/usr/bin/env python3
"""Draws the monster card game's art (standard library only): the frame of
the 760 x 480 dp card window (ui/img/sistemas/cartas-fundo.png), the card
frames of the three rarities (carta-1.png common green, carta-2.png rare
blue, carta-3.png epic gold, 90 x 126 dp), the card back (carta-verso.png)
and the card-dust icon (icon-cartas.png). Names, numbers and badges are
markup of the document."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(HERE, "..", "ui", "img", "sistemas")
S = 2.0  # pixels per dp


def save(cv, name):
    path = os.path.join(OUT, name)
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def window_frame():
    s = 1.5
    w, h = int(760 * s), int(480 * s)
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#1d3d29"), art.hexc("#0a1a10")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 12 * s, lambda x, y: art.mix(top, bottom, y / h), 0.96)
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 9 * s, 0.8 * s, art.hexc("#e0c27a"), 0.6)
    # felt table texture: faint diagonal card suits
    for i in range(22):
        cx = art.hash01(i, 1) * w
        cy = (40 + art.hash01(i, 2) * 430) * s
        art.polygon(cv, [(cx, cy - 6 * s), (cx + 4 * s, cy), (cx, cy + 6 * s), (cx - 4 * s, cy)],
                    art.hexc("#2e5a3a"), 0.45)
    save(cv, "cartas-fundo.png")


RARITY = {
    1: ("#2f6a3a", "#143020", "#9fe0a8", "#d8ffd8"),
    2: ("#2a4f8a", "#101e3c", "#8ab8ff", "#dce8ff"),
    3: ("#8a6418", "#3a2806", "#ffd45a", "#fff2c0"),
}


def card_frame(rarity):
    s = S
    w, h = int(90 * s), int(126 * s)
    top, bottom, edge, shine = (art.hexc(c) for c in RARITY[rarity])
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 9 * s, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 9 * s, 2.2 * s, edge)
    # portrait window, name band and stat band
    art.fill_round_rect(cv, 20 * s, 20 * s, 70 * s, 70 * s, 6 * s, lambda x, y: art.hexc("#0a0f0c"), 0.85)
    art.stroke_round_rect(cv, 20 * s, 20 * s, 70 * s, 70 * s, 6 * s, 1.0 * s, shine, 0.8)
    art.fill_round_rect(cv, 6 * s, 78 * s, 84 * s, 95 * s, 4 * s, lambda x, y: art.hexc("#00000088"), 0.7)
    art.fill_round_rect(cv, 6 * s, 99 * s, 84 * s, 117 * s, 4 * s, lambda x, y: art.hexc("#00000088"), 0.7)
    # rarity gems along the foot, one per rarity step
    for k in range(rarity):
        cx = (45 + (k - (rarity - 1) / 2) * 9) * s
        art.disc(cv, cx, 121.5 * s, 2.6 * s, shine)
    save(cv, "carta-%d.png" % rarity)


def card_back():
    s = S
    w, h = int(90 * s), int(126 * s)
    cv = art.Canvas(w, h)
    a, b = art.hexc("#5a1f6a"), art.hexc("#1e0a28")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 9 * s, lambda x, y: art.mix(a, b, abs(x / w - 0.5) + y / h / 2))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 9 * s, 2.2 * s, art.hexc("#e0b0ff"))
    art.stroke_round_rect(cv, 8 * s, 8 * s, w - 8 * s, h - 8 * s, 6 * s, 0.9 * s, art.hexc("#ffd27a"), 0.8)
    cx, cy = w / 2, h / 2
    pts = []
    for k in range(10):
        r = (24 if k % 2 == 0 else 10) * s
        ang = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    art.polygon(cv, pts, art.hexc("#ffd27a"), 0.9)
    art.disc(cv, cx, cy, 5 * s, art.hexc("#fff2c0"))
    save(cv, "carta-verso.png")


def dust_icon():
    s = 3.0
    w = h = int(24 * s)
    cv = art.Canvas(w, h)
    art.disc(cv, w / 2, h / 2, 10.5 * s, art.hexc("#3a1f5a"), 0.9)
    art.stroke_round_rect(cv, 1.5 * s, 1.5 * s, w - 1.5 * s, h - 1.5 * s, 10.5 * s, 1.0 * s, art.hexc("#e8d8ff"))
    for i in range(9):
        x = (6 + art.hash01(i, 7) * 12) * s
        y = (6 + art.hash01(i, 9) * 12) * s
        art.disc(cv, x, y, (0.9 + art.hash01(i, 3) * 1.4) * s, art.hexc("#f0e0ff"))
    save(cv, "icon-cartas.png")


def main():
    os.makedirs(OUT, exist_ok=True)
    window_frame()
    for r in (1, 2, 3):
        card_frame(r)
    card_back()
    dust_icon()


if __name__ == "__main__":
    main()
