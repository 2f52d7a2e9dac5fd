/*
 * Builds Bradesco's barcode free field and the printed nosso número and beneficiary code. The
 * constructor sets the bank's numbers and widths, and the other methods read the title, the
 * beneficiary from Cedente(), or both. The check digit runs on the shared Calculator, so its
 * results must be read before the next calculation.
 */
#include "banks/bradesco.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoBancoBradesco::TWexoBancoBradesco(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 237;
    Digito = 2;
    Nome = "Bradesco";
    AgencyWidth = 4;
    WalletWidth = 2;
    AccountWidth = 6;
    TamanhoMaximoNossoNum = 11;
}

std::string TWexoBancoBradesco::NossoNumeroCheckDigit(TWexoTitulo& title) {
    // Clears what an earlier calculation left in Calculator; only then is the last weight changed.
    Calculator.ResetDefaults();
    Calculator.LastWeight = 7;
    Calculator.Document = title.Carteira() + title.NossoNumero();
    Calculator.Calculate();
    // Carteira "09" with "00000000001" weighs 1*2 + 9*7 = 65, remainder 10, which takes neither
    // special case and prints 1.
    if (Calculator.Remainder == 1) return "P";
    if (Calculator.Remainder == 0) return "0";
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoBradesco::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    // 4 + 2 + 11 + 7 digits and the closing zero make 25. A blank agency or account becomes zeros;
    // a blank carteira or nosso número is refused.
    const std::string free_field = ZeroFilledPiece(c.Agencia(), 4, "Agencia") +
                                   RequiredPiece(title.Carteira(), 2, "Carteira") +
                                   RequiredPiece(title.NossoNumero(), 11, "NossoNumero") +
                                   ZeroFilledPiece(c.Conta(), 7, "Conta") + "0";
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoBradesco::FormatNossoNumero(TWexoTitulo& title) {
    return title.Carteira() + "/" + title.NossoNumero() + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoBradesco::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

}  // namespace wexo
