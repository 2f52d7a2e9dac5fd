/*
 * Builds the Portuguese texts for warnings, boxes, status lines and the log, each from its
 * arguments alone, with no state and no output of its own. Small pieces feed larger ones: a row
 * name goes into AtRow, and a key from WriteBackKey into the write-back messages and the lists of
 * withheld rows. Arguments called key or reason are inserted as they come, so escaping belongs to
 * whoever builds them. Long lists are cut at a limit and end with the number left out, while their
 * headings count everything.
 */
#include "batch/messages.hpp"

#include "util/text.hpp"

namespace wexo::batch_text {
namespace {

// How many withheld rows the error box names; the warnings before it name every one.
constexpr std::size_t kRowsNamed = 10;

// The caller supplies the word for an empty value because it must agree in gender with the column:
// "SEQUENCIA vazia" but "DOCUMENTO vazio".
std::string Named(const std::string& column, const std::string& value, const char* empty) {
    return column + " " + (value.empty() ? std::string(empty) : EscapeControls(value));
}

}  // namespace

// Position 1234 with sequence 7 and no document gives "linha 1.234 (SEQUENCIA 7, DOCUMENTO
// vazio)". The lower-case start lets it stand inside a sentence; AtRow raises it when it comes
// first.
std::string RowName(std::size_t position, const std::string& sequencia,
                    const std::string& documento) {
    return "linha " + GroupThousands(static_cast<std::int64_t>(position)) + " (" +
           Named("SEQUENCIA", sequencia, "vazia") + ", " + Named("DOCUMENTO", documento, "vazio") +
           ")";
}

std::string AtRow(const std::string& row_name, const std::string& text) {
    // Row names start with the lower-case "linha" of a name inside a sentence.
    return (row_name.rfind("linha", 0) == 0 ? "L" + row_name.substr(1) : row_name) + ": " + text;
}

// The quotes keep an empty value, or one with blanks at its ends, visible in the message.
std::string Quoted(const std::string& value) {
    return "'" + EscapeControls(value) + "'";
}

std::string NotAValue(const std::string& column, const std::string& text) {
    return column + ": " + Quoted(text) + " não é um valor válido";
}

std::string NotADate(const std::string& column, const std::string& text) {
    return column + ": " + Quoted(text) + " não é uma data válida";
}

// Separate from NotADate because an empty column has no text to quote.
std::string NoDate(const std::string& column) {
    return column + ": vazio (é preciso uma data)";
}

std::string NotANumber(const std::string& column, const std::string& text) {
    return column + ": " + Quoted(text) + " não é um número";
}

// The two-digit year loses the century: 15/03/2130 would be written 15/03/30. read_back is the
// date such a text gives when read again, so the message shows both sides of the difference.
std::string DateOutOfRange(const std::string& column, const std::string& date,
                           const std::string& read_back) {
    return column + ": a data " + date + " não cabe no formato dd/mm/aa (seria lida como " +
           read_back + ")";
}

// Zero takes the plural, "0 títulos"; only exactly one is singular.
std::string Titles(std::size_t count) {
    return count == 1 ? "1 título" : GroupThousands(static_cast<std::int64_t>(count)) + " títulos";
}

// Names a title by the two values the write-back searches for. A missing due date is spelled out,
// so the message does not end in a bare "VENCTO".
std::string WriteBackKey(const std::string& documento, const std::string& vencimento) {
    return "DOCUMENTO " + EscapeControls(documento) + ", VENCTO " +
           (vencimento.empty() ? "(sem data)" : vencimento);
}

std::string WriteBackDone(const std::string& key, const std::string& nosso_numero) {
    return "CTARECEB atualizado: " + key + ", NOSSO_NRO " + nosso_numero;
}

// The case of no matching row. Like the ambiguous case below it, it says that the number was not
// stored and repeats it, so it can be entered by hand.
std::string WriteBackNoMatch(const std::string& key, const std::string& nosso_numero) {
    return "nenhum título em CTARECEB para " + key + "; NOSSO_NRO " + nosso_numero +
           " não foi gravado";
}

// For more than one match, where none is changed because the right one cannot be told. The count
// is printed without thousands separators, so 1200 rows read "1200".
std::string WriteBackAmbiguous(const std::string& key, long long rows,
                               const std::string& nosso_numero) {
    return std::to_string(rows) + " títulos em CTARECEB para " + key +
           ": correspondência ambígua, nenhum foi alterado; NOSSO_NRO " + nosso_numero +
           " não foi gravado";
}

std::string WriteBackFailed(const std::string& key, const std::string& reason) {
    return "CTARECEB não atualizado para " + key + ": " + reason;
}

// Starts in lower case and has no full stop, so it can serve as the reason inside another message
// such as WriteBackFailed.
std::string ErpGivenUp(const std::string& reason) {
    return "não tentado: o ERP continuou bloqueado ou inacessível (" + reason + ")";
}

// The text says that nothing was stored, so it fits only when the repeat is found before the first
// write. The option it names must keep the spelling the program accepts.
std::string RemittanceRepeated(const std::string& path, const std::string& num_arquivo) {
    return "O arquivo remessa " + EscapeControls(path) +
           " já é deste banco, desta conta e deste número de arquivo (NUM_ARQUIVO " + num_arquivo +
           "): esta tabela parece já ter sido processada, e nada foi gravado. Para gerar a "
           "remessa de novo, execute com --repetir-remessa.";
}

// The limit comes from the caller, so the text and the check use one number. As it also says that
// nothing was stored, the rows have to be counted before processing starts.
std::string RowsBeyondOneFile(std::int64_t rows, std::int64_t limit) {
    return "A tabela tem " + GroupThousands(rows) +
           " títulos e um arquivo remessa CNAB 240 do "
           "Banco do Brasil leva no máximo " +
           GroupThousands(limit) + ": divida-a em tabelas de até " + GroupThousands(limit) +
           " linhas, cada uma com seu NUM_ARQUIVO. Nada foi gravado.";
}

// Meant for at least one key; none would give "0 títulos" and empty brackets. The count before the
// bracket is the full one, even when the list is cut.
std::string WithheldForWriteBacks(const std::string& output, const std::vector<std::string>& keys) {
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < kRowsNamed; ++i)
        list += (i == 0 ? "" : "; ") + keys[i];
    // Twelve keys name the first ten and end in "; e mais 2"; exactly ten leave no tail. The test
    // also keeps the unsigned subtraction from wrapping.
    if (keys.size() > kRowsNamed) list += "; e mais " + std::to_string(keys.size() - kRowsNamed);
    return output + ": " + Titles(keys.size()) + " sem o nosso número gravado em CTARECEB (" +
           list +
           "). Corrija o CTARECEB e execute de novo, ou use --allow-unmatched para gerar assim "
           "mesmo.";
}

