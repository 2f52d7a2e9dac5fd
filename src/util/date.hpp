// Calendar dates and date-times.
//
// A Date is a count of whole days since 1899-12-30, so 0 means "no date" and still formats as
// 30/12/1899, which several bank records write on purpose. Conversions go through
// std::chrono calendar types; nothing depends on the process locale.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexo {

class Date {
  public:
    constexpr Date() = default;
    static constexpr Date FromSerial(std::int32_t days) { return Date(days); }
    // REQUIRES: a valid calendar date.
    static Date FromYmd(int year, int month, int day);
    // Empty when the date does not exist or lies outside the years 1 to 9999.
    static std::optional<Date> TryFromYmd(int year, int month, int day);
    // "YYYY-MM-DD".
    static std::optional<Date> ParseIso(std::string_view text);
    // "dd/mm/yy" or "dd/mm/yyyy". A two-digit year is taken in the century of reference_year and
    // raised by 100 years when it would lie more than 50 years before reference_year.
    static std::optional<Date> ParseBrazilian(std::string_view text, int reference_year);

    constexpr std::int32_t Serial() const { return days_; }
    constexpr bool IsNull() const { return days_ == 0; }
    std::chrono::year_month_day Ymd() const;
    int Year() const;

    constexpr Date AddDays(std::int32_t n) const { return Date(days_ + n); }
    // Same day n calendar months later; a day missing in the target month becomes its last day.
    Date AddMonths(int n) const;

    // Tokens "dd", "mm", "yyyy", "yy"; any other character is copied:
    // Format("ddmmyy"), Format("dd/mm/yyyy"), Format("yyyymmdd").
    std::string Format(std::string_view pattern) const;
    // "YYYY-MM-DD".
    std::string Iso() const { return Format("yyyy-mm-dd"); }

    constexpr auto operator<=>(const Date&) const = default;

  private:
    constexpr explicit Date(std::int32_t days) : days_(days) {}
    std::int32_t days_ = 0;
};

// Whole days from a to b (negative when b lies before a).
constexpr std::int32_t DaysBetween(Date a, Date b) {
    return b.Serial() - a.Serial();
}

class DateTime {
  public:
    constexpr DateTime() = default;
    // REQUIRES: 0 <= seconds_of_day < 86400.
    constexpr DateTime(Date date, std::int32_t seconds_of_day)
        : date_(date), seconds_(seconds_of_day) {}
    // "YYYY-MM-DDTHH:MM:SS" (also with a blank instead of "T").
    static std::optional<DateTime> ParseIso(std::string_view text);

    constexpr Date date() const { return date_; }
    constexpr std::int32_t SecondsOfDay() const { return seconds_; }
    int Hour() const { return seconds_ / 3600; }
    int Minute() const { return seconds_ / 60 % 60; }
    int Second() const { return seconds_ % 60; }

    // Time tokens "hh", "nn" (minutes), "ss"; any other character is copied: FormatTime("hhmmss").
    std::string FormatTime(std::string_view pattern) const;
    std::string Iso() const;

    constexpr auto operator<=>(const DateTime&) const = default;

  private:
    Date date_;
    std::int32_t seconds_ = 0;
};

}  // namespace wexo
