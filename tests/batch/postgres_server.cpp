// A throw-away PostgreSQL cluster in a temporary folder that listens only on a Unix socket
// there, with password logins.
#include <pwd.h>
#include <unistd.h>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <fstream>

#include "batch_support.hpp"
#include "database_server.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPort = 54329;  // names the socket file only: nothing listens on TCP

// The newest installed server's programs; empty when PostgreSQL is not installed.
fs::path ServerBin() {
    // Stays empty when no folder holds initdb, which Unavailable() turns into its message.
    fs::path best;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && (best.empty() || bin > best)) best = bin;
    }
    return best;
}

// Start() does all the work on demand: the first call builds the cluster, starts it and creates
// the database erp, and later calls only restart the same data folder, so rows survive a Stop()
// and Start(). The methods report failure as text, empty meaning success.
class PostgresServer final : public DatabaseServer {
  public:
    PostgresServer() : bin_(ServerBin()), password_(RandomPassword()) {}
    // Runs before the members are destroyed, so pg_ctl still finds root_ and data_.
    ~PostgresServer() override { Stop(); }

    std::string Unavailable() const override {
        return bin_.empty() ? "PostgreSQL server not installed" : "";
    }

    std::string Start() override {
        // Create() sets data_ and calls Start() again, which then falls through to pg_ctl; an
        // initdb that failed leaves data_ empty, so the next call tries from scratch.
        if (data_.empty()) return Create();
        // The -w makes pg_ctl wait until the server accepts connections, so callers can connect at
        // once.
        std::string failed = Run("pg_ctl", {"-D", data_, "-w", "-l", root_.File("server.log"), "-o",
                                            "-c listen_addresses='' -k " + SocketFolder() + " -p " +
                                                std::to_string(kPort),
                                            "start"});
        running_ = failed.empty();
        return failed;
    }

    void Stop() override {
        if (!running_) return;
        // Cleared first, so the destructor does not stop the server a second time after an
        // explicit Stop().
        running_ = false;
        Run("pg_ctl", {"-D", data_, "-w", "-m", "fast", "stop"});
    }

    const std::string& Password() const override { return password_; }

    // The server's database erp as the user wexo.
    std::string IniSection(const std::string& alias) const override {
        // Carries only the name of the environment variable, not the password itself.
        return "[" + alias + "]\nDriver=QPSQL\nHost=" + SocketFolder() +
               "\nPort=" + std::to_string(kPort) +
               "\nDatabase=erp\nUser=wexo\nPasswordEnv=" + kPasswordVariable + "\n\n";
    }

    QSqlDatabase Connect(const QString& name) const override {
        return ConnectTo(name, QStringLiteral("erp"));
    }

    QString FloatType() const override { return QStringLiteral("DOUBLE PRECISION"); }
    QString MemoType() const override { return QStringLiteral("TEXT"); }
    std::string RefusedLoginText() const override { return "password authentication failed"; }

  private:
    std::string SocketFolder() const { return (fs::path(root_.path()) / "socket").string(); }

    // initdb, start, and the empty ERP database.
    std::string Create() {
        std::error_code ec;
        if (geteuid() == 0) {
            // The server's account must reach the cluster folder inside the temporary folder.
            fs::permissions(fs::temp_directory_path(), fs::perms::others_exec,
                            fs::perm_options::add, ec);
        }
        // Only named here: initdb creates it, under the account that will own it.
        const fs::path data = fs::path(root_.path()) / "data";
        fs::create_directories(SocketFolder());
        const std::string pwfile = root_.File("pwfile");
        // The temporary stream closes at the end of the statement, so the password is on disk
        // before initdb reads it.
        std::ofstream(pwfile) << password_ << "\n";
        fs::permissions(pwfile, fs::perms::owner_read | fs::perms::owner_write);
        // The server refuses to run as root; the package's own account runs it then.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (pw == nullptr) return "no postgres account to run the server";
            // Must be set before the first Run(), which reads it to choose the account.
            run_as_ = "postgres";
            for (const auto& p :
                 {fs::path(root_.path()), fs::path(SocketFolder()), fs::path(pwfile)}) {
                if (chown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                    return "cannot hand " + p.string() + " to the postgres account";
                }
            }
        }
        // With scram-sha-256 on local connections too, the socket asks for the password; otherwise
        // a wrong one could not be refused.
        const std::string initdb =
            Run("initdb", {"-D", data.string(), "-U", "wexo", "--pwfile=" + pwfile,
                           "--auth-local=scram-sha-256", "--auth-host=scram-sha-256", "-E", "UTF8",
                           "--locale=C.UTF-8"});
        // Removed before the result is looked at, so a failed initdb does not leave it behind.
        fs::remove(pwfile);
        if (!initdb.empty()) return initdb;
        data_ = data.string();
        if (std::string failed = Start(); !failed.empty()) return failed;
        return CreateErpDatabase();
    }

    std::string CreateErpDatabase() const {
        // Lives outside the block so that the error text outlasts the connection.
        std::string failed;
        {
            // The database erp does not exist yet, so this connects to postgres, which initdb
            // creates.
            QSqlDatabase admin = ConnectTo(QStringLiteral("pg-admin"), QStringLiteral("postgres"));
            if (!admin.open()) {
                failed = admin.lastError().text().toStdString();
            } else if (QSqlQuery q(admin); !q.exec(QStringLiteral("create database erp"))) {
                failed = q.lastError().text().toStdString();
            }
        }
        // Qt wants no connection object or query left under the name, hence the block above.
        QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
        return failed;
    }

    QSqlDatabase ConnectTo(const QString& name, const QString& database) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(SocketFolder()));
        db.setPort(kPort);
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("wexo"));
        db.setPassword(QString::fromStdString(password_));
        return db;
    }

    // Runs one of the server's programs; returns why it failed, empty when it did not.
    std::string Run(const std::string& program, const std::vector<std::string>& args) const {
        QStringList list;
        QString executable = QString::fromStdString((bin_ / program).string());
        if (!run_as_.empty()) {
            // Gives "runuser -u postgres -- <bin>/initdb -D ..."; the "--" keeps the program's own
            // options away from runuser.
            list << "-u" << QString::fromStdString(run_as_) << "--" << executable;
            executable = QStringLiteral("runuser");
        }
        for (const std::string& a : args)
            list << QString::fromStdString(a);
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(root_.path()));
        p.start(executable, list);
        // A program that does not start, takes over 120 seconds, crashes or returns non-zero
        // counts as failed.
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        if (ok) return {};
        return program + " failed: " + p.readAllStandardError().toStdString() +
               p.readAllStandardOutput().toStdString();
    }

    TempFolder root_;
    fs::path bin_;
    std::string password_;
    std::string run_as_;
    std::string data_;
    bool running_ = false;
};

}  // namespace

std::unique_ptr<DatabaseServer> MakePostgresServer() {
    return std::make_unique<PostgresServer>();
}

}  // namespace wexo::test
