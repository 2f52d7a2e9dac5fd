// Santander CNAB 400: header, one detail per title, trailer with the file's total face value;
// all 400 characters and upper-cased (a-z only). Records are numbered 1 (header), the title's
// position in the list + 2 (details) and the number of lines so far + 1 (trailer).
#include <array>

#include "banks/cnab400_fields.hpp"
#include "banks/santander.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 8> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {8, "09"},
    {11, "18"},
    {14, "08"},
    {16, "07"},
}};

struct KindCode {
    const char* especie;
    const char* code;
};
constexpr std::array<KindCode, 6> kKindCodes = {
    {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"}}};

// Document kind code; a kind without a code is sent as the kind itself.
std::string DocumentKind(const TWexoTitulo& t) {
    const std::string especie = Trim(t.EspecieDoc);
    for (const KindCode& k : kKindCodes) {
        if (especie == k.especie) return k.code;
    }
    return especie;
}

// The bank's three-digit carteira codes 101, 201 and 102 are sent as 5, 6 and 4.
int CarteiraCode(const TWexoTitulo& t) {
    const int carteira = ToIntOrZero(t.Carteira());
    if (carteira < 0) {
        throw Error("Carteira \"" + EscapeControls(t.Carteira()) +
                    "\" inválida para o arquivo remessa");
    }
    switch (carteira) {
        case 101:
            return 5;
        case 201:
            return 6;
        case 102:
            return 4;
        default:
            return carteira;
    }
}

// A CNPJ has more than 12 digits; anything shorter is taken as a CPF.
const char* BeneficiaryKind(const TWexoCedente& c) {
    return DigitsOnly(c.CNPJCPF()).size() > 12 ? "02" : "01";
}

// A protest asks for instruction "06": it goes into the first instruction when that one is
// empty, otherwise it replaces the second. The title keeps the change.
void RequestProtestInstruction(TWexoTitulo& t) {
    if (!HasProtest400(t) || Trim(t.Instrucao1) == "06" || Trim(t.Instrucao2) == "06") return;
    if (Trim(t.Instrucao1).empty()) {
        t.Instrucao1 = "06";
    } else {
        t.Instrucao2 = "06";
    }
}

// Whole days from due date to protest; the field keeps the first two digits (120 gives 12).
std::string ProtestDays(const TWexoTitulo& t) {
    if (!HasProtest400(t)) return "00";
    return std::to_string(DaysBetween(t.Vencimento, t.DataProtesto));
}

// Agency and its digit for the carteira of code 5; zeros for every other carteira.
std::string CarteiraAgency(const TWexoCedente& c, int carteira_code) {
    return carteira_code == 5 ? AccountDigits(c.Agencia(), 4) + CheckDigitAsStored(c.AgenciaDigito)
                              : "00000";
}

}  // namespace

std::string TWexoBancoSantander::RemittanceHeader400(std::int32_t) {
    const TWexoCedente& c = Cedente();
    RemittanceTotal = Money();
    FixedRecord r("Santander CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 46, c.CodigoTransmissao)
        .Alpha(47, 76, c.Nome)
        .Lit(77, 79, "033")
        .Alpha(80, 94, "SANTANDER")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Lit(101, 116, "0000000000000000")
        .Spaces(117, 391)
        .Lit(392, 394, "000")
        .Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBancoSantander::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    const int carteira_code = CarteiraCode(t);
    RequestProtestInstruction(t);
    FixedRecord r("Santander CNAB 400 detalhe", 400);
    r.Lit(1, 1, "1")
        .Lit(2, 3, BeneficiaryKind(c))
        .Num(4, 17, DigitsOnly(c.CNPJCPF()))
        .Fitted(18, 37, LeftAlignedZeroFilled(Trim(c.CodigoTransmissao), 20))
        .Alpha(38, 62, t.SeuNumero)
        .AsStored(63, 69, Copy(t.NossoNumero(), 6, 7), Picture::Numeric)
        .AsStored(70, 70, NossoNumeroCheckDigit(t), Picture::Numeric)
        .Num(71, 76, DateOrZeros400(t.DataAbatimento))
        .Lit(77, 77, " ")
        .Lit(78, 78, t.PercentualMulta > 0 ? "4" : "0")
        .Num(79, 82, FinePercentHundredths(t.PercentualMulta, 4))
        .Lit(83, 84, "00")
        .Lit(85, 97, "0000000000000")
        .Spaces(98, 101)
        .Num(102, 107, DateOrZeros400(t.DataMoraJuros))
        .AsStored(108, 108, std::to_string(carteira_code), Picture::Numeric)
        .Lit(109, 110, CodeForKind(kMovementCodes, t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "033")
        .Num(143, 147, CarteiraAgency(c, carteira_code))
        .Alpha(148, 149, DocumentKind(t))
        .Lit(150, 150, "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Fitted(157, 158, LeftAlignedZeroFilled(Trim(t.Instrucao1), 2))
        .Fitted(159, 160, LeftAlignedZeroFilled(Trim(t.Instrucao2), 2))
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        .Num(174, 179, DateOrZeros400(t.DataDesconto))
        .Cents(180, 192, t.ValorDesconto, "ValorDesconto")
        .Cents(193, 205, t.ValorIOF, "ValorIOF")
        .Cents(206, 218, t.ValorAbatimento, "ValorAbatimento")
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 274, s.NomeSacado)
        .Alpha(275, 314, s.Logradouro + " " + s.Numero)
        .Alpha(315, 326, s.Bairro)
        .Alpha(327, 334, CepDigits(s.CEP))
        .Alpha(335, 349, s.Cidade)
        .AsStored(350, 351, s.UF, Picture::Alphanumeric)
        .Alpha(352, 381, s.Avalista)
        .Lit(382, 382, " ")
        .Lit(383, 383, "I")
        .AsStored(384, 384, LastChars(c.Conta(), 1), Picture::Alphanumeric)
        .AsStored(385, 385, c.ContaDigito, Picture::Alphanumeric)
        .Spaces(386, 391)
        .Num(392, 393, ProtestDays(t))
        .Lit(394, 394, " ")
        .Num(395, 400, TitleIndex(t) + 2);
    std::string record = UpperAscii(r.Finish());
    // Counted once the record is complete: a title that fails leaves the total untouched.
    RemittanceTotal += Money::FromCents(t.ValorDocumento.Cents());
    return record;
}

std::string TWexoBancoSantander::RemittanceTrailer400(TRemittanceLines& lines) {
    const std::int64_t line_count = TrailerSequence400(lines);
    FixedRecord r("Santander CNAB 400 trailer", 400);
    r.Lit(1, 1, "9")
        .Num(2, 7, line_count)
        .Cents(8, 20, RemittanceTotal, "RemittanceTotal")
        .Zeros(21, 394)
        .Num(395, 400, line_count);
    return UpperAscii(r.Finish());
}

}  // namespace wexo
