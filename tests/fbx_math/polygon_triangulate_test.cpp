// Polygon triangulation: every polygon kind keeps its area and its facing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "math/matrix.h"
#include "math/polygon_triangulate.h"

namespace {

// The length is twice the triangle's area, and the direction follows the winding of a, b, c.
FbxVector4 cross(const FbxVector4& a, const FbxVector4& b, const FbxVector4& c) {
    return (b - a).CrossProduct(c - a);
}

// Twice the vector area of the polygon (the Newell normal, unnormalised).
FbxVector4 polygon_normal(const std::vector<FbxVector4>& p) {
    // Sums a fan from corner 0. In a concave polygon, fan triangles that fall outside have the
    // opposite sign and cancel, so the total still holds. For kL the terms are 2 + 1 + 2 + 3 = 8,
    // twice its area of 4.
    FbxVector4 n(0, 0, 0, 0);
    for (size_t i = 1; i + 1 < p.size(); ++i)
        n = n + cross(p[0], p[i], p[i + 1]);
    return n;
}

struct Shape {
    const char* name;
    std::vector<FbxVector4> corners;
};

std::vector<FbxVector4> twelve_point_star() {
    std::vector<FbxVector4> p;
    for (int i = 0; i < 12; ++i) {
        // Radii of 2.5 and 1 alternate every 30 degrees, which makes each inner corner reflex.
        const double a = i * std::numbers::pi / 6.0, r = i % 2 ? 1.0 : 2.5;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

std::vector<FbxVector4> regular_12_gon() {
    std::vector<FbxVector4> p;
    for (int i = 0; i < 12; ++i)
        p.push_back({std::cos(i * std::numbers::pi / 6), std::sin(i * std::numbers::pi / 6), 0});
    return p;
}

// Rotates and moves without scaling, so the area is kept while the polygon leaves the XY plane. A
// triangulation that looked only at x and y would measure the wrong shape.
std::vector<FbxVector4> tilted(std::vector<FbxVector4> p) {
    const FbxAMatrix m(FbxVector4(1, 2, 3), FbxVector4(35, -60, 20), FbxVector4(1, 1, 1));
    for (FbxVector4& v : p)
        v = m.MultT(v);
    return p;
}

std::vector<FbxVector4> reversed(std::vector<FbxVector4> p) {
    return {p.rbegin(), p.rend()};
}

// Corner 3 at (1, 1) is reflex. A fan from corner 0 happens to fit this order, but reversed,
// starting at (0, 3), its second triangle would face the wrong way.
const std::vector<FbxVector4> kL = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};

// Planar polygons: the triangles face the polygon's way and their areas add up to its
// area, so they cover it without overlap.
TEST(PolygonTriangulateTest, KeepsAreaAndFacing) {
    const Shape shapes[] = {
        {"convex quad", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}},
        {"concave L", kL},
        {"concave L, clockwise", reversed(kL)},
        {"concave L, tilted in space", tilted(kL)},
        {"12-point star", twelve_point_star()},
        {"12-point star, tilted", tilted(twelve_point_star())},
        {"regular 12-gon", regular_12_gon()},
        {"arrow with a corner in line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0.5, 0}, {0, 2, 0}}},
    };
    for (const Shape& s : shapes) {
        const int n = static_cast<int>(s.corners.size());
        // The caller provides room for n - 2 triangles of three indices. Filling with -1 makes a
        // slot that was not written fail the range check below, before it is used as an index.
        std::vector<int> tris(3 * (n - 2), -1);
        ASSERT_EQ(fbx_eval::triangulate_polygon(s.corners.data(), n, tris.data()), n - 2) << s.name;
        const FbxVector4 normal = polygon_normal(s.corners);
        double area = 0.0;
        for (int t = 0; t < n - 2; ++t) {
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(tris[3 * t + k] >= 0 && tris[3 * t + k] < n) << s.name;
            const FbxVector4 c =
                cross(s.corners[tris[3 * t]], s.corners[tris[3 * t + 1]], s.corners[tris[3 * t + 2]]);
            // Zero is allowed, since corners in line can produce a triangle without area; the
            // small tolerance absorbs rounding.
            EXPECT_GE(c.DotProduct(normal), -1e-12) << s.name << ", triangle " << t;
            area += c.Length();
        }
        EXPECT_NEAR(area, normal.Length(), 1e-9) << s.name;
    }
}

// A non-planar quad still gives two triangles that face the quad's Newell normal.
TEST(PolygonTriangulateTest, NonPlanarQuadFacesItsNormal) {
    // The quad's normal is (-0.3, 0.3, 1) + (0.3, -0.3, 1) = (0, 0, 2). The comparison below is
    // strict, so a triangle without area would fail too.
    const std::vector<FbxVector4> q = {{0, 0, 0}, {1, 0, 0.3}, {1, 1, 0}, {0, 1, 0.3}};
    int tris[6];
    ASSERT_EQ(fbx_eval::triangulate_polygon(q.data(), 4, tris), 2);
    const FbxVector4 normal = polygon_normal(q);
    for (int t = 0; t < 2; ++t)
        EXPECT_GT(cross(q[tris[3 * t]], q[tris[3 * t + 1]], q[tris[3 * t + 2]]).DotProduct(normal), 0.0);
}

// Degenerate input still gives count - 2 triangles of valid corners, as a fan.
TEST(PolygonTriangulateTest, DegenerateInputFallsBackToAFan) {
    // Corners in line have no normal to decide which way an ear faces, so the exact fan order is
    // expected.
    const std::vector<FbxVector4> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    int tris[9];
    ASSERT_EQ(fbx_eval::triangulate_polygon(line.data(), 5, tris), 3);
    const int fan[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(tris[i], fan[i]);
    // With all corners equal only the number of triangles is checked.
    const std::vector<FbxVector4> same(4, FbxVector4(1, 1, 1));
    EXPECT_EQ(fbx_eval::triangulate_polygon(same.data(), 4, tris), 2);
}

TEST(PolygonTriangulateTest, SmallPolygons) {
    const std::vector<FbxVector4> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    int out[3] = {-1, -1, -1};
    EXPECT_EQ(fbx_eval::triangulate_polygon(tri.data(), 3, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 2);
    // Fewer than three corners give no triangles, and a count of zero is accepted with null
    // pointers.
    EXPECT_EQ(fbx_eval::triangulate_polygon(tri.data(), 2, out), 0);
    EXPECT_EQ(fbx_eval::triangulate_polygon(nullptr, 0, nullptr), 0);
}

} // namespace
