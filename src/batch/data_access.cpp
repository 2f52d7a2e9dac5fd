#include "batch/data_access.hpp"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "batch/alias_ini.hpp"
#include "batch/database_errors.hpp"
#include "batch/messages.hpp"
#include "batch/packed_rows.hpp"
#include "batch/paradox_cursor.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Where the password keys' values lie in a connection string (ODBC "PWD=…;", "Password=…",
// PostgreSQL options "password=…"): {begin, end} pairs. A value runs to the next ";", or is
// {braced} or 'quoted'; the key is found in any case, at the start or after ";" or a blank.
std::vector<std::pair<std::size_t, std::size_t>> SecretSpans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const std::string upper = UpperAscii(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (i > 0 && upper[i - 1] != ';' && upper[i - 1] != ' ' && upper[i - 1] != '\t') continue;
        std::size_t at = std::string::npos;
        for (const char* key : {"PWD", "PASSWORD"}) {
            if (upper.compare(i, std::char_traits<char>::length(key), key) == 0) {
                at = i + std::char_traits<char>::length(key);
            }
        }
        if (at == std::string::npos) continue;
        while (at < upper.size() && upper[at] == ' ')
            ++at;
        if (at >= upper.size() || upper[at] != '=') continue;
        std::size_t begin = at + 1;
        while (begin < upper.size() && upper[begin] == ' ')
            ++begin;
        std::size_t end = begin;
        if (begin < text.size() && (text[begin] == '{' || text[begin] == '\'')) {
            const char close = text[begin] == '{' ? '}' : '\'';
            end = text.find(close, begin + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            end = std::min(text.find(';', begin), text.size());
        }
        if (end > begin) spans.emplace_back(begin, end);
        i = end;
    }
    return spans;
}

// The connection string with its password values shown as "****".
std::string MaskSecrets(std::string text) {
    const auto spans = SecretSpans(text);
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        text.replace(it->first, it->second - it->first, "****");
    return text;
}

// Every secret the settings hold: the password and those inside the connection strings.
std::vector<std::string> Secrets(const ConnectionSettings& s) {
    std::vector<std::string> secrets;
    if (!s.password.empty()) secrets.push_back(s.password);
    for (const std::string* text : {&s.database, &s.options}) {
        for (const auto& [begin, end] : SecretSpans(*text)) {
            std::string value = text->substr(begin, end - begin);
            if ((value.front() == '{' || value.front() == '\'') && value.size() >= 2) {
                value = value.substr(1, value.size() - 2);
            }
            if (!value.empty()) secrets.push_back(value);
            secrets.push_back(text->substr(begin, end - begin));
        }
    }
    return secrets;
}

// The message with every occurrence of every secret replaced, so no driver text can leak one.
std::string Scrub(std::string message, const ConnectionSettings& s) {
    for (const std::string& secret : Secrets(s)) {
        for (std::size_t at = message.find(secret); at != std::string::npos;
             at = message.find(secret, at + 4)) {
            message.replace(at, secret.size(), "****");
        }
    }
    return message;
}

std::string ErrorText(const QSqlError& error, const ConnectionSettings& s) {
    std::string text = Utf8(error.text().trimmed());
    if (text.empty()) text = batch_text::kUnknownDatabaseError;
    return Scrub(FlattenLineBreaks(text), s);
}

std::string UniqueConnectionName(const std::string& alias) {
    static std::atomic<int> counter{0};
    return "wexo-" + alias + "-" + std::to_string(++counter);
}

std::string DescribeAlias(const ConnectionSettings& s) {
    return batch_text::AliasWhere(s.alias, s.driver, MaskSecrets(s.database), s.host);
}

