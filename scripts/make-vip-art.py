#!/usr/bin/env python3
"""Draws the membership panels' pictures (standard library only): the nine
level diamonds lit and unlit (ui/web/fv-dm1.png .. fv-dm9.png and
fv-dmN-off.png), the three card faces (fv-card1..3.png), the gold coin
(fv-gold.png), the table's check mark (fv-check.png), the close cross
(fv-close.png) and the three feature
pictures of the rules tab (fv-info-rich.png, fv-info-care.png,
fv-info-power.png); for the privilege cards (argument "cartoes") the three
card faces, the ribbon of an owned card, the experience mark and
the buy and renew icons of both button colours (ui/img/cartoes/*.png), and
the game's emblem of the good-night screen (ui/img/logo.png). Every text is
markup of the documents; the update kit's four canvases (argument "ukit":
ui/web/ukit-crane.png, ukit-daily.png, ukit-goldpaper.png, ukit-style.png)
with the frames and buttons its view writes over. Arguments name the groups
to draw again ("vip" for the membership pictures, "cartoes", "ukit"); all
when none are given."""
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

# The level colours of the panels, levels 1 to 9.
LEVELS = ["#ffffff", "#00ff00", "#6fa8ff", "#ff33ff", "#fa5b05", "#f6dc8c", "#ff9a7a", "#9aa0ad", "#eebb22"]


