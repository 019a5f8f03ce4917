// Reading the percentage file: lines split at their colons, the second piece a number and '%'.
#include "percentage_file.h"

#include <cstdlib>
#include <fstream>

void split_string(const std::string& text, std::vector<std::string>& pieces, const std::string& delimiter) {
    std::string::size_type last = 0;
    std::string::size_type found = text.find(delimiter, 0);
    while (found != std::string::npos) {
        pieces.push_back(text.substr(last, found - last));
        last = found + delimiter.size();
        found = text.find(delimiter, last);
    }
    if (last < text.size()) pieces.push_back(text.substr(last));
}

namespace {

// Reads one line into the map when it is usable (empty lines count as usable: they say
// nothing); see load_percentage_from_file.
bool read_percentage_line(const std::string& line, percentage_map& percentages) {
    if (line.empty()) return true;
    if (line.find(':') == std::string::npos) return false;
    std::vector<std::string> pieces;
    split_string(line, pieces, ":");
    if (pieces.size() < 2) return false;
    const std::string& name = pieces[0];
    std::string value = pieces[1];
    if (value.empty() || value.back() != '%') return false;
    value.pop_back();
    const double number = std::strtod(value.c_str(), nullptr);
    if (number == 0.0) return false;
    percentages.emplace(name, static_cast<float>(number)); // keeps an existing entry
    return true;
}

// The line as a warning shows it: at most 60 bytes, bytes that are not printable as '?'.
std::string shown(const std::string& line) {
    std::string out = line.substr(0, 60);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return line.size() > 60 ? out + "..." : out;
}

} // namespace

bool load_percentage_from_file(const std::string& file_name, percentage_map& percentages,
                               std::vector<std::string>* warnings) {
    std::ifstream file(file_name, std::ios::binary);
    if (!file.is_open()) return false;
    // The whole file first, never more than the limit: a device or pipe may not end.
    std::string text;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        if (text.size() + static_cast<size_t>(file.gcount()) > max_percentage_file_bytes) {
            if (warnings)
                warnings->push_back(file_name + " holds more than " + std::to_string(max_percentage_file_bytes) +
                                    " bytes");
            return false;
        }
        text.append(buffer, static_cast<size_t>(file.gcount()));
        if (!file) break;
    }
    if (file.bad() || !file.eof()) {
        if (warnings) warnings->push_back("Config file " + file_name + " could not be read to its end");
    }
    size_t line_number = 0, unread = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // Files written with CR LF line ends: only the carriage return right before the line
        // feed (or at the very end of the file) goes; any other stays part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (read_percentage_line(line, percentages)) continue;
        if (warnings && ++unread <= max_line_warnings)
            warnings->push_back("Config file line " + std::to_string(line_number) + " cannot be read: " +
                                shown(line));
    }
    if (warnings && unread > max_line_warnings)
        warnings->push_back(std::to_string(unread - max_line_warnings) + " more config file line(s) cannot be read");
    return true;
}
