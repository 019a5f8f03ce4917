// Build-time generator of the OpenGL entry-point table: reads the Khronos core-profile header
// (GL/glcorearb.h) and the list of extensions to carry, and writes the table's record, its
// slot names, its blocks and the function that fills it.
//
//   make_gl_function_table HEADER EXTENSION_LIST OUT_HEADER OUT_SOURCE
//
// Slot order: the core commands of OpenGL 1.0 to 4.6 in the header's order, then the listed
// extensions grouped ARB, KHR, then the other vendors alphabetically, ASCII order within a
// group, each extension's commands in the header's order; a command already in the table is
// not repeated. Every listed extension must be in the header.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct feature {
    std::string name; // GL_VERSION_1_0, GL_ARB_sparse_buffer, ...
    std::vector<std::string> commands;
};

struct block {
    std::string title;
    int first = 0;
    int count = 0;
};

struct extension_range {
    std::string name;
    int first = 0;
    int count = 0;
};

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The features of the header, in its order. A feature opens at "#ifndef GL_X" followed by
// "#define GL_X 1"; its commands are the "GLAPI ... APIENTRY glName (" lines.
bool read_header(const std::string& path, std::vector<feature>& features, std::set<std::string>& typedefs) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line, pending;
    while (std::getline(in, line)) {
        line = trim(line);
        if (starts_with(line, "#ifndef GL_")) {
            pending = trim(line.substr(8));
            continue;
        }
        if (!pending.empty() && line == "#define " + pending + " 1") features.push_back({pending, {}});
        pending.clear();
        if (starts_with(line, "typedef ")) {
            size_t p = line.find("APIENTRYP PFNGL");
            if (p != std::string::npos) {
                size_t b = p + 10, e = line.find(')', b);
                if (e != std::string::npos) typedefs.insert(line.substr(b, e - b));
            }
            continue;
        }
        if (!starts_with(line, "GLAPI ")) continue;
        size_t p = line.find("APIENTRY gl");
        if (p == std::string::npos || features.empty()) continue;
        size_t b = p + 9, e = line.find_first_of(" (", b);
        if (e == std::string::npos) continue;
        features.back().commands.push_back(line.substr(b, e - b));
    }
    return true;
}

bool read_list(const std::string& path, std::vector<std::string>& names) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return true;
}

// "ARB" of "GL_ARB_sparse_buffer".
std::string vendor_of(const std::string& extension) {
    size_t e = extension.find('_', 3);
    return extension.substr(3, e == std::string::npos ? std::string::npos : e - 3);
}

// ARB first, then KHR, then the other vendors in alphabetical order.
int vendor_rank(const std::string& vendor) {
    return vendor == "ARB" ? 0 : vendor == "KHR" ? 1 : 2;
}

bool extension_before(const std::string& a, const std::string& b) {
    std::string va = vendor_of(a), vb = vendor_of(b);
    if (vendor_rank(va) != vendor_rank(vb)) return vendor_rank(va) < vendor_rank(vb);
    if (va != vb) return va < vb;
    return a < b; // ASCII: capitals before small letters
}

// "OpenGL 4.6" of "GL_VERSION_4_6".
std::string version_title(const std::string& feature_name) {
    std::string v = feature_name.substr(11);
    std::replace(v.begin(), v.end(), '_', '.');
    return "OpenGL " + v;
}

std::string typedef_of(const std::string& command) {
    std::string t = "PFN";
    for (char c : command)
        t += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t + "PROC";
}

