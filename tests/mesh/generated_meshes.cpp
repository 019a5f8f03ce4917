// Deterministic generated meshes for the mesh core's tests and benchmarks.
#include "generated_meshes.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

// Steps from count to count: {3, 0, 1, 2, 0} gives one triangle from the first block and none from
// the second.
int Generated_Mesh::triangle_total() const {
    int total = 0;
    for (std::size_t w = 0; w < blocks.size(); w += static_cast<std::size_t>(blocks[w]) + 1)
        total += blocks[w] / 3;
    return total;
}

// Unsigned arithmetic wraps, so the result is the same on every platform. The top 24 bits fit a
// float exactly and are scaled by 2^-24, so the value is at least 0 and always below 1; callers
// rely on that when they turn it into an index.
float unit_noise(std::uint32_t seed) {
    std::uint32_t x = seed * 747796405u + 2891336453u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

namespace {

using Point = std::array<int, 3>;

struct Cube_Side {
    Point origin; // in units of n
    Point u;      // unit axis, scaled by 2n
    Point v;
};

// Sides of the cube [-1, 1]^3 with u x v pointing outward.
constexpr Cube_Side cube_sides[6] = {
    {{1, -1, -1}, {0, 1, 0}, {0, 0, 1}},  // +x
    {{-1, -1, -1}, {0, 0, 1}, {0, 1, 0}}, // -x
    {{-1, 1, -1}, {0, 0, 1}, {1, 0, 0}},  // +y
    {{-1, -1, -1}, {1, 0, 0}, {0, 0, 1}}, // -y
    {{-1, -1, 1}, {1, 0, 0}, {0, 1, 0}},  // +z
    {{-1, -1, -1}, {0, 1, 0}, {1, 0, 0}}, // -z
};

// Depends on the lattice point alone, so a point has the same noise whichever side reaches it.
// Negative coordinates wrap when converted.
std::uint32_t point_seed(const Point& p) {
    return (static_cast<std::uint32_t>(p[0]) * 73856093u) ^ (static_cast<std::uint32_t>(p[1]) * 19349663u) ^
           (static_cast<std::uint32_t>(p[2]) * 83492791u);
}

// Builds the sphere; `keep` decides per (side, i, j) cell whether its two triangles are made.
template <typename Keep> Generated_Mesh cube_sphere(int n, bool attributes, Keep keep) {
    Generated_Mesh mesh;
    // Keyed by integer lattice points, so corners on the cube's edges, reached from two or three
    // sides, match exactly and are shared.
    std::map<Point, int> index_of;
    auto vertex = [&](const Cube_Side& side, int i, int j) {
        Point p;
        // Coordinates run from -n to n in steps of 2. With n = 4, i = 1 and j = 0 on the +x side
        // this gives (4, -2, -4).
        for (int a = 0; a < 3; ++a)
            p[a] = side.origin[a] * n + 2 * (side.u[a] * i + side.v[a] * j);
        auto found = index_of.find(p);
        if (found != index_of.end()) return found->second;
        float x = static_cast<float>(p[0]), y = static_cast<float>(p[1]), z = static_cast<float>(p[2]);
        Vector3<float> direction{x, y, z};
        // Never a zero vector for n of at least 1, as one coordinate is always n or -n.
        direction.normalize();
        // Between 10 and 11.5. The normal stays that of the plain sphere.
        float radius = 10.0f * (1.0f + 0.15f * unit_noise(point_seed(p)));
        mesh.positions.push_back({direction.x * radius, direction.y * radius, direction.z * radius});
        mesh.normals.push_back(direction);
        if (attributes) {
            mesh.colors.push_back(
                {unit_noise(point_seed(p) + 1u), unit_noise(point_seed(p) + 2u), 0.5f, 1.0f});
            mesh.uvs.push_back({direction.x * 0.5f + 0.5f, direction.y * 0.5f + 0.5f});
        }
        int index = static_cast<int>(mesh.positions.size()) - 1;
        index_of.emplace(p, index);
        return index;
    };
    std::vector<int> corners;
    for (int s = 0; s < 6; ++s) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                int p00 = vertex(cube_sides[s], i, j), p10 = vertex(cube_sides[s], i + 1, j);
                int p11 = vertex(cube_sides[s], i + 1, j + 1), p01 = vertex(cube_sides[s], i, j + 1);
                // Tested after the corners are made, so a dropped cell still leaves its positions
                // in the mesh, possibly unused by any triangle, and the numbering does not depend
                // on the holes.
                if (!keep(s, i, j)) continue;
                corners.insert(corners.end(), {p00, p10, p11, p00, p11, p01});
            }
        }
    }
    mesh.blocks.push_back(static_cast<int>(corners.size()));
    mesh.blocks.insert(mesh.blocks.end(), corners.begin(), corners.end());
    return mesh;
}

} // namespace

