// Bradesco CNAB 400: header, one detail record per title, trailer. Records are numbered from
// the title's position in the list (header 1, details from 2); every record is upper-cased
// (a-z only).
#include "banks/bradesco.hpp"
#include "banks/cnab400_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// back() on an empty list is undefined, so a title without messages gives an empty string, which
// leaves the message field without text.
std::string LastMessageLine(const TWexoTitulo& t) {
    return t.Mensagem.empty() ? std::string() : t.Mensagem.back();
}

}  // namespace

std::string TWexoBancoBradesco::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("Bradesco CNAB 400 header", 400);
    // Positions count from 1 and include both ends: the 11 characters of "01REMESSA01" fill 1 to
    // 11. The ranges adjoin up to 400, so widening a field means moving its neighbours too.
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 46, DigitsOnly(c.CodigoCedente))
        .Alpha(47, 76, c.Nome)
        .Num(77, 79, Numero)
        .Alpha(80, 94, "BRADESCO")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Spaces(101, 108)
        .Lit(109, 110, "MX")
        .Num(111, 117, file_number, "NumeroArquivo")
        .Spaces(118, 394)
        .Lit(395, 400, "000001");
    // Upper-casing comes last so that it reaches the fields taken from stored data as well as the
    // literals. Changing a-z swaps one byte for one byte, so no field moves.
    return UpperAscii(r.Finish());
}

std::string TWexoBancoBradesco::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Bradesco CNAB 400 detalhe", 400);
    // The fine marker in 66 and the percentage in 67-70 both come from PercentualMulta and must
    // agree. The same holds for the movement code, written in 109-110 and passed again to choose
    // the instruction codes in 157-160. Position 93 is "2" only when the beneficiary issues the
    // slip, and "1" for any other issuer. The record number is the title's index plus 2, as the
    // header took 000001: index 0 gives 000002 and index 9 gives 000011.
    r.Lit(1, 1, "1")
        .Lit(2, 20, "0000000000000000000")
        .Lit(21, 21, "0")
        .Num(22, 24, ToIntOrZero(t.Carteira()))
        .Num(25, 29, AccountDigits(c.Agencia()))
        .Num(30, 36, AccountDigits(c.Conta()))
        .AsStored(37, 37, c.ContaDigito, Picture::Alphanumeric)
        .Alpha(38, 62, t.SeuNumero)
        .Lit(63, 65, "000")
        .Lit(66, 66, t.PercentualMulta > 0 ? "2" : "0")
        .Num(67, 70, FinePercentHundredths(t.PercentualMulta, 4))
        .AsStored(71, 81, DigitsOnly(t.NossoNumero()), Picture::Numeric)
        .AsStored(82, 82, NossoNumeroCheckDigit(t), Picture::Alphanumeric)
        .Cents(83, 92, t.ValorDesconto, "ValorDesconto")
        .Lit(93, 93, c.ResponEmissao == TWexoResponEmissao::tbCliEmite ? "2" : "1")
        .Lit(94, 94, "N")
        .Spaces(95, 104)
        .Lit(105, 105, " ")
        .Lit(106, 106, "0")
        .Lit(107, 108, "  ")
        .Lit(109, 110, MovementCode400(t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 147, "00000000")
        .Alpha(148, 149, DocumentKind400(t.EspecieDoc))
        .Lit(150, 150, "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Alpha(157, 160, InstructionCodes400(t, MovementCode400(t)))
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
        .Alpha(335, 394, LastMessageLine(t))
        .Num(395, 400, TitleIndex(t) + 2);
    return UpperAscii(r.Finish());
}

std::string TWexoBancoBradesco::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("Bradesco CNAB 400 trailer", 400);
    // The trailer carries no totals: lines serves only to work out the closing sequence number,
    // which continues the numbering of the records before it.
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, TrailerSequence400(lines));
    return UpperAscii(r.Finish());
}

}  // namespace wexo
