# The writers of the formats besides FBX 7.3: Collada (with pugixml), OBJ, DXF and FBX 6.1.
# Part of fbx_sdk.
find_package(pugixml REQUIRED)
target_sources(fbx_sdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fbx_write_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_world_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_obj_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_dxf_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_collada_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_collada_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_collada_animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_writer_v6.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_take_writer_v6.cpp)
if(TARGET pugixml::pugixml)
  target_link_libraries(fbx_sdk PRIVATE pugixml::pugixml)
else()
  target_link_libraries(fbx_sdk PRIVATE pugixml)
endif()
