#!/usr/bin/env python3
"""Draws the NPC dialog's frames, marks and buttons, and the quest card's coin
symbols, into ui/web and ui/img (standard library only). Each frame is drawn
at twice its size in dp so it stays sharp on large screens."""
import importlib.machinery
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

ROOT = os.path.join(os.path.dirname(__file__), "..", "ui")
WEB = os.path.join(ROOT, "web")
IMG = os.path.join(ROOT, "img")
SCALE = 2
FRAME_SCALE = SCALE  # the scale of the frame being drawn, for its extra parts


def png(path, w, h, pixel):
    # The project's one PNG writer; pixel(x, y) gives an RGBA tuple.
    art.write_png(path, w, h, b"".join(bytes(pixel(x, y)) for y in range(h) for x in range(w)))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def clamp8(v):
    return max(0, min(255, int(v)))


def rounded_distance(x, y, left, top, right, bottom, radius):
    """Signed distance from the edge of a rounded box (negative inside)."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    if left + radius <= x <= right - radius or top + radius <= y <= bottom - radius:
        return max(left - x, x - right, top - y, y - bottom)
    return math.hypot(x - cx, y - cy) - radius


def grain(x, y):
    """A fixed fine texture, -1..1."""
    n = (x * 73856093) ^ (y * 19349663)
    n = (n ^ (n >> 13)) * 1274126177
    return ((n & 0xFFFF) / 32767.5) - 1.0


def frame(name, folder, w_dp, h_dp, style, pad_dp=0.0, extra=None):
    """A window frame: rounded box with a gold edge, body gradient, header
    band and corner studs; `extra` adds the layout's own parts."""
    # Twice the size in dp, but no side above 1024 pixels: the interface's
    # image pages hold nothing larger.
    global FRAME_SCALE
    scale = min(SCALE, 1024.0 / max(w_dp + 2 * pad_dp, h_dp + 2 * pad_dp))
    FRAME_SCALE = scale
    w, h = int(round((w_dp + 2 * pad_dp) * scale)), int(round((h_dp + 2 * pad_dp) * scale))
    p = pad_dp * scale
    left, top, right, bottom = p + 1, p + 1, w - p - 2, h - p - 2
    radius = style["radius"] * scale
    header = style["header"] * scale
    edge_outer, edge_inner = style["edge"]
    body_top, body_bottom = style["body"]
    head_top, head_bottom = style["head"]

    def pixel(x, y):
        d = rounded_distance(x, y, left, top, right, bottom, radius)
        if d > 1.0:
            if extra:
                c = extra(x, y, d)
                if c:
                    return c
            # a soft shadow just outside the edge
            if d < 6 * scale:
                return (0, 0, 0, clamp8(90 * (1 - d / (6 * scale))))
            return (0, 0, 0, 0)
        a = 255 if d <= 0 else clamp8(255 * (1 - d))
        depth = -d
        if depth < 2.5 * scale:  # the gold rim, lit at the top
            t = depth / (2.5 * scale)
            c = mix(edge_outer, edge_inner, abs(t - 0.4) * 1.6)
            c = mix(c, (255, 244, 200), max(0.0, 0.35 - (y - top) / (h * 1.2)))
        elif depth < 3.5 * scale:
            c = (20, 12, 6)
        elif depth < 4.3 * scale:
            c = mix(edge_inner, (40, 28, 14), 0.4)
        else:
            ly = y - top
            if ly < header:
                c = mix(head_top, head_bottom, ly / max(header, 1))
            elif ly < header + 1.2 * scale:
                c = edge_outer
            else:
                c = mix(body_top, body_bottom, (ly - header) / max(bottom - top - header, 1))
            # a faint vignette and texture
            vx = (x - (left + right) / 2) / ((right - left) / 2)
            vy = (y - (top + bottom) / 2) / ((bottom - top) / 2)
            v = 1 - 0.22 * min(1.0, (vx * vx + vy * vy) * 0.6)
            c = tuple(clamp8(ch * v) for ch in c)
        if extra:
            over = extra(x, y, d)
            if over:
                oa = over[3] / 255
                c = tuple(int(c[i] * (1 - oa) + over[i] * oa) for i in range(3))
        # corner studs
        for sx, sy in ((left + 9 * scale, top + 9 * scale), (right - 9 * scale, top + 9 * scale),
                       (left + 9 * scale, bottom - 9 * scale), (right - 9 * scale, bottom - 9 * scale)):
            r = abs(x - sx) + abs(y - sy)
            if r < 3.2 * scale:
                c = mix((255, 236, 170), (150, 100, 40), r / (3.2 * scale))
        return (c[0], c[1], c[2], a)

    png(os.path.join(folder, name + ".png"), w, h, pixel)


