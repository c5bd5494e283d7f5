"""How the buildings' surfaces look: the material of every wall, floor and
piece of furniture, by building, room and object name (materials are the
entries of content/materials.json).

A lived-in flat (parquet, wallpaper, carpet, fabric), a bright jewellery
shop (tiles, glass, brushed metal) and a cold marble bank (marble, metal).
Every room has a floor of its own, so a player can tell where they are.
"""
import json
import os
import re

import lightbake

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Per building: its walls, its ceiling, each room's floor and rug.
# (Each room's walls have a colour and material of their own: ROOM_WALLS.)
BUILDINGS = {
    "Flat": {"walls": "wallpaper", "ceiling": "plaster", "rug": "carpet",
             "floors": {"Bedroom": "carpet", "Living": "parquet", "Kitchen": "tiles", "Study": "wood_planks",
                        "Hall": "parquet", "Bath": "tiles"}},
    "JewelleryShop": {"walls": "plaster", "ceiling": "plaster", "rug": "carpet",
                      "floors": {"Workshop": "tiles", "Storage": "wood_planks", "Office": "carpet",
                                 "Showroom": "marble", "Atrium": "tiles", "Lounge": "parquet"}},
    "Bank": {"walls": "plaster", "ceiling": "plaster", "rug": "carpet",
             "floors": {"VaultAnte": "tiles", "Vault": "brushed_metal", "Security": "carpet", "OfficeA": "carpet",
                        "Corridor": "tiles", "OfficeB": "wood_planks", "Waiting": "marble", "Lobby": "marble",
                        "Tellers": "tiles"}},
}

# Each room's walls, by building: (material, colour). A wall between two
# rooms shows each room its own face (see split_walls), so a player can
# tell the rooms apart by their walls as much as by their floors.
ROOM_WALLS = {
    "Flat": {"Bedroom": ("wallpaper", "#d9cde6"), "Living": ("wallpaper", "#efdcbc"), "Kitchen": ("plaster", "#d3e3c4"),
             "Study": ("wallpaper", "#a9c2a0"), "Hall": ("wallpaper", "#e8dcc8"), "Bath": ("tiles", "#cfe7ec")},
    "JewelleryShop": {"Workshop": ("plaster", "#c8c8c2"), "Storage": ("plaster", "#b8b1a5"), "Office": ("wallpaper", "#dcc9b4"),
                      "Showroom": ("plaster", "#f2d6e4"), "Atrium": ("plaster", "#f5ede0"), "Lounge": ("wallpaper", "#b9dcd6")},
    "Bank": {"VaultAnte": ("plaster", "#a7afb9"), "Vault": ("brushed_metal", "#9ba3ad"), "Security": ("plaster", "#8c9cb4"),
             "OfficeA": ("wallpaper", "#cce0cb"), "Corridor": ("plaster", "#e8e0cc"), "OfficeB": ("wallpaper", "#c8d7ea"),
             "Waiting": ("plaster", "#ead6b6"), "Lobby": ("marble", "#eef0f2"), "Tellers": ("plaster", "#d2dbe8")},
}

# The building's own walls, as build_shell names them.
WALL_NAME = r"^(Wall[XZ]\d+_\d+_(\d+|lintel\d+)|Outer(North|South|East|West)_\d+)$"

# Furniture and fittings by object name, the same in every building unless
# a building lists its own first.
BY_NAME = [
    (r"^(Sofa|SofaBack|Armchair|Bed|OfficeChair)$", "fabric"),
    (r"^(Headboard|Nightstand|Bookshelf|ShoeRack|TvStand|CoffeeTable|DiningTable|LowTable|Desk|DeskA|DeskB|"
     r"InfoDesk|Bench\d*|Crate\d+|Frame|ShelfBoard.*)$", "wood"),
    (r"^(Counter|Fridge|Sink|Bathtub|CaseA|CaseB|CaseC|SalesCounter|MonitorDesk|Tv|Monitors)$", "lacquer"),
    (r".*Glass.*|^Pane$|^Mirror$", "glass"),
    (r"^(Shelf\d*|Filing[AB]|Locker|VaultTable|VaultDoor|DepositWall\d|Bin\d+|CounterTrim|CounterTop|Lamp)$",
     "brushed_metal"),
    (r"^(TellerCounter|Pillar\d|Plinth)$", "marble"),
    (r"^(Pot|Box\d+|Canvas|Leaves)$", "matte"),
]


def _known_materials():
    with open(os.path.join(ROOT, "content", "materials.json")) as f:
        return set(json.load(f)["materials"])


def material_for(building, name):
    """The material of the object called `name` in `building`, or None."""
    b = BUILDINGS[building]
    if name.startswith("Floor_"):
        return b["floors"].get(name[len("Floor_"):])
    if name.startswith("Rug_"):
        return b["rug"]
    if name == "Ceiling":
        return b["ceiling"]
    if re.match(WALL_NAME, name):
        return b["walls"]
    for pattern, material in BY_NAME:
        if re.match(pattern, name):
            return material
    return None