// Opens a Qt SQL connection for the settings under a fresh name. Raises with the reason;
// *refused (when given) then tells whether the database itself refused or could not be reached,
// as against settings that cannot work.
QSqlDatabase OpenDatabase(const ConnectionSettings& s, const std::string& name,
                          bool* refused = nullptr) {
    if (refused != nullptr) *refused = false;
    if (s.driver == kParadoxDriver) {
        throw Error(batch_text::CannotOpen(DescribeAlias(s), batch_text::kParadoxReadOnly));
    }
    if (!QSqlDatabase::isDriverAvailable(Q(s.driver))) {
        throw Error(batch_text::CannotOpen(DescribeAlias(s), batch_text::DriverMissing(s.driver)));
    }
    // SQLite would create an empty database in place of a missing one and then report a
    // missing table; the missing file is the fault to name.
    if (s.driver == "QSQLITE" && s.database != ":memory:" && !QFileInfo::exists(Q(s.database))) {
        throw Error(batch_text::CannotOpen(DescribeAlias(s), batch_text::kDatabaseFileMissing));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(Q(s.driver), Q(name));
    db.setDatabaseName(Q(s.database));
    if (!s.host.empty()) db.setHostName(Q(s.host));
    if (s.port > 0) db.setPort(s.port);
    if (!s.user.empty()) db.setUserName(Q(s.user));
    if (!s.password.empty()) db.setPassword(Q(s.password));
    if (!s.options.empty()) db.setConnectOptions(Q(s.options));
    if (!db.open()) {
        if (refused != nullptr) *refused = true;
        const std::string reason = ErrorText(db.lastError(), s);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(Q(name));
        throw Error(batch_text::CannotOpen(DescribeAlias(s), reason));
    }
    return db;
}

void CloseDatabase(const std::string& name) {
    if (!QSqlDatabase::contains(Q(name))) return;
    {
        QSqlDatabase db = QSqlDatabase::database(Q(name), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(Q(name));
}

FieldValue FromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return FieldValue::Null();
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            return FieldValue::OfInteger(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return FieldValue::OfFloat(v.toDouble());
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
            const auto date = Date::TryFromYmd(d.year(), d.month(), d.day());
            return date ? FieldValue::OfDate(*date) : FieldValue::Null();
        }
        default:
            return FieldValue::OfText(Utf8(v.toString()));
    }
}

// Reads the whole result when the table is opened and closes the query: an SQLite reader left
// open would lock out the write-backs to CTARECEB when both aliases share one file, and the run
// works on the rows as they were when it started. The rows are kept packed (PackedRows), so
// holding the table costs little more than its texts.
class SqlTableCursor : public TableCursor {
  public:
    explicit SqlTableCursor(ConnectionSettings settings)
        : settings_(std::move(settings)), name_(UniqueConnectionName(settings_.alias)) {}
    ~SqlTableCursor() override { CloseDatabase(name_); }

    void First() override {
        rows_ = PackedRows(0);
        columns_.clear();
        column_index_.clear();
        position_ = 0;
        CloseDatabase(name_);
        {
            QSqlDatabase db = OpenDatabase(settings_, name_);
            QSqlQuery query(db);
            // Forward only: the driver hands over one row at a time (PostgreSQL in its
            // single-row mode) instead of keeping the whole result beside the packed rows.
            query.setForwardOnly(true);
            query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            const QString sql =
                QStringLiteral("select * from %1 order by SEQUENCIA").arg(kIntegrationTable);
            if (!query.exec(sql)) {
                const std::string reason = ErrorText(query.lastError(), settings_);
                throw Error("Não foi possível abrir a tabela " + std::string(kIntegrationTable) +
                            " (" + DescribeAlias(settings_) + "): " + reason);
            }
            const QSqlRecord shape = query.record();
            for (int i = 0; i < shape.count(); ++i)
                columns_.push_back(shape.fieldName(i));
            rows_ = PackedRows(columns_.size());
            std::vector<FieldValue> values(columns_.size());
            while (query.next()) {
                for (std::size_t i = 0; i < values.size(); ++i)
                    values[i] = FromVariant(query.value(static_cast<int>(i)));
                rows_.Append(values);
            }
            if (query.lastError().isValid()) {
                throw Error("Não foi possível ler a tabela " + std::string(kIntegrationTable) +
                            ": " + ErrorText(query.lastError(), settings_));
            }
        }
        CloseDatabase(name_);
    }

    void Rewind() override { position_ = 0; }

    bool Eof() const override { return position_ >= rows_.Rows(); }

    void Next() override {
        if (!Eof()) ++position_;
    }

    FieldValue Field(const std::string& column) const override {
        const int index = ColumnIndex(column);
        if (index < 0) {
            throw Error("Campo " + column + " não encontrado na tabela " +
                        std::string(kIntegrationTable));
        }
        // An empty table reads null everywhere; past the end the last row stays current.
        if (rows_.Rows() == 0) return FieldValue::Null();
        return rows_.Value(std::min(position_, rows_.Rows() - 1), static_cast<std::size_t>(index));
    }

    bool HasColumn(const std::string& column) const override { return ColumnIndex(column) >= 0; }

  private:
    // Every row of the result has the same columns: each name is looked up once, without
    // regard to case; -1 for a column the table does not have.
    int ColumnIndex(const std::string& column) const {
        auto [cached, added] = column_index_.try_emplace(column, -1);
        if (added) {
            const QString wanted = Q(column);
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                if (columns_[i].compare(wanted, Qt::CaseInsensitive) == 0) {
                    cached->second = static_cast<int>(i);
                    break;
                }
            }
        }
        return cached->second;
    }

    ConnectionSettings settings_;
    std::string name_;
    std::vector<QString> columns_;
    PackedRows rows_{0};
    mutable std::map<std::string, int> column_index_;
    std::size_t position_ = 0;
};

}  // namespace

