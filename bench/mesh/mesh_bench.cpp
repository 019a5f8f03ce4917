// Times the full build of a progressive mesh, level changes with extraction, and the heap the
// built mesh holds, on generated spheres of about 10k, 100k and 1M triangles; meshoptimizer's
// simplifier to 10 % of the triangles runs on the same mesh for comparison.
// Usage: mesh_bench [--quick | --n N]   (--quick: the 100k mesh only; --n: one mesh of
// resolution N, one run, for profilers)
#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QuorinLOD.h"
#include "generated_meshes.h"
#include "heap_counter.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename T> T* data_or_null(std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
}

int build(Generated_Mesh& m) {
    // The command-line defaults: protect boundary and beautiful triangles.
    return create_progressive_mesh(m.positions.data(), static_cast<int>(m.positions.size()), m.blocks.data(),
                                   static_cast<int>(m.blocks.size()), data_or_null(m.normals),
                                   static_cast<int>(m.normals.size()), data_or_null(m.colors),
                                   static_cast<int>(m.colors.size()), data_or_null(m.uvs),
                                   static_cast<int>(m.uvs.size()), 1, 0, 0, 0, 1);
}

// Seconds for one level change with its extraction; `faces` receives the triangles written.
double level_change(int handle, float percent, std::vector<int>& buffer, int& faces) {
    int length = 0;
    double area = 0.0;
    Clock::time_point start = Clock::now();
    get_triangle_list(handle, percent, buffer.data(), &length, &area);
    double elapsed = seconds_since(start);
    faces = (length - 1) / 3;
    return elapsed;
}

void run(int n, int repeats) {
    Generated_Mesh m = displaced_sphere(n);
    const int triangles = m.triangle_total();
    std::printf("mesh: displaced sphere n=%d, %d triangles, %zu vertices, normals+colours+UVs\n", n,
                triangles, m.positions.size());

    double best_build = 1e300;
    std::size_t retained = 0, peak = 0;
    int handle = -1;
    for (int r = 0; r < repeats; ++r) {
        if (handle >= 0) delete_progressive_mesh(handle);
        std::size_t before = heap_counter::in_use();
        heap_counter::reset_peak();
        Clock::time_point start = Clock::now();
        handle = build(m);
        best_build = std::min(best_build, seconds_since(start));
        retained = heap_counter::in_use() - before;
        peak = heap_counter::peak() - before;
    }
    std::printf("  build (best of %d): %.3f s, %.3f us per input triangle\n", repeats, best_build,
                best_build * 1e6 / triangles);
    std::printf(
        "  heap held by the built mesh: %.1f MB, %.0f bytes per input triangle (peak during build %.0f)\n",
        retained / 1048576.0, static_cast<double>(retained) / triangles,
        static_cast<double>(peak) / triangles);

    std::vector<int> buffer(m.blocks.size());
    const float percents[] = {100.0f, 90.0f, 50.0f, 10.0f, 100.0f};
    const char* labels[] = {"0 -> 100 % (first call)", "100 -> 90 %", "90 -> 50 %", "50 -> 10 %",
                            "10 -> 100 %"};
    for (int i = 0; i < 5; ++i) {
        int faces = 0;
        double t = level_change(handle, percents[i], buffer, faces);
        std::printf("  level change %-24s %8.3f ms, %d triangles out\n", labels[i], t * 1e3, faces);
    }
    delete_progressive_mesh(handle);

    // meshoptimizer on the same indexed mesh, to 10 % of the triangles, no error bound.
    std::vector<unsigned int> indices(m.blocks.begin() + 1, m.blocks.end());
    std::vector<unsigned int> out(indices.size());
    std::size_t target = indices.size() / 10 / 3 * 3;
    double best_meshopt = 1e300;
    std::size_t written = 0;
    for (int r = 0; r < repeats; ++r) {
        Clock::time_point start = Clock::now();
        written = meshopt_simplify(out.data(), indices.data(), indices.size(), &m.positions[0].x,
                                   m.positions.size(), sizeof(Vector3<float>), target, 1.0f, 0, nullptr);
        best_meshopt = std::min(best_meshopt, seconds_since(start));
    }
    std::printf("  meshopt_simplify to 10 %% (best of %d): %.3f s, %zu triangles out\n", repeats,
                best_meshopt, written / 3);
    std::printf("  ratio full build / meshopt_simplify: %.1f\n\n", best_build / best_meshopt);
}

} // namespace

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (argc > 2 && std::strcmp(argv[1], "--n") == 0) {
        run(std::atoi(argv[2]), 1);
        return 0;
    }
    if (quick) {
        run(91, 3);
        return 0;
    }
    run(29, 5);
    run(91, 3);
    run(289, 1);
    return 0;
}
