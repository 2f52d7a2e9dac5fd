// Return files (arquivo retorno): what a bank sends back about the titles of a remittance
// (entries confirmed or rejected, titles paid, written off, protested, tariffs charged).
//
// Reading a return file takes three steps:
//   1. ReturnLines::Parse turns the file's bytes into records of the layout's width: it is
//      tolerant of what real files carry (LF, CR LF or CR line ends, no end after the last line,
//      a byte-order mark, an end-of-file byte 0x1A, Windows-1252 or UTF-8 text, trailing blanks
//      trimmed) and strict about the rest (too long a line, a remittance, no known layout).
//   2. The bank's rule object (TWexoBancoClass::ReadReturn240/400) reads the records into a
//      ReturnFile, field by field through ReturnRecord.
//   3. The caller acts on the entries and shows the problems.
//
// Structural faults (a record kind the layout does not have, a missing trailer, a bank the
// system does not know) raise wexo::Error naming the line. Faults inside a field (an amount
// that is not a number, a date that does not exist) and trailer totals that disagree with the
// entries are problems: the file is still read, and the entries are returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/banco.hpp"
#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {

// What an occurrence means for the title, whatever each bank calls it.
enum class ReturnCategory : std::uint8_t {
    kEntradaConfirmada,
    kEntradaRejeitada,
    kLiquidacao,
    kBaixa,
    kTarifa,
    kProtesto,
    kAlteracao,
    kInstrucaoRejeitada,
    kOutros,
};

// "entrada confirmada", "entrada rejeitada", "liquidação", "baixa", "tarifa", "protesto",
// "alteração", "instrução rejeitada", "outros".
std::string_view CategoryText(ReturnCategory category);

// One reason code of an occurrence (motivo) and its text; the text is empty for a code the
// bank's tables do not explain.
struct ReturnReason {
    std::string code;
    std::string text;
    bool operator==(const ReturnReason&) const = default;
};

// One title movement. Amounts are Money and dates Date; a missing date is Date() (null).
struct ReturnEntry {
    int line = 0;  // line of the record that starts the entry (segment T, or the detail)
    std::string bank_nosso_numero;  // as the bank wrote it, "-" before a separate check digit
    std::string nosso_numero;       // as the system stores it: the title's NossoNumero (CTARECEB)
    std::string company_use;        // uso da empresa / controle do participante, echoed by the bank
    std::string document_number;    // seu número
    std::string occurrence;         // the bank's code, as text (some banks send letters)
    std::string occurrence_text;
    ReturnCategory category = ReturnCategory::kOutros;
    bool closes_title = false;  // paid or removed from the bank's open portfolio
    std::vector<ReturnReason> reasons;
    Date occurrence_date;
    Date due_date;
    Date credit_date;
    Money title_value;
    Money amount_paid;
    // What the bank credits to the account; empty when the layout does not send it.
    std::optional<Money> amount_credited;
    Money interest_and_fine;
    Money discount;
    Money rebate;  // abatimento
    Money iof;
    Money tariff;
    bool operator==(const ReturnEntry&) const = default;
};

struct ReturnHeader {
    std::int32_t bank = 0;  // the bank's number (1, 33, 104, 237, 341...)
    std::string bank_name;
    TWexoLayoutRemessa layout = TWexoLayoutRemessa::c400;
    std::int64_t file_sequence = 0;  // the bank's number of this return file; 0 when not sent
    Date generated;
    Date credit_date;  // when the header carries one
    bool operator==(const ReturnHeader&) const = default;
};

// What the trailers declare; empty where the layout has no such field.
struct ReturnTotals {
    std::optional<std::int64_t> lots;
    std::optional<std::int64_t> records;
    std::optional<std::int64_t> titles;
    std::optional<Money> value;
    bool operator==(const ReturnTotals&) const = default;
};

