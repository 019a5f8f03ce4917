// FBX 6.1 files, binary and ASCII, read back by our reader hold what the FBX 7.3 file of the
// same scene holds: the node tree and transforms, meshes with their layer elements, materials
// and textures, skins, blend shapes, bind poses and the animation of every stack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "written_scene.h"

namespace fs = std::filesystem;
using namespace writer_test;

namespace {

// Five significant digits, so that rounding differences between two files mostly print alike:
// 0.123456 becomes 0.12346. Anything under 1e-9 in size prints as 0, which also keeps "-0" and
// noise such as -1e-12 out of the text.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.5g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buffer;
}

std::string matrix_text(const FbxAMatrix& m) {
    std::string out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out += number(m.Get(r, c)) + " ";
    return out;
}

// Writes counts and weighted sums instead of whole arrays, which keeps a failed comparison
// readable. The corner indices are written in full, so a change in the numbering of the points or
// in the winding of a polygon shows.
void describe_mesh(const FbxMesh& mesh, std::ostream& out) {
    out << " mesh " << mesh.GetControlPointsCount() << " points " << mesh.GetPolygonCount() << " polygons\n";
    double sum = 0;
    // The factors 1, 2 and 3 make swapped axes visible: (1, 0, 0) adds 1 and (0, 1, 0) adds 2,
    // where a plain sum would be the same for both.
    for (const FbxVector4& p : mesh.control_points())
        sum += p[0] + 2 * p[1] + 3 * p[2];
    out << "  points " << number(sum) << "\n  corners";
    for (int v : mesh.polygon_vertices())
        out << ' ' << v;
    out << "\n  normals " << mesh.GetElementNormalCount() << " uvs " << mesh.GetElementUVCount() << " colors "
        << mesh.GetElementVertexColorCount() << " materials " << mesh.GetElementMaterialCount() << "\n";
    for (int i = 0; i < mesh.GetElementUVCount(); ++i) {
        const FbxLayerElementUV* uv = mesh.GetElementUV(i);
        double s = 0;
        for (const FbxVector2& t : uv->GetDirectArray().items())
            s += t[0] + 2 * t[1];
        out << "  uv " << uv->GetName() << ' ' << uv->GetMappingMode() << ' ' << number(s) << "\n";
    }
    for (int d = 0; d < mesh.GetDeformerCount(FbxDeformer::eSkin); ++d) {
        const auto* skin = static_cast<const FbxSkin*>(mesh.GetDeformer(d, FbxDeformer::eSkin));
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            const FbxCluster* cl = skin->GetCluster(c);
            double w = 0;
            // The index counts from 1 here, or a weight on point 0 would vanish from the sum: 0.5
            // on point 0 and 0.5 on point 3 give 0.5 + 2 = 2.5.
            for (size_t i = 0; i < cl->indices.size(); ++i)
                w += cl->weights[i] * (cl->indices[i] + 1);
            out << "  cluster " << (cl->GetLink() ? cl->GetLink()->GetName() : "-") << ' '
                << cl->indices.size() << ' ' << number(w) << "\n   " << matrix_text(cl->transform) << "\n   "
                << matrix_text(cl->transform_link) << "\n";
        }
    }
    for (int d = 0; d < mesh.GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        const auto* blend = static_cast<const FbxBlendShape*>(mesh.GetDeformer(d, FbxDeformer::eBlendShape));
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
            const FbxBlendShapeChannel* ch = blend->GetBlendShapeChannel(c);
            // The last target stands for the channel, so a channel must have at least one.
            const FbxShape* shape = ch->GetTargetShape(ch->GetTargetShapeCount() - 1);
            double s = 0;
            for (const FbxVector4& p : shape->control_points())
                s += p[0] + 2 * p[1] + 3 * p[2];
            // The weight at rest is not compared: our reader takes it from the take only.
            out << "  channel " << ch->GetName() << ' ' << number(s) << "\n";
        }
    }
}

