// The editor's texture cache: texture file path to the OpenGL texture made from it, images
// read with FreeImage. Not part of the command-line build.
#pragma once

#ifndef TRIMBATCH_BUILD

#include <map>
#include <string>

namespace quorin {

class TextureManager {
  public:
    // The path exactly as the material gave it, to the OpenGL texture name.
    std::map<std::string, unsigned int> textures;

    // The cache; null until first use.
    static TextureManager* m_inst;
    // The cache, created empty on first use (FreeImage is initialised then).
    static TextureManager* instance();

    // Reads the image, uploads it as a 2D texture (RGB, clamped, linear) and adds the path.
    // *has_alpha tells whether the image has transparency. False, with the cache unchanged
    // and no OpenGL call made, when the image cannot be read or OpenGL is not loaded.
    bool load_texture(const char* path, bool* has_alpha);
    // Deletes every texture of the cache and empties it.
    void release_all();
    virtual ~TextureManager();
};

} // namespace quorin

#endif