ConnectionSettings LoadAlias(const std::string& alias, const std::string& config_file,
                             const std::string& program_folder) {
    ConnectionSettings s;
    s.alias = alias;
    const QDir program_dir(Q(program_folder));
    s.database = Utf8(program_dir.absoluteFilePath(kDefaultDatabaseFile));

    QString ini_path = Q(config_file);
    if (config_file.empty()) {
        ini_path = program_dir.absoluteFilePath(kConfigFileName);
        if (!QFileInfo::exists(ini_path)) return s;
    } else if (!QFileInfo(ini_path).isFile()) {
        throw Error("Arquivo de configuração não encontrado: " + config_file);
    }
    // A file that is there is followed to the letter: a section it lacks is an error, never
    // the local default database in its place.
    const AliasIni ini = AliasIni::Read(Utf8(ini_path));
    const IniSection& section = ini.Section(alias);
    const std::string driver = section.Text("Driver");
    if (!driver.empty()) s.driver = UpperAscii(driver);
    const std::string database = section.Text("Database");
    s.host = section.Text("Host");
    const std::string port = section.Text("Port");
    s.port = port.empty() ? -1 : ToIntOrZero(port);
    s.user = section.Text("User");
    s.options = section.Text("Options");
    s.password = section.Text("Password");
    const std::string password_env = section.Text("PasswordEnv");
    if (!password_env.empty()) {
        const char* value = std::getenv(password_env.c_str());
        if (value == nullptr) {
            throw Error("A variável de ambiente " + password_env + " (senha do alias " + alias +
                        ") não está definida");
        }
        s.password = value;
    }
    const QDir ini_dir = QFileInfo(ini_path).absoluteDir();
    if (s.driver == kParadoxDriver) {
        // The folder of the Paradox files; the INI file's own folder when not named.
        s.database = Utf8(ini_dir.absoluteFilePath(Q(database)));
    } else if (!database.empty()) {
        const bool file_based = s.driver == "QSQLITE";
        s.database = file_based && database != ":memory:"
                         ? Utf8(ini_dir.absoluteFilePath(Q(database)))
                         : database;
    } else if (s.driver != "QSQLITE") {
        s.database.clear();
    }
    return s;
}

std::string LoadLogoFolder(const std::string& config_file, const std::string& program_folder) {
    QString ini_path = Q(config_file);
    if (config_file.empty()) {
        ini_path = QDir(Q(program_folder)).absoluteFilePath(kConfigFileName);
        if (!QFileInfo::exists(ini_path)) return {};
    } else if (!QFileInfo(ini_path).isFile()) {
        throw Error("Arquivo de configuração não encontrado: " + config_file);
    }
    const AliasIni ini = AliasIni::Read(Utf8(ini_path));
    const IniSection* printing = ini.Find(kPrintSection);
    const std::string logos = printing != nullptr ? printing->Text("Logos") : std::string();
    if (logos.empty()) return {};
    return Utf8(QFileInfo(ini_path).absoluteDir().absoluteFilePath(Q(logos)));
}

AliasConnection::AliasConnection(ConnectionSettings settings)
    : settings_(std::move(settings)), name_(UniqueConnectionName(settings_.alias)) {
    OpenDatabase(settings_, name_);
}

AliasConnection::~AliasConnection() {
    CloseDatabase(name_);
}

