// FixedRecord: builds one fixed-width bank record from its field table.
//
// One call per row of the table, in table order, with the table's 1-based positions:
//
//     FixedRecord r("BB CNAB 240 segmento P", 240);
//     r.Lit(1, 3, "001");
//     r.Num(9, 13, 2 * index + 1);
//     r.Alpha(34, 73, payer_name);
//     return r.Finish();
//
// Num: right-aligned, "0"-filled; Alpha: left-aligned, blank-filled; both cut a longer text to
// its first characters, but a number (sequences, counts, amounts, the file number) is never
// cut: one too wide for its field raises wexo::Error. Lit: a quoted value of exactly the
// field's width. Fitted: a value the caller fitted itself (its own fill rule, visible at the
// call), exactly the field's width.
// AsStored: a value the bank writes unpadded; it is fitted with the field's picture, so a
// well-formed value comes out unchanged and a malformed one cannot break the record length.
//
// Misuse is a programming error and throws std::logic_error naming the record and positions:
// a field that does not start where the previous one ended, a piece of the wrong width, a
// field past the end, Finish before the declared length. A negative number in a numeric field
// throws wexo::Error: bank files hold digits only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/money.hpp"

namespace wexo {

enum class Picture : std::uint8_t { Numeric, Alphanumeric };

class FixedRecord {
  public:
    // name is the record as the bank's manual calls it ("BB CNAB 240 segmento P"): a person
    // reads it in the errors a value raises. REQUIRES: name outlives the record (a literal).
    FixedRecord(const char* name, int length);

    FixedRecord& Num(int from, int to, std::string_view value);
    // A number with more digits than the field raises wexo::Error naming the record and the
    // positions, and field_name when given (the setting the user can change, "NumeroArquivo").
    FixedRecord& Num(int from, int to, std::int64_t value);
    FixedRecord& Num(int from, int to, std::int64_t value, const char* field_name);
    // Whole cents, rounded half to even; field_name names the value in the error that a
    // negative amount or one with more digits than the field raises.
    FixedRecord& Cents(int from, int to, Money value, const char* field_name);
    FixedRecord& Alpha(int from, int to, std::string_view value);
    FixedRecord& Lit(int from, int to, std::string_view literal);
    FixedRecord& Spaces(int from, int to);
    FixedRecord& Zeros(int from, int to);
    FixedRecord& Fitted(int from, int to, std::string_view value);
    FixedRecord& AsStored(int from, int to, std::string_view value, Picture picture);

    // The record. REQUIRES: the fields cover exactly 1..length.
    std::string Finish();

  private:
    // Checks that [from, to] continues the record and returns its width.
    int Open(int from, int to);
    // Appends value's first max_chars characters, invalid bytes as "?" and control characters
    // as blanks; returns how many characters it appended.
    std::size_t Append(std::string_view value, std::size_t max_chars);
    void Put(int from, int to, std::string_view piece);
    enum class Align : std::uint8_t { kLeft, kRight };
    // Appends value as Append does, up to the field's width, fill on the side away from align;
    // each line break (CR, LF or CR LF) becomes one blank.
    void Fit(int from, int to, std::string_view value, char fill, Align align);

    const char* name_;
    int length_;
    int next_ = 1;
    std::string text_;
};

}  // namespace wexo
