// Collada, OBJ and DXF files of real scenes read back by the Open Asset Import Library: the
// nodes, triangles, materials, UV sets, bones, animations and world positions of the scene
// written, as far as each format holds them. The scene written is the same scene saved as
// FBX 7.3 and read by our reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <pugixml.hpp>

#include "written_scene.h"

namespace fs = std::filesystem;
using namespace writer_test;

namespace {

struct format {
    const char* writer;
    const char* extension;
    bool materials, bones, animations;
    int uv_sets;     // most UV sets the format holds
    double unit;     // what the library makes of one of our units
    bool input_unit; // written in the unit the scene was read in, not ours
};

const format formats[] = {
    {"Collada DAE (*.dae)", ".dae", true, true, true, 2, 0.01,
     false}, // the library applies the document's unit
    {"Alias OBJ (*.obj)", ".obj", true, false, false, 1, 1.0, true},
    {"AutoCAD DXF (*.dxf)", ".dxf", false, false, false, 0, 1.0, true},
};

// Debian's library cannot read Collada morph controllers at all: those scenes are checked by
// the document's structure instead.
bool has_blend_shapes(const std::string& path) {
    read_back file(path);
    return file.scene && file.scene->GetSrcObjectCount<FbxBlendShapeChannel>() > 0;
}

// Centimetres per unit of the scene the reference was saved from, before the load converted it.
double original_unit(const std::string& reference) {
    read_back file(reference);
    return file.scene ? file.scene->GetGlobalSettings().get_original_unit_scale() : 0.0;
}

void expect_same(const counts& ref, const counts& got, const format& f, double input_unit) {
    EXPECT_EQ(got.mesh_nodes, ref.mesh_nodes);
    EXPECT_EQ(got.triangles, ref.triangles);
    EXPECT_EQ(got.materials, f.materials ? ref.materials : std::set<std::string>());
    EXPECT_EQ(got.uv_sets, std::min(ref.uv_sets, f.uv_sets));
    EXPECT_EQ(got.bones, f.bones ? ref.bones : std::set<std::string>());
    EXPECT_EQ(got.animations, f.animations ? ref.animations : 0);
    EXPECT_EQ(got.animated_nodes, f.animations ? ref.animated_nodes_holders_folded : 0);
    const double unit = f.input_unit ? f.unit / input_unit : f.unit;
    EXPECT_NEAR(got.position_sum / unit, ref.position_sum, 1e-3 + 1e-5 * std::fabs(ref.position_sum));
}

TEST(FormatWritersTest, RealScenesReadBackByAnIndependentReader) {
    if (real_scenes().empty()) GTEST_SKIP() << "no real scenes installed";
    const std::string folder = test_folder();
    for (const std::string& model : real_scenes()) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(load(model));
        std::string error;
        const std::string reference = folder + "/reference.fbx";
        ASSERT_TRUE(save(reference, "FBX binary (*.fbx)", error)) << error;
        counts ref;
        ASSERT_TRUE(our_counts(reference, ref, error)) << error;
        const double input_unit = original_unit(reference);
        ASSERT_GT(input_unit, 0);
        for (const format& f : formats) {
            SCOPED_TRACE(f.writer);
            if (f.extension == std::string(".dae") && has_blend_shapes(reference)) continue;
            const std::string path = folder + "/out" + f.extension;
            ASSERT_TRUE(save(path, f.writer, error)) << error;
            counts got;
            ASSERT_TRUE(assimp_counts(path, got, error)) << error;
            expect_same(ref, got, f, input_unit);
        }
    }
    close();
    fs::remove_all(folder);
}

