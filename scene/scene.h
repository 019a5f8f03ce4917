// The open scene: its FBX manager and FBX scene, and one body per mesh node in pre-order.
#pragma once

#include <vector>

#include "body.h"
#include "fbxsdk.h"

namespace quorin {

class animation;

class scene {
  public:
    FbxManager* manager = nullptr;   // owned
    FbxScene* fbx_scene = nullptr;   // owned by the manager
    FbxImporter* importer = nullptr; // only while load_from_file runs
    std::vector<body*> bodies;       // owned
    FbxStatus save_status;           // why the last save failed; cleared by every save
    FbxStatus load_status;           // why the last load failed, as the importer found it

    scene() = default;
    ~scene();
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    // Imports the file and brings it to Y up, right-handed, centimetres, triangles, one
    // material per mesh. False when the file cannot be read.
    bool load_from_file(const char* path);
    // The importer's progress, mapped onto 20..80 of the bar; always goes on.
    static bool ImporterProgressCallback(void* args, float percentage, const char* status);
    // Appends a body for every mesh node of the subtree, a node before its children.
    void get_bodies_recursive(FbxNode* node);

    // Writes the scene at its current reduction with the writer of that description, through
    // a deep clone; the loaded scene is left as it was. False, with the reason in
    // save_status, when the scene has no FBX manager or the export fails.
    bool save_to_file(const char* file_name, const char* writer_description);
    // Rewrites every mesh node of the clone's subtree from its body, pairing the k-th mesh
    // node reached (pre-order) with body k; the walk starts with reset true.
    void fill_and_shrink_cloned_mesh_recursive(FbxNode* node, bool reset);
#ifndef TRIMBATCH_BUILD
    // The focus box of the selected bodies at the animation's current time.
    void focus_selected(animation* anim);
#endif
};

} // namespace quorin

#ifndef TRIMBATCH_BUILD
// Indices into the open scene's bodies that the editor's inspector acts on.
extern std::vector<int> selected_bodies;
#endif
