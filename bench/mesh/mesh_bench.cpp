// Times the full build of a progressive mesh, level changes with extraction, and the heap the
// built mesh holds, on generated spheres of about 10k, 100k, 1M and 1.3M triangles and on a
// scan-like mesh; meshoptimizer's simplifier to 10 % of the triangles runs on the same mesh in
// the same run for comparison. A digest of the output at five levels shows that a change left
// every output bit as it was.
// Usage: mesh_bench [--quick] [--sphere N | --scan N] [--repeats R] [--once]
//   --quick      the 100k sphere only
//   --sphere N   one sphere of resolution N (about 12 N^2 triangles)
//   --scan N     one scan-like mesh of N cells per side (about 7.3 N^2 triangles)
//   --repeats R  builds per mesh (the best time counts)
//   --once       the builds and nothing else (one unless --repeats), for profilers
#include <meshoptimizer.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "QuorinLOD.h"
#include "generated_meshes.h"
#include "heap_counter.h"
#include "scan_like_mesh.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process: on a shared machine it leaves out the time spent waiting for a core.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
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

struct Fnv1a64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void add(std::uint64_t word, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            value ^= static_cast<std::uint8_t>(word >> (8 * i));
            value *= 0x100000001b3ull;
        }
    }
};

// Every int written at 0, 25, 50, 75 and 100 % with the lengths and areas, then the record count.
std::uint64_t output_digest(int handle, std::vector<int>& buffer) {
    Fnv1a64 digest;
    for (float percent : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        int length = 0;
        double area = 0.0;
        get_triangle_list(handle, percent, buffer.data(), &length, &area);
        digest.add(static_cast<std::uint32_t>(length), 4);
        for (int i = 0; i < length; ++i)
            digest.add(static_cast<std::uint32_t>(buffer[static_cast<std::size_t>(i)]), 4);
        digest.add(std::bit_cast<std::uint64_t>(area), 8);
    }
    return digest.value;
}

struct Figures {
    std::string name;
    int triangles = 0;
    double build = 1e300;
    double meshopt = 1e300;
    double held = 0.0, peak = 0.0; // bytes per input triangle
    double largest_level_change = 0.0;
    std::uint64_t digest = 0;
};

std::vector<Figures> all_figures;

void run(const std::string& name, Generated_Mesh m, int repeats, bool once) {
    Figures f;
    f.name = name;
    f.triangles = m.triangle_total();
    std::printf("mesh: %s, %d triangles, %zu vertices%s\n", name.c_str(), f.triangles, m.positions.size(),
                m.colors.empty() ? ", normals" : ", normals+colours+UVs");
    if (once) {
        double best = 1e300, best_cpu = 1e300;
        for (int r = 0; r < repeats; ++r) {
            Clock::time_point start = Clock::now();
            double cpu_start = cpu_seconds();
            int handle = build(m);
            best_cpu = std::min(best_cpu, cpu_seconds() - cpu_start);
            best = std::min(best, seconds_since(start));
            delete_progressive_mesh(handle);
        }
        std::printf("  build (best of %d): %.4f s, %.3f us per input triangle; processor time %.4f s\n", repeats,
                    best, best * 1e6 / f.triangles, best_cpu);
        return;
    }

    std::size_t retained = 0, peak = 0;
    int handle = -1;
    for (int r = 0; r < repeats; ++r) {
        if (handle >= 0) delete_progressive_mesh(handle);
        std::size_t before = heap_counter::in_use();
        heap_counter::reset_peak();
        Clock::time_point start = Clock::now();
        handle = build(m);
        f.build = std::min(f.build, seconds_since(start));
        retained = heap_counter::in_use() - before;
        peak = heap_counter::peak() - before;
    }
    f.held = static_cast<double>(retained) / f.triangles;
    f.peak = static_cast<double>(peak) / f.triangles;
    std::printf("  build (best of %d): %.3f s, %.3f us per input triangle\n", repeats, f.build,
                f.build * 1e6 / f.triangles);
    std::printf(
        "  heap held by the built mesh: %.1f MB, %.0f bytes per input triangle (peak during build %.0f)\n",
        retained / 1048576.0, f.held, f.peak);

    std::vector<int> buffer(m.blocks.size());
    const float percents[] = {100.0f, 90.0f, 50.0f, 10.0f, 100.0f};
    const char* labels[] = {"0 -> 100 % (first call)", "100 -> 90 %", "90 -> 50 %", "50 -> 10 %",
                            "10 -> 100 %"};
    for (int i = 0; i < 5; ++i) {
        int length = 0;
        double area = 0.0;
        Clock::time_point start = Clock::now();
        get_triangle_list(handle, percents[i], buffer.data(), &length, &area);
        double t = seconds_since(start);
        f.largest_level_change = std::max(f.largest_level_change, t);
        std::printf("  level change %-24s %8.3f ms, %d triangles out\n", labels[i], t * 1e3,
                    (length - 1) / 3);
    }
    f.digest = output_digest(handle, buffer);
    delete_progressive_mesh(handle);

    // meshoptimizer on the same indexed mesh, to 10 % of the triangles, no error bound.
    std::vector<unsigned int> indices(m.blocks.begin() + 1, m.blocks.end());
    std::vector<unsigned int> out(indices.size());
    std::size_t target = indices.size() / 10 / 3 * 3;
    std::size_t written = 0;
    for (int r = 0; r < repeats; ++r) {
        Clock::time_point start = Clock::now();
        written = meshopt_simplify(out.data(), indices.data(), indices.size(), &m.positions[0].x,
                                   m.positions.size(), sizeof(Vector3<float>), target, 1.0f, 0, nullptr);
        f.meshopt = std::min(f.meshopt, seconds_since(start));
    }
    std::printf("  meshopt_simplify to 10 %% (best of %d): %.3f s, %zu triangles out\n", repeats, f.meshopt,
                written / 3);
    std::printf("  ratio full build / meshopt_simplify: %.1f\n", f.build / f.meshopt);
    std::printf("  output digest: %016llx\n\n", static_cast<unsigned long long>(f.digest));
    all_figures.push_back(f);
}

