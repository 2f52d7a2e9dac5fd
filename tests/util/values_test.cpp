/*
 * Checks the value types for amounts, dates and times, mainly at the points where rounding,
 * overflow or the calendar could go wrong. Amounts are whole ten-thousandths in 64 bits, so
 * parsing rounds to four decimals and going to cents rounds again, both with halves to even.
 * Parsers return an empty optional for text they refuse. Functions that depend on the present take
 * the year as an argument or read a clock object, which keeps their results repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/clock.hpp"
#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {
namespace {

// 0.125 is 12.5 cents and goes to 12, while 0.135 is 13.5 and goes to 14. Just past the half,
// 0.0051 is 0.51 cents and rounds up to 1.
TEST(Money, CentsRoundHalfToEven) {
    const std::pair<const char*, int64_t> cases[] = {
        {"0.125", 12},  {"0.135", 14},   {"0.005", 0},  {"0.015", 2},    {"-0.125", -12},
        {"100", 10000}, {"1.2349", 123}, {"0.0051", 1}, {"-0.135", -14},
    };
    for (const auto& [text, cents] : cases) {
        EXPECT_EQ(Money::ParseDecimal(text)->Cents(), cents) << text;
    }
}

TEST(Money, Formats) {
    EXPECT_EQ(Money::FromDouble(1234.5).FormatCurrency(), "R$ 1.234,50");
    EXPECT_EQ(Money::FromDouble(1.5).FormatCurrency(), "R$ 1,50");
    EXPECT_EQ(Money::FromDouble(-1.5).FormatCurrency(), "-R$ 1,50");
    EXPECT_EQ(Money::FromDouble(1234567.891).Format(), "1.234.567,89");
    EXPECT_EQ(Money().Format(), "0,00");
    EXPECT_EQ(Money::FromCents(123456).FormatPlain(), "1234.56");
    // The lowest raw value cannot be negated in 64 bits, so taking its absolute value before
    // formatting would overflow.
    EXPECT_EQ(Money::FromRaw(INT64_MIN).Format().substr(0, 1), "-");
    EXPECT_EQ(Money::FromRaw(-1).FormatExact(), "-0,0001");
    // The exact form shows at least two decimals and drops further trailing zeros: raw 21250 is
    // 2.1250, shown as 2,125, while 2.5 keeps its second decimal.
    EXPECT_EQ(Money::FromRaw(21250).FormatExact(), "2,125");
    EXPECT_EQ(Money::FromCents(250).FormatExact(), "2,50");
}

// A percentage of an amount, rounded once to cents from the exact product; the percentage is
// the decimal it was typed as (0.01, not the binary fraction nearest to it).
TEST(Money, PercentOfInCents) {
    struct Case {
        const char* value;
        double percent;
        std::int64_t cents;
    };
    // The first row shows why rounding must happen once: 0.01% of 50.25 is 0.5025 cents, giving 1,
    // but rounding to four decimals first would leave exactly 0.5 and give 0. In the last row the
    // cents fit in 64 bits although the same amount in ten-thousandths would not.
    const Case cases[] = {
        {"50.25", 0.01, 1},
        {"1.00", 0.5, 0},
        {"3.00", 0.5, 2},
        {"0.10", 5, 0},
        {"0.30", 5, 2},
        {"100", 2, 200},
        {"5.00", 0.1, 0},
        {"15.00", 0.1, 2},
        {"100000", 1e-5, 1},
        {"-3.00", 0.5, -2},
        {"3.00", -0.5, -2},
        {"0.0001", 0, 0},
        {"99999999999999", 1e3, 99999999999999000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentOfInCents(*Money::ParseDecimal(c.value), c.percent), c.cents)
            << c.value << " at " << c.percent << "%";
    }
    const Money hundred = Money::FromCents(10000);
    // A product too large for the result, or a percentage that is not finite, gives no value
    // instead of a wrong amount.
    EXPECT_FALSE(PercentOfInCents(hundred, 1e300).has_value());
    EXPECT_FALSE(PercentOfInCents(hundred, std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(PercentOfInCents(hundred, std::nan("")).has_value());
}

TEST(Money, Parsing) {
    EXPECT_EQ(Money::ParseBrazilian("2,5"), Money::FromDouble(2.5));
    EXPECT_EQ(Money::ParseBrazilian("1.234,56"), Money::FromCents(123456));
    EXPECT_EQ(Money::ParseBrazilian("R$ 10,00"), Money::FromCents(1000));
    EXPECT_EQ(Money::ParseDecimal("2.5"), Money::FromDouble(2.5));
    // Half of a ten-thousandth goes to the even neighbour, zero, and leaves no negative zero;
    // 0.00015 is one and a half and goes to 2.
    EXPECT_EQ(Money::ParseDecimal("-0.00005"), Money::FromRaw(0));
    EXPECT_EQ(Money::ParseDecimal("0.00015"), Money::FromRaw(2));
    // The long number is well formed but exceeds the 64-bit range, so it is refused like the
    // malformed ones.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-", "99999999999999999999", "1e5"}) {
        EXPECT_FALSE(Money::ParseDecimal(bad).has_value()) << bad;
    }
    for (const char* bad : {"", "2.5.,", ".5", "1,2,3"}) {
        EXPECT_FALSE(Money::ParseBrazilian(bad).has_value()) << bad;
    }
}

TEST(Date, SerialsAndFormats) {
    // A default date is a real day that formats normally, so blank output cannot be used to detect
    // an unset one.
    EXPECT_EQ(Date().Format("dd/mm/yyyy"), "30/12/1899");
    EXPECT_EQ(Date().Format("ddmmyyyy"), "30121899");
    const Date d = Date::FromYmd(2010, 5, 10);
    EXPECT_EQ(d.Format("ddmmyy"), "100510");
    EXPECT_EQ(d.Format("yyyymmdd"), "20100510");
    EXPECT_EQ(d.Iso(), "2010-05-10");
    EXPECT_EQ(DaysBetween(Date::FromYmd(1997, 10, 7), d), 4598);
    // A day the target month lacks falls back to that month's last day instead of spilling into
    // March.
    EXPECT_EQ(Date::FromYmd(2010, 1, 31).AddMonths(1).Iso(), "2010-02-28");
    EXPECT_EQ(Date::FromYmd(2010, 12, 15).AddMonths(2).Iso(), "2011-02-15");
    EXPECT_EQ(Date::FromYmd(2010, 3, 1).AddDays(-1).Iso(), "2010-02-28");
    // The second argument is seconds since midnight, here 50850. In time patterns "nn" stands for
    // the minutes.
    const DateTime t(d, 14 * 3600 + 7 * 60 + 30);
    EXPECT_EQ(t.FormatTime("hhnnss"), "140730");
    EXPECT_EQ(t.Iso(), "2010-05-10T14:07:30");
}

TEST(Date, Parsing) {
    EXPECT_EQ(Date::ParseIso("2024-02-29")->Iso(), "2024-02-29");
    // Month and day need both digits, and 29 February passes only in a leap year.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "", "abcd-ef-gh"}) {
        EXPECT_FALSE(Date::ParseIso(bad).has_value()) << bad;
    }
    // Two-digit years: the current century, raised by 100 years when more than 50 years back.
    EXPECT_EQ(Date::ParseBrazilian("10/05/10", 2026)->Iso(), "2010-05-10");
    // 2076 lies ahead of 2026 and is kept; the rule never lowers a year to 1976.
    EXPECT_EQ(Date::ParseBrazilian("01/01/76", 2026)->Iso(), "2076-01-01");
    // Seen from 2080, 2029 is 51 years back and moves to 2129, while 2030 is exactly 50 back and
    // stays.
    EXPECT_EQ(Date::ParseBrazilian("01/01/29", 2080)->Iso(), "2129-01-01");
    EXPECT_EQ(Date::ParseBrazilian("01/01/30", 2080)->Iso(), "2030-01-01");
    EXPECT_EQ(Date::ParseBrazilian("31/12/1999", 2026)->Iso(), "1999-12-31");
    EXPECT_FALSE(Date::ParseBrazilian("  /  /  ", 2026).has_value());
    EXPECT_FALSE(Date::ParseBrazilian("31/02/10", 2026).has_value());
    // Numbers far beyond an int must be refused, not wrapped into a plausible day or year.
    EXPECT_FALSE(Date::ParseBrazilian("3000000000000000/077/", 2026).has_value());
    EXPECT_FALSE(Date::ParseBrazilian("01/01/99999999999", 2026).has_value());
    EXPECT_EQ(DateTime::ParseIso("2026-12-15T14:07:30")->FormatTime("hh:nn:ss"), "14:07:30");
    EXPECT_FALSE(DateTime::ParseIso("2026-12-15T24:00:00").has_value());
}

TEST(Clock, FixedAndSystem) {
    const DateTime at(Date::FromYmd(2026, 12, 15), 60);
    EXPECT_EQ(FixedClock(at).Now(), at);
    // The real clock gives a different value at each run, so a loose lower bound is what can be
    // checked.
    EXPECT_GT(Clock::System().Now().date().Year(), 2000);
}

}  // namespace
}  // namespace wexo
