// The readers on chosen files, each compared with the library's own reading of it: corner
// attributes, skins, animation, axes and units, materials and textures, bad input.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "reader_support.h"

namespace {

using readers_test::load;

// An empty result means the file is absent, which REQUIRE_MODEL turns into a skipped test.
std::string model(const char* name) {
    std::string path = std::string(TRIMVIEW_ASSIMP_MODELS) + "/" + name;
    return std::filesystem::exists(path) ? path : std::string();
}

// Expands to a declaration followed by an if, without enclosing braces, so that `path` stays
// visible to the rest of the block. It therefore needs a block of its own and cannot be the body
// of a braceless if or for. GTEST_SKIP returns from the enclosing function: inside a loop over
// cases, the first absent file also ends the cases after it.
#define REQUIRE_MODEL(path, name)                                                                            \
    const std::string path = model(name);                                                                    \
    if (path.empty()) GTEST_SKIP() << name << " is not under " TRIMVIEW_ASSIMP_MODELS

// The importer owns the scene it reads, so `scene` and every pointer taken from it are valid only
// while the oracle lives. `importer` has to be declared before `scene`, because members are
// initialised in declaration order and ReadFile is called in the initialiser. The flags are 0, so
// no optional post-processing such as triangulation or vertex joining changes what is compared. A
// file that cannot be read leaves `scene` null.
struct oracle {
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    explicit oracle(const std::string& path) : scene(importer.ReadFile(path, 0)) {}
};

// Transposes while copying: the library keeps the translation in the last column, FbxAMatrix in
// the last row. A translation of 5 along X sits at m[0][3] and is written to out[3][0].
FbxAMatrix to_fbx(const aiMatrix4x4& m) {
    FbxAMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c][r] = m[r][c];
    return out;
}

// Uses EXPECT for each element, so one call reports all the entries that differ. Indices in the
// messages follow FbxAMatrix, where row 3 is the translation.
void expect_near(const FbxAMatrix& a, const FbxAMatrix& b, double tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a[r][c], b[r][c], tolerance) << "row " << r << " column " << c;
}

// Depth first, parent before children, so the first of several nodes with the same name wins.
// `node` must not be null; null comes back only when the name is nowhere in the subtree.
const aiNode* find_node(const aiNode* node, const char* name) {
    if (std::string(node->mName.C_Str()) == name) return node;
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        if (const aiNode* found = find_node(node->mChildren[i], name)) return found;
    return nullptr;
}

// Goes through the scene's flat node list instead of the tree. The first match wins, and null
// means that there is none.
FbxNode* find_node(FbxScene* scene, const char* name) {
    for (int i = 0; i < scene->GetNodeCount(); ++i)
        if (std::string(scene->GetNode(i)->GetName()) == name) return scene->GetNode(i);
    return nullptr;
}

