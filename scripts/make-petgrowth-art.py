#!/usr/bin/env python3
"""Draws the pet growth windows' frames (standard library only) into ui/web:
the evolution window's three frames (petevo-evo, petevo-feather,
petevo-contract), each the whole 580 x 410 dp panel at 1024 px wide, with
the tab strip whose plate of its own tab is lit, the help plate, the close
disc and the content well; the feather frame also has the dish under its
ring of feather nodes, and the paid next-step button has a face of its own
(petevo-feather-petevo-nextbtn); the outer guard panel has its ground and
frame layers (guard-out-a, guard-out-b) and the lit grade tab (guard-tab0-5); the inner guard panel has its ground
and frame layers too (guard-in-a, guard-in-b); the pet stone window has its
frame with the title strip (petstone-frame); the talent window has its
frame (vframe-talent) and its wider one with the overview column
(vframe-talentw), the stone bag its own (vframe-talentbag), and they share
the close disc (vframe-talent-x, lit vframe-talent-xon), the page arrows
(vframe-talent-left, vframe-talent-right) and the upgrade arrow
(vframe-talent-up).
The captions are text of the document."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")
# The tab plates in dp: x, width (y 38, height 19), as the window's click areas.
TABS = [(68, 77.1), (146.9, 103.1), (251.8, 76.1)]


def feather_dish(cv, s):
    """The round dish the nine feather nodes stand on."""
    cx, cy = 141.3 * s, 150.8 * s
    art.disc(cv, cx, cy, 78 * s, art.hexc("#2a3356"), 0.9)
    art.disc(cv, cx, cy, 75 * s, art.hexc("#0e1328"), 0.95)
    art.disc(cv, cx, cy, 63 * s, art.hexc("#b8892e"), 0.8)
    art.disc(cv, cx, cy, 61.5 * s, art.hexc("#141a34"))
    art.disc(cv, cx, cy, 30 * s, art.hexc("#1e2746"), 0.9)


def next_button():
    s = 1024.0 / 580.0
    w, h = int(round(112.7 * s)), int(round(24.7 * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 5 * s,
                        lambda x, y: art.mix(art.hexc("#7a5a18"), art.hexc("#3e2c0a"), y / h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 5 * s, 1.2 * s, art.hexc("#ffd23a"))
    path = os.path.join(WEB, "petevo-feather-petevo-nextbtn.png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def evolution_frame(name, lit, accent, extra=None):
    s = 1024.0 / 580.0
    w, h = int(round(580 * s)), int(round(410 * s))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#1d2440"), art.hexc("#0b0e1c")
    # Opaque: the window is drawn over the map every frame, and a ground the
    # map shows through (at 2 %, which no one sees) costs a blend of every
    # pixel of it and the drawing of the map beneath.
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, art.hexc("#d8b066"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, art.hexc(accent), 0.6)
    # content well below the tab strip
    well_top, well_bottom = art.hexc("#141a30"), art.hexc("#0a0d18")
    art.fill_round_rect(cv, 18 * s, 62 * s, w - 18 * s, h - 16 * s, 6 * s,
                        lambda x, y: art.mix(well_top, well_bottom, y / h), 0.9)
    art.stroke_round_rect(cv, 18 * s, 62 * s, w - 18 * s, h - 16 * s, 6 * s, 0.9 * s, art.hexc("#5a6488"), 0.8)
    # tab plates
    for i, (x, tw) in enumerate(TABS):
        on = i == lit
        a, b = (art.hexc("#c8963a"), art.hexc("#7a5218")) if on else (art.hexc("#3a2a14"), art.hexc("#241a0c"))
        art.fill_round_rect(cv, (x + 1) * s, 38 * s, (x + tw - 1) * s, 57 * s, 3 * s,
                            lambda px, py, a=a, b=b: art.mix(a, b, (py - 38 * s) / (19 * s)))
        art.stroke_round_rect(cv, (x + 1) * s, 38 * s, (x + tw - 1) * s, 57 * s, 3 * s, 0.8 * s,
                              art.hexc("#f0d080" if on else "#8a7248"))
    # help plate and close disc
    art.fill_round_rect(cv, 410 * s, 35 * s, 525 * s, 53 * s, 9 * s,
                        lambda px, py: art.mix(art.hexc("#2c3a66"), art.hexc("#1a2244"), (py - 35 * s) / (18 * s)))
    art.stroke_round_rect(cv, 410 * s, 35 * s, 525 * s, 53 * s, 9 * s, 0.8 * s, art.hexc("#8fa6e0"))
    art.disc(cv, 562 * s, 16 * s, 11 * s, art.hexc("#e0bd6e"))
    art.disc(cv, 562 * s, 16 * s, 10 * s, art.hexc("#6b3a22"))
    for x, y in ((9 * s, 9 * s), (9 * s, h - 9 * s), (w - 9 * s, h - 9 * s)):
        art.disc(cv, x, y, 3.2 * s, art.hexc(accent))
    if extra:
        extra(cv, s)
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def guard_art():
    """The outer guard panel's two layers (the ground under the guard art and
    the frame over it, open in the middle) and the lit grade tab plate."""
    s = 2.0
    w, h = int(round(405.52 * s)), int(round(264.1 * s))
    ground = art.Canvas(w, h)
    art.fill_round_rect(ground, 1, 1, w - 1, h - 1, 8 * s,
                        lambda x, y: art.mix(art.hexc("#1d2440"), art.hexc("#0b0e1c"), y / h), 0.97)
    # the pet grid and the bonus list wells
    art.fill_round_rect(ground, 246 * s, 26 * s, 352 * s, 121 * s, 3 * s, lambda x, y: art.hexc("#0a0d1a"), 0.9)
    art.fill_round_rect(ground, 253 * s, 140 * s, 346 * s, 246 * s, 3 * s, lambda x, y: art.hexc("#0a0d1a"), 0.9)
    ground.save(os.path.join(WEB, "guard-out-a.png"))
    frame = art.Canvas(w, h)
    art.stroke_round_rect(frame, 1.5, 1.5, w - 1.5, h - 1.5, 8 * s, 2.2 * s, art.hexc("#d8b066"))
    art.stroke_round_rect(frame, 246 * s, 26 * s, 352 * s, 121 * s, 3 * s, 0.8 * s, art.hexc("#6b5a33"))
    art.stroke_round_rect(frame, 253 * s, 140 * s, 346 * s, 246 * s, 3 * s, 0.8 * s, art.hexc("#6b5a33"))
    art.disc(frame, 392 * s, 13 * s, 10 * s, art.hexc("#e0bd6e"))
    art.disc(frame, 392 * s, 13 * s, 9 * s, art.hexc("#6b3a22"))
    frame.save(os.path.join(WEB, "guard-out-b.png"))
    for tab in range(6):
        tw, th = 40, 20
        cv = art.Canvas(tw, th)
        art.fill_round_rect(cv, 0.5, 0.5, tw - 0.5, th - 0.5, 3,
                            lambda x, y: art.mix(art.hexc("#c8963a"), art.hexc("#7a5218"), y / th))
        art.stroke_round_rect(cv, 0.5, 0.5, tw - 0.5, th - 0.5, 3, 1, art.hexc("#f0d080"))
        cv.save(os.path.join(WEB, "guard-tab%d.png" % tab))
    print("wrote ui/web/guard-out-a.png, guard-out-b.png, guard-tab0-5.png")


def guard_inner_art():
    """The inner guard panel's ground (the wells of the guard, the slot column
    and the bonus list) and its frame over the guard art (the border, the
    dark slot and bonus wells, the well edges, a socket round each slot, the close disc and the upgrade
    plate)."""
    s = 2.0
    ox, oy, d = 12.93, 20.72, 0.71631509

    def at(x, y):
        return (ox + x * d) * s, (oy + y * d) * s
    w, h = int(round(405.52 * s)), int(round(239.31 * s))
    ground = art.Canvas(w, h)
    art.fill_round_rect(ground, 1, 1, w - 1, h - 1, 8 * s,
                        lambda x, y: art.mix(art.hexc("#1d2440"), art.hexc("#0b0e1c"), y / h), 0.97)
    wells = ((14, 14, 186, 258), (186, 14, 346, 258), (348, 14, 512, 168))
    for x0, y0, x1, y1 in wells:
        a, b = at(x0, y0)
        c, e = at(x1, y1)
        art.fill_round_rect(ground, a, b, c, e, 3 * s, lambda x, y: art.hexc("#0a0d1a"), 0.9)
    ground.save(os.path.join(WEB, "guard-in-a.png"))
    frame = art.Canvas(w, h)
    art.stroke_round_rect(frame, 1.5, 1.5, w - 1.5, h - 1.5, 8 * s, 2.2 * s, art.hexc("#d8b066"))
    for i, (x0, y0, x1, y1) in enumerate(wells):
        a, b = at(x0, y0)
        c, e = at(x1, y1)
        if i:  # the slot and bonus wells stay dark under their captions
            art.fill_round_rect(frame, a, b, c, e, 3 * s, lambda x, y: art.hexc("#0a0d1a"), 0.8)
        art.stroke_round_rect(frame, a, b, c, e, 3 * s, 0.8 * s, art.hexc("#6b5a33"))
    # the slot sockets and the guard pet's, over the guard art
    for sx, top in [(191, t) for t in (45, 86, 128, 171, 215)] + [(76, 72)]:
        a, b = at(sx, top)
        c, e = at(sx + 40, top + 40)
        art.stroke_round_rect(frame, a, b, c, e, 3 * s, 0.9 * s, art.hexc("#8a9ad0"), 0.9)
    a, b = at(71.7, 147.7)
    c, e = at(71.7 + 51, 147.7 + 22)
    art.fill_round_rect(frame, a, b, c, e, 4 * d * s,
                        lambda x, y: art.mix(art.hexc("#7a5a18"), art.hexc("#3e2c0a"), (y - b) / (e - b)))
    art.stroke_round_rect(frame, a, b, c, e, 4 * d * s, 0.8 * s, art.hexc("#ffd23a"))
    art.disc(frame, 390.5 * s, 11.5 * s, 10 * s, art.hexc("#e0bd6e"))
    art.disc(frame, 390.5 * s, 11.5 * s, 9 * s, art.hexc("#6b3a22"))
    frame.save(os.path.join(WEB, "guard-in-b.png"))
    print("wrote ui/web/guard-in-a.png, guard-in-b.png")


def stone_frame():
    """The pet stone window's frame: 600 x 400 dp at 2 px a dp, the title
    strip under the title and the close button."""
    s = 2.0
    w, h = int(600 * s), int(400 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s,
                        lambda x, y: art.mix(art.hexc("#1d2440"), art.hexc("#0b0e1c"), y / h), 0.98)
    art.fill_round_rect(cv, 6 * s, 4 * s, w - 6 * s, 32 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#2a2446"), art.hexc("#171430"), y / (32 * s)), 0.9)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, art.hexc("#d8b066"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, art.hexc("#c187ff"), 0.5)
    for x, y in ((9 * s, h - 9 * s), (w - 9 * s, h - 9 * s)):
        art.disc(cv, x, y, 3.2 * s, art.hexc("#c187ff"))
    path = os.path.join(WEB, "petstone-frame.png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def talent_frame(name, wdp, hdp, accent):
    """A talent window frame at 2 px a dp: the ground, the title strip and
    the border; the close disc is the button's own image."""
    s = 2.0
    w, h = int(round(wdp * s)), int(round(hdp * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s,
                        lambda x, y: art.mix(art.hexc("#1d2440"), art.hexc("#0b0e1c"), y / h), 0.98)
    art.fill_round_rect(cv, 6 * s, 4 * s, w - 36 * s, 30 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#2a2446"), art.hexc("#171430"), y / (30 * s)), 0.9)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 10 * s, 2.2 * s, art.hexc("#d8b066"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 7 * s, 0.8 * s, art.hexc(accent), 0.5)
    for x, y in ((9 * s, h - 9 * s), (w - 9 * s, h - 9 * s)):
        art.disc(cv, x, y, 3.2 * s, art.hexc(accent))
    cv.save(os.path.join(WEB, name + ".png"))


def talent_buttons():
    """The close disc (plain and lit), the page arrows and the upgrade arrow."""
    for name, ring, face in (("vframe-talent-x", "#e0bd6e", "#6b3a22"), ("vframe-talent-xon", "#fff0b0", "#9a4a26")):
        cv = art.Canvas(60, 60)
        art.disc(cv, 30, 30, 21, art.hexc(ring))
        art.disc(cv, 30, 30, 19, art.hexc(face))
        art.line(cv, 22, 22, 38, 38, 4, art.hexc("#fff6e0"))
        art.line(cv, 38, 22, 22, 38, 4, art.hexc("#fff6e0"))
        cv.save(os.path.join(WEB, name + ".png"))
    for name, left in (("vframe-talent-left", True), ("vframe-talent-right", False)):
        cv = art.Canvas(106, 90)
        pts = [(70, 14), (70, 76), (30, 45)] if left else [(36, 14), (36, 76), (76, 45)]
        art.polygon(cv, [(x + 2, y + 3) for x, y in pts], (0, 0, 0, 150))
        art.polygon(cv, pts, art.hexc("#e8c060"))
        inner = [(64, 26), (64, 64), (40, 45)] if left else [(42, 26), (42, 64), (66, 45)]
        art.polygon(cv, inner, art.hexc("#fff2c0"), 0.5)
        cv.save(os.path.join(WEB, name + ".png"))
    cv = art.Canvas(28, 28)
    art.polygon(cv, [(14, 3), (25, 16), (18, 16), (18, 25), (10, 25), (10, 16), (3, 16)], art.hexc("#10301a"))
    art.polygon(cv, [(14, 5), (23, 15), (16.5, 15), (16.5, 23), (11.5, 23), (11.5, 15), (5, 15)], art.hexc("#6ff08a"))
    cv.save(os.path.join(WEB, "vframe-talent-up.png"))


def main():
    os.makedirs(WEB, exist_ok=True)
    evolution_frame("petevo-evo", 0, "#7fd0ff")
    evolution_frame("petevo-feather", 1, "#a8f0b0", feather_dish)
    evolution_frame("petevo-contract", 2, "#ffb070")
    next_button()
    guard_art()
    guard_inner_art()
    stone_frame()
    talent_frame("vframe-talent", 600, 390, "#6fc3ff")
    talent_frame("vframe-talentw", 765, 390, "#6fc3ff")
    talent_frame("vframe-talentbag", 442, 385, "#d79bff")
    talent_buttons()
    print("wrote ui/web/vframe-talent.png, vframe-talentw.png, vframe-talentbag.png and their buttons")


if __name__ == "__main__":
    main()
