// Banco do Brasil CNAB 240: one lot "0001" of collection titles. The header pair (file and
// lot header), a segment P and a segment Q per title, and the trailer pair; records are
// numbered from the title's position in the list.
#include "banks/banco_brasil.hpp"
#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Shared by both headers and segment P, so the agency has the same width in each of them.
std::string Agency5(const TWexoCedente& c) {
    return AccountDigits(c.Agencia(), 5);
}
std::string Account12(const TWexoCedente& c) {
    return AccountDigits(c.Conta(), 12);
}
// The value passes through an integer, so "01" is written as "001".
std::string Modalidade3(const TWexoCedente& c) {
    return ZeroPadInt(3, ToIntOrZero(c.Modalidade));
}

}  // namespace

// Returns the file header and the lot header as one string. The caller's list therefore holds the
// pair as a single entry, and RemittanceTrailer240 relies on that when it counts records.
std::string TWexoBancoBrasil::RemittanceHeader240(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    // Read once, so the date in both headers and the time in the file header belong to the same
    // instant.
    const DateTime now = Now();
    // Both headers carry the carteira of the first title only; with no titles it is passed on as
    // an empty string.
    const std::string carteira =
        Engine().ListadeBoletos.Empty() ? std::string() : Engine().ListadeBoletos[0].Carteira();
    // Positions are 1-based and inclusive, and each field starts right after the one before it.
    // Changing a width means moving every later field while still ending at 240.
    FixedRecord file("BB CNAB 240 header de arquivo", 240);
    file.Lit(1, 3, "001")
        .Lit(4, 7, "0000")
        .Lit(8, 8, "0")
        .Spaces(9, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 32, DigitsOnly(c.CNPJCPF()))
        .Num(33, 41, c.CodigoCedente)
        .Lit(42, 45, "0014")
        .AsStored(46, 47, carteira, Picture::Numeric)
        .Num(48, 50, Modalidade3(c))
        .Spaces(51, 52)
        .Num(53, 57, Agency5(c))
        .Alpha(58, 58, CheckDigitOrZero(c.AgenciaDigito))
        .Num(59, 70, Account12(c))
        .Alpha(71, 71, CheckDigitOrZero(c.ContaDigito))
        .Spaces(72, 72)
        .Alpha(73, 102, UpperAscii(c.Nome))
        .Alpha(103, 132, "BANCO DO BRASIL")
        .Spaces(133, 142)
        .Lit(143, 143, "1")
        .Num(144, 151, now.date().Format("ddmmyyyy"))
        .Num(152, 157, now.FormatTime("hhnnss"))
        .Num(158, 163, file_number, "NumeroArquivo")
        .Lit(164, 166, "030")
        .Lit(167, 171, "00000")
        .Spaces(172, 191)
        .Zeros(192, 211)
        .Spaces(212, 222)
        .Lit(223, 225, "CSP")
        .Lit(226, 228, "000")
        .Spaces(229, 240);

    // The inscription number takes 15 columns here against 14 in the file header, so the
    // beneficiary fields after it sit one column further right: the agency starts at 54 instead of
    // 53. The file number also differs in width, with eight digits here and six there.
    FixedRecord lot("BB CNAB 240 header de lote", 240);
    lot.Lit(1, 3, "001")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "1")
        .Lit(9, 9, "R")
        .Lit(10, 11, "01")
        .Lit(12, 13, "00")
        .Lit(14, 16, "020")
        .Spaces(17, 17)
        .Lit(18, 18, InscriptionKind240(c.TipoInscricao))
        .Num(19, 33, DigitsOnly(c.CNPJCPF()))
        .Num(34, 42, c.CodigoCedente)
        .Lit(43, 46, "0014")
        .AsStored(47, 48, carteira, Picture::Numeric)
        .Num(49, 51, Modalidade3(c))
        .Spaces(52, 53)
        .Num(54, 58, Agency5(c))
        .Alpha(59, 59, CheckDigitOrZero(c.AgenciaDigito))
        .Num(60, 71, Account12(c))
        .Alpha(72, 72, CheckDigitOrZero(c.ContaDigito))
        .Spaces(73, 73)
        .Alpha(74, 103, UpperAscii(c.Nome))
        .Spaces(104, 143)
        .Spaces(144, 183)
        .Num(184, 191, file_number, "NumeroArquivo")
        .Num(192, 199, now.date().Format("ddmmyyyy"))
        .Lit(200, 207, "00000000")
        .Spaces(208, 240);
    // The line break only separates the two records; none follows the second.
    return file.Finish() + "\r\n" + lot.Finish();
}

// One title yields one string with segment P before segment Q. Their sequence numbers assume this
// order, and the trailer's count assumes one list entry per title.
std::string TWexoBancoBrasil::RemittanceDetail240(TWexoTitulo& title) {
    return TwoRecords(SegmentP(title), SegmentQ(title));
}

