// libFuzzer entry: any bytes must read to a tree or a failure, and a tree must write and
// read back.
#include "records/record.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fbx_io::read_limits limits;
    limits.max_array_bytes = 64u << 20;
    limits.max_total_array_bytes = 256u << 20;
    fbx_io::document doc;
    std::string error;
    if (!fbx_io::read_document(data, size, doc, error, limits)) return 0;
    for (fbx_io::encoding enc : {fbx_io::encoding::binary, fbx_io::encoding::ascii}) {
        std::string bytes;
        if (!fbx_io::write_document(doc, enc, doc.version, bytes, error)) continue;
        fbx_io::document again;
        if (!fbx_io::read_document(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), again,
                                   error, limits))
            std::abort(); // our own output must read back
    }
    return 0;
}
