"""The locked furniture as models: a carcass for each kind and, apart, the
part that opens (a door, a drawer, a glass hood), so the level generator can
hang the opening part on the object that moves it. The locks themselves are
models too: a hasp with a padlock in the colour of the tool it takes, and
the strongroom's combination wheel.

Carcasses stand on their origin, centred, their open front towards -z, and
fill exactly the box the level generator lays out (PANEL-thick sides, top,
bottom and back). A door is made in its hinge's frame: from its hinge at
x = 0 to its free edge at x = width, from the floor up, its back face at
z = 0 and its front at z = -PANEL. A drawer is made in its own frame: its
front's face at z = -depth/2, from y = 0 up. A lock is made in its own
frame too, the door's face 0.07 behind it (at z = +0.07).
"""
import math

from props import prop
from shapes import box, cylinder, torus

PANEL = 0.04
FACE = 0.07  # how far in front of its door a lock's origin stands


def carcass(w, h, d, outside, inside):
    """Bottom, top, back and sides, the inner faces a shade darker."""
    t = PANEL
    return [(outside, box((0, t / 2, 0), (w, t, d))), (outside, box((0, h - t / 2, 0), (w, t, d))),
            (outside, box((-w / 2 + t / 2, h / 2, 0), (t, h, d))), (outside, box((w / 2 - t / 2, h / 2, 0), (t, h, d))),
            (outside, box((0, h / 2, d / 2 - t / 4), (w, h, t / 2))),
            (inside, box((0, h / 2, d / 2 - 3 * t / 4), (w - 2 * t, h - 2 * t, t / 2)))]


def door_leaf(w, h, body, trim, inset=0.09):
    """A door's slab: a frame of `body` round a panel of `trim` set back
    from its front, no piece over another (each pixel drawn once)."""
    t, r = PANEL, 0.008
    return [(body, box((inset / 2, h / 2, -t / 2), (inset, h, t))), (body, box((w - inset / 2, h / 2, -t / 2), (inset, h, t))),
            (body, box((w / 2, inset / 2, -t / 2), (w - 2 * inset, inset, t))),
            (body, box((w / 2, h - inset / 2, -t / 2), (w - 2 * inset, inset, t))),
            (trim, box((w / 2, h / 2, -(t - r) / 2), (w - 2 * inset, h - 2 * inset, t - r)))]


def hinges(h, material, count=2, radius=0.015):
    out = []
    for k in range(count):
        y = h * (0.15 + 0.7 * k / max(1, count - 1))
        out.append((material, cylinder((-0.005, y, -PANEL / 2), radius, min(0.12, h * 0.2))))
    return out


def bar_handle(x, y, length, material, vertical=True):
    """A pull handle standing off a door's front on two posts."""
    size = (0.02, length, 0.02) if vertical else (length, 0.02, 0.02)
    off = (0, length / 2 - 0.01, 0) if vertical else (length / 2 - 0.01, 0, 0)
    z = -PANEL - 0.035
    return [(material, box((x, y, z), size)),
            (material, box((x + off[0], y + off[1], z + 0.018), (0.015, 0.015, 0.03))),
            (material, box((x - off[0], y - off[1], z + 0.018), (0.015, 0.015, 0.03)))]


# ---- carcasses and their doors, by kind ----------------------------------------------

@prop("wardrobe_body", (1.8, 2.0, 0.7))
def wardrobe_body():
    w, h, d = 1.8, 2.0, 0.7
    p = carcass(w, h, d, "oak", "walnut")
    p += [("walnut", box((0, h - 0.025, 0.0), (w + 0.04, 0.06, d + 0.04))),       # cornice, a little proud
          ("walnut", box((0, 0.05, -d / 2 + 0.03), (w - 2 * PANEL, 0.1, 0.06))),  # plinth under the door
          ("chrome", cylinder((0, h - 0.22, 0.05), 0.012, w - 0.1, axis="x", segments=8))]  # clothes rail
    for x in (-0.55, -0.35, 0.3, 0.5):  # hangers on the rail
        p.append(("dark_steel", box((x, h - 0.3, 0.05), (0.32, 0.015, 0.015))))
    return p


