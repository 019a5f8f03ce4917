// The value types of the FBX layer in one include: vectors, colours, matrices and time.
#pragma once

#include "fbx_matrix.h"
#include "fbx_time.h"
#include "fbx_vector.h"
