// Marching tetrahedra over a noisy blob field: a mesh with the order, irregularity and open
// boundary of a reconstructed scan.
#include "scan_like_mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// An axis-aligned ellipsoid that adds density inside its radii and nothing beyond them.
struct Blob {
    double cx, cy, cz; // centre
    double rx, ry, rz; // radii
};

// Body, head, two ears and a tail.
constexpr Blob blobs[] = {
    {0.0, 0.0, -0.1, 0.42, 0.32, 0.32},    {0.26, 0.0, 0.14, 0.22, 0.20, 0.20},
    {0.24, 0.08, 0.34, 0.06, 0.045, 0.22}, {0.22, -0.08, 0.32, 0.06, 0.045, 0.22},
    {-0.36, 0.0, -0.04, 0.10, 0.10, 0.10},
};

constexpr double base_height = -0.30; // no surface below: the open base

// Hashes a lattice point to a noise seed. The unsigned arithmetic wraps by definition, so negative
// coordinates work too, and the octave term gives each noise layer its own pattern.
std::uint32_t lattice_seed(int x, int y, int z, std::uint32_t octave) {
    return (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
           (static_cast<std::uint32_t>(z) * 83492791u) ^ (octave * 2654435761u);
}

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so the noise shows no creases where lattice
// cells meet.
double smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

// Trilinear value noise in [0, 1) on the integer lattice.
double value_noise(double x, double y, double z, std::uint32_t octave) {
    // Floor, not a plain cast, keeps the fractions in [0, 1) for negative input: -0.3 gives cell
    // -1 and fraction 0.7, where a cast would give cell 0 and fraction -0.3.
    double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    double tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
    double sum = 0.0;
    // The three bits of c pick a cell corner, so c = 5 is dx 1, dy 0, dz 1. The eight weights sum
    // to 1.
    for (int c = 0; c < 8; ++c) {
        int dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
        double w = (dx ? tx : 1.0 - tx) * (dy ? ty : 1.0 - ty) * (dz ? tz : 1.0 - tz);
        sum += w * unit_noise(lattice_seed(ix + dx, iy + dy, iz + dz, octave));
    }
    return sum;
}

// Negative inside the blob.
double field(double x, double y, double z) {
    double density = 0.0;
    for (const Blob& b : blobs) {
        double ux = (x - b.cx) / b.rx, uy = (y - b.cy) / b.ry, uz = (z - b.cz) / b.rz;
        double d2 = ux * ux + uy * uy + uz * uz;
        // Density falls from 1 at the centre to 0 at the radii, with zero slope there. Overlapping
        // blobs add up, which fuses the parts into one smooth shape.
        if (d2 < 1.0) density += (1.0 - d2) * (1.0 - d2);
    }
    double bumps = 0.08 * (value_noise(x * 9.0, y * 9.0, z * 9.0, 1) - 0.5) +
                   0.02 * (value_noise(x * 45.0, y * 45.0, z * 45.0, 2) - 0.5);
    // Without bumps, a lone blob has its surface where (1 - d2)^2 = 0.15, at about 0.78 of its
    // radii. The bumps stay within 0.05 either way, so the field is at least about 0.10 outside
    // all blobs and noise alone makes no stray surface.
    return 0.15 - density - bumps;
}

struct Point {
    double x, y, z;
};

} // namespace

