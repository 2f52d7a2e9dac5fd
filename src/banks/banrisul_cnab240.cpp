// Banrisul CNAB 240: one lot "0001". The header pair (file and lot header), segments P and Q
// per title plus a segment R when the title has a fine, and the trailer pair. Segments carry
// "*****" in place of their sequence in the lot; the trailer numbers them in file order across
// the entries it is given, and takes the lot total from the segments P.
#include <charconv>
#include <limits>
#include <optional>

#include "banks/banrisul.hpp"
#include "banks/cnab240_fields.hpp"
#include "banks/cnab_fields.hpp"
#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/fixed_record.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

constexpr std::string_view kSequencePlaceholder = "*****";

// Banrisul codes any other inscription kind "9", the beneficiary's as the payer's.
const char* InscriptionKind(TWexoPessoa kind) {
    return PayerKind240(kind);
}

// The bank reads one character for the carteira: the last one of the trimmed carteira, so
// that the title's two-digit "01" is sent as "1"; an empty carteira is a blank.
std::string Carteira1(const TWexoTitulo& title) {
    return LastChars(Trim(title.Carteira()), 1);
}

// "1" and the days from the due date to the protest date (two digits; more days keep their
// first two), or "000" when there is no protest date or it is not after the due date.
std::string ProtestBlock(const TWexoTitulo& t) {
    if (t.DataProtesto.Serial() <= 0 || t.DataProtesto <= t.Vencimento) return "000";
    const std::string days =
        PadLeftTo(std::to_string(DaysBetween(t.Vencimento, t.DataProtesto)), 2, '0');
    return days == "00" ? "000" : "1" + days;
}

// PercentualMulta percent of ValorDocumento, rounded once to cents: a fine of half a cent or
// more is sent as a cent, not lost to an earlier rounding.
Money FineAmount(const TWexoTitulo& t) {
    const std::optional<std::int64_t> cents = PercentOfInCents(t.ValorDocumento, t.PercentualMulta);
    constexpr std::int64_t kMoneyLimit = std::numeric_limits<std::int64_t>::max() / 100;
    if (!cents || *cents > kMoneyLimit || *cents < -kMoneyLimit) {
        throw Error("PercentualMulta fora do limite do arquivo remessa do Banrisul");
    }
    return Money::FromCents(*cents);
}

// The cents a segment P holds at positions 86-100.
std::int64_t SegmentPValue(std::string_view record) {
    const std::string digits = Copy(record, 86, 15);
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

bool HasFine(const TWexoTitulo& t) {
    return t.PercentualMulta > 0;
}

bool IsSegmentP(std::string_view record) {
    return Copy(record, 1, 8) == "04100013" && Copy(record, 14, 1) == "P";
}

}  // namespace

std::string TWexoBanrisul::RemittanceHeader240(std::int32_t file_number) {
    const TWexoCedente& c = Cedente();
    const DateTime now = Now();
    FixedRecord file("Banrisul CNAB 240 header de arquivo", 240);
    file.Lit(1, 3, "041")
        .Lit(4, 7, "0000")
        .Lit(8, 8, "0")
        .Spaces(9, 17)
        .Lit(18, 18, InscriptionKind(c.TipoInscricao))
        .Num(19, 32, DigitsOnly(c.CNPJCPF()))
        .Num(33, 45, DigitsOnly(c.Convenio))
        .Spaces(46, 52)
        .Num(53, 57, AccountDigits(c.Agencia()))
        .AsStored(58, 58, c.AgenciaDigito, Picture::Alphanumeric)
        .Num(59, 70, AccountDigits(c.Conta()))
        .AsStored(71, 71, c.ContaDigito, Picture::Alphanumeric)
        .Spaces(72, 72)
        .Alpha(73, 102, c.Nome)
        .Alpha(103, 132, UpperAscii(Nome))
        .Spaces(133, 142)
        .Lit(143, 143, "1")
        .Num(144, 157, now.date().Format("ddmmyyyy") + now.FormatTime("hhnnss"))
        .Num(158, 163, file_number, "NumeroArquivo")
        .Lit(164, 166, "040")
        .Lit(167, 171, "00000")
        .Spaces(172, 240);

    FixedRecord lot("Banrisul CNAB 240 header de lote", 240);
    lot.Lit(1, 3, "041")
        .Lit(4, 7, "0001")
        .Lit(8, 8, "1")
        .Lit(9, 9, "R")
        .Lit(10, 11, "01")
        .Lit(12, 13, "00")
        .Lit(14, 16, "020")
        .Spaces(17, 17)
        .Lit(18, 18, InscriptionKind(c.TipoInscricao))
        .Num(19, 33, DigitsOnly(c.CNPJCPF()))
        .Num(34, 46, DigitsOnly(c.Convenio))
        .Spaces(47, 53)
        .Num(54, 58, AccountDigits(c.Agencia()))
        .AsStored(59, 59, c.AgenciaDigito, Picture::Alphanumeric)
        .Num(60, 71, AccountDigits(c.Conta()))
        .AsStored(72, 72, c.ContaDigito, Picture::Alphanumeric)
        .Spaces(73, 73)
        .Fitted(74, 103, RightAligned(c.Nome, 30))
        .Spaces(104, 183)
        .Num(184, 191, file_number, "NumeroArquivo")
        .Num(192, 199, now.date().Format("ddmmyyyy"))
        .Lit(200, 207, "00000000")
        .Spaces(208, 240);
    return file.Finish() + "\r\n" + lot.Finish();
}

std::string TWexoBanrisul::RemittanceDetail240(TWexoTitulo& title) {
    std::string detail = TwoRecords(SegmentP(title), SegmentQ(title));
    if (HasFine(title)) detail += "\r\n" + SegmentR(title);
    return detail;
}

