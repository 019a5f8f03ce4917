// What one run of trimbatch is told to do: the settings its command line fills, the percentage
// map of its percentage file, and the seven writer descriptions that its format numbers name.
#pragma once

#include <map>
#include <string>

// Body name -> percentage of full detail, as read from the percentage file.
using percentage_map = std::map<std::string, float>;

struct batch_settings {
    std::string input_file;
    std::string output_file;
    std::string percentage_file;
    int format = 0; // index into writer_descriptions
    bool protect_boundary = true;
    bool protect_detail = false;
    bool protect_symmetry = false;
    bool protect_normal = false;
    bool protect_shape = true;
    int triangle_target = 5000;
    float fixed_percentage = 50.0f;
    bool fixed_percentage_chosen = false; // never cleared once set
    float deviation_bound = 5.0f;
    bool deviation_bound_chosen = false; // never cleared once set
    percentage_map percentages;
};

// The writers by format number, 0 to 6.
inline constexpr int writer_count = 7;
inline constexpr const char* writer_descriptions[writer_count] = {
    "FBX binary (*.fbx)",    "FBX ascii (*.fbx)", "Collada DAE (*.dae)", "FBX 6.0 binary (*.fbx)",
    "FBX 6.0 ascii (*.fbx)", "Alias OBJ (*.obj)", "AutoCAD DXF (*.dxf)",
};
