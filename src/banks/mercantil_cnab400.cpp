// Banco Mercantil CNAB 400: header, one detail per title, trailer. Records are numbered from the
// title's position in the list (header 1, details from 2); header and detail are upper-cased
// (a-z only).
#include "banks/cnab400_fields.hpp"
#include "banks/mercantil.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The code at 2-4 and the percentage at 5-17 of the detail both come from PercentualMulta; keep
// them on the same field, or the code and the percentage could disagree.
const char* FineCode(const TWexoTitulo& t) {
    return t.PercentualMulta > 0 ? "092" : "000";
}

}  // namespace

std::string TWexoBancoMercantil::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("Mercantil CNAB 400 header", 400);
    // Positions are 1-based and inclusive, and each field starts right after the previous one
    // ends, so changing one width means moving its neighbours. The record number is fixed because
    // the header comes first.
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Alpha(27, 30, c.Agencia())
        .Num(31, 45, DigitsOnly(c.CNPJCPF()))
        .Lit(46, 46, " ")
        .Alpha(47, 76, c.Nome)
        .Lit(77, 79, "389")
        .Lit(80, 94, "BANCO MERCANTIL")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Spaces(101, 381)
        .Lit(382, 389, "01600   ")
        .Num(390, 394, file_number, "NumeroArquivo")
        .Num(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBancoMercantil::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Mercantil CNAB 400 detalhe", 400);
    // The face value goes out twice, at 98-107 and 127-139; the ten-digit field is the narrower
    // and holds at most 99.999.999,99. 18-23 takes the day after the due date, fine or not: due on
    // 31 January gives 1 February. MovementCode400 fills 109-110 and also selects the instructions
    // at 157-160, so both follow one movement. The nosso número fills the 15 columns of 63-77 as 4
    // + 2 + 2 + 6 + 1. TitleIndex counts from 0, so the first title is record 2.
    r.Lit(1, 1, "1")
        .Lit(2, 4, FineCode(t))
        .Num(5, 17, FinePercentHundredths(t.PercentualMulta, 13))
        .Num(18, 23, t.Vencimento.AddDays(1).Format("ddmmyy"))
        .Spaces(24, 28)
        .Num(29, 37, c.CodigoCedente)
        .Num(38, 62, t.SeuNumero)
        .AsStored(63, 77, NossoNumeroComposition(t), Picture::Numeric)
        .Spaces(78, 82)
        .Num(83, 97, DigitsOnly(c.CNPJCPF()))
        .Cents(98, 107, t.ValorDocumento, "ValorDocumento")
        .Lit(108, 108, "1")
        .Lit(109, 110, MovementCode400(t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "389")
        .Lit(143, 147, "00000")
        .Lit(148, 149, "01")
        .Lit(150, 150, t.Aceite == TWexoAceite::acSim ? "S" : "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Alpha(157, 160, InstructionCodes400(t, MovementCode400(t)))
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        // A missing discount date is written as the day-zero date (301299): the bank reads the
        // zero discount value, not the date.
        .Num(174, 179, t.DataDesconto.Format("ddmmyy"))
        .Cents(180, 192, t.ValorDesconto, "ValorDesconto")
        .Lit(193, 205, "0000000000000")
        .Lit(206, 218, "0000000000000")
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 274, s.NomeSacado)
        .Alpha(275, 314, s.Logradouro + s.Numero)
        .Alpha(315, 326, s.Bairro)
        .Fitted(327, 334, CepDigits8(s.CEP))
        .Alpha(335, 349, s.Cidade)
        .Alpha(350, 351, s.UF)
        .Alpha(352, 381, s.Avalista)
        .Spaces(382, 393)
        .Lit(394, 394, "1")
        .Num(395, 400, TitleIndex(t) + 2);
    return UpperAscii(r.Finish());
}

// Needs the header and details already in lines, because the sequence follows from their count: a
// header and three details give 5. Only digits and blanks are written, so upper-casing would
// change nothing.
std::string TWexoBancoMercantil::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("Mercantil CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, TrailerSequence400(lines));
    return r.Finish();
}

}  // namespace wexo
