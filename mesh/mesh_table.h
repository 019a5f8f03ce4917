// The process-wide table of progressive meshes; a handle is an index into it, and a slot is
// null once its mesh was deleted. Defined beside the exported functions in QuorinLOD.cpp.
#pragma once

#include <vector>

#include "progressive_mesh.h"

extern std::vector<one_x_mesh::Progressive_Mesh*> simplers;
