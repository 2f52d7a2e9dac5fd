// Itaú CNAB 240: one lot "0001". The header pair (file and lot header), segments P and Q per
// title, and the trailer pair; segments are numbered from the title's position in the list.
// These records keep the case of the values.
#include <array>
#include <string_view>

#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "banks/itau.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 6> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {9, "18"},
    {11, "10"},
}};

// A date the bank reads only together with its amount: zeros without the amount or the date.
std::string DateWithAmount(Date date, Money amount) {
    // An amount below zero counts as no amount, in step with PositiveOrZero, so a negative value
    // leaves both the date and the amount field at zero.
    if (amount <= Money() || date.IsNull()) return "00000000";
    return date.Format("ddmmyyyy");
}

// Keeps a negative amount out of the numeric field. The date is not looked at: a positive amount
// with a null date is still written, next to a date of zeros.
Money PositiveOrZero(Money amount) {
    return amount > Money() ? amount : Money();
}

}  // namespace

// Returns two records in one string, the file header and then the lot header, with a line break
// between them and none at the end.
std::string TWexoBancoItau::RemittanceHeader240(std::int32_t) {
    const TWexoCedente& c = Cedente();
    // The clock is read once, so both headers carry the same date even when the file is made
    // around midnight.
    const DateTime now = Now();
    FixedRecord file("Itau CNAB 240 header de arquivo", 240);
    file.Num(1, 3, Numero)
        .Lit(4, 7, "0000")
        .Lit(8, 8, "0")
        .Spaces(9, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 32, DigitsOnly(c.CNPJCPF()))
        .Spaces(33, 52)
        .Lit(53, 53, "0")
        .Num(54, 57, AccountDigits(c.Agencia()))
        .Lit(58, 58, " ")
        .Lit(59, 65, "0000000")
        .Num(66, 70, AccountDigits(c.Conta()))
        .Lit(71, 71, " ")
        .Num(72, 72, CheckDigitAsStored(c.ContaDigito))
        .Alpha(73, 102, c.Nome)
        .Alpha(103, 132, "BANCO ITAU SA")
        .Spaces(133, 142)
        .Lit(143, 143, "1")
        .Num(144, 151, now.date().Format("ddmmyyyy"))
        .Num(152, 157, now.FormatTime("hhnnss"))
        .Lit(158, 163, "000000")
        .Lit(164, 166, "040")
        .Lit(167, 171, "00000")
        .Spaces(172, 225)
        .Lit(226, 228, "000")
        .Spaces(229, 240);

    FixedRecord lot("Itau CNAB 240 header de lote", 240);
    // Repeats the company data of the file header, but the inscription takes 15 positions here
    // (19-33) instead of 14 (19-32). The fields after it, up to the company name, therefore sit
    // one position further right, and positions cannot be copied from one header to the other
    // unchanged.
    lot.Num(1, 3, Numero)
        .Lit(4, 7, "0001")
        .Lit(8, 8, "1")
        .Lit(9, 9, "R")
        .Lit(10, 11, "01")
        .Lit(12, 13, "00")
        .Lit(14, 16, "030")
        .Lit(17, 17, " ")
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 33, DigitsOnly(c.CNPJCPF()))
        .Spaces(34, 53)
        .Lit(54, 54, "0")
        .Num(55, 58, AccountDigits(c.Agencia()))
        .Lit(59, 59, " ")
        .Lit(60, 66, "0000000")
        .Num(67, 71, AccountDigits(c.Conta()))
        .Lit(72, 72, " ")
        .AsStored(73, 73, c.ContaDigito, Picture::Alphanumeric)
        .Alpha(74, 103, c.Nome)
        .Spaces(104, 183)
        .Lit(184, 191, "00000000")
        .Num(192, 199, now.date().Format("ddmmyyyy"))
        .Lit(200, 207, "00000000")
        .Spaces(208, 240);
    return file.Finish() + "\r\n" + lot.Finish();
}

// Both segments take their numbers from the title's position and not from a counter, so it does
// not matter which of the two is built first. TwoRecords receives P before Q, the order their
// numbers require.
std::string TWexoBancoItau::RemittanceDetail240(TWexoTitulo& title) {
    return TwoRecords(SegmentP(title), SegmentQ(title));
}

