#!/usr/bin/env python3
"""Writes the surface textures of content/textures/ (PNG, RGBA).

Every texture tiles seamlessly and is a *detail* texture: its colour is
centred on mid grey (the game doubles it and multiplies it by the surface's
own colour, so a room keeps the colour its designer gave it), and its alpha
is a height map the shader turns into a little relief (grout lines sink,
planks part, the weave of a fabric stands up).

Re-run after editing:  python3 tools/texgen/texgen.py
The same seed always gives the same files, so the PNGs only change when
this generator does.
"""
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "textures")
SIZE = 128


# ---- tileable noise ------------------------------------------------------------

class Noise:
    """Value noise on a grid of `cells` per side that wraps around, so its
    picture tiles; fbm adds octaves of it."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.grids = {}

    def grid(self, cells):
        if cells not in self.grids:
            self.grids[cells] = [[self.rng.random() for _ in range(cells)] for _ in range(cells)]
        return self.grids[cells]

    def value(self, u, v, cells):
        g = self.grid(cells)
        x, y = u * cells, v * cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = g[y0 % cells][x0 % cells]
        b = g[y0 % cells][(x0 + 1) % cells]
        c = g[(y0 + 1) % cells][x0 % cells]
        d = g[(y0 + 1) % cells][(x0 + 1) % cells]
        top = a + (b - a) * sx
        bottom = c + (d - c) * sx
        return top + (bottom - top) * sy

    def fbm(self, u, v, cells, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.value(u, v, cells) * amp
            norm += amp
            amp *= 0.5
            cells *= 2
        return total / norm


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# ---- the textures: each returns ((r, g, b), height) for (u, v) in [0, 1) ------

def wood_planks(n):
    """Four planks across, each with its own tone and staggered end joints."""
    rng = random.Random(11)
    tones = [rng.uniform(0.8, 1.15) for _ in range(4)]
    joints = [rng.random() for _ in range(4)]

    def texel(u, v):
        row = int(v * 4) % 4
        fv = v * 4 - int(v * 4)
        along = (u + joints[row]) % 1.0
        grain = n.fbm(along * 0.25 + row * 0.37, fv * 2.0, 8, 4)
        rings = 0.5 + 0.5 * math.sin((fv * 3 + grain * 6) * math.pi * 2)
        tone = tones[row] * (0.86 + 0.14 * rings) * (0.9 + 0.2 * grain)
        seam = smoothstep(0.0, 0.04, fv) * smoothstep(1.0, 0.96, fv)
        end = smoothstep(0.0, 0.01, along) * smoothstep(1.0, 0.99, along)
        edge = min(seam, end)
        c = tone * (0.55 + 0.45 * edge)
        return (c * 1.04, c, c * 0.94), 0.3 + 0.5 * edge + 0.2 * rings * edge

    return texel


def wood_grain(n):
    """Solid wood for furniture: long grain without joints."""
    def texel(u, v):
        grain = n.fbm(u * 0.5, v * 2.0, 8, 4)
        rings = 0.5 + 0.5 * math.sin((v * 6 + grain * 5) * math.pi * 2)
        c = (0.88 + 0.12 * rings) * (0.92 + 0.16 * grain)
        return (c * 1.03, c, c * 0.95), 0.4 + 0.3 * rings + 0.3 * grain

    return texel


def parquet(n):
    """Basket weave: squares of three strips, turned a quarter in turn."""
    def texel(u, v):
        cx, cy = int(u * 4), int(v * 4)
        fx, fy = u * 4 - cx, v * 4 - cy
        across, along = (fx, fy) if (cx + cy) % 2 == 0 else (fy, fx)
        strip = int(across * 3)
        fs = across * 3 - strip
        key = (cx * 7 + cy * 13 + strip * 5) % 11
        tone = 0.82 + 0.04 * key
        grain = n.fbm(along * 0.5 + key * 0.13, fs * 0.3 + strip, 8, 3)
        edge = smoothstep(0.0, 0.08, fs) * smoothstep(1.0, 0.92, fs)
        edge = min(edge, smoothstep(0.0, 0.02, fx) * smoothstep(1.0, 0.98, fx),
                   smoothstep(0.0, 0.02, fy) * smoothstep(1.0, 0.98, fy))
        c = tone * (0.85 + 0.3 * grain) * (0.6 + 0.4 * edge)
        return (c * 1.05, c, c * 0.92), 0.3 + 0.6 * edge

    return texel


def tiles(n):
    """Square tiles, four across, in pale grout."""
    def texel(u, v):
        cx, cy = int(u * 4), int(v * 4)
        fx, fy = u * 4 - cx, v * 4 - cy
        grout = min(smoothstep(0.0, 0.035, fx), smoothstep(1.0, 0.965, fx),
                    smoothstep(0.0, 0.035, fy), smoothstep(1.0, 0.965, fy))
        tone = 0.95 + 0.1 * ((cx * 5 + cy * 3) % 4) / 3
        cloud = n.fbm(u, v, 4, 3)
        c = tone * (0.92 + 0.12 * cloud)
        c = c * grout + 0.78 * (1 - grout)
        return (c, c, c), 0.2 + 0.8 * grout

    return texel


def carpet(n):
    """Short pile: fine speckle over soft patches."""
    def texel(u, v):
        fine = n.fbm(u, v, 64, 2)
        patch = n.fbm(u, v, 4, 3)
        c = 0.85 + 0.3 * fine + 0.12 * (patch - 0.5)
        return (c, c, c), fine

    return texel


def wallpaper(n):
    """Pale stripes with a small diamond in every other one."""
    def texel(u, v):
        stripe = int(u * 8)
        fx = u * 8 - stripe
        fy = (v * 8 + (stripe % 2) * 0.5) % 1.0
        base = 1.02 if stripe % 2 == 0 else 0.94
        diamond = abs(fx - 0.5) + abs(fy - 0.5)
        motif = 1 - smoothstep(0.16, 0.2, diamond) if stripe % 2 == 1 else 0.0
        paper = n.fbm(u, v, 16, 2)
        c = base * (0.96 + 0.08 * paper) - 0.1 * motif
        return (c * 1.01, c, c * 0.98), 0.5 + 0.3 * motif + 0.2 * paper

    return texel


def plaster(n):
    """Troweled plaster: soft, large blotches."""
    def texel(u, v):
        h = n.fbm(u, v, 4, 5)
        c = 0.92 + 0.16 * h
        return (c, c, c), h

    return texel


def marble(n):
    """Pale stone with soft grey veins that wander (the sine's argument
    whole turns across the tile, so the veins tile too)."""
    def texel(u, v):
        turb = n.fbm(u, v, 4, 4)
        vein = abs(math.sin((u + v + turb * 1.2) * math.pi * 2))
        vein = smoothstep(0.0, 0.35, vein)
        cloud = n.fbm(u, v, 8, 3)
        c = (0.94 + 0.1 * cloud) * (0.78 + 0.22 * vein)
        return (c, c * 0.99, c * 0.98), 0.6 + 0.2 * vein + 0.2 * cloud

    return texel


def brushed_metal(n):
    """Fine streaks along u."""
    def texel(u, v):
        streak = n.fbm(u * 0.0 + 0.5, v, 64, 3) * 0.6 + n.fbm(u, v, 8, 2) * 0.4
        c = 0.9 + 0.2 * streak
        return (c * 0.99, c, c * 1.02), streak

    return texel


def glass(n):
    """Almost flat, with faint wavy streaks."""
    def texel(u, v):
        w = n.fbm(u, v, 4, 2)
        c = 0.97 + 0.06 * w
        return (c, c, c), w

    return texel


def fabric(n):
    """Plain weave: threads over and under."""
    def texel(u, v):
        x, y = u * 48, v * 48
        over = (int(x) + int(y)) % 2
        fx, fy = x - int(x), y - int(y)
        thread = math.sin(fx * math.pi) if over else math.sin(fy * math.pi)
        slub = n.fbm(u, v, 16, 2)
        c = 0.86 + 0.16 * thread + 0.08 * (slub - 0.5)
        return (c, c, c), thread

    return texel


# Name: (maker, seed, contrast). The contrast (0..1) says how far the
# picture strays from mid grey: floors show their pattern, walls stay calm.
TEXTURES = {
    "wood_planks": (wood_planks, 1, 0.7),
    "wood_grain": (wood_grain, 11, 0.8),
    "parquet": (parquet, 2, 0.45),
    "tiles": (tiles, 3, 0.8),
    "carpet": (carpet, 4, 0.8),
    "wallpaper": (wallpaper, 5, 0.55),
    "plaster": (plaster, 6, 0.6),
    "marble": (marble, 7, 0.8),
    "brushed_metal": (brushed_metal, 8, 0.7),
    "glass": (glass, 9, 0.5),
    "fabric": (fabric, 10, 0.7),
}


# ---- output --------------------------------------------------------------------

def render(texel, contrast=1.0, size=SIZE):
    """The texture's pixels, each channel scaled so its mean is mid grey,
    then drawn towards it by `contrast`."""
    colours, heights = [], []
    for y in range(size):
        for x in range(size):
            (r, g, b), h = texel((x + 0.5) / size, (y + 0.5) / size)
            colours.append((r, g, b))
            heights.append(clamp(h))
    means = [sum(c[k] for c in colours) / len(colours) for k in range(3)]
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter type: none
        for x in range(size):
            i = y * size + x
            for k in range(3):
                c = 0.5 + (colours[i][k] / means[k] * 0.5 - 0.5) * contrast
                row.append(int(round(clamp(c) * 255)))
            row.append(int(round(heights[i] * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for name in names or TEXTURES:
        if name not in TEXTURES:
            sys.exit(f"texgen: no texture named {name!r} (known: {', '.join(TEXTURES)})")
        make, seed, contrast = TEXTURES[name]
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(png(SIZE, SIZE, render(make(Noise(seed)), contrast)))
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main(sys.argv[1:])
