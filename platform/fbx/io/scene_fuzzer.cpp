// libFuzzer target for the scene reader: any bytes that make a record tree make a scene
// that can be cloned and written, without a crash or a read past an array.
#include <cstddef>
#include <cstdint>

#include "fbxsdk.h"
#include "records/record.h"
#include "scene_io/scene_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fbx_io::document doc;
    std::string error;
    fbx_io::read_limits limits;
    limits.max_total_array_bytes = 1ull << 28;
    if (!fbx_io::read_document(data, size, doc, error, limits)) return 0;
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "fuzz");
    FbxStatus status;
    if (fbx_scene_io::read_scene(doc, *scene, status, {})) {
        FbxObject* copy = scene->Clone(FbxObject::eDeepClone, nullptr, nullptr);
        fbx_io::document out;
        fbx_scene_io::write_scene(*static_cast<FbxScene*>(copy), {}, out, status);
        std::string bytes;
        fbx_io::write_document(out, fbx_io::encoding::binary, 7300, bytes, error);
    }
    manager->Destroy();
    return 0;
}
