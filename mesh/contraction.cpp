// Half-edge contraction with its collapse record, and the build loop that contracts to the end.
#include <algorithm>
#include <vector>

#include "progress.h"
#include "progressive_mesh.h"

namespace one_x_mesh {

namespace {

bool contains(const std::vector<My_Face*>& faces, const My_Face* face) {
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

void prefetch_record(const My_Face* face) {
    // A face leads its record; the record spans two or three lines.
    const char* record = reinterpret_cast<const char*>(face);
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
    __builtin_prefetch(record + sizeof(Face_Record) - 1);
}

// Re-costing reads the faces around both ends, their corners' vertices and lists, the faces
// around those and their corners, scattered over the whole mesh. Fetching them in waves, each
// over all the neighbours at once, lets the misses overlap where the costs would meet them
// one by one.
void prefetch_neighbourhood(const My_Vertex* a, const My_Vertex* b) {
    const My_Vertex* ends[2] = {a, b};
    for (const My_Vertex* v : ends)
        for (const My_Half_edge* e : v->half_edges)
            prefetch_record(e->face());
    for (const My_Vertex* v : ends)
        for (const My_Half_edge* e : v->half_edges) {
            __builtin_prefetch(e->next()->vertex);
            __builtin_prefetch(e->next()->next()->vertex);
        }
    for (const My_Vertex* v : ends)
        for (const My_Half_edge* e : v->half_edges) {
            __builtin_prefetch(e->next()->vertex->half_edges.data());
            __builtin_prefetch(e->next()->next()->vertex->half_edges.data());
        }
    for (const My_Vertex* v : ends)
        for (const My_Half_edge* e : v->half_edges)
            for (const My_Half_edge* around : e->next()->vertex->half_edges)
                prefetch_record(around->face());
    for (const My_Vertex* v : ends)
        for (const My_Half_edge* e : v->half_edges)
            for (const My_Half_edge* around : e->next()->vertex->half_edges) {
                __builtin_prefetch(around->next()->vertex);
                __builtin_prefetch(around->next()->next()->vertex);
            }
}

template <typename List> void prefetch_value(const List& values, int corner) {
    if (!values.empty()) __builtin_prefetch(values.data() + corner);
}

} // namespace

bool Progressive_Mesh::contract_edge(My_Half_edge* h) {
    My_Vertex* a = h->vertex;
    My_Vertex* b = h->next()->vertex;
    prefetch_neighbourhood(a, b);
    const My_Half_edge* ahead = lookahead;
    if (ahead) {
        // Its record; its next corner lies at most two corners either side.
        const char* at = reinterpret_cast<const char*>(ahead);
        __builtin_prefetch(at - 2 * sizeof(My_Half_edge));
        __builtin_prefetch(at);
        __builtin_prefetch(at + 2 * sizeof(My_Half_edge) + sizeof(My_Half_edge) - 1);
    }

    std::vector<My_Face*>& removal = removal_buffer;
    std::vector<Corner_Pair>& pairs = pair_buffer;
    removal.clear();
    pairs.clear();
    // The faces holding both; each vertex's list holds exactly its live outgoing half-edges.
    for (My_Half_edge* s : a->half_edges) {
        bool b_next = s->next()->vertex == b;
        if (!b_next && s->next()->next()->vertex != b) continue;
        removal.push_back(s->face());
        pairs.push_back({s->attribute, b_next ? s->next()->attribute : s->next()->next()->attribute});
    }

    const My_Vertex* ahead_ends[2] = {nullptr, nullptr};
    if (ahead) {
        ahead_ends[0] = ahead->vertex;
        ahead_ends[1] = ahead->next()->vertex;
        for (const My_Vertex* v : ahead_ends)
            __builtin_prefetch(v);
    }

    Collapse_Record* record = collapse_pool.make();
    record->removed_faces = removed_face_pool.make_run(removal.size());

    // A's surviving corners move to B, each taking B's corner on its own side of a UV seam.
    std::vector<My_Half_edge*>& kept = kept_buffer;
    std::vector<Attribute_Change*>& changes = change_buffer;
    kept.clear();
    changes.clear();
    for (My_Half_edge* s : a->half_edges) {
        if (contains(removal, s->face())) continue;
        s->vertex = b;
        int g = pairs.back().b;
        for (const Corner_Pair& pair : pairs) {
            if (uv_values.empty()) {
                g = pairs.front().b;
                break;
            }
            const Vector2<float>& from_uv = uv_values[static_cast<std::size_t>(pair.a)];
            const Vector2<float>& own_uv = uv_values[static_cast<std::size_t>(s->attribute)];
            if (from_uv.x == own_uv.x && from_uv.y == own_uv.y) {
                g = pair.b;
                break;
            }
        }
        changes.push_back(change_pool.make(s, s->attribute, g));
        s->attribute = g;
        kept.push_back(s);
    }
    record->changes = change_list_pool.make_run(changes.size());
    std::copy(changes.begin(), changes.end(), record->changes.begin());
    for (My_Half_edge* t : b->half_edges)
        if (!contains(removal, t->face())) kept.push_back(t);
    b->half_edges.assign(kept.begin(), kept.end());

    for (My_Face* f : removal)
        f->alive = false;
    a->alive = false;
    if (ahead)
        for (const My_Vertex* v : ahead_ends)
            __builtin_prefetch(v->half_edges.data());

    // The queue entries that the re-costing and the removals below touch lie anywhere in the queue;
    // so do the attributes of the corners that the seam tests compare.
    for (const My_Half_edge* p : b->half_edges) {
        const My_Half_edge* around[3] = {p, p->next(), p->next()->next()};
        for (const My_Half_edge* e : around) {
            queue.prefetch(e);
            prefetch_value(color_values, e->attribute);
            prefetch_value(uv_values, e->attribute);
            if (protect_normal) prefetch_value(normal_values, e->attribute);
        }
    }
    for (const My_Face* f : removal) {
        queue.prefetch(f->half_edge);
        queue.prefetch(f->half_edge->next());
        queue.prefetch(f->half_edge->next()->next());
    }

    // Re-cost the faces around B; a face's normal is refreshed only after its three costs.
    for (My_Half_edge* p : b->half_edges) {
        My_Half_edge* around[3] = {p, p->next(), p->next()->next()};
        for (My_Half_edge* e : around)
            queue.set_cost(e, cost_of_edge(e));
        for (My_Half_edge* e : around) {
            queue.remove(e);
            queue.enQueue(e);
        }
        calculate_face_normal(p->face());
    }

    // The faces around the next one's ends: a face leads the record of its corners.
    if (ahead)
        for (const My_Vertex* v : ahead_ends)
            for (const My_Half_edge* e : v->half_edges) {
                const char* corner = reinterpret_cast<const char*>(e);
                __builtin_prefetch(corner - sizeof(My_Face) - 2 * sizeof(My_Half_edge));
                __builtin_prefetch(corner);
            }

    std::size_t removed = 0;
    for (My_Face* f : removal) {
        --live_faces;
        record->removed_faces[removed++] = f;
        My_Half_edge* around[3] = {f->half_edge, f->half_edge->next(), f->half_edge->next()->next()};
        for (My_Half_edge* e : around) {
            e->alive = false;
            queue.remove(e);
        }
        for (My_Half_edge* e : around) {
            if (e->vertex == a || e->vertex == b) continue;
            Arena_List<My_Half_edge*>& list = e->vertex->half_edges;
            auto found = std::find(list.begin(), list.end(), e);
            if (found != list.end()) list.erase(found);
            break;
        }
    }

    // Nothing reads the removed vertex's list again: its storage goes back now.
    Arena_List<My_Half_edge*>(a->half_edges.get_allocator()).swap(a->half_edges);
    record->from = a;
    record->to = b;
    if (h->cost >= diag_sq) record->applicable = false;
    collapses.push_back(record);
    return true;
}

void Progressive_Mesh::create_progressive_mesh(
    const Vector3<float>* positions, int position_count, const int* triangles, int triangle_count,
    const Vector3<float>* in_normals, int normal_count, const Vector4<float>* in_colors, int color_count,
    const Vector2<float>* in_uvs, int uv_count, int protect_boundary_option, int protect_detail_option,
    int protect_symmetry_option, int protect_normal_option, int protect_shape_option
#ifndef TRIMBATCH_BUILD
    ,
    int use_detail_map_option, int detail_boost_option
#endif
) {
    if (!collapses.empty()) return;
    protect_boundary = protect_boundary_option == 1;
    protect_detail = protect_detail_option == 1;
    protect_symmetry = protect_symmetry_option == 1;
    protect_normal = protect_normal_option == 1;
    protect_shape = protect_shape_option == 1;
#ifndef TRIMBATCH_BUILD
    use_detail_map = use_detail_map_option == 1;
    detail_boost = detail_boost_option;
#endif

    load_mesh_from_array(positions, position_count, triangles, triangle_count, in_normals, normal_count,
                         in_colors, color_count, in_uvs, uv_count);
    calculate_cost_of_edges();

    set_status_text("Optimizing...");
    // Each contraction removes a vertex: the records and their list are made in place, with no
    // large allocation between the contractions.
    collapse_pool.reserve(vertices.size());
    removed_face_pool.reserve(faces.size());
    collapses.reserve(collapses.size() + vertices.size());
    const int initial_faces = live_faces;
    int reported_at = initial_faces;
    while (live_faces > 0) {
        if (queue.heap.size() <= 1) break;
        My_Half_edge* top = queue.heap[1];
        if (top == nullptr) break;
        // The cheaper child of the top usually rises to the top once it is gone.
        const std::size_t size = queue.heap.size();
        std::size_t child = size > 3 && queue.heap[3].cost < queue.heap[2].cost ? 3 : 2;
        lookahead = child < size ? queue.heap[child].half_edge : nullptr;
        contract_edge(top);
        if (reported_at > live_faces + 2500) {
            set_progress(static_cast<int>((initial_faces - live_faces) * (100.0 / initial_faces)));
            reported_at = live_faces;
        }
    }
    lookahead = nullptr;
    set_progress(100);
    current_level = static_cast<int>(collapses.size());
    // The queue is done with; its entries stay as they are, only spare room is returned.
    queue.heap.shrink_to_fit();
    // So are the vertices' lists, nearly all empty now: what is left moves to the general heap
    // and the arena's runs go back.
    for (My_Vertex* v : vertices) {
        Arena_List<My_Half_edge*> moved(v->half_edges.begin(), v->half_edges.end());
        v->half_edges = std::move(moved);
    }
    list_arena.clear();
}

} // namespace one_x_mesh
