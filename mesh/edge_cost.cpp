// Edge costs: face normals, boundary and symmetry flags, and the collapse cost of a half-edge.
// Which values are float and which double, and the order of the additions, fix the collapse
// order to the bit; change none of them.
#include <cfloat>
#include <vector>

#include "progress.h"
#include "float_lanes.h"
#include "progressive_mesh.h"

namespace one_x_mesh {

namespace {

// True when the face of `from_a` is live and also holds b: what a search of b's list finds, as
// a live vertex's list holds its live outgoing half-edges. A contraction marks its faces and
// the removed vertex dead before it re-costs, while their third corners are still listed.
bool face_holds(const My_Half_edge* from_a, const My_Vertex* b) {
    return (from_a->next()->vertex == b || from_a->next()->next()->vertex == b) && from_a->face()->alive;
}

int count_shared_faces(const My_Vertex* a, const My_Vertex* b) {
    int count = 0;
    if (!a->alive) {
        // The vertex being contracted away keeps its old list: search b's list as it stands.
        for (const My_Half_edge* from_a : a->half_edges) {
            for (const My_Half_edge* from_b : b->half_edges) {
                if (from_b->face() == from_a->face()) {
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

// a's half-edges split by whether their face holds b: the shared faces, in list order, and the
// other half-edges.
void split_around(const My_Vertex* a, const My_Vertex* b, std::vector<Shared_Face>& shared,
                  std::vector<My_Half_edge*>& others) {
    shared.clear();
    others.clear();
    for (My_Half_edge* from_a : a->half_edges) {
        if (face_holds(from_a, b))
            shared.push_back({from_a->face(), from_a->attribute, from_a->face()->sub_mesh});
        else
            others.push_back(from_a);
    }
}

// The normal of the face of around[min(i, last)]: chunks of four repeat the last face, which
// changes no maximum.
Lane_Vectors face_normals(const Arena_List<My_Half_edge*>& around, std::size_t i) {
    const std::size_t last = around.size() - 1;
    const Vector3<float>* n[4];
    for (std::size_t k = 0; k < 4; ++k)
        n[k] = &around[i + k < last ? i + k : last]->face()->normal;
    return {make_lanes(n[0]->x, n[1]->x, n[2]->x, n[3]->x), make_lanes(n[0]->y, n[1]->y, n[2]->y, n[3]->y),
            make_lanes(n[0]->z, n[1]->z, n[2]->z, n[3]->z)};
}

Lane_Vectors positions(const Vector3<float>* const p[4]) {
    return {make_lanes(p[0]->x, p[1]->x, p[2]->x, p[3]->x), make_lanes(p[0]->y, p[1]->y, p[2]->y, p[3]->y),
            make_lanes(p[0]->z, p[1]->z, p[2]->z, p[3]->z)};
}

Lane_Vectors broadcast(const Vector3<float>& v) {
    return {all_lanes(v.x), all_lanes(v.y), all_lanes(v.z)};
}

// `worst` takes a lane of `candidate` where that is greater (never a NaN); the greatest lane
// of `worst` above `floor` comes out. Maxima of floats do not depend on the order taken.
Lanes keep_greater(Lanes worst, Lanes candidate) {
    return pick(greater(candidate, worst), candidate, worst);
}
float greatest_lane(Lanes worst, float floor) {
    float lanes[4];
    store_lanes(lanes, worst);
    for (float lane : lanes)
        if (lane > floor) floor = lane;
    return floor;
}

// Curvature: over a's faces, the greatest of each face's smallest bend (1 - n . s) / 2 against
// the shared faces s; -FLT_MAX without faces, FLT_MAX without shared faces.
float worst_bend(const Arena_List<My_Half_edge*>& around, const std::vector<Shared_Face>& shared) {
    if (around.empty()) return -FLT_MAX;
    Lanes worst = all_lanes(-FLT_MAX);
    for (std::size_t i = 0; i < around.size(); i += 4) {
        Lane_Vectors n = face_normals(around, i);
        Lanes smallest = all_lanes(FLT_MAX);
        for (const Shared_Face& s : shared) {
            Lanes bend = (all_lanes(1.0f) - dot(n, broadcast(s.face->normal))) * all_lanes(0.5f);
            smallest = pick(less(bend, smallest), bend, smallest);
        }
        worst = keep_greater(worst, smallest);
    }
    return greatest_lane(worst, -FLT_MAX);
}

// Shape: over the faces that the collapse keeps, the greatest angle spread of the triangle
// (B, V1, V2) each becomes; 0 when there is none.
float worst_shape(const std::vector<My_Half_edge*>& others, const Vector3<float>& b) {
    if (others.empty()) return 0.0f;
    const Lane_Vectors target = broadcast(b);
    const std::size_t last = others.size() - 1;
    Lanes worst = all_lanes(0.0f);
    for (std::size_t i = 0; i < others.size(); i += 4) {
        const Vector3<float>* v1[4];
        const Vector3<float>* v2[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const My_Half_edge* e = others[i + k < last ? i + k : last];
            v1[k] = &e->next()->vertex->position;
            v2[k] = &e->next()->next()->vertex->position;
        }
        Lane_Vectors p1 = positions(v1);
        Lane_Vectors p2 = positions(v2);
        Lane_Vectors u1 = normalized(p1 - target);
        Lane_Vectors u2 = normalized(p2 - p1);
        Lane_Vectors u3 = normalized(target - p2);
        Lanes d31 = dot(u3, u1);
        Lanes d21 = dot(u2, u1);
        Lanes d23 = dot(u2, u3);
        Lanes largest = pick(greater(d21, d31), d21, d31);
        largest = pick(greater(d23, largest), d23, largest);
        Lanes smallest = pick(less(d21, d31), d21, d31);
        smallest = pick(less(d23, smallest), d23, smallest);
        worst = keep_greater(worst, (largest - smallest) * all_lanes(0.5f));
    }
    return greatest_lane(worst, 0.0f);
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
bool is_seam(const std::vector<T>& values, const std::vector<Shared_Face>& shared, int corner) {
    if (values.empty()) return false;
    const T& own = values[static_cast<std::size_t>(corner)];
    for (const Shared_Face& s : shared)
        if (same(values[static_cast<std::size_t>(s.a_corner)], own)) return false;
    return true;
}

int percent_of(int done, std::size_t all) {
    return static_cast<int>(done * (100.0 / static_cast<double>(all)));
}

} // namespace

float Progressive_Mesh::calculate_face_normal(My_Face* face) {
    My_Half_edge* e1 = face->half_edge;
    My_Half_edge* e2 = e1->next();
    My_Half_edge* e3 = e2->next();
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
    My_Vertex* b = half_edge->next()->vertex;
    std::vector<int>& opposite_ab = opposite_ab_buffer;
    opposite_ab.clear();
    for (My_Half_edge* e : a->half_edges)
        if (e->next()->vertex == b) opposite_ab.push_back(e->next()->next()->attribute);
    std::vector<int>& opposite_ba = opposite_ba_buffer;
    opposite_ba.clear();
    for (My_Half_edge* e : b->half_edges)
        if (e->next()->vertex == a) opposite_ba.push_back(e->next()->next()->attribute);
    if (opposite_ab.size() != opposite_ba.size()) return false;
    if (uv_values.empty()) return false;
    for (int c : opposite_ab) {
        bool mirrored = false;
        for (int d : opposite_ba)
            if (d != c && same(uv_values[static_cast<std::size_t>(c)], uv_values[static_cast<std::size_t>(d)])) {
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
        My_Vertex* b = h->next()->vertex;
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
            h->next()->vertex->symmetric = true;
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
    My_Vertex* b = half_edge->next()->vertex;
    const float d = diag_sq;
    std::vector<Shared_Face>& shared = shared_buffer;
    std::vector<My_Half_edge*>& others = others_buffer;
    split_around(a, b, shared, others);

    Vector3<float> ab = minus(b->position, a->position);
    float q = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;

    // The terms are greatest values and any-of flags over a's faces: the order in which the
    // faces are taken changes none of them.
    float curvature = worst_bend(a->half_edges, shared);
    float shape = protect_shape ? worst_shape(others, b->position) : 0.0f;
    bool hard = false;
    bool colour = false;
    bool uv = false;
    bool material = false;
#ifndef TRIMBATCH_BUILD
    const bool colour_seams = !use_detail_map;
#else
    const bool colour_seams = true;
#endif
    for (My_Half_edge* e : others) {
        if (protect_normal && !hard) hard = is_seam(normal_values, shared, e->attribute);
        if (colour_seams && !colour) colour = is_seam(color_values, shared, e->attribute);
        if (!uv) uv = is_seam(uv_values, shared, e->attribute);
        if (!material) {
            bool other = true;
            for (const Shared_Face& s : shared)
                other = other && s.sub_mesh != e->face()->sub_mesh;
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
                My_Vertex* v = e->next()->next()->vertex; // precedes A in e's face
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
    if (use_detail_map && !color_values.empty())
        factor = static_cast<double>(static_cast<float>(detail_boost) *
                                     color_values[static_cast<std::size_t>(half_edge->attribute)].x) +
                 1.0;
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
