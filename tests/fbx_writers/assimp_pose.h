// Where the Open Asset Import Library puts a scene's points at a time of an animation: its
// channels sampled (linearly, rotations spherically), nodes composed, skinned meshes deformed
// by their bones, as a program drawing what the library read would do.
#pragma once

#include <string>
#include <vector>

struct aiScene;

namespace writer_test {

struct point {
    double x, y, z;
};
// Every vertex of every mesh instance in world space at `seconds` into the animation
// `animation` (none with -1: the nodes as stored); mesh by mesh, vertex by vertex.
std::vector<point> assimp_posed_points(const aiScene& scene, int animation, double seconds);
// The animation's length in seconds.
double assimp_duration(const aiScene& scene, int animation);
// The box of `points` as {lo, hi}.
std::vector<point> bounding_box(const std::vector<point>& points);

} // namespace writer_test
