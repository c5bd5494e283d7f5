"""The furniture, fittings and loot of the buildings, each a list of
(material, shape) pairs in metres. Every prop stands on its origin, centred
on it, with its front towards -z (the way the game's objects look) and +x
to its right. FIT gives the box (width x height x depth) each prop is made
to fill; the level generator scales a prop from it to the box it places.
"""
import math
import random

from shapes import box, cone, cylinder, ellipsoid, gem, prism, torus

# name: (base colour rgba, emissive rgb)
MATERIALS = {
    "oak": ((0.55, 0.37, 0.22, 1), (0, 0, 0)),
    "walnut": ((0.33, 0.21, 0.13, 1), (0, 0, 0)),
    "pine": ((0.78, 0.62, 0.42, 1), (0, 0, 0)),
    "lacquer": ((0.08, 0.07, 0.09, 1), (0, 0, 0)),
    "fabric_blue": ((0.31, 0.43, 0.48, 1), (0, 0, 0)),
    "fabric_red": ((0.55, 0.22, 0.24, 1), (0, 0, 0)),
    "fabric_plum": ((0.48, 0.18, 0.31, 1), (0, 0, 0)),
    "leather": ((0.45, 0.27, 0.18, 1), (0, 0, 0)),
    "linen": ((0.90, 0.88, 0.93, 1), (0, 0, 0)),
    "duvet": ((0.62, 0.66, 0.82, 1), (0, 0, 0)),
    "white": ((0.93, 0.93, 0.92, 1), (0, 0, 0)),
    "porcelain": ((0.97, 0.97, 0.98, 1), (0, 0, 0)),
    "steel": ((0.56, 0.60, 0.65, 1), (0, 0, 0)),
    "dark_steel": ((0.22, 0.24, 0.27, 1), (0, 0, 0)),
    "chrome": ((0.80, 0.83, 0.87, 1), (0.03, 0.03, 0.035)),
    "brass": ((0.80, 0.62, 0.26, 1), (0.06, 0.04, 0.0)),
    "gold": ((1.00, 0.78, 0.22, 1), (0.16, 0.10, 0.0)),
    "gold_shine": ((1.00, 0.92, 0.55, 1), (0.35, 0.27, 0.08)),
    "marble": ((0.94, 0.92, 0.88, 1), (0, 0, 0)),
    "marble_grey": ((0.80, 0.81, 0.83, 1), (0, 0, 0)),
    "marble_dark": ((0.27, 0.25, 0.30, 1), (0, 0, 0)),
    "stone_dark": ((0.25, 0.24, 0.26, 1), (0, 0, 0)),
    "counter_top": ((0.17, 0.17, 0.18, 1), (0, 0, 0)),
    "glass": ((0.70, 0.88, 0.95, 0.28), (0.02, 0.03, 0.04)),
    "velvet": ((0.42, 0.06, 0.18, 1), (0, 0, 0)),
    "screen": ((0.10, 0.22, 0.38, 1), (0.12, 0.30, 0.50)),
    "screen_off": ((0.04, 0.04, 0.05, 1), (0, 0, 0)),
    "lamp_glow": ((1.00, 0.95, 0.82, 1), (0.95, 0.85, 0.60)),
    "shade": ((0.95, 0.90, 0.78, 1), (0.25, 0.20, 0.12)),
    "leaf": ((0.25, 0.50, 0.23, 1), (0, 0, 0)),
    "leaf_light": ((0.40, 0.62, 0.28, 1), (0, 0, 0)),
    "terracotta": ((0.62, 0.32, 0.20, 1), (0, 0, 0)),
    "soil": ((0.20, 0.14, 0.10, 1), (0, 0, 0)),
    "cardboard": ((0.74, 0.60, 0.42, 1), (0, 0, 0)),
    "tape": ((0.83, 0.74, 0.55, 1), (0, 0, 0)),
    "crate_wood": ((0.62, 0.44, 0.27, 1), (0, 0, 0)),
    "book_red": ((0.58, 0.14, 0.13, 1), (0, 0, 0)),
    "book_green": ((0.16, 0.38, 0.25, 1), (0, 0, 0)),
    "book_blue": ((0.15, 0.24, 0.48, 1), (0, 0, 0)),
    "book_cream": ((0.86, 0.80, 0.64, 1), (0, 0, 0)),
    "canvas_sky": ((0.45, 0.62, 0.80, 1), (0, 0, 0)),
    "canvas_hill": ((0.36, 0.52, 0.27, 1), (0, 0, 0)),
    "canvas_sun": ((0.98, 0.80, 0.35, 1), (0.10, 0.07, 0.0)),
    "canvas_dark": ((0.22, 0.17, 0.14, 1), (0, 0, 0)),
    "canvas_face": ((0.80, 0.62, 0.48, 1), (0, 0, 0)),
    "note_green": ((0.42, 0.64, 0.38, 1), (0, 0, 0)),
    "note_edge": ((0.86, 0.90, 0.80, 1), (0, 0, 0)),
    "band": ((0.95, 0.86, 0.42, 1), (0.05, 0.04, 0.0)),
    "ring_box": ((0.12, 0.08, 0.16, 1), (0, 0, 0)),
    "diamond": ((0.88, 0.95, 1.00, 1), (0.30, 0.34, 0.40)),
    "ruby": ((0.85, 0.08, 0.22, 1), (0.30, 0.02, 0.07)),
    "rubber": ((0.10, 0.10, 0.11, 1), (0, 0, 0)),
    "oak_light": ((0.66, 0.47, 0.30, 1), (0, 0, 0)),
    "brass_dark": ((0.54, 0.43, 0.25, 1), (0.03, 0.02, 0.0)),
    "door_wood": ((0.55, 0.36, 0.22, 1), (0, 0, 0)),
    "door_wood_dark": ((0.40, 0.25, 0.15, 1), (0, 0, 0)),
    "door_steel": ((0.35, 0.38, 0.42, 1), (0, 0, 0)),
    "paint_white": ((0.92, 0.91, 0.88, 1), (0, 0, 0)),
    "locker_blue": ((0.33, 0.45, 0.58, 1), (0, 0, 0)),
    "sign_green": ((0.10, 0.62, 0.30, 1), (0.05, 0.30, 0.12)),
    "pick_blue": ((0.18, 0.44, 0.84, 1), (0.02, 0.05, 0.10)),
    "crowbar_red": ((0.75, 0.22, 0.18, 1), (0.08, 0.01, 0.0)),
    "hammer_orange": ((0.90, 0.49, 0.13, 1), (0.08, 0.04, 0.0)),
    "camera_white": ((0.90, 0.91, 0.93, 1), (0, 0, 0)),
    "camera_grey": ((0.45, 0.47, 0.50, 1), (0, 0, 0)),
    "lens": ((0.05, 0.08, 0.12, 1), (0.02, 0.04, 0.08)),
    "night_pane": ((0.11, 0.18, 0.30, 1), (0.05, 0.09, 0.16)),
    "curtain": ((0.62, 0.30, 0.28, 1), (0, 0, 0)),
    "clock_face": ((0.96, 0.94, 0.88, 1), (0.05, 0.05, 0.04)),
    "glass_blue": ((0.45, 0.70, 0.90, 1), (0.02, 0.04, 0.06)),
    "vase": ((0.16, 0.30, 0.52, 1), (0, 0, 0)),
}

