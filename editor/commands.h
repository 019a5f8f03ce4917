// The handlers of the Open and Save commands, of the inspector, the selection and playback.
#pragma once

#include <string>

#include "win32.h"

// Asks for a scene file, loads it, fills the list and the stack box, optimises every body with
// the default options and shows the whole scene at quality 100. A file that cannot be loaded
// is named in a message box with the reason, and the list, the stack box and the counter are
// emptied.
void on_open_mesh(HWND window);
// Asks for a name and a format and writes the reduced scene; a failed save says why.
void on_save_mesh(HWND window);
// Appends `extension` (lower case) unless the path, lower-cased, already ends with it.
void append_extension(std::string& path, const std::string extension);

// An option check box, or Detail Boost with Use Detail Map on, has changed.
void on_options_changed(HWND window);
// Re-optimises every body from the current options; a scene is loaded.
void reoptimize_all();
// Refills selected_bodies from the hierarchy list (all bodies when select_all or none chosen).
void update_selection(HWND window, bool select_all);
// Makes the stack chosen in box 1022 (stack 0 when first) current.
void on_anim_stack_changed(HWND window, bool first);
// Writes the face counter and the quality controls for the selection.
void update_face_count_label();
// Brings every selected body to `percent` and writes the inspector; draws nothing.
void apply_quality(float percent);
// One tick of the playback timer.
void on_play_timer(HWND window);
