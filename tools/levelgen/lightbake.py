"""Bakes the light of a building's floors, walls and ceiling into lightmaps.

For each room's floor, and for the ceiling over the whole building, a small
RGBA picture (content/textures/baked/<building>_<object>.png) spans the
object's box in x and z; for each piece of wall, its two faces side by
side (see bake_wall). The object's MeshRenderer then names it as its
`lightmap`, and the game lights it from the picture instead of its lamps.
Per texel:
  - rgb: the light of the building's lamps at half scale, each lamp fading
    as the game's shader fades it (to nothing at its range) and blocked by
    the solid things between it and the spot, so furniture casts soft-edged
    shadows; the ceiling gets the light bounced off the floor below it.
  - alpha: how open the spot is to the room's ambient light. On floors
    and ceilings each box
    standing nearby closes the part of the sky it covers (its height's
    elevation angle over the part of the horizon it spans), so the feet of
    walls and furniture and the corners of rooms darken while doorways,
    which have no wall, stay bright. Walls darken along the floor and
    the ceiling.
Pure Python and deterministic: the same building gives the same files.
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "texgen"))
import texgen  # noqa: E402  (its PNG writer)
OUT = os.path.join(ROOT, "content", "textures", "baked")
TEXELS_PER_UNIT = 5
CEILING_Y = 3.0
AO_REACH = 1.6      # boxes farther than this from a spot do not shade it
MIN_OPEN = 0.3      # even under a bed some light gets in
FLOOR_ALBEDO = 0.9  # of the light the floor sends back up to the ceiling
# A ceiling lamp's shade and the light off its surroundings reach the
# ceiling round it too, though it hangs just under it: the ceiling takes a
# lamp's light as if it faced it this much more.
CEILING_WRAP = 0.3


# ---- the building's boxes -------------------------------------------------------

class Box:
    def __init__(self, lo, hi):
        self.lo, self.hi = lo, hi

    def hits(self, origin, target):
        """Whether the segment from origin to target passes through the box."""
        t0, t1 = 0.0, 1.0
        for k in range(3):
            d = target[k] - origin[k]
            if abs(d) < 1e-9:
                if origin[k] < self.lo[k] or origin[k] > self.hi[k]:
                    return False
                continue
            a, b = (self.lo[k] - origin[k]) / d, (self.hi[k] - origin[k]) / d
            if a > b:
                a, b = b, a
            t0, t1 = max(t0, a), min(t1, b)
            if t0 > t1:
                return False
        return True


def _place(parent, o):
    """The object's world placement (position, yaw in radians, scale) from
    its parent's; tilts about x and z are left out (only small parts have them)."""
    px, py, pz, pyaw, ps = parent
    x, y, z = o.get("position", [0, 0, 0])
    yaw = math.radians(o.get("rotation", [0, 0, 0])[1])
    s = o.get("scale", [1, 1, 1])
    c, n = math.cos(pyaw), math.sin(pyaw)
    wx = px + (x * ps[0]) * c + (z * ps[2]) * n
    wz = pz - (x * ps[0]) * n + (z * ps[2]) * c
    return (wx, py + y * ps[1], wz, pyaw + yaw, [s[0] * ps[0], s[1] * ps[1], s[2] * ps[2]])


SKIP = ("Floor_", "Rug_", "Ceiling", "Lamp_", "Fitting", "FloorMark")


def boxes_of(tree):
    """World boxes of every opaque box or cylinder of the building, and of
    every solid collider (furniture shown as models), that can cast shade."""
    out = []

    def walk(o, parent):
        here = _place(parent, o)
        shapes = []
        # A wall's faces (looks only, in its rooms' colours) shade through
        # the wall's own collider.
        face = o["name"].startswith(WALL) and not any(c.get("type") == "BoxCollider" for c in o.get("components", []))
        for c in o.get("components", []):
            if o["name"].startswith(SKIP) or face:
                continue
            if c.get("type") == "MeshRenderer" and c.get("mesh", "Box") in ("Box", "Cylinder"):
                if len(c.get("color", [1, 1, 1, 1])) > 3 and c["color"][3] < 0.99:
                    continue  # glass lets light through
                shapes.append(([0, 0, 0], [1, 1, 1]))
            elif c.get("type") == "BoxCollider" and not c.get("isTrigger"):
                # Furniture shown as a model keeps its box as a collider.
                shapes.append((c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])))
        for centre, size in shapes[:1]:
            x, y, z, yaw, s = here
            sx, sy, sz = size[0] * s[0], size[1] * s[1], size[2] * s[2]
            ca, sa = math.cos(yaw), math.sin(yaw)
            ox, oy, oz = centre[0] * s[0], centre[1] * s[1], centre[2] * s[2]
            x, y, z = x + ox * ca + oz * sa, y + oy, z - ox * sa + oz * ca
            hx = (sx * abs(ca) + sz * abs(sa)) / 2
            hz = (sx * abs(sa) + sz * abs(ca)) / 2
            hy = sy / 2
            if hy < 0.03:
                continue  # flat things cast no shade worth baking
            out.append(Box((x - hx, y - hy, z - hz), (x + hx, y + hy, z + hz)))
        for child in o.get("children", []):
            walk(child, here)

    walk(tree, (0.0, 0.0, 0.0, 0.0, [1.0, 1.0, 1.0]))
    return out


