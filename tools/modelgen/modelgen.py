#!/usr/bin/env python3
"""Writes content/models/guard.gltf (+ guard.bin): the guard character.

The guard is built from rigid parts on a skeleton of bones: each bone node
carries a mesh whose primitives are the boxes, cylinders and spheres of that
body part, one primitive per material. The clips (Idle, Walk, Run, Attack)
key the bones' rotations, and the hips' height, densely enough that linear
blending between keys reads as smooth motion.

The character stands on its origin and looks along -z, the way the game's
objects look; +x is its right. Units are metres.

Re-run after editing:  python3 tools/modelgen/modelgen.py [output folder]
The output is deterministic, so a test can check that the stored model is
the one this script writes.
"""
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ---- materials ----------------------------------------------------------------

MATERIALS = {
    # name: (base colour rgba, emissive rgb)
    "uniform": ((0.16, 0.25, 0.52, 1.0), (0, 0, 0)),
    "trousers": ((0.09, 0.11, 0.22, 1.0), (0, 0, 0)),
    "cap": ((0.08, 0.10, 0.24, 1.0), (0, 0, 0)),
    "black": ((0.05, 0.05, 0.06, 1.0), (0, 0, 0)),
    "skin": ((0.86, 0.66, 0.52, 1.0), (0, 0, 0)),
    "gold": ((0.95, 0.76, 0.22, 1.0), (0.15, 0.11, 0.02)),
    "steel": ((0.35, 0.36, 0.38, 1.0), (0, 0, 0)),
    "lens": ((1.0, 0.96, 0.75, 1.0), (0.9, 0.85, 0.55)),
    "radio": ((0.12, 0.13, 0.12, 1.0), (0, 0, 0)),
    "led": ((0.2, 1.0, 0.3, 1.0), (0.1, 0.8, 0.2)),
}

# ---- shapes: (positions, normals, indices), flat-shaded ------------------------


