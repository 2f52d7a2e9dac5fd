// The databases behind the two aliases when they are damaged, locked or of the wrong shape,
// through the real program. The integration table's faults end the run with one line naming
// the file or table (status 1); the ERP's faults leave every title and the remittance and are
// one warning per row (status 3). Never a crash or a hang.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
// The two test titles were not stored in CTARECEB, so the bank gets no file.
const std::string kWithheld =
    kErrorBox +
    "Arquivo bancário não gerado: 2 títulos sem o nosso número gravado em CTARECEB (DOCUMENTO "
    "20481, VENCTO 15/01/2027; DOCUMENTO 20482, VENCTO 15/01/2027). Corrija o CTARECEB e "
    "execute de novo, ou use --allow-unmatched para gerar assim mesmo.";

void Sql(const std::string& file, const std::vector<QString>& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "faults");
        db.setDatabaseName(QString::fromStdString(file));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase("faults");
}

// Another program holds the database's write lock for as long as this object lives.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const std::string& file) {
        db_ = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db_.setDatabaseName(QString::fromStdString(file));
        EXPECT_TRUE(db_.open());
        EXPECT_TRUE(QSqlQuery(db_).exec("begin exclusive"));
    }
    ~ExclusiveLock() {
        QSqlQuery(db_).exec("rollback");
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");
    }

  private:
    QSqlDatabase db_;
};

// Two rows of the test beneficiary with their CTARECEB rows.
void CreateTwoTitles(const std::string& file) {
    CreateDatabase(file, {BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "20482", "102")},
                   {{"20481", "2027-01-15", "", ""}, {"20482", "2027-01-15", "", ""}});
}

TEST(DatabaseFaults, AnUnreadableIntegrationTableEndsTheRunNamingItsFile) {
    struct Case {
        const char* name;
        // Damages the database file; returns the reason after the file's name.
        std::function<std::string(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& file) {
             WriteBytes(file, std::string(20000, '\x5a'));
             return "file is not a database Não foi possível executar a instrução";
         }},
        {"cut inside its first page",
         [](const std::string& file) {
             WriteBytes(file, ReadBytes(file).substr(0, 100));
             return "database disk image is malformed Não foi possível executar a instrução";
         }},
        {"cut in the middle",
         [](const std::string& file) {
             const std::string bytes = ReadBytes(file);
             WriteBytes(file, bytes.substr(0, bytes.size() / 2));
             return "database disk image is malformed Não foi possível executar a instrução";
         }},
        {"an empty file",
         [](const std::string& file) {
             WriteBytes(file, "");
             return "no such table: zirovuzudadadavizWEXO Não foi possível executar a instrução";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("automacao.sqlite");
        std::vector<Row> rows;
        for (int i = 1; i <= 200; ++i)
            rows.push_back(BancoDoBrasilRow(i, std::to_string(20000 + i), std::to_string(i)));
        CreateDatabase(file, rows, {});
        const std::string reason = c.damage(file);

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ErrorLines(run.err),
                  std::vector<std::string>{
                      kErrorBox +
                      "Não foi possível abrir a tabela zirovuzudadadavizWEXO (alias AUTOMACAO "
                      "(QSQLITE " +
                      file + ")): " + reason});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    }
}

TEST(DatabaseFaults, AnIntegrationTableWithoutAColumnIsNamed) {
    TempFolder folder;
    const std::string file = folder.File("automacao.sqlite");
    CreateTwoTitles(file);
    Sql(file, {"alter table zirovuzudadadavizWEXO drop column VALOR"});

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{
                  kErrorBox + "Campo VALOR não encontrado na tabela zirovuzudadadavizWEXO"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

// SQLite waits five seconds for the lock, then the run ends; it never waits for ever.
TEST(DatabaseFaults, AnIntegrationTableLockedByAnotherWriterEndsTheRun) {
    TempFolder folder;
    const std::string file = folder.File("automacao.sqlite");
    CreateTwoTitles(file);
    const auto start = std::chrono::steady_clock::now();

    RunResult run;
    {
        ExclusiveLock lock(file);
        run = RunBatch(folder.path());
    }

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{
                  kErrorBox +
                  "Não foi possível abrir a tabela zirovuzudadadavizWEXO (alias AUTOMACAO "
                  "(QSQLITE " +
                  file + ")): database is locked Não foi possível executar a instrução"});
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    EXPECT_EQ(ReadErp(file)[0].nosso_nro, "(null)");
}

// The ERP's table cannot take the nosso números: each write-back that failed is one warning
// naming the table and the row, and the bank gets no file.
TEST(DatabaseFaults, AnErpTableThatCannotBeUpdatedIsOneWarningPerRow) {
    struct Case {
        const char* name;
        std::vector<QString> statements;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no CTARECEB", {"drop table CTARECEB"}, "no such table: CTARECEB"},
        {"CTARECEB without COMPH_CX",
         {"alter table CTARECEB drop column COMPH_CX"},
         "no such column: COMPH_CX"},
        {"CTARECEB a view",
         {"drop table CTARECEB",
          "create view CTARECEB as select 1 as DOCUMENTO, 2 as VENCTO, 3 as NOSSO_NRO, 4 as "
          "COMPH_CX"},
         "cannot modify CTARECEB because it is a view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("automacao.sqlite");
        CreateTwoTitles(file);
        Sql(file, c.statements);

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 3);
        const std::string warning = "aviso: CTARECEB não atualizado para DOCUMENTO ";
        const std::string tail =
            ", VENCTO 15/01/2027: " + c.reason + " Não foi possível executar a instrução";
        EXPECT_EQ(ErrorLines(run.err),
                  (std::vector<std::string>{warning + "20481" + tail, warning + "20482" + tail,
                                            kWithheld}));
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    }
}

// A lock on the ERP that lasts the whole run: one pause and one more try, not a wait for each of
// the 1,001 rows (which would take well over an hour), then every row is reported not stored.
TEST(DatabaseFaults, AnErpLockedForTheWholeRunEndsItInBoundedTimeWithEveryRowReported) {
    TempFolder folder;
    const std::string integration = folder.File("automacao.sqlite");
    const std::string erp = folder.File("erp.sqlite");
    constexpr int kRows = 1001;
    std::vector<Row> rows;
    for (int i = 1; i <= kRows; ++i)
        rows.push_back(BancoDoBrasilRow(i, std::to_string(20000 + i), std::to_string(100 + i)));
    CreateDatabase(integration, rows, {});
    CreateDatabase(erp, {}, ErpRowsFor(rows));
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << "[AUTOMACAO]\nDatabase=automacao.sqlite\n\n[AUTOMAC]\nDriver=QSQLITE\nDatabase=erp."
           "sqlite\n";
    const auto start = std::chrono::steady_clock::now();

    RunResult run;
    {
        ExclusiveLock lock(erp);
        run = RunBatch(folder.path());
    }

    // The busy timeout (5 s), the pause (5 s) and the busy timeout once more, with room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = ErrorLines(run.err);
    ASSERT_EQ(lines.size(), 1u + kRows + 1u) << run.err;
    // The first group waited for and tried twice; the rows after it not tried at all.
    const std::string locked = "database is locked Não foi possível executar a instrução";
    const std::string given_up =
        "não tentado: o ERP continuou bloqueado ou inacessível (" + locked + ")";
    const auto warning = [](int i, const std::string& reason) {
        return "aviso: CTARECEB não atualizado para DOCUMENTO " + std::to_string(20000 + i) +
               ", VENCTO 15/01/2027: " + reason;
    };
    const auto first_group = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.ends_with(": " + locked);
    });
    EXPECT_GE(first_group, 1);
    std::vector<std::string> expected{"aviso: ERP bloqueado, aguardando…"};
    for (int i = 1; i <= kRows; ++i)
        expected.push_back(warning(i, i <= first_group ? locked : given_up));
    std::string first_ten;
    for (int i = 1; i <= 10; ++i)
        first_ten += "DOCUMENTO " + std::to_string(20000 + i) + ", VENCTO 15/01/2027; ";
    expected.push_back(kErrorBox +
                       "Arquivo bancário não gerado: 1.001 títulos sem o nosso número "
                       "gravado em CTARECEB (" +
                       first_ten +
                       "e mais 991). Corrija o CTARECEB e execute de novo, ou use "
                       "--allow-unmatched para gerar assim mesmo.");
    EXPECT_EQ(lines, expected);
    for (const ErpRow& row : ReadErp(erp))
        ASSERT_EQ(row.nosso_nro, "(null)") << row.documento;
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo::test