struct ReturnProblem {
    int line = 0;
    std::string message;  // Portuguese, without the line
    // "Linha 3: <message>".
    std::string Describe() const;
    bool operator==(const ReturnProblem&) const = default;
};

struct ReturnFile {
    ReturnHeader header;
    std::vector<ReturnEntry> entries;  // in file order; never a header or trailer
    ReturnTotals totals;
    std::vector<ReturnProblem> problems;
    bool operator==(const ReturnFile&) const = default;
};

// The records of a return file: decoded to UTF-8, each exactly the layout's width in
// characters.
class ReturnLines {
  public:
    // Raises wexo::Error "Linha N: ..." when the bytes are not a CNAB 240 or CNAB 400 return
    // file, are a remittance, or hold a line longer than the layout's width.
    static ReturnLines Parse(std::string_view bytes);

    TWexoLayoutRemessa Layout() const { return layout_; }
    int Width() const { return layout_ == TWexoLayoutRemessa::c240 ? 240 : 400; }
    // The bank number of the header (CNAB 240: positions 1-3; CNAB 400: 77-79).
    std::int32_t Bank() const { return bank_; }
    std::size_t size() const { return records_.size(); }
    // REQUIRES: 1 <= line <= size().
    const std::string& Record(int line) const {
        return records_[static_cast<std::size_t>(line - 1)];
    }

  private:
    TWexoLayoutRemessa layout_ = TWexoLayoutRemessa::c400;
    std::int32_t bank_ = 0;
    std::vector<std::string> records_;
};

// Reads the fields of one record by the positions of the bank's table (1-based, inclusive),
// counting characters. A position outside the record, or a date field of the wrong width, is a
// programming error (std::logic_error naming the record and positions). A field whose content
// is not what its picture says is added to problems (naming the field, its positions and the
// line) and reads as zero / no date.
class ReturnRecord {
  public:
    // REQUIRES: name outlives the record (a string literal); lines and problems outlive it.
    ReturnRecord(const char* name, const ReturnLines& lines, int line,
                 std::vector<ReturnProblem>& problems);

    int Line() const { return line_; }
    // The characters as they are.
    std::string Text(int from, int to) const;
    // The characters in double quotes, control characters escaped: for messages.
    std::string Quoted(int from, int to) const;
    // The characters without blanks at either end.
    std::string Trimmed(int from, int to) const;
    // Digits; a blank field is 0.
    std::int64_t Number(int from, int to, const char* field) const;
    // Whole cents (two implied decimals); a blank field is zero, and so is a value above R$ 10
    // trilhões (a problem).
    Money Cents(int from, int to, const char* field) const;
    // DDMMAAAA, DDMMAA (20AA) and AAAAMMDD; all zeros or all blanks is no date.
    Date DateDdMmAaaa(int from, int to, const char* field) const;
    Date DateDdMmAa(int from, int to, const char* field) const;
    Date DateAaaaMmDd(int from, int to, const char* field) const;
    // Adds a problem on this record's line.
    void Problem(std::string message) const;

  private:
    std::string_view Field(int from, int to) const;
    Date ReadDate(int from, int to, const char* field, int width, int year_at, int year_width,
                  int month_at, int day_at) const;

    const char* name_;
    const std::string& text_;
    int line_;
    int width_;
    std::vector<ReturnProblem>& problems_;
    // Byte offset of each character, when the record is not ASCII.
    std::vector<std::uint32_t> offsets_;
};

// total + value, held at the largest (smallest) amount instead of overflowing: for sums of
// amounts read from a file.
void AddTo(Money& total, Money value);

// The bytes of the file at path; raises "Não foi possível ler o arquivo retorno <path>: <the
// system's reason>".
std::string LoadReturnFileBytes(const std::string& path);

// Reads a return file of any bank and layout the system knows, choosing the bank by the code
// in the file's header. Raises wexo::Error as ReturnLines::Parse and the bank's reader do.
ReturnFile ReadReturnFile(std::string_view bytes);

}  // namespace wexo