FIT = {}
PROPS = {}


def prop(name, fit):
    def register(fn):
        FIT[name] = fit
        PROPS[name] = fn
        return fn
    return register


def legs(w, d, h, r, inset, material, square=False):
    out = []
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * (w / 2 - inset), sz * (d / 2 - inset)
            shape = box((x, h / 2, z), (2 * r, h, 2 * r)) if square else cylinder((x, h / 2, z), r, h, segments=8)
            out.append((material, shape))
    return out


# ---- seating ----------------------------------------------------------------------

@prop("sofa", (3.0, 0.8, 1.0))
def sofa(fabric="fabric_blue"):
    w, d = 3.0, 1.0
    p = [(fabric, box((0, 0.28, 0.02), (w - 0.3, 0.26, d - 0.04))),              # base
         (fabric, box((0, 0.78, 0.38), (w - 0.3, 0.80, 0.24))),                  # back
         (fabric, box((-w / 2 + 0.15, 0.40, 0), (0.3, 0.56, d))),                # arms
         (fabric, box((w / 2 - 0.15, 0.40, 0), (0.3, 0.56, d)))]
    for k in range(3):  # seat cushions, a little apart
        x = (k - 1) * (w - 0.3) / 3
        p.append((fabric, box((x, 0.48, -0.08), ((w - 0.3) / 3 - 0.03, 0.14, d - 0.3))))
        p.append((fabric, box((x, 0.78, 0.22), ((w - 0.3) / 3 - 0.04, 0.42, 0.12))))  # back cushions
    p += legs(w - 0.1, d - 0.1, 0.15, 0.03, 0.05, "walnut")
    return p


@prop("armchair", (0.9, 0.8, 0.9))
def armchair():
    w, d, f = 0.9, 0.9, "leather"
    p = [(f, box((0, 0.3, 0.02), (w - 0.2, 0.24, d - 0.04))), (f, box((0, 0.48, -0.06), (w - 0.24, 0.12, d - 0.26))),
         (f, box((0, 0.7, 0.34), (w - 0.2, 0.7, 0.2))),
         (f, box((-w / 2 + 0.1, 0.42, 0), (0.2, 0.5, d))), (f, box((w / 2 - 0.1, 0.42, 0), (0.2, 0.5, d)))]
    return p + legs(w - 0.1, d - 0.1, 0.18, 0.025, 0.05, "walnut")


