#!/usr/bin/env python3
"""Draws the harvest festival's two icons (standard library only) into
ui/img/eventos: icon-festival.png, a golden fruit on a green leaf (92 x 92
px, 46 dp at 2x, also the systems tile's icon), and icon-semente.png, a
golden seed (32 x 32 px)."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

OUT = os.path.join(HERE, "..", "ui", "img", "eventos")
GOLD = art.hexc("#ffd23a")
GOLD_DARK = art.hexc("#c88a10")
LEAF = art.hexc("#4fbf46")
SHINE = art.hexc("#fff6c0")


def fruit():
    cv = art.Canvas(92, 92)
    art.polygon(cv, [(46, 20), (74, 6), (66, 30)], LEAF)
    art.disc(cv, 46, 54, 32, GOLD_DARK)
    art.disc(cv, 44, 52, 29, GOLD)
    art.disc(cv, 34, 42, 8, SHINE, 0.8)
    return cv


def seed():
    cv = art.Canvas(32, 32)
    art.polygon(cv, [(16, 3), (27, 16), (16, 29), (5, 16)], GOLD_DARK)
    art.polygon(cv, [(16, 6), (24, 16), (16, 26), (8, 16)], GOLD)
    art.disc(cv, 13, 12, 3, SHINE, 0.8)
    return cv


def main():
    os.makedirs(OUT, exist_ok=True)
    fruit().save(os.path.join(OUT, "icon-festival.png"))
    seed().save(os.path.join(OUT, "icon-semente.png"))


if __name__ == "__main__":
    main()
