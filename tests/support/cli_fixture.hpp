// A scratch folder for each command-line test, input files written there, and runs of the
// command line that keep what it printed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"

namespace wexo::test {

class CliFixture : public ::testing::Test {
  protected:
    CliFixture() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("wexo-cli-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                  test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~CliFixture() override { std::filesystem::remove_all(folder); }

    // Writes text to the file name in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string Write(const std::string& text) { return Write("in.json", text); }

    // The command line with args; what it printed is in out and err.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunCli(args, out, err);
    }

    // A file's bytes; empty when it cannot be read.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A remittance file's records as stored (Windows-1252 bytes), split at CR LF; a file that
    // does not end in CR LF fails the test.
    static std::vector<std::string> Records(const std::filesystem::path& path) {
        const std::string text = ReadBytes(path);
        std::vector<std::string> records;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            records.push_back(text.substr(start, end - start));
        }
        EXPECT_EQ(start, text.size()) << "the file does not end in CR LF";
        return records;
    }

    std::filesystem::path folder;
    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace wexo::test
