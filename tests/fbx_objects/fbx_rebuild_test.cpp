// A deep clone whose meshes are rebuilt through the calls the scene model makes when it
// saves (reset, new control points, triangles, UV and material elements, new skin weights
// and blend-shape targets, a bind pose) writes a file that both readers read as built,
// and leaves the loaded scene as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "assimp_summary.h"
#include "corpus.h"
#include "temp_path.h"

namespace {

// Loads a model, deep-clones it, rebuilds every mesh in the clone as separate triangles, saves the
// clone and reads the result back with two readers. rebuild replaces a mesh's points, weights,
// shapes, UVs and polygons and returns the totals the saved file should show. The test sums these
// over all meshes and adds one bind pose per mesh node through add_to_pose. The loaded scene is
// summarized before the clone is made and again after it is destroyed, which shows whether the
// edits reached it.
struct rebuilt {
    int triangles = 0;
    double weight_sum = 0;
};

// Every triangle corner of a fan over each polygon becomes a control point of its own.
rebuilt rebuild(FbxMesh* mesh) {
    rebuilt out;
    std::vector<int> sources;  // old control point of each new one
    std::vector<FbxVector2> uvs;
    FbxLayerElementUV* uv = mesh->GetElementUV(0);
    // Only UVs stored per polygon corner are carried over. For any other mapping uvs stays empty
    // and the rebuilt mesh gets no UV element.
    bool by_corner_uv = uv && uv->GetMappingMode() == FbxLayerElement::eByPolygonVertex;
    for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
        int first = mesh->GetPolygonVertexIndex(p);
        // A fan around the first corner: a quad whose corners start at 4 gives (4, 5, 6) and (4,
        // 6, 7). Polygons with fewer than three corners give nothing.
        for (int k = 1; k + 1 < mesh->GetPolygonSize(p); ++k)
            for (int corner : {first, first + k, first + k + 1}) {
                sources.push_back(mesh->GetPolygonVertices()[corner]);
                if (by_corner_uv) {
                    // In direct mode the corner number itself selects the UV; otherwise the index
                    // array translates it first.
                    int at = uv->GetReferenceMode() == FbxLayerElement::eDirect ? corner : uv->GetIndexArray().GetAt(corner);
                    uvs.push_back(uv->GetDirectArray().GetAt(at));
                }
            }
    }
    // A copy, because Reset below empties the mesh while the old positions are still needed.
    std::vector<FbxVector4> old_points = mesh->control_points();
    // Weights by old control point, per cluster.
    std::vector<std::pair<FbxCluster*, std::map<int, double>>> weights;
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
        FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            FbxCluster* cluster = skin->GetCluster(c);
            std::map<int, double> w;
            for (int i = 0; i < cluster->GetControlPointIndicesCount(); ++i)
                w[cluster->GetControlPointIndices()[i]] += cluster->GetControlPointWeights()[i];
            weights.push_back({cluster, w});
            // The old indices mean nothing once the points are renumbered, so the cluster is
            // emptied here and refilled after the reset.
            cluster->SetControlPointIWCount(0);
        }
    }
    int n = static_cast<int>(sources.size());
    mesh->Reset();
    mesh->InitControlPoints(n);
    FbxVector4* points = mesh->GetControlPoints();
    for (int i = 0; i < n; ++i) points[i] = old_points[sources[i]];
    mesh->SetControlPointCount(n);
    // An old point used by several corners passes its full weight to each new point, and the sum
    // counts every copy: a weight of 0.75 on a point used by four corners adds 3.0.
    for (auto& [cluster, w] : weights)
        for (int i = 0; i < n; ++i)
            if (auto it = w.find(sources[i]); it != w.end()) {
                cluster->AddControlPointIndex(i, it->second);
                out.weight_sum += it->second;
            }
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        FbxBlendShape* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c)
            for (int t = 0; t < blend->GetBlendShapeChannel(c)->GetTargetShapeCount(); ++t) {
                FbxShape* shape = blend->GetBlendShapeChannel(c)->GetTargetShape(t);
                // The target's points are copied out before InitControlPoints resizes the shape,
                // since the new ones are picked from them through sources.
                std::vector<FbxVector4> target(shape->GetControlPoints(), shape->GetControlPoints() + shape->GetControlPointsCount());
                shape->SetControlPointIndicesCount(0);
                shape->InitControlPoints(n);
                for (int i = 0; i < n; ++i) {
                    shape->GetControlPoints()[i] = target[sources[i]];
                    // Every position is stored, but only points that differ from the base mesh are
                    // listed as moved.
                    if (target[sources[i]] != points[i]) shape->AddControlPointIndex(i);
                }
            }
    }
    if (!uvs.empty()) {
        FbxLayerElementUV* e = mesh->CreateElementUV("diffuseuv", FbxLayerElement::eTextureDiffuse);
        e->SetMappingMode(FbxLayerElement::eByPolygonVertex);
        e->SetReferenceMode(FbxLayerElement::eIndexToDirect);
        e->GetIndexArray().SetCount(n);
        e->GetDirectArray().SetCount(n);
        for (int i = 0; i < n; ++i) {
            e->GetDirectArray().SetAt(i, uvs[i]);
            e->GetIndexArray().SetAt(i, i);
        }
    }
    // New points were appended three per triangle, so each run of three consecutive indices is one
    // triangle and n is a multiple of three.
    for (int i = 0; i < n; i += 3) {
        mesh->BeginPolygon(-1, -1, -1, true);
        for (int k = 0; k < 3; ++k) mesh->AddPolygon(i + k, -1);
        mesh->EndPolygon();
        ++out.triangles;
    }
    // Created after the polygons so that its index array can be sized to their final count. All of
    // them use material 0.
    FbxLayerElementMaterial* m = mesh->CreateElementMaterial();
    m->SetMappingMode(FbxLayerElement::eByPolygon);
    m->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    m->GetIndexArray().SetCount(mesh->GetPolygonCount());
    for (int i = 0; i < mesh->GetPolygonCount(); ++i) m->GetIndexArray().SetAt(i, 0);
    return out;
}