@prop("office_chair", (0.55, 0.5, 0.55))
def office_chair():
    p = [("rubber", box((0, 0.47, 0), (0.5, 0.08, 0.48))), ("rubber", box((0, 0.78, 0.23), (0.46, 0.5, 0.06))),
         ("chrome", cylinder((0, 0.27, 0), 0.03, 0.36, segments=8)), ("chrome", box((0, 0.6, 0.21), (0.05, 0.22, 0.03)))]
    for k in range(5):
        a = 2 * math.pi * k / 5
        p.append(("dark_steel", box((0.13 * math.cos(a), 0.06, 0.13 * math.sin(a)), (0.28 if k % 2 else 0.05, 0.03, 0.05 if k % 2 else 0.28))))
        p.append(("rubber", cylinder((0.25 * math.cos(a), 0.03, 0.25 * math.sin(a)), 0.03, 0.04, axis="x", segments=8)))
    return p


@prop("bench", (5.0, 0.5, 0.7))
def bench():
    w = 5.0
    p = [("walnut", box((0, 0.44, -0.2 + k * 0.2), (w, 0.04, 0.16))) for k in range(3)]
    for k in range(4):
        x = -w / 2 + 0.2 + k * (w - 0.4) / 3
        p += [("dark_steel", box((x, 0.21, -0.25), (0.06, 0.42, 0.06))), ("dark_steel", box((x, 0.21, 0.25), (0.06, 0.42, 0.06))),
              ("dark_steel", box((x, 0.4, 0), (0.06, 0.04, 0.6)))]
    return p


# ---- tables and desks -----------------------------------------------------------------

@prop("coffee_table", (1.4, 0.44, 0.8))
def coffee_table():
    return [("walnut", box((0, 0.41, 0), (1.4, 0.06, 0.8))), ("oak", box((0, 0.12, 0), (1.25, 0.03, 0.65)))] + \
        legs(1.4, 0.8, 0.38, 0.03, 0.08, "walnut", square=True)


@prop("dining_table", (1.6, 0.76, 1.0))
def dining_table():
    p = [("oak", box((0, 0.735, 0), (1.6, 0.05, 1.0))), ("oak", box((0, 0.66, 0), (1.45, 0.1, 0.85)))]
    p += legs(1.6, 1.0, 0.71, 0.035, 0.09, "oak", square=True)
    # Four chairs tucked in, their backs showing past the edge.
    for x, z, back in ((-0.4, -0.45, -1), (0.4, -0.45, -1), (-0.4, 0.45, 1), (0.4, 0.45, 1)):
        p.append(("walnut", box((x, 0.45, z), (0.42, 0.04, 0.4))))
        p.append(("walnut", box((x, 0.72, z + back * 0.19), (0.42, 0.5, 0.03))))
        for sx in (-0.18, 0.18):
            for sz in (-0.17, 0.17):
                p.append(("walnut", box((x + sx, 0.22, z + sz), (0.035, 0.44, 0.035))))
    return p


@prop("desk", (1.8, 0.76, 0.8))
def desk(wood="walnut"):
    w, d = 1.8, 0.8
    p = [(wood, box((0, 0.735, 0), (w, 0.05, d))),
         (wood, box((w / 2 - 0.25, 0.36, 0), (0.45, 0.72, d - 0.04))),           # drawer pedestal
         (wood, box((-w / 2 + 0.03, 0.36, 0), (0.05, 0.72, d - 0.04))),          # side panel
         (wood, box((0, 0.45, d / 2 - 0.04), (w - 0.1, 0.5, 0.02)))]              # modesty panel
    for k in range(3):
        y = 0.6 - k * 0.22
        p.append(("oak", box((w / 2 - 0.25, y, -d / 2 + 0.005), (0.4, 0.18, 0.02))))
        p.append(("brass", box((w / 2 - 0.25, y, -d / 2 - 0.012), (0.12, 0.02, 0.02))))
    # A desk lamp at the back right, a closed laptop at the left.
    p += [("dark_steel", cylinder((w / 2 - 0.2, 0.77, 0.25), 0.08, 0.02)),
          ("dark_steel", cylinder((w / 2 - 0.2, 0.98, 0.25), 0.012, 0.42, segments=6)),
          ("shade", cone((w / 2 - 0.2, 1.12, 0.2), 0.12, 0.06, 0.14)),
          ("screen_off", box((-0.55, 0.775, 0.1), (0.34, 0.02, 0.24)))]
    return p


@prop("steel_table", (2.0, 0.9, 1.0))
def steel_table():
    return [("steel", box((0, 0.875, 0), (2.0, 0.05, 1.0))), ("dark_steel", box((0, 0.2, 0), (1.8, 0.03, 0.8)))] + \
        legs(2.0, 1.0, 0.85, 0.03, 0.06, "dark_steel", square=True)


@prop("workbench", (3.0, 0.9, 0.9))
def workbench():
    p = [("pine", box((0, 0.86, 0), (3.0, 0.08, 0.9))), ("pine", box((0, 0.15, 0), (2.8, 0.03, 0.75))),
         ("dark_steel", box((-0.9, 0.95, 0.3), (0.2, 0.1, 0.15))),                 # a vice
         ("steel", box((0.6, 0.91, 0.25), (0.5, 0.02, 0.2))),                        # tools laid out
         ("brass", cylinder((0.9, 0.93, -0.1), 0.05, 0.06))]
    return p + legs(3.0, 0.9, 0.82, 0.04, 0.08, "pine", square=True)