// The numbers are already stored in CTARECEB at this point; what failed is telling the caller
// about them, and that is why the output is held back.
std::string WithheldForStdout(const std::string& output, const std::string& error) {
    return output + ": a saída padrão falhou (" + error +
           "); os nossos números gravados em CTARECEB não puderam ser informados.";
}

// With unstored above zero the heading itself carries the count, so a file produced despite failed
// write-backs is not announced as a plain success.
std::string RemittanceDone(const std::string& path, std::size_t titles, const std::string& total,
                           std::size_t unstored) {
    const std::string heading = unstored == 0 ? std::string(kRemittanceDone)
                                              : "Arquivo bancário gerado, mas " + Titles(unstored) +
                                                    " sem o nosso número gravado em CTARECEB "
                                                    "(veja os avisos).";
    // The heading is followed by two bare carriage returns, while the lines after it are parted by
    // \r\n, so code that splits this text has to accept both.
    return heading + "\r\rArquivo: " + EscapeControls(path) +
           "\r\nTítulos: " + GroupThousands(static_cast<std::int64_t>(titles)) +
           "\r\nTotal: " + total;
}

// The batch window measures this text with 1.000.000 in both places to set its label's minimum
// width, so a longer wording also widens the window.
std::string Progress(std::size_t done, std::size_t total) {
    return "Processando " + GroupThousands(static_cast<std::int64_t>(done)) + " de " +
           GroupThousands(static_cast<std::int64_t>(total)) + " títulos";
}

