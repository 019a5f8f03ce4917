# Collada, OBJ, 3DS and DXF read through the Open Asset Import Library into the scene
# objects. Part of fbx_sdk.
find_package(assimp REQUIRED)
target_sources(fbx_sdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fbx_assimp_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_assimp_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_assimp_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_assimp_anim.cpp)
target_link_libraries(fbx_sdk PRIVATE assimp::assimp)