WARM = {"radius": 12, "header": 30, "edge": ((236, 196, 110), (140, 96, 40)),
        "body": ((52, 38, 22), (24, 16, 9)), "head": ((96, 66, 30), (58, 38, 16))}
TELE = {"radius": 14, "header": 30, "edge": ((226, 190, 110), (120, 90, 44)),
        "body": ((22, 34, 48), (10, 16, 24)), "head": ((40, 58, 78), (20, 30, 42))}
GROVE = {"radius": 12, "header": 0, "edge": ((214, 190, 110), (96, 78, 36)),
         "body": ((40, 56, 30), (20, 30, 14)), "head": ((40, 56, 30), (40, 56, 30))}


def title_gem(cx_dp, cy_dp, colour):
    """A diamond gem on the header band."""
    def extra(x, y, d):
        if d > 0:
            return None
        r = abs(x - cx_dp * FRAME_SCALE) / (10 * FRAME_SCALE) + abs(y - cy_dp * FRAME_SCALE) / (7 * FRAME_SCALE)
        if r < 1:
            return mix((255, 255, 255), colour, r * 1.2) + (255,)
        return None
    return extra


def plant_extra(x, y, d):
    """The compact list's own parts: the close mark in the top-right corner,
    the list's recessed well and the left column's panel (pad 24 dp)."""
    p = 24 * FRAME_SCALE
    # close mark over window (380..405, 0..24)
    cx, cy = p + 392.5 * FRAME_SCALE, p + 12 * FRAME_SCALE
    u, v = (x - cx) / FRAME_SCALE, (y - cy) / FRAME_SCALE
    rr = math.hypot(u, v)
    if rr < 9.5:
        if (abs(u - v) < 1.6 or abs(u + v) < 1.6) and rr < 5.5:
            return (255, 244, 220, 255)
        if rr > 8.3:
            return (232, 196, 110, 255)
        return mix((168, 74, 48), (98, 34, 20), (v + 9) / 18) + (255,)
    if d > 0:
        return None
    # list well behind "tgrid" (91..395.1, 45.1..237.5)
    wx0, wy0, wx1, wy1 = p + 88 * FRAME_SCALE, p + 42 * FRAME_SCALE, p + 398 * FRAME_SCALE, p + 240.5 * FRAME_SCALE
    wd = rounded_distance(x, y, wx0, wy0, wx1, wy1, 7 * FRAME_SCALE)
    if wd <= 0:
        if wd > -1.2 * FRAME_SCALE:
            return (180, 150, 80, 255)
        return (10, 16, 8, 170)
    # left column panel under the face, caption and speech
    lx0, ly0, lx1, ly1 = p + 5 * FRAME_SCALE, p + 6 * FRAME_SCALE, p + 85 * FRAME_SCALE, p + 240.5 * FRAME_SCALE
    ld = rounded_distance(x, y, lx0, ly0, lx1, ly1, 7 * FRAME_SCALE)
    if ld <= 0:
        if ld > -1.0 * FRAME_SCALE:
            return (150, 124, 66, 255)
        return (14, 20, 10, 120)
    # leaves along the bottom band
    if y > p + 252 * FRAME_SCALE and y < p + 290 * FRAME_SCALE:
        k = ((x / FRAME_SCALE) % 28) - 14
        ly = (y / FRAME_SCALE) - (24 + 271)
        if (k / 10) ** 2 + (ly / 5) ** 2 < 1:
            return mix((120, 180, 80), (60, 110, 40), (k + 14) / 28) + (200,)
    return None


