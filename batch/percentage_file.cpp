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

// Reads one line into the map when it is usable; see load_percentage_from_file.
void read_percentage_line(const std::string& line, percentage_map& percentages) {
    if (line.empty() || line.find(':') == std::string::npos) return;
    std::vector<std::string> pieces;
    split_string(line, pieces, ":");
    if (pieces.size() < 2) return;
    const std::string& name = pieces[0];
    std::string value = pieces[1];
    if (value.empty() || value.back() != '%') return;
    value.pop_back();
    const double number = std::strtod(value.c_str(), nullptr);
    if (number == 0.0) return;
    percentages.emplace(name, static_cast<float>(number)); // keeps an existing entry
}

} // namespace

bool load_percentage_from_file(const std::string& file_name, percentage_map& percentages) {
    std::ifstream file(file_name);
    if (!file.is_open()) return false;
    std::string line;
    while (std::getline(file, line)) {
        // Files written with CR LF line ends: only the carriage return right before the line
        // feed (or at the very end of the file) goes; any other stays part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        read_percentage_line(line, percentages);
    }
    return true;
}
