// Data access of the batch: the two database aliases, the integration table and the ERP's
// receivables table.
//
// "AUTOMACAO" reaches the integration table zirovuzudadadavizWEXO, "AUTOMAC" the ERP table
// CTARECEB. Each alias is a section of an INI file:
//
//   [AUTOMAC]
//   Driver=QPSQL              ; a Qt SQL driver: QSQLITE (default), QPSQL, QODBC, QIBASE
//   Host=db.example.local
//   Port=5432
//   Database=erp              ; for QSQLITE a file, relative to the INI file's folder
//   User=wexo
//   PasswordEnv=WEXO_ERP_PASSWORD   ; or Password=... in the file itself
//   Options=connect_timeout=5       ; driver connect options
//
//   [AUTOMACAO]
//   Driver=PARADOX            ; the ERP's own Paradox files, read only
//   Database=dados            ; their folder, relative to the INI file's folder
//
// With PARADOX the integration table is the file zirovuzudadadavizWEXO.DB in that folder
// (any case) with its .MB; AUTOMAC has to stay an SQL connection, since it is written to.
//
// A missing file or section means the embedded default: the SQLite database
// automacao.sqlite in the program folder, holding both tables. Passwords never appear in any
// message: a driver's error text is scrubbed of the password before it is passed on.
#pragma once

#include <memory>
#include <string>

#include "batch/table_cursor.hpp"
#include "util/date.hpp"

namespace wexo {

inline constexpr const char* kIntegrationAlias = "AUTOMACAO";
inline constexpr const char* kErpAlias = "AUTOMAC";
inline constexpr const char* kIntegrationTable = "zirovuzudadadavizWEXO";
inline constexpr const char* kDefaultDatabaseFile = "automacao.sqlite";
inline constexpr const char* kConfigFileName = "wexoboleto-batch.ini";

struct ConnectionSettings {
    std::string alias;
    std::string driver = "QSQLITE";
    std::string database;  // for QSQLITE an absolute file path once loaded
    std::string host;
    int port = -1;
    std::string user;
    std::string password;  // already resolved from PasswordEnv; never printed
    std::string options;
};

// Reads the alias from config_file (the INI file beside the program when empty and it exists);
// falls back to the embedded default. Raises a wexo::Error for a named config file that does
// not exist or an alias whose password variable is not set.
ConnectionSettings LoadAlias(const std::string& alias, const std::string& config_file,
                             const std::string& program_folder);

// Opens the integration table of the alias for reading, row after row in SEQUENCIA order.
std::unique_ptr<TableCursor> OpenIntegrationTable(const ConnectionSettings& settings);

// The ERP's receivables table. Connects on first use and again after a failed attempt, so a
// server that comes back is reached by the next update.
class ErpReceivables {
  public:
    explicit ErpReceivables(ConnectionSettings settings);
    ~ErpReceivables();
    ErpReceivables(const ErpReceivables&) = delete;
    ErpReceivables& operator=(const ErpReceivables&) = delete;

    // Stores the nosso número in NOSSO_NRO and COMPH_CX of the rows with this document and due
    // date; a document with no row is no error. Raises a wexo::Error with the reason when the
    // database cannot be reached or the statement fails.
    void StoreNossoNumero(const std::string& documento, Date vencimento,
                          const std::string& nosso_numero);

  private:
    void Connect();

    ConnectionSettings settings_;
    std::string connection_name_;
};

}  // namespace wexo