// Every corner of the node's merged mesh against the library's meshes of that node, in
// order: position, normal, colour and first UV set.
TEST(ReaderDetailsTest, CornersCarryTheLibrarysAttributesInFaceOrder) {
    // Node names are as the library reports them, and the same name must find the node in both
    // scenes.
    struct {
        const char* file;
        const char* node;
    } cases[] = {
        {"Collada/kwxport_test_vcolors.dae", "Box01-node"}, // three meshes merged, colours
        {"Collada/cube_with_2UVs.DAE", "node-Quader01"},    {"OBJ/cube_with_vertexcolors.obj", "cube"},
        {"3DS/cube_with_diffuse_texture.3DS", "Quader01"},  {"OBJ/box.obj", "1"}, // quads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_MODEL(path, c.file);
        oracle theirs(path);
        ASSERT_TRUE(theirs.scene);
        // With false the scene stays in the file's own axes and unit, so coordinates can be
        // compared directly with the library's raw ones.
        auto ours = load(path, false);
        ASSERT_TRUE(ours->ok) << ours->error;
        const aiNode* from = find_node(theirs.scene->mRootNode, c.node);
        FbxNode* node = find_node(ours->scene, c.node);
        ASSERT_TRUE(from && node);
        FbxMesh* mesh = node->GetMesh();
        ASSERT_TRUE(mesh);
        // Both counters run on across all the library meshes of the node and are not reset,
        // because our reader merges those meshes into one. If the first mesh had 12 triangles, the
        // second would start at polygon 12 and corner 36.
        int corner = 0, polygon = 0;
        for (unsigned m = 0; m < from->mNumMeshes; ++m) {
            const aiMesh* am = theirs.scene->mMeshes[from->mMeshes[m]];
            for (unsigned f = 0; f < am->mNumFaces; ++f, ++polygon) {
                const aiFace& face = am->mFaces[f];
                // Must stop the test on a mismatch, since the loop below asks for as many corners
                // as the library's face has.
                ASSERT_EQ(mesh->GetPolygonSize(polygon), static_cast<int>(face.mNumIndices));
                for (unsigned i = 0; i < face.mNumIndices; ++i, ++corner) {
                    unsigned v = face.mIndices[i];
                    // Positions go through the polygon's control point index because equal points
                    // are welded. Normals, colours and UVs below are indexed by `corner` directly,
                    // as they are stored once per polygon corner.
                    FbxVector4 p = mesh->GetControlPointAt(mesh->GetPolygonVertex(polygon, i));
                    EXPECT_FLOAT_EQ(p[0], am->mVertices[v].x);
                    EXPECT_FLOAT_EQ(p[1], am->mVertices[v].y);
                    EXPECT_FLOAT_EQ(p[2], am->mVertices[v].z);
                    // The library has a null array where a file has no normals. Asserting the
                    // count first keeps the read below from touching an element that does not
                    // exist; the colour check works the same way.
                    ASSERT_EQ(mesh->GetElementNormalCount(), am->mNormals ? 1 : 0);
                    if (am->mNormals) {
                        EXPECT_FLOAT_EQ(mesh->GetElementNormal()->GetDirectArray().GetAt(corner)[1],
                                        am->mNormals[v].y);
                    }
                    ASSERT_EQ(mesh->GetElementVertexColorCount(), am->mColors[0] ? 1 : 0);
                    if (am->mColors[0]) {
                        EXPECT_FLOAT_EQ(mesh->GetElementVertexColor()->GetDirectArray().GetAt(corner).mGreen,
                                        am->mColors[0][v].g);
                    }
                    // Equal counts also keep `k` within our UV elements in the loop that follows.
                    ASSERT_EQ(mesh->GetElementUVCount(), static_cast<int>(am->GetNumUVChannels()));
                    for (unsigned k = 0; k < am->GetNumUVChannels(); ++k) {
                        FbxVector2 uv = mesh->GetElementUV(k)->GetDirectArray().GetAt(corner);
                        EXPECT_FLOAT_EQ(uv[0], am->mTextureCoords[k][v].x);
                        EXPECT_FLOAT_EQ(uv[1], am->mTextureCoords[k][v].y);
                    }
                }
            }
        }
        // The counter now holds the number of library faces, so this catches polygons of ours
        // beyond those compared.
        EXPECT_EQ(mesh->GetPolygonCount(), polygon);
        // Welded: no two control points at the same place.
        for (int a = 0; a < mesh->GetControlPointsCount(); ++a)
            for (int b = a + 1; b < mesh->GetControlPointsCount(); ++b)
                ASSERT_NE(mesh->GetControlPointAt(a), mesh->GetControlPointAt(b)) << a << " and " << b;
    }
}

