# The FBX record tree: binary and ASCII readers and writers.
find_package(ZLIB REQUIRED)
add_library(fbx_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fbx_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_binary_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_ascii_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_ascii_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_binary_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fbx_ascii_writer.cpp)
target_include_directories(fbx_records PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fbx_records PUBLIC ZLIB::ZLIB)

# libFuzzer target for the readers (clang only): the library is instrumented for coverage.
if(TRIMVIEW_FUZZ)
  target_compile_options(fbx_records PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_executable(fbx_read_fuzzer ${CMAKE_CURRENT_LIST_DIR}/fbx_read_fuzzer.cpp)
  target_link_libraries(fbx_read_fuzzer PRIVATE fbx_records)
  target_compile_options(fbx_read_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fbx_read_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
