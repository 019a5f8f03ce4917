// What the Open Asset Import Library reports about a file, in the terms of scene_summary.
#pragma once

#include <string>

#include "corpus.h"

// False when the library cannot read the file.
bool assimp_summary(const std::string& path, scene_summary& out, std::string& error);

// Our scene in the library's conventions: one mesh per material a mesh uses, every polygon
// corner its own vertex, bone weights per corner, no pivot helper nodes.
scene_summary as_assimp_sees(FbxScene* scene);
