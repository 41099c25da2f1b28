// A scratch folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vg::art::test {

// Makes a folder for the running test and deletes it with its contents on destruction. The name
// comes from the current test, so an object may be built only while a test runs, as a local or a
// fixture member. Copying is off because two owners would remove the same folder.
class TempDir {
public:
    TempDir() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vg-art-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            // A parameterized test has a slash in its name, which would otherwise split the folder
            // in two.
            c = std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
        }
        // The process id keeps two test runs of separate checkouts apart.
        dir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return dir; }

    void write(const std::string& file, std::string_view text) const {
        std::ofstream(dir / file, std::ios::binary) << text;
    }

private:
    std::filesystem::path dir;
};

}  // namespace vg::art::test
