// Textured, static: the position through u_mvp_matrix; normal and light in model space.
// Matrices come row-major for row vectors, so matrix * vector here is the program's v x M.
#version 120
uniform mat4 u_mvp_matrix;
uniform vec3 u_light_direction;
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texcoord;
attribute vec3 a_barycentric;
varying float v_light;
varying vec3 v_barycentric;
varying vec2 v_texcoord;

void main() {
    gl_Position = u_mvp_matrix * vec4(a_position, 1.0);
    // Both sides are lit alike: transparent materials show their back faces.
    v_light = 0.2 + 0.8 * abs(dot(normalize(a_normal), u_light_direction));
    v_barycentric = a_barycentric;
    v_texcoord = a_texcoord;
}
