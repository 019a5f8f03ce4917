// Bytes of heap in use, counted by this binary's replacements of the global operator new/delete.
#pragma once

#include <cstddef>

namespace heap_counter {
std::size_t in_use();
std::size_t peak();
// Starts a new peak measurement at the current use.
void reset_peak();
} // namespace heap_counter
