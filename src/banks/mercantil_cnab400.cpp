// Banco Mercantil CNAB 400: header, one detail per title, trailer. Records are numbered from the
// title's position in the list (header 1, details from 2); header and detail are upper-cased
// (a-z only).
#include <array>
#include <cmath>

#include "banks/mercantil.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds past the table register the title.
constexpr std::array<const char*, 16> kMovementCodes = {
    "01", "02", "01", "04", "05", "01", "01", "06", "09", "01", "18", "19", "01", "01", "08", "31"};

const char* MovementCode(const TWexoTitulo& title) {
    const auto kind = title.OcorrenciaOriginal.Kind;
    return kind < kMovementCodes.size() ? kMovementCodes[kind] : "01";
}

const char* FineCode(const TWexoTitulo& t) {
    return t.PercentualMulta > 0 ? "092" : "000";
}

std::int64_t FinePercentHundredths(double percent) {
    const double hundredths = std::nearbyint(percent * 100);
    if (!(std::fabs(hundredths) < 1e12)) {
        throw Error("PercentualMulta fora do limite do arquivo remessa");
    }
    return static_cast<std::int64_t>(hundredths);
}

const char* PayerKind(TWexoPessoa kind) {
    switch (kind) {
        case TWexoPessoa::pFisica:
            return "01";
        case TWexoPessoa::pJuridica:
            return "02";
        case TWexoPessoa::pOutras:
            break;
    }
    return "99";
}

// A protest date after the due date asks for instruction "06" with the days to protest; a
// count of 100 days or more keeps its first two digits. A protest date on or before the due
// date counts as no protest.
std::string InstructionCodes(const TWexoTitulo& t) {
    if (t.DataProtesto.Serial() > 0 && t.DataProtesto > t.Vencimento) {
        return "06" + PadLeftTo(std::to_string(DaysBetween(t.Vencimento, t.DataProtesto)), 2, '0');
    }
    if (std::string_view(MovementCode(t)) == "31") return "9999";
    return PadLeftTo(Trim(t.Instrucao1), 2, '0') + PadLeftTo(Trim(t.Instrucao2), 2, '0');
}

// The postal code is digits only; a short one is completed with zeros on the right.
std::string Cep8(const TWexoSacado& s) {
    return PadRightTo(DigitsOnly(s.CEP), 8, '0');
}

}  // namespace

std::string TWexoBancoMercantil::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    FixedRecord r("Mercantil CNAB 400 header", 400);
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
        .Num(390, 394, file_number)
        .Num(395, 400, "000001");
    return UpperAscii(r.Finish());
}

std::string TWexoBancoMercantil::RemittanceDetail400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Mercantil CNAB 400 detail", 400);
    r.Lit(1, 1, "1")
        .Lit(2, 4, FineCode(t))
        .Num(5, 17, FinePercentHundredths(t.PercentualMulta))
        .Num(18, 23, t.Vencimento.AddDays(1).Format("ddmmyy"))
        .Spaces(24, 28)
        .Num(29, 37, c.CodigoCedente)
        .Num(38, 62, t.SeuNumero)
        .AsStored(63, 77, NossoNumeroComposition(t), Picture::Numeric)
        .Spaces(78, 82)
        .Num(83, 97, DigitsOnly(c.CNPJCPF()))
        .Cents(98, 107, t.ValorDocumento, "ValorDocumento")
        .Lit(108, 108, "1")
        .Lit(109, 110, MovementCode(t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "389")
        .Lit(143, 147, "00000")
        .Lit(148, 149, "01")
        .Lit(150, 150, t.Aceite == TWexoAceite::acSim ? "S" : "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Alpha(157, 160, InstructionCodes(t))
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        // A missing discount date is written as the day-zero date (301299): the bank reads the
        // zero discount value, not the date.
        .Num(174, 179, t.DataDesconto.Format("ddmmyy"))
        .Cents(180, 192, t.ValorDesconto, "ValorDesconto")
        .Lit(193, 205, "0000000000000")
        .Lit(206, 218, "0000000000000")
        .Lit(219, 220, PayerKind(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 274, s.NomeSacado)
        .Alpha(275, 314, s.Logradouro + s.Numero)
        .Alpha(315, 326, s.Bairro)
        .Fitted(327, 334, Cep8(s))
        .Alpha(335, 349, s.Cidade)
        .Alpha(350, 351, s.UF)
        .Alpha(352, 381, s.Avalista)
        .Spaces(382, 393)
        .Lit(394, 394, "1")
        .Num(395, 400, static_cast<std::int64_t>(TitleIndex(t)) + 2);
    return UpperAscii(r.Finish());
}

std::string TWexoBancoMercantil::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("Mercantil CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, static_cast<std::int64_t>(lines.size()) + 1);
    return r.Finish();
}

}  // namespace wexo
