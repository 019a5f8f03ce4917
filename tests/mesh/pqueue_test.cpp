// Sift, tie and removal rules of the half-edge queue, including the heap that removal leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "pqueue.h"

using one_x_mesh::My_Half_edge;
using one_x_mesh::PQueue;

namespace {

struct Queue_Fixture {
    std::deque<My_Half_edge> edges;
    PQueue queue;

    My_Half_edge* add(float cost) {
        edges.push_back(My_Half_edge{});
        edges.back().cost = cost;
        queue.enQueue(&edges.back());
        return &edges.back();
    }
    // Lays half-edges out in the heap exactly as given, without sifting.
    void lay_out(const std::vector<float>& costs) {
        for (float c : costs) {
            edges.push_back(My_Half_edge{});
            edges.back().cost = c;
            edges.back().heap_index = static_cast<int>(queue.heap.size());
            queue.heap.push_back(&edges.back());
        }
    }
    std::vector<float> costs() const {
        std::vector<float> out;
        for (std::size_t i = 1; i < queue.heap.size(); ++i)
            out.push_back(queue.heap[i]->cost);
        return out;
    }
    void expect_indices_consistent() const {
        for (std::size_t i = 1; i < queue.heap.size(); ++i)
            EXPECT_EQ(queue.heap[i]->heap_index, static_cast<int>(i));
    }
};

} // namespace

TEST(PQueueTest, StartsWithSentinelAndDirectionCodes) {
    PQueue queue;
    ASSERT_EQ(queue.heap.size(), 1u);
    EXPECT_EQ(queue.heap[0], nullptr);
    EXPECT_EQ(queue.LEFT, -1);
    EXPECT_EQ(queue.RIGHT, 1);
    EXPECT_EQ(queue.NONE, 0);
}

TEST(PQueueTest, EnqueueSiftsUpAndKeepsEarlierOfEqualCosts) {
    Queue_Fixture f;
    My_Half_edge* first = f.add(5.0f);
    EXPECT_EQ(first->heap_index, 1);
    My_Half_edge* second = f.add(5.0f);
    EXPECT_EQ(first->heap_index, 1);
    EXPECT_EQ(second->heap_index, 2);
    My_Half_edge* cheap = f.add(1.0f);
    EXPECT_EQ(cheap->heap_index, 1);
    EXPECT_EQ(f.costs(), (std::vector<float>{1, 5, 5}));
    f.expect_indices_consistent();
}

TEST(PQueueTest, BubbleDownPicksCheaperChildAndLeftOnTies) {
    struct Case {
        std::vector<float> layout;
        std::vector<float> expected;
    } cases[] = {
        {{9, 3, 3}, {3, 9, 3}},
        {{9, 4, 3}, {3, 4, 9}},
        {{9, 3, 4}, {3, 9, 4}},
        {{9, 10, 3}, {3, 10, 9}},
        {{9, 3}, {3, 9}},
        {{2, 3, 4}, {2, 3, 4}},
        {{9, 3, 5, 1, 2}, {3, 1, 5, 9, 2}},
    };
    for (const Case& c : cases) {
        Queue_Fixture f;
        f.lay_out(c.layout);
        f.queue.bubbleDown(1);
        EXPECT_EQ(f.costs(), c.expected);
        f.expect_indices_consistent();
    }
}

TEST(PQueueTest, RemoveLastOnlyShrinks) {
    Queue_Fixture f;
    f.add(1.0f);
    f.add(2.0f);
    My_Half_edge* last = f.add(3.0f);
    f.queue.remove(last);
    EXPECT_EQ(f.costs(), (std::vector<float>{1, 2}));
    EXPECT_EQ(last->heap_index, -1);
}

TEST(PQueueTest, RemoveLeavesHeapUnrepaired) {
    Queue_Fixture f;
    f.lay_out({1, 10, 2, 11, 12, 3, 4});
    My_Half_edge* removed = f.queue.heap[4];
    f.queue.remove(removed);
    // The cost-4 half-edge fills index 4 below the cost-10 one and is never sifted up.
    EXPECT_EQ(f.costs(), (std::vector<float>{1, 10, 2, 4, 12, 3}));
    EXPECT_EQ(removed->heap_index, -1);
    f.expect_indices_consistent();

    // Later sifts work on that order: removing the top brings 3 up, then the heap stays broken.
    f.queue.remove(f.queue.heap[1]);
    EXPECT_EQ(f.costs(), (std::vector<float>{2, 10, 3, 4, 12}));
    f.expect_indices_consistent();
}

TEST(PQueueTest, RemoveFromEmptyQueueDoesNothing) {
    PQueue queue;
    My_Half_edge lonely;
    lonely.heap_index = 5;
    queue.remove(&lonely);
    EXPECT_EQ(queue.heap.size(), 1u);
    EXPECT_EQ(lonely.heap_index, 5);
}

TEST(PQueueTest, NaNCostNeverMoves) {
    Queue_Fixture f;
    f.add(5.0f);
    My_Half_edge* nan = f.add(std::nanf(""));
    EXPECT_EQ(nan->heap_index, 2); // not sifted up
    My_Half_edge* below = f.add(1.0f);
    EXPECT_EQ(below->heap_index, 1); // passes 5, not compared with the NaN
    EXPECT_EQ(nan->heap_index, 2);

    Queue_Fixture g;
    g.lay_out({std::nanf(""), 1, 2});
    g.queue.bubbleDown(1);
    EXPECT_TRUE(std::isnan(g.queue.heap[1]->cost)); // not sifted down
    Queue_Fixture h;
    h.lay_out({7, std::nanf(""), 3});
    h.queue.bubbleDown(1);
    EXPECT_EQ(h.costs()[0], 3.0f); // the NaN child is not cheaper; the right one is
}
