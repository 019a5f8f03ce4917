// Win32 file filters as FLTK's file chooser takes them: the pairs, the patterns, the texts.
#include <gtest/gtest.h>

#include "file_filter.h"

// Splits a null-separated Win32 filter into pairs of description and patterns, then checks the
// FLTK filter text built from them.
TEST(FileFilter, PairsBecomeChooserEntriesWithTheirPatternInParentheses) {
    const char filter[] = "All formats (*.fbx;*.dae)\0*.fbx;*.dae\0FBX binary (*.fbx)\0*.fbx\0Any/odd | text\0*\0";
    const std::vector<win32::file_filter> pairs = win32::parse_filter(filter);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].description, "All formats (*.fbx;*.dae)");
    EXPECT_EQ(pairs[0].patterns, "*.fbx;*.dae");
    // Several patterns become a brace group; in a description the slash is escaped and the bar
    // turns into a space.
    EXPECT_EQ(win32::fltk_filter(pairs),
              "All formats ({*.fbx,*.dae})\tFBX binary (*.fbx)\tAny\\/odd   text (*)");
    EXPECT_TRUE(win32::parse_filter(nullptr).empty());
    EXPECT_TRUE(win32::parse_filter("only a description\0").empty());
    // Blanks around patterns are dropped, and a list with no pattern left falls back to *.
    const struct {
        const char *patterns, *expected;
    } cases[] = {{"*.obj", "*.obj"}, {" *.a ; *.b ", "{*.a,*.b}"}, {";;", "*"}, {"", "*"}};
    for (const auto& c : cases)
        EXPECT_EQ(win32::fltk_pattern(c.patterns), c.expected) << c.patterns;
}
