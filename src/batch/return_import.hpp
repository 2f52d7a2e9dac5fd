// Importing a bank's return file into the integration database, where the ERP reads it.
//
// Every entry of the file becomes one row of WEXO_RETORNO in the database of alias AUTOMACAO
// (the table is created when missing), with the DOCUMENTO and VENCTO of the CTARECEB row
// (alias AUTOMAC) whose NOSSO_NRO is the entry's nosso número as the system stores it. The
// whole file goes in one transaction, or nothing does. A file whose SHA-256 the table already
// holds adds nothing. Every value reaches the databases as a bound parameter, never inside a
// statement; amounts are whole cents (BIGINT), dates DATE: no floating point on the way.
//
// WEXO_RETORNO, one row per entry, keyed by (ARQUIVO_SHA256, LINHA):
//   ARQUIVO (the file's name, without its folder), ARQUIVO_SHA256 (64 hex digits), LINHA (the
//   line of the entry's first record), BANCO ("001"), NOSSO_NRO (as CTARECEB stores it),
//   NOSSO_NRO_BANCO (as the bank wrote it), USO_EMPRESA, SEU_NUMERO, DOCUMENTO and VENCTO
//   (null when no single CTARECEB row has the nosso número), OCORRENCIA, OCORRENCIA_TEXTO,
//   CATEGORIA ("liquidação", "baixa"...), MOTIVOS ("08 Nosso número inválido; 16 …"),
//   DATA_OCORRENCIA, VENCIMENTO, DATA_CREDITO (null when the file has none), VALOR_TITULO,
//   VALOR_PAGO, VALOR_CREDITADO (null when the layout does not send it), JUROS_MULTA,
//   DESCONTO, ABATIMENTO, IOF, TARIFA (each with the suffix _CENTAVOS), IMPORTADO_EM.
#pragma once

#include <string>
#include <vector>

#include "engine/return_file.hpp"
#include "util/clock.hpp"

namespace wexo {

struct ConnectionSettings;
class UserInterface;

// The CTARECEB row an entry's nosso número names.
struct ReceivableMatch {
    long long rows = 0;  // CTARECEB rows with the nosso número; matched only when exactly 1
    std::string documento;
    Date vencto;
    bool operator==(const ReceivableMatch&) const = default;
};

struct ReturnImport {
    std::string file_name;  // without the folder
    std::string sha256;     // of the file's bytes, lower-case hex
    ReturnFile file;
    std::vector<ReceivableMatch> matches;  // one per entry of file, in its order
    // The file was imported before: nothing was added, and matches is empty.
    bool already_imported = false;
    long long rows_before = 0;  // already_imported: the rows the earlier import left
};

// Reads the return file at path and imports it. Raises wexo::Error, with nothing imported,
// when the file cannot be read as a return file, an alias cannot be opened (a Paradox
// AUTOMACAO cannot take the table) or the database refuses a statement.
ReturnImport ImportReturnFile(const std::string& path, const ConnectionSettings& integration,
                              const ConnectionSettings& erp, const Clock& clock);

// Tells the person what an import did: the file, the count per category and the totals paid
// and credited (headless one line each on stdout, else one box), and a warning for each entry
// matched to no single CTARECEB row and each problem of the file (and, in the window, one box
// of them). Returns the exit status: 0, or 3 when there were warnings.
int ReportReturnImport(const ReturnImport& import, UserInterface& ui);

// --retorno FILE: the aliases of config_file (empty: the INI file beside the program, if any),
// the import and its report. An error is shown in the error box and gives status 1.
int RunReturnImport(const std::string& path, const std::string& config_file,
                    const std::string& program_folder, const Clock& clock, UserInterface& ui);

}  // namespace wexo
