#!/usr/bin/env python3
"""Draws the event panels' pictures into ui/web (standard library only): the
help panel's trail behind the activity page's chests and tasks and the
rating star of its tables, and the fantasy page's costume picture; and into
ui/img the battle pass's silver and bonus bags, its crown and the celestial
weapon of its premium track, and the advent calendar's doors (one picture
per door state) and its gift, and the eclipse night's fragment and eclipse
pictures, the weekly mystery's magnifier and Pedrinha, and the star game's
counter buttons, combo spark and ring. Each is
drawn at about twice its size in dp so that it stays sharp when the panel
is enlarged."""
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
IMG = os.path.join(HERE, "..", "ui", "img")


def trail():
    w, h = 900, 494
    cv = art.Canvas(w, h)
    top, bottom = (18, 70, 80, 235), (6, 30, 36, 235)
    art.fill_round_rect(cv, 0, 0, w, h, 14, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 2, 2, w - 2, h - 2, 13, 2.0, (80, 200, 210, 160))
    # A winding path of stepping stones across the page, faint behind the content.
    for i in range(46):
        t = i / 45.0
        x = 40 + t * (w - 80)
        y = h * 0.62 + math.sin(t * math.pi * 3.0) * h * 0.16
        art.disc(cv, x, y, 7 + 3 * art.hash01(i, 7), (120, 230, 220, 255), alpha=0.16)
    for i in range(70):
        x = 10 + art.hash01(i, 1) * (w - 20)
        y = 10 + art.hash01(i, 2) * (h - 20)
        art.disc(cv, x, y, 1.2 + 1.6 * art.hash01(i, 3), (255, 240, 190, 255), alpha=0.25, soft=1.5)
    return cv


def star():
    s = 24
    cv = art.Canvas(s, s)
    pts = []
    for k in range(10):
        r = 11 if k % 2 == 0 else 4.6
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((s / 2 + r * math.cos(a), s / 2 + 0.5 + r * math.sin(a)))
    art.polygon(cv, pts, (255, 214, 80, 255))
    inner = [(s / 2 + (x - s / 2) * 0.55, s / 2 + (y - s / 2) * 0.55 - 1) for x, y in pts]
    art.polygon(cv, inner, (255, 244, 180, 255), alpha=0.7)
    return cv


def fantasy():
    w, h = 360, 400
    cv = art.Canvas(w, h)
    top, bottom = (70, 40, 110, 255), (20, 14, 40, 255)
    art.fill_round_rect(cv, 0, 0, w, h, 18, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 3, 3, w - 3, h - 3, 16, 3.0, (214, 172, 92, 255))
    # A glow on the floor and a caped figure in a costume.
    art.disc(cv, w / 2, 330, 130, (190, 140, 255, 255), alpha=0.35, soft=1.6)
    art.polygon(cv, [(180, 120), (105, 330), (255, 330)], (120, 40, 150, 255))  # cape
    art.polygon(cv, [(180, 130), (140, 320), (220, 320)], (236, 196, 90, 255))  # robe
    art.polygon(cv, [(180, 150), (160, 320), (200, 320)], (255, 232, 160, 255), alpha=0.6)
    art.disc(cv, 180, 105, 30, (250, 214, 180, 255))  # head
    art.polygon(cv, [(146, 92), (180, 30), (214, 92)], (120, 40, 150, 255))  # hat
    art.disc(cv, 180, 30, 7, (255, 236, 120, 255))
    for i in range(36):
        x = 30 + art.hash01(i, 11) * (w - 60)
        y = 30 + art.hash01(i, 12) * (h - 90)
        art.disc(cv, x, y, 2 + 4 * art.hash01(i, 13), (255, 246, 200, 255), alpha=0.7, soft=1.2)
    return cv


