// FbxExporter: writes a scene with one of the seven writers.
#pragma once

#include <string>

#include "objects/fbx_string.h"
#include "objects/object.h"
#include "objects/status.h"

class FbxDocument;
class FbxIOSettings;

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
