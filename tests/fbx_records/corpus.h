// Real FBX files the tests read in place, and the few that are broken on purpose.
#pragma once

#include <string>
#include <vector>

namespace fbx_test {

struct corpus_file {
    std::string path;
    std::string name;   // file name only
    std::string broken; // why reading must fail; empty for a good file
};

// Every *.fbx (any case) under the two model folders, sorted; empty when neither exists.
std::vector<corpus_file> corpus_files();
// One file of the shared models by name; empty path when absent.
std::string shared_model(const std::string& name);

std::string read_bytes(const std::string& path);

} // namespace fbx_test
