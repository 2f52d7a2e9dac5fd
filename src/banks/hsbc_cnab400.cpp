// HSBC CNAB 400: header, one detail per title, trailer, all 400 characters and upper-cased
// (a-z only). Records are numbered 1 (header), the title's position in the list + 2 (details)
// and the number of lines so far + 1 (trailer).
#include <array>

#include "banks/cnab400_fields.hpp"
#include "banks/hsbc.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

struct KindCode {
    const char* especie;
    const char* code;
};
constexpr std::array<KindCode, 8> kKindCodes = {{{"DP", "01"},
                                                 {"NP", "02"},
                                                 {"NS", "03"},
                                                 {"RC", "05"},
                                                 {"DS", "10"},
                                                 {"SD", "08"},
                                                 {"CE", "09"},
                                                 {"PD", "98"}}};

// Document kind code; a kind without a code is sent as the kind itself ("DM").
std::string DocumentKind(const TWexoTitulo& t) {
    const std::string especie = Trim(t.EspecieDoc);
    for (const KindCode& k : kKindCodes) {
        if (especie == k.especie) return k.code;
    }
    return especie;
}

// Agency (4), account (6) and account digit joined: the beneficiary's identification at HSBC.
// Each number is fitted to its own width, so a number typed with a separator or held with more
// zeros cannot shift the other.
std::string AgencyAccountDigit(const TWexoCedente& c) {
    return AccountDigits(c.Agencia(), 4) + AccountDigits(c.Conta(), 6) +
           CheckDigitAsStored(c.ContaDigito);
}

}  // namespace

std::string TWexoBancoHSBC::RemittanceHeader400(std::int32_t) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("HSBC CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Lit(27, 27, "0")
        .Num(28, 31, AccountDigits(c.Agencia()))
        .Lit(32, 33, "55")
        .Num(34, 44, AgencyAccountDigit(c))
        .Spaces(45, 46)
        .Alpha(47, 76, c.Nome)
        .Lit(77, 79, "399")
        .Alpha(80, 94, "HSBC")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Lit(101, 105, "01600")
        .Lit(106, 108, "BPI")
        .Spaces(109, 110)
        .Lit(111, 117, "LANCV08")
        .Spaces(118, 394)
        .Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

// The detail as listed runs to 401: a literal "9" at 395 and the sequence number at 396-401.
// That "9" is the one field left out, so the sequence number sits at 395-400 as in the header
// and the trailer and the record keeps its 400 characters. The carteira at 111-112 holds two
// characters.
std::string TWexoBancoHSBC::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    // The CEP's two slices (5 + 3) are taken from its digits; a short CEP gives shorter slices,
    // which the numeric fields fill with zeros.
    const std::string cep = CepDigits(s.CEP);
    FixedRecord r("HSBC CNAB 400 detalhe", 400);
    r.Lit(1, 1, "1")
        .Lit(2, 3, "02")
        .Num(4, 17, DigitsOnly(c.CNPJCPF()))
        .Lit(18, 18, "0")
        .Num(19, 22, AccountDigits(c.Agencia()))
        .Lit(23, 24, "55")
        .Num(25, 35, AgencyAccountDigit(c))
        .Spaces(36, 37)
        .Alpha(38, 62, t.SeuNumero)
        .AsStored(63, 72, t.NossoNumero(), Picture::Numeric)
        .Num(73, 78, DateOrZeros400(t.DataDesconto))
        .Cents(79, 91, t.ValorDesconto, "ValorDesconto")
        .Num(92, 97, DateOrZeros400(t.DataDesconto))
        .Cents(98, 110, t.ValorDesconto, "ValorDesconto")
        .AsStored(111, 112, t.Carteira(), Picture::Numeric)
        .Lit(113, 114, MovementCode400(t))
        .Alpha(115, 124, t.NumeroDocumento)
        .Num(125, 130, t.Vencimento.Format("ddmmyy"))
        .Cents(131, 143, t.ValorDocumento, "ValorDocumento")
        .Lit(144, 146, "399")
        .Lit(147, 151, "00000")
        .Alpha(152, 153, DocumentKind(t))
        .Lit(154, 154, "N")
        .Num(155, 160, t.DataDocumento.Format("ddmmyy"))
        .Alpha(161, 164, InstructionCodes400(t, MovementCode400(t)))
        .Cents(165, 177, t.ValorMoraJuros, "ValorMoraJuros")
        .Num(178, 183, DateOrZeros400(t.DataDesconto))
        .Cents(184, 193, t.ValorDesconto, "ValorDesconto")
        .Cents(194, 206, t.ValorIOF, "ValorIOF")
        .Cents(207, 219, t.ValorAbatimento, "ValorAbatimento")
        .Lit(220, 221, PersonKind400(s.Pessoa))
        .Num(222, 235, DigitsOnly(s.CNPJCPF))
        .Alpha(236, 275, s.NomeSacado)
        .Alpha(276, 313, s.Logradouro + s.Numero + s.Complemento)
        .Spaces(314, 315)
        .Alpha(316, 327, s.Bairro)
        .Num(328, 332, Copy(cep, 1, 5))
        .Num(333, 335, Copy(cep, 6, 3))
        .Alpha(336, 350, s.Cidade)
        .Alpha(351, 352, s.UF)
        .Alpha(353, 391, s.Avalista)
        .Lit(392, 392, c.ResponEmissao == TWexoResponEmissao::tbCliEmite ? " " : "S")
        .Num(393, 394, ProtestDays400(t))
        .Num(395, 400, TitleIndex(t) + 2);
    return UpperAscii(r.Finish());
}

std::string TWexoBancoHSBC::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("HSBC CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, TrailerSequence400(lines));
    return UpperAscii(r.Finish());
}

}  // namespace wexo
