// Contraction and the build loop: records, applicability, the attribute chosen across a UV
// seam, and the state a complete build leaves.
#include <gtest/gtest.h>

#include <map>

#include "mesh_test_support.h"
#include "small_meshes.h"

using one_x_mesh::Progressive_Mesh;

namespace {

// The 3 in front is the number of corner indices in the block. All three edges are boundary edges,
// which is what makes protection matter in the tests below.
Generated_Mesh single_triangle() {
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.blocks = {3, 0, 1, 2};
    return m;
}

// Every face removed by exactly one record, the queue drained, all records applied.
void expect_complete_build(const Progressive_Mesh& pm) {
    EXPECT_EQ(pm.live_faces, 0);
    // The heap keeps one entry even when drained, so a size of 1 means empty.
    EXPECT_EQ(pm.queue.heap.size(), 1u);
    EXPECT_EQ(pm.current_level, static_cast<int>(pm.collapses.size()));
    // Every record removes at least one face and no face goes twice, so there cannot be more
    // records than faces.
    EXPECT_LE(pm.collapses.size(), pm.faces.size());
    std::map<const one_x_mesh::My_Face*, int> removals;
    for (const auto* record : pm.collapses) {
        EXPECT_FALSE(record->from->alive);
        EXPECT_FALSE(record->removed_faces.empty());
        for (const auto* face : record->removed_faces)
            ++removals[face];
    }
    // Equal sizes show that no face was missed; the counts of 1 below show that none was removed
    // twice.
    EXPECT_EQ(removals.size(), pm.faces.size());
    for (const auto& [face, count] : removals) {
        EXPECT_EQ(count, 1);
        EXPECT_FALSE(face->alive);
    }
    for (const auto* h : pm.half_edges) {
        EXPECT_FALSE(h->alive);
        // A heap index of -1 marks a half-edge that is no longer queued.
        EXPECT_EQ(h->heap_index, -1);
    }
}

} // namespace

TEST(ContractionTest, SingleTriangleWithBoundaryProtectionStaysAtEveryQuality) {
    Generated_Mesh m = single_triangle();
    Progressive_Mesh pm;
    build(pm, m);
    ASSERT_EQ(pm.collapses.size(), 1u);
    // The contraction is recorded, so the build still completes, but it is not applicable and
    // therefore changes nothing in the output at level 1.
    EXPECT_FALSE(pm.collapses[0]->applicable);
    expect_complete_build(pm);
    // Goes up, down and up again, so both applying and undoing the record are covered.
    for (int level : {1, 0, 1})
        EXPECT_EQ(member_level(pm, level, 4), (std::vector<int>{3, 0, 1, 2}));
}

