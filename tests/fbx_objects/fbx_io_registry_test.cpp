// The reader and writer registry, reader detection by content, and the importer's and
// exporter's failures and progress.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fbxsdk.h"
#include "temp_path.h"

namespace {

// Exercises the registry of file formats and the importer and exporter that pick from it: which
// writers there are, which reader a file's content selects, how failures are reported and what the
// export options leave out. Each test gets its own manager with IO settings, so an option changed
// in one does not reach another. The export tests build a scene in memory, write it, import the
// file into a new scene and count what arrived. Importers and exporters are destroyed before the
// result is examined, while scenes may stay until the manager goes.
class io_test : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = FbxManager::Create();
        manager->SetIOSettings(FbxIOSettings::Create(manager, "IOSRoot"));
        registry = manager->GetIOPluginRegistry();
    }
    void TearDown() override { manager->Destroy(); }
    FbxManager* manager = nullptr;
    FbxIOPluginRegistry* registry = nullptr;
};

TEST_F(io_test, SevenWritersInTheirOrder) {
    // A writer's place in this list is its id, and callers pass it as a bare number: the tests
    // below give Initialize 0 for binary and 1 for ASCII, so a changed order would write another
    // format.
    const char* expected[] = {"FBX binary (*.fbx)",     "FBX ascii (*.fbx)",     "Collada DAE (*.dae)",
                              "FBX 6.0 binary (*.fbx)", "FBX 6.0 ascii (*.fbx)", "Alias OBJ (*.obj)",
                              "AutoCAD DXF (*.dxf)"};
    ASSERT_EQ(registry->GetWriterFormatCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(registry->GetWriterFormatDescription(i), expected[i]);
        EXPECT_EQ(registry->FindWriterIDByDescription(expected[i]), i);
        // Find gives the position of the match, so 0 means that the description starts with "FBX",
        // which holds for four of the seven.
        EXPECT_EQ(registry->WriterIsFBX(i), FbxString(expected[i]).Find("FBX") == 0);
    }
    // Descriptions are matched with their case; an unknown one gives -1.
    EXPECT_EQ(registry->FindWriterIDByDescription("fbx binary (*.fbx)"), -1);
    EXPECT_EQ(registry->GetNativeWriterFormat(), 0);
    // Readers are numbered apart from the writers, so only the reader's presence is checked, not
    // its id.
    EXPECT_GE(registry->FindReaderIDByDescription("FBX binary (*.fbx)"), 0);
}

TEST_F(io_test, ReaderDetectedFromContent) {
    // The binary samples are built with an explicit length because they contain zero bytes: from
    // the bare literal, the first string would end after 20 characters instead of 23.
    struct {
        std::string bytes;
        const char* reader;
    } cases[] = {
        {std::string("Kaydara FBX Binary  \0\x1a\0", 23), "FBX binary (*.fbx)"},
        {"; FBX 7.3.0 project file\nFBXHeaderExtension:  {\n}\n", "FBX ascii (*.fbx)"},
        {"<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"x\" version=\"1.4.1\">", "Collada DAE (*.dae)"},
        {"# cube\nmtllib cube.mtl\nv 0 0 0\n", "Alias OBJ (*.obj)"},
        {"  0\nSECTION\n  2\nENTITIES\n", "AutoCAD DXF (*.dxf)"},
        {std::string("MM\x10\0\0\0\x02\0\x0a\0\0\0\x03\0\0\0", 16), "3D Studio 3DS (*.3ds)"},
    };
    // The extension belongs to none of the formats, so the content alone has to decide.
    std::string path = temp_path(".bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        // Opening truncates the file, so nothing of the previous case remains, and the temporary
        // stream closes it before detection starts.
        std::ofstream(path, std::ios::binary) << c.bytes;
        int id = -1;
        ASSERT_TRUE(registry->DetectReaderFileFormat(path.c_str(), id));
        EXPECT_STREQ(registry->GetReaderFormatDescription(id), c.reader);
    }
    std::ofstream(path, std::ios::binary) << "nothing a reader knows";
    // An arbitrary start value, to show that a failed detection leaves the caller's id as it was.
    int id = 42;
    EXPECT_FALSE(registry->DetectReaderFileFormat(path.c_str(), id));
    EXPECT_EQ(id, 42);
    EXPECT_FALSE(registry->DetectReaderFileFormat("/nonexistent/file.fbx", id));
    std::remove(path.c_str());
}

