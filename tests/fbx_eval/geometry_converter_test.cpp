// Triangulation and the split per material: areas, windings, layer elements, skins and
// blend shapes carried along, on hand-made meshes and on the shared models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "scene_files.h"

namespace {

// Measures meshes before a conversion and again afterwards, since a replacing conversion changes
// the scene in place and the old state must be copied out first. Geometry is compared through
// Newell normals, which carry both area and winding; corners are compared through their UVs; and
// whole nodes are compared as sorted text, which does not depend on how the triangles are divided
// among meshes. The fixture supplies a scene with one empty mesh for the hand-made cases, while
// the shared models bring their own manager and scene.
double dot(const FbxVector4& a, const FbxVector4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Newell's normal of a polygon, its length twice the area of a planar one.
FbxVector4 polygon_normal(const FbxMesh& mesh, int p) {
    FbxVector4 n(0, 0, 0, 0);
    const int size = mesh.GetPolygonSize(p);
    // The modulo closes the outline with the edge from the last corner to the first. Summing over
    // all edges also works for concave polygons, where the cross product at a single corner could
    // point the wrong way.
    for (int k = 0; k < size; ++k) {
        const FbxVector4 a = mesh.GetControlPointAt(mesh.GetPolygonVertex(p, k));
        const FbxVector4 b = mesh.GetControlPointAt(mesh.GetPolygonVertex(p, (k + 1) % size));
        // For the triangle (0,0,0), (1,0,0), (0,1,0) the z terms are 0, 1 and 0, which gives the
        // normal (0,0,1): length 1, twice the area of 0.5.
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}
// Half the normal's length is the true area for planar polygons only, so comparing sums before and
// after a cut makes sense just for those.
double mesh_area(const FbxMesh& mesh) {
    double area = 0;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
        area += std::sqrt(dot(polygon_normal(mesh, p), polygon_normal(mesh, p))) / 2;
    return area;
}

// The UV of a corner through its element's layout.
FbxVector2 uv_at(const FbxLayerElementUV& uv, int corner) {
    // The corner counts through the whole mesh, not within one polygon, so this holds for UVs
    // mapped by polygon vertex. In direct mode the corner is itself the position in the direct
    // array; otherwise the index array gives it.
    int i = uv.GetReferenceMode() == FbxLayerElement::eDirect ? corner : uv.GetIndexArray().GetAt(corner);
    return uv.GetDirectArray().GetAt(i);
}

// Every test gets its own manager. Destroying it in TearDown releases the scene and the objects
// made in it, so the tests delete nothing themselves.
class ConverterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = FbxManager::Create();
        scene = FbxScene::Create(manager, "My Scene");
        node = FbxNode::Create(scene, "node");
        scene->GetRootNode()->AddChild(node);
        mesh = FbxMesh::Create(scene, "mesh");
        node->SetNodeAttribute(mesh);
    }
    void TearDown() override { manager->Destroy(); }
    // Appends a polygon of new control points.
    void add_polygon(const std::vector<FbxVector4>& corners, int material) {
        // Read before the array grows: after a six-corner polygon a 12-gon receives points 6 to
        // 17. Polygons made this way share no control points.
        int first = mesh->GetControlPointsCount();
        mesh->SetControlPointCount(first + static_cast<int>(corners.size()));
        // The material index goes into the mesh's material element, which the tests create with
        // by-polygon mapping before adding their first polygon.
        mesh->BeginPolygon(material);
        for (size_t k = 0; k < corners.size(); ++k) {
            mesh->SetControlPointAt(corners[k], first + static_cast<int>(k));
            mesh->AddPolygon(first + static_cast<int>(k));
        }
        mesh->EndPolygon();
    }
    FbxManager* manager = nullptr;
    FbxScene* scene = nullptr;
    FbxNode* node = nullptr;
    FbxMesh* mesh = nullptr;
};

TEST_F(ConverterTest, TriangulationKeepsAreaWindingAndEveryLayerElement) {
    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    // A concave L, wound clockwise seen from +Z; a tilted 12-gon; a quad; a triangle.
    add_polygon({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}, 0);
    std::vector<FbxVector4> gon;
    // Twelve corners 30 degrees apart. z is half of y at each of them, so the polygon is tilted
    // yet planar and its area does not depend on the cut.
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        gon.emplace_back(5 + std::cos(a), std::sin(a), std::sin(a) * 0.5);
    }
    add_polygon(gon, 1);
    add_polygon({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}}, 2);
    // Material 1 a second time, so that for this polygon the material index and the polygon number
    // differ.
    add_polygon({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, 1);
    // UVs by polygon vertex through an index, colours by polygon, normals by control point.
    FbxLayerElementUV* uv = mesh->CreateElementUV("uv");
    uv->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    uv->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    for (int c = 0; c < mesh->GetPolygonVertexCount(); ++c) {
        // Each corner has a UV of its own, so a value that follows the wrong corner shows up.
        uv->GetDirectArray().Add(FbxVector2(c, -c));
        uv->GetIndexArray().Add(c);
    }
    FbxLayerElementVertexColor* color = mesh->CreateElementVertexColor();
    color->SetMappingMode(FbxLayerElement::eByPolygon);
    for (int p = 0; p < mesh->GetPolygonCount(); ++p)
        color->GetDirectArray().Add(FbxColor(p, 0, 0, 1));
    FbxLayerElementNormal* normal = mesh->CreateElementNormal();
    normal->SetMappingMode(FbxLayerElement::eByControlPoint);
    for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
        normal->GetDirectArray().Add(FbxVector4(i, 0, 0, 0));

    // What each (polygon, control point) carried, and each polygon's normal and area.
    struct before {
        FbxVector4 normal;
        // Control points can serve as keys because no polygon here uses the same one twice.
        std::map<int, FbxVector2> uvs;
    };
    std::vector<before> polygons;
    for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
        before b{polygon_normal(*mesh, p), {}};
        for (int k = 0; k < mesh->GetPolygonSize(p); ++k)
            b.uvs[mesh->GetPolygonVertex(p, k)] = uv_at(*uv, mesh->GetPolygonVertexIndex(p) + k);
        polygons.push_back(b);
    }
    const double area = mesh_area(*mesh);
    const int points = mesh->GetControlPointsCount();

    FbxGeometryConverter converter(manager);
    ASSERT_TRUE(converter.Triangulate(scene, true, false));
    // The same mesh object is rewritten, which is why the element pointers taken earlier can still
    // be read below.
    ASSERT_EQ(node->GetMesh(), mesh);
    // A polygon of n corners yields n - 2 triangles: 6, 12, 4 and 3 corners give 4, 10, 2 and 1,
    // together 17.
    ASSERT_EQ(mesh->GetPolygonCount(), 4 + 10 + 2 + 1);
    EXPECT_EQ(mesh->GetControlPointsCount(), points);
    // This catches a bad cut of the concave L, whose area is 3: a triangle reaching outside the
    // outline must be made up for by others, and the unsigned sum rises above 3.
    EXPECT_NEAR(mesh_area(*mesh), area, 1e-12);
    // Relies on the triangles following the order of their source polygons: the 12-gon owns
    // triangles 4 to 13.
    const int first_of[] = {0, 4, 14, 16, 17}; // triangles of each old polygon
    for (int old = 0; old < 4; ++old)
        for (int t = first_of[old]; t < first_of[old + 1]; ++t) {
            SCOPED_TRACE(testing::Message() << "polygon " << old << " triangle " << t);
            ASSERT_EQ(mesh->GetPolygonSize(t), 3);
            // A positive product means the winding was kept. The L faces -Z and the quad +Z, so
            // turning everything one way would fail.
            EXPECT_GT(dot(polygon_normal(*mesh, t), polygons[old].normal), 0);
            EXPECT_EQ(materials->GetIndexArray().GetAt(t), old == 3 ? 1 : old);
            EXPECT_EQ(color->GetDirectArray().GetAt(t), FbxColor(old, 0, 0, 1));
            for (int k = 0; k < 3; ++k) {
                int cp = mesh->GetPolygonVertex(t, k);
                // A triangle may use only corners of its own polygon. Without this check the
                // lookup by [] would insert a default UV for a foreign point.
                ASSERT_TRUE(polygons[old].uvs.count(cp));
                // All polygons are triangles by now, so corner k of triangle t is the mesh's
                // corner 3 * t + k.
                EXPECT_EQ(uv_at(*uv, 3 * t + k), polygons[old].uvs[cp]);
            }
        }
    // Normals by control point need no change, as the cut adds and reorders no points.
    EXPECT_EQ(normal->GetDirectArray().GetCount(), points);
    EXPECT_EQ(normal->GetDirectArray().GetAt(7), FbxVector4(7, 0, 0, 0));
}

