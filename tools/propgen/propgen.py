#!/usr/bin/env python3
"""Writes the furniture, fittings and loot models: content/models/props/
<name>.gltf with <name>.bin, one file pair per prop of props.py.

Each model is one node with one mesh, a primitive per material; the
materials are named, so the game can tell wood from glass. The output is
deterministic, so a test can check that the stored models are the ones this
script writes.

Re-run after editing:  python3 tools/propgen/propgen.py [output folder]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import props  # noqa: E402
from shapes import modelgen  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def rounded(rows):
    return [tuple(round(v, 5) for v in r) for r in rows]


def build(name, bin_name):
    w = modelgen.Writer()
    parts = props.PROPS[name]()
    used = [m for m in props.MATERIALS if any(material == m for material, _ in parts)]
    unknown = sorted({m for m, _ in parts} - set(props.MATERIALS))
    if unknown:
        raise SystemExit("propgen: %s uses unknown materials %s" % (name, ", ".join(unknown)))
    materials, primitives = [], []
    for m in used:
        base, emissive = props.MATERIALS[m]
        mat = {"name": m, "pbrMetallicRoughness": {"baseColorFactor": list(base), "metallicFactor": 0.0,
                                                   "roughnessFactor": 0.7}}
        if any(emissive):
            mat["emissiveFactor"] = list(emissive)
        if base[3] < 1:
            mat["alphaMode"] = "BLEND"
        materials.append(mat)
        pos, nor, idx = [], [], []
        for material, (sp, sn, si) in parts:
            if material != m:
                continue
            base_index = len(pos)
            pos += sp
            nor += sn
            idx += [base_index + i for i in si]
        if len(pos) > 65535:
            raise SystemExit("propgen: %s has more than 65535 vertices in %s" % (name, m))
        primitives.append({"attributes": {"POSITION": w.floats(rounded(pos), "VEC3", 34962, bounds=True),
                                          "NORMAL": w.floats(rounded(nor), "VEC3", 34962)},
                           "indices": w.indices(idx), "material": len(materials) - 1})
    fit = props.FIT[name]
    doc = {
        "asset": {"version": "2.0", "generator": "Lightfingers propgen"},
        "scene": 0,
        "scenes": [{"name": name, "nodes": [0]}],
        "nodes": [{"name": "Shape", "mesh": 0}],
        "meshes": [{"name": name, "primitives": primitives}],
        "materials": materials,
        "accessors": w.accessors,
        "bufferViews": w.views,
        "buffers": [{"uri": bin_name, "byteLength": len(w.bin)}],
        "extras": {"fit": list(fit)},
    }
    return doc, bytes(w.bin)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "models", "props")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name in sorted(props.PROPS):
        doc, data = build(name, name + ".bin")
        with open(os.path.join(out_dir, name + ".gltf"), "w") as f:
            json.dump(doc, f, indent=1, sort_keys=True)
            f.write("\n")
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            f.write(data)
        total += len(data)
    print("propgen: wrote %d models (%d bytes of buffers) to %s" % (len(props.PROPS), total, out_dir))


if __name__ == "__main__":
    main()
