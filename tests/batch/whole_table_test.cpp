// Faults of the integration table found before anything is written: the run is refused with
// one error line naming the row (and the column, or the other row), CTARECEB stays untouched
// and no file is written, also when the fault is in the last row.
#include <gtest/gtest.h>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";

Row With(Row row, const std::vector<std::pair<std::string, QVariant>>& changes) {
    for (const auto& [column, value] : changes)
        row[column] = value;
    return row;
}

TEST(WholeTable, RefusedTablesWriteNothing) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::string message;
    };
    // The first row is sound; the second has the fault in its column.
    auto second = [](const std::string& column, const QVariant& value) {
        return std::vector<Row>{BancoDoBrasilRow(1, "20481", "101"),
                                With(BancoDoBrasilRow(2, "20482", "102"), {{column, value}})};
    };
    const std::string second_row = "Linha 2 (SEQUENCIA 2, DOCUMENTO 20482): ";
    const std::string nosso = second_row + "NOSSO_NRO: ";
    const std::string file_number = second_row + "NUM_ARQUIVO: ";
    const std::string other_account =
        " é de outra conta: a linha 1 (SEQUENCIA 1, DOCUMENTO 20481) tem ";
    const std::string one_account =
        "; um arquivo de remessa leva os títulos de um só banco e uma só conta";
    const std::string not_file_number =
        " não é um número de arquivo (apenas dígitos, até 2147483647)";
    const std::vector<Case> cases = {
        {"letters in NOSSO_NRO", second("NOSSO_NRO", "ABC"),
         nosso + "'ABC' não é um nosso número (apenas dígitos)"},
        {"a negative NOSSO_NRO", second("NOSSO_NRO", "-5"),
         nosso + "'-5' não é um nosso número (apenas dígitos)"},
        {"a decimal NOSSO_NRO", second("NOSSO_NRO", "12.5"),
         nosso + "'12.5' não é um nosso número (apenas dígitos)"},
        {"a path in NUM_ARQUIVO", second("NUM_ARQUIVO", "/../../x"),
         file_number + "'/../../x'" + not_file_number},
        {"a line break in NUM_ARQUIVO", second("NUM_ARQUIVO", "12\nTOTAL 0"),
         file_number + "'12\\nTOTAL 0'" + not_file_number},
        {"a negative NUM_ARQUIVO", second("NUM_ARQUIVO", -5),
         file_number + "'-5'" + not_file_number},
        {"a NUM_ARQUIVO beyond 32 bits", second("NUM_ARQUIVO", 2147483648LL),
         file_number + "'2147483648'" + not_file_number},
        {"one title twice",
         {BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "20482", "102"),
          BancoDoBrasilRow(7, "20481", "103")},
         "Linha 3 (SEQUENCIA 7, DOCUMENTO 20481): DOCUMENTO '20481' com VENCIMENTO 15/01/2027 "
         "já está na linha 1 (SEQUENCIA 1, DOCUMENTO 20481); o CTARECEB guardaria um só nosso "
         "número para os dois títulos"},
        {"another agency",
         {BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "20482", "102"),
          With(BancoDoBrasilRow(3, "20483", "103"), {{"AGENCIA", "1234"}})},
         "Linha 3 (SEQUENCIA 3, DOCUMENTO 20483): AGENCIA '1234'" + other_account + "'3064'" +
             one_account},
        {"another bank",
         {BancoDoBrasilRow(1, "20481", "101"),
          With(BancoDoBrasilRow(2, "20482", "102"), {{"BANCO", "104"}, {"AGENCIA", "0"}})},
         second_row + "BANCO '104'" + other_account + "'001'" + one_account},
        {"another account check digit",
         {BancoDoBrasilRow(1, "20481", "101"),
          With(BancoDoBrasilRow(2, "20482", "102"), {{"DIGITO_CONTA", "X"}})},
         second_row + "DIGITO_CONTA 'X'" + other_account + "'6'" + one_account},
        {"another convênio",
         {BancoDoBrasilRow(1, "20481", "101"),
          With(BancoDoBrasilRow(2, "20482", "102"), {{"CONVENIO", "2345679"}})},
         second_row + "CONVENIO '2345679'" + other_account + "'2345678'" + one_account},
        {"another beneficiary",
         {BancoDoBrasilRow(1, "20481", "101"),
          With(BancoDoBrasilRow(2, "20482", "102"), {{"CNPJ_EMPRESA", "11.444.777/0001-61"}})},
         second_row + "CNPJ_EMPRESA '11.444.777/0001-61'" + other_account + "'11.222.333/0001-81'" +
             one_account},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string database = folder.File("automacao.sqlite");
        CreateDatabase(database, c.rows, ErpRowsFor(c.rows));
        const std::vector<ErpRow> erp_before = ReadErp(database);

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ErrorLines(run.err), std::vector<std::string>{kErrorBox + c.message});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadErp(database), erp_before);
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    }
}

// A table of more titles than one Banco do Brasil CNAB 240 file numbers is refused before the
// ERP gets a nosso número that would never reach the bank.
TEST(WholeTable, MoreRowsThanOneFileHoldsAreRefusedBeforeTheErpIsWritten) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    std::vector<Row> rows;
    for (int i = 1; i <= 50'000; ++i)
        rows.push_back(BancoDoBrasilRow(i, "D" + std::to_string(i), std::to_string(i)));
    // The ERP holds the first rows' titles: enough to show a write-back.
    CreateDatabase(database, rows, ErpRowsFor({rows.begin(), rows.begin() + 3}));
    const std::vector<ErpRow> erp_before = ReadErp(database);

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{
                  kErrorBox +
                  "A tabela tem 50.000 títulos e um arquivo remessa CNAB 240 do Banco do Brasil "
                  "leva no máximo 49.999: divida-a em tabelas de até 49.999 linhas, cada uma com "
                  "seu NUM_ARQUIVO. Nada foi gravado."});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadErp(database), erp_before);
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

// One document with another due date is another title; the account's texts may differ in
// blanks, leading zeros and the punctuation of the CNPJ, and a blank cell names no account;
// blanks around a nosso número and a file number do not count.
TEST(WholeTable, TheSameTitleAndAccountWrittenOtherwiseAreAccepted) {
    TempFolder folder;
    const std::string database = folder.File("automacao.sqlite");
    const std::vector<Row> rows = {
        With(BancoDoBrasilRow(1, "20481", "101"), {{"DIGITO_AGENCIA", QVariant()}}),
        With(BancoDoBrasilRow(2, "20481", "102"), {{"VENCIMENTO", "2027-02-15"},
                                                   {"BANCO", "1"},
                                                   {"AGENCIA", "03064 "},
                                                   {"CNPJ_EMPRESA", "11222333000181"},
                                                   {"NOSSO_NRO", " 102 "},
                                                   {"NUM_ARQUIVO", " 0012 "}})};
    CreateDatabase(database, rows, ErpRowsFor(rows));

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{"CB000012_14_7_30.rem"});
    EXPECT_EQ(ReadErp(database), (std::vector<ErpRow>{
                                     {"20481", "2027-01-15", "0000000101", "0000000101"},
                                     {"20481", "2027-02-15", "0000000102", "0000000102"},
                                 }));
}

}  // namespace
}  // namespace wexo::test
