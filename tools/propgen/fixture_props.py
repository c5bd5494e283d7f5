"""The buildings' fittings as models: doors in their prefabs' frames, the
casings round the doorways, the hiding spots, the security cameras, the
windows and the landmarks that tell one room from another.

Doors are made in their prefab's frame: a swinging leaf from its hinge at
the origin along -z, 1.46 long, its faces towards +x and -x; a sliding one
centred on its origin across x. A casing is centred on its doorway, on the
wall's middle line, the wall running along x. A hiding spot's front stands
at z = 0 with its body behind, towards +z, as the prefabs lay out their
colliders. A window is hung by its centre, its face towards -z.
"""
import math

from props import prop
from shapes import box, cone, cylinder, ellipsoid, fix_winding, torus

LEAF_W, LEAF_H = 1.44, 2.14
LEAF_Z = -0.74  # the middle of a leaf, from its hinge


def leaf_panels(thick, body, panel):
    """A leaf of stiles and rails round four recessed panels, in the
    prefab's frame: no piece lies over another, so every pixel of the
    leaf's faces is drawn once."""
    z0, z1 = LEAF_Z - LEAF_W / 2, LEAF_Z + LEAF_W / 2  # -1.46 .. -0.02
    y0, y1 = 1.08 - LEAF_H / 2, 1.08 + LEAF_H / 2
    cols = [(z0 + 0.14, LEAF_Z - 0.08), (LEAF_Z + 0.08, z1 - 0.14)]
    rows = [(y0 + 0.18, 0.97), (1.15, y1 - 0.2)]
    p = [(body, box((0, 1.08, (z0 + cols[0][0]) / 2), (thick, LEAF_H, cols[0][0] - z0))),
         (body, box((0, 1.08, LEAF_Z), (thick, LEAF_H, cols[1][0] - cols[0][1]))),
         (body, box((0, 1.08, (cols[1][1] + z1) / 2), (thick, LEAF_H, z1 - cols[1][1])))]
    for a, b in cols:
        for lo, hi in ((y0, rows[0][0]), (rows[0][1], rows[1][0]), (rows[1][1], y1)):
            p.append((body, box((0, (lo + hi) / 2, (a + b) / 2), (thick, hi - lo, b - a))))
        for lo, hi in rows:
            p.append((panel, box((0, (lo + hi) / 2, (a + b) / 2), (thick - 0.016, hi - lo, b - a))))
    return p


def lever(x_side, y, z, material):
    """A lever handle on its round rose, on the face towards x_side."""
    return [(material, cylinder((x_side * 0.035, y, z), 0.035, 0.02, axis="x", segments=8)),
            (material, cylinder((x_side * 0.06, y, z), 0.012, 0.05, axis="x", segments=6)),
            (material, box((x_side * 0.085, y, z + 0.06), (0.02, 0.022, 0.14))),
            (material, box((x_side * 0.03, y - 0.12, z), (0.01, 0.05, 0.03)))]  # the keyhole's plate


@prop("door_swing", (0.2, LEAF_H, 1.46))
def door_swing():
    t = 0.05
    p = leaf_panels(t, "door_wood", "door_wood_dark")
    for side in (-1, 1):
        p += lever(side, 1.0, -1.3, "brass")
    for y in (0.3, 1.08, 1.85):
        p.append(("brass", cylinder((0, y, -0.015), 0.014, 0.12, segments=6)))
    return p


@prop("door_heavy", (0.3, LEAF_H, 1.46))
def door_heavy():
    t = 0.09
    p = [("door_steel", box((0, 1.08, LEAF_Z), (t, LEAF_H, LEAF_W))),
         ("glass", box((0, 1.6, LEAF_Z), (t + 0.01, 0.35, 0.5)))]
    for side in (-1, 1):
        x = side * (t / 2 + 0.01)
        p += [("dark_steel", box((x, 1.6, LEAF_Z - 0.27), (0.02, 0.43, 0.04))), ("dark_steel", box((x, 1.6, LEAF_Z + 0.27), (0.02, 0.43, 0.04))),
              ("dark_steel", box((x, 1.8, LEAF_Z), (0.02, 0.04, 0.58))), ("dark_steel", box((x, 1.4, LEAF_Z), (0.02, 0.04, 0.58))),
              ("steel", box((x, 0.15, LEAF_Z), (0.01, 0.28, 1.4))),                                   # kick plate
              ("chrome", box((side * (t / 2 + 0.06), 1.0, LEAF_Z), (0.04, 0.05, 1.1))),            # push bar
              ("dark_steel", box((side * (t / 2 + 0.03), 1.0, LEAF_Z - 0.5), (0.06, 0.08, 0.05))),
              ("dark_steel", box((side * (t / 2 + 0.03), 1.0, LEAF_Z + 0.5), (0.06, 0.08, 0.05))),
              ("sign_green", box((x, 1.95, LEAF_Z), (0.012, 0.1, 0.36)))]                          # the way-out sign
    return p


