// The list arena: blocks carved in order from a run, freed blocks reused by size class (or a
// little larger), blocks over 256 bytes from the general heap, and clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "list_arena.h"

using one_x_mesh::Arena_List;
using one_x_mesh::List_Allocator;
using one_x_mesh::List_Arena;

namespace {

char* bytes_of(void* p) {
    return static_cast<char*>(p);
}

bool inside(void* p, char* first, std::size_t bytes) {
    auto at = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(first);
    return at >= begin && at < begin + bytes;
}

} // namespace

TEST(ListArenaTest, CarvesBlocksInOrderRoundedToEightBytes) {
    List_Arena arena;
    arena.reserve(1024);
    char* first = bytes_of(arena.allocate(1));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
    // (request, its rounded size) in turn; every block starts where the one before ends.
    const std::size_t sizes[][2] = {{0, 8}, {8, 8}, {9, 16}, {24, 24}, {256, 256}, {3, 8}};
    char* expected = first + 8;
    for (const auto& size : sizes) {
        char* block = bytes_of(arena.allocate(size[0]));
        EXPECT_EQ(block, expected) << "request of " << size[0] << " bytes";
        std::memset(block, 0x5a, size[1]); // the whole rounded block is the caller's
        expected = block + size[1];
    }
}

TEST(ListArenaTest, ReusesFreedBlocksOfTheSameOrASlightlyLargerClass) {
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    } cases[] = {
        {16, 16, true},   {16, 9, true},    {8, 1, true},     {0, 8, true},   // same class
        {80, 16, true},   {72, 8, true},    {256, 192, true},                 // up to 8 classes larger
        {88, 16, false},  {256, 184, false},                                  // more than 8 larger
        {16, 24, false},  {8, 16, false},                                     // smaller never
    };
    for (const Case& c : cases) {
        List_Arena arena;
        arena.reserve(4096);
        void* freed = arena.allocate(c.freed);
        arena.release(freed, c.freed);
        void* block = arena.allocate(c.asked);
        EXPECT_EQ(block == freed, c.reused) << c.freed << " bytes freed, " << c.asked << " asked";
    }
}

TEST(ListArenaTest, FreedBlocksComeBackLastFreedFirstAndOnlyOnce) {
    List_Arena arena;
    arena.reserve(4096);
    void* a = arena.allocate(32);
    void* b = arena.allocate(32);
    void* c = arena.allocate(32);
    arena.release(a, 32);
    arena.release(c, 32);
    EXPECT_EQ(arena.allocate(32), c);
    EXPECT_EQ(arena.allocate(32), a);
    void* fresh = arena.allocate(32);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);
    // A block taken for a smaller class goes back to the list of the size it was asked for.
    void* large = arena.allocate(64);
    arena.release(large, 64);
    void* taken = arena.allocate(40);
    ASSERT_EQ(taken, large);
    arena.release(taken, 40);
    EXPECT_NE(arena.allocate(64), large);
    EXPECT_EQ(arena.allocate(40), large);
}

TEST(ListArenaTest, LargeBlocksGoToTheGeneralHeap) {
    List_Arena arena;
    arena.reserve(8192);
    char* run = bytes_of(arena.allocate(8));
    for (std::size_t bytes : {257u, 1000u, 100000u}) {
        void* large = arena.allocate(bytes);
        EXPECT_FALSE(inside(large, run, 8192)) << bytes << " bytes";
        std::memset(large, 0x5a, bytes);
        arena.release(large, bytes);
        // Not kept for reuse: every class is carved afresh from the run.
        for (std::size_t small = 8; small <= 256; small += 8) {
            void* block = arena.allocate(small);
            EXPECT_NE(block, large);
            EXPECT_TRUE(inside(block, run, 8192)) << small << " bytes after " << bytes;
            arena.release(block, small);
        }
    }
}

TEST(ListArenaTest, GrowsPastTheReservedRun) {
    List_Arena arena;
    arena.reserve(64);
    std::vector<char*> blocks;
    for (int i = 0; i < 20000; ++i) {
        char* block = bytes_of(arena.allocate(24));
        std::memset(block, i & 0xff, 24);
        blocks.push_back(block);
    }
    for (int i = 0; i < 20000; ++i)
        EXPECT_EQ(static_cast<unsigned char>(blocks[static_cast<std::size_t>(i)][23]), i & 0xff);
}

TEST(ListArenaTest, ClearForgetsFreedBlocksAndStartsAgain) {
    List_Arena arena;
    arena.reserve(4096);
    void* a = arena.allocate(16);
    void* b = arena.allocate(16);
    arena.release(a, 16);
    arena.release(b, 16);
    arena.clear();
    // Freed blocks would come back b first; fresh ones are carved in order.
    char* first = bytes_of(arena.allocate(16));
    char* second = bytes_of(arena.allocate(16));
    EXPECT_EQ(second, first + 16);
    arena.clear();
    arena.clear(); // a second clear of an empty arena is harmless
    EXPECT_NE(arena.allocate(16), nullptr);
}

TEST(ListArenaTest, ListsInAnArenaKeepTheirElementsAndPassBlocksOn) {
    List_Arena arena;
    Arena_List<int> list{List_Allocator<int>(&arena)};
    for (int i = 0; i < 100; ++i)
        list.push_back(i); // grows through blocks of several classes and one from the general heap
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)], i);

    Arena_List<int> small{List_Allocator<int>(&arena)};
    small.reserve(6);
    const int* freed = small.data();
    Arena_List<int>(small.get_allocator()).swap(small); // hands the block back
    Arena_List<int> next{List_Allocator<int>(&arena)};
    next.reserve(6);
    EXPECT_EQ(next.data(), freed);
    EXPECT_TRUE(next.get_allocator() == small.get_allocator());

    // Without an arena the general heap serves the list.
    Arena_List<int> plain;
    plain.assign({1, 2, 3});
    EXPECT_TRUE(plain == (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(plain == (std::vector<int>{1, 2}));
}