// The blend-shape cube: one morph controller with a target per channel, each target a geometry
// of the base mesh's triangles, instanced by the node in place of the geometry.
TEST(FormatWritersTest, ColladaMorphControllerHoldsATargetPerChannel) {
    const fs::path model = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "maya_blend_shape_cube_7700_binary.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is not installed";
    const std::string folder = test_folder();
    ASSERT_TRUE(load(model.string()));
    std::string error;
    ASSERT_TRUE(save(folder + "/cube.dae", "Collada DAE (*.dae)", error)) << error;
    close();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder + "/cube.dae").c_str()));
    const pugi::xml_node collada = doc.child("COLLADA");
    EXPECT_STREQ(collada.attribute("version").value(), "1.4.1");
    const pugi::xml_node morph = collada.child("library_controllers").child("controller").child("morph");
    ASSERT_TRUE(morph);
    const std::string base = std::string(morph.attribute("source").value()).substr(1);
    const pugi::xml_node targets = morph.select_node("source/IDREF_array").node();
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets.attribute("count").as_int(), 2);
    int geometries = 0;
    for (const pugi::xml_node g : collada.child("library_geometries").children("geometry")) {
        ++geometries;
        EXPECT_EQ(g.child("mesh").child("triangles").attribute("count").as_int(), 12)
            << g.attribute("id").value();
    }
    EXPECT_EQ(geometries, 3); // the base and two targets
    EXPECT_TRUE(collada.child("library_geometries").find_child_by_attribute("geometry", "id", base.c_str()));
    const pugi::xpath_node instance = doc.select_node("//node/instance_controller");
    ASSERT_TRUE(instance);
    EXPECT_FALSE(doc.select_node("//node/instance_geometry"));
    fs::remove_all(folder);
}

} // namespace

