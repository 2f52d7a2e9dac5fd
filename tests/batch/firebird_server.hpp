// A private Firebird server for one test, run from a temporary folder that holds its own
// configuration, security database, lock files and the ERP database, listening only on a free
// loopback port. The system's own Firebird service is neither needed nor touched.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <string>

#include "batch_support.hpp"
#include "database_server.hpp"

namespace wexo::test {

class FirebirdServer final : public DatabaseServer {
  public:
    static constexpr const char* kUser = "WEXO";

    FirebirdServer();
    ~FirebirdServer() override { Stop(); }

    std::string Unavailable() const override;
    std::string Start() override;
    void Stop() override;
    const std::string& Password() const override { return password_; }
    std::string IniSection(const std::string& alias) const override;
    QSqlDatabase Connect(const QString& name) const override;
    QString FloatType() const override { return QStringLiteral("DOUBLE PRECISION"); }
    QString MemoType() const override { return QStringLiteral("BLOB SUB_TYPE TEXT"); }
    std::string RefusedLoginText() const override {
        return "Your user name and password are not defined";
    }

    int Port() const { return port_; }
    std::string DatabaseFile() const { return root_.File("erp.fdb"); }

    // Where the installed Firebird lives: its root folder (message file, plugins, character
    // sets), the server program and the interactive SQL tool.
    struct Installation {
        std::filesystem::path root;
        std::filesystem::path server;
        std::filesystem::path isql;
    };

  private:
    std::string Create();
    QProcessEnvironment Environment() const;
    std::string LayOutRoot();
    std::string Isql(const std::string& script);

    TempFolder root_;
    Installation installation_;
    std::string unavailable_;
    std::string password_;
    int port_ = -1;
    bool created_ = false;
    // A fresh QProcess for each start: one started again after it ended left the sanitizer
    // build's leak checker crashing at the end of the test program.
    std::unique_ptr<QProcess> server_;
};

}  // namespace wexo::test
