// The percentage file of trimbatch: one "name:percent%" line per body, read into a map.
#pragma once

#include <string>
#include <vector>

#include "batch_settings.h"

// Appends the pieces of `text` between occurrences of `delimiter` (not empty) to `pieces`.
// Empty pieces before and between delimiters are kept; a trailing delimiter adds none, and an
// empty text adds nothing. `pieces` is not cleared first.
void split_string(const std::string& text, std::vector<std::string>& pieces, const std::string& delimiter);

// The most bytes a percentage file may hold.
inline constexpr size_t max_percentage_file_bytes = 16u << 20;
// The most unreadable lines that get a warning line of their own; one more line counts the rest.
inline constexpr size_t max_line_warnings = 100;

// Adds an entry for every usable line of the file ("Body:25%"; the first line for a name wins)
// to `percentages`. A carriage return that ends a line is dropped first. False when the file
// cannot be opened or holds more than max_percentage_file_bytes (then nothing is added);
// unusable lines (but empty ones) and a read that fails midway each add a line to `warnings`.
bool load_percentage_from_file(const std::string& file_name, percentage_map& percentages,
                               std::vector<std::string>* warnings = nullptr);
