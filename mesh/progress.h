// Progress reporter: long steps show a status text and a percentage on the editor's dialog.
// The command-line build has no sink; there both calls are empty and compile away.
#pragma once

#include <string>

#ifndef TRIMBATCH_BUILD

#include "win32.h"

// The sink: the editor's dialog (progress bar 1020) and its status label 1021; null until the
// dialog starts, and while null every report is dropped.
extern HWND main_dialog;
extern HWND status_label;

// Starts a long step: the bar goes back to 0 of 0..100 and the label shows `text`.
void set_status_text(std::string text);
// Moves the bar to `percent` (0..100).
void set_progress(int percent);

#else

inline void set_status_text(std::string) {}
inline void set_progress(int) {}

#endif
