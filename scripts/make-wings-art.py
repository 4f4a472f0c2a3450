#!/usr/bin/env python3
"""Draws the wing workshop's art (standard library only): the frame of the
500 x 350 dp workshop and its 743 dp wide form with the side view open
(ui/web/vframe-wingf.png, vframe-wingf-bag.png; the side view draws its
own item frames). The side-view toggle and the page and turn arrows use the
bag's arrows (ui/img/bag-arrow-l.png, bag-arrow-r.png), drawn by make-ui-art:
one picture on a transparent ground that fits every arrow box. Captions, tabs
and every text are markup of the document."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

UI = os.path.join(HERE, "..", "ui")
S = 2.0  # pixels per dp


def frame(name, width_dp):
    s = S
    w, h = int(round(width_dp * s)), int(round(350 * s))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#23305a"), art.hexc("#0c1124")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 12 * s, lambda x, y: art.mix(top, bottom, y / h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 12 * s, 2.4 * s, art.hexc("#9fc3ff"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 9 * s, 0.8 * s, art.hexc("#e0c27a"), 0.7)
    # title band
    art.fill_round_rect(cv, 150 * s, 8 * s, 430 * s, 32 * s, 8 * s,
                        lambda x, y: art.mix(art.hexc("#3a4f8c"), art.hexc("#1c2750"), (y - 8 * s) / (24 * s)))
    art.stroke_round_rect(cv, 150 * s, 8 * s, 430 * s, 32 * s, 8 * s, 0.9 * s, art.hexc("#c9dbff"), 0.8)
    # tab column
    art.fill_round_rect(cv, 8 * s, 42 * s, 102 * s, 270 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#172045"), art.hexc("#0d1430"), y / h), 0.95)
    art.stroke_round_rect(cv, 8 * s, 42 * s, 102 * s, 270 * s, 6 * s, 0.8 * s, art.hexc("#5f76b8"), 0.8)
    # wing motifs in the corners (the top right one holds the close button)
    for cx, cy, d in ((20, 20, 1), (20, 330, 1), (width_dp - 20, 330, -1)):
        art.disc(cv, cx * s, cy * s, 4 * s, art.hexc("#e0c27a"))
        art.polygon(cv, [((cx + d * 5) * s, (cy - 2) * s), ((cx + d * 18) * s, (cy - 6) * s),
                         ((cx + d * 12) * s, (cy + 3) * s)], art.hexc("#9fc3ff"), 0.8)
    path = os.path.join(UI, "web", name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    os.makedirs(os.path.join(UI, "web"), exist_ok=True)
    frame("vframe-wingf", 500)
    frame("vframe-wingf-bag", 743)


if __name__ == "__main__":
    main()
