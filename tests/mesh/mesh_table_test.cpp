// The exported functions: handles, level mapping, the walk, extraction, and hostile input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "mesh_table.h"
#include "mesh_test_support.h"
#include "quality_level.h"
#include "small_meshes.h"

namespace {

// Exercises the exported create, read and delete functions and looks behind them into simplers,
// the table in which a handle is an index and a null entry is a free slot. This helper predicts
// the next handle: the lowest free slot, or the table's size if none is free. Tests compare
// against it or the current size, not fixed numbers, because the table outlives each test. Levels
// count applied collapse records, so level 0 is the full mesh and the record count is the coarsest
// level asked for.
int first_free_handle() {
    for (std::size_t i = 0; i < simplers.size(); ++i)
        if (simplers[i] == nullptr) return static_cast<int>(i);
    return static_cast<int>(simplers.size());
}

// Two triangles sharing the diagonal from corner 0 to corner 2, with no attributes.
Generated_Mesh unit_square() {
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.blocks = {6, 0, 1, 2, 0, 2, 3};
    return m;
}

// Deletes the mesh when the test ends, passed or not.
struct Handle {
    int value;
    explicit Handle(int v) : value(v) {}
    // A test may delete the mesh earlier itself, since deleting an empty slot only returns 0. The
    // slot must not have passed to another mesh by then, or that one would be deleted.
    ~Handle() { delete_progressive_mesh(value); }
};

} // namespace

TEST(MeshTableTest, HandlesAreReusedAndTheTableOnlyGrows) {
    Generated_Mesh m = unit_square();
    int first = first_free_handle();
    int a = create_from(m);
    EXPECT_EQ(a, first);
    int b = create_from(m);
    EXPECT_GT(b, a);
    // Taken while both meshes exist, so the later check shows that refilling a freed slot adds no
    // new one.
    std::size_t slots = simplers.size();
    EXPECT_EQ(delete_progressive_mesh(a), 1);
    EXPECT_EQ(simplers[static_cast<std::size_t>(a)], nullptr);
    EXPECT_EQ(delete_progressive_mesh(a), 0);
    int c = create_from(m);
    EXPECT_EQ(c, a);
    EXPECT_EQ(simplers.size(), slots);
    EXPECT_EQ(delete_progressive_mesh(b), 1);
    EXPECT_EQ(delete_progressive_mesh(c), 1);
}

TEST(MeshTableTest, InvalidHandlesWriteNothing) {
    Generated_Mesh m = unit_square();
    Handle deleted(create_from(m));
    delete_progressive_mesh(deleted.value);
    // Computed after the creation, so it is the first index outside the table, whereas
    // deleted.value is inside it but empty.
    int past_end = static_cast<int>(simplers.size());
    for (int handle : {-1, INT_MIN, past_end, INT_MAX, deleted.value}) {
        // Marker values: a refused call must leave the buffer and the length exactly as they were.
        int buffer[4] = {11, 12, 13, 14};
        int length = 99;
#ifdef TRIMBATCH_BUILD
        double area = 5.0;
        EXPECT_EQ(get_triangle_list(handle, 50.0f, buffer, &length, &area), 0);
        EXPECT_EQ(area, 5.0);
#else
        EXPECT_EQ(get_triangle_list(handle, 50.0f, buffer, &length), 0);
#endif
        EXPECT_EQ(length, 99);
        EXPECT_EQ(buffer[0], 11);
        EXPECT_EQ(delete_progressive_mesh(handle), 0);
    }
}

TEST(MeshTableTest, NullOutputPointersAreRefused) {
    Generated_Mesh m = unit_square();
    Handle h(create_from(m));
    int buffer[7];
    int length = 99;
#ifdef TRIMBATCH_BUILD
    double area = 0.0;
    EXPECT_EQ(get_triangle_list(h.value, 100.0f, nullptr, &length, &area), 0);
    EXPECT_EQ(get_triangle_list(h.value, 100.0f, buffer, nullptr, &area), 0);
    EXPECT_EQ(get_triangle_list(h.value, 100.0f, buffer, &length, nullptr), 0);
#else
    EXPECT_EQ(get_triangle_list(h.value, 100.0f, nullptr, &length), 0);
    EXPECT_EQ(get_triangle_list(h.value, 100.0f, buffer, nullptr), 0);
#endif
    // The length must stay unwritten even in the calls where only another pointer was null.
    EXPECT_EQ(length, 99);
}

