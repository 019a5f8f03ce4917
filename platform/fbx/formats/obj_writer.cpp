// The "Alias OBJ (*.obj)" writer: world-space meshes, one group per node, in the unit the scene
// was read in (OBJ has none), with an MTL file beside it that holds the materials and names
// their textures.
#include <cstdio>
#include <map>
#include <set>

#include "formats/format_writers.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_format_writers {

namespace {

void add_number(std::string& out, double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %.9g", v);
    out += buffer;
}

// A name as OBJ and MTL lines hold it: one word, never empty.
std::string word_of(const std::string& name, const char* fallback) {
    // The fallback replaces an empty name only; a name made up of blanks becomes underscores, so
    // "left arm" is written as "left_arm". Different names can end up equal here, which is why
    // material_name checks for uniqueness afterwards.
    std::string out = name.empty() ? fallback : name;
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#') c = '_';
    return out;
}

std::string file_name_part(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The MTL beside the OBJ: the same name with the extension ".mtl".
std::string mtl_path_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash: "out/car.obj" gives
    // "out/car.mtl", but "v1.2/car" gives "v1.2/car.mtl" rather than "v1.mtl".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot) + ".mtl";
    return path + ".mtl";
}

void add_color_line(std::string& out, const char* key, const FbxDouble3& c) {
    out += key;
    for (int i = 0; i < 3; ++i)
        add_number(out, c[i]);
    out += '\n';
}

// Appends one complete newmtl block. Colours go out with their factors multiplied in, so a diffuse
// of 0.8 with a factor of 0.5 is written as 0.4. Images that have to be written out are collected
// in `images`.
void add_material(std::string& out, const std::string& name, const FbxSurfaceMaterial& m,
                  const FbxScene& scene, const std::string& mtl_path, std::vector<file_content>& images) {
    out += "newmtl " + name + "\n";
    add_color_line(out, "Ka",
                   factored_color(m, FbxSurfaceMaterial::sAmbient, FbxSurfaceMaterial::sAmbientFactor,
                                  FbxDouble3(0, 0, 0)));
    add_color_line(out, "Kd",
                   factored_color(m, FbxSurfaceMaterial::sDiffuse, FbxSurfaceMaterial::sDiffuseFactor,
                                  FbxDouble3(0.8, 0.8, 0.8)));
    add_color_line(out, "Ks",
                   factored_color(m, FbxSurfaceMaterial::sSpecular, FbxSurfaceMaterial::sSpecularFactor,
                                  FbxDouble3(0, 0, 0)));
    add_color_line(out, "Ke",
                   factored_color(m, FbxSurfaceMaterial::sEmissive, FbxSurfaceMaterial::sEmissiveFactor,
                                  FbxDouble3(0, 0, 0)));
    FbxProperty shininess = m.FindProperty(FbxSurfaceMaterial::sShininess);
    if (shininess.IsValid()) {
        out += "Ns";
        add_number(out, shininess.Get<double>());
        out += '\n';
    }
    out += "d";
    add_number(out, material_opacity(m));
    out += '\n';
    static const struct {
        const char* key;
        const char* property;
    } maps[] = {
        {"map_Kd", FbxSurfaceMaterial::sDiffuse},         {"map_Ka", FbxSurfaceMaterial::sAmbient},
        {"map_Ks", FbxSurfaceMaterial::sSpecular},        {"map_Ke", FbxSurfaceMaterial::sEmissive},
        {"map_d", FbxSurfaceMaterial::sTransparentColor}, {"map_bump", FbxSurfaceMaterial::sNormalMap}};
    for (const auto& map : maps)
        if (const FbxFileTexture* t = texture_of(m, map.property)) {
            // Names are resolved against the MTL's path because the MTL is the file that holds
            // these lines. The call may also add an embedded image to `images`; an empty name
            // leaves the map line out.
            const std::string file = texture_file_name(*t, scene, mtl_path, images);
            if (!file.empty()) out += std::string(map.key) + " " + file + "\n";
        }
    out += '\n';
}

// Gathers the text of both files in memory while the meshes are added one after another. Nothing
// reaches the disk here.
struct obj_writer {
    const FbxScene& scene;
    std::string mtl_path;
    std::string obj, mtl;
    // Keyed by object, not by name, so a material shared by several nodes gets one MTL block and
    // one name.
    std::map<const FbxSurfaceMaterial*, std::string> material_names;
    std::set<std::string> used_names;
    double unit = 1; // centimetres per written unit
    // How many v, vt and vn lines earlier meshes wrote. OBJ numbers each kind through the whole
    // file, so these are the offsets for the next mesh's faces.
    size_t positions = 0, uvs = 0, normals = 0;
    std::vector<file_content> images; // held only inside the scene, written beside the MTL

    // The first request for a material also writes its block, so the MTL holds only materials that
    // faces use. Two materials both called "red" become "red" and "red_1". The returned reference
    // stays valid as the map grows.
    const std::string& material_name(const FbxSurfaceMaterial& m) {
        auto it = material_names.find(&m);
        if (it != material_names.end()) return it->second;
        std::string base = word_of(m.GetName(), "material"), name = base;
        for (int k = 1; !used_names.insert(name).second; ++k)
            name = base + "_" + std::to_string(k);
        add_material(mtl, name, m, scene, mtl_path, images);
        return material_names[&m] = name;
    }

    // Writes all v lines, then the vt and vn lines, then the faces. The faces count corners in the
    // same polygon order as the vt and vn loops; changing one order without the other would pair
    // corners with the wrong values.
    void add_mesh(const world_mesh& w) {
        obj += "g " + word_of(w.node->GetName(), "mesh") + "\n";
        for (const FbxVector4& p : w.positions) {
            obj += 'v';
            for (int i = 0; i < 3; ++i)
                add_number(obj, p[i] / unit);
            obj += '\n';
        }
        for (const world_polygon& polygon : w.polygons) {
            for (const FbxVector2& t : polygon.uvs) {
                obj += "vt";
                add_number(obj, t[0]);
                add_number(obj, t[1]);
                obj += '\n';
            }
            for (const FbxVector4& n : polygon.normals) {
                obj += "vn";
                for (int i = 0; i < 3; ++i)
                    add_number(obj, n[i]);
                obj += '\n';
            }
        }
        // Starts empty for each mesh, so a group names its first material again even if the
        // previous group ended with the same one.
        const FbxSurfaceMaterial* current = nullptr;
        size_t corner = 0;
        for (const world_polygon& polygon : w.polygons) {
            const FbxSurfaceMaterial* m =
                polygon.material >= 0 ? w.node->GetMaterial(polygon.material) : nullptr;
            if (m && m != current) obj += "usemtl " + material_name(*m) + "\n";
            if (m) current = m;
            obj += 'f';
            for (size_t k = 0; k < polygon.corners.size(); ++k, ++corner) {
                // Positions are shared through control-point indices, while UVs and normals have
                // one entry per corner. Indices start at 1: after a mesh of 8 positions, control
                // point 0 of the next is written as 9.
                obj += ' ' + std::to_string(positions + static_cast<size_t>(polygon.corners[k]) + 1);
                // The slashes give the four forms OBJ knows: "1", "1/1", "1//1" with normals only,
                // and "1/1/1".
                if (w.has_uvs || w.has_normals) obj += '/';
                if (w.has_uvs) obj += std::to_string(uvs + corner + 1);
                if (w.has_normals) obj += '/' + std::to_string(normals + corner + 1);
            }
            obj += '\n';
        }
        // Advanced only after the faces are written, and only for the kinds this mesh has;
        // otherwise the indices of later meshes would point past their own lines.
        positions += w.positions.size();
        if (w.has_uvs) uvs += corner;
        if (w.has_normals) normals += corner;
    }
};

} // namespace

bool write_obj(FbxScene& scene, const std::string& path, FbxStatus& status) {
    const std::string mtl_path = mtl_path_of(path);
    // Initialised by position, so the values must follow the order of the fields in obj_writer.
    obj_writer w{scene, mtl_path, {}, {}, {}, {}, input_unit(scene), 0, 0, 0, {}};
    for (const world_mesh& mesh : world_meshes(scene))
        w.add_mesh(mesh);
    std::string head = "# Written by Trimview\n";
    // Known only after the meshes are added, since they fill the MTL text. Without a used material
    // there is neither an mtllib line nor an MTL file.
    if (!w.mtl.empty()) head += "mtllib " + file_name_part(mtl_path) + "\n";
    // The images and the MTL go first: the OBJ appears only once what it names is there.
    std::vector<file_content> files = w.images;
    if (!w.mtl.empty()) files.push_back({mtl_path, "# Written by Trimview\n\n" + w.mtl});
    files.push_back({path, head + w.obj});
    std::string error;
    if (!write_files(files, error)) {
        status.SetCode(FbxStatus::eFailure, error.c_str());
        return false;
    }
    return true;
}

} // namespace fbx_format_writers
