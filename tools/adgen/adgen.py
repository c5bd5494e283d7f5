#!/usr/bin/env python3
"""Makes the house ads: a picture per promotion (content/icons/house_*.png)
and the catalogue of their texts (content/ads/house_ads.json).

Run from anywhere:  python3 tools/adgen/adgen.py
The pictures are drawn here from simple shapes, so the script needs nothing
beyond Python itself."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = 160


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def draw(shapes, sky, ground):
    """shapes: list of (signed distance function of (x, y) in -1..1 with y up, colour)."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            x = (px + 0.5) / SIZE * 2 - 1
            y = 1 - (py + 0.5) / SIZE * 2
            # a round badge with a two-tone sky
            r = math.hypot(x, y)
            edge = max(0.0, min(1.0, (0.98 - r) * SIZE / 2))
            t = (y + 1) / 2
            c = [sky[i] * t + ground[i] * (1 - t) for i in range(3)]
            for sdf, colour in shapes:
                cover = max(0.0, min(1.0, 0.5 - sdf(x, y) * SIZE / 2))
                c = [c[i] * (1 - cover) + colour[i] * cover for i in range(3)]
            row += [int(c[0]), int(c[1]), int(c[2]), int(255 * edge)]
        rows.append(row)
    return rows


def box(cx, cy, hw, hh):
    return lambda x, y: max(abs(x - cx) - hw, abs(y - cy) - hh)


def tri(cx, base, half, top):
    # an isosceles roof from base to top
    def f(x, y):
        if y < base:
            return base - y
        h = top - base
        w = half * (1 - (y - base) / h)
        return max(abs(x - cx) - w, y - top) if y <= top else y - top
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def windows(x0, y0, cols, rows, w, h, gx, gy):
    fs = [box(x0 + i * gx, y0 + j * gy, w, h) for i in range(cols) for j in range(rows)]
    return union(*fs)


DARK = (24, 28, 44)
LIT = (255, 214, 90)
GOLD = (255, 221, 35)

PICTURES = {
    "house_flat": ([(union(box(0, -0.25, 0.5, 0.45), tri(0, 0.2, 0.62, 0.62)), DARK),
                    (windows(-0.28, -0.05, 3, 2, 0.08, 0.09, 0.28, -0.3), LIT),
                    (box(0, -0.58, 0.1, 0.12), (120, 80, 50))], hexrgb("#3B5BA5"), hexrgb("#1C2541")),
    "house_shop": ([(box(0, -0.3, 0.62, 0.4), DARK),
                    (box(0, 0.16, 0.7, 0.08), (200, 60, 90)),
                    (box(-0.25, -0.33, 0.25, 0.2), (120, 200, 255)),
                    (circle(-0.25, -0.33, 0.07), GOLD),
                    (box(0.38, -0.45, 0.12, 0.25), (90, 60, 40))], hexrgb("#B0457D"), hexrgb("#3A1530")),
    "house_bank": ([(tri(0, 0.18, 0.72, 0.55), DARK),
                    (box(0, 0.14, 0.7, 0.05), DARK),
                    (union(*[box(-0.5 + i * 0.25, -0.25, 0.06, 0.36) for i in range(5)]), (230, 230, 235)),
                    (box(0, -0.66, 0.72, 0.06), DARK),
                    (circle(0, 0.33, 0.09), GOLD)], hexrgb("#2E8B57"), hexrgb("#0F2E22")),
    "house_tip": ([(circle(0, 0.1, 0.42), (250, 250, 250)),
                   (circle(0, 0.1, 0.2), DARK),
                   (circle(0.07, 0.17, 0.06), (250, 250, 250)),
                   (box(0, -0.5, 0.5, 0.05), GOLD)], hexrgb("#C77D1A"), hexrgb("#4A2A05")),
}

CREATIVES = [
    {"id": "flat", "image": "house_flat", "color": "#1C2541",
     # a promotion, not news: the same card shows in every building, the Flat included
     "headline": "An easy first job", "body": "The Flat: sneak past a sleepy owner and pocket the cash in every drawer.",
     "action": "Play the Flat"},
    {"id": "shop", "image": "house_shop", "color": "#3A1530",
     "headline": "Jewels after closing", "body": "The jewellery shop keeps its rings in the back. Cameras watch the front.",
     "action": "Case the shop"},
    {"id": "bank", "image": "house_bank", "color": "#0F2E22",
     "headline": "Crack the Bank", "body": "Four guards, three cameras, one vault. Bring a crowbar.",
     "action": "Plan the heist"},
    {"id": "tip-crouch", "image": "house_tip", "color": "#4A2A05",
     "headline": "Tip: crouch to hide", "body": "Crouched in the shadows you are harder to see. Guards look for movement.",
     "action": "Got it"},
    {"id": "tip-golden", "image": "house_tip", "color": "#4A2A05",
     "headline": "Tip: golden loot", "body": "Golden items are worth far more. Watch a short video to take one.",
     "action": "Got it"},
]


def main():
    for name, (shapes, sky, ground) in PICTURES.items():
        out = os.path.join(ROOT, "content", "icons", name + ".png")
        png(out, draw(shapes, sky, ground))
        print("wrote", os.path.relpath(out, ROOT))
    out = os.path.join(ROOT, "content", "ads", "house_ads.json")
    with open(out, "w") as f:
        json.dump({"creatives": CREATIVES}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
