// The wexoboleto command line: subcommands over the engine.
//
//   wexoboleto [--now YYYY-MM-DDTHH:MM:SS] fields INPUT.json
//   wexoboleto [--now ...] remittance INPUT.json [--file-number N] [--out PATH]
//   wexoboleto paradox FILE.DB [--json]
//   wexoboleto retorno FILE [--csv]
//   wexoboleto [--now ...] pdf|html|png ... (cli/print_commands.hpp)
//
// Exit status: 0 success; 1 an engine error (its exact message on stderr) or, from main, a
// result that could not be written to stdout; 2 bad usage or a malformed input file (the
// message names the place); retorno: 1 a file that cannot be read as a return file (the
// message names the line), 3 a file read with problems. Control characters of the data are
// shown escaped in every line.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/clock.hpp"

namespace wexo {

class TWexoBoleto;

// A wrong command line: reported with a pointer to --help, exit status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a subcommand receives: its arguments (after the subcommand's name), the clock fixed by
// --now (or the system's), and the output streams.
struct CommandContext {
    std::vector<std::string> args;
    const Clock& clock;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string usage;  // one line, after "wexoboleto "
    std::function<int(CommandContext&)> run;
};

// The subcommands by name. Modules add theirs with RegisterCommand before RunCli.
std::map<std::string, Command>& Commands();
void RegisterCommand(const std::string& name, Command command);

// Runs the command line; returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Creates an engine from INPUT.json with the clock set: shared by subcommands that read the
// same input. Raises InputError or wexo::Error.
void LoadEngineFromFile(const std::string& path, const Clock& clock, TWexoBoleto& engine);

// path taken from the current folder when it is relative ("x.rem" is ./x.rem), normalised;
// path itself when the current folder cannot be known.
std::string FromCurrentFolder(const std::string& path);

// The value of "--name VALUE" in args (removed from args), or fallback.
std::string TakeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback);

}  // namespace wexo
