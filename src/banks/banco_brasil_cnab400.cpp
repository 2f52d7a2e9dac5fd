// Banco do Brasil CNAB 400: header, a title record ("7" for a convênio of seven or more
// digits, "1" for a shorter one) and a fine record per title, trailer. Records are numbered
// 1, 2, 3, ... from the title's position in the list; every record is upper-cased (a-z only).
#include <array>

#include "banks/banco_brasil.hpp"
#include "banks/cnab400_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 9> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {8, "09"},
    {10, "10"},
    {11, "10"},
    {14, "08"},
    {15, "31"},
}};

// The count is taken after trimming, so blanks around a six-digit convênio do not make it long.
// Header and title record both ask here, which keeps them on the same layout within one file.
bool IsLongConvenio(const TWexoCedente& c) {
    return CharCount(Trim(c.Convenio)) >= 7;
}

std::string Agency4(const TWexoCedente& c) {
    return AccountDigits(c.Agencia(), 4);
}
std::string Account8(const TWexoCedente& c) {
    return AccountDigits(c.Conta(), 8);
}
// Goes through an integer, so "19" is sent as "019" and an empty modalidade as "000".
std::string Modalidade3(const TWexoCedente& c) {
    return ZeroPadInt(3, ToIntOrZero(c.Modalidade));
}

// The table has no code for pOutras; the document decides: 14 digits is a company.
const char* BeneficiaryKind(const TWexoCedente& c) {
    // A kind set by the user wins; the document is only counted for pOutras. Punctuation is
    // dropped before counting, so a formatted CNPJ still gives 14 digits, while an empty document
    // falls to "01".
    if (c.TipoInscricao != TWexoPessoa::pOutras) return PersonKind400(c.TipoInscricao);
    return DigitsOnly(c.CNPJCPF()).size() == 14 ? "02" : "01";
}

// A payer of another kind is sent as "00".
const char* PayerKind(TWexoPessoa kind) {
    // The length of the payer's document is not consulted here, unlike for the beneficiary.
    return kind == TWexoPessoa::pOutras ? "00" : PersonKind400(kind);
}

// The match is exact and case-sensitive: "dm" or an empty text is sent as "00", without an error.
const char* KindCode(const std::string& especie) {
    if (especie == "DM") return "01";
    if (especie == "RC") return "05";
    return "00";
}

// Values ready for the title record: the two instructions go to 157-158 and 159-160, the days to
// 392-393. They are worked out together because the protest date can change an instruction as well
// as the days.
struct Instructions {
    std::string first;
    std::string second;
    std::string protest_days;
};

// A protest date after the due date asks for instruction "06" in a free instruction slot.
// When both slots hold other instructions, they are kept as the user set them: the bank gets
// the protest days, and no instruction typed by the user is dropped.
Instructions InstructionsOf(const TWexoTitulo& t) {
    // Trimmed first, so that a slot holding only blanks counts as free.
    const std::string i1 = Trim(t.Instrucao1);
    const std::string i2 = Trim(t.Instrucao2);
    if (HasProtest400(t)) {
        const std::string days = ProtestDays400(t);
        // A slot already holding "06" counts as free, because writing "06" there loses nothing.
        // With an empty first slot and "10" in the second, the result is "06", "10".
        if (i1.empty() || i1 == "06") return {"06", NumericInstruction(i2), days};
        // Reached only when the first slot holds another instruction: "10" and an empty second
        // slot give "10", "06".
        if (i2.empty() || i2 == "06") return {NumericInstruction(i1), "06", days};
        return {NumericInstruction(i1), NumericInstruction(i2), days};
    }
    return {NumericInstruction(i1), NumericInstruction(i2), "00"};
}

// The amount is tested before the date, so a date left on a title without discount is ignored. A
// discount whose date is 1 January 2000 or earlier gets "777777"; one dated 15 March 2024 gets
// "150324".
std::string DiscountDate(const TWexoTitulo& t) {
    if (t.ValorDesconto <= Money()) return "000000";
    if (t.DataDesconto <= Date::FromYmd(2000, 1, 1)) return "777777";
    return t.DataDesconto.Format("ddmmyy");
}

}  // namespace