def box(center, size):
    cx, cy, cz = center
    hx, hy, hz = (s / 2 for s in size)
    faces = [  # normal, four corners counter-clockwise seen from outside
        ((1, 0, 0), [(1, -1, 1), (1, -1, -1), (1, 1, -1), (1, 1, 1)]),
        ((-1, 0, 0), [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)]),
        ((0, 1, 0), [(-1, 1, 1), (1, 1, 1), (1, 1, -1), (-1, 1, -1)]),
        ((0, -1, 0), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),
        ((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
        ((0, 0, -1), [(1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)]),
    ]
    pos, nor, idx = [], [], []
    for n, corners in faces:
        base = len(pos)
        for c in corners:
            pos.append((cx + c[0] * hx, cy + c[1] * hy, cz + c[2] * hz))
            nor.append(n)
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nor, idx


def cylinder(center, radius, length, axis="y", segments=12):
    """A closed cylinder along `axis` through `center`."""
    def place(a, r_cos, r_sin):
        # (along the axis, across 1, across 2) -> xyz, keeping the winding right-handed
        if axis == "y":
            return (r_cos, a, -r_sin)
        if axis == "z":
            return (r_cos, r_sin, a)
        return (a, r_cos, r_sin)  # x

    pos, nor, idx = [], [], []
    h = length / 2
    cx, cy, cz = center

    def add(p, n):
        pos.append((cx + p[0], cy + p[1], cz + p[2]))
        nor.append(n)
        return len(pos) - 1

    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        am = (a0 + a1) / 2
        n = place(0, math.cos(am), math.sin(am))
        v = [add(place(-h, radius * math.cos(a), radius * math.sin(a)), n) for a in (a0, a1)]
        w = [add(place(h, radius * math.cos(a), radius * math.sin(a)), n) for a in (a0, a1)]
        idx += [v[0], v[1], w[1], v[0], w[1], w[0]]
    for end in (-1, 1):
        n = place(end, 0, 0)
        mid = add(place(end * h, 0, 0), n)
        ring = [add(place(end * h, radius * math.cos(2 * math.pi * i / segments),
                          radius * math.sin(2 * math.pi * i / segments)), n) for i in range(segments)]
        for i in range(segments):
            a, b = ring[i], ring[(i + 1) % segments]
            idx += [mid, a, b] if end > 0 else [mid, b, a]
    return pos, nor, idx


def ellipsoid(center, radii, segments=12, rings=8):
    pos, nor, idx = [], [], []
    cx, cy, cz = center
    rx, ry, rz = radii
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(segments + 1):
            th = 2 * math.pi * s / segments
            ux, uy, uz = math.sin(phi) * math.cos(th), math.cos(phi), -math.sin(phi) * math.sin(th)
            pos.append((cx + ux * rx, cy + uy * ry, cz + uz * rz))
            n = (ux / rx, uy / ry, uz / rz)
            ln = math.sqrt(sum(c * c for c in n)) or 1
            nor.append(tuple(c / ln for c in n))
    row = segments + 1
    for r in range(rings):
        for s in range(segments):
            a, b = r * row + s, r * row + s + 1
            c, d = (r + 1) * row + s, (r + 1) * row + s + 1
            idx += [a, c, d, a, d, b]
    return pos, nor, idx


def fix_winding(shape):
    """Turns each triangle so its corners run counter-clockwise about its normal."""
    pos, nor, idx = shape
    out = []
    for t in range(0, len(idx), 3):
        a, b, c = idx[t:t + 3]
        pa, pb, pc = pos[a], pos[b], pos[c]
        e1 = [pb[i] - pa[i] for i in range(3)]
        e2 = [pc[i] - pa[i] for i in range(3)]
        cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        n = [nor[a][i] + nor[b][i] + nor[c][i] for i in range(3)]
        out += [a, b, c] if sum(cr[i] * n[i] for i in range(3)) >= 0 else [a, c, b]
    return pos, nor, out


# ---- the skeleton ---------------------------------------------------------------
# (name, parent, local translation); parents come first.

BONES = [
    ("Hips", None, (0, 0.98, 0)),
    ("Spine", "Hips", (0, 0.10, 0)),
    ("Chest", "Spine", (0, 0.22, 0)),
    ("Neck", "Chest", (0, 0.20, 0)),
    ("Head", "Neck", (0, 0.08, 0)),
    ("UpperArm.R", "Chest", (0.22, 0.15, 0)),
    ("LowerArm.R", "UpperArm.R", (0, -0.28, 0)),
    ("Hand.R", "LowerArm.R", (0, -0.25, 0)),
    ("Baton", "Hand.R", (0, -0.05, 0)),
    ("UpperArm.L", "Chest", (-0.22, 0.15, 0)),
    ("LowerArm.L", "UpperArm.L", (0, -0.28, 0)),
    ("Hand.L", "LowerArm.L", (0, -0.25, 0)),
    ("Torch", "Hand.L", (0, -0.05, 0)),
    # Where the left hand holds the torch: against the chest, pointing ahead.
    ("LeftHandGrip", "Chest", (-0.10, 0.02, -0.22)),
    ("Radio", "Chest", (0.13, 0.02, -0.125)),
    ("UpperLeg.R", "Hips", (0.10, -0.04, 0)),
    ("LowerLeg.R", "UpperLeg.R", (0, -0.44, 0)),
    ("Foot.R", "LowerLeg.R", (0, -0.44, 0)),
    ("UpperLeg.L", "Hips", (-0.10, -0.04, 0)),
    ("LowerLeg.L", "UpperLeg.L", (0, -0.44, 0)),
    ("Foot.L", "LowerLeg.L", (0, -0.44, 0)),
]

# The elbows rest a little bent, so the arm's bending plane is always known.
REST_ROTATION = {"LowerArm.R": (10, 0, 0), "LowerArm.L": (10, 0, 0)}


def parts():
    """Each bone's shapes, as (material, shape) pairs in bone-local coordinates."""
    p = {}
    p["Hips"] = [("trousers", box((0, -0.02, 0), (0.34, 0.20, 0.22))),
                 ("black", box((0, 0.08, 0), (0.36, 0.06, 0.24))),
                 ("gold", box((0, 0.08, -0.125), (0.06, 0.04, 0.012)))]
    p["Spine"] = [("uniform", box((0, 0.10, 0), (0.32, 0.24, 0.20)))]
    p["Chest"] = [("uniform", box((0, 0.08, 0), (0.40, 0.30, 0.24))),
                  ("uniform", box((0.17, 0.22, 0), (0.12, 0.04, 0.16))),   # shoulders
                  ("uniform", box((-0.17, 0.22, 0), (0.12, 0.04, 0.16))),
                  ("gold", box((0.22, 0.22, 0), (0.03, 0.045, 0.17))),     # epaulettes
                  ("gold", box((-0.22, 0.22, 0), (0.03, 0.045, 0.17))),
                  ("gold", box((-0.10, 0.16, -0.124), (0.06, 0.07, 0.012))),  # badge
                  ("black", box((0, 0.08, -0.121), (0.02, 0.28, 0.005)))]  # button line
    p["Neck"] = [("skin", box((0, 0.04, 0), (0.10, 0.10, 0.10)))]
    p["Head"] = [("skin", ellipsoid((0, 0.10, 0), (0.10, 0.125, 0.11))),
                 ("skin", box((0, 0.085, -0.11), (0.03, 0.045, 0.03))),         # nose
                 ("black", box((0.04, 0.12, -0.098), (0.025, 0.015, 0.01))),    # eyes
                 ("black", box((-0.04, 0.12, -0.098), (0.025, 0.015, 0.01))),
                 ("cap", fix_winding(cylinder((0, 0.215, 0), 0.118, 0.09))),
                 ("black", fix_winding(cylinder((0, 0.17, 0), 0.121, 0.03))),
                 ("black", box((0, 0.165, -0.15), (0.20, 0.015, 0.10))),        # visor
                 ("gold", box((0, 0.215, -0.119), (0.045, 0.045, 0.01)))]       # cap badge
    for side in ("R", "L"):
        p["UpperArm." + side] = [("uniform", box((0, -0.14, 0), (0.10, 0.28, 0.10)))]
        p["LowerArm." + side] = [("uniform", box((0, -0.12, 0), (0.085, 0.24, 0.085))),
                                 ("black", box((0, -0.22, 0), (0.09, 0.03, 0.09)))]  # cuff
        p["Hand." + side] = [("skin", box((0, -0.05, 0), (0.075, 0.10, 0.05)))]
        p["UpperLeg." + side] = [("trousers", box((0, -0.22, 0), (0.14, 0.44, 0.15)))]
        p["LowerLeg." + side] = [("trousers", box((0, -0.21, 0), (0.12, 0.42, 0.12)))]
        p["Foot." + side] = [("black", box((0, -0.02, -0.05), (0.12, 0.08, 0.25)))]
    # A torch held along the hand's forward axis, its lens lit.
    p["Torch"] = [("black", fix_winding(cylinder((0, 0, -0.06), 0.025, 0.22, axis="z"))),
                  ("steel", fix_winding(cylinder((0, 0, -0.19), 0.036, 0.05, axis="z"))),
                  ("lens", fix_winding(cylinder((0, 0, -0.216), 0.03, 0.006, axis="z")))]
    # A baton pointing ahead from the right fist.
    p["Baton"] = [("black", fix_winding(cylinder((0, 0, -0.20), 0.02, 0.50, axis="z"))),
                  ("steel", fix_winding(cylinder((0, 0, 0.06), 0.024, 0.04, axis="z")))]
    # A radio clipped to the right of the chest.
    p["Radio"] = [("radio", box((0, 0, 0), (0.07, 0.11, 0.03))),
                  ("black", fix_winding(cylinder((0.02, 0.09, 0), 0.008, 0.08))),
                  ("led", box((-0.015, 0.04, -0.016), (0.012, 0.012, 0.004)))]
    return p


# ---- clips ----------------------------------------------------------------------


def quat_euler(pitch, yaw=0.0, roll=0.0):
    """Degrees about x, y, z applied roll, then pitch, then yaw (as the engine does)."""
    def axis(a, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))

    def mul(a, b):  # a * b, (x, y, z, w)
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw,
                aw * bw - ax * bx - ay * by - az * bz)

    # A positive turn about +x swings a limb that hangs down forward (toward
    # -z); a positive yaw turns right, which is a negative turn about +y.
    q = mul(axis((0, 1, 0), -yaw), mul(axis((1, 0, 0), pitch), axis((0, 0, 1), -roll)))
    return q


