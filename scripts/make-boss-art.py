#!/usr/bin/env python3
"""Draws the daily boss bestiary's art (standard library only) into ui/web,
each at 1.5 times its size in dp:

- bdf-frame (660 x 500 dp): the window, a dark wood frame with a title strip
  (the title is text of the document), the close disc where the window's
  close area lies (629, 9, 19 x 18 dp), the grid's stone floor (11..515 dp
  across, 74..442 dp down: two rows of four cells, a foot line in each) and
  the parchment filter column (518..652 dp across, 110..388 dp down).
- bdf-stone1..4 (58 x 26 dp): the challenge and quick-finish button plate in
  its four looks: normal, hovered, pressed and off.
- bdf-black1..4 (45 x 25 dp): the page buttons in the same four looks.
- bdf-left (154 x 18 dp): the plate under the daily counter's label.
- bdf-pageno (50 x 16 dp): the plate under the page number."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")
SCALE = 1.5


def save(cv, name):
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def canvas(wdp, hdp):
    return art.Canvas(int(round(wdp * SCALE)), int(round(hdp * SCALE)))


def frame():
    s = SCALE
    cv = canvas(660, 500)
    w, h = cv.w, cv.h
    top, bottom = art.hexc("#4a2a14"), art.hexc("#24120a")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 10 * s, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 2, 2, w - 2, h - 2, 10 * s, 2.2 * s, art.hexc("#d8a54e"))
    art.stroke_round_rect(cv, 6 * s, 6 * s, w - 6 * s, h - 6 * s, 7 * s, 0.8 * s, art.hexc("#f2cf80"), 0.5)
    # title strip
    art.fill_round_rect(cv, 8 * s, 6 * s, w - 8 * s, 32 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#7a4420"), art.hexc("#55301a"), (y - 6 * s) / (26 * s)))
    art.line(cv, 14 * s, 32.5 * s, w - 14 * s, 32.5 * s, 1.2 * s, art.hexc("#d8a54e"), 0.8)
    # close disc in the close area
    cx, cy = (629 + 9.5) * s, (9 + 9) * s
    art.disc(cv, cx, cy, 10.5 * s, art.hexc("#e8c170"))
    art.disc(cv, cx, cy, 9 * s, art.hexc("#7c2a18"))
    art.line(cv, cx - 4 * s, cy - 4 * s, cx + 4 * s, cy + 4 * s, 2 * s, art.hexc("#fff1d0"))
    art.line(cv, cx - 4 * s, cy + 4 * s, cx + 4 * s, cy - 4 * s, 2 * s, art.hexc("#fff1d0"))
    # grid floor: two rows of four cells with their foot lines
    stone_a, stone_b = art.hexc("#3a3430"), art.hexc("#221c18")
    art.fill_round_rect(cv, 11 * s, 74 * s, 515 * s, 442 * s, 6 * s,
                        lambda x, y: art.mix(stone_a, stone_b, ((y / s) - 74) / 368))
    art.stroke_round_rect(cv, 11 * s, 74 * s, 515 * s, 442 * s, 6 * s, 1 * s, art.hexc("#8a6a40"), 0.8)
    for row in range(2):
        for col in range(4):
            x0 = (11 + 4 + col * 125) * s
            y0 = (37 + 40 + row * 180 + 20) * s
            art.fill_round_rect(cv, x0 + 2 * s, y0, x0 + 119 * s, y0 + 138 * s, 5 * s,
                                lambda x, y: art.hexc("#4a4038"), 0.45)
            foot = (37 + 40 + row * 180 + 136) * s
            art.disc(cv, x0 + 57.5 * s, foot, 34 * s, art.hexc("#000000"), 0.35, soft=1.4)
    # parchment filter column
    art.fill_round_rect(cv, 518 * s, 110 * s, 652 * s, 388 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#f3dfb0"), art.hexc("#d9bb82"), ((y / s) - 110) / 278))
    art.stroke_round_rect(cv, 518 * s, 110 * s, 652 * s, 388 * s, 6 * s, 1.2 * s, art.hexc("#8a5a28"))
    for i in range(1, 9):
        yy = (37 + 77 + 30 * i - 5) * s
        art.line(cv, 524 * s, yy, 646 * s, yy, 0.8 * s, art.hexc("#8a5a28"), 0.35)
    save(cv, "bdf-frame")


# (fill top, fill bottom, rim) of the four looks: normal, hovered, pressed, off.
LOOKS = {
    "stone": [("#8a6a48", "#4e3822", "#e0b870"), ("#b08a5c", "#6a4c2e", "#ffe08a"),
              ("#4e3822", "#6a4c2e", "#c09050"), ("#5a5652", "#3a3836", "#7a7672")],
    "black": [("#3a2a22", "#1a120e", "#c89a5a"), ("#54402e", "#2a1c14", "#ffd88a"),
              ("#1a120e", "#2e2018", "#a07a48"), ("#343130", "#222020", "#5e5a58")],
}


def button(kind, state, wdp, hdp):
    s = SCALE
    cv = canvas(wdp, hdp)
    top, bottom, rim = (art.hexc(c) for c in LOOKS[kind][state - 1])
    art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 5 * s, lambda x, y: art.mix(top, bottom, y / cv.h))
    art.stroke_round_rect(cv, 1.5, 1.5, cv.w - 1.5, cv.h - 1.5, 5 * s, 1.2 * s, rim)
    if state != 3:
        art.line(cv, 5 * s, 3 * s, cv.w - 5 * s, 3 * s, 0.8 * s, art.hexc("#ffffff"), 0.18)
    save(cv, "bdf-%s%d" % (kind, state))


def plate(name, wdp, hdp, top, bottom, rim):
    s = SCALE
    cv = canvas(wdp, hdp)
    art.fill_round_rect(cv, 1, 1, cv.w - 1, cv.h - 1, 4 * s,
                        lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / cv.h))
    art.stroke_round_rect(cv, 1.5, 1.5, cv.w - 1.5, cv.h - 1.5, 4 * s, 1 * s, art.hexc(rim))
    save(cv, name)


def main():
    os.makedirs(WEB, exist_ok=True)
    frame()
    for state in range(1, 5):
        button("stone", state, 58, 26)
        button("black", state, 45, 25)
    plate("bdf-left", 154, 18, "#6a3a1a", "#3e200e", "#d8a54e")
    plate("bdf-pageno", 50, 16, "#2a1a12", "#140c08", "#a07a48")


if __name__ == "__main__":
    main()
