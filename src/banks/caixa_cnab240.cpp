// Caixa Econômica CNAB 240: one lot "0001" of collection titles. The header pair (file and lot
// header), a segment P and a segment Q per title, and the trailer pair; records are numbered
// from the title's position in the list and counted from the entries before the trailer.
#include "banks/caixa.hpp"
#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Caixa codes a slip the beneficiary issues "20"; the bank's own issue takes the common codes.
const char* IssueAndDelivery(TWexoResponEmissao who) {
    return who == TWexoResponEmissao::tbCliEmite ? "20" : IssueAndDelivery240(who);
}

// Caixa reads the agency as text here: as stored, zero-filled on the left. Numeric fields
// take the digits of a value only, so a stray character never reaches the bank.
std::string Agency5(const TWexoCedente& c) {
    return AccountDigits(c.Agencia(), 5);
}
// The beneficiary code aligned to the left of its numeric field and filled with "0".
std::string Code6(const TWexoCedente& c) {
    return PadRightTo(DigitsOnly(c.CodigoCedente), 6, '0');
}

std::string Ddmmyyyy(Date date) {
    return date.Format("ddmmyyyy");
}

}  // namespace

std::string TWexoCaixaEconomica::RemittanceHeader240(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    const DateTime now = Now();
    FixedRecord file("Caixa CNAB 240 header de arquivo", 240);
    file.Lit(1, 3, "104")
        .Lit(4, 7, "0000")
        .Lit(8, 8, "0")
        .Spaces(9, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 32, DigitsOnly(c.CNPJCPF()))
        .Zeros(33, 52)
        .Num(53, 57, Agency5(c))
        .Alpha(58, 58, CheckDigitOrZero(c.AgenciaDigito))
        .Alpha(59, 64, c.CodigoCedente)
        .Lit(65, 71, "0000000")
        .Lit(72, 72, "0")
        .AsStored(73, 102, c.Nome, Picture::Alphanumeric)
        .Alpha(103, 132, "CAIXA ECONOMICA FEDERAL")
        .Spaces(133, 142)
        .Lit(143, 143, "1")
        .Num(144, 151, Ddmmyyyy(now.date()))
        .Num(152, 157, now.FormatTime("hhnnss"))
        .Num(158, 163, file_number, "NumeroArquivo")
        .Lit(164, 166, "050")
        .Lit(167, 171, "00000")
        .Zeros(172, 191)
        .Alpha(192, 211, "REMESSA-PRODUCAO")
        .Spaces(212, 240);

    FixedRecord lot("Caixa CNAB 240 header de lote", 240);
    lot.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "1")
        .Lit(9, 9, "R")
        .Lit(10, 11, "01")
        .Lit(12, 13, "00")
        .Lit(14, 16, "030")
        .Spaces(17, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 33, DigitsOnly(c.CNPJCPF()))
        .Fitted(34, 39, Code6(c))
        .Zeros(40, 53)
        .Num(54, 58, Agency5(c))
        .Alpha(59, 59, CheckDigitOrZero(c.AgenciaDigito))
        .Fitted(60, 65, Code6(c))
        .Lit(66, 72, "0000000")
        .Lit(73, 73, "0")
        .AsStored(74, 103, c.Nome, Picture::Alphanumeric)
        .Spaces(104, 143)
        .Spaces(144, 183)
        .Num(184, 191, file_number, "NumeroArquivo")
        .Num(192, 199, Ddmmyyyy(now.date()))
        .Lit(200, 207, "00000000")
        .Spaces(208, 240);
    return file.Finish() + "\r\n" + lot.Finish();
}

std::string TWexoCaixaEconomica::RemittanceDetail240(TWexoTitulo& title) {
    return TwoRecords(SegmentP(title), SegmentQ(title));
}

