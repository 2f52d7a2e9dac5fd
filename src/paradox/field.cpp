/*
 * Turns raw type bytes into FieldType values and names, and dates and times into ISO text.
 */
#include "paradox/field.hpp"

#include <cstdio>
#include <cstdlib>

namespace wexo::paradox {

std::optional<FieldType> FieldTypeFromCode(std::uint8_t code) {
    // The accepted codes have gaps (0x07, 0x08, 0x0A, 0x0B and 0x11 to 0x13), so a range test
    // would let through bytes that have no enumerator. A new FieldType needs a case here and
    // another in FieldTypeName.
    switch (code) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x09:
        case 0x0C:
        case 0x0D:
        case 0x0E:
        case 0x0F:
        case 0x10:
        case 0x14:
        case 0x15:
        case 0x16:
        case 0x17:
        case 0x18:
            return static_cast<FieldType>(code);
        default:
            return std::nullopt;
    }
}

std::string_view FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
            return "alpha";
        case FieldType::Date:
            return "date";
        case FieldType::Short:
            return "short";
        case FieldType::Long:
            return "long";
        case FieldType::Currency:
            return "currency";
        case FieldType::Number:
            return "number";
        case FieldType::Logical:
            return "logical";
        case FieldType::Memo:
            return "memo";
        case FieldType::Blob:
            return "blob";
        case FieldType::FormattedMemo:
            return "formatted_memo";
        case FieldType::Ole:
            return "ole";
        case FieldType::Graphic:
            return "graphic";
        case FieldType::Time:
            return "time";
        case FieldType::Timestamp:
            return "timestamp";
        case FieldType::AutoIncrement:
            return "autoinc";
        case FieldType::Bcd:
            return "bcd";
        case FieldType::Bytes:
            return "bytes";
    }
    // Reached only by a value that matches no enumerator, such as an unchecked cast from a byte.
    return "unknown";
}

bool IsBlobType(FieldType type) {
    return type == FieldType::Memo || type == FieldType::Blob || type == FieldType::FormattedMemo ||
           type == FieldType::Ole || type == FieldType::Graphic;
}

std::string IsoDate(Date date) {
    const std::chrono::year_month_day ymd = date.Ymd();
    const int year = static_cast<int>(ymd.year());
    char text[32];
    // The sign is written apart from the digits because %04d counts a minus sign in its width:
    // year -1 would give "-001" instead of "-0001".
    std::snprintf(text, sizeof text, "%s%04d-%02u-%02u", year < 0 ? "-" : "", std::abs(year),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

std::string IsoTime(std::int32_t milliseconds) {
    // Expects a count from zero up. 45296789 splits into 45296 seconds and 789 ms, written
    // "12:34:56.789". Hours are not wrapped at a day, so 86400000 gives "24:00:00".
    const int ms = milliseconds % 1000;
    const int seconds = milliseconds / 1000;
    char text[32];
    if (ms == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60, ms);
    }
    return text;
}

}  // namespace wexo::paradox
