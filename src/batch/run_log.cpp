/*
 * Appends time-stamped lines to a log file, and wraps a UserInterface so that messages reach the
 * log as well as the person. Append opens the file at the first line and rotates it when the next
 * line would pass the limit. A failed open, rename or write fills failure_, and from then on
 * Append returns at once, so the log stays silent for the rest of the object's life.
 */
#include "batch/run_log.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "batch/user_interface.hpp"
#include "util/paths.hpp"
#include "util/system_error.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Plain messages are logged as they are, errors with "erro: " and warnings with "aviso: " in
// front, so the kinds can be told apart in the file.
class LoggingInterface : public UserInterface {
  public:
    LoggingInterface(UserInterface& inner, RunLog& log) : inner_(inner), log_(log) {}

    bool Headless() const override { return inner_.Headless(); }
    void Information(const std::string& text) override {
        // Logged before the display call, so the line is kept whatever that call does.
        log_.Append(text);
        inner_.Information(text);
    }
    void ShowError(const std::string& text) override {
        log_.Append("erro: " + text);
        inner_.ShowError(text);
    }
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& default_text) override {
        return inner_.InputBox(title, prompt, default_text);
    }
    std::optional<std::string> ChooseFile(const std::string& title,
                                          const std::string& folder) override {
        return inner_.ChooseFile(title, folder);
    }
    void Warning(const std::string& text) override {
        log_.Append("aviso: " + text);
        inner_.Warning(text);
    }
    void WarningBox(const std::string& text) override { inner_.WarningBox(text); }
    void WriteBackDone(const std::string& text) override { inner_.WriteBackDone(text); }
    void FileWritten(const std::string& what, const std::string& path) override {
        log_.Append(what + " gravado em " + path);
        inner_.FileWritten(what, path);
    }
    std::string OutputError() const override { return inner_.OutputError(); }

  private:
    UserInterface& inner_;
    RunLog& log_;
};

}  // namespace

RunLog::RunLog(std::string path, const Clock& clock, std::uintmax_t limit)
    : path_(std::move(path)), clock_(clock), limit_(limit) {}

void RunLog::Open() {
    std::error_code ec;
    const auto size = fs::file_size(NativePath(path_), ec);
    // A file that does not exist yet gives an error here and counts as empty.
    size_ = ec ? 0 : size;
    // Binary mode keeps "\n" one byte on Windows too, so size_ agrees with the file.
    out_.open(NativePath(path_), std::ios::binary | std::ios::app);
    if (!out_) failure_ = SystemErrorText(errno);
}

void RunLog::Rotate() {
    // Closed before the rename, because Windows does not normally rename a file that is open.
    out_.close();
    std::error_code ec;
    fs::rename(NativePath(path_), NativePath(path_ + ".1"), ec);
    if (ec) {
        failure_ = SystemErrorText(ec);
        return;
    }
    Open();
}

void RunLog::Append(const std::string& text) {
    if (!failure_.empty()) return;
    if (!out_.is_open()) {
        Open();
        if (!failure_.empty()) return;
    }
    const DateTime now = clock_.Now();
    const std::string line =
        now.date().Iso() + " " + now.FormatTime("hh:nn:ss") + " " + ReportLine(text) + "\n";
    // An empty file is not rotated, so a line longer than the limit is still written. With a limit
    // of 100 and 80 bytes in the file, a line of 20 bytes stays and one of 21 rotates.
    if (size_ > 0 && size_ + line.size() > limit_) {
        Rotate();
        if (!failure_.empty()) return;
    }
    // Cleared so that a failed write that sets no errno does not report an older error.
    errno = 0;
    out_ << line << std::flush;
    if (!out_) {
        failure_ = SystemErrorText(errno);
        return;
    }
    size_ += line.size();
}

std::unique_ptr<UserInterface> MakeLoggingInterface(UserInterface& inner, RunLog& log) {
    return std::make_unique<LoggingInterface>(inner, log);
}

}  // namespace wexo
