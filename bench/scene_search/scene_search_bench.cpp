// Times trimbatch's first two steps on whole scenes: optimising every body (the builds of the
// progressive meshes and the full-detail measure), then a 30-step triangle search to 10 % of
// the triangles, and prints the search time as a share of the optimisation time.
// Usage: scene_search_bench [scene files...]   (default: the largest real FBX scenes, then a
// generated scene of six bodies, 135k triangles, filled as the loader fills a one-mesh body)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine.h"
#include "generated_meshes.h"
#include "reduction_drivers.h"
#include "scene_bodies.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A body as loading fills it from one mesh: per-corner arrays, one block counting the corners
// in order, and the corners welded to the sphere's vertices.
quorin::body* body_of(const Generated_Mesh& m) {
    auto* b = new quorin::body(nullptr);
    const std::size_t corners = m.blocks.size() - 1;
    for (std::size_t c = 0; c < corners; ++c) {
        const std::size_t v = static_cast<std::size_t>(m.blocks[c + 1]);
        b->vertices.push_back(m.positions[v]);
        b->normals.push_back(m.normals[v]);
        b->colors.push_back({m.colors[v].x, m.colors[v].y, m.colors[v].z, m.colors[v].w});
        b->uvs.push_back(m.uvs[v]);
        b->unique_indices.push_back(static_cast<int>(v));
    }
    b->unique_normals.assign(m.positions.size(), quorin::body::Normal{{0, 0, 0}, false});
    b->triangles.push_back(static_cast<int>(corners));
    for (std::size_t c = 0; c < corners; ++c)
        b->triangles.push_back(static_cast<int>(c));
    b->current_triangles = b->triangles;
    b->current_triangle_count = static_cast<int>(b->triangles.size());
    b->meshes.emplace_back();
    b->name = "sphere " + std::to_string(m.triangle_total());
    return b;
}

struct Figures {
    int bodies = 0, triangles = 0, target = 0, reached = 0, iterations = 0;
    double optimize = 1e300, search = 1e300;
};

// One optimisation and one search to 10 % of the triangles, keeping the best times.
void measure(std::vector<quorin::body*>& scene_list, Figures& f) {
    batch_settings settings; // trimbatch's defaults: protect boundary and shape
    scene_bodies all(scene_list);
    Clock::time_point start = Clock::now();
    optimize_and_measure(settings, all);
    f.optimize = std::min(f.optimize, seconds_since(start));
    f.bodies = all.count();
    f.triangles = full_triangle_total(all);
    f.target = f.triangles / 10;
    start = Clock::now();
    search_result result = triangle_search(all, f.target);
    f.search = std::min(f.search, seconds_since(start));
    f.iterations = result.iterations;
    f.reached = current_triangle_total(all);
}

void print(const std::string& name, const Figures& f, int repeats) {
    std::printf("%s\n  %d bodies, %d triangles; target %d, reached %d in %d steps\n", name.c_str(), f.bodies,
                f.triangles, f.target, f.reached, f.iterations);
    std::printf("  optimise (best of %d): %.3f s; triangle search: %.3f s = %.1f %% of it\n\n", repeats,
                f.optimize, f.search, 100.0 * f.search / f.optimize);
}

void run_generated(int repeats) {
    Figures f;
    for (int r = 0; r < repeats; ++r) {
        std::vector<quorin::body*> bodies;
        for (int n = 30; n <= 55; n += 5)
            bodies.push_back(body_of(displaced_sphere(n)));
        measure(bodies, f);
        for (quorin::body* b : bodies)
            delete b;
    }
    print("generated scene (six displaced spheres, normals, colours, UVs)", f, repeats);
}

void free_scene(quorin::engine* e) {
    delete e->m_animation;
    e->m_animation = nullptr;
    delete e->m_scene;
    e->m_scene = nullptr;
}

void run(const std::string& path, int repeats) {
    quorin::engine* e = quorin::engine::instance();
    Figures f;
    for (int r = 0; r < repeats; ++r) {
        if (!e->load_scene(path) || !e->m_scene) {
            std::printf("%s: not loaded, skipped\n\n", path.c_str());
            free_scene(e);
            return;
        }
        measure(e->m_scene->bodies, f);
        free_scene(e);
    }
    print(path, f, repeats);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + argc);
    if (paths.empty()) {
        for (const std::string& path : {std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/max2009_blob_6100_binary.fbx",
                                        std::string(TRIMVIEW_ASSIMP_MODELS) + "/FBX/spider.fbx"})
            run(path, 3);
        run_generated(3);
        return 0;
    }
    for (const std::string& path : paths)
        run(path, 3);
    return 0;
}
