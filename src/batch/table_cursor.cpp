/*
 * Converts the FieldValue a source returns for a column into text, a 32-bit integer, a double or a
 * date. Each As* reader calls the virtual Field once, so a missing column raises there, and then
 * switches on the kind of the value. The text, integer and float readers first pass it through
 * Finite, which throws for an infinity or NaN; AsDate needs no such check, since a real gives no
 * date anyway. Text that cannot be converted yields 0 or an empty date, not an error.
 */
#include "batch/table_cursor.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "batch/messages.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {

// The factories set kind and the one member that goes with it. The other members keep their
// defaults, so a reader must look at kind before it uses a value.
FieldValue FieldValue::OfText(std::string value) {
    FieldValue v;
    v.kind = Kind::Text;
    v.text = std::move(value);
    return v;
}

FieldValue FieldValue::OfInteger(std::int64_t value) {
    FieldValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}

FieldValue FieldValue::OfFloat(double value) {
    FieldValue v;
    v.kind = Kind::Float;
    v.real = value;
    return v;
}

FieldValue FieldValue::OfDate(wexo::Date value) {
    FieldValue v;
    v.kind = Kind::Date;
    v.date = value;
    return v;
}

std::string FloatText(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0,3". Magnitudes from 1e15 up or below
    // 0.0001 come out in exponent form, such as "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string out(buffer);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out == "-0" ? "0" : out;
}

namespace {

// "1234.5", "1234,5" and "1.234,5" all read as 1234.5; nothing else reads as a number.
bool ParseReal(const std::string& text, double& out) {
    std::string t = Trim(text);
    // A comma decides the notation. With one, points are thousands separators and are dropped;
    // without one, a point is the decimal mark, so "1.234" reads as 1.234 and not as 1234.
    if (t.find(',') != std::string::npos) {
        std::string plain;
        for (char c : t) {
            if (c == '.') continue;
            plain.push_back(c == ',' ? '.' : c);
        }
        t = plain;
    }
    if (t.empty()) return false;
    const char* begin = t.data();
    // from_chars accepts a leading minus but no plus.
    if (*begin == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), out);
    // The whole text must be consumed: "1,2,3" becomes "1.2.3", parsing stops at the second point
    // and the text is refused. The last test rejects the words "inf" and "nan", which from_chars
    // accepts.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

std::optional<Date> ParseDateText(const std::string& text) {
    const std::string t = Trim(text);
    // Only the first ten characters count, so "2024-03-05T10:00" reads as its date and the time is
    // ignored.
    if (t.size() >= 10 && t[4] == '-') {
        if (auto d = Date::ParseIso(t.substr(0, 10))) return d;
    }
    // Four-digit years only: a source's text carries no century rule of its own.
    const auto slash = t.rfind('/');
    if (slash != std::string::npos && t.size() - slash - 1 == 4) {
        return Date::ParseBrazilian(t, 2000);
    }
    return std::nullopt;
}

// An infinity or NaN stands for no value the ERP can have meant; read as 0 (or as a text that
// reads as 0) it would send the bank a title of another value, so the row is refused.
FieldValue Finite(FieldValue v, const std::string& column) {
    if (v.kind == FieldValue::Kind::Float && !std::isfinite(v.real)) {
        const char* what = std::isnan(v.real) ? "NaN" : v.real > 0 ? "inf" : "-inf";
        throw Error(batch_text::NotANumber(column, what));
    }
    return v;
}

}  // namespace

// Field raises for a column the table does not have, and only then; the sources override this
// with a look-up that does not raise.
bool TableCursor::HasColumn(const std::string& column) const {
    try {
        Field(column);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::string TableCursor::AsText(const std::string& column) const {
    const FieldValue v = Finite(Field(column), column);
    switch (v.kind) {
        case FieldValue::Kind::Null:
            return "";
        case FieldValue::Kind::Text:
            return v.text;
        case FieldValue::Kind::Integer:
            return std::to_string(v.integer);
        case FieldValue::Kind::Float:
            return FloatText(v.real);
        case FieldValue::Kind::Date:
            return v.date.IsNull() ? "" : v.date.Format("dd/mm/yyyy");
    }
    return "";
}

std::int32_t TableCursor::AsInteger(const std::string& column) const {
    const FieldValue v = Finite(Field(column), column);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    switch (v.kind) {
        case FieldValue::Kind::Null:
        case FieldValue::Kind::Date:
            return 0;
        case FieldValue::Kind::Text:
            return ToIntOrZero(v.text);
        case FieldValue::Kind::Integer:
            // A value beyond 32 bits gives 0 instead of wrapping: 3000000000 reads as 0.
            return v.integer < kMin || v.integer > kMax ? 0 : static_cast<std::int32_t>(v.integer);
        case FieldValue::Kind::Float: {
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested
            // after rounding and before the cast, because casting a double that does not fit is
            // undefined.
            const double r = std::round(v.real);
            return r < kMin || r > kMax ? 0 : static_cast<std::int32_t>(r);
        }
    }
    return 0;
}

double TableCursor::AsFloat(const std::string& column) const {
    const FieldValue v = Finite(Field(column), column);
    switch (v.kind) {
        case FieldValue::Kind::Null:
        case FieldValue::Kind::Date:
            return 0;
        case FieldValue::Kind::Text: {
            double out = 0;
            // For "12abc" ParseReal has already stored 12 in out when it refuses the text, so its
            // result must decide.
            return ParseReal(v.text, out) ? out : 0;
        }
        case FieldValue::Kind::Integer:
            return static_cast<double>(v.integer);
        case FieldValue::Kind::Float:
            return v.real;
    }
    return 0;
}

Date TableCursor::AsDate(const std::string& column) const {
    const FieldValue v = Field(column);
    switch (v.kind) {
        case FieldValue::Kind::Date:
            return v.date;
        case FieldValue::Kind::Text:
            return ParseDateText(v.text).value_or(Date());
        default:
            return Date();
    }
}

}  // namespace wexo