@prop("monitor_desk", (4.0, 0.76, 0.9))
def monitor_desk():
    p = [("dark_steel", box((0, 0.735, 0), (4.0, 0.05, 0.9))), ("dark_steel", box((0, 0.36, 0.4), (3.9, 0.7, 0.04)))]
    p += legs(4.0, 0.9, 0.71, 0.03, 0.06, "dark_steel", square=True)
    for k in range(4):
        x = -1.35 + k * 0.9
        p += [("screen", box((x, 1.15, 0.3), (0.8, 0.48, 0.02))), ("lacquer", box((x, 1.15, 0.32), (0.84, 0.52, 0.03))),
              ("lacquer", box((x, 0.85, 0.32), (0.06, 0.2, 0.04))), ("lacquer", box((x - 0.05, 0.77, -0.15), (0.44, 0.02, 0.14)))]
    return p


# ---- beds, storage --------------------------------------------------------------------

@prop("bed", (2.1, 1.4, 2.775))
def bed():
    w, d = 2.1, 2.775
    p = [("walnut", box((0, 0.2, 0.05), (w - 0.05, 0.2, d - 0.15))),
         ("linen", box((0, 0.4, 0.05), (w - 0.15, 0.2, d - 0.25))),
         ("duvet", box((0, 0.52, -0.25), (w - 0.05, 0.08, d - 0.8))),
         ("duvet", box((0, 0.33, -d / 2 + 0.06), (w - 0.05, 0.38, 0.04))),     # hanging over the foot
         ("walnut", box((0, 0.7, d / 2 - 0.075), (w, 1.4, 0.15)))]                # headboard
    for x in (-0.5, 0.5):
        p.append(("linen", box((x, 0.58, d / 2 - 0.45), (0.75, 0.14, 0.4))))
    return p + legs(w, d - 0.1, 0.12, 0.04, 0.06, "walnut", square=True)


@prop("nightstand", (0.5, 0.6, 0.5))
def nightstand():
    return [("oak", box((0, 0.33, 0), (0.5, 0.54, 0.5))), ("oak", box((0, 0.59, 0), (0.52, 0.03, 0.52))),
            ("walnut", box((0, 0.42, -0.252), (0.42, 0.18, 0.01))), ("walnut", box((0, 0.2, -0.252), (0.42, 0.18, 0.01))),
            ("brass", box((0, 0.42, -0.262), (0.08, 0.02, 0.015))), ("brass", box((0, 0.2, -0.262), (0.08, 0.02, 0.015)))] + \
        legs(0.46, 0.46, 0.06, 0.02, 0.03, "walnut", square=True)


def books(x0, x1, y, depth, rng):
    out, x = [], x0
    colours = ["book_red", "book_green", "book_blue", "book_cream"]
    while x < x1 - 0.04:
        t = rng.uniform(0.025, 0.06)
        h = rng.uniform(0.18, 0.3)
        if rng.random() < 0.12:
            x += t  # a gap
            continue
        out.append((rng.choice(colours), box((x + t / 2, y + h / 2, 0.02), (t - 0.004, h, depth))))
        x += t
    return out


@prop("bookshelf", (2.4, 1.2, 0.4))
def bookshelf():
    w, h, d = 2.4, 1.2, 0.4
    rng = random.Random(7)
    p = [("walnut", box((0, h / 2, d / 2 - 0.01), (w, h, 0.02))),
         ("walnut", box((-w / 2 + 0.02, h / 2, 0), (0.04, h, d))), ("walnut", box((w / 2 - 0.02, h / 2, 0), (0.04, h, d))),
         ("walnut", box((0, 0.02, 0), (w, 0.04, d))), ("walnut", box((0, h - 0.02, 0), (w, 0.04, d))),
         ("walnut", box((0, h / 2, 0), (w, 0.03, d))), ("walnut", box((0, h / 2, 0), (0.03, h, d)))]
    for y in (0.04, h / 2 + 0.015):
        p += books(-w / 2 + 0.05, -0.02, y, d - 0.08, rng) + books(0.02, w / 2 - 0.05, y, d - 0.08, rng)
    return p


@prop("storage_shelf", (2.5, 2.0, 0.5))
def storage_shelf():
    w, h, d = 2.5, 2.0, 0.5
    rng = random.Random(11)
    p = []
    for x in (-w / 2 + 0.03, 0, w / 2 - 0.03):
        for z in (-d / 2 + 0.03, d / 2 - 0.03):
            p.append(("steel", box((x, h / 2, z), (0.05, h, 0.05))))
    for y in (0.12, 0.75, 1.38, 1.98):
        p.append(("dark_steel", box((0, y, 0), (w, 0.03, d))))
    for y in (0.135, 0.765, 1.395):
        x = -w / 2 + 0.1
        while x < w / 2 - 0.35:
            bw, bh = rng.uniform(0.25, 0.5), rng.uniform(0.2, 0.45)
            if rng.random() < 0.8:
                p.append(("cardboard", box((x + bw / 2, y + bh / 2, 0), (bw - 0.02, bh, d - 0.1))))
                p.append(("tape", box((x + bw / 2, y + bh + 0.002, 0), (0.05, 0.004, d - 0.1))))
            x += bw + 0.03
    return p