QSqlDatabase AliasConnection::Database() const {
    return QSqlDatabase::database(Q(name_), false);
}

std::string AliasConnection::ErrorText(const QSqlError& error) const {
    return wexo::ErrorText(error, settings_);
}

std::unique_ptr<TableCursor> OpenIntegrationTable(const ConnectionSettings& settings) {
    if (settings.driver == kParadoxDriver) {
        return std::make_unique<ParadoxTableCursor>(settings.database);
    }
    return std::make_unique<SqlTableCursor>(settings);
}

ErpReceivables::ErpReceivables(ConnectionSettings settings)
    : settings_(std::move(settings)), connection_name_(UniqueConnectionName(settings_.alias)) {}

ErpReceivables::~ErpReceivables() {
    Disconnect();
}

std::optional<ErpReceivables::ConnectFailure> ErpReceivables::Connect() {
    if (update_ != nullptr) {
        if (QSqlDatabase::database(Q(connection_name_), false).isOpen()) return std::nullopt;
        Disconnect();
    }
    bool refused = false;
    try {
        OpenDatabase(settings_, connection_name_, &refused);
    } catch (const std::exception& e) {
        // A server that does not answer may come back; a missing driver or file does not.
        return ConnectFailure{e.what(), refused && settings_.driver != "QSQLITE"};
    }
    if (!PrepareUpdate()) {
        // SQLite reads the table's shape under the same lock as the update.
        const QSqlError error = update_->lastError();
        ConnectFailure failure{ErrorText(error, settings_), Unavailable(error)};
        Disconnect();
        return failure;
    }
    return std::nullopt;
}

bool ErpReceivables::PrepareUpdate() {
    update_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(Q(connection_name_), false));
    // The texts reach the server only as bound values, never inside the statement.
    return update_->prepare(
        QStringLiteral("update CTARECEB set NOSSO_NRO =:NossoNumero, "
                       "COMPH_CX=:Comp where DOCUMENTO =:Documento and "
                       "VENCTO=:Venc"));
}

void ErpReceivables::Disconnect() {
    update_.reset();
    group_update_.reset();
    group_update_size_ = 0;
    CloseDatabase(connection_name_);
}

std::variant<long long, std::string> ErpReceivables::Execute(const WriteBack& write_back) {
    const auto ymd = write_back.vencimento.Ymd();
    update_->bindValue(QStringLiteral(":NossoNumero"), Q(write_back.nosso_numero));
    update_->bindValue(QStringLiteral(":Comp"), Q(write_back.nosso_numero));
    update_->bindValue(QStringLiteral(":Documento"), Q(write_back.documento));
    update_->bindValue(QStringLiteral(":Venc"),
                       QDate(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                             static_cast<int>(unsigned(ymd.day()))));
    if (!update_->exec()) return ErrorText(update_->lastError(), settings_);
    const long long rows = update_->numRowsAffected();
    // Without the count nobody can say the nosso número reached exactly one title.
    if (rows < 0)
        return std::string("o banco de dados não informou quantas linhas foram alteradas");
    return rows;
}

bool ErpReceivables::Unavailable(const QSqlError& error) const {
    return DatabaseUnavailable(settings_.driver, error) ||
           !QSqlDatabase::database(Q(connection_name_), false).isOpen();
}

bool ErpReceivables::ConnectionLost() const {
    return update_ == nullptr || update_->lastError().type() == QSqlError::ConnectionError ||
           !QSqlDatabase::database(Q(connection_name_), false).isOpen();
}

ErpReceivables::GroupAttempt ErpReceivables::CommitGroup(const std::vector<WriteBack>& group) {
    using Result = GroupAttempt::Result;
    if (const auto failure = Connect()) {
        return {failure->unavailable ? Result::kUnavailable : Result::kFailed, {}, failure->reason};
    }
    QSqlDatabase db = QSqlDatabase::database(Q(connection_name_), false);
    GroupAttempt attempt;
    attempt.rows.reserve(group.size());
    QSqlError error;
    bool ok = db.transaction();
    if (!ok) error = db.lastError();
    ok = ok && ExecuteGroup(group, attempt.rows, error);
    // A row matched by several updates is undone, and replayed so that only it stays unstored.
    ok = ok && std::all_of(attempt.rows.begin(), attempt.rows.end(),
                           [](long long rows) { return rows <= 1; });
    if (ok && !(ok = db.commit())) error = db.lastError();
    if (ok) return attempt;
    db.rollback();
    const bool unavailable = Unavailable(error);
    const std::string reason = ErrorText(error, settings_);
    // The group's statement belonged to its rolled-back transaction: what comes next starts on
    // a fresh connection.
    Disconnect();
    if (unavailable) return {Result::kUnavailable, {}, reason};
    return {Result::kRefused, {}, ""};
}

