// Matrix product, virtual trackball and the camera record's operations.
#include "camera_record.h"

#ifndef TRIMBATCH_BUILD

#include <cmath>

#include "body.h"

namespace quorin {

namespace {

// Trackball steps since the rotation was last renormalised, shared by every camera.
int renormalise_count = 0;

// A NaN fails both comparisons and comes back unchanged.
float clamp_unit(float v) {
    if (v < -1.0f) return -1.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

// Lifts a point of the square onto the ball of radius 0.8, or onto the hyperbola beyond it.
float ball_height(float x, float y) {
    float d = std::sqrt(x * x + y * y);
    // The limit is 0.8 / sqrt(2), where ball and hyperbola meet: sqrt(0.64 - 0.32) and 0.32 /
    // 0.5657 both give about 0.5657, so the height has no jump. A d of 0 takes this branch and so
    // never reaches the division below.
    if (d < 0.5656854333786078) return std::sqrt(0.64000005f - d * d);
    return 0.32000002f / d;
}

} // namespace

Matrix4f* Matrix4f::multiply(Matrix4f* destination, const Matrix4f* b) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[4 * i + k] * b->m[4 * k + j];
            // Written while later elements still read both operands, which is why the destination
            // must be a separate matrix.
            destination->m[4 * i + j] = sum;
        }
    return destination;
}

void Matrix4f::set_identity() {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void trackball(float q[4], float p1x, float p1y, float p2x, float p2y) {
    // Equal points have a zero cross product, and scaling that to unit length below would divide
    // by zero.
    if (p1x == p2x && p1y == p2y) {
        q[0] = q[1] = q[2] = 0.0f;
        q[3] = 1.0f;
        return;
    }
    float z1 = ball_height(p1x, p1y);
    float z2 = ball_height(p2x, p2y);
    // The axis is p2 x p1, which suits the row-vector matrix built in rotate; swapping the
    // operands would turn the model against the drag. From (0, 0) to (0.4, 0) the heights are 0.8
    // and 0.693, the angle 30 degrees and q about (0, -0.259, 0, 0.966).
    float ax = p2y * z1 - z2 * p1y;
    float ay = z2 * p1x - p2x * z1;
    float az = p2x * p1y - p2y * p1x;
    float dx = p1x - p2x, dy = p1y - p2y, dz = z1 - z2;
    // Half the chord over the radius is the sine of half the angle. Points on the hyperbola can
    // lie more than 1.6 apart, so t is capped to keep asin defined.
    float t = std::sqrt(dx * dx + dy * dy + dz * dz) / 1.6f;
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    float phi = 2.0f * std::asin(t);
    float inverse = 1.0f / std::sqrt(ax * ax + ay * ay + az * az);
    float s = std::sin(phi / 2.0f);
    q[0] = ax * inverse * s;
    q[1] = ay * inverse * s;
    q[2] = az * inverse * s;
    q[3] = std::cos(phi / 2.0f);
}

void camera_record::update_view() {
    const Vector3<float>& c = body::focus_center;
    const float s = body::focus_size;
    Matrix4f t, s1, s2, a, b;
    t.set_identity();
    t.m[12] = -c.x;
    t.m[13] = -c.y;
    t.m[14] = -c.z;
    s1.set_identity();
    s1.m[0] = s1.m[5] = s1.m[10] = s;
    s2.set_identity();
    s2.m[0] = s2.m[5] = s2.m[10] = zoom;
    // With row vectors the leftmost factor acts first: the focus centre moves to the origin before
    // scaling and rotation, so both happen about it. The products alternate between a and b
    // because multiply cannot write into an operand.
    t.multiply(&a, &s1);
    a.multiply(&b, &s2);
    b.multiply(&a, &model);
    a.multiply(&view, &view_offset);
}

void camera_record::reset() {
    zoom = 80.0f;
    model.set_identity();
    view_offset.set_identity();
    view_offset.m[14] = -100.0f;
    update_view();
    wireframe = false;
    overlay = false;
    flat = true;
    trackball(rotation, 0.0f, 0.0f, 0.0f, 0.0f);
}

void camera_record::rotate(float x, float y) {
    // Maps 0..width to -1..1, so 600 of 800 gives 0.5; positions outside the control stay at its
    // edge. Width and height must be non-zero.
    float p1x = clamp_unit(last_x / static_cast<float>(width) * 2.0f - 1.0f);
    float p1y = clamp_unit(last_y / static_cast<float>(height) * 2.0f - 1.0f);
    float p2x = clamp_unit(x / static_cast<float>(width) * 2.0f - 1.0f);
    float p2y = clamp_unit(y / static_cast<float>(height) * 2.0f - 1.0f);
    float q[4];
    trackball(q, p1x, p1y, p2x, p2y);

    float* r = rotation;
    // The product r * q applies the accumulated rotation first and the new step after it, so a
    // drag turns about the view's axes. All four results are computed before r is overwritten,
    // since each reads the whole of r.
    float nx = q[0] * r[3] + r[0] * q[3] + (r[1] * q[2] - r[2] * q[1]);
    float ny = q[1] * r[3] + r[1] * q[3] + (r[2] * q[0] - r[0] * q[2]);
    float nz = q[2] * r[3] + r[2] * q[3] + (r[0] * q[1] - r[1] * q[0]);
    float nw = q[3] * r[3] - (r[0] * q[0] + r[1] * q[1] + r[2] * q[2]);
    r[0] = nx;
    r[1] = ny;
    r[2] = nz;
    r[3] = nw;
    if (++renormalise_count > 97) {
        renormalise_count = 0;
        float squared = nx * nx + ny * ny + nz * nz + nw * nw;
        for (int i = 0; i < 4; ++i) r[i] /= squared;
    }

    float qx = r[0], qy = r[1], qz = r[2], qw = r[3];
    float* m = model.m;
    m[0] = 1.0f - 2.0f * (qy * qy + qz * qz);
    m[1] = 2.0f * (qx * qy - qz * qw);
    m[2] = 2.0f * (qz * qx + qy * qw);
    m[3] = 0.0f;
    m[4] = 2.0f * (qx * qy + qz * qw);
    m[5] = 1.0f - 2.0f * (qz * qz + qx * qx);
    m[6] = 2.0f * (qy * qz - qx * qw);
    m[7] = 0.0f;
    m[8] = 2.0f * (qz * qx - qy * qw);
    m[9] = 2.0f * (qy * qz + qx * qw);
    m[10] = 1.0f - 2.0f * (qy * qy + qx * qx);
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;

    // The view needs the new model matrix, and mvp needs the new view.
    update_view();
    view.multiply(&mvp, &projection);
    last_x = x;
    last_y = y;
}

} // namespace quorin

#endif
