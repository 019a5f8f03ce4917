// math/: vectors, matrices, rotation, time, curves, transform chains, axis systems and units.
// Includes nothing of the FBX layer outside math/.
//
// The value types of the FBX layer in one include: vectors, colours, matrices and time.
#pragma once

#include "math/fbx_time.h"
#include "math/matrix.h"
#include "math/vector.h"