def tele_extra(x, y, d):
    """The teleport window's starry sky behind the left column."""
    if d > -5 * FRAME_SCALE:
        return None
    ux, uy = x / FRAME_SCALE, y / FRAME_SCALE
    if 34 < uy < 392 and 6 < ux < 184:
        n = grain(int(ux / 2), int(uy / 2))
        fade = min(1.0, (184 - ux) / 40)
        if n > 0.994:
            return (230, 236, 255, clamp8(170 * fade))
    return None


def row_image():
    w, h = int(round(301.2 * SCALE)), int(round(31.1 * SCALE))

    def pixel(x, y):
        d = rounded_distance(x, y, 0.5, 0.5, w - 1.5, h - 1.5, 7 * SCALE)
        if d > 1:
            return (0, 0, 0, 0)
        a = 255 if d <= 0 else clamp8(255 * (1 - d))
        if -d < 1.4 * SCALE:
            c = (206, 176, 96)
        else:
            c = mix((74, 96, 48), (34, 48, 22), y / h)
            c = mix(c, (255, 240, 180), max(0.0, 0.18 - y / h))
        return c + (a,)

    png(os.path.join(WEB, "npc-teleport-row.png"), w, h, pixel)


def round_icon(path, size_dp, painter):
    n = int(round(size_dp * SCALE))

    def pixel(x, y):
        u = (x + 0.5) / n * 2 - 1
        v = (y + 0.5) / n * 2 - 1
        return painter(u, v)

    png(path, n, n, pixel)


def close_button(u, v):
    r = math.hypot(u, v)
    if r > 0.9:
        return (0, 0, 0, 0) if r > 0.96 else (60, 30, 10, 160)
    if r > 0.78:
        return mix((255, 226, 140), (150, 100, 40), (v + 1) / 2) + (255,)
    if (abs(u - v) < 0.13 or abs(u + v) < 0.13) and r < 0.48:
        return (255, 246, 226, 255)
    return mix((196, 84, 54), (104, 34, 20), (v + 1) / 2) + (255,)


def ring(u, v):
    r = math.hypot(u, v)
    ang = math.atan2(v, u)
    if 0.86 < r < 0.98:
        glow = 0.5 + 0.5 * math.cos(ang * 6)
        return mix((150, 110, 44), (255, 226, 140), glow) + (255,)
    if 0.80 < r <= 0.86:
        return (40, 28, 12, 220)
    if 0.98 <= r < 1.0:
        return (40, 28, 12, 160)
    for k in range(8):  # eight small runes on the ring
        a = k * math.pi / 4
        if math.hypot(u - 0.92 * math.cos(a), v - 0.92 * math.sin(a)) < 0.05:
            return (120, 220, 255, 255)
    return (0, 0, 0, 0)


def portal(u, v):
    r = math.hypot(u, v)
    if r > 0.95:
        return (0, 0, 0, 0)
    ang = math.atan2(v, u)
    swirl = 0.5 + 0.5 * math.sin(ang * 3 + r * 9)
    if r > 0.8:
        return mix((200, 170, 90), (110, 80, 30), (v + 1) / 2) + (255,)
    c = mix((40, 120, 220), (150, 230, 255), swirl * (1 - r))
    c = mix(c, (255, 255, 255), max(0.0, 0.5 - r) * 1.4)
    return c + (255,)


def portal_ring(u, v):
    # The map portal's pulsing ring: a soft band of blue light with a
    # brighter swirl, transparent inside and out.
    r = math.hypot(u, v)
    band = math.exp(-((r - 0.78) / 0.09) ** 2)
    if band < 0.02:
        return (0, 0, 0, 0)
    ang = math.atan2(v, u)
    swirl = 0.5 + 0.5 * math.sin(ang * 5 + r * 12)
    c = mix((60, 130, 255), (190, 240, 255), swirl * band)
    return c + (clamp8(255 * band * (0.7 + 0.3 * swirl)),)


