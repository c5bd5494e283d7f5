"""Shows the furniture as models (tools/propgen) in place of the plain
boxes levelgen lays out, keeping every box's collider where it was.

A solid keeps its name, placement, scale and collider and loses its box
mesh; a "Model" child shows the prop, scaled from the prop's fit box to the
solid's (or to the union of the solid and the pieces it takes in, such as a
sofa's back or a counter's top). Decorations the prop replaces (a TV over
its stand, glass over a case) go. Pictures, plants and windows get their models
too. Whatever has no entry stays a box.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "propgen"))
import props  # noqa: E402

# Which way a prop's front looks: into a room lying to -z, +x, +z or -x.
TO_MINUS_Z, TO_PLUS_X, TO_PLUS_Z, TO_MINUS_X = 0, 90, 180, 270

# building: {solid: (prop, facing, [pieces taken in], fit to the solid alone)}
SHOWN = {
    "Flat": {
        "Sofa": ("sofa", TO_PLUS_Z, ["SofaBack"], True),
        "CoffeeTable": ("coffee_table", TO_MINUS_Z, [], False),
        "TvStand": ("tv_unit", TO_MINUS_Z, ["Tv"], False),
        "Armchair": ("armchair", TO_PLUS_Z, [], False),
        "Bed": ("bed", TO_PLUS_Z, ["Headboard"], False),
        "Nightstand": ("nightstand", TO_PLUS_Z, [], False),
        "Counter": ("kitchen_counter", TO_MINUS_X, ["CounterTop"], False),
        "Fridge": ("fridge", TO_MINUS_X, [], False),
        "DiningTable": ("dining_table", TO_MINUS_Z, [], False),
        "Desk": ("desk", TO_PLUS_Z, [], False),
        "Bookshelf": ("bookshelf", TO_PLUS_X, [], False),
        "OfficeChair": ("office_chair", TO_MINUS_Z, [], False),
        "ShoeRack": ("shoe_rack", TO_MINUS_Z, [], False),
        "Bathtub": ("bathtub", TO_MINUS_Z, [], False),
        "Sink": ("sink", TO_MINUS_X, [], False),
        "Crate*": ("crate", TO_MINUS_Z, [], False),
    },
    "JewelleryShop": {
        "CaseA": ("display_case", TO_PLUS_X, ["CaseAGlass"], False),
        "CaseB": ("display_case", TO_PLUS_Z, ["CaseBGlass"], False),
        "CaseC": ("display_case", TO_PLUS_X, [], False),
        "SalesCounter": ("sales_counter", TO_PLUS_Z, ["CounterTrim"], False),
        "Plinth": ("plinth", TO_MINUS_Z, [], False),
        "Sofa": ("sofa", TO_MINUS_X, [], True),
        "LowTable": ("coffee_table", TO_PLUS_X, [], False),
        "Bench1": ("workbench", TO_PLUS_Z, [], False),
        "Bench2": ("workbench", TO_PLUS_X, [], False),
        "Lamp": ("desk_lamp", TO_MINUS_Z, [], False),
        "Shelf1": ("storage_shelf", TO_PLUS_Z, [], False),
        "Shelf2": ("storage_shelf", TO_MINUS_X, [], False),
        "Desk": ("desk", TO_PLUS_Z, [], False),
        "Box*": ("cardboard_box", TO_MINUS_Z, [], False),
    },
    "Bank": {
        "TellerCounter": ("teller_counter", TO_PLUS_Z, ["TellerGlass"], False),
        "Pillar1": ("pillar", TO_MINUS_Z, [], False),
        "Pillar2": ("pillar", TO_MINUS_Z, [], False),
        "InfoDesk": ("info_desk", TO_PLUS_Z, [], False),
        "Bench1": ("bench", TO_MINUS_Z, [], False),
        "Bench2": ("bench", TO_PLUS_X, [], False),
        "DeskA": ("desk", TO_PLUS_Z, [], False),
        "DeskB": ("desk", TO_PLUS_Z, [], False),
        "FilingA": ("filing_cabinet", TO_PLUS_X, [], False),
        "FilingB": ("filing_cabinet", TO_MINUS_X, [], False),
        "MonitorDesk": ("monitor_desk", TO_PLUS_Z, ["Monitors"], True),
        "DepositWall1": ("deposit_wall_long", TO_PLUS_Z, [], False),
        "DepositWall2": ("deposit_wall", TO_PLUS_X, [], False),
        "DepositWall3": ("deposit_wall", TO_MINUS_X, [], False),
        "VaultTable": ("steel_table", TO_MINUS_Z, [], False),
        "VaultDoor": ("vault_door", TO_MINUS_Z, [], False),
        "Locker": ("lockers", TO_PLUS_X, [], False),
        "Bin*": ("waste_bin", TO_MINUS_Z, [], False),
    },
}

PORTRAITS = {"Portrait1", "Painting3"}

# Landmarks that tell a room from its like, all on walls and clear of the
# doorways: (prop, name, position, facing, scale). A clock is hung by its
# centre, an extinguisher's board stands on the wall behind it.
LANDMARKS = {
    "Flat": [("wall_clock", "HallClock", [0.0, 2.6, 0.13], TO_PLUS_Z, None),          # over the living room's doorway
             ("wall_clock", "KitchenClock", [5.0, 2.1, -5.87], TO_PLUS_Z, None)],
    "JewelleryShop": [("wall_clock", "OfficeClock", [6.5, 2.1, -6.87], TO_PLUS_Z, None),
                      ("fire_extinguisher", "WorkshopExtinguisher", [-8.8, 0.4, -1.6], TO_PLUS_X, None)],
    "Bank": [("wall_clock", "CorridorClock", [0.0, 2.6, -2.87], TO_PLUS_Z, [1.4, 1.4, 1.0]),  # over the vault's gate
             ("fire_extinguisher", "CorridorExtinguisher", [-2.0, 0.4, 2.8], TO_MINUS_Z, None),
             ("fire_extinguisher", "AnteExtinguisher", [-6.0, 0.4, -8.8], TO_PLUS_Z, None),
             ("painting_landscape", "OfficePainting", [8.0, 1.25, -2.88], TO_PLUS_Z, [1.4, 0.9, 1.0]),
             ("wall_clock", "TellersClock", [8.0, 2.45, 3.13], TO_PLUS_Z, None)],
}


def landmarks(building):
    """The building's landmarks, as furniture without colliders."""
    out = []
    for prop, name, at, facing, scale in LANDMARKS.get(building, []):
        o = {"name": name, "position": round3(at)}
        if facing:
            o["rotation"] = [0, facing, 0]
        if scale:
            o["scale"] = round3(scale)
        o["components"] = [model_component(prop)]
        out.append(o)
    return out


