// Untextured and skinned: the diffuse colour, lit; triangle edges outlined when u_highlight is 1.
#version 120
uniform vec4 u_color;
uniform float u_highlight;
varying float v_light;
varying vec3 v_barycentric;

void main() {
    vec3 color = u_color.rgb * v_light;
    float edge = min(min(v_barycentric.x, v_barycentric.y), v_barycentric.z);
    float line = 1.0 - smoothstep(0.0, 1.5 * fwidth(edge), edge);
    gl_FragColor = vec4(mix(color, vec3(0.05, 0.05, 0.05), line * u_highlight), 1.0);
}
