#!/usr/bin/env python3
"""Reduces a scene with trimbatch and checks in Blender that the saved scene reads as the input:
same size and pose at rest and at the first, middle and last frame of every action (the box of
the scene, and every point the output keeps where the input has it), same bones,
vertex groups with weights summing to 1, shape keys with their weights, materials with their
textures resolving, UV layers, colour layers and custom normals.

  check_saved_scene.py --trimbatch T --input scene.fbx --out-dir D [--reference twin.fbx]
                       [--percent 50%] [--format 0] [--make-input script.py] [--influences 4]

With --format 2, 5 or 6 (Collada, OBJ, DXF) only what that format holds is compared.

The reference is what Blender reads the input as; give the same scene in a version Blender reads
where it does not read the input (FBX 6.1, ASCII), or "none" where there is no such version:
then the saved scene only has to open. Exit 0: same; 1: differences; 77: skipped."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77


def summarize(blender, path, out_json, influences=None, seconds=None):
    cmd = [blender, "-b", "--factory-startup", "--python-exit-code", "3",
           "--python", os.path.join(HERE, "blender_summary.py"), "--", path, out_json]
    if influences:
        cmd += ["--influences", str(influences)]
    if seconds:
        cmd += ["--seconds", ",".join(seconds)]
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0 or not os.path.isfile(out_json):
        return None, run.stdout[-3000:]
    with open(out_json) as f:
        return json.load(f), run.stdout


def diagonal(box):
    return sum((box[1][i] - box[0][i]) ** 2 for i in range(3)) ** 0.5


def box_close(a, b, tolerance):
    """Boxes equal within `tolerance` times the reference box's diagonal."""
    if a is None or b is None:
        return a is None and b is None
    limit = max(tolerance * diagonal(b), 1e-6)
    return all(abs(a[k][i] - b[k][i]) <= limit for k in range(2) for i in range(3))


def fmt_box(b):
    return "none" if b is None else "(%s)-(%s)" % tuple(
        ",".join("%.4g" % v for v in corner) for corner in b)


