// Animation layers: how the value one layer gives a property combines with the value of
// the layers below it. Pure functions on plain arrays.
#pragma once

namespace fbx_eval {

// The values are those of a layer's "BlendMode".
enum class layer_blend_mode {
    additive = 0,             // adds its value, scaled by the weight
    override = 1,             // replaces the value below; the weight fades it from the rest value
    override_passthrough = 2, // replaces the value below; the weight fades it from that value
};

// What a property holds: rotations (Euler angles in degrees, X Y Z) and scalings blend
// their own way, everything else component by component.
enum class property_kind { plain, rotation, scaling };

struct layer_blend {
    layer_blend_mode mode = layer_blend_mode::additive;
    double weight = 1.0;              // the layer's Weight / 100
    bool rotation_by_channel = false; // RotationAccumulationMode 1: angle by angle
    bool scaling_adds = false;        // ScaleAccumulationMode 1: scalings add
};

// The value a component of `kind` takes where an additive layer leaves it unchanged: 1 for
// multiplying scalings, 0 otherwise.
double neutral_value(property_kind kind, const layer_blend& blend);

// Blends one layer's `count` values (`layer`) over the values of the layers below
// (`below`, replaced by the result):
// - additive: plain values and angles by channel add weight * layer; scalings multiply by
//   layer ^ weight (or add weight * layer); whole rotations turn by the weight's fraction of
//   the layer's rotation, in the space of the rotation below;
// - override_passthrough: plain values, angles by channel and adding scalings go the
//   weight's fraction of the way to the layer's; multiplying scalings geometrically;
//   whole rotations along the shorter arc (as quaternions);
// - override: the same from the rest value (0, scalings 1) in place of the value below.
// Whole rotations come back as XYZ Euler angles (x, z within [-180, 180], y within
// [-90, 90]) of the blend, the Euler angles going in read as XYZ too, whatever order the
// node applies them in; a weight of 1 gives the layer's own angles.
void blend_layer(property_kind kind, const layer_blend& blend, const double* layer, double* below, int count);

} // namespace fbx_eval
