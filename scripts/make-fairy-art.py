#!/usr/bin/env python3
"""Draws the fairy list panel's art (standard library only) into ui/web: the
529 x 406 dp frame (elf-frame.png, and elf-frame-rest.png with the portrait
well greyed while the shown fairy rests), the list rows, the guard badge,
the state dots, the pager arrows, the experience fill and the button plates
(each also in its "-off" form); and the fairy war panel's two 594 x 410 dp
page backgrounds (ewa.png for the battle sprites, ewb.png for the war
sprites), its source button, list rows and stars. The plates carry no text:
the panels write the captions over them."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")


def save(cv, name):
    path = os.path.join(WEB, name)
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


def frame(name, resting):
    s = 2.0
    w, h = int(529 * s), int(406 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 12 * s,
                        lambda x, y: art.mix(art.hexc("#173a52"), art.hexc("#0a1a28"), y / h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 12 * s, 2.2 * s, art.hexc("#8fe0ff"))
    art.fill_round_rect(cv, 180 * s, 3 * s, 350 * s, 23 * s, 8 * s,
                        lambda x, y: art.mix(art.hexc("#2a6a8a"), art.hexc("#163a50"), (y - 3 * s) / (20 * s)))
    well = ("#3a4048", "#22262c") if resting else ("#1e5670", "#0e2a3a")
    art.fill_round_rect(cv, 8 * s, 27 * s, 141 * s, 180 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc(well[0]), art.hexc(well[1]), y / h), 0.95)
    art.stroke_round_rect(cv, 8 * s, 27 * s, 141 * s, 180 * s, 6 * s, 0.9 * s, art.hexc("#6fc0e0"), 0.8)
    art.fill_round_rect(cv, 148 * s, 27 * s, 521 * s, 208 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#12384c"), art.hexc("#0a2030"), y / h), 0.9)
    art.fill_round_rect(cv, 8 * s, 212 * s, 521 * s, 356 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#12384c"), art.hexc("#0a2030"), y / h), 0.9)
    art.stroke_round_rect(cv, 8 * s, 212 * s, 521 * s, 356 * s, 6 * s, 0.9 * s, art.hexc("#4f9ac0"), 0.7)
    # the experience track
    art.fill_round_rect(cv, 65.6 * s, 338.1 * s, 512.8 * s, 349.9 * s, 5 * s, lambda x, y: art.hexc("#06121c"))
    save(cv, name)


def plate(name, w, h, top, bottom, edge, alpha=1.0):
    cv = art.Canvas(w, h)
    r = min(w, h) * 0.3
    art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, r,
                        lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / h), alpha)
    art.stroke_round_rect(cv, 1, 1, w - 1, h - 1, r, max(1.5, h * 0.04), art.hexc(edge), alpha)
    save(cv, name)


def arrow(name, w, h, left, colour):
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0.5, 0.5, w - 0.5, h - 0.5, 10, lambda x, y: art.mix(art.hexc("#2a6a8a"), art.hexc("#163a50"), y / h))
    m = h * 0.25
    pts = [(w * 0.65, m), (w * 0.3, h / 2), (w * 0.65, h - m)] if left else [(w * 0.35, m), (w * 0.7, h / 2), (w * 0.35, h - m)]
    art.polygon(cv, pts, art.hexc(colour))
    save(cv, name)


def dot(name, colour):
    cv = art.Canvas(45, 45)
    art.disc(cv, 22.5, 22.5, 20, art.hexc("#0a1a28"))
    art.disc(cv, 22.5, 22.5, 16, art.hexc(colour))
    save(cv, name)


def side_window(key, w_dp, h_dp):
    """The side window's frame: the page of w x h dp in the top left corner
    of a picture 44.667 dp wider and taller (the rest transparent)."""
    s = 2.0
    W, H = int((w_dp + 44.667) * s), int((h_dp + 44.667) * s)
    cv = art.Canvas(W, H)
    w, h = w_dp * s, h_dp * s
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 8 * s, lambda x, y: art.mix(art.hexc("#173a52"), art.hexc("#0a1a28"), y / H), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 8 * s, 2 * s, art.hexc("#8fe0ff"))
    art.fill_round_rect(cv, 4 * s, 3 * s, w - 28 * s, 19 * s, 6 * s,
                        lambda x, y: art.mix(art.hexc("#2a6a8a"), art.hexc("#163a50"), (y - 3 * s) / (16 * s)))
    save(cv, "elf-sw-%s.png" % key)


def close_cross():
    cv = art.Canvas(40, 36)
    art.line(cv, 12, 10, 28, 26, 3.5, art.hexc("#fff6e0"))
    art.line(cv, 28, 10, 12, 26, 3.5, art.hexc("#fff6e0"))
    save(cv, "elf-sw-x.png")


def war_page(name, war):
    s = 2.0
    w, h = int(594 * s), int(410 * s)
    cv = art.Canvas(w, h)
    top, bottom = ("#3a2a4a", "#1a1226") if war else ("#4a2e16", "#22140a")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 12 * s, lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / h), 0.97)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 12 * s, 2.2 * s, art.hexc("#e0bd6e"))
    art.fill_round_rect(cv, 200 * s, 3 * s, 394 * s, 27 * s, 8 * s, lambda x, y: art.mix(art.hexc("#8a5a22"), art.hexc("#5a3a12"), y / h))
    # The page tabs, the lit one brighter.
    for x0, x1, lit in ((4.3, 85.7, not war), (88.3, 176.5, war)):
        colour = ("#d8a040", "#9a6418") if lit else ("#5a4630", "#3a2c1c")
        art.fill_round_rect(cv, x0 * s, 31.5 * s, x1 * s, 47.3 * s, 4 * s,
                            lambda x, y, c=colour: art.mix(art.hexc(c[0]), art.hexc(c[1]), (y - 31.5 * s) / (15.8 * s)))
    well = lambda x0, y0, x1, y1: art.fill_round_rect(cv, x0 * s, y0 * s, x1 * s, y1 * s, 6 * s,
                                                      lambda x, y: art.hexc("#0e0a06"), 0.55)
    button = lambda x0, y0, ww, hh: art.fill_round_rect(cv, x0 * s, y0 * s, (x0 + ww) * s, (y0 + hh) * s, 4 * s,
                                                        lambda x, y: art.mix(art.hexc("#ffd870"), art.hexc("#d09030"), (y - y0 * s) / (hh * s)))
    if war:
        well(5, 52, 143, 352)
        well(150, 52, 589, 380)
        button(302.4, 357.9, 48.5, 15.8)
        button(359.2, 357.9, 75, 15.8)
    else:
        well(5, 52, 420, 300)
        well(423, 52, 589, 300)
        well(5, 303, 589, 382)
        for x0 in (17, 369.9):
            art.fill_round_rect(cv, x0 * s, 135.6 * s, (x0 + 33.3) * s, 190.6 * s, 6 * s, lambda x, y: art.hexc("#5a3a12"), 0.8)
        art.polygon(cv, [(45 * s, 145 * s), (24 * s, 163 * s), (45 * s, 181 * s)], art.hexc("#ffd870"))
        art.polygon(cv, [(375 * s, 145 * s), (396 * s, 163 * s), (375 * s, 181 * s)], art.hexc("#ffd870"))
        button(438.2, 258.1, 48.5, 21.7)
        button(495, 258.1, 75, 21.7)
    tail = 387.9 if war else 389.8
    button(524, tail - 2.4, 65, 15.8)
    art.disc(cv, 578.5 * s, 14.5 * s, 12 * s, art.hexc("#6b2a22"))
    save(cv, name)


def war_star(name, lit):
    cv = art.Canvas(44, 44)
    import math
    pts = []
    for i in range(10):
        r = 20 if i % 2 == 0 else 8.5
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((22 + r * math.cos(a), 23 + r * math.sin(a)))
    art.polygon(cv, pts, art.hexc("#ffd84a" if lit else "#5a5040"))
    save(cv, name)


def main():
    os.makedirs(WEB, exist_ok=True)
    frame("elf-frame.png", False)
    frame("elf-frame-rest.png", True)
    plate("elf-it-on.png", 1452, 111, "#3a8ab0", "#1e5670", "#ffe28a")
    plate("elf-it-off.png", 1452, 111, "#1e4a62", "#123246", "#4f9ac0")
    plate("elf-it-empty.png", 1452, 111, "#10283a", "#0c1e2c", "#2a4a60", 0.7)
    plate("elf-badge.png", 182, 57, "#e0b040", "#a06a10", "#fff0b0")
    plate("elf-pill.png", 73, 51, "#6a4a10", "#3a2808", "#ffe28a")
    dot("elf-dot-guard.png", "#4ae24a")
    dot("elf-dot-rest.png", "#8a949e")
    plate("elf-exp-fill.png", 1342, 35, "#ffd84a", "#e08a10", "#fff0b0")
    for key, w, h in (("cfg", 540, 90), ("guard", 188, 66), ("rest", 145, 49), ("feed", 179, 49), ("detail", 226, 49),
                      ("grow", 504, 75), ("skills", 504, 75), ("skin", 504, 75)):
        plate("elf-b-%s.png" % key, w, h, "#2f86b0", "#1a5272", "#bfeaff")
        if key != "guard":
            plate("elf-b-%s-off.png" % key, w, h, "#3a4048", "#262a30", "#5a6068")
    for key, w, h in (("detail", 300, 271.667), ("feed", 300, 290.667), ("grow", 300, 331), ("skills", 300, 331),
                      ("config", 440, 331), ("skin", 340, 331)):
        side_window(key, w, h)
    close_cross()
    plate("elf-skin-item.png", 212, 246, "#1e4a62", "#0e2636", "#7ac4e8")
    war_page("ewa.png", False)
    war_page("ewb.png", True)
    plate("ewa-fonte.png", 104, 54, "#ffd870", "#d09030", "#fff0b0")
    plate("ewb-li.png", 400, 112, "#4a3a5a", "#2a2036", "#7a6a90")
    plate("ewb-li-on.png", 400, 112, "#8a6aa8", "#5a4078", "#ffe28a")
    war_star("ewb-star.png", False)
    war_star("ewb-star-on.png", True)
    for key, left in (("prev", True), ("next", False)):
        arrow("elf-b-%s.png" % key, 108, 78, left, "#fff4d0")
        arrow("elf-b-%s-off.png" % key, 108, 78, left, "#5a6068")


if __name__ == "__main__":
    main()
