// The optional column PIX_COPIA_COLA of the integration table: the bank's copia e cola reaches
// the title and its printed QR code; a payload the title cannot carry refuses the table before
// anything is written, naming the row, its title and the column; a table without the column
// works as before (every other batch test), on the SQL and the Paradox cursors alike.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "batch/paradox_cursor.hpp"
#include "batch/staging.hpp"
#include "batch_support.hpp"
#include "support/pix_payloads.hpp"
#include "util/brcode.hpp"

namespace wexo::test {
namespace {

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";

// A bank's dynamic payload for an amount ("1250.00").
std::string CopiaECola(const std::string& amount) {
    return WithCrc(
        "00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
        "9d36b84fc70b478fb95c12729b90ca2552040000530398654" +
        std::string(amount.size() < 10 ? "0" : "") + std::to_string(amount.size()) + amount +
        "5802BR5905LOJA16009SAO PAULO62070503***");
}

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

class PixColumn : public ::testing::Test {
  protected:
    std::string Database() const { return folder.File("automacao.sqlite"); }

    // The two rows of documents 20481 and 20482 (R$ 1.250,00 each) in a table with the column,
    // the first row's cell holding first (blanks around it), the second's second.
    void CreateTable(const QVariant& first, const QVariant& second, const char* tipo = "R") {
        std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101"),
                                 BancoDoBrasilRow(2, "20482", "102")};
        for (Row& row : rows)
            row["TIPO"] = tipo;
        CreateDatabase(Database(), rows, ErpRowsFor(rows));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pix-column");
            db.setDatabaseName(QString::fromStdString(Database()));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(
                q.exec("alter table zirovuzudadadavizWEXO add column PIX_COPIA_COLA "
                       "VARCHAR(512)"));
            for (const auto& [sequencia, value] : {std::pair{1, first}, std::pair{2, second}}) {
                ASSERT_TRUE(
                    q.prepare("update zirovuzudadadavizWEXO set PIX_COPIA_COLA = ? where "
                              "SEQUENCIA = ?"));
                q.addBindValue(value);
                q.addBindValue(sequencia);
                ASSERT_TRUE(q.exec());
            }
        }
        QSqlDatabase::removeDatabase("pix-column");
    }

    TempFolder folder;
};

TEST_F(PixColumn, TheCopiaEColaOfARowIsPrintedAsItsQrCode) {
    const std::string payload = CopiaECola("1250.00");
    CreateTable(QString::fromStdString("  " + payload + " "), QVariant(), "B");

    const RunResult run = RunBatch(folder.path());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = folder.File("Boleto.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    Output("pdftoppm -r 150 -png '" + pdf + "' '" + folder.File("page") + "'");
    std::vector<std::string> codes;
    for (const std::string& line :
         Lines(Output("zbarimg --quiet '" + folder.File("page") + "-1.png' '" +
                      folder.File("page") + "-2.png' 2>/dev/null"))) {
        if (line.rfind("QR-Code:", 0) == 0) codes.push_back(line);
    }
    EXPECT_EQ(codes, std::vector<std::string>{"QR-Code:" + payload});
}

TEST_F(PixColumn, ARefusedCopiaEColaRefusesTheTableNamingRowTitleAndColumn) {
    const std::string good = CopiaECola("1250.00");
    const std::string tampered = good.substr(0, good.size() - 4) + "0000";
    struct Case {
        const char* name;
        std::string payload;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"a tampered CRC", tampered, "o CRC é 0000 e deveria ser " + good.substr(good.size() - 4)},
        {"another amount", CopiaECola("1250.01"),
         "o valor R$ 1.250,01 difere do valor do título, R$ 1.250,00"},
        {"a name of 26 characters",
         WithCrc("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000"
                 "530398654071250.005802BR5926ABCDEFGHIJKLMNOPQRSTUVWXYZ6008BRASILIA62070503***"),
         "nome do recebedor (campo 59) com 26 caracteres (no máximo 25)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateTable(QString::fromStdString(good), QString::fromStdString(c.payload));

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ErrorLines(run.err),
                  std::vector<std::string>{kErrorBox +
                                           "Linha 2 (SEQUENCIA 2, DOCUMENTO 20482): "
                                           "PIX_COPIA_COLA: PIX copia e cola inválido: " +
                                           c.fault});
        // Refused before any write-back or file.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadErp(Database()),
                  (std::vector<ErpRow>{{"20481", "2027-01-15", "(null)", "(null)"},
                                       {"20482", "2027-01-15", "(null)", "(null)"}}));
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
        std::filesystem::remove(Database());
    }
}

TEST_F(PixColumn, ABlankCellIsATitleWithoutCopiaECola) {
    CreateTable(QString(""), QString("   "));

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FilesIn(folder.File("remessa")).size(), 1u);
}

// The ERP's own Paradox table has no such column: the cursor says so, and its rows stage
// without a copia e cola.
TEST(PixColumnParadox, ATableWithoutTheColumnHasNone) {
    ParadoxTableCursor table(std::filesystem::path(WEXO_TEST_DATA_DIR) / "paradox");
    table.First();
    EXPECT_TRUE(table.HasColumn("DOCUMENTO"));
    EXPECT_FALSE(table.HasColumn(kPixColumn));
}

}  // namespace
}  // namespace wexo::test
