#!/usr/bin/env python3
"""Draws the character growth windows' frames (standard library only) into
ui/web: the pet fight configuration window (vframe-hmtconf, 550 x 370 dp)
and its plan editor (vframe-hmtai, 440 x 420 dp), each at twice its size in
dp, with its title strip and the close disc where the window's close box
lies (36 dp from the right edge, 6 dp from the top, 28 dp square). The
titles are text of the windows' markup."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")
SCALE = 2.0


def window_frame(name, wdp, hdp, accent):
    s = SCALE
    w, h = int(round(wdp * s)), int(round(hdp * s))
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#1f2c3e"), art.hexc("#0c121c")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 9 * s, lambda x, y: art.mix(top, bottom, y / h), 1.0)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 9 * s, 1.6 * s, art.hexc("#c9a45c"))
    art.stroke_round_rect(cv, 5 * s, 5 * s, w - 5 * s, h - 5 * s, 6 * s, 0.7 * s, art.hexc(accent), 0.55)
    # title strip
    art.fill_round_rect(cv, 6 * s, 6 * s, w - 6 * s, 34 * s, 5 * s,
                        lambda x, y: art.mix(art.hexc("#34465e"), art.hexc("#222f42"), (y - 6 * s) / (28 * s)))
    # close disc centred in the close box
    cx, cy = w - 22 * s, 20 * s
    art.disc(cv, cx, cy, 12 * s, art.hexc("#e0bd6e"))
    art.disc(cv, cx, cy, 10.5 * s, art.hexc("#6b3a22"))
    art.line(cv, cx - 4.5 * s, cy - 4.5 * s, cx + 4.5 * s, cy + 4.5 * s, 2.2 * s, art.hexc("#fff1d0"))
    art.line(cv, cx - 4.5 * s, cy + 4.5 * s, cx + 4.5 * s, cy - 4.5 * s, 2.2 * s, art.hexc("#fff1d0"))
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def totem(name, sdp, lit):
    s = SCALE
    n = int(round(sdp * s))
    cv = art.Canvas(n, n)
    c = n / 2.0
    ring = art.hexc("#ffd45a" if lit else "#55698a")
    glow = art.hexc("#ffb43a" if lit else "#1e2a3e")
    art.disc(cv, c, c, c * 0.96, glow, 0.35 if lit else 0.6, soft=c * 0.2)
    art.disc(cv, c, c, c * 0.78, ring, 0.9)
    art.disc(cv, c, c, c * 0.72, art.hexc("#101828"), 0.95)
    art.disc(cv, c, c, c * 0.30, ring, 0.8)
    art.disc(cv, c, c, c * 0.25, art.hexc("#182238"), 1.0)
    import math
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        x, y = c + math.cos(a) * c * 0.52, c + math.sin(a) * c * 0.52
        art.line(cv, c, c, x, y, 1.6 * s, ring, 0.7)
        art.disc(cv, x, y, c * 0.09, ring, 0.9)
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def main():
    os.makedirs(WEB, exist_ok=True)
    window_frame("vframe-hmtconf", 550, 370, "#7fd0ff")
    window_frame("vframe-hmtai", 440, 420, "#ffd27a")
    totem("hd-totem-off", 160, False)
    totem("hd-totem-on", 160, True)
    totem("hd-totem-big", 191, False)


if __name__ == "__main__":
    main()