// Everything the two files must agree on, as text; animated values at a few times of each stack.
std::string describe(FbxScene* scene) {
    // The result is compared as one string, so the order of nodes, materials, poses and stacks has
    // to agree as well as their values.
    std::ostringstream out;
    FbxGlobalSettings& gs = scene->GetGlobalSettings();
    int sign = 0;
    // GetUpVector sets `sign` through its argument, and the next `<<` prints it. This relies on
    // C++17, which evaluates a chain of `<<` from left to right.
    out << "up " << gs.GetAxisSystem().GetUpVector(sign) << sign << " unit "
        << number(gs.GetSystemUnit().GetScaleFactor()) << " time " << gs.GetTimeMode() << "\n";
    std::vector<FbxNode*> nodes;
    // The root gets no entry of its own but still shows by name as the parent of the top nodes.
    // The list is used again below to sample the stacks.
    for (int i = 0; i < scene->GetNodeCount(); ++i)
        if (scene->GetNode(i) != scene->GetRootNode()) nodes.push_back(scene->GetNode(i));
    for (FbxNode* node : nodes) {
        const FbxNodeAttribute* a = node->GetNodeAttribute();
        // A node without an attribute prints type -1. This matrix is taken before the loop over
        // the stacks changes the current one.
        out << "node " << node->GetName() << " in " << (node->GetParent() ? node->GetParent()->GetName() : "-") << " type "
            << (a ? a->GetAttributeType() : -1) << "\n " << matrix_text(node->EvaluateGlobalTransform())
            << "\n";
        for (int m = 0; m < node->GetMaterialCount(); ++m) {
            const FbxSurfaceMaterial* material = node->GetMaterial(m);
            FbxProperty diffuse = material->FindProperty(FbxSurfaceMaterial::sDiffuse);
            // The first diffuse texture is the one compared, by file name; "-" stands for none.
            const FbxFileTexture* t = diffuse.IsValid() ? diffuse.GetSrcObject<FbxFileTexture>(0) : nullptr;
            out << " material " << material->GetName() << ' ' << material->GetShadingModel().Buffer() << ' '
                << (t ? t->file_name : "-") << "\n";
        }
        if (const FbxMesh* mesh = node->GetMesh()) describe_mesh(*mesh, out);
    }
    for (int p = 0; p < scene->GetPoseCount(); ++p) {
        FbxPose* pose = scene->GetPose(p);
        out << "pose " << pose->GetName() << ' ' << pose->IsBindPose() << "\n";
        for (int i = 0; i < pose->GetCount(); ++i) {
            if (pose->GetNode(i) == scene->GetRootNode()) continue; // 6.1 files have no model of the root
            FbxAMatrix m;
            // Copied element by element because matrix_text takes an FbxAMatrix.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    m[r][c] = pose->GetMatrix(i).Get(r, c);
            out << " " << pose->GetNode(i)->GetName() << ' ' << matrix_text(m) << "\n";
        }
    }
    for (int s = 0; s < scene->GetSrcObjectCount<FbxAnimStack>(); ++s) {
        FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(s);
        // Must come before the sampling below, which evaluates the current stack. The scene is
        // left on its last stack afterwards.
        scene->SetCurrentAnimationStack(stack);
        const FbxTimeSpan span = stack->GetLocalTimeSpan();
        // Start and stop are printed as whole ticks, not through number(), so they must match
        // exactly.
        out << "stack " << stack->GetName() << ' ' << span.GetStart().Get() << ' ' << span.GetStop().Get()
            << "\n";
        for (int k = 0; k <= 4; ++k) {
            // Five times from start to stop. The division is done in whole ticks before the
            // multiplication, so a span of 103 gives 0, 25, 50, 75 and 100, the last a little
            // before the stop. Equal spans give equal times in both files.
            const FbxTime t(span.GetStart().Get() + (span.GetStop().Get() - span.GetStart().Get()) / 4 * k);
            for (FbxNode* node : nodes)
                out << ' ' << matrix_text(node->EvaluateGlobalTransform(t)) << "\n";
            for (int c = 0; c < scene->GetSrcObjectCount<FbxBlendShapeChannel>(); ++c)
                out << ' '
                    << number(scene->GetSrcObject<FbxBlendShapeChannel>(c)->DeformPercent.EvaluateValue(t));
            out << "\n";
        }
    }
    return out.str();
}

