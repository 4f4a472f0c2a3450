#!/usr/bin/env python3
"""Draws the decoration panel's art (standard library only) into ui/web:
the 574 x 410 dp backgrounds of its tabs (hx-base for the soul tab with its
preview stage, turn arrows, bonus box and image list well; hx-t1, hx-t2a,
hx-t2b and hx-t3a to hx-t3d for the other tabs and pages), the tab, footer
and row buttons, the slot frames, show switches and level selectors, the
hole tab's hole frames, upgrade buttons and side switch, the rune bag tab's
buttons and cell frames (its backgrounds carry the grid's cell wells); and
the nucleus panel's buttons (nc-bopen, nc-voltar), its shop's sections,
cards, plates and attribute badges, and the pictures of its menu cards (img/scroll/menu-loja, -fort, -hab); and
the fashion wardrobe's gallery pieces (qzg-item, -slot, -chip, -btn, -rcv,
-tick), the extraction's rarity chips (qze-fil), draw, bag and tab buttons
and the daily badge. Every picture is drawn at
twice its size in dp (the backgrounds at one and a half). Texts are the
markup's. With "nucleus" as argument only the nucleus art is drawn, with "wardrobe"
the nucleus and wardrobe art."""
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

WEB = os.path.join(HERE, "..", "ui", "web")
SCROLL = os.path.join(HERE, "..", "ui", "img", "scroll")
GOLD = art.hexc("#c9a45c")
DEEP = art.hexc("#0b1322")


def save(cv, name, folder=WEB):
    path = os.path.join(folder, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def vgrad(top, bottom, y0, h):
    return lambda x, y: art.mix(top, bottom, (y - y0) / max(h, 1.0))


def well(cv, s, x, y, w, h, r=5.0, alpha=0.92):
    """A dark inset box with a thin gold line."""
    art.fill_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, r * s,
                        vgrad(art.hexc("#0a101c"), art.hexc("#121c2e"), y * s, h * s), alpha)
    art.stroke_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, r * s, 0.8 * s, GOLD, 0.55)


def arrow(cv, s, x, y, w, h, left):
    cx, cy = (x + w / 2) * s, (y + h / 2) * s
    dx = (-1 if left else 1) * w * 0.32 * s
    pts = [(cx + dx, cy), (cx - dx, cy - h * 0.3 * s), (cx - dx * 0.4, cy), (cx - dx, cy + h * 0.3 * s)]
    art.polygon(cv, pts, art.hexc("#ffd98a"))


