// The batch against each real database server it supports, one scenario at a time: the same
// promises on every server. A machine without a server's programs or Qt driver skips that
// server's runs.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <fstream>
#include <functional>
#include <memory>

#include "batch_support.hpp"
#include "database_server.hpp"
#include "support/return_files.hpp"

namespace wexo::test {
namespace {

struct ServerKind {
    const char* name;
    std::function<std::unique_ptr<DatabaseServer>()> make;
    // A server whose first start fails on this machine is skipped rather than failed: its
    // private instance needs more of the installation than its presence shows.
    bool skip_when_start_fails;
};

void PrintTo(const ServerKind& kind, std::ostream* os) {
    *os << kind.name;
}

class ServerContract : public ::testing::TestWithParam<ServerKind> {
  protected:
    void SetUp() override {
        EnsureApplication();
        server = GetParam().make();
        if (const std::string why = server->Unavailable(); !why.empty()) GTEST_SKIP() << why;
        if (const std::string failed = server->Start(); !failed.empty()) {
            if (GetParam().skip_when_start_fails) GTEST_SKIP() << "no private server: " << failed;
            FAIL() << failed;
        }
    }

    void Fill(const std::vector<Row>& rows, const std::vector<ErpRow>& erp) {
        FillServer(*server, rows, erp);
    }
    std::vector<ErpRow> ServerErp() { return ReadServerErp(*server); }
    TableRows ServerReturnTable() {
        TableRows rows;
        {
            QSqlDatabase db = server->Connect(QStringLiteral("server-return"));
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            rows = ReadReturnTable(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("server-return"));
        return rows;
    }

    void ExecOnServer(const std::vector<QString>& statements) {
        {
            QSqlDatabase db = server->Connect(QStringLiteral("server-exec"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            for (const QString& sql : statements) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("server-exec"));
    }

    // Both tables on the server, or only CTARECEB there (the integration table in SQLite).
    void WriteIni(bool integration_table_on_server) {
        std::ofstream(folder.File("wexoboleto-batch.ini"))
            << (integration_table_on_server ? server->IniSection("AUTOMACAO")
                                            : std::string(kLocalIntegrationTable))
            << server->IniSection("AUTOMAC");
    }

    // Whatever happens, no password is written anywhere.
    RunResult Run(const std::string& password, const std::vector<std::string>& extra = {}) {
        return RunBatchWithPassword(folder.path(), password, server->Password(), extra);
    }

    std::string Remessa() const { return folder.File("remessa"); }

    TempFolder folder;
    std::unique_ptr<DatabaseServer> server;
};

TEST_P(ServerContract, RunsEndToEndOnTheServer) {
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    second["VALOR"] = 389.9;
    Fill({BancoDoBrasilRow(1, "20481", "101"), second, BancoDoBrasilRow(3, "30999", "7")},
         {{"20481", "2027-01-15", "", ""},
          {"20481", "2027-02-15", "", ""},
          {"20482", "2027-01-20", "", ""},
          {"30999", "2027-01-15", "", ""}});
    WriteIni(true);

    const RunResult run = Run(server->Password());

    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = ReadRemittance(Remessa() + "/CB000012_14_7_30.rem");
    ASSERT_EQ(records.size(), 2u + 3 * 2 + 2);
    // The rows came from the server in SEQUENCIA order with their values and dates; the
    // payer's accented name came through the connection intact.
    EXPECT_EQ(Slice(records[2], 63, 100), "20481000" + Blanks(7) + "15012027" + "000000000125000");
    EXPECT_EQ(Slice(records[4], 63, 100), "20482000" + Blanks(7) + "20012027" + "000000000038990");
    EXPECT_EQ(Slice(records[6], 63, 100), "30999000" + Blanks(7) + "15012027" + "000000000125000");
    EXPECT_EQ(Slice(records[3], 34, 73), Left("José Antônio Gonçalves", 40));
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"20481", "2027-02-15", "(null)", "(null)"},
                               {"20482", "2027-01-20", "0000000102", "0000000102"},
                               {"30999", "2027-01-15", "0000000007", "0000000007"},
                           }));
}

// The server's count of changed rows decides: no row and several rows (undone) are warnings.
TEST_P(ServerContract, AWriteBackMatchingNoRowOrSeveralRowsStoresNothingForIt) {
    // 77777 is in the ERP under another due date only, 88888 not at all, 99999 twice.
    Fill({BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "77777", "103"),
          BancoDoBrasilRow(3, "88888", "104"), BancoDoBrasilRow(4, "99999", "105")},
         {{"20481", "2027-01-15", "", ""},
          {"77777", "2027-02-15", "", ""},
          {"99999", "2027-01-15", "", ""},
          {"99999", "2027-01-15", "", ""}});
    WriteIni(true);

