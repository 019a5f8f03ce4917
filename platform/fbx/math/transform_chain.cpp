// The FBX transform chain: pivots, offsets, pre/post rotation, rotation order, inheritance.
#include "math/transform_chain.h"

#include <algorithm>

namespace fbx_eval {

namespace {

FbxAMatrix translation_transform(const FbxVector4& t) {
    FbxAMatrix m;
    m.SetT(t);
    return m;
}

FbxAMatrix scaling_transform(const FbxVector4& s) {
    FbxAMatrix m;
    m.SetS(s);
    return m;
}

// Column 3 keeps the identity's (0, 0, 0, 1), so the result is affine.
FbxAMatrix from_linear(const mat3& a, const FbxVector4& translation) {
    FbxAMatrix m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a.m[i][j];
    m.SetT(translation);
    return m;
}

mat3 linear_of(const FbxAMatrix& m) {
    mat3 a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a.m[i][j] = m.Get(i, j);
    return a;
}

// Rpre * R * Rpost^-1 in row-vector form (post^-1 applies first).
mat3 local_rotation(const transform_components& c) {
    // Pre- and post-rotation are read as XYZ even when the node has another rotation order; only
    // the main rotation follows `rotation_order`.
    const mat3 pre = euler_matrix(c.pre_rotation[0], c.pre_rotation[1], c.pre_rotation[2], euler_order::xyz);
    const mat3 rot = euler_matrix(c.rotation[0], c.rotation[1], c.rotation[2], c.rotation_order);
    const mat3 post =
        euler_matrix(c.post_rotation[0], c.post_rotation[1], c.post_rotation[2], euler_order::xyz);
    // The transpose stands in for the inverse, which holds because euler_matrix returns a pure
    // rotation. These are mat3 products, so the left factor applies first, opposite to the
    // FbxAMatrix products in local_transform.
    return post.transpose() * rot * pre;
}

} // namespace

FbxAMatrix rotation_transform(const FbxVector4& degrees, euler_order order) {
    return from_linear(euler_matrix(degrees[0], degrees[1], degrees[2], order), FbxVector4(0, 0, 0));
}

FbxAMatrix local_transform(const transform_components& c) {
    const FbxAMatrix rp = translation_transform(c.rotation_pivot);
    const FbxAMatrix sp = translation_transform(c.scaling_pivot);
    const FbxAMatrix r = from_linear(local_rotation(c), FbxVector4(0, 0, 0));
    // Each pivot is taken off, the rotation or scaling is applied, and the pivot is put back, so
    // the pivot point itself does not move under it. With rotation pivot (1, 0, 0) and 90 degrees
    // about Z, the origin goes to (-1, 0, 0), then (0, -1, 0), then (1, -1, 0).
    return translation_transform(c.translation) * translation_transform(c.rotation_offset) * rp * r *
           rp.Inverse() * translation_transform(c.scaling_offset) * sp * scaling_transform(c.scaling) *
           sp.Inverse();
}

FbxAMatrix global_transform(const FbxAMatrix& parent_global, const FbxVector4& parent_scaling,
                            const transform_components& c, inherit_type type) {
    const FbxAMatrix local = local_transform(c);
    // In the full product a non-uniform parent scaling shears a rotated child; the two other types
    // treat the scaling separately.
    if (type == inherit_type::rsrs) return parent_global * local;

    // The child's translation (pivots and offsets included) goes through the whole parent.
    const FbxVector4 origin = parent_global.MultT(local.GetT());
    // Pivots and offsets are pure translations, so they are already accounted for in `origin`, and
    // the 3x3 part needs only scaling and rotation.
    const mat3 scale = scale_matrix(c.scaling[0], c.scaling[1], c.scaling[2]);
    const mat3 parent = linear_of(parent_global);
    mat3 linear;
    if (type == inherit_type::rrss) {
        // Parent scaling in the child's space: S * Sparent * r * Rparent (row vectors).
        const scale_rotation sr = split_scale_rotation(parent);
        // Both scalings apply before the child's rotation, so they follow the child's own axes.
        // With parent scaling (2, 1, 1) and a child turned 90 degrees about Z, the child's X axis
        // is the one stretched; the plain product would stretch its Y axis.
        linear =
            scale * scale_matrix(sr.scale[0], sr.scale[1], sr.scale[2]) * local_rotation(c) * sr.rotation;
    } else {
        // The parent's global linear part starts with its own scaling: take it off.
        mat3 unscaled = parent;
        for (int i = 0; i < 3; ++i) {
            // Own scaling is the leftmost factor, so dividing row i removes it and leaves what
            // came from further up. A zero component cannot be divided out, and its row is kept as
            // it is.
            const double s = parent_scaling[i];
            if (s != 0.0)
                for (int j = 0; j < 3; ++j)
                    unscaled.m[i][j] /= s;
        }
        linear = scale * local_rotation(c) * unscaled;
    }
    return from_linear(linear, origin);
}

FbxAMatrix geometric_transform(const FbxVector4& translation, const FbxVector4& rotation,
                               const FbxVector4& scaling) {
    return FbxAMatrix(translation, rotation, scaling);
}

FbxAMatrix attribute_transform(const FbxAMatrix& node_global, const FbxAMatrix& geometric) {
    return node_global * geometric;
}

bool world_bounding_box(const FbxVector4* points, size_t count, const FbxAMatrix& world, FbxVector4& min,
                        FbxVector4& max, FbxVector4& center) {
    // Set before the empty check so that the outputs are defined even when the result is false.
    min = max = center = FbxVector4(0, 0, 0);
    if (count == 0) return false;
    // Starting from the first point rather than the origin keeps the origin out of the box unless
    // the points surround it.
    min = max = world.MultT(points[0]);
    for (size_t i = 1; i < count; ++i) {
        // Points are transformed one by one, so the box fits them tightly even when `world`
        // rotates.
        const FbxVector4 p = world.MultT(points[i]);
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], p[a]);
            max[a] = std::max(max[a], p[a]);
        }
    }
    // The middle of the box, not the average of the points: x values 0, 0 and 3 give 1.5.
    for (int a = 0; a < 3; ++a)
        center[a] = 0.5 * (min[a] + max[a]);
    return true;
}

} // namespace fbx_eval
