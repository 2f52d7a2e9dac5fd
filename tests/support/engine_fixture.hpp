// An engine with a fixed clock and a scratch folder for remittance files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/boleto.hpp"
#include "util/clock.hpp"

namespace wexo::test {

class EngineFixture : public ::testing::Test {
  protected:
    // The clock stands at 14:07:30 on 15 December 2026, the time given as 50850 seconds since
    // midnight, so tests can expect fixed dates and times.
    EngineFixture() : clock_(DateTime(Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30)) {
        engine.SetClock(clock_);
        // The process id and the test's name keep parallel runs apart. What an earlier run left
        // under the same name is removed before the folder is made.
        folder = std::filesystem::temp_directory_path() /
                 ("wexo-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine.SetProgramFolder(folder.string());
    }
    ~EngineFixture() override { std::filesystem::remove_all(folder); }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Declared before engine, so it is built first and destroyed after it.
    FixedClock clock_;
    TWexoBoleto engine;
    std::filesystem::path folder;
};

}  // namespace wexo::test
