#!/usr/bin/env python3
"""Draws the Santidade window's images into ui/img (standard library only):
the gear (window icon and badge over the player), the three ring states of
the track, the crystal and the glow behind the gain toast's icon."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "ui", "img")
SS = 4  # supersampling per axis


def png(path, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray(b"\0")
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a <= 0:
                row += bytes(4)
            else:
                row += bytes([min(255, int(acc[0] / acc[3] + 0.5)), min(255, int(acc[1] / acc[3] + 0.5)),
                              min(255, int(acc[2] / acc[3] + 0.5)), min(255, int(a * 255 + 0.5))])
        rows.append(bytes(row))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def gear(size):
    c = size / 2.0

    def pixel(x, y):
        u, v = (x - c) / c, (y - c) / c
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        teeth = 10
        # Rounded teeth: a smooth square wave around the rim.
        tooth = 0.5 + 0.5 * math.tanh(6.0 * math.cos(teeth * ang))
        outer = 0.80 + 0.16 * tooth
        if r > outer or r < 0.26:
            return (0, 0, 0, 0)
        if r > outer - 0.05 or r < 0.31:
            return (110, 70, 18, 1.0)  # dark rim lines
        # Spokes cut out of the inner disc.
        if 0.36 < r < 0.62 and math.cos(6 * ang) > 0.55:
            return (0, 0, 0, 0)
        if 0.62 <= r <= 0.66 or 0.31 <= r <= 0.36:
            return (150, 98, 26, 1.0)
        light = 0.5 + 0.5 * (-u * 0.6 - v * 0.8) / max(r, 1e-6)
        base = mix((196, 128, 30), (255, 226, 130), light * 0.9 + 0.1 * (1 - r))
        return (*base, 1.0)
    return pixel


def ring(size, state):
    c = size / 2.0
    colours = {"on": ((255, 214, 100), (170, 110, 20), (255, 250, 210)),
               "cur": ((120, 220, 255), (30, 110, 170), (230, 250, 255)),
               "off": ((92, 82, 64), (48, 42, 32), (120, 110, 90))}
    hi, lo, gem = colours[state]

    def pixel(x, y):
        u, v = (x - c) / c, (y - c) / c
        r = math.hypot(u, v)
        if r > 0.95:
            return (0, 0, 0, 0)
        if r > 0.55:
            t = 0.5 + 0.5 * (-u - v) / max(r, 1e-6) * 0.7
            return (*mix(lo, hi, t), 1.0)
        if r > 0.45:
            return (*lo, 1.0)
        if state != "off" and r < 0.3:
            return (*gem, 1.0)
        return (0, 0, 0, 0.35 if state == "off" else 0.0)
    return pixel


def crystal(size):
    c = size / 2.0

    def pixel(x, y):
        u, v = (x - c) / c, (y - c) / c
        # A tall eight-sided gem: diamond body with a flat girdle.
        if abs(u) * 1.6 + abs(v) > 0.95 or abs(u) > 0.6:
            return (0, 0, 0, 0)
        facet = 0.5 + 0.5 * math.copysign(1, u) * (0.6 if v < 0 else -0.4)
        top = (150, 240, 255) if v < 0 else (60, 140, 230)
        base = mix((30, 70, 170), top, facet)
        if abs(abs(u) * 1.6 + abs(v) - 0.95) < 0.06 or abs(v) < 0.03:
            base = (220, 250, 255)
        return (*base, 1.0)
    return pixel


def glow(size):
    c = size / 2.0

    def pixel(x, y):
        u, v = (x - c) / c, (y - c) / c
        r = math.hypot(u, v)
        if r > 1:
            return (0, 0, 0, 0)
        rays = 0.5 + 0.5 * math.cos(8 * math.atan2(v, u))
        a = (1 - r) ** 1.4 * (0.35 + 0.65 * rays)
        return (255, 220, 120, max(0.0, min(1.0, a)))
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "sant-gear.png"), 92, 92, gear(92))
    for state in ("on", "cur", "off"):
        png(os.path.join(OUT, "sant-ring-%s.png" % state), 46, 46, ring(46, state))
    png(os.path.join(OUT, "sant-crystal.png"), 96, 96, crystal(96))
    png(os.path.join(OUT, "sant-glow.png"), 104, 104, glow(104))


if __name__ == "__main__":
    main()
