/*
 * Turns the beneficiary's settings and a title's nosso número into the check digit, the barcode
 * and the printed codes. BuildBarcode and FormatNossoNumero both take the digit from
 * NossoNumeroCheckDigit, so a change there alters barcode and print together. The digit methods
 * share one Calculator and reset it before setting weights and document, because a leftover
 * setting would change the next result.
 */
#include "banks/sicredi.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

TWexoBancoSicredi::TWexoBancoSicredi(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 748;
    Digito = 10;
    Nome = "Sicredi";
    AgencyWidth = 4;
    WalletWidth = 1;
    AccountWidth = 5;
    TamanhoMaximoNossoNum = 8;
}

std::string TWexoBancoSicredi::NossoNumeroCheckDigit(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    // The branch is taken as stored: a one-character AgenciaDigito is not zero-filled here,
    // although the barcode fills it to two digits.
    Calculator.ResetDefaults();
    Calculator.LastWeight = 7;
    Calculator.Document = c.Agencia() + c.AgenciaDigito + c.CodigoCedente + title.NossoNumero();
    Calculator.Calculate();
    const int r = Calculator.Remainder;
    if (r == 1) return "1";
    if (r == 0) return "0";
    // Remainders 2 to 10 arrive here and give 9 down to 1, e.g. 5 gives 6, so the result is one
    // character.
    return std::to_string(11 - r);
}

std::string TWexoBancoSicredi::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    std::string free_field =
        c.Modalidade.empty() ? "1" : RequiredPiece(c.Modalidade, 1, "Modalidade");
    free_field += "1";
    free_field += ZeroFilledPiece(title.NossoNumero(), 8, "NossoNumero");
    free_field += NossoNumeroCheckDigit(title);
    free_field += RequiredPiece(c.Agencia(), 4, "Agencia");
    free_field += ZeroFilledPiece(c.AgenciaDigito, 2, "AgenciaDigito");
    free_field += RequiredPiece(c.Conta(), 5, "Conta");
    free_field += "10";

    // The 24 characters so far (1+1+8+1+4+2+5+2) get their own digit as the 25th. This set-up must
    // follow the call to NossoNumeroCheckDigit, which leaves weight 7 and its own document in the
    // Calculator.
    Calculator.ResetDefaults();
    Calculator.LastWeight = 9;
    Calculator.Document = free_field;
    Calculator.Calculate();
    free_field += std::to_string(Calculator.FinalDigit);
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoSicredi::FormatNossoNumero(TWexoTitulo& title) {
    const std::string& n = title.NossoNumero();
    return Copy(n, 1, 2) + "/" + Copy(n, 3, 6) + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoSicredi::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "." + c.AgenciaDigito + "." + c.Conta();
}

}  // namespace wexo
