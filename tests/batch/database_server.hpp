// A throw-away database server for the batch tests: one private instance per test, reachable
// only from this machine, with a fresh random password that must never show up in anything
// the program writes. The scenarios every server must pass are in server_contract_test.cpp.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "batch_support.hpp"

namespace wexo::test {

class DatabaseServer {
  public:
    virtual ~DatabaseServer() = default;

    // Why this machine cannot run the server (not installed, no driver…); empty when it can.
    virtual std::string Unavailable() const = 0;
    // Creates the instance with its user and the empty ERP database on first call, and starts
    // it. Returns why it could not, empty on success (never with the password).
    virtual std::string Start() = 0;
    // Stops the instance; its data stays for a later Start. Also done on destruction.
    virtual void Stop() = 0;

    virtual const std::string& Password() const = 0;
    // An INI section reaching the ERP database, the password read from kPasswordVariable.
    virtual std::string IniSection(const std::string& alias) const = 0;
    // A connection of the test itself to the ERP database, under name (not yet open).
    virtual QSqlDatabase Connect(const QString& name) const = 0;
    // The SQL types of the integration table's float and memo columns on this server.
    virtual QString FloatType() const = 0;
    virtual QString MemoType() const = 0;
    // What the server's driver says when it refuses a login.
    virtual std::string RefusedLoginText() const = 0;
};

// The integration table holding rows and CTARECEB holding erp, created on the server (a test
// failure when it cannot be reached).
void FillServer(const DatabaseServer& server, const std::vector<Row>& rows,
                const std::vector<ErpRow>& erp);
// CTARECEB on the server ordered by DOCUMENTO and VENCTO; throws when it cannot be reached.
std::vector<ErpRow> ReadServerErp(const DatabaseServer& server);

std::unique_ptr<DatabaseServer> MakePostgresServer();
std::unique_ptr<DatabaseServer> MakeFirebirdServer();

}  // namespace wexo::test