// Real polygons are not always planar, so their area depends on the cut; their vector area
// (the Newell normal) depends only on the boundary, and must be the sum of their triangles'.
TEST(TriangulateSharedModels, EveryPolygonKeepsItsVectorArea) {
    for (const char* file : {"blender_suzanne_multimaterial_7400_binary.fbx",
                             "maya_uv_and_color_sets_7500_binary.fbx", "max_transformed_skin_7500_ascii.fbx",
                             "max2009_blob_6100_binary.fbx", "blender_279_sausage_7400_binary.fbx"}) {
        SCOPED_TRACE(file);
        model_scene model(file);
        if (model.absent) GTEST_SKIP() << "shared model " << file << " is absent";
        ASSERT_NE(model.scene, nullptr) << model.error;
        FbxManager* manager = model.manager;
        FbxScene* scene = model.scene;
        std::vector<std::vector<std::pair<int, FbxVector4>>> polygons; // per mesh: size and normal
        for (int i = 0; i < scene->GetSrcObjectCount<FbxMesh>(); ++i) {
            const FbxMesh* mesh = scene->GetSrcObject<FbxMesh>(i);
            // Added even for a mesh without polygons, so that the outer index stays the mesh's
            // index in the scene.
            polygons.emplace_back();
            for (int p = 0; p < mesh->GetPolygonCount(); ++p)
                polygons.back().emplace_back(mesh->GetPolygonSize(p), polygon_normal(*mesh, p));
        }
        FbxGeometryConverter(manager).Triangulate(scene, true, false);
        for (int i = 0; i < scene->GetSrcObjectCount<FbxMesh>(); ++i) {
            const FbxMesh* mesh = scene->GetSrcObject<FbxMesh>(i);
            // Runs on across the polygons of a mesh: a quad followed by a pentagon takes triangles
            // 0 to 1 and then 2 to 4. The check after the loop shows that no triangles are left
            // over.
            int t = 0;
            for (const auto& [size, normal] : polygons[static_cast<size_t>(i)]) {
                FbxVector4 sum(0, 0, 0, 0);
                for (int k = 0; k < size - 2; ++k, ++t) {
                    ASSERT_EQ(mesh->GetPolygonSize(t), 3);
                    FbxVector4 n = polygon_normal(*mesh, t);
                    for (int a = 0; a < 3; ++a)
                        sum[a] += n[a];
                }
                // The tolerance is absolute near zero and relative for large values: a component
                // of 5000 may differ by about 5e-6.
                for (int a = 0; a < 3; ++a)
                    ASSERT_NEAR(sum[a], normal[a], 1e-9 * (1 + std::fabs(normal[a])));
            }
            EXPECT_EQ(t, mesh->GetPolygonCount());
            // Elements the layer keeps as records (tangents, smoothing, ...) follow too.
            for (const FbxGeometryBase::kept_element& k : mesh->kept_elements) {
                SCOPED_TRACE(k.element.name);
                std::string mapping;
                for (const fbx_io::record& r : k.element.children)
                    if (r.name == "MappingInformationType")
                        mapping = std::get<std::string>(r.values[0].payload);
                // Mappings other than ByPolygon are counted per corner. Ten triangles thus expect
                // entries for 10 polygons or 30 corners.
                const size_t per = static_cast<size_t>(
                    mapping == "ByPolygon" ? mesh->GetPolygonCount() : mesh->GetPolygonVertexCount());
                size_t arrays = 0;
                for (const fbx_io::record& r : k.element.children) {
                    // Only records holding a single array of doubles count as element data; index
                    // arrays, names and the mapping strings are passed over.
                    const auto* d = r.values.size() == 1
                                        ? std::get_if<std::vector<double>>(&r.values[0].payload)
                                        : nullptr;
                    if (!d || r.name.find("Index") != std::string::npos) continue;
                    ++arrays;
                    // The array must hold a whole number of components per entry, four at most.
                    // With 30 corners, 90 doubles are three components each; 100 would mean that
                    // the array was not cut along with the polygons.
                    EXPECT_EQ(d->size() % per, 0u) << r.name << " " << d->size();
                    EXPECT_LE(d->size(), 4 * per) << r.name;
                }
                // Makes sure that the loop found data to check and did not skip every record.
                EXPECT_GT(arrays, 0u);
            }
        }
    }
}

