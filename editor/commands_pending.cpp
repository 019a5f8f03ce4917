// Open, Save, the inspector, the selection and playback are not built yet: each handler does
// nothing, so the window runs and every command it receives is answered.
#include "commands.h"

void on_open_mesh(HWND) {}
void on_save_mesh(HWND) {}
void on_options_changed(HWND) {}
void reoptimize_all() {}
void update_selection(HWND, bool) {}
void on_anim_stack_changed(HWND, bool) {}
void update_face_count_label() {}
void apply_quality(float) {}
void on_play_timer(HWND) {}
