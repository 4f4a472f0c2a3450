#!/usr/bin/env python3
"""Draws the trials tower's art (standard library only) into ui/web, each at
1.5 times its size in dp:

- trials/f1..f5 (163 x 75 dp): a floor's stone platform, its number as that
  many gems along the top, the three star sockets on the lower band (at 48,
  73 and 97 dp across, 44 dp down, where the panel lays the stars).
- trials/f1x..f5x: the same floor locked: greyed, with a padlock.
- trials/sel (183 x 95 dp): the glowing frame around the chosen floor.
- trials/star (20 x 20 dp): one earned star.
- trials/week (48 x 48 dp): the weekly reward chest button.
- vframe-trialsaward (363 x 367 dp): the weekly reward table's frame, its
  header band under the column titles and its close disc corner."""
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
SCALE = 1.5

FLOOR_TINTS = ["#3a6a8a", "#4a7a4a", "#7a5a2a", "#6a3a7a", "#8a2a2a"]


def save(cv, name):
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def canvas(wdp, hdp):
    return art.Canvas(int(round(wdp * SCALE)), int(round(hdp * SCALE)))


def grey(c):
    v = int(round(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]))
    return (v, v, v, c[3])


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def floor(k, locked):
    s = SCALE
    cv = canvas(163, 75)
    tint = art.hexc(FLOOR_TINTS[k - 1])
    top = art.mix(tint, art.hexc("#ffffff"), 0.25)
    bottom = art.mix(tint, art.hexc("#000000"), 0.55)
    if locked:
        top, bottom = art.mix(grey(top), art.hexc("#000000"), 0.3), art.mix(grey(bottom), art.hexc("#000000"), 0.3)
    art.fill_round_rect(cv, 2, 2, cv.w - 2, cv.h - 2, 10 * s, lambda x, y: art.mix(top, bottom, y / cv.h))
    rim = art.hexc("#7a7a7a") if locked else art.hexc("#e0c070")
    art.stroke_round_rect(cv, 3, 3, cv.w - 3, cv.h - 3, 10 * s, 2 * s, rim)
    # The number of the floor as gems along the top band.
    gem = art.hexc("#9a9a9a") if locked else art.hexc("#ffe28a")
    for i in range(k):
        cx = (81.5 + (i - (k - 1) / 2) * 14) * s
        art.polygon(cv, [(cx, 9 * s), (cx + 5 * s, 15 * s), (cx, 21 * s), (cx - 5 * s, 15 * s)], gem)
    # The star sockets under where the stars are laid.
    for sx in (48, 73, 97):
        art.polygon(cv, star_points((sx + 10) * s, 54 * s, 9 * s, 4 * s), art.hexc("#000000"), 0.45)
    if locked:
        cx, cy = 135 * s, 36 * s
        art.stroke_round_rect(cv, cx - 6 * s, cy - 14 * s, cx + 6 * s, cy + 2 * s, 6 * s, 2.5 * s,
                              art.hexc("#d0d0d0"))
        art.fill_round_rect(cv, cx - 10 * s, cy - 4 * s, cx + 10 * s, cy + 12 * s, 3 * s,
                            lambda x, y: art.hexc("#b0b0b0"))
        art.disc(cv, cx, cy + 4 * s, 2.5 * s, art.hexc("#404040"))
    save(cv, "trials/f%d%s" % (k, "x" if locked else ""))


def selection():
    s = SCALE
    cv = canvas(183, 95)
    art.stroke_round_rect(cv, 6 * s, 6 * s, cv.w - 6 * s, cv.h - 6 * s, 14 * s, 8 * s, art.hexc("#ffd860"), 0.25)
    art.stroke_round_rect(cv, 8 * s, 8 * s, cv.w - 8 * s, cv.h - 8 * s, 12 * s, 2.5 * s, art.hexc("#fff0a0"))
    save(cv, "trials/sel")


def star():
    s = SCALE
    cv = canvas(20, 20)
    art.polygon(cv, star_points(10 * s, 10.8 * s, 9.5 * s, 4 * s), art.hexc("#7a4a00"))
    art.polygon(cv, star_points(10 * s, 10.8 * s, 8 * s, 3.3 * s), art.hexc("#ffd23a"))
    save(cv, "trials/star")


def chest():
    s = SCALE
    cv = canvas(48, 48)
    art.disc(cv, 24 * s, 24 * s, 23 * s, art.hexc("#ffd860"), 0.35, soft=1.5)
    art.fill_round_rect(cv, 8 * s, 20 * s, 40 * s, 40 * s, 3 * s,
                        lambda x, y: art.mix(art.hexc("#9a5a22"), art.hexc("#5a2e0e"), y / cv.h))
    art.fill_round_rect(cv, 7 * s, 11 * s, 41 * s, 22 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#b86e2a"), art.hexc("#7a3e12"), y / cv.h))
    for x0 in (12, 33):
        art.fill_round_rect(cv, x0 * s, 11 * s, (x0 + 3) * s, 40 * s, 1 * s, lambda x, y: art.hexc("#e0c070"))
    art.fill_round_rect(cv, 21 * s, 18 * s, 27 * s, 27 * s, 1.5 * s, lambda x, y: art.hexc("#ffe28a"))
    save(cv, "trials/week")


def award_frame():
    s = SCALE
    cv = canvas(363, 367)
    art.fill_round_rect(cv, 2, 2, cv.w - 2, cv.h - 2, 10 * s,
                        lambda x, y: art.mix(art.hexc("#2c3a5a"), art.hexc("#121a2c"), y / cv.h))
    art.stroke_round_rect(cv, 3, 3, cv.w - 3, cv.h - 3, 10 * s, 2.5 * s, art.hexc("#d8b060"))
    # The band under the column titles (68.5..90.5 dp down the panel, the frame's top at 26.5).
    art.fill_round_rect(cv, 17 * s, 42 * s, 347 * s, 64 * s, 4 * s, lambda x, y: art.hexc("#5a4a24"))
    art.stroke_round_rect(cv, 17 * s, 42 * s, 347 * s, 64 * s, 4 * s, 1 * s, art.hexc("#c9a45a"))
    # A title ribbon across the top edge.
    art.fill_round_rect(cv, 110 * s, 8 * s, 253 * s, 30 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#8a6a2a"), art.hexc("#4a3812"), y / (30 * s)))
    for i in range(3):
        cx = (160 + i * 22) * s
        art.polygon(cv, star_points(cx, 19 * s, 7 * s, 3 * s), art.hexc("#ffd23a"))
    save(cv, "vframe-trialsaward")


def main():
    os.makedirs(os.path.join(WEB, "trials"), exist_ok=True)
    for k in range(1, 6):
        floor(k, False)
        floor(k, True)
    selection()
    star()
    chest()
    award_frame()


if __name__ == "__main__":
    main()