@prop("vault_gate", (0.12, 2.16, 1.46))
def vault_gate():
    p = []
    for k in range(7):
        p.append(("chrome", cylinder((0, 1.08, -0.1 - k * 0.205), 0.03, 2.1, segments=8)))
    for y, h in ((2.08, 0.1), (1.1, 0.08), (0.08, 0.1)):
        p.append(("dark_steel", box((0, y, LEAF_Z), (0.1, h, 1.46))))
    p += [("dark_steel", box((0, 1.08, -0.02), (0.1, 2.16, 0.05))), ("dark_steel", box((0, 1.08, -1.45), (0.1, 2.16, 0.05))),
          ("brass", _turned_torus((0.08, 1.1, -1.2), 0.14, 0.018)), ("brass", cylinder((0.07, 1.1, -1.2), 0.04, 0.05, axis="x"))]
    p += [("brass", box((0.08, 1.1, -1.2), (0.02, 0.28, 0.025))), ("brass", box((0.08, 1.1, -1.2), (0.02, 0.025, 0.28)))]
    return p


def _turned_torus(center, radius, tube):
    """A ring facing x (a wheel on a leaf whose faces look along x)."""
    pos, nor, idx = torus((0, 0, 0), radius, tube, axis="z")
    cx, cy, cz = center
    return fix_winding(([(cx + z, cy + y, cz + x) for x, y, z in pos], [(z, y, x) for x, y, z in nor], idx))


@prop("glass_slide_door", (1.46, 2.16, 0.05))
def glass_slide_door():
    return [("glass", box((0, 1.08, 0), (1.4, 2.1, 0.02))),
            ("chrome", box((0, 2.135, 0), (1.46, 0.05, 0.05))), ("chrome", box((0, 0.03, 0), (1.46, 0.06, 0.05))),
            ("chrome", box((-0.71, 1.08, 0), (0.04, 2.16, 0.05))), ("chrome", box((0.71, 1.08, 0), (0.04, 2.16, 0.05))),
            ("chrome", box((0.6, 1.05, -0.04), (0.025, 0.6, 0.025))), ("chrome", box((0.6, 1.05, 0.04), (0.025, 0.6, 0.025))),
            ("chrome", box((0.6, 1.33, 0), (0.02, 0.02, 0.1))), ("chrome", box((0.6, 0.77, 0), (0.02, 0.02, 0.1))),
            ("gold", box((0, 1.45, 0), (0.5, 0.06, 0.024)))]


# ---- casings round the doorways ------------------------------------------------------------

OPENING_W, OPENING_H, WALL_T = 1.5, 2.2, 0.2


def casing(material, sill):
    w, h, t = OPENING_W, OPENING_H, WALL_T
    p = []
    for side in (-1, 1):
        z = side * (t / 2 + 0.012)
        p += [(material, box((-w / 2 - 0.045, (h + 0.09) / 2, z), (0.09, h + 0.09, 0.024))),
              (material, box((w / 2 + 0.045, (h + 0.09) / 2, z), (0.09, h + 0.09, 0.024))),
              (material, box((0, h + 0.045, z), (w + 0.18, 0.09, 0.024)))]
    # Linings over the wall's ends and under its lintel, the threshold on the floor.
    return p + [(material, box((-w / 2 + 0.006, h / 2, 0), (0.012, h, t + 0.004))),
                (material, box((w / 2 - 0.006, h / 2, 0), (0.012, h, t + 0.004))),
                (material, box((0, h - 0.006, 0), (w, 0.012, t + 0.004))), (sill, box((0, 0.004, 0), (w, 0.008, t + 0.04)))]


