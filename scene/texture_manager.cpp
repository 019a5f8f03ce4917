// Texture files through FreeImage into OpenGL textures, every call through the entry-point
// table.
#include "texture_manager.h"

#ifndef TRIMBATCH_BUILD

#include <FreeImage.h>

#include "gl_functions.h"

namespace quorin {

TextureManager* TextureManager::m_inst = nullptr;

namespace {

// The table is loaded and holds the commands the cache calls.
bool texture_commands_loaded() {
    static const char* const used[] = {"glGenTextures", "glBindTexture", "glTexImage2D", "glTexParameteri",
                                       "glDeleteTextures"};
    return current_gl_functions && gl_functions_present(*current_gl_functions, used, 5);
}

} // namespace

TextureManager* TextureManager::instance() {
    if (!m_inst) {
        TextureManager* cache = new TextureManager();
        FreeImage_Initialise(FALSE);
        m_inst = cache;
    }
    return m_inst;
}

bool TextureManager::load_texture(const char* path, bool* has_alpha) {
    if (!path || !has_alpha || !texture_commands_loaded()) return false;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path);
        if (format == FIF_UNKNOWN) return false;
    }
    if (!FreeImage_FIFSupportsReading(format)) return false;
    FIBITMAP* image = FreeImage_Load(format, path, 0);
    if (!image) return false;
    FIBITMAP* image32 = FreeImage_ConvertTo32Bits(image);
    FreeImage_Unload(image);
    if (!image32) return false;
    *has_alpha = FreeImage_IsTransparent(image32) != 0;
    BYTE* pixels = FreeImage_GetBits(image32);
    const unsigned width = FreeImage_GetWidth(image32);
    const unsigned height = FreeImage_GetHeight(image32);
    if (!pixels || width == 0 || height == 0) {
        FreeImage_Unload(image32);
        return false;
    }

    const gl_function_table& gl = *current_gl_functions;
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    textures[path] = name;
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // FreeImage keeps 32-bit pixels as blue, green, red, alpha, bottom row first; rows of
    // 32-bit pixels need no unpack alignment. The alpha is not kept.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                    GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    FreeImage_Unload(image32);
    return true;
}

void TextureManager::release_all() {
    // Names can only be in the map once the table was loaded.
    if (!textures.empty() && texture_commands_loaded())
        for (const auto& entry : textures)
            current_gl_functions->glDeleteTextures(1, &entry.second);
    textures.clear();
}

TextureManager::~TextureManager() {
    FreeImage_DeInitialise();
    release_all();
    m_inst = nullptr;
}

} // namespace quorin

#endif
