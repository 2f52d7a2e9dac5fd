/*
 * Decodes the stored bytes of one field by its type, after settling whether the field is null.
 * Integers, dates and times go through SignedInteger, while floating numbers and timestamps go
 * through Floating; dates and the day part of timestamps then meet in DateFromDayNumber. Blob
 * types read a length from the end of the field and take their data from the record itself or from
 * the memo file. Bytes that fit no value leave through Problem as an exception. No state is kept
 * between calls, and the storage used for a blob is reported through the caller's BlobSource.
 */
#include "paradox/value_decoder.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "paradox/byte_order.hpp"

namespace wexo::paradox {
namespace {

using std::chrono::sys_days;
using std::chrono::year;

// Day 1 is 0001-01-01; a wexo::Date counts from 1899-12-30, day 693594.
constexpr std::int64_t kDateSerialOffset = 693594;
// Dates are kept to the years -9999 to 9999, which every calendar routine handles.
constexpr sys_days kDayOne = sys_days{year{1} / 1 / 1};
constexpr std::int64_t kFirstDay = (sys_days{year{-9999} / 1 / 1} - kDayOne).count() + 1;
constexpr std::int64_t kLastDay = (sys_days{year{9999} / 12 / 31} - kDayOne).count() + 1;
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr std::uint8_t kFalse = 0x80;
constexpr std::uint8_t kTrue = 0x81;
// The bytes of the .MB copy of a picture that come before the picture itself.
constexpr std::size_t kGraphicPrefix = 8;
// Four bytes of location and four of length, both little-endian, then two bytes that are not read
// here.
constexpr std::size_t kBlobPointerBytes = 10;

[[noreturn]] void Problem(const std::string& what) {
    throw ValueProblem{what};
}

// Big-endian two's complement with the top bit inverted.
std::int64_t SignedInteger(std::string_view bytes) {
    // Must be 1 to 8, or the shifts below leave the range of a 64-bit integer.
    const std::size_t n = bytes.size();
    std::uint64_t raw = Be64(bytes, 0, n) ^ (std::uint64_t{1} << (8 * n - 1));
    const std::uint64_t sign = std::uint64_t{1} << (8 * n - 1);
    // Two bytes 7F FF become FFFF after the inversion, and filling the upper 48 bits gives -1; 80
    // 01 becomes 0001 and stays 1. With eight bytes the mask is empty and nothing changes.
    if (raw & sign) raw |= ~((sign << 1) - 1);  // extend the sign to 64 bits
    return static_cast<std::int64_t>(raw);
}

double Floating(std::string_view bytes) {
    std::uint64_t raw = Be64(bytes, 0, 8);
    // 1.0 is stored as BF F0 00..., so clearing the top bit restores 3F F0 00...; -1.0 is stored
    // as 40 0F FF..., and inverting every bit restores BF F0 00...
    if (raw & 0x8000'0000'0000'0000u) {
        raw &= 0x7FFF'FFFF'FFFF'FFFFu;
    } else {
        raw = ~raw;
    }
    const double value = std::bit_cast<double>(raw);
    if (!std::isfinite(value)) Problem("holds no finite number");
    return value;
}

Date DateFromDayNumber(std::int64_t day) {
    // The check comes before the cast below, so the serial fits in 32 bits: the last day, 3652059,
    // becomes serial 2958465.
    if (day < kFirstDay || day > kLastDay) {
        Problem("day number " + std::to_string(day) + " lies outside the years -9999 to 9999");
    }
    return Date::FromSerial(static_cast<std::int32_t>(day - kDateSerialOffset));
}

Value DecodeTime(std::string_view bytes) {
    const std::int64_t ms = SignedInteger(bytes);
    // Midnight is a stored zero with its top bit inverted, so it is not all zero bytes and does
    // not read as null.
    if (ms < 0 || ms >= kMillisecondsPerDay) {
        Problem("time of " + std::to_string(ms) + " ms is not a time of day");
    }
    return TimeOfDay{static_cast<std::int32_t>(ms)};
}

Value DecodeTimestamp(std::string_view bytes) {
    const double value = Floating(bytes);
    // The value counts milliseconds, with whole days in the quotient. Rounding down keeps the time
    // part from being negative: -1 gives day -1 and 86399999 ms.
    const double day = std::floor(value / kMillisecondsPerDay);
    // Tested as a double, because converting an out-of-range double to an integer is undefined.
    if (day < kFirstDay || day > kLastDay) {
        Problem("timestamp " + std::to_string(value) + " lies outside the years -9999 to 9999");
    }
    auto day_number = static_cast<std::int64_t>(day);
    std::int64_t ms = std::llround(value - day * kMillisecondsPerDay);
    // Rounding a fraction of a millisecond can reach a full day: 172799999.8 is day 1 with
    // 86400000 ms, which becomes day 2 with 0 ms. DateFromDayNumber checks the range again after
    // this carry.
    if (ms >= kMillisecondsPerDay) {
        ++day_number;
        ms -= kMillisecondsPerDay;
    }
    return Timestamp{DateFromDayNumber(day_number), static_cast<std::int32_t>(ms)};
}

Value DecodeLogical(std::string_view bytes) {
    const std::uint8_t byte = ByteAt(bytes, 0);
    if (byte == kFalse) return false;
    if (byte == kTrue) return true;
    Problem("logical byte " + std::to_string(byte) + " is neither true (129) nor false (128)");
}

// Byte 0: sign (bit 7 set = positive), presence (bit 6) and decimals (bits 0-5); then 32 packed
// decimal digits, complemented for negatives.
Value DecodeBcd(const Field& field, std::string_view bytes) {
    const std::uint8_t lead = ByteAt(bytes, 0);
    if ((lead & 0x40) == 0) return std::monostate{};
    const bool negative = (lead & 0x80) == 0;
    const int decimals = lead & 0x3F;
    if (decimals != field.decimals) {
        Problem("BCD value has " + std::to_string(decimals) + " decimals, the field " +
                std::to_string(field.decimals));
    }
    std::string digits;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        std::uint8_t byte = ByteAt(bytes, i);
        // The lead byte is not complemented, only the digit bytes: for a negative value ED stands
        // for the digits 1 and 2.
        if (negative) byte ^= 0xFF;
        for (const int digit : {byte >> 4, byte & 0x0F}) {
            if (digit > 9) Problem("BCD value holds a nibble that is no decimal digit");
            digits.push_back(static_cast<char>('0' + digit));
        }
    }
    // The decimal point is implied: with 2 decimals, digits ending in 012345 give 0123.45.
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    std::string text = (negative ? "-" : "") + digits.substr(0, whole);
    if (decimals > 0) text += "." + digits.substr(whole);
    double value = 0;
    // from_chars expects a point whatever the locale, and accepts the leading zeros. The result is
    // the nearest double, so long digit strings lose precision.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Value DecodeAlpha(std::string_view bytes, const CodePage& code_page) {
    // Text that fills the whole field has no terminator; find then returns npos and substr keeps
    // everything.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (text.empty()) return std::monostate{};
    return code_page.ToUtf8(text);
}

Value DecodeBlob(const Field& field, std::string_view bytes, const CodePage& code_page,
                 MemoFile* memo, BlobSource& source) {
    // The pointer takes the last bytes of the field, so the field must be at least that long. What
    // precedes it is room for a short value.
    const std::string_view leader = bytes.substr(0, bytes.size() - kBlobPointerBytes);
    const std::string_view pointer = bytes.substr(leader.size());
    const std::uint32_t location = Le32(pointer, 0);
    const std::uint32_t length = Le32(pointer, 4);
    if (length == 0) return std::monostate{};
    std::string data;
    // A value that fits the leader is read from the record alone, so it decodes even without a
    // memo file.
    if (length <= leader.size()) {
        data = std::string(leader.substr(0, length));
        source.storage = BlobStorage::Record;
    } else if (memo == nullptr) {
        return UnavailableBlob{length};
    } else {
        BlobStorage storage = BlobStorage::Record;
        data = memo->Read(location, length, storage);
        // Set only after Read has returned, so a read that throws leaves the storage empty.
        source.storage = storage;
        if (field.type == FieldType::Graphic) {
            if (data.size() < kGraphicPrefix) Problem("graphic value is shorter than its prefix");
            data.erase(0, kGraphicPrefix);
        }
    }
    // Only plain memos are converted to UTF-8; formatted memos, OLE objects, graphics and other
    // blobs keep their raw bytes.
    if (field.type == FieldType::Memo) return code_page.ToUtf8(data);
    return Bytes{std::move(data)};
}

}  // namespace