    const RunResult run = Run(server->Password());

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(ErrorLines(run.err),
              (std::vector<std::string>{
                  "aviso: nenhum título em CTARECEB para DOCUMENTO 77777, VENCTO 15/01/2027; "
                  "NOSSO_NRO 0000000103 não foi gravado",
                  "aviso: nenhum título em CTARECEB para DOCUMENTO 88888, VENCTO 15/01/2027; "
                  "NOSSO_NRO 0000000104 não foi gravado",
                  "aviso: 2 títulos em CTARECEB para DOCUMENTO 99999, VENCTO 15/01/2027: "
                  "correspondência ambígua, nenhum foi alterado; NOSSO_NRO 0000000105 não foi "
                  "gravado",
                  "Não foi Possivel Executar a Operação de Cobrança! Arquivo bancário não "
                  "gerado: 3 títulos sem o nosso número gravado em CTARECEB (DOCUMENTO 77777, "
                  "VENCTO 15/01/2027; DOCUMENTO 88888, VENCTO 15/01/2027; DOCUMENTO 99999, "
                  "VENCTO 15/01/2027). Corrija o CTARECEB e execute de novo, ou use "
                  "--allow-unmatched para gerar assim mesmo.",
              }));
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"77777", "2027-02-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                           }));
}

TEST_P(ServerContract, QuotesAndASemicolonInDocumentoChangeOnlyTheirOwnRow) {
    const std::string hostile = "47' OR '1'='1\";--";
    Fill({BancoDoBrasilRow(1, hostile, "55")}, {{hostile, "2027-01-15", "", ""},
                                                {"47", "2027-01-15", "", ""},
                                                {"48", "2027-01-15", "", ""}});
    WriteIni(true);

    const RunResult run = Run(server->Password());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"47", "2027-01-15", "(null)", "(null)"},
                               {hostile, "2027-01-15", "0000000055", "0000000055"},
                               {"48", "2027-01-15", "(null)", "(null)"},
                           }));
}

// The server refuses one row's update (a check of the ERP's): that row alone is not stored,
// the others of its group are, and the file is withheld.
TEST_P(ServerContract, ARowTheServerRefusesFailsAloneInItsGroup) {
    Fill({BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "20482", "102"),
          BancoDoBrasilRow(3, "20483", "103")},
         {{"20481", "2027-01-15", "", ""},
          {"20482", "2027-01-15", "", ""},
          {"20483", "2027-01-15", "", ""}});
    {
        QSqlDatabase db = server->Connect(QStringLiteral("add-check"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("alter table CTARECEB add constraint NAO_102 check "
                                  "(NOSSO_NRO is null or NOSSO_NRO <> '0000000102')")))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("add-check"));
    WriteIni(true);

    const RunResult run = Run(server->Password());

    EXPECT_EQ(run.status, 3) << run.err;
    std::vector<std::string> warned;
    for (const std::string& line : Lines(run.err)) {
        const std::string prefix = "aviso: CTARECEB não atualizado para DOCUMENTO ";
        if (line.starts_with(prefix)) warned.push_back(line.substr(prefix.size(), 5));
    }
    EXPECT_EQ(warned, std::vector<std::string>{"20482"}) << run.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"20482", "2027-01-15", "(null)", "(null)"},
                               {"20483", "2027-01-15", "0000000103", "0000000103"},
                           }));
}

TEST_P(ServerContract, AStoppedServerWithholdsTheRemittanceAndEndsWithStatus3) {
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101"), second},
                   {});
    Fill({}, {{"20481", "2027-01-15", "", ""}, {"20482", "2027-01-20", "", ""}});
    WriteIni(false);
    server->Stop();

    const RunResult run = Run(server->Password());

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    std::vector<std::string> warned;
    for (const std::string& line : Lines(run.err)) {
        const std::string prefix = "aviso: CTARECEB não atualizado para DOCUMENTO ";
        if (line.starts_with(prefix)) warned.push_back(line.substr(prefix.size(), 5));
    }
    EXPECT_EQ(warned, (std::vector<std::string>{"20481", "20482"})) << run.err;
    ASSERT_EQ(server->Start(), "");
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{{"20481", "2027-01-15", "(null)", "(null)"},
                                                {"20482", "2027-01-20", "(null)", "(null)"}}));
}

