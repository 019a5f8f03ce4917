// Edge costs: face normals, boundary and symmetry flags, and the collapse cost of a half-edge.
// Which values are float and which double, and the order of the additions, fix the collapse
// order to the bit; change none of them.
#include <cfloat>
#include <vector>

#include "progress.h"
#include "progressive_mesh.h"

namespace one_x_mesh {

namespace {

// True when the face of `from_a` is live and also holds b: what a search of b's list finds, as
// a live vertex's list holds its live outgoing half-edges. A contraction marks its faces and
// the removed vertex dead before it re-costs, while their third corners are still listed.
bool face_holds(const My_Half_edge* from_a, const My_Vertex* b) {
    return (from_a->next->vertex == b || from_a->next->next->vertex == b) && from_a->face->alive;
}

// Faces that hold both a and b, in the order of a's half-edge list, into `shared`.
void shared_faces(const My_Vertex* a, const My_Vertex* b, std::vector<Shared_Face>& shared) {
    shared.clear();
    for (My_Half_edge* from_a : a->half_edges)
        if (face_holds(from_a, b)) shared.push_back({from_a->face, from_a->attribute, from_a->face->sub_mesh});
}

int count_shared_faces(const My_Vertex* a, const My_Vertex* b) {
    int count = 0;
    if (!a->alive) {
        // The vertex being contracted away keeps its old list: search b's list as it stands.
        for (const My_Half_edge* from_a : a->half_edges) {
            for (const My_Half_edge* from_b : b->half_edges) {
                if (from_b->face == from_a->face) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
    for (const My_Half_edge* from_a : a->half_edges)
        if (face_holds(from_a, b)) ++count;
    return count;
}

Vector3<float> minus(const Vector3<float>& a, const Vector3<float>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float dot(const Vector3<float>& a, const Vector3<float>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3<float> normalized(Vector3<float> v) {
    v.normalize();
    return v;
}

bool same(const Vector3<float>& a, const Vector3<float>& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const Vector4<float>& a, const Vector4<float>& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool same(const Vector2<float>& a, const Vector2<float>& b) {
    return a.x == b.x && a.y == b.y;
}

// A seam at this corner: the attribute array is present and no shared face's A-corner carries
// the same value as `corner`.
template <typename T>
bool is_seam(const std::vector<T*>& values, const std::vector<Shared_Face>& shared, int corner) {
    if (values.empty()) return false;
    for (const Shared_Face& s : shared)
        if (same(*values[s.a_corner], *values[corner])) return false;
    return true;
}

int percent_of(int done, std::size_t all) {
    return static_cast<int>(done * (100.0 / static_cast<double>(all)));
}

} // namespace

float Progressive_Mesh::calculate_face_normal(My_Face* face) {
    My_Half_edge* e1 = face->half_edge;
    My_Half_edge* e2 = e1->next;
    My_Half_edge* e3 = e2->next;
    const Vector3<float>& p1 = e1->vertex->position;
    const Vector3<float>& p2 = e2->vertex->position;
    const Vector3<float>& p3 = e3->vertex->position;
    Vector3<float> a = minus(p2, p1);
    Vector3<float> b = minus(p3, p1);
    face->normal = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return face->normal.normalize();
}

void Progressive_Mesh::calculate_face_normals() {
    for (My_Face* face : faces)
        calculate_face_normal(face);
}

bool Progressive_Mesh::is_symmetry_edge(My_Half_edge* half_edge) {
    My_Vertex* a = half_edge->vertex;
    My_Vertex* b = half_edge->next->vertex;
    std::vector<int>& opposite_ab = opposite_ab_buffer;
    opposite_ab.clear();
    for (My_Half_edge* e : a->half_edges)
        if (e->next->vertex == b) opposite_ab.push_back(e->next->next->attribute);
    std::vector<int>& opposite_ba = opposite_ba_buffer;
    opposite_ba.clear();
    for (My_Half_edge* e : b->half_edges)
        if (e->next->vertex == a) opposite_ba.push_back(e->next->next->attribute);
    if (opposite_ab.size() != opposite_ba.size()) return false;
    if (uvs.empty()) return false;
    for (int c : opposite_ab) {
        bool mirrored = false;
        for (int d : opposite_ba)
            if (d != c && same(*uvs[c], *uvs[d])) {
                mirrored = true;
                break;
            }
        if (!mirrored) return false;
    }
    return true;
}

void Progressive_Mesh::calculate_cost_of_edges() {
    set_status_text("Calculating normals...");
    int counter = 0;
    for (My_Face* face : faces) {
        calculate_face_normal(face);
        if (++counter % 10000 == 0) set_progress(percent_of(counter, faces.size()));
    }
    set_progress(100);

    set_status_text("Calculating boundaries...");
    counter = 0;
    for (My_Half_edge* h : half_edges) {
        My_Vertex* a = h->vertex;
        My_Vertex* b = h->next->vertex;
        if (count_shared_faces(a, b) == 1) {
            a->boundary = true;
            b->boundary = true;
            if (++counter % 10000 == 0) set_progress(percent_of(counter, half_edges.size()));
        }
    }
    set_progress(100);

    set_status_text("Calculating symmetries...");
    counter = 0;
    for (My_Half_edge* h : half_edges) {
        if (is_symmetry_edge(h)) {
            h->vertex->symmetric = true;
            h->next->vertex->symmetric = true;
            if (++counter % 10000 == 0) set_progress(percent_of(counter, half_edges.size()));
        }
    }
    set_progress(100);

    set_status_text("Calculating costs...");
    counter = 0;
    queue.heap.reserve(queue.heap.size() + half_edges.size());
    for (My_Half_edge* h : half_edges) {
        h->cost = cost_of_edge(h);
        queue.enQueue(h);
        if (++counter % 10000 == 0) set_progress(percent_of(counter, half_edges.size()));
    }
    set_progress(100);
}

float Progressive_Mesh::cost_of_edge(My_Half_edge* half_edge) {
    My_Vertex* a = half_edge->vertex;
    My_Vertex* b = half_edge->next->vertex;
    const float d = diag_sq;
    std::vector<Shared_Face>& shared = shared_buffer;
    shared_faces(a, b, shared);

    Vector3<float> ab = minus(b->position, a->position);
    float q = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;

    float curvature = -FLT_MAX;
    float shape = 0.0f;
    bool hard = false;
    bool colour = false;
    bool uv = false;
    bool material = false;
#ifndef TRIMBATCH_BUILD
    const bool colour_seams = !use_detail_map;
#else
    const bool colour_seams = true;
#endif

    for (My_Half_edge* e : a->half_edges) {
        My_Face* f = e->face;
        float m = FLT_MAX;
        for (const Shared_Face& s : shared) {
            float bend = (1.0f - dot(f->normal, s.face->normal)) * 0.5f;
            if (bend < m) m = bend;
        }
        if (m > curvature) curvature = m;

        if (face_holds(e, b)) continue;

        if (protect_shape) {
            // The triangle that f becomes: (B, V1, V2).
            const Vector3<float>& v1 = e->next->vertex->position;
            const Vector3<float>& v2 = e->next->next->vertex->position;
            Vector3<float> u1 = normalized(minus(v1, b->position));
            Vector3<float> u2 = normalized(minus(v2, v1));
            Vector3<float> u3 = normalized(minus(b->position, v2));
            float d31 = dot(u3, u1);
            float d21 = dot(u2, u1);
            float d23 = dot(u2, u3);
            float largest = d31;
            if (d21 > largest) largest = d21;
            if (d23 > largest) largest = d23;
            float smallest = d31;
            if (d21 < smallest) smallest = d21;
            if (d23 < smallest) smallest = d23;
            float s = (largest - smallest) * 0.5f;
            if (s > shape) shape = s;
        }
        if (protect_normal && !hard) hard = is_seam(normals, shared, e->attribute);
        if (colour_seams && !colour) colour = is_seam(colors, shared, e->attribute);
        if (!uv) uv = is_seam(uvs, shared, e->attribute);
        if (!material) {
            bool other = true;
            for (const Shared_Face& s : shared)
                other = other && s.sub_mesh != f->sub_mesh;
            material = other;
        }
    }

    float p_boundary = 0.0f;
    float turn = 0.0f;
    if (protect_boundary) {
        if (a->boundary || b->boundary) p_boundary = d;
    } else if (a->boundary) {
        if (!b->boundary) {
            p_boundary = d;
        } else {
            for (My_Half_edge* e : a->half_edges) {
                My_Vertex* v = e->next->next->vertex; // precedes A in e's face
                if (count_shared_faces(v, a) != 1) continue;
                float t = (1.0f - dot(normalized(minus(a->position, v->position)),
                                      normalized(minus(b->position, a->position)))) *
                          0.5f;
                if (t > turn) turn = t;
            }
        }
    }
    float p_symmetry = (protect_symmetry && a->symmetric && !b->symmetric) ? d : 0.0f;
    float p_hard = hard ? d : 0.0f;
    float p_colour = colour ? d : 0.0f;
    float p_uv = uv ? d : 0.0f;
    float p_material = material ? d : 0.0f;

    if (protect_detail) curvature = curvature * curvature;

    double factor = 1.0;
#ifndef TRIMBATCH_BUILD
    if (use_detail_map && !colors.empty())
        factor =
            static_cast<double>(static_cast<float>(detail_boost) * colors[half_edge->attribute]->x) + 1.0;
#endif

    const double floor = static_cast<double>(1e-6f);
    double c = static_cast<double>(curvature);
    double bent = floor > c ? floor : c;
    double cost = ((20.0 * static_cast<double>(turn) + 20.0 * bent) + static_cast<double>(shape)) / 41.0 *
                      (static_cast<double>(q) * factor) +
                  static_cast<double>(p_boundary) + static_cast<double>(p_hard) +
                  static_cast<double>(p_colour) + static_cast<double>(p_uv) +
                  static_cast<double>(p_symmetry) + static_cast<double>(p_material);
    return static_cast<float>(cost);
}

} // namespace one_x_mesh
