// The trimbatch program run as a process: the command lines that end it, and the runs that
// cannot load or save, with exit code, standard error text and an empty standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cmath>
#include <map>

#include "command_line.h"
#include "command_line_cases.h"
#include "percentage_file.h"
#include "engine.h"
#include "scene_bodies.h"

// Debian's Open Asset Import Library leaks a little on some files; that is not ours to find
// in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker calls this hook by its name; leaks with that library in their call stack
    // are dropped, others are still reported.
    return "leak:libassimp.so\n";
}

// Handed to posix_spawn so that the child gets the environment of the test process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct process_result {
    // Stays -1 when the program could not be started, a value no finished process can give.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file; tests that care
// check for existence separately.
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
        // Clears what an earlier process with the same id may have left, so that checks on the
        // folder's content start from nothing.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Starts the program with both streams sent to files, waits for it, then reads the files back.
    // With files the child cannot block on a full pipe while the parent waits.
    process_result run(const std::vector<std::string>& arguments) {
        // The pointers borrow the strings in arguments, which outlive the spawn; the closing null
        // ends the list for the child.
        std::vector<char*> argv = {const_cast<char*>("trimbatch")};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const fs::path out = folder_ / "stdout.txt", err = folder_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Relative input and output names in the arguments are thereby resolved inside the test's
        // folder.
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        process_result result;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, TRIMBATCH_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << TRIMBATCH_PROGRAM;
        if (spawned != 0) return result;
        int status = 0;
        waitpid(pid, &status, 0);
        // An end by signal is mapped above 128, as shells do: signal 11 gives 139, so a crash
        // cannot pass for exit code 0 or 1.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = file_text(out);
        result.err = file_text(err);
        // The captures must go before the test looks at the folder, or written_files would list
        // them as the program's output.
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // Everything in the folder but the program's two captured streams.
    std::vector<std::string> written_files() const {
        // Names are relative to the folder and come in no fixed order, so sort them before
        // comparing with a list.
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
        // The table marks the usage text with a placeholder; the real text comes from show_usage,
        // so the two cannot drift apart.
        EXPECT_EQ(result.err, c.error_text == "<usage>" ? usage.str() : c.error_text);
        EXPECT_EQ(result.out, "");
        // The folder is shared by the cases, so a file left by one of them would fail the
        // following ones too.
        EXPECT_TRUE(written_files().empty());
    }
}

