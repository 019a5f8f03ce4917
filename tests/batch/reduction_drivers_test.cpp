// The reduction modes over a fake set of bodies whose triangles and area follow a percentage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "reduction_drivers.h"

namespace {

// Checks mode choice, the two searches and the per-body reductions against bodies whose triangles
// and area are plain functions of the percentage. A test builds a fake_bodies, runs one driver on
// it, then compares the returned percentage and iteration count with the calls the fake recorded.
// The fake also keeps the triangle count of the last reduction, so a test can see the state a
// driver leaves behind. Because calls grows with each reduction, a test that needs a clean record
// builds a new fake.
struct fake_body {
    std::string name;
    int blocks;
    int full_triangles;
    double full_area;
    int current_triangles; // where the last reduction left it
};

// Triangles and area as functions of the percentage; every reduction is recorded.
class fake_bodies final : public reduction_bodies {
  public:
    using triangle_curve = std::function<int(const fake_body&, float)>;
    using area_curve = std::function<double(const fake_body&, float)>;

    // Linear in the percentage, clamped to 0..100.
    static int linear_triangles(const fake_body& b, float p) {
        // The clamp is done in double, so the product is too and cannot overflow an int. The floor
        // then gives whole triangles: 8400 at 31.25 is exactly 2625, while 3 triangles at 50 give
        // 1.
        return static_cast<int>(
            std::floor(b.full_triangles * std::clamp(static_cast<double>(p), 0.0, 100.0) / 100.0));
    }
    static double linear_area(const fake_body& b, float p) {
        return b.full_area * std::clamp(static_cast<double>(p), 0.0, 100.0) / 100.0;
    }

    explicit fake_bodies(std::vector<fake_body> bodies, triangle_curve triangles = linear_triangles,
                         area_curve area = linear_area)
        : bodies_(std::move(bodies)), triangles_(std::move(triangles)), area_(std::move(area)) {}

    int count() const override { return static_cast<int>(bodies_.size()); }
    const std::string& name(int i) const override { return bodies_[i].name; }
    // Three ints per triangle plus one per block, the layout the triangle totals undo: 100
    // triangles in 1 block make 301 ints, and (301 - 1) / 3 is 100 again.
    int full_ints(int i) const override { return bodies_[i].full_triangles * 3 + bodies_[i].blocks; }
    int current_ints(int i) const override { return bodies_[i].current_triangles * 3 + bodies_[i].blocks; }
    int block_count(int i) const override { return bodies_[i].blocks; }
    double reduce(int i, float p) override {
        // The percentage is recorded as it was passed, before a curve clamps it. The default
        // curves work from the full counts, not from the last reduction, so a search can go back
        // up from 25 to 37.5 and regain triangles.
        calls.emplace_back(i, p);
        bodies_[i].current_triangles = triangles_(bodies_[i], p);
        return area_(bodies_[i], p);
    }

    // The percentages tried, once per pass over all bodies.
    std::vector<float> tries() const {
        std::vector<float> result;
        // Body 0 stands for the whole pass. This holds for drivers that reduce every body in each
        // pass; a per-mesh run that leaves out body 0 would show no tries here, so such tests
        // compare calls directly.
        for (const auto& [body, p] : calls)
            if (body == 0) result.push_back(p);
        return result;
    }

    std::vector<std::pair<int, float>> calls;

  private:
    std::vector<fake_body> bodies_;
    triangle_curve triangles_;
    area_curve area_;
};

// One block, and the current count starts equal to the full one, so a body counts as unreduced
// until reduce runs.
fake_body make_body(std::string name, int triangles, double area = 100.0) {
    return {std::move(name), 1, triangles, area, triangles};
}

} // namespace

