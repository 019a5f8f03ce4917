// The record pool: addresses that never move, runs made contiguous by reserve, destruction in
// the order of construction.
#include <gtest/gtest.h>

#include <vector>

#include "record_pool.h"

using one_x_mesh::Record_Pool;

namespace {

// Checks Record_Pool through the pointers that make returns and through a global log of destructor
// calls. Each Tracked appends its number when it is destroyed, so a test reading the log has to
// clear it first and end the pool's life before looking.
std::vector<int> destroyed;

struct Tracked {
    int number = 0;
    ~Tracked() { destroyed.push_back(number); }
};

} // namespace

TEST(RecordPoolTest, AddressesStayValidAcrossChunks) {
    Record_Pool<int> pool;
    std::vector<int*> made;
    for (int i = 0; i < 20000; ++i)
        made.push_back(pool.make(i));
    for (int i = 0; i < 20000; ++i)
        EXPECT_EQ(*made[static_cast<std::size_t>(i)], i);
}

TEST(RecordPoolTest, ReserveMakesTheNextRecordsOneRun) {
    // The run has to hold whatever came before it, so reserve is tried on an empty pool and after
    // 5, 16 and 17 records.
    for (std::size_t before : {0u, 5u, 16u, 17u}) {
        Record_Pool<double> pool;
        for (std::size_t i = 0; i < before; ++i)
            pool.make(0.0);
        pool.reserve(10000);
        double* first = pool.make(1.0);
        for (std::size_t i = 1; i < 10000; ++i)
            EXPECT_EQ(pool.make(0.0), first + i) << "after " << before << " records, record " << i;
    }
}

TEST(RecordPoolTest, DestroysEveryRecordInTheOrderMade) {
    destroyed.clear();
    {
        // The inner scope destroys the pool before the log is checked.
        Record_Pool<Tracked> pool;
        for (int i = 0; i < 40; ++i)
            pool.make(i);
        pool.reserve(100);
        for (int i = 40; i < 5000; ++i)
            pool.make(i);
    }
    ASSERT_EQ(destroyed.size(), 5000u);
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(destroyed[static_cast<std::size_t>(i)], i);
}
