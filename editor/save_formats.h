// The formats that Save offers, in the order of its dialog's filter: the text of each pair is
// also the description of the writer that the scene model looks up.
#pragma once

struct save_format {
    const char* description;
    const char* pattern;
    const char* extension; // added unless the name already ends with it
};

constexpr save_format save_formats[] = {
    {"FBX binary (*.fbx)", "*.fbx", ".fbx"},       {"FBX ascii (*.fbx)", "*.fbx", ".fbx"},
    {"Collada DAE (*.dae)", "*.dae", ".dae"},      {"FBX 6.0 binary (*.fbx)", "*.fbx", ".fbx"},
    {"FBX 6.0 ascii (*.fbx)", "*.fbx", ".fbx"},    {"Alias OBJ (*.obj)", "*.obj", ".obj"},
    {"AutoCAD DXF (*.dxf)", "*.dxf", ".dxf"},
};
constexpr int save_format_count = sizeof save_formats / sizeof save_formats[0];
