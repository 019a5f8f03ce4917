// Untextured, skinned: the position blended over four bones, each bone's matrix taking it to
// clip space; the normal blended into eye space, where the light is. The weights have unit
// length, not unit sum, so the blend is divided by their sum.
#version 120
const int max_bones = 120;
uniform mat4 u_model_matrix[max_bones];
uniform mat4 u_normal_matrix[max_bones];
uniform vec3 u_light_direction;
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec3 a_barycentric;
attribute vec4 a_bone_indices;
attribute vec4 a_bone_weights;
varying float v_light;
varying vec3 v_barycentric;

vec4 position_sum = vec4(0.0);
vec3 normal_sum = vec3(0.0);
float weight_sum = 0.0;

void add_bone(float bone, float weight) {
    int b = int(bone + 0.5);
    if (weight <= 0.0 || b < 0 || b >= max_bones) return;
    position_sum += weight * (u_model_matrix[b] * vec4(a_position, 1.0));
    normal_sum += weight * (u_normal_matrix[b] * vec4(a_normal, 0.0)).xyz;
    weight_sum += weight;
}

void main() {
    add_bone(a_bone_indices.x, a_bone_weights.x);
    add_bone(a_bone_indices.y, a_bone_weights.y);
    add_bone(a_bone_indices.z, a_bone_weights.z);
    add_bone(a_bone_indices.w, a_bone_weights.w);
    // A corner without influences has no place: it stays degenerate and is not drawn.
    gl_Position = weight_sum > 0.0 ? position_sum / weight_sum : vec4(0.0);
    vec3 n = length(normal_sum) > 0.0 ? normalize(normal_sum) : vec3(0.0);
    v_light = 0.2 + 0.8 * abs(dot(n, u_light_direction));
    v_barycentric = a_barycentric;
}
