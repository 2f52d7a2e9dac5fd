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
// Without the file both aliases are the embedded default: the SQLite database
// automacao.sqlite in the program folder, holding both tables. A file that is there is read
// strictly (alias_ini.hpp) and must have a section for the alias. Passwords never appear in
// any message: a password inside a connection string (ODBC "PWD=", "Password=") is shown as
// "****", and a driver's error text is scrubbed of every password before it is passed on.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch/table_cursor.hpp"
#include "util/date.hpp"

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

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
// the embedded default when there is no file. Raises a wexo::Error for a named config file that
// does not exist, a file AliasIni refuses, a file without the alias's section, or an alias
// whose password variable is not set.
ConnectionSettings LoadAlias(const std::string& alias, const std::string& config_file,
                             const std::string& program_folder);

// The folder of the bank logos from the INI file's [Impressao] Logos= (a relative folder taken
// from the INI file's folder); empty when there is no file, no such section or no such key, so
// that the printing component's default ("logos" beside the program) holds. Raises as LoadAlias
// for a file AliasIni refuses.
std::string LoadLogoFolder(const std::string& config_file, const std::string& program_folder);

// An open connection to the SQL database of an alias, under a name of its own; closed when
// destroyed. For the units that run their own statements (the return import).
class AliasConnection {
  public:
    // Raises "Não foi possível abrir …" naming the alias (never its password) when the
    // database cannot be opened; a Paradox alias is refused, since it cannot be written.
    explicit AliasConnection(ConnectionSettings settings);
    ~AliasConnection();
    AliasConnection(const AliasConnection&) = delete;
    AliasConnection& operator=(const AliasConnection&) = delete;

    QSqlDatabase Database() const;
    // The driver's text of error on one line, every password of the settings as "****".
    std::string ErrorText(const QSqlError& error) const;

  private:
    ConnectionSettings settings_;
    std::string name_;
};

// Opens the integration table of the alias for reading, row after row in SEQUENCIA order.
std::unique_ptr<TableCursor> OpenIntegrationTable(const ConnectionSettings& settings);

// One nosso número to store in the ERP's receivables table.
struct WriteBack {
    std::string documento;
    Date vencimento;
    std::string nosso_numero;
};

// What became of a write-back. Only kStored put the nosso número into the ERP: an update that
// matched no row changed nothing, and one that matched several rows was undone, since the ERP
// could not tell which of them the title belongs to.
struct WriteBackOutcome {
    enum class Result { kStored, kNoMatch, kAmbiguous, kFailed };
    WriteBack write_back;
    Result result = Result::kStored;
    long long rows =
        1;              // the rows the update matched (kAmbiguous: how many, all left as they were)
    std::string error;  // kFailed: the reason
};

// Where the batch stores each title's nosso número: the ERP's receivables table, or a stand-in.
// An outcome is reported only once the write-back is durable.
class ErpWriter {
  public:
    virtual ~ErpWriter() = default;
    // Queues the nosso número of a title; returns the outcomes that became final meanwhile.
    virtual std::vector<WriteBackOutcome> Store(WriteBack write_back) = 0;
    // Makes every queued write-back final; returns their outcomes.
    virtual std::vector<WriteBackOutcome> Flush() = 0;

    // How the writer waits before it tries a locked or unreachable database once more; a plain
    // sleep when not set. The run sets it to show the wait.
    std::function<void(std::chrono::milliseconds)> wait;
};

// The ERP's receivables table. Write-backs are committed in groups, one transaction each, so a
// long batch does not pay one disk flush per row; an outcome is only reported once its group
// is committed, so what was reported done survives a crash of the program. A group whose
// transaction fails, or in which one update matched several rows, is rolled back and replayed
// one write-back per transaction, so one bad row costs only its own write-back and an
// ambiguous update is undone alone. A group that fails because the database is locked or cannot
// be reached is not replayed, since each row would wait out the same lock: the writer waits
// once, tries the group once more, and when that fails too it reports the group not stored and
// stores nothing more for the rest of the run. Connects on first use and again after a failed
// attempt.
// On PostgreSQL a group's updates are one statement, whose RETURNING tells which write-back
// matched how many rows, so a group costs one round trip to the server instead of one per row;
// other databases run the update once per write-back of the group.
class ErpReceivables : public ErpWriter {
  public:
    // A group is committed when it holds this many write-backs or its first one waited this long.
    static constexpr std::size_t kGroupSize = 500;
    static constexpr std::chrono::milliseconds kGroupDelay{1000};
    // The pause before a locked or unreachable database is tried once more.
    static constexpr std::chrono::milliseconds kRetryDelay{5000};

