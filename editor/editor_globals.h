// The dialog's process-wide state. main_dialog and status_label (the progress sink) live with
// the progress reporter (progress.h), selected_bodies with the scene model (scene.h).
#pragma once

#include "progress.h"
#include "scene.h"
#include "wgl.h"
#include "win32.h"

extern HINSTANCE instance_handle;
// The folder of the program's own file, without a trailing '/'.
extern char program_directory[512];
// The playback timer runs.
extern bool is_playing;
// The viewport's rendering context and device context; null when there is none.
extern HGLRC gl_render_context;
extern HDC gl_device_context;

// A scene is loaded: the engine (created on first use) holds one.
bool scene_loaded();
