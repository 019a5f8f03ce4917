// The renderer is not built yet: nothing is drawn.
#include "renderer.h"

void init_renderer(quorin::camera_record&) {}
unsigned int load_shaders(const char*, const char*) {
    return 0;
}
void resize_view(int, int) {}
void render_frame() {}