bool ErpReceivables::ExecuteGroup(const std::vector<WriteBack>& group, std::vector<long long>& rows,
                                  QSqlError& error) {
    if (settings_.driver == "QPSQL") return ExecuteGroupAtOnce(group, rows, error);
    // Firebird binds a statement to the transaction it was prepared in: one prepared before
    // the group's transaction would commit its first row alone, and one kept past the
    // transaction's end fails with an invalid transaction handle. So the update is prepared
    // anew inside each group's transaction.
    if (!PrepareUpdate()) {
        error = update_->lastError();
        return false;
    }
    for (const WriteBack& write_back : group) {
        const auto result = Execute(write_back);
        if (std::holds_alternative<std::string>(result)) {
            error = update_->lastError();
            return false;
        }
        rows.push_back(std::get<long long>(result));
        if (rows.back() > 1) return true;  // the caller undoes the group
    }
    return true;
}

bool ErpReceivables::ExecuteGroupAtOnce(const std::vector<WriteBack>& group,
                                        std::vector<long long>& rows, QSqlError& error) {
    // Groups mostly have the same size, so the statement is prepared once per size and kept.
    if (group_update_ == nullptr || group_update_size_ != group.size()) {
        group_update_size_ = 0;
        group_update_ =
            std::make_unique<QSqlQuery>(QSqlDatabase::database(Q(connection_name_), false));
        group_update_->setForwardOnly(true);
        // The same update as one write-back's, joined to the group's values: each row it
        // changes returns the place of its write-back. The values are bound, as texts and a
        // date.
        QString sql = QStringLiteral(
            "update CTARECEB set NOSSO_NRO = v.nosso, COMPH_CX = v.nosso from (values ");
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0) sql += QStringLiteral(", ");
            sql += QStringLiteral(
                "(cast(? as integer), cast(? as text), cast(? as text), cast(? as date))");
        }
        sql += QStringLiteral(
            ") as v(place, nosso, documento, vencimento) where CTARECEB.DOCUMENTO = v.documento "
            "and CTARECEB.VENCTO = v.vencimento returning v.place");
        if (!group_update_->prepare(sql)) {
            error = group_update_->lastError();
            return false;
        }
        group_update_size_ = group.size();
    }
    QSqlQuery& update = *group_update_;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const auto ymd = group[i].vencimento.Ymd();
        update.bindValue(static_cast<int>(4 * i), static_cast<int>(i));
        update.bindValue(static_cast<int>(4 * i + 1), Q(group[i].nosso_numero));
        update.bindValue(static_cast<int>(4 * i + 2), Q(group[i].documento));
        update.bindValue(static_cast<int>(4 * i + 3), QDate(static_cast<int>(ymd.year()),
                                                            static_cast<int>(unsigned(ymd.month())),
                                                            static_cast<int>(unsigned(ymd.day()))));
    }
    if (!update.exec()) {
        error = update.lastError();
        return false;
    }
    rows.assign(group.size(), 0);
    while (update.next()) {
        const long long place = update.value(0).toLongLong();
        if (place >= 0 && place < static_cast<long long>(rows.size())) ++rows[place];
    }
    if (update.lastError().isValid()) {
        error = update.lastError();
        return false;
    }
    update.finish();
    return true;
}

ErpReceivables::GroupAttempt ErpReceivables::CommitGroupOrRetry(
    const std::vector<WriteBack>& group) {
    GroupAttempt attempt = CommitGroup(group);
    if (attempt.result != GroupAttempt::Result::kUnavailable) return attempt;
    // A lock the ERP holds for a moment, or a server restarting, is waited out once; a lock
    // that lasts is not waited for row after row.
    if (wait) {
        wait(kRetryDelay);
    } else {
        std::this_thread::sleep_for(kRetryDelay);
    }
    return CommitGroup(group);
}

