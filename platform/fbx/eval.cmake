# The FBX layer's scene work: animation and transform evaluation, conversions of axes,
# units and geometry, normals, paths and texts. Part of fbx_sdk.
target_sources(fbx_sdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fbx_animated_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_node_evaluate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_mesh_remap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_triangulate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_split_per_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_generate_normals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_path_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_text_conversion.cpp)
