// Telling a database that is in the way from a statement it refuses.
#pragma once

#include <string>

class QSqlError;

namespace wexo {

// True when the error of the Qt SQL driver named (QSQLITE, QPSQL, QIBASE, …) says the database
// could not take the statement at all: another program holds its lock (SQLite's "database is
// locked", a lock or deadlock timeout on a server) or the connection failed or was lost. False
// when it refused the statement for the row it touched (a constraint, a trigger, a wrong
// column), which another row need not meet.
bool DatabaseUnavailable(const std::string& driver, const QSqlError& error);

}  // namespace wexo
