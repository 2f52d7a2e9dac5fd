/*
 * Composes Banco do Brasil's nosso número and derives from it the check digit, the barcode's free
 * field and the printed form. All of them go through Compose, where the length of the convênio and
 * the carteira choose the layout. A change to its widths therefore reaches the check digit, the
 * 25-digit free field and segment P of the CNAB 240 file together.
 */
#include "banks/banco_brasil.hpp"

#include "banks/barcode_pieces.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

bool IsWalletWithConvenio(int carteira) {
    return carteira >= 16 && carteira <= 18;
}

// Carteiras 16 and 18 with a six-digit convênio use the bank's free 17-digit nosso número.
bool UsesFreeNossoNumero(const std::string& carteira, const std::string& convenio) {
    return (carteira == "16" || carteira == "18") && CharCount(convenio) == 6;
}

}  // namespace

TWexoBancoBrasil::TWexoBancoBrasil(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 1;
    Digito = 9;
    Nome = "Banco do Brasil";
    AgencyWidth = 4;
    WalletWidth = 2;
    AccountWidth = 5;
    TamanhoMaximoNossoNum = 10;
}

// The carteira is a parameter so that BuildBarcode can force a layout the title's own carteira
// would not select. Convênios of up to six digits give 11 digits (4 + 7 or 6 + 5) and seven give
// 17: convênio 1234567 with number 42 becomes 12345670000000042. Carteiras outside 16 to 18 give 7
// + 11 = 18.
std::string TWexoBancoBrasil::Compose(const TWexoTitulo& title, int carteira) const {
    const std::string& c = Cedente().Convenio;
    const std::string n = DigitsOnly(title.NossoNumero());
    const std::size_t len = CharCount(c);
    if (!IsWalletWithConvenio(carteira)) return PadLeftTo(c, 7, '0') + PadLeftTo(n, 11, '0');
    // Must precede the length tests, or a six-digit convênio would take the 6 + 5 layout.
    if (UsesFreeNossoNumero(title.Carteira(), c)) return PadLeftTo(n, 17, '0');
    if (len <= 4) return PadLeftTo(c, 4, '0') + PadLeftTo(n, 7, '0');
    if (len <= 6) return PadLeftTo(c, 6, '0') + PadLeftTo(n, 5, '0');
    if (len == 7) return c + PadLeftTo(n, 10, '0');
    return n;
}

std::string TWexoBancoBrasil::ComposeNossoNumero(const TWexoTitulo& title) const {
    return Compose(title, ToIntOrZero(title.Carteira()));
}

std::string TWexoBancoBrasil::NossoNumeroCheckDigit(TWexoTitulo& title) {
    // The calculator is a shared member, so settings left by an earlier calculation are cleared
    // first.
    Calculator.ResetDefaults();
    Calculator.FirstWeight = 9;
    Calculator.LastWeight = 2;
    Calculator.Document = ComposeNossoNumero(title);
    Calculator.Calculate();
    // The remainder itself is the digit, not its complement to 11: 7 gives "7" and 10 gives "X".
    return Calculator.Remainder == 10 ? "X" : std::to_string(Calculator.Remainder);
}

std::string TWexoBancoBrasil::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& cedente = Cedente();
    const std::string& c = cedente.Convenio;
    const std::size_t len = CharCount(c);
    // Checked before composing, because Compose leaves a longer convênio out of its result.
    if (len > 7) {
        throw Error("Convênio \"" + EscapeControls(c) +
                    "\" do Banco do Brasil tem mais de 7 dígitos e não cabe no código de barras");
    }
    // Called for its check alone; the returned piece is not used.
    DigitsOrEmptyPiece(c, "Convenio");
    std::string free_field;
    if (UsesFreeNossoNumero(title.Carteira(), c)) {
        // 6 + 17 + 2 = 25 digits.
        free_field = c + Compose(title, 18) + "21";
    } else {
        // Carteiras other than 16, 17 and 18 are laid out as carteira 17, the layout whose
        // pieces fill exactly the 25 digits.
        const std::string carteira = RequiredPiece(title.Carteira(), 2, "Carteira");
        if (len == 7) {
            // 6 + 17 + 2 = 25: convênio 1234567, number 1 and carteira 18 give
            // 0000001234567000000000118.
            free_field = "000000" + Compose(title, 17) + carteira;
        } else {
            // 11 + 4 + 8 + 2 = 25. Passing 17 avoids the 18-digit form, which would overfill the
            // field.
            free_field = Compose(title, 17) + ZeroFilledPiece(cedente.Agencia(), 4, "Agencia") +
                         ZeroFilledPiece(cedente.Conta(), 8, "Conta") + carteira;
        }
    }
    return AssembleBarcode(title, free_field);
}

// Only the forms built without a seven-digit convênio or the free 17-digit number carry a check
// digit after a dash.
std::string TWexoBancoBrasil::FormatNossoNumero(TWexoTitulo& title) {
    const std::string& c = Cedente().Convenio;
    const std::string m = ComposeNossoNumero(title);
    const int carteira = ToIntOrZero(title.Carteira());
    if (CharCount(c) == 7) return m;
    if (CharCount(c) == 6 && m.size() == 17 && (carteira == 16 || carteira == 18)) return m;
    return m + "-" + NossoNumeroCheckDigit(title);
}

std::string TWexoBancoBrasil::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

}  // namespace wexo
