// The main of a GUI test program: every test of the process runs with DISPLAY on an Xvfb of
// its own, started before the first test (not when ctest only lists the tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "x_server.h"

namespace {

class x_environment : public testing::Environment {
  public:
    void SetUp() override {
        server_ = std::make_unique<x_test::x_server>(true);
        ASSERT_TRUE(server_->running()) << "Xvfb could not be started";
        setenv("DISPLAY", server_->display().c_str(), 1);
    }
    // After the last test; nothing talks to the display afterwards.
    void TearDown() override { server_.reset(); }

  private:
    std::unique_ptr<x_test::x_server> server_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new x_environment);
    return RUN_ALL_TESTS();
}
