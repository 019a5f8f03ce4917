# The FBX SDK stand-in's object layer: scene objects, FBX import and export.
add_library(fbx_sdk STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fbx_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_property.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_global_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_deformer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_pose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_anim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_io_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_importer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_exporter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_mesh_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_repair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_reader_v7.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_reader_v6.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_take_reader_v6.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_file_naming.cpp)
target_include_directories(fbx_sdk PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fbx_sdk PUBLIC fbx_records fbx_math)

# libFuzzer target for the scene reader and writer (clang only).
if(TRIMVIEW_FUZZ)
  target_compile_options(fbx_sdk PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_executable(fbx_scene_fuzzer ${CMAKE_CURRENT_LIST_DIR}/fbx_scene_fuzzer.cpp)
  target_link_libraries(fbx_scene_fuzzer PRIVATE fbx_sdk)
  target_compile_options(fbx_scene_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fbx_scene_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
