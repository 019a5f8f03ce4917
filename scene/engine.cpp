// The engine singleton and the lifecycle of the open scene.
#include "engine.h"

#include "myfbxutility.h"
#include "progress.h"
#include "skin.h"
#ifndef TRIMBATCH_BUILD
#include "texture_manager.h"
#endif

namespace quorin {

// Holds the open scene and the animation record built from it behind one shared instance.
// load_scene empties the engine through new_scene, imports into the fresh scene, then builds the
// bodies and last the animation. If the import fails it removes the fresh scene again, so the
// previous one is gone either way. In the editor build, releasing a scene also releases the
// textures, and a new scene resets the cameras.
engine* engine::m_inst = nullptr;

engine* engine::instance() {
    if (!m_inst) m_inst = new engine();
    return m_inst;
}

bool engine::load_scene(std::string path) {
    new_scene();
    load_status.Clear();
    if (!m_scene->load_from_file(path.c_str())) {
        // Copied now because the scene that holds this status is deleted just below.
        load_status = m_scene->load_status;
        skin::fbx_filename.clear();
#ifndef TRIMBATCH_BUILD
        release_scene();
#else
        delete m_animation;
        m_animation = nullptr;
        delete m_scene;
        m_scene = nullptr;
#endif
        return false;
    }
    skin::fbx_filename = path; // texture paths resolve against it while the bodies are built
    m_scene->get_bodies_recursive(m_scene->fbx_scene->GetRootNode());
    m_animation = new animation(m_scene->fbx_scene);
    // A file without animation stacks still gets an animation record, but no current stack.
    if (m_animation->stack_names.GetCount() > 0) m_animation->set_current_anim_stack(0);
    return true;
}

#ifndef TRIMBATCH_BUILD

void engine::new_scene() {
    set_status_text("Creating scene...");
    release_scene();
    set_progress(50);
    scene* fresh = new scene();
    InitializeSdkObjects(fresh->manager, fresh->fbx_scene);
    m_scene = fresh;
    for (camera_record* camera : m_cameras)
        camera->reset();
    set_progress(100);
}

void engine::release_scene() {
    // The animation was built from the scene's FBX objects, so it goes before them.
    delete m_animation;
    m_animation = nullptr;
    delete m_scene;
    m_scene = nullptr;
    TextureManager::instance()->release_all();
}

void engine::add_camera() {
    camera_record* camera = new camera_record();
    camera->projection.set_identity();
    camera->view.set_identity();
    camera->mvp.set_identity();
    camera->model.set_identity();
    camera->view_offset.set_identity();
    m_cameras.push_back(camera);
}

#else

void engine::new_scene() {
    delete m_animation;
    m_animation = nullptr;
    delete m_scene;
    m_scene = nullptr;
    scene* fresh = new scene();
    InitializeSdkObjects(fresh->manager, fresh->fbx_scene);
    m_scene = fresh;
}

#endif

} // namespace quorin
