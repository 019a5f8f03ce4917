// The percentage file: split_string's pieces and the lines that do and do not give an entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "percentage_file.h"

namespace {

// A file holding exactly `content`, removed with the fixture.
class PercentageFileTest : public ::testing::Test {
  protected:
    // A test that wrote nothing passes here too: remove on an absent path returns false and does
    // not throw.
    void TearDown() override { std::filesystem::remove(path_); }

    // Each call rewrites the file from scratch and fills a new map, so no row of a table can see
    // the entries of the row before it.
    percentage_map load(const std::string& content) {
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the load. Binary mode keeps carriage returns as given.
        std::ofstream(path_, std::ios::binary) << content;
        percentage_map map;
        EXPECT_TRUE(load_percentage_from_file(path_.string(), map));
        return map;
    }

    // The process id keeps test processes that run at the same time off each other's file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("trimbatch-percentages-" + std::to_string(::getpid()) + ".txt");
};

} // namespace

TEST(SplitStringTest, PiecesBetweenDelimiters) {
    struct split_case {
        std::string text;
        std::string delimiter;
        std::vector<std::string> pieces;
    };
    // A delimiter at the very end opens no further piece: "Body:" gives one piece and "::" two
    // empty ones, not three. Matches are taken from the left without overlap, so "aaa" split at
    // "aa" gives an empty piece and then "a".
    const split_case cases[] = {
        {"", ":", {}},
        {"Body", ":", {"Body"}},
        {"Body:25%", ":", {"Body", "25%"}},
        {"Body:25%:rest", ":", {"Body", "25%", "rest"}},
        {":25%", ":", {"", "25%"}},
        {"Body::25%", ":", {"Body", "", "25%"}},
        {"Body:", ":", {"Body"}},
        {":", ":", {""}},
        {"::", ":", {"", ""}},
        {"xabyabz", "ab", {"x", "y", "z"}},
        {"aaa", "aa", {"", "a"}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> pieces;
        split_string(c.text, pieces, c.delimiter);
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST(SplitStringTest, AppendsWithoutClearing) {
    std::vector<std::string> pieces = {"kept"};
    split_string("a:b", pieces, ":");
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b"}));
}

TEST_F(PercentageFileTest, LinesGiveTheirEntries) {
    struct file_case {
        const char* what;
        std::string content;
        percentage_map entries;
    };
    // A line that gives no entry does not claim its name, so 30% counts after 0%. With lone
    // carriage returns the text is one line whose second piece is "1%\rB"; that does not end in a
    // percent sign, so nothing is added.
    const file_case cases[] = {
        {"usage example",
         "Body:25%\nRed hat:42.5%\nBlack shoes:58.2%\n",
         {{"Body", 25.0f}, {"Red hat", 42.5f}, {"Black shoes", 58.2f}}},
        {"first line for a name wins", "Body:25%\nBody:50%\n", {{"Body", 25.0f}}},
        {"later usable line after an unusable one", "Body:0%\nBody:30%\n", {{"Body", 30.0f}}},
        {"no percent sign, zero, no number, nothing", "Body:25\nBody:0%\nBody:abc%\nBody:%\n", {}},
        {"further pieces ignored", "Body:25%:rest\n", {{"Body", 25.0f}}},
        {"empty second piece", "Body::25%\n", {}},
        {"ends at its colon", "Body:\n:\n", {}},
        {"no colon, empty lines", "Body 25%\n\n\n", {}},
        {"empty name", ":25%\n", {{"", 25.0f}}},
        {"spaces belong to the name", "Body :25%\n Hat:5%\n", {{"Body ", 25.0f}, {" Hat", 5.0f}}},
        {"space before the percent sign", "Body:25 %\n", {{"Body", 25.0f}}},
        {"leading space of the number", "Body: 25%\n", {{"Body", 25.0f}}},
        {"trailing spaces", "Body:25%  \n", {}},
        {"out of range kept", "A:-10%\nB:150%\n", {{"A", -10.0f}, {"B", 150.0f}}},
        {"last line without line end", "A:1%\nB:2%", {{"A", 1.0f}, {"B", 2.0f}}},
        {"empty file", "", {}},
        {"byte order mark is part of the name",
         "\xEF\xBB\xBF"
         "Body:25%\n",
         {{"\xEF\xBB\xBF"
           "Body",
           25.0f}}},
        // Carriage returns: one right before the line feed, or at the very end, is dropped.
        {"CR LF line ends", "Body:25%\r\nRed hat:42.5%\r\n", {{"Body", 25.0f}, {"Red hat", 42.5f}}},
        {"CR at the very end", "Body:25%\r", {{"Body", 25.0f}}},
        {"only one CR dropped", "Body:25%\r\r\n", {}},
        {"CR inside a line stays", "Bo\rdy:25%\r\n", {{"Bo\rdy", 25.0f}}},
        {"CR alone ends no line", "A:1%\rB:2%\r", {}},
        {"empty CR LF line", "\r\nBody:25%\r\n", {{"Body", 25.0f}}},
    };
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The maps are compared whole, so a surplus entry fails as well as a missing or a wrong
        // one.
        EXPECT_EQ(load(c.content), c.entries);
    }
}

TEST_F(PercentageFileTest, EntriesAreAddedToWhatTheMapHolds) {
    std::ofstream(path_) << "Body:25%\nHat:5%\n";
    // The name already held keeps its 80, as the first of two lines for a name does within one
    // file; only Hat is new.
    percentage_map map = {{"Body", 80.0f}};
    ASSERT_TRUE(load_percentage_from_file(path_.string(), map));
    EXPECT_EQ(map, (percentage_map{{"Body", 80.0f}, {"Hat", 5.0f}}));
}

TEST(PercentageFileOpenTest, MissingFileIsFalseAndAddsNothing) {
    percentage_map map;
    EXPECT_FALSE(load_percentage_from_file("/nonexistent-folder/percentages.txt", map));
    EXPECT_TRUE(map.empty());
}