@prop("casing_white", (OPENING_W + 0.18, OPENING_H + 0.09, WALL_T + 0.05))
def casing_white():
    return casing("paint_white", "walnut")


@prop("casing_wood", (OPENING_W + 0.18, OPENING_H + 0.09, WALL_T + 0.05))
def casing_wood():
    return casing("walnut", "stone_dark")


@prop("casing_steel", (OPENING_W + 0.18, OPENING_H + 0.09, WALL_T + 0.05))
def casing_steel():
    return casing("steel", "dark_steel")


# ---- hiding spots ---------------------------------------------------------------------------

@prop("wardrobe_hide", (1.12, 2.2, 0.94))
def wardrobe_hide():
    """A tall wardrobe with two louvred doors: slats a player can peer through."""
    p = [("walnut", box((0, 1.1, 0.87), (1.06, 2.2, 0.06))), ("walnut", box((-0.53, 1.1, 0.45), (0.06, 2.2, 0.9))),
         ("walnut", box((0.53, 1.1, 0.45), (0.06, 2.2, 0.9))), ("walnut", box((0, 2.17, 0.45), (1.12, 0.06, 0.94))),
         ("oak", box((0, 2.23, 0.44), (1.18, 0.06, 0.98))),                                            # cornice
         ("walnut", box((0, 0.02, 0.45), (1.0, 0.04, 0.9))), ("lacquer", box((0, 1.1, 0.83), (0.96, 2.1, 0.01)))]
    for cx in (-0.25, 0.25):
        p += [("oak", box((cx - 0.225, 1.05, 0), (0.05, 2.1, 0.05))), ("oak", box((cx + 0.225, 1.05, 0), (0.05, 2.1, 0.05))),
              ("oak", box((cx, 2.02, 0), (0.5, 0.16, 0.05))), ("oak", box((cx, 0.12, 0), (0.5, 0.24, 0.05))),
              ("oak", box((cx, 1.05, 0), (0.5, 0.08, 0.05)))]
        for k in range(16):
            y = 0.3 + k * 0.105
            if abs(y - 1.05) < 0.06:
                continue
            p.append(("oak_light", box((cx, y, 0.005), (0.4, 0.06, 0.02))))
        p.append(("brass", cylinder((cx - side_sign(cx) * 0.19, 1.05, -0.04), 0.022, 0.04, axis="z", segments=10)))
    return p


def side_sign(x):
    return 1 if x > 0 else -1


@prop("locker_hide", (0.92, 2.2, 0.79))
def locker_hide():
    """A tall steel locker, vents at the top and a name card on its door."""
    p = [("steel", box((0, 1.1, 0.72), (0.86, 2.2, 0.06))), ("steel", box((-0.43, 1.1, 0.375), (0.06, 2.2, 0.75))),
         ("steel", box((0.43, 1.1, 0.375), (0.06, 2.2, 0.75))), ("steel", box((0, 2.17, 0.375), (0.92, 0.06, 0.79))),
         ("dark_steel", box((0, 0.02, 0.375), (0.8, 0.04, 0.75))), ("dark_steel", box((0, 1.1, 0.68), (0.76, 2.1, 0.01))),
         ("locker_blue", box((0, 1.05, 0), (0.8, 2.1, 0.03))),
         ("dark_steel", box((0, 0.04, 0.0), (0.82, 0.08, 0.04)))]
    for k in range(6):
        p.append(("lacquer", box((0, 1.44 + k * 0.07, -0.016), (0.6, 0.03, 0.005))))
    for k in range(4):
        p.append(("lacquer", box((0, 0.25 + k * 0.07, -0.016), (0.6, 0.03, 0.005))))
    p += [("note_edge", box((0, 1.92, -0.017), (0.2, 0.07, 0.005))),
          ("chrome", box((0.3, 1.1, -0.035), (0.03, 0.22, 0.03))), ("chrome", box((0.3, 0.98, -0.03), (0.05, 0.04, 0.02)))]
    return p


# ---- security cameras -------------------------------------------------------------------------

