# Value types, matrices, time and the geometric kernels of the FBX layer (no scene objects).
add_library(fbx_math STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fbx_vector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_rotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_transform_chain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_curve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polygon_triangulate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_axis_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_system_unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/axis_conversion.cpp)
target_include_directories(fbx_math PUBLIC ${CMAKE_CURRENT_LIST_DIR})
