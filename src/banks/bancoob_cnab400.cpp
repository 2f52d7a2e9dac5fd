// Bancoob CNAB 400: header, one title record per title, trailer; records are numbered 1, 2,
// 3, ... from the title's position in the list, and every record is upper-cased (a-z only).
// The title's instructions, interest, fine, discount, IOF, rebate and protest date are not
// transmitted: their positions hold constants. Numeric fields take only the digits of the
// beneficiary's numbers, so a stray character never reaches the bank; check digits go as stored
// ("X" included).
#include "banks/bancoob.hpp"
#include "banks/cnab400_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The message lines share one field: joined with one blank, never a line break in a record.
std::string MessageText(const TWexoTitulo& t) {
    return Trim(FlattenLineBreaks(JoinLines(t.Mensagem, " ")));
}

}  // namespace

std::string TWexoBancoob::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("Bancoob CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Lit(12, 19, "COBRANCA")
        .Spaces(20, 26)
        .Fitted(27, 30, RightAligned(c.Agencia(), 4))
        .Fitted(31, 31, RightAligned(c.AgenciaDigito, 1))
        .Fitted(32, 40, RightAligned(Trim(c.CodigoCedente), 9))
        .Spaces(41, 46)
        .Fitted(47, 76, RightAligned(c.Nome, 30))
        .Alpha(77, 94, "756BANCOOBCED")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Num(101, 107, file_number, "NumeroArquivo")
        .Spaces(108, 394)
        .Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBancoob::RemittanceDetail400(TWexoTitulo& t) {
    if (t.Carteira().empty()) throw Error("Carteira Inválida.\r\n");
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    const std::int64_t i = TitleIndex(t);
    FixedRecord r("Bancoob CNAB 400 registro do título", 400);
    r.Lit(1, 1, "1")
        .Lit(2, 3, PersonKind400(c.TipoInscricao))
        .Num(4, 17, DigitsOnly(c.CNPJCPF()))
        .Num(18, 21, AccountDigits(c.Agencia()))
        .Num(22, 22, CheckDigitAsStored(c.AgenciaDigito))
        // Account and digit cut to their first 9 characters, as this system has always sent
        // them (an account held with 10 digits loses its digit).
        .Num(23, 31, DigitsOnly(c.Conta()) + CheckDigitAsStored(c.ContaDigito))
        .Lit(32, 37, "000000")
        .Spaces(38, 62)
        .Num(63, 74, t.NossoNumero() + NossoNumeroCheckDigit(t))
        .Lit(75, 76, "01")
        .Lit(77, 78, "00")
        .Spaces(79, 85)
        .Lit(86, 88, "000")
        .Lit(89, 89, "0")
        .Lit(90, 94, "00000")
        .Lit(95, 95, "0")
        .Lit(96, 101, "000000")
        .Spaces(102, 106)
        .Num(107, 108, DigitsOnly(c.Modalidade))
        .Lit(109, 110, MovementCode400(t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "756")
        .Num(143, 146, AccountDigits(c.Agencia()))
        .Spaces(147, 147)
        .Alpha(148, 149, DocumentKind400(t.EspecieDoc))
        .Lit(150, 150, t.Aceite == TWexoAceite::acSim ? "1" : "0")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Lit(157, 158, "00")
        .Lit(159, 160, "01")
        .Lit(161, 166, "000000")
        .Lit(167, 172, "000000")
        .Spaces(173, 173)
        .Lit(174, 179, "000000")
        .Zeros(180, 192)
        .Lit(193, 193, "9")
        .Zeros(194, 205)
        .Zeros(206, 218)
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 274, s.NomeSacado)
        .Alpha(275, 311, s.Logradouro + " " + s.Numero)
        .Alpha(312, 326, s.Bairro)
        .AsStored(327, 334, CepDigits(s.CEP), Picture::Alphanumeric)
        .Alpha(335, 349, s.Cidade)
        .Alpha(350, 351, s.UF)
        .Alpha(352, 391, MessageText(t))
        .Lit(392, 393, "00")
        .Spaces(394, 394)
        .Num(395, 400, i + 2);
    return UpperAscii(r.Finish());
}

std::string TWexoBancoob::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("Bancoob CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, TrailerSequence400(lines));
    return UpperAscii(r.Finish());
}

}  // namespace wexo
