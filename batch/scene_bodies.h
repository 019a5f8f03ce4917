// The bodies of trimbatch's loaded scene as the reduction drivers see them, and the first step
// of the run over them: optimise every body and measure it at full detail.
#pragma once

#include <string>
#include <vector>

#include "batch_settings.h"
#include "body.h"
#include "reduction_drivers.h"

// The loaded scene's bodies, each reduced through its progressive mesh; with render arrays,
// each level reached rebuilds them.
class scene_bodies final : public reduction_bodies {
  public:
    enum class render_arrays { rebuilt, none };
    explicit scene_bodies(std::vector<quorin::body*>& bodies, render_arrays render = render_arrays::rebuilt)
        : bodies_(bodies), render_(render) {}

    int count() const override { return static_cast<int>(bodies_.size()); }
    const std::string& name(int i) const override { return bodies_[i]->name; }
    int full_ints(int i) const override { return static_cast<int>(bodies_[i]->triangles.size()); }
    int current_ints(int i) const override { return bodies_[i]->current_triangle_count; }
    int block_count(int i) const override { return static_cast<int>(bodies_[i]->meshes.size()); }
    quorin::body& at(int i) { return *bodies_[i]; }

    double reduce(int i, float percentage) override;
    // Marks the body as one the core could not take (no progressive mesh, or a level it
    // could not give).
    void mark_failed(int i) {
        if (!failed_) failed_ = bodies_[i];
    }
    // The first body marked, null when every reduction went through.
    const quorin::body* first_failed() const { return failed_; }

  private:
    std::vector<quorin::body*>& bodies_;
    render_arrays render_;
    const quorin::body* failed_ = nullptr;
};

// Optimises every body with the five protect flags and measures it at full detail; yields the
// summed area. Each body is done before the next is touched.
double optimize_and_measure(const batch_settings& settings, scene_bodies& bodies);