def walk_pose(p, big):
    """One moment of a walk (big=False) or a run (big=True); p is the phase in radians."""
    s, c = math.sin(p), math.cos(p)
    thigh = 45 if big else 30
    arm = 45 if big else 20
    knee_lift = 75 if big else 40
    pose = {}
    for side, sign in (("R", 1), ("L", -1)):
        ph_s, ph_c = sign * s, sign * c
        # A thigh swinging forward (ph_c > 0) lifts its shin.
        knee = -(8 if big else 4) - knee_lift * max(0.0, ph_c) * (0.6 + 0.4 * max(0.0, ph_s))
        hip = thigh * ph_s
        pose["UpperLeg." + side] = (hip, 0, 0)
        pose["LowerLeg." + side] = (knee, 0, 0)
        pose["Foot." + side] = (-0.5 * (hip + knee) * 0.5, 0, 0)
        pose["UpperArm." + side] = (-arm * ph_s, 0, -sign * 4)
        pose["LowerArm." + side] = ((70 if big else 18) + (10 if big else 6) * max(0.0, -ph_s), 0, 0)
    # Bones that point up lean forward for negative turns about x.
    lean = 12 if big else 2
    pose["Spine"] = (-lean, (8 if big else 6) * s, 0)
    pose["Chest"] = (0, -(9 if big else 5) * s, 0)
    pose["Head"] = (lean * 0.7, (3 if big else 2) * s, 0)
    bob = (0.06 if big else 0.035) * abs(s)
    pose["Hips@y"] = 0.98 - bob - (0.04 if big else 0.0)
    pose["Hips"] = (0, -(5 if big else 4) * s, 0)
    return pose


