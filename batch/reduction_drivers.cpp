// The reduction modes of trimbatch, and the two bisections on a shared percentage.
#include "reduction_drivers.h"

#include <cmath>
#include <cstdlib>

namespace {

// Counts triangles, picks a mode from the settings and moves the bodies to their final
// percentages. choose_mode takes the full total, and apply_mode then runs the matching driver; the
// searches call reduce_all repeatedly and steer by the area or triangle count it leaves. The
// result is the state of the bodies themselves. This limit ends a search that cannot meet its
// tolerance: by the 30th try the interval has shrunk from 100 to 100 / 2^29, below 0.000001.
constexpr int max_search_iterations = 30;

} // namespace

int full_triangle_total(const reduction_bodies& bodies) {
    int total = 0;
    for (int i = 0; i < bodies.count(); ++i)
        total += triangle_term(bodies.full_ints(i), bodies.block_count(i));
    return total;
}

int current_triangle_total(const reduction_bodies& bodies) {
    int total = 0;
    for (int i = 0; i < bodies.count(); ++i)
        total += triangle_term(bodies.current_ints(i), bodies.block_count(i));
    return total;
}

// The order of the tests is the precedence, so a percentage file wins over -t and -e percentages.
// The target is compared strictly: with 5000, a scene of 5000 triangles stays as it is and one of
// 5001 is searched.
reduction_mode choose_mode(const batch_settings& settings, int full_triangles) {
    if (!settings.percentage_file.empty()) return reduction_mode::per_mesh;
    if (settings.fixed_percentage_chosen) return reduction_mode::fixed_percentage;
    if (settings.deviation_bound_chosen) return reduction_mode::deviation_search;
    if (full_triangles > settings.triangle_target) return reduction_mode::triangle_search;
    return reduction_mode::none;
}

double reduce_all(reduction_bodies& bodies, float percentage) {
    double sum = 0.0;
    for (int i = 0; i < bodies.count(); ++i)
        sum += bodies.reduce(i, percentage);
    return sum;
}

void reduce_per_mesh(reduction_bodies& bodies, const percentage_map& percentages) {
    for (int i = 0; i < bodies.count(); ++i) {
        // Names must match exactly, and bodies sharing a name get the same percentage.
        const auto found = percentages.find(bodies.name(i));
        if (found != percentages.end()) bodies.reduce(i, found->second);
    }
}

search_result deviation_search(reduction_bodies& bodies, double full_area, float bound) {
    float lo = 0.0f, hi = 100.0f, mid = 50.0f;
    int iteration = 1;
    for (;; ++iteration) {
        const double sum = reduce_all(bodies, mid);
        // A full area of 0 gives a ratio that is not a number: every test below is then false,
        // and the search walks down to the coarsest percentages.
        const float ratio = static_cast<float>(sum / full_area);
        // For example, a full area of 200 and a sum of 180 give a ratio of 0.9 and a deviation of
        // 10; with a bound of 5, lo becomes 50 and the next try is 75.
        const float deviation = (1.0f - ratio) * 100.0f;
        // Leaves before mid moves on, so the returned percentage is the one the bodies are at.
        if (std::fabs(deviation - bound) < 0.1f || iteration == max_search_iterations) break;
        if (deviation > bound)
            lo = mid; // too much area lost: keep more
        else
            hi = mid;
        mid = (lo + hi) * 0.5f;
    }
    return {mid, iteration};
}

search_result triangle_search(reduction_bodies& bodies, int target) {
    float lo = 0.0f, hi = 100.0f, mid = 50.0f;
    int iteration = 1;
    for (;; ++iteration) {
        reduce_all(bodies, mid);
        const int total = current_triangle_total(bodies);
        // Accepts 999 to 1001 for a target of 1000. The subtraction is done in long long so that
        // it cannot overflow an int.
        if (std::abs(static_cast<long long>(total) - target) < 2 || iteration == max_search_iterations) break;
        if (total >= target)
            hi = mid; // too many triangles
        else
            lo = mid;
        mid = (lo + hi) * 0.5f;
    }
    return {mid, iteration};
}

void apply_mode(reduction_mode mode, const batch_settings& settings, reduction_bodies& bodies,
                double full_area) {
    switch (mode) {
    case reduction_mode::per_mesh:
        reduce_per_mesh(bodies, settings.percentages);
        break;
    case reduction_mode::fixed_percentage:
        reduce_all(bodies, settings.fixed_percentage);
        break;
    case reduction_mode::deviation_search:
        // The search result is dropped, since the bodies already stand at the last percentage
        // tried.
        deviation_search(bodies, full_area, settings.deviation_bound);
        break;
    case reduction_mode::triangle_search:
        triangle_search(bodies, settings.triangle_target);
        break;
    case reduction_mode::none:
        break;
    }
}