@prop("wardrobe_door", (1.8, 2.0, 0.04))
def wardrobe_door():
    w = 1.8  # the door closes above the plinth and below the cornice
    t, r = PANEL, 0.008
    xs = [0.0, 0.09, 0.09 + w * 0.38, w - 0.09 - w * 0.38, w - 0.09, w]   # stile, panel, stile, panel, stile
    ys = [0.05, 0.15, 0.15 + 0.66, 0.15 + 0.66 + 0.1, 1.95 - 0.1, 1.95]     # rail, panel, rail, panel, rail
    p = []
    for i in range(5):
        for j in range(5):
            x0, x1, y0, y1 = xs[i], xs[i + 1], ys[j], ys[j + 1]
            panel = i % 2 == 1 and j % 2 == 1
            depth = t - r if panel else t
            p.append(("walnut" if panel else "oak", box(((x0 + x1) / 2, (y0 + y1) / 2, -depth / 2), (x1 - x0, y1 - y0, depth))))
    p += hinges(1.9, "brass", 3)
    return p + bar_handle(w - 0.045, 1.0, 0.3, "brass")


@prop("strongbox_body", (0.6, 0.5, 0.5))
def strongbox_body():
    w, h, d = 0.6, 0.5, 0.5
    p = carcass(w, h, d, "dark_steel", "stone_dark")
    # Bands round the top and the foot, just short of the faces they run along.
    p += [("steel", box((0, h - 0.02, 0), (w + 0.01, 0.02, d + 0.01))), ("steel", box((0, 0.02, 0), (w + 0.01, 0.02, d + 0.01)))]
    for sx in (-1, 1):  # carrying handles on the sides
        p.append(("chrome", box((sx * (w / 2 + 0.02), h * 0.6, 0), (0.02, 0.03, 0.2))))
    return p


@prop("strongbox_door", (0.6, 0.5, 0.04))
def strongbox_door():
    w, h = 0.6, 0.5
    p = door_leaf(w, h, "steel", "dark_steel", inset=0.05)
    p += hinges(h, "chrome", 2, 0.012)
    return p + [("chrome", cylinder((w * 0.35, h * 0.5, -PANEL - 0.02), 0.03, 0.02, axis="z", segments=12))]


@prop("crate_body", (1.0, 0.7, 0.7))
def crate_body():
    w, h, d = 1.0, 0.7, 0.7
    p = carcass(w, h, d, "crate_wood", "cardboard")
    for y in (h / 3, 2 * h / 3):  # the gaps between the planks, on the sides and the back
        for sx in (-1, 1):
            p.append(("walnut", box((sx * (w / 2 + 0.001), y, 0), (0.004, 0.012, d - 0.02))))
        p.append(("walnut", box((0, y, d / 2 + 0.001), (w - 0.02, 0.012, 0.004))))
    for sx in (-1, 1):  # corner battens
        for sz in (-1, 1):
            p.append(("walnut", box((sx * (w / 2 - 0.03), h / 2 - 0.002, sz * (d / 2 - 0.03)), (0.07, h - 0.004, 0.07))))
    return p + [("walnut", box((0, h - 0.02, 0), (w, 0.05, 0.08))), ("walnut", box((0, h - 0.02, 0), (0.08, 0.05, d)))]


@prop("crate_door", (1.0, 0.7, 0.04))
def crate_door():
    w, h = 1.0, 0.7
    p = []
    for k in range(3):  # three planks, nailed to two battens
        p.append(("crate_wood", box((w / 2, h * (k + 0.5) / 3, -PANEL / 2), (w, h / 3 - 0.012, PANEL))))
    for x in (0.1, w - 0.1):
        p.append(("walnut", box((x, h / 2, -PANEL - 0.012), (0.08, h - 0.04, 0.024))))
        for k in range(3):
            p.append(("dark_steel", box((x, h * (k + 0.5) / 3, -PANEL - 0.026), (0.015, 0.015, 0.006))))
    p.append(("walnut", box((0.42, h / 2, -PANEL - 0.01), (0.64, 0.08, 0.02))))  # short of the lock
    return p


@prop("safe_body", (0.9, 1.2, 0.9))
def safe_body():
    w, h, d = 0.9, 1.2, 0.9
    p = carcass(w, h, d, "dark_steel", "velvet")
    p += [("stone_dark", box((0, 0.0175, 0), (w + 0.02, 0.035, d + 0.02))),
          ("steel", box((0, h - 0.02, 0), (w + 0.02, 0.03, d + 0.02))),
          ("steel", box((0, h * 0.55, -0.02), (w - 2 * PANEL, 0.02, d - 0.1)))]  # a shelf at the back
    return p


