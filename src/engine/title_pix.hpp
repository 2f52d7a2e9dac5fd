// The PIX payload a title's boleto carries (the hybrid boleto: the same title payable by its
// barcode or by a PIX QR code).
#pragma once

#include <string>

#include "util/money.hpp"

namespace wexo {

class TWexoTitulo;

// A copia e cola for a title of that value, checked as PixPayloadOf checks the title's own.
// Returns it unchanged.
const std::string& CheckedCopiaECola(const std::string& text, Money value);

// The title's PixCopiaECola, checked: a payload that is no valid PIX payload, or whose amount
// differs from ValorDocumento, raises a wexo::Error saying so. Without one, a static payload for
// the beneficiary's ChavePix: the title's value, the beneficiary's name and city in ASCII
// capitals (at most 25 and 15 characters) and the nosso número as txid. Empty when the title
// has no copia e cola and the beneficiary no key.
std::string PixPayloadOf(const TWexoTitulo& title);

}  // namespace wexo
