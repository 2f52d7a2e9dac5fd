#include "banks/banrisul.hpp"

#include <array>

#include "banks/barcode_pieces.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {

namespace {

// Weights 2, 1, 2, 1, ... from the rightmost digit; a product of 10 or more loses 9.
int ControlDigit10(std::string_view digits) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int p = (*it - '0') * weight;
        if (p >= 10) p -= 9;
        sum += p;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

// Weights 2..7 from the rightmost digit, restarting at 2; the sum modulo 11.
int Remainder11(std::string_view digits) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    return sum % 11;
}

// Occurrence code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 8> kOccurrenceCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {8, "09"},
    {10, "18"},
    {11, "19"},
    {15, "31"},
}};

}  // namespace

TWexoBanrisul::TWexoBanrisul(TWexoBanco& owner) : TWexoBancoClass(owner) {
    Numero = 41;
    Digito = 8;
    Nome = "Banrisul";
    AgencyWidth = 4;
    WalletWidth = 2;
    AccountWidth = 7;
    TamanhoMaximoNossoNum = 8;
}

std::string TWexoBanrisul::NossoNumeroControl(std::string_view digits) {
    if (!digits.empty() && !IsAllDigits(digits)) {
        throw Error("Nosso número \"" + EscapeControls(digits) +
                    "\" não é um número inteiro válido para o cálculo do NC do Banrisul");
    }
    int d1 = ControlDigit10(digits);
    for (;;) {
        const int r = Remainder11(std::string(digits) + std::to_string(d1));
        if (r == 0) return std::to_string(d1) + "0";
        if (r > 1) return std::to_string(d1) + std::to_string(11 - r);
        // Remainder 1 has no second digit: the bank moves the first one on (10 wraps to 0).
        // Each step changes the remainder by 2, so it never comes back to 1.
        d1 = (d1 + 1) % 10;
    }
}

const char* TWexoBanrisul::OccurrenceCode(const TWexoTitulo& title) {
    return CodeForKind(kOccurrenceCodes, title);
}

std::string TWexoBanrisul::BuildBarcode(TWexoTitulo& title) {
    const TWexoCedente& c = Cedente();
    std::string free_field = c.ResponEmissao == TWexoResponEmissao::tbCliEmite ? "2" : "1";
    free_field += "1";
    free_field += ZeroFilledPiece(Copy(c.Agencia(), 2, 3), 3, "Agencia");
    free_field += ZeroFilledPiece(c.Conta(), 7, "Conta");
    free_field += ZeroFilledPiece(title.NossoNumero(), 8, "NossoNumero");
    free_field += "041";

    Calculator.ResetDefaults();
    Calculator.Formula = TWexoCalcFormula::Modulo10;
    Calculator.FirstWeight = 1;
    Calculator.LastWeight = 2;
    Calculator.CurrentWeight = 2;
    Calculator.Document = free_field;
    Calculator.Calculate();
    free_field += std::to_string(Calculator.FinalDigit);

    // Unlike the NC, remainders 0 and 10 give "1" here and remainder 1 gives "0".
    Calculator.ResetDefaults();
    Calculator.LastWeight = 7;
    Calculator.Document = free_field;
    Calculator.Calculate();
    const int r = Calculator.Remainder;
    free_field += (r == 0 || r >= 10) ? "1" : std::to_string(Calculator.FinalDigit);
    return AssembleBarcode(title, free_field);
}

std::string TWexoBanrisul::FormatNossoNumero(TWexoTitulo& title) {
    const std::string nosso_numero = PadLeftTo(title.NossoNumero(), 8, '0');
    return nosso_numero + "." + NossoNumeroControl(nosso_numero);
}

std::string TWexoBanrisul::FormatBeneficiaryCode(TWexoTitulo&) {
    const TWexoCedente& c = Cedente();
    return Copy(c.Agencia(), 1, 4) + "-" + Copy(c.Agencia(), 5, 1) + c.AgenciaDigito + "/" +
           c.CodigoCedente;
}

}  // namespace wexo
