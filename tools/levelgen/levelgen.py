#!/usr/bin/env python3
"""Writes content/scenes/Level.json: the level scene with its three buildings.

The buildings are laid out here as plans (room grids, doors, furniture, loot)
because placing hundreds of boxes by hand in JSON is error-prone. Re-run after
editing:  python3 tools/levelgen/levelgen.py
The output is ordinary scene data; designers may also edit it directly.
"""
import json
import math
import os
import sys

import lockables
import fittings
import furnishing
import rooms
import surfaces

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WALL_H = 3.0
WALL_T = 0.2
DOOR_W = 1.5


# ---- components ---------------------------------------------------------------

def mesh(kind, color, **extra):
    c = {"type": "MeshRenderer", "mesh": kind, "color": list(color)}
    c.update(extra)
    return c


def box_collider():
    return {"type": "BoxCollider"}


def rgb(hexcode, a=1.0):
    h = hexcode.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, **extra):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid(name, center, size, color, kind="Box", yaw=0.0):
    """A visible, collidable block: the mesh fills the unit cube scaled to size."""
    return obj(name, position=center, rotation=[0, yaw, 0] if yaw else None, scale=size,
               components=[mesh(kind, color), box_collider()])


def decor(name, center, size, color, kind="Box", yaw=0.0):
    """Visible only (rugs, paintings, lamps): no collider."""
    return obj(name, position=center, rotation=[0, yaw, 0] if yaw else None, scale=size,
               components=[mesh(kind, color)])


# ---- buildings ----------------------------------------------------------------

class Plan:
    """A building on a grid of rooms: xs and zs split the floor into cells."""

    def __init__(self, xs, zs, rooms, doors, wall_color, ceiling_color, outer_doors=()):
        self.xs, self.zs, self.rooms = xs, zs, rooms
        self.doors = set(doors)
        self.outer_doors = set(outer_doors)
        self.wall_color, self.ceiling_color = wall_color, ceiling_color

    def room_rect(self, i, j):
        return self.xs[i], self.zs[j], self.xs[i + 1], self.zs[j + 1]

    def center(self, i, j):
        x0, z0, x1, z1 = self.room_rect(i, j)
        return (x0 + x1) / 2, (z0 + z1) / 2


def wall_run(name, fixed, a, b, along_x, doors_at, color):
    """Wall pieces on a line from a to b, leaving a door gap centred at each of doors_at."""
    pieces = []
    cuts = sorted(doors_at)
    start = a
    segments = []
    for c in cuts:
        segments.append((start, c - DOOR_W / 2))
        start = c + DOOR_W / 2
    segments.append((start, b))
    for k, (s, e) in enumerate(segments):
        if e - s < 0.05:
            continue
        mid, length = (s + e) / 2, e - s
        if along_x:
            pieces.append(solid(f"{name}_{k}", [mid, WALL_H / 2, fixed], [length, WALL_H, WALL_T], color))
        else:
            pieces.append(solid(f"{name}_{k}", [fixed, WALL_H / 2, mid], [WALL_T, WALL_H, length], color))
    # Lintel over each door so the wall reads as one surface; solid, so a
    # jump in a doorway cannot put the camera inside it.
    for k, c in enumerate(cuts):
        if along_x:
            pieces.append(solid(f"{name}_lintel{k}", [c, 2.6, fixed], [DOOR_W, 0.8, WALL_T], color))
        else:
            pieces.append(solid(f"{name}_lintel{k}", [fixed, 2.6, c], [WALL_T, 0.8, DOOR_W], color))
    return pieces


CEILING_T = 0.3


def ceiling(plan, width, depth):
    """The ceiling and roof in one slab over the whole building, solid: a
    jump (a sprint jump rises almost three units in one step) must stop
    under it rather than carry the player over the walls."""
    xs, zs = plan.xs, plan.zs
    return solid("Ceiling", [(xs[0] + xs[-1]) / 2, WALL_H + CEILING_T / 2, (zs[0] + zs[-1]) / 2],
                 [width + WALL_T, CEILING_T, depth + WALL_T], plan.ceiling_color)


