// Importing a return file into WEXO_RETORNO on SQLite: whole rows as the ERP reads them, the
// CTARECEB match by nosso número, all or nothing when the database fails in the middle of the
// file, a second import of the same file adding nothing, and the program's --retorno lines.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "batch/data_access.hpp"
#include "batch/return_import.hpp"
#include "batch/user_interface.hpp"
#include "support/return_files.hpp"
#include "util/clock.hpp"

namespace wexo::test {
namespace {

using Rows = TableRows;

// Changes the test database behind the importer's back, over a connection of its own. The ASSERT
// macros return from the function they stand in, so they need this void helper, and a failure here
// ends the helper but not the test that called it.
void ExecSql(const std::string& file, const QString& sql) {
    {
        // The inner block destroys this handle before removeDatabase runs below; Qt warns of a
        // connection still in use when a QSqlDatabase or a query on it outlives that call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "exec-sql");
        db.setDatabaseName(QString::fromStdString(file));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    }
    // Frees the connection name, because one test calls this helper twice and each call adds
    // "exec-sql" anew.
    QSqlDatabase::removeDatabase("exec-sql");
}

// The example Banco do Brasil file: line 3 pays PED-1001 (its nosso número is in CTARECEB),
// line 5 confirms PED-1002 (which CTARECEB does not have).
const std::vector<std::string> kPaidRow = {"bb_240.ret", "",
                                           "3",          "001",
                                           "0000000101", "12345670000000101",
                                           "PED-1001",   "NF1001",
                                           "NF-1001/1",  "2025-03-10",
                                           "06",         "Liquidação",
                                           "liquidação", "04 Compensação eletrônica",
                                           "2025-03-14", "2025-03-10",
                                           "2025-03-17", "15000",
                                           "15375",      "15125",
                                           "375",        "0",
                                           "0",          "0",
                                           "250",        "2026-12-15T14:07:30"};
// Amounts are whole centavos, so 8990 is R$ 89,90. The two "(null)" in the middle, at indexes 8
// and 9, are the DOCUMENTO and VENCTO that a match in CTARECEB would have supplied. The empty
// second column is the file's SHA-256, filled in by BancoBrasilRows.
const std::vector<std::string> kConfirmedRow = {"bb_240.ret",
                                                "",
                                                "5",
                                                "001",
                                                "0000000102",
                                                "12345670000000102",
                                                "PED-1002",
                                                "NF1002",
                                                "(null)",
                                                "(null)",
                                                "02",
                                                "Entrada confirmada",
                                                "entrada confirmada",
                                                "A4 Pagador DDA",
                                                "2025-03-14",
                                                "2025-04-30",
                                                "(null)",
                                                "8990",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "120",
                                                "2026-12-15T14:07:30"};

class ReturnImportTest : public ::testing::Test {
  protected:
    // The integration table stays empty and CTARECEB gets one title, with nosso número 0000000101.
    // Of the two entries in the example file, the first therefore finds its title and the second
    // finds none.
    void SetUp() override {
        EnsureApplication();
        CreateDatabase(database, {}, {{"NF-1001/1", "2025-03-10", "0000000101", "0000000101"}});
        WriteBytes(bb_file, ExampleReturnFile("bb_240.ret"));
        settings.database = database;
    }

    // Both settings name the same SQLite file and differ only in their alias, so the titles looked
    // up and the rows written are in the one database that the tests read back.
    ReturnImport Import(const std::string& path) {
        ConnectionSettings integration = settings;
        integration.alias = kIntegrationAlias;
        ConnectionSettings erp = settings;
        erp.alias = kErpAlias;
        return ImportReturnFile(path, integration, erp, clock);
    }

    // The rows expected for bb_240.ret, with its SHA-256.
    Rows BancoBrasilRows(const std::string& sha) const {
        Rows rows = {kPaidRow, kConfirmedRow};
        // The digest is known only after an import, so it is put into local copies of the rows,
        // and the shared constants keep their empty column.
        for (auto& row : rows)
            row[1] = sha;
        return rows;
    }

    // Must stay the first member: the initializers of database and bb_file call folder.File, and
    // members are initialized in the order of their declaration.
    TempFolder folder;
    std::string database = folder.File("automacao.sqlite");
    std::string bb_file = folder.File("bb_240.ret");
    ConnectionSettings settings;
    // The fixed time is what makes the last column of the expected rows, 2026-12-15T14:07:30,
    // predictable.
    FixedClock clock{*DateTime::ParseIso("2026-12-15T14:07:30")};
};

TEST_F(ReturnImportTest, EveryEntryBecomesARowMatchedToCtarecebByNossoNumero) {
    const ReturnImport first = Import(bb_file);
    EXPECT_FALSE(first.already_imported);
    // 256 bits written as hexadecimal take 64 characters, four bits each.
    EXPECT_EQ(first.sha256.size(), 64u);
    // One match per entry, in file order: the number of CTARECEB rows found, then the title's key,
    // which stays empty unless exactly one row was found.
    EXPECT_EQ(first.matches, (std::vector<ReceivableMatch>{
                                 {1, "NF-1001/1", Date::FromYmd(2025, 3, 10)}, {0, "", Date()}}));
    EXPECT_EQ(ReadReturnTable(database), BancoBrasilRows(first.sha256));

    // The same bytes under another name are the same file: nothing is added.
    const std::string copy = folder.File("CB150301.RET");
    WriteBytes(copy, ReadBytes(bb_file));
    const ReturnImport second = Import(copy);
    EXPECT_TRUE(second.already_imported);
    EXPECT_EQ(second.rows_before, 2);
    // Whole rows are compared, so this also shows that the first column still says bb_240.ret and
    // not the name of the copy.
    EXPECT_EQ(ReadReturnTable(database), BancoBrasilRows(first.sha256));
}

TEST_F(ReturnImportTest, ANossoNumeroOnSeveralCtarecebRowsMatchesNone) {
    // A second title with the nosso número that SetUp gave to NF-1001/1: the first entry now finds
    // two rows, and its count becomes 2.
    ExecSql(database, "insert into CTARECEB values ('NF-9', '2025-05-10', '0000000101', '')");
    const ReturnImport import = Import(bb_file);
    EXPECT_EQ(import.matches, (std::vector<ReceivableMatch>{{2, "", Date()}, {0, "", Date()}}));
    Rows expected = BancoBrasilRows(import.sha256);
    // Indexes 8 and 9 are DOCUMENTO and VENCTO. With two candidates neither title is chosen, but
    // the entry itself is still imported.
    expected[0][8] = expected[0][9] = "(null)";
    EXPECT_EQ(ReadReturnTable(database), expected);
}

// A database that refuses the second row: the first is not kept either, and the next import
// of the same file is a first import.
TEST_F(ReturnImportTest, AFailureInTheMiddleOfTheFileImportsNothing) {
    const std::string bradesco = folder.File("bradesco_400.ret");
    WriteBytes(bradesco, ExampleReturnFile("bradesco_400.ret"));
    const ReturnImport earlier = Import(bradesco);  // creates the table
    ExecSql(database,
            "create trigger full_disk before insert on WEXO_RETORNO when new.LINHA = 5 begin "
            "select raise(abort, 'disco cheio'); end");

    try {
        Import(bb_file);
        ADD_FAILURE() << "imported";
    } catch (const std::exception& e) {
        // The trigger's own text must come through, which tells this failure from an import that
        // stopped for another reason.
        EXPECT_NE(std::string(e.what()).find("disco cheio"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadReturnTable(database).size(), 2u);  // Bradesco's two entries only

    ExecSql(database, "drop trigger full_disk");
    const ReturnImport again = Import(bb_file);
    // The failed attempt must leave no trace of the file's digest, or this import would be taken
    // for a repeat and add nothing.
    EXPECT_FALSE(again.already_imported);
    EXPECT_EQ(ReadReturnTable(database).size(), 4u);
    EXPECT_NE(earlier.sha256, again.sha256);
}

TEST_F(ReturnImportTest, TheReportCountsCategoriesAndTotalsAndWarnsOfUnmatchedEntries) {
    std::ostringstream out;
    std::ostringstream err;
    const auto ui = MakeHeadlessInterface(out, err);
    // Status 3 reports an import that succeeded but left an entry without its title; the rows are
    // in the table all the same.
    EXPECT_EQ(ReportReturnImport(Import(bb_file), *ui), 3);
    // The totals are those of the paid entry alone, 15375 and 15125 centavos, since the confirmed
    // entry carries zero in both columns.
    EXPECT_EQ(out.str(),
              "Retorno bb_240.ret importado em WEXO_RETORNO: 2 entradas\n"
              "Por categoria: entrada confirmada 1, liquidação 1\n"
              "Total pago R$ 153,75; total creditado R$ 151,25\n");
    EXPECT_EQ(err.str(),
              "aviso: Retorno, linha 5: nosso número '0000000102' não está no CTARECEB; "
              "importado sem DOCUMENTO e VENCTO\n");
}

// The program: --retorno imports and reports; the second time it says so and adds nothing; a
// file that is no return file imports nothing and names its line.
TEST(ReturnImportProgram, ImportsOnceAndNamesWhatItCannotRead) {
    TempFolder folder;
    // Here CTARECEB has both nosso números, so each entry is matched, no warning is printed and
    // the status is 0 instead of 3.
    CreateDatabase(folder.File("automacao.sqlite"), {},
                   {{"NF-1001/1", "2025-03-10", "0000000101", "0000000101"},
                    {"NF-1002/1", "2025-04-30", "0000000102", "0000000102"}});
    const std::string file = folder.File("CB150301.RET");
    WriteBytes(file, ExampleReturnFile("bb_240.ret"));

    RunResult run = RunBatch(folder.path(), {"--retorno", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "Retorno CB150301.RET importado em WEXO_RETORNO: 2 entradas",
                                  "Por categoria: entrada confirmada 1, liquidação 1",
                                  "Total pago R$ 153,75; total creditado R$ 151,25"}));
    EXPECT_EQ(ErrorLines(run.err), std::vector<std::string>{});

    // A repeated import is not an error: the status stays 0 and a single line explains that
    // nothing was added.
    run = RunBatch(folder.path(), {"--retorno", file});
    EXPECT_EQ(run.status, 0) << run.err;
    // An ASSERT because the checks below index the first line, which must exist.
    ASSERT_EQ(Lines(run.out).size(), 1u);
    EXPECT_TRUE(Lines(run.out)[0].starts_with("O retorno CB150301.RET já foi importado (SHA-256 "))
        << run.out;
    EXPECT_TRUE(Lines(run.out)[0].ends_with(", 2 linhas em WEXO_RETORNO): nada foi acrescentado"))
        << run.out;
    EXPECT_EQ(ReadReturnTable(folder.File("automacao.sqlite")).size(), 2u);

    std::string long_line = ExampleReturnFile("bradesco_400.ret");
    long_line.insert(long_line.find('\n'), "X");
    // Overwrites the file imported above: the name is the same but the bytes differ, so it is not
    // taken for a repeat and its contents are examined.
    WriteBytes(file, long_line);
    run = RunBatch(folder.path(), {"--retorno", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{});
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{
                  "Não foi Possivel Executar a Operação de Cobrança! Retorno CB150301.RET não "
                  "importado: Linha 1: registro com 401 caracteres; o layout CNAB 400 tem 400"});
}

}  // namespace
}  // namespace wexo::test
