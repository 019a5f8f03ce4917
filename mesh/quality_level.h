// Maps a quality percentage to a collapse level: 100 is level 0 (full), 0 is the last level.
#pragma once

#include <climits>
#include <cmath>

namespace one_x_mesh {

// (1 - percent * 0.01) * records + 0.5 in single precision, truncated toward zero. A NaN gives
// level 0 and a value beyond the int range is clamped before the conversion.
inline int level_of_percent(float percent, int record_count) {
    float level = (1.0f - percent * 0.01f) * static_cast<float>(record_count) + 0.5f;
    if (std::isnan(level)) return 0;
    if (level >= 2147483648.0f) return INT_MAX;
    if (level <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(level);
}

} // namespace one_x_mesh
