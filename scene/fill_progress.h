// Progress of the body's fill passes: status text first, a report at every 10000th item,
// 100 at the end. The command-line build's reporter is empty, so these compile away there.
#pragma once

#include <cstdint>

#include "progress.h"

namespace quorin {

inline void report_item(int item, int count) {
    if (item % 10000 == 0)
        set_progress(static_cast<int>(static_cast<std::int64_t>(item) * 100 / count));
}

} // namespace quorin
