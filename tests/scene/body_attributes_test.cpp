// Normals, vertex colours and UV sets read from layer elements in every handled layout.
#include <gtest/gtest.h>

#include "body.h"
#include "scene_fixture.h"

using quorin::body;
using scene_test::Fbx_Scene;

namespace {

using Mapping = FbxLayerElement::EMappingMode;
using Reference = FbxLayerElement::EReferenceMode;

// One triangle whose corners name control points 2, 0, 1 of a four-point mesh.
FbxMesh* shuffled_triangle(Fbx_Scene& s, FbxNode* node) {
    // The order 2, 0, 1 differs from the corner order, so a lookup by control point gives other
    // values than one by corner. No corner uses the fourth point.
    return s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0, 9, 9, 9}, {{2, 0, 1}});
}

// Direct values 10, 11, 12, 13 (in the first component); the index array reverses them.
template <class Element, class Value> void fill(Element* e, Mapping m, Reference r, Value (*make)(double)) {
    // Four values cover the four control points; with one value per corner, only three are used.
    // Through the index array corner 0 reads entry 3, which is 13.
    e->SetMappingMode(m);
    e->SetReferenceMode(r);
    for (int i = 0; i < 4; ++i) e->GetDirectArray().Add(make(10 + i));
    if (r == FbxLayerElement::eIndexToDirect)
        for (int i = 0; i < 4; ++i) e->GetIndexArray().Add(3 - i);
}

// Blue lies above 1 and alpha is not 1, so clamping or a forced opaque alpha would show.
FbxColor colour(double v) { return FbxColor(v, 0.5, 1.5, 0.25); }
FbxVector2 uv(double v) { return FbxVector2(v, -v); }
FbxVector4 normal(double v) { return FbxVector4(v, 0, 0, 0); }

// One pair of modes with its result. Colours and UVs share the expected list; normals must match
// it only when read_for_normals is set and must otherwise be empty. An empty list means the layout
// is skipped.
struct Layout_Case {
    Mapping mapping;
    Reference reference;
    bool read_for_normals;
    std::vector<float> expected; // first component per corner when read
};

// Corners name points 2, 0, 1, so reading by control point gives 12, 10, 11 directly; the index
// array maps those points to entries 1, 3, 2, giving 11, 13, 12. By polygon vertex, corners 0, 1,
// 2 give 10, 11, 12, or 13, 12, 11 through the index array.
const Layout_Case layouts[] = {
    {FbxLayerElement::eByControlPoint, FbxLayerElement::eDirect, false, {12, 10, 11}},
    {FbxLayerElement::eByControlPoint, FbxLayerElement::eIndexToDirect, false, {11, 13, 12}},
    {FbxLayerElement::eByPolygonVertex, FbxLayerElement::eDirect, true, {10, 11, 12}},
    {FbxLayerElement::eByPolygonVertex, FbxLayerElement::eIndexToDirect, true, {13, 12, 11}},
    {FbxLayerElement::eByPolygon, FbxLayerElement::eDirect, false, {}},
    {FbxLayerElement::eAllSame, FbxLayerElement::eDirect, false, {}},
    {FbxLayerElement::eByPolygonVertex, FbxLayerElement::eIndex, false, {}},
};

TEST(BodyAttributesTest, ReadsOnlyTheHandledLayouts) {
    for (const Layout_Case& c : layouts) {
        SCOPED_TRACE(testing::Message() << "mapping " << c.mapping << " reference " << c.reference);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        FbxMesh* mesh = shuffled_triangle(s, node);
        fill(mesh->CreateElementNormal(), c.mapping, c.reference, normal);
        fill(mesh->CreateElementVertexColor(), c.mapping, c.reference, colour);
        fill(mesh->CreateElementUV("first"), c.mapping, c.reference, uv);
        // The constructor does the reading, so all elements must be filled before this.
        body b(node);

        std::vector<float> colours, us, normal_x;
        for (const body::Color& k : b.colors) colours.push_back(k.r);
        for (const Vector2<float>& t : b.uvs) us.push_back(t.x);
        for (const Vector3<float>& n : b.normals) normal_x.push_back(n.x);
        EXPECT_EQ(colours, c.expected);
        EXPECT_EQ(us, c.expected);
        EXPECT_EQ(normal_x, c.read_for_normals ? c.expected : std::vector<float>{});
        // The render UVs follow the first UV set: one per corner when it is read, none when it is
        // skipped.
        EXPECT_EQ(b.render_uvs.size(), c.expected.size());
        if (!b.colors.empty()) { // no clamping, alpha kept
            EXPECT_EQ(b.colors[0].b, 1.5f);
            EXPECT_EQ(b.colors[0].a, 0.25f);
        }
        EXPECT_TRUE(b.uvs2.empty());
    }
}