def build_shell(plan):
    xs, zs = plan.xs, plan.zs
    nx, nz = len(xs) - 1, len(zs) - 1
    parts = []
    # Floors, one per room, each in the room's own colour.
    for (i, j), room in plan.rooms.items():
        x0, z0, x1, z1 = plan.room_rect(i, j)
        parts.append(solid(f"Floor_{room['name']}", [(x0 + x1) / 2, -0.05, (z0 + z1) / 2],
                           [x1 - x0, 0.1, z1 - z0], room["floor"]))
        if room.get("rug"):
            w, d = (x1 - x0) * 0.5, (z1 - z0) * 0.45
            parts.append(decor(f"Rug_{room['name']}", [(x0 + x1) / 2, 0.005, (z0 + z1) / 2], [w, 0.01, d], room["rug"]))
    width, depth = xs[-1] - xs[0], zs[-1] - zs[0]
    parts.append(ceiling(plan, width, depth))
    # Interior walls between neighbouring cells, with doors where listed.
    for i in range(1, nx):
        for j in range(nz):
            doors = [ (zs[j] + zs[j + 1]) / 2 ] if ((i - 1, j), (i, j)) in plan.doors else []
            parts += wall_run(f"WallX{i}_{j}", xs[i], zs[j], zs[j + 1], False, doors, plan.wall_color)
    for j in range(1, nz):
        for i in range(nx):
            doors = [ (xs[i] + xs[i + 1]) / 2 ] if ((i, j - 1), (i, j)) in plan.doors else []
            parts += wall_run(f"WallZ{j}_{i}", zs[j], xs[i], xs[i + 1], True, doors, plan.wall_color)
    # Outer walls; outer doors are closed off by a dark door panel.
    for side, fixed, a, b, along_x in (("North", zs[0], xs[0], xs[-1], True), ("South", zs[-1], xs[0], xs[-1], True),
                                       ("West", xs[0], zs[0], zs[-1], False), ("East", xs[-1], zs[0], zs[-1], False)):
        parts += wall_run(f"Outer{side}", fixed, a - WALL_T / 2, b + WALL_T / 2, along_x, [], plan.wall_color)
    for k, (x, z, yaw) in enumerate(plan.outer_doors):
        parts.append(solid(f"FrontDoor{k}", [x, 1.05, z], [1.2, 2.1, 0.06], rgb("#4a3020"), yaw=yaw))
    return parts


# ---- loot and placeholders ----------------------------------------------------

# What each kind of ordinary loot is worth in the levels, [min, max) as the
# item draws it. The ranges are narrow and the big prizes only a few times a
# small one, so no single find wins a level: Easy takes at least three
# pickups, Expert close to half the building (checked by the content tests).
# Golden loot keeps its prefab's value: it is paid for with an ad.
LOOT_VALUES = {"CashStack": (30, 51), "Ring": (45, 71), "CashBundle": (90, 141), "GoldBar": (160, 221),
               "Jewel": (160, 221)}


def loot(prefab, name, position, yaw=0.0, golden=False):
    """Loot stands on the surface below `position` (given a hair above it)."""
    x, y, z = position
    # Golden loot has a look of its own: the player must see it is special.
    o = {"name": name, "prefab": "CashGolden" if golden else prefab,
         "position": [round(x, 3), round(max(0.0, y - 0.02), 3), round(z, 3)]}
    if not golden and prefab in LOOT_VALUES:
        low, high = LOOT_VALUES[prefab]
        o["components"] = [{"type": "CashItem", "minValue": low, "maxValue": high}]
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


# How sharp guards are at each difficulty: Easy guards are slow, look
# less far in a narrower cone and pause longer; Expert guards are quick and
# see far, though a sprinting player still outruns them.
GUARD_TUNING = {
    "Easy": {"fovRadius": 70, "fovLength": 6.0, "patrolSpeed": 1.6, "chaseSpeed": 3.9,
             "idleDurationRange": [3.0, 5.0], "attackDelay": 2.0, "loseSightDistance": 2.5},
    "Medium": {"fovRadius": 80, "fovLength": 7.5, "patrolSpeed": 1.9, "chaseSpeed": 4.3,
               "idleDurationRange": [2.5, 4.0], "attackDelay": 1.8, "loseSightDistance": 3.0},
    "Hard": {"fovRadius": 90, "fovLength": 9.0, "patrolSpeed": 2.2, "chaseSpeed": 4.8,
             "idleDurationRange": [2.0, 3.5], "attackDelay": 1.6, "loseSightDistance": 3.0},
    "Expert": {"fovRadius": 100, "fovLength": 10.5, "patrolSpeed": 2.5, "chaseSpeed": 5.2,
               "idleDurationRange": [1.5, 3.0], "attackDelay": 1.4, "loseSightDistance": 3.5},
}


def waypoints(mode_name, routes):
    """One marker on the floor per stop of each patrol route."""
    return [obj(f"{route}{k}", position=[x, 0, z]) for route, stops in routes.items()
            for k, (x, z) in enumerate(stops)]


def guard(mode_name, difficulty, route, stops, pause=None):
    """A guard of the progression `difficulty` walking `route`: it starts at
    the route's last stop, facing the first, so its first walk starts the
    round. Guards of different progressions are different objects, each with
    its difficulty's tuning."""
    (x0, z0), (x1, z1) = stops[-1], stops[0]
    yaw = math.degrees(math.atan2(x1 - x0, -(z1 - z0)))
    ai = {"type": "EnemyAI", "waypoints": [f"{mode_name}/Waypoints/{route}{k}" for k in range(len(stops))]}
    ai.update(GUARD_TUNING[difficulty])
    if pause:
        ai["idleDurationRange"] = pause
    return obj(f"{difficulty}{route}Guard", prefab="Guard", position=[x0, 0, z0], rotation=[0, round(yaw, 1), 0],
               active=False, components=[ai])


def guards_of(mode_name, routes, plan, pauses=None):
    """Every progression's guards: `plan` maps a difficulty to its routes;
    `pauses` gives a route pauses of its own, in place of its difficulty's."""
    pauses = pauses or {}
    return [guard(mode_name, difficulty, route, routes[route], pauses.get(route)) for difficulty, names in plan.items()
            for route in names]


