// Hostile rows of the integration table, through the real program: a row is refused with one
// error line naming what is wrong (status 1, no remittance), or accepted and every record of
// the file is whole. Never a crash, a hang or a record of another length.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <limits>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

// Refusals are compared as whole lines, this prefix plus the case's message, so a change in its
// wording or its last blank fails every refused case.
const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
// The number 101 shows here filled with zeros to ten digits, the form the database check at the
// end of the accepted rows expects too.
const std::string kWrittenBack =
    "CTARECEB atualizado: DOCUMENTO 20481, VENCTO 15/01/2027, NOSSO_NRO 0000000101";
const double kInfinity = std::numeric_limits<double>::infinity();

// The one row of the test table: Banco do Brasil, document 20481, nosso número 101.
Row TestRow() {
    return BancoDoBrasilRow(1, "20481", "101");
}

// The row is taken by value, so each case changes its own copy and the others still start from the
// plain test row.
Row With(Row row, const std::vector<std::pair<std::string, QVariant>>& changes) {
    for (const auto& [column, value] : changes)
        row[column] = value;
    return row;
}

// Segment P of the test row, from the field table.
std::string SegmentP() {
    // Agency, its digit, account and its digit make one run of 5 + 1 + 12 + 1 = 19 characters.
    const std::string agency_account = std::string("03064") + "8" + "000000012345" + "6";
    // The pieces must add up to 240 characters. Left both fills and cuts: the 17 characters of
    // "2345678" and "0000000101" are filled to 20, while "20481" with eight zeros, 13 characters,
    // is brought down to 8. A changed width in one piece has to be made up in another.
    return std::string("001") + "0001" + "3" + "00001" + "P" + " " + "01" + agency_account + " " +
           Left("2345678" + std::string("0000000101"), 20) + "4" + "1" + "1" + "22" +
           Left("20481" + std::string("00000000"), 8) + Blanks(7) + "15012027" + "000000000125000" +
           "000000" + "02" + "N" + "15122026" + "0" + "00000000" + Zeros(15) + "0" + "00000000" +
           Zeros(15) + Zeros(15) + Zeros(15) + Left("20481", 25) + "2" + "03" + "2" + "000" + "09" +
           "0000000000" + " ";
}

// Segment Q of the test row with the payer's texts as the record stores them.
std::string SegmentQ(const std::string& name, const std::string& street,
                     const std::string& district, const std::string& city) {
    // Only the four texts vary; the rest is fixed by the test row. Widths count characters, not
    // bytes, and add up to 240.
    return std::string("001") + "0001" + "3" + "00002" + "Q" + " " + "01" + "1" +
           "000012345678909" + Left(name, 40) + Left(street, 40) + Left(district, 15) + "18270000" +
           Left(city, 15) + "SP" + "0" + Zeros(15) + Blanks(40) + "000" + Blanks(20) + Blanks(8);
}

// Its 22 characters take 25 bytes in UTF-8, so a record filled by bytes instead of characters
// would come out three short.
const std::string kName = "José Antônio Gonçalves";
const std::string kStreet = "Rua Marechal Deodoro, 412  ";  // ENDERECO, " ", no number, " "

// Rows the run refuses: one error line, nothing written but the write-backs done before.
TEST(BadRows, RefusedRowsEndTheRunWithOneLineNamingTheFault) {
    struct Case {
        const char* name;
        Row row;
        std::string message;
        // Empty unless the fault is met only after the receivable was updated, as with the
        // negative value.
        std::vector<std::string> written = {};
    };
    // The columns stay and only their values become null, so the run gets past reading the table
    // and stops at the first value it checks, the CNPJ.
    Row all_null = TestRow();
    for (auto& [column, value] : all_null)
        value = QVariant();
    // Every fault met while a row is entered names the row: its place, SEQUENCIA, DOCUMENTO.
    const std::string row = "Linha 1 (SEQUENCIA 1, DOCUMENTO 20481): ";
    // Messages without the row prefix come from faults met after the row was entered: the negative
    // value is refused once the write-back is done. Dates pass through a two-digit year read as
    // 20yy, so 1999 would turn into 2099 and is refused rather than moved by a century. In the
    // last case the place in the run (1) differs from SEQUENCIA (1234), and the line break is
    // shown as a backslash and an n, which keeps the error on one line.
    const std::vector<Case> cases = {
        {"every column null", all_null,
         "Linha 1 (SEQUENCIA vazia, DOCUMENTO vazio): CNPJ deve ter 14 digitos. (Apenas numeros)"},
        {"a value beyond money", With(TestRow(), {{"VALOR", 1e300}}),
         row + "VALOR: '1e+300' não é um valor válido"},
        {"no value", With(TestRow(), {{"VALOR", QVariant()}}),
         row + "VALOR: '' não é um valor válido"},
        {"an infinite value", With(TestRow(), {{"VALOR", kInfinity}}),
         row + "VALOR: 'inf' não é um número"},
        {"an infinite interest rate", With(TestRow(), {{"VALOR_MORA", -kInfinity}}),
         row + "VALOR_MORA: '-inf' não é um número"},
        {"an infinite fine", With(TestRow(), {{"VALOR_MULTA", kInfinity}}),
         row + "VALOR_MULTA: 'inf' não é um número"},
        {"a negative value",
         With(TestRow(), {{"VALOR", -5.0}}),
         "Valor negativo não é aceito: ValorDocumento -5,00",
         {kWrittenBack}},
        {"a nosso número of a million digits",
         With(TestRow(), {{"NOSSO_NRO", QString(1000000, '9')}}),
         row + "Tamanho Máximo do Nosso Número é: 10"},
        {"no due date", With(TestRow(), {{"VENCIMENTO", QVariant()}}),
         row + "VENCIMENTO: vazio (é preciso uma data)"},
        {"no issue date", With(TestRow(), {{"DATA_NOTA", QVariant()}}),
         row + "DATA_NOTA: vazio (é preciso uma data)"},
        {"a due date in year 9999", With(TestRow(), {{"VENCIMENTO", "9999-12-31"}}),
         row + "VENCIMENTO: a data 31/12/9999 não cabe no formato dd/mm/aa (seria lida como "
               "31/12/2099)"},
        {"an issue date in year 1", With(TestRow(), {{"DATA_NOTA", "0001-01-01"}}),
         row + "DATA_NOTA: a data 01/01/0001 não cabe no formato dd/mm/aa (seria lida como "
               "01/01/2001)"},
        {"a due date of the last century", With(TestRow(), {{"VENCIMENTO", "1999-12-31"}}),
         row + "VENCIMENTO: a data 31/12/1999 não cabe no formato dd/mm/aa (seria lida como "
               "31/12/2099)"},
        {"February 30", With(TestRow(), {{"VENCIMENTO", "2027-02-30"}}),
         row + "VENCIMENTO: '2027-02-30' não é uma data válida"},
        {"a number in the date column", With(TestRow(), {{"VENCIMENTO", 20270115}}),
         row + "VENCIMENTO: '20270115' não é uma data válida"},
        {"a thousandth row with a control character in its DOCUMENTO",
         With(BancoDoBrasilRow(1234, "20481\n", "101"), {{"VALOR", QVariant()}}),
         "Linha 1 (SEQUENCIA 1234, DOCUMENTO 20481\\n): VALOR: '' não é um valor válido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The receivable has the row's document and due date, with both number fields still blank,
        // so a write-back has something to update.
        CreateDatabase(folder.File("automacao.sqlite"), {c.row}, {{"20481", "2027-01-15", "", ""}});

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        // Comparing the whole list also fails on a second error line, not just on a wrong one.
        EXPECT_EQ(ErrorLines(run.err), std::vector<std::string>{kErrorBox + c.message});
        EXPECT_EQ(Lines(run.out), c.written);
        // This holds for the negative value too: the database was updated, yet no remittance is
        // left behind.
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    }
}

// Rows the run accepts: the file is written whole, the payer's texts fitted to their fields.
TEST(BadRows, AcceptedRowsGiveWholeRecords) {
    struct Case {
        const char* name;
        Row row;
        std::string segment_q;
        // SQL run on the table after the row is inserted (texts SQLite holds as given).
        QString fix_up = {};
    };
    // Every text is far longer than its field, so the expected record holds just the 40 or 15
    // characters that fit.
    const QString million(1000000, 'M');
    const std::string m40(40, 'M');
    const std::string m15(15, 'M');
    // A control character becomes one blank, but a CR LF pair counts as one. The name with a NUL
    // needs its length of 9, or it would end at "Jo"; the "\x7f" literal is split because "Ce"
    // would be read as more hex digits. A character outside Windows-1252 gives one question mark,
    // even the last one, which takes two UTF-16 units. The huge finite discount and interest are
    // accepted and leave segment P unchanged, unlike an infinite rate, which is refused.
    const std::vector<Case> cases = {
        {"a million characters in every text",
         With(TestRow(), {{"NOME_SACADO", million},
                          {"ENDERECO", million},
                          {"BAIRRO", million},
                          {"CIDADE", million},
                          {"INSTRUCOES", million},
                          {"EMAIL", million},
                          {"NOME_EMPRESA", million}}),
         SegmentQ(m40, m40, m15, m15)},
        {"control characters",
         With(TestRow(), {{"NOME_SACADO", QString::fromUtf8("Jo\0se\x1a\tX\x1b", 9)},
                          {"ENDERECO", "Rua A\r\nBloco 2"},
                          {"BAIRRO", QString::fromUtf8("\x7f"
                                                       "Centro")},
                          {"CIDADE", QString::fromUtf8("Tatu\xC3\xAD\b")}}),
         SegmentQ("Jo se  X ", "Rua A Bloco 2  ", " Centro", "Tatuí ")},
        {"invalid UTF-8", TestRow(), SegmentQ("Jos? ??", kStreet, "Centro", "Tatuí"),
         "update zirovuzudadadavizWEXO set NOME_SACADO = cast(x'4a6f73e920fffe' as text)"},
        {"characters Windows-1252 cannot hold",
         With(TestRow(), {{"NOME_SACADO", QString::fromUtf8("Zoë 名前 \xF0\x9F\x98\x80")}}),
         SegmentQ("Zoë ?? ?", kStreet, "Centro", "Tatuí")},
        {"discount and interest out of every range",
         With(TestRow(), {{"VALOR_DESCONTO", 1e300}, {"VALOR_MORA", -1e300}}),
         SegmentQ(kName, kStreet, "Centro", "Tatuí")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string database = folder.File("automacao.sqlite");
        CreateDatabase(database, {c.row}, {{"20481", "2027-01-15", "", ""}});
        if (!c.fix_up.isEmpty()) {
            {
                // Qt wants no connection object or query alive when a connection is removed, so
                // the inner block ends their lives before removeDatabase. Removing it also frees
                // the name "fix-up" for another case.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fix-up");
                db.setDatabaseName(QString::fromStdString(database));
                ASSERT_TRUE(db.open());
                ASSERT_TRUE(QSqlQuery(db).exec(c.fix_up));
            }
            QSqlDatabase::removeDatabase("fix-up");
        }

        const RunResult run = RunBatch(folder.path());

        // An assertion that stops the test, since without a successful run there is no file to
        // read below.
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> records =
            ReadRemittance(folder.File("remessa/CB000012_14_7_30.rem"));
        // Two headers, segments P and Q, and two trailers. It must stop the test on failure
        // because records 2 and 3 are indexed next.
        ASSERT_EQ(records.size(), 6u);
        // Converting to QString first makes an accented letter count as one; the std::string's
        // size would count its UTF-8 bytes.
        for (const std::string& record : records)
            EXPECT_EQ(QString::fromStdString(record).size(), 240) << record;
        // The same segment P is expected in every case, so odd payer texts must not shift or alter
        // the title's own record.
        EXPECT_EQ(records[2], SegmentP());
        EXPECT_EQ(records[3], c.segment_q);
        EXPECT_EQ(ReadErp(database),
                  (std::vector<ErpRow>{{"20481", "2027-01-15", "0000000101", "0000000101"}}));
    }
}

}  // namespace
}  // namespace wexo::test