def model_component(prop):
    return {"type": "ModelRenderer", "model": "props/" + prop}


def entry_for(table, name):
    if name in table:
        return table[name]
    for key, value in table.items():
        if key.endswith("*") and name.startswith(key[:-1]):
            return value
    return None


def world_box(o):
    (x, y, z), (sx, sy, sz) = o["position"], o["scale"]
    return [x - sx / 2, y - sy / 2, z - sz / 2], [x + sx / 2, y + sy / 2, z + sz / 2]


def strip_mesh(o):
    o["components"] = [c for c in o.get("components", []) if c["type"] != "MeshRenderer"]


def round3(values):
    return [round(v, 4) for v in values]


def dress_solid(o, prop, facing, pieces, alone):
    """The "Model" child of a solid, placed in the solid's own frame."""
    fw, fh, fd = props.FIT[prop]
    size = o["scale"]
    lo, hi = world_box(o)
    if pieces and not alone:
        if o.get("rotation"):
            raise SystemExit("furnishing: %s is turned; it cannot take in other pieces" % o["name"])
        for p in pieces:
            plo, phi = world_box(p)
            lo = [min(a, b) for a, b in zip(lo, plo)]
            hi = [max(a, b) for a, b in zip(hi, phi)]
    if o.get("rotation") or alone or not pieces:
        lo, hi = [-s / 2 for s in size], [s / 2 for s in size]
        origin = [0.0, 0.0, 0.0]
    else:
        origin = o["position"]
    across, along = (0, 2) if facing % 180 == 0 else (2, 0)
    extent = [h - l for l, h in zip(lo, hi)]
    bottom = [(lo[0] + hi[0]) / 2 - origin[0], lo[1] - origin[1], (lo[2] + hi[2]) / 2 - origin[2]]
    local = [bottom[k] / size[k] for k in range(3)]
    scale = [0.0, 0.0, 0.0]
    scale[0] = extent[across] / fw / size[across]
    scale[1] = extent[1] / fh / size[1]
    scale[2] = extent[along] / fd / size[along]
    child = {"name": "Model", "position": round3(local), "scale": round3(scale),
             "components": [model_component(prop)]}
    if facing:
        child["rotation"] = [0, facing, 0]
    strip_mesh(o)
    o.setdefault("children", []).append(child)


