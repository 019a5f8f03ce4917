// FbxExporter: writes a scene with one of the registry's writers.
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/format_writers.h"
#include "io/exporter.h"
#include "objects/io_plugin_registry.h"
#include "objects/manager.h"
#include "objects/scene.h"
#include "scene_io/scene_io.h"

// Checks the target path, then turns a scene into a file through the chosen writer. Initialize
// must succeed first: it records the name, writer and settings that Export reads, and sets
// initialized_ only at its end. Collada, OBJ and DXF go straight from scene to file, while the FBX
// writers first build a record tree and then encode it. Failures of either call are reported
// through status_.
FBX_OBJECT_CLASS_ID(FbxExporter, FbxObject)

bool FbxExporter::SetFileExportVersion(FbxString version, FbxSceneRenamer::ERenamingMode) {
    // Nothing is stored: the version number Export writes follows from the writer alone.
    return version == "FBX201300";
}

// The folder of the file must exist and be writable, and the file must not be a folder.
static bool can_create(const std::string& path, std::string& reason) {
    struct stat st;
    // A failing stat is fine here, since the file may not exist yet.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        reason = path + " is a folder";
        return false;
    }
    size_t slash = path.find_last_of('/');
    // "a.fbx" gives ".", "/a.fbx" gives "/" and "out/a.fbx" gives "out".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = "The folder " + folder + " does not exist";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        reason = "The folder " + folder + " is not writable";
        return false;
    }
    return true;
}

bool FbxExporter::Initialize(const char* file_name, int writer_id, FbxIOSettings* settings) {
    status_.Clear();
    // Cleared before any check, so a failed second Initialize cannot leave Export running on the
    // earlier setup.
    initialized_ = false;
    file_name_ = file_name ? file_name : "";
    // Only the pointer is kept, so the settings must live until Export has read them; changes made
    // in between take effect.
    settings_ = settings;
    FbxIOPluginRegistry* registry = GetFbxManager()->GetIOPluginRegistry();
    // Any id out of range, not just -1, falls back to the native writer without an error.
    if (writer_id < 0 || writer_id >= registry->GetWriterFormatCount())
        writer_id = registry->GetNativeWriterFormat();
    writer_ = writer_id;
    if (file_name_.empty()) {
        status_.SetCode(FbxStatus::eInvalidParameter, "No file name given");
        return false;
    }
    std::string reason;
    if (!can_create(file_name_, reason)) {
        status_.SetCode(FbxStatus::eFailure, reason.c_str());
        return false;
    }
    initialized_ = true;
    return true;
}

bool FbxExporter::Export(FbxDocument* document, bool) {
    FbxScene* scene = FbxCast<FbxScene>(document);
    if (!initialized_ || !scene) {
        status_.SetCode(FbxStatus::eFailure,
                        initialized_ ? "No scene to export" : "The exporter was not initialized");
        return false;
    }
    fbx_scene_io::write_options options;
    options.file_name = file_name_;
    // Without settings the defaults of write_options apply.
    if (settings_) {
        options.materials = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|Material", true);
        options.textures = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|Texture", true);
        options.embed_media = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|EMBEDDED", false);
        options.shapes = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|Shape", true);
        options.animation = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|Animation", true);
        options.global_settings = settings_->GetBoolProp("Export|AdvOptGrp|Fbx|Global_Settings", true);
    }
    // These writers receive neither the options nor the settings, so the switches read above
    // affect only the FBX writers.
    switch (writer_) {
    case FbxIOPluginRegistry::collada_writer:
        return fbx_format_writers::write_collada(*scene, file_name_, status_);
    case FbxIOPluginRegistry::obj_writer:
        return fbx_format_writers::write_obj(*scene, file_name_, status_);
    case FbxIOPluginRegistry::dxf_writer:
        return fbx_format_writers::write_dxf(*scene, file_name_, status_);
    default:
        break;
    }
    const bool v6 = writer_ == FbxIOPluginRegistry::fbx6_binary_writer ||
                    writer_ == FbxIOPluginRegistry::fbx6_ascii_writer;
    fbx_io::document doc;
    // The whole tree is built before the target is touched, so a scene that cannot be converted
    // leaves an existing file as it was.
    if (!(v6 ? fbx_scene_io::write_scene_v6(*scene, options, doc, status_)
             : fbx_scene_io::write_scene(*scene, options, doc, status_)))
        return false;
    // Every writer that is not one of the two ASCII ones ends up binary here.
    fbx_io::encoding enc =
        writer_ == FbxIOPluginRegistry::fbx_ascii_writer || writer_ == FbxIOPluginRegistry::fbx6_ascii_writer
            ? fbx_io::encoding::ascii
            : fbx_io::encoding::binary;
    std::string error;
    if (!fbx_io::write_document_file(doc, enc, v6 ? 6100 : 7300, file_name_, error)) {
        status_.SetCode(FbxStatus::eFailure, error.c_str());
        return false;
    }
    return true;
}