def guard_paths(mode_name, plan, difficulty):
    return [f"{mode_name}/Guards/{difficulty}{route}Guard" for route in plan.get(difficulty, [])]


PLAYER_CENTRE = 1.08  # the player's origin is the centre of its 2-unit capsule


def start_point(name, position, yaw):
    x, _, z = position
    return obj(name, position=[x, PLAYER_CENTRE, z], rotation=[0, yaw, 0])


# ---- the three modes ----------------------------------------------------------

def flat():
    plan = Plan(xs=[-8, -2.5, 2.5, 8], zs=[-6, 0, 6],
                rooms={(0, 0): {"name": "Bedroom", "floor": rgb("#8b6b4a"), "rug": rgb("#6d4c7d")},
                       (1, 0): {"name": "Living", "floor": rgb("#9c7a54"), "rug": rgb("#a34a3c")},
                       (2, 0): {"name": "Kitchen", "floor": rgb("#c9c3b5")},
                       (0, 1): {"name": "Study", "floor": rgb("#7a5c3e")},
                       (1, 1): {"name": "Hall", "floor": rgb("#a8906f")},
                       (2, 1): {"name": "Bath", "floor": rgb("#d8e1e4")}},
                doors=[((0, 0), (1, 0)), ((1, 0), (2, 0)), ((0, 1), (1, 1)), ((1, 0), (1, 1)), ((1, 1), (2, 1)), ((0, 0), (0, 1))],
                wall_color=rgb("#e8dcc8"), ceiling_color=rgb("#f3efe6"), outer_doors=[(0, 6, 0)])
    wood, dark, fabric = rgb("#7b5233"), rgb("#3b2a1e"), rgb("#4f6d7a")
    furniture = [
        # Living room
        solid("Sofa", [0, 0.4, -5.2], [3.0, 0.8, 1.0], fabric), solid("SofaBack", [0, 0.9, -5.6], [3.0, 0.6, 0.25], fabric),
        solid("CoffeeTable", [0, 0.22, -3.6], [1.4, 0.44, 0.8], wood),
        solid("TvStand", [-1.5, 0.3, -0.5], [1.6, 0.6, 0.5], dark), decor("Tv", [-1.5, 1.05, -0.5], [1.4, 0.8, 0.06], rgb("#111111")),
        solid("Armchair", [1.8, 0.4, -1.2], [0.9, 0.8, 0.9], rgb("#8a5a44"), yaw=200),
        # Bedroom
        solid("Bed", [-6.2, 0.3, -3.5], [2.0, 0.6, 2.6], rgb("#d8d2e6")), solid("Headboard", [-6.2, 0.7, -4.9], [2.1, 1.4, 0.15], dark),
        solid("Nightstand", [-4.7, 0.3, -4.6], [0.5, 0.6, 0.5], wood),
        # Kitchen
        solid("Counter", [7.6, 0.45, -3.0], [0.8, 0.9, 5.6], rgb("#dddddd")), decor("CounterTop", [7.6, 0.92, -3.0], [0.84, 0.04, 5.64], rgb("#2f2f2f")),
        solid("Fridge", [7.5, 1.0, -0.6], [0.9, 2.0, 0.8], rgb("#f1f1f1")),
        solid("DiningTable", [4.5, 0.38, -3.2], [1.6, 0.76, 1.0], wood),
        # Study
        solid("Desk", [-6.5, 0.38, 1.2], [1.8, 0.76, 0.8], wood), solid("Bookshelf", [-7.7, 0.6, 4.0], [0.4, 1.2, 2.4], dark),
        solid("OfficeChair", [-6.5, 0.25, 2.1], [0.55, 0.5, 0.55], rgb("#222831")),
        # Hall
        solid("ShoeRack", [-2.0, 0.25, 5.5], [1.0, 0.5, 0.35], wood), decor("Mirror", [2.35, 1.5, 4.8], [0.04, 1.0, 0.6], rgb("#b8d4e3")),
        # Bath
        solid("Bathtub", [6.6, 0.3, 4.9], [2.4, 0.6, 1.0], rgb("#ffffff")), solid("Sink", [7.7, 0.45, 1.2], [0.5, 0.9, 0.6], rgb("#f8f8f8")),
    ]
    small = [loot("CashStack", f"Small{k}", p) for k, p in enumerate([
        [0.3, 0.47, -3.6], [4.2, 0.79, -3.2], [-4.7, 0.63, -4.6], [-6.8, 0.79, 1.2], [-3.7, 0.93, -0.6], [7.6, 0.97, -4.5],
        [-7.7, 1.22, 3.4], [-2.1, 0.53, 5.5]])]
    big = [loot("CashBundle", f"Big{k}", p, yaw) for k, (p, yaw) in enumerate([
        ([-6.2, 0.62, -3.0], 20), ([1.6, 0.02, -3.2], 0), ([5.5, 0.02, -0.8], 45), ([-5.2, 0.02, 4.8], 0)])]
    ground = [solid(f"Crate{k}", p, [0.7, 0.7, 0.7], rgb("#a47148"), yaw=yaw) for k, (p, yaw) in enumerate([
        # The study's crate keeps the west guard's eyes off the start and stands
        # clear of the hall door's open leaf (nearer, the two closed off the corner
        # by the strongbox).
        ([-3.6, 0.35, -2.4], 10), ([3.6, 0.35, -1.2], 0), ([-3.6, 0.35, 2.1], 30), ([1.6, 0.35, 3.8], 0)])]
    luxury = [loot("GoldBar", "Lux0", [-7.6, 2.02, -1.2]), loot("Jewel", "Lux1", [-1.1, 0.62, -0.5]),
              loot("GoldBar", "Lux2", [5.0, 0.79, -3.0], golden=True)]
    # The rounds keep clear of the loot: a patient player takes it while the
    # guard is at the other end.
    routes = {"Back": [(-5.0, -1.8), (-2.0, -1.2)],
              "West": [(-6.8, 4.5), (-4.5, 1.0)],
              "East": [(6.5, -1.5), (5.8, -4.8)]}
    # Easy is the very first level: its guard keeps to the east rooms, away
    # from the hall a new player walks down while trying the controls.
    patrols = {"Easy": ["East"], "Medium": ["Back"], "Hard": ["Back", "West"], "Expert": ["Back", "West", "East"]}
    # The study is small and full of loot: its guard stands a while at each
    # end, facing into the corner, and that is when a thief gets in and out.
    guards = guards_of("Flat", routes, patrols, pauses={"West": [4.0, 6.0]})
    starts = [start_point("Start1", [0, 0.05, 5], 0), start_point("Start2", [0, 0.05, 5], 0),
              start_point("Start3", [1.5, 0.05, 4.8], 0), start_point("Start4", [1.5, 0.05, 4.8], 0)]
    progressions = [("Easy", 450, []), ("Medium", 700, []),
                    ("Hard", 1000, ["Cam1"]), ("Expert", 1450, ["Cam1", "Cam2"])]
    furniture += [
        painting("Painting1", [0, 1.7, -5.88], 180, (1.6, 0.9), rgb("#5b3b22"), rgb("#c98a4b")),
        painting("Painting2", [-7.88, 1.6, -3.6], 90, (1.0, 0.8), rgb("#2b2b2b"), rgb("#5f8fb0")),
        painting("Painting3", [-2.62, 1.6, 4.7], 270, (0.7, 0.9), rgb("#6b4a2b"), rgb("#b5c46b")),
        plant("Plant1", [2.0, 0, -5.4]), plant("Plant2", [-2.0, 0, 0.6], 0.8),
        window("Window1", [-7.88, 1.6, 3.0], 90), window("Window2", [7.88, 1.6, -3.0], 270),
        window("Window3", [-5.2, 1.6, -5.88], 180),
    ]
    return dict(name="Flat", plan=plan, furniture=furniture, small=small, big=big, ground=ground, luxury=luxury,
                guards=guards, routes=routes, patrols=patrols, starts=starts, progressions=progressions, light=[1.0, 0.9, 0.76, 1],
                lamp=rgb("#ffd28a"))