def idle_pose(t, length):
    p = 2 * math.pi * t / length
    breathe = math.sin(p)
    pose = {
        "Spine": (1.5 * breathe, 0, 0),
        "Chest": (1.0 * breathe, 0, 0),
        "Head": (-1.0 * breathe, 7 * math.sin(p * 0.5 + 0.7), 0),
        "Hips@y": 0.98 - 0.004 * (1 + breathe),
        "Hips": (0, 0, 0),
    }
    for side, sign in (("R", 1), ("L", -1)):
        pose["UpperLeg." + side] = (0, 0, -sign * 2)
        pose["LowerLeg." + side] = (-3, 0, 0)
        pose["Foot." + side] = (1.5, 0, sign * 2)
        pose["UpperArm." + side] = (2 * breathe, 0, -sign * 6)
        pose["LowerArm." + side] = (14, 0, 0)
    return pose


def attack_pose(t):
    """An overhead swing of the baton: wind up, strike ahead and down, recover."""
    def at(keys):
        # keys: [(time, value)], eased between neighbours
        if t <= keys[0][0]:
            return keys[0][1]
        for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = u * u * (3 - 2 * u)
                return v0 + (v1 - v0) * u
        return keys[-1][1]

    shoulder = at([(0, 15), (0.28, 170), (0.36, 165), (0.48, 55), (0.6, 45), (0.8, 15)])
    elbow = at([(0, 18), (0.28, 70), (0.36, 75), (0.48, 5), (0.6, 8), (0.8, 18)])
    lean = at([(0, 2), (0.28, -10), (0.36, -8), (0.48, 18), (0.6, 16), (0.8, 2)])
    twist = at([(0, 0), (0.28, -15), (0.36, -12), (0.48, 12), (0.6, 10), (0.8, 0)])
    step = at([(0, 0), (0.28, 12), (0.48, 22), (0.6, 22), (0.8, 0)])
    pose = {
        "Spine": (-lean * 0.5, twist * 0.5, 0),
        "Chest": (-lean * 0.5, twist * 0.5, 0),
        "Head": (lean * 0.6, -twist * 0.6, 0),
        "Hips": (0, 0, 0),
        "Hips@y": 0.98 - 0.05 * step / 22,
        "UpperArm.R": (shoulder, 0, -6),
        "LowerArm.R": (elbow, 0, 0),
        "UpperArm.L": (8, 0, 10),
        "LowerArm.L": (20, 0, 0),
        "UpperLeg.R": (step, 0, 0),
        "LowerLeg.R": (-step * 0.8, 0, 0),
        "Foot.R": (0, 0, 0),
        "UpperLeg.L": (-step * 0.6, 0, 0),
        "LowerLeg.L": (-6, 0, 0),
        "Foot.L": (step * 0.3, 0, 0),
    }
    return pose


FPS = 30


def sample(length, pose_at, loop):
    frames = int(round(length * FPS))
    times = [length * i / frames for i in range(frames + 1)]
    poses = [pose_at(t) for t in times]
    if loop:
        poses[-1] = poses[0]  # the loop closes exactly
    return times, poses


def clips():
    # A stride of two steps of 2 x 0.88 x sin(thigh swing): 2.2 m/s walking,
    # 4.5 m/s running; the animator's gait states say the same.
    walk_len, run_len = 0.8, 0.55
    return [
        ("Idle", *sample(3.0, lambda t: idle_pose(t, 3.0), True)),
        ("Walk", *sample(walk_len, lambda t: walk_pose(2 * math.pi * t / walk_len, False), True)),
        ("Run", *sample(run_len, lambda t: walk_pose(2 * math.pi * t / run_len, True), True)),
        ("Attack", *sample(0.8, attack_pose, False)),
    ]


# ---- glTF writing -----------------------------------------------------------------


