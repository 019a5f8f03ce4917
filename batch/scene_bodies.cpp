// trimbatch's bodies through the mesh core: levels with their areas, and the optimisation.
#include "scene_bodies.h"

#include "QuorinLOD.h"

double scene_bodies::reduce(int i, float percentage) {
    quorin::body& b = *bodies_[i];
    double area = 0.0;
    if (b.mesh_id != -1) {
        // current_triangles holds the full blocks since loading, so it is always long enough.
        if (get_triangle_list(b.mesh_id, percentage, b.current_triangles.data(), &b.current_triangle_count,
                              &area) != 1)
            mark_failed(i);
        else if (b.current_triangle_count > 0 && render_ == render_arrays::rebuilt)
            b.RecalculateNormals();
    }
    return area;
}

double optimize_and_measure(const batch_settings& settings, scene_bodies& bodies) {
    double full_area = 0.0;
    for (int i = 0; i < bodies.count(); ++i) {
        quorin::body& b = bodies.at(i);
        // Until the first level the body's blocks are its full ones: not held twice while the
        // core builds.
        std::vector<int>().swap(b.current_triangles);
        b.optimize(settings.protect_boundary, settings.protect_detail, settings.protect_symmetry,
                   settings.protect_normal, settings.protect_shape);
        b.current_triangles = b.triangles;
        if (b.mesh_id == -1 && triangle_term(bodies.full_ints(i), bodies.block_count(i)) > 0)
            bodies.mark_failed(i);
        full_area += bodies.reduce(i, 100.0f);
    }
    return full_area;
}