bool write_if_changed(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::stringstream s;
        s << old.rdbuf();
        if (s.str() == text) return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_gl_function_table HEADER EXTENSION_LIST OUT_HEADER OUT_SOURCE\n");
        return 1;
    }
    std::vector<feature> features;
    std::set<std::string> typedefs;
    if (!read_header(argv[1], features, typedefs)) {
        std::fprintf(stderr, "make_gl_function_table: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> wanted;
    if (!read_list(argv[2], wanted)) {
        std::fprintf(stderr, "make_gl_function_table: cannot read %s\n", argv[2]);
        return 1;
    }
    std::map<std::string, const feature*> by_name;
    for (const feature& f : features)
        by_name[f.name] = &f;
    for (const std::string& w : wanted)
        if (!by_name.count(w)) {
            std::fprintf(stderr, "make_gl_function_table: %s is not in %s\n", w.c_str(), argv[1]);
            return 1;
        }
    std::sort(wanted.begin(), wanted.end(), extension_before);
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    std::vector<std::string> slots;
    std::set<std::string> held;
    std::vector<block> blocks;
    std::vector<extension_range> extensions;
    auto add = [&](const feature& f) {
        int before = static_cast<int>(slots.size());
        for (const std::string& c : f.commands)
            if (held.insert(c).second) slots.push_back(c);
        return static_cast<int>(slots.size()) - before;
    };
    for (const feature& f : features)
        if (starts_with(f.name, "GL_VERSION_")) {
            int first = static_cast<int>(slots.size());
            blocks.push_back({version_title(f.name), first, add(f)});
        }
    const int core_count = static_cast<int>(slots.size());
    for (const std::string& w : wanted) {
        std::string title = vendor_of(w) + " extensions";
        if (blocks.back().title != title) blocks.push_back({title, static_cast<int>(slots.size()), 0});
        int first = static_cast<int>(slots.size());
        int n = add(*by_name[w]);
        extensions.push_back({w, first, n});
        blocks.back().count += n;
    }
    for (const std::string& s : slots)
        if (!typedefs.count(typedef_of(s))) {
            std::fprintf(stderr, "make_gl_function_table: no %s in the header\n", typedef_of(s).c_str());
            return 1;
        }

    // The header's extensions left out, for the record.
    std::ostringstream left_out;
    std::set<std::string> wanted_set(wanted.begin(), wanted.end());
    for (const feature& f : features)
        if (!starts_with(f.name, "GL_VERSION_") && !wanted_set.count(f.name) && !f.commands.empty())
            left_out << "//   " << f.name << " (" << f.commands.size() << ")\n";

    std::ostringstream h;
    h << "// Generated at build time by make_gl_function_table from glcorearb.h; do not edit.\n"
         "// The header's extensions that the table leaves out (commands):\n"
      << left_out.str()
      << "#pragma once\n\n"
         "#include <GL/glcorearb.h>\n\n"
         "#include <cstddef>\n\n"
         "// One slot per OpenGL command, each typed with the command's published prototype.\n"
         "struct gl_function_table {\n";
    for (const std::string& s : slots)
        h << "    " << typedef_of(s) << " " << s << ";\n";
    h << "};\n\n"
      << "constexpr int gl_function_count = " << slots.size() << ";\n"
      << "constexpr int gl_core_function_count = " << core_count << ";\n"
      << "constexpr int gl_function_block_count = " << blocks.size() << ";\n"
      << "constexpr int gl_function_extension_count = " << extensions.size()
      << ";\n\n"
         "// A run of slots: a version's core commands or a vendor's extension commands.\n"
         "struct gl_function_range {\n"
         "    const char* name;\n"
         "    int first;\n"
         "    int count;\n"
         "};\n\n"
         "// The slots' command names, in slot order.\n"
         "extern const char* const gl_function_names[gl_function_count];\n"
         "// Where each slot sits in the record, in slot order.\n"
         "extern const std::size_t gl_function_offsets[gl_function_count];\n"
         "// \"OpenGL 1.0\" .. \"OpenGL 4.6\", \"ARB extensions\", ...\n"
         "extern const gl_function_range gl_function_blocks[gl_function_block_count];\n"
         "// Every extension of the table with the commands it adds.\n"
         "extern const gl_function_range gl_function_extensions[gl_function_extension_count];\n";

    std::ostringstream c;
    c << "// Generated at build time by make_gl_function_table from glcorearb.h; do not edit.\n"
         "#include \"gl_functions.h\"\n\n"
         "const char* const gl_function_names[gl_function_count] = {\n";
    for (const std::string& s : slots)
        c << "    \"" << s << "\",\n";
    c << "};\n\nconst std::size_t gl_function_offsets[gl_function_count] = {\n";
    for (const std::string& s : slots)
        c << "    offsetof(gl_function_table, " << s << "),\n";
    c << "};\n\nconst gl_function_range gl_function_blocks[gl_function_block_count] = {\n";
    for (const block& b : blocks)
        c << "    {\"" << b.title << "\", " << b.first << ", " << b.count << "},\n";
    c << "};\n\nconst gl_function_range gl_function_extensions[gl_function_extension_count] = {\n";
    for (const extension_range& e : extensions)
        c << "    {\"" << e.name << "\", " << e.first << ", " << e.count << "},\n";
    c << "};\n\n"
         "void load_gl_functions(HMODULE module, gl_function_table* table) {\n";
    for (const std::string& s : slots)
        c << "    table->" << s << " = reinterpret_cast<" << typedef_of(s) << ">(load_gl_proc(module, \"" << s
          << "\"));\n";
    c << "}\n";

    if (!write_if_changed(argv[3], h.str()) || !write_if_changed(argv[4], c.str())) {
        std::fprintf(stderr, "make_gl_function_table: cannot write the table\n");
        return 1;
    }
    return 0;
}
