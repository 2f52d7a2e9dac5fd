/*
 * Takes a bank's return file from disk to rows in the integration database, then tells the person
 * the outcome and turns it into an exit status. RunReturnImport loads both aliases, hands them to
 * ImportReturnFile and passes the result to ReportReturnImport; failures below it travel as
 * exceptions and become the error box. The import parses and hashes the file, asks the integration
 * database whether that hash is present, looks up titles in the ERP and only then writes. Entries
 * and their matches are parallel lists joined by index, which both the insert and the report rely
 * on.
 */
#include "batch/return_import.hpp"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <map>
#include <utility>

#include "batch/batch_run.hpp"
#include "batch/data_access.hpp"
#include "batch/messages.hpp"
#include "batch/user_interface.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace text = batch_text;

// As a run whose write-backs failed: the work is done, and someone must look at the warnings.
constexpr int kExitWithWarnings = 3;

// The length is passed explicitly, so the conversion does not stop at a zero byte inside the text.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The table as the ERP reads it; the widths hold the longest texts the readers give. No CHAR
// columns: Firebird pads them to four bytes a character in a UTF8 connection.
constexpr const char* kCreateTable =
    "create table WEXO_RETORNO ("
    "ARQUIVO VARCHAR(255) not null, "
    "ARQUIVO_SHA256 VARCHAR(64) not null, "
    "LINHA INTEGER not null, "
    "BANCO VARCHAR(3) not null, "
    "NOSSO_NRO VARCHAR(30) not null, "
    "NOSSO_NRO_BANCO VARCHAR(30) not null, "
    "USO_EMPRESA VARCHAR(25) not null, "
    "SEU_NUMERO VARCHAR(25) not null, "
    "DOCUMENTO VARCHAR(40), "
    "VENCTO DATE, "
    "OCORRENCIA VARCHAR(2) not null, "
    "OCORRENCIA_TEXTO VARCHAR(120) not null, "
    "CATEGORIA VARCHAR(20) not null, "
    "MOTIVOS VARCHAR(1000) not null, "
    "DATA_OCORRENCIA DATE, "
    "VENCIMENTO DATE, "
    "DATA_CREDITO DATE, "
    "VALOR_TITULO_CENTAVOS BIGINT not null, "
    "VALOR_PAGO_CENTAVOS BIGINT not null, "
    "VALOR_CREDITADO_CENTAVOS BIGINT, "
    "JUROS_MULTA_CENTAVOS BIGINT not null, "
    "DESCONTO_CENTAVOS BIGINT not null, "
    "ABATIMENTO_CENTAVOS BIGINT not null, "
    "IOF_CENTAVOS BIGINT not null, "
    "TARIFA_CENTAVOS BIGINT not null, "
    "IMPORTADO_EM TIMESTAMP not null, "
    "primary key (ARQUIVO_SHA256, LINHA))";

// The 26 placeholders are positional: InsertRows must bind its values in exactly this column
// order. A column added or moved here needs the same change in the table definition and in the
// bind calls.
constexpr const char* kInsertRow =
    "insert into WEXO_RETORNO (ARQUIVO, ARQUIVO_SHA256, LINHA, BANCO, NOSSO_NRO, "
    "NOSSO_NRO_BANCO, USO_EMPRESA, SEU_NUMERO, DOCUMENTO, VENCTO, OCORRENCIA, OCORRENCIA_TEXTO, "
    "CATEGORIA, MOTIVOS, DATA_OCORRENCIA, VENCIMENTO, DATA_CREDITO, VALOR_TITULO_CENTAVOS, "
    "VALOR_PAGO_CENTAVOS, VALOR_CREDITADO_CENTAVOS, JUROS_MULTA_CENTAVOS, DESCONTO_CENTAVOS, "
    "ABATIMENTO_CENTAVOS, IOF_CENTAVOS, TARIFA_CENTAVOS, IMPORTADO_EM) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A null date becomes a null that still carries the date type, so the column receives NULL rather
// than an invalid date.
QVariant DateValue(Date date) {
    if (date.IsNull()) return QVariant(QMetaType::fromType<QDate>());
    const auto ymd = date.Ymd();
    return QDate(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                 static_cast<int>(unsigned(ymd.day())));
}