// Every failed load says why on a second line, after the kept first one.
TEST_F(TrimbatchProgramTest, SceneThatCannotBeLoadedEndsWithOneAndItsReason) {
    std::ofstream(folder_ / "not-a-scene.fbx") << "this is not a scene file\n";
    std::ofstream(folder_ / "empty.fbx").close();
    // The lengths are given because the text holds zero bytes, at which a plain C string would
    // end. The header is 27 bytes: 20 characters, three bytes and a four-byte version, lowest byte
    // first.
    std::ofstream(folder_ / "truncated.fbx", std::ios::binary)
        << std::string("Kaydara FBX Binary  \0\x1a\0\xf4\x1c\0\0", 27) << std::string("\x40\0\0\0", 4);
    // The version bytes a8 16 read as 0x16a8, which is 5800, the number the expected message
    // names.
    std::ofstream(folder_ / "old.fbx", std::ios::binary)
        << std::string("Kaydara FBX Binary  \0\x1a\0\xa8\x16\0\0", 27) << std::string(16, '\0');
    fs::create_directory(folder_ / "folder.fbx");
    // Opening a pipe for plain reading waits for a writer, and there is none here, so a program
    // that did so would hang instead of reporting.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.fbx").c_str(), 0644), 0);
    // The second text is only the beginning of the reason; what follows it in the message is left
    // open.
    const std::pair<std::string, std::string> cases[] = {
        {"no-such-scene.fbx", "no-such-scene.fbx: file not found"},
        {"not-a-scene.fbx", "not-a-scene.fbx: expected ':' after"},
        {"empty.fbx", "empty.fbx: no FBX version"},
        {"truncated.fbx", "truncated.fbx: file ends before"},
        {"old.fbx", "old.fbx: unsupported FBX version 5800"},
        {"folder.fbx", "folder.fbx: it is a folder"},
        {"pipe.fbx", "pipe.fbx: not a regular file (a pipe)"},
        {"/dev/zero", "/dev/zero: not a regular file (a device)"},
    };
    for (const auto& [input, reason] : cases) {
        SCOPED_TRACE(input);
        // Unknown options are skipped; the run goes on to the load.
        const process_result result = run({"-i", input, "-o", "out.fbx", "-x", "3"});
        EXPECT_EQ(result.exit_code, 1);
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(result.err.rfind("unsupported format.\n" + reason, 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(folder_ / "out.fbx"));
    }
}

TEST_F(TrimbatchProgramTest, SaveIntoAMissingFolderEndsWithOne) {
    const fs::path model = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "box.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is not installed";
    // The name is relative, and the message is expected to repeat it as it was given, not as a
    // full path.
    const std::string output = "no-such-folder/out.fbx";
    const process_result result = run({"-i", model.string(), "-o", output});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("Save to file failed: " + output + ": ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_EQ(result.out, "");
    // The program must not create the missing folder on its way to the failure.
    EXPECT_FALSE(fs::exists(folder_ / "no-such-folder"));
}

namespace {

fs::path box_model() {
    return fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "box.fbx";
}

// Indexed by the number given to -f, so the order matters: 2 is Collada, 5 OBJ, 6 DXF and the rest
// FBX. If writer_count grows, add an entry, or the new one is a null pointer.
const char* const extensions[writer_count] = {".fbx", ".fbx", ".dae", ".fbx", ".fbx", ".obj", ".dxf"};

// Uses lstat, so a link is reported as a link and not as what it points to; a path that does not
// exist is of no kind.
bool is_file_of_kind(const fs::path& path, mode_t kind) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

} // namespace

// Devices, pipes and folders in the output's place are refused and stay what they were; a link
// keeps being a link, and the file it points to is written (also one that does not exist yet).
TEST_F(TrimbatchProgramTest, SpecialOutputsAreRefusedAndLinksWrittenThrough) {
    if (!fs::exists(box_model())) GTEST_SKIP() << box_model() << " is not installed";
    // One format for each different extension; the other FBX formats are left out.
    for (const int format : {0, 2, 5, 6}) {
        const std::string ext = extensions[format];
        SCOPED_TRACE("format " + std::to_string(format));
        // The folder is emptied for every format because making a pipe, folder or link fails where
        // the name is taken.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(::mkfifo((folder_ / ("pipe" + ext)).c_str(), 0644), 0);
        fs::create_directory(folder_ / ("folder" + ext));
        // The refusal has to look through the link: the link itself is harmless, its target is a
        // device.
        fs::create_symlink("/dev/full", folder_ / ("device-link" + ext));
        struct refused_case {
            std::string output;
            std::string reason;
        };
        const refused_case refused[] = {
            {"/dev/full", "not a regular file (a device)"},
            {"pipe" + ext, "not a regular file (a pipe)"},
            {"folder" + ext, "is a folder"},
            {"device-link" + ext, "not a regular file (a device)"},
        };
        for (const refused_case& c : refused) {
            SCOPED_TRACE(c.output);
            const process_result result = run({"-i", box_model().string(), "-o", c.output, "-f", std::to_string(format)});
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(result.err.rfind("Save to file failed: " + c.output + ": ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        }
        // A writer that renames a finished file over the output would leave a regular file here,
        // so the kinds are checked after the refusals.
        EXPECT_TRUE(is_file_of_kind("/dev/full", S_IFCHR));
        EXPECT_TRUE(is_file_of_kind(folder_ / ("pipe" + ext), S_IFIFO));
        EXPECT_TRUE(is_file_of_kind(folder_ / ("folder" + ext), S_IFDIR));
        EXPECT_TRUE(fs::is_empty(folder_ / ("folder" + ext)));
        EXPECT_TRUE(is_file_of_kind(folder_ / ("device-link" + ext), S_IFLNK));

        fs::create_directory(folder_ / "real");
        // Three bytes of old content; the later check for more than three shows that the file was
        // really written anew.
        std::ofstream(folder_ / "real" / ("old" + ext)) << "old";
        // A relative link target is resolved from the link's own folder, so this leads to the file
        // in "real".
        fs::create_symlink("real/old" + ext, folder_ / ("link" + ext));
        // Nothing exists at the target yet; the run has to create it there and leave the link in
        // place.
        fs::create_symlink("real/new" + ext, folder_ / ("dangling" + ext));
        for (const std::string link : {"link", "dangling"}) {
            SCOPED_TRACE(link);
            const process_result result =
                run({"-i", box_model().string(), "-o", link + ext, "-f", std::to_string(format)});
            EXPECT_EQ(result.exit_code, 0) << result.err;
            EXPECT_TRUE(is_file_of_kind(folder_ / (link + ext), S_IFLNK));
        }
        for (const std::string target : {"old", "new"}) {
            const fs::path written = folder_ / "real" / (target + ext);
            EXPECT_TRUE(is_file_of_kind(written, S_IFREG)) << written;
            EXPECT_GT(file_text(written).size(), 3u) << written;
        }
        // Names starting with ".tv-" are temporary files. The walk enters "real" as well, since a
        // temporary file may lie beside the link's target.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename().string().rfind(".tv-", 0), std::string::npos) << entry.path();
    }
}

// An output name as long as the file system allows is written, by every writer, with no
// temporary file left.
TEST_F(TrimbatchProgramTest, LongestOutputNamesAreWritten) {
    if (!fs::exists(box_model())) GTEST_SKIP() << box_model() << " is not installed";
    for (int format = 0; format < writer_count; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string ext = extensions[format];
        // The lengths include the extension: 255 with ".fbx" is 251 letters and four more. 255 is
        // the usual Linux limit for one name, so a temporary name made by lengthening the output's
        // name could not be created.
        for (const size_t length : {249u, 255u}) {
            const std::string name = std::string(length - ext.size(), 'n') + ext;
            const process_result result = run({"-i", box_model().string(), "-o", name, "-f", std::to_string(format)});
            EXPECT_EQ(result.exit_code, 0) << result.err;
            EXPECT_TRUE(fs::is_regular_file(folder_ / name));
            fs::remove(folder_ / name);
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().rfind(".tv-", 0), std::string::npos) << entry.path();
}

// A percentage file that never ends fails the run before any scene is loaded; one that cannot
// be used says so, line by line, and the run goes on unreduced with exit code 0.
TEST_F(TrimbatchProgramTest, PercentageFilesThatCannotBeUsedSaySo) {
    if (!fs::exists(box_model())) GTEST_SKIP() << box_model() << " is not installed";
    // The device delivers bytes without end and never a line feed, so reading has to stop at a
    // byte limit, not at the end of a line or file.
    const process_result endless = run({"-i", box_model().string(), "-c", "/dev/zero", "-o", "out.fbx"});
    EXPECT_EQ(endless.exit_code, 1);
    EXPECT_EQ(endless.err, "/dev/zero holds more than " + std::to_string(max_percentage_file_bytes) +
                               " bytes\nLoad config file failed: /dev/zero\n");
    EXPECT_FALSE(fs::exists(folder_ / "out.fbx"));

    std::ofstream(folder_ / "empty.txt").close();
    // Twelve bytes with a zero among them, hence the length. The four unprintable bytes of the
    // first line are shown as one question mark each.
    std::ofstream(folder_ / "binary.txt", std::ios::binary) << std::string("\x01\x02\0\x7f\nKaydara", 12);
    // These lines are well formed, so none is reported; they just match no body, and the empty
    // line between them passes silently.
    std::ofstream(folder_ / "nobody.txt") << "Nobody:20%\n\nSomebody:30%\n";
    fs::create_directory(folder_ / "folder.txt");
    // The second text is what comes before the closing notice that all these cases share.
    const std::pair<std::string, std::string> cases[] = {
        {"empty.txt", ""},
        {"binary.txt", "Config file line 1 cannot be read: ????\nConfig file line 2 cannot be read: Kaydara\n"},
        {"nobody.txt", ""},
        {"folder.txt", "Config file folder.txt could not be read to its end\n"},
    };
    for (const auto& [file, lines] : cases) {
        SCOPED_TRACE(file);
        const process_result result = run({"-i", box_model().string(), "-c", file, "-o", "out.fbx"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, lines + "Config file " + file + " names no mesh of the scene; nothing is reduced\n");
        EXPECT_TRUE(fs::exists(folder_ / "out.fbx"));
        // Removed so that the next case's check cannot be met by this case's output.
        fs::remove(folder_ / "out.fbx");
    }
}

namespace {

// A grid of n by n quads as a small ASCII scene.
std::string grid_scene(int n) {
    // Takes n of at least 1, as the closing commas are removed from both lists. For 300 it gives
    // 90601 vertices and 90000 quads.
    std::string vertices, indices;
    // Vertices go row by row, n + 1 to a row; the index formula below relies on this order. The
    // varying height keeps the grid from being flat.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            vertices += std::to_string(i) + "," + std::to_string(j) + "," + std::to_string((i * j) % 7) + ",";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // FBX marks the last corner of a polygon by storing -(index) - 1. With n = 300 the
            // first quad is 0, 1, 302 and 301, written as 0,1,302,-302.
            const int a = j * (n + 1) + i;
            indices += std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + n + 2) + "," +
                       std::to_string(-(a + n + 1) - 1) + ",";
        }
    vertices.pop_back();
    indices.pop_back();
    // The counts after the asterisks must equal the numbers written: three for each vertex and
    // four for each quad. The connections attach the geometry to the model and the model to the
    // scene's root, 0.
    return "; FBX 7.3.0 project file\nFBXHeaderExtension:  {\n\tFBXVersion: 7300\n}\nObjects:  {\n"
           "\tGeometry: 10, \"Geometry::grid\", \"Mesh\" {\n\t\tVertices: *" +
           std::to_string(3 * (n + 1) * (n + 1)) + " { a: " + vertices + " }\n\t\tPolygonVertexIndex: *" +
           std::to_string(4 * n * n) + " { a: " + indices +
           " }\n\t}\n\tModel: 20, \"Model::grid\", \"Mesh\" {\n\t}\n}\n"
           "Connections:  {\n\tC: \"OO\",10,20\n\tC: \"OO\",20,0\n}\n";
}

} // namespace

// Memory running out while loading or reducing ends the run with a message and exit code 1,
// and nothing is written. (The address space is bounded for the child, which a sanitizer's
// shadow memory would not fit in.)
TEST_F(TrimbatchProgramTest, RunningOutOfMemoryEndsWithOneAndWritesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "bounded address space and the address sanitizer do not go together";
#endif
    std::ofstream(folder_ / "grid.fbx") << grid_scene(300);
    // Two bounds, so that memory runs out at different points of the same run; the smaller is
    // 40,960,000 bytes.
    for (const rlim_t kilobytes : {40000, 90000}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " KB");
        // Forked by hand and not through run, since posix_spawn has no setting for resource
        // limits. The limit is set in the child alone and stays in force across execv.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // From here to execv the child makes only plain system calls. It leaves by _exit, so
            // the test framework's buffers and exit handlers do not run a second time; 127 then
            // fails the check for exit code 1.
            const rlimit limit{kilobytes * 1024, kilobytes * 1024};
            ::setrlimit(RLIMIT_AS, &limit);
            if (::chdir(folder_.c_str()) != 0) ::_exit(127);
            const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            const char* argv[] = {"trimbatch", "-i", "grid.fbx", "-o", "out.fbx", "-t", "50%", nullptr};
            ::execv(TRIMBATCH_PROGRAM, const_cast<char**>(argv));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string err = file_text(folder_ / "stderr.txt");
        // An allocation failure that nobody catches ends the process by abort, which is a signal
        // and fails here; the exit status means something only after this check.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << err;
        EXPECT_EQ(WEXITSTATUS(status), 1) << err;
        // The first letter is left out so that the message may begin with a capital or not.
        EXPECT_NE(err.find("ut of memory"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(fs::exists(folder_ / "out.fbx"));
    }
}

namespace {

// Triangles per node name as the Open Asset Import Library reads the file; false when it cannot.
bool assimp_triangles(const fs::path& path, std::map<std::string, int>& triangles) {
    // The importer owns the scene and frees it on return, so only names and counts leave this
    // function. The counts are added to what the map holds, so pass an empty one.
    Assimp::Importer importer;
    // With flags 0 nothing is triangulated on reading, so a face counts as one triangle only
    // because the file holds triangles.
    const aiScene* scene = importer.ReadFile(path.string(), 0);
    if (!scene || !scene->mRootNode) return false;
    // A stack of nodes still to visit; the order does not matter, because nodes of the same name
    // are summed and a mesh used by two nodes counts for both.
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
    // Loads into the one engine of the process, so let one object go before making the next. After
    // a failed load there are no bodies: check loaded() before calling bodies() or triangles().
    explicit Loaded_Scene(const batch_settings& settings) {
        quorin::engine* e = quorin::engine::instance();
        loaded_ = e->load_scene(settings.input_file);
        if (!loaded_) return;
        bodies_ = std::make_unique<scene_bodies>(e->m_scene->bodies);
        // Measured at full detail before a test reduces anything; it is the base for the deviation
        // search and its check.
        full_area_ = optimize_and_measure(settings, *bodies_);
    }
    // Also runs after a failed load, where deleting a null pointer does nothing. The pointers are
    // reset because the engine outlives this object and the next load meets them.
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
        // Summed by name just as assimp_triangles does, so that the two maps can be compared
        // directly.
        std::map<std::string, int> out;
        for (int i = 0; i < bodies_->count(); ++i) {
            const int t = triangle_term(bodies_->current_ints(i), bodies_->block_count(i));
            if (t > 0) out[bodies_->name(i)] += t;
        }
        return out;
    }

  private:
    bool loaded_ = false;
    // Held by pointer because it can be built only once the scene is loaded.
    std::unique_ptr<scene_bodies> bodies_;
    double full_area_ = 0.0;
};

// Real scenes for the end-to-end runs: a scene of many bodies, and a skinned, animated one.
std::vector<std::string> real_scenes() {
    // Models that are not installed are left out, so the list may be empty; the tests then skip.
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
        // The same arguments are parsed here too, so the test's own reduction starts from the
        // settings the program works with.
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
        // The program runs in the test's folder but this process does not, so the output has to be
        // given as a full path.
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
            // Loaded afresh from the input and not from the program's output, so the two
            // reductions are made independently.
            Loaded_Scene here(settings);
            ASSERT_TRUE(here.loaded());
            // The search leaves the bodies at the levels it ends on, and the totals below are read
            // from those.
            const search_result result = triangle_search(here.bodies(), target);
            const int reached = current_triangle_total(here.bodies());
            // For 300 this accepts 299 to 301; a result further off is accepted only when all
            // thirty tries were used up.
            EXPECT_TRUE(std::abs(reached - target) <= 1 || result.iterations == 30) << reached;
            // Compared body by body, since equal totals could hide triangles taken from the wrong
            // body.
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
        // Has to be written before run_and_read, which parses the percentages from it. Names that
        // a scene does not have are simply not met in the loop below.
        std::ofstream(folder_ / "percent.txt") << "Kopf:20%\r\nBrust:50%\r\nSkin:30%\r\n";
        std::map<std::string, int> written;
        const batch_settings settings =
            run_and_read({"-i", model, "-o", out, "-c", (folder_ / "percent.txt").string()}, written);
        Loaded_Scene here(settings);
        ASSERT_TRUE(here.loaded());
        // Taken before the reduction, because triangles() reports the levels the bodies have at
        // the moment.
        const std::map<std::string, int> full = here.triangles();
        reduce_per_mesh(here.bodies(), settings.percentages);
        const std::map<std::string, int> reduced = here.triangles();
        EXPECT_EQ(written, reduced);
        // A body reduced to nothing is missing from the map and counts as 0. For a body the file
        // does not name, a missing entry makes at() throw and so fails the test.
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
        // The base is the area at full detail, the same one the loss is worked out from below.
        const search_result result = deviation_search(here.bodies(), here.full_area(), 3.0f);
        EXPECT_EQ(written, here.triangles());
        // The area left is summed anew by reducing each body to the percentage found, so the check
        // does not rest on the search's own figure.
        double area = 0.0;
        for (int i = 0; i < here.bodies().count(); ++i)
            area += here.bodies().reduce(i, result.percentage);
        // The loss in percent: a full area of 200 with 194 left gives 3. From 2.9 to 3.1 passes,
        // anything else only after thirty tries.
        const double lost = 100.0 * (here.full_area() - area) / here.full_area();
        EXPECT_TRUE(std::abs(lost - 3.0) <= 0.1 || result.iterations == 30) << lost;
    }
}

} // namespace
