#include <csignal>

#include "batch/program.hpp"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit (ulimit -f) then fails the write with "File too large", which the run
    // reports, instead of killing the program in the middle of a file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return wexo::RunBatchProgram(argc, argv);
}
