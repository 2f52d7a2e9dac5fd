/*
 * Runs the batch program as a child process for the tests, prepares its input and reads back its
 * results. A test fills a SQLite file through CreateDatabase and starts the program with RunBatch
 * or a variant, which all end in RunBatchProcess with a fixed clock. It then reads the tables, the
 * remittance, the PDF text and the output lines as UTF-8 strings. Left and Right build expected
 * fields and count characters, not bytes. The database functions that take a file call
 * EnsureApplication themselves; those that take an open connection leave that to the caller.
 */
#include "batch_support.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wexo::test {
namespace {

// Q and U convert between the tests' UTF-8 strings and QString, so accents survive both ways. Q
// reads up to the first zero byte.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.c_str());
}
std::string U(const QString& s) {
    return s.toUtf8().toStdString();
}

// FillDatabase replaces the words REAL and TEXT wherever they occur here with the type names it is
// given, so no column name may contain either word. Columns that a Row leaves out stay null.
const char* kColumns[] = {
    "SEQUENCIA REAL",           "BANCO VARCHAR(3)",
    "AGENCIA VARCHAR(20)",      "DIGITO_AGENCIA VARCHAR(1)",
    "NUMERO_CONTA VARCHAR(20)", "DIGITO_CONTA VARCHAR(1)",
    "DOCUMENTO VARCHAR(20)",    "CARTEIRA VARCHAR(10)",
    "CONVENIO VARCHAR(10)",     "NOSSO_NRO VARCHAR(20)",
    "INSTRUCOES TEXT",          "VALOR REAL",
    "NOME_SACADO VARCHAR(40)",  "CPF_CNPJ VARCHAR(20)",
    "ENDERECO VARCHAR(40)",     "BAIRRO VARCHAR(20)",
    "CIDADE VARCHAR(30)",       "UF VARCHAR(2)",
    "CEP VARCHAR(20)",          "EMAIL VARCHAR(20)",
    "VALOR_MORA REAL",          "VALOR_DESCONTO REAL",
    "TIPO VARCHAR(1)",          "NOME_EMPRESA VARCHAR(40)",
    "F_J VARCHAR(1)",           "CNPJ_EMPRESA VARCHAR(20)",
    "VENCIMENTO DATE",          "DATA_NOTA DATE",
    "DT_PROTESTO DATE",         "GERAR_CARNE VARCHAR(1)",
    "NUM_PARCELAS INTEGER",     "VALOR_MULTA REAL",
    "NUM_ARQUIVO INTEGER",
};

// QSqlQuery reports failure only through its return value; throwing ends a test with a broken
// setup at once and puts the statement in the message.
void Exec(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql)) throw std::runtime_error(U(q.lastError().text()) + " in " + U(sql));
}

}  // namespace

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static and outlast this call.
    static int argc = 1;
    static char name[] = "batch_tests";
    static char* argv[] = {name, nullptr};
    // Must come before the constructor, which picks the platform plugin; offscreen works without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);  // lives for the whole test program
}

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the XXXXXX, so it needs a modifiable buffer, and path_
    // is set only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "wexo-batch-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload does not throw on a failed deletion; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// A complete title that tests change field by field. Its values have the form of the table, not of
// the records: agency 3064 appears there as 03064 and account 12345 as 000000012345. The constants
// in the expected segments rely on these values, so a change here calls for one there.
Row BancoDoBrasilRow(int sequencia, const std::string& documento, const std::string& nosso) {
    return Row{
        {"SEQUENCIA", sequencia},
        {"BANCO", "001"},
        {"AGENCIA", "3064"},
        {"DIGITO_AGENCIA", "8"},
        {"NUMERO_CONTA", "12345"},
        {"DIGITO_CONTA", "6"},
        {"DOCUMENTO", Q(documento)},
        {"CARTEIRA", "17"},
        {"CONVENIO", "2345678"},
        {"NOSSO_NRO", Q(nosso)},
        {"INSTRUCOES", "Não receber após 30 dias"},
        {"VALOR", 1250.0},
        {"NOME_SACADO", Q("José Antônio Gonçalves")},
        {"CPF_CNPJ", "123.456.789-09"},
        {"ENDERECO", "Rua Marechal Deodoro, 412"},
        {"BAIRRO", "Centro"},
        {"CIDADE", Q("Tatuí")},
        {"UF", "SP"},
        {"CEP", "18270-000"},
        {"EMAIL", "jose@exemplo.com.br"},
        {"VALOR_MORA", 2.0},
        {"VALOR_DESCONTO", 0.0},
        {"TIPO", "R"},
        {"NOME_EMPRESA", Q("Distribuidora Ipê Amarelo Ltda")},
        {"F_J", "J"},
        {"CNPJ_EMPRESA", "11.222.333/0001-81"},
        {"VENCIMENTO", "2027-01-15"},
        {"DATA_NOTA", "2026-12-15"},
        {"DT_PROTESTO", QVariant()},
        {"GERAR_CARNE", "N"},
        {"NUM_PARCELAS", 0},
        {"VALOR_MULTA", 2.0},
        {"NUM_ARQUIVO", 12},
    };
}