def lamps_of(tree):
    """(position, rgb * intensity, range) of every PointLight in the building."""
    out = []

    def walk(o, parent):
        here = _place(parent, o)
        for c in o.get("components", []):
            if c.get("type") == "PointLight":
                rgb = [v * c.get("intensity", 1) for v in c.get("color", [1, 1, 1])[:3]]
                out.append(((here[0], here[1], here[2]), rgb, c.get("range", 5)))
        for child in o.get("children", []):
            walk(child, here)

    walk(tree, (0.0, 0.0, 0.0, 0.0, [1.0, 1.0, 1.0]))
    return out


# ---- the light of one spot ---------------------------------------------------------

def openness(x, z, boxes, facing_up):
    """How much of the sky over (x, z) no nearby box covers, 0..1."""
    closed = 0.0
    for b in boxes:
        # The box's height over the floor (or depth under the ceiling).
        h = min(b.hi[1], CEILING_Y) if facing_up else CEILING_Y - max(b.lo[1], 0.0)
        if h <= 0.02 or (facing_up and b.lo[1] > 0.6) or (not facing_up and b.hi[1] < CEILING_Y - 0.6):
            continue
        dx = max(b.lo[0] - x, 0.0, x - b.hi[0])
        dz = max(b.lo[2] - z, 0.0, z - b.hi[2])
        d = math.hypot(dx, dz)
        if d > AO_REACH:
            continue
        if d < 1e-3:
            return MIN_OPEN  # under or inside it
        # The part of the horizon the footprint spans, from its corners.
        angles = [math.atan2(cz - z, cx - x) for cx in (b.lo[0], b.hi[0]) for cz in (b.lo[2], b.hi[2])]
        ref = angles[0]
        rel = [((a - ref + math.pi) % (2 * math.pi)) - math.pi for a in angles]
        span = min(max(rel) - min(rel), math.pi)
        elevation = math.atan2(h, d)
        fade = 1.0 - d / AO_REACH
        closed += math.sin(elevation) ** 2 * span / (2 * math.pi) * (0.5 + 0.5 * fade)
    return max(MIN_OPEN, 1.0 - closed)


def lamp_light(p, normal, lamps, boxes, wrap=0.0):
    """The lamps' light arriving at p on a surface facing along `normal`;
    `wrap` lets it take light from lamps it faces only at a grazing angle."""
    total = [0.0, 0.0, 0.0]
    for (lx, ly, lz), rgb, reach in lamps:
        dx, dy, dz = lx - p[0], ly - p[1], lz - p[2]
        d = math.sqrt(dx * dx + dy * dy + dz * dz)
        if d >= reach or d < 1e-4:
            continue
        cos_in = ((dx * normal[0] + dy * normal[1] + dz * normal[2]) / d + wrap) / (1.0 + wrap)
        if cos_in <= 0:
            continue
        fade = (1.0 - d / reach) ** 2
        # Start the shadow ray a hair off the surface, end it short of the lamp's fitting.
        start = (p[0] + 0.02 * normal[0], p[1] + 0.02 * normal[1], p[2] + 0.02 * normal[2])
        end = (lx - dx / d * 0.15, ly - dy / d * 0.15, lz - dz / d * 0.15)
        if any(b.hits(start, end) for b in boxes):
            continue
        for k in range(3):
            total[k] += rgb[k] * fade * cos_in
    return total


# ---- the pictures ---------------------------------------------------------------

def _byte(v):
    return max(0, min(255, int(round(v * 255))))


def bake_surface(centre, size, facing_up, lamps, boxes, bounce=None):
    """Rows of RGBA bytes over the surface at `centre` of `size` (x and z):
    row j covers z from the box's -z side, column i x from its -x side."""
    cx, cy, cz = centre
    w, d = size
    cols = max(2, int(math.ceil(w * TEXELS_PER_UNIT)))
    rows = max(2, int(math.ceil(d * TEXELS_PER_UNIT)))
    y = cy
    # Only what lies near the surface can shade it.
    near = [b for b in boxes if b.hi[0] > cx - w / 2 - AO_REACH and b.lo[0] < cx + w / 2 + AO_REACH
            and b.hi[2] > cz - d / 2 - AO_REACH and b.lo[2] < cz + d / 2 + AO_REACH]
    out = []
    for j in range(rows):
        z = cz - d / 2 + (j + 0.5) / rows * d
        row = bytearray()
        for i in range(cols):
            x = cx - w / 2 + (i + 0.5) / cols * w
            light = lamp_light((x, y, z), (0, 1 if facing_up else -1, 0), lamps, near, 0.0 if facing_up else CEILING_WRAP)
            if bounce:
                extra = bounce(x, z)
                light = [light[k] + extra[k] for k in range(3)]
            row += bytes([_byte(light[0] / 2), _byte(light[1] / 2), _byte(light[2] / 2),
                          _byte(openness(x, z, near, facing_up))])
        out.append(row)
    return cols, rows, out