void add_to_pose(FbxPose* pose, FbxNode* node) {
    if (!node) return;
    // Parents are added before the node, so the root is entry 0 of the pose. The recursion ends at
    // the null parent above the root, and the Find check keeps a node from being added twice.
    add_to_pose(pose, node->GetParent());
    if (pose->Find(node) < 0) pose->Add(node, FbxMatrix(), false, true);
}

class rebuild_test : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        manager = FbxManager::Create();
        manager->SetIOSettings(FbxIOSettings::Create(manager, "IOSRoot"));
    }
    void TearDown() override { manager->Destroy(); }
    FbxManager* manager = nullptr;
};

TEST_P(rebuild_test, RebuiltCloneSavesAsBuilt) {
    std::string path = GetParam();
    std::string error;
    FbxScene* scene = load_scene(manager, path, error);
    if (!scene) GTEST_SKIP() << path << ": " << error;
    scene_summary original = summarize(scene);
    FbxScene* clone = static_cast<FbxScene*>(scene->Clone(FbxObject::eDeepClone, nullptr, nullptr));
    rebuilt total;
    int poses = clone->GetPoseCount();
    for (FbxNode* node : tree_nodes(clone)) {
        // Nodes with no attribute, or one that is not a mesh, give null here and are left alone.
        FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttribute());
        if (!mesh) continue;
        rebuilt r = rebuild(mesh);
        total.triangles += r.triangles;
        total.weight_sum += r.weight_sum;
        FbxPose* pose = FbxPose::Create(clone, node->GetName());
        pose->SetIsBindPose(true);
        add_to_pose(pose, node);
        clone->AddPose(pose);
        ++poses;
    }
    std::string out = temp_path(".fbx");
    ASSERT_TRUE(save_scene(manager, clone, out, false, error)) << error;
    // The clone goes before the comparison, so damage caused by destroying it would show as well
    // as damage from editing it.
    clone->Destroy(true);
    EXPECT_EQ(summarize(scene).polygons, original.polygons);
    EXPECT_EQ(summarize(scene).control_points, original.control_points);

    FbxScene* back = load_scene(manager, out, error);
    ASSERT_NE(back, nullptr) << error;
    scene_summary s = summarize(back);
    int triangles = 0, points = 0;
    for (int p : s.polygons) triangles += p;
    for (int c : s.control_points) points += c;
    EXPECT_EQ(triangles, total.triangles);
    EXPECT_EQ(points, 3 * total.triangles);
    // The tolerance grows with the total, because rounding error grows with the number of weights
    // added up; below a total of 1 it stays at 1e-9.
    EXPECT_NEAR(s.weight_sum, total.weight_sum, 1e-9 * std::max(1.0, total.weight_sum));
    EXPECT_EQ(s.blend_targets, original.blend_targets);
    EXPECT_EQ(s.node_names, original.node_names);
    EXPECT_EQ(back->GetPoseCount(), poses);
    // The last pose added must come back last, with the root first, as add_to_pose stored it.
    EXPECT_EQ(back->GetPose(poses - 1)->GetNode(0), back->GetRootNode());
    scene_summary theirs;
    ASSERT_TRUE(assimp_summary(out, theirs, error)) << error;
    // The second reader's summary is expected to hold one entry for the whole file, so it is
    // compared with the totals over all meshes.
    ASSERT_EQ(theirs.polygons.size(), 1u);
    EXPECT_EQ(theirs.polygons[0], total.triangles);
    EXPECT_EQ(theirs.control_points[0], 3 * total.triangles);
    std::remove(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, rebuild_test,
                         ::testing::Values(TRIMVIEW_ASSIMP_MODELS "/FBX/animation_with_skeleton.fbx",
                                           TRIMVIEW_SHARED_MODELS "/fbx/maya_blend_shape_cube_7700_binary.fbx",
                                           TRIMVIEW_SHARED_MODELS "/fbx/blender_suzanne_multimaterial_7400_binary.fbx",
                                           TRIMVIEW_SHARED_MODELS "/fbx/max_transformed_skin_6100_binary.fbx"));

} // namespace
