// Adding triangles to a cloned mesh while it is rebuilt or merged.
#pragma once

#include "fbxsdk.h"

namespace quorin {

// One triangle per run of three control-point indices, each shifted by `offset`; a short last
// run makes a shorter polygon, so nothing past the n indices is read.
inline void add_triangles(FbxMesh* mesh, const int* corners, int n, int offset) {
    for (int i = 0; i < n; i += 3) {
        mesh->BeginPolygon(-1, -1, -1, true);
        for (int j = i; j < n && j < i + 3; ++j)
            mesh->AddPolygon(corners[j] + offset, -1);
        mesh->EndPolygon();
    }
}

} // namespace quorin