    explicit ErpReceivables(ConnectionSettings settings);
    ~ErpReceivables() override;
    ErpReceivables(const ErpReceivables&) = delete;
    ErpReceivables& operator=(const ErpReceivables&) = delete;

    // Queues the nosso número for NOSSO_NRO and COMPH_CX of the row with this document and due
    // date. Returns the outcomes of the group it completed, if any.
    std::vector<WriteBackOutcome> Store(WriteBack write_back) override;
    // Commits what is queued; returns its outcomes. Queued write-backs that are never flushed
    // are lost on purpose: nothing was reported about them.
    std::vector<WriteBackOutcome> Flush() override;

  private:
    // Why the connection could not be opened and the update prepared, and whether the database
    // was locked or out of reach (as against settings or a table that cannot work).
    struct ConnectFailure {
        std::string reason;
        bool unavailable = false;
    };
    // Opens the connection and prepares the update, unless they are open.
    std::optional<ConnectFailure> Connect();
    void Disconnect();
    // (Re)prepares the update on the open connection; false with the reason in update_.
    bool PrepareUpdate();
    // Runs the update for one write-back on the open connection: the rows it matched, or the
    // reason when it fails.
    std::variant<long long, std::string> Execute(const WriteBack& write_back);
    // Runs the group's updates on the open connection, inside its transaction: true with the
    // rows each matched in rows, false with the reason in error.
    bool ExecuteGroup(const std::vector<WriteBack>& group, std::vector<long long>& rows,
                      QSqlError& error);
    // The same as one statement, for a server that takes it (see the class comment).
    bool ExecuteGroupAtOnce(const std::vector<WriteBack>& group, std::vector<long long>& rows,
                            QSqlError& error);
    bool ConnectionLost() const;
    // Whether the error (or a closed connection) says the database is locked or out of reach,
    // rather than refusing a statement.
    bool Unavailable(const QSqlError& error) const;
    // What became of a group's transaction.
    struct GroupAttempt {
        // kRefused: an update failed for its own row or matched several rows; kFailed: no
        // connection, for a reason that waiting does not change.
        enum class Result { kCommitted, kRefused, kFailed, kUnavailable };
        Result result = Result::kCommitted;
        std::vector<long long> rows;  // kCommitted: the rows each update matched
        std::string error;            // kFailed, kUnavailable: the reason
    };
    // Runs the group in one transaction (connecting first when needed); nothing is stored unless
    // it is committed.
    GroupAttempt CommitGroup(const std::vector<WriteBack>& group);
    // The group's attempt, and one more after a pause when the database was locked or could
    // not be reached.
    GroupAttempt CommitGroupOrRetry(const std::vector<WriteBack>& group);
    // Runs one write-back in a transaction of its own, undone when it matches several rows.
    // unavailable tells whether it failed because the database was locked or unreachable.
    WriteBackOutcome StoreAlone(WriteBack write_back, bool& unavailable);
    // Every write-back of the group reported not stored, for the reason given.
    static std::vector<WriteBackOutcome> NotStored(std::vector<WriteBack> group,
                                                   const std::string& reason);

    ConnectionSettings settings_;
    std::string connection_name_;
    std::unique_ptr<QSqlQuery> update_;  // the prepared update, while connected
    // ExecuteGroupAtOnce's statement for groups of group_update_size_, while connected.
    std::unique_ptr<QSqlQuery> group_update_;
    std::size_t group_update_size_ = 0;
    std::vector<WriteBack> queued_;
    std::chrono::steady_clock::time_point first_queued_;
    // Why the database was given up; while set, nothing more is written to it.
    std::string given_up_;
};

}  // namespace wexo
