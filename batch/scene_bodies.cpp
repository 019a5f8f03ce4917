// trimbatch's bodies through the mesh core: levels with their areas, and the optimisation.
#include "scene_bodies.h"

#include "QuorinLOD.h"

double scene_bodies::reduce(int i, float percentage) {
    quorin::body& b = *bodies_[i];
    double area = 0.0;
    if (b.mesh_id != -1) {
        // current_triangles holds the full blocks since loading, so it is always long enough.
        if (get_triangle_list(b.mesh_id, percentage, b.current_triangles.data(), &b.current_triangle_count,
                              &area) == 1 &&
            b.current_triangle_count > 0)
            b.RecalculateNormals();
    }
    return area;
}

double optimize_and_measure(const batch_settings& settings, scene_bodies& bodies) {
    double full_area = 0.0;
    for (int i = 0; i < bodies.count(); ++i) {
        bodies.at(i).optimize(settings.protect_boundary, settings.protect_detail, settings.protect_symmetry,
                              settings.protect_normal, settings.protect_shape);
        full_area += bodies.reduce(i, 100.0f);
    }
    return full_area;
}
