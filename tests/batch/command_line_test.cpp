// trimbatch's command line read in-process: exit codes, messages, settings and the usage text.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "command_line.h"
#include "command_line_cases.h"

namespace {

// Runs the command-line reader inside the test process and compares what it returns, prints and
// stores. The helper read packs these three results into an outcome, so a test can check an
// argument list with one call. An empty exit code means the command line was accepted and the
// program would go on; a value means it ends there. The tests cover the shared ending cases,
// accepted lines, the percentage file and the usage text, the last also serving as the expected
// text of the usage cases.
struct outcome {
    std::optional<int> exit_code;
    std::string error_text;
    batch_settings settings;
};

// Builds an argv as main would get it. The pointers borrow from the caller's strings, which
// outlive the call.
outcome read(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"trimbatch"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    // The closing null is part of the argv convention but not of the count, hence the size less
    // one below.
    argv.push_back(nullptr);
    outcome result;
    std::ostringstream err;
    result.exit_code =
        read_command_line(static_cast<int>(argv.size()) - 1, argv.data(), result.settings, err);
    result.error_text = err.str();
    return result;
}

std::string usage_of(const std::string& name) {
    std::ostringstream out;
    show_usage(name, out);
    return out.str();
}

// A final newline adds no line, as getline stops at the end of the text: "a\n" gives one line,
// while "a\n\n" gives "a" and an empty one.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(CommandLineTest, EndingCommandLinesGiveTheirMessageAndExitCode) {
    for (const ending_case& c : ending_cases()) {
        SCOPED_TRACE(joined(c.arguments));
        const outcome result = read(c.arguments);
        // Comparing optionals keeps "accepted" apart from exit code 0: an empty result fails even
        // where 0 is expected.
        EXPECT_EQ(result.exit_code, std::optional<int>(c.exit_code));
        // The placeholder is expanded with the same program name that read puts in argv[0], since
        // the usage text repeats that name.
        EXPECT_EQ(result.error_text, c.error_text == "<usage>" ? usage_of("trimbatch") : c.error_text);
    }
}