namespace {

// Saves `model` into `folder` twice: as FBX binary (ref.fbx, what our reader compares with) and
// as Collada (out.dae).
void save_fbx_and_collada(const fs::path& model, const std::string& folder) {
    ASSERT_TRUE(load(model.string()));
    std::string error;
    EXPECT_TRUE(save(folder + "/ref.fbx", "FBX binary (*.fbx)", error)) << error;
    EXPECT_TRUE(save(folder + "/out.dae", "Collada DAE (*.dae)", error)) << error;
    close();
}

// The skinned sausage's bones: every key the library reads from the Collada animation is where
// our reader puts the bone at that time of the same stack.
TEST(FormatWritersTest, ColladaAnimationKeysAreTheNodesLocalTransforms) {
    const fs::path model = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "blender_279_sausage_7400_binary.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is not installed";
    const std::string folder = test_folder();
    save_fbx_and_collada(model, folder);
    read_back ref(folder + "/ref.fbx");
    ASSERT_TRUE(ref.scene) << ref.error;
    Assimp::Importer importer;
    const aiScene* dae = importer.ReadFile(folder + "/out.dae", 0);
    ASSERT_TRUE(dae) << importer.GetErrorString();
    ASSERT_EQ(static_cast<int>(dae->mNumAnimations), ref.scene->GetSrcObjectCount<FbxAnimStack>());
    int keys = 0;
    for (unsigned a = 0; a < dae->mNumAnimations; ++a) {
        const aiAnimation* animation = dae->mAnimations[a];
        FbxAnimStack* stack = ref.scene->GetSrcObject<FbxAnimStack>(static_cast<int>(a));
        SCOPED_TRACE(stack->GetName());
        ref.scene->SetCurrentAnimationStack(stack);
        for (unsigned c = 0; c < animation->mNumChannels; ++c) {
            const aiNodeAnim* channel = animation->mChannels[c];
            FbxNode* node = ref.scene->GetRootNode()->FindChild(channel->mNodeName.C_Str());
            ASSERT_NE(node, nullptr) << channel->mNodeName.C_Str();
            for (unsigned k = 0; k < channel->mNumPositionKeys; ++k, ++keys) {
                const double seconds = channel->mPositionKeys[k].mTime / animation->mTicksPerSecond;
                const FbxTime t(static_cast<FbxLongLong>(std::llround(seconds * FbxTime::kTicksPerSecond)));
                const FbxAMatrix local = node->GetParent()->EvaluateGlobalTransform(t).Inverse() *
                                         node->EvaluateGlobalTransform(t);
                const aiVector3D& p = channel->mPositionKeys[k].mValue;
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(p[i], local.GetT()[i], 1e-3 + 1e-4 * std::fabs(local.GetT()[i])) << k;
            }
        }
    }
    EXPECT_GT(keys, 0);
    fs::remove_all(folder);
}

// Saves the loaded scene as `f` into `folder` and returns the diffuse textures that the Open
// Asset Import Library reads from the file, one per material that has one.
std::vector<std::string> saved_diffuse_textures(const fs::path& folder, const format& f) {
    const fs::path path = folder / (std::string("out") + f.extension);
    std::string error;
    EXPECT_TRUE(save(path.string(), f.writer, error)) << error;
    Assimp::Importer importer;
    const aiScene* theirs = importer.ReadFile(path.string(), 0);
    EXPECT_TRUE(theirs) << importer.GetErrorString();
    std::vector<std::string> textures;
    for (unsigned m = 0; theirs && m < theirs->mNumMaterials; ++m) {
        aiString texture;
        if (theirs->mMaterials[m]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
            textures.push_back(texture.C_Str());
    }
    return textures;
}

// A diffuse texture found beside the input is named by its path from the folder the Collada or
// OBJ file is written to, so that it resolves there.
TEST(FormatWritersTest, TexturesResolveFromTheWrittenFilesFolder) {
    const fs::path model = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "maya_textured_cube_7500_binary.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is absent";
    ASSERT_TRUE(load(model.string()));
    const fs::path folder = test_folder();
    for (const format& f : formats) {
        if (!f.materials) continue;
        SCOPED_TRACE(f.writer);
        const std::vector<std::string> textures = saved_diffuse_textures(folder, f);
        for (const fs::path image : textures) {
            EXPECT_TRUE(image.is_relative()) << image;
            EXPECT_TRUE(fs::is_regular_file(folder / image)) << image;
        }
        EXPECT_EQ(textures.size(), 1u);
    }
    close();
    fs::remove_all(folder);
}

// An image held only inside the scene (a video's embedded content, the file it names being
// nowhere) is written beside the Collada or OBJ file and named from there. A file of that name
// already in the folder with other bytes is left alone; the image takes a name of its own, and
// the next file written into the folder names the same copy.
TEST(FormatWritersTest, EmbeddedImagesAreWrittenBesideTheFile) {
    const fs::path model = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "embedded_ascii" / "box.FBX";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is absent";
    Assimp::Importer source;
    const aiScene* input = source.ReadFile(model.string(), 0);
    ASSERT_TRUE(input && input->mNumTextures == 1 && input->mTextures[0]->mHeight == 0);
    const std::string embedded(reinterpret_cast<const char*>(input->mTextures[0]->pcData),
                               input->mTextures[0]->mWidth);
    const fs::path folder = test_folder();
    std::ofstream(folder / "uv_test.png") << "someone else's image";
    ASSERT_TRUE(load(model.string()));
    for (const format& f : formats) {
        if (!f.materials) continue;
        SCOPED_TRACE(f.writer);
        const std::vector<std::string> textures = saved_diffuse_textures(folder, f);
        for (const std::string& texture : textures) {
            EXPECT_EQ(texture, "uv_test_1.png");
            std::ifstream in(folder / texture, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), embedded);
        }
        EXPECT_EQ(textures.size(), 1u);
    }
    close();
    std::ifstream other(folder / "uv_test.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "someone else's image");
    EXPECT_FALSE(fs::exists(folder / "uv_test_2.png"));
    fs::remove_all(folder);
}

} // namespace

namespace {

// OBJ and DXF hold no unit of their own: they are written in the unit the scene was read in,
// and DXF names it in its header ($INSUNITS: 5 centimetres, 6 metres). Unitless inputs are
// metres, as other readers take them, and come back at their own numbers.
TEST(FormatWritersTest, ObjAndDxfKeepTheInputsUnit) {
    struct {
        fs::path model;
        const char* insunits;
        double diagonal; // of the world box as Blender reads the input, in the input's numbers
    } cases[] = {
        {fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "blender_279_sausage_7400_binary.fbx", "6", 6.5133},
        {fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "maya_textured_cube_7500_binary.fbx", "5", 1.7321},
        {fs::path(TRIMVIEW_ASSIMP_MODELS) / "OBJ" / "spider.obj", "6", 257.7453},
    };
    const fs::path folder = test_folder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        if (!fs::exists(c.model)) continue;
        ASSERT_TRUE(load(c.model.string()));
        std::string error;
        ASSERT_TRUE(save((folder / "out.obj").string(), "Alias OBJ (*.obj)", error)) << error;
        ASSERT_TRUE(save((folder / "out.dxf").string(), "AutoCAD DXF (*.dxf)", error)) << error;
        std::ifstream dxf(folder / "out.dxf");
        const std::string text((std::istreambuf_iterator<char>(dxf)), {});
        EXPECT_NE(text.find("9\n$INSUNITS\n70\n" + std::string(c.insunits) + "\n"), std::string::npos);
        for (const char* file : {"out.obj", "out.dxf"}) {
            SCOPED_TRACE(file);
            Assimp::Importer importer;
            const aiScene* theirs = importer.ReadFile((folder / file).string(), 0);
            ASSERT_TRUE(theirs && theirs->mNumMeshes > 0) << importer.GetErrorString();
            double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
            for (unsigned m = 0; m < theirs->mNumMeshes; ++m)
                for (unsigned v = 0; v < theirs->mMeshes[m]->mNumVertices; ++v)
                    for (int i = 0; i < 3; ++i) {
                        lo[i] = std::min<double>(lo[i], theirs->mMeshes[m]->mVertices[v][i]);
                        hi[i] = std::max<double>(hi[i], theirs->mMeshes[m]->mVertices[v][i]);
                    }
            const double diagonal =
                std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                          (hi[2] - lo[2]) * (hi[2] - lo[2]));
            EXPECT_NEAR(diagonal, c.diagonal, 0.005 * c.diagonal);
        }
    }
    close();
    fs::remove_all(folder);
}

} // namespace

