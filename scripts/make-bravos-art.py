#!/usr/bin/env python3
"""Draws the brave battlefield's pictures (standard library only) into
ui/web: the leader's crown as one sheet of 15 frames (48 x 36 px each, the
crown bobbing and its jewel glinting), and the icons of the room's leave
and bag buttons, the page arrows and the level steps."""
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
GOLD = (244, 198, 72, 255)
DARK_GOLD = (150, 100, 24, 255)
RUBY = (214, 40, 52, 255)
WHITE = (255, 255, 255, 255)
FRAMES, FW, FH = 15, 48, 36


def crown(cv, ox, frame):
    lift = 3 * math.sin(frame * 2 * math.pi / FRAMES)
    base = 30 - lift
    pts = [(ox + 6, base), (ox + 6, base - 16), (ox + 14, base - 8), (ox + 24, base - 22), (ox + 34, base - 8),
           (ox + 42, base - 16), (ox + 42, base)]
    art.polygon(cv, [(x + 1, y + 1) for x, y in pts], DARK_GOLD)
    art.polygon(cv, pts, GOLD)
    art.line(cv, ox + 6, base - 2, ox + 42, base - 2, 3, DARK_GOLD)
    for x in (6, 24, 42):
        art.disc(cv, ox + x, base - (22 if x == 24 else 16), 2.6, GOLD)
    art.disc(cv, ox + 24, base - 9, 3.4, RUBY)
    glint = abs(math.cos(frame * math.pi / FRAMES))
    art.disc(cv, ox + 23, base - 10, 1.6, WHITE, alpha=glint)


def icon(name, draw, size=48):
    cv = art.Canvas(size, size)
    draw(cv, size)
    cv.save(os.path.join(WEB, name))


def quit_icon(cv, s, dim=False):
    colour = (120, 120, 120, 255) if dim else (220, 80, 60, 255)
    art.disc(cv, s / 2, s / 2, s / 2 - 2, (30, 20, 16, 230))
    art.disc(cv, s / 2, s / 2, s / 2 - 5, colour)
    art.polygon(cv, [(14, 24), (26, 14), (26, 20), (36, 20), (36, 28), (26, 28), (26, 34)], WHITE)


def bag_icon(cv, s):
    art.fill_round_rect(cv, 8, 16, s - 8, s - 6, 6, lambda x, y: (150, 96, 48, 255))
    art.stroke_round_rect(cv, 8, 16, s - 8, s - 6, 6, 2, (80, 46, 20, 255))
    art.line(cv, 17, 16, 20, 8, 3, (80, 46, 20, 255))
    art.line(cv, 31, 16, 28, 8, 3, (80, 46, 20, 255))
    art.line(cv, 20, 8, 28, 8, 3, (80, 46, 20, 255))
    art.disc(cv, s / 2, 28, 4, GOLD)


def arrow(points, colour):
    def draw(cv, s):
        art.polygon(cv, [(x * s, y * s) for x, y in points], colour)
    return draw


def main():
    os.makedirs(WEB, exist_ok=True)
    sheet = art.Canvas(FW * FRAMES, FH)
    for f in range(FRAMES):
        crown(sheet, f * FW, f)
    sheet.save(os.path.join(WEB, "bv-crown.png"))
    icon("bv-quit.png", quit_icon)
    icon("bv-quit-off.png", lambda cv, s: quit_icon(cv, s, True))
    icon("bv-bag.png", bag_icon)
    icon("bv-prev.png", arrow([(0.75, 0.1), (0.2, 0.5), (0.75, 0.9)], GOLD), 24)
    icon("bv-next.png", arrow([(0.25, 0.1), (0.8, 0.5), (0.25, 0.9)], GOLD), 24)
    icon("bv-up.png", arrow([(0.1, 0.8), (0.5, 0.2), (0.9, 0.8)], GOLD), 20)
    icon("bv-dn.png", arrow([(0.1, 0.2), (0.5, 0.8), (0.9, 0.2)], GOLD), 20)


if __name__ == "__main__":
    main()
