// Inside the layer: a Win32 file filter (pairs of description and patterns) as FLTK's file
// chooser takes it.
#pragma once

#include <string>
#include <vector>

namespace win32 {

struct file_filter {
    std::string description; // as the Win32 pair gives it
    std::string patterns;    // "*.fbx;*.dae"
};

// The pairs of a double-zero-terminated filter; null gives none. A description without its
// patterns ends the list.
std::vector<file_filter> parse_filter(const char* filter);
// One pattern for FLTK's matcher (case-insensitive): "*.fbx;*.dae" becomes "{*.fbx,*.dae}".
std::string fltk_pattern(const std::string& patterns);
// The chooser's filter text: one entry a pair, separated by tabs, each its description with
// the FLTK pattern in its last parentheses (FLTK reads the pattern from there). A description
// whose parentheses already name its patterns keeps its other words.
std::string fltk_filter(const std::vector<file_filter>& filters);

} // namespace win32
