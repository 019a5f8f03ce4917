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

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cmath>
#include <map>

#include "command_line.h"
#include "command_line_cases.h"
#include "engine.h"
#include "scene_bodies.h"

// Debian's Open Asset Import Library leaks a little on some files; that is not ours to find
// in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libassimp.so\n";
}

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

namespace {

// Triangles per node name as the Open Asset Import Library reads the file; false when it cannot.
bool assimp_triangles(const fs::path& path, std::map<std::string, int>& triangles) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), 0);
    if (!scene || !scene->mRootNode) return false;
    std::vector<const aiNode*> nodes = {scene->mRootNode};
    while (!nodes.empty()) {
        const aiNode* node = nodes.back();
        nodes.pop_back();
        for (unsigned m = 0; m < node->mNumMeshes; ++m)
            triangles[node->mName.C_Str()] += static_cast<int>(scene->mMeshes[node->mMeshes[m]]->mNumFaces);
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            nodes.push_back(node->mChildren[c]);
    }
    return true;
}

// The same scene loaded and optimised in this process, as the program's run does it.
class Loaded_Scene {
  public:
    explicit Loaded_Scene(const batch_settings& settings) {
        quorin::engine* e = quorin::engine::instance();
        loaded_ = e->load_scene(settings.input_file);
        if (!loaded_) return;
        bodies_ = std::make_unique<scene_bodies>(e->m_scene->bodies);
        full_area_ = optimize_and_measure(settings, *bodies_);
    }
    ~Loaded_Scene() {
        quorin::engine* e = quorin::engine::instance();
        delete e->m_animation;
        e->m_animation = nullptr;
        delete e->m_scene;
        e->m_scene = nullptr;
    }
    bool loaded() const { return loaded_; }
    scene_bodies& bodies() { return *bodies_; }
    double full_area() const { return full_area_; }
    // Triangles per body name at the bodies' current levels; bodies left empty are not named,
    // as the library drops meshes without faces.
    std::map<std::string, int> triangles() const {
        std::map<std::string, int> out;
        for (int i = 0; i < bodies_->count(); ++i) {
            const int t = triangle_term(bodies_->current_ints(i), bodies_->block_count(i));
            if (t > 0) out[bodies_->name(i)] += t;
        }
        return out;
    }

  private:
    bool loaded_ = false;
    std::unique_ptr<scene_bodies> bodies_;
    double full_area_ = 0.0;
};

// Real scenes for the end-to-end runs: a scene of many bodies, and a skinned, animated one.
std::vector<std::string> real_scenes() {
    std::vector<std::string> out;
    for (const fs::path& model :
         {fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "spider.fbx",
          fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "blender_279_sausage_7400_binary.fbx"})
        if (fs::exists(model)) out.push_back(model.string());
    return out;
}

class TrimbatchEndToEndTest : public TrimbatchProgramTest {
  protected:
    // Runs the program with the arguments and reads its output; the settings they parse to.
    batch_settings run_and_read(const std::vector<std::string>& arguments,
                                std::map<std::string, int>& output) {
        batch_settings settings;
        std::vector<const char*> argv = {"trimbatch"};
        for (const std::string& a : arguments)
            argv.push_back(a.c_str());
        std::ostringstream err;
        EXPECT_FALSE(read_command_line(static_cast<int>(argv.size()), argv.data(), settings, err))
            << err.str();
        const process_result result = run(arguments);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(assimp_triangles(settings.output_file, output)) << settings.output_file;
        return settings;
    }
};

TEST_F(TrimbatchEndToEndTest, TriangleSearchEndsWithinOneTriangleOrAfterThirtyTries) {
    if (real_scenes().empty()) GTEST_SKIP() << "no real scenes installed";
    for (const std::string& model : real_scenes())
        for (const int target : {300, 100}) {
            SCOPED_TRACE(model + " " + std::to_string(target));
            const std::string out = (folder_ / "out.fbx").string();
            std::map<std::string, int> written;
            const batch_settings settings =
                run_and_read({"-i", model, "-o", out, "-t", std::to_string(target)}, written);
            Loaded_Scene here(settings);
            ASSERT_TRUE(here.loaded());
            const search_result result = triangle_search(here.bodies(), target);
            const int reached = current_triangle_total(here.bodies());
            EXPECT_TRUE(std::abs(reached - target) <= 1 || result.iterations == 30) << reached;
            EXPECT_EQ(written, here.triangles());
        }
}

TEST_F(TrimbatchEndToEndTest, FixedPercentageAndPercentageFileGiveTheCoresLevels) {
    if (real_scenes().empty()) GTEST_SKIP() << "no real scenes installed";
    const std::string out = (folder_ / "out.fbx").string();
    for (const std::string& model : real_scenes()) {
        SCOPED_TRACE(model + " -t 30%");
        std::map<std::string, int> written;
        const batch_settings settings = run_and_read({"-i", model, "-o", out, "-t", "30%"}, written);
        Loaded_Scene here(settings);
        ASSERT_TRUE(here.loaded());
        const std::map<std::string, int> full = here.triangles();
        reduce_all(here.bodies(), 30.0f);
        EXPECT_EQ(written, here.triangles());
        EXPECT_LT(current_triangle_total(here.bodies()), full_triangle_total(here.bodies()));
    }
    for (const std::string& model : real_scenes()) {
        SCOPED_TRACE(model + " -c with carriage returns");
        std::ofstream(folder_ / "percent.txt") << "Kopf:20%\r\nBrust:50%\r\nSkin:30%\r\n";
        std::map<std::string, int> written;
        const batch_settings settings =
            run_and_read({"-i", model, "-o", out, "-c", (folder_ / "percent.txt").string()}, written);
        Loaded_Scene here(settings);
        ASSERT_TRUE(here.loaded());
        const std::map<std::string, int> full = here.triangles();
        reduce_per_mesh(here.bodies(), settings.percentages);
        const std::map<std::string, int> reduced = here.triangles();
        EXPECT_EQ(written, reduced);
        for (const auto& [name, triangles] : full) {
            SCOPED_TRACE(name);
            if (name == "Kopf" || name == "Brust" || name == "Skin")
                EXPECT_LT(reduced.count(name) ? reduced.at(name) : 0, triangles);
            else
                EXPECT_EQ(reduced.at(name), triangles);
        }
    }
}

TEST_F(TrimbatchEndToEndTest, DeviationSearchEndsWithinTheBoundsTolerance) {
    if (real_scenes().empty()) GTEST_SKIP() << "no real scenes installed";
    const std::string out = (folder_ / "out.fbx").string();
    for (const std::string& model : real_scenes()) {
        SCOPED_TRACE(model);
        std::map<std::string, int> written;
        const batch_settings settings = run_and_read({"-i", model, "-o", out, "-e", "3%"}, written);
        Loaded_Scene here(settings);
        ASSERT_TRUE(here.loaded());
        const search_result result = deviation_search(here.bodies(), here.full_area(), 3.0f);
        EXPECT_EQ(written, here.triangles());
        double area = 0.0;
        for (int i = 0; i < here.bodies().count(); ++i)
            area += here.bodies().reduce(i, result.percentage);
        const double lost = 100.0 * (here.full_area() - area) / here.full_area();
        EXPECT_TRUE(std::abs(lost - 3.0) <= 0.1 || result.iterations == 30) << lost;
    }
}

} // namespace
