// The run log: every batch run appends what it told a person (its start, each warning and
// error, the closing box, the files it wrote, its exit status) to wexoboleto-batch.log in the
// program folder, so an unattended run can be read afterwards. One line per message, time
// first, control characters escaped. When the file would grow past its limit it becomes
// wexoboleto-batch.log.1 (replacing the one before) and a new file starts, so the two together
// stay below twice the limit.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "util/clock.hpp"

namespace wexo {

class UserInterface;

inline constexpr const char* kRunLogFileName = "wexoboleto-batch.log";

class RunLog {
  public:
    static constexpr std::uintmax_t kDefaultLimit = 2 * 1024 * 1024;

    // REQUIRES: clock outlives the log.
    RunLog(std::string path, const Clock& clock, std::uintmax_t limit = kDefaultLimit);

    // Appends "yyyy-mm-dd hh:mm:ss <text as one line>". Never throws: a log that cannot be
    // written must not stop the run; Failure() then says why.
    void Append(const std::string& text);
    // Empty while every line was written.
    const std::string& Failure() const { return failure_; }
    const std::string& Path() const { return path_; }

  private:
    void Open();
    void Rotate();

    std::string path_;
    const Clock& clock_;
    std::uintmax_t limit_;
    std::ofstream out_;
    std::uintmax_t size_ = 0;
    std::string failure_;
};

// The interface with every message also appended to the log (not the nosso número lines,
// which the ERP keeps, nor the questions of the input box).
// REQUIRES: inner and log outlive the returned interface.
std::unique_ptr<UserInterface> MakeLoggingInterface(UserInterface& inner, RunLog& log);

}  // namespace wexo