std::int32_t TWexoBanrisul::DetailRecordCount(TWexoLayoutRemessa layout,
                                              const TWexoTitulo& title) const {
    if (layout != TWexoLayoutRemessa::c240) return 1;
    return HasFine(title) ? 3 : 2;
}

std::string TWexoBanrisul::SegmentP(TWexoTitulo& t) {
    FixedRecord r("Banrisul CNAB 240 segmento P", 240);
    r.Lit(1, 8, "04100013")
        .Lit(9, 13, kSequencePlaceholder)
        .Lit(14, 15, "P ")
        .Lit(16, 17, OccurrenceCode(t))
        .Spaces(18, 37)
        .Num(38, 47, DigitsOnly(FormatNossoNumero(t)))
        .Spaces(48, 57)
        .Alpha(58, 58, Carteira1(t))
        .Lit(59, 62, "1020")
        .Alpha(63, 77, t.NumeroDocumento)
        .Num(78, 85, t.Vencimento.Format("ddmmyyyy"))
        .Cents(86, 100, t.ValorDocumento, "ValorDocumento")
        .Lit(101, 108, "00000002")
        .Lit(109, 109, t.Aceite == TWexoAceite::acSim ? "S" : "N");
    r.Num(110, 117, t.DataProcessamento.date().Format("ddmmyyyy"));
    if (t.DataMoraJuros.Serial() > 0) {
        r.Lit(118, 118, "1")
            .Num(119, 126, t.DataMoraJuros.Format("ddmmyyyy"))
            .Cents(127, 141, t.ValorMoraJuros, "ValorMoraJuros");
    } else {
        r.Zeros(118, 141);
    }
    r.Zeros(142, 180)
        .Spaces(181, 195)
        .Alpha(196, 210, t.NumeroDocumento)
        .Spaces(211, 220)
        .Num(221, 223, ProtestBlock(t))
        .Lit(224, 229, "110009")
        .Lit(230, 239, "0000000000")
        .Lit(240, 240, " ");
    return r.Finish();
}

std::string TWexoBanrisul::SegmentQ(TWexoTitulo& t) {
    const TWexoSacado& s = t.Sacado;
    FixedRecord r("Banrisul CNAB 240 segmento Q", 240);
    r.Lit(1, 8, "04100013")
        .Lit(9, 13, kSequencePlaceholder)
        .Lit(14, 15, "Q ")
        .Lit(16, 17, OccurrenceCode(t))
        .Lit(18, 18, InscriptionKind(s.Pessoa))
        .Num(19, 33, DigitsOnly(s.CNPJCPF))
        .Alpha(34, 73, s.NomeSacado)
        .Alpha(74, 113, s.Logradouro)
        .Alpha(114, 128, s.Bairro)
        .AsStored(129, 136, CepDigits(s.CEP), Picture::Numeric)
        .Alpha(137, 151, s.Cidade)
        .AsStored(152, 153, s.UF, Picture::Alphanumeric)
        .Zeros(154, 169)
        .Spaces(170, 209)
        .Lit(210, 212, "000")
        .Spaces(213, 240);
    return r.Finish();
}

std::string TWexoBanrisul::SegmentR(TWexoTitulo& t) {
    FixedRecord r("Banrisul CNAB 240 segmento R", 240);
    r.Lit(1, 8, "04100013")
        .Lit(9, 13, kSequencePlaceholder)
        .Lit(14, 15, "R ")
        .Lit(16, 17, OccurrenceCode(t))
        .Zeros(18, 65)
        .Lit(66, 66, "1")
        .Num(67, 74, t.Vencimento.Format("ddmmyyyy"))
        .Cents(75, 89, FineAmount(t), "PercentualMulta")
        .Spaces(90, 179)
        .Zeros(180, 207)
        .Spaces(208, 240);
    return r.Finish();
}

std::string TWexoBanrisul::RemittanceTrailer240(TRemittanceLines& lines) {
    std::int64_t sequence = 1;
    std::int64_t total_cents = 0;
    for (std::string& entry : lines) {
        if (entry.find(kSequencePlaceholder) == std::string::npos) continue;
        // Records never hold CR or LF, so the entry splits back into its records.
        std::vector<std::string> records = SplitLines(entry);
        for (std::string& record : records) {
            if (IsSegmentP(record)) total_cents += SegmentPValue(record);
            // Only the sequence field is numbered: a "*****" typed into a name or a document
            // number stays as it is.
            if (Copy(record, 9, 5) == kSequencePlaceholder) {
                record = Copy(record, 1, 8) + ZeroPadInt(5, sequence) + CopyFrom(record, 14);
                ++sequence;
            }
        }
        entry = JoinLines(records, "\r\n");
    }
    const std::int64_t titles = TitleCount240(lines);
    const std::int64_t segments = sequence - 1;

    FixedRecord lot("Banrisul CNAB 240 trailer de lote", 240);
    lot.Lit(1, 8, "04100015")
        .Spaces(9, 17)
        .Num(18, 23, segments + 2)
        .Num(24, 29, titles)
        .Num(30, 46, total_cents)
        .Zeros(47, 123)
        .Spaces(124, 240);
    FixedRecord file("Banrisul CNAB 240 trailer de arquivo", 240);
    file.Lit(1, 8, "04199999")
        .Spaces(9, 17)
        .Lit(18, 23, "000001")
        .Num(24, 29, segments + 4)
        .Lit(30, 35, "000000")
        .Spaces(36, 240);
    return lot.Finish() + "\r\n" + file.Finish();
}

}  // namespace wexo
