# Runs inside Blender: writes a skinned cylinder with a blend shape held at a weight of 0.25,
# two bones, no animation, as Blender exports it.
#   blender -b --factory-startup --python make_skinned_shapes.py -- skinned_shapes.fbx
import sys

import bpy

out_path = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.mesh.primitive_cylinder_add(vertices=16, depth=2, location=(0, 0, 1))
body = bpy.context.object
body.name = "Body"
bpy.ops.object.mode_set(mode="EDIT")
bpy.ops.mesh.subdivide(number_cuts=6)
bpy.ops.object.mode_set(mode="OBJECT")

bpy.ops.object.armature_add(location=(0, 0, 0))
rig = bpy.context.object
rig.name = "Rig"
bpy.ops.object.mode_set(mode="EDIT")
lower = rig.data.edit_bones[0]
lower.name, lower.head, lower.tail = "Lower", (0, 0, 0), (0, 0, 1)
upper = rig.data.edit_bones.new("Upper")
upper.head, upper.tail, upper.parent = (0, 0, 1), (0, 0, 2), lower
bpy.ops.object.mode_set(mode="OBJECT")
body.select_set(True)
rig.select_set(True)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.parent_set(type="ARMATURE_AUTO")

body.shape_key_add(name="Basis")
bulge = body.shape_key_add(name="Bulge")
for v in bulge.data:
    v.co.x *= 1.5
    v.co.y *= 1.5
bulge.value = 0.25
bpy.ops.export_scene.fbx(filepath=out_path, add_leaf_bones=False, bake_anim=False)
