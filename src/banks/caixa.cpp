/*
 * Composes Caixa's 17-digit nosso número and derives the barcode free field and printed fields
 * from it and the beneficiary code. ComposeCaixaNossoNumero is the common source for the barcode,
 * the check digit and the printed number, so the three agree. Each check digit goes through
 * CaixaCheckDigit, which resets the shared Calculator and returns its result as text.
 */
#include "banks/caixa.hpp"

#include <algorithm>

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The two carteiras Caixa accepts and the modality digit each one opens the nosso número with.
const char* ModalityOf(const std::string& carteira) {
    if (carteira == "RG") return "1";
    if (carteira == "SR") return "2";
    throw Error("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
}

}  // namespace

std::string CaixaCheckDigit(TWexoCalcDigito& calculator, std::string_view digits) {
    calculator.ResetDefaults();
    calculator.FirstWeight = 9;
    calculator.LastWeight = 2;
    calculator.Document = std::string(digits);
    calculator.Calculate();
    // The remainder is used as it is, not subtracted from 11. "12" weighs 2*9 + 1*8 = 26,
    // remainder 4, so the digit is "4".
    return calculator.Remainder == 10 ? "0" : std::to_string(calculator.Remainder);
}

TWexoCaixaEconomica::TWexoCaixaEconomica(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 104;
    Digito = 9;
    Nome = "Caixa Economica Federal";
    TamanhoMaximoNossoNum = 15;
}

std::string TWexoCaixaEconomica::ComposeCaixaNossoNumero(const TWexoTitulo& title) const {
    // The second digit "4" marks a number issued by the beneficiary.
    const std::string digits = DigitsOnly(title.NossoNumero());
    // The cap keeps 15 - kept below from wrapping around, as both are unsigned.
    const std::size_t kept = std::min<std::size_t>(digits.size(), 15);
    std::string composed;
    composed.reserve(17);
    // "RG" with number 123 gives "14", twelve zeros and "123".
    composed.append(ModalityOf(title.Carteira())).append("4").append(15 - kept, '0');
    return composed.append(digits, 0, kept);
}

std::string TWexoCaixaEconomica::BeneficiaryCodeCheckDigit(const TWexoTitulo&) {
    // BuildBarcode weighs the zero-filled code instead; for a numeric code the digit is the same,
    // since zeros on the left add nothing to the sum.
    return CaixaCheckDigit(Calculator, Cedente().CodigoCedente);
}

std::string TWexoCaixaEconomica::NossoNumeroCheckDigit(TWexoTitulo& title) {
    return CaixaCheckDigit(Calculator, ComposeCaixaNossoNumero(title));
}

std::string TWexoCaixaEconomica::BuildBarcode(TWexoTitulo& title) {
    const std::string m = ComposeCaixaNossoNumero(title);
    const std::string code = RequiredPiece(Cedente().CodigoCedente, 6, "CodigoCedente");
    // The modality digit moves behind the nosso número's digits 3-5; the issuer digit "4" sits
    // between digits 6-8 and 9-17.
    const std::string_view digits(m);  // 17 ASCII digits
    std::string free_field;
    free_field.reserve(25);
    // For "14123456789012345" the code and its digit are followed by 123, 1, 456, 4 and 789012345,
    // which makes 24 digits.
    free_field.append(code)
        .append(CaixaCheckDigit(Calculator, code))
        .append(digits.substr(2, 3))
        .append(digits.substr(0, 1))
        .append(digits.substr(5, 3))
        .append("4")
        .append(digits.substr(8, 9));
    // The 25th digit weighs the 24 before it, so it must be added last.
    free_field += CaixaCheckDigit(Calculator, free_field);
    return AssembleBarcode(title, free_field);
}

std::string TWexoCaixaEconomica::FormatNossoNumero(TWexoTitulo& title) {
    return ComposeCaixaNossoNumero(title) + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoCaixaEconomica::FormatBeneficiaryCode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "/" + c.CodigoCedente + "-" + BeneficiaryCodeCheckDigit(title);
}

}  // namespace wexo