// Describes the debt itself: number, dates, amounts and discount. The title must belong to the
// engine's list, because its index there gives the sequence number.
std::string TWexoBancoBrasil::SegmentP(TWexoTitulo& t) {
    const TWexoCedente& c = Cedente();
    // Each title takes two sequence numbers: index 0 gets 1 and 2, index 1 gets 3 and 4. The field
    // has five digits, so the last title that fits has index 49998, with 99997 and 99998, which
    // makes 49,999 titles to a lot.
    const std::int64_t i = TitleIndex(t);
    const bool discount = t.ValorDesconto > Money();
    // Code "0" goes with no discount, "1" with a discount that has a date and "4" with one that
    // has none. Without a discount, the date and the amount below are written as zeros whatever
    // the title holds, so the three fields agree.
    const char* discount_code = !discount ? "0" : (t.DataDesconto.Serial() > 0 ? "1" : "4");
    // The nosso número goes in composed but without its check digit; its 11, 17 or 18 digits fit
    // the 20 columns. The agency and account fields must match those in the headers, which is why
    // they use the same helpers.
    FixedRecord r("BB CNAB 240 segmento P", 240);
    r.Lit(1, 3, "001")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 1)
        .Lit(14, 14, "P")
        .Spaces(15, 15)
        .Lit(16, 17, MovementCode240(t))
        .Num(18, 22, Agency5(c))
        .Alpha(23, 23, CheckDigitOrZero(c.AgenciaDigito))
        .Num(24, 35, Account12(c))
        .Alpha(36, 36, CheckDigitOrZero(c.ContaDigito))
        .Spaces(37, 37)
        .Alpha(38, 57, ComposeNossoNumero(t))
        .Lit(58, 58, "4")
        .Lit(59, 59, "1")
        .Lit(60, 60, "1")
        .Lit(61, 62, IssueAndDelivery240(c.ResponEmissao))
        .Fitted(63, 70, LeftAlignedZeroFilled(t.NumeroDocumento, 8))
        .Spaces(71, 77)
        .Num(78, 85, t.Vencimento.Format("ddmmyyyy"))
        .Cents(86, 100, t.ValorDocumento, "ValorDocumento")
        .Lit(101, 106, "000000")
        .Lit(107, 108, "02")
        .Lit(109, 109, t.Aceite == TWexoAceite::acSim ? "A" : "N")
        .Num(110, 117, t.DataDocumento.Format("ddmmyyyy"))
        .Lit(118, 118, "0")
        .Lit(119, 126, "00000000")
        .Zeros(127, 141)
        .Lit(142, 142, discount_code)
        .Num(143, 150, discount ? t.DataDesconto.Format("ddmmyyyy") : "00000000")
        .Cents(151, 165, discount ? t.ValorDesconto : Money(), "ValorDesconto")
        .Cents(166, 180, t.ValorIOF, "ValorIOF")
        .Cents(181, 195, t.ValorAbatimento, "ValorAbatimento")
        .Alpha(196, 220, t.SeuNumero)
        .Lit(221, 221, "2")
        .Num(222, 223, ProtestDays240(t))
        .Lit(224, 224, "2")
        .Lit(225, 227, "000")
        .Lit(228, 229, "09")
        .Lit(230, 239, "0000000000")
        .Spaces(240, 240);
    return r.Finish();
}

// Describes the payer of the title in the preceding segment P. The movement code comes from the
// same call as in that segment, so the two records ask for the same operation.
std::string TWexoBancoBrasil::SegmentQ(TWexoTitulo& t) {
    const TWexoSacado& s = t.Sacado;
    // The same index as in segment P, used with + 2 instead of + 1, keeps the pair consecutive.
    const std::int64_t i = TitleIndex(t);
    // Any person kind other than pJuridica is written as "1". Street, number and complement share
    // the 40 columns from 74 to 113, joined by spaces.
    FixedRecord r("BB CNAB 240 segmento Q", 240);
    r.Lit(1, 3, "001")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "3")
        .Num(9, 13, 2 * i + 2)
        .Lit(14, 14, "Q")
        .Spaces(15, 15)
        .Lit(16, 17, MovementCode240(t))
        .Lit(18, 18, s.Pessoa == TWexoPessoa::pJuridica ? "2" : "1")
        .Num(19, 33, DigitsOnly(s.CNPJCPF))
        .Alpha(34, 73, s.NomeSacado)
        .Alpha(74, 113, s.Logradouro + " " + s.Numero + " " + s.Complemento)
        .Alpha(114, 128, s.Bairro)
        .Num(129, 136, CepDigits(s.CEP))
        .Alpha(137, 151, s.Cidade)
        .Alpha(152, 153, s.UF)
        .Lit(154, 154, "0")
        .Zeros(155, 169)
        .Spaces(170, 209)
        .Lit(210, 212, "000")
        .Spaces(213, 232)
        .Spaces(233, 240);
    return r.Finish();
}

// Must be called once the header pair and all the details are in the list and before any trailer
// is added, since both totals come from the list's size.
std::string TWexoBancoBrasil::RemittanceTrailer240(TRemittanceLines& lines) {
    // Counts entries, not records. Three titles make n = 4: the lot has 2 * 4 = 8 records, which
    // are its header, six segments and its trailer.
    const std::int64_t n = static_cast<std::int64_t>(lines.size());
    FixedRecord lot("BB CNAB 240 trailer de lote", 240);
    lot.Lit(1, 3, "001")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "5")
        .Spaces(9, 17)
        .Num(18, 23, 2 * n)
        .Zeros(24, 115)
        .Spaces(116, 123)
        .Spaces(124, 240);
    // The file total adds the file header and this trailer to the lot's records: 2 * 4 + 2 = 10
    // for three titles. The lot count is fixed at one, as the headers open a single lot.
    FixedRecord file("BB CNAB 240 trailer de arquivo", 240);
    file.Lit(1, 3, "001")
        .Lit(4, 7, "9999")
        .Lit(8, 8, "9")
        .Spaces(9, 17)
        .Lit(18, 23, "000001")
        .Num(24, 29, 2 * n + 2)
        .Spaces(30, 35)
        .Spaces(36, 240);
    // The lot is closed before the file, mirroring the order in which the headers opened them.
    return lot.Finish() + "\r\n" + file.Finish();
}

}  // namespace wexo
