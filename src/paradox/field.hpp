// The fields (columns) of a Paradox table and the values a record holds in them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "util/date.hpp"

namespace wexo::paradox {

// The type byte of a field descriptor.
enum class FieldType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoIncrement = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// Empty for a byte that is no known field type.
std::optional<FieldType> FieldTypeFromCode(std::uint8_t code);

// "alpha", "number", "currency", "short", "long", "date", "time", "timestamp", "logical",
// "memo", "formatted_memo", "blob", "ole", "graphic", "autoinc", "bcd", "bytes".
std::string_view FieldTypeName(FieldType type);

// Memo, binary, formatted memo, OLE and graphic fields: a leader in the record and the rest of
// the value in the .MB file.
bool IsBlobType(FieldType type);

struct Field {
    std::string name;  // UTF-8
    FieldType type = FieldType::Alpha;
    int size = 0;      // bytes in the record (BCD: 17)
    int decimals = 0;  // BCD only
    int offset = 0;    // of the first byte in the record

    // Memo and blob fields: the bytes of the value kept in the record (size - 10).
    int LeaderSize() const { return size - 10; }
};

// Milliseconds since midnight (time fields).
struct TimeOfDay {
    std::int32_t milliseconds = 0;
    bool operator==(const TimeOfDay&) const = default;
};

struct Timestamp {
    Date date;
    std::int32_t milliseconds = 0;  // since midnight
    bool operator==(const Timestamp&) const = default;
};

// Raw bytes: binary blobs, graphics (without the 8 bytes the .MB keeps before a picture),
// OLE objects, formatted memos and bytes fields.
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

// A memo or blob kept outside the record whose .MB file is missing.
struct UnavailableBlob {
    std::uint32_t length_in_pointer = 0;
    bool operator==(const UnavailableBlob&) const = default;
};

// One cell. monostate: null (an empty alpha value is null too: the file cannot tell them apart).
// std::string: alpha and memo text in UTF-8. int64: short, long, auto-increment. double:
// number, currency, BCD. bool: logical.
using Value = std::variant<std::monostate, std::string, std::int64_t, double, bool, Date, TimeOfDay,
                           Timestamp, Bytes, UnavailableBlob>;

// "YYYY-MM-DD", years before 1 in astronomical numbering ("-0001-12-31" is the day before
// 0000-01-01).
std::string IsoDate(Date date);
// "HH:MM:SS", with ".mmm" when the milliseconds are not zero.
std::string IsoTime(std::int32_t milliseconds);

}  // namespace wexo::paradox
