#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/print_commands.hpp"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit (ulimit -f) then fails the write with "File too large", which is
    // reported, instead of killing the program in the middle of a file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    wexo::RegisterPrintCommands();
    return wexo::RunCli(args, std::cout, std::cerr);
}