@prop("filing_cabinet", (1.6, 1.4, 0.6))
def filing_cabinet():
    p = []
    for x in (-0.4, 0.4):
        p.append(("steel", box((x, 0.7, 0), (0.78, 1.4, 0.6))))
        for k in range(4):
            y = 0.18 + k * 0.34
            p.append(("dark_steel", box((x, y, -0.302), (0.7, 0.3, 0.005))))
            p.append(("chrome", box((x, y + 0.08, -0.315), (0.16, 0.025, 0.02))))
    return p


@prop("lockers", (3.0, 2.0, 0.6))
def lockers():
    p = [("steel", box((0, 1.0, 0.02), (3.0, 2.0, 0.56)))]
    n = 6
    for k in range(n):
        x = -1.5 + (k + 0.5) * 3.0 / n
        p.append(("dark_steel", box((x, 1.0, -0.265), (3.0 / n - 0.03, 1.9, 0.01))))
        for v in range(4):
            p.append(("lacquer", box((x, 1.7 - v * 0.05, -0.272), (0.3, 0.015, 0.005))))
        p.append(("chrome", box((x + 0.18, 1.05, -0.285), (0.03, 0.12, 0.03))))
    return p


# ---- kitchen and bath -------------------------------------------------------------------

@prop("kitchen_counter", (5.64, 0.94, 0.84))
def kitchen_counter():
    w, d = 5.64, 0.84
    p = [("white", box((0, 0.48, 0.02), (w - 0.04, 0.8, d - 0.08))), ("counter_top", box((0, 0.92, 0), (w, 0.04, d))),
         ("lacquer", box((0, 0.04, 0.0), (w - 0.04, 0.08, d - 0.14)))]
    n = 7
    for k in range(n):
        x = -w / 2 + (k + 0.5) * w / n
        p.append(("white", box((x, 0.5, -d / 2 + 0.025), (w / n - 0.02, 0.74, 0.02))))
        p.append(("chrome", box((x + w / n / 2 - 0.08, 0.78, -d / 2 + 0.005), (0.02, 0.14, 0.02))))
    # A sink with its tap and a hob.
    p += [("chrome", box((-1.2, 0.935, -0.05), (0.6, 0.01, 0.45))), ("chrome", cylinder((-1.2, 1.05, 0.25), 0.015, 0.25, segments=6)),
          ("chrome", box((-1.2, 1.17, 0.17), (0.03, 0.03, 0.18))), ("lacquer", box((1.4, 0.945, 0), (0.6, 0.01, 0.55)))]
    for x, z in ((1.25, -0.12), (1.55, -0.12), (1.25, 0.12), (1.55, 0.12)):
        p.append(("dark_steel", cylinder((x, 0.955, z), 0.09, 0.01)))
    return p


@prop("fridge", (0.9, 2.0, 0.8))
def fridge():
    return [("white", box((0, 1.0, 0.01), (0.9, 2.0, 0.78))),
            ("porcelain", box((0, 1.4, -0.39), (0.86, 1.16, 0.02))), ("porcelain", box((0, 0.4, -0.39), (0.86, 0.76, 0.02))),
            ("chrome", box((0.36, 1.15, -0.415), (0.03, 0.4, 0.03))), ("chrome", box((0.36, 0.65, -0.415), (0.03, 0.3, 0.03)))]


@prop("bathtub", (2.4, 0.6, 1.0))
def bathtub():
    return [("porcelain", box((0, 0.3, -0.45), (2.4, 0.6, 0.1))), ("porcelain", box((0, 0.3, 0.45), (2.4, 0.6, 0.1))),
            ("porcelain", box((-1.15, 0.3, 0), (0.1, 0.6, 0.8))), ("porcelain", box((1.15, 0.3, 0), (0.1, 0.6, 0.8))),
            ("porcelain", box((0, 0.06, 0), (2.2, 0.12, 0.8))), ("canvas_sky", box((0, 0.3, 0), (2.2, 0.02, 0.8))),
            ("chrome", cylinder((1.0, 0.68, 0.45), 0.02, 0.16, segments=6)), ("chrome", box((1.0, 0.76, 0.38), (0.03, 0.03, 0.14)))]


@prop("sink", (0.5, 0.9, 0.6))
def sink():
    return [("porcelain", cylinder((0, 0.4, 0.05), 0.1, 0.8)), ("porcelain", box((0, 0.85, 0), (0.5, 0.1, 0.6))),
            ("chrome", box((0, 0.905, -0.02), (0.36, 0.01, 0.4))),
            ("chrome", cylinder((0, 0.98, 0.24), 0.015, 0.16, segments=6)), ("chrome", box((0, 1.05, 0.18), (0.03, 0.03, 0.12)))]