TEST(ReductionDriversTest, TriangleTotalsTruncateEachBodyOnItsOwn) {
    // Two bodies of 10 ints in 2 blocks: 8 corners, 2 triangles each (not 16 / 3 = 5 together).
    struct odd_bodies final : reduction_bodies {
        int count() const override { return 2; }
        const std::string& name(int) const override { return empty; }
        int full_ints(int) const override { return 10; }
        int current_ints(int) const override { return 7; }
        int block_count(int) const override { return 2; }
        double reduce(int, float) override { return 0.0; }
        // name() returns a reference, so the string has to be a member that outlives the call.
        std::string empty;
    } bodies;
    EXPECT_EQ(full_triangle_total(bodies), 4);
    // Per body (7 - 2) / 3 truncates to 1, so the total is 2; the ten corners taken together would
    // give 3.
    EXPECT_EQ(current_triangle_total(bodies), 2);
    // One int in one block leaves no corners, hence no triangle.
    EXPECT_EQ(triangle_term(1, 1), 0);
}

// The rows fix both the limits and the precedence. With nothing chosen, 5000 triangles are left
// alone and 5001 are searched. Later rows set several choices at once to show which wins: the
// percentage file over the fixed percentage, and that over the deviation bound. A negative target
// still counts as given, even with 0 triangles.
TEST(ReductionDriversTest, ModeIsTheFirstThatApplies) {
    struct mode_case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so a row can hold its
        // own change to the settings.
        void (*set)(batch_settings&);
        int full_triangles;
        reduction_mode mode;
    };
    const mode_case cases[] = {
        {"nothing chosen, few triangles", [](batch_settings&) {}, 5000, reduction_mode::none},
        {"nothing chosen, many triangles", [](batch_settings&) {}, 5001, reduction_mode::triangle_search},
        {"target given", [](batch_settings& s) { s.triangle_target = 100; }, 101,
         reduction_mode::triangle_search},
        {"negative target", [](batch_settings& s) { s.triangle_target = -5; }, 0,
         reduction_mode::triangle_search},
        {"deviation", [](batch_settings& s) { s.deviation_bound_chosen = true; }, 10,
         reduction_mode::deviation_search},
        {"fixed before deviation",
         [](batch_settings& s) { s.deviation_bound_chosen = true, s.fixed_percentage_chosen = true; }, 10,
         reduction_mode::fixed_percentage},
        {"percentage file before all",
         [](batch_settings& s) {
             s.percentage_file = "p.txt", s.deviation_bound_chosen = true, s.fixed_percentage_chosen = true;
         },
         1000000, reduction_mode::per_mesh},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are built anew for each row, so a choice made by one row cannot carry over into
        // the next.
        batch_settings settings;
        c.set(settings);
        EXPECT_EQ(choose_mode(settings, c.full_triangles), c.mode);
    }
}

TEST(ReductionDriversTest, TriangleSearchFollowsTheWorkedExample) {
    // 8400 triangles: 4200 at 50, 2100 at 25, 3150 at 37.5.
    fake_bodies bodies({make_body("A", 8400)});
    const search_result result = triangle_search(bodies, 3000);
    const std::vector<float> tries = bodies.tries();
    // The indexing below needs four entries, so a shorter run has to end the test here.
    ASSERT_GE(tries.size(), 4u);
    EXPECT_EQ(tries[0], 50.0f);
    EXPECT_EQ(tries[1], 25.0f);
    EXPECT_EQ(tries[2], 37.5f);
    EXPECT_EQ(tries[3], 31.25f);
    // Each try halves the step, so the 14th is within 50 / 8192, about 0.006 percent, of the
    // crossing. That is roughly half a triangle of 8400, close enough to stop well before the
    // limit.
    EXPECT_LT(result.iterations, 30);
    // The result names the percentage last applied, not a next midpoint, so it describes the state
    // the bodies are in.
    EXPECT_EQ(result.percentage, tries.back());
    EXPECT_EQ(static_cast<int>(tries.size()), result.iterations);
    EXPECT_LE(std::abs(current_triangle_total(bodies) - 3000), 1);
}

TEST(ReductionDriversTest, TriangleSearchMovesAllBodiesTogether) {
    // The 9000 triangles reach 4000 near 44.4 percent. The empty body adds nothing to the total
    // but is still reduced in each pass, which the count of calls below relies on.
    fake_bodies bodies({make_body("A", 3000), make_body("B", 6000), make_body("C", 0)});
    const search_result result = triangle_search(bodies, 4000);
    EXPECT_LE(std::abs(current_triangle_total(bodies) - 4000), 1);
    // Every pass reduces the bodies in order to one percentage.
    ASSERT_EQ(bodies.calls.size(), 3u * result.iterations);
    for (std::size_t i = 0; i < bodies.calls.size(); ++i) {
        EXPECT_EQ(bodies.calls[i].first, static_cast<int>(i % 3));
        // i - i % 3 is the first call of the same pass: for i = 7 it is 6, the call for body 0.
        EXPECT_EQ(bodies.calls[i].second, bodies.calls[i - i % 3].second);
    }
}

TEST(ReductionDriversTest, TriangleSearchStopsWithinOneTriangle) {
    for (const int target : {5000, 4999, 5001}) { // 10000 triangles hold 5000 at 50
        SCOPED_TRACE(target);
        // A new fake for each target, so the single try is not mixed with earlier ones.
        fake_bodies bodies({make_body("A", 10000)});
        const search_result result = triangle_search(bodies, target);
        EXPECT_EQ(result.iterations, 1);
        EXPECT_EQ(result.percentage, 50.0f);
    }
    fake_bodies bodies({make_body("A", 10000)});
    EXPECT_GT(triangle_search(bodies, 4998).iterations, 1); // 2 away: the search goes on, at 25
    EXPECT_EQ(bodies.tries()[1], 25.0f);
}

TEST(ReductionDriversTest, TriangleSearchEndsAfterThirtyTries) {
    // Steps of 1000 triangles never come within 1 of 3500; the bodies stay at the 30th try.
    fake_bodies bodies({make_body("A", 10000)}, [](const fake_body&, float p) {
        // The curve jumps by 1000: 37.5 gives 3000, too few, and 43.75 gives 4000, too many. The
        // search is driven towards 40 from both sides without ever coming close to 3500.
        return 1000 * static_cast<int>(std::floor(p / 10.0f));
    });
    const search_result result = triangle_search(bodies, 3500);
    EXPECT_EQ(result.iterations, 30);
    const std::vector<float> tries = bodies.tries();
    ASSERT_EQ(tries.size(), 30u);
    EXPECT_EQ(result.percentage, tries.back());
    EXPECT_NEAR(tries.back(), 40.0f, 1e-3f); // bisects onto the step at 40
    // The last try may lie on either side of the step, so the expected total is worked out from
    // it: just under 40 leaves 3000, 40 or more leaves 4000.
    EXPECT_EQ(current_triangle_total(bodies), 3000 + (tries.back() >= 40.0f ? 1000 : 0));
}

TEST(ReductionDriversTest, DeviationSearchFollowsTheWorkedExample) {
    // 97 percent of the area kept at 50 (deviation 3 below the bound 5): the next try is 25.
    fake_bodies bodies({make_body("A", 100, 200.0)}, fake_bodies::linear_triangles,
                       [](const fake_body& b, float p) { return p == 50.0f ? 0.97 * b.full_area : 0.0; });
    // The bound is a percentage of the full area passed here. At 50 the fake keeps 194 of 200, a
    // deviation of 3 percent; taken as the plain loss of 6 it would exceed the bound and send the
    // search up to 75.
    deviation_search(bodies, 200.0, 5.0f);
    const std::vector<float> tries = bodies.tries();
    ASSERT_GE(tries.size(), 2u);
    EXPECT_EQ(tries[0], 50.0f);
    EXPECT_EQ(tries[1], 25.0f);
}

TEST(ReductionDriversTest, DeviationSearchEndsWithinATenthOfTheBound) {
    // Area linear in the percentage over two bodies: the deviation is 100 - p.
    fake_bodies bodies({make_body("A", 100, 30.0), make_body("B", 100, 70.0)});
    // The two areas have to be summed before they are compared with 100. The tries run 50, 75,
    // 87.5, 93.75, 96.875, 95.3125, 94.53125, 94.921875; the last deviates by about 5.078, within
    // a tenth of 5.
    const search_result result = deviation_search(bodies, 100.0, 5.0f);
    const std::vector<float> tries = bodies.tries();
    EXPECT_EQ(tries[0], 50.0f);
    EXPECT_EQ(tries[1], 75.0f);
    EXPECT_LT(result.iterations, 30);
    EXPECT_EQ(result.percentage, tries.back());
    EXPECT_LT(std::fabs((100.0f - result.percentage) - 5.0f), 0.1f);
}

TEST(ReductionDriversTest, DeviationSearchWithoutAreaWalksDownThirtyTries) {
    // A full area of 0 makes every ratio not a number: each try halves the last one.
    fake_bodies bodies({make_body("A", 100, 0.0)});
    // Comparisons with a value that is not a number are false, so the bound never counts as met
    // and only the limit on tries ends the search.
    const search_result result = deviation_search(bodies, 0.0, 5.0f);
    EXPECT_EQ(result.iterations, 30);
    const std::vector<float> tries = bodies.tries();
    ASSERT_EQ(tries.size(), 30u);
    // Exact equality is right here: halving a float loses nothing at this size, as 50 halved 29
    // times is still about 9e-8.
    for (std::size_t i = 1; i < tries.size(); ++i)
        EXPECT_EQ(tries[i], tries[i - 1] * 0.5f);
}

TEST(ReductionDriversTest, PerMeshReducesOnlyTheNamedBodies) {
    fake_bodies bodies(
        {make_body("Body", 100), make_body("Hat", 100), make_body("Body", 100), make_body("Body ", 100)});
    // Names must match exactly. Both bodies called "Body" are reduced, the one with a trailing
    // space is not, and "Shoe", which no body bears, is passed over.
    reduce_per_mesh(bodies, {{"Body", 25.0f}, {"Shoe", 10.0f}});
    EXPECT_EQ(bodies.calls, (std::vector<std::pair<int, float>>{{0, 25.0f}, {2, 25.0f}}));

    fake_bodies untouched({make_body("Body", 100)});
    reduce_per_mesh(untouched, {});
    EXPECT_TRUE(untouched.calls.empty());
}

TEST(ReductionDriversTest, ApplyModeUsesTheSettingsOfItsMode) {
    batch_settings settings;
    settings.fixed_percentage = 12.5f;
    settings.percentages = {{"B", 40.0f}};
    fake_bodies fixed({make_body("A", 100), make_body("B", 100)});
    // The settings hold a fixed percentage and a percentage list at the same time, so the recorded
    // calls show which of them the given mode reads.
    apply_mode(reduction_mode::fixed_percentage, settings, fixed, 200.0);
    EXPECT_EQ(fixed.calls, (std::vector<std::pair<int, float>>{{0, 12.5f}, {1, 12.5f}}));

    fake_bodies per_mesh({make_body("A", 100), make_body("B", 100)});
    apply_mode(reduction_mode::per_mesh, settings, per_mesh, 200.0);
    EXPECT_EQ(per_mesh.calls, (std::vector<std::pair<int, float>>{{1, 40.0f}}));

    fake_bodies none({make_body("A", 100)});
    apply_mode(reduction_mode::none, settings, none, 100.0);
    EXPECT_TRUE(none.calls.empty());

    settings.triangle_target = 30;
    fake_bodies search({make_body("A", 100)});
    apply_mode(reduction_mode::triangle_search, settings, search, 100.0);
    EXPECT_LE(std::abs(current_triangle_total(search) - 30), 1);
}
