// FbxTime: time codes in every mode, drop-frame counting, frame counts and arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "math/fbx_time.h"

namespace {

// Ticks in one second. It divides evenly by 24, 25, 30, 48 and 1000, so a frame at those rates is
// a whole number of ticks. At 72, 96 and the rates over 1001 it does not, and the frame length has
// to be rounded.
constexpr int64_t kSecond = 46186158000LL;

struct ModeCase {
    FbxTime::EMode mode;
    double rate;
    int64_t frame_ticks; // one frame, rounded to the nearest tick
};

// eCustom is left out because its rate is set at run time and has no fixed frame length.
const ModeCase kModes[] = {
    {FbxTime::eDefaultMode, 30, 1539538600},
    {FbxTime::eFrames120, 120, 384884650},
    {FbxTime::eFrames100, 100, 461861580},
    {FbxTime::eFrames60, 60, 769769300},
    {FbxTime::eFrames50, 50, 923723160},
    {FbxTime::eFrames48, 48, 962211625},
    {FbxTime::eFrames30, 30, 1539538600},
    {FbxTime::eFrames30Drop, 30, 1539538600},
    {FbxTime::eNTSCDropFrame, 30000.0 / 1001.0, 1541078139},
    {FbxTime::eNTSCFullFrame, 30000.0 / 1001.0, 1541078139},
    {FbxTime::ePAL, 25, 1847446320},
    {FbxTime::eFrames24, 24, 1924423250},
    {FbxTime::eFrames1000, 1000, 46186158},
    {FbxTime::eFilmFullFrame, 24000.0 / 1001.0, 1926347673},
    {FbxTime::eFrames96, 96, 481105813},
    {FbxTime::eFrames72, 72, 641474417},
    {FbxTime::eFrames59dot94, 60000.0 / 1001.0, 770539069},
    {FbxTime::eFrames119dot88, 120000.0 / 1001.0, 385269535},
};

// Pins the enumerators to fixed integers, so inserting or reordering a mode fails here even though
// the code would still compile.
TEST(FbxTimeTest, ModeNumbersAreThoseOfTheFile) {
    EXPECT_EQ(FbxTime::eFrames30, 6);
    EXPECT_EQ(FbxTime::ePAL, 10);
    EXPECT_EQ(FbxTime::eFrames24, 11);
    EXPECT_EQ(FbxTime::eCustom, 14);
    EXPECT_EQ(FbxTime::eFrames119dot88, 18);
}

TEST(FbxTimeTest, OneFrameInEveryMode) {
    for (const ModeCase& c : kModes) {
        FbxTime t;
        t.SetTime(0, 0, 0, 1, 0, c.mode);
        // The 96 fps row shows the rounding: 46186158000 / 96 = 481105812.5, which goes up to
        // 481105813.
        EXPECT_EQ(t.Get(), c.frame_ticks) << "mode " << c.mode;
        EXPECT_DOUBLE_EQ(FbxTime::GetFrameRate(c.mode), c.rate) << "mode " << c.mode;
    }
}

TEST(FbxTimeTest, FrameCountInvertsSetTime) {
    for (const ModeCase& c : kModes) {
        // In the drop-frame modes the frame argument is part of a label, not a plain count;
        // DropFrameSkipsTwoLabelsPerMinute covers them.
        if (c.mode == FbxTime::eFrames30Drop || c.mode == FbxTime::eNTSCDropFrame) continue;
        for (int n : {0, 1, 2, 7, 29, 1000, 123457}) {
            FbxTime t;
            t.SetTime(0, 0, 0, n, 0, c.mode);
            EXPECT_EQ(t.GetFrameCount(c.mode), n) << "mode " << c.mode;
            // A frame begins at its rounded tick, and the tick before belongs to the previous
            // frame. At 24000/1001 frame 1 starts at 1926347673.25, yet tick 1926347673 must
            // already count as 1. For n = 0 this asks for tick -1, which must give -1, so the
            // count rounds down and not towards zero.
            EXPECT_EQ(FbxTime(t.Get() - 1).GetFrameCount(c.mode), n - 1) << "mode " << c.mode;
        }
    }
}

TEST(FbxTimeTest, TimeCodeAddsHoursMinutesSecondsFramesAndFields) {
    FbxTime t;
    t.SetTime(1, 2, 3, 4, 1, FbxTime::eFrames30);
    // 1 h 2 min 3 s is 3723 seconds, and one field is half a frame, 769769300 ticks.
    EXPECT_EQ(t.Get(), 3723 * kSecond + 4 * 1539538600LL + 769769300LL);
    t.SetTime(0, 0, 2, 0, 0, FbxTime::eNTSCFullFrame); // whole seconds stay exact
    // Turning the seconds into 60 frames of 1541078139 ticks would give 92464688340 instead of
    // 92372316000.
    EXPECT_EQ(t.Get(), 2 * kSecond);
}

// Drop-frame time code skips the labels 0 and 1 in every minute but each tenth.
TEST(FbxTimeTest, DropFrameSkipsTwoLabelsPerMinute) {
    // The frame number is 30 * seconds + frames - 2 * (minutes - minutes / 10), with totals for
    // the whole time code. For 0:02:00 frame 2 that is 3600 + 2 - 4 = 3598; for one hour it is
    // 108000 - 2 * 54 = 107892.
    struct Case {
        int hours, minutes, seconds, frames;
        int64_t frame_number;
    } cases[] = {
        {0, 0, 59, 29, 1799}, {0, 1, 0, 2, 1800},
        {0, 2, 0, 2, 3598},   {0, 10, 0, 0, 17982}, // ten minutes hold 17,982 frames
        {1, 0, 0, 0, 107892},
    };
    for (const Case& c : cases) {
        FbxTime ntsc, thirty;
        ntsc.SetTime(c.hours, c.minutes, c.seconds, c.frames, 0, FbxTime::eNTSCDropFrame);
        thirty.SetTime(c.hours, c.minutes, c.seconds, c.frames, 0, FbxTime::eFrames30Drop);
        EXPECT_EQ(ntsc.GetFrameCount(FbxTime::eNTSCDropFrame), c.frame_number);
        // The same labels are dropped here, but each frame lasts exactly 1/30 s, so the ticks are
        // a plain multiple.
        EXPECT_EQ(thirty.Get(), c.frame_number * 1539538600LL);
    }
}

TEST(FbxTimeTest, SecondsAsDouble) {
    FbxTime frame;
    frame.SetTime(0, 0, 0, 1, 0, FbxTime::eFrames30);
    EXPECT_DOUBLE_EQ(frame.GetSecondDouble(), 1.0 / 30.0);
    EXPECT_EQ(static_cast<int>(static_cast<float>(frame.GetSecondDouble()) * 1000.0f), 33);
    FbxTime t;
    t.SetSecondDouble(1.5);
    EXPECT_EQ(t.Get(), kSecond + kSecond / 2);
    t.SetSecondDouble(std::nan(""));
    EXPECT_EQ(t, FBXSDK_TIME_ZERO);
    // 1e300 seconds is far outside int64_t, and converting such a double is undefined in C++, so
    // the limit has to be applied before the cast.
    t.SetSecondDouble(1e300);
    EXPECT_EQ(t, FBXSDK_TIME_INFINITE);
}

TEST(FbxTimeTest, ArithmeticAndComparisons) {
    // An offset of 100 ticks is no whole number of frames, which shows that the arithmetic works
    // on ticks.
    FbxTime start(100), period;
    period.SetTime(0, 0, 0, 1, 0, FbxTime::ePAL);
    const FbxTime t = start + period * 3;
    EXPECT_EQ(t.Get(), 100 + 3 * 1847446320LL);
    EXPECT_EQ(t - start, period * 3);
    EXPECT_LT(start, t);
    EXPECT_GT(t, start);
    EXPECT_LE(t, t);
    EXPECT_GE(t, t);
    EXPECT_NE(t, start);
    FbxTime u = start;
    u += period;
    u -= FbxTime(100);
    EXPECT_EQ(u, period);
}

// Infinity is simply the largest int64_t, so sums and products must clamp at both ends instead of
// overflowing.
TEST(FbxTimeTest, InfiniteTimeSaturates) {
    EXPECT_EQ(FBXSDK_TIME_INFINITE.Get(), INT64_MAX);
    EXPECT_EQ(FBXSDK_TIME_INFINITE + FbxTime(kSecond), FBXSDK_TIME_INFINITE);
    EXPECT_EQ(FBXSDK_TIME_INFINITE * 2, FBXSDK_TIME_INFINITE);
    EXPECT_EQ(FbxTime(INT64_MIN) - FbxTime(1), FbxTime(INT64_MIN));
    EXPECT_EQ(FbxTime(kSecond) * -2, FbxTime(-2 * kSecond));
    EXPECT_GT(FBXSDK_TIME_INFINITE, FbxTime(INT64_MAX - 1));
}

TEST(FbxTimeTest, CustomRateIsUsedForCustomMode) {
    FbxTime::SetCustomFrameRate(12.5);
    FbxTime t;
    t.SetTime(0, 0, 0, 1, 0, FbxTime::eCustom);
    EXPECT_EQ(t.Get(), kSecond * 2 / 25);
    EXPECT_DOUBLE_EQ(FbxTime::GetFrameRate(FbxTime::eCustom), 12.5);
    FbxTime::SetCustomFrameRate(-1.0); // ignored
    EXPECT_DOUBLE_EQ(FbxTime::GetFrameRate(FbxTime::eCustom), 12.5);
    // The custom rate is static and outlives the test; without this, later tests in the same
    // process would see 12.5.
    FbxTime::SetCustomFrameRate(30.0);
}

TEST(FbxTimeSpanTest, DurationIsStopMinusStart) {
    FbxTimeSpan span(FbxTime(10), FbxTime(250));
    EXPECT_EQ(span.GetDuration(), FbxTime(240));
    span.Set(FbxTime(-5), FbxTime(5));
    EXPECT_EQ(span.GetStart(), FbxTime(-5));
    EXPECT_EQ(span.GetStop(), FbxTime(5));
    EXPECT_EQ(span.GetDuration(), FbxTime(10));
}

} // namespace
