// trimbatch: reduces one scene file from the command line.
#include <iostream>
#include <new>
#include <stdexcept>

#include "command_line.h"
#include "run.h"

int main(int argc, char* argv[]) {
    // Memory running out anywhere ends the run here, before anything is written.
    try {
        batch_settings settings;
        if (const auto exit_code = read_command_line(argc, argv, settings, std::cerr)) return *exit_code;
        return run_reduction(settings, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory; nothing written." << std::endl;
    } catch (const std::length_error&) {
        std::cerr << "Out of memory; nothing written." << std::endl;
    }
    return 1;
}