QVariant CentsValue(Money value) {
    return QVariant(static_cast<qlonglong>(value.Cents()));
}

// Keeps whole seconds only; the time is built from hour, minute and second.
QVariant TimestampValue(const DateTime& at) {
    const QDate date = DateValue(at.date()).toDate();
    return QDateTime(date, QTime(at.Hour(), at.Minute(), at.Second()));
}

// "08 Nosso número inválido; 16 Data de vencimento inválida".
std::string ReasonsText(const std::vector<ReturnReason>& reasons) {
    // This local hides the namespace alias of the same name, so message functions cannot be
    // reached through it here.
    std::string text;
    for (const ReturnReason& r : reasons) {
        if (!text.empty()) text += "; ";
        // A reason without a description leaves its bare code: codes 08 (no text) and 16 (text
        // "X") give "08; 16 X".
        text += r.text.empty() ? r.code : r.code + " " + r.text;
    }
    return text;
}

// The comparison ignores case because databases fold unquoted names differently: Firebird reports
// them in upper case, PostgreSQL in lower case.
bool HasTable(const QSqlDatabase& db, const QString& name) {
    const QStringList tables = db.tables(QSql::Tables);
    return std::any_of(tables.begin(), tables.end(), [&](const QString& table) {
        return table.compare(name, Qt::CaseInsensitive) == 0;
    });
}

[[noreturn]] void Refuse(const AliasConnection& connection, const QSqlError& error) {
    throw Error(connection.ErrorText(error));
}

// The rows the table holds for the file; 0 when there is no table yet.
long long RowsOfFile(const AliasConnection& integration, const std::string& sha256) {
    QSqlDatabase db = integration.Database();
    // Must come before the select, which would fail on a missing table and make the first import
    // impossible.
    if (!HasTable(db, QString::fromLatin1(text::kReturnTable))) return 0;
    QSqlQuery query(db);
    if (!query.prepare(
            QStringLiteral("select count(*) from WEXO_RETORNO where ARQUIVO_SHA256 = ?"))) {
        Refuse(integration, query.lastError());
    }
    query.addBindValue(Q(sha256));
    // A count always yields one row, so finding none is treated as a failure just like a refused
    // statement.
    if (!query.exec() || !query.next()) Refuse(integration, query.lastError());
    return query.value(0).toLongLong();
}

// The CTARECEB row of each entry's nosso número, looked up once per nosso número.
std::vector<ReceivableMatch> MatchReceivables(const ReturnFile& file,
                                              const ConnectionSettings& erp_settings) {
    // Declared before the query so that the query is destroyed first, while its connection still
    // exists.
    const AliasConnection erp(erp_settings);
    QSqlQuery query(erp.Database());
    // Rows are read once from first to last, so the driver need not cache them; this has to be set
    // before the query is executed.
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("select DOCUMENTO, VENCTO from CTARECEB where NOSSO_NRO = ?"))) {
        Refuse(erp, query.lastError());
    }
    std::map<std::string, ReceivableMatch> seen;
    std::vector<ReceivableMatch> matches;
    matches.reserve(file.entries.size());
    for (const ReturnEntry& entry : file.entries) {
        // The first sight of a number inserts a match with zero rows and sets added; later entries
        // with the same number reuse the stored result. Three entries sharing one number cost one
        // query.
        auto [known, added] = seen.try_emplace(entry.nosso_numero);
        // An entry without a nosso número (some tariff entries) belongs to no title.
        if (added && !entry.nosso_numero.empty()) {
            query.addBindValue(Q(entry.nosso_numero));
            if (!query.exec()) Refuse(erp, query.lastError());
            ReceivableMatch& match = known->second;
            while (query.next()) {
                // Only the first row's values are read, but the loop keeps counting because the
                // report gives the number of rows found.
                if (++match.rows > 1) continue;
                match.documento = query.value(0).toString().toUtf8().toStdString();
                const QDate vencto = query.value(1).toDate();
                if (const auto date =
                        Date::TryFromYmd(vencto.year(), vencto.month(), vencto.day())) {
                    match.vencto = *date;
                }
            }
            // next() returns false both at the end and on a failed fetch. Without this check, a
            // broken read would pass for a title that was not found.
            if (query.lastError().isValid()) Refuse(erp, query.lastError());
            // With two or more rows no title can be chosen, so the first row's values are dropped
            // and the count stays: two rows end as {2, "", null date}.
            if (match.rows != 1) match = ReceivableMatch{match.rows, "", Date()};
        }
        // Runs for every entry, including those with an empty number, to keep matches[i] belonging
        // to entries[i].
        matches.push_back(known->second);
    }
    return matches;
}

