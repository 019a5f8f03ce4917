// Parsing trimbatch's options in one left-to-right pass; the first error ends it.
#include "command_line.h"

#include <climits>
#include <cstdlib>

#include "percentage_file.h"

// Turns the arguments into a filled batch_settings or an exit code. read_command_line walks argv,
// looks an argument up in option_names through find_option, and hands the argument after it to
// apply_parameter, which writes a setting or reports why it refuses. Only after the walk does it
// check that both file names are there and load the percentage file into the same settings. A
// returned number stops the program with that code, while nullopt lets the run start.
void show_usage(std::string name, std::ostream& out) {
    out << "Trimview - Command Line Edition V3.0\n"
        << "This program contains third-party code: the Open Asset Import Library, Copyright (c) 2006-2022, "
           "assimp team, under the BSD licence; zlib, Copyright (C) 1995-2022 Jean-loup Gailly and Mark "
           "Adler; "
           "and pugixml, Copyright (C) 2006-2022 Arseny Kapoulkine, under the MIT licence. This third-party "
           "code is provided \"as is\", without any express or implied warranty, and in no event shall its "
           "authors or copyright holders be liable for any claim, damages or other liability arising from "
           "its use.\n"
        << "Usage: " << name << " options\n"
        << "Options:\n"
        << "\t-h,--help\t\t\t\t\t\tShow this help message\n"
        << "\t-b,--protect_boundary\t\t y/n\t\t\tProtect open boundary, optional, default value is yes\n"
        << "\t-d,--protect_detail\t\t y/n\t\t\tProtect detail, optional, default value is no\n"
        << "\t-s,--protect_symmetry\t\t y/n\t\t\tProtect symmetry, optional, default value is no\n"
        << "\t-n,--protect_normal\t\t y/n\t\t\tProtect Hard Edge, optional, default value is no\n"
        << "\t-p,--protect_shape\t\t y/n\t\t\tBeautiful Triangles, optional, default value is yes\n"
        << "\t-t,--triangle_count\t\t number\t\t\tMaximum triangles count or percentage, optional, default "
           "number is 5000 or 50%\n"
        << "\t-e,--error\t\t\t number\t\t\tDeviation percentage, optional, default number is 5%\n"
        << "\t-i,--input\t\t\t filename\t\tInput file name, must be assigned\n"
        << "\t-o,--output\t\t\t filename\t\tOutput file name, must be assigned\n"
        << "\t-f,--output_format\t\t 0/1/2/3/4/5/6\t\tOutput format, optional, default format is 0\n"
        << "\tWhere:\n"
        << "\t\t0:fbx_2013_binary\n"
        << "\t\t1:fbx_2013_ascii\n"
        << "\t\t2:dae\n"
        << "\t\t3:fbx_6.0_binary\n"
        << "\t\t4:fbx_6.0_ascii\n"
        << "\t\t5:obj\n"
        << "\t\t6:dxf\n"
        << "\t-c,--config\t\t\t filename\t\tConfig file name, optional.\n"
        << "\tWhich content is the percentage list, for example:\n"
        << "\t\tBody:25%\n"
        << "\t\tRed hat:42.5%\n"
        << "\t\tBlack shoes:58.2%\n"
        << "\t\t......\n"
        << "Examples:\n"
        << name << " -h\n"
        << name << " -t 1500 -i abc.fbx -o abc2.fbx\n"
        << name << " -t 12.5% -i abc.fbx -o abc2.fbx\n"
        << name << " -e 5% -i abc.fbx -o abc2.fbx\n"
        << name << " -b y -d y -s y -t 3000 -i abc.fbx -o abc2.fbx\n"
        << name << " -b y -d y -s y -t 3000 -i abc.fbx -o abc2.dae -f 2\n"
        << name << " -c percentages.txt -i abc.fbx -o abc2.fbx\n"
        << "\n"
        << std::flush;
}

