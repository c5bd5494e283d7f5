"""Shapes for the props, as (positions, normals, indices) triples with their
triangles wound counter-clockwise about their normals. Boxes, cylinders and
ellipsoids come from the character generator; the rest are made here."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "modelgen"))
import modelgen  # noqa: E402

box = modelgen.box
ellipsoid = modelgen.ellipsoid
fix_winding = modelgen.fix_winding


def cylinder(center, radius, length, axis="y", segments=12):
    return fix_winding(modelgen.cylinder(center, radius, length, axis=axis, segments=segments))


def torus(center, radius, tube, segments=20, sides=8, axis="z"):
    """A ring around `axis` (a finger ring standing up faces along z)."""
    pos, nor, idx = [], [], []
    cx, cy, cz = center
    for i in range(segments + 1):
        u = 2 * math.pi * i / segments
        for j in range(sides + 1):
            v = 2 * math.pi * j / sides
            ring = (math.cos(u), math.sin(u))
            n = (ring[0] * math.cos(v), ring[1] * math.cos(v), math.sin(v))
            p = ((radius + tube * math.cos(v)) * ring[0], (radius + tube * math.cos(v)) * ring[1], tube * math.sin(v))
            if axis == "y":
                n, p = (n[0], n[2], n[1]), (p[0], p[2], p[1])
            pos.append((cx + p[0], cy + p[1], cz + p[2]))
            nor.append(n)
    row = sides + 1
    for i in range(segments):
        for j in range(sides):
            a, b, c, d = i * row + j, i * row + j + 1, (i + 1) * row + j, (i + 1) * row + j + 1
            idx += [a, c, d, a, d, b]
    return fix_winding((pos, nor, idx))


def gem(center, radius, height, facets=8):
    """A cut stone: a flat table on top, a crown and a pointed pavilion, each
    facet flat so that it flashes as it turns to the light."""
    cx, cy, cz = center
    girdle = [(cx + radius * math.cos(2 * math.pi * k / facets), cy, cz + radius * math.sin(2 * math.pi * k / facets))
              for k in range(facets)]
    table = [(cx + 0.55 * radius * math.cos(2 * math.pi * (k + 0.5) / facets), cy + 0.3 * height,
              cz + 0.55 * radius * math.sin(2 * math.pi * (k + 0.5) / facets)) for k in range(facets)]
    tip = (cx, cy - 0.7 * height, cz)
    tris = []
    for k in range(facets):
        a, b = girdle[k], girdle[(k + 1) % facets]
        ta, tb = table[(k - 1) % facets], table[k]
        tris += [(a, b, tb), (a, tb, ta), (b, a, tip)]
    top = (cx, cy + 0.3 * height, cz)
    for k in range(facets):
        tris.append((table[k], table[(k + 1) % facets], top))
    return flat(tris, (cx, cy, cz))


def flat(triangles, inside):
    """Flat-shaded triangles, each facing away from the point `inside`."""
    pos, nor, idx = [], [], []
    for tri in triangles:
        a, b, c = tri
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        centre = [(a[i] + b[i] + c[i]) / 3 for i in range(3)]
        if sum(n[i] * (centre[i] - inside[i]) for i in range(3)) < 0:
            b, c = c, b
            n = [-v for v in n]
        ln = math.sqrt(sum(v * v for v in n)) or 1
        n = tuple(v / ln for v in n)
        base = len(pos)
        pos += [a, b, c]
        nor += [n, n, n]
        idx += [base, base + 1, base + 2]
    return pos, nor, idx


def prism(bottom, top, y0, y1):
    """A block whose bottom rectangle (x0, z0, x1, z1) at y0 narrows or widens
    to `top` at y1: a gold bar, a lamp shade's side, a pot."""
    bx0, bz0, bx1, bz1 = bottom
    tx0, tz0, tx1, tz1 = top
    b = [(bx0, y0, bz0), (bx1, y0, bz0), (bx1, y0, bz1), (bx0, y0, bz1)]
    t = [(tx0, y1, tz0), (tx1, y1, tz0), (tx1, y1, tz1), (tx0, y1, tz1)]
    inside = ((bx0 + bx1 + tx0 + tx1) / 4, (y0 + y1) / 2, (bz0 + bz1 + tz0 + tz1) / 4)
    tris = [(b[0], b[1], b[2]), (b[0], b[2], b[3]), (t[0], t[1], t[2]), (t[0], t[2], t[3])]
    for k in range(4):
        n = (k + 1) % 4
        tris += [(b[k], b[n], t[n]), (b[k], t[n], t[k])]
    return flat(tris, inside)


def cone(center, bottom_radius, top_radius, height, segments=16):
    """A truncated cone standing on `center` (a lamp shade, a pot), open at neither end."""
    cx, cy, cz = center
    tris = []
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        p = lambda r, a, y: (cx + r * math.cos(a), cy + y, cz + r * math.sin(a))
        b0, b1, t0, t1 = p(bottom_radius, a0, 0), p(bottom_radius, a1, 0), p(top_radius, a0, height), p(top_radius, a1, height)
        tris += [(b0, b1, t1), (b0, t1, t0)]
        tris += [(p(0, 0, height), t0, t1), (p(0, 0, 0), b1, b0)]
    return flat(tris, (cx, cy + height / 2, cz))
