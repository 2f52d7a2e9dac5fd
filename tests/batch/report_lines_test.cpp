// What the batch prints can be trusted: data cannot break a report line or forge another, and a
// report that cannot be written is a failure, never a silent success.
#include <gtest/gtest.h>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";

// A DOCUMENTO that would print a second, false "updated" line, and one that would clear a
// terminal: each stays inside its own line, its control characters shown as escapes.
TEST(ReportLines, ControlCharactersOfDataAreShownEscaped) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    const std::string forging = "20481\nCTARECEB atualizado: DOCUMENTO 1";
    const std::string clearing = "20482\x1b[2J\r";
    CreateDatabase(database,
                   {BancoDoBrasilRow(1, forging, "101"), BancoDoBrasilRow(2, clearing, "102")},
                   {{forging, "2027-01-15", "", ""}});

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{
                                  "CTARECEB atualizado: DOCUMENTO 20481\\nCTARECEB atualizado: "
                                  "DOCUMENTO 1, VENCTO 15/01/2027, NOSSO_NRO 0000000101"});
    EXPECT_EQ(
        ErrorLines(run.err),
        (std::vector<std::string>{
            "aviso: nenhum título em CTARECEB para DOCUMENTO 20482\\x1b[2J\\r, VENCTO "
            "15/01/2027; NOSSO_NRO 0000000102 não foi gravado",
            kErrorBox + "Arquivo bancário não gerado: 1 título sem o nosso número gravado em "
                        "CTARECEB (DOCUMENTO 20482\\x1b[2J\\r, VENCTO 15/01/2027). Corrija o "
                        "CTARECEB e execute de novo, ou use --allow-unmatched para gerar assim "
                        "mesmo."}));
}

// Standard output on a full disk: the write-backs are stored, but as nobody learned which, no
// remittance goes to the bank and the run fails.
TEST(ReportLines, AStandardOutputThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101")};
    CreateDatabase(database, rows, ErpRowsFor(rows));

    const RunResult run = RunBatchWithStdout(folder.path(), "/dev/full");

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        ErrorLines(run.err),
        (std::vector<std::string>{
            "wexoboleto-batch: não foi possível escrever na saída padrão: não há espaço "
            "livre no disco",
            kErrorBox + "Arquivo bancário não gerado: a saída padrão falhou (não há espaço livre "
                        "no disco); os nossos números gravados em CTARECEB não puderam ser "
                        "informados."}));
    EXPECT_EQ(ReadErp(database).at(0).nosso_nro, "0000000101");
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});

    EXPECT_EQ(RunBatchWithStdout(folder.path(), "/dev/full", {"--help"}).status, 1);
}

// A closed standard output is found before anything is done.
TEST(ReportLines, AClosedStandardOutputEndsTheRunBeforeItStarts) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101")};
    CreateDatabase(database, rows, ErpRowsFor(rows));

    const RunResult run = RunBatchWithStdout(folder.path(), "");

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        ErrorLines(run.err),
        std::vector<std::string>{"wexoboleto-batch: a saída padrão está fechada; nada foi feito"});
    EXPECT_EQ(ReadErp(database).at(0).nosso_nro, "(null)");
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"automacao.sqlite"});
}

}  // namespace
}  // namespace wexo::test
