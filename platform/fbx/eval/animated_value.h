// Animated property values: the curve node of an object's property in the current
// animation stack's first layer, and the property's value at a time.
#pragma once

#include "math/types.h"

class FbxObject;
class FbxAnimCurveNode;
class FbxAnimLayer;
class FbxBlendShapeChannel;

namespace fbx_eval {

// The first layer of the current animation stack of the object's scene; null when the
// scene has no current stack or the stack no layer.
FbxAnimLayer* current_layer(const FbxObject& object);

// The curve node that animates `property` of `object` in `layer`; null when none does.
FbxAnimCurveNode* property_curve_node(const FbxObject& object, const char* property,
                                      const FbxAnimLayer* layer);

// The curve node that animates the weight of a blend-shape channel in `layer`: on its
// DeformPercent, or (as 7.1 files store it) on the mesh's property named after the channel.
FbxAnimCurveNode* weight_curve_node(const FbxBlendShapeChannel& channel, const FbxAnimLayer* layer);

// The values of `property` at `time`: component i comes from channel i of its curve node
// (its curve, else the channel's value); `count` components of `values` hold the static
// value on entry and are left as they are where nothing animates them.
void evaluate_property(const FbxObject& object, const char* property, FbxTime time, double* values,
                       int count);

} // namespace fbx_eval
