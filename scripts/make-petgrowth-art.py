#!/usr/bin/env python3
"""Draws the pet growth windows' frames (standard library only) into ui/web:
the evolution window's three frames (petevo-evo, petevo-feather,
petevo-contract), each the whole 580 x 410 dp panel at 1024 px wide, with
the tab strip whose plate of its own tab is lit, the help plate, the close
disc and the content well; the feather frame also has the dish under its
ring of feather nodes, and the paid next-step button has a face of its own
(petevo-feather-petevo-nextbtn); the outer guard panel has its ground and
frame layers (guard-out-a, guard-out-b) and the lit grade tab (guard-tab0-5).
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
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / h), 0.98)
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


def main():
    os.makedirs(WEB, exist_ok=True)
    evolution_frame("petevo-evo", 0, "#7fd0ff")
    evolution_frame("petevo-feather", 1, "#a8f0b0", feather_dish)
    evolution_frame("petevo-contract", 2, "#ffb070")
    next_button()
    guard_art()


if __name__ == "__main__":
    main()
