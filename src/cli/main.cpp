#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/messages.hpp"
#include "cli/print_commands.hpp"
#include "util/system_error.hpp"

namespace {

// True when everything written to stdout reached it. A closed pipe or a full disk fails the
// write: the caller would otherwise take a lost result for a success.
bool FlushStandardOutput(std::string& reason) {
    errno = 0;
    std::cout.flush();
    const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) reason = wexo::SystemErrorText(errno);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit (ulimit -f) then fails the write with "File too large", which is
    // reported, instead of killing the program in the middle of a file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // A reader that closed the pipe makes the write fail with EPIPE, reported below, instead of
    // ending the program silently.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    wexo::RegisterPrintCommands();
    const int status = wexo::RunCli(args, std::cout, std::cerr);
    std::string reason;
    if (!FlushStandardOutput(reason)) {
        std::cerr << wexo::cli_text::StdoutFailed(reason) << "\n";
        return status != 0 ? status : 1;
    }
    return status;
}
