// Time of the FBX layer: a signed count of ticks (46,186,158,000 per second), the time
// modes of a scene's global settings and time spans.
#pragma once

#include <cstdint>

#include "math/vector.h"

class FbxTime {
  public:
    static constexpr FbxLongLong kTicksPerSecond = 46186158000LL;

    // The values are those of the "TimeMode" property of an FBX file's GlobalSettings.
    enum EMode {
        eDefaultMode = 0, // 30 frames per second
        eFrames120 = 1,
        eFrames100 = 2,
        eFrames60 = 3,
        eFrames50 = 4,
        eFrames48 = 5,
        eFrames30 = 6,
        eFrames30Drop = 7,  // 30 frames per second, drop-frame time code
        eNTSCDropFrame = 8, // 29.97 (30000/1001), drop-frame time code
        eNTSCFullFrame = 9, // 29.97 (30000/1001)
        ePAL = 10,          // 25
        eFrames24 = 11,
        eFrames1000 = 12,
        eFilmFullFrame = 13, // 23.976 (24000/1001)
        eCustom = 14,        // the custom frame rate, see SetCustomFrameRate
        eFrames96 = 15,
        eFrames72 = 16,
        eFrames59dot94 = 17,  // 60000/1001
        eFrames119dot88 = 18, // 120000/1001
        eModesCount = 19
    };

    constexpr FbxTime(FbxLongLong ticks = 0) : mTime(ticks) {} // NOLINT: ticks convert

    FbxLongLong Get() const { return mTime; }
    void Set(FbxLongLong ticks) { mTime = ticks; }

    // Sets the time from a time code: hours, minutes, seconds, frames and fields (half
    // frames) in the given mode. In the drop-frame modes frames 0 and 1 of every minute but
    // each tenth do not exist, as drop-frame time code counts.
    void SetTime(int hours, int minutes, int seconds, int frames = 0, int fields = 0,
                 EMode mode = eDefaultMode);
    double GetSecondDouble() const;
    void SetSecondDouble(double seconds); // rounded to the nearest tick
    // Whole frames elapsed since time 0 in the mode (rounded towards minus infinity).
    FbxLongLong GetFrameCount(EMode mode = eDefaultMode) const;

    static double GetFrameRate(EMode mode);
    // The rate of eCustom (the global settings' "CustomFrameRate"); ignored unless positive
    // and finite. Process-wide, 30 until set.
    static void SetCustomFrameRate(double frames_per_second);

    // Arithmetic saturates at the largest and smallest tick values, so the infinite time
    // stays infinite.
    FbxTime operator+(const FbxTime& o) const;
    FbxTime operator-(const FbxTime& o) const;
    FbxTime operator*(int n) const;
    FbxTime& operator+=(const FbxTime& o) { return *this = *this + o; }
    FbxTime& operator-=(const FbxTime& o) { return *this = *this - o; }

    friend bool operator==(const FbxTime& a, const FbxTime& b) { return a.mTime == b.mTime; }
    friend bool operator!=(const FbxTime& a, const FbxTime& b) { return a.mTime != b.mTime; }
    friend bool operator<(const FbxTime& a, const FbxTime& b) { return a.mTime < b.mTime; }
    friend bool operator>(const FbxTime& a, const FbxTime& b) { return a.mTime > b.mTime; }
    friend bool operator<=(const FbxTime& a, const FbxTime& b) { return a.mTime <= b.mTime; }
    friend bool operator>=(const FbxTime& a, const FbxTime& b) { return a.mTime >= b.mTime; }

  private:
    FbxLongLong mTime;
};

inline constexpr FbxTime FBXSDK_TIME_INFINITE{INT64_MAX};
inline constexpr FbxTime FBXSDK_TIME_MINUS_INFINITE{INT64_MIN};
inline constexpr FbxTime FBXSDK_TIME_ZERO{0};

// A span of time from start to stop.
class FbxTimeSpan {
  public:
    FbxTimeSpan() = default;
    FbxTimeSpan(FbxTime start, FbxTime stop) : mStart(start), mStop(stop) {}

    void Set(FbxTime start, FbxTime stop) {
        mStart = start;
        mStop = stop;
    }
    void SetStart(FbxTime start) { mStart = start; }
    void SetStop(FbxTime stop) { mStop = stop; }
    FbxTime GetStart() const { return mStart; }
    FbxTime GetStop() const { return mStop; }
    FbxTime GetDuration() const { return mStop - mStart; }

  private:
    FbxTime mStart;
    FbxTime mStop;
};
