// The entry-point table's layout against its fixed composition, the lookup of one entry
// point, and the editor's program linking no OpenGL command.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "gl_functions.h"

namespace {

// Compares the generated OpenGL entry-point table with lists written out by hand, then loads it
// from the real library. The blocks, one for each OpenGL version or extension vendor, and the
// single extensions are two divisions of the same slots: the extensions cover the part after the
// core versions. Names, offsets and the members of the table share one slot number, so a shifted
// entry would make a call reach the wrong command. The last test looks at the editor's binary
// instead, through the output of nm and objdump.
struct block_case {
    const char* name;
    int count;
    const char* first;
    const char* last;
};

// The order of the rows matters, since the tests address blocks by index: 0 to 18 are the core
// versions, 19 is ARB, 22 is EXT. The first 19 counts add up to 657 and the other seven to 586.
const block_case blocks[] = {
    {"OpenGL 1.0", 48, "glCullFace", "glViewport"},
    {"OpenGL 1.1", 14, "glDrawArrays", "glIsTexture"},
    {"OpenGL 1.2", 4, "glDrawRangeElements", "glCopyTexSubImage3D"},
    {"OpenGL 1.3", 9, "glActiveTexture", "glGetCompressedTexImage"},
    {"OpenGL 1.4", 9, "glBlendFuncSeparate", "glBlendEquation"},
    {"OpenGL 1.5", 19, "glGenQueries", "glGetBufferPointerv"},
    {"OpenGL 2.0", 93, "glBlendEquationSeparate", "glVertexAttribPointer"},
    {"OpenGL 2.1", 6, "glUniformMatrix2x3fv", "glUniformMatrix4x3fv"},
    {"OpenGL 3.0", 84, "glColorMaski", "glIsVertexArray"},
    {"OpenGL 3.1", 12, "glDrawArraysInstanced", "glUniformBlockBinding"},
    {"OpenGL 3.2", 19, "glDrawElementsBaseVertex", "glSampleMaski"},
    {"OpenGL 3.3", 28, "glBindFragDataLocationIndexed", "glVertexAttribP4uiv"},
    {"OpenGL 4.0", 46, "glMinSampleShading", "glGetQueryIndexediv"},
    {"OpenGL 4.1", 88, "glReleaseShaderCompiler", "glGetDoublei_v"},
    {"OpenGL 4.2", 12, "glDrawArraysInstancedBaseInstance", "glDrawTransformFeedbackStreamInstanced"},
    {"OpenGL 4.3", 43, "glClearBufferData", "glGetObjectPtrLabel"},
    {"OpenGL 4.4", 9, "glBufferStorage", "glBindVertexBuffers"},
    {"OpenGL 4.5", 110, "glClipControl", "glTextureBarrier"},
    {"OpenGL 4.6", 4, "glSpecializeShader", "glPolygonOffsetClamp"},
    {"ARB extensions", 97, "glPrimitiveBoundingBoxARB", "glTexBufferARB"},
    {"KHR extensions", 2, "glBlendBarrierKHR", "glMaxShaderCompilerThreadsKHR"},
    {"AMD extensions", 11, "glGetPerfMonitorGroupsAMD", "glGetPerfMonitorCounterDataAMD"},
    {"EXT extensions", 271, "glEGLImageTargetTexStorageEXT", "glWindowRectanglesEXT"},
    {"INTEL extensions", 11, "glApplyFramebufferAttachmentCMAAINTEL", "glGetPerfQueryInfoINTEL"},
    {"NV extensions", 193, "glMultiDrawArraysIndirectBindlessNV", "glViewportSwizzleNV"},
    {"OVR extensions", 1, "glFramebufferTextureMultiviewOVR", "glFramebufferTextureMultiviewOVR"},
};

// The number of slots an extension adds to the table; its first slot follows from the counts
// before it.
struct extension_case {
    const char* name;
    int count;
};

// Grouped by vendor in the order of the extension blocks, so the counts of a group add up to its
// block: the ARB rows give 97, the INTEL rows 1 + 10 = 11.
const extension_case extensions[] = {
    {"GL_ARB_ES3_2_compatibility", 1},
    {"GL_ARB_bindless_texture", 16},
    {"GL_ARB_cl_event", 1},
    {"GL_ARB_compute_variable_group_size", 1},
    {"GL_ARB_debug_output", 4},
    {"GL_ARB_draw_buffers_blend", 4},
    {"GL_ARB_draw_instanced", 2},
    {"GL_ARB_geometry_shader4", 4},
    {"GL_ARB_gl_spirv", 1},
    {"GL_ARB_gpu_shader_int64", 36},
    {"GL_ARB_indirect_parameters", 2},
    {"GL_ARB_instanced_arrays", 1},
    {"GL_ARB_parallel_shader_compile", 1},
    {"GL_ARB_robustness", 8},
    {"GL_ARB_sample_locations", 3},
    {"GL_ARB_sample_shading", 1},
    {"GL_ARB_shading_language_include", 6},
    {"GL_ARB_sparse_buffer", 3},
    {"GL_ARB_sparse_texture", 1},
    {"GL_ARB_texture_buffer_object", 1},
    {"GL_KHR_blend_equation_advanced", 1},
    {"GL_KHR_parallel_shader_compile", 1},
    {"GL_AMD_performance_monitor", 11},
    {"GL_EXT_EGL_image_storage", 2},
    {"GL_EXT_debug_label", 2},
    {"GL_EXT_debug_marker", 3},
    {"GL_EXT_direct_state_access", 255},
    {"GL_EXT_draw_instanced", 2},
    {"GL_EXT_polygon_offset_clamp", 1},
    {"GL_EXT_raster_multisample", 1},
    {"GL_EXT_separate_shader_objects", 3},
    {"GL_EXT_shader_framebuffer_fetch_non_coherent", 1},
    {"GL_EXT_window_rectangles", 1},
    {"GL_INTEL_framebuffer_CMAA", 1},
    {"GL_INTEL_performance_query", 10},
    {"GL_NV_bindless_multi_draw_indirect", 2},
    {"GL_NV_bindless_multi_draw_indirect_count", 2},
    {"GL_NV_bindless_texture", 13},
    {"GL_NV_blend_equation_advanced", 2},
    {"GL_NV_clip_space_w_scaling", 1},
    {"GL_NV_command_list", 17},
    {"GL_NV_conditional_render", 2},
    {"GL_NV_conservative_raster", 1},
    {"GL_NV_conservative_raster_dilate", 1},
    {"GL_NV_conservative_raster_pre_snap_triangles", 1},
    {"GL_NV_draw_vulkan_image", 5},
    {"GL_NV_fragment_coverage_to_color", 1},
    {"GL_NV_framebuffer_mixed_samples", 3},
    {"GL_NV_framebuffer_multisample_coverage", 1},
    {"GL_NV_gpu_shader5", 33},
    {"GL_NV_internalformat_sample_query", 1},
    {"GL_NV_path_rendering", 57},
    {"GL_NV_sample_locations", 3},
    {"GL_NV_shader_buffer_load", 14},
    {"GL_NV_texture_barrier", 1},
    {"GL_NV_vertex_attrib_integer_64bit", 19},
    {"GL_NV_vertex_buffer_unified_memory", 12},
    {"GL_NV_viewport_swizzle", 1},
    {"GL_OVR_multiview", 1},
};

// Finds the first slot with this name, or -1, which fails the lower bound of a block check.
int slot_of(const char* name) {
    for (int i = 0; i < gl_function_count; ++i)
        if (std::strcmp(gl_function_names[i], name) == 0) return i;
    return -1;
}

// Counts through the whole table, because a search that stops at the first match would not notice
// a duplicate.
int count_of(const char* name) {
    int n = 0;
    for (int i = 0; i < gl_function_count; ++i)
        n += std::strcmp(gl_function_names[i], name) == 0 ? 1 : 0;
    return n;
}

TEST(GlFunctionTableTest, BlocksHoldTheirCommandsInOrder) {
    EXPECT_EQ(gl_function_count, 1243);
    EXPECT_EQ(gl_core_function_count, 657);
    EXPECT_EQ(gl_function_count - gl_core_function_count, 586);
    // Fatal, because the loop indexes both arrays by the same number and a longer table would read
    // past the expected rows.
    ASSERT_EQ(gl_function_block_count, static_cast<int>(std::size(blocks)));
    int next = 0;
    for (int b = 0; b < gl_function_block_count; ++b) {
        const block_case& expected = blocks[b];
        const gl_function_range& actual = gl_function_blocks[b];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(actual.name, expected.name);
        // Blocks leave no gap and do not overlap: the first starts at 0 and has 48 commands, so
        // the second starts at 48 and, with 14, the third at 62.
        EXPECT_EQ(actual.first, next);
        EXPECT_EQ(actual.count, expected.count);
        EXPECT_STREQ(gl_function_names[actual.first], expected.first);
        EXPECT_STREQ(gl_function_names[actual.first + actual.count - 1], expected.last);
        // Carried on from the table's own numbers, so that a wrong count is reported at its block
        // and not again at the later ones.
        next = actual.first + actual.count;
    }
    EXPECT_EQ(next, gl_function_count);
    // Block 19 is the first extension block, so it starts where the core commands end, at slot
    // 657.
    EXPECT_EQ(gl_function_blocks[19].first, gl_core_function_count);
}

TEST(GlFunctionTableTest, ExtensionsAddTheirCommandsInTheirOrder) {
    ASSERT_EQ(gl_function_extension_count, static_cast<int>(std::size(extensions)));
    // The first extension takes slot 657 alone, the second the 16 slots 658 to 673, and the third
    // starts at 674.
    int next = gl_core_function_count;
    for (int e = 0; e < gl_function_extension_count; ++e) {
        SCOPED_TRACE(extensions[e].name);
        EXPECT_STREQ(gl_function_extensions[e].name, extensions[e].name);
        EXPECT_EQ(gl_function_extensions[e].first, next);
        EXPECT_EQ(gl_function_extensions[e].count, extensions[e].count);
        next += gl_function_extensions[e].count;
    }
    EXPECT_EQ(next, gl_function_count);
}

TEST(GlFunctionTableTest, EveryCommandStandsOnceInItsSlotOfTheRecord) {
    std::set<std::string> names;
    for (int i = 0; i < gl_function_count; ++i) {
        names.insert(gl_function_names[i]);
        // The record is a dense row of pointers in the order of the names: with pointers of 8
        // bytes, slot 3 lies at byte 24. Padding or a member out of order would break this.
        EXPECT_EQ(gl_function_offsets[i], i * sizeof(PROC)) << gl_function_names[i];
    }
    // The set drops repeated names, so it is as large as the table only if no name occurs twice.
    EXPECT_EQ(names.size(), static_cast<size_t>(gl_function_count));
    EXPECT_STREQ(gl_function_names[0], "glCullFace");
    EXPECT_STREQ(gl_function_names[gl_function_count - 1], "glFramebufferTextureMultiviewOVR");
    struct once_case {
        const char* name;
        int block;
    };
    // The block is given by index, not by the suffix of the name: glNamedBufferPageCommitmentEXT
    // belongs to the ARB block, 19, and must not appear again under EXT.
    for (const once_case& c : {once_case{"glGetPointerv", 1}, once_case{"glNamedBufferPageCommitmentEXT", 19},
                               once_case{"glRasterSamplesEXT", 22}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(count_of(c.name), 1);
        const gl_function_range& b = gl_function_blocks[c.block];
        EXPECT_GE(slot_of(c.name), b.first);
        EXPECT_LT(slot_of(c.name), b.first + b.count);
    }
    // Slots are typed with the published prototypes.
    static_assert(
        std::is_same_v<decltype(gl_function_table::glDrawArrays), void (*)(GLenum, GLint, GLsizei)>);
}

// Without a current context our wglGetProcAddress answers null, so the module is asked.
TEST(GlFunctionTableTest, LookupFallsBackToTheModuleAndLeavesUnknownNamesNull) {
    HMODULE module = LoadLibraryA("opengl32.dll");
    if (!module) GTEST_SKIP() << "libGL.so.1 is absent";
    // The precondition for the rest: with an answer here, the comparisons with the module's
    // exports would not test the fallback.
    ASSERT_EQ(wglGetProcAddress("glClear"), nullptr);
    for (const char* name : {"glClear", "glViewport", "glBindTexture"}) {
        SCOPED_TRACE(name);
        PROC entry = load_gl_proc(module, name);
        EXPECT_NE(entry, nullptr);
        EXPECT_EQ(entry, GetProcAddress(module, name));
    }
    EXPECT_EQ(load_gl_proc(module, "glNoSuchCommandAtAll"), nullptr);

    // A table filled so holds, slot by slot, what the module exports under the slot's name.
    gl_function_table table{};
    load_gl_functions(module, &table);
    EXPECT_NE(table.glCullFace, nullptr);
    EXPECT_NE(table.glViewport, nullptr);
    for (int i = 0; i < gl_function_count; ++i) {
        PROC entry;
        // The members have many different function pointer types, so the slot's bytes are copied
        // out by offset rather than read through a pointer of another type.
        std::memcpy(&entry, reinterpret_cast<const char*>(&table) + gl_function_offsets[i], sizeof entry);
        // A name that the library does not export is null on both sides, so the test does not
        // depend on how many commands the installed library offers.
        EXPECT_EQ(entry, load_gl_proc(module, gl_function_names[i])) << gl_function_names[i];
    }
    const char* used[] = {"glCullFace", "glNoSuchCommandAtAll"};
    // The last argument limits how many names are looked at: with 1 only glCullFace counts, with 2
    // the unknown name makes the answer false.
    EXPECT_TRUE(gl_functions_present(table, used, 1));
    EXPECT_FALSE(gl_functions_present(table, used, 2));
    // Comes last because the table's entries point into the module.
    FreeLibrary(module);
}

// Returns what the shell command prints, or an empty string if the pipe cannot be opened. The exit
// status is not passed on, so callers have to look for a text they expect in the output.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0)
        out.append(buffer.data(), n);
    pclose(p);
    return out;
}

#ifdef TRIMVIEW_EDITOR
TEST(GlFunctionTableTest, EditorLinksNoOpenGlCommandNorLibrary) {
    // Lists the dynamic symbols that the editor expects from shared libraries; error messages are
    // put into the same text.
    const std::string undefined = run("nm -D --undefined-only '" TRIMVIEW_EDITOR "' 2>&1");
    // An import the editor is known to have shows that nm really read the file. Without this check
    // an error message would pass as a list with no OpenGL symbols.
    ASSERT_NE(undefined.find("FreeImage_Load"), std::string::npos) << "nm read no symbols: " << undefined;
    std::istringstream lines(undefined);
    std::string line;
    std::vector<std::string> gl;
    while (std::getline(lines, line)) {
        // The symbol is the last word of the line. Without a space, find_last_of gives npos, and
        // adding 1 wraps to 0, which takes the whole line.
        std::string symbol = line.substr(line.find_last_of(' ') + 1);
        // Searching backwards from position 0 can only match at the start, so a name with gl
        // further in is not counted.
        if (symbol.rfind("gl", 0) == 0) gl.push_back(symbol);
    }
    // The message is only built when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(gl.empty()) << gl.size() << " OpenGL symbols, the first " << gl.front();
    const std::string needed = run("objdump -p '" TRIMVIEW_EDITOR "' 2>&1");
    ASSERT_NE(needed.find("NEEDED"), std::string::npos) << needed;
    // Looks for part of a name, so libGLX or libGLU would be found as well; libOpenGL does not
    // contain libGL and needs its own check.
    EXPECT_EQ(needed.find("libGL"), std::string::npos);
    EXPECT_EQ(needed.find("libOpenGL"), std::string::npos);
}
#endif

} // namespace
