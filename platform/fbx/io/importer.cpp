// FbxImporter: opens a file with the chosen reader and fills a scene from it.
#include <string>

#include "formats/assimp_reader.h"
#include "io/importer.h"
#include "objects/io_plugin_registry.h"
#include "objects/manager.h"
#include "objects/scene.h"
#include "records/file_places.h"
#include "scene_io/scene_io.h"

// Reads a file in two steps: Initialize picks a reader and parses the file into memory, and Import
// converts the result into a scene. FBX content is held in document_, that of other formats in
// foreign_, and Import tells them apart by whether foreign_ is set. Import releases both and
// clears initialized_, so each import needs its own Initialize.
FBX_OBJECT_CLASS_ID(FbxImporter, FbxObject)

bool FbxImporter::Initialize(const char* file_name, int reader_id, FbxIOSettings*) {
    status_.Clear();
    initialized_ = false;
    foreign_.reset();
    document_ = fbx_io::document();
    // IsFBX and GetFileVersion read this field, so 0 makes them report no FBX file until one has
    // been parsed.
    document_.version = 0;
    file_name_ = file_name ? file_name : "";
    if (file_name_.empty()) {
        status_.SetCode(FbxStatus::eInvalidParameter, "No file name given");
        return false;
    }
    // Devices, pipes and folders are refused before any reader opens them: reading them
    // could block or never end.
    std::string refused;
    if (!fbx_io::check_input_file(file_name_, refused)) {
        std::string reason = file_name_ + ": " + refused;
        status_.SetCode(FbxStatus::eInvalidFile, reason.c_str());
        return false;
    }
    FbxIOPluginRegistry* registry = GetFbxManager()->GetIOPluginRegistry();
    // Detection runs only for a negative id. Content it does not recognise goes to the FBX reader,
    // so the caller gets that parser's reason for the failure.
    if (reader_id < 0 && !registry->DetectReaderFileFormat(file_name_.c_str(), reader_id))
        reader_id = registry->FindReaderIDByDescription("FBX binary (*.fbx)");
    if (reader_id < 0 || reader_id >= registry->GetReaderFormatCount()) {
        status_.SetCode(FbxStatus::eInvalidParameter, "Unknown reader id");
        return false;
    }
    if (!registry->ReaderIsFBX(reader_id)) {
        foreign_ =
            fbx_assimp::open_file(file_name_, registry->GetReaderFormatDescription(reader_id), status_);
        initialized_ = foreign_ != nullptr;
        return initialized_;
    }
    // Both FBX readers take either encoding: the record tree knows it from the content.
    std::string error;
    if (!fbx_io::read_document_file(file_name_, document_, error)) {
        std::string reason = file_name_ + ": " + error;
        status_.SetCode(FbxStatus::eInvalidFile, reason.c_str());
        // Drops whatever was parsed before the error, along with its version.
        document_ = fbx_io::document();
        document_.version = 0;
        return false;
    }
    initialized_ = true;
    return true;
}

bool FbxImporter::Import(FbxDocument* document, bool) {
    FbxScene* scene = FbxCast<FbxScene>(document);
    if (!initialized_) {
        status_.SetCode(FbxStatus::eFailure, "The importer was not initialized");
        return false;
    }
    // Returning here leaves initialized_ set, so the caller can try again with a valid scene
    // without reading the file anew.
    if (!scene) {
        status_.SetCode(FbxStatus::eInvalidParameter, "No scene to import into");
        return false;
    }
    status_.Clear();
    fbx_scene_io::progress report = [this](float percentage) {
        if (callback_) callback_(callback_args_, percentage, "Importing");
    };
    report(0.0f);
    bool ok = foreign_ ? fbx_assimp::read_scene(*foreign_, *scene, status_, report)
                       : fbx_scene_io::read_scene(document_, *scene, status_, report);
    foreign_.reset();
    // A failed import neither names its source in the scene nor reports 100 percent.
    if (ok) {
        scene->source_file_name = file_name_;
        report(100.0f);
    }
    // The record tree is not needed any more; a file is imported once.
    uint32_t version = document_.version;
    // Frees the tree but carries the version over, so IsFBX and GetFileVersion still answer after
    // the import.
    document_ = fbx_io::document();
    document_.version = version;
    // Also cleared after a failed import, whose data is already gone.
    initialized_ = false;
    return ok;
}

void FbxImporter::GetFileVersion(int& major, int& minor, int& revision) const {
    // 7300 gives 7 and 3, and 6100 gives 6 and 1; the last two digits are dropped.
    major = static_cast<int>(document_.version / 1000);
    minor = static_cast<int>(document_.version % 1000 / 100);
    revision = 0;
}