@prop("safe_door", (0.9, 1.2, 0.04))
def safe_door():
    w, h = 0.9, 1.2
    p = door_leaf(w, h, "steel", "dark_steel", inset=0.07)
    p += hinges(h, "chrome", 2, 0.02)
    x, y, z = w * 0.42, h * 0.55, -PANEL - 0.03
    p.append(("chrome", cylinder((x, y, z), 0.035, 0.03, axis="z", segments=12)))
    for k in range(3):  # a three-spoke handle
        a = 2 * math.pi * k / 3 + math.pi / 2
        p.append(("chrome", box((x + 0.07 * math.cos(a), y + 0.07 * math.sin(a), z - 0.01),
                                (0.02 + 0.12 * abs(math.cos(a)), 0.02 + 0.12 * abs(math.sin(a)), 0.02))))
    return p + [("brass", box((w / 2, h - 0.16, -PANEL - 0.012), (0.3, 0.06, 0.006)))]  # maker's plate


@prop("deposit_box_body", (0.6, 0.4, 0.4))
def deposit_box_body():
    w, h, d = 0.6, 0.4, 0.4
    f, z = 0.03, -d / 2 + 0.01  # a frame round the opening
    return carcass(w, h, d, "brass", "dark_steel") + [
        ("brass_dark", box((-w / 2 + f / 2, h / 2, z), (f + 0.012, h + 0.012, 0.02))), ("brass_dark", box((w / 2 - f / 2, h / 2, z), (f + 0.012, h + 0.012, 0.02))),
        ("brass_dark", box((0, f / 2, z), (w - 2 * f, f + 0.012, 0.02))), ("brass_dark", box((0, h - f / 2, z), (w - 2 * f, f + 0.012, 0.02)))]


@prop("deposit_box_door", (0.6, 0.4, 0.04))
def deposit_box_door():
    w, h = 0.6, 0.4
    p = door_leaf(w, h, "brass_dark", "brass", inset=0.04)
    p += [("note_edge", box((w * 0.35, h * 0.7, -PANEL - 0.018), (0.14, 0.05, 0.006))),   # its number card
          ("chrome", cylinder((w * 0.35, h * 0.35, -PANEL - 0.025), 0.02, 0.03, axis="z", segments=10))]
    return p + hinges(h, "brass", 2, 0.01)


@prop("strongroom_body", (1.4, 2.0, 1.0))
def strongroom_body():
    w, h, d = 1.4, 2.0, 1.0
    p = carcass(w, h, d, "dark_steel", "steel")
    p += [("steel", box((0, h - 0.045, -d / 2 + 0.04), (w + 0.04, 0.08, 0.08))),
          ("stone_dark", box((0, 0.0175, 0), (w + 0.04, 0.035, d + 0.04)))]
    for sx in (-1, 1):  # the heavy frame's rivets down both sides
        for k in range(9):
            p.append(("chrome", cylinder((sx * (w / 2 + 0.005), 0.2 + k * 0.2, -d / 2 + 0.05), 0.012, 0.02, axis="x", segments=6)))
    for y in (0.5, 1.2):
        p.append(("steel", box((0, y, 0.05), (w - 2 * PANEL, 0.03, d - 0.2))))
    return p


@prop("strongroom_door", (1.4, 2.0, 0.04))
def strongroom_door():
    w, h = 1.4, 2.0
    p = door_leaf(w, h, "door_steel", "dark_steel", inset=0.08)
    for cy in (0.35, h - 0.35):  # locking bars across the door
        p.append(("chrome", box((w / 2, cy, -PANEL - 0.03), (w - 0.3, 0.05, 0.03))))
    for k in range(6):
        for cy in (0.12, h - 0.12):
            p.append(("chrome", cylinder((0.15 + k * (w - 0.3) / 5, cy, -PANEL - 0.012), 0.014, 0.02, axis="z", segments=6)))
    return p + hinges(h, "chrome", 3, 0.03)