// Every triangle of the meshes of a node, as positions, UVs and material, sorted.
std::vector<std::string> triangles_of(FbxNode* node) {
    // Control point indices stay out of the text, because the parts of a split number their points
    // anew. Corner order stays in, so a triangle that starts at another corner counts as
    // different.
    std::vector<std::string> out;
    for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
        FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
        if (!mesh) continue;
        const FbxLayerElementUV* uv = mesh->GetElementUV(0);
        for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
            std::ostringstream s;
            // Indexed by polygon, so the mesh needs a material element with one index per polygon.
            s << "m" << mesh->GetElementMaterial(0)->GetIndexArray().GetAt(p);
            for (int k = 0; k < mesh->GetPolygonSize(p); ++k) {
                FbxVector4 q = mesh->GetControlPointAt(mesh->GetPolygonVertex(p, k));
                // Printed with the stream's default of six significant digits, so smaller rounding
                // differences do not matter.
                s << " (" << q[0] << "," << q[1] << "," << q[2] << ")";
                // uv_at takes a corner index, so UVs with another mapping are left out of the
                // text.
                if (uv && uv->GetMappingMode() == FbxLayerElement::eByPolygonVertex) {
                    FbxVector2 t = uv_at(*uv, mesh->GetPolygonVertexIndex(p) + k);
                    s << "[" << t[0] << "," << t[1] << "]";
                }
            }
            out.push_back(s.str());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SplitSharedModels, EveryTriangleOnceInTheMeshOfItsMaterial) {
    model_scene model("blender_suzanne_multimaterial_7400_binary.fbx");
    if (model.absent)
        GTEST_SKIP() << "shared model "
                     << "blender_suzanne_multimaterial_7400_binary.fbx"
                     << " is absent";
    ASSERT_NE(model.scene, nullptr) << model.error;
    FbxManager* manager = model.manager;
    FbxScene* scene = model.scene;
    FbxGeometryConverter converter(manager);
    converter.Triangulate(scene, true, false);
    FbxMesh* original = scene->GetSrcObject<FbxMesh>(0);
    FbxNode* node = original->GetNode(0);
    // Taken after the triangulation, so that the comparisons below test the split alone.
    const std::vector<std::string> before = triangles_of(node);
    ASSERT_TRUE(converter.SplitMeshesPerMaterial(scene, true));

    // Equal sorted lists mean that no triangle was lost, doubled or given another material.
    EXPECT_EQ(triangles_of(node), before);
    ASSERT_EQ(node->GetNodeAttributeCount(), 7);
    EXPECT_EQ(node->GetNodeAttribute(), node->GetNodeAttributeByIndex(0));
    for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
        FbxMesh* part = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
        ASSERT_NE(part, nullptr);
        const auto& indices = part->GetElementMaterial(0)->GetIndexArray().items();
        ASSERT_FALSE(indices.empty());
        // Smallest and largest index both equal to a: the part holds one material, and its index
        // is kept rather than renumbered to 0.
        EXPECT_EQ(*std::min_element(indices.begin(), indices.end()), a); // material-index order
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), a);
        // Its own control points: every one is used.
        std::vector<bool> used(static_cast<size_t>(part->GetControlPointsCount()), false);
        // GetPolygonVertices is the flat list of control point indices, corner after corner, so
        // one pass marks the points in use.
        for (int c = 0; c < part->GetPolygonVertexCount(); ++c)
            used[static_cast<size_t>(part->GetPolygonVertices()[c])] = true;
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
    }
    EXPECT_EQ(scene->GetSrcObjectCount<FbxMesh>(), 7); // the original is gone

    // The parts are whole meshes to the writer and the reader.
    std::string saved = ::testing::TempDir() + "split_" + std::to_string(getpid()) + ".fbx";
    ASSERT_TRUE(save_scene(manager, scene, saved, false, model.error)) << model.error;
    FbxScene* reloaded = load_scene(manager, saved, model.error);
    std::remove(saved.c_str());
    ASSERT_NE(reloaded, nullptr) << model.error;
    // The reloaded scene has node objects of its own, so the counterpart is looked up by name.
    FbxNode* again = reloaded->GetRootNode()->FindChild(node->GetName());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(triangles_of(again), before);
}

