/*
 * Sets up bank 033 and builds a title's barcode free field and printed fields.
 * NossoNumeroCheckDigit serves the barcode, the printed number and the remittance detail, so all
 * three carry the same digit. Printing can also change the title's carteira, which the remittance
 * reads later.
 */
#include "banks/santander.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoBancoSantander::TWexoBancoSantander(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 33;
    Digito = 7;
    Nome = "Santander";
    TamanhoMaximoNossoNum = 12;
    AgencyWidth = 4;
    WalletWidth = 3;
    AccountWidth = 8;
}

std::string TWexoBancoSantander::NossoNumeroCheckDigit(TWexoTitulo& title) {
    // The calculator keeps its settings between calls, so the reset must come before the weight
    // limit is set.
    Calculator.ResetDefaults();
    Calculator.LastWeight = 9;
    Calculator.Document = title.NossoNumero();
    Calculator.Calculate();
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoSantander::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    const std::string nosso_numero = RequiredPiece(title.NossoNumero(), 12, "NossoNumero");
    // The free field has 25 digits: 1 + 7 + 12 + 1 + 1 + 3.
    const std::string free_field = "9" + ZeroFilledPiece(c.CodigoCedente, 7, "CodigoCedente") +
                                   nosso_numero + NossoNumeroCheckDigit(title) + "0" +
                                   ZeroFilledPiece(Trim(c.Modalidade), 3, "Modalidade");
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoSantander::FormatNossoNumero(TWexoTitulo& title) {
    // The printed boleto shows the bank's own carteira code; the title keeps it, and the
    // remittance maps both forms to the same code.
    switch (ToIntOrZero(title.Carteira())) {
        case 4:
            title.SetCarteira("102");
            break;
        case 5:
            title.SetCarteira("101");
            break;
        case 6:
            title.SetCarteira("201");
            break;
        default:
            break;
    }
    return PadLeftTo(title.NossoNumero(), 12, '0') + " " + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoSantander::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

}  // namespace wexo
