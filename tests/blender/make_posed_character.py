# Runs inside Blender: writes a small posed character as Blender exports one, in metres
# (UnitScaleFactor 100): an armature moved off the origin with a bone that deforms nothing at
# its root, two skinned meshes (one of two materials), a prop held by another such bone, saved
# away from its rest pose.
#   blender -b --factory-startup --python make_posed_character.py -- character.fbx
import math
import sys

import bpy

out_path = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene

rig = bpy.data.objects.new("Rig", bpy.data.armatures.new("Rig"))
scene.collection.objects.link(rig)
rig.location = (0.5, 0.2, 0.0)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.mode_set(mode="EDIT")
bones = rig.data.edit_bones
for name, head, tail, parent, deform in (
        ("Root", (0, 0, 0), (0, 0, 0.5), None, False),
        ("Hips", (0, 0, 1.0), (0, 0, 1.3), "Root", True),
        ("Spine", (0, 0, 1.3), (0, 0, 1.7), "Hips", True),
        ("Arm", (0.2, 0, 1.6), (0.7, 0, 1.6), "Spine", True),
        ("Hand", (0.7, 0, 1.6), (0.9, 0, 1.6), "Arm", True),
        ("Grip", (0.9, 0, 1.6), (1.0, 0, 1.6), "Hand", False)):
    b = bones.new(name)
    b.head, b.tail, b.use_deform = head, tail, deform
    if parent:
        b.parent = bones[parent]
bpy.ops.object.mode_set(mode="OBJECT")


def subdivided(mesh_object, cuts):
    bpy.context.view_layer.objects.active = mesh_object
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.subdivide(number_cuts=cuts)
    bpy.ops.object.mode_set(mode="OBJECT")
    return mesh_object


bpy.ops.mesh.primitive_cylinder_add(vertices=16, radius=0.2, depth=0.8, location=(0.5, 0.2, 1.35))
torso = subdivided(bpy.context.object, 6)
torso.name = "Torso"
for name in ("Cloth", "Skin"):  # split per material at loading, merged again at saving
    torso.data.materials.append(bpy.data.materials.new(name))
for polygon in torso.data.polygons:
    polygon.material_index = 1 if polygon.center.z > 0 else 0
bpy.ops.mesh.primitive_cube_add(size=1, location=(1.05, 0.2, 1.6), scale=(0.4, 0.06, 0.06))
bpy.ops.object.transform_apply(scale=True)
arm = subdivided(bpy.context.object, 8)
arm.name = "ArmMesh"
bpy.ops.object.select_all(action="DESELECT")
for o in (torso, arm, rig):
    o.select_set(True)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.parent_set(type="ARMATURE_AUTO")

bpy.ops.mesh.primitive_uv_sphere_add(segments=12, ring_count=8, radius=0.08, location=(1.55, 0.2, 1.6))
prop = bpy.context.object
prop.name = "Prop"
world = prop.matrix_world.copy()
prop.parent, prop.parent_type, prop.parent_bone = rig, "BONE", "Grip"
prop.matrix_world = world

rig.animation_data_create()
rig.animation_data.action = bpy.data.actions.new("Wave")
for frame, a, s in ((1, 30, 10), (10, -20, -15), (20, 45, 20)):
    for name, angles in (("Arm", (0, 0, a)), ("Spine", (s, 0, 0)), ("Root", (s, 0, a)), ("Grip", (s, 0, a))):
        pb = rig.pose.bones[name]
        pb.rotation_mode = "XYZ"
        pb.rotation_euler = tuple(math.radians(v) for v in angles)
        pb.keyframe_insert("rotation_euler", frame=frame)
scene.frame_start, scene.frame_end = 1, 20
scene.frame_set(10)
bpy.ops.export_scene.fbx(filepath=out_path, add_leaf_bones=False, bake_anim=True,
                         apply_scale_options="FBX_SCALE_UNITS")
