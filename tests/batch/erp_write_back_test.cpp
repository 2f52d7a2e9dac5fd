// ERP write-backs committed in groups: nothing is reported before its group is committed, and a
// row the database refuses costs only its own write-back.
#include <gtest/gtest.h>

#include <QSqlQuery>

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
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto outcomes = receivables.Flush();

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

TEST_F(ErpWriteBack, AnUnreachableDatabaseFailsEveryQueuedRowWithItsReason) {
    ErpReceivables receivables(Settings());  // the file does not exist
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    const auto outcomes = receivables.Flush();
    ASSERT_EQ(outcomes.size(), 2u);
    for (const WriteBackOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.result, Result::kFailed);
        EXPECT_NE(outcome.error.find("arquivo do banco de dados não encontrado"), std::string::npos)
            << outcome.error;
    }
}

}  // namespace
}  // namespace wexo