@prop("steel_locker_body", (1.2, 2.0, 0.6))
def steel_locker_body():
    w, h, d = 1.2, 2.0, 0.6
    p = carcass(w, h, d, "steel", "dark_steel")
    p += [("dark_steel", box((0, 0.04, -d / 2 + 0.02), (w - 2 * PANEL, 0.08, 0.04))),
          ("steel", box((0, h * 0.72, 0.0), (w - 2 * PANEL, 0.02, d - 0.08)))]
    return p


@prop("steel_locker_door", (1.2, 2.0, 0.04))
def steel_locker_door():
    w, h = 1.2, 2.0
    p = [("door_steel", box((w / 2, h / 2, -PANEL / 2), (w, h, PANEL))),
         ("dark_steel", box((w / 2, h / 2, -PANEL - 0.003), (0.012, h - 0.1, 0.006)))]  # the seam of two leaves
    for cx in (w * 0.25, w * 0.75):
        for k in range(6):  # vents at the top and the bottom
            for cy in (h - 0.22 - k * 0.045, 0.15 + k * 0.045):
                p.append(("lacquer", box((cx, cy, -PANEL - 0.002), (w * 0.32, 0.018, 0.004))))
        p.append(("note_edge", box((cx, h * 0.66, -PANEL - 0.003), (0.1, 0.05, 0.006))))
    return p + hinges(h, "chrome", 3) + bar_handle(w - 0.04, h * 0.5, 0.22, "chrome")


# ---- the chest of drawers ------------------------------------------------------------

DRESSER = (1.5, 0.9, 0.5)
DRESSER_SPLIT = DRESSER[1] * 0.55


@prop("dresser_body", DRESSER)
def dresser_body():
    w, h, d = DRESSER
    split = DRESSER_SPLIT
    p = carcass(w, h, d, "oak", "walnut")
    p += [("oak", box((0, split - PANEL / 2, 0), (w, PANEL, d))),
          ("oak", box((0, h - 0.01, -0.01), (w + 0.04, 0.03, d + 0.03))),             # the top's overhang
          ("walnut", box((0, 0.04, -d / 2 + 0.02), (w - 2 * PANEL, 0.08, 0.04)))]
    # The two lower drawers stay shut: fronts with their handles.
    for k in range(2):
        y0 = 0.09 + k * (split - 0.09) / 2
        fh = (split - 0.09) / 2 - 0.012
        p.append(("oak", box((0, y0 + fh / 2, -d / 2 + 0.01), (w - 2 * PANEL, fh, 0.02))))
        p.append(("walnut", box((0, y0 + fh / 2, -d / 2 - 0.002), (w - 2 * PANEL - 0.1, fh - 0.06, 0.004))))
        p.append(("brass", box((0, y0 + fh * 0.6, -d / 2 - 0.02), (0.26, 0.025, 0.025))))
    return p


@prop("dresser_drawer", (DRESSER[0] - 2 * PANEL, DRESSER[1] - DRESSER_SPLIT - PANEL, DRESSER[2]))
def dresser_drawer():
    w, h, d = DRESSER
    dh = h - DRESSER_SPLIT - PANEL
    t = PANEL
    inner = w - 2 * t - 0.02
    p = [("oak", box((0, dh / 2, -d / 2 + t / 2), (w - 2 * t, dh - 0.01, t))),
         ("walnut", box((0, dh / 2, -d / 2 - 0.002), (w - 2 * t - 0.1, dh - 0.07, 0.004))),
         ("pine", box((0, t / 4, 0), (inner, t / 2, d - 2 * t))),
         ("pine", box((-inner / 2 + 0.01, dh * 0.35, 0), (0.02, dh * 0.6, d - 2 * t))),
         ("pine", box((inner / 2 - 0.01, dh * 0.35, 0), (0.02, dh * 0.6, d - 2 * t))),
         ("pine", box((0, dh * 0.35, d / 2 - t - 0.01), (inner, dh * 0.6, 0.02)))]
    # Two knobs, clear of the lock in the middle.
    return p + [("brass", cylinder((sx * 0.45, dh * 0.55, -d / 2 - 0.015), 0.022, 0.03, axis="z", segments=10)) for sx in (-1, 1)]


# ---- display cases with a glass hood ----------------------------------------------------

CASE = (1.0, 0.9, 0.6)
HOOD_H = 0.42


