// A generated stand-in for a reconstructed 3D scan: the iso-surface of a lumpy, noisy blob
// (a body, a head and two ears), cut open at the bottom like a scan without its base.
#pragma once

#include "generated_meshes.h"

// Marching tetrahedra over a grid of `cells` cubes per side. The triangles come in the order of
// the cell sweep and the vertices in order of first use, as reconstruction writes them; the
// triangulation is irregular (slivers, valences from 3 to well over 10). Per-vertex normals, no
// colours or UVs. About 7.3 cells^2 triangles (cells 130: about 123k).
Generated_Mesh scan_like_mesh(int cells);