TEST(CommandLineTest, AcceptedCommandLinesFillTheSettings) {
    struct accepted_case {
        std::vector<std::string> arguments;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(batch_settings&); // from the initial settings with a.fbx and b.fbx
    };
    // An empty change means that the options leave the initial settings as they are. Numbers are
    // taken from the leading digits, so 12abc gives 12, and 99999999999 is held at INT_MAX. When
    // an option is repeated the later value replaces the earlier one, which is how the last case
    // gets rid of first.fbx and of the output name "-b".
    const accepted_case cases[] = {
        {{"-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings&) {}},
        {{"-i", "a.fbx", "-o", "b.fbx", "-x", "3"}, [](batch_settings&) {}},
        {{"--input", "a.fbx", "--output", "b.fbx"}, [](batch_settings&) {}},
        {{"-t", "12abc", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings& s) { s.triangle_target = 12; }},
        {{"-t", "-10", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings& s) { s.triangle_target = -10; }},
        {{"-t", "99999999999", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.triangle_target = INT_MAX; }},
        {{"-t", "12.5%", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.fixed_percentage = 12.5f, s.fixed_percentage_chosen = true; }},
        {{"--triangle_count", "150%", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.fixed_percentage = 150.0f, s.fixed_percentage_chosen = true; }},
        // A later plain -t changes the target but keeps the percentage chosen.
        {{"-t", "50%", "-t", "3000", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.fixed_percentage_chosen = true, s.triangle_target = 3000; }},
        {{"-t", "20%", "-t", "30%", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.fixed_percentage = 30.0f, s.fixed_percentage_chosen = true; }},
        // -e without a percent sign is taken and changes nothing.
        {{"-e", "2", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings&) {}},
        {{"-e", "2.5%", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.deviation_bound = 2.5f, s.deviation_bound_chosen = true; }},
        {{"-e", "2.5%", "--error", "7", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) { s.deviation_bound = 2.5f, s.deviation_bound_chosen = true; }},
        {{"-f", "abc", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings&) {}},
        {{"-f", "6", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings& s) { s.format = 6; }},
        {{"-f", "2", "-f", "3", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings& s) { s.format = 3; }},
        {{"-b", "n", "-b", "y", "-i", "a.fbx", "-o", "b.fbx"}, [](batch_settings&) {}},
        {{"-b", "n", "-d", "y", "-s", "y", "-n", "y", "-p", "n", "-i", "a.fbx", "-o", "b.fbx"},
         [](batch_settings& s) {
             s.protect_boundary = false, s.protect_detail = true, s.protect_symmetry = true;
             s.protect_normal = true, s.protect_shape = false;
         }},
        {{"-i", "first.fbx", "-i", "a.fbx", "-o", "-b", "-o", "b.fbx"}, [](batch_settings&) {}},
    };
    for (const accepted_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const outcome result = read(c.arguments);
        EXPECT_FALSE(result.exit_code.has_value());
        EXPECT_EQ(result.error_text, "");
        // Starting from fresh settings makes every comparison below count: a field that the case
        // does not name must still hold its initial value, so an option that touches a
        // neighbouring setting is caught.
        batch_settings expected;
        expected.input_file = "a.fbx";
        expected.output_file = "b.fbx";
        c.change(expected);
        const batch_settings& s = result.settings;
        EXPECT_EQ(s.input_file, expected.input_file);
        EXPECT_EQ(s.output_file, expected.output_file);
        EXPECT_EQ(s.percentage_file, expected.percentage_file);
        EXPECT_EQ(s.format, expected.format);
        EXPECT_EQ(s.protect_boundary, expected.protect_boundary);
        EXPECT_EQ(s.protect_detail, expected.protect_detail);
        EXPECT_EQ(s.protect_symmetry, expected.protect_symmetry);
        EXPECT_EQ(s.protect_normal, expected.protect_normal);
        EXPECT_EQ(s.protect_shape, expected.protect_shape);
        EXPECT_EQ(s.triangle_target, expected.triangle_target);
        // Exact comparison of floats works here because 12.5, 150, 30 and 2.5 have exact binary
        // forms.
        EXPECT_EQ(s.fixed_percentage, expected.fixed_percentage);
        EXPECT_EQ(s.fixed_percentage_chosen, expected.fixed_percentage_chosen);
        EXPECT_EQ(s.deviation_bound, expected.deviation_bound);
        EXPECT_EQ(s.deviation_bound_chosen, expected.deviation_bound_chosen);
        // None of these cases passes -c, so no percentages may appear.
        EXPECT_TRUE(s.percentages.empty());
    }
}

TEST(CommandLineTest, PercentageFileIsReadIntoTheSettings) {
    // The process id keeps test processes that run at the same time from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("trimbatch-cli-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "Body:25%\nHat:40%\n";
    const outcome result = read({"-c", path.string(), "-i", "a.fbx", "-o", "b.fbx"});
    // The file can go before the checks, as they look only at the settings already filled.
    std::filesystem::remove(path);
    EXPECT_FALSE(result.exit_code.has_value());
    EXPECT_EQ(result.error_text, "");
    EXPECT_EQ(result.settings.percentage_file, path.string());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(result.settings.percentages, (percentage_map{{"Body", 25.0f}, {"Hat", 40.0f}}));
}

TEST(CommandLineTest, UsageTextHasTheTitleNoticeOptionsAndExamples) {
    const std::vector<std::string> lines = lines_of(usage_of("./tb"));
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0], "Trimview - Command Line Edition V3.0");
    // Only the presence of these words is checked, so the notice may be reworded around them but
    // must stay on one line.
    for (const char* part :
         {"Open Asset Import Library", "BSD", "zlib", "pugixml", "MIT", "warranty", "Copyright"})
        EXPECT_NE(lines[1].find(part), std::string::npos) << part;
    EXPECT_EQ(lines[2], "Usage: ./tb options");
    EXPECT_EQ(lines[3], "Options:");
    EXPECT_EQ(lines[4], "\t-h,--help\t\t\t\t\t\tShow this help message");
    EXPECT_EQ(lines[5],
              "\t-b,--protect_boundary\t\t y/n\t\t\tProtect open boundary, optional, default value is yes");
    EXPECT_EQ(lines[10],
              "\t-t,--triangle_count\t\t number\t\t\tMaximum triangles count or percentage, optional, "
              "default number is 5000 or 50%");
    EXPECT_EQ(lines[11],
              "\t-e,--error\t\t\t number\t\t\tDeviation percentage, optional, default number is 5%");
    EXPECT_EQ(lines[14],
              "\t-f,--output_format\t\t 0/1/2/3/4/5/6\t\tOutput format, optional, default format is 0");
    EXPECT_EQ(lines[15], "\tWhere:");
    EXPECT_EQ(lines[16], "\t\t0:fbx_2013_binary");
    EXPECT_EQ(lines[22], "\t\t6:dxf");
    EXPECT_EQ(lines[23], "\t-c,--config\t\t\t filename\t\tConfig file name, optional.");
    EXPECT_EQ(lines[26], "\t\tRed hat:42.5%");
    EXPECT_EQ(lines[29], "Examples:");
    // The examples start with the name passed in, here ./tb, and not with a fixed program name.
    EXPECT_EQ(lines[30], "./tb -h");
    EXPECT_EQ(lines[35], "./tb -b y -d y -s y -t 3000 -i abc.fbx -o abc2.dae -f 2");
    EXPECT_EQ(lines[36], "./tb -c percentages.txt -i abc.fbx -o abc2.fbx");
    // An empty last entry means that the text ends with a blank line after the examples.
    EXPECT_EQ(lines[37], "");
}