def save(cv, name):
    path = os.path.join(UI, "web", "fv-" + name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def diamond(cv, cx, cy, r, colour, lit):
    """A cut gem: crown and pavilion facets in shades of the colour."""
    base = art.hexc(colour) if lit else art.hexc("#59606e")
    light = art.mix(base, (255, 255, 255, 255), 0.55)
    dark = art.mix(base, (0, 0, 0, 255), 0.45)
    top, girdle, bottom = cy - r * 0.62, cy - r * 0.12, cy + r * 0.9
    left, right = cx - r, cx + r
    art.polygon(cv, [(left, girdle), (cx - r * 0.55, top), (cx + r * 0.55, top), (right, girdle)], light)
    art.polygon(cv, [(cx - r * 0.3, top), (cx + r * 0.3, top), (cx, girdle)], art.mix(light, base, 0.3))
    art.polygon(cv, [(left, girdle), (cx, girdle), (cx, bottom)], base)
    art.polygon(cv, [(cx, girdle), (right, girdle), (cx, bottom)], dark)
    art.line(cv, left, girdle, right, girdle, 0.8 * S, art.mix(light, base, 0.5))
    if lit:
        art.disc(cv, cx - r * 0.35, top + r * 0.18, r * 0.16, (255, 255, 255, 255), 0.9)
        art.disc(cv, cx, cy, r * 1.25, base, 0.35, soft=2.0)


def level_icons():
    for i, colour in enumerate(LEVELS, start=1):
        for lit in (True, False):
            cv = art.Canvas(26 * S, 26 * S)
            diamond(cv, 13 * S, 13 * S, 10 * S, colour, lit)
            save(cv, "dm%d%s" % (i, "" if lit else "-off"))


def card(level):
    colour = art.hexc(LEVELS[level - 1])
    cv = art.Canvas(32 * S, 32 * S)
    deep = art.mix(colour, (10, 14, 40, 255), 0.7)
    art.fill_round_rect(cv, 1 * S, 4 * S, 31 * S, 28 * S, 3 * S,
                        lambda x, y: art.mix(art.mix(colour, deep, 0.35), deep, y / (32 * S)))
    art.stroke_round_rect(cv, 1 * S, 4 * S, 31 * S, 28 * S, 3 * S, 1.0 * S, art.mix(colour, (255, 255, 255, 255), 0.4))
    art.fill_round_rect(cv, 4 * S, 9 * S, 10 * S, 14 * S, 1 * S, lambda x, y: art.hexc("#e8c46a"))
    diamond(cv, 21 * S, 17 * S, 6.5 * S, LEVELS[level - 1], True)
    for k in range(level):
        art.disc(cv, (5 + 4 * k) * S, 23.5 * S, 1.3 * S, (255, 255, 255, 255), 0.9)
    save(cv, "card%d" % level)


def coin():
    cv = art.Canvas(16 * S, 14 * S)
    art.disc(cv, 8 * S, 7 * S, 6.6 * S, art.hexc("#a8741c"))
    art.disc(cv, 8 * S, 6.6 * S, 5.8 * S, art.hexc("#f4c542"))
    art.disc(cv, 8 * S, 6.6 * S, 3.6 * S, art.hexc("#ffe28a"))
    art.disc(cv, 6.4 * S, 4.8 * S, 1.2 * S, (255, 255, 255, 255), 0.8)
    save(cv, "gold")


def check():
    cv = art.Canvas(14 * S, 14 * S)
    art.line(cv, 2.5 * S, 7.5 * S, 5.8 * S, 11 * S, 2.4 * S, art.hexc("#7dff7d"))
    art.line(cv, 5.2 * S, 11 * S, 11.8 * S, 3 * S, 2.4 * S, art.hexc("#7dff7d"))
    save(cv, "check")


def feature_frame(cv, colour):
    art.fill_round_rect(cv, 1 * S, 1 * S, 53 * S, 54 * S, 8 * S,
                        lambda x, y: art.mix(art.hexc("#2c3d75"), art.hexc("#121a3a"), y / (55 * S)))
    art.stroke_round_rect(cv, 1.5 * S, 1.5 * S, 52.5 * S, 53.5 * S, 8 * S, 1.2 * S, art.hexc(colour))


def info_rich():
    cv = art.Canvas(54 * S, 55 * S)
    feature_frame(cv, "#f6dc8c")
    for k in range(4):  # a stack of coins
        cy = (40 - 6 * k) * S
        art.fill_round_rect(cv, 12 * S, cy - 3 * S, 42 * S, cy + 3 * S, 3 * S, lambda x, y: art.hexc("#c8901e"))
        art.fill_round_rect(cv, 12 * S, cy - 4 * S, 42 * S, cy + 1.5 * S, 3 * S, lambda x, y: art.hexc("#f4c542"))
    art.disc(cv, 27 * S, 15 * S, 7 * S, art.hexc("#ffe28a"))
    art.disc(cv, 27 * S, 15 * S, 4 * S, art.hexc("#f4c542"))
    save(cv, "info-rich")


def info_care():
    cv = art.Canvas(54 * S, 55 * S)
    feature_frame(cv, "#9fe6a0")
    shield = [(27 * S, 9 * S), (43 * S, 15 * S), (40 * S, 34 * S), (27 * S, 46 * S), (14 * S, 34 * S), (11 * S, 15 * S)]
    art.polygon(cv, shield, art.hexc("#3f9b5a"))
    inner = [(27 * S, 13 * S), (39 * S, 18 * S), (36.5 * S, 33 * S), (27 * S, 42 * S), (17.5 * S, 33 * S), (15 * S, 18 * S)]
    art.polygon(cv, inner, art.hexc("#7fe09a"))
    art.line(cv, 20 * S, 27 * S, 25 * S, 33 * S, 3 * S, (255, 255, 255, 255))
    art.line(cv, 24 * S, 33 * S, 34 * S, 20 * S, 3 * S, (255, 255, 255, 255))
    save(cv, "info-care")


def info_power():
    cv = art.Canvas(54 * S, 55 * S)
    feature_frame(cv, "#ff9a7a")
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = (18 if k % 2 == 0 else 8) * S
        pts.append((27 * S + r * math.cos(a), 29 * S + r * math.sin(a)))
    art.disc(cv, 27 * S, 29 * S, 22 * S, art.hexc("#ff9a7a"), 0.4, soft=2.0)
    art.polygon(cv, pts, art.hexc("#fa5b05"))
    inner = [(27 * S + (p[0] - 27 * S) * 0.6, 29 * S + (p[1] - 29 * S) * 0.6) for p in pts]
    art.polygon(cv, inner, art.hexc("#ffc27a"))
    save(cv, "info-power")


def close_cross():
    cv = art.Canvas(26 * S, 26 * S)
    art.disc(cv, 13 * S, 13 * S, 12 * S, art.hexc("#e0bd6e"))
    art.disc(cv, 13 * S, 13 * S, 11 * S, art.hexc("#6b2a22"))
    art.line(cv, 8.5 * S, 8.5 * S, 17.5 * S, 17.5 * S, 2.4 * S, art.hexc("#fff6e0"))
    art.line(cv, 17.5 * S, 8.5 * S, 8.5 * S, 17.5 * S, 2.4 * S, art.hexc("#fff6e0"))
    save(cv, "close")


CARD_COLOURS = {"w": "#6fb6e8", "m": "#a77fe0", "a": "#e8c060"}


def save_card_art(cv, name):
    path = os.path.join(UI, "img", "cartoes", name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def card_face(kind):
    """A privilege card seen at a slant: its colour, a chip and a gem."""
    colour = art.hexc(CARD_COLOURS[kind])
    deep = art.mix(colour, (12, 8, 30, 255), 0.65)
    cv = art.Canvas(96 * S, 60 * S)
    art.fill_round_rect(cv, 4 * S, 4 * S, 92 * S, 56 * S, 6 * S,
                        lambda x, y: art.mix(art.mix(colour, (255, 255, 255, 255), 0.15), deep, y / (60 * S)))
    art.stroke_round_rect(cv, 4 * S, 4 * S, 92 * S, 56 * S, 6 * S, 1.2 * S, art.mix(colour, (255, 255, 255, 255), 0.5))
    art.fill_round_rect(cv, 12 * S, 18 * S, 30 * S, 32 * S, 2 * S, lambda x, y: art.hexc("#e8c46a"))
    art.line(cv, 12 * S, 25 * S, 30 * S, 25 * S, 0.8 * S, art.hexc("#a8741c"))
    gems = {"w": 1, "m": 2, "a": 3}[kind]
    for k in range(gems):
        diamond(cv, (74 - 14 * k) * S, 40 * S, 6 * S, CARD_COLOURS[kind], True)
    for k in range(5):
        art.line(cv, (12 + 9 * k) * S, 46 * S, (17 + 9 * k) * S, 46 * S, 1.2 * S, (255, 255, 255, 255), 0.6)
    save_card_art(cv, "face-" + kind)


def ribbon():
    """A sash over the top right corner of an owned card's tile, with a tick."""
    cv = art.Canvas(80 * S, 40 * S)
    art.polygon(cv, [(30 * S, 0), (52 * S, 0), (80 * S, 28 * S), (80 * S, 40 * S), (70 * S, 40 * S)],
                art.hexc("#3f9b5a"))
    art.polygon(cv, [(35 * S, 0), (47 * S, 0), (80 * S, 33 * S), (80 * S, 40 * S), (75 * S, 40 * S)],
                art.hexc("#7fe09a"))
    art.line(cv, 58 * S, 11 * S, 61 * S, 15 * S, 2 * S, (255, 255, 255, 255))
    art.line(cv, 60 * S, 15 * S, 67 * S, 7 * S, 2 * S, (255, 255, 255, 255))
    save_card_art(cv, "ribbon")


def xp_mark():
    cv = art.Canvas(22 * S, 22 * S)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = (10 if k % 2 == 0 else 4.5) * S
        pts.append((11 * S + r * math.cos(a), 11.5 * S + r * math.sin(a)))
    art.polygon(cv, pts, art.hexc("#ffe08a"))
    save_card_art(cv, "xp")


def button_icon(kind, tone):
    ink = art.hexc("#3a2408") if tone == "light" else art.hexc("#ffe08a")
    cv = art.Canvas(20 * S, 20 * S)
    if kind == "cart":
        art.line(cv, 2 * S, 4 * S, 5 * S, 4 * S, 1.6 * S, ink)
        art.polygon(cv, [(5 * S, 6 * S), (18 * S, 6 * S), (16 * S, 13 * S), (7 * S, 13 * S)], ink)
        art.disc(cv, 8 * S, 16.5 * S, 1.8 * S, ink)
        art.disc(cv, 15 * S, 16.5 * S, 1.8 * S, ink)
    else:
        for k in range(14):
            a0 = math.pi * 0.15 + k * math.pi * 1.5 / 14
            a1 = a0 + math.pi * 1.5 / 14
            art.line(cv, (10 + 6.5 * math.cos(a0)) * S, (10 + 6.5 * math.sin(a0)) * S,
                     (10 + 6.5 * math.cos(a1)) * S, (10 + 6.5 * math.sin(a1)) * S, 2 * S, ink)
        art.polygon(cv, [(13 * S, 1.5 * S), (18.5 * S, 5 * S), (12.5 * S, 8 * S)], ink)
    save_card_art(cv, kind + "-" + tone)


def logo():
    """The game's emblem: a gold ring with a gem over a banner."""
    cv = art.Canvas(300 * S, 140 * S)
    art.fill_round_rect(cv, 20 * S, 78 * S, 280 * S, 118 * S, 12 * S,
                        lambda x, y: art.mix(art.hexc("#6b2a22"), art.hexc("#3a140e"), (y - 78 * S) / (40 * S)))
    art.stroke_round_rect(cv, 20 * S, 78 * S, 280 * S, 118 * S, 12 * S, 2 * S, art.hexc("#e0bd6e"))
    art.disc(cv, 150 * S, 62 * S, 52 * S, art.hexc("#e0bd6e"))
    art.disc(cv, 150 * S, 62 * S, 44 * S, art.hexc("#fff4d0"))
    diamond(cv, 150 * S, 62 * S, 30 * S, "#6fa8ff", True)
    for k in range(7):
        art.disc(cv, (60 + 30 * k) * S, 98 * S, 5 * S, art.hexc("#f4c542"))
    save_card_art_path = os.path.join(UI, "img", "logo.png")
    cv.save(save_card_art_path)
    print("wrote", os.path.relpath(save_card_art_path, os.path.join(HERE, "..")))


def cartoes():
    os.makedirs(os.path.join(UI, "img", "cartoes"), exist_ok=True)
    for kind in ("w", "m", "a"):
        card_face(kind)
    ribbon()
    xp_mark()
    for kind in ("cart", "renew"):
        for tone in ("light", "dark"):
            button_icon(kind, tone)
    logo()

# The update kit's pictures: 669 dp wide canvases, one pixel a dp (the panel
# shows them enlarged), with the frames and buttons its view lays its texts
# and hit areas over. Boxes are the view's, which shifts every box by 4 dp.
UKIT_HEIGHTS = {"crane": 444, "daily": 519, "goldpaper": 453, "style": 444}
UKIT_LAYOUT = {"crane": (300.3, 389.4), "daily": (380.8, 463.9), "goldpaper": (315.1, 398.2),
               "style": (283.1, 389.4)}


def ukit_box(cv, x, y, w, h, fill, edge, r=5):
    x, y = x + 4, y + 4
    art.fill_round_rect(cv, x, y, x + w, y + h, r, lambda px, py: art.hexc(fill))
    art.stroke_round_rect(cv, x, y, x + w, y + h, r, 1.2, art.hexc(edge))


def ukit_button(cv, x, y, w, h):
    x, y = x + 4, y + 4
    top, bottom = art.hexc("#ffe08a"), art.hexc("#e0a030")
    art.fill_round_rect(cv, x, y, x + w, y + h, 6, lambda px, py: art.mix(top, bottom, (py - y) / max(h, 1)))
    art.stroke_round_rect(cv, x, y, x + w, y + h, 6, 1.2, art.hexc("#fff6d0"))


def ukit_picture(stem):
    h = UKIT_HEIGHTS[stem]
    cv = art.Canvas(669, h)
    deep, light = art.hexc("#06303e"), art.hexc("#0e5a6a")
    cv.shade(lambda x, y: (art.mix(light, deep, y / h), 1.0))
    for k in range(18):  # faint stars
        art.disc(cv, art.hash01(h, k, 1) * 669, art.hash01(h, k, 2) * h, 1.2, (255, 255, 255, 255), 0.5)
    # The header band with the refresh (left) and back (right) marks.
    ukit_box(cv, 60, 27, 470, 39, "#0b4e6b", "#43f6ff", 8)
    art.disc(cv, 71.8 + 4 + 11.85, 31.1 + 4 + 15.5, 9, art.hexc("#ffe08a"))
    art.disc(cv, 71.8 + 4 + 11.85, 31.1 + 4 + 15.5, 5.5, art.hexc("#0b4e6b"))
    art.polygon(cv, [(89, 39), (95, 46), (86, 47)], art.hexc("#ffe08a"))
    cx, cy = 487.7 + 4 + 11.85, 31.1 + 4 + 15.5
    art.polygon(cv, [(cx - 8, cy), (cx + 2, cy - 8), (cx + 2, cy + 8)], art.hexc("#ffe08a"))
    art.line(cv, cx, cy, cx + 8, cy, 4, art.hexc("#ffe08a"))
    ukit_button(cv, 560.9, 233.8, 85.8, 18.5)
    # The activity log and the balance row.
    log_top, bal_top = UKIT_LAYOUT[stem]
    ukit_box(cv, -6, log_top - 2, 212, h - log_top - 4, "#04202ad0", "#43f6ff", 6)
    for k, x in enumerate((292.8, 359.4, 433.6, 500.2)):
        ukit_box(cv, x, bal_top, 64, 36, "#0b4e6b", "#66f5ff", 5)
    if stem == "crane":
        for i in range(4):
            ukit_box(cv, 82.1 + 63.5 * i, 88.1, 54.6, 87.3, "#0a2e40", "#bffcff", 6)
        ukit_box(cv, 377.8, 88.1, 82.9, 102.1, "#2a0e08", "#e75a22", 8)
        for x, y, w, bh in ((82.1, 236.1, 132.5, 27.3), (82.1, 270.8, 138.2, 27.3), (380.7, 197.6, 77.1, 27.3),
                            (347.2, 288.6, 144.2, 27.3)):
            ukit_button(cv, x, y, w, bh)
        ukit_box(cv, 347.2, 253.9, 144.2, 25.8, "#04202a", "#66f5ff", 4)
        art.line(cv, 540, 90, 540, 180, 3, art.hexc("#bffcff"))  # the crane's arm
        art.line(cv, 540, 180, 528, 196, 3, art.hexc("#bffcff"))
        art.line(cv, 540, 180, 552, 196, 3, art.hexc("#bffcff"))
    elif stem == "daily":
        ukit_box(cv, 84, 108, 238, 226, "#04202ad0", "#43f6ff", 8)
        ukit_button(cv, 181.2, 343.9, 102.5, 27.3)
        ukit_button(cv, 82.1, 378.6, 76.5, 27.3)
        ukit_button(cv, 350.2, 212, 69.5, 27.3)
        ukit_button(cv, 350.2, 260, 138.2, 37.3)
        diamond(cv, 430, 140, 34, "#f6dc8c", True)
    elif stem == "goldpaper":
        for k in range(5):  # a stack of gold paper
            x0 = 142 + 6 * k
            art.fill_round_rect(cv, x0, 118 + 8 * k, x0 + 90, 142 + 8 * k, 4,
                                lambda px, py: art.mix(art.hexc("#ffe08a"), art.hexc("#c8901e"), (py - 118) / 64))
            art.stroke_round_rect(cv, x0, 118 + 8 * k, x0 + 90, 142 + 8 * k, 4, 1, art.hexc("#8a5a10"))
        ukit_box(cv, 99.9, 264.2, 383.3, 25.8, "#04202a", "#66f5ff", 4)
        ukit_button(cv, 256.8, 297.4, 69.5, 27.3)
    path = os.path.join(UI, "web", "ukit-" + stem + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    only = set(sys.argv[1:])
    if not only or "cartoes" in only:
        cartoes()
    if not only or "ukit" in only:
        os.makedirs(os.path.join(UI, "web"), exist_ok=True)
        for stem in UKIT_HEIGHTS:
            ukit_picture(stem)
    if only and "vip" not in only:
        return
    os.makedirs(os.path.join(UI, "web"), exist_ok=True)
    level_icons()
    for level in (1, 2, 3):
        card(level)
    coin()
    check()
    close_cross()
    info_rich()
    info_care()
    info_power()


if __name__ == "__main__":
    main()
