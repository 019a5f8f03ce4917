// The three exported functions with C linkage over the table of progressive meshes.
#include "QuorinLOD.h"

#include <exception>

#include "mesh_table.h"
#include "quality_level.h"

// Owns the progressive meshes behind the C interface, where a handle is simply an index into this
// table. Creating fills a free slot or adds one, reading triangles looks the slot up, and deleting
// empties it without shrinking the table, so the other handles stay valid. Null marks a free slot.
// Exceptions of the standard family are turned into return codes at this boundary.
std::vector<one_x_mesh::Progressive_Mesh*> simplers;

namespace {

one_x_mesh::Progressive_Mesh* mesh_of(int handle) {
    // The sign is tested before the cast to an unsigned type. A freed slot passes both tests and
    // yields its null, so callers treat it like an unknown handle.
    if (handle < 0 || static_cast<std::size_t>(handle) >= simplers.size()) return nullptr;
    return simplers[static_cast<std::size_t>(handle)];
}

} // namespace

extern "C" int create_progressive_mesh(QuorinVector3* positions, int position_count, int* triangles,
                                       int triangle_count, QuorinVector3* normals, int normal_count,
                                       QuorinVector4* colors, int color_count, QuorinVector2* uvs,
                                       int uv_count, int protect_boundary, int protect_detail,
                                       int protect_symmetry, int protect_normal, int protect_shape
#ifndef TRIMBATCH_BUILD
                                       ,
                                       int use_detail_map, int detail_boost
#endif
) {
    int handle = -1;
    try {
        // The lowest free slot wins: with slots 0 and 2 in use, the next handle is 1.
        for (std::size_t i = 0; i < simplers.size(); ++i) {
            if (simplers[i] == nullptr) {
                handle = static_cast<int>(i);
                break;
            }
        }
        if (handle < 0) {
            // The slot exists as null before the mesh is allocated, so if new throws, the handler
            // below deletes a null pointer, which does nothing.
            simplers.push_back(nullptr);
            handle = static_cast<int>(simplers.size()) - 1;
        }
        // Stored before it is built, so that the handler can find and free a half-built mesh.
        simplers[static_cast<std::size_t>(handle)] = new one_x_mesh::Progressive_Mesh;
        simplers[static_cast<std::size_t>(handle)]->create_progressive_mesh(
            positions, position_count, triangles, triangle_count, normals, normal_count, colors, color_count,
            uvs, uv_count, protect_boundary, protect_detail, protect_symmetry, protect_normal, protect_shape
#ifndef TRIMBATCH_BUILD
            ,
            use_detail_map, detail_boost
#endif
        );
        return handle;
    } catch (const std::exception&) {
        // Out of memory: nothing may cross the C interface, so the slot is freed again.
        if (handle >= 0) {
            delete simplers[static_cast<std::size_t>(handle)];
            simplers[static_cast<std::size_t>(handle)] = nullptr;
        }
        return -1;
    }
}

extern "C" int get_triangle_list(int handle, float percent, int* triangles, int* length
#ifdef TRIMBATCH_BUILD
                                 ,
                                 double* area
#endif
) {
    one_x_mesh::Progressive_Mesh* mesh = mesh_of(handle);
    if (mesh == nullptr || triangles == nullptr || length == nullptr) return 0;
#ifdef TRIMBATCH_BUILD
    if (area == nullptr) return 0;
#endif
    // The number of recorded collapses sets the scale of levels that the percentage is mapped
    // onto.
    int level = one_x_mesh::level_of_percent(percent, static_cast<int>(mesh->collapses.size()));
    try {
        mesh->get_triangle_list(level, triangles, length
#ifdef TRIMBATCH_BUILD
                                ,
                                area
#endif
        );
    } catch (const std::exception&) {
        return 0;
    }
    return 1;
}

extern "C" int delete_progressive_mesh(int handle) {
    one_x_mesh::Progressive_Mesh* mesh = mesh_of(handle);
    if (mesh == nullptr) return 0;
    delete mesh;
    // Clearing the slot frees the handle for reuse and makes a second delete return 0 instead of
    // freeing twice.
    simplers[static_cast<std::size_t>(handle)] = nullptr;
    return 1;
}
