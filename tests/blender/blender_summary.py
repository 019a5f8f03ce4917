# Runs inside Blender: imports one scene file and writes what an artist would check as JSON.
#   blender -b --factory-startup --python blender_summary.py -- scene.fbx summary.json
#           [--influences N] [--seconds T,T,...]
# With influences, each point keeps only that many of its strongest bone weights, summing to 1,
# as a saved scene keeps them, before anything is measured. With seconds, the scene is also
# measured at those times with every action as the importer assigned it (a Collada file, whose
# stacks Blender's importer joins into one action per object).
import argparse
import json
import os
import sys

import bpy
from mathutils import Vector

args = argparse.ArgumentParser()
args.add_argument("path")
args.add_argument("out_path")
args.add_argument("--influences", type=int, default=0)
args.add_argument("--seconds", default="")
args = args.parse_args(sys.argv[sys.argv.index("--") + 1:])
path, out_path, influences = args.path, args.out_path, args.influences

bpy.ops.wm.read_factory_settings(use_empty=True)
ext = os.path.splitext(path)[1].lower()
if ext == ".fbx":
    bpy.ops.import_scene.fbx(filepath=path)
elif ext == ".dae":
    bpy.ops.wm.collada_import(filepath=path)
elif ext == ".obj":
    bpy.ops.wm.obj_import(filepath=path)
elif ext == ".dxf":
    import addon_utils
    addon_utils.enable("io_import_dxf")
    bpy.ops.import_scene.dxf(filepath=path)
else:
    raise SystemExit("no importer for " + path)

scene = bpy.context.scene
# Blender's FBX importer puts second 0 at frame 1, its Collada importer at frame 0.
first_frame = 1 if ext == ".fbx" else 0


def seconds_of(frame):
    return (frame - first_frame) * scene.render.fps_base / scene.render.fps