WriteBackOutcome ErpReceivables::StoreAlone(WriteBack write_back, bool& unavailable) {
    WriteBackOutcome outcome{std::move(write_back), WriteBackOutcome::Result::kFailed, 0, ""};
    unavailable = false;
    if (const auto failure = Connect()) {
        outcome.error = failure->reason;
        unavailable = failure->unavailable;
        return outcome;
    }
    try {
        QSqlDatabase db = QSqlDatabase::database(Q(connection_name_), false);
        if (!db.transaction() || !PrepareUpdate()) {
            const QSqlError error = update_ != nullptr && update_->lastError().isValid()
                                        ? update_->lastError()
                                        : db.lastError();
            outcome.error = ErrorText(error, settings_);
            unavailable = Unavailable(error);
            db.rollback();
            Disconnect();
            return outcome;
        }
        const auto result = Execute(outcome.write_back);
        if (const auto* error = std::get_if<std::string>(&result)) {
            outcome.error = *error;
            unavailable = Unavailable(update_->lastError());
            db.rollback();
            // A dropped server connection is reopened for the next statement.
            if (ConnectionLost()) Disconnect();
            return outcome;
        }
        outcome.rows = std::get<long long>(result);
        if (outcome.rows > 1) {
            db.rollback();
            outcome.result = WriteBackOutcome::Result::kAmbiguous;
            return outcome;
        }
        if (!db.commit()) {
            outcome.error = ErrorText(db.lastError(), settings_);
            unavailable = Unavailable(db.lastError());
            db.rollback();
            return outcome;
        }
        outcome.result = outcome.rows == 1 ? WriteBackOutcome::Result::kStored
                                           : WriteBackOutcome::Result::kNoMatch;
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    return outcome;
}

std::vector<WriteBackOutcome> ErpReceivables::NotStored(std::vector<WriteBack> group,
                                                        const std::string& reason) {
    std::vector<WriteBackOutcome> outcomes;
    outcomes.reserve(group.size());
    for (WriteBack& write_back : group)
        outcomes.push_back({std::move(write_back), WriteBackOutcome::Result::kFailed, 0, reason});
    return outcomes;
}

std::vector<WriteBackOutcome> ErpReceivables::Store(WriteBack write_back) {
    if (queued_.empty()) first_queued_ = std::chrono::steady_clock::now();
    queued_.push_back(std::move(write_back));
    if (queued_.size() >= kGroupSize ||
        std::chrono::steady_clock::now() - first_queued_ >= kGroupDelay) {
        return Flush();
    }
    return {};
}

std::vector<WriteBackOutcome> ErpReceivables::Flush() {
    std::vector<WriteBack> group;
    group.swap(queued_);
    if (group.empty()) return {};
    if (!given_up_.empty()) return NotStored(std::move(group), batch_text::ErpGivenUp(given_up_));
    GroupAttempt attempt = CommitGroupOrRetry(group);
    if (attempt.result == GroupAttempt::Result::kUnavailable) {
        given_up_ = attempt.error;
        return NotStored(std::move(group), attempt.error);
    }
    if (attempt.result == GroupAttempt::Result::kFailed) {
        return NotStored(std::move(group), attempt.error);
    }
    std::vector<WriteBackOutcome> outcomes;
    outcomes.reserve(group.size());
    if (attempt.result == GroupAttempt::Result::kCommitted) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            const long long rows = attempt.rows[i];
            const auto result =
                rows == 1 ? WriteBackOutcome::Result::kStored : WriteBackOutcome::Result::kNoMatch;
            outcomes.push_back({std::move(group[i]), result, rows, ""});
        }
        return outcomes;
    }
    // A row was refused: each is replayed alone, so that it fails alone. A database that is
    // lost meanwhile is given up at once.
    for (WriteBack& write_back : group) {
        if (!given_up_.empty()) {
            outcomes.push_back({std::move(write_back), WriteBackOutcome::Result::kFailed, 0,
                                batch_text::ErpGivenUp(given_up_)});
            continue;
        }
        bool unavailable = false;
        outcomes.push_back(StoreAlone(std::move(write_back), unavailable));
        if (unavailable) given_up_ = outcomes.back().error;
    }
    return outcomes;
}

}  // namespace wexo