def jewellery():
    plan = Plan(xs=[-9, -3, 4, 9], zs=[-7, -1, 7],
                rooms={(0, 0): {"name": "Workshop", "floor": rgb("#6f6f78")},
                       (1, 0): {"name": "Storage", "floor": rgb("#5c5f66")},
                       (2, 0): {"name": "Office", "floor": rgb("#4b3b52"), "rug": rgb("#2f3d5c")},
                       (0, 1): {"name": "Showroom", "floor": rgb("#d6cad8"), "rug": rgb("#b3245a")},
                       (1, 1): {"name": "Atrium", "floor": rgb("#d9d0bf")},
                       (2, 1): {"name": "Lounge", "floor": rgb("#e9dfd0"), "rug": rgb("#1f6f6b")}},
                doors=[((0, 0), (1, 0)), ((1, 0), (2, 0)), ((0, 1), (1, 1)), ((1, 1), (2, 1)), ((1, 0), (1, 1)), ((2, 0), (2, 1))],
                wall_color=rgb("#f2e6f0"), ceiling_color=rgb("#faf7fb"), outer_doors=[(0.5, 7, 0)])
    glass, gold, black = rgb("#a6d8e8", 0.35), rgb("#c9a227"), rgb("#1c1c22")
    furniture = [
        # Showroom display cases (counter bases with glass tops)
        solid("CaseA", [-7.8, 0.5, 1.5], [0.9, 1.0, 3.0], black), decor("CaseAGlass", [-7.8, 1.05, 1.5], [0.9, 0.1, 3.0], glass),
        solid("CaseB", [-4.5, 0.5, 4.4], [2.4, 1.0, 0.9], black), decor("CaseBGlass", [-4.5, 1.05, 4.4], [2.4, 0.1, 0.9], glass),
        solid("CaseC", [-7.8, 0.5, 5.4], [0.9, 1.0, 2.0], black),
        # Atrium: the sales counter and a round plinth
        solid("SalesCounter", [0.5, 0.55, 2.2], [4.0, 1.1, 0.8], rgb("#3a2a44")), decor("CounterTrim", [0.5, 1.12, 2.2], [4.05, 0.04, 0.85], gold),
        solid("Plinth", [0.5, 0.5, 4.0], [1.0, 1.0, 1.0], rgb("#f0f0f0"), kind="Cylinder"),
        # Lounge
        solid("Sofa", [7.8, 0.4, 3.0], [1.0, 0.8, 3.0], rgb("#7a2e4f")), solid("LowTable", [6.3, 0.22, 3.0], [0.8, 0.44, 1.6], rgb("#2d2d2d")),
        # Workshop benches
        solid("Bench1", [-6.0, 0.45, -6.3], [4.0, 0.9, 0.9], rgb("#8d7b68")), solid("Bench2", [-8.4, 0.45, -3.5], [0.9, 0.9, 3.0], rgb("#8d7b68")),
        decor("Lamp", [-6.0, 1.3, -6.5], [0.2, 0.6, 0.2], gold, kind="Cylinder"),
        # Storage shelving
        solid("Shelf1", [0.5, 1.0, -6.6], [5.0, 2.0, 0.5], rgb("#707a84")), solid("Shelf2", [3.6, 1.0, -6.0], [0.5, 2.0, 1.8], rgb("#707a84")),
        # Office with the safe
        solid("Desk", [6.5, 0.38, -5.5], [2.0, 0.76, 0.9], rgb("#5b3a29")),
    ]
    small = [loot("Ring", f"Small{k}", p) for k, p in enumerate([
        [-7.8, 1.12, 0.6], [-7.8, 1.12, 2.4], [-5.3, 1.12, 4.4], [-3.7, 1.12, 4.4], [-7.8, 1.02, 5.4], [1.6, 1.14, 2.2],
        [-6.8, 0.92, -6.3], [6.0, 0.79, -5.5]])]
    big = [loot("CashBundle", f"Big{k}", p, yaw) for k, (p, yaw) in enumerate([
        ([0.5, 2.02, -6.6], 0), ([3.6, 2.02, -5.6], 90), ([6.3, 0.46, 3.0], 30), ([-1.0, 1.14, 2.2], 0)])]
    ground = [solid(f"Box{k}", p, [0.8, 0.6, 0.6], rgb("#c8b28a"), yaw=yaw) for k, (p, yaw) in enumerate([
        ([-1.5, 0.3, -3.0], 0), ([2.0, 0.3, -2.0], 20), ([-4.0, 0.3, -2.0], 0), ([5.5, 0.3, -1.8], 10)])]
    luxury = [loot("GoldBar", "Lux0", [0.5, 1.02, 4.0]), loot("Jewel", "Lux1", [8.4, 1.22, -2.0]),
              loot("GoldBar", "Lux2", [-8.4, 0.92, -3.0], golden=True)]
    routes = {"Back": [(-5.5, -3.5), (0.5, -4.2)],
              "East": [(8.0, 0.3), (7.0, -3.2)],
              "Workshop": [(-7.0, -2.0), (-4.5, -5.2)],
              "Office": [(5.0, -2.5), (8.0, -4.0)]}
    # Expert starts in the lounge: its guards keep to the back rooms. The
    # office guard opens the office door as it turns about at either end of its
    # round and looks through it while still turning: the start stands in the
    # corner beside that door, out of every line through the doorway.
    patrols = {"Easy": ["Back"], "Medium": ["Back", "East"], "Hard": ["Back", "East"],
               "Expert": ["Back", "Workshop", "Office"]}
    guards = guards_of("JewelleryShop", routes, patrols)
    starts = [start_point("Start1", [0.5, 0.05, 6], 0), start_point("Start2", [0.5, 0.05, 6], 0),
              start_point("Start3", [-1.5, 0.05, 6.2], 0), start_point("Start4", [4.6, 0.05, 0.3], 120)]
    progressions = [("Easy", 450, []), ("Medium", 700, []),
                    ("Hard", 1000, ["Cam1"]), ("Expert", 1500, ["Cam1", "Cam2"])]
    furniture += [
        painting("Poster1", [-6.0, 1.8, 6.88], 0, (1.4, 1.0), rgb("#c9a227"), rgb("#7a1f4f")),
        painting("Poster2", [3.88, 1.7, 5.4], 270, (1.2, 0.9), rgb("#c9a227"), rgb("#2c5d73")),
        plant("Plant1", [3.3, 0, 6.3]), plant("Plant2", [-2.4, 0, 6.3]), plant("Plant3", [8.3, 0, 6.3], 0.9),
        window("Shopfront1", [-5.0, 1.6, 6.88], 0, 2.4), window("Shopfront2", [6.5, 1.6, 6.88], 0, 2.4),
    ]
    return dict(name="JewelleryShop", plan=plan, furniture=furniture, small=small, big=big, ground=ground, luxury=luxury,
                guards=guards, routes=routes, patrols=patrols, starts=starts, progressions=progressions, light=[0.95, 0.88, 1.0, 1],
                lamp=rgb("#ffe9f5"))


