// The texture cache on the viewport's rendering context: images written by FreeImage in
// the test, read back from OpenGL after the upload.
#include <FreeImage.h>

#include <cstdio>
#include <fstream>

#include "body.h"
#include "engine.h"
#include "gl_functions.h"
#include "scene_fixture.h"
#include "skin.h"
#include "texture_manager.h"
#include "viewport_fixture.h"

namespace viewport_test {
namespace {

using quorin::TextureManager;

// A 2 x 2 image of four known colours (bottom row first), saved in the format.
std::string write_image(const std::string& name, FREE_IMAGE_FORMAT format, int bpp, bool with_alpha) {
    // Each row here is red, green, blue, alpha. The pixel at (x, y) takes entry 2 * y + x, so (1,
    // 0) is green with alpha 128, the one colour that is not opaque.
    static const BYTE colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // A one-bit image cannot hold these colours, so it is drawn at 24 bits first and reduced
    // below. The same test of bpp picks the three-byte pixel step in the loop.
    FIBITMAP* image = FreeImage_Allocate(2, 2, bpp == 1 ? 24 : bpp);
    for (int y = 0; y < 2; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < 2; ++x) {
            const BYTE* c = colours[2 * y + x];
            BYTE* p = row + x * (bpp == 1 ? 3 : bpp / 8);
            // FreeImage's channel order depends on the platform, so the bytes are placed through
            // its FI_RGBA constants instead of fixed offsets.
            p[FI_RGBA_RED] = c[0];
            p[FI_RGBA_GREEN] = c[1];
            p[FI_RGBA_BLUE] = c[2];
            if (bpp == 32) p[FI_RGBA_ALPHA] = with_alpha ? c[3] : 255;
        }
    }
    if (bpp == 1) {
        // FreeImage_Threshold returns a new one-bit bitmap and leaves its input alone, so the
        // 24-bit one has to be unloaded separately.
        FIBITMAP* bits = FreeImage_Threshold(image, 128);
        FreeImage_Unload(image);
        image = bits;
    }
    if (bpp == 32 && !with_alpha) {
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
        FreeImage_Unload(image);
        image = rgb;
    }
    const std::string path = output_folder() + "/" + name;
    // A failed save is recorded as a test failure, but the path is still returned and the caller
    // goes on with it.
    EXPECT_TRUE(FreeImage_Save(format, image, path.c_str(), format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0));
    FreeImage_Unload(image);
    return path;
}

// The RGB texels of a texture's level 0.
std::vector<unsigned char> texels(unsigned name, int& width, int& height) {
    const gl_function_table& gl = *current_gl_functions;
    // The texture stays bound after the call, so a caller that needs another binding has to set it
    // again.
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 3);
    // OpenGL pads rows to four bytes by default. A row of two RGB texels is 6 bytes and would be
    // stored as 8, which shifts the second row and writes past the 12 bytes allocated for a 2 x 2
    // image.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// The cache is a singleton that outlives a single test, so each test here starts by emptying it.
// That lets the tests check exact entry counts.
class TextureCacheTest : public viewport {
  protected:
    void SetUp() override {
        viewport::SetUp();
        // A skip or a failed assertion in the base SetUp returns only from that function. Without
        // this check the release would run with no OpenGL functions loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        TextureManager::instance()->release_all();
    }
};

// Each case writes a file, loads it through the cache and inspects the resulting texture: its
// internal format, wrapping and filtering, and for the exact cases its texels.
TEST_F(TextureCacheTest, PngWithAlphaSetsHasAlphaAndJpegDoesNotBothUploadedAsRgb) {
    struct image_case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        int bpp;
        bool alpha;
        bool exact; // lossless: the texels are the image's colours
    };
    const image_case cases[] = {
        {"alpha.png", FIF_PNG, 32, true, true},
        {"opaque.jpg", FIF_JPEG, 24, false, false},
        {"opaque.png", FIF_PNG, 24, false, true},
        {"palette.bmp", FIF_BMP, 8, false, false},
    };
    TextureManager* cache = TextureManager::instance();
    const gl_function_table& gl = *current_gl_functions;
    for (const image_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_image(c.name, c.format, c.bpp, c.alpha);
        // The flag starts as the opposite of the expected answer, so the comparison fails if
        // load_texture never writes it.
        bool has_alpha = !c.alpha;
        ASSERT_TRUE(cache->load_texture(path.c_str(), &has_alpha));
        EXPECT_EQ(has_alpha, c.alpha);
        // The cache is keyed by the path as it was passed in. This must hold before the lookup
        // below, because operator[] would insert a zero name for an absent path.
        ASSERT_EQ(cache->textures.count(path), 1u);
        const unsigned name = cache->textures[path];
        GLint format = 0, wrap = 0, filter = 0;
        gl.glBindTexture(GL_TEXTURE_2D, name);
        gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        // The internal format is RGB even for the PNG with alpha; transparency is reported through
        // the flag and is not kept in the texels.
        EXPECT_EQ(format, GL_RGB);
        gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
        gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
        gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        if (c.exact) {
            int w = 0, h = 0;
            // FreeImage's scanline 0 and OpenGL's first row are both the bottom one, so no flip is
            // needed between writing and comparing. Swapped red and blue would make the first
            // texel 0, 0, 255.
            const std::vector<unsigned char> t = texels(name, w, h);
            ASSERT_EQ(w, 2);
            ASSERT_EQ(h, 2);
            // Bottom row first, red and green; blue and yellow above: the channels in order.
            const std::vector<unsigned char> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
            EXPECT_EQ(t, expected);
        }
    }
}

