// The editor's viewport camera: a 4x4 float matrix, the virtual trackball and the camera
// record with its reset, view and rotation. Not part of the command-line build.
#pragma once

#ifndef TRIMBATCH_BUILD

namespace quorin {

// 16 floats, row-major (element (i, j) at 4i + j), for row vectors: the translation sits in
// the bottom row. No constructor of its own.
struct Matrix4f {
    float m[16];

    // Writes this x b into `destination` and returns it; the destination is neither operand.
    Matrix4f* multiply(Matrix4f* destination, const Matrix4f* b) const;
    void set_identity();
};

// The quaternion (x, y, z, w) that rotates p1 onto p2 on a virtual ball of radius 0.8, both
// points in the square -1 to 1.
void trackball(float q[4], float p1x, float p1y, float p2x, float p2y);

class camera_record {
  public:
    int programs[4]; // colour-static, colour-skin, static, skin
    int width;
    int height;
    Matrix4f projection;
    Matrix4f view;
    Matrix4f mvp;
    float rotation[4]; // trackball quaternion x, y, z, w
    float last_x;
    float last_y; // counted from the bottom of the control
    float zoom;
    Matrix4f model;
    Matrix4f view_offset;
    bool flat;
    bool wireframe;
    bool overlay;

    // The default view: zoom 80, no rotation, 100 units back along z, flat shading.
    void reset();
    // view := focus translation x focus scale x zoom scale x model x view offset.
    void update_view();
    // One trackball step from (last_x, last_y) to (x, y); keeps mvp current.
    void rotate(float x, float y);
};

} // namespace quorin

#endif
