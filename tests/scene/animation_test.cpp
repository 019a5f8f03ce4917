// Animation record: stack names, frame period and time spans.
#include <gtest/gtest.h>

#include "animation.h"
#include "scene_fixture.h"

using quorin::animation;
using scene_test::Fbx_Scene;

namespace {

// Builds animation records from in-memory scenes and checks the frame period, the stack names and
// the time span they take over. Expected times are whole FbxTime ticks, so comparisons are exact.
// Each scene is filled before its record is constructed, and choosing a stack by index then moves
// start, stop and current together.
constexpr FbxLongLong second = FbxTime::kTicksPerSecond;

TEST(AnimationTest, FramePeriodFollowsTheTimeMode) {
    struct Case {
        FbxTime::EMode mode;
        FbxLongLong ticks;
    };
    const Case cases[] = {{FbxTime::eFrames24, second / 24}, {FbxTime::eFrames30, second / 30},
                          {FbxTime::eFrames60, second / 60}};
    for (const Case& c : cases) {
        Fbx_Scene s;
        s.scene->GetGlobalSettings().SetTimeMode(c.mode);
        animation a(s.scene);
        EXPECT_EQ(a.frame_period.Get(), c.ticks) << "mode " << c.mode;
    }
}

TEST(AnimationTest, SceneWithoutStacksKeepsTheInfiniteTime) {
    Fbx_Scene s;
    animation a(s.scene);
    EXPECT_EQ(a.stack_names.GetCount(), 0);
    // With no stacks even index 0 is out of range, so the call fails and the infinite times stay.
    EXPECT_FALSE(a.set_current_anim_stack(0));
    EXPECT_EQ(a.start, FBXSDK_TIME_INFINITE);
    EXPECT_EQ(a.stop, FBXSDK_TIME_INFINITE);
    EXPECT_EQ(a.current, FBXSDK_TIME_INFINITE);
}

TEST(AnimationTest, ChoosingAStackTakesItsTakeOrTheTimeline) {
    Fbx_Scene s;
    FbxAnimStack::Create(s.scene, "walk");
    FbxAnimStack::Create(s.scene, "run");
    // This repeats the name of stack 0, so index 2 can show that the choice is resolved by name.
    FbxAnimStack* twin = FbxAnimStack::Create(s.scene, "walk");
    (void)twin;
    FbxTakeInfo take;
    // A take belongs to a stack by name: this one serves both "walk" stacks, while "run" has none.
    take.mName = "walk";
    take.mLocalTimeSpan = FbxTimeSpan(FbxTime(second), FbxTime(3 * second));
    s.scene->SetTakeInfo(take);
    s.scene->GetGlobalSettings().SetTimelineDefaultTimeSpan(FbxTimeSpan(FbxTime(0), FbxTime(2 * second)));

    animation a(s.scene);
    ASSERT_EQ(a.stack_names.GetCount(), 3);
    EXPECT_STREQ(a.stack_names[1]->Buffer(), "run");

    ASSERT_TRUE(a.set_current_anim_stack(0));
    EXPECT_EQ(a.start.Get(), second);
    EXPECT_EQ(a.stop.Get(), 3 * second);
    // Moving current to the end makes the next choice's reset to the new start visible.
    a.current = FbxTime(3 * second);
    ASSERT_TRUE(a.set_current_anim_stack(1)); // no take: the timeline's span
    EXPECT_EQ(a.start.Get(), 0);
    EXPECT_EQ(a.stop.Get(), 2 * second);
    EXPECT_EQ(a.current.Get(), 0);
    EXPECT_STREQ(s.scene->GetCurrentAnimationStack()->GetName(), "run");

    ASSERT_TRUE(a.set_current_anim_stack(2)); // the first stack of that name
    EXPECT_EQ(s.scene->GetCurrentAnimationStack(), s.scene->GetSrcObject<FbxAnimStack>(0));
    EXPECT_EQ(a.current.Get(), second);

    // Index 3 is one past the last stack; the refusal must leave the previous choice's times
    // untouched.
    EXPECT_FALSE(a.set_current_anim_stack(3));
    EXPECT_EQ(a.start.Get(), second);
    EXPECT_EQ(a.current.Get(), second);
}

} // namespace