// Gives each title one CTARECEB row to match, with both number columns empty. Two equal titles
// give two equal rows, which the program treats as ambiguous.
std::vector<ErpRow> ErpRowsFor(const std::vector<Row>& rows) {
    std::vector<ErpRow> out;
    for (const Row& row : rows) {
        const QVariant vencimento = row.at("VENCIMENTO");
        // VENCTO is declared not null, so a title without a due date cannot have a row.
        if (vencimento.isNull()) continue;
        out.push_back({U(row.at("DOCUMENTO").toString()), U(vencimento.toString()), "", ""});
    }
    return out;
}

// Creates both tables, so the database must not have them yet. Transactions are left to the
// caller, and a failed statement throws.
void FillDatabase(QSqlDatabase& db, const std::vector<Row>& rows, const std::vector<ErpRow>& erp,
                  const QString& real_type, const QString& text_type) {
    QSqlQuery q(db);
    QStringList columns;
    for (const char* c : kColumns)
        columns << QString::fromLatin1(c).replace("REAL", real_type).replace("TEXT", text_type);
    Exec(q, "create table zirovuzudadadavizWEXO (" + columns.join(", ") + ")");
    Exec(q, QStringLiteral("create table CTARECEB (DOCUMENTO VARCHAR(40) not null, VENCTO "
                           "DATE not null, NOSSO_NRO VARCHAR(20), COMPH_CX VARCHAR(20))"));
    QStringList prepared_for;  // the columns of the insert prepared last
    for (const Row& row : rows) {
        // Names and marks come from iterating over the same Row as the values bound below, so the
        // n-th mark receives the value of the n-th name.
        QStringList names, marks;
        for (const auto& [column, value] : row) {
            names << Q(column);
            marks << "?";
        }
        // Preparing once per column list keeps a table of 50,000 rows quick to build.
        if (names != prepared_for &&
            !q.prepare("insert into zirovuzudadadavizWEXO (" + names.join(", ") + ") values (" +
                       marks.join(", ") + ")")) {
            throw std::runtime_error(U(q.lastError().text()));
        }
        prepared_for = names;
        for (const auto& [column, value] : row)
            q.addBindValue(value);
        if (!q.exec()) throw std::runtime_error(U(q.lastError().text()));
    }
    for (const ErpRow& r : erp) {
        q.prepare(QStringLiteral("insert into CTARECEB values (?, ?, ?, ?)"));
        q.addBindValue(Q(r.documento));
        // Bound as a date, so the stored value never carries a time of day; a test that needs one
        // sets it with its own update.
        q.addBindValue(QDate::fromString(Q(r.vencto), Qt::ISODate));
        // Empty text stands for null, so two empty strings describe a title without a number yet,
        // which ReadErp shows as (null).
        q.addBindValue(r.nosso_nro.empty() ? QVariant() : QVariant(Q(r.nosso_nro)));
        q.addBindValue(r.comph_cx.empty() ? QVariant() : QVariant(Q(r.comph_cx)));
        if (!q.exec()) throw std::runtime_error(U(q.lastError().text()));
    }
}

