// The dialog's process-wide state.
#include "editor_globals.h"

#include "engine.h"

HINSTANCE instance_handle = nullptr;
// on_open_mesh and on_save_mesh make this folder current again, since a file dialog can change it.
char program_directory[512] = "";
bool is_playing = false;
HGLRC gl_render_context = nullptr;
HDC gl_device_context = nullptr;

bool scene_loaded() {
    return quorin::engine::instance()->m_scene != nullptr;
}
