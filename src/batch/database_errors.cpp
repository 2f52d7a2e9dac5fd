#include "batch/database_errors.hpp"

#include <QSqlError>
#include <QString>

namespace wexo {
namespace {

// SQLite's result codes SQLITE_BUSY and SQLITE_LOCKED; an extended code keeps its primary code
// in the low byte (SQLITE_BUSY_SNAPSHOT is 517).
bool SqliteLocked(const QString& code) {
    bool numeric = false;
    const int number = code.toInt(&numeric);
    return numeric && ((number & 0xff) == 5 || (number & 0xff) == 6);
}

// PostgreSQL's SQLSTATEs of a lock not granted in time, a deadlock, a statement cancelled by a
// timeout, a connection failure (class 08) and a server shutting down or starting up.
bool PostgresUnavailable(const QString& state) {
    return state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
           state == QLatin1String("57014") || state.startsWith(QLatin1String("08")) ||
           state.startsWith(QLatin1String("57P"));
}

// Firebird's SQLCODEs: -913 a lock conflict or deadlock, -902 a failed network request; -901
// covers many faults, a lock time-out among them.
bool FirebirdUnavailable(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("-913") || code == QLatin1String("-902")) return true;
    return code == QLatin1String("-901") &&
           error.databaseText().contains(QLatin1String("lock time-out"), Qt::CaseInsensitive);
}

}  // namespace

bool DatabaseUnavailable(const std::string& driver, const QSqlError& error) {
    // Qt marks every failed SQLite statement a connection error, a trigger's refusal too: only
    // the result code tells.
    if (driver == "QSQLITE") return SqliteLocked(error.nativeErrorCode());
    if (error.type() == QSqlError::ConnectionError) return true;
    if (driver == "QPSQL") return PostgresUnavailable(error.nativeErrorCode());
    if (driver == "QIBASE") return FirebirdUnavailable(error);
    return false;
}

}  // namespace wexo
