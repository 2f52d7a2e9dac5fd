// Output files of the command line when the disk or the folder fails it, through the real
// program: the message names the file, the status is 1, no partial or temporary file is left
// and an older file of the same name is kept byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_fixture.hpp"
#include "support/program_run.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

const std::string kOlderFile = "an older file, kept byte for byte\r\n";

// Runs the wexoboleto program with args; every file it writes is limited to file_size_limit
// bytes (a full disk), a negative limit meaning none.
test::ProgramOutcome RunProgram(const std::vector<std::string>& args, long file_size_limit) {
    return test::RunProgram(WEXO_CLI_PROGRAM, args, {.file_size_limit = file_size_limit});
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

        const test::ProgramOutcome run =
            RunProgram({c.command, input, "--out", target.string()}, 1024);

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message + ": o arquivo passaria do tamanho máximo permitido\n");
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
             ": é uma pasta\n"},
        {"a folder where no file can be created",
         {"remittance", input, "--out", "/proc/wexo-test.rem"},
         "Não foi possível gravar o arquivo remessa /proc/wexo-test.rem: arquivo ou pasta "
         "não encontrado\n"},
        {"a PDF below a regular file",
         {"pdf", input, "--out", under_file + "/boletos.pdf"},
         "Não foi possível criar o arquivo " + under_file +
             "/boletos.pdf: uma parte do caminho não é uma pasta\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProgramOutcome run = RunProgram(c.args, -1);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(ReadBytes(folder / "plain"), kOlderFile);
    EXPECT_EQ(FilesIn(folder / "out"), std::vector<std::string>{"taken.rem"});
    EXPECT_EQ(FilesIn(folder / "out" / "taken.rem"), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo
