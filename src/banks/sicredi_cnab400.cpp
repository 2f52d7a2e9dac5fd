// Sicredi CNAB 400: header, one detail per title, trailer. Header and detail are upper-cased
// (a-z only); details are numbered from the title's position in the list.
//
// The bank's detail lists more fields after position 70 than a 400-column record holds. The
// record keeps every field the bank reads and drops SeuNumero (the document number at 111-120
// already identifies the title) and four filler blanks, so that the sequence ends the record.
#include <array>
#include <string>

#include "banks/cnab400_fields.hpp"
#include "banks/sicredi.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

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

// The bank identifies the title by these nine digits; a nosso número with other characters
// would reach it altered.
std::string NossoNumeroWithDigit(const std::string& nosso_numero, const std::string& digit) {
    if (!IsAllDigits(nosso_numero)) {
        throw Error("Nosso número \"" + EscapeControls(nosso_numero) +
                    "\" do Sicredi deve ter apenas dígitos no arquivo remessa");
    }
    return nosso_numero + digit;
}

}  // namespace

std::string TWexoBancoSicredi::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("Sicredi CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 31, DigitsOnly(c.CodigoCedente))
        .Num(32, 45, DigitsOnly(c.CNPJCPF()))
        .Spaces(46, 76)
        .Lit(77, 79, "748")
        .Alpha(80, 94, "SICREDI")
        .Num(95, 102, Now().date().Format("yyyymmdd"))
        .Spaces(103, 110)
        .Num(111, 117, file_number, "NumeroArquivo")
        .Spaces(118, 390)
        .Lit(391, 394, "2.00")
        .Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBancoSicredi::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    const std::string occurrence = CodeForKind(kOccurrenceCodes, t);
    FixedRecord r("Sicredi CNAB 400 detalhe", 400);
    r.Lit(1, 4, "1AAA")
        .Spaces(5, 16)
        .Lit(17, 17, "A")
        .Lit(18, 18, "A")
        .Lit(19, 19, "A")
        .Spaces(20, 47)
        .Num(48, 56, NossoNumeroWithDigit(t.NossoNumero(), NossoNumeroCheckDigit(t)))
        .Spaces(57, 62)
        .Num(63, 70, Now().date().Format("yyyymmdd"))
        .Num(71, 77, AccountDigits(c.Conta()))
        .AsStored(78, 78, c.ContaDigito, Picture::Alphanumeric)
        .Lit(79, 81, "000")
        .Lit(82, 82, t.PercentualMulta > 0 ? "2" : "0")
        .Num(83, 86, FinePercentHundredths(t.PercentualMulta, 4))
        .Cents(87, 96, t.ValorDesconto, "ValorDesconto")
        .Lit(97, 97, c.ResponEmissao == TWexoResponEmissao::tbCliEmite ? "2" : "1")
        .Lit(98, 98, "N")
        .Spaces(99, 104)
        .Lit(105, 105, " ")
        .Lit(106, 106, "0")
        .Spaces(107, 108)
        .Lit(109, 110, occurrence)
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 147, "00000000")
        .AsStored(148, 149, t.EspecieDoc, Picture::Alphanumeric)
        .Lit(150, 150, "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Fitted(157, 160, InstructionCodes400(t, occurrence))
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        .Num(174, 179, DateOrZeros400(t.DataDesconto))
        .Cents(180, 192, t.ValorDesconto, "ValorDesconto")
        .Cents(193, 205, t.ValorIOF, "ValorIOF")
        .Cents(206, 218, t.ValorAbatimento, "ValorAbatimento")
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 274, s.NomeSacado)
        .Alpha(275, 314, RunTogetherAddress(s))
        .Spaces(315, 326)
        .Alpha(327, 334, CepDigits(s.CEP))
        // The message lines go into one field of one record: joined with one blank.
        .Alpha(335, 394, JoinLines(t.Mensagem, " "))
        .Num(395, 400, TitleIndex(t) + 2);
    return UpperAscii(r.Finish());
}

std::string TWexoBancoSicredi::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("Sicredi CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, TrailerSequence400(lines));
    return r.Finish();
}

}  // namespace wexo