// Needs import.matches filled with one element per entry. Table creation stands outside the
// transaction, so a later failure leaves the new table in place but without this file's rows.
void InsertRows(const AliasConnection& integration, const ReturnImport& import,
                const DateTime& now) {
    QSqlDatabase db = integration.Database();
    // Some databases (Firebird) use a table only once the transaction that created it ended:
    // the table is created on its own, before the file's transaction.
    if (!HasTable(db, QString::fromLatin1(text::kReturnTable))) {
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(kCreateTable)))
            Refuse(integration, create.lastError());
    }
    if (!db.transaction()) Refuse(integration, db.lastError());
    QSqlQuery insert(db);
    // The message is built before the rollback, and the rollback's own result is ignored, so the
    // caller sees the error that stopped the import.
    const auto fail = [&](const QSqlError& error) {
        const std::string reason = integration.ErrorText(error);
        db.rollback();
        throw Error(reason);
    };
    if (!insert.prepare(QString::fromLatin1(kInsertRow))) fail(insert.lastError());
    const ReturnFile& file = import.file;
    // The header's bank number is padded to three digits: 1 is stored as "001".
    const QString bank = Q(ZeroPadInt(3, file.header.bank));
    // Taken once, so all rows of one import carry the same time.
    const QVariant imported_at = TimestampValue(now);
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const ReturnEntry& e = file.entries[i];
        const ReceivableMatch& match = import.matches[i];
        const bool matched = match.rows == 1;
        insert.addBindValue(Q(import.file_name));
        insert.addBindValue(Q(import.sha256));
        insert.addBindValue(e.line);
        insert.addBindValue(bank);
        insert.addBindValue(Q(e.nosso_numero));
        insert.addBindValue(Q(e.bank_nosso_numero));
        insert.addBindValue(Q(e.company_use));
        insert.addBindValue(Q(e.document_number));
        // NULL marks an entry without a single matching title, which keeps it distinct from a
        // title whose DOCUMENTO is blank.
        insert.addBindValue(matched ? QVariant(Q(match.documento))
                                    : QVariant(QMetaType::fromType<QString>()));
        insert.addBindValue(DateValue(matched ? match.vencto : Date()));
        insert.addBindValue(Q(e.occurrence));
        insert.addBindValue(Q(e.occurrence_text));
        insert.addBindValue(Q(std::string(CategoryText(e.category))));
        insert.addBindValue(Q(ReasonsText(e.reasons)));
        insert.addBindValue(DateValue(e.occurrence_date));
        insert.addBindValue(DateValue(e.due_date));
        insert.addBindValue(DateValue(e.credit_date));
        insert.addBindValue(CentsValue(e.title_value));
        insert.addBindValue(CentsValue(e.amount_paid));
        // An amount the file does not give is stored as NULL, not as 0, which would read as
        // nothing credited.
        insert.addBindValue(e.amount_credited ? CentsValue(*e.amount_credited)
                                              : QVariant(QMetaType::fromType<qlonglong>()));
        insert.addBindValue(CentsValue(e.interest_and_fine));
        insert.addBindValue(CentsValue(e.discount));
        insert.addBindValue(CentsValue(e.rebate));
        insert.addBindValue(CentsValue(e.iof));
        insert.addBindValue(CentsValue(e.tariff));
        insert.addBindValue(imported_at);
        // The primary key also acts here: two entries with the same line, or another import of the
        // same file that committed after the earlier count, make the insert fail and undo the
        // whole file. Executing also restarts positional binding for the next entry.
        if (!insert.exec()) fail(insert.lastError());
    }
    if (!db.commit()) fail(db.lastError());
}

}  // namespace

