/*
 * Computes Itaú's check digit (DAC) and builds from it the 25-character free field and the printed
 * nosso número. The carteira decides whether agency and account enter the DAC, so changing it can
 * change the digit even when the nosso número stays the same. The same digit is also used by the
 * bank's CNAB 240 and CNAB 400 records.
 */
#include "banks/itau.hpp"

#include <array>
#include <string_view>

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Carteiras whose DAC leaves the agency and account out.
constexpr std::array<std::string_view, 5> kCarteirasWithoutAccount = {"126", "131", "146", "150",
                                                                      "168"};

bool DacLeavesAccountOut(const std::string& carteira) {
    for (const std::string_view c : kCarteirasWithoutAccount) {
        if (carteira == c) return true;
    }
    return false;
}

}  // namespace

TWexoBancoItau::TWexoBancoItau(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 341;
    Digito = 7;
    Nome = "Banco Itau";
    AgencyWidth = 4;
    WalletWidth = 3;
    AccountWidth = 5;
    TamanhoMaximoNossoNum = 8;
}

std::string TWexoBancoItau::NossoNumeroCheckDigit(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    // Padding keeps the digits before the nosso número on fixed weights: the weights alternate
    // from the right, so "123" unpadded would shift the carteira by five places and swap its 1s
    // and 2s.
    const std::string nosso_numero = PadLeftTo(title.NossoNumero(), 8, '0');
    const std::string& carteira = title.Carteira();
    Calculator.ResetDefaults();
    Calculator.FirstWeight = 1;
    Calculator.LastWeight = 2;
    Calculator.CurrentWeight = 2;
    Calculator.Formula = TWexoCalcFormula::Modulo10;
    Calculator.Document = DacLeavesAccountOut(carteira)
                              ? carteira + nosso_numero
                              : c.Agencia() + c.Conta() + carteira + nosso_numero;
    Calculator.Calculate();
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoItau::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    const std::string free_field =
        RequiredPiece(title.Carteira(), 3, "Carteira") +
        ZeroFilledPiece(title.NossoNumero(), 8, "NossoNumero") + NossoNumeroCheckDigit(title) +
        RequiredPiece(c.Agencia(), 4, "Agencia") + RequiredPiece(c.Conta(), 5, "Conta") +
        RequiredPiece(c.ContaDigito, 1, "ContaDigito") + "000";
    return AssembleBarcode(title, free_field);
}

std::string TWexoBancoItau::FormatNossoNumero(TWexoTitulo& title) {
    // Short or empty carteiras shift the marks; InsertAt appends past the end.
    const std::string joined = title.Carteira() + PadLeftTo(title.NossoNumero(), 8, '0');
    // The slash goes in first, and position 13 counts it: "10912345678" becomes "109/12345678",
    // then "109/12345678-", and the DAC follows.
    return InsertAt(InsertAt(joined, "/", 4), "-", 13) + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoItau::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "/" + c.Conta() + "-" + c.ContaDigito;
}

}  // namespace wexo
