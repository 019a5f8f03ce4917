// trimbatch's run over the scene model: the engine singleton, its scene's bodies and the mesh
// core's levels with their areas.
#include "run.h"

#include <string>

#include "QuorinLOD.h"
#include "engine.h"
#include "reduction_drivers.h"

namespace {

using quorin::body;
using quorin::engine;

// The loaded scene's bodies, each reduced through its progressive mesh.
class scene_bodies final : public reduction_bodies {
  public:
    explicit scene_bodies(std::vector<body*>& bodies) : bodies_(bodies) {}

    int count() const override { return static_cast<int>(bodies_.size()); }
    const std::string& name(int i) const override { return bodies_[i]->name; }
    int full_ints(int i) const override { return static_cast<int>(bodies_[i]->triangles.size()); }
    int current_ints(int i) const override { return bodies_[i]->current_triangle_count; }
    int block_count(int i) const override { return static_cast<int>(bodies_[i]->meshes.size()); }
    body& at(int i) { return *bodies_[i]; }

    double reduce(int i, float percentage) override {
        body& b = *bodies_[i];
        double area = 0.0;
        if (b.mesh_id != -1) {
            // current_triangles holds the full blocks since loading, so it is always long enough.
            if (get_triangle_list(b.mesh_id, percentage, b.current_triangles.data(),
                                  &b.current_triangle_count, &area) == 1 &&
                b.current_triangle_count > 0)
                b.RecalculateNormals();
        }
        return area;
    }

  private:
    std::vector<body*>& bodies_;
};

void message(std::ostream& err, const std::string& text) {
    err << text << std::endl;
}

// Why the last save of the scene failed, as the exporter told it.
std::string save_failure_reason(const quorin::scene& s) {
    return s.save_status.GetErrorString();
}

// Optimises every body with the five protect flags and measures it at full detail; yields the
// summed area. Each body is done before the next is touched.
double optimize_and_measure(const batch_settings& settings, scene_bodies& bodies) {
    double full_area = 0.0;
    for (int i = 0; i < bodies.count(); ++i) {
        bodies.at(i).optimize(settings.protect_boundary, settings.protect_detail, settings.protect_symmetry,
                              settings.protect_normal, settings.protect_shape);
        full_area += bodies.reduce(i, 100.0f);
    }
    return full_area;
}

// Loads, reduces and saves; the exit code.
int load_reduce_save(const batch_settings& settings, engine& e, std::ostream& err) {
    if (!e.load_scene(settings.input_file)) {
        message(err, "unsupported format.");
        return 1;
    }
    if (!e.m_scene) {
        message(err, "some error occured when loading the scene.");
        return 1;
    }
    quorin::scene& s = *e.m_scene;
    scene_bodies bodies(s.bodies);
    const double full_area = optimize_and_measure(settings, bodies);
    apply_mode(choose_mode(settings, full_triangle_total(bodies)), settings, bodies, full_area);

    if (!s.save_to_file(settings.output_file.c_str(), writer_descriptions[settings.format])) {
        message(err, "Save to file failed: " + settings.output_file + ": " + save_failure_reason(s));
        return 1;
    }
    return 0;
}

// Frees the animation record, the scene (its bodies release their progressive meshes) and
// the engine, in this order.
void tear_down() {
    engine* e = engine::m_inst;
    if (!e) return;
    if (e->m_animation) {
        delete e->m_animation;
        e->m_animation = nullptr;
    }
    if (e->m_scene) {
        delete e->m_scene;
        e->m_scene = nullptr;
    }
    engine::m_inst = nullptr;
    delete e;
}

} // namespace

int run_reduction(const batch_settings& settings, std::ostream& err) {
    if (!engine::m_inst) engine::m_inst = new engine();
    const int exit_code = load_reduce_save(settings, *engine::m_inst, err);
    tear_down();
    return exit_code;
}
