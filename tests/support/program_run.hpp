// Runs one of the project's programs in a child process, as a person or a script would: its exit
// status and what it printed, nothing filtered out. Qt draws offscreen, and a sanitizer build's
// leak checker does not add its list of suppressions to stderr.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace wexo::test {

struct ProgramOutcome {
    int status = -1;  // the exit status; -1 when the program did not end by exit
    std::string out;  // stdout, when it was not given a descriptor of its own
    std::string err;
};

struct ProgramSetting {
    // The program's stdout, closed here once the program has it; -1: read into out.
    int stdout_fd = -1;
    // Every file the program writes is limited to this many bytes, as on a full disk; -1: none.
    long file_size_limit = -1;
};

namespace detail {

// Reads both pipes to their end at once, so a program that fills one never waits on the other.
inline void ReadUntilClosed(int out_fd, std::string& out, int err_fd, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    char buffer[4096];
    for (int open = (out_fd >= 0) + (err_fd >= 0); open > 0;) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
}

}  // namespace detail

inline ProgramOutcome RunProgram(const char* program, const std::vector<std::string>& args,
                                 const ProgramSetting& setting = {}) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string lsan_options =
        (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : "") + "print_suppressions=0";
    int out_pipe[2] = {-1, -1};
    int err_pipe[2];
    if (setting.stdout_fd < 0 && pipe(out_pipe) != 0) return {};
    if (pipe(err_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (setting.file_size_limit >= 0) {
            const rlimit limit{static_cast<rlim_t>(setting.file_size_limit),
                               static_cast<rlim_t>(setting.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The default action, which kills: the program itself must ignore the signal so
            // that a write beyond the limit fails with EFBIG and is reported.
            signal(SIGXFSZ, SIG_DFL);
        }
        dup2(setting.stdout_fd >= 0 ? setting.stdout_fd : out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        if (out_pipe[0] >= 0) close(out_pipe[0]);
        close(err_pipe[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LSAN_OPTIONS", lsan_options.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    if (setting.stdout_fd >= 0) close(setting.stdout_fd);
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    close(err_pipe[1]);
    ProgramOutcome outcome;
    detail::ReadUntilClosed(out_pipe[0], outcome.out, err_pipe[0], outcome.err);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace wexo::test
