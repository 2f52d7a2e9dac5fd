// ERP write-backs committed in groups: nothing is reported before its group is committed, and a
// row the database refuses costs only its own write-back.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <chrono>
#include <utility>

#include "batch/batch_support.hpp"
#include "batch/data_access.hpp"

namespace wexo {
namespace {

using test::ErpRow;

class ErpWriteBack : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApplication(); }

    ConnectionSettings Settings() const {
        ConnectionSettings s;
        s.alias = kErpAlias;
        s.database = file;
        return s;
    }

    test::TempFolder folder;
    std::string file = folder.File("erp.sqlite");
};

WriteBack Due15Jan(const std::string& documento, const std::string& nosso) {
    return {documento, Date::FromYmd(2027, 1, 15), nosso};
}

// Runs SQL statements on the SQLite file, as the ERP or another program would.
void ExecSql(const std::string& file, const std::vector<QString>& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "erp-side");
        db.setDatabaseName(QString::fromStdString(file));
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements)
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    }
    QSqlDatabase::removeDatabase("erp-side");
}

using Result = WriteBackOutcome::Result;
struct Told {
    std::string documento;
    Result result;
    long long rows;
    bool operator==(const Told&) const = default;
};
void PrintTo(const Told& t, std::ostream* os) {
    *os << "{" << t.documento << ", result " << static_cast<int>(t.result) << ", rows " << t.rows
        << "}";
}
std::vector<Told> WhatWasTold(const std::vector<WriteBackOutcome>& outcomes) {
    std::vector<Told> out;
    for (const WriteBackOutcome& o : outcomes)
        out.push_back({o.write_back.documento, o.result, o.rows});
    return out;
}

TEST_F(ErpWriteBack, AGroupIsReportedAndStoredOnlyWhenItIsCommitted) {
    std::vector<ErpRow> erp;
    for (std::size_t i = 0; i < ErpReceivables::kGroupSize; ++i)
        erp.push_back({std::to_string(1000 + i), "2027-01-15", "", ""});
    test::CreateDatabase(file, {}, erp);

    ErpReceivables receivables(Settings());
    for (std::size_t i = 0; i + 1 < ErpReceivables::kGroupSize; ++i) {
        ASSERT_TRUE(receivables.Store(Due15Jan(std::to_string(1000 + i), "7")).empty());
    }
    EXPECT_EQ(test::ReadErp(file).front().nosso_nro, "(null)");

    const auto outcomes = receivables.Store(Due15Jan("1499", "7"));

    ASSERT_EQ(outcomes.size(), ErpReceivables::kGroupSize);
    for (const WriteBackOutcome& outcome : outcomes)
        EXPECT_EQ(outcome.result, Result::kStored) << outcome.error;
    EXPECT_EQ(outcomes.back().write_back.documento, "1499");
    for (const ErpRow& row : test::ReadErp(file))
        EXPECT_EQ(row.nosso_nro, "7") << row.documento;
    EXPECT_TRUE(receivables.Flush().empty());
}

// Only an update of exactly one row stores the nosso número. A group without an ambiguous
// match is committed as it is; one with an ambiguous match is replayed row by row, and only that
// row's update is undone.
TEST_F(ErpWriteBack, EachOutcomeSaysWhetherExactlyOneRowWasStored) {
    test::CreateDatabase(file, {},
                         {{"1", "2027-01-15", "", ""},
                          {"3", "2027-01-15", "", ""},
                          {"4", "2027-01-15", "", ""},
                          {"4", "2027-01-15", "", ""},
                          {"5", "2027-01-15", "", ""}});
    // The ERP stored this due date with a time of day: it is no longer the date 15/01/2027.
    ExecSql(file, {"update CTARECEB set VENCTO = '2027-01-15 10:30:00' where DOCUMENTO = '3'"});

    ErpReceivables receivables(Settings());
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));  // not in the ERP
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto committed_group = receivables.Flush();
    receivables.Store(Due15Jan("4", "0000000104"));  // two ERP rows
    receivables.Store(Due15Jan("5", "0000000105"));
    const auto replayed_group = receivables.Flush();

    EXPECT_EQ(WhatWasTold(committed_group), (std::vector<Told>{{"1", Result::kStored, 1},
                                                               {"2", Result::kNoMatch, 0},
                                                               {"3", Result::kNoMatch, 0}}));
    EXPECT_EQ(WhatWasTold(replayed_group),
              (std::vector<Told>{{"4", Result::kAmbiguous, 2}, {"5", Result::kStored, 1}}));
    EXPECT_EQ(test::ReadErp(file), (std::vector<ErpRow>{
                                       {"1", "2027-01-15", "0000000101", "0000000101"},
                                       {"3", "2027-01-15 10:30:00", "(null)", "(null)"},
                                       {"4", "2027-01-15", "(null)", "(null)"},
                                       {"4", "2027-01-15", "(null)", "(null)"},
                                       {"5", "2027-01-15", "0000000105", "0000000105"},
                                   }));
}

TEST_F(ErpWriteBack, ARefusedRowFailsAloneAndTheRestOfItsGroupIsStored) {
    test::CreateDatabase(
        file, {},
        {{"1", "2027-01-15", "", ""}, {"2", "2027-01-15", "", ""}, {"3", "2027-01-15", "", ""}});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "trigger");
        db.setDatabaseName(QString::fromStdString(file));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(
            "create trigger refuse_2 before update on CTARECEB when old.DOCUMENTO = '2' "
            "begin select raise(abort, 'document 2 is closed'); end"));
    }
    QSqlDatabase::removeDatabase("trigger");

    ErpReceivables receivables(Settings());
    int waits = 0;
    receivables.wait = [&](std::chrono::milliseconds) { ++waits; };
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto outcomes = receivables.Flush();

    EXPECT_EQ(waits, 0);  // a refusal is no lock: nothing to wait for
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(WhatWasTold(outcomes), (std::vector<Told>{{"1", Result::kStored, 1},
                                                        {"2", Result::kFailed, 0},
                                                        {"3", Result::kStored, 1}}));
    EXPECT_NE(outcomes[1].error.find("document 2 is closed"), std::string::npos)
        << outcomes[1].error;
    EXPECT_EQ(test::ReadErp(file), (std::vector<ErpRow>{
                                       {"1", "2027-01-15", "0000000101", "0000000101"},
                                       {"2", "2027-01-15", "(null)", "(null)"},
                                       {"3", "2027-01-15", "0000000103", "0000000103"},
                                   }));
}

TEST_F(ErpWriteBack, AMissingDatabaseFailsEveryQueuedRowWithItsReason) {
    ErpReceivables receivables(Settings());  // the file does not exist
    int waits = 0;
    receivables.wait = [&](std::chrono::milliseconds) { ++waits; };
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    const auto outcomes = receivables.Flush();
    EXPECT_EQ(waits, 0);  // a file that is not there does not come back by waiting
    ASSERT_EQ(outcomes.size(), 2u);
    for (const WriteBackOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.result, Result::kFailed);
        EXPECT_NE(outcome.error.find("arquivo do banco de dados não encontrado"), std::string::npos)
            << outcome.error;
    }
}

// Another program holds the database's write lock while this object lives, or until Release.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const std::string& file) {
        db_ = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db_.setDatabaseName(QString::fromStdString(file));
        EXPECT_TRUE(db_.open());
        EXPECT_TRUE(QSqlQuery(db_).exec("begin exclusive"));
    }
    ~ExclusiveLock() { Release(); }
    void Release() {
        if (!db_.isValid()) return;
        QSqlQuery(db_).exec("rollback");
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");
    }

  private:
    QSqlDatabase db_;
};

// A lock that lasts costs one pause and one more try of the group, not a wait per row: the
// group is reported not stored, and the rows after it are not even tried.
TEST_F(ErpWriteBack, ALockThatLastsIsWaitedForOnceThenTheErpIsGivenUp) {
    std::vector<ErpRow> erp;
    for (int i = 1; i <= 4; ++i)
        erp.push_back({std::to_string(i), "2027-01-15", "", ""});
    test::CreateDatabase(file, {}, erp);
    ConnectionSettings settings = Settings();
    settings.options = "QSQLITE_BUSY_TIMEOUT=50";
    ErpReceivables receivables(settings);
    std::vector<std::chrono::milliseconds> waits;
    receivables.wait = [&](std::chrono::milliseconds how_long) { waits.push_back(how_long); };
    ExclusiveLock lock(file);

    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto locked_group = receivables.Flush();
    receivables.Store(Due15Jan("4", "0000000104"));
    const auto later_group = receivables.Flush();
    lock.Release();

    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{ErpReceivables::kRetryDelay});
    // The driver's own words for the lock, in the language of its translations.
    const std::string locked = locked_group.empty() ? "" : locked_group.front().error;
    EXPECT_TRUE(locked.starts_with("database is locked")) << locked;
    std::vector<std::pair<std::string, std::string>> told;
    for (const auto* outcomes : {&locked_group, &later_group}) {
        for (const WriteBackOutcome& o : *outcomes) {
            EXPECT_EQ(o.result, Result::kFailed) << o.write_back.documento;
            told.emplace_back(o.write_back.documento, o.error);
        }
    }
    EXPECT_EQ(
        told,
        (std::vector<std::pair<std::string, std::string>>{
            {"1", locked},
            {"2", locked},
            {"3", locked},
            {"4", "não tentado: o ERP continuou bloqueado ou inacessível (" + locked + ")"}}));
    for (const ErpRow& row : test::ReadErp(file))
        EXPECT_EQ(row.nosso_nro, "(null)") << row.documento;
}

// A lock the ERP lets go while the batch pauses costs nothing: the second try stores the group.
TEST_F(ErpWriteBack, ALockReleasedDuringThePauseLetsTheSecondTryStoreTheGroup) {
    test::CreateDatabase(file, {}, {{"1", "2027-01-15", "", ""}, {"2", "2027-01-15", "", ""}});
    ConnectionSettings settings = Settings();
    settings.options = "QSQLITE_BUSY_TIMEOUT=50";
    ErpReceivables receivables(settings);
    ExclusiveLock lock(file);
    int waits = 0;
    receivables.wait = [&](std::chrono::milliseconds) {
        ++waits;
        lock.Release();
    };

    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    const auto outcomes = receivables.Flush();

    EXPECT_EQ(waits, 1);
    EXPECT_EQ(WhatWasTold(outcomes),
              (std::vector<Told>{{"1", Result::kStored, 1}, {"2", Result::kStored, 1}}));
    EXPECT_EQ(test::ReadErp(file), (std::vector<ErpRow>{
                                       {"1", "2027-01-15", "0000000101", "0000000101"},
                                       {"2", "2027-01-15", "0000000102", "0000000102"},
                                   }));
}

}  // namespace
}  // namespace wexo
