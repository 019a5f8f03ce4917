// Triangulation of one polygon of any size, convex or concave, planar or not.
#pragma once

#include "math/vector.h"

namespace fbx_eval {

// Cuts the polygon whose corners are `corners[0..count)` (x, y, z; w ignored) into
// count - 2 triangles, written to `out` as corner-index triples (3 * (count - 2) ints),
// each wound as the polygon is. The polygon is projected on the plane of its Newell normal
// and cut by ear clipping; where that finds no ear (a degenerate or self-crossing polygon)
// the rest becomes a fan. Returns the number of triangles: 0 for fewer than 3 corners.
int triangulate_polygon(const FbxVector4* corners, int count, int* out);

} // namespace fbx_eval
