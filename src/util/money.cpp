#include "util/money.hpp"

#include <cmath>
#include <limits>

#include "util/text.hpp"

namespace wexo {
namespace {

// Parses [sign] digits [decimal-mark digits]; thousands marks are allowed only where the caller
// says. Extra decimals beyond four are rounded half to even.
std::optional<Money> ParseNumber(std::string_view text, char decimal_mark, char thousands_mark) {
    std::string t = Trim(text);
    std::string_view s(t);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string int_digits;
    std::string frac_digits;
    bool in_fraction = false;
    bool grouped = false;
    std::size_t group = 0;  // digits since the last thousands mark
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            (in_fraction ? frac_digits : int_digits).push_back(c);
            ++group;
        } else if (c == decimal_mark && !in_fraction) {
            if (grouped && group != 3) return std::nullopt;
            in_fraction = true;
        } else if (thousands_mark != 0 && c == thousands_mark && !in_fraction && group > 0 &&
                   (!grouped || group == 3) && (grouped || group <= 3)) {
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && !in_fraction && group != 3) return std::nullopt;
    if (int_digits.empty() && frac_digits.empty()) return std::nullopt;
    // 18 integer digits would overflow once scaled by 10^4.
    int_digits.erase(0, std::min(int_digits.find_first_not_of('0'), int_digits.size()));
    if (int_digits.size() > 14) return std::nullopt;
    std::int64_t whole = int_digits.empty() ? 0 : std::stoll(int_digits);
    std::int64_t raw = whole * Money::kScale;
    std::string frac = frac_digits.substr(0, std::min<std::size_t>(frac_digits.size(), 4));
    while (frac.size() < 4)
        frac.push_back('0');
    raw += std::stoll(frac);
    if (frac_digits.size() > 4) {
        // Round the dropped decimals half to even.
        const std::string rest = frac_digits.substr(4);
        const char first = rest[0];
        const bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (beyond_half || raw % 2 != 0))) ++raw;
    }
    return Money::FromRaw(negative ? -raw : raw);
}

std::string GroupThousands(std::int64_t whole) {
    std::string digits = std::to_string(whole);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

}  // namespace

std::int64_t DivideHalfEven(std::int64_t value, std::int64_t divisor) {
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && q % 2 != 0)) q += (value < 0) ? -1 : 1;
    return q;
}

Money Money::FromDouble(double value) {
    return Money(static_cast<std::int64_t>(std::nearbyint(value * kScale)));
}

std::optional<Money> Money::ParseDecimal(std::string_view text) {
    return ParseNumber(text, '.', 0);
}

std::optional<Money> Money::ParseBrazilian(std::string_view text) {
    std::string t = Trim(text);
    if (t.rfind("R$", 0) == 0) t = Trim(t.substr(2));
    return ParseNumber(t, ',', '.');
}

std::int64_t Money::Cents() const {
    return DivideHalfEven(raw_, 100);
}

std::string Money::Format() const {
    const std::int64_t cents = Cents();
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string out = cents < 0 ? "-" : "";
    out += GroupThousands(static_cast<std::int64_t>(magnitude / 100));
    out += ',';
    out += ZeroPadInt(2, static_cast<std::int64_t>(magnitude % 100));
    return out;
}

std::string Money::FormatCurrency() const {
    const std::string f = Format();
    return f[0] == '-' ? "-R$ " + f.substr(1) : "R$ " + f;
}

std::string Money::FormatPlain() const {
    const std::int64_t cents = Cents();
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           ZeroPadInt(2, static_cast<std::int64_t>(magnitude % 100));
}

}  // namespace wexo
