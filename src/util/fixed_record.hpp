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
#include "util/printable_ascii.hpp"
#include "util/word_copy.hpp"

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
    std::size_t Open(int from, int to) {
        if (from != next_ || to < from || to > length_) Misplaced(from, to);
        next_ = to + 1;
        return static_cast<std::size_t>(to - from + 1);
    }
    [[noreturn]] void Misplaced(int from, int to) const;
    // Where the next bytes go, with room for bytes of them and kSlack more (a field is
    // filled in whole words); the caller adds the bytes to used_.
    char* Room(std::size_t bytes) {
        if (used_ + bytes + kSlack > text_.size()) Grow(bytes);
        return text_.data() + used_;
    }
    static constexpr std::size_t kSlack = 8;
    void Grow(std::size_t bytes);
    // Appends width fill characters.
    void Filled(std::size_t width, char fill);
    // Appends value's first max_chars characters, invalid bytes as "?" and control characters
    // as blanks; returns how many characters it appended.
    std::size_t Append(std::string_view value, std::size_t max_chars);
    // Appends piece, which must be exactly the field's width.
    [[gnu::always_inline]] void Put(int from, int to, std::string_view piece);
    void PutCharacters(int from, int to, std::size_t width, std::string_view piece);
    // Appends value's digits right-aligned and zero-filled. REQUIRES: they fit in width.
    void PutDigits(std::size_t width, std::uint64_t value);
    enum class Align : std::uint8_t { kLeft, kRight };
    // Appends value as Append does, up to the field's width, fill on the side away from align;
    // each line break (CR, LF or CR LF) becomes one blank.
    void Fit(int from, int to, std::string_view value, char fill, Align align);
    // Fit's way for a value with characters other than printable ASCII in the field's reach.
    void FitCharacters(std::size_t width, std::string_view value, char fill, Align align);

    const char* name_;
    int length_;
    int next_ = 1;
    // The record's bytes are text_'s first used_: text_ is sized ahead so that fields are
    // copied in without growing it, and grows only for characters of more than one byte.
    std::string text_;
    std::size_t used_ = 0;
};

// The ways of the fields whose values are printable ASCII, inline: a file holds up to a million
// records of dozens of fields. Lit and Put always are, so that the compiler checks a literal.

inline void FixedRecord::Put(int from, int to, std::string_view piece) {
    const std::size_t width = Open(from, to);
    if (piece.size() == width && IsPrintableAscii(piece)) {
        CopyFew(Room(width), piece.data(), width);
        used_ += width;
        return;
    }
    PutCharacters(from, to, width, piece);
}

inline void FixedRecord::Fit(int from, int to, std::string_view value, char fill, Align align) {
    const std::size_t width = Open(from, to);
    // The field's characters are its value's first bytes as they stand when those are
    // printable ASCII, whatever follows them.
    const std::size_t n = value.size() < width ? value.size() : width;
    if (!IsPrintableAscii(value.substr(0, n))) {
        FitCharacters(width, value, fill, align);
        return;
    }
    char* out = Room(width);
    FillWords(out, width, fill);
    CopyFew(align == Align::kRight ? out + (width - n) : out, value.data(), n);
    used_ += width;
}

inline FixedRecord& FixedRecord::Num(int from, int to, std::string_view value) {
    Fit(from, to, value, '0', Align::kRight);
    return *this;
}

inline FixedRecord& FixedRecord::Alpha(int from, int to, std::string_view value) {
    Fit(from, to, value, ' ', Align::kLeft);
    return *this;
}

[[gnu::always_inline]] inline FixedRecord& FixedRecord::Lit(int from, int to,
                                                            std::string_view literal) {
    Put(from, to, literal);
    return *this;
}

inline FixedRecord& FixedRecord::Fitted(int from, int to, std::string_view value) {
    Put(from, to, value);
    return *this;
}

inline FixedRecord& FixedRecord::Spaces(int from, int to) {
    Filled(Open(from, to), ' ');
    return *this;
}

inline FixedRecord& FixedRecord::Zeros(int from, int to) {
    Filled(Open(from, to), '0');
    return *this;
}

inline void FixedRecord::Filled(std::size_t width, char fill) {
    FillWords(Room(width), width, fill);
    used_ += width;
}

}  // namespace wexo