// The level is the share of records to apply, with halves going up: 50 percent of 7 leaves 3.5 and
// gives 4, and 150 percent leaves -3.5 and gives -3. Results outside 0 to the record count are not
// clamped here, but values too large for an int stop at INT_MAX or INT_MIN. NaN means level 0, and
// so does any percentage tested with no records.
TEST(MeshTableTest, PercentMapsToLevel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float percent;
        int records;
        int level;
    } cases[] = {
        {50, 7, 4},          {0, 7, 7},          {100, 7, 0},           {150, 7, -3},
        {-100, 7, 14},       {75, 10, 3},        {25, 10, 8},           {nan, 10, 0},
        {-inf, 10, INT_MAX}, {inf, 10, INT_MIN}, {-1e30f, 10, INT_MAX}, {1e30f, 10, INT_MIN},
        {nan, 0, 0},         {-inf, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one_x_mesh::level_of_percent(c.percent, c.records), c.level)
            << c.percent << " of " << c.records;
}

TEST(MeshTableTest, ExtremePercentagesGiveFullOrCoarsestMesh) {
    Generated_Mesh m = seam_grid(6, 4);
    Handle h(create_from(m, no_protection()));
    std::vector<int> full = read_level(h.value, 100.0f, m.blocks.size()).triangles;
    std::vector<int> coarsest = read_level(h.value, 0.0f, m.blocks.size()).triangles;
    // If both levels gave the same triangles, the comparisons below could not tell them apart.
    ASSERT_NE(full, coarsest);
    // Full quality needs exactly the input's length here: no triangle is dropped, and the empty
    // middle block takes one int in both.
    EXPECT_EQ(full.size(), m.blocks.size());
    struct Case {
        float percent;
        // Refers to one of the two vectors above, which must stay unchanged while the cases run.
        const std::vector<int>& expected;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), full},     {1e30f, full},      {150.0f, full},
        {-std::numeric_limits<float>::infinity(), coarsest}, {-1e30f, coarsest}, {-5.0f, coarsest},
    };
    for (const Case& c : cases) {
        Level_Output out = read_level(h.value, c.percent, m.blocks.size());
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.triangles, c.expected) << c.percent;
    }
}

TEST(MeshTableTest, FullQualityWritesEveryLoadedFaceInItsBlock) {
    // Block 1 holds only a degenerate triangle and is written as the single int 0.
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    // Corners 2 and 4 share a position, which makes triangle 2, 4, 3 degenerate. Its block shrinks
    // from four ints to one, so 12 ints go in and 9 come out, with the input's corner numbers.
    m.blocks = {3, 0, 1, 2, 3, 2, 4, 3, 3, 0, 2, 3};
    Handle h(create_from(m));
    Level_Output out = read_level(h.value, 100.0f, m.blocks.size());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.triangles, (std::vector<int>{3, 0, 1, 2, 0, 3, 0, 2, 3}));
}

TEST(MeshTableTest, MeshWithoutFacesHasNoRecordsAndWritesNothing) {
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    // Corners 0 and 2 coincide, so the only triangle is dropped, and the second block is empty.
    // The handle is still valid and reading succeeds, but the length is 0: not even the blocks'
    // zero counts are written.
    m.blocks = {3, 0, 1, 2, 0};
    Handle h(create_from(m));
    EXPECT_TRUE(simplers[static_cast<std::size_t>(h.value)]->collapses.empty());
    Level_Output out = read_level(h.value, 50.0f, m.blocks.size());
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.triangles.empty());
#ifdef TRIMBATCH_BUILD
    EXPECT_EQ(out.area, 0.0); // left as read_level set it: not written
#endif
}

TEST(MeshTableTest, WalkStopsAtARecordThatIsNotApplicable) {
    Generated_Mesh m = displaced_sphere(4);
    Handle h(create_from(m, no_protection()));
    one_x_mesh::Progressive_Mesh& pm = *simplers[static_cast<std::size_t>(h.value)];
    const int records = static_cast<int>(pm.collapses.size());
    ASSERT_GT(records, 10);
    // The walk ends at the first record that is not applicable, so all must start out applicable
    // for the one changed below to be what stops it.
    for (const auto* record : pm.collapses)
        ASSERT_TRUE(record->applicable);
    // The expected result, with records 0 to records / 2 - 1 applied.
    std::vector<int> at_stop = member_level(pm, records / 2, m.blocks.size());
    // Returns to the full mesh, so that the next walk has to come forward to the changed record.
    member_level(pm, 0, m.blocks.size());
    bool was = pm.collapses[records / 2]->applicable;
    pm.collapses[records / 2]->applicable = false;
    // Asking for the coarsest level stops at the record; it and all later records stay undone.
    EXPECT_EQ(member_level(pm, records, m.blocks.size()), at_stop);
    // The stopped walk must report the level it reached, not the one requested.
    EXPECT_EQ(pm.current_level, records / 2);
    pm.collapses[records / 2]->applicable = was;
}

