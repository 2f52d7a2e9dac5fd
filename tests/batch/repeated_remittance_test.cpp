// The same integration table run twice: the second run finds the remittance of the first (the
// same bank, account and file number) in the remittance folder and ends before it writes
// anything, unless --repetir-remessa is given. Headless runs of the real program over SQLite.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>

#include <sys/stat.h>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
const std::string kToday = "CB000012_14_7_30.rem";
// The name the first run's file has when it was written on an earlier day.
const std::string kEarlier = "CB000012_9_5_3.rem";

class RepeatedRemittance : public ::testing::Test {
  protected:
    RepeatedRemittance() {
        CreateDatabase(folder.File("automacao.sqlite"), rows, ErpRowsFor(rows));
    }

    std::string Remessa(const std::string& name = "") const {
        return folder.File("remessa") + (name.empty() ? "" : "/" + name);
    }

    // A first run, its file renamed as if written on an earlier day, and CTARECEB without
    // nosso números again, so that any write-back of a second run shows. The file's bytes.
    std::string RunOnAnEarlierDay() {
        EXPECT_EQ(RunBatch(folder.path()).status, 0);
        fs::rename(Remessa(kToday), Remessa(kEarlier));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "erp-side");
            db.setDatabaseName(QString::fromStdString(folder.File("automacao.sqlite")));
            EXPECT_TRUE(db.open());
            EXPECT_TRUE(
                QSqlQuery(db).exec("update CTARECEB set NOSSO_NRO = null, COMPH_CX = null"));
        }
        QSqlDatabase::removeDatabase("erp-side");
        return ReadBytes(Remessa(kEarlier));
    }

    bool ErpUntouched() const {
        for (const ErpRow& row : ReadErp(folder.File("automacao.sqlite"))) {
            if (row.nosso_nro != "(null)" || row.comph_cx != "(null)") return false;
        }
        return true;
    }

    TempFolder folder;
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101"),
                                   BancoDoBrasilRow(2, "20482", "102")};
};

// The table's last row names no bank: the bank its first row selected stays selected, and the
// file its run writes is still Banco do Brasil's, so a second run is refused all the same.
class RepeatedRemittanceLastRowWithoutBank : public RepeatedRemittance {
  protected:
    RepeatedRemittanceLastRowWithoutBank() {
        std::vector<Row> changed = rows;
        changed.back()["BANCO"] = QVariant();
        fs::remove(folder.File("automacao.sqlite"));
        CreateDatabase(folder.File("automacao.sqlite"), changed, ErpRowsFor(changed));
    }
};

TEST_F(RepeatedRemittance, ASecondRunOfTheSameTableEndsBeforeItWritesAnything) {
    const std::string first = RunOnAnEarlierDay();

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{
                  kErrorBox + "O arquivo remessa " + Remessa(kEarlier) +
                  " já é deste banco, desta conta e deste número de arquivo (NUM_ARQUIVO 12): "
                  "esta tabela parece já ter sido processada, e nada foi gravado. Para gerar a "
                  "remessa de novo, execute com --repetir-remessa."});
    EXPECT_TRUE(ErpUntouched());
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{kEarlier});
    EXPECT_EQ(ReadBytes(Remessa(kEarlier)), first);
}

TEST_F(RepeatedRemittanceLastRowWithoutBank, ASecondRunIsRefusedAllTheSame) {
    RunOnAnEarlierDay();

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ErpUntouched());
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{kEarlier});
}

TEST_F(RepeatedRemittance, WithRepetirRemessaTheSecondRunWritesTheSameFileAgain) {
    const std::string first = RunOnAnEarlierDay();

    const RunResult run = RunBatch(folder.path(), {"--repetir-remessa"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(ErpUntouched());
    EXPECT_EQ(FilesIn(Remessa()), (std::vector<std::string>{kToday, kEarlier}));
    EXPECT_EQ(ReadBytes(Remessa(kToday)), first);
}

// Only a CNAB 240 header of the same bank, agency, account (with their digits) and file number
// in a file named *.rem counts; the check reads nothing else of the file.
TEST_F(RepeatedRemittance, OnlyAFileOfTheSameBankAccountAndNumberBlocks) {
    const std::string first = RunOnAnEarlierDay();
    fs::remove(Remessa(kEarlier));
    struct Case {
        const char* name;
        std::string file;
        std::size_t from;      // 1-based position of the header to change
        std::string replaced;  // its new characters ("" keeps the header)
        bool blocks;
    };
    const std::string header_only = first.substr(0, 240);
    const std::vector<Case> cases = {
        {"the same header", kEarlier, 1, "", true},
        {"the same header in a .REM", "ANTIGA.REM", 1, "", true},
        {"another file number", kEarlier, 158, "000013", false},
        {"another agency", kEarlier, 53, "03065", false},
        {"another agency digit", kEarlier, 58, "9", false},
        {"another account", kEarlier, 59, "000000054321", false},
        {"another account digit", kEarlier, 71, "7", false},
        {"another bank", kEarlier, 1, "237", false},
        {"a file that is no remittance", "CB000012_9_5_3.txt", 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header alone: nothing after the first record is read.
        std::string bytes = header_only;
        bytes.replace(c.from - 1, c.replaced.size(), c.replaced);
        fs::remove_all(Remessa());
        fs::create_directories(Remessa());
        WriteBytes(Remessa(c.file), bytes);

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, c.blocks ? 1 : 0) << run.err;
        const std::vector<std::string> expected =
            c.blocks ? std::vector<std::string>{c.file} : std::vector<std::string>{kToday, c.file};
        EXPECT_EQ(FilesIn(Remessa()), expected);
    }
}

// What cannot be a remittance header is passed over, without stopping or stalling the run: a
// file shorter than a record, an empty one, a folder, a link to nothing and a pipe, all named
// *.rem.
TEST_F(RepeatedRemittance, FilesThatCannotBeReadDoNotStopTheRun) {
    const std::string header = RunOnAnEarlierDay().substr(0, 240);
    fs::remove(Remessa(kEarlier));
    WriteBytes(Remessa("CURTA.rem"), header.substr(0, 239));
    WriteBytes(Remessa("VAZIA.rem"), "");
    fs::create_directory(Remessa("PASTA.rem"));
    fs::create_symlink(Remessa("nenhum"), Remessa("LIGACAO.rem"));
    ASSERT_EQ(mkfifo(Remessa("FILA.rem").c_str(), 0600), 0);

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FilesIn(Remessa()),
              (std::vector<std::string>{kToday, "CURTA.rem", "FILA.rem", "LIGACAO.rem", "PASTA.rem",
                                        "VAZIA.rem"}));
}

}  // namespace
}  // namespace wexo::test
