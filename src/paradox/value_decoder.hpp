// Turns the bytes of one field of a record into a Value.
//
// Integers, dates and times are stored big-endian with the sign bit inverted, floating values
// with the sign bit set for positives and every bit inverted for negatives, so that comparing
// the bytes orders the values; a field whose bytes are all zero is null.
#pragma once

#include <optional>
#include <string_view>

#include "paradox/code_page.hpp"
#include "paradox/field.hpp"
#include "paradox/memo_file.hpp"

namespace wexo::paradox {

// What a blob field's value was read from, for the caller's bookkeeping.
struct BlobSource {
    std::optional<BlobStorage> storage;  // empty for null and unavailable values
};

// REQUIRES: bytes.size() == field.size. memo may be null (no .MB file: long memos and blobs are
// UnavailableBlob). Throws ValueProblem for bytes no valid value has.
Value DecodeValue(const Field& field, std::string_view bytes, const CodePage& code_page,
                  MemoFile* memo, BlobSource& source);

}  // namespace wexo::paradox