// The mesh keeps its current level between reads, so the second round jumps up and down on the
// same handle and must still reproduce what the steady climb gave.
TEST(MeshTableTest, LevelsArePathIndependent) {
    Generated_Mesh m = displaced_sphere(4);
    Handle h(create_from(m));
    std::vector<std::vector<int>> first;
    for (float p : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f})
        first.push_back(read_level(h.value, p, m.blocks.size()).triangles);
    int i = 0;
    for (float p : {100.0f, 0.0f, 75.0f, 25.0f, 50.0f}) {
        // Maps each percentage of this loop to its place in the first round: 100 was read fifth,
        // so it uses index 4, and 75 uses index 3.
        static const int order[] = {4, 0, 3, 1, 2};
        EXPECT_EQ(read_level(h.value, p, m.blocks.size()).triangles, first[order[i++]]) << p;
    }
}

#ifdef TRIMBATCH_BUILD
TEST(MeshTableTest, AreaOfTheUnitSquareIsOne) {
    Generated_Mesh m = unit_square();
    Handle h(create_from(m));
    Level_Output out = read_level(h.value, 100.0f, m.blocks.size());
    // Two triangles of 0.5 each; these values are exact in binary, so comparing without a
    // tolerance is sound.
    EXPECT_EQ(out.area, 1.0);
    EXPECT_EQ(read_level(h.value, 0.0f, m.blocks.size()).area, 1.0); // the boundary is protected
}
#endif

// Creation succeeds for every case, even when the first count is unusable and nothing is loaded.
// Bad blocks or triangles only shorten the output.
TEST(MeshTableTest, HostileInputStaysInsideTheGivenArrays) {
    // Every array lives in its own exactly sized heap block, so a read past one is caught by the
    // address sanitizer.
    struct Case {
        const char* name;
        std::vector<int> blocks;
        // At most 4, because the filling loop also reads the four-point square with the same
        // index.
        int attribute_count; // for normals, colours and UVs alike
        std::vector<int> expected_full;
    } cases[] = {
        {"valid", {3, 0, 1, 2, 3, 0, 2, 3}, 4, {3, 0, 1, 2, 3, 0, 2, 3}},
        {"count past the end", {3, 0, 1, 2, 9, 0, 2, 3}, 4, {3, 0, 1, 2}},
        {"negative count", {3, 0, 1, 2, -3, 0, 2, 3}, 4, {3, 0, 1, 2}},
        {"count not a multiple of 3", {4, 0, 1, 2, 3}, 4, {}},
        {"corner past the positions", {6, 0, 1, 2, 0, 2, 4}, 4, {3, 0, 1, 2}},
        {"negative corner", {6, 0, 1, -2, 0, 2, 3}, 4, {3, 0, 2, 3}},
        {"attributes one short", {3, 0, 1, 2, 3, 0, 2, 3}, 3, {3, 0, 1, 2, 3, 0, 2, 3}},
        {"INT_MIN count", {INT_MIN, 0, 1, 2}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arrays of exactly the needed length are used because a vector may hold spare capacity,
        // which could hide a read just past the end.
        auto positions = std::make_unique<Vector3<float>[]>(4);
        const Vector3<float> square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; ++i)
            positions[i] = square[i];
        auto blocks = std::make_unique<int[]>(c.blocks.size());
        std::copy(c.blocks.begin(), c.blocks.end(), blocks.get());
        std::size_t n = static_cast<std::size_t>(c.attribute_count);
        auto normals = std::make_unique<Vector3<float>[]>(n);
        auto colors = std::make_unique<Vector4<float>[]>(n);
        auto uvs = std::make_unique<Vector2<float>[]>(n);
        for (std::size_t i = 0; i < n; ++i) {
            normals[i] = {0, 0, 1};
            colors[i] = {0.5f, 0.5f, 0.5f, 1};
            uvs[i] = {square[i].x, square[i].y};
        }
        int count = static_cast<int>(c.blocks.size());
        // Boundary, symmetry, normal and shape protection are on and detail protection is off, so
        // creation has reason to consult the attribute arrays too.
        int handle = create_progressive_mesh(positions.get(), 4, blocks.get(), count, normals.get(),
                                             c.attribute_count, colors.get(), c.attribute_count, uvs.get(),
                                             c.attribute_count, 1, 0, 1, 1, 1
#ifndef TRIMBATCH_BUILD
                                             ,
                                             1, 10
#endif
        );
        // Set up before the assertion, so the mesh is deleted even if a later check ends the test.
        // A negative handle does no harm, since deleting it just returns 0.
        Handle h(handle);
        ASSERT_GE(handle, 0);
        Level_Output out = read_level(handle, 100.0f, c.blocks.size());
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.triangles, c.expected_full);
        // Reading the coarsest level also runs the collapses made from this input; only success is
        // checked, not the triangles.
        EXPECT_EQ(read_level(handle, 0.0f, c.blocks.size()).result, 1);
        const auto& pm = *simplers[static_cast<std::size_t>(handle)];
        // With three entries, corner 3 of the second triangle is not covered, so the UVs are
        // dropped while both triangles stay. Four entries are kept even when no triangle was
        // loaded.
        EXPECT_EQ(pm.uvs.size(), c.attribute_count == 4 ? 4u : 0u);
    }
}
