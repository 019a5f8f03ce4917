// Animation record: stack names, frame period and the chosen stack's time span.
#include "animation.h"

namespace quorin {

// The three times stay infinite until set_current_anim_stack succeeds. A null scene leaves the
// name list empty, so that call then returns false.
animation::animation(FbxScene* scene)
    : fbx_scene(scene), start(FBXSDK_TIME_INFINITE), stop(FBXSDK_TIME_INFINITE), current(FBXSDK_TIME_INFINITE) {
    if (!scene) return;
    scene->FillAnimStackNameArray(stack_names);
    // One frame in the scene's own time mode, for example 1/30 second at 30 frames per second.
    frame_period.SetTime(0, 0, 0, 1, 0, scene->GetGlobalSettings().GetTimeMode());
}

animation::~animation() {
    for (int i = 0; i < stack_names.GetCount(); ++i) {
        // The array holds bare pointers and Clear() frees none of them, so each string is
        // destroyed and returned through FbxFree first.
        FbxString* name = stack_names[i];
        if (!name) continue;
        name->~FbxString();
        FbxFree(name);
    }
    stack_names.Clear();
}

bool animation::set_current_anim_stack(int index) {
    if (!fbx_scene || stack_names.GetCount() == 0 || index < 0 || index >= stack_names.GetCount()) return false;
    const FbxString& name = *stack_names[index];
    FbxAnimStack* stack = static_cast<FbxAnimStack*>(
        fbx_scene->FindSrcObject(FbxCriteria::ObjectType(FbxAnimStack::ClassId), name.Buffer()));
    if (!stack) return false;
    fbx_scene->SetCurrentAnimationStack(stack);
    // The stack's take info supplies the span when there is one; otherwise the scene's default
    // timeline does. Either way the current time moves to its start.
    if (FbxTakeInfo* take = fbx_scene->GetTakeInfo(name)) {
        start = take->mLocalTimeSpan.GetStart();
        stop = take->mLocalTimeSpan.GetStop();
    } else {
        FbxTimeSpan span;
        fbx_scene->GetGlobalSettings().GetTimelineDefaultTimeSpan(span);
        start = span.GetStart();
        stop = span.GetStop();
    }
    current = start;
    return true;
}

} // namespace quorin
