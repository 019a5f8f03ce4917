// The main of a GUI test program: every test of the process runs with DISPLAY on an Xvfb of
// its own, started before the first test (not when ctest only lists the tests). Built twice:
// with GLX, and without it (TRIMVIEW_X_WITHOUT_GLX) for the tests of a display with no OpenGL.
// Without Xvfb on the machine every test is skipped, saying so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "x_server.h"

namespace {

#ifdef TRIMVIEW_X_WITHOUT_GLX
constexpr bool with_glx = false;
#else
constexpr bool with_glx = true;
#endif

const char* const no_xvfb = "Xvfb is not installed (Debian: apt-get install xvfb); the window tests need it";

class x_environment : public testing::Environment {
  public:
    void SetUp() override {
        if (!x_test::xvfb_installed()) GTEST_SKIP() << no_xvfb;
        server_ = std::make_unique<x_test::x_server>(with_glx);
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
    int result = RUN_ALL_TESTS();
    // What ctest recognises as a skipped test (GoogleTest reports none for a skipped environment).
    if (!x_test::xvfb_installed()) std::printf("[  SKIPPED ] %s\n", no_xvfb);
    return result;
}