def background(name, page):
    s = 1.5
    w, h = int(574 * s), int(410 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, vgrad(art.hexc("#1c2740"), art.hexc("#0c1220"), 0, h))
    art.stroke_round_rect(cv, 2, 2, w - 2, h - 2, 10 * s, 1.8 * s, GOLD)
    art.stroke_round_rect(cv, 6 * s, 6 * s, w - 6 * s, h - 6 * s, 7 * s, 0.7 * s, art.hexc("#6c8cc0"), 0.5)
    # the tab strip's rail and the footer's
    art.fill_round_rect(cv, 30 * s, 24 * s, 544 * s, 67 * s, 6 * s, lambda x, y: art.hexc("#101a2c"), 0.85)
    art.fill_round_rect(cv, 150 * s, 381 * s, 424 * s, 407 * s, 6 * s, lambda x, y: art.hexc("#101a2c"), 0.8)
    # the close disc in the top-right corner (546, 3, 26, 26)
    cx, cy = 559 * s, 16 * s
    art.disc(cv, cx, cy, 11.5 * s, art.hexc("#e0bd6e"))
    art.disc(cv, cx, cy, 10 * s, art.hexc("#6b3a22"))
    art.line(cv, cx - 4.5 * s, cy - 4.5 * s, cx + 4.5 * s, cy + 4.5 * s, 2.2 * s, art.hexc("#fff1d0"))
    art.line(cv, cx - 4.5 * s, cy + 4.5 * s, cx + 4.5 * s, cy - 4.5 * s, 2.2 * s, art.hexc("#fff1d0"))
    if page == "soul":
        # the preview stage between the slots, its pedestal and the turn arrows
        well(cv, s, 50, 72, 300, 182, 8)
        art.disc(cv, 217.5 * s, 236 * s, 62 * s, art.hexc("#3a5a9a"), 0.55, soft=1.4)
        art.disc(cv, 217.5 * s, 236 * s, 44 * s, art.hexc("#ffd98a"), 0.25, soft=1.8)
        arrow(cv, s, 159.2, 220.8, 19.1, 36.4, True)
        arrow(cv, s, 228.6, 220.8, 19.1, 36.4, False)
        well(cv, s, 50, 256, 300, 112, 6)
        well(cv, s, 360, 70, 166, 298, 6)
        well(cv, s, 364, 93.5, 157.5, 234, 3, 0.6)
    else:
        well(cv, s, 40, 72, 494, 300, 8)
    if page in ("runeup", "runedown"):
        # the rune bag's grid of cell wells (and the upgrade page's chosen-rune well)
        per, cols, x0, y0 = (15, 5, 220.4, 116.8) if page == "runeup" else (24, 8, 52.2, 119.4)
        for k in range(per):
            cell(cv, s, x0 + (k % cols) * 58.95, y0 + (k // cols) * 59.0)
        if page == "runeup":
            well(cv, s, 47.4, 140, 160.4, 190, 6, 0.6)
            cell(cv, s, 100.3, 151.4)
    elif page == "hole":
        # the hole list, the chosen hole's column and the rune ring's well
        well(cv, s, 44, 72, 76, 302, 6, 0.6)
        well(cv, s, 128, 75, 184, 294, 6, 0.5)
        art.disc(cv, 412.8 * s, 221.6 * s, 104 * s, art.hexc("#3a5a9a"), 0.30, soft=1.6)
    elif page in ("m2", "m3"):
        # the secret bag's grid of mystery cells, or the fragment grid of the exchange
        per, cols, x0, y0, px, py = (30, 6, 59.6, 132.8, 39.85, 39.8) if page == "m2" else (25, 5, 180.1, 132.8, 43.3, 43.3)
        for k in range(per):
            small_cell(cv, s, x0 + (k % cols) * px, y0 + (k // cols) * py)
        if page == "m2":
            well(cv, s, 314, 108, 211, 118, 6, 0.5)
    elif page != "soul":
        # each page its own ornament, so the tabs tell themselves apart
        marks = {"hole": 8, "runeup": 6, "runedown": 5, "m0": 4, "m1": 3, "m2": 7, "m3": 9}
        n = marks.get(page, 6)
        for k in range(n):
            a = -math.pi / 2 + k * 2 * math.pi / n
            art.disc(cv, (287 + math.cos(a) * 110) * s, (222 + math.sin(a) * 110) * s, 6 * s, GOLD, 0.35)
        art.disc(cv, 287 * s, 222 * s, 90 * s, art.hexc("#3a5a9a"), 0.35, soft=1.6)
    save(cv, name)


def cell(cv, s, x, y):
    """One 54.6 dp rune cell well."""
    art.fill_round_rect(cv, x * s, y * s, (x + 54.6) * s, (y + 54.6) * s, 5 * s,
                        vgrad(art.hexc("#0a101c"), art.hexc("#16223a"), y * s, 54.6 * s), 0.95)
    art.stroke_round_rect(cv, x * s, y * s, (x + 54.6) * s, (y + 54.6) * s, 5 * s, 0.9 * s, GOLD, 0.6)


def small_cell(cv, s, x, y):
    """One 36.4 dp mystery or fragment cell well."""
    art.fill_round_rect(cv, x * s, y * s, (x + 36.4) * s, (y + 36.4) * s, 4 * s,
                        vgrad(art.hexc("#0a101c"), art.hexc("#16223a"), y * s, 36.4 * s), 0.95)
    art.stroke_round_rect(cv, x * s, y * s, (x + 36.4) * s, (y + 36.4) * s, 4 * s, 0.8 * s, GOLD, 0.6)


def cell_frame(name, edge, size=54.6, r=5.0):
    """The selection frame over a rune cell."""
    s = 2.0
    n = int(round(size * s))
    cv = art.Canvas(n, n)
    art.stroke_round_rect(cv, 1.5, 1.5, n - 1.5, n - 1.5, r * s, 2.0 * s, art.hexc(edge))
    art.disc(cv, n / 2, n / 2, n * 0.5, art.hexc(edge), 0.18, soft=1.5)
    save(cv, name)


def button(name, wdp, hdp, top, bottom, edge, s=2.0, r=4.0):
    w, h = int(round(wdp * s)), int(round(hdp * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, r * s, vgrad(art.hexc(top), art.hexc(bottom), 0, h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, r * s, 1.2 * s, art.hexc(edge))
    art.fill_round_rect(cv, 3 * s, 2.5 * s, w - 3 * s, h * 0.45, (r - 1) * s, lambda x, y: art.hexc("#ffffff"), 0.10)
    save(cv, name)


def slot_frame(name, lit):
    s = 2.0
    w, h = int(29.5 * s), int(36.4 * s)
    cv = art.Canvas(w, h)
    edge = art.hexc("#ffd45a" if lit else "#8a7a52")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 4 * s, vgrad(art.hexc("#1a2640"), art.hexc("#0c1424"), 0, h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 4 * s, (1.6 if lit else 1.0) * s, edge)
    if lit:
        art.disc(cv, w / 2, h / 2, w * 0.7, art.hexc("#ffb43a"), 0.25, soft=1.5)
    save(cv, name)


def switch(name, state):
    s = 2.0
    n = int(round(12.1 * s))
    cv = art.Canvas(n, n)
    edge = {"on": "#ffd45a", "off": "#c9a45c", "dis": "#5a5a5a"}[state]
    art.fill_round_rect(cv, 1, 1, n - 1, n - 1, 2.5 * s, lambda x, y: art.hexc("#0c1424"))
    art.stroke_round_rect(cv, 1.5, 1.5, n - 1.5, n - 1.5, 2.5 * s, 1.1 * s, art.hexc(edge))
    if state == "on":
        art.line(cv, n * 0.25, n * 0.52, n * 0.45, n * 0.72, 2.0 * s, art.hexc("#7dffb0"))
        art.line(cv, n * 0.45, n * 0.72, n * 0.78, n * 0.3, 2.0 * s, art.hexc("#7dffb0"))
    save(cv, name)


def selector(name, on):
    s = 2.0
    w, h = int(48.5 * s), int(17.3 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 4 * s,
                        vgrad(art.hexc("#2c3a58" if on else "#262626"), art.hexc("#141c2e" if on else "#1a1a1a"), 0, h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 4 * s, 1.0 * s, art.hexc("#b8944a" if on else "#555555"))
    # the drop-down mark on the right
    cx, cy = w - 9 * s, h / 2
    art.polygon(cv, [(cx - 4 * s, cy - 2 * s), (cx + 4 * s, cy - 2 * s), (cx, cy + 3 * s)],
                art.hexc("#ffd98a" if on else "#777777"))
    save(cv, name)


def row(name, top, bottom, edge, width=1.0):
    s = 2.0
    w, h = int(148.9 * s), int(41.6 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 5 * s, vgrad(art.hexc(top), art.hexc(bottom), 0, h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 5 * s, width * s, art.hexc(edge))
    # the icon's frame
    art.stroke_round_rect(cv, 4.8 * s, 6.4 * s, 33.8 * s, 35.2 * s, 3 * s, 0.8 * s, art.hexc("#c9a45c"), 0.7)
    save(cv, name)


def hole_frame(name, lit):
    """The square frame of a hole in the hole tab's list; the service's stage
    picture is drawn inside it."""
    s = 2.0
    n = int(round(69.4 * s))
    cv = art.Canvas(n, n)
    art.fill_round_rect(cv, 1, 1, n - 1, n - 1, 8 * s, vgrad(art.hexc("#1a2640"), art.hexc("#0c1424"), 0, n))
    art.stroke_round_rect(cv, 1.5, 1.5, n - 1.5, n - 1.5, 8 * s, (1.8 if lit else 1.0) * s,
                          art.hexc("#ffd45a" if lit else "#8a7a52"))
    if lit:
        art.disc(cv, n / 2, n / 2, n * 0.55, art.hexc("#ffb43a"), 0.22, soft=1.5)
    save(cv, name)


def menu_picture(name, kind):
    """A 112 dp disc with the card's sign: a shop's gem, a tower, a scroll."""
    s = 2.0
    n = int(112 * s)
    cv = art.Canvas(n, n)
    c = n / 2.0
    art.disc(cv, c, c, c * 0.98, art.hexc("#ffb43a"), 0.35, soft=1.6)
    art.disc(cv, c, c, c * 0.80, art.hexc("#c9a45c"))
    art.disc(cv, c, c, c * 0.74, art.hexc("#0e2436"))
    gold, light = art.hexc("#ffd45a"), art.hexc("#fff1c0")
    if kind == "loja":
        pts = [(c, c - 44 * s), (c + 34 * s, c - 8 * s), (c, c + 46 * s), (c - 34 * s, c - 8 * s)]
        art.polygon(cv, pts, art.hexc("#3fc8ff"))
        art.polygon(cv, [(c, c - 44 * s), (c + 34 * s, c - 8 * s), (c, c - 2 * s)], art.hexc("#9ae8ff"))
        art.line(cv, c - 34 * s, c - 8 * s, c + 34 * s, c - 8 * s, 1.6 * s, light, 0.8)
    elif kind == "fort":
        art.fill_round_rect(cv, c - 26 * s, c - 20 * s, c + 26 * s, c + 40 * s, 3 * s, lambda x, y: gold)
        for k in range(3):
            x0 = c - 30 * s + k * 22 * s
            art.fill_round_rect(cv, x0, c - 36 * s, x0 + 16 * s, c - 18 * s, 2 * s, lambda x, y: gold)
        art.fill_round_rect(cv, c - 9 * s, c + 12 * s, c + 9 * s, c + 40 * s, 8 * s, lambda x, y: art.hexc("#3a2410"))
    else:
        art.fill_round_rect(cv, c - 30 * s, c - 34 * s, c + 30 * s, c + 34 * s, 5 * s, lambda x, y: art.hexc("#f2e2b8"))
        for yy in (-30, 30):
            art.fill_round_rect(cv, c - 38 * s, c + (yy - 7) * s, c + 38 * s, c + (yy + 7) * s, 7 * s,
                                lambda x, y: art.hexc("#b07a3a"))
        for k in range(4):
            art.line(cv, c - 20 * s, c + (-14 + 10 * k) * s, c + 20 * s, c + (-14 + 10 * k) * s, 2 * s,
                     art.hexc("#7a5a30"), 0.8)
    save(cv, "menu-" + name, SCROLL)


def badge(name, size, colour):
    """A round badge: a gold rim around a disc of the colour."""
    s = 2.0
    n = int(round(size * s))
    cv = art.Canvas(n, n)
    c = n / 2.0
    art.disc(cv, c, c, c * 0.96, GOLD)
    art.disc(cv, c, c, c * 0.80, art.hexc(colour))
    art.disc(cv, c * 0.8, c * 0.75, c * 0.3, art.hexc("#ffffff"), 0.35, soft=1.5)
    save(cv, name)


def nucleus_art():
    os.makedirs(SCROLL, exist_ok=True)
    button("nc-bopen", 76, 24, "#8a6424", "#543a14", "#f0cc7a", r=6)
    button("nc-voltar", 44.3, 20, "#3a4660", "#222a3c", "#8a9cc0")
    for name in ("loja", "fort", "hab"):
        menu_picture(name, name)
    # the core shop: section headers, their toggles, the core list's frame,
    # core cards and their buttons, state plates, attribute badges
    button("nc-bclosed", 56.3, 21.8, "#2c3a58", "#18223a", "#8a7a52", r=5)
    button("nc-cat-solar-active", 219.6, 50.8, "#4a3a1a", "#21180a", "#ffd45a", r=7)
    button("nc-cat-solar-normal", 219.6, 50.8, "#1c2a40", "#0e1624", "#8a7a52", r=7)
    button("nc-picker", 219.6, 262.3, "#0e1a2a", "#08101c", "#6a5a3a", r=6)
    button("nc-card1-normal", 203.1, 52.7, "#1c2a40", "#0e1624", "#6a7a9a", r=6)
    button("nc-card1-active", 203.1, 52.7, "#3a3018", "#1e180a", "#ffd45a", r=6)
    button("nc-card1-equipped", 203.1, 52.7, "#1a3a30", "#0c1e18", "#7dffb0", r=6)
    button("nc-act-buy", 52.7, 23.6, "#f0c060", "#c08a30", "#fff1c0", r=5)
    button("nc-act-eq", 52.7, 23.6, "#7de8c0", "#3aa080", "#d0fff0", r=5)
    button("nc-em-equipped", 68.5, 21.8, "#7de8c0", "#3aa080", "#d0fff0", r=5)
    button("nc-em-owned", 68.5, 21.8, "#f0c060", "#c08a30", "#fff1c0", r=5)
    button("nc-em-locked", 68.5, 21.8, "#b0a890", "#807860", "#e0d8c0", r=5)
    badge("nc-orvel", 10.3, "#80f4ff")
    for number, colour in enumerate(("#7dff8a", "#ff7a5a", "#6aa8ff", "#ffd45a", "#c08aff", "#5a5a6a"), 1):
        badge("nc-sw%d" % number, 36.3, colour)


def gift(name, lit):
    """The receive button: a wrapped box, gold when the dress can be received."""
    s = 2.0
    w, h = int(round(31.8 * s)), int(round(27.9 * s))
    cv = art.Canvas(w, h)
    top, bottom, edge = ("#f0c060", "#b07a28", "#fff1c0") if lit else ("#3a3a44", "#24242c", "#6a6a76")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 5 * s, vgrad(art.hexc(top), art.hexc(bottom), 0, h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 5 * s, 1.2 * s, art.hexc(edge))
    box = art.hexc("#7a2a3a" if lit else "#8a8a96")
    ribbon = art.hexc("#ffe28a" if lit else "#c4c4cc")
    art.fill_round_rect(cv, w * 0.28, h * 0.42, w * 0.72, h * 0.80, 1.5 * s, lambda x, y: box)
    art.fill_round_rect(cv, w * 0.24, h * 0.32, w * 0.76, h * 0.44, 1.5 * s, lambda x, y: box)
    art.fill_round_rect(cv, w * 0.46, h * 0.32, w * 0.54, h * 0.80, 0.5 * s, lambda x, y: ribbon)
    art.disc(cv, w * 0.42, h * 0.27, 2.6 * s, ribbon)
    art.disc(cv, w * 0.58, h * 0.27, 2.6 * s, ribbon)
    save(cv, name)


def tick(name, lit):
    s = 2.0
    w, h = int(round(4 * s)), int(round(13.9 * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0, 0, w, h, 1.5 * s, lambda x, y: art.hexc("#ffd45a" if lit else "#6a6a7a"))
    save(cv, name)


def wardrobe_art():
    """The wardrobe gallery's list rows, icon slot, page chips, buttons and
    milestone marks, and the extraction's rarity chips."""
    button("qzg-item", 222.3, 37.8, "#2a2440", "#17132a", "#6a5a88", r=5)
    button("qzg-item-sel", 222.3, 37.8, "#4a3a24", "#261c10", "#ffd45a", r=5)
    button("qzg-slot", 31.8, 31.8, "#0c0a16", "#1a1626", "#8a7aa8", r=3)
    button("qzg-chip", 21.9, 21.9, "#8a6424", "#543a14", "#f0cc7a", r=4)
    button("qzg-chip-off", 21.9, 21.9, "#3a3642", "#24222a", "#5a5662", r=4)
    button("qzg-btn", 128, 24.9, "#f0cc7a", "#c8963a", "#fff1c9", r=5)
    gift("qzg-rcv", True)
    gift("qzg-rcv-off", False)
    tick("qzg-tick", False)
    tick("qzg-tick-on", True)
    button("qze-fil", 92, 19.9, "#1c2a40", "#0e1624", "#4a6a8a", r=4)
    button("qze-fil-on", 92, 19.9, "#6a4a1a", "#3a260a", "#ffd45a", r=4)
    button("qze-gbtn", 116.3, 26.9, "#f0cc7a", "#c8963a", "#fff1c9", r=6)
    button("qze-gbtn-off", 116.3, 26.9, "#6a6458", "#4a463e", "#8a8478", r=6)
    button("qze-pbtn", 71.8, 23.9, "#b8e0f0", "#6aa8c8", "#e8f8ff", r=5)
    button("qze-pbtn-off", 71.8, 23.9, "#5a6470", "#3e4650", "#7a8490", r=5)
    button("qze-tab", 110.1, 21.9, "#1c2a40", "#0e1624", "#4a6a8a", r=4)
    button("qze-tab-on", 110.1, 21.9, "#6a4a1a", "#3a260a", "#ffd45a", r=4)
    button("qze-bagbtn", 130.7, 24.9, "#f0cc7a", "#c8963a", "#fff1c9", r=5)
    button("qze-bagbtn-off", 130.7, 24.9, "#6a6458", "#4a463e", "#8a8478", r=5)
    button("qze-daily", 212.4, 20, "#ff9a3e", "#c8501a", "#ffe0a0", r=8)


def main():
    os.makedirs(WEB, exist_ok=True)
    nucleus_art()
    if sys.argv[1:] == ["nucleus"]:
        return
    wardrobe_art()
    if sys.argv[1:] == ["wardrobe"]:
        return
    background("hx-base", "soul")
    for name, page in (("hx-t1", "hole"), ("hx-t2a", "runeup"), ("hx-t2b", "runedown"), ("hx-t3a", "m0"),
                       ("hx-t3b", "m1"), ("hx-t3c", "m2"), ("hx-t3d", "m3")):
        background(name, page)
    button("hx-tab-active", 121, 36.4, "#8a6424", "#4e3612", "#f0cc7a", r=6)
    button("hx-tab-normal", 121, 36.4, "#2c3a58", "#18223a", "#8a7a52", r=6)
    button("hx-btn", 60, 19.1, "#8a6424", "#543a14", "#f0cc7a")
    button("hx-btn-muted", 60, 19.1, "#3a4660", "#222a3c", "#8a9cc0")
    button("hx-ftab-active", 29.8, 15.6, "#8a6424", "#4e3612", "#f0cc7a", r=3)
    button("hx-ftab-normal", 29.8, 15.6, "#2c3a58", "#18223a", "#6a7a9a", r=3)
    button("hx-ib", 45.1, 19.9, "#3c6a3a", "#1e3a1e", "#9ad08a")
    button("hx-ib-eq", 45.1, 19.9, "#7a3a2a", "#40180e", "#f0a07a")
    slot_frame("hx-slot-active", True)
    slot_frame("hx-slot-normal", False)
    for state in ("on", "off", "dis"):
        switch("hx-cb-" + state, state)
    selector("hx-sel-on", True)
    selector("hx-sel-dis", False)
    row("hx-item-active", "#5a4a24", "#2e2410", "#ffd45a", 1.6)
    row("hx-item-equipped", "#2a4a3a", "#12241a", "#7dffb0")
    row("hx-item-owned", "#26344e", "#121a2a", "#8a9cc0")
    row("hx-item-normal", "#1c222e", "#10141c", "#4a5060")
    # the hole tab: hole frames, upgrade buttons and the ring's side switch
    hole_frame("hx-t1-hole-active", True)
    hole_frame("hx-t1-hole-normal", False)
    button("hx-t1-hbtn-on", 82.3, 20.8, "#8a6424", "#543a14", "#f0cc7a")
    button("hx-t1-hbtn-dis", 82.3, 20.8, "#3a3a3a", "#222222", "#6a6a6a")
    button("hx-t2a-bag-active", 82, 17.3, "#6a5020", "#3e2c10", "#c9a45c", r=3)
    button("hx-t2a-bag-normal", 82, 17.3, "#26344e", "#121a2a", "#6a7a9a", r=3)
    # the rune bag tab: page and pager buttons, tidy, upgrade and decomposition
    button("hx-t2a-rsub-active", 83.3, 17.3, "#8a6424", "#4e3612", "#f0cc7a", r=3)
    button("hx-t2a-rsub-normal", 83.3, 17.3, "#2c3a58", "#18223a", "#6a7a9a", r=3)
    button("hx-t2a-pg-on", 47.8, 17.3, "#3a5a8a", "#1e2e4a", "#8ab0e0", r=3)
    button("hx-t2a-pg-dis", 47.8, 17.3, "#3a3a3a", "#222222", "#6a6a6a", r=3)
    button("hx-t2a-tidy", 91.3, 17.3, "#3c6a3a", "#1e3a1e", "#9ad08a", r=3)
    button("hx-t2a-ract-on", 97.1, 20.8, "#8a6424", "#543a14", "#f0cc7a")
    button("hx-t2a-ract-dis", 97.1, 20.8, "#3a3a3a", "#222222", "#6a6a6a")
    button("hx-t2b-res0-on", 140.6, 17.3, "#3a5a8a", "#1e2e4a", "#8ab0e0", r=3)
    button("hx-t2b-res0-dis", 140.6, 17.3, "#3a3a3a", "#222222", "#6a6a6a", r=3)
    button("hx-t2b-res1-on", 88.3, 17.3, "#7a3a2a", "#40180e", "#f0a07a", r=3)
    button("hx-t2b-res1-dis", 88.3, 17.3, "#3a3a3a", "#222222", "#6a6a6a", r=3)
    cell_frame("hx-t2a-cell-sel", "#ffd45a")
    cell_frame("hx-t2b-cell8-sel", "#7dffb0")
    for i, w in enumerate((64.7, 52.4, 83.3, 43.9)):
        button("hx-t3a-msub%d-active" % i, w, 17.3, "#8a6424", "#4e3612", "#f0cc7a", r=3)
        button("hx-t3a-msub%d-normal" % i, w, 17.3, "#2c3a58", "#18223a", "#6a7a9a", r=3)
    button("hx-t3a-mcat-active", 114.2, 19.1, "#2a6a6a", "#123434", "#7df0e8", r=3)
    button("hx-t3a-mcat-normal", 114.2, 19.1, "#1c2a3a", "#0e1620", "#4a6a80", r=3)
    button("hx-t3a-bar", 93.6, 11.3, "#0a141c", "#060c12", "#3a5a6a", r=2.5)
    button("hx-t3a-barfill", 93.6, 11.3, "#e0b040", "#8a5a10", "#ffe28a", r=2.5)
    button("hx-t3b-mbtn", 209.6, 19.1, "#3a5a8a", "#1e2e4a", "#8ab0e0", r=3)
    # the secret bag's selection frame, select-all and decompose buttons; the exchange's redeem button
    cell_frame("hx-t3c-mcell-sel", "#ffd45a", 36.4, 4.0)
    button("hx-t3c-mwide", 244.3, 19.1, "#3a5a8a", "#1e2e4a", "#8ab0e0", r=3)
    button("hx-t3c-mbig-on", 196.6, 22.5, "#8a6424", "#543a14", "#f0cc7a")
    button("hx-t3c-mbig-dis", 196.6, 22.5, "#3a3a3a", "#222222", "#6a6a6a")
    button("hx-t3d-mres-on", 462.7, 19.1, "#8a6424", "#543a14", "#f0cc7a", r=3)
    button("hx-t3d-mres-dis", 462.7, 19.1, "#3a3a3a", "#222222", "#6a6a6a", r=3)


if __name__ == "__main__":
    main()