namespace {

// The parameter decides which code serves an option: boundary to shape take y or n and go through
// protect_flag, triangles to config are handled in apply_parameter's switch, and help is dealt
// with in read_command_line before a parameter is looked for.
enum class option {
    help,
    boundary,
    detail,
    symmetry,
    normal,
    shape,
    triangles,
    error,
    input,
    output,
    format,
    config
};

// Ties both spellings of an option to its id. The same strings are used for matching and for the
// error messages, so a renamed option changes in both; the usage text is written out separately
// and must be kept in step by hand.
struct option_name {
    const char* short_name;
    const char* long_name;
    option id;
};

// In the order in which an argument is compared with them.
constexpr option_name option_names[] = {
    {"-h", "--help", option::help},
    {"-b", "--protect_boundary", option::boundary},
    {"-d", "--protect_detail", option::detail},
    {"-s", "--protect_symmetry", option::symmetry},
    {"-n", "--protect_normal", option::normal},
    {"-p", "--protect_shape", option::shape},
    {"-t", "--triangle_count", option::triangles},
    {"-e", "--error", option::error},
    {"-i", "--input", option::input},
    {"-o", "--output", option::output},
    {"-f", "--output_format", option::format},
    {"-c", "--config", option::config},
};

// Matches whole arguments only, so "-t=1500" is not found. The pointer leads into the constant
// table and stays valid for the whole program; null means that the argument is no option.
const option_name* find_option(const std::string& argument) {
    for (const option_name& name : option_names)
        if (argument == name.short_name || argument == name.long_name) return &name;
    return nullptr;
}

void message(std::ostream& err, const std::string& text) {
    err << text << std::endl;
}

// "-b or --protect_boundary option requires " + what
std::string requirement(const option_name& name, const char* what) {
    return std::string(name.short_name) + " or " + name.long_name + " option requires " + what;
}

// strtol from the start of the text, 0 when it does not begin with a number; values beyond
// an int are held at its limits.
int read_int(const std::string& text) {
    // strtol stops at the first character that does not fit, so "12abc" gives 12 and "abc" gives
    // 0. Callers that refuse 0 thereby refuse text without a number too.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The empty test has to come first, because back() on an empty string is undefined.
bool ends_with_percent(const std::string& text) {
    return !text.empty() && text.back() == '%';
}

// Reads a parameter that ends in a percent sign into `value`, marking it chosen; false (after
// the message) when the number before the sign is 0 or missing.
bool read_percent(const option_name& name, const std::string& parameter, float& value, bool& chosen,
                  std::ostream& err) {
    // Cuts off the sign before converting: "12.5%" becomes "12.5" and gives 12.5, while a lone "%"
    // becomes an empty text and gives 0. The parameter must therefore not be empty, which
    // ends_with_percent has made sure of in the callers.
    const double percent = std::strtod(parameter.substr(0, parameter.size() - 1).c_str(), nullptr);
    // strtod also yields 0 when it finds no number, so this one test covers "0%" and "abc%". On
    // refusal neither the value nor its chosen mark is touched.
    if (percent == 0.0) {
        message(err, requirement(name, "a none zero percent as parameter."));
        return false;
    }
    value = static_cast<float>(percent);
    chosen = true;
    return true;
}

// The protect flag that a y/n option sets; null for the other options.
bool* protect_flag(option id, batch_settings& settings) {
    // The pointer leads into the caller's settings and is valid only as long as they are. A new
    // y/n option needs a case here; without it, apply_parameter would fall through to its switch
    // and ignore the parameter.
    switch (id) {
    case option::boundary:
        return &settings.protect_boundary;
    case option::detail:
        return &settings.protect_detail;
    case option::symmetry:
        return &settings.protect_symmetry;
    case option::normal:
        return &settings.protect_normal;
    case option::shape:
        return &settings.protect_shape;
    default:
        return nullptr;
    }
}

// Applies an option's parameter; false (after the message) when the parameter is refused.
bool apply_parameter(const option_name& name, const std::string& parameter, batch_settings& settings,
                     std::ostream& err) {
    // The y/n options are settled here in one place. Only the exact texts "y" and "n" pass, so
    // "yes" or "Y" ends the parse with a message.
    if (bool* flag = protect_flag(name.id, settings)) {
        if (parameter != "y" && parameter != "n") {
            message(err, requirement(name, "y or n as parameter."));
            return false;
        }
        *flag = parameter == "y";
        return true;
    }
    switch (name.id) {
    case option::triangles: {
        // The last character picks the meaning: "-t 12.5%" sets fixed_percentage and marks it
        // chosen, "-t 1500" sets triangle_target. The mark outlives a later plain number, so after
        // "-t 50% -t 1500" choose_mode still prefers the percentage.
        if (ends_with_percent(parameter))
            return read_percent(name, parameter, settings.fixed_percentage, settings.fixed_percentage_chosen,
                                err);
        const int count = read_int(parameter);
        if (count == 0) {
            message(err, requirement(name, "a none zero number as parameter."));
            return false;
        }
        settings.triangle_target = count;
        return true;
    }
    case option::error:
        // A bound without a percent sign is taken and has no effect.
        if (ends_with_percent(parameter))
            return read_percent(name, parameter, settings.deviation_bound, settings.deviation_bound_chosen,
                                err);
        return true;
    case option::format: {
        const int format = read_int(parameter);
        // run.cpp uses this number as an index into writer_descriptions without another check, so
        // the range test here is what keeps that access inside the array.
        if (format < 0 || format >= writer_count) {
            message(err, requirement(name, "a number of 0 to 6 as parameter."));
            return false;
        }
        settings.format = format;
        return true;
    }
    case option::input:
        settings.input_file = parameter;
        return true;
    case option::output:
        settings.output_file = parameter;
        return true;
    case option::config:
        settings.percentage_file = parameter;
        return true;
    default:
        return true; // -h takes no parameter; the caller handles it
    }
}

} // namespace

std::optional<int> read_command_line(int argc, const char* const argv[], batch_settings& settings,
                                     std::ostream& err) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "";
    // The shortest complete call, "-i a -o b", has an argc of 5 with the program name. Anything
    // shorter gets the usage text and code 1, a lone "-h" included; settings are left as they
    // were.
    if (argc <= 4) {
        show_usage(program, err);
        return 1;
    }
    // Starts from the defaults, so values the caller's object held before cannot mix with this
    // command line.
    settings = batch_settings{};
    for (int i = 1; i < argc; ++i) {
        const option_name* name = find_option(argv[i]);
        // An argument that matches no option is skipped without a message and does not use up the
        // one after it.
        if (!name) continue;
        if (name->id == option::help) {
            // Options before the -h may already have been applied; the reset hands back plain
            // defaults with exit code 0.
            settings = batch_settings{};
            show_usage(program, err);
            return 0;
        }
        if (i + 1 >= argc) {
            message(err, requirement(*name, "one parameter."));
            return 1;
        }
        // Steps onto the parameter, so the loop does not look it up as an option: in "-i -h" the
        // "-h" is the input file name. When an option is repeated, the later parameter overwrites
        // the earlier one.
        ++i;
        if (!apply_parameter(*name, argv[i], settings, err)) return 1;
    }
    if (settings.input_file.empty()) {
        message(err, "You must assign an input file name.");
        return 1;
    }
    if (settings.output_file.empty()) {
        message(err, "You must assign an output file name.");
        return 1;
    }
    // Loading waits until the walk is over, so only the last file named by -c is read, and not at
    // all when an earlier check has failed. An empty name counts as no file, which is also how
    // choose_mode tests it.
    if (!settings.percentage_file.empty()) {
        std::vector<std::string> warnings;
        const bool loaded = load_percentage_from_file(settings.percentage_file, settings.percentages, &warnings);
        // Printed before the result is looked at, because a failed load can leave a warning that
        // tells the reason, such as a file over the size limit. Unusable lines alone give warnings
        // and the run goes on.
        for (const std::string& w : warnings)
            message(err, w);
        if (!loaded) {
            message(err, "Load config file failed: " + settings.percentage_file);
            return 1;
        }
    }
    return std::nullopt;
}
