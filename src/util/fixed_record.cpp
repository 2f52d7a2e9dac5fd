#include "util/fixed_record.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Eight bytes at a time: a word holds a CR or an LF when, xored with it, one byte is zero (one
// less than zero borrows into its high bit).
bool HasLineBreak(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const auto has_byte = [](std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (byte * kOnes);
        return ((x - kOnes) & ~x & (0x80 * kOnes)) != 0;
    };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = LoadWord(text.data() + i);
        if (has_byte(word, '\r') || has_byte(word, '\n')) return true;
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') return true;
    }
    return false;
}

// True when value (not negative) has at most width digits.
bool FitsDigits(std::int64_t value, int width) {
    // 10 to the powers 0 to 18; every std::int64_t has at most 19 digits.
    static constexpr auto kPowersOfTen = [] {
        std::array<std::int64_t, 19> powers{1};
        for (std::size_t k = 1; k < powers.size(); ++k)
            powers[k] = powers[k - 1] * 10;
        return powers;
    }();
    if (width >= 19) return true;
    return value < kPowersOfTen[static_cast<std::size_t>(std::max(width, 0))];
}

// A field as a developer finds it in the code ("BB CNAB 240 segmento P positions 86-100").
std::string Where(const char* name, int from, int to) {
    return std::string(name) + " positions " + std::to_string(from) + "-" + std::to_string(to);
}

// The same field in a message for the person who runs the program.
std::string PlaceForPeople(const char* name, int from, int to) {
    return std::string(name) + ", posições " + std::to_string(from) + " a " + std::to_string(to);
}

}  // namespace

FixedRecord::FixedRecord(const char* name, int length) : name_(name), length_(length) {
    // A few characters of two or three bytes (names, addresses) fit without moving the record.
    const auto bytes = static_cast<std::size_t>(length > 0 ? length : 0);
    text_.reserve(bytes + kSlack + 32);
    text_.resize(bytes + kSlack);
}

void FixedRecord::Misplaced(int from, int to) const {
    if (from != next_) {
        throw std::logic_error(Where(name_, from, to) + ": field should start at " +
                               std::to_string(next_));
    }
    throw std::logic_error(Where(name_, from, to) + ": outside the record of " +
                           std::to_string(length_));
}

void FixedRecord::Grow(std::size_t bytes) {
    // The rest of the record takes at least one byte per character still to come.
    text_.resize(used_ + bytes + static_cast<std::size_t>(length_ + 1 - next_) + kSlack);
}

std::size_t FixedRecord::Append(std::string_view value, std::size_t max_chars) {
    // A record is one physical line, whatever a value carries. A stray byte of an incomplete
    // UTF-8 sequence would merge with the next field's first bytes into one character and
    // shorten the record, so it becomes "?" (what the code page writes for it anyway). Control
    // characters become blanks.
    const CopiedCharacters copied =
        CopyRecordCharacters(Room(std::min(value.size(), 4 * max_chars)), value, max_chars);
    used_ += copied.bytes;
    return copied.chars;
}

void FixedRecord::PutCharacters(int from, int to, std::size_t width, std::string_view piece) {
    if (CharCount(piece) != width) {
        throw std::logic_error(Where(name_, from, to) + ": value \"" + std::string(piece) +
                               "\" is not " + std::to_string(width) + " characters wide");
    }
    Append(piece, width);
}

void FixedRecord::PutDigits(std::size_t width, std::uint64_t value) {
    char* out = Room(width);
    FillWords(out, width, '0');
    for (char* digit = out + width; value != 0; value /= 10)
        *--digit = static_cast<char>('0' + value % 10);
    used_ += width;
}

void FixedRecord::FitCharacters(std::size_t width, std::string_view value, char fill, Align align) {
    // A multi-line text is joined with one blank, whatever the field's picture.
    if (HasLineBreak(value)) {
        FitCharacters(width, FlattenLineBreaks(value), fill, align);
        return;
    }
    const std::size_t at = used_;
    const std::size_t chars = Append(value, width);
    if (align == Align::kRight) {
        // The fill goes before the characters: they move right by its width.
        const std::size_t pad = width - chars;
        char* field = Room(pad) - (used_ - at);
        std::memmove(field + pad, field, used_ - at);
        std::memset(field, fill, pad);
        used_ += pad;
    } else {
        Filled(width - chars, fill);
    }
}

FixedRecord& FixedRecord::Num(int from, int to, std::int64_t value) {
    return Num(from, to, value, nullptr);
}

FixedRecord& FixedRecord::Num(int from, int to, std::int64_t value, const char* field_name) {
    if (value < 0) {
        throw Error("Valor negativo não pode ser gravado no arquivo remessa (" +
                    PlaceForPeople(name_, from, to) + ")");
    }
    // Cut to its field, a sequence number would repeat an earlier one and a count would
    // disagree with the records: the bank would take or reject the file for the wrong reason.
    if (!FitsDigits(value, to - from + 1)) {
        const std::string what = field_name != nullptr ? std::string(field_name) + " " : "Número ";
        throw Error(what + std::to_string(value) + " não cabe no arquivo remessa (no máximo " +
                    std::to_string(to - from + 1) + " dígitos: " + PlaceForPeople(name_, from, to) +
                    ")");
    }
    PutDigits(Open(from, to), static_cast<std::uint64_t>(value));
    return *this;
}

FixedRecord& FixedRecord::Cents(int from, int to, Money value, const char* field_name) {
    RequireNotNegative(value, field_name);
    const std::int64_t cents = value.Cents();
    // Cutting an amount would send the bank a different amount.
    if (!FitsDigits(cents, to - from + 1)) {
        throw Error(std::string("Valor não cabe no arquivo remessa: ") + field_name + " " +
                    value.FormatCurrency() + " (" + PlaceForPeople(name_, from, to) + ")");
    }
    PutDigits(Open(from, to), static_cast<std::uint64_t>(cents));
    return *this;
}

FixedRecord& FixedRecord::AsStored(int from, int to, std::string_view value, Picture picture) {
    return picture == Picture::Numeric ? Num(from, to, value) : Alpha(from, to, value);
}

std::string FixedRecord::Finish() {
    if (next_ != length_ + 1) {
        throw std::logic_error(std::string(name_) + ": record ends at " +
                               std::to_string(next_ - 1) + ", expected " + std::to_string(length_));
    }
    text_.resize(used_);
    return std::move(text_);
}

}  // namespace wexo
