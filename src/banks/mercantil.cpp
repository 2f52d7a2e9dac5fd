#include "banks/mercantil.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/text.hpp"

namespace wexo {

namespace {

// The composed nosso número carries this constant between the agency and the carteira.
constexpr const char* kCompositionInfix = "22";

std::string NossoNumero6(const TWexoTitulo& title) {
    return PadRightTo(title.NossoNumero(), 6, '0');
}

}  // namespace

TWexoBancoMercantil::TWexoBancoMercantil(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 389;
    Digito = 1;
    Nome = "Banco Mercantil";
    WalletWidth = 2;
    TamanhoMaximoNossoNum = 6;
}

std::string TWexoBancoMercantil::CompositionFor(TWexoTitulo& title, const std::string& carteira) {
    return PadRightTo(Cedente().Agencia(), 4, '0') + kCompositionInfix + carteira +
           NossoNumero6(title) + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoMercantil::NossoNumeroComposition(TWexoTitulo& title) {
    return CompositionFor(title, title.Carteira());
}

std::string TWexoBancoMercantil::NossoNumeroCheckDigit(TWexoTitulo& title) {
    Calculator.ResetDefaults();
    Calculator.CurrentWeight = 2;
    Calculator.Document =
        Cedente().Agencia() + kCompositionInfix + title.Carteira() + NossoNumero6(title);
    Calculator.Calculate();
    return std::to_string(Calculator.FinalDigit);
}

std::string TWexoBancoMercantil::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& cedente = Cedente();
    RightZeroFilledPiece(cedente.Agencia(), 4, "Agencia");
    RightZeroFilledPiece(title.NossoNumero(), 6, "NossoNumero");
    const std::string codigo_cedente =
        RightZeroFilledPiece(cedente.CodigoCedente, 9, "CodigoCedente");
    // The carteira's slot holds two digits, so a carteira held as "0" is sent as "00"; the
    // check digit stays the one over the carteira as stored, the digit that the printed nosso
    // número and the remittance carry.
    const std::string carteira = RequiredPiece(title.Carteira(), 2, "Carteira");
    const std::string discount_flag = title.ValorDesconto > Money() ? "2" : "0";
    return AssembleBarcode(title, CompositionFor(title, carteira) + codigo_cedente + discount_flag);
}

std::string TWexoBancoMercantil::FormatNossoNumero(TWexoTitulo& title) {
    return CopyFrom(NossoNumeroComposition(title), 5);
}

std::string TWexoBancoMercantil::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

}  // namespace wexo