TEST(ReaderDetailsTest, SkinnedColladaHasOneClusterPerBoneWithItsWeightsAndBindMatrices) {
    REQUIRE_MODEL(path, "Collada/box_nested_animation.dae");
    oracle theirs(path);
    ASSERT_TRUE(theirs.scene);
    const aiMesh* am = theirs.scene->mMeshes[0];
    // The single bone is a precondition: the checks below take bone 0 and expect exactly one
    // cluster.
    ASSERT_EQ(am->mNumBones, 1u);
    auto ours = load(path, false);
    ASSERT_TRUE(ours->ok) << ours->error;
    FbxNode* node = find_node(ours->scene, "Cube");
    ASSERT_TRUE(node && node->GetMesh());
    FbxMesh* mesh = node->GetMesh();
    ASSERT_EQ(mesh->GetDeformerCount(FbxDeformer::eSkin), 1);
    auto* skin = static_cast<FbxSkin*>(mesh->GetDeformer(0, FbxDeformer::eSkin));
    ASSERT_EQ(skin->GetClusterCount(), 1);
    FbxCluster* cluster = skin->GetCluster(0);
    const aiBone* bone = am->mBones[0];
    ASSERT_TRUE(cluster->GetLink());
    EXPECT_STREQ(cluster->GetLink()->GetName(), bone->mName.C_Str());
    ASSERT_TRUE(cluster->GetLink()->GetNodeAttribute());
    // The library names a bone only by its node. The reader has to give that node a skeleton
    // attribute for it to count as a bone in the FBX scene.
    EXPECT_EQ(cluster->GetLink()->GetNodeAttribute()->GetAttributeType(), FbxNodeAttribute::eSkeleton);
    // Each control point once, with the weight the library gives its vertices.
    std::vector<int> seen(mesh->GetControlPointsCount(), 0);
    for (int i = 0; i < cluster->GetControlPointIndicesCount(); ++i) {
        int point = cluster->GetControlPointIndices()[i];
        // The index is used on `seen` right below, so a bad one has to end the test here.
        ASSERT_GE(point, 0);
        ASSERT_LT(point, mesh->GetControlPointsCount());
        ++seen[point];
        FbxVector4 p = mesh->GetControlPointAt(point);
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            const aiVector3D& v = am->mVertices[bone->mWeights[w].mVertexId];
            // Vertex indices of the two sides differ after welding, so they are matched by
            // position. Exact equality works because a float converts to double without loss.
            // Several library vertices may lie at one control point, and each of them must carry
            // the weight our point has.
            if (v.x == p[0] && v.y == p[1] && v.z == p[2]) {
                EXPECT_FLOAT_EQ(cluster->GetControlPointWeights()[i], bone->mWeights[w].mWeight);
            }
        }
    }
    // At most one, not exactly one: a point that the bone does not influence may be missing from
    // the cluster.
    for (int s : seen)
        EXPECT_LE(s, 1);
    // The mesh at binding seen from the bone at binding is the library's offset matrix.
    FbxAMatrix transform, link;
    cluster->GetTransformMatrix(transform);
    cluster->GetTransformLinkMatrix(link);
    // The right-hand matrix applies first: `transform` takes a mesh point to the world at binding,
    // and the inverse of `link` takes it from there into the bone's space. The tolerance is wider
    // than on the next line because the library's matrix is made of floats.
    expect_near(link.Inverse() * transform, to_fbx(bone->mOffsetMatrix), 1e-5);
    // The mesh must have been bound where its node stands, so both matrices come from our side and
    // can agree much more closely.
    expect_near(transform, node->EvaluateGlobalTransform(), 1e-9);
}