TEST_F(TextureCacheTest, UnknownContentWithAKnownExtensionLoadsByItsExtension) {
    // A WBMP file (one bit per pixel, a palette image) has no signature to recognise it by;
    // FreeImage knows the extension.
    const std::string path = write_image("no_signature.wbmp", FIF_WBMP, 1, false);
    // This guards the premise of the test: if FreeImage could recognise the content, the load
    // would succeed without ever consulting the extension.
    ASSERT_EQ(FreeImage_GetFileType(path.c_str(), 0), FIF_UNKNOWN) << "the content names its format";
    // It starts true so that the false expected below has to come from the load.
    bool has_alpha = true;
    EXPECT_TRUE(TextureManager::instance()->load_texture(path.c_str(), &has_alpha));
    EXPECT_FALSE(has_alpha);
    EXPECT_EQ(TextureManager::instance()->textures.count(path), 1u);
}

TEST_F(TextureCacheTest, UnreadableFilesLeaveTheCacheUnchanged) {
    TextureManager* cache = TextureManager::instance();
    const std::string kept = write_image("kept.png", FIF_PNG, 24, false);
    bool has_alpha = false;
    ASSERT_TRUE(cache->load_texture(kept.c_str(), &has_alpha));
    // This is a copy of the whole map, so the comparisons below notice an added or lost path as
    // well as a changed texture name.
    const auto before = cache->textures;
    const std::string garbage = output_folder() + "/garbage.xyz";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything tries to load it.
    std::ofstream(garbage) << "not an image";
    const std::string broken = output_folder() + "/broken.png";
    // These are the eight signature bytes of a PNG followed by text instead of chunks. The format
    // is recognised, so the failure has to come from decoding.
    std::ofstream(broken) << "\x89PNG\r\n\x1a\n truncated";
    // The three paths fail at different points: no file at all, neither content nor extension
    // known, and a known format that cannot be decoded.
    for (const std::string& path : {output_folder() + "/missing.png", garbage, broken}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(cache->load_texture(path.c_str(), &has_alpha));
        EXPECT_EQ(cache->textures, before);
    }
}

// The three files hold the same pixels under different paths, and each path gets its own texture.
TEST_F(TextureCacheTest, ReleaseDeletesEveryName) {
    TextureManager* cache = TextureManager::instance();
    bool has_alpha = false;
    for (const char* name : {"one.png", "two.png", "three.png"})
        ASSERT_TRUE(cache->load_texture(write_image(name, FIF_PNG, 24, false).c_str(), &has_alpha));
    // The names are copied out first because release_all empties the map, and they are still
    // needed to ask OpenGL whether the textures are gone.
    std::vector<unsigned> names;
    for (const auto& entry : cache->textures)
        names.push_back(entry.second);
    ASSERT_EQ(names.size(), 3u);
    const gl_function_table& gl = *current_gl_functions;
    // glIsTexture is true only for a name that has been bound and not deleted, so this shows that
    // the names were real before the release.
    for (unsigned n : names)
        EXPECT_TRUE(gl.glIsTexture(n));
    cache->release_all();
    EXPECT_TRUE(cache->textures.empty());
    for (unsigned n : names)
        EXPECT_FALSE(gl.glIsTexture(n));
    cache->release_all(); // an empty cache: nothing happens
    EXPECT_TRUE(cache->textures.empty());
}