// The convênio is written in one of two places: 41-46 when short, 130-136 when long, with zeros
// left in 41-46. The header takes number 1, so the first title starts at 2.
std::string TWexoBancoBrasil::RemittanceHeader400(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    const std::string convenio = Trim(c.Convenio);
    const bool long_convenio = IsLongConvenio(c);
    FixedRecord r("BB CNAB 400 header", 400);
    r.Lit(1, 11, "01REMESSA01")
        .Alpha(12, 26, "COBRANCA")
        .Num(27, 30, Agency4(c))
        .Alpha(31, 31, c.AgenciaDigito)
        .Num(32, 39, Account8(c))
        .Alpha(40, 40, c.ContaDigito)
        .Num(41, 46, long_convenio ? "000000" : convenio)
        .Alpha(47, 76, c.Nome)
        .Lit(77, 79, "001")
        .Alpha(80, 94, "BANCO DO BRASIL")
        .Num(95, 100, Now().date().Format("ddmmyy"))
        .Num(101, 107, file_number, "NumeroArquivo");
    // Both branches fill 108-394 without a gap; a changed position in one piece has to be matched
    // in its neighbours.
    if (long_convenio) {
        r.Spaces(108, 129).Num(130, 136, convenio).Spaces(137, 394);
    } else {
        r.Spaces(108, 394);
    }
    r.Lit(395, 400, "000001");
    return UpperAscii(r.Finish());
}

// Both records are returned as a single string, title first, because their sequence numbers follow
// that order. The trailer relies on a title being one entry that stands for two records.
std::string TWexoBancoBrasil::RemittanceDetail400(TWexoTitulo& title) {
    return UpperAscii(TwoRecords(TitleRecord400(title), FineRecord400(title)));
}