@prop("camera_mount", (0.14, 0.3, 0.3))
def camera_mount():
    """The ceiling bracket: a plate under the ceiling, a post down behind the
    head and an arm forward to the head's pivot at the origin."""
    return [("camera_white", cylinder((0, 0.29, 0.16), 0.07, 0.02, segments=10)),
            ("camera_white", cylinder((0, 0.145, 0.16), 0.02, 0.29, segments=6)),
            ("camera_white", cylinder((0, 0.0, 0.08), 0.018, 0.16, axis="z", segments=6)),
            ("dark_steel", ellipsoid((0, 0.0, 0.0), (0.04, 0.04, 0.04), segments=8, rings=4))]


@prop("camera_head", (0.22, 0.2, 0.46))
def camera_head():
    """The camera's body, looking along -z: a housing under a sun hood and a lens in a ring.
    Round parts are coarse: a few hundred vertices each, lit by every lamp."""
    return [("camera_white", box((0, 0.0, -0.08), (0.17, 0.15, 0.36))),
            ("camera_white", cylinder((0, 0.0, 0.08), 0.07, 0.04, axis="z", segments=8)),
            ("camera_grey", box((0, 0.085, -0.12), (0.22, 0.02, 0.46))),
            ("camera_grey", box((-0.1, 0.05, -0.12), (0.015, 0.07, 0.46))), ("camera_grey", box((0.1, 0.05, -0.12), (0.015, 0.07, 0.46))),
            ("lacquer", cylinder((0, 0.0, -0.265), 0.06, 0.03, axis="z", segments=10)),
            ("chrome", torus((0, 0.0, -0.28), 0.06, 0.008, segments=10, sides=4)),
            ("lens", cylinder((0, 0.0, -0.282), 0.042, 0.006, axis="z", segments=10)),
            ("camera_grey", cylinder((0, 0.0, 0.11), 0.012, 0.06, axis="z", segments=6))]  # the cable gland


# ---- windows -----------------------------------------------------------------------------------

def window(width, curtains, frame):
    h = 1.2
    p = [(frame, box((0, h / 2 + 0.03, 0), (width + 0.12, 0.06, 0.05))), (frame, box((0, -h / 2 - 0.03, 0), (width + 0.12, 0.06, 0.05))),
         (frame, box((-width / 2 - 0.03, 0, 0), (0.06, h, 0.05))), (frame, box((width / 2 + 0.03, 0, 0), (0.06, h, 0.05))),
         (frame, box((0, -h / 2 - 0.07, -0.06), (width + 0.2, 0.04, 0.14))),                       # the sill
         ("night_pane", box((0, 0, 0.0), (width, h, 0.01))),
         (frame, box((0, 0.1, -0.01), (width, 0.035, 0.03)))]                                    # the transom
    for k in range(1, int(round(width / 0.8))):
        p.append((frame, box((-width / 2 + k * width / round(width / 0.8), 0, -0.01), (0.035, h, 0.03))))
    if curtains:
        for side in (-1, 1):
            x = side * (width / 2 + 0.1)
            for k in range(3):  # folds
                p.append((curtains, box((x + side * (k - 1) * 0.07, -0.05, -0.07 - (k % 2) * 0.02), (0.08, h + 0.4, 0.03))))
        p.append(("walnut", cylinder((0, h / 2 + 0.2, -0.08), 0.018, width + 0.6, axis="x", segments=8)))
    return p


@prop("window_curtained", (1.72, 1.32, 0.05))
def window_curtained():
    return window(1.6, "curtain", "paint_white")


@prop("window_plain", (1.72, 1.32, 0.05))
def window_plain():
    return window(1.6, None, "paint_white")


@prop("window_wide", (2.52, 1.32, 0.05))
def window_wide():
    return window(2.4, None, "steel")


# ---- landmarks ---------------------------------------------------------------------------------

@prop("wall_clock", (0.5, 0.5, 0.06))
def wall_clock():
    """A round clock hung by its centre, face towards -z."""
    p = [("dark_steel", cylinder((0, 0, 0.0), 0.25, 0.05, axis="z", segments=16)),
         ("clock_face", cylinder((0, 0, -0.026), 0.22, 0.004, axis="z", segments=16))]
    for k in range(12):  # the hour marks, bigger at the quarters
        a = 2 * math.pi * k / 12
        s = 0.035 if k % 3 == 0 else 0.018
        p.append(("lacquer", box((0.18 * math.sin(a), 0.18 * math.cos(a), -0.03), (s, s, 0.004))))
    return p + [("lacquer", box((0.045, 0.05, -0.034), (0.02, 0.13, 0.004))), ("lacquer", box((-0.07, 0.0, -0.036), (0.15, 0.016, 0.004))),
                ("crowbar_red", cylinder((0, 0, -0.037), 0.012, 0.006, axis="z", segments=8))]