namespace {

// Textures found nowhere (the spider names D:\projects\...\SpiderTex.jpg) are named by their
// bare file name, as files beside the Collada or OBJ file, never by the authoring machine's path.
TEST(FormatWritersTest, TexturesFoundNowhereAreNamedAsFilesBesideTheFile) {
    const fs::path model = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "spider.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is absent";
    ASSERT_TRUE(load(model.string()));
    const fs::path folder = test_folder();
    for (const format& f : formats) {
        if (!f.materials) continue;
        SCOPED_TRACE(f.writer);
        const std::vector<std::string> textures = saved_diffuse_textures(folder, f);
        const std::set<std::string> names(textures.begin(), textures.end());
        EXPECT_TRUE(names.count("SpiderTex.jpg")) << names.size();
        for (const std::string& name : names)
            EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << name;
    }
    close();
    fs::remove_all(folder);
}

} // namespace

namespace {

// The layers of a written DXF: name and colour (group codes 2 and 62) from its LAYER table.
std::map<std::string, std::string> dxf_layers(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::map<std::string, std::string> out;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LAYER") continue;
        std::string name, color;
        for (size_t k = i + 2; k + 1 < lines.size() && lines[k] != "0"; k += 2) {
            if (lines[k] == "2") name = lines[k + 1];
            if (lines[k] == "62") color = lines[k + 1];
        }
        out[name] = color;
    }
    return out;
}

// Each layer takes the colour index nearest its material's diffuse colour times its factor
// (phong_cube: 0.5, 0.25, 0.25 is index 15 exactly), and a DXF drawing read in comes back on
// its default layer "0" rather than on a layer named after the library's root.
TEST(FormatWritersTest, DxfLayersCarryTheirMaterialsColourAndTheInputsLayerName) {
    struct {
        fs::path model;
        std::map<std::string, std::string> layers;
    } cases[] = {
        {fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "phong_cube.fbx", {{"pCube1", "15"}}},
        {fs::path(TRIMVIEW_ASSIMP_MODELS) / "DXF" / "PinkEggFromLW.dxf",
         {{"0", "7"}}}, // grey 0.9: nearest white
    };
    const fs::path folder = test_folder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        if (!fs::exists(c.model)) continue;
        ASSERT_TRUE(load(c.model.string()));
        std::string error;
        ASSERT_TRUE(save((folder / "out.dxf").string(), "AutoCAD DXF (*.dxf)", error)) << error;
        EXPECT_EQ(dxf_layers(folder / "out.dxf"), c.layers);
    }
    close();
    fs::remove_all(folder);
}

} // namespace