TEST(BodyAttributesTest, NormalsKeepTheirLength) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = shuffled_triangle(s, node);
    FbxLayerElementNormal* e = mesh->CreateElementNormal();
    e->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    // If normals were rescaled to unit length, the 2 would come back as 1.
    for (int i = 0; i < 3; ++i) e->GetDirectArray().Add(FbxVector4(0, 2, 0, 0));
    body b(node);
    ASSERT_EQ(b.normals.size(), 3u);
    EXPECT_EQ(b.normals[1].y, 2.0f);
}

TEST(BodyAttributesTest, SecondUvSetComesFromTheSecondElementOnly) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = shuffled_triangle(s, node);
    // Only the first of the three sets is unreadable. The second must not move up into its place,
    // and the third must not reach either array.
    fill(mesh->CreateElementUV("a"), FbxLayerElement::eByPolygon, FbxLayerElement::eDirect, uv);
    fill(mesh->CreateElementUV("b"), FbxLayerElement::eByPolygonVertex, FbxLayerElement::eDirect, uv);
    fill(mesh->CreateElementUV("c"), FbxLayerElement::eByControlPoint, FbxLayerElement::eDirect, uv);
    body b(node);
    EXPECT_TRUE(b.uvs.empty()); // the first set is by polygon: skipped
    ASSERT_EQ(b.uvs2.size(), 3u);
    // Corner 2 reads 12 from set "b"; set "c" would give 11 there, because that corner names
    // control point 1.
    EXPECT_EQ(b.uvs2[2].x, 12.0f);
    EXPECT_EQ(b.uvs2[2].y, -12.0f);
}

TEST(BodyAttributesTest, ElementsThatCannotBeReadCountAsAbsent) {
    // Each case breaks one condition for reading a UV element that is otherwise in a handled
    // layout.
    struct Case {
        const char* what;
        int direct_count;
        int bad_index; // an index array entry past the direct array, or -1 for none
    };
    // Three corners need three values, so 0 and 2 are too few; in the last case index 7 lies past
    // the four values. One bad entry drops the whole element, not just its corner.
    const Case cases[] = {{"no direct values", 0, -1}, {"direct array too short", 2, -1}, {"index past the values", 4, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        FbxMesh* mesh = shuffled_triangle(s, node);
        FbxLayerElementUV* e = mesh->CreateElementUV("uv");
        e->SetMappingMode(FbxLayerElement::eByPolygonVertex);
        e->SetReferenceMode(c.bad_index >= 0 ? FbxLayerElement::eIndexToDirect : FbxLayerElement::eDirect);
        for (int i = 0; i < c.direct_count; ++i) e->GetDirectArray().Add(FbxVector2(i, i));
        // One entry per corner, with the bad one in the middle, so the corners around it are
        // readable.
        if (c.bad_index >= 0) e->GetIndexArray().items() = {0, c.bad_index, 1};
        body b(node);
        EXPECT_TRUE(b.uvs.empty());
        EXPECT_TRUE(b.render_uvs.empty());
    }
}

TEST(BodyAttributesTest, MeshesLackingAnAttributeGetDefaultsWhenAnotherHasIt) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    shuffled_triangle(s, node); // no attributes at all
    FbxMesh* second = shuffled_triangle(s, node);
    fill(second->CreateElementNormal(), FbxLayerElement::eByPolygonVertex, FbxLayerElement::eDirect, normal);
    fill(second->CreateElementVertexColor(), FbxLayerElement::eByPolygonVertex, FbxLayerElement::eDirect, colour);
    fill(second->CreateElementUV("a"), FbxLayerElement::eByPolygonVertex, FbxLayerElement::eDirect, uv);
    body b(node);
    // Two meshes of three corners each. The arrays run over all corners of the node, so the first
    // mesh needs filler values to keep the second mesh's values at indices 3 to 5.
    ASSERT_EQ(b.normals.size(), 6u);
    ASSERT_EQ(b.colors.size(), 6u);
    ASSERT_EQ(b.uvs.size(), 6u);
    // The filler is a zero normal, a colour with red and alpha 1, and a zero UV.
    EXPECT_EQ(b.normals[0].x, 0.0f);
    EXPECT_EQ(b.colors[0].r, 1.0f);
    EXPECT_EQ(b.colors[0].a, 1.0f);
    EXPECT_EQ(b.uvs[0].x, 0.0f);
    // Index 3 is corner 0 of the second mesh, so it holds that mesh's first value, 10.
    EXPECT_EQ(b.normals[3].x, 10.0f);
    EXPECT_EQ(b.colors[4].r, 11.0f);
    EXPECT_EQ(b.uvs[5].x, 12.0f);
    // Filler is added only when some mesh has the attribute, and neither has a second UV set.
    EXPECT_TRUE(b.uvs2.empty());
}

} // namespace
