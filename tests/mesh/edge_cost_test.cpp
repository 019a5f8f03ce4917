// Edge costs: the flat floor, curvature, boundary turns, seams, the detail map and symmetry.
#include <gtest/gtest.h>

#include <cmath>

#include "small_meshes.h"

using one_x_mesh::Progressive_Mesh;

namespace {

// The cost of a flat, seamless half-edge: the curvature floor alone.
float flat_cost(double q, double turn = 0.0) {
    return static_cast<float>((20.0 * turn + 20.0 * static_cast<double>(1e-6f)) / 41.0 * q);
}

float cost_between(Progressive_Mesh& pm, Vector3<float> from, Vector3<float> to) {
    one_x_mesh::My_Half_edge* h = find_half_edge(pm, from, to);
    EXPECT_NE(h, nullptr);
    return h ? pm.cost_of_edge(h) : -1.0f;
}

} // namespace

TEST(EdgeCostTest, FlatInteriorCostsTheCurvatureFloor) {
    for (bool detail : {false, true}) {
        Progressive_Mesh pm;
        Generated_Mesh m = seam_fan("");
        load_and_cost(pm, m, false, detail);
        EXPECT_EQ(pm.diag_sq, 8.0f);
        EXPECT_EQ(cost_between(pm, {0, 0, 0}, {1, 0, 0}), flat_cost(1.0)) << "detail " << detail;
        EXPECT_EQ(cost_between(pm, {0, 0, 0}, {1, 1, 0}), flat_cost(2.0)) << "detail " << detail;
    }
}

TEST(EdgeCostTest, CurvatureIsTheWorstBendAndSquaredForDetail) {
    // Octahedron, +x into +y: the faces around +x bend by at most 1/3 against the shared faces.
    for (bool detail : {false, true}) {
        Progressive_Mesh pm;
        Generated_Mesh m = octahedron();
        load_and_cost(pm, m, true, detail);
        double curvature = detail ? 1.0 / 9.0 : 1.0 / 3.0;
        EXPECT_NEAR(cost_between(pm, {1, 0, 0}, {0, 1, 0}), 20.0 * curvature / 41.0 * 2.0, 1e-6)
            << "detail " << detail;
    }
}

TEST(EdgeCostTest, ShapeTermIsTheWorstAngleSpreadOfTheNewTriangles) {
    // Collapsing the fan's centre into (1, 0): the worst new triangle, ((1, 0), (0, 1), (-1, 1)),
    // has dot products 1/sqrt(2), -2/sqrt(5) and -3/sqrt(10).
    Progressive_Mesh pm;
    Generated_Mesh m = seam_fan("");
    load_and_cost(pm, m, false, false, false, false, true);
    double spread = (1.0 / std::sqrt(2.0) + 3.0 / std::sqrt(10.0)) * 0.5;
    EXPECT_NEAR(cost_between(pm, {0, 0, 0}, {1, 0, 0}), (20.0 * 1e-6 + spread) / 41.0, 1e-7);
}

