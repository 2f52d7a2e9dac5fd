// The batch against a real Firebird server: a private server process for each test, run from a
// temporary folder that holds its own configuration, security database, lock files and the
// ERP database, listening only on a free loopback port, and stopped at the end of the test (also
// when the test fails). The system's own Firebird service is neither needed nor touched. The
// password is a fresh random text that must never show up in anything the program writes.
//
// A machine without the Firebird server, its tools or Qt's QIBASE driver skips these tests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "batch/data_access.hpp"
#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "WEXO";

// Where the installed Firebird lives: its root folder (message file, plugins, character sets),
// the server program and the interactive SQL tool.
struct Installation {
    fs::path root;
    fs::path server;
    fs::path isql;
};

bool IsRoot(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "firebird.msg", ec) && fs::is_directory(folder / "plugins", ec);
}

// Debian keeps the root in /usr/lib/<triplet>/firebird/<version>; the upstream packages in
// /opt/firebird.
std::optional<fs::path> FindRoot() {
    if (IsRoot("/opt/firebird")) return fs::path("/opt/firebird");
    std::error_code ec;
    for (const auto& lib : fs::directory_iterator("/usr/lib", ec)) {
        std::error_code inner;
        for (const auto& version : fs::directory_iterator(lib.path() / "firebird", inner)) {
            if (IsRoot(version.path())) return version.path();
        }
    }
    return std::nullopt;
}

std::optional<fs::path> FindProgram(const fs::path& root, const std::vector<fs::path>& paths,
                                    const QString& on_path) {
    std::error_code ec;
    for (const fs::path& p : paths) {
        const fs::path full = p.is_absolute() ? p : root / p;
        if (fs::exists(full, ec)) return full;
    }
    const QString found = QStandardPaths::findExecutable(on_path);
    if (!found.isEmpty()) return fs::path(found.toStdString());
    return std::nullopt;
}

// Empty with the reason in missing when a piece is not installed.
std::optional<Installation> FindInstallation(std::string& missing) {
    const auto root = FindRoot();
    if (!root) {
        missing = "Firebird is not installed (no root folder with firebird.msg and plugins)";
        return std::nullopt;
    }
    const auto server = FindProgram(*root, {"bin/firebird", "/usr/sbin/firebird"}, "firebird");
    const auto isql = FindProgram(*root, {"bin/isql"}, "isql-fb");
    if (!server || !isql) {
        missing = "Firebird server program or isql not installed";
        return std::nullopt;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        missing = "Qt's QIBASE driver is not installed";
        return std::nullopt;
    }
    return Installation{*root, *server, *isql};
}

// A loopback port nobody listens on right now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(s);
    return port;
}

bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

class Server {
  public:
    Server() : password_(RandomPassword()) {}
    ~Server() { Stop(); }

    const std::string& Password() const { return password_; }
    int Port() const { return port_; }
    std::string DatabaseFile() const { return root_.File("erp.fdb"); }

    // Lays out the private root, creates the security database with the user and the empty
    // ERP database, and starts the server. Returns why it could not, empty on success.
    std::string Create(const Installation& installation) {
        installation_ = installation;
        port_ = FreePort();
        if (port_ <= 0) return "no free loopback port";
        if (std::string failed = LayOutRoot(); !failed.empty()) return failed;
        // Embedded access (no server yet) trusts the user name given.
        const std::string script = "create database '" + root_.File("security.fdb") +
                                   "';\n"
                                   "create user " +
                                   kUser + " password '" + password_ +
                                   "';\n"
                                   "commit;\n"
                                   "create database '" +
                                   DatabaseFile() + "' user '" + kUser +
                                   "' default character set UTF8;\n"
                                   "commit;\n";
        if (std::string failed = Isql(script); !failed.empty()) return failed;
        return Start();
    }

    std::string Start() {
        server_ = std::make_unique<QProcess>();
        server_->setProcessEnvironment(Environment());
        server_->setWorkingDirectory(QString::fromStdString(root_.path()));
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->start(QString::fromStdString(installation_.server.string()), {});
        if (!server_->waitForStarted(10000)) return "the Firebird server did not start";
        for (int waited = 0; waited < 200; ++waited) {
            if (Accepts(port_)) return {};
            if (server_->state() == QProcess::NotRunning) {
                return "the Firebird server ended at once: " +
                       server_->readAllStandardOutput().toStdString();
            }
            QThread::msleep(50);
        }
        Stop();
        return "the Firebird server did not listen on port " + std::to_string(port_);
    }

