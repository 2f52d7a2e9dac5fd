// Support for the batch tests: a throw-away program folder, SQLite databases with the
// integration table and CTARECEB, a run of the real program, and the pieces of hand-built
// expected records.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace wexo::test {

// Creates the Qt application object once (offscreen platform) for the whole test program.
void EnsureApplication();

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Column name to value; a null QVariant is a null column.
using Row = std::map<std::string, QVariant>;

// A Banco do Brasil row of Distribuidora Ipê Amarelo for payer José Antônio Gonçalves (CPF
// 123.456.789-09), due 2027-01-15, value 1250,00, nosso número nosso, file number 12, TIPO "R".
Row BancoDoBrasilRow(int sequencia, const std::string& documento, const std::string& nosso);

struct ErpRow {
    std::string documento;
    std::string vencto;  // "yyyy-mm-dd"
    std::string nosso_nro;
    std::string comph_cx;
    bool operator==(const ErpRow&) const = default;
};
void PrintTo(const ErpRow& row, std::ostream* os);
// One CTARECEB row, without a nosso número yet, for each integration row that has a due date.
std::vector<ErpRow> ErpRowsFor(const std::vector<Row>& rows);

// Creates the SQLite file with the integration table holding rows and CTARECEB holding erp
// (either may be empty).
void CreateDatabase(const std::string& file, const std::vector<Row>& rows,
                    const std::vector<ErpRow>& erp);
// CTARECEB ordered by DOCUMENTO and VENCTO; a null column reads as "(null)".
std::vector<ErpRow> ReadErp(const std::string& file);

// The same on an open connection; real_type is the SQL type of the float columns, text_type
// that of the memo column.
void FillDatabase(QSqlDatabase& db, const std::vector<Row>& rows, const std::vector<ErpRow>& erp,
                  const QString& real_type, const QString& text_type = QStringLiteral("TEXT"));
std::vector<ErpRow> ReadErp(QSqlDatabase& db);

// WEXO_RETORNO ordered by ARQUIVO and LINHA, each row its columns in table order as text:
// dates "yyyy-mm-dd", times "yyyy-mm-ddThh:mm:ss", a null column "(null)". On an open
// connection, or on the SQLite file.
using TableRows = std::vector<std::vector<std::string>>;
TableRows ReadReturnTable(QSqlDatabase& db);
TableRows ReadReturnTable(const std::string& file);

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs wexoboleto-batch headless with --dir folder and the fixed clock 2026-12-15T14:07:30,
// with env added to this process's environment.
RunResult RunBatch(const std::string& folder, const std::vector<std::string>& extra = {},
                   const std::map<std::string, std::string>& env = {});

// For the database server tests: the environment variable the INI file names for the ERP
// password, a fresh random password, and a run with password in that variable that checks
// (EXPECT) that neither password nor server_password appears on stdout or stderr.
inline constexpr const char* kPasswordVariable = "WEXO_TEST_ERP_PASSWORD";
// The INI section that keeps the integration table in automacao.sqlite beside the program.
inline constexpr const char* kLocalIntegrationTable =
    "[AUTOMACAO]\nDriver=QSQLITE\nDatabase=automacao.sqlite\n\n";
std::string RandomPassword();
RunResult RunBatchWithPassword(const std::string& folder, const std::string& password,
                               const std::string& server_password,
                               const std::vector<std::string>& extra = {});

// As RunBatch, with standard output written to stdout_file ("/dev/full": a full disk), or
// closed when stdout_file is empty.
RunResult RunBatchWithStdout(const std::string& folder, const std::string& stdout_file,
                             const std::vector<std::string>& extra = {});

// As RunBatch, with every file the program writes limited to bytes, as on a full disk: a write
// beyond the limit fails (EFBIG) instead of ending the program with SIGXFSZ.
RunResult RunBatchWithFileSizeLimit(const std::string& folder, long bytes);

// The lines of the text without their trailing empty line; each line without its CR.
std::vector<std::string> Lines(const std::string& text);
// The program's lines on stderr, without the notices Qt itself prints there about the session
// (a missing XDG_RUNTIME_DIR).
std::vector<std::string> ErrorLines(const std::string& err);
// A remittance file decoded from Windows-1252, split at CR LF (every line must end in one).
std::vector<std::string> ReadRemittance(const std::string& file);
// The text of a PDF file as pdftotext reads it.
std::string PdfText(const std::string& file);
// A file's bytes as they are (empty when it cannot be read), and a file written with bytes.
std::string ReadBytes(const std::string& file);
void WriteBytes(const std::string& file, const std::string& bytes);
// File names in a folder, sorted; empty when the folder does not exist.
std::vector<std::string> FilesIn(const std::string& folder);

// The closing box after a remittance as its one line: the heading, then the file, the number of
// titles and their total ("R$ 2.889,90").
std::string ClosingLine(const std::string& heading, const std::string& file, int titles,
                        const std::string& total);
inline constexpr const char* kRemittanceDone = "Geração Arquivo Bancário efetuado com Sucesso!";

// Record pieces, counting characters (not bytes).
std::string Blanks(int n);
std::string Zeros(int n);
std::string Left(const std::string& text, int width);   // blank-filled on the right, cut
std::string Right(const std::string& text, int width);  // "0"-filled on the left
// Characters from..to (1-based, inclusive) of a record.
std::string Slice(const std::string& text, int from, int to);

}  // namespace wexo::test