Value DecodeValue(const Field& field, std::string_view bytes, const CodePage& code_page,
                  MemoFile* memo, BlobSource& source) {
    // Clears what an earlier call left, since a caller may pass the same BlobSource for many
    // fields.
    source.storage.reset();
    if (field.type == FieldType::Alpha) return DecodeAlpha(bytes, code_page);
    // A BCD field tells null by the presence bit in its lead byte, so DecodeBcd decides that
    // itself.
    if (field.type != FieldType::Bcd && AllZero(bytes)) return std::monostate{};
    switch (field.type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoIncrement:
            return SignedInteger(bytes);
        case FieldType::Currency:
        case FieldType::Number:
            return Floating(bytes);
        case FieldType::Date:
            return DateFromDayNumber(SignedInteger(bytes));
        case FieldType::Time:
            return DecodeTime(bytes);
        case FieldType::Timestamp:
            return DecodeTimestamp(bytes);
        case FieldType::Logical:
            return DecodeLogical(bytes);
        case FieldType::Bcd:
            return DecodeBcd(field, bytes);
        case FieldType::Bytes:
            return Bytes{std::string(bytes)};
        case FieldType::Memo:
        case FieldType::Blob:
        case FieldType::FormattedMemo:
        case FieldType::Ole:
        case FieldType::Graphic:
            return DecodeBlob(field, bytes, code_page, memo, source);
        case FieldType::Alpha:
            break;
    }
    return std::monostate{};
}

}  // namespace wexo::paradox
