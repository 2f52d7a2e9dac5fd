#include "firebird_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QThread>
#include <fstream>
#include <optional>

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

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
std::optional<FirebirdServer::Installation> FindInstallation(std::string& missing) {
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
    return FirebirdServer::Installation{*root, *server, *isql};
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

}  // namespace

FirebirdServer::FirebirdServer() : password_(RandomPassword()) {
    if (const auto installation = FindInstallation(unavailable_)) installation_ = *installation;
#if defined(__SANITIZE_ADDRESS__)
    // The Firebird client library is not built for the sanitizers: after a failed login its
    // leftovers at exit fail the test process now and then. The normal build runs these.
    unavailable_ = "Firebird client library under the sanitizers";
#endif
}

std::string FirebirdServer::Unavailable() const {
    return unavailable_;
}

// The first start lays out the private root, creates the security database with the user and
// the empty ERP database.
std::string FirebirdServer::Create() {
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
    created_ = true;
    return Start();
}

std::string FirebirdServer::Start() {
    if (!created_) return Create();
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

void FirebirdServer::Stop() {
    if (!server_ || server_->state() == QProcess::NotRunning) return;
    server_->terminate();
    // Now and then the server's orderly shutdown stalls for good; the databases are
    // throw-away and written with forced writes, so it is then simply ended.
    if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished(5000);
    }
}

// The ERP database through the server, as the user WEXO.
std::string FirebirdServer::IniSection(const std::string& alias) const {
    return "[" + alias + "]\nDriver=QIBASE\nHost=127.0.0.1\nPort=" + std::to_string(port_) +
           "\nDatabase=" + DatabaseFile() + "\nUser=" + kUser +
           "\nPasswordEnv=" + kPasswordVariable + "\n\n";
}

QSqlDatabase FirebirdServer::Connect(const QString& name) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port_);
    db.setDatabaseName(QString::fromStdString(DatabaseFile()));
    db.setUserName(QString::fromLatin1(kUser));
    db.setPassword(QString::fromStdString(password_));
    return db;
}

// The server finds its configuration, message file and character sets under FIREBIRD and
// keeps its lock files under FIREBIRD_LOCK, so nothing is shared with another instance.
QProcessEnvironment FirebirdServer::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", QString::fromStdString(root_.path()));
    env.insert("FIREBIRD_LOCK", QString::fromStdString(root_.File("lock")));
    env.insert("FIREBIRD_TMP", QString::fromStdString(root_.File("tmp")));
    return env;
}

// The installed root's files through links, with our own configuration in their place.
std::string FirebirdServer::LayOutRoot() {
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

std::string FirebirdServer::Isql(const std::string& script) {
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

std::unique_ptr<DatabaseServer> MakeFirebirdServer() {
    return std::make_unique<FirebirdServer>();
}

}  // namespace wexo::test
