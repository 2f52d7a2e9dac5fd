// Banrisul CNAB 400: header, one detail per title, trailer with the total of the details.
// Header and detail are upper-cased (a-z only); details are numbered from the title's position.
#include "banks/banrisul.hpp"
#include "banks/cnab400_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The agency's first four characters and the beneficiary code, as the bank identifies the
// beneficiary in both records. The agency's digits keep their four places, so that a
// separator typed in it cannot shift the code.
std::string BeneficiaryId(const TWexoCedente& c) {
    return AccountDigits(Copy(c.Agencia(), 1, 4), 4) + DigitsOnly(c.CodigoCedente);
}

constexpr std::int64_t kTotalLimitCents = 10'000'000'000'000;  // 13 digits

}  // namespace

std::string TWexoBanrisul::RemittanceHeader400(std::int32_t) {
    const TWexoCedente& c = Cedente();
    total_cents_400_ = 0;
    FixedRecord r("Banrisul CNAB 400 header", 400);
    r.Lit(1, 9, "01REMESSA")
        .Spaces(10, 26)
        .Num(27, 39, BeneficiaryId(c))
        .Spaces(40, 46)
        .Fitted(47, 76, RightAligned(c.Nome, 30))
        .Lit(77, 79, "041")
        .Alpha(80, 87, "BANRISUL")
        .Spaces(88, 94)
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Spaces(101, 394)
        .Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBanrisul::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Banrisul CNAB 400 detalhe", 400);
    r.Lit(1, 1, "1")
        .Spaces(2, 17)
        .Num(18, 30, BeneficiaryId(c))
        .Spaces(31, 62)
        .Num(63, 70, t.NossoNumero())
        .Num(71, 72, NossoNumeroControl(t.NossoNumero()))
        .Spaces(73, 107)
        .Lit(108, 108, "1")
        .Lit(109, 110, OccurrenceCode(t))
        .Fitted(111, 120, RightAligned(t.NumeroDocumento, 10))
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "041")
        .Spaces(143, 147)
        .AsStored(148, 149, t.Carteira(), Picture::Numeric)
        .Lit(150, 150, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Fitted(157, 158, RightAligned(t.Instrucao1, 2))
        .Fitted(159, 160, RightAligned(t.Instrucao2, 2))
        .Lit(161, 161, "1")
        .Cents(162, 173, t.ValorMoraJuros, "ValorMoraJuros")
        .Lit(174, 179, "000000")
        .Lit(180, 192, "0000000000000")
        .Lit(193, 205, "0000000000000")
        .Lit(206, 218, "0000000000000")
        .Lit(219, 220, PersonKind400(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 269, s.NomeSacado)
        .Spaces(270, 274)
        .Alpha(275, 314, s.Logradouro + " " + s.Numero + " " + s.Complemento)
        .Spaces(315, 321)
        .Lit(322, 324, "000")
        .Lit(325, 326, "00")
        .Fitted(327, 334, CepDigits8(s.CEP))
        .Alpha(335, 349, s.Cidade)
        .Alpha(350, 351, s.UF)
        .Lit(352, 355, "0000")
        .Spaces(356, 356)
        .Lit(357, 369, "0000000000000")
        .Lit(370, 371, "00")
        .Spaces(372, 394)
        .Num(395, 400, TitleIndex(t) + 2);
    std::string record = UpperAscii(r.Finish());
    // Counted only once the record is built, and as the cents it holds, so the trailer always
    // equals the sum of the details written.
    total_cents_400_ += t.ValorDocumento.Cents();
    return record;
}

std::string TWexoBanrisul::RemittanceTrailer400(TRemittanceLines& lines) {
    if (total_cents_400_ >= kTotalLimitCents) {
        throw Error("Total dos títulos do arquivo remessa do Banrisul não cabe em 13 dígitos");
    }
    FixedRecord r("Banrisul CNAB 400 trailer", 400);
    r.Lit(1, 1, "9")
        .Spaces(2, 27)
        .Num(28, 40, total_cents_400_)
        .Spaces(41, 394)
        .Num(395, 400, TrailerSequence400(lines));
    return r.Finish();
}

}  // namespace wexo