void print_summary() {
    if (all_figures.empty()) return;
    std::printf(
        "| mesh | triangles | build | per triangle | heap held / peak per triangle | meshopt to 10 %% | "
        "ratio | largest level change |\n|---|---|---|---|---|---|---|---|\n");
    for (const Figures& f : all_figures)
        std::printf("| %s | %d | %.3f s | %.2f us | %.0f B / %.0f B | %.3f s | %.1f | %.1f ms |\n",
                    f.name.c_str(), f.triangles, f.build, f.build * 1e6 / f.triangles, f.held, f.peak,
                    f.meshopt, f.build / f.meshopt, f.largest_level_change * 1e3);
    const Figures& first = all_figures.front();
    for (const Figures& f : all_figures)
        if (&f != &first)
            std::printf("time per triangle, %s / %s: %.2f\n", f.name.c_str(), first.name.c_str(),
                        (f.build / f.triangles) / (first.build / first.triangles));
}

std::string sphere_name(int n) {
    return "sphere n=" + std::to_string(n);
}

std::string scan_name(int cells) {
    return "scan-like " + std::to_string(cells);
}

} // namespace

int main(int argc, char** argv) {
    int sphere = 0, scan = 0, repeats = 0;
    bool quick = false, once = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--quick") {
            quick = true;
        } else if (arg == "--once") {
            once = true;
        } else if (arg == "--sphere" && has_value) {
            sphere = std::atoi(argv[++i]);
        } else if (arg == "--scan" && has_value) {
            scan = std::atoi(argv[++i]);
        } else if (arg == "--repeats" && has_value) {
            repeats = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--sphere N | --scan N] [--repeats R] [--once]\n",
                         argv[0]);
            return 1;
        }
    }
    auto times = [&](int fallback) { return repeats > 0 ? repeats : (once ? 1 : fallback); };
    if (sphere > 0 || scan > 0) {
        if (sphere > 0) run(sphere_name(sphere), displaced_sphere(sphere), times(5), once);
        if (scan > 0) run(scan_name(scan), scan_like_mesh(scan), times(5), once);
    } else if (quick) {
        run(sphere_name(91), displaced_sphere(91), times(3), once);
    } else {
        for (int n : {29, 91, 289})
            run(sphere_name(n), displaced_sphere(n), times(5), once);
        run(sphere_name(329), displaced_sphere(329), times(3), once);
        run(scan_name(130), scan_like_mesh(130), times(5), once);
    }
    print_summary();
    return 0;
}