def coin(inner_top, inner_bottom, rim, mark):
    def paint(u, v):
        r = math.hypot(u, v)
        if r > 0.95:
            return (0, 0, 0, 0)
        if r > 0.72:
            return mix(rim, (60, 40, 10), (v + 1) / 2.4) + (255,)
        if mark(u, v):
            return mix(rim, (255, 255, 255), 0.3) + (255,)
        return mix(inner_top, inner_bottom, (v + 1) / 2) + (255,)
    return paint


def state_mark(path, w_dp, colour, glyph):
    w, h = int(w_dp * SCALE), int(18 * SCALE)

    def pixel(x, y):
        u = (x + 0.5) / w * 2 - 1
        v = (y + 0.5) / h * 2 - 1
        if glyph(u, v):
            return colour + (255,)
        # a thin dark outline around the glyph
        for du, dv in ((0.18, 0), (-0.18, 0), (0, 0.12), (0, -0.12)):
            if glyph(u + du, v + dv):
                return (20, 10, 0, 230)
        return (0, 0, 0, 0)

    png(path, w, h, pixel)


def main():
    os.makedirs(WEB, exist_ok=True)
    os.makedirs(IMG, exist_ok=True)
    frame("vframe-npcdlg", WEB, 298, 424, WARM, extra=title_gem(149, 16, (230, 80, 60)))
    frame("vframe-npcquest", WEB, 508, 380, WARM, extra=title_gem(254, 16, (80, 200, 120)))
    frame("vframe-tele", WEB, 540, 400, TELE, extra=tele_extra)
    frame("npc-teleport", WEB, 405.5, 297.5, GROVE, pad_dp=24, extra=plant_extra)
    row_image()
    round_icon(os.path.join(IMG, "btn-close.png"), 30, close_button)
    round_icon(os.path.join(IMG, "tele-ring.png"), 112, ring)
    round_icon(os.path.join(IMG, "tele-portal.png"), 30, portal)
    round_icon(os.path.join(IMG, "portal-toca.png"), 90, portal_ring)
    # quest state marks: ! grey (too low), ! gold (can accept), ? grey (running), ? gold (hand in)
    def bang(u, v):
        return (abs(u) < 0.34 and -0.85 < v < 0.35) or math.hypot(u / 1.4, (v - 0.7) * 1.1) < 0.2
    def ask(u, v):
        r = math.hypot(u * 0.95, (v + 0.35) * 1.35)
        arc = 0.42 < r < 0.78 and not (v > -0.35 and u < 0)
        stem = abs(u) < 0.2 and -0.1 < v < 0.38
        return arc or stem or math.hypot(u / 1.3, (v - 0.72) * 1.1) < 0.2
    state_mark(os.path.join(IMG, "quest-state-101.png"), 12, (150, 150, 150), bang)
    state_mark(os.path.join(IMG, "quest-state-102.png"), 12, (255, 214, 70), bang)
    state_mark(os.path.join(IMG, "quest-state-103.png"), 14, (170, 170, 170), ask)
    state_mark(os.path.join(IMG, "quest-state-104.png"), 14, (255, 214, 70), ask)
    # the quest card's money symbols
    round_icon(os.path.join(WEB, "npc-quest-coin-gold.png"), 11,
               coin((255, 228, 120), (200, 140, 30), (236, 180, 50), lambda u, v: abs(u) < 0.14 and abs(v) < 0.45))
    round_icon(os.path.join(WEB, "npc-hub-sym-prata.png"), 12,
               coin((236, 240, 246), (150, 160, 176), (200, 206, 216), lambda u, v: abs(u) < 0.14 and abs(v) < 0.45))
    w, h = 8 * SCALE, 11 * SCALE
    ouro = coin((255, 228, 120), (200, 140, 30), (236, 180, 50), lambda u, v: abs(u) < 0.16 and abs(v) < 0.45)

    def ouro_pixel(x, y):
        u = ((x + 0.5) / w * 2 - 1)
        v = ((y + 0.5) / h * 2 - 1)
        return ouro(u * 0.95, v * 0.95)

    png(os.path.join(WEB, "npc-hub-sym-ouro.png"), w, h, ouro_pixel)


if __name__ == "__main__":
    main()
