// The animation state of the open scene: its stack names, the current stack's time span,
// the length of one frame and the time the editor shows.
#pragma once

#include "fbxsdk.h"

namespace quorin {

class animation {
  public:
    FbxScene* fbx_scene;              // not owned
    FbxArray<FbxString*> stack_names; // owned
    FbxTime frame_period;
    FbxTime start;
    FbxTime stop;
    FbxTime current;

    explicit animation(FbxScene* scene);
    ~animation();
    animation(const animation&) = delete;
    animation& operator=(const animation&) = delete;

    // Makes stack number `index` current; false, with nothing changed, when there is none.
    bool set_current_anim_stack(int index);
};

} // namespace quorin
