// Animated property values: the curve node of an object's property in a layer, and the
// property's value at a time in the current animation stack, every layer blended in.
#pragma once

#include "math/types.h"

class FbxObject;
class FbxAnimCurveNode;
class FbxAnimLayer;
class FbxBlendShapeChannel;

namespace fbx_eval {

// The curve node that animates `property` of `object` in `layer`; null when none does.
FbxAnimCurveNode* property_curve_node(const FbxObject& object, const char* property,
                                      const FbxAnimLayer* layer);

// The curve node that animates the weight of a blend-shape channel in `layer`: on its
// DeformPercent, or (as 7.1 files store it) on the mesh's property named after the channel.
FbxAnimCurveNode* weight_curve_node(const FbxBlendShapeChannel& channel, const FbxAnimLayer* layer);

// The values of `property` at `time` in the current animation stack. In each layer that
// animates the property, component i comes from channel i of its curve node (its curve,
// else the channel's value). The first layer's values replace the static ones; every
// later layer blends over the result so far by its blend mode, its weight at `time` and
// its accumulation modes ("Lcl Rotation" and "Lcl Scaling" blend as rotations and
// scalings). `count` (at most 4) components of `values` hold the static value on entry and
// are left as they are where nothing animates them.
void evaluate_property(const FbxObject& object, const char* property, FbxTime time, double* values,
                       int count);

} // namespace fbx_eval