TEST(EdgeCostTest, BoundaryRules) {
    // A flat 2 x 2 grid: (1, 1) is the only interior vertex; the box diagonal squared is 8.
    struct Case {
        const char* name;
        bool protect;
        Vector3<float> from, to;
        float expected;
    } cases[] = {
        {"straight boundary", false, {1, 0, 0}, {2, 0, 0}, flat_cost(1.0)},
        {"boundary turning by 90 degrees", false, {0, 0, 0}, {1, 0, 0}, flat_cost(1.0, 0.5)},
        {"interior to boundary", false, {1, 1, 0}, {1, 0, 0}, flat_cost(1.0)},
        {"boundary to interior", false, {1, 0, 0}, {1, 1, 0}, static_cast<float>(flat_cost(1.0) + 8.0)},
        {"protected boundary", true, {1, 0, 0}, {2, 0, 0}, static_cast<float>(flat_cost(1.0) + 8.0)},
        {"protected, interior to boundary",
         true,
         {1, 1, 0},
         {1, 0, 0},
         static_cast<float>(flat_cost(1.0) + 8.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progressive_Mesh pm;
        Generated_Mesh m = flat_grid(2, 2);
        load_and_cost(pm, m, c.protect);
        ASSERT_EQ(pm.diag_sq, 8.0f);
        EXPECT_FALSE(find_half_edge(pm, {1, 1, 0}, {1, 0, 0})->vertex->boundary);
        EXPECT_FLOAT_EQ(cost_between(pm, c.from, c.to), c.expected);
    }
}

TEST(EdgeCostTest, SeamsCostTheDiagonalAcrossButNotAlong) {
    // The fan's two halves differ in one feature. Leaving the border line (towards (0, 1)) breaks
    // it; running along it (towards (1, 0)) keeps a shared face on each side.
    struct Case {
        const char* feature;
        bool protect_normal;
        bool detail_map;
        bool penalised;
    } cases[] = {
        {"material", false, false, true}, {"normal", true, false, true},  {"normal", false, false, false},
        {"uv", false, false, true},       {"colour", false, false, true},
#ifndef TRIMBATCH_BUILD
        {"colour", false, true, false}, // the detail map switches colour seams off
#endif
        {"", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feature << " protect_normal " << c.protect_normal
                                        << " detail map " << c.detail_map);
        Progressive_Mesh pm;
#ifndef TRIMBATCH_BUILD
        pm.use_detail_map = c.detail_map;
        pm.detail_boost = 0;
#endif
        Generated_Mesh m = seam_fan(c.feature);
        load_and_cost(pm, m, false, false, false, c.protect_normal);
        float across = cost_between(pm, {0, 0, 0}, {0, 1, 0});
        float along = cost_between(pm, {0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(along, flat_cost(1.0));
        EXPECT_EQ(across, c.penalised ? static_cast<float>(flat_cost(1.0) + 8.0) : flat_cost(1.0));
    }
}

#ifndef TRIMBATCH_BUILD
TEST(EdgeCostTest, DetailMapScalesByBoostTimesRed) {
    struct Case {
        int boost;
        float red;
        double factor;
    } cases[] = {{10, 0.5f, 6.0}, {0, 0.5f, 1.0}, {3, 0.25f, 1.75}, {-2, 1.0f, -1.0}};
    for (const Case& c : cases) {
        Progressive_Mesh pm;
        pm.use_detail_map = true;
        pm.detail_boost = c.boost;
        Generated_Mesh m = seam_fan("", c.red);
        load_and_cost(pm, m, false);
        EXPECT_EQ(cost_between(pm, {0, 0, 0}, {1, 0, 0}), flat_cost(c.factor)) << c.boost << " x " << c.red;
    }
}
#endif

TEST(EdgeCostTest, SymmetryFollowsMirroredOppositeCorners) {
    struct Case {
        const char* name;
        bool uvs;
        float opposite_u;
        bool symmetric;
    } cases[] = {
        {"mirrored UVs", true, 0.0f, true},
        {"different UVs", true, 0.5f, false},
        {"no UVs", false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One quad split along (0,0)-(1,1); the corners opposite that edge are (1,0) and (0,1).
        Generated_Mesh m;
        m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        m.blocks = {6, 0, 1, 2, 3, 4, 5};
        if (c.uvs) m.uvs = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {1, 1}, {0.5f + c.opposite_u, 0.5f}};
        Progressive_Mesh pm;
        load_and_cost(pm, m, false, false, true);
        one_x_mesh::My_Half_edge* diagonal = find_half_edge(pm, {0, 0, 0}, {1, 1, 0});
        ASSERT_NE(diagonal, nullptr);
        EXPECT_EQ(pm.is_symmetry_edge(diagonal), c.symmetric);
        EXPECT_EQ(pm.vertices[0]->symmetric, c.symmetric);
        EXPECT_FALSE(pm.vertices[1]->symmetric);
        // From a symmetric vertex to one that is not: the diagonal squared (2) is added.
        float off = cost_between(pm, {0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(off >= 2.0f, c.symmetric) << off;
        EXPECT_LT(cost_between(pm, {0, 0, 0}, {1, 1, 0}), 2.0f);
    }
}

TEST(EdgeCostTest, FaceNormalIsUnitCrossProduct) {
    Progressive_Mesh pm;
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {5, 5, 5}};
    m.blocks = {6, 0, 1, 2, 3, 3, 0};
    pm.load_mesh_from_array(m.positions.data(), 4, m.blocks.data(), 7, nullptr, 0, nullptr, 0, nullptr, 0);
    ASSERT_EQ(pm.faces.size(), 1u);
    EXPECT_EQ(pm.calculate_face_normal(pm.faces[0]), 6.0f);
    EXPECT_EQ(pm.faces[0]->normal.z, 1.0f);
    EXPECT_EQ(pm.faces[0]->normal.x, 0.0f);
}
