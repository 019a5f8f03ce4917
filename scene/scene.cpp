// Loading a scene file into FBX objects and bodies, and releasing them again.
#include "scene.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "animation.h"
#include "myfbxutility.h"
#include "progress.h"

#ifndef TRIMBATCH_BUILD
// Turns a scene file into FBX objects and bodies, and frames a selection of them for the camera.
// load_from_file imports into the existing FBX scene, then converts axes, units and meshes in
// place. get_bodies_recursive runs after that, since the conversions replace the meshes the bodies
// are built on. focus_selected reads selected_bodies as indices into the bodies and leaves its
// result in the shared focus centre and size that the camera's view uses.
std::vector<int> selected_bodies;
#endif

namespace quorin {

scene::~scene() {
    for (body* b : bodies)
        delete b; // bodies point into the FBX scene: they go first
    bodies.clear();
    if (fbx_scene) fbx_scene->Destroy(true);
    fbx_scene = nullptr;
    // The manager goes last because the FBX scene was created with it and needs it while being
    // destroyed.
    DestroySdkObjects(manager);
    manager = nullptr;
}

bool scene::load_from_file(const char* path) {
    if (!manager) {
        load_status.SetCode(FbxStatus::eFailure, "no FBX manager");
        return false;
    }
    set_status_text("Loading from file...");
    importer = FbxImporter::Create(manager, "");
    bool result = false;
    int reader = -1;
    FbxIOPluginRegistry* registry = manager->GetIOPluginRegistry();
    // When the format cannot be detected, the file is tried as binary FBX, and Initialize then
    // decides whether it can be read.
    if (!registry->DetectReaderFileFormat(path, reader))
        reader = registry->FindReaderIDByDescription("FBX binary (*.fbx)");
    set_progress(10);
    if (importer->Initialize(path, reader, nullptr)) {
        set_progress(20);
        importer->SetProgressCallback(ImporterProgressCallback, nullptr);
        if (importer->Import(fbx_scene)) {
            set_progress(80);
            const FbxAxisSystem target(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd,
                                       FbxAxisSystem::eRightHanded);
            if (fbx_scene->GetGlobalSettings().GetAxisSystem() != target)
                target.ConvertScene(fbx_scene);
            set_progress(85);
            // A NaN scale factor counts as different too.
            if (!(fbx_scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor() == 1.0))
                FbxSystemUnit::cm.ConvertScene(fbx_scene, FbxSystemUnit::DefaultConversionOptions);
            set_progress(90);
            FbxGeometryConverter converter(manager);
            converter.Triangulate(fbx_scene, true, false);
            set_progress(95);
            converter.SplitMeshesPerMaterial(fbx_scene, true);
            set_progress(100);
            result = true;
        }
    }
    // Taken before the importer is destroyed, as the status is part of it. Success stores a fresh
    // status, which clears an earlier error.
    load_status = result ? FbxStatus() : importer->GetStatus();
    importer->Destroy(false);
    importer = nullptr;
    return result;
}

bool scene::ImporterProgressCallback(void*, float percentage, const char*) {
#ifndef TRIMBATCH_BUILD
    // Fits the import into the 20 to 80 range that load_from_file leaves for it: 50 percent is
    // reported as 50, 100 percent as 80.
    double position = 20.0 + 0.6 * static_cast<double>(percentage);
    if (!(position >= 0.0)) position = 0.0; // below zero or NaN: no negative unsigned
    set_progress(static_cast<int>(static_cast<unsigned>(position)));
#else
    (void)percentage;
#endif
    // Returning false would tell the SDK to cancel the import.
    return true;
}

// Visits a parent before its children, so the order of the bodies follows the node tree. Nodes
// without a mesh get no body, but their children are still searched.
void scene::get_bodies_recursive(FbxNode* node) {
    if (!node) return;
    FbxNodeAttribute* attribute = node->GetNodeAttribute();
    if (attribute && attribute->GetAttributeType() == FbxNodeAttribute::eMesh)
        bodies.push_back(new body(node));
    for (int i = 0; i < node->GetChildCount(); ++i)
        get_bodies_recursive(node->GetChild(i));
}

#ifndef TRIMBATCH_BUILD
void scene::focus_selected(animation* anim) {
    // The bounds start inverted so that the first box replaces them. If no body contributes, the
    // centre comes out as 0, the differences overflow to infinity and the focus size becomes 0.
    float min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    const FbxTime time = anim ? anim->current : FBXSDK_TIME_INFINITE;
    for (int index : selected_bodies) {
        // Skips indices outside the current bodies; the test for negatives must come before the
        // cast to an unsigned type.
        if (index < 0 || static_cast<size_t>(index) >= bodies.size()) continue;
        const body* b = bodies[static_cast<size_t>(index)];
        // One entry per mesh is taken off before dividing by 3: 14 entries in 2 meshes count as 4
        // triangles. The subtraction is unsigned, so it relies on at least one entry per mesh.
        if ((b->triangles.size() - b->meshes.size()) / 3 == 0) continue;
        const size_t n = std::min(b->render_counts.size(), b->meshes.size());
        for (size_t m = 0; m < n; ++m) {
            FbxNode* node = b->meshes[m].mesh->GetNode(0);
            FbxVector4 low(0, 0, 0), high(0, 0, 0), centre(0, 0, 0);
            if (node) node->EvaluateGlobalBoundingBoxMinMaxCenter(low, high, centre, time);
            for (int k = 0; k < 3; ++k) {
                min[k] = std::min(min[k], static_cast<float>(low[k]));
                max[k] = std::max(max[k], static_cast<float>(high[k]));
            }
        }
    }
    body::focus_center = {(min[0] + max[0]) * 0.5f, (min[1] + max[1]) * 0.5f, (min[2] + max[2]) * 0.5f};
    float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
    float d = std::sqrt(dy * dy + dx * dx + dz * dz);
    // Scales the box diagonal to length 1: a box of 3 x 4 x 0 has diagonal 5 and size 0.2. A box
    // that is a single point gets 0 instead of a division by zero.
    body::focus_size = d != 0.0f ? 1.0f / d : 0.0f;
}
#endif

} // namespace quorin
