#include "banks/barcode_pieces.hpp"

#include "engine/banco_class.hpp"
#include "util/text.hpp"

namespace wexo {

std::string ZeroFilledPiece(std::string_view value, int width, const char* field) {
    if (value.empty()) return std::string(static_cast<std::size_t>(width), '0');
    std::string_view number = value;
    while (number.size() > static_cast<std::size_t>(width) && number.front() == '0')
        number.remove_prefix(1);
    const bool fits = number.size() <= static_cast<std::size_t>(width) && IsAllDigits(number);
    // A piece that does not fit is refused naming it as it was given.
    return TWexoBancoClass::BarcodePiece(fits ? number : value, width, field);
}

std::string RightZeroFilledPiece(std::string_view value, int width, const char* field) {
    if (value.empty()) return std::string(static_cast<std::size_t>(width), '0');
    TWexoBancoClass::BarcodePiece(value, width, field);
    return PadRightTo(value, width, '0');
}

}  // namespace wexo
