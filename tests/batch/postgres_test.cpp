// The batch against a real PostgreSQL server: a throw-away cluster in a temporary folder that
// listens only on a Unix socket there, with password logins, started for each test and
// stopped at its end (also when the test fails). The password is a fresh random text that
// must never show up in anything the program writes.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <fstream>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

// The server gets it through -p, the test through setPort and the program through Port=; the three
// must agree, or the clients look for another socket file. Clusters with the same number do not
// collide, as each has its own socket folder.
constexpr int kPort = 54329;  // names the socket file only: nothing listens on TCP

// The newest installed server's programs; empty when PostgreSQL is not installed.
fs::path ServerBin() {
    fs::path best;
    std::error_code ec;
    // The error code overload makes a missing folder an empty loop instead of an exception, so a
    // machine without PostgreSQL gets an empty path and the tests are skipped.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = entry.path() / "bin";
        // Looking for initdb passes over version folders that hold only client programs.
        if (fs::exists(bin / "initdb") && (best.empty() || bin > best)) best = bin;
    }
    return best;
}

// Owns one server and its folder. Create() must come first and runs once; after it Stop() and
// Start() may alternate on the same data. Failures are reported as test failures rather than
// returned, so callers of Create() and Start() wrap them in ASSERT_NO_FATAL_FAILURE.
class Cluster {
  public:
    Cluster() : bin_(ServerBin()), password_(RandomPassword()) {}
    // Also runs when an assertion ended the test early, and before root_ and data_ are destroyed,
    // which pg_ctl still needs.
    ~Cluster() { Stop(); }

    bool Installed() const { return !bin_.empty(); }
    const std::string& Password() const { return password_; }
    std::string SocketFolder() const { return (fs::path(root_.path()) / "socket").string(); }

