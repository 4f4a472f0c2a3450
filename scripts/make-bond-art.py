#!/usr/bin/env python3
"""Draws the sworn-brotherhood panel's frame (ui/web/mframe-brother.png) and
the seven bond item icons (ui/img/wedding/*.png), standard library only.
The frame covers the whole 760 x 480 dp panel; icons are 128 px squares."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

ROOT = os.path.join(HERE, "..", "ui")
WEB = os.path.join(ROOT, "web")
WEDDING = os.path.join(ROOT, "img", "wedding")

Canvas = art.Canvas
mix = art.mix
hexc = art.hexc


def frame_brother():
    # 760 x 480 dp; the widest side at 1024 px, the interface's largest image.
    s = 1024.0 / 760.0
    w, h = int(round(760 * s)), int(round(480 * s))
    cv = Canvas(w, h)
    top, bottom = hexc("#3c1c12"), hexc("#160a06")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: mix(top, bottom, y / h), 0.97)
    # header band behind the close box and the tabs
    band_top, band_bottom = hexc("#6a3420"), hexc("#3a1a10")
    art.fill_round_rect(cv, 3, 3, w - 3, 30 * s, 9 * s, lambda x, y: mix(band_top, band_bottom, y / (30 * s)))
    art.line(cv, 10 * s, 30 * s, w - 10 * s, 30 * s, 1.2 * s, hexc("#c89a4a"), 0.8)
    # a faint emblem of two crossed blades behind the body
    cx, cy, r = w / 2, h * 0.58, 120 * s
    for sign in (-1, 1):
        art.line(cv, cx - sign * r * 0.7, cy + r * 0.7, cx + sign * r * 0.7, cy - r * 0.7, 10 * s, hexc("#e0b060"), 0.06)
    art.stroke_round_rect(cv, cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45, r * 0.45, 4 * s,
                          hexc("#e0b060"), 0.06)
    # gold edge and corner studs
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, hexc("#d6ac5c"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, hexc("#8a6430"), 0.7)
    for x, y in ((9 * s, 9 * s), (w - 9 * s, 9 * s), (9 * s, h - 9 * s), (w - 9 * s, h - 9 * s)):
        art.disc(cv, x, y, 3.2 * s, hexc("#ffe08a"))
        art.disc(cv, x - 0.8 * s, y - 0.8 * s, 1.2 * s, hexc("#fff8e0"), 0.8)
    cv.save(os.path.join(WEB, "mframe-brother.png"))


def icon(name, draw, back=("#3a2a18", "#1a120a")):
    n = 128
    cv = Canvas(n, n)
    a, b = hexc(back[0]), hexc(back[1])
    art.fill_round_rect(cv, 2, 2, n - 2, n - 2, 16, lambda x, y: mix(a, b, math.hypot(x - 64, y - 50) / 80))
    draw(cv)
    art.stroke_round_rect(cv, 2.5, 2.5, n - 2.5, n - 2.5, 16, 2, hexc("#c8a050"), 0.9)
    cv.save(os.path.join(WEDDING, name + ".png"))


def heart(cv, cx, cy, size, colour, alpha=1.0):
    pts = []
    for i in range(64):
        t = i / 64 * 2 * math.pi
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 32, cy - y * size / 32))
    art.polygon(cv, pts, colour, alpha)


def incense(cv):
    art.fill_round_rect(cv, 30, 86, 98, 108, 8, lambda x, y: mix(hexc("#d8a040"), hexc("#7a4a14"), (y - 86) / 22))
    art.fill_round_rect(cv, 26, 80, 102, 90, 5, lambda x, y: hexc("#f0c868"))
    for i, x in enumerate((48, 64, 80)):
        art.line(cv, x, 82, x + (i - 1) * 4, 34, 3.2, hexc("#8a3a1a"))
        art.disc(cv, x + (i - 1) * 4, 33, 3.2, hexc("#ff7a30"))
        for k in range(5):
            art.disc(cv, x + (i - 1) * 4 + math.sin(k * 1.3 + i) * 5, 26 - k * 4.5, 3.2 - k * 0.4, hexc("#e8e0d8"),
                     0.35 - k * 0.05)


def wine(cv):
    pts = []
    for i in range(41):
        v = i / 40
        pts.append((64 + 34 * math.sin(v * math.pi) + 6, 44 + v * 62))
    for i in range(41):
        v = 1 - i / 40
        pts.append((64 - 34 * math.sin(v * math.pi) - 6, 44 + v * 62))
    art.polygon(cv, pts, hexc("#b8481e"))
    art.fill_round_rect(cv, 48, 26, 80, 46, 5, lambda x, y: hexc("#8a2e12"))
    art.fill_round_rect(cv, 44, 20, 84, 30, 4, lambda x, y: hexc("#e8c060"))
    art.fill_round_rect(cv, 40, 62, 88, 84, 4, lambda x, y: hexc("#f2dca0"))
    art.line(cv, 52, 73, 76, 73, 3, hexc("#8a2e12"))
    art.disc(cv, 46, 60, 6, hexc("#ffffff"), 0.25)


def ring(cv):
    art.stroke_round_rect(cv, 34, 48, 94, 108, 30, 9, hexc("#f0c860"))
    art.stroke_round_rect(cv, 34, 48, 94, 108, 30, 3, hexc("#fff0b0"), 0.6)
    art.polygon(cv, [(64, 22), (78, 36), (64, 52), (50, 36)], hexc("#9ad8ff"))
    art.polygon(cv, [(64, 22), (78, 36), (64, 36)], hexc("#e0f4ff"), 0.8)


def rose(cv, cx=64, cy=50, r=24, stem=True):
    if stem:
        art.line(cv, cx, cy + r * 0.6, cx - 4, 112, 4, hexc("#3c8a34"))
        art.polygon(cv, [(cx - 2, 88), (cx + 20, 78), (cx + 6, 94)], hexc("#4ca040"))
    art.disc(cv, cx, cy, r, hexc("#c01e30"))
    for k in range(3):
        art.stroke_round_rect(cv, cx - r * (0.7 - k * 0.2), cy - r * (0.7 - k * 0.2), cx + r * (0.7 - k * 0.2),
                              cy + r * (0.7 - k * 0.2), r * (0.7 - k * 0.2), 2, hexc("#ff6070"), 0.6)


def bouquet(cv):
    art.polygon(cv, [(40, 64), (88, 64), (70, 114), (58, 114)], hexc("#f2e6c8"))
    art.polygon(cv, [(54, 96), (74, 96), (70, 104), (58, 104)], hexc("#d04050"))
    for cx, cy in ((48, 50), (80, 50), (64, 36), (64, 60)):
        rose(cv, cx, cy, 14, stem=False)


def chocolate(cv):
    heart(cv, 64, 64, 80, hexc("#6a3416"))
    heart(cv, 64, 62, 64, hexc("#8a4a22"))
    art.line(cv, 30, 30, 98, 98, 6, hexc("#e83a50"), 0.9)
    art.disc(cv, 64, 64, 9, hexc("#ff6070"))


def letter(cv):
    art.fill_round_rect(cv, 22, 38, 106, 98, 6, lambda x, y: hexc("#f6ecd4"))
    art.polygon(cv, [(22, 40), (106, 40), (64, 74)], hexc("#e2d2ac"))
    art.line(cv, 22, 40, 64, 74, 2, hexc("#b8a070"))
    art.line(cv, 106, 40, 64, 74, 2, hexc("#b8a070"))
    heart(cv, 64, 72, 26, hexc("#d01e36"))


def main():
    os.makedirs(WEB, exist_ok=True)
    os.makedirs(WEDDING, exist_ok=True)
    frame_brother()
    icon("anel_compromisso", ring, ("#2a2a40", "#12121e"))
    icon("buque_rosas", bouquet, ("#3a2030", "#1a0e16"))
    icon("incenso_juramento", incense)
    icon("vinho_irmandade", wine)
    icon("rosa_vermelha", rose, ("#3a1a20", "#1a0a0e"))
    icon("chocolate_amor", chocolate, ("#3a2418", "#1a100a"))
    icon("carta_amor", letter, ("#2e2a3a", "#14121c"))


if __name__ == "__main__":
    main()
