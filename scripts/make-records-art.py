#!/usr/bin/env python3
"""Draws the record panels' pictures (standard library only): the frame of
the achievements window in its own and its wide form (ui/web/vframe-ach.png,
vframe-ach-wide.png), its close cross (vframe-ach-close.png), the medal of a
card lit and unlit (ach-icon.png, ach-icon-off.png), and the two backgrounds
of the player information window (pinfo-equip.png with the sixteen
equipment cells and the first tab lit, pinfo-ac.png with the six of the
second tab and that tab lit), both with the portrait frame, the identity
rows, the small action icons, the bottom buttons and the close cross; and
the podium medals of the ranking (ui/img/rank-medal1.png to 3); and the
archive's marks (ui/img/arquivo/info.png, check.png for a registered entry,
plus.png for a ready one). Every text is markup of the documents. Arguments
"ach", "medal", "rank", "pinfo" or "arquivo" draw only those pictures."""
import importlib.machinery
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

UI = os.path.join(HERE, "..", "ui")
S = 2  # pixels per dp

GOLD = art.hexc("#d9b264")
GOLD_DARK = art.hexc("#7a5a24")


def save(cv, name):
    path = os.path.join(UI, "web", name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def vertical(top, bottom, y0, y1):
    def at(x, y):
        return art.mix(top, bottom, (y - y0) / max(1.0, y1 - y0))
    return at


def frame(w, h):
    """A dark blue window with a gold rim and a title band."""
    cv = art.Canvas(int(w * S), int(h * S))
    W, H = w * S, h * S
    art.fill_round_rect(cv, 0, 0, W, H, 12 * S, vertical(art.hexc("#1d2a58"), art.hexc("#0c1230"), 0, H))
    art.fill_round_rect(cv, 8 * S, 6 * S, W - 8 * S, 38 * S, 8 * S,
                        vertical(art.hexc("#3a4f94"), art.hexc("#1a2550"), 6 * S, 38 * S))
    art.stroke_round_rect(cv, 8 * S, 6 * S, W - 8 * S, 38 * S, 8 * S, 1.2 * S, GOLD, 0.8)
    art.stroke_round_rect(cv, 1.5 * S, 1.5 * S, W - 1.5 * S, H - 1.5 * S, 11 * S, 2.4 * S, GOLD)
    art.stroke_round_rect(cv, 5 * S, 5 * S, W - 5 * S, H - 5 * S, 9 * S, 0.8 * S, GOLD_DARK)
    return cv


def close_cross():
    cv = art.Canvas(24 * S, 24 * S)
    art.disc(cv, 12 * S, 12 * S, 11 * S, GOLD)
    art.disc(cv, 12 * S, 12 * S, 10 * S, art.hexc("#6b2a22"))
    art.line(cv, 7.5 * S, 7.5 * S, 16.5 * S, 16.5 * S, 2.4 * S, art.hexc("#fff6e0"))
    art.line(cv, 16.5 * S, 7.5 * S, 7.5 * S, 16.5 * S, 2.4 * S, art.hexc("#fff6e0"))
    save(cv, "vframe-ach-close")


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def medal(lit):
    """A medal whose dark middle carries the card's points, written over it."""
    cv = art.Canvas(42 * S, 42 * S)
    rim = art.hexc("#f0c860") if lit else art.hexc("#6e7384")
    face = art.hexc("#5a3a10") if lit else art.hexc("#2a2f3e")
    if lit:
        art.disc(cv, 21 * S, 21 * S, 21 * S, art.hexc("#ffd870"), 0.35, soft=2.0)
    # Ribbon tails under the disc.
    ribbon = art.hexc("#c0392b") if lit else art.hexc("#4a4f60")
    art.polygon(cv, [(13 * S, 26 * S), (19 * S, 28 * S), (15 * S, 41 * S), (11 * S, 37 * S)], ribbon)
    art.polygon(cv, [(29 * S, 26 * S), (23 * S, 28 * S), (27 * S, 41 * S), (31 * S, 37 * S)], ribbon)
    art.disc(cv, 21 * S, 18 * S, 16 * S, rim)
    art.disc(cv, 21 * S, 18 * S, 12.5 * S, face)
    for i in range(12):
        a = i * math.pi / 6
        art.disc(cv, (21 + 14.3 * math.cos(a)) * S, (18 + 14.3 * math.sin(a)) * S, 0.9 * S,
                 art.hexc("#fff3c0") if lit else art.hexc("#9aa0b0"))
    save(cv, "ach-icon" if lit else "ach-icon-off")


# The equipment cells of the two tabs (top-left corners in dp, 45.9 wide).
MAIN_CELLS = [(45.9, 294.3), (45.9, 342.9), (45.9, 391.5), (45.9, 440.1), (45.9, 488.7), (104, 440.1),
              (104, 391.5), (104, 488.7), (337.5, 294.3), (337.5, 342.9), (337.5, 391.5), (337.5, 440.1),
              (337.5, 488.7), (279.5, 440.1), (279.5, 488.7), (279.5, 391.5)]
SECOND_CELLS = [(190.4, 395.6), (128.3, 311.9), (249.8, 311.9), (286.2, 426.6), (190.4, 494.1), (99.9, 426.6)]


def cell(cv, x, y):
    art.fill_round_rect(cv, x * S, y * S, (x + 45.9) * S, (y + 45.9) * S, 5 * S,
                        vertical(art.hexc("#26335e"), art.hexc("#121a36"), y * S, (y + 45.9) * S))
    art.stroke_round_rect(cv, (x + 0.8) * S, (y + 0.8) * S, (x + 45.1) * S, (y + 45.1) * S, 5 * S, 1.2 * S,
                          art.hexc("#6f86c8"))


def small_icons(cv):
    """Seek (lens), track (footprint), flower and egg at y 236.3, 16.2 dp."""
    y = 236.3 + 8.1
    x = 81 + 8.1
    art.disc(cv, (x - 1.5) * S, (y - 1.5) * S, 5.2 * S, art.hexc("#d8e4ff"))
    art.disc(cv, (x - 1.5) * S, (y - 1.5) * S, 3.6 * S, art.hexc("#2a3a70"))
    art.line(cv, (x + 2) * S, (y + 2) * S, (x + 6.5) * S, (y + 6.5) * S, 2.2 * S, art.hexc("#d8e4ff"))
    x = 104 + 8.1
    art.disc(cv, (x - 2) * S, (y + 2) * S, 3.2 * S, art.hexc("#c8a070"))
    art.disc(cv, (x + 3) * S, (y - 3) * S, 3.2 * S, art.hexc("#c8a070"))
    x = 126.9 + 8.1
    for i in range(5):
        a = i * 2 * math.pi / 5
        art.disc(cv, (x + 3.6 * math.cos(a)) * S, (y + 3.6 * math.sin(a)) * S, 3 * S, art.hexc("#ff6fa8"))
    art.disc(cv, x * S, y * S, 2.2 * S, art.hexc("#ffe066"))
    x = 149.9 + 8.1
    cv.shade(lambda px, py: egg_at(px / S, py / S, x, y), ((x - 7) * S, (y - 9) * S, (x + 7) * S, (y + 9) * S))


def egg_at(px, py, cx, cy):
    """An egg 10.8 dp wide and 14 dp high, narrower at the top."""
    ry = 7.0
    rx = 5.4 if py > cy else 4.6
    d = math.hypot((px - cx) / rx, (py - cy) / ry)
    a = art.coverage((1 - d) * 5)
    return (art.hexc("#f4ecd8"), a) if a > 0 else None


def button_box(cv, x, y, w, h, lit):
    top, bottom = (("#c08a3a", "#6b4416") if lit else ("#3a4a82", "#1c2548"))
    art.fill_round_rect(cv, x * S, y * S, (x + w) * S, (y + h) * S, 5 * S,
                        vertical(art.hexc(top), art.hexc(bottom), y * S, (y + h) * S))
    art.stroke_round_rect(cv, (x + 0.6) * S, (y + 0.6) * S, (x + w - 0.6) * S, (y + h - 0.6) * S, 5 * S, 1.1 * S,
                          art.hexc("#f0d080") if lit else art.hexc("#6f86c8"))


def pinfo(cells, name):
    w, h = 440.1, 614.3
    cv = art.Canvas(int(w * S), int(h * S))
    W, H = w * S, h * S
    art.fill_round_rect(cv, 0, 0, W, H, 12 * S, vertical(art.hexc("#1d2a58"), art.hexc("#0c1230"), 0, H))
    art.stroke_round_rect(cv, 1.5 * S, 1.5 * S, W - 1.5 * S, H - 1.5 * S, 11 * S, 2.4 * S, GOLD)
    art.stroke_round_rect(cv, 5 * S, 5 * S, W - 5 * S, H - 5 * S, 9 * S, 0.8 * S, GOLD_DARK)
    # Title band.
    art.fill_round_rect(cv, 10 * S, 8 * S, W - 44 * S, 36 * S, 8 * S,
                        vertical(art.hexc("#3a4f94"), art.hexc("#1a2550"), 8 * S, 36 * S))
    # Portrait frame (38.8, 57.7, 133 x 133) and the figure's stage below it.
    art.fill_round_rect(cv, 36 * S, 55 * S, 174.6 * S, 231 * S, 8 * S,
                        vertical(art.hexc("#2d3f78"), art.hexc("#111833"), 55 * S, 231 * S))
    art.stroke_round_rect(cv, 36 * S, 55 * S, 174.6 * S, 231 * S, 8 * S, 1.4 * S, GOLD)
    # Identity rows at x 176..378, y 60.8 + 24.3 i.
    for i in range(8):
        y0 = 60.8 + 24.3 * i
        art.fill_round_rect(cv, 237.6 * S, (y0 + 2) * S, 378 * S, (y0 + 22.3) * S, 4 * S,
                            lambda x, y: art.hexc("#0a0f26"), 0.85)
        art.stroke_round_rect(cv, 237.6 * S, (y0 + 2) * S, 378 * S, (y0 + 22.3) * S, 4 * S, 0.8 * S,
                              art.hexc("#4d62a0"))
    small_icons(cv)
    # The equipment area.
    art.fill_round_rect(cv, 30 * S, 290 * S, 410 * S, 548 * S, 8 * S, lambda x, y: art.hexc("#0a0f26"), 0.55)
    art.stroke_round_rect(cv, 30 * S, 290 * S, 410 * S, 548 * S, 8 * S, 1 * S, art.hexc("#4d62a0"))
    for x, y in cells:
        cell(cv, x, y)
    # The two tabs, the shown one lit, and the four buttons at the bottom.
    button_box(cv, 39.2, 263.3, 62.1, 27, cells is MAIN_CELLS)
    button_box(cv, 104, 263.3, 62.1, 27, cells is SECOND_CELLS)
    for x, w in ((29.7, 103.8), (141.6, 103.8), (253.5, 65.1), (326.7, 67.5)):
        button_box(cv, x, 558.9, w, 29.7, True)
    # The close cross.
    art.disc(cv, 416.45 * S, 21 * S, 12.5 * S, GOLD)
    art.disc(cv, 416.45 * S, 21 * S, 11.2 * S, art.hexc("#6b2a22"))
    art.line(cv, 411.5 * S, 16 * S, 421.4 * S, 26 * S, 2.4 * S, art.hexc("#fff6e0"))
    art.line(cv, 421.4 * S, 16 * S, 411.5 * S, 26 * S, 2.4 * S, art.hexc("#fff6e0"))
    save(cv, name)


def rank_medal(place):
    """A medal of the podium: gold, silver or bronze on its ribbon."""
    metal = {1: ("#ffe28a", "#c8962a"), 2: ("#f2f6fb", "#9aa6b4"), 3: ("#f4c39a", "#a8643a")}[place]
    cv = art.Canvas(60 * S, 60 * S)
    ribbon = art.hexc(("#c0392b", "#2b6cc0", "#2b9c5a")[place - 1])
    art.polygon(cv, [(18 * S, 2 * S), (28 * S, 2 * S), (32 * S, 24 * S), (24 * S, 26 * S)], ribbon)
    art.polygon(cv, [(42 * S, 2 * S), (32 * S, 2 * S), (28 * S, 24 * S), (36 * S, 26 * S)],
                art.mix(ribbon, (0, 0, 0, 255), 0.25))
    art.disc(cv, 30 * S, 36 * S, 19 * S, art.hexc(metal[1]))
    art.fill_round_rect(cv, 15 * S, 21 * S, 45 * S, 51 * S, 15 * S,
                        vertical(art.hexc(metal[0]), art.hexc(metal[1]), 21 * S, 51 * S))
    art.stroke_round_rect(cv, 18.5 * S, 24.5 * S, 41.5 * S, 47.5 * S, 11.5 * S, 1.2 * S,
                          art.mix(art.hexc(metal[0]), (255, 255, 255, 255), 0.5))
    art.polygon(cv, star_points(30 * S, 36.5 * S, 8 * S, 3.4 * S), art.mix(art.hexc(metal[1]), (0, 0, 0, 255), 0.2))
    path = os.path.join(UI, "img", "rank-medal%d.png" % place)
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def arquivo_mark(name):
    """A round mark of 16 dp: information "i", registered tick, ready plus."""
    cv = art.Canvas(16 * S, 16 * S)
    rim, face = {"info": ("#f6dc8c", "#2a3a7a"), "check": ("#c8ffd8", "#2f9a48"),
                 "plus": ("#fff0b8", "#c98a1c")}[name]
    art.disc(cv, 8 * S, 8 * S, 7.6 * S, art.hexc(rim))
    art.disc(cv, 8 * S, 8 * S, 6.4 * S, art.hexc(face))
    white = art.hexc("#ffffff")
    if name == "info":
        art.disc(cv, 8 * S, 4.8 * S, 1.1 * S, white)
        art.line(cv, 8 * S, 7.2 * S, 8 * S, 11.6 * S, 1.8 * S, white)
    elif name == "check":
        art.line(cv, 4.6 * S, 8.2 * S, 7.1 * S, 10.8 * S, 1.8 * S, white)
        art.line(cv, 7.1 * S, 10.8 * S, 11.6 * S, 5.4 * S, 1.8 * S, white)
    else:
        art.line(cv, 8 * S, 4.4 * S, 8 * S, 11.6 * S, 2.0 * S, white)
        art.line(cv, 4.4 * S, 8 * S, 11.6 * S, 8 * S, 2.0 * S, white)
    folder = os.path.join(UI, "img", "arquivo")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    os.makedirs(os.path.join(UI, "web"), exist_ok=True)
    only = set(sys.argv[1:])  # names to draw again; all when none are given
    if not only or "ach" in only:
        save(frame(539, 440), "vframe-ach")
        save(frame(614, 440), "vframe-ach-wide")
        close_cross()
    if not only or "ach" in only or "medal" in only:
        medal(True)
        medal(False)
    if not only or "rank" in only:
        for place in (1, 2, 3):
            rank_medal(place)
    if not only or "arquivo" in only:
        for name in ("info", "check", "plus"):
            arquivo_mark(name)
    if not only or "pinfo" in only:
        pinfo(MAIN_CELLS, "pinfo-equip")
        pinfo(SECOND_CELLS, "pinfo-ac")


if __name__ == "__main__":
    main()