    void Stop() {
        if (!server_ || server_->state() == QProcess::NotRunning) return;
        server_->terminate();
        // Now and then the server's orderly shutdown stalls for good; the databases are
        // throw-away and written with forced writes, so it is then simply ended.
        if (!server_->waitForFinished(5000)) {
            server_->kill();
            server_->waitForFinished(5000);
        }
    }

    // An INI section reaching the ERP database through the server, as the user WEXO.
    std::string IniSection(const std::string& alias) const {
        return "[" + alias + "]\nDriver=QIBASE\nHost=127.0.0.1\nPort=" + std::to_string(port_) +
               "\nDatabase=" + DatabaseFile() + "\nUser=" + kUser +
               "\nPasswordEnv=" + kPasswordVariable + "\n\n";
    }

    // A connection of the test itself, under name.
    QSqlDatabase Connect(const QString& name) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setDatabaseName(QString::fromStdString(DatabaseFile()));
        db.setUserName(QString::fromLatin1(kUser));
        db.setPassword(QString::fromStdString(password_));
        return db;
    }

  private:
    // The server finds its configuration, message file and character sets under FIREBIRD and
    // keeps its lock files under FIREBIRD_LOCK, so nothing is shared with another instance.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", QString::fromStdString(root_.path()));
        env.insert("FIREBIRD_LOCK", QString::fromStdString(root_.File("lock")));
        env.insert("FIREBIRD_TMP", QString::fromStdString(root_.File("tmp")));
        return env;
    }

    // The installed root's files through links, with our own configuration in their place.
    std::string LayOutRoot() {
        std::error_code ec;
        fs::create_directories(root_.File("lock"), ec);
        fs::create_directories(root_.File("tmp"), ec);
        for (const auto& entry : fs::directory_iterator(installation_.root, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".conf") || name.starts_with("security")) continue;
            fs::create_symlink(entry.path(), root_.File(name), ec);
            if (ec) return "cannot link " + name + ": " + ec.message();
        }
        fs::copy_file(installation_.root / "plugins.conf", root_.File("plugins.conf"), ec);
        std::ofstream(root_.File("databases.conf")) << "";
        std::ofstream(root_.File("firebird.conf"))
            << "RemoteServicePort = " << port_ << "\n"
            << "RemoteBindAddress = 127.0.0.1\n"
            << "SecurityDatabase = " << root_.File("security.fdb") << "\n"
            << "UdfAccess = None\n";
        return {};
    }

    std::string Isql(const std::string& script) {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.setWorkingDirectory(QString::fromStdString(root_.path()));
        p.start(QString::fromStdString(installation_.isql.string()),
                {"-q", "-bail", "-user", "SYSDBA"});
        p.write(script.data(), static_cast<qint64>(script.size()));
        p.closeWriteChannel();
        const bool ok =
            p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (ok) return {};
        return "isql could not create the databases: " + p.readAllStandardError().toStdString();
    }

    TempFolder root_;
    Installation installation_;
    std::string password_;
    int port_ = -1;
    // A fresh QProcess for each start: one started again after it ended left the sanitizer
    // build's leak checker crashing at the end of the test program.
    std::unique_ptr<QProcess> server_;
};

class Firebird : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The Firebird client library is not built for the sanitizers: after a failed login its
        // leftovers at exit fail the test process now and then. The normal build runs these.
        GTEST_SKIP() << "Firebird client library under the sanitizers";