TEST(ContractionTest, SingleTriangleWithoutProtectionVanishesAtTheLastLevel) {
    Generated_Mesh m = single_triangle();
    Progressive_Mesh pm;
    build(pm, m, no_protection());
    ASSERT_EQ(pm.collapses.size(), 1u);
    EXPECT_TRUE(pm.collapses[0]->applicable);
    // The block itself survives with a count of 0; only its three indices go.
    EXPECT_EQ(member_level(pm, 1, 4), (std::vector<int>{0}));
    EXPECT_EQ(member_level(pm, 0, 4), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(member_level(pm, 1, 4), (std::vector<int>{0}));
}

// Every edge of a closed surface has two faces, so each contraction takes two of the four.
TEST(ContractionTest, TetrahedronNeedsTwoContractions) {
    Generated_Mesh m = tetrahedron();
    Progressive_Mesh pm;
    build(pm, m);
    ASSERT_EQ(pm.collapses.size(), 2u);
    EXPECT_EQ(pm.collapses[0]->removed_faces.size(), 2u);
    EXPECT_EQ(pm.collapses[1]->removed_faces.size(), 2u);
    EXPECT_NE(pm.collapses[1]->from, pm.collapses[0]->from);
    expect_complete_build(pm);
    // One count plus 4 x 3 corner indices.
    EXPECT_EQ(member_level(pm, 0, 13).size(), 13u);
}

TEST(ContractionTest, MovedCornersKeepTheirSideOfAUvSeam) {
    // A flat 2 x 2 grid with a UV seam down x = 1; (1, 1) collapses into (1, 2) along the seam.
    for (bool with_uvs : {true, false}) {
        SCOPED_TRACE(with_uvs ? "with UVs" : "without UVs");
        Grid_Features f;
        f.uvs = with_uvs;
        // U is the quad's column, so at x = 1 the left quads have 0 and the right quads 1. The
        // same position then has a different attribute on each side.
        f.uv = [](int qi, int) { return qi; };
        Generated_Mesh m = flat_grid(2, 2, f);
        Progressive_Mesh pm;
        // Loads and costs without building, so that exactly one chosen edge can be contracted by
        // hand.
        load_and_cost(pm, m, false);
        one_x_mesh::My_Half_edge* h = find_half_edge(pm, {1, 1, 0}, {1, 2, 0});
        ASSERT_NE(h, nullptr);
        // B's corner in the shared face on each side: the left one (quad 0, 1) comes first in A's list.
        int left_b = -1, right_b = -1;
        for (auto* e : pm.half_edges) {
            bool at_b = e->vertex == h->next()->vertex;
            bool shared = false;
            for (auto* s : h->vertex->half_edges)
                shared = shared || s->face() == e->face();
            // Keeps only corners at B whose face also touches A: the two faces that the
            // contraction removes, one on each side of the seam.
            if (!at_b || !shared) continue;
            (m.positions[e->face()->half_edge->attribute].x < 1.0f ? left_b : right_b) = e->attribute;
        }
        ASSERT_GE(left_b, 0);
        ASSERT_GE(right_b, 0);
        pm.contract_edge(h);
        const auto* record = pm.collapses.back();
        ASSERT_EQ(record->removed_faces.size(), 2u);
        // Six faces meet at (1, 1). Two vanish with the edge and the other four each have one
        // corner moved.
        ASSERT_EQ(record->changes.size(), 4u);
        for (const auto* change : record->changes) {
            bool left = m.positions[change->half_edge->face()->half_edge->attribute].x < 1.0f ||
                        m.positions[change->half_edge->face()->half_edge->next()->attribute].x < 1.0f;
            // Without UVs nothing tells the sides apart, so all four corners take the first match,
            // the left one.
            int expected = with_uvs ? (left ? left_b : right_b) : left_b;
            EXPECT_EQ(change->new_attribute, expected);
            EXPECT_EQ(change->half_edge->attribute, expected);
            EXPECT_EQ(change->half_edge->vertex, record->to);
            // The old attribute still names a corner at (1, 1), which is what undoing the record
            // has to restore.
            EXPECT_EQ(m.positions[change->old_attribute].x, 1.0f);
            EXPECT_EQ(m.positions[change->old_attribute].y, 1.0f);
        }
        // The kept vertex lists the moved half-edges first, then its own surviving ones.
        EXPECT_EQ(record->to->half_edges.front(), record->changes.front()->half_edge);
        // 8 faces in the grid less the 2 removed.
        EXPECT_EQ(pm.live_faces, 6);
    }
}

TEST(ContractionTest, BuildIsCompleteOnGeneratedMeshes) {
    Generated_Mesh meshes[] = {displaced_sphere(4), holed_sphere(4), seam_grid(8, 6)};
    for (Generated_Mesh& m : meshes) {
        for (const Options& o : {Options(), no_protection()}) {
            Progressive_Mesh pm;
            build(pm, m, o);
            expect_complete_build(pm);
            // A second build call leaves a built mesh alone.
            std::size_t records = pm.collapses.size();
            build(pm, m, o);
            EXPECT_EQ(pm.collapses.size(), records);
        }
    }
}

TEST(ContractionTest, EveryLevelKeepsEveryBlock) {
    Generated_Mesh m = seam_grid(8, 6);
    // 8 x 6 quads of two triangles each.
    ASSERT_EQ(m.triangle_total(), 96);
    Progressive_Mesh pm;
    build(pm, m, no_protection());
    int records = static_cast<int>(pm.collapses.size());
    // One more than the 96 faces of level 0, so the first comparison holds.
    int previous_faces = 97;
    for (int level = 0; level <= records; ++level) {
        std::vector<int> out = member_level(pm, level, m.blocks.size());
        int blocks = 0, faces = 0;
        // A block takes its count plus one entries, so an empty block still advances by one.
        for (std::size_t w = 0; w < out.size(); w += static_cast<std::size_t>(out[w]) + 1) {
            ++blocks;
            faces += out[w] / 3;
        }
        EXPECT_EQ(blocks, 3) << "level " << level;
        EXPECT_LE(faces, previous_faces);
        previous_faces = faces;
        // The first block's count is at 0 and its indices follow, so the second block's count is
        // at out[0] + 1.
        EXPECT_EQ(out[static_cast<std::size_t>(out[0]) + 1], 0) << "the empty middle block stays empty";
    }
}

TEST(ContractionTest, TriangleSoupsBuildCompletely) {
    // Non-manifold edges, duplicate and flipped faces, isolated and welded positions: the build
    // still removes every face exactly once and every level fits the input's length.
    std::uint32_t seed = 1;
    // The seed runs on from one soup to the next, so each soup depends on those before it, and a
    // changed number of draws alters all later ones.
    for (int soup = 0; soup < 60; ++soup) {
        SCOPED_TRACE(testing::Message() << "soup " << soup);
        Generated_Mesh m;
        const int positions = 6 + soup % 9;
        for (int i = 0; i < positions; ++i) {
            // Every fourth position repeats an earlier one, so corners weld.
            int source = (i % 4 == 3) ? i / 2 : i;
            // Braces evaluate the two increments from left to right, so the coordinates do not
            // depend on the compiler. A repeated position still draws its numbers and is then
            // overwritten.
            m.positions.push_back({unit_noise(++seed + static_cast<std::uint32_t>(source * 977)),
                                   unit_noise(++seed), static_cast<float>(source % 3)});
            if (source != i) m.positions.back() = m.positions[static_cast<std::size_t>(source)];
            m.uvs.push_back({static_cast<float>(i % 2), 0.0f});
        }
        for (int block = 0; block < 1 + soup % 3; ++block) {
            // Between 0 and 11 triangles, so empty blocks occur too.
            int corners = 3 * (static_cast<int>(unit_noise(++seed) * 12.0f));
            m.blocks.push_back(corners);
            for (int c = 0; c < corners; ++c)
                m.blocks.push_back(static_cast<int>(unit_noise(++seed) * static_cast<float>(positions)));
        }
        // Protection alternates and symmetry is on for every third soup, so all four combinations
        // come up within six soups.
        Options o = soup % 2 ? Options() : no_protection();
        o.protect_symmetry = soup % 3 == 0;
        o.protect_normal = 1;
        Progressive_Mesh pm;
        build(pm, m, o);
        expect_complete_build(pm);
        for (int level :
             {0, static_cast<int>(pm.collapses.size()) / 2, static_cast<int>(pm.collapses.size())})
            EXPECT_LE(member_level(pm, level, m.blocks.size()).size(), m.blocks.size());
    }
}