// Formats that arrive later are listed but refuse cleanly, saying why.
TEST_F(io_test, UnavailableReadersFailWithReason) {
    std::string path = temp_path(".dae");
    std::ofstream(path) << "<COLLADA>";
    FbxImporter* importer = FbxImporter::Create(manager, "");
    EXPECT_FALSE(importer->Initialize(path.c_str(), -1));
    // The message has to name the format, which shows that the file was recognised and then
    // refused, not merely found unreadable.
    EXPECT_NE(std::string(importer->GetStatus().GetErrorString()).find("Collada"), std::string::npos);
    importer->Destroy();
    std::remove(path.c_str());
}

TEST_F(io_test, ExporterRefusesUnwritablePlacesAndOtherVersions) {
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    EXPECT_TRUE(exporter->SetFileExportVersion("FBX201300", FbxSceneRenamer::eNone));
    EXPECT_FALSE(exporter->SetFileExportVersion("FBX201900"));
    EXPECT_FALSE(exporter->Initialize("/nonexistent/folder/out.fbx", 0, manager->GetIOSettings()));
    EXPECT_NE(std::string(exporter->GetStatus().GetErrorString()).find("does not exist"), std::string::npos);
    // After a failed Initialize the exporter has no target, and Export must report that by
    // returning false.
    EXPECT_FALSE(exporter->Export(FbxScene::Create(manager, "s")));
    // An existing folder is no valid target either.
    EXPECT_FALSE(exporter->Initialize(::testing::TempDir().c_str(), 0, manager->GetIOSettings()));
    exporter->Destroy();
}

// `args` is the pointer handed to SetProgressCallback, here a vector that must outlive the import.
// The percentages are kept in the order they arrive.
bool record_progress(void* args, float percentage, const char*) {
    static_cast<std::vector<float>*>(args)->push_back(percentage);
    return true;
}

// The import reports its percentage as it goes, ending at 100; options switched off in the
// IO settings leave their objects out of the file.
TEST_F(io_test, ImportReportsProgressAndExportHonoursSettings) {
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxNode* node = FbxNode::Create(scene, "node");
    scene->GetRootNode()->AddChild(node);
    node->AddMaterial(FbxSurfacePhong::Create(scene, "shiny"));
    FbxAnimStack::Create(scene, "take");
    // These are the manager's own settings, the same object that Initialize is given below.
    manager->GetIOSettings()->SetBoolProp("Export|AdvOptGrp|Fbx|Material", false);
    manager->GetIOSettings()->SetBoolProp("Export|AdvOptGrp|Fbx|Animation", false);
    std::string path = temp_path(".fbx");
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    ASSERT_TRUE(exporter->Initialize(path.c_str(), 1, manager->GetIOSettings()));
    ASSERT_TRUE(exporter->Export(scene)) << exporter->GetStatus().GetErrorString();
    exporter->Destroy();

    FbxScene* back = FbxScene::Create(manager, "back");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    std::vector<float> reports;
    // Set before Initialize, so that no report of the import can come before the callback is in
    // place.
    importer->SetProgressCallback(record_progress, &reports);
    ASSERT_TRUE(importer->Initialize(path.c_str(), -1));
    ASSERT_TRUE(importer->Import(back));
    importer->Destroy();
    // Has to stop the test, as back() on an empty vector is undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.back(), 100.0f);
    // The percentage may repeat but must not go back.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The node stays although its material was left out: an option removes its own kind of object,
    // not what that was attached to.
    ASSERT_EQ(back->GetRootNode()->GetChildCount(), 1);
    EXPECT_STREQ(back->GetRootNode()->GetChild(0)->GetName(), "node");
    EXPECT_EQ(back->GetSrcObjectCount<FbxSurfaceMaterial>(), 0);
    EXPECT_EQ(back->GetSrcObjectCount<FbxAnimStack>(), 0);
    std::remove(path.c_str());
}