class Writer:
    def __init__(self):
        self.bin = bytearray()
        self.views = []
        self.accessors = []

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, target=None, bounds=False):
        width = len(rows[0])
        data = b"".join(struct.pack("<%df" % width, *r) for r in rows)
        acc = {"bufferView": self._view(data, target), "componentType": 5126, "count": len(rows), "type": kind}
        if bounds:
            acc["min"] = [round(min(r[i] for r in rows), 6) for i in range(width)]
            acc["max"] = [round(max(r[i] for r in rows), 6) for i in range(width)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def scalars(self, values):
        data = b"".join(struct.pack("<f", v) for v in values)
        acc = {"bufferView": self._view(data), "componentType": 5126, "count": len(values), "type": "SCALAR",
               "min": [round(min(values), 6)], "max": [round(max(values), 6)]}
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def indices(self, idx):
        data = b"".join(struct.pack("<H", i) for i in idx)
        acc = {"bufferView": self._view(data, 34963), "componentType": 5123, "count": len(idx), "type": "SCALAR"}
        self.accessors.append(acc)
        return len(self.accessors) - 1


def build(bin_name):
    w = Writer()
    material_names = list(MATERIALS)
    materials = []
    for name in material_names:
        base, emissive = MATERIALS[name]
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(base), "metallicFactor": 0.0,
                                                    "roughnessFactor": 0.8}}
        if any(emissive):
            m["emissiveFactor"] = list(emissive)
        materials.append(m)

    bone_index = {name: i for i, (name, _, _) in enumerate(BONES)}
    body = parts()
    meshes, nodes = [], []
    for name, parent, t in BONES:
        node = {"name": name, "translation": [round(v, 6) for v in t]}
        if name in REST_ROTATION:
            node["rotation"] = [round(v, 7) for v in quat_euler(*REST_ROTATION[name])]
        if name in body:
            by_material = {}
            for material, shape in body[name]:
                by_material.setdefault(material, []).append(fix_winding(shape))
            primitives = []
            for material in material_names:
                if material not in by_material:
                    continue
                pos, nor, idx = [], [], []
                for sp, sn, si in by_material[material]:
                    base = len(pos)
                    pos += sp
                    nor += sn
                    idx += [base + i for i in si]
                primitives.append({"attributes": {"POSITION": w.floats(pos, "VEC3", 34962, bounds=True),
                                                  "NORMAL": w.floats(nor, "VEC3", 34962)},
                                   "indices": w.indices(idx), "material": material_names.index(material)})
            meshes.append({"name": name, "primitives": primitives})
            node["mesh"] = len(meshes) - 1
        nodes.append(node)
    for name, parent, _ in BONES:
        if parent:
            nodes[bone_index[parent]].setdefault("children", []).append(bone_index[name])

    animations = []
    for clip_name, times, poses in clips():
        time_acc = w.scalars(times)
        samplers, channels = [], []
        keys = sorted(poses[0])
        for key in keys:
            if key.endswith("@y"):
                bone = key[:-2]
                x, _, z = BONES[bone_index[bone]][2]
                rows = [(x, p[key], z) for p in poses]
                path = "translation"
                out = w.floats(rows, "VEC3")
            else:
                bone = key
                rows = []
                prev = None
                for p in poses:
                    q = quat_euler(*p[key])
                    if prev and sum(a * b for a, b in zip(q, prev)) < 0:
                        q = tuple(-v for v in q)  # keep neighbours on one side, so blends take the short way
                    rows.append(q)
                    prev = q
                path = "rotation"
                out = w.floats(rows, "VEC4")
            samplers.append({"input": time_acc, "output": out, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": bone_index[bone], "path": path}})
        animations.append({"name": clip_name, "samplers": samplers, "channels": channels})

    doc = {
        "asset": {"version": "2.0", "generator": "Lightfingers modelgen"},
        "scene": 0,
        "scenes": [{"name": "Guard", "nodes": [bone_index["Hips"]]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": w.accessors,
        "bufferViews": w.views,
        "buffers": [{"uri": bin_name, "byteLength": len(w.bin)}],
        "animations": animations,
    }
    return doc, bytes(w.bin)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "models")
    os.makedirs(out_dir, exist_ok=True)
    doc, data = build("guard.bin")
    with open(os.path.join(out_dir, "guard.gltf"), "w") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")
    with open(os.path.join(out_dir, "guard.bin"), "wb") as f:
        f.write(data)
    print("modelgen: wrote guard.gltf and guard.bin (%d bytes) to %s" % (len(data), out_dir))


if __name__ == "__main__":
    main()