Generated_Mesh scan_like_mesh(int cells) {
    const int side = cells + 1;
    const double low = -0.6, step = 1.2 / cells;
    auto at = [&](int i) { return low + step * i; };
    // Grid points are numbered with x fastest, in 64 bits because the cube of side, and the edge
    // keys built from it, can outgrow an int.
    auto index = [&](int x, int y, int z) { return (static_cast<std::int64_t>(z) * side + y) * side + x; };
    std::vector<float> values(static_cast<std::size_t>(side) * side * side);
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                values[static_cast<std::size_t>(index(x, y, z))] =
                    static_cast<float>(field(at(x), at(y), at(z)));

    Generated_Mesh mesh;
    std::vector<Point> sums; // normal sums per vertex
    // Maps a grid edge to its vertex, so tetrahedra that share the edge share the vertex instead
    // of duplicating it.
    std::unordered_map<std::int64_t, int> edge_vertex;
    // The vertex where the surface crosses the edge from grid point g to g + offset.
    auto crossing = [&](const std::array<int, 3>& g, const std::array<int, 3>& h) {
        // Ordering the ends gives an edge the same key from either direction. It works because the
        // corners of a tetrahedron differ by steps of +1 only, so one end is never greater on any
        // axis.
        const std::array<int, 3>& lo = (g[0] <= h[0] && g[1] <= h[1] && g[2] <= h[2]) ? g : h;
        const std::array<int, 3>& hi = &lo == &g ? h : g;
        // One bit per axis gives a code from 1 to 7; an offset of (1, 0, 1) is 5. Multiplying the
        // point index by 8 leaves room for it.
        int code = (hi[0] - lo[0]) | ((hi[1] - lo[1]) << 1) | ((hi[2] - lo[2]) << 2);
        std::int64_t key = index(lo[0], lo[1], lo[2]) * 8 + code;
        auto [entry, inserted] = edge_vertex.try_emplace(key, static_cast<int>(mesh.positions.size()));
        if (!inserted) return entry->second;
        double f0 = values[static_cast<std::size_t>(index(lo[0], lo[1], lo[2]))];
        double f1 = values[static_cast<std::size_t>(index(hi[0], hi[1], hi[2]))];
        // One end is negative and the other is not, so the divisor is never zero. With f0 = -0.02
        // and f1 = 0.06, t is 0.25, a quarter of the way from lo to hi.
        double t = f0 / (f0 - f1);
        Point p{at(lo[0]) + t * (at(hi[0]) - at(lo[0])), at(lo[1]) + t * (at(hi[1]) - at(lo[1])),
                at(lo[2]) + t * (at(hi[2]) - at(lo[2]))};
        mesh.positions.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        // Grows in step with the positions, so one index serves both arrays.
        sums.push_back({0.0, 0.0, 0.0});
        return entry->second;
    };

    std::vector<int> corners;
    // Stores a triangle wound so that its normal agrees with the outward direction, and adds that
    // normal to its three corners. The cross product is left unnormalised, so larger triangles
    // weigh more in the vertex normals.
    auto emit = [&](int a, int b, int c, const Point& outward) {
        const Vector3<float>& pa = mesh.positions[static_cast<std::size_t>(a)];
        const Vector3<float>& pb = mesh.positions[static_cast<std::size_t>(b)];
        const Vector3<float>& pc = mesh.positions[static_cast<std::size_t>(c)];
        double ux = pb.x - pa.x, uy = pb.y - pa.y, uz = pb.z - pa.z;
        double vx = pc.x - pa.x, vy = pc.y - pa.y, vz = pc.z - pa.z;
        Point n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        if (n.x * outward.x + n.y * outward.y + n.z * outward.z < 0.0) {
            std::swap(b, c);
            n = {-n.x, -n.y, -n.z};
        }
        corners.insert(corners.end(), {a, b, c});
        for (int v : {a, b, c}) {
            Point& s = sums[static_cast<std::size_t>(v)];
            s = {s.x + n.x, s.y + n.y, s.z + n.z};
        }
    };

    // Six tetrahedra per cube around its main diagonal, one per order of the three axes.
    constexpr int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int z = 0; z < cells; ++z) {
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                for (const auto& order : orders) {
                    std::array<std::array<int, 3>, 4> g;
                    g[0] = {x, y, z};
                    // Walks from the cube's low corner to its opposite one, an axis at a time.
                    // Order {1, 2, 0} visits (x, y, z), (x, y+1, z), (x, y+1, z+1) and (x+1, y+1,
                    // z+1). Neighbouring cubes split their shared face along the same diagonal, so
                    // the surface joins without cracks.
                    for (int k = 0; k < 3; ++k) {
                        g[k + 1] = g[k];
                        g[k + 1][order[k]] += 1;
                    }
                    // Tests the height of the cube's centre, so whole layers are dropped. With 12
                    // cells the step is 0.1: layer 2, centred at -0.35, is skipped and layer 3, at
                    // -0.25, is kept.
                    if (at(g[0][2]) + 0.5 * step < base_height) continue;
                    std::array<int, 4> in{}, out{};
                    int ins = 0, outs = 0;
                    Point inside{0, 0, 0}, outside{0, 0, 0};
                    for (int k = 0; k < 4; ++k) {
                        Point p{at(g[k][0]), at(g[k][1]), at(g[k][2])};
                        // A value of exactly zero counts as outside, which keeps the two ends of a
                        // crossed edge distinct.
                        if (values[static_cast<std::size_t>(index(g[k][0], g[k][1], g[k][2]))] < 0.0f) {
                            in[ins++] = k;
                            inside = {inside.x + p.x, inside.y + p.y, inside.z + p.z};
                        } else {
                            out[outs++] = k;
                            outside = {outside.x + p.x, outside.y + p.y, outside.z + p.z};
                        }
                    }
                    if (ins == 0 || outs == 0) continue;
                    // Points from the mean inside corner to the mean outside corner, which is
                    // enough for emit to choose the winding.
                    Point outward{outside.x / outs - inside.x / ins, outside.y / outs - inside.y / ins,
                                  outside.z / outs - inside.z / ins};
                    auto e = [&](int i, int o) { return crossing(g[i], g[o]); };
                    if (ins == 1) {
                        emit(e(in[0], out[0]), e(in[0], out[1]), e(in[0], out[2]), outward);
                    } else if (ins == 3) {
                        emit(e(in[0], out[0]), e(in[1], out[0]), e(in[2], out[0]), outward);
                    } else {
                        // Two corners on each side cut four edges. Taken in this order,
                        // neighbouring vertices lie on a common face of the tetrahedron, so a, b,
                        // c, d run round the quad and the diagonal a-c splits it properly.
                        int a = e(in[0], out[0]), b = e(in[0], out[1]), c = e(in[1], out[1]),
                            d = e(in[1], out[0]);
                        emit(a, b, c, outward);
                        emit(a, c, d, outward);
                    }
                }
            }
        }
    }

    for (const Point& s : sums) {
        double length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // A vertex whose normals sum to zero gets a zero normal instead of a division by zero.
        double inverse = length > 0.0 ? 1.0 / length : 0.0;
        mesh.normals.push_back({static_cast<float>(s.x * inverse), static_cast<float>(s.y * inverse),
                                static_cast<float>(s.z * inverse)});
    }
    // The block starts with its corner count, followed by that many vertex indices.
    mesh.blocks.push_back(static_cast<int>(corners.size()));
    mesh.blocks.insert(mesh.blocks.end(), corners.begin(), corners.end());
    return mesh;
}
