// Golden digests of the complete output on generated meshes. They were taken from the first,
// plain implementation and guard every later change: none may alter one output bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "mesh_table.h"
#include "mesh_test_support.h"

namespace {

// Builds three generated meshes, reads each back at five quality levels under every option set,
// and folds what comes back into a 64-bit FNV-1a hash that must match a stored value. digest_of
// owns the whole life of one handle: create, read, hash, delete. The test pairs results with the
// table purely by position, row for mesh and column for variant, so golden_meshes, variants() and
// expected must keep the same order. The two build flavours have separate tables.
struct Fnv1a64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void byte(std::uint8_t b) {
        value ^= b;
        value *= 0x100000001b3ull;
    }
    // Takes the low byte first by shifting, so the digest does not depend on the machine's byte
    // order: the int 6 is hashed as 06 00 00 00.
    void word(std::uint64_t w, int bytes) {
        for (int i = 0; i < bytes; ++i)
            byte(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    void add(int v) { word(static_cast<std::uint32_t>(v), 4); }
    // Hashes the bit pattern, so a change in the last bit shows, and 0.0 and -0.0 count as
    // different.
    void add(double v) { word(std::bit_cast<std::uint64_t>(v), 8); }
};

// Output at 0, 25, 50, 75 and 100 percent (result, length, every int; the area in the
// command-line build), then the record count.
std::uint64_t digest_of(Generated_Mesh& m, const Options& o) {
    int handle = create_from(m, o);
    Fnv1a64 digest;
    // All five reads use one handle, so each starts from the level the previous one left.
    for (float percent : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        Level_Output out = read_level(handle, percent, m.blocks.size());
        digest.add(out.result);
        // The length goes in before the ints, so an int moving from one level's output to the next
        // still changes the digest.
        digest.add(static_cast<int>(out.triangles.size()));
        for (int v : out.triangles)
            digest.add(v);
#ifdef TRIMBATCH_BUILD
        digest.add(out.area);
#endif
    }
    // Must come before the deletion, which empties this slot of the table.
    digest.add(static_cast<int>(simplers[static_cast<std::size_t>(handle)]->collapses.size()));
    delete_progressive_mesh(handle);
    return digest.value;
}

struct Variant {
    const char* name;
    Options options;
};

// Each option set restarts from Options(), so a row differs from the default only in the fields it
// names.
std::vector<Variant> variants() {
    std::vector<Variant> v;
    v.push_back({"default", Options()});
    Options o;
    o = Options(), o.protect_boundary = 0, v.push_back({"boundary off", o});
    o = Options(), o.protect_detail = 1, v.push_back({"detail on", o});
    o = Options(), o.protect_symmetry = 1, v.push_back({"symmetry on", o});
    o = Options(), o.protect_normal = 1, v.push_back({"normal on", o});
    o = Options(), o.protect_shape = 0, v.push_back({"shape off", o});
#ifndef TRIMBATCH_BUILD
    o = Options(), o.use_detail_map = 1, v.push_back({"detail map on", o});
    o = Options(), o.use_detail_map = 1, o.detail_boost = 0, v.push_back({"detail map, boost 0", o});
#endif
    return v;
}

struct Golden_Mesh {
    const char* name;
    Generated_Mesh (*make)();
};

const Golden_Mesh golden_meshes[] = {
    {"displaced sphere", [] { return displaced_sphere(12); }},
    {"seam grid", [] { return seam_grid(40, 30); }},
    {"holed sphere", [] { return holed_sphere(10); }},
};

// Rows: meshes in the order above; columns: variants in the order of variants().
#ifdef TRIMBATCH_BUILD
const std::uint64_t expected[3][6] = {
    {0xf66a41591eec757aull, 0xf66a41591eec757aull, 0x91ca983408307eebull, 0xf66a41591eec757aull,
     0xf66a41591eec757aull, 0x385e3bc450c4c70dull},
    {0x80f1e26e1ae34a53ull, 0xb765241b917297afull, 0xf70a2bac0cdc61b6ull, 0xef52001d18c41b34ull,
     0x4f8145ab9b8814fcull, 0xbbf2826889a6b1d4ull},
    {0x26de2fc040f90274ull, 0xad3ff9ce92975ce2ull, 0x161b9c412190635bull, 0x26de2fc040f90274ull,
     0x26de2fc040f90274ull, 0xb0b314ba2b586708ull},
};
#else
// Equal values in a row mean the option changes nothing on that mesh. The last column repeats the
// first in all three rows: a detail map with boost 0 acts like no detail map.
const std::uint64_t expected[3][8] = {
    {0x8bddf5724cf05059ull, 0x8bddf5724cf05059ull, 0x21e5ef2b965a638full, 0x8bddf5724cf05059ull,
     0x8bddf5724cf05059ull, 0x75a6cf88e6cfe940ull, 0x93e9c0a40cf3865cull, 0x8bddf5724cf05059ull},
    {0xf7625685c2effa32ull, 0x905ed3c5b9e03537ull, 0xabde0f51dcf5cdbfull, 0xf9b6570ef2d8c4a2ull,
     0x6e287ae0cc94a30eull, 0x743fd7f5c2c018b8ull, 0x3e1e19ca68c3006dull, 0xf7625685c2effa32ull},
    {0x79d6416c57358745ull, 0xf6e5c6ce106b1733ull, 0x04cfe48d101a6bddull, 0x79d6416c57358745ull,
     0x79d6416c57358745ull, 0x85184f16f51098c6ull, 0x79d6416c57358745ull, 0x79d6416c57358745ull},
};
#endif

} // namespace

TEST(GoldenTest, OutputDigestsAreUnchanged) {
    std::vector<Variant> all = variants();
    // Stops the test on a mismatch, because the loop below uses the variant's index in a row of
    // this length.
    ASSERT_EQ(all.size(), std::size(expected[0]));
    for (std::size_t mesh = 0; mesh < std::size(golden_meshes); ++mesh) {
        Generated_Mesh m = golden_meshes[mesh].make();
        for (std::size_t v = 0; v < all.size(); ++v) {
            std::uint64_t got = digest_of(m, all[v].options);
            EXPECT_EQ(got, expected[mesh][v])
                << golden_meshes[mesh].name << ", " << all[v].name << ": got 0x" << std::hex << got;
        }
    }
}