    // initdb and start; an assertion failure says why (never with the password).
    void Create() {
        const fs::path data = fs::path(root_.path()) / "data";
        fs::create_directories(SocketFolder());
        const std::string pwfile = root_.File("pwfile");
        // The temporary stream is closed at the end of the statement, so the whole password is
        // written before initdb opens the file.
        std::ofstream(pwfile) << password_ << "\n";
        fs::permissions(pwfile, fs::perms::owner_read | fs::perms::owner_write);
        // The server refuses to run as root; the package's own account runs it then.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            ASSERT_NE(pw, nullptr) << "no postgres account to run the server";
            // From here on Run() goes through runuser, so this has to precede initdb: the account
            // that creates the data folder must be the one that later runs the server.
            run_as_ = "postgres";
            for (const auto& p :
                 {fs::path(root_.path()), fs::path(SocketFolder()), fs::path(pwfile)}) {
                // The account needs the root folder to create data and server.log in it, the
                // socket folder for the socket file, and the password file, which only its owner
                // may read.
                ASSERT_EQ(chown(p.c_str(), pw->pw_uid, pw->pw_gid), 0);
            }
        }
        // The password becomes that of the superuser wexo. Asking for scram-sha-256 on local
        // connections matters because the socket is the only way in: without it the failed login
        // test would have nothing to refuse.
        ASSERT_TRUE(Run("initdb", {"-D", data.string(), "-U", "wexo", "--pwfile=" + pwfile,
                                   "--auth-local=scram-sha-256", "--auth-host=scram-sha-256", "-E",
                                   "UTF8", "--locale=C.UTF-8"}));
        fs::remove(pwfile);
        // Set only once initdb has succeeded; Start() and Stop() pass it to pg_ctl.
        data_ = data.string();
        Start();
    }

    void Start() {
        // The -w waits until the server accepts connections, so a test may connect straight after.
        // All server settings travel as one -o argument, which pg_ctl hands on to the server.
        ASSERT_TRUE(Run("pg_ctl", {"-D", data_, "-w", "-l", root_.File("server.log"), "-o",
                                   "-c listen_addresses='' -k " + SocketFolder() + " -p " +
                                       std::to_string(kPort),
                                   "start"}));
        // Reached only when pg_ctl succeeded; after a failed start Stop() has nothing to do.
        running_ = true;
    }

    void Stop() {
        if (!running_) return;
        // Reset before pg_ctl runs, so that the destructor does nothing after a test has stopped
        // the server itself.
        running_ = false;
        // Fast mode disconnects clients and rolls back their open transactions instead of waiting
        // for them to leave.
        Run("pg_ctl", {"-D", data_, "-w", "-m", "fast", "stop"});
    }

    // An INI section reaching the server's database erp as the user wexo.
    std::string IniSection(const std::string& alias) const {
        // Names the environment variable that holds the password, so the INI file on disk does not
        // contain the password.
        return "[" + alias + "]\nDriver=QPSQL\nHost=" + SocketFolder() +
               "\nPort=" + std::to_string(kPort) +
               "\nDatabase=erp\nUser=wexo\nPasswordEnv=" + kPasswordVariable + "\n\n";
    }

    // A connection of the test itself, under name, to database.
    QSqlDatabase Connect(const QString& name, const QString& database) const {
        // The connection is returned unopened. The caller opens it, and removes the name once its
        // copy is gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(SocketFolder()));
        db.setPort(kPort);
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("wexo"));
        db.setPassword(QString::fromStdString(password_));
        return db;
    }

  private:
    // Records a non-fatal failure with the program's output, then returns false. A caller that
    // cannot go on makes it fatal with ASSERT_TRUE; Stop() ignores the result, yet a failed stop
    // still fails the test.
    bool Run(const std::string& program, const std::vector<std::string>& args) {
        QStringList list;
        QString executable = QString::fromStdString((bin_ / program).string());
        if (!run_as_.empty()) {
            // As root the command becomes "runuser -u postgres -- <bin>/pg_ctl -D ..."; the "--"
            // stops runuser from taking the program's options as its own.
            list << "-u" << QString::fromStdString(run_as_) << "--" << executable;
            executable = QStringLiteral("runuser");
        }
        for (const std::string& a : args)
            list << QString::fromStdString(a);
        QProcess p;
        // When root hands over to the postgres account, this is a folder that account owns, unlike
        // perhaps the one the tests were started in.
        p.setWorkingDirectory(QString::fromStdString(root_.path()));
        p.start(executable, list);
        // The checks run in this order because the exit status and code mean something only after
        // the program has finished within its 120 seconds.
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        if (!ok) {
            ADD_FAILURE() << program << " failed: " << p.readAllStandardError().toStdString()
                          << p.readAllStandardOutput().toStdString();
        }
        return ok;
    }

    TempFolder root_;
    fs::path bin_;
    std::string password_;
    std::string run_as_;
    std::string data_;
    bool running_ = false;
};

