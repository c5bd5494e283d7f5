"""Doors, hiding spots and security cameras for the level generator.

Doors go into the doorways of a Plan, named by the two rooms they join.
Hiding spots stand against walls with their front towards the room.
Each progression has its own camera objects (like its own guards), so a
camera sends exactly the guards that are on duty in that progression.
"""
import math

DOOR_W = 1.5
PANEL = 1.46  # a door's width in its doorway

# prefab, and whether it slides
DOOR_KINDS = {"swing": ("SwingDoor", False), "heavy": ("HeavyDoor", False), "vault": ("VaultGate", False),
              "glass": ("GlassSlideDoor", True)}


def _wrap(deg):
    return round(deg % 360.0, 3)


def _r(v):
    return [round(x, 3) for x in v]


def door(plan, a, b, kind, hinge="high"):
    """A door in the doorway between rooms a and b (cells (i, j)). A swinging
    door is hinged at the doorway's `hinge` end ("high" or "low" along the
    wall) and swings away from the player; a sliding one slides into the
    wall towards the high end."""
    (i0, j0), (i1, j1) = sorted([a, b])
    prefab, slides = DOOR_KINDS[kind]
    name = f"Door_{plan.rooms[(i0, j0)]['name']}_{plan.rooms[(i1, j1)]['name']}"
    if i1 != i0:  # a wall along z at x = xs[i1]
        x, c = plan.xs[i1], (plan.zs[j0] + plan.zs[j0 + 1]) / 2
        along = (0.0, 1.0)
        at = (x, c)
    else:  # a wall along x at z = zs[j1]
        c, z = (plan.xs[i0] + plan.xs[i0 + 1]) / 2, plan.zs[j1]
        along = (1.0, 0.0)
        at = (c, z)
    if slides:
        yaw = 90.0 if along == (0.0, 1.0) else 0.0
        closed = [at[0], 0.0, at[1]]
        open_ = [at[0] + along[0] * PANEL, 0.0, at[1] + along[1] * PANEL]
        return {"name": name, "prefab": prefab, "position": _r(closed), "rotation": [0, yaw, 0],
                "components": [{"type": "DoorItem", "useSlide": True, "closeEndPosition": _r(closed),
                                "openEndPosition": _r(open_)}]}
    # The panel reaches along the hinge's local -z: turn it so that it lies
    # across the doorway from the hinge end.
    sign = 1.0 if hinge == "high" else -1.0
    hx, hz = at[0] + along[0] * sign * PANEL / 2, at[1] + along[1] * sign * PANEL / 2
    dx, dz = -along[0] * sign, -along[1] * sign  # from the hinge into the doorway
    yaw = math.degrees(math.atan2(dx, -dz))
    return {"name": name, "prefab": prefab, "position": _r([hx, 0.0, hz]), "rotation": [0, _wrap(yaw), 0],
            "components": [{"type": "DoorItem", "closeRotation": [0, _wrap(yaw), 0],
                            "openRotationFront": [0, _wrap(yaw - 90), 0],
                            "openRotationBack": [0, _wrap(yaw + 90), 0]}]}


def hiding_spot(prefab, name, front, facing_yaw):
    """A wardrobe or locker whose front middle is at `front` (x, z), looking
    out along facing_yaw (0 looks to -z, 90 to +x, 180 to +z, 270 to -x)."""
    return {"name": name, "prefab": prefab, "position": _r([front[0], 0.0, front[1]]), "rotation": [0, facing_yaw, 0]}


