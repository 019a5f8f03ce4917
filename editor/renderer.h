// The viewport's renderer: the fixed OpenGL state, the four shader programs, the projection
// that follows the viewport's size, and one frame on demand.
#pragma once

#include "camera_record.h"

// The entry points are loaded and hold every command the editor calls; until then no OpenGL
// call is made.
bool renderer_ready();
// Loads the OpenGL entry points once, sets the fixed state, builds the four programs into the
// camera record and resets it. Needs a current rendering context.
void init_renderer(quorin::camera_record& camera);
// A program linked from the two GLSL files (whether or not the link succeeded).
unsigned int load_shaders(const char* vertex_file, const char* fragment_file);
// The viewport's new client size: the first camera's size, projection and viewport.
void resize_view(int width, int height);
// Clears, draws every body of the scene, flushes and swaps the viewport's buffers.
void render_frame();