// Local transforms evaluated at every key time against the library's keys.
TEST(ReaderDetailsTest, AnimationStacksReplayTheLibrarysKeys) {
    struct {
        const char* file;
        double ticks_per_second; // the library's, 0 meaning frames at 30 a second
    } cases[] = {
        {"Collada/box_nested_animation.dae", 1000},
        {"3DS/RotatingCube.3DS", 0},
        {"Collada/anims_with_full_rotations_between_keys.DAE", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_MODEL(path, c.file);
        oracle theirs(path);
        // Animation 0 is read below without another check.
        ASSERT_TRUE(theirs.scene && theirs.scene->mNumAnimations > 0);
        auto ours = load(path, false);
        ASSERT_TRUE(ours->ok) << ours->error;
        ASSERT_EQ(ours->scene->GetSrcObjectCount<FbxAnimStack>(),
                  static_cast<int>(theirs.scene->mNumAnimations));
        FbxAnimStack* stack = ours->scene->GetSrcObject<FbxAnimStack>(0);
        // Evaluation uses the scene's current stack, so this has to come before the Evaluate
        // calls.
        ours->scene->SetCurrentAnimationStack(stack);
        const aiAnimation* anim = theirs.scene->mAnimations[0];
        // Confirms the table's figure, since all key times below are converted with it.
        EXPECT_DOUBLE_EQ(anim->mTicksPerSecond, c.ticks_per_second);
        // Turns ticks into seconds. At 1000 ticks a second a duration of 1500 is 1.5 s; with 0 in
        // the table the rate is 30, so a duration of 60 is 2 s.
        double rate = c.ticks_per_second > 0 ? c.ticks_per_second : 30.0;
        EXPECT_NEAR(stack->GetLocalTimeSpan().GetStop().GetSecondDouble(), anim->mDuration / rate, 1e-6);
        EXPECT_NE(ours->scene->GetTakeInfo(stack->GetName()), nullptr);
        // Counts compared keys, so an animation without channels or rotation keys fails at the end
        // instead of passing unexamined.
        int checked = 0;
        for (unsigned ch = 0; ch < anim->mNumChannels; ++ch) {
            const aiNodeAnim* channel = anim->mChannels[ch];
            FbxNode* node = find_node(ours->scene, channel->mNodeName.C_Str());
            ASSERT_TRUE(node) << channel->mNodeName.C_Str();
            for (unsigned k = 0; k < channel->mNumRotationKeys; ++k) {
                double t = channel->mRotationKeys[k].mTime;
                FbxTime time;
                time.SetSecondDouble(t / rate);
                aiMatrix4x4 rotation(channel->mRotationKeys[k].mValue.GetMatrix());
                FbxAMatrix expected_r = to_fbx(rotation);
                FbxAMatrix got_r;
                // Rotations are compared as matrices because different Euler triples can describe
                // the same one: 180 and -180 degrees about X differ as numbers but give equal
                // matrices.
                got_r.SetR(node->EvaluateLocalRotation(time));
                expect_near(got_r, expected_r, 1e-4);
                // `k` indexes the rotation keys. Only when both lists are equally long is it also
                // used for the position keys, which keeps the index in range.
                if (channel->mNumPositionKeys == channel->mNumRotationKeys) {
                    FbxVector4 got_t = node->EvaluateLocalTranslation(time);
                    for (int i = 0; i < 3; ++i)
                        EXPECT_NEAR(got_t[i], channel->mPositionKeys[k].mValue[i], 1e-4);
                }
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
}

// World-space bounds after the load's conversions: the library's own conversion to Y up,
// and to centimetres where the file has a unit.
void bounds(const aiScene& scene, const aiNode* node, const aiMatrix4x4& parent, double lo[3], double hi[3]) {
    // The library's matrices act on column vectors, so the parent stands on the left.
    aiMatrix4x4 global = parent * node->mTransformation;
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[m]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            aiVector3D p = global * mesh->mVertices[v];
            for (int i = 0; i < 3; ++i) {
                // Only widens the range it is given and never resets it. The caller has to start
                // with `lo` above and `hi` below any coordinate, and the recursion then gathers
                // the whole tree in the same two arrays.
                lo[i] = std::min(lo[i], double(p[i]));
                hi[i] = std::max(hi[i], double(p[i]));
            }
        }
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        bounds(scene, node->mChildren[i], global, lo, hi);
}

TEST(ReaderDetailsTest, UpAxisAndUnitComeOutAsTheLibraryConvertsThem) {
    struct {
        const char* file;
        // Collada comes out of the library in metres; unitless formats are read as metres.
        double centimetres_per_library_unit;
    } cases[] = {
        {"Collada/cube_with_2UVs.DAE", 100}, // inches, Z up
        {"Collada/duck.dae", 100},           // centimetres, Y up
        {"Collada/kwxport_test_vcolors.dae", 100},
        {"3DS/test1.3ds", 100}, // Z up
        {"DXF/wuson.dxf", 100}, // Z up
        {"OBJ/spider.obj", 100},
    };
    // Both sides are reduced to one world-space box: the library's from each vertex, ours from the
    // bounding box of each node. That needs no matching of nodes or vertices between the two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_MODEL(path, c.file);
        oracle theirs(path);
        ASSERT_TRUE(theirs.scene);
        // An inverted range, so the first vertex replaces both ends on each axis.
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        bounds(*theirs.scene, theirs.scene->mRootNode, aiMatrix4x4(), lo, hi);
        // True applies the load's axis and unit conversions, which are what is under test here.
        auto ours = load(path, true);
        ASSERT_TRUE(ours->ok) << ours->error;
        double our_lo[3] = {1e30, 1e30, 1e30}, our_hi[3] = {-1e30, -1e30, -1e30};
        for (int n = 0; n < ours->scene->GetNodeCount(); ++n) {
            FbxNode* node = ours->scene->GetNode(n);
            FbxVector4 min, max, center;
            // A node for which no box can be computed is left out, so its unset corners do not
            // enter the range.
            if (!node->EvaluateGlobalBoundingBoxMinMaxCenter(min, max, center)) continue;
            for (int i = 0; i < 3; ++i) {
                our_lo[i] = std::min(our_lo[i], min[i]);
                our_hi[i] = std::max(our_hi[i], max[i]);
            }
        }
        // The largest extent, in centimetres, sets the tolerance for all three axes: a model 200
        // cm long may be off by 0.02 cm. Taking each axis's own extent would leave a flat model no
        // tolerance on its thin axis.
        double size = 0;
        for (int i = 0; i < 3; ++i)
            size = std::max(size, (hi[i] - lo[i]) * c.centimetres_per_library_unit);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(our_lo[i], lo[i] * c.centimetres_per_library_unit, 1e-4 * size) << "axis " << i;
            EXPECT_NEAR(our_hi[i], hi[i] * c.centimetres_per_library_unit, 1e-4 * size) << "axis " << i;
        }
    }
}

TEST(ReaderDetailsTest, MaterialsKeepTheirColoursAndTextureFiles) {
    struct {
        const char* file;
        const char* node;
        const char* texture; // file name of the diffuse texture
    } cases[] = {
        {"3DS/cube_with_diffuse_texture.3DS", "Quader01", "TEST.PNG"},
        {"Collada/duck.dae", "LOD3sp", "duckCM.tga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_MODEL(path, c.file);
        oracle theirs(path);
        ASSERT_TRUE(theirs.scene);
        auto ours = load(path, false);
        ASSERT_TRUE(ours->ok) << ours->error;
        FbxNode* node = find_node(ours->scene, c.node);
        ASSERT_TRUE(node);
        // Also makes material 0 the only candidate, so the comparison below cannot pick the wrong
        // one.
        ASSERT_EQ(node->GetMaterialCount(), 1);
        FbxSurfaceMaterial* material = node->GetMaterial(0);
        const aiNode* from = find_node(theirs.scene->mRootNode, c.node);
        ASSERT_TRUE(from && from->mNumMeshes > 0);
        // The node holds indices into the scene's mesh list, and the mesh holds an index into the
        // scene's material list. The node's first mesh stands for the whole node.
        const aiMaterial* am =
            theirs.scene->mMaterials[theirs.scene->mMeshes[from->mMeshes[0]]->mMaterialIndex];
        aiString name;
        am->Get(AI_MATKEY_NAME, name);
        EXPECT_STREQ(material->GetName(), name.C_Str());
        aiColor4D diffuse;
        ASSERT_EQ(am->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse), AI_SUCCESS);
        // The colour and the texture sit on the same property: the colour is its value, the
        // texture an object connected to it. A texture must therefore not displace the colour.
        FbxDouble3 ours_diffuse = material->FindProperty(FbxSurfaceMaterial::sDiffuse).Get<FbxDouble3>();
        EXPECT_FLOAT_EQ(ours_diffuse[0], diffuse.r);
        EXPECT_FLOAT_EQ(ours_diffuse[2], diffuse.b);
        FbxProperty property = material->FindProperty(FbxSurfaceMaterial::sDiffuse);
        ASSERT_EQ(property.GetSrcObjectCount<FbxFileTexture>(), 1);
        FbxFileTexture* texture = property.GetSrcObject<FbxFileTexture>(0);
        // Only file names are compared, since the folder part depends on where the models are
        // installed.
        EXPECT_EQ(std::string(FbxPathUtils::GetFileName(texture->GetFileName()).Buffer()), c.texture);
        EXPECT_EQ(std::string(FbxPathUtils::GetFileName(texture->GetRelativeFileName()).Buffer()), c.texture);
        // The texture keeps two forms of the path: the file name absolute, the relative name not.
        EXPECT_FALSE(FbxPathUtils::IsRelative(texture->GetFileName()));
        EXPECT_TRUE(FbxPathUtils::IsRelative(texture->GetRelativeFileName()));
    }
}

TEST(ReaderDetailsTest, GlobalSettingsHoldTheFilesUnitAndUpAxis) {
    struct {
        const char* file;
        double unit; // centimetres per unit
        FbxAxisSystem axes;
    } cases[] = {
        {"Collada/cube_with_2UVs.DAE", 2.54, FbxAxisSystem::MayaZUp},
        {"Collada/duck.dae", 1.0, FbxAxisSystem::MayaYUp},
        {"Collada/box_nested_animation.dae", 100.0, FbxAxisSystem::MayaZUp},
        {"3DS/test1.3ds", 100.0, FbxAxisSystem::MayaZUp}, // unitless: metres
        {"OBJ/box.obj", 100.0, FbxAxisSystem::MayaYUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_MODEL(path, c.file);
        // False matters here: a converting load would replace the unit and axes that the file
        // itself declares.
        auto ours = load(path, false);
        ASSERT_TRUE(ours->ok) << ours->error;
        // The scale factor is centimetres per unit, so a file in inches gives 2.54 and one in
        // metres gives 100.
        EXPECT_NEAR(ours->scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), c.unit, 1e-6);
        EXPECT_TRUE(ours->scene->GetGlobalSettings().GetAxisSystem() == c.axes);
        // The library's root, that carried them, is gone: its children are ours.
        EXPECT_GT(ours->scene->GetRootNode()->GetChildCount(), 0);
    }
}

// The library reads morph targets alike whatever the format; of its test models only a glTF
// cube has them, read here through the same reader by naming it.
TEST(ReaderDetailsTest, MorphTargetsBecomeBlendShapeChannelsWithTheirAnimatedWeights) {
    REQUIRE_MODEL(path, "glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf");
    oracle theirs(path);
    ASSERT_TRUE(theirs.scene && theirs.scene->mNumMeshes == 1 && theirs.scene->mNumAnimations == 1);
    const aiMesh* am = theirs.scene->mMeshes[0];
    // The loop over channels below relies on there being exactly two.
    ASSERT_EQ(am->mNumAnimMeshes, 2u);
    auto ours = load(path, false, FbxIOPluginRegistry::collada_reader);
    ASSERT_TRUE(ours->ok) << ours->error;
    // In this file the library's root is itself the node with the mesh, so our node is looked up
    // under the root's name.
    FbxNode* node = find_node(ours->scene, theirs.scene->mRootNode->mName.C_Str());
    ASSERT_TRUE(node && node->GetMesh());
    FbxMesh* mesh = node->GetMesh();
    ASSERT_EQ(mesh->GetDeformerCount(FbxDeformer::eBlendShape), 1);
    auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(0, FbxDeformer::eBlendShape));
    ASSERT_EQ(blend->GetBlendShapeChannelCount(), 2);
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch);
        const aiAnimMesh* target = am->mAnimMeshes[ch];
        FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(ch);
        ASSERT_EQ(channel->GetTargetShapeCount(), 1);
        FbxShape* shape = channel->GetTargetShape(0);
        // The shape holds a position for each control point of the mesh, moved or not, so one
        // index serves both.
        ASSERT_EQ(shape->GetControlPointsCount(), mesh->GetControlPointsCount());
        // The library's weights are fractions and FBX's are percent: 0.5 becomes 50.
        EXPECT_DOUBLE_EQ(channel->DeformPercent.Get(), target->mWeight * 100.0);
        for (unsigned f = 0; f < am->mNumFaces; ++f)
            for (unsigned i = 0; i < am->mFaces[f].mNumIndices; ++i) {
                unsigned v = am->mFaces[f].mIndices[i];
                // The shape has no polygons of its own; the mesh's corner gives the index into the
                // shape's points. Corners are taken in face order on both sides.
                FbxVector4 p = shape->GetControlPointAt(
                    mesh->GetPolygonVertex(static_cast<int>(f), static_cast<int>(i)));
                EXPECT_FLOAT_EQ(p[0], target->mVertices[v].x);
                EXPECT_FLOAT_EQ(p[1], target->mVertices[v].y);
                EXPECT_FLOAT_EQ(p[2], target->mVertices[v].z);
            }
        // The moved points, and only they, are listed.
        std::vector<int> moved;
        // Collected in ascending order and compared as a sequence, so the shape has to list its
        // indices in ascending order too, each one once.
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            if (shape->GetControlPointAt(i) != mesh->GetControlPointAt(i)) moved.push_back(i);
        EXPECT_FALSE(moved.empty());
        EXPECT_EQ(std::vector<int>(shape->GetControlPointIndices(),
                                   shape->GetControlPointIndices() + shape->GetControlPointIndicesCount()),
                  moved);
    }
    // The weights' keys, in percent, on each channel.
    FbxAnimStack* stack = ours->scene->GetSrcObject<FbxAnimStack>(0);
    // Requiring a single layer makes GetMember(0) below the layer that holds all the curves.
    ASSERT_TRUE(stack && stack->GetMemberCount() == 1);
    const aiAnimation* anim = theirs.scene->mAnimations[0];
    ASSERT_EQ(anim->mNumMorphMeshChannels, 1u);
    const aiMeshMorphAnim* morph = anim->mMorphMeshChannels[0];
    int checked = 0;
    for (unsigned k = 0; k < morph->mNumKeys; ++k) {
        const aiMeshMorphKey& key = morph->mKeys[k];
        for (unsigned j = 0; j < key.mNumValuesAndWeights; ++j) {
            // mValues[j] names the morph target and mWeights[j] is its weight, so the channel
            // comes from the value and not from `j`.
            FbxAnimCurve* curve =
                mesh->GetShapeChannel(0, static_cast<int>(key.mValues[j]), stack->GetMember(0));
            ASSERT_TRUE(curve);
            FbxTime time;
            time.SetSecondDouble(key.mTime / anim->mTicksPerSecond);
            EXPECT_NEAR(curve->Evaluate(time), key.mWeights[j] * 100.0, 1e-3);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Counts mesh objects and not the nodes that use them, so a mesh shared by two nodes is counted
// once.
int polygons(FbxScene* scene) {
    int count = 0;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxMesh>(); ++i)
        count += scene->GetSrcObject<FbxMesh>(i)->GetPolygonCount();
    return count;
}

// What the readers make is what an FBX file holds: our FBX writer stores it and our FBX
// reader gives it back.
TEST(ReaderDetailsTest, ScenesReadFromOtherFormatsRoundTripThroughFbx) {
    for (const char* file : {"Collada/box_nested_animation.dae", "OBJ/spider.obj", "3DS/RotatingCube.3DS",
                             "Collada/kwxport_test_vcolors.dae", "DXF/wuson.dxf"}) {
        SCOPED_TRACE(file);
        REQUIRE_MODEL(path, file);
        auto ours = load(path, false);
        ASSERT_TRUE(ours->ok) << ours->error;
        // One name per process keeps parallel runs apart. The loop reuses it, which works because
        // each round removes the file before the next begins.
        const std::string out =
            ::testing::TempDir() + "readers_round_trip_" + std::to_string(getpid()) + ".fbx";
        FbxExporter* exporter = FbxExporter::Create(ours->manager, "");
        // The chain stops at the first step that fails, so Export runs only on an exporter whose
        // version and path were accepted.
        ASSERT_TRUE(exporter->SetFileExportVersion("FBX201300") && exporter->Initialize(out.c_str(), 0) &&
                    exporter->Export(ours->scene))
            << exporter->GetStatus().GetErrorString();
        // Has to come before the file is read back, so that the exporter is finished with it.
        exporter->Destroy();
        auto back = load(out, false);
        // Removed before the assertion, so a failed load leaves no file behind.
        std::remove(out.c_str());
        ASSERT_TRUE(back->ok) << back->error;
        // Object counts are compared with the scene that was written, not with the library's, so
        // only losses or additions of the FBX round trip show up here.
        EXPECT_EQ(back->scene->GetNodeCount(), ours->scene->GetNodeCount());
        EXPECT_EQ(polygons(back->scene), polygons(ours->scene));
        EXPECT_EQ(back->scene->GetSrcObjectCount<FbxCluster>(), ours->scene->GetSrcObjectCount<FbxCluster>());
        EXPECT_EQ(back->scene->GetSrcObjectCount<FbxAnimCurve>(),
                  ours->scene->GetSrcObjectCount<FbxAnimCurve>());
        EXPECT_EQ(back->scene->GetSrcObjectCount<FbxSurfaceMaterial>(),
                  ours->scene->GetSrcObjectCount<FbxSurfaceMaterial>());
        EXPECT_TRUE(back->scene->GetGlobalSettings().GetAxisSystem() ==
                    ours->scene->GetGlobalSettings().GetAxisSystem());
        EXPECT_EQ(back->scene->GetGlobalSettings().GetSystemUnit(),
                  ours->scene->GetGlobalSettings().GetSystemUnit());
        // The qualified name is needed because the local variable `ours` hides the function.
        EXPECT_EQ(readers_test::ours(back->scene), readers_test::ours(ours->scene));
    }
}

TEST(ReaderDetailsTest, FilesTheLibraryRefusesFailWithItsReason) {
    namespace fs = std::filesystem;
    REQUIRE_MODEL(duck, "Collada/duck.dae");
    // The process id in the name keeps parallel runs from sharing, and then deleting, one folder.
    const std::string dir = ::testing::TempDir() + "readers_" + std::to_string(getpid());
    fs::create_directories(dir);
    std::ifstream in(duck, std::ios::binary);
    // Reads all of the file. The extra parentheses around the first iterator keep the line from
    // being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each case breaks in its own way: a document cut to its first third, a face that names vertex
    // 7 when there are two, a 3DS file of six bytes, and a file with nothing in it. The 3DS bytes
    // need an explicit length because a string built from the literal alone would end at the first
    // zero byte.
    struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"truncated.dae", bytes.substr(0, bytes.size() / 3)},
        {"index_out_of_range.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n"},
        {"short.3ds", std::string("MM\x06\0\0\0", 6)},
        {"empty.dxf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        // Binary mode writes the bytes unchanged, and the temporary stream closes before the load
        // on the next line.
        std::ofstream(path, std::ios::binary) << c.content;
        auto ours = load(path, false);
        // EXPECT rather than ASSERT, so the other cases still run and the folder is removed at the
        // end.
        EXPECT_FALSE(ours->ok);
        EXPECT_FALSE(ours->error.empty());
    }
    fs::remove_all(dir);
}

} // namespace
