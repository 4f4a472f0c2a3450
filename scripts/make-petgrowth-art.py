#!/usr/bin/env python3
"""Draws the pet growth windows' frames (standard library only) into ui/web:
the evolution window's three frames (petevo-evo, petevo-feather,
petevo-contract), each the whole 580 x 410 dp panel at 1024 px wide, with
the tab strip whose plate of its own tab is lit, the help plate, the close
disc and the content well. The captions are text of the document."""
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


def evolution_frame(name, lit, accent):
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
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    os.makedirs(WEB, exist_ok=True)
    evolution_frame("petevo-evo", 0, "#7fd0ff")
    evolution_frame("petevo-feather", 1, "#a8f0b0")
    evolution_frame("petevo-contract", 2, "#ffb070")


if __name__ == "__main__":
    main()
