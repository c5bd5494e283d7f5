"""The rooms and doorways of a building for the renderer's room visibility:
one VisibilityRoom per room of the plan, one VisibilityPortal per doorway,
shut by the doorway's door while that door stays closed. Glass doors and
the vault's barred gate are seen through, so they never shut their doorway."""
import fittings

ROOM_FLOOR, ROOM_TOP = -0.2, 3.1  # the floor slab below, the lamps under the ceiling inside
OPENING_H = 2.2  # a doorway's height, up to its lintel
SEEN_THROUGH = {"glass", "vault"}


def room_path(building, plan, cell):
    return f"{building}/Rooms/{plan.rooms[cell]['name']}"


def rooms_of(building, plan, wall_t, door_w):
    out = []
    for (i, j), room in plan.rooms.items():
        x0, z0, x1, z1 = plan.room_rect(i, j)
        out.append({"name": room["name"], "position": [round((x0 + x1) / 2, 3), round((ROOM_FLOOR + ROOM_TOP) / 2, 3),
                                                        round((z0 + z1) / 2, 3)],
                    "components": [{"type": "VisibilityRoom",
                                    "size": [round(x1 - x0, 3), round(ROOM_TOP - ROOM_FLOOR, 3), round(z1 - z0, 3)]}]})
    doors = {tuple(sorted([a, b])): kind for a, b, kind, _ in fittings.DOORS.get(building, [])}
    for a, b in sorted(plan.doors):
        (i0, j0), (i1, j1) = sorted([a, b])
        if i1 != i0:
            at, size = [plan.xs[i1], (plan.zs[j0] + plan.zs[j0 + 1]) / 2], [wall_t + 0.1, OPENING_H, door_w]
        else:
            at, size = [(plan.xs[i0] + plan.xs[i0 + 1]) / 2, plan.zs[j1]], [door_w, OPENING_H, wall_t + 0.1]
        names = plan.rooms[(i0, j0)]["name"], plan.rooms[(i1, j1)]["name"]
        portal = {"type": "VisibilityPortal", "size": [round(v, 3) for v in size],
                  "rooms": [room_path(building, plan, (i0, j0)), room_path(building, plan, (i1, j1))]}
        kind = doors.get(((i0, j0), (i1, j1)))
        if kind and kind not in SEEN_THROUGH:
            portal["door"] = f"{building}/Doors/Door_{names[0]}_{names[1]}"
        out.append({"name": f"Opening_{names[0]}_{names[1]}",
                    "position": [round(at[0], 3), OPENING_H / 2, round(at[1], 3)], "components": [portal]})
    return out
