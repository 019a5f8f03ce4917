// trimbatch's run over the scene model: the engine singleton, its scene's bodies and the mesh
// core's levels with their areas.
#include "run.h"

#include <string>

#include "engine.h"
#include "reduction_drivers.h"
#include "scene_bodies.h"

namespace {

using quorin::engine;

void message(std::ostream& err, const std::string& text) {
    err << text << std::endl;
}

// Why the last save of the scene failed, as the exporter told it.
std::string save_failure_reason(const quorin::scene& s) {
    return s.save_status.GetErrorString();
}

// Whether any body's name is in the map.
bool names_a_body(const percentage_map& percentages, const scene_bodies& bodies) {
    for (int i = 0; i < bodies.count(); ++i)
        if (percentages.count(bodies.name(i))) return true;
    return false;
}

// Loads, reduces and saves; the exit code.
int load_reduce_save(const batch_settings& settings, engine& e, std::ostream& err) {
    if (!e.load_scene(settings.input_file)) {
        message(err, "unsupported format.");
        message(err, e.load_status.GetErrorString());
        return 1;
    }
    if (!e.m_scene) {
        message(err, "some error occured when loading the scene.");
        return 1;
    }
    quorin::scene& s = *e.m_scene;
    // Nothing is drawn here: the render arrays go before the progressive meshes are built.
    for (quorin::body* b : s.bodies)
        b->release_render_arrays();
    scene_bodies bodies(s.bodies, scene_bodies::render_arrays::none);
    const double full_area = optimize_and_measure(settings, bodies);
    const reduction_mode mode = choose_mode(settings, full_triangle_total(bodies));
    if (mode == reduction_mode::per_mesh && !names_a_body(settings.percentages, bodies))
        message(err, "Config file " + settings.percentage_file + " names no mesh of the scene; nothing is reduced");
    apply_mode(mode, settings, bodies, full_area);
    // A body the core could not take (out of memory) would be saved unreduced: nothing is.
    if (const quorin::body* failed = bodies.first_failed()) {
        message(err, "Could not reduce \"" + failed->name + "\" (out of memory); nothing written.");
        return 1;
    }

    // The bodies are at their levels: their progressive meshes are not needed for saving.
    for (quorin::body* b : s.bodies)
        b->release_progressive_mesh();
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
