/*
 * Reads amounts from text and doubles into ten-thousandths held as an integer, and writes them
 * back in several notations. ParseDecimal and ParseBrazilian differ only in the marks they pass to
 * ParseNumber. Format, FormatCurrency and FormatPlain start from Cents, so they show rounded
 * cents, while FormatExact works on the raw value. PercentOfInCents multiplies decimal digit
 * strings instead of doubles, so the product is exact and rounding happens once, at the end.
 */
#include "util/money.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "util/error.hpp"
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
            // The first mark may follow one to three digits, later ones exactly three: with "." as
            // the mark "1.234.567" passes, while "1234.567" is refused because group is already 4.
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // Without a decimal mark the last group has not been checked yet: "1.23" in Brazilian notation
    // is refused here, not read as 123.
    if (grouped && !in_fraction && group != 3) return std::nullopt;
    // One side may be missing, as in ",5" or "5,", but a bare sign, a bare mark or blank text is
    // no number.
    if (int_digits.empty() && frac_digits.empty()) return std::nullopt;
    // 18 integer digits would overflow once scaled by 10^4.
    int_digits.erase(0, std::min(int_digits.find_first_not_of('0'), int_digits.size()));
    // Leading zeros are gone, so only significant digits count. Fourteen of them keep raw at or
    // below 10^18 even after rounding, which fits the 64-bit integer.
    if (int_digits.size() > 14) return std::nullopt;
    std::int64_t whole = int_digits.empty() ? 0 : std::stoll(int_digits);
    std::int64_t raw = whole * Money::kScale;
    std::string frac = frac_digits.substr(0, std::min<std::size_t>(frac_digits.size(), 4));
    // The digits are read as ten-thousandths, so "5" must become "5000" first.
    while (frac.size() < 4)
        frac.push_back('0');
    raw += std::stoll(frac);
    if (frac_digits.size() > 4) {
        // Round the dropped decimals half to even.
        const std::string rest = frac_digits.substr(4);
        const char first = rest[0];
        const bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
        // Rounding acts on the magnitude, before the sign. 0.00005 stays 0 (even), 0.00015 becomes
        // 2, and 0.99995 carries from 9999 to 10000, a whole unit, because both parts share one
        // integer.
        if (first > '5' || (first == '5' && (beyond_half || raw % 2 != 0))) ++raw;
    }
    return Money::FromRaw(negative ? -raw : raw);
}

// A non-negative decimal number: digits (most significant first) times ten to the exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The shortest decimal that reads back as |value|. REQUIRES: value is finite.
Decimal ShortestDecimal(double value) {
    char text[64];
    // This overload of to_chars picks the shorter of fixed and scientific notation, so the loop
    // below has to read both. The sign is dropped here; the caller takes it from the original
    // value.
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value)).ptr;
    Decimal d;
    int fraction_digits = 0;
    bool in_fraction = false;
    const char* c = text;
    for (; c != end && *c != 'e'; ++c) {
        if (*c == '.') {
            in_fraction = true;
        } else {
            d.digits.push_back(*c);
            if (in_fraction) ++fraction_digits;
        }
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a "+" after the "e" is stepped over.
    if (c != end) std::from_chars(c + 1 + (c[1] == '+'), end, exponent);
    // 2.75 gives digits "275" and exponent -2; 0.01 gives "001" and -2, whose leading zeros
    // MultiplyDigits drops.
    d.exponent = exponent - fraction_digits;
    return d;
}

// The product of two digit strings, as a digit string.
std::string MultiplyDigits(const std::string& a, const std::string& b) {
    // A product never has more digits than both factors together. "12" times "34" fills the cells
    // 0, 3, 10, 8, and the carry pass turns them into 0, 4, 0, 8, giving "408".
    std::vector<int> sum(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;)
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (std::size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    std::string out;
    for (int digit : sum) {
        if (!out.empty() || digit != 0) out.push_back(static_cast<char>('0' + digit));
    }
    return out.empty() ? "0" : out;
}

}  // namespace