def dress(building, tree):
    """Gives every MeshRenderer below `tree` that has none yet the material
    its name calls for. Refuses a material the table does not have, so a
    typo here fails the generator rather than the game's scene check."""
    known = _known_materials()
    split_walls(building, tree)

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "MeshRenderer" and "material" not in c:
                m = material_for(building, o["name"])
                if m:
                    if m not in known:
                        raise SystemExit(f"levelgen: {building}/{o['name']}: no material {m!r} in content/materials.json")
                    c["material"] = m
        for child in o.get("children", []):
            walk(child)

    walk(tree)
    light_ceiling_lamps(building, tree)
    tree["children"].append(lamps(building))
    lightbake.bake(building, tree)
    return tree


# ---- each room its own walls ---------------------------------------------------

def _rgb(hexcode):
    h = hexcode.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [1.0]


def _room_rects(tree):
    """(name, x0, z0, x1, z1) of every room, from the building's VisibilityRooms."""
    out = []
    for group in tree.get("children", []):
        if group["name"] != "Rooms":
            continue
        for o in group.get("children", []):
            for c in o.get("components", []):
                if c["type"] == "VisibilityRoom":
                    (x, _, z), (sx, _, sz) = o["position"], c["size"]
                    out.append((o["name"], x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2))
    return out


def _room_at(rects, x, z):
    for name, x0, z0, x1, z1 in rects:
        if x0 < x < x1 and z0 < z < z1:
            return name
    return None


def _face(name, room, building, at, size, mesh):
    material, colour = ROOM_WALLS[building][room]
    look = dict(mesh, color=_rgb(colour), material=material)
    return {"name": f"{name}_{room}", "position": [round(v, 4) for v in at], "scale": [round(v, 4) for v in size],
            "components": [look]}


# The faces of a wall leave this much of its middle empty, so that each
# face's centre lies inside its room (by more than the renderer's room
# margin) and is left out with it when the room is out of sight. The
# casings line the doorways, where the gap would show.
FACE_GAP = 0.04


def split_walls(building, tree):
    """Shows every wall in its rooms' colours. A wall keeps its collider (so
    the building stands exactly as laid out) and hands its looks to faces:
    a wall between two rooms to two slabs, one on each side in that room's
    colour; an outer wall to a slab on its inner side along each room it
    closes."""
    rooms = ROOM_WALLS.get(building)
    rects = _room_rects(tree)
    if not rooms or not rects:
        return
    shell = next(c for c in tree["children"] if c["name"] == "Shell")
    faces = []
    for o in shell["children"]:
        if not re.match(WALL_NAME, o["name"]):
            continue
        mesh = next((c for c in o.get("components", []) if c["type"] == "MeshRenderer"), None)
        if mesh is None:
            continue
        (x, y, z), (sx, sy, sz) = o["position"], o["scale"]
        along_x = sx >= sz
        thick = sz if along_x else sx
        shown = {k: v for k, v in mesh.items() if k not in ("color", "material")}
        made = []
        if o["name"].startswith("Wall"):
            for side in (-1, 1):
                off = side * (thick / 2 + 0.1)
                room = _room_at(rects, x, z + off) if along_x else _room_at(rects, x + off, z)
                if room is None:
                    raise SystemExit(f"levelgen: {building}/{o['name']}: no room on its {'-+'[side > 0]} side")
                slab = thick / 2 - FACE_GAP / 2
                off = side * (FACE_GAP / 2 + slab / 2)
                at = [x, y, z + off] if along_x else [x + off, y, z]
                size = [sx, sy, slab] if along_x else [slab, sy, sz]
                made.append(_face(o["name"], room, building, at, size, shown))
        else:
            # Into the building: towards the middle of the rooms.
            mid_x = sum((r[1] + r[3]) / 2 for r in rects) / len(rects)
            mid_z = sum((r[2] + r[4]) / 2 for r in rects) / len(rects)
            inward = (1 if mid_z > z else -1) if along_x else (1 if mid_x > x else -1)
            lo, hi = (x - sx / 2, x + sx / 2) if along_x else (z - sz / 2, z + sz / 2)
            cuts = sorted({round(v, 4) for r in rects for v in ((r[1], r[3]) if along_x else (r[2], r[4]))
                           if lo + thick < v < hi - thick})
            edges = [lo] + cuts + [hi]
            for a, b in zip(edges, edges[1:]):
                m = (a + b) / 2
                probe = (m, z + inward * (thick / 2 + 0.1)) if along_x else (x + inward * (thick / 2 + 0.1), m)
                room = _room_at(rects, *probe)
                if room is None:
                    raise SystemExit(f"levelgen: {building}/{o['name']}: no room inside it at {m:.2f}")
                slab = thick / 2 - FACE_GAP / 2
                off = inward * (FACE_GAP / 2 + slab / 2)
                at = [m, y, z + off] if along_x else [x + off, y, m]
                size = [b - a, sy, slab] if along_x else [slab, sy, b - a]
                made.append(_face(o["name"], room, building, at, size, shown))
        o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
        faces += made
    shell["children"] += faces