def bank():
    plan = Plan(xs=[-12, -4, 4, 12], zs=[-9, -3, 3, 9],
                rooms={(0, 0): {"name": "VaultAnte", "floor": rgb("#59606b")},
                       (1, 0): {"name": "Vault", "floor": rgb("#4a4f57")},
                       (2, 0): {"name": "Security", "floor": rgb("#3f4a5a")},
                       (0, 1): {"name": "OfficeA", "floor": rgb("#2e4057"), "rug": rgb("#24313f")},
                       (1, 1): {"name": "Corridor", "floor": rgb("#b9b4a8")},
                       (2, 1): {"name": "OfficeB", "floor": rgb("#2e4057"), "rug": rgb("#6b2d2d")},
                       (0, 2): {"name": "Waiting", "floor": rgb("#c4bcad")},
                       (1, 2): {"name": "Lobby", "floor": rgb("#cfc8ba"), "rug": rgb("#7a1f2b")},
                       (2, 2): {"name": "Tellers", "floor": rgb("#c4bcad")}},
                doors=[((0, 0), (1, 0)), ((1, 0), (2, 0)), ((1, 0), (1, 1)), ((0, 1), (1, 1)), ((1, 1), (2, 1)),
                       ((1, 1), (1, 2)), ((0, 2), (1, 2)), ((1, 2), (2, 2)), ((0, 0), (0, 1))],
                wall_color=rgb("#d7dde4"), ceiling_color=rgb("#eef1f4"), outer_doors=[(0, 9, 0)])
    marble, steel, wood = rgb("#f2efe8"), rgb("#8a939e"), rgb("#5a3d2b")
    furniture = [
        # Lobby and tellers
        solid("TellerCounter", [8.0, 0.55, 4.2], [7.5, 1.1, 0.8], marble), decor("TellerGlass", [8.0, 1.6, 4.2], [7.5, 1.0, 0.04], rgb("#bfe3f0", 0.3)),
        solid("Pillar1", [-3.0, 1.5, 5.0], [0.7, 3.0, 0.7], marble, kind="Cylinder"), solid("Pillar2", [3.0, 1.5, 5.0], [0.7, 3.0, 0.7], marble, kind="Cylinder"),
        solid("InfoDesk", [0, 0.5, 4.5], [2.0, 1.0, 0.8], wood),
        # Waiting room benches
        solid("Bench1", [-8.0, 0.25, 8.2], [5.0, 0.5, 0.7], wood), solid("Bench2", [-11.2, 0.25, 6.0], [0.7, 0.5, 4.0], wood),
        # Offices
        solid("DeskA", [-8.0, 0.38, -1.0], [2.2, 0.76, 1.0], wood), solid("FilingA", [-11.6, 0.7, 2.0], [0.6, 1.4, 1.6], steel),
        solid("DeskB", [8.0, 0.38, -1.0], [2.2, 0.76, 1.0], wood), solid("FilingB", [11.6, 0.7, 2.0], [0.6, 1.4, 1.6], steel),
        # Security room monitors
        solid("MonitorDesk", [8.0, 0.38, -8.2], [4.0, 0.76, 0.9], rgb("#2b2b2b")), decor("Monitors", [8.0, 1.25, -8.5], [3.6, 0.9, 0.1], rgb("#1e3a5f")),
        # Vault: deposit walls and a heavy door frame
        solid("DepositWall1", [0, 1.2, -8.7], [7.6, 2.4, 0.4], rgb("#b08d57")), solid("DepositWall2", [-3.7, 1.2, -7.7], [0.4, 2.4, 1.6], rgb("#b08d57")),
        solid("DepositWall3", [3.7, 1.2, -7.7], [0.4, 2.4, 1.6], rgb("#b08d57")),
        solid("VaultTable", [1.0, 0.45, -5.5], [2.0, 0.9, 1.0], steel),
        vault_door_open(),
        # Vault anteroom
        solid("Locker", [-11.6, 1.0, -6.0], [0.6, 2.0, 3.0], steel),
    ]
    small = [loot("CashStack", f"Small{k}", p) for k, p in enumerate([
        [-8.3, 0.79, -1.0], [8.3, 0.79, -1.0], [6.0, 1.13, 4.2], [8.0, 1.13, 4.2], [10.0, 1.13, 4.2], [0.3, 1.02, 4.5],
        [7.0, 0.79, -8.2], [-7.5, 0.52, 8.2]])]
    big = [loot("CashBundle", f"Big{k}", p, yaw) for k, (p, yaw) in enumerate([
        ([0.6, 0.92, -5.5], 0), ([1.5, 0.92, -5.5], 15), ([-11.6, 1.42, 2.0], 90), ([11.6, 1.42, 2.0], 90), ([-11.6, 2.02, -6.0], 90)])]
    ground = [solid(f"Bin{k}", p, [0.5, 0.8, 0.5], rgb("#3e4c59"), kind="Cylinder") for k, p in enumerate([
        [-3.0, 0.4, 1.5], [3.0, 0.4, -1.5], [-6.0, 0.4, 3.6], [5.0, 0.4, 7.8]])]
    luxury = [loot("GoldBar", "Lux0", [-1.5, 0.02, -7.8]), loot("GoldBar", "Lux1", [1.5, 0.02, -7.8]),
              loot("Jewel", "Lux2", [-8.0, 0.79, -0.7]), loot("GoldBar", "Lux3", [2.5, 0.02, -4.0], golden=True)]
    routes = {"Vault": [(-1.5, -4.5), (-8.0, -5.5), (-8.0, 1.2), (0.0, 0.5)],
              # Its stops keep two bodies and two stopping distances from the
              # vault guard's, or the two stand short of both and give way.
              "Offices": [(8.0, 1.2), (1.5, -0.5), (-6.6, 2.3)],
              # The security guard keeps to its room and looks into the vault
              # from its door; the vault's own guard does the rounds through it.
              "Security": [(8.0, -5.5), (5.5, -3.8)],
              "Annex": [(-10.0, 1.8), (-10.0, -6.5), (-6.0, -6.5)]}
    patrols = {"Easy": ["Vault"], "Medium": ["Vault", "Offices"], "Hard": ["Vault", "Offices", "Security"],
               "Expert": ["Vault", "Offices", "Security", "Annex"]}
    guards = guards_of("Bank", routes, patrols)
    starts = [start_point("Start1", [0, 0.05, 8], 0), start_point("Start2", [-1.5, 0.05, 8], 0),
              start_point("Start3", [1.5, 0.05, 8], 0), start_point("Start4", [0, 0.05, 8], 0)]
    progressions = [("Easy", 500, []), ("Medium", 700, ["Cam1"]),
                    ("Hard", 1200, ["Cam1", "Cam2"]),
                    ("Expert", 2000, ["Cam1", "Cam2", "Cam3"])]
    furniture += [
        painting("Portrait1", [-2.4, 1.9, 3.12], 180, (1.2, 1.4), rgb("#b08d57"), rgb("#3b3024")),
        painting("Chart", [-5.5, 1.7, -2.88], 180, (1.6, 1.0), rgb("#dddddd"), rgb("#2e5e8e")),
        plant("Plant1", [-3.4, 0, 8.4]), plant("Plant2", [3.4, 0, 8.4]), plant("Plant3", [-11.3, 0, 3.6], 0.9),
        window("Window1", [-8.0, 1.6, 8.88], 0, 2.4), window("Window2", [8.0, 1.6, 8.88], 0, 2.4),
        window("Window3", [-11.88, 1.6, 6.0], 90),
    ]
    return dict(name="Bank", plan=plan, furniture=furniture, small=small, big=big, ground=ground, luxury=luxury,
                guards=guards, routes=routes, patrols=patrols, starts=starts, progressions=progressions, light=[0.78, 0.86, 1.0, 1],
                lamp=rgb("#e8f1ff"))