void RequireNotNegative(Money value, const char* field) {
    if (value.Raw() < 0) {
        // FormatExact is needed here: Format would show -0.0001 as "0,00".
        throw Error(std::string("Valor negativo não é aceito: ") + field + " " +
                    value.FormatExact());
    }
}

std::optional<std::int64_t> PercentOfInCents(Money value, double percent) {
    if (!std::isfinite(percent)) return std::nullopt;
    const Decimal p = ShortestDecimal(percent);
    // The magnitude is taken in unsigned arithmetic because the lowest 64-bit value has no
    // positive counterpart.
    const std::uint64_t raw = value.Raw() < 0 ? 0 - static_cast<std::uint64_t>(value.Raw())
                                              : static_cast<std::uint64_t>(value.Raw());
    // raw ten-thousandths of a real times p percent is raw * p / 10^4 cents.
    std::string product = MultiplyDigits(std::to_string(raw), p.digits);
    // For 100.00 at 2.5 percent the product is 1000000 * 25 = "25000000" and shift is -1 - 4 = -5,
    // so "250" is kept and "00000" dropped: 250 cents.
    const int shift = p.exponent - 4;
    std::string kept;
    std::string dropped;
    if (shift >= 0) {
        kept = product + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const auto cut = static_cast<std::size_t>(-shift);
        // Zeros in front keep the first dropped digit in the tenths-of-a-cent place. Without them
        // a short product would make the subtraction below wrap and its first digit pass for
        // tenths.
        if (product.size() < cut) product.insert(0, cut - product.size(), '0');
        kept = product.substr(0, product.size() - cut);
        dropped = product.substr(product.size() - cut);
    }
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));
    // Eighteen digits fit the 64-bit integer, also when rounding then adds one.
    if (kept.size() > 18) return std::nullopt;
    std::int64_t cents = kept.empty() ? 0 : std::stoll(kept);
    if (!dropped.empty()) {
        const bool beyond_half = dropped.find_first_not_of('0', 1) != std::string::npos;
        if (dropped[0] > '5' || (dropped[0] == '5' && (beyond_half || cents % 2 != 0))) ++cents;
    }
    return (value.Raw() < 0) != (percent < 0) ? -cents : cents;
}

std::int64_t DivideHalfEven(std::int64_t value, std::int64_t divisor) {
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    // Division truncates towards zero, so the step goes away from zero. -150 by 100 gives q = -1
    // with an exact half and becomes -2; -250 stays at -2.
    if (twice > divisor || (twice == divisor && q % 2 != 0)) q += (value < 0) ? -1 : 1;
    return q;
}

Money Money::FromDouble(double value) {
    // nearbyint follows the current floating-point rounding mode, which is half to even by
    // default.
    return Money(static_cast<std::int64_t>(std::nearbyint(value * kScale)));
}

std::optional<Money> Money::ParseDecimal(std::string_view text) {
    // A zero thousands mark turns grouping off, so "1,234.5" is refused.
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
    // The sign comes from the rounded cents, so -0.0001 prints as "0,00" without a minus.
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

std::string Money::FormatExact() const {
    if (raw_ % 100 == 0) return Format();
    const std::uint64_t magnitude =
        raw_ < 0 ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    std::string fraction = ZeroPadInt(4, static_cast<std::int64_t>(magnitude % kScale));
    // The last two decimals are not both zero here, so one removal is enough: 1.2340 gives
    // "1,234".
    if (fraction.back() == '0') fraction.pop_back();
    return (raw_ < 0 ? "-" : "") + GroupThousands(static_cast<std::int64_t>(magnitude / kScale)) +
           "," + fraction;
}

std::string Money::FormatPlain() const {
    const std::int64_t cents = Cents();
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           ZeroPadInt(2, static_cast<std::int64_t>(magnitude % 100));
}

}  // namespace wexo