def feature_page(kind):
    """The status page's picture (405.5 x 297.5 dp): a title band, the
    feature's emblem beside the title and the frame the text lies in."""
    w, h = 811, 595
    cv = art.Canvas(w, h)
    top, bottom = (16, 58, 68, 255), (6, 24, 30, 255)
    art.fill_round_rect(cv, 0, 0, w, h, 16, lambda x, y: art.mix(top, bottom, y / h))
    art.fill_round_rect(cv, 3, 3, w - 3, 48, 14, lambda x, y: art.mix((34, 100, 112, 255), (16, 54, 64, 255), y / 48))
    art.stroke_round_rect(cv, 2, 2, w - 2, h - 2, 15, 3.0, (95, 211, 220, 255))
    art.stroke_round_rect(cv, 19, 170, w - 19, 430, 8, 2.0, (63, 169, 178, 200))
    cx, cy = 700, 115
    if kind == "secret-adventure":
        # A compass: a ring, a needle and four marks.
        art.disc(cv, cx, cy, 52, (255, 217, 108, 255))
        art.disc(cv, cx, cy, 44, (22, 70, 80, 255))
        art.polygon(cv, [(cx, cy - 40), (cx + 9, cy), (cx, cy + 40), (cx - 9, cy)], (255, 120, 90, 255))
        art.polygon(cv, [(cx, cy + 40), (cx + 9, cy), (cx - 9, cy)], (230, 240, 245, 255))
        for a in range(4):
            ang = a * math.pi / 2
            art.disc(cv, cx + math.cos(ang) * 48, cy + math.sin(ang) * 48, 4, (255, 244, 190, 255))
    else:
        # Four interlocking pieces.
        colours = [(255, 138, 20, 255), (61, 157, 255, 255), (70, 211, 63, 255), (183, 102, 245, 255)]
        for k, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            x0, y0 = cx + (dx - 1) * 24 + (4 if dx > 0 else -4), cy + (dy - 1) * 24 + (4 if dy > 0 else -4)
            art.fill_round_rect(cv, x0, y0, x0 + 44, y0 + 44, 6, lambda x, y, c=colours[k]: c)
            art.disc(cv, x0 + 22 + dx * -26, y0 + 22, 8, colours[k])
    for i in range(40):
        x = 20 + art.hash01(i, 21) * (w - 40)
        y = 60 + art.hash01(i, 22) * 100
        art.disc(cv, x, y, 1.2 + 1.8 * art.hash01(i, 23), (255, 240, 190, 255), alpha=0.3, soft=1.5)
    return cv


def pass_bag(kind):
    """A tied pouch (64 x 64): silver paper or a bonus gem shows at its mouth."""
    s = 64
    cv = art.Canvas(s, s)
    if kind == "silver":
        body, dark, mark = (196, 204, 216, 255), (96, 104, 120, 255), (240, 244, 250, 255)
    else:
        body, dark, mark = (70, 150, 200, 255), (28, 70, 110, 255), (170, 230, 255, 255)
    art.disc(cv, 32, 40, 20, dark)
    art.disc(cv, 32, 40, 18, body)
    art.polygon(cv, [(20, 22), (44, 22), (40, 30), (24, 30)], dark)
    art.polygon(cv, [(22, 22), (42, 22), (38, 28), (26, 28)], body)
    art.line(cv, 22, 30, 42, 30, 3.0, dark)
    if kind == "silver":
        art.polygon(cv, [(25, 8), (41, 10), (40, 22), (24, 21)], dark)
        art.polygon(cv, [(26, 9), (40, 11), (39, 21), (25, 20)], mark)
        art.disc(cv, 32.5, 15.5, 2.6, dark)
    else:
        art.polygon(cv, [(24, 14), (28, 8), (36, 8), (40, 14), (32, 24)], (30, 90, 150, 255))
        art.polygon(cv, [(26, 14), (29, 10), (35, 10), (38, 14), (32, 21)], mark)
    art.disc(cv, 26, 38, 4, (255, 255, 255, 255), alpha=0.35, soft=1.5)
    return cv


def pass_crown():
    """The premium crown (64 x 64)."""
    s = 64
    cv = art.Canvas(s, s)
    gold, dark = (255, 214, 90, 255), (150, 100, 20, 255)
    pts = [(8, 48), (6, 18), (20, 32), (32, 10), (44, 32), (58, 18), (56, 48)]
    art.polygon(cv, pts, dark)
    art.polygon(cv, [(11, 45), (10, 24), (21, 36), (32, 16), (43, 36), (54, 24), (53, 45)], gold)
    art.fill_round_rect(cv, 8, 46, 56, 56, 3, lambda x, y: dark)
    art.fill_round_rect(cv, 10, 47, 54, 54, 2, lambda x, y: (240, 190, 70, 255))
    for x, c in ((20, (220, 60, 80, 255)), (32, (80, 170, 255, 255)), (44, (90, 220, 120, 255))):
        art.disc(cv, x, 50.5, 2.6, c)
    for x, y in ((6, 18), (32, 10), (58, 18)):
        art.disc(cv, x, y, 3.4, (255, 244, 190, 255))
    return cv


