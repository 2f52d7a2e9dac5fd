/*
 * Packs table rows into bytes, each value as a tag byte and a compact payload, and decodes single
 * values on request. Append encodes a row into a scratch buffer, gets room for it from Reserve,
 * copies it there and keeps its start address. Value goes to that address, lets Skip pass the
 * columns before the wanted one and decodes what follows. A repeated text is stored as a distance
 * back to the row that holds it in full, so rows can only be added: removing or changing one would
 * break later rows that refer to it.
 */
#include "batch/packed_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace wexo {
namespace {

// A packed value: one tag byte, then
//   kText:      the length (varint) and the bytes;
//   kSameText:  how many rows back the same column holds the text in full (varint);
//   kInteger:   the value, zigzag varint;
//   kFloat:     the eight bytes of the double;
//   kDate:      the day number, zigzag varint;
//   kNull:      nothing.
enum Tag : unsigned char { kNull, kText, kSameText, kInteger, kFloat, kDate };

constexpr std::size_t kBlockSize = 256 * 1024;

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// AC 02. Zero still takes one byte, and a full 64-bit value takes ten.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reverses PutVarint and leaves at just past the number: AC 02 gives 44 + (2 << 7) = 300. Only a
// byte with a clear high bit ends the loop, so at must stand on the start of a number PutVarint
// wrote.
std::uint64_t GetVarint(const unsigned char*& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

// Interleaves the signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
// Without this, -1 would take ten bytes as a varint.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

}  // namespace

PackedRows::PackedRows(std::size_t columns)
    : columns_(columns), last_text_(columns), last_text_row_(columns, 0) {}

void PackedRows::Append(const std::vector<FieldValue>& values) {
    const std::size_t row = rows_.size();
    scratch_.clear();
    for (std::size_t column = 0; column < columns_; ++column) {
        const FieldValue& v = values[column];
        switch (v.kind) {
            case FieldValue::Kind::Null:
                scratch_.push_back(static_cast<char>(kNull));
                break;
            case FieldValue::Kind::Text:
                // A text found in rows 0, 1 and 2 is stored in row 0, then as distances 1 and 2.
                // Only the latest full text is remembered, so A, B, A stores A twice. An empty
                // text is written in full, since a reference would be no shorter.
                if (row > 0 && !v.text.empty() && v.text == last_text_[column]) {
                    scratch_.push_back(static_cast<char>(kSameText));
                    PutVarint(scratch_, row - last_text_row_[column]);
                } else {
                    scratch_.push_back(static_cast<char>(kText));
                    PutVarint(scratch_, v.text.size());
                    scratch_ += v.text;
                    last_text_[column] = v.text;
                    last_text_row_[column] = row;
                }
                break;
            case FieldValue::Kind::Integer:
                scratch_.push_back(static_cast<char>(kInteger));
                PutVarint(scratch_, ZigZag(v.integer));
                break;
            case FieldValue::Kind::Float: {
                scratch_.push_back(static_cast<char>(kFloat));
                char bytes[sizeof(double)];
                std::memcpy(bytes, &v.real, sizeof bytes);
                scratch_.append(bytes, sizeof bytes);
                break;
            }
            case FieldValue::Kind::Date:
                scratch_.push_back(static_cast<char>(kDate));
                PutVarint(scratch_, ZigZag(v.date.Serial()));
                break;
        }
    }
    // The row is encoded before room is taken because its size must be known first. The address
    // kept in rows_ stays valid as blocks_ grows, since only the owning pointers move, not the
    // blocks.
    unsigned char* at = Reserve(scratch_.size());
    std::memcpy(at, scratch_.data(), scratch_.size());
    rows_.push_back(at);
}

unsigned char* PackedRows::Reserve(std::size_t bytes) {
    // A row never straddles two blocks; a row larger than a block gets a block of its own.
    if (blocks_.empty() || block_size_ - block_used_ < bytes) {
        block_size_ = std::max(kBlockSize, bytes);
        blocks_.push_back(std::make_unique<unsigned char[]>(block_size_));
        block_used_ = 0;
    }
    unsigned char* at = blocks_.back().get() + block_used_;
    block_used_ += bytes;
    return at;
}

const unsigned char* PackedRows::Skip(const unsigned char* at, std::size_t columns) {
    for (std::size_t i = 0; i < columns; ++i) {
        switch (*at++) {
            case kText: {
                const std::uint64_t length = GetVarint(at);
                at += length;
                break;
            }
            case kSameText:
            case kInteger:
            case kDate:
                GetVarint(at);
                break;
            case kFloat:
                at += sizeof(double);
                break;
            // A null has no payload, so passing its tag is enough.
            default:
                break;
        }
    }
    return at;
}

FieldValue PackedRows::Value(std::size_t row, std::size_t column) const {
    const unsigned char* at = Skip(rows_[row], column);
    switch (*at++) {
        case kText: {
            const std::uint64_t length = GetVarint(at);
            return FieldValue::OfText(
                std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length)));
        }
        case kSameText:
            // Recurses only once, because the distance always leads to a row stored as kText.
            return Value(row - static_cast<std::size_t>(GetVarint(at)), column);
        case kInteger:
            return FieldValue::OfInteger(UnZigZag(GetVarint(at)));
        case kFloat: {
            double real = 0;
            // Values are packed without alignment, so the double is copied out rather than read in
            // place.
            std::memcpy(&real, at, sizeof real);
            return FieldValue::OfFloat(real);
        }
        case kDate:
            return FieldValue::OfDate(
                Date::FromSerial(static_cast<std::int32_t>(UnZigZag(GetVarint(at)))));
        default:
            return FieldValue::Null();
    }
}

}  // namespace wexo
