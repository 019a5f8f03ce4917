// The percentage file of trimbatch: one "name:percent%" line per body, read into a map.
#pragma once

#include <string>
#include <vector>

#include "batch_settings.h"

// Appends the pieces of `text` between occurrences of `delimiter` (not empty) to `pieces`.
// Empty pieces before and between delimiters are kept; a trailing delimiter adds none, and an
// empty text adds nothing. `pieces` is not cleared first.
void split_string(const std::string& text, std::vector<std::string>& pieces, const std::string& delimiter);

// Adds an entry for every usable line of the file ("Body:25%"; the first line for a name wins)
// to `percentages`. A carriage return that ends a line is dropped first. False only when the
// file cannot be opened; unusable lines are skipped silently.
bool load_percentage_from_file(const std::string& file_name, percentage_map& percentages);
