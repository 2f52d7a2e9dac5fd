// Caixa SICOB CNAB 240: one lot "0001" of collection titles. The header pair, a segment P and a
// segment Q per title, and the trailer pair; records are numbered from the title's position in
// the list and counted from the entries before the trailer. The file header keeps the mark
// "REMESSA-TESTE" that SICOB files of this system have always carried. Numeric fields take
// only the digits of the beneficiary's numbers, so a stray character never reaches the bank;
// check digits go as stored ("X" included).
#include <array>

#include "banks/caixa_sicob.hpp"
#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 9> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {5, "07"},
    {6, "08"},
    {7, "06"},
    {8, "09"},
    {11, "10"},
    {12, "31"},
}};

// Day first with a four-digit year, eight characters, as each date field of these records is wide.
std::string Ddmmyyyy(Date date) {
    return date.Format("ddmmyyyy");
}

}  // namespace

// Returns the file header and the lot header as one string, which makes them a single entry in the
// list of lines. RemittanceTrailer240 relies on that when it counts records.
std::string TWexoCaixaEconomicaSICOB::RemittanceHeader240(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    // The clock is read once, so the file's date, its time and the lot's date belong to the same
    // moment even around midnight.
    const DateTime now = Now();
    // These three values go into both headers, and the beneficiary's numbers must agree between
    // them.
    const std::string convenio = Convenio16();
    const std::string code_digit = CodeCheckDigit();
    const std::string agency_account_digit = AgencyAccountCheckDigit();
    FixedRecord file("Caixa SICOB CNAB 240 header de arquivo", 240);
    // The fields run from 1 to 240 without a gap or overlap; a change of one width moves
    // everything after it. The file number has six positions here and eight in the lot header, so
    // this record sets the tighter limit.
    file.Lit(1, 3, "104")
        .Lit(4, 7, "0000")
        .Lit(8, 8, "0")
        .Spaces(9, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 32, DigitsOnly(c.CNPJCPF()))
        .Fitted(33, 48, convenio)
        .Spaces(49, 52)
        .Num(53, 57, AccountDigits(c.Agencia()))
        .Num(58, 58, CheckDigitAsStored(c.AgenciaDigito))
        .Num(59, 70, DigitsOnly(c.CodigoCedente))
        .Num(71, 71, code_digit)
        .Num(72, 72, agency_account_digit)
        .Alpha(73, 102, c.Nome)
        .Alpha(103, 132, "CAIXA ECONOMICA FEDERAL")
        .Spaces(133, 142)
        .Lit(143, 143, "1")
        .Num(144, 151, Ddmmyyyy(now.date()))
        .Num(152, 157, now.FormatTime("hhnnss"))
        .Num(158, 163, file_number, "NumeroArquivo")
        .Lit(164, 166, "030")
        .Lit(167, 171, "00000")
        .Spaces(172, 191)
        .Alpha(192, 211, "REMESSA-TESTE")
        .Spaces(212, 240);

    FixedRecord lot("Caixa SICOB CNAB 240 header de lote", 240);
    // The inscription number takes 15 positions here (19-33) against 14 in the file header
    // (19-32), so the convenio, agency and account fields each start one position later. The name
    // is padded on the left, which puts a short one at the right end of 74-103, and its line
    // breaks are flattened because one would split the record.
    lot.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "1")
        .Lit(9, 9, "R")
        .Lit(10, 11, "01")
        .Spaces(12, 13)
        .Lit(14, 16, "020")
        .Spaces(17, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 33, DigitsOnly(c.CNPJCPF()))
        .Fitted(34, 49, convenio)
        .Spaces(50, 53)
        .Num(54, 58, AccountDigits(c.Agencia()))
        .Num(59, 59, CheckDigitAsStored(c.AgenciaDigito))
        .Num(60, 71, DigitsOnly(c.CodigoCedente))
        .Num(72, 72, code_digit)
        .Num(73, 73, agency_account_digit)
        .Fitted(74, 103, PadLeftTo(FlattenLineBreaks(c.Nome), 30, ' '))
        .Spaces(104, 143)
        .Spaces(144, 183)
        .Num(184, 191, file_number, "NumeroArquivo")
        .Num(192, 199, Ddmmyyyy(now.date()))
        .Spaces(200, 207)
        .Spaces(208, 240);
    return file.Finish() + "\r\n" + lot.Finish();
}

std::string TWexoCaixaEconomicaSICOB::RemittanceDetail240(TWexoTitulo& title) {
    // Both segments travel as one entry per title, P before Q, which matches their record numbers
    // and the two records per entry that the trailer counts.
    return TwoRecords(SegmentP(title), SegmentQ(title));
}

