// io/: FbxImporter and FbxExporter, which choose a reader or writer and run it.
// May include every room of the FBX layer.
//
// FbxImporter: opens a scene file with the reader its content calls for and fills a scene.
#pragma once

#include <memory>
#include <string>

#include "objects/object.h"
#include "objects/status.h"
#include "records/record.h"

class FbxDocument;
class FbxIOSettings;

namespace fbx_assimp {
struct parsed_file;
}

// Called with the import's percentage (0 to 100) as it advances; false asks to stop.
typedef bool (*FbxProgressCallback)(void* args, float percentage, const char* status);

class FbxImporter : public FbxObject {
    FBX_OBJECT_CLASS(FbxImporter, FbxObject)
  public:
    // Opens and parses the file with the given reader (-1: judged by content). False,
    // with the reason in the status, when the file cannot be read.
    bool Initialize(const char* file_name, int reader_id = -1, FbxIOSettings* settings = nullptr);
    // Fills the scene (a document) from the file Initialize read; blocking. A file is
    // imported once: a second Import needs a new Initialize.
    bool Import(FbxDocument* document, bool non_blocking = false);
    FbxStatus& GetStatus() { return status_; }
    const char* GetFileName() const { return file_name_.c_str(); }
    void SetProgressCallback(FbxProgressCallback callback, void* args = nullptr) {
        callback_ = callback;
        callback_args_ = args;
    }
    void GetFileVersion(int& major, int& minor, int& revision) const;
    bool IsFBX() const { return document_.version >= 6000; }

  protected:
    FbxImporter(FbxManager* manager, const char* name) : FbxObject(manager, name) {}

  private:
    FbxStatus status_;
    std::string file_name_;
    fbx_io::document document_;
    // The parsed file of a reader other than FBX's.
    std::shared_ptr<fbx_assimp::parsed_file> foreign_;
    bool initialized_ = false;
    FbxProgressCallback callback_ = nullptr;
    void* callback_args_ = nullptr;
};
