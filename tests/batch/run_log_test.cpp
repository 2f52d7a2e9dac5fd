// The run log: what each run told a person, kept in the program folder for whoever reads it
// afterwards, and kept small by rotation.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/run_log.hpp"
#include "batch_support.hpp"

namespace wexo::test {
namespace {

const std::string kAt = "2026-12-15 14:07:30 ";

// A run that writes its file, then one whose title the ERP lacks: the log holds both, in order.
TEST(RunLogFile, KeepsWhatEveryRunSaid) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    const std::string version = Lines(RunBatch(folder.path(), {"--version"}).out).at(0);
    const std::string start = kAt + "início: " + version + ", pasta " + folder.path() + "/";
    CreateDatabase(database, {BancoDoBrasilRow(1, "20481", "101")},
                   {{"20481", "2027-01-15", "", ""}});
    ASSERT_EQ(RunBatch(folder.path()).status, 0);
    std::filesystem::remove(database);
    // The next file of the account: the first run's file does not stop it.
    Row next = BancoDoBrasilRow(1, "20482", "102");
    next["NUM_ARQUIVO"] = 13;
    CreateDatabase(database, {next}, {});
    ASSERT_EQ(RunBatch(folder.path()).status, 3);

    const std::string file = folder.File("remessa/CB000012_14_7_30.rem");
    EXPECT_EQ(Lines(ReadBytes(folder.File("wexoboleto-batch.log"))),
              (std::vector<std::string>{
                  start,
                  kAt + "arquivo remessa gravado em " + file,
                  kAt + ClosingLine(kRemittanceDone, file, 1, "R$ 1.250,00"),
                  kAt + "fim: status 0",
                  start,
                  kAt + "aviso: nenhum título em CTARECEB para DOCUMENTO 20482, VENCTO 15/01/2027; "
                        "NOSSO_NRO 0000000102 não foi gravado",
                  kAt + "erro: Não foi Possivel Executar a Operação de Cobrança! Arquivo bancário "
                        "não gerado: 1 título sem o nosso número gravado em CTARECEB (DOCUMENTO "
                        "20482, VENCTO 15/01/2027). Corrija o CTARECEB e execute de novo, ou use "
                        "--allow-unmatched para gerar assim mesmo.",
                  kAt + "fim: status 3",
              }));
}

// Past its limit the log moves to ".1", replacing the one before, and starts again: the two
// files never hold more than twice the limit, and the newest lines are in the log itself.
TEST(RunLogFile, RotatesBeforeItGrowsPastItsLimit) {
    TempFolder folder;
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));
    const std::string path = folder.File("wexoboleto-batch.log");
    constexpr std::uintmax_t kLimit = 100;  // two lines of 40 bytes, not three
    RunLog log(path, clock, kLimit);
    for (int i = 1; i <= 7; ++i)
        log.Append("linha " + std::to_string(i) + std::string(13, '.'));

    EXPECT_EQ(log.Failure(), "");
    const auto line = [](int i) {
        return kAt + "linha " + std::to_string(i) + std::string(13, '.');
    };
    EXPECT_EQ(Lines(ReadBytes(path + ".1")), (std::vector<std::string>{line(5), line(6)}));
    EXPECT_EQ(Lines(ReadBytes(path)), std::vector<std::string>{line(7)});
    EXPECT_EQ(FilesIn(folder.path()),
              (std::vector<std::string>{"wexoboleto-batch.log", "wexoboleto-batch.log.1"}));
}

// A folder the log cannot be written in leaves the run alone: the failure is kept for one line
// at the end, and nothing is thrown.
TEST(RunLogFile, ALogThatCannotBeWrittenSaysWhyAndNeverThrows) {
    TempFolder folder;
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 0));
    RunLog log(folder.File("no-such-folder/wexoboleto-batch.log"), clock);
    log.Append("linha");
    log.Append("linha");
    EXPECT_EQ(log.Failure(), "arquivo ou pasta não encontrado");
}

}  // namespace
}  // namespace wexo::test
