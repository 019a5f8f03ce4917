// A temporary file path of the running test's own: ctest runs tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <unistd.h>

inline std::string temp_path(const std::string& suffix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return ::testing::TempDir() + name + "_" + std::to_string(getpid()) + suffix;
}