TEST_F(ConverterTest, SplitCarriesSkinWeightsAndBlendShapeTargets) {
    // Two quads sharing the edge 1-2: material 0 on the left, material 1 on the right.
    mesh->InitControlPoints(6);
    // Points 1 and 2 lie on the shared edge and must end up in both parts; 0 and 3 belong to the
    // left one, 4 and 5 to the right one.
    const FbxVector4 p[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    for (int i = 0; i < 6; ++i)
        mesh->SetControlPointAt(p[i], i);
    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    // The quad of material 1 is added first, so parts in polygon order would fail the checks
    // below, which expect material order.
    for (auto [material, corners] :
         {std::pair{1, std::vector<int>{1, 4, 5, 2}}, std::pair{0, std::vector<int>{0, 1, 2, 3}}}) {
        mesh->BeginPolygon(material);
        for (int c : corners)
            mesh->AddPolygon(c);
        mesh->EndPolygon();
    }
    FbxNode* bone = FbxNode::Create(scene, "bone");
    scene->GetRootNode()->AddChild(bone);
    FbxSkin* skin = FbxSkin::Create(scene, "skin");
    mesh->AddDeformer(skin);
    FbxCluster* cluster = FbxCluster::Create(scene, "cluster");
    skin->AddCluster(cluster);
    cluster->SetLink(bone);
    const FbxAMatrix link(FbxVector4(1, 2, 3), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1));
    cluster->SetTransformLinkMatrix(link);
    for (int i = 0; i < 6; ++i) {
        // Both weights differ from point to point, so a weight tells which original point it came
        // from.
        cluster->AddControlPointIndex(i, 0.1 * (i + 1));
        skin->AddControlPointIndex(i, 0.01 * i); // dual-quaternion blend
    }
    FbxBlendShape* blend = FbxBlendShape::Create(scene, "blend");
    mesh->AddDeformer(blend);
    FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(scene, "channel");
    blend->AddBlendShapeChannel(channel);
    channel->DeformPercent.Set(40.0);
    FbxShape* shape = FbxShape::Create(scene, "target");
    shape->InitControlPoints(6);
    // The target lifts points 3 and 5 to z = 1, one point exclusive to each part.
    for (int i = 0; i < 6; ++i)
        shape->SetControlPointAt(FbxVector4(p[i][0], p[i][1], i == 3 || i == 5 ? 1 : 0), i);
    // The indices name the points that the target moves, while the full weights have one entry for
    // each control point, ten times its index.
    shape->indices = {3, 5};
    shape->point_full_weights = {0, 10, 20, 30, 40, 50};
    channel->AddTargetShape(shape, 100);

    ASSERT_TRUE(FbxGeometryConverter(manager).SplitMeshesPerMaterial(scene, true));
    ASSERT_EQ(node->GetNodeAttributeCount(), 2);
    for (int a = 0; a < 2; ++a) {
        SCOPED_TRACE(a);
        FbxMesh* part = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
        ASSERT_EQ(part->GetControlPointsCount(), 4);
        ASSERT_EQ(part->GetPolygonCount(), 1);
        EXPECT_EQ(part->GetElementMaterial(0)->GetIndexArray().GetAt(0), a);
        // The original index of each of the part's control points, by position.
        std::vector<int> original;
        // The six positions are distinct, so each point of a part matches one original at most,
        // and four matches in total mean that all were found. The part's own point order is not
        // assumed.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 6; ++j)
                if (part->GetControlPointAt(i) == p[j]) original.push_back(j);
        ASSERT_EQ(original.size(), 4u);

        ASSERT_EQ(part->GetDeformerCount(FbxDeformer::eSkin), 1);
        FbxCluster* c = static_cast<FbxSkin*>(part->GetDeformer(0, FbxDeformer::eSkin))->GetCluster(0);
        // Each part needs a cluster of its own because its point indices differ; the bone they
        // link to stays shared.
        ASSERT_NE(c, cluster);
        EXPECT_EQ(c->GetLink(), bone);
        FbxAMatrix l;
        EXPECT_EQ(c->GetTransformLinkMatrix(l), link);
        ASSERT_EQ(c->GetControlPointIndicesCount(), 4);
        // Indices in the new cluster count the part's points, and original[] leads back to the old
        // ones: a point that was number 4 must still weigh 0.1 * 5 = 0.5.
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(c->GetControlPointWeights()[k],
                             0.1 * (original[c->GetControlPointIndices()[k]] + 1));
        const FbxSkin* s = static_cast<FbxSkin*>(part->GetDeformer(0, FbxDeformer::eSkin));
        ASSERT_EQ(s->GetControlPointIndicesCount(), 4);
        // The skin's blend weights are renumbered in the same way: old point 4 keeps 0.04.
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(s->GetControlPointBlendWeights()[k],
                             0.01 * original[s->GetControlPointIndices()[k]]);

        ASSERT_EQ(part->GetDeformerCount(FbxDeformer::eBlendShape), 1);
        FbxBlendShapeChannel* ch = static_cast<FbxBlendShape*>(part->GetDeformer(0, FbxDeformer::eBlendShape))
                                       ->GetBlendShapeChannel(0);
        EXPECT_DOUBLE_EQ(ch->DeformPercent.Get(), 40.0);
        FbxShape* t = ch->GetTargetShape(0);
        ASSERT_EQ(t->GetControlPointsCount(), 4);
        ASSERT_EQ(t->point_full_weights.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // The target has the part's four points in the part's order, so the same original[]
            // applies to it.
            EXPECT_EQ(t->GetControlPointAt(i)[2], original[i] == 3 || original[i] == 5 ? 1 : 0);
            EXPECT_EQ(t->point_full_weights[static_cast<size_t>(i)], 10.0 * original[i]);
        }
        // Of the two moved points, the left part keeps 3 and the right part keeps 5, now under the
        // part's own numbers.
        ASSERT_EQ(t->GetControlPointIndicesCount(), 1);
        EXPECT_EQ(original[t->GetControlPointIndices()[0]], a == 0 ? 3 : 5);
    }
}

