// The "AutoCAD DXF (*.dxf)" writer: an ASCII DXF of 3DFACE entities in world space, the
// triangles of each mesh node on a layer named after the node and coloured as its material, in
// the unit the scene was read in (named by $INSUNITS where DXF has a code for it). DXF drawings
// are Z-up: a Y-up scene is turned to stand on Z.
#include <cmath>
#include <cstdio>
#include <set>

#include "formats/format_writers.h"
#include "math/axis_system.h"
#include "objects/material.h"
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

// The AutoCAD colour index nearest to a colour in [0, 1]: 1 to 9 the named colours, 10 to 249
// 24 hues in five shades of full and half saturation, 250 to 255 greys.
int nearest_aci(const FbxDouble3& c) {
    static const double named[9][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0},       {0, 1, 1},         {0, 0, 1},
                                       {1, 0, 1}, {1, 1, 1}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}};
    static const double shades[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    static const double greys[6] = {0.2, 0.314, 0.412, 0.51, 0.745, 1.0};
    int best = 7;
    double best_distance = 1e30;
    auto consider = [&](int index, double r, double g, double b) {
        const double d = (r - c[0]) * (r - c[0]) + (g - c[1]) * (g - c[1]) + (b - c[2]) * (b - c[2]);
        if (d < best_distance) best_distance = d, best = index;
    };
    for (int i = 0; i < 9; ++i)
        consider(i + 1, named[i][0], named[i][1], named[i][2]);
    for (int index = 10; index < 250; ++index) {
        const double hue = (index / 10 - 1) * 15.0, value = shades[(index % 10) / 2];
        const double saturation = index % 2 ? 0.5 : 1.0;
        double rgb[3];
        for (int k = 0; k < 3; ++k) {
            // Hue to a fully saturated channel: red at 0, green at 120, blue at 240 degrees.
            const double h = std::fmod(hue + 360.0 - 120.0 * k, 360.0);
            const double full = h < 60 || h >= 300 ? 1.0
                                : h < 120          ? (120 - h) / 60
                                : h >= 240         ? (h - 240) / 60
                                                   : 0;
            rgb[k] = value * (1.0 - saturation * (1.0 - full));
        }
        consider(index, rgb[0], rgb[1], rgb[2]);
    }
    for (int i = 0; i < 6; ++i)
        consider(250 + i, greys[i], greys[i], greys[i]);
    return best;
}

// The colour of a mesh's layer: its first used material's diffuse colour, white without one.
int layer_color(const world_mesh& w) {
    for (const world_polygon& polygon : w.polygons)
        if (polygon.material >= 0)
            if (const FbxSurfaceMaterial* m = w.node->GetMaterial(polygon.material))
                return nearest_aci(factored_color(*m, FbxSurfaceMaterial::sDiffuse,
                                                  FbxSurfaceMaterial::sDiffuseFactor, FbxDouble3(1, 1, 1)));
    return 7;
}

struct layer {
    std::string name;
    int color = 7;
};

void add_layer_table(std::string& out, const std::vector<layer>& layers) {
    add_pair(out, 0, "SECTION");
    add_pair(out, 2, "TABLES");
    add_pair(out, 0, "TABLE");
    add_pair(out, 2, "LAYER");
    add_pair(out, 70, std::to_string(layers.size()));
    for (const layer& l : layers) {
        add_pair(out, 0, "LAYER");
        add_pair(out, 2, l.name);
        add_pair(out, 70, "0");
        add_pair(out, 62, std::to_string(l.color));
        add_pair(out, 6, "CONTINUOUS");
    }
    add_pair(out, 0, "ENDTAB");
    add_pair(out, 0, "ENDSEC");
}

} // namespace

bool write_dxf(FbxScene& scene, const std::string& path, FbxStatus& status) {
    std::set<std::string> used;
    std::vector<layer> layers;
    std::string entities;
    const double unit = input_unit(scene);
    int sign = 1;
    const bool y_up = scene.GetGlobalSettings().GetAxisSystem().GetUpVector(sign) == FbxAxisSystem::eYAxis;
    for (const world_mesh& w : world_meshes(scene)) {
        if (w.polygons.empty()) continue;
        layers.push_back({layer_name(w.node->GetName(), used), layer_color(w)});
        // A face holds three or four corners: larger polygons are fanned into triangles.
        for (const world_polygon& polygon : w.polygons)
            for (size_t k = 1; k + 1 < polygon.corners.size(); ++k) {
                const FbxVector4* corners[4] = {
                    &w.positions[polygon.corners[0]], &w.positions[polygon.corners[k]],
                    &w.positions[polygon.corners[k + 1]], &w.positions[polygon.corners[k + 1]]};
                add_face(entities, layers.back().name, corners, y_up, unit);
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
