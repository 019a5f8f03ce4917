// Ear clipping on the plane of the polygon's Newell normal.
#include "math/polygon_triangulate.h"

#include <cassert>
#include <cmath>
#include <vector>

namespace fbx_eval {

namespace {

struct point2 {
    double x, y;
};

double cross(const point2& o, const point2& a, const point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool same_point(const point2& a, const point2& b) {
    return a.x == b.x && a.y == b.y;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool in_triangle(const point2& p, const point2& a, const point2& b, const point2& c) {
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

// The corners in the plane of the Newell normal, so that the polygon winds counter-clockwise
// in 2D when it winds counter-clockwise about the normal. False for a zero normal.
bool project(const FbxVector4* corners, int count, std::vector<point2>& out) {
    double n[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        const FbxVector4& a = corners[i];
        const FbxVector4& b = corners[(i + 1) % count];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (double& v : n)
        v /= len;
    // u: any unit vector perpendicular to n; v = n x u, so (u, v, n) is right-handed.
    int axis = 0; // the coordinate axis least aligned with n
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) < std::fabs(n[axis])) axis = i;
    double e[3] = {0.0, 0.0, 0.0};
    e[axis] = 1.0;
    double u[3] = {n[1] * e[2] - n[2] * e[1], n[2] * e[0] - n[0] * e[2], n[0] * e[1] - n[1] * e[0]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u)
        c /= ul;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    out.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const FbxVector4& p = corners[i];
        out[i] = {p[0] * u[0] + p[1] * u[1] + p[2] * u[2], p[0] * v[0] + p[1] * v[1] + p[2] * v[2]};
    }
    return true;
}

// Whether corner `cur` of the ring (between prev and next) is an ear: convex (strictly,
// unless `allow_flat`) and no other remaining corner inside its triangle.
bool is_ear(const std::vector<point2>& p, const std::vector<int>& ring, size_t at, bool allow_flat) {
    const size_t n = ring.size();
    const point2& a = p[ring[(at + n - 1) % n]];
    const point2& b = p[ring[at]];
    const point2& c = p[ring[(at + 1) % n]];
    const double turn = cross(a, b, c);
    if (allow_flat ? turn < 0.0 : turn <= 0.0) return false;
    if (turn == 0.0) return true; // a flat corner: its triangle holds nothing
    for (size_t k = 0; k < n; ++k) {
        if (k == at || k == (at + 1) % n || k == (at + n - 1) % n) continue;
        const point2& q = p[ring[k]];
        if (same_point(q, a) || same_point(q, b) || same_point(q, c)) continue;
        if (in_triangle(q, a, b, c)) return false;
    }
    return true;
}

int emit(int* out, int at, int a, int b, int c) {
    out[3 * at] = a;
    out[3 * at + 1] = b;
    out[3 * at + 2] = c;
    return at + 1;
}

} // namespace

int triangulate_polygon(const FbxVector4* corners, int count, int* out) {
    if (count < 3) return 0;
    assert(corners && out);
    if (count == 3) return emit(out, 0, 0, 1, 2);

    std::vector<point2> p;
    std::vector<int> ring(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ring[i] = i;
    int made = 0;
    if (project(corners, count, p)) {
        size_t start = 0; // look for the next ear near the last one
        while (ring.size() > 3) {
            const size_t n = ring.size();
            size_t ear = n;
            for (int pass = 0; pass < 2 && ear == n; ++pass)
                for (size_t k = 0; k < n; ++k)
                    if (is_ear(p, ring, (start + k) % n, pass == 1)) {
                        ear = (start + k) % n;
                        break;
                    }
            if (ear == n) break; // no ear: fan the rest
            made = emit(out, made, ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
            start = (ear + n - 2) % (n - 1);
        }
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        made = emit(out, made, ring[0], ring[i], ring[i + 1]);
    assert(made == count - 2);
    return made;
}

} // namespace fbx_eval