def pass_celestial():
    """The celestial weapon (64 x 64): a glowing blade across a halo."""
    s = 64
    cv = art.Canvas(s, s)
    art.disc(cv, 32, 32, 26, (190, 150, 255, 255), alpha=0.35, soft=2.0)
    art.polygon(cv, [(48, 8), (54, 10), (24, 44), (20, 40)], (120, 90, 170, 255))
    art.polygon(cv, [(49, 10), (52, 11), (23, 42), (22, 41)], (240, 236, 255, 255))
    art.line(cv, 14, 36, 30, 52, 4.0, (214, 172, 92, 255))
    art.line(cv, 22, 44, 12, 54, 4.0, (120, 70, 30, 255))
    art.disc(cv, 10, 56, 3.5, (255, 214, 90, 255))
    for i in range(8):
        a = i * math.pi / 4
        art.disc(cv, 32 + math.cos(a) * 24, 32 + math.sin(a) * 24, 1.6, (255, 246, 200, 255), alpha=0.8, soft=1.0)
    return cv


DOOR_LOOKS = {
    # state: (door top, door bottom, frame, glow or None)
    "locked": ((120, 70, 44, 255), (70, 38, 22, 255), (200, 160, 90, 255), None),
    "special": ((170, 30, 40, 255), (100, 14, 24, 255), (255, 214, 106, 255), None),
    "today": ((150, 96, 52, 255), (96, 56, 28, 255), (255, 230, 150, 255), (255, 236, 160, 255)),
    "ready": ((60, 150, 80, 255), (26, 90, 44, 255), (255, 230, 130, 255), (255, 214, 106, 255)),
    "open": ((34, 20, 14, 255), (20, 12, 8, 255), (200, 160, 90, 255), None),
    "missed": ((84, 78, 78, 255), (52, 48, 48, 255), (120, 112, 110, 255), None),
}


