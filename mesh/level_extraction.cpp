// The level walk over the collapse history and the extraction of the live triangles.
#include <cmath>
#include <vector>

#include "progressive_mesh.h"

namespace one_x_mesh {

void Progressive_Mesh::get_triangle_list(int level, int* triangles, int* length
#ifdef TRIMBATCH_BUILD
                                         ,
                                         double* area
#endif
) {
    const int record_count = static_cast<int>(collapses.size());
    if (record_count == 0) {
        *length = 0;
        return;
    }
    if (level > record_count) level = record_count;
    if (level < 0) level = 0;
    // No level past the first record that is not applicable can be reached. A fresh mesh sits
    // at the last level, beyond such a record, so the bound applies to undoing as well.
    const int limit = level > current_level ? level : current_level;
    int reachable = 0;
    while (reachable < limit && collapses[reachable]->applicable)
        ++reachable;
    if (level > reachable) level = reachable;

    // Redo stops at the first record that is not applicable; coarser levels stay out of reach.
    while (current_level != level) {
        if (current_level > level) {
            --current_level;
            const Collapse_Record* record = collapses[current_level];
            for (const Attribute_Change* change : record->changes) {
                change->half_edge->vertex = record->from;
                change->half_edge->attribute = change->old_attribute;
            }
        } else {
            const Collapse_Record* record = collapses[current_level];
            if (!record->applicable) break;
            for (const Attribute_Change* change : record->changes) {
                change->half_edge->vertex = record->to;
                change->half_edge->attribute = change->new_attribute;
            }
            ++current_level;
        }
    }

    // Records from the last down to the current level remove exactly the faces present now.
    // A first pass counts each block's triangles; the second writes them in place.
    std::vector<int>& offsets = block_offsets;
    offsets.assign(static_cast<std::size_t>(sub_mesh_count), 0);
    for (int j = record_count - 1; j >= current_level; --j)
        for (const My_Face* face : collapses[j]->removed_faces)
            offsets[static_cast<std::size_t>(face->sub_mesh)] += 3;
    int written = 0;
    for (int& offset : offsets) {
        int count = offset;
        triangles[written] = count;
        offset = written + 1;
        written += count + 1;
    }
    *length = written;

#ifdef TRIMBATCH_BUILD
    *area = 0.0;
#endif
    for (int j = record_count - 1; j >= current_level; --j) {
        for (const My_Face* face : collapses[j]->removed_faces) {
            const My_Half_edge* e1 = face->half_edge;
            const My_Half_edge* e2 = e1->next();
            const My_Half_edge* e3 = e2->next();
            int& at = offsets[static_cast<std::size_t>(face->sub_mesh)];
            triangles[at] = e1->attribute;
            triangles[at + 1] = e2->attribute;
            triangles[at + 2] = e3->attribute;
            at += 3;
#ifdef TRIMBATCH_BUILD
            const Vector3<float>& p1 = e1->vertex->position;
            const Vector3<float>& p2 = e2->vertex->position;
            const Vector3<float>& p3 = e3->vertex->position;
            float ax = p2.x - p1.x, ay = p2.y - p1.y, az = p2.z - p1.z;
            float bx = p3.x - p1.x, by = p3.y - p1.y, bz = p3.z - p1.z;
            float cx = ay * bz - az * by;
            float cy = az * bx - ax * bz;
            float cz = ax * by - ay * bx;
            float cross_length = std::sqrt(cx * cx + cy * cy + cz * cz);
            *area += 0.5 * static_cast<double>(cross_length);
#endif
        }
    }
}

} // namespace one_x_mesh
