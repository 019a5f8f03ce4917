// The viewport's renderer: the entry points loaded once, the fixed state, the four programs
// from the GLSL files in core/ of the current folder, the projection and one frame.
#include "renderer.h"

#include <cmath>
#include <fstream>
#include <string>

#include "draw_body.h"
#include "editor_globals.h"
#include "engine.h"
#include "gl_functions.h"

namespace {

// The file pairs of the four program slots: colour-static, colour-skin, static, skin.
const char* const shader_files[4][2] = {
    {"core/vshader-color-static.glsl", "core/fshader-color-static.glsl"},
    {"core/vshader-color-skin.glsl", "core/fshader-color-skin.glsl"},
    {"core/vshader-static.glsl", "core/fshader-static.glsl"},
    {"core/vshader-skin.glsl", "core/fshader-skin.glsl"},
};

// Every line of the file followed by "\n"; empty when the file cannot be opened.
std::string read_source(const char* path) {
    std::string source, line;
    std::ifstream in(path);
    while (in && std::getline(in, line))
        source += line + "\n";
    return source;
}

// Fills the table once per process: later calls find the pointer set and load nothing.
void load_entry_points() {
    if (current_gl_functions) {
        current_gl_functions = &gl_functions;
        return;
    }
    HMODULE module = LoadLibraryA("opengl32.dll");
    if (!module) return;
    load_gl_functions(module, &gl_functions);
    FreeLibrary(module);
    current_gl_functions = &gl_functions;
}

} // namespace

bool renderer_ready() {
    // The commands the renderer and the body drawing call, by caller.
    // clang-format off
    static const char* const used[] = {
        "glClearColor", "glClearDepth", "glDepthFunc", "glEnable", "glViewport", "glClear", "glFlush",
        "glCreateShader", "glShaderSource", "glCompileShader", "glCreateProgram", "glAttachShader",
        "glLinkProgram", "glDeleteShader",
        "glDisable", "glPolygonMode", "glBindTexture", "glDrawArrays", "glActiveTexture", "glUseProgram",
        "glGetUniformLocation", "glUniform1f", "glUniform1i", "glUniform3fv", "glUniform4fv",
        "glUniformMatrix4fv", "glGetAttribLocation", "glEnableVertexAttribArray", "glVertexAttribPointer",
        "glDisableVertexAttribArray"};
    // clang-format on
    // The table never changes once filled, so the answer is kept.
    static bool ready = false;
    if (!ready && current_gl_functions)
        ready = gl_functions_present(*current_gl_functions, used, sizeof used / sizeof used[0]);
    return ready;
}

void init_renderer(quorin::camera_record& camera) {
    load_entry_points();
    if (renderer_ready()) {
        const gl_function_table& gl = *current_gl_functions;
        gl.glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        gl.glClearDepth(10000.0);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(GL_LEQUAL);
        gl.glEnable(GL_CULL_FACE);
        for (int slot = 0; slot < 4; ++slot)
            camera.programs[slot] =
                static_cast<int>(load_shaders(shader_files[slot][0], shader_files[slot][1]));
    } else {
        // Without OpenGL no program exists; nothing is drawn.
        for (int& program : camera.programs)
            program = 0;
    }
    camera.reset();
}

unsigned int load_shaders(const char* vertex_file, const char* fragment_file) {
    if (!renderer_ready()) return 0;
    const gl_function_table& gl = *current_gl_functions;
    GLuint vertex = gl.glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = gl.glCreateShader(GL_FRAGMENT_SHADER);
    const std::string vertex_source = read_source(vertex_file);
    const std::string fragment_source = read_source(fragment_file);
    const GLchar* text = vertex_source.c_str();
    gl.glShaderSource(vertex, 1, &text, nullptr);
    gl.glCompileShader(vertex);
    text = fragment_source.c_str();
    gl.glShaderSource(fragment, 1, &text, nullptr);
    gl.glCompileShader(fragment);
    // No status is read: a program that fails to link draws nothing.
    GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    return program;
}

namespace {

void perspective_projection(int width, int height, quorin::Matrix4f& projection) {
    const float t = std::tan(0.39269909f);
    float top, right;
    if (width > height) {
        top = t;
        right = t * static_cast<float>(width) / static_cast<float>(height);
    } else {
        right = t;
        top = t * static_cast<float>(height) / static_cast<float>(width);
    }
    const float left = -right, bottom = -top, n = 1.0f, f = 1000.0f;
    float* m = projection.m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 2.0f * n / (right - left);
    m[5] = 2.0f * n / (top - bottom);
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = -(f + n) / (f - n);
    m[11] = -1.0f;
    m[14] = -2.0f * f * n / (f - n);
}

} // namespace

void resize_view(int width, int height) {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_scene || e->m_cameras.empty()) return;
    quorin::camera_record& camera = *e->m_cameras[0];
    camera.width = width;
    camera.height = height;
    if (renderer_ready()) current_gl_functions->glViewport(0, 0, width, height);
    // A viewport of no width or height shows nothing; the projection stays finite.
    perspective_projection(width > 0 ? width : 1, height > 0 ? height : 1, camera.projection);
    camera.view.multiply(&camera.mvp, &camera.projection);
}

void render_frame() {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_cameras.empty() && renderer_ready()) {
        const gl_function_table& gl = *current_gl_functions;
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (e->m_scene)
            for (quorin::body* b : e->m_scene->bodies)
                draw_body(*e->m_cameras[0], *b, e->m_animation);
        gl.glFlush();
    }
    SwapBuffers(gl_device_context);
}