# ---- lamps -------------------------------------------------------------------

def point_light(color, intensity, light_range):
    return {"type": "PointLight", "color": [round(c, 3) for c in color[:3]] + [1],
            "intensity": intensity, "range": light_range}


# Each room's ceiling lamp, by building: its light's colour, strength and reach.
CEILING_LIGHT = {
    "Flat": ([1.0, 0.84, 0.62], 1.5, 7.5),
    "JewelleryShop": ([1.0, 0.95, 0.98], 1.5, 8.0),
    "Bank": ([0.86, 0.92, 1.0], 1.1, 8.5),
}

# Lamps of their own beside the ceiling lamps: (name, position, colour,
# intensity, range, fitting), the fitting being what shows of the lamp:
# "desk" a small glowing shade, "spot" a disc in the ceiling, "strip" a long
# tube along x on the ceiling, None nothing (light from a glowing thing
# already there).
LAMPS = {
    "Flat": [
        ("DeskLamp", [-7.1, 1.1, 1.35], [1.0, 0.78, 0.5], 1.1, 3.2, "desk"),
        ("BedsideLamp", [-4.7, 0.95, -4.6], [1.0, 0.72, 0.45], 0.9, 3.0, "desk"),
        ("TvGlow", [-1.5, 1.05, -0.15], [0.45, 0.6, 1.0], 0.5, 2.5, None),
        ("FridgeLight", [7.0, 1.9, -0.6], [1.0, 0.9, 0.75], 0.4, 2.5, None),
    ],
    "JewelleryShop": [
        ("SpotCaseA", [-7.8, 2.95, 1.5], [1.0, 0.97, 0.92], 0.9, 3.6, "spot"),
        ("SpotCaseB", [-4.5, 2.95, 4.4], [1.0, 0.97, 0.92], 0.9, 3.6, "spot"),
        ("SpotCaseC", [-7.8, 2.95, 5.4], [1.0, 0.97, 0.92], 0.8, 3.4, "spot"),
        ("SpotCounter", [0.5, 2.95, 2.2], [1.0, 0.95, 0.88], 0.6, 3.4, "spot"),
        ("SpotPlinth", [0.5, 2.95, 4.0], [1.0, 0.92, 0.8], 0.9, 3.4, "spot"),
        ("BenchLamp", [-6.0, 1.25, -6.2], [1.0, 0.85, 0.6], 1.0, 3.0, None),
    ],
    "Bank": [
        ("StripLobbyW", [-2.0, 2.95, 6.0], [0.84, 0.92, 1.0], 0.55, 6.0, "strip"),
        ("StripLobbyE", [2.0, 2.95, 6.0], [0.84, 0.92, 1.0], 0.55, 6.0, "strip"),
        ("StripTellers", [8.0, 2.95, 6.6], [0.84, 0.92, 1.0], 0.9, 6.0, "strip"),
        ("StripWaiting", [-8.0, 2.95, 6.6], [0.84, 0.92, 1.0], 0.8, 6.0, "strip"),
        ("StripCorridor", [0.0, 2.95, -1.5], [0.8, 0.9, 1.0], 0.8, 5.5, "strip"),
        ("VaultGlow", [0.0, 2.6, -6.6], [1.0, 0.82, 0.5], 1.2, 5.0, "strip"),
        ("MonitorGlow", [8.0, 1.3, -7.9], [0.4, 0.7, 1.0], 0.6, 3.0, None),
    ],
}


def _fitting(kind, color):
    glow = [round(c * 0.9, 3) for c in color[:3]]
    shapes = {"desk": ("Cylinder", [0.0, 0.0, 0.0], [0.28, 0.2, 0.28]),
              "spot": ("Cylinder", [0.0, 0.03, 0.0], [0.3, 0.02, 0.3]),
              "strip": ("Box", [0.0, 0.03, 0.0], [2.4, 0.04, 0.16])}
    if kind not in shapes:
        return []
    shape, at, size = shapes[kind]
    return [{"name": "Fitting", "position": at, "scale": size,
             "components": [{"type": "MeshRenderer", "mesh": shape, "color": [round(c, 3) for c in color[:3]] + [1],
                             "emissive": glow}]}]


def lamps(building):
    """The building's own lamps, as a group of scene objects."""
    children = []
    for name, at, color, intensity, reach, fitting in LAMPS[building]:
        o = {"name": name, "position": at, "components": [point_light(color, intensity, reach)]}
        if fitting:
            o["children"] = _fitting(fitting, color)
        children.append(o)
    return {"name": "Lamps", "children": children}


def light_ceiling_lamps(building, tree):
    """Turns each room's ceiling lamp (Shell/Lamp_<room>) into a light."""
    color, intensity, reach = CEILING_LIGHT[building]
    for child in tree.get("children", []):
        if child["name"] != "Shell":
            continue
        for o in child.get("children", []):
            if o["name"].startswith("Lamp_"):
                o.setdefault("components", []).append(point_light(color, intensity, reach))