def moved_points(ref, out, tolerance):
    """A reduction only removes points: each point the output draws at rest is one the input
    draws there, and at every compared frame it has to be where the input's point is, within
    `tolerance` times the scene's diagonal. Finds torn parts and meshes out of scale or pose."""
    problems = []
    if not ref["rest_box"]:
        return problems
    limit = max(tolerance * diagonal(ref["rest_box"]), 1e-6)
    same = max(1e-4 * diagonal(ref["rest_box"]), 1e-6)  # one point of the input, at rest
    for name, r in sorted(ref["meshes"].items()):
        o = out["meshes"].get(name)
        if not o or "rest" not in r.get("points", {}) or "rest" not in o.get("points", {}):
            continue
        grid = {}
        for i, p in enumerate(r["points"]["rest"]):
            grid.setdefault(tuple(int(c // same) for c in p), []).append(i)

        def twins(p):
            cell = [int(c // same) for c in p]
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for dz in (-1, 0, 1):
                        for i in grid.get((cell[0] + dx, cell[1] + dy, cell[2] + dz), []):
                            q = r["points"]["rest"][i]
                            if all(abs(p[k] - q[k]) <= same for k in range(3)):
                                yield i

        matches = [list(twins(p)) for p in o["points"]["rest"]]
        strays = sum(1 for m in matches if not m)
        if strays:
            problems.append("mesh '%s': %d of %d points at rest are none of the input's" % (
                name, strays, len(matches)))
        for key in sorted(k for k in r["points"] if k != "rest"):
            got, want = o["points"].get(key), r["points"][key]
            if got is None or len(got) != len(matches):
                continue
            moved, worst = 0, 0.0
            for j, m in enumerate(matches):
                if not m:
                    continue
                d = min(max(abs(got[j][k] - want[i][k]) for k in range(3)) for i in m)
                if d > limit:
                    moved += 1
                    worst = max(worst, d)
            if moved:
                problems.append("mesh '%s' at %s: %d of %d points away from the input's, by up to %.4g" % (
                    name, key, moved, len(matches), worst))
    return problems


def armature_problems(ref, out):
    return ["armature '%s': bones %s, expected %s" % (name, out["armatures"].get(name), bones)
            for name, bones in ref["armatures"].items() if out["armatures"].get(name) != bones]


def material_problems(where, name, rm, om):
    """An opaque material that is no longer opaque; textures that resolved and no longer do."""
    problems = []
    if any(i["resolves"] for i in rm["images"]) and not any(i["resolves"] for i in om["images"]):
        problems.append(where + "material '%s': textures %s do not resolve" % (name, om["images"]))
    if rm["alpha"] > 0.99 and om["alpha"] < 0.99:
        problems.append(where + "material '%s' has alpha %g, expected opaque" % (name, om["alpha"]))
    return problems


def compare(ref, out, boxes, tolerance):
    """What differs between the reference's summary and the output's; `boxes` is the summary
    whose bounding boxes and shape-key reach are compared (the output's, or one saved at
    another percentage: on a coarse mesh the reduction itself drops the points a key moves)."""
    problems = []
    if not box_close(boxes["rest_box"], ref["rest_box"], tolerance):
        problems.append("rest box %s, expected %s" % (fmt_box(boxes["rest_box"]), fmt_box(ref["rest_box"])))
    for stack, r in ref["stacks"].items():
        o = boxes["stacks"].get(stack)
        if o is None:
            problems.append("action '%s' missing (have %s)" % (stack, sorted(out["stacks"])))
            continue
        if any(abs(x - y) > 0.5 for x, y in zip(o["frames"], r["frames"])):
            problems.append("action '%s' spans frames %s, expected %s" % (stack, o["frames"], r["frames"]))
            continue
        for frame, box in r["boxes"].items():
            if not box_close(o["boxes"].get(frame), box, tolerance):
                problems.append("action '%s' frame %s: box %s, expected %s" % (
                    stack, frame, fmt_box(o["boxes"].get(frame)), fmt_box(box)))
    problems += moved_points(ref, out, tolerance)
    problems += armature_problems(ref, out)
    for name, r in ref["meshes"].items():
        o = out["meshes"].get(name)
        if o is None:
            problems.append("mesh '%s' missing (have %s)" % (name, sorted(out["meshes"])))
            continue
        where = "mesh '%s': " % name
        if o["parent"] != r["parent"]:
            problems.append(where + "parent %s, expected %s" % (o["parent"], r["parent"]))
        if sorted(o["vertex_groups"]) != sorted(r["vertex_groups"]):
            problems.append(where + "vertex groups %s, expected %s" % (o["vertex_groups"], r["vertex_groups"]))
        if r["weight_sum_range"] and r["weight_sum_range"][0] > 0.98:
            s = o["weight_sum_range"]
            if not s or s[0] < 0.98 or s[1] > 1.02:
                problems.append(where + "weights sum to %s, expected 1" % s)
        for key, rk in r["shape_keys"].items():
            ok = o["shape_keys"].get(key)
            if ok is None:
                problems.append(where + "shape key '%s' missing" % key)
                continue
            if abs(ok["value"] - rk["value"]) > 1e-3:
                problems.append(where + "shape key '%s' value %g, expected %g" % (key, ok["value"], rk["value"]))
            reach = boxes["meshes"].get(name, o)["shape_keys"].get(key, ok)["largest_offset"]
            if rk["largest_offset"] > 1e-6 and reach < 0.5 * rk["largest_offset"]:
                problems.append(where + "shape key '%s' moves points by %g, expected about %g" % (
                    key, reach, rk["largest_offset"]))
        if sorted(o["materials"]) != sorted(r["materials"]):
            problems.append(where + "materials %s, expected %s" % (sorted(o["materials"]), sorted(r["materials"])))
        for mat, rm in r["materials"].items():
            om = o["materials"].get(mat)
            if om is None:
                continue
            problems += material_problems(where, mat, rm, om)
        # A body keeps two UV sets, saved as "diffuseuv" and "diffuseuv2".
        if len(o["uv_layers"]) != min(len(r["uv_layers"]), 2):
            problems.append(where + "UV layers %s, expected %d of %s" % (
                o["uv_layers"], min(len(r["uv_layers"]), 2), r["uv_layers"]))
        # ... and one colour set.
        if o["color_layers"] != min(r["color_layers"], 1):
            problems.append(where + "%d colour layers, expected %d of %d" % (
                o["color_layers"], min(r["color_layers"], 1), r["color_layers"]))
        if r["custom_normals"] and not o["custom_normals"]:
            problems.append(where + "custom normals lost")
    return problems


def all_materials(summary):
    """Materials of every mesh by name, names as OBJ writes them (one word)."""
    out = {}
    for m in summary["meshes"].values():
        for name, mat in m["materials"].items():
            out[name.replace(" ", "_")] = mat
    return out


def scaled_box(box, k):
    return None if box is None else [[c * k for c in corner] for corner in box]


def compared_stack(ref, stack):
    """The reference's stack a Collada output is compared with, and its times in seconds."""
    if not ref["stacks"]:
        return None, []
    if stack is None:
        if len(ref["stacks"]) > 1:
            raise SystemExit("the input has stacks %s: say which with --stack" % sorted(ref["stacks"]))
        stack = next(iter(ref["stacks"]))
    if stack not in ref["stacks"]:  # a stack named "Skeleton|Wiggle" may be given as "Wiggle"
        stack = next((s for s in ref["stacks"] if s.split("|")[-1] == stack), stack)
    if stack not in ref["stacks"]:
        raise SystemExit("no stack '%s' in the input (have %s)" % (stack, sorted(ref["stacks"])))
    return stack, ["%.4f" % t for t in ref["stacks"][stack]["seconds"]]


def keep_one_stack(path, stack, copy):
    """A copy of a Collada file with only the stack's animation. Blender 3.4's Collada importer
    ignores <library_animation_clips> and joins every stack into one action per object, keys of
    one stack over another's; the copy lets it show that one stack's poses."""
    name = re.sub(r"[^A-Za-z0-9_.\-]", "_", stack)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r"<animation [^>]*>.*?\n    </animation>", text, re.S)
    kept = [b for b in blocks if re.search(r'name="%s"' % re.escape(name), b.split(">", 1)[0])]
    if len(kept) != 1:
        raise SystemExit("no one animation named %s in %s" % (name, path))
    for b in blocks:
        if b is not kept[0]:
            text = text.replace(b, "", 1)
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text)
    return copy


def compare_poses(ref, out, boxes, stack, seconds, tolerance):
    """A Collada output's poses (every action as imported) at the stack's first, middle and last
    times: its span and box (those of `boxes`), and the points it keeps against the input's in
    that stack."""
    problems = []
    r = ref["stacks"][stack]
    span = [r["seconds"][0], r["seconds"][-1]]
    if out.get("seconds_span") is None or any(abs(x - y) > 0.02 for x, y in zip(out["seconds_span"], span)):
        problems.append("animation spans %s s, expected %s s" % (out.get("seconds_span"), span))
        return problems
    # The output's points at each time stand under the reference's key for that frame.
    for t, frame in zip(seconds, sorted(r["boxes"], key=float)):
        got = boxes["at_seconds"].get(t)
        if not box_close(got, r["boxes"][frame], tolerance):
            problems.append("at %s s (stack '%s' frame %s): box %s, expected %s" % (
                t, stack, frame, fmt_box(got), fmt_box(r["boxes"][frame])))
        for m in out["meshes"].values():
            if "@" + t in m.get("points", {}):
                m["points"]["%s@%s" % (stack, frame)] = m["points"].pop("@" + t)
    for m in ref["meshes"].values():
        for key in [k for k in m.get("points", {}) if k != "rest" and not k.startswith(stack + "@")]:
            del m["points"][key]
    return problems + [p for p in moved_points(ref, out, tolerance) if " at rest " not in p]


def rest_box_without(summary, names):
    """The box at rest of every mesh but `names`, from the points measured."""
    points = [p for n, m in summary["meshes"].items() if n not in names
              for p in m.get("points", {}).get("rest", [])]
    if not points:
        return None
    return [[min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)]]


def compare_other(ref, out, boxes, tolerance, fmt, same_objects):
    """What differs where the output is Collada (2), OBJ (5) or DXF (6): the box at rest in
    every format; in Collada the meshes with their points, bones and vertex groups (shape keys
    only on unskinned meshes: a skinned mesh is written with its shapes applied); in Collada and
    OBJ opaque materials opaque and textures resolving. Objects are compared only where the
    reference has the output's objects (not an OBJ file, whose groups Blender joins)."""
    problems = []
    # Collada writes a mesh held by a bone as a node of its own, following the bone by its keys
    # (Blender takes a node under a joint for a bone): the armature's rest position does not
    # move it, so the rest pose is compared without it.
    held = [n for n, m in ref["meshes"].items() if m.get("parent_bone")] if fmt == "2" else []
    rest_ref, rest_out = ref["rest_box"], boxes["rest_box"]
    if held:
        rest_ref, rest_out = rest_box_without(ref, held), rest_box_without(boxes, held)
    if not box_close(rest_out, rest_ref, tolerance):
        problems.append("rest box %s, expected %s" % (fmt_box(rest_out), fmt_box(rest_ref)))
    if fmt == "2" and same_objects:
        problems += [p for p in moved_points(ref, out, tolerance)
                     if not any(p.startswith("mesh '%s': " % n) for n in held)]
        problems += armature_problems(ref, out)
        for name, r in ref["meshes"].items():
            o = out["meshes"].get(name)
            if o is None:
                problems.append("mesh '%s' missing (have %s)" % (name, sorted(out["meshes"])))
                continue
            # Collada gives every joint of the skin a group, the input's readers only those with
            # weights: the groups holding weights are compared.
            if sorted(o["weighted_groups"]) != sorted(r["weighted_groups"]):
                problems.append("mesh '%s': vertex groups with weights %s, expected %s" % (
                    name, o["weighted_groups"], r["weighted_groups"]))
            if not r["vertex_groups"]:
                for key in r["shape_keys"]:
                    if key not in o["shape_keys"]:
                        problems.append("mesh '%s': shape key '%s' missing" % (name, key))
    if fmt in ("2", "5"):
        got = all_materials(out)
        for name, rm in all_materials(ref).items():
            om = got.get(name)
            if om is None:
                problems.append("material '%s' missing (have %s)" % (name, sorted(got)))
                continue
            problems += material_problems("", name, rm, om)
    return problems


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--trimbatch", required=True)
    p.add_argument("--input", required=True)
    # A script run in Blender that writes the input first (a scene made for the test).
    p.add_argument("--make-input")
    p.add_argument("--reference")
    p.add_argument("--out-dir", required=True)
    p.add_argument("--percent", default="50%")
    p.add_argument("--format", default="0")
    p.add_argument("--tolerance", type=float, default=0.005)
    # Meshes so coarse (a cube) that the reduction itself moves their box: boxes are compared on
    # an output saved at this percentage instead.
    p.add_argument("--box-percent")
    # Inputs whose points have more bone influences than a saved scene keeps: the input is
    # measured with only this many of the strongest.
    p.add_argument("--influences", type=int)
    # The stack a Collada output's poses are compared with where the input has several (its
    # name, or its last part after "|").
    p.add_argument("--stack")
    # OBJ and DXF hold no unit and are written in the input's: metres per number of the output
    # where that unit is not the metre Blender reads them in (0.01 for a scene in centimetres).
    p.add_argument("--output-metres", type=float, default=1.0)
    a = p.parse_args()

    blender = shutil.which("blender")
    if not blender:
        print("SKIP: Blender is not installed (apt-get install blender)")
        return SKIP
    os.makedirs(a.out_dir, exist_ok=True)
    if a.make_input:
        run = subprocess.run([blender, "-b", "--factory-startup", "--python-exit-code", "3",
                              "--python", a.make_input, "--", a.input],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.isfile(a.input):
            print("Blender did not make %s:\n%s" % (a.input, run.stdout[-3000:]))
            return 1
    if not os.path.isfile(a.input):
        print("SKIP: %s is absent" % a.input)
        return SKIP
    base = os.path.splitext(os.path.basename(a.input))[0]
    ext = {"0": ".fbx", "1": ".fbx", "2": ".dae", "3": ".fbx", "4": ".fbx", "5": ".obj", "6": ".dxf"}[a.format]

    def reduce(percent):
        output = os.path.join(a.out_dir, base + "_" + percent.rstrip("%") + ext)
        if os.path.exists(output):
            os.remove(output)
        run = subprocess.run([a.trimbatch, "-t", percent, "-f", a.format, "-i", a.input, "-o", output],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.isfile(output):
            print("trimbatch -t %s failed (exit %d):\n%s" % (percent, run.returncode, run.stdout))
            return None
        return output

    output = reduce(a.percent)
    if output is None:
        return 1

    if a.reference == "none":  # no version of the scene Blender reads: the output must still open
        out, log = summarize(blender, output, os.path.join(a.out_dir, base + ".out.json"))
        if out is None or not out["meshes"]:
            print("Blender does not read the saved scene %s, or finds no mesh:\n%s" % (output, log))
            return 1
        print("%s: read by Blender, meshes %s" % (output, sorted(out["meshes"])))
        return 0
    ref, log = summarize(blender, a.reference or a.input, os.path.join(a.out_dir, base + ".in.json"),
                         a.influences)
    if ref is None:
        print("SKIP: Blender does not read %s:\n%s" % (a.reference or a.input, log))
        return SKIP
    stack, seconds = compared_stack(ref, a.stack) if a.format == "2" else (None, [])
    read = output
    if stack and len(ref["stacks"]) > 1:
        read = keep_one_stack(output, stack, os.path.splitext(output)[0] + ".one_stack.dae")
    out, log = summarize(blender, read, os.path.join(a.out_dir, base + ".out.json"), seconds=seconds)
    if out is None:
        print("Blender does not read the saved scene %s:\n%s" % (output, log))
        return 1
    boxes = out
    if a.box_percent and a.box_percent != a.percent:
        box_output = reduce(a.box_percent)
        if box_output is None:
            return 1
        if stack and len(ref["stacks"]) > 1:
            box_output = keep_one_stack(box_output, stack, os.path.splitext(box_output)[0] + ".one_stack.dae")
        boxes, log = summarize(blender, box_output, os.path.join(a.out_dir, base + ".box.json"), seconds=seconds)
        if boxes is None:
            print("Blender does not read the saved scene %s:\n%s" % (box_output, log))
            return 1
    if a.format in ("2", "5", "6"):
        if a.output_metres != 1.0:
            boxes = dict(boxes, rest_box=scaled_box(boxes["rest_box"], a.output_metres))
        same_objects = not (a.reference or a.input).lower().endswith(".obj")
        problems = compare_other(ref, out, boxes, a.tolerance, a.format, same_objects)
        if stack:
            problems += compare_poses(ref, out, boxes, stack, seconds, a.tolerance)
    else:
        problems = compare(ref, out, boxes, a.tolerance)
    for line in problems:
        print(line)
    print("%s: %s" % (output, "same as the input in Blender" if not problems else "%d differences" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