def vault_door_open():
    """The vault's round door, swung open into the vault on its hinge at the
    doorway's east edge: solid, and out of the way of the doorway."""
    return solid("VaultDoor", [DOOR_W / 2 + 0.12, 1.4, -3.1 - 0.95], [1.8, 2.6, 0.12], rgb("#6f7782"),
                 kind="Cylinder", yaw=90)


def painting(name, wall_point, facing_yaw, size, frame, canvas):
    """A framed picture on a wall. Its face looks along the object's forward,
    so facing_yaw is 0 on a wall whose room lies to -z, 180 for +z, 90 for +x
    and 270 for -x."""
    w, h = size
    return obj(name, position=wall_point, rotation=[0, facing_yaw, 0], children=[
        decor("Frame", [0, 0, 0], [w, h, 0.04], frame),
        decor("Canvas", [0, 0, -0.025], [w * 0.86, h * 0.82, 0.01], canvas),
    ])


def plant(name, floor_point, height=1.1):
    x, _, z = floor_point
    return obj(name, position=[x, 0, z], children=[
        solid("Pot", [0, 0.2, 0], [0.45, 0.4, 0.45], rgb("#8c4a2f"), kind="Cylinder"),
        decor("Leaves", [0, 0.4 + height / 2, 0], [0.8, height, 0.8], rgb("#3f7a3a"), kind="Sphere"),
    ])


