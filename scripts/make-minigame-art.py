#!/usr/bin/env python3
"""Draws the roulette's art (standard library only) into ui/img/roleta and
ui/img/sorteio:

    roleta/menu-coin.png, menu-paper.png   the 342 x 350 dp menu, with a gold
                                           coin or a gold note in its corner
    roleta/wheel-bg.png                    the 462 x 538.6 dp wheel frame
    roleta/avmask.png, coin.png            portrait ring, the gold coin
    sorteio/glow-<colour>.png              rarity halos; each holds a ring of
                                           one flat colour of its own, so a
                                           picture of the wheel shows where
                                           the light is
    sorteio/slot-<colour>.png              slot frames of the four rarities
    sorteio/glow-gold.png, glow-white.png  the centre halo and the lit shine
    sorteio/burst.png, spark.png           the landing burst and its sparks
    sorteio/medal.png                      the medal of the centre prize
    sorteio/btn-teal.png, btn-gold.png, btn-off.png   the wheel's buttons
    web/mz-chest1.png .. mz-chest5.png     the maze's five treasure chests, in
                                           their tiers' colours (100 x 140 dp)
    web/mz-chest6.png                      a chest of another tier, greyed
    web/mz-map.png                         the run window's board (176 x 264 dp)
    web/mz-cell.png, mz-cell-seen.png,     a room unseen, visited and the
        mz-cell-cur.png                    player's own (29 x 29 dp), each of
                                           a flat colour of its own
    web/mz-start-cur.png, mz-start-seen.png, mz-end.png   the start and the end
    web/mz-add-up.png                      the purchase buttons' plus (18 x 18 dp)
    web/wb.png                             the fortune panel's pet-soul page (700 x 376
                                           dp): the pet column, the ring of the pet's
                                           slots, the soul bag and the row of buttons
    web/wb-pet.png, wb-pet-on.png          a pet row, plain and selected
    web/wb-view-on.png                     the chosen half of the pet's slots
    web/wb-soul-filled.png, wb-soul-open.png, wb-soul-closed.png   a soul place
                                           holding a soul, open and empty, closed;
                                           each centre of a flat colour of its own
    web/wa.png                             the divination page (613 x 410 dp)
    web/wx.png                             the soul exchange (355 x 425 dp)
    web/wc.png                             the card game's page (700 x 410 dp): the award
                                           list, the expected award's box, the table
    web/wc-face1.png .. wc-face6.png       the card faces, pips on a colour of their own
    web/wc-back.png, wc-face-sel.png       the card's back, and the back of a marked card
    web/wc-btn.png, wc-btn-off.png, wc-btn-muted.png   the button plates

Texts are markup of the document."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

UI = os.path.join(HERE, "..", "ui", "img")

# The flat ring colour of each rarity's halo (what a screenshot looks for)
# and the frame colours of its slot.
TIERS = {
    "verde": ((40, 230, 90), "#1aff1a", "#0c3a1a"),
    "azul": ((40, 120, 255), "#1f6bff", "#0c1f4a"),
    "purple": ((190, 70, 255), "#c03bff", "#2a0c44"),
    "orange": ((255, 130, 20), "#ff6a00", "#44200a"),
}
SLOT_NAMES = {"verde": "verde", "azul": "azul", "purple": "roxo", "orange": "laranja"}
GLOW_NAMES = {"verde": "green", "azul": "blue", "purple": "purple", "orange": "orange"}


def save(cv, folder, name):
    os.makedirs(os.path.join(UI, folder), exist_ok=True)
    path = os.path.join(UI, folder, name)
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def halo(rgb, size=128):
    """A soft halo with a flat opaque ring between 0.74 and 0.86 of its radius."""
    cv = art.Canvas(size, size)
    c = size / 2
    colour = rgb + (255,)

    def fn(x, y):
        d = math.hypot(x - c, y - c) / c
        if 0.74 <= d <= 0.86:
            return (colour, 1.0)
        if 0.4 <= d < 0.74:
            return (colour, ((d - 0.4) / 0.34) ** 1.5 * 0.85)
        if 0.86 < d < 1.0:
            return (colour, (1.0 - d) / 0.14 * 0.85)
        return None
    cv.shade(fn)
    return cv


def soft_disc(rgb, size, power):
    cv = art.Canvas(size, size)
    art.disc(cv, size / 2, size / 2, size / 2, rgb + (255,), 1.0, soft=power)
    return cv


def slot_frame(ring, body):
    s = 96
    cv = art.Canvas(s, s)
    inner, outer = art.hexc(body), art.hexc("#050c1e")
    art.disc(cv, s / 2, s / 2, s / 2 - 2, art.hexc(ring))
    cv.shade(lambda x, y: ((art.mix(inner, outer, math.hypot(x - s / 2, y - s / 2) / (s / 2 - 8)), 1.0)
                           if math.hypot(x - s / 2, y - s / 2) < s / 2 - 8 else None))
    art.stroke_round_rect(cv, 14, 14, s - 14, s - 14, (s - 28) / 2, 1.2, art.hexc("#ffffff", 90))
    return cv


def burst():
    s = 128
    cv = art.Canvas(s, s)
    c = s / 2
    for k in range(12):
        a = k / 12 * 2 * math.pi
        w = 0.09
        pts = [(c, c), (c + math.cos(a - w) * c, c + math.sin(a - w) * c),
               (c + math.cos(a + w) * c, c + math.sin(a + w) * c)]
        art.polygon(cv, pts, (255, 236, 170, 255), 0.55)
    return cv


def spark():
    s = 32
    cv = art.Canvas(s, s)
    c = s / 2
    pts = []
    for k in range(8):
        a = k / 8 * 2 * math.pi - math.pi / 2
        r = c - 1 if k % 2 == 0 else c * 0.32
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    art.polygon(cv, pts, (255, 250, 200, 255))
    art.disc(cv, c, c, 4, (255, 255, 255, 255))
    return cv


def medal():
    s = 176
    cv = art.Canvas(s, s)
    c = s / 2
    gold_a, gold_b = art.hexc("#ffe38a"), art.hexc("#a8660c")
    cv.shade(lambda x, y: ((art.mix(gold_a, gold_b, (y + x) / (2 * s)), 1.0)
                           if math.hypot(x - c, y - c) < c - 2 else None))
    for k in range(24):
        a = k / 24 * 2 * math.pi
        art.disc(cv, c + math.cos(a) * (c - 6), c + math.sin(a) * (c - 6), 2.2, art.hexc("#fff4c0"))
    # the dark face reaches the labels at the top of the centre prize
    cv.shade(lambda x, y: ((art.mix(art.hexc("#0e1a3a"), art.hexc("#050a18"), math.hypot(x - c, y - c) / (c - 11)),
                            1.0) if math.hypot(x - c, y - c) < c - 11 else None))
    art.stroke_round_rect(cv, 11, 11, s - 11, s - 11, c - 11, 2, art.hexc("#ffd56a"))
    return cv


def button(top, bottom, border, w=280, h=92):
    cv = art.Canvas(w, h)
    a, b = art.hexc(top), art.hexc(bottom)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 18, lambda x, y: art.mix(a, b, y / h))
    art.stroke_round_rect(cv, 3, 3, w - 3, h - 3, 16, 3, art.hexc(border))
    art.fill_round_rect(cv, 10, 7, w - 10, h * 0.42, 12, lambda x, y: (255, 255, 255, 255), 0.16)
    return cv


def coin(size=32):
    cv = art.Canvas(size, size)
    c = size / 2
    art.disc(cv, c, c, c - 1, art.hexc("#8a5a06"))
    art.disc(cv, c, c, c - 3, art.hexc("#ffd34a"))
    art.disc(cv, c - 2, c - 2, c * 0.35, art.hexc("#fff3b0"), 0.8)
    return cv


def note(cv, x, y, w, h):
    art.fill_round_rect(cv, x, y, x + w, y + h, 4, lambda px, py: art.hexc("#e8c45a"))
    art.stroke_round_rect(cv, x + 3, y + 3, x + w - 3, y + h - 3, 3, 1.5, art.hexc("#7a5510"))
    art.disc(cv, x + w / 2, y + h / 2, h * 0.28, art.hexc("#7a5510"))


def menu(paper):
    s = 2.0
    w, h = int(342 * s), int(350 * s)
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#173a5c"), art.hexc("#081a30")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 14 * s, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    art.stroke_round_rect(cv, 4 * s, 4 * s, w - 4 * s, h - 4 * s, 11 * s, 1.2 * s, art.hexc("#ffd56a"), 0.8)
    # the title band and the merchant's seat
    art.fill_round_rect(cv, 52 * s, 40 * s, 290 * s, 86 * s, 10 * s, lambda x, y: art.hexc("#0a1834"), 0.85)
    art.stroke_round_rect(cv, 52 * s, 40 * s, 290 * s, 86 * s, 10 * s, 1 * s, art.hexc("#ffd56a"), 0.55)
    art.disc(cv, 28 * s, 22.5 * s, 17 * s, art.hexc("#0a1834"))
    # three offer rows
    row_colours = [("#1f5a3a", "#0c2a1c", "#8dffa0"), ("#1f3f6a", "#0c1a34", "#8ec2ff"),
                   ("#4a2a66", "#1c0c2c", "#e0a8ff")]
    for i, (a, b, edge) in enumerate(row_colours):
        y = (103 + 70 * i) * s
        ca, cb = art.hexc(a), art.hexc(b)
        art.fill_round_rect(cv, 31 * s, y, 311 * s, y + 62 * s, 10 * s,
                            lambda px, py, y=y, ca=ca, cb=cb: art.mix(ca, cb, (py - y) / (62 * s)))
        art.stroke_round_rect(cv, 31 * s, y, 311 * s, y + 62 * s, 10 * s, 1.2 * s, art.hexc(edge), 0.85)
        art.disc(cv, 64 * s, y + 31 * s, 21 * s, art.hexc("#050c1e"), 0.8)
        art.stroke_round_rect(cv, 43 * s, y + 10 * s, 85 * s, y + 52 * s, 21 * s, 1 * s, art.hexc(edge))
        # the arrow at the row's end
        art.polygon(cv, [(288 * s, y + 23 * s), (298 * s, y + 31 * s), (288 * s, y + 39 * s)], art.hexc(edge))
    # close button
    art.disc(cv, 325 * s, 17 * s, 12 * s, art.hexc("#6b2a22"))
    art.stroke_round_rect(cv, 313 * s, 5 * s, 337 * s, 29 * s, 12 * s, 1 * s, art.hexc("#e0bd6e"))
    art.line(cv, 320 * s, 12 * s, 330 * s, 22 * s, 2.2 * s, art.hexc("#fff6e0"))
    art.line(cv, 330 * s, 12 * s, 320 * s, 22 * s, 2.2 * s, art.hexc("#fff6e0"))
    # how the bag pays: a gold note or a gold coin, bottom right
    if paper:
        note(cv, 262 * s, 316 * s, 46 * s, 22 * s)
    else:
        art.disc(cv, 290 * s, 327 * s, 12 * s, art.hexc("#8a5a06"))
        art.disc(cv, 290 * s, 327 * s, 10 * s, art.hexc("#ffd34a"))
    return cv


def wheel_bg():
    s = 1.5
    w, h = int(462 * s), int(538.6 * s)
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#10264a"), art.hexc("#050c1e")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 14 * s, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    art.stroke_round_rect(cv, 4 * s, 4 * s, w - 4 * s, h - 4 * s, 11 * s, 1.2 * s, art.hexc("#ffd56a"), 0.8)
    cx, cy = 231 * s, 269 * s
    art.stroke_round_rect(cv, cx - 138 * s, cy - 138 * s, cx + 138 * s, cy + 138 * s, 138 * s, 10 * s,
                          art.hexc("#1a3a6a"), 0.9)
    art.stroke_round_rect(cv, cx - 138 * s, cy - 138 * s, cx + 138 * s, cy + 138 * s, 138 * s, 1.2 * s,
                          art.hexc("#ffd56a"), 0.5)
    art.fill_round_rect(cv, 10 * s, 430 * s, 452 * s, 530 * s, 10 * s, lambda x, y: art.hexc("#0a1834"), 0.6)
    return cv


def avmask():
    s = 68
    cv = art.Canvas(s, s)
    art.stroke_round_rect(cv, 3, 3, s - 3, s - 3, (s - 6) / 2, 4, art.hexc("#ffd56a"))
    return cv


CHEST_TIERS = ["#ffffff", "#7fff00", "#4f8cff", "#b86cff", "#ffd306", "#5a6270"]


def chest(tier):
    """A treasure chest on a small pedestal; tier 6 is the grey one."""
    s = 2.0
    w, h = int(100 * s), int(140 * s)
    cv = art.Canvas(w, h)
    glow = art.hexc(CHEST_TIERS[tier - 1])
    if tier != 6:
        art.disc(cv, w / 2, 66 * s, 46 * s, glow, 0.45, soft=1.6)
    wood_a, wood_b = (art.hexc("#8a5a2a"), art.hexc("#4a2a10")) if tier != 6 else (art.hexc("#5a5a60"),
                                                                                   art.hexc("#2e2e34"))
    # body and lid
    art.fill_round_rect(cv, 16 * s, 62 * s, 84 * s, 104 * s, 5 * s, lambda x, y: art.mix(wood_a, wood_b, y / h))
    art.fill_round_rect(cv, 14 * s, 40 * s, 86 * s, 66 * s, 12 * s, lambda x, y: art.mix(wood_a, wood_b, y / h))
    band = glow if tier != 6 else art.hexc("#8a9098")
    for x0 in (24, 68):
        art.fill_round_rect(cv, x0 * s, 40 * s, (x0 + 8) * s, 104 * s, 2 * s, lambda x, y: band)
    art.fill_round_rect(cv, 14 * s, 62 * s, 86 * s, 68 * s, 2 * s, lambda x, y: band)
    art.fill_round_rect(cv, 44 * s, 60 * s, 56 * s, 76 * s, 3 * s, lambda x, y: art.hexc("#fff3b0") if tier != 6
                        else art.hexc("#9aa0a8"))
    art.disc(cv, 50 * s, 70 * s, 2.2 * s, art.hexc("#3a2a10"))
    # pedestal
    art.fill_round_rect(cv, 10 * s, 108 * s, 90 * s, 118 * s, 4 * s, lambda x, y: art.hexc("#2a3a4a"))
    art.stroke_round_rect(cv, 10 * s, 108 * s, 90 * s, 118 * s, 4 * s, 1 * s, band, 0.8)
    return cv


# The flat centre colour of each room tile (what a screenshot looks for).
ROOMS = {
    "mz-cell": ("#2a3e58", "#4a6a8e"),
    "mz-cell-seen": ("#2f7a5a", "#6ad0a0"),
    "mz-cell-cur": ("#f0c030", "#fff0a0"),
    "mz-start-cur": ("#e0862a", "#ffd08a"),
    "mz-start-seen": ("#7a5a3a", "#c0a080"),
    "mz-end": ("#b03ad0", "#f0a0ff"),
}


def room(fill, rim):
    """A room of the board: a rounded tile of one flat colour with a rim and
    four portals, one on each side."""
    s = 2.0
    n = int(29 * s)
    cv = art.Canvas(n, n)
    art.fill_round_rect(cv, 2 * s, 2 * s, 27 * s, 27 * s, 4 * s, lambda x, y: art.hexc(fill))
    art.stroke_round_rect(cv, 2 * s, 2 * s, 27 * s, 27 * s, 4 * s, 1.2 * s, art.hexc(rim), 0.9)
    for cx, cy in ((14.5, 2.5), (14.5, 26.5), (2.5, 14.5), (26.5, 14.5)):
        art.disc(cv, cx * s, cy * s, 1.8 * s, art.hexc(rim))
    return cv


def board():
    """The board behind the rooms: a dark stone frame with faint grid lines."""
    s = 2.0
    w, h = int(176 * s), int(264 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0, 0, w, h, 6 * s, lambda x, y: art.mix(art.hexc("#14283e"), art.hexc("#0a1624"), y / h))
    art.stroke_round_rect(cv, 0.5 * s, 0.5 * s, w - 0.5 * s, h - 0.5 * s, 6 * s, 1 * s, art.hexc("#5a8ab8"), 0.8)
    for i in range(1, 6):
        art.line(cv, (1 + 29 * i) * s, 2 * s, (1 + 29 * i) * s, h - 2 * s, 0.6 * s, art.hexc("#27425e"), 0.7)
    for j in range(1, 9):
        art.line(cv, 2 * s, (1.5 + 29 * j) * s, w - 2 * s, (1.5 + 29 * j) * s, 0.6 * s, art.hexc("#27425e"), 0.7)
    return cv


def plus():
    """The purchase button: a green disc holding a plus."""
    s = 2.0
    n = int(18 * s)
    cv = art.Canvas(n, n)
    art.disc(cv, 9 * s, 9 * s, 8.5 * s, art.hexc("#1f8a3a"))
    art.disc(cv, 9 * s, 9 * s, 7 * s, art.hexc("#3ac05a"))
    art.line(cv, 5 * s, 9 * s, 13 * s, 9 * s, 2.2 * s, art.hexc("#ffffff"))
    art.line(cv, 9 * s, 5 * s, 9 * s, 13 * s, 2.2 * s, art.hexc("#ffffff"))
    return cv


# The flat centre colours of the three soul places (what a screenshot looks for).
SOUL_PLACES = {"filled": "#3c2a6e", "open": "#1e3a4a", "closed": "#4a2424"}


def soul_place(state):
    w, h = 67, 62
    cv = art.Canvas(w, h)
    rim = {"filled": "#d8b352", "open": "#7fb8c8", "closed": "#8a5a5a"}[state]
    art.fill_round_rect(cv, 2, 2, w - 2, h - 2, 8, lambda x, y: art.hexc(rim))
    art.fill_round_rect(cv, 5, 5, w - 5, h - 5, 6, lambda x, y: art.hexc(SOUL_PLACES[state]))
    if state == "closed":
        # A padlock.
        art.fill_round_rect(cv, 25, 29, 42, 43, 2, lambda x, y: art.hexc("#c8a070"))
        art.stroke_round_rect(cv, 28, 20, 39, 33, 5, 2.5, art.hexc("#c8a070"))
    return cv


def pet_row(on):
    w, h = 115, 22
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 5,
                        lambda x, y: art.hexc("#6a4a18" if on else "#2a1c44"))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 5, 1.2, art.hexc("#ffd56a" if on else "#5a4a7a"))
    return cv


def view_on():
    w, h = 34, 22
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 5, lambda x, y: art.hexc("#7a4fc0"))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 5, 1.2, art.hexc("#ffd56a"))
    return cv


def soul_board():
    w, h = 700, 376
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#2a1a4a"), art.hexc("#140c26")
    art.fill_round_rect(cv, 0, 0, w, h, 10, lambda x, y: art.mix(top, bottom, y / h))
    # The pet column, the ring's stage and the bag.
    art.fill_round_rect(cv, 10, 34, 134, 356, 8, lambda x, y: art.hexc("#0e0820", 220))
    art.disc(cv, 272, 195, 150, art.hexc("#1e1238"))
    art.disc(cv, 272, 195, 104, art.hexc("#2c1a52"))
    art.disc(cv, 272, 195, 56, art.hexc("#d8b352"), 0.5, soft=1.2)
    art.fill_round_rect(cv, 418, 56, 684, 316, 8, lambda x, y: art.hexc("#0e0820", 220))
    # The buttons the markup labels: pager, view switch, decompose, colour, back.
    for x0, y0, x1, y1 in ((17, 333, 47, 350), (97, 333, 127, 350), (333, 308, 365, 327), (371, 308, 403, 327),
                           (423, 322, 499, 340), (586, 322, 662, 340)):
        art.fill_round_rect(cv, x0, y0, x1, y1, 4, lambda x, y: art.hexc("#4a2f78"))
        art.stroke_round_rect(cv, x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, 4, 1, art.hexc("#d8b352"))
    art.fill_round_rect(cv, 496, 322, 560, 340, 4, lambda x, y: art.hexc("#0e0820"))
    art.stroke_round_rect(cv, 496.5, 322.5, 559.5, 339.5, 4, 1, art.hexc("#d8b352", 160))
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 10, 2, art.hexc("#d8b352"))
    return cv


# The flat colours of the card faces and backs (what a screenshot looks for).
CARD_FACES = ["#e84a4a", "#f0a030", "#e8d840", "#50c860", "#4a90e8", "#a060e0"]
CARD_BACK = "#1e4a8a"
CARD_SELECTED = "#c03060"
PIPS = {1: [(0.5, 0.5)], 2: [(0.3, 0.3), (0.7, 0.7)], 3: [(0.3, 0.3), (0.5, 0.5), (0.7, 0.7)],
        4: [(0.3, 0.3), (0.7, 0.3), (0.3, 0.7), (0.7, 0.7)],
        5: [(0.3, 0.3), (0.7, 0.3), (0.5, 0.5), (0.3, 0.7), (0.7, 0.7)],
        6: [(0.3, 0.25), (0.7, 0.25), (0.3, 0.5), (0.7, 0.5), (0.3, 0.75), (0.7, 0.75)]}


def card(fill, pips=0, star=False):
    w, h = 79, 102
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 8, lambda x, y: art.hexc("#fff6dc"))
    art.fill_round_rect(cv, 5, 5, w - 5, h - 5, 6, lambda x, y: art.hexc(fill))
    for px, py in PIPS.get(pips, []):
        art.disc(cv, 5 + px * (w - 10), 5 + py * (h - 10), 7, art.hexc("#fff6dc"))
    if star:
        cx, cy = w / 2, h / 2
        pts = [(cx + (16 if k % 2 == 0 else 7) * math.sin(k * math.pi / 5),
                cy - (16 if k % 2 == 0 else 7) * math.cos(k * math.pi / 5)) for k in range(10)]
        art.polygon(cv, pts, art.hexc("#ffd56a"))
    return cv


def card_button(fill, rim, w=140, h=26):
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 6, lambda x, y: art.mix(art.hexc(fill), art.hexc("#140c26"), y / h * 0.5))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 6, 1.2, art.hexc(rim))
    return cv


def card_board():
    w, h = 700, 410
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#10304a"), art.hexc("#081826")
    art.fill_round_rect(cv, 0, 0, w, h, 10, lambda x, y: art.mix(top, bottom, y / h))
    art.fill_round_rect(cv, 32, 40, 176, 336, 8, lambda x, y: art.hexc("#04101c", 220))
    for k in range(9):
        y = 48 + 30.9 * k
        art.stroke_round_rect(cv, 38, y, 170, y + 29, 4, 1, art.hexc("#4dfcff", 70))
    art.fill_round_rect(cv, 420, 50, 668, 106, 8, lambda x, y: art.hexc("#04101c", 220))
    art.stroke_round_rect(cv, 420.5, 50.5, 667.5, 105.5, 8, 1.2, art.hexc("#4dfcff", 150))
    art.fill_round_rect(cv, 196, 156, 614, 272, 10, lambda x, y: art.hexc("#0c3a24"))
    art.stroke_round_rect(cv, 196.5, 156.5, 613.5, 271.5, 10, 1.5, art.hexc("#d8b352"))
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 10, 2, art.hexc("#d8b352"))
    # the close button, under the page's close area (666, 1, 30 x 30)
    art.disc(cv, 681, 16, 12, art.hexc("#6b2a22"))
    art.stroke_round_rect(cv, 669, 4, 693, 28, 12, 1, art.hexc("#e0bd6e"))
    art.line(cv, 676, 11, 686, 21, 2.2, art.hexc("#fff6e0"))
    art.line(cv, 686, 11, 676, 21, 2.2, art.hexc("#fff6e0"))
    return cv


def divination_board():
    w, h = 613, 410
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#2a1648"), art.hexc("#0e0820")
    art.fill_round_rect(cv, 0, 0, w, h, 10, lambda x, y: art.mix(top, bottom, y / h))
    art.fill_round_rect(cv, 10, 52, 603, 262, 8, lambda x, y: art.hexc("#0e0820", 200))
    art.fill_round_rect(cv, 10, 308, 603, 404, 8, lambda x, y: art.hexc("#140c30", 220))
    for j in range(5):
        art.disc(cv, 60 + 91.67 * j, 342, 36, art.hexc("#7fe6ff"), 0.35, soft=1.5)
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 10, 2, art.hexc("#d8b352"))
    return cv


def exchange_board():
    w, h = 355, 425
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#163040"), art.hexc("#0a1420")
    art.fill_round_rect(cv, 0, 0, w, h, 10, lambda x, y: art.mix(top, bottom, y / h))
    art.fill_round_rect(cv, 8, 58, 347, 412, 6, lambda x, y: art.hexc("#04101c", 220))
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 10, 2, art.hexc("#d8b352"))
    return cv


def main():
    for key, (rgb, ring, body) in TIERS.items():
        save(halo(rgb), "sorteio", "glow-" + GLOW_NAMES[key] + ".png")
        save(slot_frame(ring, body), "sorteio", "slot-" + SLOT_NAMES[key] + ".png")
    save(soft_disc((255, 200, 70), 128, 0.8), "sorteio", "glow-gold.png")
    save(soft_disc((255, 255, 255), 64, 1.2), "sorteio", "glow-white.png")
    save(burst(), "sorteio", "burst.png")
    save(spark(), "sorteio", "spark.png")
    save(medal(), "sorteio", "medal.png")
    save(button("#2a9ab0", "#0e4a66", "#9fe8ff"), "sorteio", "btn-teal.png")
    save(button("#ffe08a", "#c8861a", "#fff2c0"), "sorteio", "btn-gold.png")
    save(button("#4a5262", "#2a303c", "#6a7282"), "sorteio", "btn-off.png")
    save(menu(False), "roleta", "menu-coin.png")
    save(menu(True), "roleta", "menu-paper.png")
    save(wheel_bg(), "roleta", "wheel-bg.png")
    save(avmask(), "roleta", "avmask.png")
    save(coin(), "roleta", "coin.png")
    for t in range(1, 7):
        save(chest(t), "../web", "mz-chest%d.png" % t)
    for name, (fill, rim) in ROOMS.items():
        save(room(fill, rim), "../web", name + ".png")
    save(board(), "../web", "mz-map.png")
    save(plus(), "../web", "mz-add-up.png")
    save(soul_board(), "../web", "wb.png")
    save(pet_row(False), "../web", "wb-pet.png")
    save(pet_row(True), "../web", "wb-pet-on.png")
    save(view_on(), "../web", "wb-view-on.png")
    for state in SOUL_PLACES:
        save(soul_place(state), "../web", "wb-soul-" + state + ".png")
    save(card_board(), "../web", "wc.png")
    save(divination_board(), "../web", "wa.png")
    save(exchange_board(), "../web", "wx.png")
    for v in range(1, 7):
        save(card(CARD_FACES[v - 1], v), "../web", "wc-face%d.png" % v)
    save(card(CARD_BACK, star=True), "../web", "wc-back.png")
    save(card(CARD_SELECTED, star=True), "../web", "wc-face-sel.png")
    save(card_button("#2a9ab0", "#9fe8ff"), "../web", "wc-btn.png")
    save(card_button("#4a5262", "#6a7282"), "../web", "wc-btn-off.png")
    save(card_button("#3a4a78", "#8fa0d0"), "../web", "wc-btn-muted.png")


if __name__ == "__main__":
    main()
