// Which driver errors mean the database is in the way (locked, unreachable) and which are a
// refusal of the statement's own row.
#include "batch/database_errors.hpp"

#include <gtest/gtest.h>

#include <QSqlError>

namespace wexo {
namespace {

// One row of the table: the driver name goes to DatabaseUnavailable beside a QSqlError built from
// code, text and type, and unavailable is the answer expected for them.
struct Case {
    const char* driver;
    // Kept as text because PostgreSQL's SQLSTATE codes contain letters (55P03). A code has meaning
    // only within its driver: "5" is a lock for QSQLITE but decides nothing for QODBC.
    const char* code;  // the driver's native error code
    // Needed where the code is ambiguous: the two QIBASE rows with -901 differ only here, and only
    // the lock time-out counts as unavailable.
    const char* text;  // the database's text
    QSqlError::ErrorType type;
    bool unavailable;
};

TEST(DatabaseErrors, LocksAndLostConnectionsAreToldFromRefusedRows) {
    constexpr auto kStatement = QSqlError::StatementError;
    constexpr auto kTransaction = QSqlError::TransactionError;
    // SQLite's extended codes carry the primary code in their low byte: 517 = 2 * 256 + 5 is a
    // form of busy (5), while 1811 = 7 * 256 + 19 is a form of constraint (19).
    const Case cases[] = {
        {"QSQLITE", "5", "database is locked", kStatement, true},
        {"QSQLITE", "6", "database table is locked", kStatement, true},
        {"QSQLITE", "517", "database is locked", kTransaction, true},  // SQLITE_BUSY_SNAPSHOT
        {"QSQLITE", "19", "CHECK constraint failed", kStatement, false},
        {"QSQLITE", "1", "no such column: NOSSO_NRO", kStatement, false},
        // Qt calls every failed SQLite step a connection error; 1811 is a trigger's refusal.
        {"QSQLITE", "1811", "document 2 is closed", QSqlError::ConnectionError, false},
        {"QSQLITE", "5", "database is locked", QSqlError::ConnectionError, true},
        {"QPSQL", "55P03", "canceling statement due to lock timeout", kStatement, true},
        {"QPSQL", "40P01", "deadlock detected", kStatement, true},
        {"QPSQL", "57014", "canceling statement due to statement timeout", kStatement, true},
        {"QPSQL", "08006", "server closed the connection unexpectedly", kStatement, true},
        {"QPSQL", "57P01", "terminating connection due to administrator command", kStatement, true},
        {"QPSQL", "23505", "duplicate key value violates unique constraint", kStatement, false},
        {"QPSQL", "P0001", "document 2 is closed", kStatement, false},
        {"QPSQL", "22001", "value too long for type character varying(20)", kStatement, false},
        {"QIBASE", "-913", "deadlock update conflicts with concurrent update", kStatement, true},
        {"QIBASE", "-902", "Unable to complete network request to host", kStatement, true},
        {"QIBASE", "-901", "lock time-out on wait transaction", kStatement, true},
        {"QIBASE", "-901", "invalid transaction handle", kStatement, false},
        {"QIBASE", "-836", "exception 1 DOCUMENT_CLOSED", kStatement, false},
        {"QODBC", "", "", QSqlError::ConnectionError, true},
        {"QODBC", "5", "database is locked", kStatement, false},  // no code to go by
    };
    for (const Case& c : cases) {
        // The type is not in the trace, so the two QSQLITE rows with code 5 read alike when one
        // fails.
        SCOPED_TRACE(std::string(c.driver) + " " + c.code + " " + c.text);
        // The driver text is the same for every row, so the differing answers must come from the
        // other parts.
        const QSqlError error(QStringLiteral("driver text"), QString::fromUtf8(c.text), c.type,
                              QString::fromUtf8(c.code));
        EXPECT_EQ(DatabaseUnavailable(c.driver, error), c.unavailable);
    }
}

}  // namespace
}  // namespace wexo