// Each test gets a new cluster with an empty database erp. A test fills it, writes the INI file
// that says which alias lives on the server, runs the batch, and reads the ERP rows back over a
// connection of its own.
class Postgres : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        // Leaves SetUp() and keeps the test body from running, so a machine without the server
        // shows skipped tests, not failed ones.
        if (!cluster.Installed()) GTEST_SKIP() << "PostgreSQL server not installed";
        if (geteuid() == 0) {
            // The server's account must reach the cluster folder inside the temporary folder.
            fs::permissions(fs::temp_directory_path(), fs::perms::others_exec,
                            fs::perm_options::add);
        }
        // A fatal assertion only leaves the function it stands in; the wrapper ends SetUp() as
        // well when Create() failed.
        ASSERT_NO_FATAL_FAILURE(cluster.Create());
        {
            // Connects to postgres, which initdb creates, since erp is only made two lines further
            // down.
            QSqlDatabase admin = cluster.Connect(QStringLiteral("pg-admin"), "postgres");
            ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
            QSqlQuery q(admin);
            ASSERT_TRUE(q.exec(QStringLiteral("create database erp")));
        }
        // Has to follow the block: Qt expects the connection object and its query to be gone
        // before the name is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
    }

    void Fill(const std::vector<Row>& rows, const std::vector<ErpRow>& erp) {
        {
            QSqlDatabase db = cluster.Connect(QStringLiteral("pg-fill"), "erp");
            ASSERT_TRUE(db.open());
            // The column type is passed in because PostgreSQL has no type called plain DOUBLE.
            FillDatabase(db, rows, erp, QStringLiteral("DOUBLE PRECISION"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pg-fill"));
    }

    std::vector<ErpRow> ServerErp() {
        std::vector<ErpRow> out;
        {
            QSqlDatabase db = cluster.Connect(QStringLiteral("pg-read"), "erp");
            // An exception rather than ASSERT_TRUE, which cannot be used in a function that
            // returns a value; GoogleTest reports it as a failure of the test.
            if (!db.open()) throw std::runtime_error("cannot reach the server");
            out = ReadErp(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pg-read"));
        return out;
    }

    // Whatever happens, no password is written anywhere.
    RunResult Run(const std::string& password) {
        // The two passwords differ in the failed login test: the first is the one given for this
        // run, the second the server's real one.
        return RunBatchWithPassword(folder.path(), password, cluster.Password());
    }

    std::string Remessa() const { return folder.File("remessa"); }

    TempFolder folder;
    // Declared after folder and so destroyed first: the server stops before the program's folder
    // goes away.
    Cluster cluster;
};

TEST_F(Postgres, RunsEndToEndOnTheServer) {
    // Another due date and amount than the other rows, so values swapped between titles would show
    // in the records below.
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    second["VALOR"] = 389.9;
    Fill({BancoDoBrasilRow(1, "20481", "101"), second, BancoDoBrasilRow(3, "30999", "7")},
         {{"20481", "2027-01-15", "", ""},
          {"20481", "2027-02-15", "", ""},
          {"20482", "2027-01-20", "", ""},
          {"30999", "2027-01-15", "", ""}});
    // Both aliases point to the server here, the integration table's and the ERP's. The stream
    // closes with the statement, so the file is complete before the batch reads it.
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << cluster.IniSection("AUTOMACAO") << cluster.IniSection("AUTOMAC");

    const RunResult run = Run(cluster.Password());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = Remessa() + "/CB000012_14_7_30.rem";
    const auto records = ReadRemittance(file);
    // Two records before the titles, two for each of the three titles and two after them, 10 in
    // all; the titles therefore begin at indexes 2, 4 and 6.
    ASSERT_EQ(records.size(), 2u + 3 * 2 + 2);
    // The rows came from the server in SEQUENCIA order with their values and dates.
    EXPECT_EQ(Slice(records[2], 63, 100), "20481000" + Blanks(7) + "15012027" + "000000000125000");
    // The 38 characters are the document padded with zeros to 8, 7 blanks, the due date as
    // DDMMYYYY and the amount in cents over 15 digits: 389.9 becomes 000000000038990.
    EXPECT_EQ(Slice(records[4], 63, 100), "20482000" + Blanks(7) + "20012027" + "000000000038990");
    EXPECT_EQ(Slice(records[6], 63, 100), "30999000" + Blanks(7) + "15012027" + "000000000125000");
    // Document 20481 is in the ERP under two due dates, and only the one of the integration row
    // gets the number: document and date must both match.
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"20481", "2027-02-15", "(null)", "(null)"},
                               {"20482", "2027-01-20", "0000000102", "0000000102"},
                               {"30999", "2027-01-15", "0000000007", "0000000007"},
                           }));
}

