// Command lines that end trimbatch before any scene is loaded, with the exit code and the
// standard error text each must give; shared by the in-process and the program tests.
#pragma once

#include <string>
#include <vector>

struct ending_case {
    std::vector<std::string> arguments; // after the program name
    int exit_code;
    std::string error_text; // the whole standard error stream; "<usage>" for the usage text
};

// The arguments as one line for test traces.
inline std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments)
        text += "[" + a + "] ";
    return text;
}

// A percentage file name that no test creates.
inline const char* missing_percentage_file = "trimbatch-no-such-percentages.txt";

inline std::vector<ending_case> ending_cases() {
    const std::string usage = "<usage>";
    std::vector<ending_case> cases = {
        // Too few arguments: usage and 1, even for -h.
        {{}, 1, usage},
        {{"-h"}, 1, usage},
        {{"-i", "a.fbx", "-o"}, 1, usage},
        // -h once there are enough arguments: usage and 0, wherever it stands.
        {{"-h", "-i", "a.fbx", "-o", "b.fbx"}, 0, usage},
        {{"-i", "a.fbx", "-o", "b.fbx", "--help"}, 0, usage},
        {{"-b", "yes", "-i", "a.fbx", "-o", "b.fbx", "-h"},
         1,
         "-b or --protect_boundary option requires y or n as parameter.\n"},
        // y/n parameters are exactly "y" or "n".
        {{"-b", "yes", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-b or --protect_boundary option requires y or n as parameter.\n"},
        {{"--protect_boundary", "Y", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-b or --protect_boundary option requires y or n as parameter.\n"},
        {{"-d", "no", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-d or --protect_detail option requires y or n as parameter.\n"},
        {{"--protect_symmetry", "", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-s or --protect_symmetry option requires y or n as parameter.\n"},
        {{"-n", "N", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-n or --protect_normal option requires y or n as parameter.\n"},
        {{"--protect_shape", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-p or --protect_shape option requires y or n as parameter.\n"},
        // The first error ends parsing.
        {{"-d", "x", "-s", "x", "-i", "a.fbx"},
         1,
         "-d or --protect_detail option requires y or n as parameter.\n"},
        // -t: a zero number or a zero percentage.
        {{"-t", "0", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero number as parameter.\n"},
        {{"-t", "abc", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero number as parameter.\n"},
        {{"--triangle_count", "0.0", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero number as parameter.\n"},
        {{"-t", "", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero number as parameter.\n"},
        {{"-t", "0%", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero percent as parameter.\n"},
        {{"-t", "%", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero percent as parameter.\n"},
        {{"-t", "abc%", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-t or --triangle_count option requires a none zero percent as parameter.\n"},
        // -e: a zero percentage.
        {{"-e", "0%", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-e or --error option requires a none zero percent as parameter.\n"},
        {{"--error", "%", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-e or --error option requires a none zero percent as parameter.\n"},
        // -f outside 0 to 6.
        {{"-f", "7", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-f or --output_format option requires a number of 0 to 6 as parameter.\n"},
        {{"--output_format", "-1", "-i", "a.fbx", "-o", "b.fbx"},
         1,
         "-f or --output_format option requires a number of 0 to 6 as parameter.\n"},
        // Missing file names; an option's parameter may start with a dash.
        {{"-o", "b.fbx", "-b", "y"}, 1, "You must assign an input file name.\n"},
        {{"-i", "a.fbx", "-b", "y"}, 1, "You must assign an output file name.\n"},
        {{"-i", "-o", "b.fbx", "c.fbx"}, 1, "You must assign an output file name.\n"},
        {{"-x", "3", "-y", "4"}, 1, "You must assign an input file name.\n"},
        // A percentage file that cannot be opened, before any scene is looked at.
        {{"-c", missing_percentage_file, "-i", "no-such-scene.fbx", "-o", "b.fbx"},
         1,
         std::string("Load config file failed: ") + missing_percentage_file + "\n"},
    };
    // Every option with a parameter, short and long, as the last argument.
    const char* takes_parameter[][2] = {
        {"-b", "--protect_boundary"},
        {"-d", "--protect_detail"},
        {"-s", "--protect_symmetry"},
        {"-n", "--protect_normal"},
        {"-p", "--protect_shape"},
        {"-t", "--triangle_count"},
        {"-e", "--error"},
        {"-i", "--input"},
        {"-o", "--output"},
        {"-f", "--output_format"},
        {"-c", "--config"},
    };
    for (const auto& names : takes_parameter) {
        const std::string text =
            std::string(names[0]) + " or " + names[1] + " option requires one parameter.\n";
        for (const char* name : names)
            cases.push_back({{"-b", "y", "-i", "a.fbx", name}, 1, text});
    }
    return cases;
}
