/*
 * Checks field values and turns them into digit strings for a barcode. The padding functions deal
 * with an empty value first, then test length and digits, and pad only what passed. Failures go
 * through RefusePiece, which throws, so nothing after a refusal runs for a bad value.
 */
#include "banks/barcode_pieces.hpp"

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

std::string WidthRule(int width) {
    return std::to_string(width) + " dígitos numéricos";
}

bool FitsAsDigits(std::string_view value, int width) {
    return CharCount(value) <= static_cast<std::size_t>(width) && IsAllDigits(value);
}

}  // namespace

void RefusePiece(std::string_view value, const char* field, std::string_view rule) {
    throw Error(std::string("Campo ") + field + " \"" + EscapeControls(value) +
                "\" não cabe no código de barras (" + std::string(rule) + ")");
}

std::string RequiredPiece(std::string_view value, int width, const char* field) {
    if (value.empty() || !FitsAsDigits(value, width)) RefusePiece(value, field, WidthRule(width));
    return PadLeftTo(value, width, '0');
}

std::string ZeroFilledPiece(std::string_view value, int width, const char* field) {
    if (value.empty()) return std::string(static_cast<std::size_t>(width), '0');
    std::string_view number = value;
    // Stops once the rest is width long, so an all-zero value still fills the slot. With width 4,
    // "000123" becomes "0123", while "12345" has no zero to lose and is refused.
    while (number.size() > static_cast<std::size_t>(width) && number.front() == '0')
        number.remove_prefix(1);
    // A piece that does not fit is refused naming it as it was given.
    if (!FitsAsDigits(number, width)) RefusePiece(value, field, WidthRule(width));
    return PadLeftTo(number, width, '0');
}

std::string RightZeroFilledPiece(std::string_view value, int width, const char* field) {
    if (value.empty()) return std::string(static_cast<std::size_t>(width), '0');
    if (!FitsAsDigits(value, width)) RefusePiece(value, field, WidthRule(width));
    return PadRightTo(value, width, '0');
}

// The result is the caller's own string, not a copy, so value must outlive its use.
const std::string& DigitsOrEmptyPiece(const std::string& value, const char* field) {
    if (!value.empty() && !IsAllDigits(value)) RefusePiece(value, field, "apenas dígitos");
    return value;
}

}  // namespace wexo