def window(name, wall_point, facing_yaw, width=1.6):
    """Night outside: a dark blue pane that glows a little, in a light frame."""
    return obj(name, position=wall_point, rotation=[0, facing_yaw, 0], children=[
        decor("Frame", [0, 0, 0], [width + 0.12, 1.32, 0.05], rgb("#e9e4da")),
        obj("Pane", position=[0, 0, -0.03], scale=[width, 1.2, 0.01],
            components=[mesh("Box", rgb("#1d2f4d"), emissive=[0.05, 0.09, 0.16])]),
    ])


def ceiling_lamps(plan, color):
    lamps = []
    for (i, j), room in plan.rooms.items():
        cx, cz = plan.center(i, j)
        lamps.append(decor(f"Lamp_{room['name']}", [cx, WALL_H - 0.04, cz], [0.9, 0.04, 0.9], color,
                           kind="Box")) 
        lamps[-1]["components"][0]["emissive"] = [round(c * 0.9, 3) for c in color[:3]]
    return lamps


def environment(mode):
    name, plan = mode["name"], mode["plan"]
    mode["furniture"] += furnishing.landmarks(name)
    furnishing.dress(name, mode["furniture"])
    furnishing.dress(name, mode["ground"])
    children = [
        obj("Shell", children=build_shell(plan) + ceiling_lamps(plan, mode["lamp"])),
        obj("Furniture", children=mode["furniture"]),
        obj("SmallItems", children=mode["small"]),
        obj("BigItems", children=mode["big"]),
        obj("GroundItems", children=mode["ground"]),
        obj("LuxuryItems", children=mode["luxury"]),
        obj("Guards", children=mode["guards"]),
        obj("Waypoints", children=waypoints(name, mode["routes"])),
        obj("SecurityCams", children=fittings.progression_cameras(
            name, fittings.CAMERAS[name], [(p[0], p[2]) for p in mode["progressions"]],
            lambda difficulty: guard_paths(name, mode["patrols"], difficulty))),
        obj("StartPoints", children=mode["starts"]),
        obj("Doors", children=fittings.doors_of(name, plan)),
        obj("HidingSpots", children=fittings.hiding_spots_of(name)),
        obj("Rooms", children=rooms.rooms_of(name, plan, WALL_T, DOOR_W)),
    ] + lockables.furnish(name, sys.modules[__name__]) + [obj("Casings", children=fittings.casings_of(name, plan))]
    # The building's walls, floors and furniture make the guards' walkable
    # floor when the level switches the building on.
    return surfaces.dress(name, obj(name, active=False, children=children, components=[NAV_SURFACE]))