// One export option off at a time leaves out its objects only; embedding keeps a video's
// content, which is left out otherwise while the image file it names exists.
TEST_F(io_test, ExportOptionsChooseWhatIsWritten) {
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxNode* node = FbxNode::Create(scene, "node");
    scene->GetRootNode()->AddChild(node);
    FbxMesh* mesh = FbxMesh::Create(scene, "mesh");
    node->SetNodeAttribute(mesh);
    mesh->InitControlPoints(3);
    mesh->BeginPolygon();
    for (int i : {0, 1, 2})
        mesh->AddPolygon(i);
    mesh->EndPolygon();
    FbxSurfacePhong* material = FbxSurfacePhong::Create(scene, "shiny");
    node->AddMaterial(material);
    FbxFileTexture* texture = FbxFileTexture::Create(scene, "wood");
    material->Diffuse.Set(FbxDouble3(1, 1, 1));
    material->FindProperty(FbxSurfaceMaterial::sDiffuse).ConnectSrcObject(texture);
    // A plain object stands for the video: the record name and subclass say what it is written as,
    // and the kept records supply its content.
    FbxObject* video = FbxObject::Create(scene, "wood");
    video->record_name = "Video";
    video->record_subclass = "Clip";
    const std::string image = temp_path(".png");
    // The file has to exist during the exports, since that is the condition for leaving the
    // content out. It is removed only after the last case.
    std::ofstream(image) << "bytes";
    video->kept_records.push_back({"Filename", {fbx_values::of_string(image)}, {}});
    video->kept_records.push_back({"Content", {fbx_values::of_string("bytes")}, {}});
    texture->ConnectSrcObject(video);
    FbxBlendShape* blend = FbxBlendShape::Create(scene, "blend");
    mesh->AddDeformer(blend);
    FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(scene, "lift");
    blend->AddBlendShapeChannel(channel);
    FbxShape* shape = FbxShape::Create(scene, "lift");
    shape->InitControlPoints(3);
    channel->AddTargetShape(shape);
    FbxAnimStack::Create(scene, "take");
    // Differs from the scale factor of 1 that a new scene has, so that the case without global
    // settings can be told from the others.
    scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::m);

    // Each row changes one option and names the counts expected after reading back. With materials
    // off, the texture still arrives though the material it was connected to does not; with global
    // settings off, the unit falls back from 100 to 1.
    struct {
        const char* option;
        bool value;
        int materials, textures, shapes, stacks, videos_with_content;
        double unit;
    } cases[] = {
        {"Export|AdvOptGrp|Fbx|Material", false, 0, 1, 1, 1, 0, 100},
        {"Export|AdvOptGrp|Fbx|Texture", false, 1, 0, 1, 1, 0, 100},
        {"Export|AdvOptGrp|Fbx|Shape", false, 1, 1, 0, 1, 0, 100},
        {"Export|AdvOptGrp|Fbx|Animation", false, 1, 1, 1, 0, 0, 100},
        {"Export|AdvOptGrp|Fbx|Global_Settings", false, 1, 1, 1, 1, 0, 1},
        {"Export|AdvOptGrp|Fbx|EMBEDDED", true, 1, 1, 1, 1, 1, 100},
    };
    std::string path = temp_path(".fbx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // New settings for each case, so that the option of the previous row does not stay
        // switched.
        FbxIOSettings* settings = FbxIOSettings::Create(manager, "IOSRoot");
        settings->SetBoolProp(c.option, c.value);
        FbxExporter* exporter = FbxExporter::Create(manager, "");
        ASSERT_TRUE(exporter->Initialize(path.c_str(), 1, settings) && exporter->Export(scene));
        exporter->Destroy();
        FbxScene* back = FbxScene::Create(manager, "back");
        FbxImporter* importer = FbxImporter::Create(manager, "");
        ASSERT_TRUE(importer->Initialize(path.c_str(), -1) && importer->Import(back));
        importer->Destroy();
        EXPECT_EQ(back->GetSrcObjectCount<FbxSurfaceMaterial>(), c.materials);
        EXPECT_EQ(back->GetSrcObjectCount<FbxFileTexture>(), c.textures);
        EXPECT_EQ(back->GetSrcObjectCount<FbxShape>(), c.shapes);
        EXPECT_EQ(back->GetSrcObjectCount<FbxAnimStack>(), c.stacks);
        // Counts the "Content" records kept on videos; the comparison adds 1 for each.
        int with_content = 0;
        for (FbxObject* o : back->objects())
            for (const fbx_io::record& r : o->kept_records)
                with_content += o->record_name == "Video" && r.name == "Content";
        EXPECT_EQ(with_content, c.videos_with_content);
        EXPECT_EQ(back->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), c.unit);
        // No option may cost the mesh, not even the one that removes its shapes.
        EXPECT_EQ(back->GetSrcObjectCount<FbxMesh>(), 1);
        back->Destroy(true);
    }
    std::remove(path.c_str());
    std::remove(image.c_str());
}

} // namespace
