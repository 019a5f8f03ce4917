// Win32 file filters as FLTK's file chooser reads them.
#include "file_filter.h"

#include <cstring>

namespace win32 {

namespace {

// Menu texts: '/' opens a submenu and '\' escapes it; '|' and a tab split the entry, so they
// become spaces.
std::string menu_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '/' || c == '\\') out += '\\';
        out += c == '|' || c == '\t' ? ' ' : c;
    }
    return out;
}

} // namespace

std::vector<file_filter> parse_filter(const char* filter) {
    std::vector<file_filter> out;
    if (!filter) return out;
    while (*filter) {
        const char* description = filter;
        const char* patterns = description + std::strlen(description) + 1;
        if (!*patterns) break;
        out.push_back({description, patterns});
        filter = patterns + std::strlen(patterns) + 1;
    }
    return out;
}

std::string fltk_pattern(const std::string& patterns) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : patterns + ";") {
        if (c != ';') {
            if (c != ' ' || !part.empty()) part += c;
            continue;
        }
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    if (parts.empty()) return "*";
    if (parts.size() == 1) return parts[0];
    std::string out = "{";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out + "}";
}

std::string fltk_filter(const std::vector<file_filter>& filters) {
    std::string out;
    for (const file_filter& f : filters) {
        std::string text = f.description;
        const std::string own = "(" + f.patterns + ")";
        const std::size_t at = text.rfind(own);
        if (at != std::string::npos && at + own.size() == text.size()) text.erase(at);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        // FLTK takes the pattern from the first '(' on: none may come before it.
        for (char& c : text)
            if (c == '(' || c == ')') c = c == '(' ? '[' : ']';
        if (!out.empty()) out += '\t';
        out += menu_text(text) + (text.empty() ? "(" : " (") + fltk_pattern(f.patterns) + ")";
    }
    return out;
}

} // namespace win32