// Reads up to the first newline byte, also in a binary file; the result is empty if the file can't
// be opened.
std::string first_line(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(Fbx6WriterTest, BinaryAndAsciiHoldWhatTheFbx73FileHolds) {
    std::vector<std::string> scenes = real_scenes();
    for (const char* extra :
         {"max_transformed_skin_6100_binary.fbx", "maya_blend_shape_cube_6100_ascii.fbx"}) {
        // These join the real scenes where they are installed and are left out quietly where they
        // are not.
        const fs::path p = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / extra;
        if (fs::exists(p)) scenes.push_back(p.string());
    }
    if (scenes.empty()) GTEST_SKIP() << "no real scenes installed";
    const std::string folder = test_folder();
    for (const std::string& model : scenes) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(load(model));
        std::string error;
        // All three files are saved from the same load, so a difference between the descriptions
        // comes from writing or reading back, not from loading the input twice.
        ASSERT_TRUE(save(folder + "/v7.fbx", "FBX binary (*.fbx)", error)) << error;
        read_back v7(folder + "/v7.fbx");
        ASSERT_TRUE(v7.scene) << v7.error;
        const std::string expected = describe(v7.scene);
        for (const char* writer : {"FBX 6.0 binary (*.fbx)", "FBX 6.0 ascii (*.fbx)"}) {
            SCOPED_TRACE(writer);
            // Both 6.x writers use this path, the second replacing the file of the first, which
            // has been read and compared by then.
            const std::string path = folder + "/v6.fbx";
            ASSERT_TRUE(save(path, writer, error)) << error;
            const bool ascii = std::string(writer).find("ascii") != std::string::npos;
            // The lengths are those of the expected texts, 17 and 18 characters. The writers are
            // listed as 6.0, while the ASCII header says 6.1.0.
            EXPECT_EQ(first_line(path).substr(0, ascii ? 17 : 18),
                      ascii ? "; FBX 6.1.0 proje" : "Kaydara FBX Binary");
            read_back v6(path);
            ASSERT_TRUE(v6.scene) << v6.error;
            // A scene alone is not enough: the reader must also have left no error text.
            EXPECT_TRUE(v6.scene->GetRootNode() && v6.error.empty());
            EXPECT_EQ(describe(v6.scene), expected);
        }
    }
    close();
    fs::remove_all(folder);
}

} // namespace

namespace {

// 6.1 files connect objects by name: names the scene holds twice, and the name of the file's
// own root, are made unique, and every node keeps its own mesh and material.
TEST(Fbx6WriterTest, DuplicateNamesAreMadeUnique) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "twins");
    for (const char* name : {"twin", "twin", "Scene"}) {
        FbxNode* node = FbxNode::Create(scene, name);
        scene->GetRootNode()->AddChild(node);
        FbxMesh* mesh = FbxMesh::Create(scene, name);
        // Counted after AddChild, so the nodes get 1, 2 and 3 triangles. The count tells later
        // whose mesh a node came back with, since names can't.
        const int triangles = scene->GetRootNode()->GetChildCount();
        mesh->InitControlPoints(3);
        // The triangles all use the same three points; their number is what matters, not their
        // shape.
        for (int t = 0; t < triangles; ++t) {
            mesh->BeginPolygon();
            for (int k = 0; k < 3; ++k)
                mesh->AddPolygon(k);
            mesh->EndPolygon();
        }
        node->SetNodeAttribute(mesh);
        // The first material differs by node ("1 paint", "2 paint", "3 paint") and shows mix-ups;
        // the second has the same name on all three and has to be made unique.
        node->AddMaterial(FbxSurfaceLambert::Create(scene, (std::to_string(triangles) + " paint").c_str()));
        node->AddMaterial(FbxSurfaceLambert::Create(scene, "shared name"));
    }
    const std::string folder = test_folder();
    // One scene is exported twice, and the second pass expects the same names as the first.
    for (const char* writer : {"FBX 6.0 ascii (*.fbx)", "FBX 6.0 binary (*.fbx)"}) {
        SCOPED_TRACE(writer);
        const std::string path = folder + "/twins.fbx";
        FbxExporter* exporter = FbxExporter::Create(manager, "");
        const int id = manager->GetIOPluginRegistry()->FindWriterIDByDescription(writer);
        ASSERT_TRUE(exporter->Initialize(path.c_str(), id, manager->GetIOSettings()) &&
                    exporter->Export(scene))
            << exporter->GetStatus().GetErrorString();
        exporter->Destroy();
        read_back file(path);
        ASSERT_TRUE(file.scene) << file.error;
        EXPECT_TRUE(file.error.empty());
        FbxNode* root = file.scene->GetRootNode();
        ASSERT_EQ(root->GetChildCount(), 3);
        // The first "twin" keeps its name and the second gets a suffix. "Scene" occurs once among
        // the nodes but gets one too, as it meets the name of the file's root.
        const char* names[] = {"twin", "twin 1", "Scene 1"};
        for (int i = 0; i < 3; ++i) {
            FbxNode* node = root->GetChild(i);
            EXPECT_STREQ(node->GetName(), names[i]);
            ASSERT_NE(node->GetMesh(), nullptr);
            EXPECT_EQ(node->GetMesh()->GetPolygonCount(), i + 1);
            ASSERT_EQ(node->GetMaterialCount(), 2);
            EXPECT_EQ(std::string(node->GetMaterial(0)->GetName()), std::to_string(i + 1) + " paint");
            // `rfind` at position 0 tests for a prefix, so any suffix that makes the name unique
            // is accepted.
            EXPECT_EQ(std::string(node->GetMaterial(1)->GetName()).rfind("shared name", 0), 0u);
        }
    }
    // Destroying the manager also frees the scene and the objects created in it.
    manager->Destroy();
    fs::remove_all(folder);
}

} // namespace