def case_base(body):
    w, h, d = CASE
    return [(body, box((0, h / 2, 0), (w, h, d))),
            ("stone_dark", box((0, 0.04, 0), (w + 0.02, 0.08, d + 0.02))),
            ("gold", box((0, h - 0.022, 0), (w + 0.02, 0.04, d + 0.02))),
            ("velvet", box((0, h + 0.001, 0), (w - 0.08, 0.002, d - 0.08))),
            ("gold", box((0, h * 0.5, -d / 2 - 0.002), (w - 0.16, h * 0.5, 0.004))),
            (body, box((0, h * 0.5, -d / 2 - 0.005), (w - 0.2, h * 0.5 - 0.04, 0.004)))]


@prop("case_base_black", CASE)
def case_base_black():
    return case_base("lacquer")


@prop("case_base_wood", CASE)
def case_base_wood():
    return case_base("walnut")


@prop("glass_hood", (CASE[0], HOOD_H, CASE[2]))
def glass_hood():
    w, d, h, t = CASE[0], CASE[2], HOOD_H, 0.02
    p = [("glass", box((0, h - t / 2, 0), (w - 0.02, t, d - 0.02))),
         ("glass", box((0, h / 2, -d / 2 + t / 2), (w - 0.02, h - 0.02, t))), ("glass", box((0, h / 2, d / 2 - t / 2), (w - 0.02, h - 0.02, t))),
         ("glass", box((-w / 2 + t / 2, h / 2, 0), (t, h - 0.02, d - 0.02))), ("glass", box((w / 2 - t / 2, h / 2, 0), (t, h - 0.02, d - 0.02)))]
    for sx in (-1, 1):  # brass posts at the corners and a rim round the top
        for sz in (-1, 1):
            p.append(("brass", box((sx * (w / 2 - 0.01), h / 2, sz * (d / 2 - 0.01)), (0.022, h, 0.022))))
        p.append(("brass", box((sx * (w / 2 - 0.01), h - 0.01, 0), (0.022, 0.022, d))))
    for sz in (-1, 1):
        p.append(("brass", box((0, h - 0.01, sz * (d / 2 - 0.01)), (w, 0.022, 0.022))))
        p.append(("brass", box((0, 0.01, sz * (d / 2 - 0.01)), (w, 0.02, 0.022))))
    return p


# ---- the locks -------------------------------------------------------------------------

LOCK_COLOURS = {"lockpick": "pick_blue", "crowbar": "crowbar_red", "hammer": "hammer_orange", "key": "brass"}


def padlock(colour):
    """A hasp on the door and a padlock hanging from it, in the tool's colour."""
    z0 = FACE
    return [("steel", box((0, 0.02, z0 - 0.015), (0.16, 0.22, 0.03))),                   # the plate on the door
            ("steel", box((0, 0.09, z0 - 0.04), (0.05, 0.05, 0.04))),                      # the staple
            ("chrome", torus((0, 0.05, -0.005), 0.045, 0.011, segments=12, sides=5)),      # the shackle
            (colour, box((0, -0.03, -0.005), (0.14, 0.12, 0.05))),
            ("lacquer", box((0, -0.045, -0.032), (0.018, 0.04, 0.006))),                   # the keyhole
            ("chrome", box((0, 0.032, -0.005), (0.145, 0.012, 0.052)))]


for _tool, _colour in LOCK_COLOURS.items():
    prop("lock_" + _tool, (0.16, 0.24, 0.12))(lambda c=_colour: padlock(c))


@prop("combination_wheel", (0.5, 0.5, 0.14))
def combination_wheel():
    p = [("dark_steel", cylinder((0, 0, 0.05), 0.24, 0.04, axis="z", segments=24)),
         ("chrome", torus((0, 0, -0.02), 0.18, 0.018, segments=24, sides=8)),
         ("brass", cylinder((0, 0, -0.03), 0.07, 0.06, axis="z", segments=16)),
         ("lacquer", cylinder((0, 0, -0.062), 0.045, 0.006, axis="z", segments=16))]
    p += [("chrome", box((0, 0, -0.02), (0.36, 0.025, 0.02))), ("chrome", box((0, 0, -0.02), (0.025, 0.36, 0.02)))]  # spokes
    for k in range(12):  # the dial's marks
        a = 2 * math.pi * k / 12
        p.append(("note_edge", box((0.215 * math.cos(a), 0.215 * math.sin(a), 0.028), (0.018, 0.018, 0.004))))
    return p
