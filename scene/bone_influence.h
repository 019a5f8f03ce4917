// The four strongest bone influences of one control point, scaled to unit Euclidean length.
#pragma once

#include "body.h"

namespace quorin {

// Puts the influence into the slot of the smallest held weight (the lowest such slot) when
// the weight is strictly greater than it (compared in double); otherwise drops it.
void add_bone_influence(body::BoneWeight& record, float bone, double weight);

// Divides the four weights by the root of the sum of their squares, unless that is 0.
void scale_bone_weights(body::BoneWeight& record);

} // namespace quorin
