// Output files of the command line when the disk or the folder fails it, through the real
// program: the message names the file, the status is 1, no partial or temporary file is left
// and an older file of the same name is kept byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_fixture.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

const std::string kOlderFile = "an older file, kept byte for byte\r\n";

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the wexoboleto program with args; every file it writes is limited to file_size_limit
// bytes (a full disk), a negative limit meaning none. The status and stderr.
Outcome RunProgram(const std::vector<std::string>& args, long file_size_limit) {
    // A sanitizer build's leak checker would add its list of suppressions to stderr.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string lsan_options =
        (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : "") + "print_suppressions=0";
    int err_pipe[2];
    if (pipe(err_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (file_size_limit >= 0) {
            const rlimit limit{static_cast<rlim_t>(file_size_limit),
                               static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The default action, which kills: the program itself must ignore the signal so
            // that a write beyond the limit fails with EFBIG and is reported.
            signal(SIGXFSZ, SIG_DFL);
        }
        dup2(err_pipe[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(err_pipe[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LSAN_OPTIONS", lsan_options.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(WEXO_CLI_PROGRAM)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(WEXO_CLI_PROGRAM, argv.data());
        _exit(127);
    }
    close(err_pipe[1]);
    Outcome outcome;
    char buffer[4096];
    std::string err;
    for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(n));
    close(err_pipe[0]);
    // Without the notice Qt prints about the session (a missing XDG_RUNTIME_DIR).
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("QStandardPaths: ", 0) != 0) outcome.err += line + "\n";
    }
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OutputFaults : public test::CliFixture {
  protected:
    OutputFaults() {
        fs::create_directories(folder / "out");
        input = Write(R"({"TipoCobranca": "cobBancoDoBrasil", "LayoutRemessa": "c240",
          "Cedente": {"Nome": "Empresa", "Agencia": "1234", "AgenciaDigito": "5",
                      "Conta": "12345", "ContaDigito": "6", "Convenio": "1234567",
                      "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181"},
          "Titulos": [
            {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15",
             "ValorDocumento": 10, "Sacado": {"NomeSacado": "Maria"}},
            {"NossoNumero": "2", "Carteira": "18", "Vencimento": "2027-01-15",
             "ValorDocumento": 20, "Sacado": {"NomeSacado": "João"}}]})");
    }

    std::string input;
};

// A full disk: the older file of the same name is all the folder holds afterwards.
TEST_F(OutputFaults, AFullDiskKeepsTheOlderFileAndLeavesNothingElse) {
    struct Case {
        const char* command;
        const char* name;
        std::string message;  // before ": <reason>"
    };
    const fs::path out = folder / "out";
    const std::vector<Case> cases = {
        {"remittance", "cb.rem",
         "Não foi possível gravar o arquivo remessa " + (out / "cb.rem").string()},
        {"pdf", "boletos.pdf",
         "Não foi possível gravar o arquivo " + (out / "boletos.pdf").string()},
        {"html", "boletos.html",
         "Não foi possível gravar o arquivo " + (out / "boletos.html").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const fs::path target = out / c.name;
        std::ofstream(target, std::ios::binary) << kOlderFile;

        const Outcome run = RunProgram({c.command, input, "--out", target.string()}, 1024);

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message + ": File too large\n");
        EXPECT_EQ(FilesIn(out), std::vector<std::string>{c.name});
        EXPECT_EQ(ReadBytes(target), kOlderFile);
        fs::remove(target);
    }
}

// Places no file can be written to, also for root.
TEST_F(OutputFaults, AnUnwritablePlaceIsNamedAndNothingIsLeftBehind) {
    std::ofstream(folder / "plain") << kOlderFile;
    fs::create_directories(folder / "out" / "taken.rem");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const std::string under_file = (folder / "plain" / "remessa").string();
    const std::vector<Case> cases = {
        {"a folder below a regular file",
         {"remittance", input, "--out", under_file + "/cb.rem"},
         "Diretório inválido:\r\n" + under_file + "\n"},
        {"a name taken by a folder",
         {"remittance", input, "--out", (folder / "out" / "taken.rem").string()},
         "Não foi possível gravar o arquivo remessa " + (folder / "out" / "taken.rem").string() +
             ": Is a directory\n"},
        {"a folder where no file can be created",
         {"remittance", input, "--out", "/proc/wexo-test.rem"},
         "Não foi possível gravar o arquivo remessa /proc/wexo-test.rem: No such file or "
         "directory\n"},
        {"a PDF below a regular file",
         {"pdf", input, "--out", under_file + "/boletos.pdf"},
         "Não foi possível criar o arquivo " + under_file + "/boletos.pdf: Not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunProgram(c.args, -1);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(ReadBytes(folder / "plain"), kOlderFile);
    EXPECT_EQ(FilesIn(folder / "out"), std::vector<std::string>{"taken.rem"});
    EXPECT_EQ(FilesIn(folder / "out" / "taken.rem"), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo
