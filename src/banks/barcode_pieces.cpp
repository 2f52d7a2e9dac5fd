#include "banks/barcode_pieces.hpp"

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

[[noreturn]] void RejectPiece(std::string_view value, const char* field) {
    throw Error(std::string("Campo ") + field + " \"" + std::string(value) +
                "\" não cabe no código de barras (apenas dígitos)");
}

}  // namespace

std::string ZeroFilledPiece(std::string_view value, int width, const char* field) {
    std::string piece = PadLeftTo(value, width, '0');
    if (!IsAllDigits(piece)) RejectPiece(value, field);
    return piece;
}

std::string RequireDigits(std::string value, const char* field) {
    if (!IsAllDigits(value)) RejectPiece(value, field);
    return value;
}

}  // namespace wexo