def dress_decor(o, prop, facing):
    """A decoration without a collider becomes the model itself."""
    fw, fh, fd = props.FIT[prop]
    sx, sy, sz = o["scale"]
    across, along = (sx, sz) if facing % 180 == 0 else (sz, sx)
    x, y, z = o["position"]
    o["position"] = round3([x, y - sy / 2, z])
    o["scale"] = round3([across / fw, sy / fh, along / fd])
    if facing:
        o["rotation"] = [0, facing, 0]
    o["components"] = [model_component(prop)]


def children_named(o):
    return {c["name"]: c for c in o.get("children", [])}


def dress_picture(o):
    parts = children_named(o)
    frame = parts["Frame"]
    w, h, _ = frame["scale"]
    prop = "painting_portrait" if o["name"] in PORTRAITS else "painting_landscape"
    fw, fh, fd = props.FIT[prop]
    o["children"] = [{"name": "Model", "position": [0, round(-h / 2, 4), 0], "scale": round3([w / fw, h / fh, 1.0]),
                      "components": [model_component(prop)]}]


def dress_window(building, o):
    """A window: its frame and glowing pane become one model, curtained in
    the flat, a wide shop or bank window where it is wide."""
    width = children_named(o)["Frame"]["scale"][0] - 0.12
    prop = "window_wide" if width > 2.0 else "window_curtained" if building == "Flat" else "window_plain"
    fw = props.FIT[prop][0] - 0.12
    if abs(fw - width) > 1e-6:
        raise SystemExit("furnishing: no window model %.2f wide for %s" % (width, o["name"]))
    o["children"] = [{"name": "Model", "components": [model_component(prop)]}]


def dress_plant(o):
    parts = children_named(o)
    pot, leaves = parts["Pot"], parts["Leaves"]
    fw, fh, fd = props.FIT["plant"]
    top = leaves["position"][1] + leaves["scale"][1] / 2
    strip_mesh(pot)
    o["children"] = [pot, {"name": "Model", "scale": round3([leaves["scale"][0] / fw, top / fh, leaves["scale"][2] / fd]),
                           "components": [model_component("plant")]}]


def dress(building, objects):
    """Dresses the building's furniture and ground objects in place."""
    table = SHOWN.get(building, {})
    by_name = {o["name"]: o for o in objects}
    taken = set()
    for o in objects:
        entry = entry_for(table, o["name"])
        if entry:
            taken.update(entry[2])
    for o in objects:
        entry = entry_for(table, o["name"])
        parts = children_named(o)
        if entry:
            prop, facing, pieces, alone = entry
            has_collider = any(c["type"] == "BoxCollider" for c in o.get("components", []))
            if has_collider:
                dress_solid(o, prop, facing, [by_name[p] for p in pieces], alone)
            else:
                dress_decor(o, prop, facing)
        elif "Frame" in parts and "Canvas" in parts:
            dress_picture(o)
        elif "Frame" in parts and "Pane" in parts:
            dress_window(building, o)
        elif "Pot" in parts and "Leaves" in parts:
            dress_plant(o)
    gone = set()
    for name in taken:
        o = by_name[name]
        if any(c["type"] == "BoxCollider" for c in o.get("components", [])):
            strip_mesh(o)  # its collider stays, the prop shows it
        else:
            gone.add(name)
    objects[:] = [o for o in objects if o["name"] not in gone]
