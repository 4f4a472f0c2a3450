#!/usr/bin/env python3
"""Draws the character growth windows' frames (standard library only) into
ui/web: the pet fight configuration window (vframe-hmtconf, 550 x 370 dp)
and its plan editor (vframe-hmtai, 440 x 420 dp), each at twice its size in
dp, with its title strip and the close disc where the window's close box
lies (36 dp from the right edge, 6 dp from the top, 28 dp square). The
titles are text of the windows' markup.

The fashion wardrobe's art: one background per tab (qzg, qza, qze, qzc,
700 x 410 dp, the current tab lit in the tab strip whose labels are text of
the markup), its slot, check box and button frames, and the extraction
reveal's card faces, back, glow, shine, burst and buttons, one colour each.

The alchemy prize banner (alch-prize, 548 x 92 dp): a gold-edged ribbon
whose text is markup laid over it.

The magic arrays' art under ui/web/formation: one ring per array (ring1 to
ring8, 302 x 298 dp, hollow so that the liquid drawn behind it shows
through), and the liquids (water-a, water-6, water-7): twelve frames of
144 x 144 pixels stacked from top to bottom, each with its wave crest on its
first rows, since the window anchors the picture's top at the fill level.

The dye panel's art (praca-*, 760 x 421 dp window): the two target tabs (on,
off, and the pet tab disabled), the comparison and pet-match toggles, the two
ink boxes, the 25 swatches (the undyed one and the 24 palette colours, one
colour each) with their ring, the three scheme cards (filled and empty, with
their button wells) and the cost plate. Every text is markup laid over them.

The knock-out skins window's art under ui/web/ko: one card picture per theme
(<theme>-card.jpg, 128 x 80 dp) in the theme's colours, and the art of the
"classic" theme the preview falls back on (classic.jpg), drawn like the
other themes' art.

The dialog balloons window's art (bal-*): a preview strip (556 x 125 dp) and a
card strip (168 x 38 dp) per balloon theme, each a speech balloon in the
theme's colours; the card frame in its four states (normal, active, owned,
owned-equipped) and the card button, lit and dimmed ("-off").

The blood bag window's art: its banner (bloodbag-banner, 408 x 74 dp, a red
and a blue drop over a dark teal ground) and the blue dot that marks the MP
reserves (bloodbag-dot-mp, 14 dp)."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

_env_loader = importlib.machinery.SourceFileLoader("make_env_art", os.path.join(HERE, "make-env-art"))
_env_spec = importlib.util.spec_from_loader("make_env_art", _env_loader)
env_art = importlib.util.module_from_spec(_env_spec)
_env_loader.exec_module(env_art)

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


def save(cv, name):
    path = os.path.join(WEB, name + ".png")
    cv.save(path)
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


# The wardrobe's panes per tab: (x, y, w, h) in dp.
WARDROBE_PANES = {
    "qzg": [(20, 64, 660, 330)],
    "qza": [(18, 64, 280, 330), (302, 64, 380, 270)],
    "qze": [(20, 64, 360, 330), (392, 84, 290, 310)],
    "qzc": [(20, 64, 360, 330), (392, 84, 290, 310)],
}


def wardrobe_back(name, lit):
    s = 1.0
    w, h = 700, 410
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#2a1c38"), art.hexc("#120c1a")
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 9, lambda x, y: art.mix(top, bottom, y / h), 1.0)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 9, 1.6, art.hexc("#c9a45c"))
    for i in range(4):
        x0 = i * 171.9 + 7
        on = i == lit
        fill = art.hexc("#f0cc7a") if on else art.hexc("#3a2c4a")
        art.fill_round_rect(cv, x0, 30, x0 + 169.9, 53.9, 5, lambda x, y, f=fill: f, 1.0)
        art.stroke_round_rect(cv, x0, 30, x0 + 169.9, 53.9, 5, 1.0, art.hexc("#fff1c9" if on else "#8a7aa0"), 0.8)
    for (x0, y0, pw, ph) in WARDROBE_PANES[name]:
        art.fill_round_rect(cv, x0, y0, x0 + pw, y0 + ph, 6, lambda x, y: art.hexc("#0c0814"), 0.8)
        art.stroke_round_rect(cv, x0, y0, x0 + pw, y0 + ph, 6, 1.0, art.hexc("#5a4a70"), 0.9)
    cx, cy = 682.5, 16
    art.disc(cv, cx, cy, 12, art.hexc("#e0bd6e"))
    art.disc(cv, cx, cy, 10.5, art.hexc("#6b3a22"))
    art.line(cv, cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5, 2.2, art.hexc("#fff1d0"))
    art.line(cv, cx - 4.5, cy + 4.5, cx + 4.5, cy - 4.5, 2.2, art.hexc("#fff1d0"))
    save(cv, name)


def framed_box(name, wdp, hdp, fill, edge, radius=4, alpha=1.0):
    s = SCALE
    w, h = int(round(wdp * s)), int(round(hdp * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, radius * s, lambda x, y: art.hexc(fill), alpha)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, radius * s, 1.2 * s, art.hexc(edge))
    save(cv, name)


def soft_disc(name, sdp, colour, power):
    s = SCALE
    n = int(round(sdp * s))
    cv = art.Canvas(n, n)
    art.disc(cv, n / 2, n / 2, n / 2, art.hexc(colour), 1.0, soft=power)
    save(cv, name)


def shine(name):
    s = SCALE
    w, h = int(100 * s), int(50 * s)
    cv = art.Canvas(w, h)
    white = art.hexc("#ffffff")

    def fn(x, y):
        d = abs((x - w / 2) + (y - h / 2) * 0.4) / (w * 0.08)
        a = max(0.0, 1 - d) * 0.55
        return (white, a) if a > 0 else None
    cv.shade(fn)
    save(cv, name)


def prize_banner(name):
    s = SCALE
    w, h = int(548 * s), int(92 * s)
    cv = art.Canvas(w, h)
    top, bottom = art.hexc("#4a1e08"), art.hexc("#1e0a02")
    art.fill_round_rect(cv, 2, 8 * s, w - 2, h - 8 * s, 14 * s, lambda x, y: art.mix(top, bottom, y / h), 0.94)
    art.stroke_round_rect(cv, 3, 8 * s + 1, w - 3, h - 8 * s - 1, 14 * s, 2.2 * s, art.hexc("#ffd25a"))
    art.stroke_round_rect(cv, 8 * s, 13 * s, w - 8 * s, h - 13 * s, 10 * s, 0.8 * s, art.hexc("#ff9f22"), 0.6)
    for cx in (26 * s, w - 26 * s):
        art.disc(cv, cx, h / 2, 9 * s, art.hexc("#ffd25a"), 0.95)
        art.disc(cv, cx, h / 2, 5 * s, art.hexc("#7a2e08"), 1.0)
    save(cv, name)


RING_COLOURS = ["#4aa8ff", "#ff6a3a", "#c8a25a", "#8adfc0", "#ffd25a", "#6ad06a", "#fff1a8", "#a070ff"]


def ring(name, accent):
    import math
    w, h = 302, 298
    cv = art.Canvas(w, h)
    cx, cy = 153.5, 150.5
    col = art.hexc(accent)
    art.disc(cv, cx, cy, 128, col, 0.10)

    def band(x, y):
        d = math.hypot(x - cx, y - cy)
        if 119 <= d <= 133:
            t = 1 - abs(d - 126) / 7
            return (art.mix(art.hexc("#2a2418"), col, 0.35 + 0.4 * t), 0.7)
        return None
    cv.shade(band)
    for r, width, c in ((133, 1.6, "#f0cc7a"), (119, 1.4, "#f0cc7a"), (126, 0.8, accent)):
        def edge(x, y, r=r, width=width, c=c):
            d = abs(math.hypot(x - cx, y - cy) - r) - width / 2
            a = art.coverage(-d)
            return (art.hexc(c), a) if a > 0 else None
        cv.shade(edge)
    for k in range(8):
        a = k * math.pi / 4
        art.disc(cv, cx + math.cos(a) * 126, cy + math.sin(a) * 126, 5, col, 0.9)
        art.disc(cv, cx + math.cos(a) * 126, cy + math.sin(a) * 126, 2.5, art.hexc("#fff8e0"), 0.9)
    save(cv, "formation/" + name)


def liquid(name, deep, light):
    import math
    w, fh, frames = 144, 144, 12
    cv = art.Canvas(w, fh * frames)
    dc, lc = art.hexc(deep), art.hexc(light)

    def fn(x, y):
        f, fy = int(y // fh), y % fh
        phase = f * 2 * math.pi / frames
        crest = 3.0 + 2.2 * math.sin(x / w * 4 * math.pi + phase) + 0.8 * math.sin(x / w * 9 * math.pi - phase)
        if fy < crest:
            return None
        depth = (fy - crest) / fh
        c = art.mix(lc, dc, min(1.0, depth * 2.2))
        if fy - crest < 2.5:
            c = art.mix(c, art.hexc("#ffffff"), 0.55)
        return (c, 0.88)
    cv.shade(fn)
    save(cv, "formation/" + name)


def formation_art():
    os.makedirs(os.path.join(WEB, "formation"), exist_ok=True)
    for i, colour in enumerate(RING_COLOURS):
        ring("ring%d" % (i + 1), colour)
    liquid("water-a", "#0b3a8a", "#5ac8ff")
    liquid("water-6", "#0e5a1e", "#7aff8a")
    liquid("water-7", "#7a5a08", "#fff07a")


def wardrobe_art():
    for i, name in enumerate(["qzg", "qza", "qze", "qzc"]):
        wardrobe_back(name, i)
    framed_box("qza-slotbig", 61.7, 61.7, "#1a1626", "#c9a45c", 5)
    framed_box("qza-mslot", 35.8, 35.8, "#1a1626", "#8a7aa0", 4)
    framed_box("qza-chk", 13.9, 13.9, "#0c0814", "#ffe28a", 2)
    framed_box("qza-green", 87.5, 24.9, "#5fd07a", "#d8ffe0", 5)
    framed_box("qza-green-off", 87.5, 24.9, "#4a5a4e", "#7a8a7e", 5)
    framed_box("qzc-cell", 45.8, 45.8, "#1a1626", "#5a4a70", 4)
    framed_box("qzc-cbtn", 67.8, 24.9, "#e8b544", "#fff1c9", 5)
    framed_box("qzc-cbtn-off", 67.8, 24.9, "#6a5a3a", "#8a7a5a", 5)
    framed_box("qzc-tbtn", 96.6, 24.9, "#e8b544", "#fff1c9", 5)
    framed_box("qzc-tbtn-off", 96.6, 24.9, "#6a5a3a", "#8a7a5a", 5)
    framed_box("qzfx-front-orange", 110, 100, "#5a2a0e", "#ff9a3e", 7)
    framed_box("qzfx-front-purple", 110, 100, "#3a1a4e", "#c46bff", 7)
    framed_box("qzfx-front-blue", 110, 100, "#1a2a4e", "#6a9aff", 7)
    framed_box("qzfx-back", 110, 100, "#2a2036", "#c9a45c", 7)
    framed_box("qzfx-btn-gold", 44, 26, "#e8b544", "#fff1c9", 5)
    framed_box("qzfx-btn-green", 104, 26, "#5fd07a", "#d8ffe0", 5)
    soft_disc("qzfx-glow", 60, "#ffffff", 1.6)
    soft_disc("qzfx-burst", 60, "#ffe6a0", 2.4)
    shine("qzfx-shine")


# The dye palette, swatches 1 to 24 (0 is the undyed look).
DYE_COLOURS = ["#c8102e", "#9b111e", "#ff7f50", "#e25822", "#ffbf00", "#d4af37", "#c7e83a", "#2e9b4f",
               "#00a86b", "#7fe0b0", "#30d5c8", "#bfe9f5", "#6ab8ff", "#1f4fb4", "#4b2c9a", "#9966cc",
               "#8f4fd8", "#e0309a", "#ff8fb8", "#6b3e1e", "#c0c4cc", "#f4f6fa", "#4a4e56", "#1c1c24"]


def plate(name, wdp, hdp, top, bottom, edge, radius=5, alpha=1.0):
    s = SCALE
    w, h = int(round(wdp * s)), int(round(hdp * s))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, radius * s,
                        lambda x, y: art.mix(art.hexc(top), art.hexc(bottom), y / h), alpha)
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, radius * s, 1.2 * s, art.hexc(edge))
    return cv


def dye_swatch(name, colour):
    s = SCALE
    n = int(round(30.2 * s))
    cv = art.Canvas(n, n)
    art.fill_round_rect(cv, 2, 2, n - 2, n - 2, 5 * s, lambda x, y: art.hexc("#f3e2b0"), 1.0)
    if colour is None:
        # the undyed look: a split of light and dark behind a slash
        art.fill_round_rect(cv, 3 * s, 3 * s, n - 3 * s, n - 3 * s, 4 * s,
                            lambda x, y: art.hexc("#e8e8e8") if x + y < n else art.hexc("#8a8a8a"), 1.0)
        art.line(cv, 5 * s, n - 5 * s, n - 5 * s, 5 * s, 2.2 * s, art.hexc("#c8102e"))
    else:
        c = art.hexc(colour)
        light = art.mix(c, art.hexc("#ffffff"), 0.35)
        art.fill_round_rect(cv, 3 * s, 3 * s, n - 3 * s, n - 3 * s, 4 * s,
                            lambda x, y: art.mix(light, c, y / n), 1.0)
    save(cv, name)


def dye_ring(name):
    s = SCALE
    n = int(round(30.2 * s))
    cv = art.Canvas(n, n)
    art.stroke_round_rect(cv, 1.5, 1.5, n - 1.5, n - 1.5, 6 * s, 2.6 * s, art.hexc("#ffffff"))
    art.stroke_round_rect(cv, 4, 4, n - 4, n - 4, 5 * s, 1.0 * s, art.hexc("#ffd45a"))
    save(cv, name)


def dye_scheme(name, filled):
    cv = plate(name, 172, 77, "#243349" if filled else "#1a2230", "#111824", "#c9a45c" if filled else "#5a6a80", 6)
    s = SCALE
    wells = [(9, 45, 76.9, 24), (90.9, 45, 72.1, 24)] if filled else [(90.9, 45, 72.1, 24)]
    for i, (x, y, w, h) in enumerate(wells):
        fill = "#2f7a4a" if (filled and i == 0) else "#8a6a2a"
        art.fill_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, 5 * s, lambda px, py, f=fill: art.hexc(f), 1.0)
        art.stroke_round_rect(cv, x * s, y * s, (x + w) * s, (y + h) * s, 5 * s, 1.0 * s, art.hexc("#f0d080"), 0.9)
    save(cv, name)


def dye_art():
    save(plate("praca-seg0-on", 106, 30, "#f0cc7a", "#b88a3a", "#fff1c9"), "praca-seg0-on")
    save(plate("praca-seg0-off", 106, 30, "#34465e", "#222f42", "#8a9ab0"), "praca-seg0-off")
    save(plate("praca-seg1-on", 104, 30, "#f0cc7a", "#b88a3a", "#fff1c9"), "praca-seg1-on")
    save(plate("praca-seg1-off", 104, 30, "#34465e", "#222f42", "#8a9ab0"), "praca-seg1-off")
    save(plate("praca-seg1-dis", 104, 30, "#2a2e36", "#1c2026", "#4a4e56"), "praca-seg1-dis")
    save(plate("praca-compare", 134.1, 28, "#3a5a86", "#22385a", "#9ac0f0"), "praca-compare")
    save(plate("praca-match-off", 214, 32, "#2a3446", "#1a2230", "#6a7a90"), "praca-match-off")
    save(plate("praca-match-on", 214, 32, "#2f7a4a", "#1c4a2e", "#aef0c0"), "praca-match-on")
    for i, w in ((0, 160.9), (1, 159.1)):
        save(plate("praca-ch%d-on" % i, w, 66, "#3a4a64", "#222c3e", "#ffd45a", 6), "praca-ch%d-on" % i)
        save(plate("praca-ch%d-off" % i, w, 66, "#222c3e", "#161c28", "#5a6a80", 6), "praca-ch%d-off" % i)
    dye_swatch("praca-sw0", None)
    for i, colour in enumerate(DYE_COLOURS):
        dye_swatch("praca-sw%d" % (i + 1), colour)
    dye_ring("praca-sw-ring")
    for k in range(3):
        dye_scheme("praca-scheme%d-filled" % k, True)
        dye_scheme("praca-scheme%d-empty" % k, False)
    save(plate("praca-cost", 180, 54, "#3a2c1a", "#22180c", "#c9a45c", 5), "praca-cost")
    save(plate("praca-btn-cancel", 83.3, 32, "#5a3a3a", "#3a2222", "#d09a9a", 6), "praca-btn-cancel")
    save(plate("praca-btn-go", 91.4, 32, "#e8b544", "#a8782a", "#fff1c9", 6), "praca-btn-go")


KO_CLASSIC = ((34, 10, 2), (255, 154, 42), (255, 207, 106))


def ko_art():
    os.makedirs(os.path.join(WEB, "ko"), exist_ok=True)
    themes = dict(env_art.THEMES)
    themes["classic"] = KO_CLASSIC
    env_art.THEMES["classic"] = KO_CLASSIC
    env_art.write_jpeg(os.path.join(WEB, "ko", "classic.jpg"), *env_art.ko_art("classic"))
    for name in themes:
        env_art.write_jpeg(os.path.join(WEB, "ko", name + "-card.jpg"),
                           *env_art.ko_art(name, int(128 * SCALE), int(80 * SCALE)))


BALLOON_THEMES = {
    "wood": ("#8a5a2e", "#e8c99a"), "flower": ("#3f8a4a", "#ffd0e4"), "rose": ("#8a1f3a", "#ff9ab8"),
    "metal": ("#4a5563", "#d8dee8"), "skull": ("#2a2630", "#e8e2d0"), "scythe": ("#241a38", "#b49aff"),
    "blood": ("#5a0a10", "#ff4a4a"), "vip": ("#6a4a0a", "#ffe08a"), "guild": ("#1a3a6a", "#9fd0ff"),
    "boss": ("#3a0a3a", "#ff8aff"), "cannabis": ("#1e4a1e", "#9aff8a"),
}


def balloon_strip(name, wdp, hdp, ground, light, scale):
    w, h = int(round(wdp * scale)), int(round(hdp * scale))
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0, 0, w, h, 6 * scale,
                        lambda x, y: art.mix(art.hexc(ground), art.hexc("#0a1216"), y / h), 1.0)
    # the balloon: a rounded body with its tail toward the lower left
    bx0, by0, bx1, by1 = w * 0.18, h * 0.16, w * 0.82, h * 0.7
    art.fill_round_rect(cv, bx0, by0, bx1, by1, (by1 - by0) * 0.45, lambda x, y: art.hexc(light), 0.95)
    art.stroke_round_rect(cv, bx0, by0, bx1, by1, (by1 - by0) * 0.45, 1.4 * scale, art.hexc(ground))
    art.line(cv, bx0 + (bx1 - bx0) * 0.2, by1 - 1, bx0 + (bx1 - bx0) * 0.1, h * 0.9, 3 * scale, art.hexc(light))
    for k in range(3):
        art.disc(cv, w * (0.4 + 0.1 * k), (by0 + by1) / 2, h * 0.05, art.hexc(ground), 0.8)
    save(cv, name)


def balloon_art():
    for theme, (ground, light) in BALLOON_THEMES.items():
        balloon_strip("bal-prev-" + theme, 556, 125, ground, light, 1.0)
        balloon_strip("bal-card-" + theme, 168, 38, ground, light, SCALE)
    frames = {"normal": ("#16262c", "#46666e"), "active": ("#1e3a40", "#9fe0d8"),
              "owned": ("#1a2e26", "#5aa878"), "owned-equipped": ("#2a2a14", "#e8c860")}
    for state, (fill, edge) in frames.items():
        save(plate("bal-frame-" + state, 183.7, 101.1, fill, "#0c1418", edge, 6), "bal-frame-" + state)
    save(plate("bal-btn", 172.3, 24.4, "#3a8a80", "#1e5a54", "#9fe0d8", 5), "bal-btn")
    save(plate("bal-btn-off", 172.3, 24.4, "#3a4448", "#262e30", "#6a7478", 5), "bal-btn-off")


def bloodbag_art():
    s = SCALE
    w, h = int(408 * s), int(74 * s)
    cv = art.Canvas(w, h)
    art.fill_round_rect(cv, 0, 0, w, h, 6 * s, lambda x, y: art.mix(art.hexc("#1e4a50"), art.hexc("#0a1a1e"), y / h))
    art.disc(cv, w * 0.06, h * 0.5, h * 0.26, art.hexc("#d83040"), 0.9, soft=0.2)
    art.disc(cv, w * 0.94, h * 0.5, h * 0.26, art.hexc("#3a7ae0"), 0.9, soft=0.2)
    save(cv, "bloodbag-banner")
    n = int(14 * s)
    dot = art.Canvas(n, n)
    art.disc(dot, n / 2, n / 2, n * 0.42, art.hexc("#4a9aff"), 1.0, soft=0.1)
    save(dot, "bloodbag-dot-mp")


def main():
    os.makedirs(WEB, exist_ok=True)
    wardrobe_art()
    window_frame("vframe-hmtconf", 550, 370, "#7fd0ff")
    window_frame("vframe-hmtai", 440, 420, "#ffd27a")
    totem("hd-totem-off", 160, False)
    totem("hd-totem-on", 160, True)
    totem("hd-totem-big", 191, False)
    prize_banner("alch-prize")
    formation_art()
    dye_art()
    ko_art()
    balloon_art()
    bloodbag_art()


if __name__ == "__main__":
    main()