std::string TWexoBancoItau::SegmentP(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    // The position counts from 0 and each title uses two numbers, so segment P gets 2 * i + 1: 1
    // for the first title, 5 for the third (i = 2). Numbering starts at 1 within the lot, as the
    // lot header has no such number.
    const std::int64_t i = TitleIndex(t);
    FixedRecord r("Itau CNAB 240 segmento P", 240);
    // Interest and discount go through DateWithAmount and PositiveOrZero in pairs, while IOF and
    // abatimento are passed on as the title holds them. The DAC at 49 is computed here from the
    // title, with the nosso número padded to eight digits as in 41-48.
    r.Num(1, 3, Numero)
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 1)
        .Lit(14, 14, "P")
        .Lit(15, 15, " ")
        .Lit(16, 17, CodeForKind(kMovementCodes, t))
        .Lit(18, 18, "0")
        .AsStored(19, 22, c.Agencia(), Picture::Alphanumeric)
        .Lit(23, 23, " ")
        .Lit(24, 30, "0000000")
        .AsStored(31, 35, c.Conta(), Picture::Alphanumeric)
        .Lit(36, 36, " ")
        .AsStored(37, 37, c.ContaDigito, Picture::Alphanumeric)
        .AsStored(38, 40, t.Carteira(), Picture::Alphanumeric)
        .Num(41, 48, DigitsOnly(t.NossoNumero()))
        .Alpha(49, 49, NossoNumeroCheckDigit(t))
        .Spaces(50, 57)
        .Lit(58, 62, "00000")
        .Alpha(63, 72, t.NumeroDocumento)
        .Spaces(73, 77)
        .Num(78, 85, t.Vencimento.Format("ddmmyyyy"))
        .Cents(86, 100, t.ValorDocumento, "ValorDocumento")
        .Lit(101, 105, "00000")
        .Lit(106, 106, " ")
        .Alpha(107, 108, t.EspecieDoc)
        .Lit(109, 109, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(110, 117, t.DataDocumento.Format("ddmmyyyy"))
        .Lit(118, 118, "0")
        .Num(119, 126, DateWithAmount(t.DataMoraJuros, t.ValorMoraJuros))
        .Cents(127, 141, PositiveOrZero(t.ValorMoraJuros), "ValorMoraJuros")
        .Lit(142, 142, "0")
        .Num(143, 150, DateWithAmount(t.DataDesconto, t.ValorDesconto))
        .Cents(151, 165, PositiveOrZero(t.ValorDesconto), "ValorDesconto")
        .Cents(166, 180, t.ValorIOF, "ValorIOF")
        .Cents(181, 195, t.ValorAbatimento, "ValorAbatimento")
        .Alpha(196, 220, t.SeuNumero)
        .Lit(221, 221, HasProtest240(t) ? "1" : "3")
        .Num(222, 223, ProtestDays240(t))
        .Lit(224, 224, "0")
        .Lit(225, 226, "00")
        .Lit(227, 240, "0000000000000 ");
    return r.Finish();
}

std::string TWexoBancoItau::SegmentQ(TWexoTitulo& t) {
    const TWexoSacado& s = t.Sacado;
    // Must give the same position as in SegmentP: Q takes the number right after its P, so the
    // first title has 1 and 2 and the third has 5 and 6.
    const std::int64_t i = TitleIndex(t);
    FixedRecord r("Itau CNAB 240 segmento Q", 240);
    // Carries the payer's side of the title; the amounts and dates are in segment P. The address
    // joins street, number and complement with blanks into one field of 40 positions.
    r.Num(1, 3, Numero)
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 2)
        .Lit(14, 14, "Q")
        .Lit(15, 15, " ")
        .Lit(16, 17, "01")
        .Lit(18, 18, PayerKind240(s.Pessoa))
        .Num(19, 33, DigitsOnly(s.CNPJCPF))
        .Alpha(34, 63, s.NomeSacado)
        .Spaces(64, 73)
        .Alpha(74, 113, s.Logradouro + " " + s.Numero + " " + s.Complemento)
        .Alpha(114, 128, s.Bairro)
        .Num(129, 136, CepDigits(s.CEP))
        .Alpha(137, 151, s.Cidade)
        .Alpha(152, 153, s.UF)
        .Lit(154, 154, "0")
        .Lit(155, 169, "000000000000000")
        .Spaces(170, 199)
        .Spaces(200, 209)
        .Lit(210, 212, "000")
        .Spaces(213, 240);
    return r.Finish();
}

// Returns the lot trailer and then the file trailer, closing the records in the reverse order of
// the headers.
std::string TWexoBancoItau::RemittanceTrailer240(TRemittanceLines& lines) {
    // The record counts below rest on two segments per title. A further segment in
    // RemittanceDetail240 would have to change both formulas, the numbering in the segments and
    // DetailRecordCount.
    const std::int64_t titles = TitleCount240(lines);
    FixedRecord lot("Itau CNAB 240 trailer de lote", 240);
    // The lot count covers the segments plus the lot's own header and trailer: three titles give 2
    // * 3 + 2 = 8.
    lot.Num(1, 3, Numero)
        .Lit(4, 7, "0001")
        .Lit(8, 8, "5")
        .Spaces(9, 17)
        .Num(18, 23, 2 * titles + 2)
        .Lit(24, 29, "000000")
        .Zeros(30, 46)
        .Lit(47, 52, "000000")
        .Zeros(53, 69)
        .Zeros(70, 115)
        .Spaces(116, 123)
        .Spaces(124, 240);
    FixedRecord file("Itau CNAB 240 trailer de arquivo", 240);
    // The file count adds the file header and this trailer to the lot's records, so three titles
    // give 2 * 3 + 4 = 10. The lot count at 18-23 is fixed at one because the headers open a
    // single lot.
    file.Num(1, 3, Numero)
        .Lit(4, 7, "9999")
        .Lit(8, 8, "9")
        .Spaces(9, 17)
        .Lit(18, 23, "000001")
        .Num(24, 29, 2 * titles + 4)
        .Lit(30, 35, "000000")
        .Spaces(36, 240);
    return lot.Finish() + "\r\n" + file.Finish();
}

}  // namespace wexo
