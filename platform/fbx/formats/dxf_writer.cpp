// The "AutoCAD DXF (*.dxf)" writer: an ASCII DXF of 3DFACE entities in world space, the
// triangles of each mesh node on a layer named after the node, in the unit the scene was read in
// (named by $INSUNITS where DXF has a code for it). DXF drawings are Z-up: a Y-up scene is
// turned to stand on Z.
#include <cmath>
#include <cstdio>
#include <set>

#include "formats/format_writers.h"
#include "math/axis_system.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_format_writers {

namespace {

void add_pair(std::string& out, int code, const std::string& value) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

void add_real(std::string& out, int code, double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    add_pair(out, code, buffer);
}

// A layer name DXF accepts: no characters it reserves, never empty, one per node.
std::string layer_name(const std::string& name, std::set<std::string>& used) {
    std::string base = name.empty() ? "mesh" : name;
    for (char& c : base)
        if (std::string("<>/\\\":;?*|=`,").find(c) != std::string::npos || c < ' ') c = '_';
    std::string out = base;
    for (int k = 1; !used.insert(out).second; ++k)
        out = base + "_" + std::to_string(k);
    return out;
}

// The $INSUNITS code of a unit given in centimetres; 0 (unitless) for one DXF has no code for.
int insunits_of(double centimetres) {
    static const struct {
        double centimetres;
        int code;
    } units[] = {{2.54, 1},  {30.48, 2},    {160934.4, 3}, {0.1, 4},   {1.0, 5},
                 {100.0, 6}, {100000.0, 7}, {91.44, 10},   {1e-7, 12}, {10.0, 14}};
    for (const auto& u : units)
        if (std::fabs(centimetres - u.centimetres) <= 1e-6 * u.centimetres) return u.code;
    return 0;
}

void add_header(std::string& out, double unit) {
    add_pair(out, 0, "SECTION");
    add_pair(out, 2, "HEADER");
    add_pair(out, 9, "$INSUNITS");
    add_pair(out, 70, std::to_string(insunits_of(unit)));
    add_pair(out, 0, "ENDSEC");
}

void add_face(std::string& out, const std::string& layer, const FbxVector4* corners[4], bool y_up,
              double unit) {
    add_pair(out, 0, "3DFACE");
    add_pair(out, 8, layer);
    for (int k = 0; k < 4; ++k) {
        const FbxVector4& p = *corners[k];
        const double xyz[3] = {p[0] / unit, (y_up ? -p[2] : p[1]) / unit, (y_up ? p[1] : p[2]) / unit};
        for (int axis = 0; axis < 3; ++axis)
            add_real(out, 10 + k + 10 * axis, xyz[axis]);
    }
}

void add_layer_table(std::string& out, const std::vector<std::string>& layers) {
    add_pair(out, 0, "SECTION");
    add_pair(out, 2, "TABLES");
    add_pair(out, 0, "TABLE");
    add_pair(out, 2, "LAYER");
    add_pair(out, 70, std::to_string(layers.size()));
    for (const std::string& layer : layers) {
        add_pair(out, 0, "LAYER");
        add_pair(out, 2, layer);
        add_pair(out, 70, "0");
        add_pair(out, 62, "7");
        add_pair(out, 6, "CONTINUOUS");
    }
    add_pair(out, 0, "ENDTAB");
    add_pair(out, 0, "ENDSEC");
}

} // namespace

bool write_dxf(FbxScene& scene, const std::string& path, FbxStatus& status) {
    std::set<std::string> used;
    std::vector<std::string> layers;
    std::string entities;
    const double unit = input_unit(scene);
    int sign = 1;
    const bool y_up = scene.GetGlobalSettings().GetAxisSystem().GetUpVector(sign) == FbxAxisSystem::eYAxis;
    for (const world_mesh& w : world_meshes(scene)) {
        if (w.polygons.empty()) continue;
        layers.push_back(layer_name(w.node->GetName(), used));
        // A face holds three or four corners: larger polygons are fanned into triangles.
        for (const world_polygon& polygon : w.polygons)
            for (size_t k = 1; k + 1 < polygon.corners.size(); ++k) {
                const FbxVector4* corners[4] = {
                    &w.positions[polygon.corners[0]], &w.positions[polygon.corners[k]],
                    &w.positions[polygon.corners[k + 1]], &w.positions[polygon.corners[k + 1]]};
                add_face(entities, layers.back(), corners, y_up, unit);
            }
    }
    std::string out;
    add_pair(out, 999, "Written by Trimview");
    add_header(out, unit);
    add_layer_table(out, layers);
    add_pair(out, 0, "SECTION");
    add_pair(out, 2, "ENTITIES");
    out += entities;
    add_pair(out, 0, "ENDSEC");
    add_pair(out, 0, "EOF");
    std::string error;
    if (!write_files({{path, out}}, error)) {
        status.SetCode(FbxStatus::eFailure, error.c_str());
        return false;
    }
    return true;
}

} // namespace fbx_format_writers
