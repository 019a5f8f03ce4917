// The run of trimbatch once its command line is read: load, optimise and measure, reduce by
// the chosen mode, save with the chosen writer, tear the engine down.
#pragma once

#include <ostream>

#include "batch_settings.h"

// Returns the exit code: 0 when the scene was loaded and saved, 1 when it could not be loaded
// or saved (after one message line on `err`).
int run_reduction(const batch_settings& settings, std::ostream& err);
