/*
 * Sets HSBC's bank number and field widths and derives from a title the nosso número check digit,
 * the 25-character free field of the barcode and two printed fields. The check digit comes from
 * the inherited Calculator, is computed anew on each call and is not stored. The printed nosso
 * número ends with it, while the free field leaves it out.
 */
#include "banks/hsbc.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoBancoHSBC::TWexoBancoHSBC(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 399;
    Digito = 9;
    Nome = "HSBC";
    TamanhoMaximoNossoNum = 10;
    AgencyWidth = 4;
    WalletWidth = 2;
    AccountWidth = 6;
}

std::string TWexoBancoHSBC::NossoNumeroCheckDigit(TWexoTitulo& title) {
    Calculator.ResetDefaults();
    Calculator.LastWeight = 7;
    Calculator.Document = title.Carteira() + title.NossoNumero();
    Calculator.Calculate();
    // Modulo 11 would turn remainder 1 into 11 - 1 = 10, which does not fit one character, so a
    // letter stands in for it.
    if (Calculator.Remainder == 1) return "P";
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoHSBC::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    // The free field holds a three-character carteira. A numeric carteira is held with two
    // digits for this bank, so it is completed with "0" on the left ("00" becomes "000").
    const std::string free_field = RequiredPiece(title.NossoNumero(), 10, "NossoNumero") +
                                   ZeroFilledPiece(c.Agencia(), 4, "Agencia") +
                                   ZeroFilledPiece(c.Conta(), 7, "Conta") +
                                   RequiredPiece(title.Carteira(), 3, "Carteira") + "1";
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoHSBC::FormatNossoNumero(TWexoTitulo& title) {
    const std::string& n = title.NossoNumero();
    return Copy(n, 1, 2) + " " + Copy(n, 3, 3) + " " + Copy(n, 6, 3) + " " + Copy(n, 9, 2) + " " +
           NossoNumeroCheckDigit(title);
}

std::string TWexoBancoHSBC::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + " " + c.Conta() + c.ContaDigito;
}

}  // namespace wexo