@prop("floor_lamp", (0.5, 1.7, 0.5))
def floor_lamp():
    return [("brass", cylinder((0, 0.015, 0), 0.18, 0.03, segments=16)), ("brass", cylinder((0, 0.75, 0), 0.015, 1.45, segments=8)),
            ("shade", cone((0, 1.35, 0), 0.25, 0.15, 0.32)), ("lamp_glow", ellipsoid((0, 1.42, 0), (0.06, 0.06, 0.06), segments=8, rings=4))]


@prop("water_cooler", (0.4, 1.4, 0.4))
def water_cooler():
    return [("white", box((0, 0.5, 0), (0.36, 1.0, 0.36))), ("glass_blue", cylinder((0, 1.2, 0), 0.15, 0.38, segments=16)),
            ("glass_blue", cylinder((0, 1.02, 0), 0.05, 0.06, segments=10)),
            ("lacquer", box((0, 0.78, -0.17), (0.2, 0.14, 0.04))), ("crowbar_red", box((-0.05, 0.82, -0.195), (0.03, 0.04, 0.02))),
            ("pick_blue", box((0.05, 0.82, -0.195), (0.03, 0.04, 0.02)))]


@prop("fire_extinguisher", (0.3, 0.9, 0.2))
def fire_extinguisher():
    """A red extinguisher on its wall board, back towards +z."""
    return [("paint_white", box((0, 0.5, 0.09), (0.3, 0.8, 0.02))), ("crowbar_red", cylinder((0, 0.45, 0), 0.075, 0.5, segments=14)),
            ("crowbar_red", ellipsoid((0, 0.7, 0), (0.075, 0.05, 0.075), segments=12, rings=5)),
            ("dark_steel", cylinder((0, 0.77, 0), 0.02, 0.06, segments=8)), ("dark_steel", box((0.05, 0.8, 0), (0.12, 0.02, 0.03))),
            ("rubber", box((-0.07, 0.6, -0.02), (0.02, 0.3, 0.02))), ("sign_green", box((0, 0.88, 0.079), (0.2, 0.06, 0.004)))]


@prop("coat_stand", (0.5, 1.8, 0.5))
def coat_stand():
    p = [("walnut", cylinder((0, 0.9, 0), 0.025, 1.8, segments=8)), ("walnut", ellipsoid((0, 1.82, 0), (0.04, 0.04, 0.04), segments=8, rings=4))]
    for k in range(4):
        a = math.pi / 2 * k + math.pi / 4
        p.append(("walnut", box((0.16 * math.cos(a), 0.03, 0.16 * math.sin(a)), (0.06 if k % 2 else 0.32, 0.04, 0.32 if k % 2 else 0.06))))
        p.append(("brass", ellipsoid((0.1 * math.cos(a), 1.65, 0.1 * math.sin(a)), (0.025, 0.025, 0.025), segments=6, rings=4)))
    return p + [("fabric_red", box((0.1, 1.25, 0), (0.08, 0.6, 0.3))), ("duvet", box((-0.08, 1.3, 0.05), (0.3, 0.5, 0.06)))]


@prop("urn", (0.6, 1.1, 0.6))
def urn():
    """A tall vase on a stand, for a hall or a lobby."""
    return [("stone_dark", box((0, 0.25, 0), (0.5, 0.5, 0.5))), ("marble", box((0, 0.51, 0), (0.56, 0.03, 0.56))),
            ("vase", cone((0, 0.52, 0), 0.1, 0.2, 0.3, segments=16)), ("vase", cone((0, 0.82, 0), 0.2, 0.09, 0.22, segments=16)),
            ("gold", cylinder((0, 1.05, 0), 0.1, 0.03, segments=16)),
            ("leaf", ellipsoid((0, 1.12, 0), (0.18, 0.08, 0.18), segments=10, rings=5))]
