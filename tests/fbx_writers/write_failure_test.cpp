// Failed writes: every writer reports the reason through the exporter's status and leaves no
// file behind, not even a temporary one or the other file of a pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/format_writers.h"
#include "written_scene.h"

namespace fs = std::filesystem;
using namespace writer_test;

namespace {

// These strings are lookup keys: save() passes them to FindWriterIDByDescription, so they have to
// match the registered descriptions exactly.
const char* const writers[] = {"Collada DAE (*.dae)", "Alias OBJ (*.obj)", "AutoCAD DXF (*.dxf)",
                               "FBX 6.0 binary (*.fbx)", "FBX 6.0 ascii (*.fbx)"};

// Lists folders as well as files, relative to the given folder. Directory iteration has no fixed
// order, so the names are sorted to let tests compare the result with a literal list.
std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A scene of one triangle with a material, made through the layer.
struct Triangle_Scene {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "triangle");
    Triangle_Scene() {
        FbxNode* node = FbxNode::Create(scene, "tri");
        scene->GetRootNode()->AddChild(node);
        FbxMesh* mesh = FbxMesh::Create(scene, "tri");
        // Only points 1 and 2 are set below; point 0 keeps the value that InitControlPoints gives
        // it.
        mesh->InitControlPoints(3);
        mesh->SetControlPointAt(FbxVector4(1, 0, 0), 1);
        mesh->SetControlPointAt(FbxVector4(0, 1, 0), 2);
        mesh->BeginPolygon();
        for (int k = 0; k < 3; ++k)
            mesh->AddPolygon(k);
        mesh->EndPolygon();
        FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
        // With eAllSame a single index serves the whole mesh. The 0 added next refers to the first
        // material on the node, which is the "paint" material added after the mesh is attached.
        materials->SetMappingMode(FbxLayerElement::eAllSame);
        materials->GetIndexArray().Add(0);
        node->SetNodeAttribute(mesh);
        node->AddMaterial(FbxSurfacePhong::Create(scene, "paint"));
    }
    ~Triangle_Scene() { manager->Destroy(); }
    // Exports with the writer; false with the status's reason.
    bool save(const std::string& path, const char* writer, std::string& reason) {
        FbxExporter* exporter = FbxExporter::Create(manager, "");
        const int id = manager->GetIOPluginRegistry()->FindWriterIDByDescription(writer);
        // Export runs only if Initialize succeeded, so a failure at either step ends up as false,
        // and the reason is read from the same status.
        const bool ok =
            exporter->Initialize(path.c_str(), id, manager->GetIOSettings()) && exporter->Export(scene);
        // The text is copied into the caller's string before the exporter that holds the status is
        // destroyed.
        reason = exporter->GetStatus().GetErrorString();
        exporter->Destroy();
        return ok;
    }
};

// Two bad targets are tried with each writer, a path in a folder that does not exist and a path
// that is itself a folder, followed by a good one.
TEST(WriteFailureTest, EveryWriterFailsWithAReasonAndLeavesNothing) {
    const std::string folder = test_folder();
    for (const char* writer : writers) {
        SCOPED_TRACE(writer);
        Triangle_Scene t;
        std::string reason;
        EXPECT_FALSE(t.save(folder + "/no-such-folder/out.x", writer, reason));
        EXPECT_NE(reason.find("does not exist"), std::string::npos) << reason;
        fs::create_directory(folder + "/taken");
        EXPECT_FALSE(t.save(folder + "/taken", writer, reason));
        EXPECT_NE(reason.find("is a folder"), std::string::npos) << reason;
        // The listing covers both failed attempts: anything besides the folder made by the test
        // itself would be a leftover.
        EXPECT_EQ(files_in(folder), std::vector<std::string>{"taken"});
        fs::remove(folder + "/taken");
        // Writing the same scene to a usable path shows that the earlier failures came from the
        // paths and not from the scene or the writer.
        EXPECT_TRUE(t.save(folder + "/out.x", writer, reason)) << reason;
        // A writer may leave more than one file, as OBJ does with its MTL, so the whole folder is
        // emptied before the next writer's listing is compared.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    fs::remove_all(folder);
}

// The MTL beside the OBJ cannot be written: neither file appears.
TEST(WriteFailureTest, ObjWithoutItsMtlIsNotWritten) {
    const std::string folder = test_folder();
    // A folder that already has the MTL's name blocks that file while leaving the path of the OBJ
    // free.
    fs::create_directory(folder + "/out.mtl");
    Triangle_Scene t;
    std::string reason;
    EXPECT_FALSE(t.save(folder + "/out.obj", "Alias OBJ (*.obj)", reason));
    EXPECT_NE(reason.find("out.mtl"), std::string::npos) << reason;
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"out.mtl"});
    fs::remove(folder + "/out.mtl");
    // Once the obstacle is gone the same scene object saves properly, so a failed export must not
    // spoil it for a later one.
    EXPECT_TRUE(t.save(folder + "/out.obj", "Alias OBJ (*.obj)", reason)) << reason;
    EXPECT_EQ(files_in(folder), (std::vector<std::string>{"out.mtl", "out.obj"}));
    std::ifstream obj(folder + "/out.obj");
    const std::string text((std::istreambuf_iterator<char>(obj)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("mtllib out.mtl\n"), std::string::npos) << text;
    EXPECT_NE(text.find("usemtl paint\n"), std::string::npos) << text;
    fs::remove_all(folder);
}

TEST(WriteFailureTest, FilesOfAPairAppearTogetherOrNotAtAll) {
    const std::string folder = test_folder();
    std::string error;
    // The first path is writable and only the second lacks its folder, so first.txt would remain
    // if the files were put in place one by one without undoing.
    EXPECT_FALSE(fbx_format_writers::write_files(
        {{folder + "/first.txt", "one"}, {folder + "/missing/second.txt", "two"}}, error));
    EXPECT_NE(error.find("second.txt"), std::string::npos) << error;
    EXPECT_TRUE(files_in(folder).empty());
    EXPECT_TRUE(fbx_format_writers::write_files(
        {{folder + "/first.txt", "one"}, {folder + "/second.txt", "two"}}, error))
        << error;
    EXPECT_EQ(files_in(folder), (std::vector<std::string>{"first.txt", "second.txt"}));
    fs::remove_all(folder);
}

} // namespace
