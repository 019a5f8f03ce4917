// The four ways trimbatch brings its bodies to a quality: per-mesh percentages, one fixed
// percentage, a search on the deviation bound and a search on the triangle target. They work
// on any set of bodies that can be reduced to a percentage of full detail.
#pragma once

#include <string>

#include "batch_settings.h"

// The bodies of a loaded scene as the drivers see them.
class reduction_bodies {
  public:
    virtual ~reduction_bodies() = default;
    virtual int count() const = 0;
    virtual const std::string& name(int body) const = 0;
    // Ints of the full index blocks, ints of the current ones, and the number of blocks.
    virtual int full_ints(int body) const = 0;
    virtual int current_ints(int body) const = 0;
    virtual int block_count(int body) const = 0;
    // Moves the body to `percentage` of full detail; yields the summed area of its triangles
    // there, 0 when the body has no progressive mesh or the request failed.
    virtual double reduce(int body, float percentage) = 0;
};

enum class reduction_mode { per_mesh, fixed_percentage, deviation_search, triangle_search, none };

// Triangles in `ints` ints of index blocks holding `blocks` blocks (each block's count is
// one of the ints), divided as ints.
inline int triangle_term(int ints, int blocks) {
    return (ints - blocks) / 3;
}

int full_triangle_total(const reduction_bodies& bodies);
int current_triangle_total(const reduction_bodies& bodies);

// The first that applies: a percentage file, a -t percentage, an -e percentage, more triangles
// than the target; otherwise none.
reduction_mode choose_mode(const batch_settings& settings, int full_triangles);

// Reduces every body, in order, to `percentage`; yields the sum of their areas.
double reduce_all(reduction_bodies& bodies, float percentage);

// Reduces each body whose name the map holds to the map's percentage; the others stay as they are.
void reduce_per_mesh(reduction_bodies& bodies, const percentage_map& percentages);

// Where a search stopped: the percentage the bodies are at and how many were tried (1 to 30).
struct search_result {
    float percentage;
    int iterations;
};

// Bisects one percentage shared by all bodies until the area lost, in percent of `full_area`,
// is within 0.1 of `bound`, or 30 percentages have been tried.
search_result deviation_search(reduction_bodies& bodies, double full_area, float bound);

// Bisects one percentage shared by all bodies until they hold within 1 triangle of `target`,
// or 30 percentages have been tried.
search_result triangle_search(reduction_bodies& bodies, int target);

// Runs the chosen mode with the settings' values; `full_area` is the bodies' area at 100.
void apply_mode(reduction_mode mode, const batch_settings& settings, reduction_bodies& bodies,
                double full_area);