@prop("tv_unit", (1.6, 1.45, 0.5))
def tv_unit():
    return [("walnut", box((0, 0.3, 0), (1.6, 0.6, 0.5))),
            ("lacquer", box((-0.4, 0.3, -0.252), (0.76, 0.5, 0.01))), ("lacquer", box((0.4, 0.3, -0.252), (0.76, 0.5, 0.01))),
            ("lacquer", box((0, 1.05, 0), (1.4, 0.8, 0.05))), ("screen", box((0, 1.05, -0.027), (1.34, 0.74, 0.005))),
            ("lacquer", box((0, 0.63, 0), (0.3, 0.06, 0.2)))]


@prop("shoe_rack", (1.0, 0.5, 0.35))
def shoe_rack():
    p = [("oak", box((-0.48, 0.25, 0), (0.04, 0.5, 0.35))), ("oak", box((0.48, 0.25, 0), (0.04, 0.5, 0.35))),
         ("oak", box((0, 0.48, 0), (1.0, 0.04, 0.35))), ("oak", box((0, 0.2, 0), (0.92, 0.03, 0.35)))]
    for k, x in enumerate((-0.3, -0.05, 0.25)):
        m = ("leather", "rubber", "fabric_red")[k]
        p += [(m, box((x, 0.27, -0.02), (0.1, 0.09, 0.28))), (m, box((x + 0.11, 0.27, -0.02), (0.1, 0.09, 0.28)))]
    return p


# ---- shop and bank ------------------------------------------------------------------------

@prop("display_case", (2.4, 1.1, 0.9))
def display_case():
    w, d = 2.4, 0.9
    return [("lacquer", box((0, 0.45, 0), (w, 0.9, d))), ("gold", box((0, 0.9, 0), (w + 0.02, 0.03, d + 0.02))),
            ("velvet", box((0, 0.93, 0), (w - 0.06, 0.03, d - 0.06))),
            ("gold", box((0, 0.05, 0), (w + 0.02, 0.1, d + 0.02))),
            ("glass", box((0, 1.03, 0), (w - 0.02, 0.14, d - 0.02))),
            ("brass", box((-w / 2 + 0.01, 1.03, -d / 2 + 0.01), (0.02, 0.14, 0.02))), ("brass", box((w / 2 - 0.01, 1.03, -d / 2 + 0.01), (0.02, 0.14, 0.02))),
            ("brass", box((-w / 2 + 0.01, 1.03, d / 2 - 0.01), (0.02, 0.14, 0.02))), ("brass", box((w / 2 - 0.01, 1.03, d / 2 - 0.01), (0.02, 0.14, 0.02))),
            ("lamp_glow", box((0, 0.6, -d / 2 - 0.002), (w - 0.2, 0.02, 0.005)))]


@prop("sales_counter", (4.0, 1.14, 0.85))
def sales_counter(body="fabric_plum", top="brass"):
    w, d = 4.0, 0.85
    p = [("lacquer", box((0, 0.55, 0.02), (w - 0.05, 1.1, d - 0.05))), (top, box((0, 1.12, 0), (w, 0.04, d))),
         ("lacquer", box((0, 0.05, -0.01), (w, 0.1, d - 0.02)))]
    for k in range(5):
        x = -w / 2 + (k + 0.5) * w / 5
        p.append((body, box((x, 0.6, -d / 2 + 0.01), (w / 5 - 0.08, 0.8, 0.02))))
    return p


@prop("info_desk", (2.0, 1.0, 0.8))
def info_desk():
    w, d = 2.0, 0.8
    p = [("walnut", box((0, 0.48, 0.02), (w - 0.05, 0.96, d - 0.05))), ("marble", box((0, 0.98, 0), (w + 0.04, 0.04, d + 0.04))),
         ("stone_dark", box((0, 0.04, -0.01), (w, 0.08, d - 0.02)))]
    for k in range(3):
        x = -w / 2 + (k + 0.5) * w / 3
        p.append(("oak", box((x, 0.52, -d / 2 + 0.01), (w / 3 - 0.1, 0.7, 0.02))))
    return p + [("brass", box((0, 0.85, -d / 2 - 0.005), (0.5, 0.08, 0.01)))]


@prop("teller_counter", (7.5, 2.1, 0.8))
def teller_counter():
    w, d = 7.5, 0.8
    p = [("marble", box((0, 0.53, 0.02), (w, 1.06, d - 0.04))), ("stone_dark", box((0, 1.08, 0), (w + 0.04, 0.04, d + 0.04))),
         ("stone_dark", box((0, 0.05, -0.01), (w, 0.1, d - 0.02))),
         ("glass", box((0, 1.6, 0), (w, 1.0, 0.02)))]
    for k in range(6):
        x = -w / 2 + k * w / 5
        p.append(("brass", box((x, 1.6, 0), (0.05, 1.0, 0.05))))
    for k in range(5):
        x = -w / 2 + (k + 0.5) * w / 5
        p += [("stone_dark", box((x, 0.55, -d / 2 + 0.005), (w / 5 - 0.3, 0.8, 0.01))),
              ("brass", box((x, 1.3, -0.01), (0.3, 0.08, 0.04)))]
    return p


