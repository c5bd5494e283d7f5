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
    if re.match(r"^(Wall[XZ]\d+_\d+_(\d+|lintel\d+)|Outer(North|South|East|West)_\d+)$", name):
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