#endif
        EnsureApplication();
        std::string missing;
        const auto installation = FindInstallation(missing);
        if (!installation) GTEST_SKIP() << missing;
        const std::string failed = server.Create(*installation);
        if (!failed.empty()) GTEST_SKIP() << "no private Firebird server: " << failed;
    }

    void Fill(const std::vector<Row>& rows, const std::vector<ErpRow>& erp) {
        {
            QSqlDatabase db = server.Connect(QStringLiteral("fb-fill"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            FillDatabase(db, rows, erp, QStringLiteral("DOUBLE PRECISION"),
                         QStringLiteral("BLOB SUB_TYPE TEXT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fb-fill"));
    }

    std::vector<ErpRow> ServerErp() {
        std::vector<ErpRow> out;
        {
            QSqlDatabase db = server.Connect(QStringLiteral("fb-read"));
            if (!db.open()) throw std::runtime_error("cannot reach the server");
            out = ReadErp(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fb-read"));
        return out;
    }

    // Whatever happens, no password is written anywhere.
    RunResult Run(const std::string& password) {
        return RunBatchWithPassword(folder.path(), password, server.Password());
    }

    std::string Remessa() const {
        return folder.File("remessa");
    }

    TempFolder folder;
    Server server;
};

TEST_F(Firebird, RunsEndToEndOnTheServer) {
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    second["VALOR"] = 389.9;
    Fill({BancoDoBrasilRow(1, "20481", "101"), second, BancoDoBrasilRow(3, "30999", "7")},
         {{"20481", "2027-01-15", "", ""},
          {"20481", "2027-02-15", "", ""},
          {"20482", "2027-01-20", "", ""},
          {"30999", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << server.IniSection("AUTOMACAO") << server.IniSection("AUTOMAC");

    const RunResult run = Run(server.Password());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = Remessa() + "/CB000012_14_7_30.rem";
    const auto records = ReadRemittance(file);
    ASSERT_EQ(records.size(), 2u + 3 * 2 + 2);
    // The rows came from the server in SEQUENCIA order with their values and dates; the
    // payer's accented name came through the UTF8 connection intact.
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

TEST_F(Firebird, EachColumnTypeReadsAsFromTheOtherSources) {
    Fill({BancoDoBrasilRow(1, "20481", "101")}, {});
    ConnectionSettings settings;
    settings.alias = kIntegrationAlias;
    settings.driver = "QIBASE";
    settings.host = "127.0.0.1";
    settings.port = server.Port();
    settings.database = server.DatabaseFile();
    settings.user = kUser;
    settings.password = server.Password();
    const auto cursor = OpenIntegrationTable(settings);
    cursor->First();
    ASSERT_FALSE(cursor->Eof());

    struct Case {
        const char* column;  // in lower case: the server keeps upper-case names
        FieldValue::Kind kind;
        std::string text;
    };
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
    cursor->Next();
    EXPECT_TRUE(cursor->Eof());
}

// The server's count of changed rows decides: no row and several rows (undone) are warnings.
TEST_F(Firebird, AWriteBackMatchingNoRowOrSeveralRowsStoresNothingForIt) {
    // 77777 is in the ERP under another due date only, 88888 not at all, 99999 twice.
    Fill({BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "77777", "103"),
          BancoDoBrasilRow(3, "88888", "104"), BancoDoBrasilRow(4, "99999", "105")},
         {{"20481", "2027-01-15", "", ""},
          {"77777", "2027-02-15", "", ""},
          {"99999", "2027-01-15", "", ""},
          {"99999", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << server.IniSection("AUTOMACAO") << server.IniSection("AUTOMAC");

    const RunResult run = Run(server.Password());

    EXPECT_EQ(run.status, 3) << run.err;
    std::vector<std::string> warnings;
    for (const std::string& line : Lines(run.err)) {
        if (line.starts_with("aviso:")) warnings.push_back(line);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "aviso: nenhum título em CTARECEB para DOCUMENTO 77777, VENCTO "
                            "15/01/2027; NOSSO_NRO 0000000103 não foi gravado",
                            "aviso: nenhum título em CTARECEB para DOCUMENTO 88888, VENCTO "
                            "15/01/2027; NOSSO_NRO 0000000104 não foi gravado",
                            "aviso: 2 títulos em CTARECEB para DOCUMENTO 99999, VENCTO "
                            "15/01/2027: correspondência ambígua, nenhum foi alterado; NOSSO_NRO "
                            "0000000105 não foi gravado",
                        }));
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"20481", "2027-01-15", "0000000101", "0000000101"},
                               {"77777", "2027-02-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                               {"99999", "2027-01-15", "(null)", "(null)"},
                           }));
}

TEST_F(Firebird, QuotesAndASemicolonInDocumentoChangeOnlyTheirOwnRow) {
    const std::string hostile = "47' OR '1'='1\";--";
    Fill({BancoDoBrasilRow(1, hostile, "55")}, {{hostile, "2027-01-15", "", ""},
                                                {"47", "2027-01-15", "", ""},
                                                {"48", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << server.IniSection("AUTOMACAO") << server.IniSection("AUTOMAC");

    const RunResult run = Run(server.Password());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{
                               {"47", "2027-01-15", "(null)", "(null)"},
                               {hostile, "2027-01-15", "0000000055", "0000000055"},
                               {"48", "2027-01-15", "(null)", "(null)"},
                           }));
}

TEST_F(Firebird, AStoppedServerWithholdsTheRemittanceAndEndsWithStatus3) {
    // The integration table stays in SQLite beside the program; only the ERP is on the server.
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101"), second},
                   {});
    Fill({}, {{"20481", "2027-01-15", "", ""}, {"20482", "2027-01-20", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << kLocalIntegrationTable << server.IniSection("AUTOMAC");
    server.Stop();

    const RunResult run = Run(server.Password());

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    std::vector<std::string> warned;
    for (const std::string& line : Lines(run.err)) {
        const std::string prefix = "aviso: CTARECEB não atualizado para DOCUMENTO ";
        if (line.starts_with(prefix)) warned.push_back(line.substr(prefix.size(), 5));
    }
    EXPECT_EQ(warned, (std::vector<std::string>{"20481", "20482"})) << run.err;
    ASSERT_EQ(server.Start(), "");
    EXPECT_EQ(ServerErp(), (std::vector<ErpRow>{{"20481", "2027-01-15", "(null)", "(null)"},
                                                {"20482", "2027-01-20", "(null)", "(null)"}}));
}

TEST_F(Firebird, AFailedLoginNeverShowsThePassword) {
    CreateDatabase(folder.File("automacao.sqlite"), {BancoDoBrasilRow(1, "20481", "101")}, {});
    Fill({}, {{"20481", "2027-01-15", "", ""}});
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << kLocalIntegrationTable << server.IniSection("AUTOMAC");

    const std::string wrong = "wrong" + server.Password().substr(2);
    const std::string refused = "Your user name and password are not defined";
    const RunResult erp_refused = Run(wrong);
    EXPECT_EQ(erp_refused.status, 3);
    EXPECT_NE(erp_refused.err.find(refused), std::string::npos) << erp_refused.err;

    // The same with the integration table on the server: the error box instead.
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << server.IniSection("AUTOMACAO") << server.IniSection("AUTOMAC");
    const RunResult table_refused = Run(wrong);
    EXPECT_EQ(table_refused.status, 1);
    EXPECT_NE(table_refused.err.find(refused), std::string::npos) << table_refused.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
}

WriteBack Due15Jan(const std::string& documento, const std::string& nosso) {
    return {documento, Date::FromYmd(2027, 1, 15), nosso};
}

TEST_F(Firebird, WriteBackGroupsOneAfterTheOtherAreStoredAndARefusedRowFailsAlone) {
    Fill({}, {{"1", "2027-01-15", "", ""},
              {"2", "2027-01-15", "", ""},
              {"3", "2027-01-15", "", ""},
              {"4", "2027-01-15", "", ""}});
    {
        QSqlDatabase db = server.Connect(QStringLiteral("fb-trigger"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create exception document_closed 'document 2 is closed'"));
        ASSERT_TRUE(
            q.exec("create trigger refuse_2 for CTARECEB before update as begin "
                   "if (old.DOCUMENTO = '2') then exception document_closed; end"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fb-trigger"));
    ConnectionSettings settings;
    settings.alias = kErpAlias;
    settings.driver = "QIBASE";
    settings.host = "127.0.0.1";
    settings.port = server.Port();
    settings.database = server.DatabaseFile();
    settings.user = kUser;
    settings.password = server.Password();
    ErpReceivables receivables(settings);

    receivables.Store(Due15Jan("1", "0000000101"));
    receivables.Store(Due15Jan("2", "0000000102"));
    receivables.Store(Due15Jan("3", "0000000103"));
    const auto first = receivables.Flush();
    receivables.Store(Due15Jan("4", "0000000104"));
    const auto second = receivables.Flush();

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
