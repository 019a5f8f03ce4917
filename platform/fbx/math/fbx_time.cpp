// FbxTime: ticks, time codes and frame rates of the time modes.
#include "math/fbx_time.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// A frame rate as the exact fraction num / den frames per second.
struct rate {
    int64_t num;
    int64_t den;
};

std::atomic<double> custom_frame_rate{30.0};

rate rate_of(FbxTime::EMode mode) {
    switch (mode) {
    case FbxTime::eFrames120:
        return {120, 1};
    case FbxTime::eFrames100:
        return {100, 1};
    case FbxTime::eFrames60:
        return {60, 1};
    case FbxTime::eFrames50:
        return {50, 1};
    case FbxTime::eFrames48:
        return {48, 1};
    case FbxTime::eDefaultMode:
    case FbxTime::eFrames30:
    case FbxTime::eFrames30Drop:
        return {30, 1};
    case FbxTime::eNTSCDropFrame:
    case FbxTime::eNTSCFullFrame:
        return {30000, 1001};
    case FbxTime::ePAL:
        return {25, 1};
    case FbxTime::eFrames24:
        return {24, 1};
    case FbxTime::eFrames1000:
        return {1000, 1};
    case FbxTime::eFilmFullFrame:
        return {24000, 1001};
    case FbxTime::eFrames96:
        return {96, 1};
    case FbxTime::eFrames72:
        return {72, 1};
    case FbxTime::eFrames59dot94:
        return {60000, 1001};
    case FbxTime::eFrames119dot88:
        return {120000, 1001};
    case FbxTime::eCustom:
    case FbxTime::eModesCount:
        break;
    }
    // The custom rate in thousandths of a frame per second.
    return {static_cast<int64_t>(std::llround(custom_frame_rate.load() * 1000.0)), 1000};
}

int64_t saturate(__int128 v) {
    if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// num / den rounded to the nearest integer, halves away from zero; den > 0.
__int128 div_round(__int128 num, __int128 den) {
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// num / den rounded towards minus infinity; den > 0.
__int128 div_floor(__int128 num, __int128 den) {
    __int128 q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
}

// The tick of half-frame number `halves` (two per frame): the nearest tick.
__int128 ticks_of_halves(__int128 halves, rate r) {
    return div_round(halves * FbxTime::kTicksPerSecond * r.den, __int128(2) * r.num);
}

bool is_drop_frame(FbxTime::EMode mode) {
    return mode == FbxTime::eFrames30Drop || mode == FbxTime::eNTSCDropFrame;
}

} // namespace

void FbxTime::SetTime(int hours, int minutes, int seconds, int frames, int fields, EMode mode) {
    const rate r = rate_of(mode);
    const __int128 total_seconds = __int128(hours) * 3600 + __int128(minutes) * 60 + seconds;
    if (is_drop_frame(mode)) {
        // Drop-frame time code counts 30 frames a second and skips the labels 0 and 1 at
        // the start of every minute that is not a multiple of ten.
        const __int128 total_minutes = __int128(hours) * 60 + minutes;
        const __int128 frame = total_seconds * 30 + frames - 2 * (total_minutes - total_minutes / 10);
        mTime = saturate(ticks_of_halves(frame * 2 + fields, r));
        return;
    }
    if (r.num <= 0) { // no usable custom rate: whole seconds only
        mTime = saturate(total_seconds * kTicksPerSecond);
        return;
    }
    // Whole seconds are exact; the frames are counted within them.
    const __int128 halves = (__int128(frames) * 2 + fields);
    mTime = saturate(total_seconds * kTicksPerSecond + ticks_of_halves(halves, r));
}

double FbxTime::GetSecondDouble() const {
    return static_cast<double>(mTime) / static_cast<double>(kTicksPerSecond);
}

void FbxTime::SetSecondDouble(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    if (std::isnan(ticks)) {
        mTime = 0;
    } else if (ticks >= 9.2233720368547758e18) {
        mTime = std::numeric_limits<int64_t>::max();
    } else if (ticks <= -9.2233720368547758e18) {
        mTime = std::numeric_limits<int64_t>::min();
    } else {
        mTime = static_cast<int64_t>(ticks);
    }
}

FbxLongLong FbxTime::GetFrameCount(EMode mode) const {
    const rate r = rate_of(mode);
    if (r.num <= 0) return 0;
    // Frame n starts at the tick nearest to n / rate seconds; find the last start <= mTime.
    __int128 n = div_floor(__int128(mTime) * r.num, __int128(kTicksPerSecond) * r.den);
    while (ticks_of_halves((n + 1) * 2, r) <= mTime)
        ++n;
    while (ticks_of_halves(n * 2, r) > mTime)
        --n;
    return saturate(n);
}

double FbxTime::GetFrameRate(EMode mode) {
    const rate r = rate_of(mode);
    return static_cast<double>(r.num) / static_cast<double>(r.den);
}

void FbxTime::SetCustomFrameRate(double frames_per_second) {
    if (std::isfinite(frames_per_second) && frames_per_second > 0.0 && frames_per_second < 1e9)
        custom_frame_rate.store(frames_per_second);
}

FbxTime FbxTime::operator+(const FbxTime& o) const {
    return FbxTime(saturate(__int128(mTime) + o.mTime));
}

FbxTime FbxTime::operator-(const FbxTime& o) const {
    return FbxTime(saturate(__int128(mTime) - o.mTime));
}

FbxTime FbxTime::operator*(int n) const {
    return FbxTime(saturate(__int128(mTime) * n));
}
