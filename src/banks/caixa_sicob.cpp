/*
 * Computes the check digits, the barcode's free field and the printed numbers of Caixa's SICOB
 * collection. Each check digit comes from CaixaCheckDigit and differs in the digits fed to it. The
 * beneficiary's data is fetched from Cedente() on each call, so a change there shows in the next
 * result. Convenio16 and the two beneficiary digits also feed the CNAB 240 records.
 */
#include "banks/caixa_sicob.hpp"

#include "banks/barcode_pieces.hpp"
#include "banks/caixa.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoCaixaEconomicaSICOB::TWexoCaixaEconomicaSICOB(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 104;
    Digito = 9;
    Nome = "Caixa Economica Federal";
    TamanhoMaximoNossoNum = 15;
}

std::string TWexoCaixaEconomicaSICOB::SicobNossoNumero(const TWexoTitulo& title) const {
    return LastChars(DigitsOnly(title.NossoNumero()), 10);
}

std::string TWexoCaixaEconomicaSICOB::BeneficiaryCodeCheckDigit(const TWexoTitulo&) {
    // The title has no influence; CodeCheckDigit exists apart so that the file header, which has
    // no title, can use the same digit.
    return CodeCheckDigit();
}

std::string TWexoCaixaEconomicaSICOB::CodeCheckDigit() {
    const TWexoCedente& c = Cedente();
    return CaixaCheckDigit(Calculator, c.Agencia() + c.CodigoCedente);
}

std::string TWexoCaixaEconomicaSICOB::AgencyAccountCheckDigit() {
    const TWexoCedente& c = Cedente();
    // Skips the 3-digit operation: "87000000123" gives "00000123", and the short "87012" gives
    // "12000000".
    const std::string account = PadRightTo(CopyFrom(c.CodigoCedente, 4), 8, '0');
    return CaixaCheckDigit(Calculator, c.Agencia() + account);
}

std::string TWexoCaixaEconomicaSICOB::NossoNumeroCheckDigit(TWexoTitulo& title) {
    // Runs over all the digits, not just the ten that SicobNossoNumero keeps, so the leading
    // digits of a longer number still change the result.
    return CaixaCheckDigit(Calculator, DigitsOnly(title.NossoNumero()));
}

std::string TWexoCaixaEconomicaSICOB::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    // SICOB's free field has no check digit of its own: nosso número, agency, code.
    const std::string free_field = RequiredPiece(SicobNossoNumero(title), 10, "NossoNumero") +
                                   RequiredPiece(c.Agencia(), 4, "Agencia") +
                                   RequiredPiece(c.CodigoCedente, 11, "CodigoCedente");
    // The pieces add up to 10 + 4 + 11 = 25 digits, the length of the free field in a boleto
    // barcode.
    return AssembleBarcode(title, free_field);
}

std::string TWexoCaixaEconomicaSICOB::FormatNossoNumero(TWexoTitulo& title) {
    return SicobNossoNumero(title) + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoCaixaEconomicaSICOB::FormatBeneficiaryCode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "/" + c.CodigoCedente + "-" + BeneficiaryCodeCheckDigit(title);
}

std::string TWexoCaixaEconomicaSICOB::Convenio16() {
    const TWexoCedente& c = Cedente();
    // 4 + 11 + 1 = 16 characters, the width of the header fields that take it. The check digit is
    // computed from the stored values, not from the padded ones: code "123" is written
    // "12300000000" but enters the digit as "123".
    return PadRightTo(DigitsOnly(c.Agencia()), 4, '0') +
           PadRightTo(DigitsOnly(c.CodigoCedente), 11, '0') + CodeCheckDigit();
}

}  // namespace wexo