WALL_TEXELS_PER_UNIT = 4


def wall_openness(y, height_lo, height_hi):
    """How open a spot of a wall is: the floor and the ceiling close it in
    along their edges."""
    near_floor = math.exp(-max(y, 0.0) / 0.35) if height_lo < 0.1 else 0.0
    near_ceiling = math.exp(-max(CEILING_Y - y, 0.0) / 0.35) if height_hi > CEILING_Y - 0.1 else 0.0
    return max(MIN_OPEN, 1.0 - 0.35 * near_floor - 0.25 * near_ceiling)


def bake_wall(o, lamps, boxes):
    """Rows of RGBA bytes for a wall box: the left half of the picture is its
    face on the -x (or -z) side, the right half the other, each spanning the
    wall along its length, the top row at the top of the wall."""
    x, y, z = o["position"]
    sx, sy, sz = o["scale"]
    along_x = sx >= sz
    length, thick = (sx, sz) if along_x else (sz, sx)
    half_cols = max(2, int(math.ceil(length * WALL_TEXELS_PER_UNIT)))
    rows = max(2, int(math.ceil(sy * WALL_TEXELS_PER_UNIT)))
    reach = max(r for _, _, r in lamps) if lamps else 0
    near = [b for b in boxes if b.hi[0] > x - sx / 2 - reach and b.lo[0] < x + sx / 2 + reach
            and b.hi[2] > z - sz / 2 - reach and b.lo[2] < z + sz / 2 + reach]
    out = []
    for j in range(rows):
        wy = y + sy / 2 - (j + 0.5) / rows * sy
        row = bytearray()
        for side in (-1, 1):
            for i in range(half_cols):
                t = -0.5 + (i + 0.5) / half_cols
                if along_x:
                    p, normal = (x + t * sx, wy, z + side * thick / 2), (0, 0, side)
                else:
                    p, normal = (x + side * thick / 2, wy, z + t * sz), (side, 0, 0)
                light = lamp_light(p, normal, lamps, near)
                row += bytes([_byte(light[0] / 2), _byte(light[1] / 2), _byte(light[2] / 2),
                              _byte(wall_openness(wy, y - sy / 2, y + sy / 2))])
        out.append(row)
    return half_cols * 2, rows, out


WALL = ("Wall", "Outer")


WRITTEN = set()


def _write(name, cols, rows, data):
    os.makedirs(OUT, exist_ok=True)
    WRITTEN.add(name + ".png")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(texgen.png(cols, rows, b"".join(b"\x00" + bytes(r) for r in data)))
    return "baked/" + name


def _mesh(o):
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer":
            return c
    return None


def bake(building, tree):
    """Bakes every floor (Shell/Floor_<room>) and the ceiling of the building
    and names the lightmaps on their MeshRenderers."""
    boxes = boxes_of(tree)
    lamps = lamps_of(tree)
    shell = next(c for c in tree["children"] if c["name"] == "Shell")
    floors = [o for o in shell["children"] if o["name"].startswith("Floor_")]
    mean_floor_light = []
    for o in floors:
        x, y, z = o["position"]
        sx, sy, sz = o["scale"]
        cols, rows, data = bake_surface((x, y + sy / 2, z), (sx, sz), True, lamps, boxes)
        _mesh(o)["lightmap"] = _write(f"{building}_{o['name']}", cols, rows, data)
        texels = [row[k:k + 3] for row in data for k in range(0, len(row), 4)]
        mean = [sum(t[c] for t in texels) / len(texels) / 255 * 2 for c in range(3)]
        mean_floor_light.append(((x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2), mean))

    def bounce(x, z):
        for (x0, z0, x1, z1), mean in mean_floor_light:
            if x0 <= x <= x1 and z0 <= z <= z1:
                return [m * FLOOR_ALBEDO for m in mean]
        return [0.0, 0.0, 0.0]

    for o in shell["children"]:
        if o["name"].startswith(WALL) and _mesh(o):
            cols, rows, data = bake_wall(o, lamps, boxes)
            _mesh(o)["lightmap"] = _write(f"{building}_{o['name']}", cols, rows, data)

    ceiling = next(o for o in shell["children"] if o["name"] == "Ceiling")
    x, y, z = ceiling["position"]
    sx, sy, sz = ceiling["scale"]
    cols, rows, data = bake_surface((x, y - sy / 2, z), (sx, sz), False, lamps, boxes, bounce)
    _mesh(ceiling)["lightmap"] = _write(f"{building}_Ceiling", cols, rows, data)

    # Pictures of pieces the building no longer has go.
    for f in os.listdir(OUT):
        if f.startswith(building + "_") and f.endswith(".png") and f not in WRITTEN:
            os.remove(os.path.join(OUT, f))