// stored is the full count and first_stored just the first keys of it. With 25 stored and 20 keys
// the list ends in "; e mais 5".
std::string Cancelled(std::size_t stored, const std::vector<std::string>& first_stored) {
    std::string text =
        "Processamento cancelado: nenhum arquivo foi gerado para o banco e nada foi impresso.";
    // Without stored numbers there is no list to print, so the text ends with that statement.
    if (stored == 0) return text + "\r\rNenhum nosso número foi gravado no CTARECEB.";
    text += "\r\r" + Titles(stored) +
            " já com o nosso número gravado no CTARECEB (continuam "
            "gravados): ";
    for (std::size_t i = 0; i < first_stored.size(); ++i)
        text += (i == 0 ? "" : "; ") + first_stored[i];
    // Guards the unsigned subtraction as well: when every stored key is listed there is no
    // remainder to print.
    if (stored > first_stored.size()) {
        text +=
            "; e mais " + GroupThousands(static_cast<std::int64_t>(stored - first_stored.size()));
    }
    return text + ".";
}

// One key to a line, for a box. Past kRowsInBox lines the rest is only counted, which keeps the
// box to a bounded height.
std::string UnstoredSummary(const std::vector<std::string>& keys) {
    std::string text = Titles(keys.size()) + " sem o nosso número gravado em CTARECEB:";
    for (std::size_t i = 0; i < keys.size() && i < kRowsInBox; ++i)
        text += "\r\n" + keys[i];
    if (keys.size() > kRowsInBox) {
        text += "\r\ne mais " + GroupThousands(static_cast<std::int64_t>(keys.size() - kRowsInBox));
    }
    return text;
}

// Ends without a full stop so that callers can go on with the sentence; Button8Click adds the stop
// itself.
std::string ReturnImported(const std::string& file, std::size_t entries) {
    return "Retorno " + EscapeControls(file) + " importado em " + kReturnTable + ": " +
           (entries == 1 ? std::string("1 entrada")
                         : GroupThousands(static_cast<std::int64_t>(entries)) + " entradas");
}

// Keeps the order of the vector and prints a zero count if one is passed. Pairs (pago, 12) and
// (recusado, 1) give "Por categoria: pago 12, recusado 1". The separator depends on whether text
// is still empty, so the first entry gets none.
std::string ReturnCategories(const std::vector<std::pair<std::string, std::size_t>>& counts) {
    std::string text;
    for (const auto& [category, count] : counts)
        text += (text.empty() ? "" : ", ") + category + " " +
                GroupThousands(static_cast<std::int64_t>(count));
    return "Por categoria: " + (text.empty() ? std::string("nenhuma entrada") : text);
}

std::string ReturnTotals(const std::string& paid, const std::string& credited) {
    return "Total pago " + paid + "; total creditado " + credited;
}

// Showing the SHA-256 beside the name lets the user compare files by content when their names
// differ.
std::string ReturnAlreadyImported(const std::string& file, const std::string& sha256,
                                  std::size_t rows) {
    return "O retorno " + EscapeControls(file) + " já foi importado (SHA-256 " + sha256 + ", " +
           GroupThousands(static_cast<std::int64_t>(rows)) + " linhas em " + kReturnTable +
           "): nada foi acrescentado";
}

// For a count of zero or of two and more; one row is a match and has no wording here. In both
// cases the entry is imported all the same, just without the two columns that would tie it to a
// title.
std::string ReturnUnmatched(std::size_t line, const std::string& nosso_numero, long long rows) {
    const std::string where =
        "Retorno, linha " + std::to_string(line) + ": nosso número " + Quoted(nosso_numero);
    if (rows == 0) {
        return where + " não está no CTARECEB; importado sem DOCUMENTO e VENCTO";
    }
    return where + " está em " + std::to_string(rows) +
           " linhas do CTARECEB; importado sem DOCUMENTO e VENCTO";
}

