# The FBX layer's scene work: animation and transform evaluation, conversions of axes,
# units and geometry, normals, paths and texts. Part of fbx_sdk.
target_sources(fbx_sdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fbx_animated_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_node_evaluate.cpp)
