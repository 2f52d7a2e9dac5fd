// What the batch meets only on Firebird: its column types and its write-back groups under a
// trigger that refuses one row. The scenarios every server shares are in
// server_contract_test.cpp.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "batch/data_access.hpp"
#include "batch_support.hpp"
#include "firebird_server.hpp"

namespace wexo::test {
namespace {

// Runs the batch's data access against a private Firebird server that each test starts for itself
// and that stops when the fixture is destroyed. SetUp skips the test, with the reason, when
// Firebird is unavailable or does not start, so a test body can count on a running server. A test
// first fills the tables through the server, then opens the batch's own cursor or write-back with
// Settings. One test checks how column types are read, the other how a refused row is reported
// inside a group.
class Firebird : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        server = std::make_unique<FirebirdServer>();
        if (const std::string why = server->Unavailable(); !why.empty()) GTEST_SKIP() << why;
        const std::string failed = server->Start();
        if (!failed.empty()) GTEST_SKIP() << "no private Firebird server: " << failed;
    }

    void Fill(const std::vector<Row>& rows, const std::vector<ErpRow>& erp) {
        FillServer(*server, rows, erp);
    }
    std::vector<ErpRow> ServerErp() { return ReadServerErp(*server); }

    // The batch's own connection settings for alias on the server.
    ConnectionSettings Settings(const char* alias) const {
        // These settings go through the batch's own connection code, unlike server->Connect, which
        // gives the tests a separate Qt connection. The port and password come from the running
        // server, so call this only after SetUp has started it.
        ConnectionSettings settings;
        settings.alias = alias;
        settings.driver = "QIBASE";
        settings.host = "127.0.0.1";
        settings.port = server->Port();
        settings.database = server->DatabaseFile();
        settings.user = FirebirdServer::kUser;
        settings.password = server->Password();
        return settings;
    }

    std::unique_ptr<FirebirdServer> server;
};

TEST_F(Firebird, EachColumnTypeReadsAsFromTheOtherSources) {
    Fill({BancoDoBrasilRow(1, "20481", "101")}, {});
    const auto cursor = OpenIntegrationTable(Settings(kIntegrationAlias));
    cursor->First();
    ASSERT_FALSE(cursor->Eof());

    struct Case {
        const char* column;  // in lower case: the server keeps upper-case names
        FieldValue::Kind kind;
        std::string text;
    };
    // Kind and text are checked together because the text alone does not tell a null from an empty
    // string, nor a Float 1 from an Integer 1. The amount reads as "1250", without decimals, and
    // the accented texts must come back as UTF-8.
    const Case cases[] = {
        {"documento", FieldValue::Kind::Text, "20481"},
        {"nome_sacado", FieldValue::Kind::Text, "José Antônio Gonçalves"},
        {"instrucoes", FieldValue::Kind::Text, "Não receber após 30 dias"},
        {"sequencia", FieldValue::Kind::Float, "1"},
        {"valor", FieldValue::Kind::Float, "1250"},
        {"num_arquivo", FieldValue::Kind::Integer, "12"},
        {"vencimento", FieldValue::Kind::Date, "15/01/2027"},
        {"dt_protesto", FieldValue::Kind::Null, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(cursor->Field(c.column).kind, c.kind);
        EXPECT_EQ(cursor->AsText(c.column), c.text);
    }
    // One row was filled, so a single step must reach the end.
    cursor->Next();
    EXPECT_TRUE(cursor->Eof());
}

WriteBack Due15Jan(const std::string& documento, const std::string& nosso) {
    return {documento, Date::FromYmd(2027, 1, 15), nosso};
}

TEST_F(Firebird, WriteBackGroupsOneAfterTheOtherAreStoredAndARefusedRowFailsAlone) {
    // The empty number fields are stored as NULL: row 2, which is never updated, reads back as
    // "(null)" below.
    Fill({}, {{"1", "2027-01-15", "", ""},
              {"2", "2027-01-15", "", ""},
              {"3", "2027-01-15", "", ""},
              {"4", "2027-01-15", "", ""}});
    {
        // The block destroys the query and this handle before removeDatabase, which needs the
        // connection to be no longer in use.
        QSqlDatabase db = server->Connect(QStringLiteral("fb-trigger"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The exception must exist before the trigger that raises it by name.
        ASSERT_TRUE(q.exec("create exception document_closed 'document 2 is closed'"));
        ASSERT_TRUE(
            q.exec("create trigger refuse_2 for CTARECEB before update as begin "
                   "if (old.DOCUMENTO = '2') then exception document_closed; end"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fb-trigger"));
    ErpReceivables receivables(Settings(kErpAlias));

    // Three rows wait in one group until Flush, with the refused one in the middle, so the test
    // covers a row stored before it and a row stored after it.
    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto first = receivables.Flush();
    receivables.Store(Due15Jan("4", "0000000104"));
    const auto second = receivables.Flush();

    // Flush returns one result for each stored row, in the order of the Store calls; an empty
    // error means the row was written.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].error, "");
    EXPECT_NE(first[1].error.find("document 2 is closed"), std::string::npos) << first[1].error;
    EXPECT_EQ(first[2].error, "");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].error, "");
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"1", "2027-01-15", "0000000101", "0000000101"},
                               {"2", "2027-01-15", "(null)", "(null)"},
                               {"3", "2027-01-15", "0000000103", "0000000103"},
                               {"4", "2027-01-15", "0000000104", "0000000104"},
                           }));
}

}  // namespace
}  // namespace wexo::test