std::string ReturnProblem(std::size_t line, const std::string& message) {
    return "Retorno, linha " + std::to_string(line) + ": " + message;
}

// The heading counts all warnings, not just those listed, and has its own singular form. The list
// is cut in the same way as in UnstoredSummary.
std::string ReturnWarningsBox(const std::vector<std::string>& warnings) {
    std::string text =
        "Retorno importado com " +
        (warnings.size() == 1
             ? std::string("1 aviso")
             : GroupThousands(static_cast<std::int64_t>(warnings.size())) + " avisos") +
        ":";
    for (std::size_t i = 0; i < warnings.size() && i < kRowsInBox; ++i)
        text += "\r\n" + warnings[i];
    if (warnings.size() > kRowsInBox) {
        text +=
            "\r\ne mais " + GroupThousands(static_cast<std::int64_t>(warnings.size() - kRowsInBox));
    }
    return text;
}

std::string ReturnNotImported(const std::string& file, const std::string& reason) {
    return "Retorno " + EscapeControls(file) + " não importado: " + reason;
}

// The width comes first in ZeroPadInt: bank number 1 becomes "001", followed by " - " and the
// name.
std::string BankChoice(int number, const std::string& name) {
    return ZeroPadInt(3, number) + " - " + name;
}

std::string TitlesInList(std::size_t count) {
    return "Títulos na lista: " + GroupThousands(static_cast<std::int64_t>(count));
}

std::string ChooseBankFirst(const std::string& command) {
    return "\"" + command + "\": escolha o banco primeiro.";
}

// Besides button captions this also takes the caption of a beneficiary field whose setter threw.
std::string CommandFailed(const std::string& command, const std::string& reason) {
    return "\"" + command + "\" não foi feito: " + reason;
}

// Zero is a possible count, when a command leaves the list as it was, and reads "0 boletos
// incluídos."
std::string TitlesAdded(std::size_t count) {
    return count == 1 ? "1 boleto incluído."
                      : GroupThousands(static_cast<std::int64_t>(count)) + " boletos incluídos.";
}

// The sentence uses the masculine "gravado", so what must be a masculine noun, as "HTML", "PDF"
// and "Arquivo remessa" are.
std::string FileSaved(const std::string& what, const std::string& path) {
    return what + " gravado em " + EscapeControls(path) + ".";
}

std::string LogStart(const std::string& version, const std::string& folder) {
    return "início: wexoboleto-batch " + version + ", pasta " + EscapeControls(folder);
}

std::string LogEnd(int status) {
    return "fim: status " + std::to_string(status);
}

std::string LogFailed(const std::string& path, const std::string& reason) {
    return "aviso: não foi possível gravar o log " + EscapeControls(path) + ": " + reason;
}

// An empty host drops the "em" part, leaving only driver and database in the brackets. The result
// has no capital or full stop, so it can fill the where argument of CannotOpen.
std::string AliasWhere(const std::string& alias, const std::string& driver,
                       const std::string& database, const std::string& host) {
    std::string where = driver + " " + database;
    if (!host.empty()) where += " em " + host;
    return "alias " + alias + " (" + where + ")";
}

std::string CannotOpen(const std::string& where, const std::string& reason) {
    return "Não foi possível abrir " + where + ": " + reason;
}

std::string DriverMissing(const std::string& driver) {
    return "o driver " + driver + " não está instalado";
}

std::string MissingValue(const std::string& option) {
    return option + ": falta o valor";
}

std::string UnknownOption(const std::string& option) {
    return "opção desconhecida " + option;
}

std::string NoSuchFolder(const std::string& folder) {
    return "--dir: a pasta " + folder + " não existe";
}

// In the expected form AAAA is the four-digit year and the T between date and time is typed as it
// stands. The text received is repeated so that the user sees what the program was given.
std::string BadClock(const std::string& text) {
    return "--now: esperado AAAA-MM-DDTHH:MM:SS, recebido " + text;
}

std::string StdoutFailed(const std::string& error) {
    return "wexoboleto-batch: não foi possível escrever na saída padrão: " + error;
}

}  // namespace wexo::batch_text