def advent_door(state):
    """One door of the calendar (164 x 124, twice its 82 x 62 dp)."""
    w, h = 164, 124
    top, bottom, frame, glow = DOOR_LOOKS[state]
    cv = art.Canvas(w, h)
    if glow:
        art.fill_round_rect(cv, 0, 0, w, h, 16, lambda x, y: glow, alpha=0.35)
    art.fill_round_rect(cv, 6, 6, w - 6, h - 6, 12, lambda x, y: frame)
    art.fill_round_rect(cv, 11, 11, w - 11, h - 11, 9, lambda x, y: art.mix(top, bottom, y / h))
    if state == "open":
        # The door swung aside: warm light inside and the leaf at the right edge.
        art.fill_round_rect(cv, 14, 14, w - 40, h - 14, 7, lambda x, y: art.mix((255, 214, 140, 255), (200, 120, 60, 255), y / h))
        art.polygon(cv, [(w - 40, 12), (w - 14, 22), (w - 14, h - 22), (w - 40, h - 12)], (110, 64, 36, 255))
        return cv
    # Two panels, a wreath and a handle.
    for x0 in (18, w // 2 + 4):
        art.stroke_round_rect(cv, x0, 18, x0 + w // 2 - 22, h - 18, 5, 2.0, frame, alpha=0.6)
    art.disc(cv, w / 2, 34, 14, (40, 120, 60, 255))
    art.disc(cv, w / 2, 34, 7, top)
    art.disc(cv, w / 2, 46, 4, (220, 40, 50, 255))
    art.disc(cv, w - 26, h / 2 + 10, 4, frame)
    if state == "special":
        pts = []
        for k in range(10):
            r = 13 if k % 2 == 0 else 5.5
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((w / 2 + r * math.cos(a), h - 30 + r * math.sin(a)))
        art.polygon(cv, pts, (255, 224, 120, 255))
    if state == "missed":
        art.line(cv, 24, 24, w - 24, h - 24, 4.0, (150, 60, 60, 255), alpha=0.7)
    for i in range(10):
        x = 14 + art.hash01(i, 31, len(state)) * (w - 28)
        y = 14 + art.hash01(i, 32, len(state)) * 24
        art.disc(cv, x, y, 1.5 + 1.5 * art.hash01(i, 33), (255, 255, 255, 255), alpha=0.6, soft=1.0)
    return cv


def advent_gift():
    """The calendar's gift (36 x 36): a red box with a green ribbon."""
    s = 36
    cv = art.Canvas(s, s)
    art.fill_round_rect(cv, 5, 12, 31, 33, 3, lambda x, y: (200, 34, 44, 255))
    art.fill_round_rect(cv, 3, 9, 33, 15, 2, lambda x, y: (230, 60, 64, 255))
    art.fill_round_rect(cv, 15, 9, 21, 33, 1, lambda x, y: (60, 170, 80, 255))
    art.disc(cv, 13, 7, 4.5, (60, 170, 80, 255))
    art.disc(cv, 23, 7, 4.5, (60, 170, 80, 255))
    art.disc(cv, 18, 9, 2.5, (255, 224, 120, 255))
    return cv


def eclipse_fragment():
    """An eclipse fragment (88 x 88, twice its 44 dp): a violet crystal shard
    with a pale edge and a glint."""
    s = 88
    cv = art.Canvas(s, s)
    art.disc(cv, s / 2, s / 2, 40, (190, 120, 255, 255), alpha=0.22, soft=10.0)
    shard = [(44, 6), (66, 30), (58, 78), (30, 82), (20, 36)]
    art.polygon(cv, shard, (120, 60, 200, 255))
    inner = [(44, 14), (60, 33), (53, 72), (34, 75), (27, 39)]
    art.polygon(cv, inner, (176, 112, 250, 255))
    art.polygon(cv, [(44, 14), (60, 33), (44, 44)], (232, 200, 255, 255), alpha=0.8)
    art.line(cv, 44, 44, 34, 75, 1.5, (250, 236, 255, 255), alpha=0.5)
    art.disc(cv, 38, 26, 3.5, (255, 255, 255, 255), alpha=0.9, soft=1.5)
    return cv


def eclipse_sun():
    """The eclipse (160 x 160, twice its 80 dp): a dark moon over a burning
    ring with rays."""
    s = 160
    cv = art.Canvas(s, s)
    c = s / 2
    for k in range(16):
        a = k * math.pi / 8
        art.line(cv, c + 46 * math.cos(a), c + 46 * math.sin(a), c + 74 * math.cos(a), c + 74 * math.sin(a),
                 3.0 if k % 2 == 0 else 1.6, (255, 190, 120, 255), alpha=0.55)
    art.disc(cv, c, c, 52, (255, 170, 90, 255), alpha=0.35, soft=8.0)
    art.disc(cv, c, c, 46, (255, 214, 150, 255))
    art.disc(cv, c + 5, c - 3, 43, (34, 14, 56, 255))
    art.disc(cv, c + 5, c - 3, 36, (22, 8, 40, 255))
    for i in range(12):
        x = 20 + art.hash01(i, 41) * (s - 40)
        y = 20 + art.hash01(i, 42) * (s - 40)
        art.disc(cv, x, y, 1.2 + art.hash01(i, 43), (240, 220, 255, 255), alpha=0.6, soft=1.0)
    return cv


def mystery_lens():
    """The weekly mystery's magnifier (56 x 56, twice its 28 dp)."""
    s = 56
    cv = art.Canvas(s, s)
    art.line(cv, 34, 34, 50, 50, 7.0, (120, 70, 30, 255))
    art.disc(cv, 23, 23, 19, (216, 168, 80, 255))
    art.disc(cv, 23, 23, 14, (150, 200, 230, 255))
    art.disc(cv, 18, 17, 5, (255, 255, 255, 255), alpha=0.7, soft=2.0)
    return cv


def mystery_pedrinha():
    """Pedrinha, hiding (52 x 52, twice its 26 dp): a small pink stone with eyes."""
    s = 52
    cv = art.Canvas(s, s)
    art.disc(cv, 26, 30, 20, (255, 150, 210, 255))
    art.disc(cv, 26, 24, 14, (255, 190, 230, 255), alpha=0.6, soft=4.0)
    for x in (19, 33):
        art.disc(cv, x, 27, 4.2, (255, 255, 255, 255))
        art.disc(cv, x + 1, 28, 2.2, (40, 20, 40, 255))
    art.disc(cv, 38, 12, 2.5, (255, 255, 255, 255), alpha=0.8, soft=1.0)
    return cv


def star_button(enabled):
    """A counter button of the star game (194 x 82, twice its 96.6 x 40.7 dp):
    a golden plaque when it can be pressed, a grey one when not."""
    w, h = 194, 82
    cv = art.Canvas(w, h)
    top, bottom = ((255, 226, 140, 255), (214, 146, 48, 255)) if enabled else ((150, 156, 166, 255), (96, 102, 112, 255))
    rim = (255, 246, 210, 255) if enabled else (190, 196, 204, 255)
    art.fill_round_rect(cv, 2, 2, w - 2, h - 2, 16, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 3, 3, w - 3, h - 3, 15, 3.0, rim)
    art.fill_round_rect(cv, 10, 8, w - 10, h / 2 - 4, 10, lambda x, y: (255, 255, 255, 255), alpha=0.18)
    return cv


def combo_spark():
    """The combo's burst (256 x 256): a white-gold glow with eight rays."""
    s = 256
    cv = art.Canvas(s, s)
    c = s / 2
    art.disc(cv, c, c, 100, (255, 220, 120, 255), alpha=0.35, soft=60.0)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        art.line(cv, c, c, c + 118 * math.cos(a), c + 118 * math.sin(a), 7.0 if k % 2 == 0 else 4.0,
                 (255, 244, 190, 255), alpha=0.75)
    art.disc(cv, c, c, 34, (255, 255, 236, 255), soft=18.0)
    return cv


def combo_ring():
    """The combo's ring wave (256 x 256): a thin golden circle."""
    s = 256
    cv = art.Canvas(s, s)
    c = s / 2
    for k in range(180):
        a = k * math.pi / 90
        art.disc(cv, c + 118 * math.cos(a), c + 118 * math.sin(a), 5.0, (255, 226, 130, 255), alpha=0.55, soft=3.0)
    return cv


def main():
    trail().save(os.path.join(WEB, "help-trilha.png"))
    star().save(os.path.join(WEB, "star.png"))
    fantasy().save(os.path.join(WEB, "fantasy-traje.png"))
    for kind in ("secret-adventure", "puzzle"):
        feature_page(kind).save(os.path.join(WEB, "sd-%s.png" % kind))
    for kind in ("silver", "bonus"):
        pass_bag(kind).save(os.path.join(IMG, "bag-%s.png" % kind))
    pass_crown().save(os.path.join(IMG, "bp-crown.png"))
    pass_celestial().save(os.path.join(IMG, "bp-celestial.png"))
    os.makedirs(os.path.join(IMG, "eventos"), exist_ok=True)
    for state in DOOR_LOOKS:
        advent_door(state).save(os.path.join(IMG, "eventos", "porta-%s.png" % state))
    advent_gift().save(os.path.join(IMG, "eventos", "icon-natal.png"))
    eclipse_fragment().save(os.path.join(IMG, "eventos", "icon-frag.png"))
    eclipse_sun().save(os.path.join(IMG, "eventos", "icon-eclipse.png"))
    os.makedirs(os.path.join(IMG, "sistemas"), exist_ok=True)
    mystery_lens().save(os.path.join(IMG, "sistemas", "icon-misterio.png"))
    mystery_pedrinha().save(os.path.join(IMG, "sistemas", "icon-pedrinha.png"))
    star_button(True).save(os.path.join(WEB, "np-btn.png"))
    star_button(False).save(os.path.join(WEB, "np-btn-off.png"))
    combo_spark().save(os.path.join(WEB, "npfx-spark.png"))
    combo_ring().save(os.path.join(WEB, "npfx-ring.png"))


if __name__ == "__main__":
    main()