TEST_F(TextureCacheTest, EveryNewSceneReleasesTheTextures) {
    const std::string path = shared_model("maya_textured_cube_7500_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared model maya_textured_cube is absent";
    quorin::engine* e = quorin::engine::instance();
    ASSERT_TRUE(e->load_scene(path));
    ASSERT_EQ(TextureManager::instance()->textures.size(), 1u);
    // The name has to be read before new_scene, which empties the map it comes from.
    const unsigned name = TextureManager::instance()->textures.begin()->second;
    e->new_scene();
    EXPECT_TRUE(TextureManager::instance()->textures.empty());
    EXPECT_FALSE(current_gl_functions->glIsTexture(name));
}

// A material of the node whose colour properties take the named texture files.
FbxSurfaceMaterial* add_material(scene_test::Fbx_Scene& fbx, FbxNode* node, const char* diffuse,
                                 const char* transparent) {
    FbxSurfaceMaterial* m = FbxSurfaceMaterial::Create(fbx.scene, "m");
    for (auto [property, file] :
         {std::pair{"DiffuseColor", diffuse}, std::pair{"TransparentColor", transparent}}) {
        // A plain FbxSurfaceMaterial does not come with these colour properties. They are created
        // here so that FindProperty below can find them by name.
        FbxPropertyT<FbxDouble3>(m, property, FbxDouble3()).Set(FbxDouble3(1, 1, 1));
        // With a null file the property keeps its white value and has no texture connected.
        if (!file) continue;
        FbxFileTexture* t = FbxFileTexture::Create(fbx.scene, file);
        t->SetFileName(file);
        m->FindProperty(property).ConnectSrcObject(t);
    }
    node->AddMaterial(m);
    return m;
}

// A triangle mesh of the node using material `index`.
void add_triangle(scene_test::Fbx_Scene& fbx, FbxNode* node, int index) {
    FbxMesh* mesh = fbx.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    FbxLayerElementMaterial* e = mesh->CreateElementMaterial();
    // Material mapping is per polygon, and the mesh has a single polygon, so one entry in the
    // index array is enough. The index counts the node's materials in the order in which they were
    // added.
    e->SetMappingMode(FbxLayerElement::eByPolygon);
    e->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    e->GetIndexArray().items() = {index};
}

// The body is built from a node with three materials and one triangle for each, so that meshes 0,
// 1 and 2 match materials 0, 1 and 2.
TEST_F(TextureCacheTest, BodyLoadsEachTextureOnceAndOnlyItsFirstSkinLearnsOfTransparency) {
    const std::string shared = write_image("shared_alpha.png", FIF_PNG, 32, true);
    const std::string diffuse = write_image("diffuse.png", FIF_PNG, 24, false);
    const std::string transparent = write_image("transparent.png", FIF_PNG, 32, true);
    scene_test::Fbx_Scene fbx;
    FbxNode* node = fbx.add_node("three materials");
    // Two materials with one transparent texture, and one with a diffuse and a transparent.
    add_material(fbx, node, nullptr, shared.c_str());
    add_material(fbx, node, nullptr, shared.c_str());
    add_material(fbx, node, diffuse.c_str(), transparent.c_str());
    for (int index : {0, 1, 2})
        add_triangle(fbx, node, index);
    quorin::body b(node);
    ASSERT_EQ(b.meshes.size(), 3u);
    const auto& textures = TextureManager::instance()->textures;
    // Four texture slots are filled but two entries result: the shared path is stored once, and
    // the third material contributes only its diffuse file.
    EXPECT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures.count(shared), 1u);
    EXPECT_EQ(textures.count(diffuse), 1u);
    EXPECT_EQ(textures.count(transparent), 0u) << "the diffuse texture is the one shown";
    EXPECT_TRUE(b.meshes[0].mesh_skin->diffuse.has_alpha) << "the skin that loaded the texture";
    EXPECT_FALSE(b.meshes[1].mesh_skin->diffuse.has_alpha) << "the cache already held the path";
    EXPECT_FALSE(b.meshes[2].mesh_skin->diffuse.has_alpha);
    // The shared file hangs on TransparentColor, yet the flag is expected on the skin's diffuse
    // part and not on its transparent part.
    EXPECT_FALSE(b.meshes[0].mesh_skin->transparent.has_alpha);
}

} // namespace
} // namespace viewport_test
