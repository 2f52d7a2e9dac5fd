// The batch's output files when the disk or the folder fails it: the run ends with one error
// line naming the file, status 1, no partial or temporary file, and an older file of the same
// name exactly as it was. The write-backs reported before stay done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
const std::string kRemittanceName = "CB000012_14_7_30.rem";
const std::string kOlderFile = "an older remittance, kept byte for byte\r\n\x1a";

// Rows 1..count of Banco do Brasil, documents 30001..., each with its CTARECEB row.
void CreateTitles(const std::string& database, int count, const std::string& tipo) {
    std::vector<Row> rows;
    std::vector<ErpRow> erp;
    for (int i = 1; i <= count; ++i) {
        const std::string documento = std::to_string(30000 + i);
        Row row = BancoDoBrasilRow(i, documento, std::to_string(i));
        row["TIPO"] = QString::fromStdString(tipo);
        rows.push_back(row);
        erp.push_back({documento, "2027-01-15", "", ""});
    }
    CreateDatabase(database, rows, erp);
}

std::string NossoNumero(int i) {
    return Right(std::to_string(i), 10);
}

std::vector<std::string> WriteBacks(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back("CTARECEB atualizado: DOCUMENTO " + std::to_string(30000 + i) +
                        ", VENCTO 15/01/2027, NOSSO_NRO " + NossoNumero(i));
    }
    return lines;
}

TEST(OutputFaults, ARemittanceThatCannotBeWrittenLeavesNoFileAndTheOlderOneIntact) {
    struct Case {
        const char* name;
        int titles;
        // Prepares the program folder; returns the message after the error box.
        std::function<std::string(const TempFolder&)> prepare;
        long file_size_limit = -1;
    };
    const auto older_file_beside = [](const TempFolder& f) {
        fs::create_directories(f.File("remessa"));
        WriteBytes(f.File("remessa/" + kRemittanceName), kOlderFile);
    };
    const std::vector<Case> cases = {
        {"the remittance folder is a regular file", 1,
         [](const TempFolder& f) {
             WriteBytes(f.File("remessa"), kOlderFile);
             return "Diretório inválido: " + f.File("remessa");
         }},
        {"the file name is taken by a folder", 1,
         [](const TempFolder& f) {
             fs::create_directories(f.File("remessa/" + kRemittanceName));
             return "O arquivo remessa " + f.File("remessa/" + kRemittanceName) +
                    " já existe: nada foi gravado";
         }},
        // The name carries the file number and the time of day only: the same number at the
        // same second of another day finds its name taken, and there is no next name to take.
        {"the file name is taken by an earlier remittance", 1,
         [&](const TempFolder& f) {
             older_file_beside(f);
             return "O arquivo remessa " + f.File("remessa/" + kRemittanceName) +
                    " já existe: nada foi gravado";
         }},
        {"the disk fills in the middle of a long file", 1000,
         [&](const TempFolder& f) {
             older_file_beside(f);
             return "Não foi possível gravar o arquivo remessa " +
                    f.File("remessa/" + kRemittanceName) +
                    ": o arquivo passaria do tamanho máximo permitido";
         },
         // Above the database (about 330 KB, a little more once updated), below the file
         // (about 485 KB, written in blocks of 64 KB).
         430 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        CreateTitles(folder.File("automacao.sqlite"), c.titles, "R");
        const std::string message = c.prepare(folder);
        const std::vector<std::string> before = FilesIn(folder.File("remessa"));
        const std::string before_bytes = fs::is_regular_file(folder.File("remessa"))
                                             ? ReadBytes(folder.File("remessa"))
                                             : ReadBytes(folder.File("remessa/" + kRemittanceName));

        const RunResult run = c.file_size_limit < 0
                                  ? RunBatch(folder.path())
                                  : RunBatchWithFileSizeLimit(folder.path(), c.file_size_limit);

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ErrorLines(run.err), std::vector<std::string>{kErrorBox + message});
        EXPECT_EQ(Lines(run.out), WriteBacks(c.titles));
        // Nothing new beside the older file: no partial file, no temporary one.
        EXPECT_EQ(FilesIn(folder.File("remessa")), before);
        EXPECT_EQ(fs::is_regular_file(folder.File("remessa"))
                      ? ReadBytes(folder.File("remessa"))
                      : ReadBytes(folder.File("remessa/" + kRemittanceName)),
                  before_bytes);
        const auto erp = ReadErp(folder.File("automacao.sqlite"));
        ASSERT_EQ(erp.size(), static_cast<std::size_t>(c.titles));
        EXPECT_EQ(erp.back().nosso_nro, NossoNumero(c.titles));
    }
}

// A folder the program may not write to stops everyone but root.
TEST(OutputFaults, AReadOnlyRemittanceFolderIsReportedAndLeftAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    CreateTitles(folder.File("automacao.sqlite"), 1, "R");
    fs::create_directories(folder.File("remessa"));
    fs::permissions(folder.File("remessa"), fs::perms::owner_read | fs::perms::owner_exec);

    const RunResult run = RunBatch(folder.path());

    fs::permissions(folder.File("remessa"), fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        ErrorLines(run.err),
        std::vector<std::string>{kErrorBox + "Não foi possível gravar o arquivo remessa " +
                                 folder.File("remessa/" + kRemittanceName) + ": permissão negada"});
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

// The printed boletos go to Boleto.pdf headless: a full disk leaves the older PDF as it was.
TEST(OutputFaults, APdfThatCannotBeWrittenLeavesTheOlderOneIntact) {
    TempFolder folder;
    CreateTitles(folder.File("automacao.sqlite"), 40, "B");
    WriteBytes(folder.File("Boleto.pdf"), kOlderFile);
    const std::vector<std::string> before = FilesIn(folder.path());

    // Above the database, below forty pages of boletos.
    const RunResult run = RunBatchWithFileSizeLimit(folder.path(), 64 * 1024);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{kErrorBox + "Não foi possível gravar o arquivo " +
                                       folder.File("Boleto.pdf") +
                                       ": o arquivo passaria do tamanho máximo permitido"});
    EXPECT_EQ(Lines(run.out), WriteBacks(40));
    // Nothing new but the run's lock file, which stays for the next run, and its log.
    std::vector<std::string> expected = before;
    expected.push_back("wexoboleto-batch.lock");
    expected.push_back("wexoboleto-batch.log");
    EXPECT_EQ(FilesIn(folder.path()), expected);
    EXPECT_EQ(ReadBytes(folder.File("Boleto.pdf")), kOlderFile);
}

}  // namespace
}  // namespace wexo::test