TEST_P(ServerContract, AFailedLoginNeverShowsThePassword) {
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101")}, {});
    Fill({}, {{"20481", "2027-01-15", "", ""}});
    WriteIni(false);

    const std::string wrong = "wrong" + server->Password().substr(2);
    const RunResult erp_refused = Run(wrong);
    EXPECT_EQ(erp_refused.status, 3);
    EXPECT_NE(erp_refused.err.find(server->RefusedLoginText()), std::string::npos)
        << erp_refused.err;

    // The same with the integration table on the server: the error box instead.
    WriteIni(true);
    const RunResult table_refused = Run(wrong);
    EXPECT_EQ(table_refused.status, 1);
    EXPECT_NE(table_refused.err.find(server->RefusedLoginText()), std::string::npos)
        << table_refused.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
}

// A return file imported on the server holds there exactly the rows it holds in SQLite (whose
// values the SQLite tests pin): the table created on the server, each entry matched to CTARECEB
// there; the second import adds nothing.
TEST_P(ServerContract, AReturnFileImportsOnTheServerAsOnSqlite) {
    const std::vector<ErpRow> erp = {{"NF-1001/1", "2025-03-10", "0000000101", "0000000101"}};
    Fill({}, erp);
    WriteIni(true);
    const std::string file = folder.File("CB150301.RET");
    WriteBytes(file, ExampleReturnFile("bb_240.ret"));
    TempFolder local;
    CreateDatabase(local.File("automacao.sqlite"), {}, erp);
    const RunResult on_sqlite = RunBatch(local.path(), {"--retorno", file});
    ASSERT_EQ(on_sqlite.status, 3) << on_sqlite.err;
    const TableRows expected = ReadReturnTable(local.File("automacao.sqlite"));
    ASSERT_EQ(expected.size(), 2u);

    RunResult run = Run(server->Password(), {"--retorno", file});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(Lines(run.out), Lines(on_sqlite.out));
    EXPECT_EQ(ServerReturnTable(), expected);

    run = Run(server->Password(), {"--retorno", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ServerReturnTable(), expected);
}

// The server refuses the row of the file's second entry: nothing of that file stays there, and
// the file imports whole once the server takes it.
TEST_P(ServerContract, AReturnFileTheServerRefusesMidwayLeavesNothingOfIt) {
    Fill({}, {});
    WriteIni(true);
    const std::string bradesco = folder.File("CB150302.RET");
    WriteBytes(bradesco, ExampleReturnFile("bradesco_400.ret"));
    ASSERT_EQ(Run(server->Password(), {"--retorno", bradesco}).status, 3);  // creates the table
    const bool postgres = std::string(GetParam().name) == "Postgres";
    const std::vector<QString> refuse_line_5 =
        postgres ? std::vector<QString>{
                       "create function full_disk() returns trigger as $$ begin "
                       "if new.LINHA = 5 then raise exception 'disco cheio'; end if; "
                       "return new; end $$ language plpgsql",
                       "create trigger full_disk before insert on WEXO_RETORNO for each row "
                       "execute function full_disk()"}
                 : std::vector<QString>{
                       "create exception disco_cheio 'disco cheio'",
                       "create trigger full_disk for WEXO_RETORNO before insert as begin "
                       "if (new.LINHA = 5) then exception disco_cheio; end"};
    ExecOnServer(refuse_line_5);
    const std::string bb = folder.File("CB150301.RET");
    WriteBytes(bb, ExampleReturnFile("bb_240.ret"));

    RunResult run = Run(server->Password(), {"--retorno", bb});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("disco cheio"), std::string::npos) << run.err;
    EXPECT_EQ(ServerReturnTable().size(), 2u);  // the Bradesco file's two entries only

    ExecOnServer({postgres ? "drop trigger full_disk on WEXO_RETORNO" : "drop trigger full_disk"});
    run = Run(server->Password(), {"--retorno", bb});
    EXPECT_EQ(run.status, 3) << run.err;  // its entries match no CTARECEB row
    EXPECT_EQ(ServerReturnTable().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerContract,
                         ::testing::Values(ServerKind{"Postgres", MakePostgresServer, false},
                                           ServerKind{"Firebird", MakeFirebirdServer, true}),
                         [](const ::testing::TestParamInfo<ServerKind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wexo::test
