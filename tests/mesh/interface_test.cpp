// The C header from C, and the progress reporter without an editor window.
#include <gtest/gtest.h>

#include <vector>

#include "progress.h"

extern "C" int c_build_and_read_square(int* out, int* length);

TEST(CInterfaceTest, BuildsAndReadsFromC) {
    std::vector<int> out(7, -1);
    int length = 0;
    EXPECT_EQ(c_build_and_read_square(out.data(), &length), 1);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(out[0], 6);
}

TEST(ProgressTest, ReportsWithoutAWindowDoNothing) {
#ifndef TRIMBATCH_BUILD
    ASSERT_EQ(main_dialog, nullptr);
    ASSERT_EQ(status_label, nullptr);
#endif
    set_status_text("Preparing...");
    set_progress(40);
    set_progress(100);
#ifndef TRIMBATCH_BUILD
    EXPECT_EQ(main_dialog, nullptr);
#endif
}
