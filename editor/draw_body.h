// Drawing one body of the scene at the animation's current time: one program per sub-mesh
// (textured or not, skinned or not), its uniforms and client-memory attribute arrays.
#pragma once

#include "animation.h"
#include "body.h"
#include "camera_record.h"
#include "fbxsdk.h"

// Draws the body's current triangles; a body without faces draws nothing. `animation` may
// be null (time 0).
void draw_body(const quorin::camera_record& camera, const quorin::body& body,
               const quorin::animation* animation);

// The matrix's 16 elements as floats at the same row and column.
quorin::Matrix4f to_matrix4f(const FbxAMatrix& matrix);
// The transpose of the 3 x 3 part divided by the squared length of its first row (the
// inverse for a rotation times a uniform scale), with the matching translation column;
// the identity when that first row is zero.
quorin::Matrix4f normal_matrix(const quorin::Matrix4f& m);
