#!/usr/bin/env python3
"""Draws the money icons of the quest detail card into ui/web (standard library only).

npc-quest-coin-gold.png  bound gold: a round gold coin with a raised rim and a star
npc-hub-sym-ouro.png     gold: a tall gold ingot-like symbol with a vertical bar
npc-hub-sym-prata.png    silver: a silver coin seen slightly from the side with a crescent
Drawn at four times their size in dp so they stay sharp on large screens.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "ui", "web")
SCALE = 4
SUB = 4  # samples per pixel side, for smooth edges


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def supersample(w, h, shade):
    """shade(u, v) -> (r, g, b, a) with u, v in 0..1 over the image; averaged per pixel."""

    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SUB):
            for sx in range(SUB):
                u = (x + (sx + 0.5) / SUB) / w
                v = (y + (sy + 0.5) / SUB) / h
                r, g, b, a = shade(u, v)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
        n = SUB * SUB
        alpha = acc[3] / n
        if alpha <= 0:
            return (0, 0, 0, 0)
        return (int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(round(alpha * 255)))

    return pixel


def star(px, py, r_out, r_in):
    """Inside a five-point star centred at 0 (y up is negative)."""
    ang = math.atan2(px, -py)
    r = math.hypot(px, py)
    sector = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = r_in + (r_out - r_in) * abs(1 - 2 * sector)
    return r < edge


def coin_gold(u, v):
    x, y = (u - 0.5) * 2, (v - 0.5) * 2
    r = math.hypot(x, y)
    if r > 0.96:
        return (0, 0, 0, 0)
    if r > 0.86:  # dark outline
        return (110, 66, 8, 1.0)
    if r > 0.72:  # rim, lit from the top left
        t = (x + y) * 0.5 + 0.5
        return mix((255, 236, 140), (200, 130, 20), t) + (1.0,)
    if star(x, y, 0.52, 0.22):
        return (255, 250, 210, 1.0)
    t = math.hypot(x + 0.3, y + 0.3) / 1.2
    return mix((255, 214, 70), (214, 150, 24), t) + (1.0,)


def sym_ouro(u, v):
    x, y = (u - 0.5) * 2, (v - 0.5) * 2
    # A rounded upright oval with a bar through it: the gold sign.
    inside = (x / 0.92) ** 2 + (y / 0.8) ** 2
    bar = abs(x) < 0.16 and abs(y) < 0.98
    if inside > 1.0 and not bar:
        return (0, 0, 0, 0)
    if bar:
        return mix((255, 248, 200), (232, 170, 30), (y + 1) / 2) + (1.0,)
    if inside > 0.72:
        return (120, 72, 6, 1.0)
    return mix((255, 226, 96), (214, 140, 16), (y + 1) / 2) + (1.0,)


def sym_prata(u, v):
    x, y = (u - 0.5) * 2, (v - 0.5) * 2
    r = math.hypot(x / 0.96, y / 0.9)
    if r > 1.0:
        return (0, 0, 0, 0)
    if r > 0.86:
        return (70, 78, 92, 1.0)
    # A crescent cut into the face tells silver apart from gold at a glance.
    if math.hypot(x + 0.1, y) < 0.5 and math.hypot(x - 0.12, y - 0.06) > 0.42:
        return (96, 106, 124, 1.0)
    t = math.hypot(x + 0.35, y + 0.35) / 1.3
    return mix((250, 252, 255), (150, 160, 178), t) + (1.0,)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, w, h, shade in (
        ("npc-quest-coin-gold.png", 11, 11, coin_gold),
        ("npc-hub-sym-ouro.png", 8, 11, sym_ouro),
        ("npc-hub-sym-prata.png", 10, 12, sym_prata),
    ):
        pw, ph = w * SCALE, h * SCALE
        png(os.path.join(OUT, name), pw, ph, supersample(pw, ph, shade))


if __name__ == "__main__":
    main()