std::string TWexoCaixaEconomica::SegmentP(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    const std::int64_t i = TitleIndex(t);
    const std::string m = ComposeCaixaNossoNumero(t);
    const bool interest = t.ValorMoraJuros > Money();
    const bool discount = t.ValorDesconto > Money();
    FixedRecord r("Caixa CNAB 240 segmento P", 240);
    r.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 1)
        .Lit(14, 14, "P")
        .Spaces(15, 15)
        .Lit(16, 17, MovementCode240(t))
        .Num(18, 22, Agency5(c))
        .Alpha(23, 23, CheckDigitOrZero(c.AgenciaDigito))
        .Fitted(24, 29, Code6(c))
        .Zeros(30, 40)
        // "14" for either carteira: the bank's registered modality written as Caixa expects it.
        .Lit(41, 42, "14")
        .Num(43, 57, CopyFrom(m, 3))
        .Lit(58, 58, "1")
        .Lit(59, 59, "1")
        .Lit(60, 60, "2")
        .Lit(61, 62, IssueAndDelivery(c.ResponEmissao))
        .Fitted(63, 73, LeftAlignedZeroFilled(t.NumeroDocumento, 11))
        .Spaces(74, 77)
        .Num(78, 85, Ddmmyyyy(t.Vencimento))
        .Cents(86, 100, t.ValorDocumento, "ValorDocumento")
        .Lit(101, 105, "00000")
        .Lit(106, 106, "0")
        .AsStored(107, 108, t.EspecieDoc, Picture::Alphanumeric)
        .Lit(109, 109, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(110, 117, Ddmmyyyy(t.DataDocumento))
        .Lit(118, 118, interest ? "1" : "4")
        .Num(119, 126, interest ? Ddmmyyyy(t.DataMoraJuros) : "00000000")
        .Cents(127, 141, interest ? t.ValorMoraJuros : Money(), "ValorMoraJuros")
        .Lit(142, 142, discount ? "1" : "0")
        .Num(143, 150, discount ? Ddmmyyyy(t.DataDesconto) : "00000000")
        .Cents(151, 165, discount ? t.ValorDesconto : Money(), "ValorDesconto")
        .Cents(166, 180, t.ValorIOF, "ValorIOF")
        .Cents(181, 195, t.ValorAbatimento, "ValorAbatimento")
        .Alpha(196, 220, t.SeuNumero)
        .Lit(221, 221, HasProtest240(t) ? "1" : "3")
        .Num(222, 223, ProtestDays240(t))
        .Lit(224, 224, "2")
        .Lit(225, 227, "000")
        .Lit(228, 229, "09")
        .Lit(230, 239, "0000000000")
        .Spaces(240, 240);
    return r.Finish();
}

std::string TWexoCaixaEconomica::SegmentQ(TWexoTitulo& t) {
    const TWexoSacado& s = t.Sacado;
    const std::int64_t i = TitleIndex(t);
    FixedRecord r("Caixa CNAB 240 segmento Q", 240);
    r.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 2)
        .Lit(14, 14, "Q")
        .Spaces(15, 15)
        .Lit(16, 17, MovementCode240(t))
        .Lit(18, 18, PayerKind240(s.Pessoa))
        .Num(19, 33, DigitsOnly(s.CNPJCPF))
        .Alpha(34, 73, s.NomeSacado)
        .Alpha(74, 113, s.Logradouro + " " + s.Numero + " " + s.Complemento)
        .Alpha(114, 128, s.Bairro)
        // Digits only: a CEP typed with its hyphen would put the hyphen in a numeric field.
        .Num(129, 136, CepDigits(s.CEP))
        .Fitted(137, 151, PadLeftTo(FlattenLineBreaks(s.Cidade), 15, ' '))
        .Alpha(152, 153, s.UF)
        .Lit(154, 154, "0")
        .Zeros(155, 169)
        .Spaces(170, 209)
        .Spaces(210, 212)
        .Spaces(213, 232)
        .Spaces(233, 240);
    return r.Finish();
}

std::string TWexoCaixaEconomica::RemittanceTrailer240(TRemittanceLines& lines) {
    const std::int64_t n = static_cast<std::int64_t>(lines.size());
    FixedRecord lot("Caixa CNAB 240 trailer de lote", 240);
    lot.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "5")
        .Spaces(9, 17)
        .Num(18, 23, 2 * n)
        .Zeros(24, 92)
        .Spaces(93, 123)
        .Spaces(124, 240);
    FixedRecord file("Caixa CNAB 240 trailer de arquivo", 240);
    file.Lit(1, 3, "104")
        .Lit(4, 7, "9999")
        .Lit(8, 8, "9")
        .Spaces(9, 17)
        .Lit(18, 23, "000001")
        .Num(24, 29, 2 * n + 2)
        .Spaces(30, 35)
        .Spaces(36, 240);
    return lot.Finish() + "\r\n" + file.Finish();
}

}  // namespace wexo
