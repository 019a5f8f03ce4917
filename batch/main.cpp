// trimbatch: reduces one scene file from the command line.
#include <iostream>

#include "command_line.h"
#include "run.h"

int main(int argc, char* argv[]) {
    batch_settings settings;
    if (const auto exit_code = read_command_line(argc, argv, settings, std::cerr)) return *exit_code;
    return run_reduction(settings, std::cerr);
}
