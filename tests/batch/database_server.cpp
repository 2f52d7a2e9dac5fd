/*
 * Fills and reads back a server's test tables over short-lived named Qt connections, with the
 * server supplying the column types that differ.
 */
#include "database_server.hpp"

#include <gtest/gtest.h>

#include <QSqlError>
#include <stdexcept>

namespace wexo::test {

void FillServer(const DatabaseServer& server, const std::vector<Row>& rows,
                const std::vector<ErpRow>& erp) {
    {
        QSqlDatabase db = server.Connect(QStringLiteral("server-fill"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        FillDatabase(db, rows, erp, server.FloatType(), server.MemoType());
    }
    // Qt requires every handle to be gone before its connection is removed, hence the inner block.
    QSqlDatabase::removeDatabase(QStringLiteral("server-fill"));
}

std::vector<ErpRow> ReadServerErp(const DatabaseServer& server) {
    std::vector<ErpRow> out;
    {
        QSqlDatabase db = server.Connect(QStringLiteral("server-read"));
        // ASSERT_TRUE works only in void functions, so this one throws.
        if (!db.open()) throw std::runtime_error("cannot reach the server");
        out = ReadErp(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("server-read"));
    return out;
}

}  // namespace wexo::test
