// The trimbatch program run as a process: the command lines that end it, and the runs that
// cannot load or save, with exit code, standard error text and an empty standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "command_line.h"
#include "command_line_cases.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct process_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for every test, removed afterwards; the program runs inside it.
class TrimbatchProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("trimbatch-program-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    process_result run(const std::vector<std::string>& arguments) {
        std::vector<char*> argv = {const_cast<char*>("trimbatch")};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const fs::path out = folder_ / "stdout.txt", err = folder_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        process_result result;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, TRIMBATCH_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << TRIMBATCH_PROGRAM;
        if (spawned != 0) return result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = file_text(out);
        result.err = file_text(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // Everything in the folder but the program's two captured streams.
    std::vector<std::string> written_files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            names.push_back(entry.path().lexically_relative(folder_).string());
        return names;
    }

    fs::path folder_;
};

} // namespace

TEST_F(TrimbatchProgramTest, EndingCommandLinesGiveTheirMessageAndExitCode) {
    std::ostringstream usage;
    show_usage("trimbatch", usage);
    for (const ending_case& c : ending_cases()) {
        SCOPED_TRACE(joined(c.arguments));
        const process_result result = run(c.arguments);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.err, c.error_text == "<usage>" ? usage.str() : c.error_text);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(written_files().empty());
    }
}

TEST_F(TrimbatchProgramTest, SceneThatCannotBeLoadedEndsWithOne) {
    std::ofstream(folder_ / "not-a-scene.fbx") << "this is not a scene file\n";
    const std::vector<std::string> inputs = {"no-such-scene.fbx", "not-a-scene.fbx"};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        // Unknown options are skipped; the run goes on to the load.
        const process_result result = run({"-i", input, "-o", "out.fbx", "-x", "3"});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "unsupported format.\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(folder_ / "out.fbx"));
    }
}

TEST_F(TrimbatchProgramTest, SaveIntoAMissingFolderEndsWithOne) {
    const fs::path model = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "box.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is not installed";
    const std::string output = "no-such-folder/out.fbx";
    const process_result result = run({"-i", model.string(), "-o", output});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("Save to file failed: " + output + ": ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(folder_ / "no-such-folder"));
}