std::string TWexoCaixaEconomicaSICOB::SegmentP(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    // The position in the list fixes the record number: index 0 gives 1 for P and 2 for Q, index 1
    // gives 3 and 4. SegmentQ must use the same index.
    const std::int64_t i = TitleIndex(t);
    // Each flag drives three fields together: code, date and amount. Without a positive amount
    // they become "0", "00000000" and zero, so a leftover date or a negative amount is not
    // written.
    const bool interest = t.ValorMoraJuros > Money();
    const bool discount = t.ValorDesconto > Money();
    FixedRecord r("Caixa SICOB CNAB 240 segmento P", 240);
    // The movement code comes from the table above, which has no kind 13: such a title goes out as
    // "01", while MovementCode240 would give "12". The nosso número has eleven positions for at
    // most ten digits. The protest code and its days both rest on HasProtest240, so "3" always
    // goes with "00".
    r.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 1)
        .Lit(14, 14, "P")
        .Spaces(15, 15)
        .Lit(16, 17, CodeForKind(kMovementCodes, t))
        .Num(18, 22, AccountDigits(c.Agencia()))
        .Num(23, 23, CheckDigitAsStored(c.AgenciaDigito))
        .Num(24, 35, DigitsOnly(c.CodigoCedente))
        .Num(36, 36, CodeCheckDigit())
        .Num(37, 37, AgencyAccountCheckDigit())
        .Spaces(38, 46)
        .Num(47, 57, SicobNossoNumero(t))
        .Lit(58, 58, "1")
        .Lit(59, 59, "1")
        .Lit(60, 60, "2")
        .Lit(61, 62, IssueAndDelivery240(c.ResponEmissao))
        .Alpha(63, 73, t.NumeroDocumento)
        .Spaces(74, 77)
        .Num(78, 85, Ddmmyyyy(t.Vencimento))
        .Cents(86, 100, t.ValorDocumento, "ValorDocumento")
        .Spaces(101, 105)
        .Spaces(106, 106)
        .AsStored(107, 108, t.EspecieDoc, Picture::Alphanumeric)
        .Lit(109, 109, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(110, 117, Ddmmyyyy(t.DataDocumento))
        .Lit(118, 118, interest ? "1" : "0")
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
        .Spaces(230, 239)
        .Spaces(240, 240);
    return r.Finish();
}

std::string TWexoCaixaEconomicaSICOB::SegmentQ(TWexoTitulo& t) {
    const TWexoSacado& s = t.Sacado;
    const std::int64_t i = TitleIndex(t);
    FixedRecord r("Caixa SICOB CNAB 240 segmento Q", 240);
    // The movement code is looked up in the same table as in segment P, so the pair agrees. The
    // address parts are joined with single spaces even when one is empty: "Rua A", no number and
    // "Sala 2" give two spaces in a row.
    r.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 2)
        .Lit(14, 14, "Q")
        .Spaces(15, 15)
        .Lit(16, 17, CodeForKind(kMovementCodes, t))
        .Lit(18, 18, PayerKind240(s.Pessoa))
        .Num(19, 33, DigitsOnly(s.CNPJCPF))
        .Alpha(34, 73, s.NomeSacado)
        .Alpha(74, 113, s.Logradouro + " " + s.Numero + " " + s.Complemento)
        .Alpha(114, 128, s.Bairro)
        .Num(129, 136, CepDigits(s.CEP))
        .Alpha(137, 151, s.Cidade)
        .Alpha(152, 153, s.UF)
        .Lit(154, 154, "0")
        .Spaces(155, 240);
    return r.Finish();
}

std::string TWexoCaixaEconomicaSICOB::RemittanceTrailer240(TRemittanceLines& lines) {
    // Must run before the trailer itself joins the list: n is the header entry plus one entry per
    // title.
    const std::int64_t n = static_cast<std::int64_t>(lines.size());
    FixedRecord lot("Caixa SICOB CNAB 240 trailer de lote", 240);
    // The lot holds its header, two records per title and this trailer, which equals 2 * n. With
    // three titles n is 4, and 1 + 6 + 1 = 8.
    lot.Lit(1, 3, "104")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "5")
        .Spaces(9, 17)
        .Num(18, 23, 2 * n)
        .Zeros(24, 115)
        .Spaces(116, 123)
        .Spaces(124, 240);
    FixedRecord file("Caixa SICOB CNAB 240 trailer de arquivo", 240);
    // Two more records than the lot, the file's own header and trailer: three titles give 2 * 4 +
    // 2 = 10. The lot count is fixed at one because the detail records all belong to lot "0001".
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
