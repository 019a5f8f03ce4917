# Value types, matrices, time and the geometric kernels of the FBX layer (no scene objects).
add_library(fbx_math STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fbx_vector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_rotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_time.cpp)
target_include_directories(fbx_math PUBLIC ${CMAKE_CURRENT_LIST_DIR})
