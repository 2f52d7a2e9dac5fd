/*
 * Converts between calendar dates, text and a day serial, and between clock times and seconds of
 * the day. The parsers cut their text into integers with a digits-only helper, and TryFromYmd then
 * checks that the day exists before FromYmd computes the serial, so malformed text yields an empty
 * optional. In the other direction, formatting and month arithmetic first rebuild year, month and
 * day from the serial. DateTime leaves its date half to Date and handles only the time itself.
 */
#include "util/date.hpp"

#include "util/text.hpp"

namespace wexo {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// FromYmd and AddMonths subtract this day and Ymd adds it back, so they must share it: 1900-01-01
// is serial 2.
constexpr sys_days kEpoch = sys_days{year{1899} / 12 / 30};

// Date parts are short; nine digits is the most an int holds without overflow.
bool ParseFixedInt(std::string_view s, int& out) {
    if (s.size() > 9 || !IsAllDigits(s)) return false;
    out = 0;
    for (char c : s)
        out = out * 10 + (c - '0');
    return true;
}

}  // namespace

// Checks nothing: 31 April would silently become 1 May, so unchecked input goes through
// TryFromYmd.
Date Date::FromYmd(int y, int m, int d) {
    const sys_days days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
    return Date(static_cast<std::int32_t>((days - kEpoch).count()));
}

std::optional<Date> Date::TryFromYmd(int y, int m, int d) {
    // The ranges come before the casts to unsigned, where a negative month or day would wrap; ok()
    // then rejects days such as 30 February.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return FromYmd(y, m, d);
}

std::optional<Date> Date::ParseIso(std::string_view t) {
    int y = 0, m = 0, d = 0;
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    if (!ParseFixedInt(t.substr(0, 4), y) || !ParseFixedInt(t.substr(5, 2), m) ||
        !ParseFixedInt(t.substr(8, 2), d)) {
        return std::nullopt;
    }
    return TryFromYmd(y, m, d);
}

std::optional<Date> Date::ParseBrazilian(std::string_view text, int reference_year) {
    const std::string t = Trim(text);
    // s views the local t, which must outlive each piece cut from it.
    const std::string_view s(t);
    const auto first = s.find('/');
    const auto second = s.find('/', first == std::string_view::npos ? 0 : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
    int d = 0, m = 0, y = 0;
    // A third slash stays in this piece and fails the digit check.
    const std::string_view ys = s.substr(second + 1);
    if (!ParseFixedInt(s.substr(0, first), d) ||
        !ParseFixedInt(s.substr(first + 1, second - first - 1), m) || !ParseFixedInt(ys, y)) {
        return std::nullopt;
    }
    // With reference year 2060, "05" becomes 2005, which is before 2010, and so 2105; "10" stays
    // 2010. Years of three or more digits are taken as written.
    if (ys.size() <= 2) {
        y += reference_year / 100 * 100;
        if (y < reference_year - 50) y += 100;
    }
    return TryFromYmd(y, m, d);
}

year_month_day Date::Ymd() const {
    return year_month_day{kEpoch + std::chrono::days{days_}};
}

int Date::Year() const {
    return static_cast<int>(Ymd().year());
}

Date Date::AddMonths(int n) const {
    const year_month_day ymd = Ymd();
    year_month_day target = ymd + std::chrono::months{n};
    // 31 January plus one month lands on 28 or 29 February. The lost day does not come back in a
    // further step, so a series of months should be counted from its first date.
    if (!target.ok()) target = target.year() / target.month() / std::chrono::last;
    return Date(static_cast<std::int32_t>((sys_days{target} - kEpoch).count()));
}

namespace {

// Writes value zero-padded into the width bytes at out, as AppendZeroPadInt would.
void PutZeroPadded(char* out, int width, int value) {
    if (value >= 0 && value < (width == 2 ? 100 : 10000)) {
        for (int k = width - 1; k >= 0; --k, value /= 10)
            out[k] = static_cast<char>('0' + value % 10);
        return;
    }
    std::string digits;
    AppendZeroPadInt(digits, width, value);
    // Copies at most width characters, so a longer number cannot overwrite the pattern text after
    // it.
    digits.copy(out, static_cast<std::size_t>(width));
}

}  // namespace

std::string Date::Format(std::string_view pattern) const {
    const year_month_day ymd = Ymd();
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Every piece is as wide as its code, and every other character stands for itself: the
    // text is the pattern with the codes overwritten.
    std::string out(pattern);
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        // Tested before "yy", which would otherwise match twice and turn 2024 into "2424".
        if (rest.starts_with("yyyy")) {
            PutZeroPadded(out.data() + i, 4, y);
            i += 4;
        } else if (rest.starts_with("yy")) {
            PutZeroPadded(out.data() + i, 2, y % 100);
            i += 2;
        } else if (rest.starts_with("mm")) {
            PutZeroPadded(out.data() + i, 2, m);
            i += 2;
        } else if (rest.starts_with("dd")) {
            PutZeroPadded(out.data() + i, 2, d);
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
    if (t.size() != 19 || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' || t[16] != ':') {
        return std::nullopt;
    }
    const auto date = Date::ParseIso(t.substr(0, 10));
    int h = 0, n = 0, s = 0;
    // Digits-only parsing admits no sign, so upper limits suffice; the largest result is 86399,
    // within the constructor's range.
    if (!date || !ParseFixedInt(t.substr(11, 2), h) || !ParseFixedInt(t.substr(14, 2), n) ||
        !ParseFixedInt(t.substr(17, 2), s) || h > 23 || n > 59 || s > 59) {
        return std::nullopt;
    }
    return DateTime(*date, h * 3600 + n * 60 + s);
}

std::string DateTime::FormatTime(std::string_view pattern) const {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("hh")) {
            out += ZeroPadInt(2, Hour());
        } else if (rest.starts_with("nn")) {
            out += ZeroPadInt(2, Minute());
        } else if (rest.starts_with("ss")) {
            out += ZeroPadInt(2, Second());
        } else {
            // A literal advances by one character and skips the two-character step below.
            out.push_back(pattern[i++]);
            continue;
        }
        i += 2;
    }
    return out;
}

std::string DateTime::Iso() const {
    return date_.Iso() + "T" + FormatTime("hh:nn:ss");
}

}  // namespace wexo
