// Saving the scene: a deep clone of the loaded scene, every mesh node rewritten from its body,
// bind poses, the export, and the clone destroyed again.
#include "myfbxutility.h"
#include "progress.h"
#include "scene.h"
#include "stale_deformers.h"

namespace quorin {

bool scene::save_to_file(const char* file_name, const char* writer_description) {
    save_status.Clear();
    set_status_text("Saving to file...");
    FbxScene* clone = fbx_scene
                          ? static_cast<FbxScene*>(fbx_scene->Clone(FbxObject::eDeepClone, nullptr, nullptr))
                          : nullptr;
    if (!clone) {
        save_status.SetCode(FbxStatus::eFailure, "no FBX scene");
        set_progress(100);
        return false;
    }
    set_progress(10);
    fill_and_shrink_cloned_mesh_recursive(clone->GetRootNode(), true);
    set_progress(50);
    bool result = false;
    if (manager) {
        const int writer = manager->GetIOPluginRegistry()->FindWriterIDByDescription(writer_description);
        result = SaveScene(manager, clone, file_name, writer, false, &save_status);
    } else {
        save_status.SetCode(FbxStatus::eFailure, "no FBX manager");
    }
    set_progress(90);
    clone->Destroy(true);
    set_progress(100);
    return result;
}

void scene::fill_and_shrink_cloned_mesh_recursive(FbxNode* node, bool reset) {
    static int body_index = 0;
    if (reset) body_index = 0;
    if (!node) return;
    FbxNodeAttribute* attribute = node->GetNodeAttribute();
    if (attribute && attribute->GetAttributeType() == FbxNodeAttribute::eMesh) {
        // A faithful clone has as many mesh nodes as there are bodies; never index past them.
        if (body_index >= 0 && static_cast<size_t>(body_index) < bodies.size()) {
            detach_stale_deformers(node, save_status);
            bodies[static_cast<size_t>(body_index)]->fill_and_shrink_cloned_mesh(node);
        }
        StoreBindPose(node->GetScene(), node);
        ++body_index;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        fill_and_shrink_cloned_mesh_recursive(node->GetChild(i), false);
}

} // namespace quorin