def _aim(mount, spot):
    """Yaw and pitch that turn a camera at `mount` towards the floor point `spot`."""
    dx, dy, dz = spot[0] - mount[0], 0.0 - mount[1], spot[1] - mount[2]
    yaw = math.degrees(math.atan2(dx, -dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return round(yaw % 360.0, 2), round(pitch, 2)


def camera(name, cam, guards):
    """One camera on duty: the visible camera at its mount, turned towards
    what it watches, and its lookout there: the watched volume (a trigger
    from the floor to head height) with a faint mark on the floor."""
    mount, spot, (w, d) = cam["mount"], cam["watch"], cam["size"]
    # Where the guards are sent: the watched middle, unless furniture stands
    # there; the volume and its marks stay where they are watched.
    alarm = cam.get("alarm", spot)
    ox, oz = (spot[0] - alarm[0]) or 0, (spot[1] - alarm[1]) or 0
    yaw, pitch = _aim(mount, spot)
    red = [0.95, 0.2, 0.15]
    edge = 0.05
    marks = [
        {"name": "FloorMark", "position": _r([ox, 0.004, oz]), "scale": _r([w, 0.004, d]),
         "components": [{"type": "MeshRenderer", "mesh": "Box", "color": red + [0.1], "emissive": [0.08, 0.01, 0.0]}]},
    ]
    for k, (px, pz, sx, sz) in enumerate([(0, -d / 2, w, edge), (0, d / 2, w, edge), (-w / 2, 0, edge, d),
                                          (w / 2, 0, edge, d)]):
        marks.append({"name": f"Edge{k}", "position": _r([px + ox, 0.006, pz + oz]), "scale": _r([sx, 0.004, sz]),
                      "components": [{"type": "MeshRenderer", "mesh": "Box", "color": red + [0.35],
                                      "emissive": [0.2, 0.03, 0.02]}]})
    lookout = {"name": "Lookout", "position": _r([alarm[0], 0.0, alarm[1]]),
               "components": [{"type": "BoxCollider", "isTrigger": True, "center": _r([ox, 1.0, oz]), "size": _r([w, 2.0, d])},
                              {"type": "CameraLookout", "alertGuards": guards}],
               "children": marks}
    visual = {"name": "Camera", "prefab": "SecurityCamera", "position": _r(mount), "rotation": [0, yaw, 0],
              "components": [{"type": "CameraLed", "lookout": "../Lookout"}],
              "children": [{"name": "Head", "rotation": [pitch, 0, 0]}]}
    return {"name": name, "active": False, "children": [visual, lookout]}


def progression_cameras(mode_name, cams, progressions, guards_of_progression):
    """The camera objects of every progression: `progressions` lists
    (progression name, [camera names]); guards_of_progression(name) gives
    the paths of that progression's guards."""
    out = []
    for pname, names in progressions:
        for c in names:
            out.append(camera(f"{pname}{c}", cams[c], guards_of_progression(pname)))
    return out


# ---- what each building has -----------------------------------------------------

# Doors by the rooms they join (cells of the building's plan): the flat's
# room doors, the shop's glass door to the showroom and its staff doors, the
# bank's heavy doors and the vault's gate. Open-plan doorways stay open.
DOORS = {
    "Flat": [((0, 0), (1, 0), "swing", "low"), ((0, 1), (1, 1), "swing", "high"),
             ((1, 1), (2, 1), "swing", "high"), ((0, 0), (0, 1), "swing", "high")],
    "JewelleryShop": [((0, 1), (1, 1), "glass", "high"), ((1, 0), (1, 1), "swing", "low"),
                      ((2, 0), (2, 1), "swing", "high")],
    "Bank": [((1, 0), (1, 1), "vault", "low"), ((1, 0), (2, 0), "heavy", "low"), ((1, 1), (1, 2), "heavy", "high"), ((0, 1), (1, 1), "swing", "low"), ((1, 1), (2, 1), "swing", "low")],
}

# Hiding spots on the guards' rounds: (prefab, name, front middle, facing yaw).
HIDING = {
    "Flat": [("Wardrobe", "BedroomWardrobe", (-3.4, -5.0), 180), ("Wardrobe", "KitchenPantry", (3.2, -5.0), 180)],
    "JewelleryShop": [("Locker", "StorageLocker", (-2.15, -2.0), 90),
                      ("Wardrobe", "OfficeWardrobe", (4.9, -6.0), 180)],
    "Bank": [("Locker", "SecurityLocker1", (11.15, -6.3), 270), ("Locker", "SecurityLocker2", (11.15, -5.38), 270),
             ("Wardrobe", "OfficeCupboard", (-11.0, -1.0), 90)],
}

# Cameras: where each hangs, the floor point it watches and the size of the
# watched volume there. A careful player walks round the red mark.
CAMERAS = {
    # The living room's camera watches the coffee table; guards come to its front.
    "Flat": {"Cam1": {"mount": (2.3, 2.7, -0.2), "watch": (0.0, -3.4), "size": (2.4, 2.0), "alarm": (0.0, -2.6)},
             "Cam2": {"mount": (7.8, 2.7, -5.8), "watch": (6.0, -4.2), "size": (2.0, 2.0)}},
    "JewelleryShop": {"Cam1": {"mount": (-8.8, 2.7, 6.8), "watch": (-5.8, 1.6), "size": (2.4, 2.2)},
                      "Cam2": {"mount": (3.8, 2.7, -6.8), "watch": (1.0, -3.8), "size": (2.6, 2.0)}},
    "Bank": {"Cam1": {"mount": (-11.8, 2.7, 8.8), "watch": (-8.0, 5.8), "size": (3.0, 2.4)},
             "Cam2": {"mount": (3.8, 2.7, -3.2), "watch": (2.2, -6.5), "size": (2.2, 2.2)},
             "Cam3": {"mount": (11.8, 2.7, -2.8), "watch": (8.3, 0.6), "size": (2.6, 2.2)}},
}


# The casing round each doorway, by building; the vault's is steel.
CASINGS = {"Flat": "casing_white", "JewelleryShop": "casing_white", "Bank": "casing_wood"}
CASING_OF_KIND = {"vault": "casing_steel"}


def casings_of(mode_name, plan):
    """A casing (architraves on both faces, a head and a threshold) round
    every doorway of the plan, door or none, so a way through reads at a
    glance. Only looks: the doorway keeps its width and its colliders."""
    kinds = {tuple(sorted([a, b])): kind for a, b, kind, _ in DOORS.get(mode_name, [])}
    out = []
    for a, b in sorted(tuple(sorted(d)) for d in plan.doors):
        (i0, j0), (i1, j1) = a, b
        if i1 != i0:
            at, yaw = (plan.xs[i1], (plan.zs[j0] + plan.zs[j0 + 1]) / 2), 90
        else:
            at, yaw = ((plan.xs[i0] + plan.xs[i0 + 1]) / 2, plan.zs[j1]), 0
        prop = CASING_OF_KIND.get(kinds.get((a, b)), CASINGS.get(mode_name, "casing_white"))
        o = {"name": f"Casing_{plan.rooms[a]['name']}_{plan.rooms[b]['name']}", "position": _r([at[0], 0.0, at[1]]),
             "components": [{"type": "ModelRenderer", "model": "props/" + prop}]}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        out.append(o)
    return out


def doors_of(mode_name, plan):
    return [door(plan, a, b, kind, hinge) for a, b, kind, hinge in DOORS.get(mode_name, [])]


def hiding_spots_of(mode_name):
    return [hiding_spot(*spot) for spot in HIDING.get(mode_name, [])]
