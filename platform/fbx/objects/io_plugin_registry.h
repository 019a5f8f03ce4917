// The registry of the built-in readers and writers: their ids, descriptions and extensions,
// and which reader a file's content calls for.
#pragma once

#include <cstddef>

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
