// The process-wide entry to the scene model: the open scene, its animation state and, in the
// editor, the viewport's camera records.
#pragma once

#include <string>
#include <vector>

#include "animation.h"
#include "scene.h"
#ifndef TRIMBATCH_BUILD
#include "camera_record.h"
#endif

namespace quorin {

class engine {
  public:
    scene* m_scene = nullptr; // owned; null while no scene is open
#ifndef TRIMBATCH_BUILD
    std::vector<camera_record*> m_cameras; // owned
#endif
    animation* m_animation = nullptr; // owned; null while no scene is open
    FbxStatus load_status;            // why the last load_scene failed

    // The singleton; null until first use.
    static engine* m_inst;
    // The singleton, created empty on first use.
    static engine* instance();

    // Replaces the open scene with the file's. True when the file was imported; afterwards
    // either both the scene and the animation record are set, or neither is.
    bool load_scene(std::string path);
    // Releases the open scene and stores a new, empty one.
    void new_scene();
#ifndef TRIMBATCH_BUILD
    // Releases the open scene, its animation record and the textures.
    void release_scene();
    // Appends a camera record whose matrices are the identity.
    void add_camera();
#endif
};

} // namespace quorin