TEST_F(ConverterTest, OneMaterialMeshIsLeftAsItIs) {
    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    // Material 3 rather than 0: what counts is that one index is in use, not which one.
    add_polygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3);
    add_polygon({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 3);
    ASSERT_TRUE(FbxGeometryConverter(manager).SplitMeshesPerMaterial(scene, true));
    EXPECT_EQ(node->GetNodeAttributeCount(), 1);
    EXPECT_EQ(node->GetMesh(), mesh);
    EXPECT_EQ(mesh->GetPolygonCount(), 2);
}

TEST_F(ConverterTest, WithoutReplaceTheOriginalStaysBesideTheNewMeshes) {
    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    add_polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0);
    add_polygon({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 1);
    FbxGeometryConverter converter(manager);
    FbxNodeAttribute* triangulated = converter.Triangulate(mesh, false);
    // Without replacing, the result is a separate mesh: the original keeps its quad and triangle,
    // and the copy holds 2 + 1 = 3 triangles.
    ASSERT_NE(triangulated, mesh);
    EXPECT_EQ(mesh->GetPolygonCount(), 2);
    EXPECT_EQ(static_cast<FbxMesh*>(triangulated)->GetPolygonCount(), 3);
    // Takes the triangulated copy off the node, so that the count below covers just the original
    // and the two parts.
    node->RemoveNodeAttribute(triangulated);

    ASSERT_TRUE(converter.SplitMeshPerMaterial(mesh, false));
    EXPECT_EQ(node->GetNodeAttribute(), mesh);
    ASSERT_EQ(node->GetNodeAttributeCount(), 3);
    // Attribute 0 is still the original, so the parts follow from 1 on in material order: the
    // uncut quad of material 0, then the triangle of material 1.
    EXPECT_EQ(FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(1))->GetPolygonSize(0), 4);
    EXPECT_EQ(FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(2))->GetPolygonSize(0), 3);
}

} // namespace