namespace {

// Every stack is one clip of its own animation, and an animated node at the top of the tree
// (the extrapolated cube) has keys that hold the document's metres and Z up: the library, which
// turns the document Y up again on its root, puts the cube where our reader does, in metres, at
// every key.
TEST(FormatWritersTest, ColladaClipsPerStackAndTopNodeKeysInTheDocumentsUnitAndAxes) {
    const fs::path model = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / "maya_extrapolate_cube_7700_binary.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is not installed";
    const std::string folder = test_folder();
    save_fbx_and_collada(model, folder);
    read_back ref(folder + "/ref.fbx");
    ASSERT_TRUE(ref.scene) << ref.error;

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder + "/out.dae").c_str()));
    const pugi::xml_node collada = doc.child("COLLADA");
    EXPECT_STREQ(collada.child("asset").child("up_axis").text().get(), "Z_UP");
    EXPECT_DOUBLE_EQ(collada.child("asset").child("unit").attribute("meter").as_double(), 1.0);
    int clips = 0;
    for (const pugi::xml_node clip : collada.child("library_animation_clips").children("animation_clip")) {
        ++clips;
        const std::string url = clip.child("instance_animation").attribute("url").value();
        ASSERT_FALSE(url.empty());
        EXPECT_TRUE(
            collada.child("library_animations").find_child_by_attribute("animation", "id", url.c_str() + 1))
            << url;
    }
    EXPECT_EQ(clips, ref.scene->GetSrcObjectCount<FbxAnimStack>());

    Assimp::Importer importer;
    const aiScene* dae = importer.ReadFile(folder + "/out.dae", 0);
    ASSERT_TRUE(dae && dae->mNumAnimations == 1) << importer.GetErrorString();
    const aiAnimation* animation = dae->mAnimations[0];
    FbxNode* cube = ref.scene->GetRootNode()->FindChild("pCube1");
    ASSERT_TRUE(cube && cube->GetParent() == ref.scene->GetRootNode());
    ref.scene->SetCurrentAnimationStack(ref.scene->GetSrcObject<FbxAnimStack>(0));
    const aiMatrix4x4& root = dae->mRootNode->mTransformation;
    int keys = 0;
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        if (std::string(channel->mNodeName.C_Str()) != "pCube1") continue;
        for (unsigned k = 0; k < channel->mNumPositionKeys; ++k, ++keys) {
            const double seconds = channel->mPositionKeys[k].mTime / animation->mTicksPerSecond;
            const FbxTime t(static_cast<FbxLongLong>(std::llround(seconds * FbxTime::kTicksPerSecond)));
            const FbxVector4 ours = cube->EvaluateGlobalTransform(t).GetT();
            const aiVector3D theirs = root * channel->mPositionKeys[k].mValue;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(theirs[i], ours[i] / 100.0, 1e-5 + 1e-4 * std::fabs(ours[i] / 100.0)) << k;
        }
    }
    EXPECT_GT(keys, 1);
    fs::remove_all(folder);
}

} // namespace

namespace {

// A node that holds a skeleton (the armature of animation_with_skeleton, moved 36 units along
// X) is written untransformed and unanimated; its root joints carry its transform, so that the
// readers that take root-joint keys relative to the scene and those that take them relative to
// the parent put the bones at the same place: where our reader does, in metres.
TEST(FormatWritersTest, ColladaSkeletonHoldersAreUntransformedAndRootJointsCarryTheirTransform) {
    const fs::path model = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX" / "animation_with_skeleton.fbx";
    if (!fs::exists(model)) GTEST_SKIP() << model << " is absent";
    const std::string folder = test_folder();
    save_fbx_and_collada(model, folder);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder + "/out.dae").c_str()));
    const pugi::xml_node armature = doc.select_node("//node[@id='Armature']").node();
    ASSERT_TRUE(armature);
    EXPECT_STREQ(armature.child("matrix").text().get(), "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1");
    EXPECT_FALSE(doc.select_node("//channel[@target='Armature/transform']"));

    read_back ref(folder + "/ref.fbx");
    ASSERT_TRUE(ref.scene) << ref.error;
    ref.scene->SetCurrentAnimationStack(ref.scene->GetSrcObject<FbxAnimStack>(0));
    Assimp::Importer importer;
    const aiScene* dae = importer.ReadFile(folder + "/out.dae", 0);
    ASSERT_TRUE(dae && dae->mNumAnimations == 1) << importer.GetErrorString();
    const aiAnimation* animation = dae->mAnimations[0];
    // Above the root joints only the document's root and the untransformed armature remain.
    const aiMatrix4x4& root = dae->mRootNode->mTransformation;
    int keys = 0;
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        const std::string name = channel->mNodeName.C_Str();
        if (name != "Bone" && name != "Bone.007") continue;
        FbxNode* bone = ref.scene->GetRootNode()->FindChild(name.c_str());
        ASSERT_NE(bone, nullptr);
        for (unsigned k = 0; k < channel->mNumPositionKeys; ++k, ++keys) {
            const double seconds = channel->mPositionKeys[k].mTime / animation->mTicksPerSecond;
            const FbxTime t(static_cast<FbxLongLong>(std::llround(seconds * FbxTime::kTicksPerSecond)));
            const FbxVector4 ours = bone->EvaluateGlobalTransform(t).GetT();
            const aiVector3D theirs = root * channel->mPositionKeys[k].mValue;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(theirs[i], ours[i] / 100.0, 1e-4 + 1e-4 * std::fabs(ours[i] / 100.0))
                    << name << " " << k;
        }
    }
    EXPECT_GT(keys, 1);
    fs::remove_all(folder);
}

} // namespace