@prop("plinth", (1.0, 1.0, 1.0))
def plinth():
    # Dark stone under a spot, so the jewel on its velvet stands out.
    return [("marble_dark", cylinder((0, 0.45, 0), 0.42, 0.9, segments=24)), ("brass", cylinder((0, 0.96, 0), 0.5, 0.08, segments=24)),
            ("marble_dark", cylinder((0, 0.04, 0), 0.5, 0.08, segments=24)), ("velvet", cylinder((0, 1.005, 0), 0.4, 0.01, segments=24))]


@prop("pillar", (0.7, 3.0, 0.7))
def pillar():
    p = [("marble_grey", cylinder((0, 1.5, 0), 0.3, 2.6, segments=20)),
         ("marble", box((0, 0.1, 0), (0.7, 0.2, 0.7))), ("marble", box((0, 2.9, 0), (0.7, 0.2, 0.7))),
         ("marble", cylinder((0, 0.25, 0), 0.34, 0.1, segments=20)), ("marble", cylinder((0, 2.75, 0), 0.34, 0.1, segments=20))]
    for k in range(10):  # flutes
        a = 2 * math.pi * k / 10
        p.append(("stone_dark", box((0.295 * math.cos(a), 1.5, 0.295 * math.sin(a)), (0.02, 2.3, 0.02))))
    return p


def deposit_boxes(w, h, d, columns, rows):
    p = [("dark_steel", box((0, h / 2, 0.01), (w, h, d - 0.02)))]
    bw, bh = w / columns, h / rows
    for c in range(columns):
        for r in range(rows):
            x, y = -w / 2 + (c + 0.5) * bw, (r + 0.5) * bh
            p.append(("brass", box((x, y, -d / 2 + 0.01), (bw - 0.02, bh - 0.02, 0.02))))
            p.append(("dark_steel", cylinder((x + bw * 0.3, y, -d / 2 - 0.005), 0.012, 0.02, axis="z", segments=6)))
    return p


@prop("deposit_wall", (1.6, 2.4, 0.4))
def deposit_wall():
    return deposit_boxes(1.6, 2.4, 0.4, 4, 8)


@prop("deposit_wall_long", (7.6, 2.4, 0.4))
def deposit_wall_long():
    return deposit_boxes(7.6, 2.4, 0.4, 19, 8)


@prop("vault_door", (1.8, 2.6, 0.12))
def vault_door():
    p = [("steel", box((0, 1.3, 0), (1.8, 2.6, 0.12))), ("dark_steel", box((0, 1.3, -0.065), (1.6, 2.4, 0.02))),
         ("chrome", cylinder((0, 1.3, -0.1), 0.5, 0.04, axis="z", segments=24)),
         ("dark_steel", cylinder((0, 1.3, -0.13), 0.1, 0.06, axis="z", segments=12))]
    for k in range(4):
        a = math.pi * k / 4
        p.append(("chrome", box((0, 1.3, -0.13), (0.9 * abs(math.cos(a)) + 0.04, 0.9 * abs(math.sin(a)) + 0.04, 0.03))))
    for side in (-1, 1):
        for y in (0.5, 1.3, 2.1):
            p.append(("chrome", cylinder((side * 0.95, y, 0), 0.05, 0.12, axis="x", segments=8)))
    return p


# ---- decoration -----------------------------------------------------------------------------

@prop("plant", (0.8, 1.5, 0.8))
def plant():
    rng = random.Random(3)
    p = [("terracotta", cone((0, 0, 0), 0.17, 0.23, 0.4)), ("soil", cylinder((0, 0.38, 0), 0.2, 0.02, segments=12)),
         ("walnut", cylinder((0, 0.6, 0), 0.025, 0.5, segments=6))]
    for k in range(9):
        a = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        r = rng.uniform(0.12, 0.28)
        y = rng.uniform(0.75, 1.3)
        s = rng.uniform(0.16, 0.24)
        p.append(("leaf" if k % 2 else "leaf_light", ellipsoid((r * math.cos(a), y, r * math.sin(a)), (s, s * 0.8, s), segments=8, rings=5)))
    return p


@prop("painting_landscape", (1.0, 1.0, 0.04))
def painting_landscape():
    """Hung by its centre: the fit box's middle is the origin's height."""
    p = frame("gold")
    p += [("canvas_sky", box((0, 0.55, -0.01), (0.86, 0.5, 0.01))), ("canvas_hill", box((0, 0.24, -0.012), (0.86, 0.3, 0.01))),
          ("canvas_hill", box((0.15, 0.36, -0.014), (0.4, 0.1, 0.01))), ("canvas_sun", cylinder((0.22, 0.62, -0.015), 0.08, 0.01, axis="z", segments=14))]
    return p


@prop("painting_portrait", (1.0, 1.0, 0.04))
def painting_portrait():
    p = frame("walnut")
    p += [("canvas_dark", box((0, 0.5, -0.01), (0.86, 0.82, 0.01))), ("canvas_face", ellipsoid((0, 0.62, -0.015), (0.13, 0.17, 0.01), segments=12, rings=6)),
          ("fabric_red", box((0, 0.25, -0.014), (0.5, 0.32, 0.01)))]
    return p