// Fills 1-101 according to the length of the convênio, then the shared remainder. The index from
// TitleIndex counts from 0, so the record number is 2 * i + 2: 2 for the first title, 4 for the
// second.
std::string TWexoBancoBrasil::TitleRecord400(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const TWexoSacado& s = t.Sacado;
    const std::string convenio = Trim(c.Convenio);
    const std::int64_t i = TitleIndex(t);
    const Instructions instructions = InstructionsOf(t);
    FixedRecord r("BB CNAB 400 registro do título", 400);
    if (IsLongConvenio(c)) {
        // The seven-place convênio moves SeuNumero to 39-63, one place further right than in the
        // type "1" record. The nosso número takes 17 digits and has no check digit position.
        r.Lit(1, 1, "7")
            .Lit(2, 3, BeneficiaryKind(c))
            .Num(4, 17, DigitsOnly(c.CNPJCPF()))
            .Num(18, 21, Agency4(c))
            .Alpha(22, 22, c.AgenciaDigito)
            .Num(23, 30, Account8(c))
            .Alpha(31, 31, c.ContaDigito)
            .Fitted(32, 38, RightAligned(convenio, 7))
            .Alpha(39, 63, t.SeuNumero)
            .Num(64, 80, ComposeNossoNumero(t))
            .Lit(81, 84, "0000")
            .Spaces(85, 91)
            .Num(92, 94, Modalidade3(c))
            .Lit(95, 101, "0000000");
    } else {
        // Here the nosso número has 11 places, filled with blanks on the left, and its check digit
        // stands apart at 74.
        r.Lit(1, 1, "1")
            .Lit(2, 3, BeneficiaryKind(c))
            .Num(4, 17, DigitsOnly(c.CNPJCPF()))
            .Num(18, 21, Agency4(c))
            .Alpha(22, 22, c.AgenciaDigito)
            .Num(23, 30, Account8(c))
            .Alpha(31, 31, c.ContaDigito)
            .Fitted(32, 37, RightAligned(convenio, 6))
            .Alpha(38, 62, t.SeuNumero)
            .Fitted(63, 73, PadLeftTo(ComposeNossoNumero(t), 11, ' '))
            .Alpha(74, 74, NossoNumeroCheckDigit(t))
            .Lit(75, 78, "0000")
            .Spaces(79, 85)
            .Num(86, 88, Modalidade3(c))
            .Zeros(89, 101);
    }
    // Positions from 102 on are the same for both types, so each branch above has to end exactly
    // at 101.
    r.Spaces(102, 106)
        .AsStored(107, 108, t.Carteira(), Picture::Numeric)
        .Lit(109, 110, CodeForKind(kMovementCodes, t))
        .Alpha(111, 120, t.NumeroDocumento)
        .Num(121, 126, t.Vencimento.Format("ddmmyy"))
        .Cents(127, 139, t.ValorDocumento, "ValorDocumento")
        .Lit(140, 142, "001")
        .Lit(143, 146, "0000")
        .Spaces(147, 147)
        .Lit(148, 149, KindCode(t.EspecieDoc))
        .Lit(150, 150, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(151, 156, t.DataDocumento.Format("ddmmyy"))
        .Fitted(157, 158, instructions.first)
        .Fitted(159, 160, instructions.second)
        .Cents(161, 173, t.ValorMoraJuros, "ValorMoraJuros")
        .Num(174, 179, DiscountDate(t))
        .Cents(180, 192, t.ValorDesconto, "ValorDesconto")
        .Cents(193, 205, t.ValorIOF, "ValorIOF")
        .Cents(206, 218, t.ValorAbatimento, "ValorAbatimento")
        .Lit(219, 220, PayerKind(s.Pessoa))
        .Num(221, 234, DigitsOnly(s.CNPJCPF))
        .Alpha(235, 271, s.NomeSacado)
        .Spaces(272, 274)
        .Alpha(275, 326, Trim(s.Logradouro) + ", " + Trim(s.Numero) + " " + Trim(s.Bairro))
        .Fitted(327, 334, PadLeftTo(CepDigits(s.CEP), 8, ' '))
        .Alpha(335, 349, Trim(s.Cidade))
        .Alpha(350, 351, s.UF)
        .Alpha(352, 391, t.Mensagem.empty() ? std::string() : t.Mensagem.front())
        .Num(392, 393, instructions.protest_days)
        .Spaces(394, 394)
        .Num(395, 400, 2 * i + 2);
    // Left in its original case: RemittanceDetail400 upper-cases the joined pair.
    return r.Finish();
}

// Written even for a title without fine, as the numbering counts two records per title. In that
// case the code is "9" and the date zeros. A fine takes its start date from DataMoraJuros, the
// date used for interest.
std::string TWexoBancoBrasil::FineRecord400(TWexoTitulo& t) {
    const bool fine = t.PercentualMulta > 0;
    FixedRecord r("BB CNAB 400 registro de multa", 400);
    r.Lit(1, 1, "5")
        .Lit(2, 3, "99")
        .Lit(4, 4, fine ? "2" : "9")
        .Num(5, 10, fine ? t.DataMoraJuros.Format("ddmmyy") : "000000")
        .Num(11, 22, FinePercentHundredths(t.PercentualMulta, 12))
        .Spaces(23, 394)
        .Num(395, 400, 2 * TitleIndex(t) + 3);
    return r.Finish();
}

// With one entry for the header and one per title, doubling the size gives the trailer's own
// number. Three titles make 4 entries and so 8: the header is 1, the titles take 2 to 7.
std::string TWexoBancoBrasil::RemittanceTrailer400(TRemittanceLines& lines) {
    FixedRecord r("BB CNAB 400 trailer", 400);
    r.Lit(1, 1, "9").Spaces(2, 394).Num(395, 400, 2 * static_cast<std::int64_t>(lines.size()));
    return UpperAscii(r.Finish());
}

}  // namespace wexo