Generated_Mesh displaced_sphere(int n) {
    return cube_sphere(n, true, [](int, int, int) { return true; });
}

Generated_Mesh holed_sphere(int n) {
    return cube_sphere(n, false, [](int side, int i, int j) {
        // The whole +z side is left open, which gives one large boundary besides the small holes.
        if (side == 4) return false;
        return unit_noise(static_cast<std::uint32_t>(side * 10007 + i * 101 + j)) >= 0.08f;
    });
}

Generated_Mesh seam_grid(int columns, int rows) {
    Generated_Mesh mesh;
    // A valley along the middle row: with 6 rows the height is 1.2 at both ends and 0 at j = 3,
    // plus noise below 0.2. It depends only on the grid point, so separate corners there coincide
    // exactly.
    auto height = [&](int i, int j) {
        return 0.4f * static_cast<float>(std::abs(2 * j - rows)) * 0.5f +
               0.2f * unit_noise(static_cast<std::uint32_t>(i * 7919 + j * 104729));
    };
    Vector3<float> rising{0.0f, 0.4f, 1.0f};
    Vector3<float> falling{0.0f, -0.4f, 1.0f};
    rising.normalize();
    falling.normalize();

    std::vector<int> material[2];
    // Adds a new position for every corner and never shares one; corners at a grid point are equal
    // in place but not in index.
    auto corner = [&](int i, int j, int qi, int qj, std::vector<int>& block) {
        mesh.positions.push_back({static_cast<float>(i), static_cast<float>(j), height(i, j)});
        // Chosen by the quad, not the point, so corners on the middle row get both normals and
        // form a normal seam.
        mesh.normals.push_back(2 * qj < rows ? rising : falling);
        mesh.colors.push_back({unit_noise(static_cast<std::uint32_t>(i * 31 + j * 1009 + 5)),
                               static_cast<float>(j) / static_cast<float>(rows), 0.25f, 1.0f});
        // U mirrors about the middle column, but quads in the left quarter are shifted by 5. With
        // 8 columns, the corners at i = 2 have 5.2 from the left and 0.2 from the right: a UV
        // seam.
        float u = static_cast<float>(std::abs(2 * i - columns)) * 0.05f + (4 * qi < columns ? 5.0f : 0.0f);
        mesh.uvs.push_back({u, static_cast<float>(j) * 0.1f});
        block.push_back(static_cast<int>(mesh.positions.size()) - 1);
    };
    for (int qj = 0; qj < rows; ++qj) {
        for (int qi = 0; qi < columns; ++qi) {
            // Material 1 takes the left half of the lower two thirds: for 8 x 6, 16 quads, leaving
            // 32 to material 0.
            std::vector<int>& block = material[(2 * qi < columns && 3 * qj < 2 * rows) ? 1 : 0];
            // Diagonals mirrored about the middle column, so the UV mirror is also a mesh mirror.
            const int(*tri)[2];
            static const int left[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            static const int right[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
            tri = 2 * qi < columns ? left : right;
            for (int c = 0; c < 6; ++c)
                corner(qi + tri[c][0], qj + tri[c][1], qi, qj, block);
        }
    }
    // For 8 x 6 the block counts are 192, 0 and 96, in that order.
    for (int m = 0; m < 2; ++m) {
        mesh.blocks.push_back(static_cast<int>(material[m].size()));
        mesh.blocks.insert(mesh.blocks.end(), material[m].begin(), material[m].end());
        if (m == 0) mesh.blocks.push_back(0); // an empty sub-mesh keeps its place
    }
    return mesh;
}
