// A node's local and global transforms from its FBX transform components, and the
// geometric transform of its attribute, and world-space boxes. Pure functions on plain values.
#pragma once

#include <cstddef>

#include "math/matrix.h"
#include "math/rotation.h"

namespace fbx_eval {

// How a node takes its parent's scaling; the values are those of "InheritType".
enum class inherit_type {
    rrss = 0, // parent scaling applies in the child's space, after the child's rotation
    rsrs = 1, // parent scaling applies in the parent's space: the plain matrix product
    rrs = 2,  // the parent's own scaling is not inherited (its parents' still is)
};

// The components of a node's local transform, as its properties hold them: lengths in
// the scene's unit, angles in degrees. Pre- and post-rotation are XYZ Euler angles;
// `rotation` is in `rotation_order`.
struct transform_components {
    FbxVector4 translation{0, 0, 0};
    FbxVector4 rotation_offset{0, 0, 0};
    FbxVector4 rotation_pivot{0, 0, 0};
    FbxVector4 pre_rotation{0, 0, 0};
    FbxVector4 rotation{0, 0, 0};
    FbxVector4 post_rotation{0, 0, 0};
    FbxVector4 scaling_offset{0, 0, 0};
    FbxVector4 scaling_pivot{0, 0, 0};
    FbxVector4 scaling{1, 1, 1};
    euler_order rotation_order = euler_order::xyz;
};

// The rotation by Euler angles (degrees) in `order`.
FbxAMatrix rotation_transform(const FbxVector4& degrees, euler_order order);

// The local transform, composed as transforms compose (right applies first):
// T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1.
FbxAMatrix local_transform(const transform_components& c);

// The node's global transform from its parent's global transform (the identity for a
// child of the root) and the node's components. The child's translation is always carried
// by the whole parent transform; `type` decides how the parent's scaling reaches the
// child's rotation and scaling. `parent_scaling` is the parent's own scaling component,
// used by inherit_type::rrs only.
FbxAMatrix global_transform(const FbxAMatrix& parent_global, const FbxVector4& parent_scaling,
                            const transform_components& c, inherit_type type);

// The offset of a node's attribute from the node: scale, rotate (XYZ), then translate.
// It applies to the attribute's geometry only, never to the node's children.
FbxAMatrix geometric_transform(const FbxVector4& translation, const FbxVector4& rotation,
                               const FbxVector4& scaling);

// Where the attribute's geometry lands in the world: node global * geometric.
FbxAMatrix attribute_transform(const FbxAMatrix& node_global, const FbxAMatrix& geometric);

// The box around `points` (x, y, z) placed by `world`: minimum, maximum and their middle.
// False, with all three at the origin, when there are no points.
bool world_bounding_box(const FbxVector4* points, size_t count, const FbxAMatrix& world, FbxVector4& min,
                        FbxVector4& max, FbxVector4& center);

} // namespace fbx_eval
