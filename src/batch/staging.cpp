#include "batch/staging.hpp"

#include <cmath>
#include <cstdio>

#include "util/error.hpp"

namespace wexo {

std::string DateText(Date date) {
    return date.IsNull() ? kBlankDateText : date.Format("dd/mm/yy");
}

Date ReadDateText(const std::string& text, int reference_year) {
    const auto date = Date::ParseBrazilian(text, reference_year);
    if (!date || date->IsNull()) throw Error("'" + text + "' não é uma data válida");
    return *date;
}

Date ReadDateTextOrZero(const std::string& text, int reference_year) {
    return Date::ParseBrazilian(text, reference_year).value_or(Date());
}

Money ReadMoneyText(const std::string& text) {
    const auto value = Money::ParseBrazilian(text);
    if (!value) throw Error("'" + text + "' não é um valor válido");
    return *value;
}

Money ReadMoneyTextOrZero(const std::string& text) {
    return Money::ParseBrazilian(text).value_or(Money());
}

std::string FormatTwoDecimals(double value) {
    if (!std::isfinite(value)) value = 0;
    // Rounded on the decimal digits a person sees, half away from zero: 1.005 gives "1,01"
    // although its binary value lies just below.
    const double cents = std::round(value * 100 + (value >= 0 ? 1e-7 : -1e-7));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", cents / 100);
    std::string out(buffer);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    return out == "-0,00" ? "0,00" : out;
}

}  // namespace wexo
