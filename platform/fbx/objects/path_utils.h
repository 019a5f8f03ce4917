// File paths as the SDK dialect handles them: folder and file names, joining and cleaning,
// and the program's own folder. Both '/' and '\' separate, since scene files written on
// other systems store texture paths with either; results use '/'.
#pragma once

#include "objects/fbx_string.h"

class FbxPathUtils {
  public:
    // The path made absolute against the current directory, then cleaned.
    static FbxString Resolve(const char* path);
    // Everything before the last separator: "/a/b.png" -> "/a", "/b.png" -> "/", "b.png" -> "".
    static FbxString GetFolderName(const char* path);
    // Everything after the last separator, with or without the last extension.
    static FbxString GetFileName(const char* path, bool with_extension = true);
    // `root` and `path` joined by a separator (`path` alone when `root` is empty), cleaned
    // when asked.
    static FbxString Bind(const char* root, const char* path, bool clean = true);
    // Separators as '/', no empty or "." parts, "x/.." taken out, no trailing separator.
    static FbxString Clean(const char* path);
    static bool IsRelative(const char* path);
};

// The folder of the running program's file, without a trailing separator; empty when the
// system does not tell.
FbxString FbxGetApplicationDirectory();