def set_seconds(t):
    f = first_frame + t * scene.render.fps / scene.render.fps_base
    scene.frame_set(int(f // 1), subframe=f - f // 1)

meshes = [o for o in scene.objects if o.type == "MESH"]
armatures = [o for o in scene.objects if o.type == "ARMATURE"]


def world_box(key=None):
    """Bounding box of every mesh as drawn now (modifiers, shape keys and pose applied); with a
    key, each mesh's points as drawn are also kept under it, so that a point that is not where
    the input has it (a part torn off, a mesh out of scale) shows even where the box does not."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    lo, hi = [float("inf")] * 3, [float("-inf")] * 3
    for o in meshes:
        e = o.evaluated_get(depsgraph)
        m = e.to_mesh()
        points = [tuple(e.matrix_world @ v.co) for v in m.vertices]
        e.to_mesh_clear()
        for p in points:
            for i in range(3):
                lo[i], hi[i] = min(lo[i], p[i]), max(hi[i], p[i])
        if key:
            summary["meshes"][o.name].setdefault("points", {})[key] = [
                [round(c, 6) for c in p] for p in points]
    return [lo, hi] if meshes else None


def set_rest(rest):
    for a in armatures:
        a.data.pose_position = "REST" if rest else "POSE"


# Actions grouped by animation stack: the importer names them "<object>|<stack>".
stacks = {}
for act in bpy.data.actions:
    owner, _, stack = act.name.partition("|")
    stacks.setdefault(stack or act.name, []).append((owner, act))


imported = {o.name: o.animation_data.action for o in scene.objects if o.animation_data}


def assign(stack):
    for o in scene.objects:
        if o.animation_data:
            o.animation_data.action = None
    for owner, act in stacks.get(stack, []):
        o = scene.objects.get(owner)
        if o is None:
            continue
        if o.animation_data is None:
            o.animation_data_create()
        o.animation_data.action = act


def limit_influences(o, n):
    for v in o.data.vertices:
        kept = sorted(((g.weight, g.group) for g in v.groups if g.weight > 0), reverse=True)[:n]
        total = sum(w for w, _ in kept)
        for g in list(v.groups):
            o.vertex_groups[g.group].remove([v.index])
        for w, group in kept:
            o.vertex_groups[group].add([v.index], w / total, "REPLACE")
    used = {g.group for v in o.data.vertices for g in v.groups}
    for g in [g for g in o.vertex_groups if g.index not in used]:
        o.vertex_groups.remove(g)


if influences:
    for o in meshes:
        limit_influences(o, influences)

summary = {"file": path, "meshes": {}, "armatures": {}, "stacks": {}}

for o in meshes:
    me = o.data
    groups = [g.name for g in o.vertex_groups]
    sums = [sum(g.weight for g in v.groups) for v in me.vertices if len(v.groups)]
    keys = {}
    if me.shape_keys:
        basis = me.shape_keys.reference_key
        for k in me.shape_keys.key_blocks:
            if k != basis:
                keys[k.name] = {"value": k.value, "slider_max": k.slider_max}
    materials = {}
    for slot in o.material_slots:
        mat = slot.material
        if mat is None:
            continue
        images = []
        alpha = 1.0
        if mat.node_tree:
            for n in mat.node_tree.nodes:
                if n.type == "TEX_IMAGE" and n.image:
                    img = n.image
                    file = bpy.path.abspath(img.filepath, library=img.library)
                    images.append({"name": img.name, "path": img.filepath,
                                   "resolves": bool(img.packed_file) or os.path.isfile(file)})
                if n.type == "BSDF_PRINCIPLED":
                    alpha = n.inputs["Alpha"].default_value
        materials[mat.name] = {"images": images, "alpha": alpha, "blend": mat.blend_method}
    summary["meshes"][o.name] = {
        "vertices": len(me.vertices),
        "polygons": len(me.polygons),
        "parent": o.parent.name if o.parent else None,
        "parent_bone": o.parent_bone if o.parent and o.parent_type == "BONE" else None,
        "vertex_groups": groups,
        "weighted_groups": sorted({o.vertex_groups[g.group].name for v in me.vertices for g in v.groups
                                   if g.weight > 0}),
        "weight_sum_range": [min(sums), max(sums)] if sums else None,
        "shape_keys": keys,
        "materials": materials,
        "uv_layers": [u.name for u in me.uv_layers],
        "color_layers": len(me.color_attributes) if hasattr(me, "color_attributes") else len(me.vertex_colors),
        "custom_normals": me.has_custom_normals,
    }

for a in armatures:
    summary["armatures"][a.name] = sorted(b.name for b in a.data.bones)

def evaluated_points(o):
    depsgraph = bpy.context.evaluated_depsgraph_get()
    e = o.evaluated_get(depsgraph)
    m = e.to_mesh()
    points = [v.co.copy() for v in m.vertices]
    e.to_mesh_clear()
    return points


assign(None)
set_rest(True)
summary["rest_box"] = world_box("rest")

# How far each shape key moves the points when it alone is at 1, as drawn (its vertex group
# and the file's full weights included).
for o in meshes:
    if not o.data.shape_keys:
        continue
    blocks = [k for k in o.data.shape_keys.key_blocks if k != o.data.shape_keys.reference_key]
    values = [k.value for k in blocks]
    for k in blocks:
        k.value = 0.0
    rest = evaluated_points(o)
    for k in blocks:
        k.value = 1.0
        moved = evaluated_points(o)
        k.value = 0.0
        summary["meshes"][o.name]["shape_keys"][k.name]["largest_offset"] = max(
            ((a - b).length for a, b in zip(moved, rest)), default=0.0)
    for k, v in zip(blocks, values):
        k.value = v
set_rest(False)
if args.seconds:
    summary["at_seconds"] = {}
    for o in scene.objects:
        if o.name in imported:
            o.animation_data.action = imported[o.name]
    for t in args.seconds.split(","):
        set_seconds(float(t))
        summary["at_seconds"][t] = world_box("@" + t)
    summary["seconds_span"] = [seconds_of(min(a.frame_range[0] for a in bpy.data.actions)),
                               seconds_of(max(a.frame_range[1] for a in bpy.data.actions))] \
        if bpy.data.actions else None
for stack, owned in sorted(stacks.items()):
    assign(stack)
    first = min(act.frame_range[0] for _, act in owned)
    last = max(act.frame_range[1] for _, act in owned)
    frames = sorted({int(first), int(round((first + last) / 2)), int(last)})
    boxes = {}
    for f in frames:
        scene.frame_set(f)
        boxes[str(f)] = world_box("%s@%d" % (stack, f))
    summary["stacks"][stack] = {"frames": [first, last], "seconds": [seconds_of(f) for f in frames],
                                "boxes": boxes}

with open(out_path, "w") as f:
    json.dump(summary, f, indent=1)
