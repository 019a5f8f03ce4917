// Reading and writing scene files: the registry of readers and writers, FbxImporter and
// FbxExporter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fbx_object.h"
#include "fbx_record.h"
#include "fbx_status.h"

class FbxDocument;
class FbxIOSettings;

namespace fbx_assimp {
struct parsed_file;
}

// Called with the import's percentage (0 to 100) as it advances; false asks to stop.
typedef bool (*FbxProgressCallback)(void* args, float percentage, const char* status);

class FbxSceneRenamer {
  public:
    enum ERenamingMode {
        eNone = 0,
        eMAYA_TO_FBX5,
        eMAYA_TO_FBX_MB75,
        eMAYA_TO_FBX_MB70,
        eFBXMB75_TO_FBXMB70,
        eFBX_TO_FBX,
        eMAYA_TO_FBX,
        eFBX_TO_MAYA,
        eLW_TO_FBX,
        eFBX_TO_LW,
        eXSI_TO_FBX,
        eFBX_TO_XSI,
        eMAX_TO_FBX,
        eFBX_TO_MAX,
        eMB_TO_FBX,
        eFBX_TO_MB,
        eDAE_TO_FBX,
        eFBX_TO_DAE
    };
};

// The built-in readers and writers, by id (their position) and description.
class FbxIOPluginRegistry {
  public:
    enum reader_id {
        fbx_binary_reader = 0,
        fbx_ascii_reader,
        collada_reader,
        obj_reader,
        max3ds_reader,
        dxf_reader
    };
    enum writer_id {
        fbx_binary_writer = 0,
        fbx_ascii_writer,
        collada_writer,
        fbx6_binary_writer,
        fbx6_ascii_writer,
        obj_writer,
        dxf_writer
    };

    int GetReaderFormatCount() const;
    const char* GetReaderFormatDescription(int id) const;
    const char* GetReaderFormatExtension(int id) const;
    int FindReaderIDByDescription(const char* description) const;
    int FindReaderIDByExtension(const char* extension) const;
    bool ReaderIsFBX(int id) const { return id == fbx_binary_reader || id == fbx_ascii_reader; }
    // The reader for a file, judged by its content, and by its extension where the content
    // says nothing (other formats than FBX only); false when no reader recognises it.
    bool DetectReaderFileFormat(const char* path, int& id) const;

    int GetWriterFormatCount() const;
    const char* GetWriterFormatDescription(int id) const;
    const char* GetWriterFormatExtension(int id) const;
    int FindWriterIDByDescription(const char* description) const;
    int FindWriterIDByExtension(const char* extension) const;
    int GetNativeWriterFormat() const { return fbx_binary_writer; }
    bool WriterIsFBX(int id) const;

    // The reader judged from a file's first bytes, -1 when none recognises them.
    // `file_size` is the whole file's (0: the bytes are the whole file).
    static int detect_content(const unsigned char* data, size_t size, size_t file_size = 0);
};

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

class FbxExporter : public FbxObject {
    FBX_OBJECT_CLASS(FbxExporter, FbxObject)
  public:
    // "FBX201300" (FBX 7.3 files); any other version is refused.
    bool SetFileExportVersion(FbxString version,
                              FbxSceneRenamer::ERenamingMode mode = FbxSceneRenamer::eNone);
    // Chooses the writer (-1: the native one) and checks that the file can be created.
    bool Initialize(const char* file_name, int writer_id = -1, FbxIOSettings* settings = nullptr);
    bool Export(FbxDocument* document, bool non_blocking = false);
    FbxStatus& GetStatus() { return status_; }

  protected:
    FbxExporter(FbxManager* manager, const char* name) : FbxObject(manager, name) {}

  private:
    FbxStatus status_;
    std::string file_name_;
    int writer_ = -1;
    FbxIOSettings* settings_ = nullptr;
    bool initialized_ = false;
};