// The server's count of changed rows decides: no row and several rows (undone) are warnings.
TEST_F(Postgres, AWriteBackMatchingNoRowOrSeveralRowsStoresNothingForIt) {
    // 77777 is in the ERP under another due date only, 88888 not at all, 99999 twice.
    Fill({BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "77777", "103"),
          BancoDoBrasilRow(3, "88888", "104"), BancoDoBrasilRow(4, "99999", "105")},
         {{"20481", "2027-01-15", "", ""},
          {"77777", "2027-02-15", "", ""},
          {"99999", "2027-01-15", "", ""},
          {"99999", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << cluster.IniSection("AUTOMACAO") << cluster.IniSection("AUTOMAC");

    const RunResult run = Run(cluster.Password());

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
    // The three unmatched titles hold back the whole file, even though 20481 was matched.
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    // The number of 20481 stays stored although no file was made. Both rows of 99999 are empty
    // again, which shows that the ambiguous update was undone.
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"77777", "2027-02-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                           }));
}

TEST_F(Postgres, QuotesAndASemicolonInDocumentoChangeOnlyTheirOwnRow) {
    // Placed in the SQL text as it is, the first quote would end the literal and the OR would
    // match every row; 47 and 48 are there to show such a spill.
    const std::string hostile = "47' OR '1'='1\";--";
    Fill({BancoDoBrasilRow(1, hostile, "55")}, {{hostile, "2027-01-15", "", ""},
                                                {"47", "2027-01-15", "", ""},
                                                {"48", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << cluster.IniSection("AUTOMACAO") << cluster.IniSection("AUTOMAC");

    const RunResult run = Run(cluster.Password());

    EXPECT_EQ(run.status, 0) << run.err;
    // The rows come back in document order, not in the order they were filled in, hence 47 ahead
    // of the longer text.
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"47", "2027-01-15", "(null)", "(null)"},
                               {hostile, "2027-01-15", "0000000055", "0000000055"},
                               {"48", "2027-01-15", "(null)", "(null)"},
                           }));
}

TEST_F(Postgres, AStoppedServerWithholdsTheRemittanceAndEndsWithStatus3) {
    // The integration table stays in SQLite beside the program; only the ERP is on the server.
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101"), second},
                   {});
    // Has to happen while the server is up, so before Stop(); the integration rows are empty
    // because they are in the SQLite file.
    Fill({}, {{"20481", "2027-01-15", "", ""}, {"20482", "2027-01-20", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << kLocalIntegrationTable << cluster.IniSection("AUTOMAC");
    cluster.Stop();

    const RunResult run = Run(cluster.Password());

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    // Only the fixed start of each warning is compared, as the rest of the line is not pinned down
    // here. One warning is expected for each of the two titles.
    int warnings = 0;
    for (const std::string& line : Lines(run.err)) {
        if (line.rfind("aviso: CTARECEB não atualizado para DOCUMENTO ", 0) == 0) ++warnings;
    }
    EXPECT_EQ(warnings, 2) << run.err;
    // Reading the ERP needs the server again; the data folder was kept, so the rows are those from
    // before the stop.
    ASSERT_NO_FATAL_FAILURE(cluster.Start());
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{{"20481", "2027-01-15", "(null)", "(null)"},
                                                {"20482", "2027-01-20", "(null)", "(null)"}}));
}

TEST_F(Postgres, AFailedLoginNeverShowsThePassword) {
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101")}, {});
    Fill({}, {{"20481", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << kLocalIntegrationTable << cluster.IniSection("AUTOMAC");

    // Swaps the first two characters for five others: "abcdef" would give "wrongcdef". The result
    // is three characters longer than the real password, so the two cannot be equal by chance.
    const std::string wrong = "wrong" + cluster.Password().substr(2);
    const RunResult erp_refused = Run(wrong);
    // The integration table was readable and only the ERP refused the login, so this ends like the
    // stopped server, with status 3; below, where the table itself is out of reach, the status is
    // 1.
    EXPECT_EQ(erp_refused.status, 3);
    EXPECT_NE(erp_refused.err.find("password authentication failed"), std::string::npos)
        << erp_refused.err;

    // The same with the integration table on the server: the error box instead.
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << cluster.IniSection("AUTOMACAO") << cluster.IniSection("AUTOMAC");
    const RunResult table_refused = Run(wrong);
    EXPECT_EQ(table_refused.status, 1);
    EXPECT_NE(table_refused.err.find("password authentication failed"), std::string::npos)
        << table_refused.err;
    // Looked at once after both runs, so it covers the two refusals together.
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo::test
