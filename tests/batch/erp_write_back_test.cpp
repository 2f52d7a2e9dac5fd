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
        EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcomes.back().write_back.documento, "1499");
    for (const ErpRow& row : test::ReadErp(file))
        EXPECT_EQ(row.nosso_nro, "7") << row.documento;
    EXPECT_TRUE(receivables.Flush().empty());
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
    EXPECT_EQ(outcomes[0].error, "");
    EXPECT_NE(outcomes[1].error.find("document 2 is closed"), std::string::npos)
        << outcomes[1].error;
    EXPECT_EQ(outcomes[2].error, "");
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
        EXPECT_NE(outcome.error.find("database file not found"), std::string::npos)
            << outcome.error;
    }
}

}  // namespace
}  // namespace wexo