def frame(material):
    return [(material, box((0, 0.97, 0), (1.0, 0.06, 0.04))), (material, box((0, 0.03, 0), (1.0, 0.06, 0.04))),
            (material, box((-0.47, 0.5, 0), (0.06, 1.0, 0.04))), (material, box((0.47, 0.5, 0), (0.06, 1.0, 0.04))),
            ("canvas_dark", box((0, 0.5, 0.012), (0.9, 0.9, 0.01)))]


@prop("desk_lamp", (0.2, 0.6, 0.2))
def desk_lamp():
    return [("brass", cylinder((0, 0.015, 0), 0.09, 0.03, segments=14)), ("brass", cylinder((0, 0.24, 0), 0.012, 0.44, segments=6)),
            ("shade", cone((0, 0.4, 0), 0.13, 0.07, 0.18)), ("lamp_glow", ellipsoid((0, 0.42, 0), (0.04, 0.04, 0.04), segments=8, rings=4))]


@prop("ceiling_lamp", (0.9, 0.04, 0.9))
def ceiling_lamp():
    return [("chrome", cylinder((0, 0.02, 0), 0.45, 0.04, segments=24)), ("lamp_glow", cylinder((0, -0.005, 0), 0.4, 0.02, segments=24))]


@prop("crate", (0.7, 0.7, 0.7))
def crate():
    p = [("crate_wood", box((0, 0.35, 0), (0.66, 0.66, 0.66)))]
    for a in (-1, 1):  # edge battens on every face
        for b in (-1, 1):
            p.append(("walnut", box((a * 0.33, 0.35, b * 0.33), (0.06, 0.7, 0.06))))
            p.append(("walnut", box((0, 0.35 + a * 0.33, b * 0.33), (0.7, 0.06, 0.06))))
            p.append(("walnut", box((a * 0.33, 0.35 + b * 0.33, 0), (0.06, 0.06, 0.7))))
    return p


@prop("cardboard_box", (0.8, 0.6, 0.6))
def cardboard_box():
    return [("cardboard", box((0, 0.3, 0), (0.8, 0.6, 0.6))), ("tape", box((0, 0.601, 0), (0.08, 0.004, 0.6))),
            ("tape", box((0, 0.45, -0.301), (0.08, 0.3, 0.004)))]


@prop("waste_bin", (0.5, 0.8, 0.5))
def waste_bin():
    return [("dark_steel", cone((0, 0, 0), 0.21, 0.25, 0.78)), ("chrome", cylinder((0, 0.79, 0), 0.255, 0.03, segments=16))]


# ---- loot ---------------------------------------------------------------------------------

@prop("cash_stack", (0.17, 0.05, 0.08))
def cash_stack():
    p = [("note_green", box((0, 0.025, 0), (0.17, 0.05, 0.08)))]
    for k in range(5):  # the edges of the notes in the stack
        p.append(("note_edge", box((0, 0.005 + k * 0.01, 0), (0.172, 0.002, 0.082))))
    return p + [("band", box((0, 0.025, 0), (0.03, 0.052, 0.083)))]


@prop("cash_bundle", (0.36, 0.12, 0.2))
def cash_bundle():
    p = []
    for k, (x, z, y) in enumerate(((-0.09, -0.05, 0), (0.09, -0.05, 0), (-0.09, 0.05, 0), (0.09, 0.05, 0), (0, 0, 0.06))):
        p.append(("note_green", box((x, y + 0.03, z), (0.17, 0.06, 0.08))))
        p.append(("note_edge", box((x, y + 0.015, z), (0.172, 0.003, 0.082))))
        p.append(("note_edge", box((x, y + 0.045, z), (0.172, 0.003, 0.082))))
        p.append(("band", box((x, y + 0.03, z), (0.03, 0.062, 0.083))))
    return p


@prop("gold_bar", (0.24, 0.07, 0.1))
def gold_bar():
    return [("gold", prism((-0.12, -0.05, 0.12, 0.05), (-0.1, -0.035, 0.1, 0.035), 0, 0.06)),
            ("gold_shine", box((0, 0.061, 0), (0.16, 0.003, 0.05))), ("gold_shine", box((-0.1, 0.03, -0.0415), (0.03, 0.04, 0.002)))]


@prop("ring", (0.12, 0.14, 0.12))
def ring():
    return [("ring_box", box((0, 0.02, 0), (0.12, 0.04, 0.12))), ("velvet", box((0, 0.042, 0), (0.1, 0.004, 0.1))),
            ("gold", torus((0, 0.08, 0), 0.03, 0.006)), ("diamond", gem((0, 0.118, 0), 0.014, 0.02))]


@prop("jewel", (0.16, 0.16, 0.16))
def jewel():
    return [("ring_box", box((0, 0.02, 0), (0.16, 0.04, 0.16))), ("velvet", box((0, 0.042, 0), (0.14, 0.004, 0.14))),
            ("ruby", gem((0, 0.1, 0), 0.06, 0.09, facets=10)), ("gold", torus((0, 0.048, 0), 0.055, 0.005, axis="y"))]


# The locked furniture, the fittings and the landmarks register themselves too.
import fixture_props  # noqa: E402,F401
import lockable_props  # noqa: E402,F401
