// The integration table as the batch holds it: every value read back as its source gave it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "batch/packed_rows.hpp"

namespace wexo {
namespace {

// A value as text that tells every kind and bit apart (a real by its bytes, so -0 and each NaN
// show).
std::string Describe(const FieldValue& v) {
    switch (v.kind) {
        case FieldValue::Kind::Null:
            return "null";
        case FieldValue::Kind::Text:
            return "text '" + v.text + "'";
        case FieldValue::Kind::Integer:
            return "integer " + std::to_string(v.integer);
        case FieldValue::Kind::Float: {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v.real, sizeof bits);
            return "float " + std::to_string(bits);
        }
        case FieldValue::Kind::Date:
            return "date " + std::to_string(v.date.Serial());
    }
    return "?";
}

TEST(PackedRows, EveryValueReadsBackAsAppended) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<FieldValue>> rows = {
        {FieldValue::Null(), FieldValue::OfText(""), FieldValue::OfText("José Gonçalves"),
         FieldValue::OfInteger(0), FieldValue::OfFloat(1250.5), FieldValue::OfDate(Date())},
        // The same texts as the row before, in their columns and swapped into others.
        {FieldValue::OfText(""), FieldValue::Null(), FieldValue::OfText("José Gonçalves"),
         FieldValue::OfInteger(-1), FieldValue::OfFloat(-0.0),
         FieldValue::OfDate(Date::FromYmd(2027, 1, 15))},
        {FieldValue::OfText("José Gonçalves"), FieldValue::OfText("José Gonçalves"),
         FieldValue::OfText("José Gonçalves"),
         FieldValue::OfInteger(std::numeric_limits<std::int64_t>::min()),
         FieldValue::OfFloat(std::nan("")), FieldValue::OfDate(Date::FromSerial(-693593))},
        // A text that changed, then the first one again.
        {FieldValue::OfText("linha 1\nlinha 2"), FieldValue::OfText(std::string(1, '\0')),
         FieldValue::OfText("Maria"),
         FieldValue::OfInteger(std::numeric_limits<std::int64_t>::max()), FieldValue::OfFloat(inf),
         FieldValue::OfDate(Date::FromSerial(2958465))},
        {FieldValue::Null(), FieldValue::OfText(std::string(300 * 1024, 'x')),
         FieldValue::OfText("José Gonçalves"), FieldValue::OfText("12"), FieldValue::OfFloat(-inf),
         FieldValue::Null()},
    };
    PackedRows packed(6);
    for (const auto& row : rows)
        packed.Append(row);

    ASSERT_EQ(packed.Rows(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(Describe(packed.Value(r, c)), Describe(rows[r][c]))
                << "row " << r << ", column " << c;
        }
    }
}

// A table of many rows, each with texts of its own and texts every row repeats, spans many
// blocks; each row reads back whole, in any order.
TEST(PackedRows, ManyRowsReadBackInAnyOrder) {
    constexpr std::size_t kRows = 20000;
    const auto row = [](std::size_t i) {
        return std::vector<FieldValue>{
            FieldValue::OfFloat(static_cast<double>(i)),
            FieldValue::OfText("B" + std::to_string(i)),
            FieldValue::OfText("Tatuí"),
            FieldValue::OfText("Pagador " + std::to_string(i) + std::string(i % 40, 'y')),
            FieldValue::OfInteger(static_cast<std::int64_t>(i % 3 == 0 ? 12 : 13)),
            i % 5 == 0 ? FieldValue::Null() : FieldValue::OfDate(Date::FromSerial(46000 + i % 30))};
    };
    PackedRows packed(6);
    for (std::size_t i = 0; i < kRows; ++i)
        packed.Append(row(i));

    // Last row first: a row needs nothing read before it.
    for (std::size_t i = kRows; i-- > 0;) {
        const auto expected = row(i);
        for (std::size_t c = 0; c < expected.size(); ++c)
            ASSERT_EQ(Describe(packed.Value(i, c)), Describe(expected[c])) << "row " << i;
    }
}

}  // namespace
}  // namespace wexo