std::vector<ErpRow> ReadErp(QSqlDatabase& db) {
    std::vector<ErpRow> out;
    QSqlQuery q(db);
    // Sorted so that expected lists do not depend on the order of insertion.
    Exec(q, QStringLiteral("select DOCUMENTO, VENCTO, NOSSO_NRO, COMPH_CX from CTARECEB "
                           "order by DOCUMENTO, VENCTO"));
    auto text = [&](int i) {
        // The text (null) keeps a null apart from an empty string. A driver that returns a real
        // date is brought to the form 2027-01-15; text is passed on unchanged, so a stored time of
        // day stays visible.
        const QVariant v = q.value(i);
        if (v.isNull()) return std::string("(null)");
        return U(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
    };
    while (q.next())
        out.push_back({text(0), text(1), text(2), text(3)});
    return out;
}

void CreateDatabase(const std::string& file, const std::vector<Row>& rows,
                    const std::vector<ErpRow>& erp) {
    EnsureApplication();
    // The path is part of the connection name, so databases in different folders get different
    // connections.
    const QString name = QStringLiteral("test-create-") + Q(file);
    {
        // The inner block destroys db before removeDatabase, which otherwise warns that the
        // connection is still in use. The query inside FillDatabase has already ended with that
        // call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Q(file));
        if (!db.open()) throw std::runtime_error("cannot create " + file);
        // One transaction: a disk flush per inserted row makes large tables slow to build.
        db.transaction();
        FillDatabase(db, rows, erp, QStringLiteral("REAL"));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Uses a connection of its own and so sees only what the program has committed. SQLite creates a
// missing file on opening, so that case fails in the select, for want of the table.
std::vector<ErpRow> ReadErp(const std::string& file) {
    EnsureApplication();
    std::vector<ErpRow> out;
    const QString name = QStringLiteral("test-read-") + Q(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Q(file));
        if (!db.open()) throw std::runtime_error("cannot open " + file);
        out = ReadErp(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Returns the columns as the table has them, so expected rows must list them in table order.
TableRows ReadReturnTable(QSqlDatabase& db) {
    TableRows rows;
    QSqlQuery q(db);
    Exec(q, QStringLiteral("select * from WEXO_RETORNO order by ARQUIVO, LINHA"));
    while (q.next()) {
        const QSqlRecord record = q.record();
        std::vector<std::string> row;
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                row.push_back("(null)");
            } else if (record.fieldName(i).compare("IMPORTADO_EM", Qt::CaseInsensitive) == 0) {
                // Chosen by column name and not by type, so a driver that returns the moment as
                // text is covered too. ISODate writes it without milliseconds.
                row.push_back(U(v.toDateTime().toString(Qt::ISODate)));
            } else if (v.typeId() == QMetaType::QDate) {
                row.push_back(U(v.toDate().toString(Qt::ISODate)));
            } else {
                row.push_back(U(v.toString()));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TableRows ReadReturnTable(const std::string& file) {
    EnsureApplication();
    TableRows rows;
    const QString name = QStringLiteral("test-return-") + Q(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Q(file));
        if (!db.open()) throw std::runtime_error("cannot open " + file);
        rows = ReadReturnTable(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

namespace {

// How the program's standard output is given to it.
struct Stdout {
    bool closed = false;
    std::string file;  // empty: a pipe the test reads
};

// Does the work behind the RunBatch functions. A negative file_size_limit means no limit. Extra
// options follow the fixed ones, and extra_env is inserted last, so it wins over the inherited
// environment and over QT_QPA_PLATFORM.
RunResult RunBatchProcess(const std::string& folder, const std::vector<std::string>& extra,
                          const std::map<std::string, std::string>& extra_env, long file_size_limit,
                          const Stdout& stdout_to = {}) {
    EnsureApplication();
    QStringList args{"--headless", "--dir", Q(folder), "--now", "2026-12-15T14:07:30"};
    for (const std::string& a : extra)
        args << Q(a);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, value] : extra_env)
        env.insert(Q(name), Q(value));
    process.setProcessEnvironment(env);
    if (file_size_limit >= 0) {
        // Runs in the child between fork and exec, so the limit binds the program and not the
        // tests. Soft and hard limit are equal, so an ordinary process cannot raise it again.
        process.setChildProcessModifier([file_size_limit] {
            const rlimit limit{static_cast<rlim_t>(file_size_limit),
                               static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The default action, which kills: the program must turn the limit into an error.
            signal(SIGXFSZ, SIG_DFL);
        });
    }
    if (stdout_to.closed) {
        // QProcess keeps a single modifier, so this one replaces that of a size limit. The callers
        // here ask for one or the other, not both.
        process.setChildProcessModifier([] { close(STDOUT_FILENO); });
    } else if (!stdout_to.file.empty()) {
        process.setStandardOutputFile(Q(stdout_to.file));
    }
    process.start(QStringLiteral(WEXO_BATCH_PROGRAM), args);
    RunResult r;
    // Also false when the program could not be started, so the text "timed out" covers that case
    // too. status then keeps the initial value of RunResult.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        r.err = "timed out";
        return r;
    }
    // A process ended by a signal has no exit code of its own; -1 keeps it apart from the
    // program's statuses.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
}

}  // namespace

RunResult RunBatch(const std::string& folder, const std::vector<std::string>& extra,
                   const std::map<std::string, std::string>& extra_env) {
    return RunBatchProcess(folder, extra, extra_env, -1);
}

// An empty stdout_file asks for a closed output, and a name sends the output to that file. In both
// cases out stays empty, as there is no pipe to read.
RunResult RunBatchWithStdout(const std::string& folder, const std::string& stdout_file,
                             const std::vector<std::string>& extra) {
    return RunBatchProcess(folder, extra, {}, -1, Stdout{stdout_file.empty(), stdout_file});
}

// The limit applies to each file the program writes, not to their sum.
RunResult RunBatchWithFileSizeLimit(const std::string& folder, long bytes) {
    return RunBatchProcess(folder, {}, {}, bytes);
}

std::string ClosingLine(const std::string& heading, const std::string& file, int titles,
                        const std::string& total) {
    return heading + " Arquivo: " + file + " Títulos: " + std::to_string(titles) +
           " Total: " + total;
}

// A final line break adds no empty line, but an empty line in the middle is kept. A CR before the
// break is dropped, so unlike ReadRemittance this does not tell the two line endings apart.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Leaves out Qt's own QStandardPaths warnings, which depend on the machine's folders, so that
// tests can compare the complete list.
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> out;
    for (const std::string& line : Lines(err)) {
        if (line.rfind("QStandardPaths: ", 0) != 0) out.push_back(line);
    }
    return out;
}

std::vector<std::string> ReadRemittance(const std::string& file) {
    QFile f(Q(file));
    // Opened without the Text flag, which would turn CR LF into a lone LF and hide the endings
    // checked below.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file);
    // Windows-1252 and Latin-1 agree on every character these records hold.
    const std::string text = U(QString::fromLatin1(f.readAll()));
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Marks the test as failed and keeps the rest as the last record; a fatal assertion is
            // not possible in a function that returns a value.
            ADD_FAILURE() << "last line of " << file << " does not end in CR LF";
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::string PdfText(const std::string& file) {
    QProcess process;
    // pdftotext must be on the search path; the dash sends the text to its standard output.
    process.start(QStringLiteral("pdftotext"), {Q(file), QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << file;
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// The alphabet has 32 characters, so the indexes 0 to 31 fit it exactly. The prefix and 24 draws
// make 26 letters and digits, long enough that finding them in an output is no accident.
std::string RandomPassword() {
    std::string out = "pw";
    for (int i = 0; i < 24; ++i) {
        out += "abcdefghijkmnpqrstuvwxyz23456789"[QRandomGenerator::global()->bounded(32)];
    }
    return out;
}

// Hands the password over in the environment, not on the command line, and checks that neither
// password appears in either output. Both must be non-empty: an empty text is found in any string
// and would fail the check.
RunResult RunBatchWithPassword(const std::string& folder, const std::string& password,
                               const std::string& server_password,
                               const std::vector<std::string>& extra) {
    const RunResult r = RunBatch(folder, extra, {{kPasswordVariable, password}});
    for (const std::string& secret : {password, server_password}) {
        EXPECT_EQ(r.out.find(secret), std::string::npos);
        EXPECT_EQ(r.err.find(secret), std::string::npos);
    }
    return r;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces existing content. The temporary stream closes the file at the end of the statement,
// ready for the next reader.
void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Lists names only, subfolders included, and sorts them because directory_iterator has no fixed
// order. The error_code turns a missing folder into an empty list instead of an exception.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Characters of a UTF-8 text.
std::vector<std::string> Chars(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // The first byte gives the length. The í of Tatuí is C3 AD and C3 is at least C0, so n is
        // 2, and the 6 bytes of the word give 5 characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// Both ends count from 1 and are included, so 158 to 163 is six characters. from must be at least
// 1; a text that ends earlier gives a shorter result.
std::string Slice(const std::string& text, int from, int to) {
    const auto chars = Chars(text);
    std::string out;
    for (int i = from; i <= to && i <= static_cast<int>(chars.size()); ++i) {
        out += chars[static_cast<std::size_t>(i - 1)];
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup and uses it to show rows in failure messages.
void PrintTo(const ErpRow& row, std::ostream* os) {
    *os << "{" << row.documento << ", " << row.vencto << ", " << row.nosso_nro << ", "
        << row.comph_cx << "}";
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string Zeros(int n) {
    return std::string(static_cast<std::size_t>(n), '0');
}

// Cuts or pads with blanks to exactly width characters: Tatuí at width 15 gets ten blanks,
// although it has 6 bytes.
std::string Left(const std::string& text, int width) {
    const auto chars = Chars(text);
    std::string out;
    for (int i = 0; i < width; ++i) {
        out += i < static_cast<int>(chars.size()) ? chars[static_cast<std::size_t>(i)] : " ";
    }
    return out;
}

// Fills with zeros on the left, so 7 at width 5 is 00007. A longer text keeps its leftmost
// characters: 123456 becomes 12345.
std::string Right(const std::string& text, int width) {
    const int length = static_cast<int>(Chars(text).size());
    if (length >= width) return Left(text, width);
    return Zeros(width - length) + text;
}

}  // namespace wexo::test
