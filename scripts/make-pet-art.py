#!/usr/bin/env python3
"""Draws the pet window's art (standard library only) into ui/web and ui/img:
the window frame in its three states (pet: the information tab lit;
pet-attrs and pet-attrs-end: the attribute tab lit, the list's scroll mark at
the top or at the bottom), the list rows (pet-row-on, pet-row-off), the radar backdrop (pet-penta),
the lit mark of the ten-point step (pet-attrs-x10-on), the skill page tabs
(pet-ptabs4), a locked skill row (pet-row-locked), the skill level pips
(pet-lvl1-on .. pet-lvl3-on) and the forget and upgrade plates (pet-excl-on,
pet-pro-on), the
favourite plate in its two states (p-btn, p-btn-on, cut into the nine-patch
sprites of pet.rcss) and the star (img/star.png, white, tinted by the view).
The pet arena gets its backdrop (pam, stretched to each view's size), the
section frame (pam-sc3), the button plate (pam-btn) and the empty award cell
(pa-t-sk-empty); its team editor the backdrop with its wells (pa-t-base), the
owned-pet cells (pa-t-pet-empty, pa-t-pet-q*, pa-t-petp-q* for a pet in the
team), the team slots (pa-t-ts-empty, pa-t-ts-q*, pa-t-tsa-q* for the pet whose
skills are edited), the leader badge, skill counter dot and name lock
(pa-t-lead, pa-t-tdot, pa-t-lock), the skill rows and icon frames (pa-t-msk,
pa-t-mic), a filled skill slot (pa-t-sk-filled), the checklist marks
(pa-t-vm-ok, pa-t-vm-no) and the button plates (pa-t-btn, pa-t-confirm-on,
pa-t-confirm-dis); the fight history its backdrop, rows, replay and back
plates and the play mark (pa-h-base, pa-h-row-win, pa-h-row-lose,
pa-h-replay, pa-h-voltar, pa-g-play); the shop its backdrop, item frame and
buy plates (pas, pas-item, pas-buy, pas-buy-off); the fight replay its
backdrop with the two camps and the log and control wells (pa-r-base), the
side avatars (pa-r-av-a, pa-r-av-b), the HP bar back and its three fills
(pa-r-hp, pa-r-hpg, pa-r-hpl, pa-r-hpc), the control plates (pa-r-restart,
pa-r-play, pa-r-step, pa-r-sp-on, pa-r-sp-off, pa-r-back), the pause mark
(pa-g-pause), the log line's arrow (pa-g-arrow), the effects (pa-fx-proj, pa-fx-projm, pa-fx-burst,
pa-fx-burstm, pa-fx-slash) and the result banners (pa-ban-win, pa-ban-lose;
their word is text of the scene).
The frame is the whole 526 x 410 dp window at 1.5 px per dp; the captions are
text of the document."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

UI = os.path.join(HERE, "..", "ui")
WEB = os.path.join(UI, "web")
S = 1.5  # px per dp of the frame

GOLD = "#d8b066"
# Plates of the window's buttons in dp: x, y, width, height (the captions and
# the click areas of the document lie on them; the state plate is wider than
# its click area so that "Descansar" stays on it).
BUTTONS = [(127, 51, 60, 16), (192, 51, 60, 16), (258, 51, 60, 16), (323, 51, 52, 16),
           (5, 174, 59, 16), (68, 174, 51, 16), (9, 363, 38, 16), (81, 363, 38, 16)]
TABS = [(137, 70, 82, 17), (219, 70, 82, 17)]
# Wells of the header values: x, width (y 35, height 15).
WELLS = [(158, 122), (318, 84), (458, 47)]


def save(cv, path):
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def plate(cv, x, y, w, h, top, bottom, edge, s=S, r=4.0):
    art.fill_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, r * s,
                        lambda px, py: art.mix(art.hexc(top), art.hexc(bottom), (py - y * s) / (h * s)))
    art.stroke_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, r * s, 0.8 * s, art.hexc(edge))


def frame_base():
    w, h = int(round(526 * S)), int(round(410 * S))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#1c2a44"), art.hexc("#0a1020")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * S, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * S, 2.2 * S, art.hexc(GOLD))
    art.stroke_round_rect(cv, 5 * S, 5 * S, w - 5 * S, h - 5 * S, 7 * S, 0.8 * S, art.hexc("#7fd0ff"), 0.45)
    # title band
    art.fill_round_rect(cv, 180 * S, 4 * S, 346 * S, 28 * S, 9 * S,
                        lambda x, y: art.mix(art.hexc("#5a4218"), art.hexc("#2a1c08"), (y - 4 * S) / (24 * S)))
    art.stroke_round_rect(cv, 180 * S, 4 * S, 346 * S, 28 * S, 9 * S, 0.9 * S, art.hexc(GOLD))
    # left column: the preview stage, then the list well
    art.fill_round_rect(cv, 6 * S, 32 * S, 122 * S, 142 * S, 6 * S,
                        lambda x, y: art.mix(art.hexc("#23406a"), art.hexc("#0e1a2e"), (y - 32 * S) / (110 * S)), 0.9)
    art.disc(cv, 64 * S, 128 * S, 40 * S, art.hexc("#7fd0ff"), 0.35, soft=1.6)
    art.stroke_round_rect(cv, 6 * S, 32 * S, 122 * S, 142 * S, 6 * S, 0.8 * S, art.hexc("#5a6e98"), 0.8)
    art.fill_round_rect(cv, 6 * S, 208 * S, 122 * S, 359 * S, 5 * S,
                        lambda x, y: art.mix(art.hexc("#111a2e"), art.hexc("#0a0f1c"), (y - 208 * S) / (151 * S)), 0.9)
    art.stroke_round_rect(cv, 6 * S, 208 * S, 122 * S, 359 * S, 5 * S, 0.8 * S, art.hexc("#4a5a80"), 0.8)
    # header wells
    for x, ww in WELLS:
        art.fill_round_rect(cv, x * S, 35 * S, (x + ww) * S, 50 * S, 3 * S, lambda px, py: art.hexc("#0a1222"), 0.9)
        art.stroke_round_rect(cv, x * S, 35 * S, (x + ww) * S, 50 * S, 3 * S, 0.7 * S, art.hexc("#4a5a80"))
    # the HP and MP bar tracks
    for y in (52, 60):
        art.fill_round_rect(cv, 47 * S, y * S, 83 * S, (y + 6) * S, 2 * S, lambda px, py: art.hexc("#05080f"), 0.95)
        art.stroke_round_rect(cv, 47 * S, y * S, 83 * S, (y + 6) * S, 2 * S, 0.6 * S, art.hexc("#6a7aa0"))
    # bind badge disc
    art.disc(cv, 36.35 * S, 44.55 * S, 7.6 * S, art.hexc(GOLD))
    art.disc(cv, 36.35 * S, 44.55 * S, 6.6 * S, art.hexc("#5a2a14"))
    # button plates
    for x, y, bw, bh in BUTTONS:
        plate(cv, x, y, bw, bh, "#8a6428", "#4a3212", "#e0bc6a")
    # content well
    art.fill_round_rect(cv, 126 * S, 90 * S, 520 * S, 404 * S, 6 * S,
                        lambda x, y: art.mix(art.hexc("#14203a"), art.hexc("#0a0e1a"), (y - 90 * S) / (314 * S)), 0.92)
    art.stroke_round_rect(cv, 126 * S, 90 * S, 520 * S, 404 * S, 6 * S, 0.9 * S, art.hexc("#5a6488"), 0.8)
    # close disc
    art.disc(cv, 507 * S, 17 * S, 10 * S, art.hexc("#e0bd6e"))
    art.disc(cv, 507 * S, 17 * S, 9 * S, art.hexc("#6b3a22"))
    for x, y in ((9 * S, 9 * S), (9 * S, h - 9 * S), (w - 9 * S, h - 9 * S)):
        art.disc(cv, x, y, 3 * S, art.hexc("#7fd0ff"))
    return cv


def well(cv, x, y, w, h):
    art.fill_round_rect(cv, x * S, y * S, (x + w) * S, (y + h) * S, 3 * S, lambda px, py: art.hexc("#0a1222"), 0.9)
    art.stroke_round_rect(cv, x * S, y * S, (x + w) * S, (y + h) * S, 3 * S, 0.6 * S, art.hexc("#3e4e74"))


def sign(cv, cx, cy, plus):
    art.line(cv, (cx - 3.5) * S, cy * S, (cx + 3.5) * S, cy * S, 1.6 * S, art.hexc("#fff3d2"))
    if plus:
        art.line(cv, cx * S, (cy - 3.5) * S, cx * S, (cy + 3.5) * S, 1.6 * S, art.hexc("#fff3d2"))


def attribute_plates(cv, scrolled):
    """The attribute view's wells and plates, placed as the view places its
    values (the list moves up 34 dp when scrolled; rows above 84 dp go)."""
    o = -34 if scrolled else 0
    for r in range(5):
        y = 96 + 20.43 * r + o
        if y < 84:
            continue
        well(cv, 159.7, y, 22.9, 14.7)
        plate(cv, 255, y - 1.5, 15, 17.7, "#8a6428", "#4a3212", "#e0bc6a", r=3.5)
        plate(cv, 271.5, y - 1.5, 15.5, 17.7, "#8a6428", "#4a3212", "#e0bc6a", r=3.5)
        sign(cv, 262.5, y + 7.35, True)
        sign(cv, 279.25, y + 7.35, False)
    well(cv, 159.7, 198.1 + o, 22.9, 14.7)
    plate(cv, 238.5, 196.5 + o, 25, 18, "#3a4a6e", "#1e2840", "#8090b8", r=3.5)
    plate(cv, 265.6, 196.5 + o, 21, 18, "#8a6428", "#4a3212", "#e0bc6a", r=3.5)
    for m in range(10):
        y = 223.2 + 19.6 * m + o
        if y + 15.5 > 388:
            continue
        well(cv, 167.8, y, 118.5, 15.5)
    for k in range(14):
        y = 95.6 + 16.33 * k
        well(cv, 363.4, y, 31, 13.1)
        if k < 12:
            well(cv, 466.5, y, 31, 13.1)
    art.line(cv, 290 * S, 96 * S, 290 * S, 396 * S, 0.8 * S, art.hexc("#3e4e74"))


def information_plates(cv):
    """The information view's star strip, aptitude table, skill rows and the
    eight equipment slots."""
    well(cv, 155, 117.6, 104, 14)
    for row in range(1, 7):
        y = 247 + 17 * row
        well(cv, 180, y + 1, 118, 15)
    for r in range(5):
        t = 92.8 + 35.13 * r
        art.fill_round_rect(cv, 327.1 * S, t * S, 501.9 * S, (t + 34.3) * S, 4 * S,
                            lambda px, py, t=t: art.mix(art.hexc("#22345a"), art.hexc("#141e36"), (py - t * S) / (34.3 * S)),
                            0.9)
        art.stroke_round_rect(cv, 327.1 * S, t * S, 501.9 * S, (t + 34.3) * S, 4 * S, 0.6 * S, art.hexc("#4a5a80"))
        well(cv, 329.3, t + 4.2, 28.8, 28.8)
    for slot in range(8):
        x = 327.8 + 42.47 * (slot % 4)
        y = 283.3 + 45 * (slot // 4)
        well(cv, x, y, 38, 38)


def with_tabs(base, lit, scroll_mark=None):
    cv = art.Canvas(base.w, base.h)
    cv.px = bytearray(base.px)
    for i, (x, y, tw, th) in enumerate(TABS):
        on = i == lit
        plate(cv, x, y, tw, th, "#c8963a" if on else "#3a2a14", "#7a5218" if on else "#241a0c",
              "#f0d080" if on else "#8a7248")
    if scroll_mark is None:
        information_plates(cv)
    else:
        attribute_plates(cv, scroll_mark == 1)
        art.fill_round_rect(cv, 512 * S, 96 * S, 516 * S, 398 * S, 2 * S, lambda px, py: art.hexc("#24304c"), 0.9)
        y0 = 96 if scroll_mark == 0 else 247
        art.fill_round_rect(cv, 512 * S, y0 * S, 516 * S, (y0 + 151) * S, 2 * S, lambda px, py: art.hexc("#c9a24a"))
    return cv


def penta():
    """The radar chart's backdrop: rings and spokes of the five aptitudes,
    70.3 x 74.3 dp at 3 px per dp (the chart lies over its top 70.3 dp)."""
    s = 3.0
    w, h = int(round(70.3 * s)), int(round(74.3 * s))
    cv = art.Canvas(w, h)
    cx, cy = w / 2, (70.3 * s) / 2 + 2 * s
    radius = 70.3 * s * 0.4
    def ring(k):
        return [(cx + math.cos(math.radians(72 * j - 90)) * radius * k,
                 cy + math.sin(math.radians(72 * j - 90)) * radius * k) for j in range(5)]
    art.polygon(cv, ring(1.0), art.hexc("#0e1a30"), 0.85)
    for k in (1.0, 0.66, 0.33):
        pts = ring(k)
        for j in range(5):
            a, b = pts[j], pts[(j + 1) % 5]
            art.line(cv, a[0], a[1], b[0], b[1], 1.2, art.hexc("#52cae3"), 0.55)
    for x, y in ring(1.0):
        art.line(cv, cx, cy, x, y, 1.0, art.hexc("#52cae3"), 0.35)
    save(cv, os.path.join(WEB, "pet-penta.png"))


def small(name, w_dp, h_dp, draw, s=4.0):
    cv = art.Canvas(int(round(w_dp * s)), int(round(h_dp * s)))
    draw(cv, s)
    save(cv, os.path.join(WEB, name + ".png"))


def skill_art():
    def tabs(cv, s):
        for i in range(4):
            y = 43.3 * i
            art.fill_round_rect(cv, 1 * s, (y + 0.5) * s, 19.5 * s, (y + 42.3) * s, 4 * s,
                                lambda px, py, y=y: art.mix(art.hexc("#3a2a14"), art.hexc("#241a0c"), (py - y * s) / (42 * s)))
            art.stroke_round_rect(cv, 1 * s, (y + 0.5) * s, 19.5 * s, (y + 42.3) * s, 4 * s, 0.7 * s, art.hexc("#8a7248"))
    small("pet-ptabs4", 20, 173, tabs, s=3.0)

    def locked(cv, s):
        w, h = cv.w, cv.h
        art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, 4 * s, lambda px, py: art.hexc("#080b14"), 0.72)
        # a padlock at the right, where the open button lies
        cx, cy = 155.3 * s, 17.15 * s
        art.stroke_round_rect(cv, cx - 4 * s, cy - 9 * s, cx + 4 * s, cy - 1 * s, 4 * s, 1.6 * s, art.hexc("#c9a24a"))
        art.fill_round_rect(cv, cx - 6 * s, cy - 3 * s, cx + 6 * s, cy + 7 * s, 1.5 * s, lambda px, py: art.hexc("#c9a24a"))
        art.disc(cv, cx, cy + 1.5 * s, 1.3 * s, art.hexc("#3a2a10"))
    small("pet-row-locked", 174.8, 34.3, locked, s=2.0)

    def pip(level):
        def draw(cv, s):
            cx, cy = 5.7 * s, 7.75 * s
            art.polygon(cv, [(cx, cy - 6 * s), (cx + 4.5 * s, cy), (cx, cy + 6 * s), (cx - 4.5 * s, cy)],
                        art.hexc(["#8fe08a", "#5ec7ff", "#ffd24a"][level - 1]))
        small("pet-lvl%d-on" % level, 11.4, 15.5, draw)
    for level in (1, 2, 3):
        pip(level)

    def forget(cv, s):
        plate(cv, 0.4, 0.4, 31.9, 13.9, "#a8403a", "#5a1c18", "#ff9a8a", s=s, r=3.5)
        art.line(cv, 12.5 * s, 3.8 * s, 20.2 * s, 10.9 * s, 1.6 * s, art.hexc("#fff3d2"))
        art.line(cv, 20.2 * s, 3.8 * s, 12.5 * s, 10.9 * s, 1.6 * s, art.hexc("#fff3d2"))
    small("pet-excl-on", 32.7, 14.7, forget)

    def upgrade(cv, s):
        plate(cv, 0.4, 0.4, 31.9, 13.9, "#3a9a4a", "#1a4a22", "#9af0a8", s=s, r=3.5)
        art.polygon(cv, [(16.35 * s, 2.8 * s), (21.5 * s, 8.2 * s), (18.2 * s, 8.2 * s), (18.2 * s, 11.8 * s),
                         (14.5 * s, 11.8 * s), (14.5 * s, 8.2 * s), (11.2 * s, 8.2 * s)], art.hexc("#fff3d2"))
    small("pet-pro-on", 32.7, 14.7, upgrade)


def x10_on():
    s = 4.0
    w, h = int(round(23.2 * s)), int(round(8.2 * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, 4 * s,
                        lambda x, y: art.mix(art.hexc("#7fff7f"), art.hexc("#2a9a3a"), y / h), 0.55)
    save(cv, os.path.join(WEB, "pet-attrs-x10-on.png"))


def row(name, on):
    s = 4.0  # px per dp: the row is 99.7 x 17.2 dp
    w, h = int(round(99.7 * s)), int(round(17.2 * s))
    cv = art.Canvas(w, h)
    top, bottom, edge = ("#3c6aa8", "#1c3866", "#9fd8ff") if on else ("#1e2a44", "#141c30", "#3e4e74")
    art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, 3 * s,
                        lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / h), 0.95)
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 3 * s, 0.8 * s, art.hexc(edge))
    save(cv, os.path.join(WEB, name + ".png"))


def fav_plate(name, on):
    s = 2.0  # 74 x 20 dp
    w, h = int(74 * s), int(20 * s)
    cv = art.Canvas(w, h)
    top, bottom, edge = ("#c8963a", "#7a5218", "#ffe08a") if on else ("#34405e", "#1c2438", "#8090b8")
    art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, 6 * s,
                        lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / h))
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, 6 * s, 0.9 * s, art.hexc(edge))
    save(cv, os.path.join(WEB, name + ".png"))


def star():
    n = 48
    cv = art.Canvas(n, n)
    pts = []
    for i in range(10):
        r = (n * 0.48) if i % 2 == 0 else (n * 0.2)
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((n / 2 + r * math.cos(a), n / 2 + 1 + r * math.sin(a)))
    art.polygon(cv, pts, art.hexc("#ffffff"))
    save(cv, os.path.join(UI, "img", "star.png"))


def arena_art():
    s = 1.5
    w, h = int(round(700 * s)), int(round(430 * s))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#2a1c34"), art.hexc("#0e0a18")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, art.hexc(GOLD))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, art.hexc("#e0a0ff"), 0.35)
    save(cv, os.path.join(WEB, "pam.png"))

    def frame(cv, k):
        art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k,
                            lambda x, y: art.mix(art.hexc("#1a1426"), art.hexc("#120e1c"), y / cv.h), 0.85)
        art.stroke_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k, 1.0 * k, art.hexc("#a0844e"))
    small("pam-sc3", 120, 100, frame, s=2.0)

    def button(cv, k):
        art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 4 * k,
                            lambda x, y: art.mix(art.hexc("#7a4a1c"), art.hexc("#3e220a"), y / cv.h))
        art.stroke_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 4 * k, 0.9 * k, art.hexc("#e6c070"))
    small("pam-btn", 70, 22, button, s=3.0)

    def cell(cv, k):
        art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k,
                            lambda x, y: art.mix(art.hexc("#3a2a4a"), art.hexc("#1c1426"), y / cv.h))
        art.stroke_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k, 1.0 * k, art.hexc("#c9a24a"))
    small("pa-t-sk-empty", 36, 36, cell, s=3.0)


# Quality colours of the pet frames: q0 unknown, q1 common .. q5 legendary.
QUALITY = {"q0": "#8a8f98", "q1": "#7fd08a", "q2": "#5aa8ff", "q3": "#c07aff", "q5": "#ffa040"}


def backdrop(name, w_dp, h_dp, wells, s=1.5):
    cv = art.Canvas(int(round(w_dp * s)), int(round(h_dp * s)))
    top, bottom = art.hexc("#2a1c34"), art.hexc("#0e0a18")
    art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / cv.h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, cv.w - 1.5, cv.h - 1.5, 10 * s, 2.2 * s, art.hexc(GOLD))
    art.stroke_round_rect(cv, 5 * s, 5 * s, cv.w - 5 * s, cv.h - 5 * s, 7 * s, 0.8 * s, art.hexc("#e0a0ff"), 0.35)
    for (x, y, w, h) in wells:
        art.fill_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, 4 * s,
                            lambda px, py: art.mix(art.hexc("#1a1426"), art.hexc("#120e1c"), py / cv.h), 0.85)
        art.stroke_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, 4 * s, 0.8 * s, art.hexc("#a0844e"))
    save(cv, os.path.join(WEB, name + ".png"))


def cell_plate(name, w_dp, h_dp, edge, glow=None, fill=("#3a2a4a", "#1c1426"), s=3.0, r=5.0, width=1.0, plus=False):
    def draw(cv, k):
        art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, r * k,
                            lambda x, y: art.mix(art.hexc(fill[0]), art.hexc(fill[1]), y / cv.h))
        if glow:
            art.stroke_round_rect(cv, 2.5 * k, 2.5 * k, cv.w - 2.5 * k, cv.h - 2.5 * k, (r - 1) * k, 1.6 * k,
                                  art.hexc(glow), 0.55)
        art.stroke_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, r * k, width * k, art.hexc(edge))
        if plus:
            c = art.hexc("#6a5a7a")
            art.line(cv, cv.w * 0.5, cv.h * 0.36, cv.w * 0.5, cv.h * 0.64, 1.6 * k, c)
            art.line(cv, cv.w * 0.36, cv.h * 0.5, cv.w * 0.64, cv.h * 0.5, 1.6 * k, c)
    small(name, w_dp, h_dp, draw, s=s)


def team_art():
    # The wells of the editor: owned pets, skills, name, team slots, skill
    # slots and the checklist.
    backdrop("pa-t-base", 465, 410, [(5, 45, 133, 170), (5, 230, 133, 162), (182, 30, 258, 24),
                                     (147, 70, 313, 80), (147, 160, 313, 162), (141, 325, 319, 46)])
    cell_plate("pa-t-pet-empty", 39.1, 39.1, "#4a3e58", fill=("#221a2c", "#16101e"))
    cell_plate("pa-t-ts-empty", 57.4, 57.4, "#4a3e58", fill=("#221a2c", "#16101e"), plus=True)
    for q, colour in QUALITY.items():
        cell_plate("pa-t-pet-" + q, 39.1, 39.1, colour)
        cell_plate("pa-t-petp-" + q, 39.1, 39.1, colour, glow="#ffe08a", fill=("#5a4a2a", "#2a2010"))
        cell_plate("pa-t-ts-" + q, 57.4, 57.4, colour)
        cell_plate("pa-t-tsa-" + q, 57.4, 57.4, "#ffe08a", glow=colour, fill=("#4a3a5a", "#241a30"), width=1.6)
    cell_plate("pa-t-sk-filled", 36, 36, "#ffd77a", glow="#c9a24a", fill=("#4a3a5a", "#241a30"))
    cell_plate("pa-t-msk", 123.9, 22.8, "#6a5a7a", fill=("#2c2238", "#1a1424"), r=3.0)
    cell_plate("pa-t-mic", 15.6, 15.6, "#a0844e", fill=("#120e1c", "#120e1c"), r=2.0)
    cell_plate("pa-t-tdot", 10.2, 7, "#ffd77a", fill=("#6a4a1c", "#3e220a"), r=3.0, width=0.6, s=4.0)
    cell_plate("pa-t-lead", 22.8, 7.3, "#ffe9a6", fill=("#e0a030", "#a06010"), r=2.5, width=0.6, s=4.0)
    cell_plate("pa-t-btn", 154.1, 27.3, "#e6c070", fill=("#7a4a1c", "#3e220a"), r=4.0)
    cell_plate("pa-t-confirm-on", 154.2, 27.3, "#ffe08a", fill=("#3a8a4a", "#1a4a22"), r=4.0)
    cell_plate("pa-t-confirm-dis", 154.2, 27.3, "#6a6a6a", fill=("#4a4a4a", "#2a2a2a"), r=4.0)

    def lock(cv, k):
        gold = art.hexc("#ffd77a")
        art.stroke_round_rect(cv, 2.5 * k, 0.8 * k, 7.5 * k, 7.5 * k, 2.4 * k, 1.2 * k, gold)
        art.fill_round_rect(cv, 1 * k, 5.5 * k, 9 * k, 12.5 * k, 1.2 * k, lambda x, y: gold)
        art.disc(cv, 5 * k, 8.6 * k, 1.0 * k, art.hexc("#3e220a"))
    small("pa-t-lock", 10, 13, lock)

    def mark(ok):
        def draw(cv, k):
            c = art.hexc("#5cd07a" if ok else "#ff8f6b")
            if ok:
                art.line(cv, 1.5 * k, 4.8 * k, 3.8 * k, 7.2 * k, 1.4 * k, c)
                art.line(cv, 3.8 * k, 7.2 * k, 7.8 * k, 1.8 * k, 1.4 * k, c)
            else:
                art.line(cv, 2 * k, 2 * k, 7 * k, 7 * k, 1.4 * k, c)
                art.line(cv, 7 * k, 2 * k, 2 * k, 7 * k, 1.4 * k, c)
        return draw
    small("pa-t-vm-ok", 9.1, 9, mark(True))
    small("pa-t-vm-no", 9.1, 9, mark(False))


def history_art():
    backdrop("pa-h-base", 700, 410, [(4, 54, 692, 286)])
    cell_plate("pa-h-row-win", 690, 58, "#5cd07a", fill=("#1e3a2a", "#12241a"), s=1.5, r=5.0)
    cell_plate("pa-h-row-lose", 690, 58, "#ff8f6b", fill=("#3a1e22", "#241216"), s=1.5, r=5.0)
    cell_plate("pa-h-replay", 99.1, 42, "#e6c070", fill=("#7a4a1c", "#3e220a"), s=2.0, r=5.0)
    cell_plate("pa-h-voltar", 63.2, 42, "#e6c070", fill=("#7a4a1c", "#3e220a"), s=2.0, r=5.0)

    def play(cv, k):
        art.polygon(cv, [(0.6 * k, 0.4 * k), (6.2 * k, 3.7 * k), (0.6 * k, 7.0 * k)], art.hexc("#ffe9a6"))
    small("pa-g-play", 6.6, 7.4, play)


def shop_art():
    backdrop("pas", 700, 410, [(4, 27, 692, 344)])
    cell_plate("pas-item", 120, 88, "#a0844e", fill=("#2c2238", "#1a1424"), s=2.0, r=6.0)
    cell_plate("pas-buy", 74.1, 41.8, "#e6c070", fill=("#7a4a1c", "#3e220a"), s=2.0, r=5.0)
    cell_plate("pas-buy-off", 74.1, 41.8, "#6a6a6a", fill=("#4a4a4a", "#2a2a2a"), s=2.0, r=5.0)


def replay_art():
    s = 1.5
    cv = art.Canvas(int(round(700 * s)), int(round(410 * s)))
    top, bottom = art.hexc("#1c2434"), art.hexc("#0a0e18")
    art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / cv.h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, cv.w - 1.5, cv.h - 1.5, 10 * s, 2.2 * s, art.hexc(GOLD))
    # The field: a lit floor between the two camps.
    art.fill_round_rect(cv, 4.8 * s, 27.8 * s, 694.8 * s, 332.8 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#2a3a4a"), art.hexc("#16202c"), (y - 27.8 * s) / (305 * s)))
    art.disc(cv, 349.8 * s, 200 * s, 150 * s, art.hexc("#6a8aa0"), 0.18, soft=1.5)
    for cx, colour in ((46, "#5cd0ff"), (654, "#ff8f6b")):
        art.fill_round_rect(cv, (cx - 40) * s, 40 * s, (cx + 40) * s, 322 * s, 8 * s,
                            lambda x, y, c=colour: art.hexc(c), 0.08)
    art.line(cv, 349.8 * s, 40 * s, 349.8 * s, 322 * s, 1.0 * s, art.hexc("#c9a24a"), 0.25)
    art.stroke_round_rect(cv, 4.8 * s, 27.8 * s, 694.8 * s, 332.8 * s, 6 * s, 1.0 * s, art.hexc("#a0844e"))
    art.fill_round_rect(cv, 4.8 * s, 333.8 * s, 694.8 * s, 362.3 * s, 4 * s, lambda x, y: art.hexc("#0c1018"), 0.8)
    save(cv, os.path.join(WEB, "pa-r-base.png"))

    cell_plate("pa-r-av-a", 57.2, 57.2, "#5cd0ff", fill=("#1e3a4e", "#10202c"))
    cell_plate("pa-r-av-b", 57.2, 57.2, "#ff8f6b", fill=("#4e2a22", "#2c1410"))
    cell_plate("pa-r-hp", 83.9, 6.7, "#3a4a5a", fill=("#0a0e14", "#0a0e14"), r=2.0, width=0.8, s=4.0)
    for name, hi, lo in (("pa-r-hpg", "#7cf08a", "#2a9a3a"), ("pa-r-hpl", "#ffd860", "#c08a10"),
                         ("pa-r-hpc", "#ff7060", "#b02010")):
        small(name, 82, 4.7, lambda cv, k, hi=hi, lo=lo: art.fill_round_rect(
            cv, 0, 0, cv.w, cv.h, 1.5 * k, lambda x, y: art.mix(art.hexc(hi), art.hexc(lo), y / cv.h)), s=4.0)
    for name, w in (("pa-r-play", 102.8), ("pa-r-step", 87.1), ("pa-r-back", 60.3),
                    ("pa-r-sp-off", 31.6)):
        cell_plate(name, w, 40, "#e6c070", fill=("#7a4a1c", "#3e220a"), s=2.0, r=5.0)
    cell_plate("pa-r-sp-on", 31.6, 40, "#ffe08a", glow="#ffe08a", fill=("#3a8a4a", "#1a4a22"), s=2.0, r=5.0)

    def restart_plate(cv, k):
        art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k,
                            lambda x, y: art.mix(art.hexc("#7a4a1c"), art.hexc("#3e220a"), y / cv.h))
        art.stroke_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * k, 1.0 * k, art.hexc("#e6c070"))
        c = art.hexc("#ffe9a6")
        cx, cy, r = cv.w / 2, cv.h / 2, 7 * k
        pts = [(cx + r * math.cos(a / 10.0), cy + r * math.sin(a / 10.0)) for a in range(-10, 46, 4)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            art.line(cv, x0, y0, x1, y1, 2.0 * k, c)
        ex, ey = pts[-1]
        art.polygon(cv, [(ex - 4 * k, ey - 1 * k), (ex + 3 * k, ey - 3 * k), (ex + 1 * k, ey + 4 * k)], c)
    small("pa-r-restart", 32.7, 40, restart_plate, s=2.0)

    def pause(cv, k):
        c = art.hexc("#ffe9a6")
        art.fill_round_rect(cv, 0.6 * k, 0.4 * k, 2.6 * k, 7.0 * k, 0.4 * k, lambda x, y: c)
        art.fill_round_rect(cv, 4.0 * k, 0.4 * k, 6.0 * k, 7.0 * k, 0.4 * k, lambda x, y: c)
    small("pa-g-pause", 6.6, 7.4, pause)

    def arrow(cv, k):
        c = art.hexc("#9fb6c4")
        art.line(cv, 0.5 * k, 3.35 * k, 5.5 * k, 3.35 * k, 1.2 * k, c)
        art.polygon(cv, [(4.2 * k, 0.6 * k), (7.8 * k, 3.35 * k), (4.2 * k, 6.1 * k)], c)
    small("pa-g-arrow", 8, 6.7, arrow)

    def orb(core, edge):
        def draw(cv, k):
            art.disc(cv, cv.w / 2, cv.h / 2, cv.w * 0.46, art.hexc(edge), 0.55, soft=1.5)
            art.disc(cv, cv.w / 2, cv.h / 2, cv.w * 0.2, art.hexc(core), 1.0, soft=0.6)
        return draw
    small("pa-fx-proj", 43.8, 43.8, orb("#fff4d0", "#ffb040"), s=2.0)
    small("pa-fx-projm", 43.8, 43.8, orb("#f0e8ff", "#a070ff"), s=2.0)

    def burst(edge):
        def draw(cv, k):
            art.disc(cv, cv.w / 2, cv.h / 2, cv.w * 0.48, art.hexc(edge), 0.6, soft=1.2)
            for i in range(8):
                a = i * math.pi / 4
                art.line(cv, cv.w / 2, cv.h / 2, cv.w / 2 + cv.w * 0.45 * math.cos(a),
                         cv.h / 2 + cv.h * 0.45 * math.sin(a), 1.5 * k, art.hexc("#ffffff"), 0.7)
        return draw
    small("pa-fx-burst", 61, 61, burst("#ffb040"), s=2.0)
    small("pa-fx-burstm", 61, 61, burst("#a070ff"), s=2.0)

    def slash(cv, k):
        for i in range(12):
            t = i / 11.0
            art.line(cv, cv.w * (0.05 + 0.9 * t), cv.h * (0.5 - 0.3 * math.sin(t * math.pi)),
                     cv.w * (0.05 + 0.9 * min(t + 0.1, 1)), cv.h * (0.5 - 0.3 * math.sin(min(t + 0.1, 1) * math.pi)),
                     (1 + 3 * math.sin(t * math.pi)) * k, art.hexc("#ffffff"), 0.9)
    small("pa-fx-slash", 80, 31.4, slash, s=2.0)

    cell_plate("pa-ban-win", 213, 58.1, "#ffe08a", glow="#ffd040", fill=("#c08020", "#6a3a08"), s=2.0, r=10.0,
               width=1.6)
    cell_plate("pa-ban-lose", 239.7, 58.1, "#b0b0c0", glow="#6a6a8a", fill=("#5a4a6a", "#2a2036"), s=2.0, r=10.0,
               width=1.6)


def main():
    os.makedirs(WEB, exist_ok=True)
    base = frame_base()
    save(with_tabs(base, 0), os.path.join(WEB, "pet.png"))
    save(with_tabs(base, 1, 0), os.path.join(WEB, "pet-attrs.png"))
    save(with_tabs(base, 1, 1), os.path.join(WEB, "pet-attrs-end.png"))
    row("pet-row-on", True)
    row("pet-row-off", False)
    fav_plate("p-btn", False)
    fav_plate("p-btn-on", True)
    penta()
    x10_on()
    skill_art()
    star()
    arena_art()
    team_art()
    history_art()
    shop_art()
    replay_art()


if __name__ == "__main__":
    main()