NAV_SURFACE = {"type": "NavMeshSurface", "layers": ["Default", "Environment"],
               "settings": {"agentRadius": 0.35, "agentHeight": 1.9, "agentMaxClimb": 0.3, "agentMaxSlope": 40,
                            "cellSize": 0.1, "cellHeight": 0.05}}


def mode_data(mode):
    n = mode["name"]
    group = lambda folder, items: [f"{n}/{folder}/{o['name']}" for o in items]
    return {
        "modeName": n,
        "environment": n,
        "lightColor": mode["light"],
        "smallItems": group("SmallItems", mode["small"]),
        "bigItems": group("BigItems", mode["big"]),
        "groundItems": group("GroundItems", mode["ground"]),
        "luxuryItems": group("LuxuryItems", mode["luxury"]),
        "progressions": [{
            "progressionName": pname,
            "playerStartPoint": f"{n}/StartPoints/{mode['starts'][k]['name']}",
            "targetCash": target,
            "activeSecurityCams": [f"{n}/SecurityCams/{pname}{c}" for c in cams],
            "activeGuards": guard_paths(n, mode["patrols"], pname),
        } for k, (pname, target, cams) in enumerate(mode["progressions"])],
    }


def main():
    modes = [flat(), jewellery(), bank()]
    objects = [
        # For runs that start in the level: the ad manager and analytics,
        # first so they are up before the level's own start-up asks them for
        # anything. When the splash has started them, this copy stands down.
        obj("Ads", prefab="Ads", components=[{"type": "Ads", "standIn": True}]),
        obj("HUD", prefab="HUD"),
        obj("GameManager", components=[{
            "type": "GameManager",
            "playerController": "Player",
            "directionalLight": "DirectionalLight",
            "testMode": False, "testModeNum": 1, "testProgressionNum": 1,
            "modes": [mode_data(m) for m in modes],
        }]),
        # Interiors have no sun: a soft key light and a sky and bounce ambient
        # keep walls that face away from it readable; the rooms' lamps do
        # the rest.
        obj("DirectionalLight", rotation=[55, 35, 0], components=[{
            "type": "Light", "color": [1, 1, 1, 1], "intensity": 0.45,
            "ambientColor": [0.36, 0.36, 0.39, 1], "groundColor": [0.32, 0.30, 0.28, 1],
            "fogStart": 14, "fogEnd": 40}]),
        obj("Audio", components=[{"type": "SFX", "normal_music": "music_normal", "alert_music": "music_alert",
                                  "grab_clip": "grab", "click_clip": "click", "itemCollect_clip": "itemCollect",
                                  "wrongSound_clip": "wrong"}],
            children=[obj("Music", components=[{"type": "AudioSource", "clip": "music_normal", "loop": True,
                                                "playOnAwake": True, "volume": 0.5}]),
                      obj("Effects", components=[{"type": "AudioSource", "volume": 1.0}])]),
        obj("SecurityManager", components=[{"type": "SecurityManager"}]),
        obj("Player", prefab="Player", position=[0, PLAYER_CENTRE, 5]),
    ] + [environment(m) for m in modes]
    out = os.path.join(ROOT, "content", "scenes", "Level.json")
    with open(out, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
