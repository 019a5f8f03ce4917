// trimbatch's command line: the options read into the settings, the usage text, and the
// messages (one line each on the stream given, flushed) with the exit codes they end with.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "batch_settings.h"

// Writes the usage text for the program `name` to `out`, ending with an empty line.
void show_usage(std::string name, std::ostream& out);

// Fills `settings` from the arguments (argv[0] is the program name) and reads the percentage
// file when one is named. Returns the exit code when the program ends here (usage, -h, a bad
// option, a missing file name, a percentage file that cannot be opened), or nothing when the
// run is to go on with the settings.
std::optional<int> read_command_line(int argc, const char* const argv[], batch_settings& settings,
                                     std::ostream& err);
