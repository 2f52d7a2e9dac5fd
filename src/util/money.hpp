// Money: a fixed-point amount with four decimal places.
//
// Held as a signed 64-bit count of ten-thousandths. Records and barcodes write whole cents,
// rounded half to even. Brazilian notation (decimal comma, thousands dot) is the product's own
// and never depends on the process locale.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexo {

class Money {
  public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money FromRaw(std::int64_t ten_thousandths) { return Money(ten_thousandths); }
    static constexpr Money FromCents(std::int64_t cents) { return Money(cents * 100); }
    // value rounded half to even to four decimals. REQUIRES: |value| < 9e14.
    static Money FromDouble(double value);

    // "2.5", "-1234.5678": plain notation of JSON and command lines (no thousands separator).
    static std::optional<Money> ParseDecimal(std::string_view text);
    // "2,5", "1.234,56", "R$ 1.234,56": Brazilian notation of the staging fields.
    static std::optional<Money> ParseBrazilian(std::string_view text);

    constexpr std::int64_t Raw() const { return raw_; }
    // Whole cents, an exact half going to the even neighbour (0.125 gives 12, 0.135 gives 14).
    std::int64_t Cents() const;
    double ToDouble() const { return static_cast<double>(raw_) / kScale; }
    constexpr bool IsZero() const { return raw_ == 0; }

    // "#,##0.00" in Brazilian notation: 1234.5 gives "1.234,50".
    std::string Format() const;
    // "R$ #,##0.00": 1234.5 gives "R$ 1.234,50"; negatives "-R$ 1,50".
    std::string FormatCurrency() const;
    // Plain "1234.50", for machine-readable output.
    std::string FormatPlain() const;
    // Format with the third and fourth decimals when the value has them: -0.0001 gives
    // "-0,0001", 2.5 gives "2,50".
    std::string FormatExact() const;

    constexpr Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    constexpr Money& operator+=(Money o) {
        raw_ += o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

  private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

// value divided by divisor, an exact half going to the even neighbour. REQUIRES: divisor > 0.
std::int64_t DivideHalfEven(std::int64_t value, std::int64_t divisor);

// Raises wexo::Error naming field and the value with all its decimals when value is negative,
// also when it rounds to zero cents: a boleto or a bank file holds no negative amount.
void RequireNotNegative(Money value, const char* field);

// percent percent of value in whole cents, rounded once, half to even, from the exact product.
// The percentage is taken as the shortest decimal that reads back as the same double (0.01 is
// exactly one hundredth). Empty when percent is not a finite number or the cents pass 18
// digits.
std::optional<std::int64_t> PercentOfInCents(Money value, double percent);

}  // namespace wexo
