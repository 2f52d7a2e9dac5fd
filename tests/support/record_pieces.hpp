// Small builders for expected records written by hand from a bank's field table: each test
// spells its record as the table's pieces in order.
#pragma once

#include <string>
#include <string_view>

namespace wexo::test {

// Positions from to to of record, as a bank's field table gives them: counted from 1, both
// ends included. What lies beyond the record's end is left out, so a short record shows as a
// short field in the failure.
inline std::string Field(std::string_view record, int from, int to) {
    const auto start = static_cast<std::size_t>(from - 1);
    if (start >= record.size() || to < from) return {};
    return std::string(record.substr(start, static_cast<std::size_t>(to - from + 1)));
}

inline std::string S(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
inline std::string Z(int n) {
    return std::string(static_cast<std::size_t>(n), '0');
}
// text followed by blanks up to n characters (text must be ASCII and not longer than n).
inline std::string L(const std::string& text, int n) {
    return text + S(n - static_cast<int>(text.size()));
}
// zeros followed by text up to n characters.
inline std::string R0(const std::string& text, int n) {
    return Z(n - static_cast<int>(text.size())) + text;
}

}  // namespace wexo::test