ReturnImport ImportReturnFile(const std::string& path, const ConnectionSettings& integration,
                              const ConnectionSettings& erp, const Clock& clock) {
    // Parsing and hashing use the same bytes in memory, so the hash describes exactly what was
    // imported even if the file on disk changes meanwhile.
    const std::string bytes = LoadReturnFileBytes(path);
    ReturnImport import;
    import.file = ReadReturnFile(bytes);
    import.file_name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toStdString();
    import.sha256 =
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    // Opened only after the file has been parsed, so an unreadable file fails without touching a
    // database.
    const AliasConnection connection(integration);
    import.rows_before = RowsOfFile(connection, import.sha256);
    // Leaves before the ERP is opened: a repeated file needs only the integration database.
    if (import.rows_before > 0) {
        import.already_imported = true;
        return import;
    }
    import.matches = MatchReceivables(import.file, erp);
    InsertRows(connection, import, clock.Now());
    return import;
}

int ReportReturnImport(const ReturnImport& import, UserInterface& ui) {
    // Has to return here: matches is empty in this case, and the loop over entries below indexes
    // it.
    if (import.already_imported) {
        ui.Information(text::ReturnAlreadyImported(import.file_name, import.sha256,
                                                   static_cast<std::size_t>(import.rows_before)));
        return kExitSuccess;
    }
    const ReturnFile& file = import.file;
    std::map<ReturnCategory, std::size_t> per_category;
    Money paid;
    Money credited;
    for (const ReturnEntry& e : file.entries) {
        ++per_category[e.category];
        AddTo(paid, e.amount_paid);
        // Entries without a credited amount are left out of this sum, so the credited total may
        // cover fewer entries than the paid one.
        if (e.amount_credited) AddTo(credited, *e.amount_credited);
    }
    std::vector<std::pair<std::string, std::size_t>> counts;
    for (const auto& [category, count] : per_category)
        counts.emplace_back(std::string(CategoryText(category)), count);
    const std::vector<std::string> lines = {
        text::ReturnImported(import.file_name, file.entries.size()),
        text::ReturnCategories(counts),
        text::ReturnTotals(paid.FormatCurrency(), credited.FormatCurrency()),
    };
    if (ui.Headless()) {
        for (const std::string& line : lines)
            ui.Information(line);
    } else {
        ui.Information(lines[0] + "\r" + lines[1] + "\r" + lines[2]);
    }

    // The file's problems and the entries without a title, in the order of the file.
    std::vector<std::pair<int, std::string>> warnings;
    for (const ReturnProblem& p : file.problems)
        warnings.emplace_back(p.line,
                              text::ReturnProblem(static_cast<std::size_t>(p.line), p.message));
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const ReturnEntry& e = file.entries[i];
        if (import.matches[i].rows == 1) continue;
        warnings.emplace_back(
            e.line, text::ReturnUnmatched(static_cast<std::size_t>(e.line), e.nosso_numero,
                                          import.matches[i].rows));
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (const auto& [line, warning] : warnings) {
        ui.Warning(warning);
        texts.push_back(warning);
    }
    if (texts.empty()) return kExitSuccess;
    ui.WarningBox(text::ReturnWarningsBox(texts));
    return kExitWithWarnings;
}

// Both aliases are resolved before the file is read, so a configuration error is reported first.
// The error box names the file without its folder.
int RunReturnImport(const std::string& path, const std::string& config_file,
                    const std::string& program_folder, const Clock& clock, UserInterface& ui) {
    try {
        const ConnectionSettings integration =
            LoadAlias(kIntegrationAlias, config_file, program_folder);
        const ConnectionSettings erp = LoadAlias(kErpAlias, config_file, program_folder);
        return ReportReturnImport(ImportReturnFile(path, integration, erp, clock), ui);
    } catch (const std::exception& e) {
        const std::string name =
            QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName().toStdString();
        ui.ShowError(std::string(text::kErrorBox) + "\r\r" +
                     text::ReturnNotImported(name, e.what()));
        return kExitFailure;
    }
}

}  // namespace wexo
