/*
 * Computes the nosso número check digit of bank 756 and builds the barcode's free field and the
 * printed codes from it. Barcode and printed number each calculate the digit afresh, so both
 * follow a change of agency or beneficiary code.
 */
#include "banks/bancoob.hpp"

#include <string_view>

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// One weight per digit: 4 + 10 + 7 = 21.
constexpr std::string_view kCheckDigitWeights = "319731973197319731973";

void RequireCarteira(const TWexoTitulo& title) {
    if (title.Carteira().empty()) throw Error("Carteira Inválida.\r\n");
}

}  // namespace

TWexoBancoob::TWexoBancoob(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 756;
    Digito = 0;
    Nome = "BANCO COOPERATIVO DO BRASIL S.A.";
    WalletWidth = 1;
    TamanhoMaximoNossoNum = 7;
}

std::string TWexoBancoob::NossoNumeroCheckDigit(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    const std::string digits = ZeroFilledPiece(c.Agencia(), 4, "Agencia") +
                               ZeroFilledPiece(c.CodigoCedente, 10, "CodigoCedente") +
                               ZeroFilledPiece(Trim(title.NossoNumero()), 7, "NossoNumero");
    int sum = 0;
    // Agency 1, code 1 and nosso número 2 give 7 + 1 + 6 = 14, remainder 3, digit 8.
    for (std::size_t k = 0; k < digits.size(); ++k) {
        sum += (digits[k] - '0') * (kCheckDigitWeights[k] - '0');
    }
    const int remainder = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit.
    return remainder <= 1 ? "0" : std::to_string(11 - remainder);
}

std::string TWexoBancoob::BuildBarcode(TWexoTitulo& title) {
    RequireCarteira(title);
    const TWexoCedente& c = Cedente();
    // "1" is the carteira code whatever the title holds; "001" is the instalment.
    const std::string free_field =
        "1" + ZeroFilledPiece(c.Agencia(), 4, "Agencia") +
        ZeroFilledPiece(c.Modalidade, 2, "Modalidade") +
        ZeroFilledPiece(c.CodigoCedente, 7, "CodigoCedente") +
        PadLeftTo(title.NossoNumero() + NossoNumeroCheckDigit(title), 8, '0') + "001";
    // The pieces add up to 25 characters: 1 + 4 + 2 + 7 + 8 + 3.
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoob::FormatNossoNumero(TWexoTitulo& title) {
    return title.NossoNumero() + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoob::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "/" + c.CodigoCedente;
}

}  // namespace wexo
