#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/print_commands.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    wexo::RegisterPrintCommands();
    return wexo::RunCli(args, std::cout, std::cerr);
}
