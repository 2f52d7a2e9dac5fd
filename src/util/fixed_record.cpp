#include "util/fixed_record.hpp"

#include <charconv>
#include <stdexcept>

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// A plain loop without a branch: find_first_of with a set of two looks each byte up with
// memchr, and a branch per byte keeps the compiler from working on many at once.
bool HasLineBreak(std::string_view text) {
    bool found = false;
    for (char c : text)
        found |= (c == '\r') | (c == '\n');
    return found;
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
    text_.reserve(static_cast<std::size_t>(length > 0 ? length : 0));
}

int FixedRecord::Open(int from, int to) {
    if (from != next_) {
        throw std::logic_error(Where(name_, from, to) + ": field should start at " +
                               std::to_string(next_));
    }
    if (to < from || to > length_) {
        throw std::logic_error(Where(name_, from, to) + ": outside the record of " +
                               std::to_string(length_));
    }
    next_ = to + 1;
    return to - from + 1;
}

std::size_t FixedRecord::Append(std::string_view value, std::size_t max_chars) {
    // A record is one physical line, whatever a value carries. A stray byte of an incomplete
    // UTF-8 sequence would merge with the next field's first bytes into one character and
    // shorten the record, so it becomes "?" (what the code page writes for it anyway). Control
    // characters become blanks.
    return AppendRecordCharacters(text_, value, max_chars);
}

void FixedRecord::Put(int from, int to, std::string_view piece) {
    const auto width = static_cast<std::size_t>(Open(from, to));
    if (CharCount(piece) != width) {
        throw std::logic_error(Where(name_, from, to) + ": value \"" + std::string(piece) +
                               "\" is not " + std::to_string(width) + " characters wide");
    }
    Append(piece, width);
}

void FixedRecord::Fit(int from, int to, std::string_view value, char fill, Align align) {
    // A multi-line text is joined with one blank, whatever the field's picture.
    if (HasLineBreak(value)) {
        Fit(from, to, FlattenLineBreaks(value), fill, align);
        return;
    }
    const auto width = static_cast<std::size_t>(Open(from, to));
    const std::size_t at = text_.size();
    const std::size_t chars = Append(value, width);
    if (align == Align::kRight) {
        text_.insert(at, width - chars, fill);
    } else {
        text_.append(width - chars, fill);
    }
}

FixedRecord& FixedRecord::Num(int from, int to, std::string_view value) {
    Fit(from, to, value, '0', Align::kRight);
    return *this;
}

FixedRecord& FixedRecord::Num(int from, int to, std::int64_t value) {
    return Num(from, to, value, nullptr);
}

FixedRecord& FixedRecord::Num(int from, int to, std::int64_t value, const char* field_name) {
    if (value < 0) {
        throw Error("Valor negativo não pode ser gravado no arquivo remessa (" +
                    PlaceForPeople(name_, from, to) + ")");
    }
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    // Cut to its field, a sequence number would repeat an earlier one and a count would
    // disagree with the records: the bank would take or reject the file for the wrong reason.
    if (length > to - from + 1) {
        const std::string what = field_name != nullptr ? std::string(field_name) + " " : "Número ";
        throw Error(what + std::string(digits, static_cast<std::size_t>(length)) +
                    " não cabe no arquivo remessa (no máximo " + std::to_string(to - from + 1) +
                    " dígitos: " + PlaceForPeople(name_, from, to) + ")");
    }
    return Num(from, to, std::string_view(digits, static_cast<std::size_t>(length)));
}

FixedRecord& FixedRecord::Cents(int from, int to, Money value, const char* field_name) {
    RequireNotNegative(value, field_name);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value.Cents()).ptr;
    const auto length = static_cast<int>(end - digits);
    // Cutting an amount would send the bank a different amount.
    if (length > to - from + 1) {
        throw Error(std::string("Valor não cabe no arquivo remessa: ") + field_name + " " +
                    value.FormatCurrency() + " (" + PlaceForPeople(name_, from, to) + ")");
    }
    return Num(from, to, std::string_view(digits, static_cast<std::size_t>(length)));
}

FixedRecord& FixedRecord::Alpha(int from, int to, std::string_view value) {
    Fit(from, to, value, ' ', Align::kLeft);
    return *this;
}

FixedRecord& FixedRecord::Lit(int from, int to, std::string_view literal) {
    Put(from, to, literal);
    return *this;
}

FixedRecord& FixedRecord::Spaces(int from, int to) {
    text_.append(static_cast<std::size_t>(Open(from, to)), ' ');
    return *this;
}

FixedRecord& FixedRecord::Zeros(int from, int to) {
    text_.append(static_cast<std::size_t>(Open(from, to)), '0');
    return *this;
}

FixedRecord& FixedRecord::Fitted(int from, int to, std::string_view value) {
    Put(from, to, value);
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
    return std::move(text_);
}

}  // namespace wexo
