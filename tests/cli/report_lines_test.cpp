// What the command line prints: control characters of its data are shown escaped, so a value
// can neither break a line nor make one look like another report; and a result that cannot be
// printed (a closed pipe, a full disk) is an error, not a silent success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/cli_fixture.hpp"
#include "support/program_run.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// A Banco do Brasil input whose one title is changed by edit before it is written.
std::string BancoBrasilInput(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json doc = nlohmann::json::parse(R"({
      "TipoCobranca": "cobBancoDoBrasil", "LayoutRemessa": "c240",
      "Cedente": {"Nome": "Empresa", "Agencia": "1234", "AgenciaDigito": "5",
                  "Conta": "12345", "ContaDigito": "6", "Convenio": "1234567",
                  "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181"},
      "Titulos": [{"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15",
                   "ValorDocumento": 10, "NumeroDocumento": "NF 1",
                   "Sacado": {"NomeSacado": "Maria"}}]})");
    edit(doc);
    return doc.dump();
}

class ReportLines : public test::CliFixture {};

TEST_F(ReportLines, ControlCharactersOfTheInputAreShownEscaped) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        int status;
        std::string err;
    };
    const std::string in = (folder / "in.json").string();
    const std::vector<Case> cases = {
        {"a key", [](nlohmann::json& d) { d["Titulos"][0]["Sacado"]["NomeSacado\r\nOK"] = "x"; }, 2,
         "Titulos[0].Sacado.NomeSacado\\r\\nOK: chave desconhecida\n"},
        {"a date", [](nlohmann::json& d) { d["Titulos"][0]["Vencimento"] = "2027-01-15\x1b[2J"; },
         2, "Titulos[0].Vencimento: não é uma data \"AAAA-MM-DD\": 2027-01-15\\x1b[2J\n"},
        {"a nosso número", [](nlohmann::json& d) { d["Titulos"][0]["NossoNumero"] = "1\n2"; }, 1,
         "Titulos[0].NossoNumero: NossoNumero \"1\\n2\": use apenas dígitos (0 a 9)\n"},
        {"a beneficiary code",
         [](nlohmann::json& d) {
             d["Cedente"]["Convenio"] =
                 "12\r\n\xc2\x9b"
                 "5";
         },
         1,
         "Titulos[0]: Campo Convenio \"12\\r\\n\\u009b5\" não cabe no código de barras (apenas "
         "dígitos)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(BancoBrasilInput(c.edit));
        EXPECT_EQ(Run({"fields", in}), c.status);
        EXPECT_EQ(err.str(), c.err);
    }

    EXPECT_EQ(Run({"fields\x1b]0;x\x07"}), 2);
    EXPECT_EQ(err.str(),
              "wexoboleto: comando desconhecido fields\\x1b]0;x\\x07 (veja wexoboleto --help)\n");
}

// The printed fields are JSON: control characters, DEL and C1 included, stay escapes in it.
TEST_F(ReportLines, FieldsShowEveryControlCharacterAsAJsonEscape) {
    const std::string in = Write(BancoBrasilInput([](nlohmann::json& d) {
        d["Cedente"]["AgenciaDigito"] = "5\xc2\x85";
        d["Cedente"]["ContaDigito"] = "\x7f\x1b";
    }));
    ASSERT_EQ(Run({"fields", in}), 0) << err.str();
    EXPECT_NE(out.str().find(R"("FormatBeneficiaryCode": "1234-5\u0085/12345-\u007f\u001b")"),
              std::string::npos)
        << out.str();
}

TEST_F(ReportLines, ARemittanceNameWithALineBreakIsPrintedEscaped) {
    const std::string in = Write(BancoBrasilInput([](nlohmann::json&) {}));
    const fs::path target = folder / "cb\nCTARECEB updated.rem";
    ASSERT_EQ(Run({"remittance", in, "--out", target.string()}), 0) << err.str();
    EXPECT_EQ(out.str(), (folder / "cb\\nCTARECEB updated.rem").string() + "\n");
    EXPECT_TRUE(fs::exists(target));
}

// The ERP's integration table with a document and a payer name that hold CR LF, an escape
// sequence and a C1 control (byte 0x81 of Windows-1252).
TEST_F(ReportLines, AParadoxTableShowsItsDataEscaped) {
    const fs::path source = fs::path(WEXO_TEST_DATA_DIR) / "paradox";
    std::string table = ReadBytes(source / "zirovuzudadadavizWEXO.DB");
    const auto patch = [&table](const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size());
        const std::size_t at = table.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        table.replace(at, from.size(), to);
    };
    patch("NF4711/1", "NF\r\n11/1");
    patch(" DA SILVA ", "\x1b[2J\r\n\x81K: ");
    const fs::path db = folder / "zirovuzudadadavizWEXO.DB";
    std::ofstream(db, std::ios::binary) << table;
    fs::copy_file(source / "zirovuzudadadavizWEXO.MB", folder / "zirovuzudadadavizWEXO.MB");

    ASSERT_EQ(Run({"paradox", db.string()}), 0) << err.str();
    const std::string listing = out.str();
    EXPECT_NE(listing.find("\n  DOCUMENTO: NF\\r\\n11/1\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n  NOME_SACADO: JO\u00c3O\\x1b[2J\\r\\n\\u0081K: ARA\u00daJO\n"),
              std::string::npos)
        << listing;

    ASSERT_EQ(Run({"paradox", db.string(), "--json"}), 0) << err.str();
    const std::string json = out.str();
    for (const char c : {'\r', '\x1b', '\x7f'})
        EXPECT_EQ(json.find(c), std::string::npos) << static_cast<int>(c);
    EXPECT_EQ(json.find("\xc2\x81"), std::string::npos);
    const nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["rows"][0][6], "NF\r\n11/1");
    EXPECT_EQ(parsed["rows"][0][12], "JO\u00c3O\x1b[2J\r\n\u0081K: ARA\u00daJO");
}

// Runs the real program with stdout open on out_fd (closed here once the program has it).
test::ProgramOutcome RunWithStandardOutput(const std::vector<std::string>& args, int out_fd) {
    return test::RunProgram(WEXO_CLI_PROGRAM, args, {.stdout_fd = out_fd});
}

TEST_F(ReportLines, AResultThatCannotBePrintedIsAnError) {
    const std::string in = Write(BancoBrasilInput([](nlohmann::json&) {}));
    const std::string message = "wexoboleto: não foi possível escrever na saída padrão: ";

    const test::ProgramOutcome full =
        RunWithStandardOutput({"fields", in}, open("/dev/full", O_WRONLY));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, message + "não há espaço livre no disco\n");

    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    close(out_pipe[0]);  // nobody reads
    const test::ProgramOutcome closed = RunWithStandardOutput({"fields", in}, out_pipe[1]);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, message + "quem lia a saída a fechou\n");
}

}  // namespace
}  // namespace wexo
