// trimbatch end to end on a generated sphere written as an FBX file (binary, FBX 2013; one
// mesh with normals, vertex colours, UVs and one material), with every step timed apart: the
// load (import, axis and unit conversion, triangulation, split per material), the fills (the
// bodies with their render arrays), the core's build, the measure at full detail, the level
// walks of the reduction, the save and the teardown. The same run times meshopt_simplify to
// 10 % on the same mesh, the core-only reference.
// Usage: trimbatch_bench [--n N] [--dir DIR] [--fixed]
//   --n N     sphere resolution (default 329: 1,298,892 triangles)
//   --dir D   where the input and output files go (default: the system's temp folder)
//   --fixed   reduce to 10 % in one step (-t 10%) in place of the triangle search to 10 %
#include <meshoptimizer.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_settings.h"
#include "engine.h"
#include "fbxsdk.h"
#include "generated_meshes.h"
#include "reduction_drivers.h"
#include "scene_bodies.h"
#include "skin.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sphere as one mesh node: control points at the welded vertices, triangles, normals per
// polygon vertex (the layout the bodies read), colours and UVs per control point.
bool write_fbx(const Generated_Mesh& m, const std::string& path) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "Bench");
    FbxMesh* mesh = FbxMesh::Create(scene, "SphereMesh");
    const int points = static_cast<int>(m.positions.size());
    mesh->InitControlPoints(points);
    FbxVector4* control = mesh->GetControlPoints();
    for (int i = 0; i < points; ++i)
        control[i] = FbxVector4(m.positions[i].x, m.positions[i].y, m.positions[i].z);

    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    FbxLayerElementNormal* normals = mesh->CreateElementNormal();
    normals->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    normals->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    FbxLayerElementVertexColor* colors = mesh->CreateElementVertexColor();
    colors->SetMappingMode(FbxLayerElement::eByControlPoint);
    colors->SetReferenceMode(FbxLayerElement::eDirect);
    FbxLayerElementUV* uvs = mesh->CreateElementUV("UVMap");
    uvs->SetMappingMode(FbxLayerElement::eByControlPoint);
    uvs->SetReferenceMode(FbxLayerElement::eDirect);
    for (int i = 0; i < points; ++i) {
        normals->GetDirectArray().Add(FbxVector4(m.normals[i].x, m.normals[i].y, m.normals[i].z, 0.0));
        colors->GetDirectArray().Add(FbxColor(m.colors[i].x, m.colors[i].y, m.colors[i].z, m.colors[i].w));
        uvs->GetDirectArray().Add(FbxVector2(m.uvs[i].x, m.uvs[i].y));
    }
    for (std::size_t c = 1; c + 2 < m.blocks.size(); c += 3) {
        mesh->BeginPolygon(0);
        for (int j = 0; j < 3; ++j) {
            mesh->AddPolygon(m.blocks[c + j]);
            normals->GetIndexArray().Add(m.blocks[c + j]);
        }
        mesh->EndPolygon();
    }

    FbxNode* node = FbxNode::Create(scene, "Sphere");
    node->SetNodeAttribute(mesh);
    FbxSurfaceLambert* material = FbxSurfaceLambert::Create(scene, "Grey");
    material->Diffuse.Set(FbxDouble3(0.6, 0.6, 0.6));
    node->AddMaterial(material);
    scene->GetRootNode()->AddChild(node);

    FbxExporter* exporter = FbxExporter::Create(manager, "");
    int writer = manager->GetIOPluginRegistry()->FindWriterIDByDescription("FBX binary (*.fbx)");
    bool ok = exporter->SetFileExportVersion("FBX201300") && exporter->Initialize(path.c_str(), writer) &&
              exporter->Export(scene);
    exporter->Destroy();
    manager->Destroy();
    return ok;
}

double meshopt_to_ten_percent(const Generated_Mesh& m, int repeats) {
    std::vector<unsigned int> indices(m.blocks.begin() + 1, m.blocks.end());
    std::vector<unsigned int> out(indices.size());
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        Clock::time_point start = Clock::now();
        meshopt_simplify(out.data(), indices.data(), indices.size(), &m.positions[0].x, m.positions.size(),
                         sizeof(Vector3<float>), indices.size() / 10 / 3 * 3, 1.0f, 0, nullptr);
        best = std::min(best, seconds_since(start));
    }
    return best;
}

struct Fnv1a64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    template <typename T> void add(const std::vector<T>& values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        for (std::size_t i = 0; i < values.size() * sizeof(T); ++i) {
            value ^= bytes[i];
            value *= 0x100000001b3ull;
        }
    }
};

// The reduced triangles and the render arrays of every body: a change must leave them as they were.
std::uint64_t bodies_digest(scene_bodies& bodies) {
    Fnv1a64 digest;
    for (int i = 0; i < bodies.count(); ++i) {
        quorin::body& b = bodies.at(i);
        digest.add(std::vector<int>(b.current_triangles.begin(),
                                    b.current_triangles.begin() + b.current_triangle_count));
        digest.add(b.render_positions);
        digest.add(b.render_barycentrics);
        digest.add(b.render_flat_normals);
        digest.add(b.render_smooth_normals);
        digest.add(b.render_uvs);
        digest.add(b.render_counts);
    }
    return digest.value;
}

struct Step {
    const char* name;
    double seconds;
};

} // namespace

int main(int argc, char** argv) {
    int n = 329;
    bool fixed = false;
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--n" && i + 1 < argc) {
            n = std::atoi(argv[++i]);
        } else if (arg == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (arg == "--fixed") {
            fixed = true;
        } else {
            std::fprintf(stderr, "usage: %s [--n N] [--dir DIR] [--fixed]\n", argv[0]);
            return 1;
        }
    }
    const std::string input = (dir / ("trimbatch_bench_sphere_" + std::to_string(n) + ".fbx")).string();
    const std::string output = (dir / ("trimbatch_bench_sphere_" + std::to_string(n) + "_out.fbx")).string();

    Generated_Mesh m = displaced_sphere(n);
    const int triangles = m.triangle_total();
    Clock::time_point start = Clock::now();
    if (!write_fbx(m, input)) {
        std::fprintf(stderr, "writing %s failed\n", input.c_str());
        return 1;
    }
    std::printf("input: %s, %d triangles, %zu control points (written in %.2f s, %.1f MB)\n", input.c_str(),
                triangles, m.positions.size(), seconds_since(start),
                static_cast<double>(std::filesystem::file_size(input)) / 1048576.0);
    const double meshopt = meshopt_to_ten_percent(m, 3);
    std::printf("meshopt_simplify to 10 %% on the same mesh (best of 3): %.3f s\n\n", meshopt);

    // trimbatch -i input -o output, with -t 10% or -t <10 % of the triangles>.
    batch_settings settings;
    settings.input_file = input;
    settings.output_file = output;
    if (fixed) {
        settings.fixed_percentage = 10.0f;
        settings.fixed_percentage_chosen = true;
    } else {
        settings.triangle_target = triangles / 10;
    }

    // The steps of the run (batch/run.cpp), timed one by one.
    std::vector<Step> steps;
    auto timed = [&](const char* name, auto&& work) {
        Clock::time_point t = Clock::now();
        work();
        steps.push_back({name, seconds_since(t)});
    };
    quorin::engine* e = quorin::engine::instance();
    bool loaded = false;
    timed("load (import, conversions, triangulation, split)", [&] {
        e->new_scene();
        loaded = e->m_scene->load_from_file(input.c_str());
    });
    if (!loaded) {
        std::fprintf(stderr, "loading %s failed\n", input.c_str());
        return 1;
    }
    timed("fills (bodies and their render arrays)", [&] {
        quorin::skin::fbx_filename = input;
        e->m_scene->get_bodies_recursive(e->m_scene->fbx_scene->GetRootNode());
        e->m_animation = new quorin::animation(e->m_scene->fbx_scene);
        if (e->m_animation->stack_names.GetCount() > 0) e->m_animation->set_current_anim_stack(0);
    });
    scene_bodies bodies(e->m_scene->bodies);
    timed("core build (create_progressive_mesh)", [&] {
        for (int i = 0; i < bodies.count(); ++i)
            bodies.at(i).optimize(settings.protect_boundary, settings.protect_detail,
                                  settings.protect_symmetry, settings.protect_normal, settings.protect_shape);
    });
    double full_area = 0.0;
    timed("measure at 100 % (walk, extraction, render arrays)", [&] {
        for (int i = 0; i < bodies.count(); ++i)
            full_area += bodies.reduce(i, 100.0f);
    });
    timed(
        fixed ? "level walk to 10 % (walk, extraction, render arrays)"
              : "triangle search to 10 % (level walks, extractions, render arrays)",
        [&] { apply_mode(choose_mode(settings, full_triangle_total(bodies)), settings, bodies, full_area); });
    const int reached = current_triangle_total(bodies);
    const std::uint64_t digest = bodies_digest(bodies);
    bool saved = false;
    timed("save (clone, mesh rebuild, FBX binary export)",
          [&] { saved = e->m_scene->save_to_file(output.c_str(), writer_descriptions[settings.format]); });
    timed("teardown (scene, bodies, progressive meshes)", [&] {
        delete e->m_animation;
        e->m_animation = nullptr;
        delete e->m_scene;
        e->m_scene = nullptr;
    });
    double total = 0.0; // the digest between the steps is not counted
    for (const Step& s : steps)
        total += s.seconds;

    std::printf("trimbatch %s -i %s -o %s: %d triangles out%s\n", fixed ? "-t 10%" : "-t <10 %>",
                input.c_str(), output.c_str(), reached, saved ? "" : " (save failed)");
    for (const Step& s : steps)
        std::printf("  %-70s %7.3f s  %5.1f %%\n", s.name, s.seconds, 100.0 * s.seconds / total);
    std::printf("  %-70s %7.3f s\n", "end to end", total);
    std::printf("digest of the reduced triangles and render arrays: %016llx\n",
                static_cast<unsigned long long>(digest));
    std::printf("end to end / meshopt_simplify: %.1f (core build alone: %.1f)\n", total / meshopt,
                steps[2].seconds / meshopt);
    return saved ? 0 : 1;
}
