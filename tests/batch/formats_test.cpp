// trimbatch end to end across formats: real scenes of every input format reduced and written in
// every output format (-f 0 to 6), each output read back with the triangles of the same run made
// in-process: FBX by our reader, Collada, OBJ and DXF by the Open Asset Import Library; then
// each output is the program's input once more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "command_line.h"
#include "engine.h"
#include "fbxsdk.h"
#include "scene_bodies.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libassimp.so\n";
}

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program run in `folder` with the arguments; its exit code, its error stream in `err`.
int run_trimbatch(const fs::path& folder, const std::vector<std::string>& arguments, std::string& err) {
    std::vector<char*> argv = {const_cast<char*>("trimbatch")};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const fs::path err_file = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TRIMBATCH_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(err_file);
    err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(err_file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Triangles of a written file: FBX by our reader, the others by the Open Asset Import Library;
// -1 when the file cannot be read.
int triangles_in(const std::string& path, bool fbx) {
    if (!fbx) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene || !scene->mRootNode) return -1;
        int triangles = 0;
        std::vector<const aiNode*> nodes{scene->mRootNode};
        while (!nodes.empty()) {
            const aiNode* node = nodes.back();
            nodes.pop_back();
            for (unsigned m = 0; m < node->mNumMeshes; ++m)
                triangles += static_cast<int>(scene->mMeshes[node->mMeshes[m]]->mNumFaces);
            nodes.insert(nodes.end(), node->mChildren, node->mChildren + node->mNumChildren);
        }
        return triangles;
    }
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "read back");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    int triangles = -1;
    if (importer->Initialize(path.c_str(), -1) && importer->Import(scene)) {
        triangles = 0;
        for (int i = 0; i < scene->GetSrcObjectCount<FbxMesh>(); ++i) {
            const FbxMesh* mesh = scene->GetSrcObject<FbxMesh>(i);
            for (int p = 0; p < mesh->GetPolygonCount(); ++p)
                triangles += mesh->GetPolygonSize(p) - 2;
        }
    }
    importer->Destroy();
    manager->Destroy();
    return triangles;
}

// The triangles the run leaves: the scene loaded, optimised and reduced in this process.
int reduced_triangles(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"trimbatch"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    batch_settings settings;
    std::ostringstream err;
    EXPECT_FALSE(read_command_line(static_cast<int>(argv.size()), argv.data(), settings, err)) << err.str();
    quorin::engine* e = quorin::engine::instance();
    if (!e->load_scene(settings.input_file)) return -1;
    scene_bodies bodies(e->m_scene->bodies);
    optimize_and_measure(settings, bodies);
    reduce_all(bodies, settings.fixed_percentage);
    const int triangles = current_triangle_total(bodies);
    delete e->m_animation;
    e->m_animation = nullptr;
    delete e->m_scene;
    e->m_scene = nullptr;
    return triangles;
}

// A real scene of every input format the program reads.
std::vector<std::string> input_scenes() {
    const fs::path assimp(TRIMVIEW_ASSIMP_MODELS), shared(TRIMVIEW_SHARED_MODELS);
    std::vector<std::string> out;
    for (const fs::path& p :
         {assimp / "FBX" / "spider.fbx", shared / "fbx" / "blender_279_sausage_7400_binary.fbx",
          shared / "fbx" / "maya_blend_shape_cube_6100_ascii.fbx", assimp / "Collada" / "duck.dae",
          assimp / "OBJ" / "spider.obj", assimp / "3DS" / "test1.3ds", assimp / "DXF" / "PinkEggFromLW.dxf"})
        if (fs::exists(p)) out.push_back(p.string());
    return out;
}

TEST(TrimbatchFormatsTest, EveryInputFormatToEveryOutputFormatReadsBack) {
    const std::vector<std::string> inputs = input_scenes();
    if (inputs.empty()) GTEST_SKIP() << "no real scenes installed";
    const fs::path folder = fs::temp_directory_path() / ("trimbatch-formats-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const struct {
        const char* extension;
        bool fbx;
    } outputs[] = {{".fbx", true}, {".fbx", true},  {".dae", false}, {".fbx", true},
                   {".fbx", true}, {".obj", false}, {".dxf", false}};
    for (const std::string& input : inputs) {
        const int expected = reduced_triangles({"-i", input, "-o", "out.fbx", "-t", "40%"});
        ASSERT_GT(expected, 0) << input;
        for (int format = 0; format < 7; ++format) {
            SCOPED_TRACE(input + " -f " + std::to_string(format));
            const std::string out =
                (folder / ("out" + std::to_string(format) + outputs[format].extension)).string();
            std::string err;
            const int code = run_trimbatch(
                folder, {"-i", input, "-o", out, "-f", std::to_string(format), "-t", "40%"}, err);
            EXPECT_EQ(code, 0) << err;
            EXPECT_EQ(err, "");
            // Debian's Open Asset Import Library cannot read Collada morph controllers.
            if (format == 2 && input.find("blend_shape") != std::string::npos) continue;
            EXPECT_EQ(triangles_in(out, outputs[format].fbx), expected);
            // What the program writes it reads again: kept whole, the same triangles come out.
            const std::string again = (folder / "again.fbx").string();
            EXPECT_EQ(run_trimbatch(folder, {"-i", out, "-o", again, "-t", "100%"}, err), 0) << err;
            EXPECT_EQ(err, "");
            EXPECT_EQ(triangles_in(again, true), expected);
        }
    }
    fs::remove_all(folder);
}

} // namespace
